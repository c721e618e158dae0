#pragma once
// The working draft of the VAT return 303: one page with the boxes of the
// window and, under the current input VAT, the stored input VAT by rate.

#include "tax/Modelo303.h"

#include <vector>

namespace printer {
class PageSurface;
}

namespace borrador303 {

struct Desglose {
    int tipo;  // 18, 16, 8, 7 or 4
    double base, cuota;
};
// The period's input VAT of class "IVA" at those rates, in that order; a rate
// without records is left out.
std::vector<Desglose> LeerDesglose(db::Connection& c, const QDate& desde, const QDate& hasta);

void Imprimir(const modelo303::Datos303& d, const QDate& desde, const QDate& hasta, const QString& empresa,
              const std::vector<Desglose>& desglose, printer::PageSurface& p);

}  // namespace borrador303
