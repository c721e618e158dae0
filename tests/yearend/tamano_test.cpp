#include "yearend/Form22.h"

#include "companies/ventana_fixture.h"
#include "shell/forms.h"
#include "support/TamanoGuardado.h"

namespace {

class TamanoGuardado : public VentanaTest {};

// The fiscal years window keeps its size as one pair.
TEST_F(TamanoGuardado, LaVentanaDeEjerciciosTomaElParONada) {
    testsupport::TomaElParONada(22, [] {
        const QSize s = forms::form<Form22>().size();
        forms::unload<Form22>();
        return s;
    });
}

}  // namespace
