#pragma once
// The withholding on rents 115 without its window: the period, the boxes as
// values, the fill from the rent records, the derived boxes, the filing
// checks, the agency's record and the draft. TDBN3 keeps the window's
// numbering: boxes 2 to 5 at 1 to 4, the amount paid in "I" at 22.

#include "tax/Registro.h"

#include <QDate>

namespace db {
class Connection;
}
namespace printer {
class PageSurface;
}

namespace modelo115 {

using agencia::Fallo;
using agencia::Importe;

inline constexpr int kI = 22;

struct Datos115 : agencia::Identificacion, agencia::Pago {
    Importe TDBN3[23];
    QString TDBNL1;          // administration code
    QString Domicilio[12];   // TDBT5(2) to TDBT5(11): street type, street, number, staircase, floor, door,
                             // telephone, municipality, province, postal code
    QString TDBText11;       // box 1, recipients
    QString Text2;           // complementary return
};

// The period window's checks; "" when the days make no period.
std::optional<Fallo> ComprobarPeriodo(const QDate& desde, const QDate& hasta);
// "1T" to "4T" for exactly a calendar quarter, else "".
QString CodigoTrimestre(const QDate& desde, const QDate& hasta);

// Boxes 2 and 3 from the rent records of the period not marked for the 347
// (0 when there are none), then Calculo.
void LlenarMod115(db::Connection& c, const QDate& desde, const QDate& hasta, Datos115& d);
// Empty boxes 2 to 4 become 0; box 5 = 3 - 4, at least 0; box I = box 5.
void Calculo(Datos115& d);

std::optional<Fallo> Comprobar(const Datos115& d, int ejercicio);

// The record of Gen115.txt: 751 characters and CR LF, Windows-1252. Throws
// agencia::ErrorRegistro for a value without room.
QByteArray Registro(const Datos115& d);

void Imprimir(const Datos115& d, const QDate& desde, const QDate& hasta, const QString& empresa, printer::PageSurface& p);

}  // namespace modelo115
