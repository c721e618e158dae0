#pragma once
// The two printouts of the budgets on a page surface: the budget as the
// editor shows it, and the budget against actual as its grid holds it.

#include <QString>
#include <utility>
#include <vector>

namespace printer {
class PageSurface;
}

namespace presupuestos {

struct DatosPresupuesto {
    QString empresa, nombre, año;
    QString fuente = QStringLiteral("Arial");
    int tamaño = 9;
    std::vector<std::pair<QString, QString>> ingresos, gastos;  // name, annual amount as shown
    QString totalIngresos, totalGastos;                         // the total labels (a trailing space)
};
// Draws the budget and ends the document.
void ImprimirPresupuesto(const DatosPresupuesto& d, printer::PageSurface& p);

struct FilaInforme {
    enum Estilo { Normal, Negrita, Titulo, SinPresupuesto };
    QString celdas[4];
    Estilo estilo = Normal;
};
struct DatosComparacion {
    QString empresa, nombre, año, periodo;  // nombre as its label shows it (" " + name)
    QString fuente = QStringLiteral("Arial");
    int tamaño = 9;
    std::vector<FilaInforme> filas;  // from the first income subaccount to the last row
};
// Draws one copy of the comparison and ends its document.
void ImprimirComparacion(const DatosComparacion& d, printer::PageSurface& p);

}  // namespace presupuestos
