// The periodic-entry editor's boxes, whose widths are the program's own,
// hold their texts whole at any window font.

#include "platform/inputs.h"
#include "platform/settings.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "templates/Form63.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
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

// The room a line edit draws its text in, as it lays it out: within its
// frame and margins, two pixels in from each side; and what its text
// takes there, its cursor and the letters' overhangs included.
int sitio(const QLineEdit* t) {
    QStyleOptionFrame opt;
    opt.initFrom(t);
    opt.rect = t->rect();
    opt.lineWidth = t->hasFrame() ? t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, t) : 0;
    const QRect r = t->style()->subElementRect(QStyle::SE_LineEditContents, &opt, t).marginsRemoved(t->textMargins());
    return r.width() - 4;
}
int necesita(const QLineEdit* t) {
    const QFontMetrics fm(t->font());
    return std::max(0, -fm.minLeftBearing()) + fm.horizontalAdvance(t->text()) + 1 + std::max(0, -fm.minRightBearing());
}

// At the window font 12 in Arial and in a wide face, as the window opens
// and maximised: the next date, an amount and a document of ten
// characters show whole, once set and (the date and the document) typed.
TEST_F(Cajas, LasCajasDelPeriodicoGuardanSuTextoEntero) {
    struct Caso {
        const char* caja;
        std::function<inputs::TextBox*(Form63&)> de;
        const char* texto;
        bool tecleado;  // typed as well
    };
    const Caso casos[] = {
        {"Text2", [](Form63& f) { return f.Text2; }, "10/04/2026", true},
        {"Text5", [](Form63& f) { return f.Text5; }, "123.456,78", false},
        {"Text6", [](Form63& f) { return f.Text6; }, "123.456,78", false},
        {"Text1", [](Form63& f) { return f.Text1; }, "FRA-000123", true},
    };
    for (const char* cara : {"Arial", "DejaVu Serif"}) {
        ventanas(QString::fromLatin1(cara), 12);
        Form63& f = forms::form<Form63>();
        f.show();
        for (const bool maxima : {false, true}) {
            if (maxima) f.resize(1024, 708);
            QApplication::processEvents();
            for (const Caso& k : casos) {
                SCOPED_TRACE(std::string(k.caja) + " " + cara + (maxima ? " maximised" : ""));
                inputs::TextBox* t = k.de(f);
                t->setText(QString::fromLatin1(k.texto));
                QApplication::processEvents();
                EXPECT_LE(necesita(t), sitio(t)) << t->font().toString().toStdString();
                if (!k.tecleado) continue;
                t->clear();
                for (const char c : std::string(k.texto)) {
                    QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(c)));
                    QApplication::sendEvent(t, &tecla);
                }
                QApplication::processEvents();
                EXPECT_EQ(t->text(), QString::fromLatin1(k.texto));
                EXPECT_LE(necesita(t), sitio(t));
            }
        }
        forms::unloadAll();
    }
}

}  // namespace
