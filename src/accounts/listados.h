#pragma once
// The printed lists of this part: the chart of one area (its accounts or
// its subaccounts) and the predefined concepts. They print on the page
// surface given, in the list-printing font; rows that do not fit go on at
// the top of the next page.

#include "platform/printer.h"

#include <QString>
#include <utility>
#include <vector>

namespace accounts {

struct FuenteListado {
    QString nombre;  // NFuenteImpresion
    int tamano = 9;  // TFuenteImpresion
};

using FilasListado = std::vector<std::pair<QString, QString>>;

// Mode "Cuentas": rows (code, account name); mode "Subcuentas": rows
// (account name, subaccount name). Ends the document.
void ImprimirCuentas(printer::PageSurface& p, bool cuentas, const QString& empresa, const QString& area,
                     const FilasListado& filas, const FuenteListado& fuente);

// Rows (code, text). Ends the document.
void ImprimirConceptos(printer::PageSurface& p, const QString& empresa, const FilasListado& filas,
                       const FuenteListado& fuente);

}  // namespace accounts
