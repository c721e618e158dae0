// The boxes of the periodic-entry editor, the template editor and the
// variable-field dialog, whose widths are the program's own, hold their
// values whole at any window font.

#include "platform/inputs.h"
#include "shell/forms.h"
#include "support/CajaEntera.h"
#include "support/Fixture.h"
#include "templates/Form63.h"
#include "templates/Form74.h"
#include "templates/Form76.h"

namespace {

class Cajas : public testsupport::NorvaltaTest {};

// At the window font 12 in Arial and in a wide face, as each window opens
// and maximised: a date, an amount, a code, a document of ten characters
// show whole, once set and (the periodic entry's date and document) typed.
TEST_F(Cajas, LasCajasDeAnchoPropioGuardanSuTextoEntero) {
    using testsupport::Muestra;
    testsupport::CadaMuestraEntera({
        Muestra{"Form63 Text2", [] { return forms::form<Form63>().Text2; }, "10/04/2026", true},
        Muestra{"Form63 Text5", [] { return forms::form<Form63>().Text5; }, "123.456,78"},
        Muestra{"Form63 Text6", [] { return forms::form<Form63>().Text6; }, "123.456,78"},
        Muestra{"Form63 Text1", [] { return forms::form<Form63>().Text1; }, "FRA-000123", true},
        Muestra{"Form74 Text9", [] { return forms::form<Form74>().Text9; }, "888"},
        Muestra{"Form74 Text1", [] { return forms::form<Form74>().Text1; }, "10/04/2026"},
        Muestra{"Form74 Text2", [] { return forms::form<Form74>().Text2; }, "C24"},
        Muestra{"Form74 Text5", [] { return forms::form<Form74>().Text5; }, "FRA-000123"},
        Muestra{"Form74 Text7", [] { return forms::form<Form74>().Text7; }, "C24"},
        Muestra{"Form74 Text8", [] { return forms::form<Form74>().Text8; }, "FRA-000123"},
        Muestra{"Form76 Text9", [] { return forms::form<Form76>().Text9; }, "888"},
        Muestra{"Form76 Date1", [] { return forms::form<Form76>().Date1; }, "10/04/2026"},
        Muestra{"Form76 Text2", [] { return forms::form<Form76>().Text2; }, "C24"},
        Muestra{"Form76 Text5", [] { return forms::form<Form76>().Text5; }, "FRA-00012345"},
        Muestra{"Form76 Text7", [] { return forms::form<Form76>().Text7; }, "C24"},
        Muestra{"Form76 Text8", [] { return forms::form<Form76>().Text8; }, "FRA-000123"},
    });
}

}  // namespace
