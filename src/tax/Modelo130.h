#pragma once
// The income-tax instalment 130 without its window: the options, the boxes
// as values, the fill from the journal, the derived boxes, the filing
// checks, the agency's record and the draft. TDBN3 keeps the window's
// numbering: index i is box i + 1 (0 to 18), index 22 the amount paid in.

#include "tax/Registro.h"

#include <QDate>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}
namespace printer {
class PageSurface;
}

namespace modelo130 {

using agencia::Fallo;
using agencia::Importe;

inline constexpr int kI = 22;  // TDBN3 index of the amount paid in, "I"
inline const QString kSinSector = QStringLiteral("MMM");

struct Datos130 : agencia::Identificacion, agencia::Pago {
    Importe TDBN3[23];
    QString Text1, Text2, Text3;  // to deduct in later instalments, complementary, negative
};

// What the options window hands to the return window.
struct Opciones {
    int CC = 1;  // 1 section I, 2 section II, 3 both
    QDate Per1, Per2, PerF;
    QString Sector1 = kSinSector, Sector2 = kSinSector;  // left out of section I
    QString Sector3 = kSinSector, Sector4 = kSinSector;  // the only ones of section II
    QString Periodo;  // "1T" to "4T"
};
// The options window's choices.
struct Eleccion {
    bool Check1 = true, Check2 = false;  // activities: other than agriculture, agriculture
    QDate DTP1, DTP2;
    QString Combo[4];
};
// The checks of "Aceptar" in their order; on success the options. The
// field of a refusal is "DTP1", "DTP2" or "".
std::optional<Fallo> Opciones130(const Eleccion& e, Opciones& o);

// The sectors of the year in the table's order.
QStringList Sectores(db::Connection& c);

// Boxes 01, 02 (kinds 1 and 3) and 08 (kinds 2 and 3) from the open year's
// journal in one read, without the regularisation entry; then Calculo.
// Returns Calculo's warnings.
struct Aviso {
    QString mensaje;
    QString campo;  // "" or the field to put the focus on
};
std::vector<Aviso> LlenarMod130(db::Connection& c, const Opciones& o, Datos130& d);

// The derived boxes; the warnings on box 16 in the order they arise.
std::vector<Aviso> Calculo(Datos130& d);

// The filing checks in their order.
std::optional<Fallo> Comprobar(const Datos130& d, int ejercicio);

// The record of Gen130.txt: 878 characters and CR LF, Windows-1252. Throws
// agencia::ErrorRegistro for a value without room.
QByteArray Registro(const Datos130& d);

// The draft: one page.
void Imprimir(const Datos130& d, const QString& empresa, printer::PageSurface& p);

}  // namespace modelo130
