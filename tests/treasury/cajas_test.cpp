// The due-date editor's amount, document and remittance boxes, whose
// widths are the program's own, hold their values whole at any window
// font; the concept is the user's text and is left to its box.

#include "support/CajaEntera.h"
#include "support/Fixture.h"
#include "treasury/Form89.h"

namespace {

class CajasVencimientos : public testsupport::NorvaltaTest {};

TEST_F(CajasVencimientos, LasCajasDeAnchoPropioGuardanSuValorEntero) {
    testsupport::CadaMuestraEntera({
        testsupport::CajaDe<Form89>("TDBN2", "123.456,78"),
        testsupport::CajaDe<Form89>("Text3", "FRA-000123"),
        testsupport::CajaDe<Form89>("Text4", "R2026-000123"),
    });
}

}  // namespace
