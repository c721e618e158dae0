#pragma once
// Parking of subaccounts without a window: the list of every subaccount of
// the open year grouped by picture-board area under the area's title, the
// park and unpark writes, and the printed list.

#include "accounts/listados.h"
#include "platform/db.h"
#include "platform/printer.h"

#include <QString>
#include <vector>

namespace accounts {

// The title of a picture-board area in the parking list ("CAPITAL" ...).
QString TituloArea(QChar digito);

// One row of the parking list: an area title (NCuenta empty) or a subaccount.
struct FilaAparcar {
    QString Cuenta;  // the name, or the area title
    bool Aparcada = false;
    int Desde = 0;   // the year it was parked in; 0 when not parked
    QString NCuenta;
    bool Titulo() const { return NCuenta.isEmpty(); }
};

// Every subaccount by number, then by name within each area, each area
// under its title.
std::vector<FilaAparcar> ListaAparcar(db::Connection& ejercicio);
// Orders rows read in any order and places the titles.
std::vector<FilaAparcar> OrdenarAparcar(std::vector<FilaAparcar> filas);

// Parks the subaccount in that year / unparks it. False (nothing written)
// when Cuentas has no row of that number.
bool Aparcar(db::Connection& ejercicio, const QString& NCuenta, int anio);
bool Desaparcar(db::Connection& ejercicio, const QString& NCuenta);

// One printed row: the name, whether its box is ticked, the year column.
struct FilaImpresa {
    QString Cuenta;
    bool Titulo = false;
    bool Marcada = false;
    QString Desde;
};
// "LISTADO DE CUENTAS" on the surface; ends the document.
void ImprimirAparcadas(printer::PageSurface& p, const QString& empresa, const std::vector<FilaImpresa>& filas,
                       const FuenteListado& fuente);

}  // namespace accounts
