#pragma once
// The company's year list (Selan.dat, records FichaEjercicio) and the company
// list (Nemp.dat, 2Nemp.dat, records FichaEmpresa): fixed records of
// space-padded Windows-1252 text, numbered from 1, no header. Lists are
// written whole and atomically, so a reader never meets half a list.

#include <QByteArray>
#include <QString>
#include <vector>

namespace fichas {

struct FichaEjercicio {
    static constexpr int kLargo = 37;
    QString Ejercicio;  // 4, e.g. "2009"
    QString NEmpresa;   // 3, the characters after "Emp"
    QString Nombre;     // 30
};

struct FichaEmpresa {
    static constexpr int kLargo = 33;
    QString NEmpresa;  // 3
    QString Nombre;    // 30
};

// One record's bytes (values cut to their width) and back (fields as
// stored, padding included; trim where the name is compared or shown).
QByteArray Codifica(const FichaEjercicio& f);
QByteArray Codifica(const FichaEmpresa& f);
FichaEjercicio LeeFichaEjercicio(const QByteArray& bytes);
FichaEmpresa LeeFichaEmpresa(const QByteArray& bytes);

// Whole lists. A missing file reads as an empty list; a short last record
// (a file cut off) is left out; a file of more records than a list can
// hold (years are four digits, company numbers three letters or digits) is
// refused with std::runtime_error before it is read. Writing replaces the
// file atomically and throws std::runtime_error when it cannot.
inline constexpr int kMaxEjercicios = 10000;
inline constexpr int kMaxEmpresas = 50000;
std::vector<FichaEjercicio> LeeEjercicios(const QString& ruta);
void EscribeEjercicios(const QString& ruta, const std::vector<FichaEjercicio>& fichas);
std::vector<FichaEmpresa> LeeEmpresas(const QString& ruta);
void EscribeEmpresas(const QString& ruta, const std::vector<FichaEmpresa>& fichas);

// Appends one record (record number count + 1), rewriting the list atomically.
void AnadeEjercicio(const QString& ruta, const FichaEjercicio& f);
void AnadeEmpresa(const QString& ruta, const FichaEmpresa& f);

}  // namespace fichas
