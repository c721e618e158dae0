#pragma once
// Budgets without windows: the budget file (one 138-byte record per line),
// the monthly distribution of a line, the period of a comparison and the
// comparison of a budget with what was posted.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace records {
class Layout;
}

namespace presupuestos {

// ----------------------------------------------------------------- the file

// One budget line as the file keeps it.
struct PartidaPresupuesto {
    QString NCuenta;            // 9 characters
    QString Año;                // 4 characters, the same in every record
    double ImporteAnual = 0;
    QString Tipo;               // "I" income, "G" expense
    std::array<double, 13> Meses{};  // 0: months distributed; 1..12 January..December
    QString Sector;             // 12 characters, blank for none
};

inline constexpr int kLongitudRegistro = 138;
const records::Layout& Diseno();

// The records of a budget file, as stored (texts keep their padding). A
// missing file has none.
std::vector<PartidaPresupuesto> Leer(const QString& ruta);
// The year of record 1 as stored; "" for a file without records.
QString AñoDe(const QString& ruta);
// Writes every line to a temporary file of the same folder and renames it
// over ruta: a failure leaves the previous budget as it was. An amount past
// fmt::kMaxAmount is refused (records::Error) before anything is written.
void Guardar(const QString& ruta, const std::vector<PartidaPresupuesto>& partidas);

// A budget's name is a plain file name: not blank, no folder separator, no
// "..", no control character.
bool NombreValido(const QString& nombre);
// The refusal of a name that is not.
QString NombreNoValido();
// <company folder>/<name>.prt.
QString RutaPresupuesto(const QString& nombre);
// The chosen file's name without its folder and its last four characters.
QString NombreDeRuta(const QString& ruta);
// A year as the files name it: four digits.
bool AñoValido(const QString& año);

// ------------------------------------------------------ monthly distribution

// The months that are marked and carry an amount above zero.
struct Contados {
    int n = 0;
    double S = 0;
};
Contados Contar(const std::array<bool, 12>& marcas, const QStringList& importes);
// Equal shares of the annual amount over the marked months, the last one
// taking the rest: "standard" texts, empty for months not marked.
QStringList RepartirPorIgual(double anual, const std::array<bool, 12>& marcas);
// What a month gets to complete the annual amount: nullopt-like false when
// the other months already exceed it.
bool Completar(double anual, const QStringList& importes, int mes, QString* texto);
// A month amount as a number: 0 for an empty or unreadable text; *ok false
// when it is not a number or lies past fmt::kMaxAmount.
double Importe(const QString& texto, bool* ok = nullptr);
// The posting boxes' refusal of an amount past fmt::kMaxAmount; "" for any
// other text.
QString ImporteNoValido(const QString& texto);

// -------------------------------------------------------------- the period

QString NombreMes(int MM);
// First and last day of a month.
QDate PrimeroDeMes(const QDate& d);
QDate UltimoDeMes(const QDate& d);

struct Periodo {
    QDate FOrden1, FOrden2;
    float Per = 12;   // 12: the whole year's amounts; else the count of months
    QString etiqueta; // " Anual", " Abril", " Marzo a Mayo"
};
// The whole fiscal year, or the months between the two dates.
Periodo PeriodoAnual(const QDate& inicio, const QDate& fin);
Periodo PeriodoEntre(const QDate& inicio, const QDate& fin, const QDate& d1, const QDate& d2);
// The months of a period in order, across 31 December when it runs over it.
std::vector<int> MesesDe(const QDate& d1, const QDate& d2);

// ---------------------------------------------------- budget against actual

struct FilaComparacion {
    QString Cuenta;
    QString NCuenta;
    qint64 presupuestado = 0;  // cents
    qint64 realizado = 0;      // cents
    bool conPresupuesto = false;
    qint64 diferencia() const { return realizado - presupuestado; }
};

struct Seccion {
    std::vector<FilaComparacion> filas;  // in the order of Cuentas
    qint64 presupuestado = 0, realizado = 0;
    qint64 diferencia() const { return realizado - presupuestado; }
};

// > 0 favourable, < 0 unfavourable, 0 equal; income gains when the actual is
// above the budget, expenses when it is below.
int Signo(bool ingresos, qint64 presupuestado, qint64 realizado);

struct Comparacion {
    Seccion ingresos, gastos;
};

// The budget's lines beside the journal lines of the period (regularisation
// lines left out; only the sector's when sector is not blank), by the
// subaccounts of groups 7 and 6 of that year. One pass over the period's
// lines. An amount past fmt::kMaxAmount, or sums past 64 bits of cents,
// throw instead of wrapping.
Comparacion Comparar(db::Connection& c, const std::vector<PartidaPresupuesto>& partidas, const QDate& FOrden1,
                     const QDate& FOrden2, float Per, const QString& sector);

}  // namespace presupuestos
