#include "shell/forms.h"
#include "support/Fixture.h"
#include "support/TamanoGuardado.h"
#include "templates/Form69.h"

namespace {

class TamanoGuardado : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

// The quick list of templates keeps its size as one pair.
TEST_F(TamanoGuardado, LaListaRapidaTomaElParONada) {
    testsupport::TomaElParONada(69, [] {
        const QSize s = forms::form<Form69>().size();
        forms::unload<Form69>();
        return s;
    });
}

}  // namespace
