// The value boxes of the posting window, its VAT dialog and the entry
// editor, whose widths are the program's own, hold their values whole at
// any window font and any size of the windows' own letters.

#include "journal/Form3.h"
#include "journal/Form4.h"
#include "journal/Form7.h"
#include "platform/inputs.h"
#include "platform/settings.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/CajaEntera.h"
#include "support/Fixture.h"

#include <QApplication>
#include <functional>

namespace {

class CajasDiario : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        letras(QStringLiteral("Arial"), 9);
        NorvaltaTest::TearDown();
    }
    // The window font and the letters of the posting window and the editor.
    static void letras(const QString& cara, int puntos) {
        settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", cara);
        settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QString::number(puntos));
        for (const char* k : {"F4", "F7"}) settings::SaveSetting("NorvaltaPro", "FontSize", k, QString::number(puntos));
        Module1::NFuenteVentanas = cara;
        Module1::TFuenteVentanas = puntos;
    }
};

// At 12 points in Arial and in a wide face, as each window opens and
// maximised: a date, an amount, an entry number, a template code and an
// invoice number show whole.
TEST_F(CajasDiario, LasCajasDeAnchoPropioGuardanSuTextoEntero) {
    struct Caso {
        const char* caja;
        std::function<QLineEdit*()> de;
        const char* texto;
    };
    const Caso casos[] = {
        {"Form3 Text1", [] { return &forms::form<Form3>().Text1; }, "123.456,78"},
        {"Form3 TDBN1", [] { return &forms::form<Form3>().TDBN1; }, "123.456,78"},
        {"Form3 Text2", [] { return &forms::form<Form3>().Text2; }, "FRA-000123"},
        {"Form4 Date1", [] { return &forms::form<Form4>().Date1; }, "10/04/2026"},
        {"Form4 TDBN1", [] { return &forms::form<Form4>().TDBN1; }, "123.456,78"},
        {"Form4 Text2", [] { return &forms::form<Form4>().Text2; }, "FRA-000123"},
        {"Form7 Text1", [] { return forms::form<Form7>().Text1; }, "12345"},
        {"Form7 Text2", [] { return forms::form<Form7>().Text2; }, "888"},
        {"Form7 Date1", [] { return forms::form<Form7>().Date1; }, "10/04/2026"},
    };
    for (const char* cara : {"Arial", "DejaVu Serif"}) {
        letras(QString::fromLatin1(cara), 12);
        for (const bool maxima : {false, true}) {
            for (const Caso& k : casos) {
                SCOPED_TRACE(std::string(k.caja) + " " + cara + (maxima ? " maximised" : ""));
                QLineEdit* t = k.de();
                ASSERT_TRUE(t);
                QWidget* w = t->window();
                w->show();
                t->show();
                if (maxima) w->resize(1024, 708);
                QApplication::processEvents();
                t->setText(QString::fromLatin1(k.texto));
                QApplication::processEvents();
                EXPECT_EQ(t->text(), QString::fromLatin1(k.texto));
                EXPECT_LE(testsupport::AnchoDeTexto(t), testsupport::SitioDeTexto(t)) << t->font().toString().toStdString();
            }
            forms::unloadAll();
        }
    }
}

}  // namespace
