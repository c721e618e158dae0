/*
 * Checks the size at which six book dialogs open, handing a shared helper each form's number and a
 * function that opens it, measures it and unloads it.
 */
#include "books/Form53.h"
#include "books/Form6.h"
#include "books/Form77.h"
#include "books/Form79.h"
#include "books/Form80.h"
#include "books/Form85.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "support/TamanoGuardado.h"

namespace {

class TamanoGuardado : public testsupport::NorvaltaTest {
protected:
    // Forms go first, while the base fixture is still set up.
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

template <class Dialogo>
QSize Abre() {
    // Copied by value, because the form is unloaded before the size is returned.
    const QSize s = forms::form<Dialogo>().size();
    forms::unload<Dialogo>();
    return s;
}

// The journal and ledger selections and the four books' print options.
TEST_F(TamanoGuardado, LosDialogosDeLosLibrosTomanElParONada) {
    testsupport::TomaElParONada(6, Abre<Form6>);
    testsupport::TomaElParONada(53, Abre<Form53>);
    testsupport::TomaElParONada(77, Abre<Form77>);
    testsupport::TomaElParONada(79, Abre<Form79>);
    testsupport::TomaElParONada(80, Abre<Form80>);
    testsupport::TomaElParONada(85, Abre<Form85>);
}

}  // namespace
