// The value boxes of the posting window, its VAT dialog and the entry
// editor, whose widths are the program's own, hold their values whole at
// any window font and any size of the windows' own letters.

#include "journal/Form3.h"
#include "journal/Form4.h"
#include "journal/Form7.h"
#include "platform/settings.h"
#include "shell/forms.h"
#include "support/CajaEntera.h"
#include "support/Fixture.h"

namespace {

class CajasDiario : public testsupport::NorvaltaTest {
protected:
    // The window font and the letters of the posting window and the editor.
    static void letras(const QString& cara, int puntos) {
        testsupport::LetraDeVentanas(cara, puntos);
        for (const char* k : {"F4", "F7"}) settings::SaveSetting("NorvaltaPro", "FontSize", k, QString::number(puntos));
    }
};

// At 12 points in Arial and in a wide face, as each window opens and
// maximised: a date, an amount, an entry number, a template code and an
// invoice number show whole.
TEST_F(CajasDiario, LasCajasDeAnchoPropioGuardanSuTextoEntero) {
    using testsupport::Muestra;
    testsupport::CadaMuestraEntera(
        {
            Muestra{"Form3 Text1", [] { return &forms::form<Form3>().Text1; }, "123.456,78"},
            Muestra{"Form3 TDBN1", [] { return &forms::form<Form3>().TDBN1; }, "123.456,78"},
            Muestra{"Form3 Text2", [] { return &forms::form<Form3>().Text2; }, "FRA-000123"},
            Muestra{"Form4 Date1", [] { return &forms::form<Form4>().Date1; }, "10/04/2026"},
            Muestra{"Form4 TDBN1", [] { return &forms::form<Form4>().TDBN1; }, "123.456,78"},
            Muestra{"Form4 Text2", [] { return &forms::form<Form4>().Text2; }, "FRA-000123"},
            Muestra{"Form7 Text1", [] { return forms::form<Form7>().Text1; }, "12345"},
            Muestra{"Form7 Text2", [] { return forms::form<Form7>().Text2; }, "888"},
            Muestra{"Form7 Date1", [] { return forms::form<Form7>().Date1; }, "10/04/2026"},
        },
        letras);
}

}  // namespace
