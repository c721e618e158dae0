// The year-closing dialog's boxes, whose widths are the program's own, hold
// the number of the opening entry and the year to create whole at any
// window font.

#include "support/CajaEntera.h"
#include "support/Fixture.h"
#include "yearend/Form23.h"

namespace {

class CajasCierre : public testsupport::NorvaltaTest {};

TEST_F(CajasCierre, LasCajasDeAnchoPropioGuardanSuValorEntero) {
    testsupport::CadaMuestraEntera({
        testsupport::CajaDe<Form23>("Text1", "12345"),
        testsupport::CajaDe<Form23>("Text2", "2027"),
    });
}

}  // namespace
