#pragma once
// The periodic entries as their list and editor see them, without the
// windows: the list (one row per run of rows of one name), an entry read
// into the editor's lines, the balance of those lines, the checks of a
// line, and the rewrite of an entry in one transaction.

#include "journal/Form59Periodico.h"
#include "platform/db.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace templates {

// Positions 0 to 7 of the periodicity list and the periods per year they stand for.
inline constexpr int kPeriodicidades[8] = {365, 52, 26, 12, 6, 4, 2, 1};
inline const char* const kNombresPeriodicidad[8] = {"Diaria",    "Semanal",    "Quincenal", "Mensual",
                                                    "Bimensual", "Trimestral", "Semestral", "Anual"};
int PosicionPeriodicidad(int periodicidad);  // -1 for any other value
int PeriodicidadDePosicion(int posicion);    // 0 (none) outside 0..7

// ------------------------------------------------------------------ the list

struct FilaListaPeriodicos {
    QString FechaIni, FechaProx;  // short dates
    QString Nombre;               // trimmed
    qint64 IdLinea = 0;           // its first row: the entry is found by it
};
// The rows of Periodicos in table order, one list row for each row whose
// name differs from the last one listed (exact comparison): an entry whose
// rows follow one another is listed once, with its first row's dates. A
// null name is never listed. Names shown alike (an earlier build kept
// outer blanks) are told apart by IdLinea and journal::NombreDeFila.
std::vector<FilaListaPeriodicos> ListaPeriodicos(db::Connection& bavar);

// --------------------------------------------------------------- the editor

// Columns of the editor's grid (row 0 is the heading row).
enum ColPeriodico { kpCuenta = 0, kpConcepto, kpDebe, kpHaber, kpNCuenta, kpOculta, kpDocumento, kColsPeriodico };
using LineaPeriodicoGrid = std::array<QString, kColsPeriodico>;
using LineasPeriodicoGrid = std::vector<LineaPeriodicoGrid>;

struct PeriodicoAbierto {
    QString FechaProx, FechaIni;  // short dates
    QString Nombre, Sector;       // trimmed
    QString Clave;                // the name as stored, that its rows are found by
    int Periodicidad = 0;
    LineasPeriodicoGrid lineas;   // in the order written
};
// The entry of that stored name as the editor shows it (amounts in the
// "standard" format, the account's name from nombreCuenta); nullopt with no
// rows.
std::optional<PeriodicoAbierto> LeerPeriodico(db::Connection& bavar, const QString& nombre,
                                              const std::function<QString(const QString&)>& nombreCuenta);

// Credits minus debits in cents, over the cells greater than zero.
qint64 DescuadrePeriodico(const LineasPeriodicoGrid& lineas);

// The checks of a line about to be added or changed, in order; the message
// and the box that takes the focus (0 the account list, 5 the debit box,
// 6 the credit box).
struct RechazoLinea {
    QString mensaje;
    int foco = 0;
};
std::optional<RechazoLinea> ComprobarLineaPeriodica(bool hayCuenta, const QString& debe, const QString& haber);

// What the editor holds when it saves: dates as their texts, the grid's lines.
struct PeriodicoEditado {
    QString Nombre, FechaIni, FechaProx, Sector;
    int Periodicidad = 0;  // 0: none chosen
    LineasPeriodicoGrid lineas;
    // The entry's name as stored (PeriodicoAbierto::Clave): its rows are
    // rewritten under it. Empty: Nombre, trimmed.
    QString Clave;
};
// As the rows to write; throws db::Error on a date or amount it cannot read.
journal::Periodico PeriodicoDe(const PeriodicoEditado& e);

// Deletes the rows of the entry and writes the lines, all in one
// transaction: on a failure the stored entry stays as it was. Returns the
// rows deleted (0: the entry was no longer stored and is written anew).
int ReescribirPeriodico(db::Connection& bavar, const PeriodicoEditado& e);

}  // namespace templates
