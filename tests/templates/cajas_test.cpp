// The boxes of the periodic-entry editor, the template editor and the
// variable-field dialog, whose widths are the program's own, hold their
// values whole at any window font.

#include "platform/inputs.h"
#include "platform/settings.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/CajaEntera.h"
#include "support/Fixture.h"
#include "templates/Form63.h"
#include "templates/Form74.h"
#include "templates/Form76.h"

#include <QApplication>
#include <QKeyEvent>
#include <functional>

namespace {

class Cajas : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        ventanas(QStringLiteral("Arial"), 9);
        NorvaltaTest::TearDown();
    }
    static void ventanas(const QString& cara, int puntos) {
        settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", cara);
        settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QString::number(puntos));
        Module1::NFuenteVentanas = cara;
        Module1::TFuenteVentanas = puntos;
    }
};

// At the window font 12 in Arial and in a wide face, as each window opens
// and maximised: a date, an amount, a code, a document of ten characters
// show whole, once set and (the periodic entry's date and document) typed.
TEST_F(Cajas, LasCajasDeAnchoPropioGuardanSuTextoEntero) {
    struct Caso {
        const char* caja;
        std::function<QLineEdit*()> de;
        const char* texto;
        bool tecleado;  // typed as well
    };
    const Caso casos[] = {
        {"Form63 Text2", [] { return forms::form<Form63>().Text2; }, "10/04/2026", true},
        {"Form63 Text5", [] { return forms::form<Form63>().Text5; }, "123.456,78", false},
        {"Form63 Text6", [] { return forms::form<Form63>().Text6; }, "123.456,78", false},
        {"Form63 Text1", [] { return forms::form<Form63>().Text1; }, "FRA-000123", true},
        {"Form74 Text9", [] { return forms::form<Form74>().Text9; }, "888", false},
        {"Form74 Text1", [] { return forms::form<Form74>().Text1; }, "10/04/2026", false},
        {"Form74 Text2", [] { return forms::form<Form74>().Text2; }, "C24", false},
        {"Form74 Text5", [] { return forms::form<Form74>().Text5; }, "FRA-000123", false},
        {"Form74 Text7", [] { return forms::form<Form74>().Text7; }, "C24", false},
        {"Form74 Text8", [] { return forms::form<Form74>().Text8; }, "FRA-000123", false},
        {"Form76 Text9", [] { return forms::form<Form76>().Text9; }, "888", false},
        {"Form76 Date1", [] { return forms::form<Form76>().Date1; }, "10/04/2026", false},
        {"Form76 Text2", [] { return forms::form<Form76>().Text2; }, "C24", false},
        {"Form76 Text5", [] { return forms::form<Form76>().Text5; }, "FRA-00012345", false},
        {"Form76 Text7", [] { return forms::form<Form76>().Text7; }, "C24", false},
        {"Form76 Text8", [] { return forms::form<Form76>().Text8; }, "FRA-000123", false},
    };
    for (const char* cara : {"Arial", "DejaVu Serif"}) {
        ventanas(QString::fromLatin1(cara), 12);
        for (const bool maxima : {false, true}) {
            for (const Caso& k : casos) {
                SCOPED_TRACE(std::string(k.caja) + " " + cara + (maxima ? " maximised" : ""));
                QLineEdit* t = k.de();
                ASSERT_TRUE(t);
                QWidget* w = t->window();
                w->show();
                if (maxima) w->resize(1024, 708);
                QApplication::processEvents();
                t->setText(QString::fromLatin1(k.texto));
                QApplication::processEvents();
                EXPECT_EQ(t->text(), QString::fromLatin1(k.texto));
                EXPECT_LE(testsupport::AnchoDeTexto(t), testsupport::SitioDeTexto(t)) << t->font().toString().toStdString();
                if (!k.tecleado) continue;
                t->clear();
                for (const char c : std::string(k.texto)) {
                    QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(c)));
                    QApplication::sendEvent(t, &tecla);
                }
                QApplication::processEvents();
                EXPECT_EQ(t->text(), QString::fromLatin1(k.texto));
                EXPECT_LE(testsupport::AnchoDeTexto(t), testsupport::SitioDeTexto(t));
            }
            forms::unloadAll();
        }
    }
}

}  // namespace
