#pragma once
// The printouts of the periodic entries: the list and one entry as the
// editor holds it. Both go on to a new page, with their headings again,
// when the lines pass the foot of the page.

#include "platform/printer.h"
#include "templates/EdicionPeriodicos.h"

#include <QString>
#include <vector>

namespace templates {

// The list (first date, next date, name). Ends the document.
void ImprimirListaPeriodicos(printer::PageSurface& p, const QString& empresa,
                             const std::vector<FilaListaPeriodicos>& filas, const QString& fuente, int tamano);

struct CabeceraPeriodico {
    QString empresa, nombre, fechaProx, periodicidad, descuadre;
};
// The entry: its name, next date, periodicity and balance, then its lines
// with the amounts ending at their column's right edge. Ends the document.
void ImprimirPeriodico(printer::PageSurface& p, const CabeceraPeriodico& c, const LineasPeriodicoGrid& lineas,
                       const QString& fuente, int tamano);

}  // namespace templates
