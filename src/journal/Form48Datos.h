#pragma once
// The VAT subaccounts and their rates (TiposIVA): what the window Form48
// reads, stores and prints, without the window.

#include "platform/db.h"

#include <QString>
#include <utility>
#include <vector>

namespace printer {
class PageSurface;
}

namespace journal {

struct TipoIVA {
    QString NCuenta;
    QString Cuenta;
    double Porcentaje = 0;
    QString Clase;  // "IVA" or "Recargo"
};

// The rows of TiposIVA with their subaccount's name, by name.
std::vector<TipoIVA> LeerTiposIVA(db::Connection& c);
// The subaccounts that may carry VAT (4472... input, 2477... output), by
// name: (name, number).
std::vector<std::pair<QString, QString>> SubcuentasIVA(db::Connection& c);
// A rate as typed ("7,5", "16"); throws db::Error when it is no number or
// lies outside 0 to 100.
double LeerPorcentaje(const QString& texto);
// Adds the subaccount's row or changes its rate and class. True when it
// was added.
bool GuardarTipoIVA(db::Connection& c, const QString& NCuenta, double porcentaje, const QString& clase);
// False when the subaccount had no row.
bool EliminarTipoIVA(db::Connection& c, const QString& NCuenta);

// The printed list: rate, name and class of each row, in the order given.
void ImprimirTiposIVA(printer::PageSurface& p, const std::vector<TipoIVA>& filas, const QString& empresa,
                      const QString& fuente, double tamano);

}  // namespace journal
