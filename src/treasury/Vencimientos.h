#pragma once
// The due dates of collections and payments (Vencimientos of the company
// file): the register's filter, its grid rows and colours, the editor's
// writes, the bulk deletions and the posting of a due date to the journal.

#include "platform/db.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace treasury {

// Columns of the register's grid.
enum ColVenc {
    vConta = 0, vFecha, vTipo, vForma, vSubcuenta, vConcepto, vCajaBanco, vImporte, vSituacion, vDocumento,
    vRemesa, vSector, vEmision, vNCuenta1, vNCuenta2, vClave, kColsVenc
};

// One row of Vencimientos. The nullable texts are null when the column is.
struct Vencimiento {
    double IdVenc = 0;
    QString Tipo;
    QDate FechaE, FechaV;
    QVariant Forma;
    QString NCuenta1, NCuenta2;
    QString Concepto;
    double Importe = 0;
    QVariant Situacion;
    QVariant Documento, Remesa, Sector;
};

// The register's filter; an empty optional is an unticked box.
struct FiltroVenc {
    QString tipo = QStringLiteral("Todos");  // "Cobro", "Pago", "Todos"
    bool vencidos = false;                    // from 31/12/2000 instead of today
    std::optional<QString> situacion;
    std::optional<std::pair<QDate, QDate>> fechas;  // both days included
    std::optional<QString> forma;     // a row without one passes
    std::optional<QString> remesa;    // a LIKE pattern, case and accents aside; a row without one passes
    std::optional<QString> subcuenta; // NCuenta1
};

// The register as the grid shows it: the rows that pass the filter, by due
// date (rows of one day in the order stored), each a tab-separated grid row
// of the 16 columns, with its colour and key, the collections less the
// payments and the first row due from today on. The names of the
// subaccounts come from the map (none without one); a number the map lacks
// leaves its cell empty and is counted in faltanCuentas, one per cell.
struct Registro {
    QStringList lineas;
    std::vector<QColor> colores;
    std::vector<double> claves;
    qint64 totalCentimos = 0;
    int primera = 0;  // grid row (from 1); 0 when every row is overdue
    int faltanCuentas = 0;
};
// Number -> trimmed name of every account of the year, read once (UTF-8).
using Nombres = QHash<QByteArray, QByteArray>;
Nombres NombresCuentas(db::Connection& ejercicio);
Registro LeerRegistro(db::Connection& bavar, const FiltroVenc& f, const QDate& hoy, const Nombres* nombres);

// The colour of a row's "CONTA" cell: settled, due today, overdue, due
// within 7 days, later. Invalid for a due date that is not a date.
QColor ColorVencimiento(const QString& situacion, const QDate& fechaV, const QDate& hoy);

// The key as column 15 holds it: the shortest text that reads back as the
// stored number, with the decimal separator in force.
QString TextoClave(double id);
// The key of such a text, with a point or a comma; nullopt when it is none.
std::optional<double> ClaveDeTexto(const QString& texto);

// Short date text (dd/MM/yyyy) and back; invalid when the text is no date.
QString FechaCorta(const QDate& d);
QDate LeerFechaCorta(const QString& texto);

// The editor's writes. The add takes the moment as its key, moved on until
// unused, and stores empty document, remittance and sector as null; it
// returns the key. The modify writes empty texts as they are. Both false
// (modify, delete) when there is no row of that key.
double AnadirVencimiento(db::Connection& bavar, Vencimiento v, const QDateTime& ahora);
bool ModificarVencimiento(db::Connection& bavar, double id, const Vencimiento& v);
bool EliminarVencimiento(db::Connection& bavar, double id);
// Whether the company file holds the due date of that key.
bool ExisteVencimiento(db::Connection& bavar, double id);
// The bulk deletions, one statement each: every settled row; every row
// due before the cut-off. Return the rows deleted.
int EliminarSaldados(db::Connection& bavar);
int EliminarAnteriores(db::Connection& bavar, const QDate& corte);
// The cut-off of "more than n months ago".
QDate CorteMeses(const QDate& hoy, int meses);

// The posting of a due date, from the grid row as it stands.
struct Contabilizacion {
    QString tipo;            // "Cobro" posts as collected, any other text as paid
    QDate fecha;             // the entry's date
    QString concepto, documento, sector;
    QString cuentaTercero;   // NCuenta1: the customer, supplier or other
    QString cuentaCaja;      // NCuenta2: the cash or bank
    QString importe;         // the amount cell's text
    QString clave;           // column 15
};
enum class EstadoConta { Hecho, NoEncontrado, SinEmpresa, ImporteNoValido };
struct ResultadoConta {
    EstadoConta estado = EstadoConta::Hecho;
    int asiento = 0;
};
// "Cobrado" for a collection, "Pagado" for anything else.
QString SituacionSaldada(const QString& tipo);
// One transaction over the year file with the company file attached: both
// journal lines, their Mayor rows and the due date's new state, or nothing.
// A due date that reads settled already posts again (each posting is one
// more entry). One no longer found, or whose company file does not open,
// gets its entry all the same, its state unmarked (NoEncontrado,
// SinEmpresa). An amount beyond the limit writes nothing; an amount cell
// that is no number throws.
ResultadoConta ContabilizarVencimiento(db::Connection& ejercicio, const QString& rutaBavar, const QString& claveBD,
                                       const Contabilizacion& d);

}  // namespace treasury
