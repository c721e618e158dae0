#pragma once
// Companies and their fiscal years as the file system holds them: the company
// folders of the data root, each with its year list Selan.dat, and the
// company list Nemp.dat of the program folder built from those year lists.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace companies {

// How ArchivoEnUso waits between its attempts; empty sleeps for real.
using Espera = std::function<void(int ms)>;

QString RutaNemp();  // <program folder>/Nemp.dat
QString RutaSelan(const QString& rutaDatos, const QString& carpeta);

// The company folders of the data root ("Emp" + three letters or digits, case
// ignored), as their names stand on disk, in name order.
QStringList CarpetasEmpresas(const QString& rutaDatos);
// The entry of the data root that is that company's folder (case ignored),
// "" when there is none.
QString BuscaCarpeta(const QString& rutaDatos, const QString& carpeta);
// The years of a company folder that have a year database Norval<yyyy>.mdb,
// ascending; each with the file name as it stands on disk.
struct BaseEjercicio {
    int Anio = 0;
    QString Archivo;
};
std::vector<BaseEjercicio> BasesEjercicio(const QString& carpetaRuta);

// One row of the chooser: "Emp001", the trimmed name, the year.
struct FilaEjercicio {
    QString Carpeta;
    QString Nombre;
    QString Anio;
    bool operator==(const FilaEjercicio&) const = default;
};

// Folder, then name, then year, ascending: numbers as numbers, other text
// without regard to case or accents.
void OrdenarFilas(std::vector<FilaEjercicio>& filas);

// The chooser's company list and its rows. Rewrites the company list from the
// last record of each company folder's year list, then lists every year of
// every listed company, sorted. A folder whose last record names another
// company is listed as that company, with one notice naming the folders. A
// year list in use stops with "El archivo está en uso." and what was
// gathered so far (completa false).
struct Carga {
    std::vector<FilaEjercicio> filas;
    bool completa = true;
};
Carga CargarListas(const QString& rutaDatos, const QString& rutaNemp, const Espera& espera = {});

// Rebuilds year lists from the year databases: of every company folder when
// emp is empty, else of that folder with the name its years must carry (empty:
// the first year's name). The notices of a folder do not stop the others; a
// year list in use stops the whole rebuild (false). Each list is replaced
// whole, so a failure part-way leaves it as it was.
bool ReconstruirEjercicios(const QString& rutaDatos, const QString& emp, const QString& nombre,
                           const Espera& espera = {});

}  // namespace companies
