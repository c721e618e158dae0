#pragma once
// The notes formula files of a company: Fmemor.dat and Fmemor8.dat (formulas
// of the 1990 chart, 126-byte records) and Fmemor8np.dat (2007 chart,
// 141-byte records), fixed-record files in Windows-1252 with no header.

#include <QString>
#include <optional>
#include <vector>

namespace records {
class Layout;
}

namespace notes {

enum class Familia { Plan1990, Plan2007 };

// One record. Read back, Nombre is as stored (four characters) and the other
// fields have their blanks trimmed; Ejercicio stays empty in the 1990 files.
struct Formula {
    QString Nombre;
    QString Tipo;
    QString Ejercicio;
    QString Periodo;
    QString Contenido;
};

const records::Layout& Diseno(Familia f);  // FormulaMemoria / FormulaMemoriaNP

// The file name of a family in the year given: the 1990 chart takes
// Fmemor8.dat from 2008 on, else Fmemor.dat; the 2007 chart Fmemor8np.dat.
QString NombreArchivo(Familia f, int ejercicio);
// That name in a folder, matched without regard to case (the program
// folder's copy is FMemor8.dat): the existing file's path, or the name as
// given when the folder has none.
QString EnCarpeta(const QString& carpeta, const QString& nombre);
// The family's file in the open company's folder. Throws db::Error when no
// company is open.
QString RutaFormulas(Familia f, int ejercicio);

// Every record in order; a missing file is created empty. The count is the
// file length over the record length, rounded (a half to even). Throws
// records::Error.
std::vector<Formula> LeerFormulas(const QString& ruta, Familia f);
// The first record of that name (compared as stored, case-sensitive).
std::optional<Formula> BuscarFormula(const std::vector<Formula>& lista, const QString& nombre);
// Writes the formula as record count + 1.
void AnadirFormula(const QString& ruta, Familia f, const Formula& x);
// Rewrites Tipo, Ejercicio, Periodo and Contenido of the first record named
// x.Nombre (of every one when todas); false when there is none.
bool ModificarFormula(const QString& ruta, Familia f, const Formula& x, bool todas = false);
// Removes every record of that name: the others are written in order to
// "2" + the file's name in the same folder, which then replaces the file in
// one rename, so the formulas are never without their file.
void EliminarFormula(const QString& ruta, Familia f, const QString& nombre);

// When the company folder has no Fmemor8np.dat, copies the data root's.
// False when neither has one; throws std::runtime_error on a failed copy.
bool AseguraFormulas2007();

// The editors' rule on the angle brackets: every "<" has a ">" five
// characters on, every ">" a "<" five characters back.
bool CorchetesValidos(const QString& contenido);

}  // namespace notes
