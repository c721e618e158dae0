#pragma once
// The file search through a folder tree: every top-most folder that holds a
// file of that name (the word processor of the notes, the Java runtime of
// return 347).

#include <QString>
#include <vector>

namespace Module3 {

// The directory entry found in a hit folder.
struct DatosArchivo {
    bool Carpeta = false;  // the entry is itself a folder
    QString cFileName;     // the name as the folder holds it
};

// Hits in the order found; element k of both lists belongs to hit k + 1.
struct ArchivosEncontrados {
    std::vector<DatosArchivo> Datos;
    std::vector<QString> Carpetas;  // each hit folder as the search was given it, ending with "/"
    int Num = 0;
};

// Searches Ruta (ending with "/") for Archivo, matched without regard to case
// and with wildcards (the first match of a folder counts). A folder that
// holds a match is one hit and is not searched further down; every other
// folder is searched to any depth, hidden ones too, in name order. Links to
// folders are not followed (a link may lead back up the tree). Appends to
// Resultado and reports nothing: a folder that cannot be read counts as
// empty.
void BuscarArchivo(const QString& Ruta, const QString& Archivo, ArchivosEncontrados& Resultado);

}  // namespace Module3
