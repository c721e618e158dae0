#pragma once
// The year end without windows: the regularisation entry, the closing
// entry and the opening entry of the next year, the reopening of a closed
// year. Each function works on the year of one schema of the connection
// ("main" or an attached file) inside the caller's transaction, returns
// the lines it wrote and throws db::Error. Amounts are whole cents: a
// balance of less than half a cent gives no line, and each balance row
// moves by exactly the amounts of its lines.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace yearend {

class RegistroTraslados;

struct Apunte {
    QString NCuenta;
    QString Cuenta;  // the subaccount's name in the year closed
    double Debe = 0;
    double Haber = 0;
};

struct Asiento {
    int NAs = 0;  // 0: no entry was written
    std::vector<Apunte> lineas;
};

// The regularisation entry, dated fin: a line for every subaccount of chart
// groups 6 and 7 with a balance, cancelling it on its own side (a balance
// on the unusual side gives a negative amount), in account order, and the
// result on 012900002 last. Marks the year closed with its number. NAs 0
// and nothing written (the year stays open) when Mayor has no row of those
// groups or the journal no line on one.
Asiento HacerRegularizacion(db::Connection& c, const QDate& fin, const QString& esquema = QStringLiteral("main"));

// The closing entry, dated fin, numbered after the journal's highest entry
// and after despues: a line for every other subaccount with a balance,
// largest debit balance first, largest credit balance last. Records its
// number in Empresa. NAs 0 when no balance row outside groups 6 and 7
// differs or the journal is empty. Writes nothing and throws when the lines
// would not balance to the cent.
Asiento HacerFinal(db::Connection& c, const QDate& fin, int despues = 0,
                   const QString& esquema = QStringLiteral("main"));

struct Traspaso {
    int ejercicio = 0;       // the year that receives the balances
    int asiento = 0;         // number given for the opening entry; 0 = none
    bool traducir = false;   // from the 1990 chart into the 2007 chart
};

// The opening entry of the target year, the connection's main file, dated
// fecha: the
// closing entry line for line on the opposite sides, the result of
// 012900002 moved to 012100104 (a loss) or 012000103 (a profit). A given
// number replaces that entry; with none it is 1 when the year has no entry
// 1, else the next free number. Subaccounts of the closing the target lacks
// are created, 012900002 among them (marked "(*)" when translated through
// log), and so is the one the result moves to; its balance rows grow by the
// lines. Throws when the target needs the 2007 chart and is not converted.
Asiento HacerApertura(db::Connection& c, const Asiento& cierre, const QDate& fecha, const Traspaso& t,
                      const RegistroTraslados* log);

struct ResultadoCierre {
    Asiento regularizacion;
    Asiento cierre;
    Asiento apertura;
};

// Closes the year of that file (fin its last day) in one transaction and,
// with a target file, writes its opening entry in the same transaction.
// Nothing of either file changes when it fails. A closed year is refused.
ResultadoCierre CerrarEjercicio(const QString& rutaEjercicio, const QDate& fin, const QString& clave,
                                const QString& rutaDestino = QString(), const Traspaso& t = {},
                                const QString& rutaTraslados = QString());

// The subaccounts whose numbers a closing of that year may translate for
// its opening entry: every balance outside groups 6 and 7, and the result's
// 012900002. Reads only.
QStringList CuentasDelCierre(const QString& rutaEjercicio, const QString& clave);

// Deletes the regularisation and closing entries of the year and marks it
// open, in one transaction. Returns the journal's highest entry number
// after it.
int ReabrirEjercicio(db::Connection& c);

}  // namespace yearend
