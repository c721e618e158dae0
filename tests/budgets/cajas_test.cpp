// The budget editor's year and amount boxes, whose widths are the
// program's own, hold their values whole at any window font; the budget's
// name is the user's text and is left to its box.

#include "budgets/Form47.h"
#include "support/CajaEntera.h"
#include "support/Fixture.h"

namespace {

class CajasPresupuesto : public testsupport::NorvaltaTest {};

TEST_F(CajasPresupuesto, LasCajasDeAnchoPropioGuardanSuValorEntero) {
    testsupport::CadaMuestraEntera({
        testsupport::CajaDe<Form47>("Text2", "2026"),
        testsupport::CajaDe<Form47>("Text1(0)", "1.234.567,89"),
        testsupport::CajaDe<Form47>("Text1(1)", "1.234.567,89"),
    });
}

}  // namespace
