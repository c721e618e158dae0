#pragma once
// The VAT return 303 without its window: the boxes as values, the period
// code, the fill from the VAT records, the derived boxes, the filing checks
// and the agency's record. Box numbers are the agency's; the arrays keep the
// window's field numbering (TDBN1 bases, TDBN2 rates, TDBN3 the rest).

#include "tax/Registro.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

namespace db {
class Connection;
}

namespace modelo303 {

using agencia::Importe;

struct Datos303 : agencia::Identificacion, agencia::Pago {
    Importe TDBN1[7];   // bases: rows 01-18 and box 19
    Importe TDBN2[6];   // rates of rows 01-18
    Importe TDBN3[38];  // quotas and every other amount box
    QString TDBText13, TDBText14;  // monthly refund register "SI", "NO"
    QString Text1;                 // no activity
    QString TDBText11, TDBText12;  // complementary mark, earlier receipt number
};

// Boxes by the agency's number (1 to 50), in the window's arrays.
Importe& Casilla(Datos303& d, int casilla);
Importe Casilla(const Datos303& d, int casilla);
inline constexpr int kCasillaI = 51;  // the amount to pay, "I"

// Month ("01"-"12") or quarter ("1T"-"4T") of a period; "" when the dates
// form neither.
QString CodigoPeriodo(const QDate& desde, const QDate& hasta);

// Empties the boxes it fills (rows 01-18, boxes 22 and 23), then fills them
// from the records that go to the VAT books dated from desde to hasta, and
// runs Calculo. Returns a message naming the output VAT that found no row
// of the return ("" when every rate found one).
QString LlenarMod303(db::Connection& c, const QDate& desde, const QDate& hasta, Datos303& d);

// Boxes 21, 37, 38, 40, 46, 48 and "C", "D", "I"; clears the payment fields
// when the result is not positive.
void Calculo(Datos303& d);
// Quota of a row (0-5) from its base and rate when both hold a value.
void CuotaFila(Datos303& d, int fila);

using agencia::Fallo;
// The checks in their order; pads a one-digit month period with "0".
std::optional<Fallo> Comprobar(Datos303& d, int ejercicio);

// A value that has no field of its size in the record.
using ErrorRegistro = agencia::ErrorRegistro;
// The record of Gen303.txt: 1351 characters and CR LF, Windows-1252.
QByteArray Registro(const Datos303& d);

// "303-<NIF>.txt", or "" when the NIF is not only letters and digits.
QString NombreCopia(const QString& nif);

}  // namespace modelo303
