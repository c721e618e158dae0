#pragma once
// The street database VIAS.mdb of the program folder: the street types, the
// provinces and the municipalities the property address is chosen from. It
// is only read; it is made from the delivered rows when missing.

#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace vias {

// A row of a list: what the user sees and the code that goes to the file.
struct Entrada {
    QString descripcion;
    QString codigo;
};

QString Ruta();
// Opens VIAS.mdb with the street-database password (made first when the
// file is missing). Throws db::Error.
db::Connection Abrir();

// SIGLAS_X (DESCRIPC, CODCALLE) and PROVINCE (DESCRIPC, CLAVE) in the
// table's order.
std::vector<Entrada> Siglas(db::Connection& c);
std::vector<Entrada> Provincias(db::Connection& c);
// The distinct municipalities (NOMBRE, CODINE) whose postal code begins with
// the province code, by name; every one when the code is empty.
std::vector<Entrada> Municipios(db::Connection& c, const QString& provincia);

}  // namespace vias
