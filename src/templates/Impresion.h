#pragma once
// The printouts of the templates: one template as the editor holds it
// (landscape, fourteen columns, the heading on every page, the page number
// at the foot) and the list of templates.

#include "platform/printer.h"
#include "templates/Plantillas.h"

#include <QString>
#include <utility>
#include <vector>

namespace templates {

struct OpcionesPlantilla {
    QString fuente = QStringLiteral("Arial Narrow");
    int tamano = 9;
    double margen = 0;  // twips; 0 prints at 600
};

// The left edges of the fourteen printed columns and the right edge (15
// values), for a left margin in twips.
std::vector<int> BordesPlantilla(double margen);

// One copy of the template; ends the document.
void ImprimirPlantilla(printer::PageSurface& p, const QString& empresa, const QString& codigo, const QString& nombre,
                       const LineasEditor& lineas, const OpcionesPlantilla& o);

// The list (code, name); rows that do not fit go on at the top of a new
// page. Ends the document.
void ImprimirListaPlantillas(printer::PageSurface& p, const QString& empresa,
                             const std::vector<std::pair<QString, QString>>& filas, const QString& fuente, int tamano);

}  // namespace templates
