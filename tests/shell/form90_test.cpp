/*
 * Drives the FORM90 print-options dialog and checks what it gives back. The caller's name in
 * Origen picks two things: the destination in Destinos whose Opciones the dialog fills, and the
 * suffix of the settings it reads and writes. The fixture keeps settings in a temporary folder and
 * registers two destinations, so a test can see that answers reach one caller and leave the other
 * alone. Origen and any stored settings must be in place before the form is loaded, because
 * loading fills the controls from them.
 */
#include "shell/FORM90.h"

#include "platform/inputs.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/forms.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");

class Form90Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings::setStoreFolder(dir.path());
        // The destinations return pointers into this fixture object, so they are valid only while
        // the test lives; TearDown has to remove them.
        FORM90::Destinos()[QStringLiteral("Form89")] = [this] { return &venc; };
        FORM90::Destinos()[QStringLiteral("Form60")] = [this] { return &caja; };
        FORM90::Origen = QStringLiteral("Form89");
    }
    void TearDown() override {
        // Unload comes before clearing Destinos: closing the dialog sets Cancelo in its caller's
        // options, so the destination must still be registered then.
        forms::unloadAll();
        FORM90::Destinos().clear();
    }
    static QString get(const QString& key) {
        return settings::GetSetting(kApp, QStringLiteral("Valores"), key, QStringLiteral("<none>"));
    }
    // Sends the key press straight to the widget and returns once it is handled, so no event loop
    // is needed. The text travels with the event because the box has to judge the character, not
    // just the key.
    static void tecla(QWidget* w, int key, const QString& text) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
    QTemporaryDir dir;
    impresion::Opciones venc, caja;
};

// Nothing is stored yet, so each value here is the dialog's own default.
TEST_F(Form90Test, FirstUseOpensWithTheDefaults) {
    FORM90& f = forms::form<FORM90>();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vencimientos"));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("10"));
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("Arial Narrow"));
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("9"));
    EXPECT_EQ(f.DTP1->Value(), QDate::currentDate());
    QStringList tamanos;
    for (int i = 0; i < f.Combo1->count(); ++i) tamanos << f.Combo1->itemText(i);
    EXPECT_EQ(tamanos, QStringList({"7", "8", "9", "10", "11", "12"}));
    QStringList fuentes;
    for (int i = 0; i < f.Combo2->count(); ++i) fuentes << f.Combo2->itemText(i);
    for (const char* n : {"Arial", "Arial Narrow", "Courier New"}) EXPECT_TRUE(fuentes.contains(QString::fromLatin1(n)));
    QStringList ordenadas = fuentes;
    // The expected order comes from sorting a copy without regard to case; the list itself must
    // already be in that order.
    std::sort(ordenadas.begin(), ordenadas.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(fuentes, ordenadas);
}

TEST_F(Form90Test, AnswersGoToTheCallerAndItsSettings) {
    struct Caso {
        const char* margen;
        float margenIz;
        const char* guardado;
    };
    // The margin is scaled by about 56.7 and delivered whole: 3 gives 170, 10 gives 567, 15 gives
    // 850. An empty box counts as 0 and is stored as "0". A number too large to convert leaves the
    // caller's margin as it was, yet its text is still stored and the other answers are still
    // delivered.
    for (const Caso& c : {Caso{"3", 170, "3"}, Caso{"10", 567, "10"}, Caso{"15", 850, "15"}, Caso{"", 0, "0"},
                          Caso{"99999999999", 42, "99999999999"}}) {
        venc = impresion::Opciones{};
        // 42 matches no converted margin, so finding it afterwards proves the field was not
        // written. Cancelo starts raised to show that accepting lowers it.
        venc.MargenIz = 42;
        venc.Cancelo = true;
        FORM90& f = forms::form<FORM90>();
        f.Text1->setText(QString::fromLatin1(c.margen));
        f.Combo2->setCurrentIndex(f.Combo2->findText(QStringLiteral("Arial")));
        f.Combo1->setCurrentIndex(f.Combo1->findText(QStringLiteral("11")));
        f.DTP1->SetValue(QDate(2024, 3, 15));
        f.Command1->click();
        // Accepting unloads the dialog, so f must not be used from here on.
        EXPECT_FALSE(forms::isLoaded<FORM90>());
        EXPECT_FALSE(venc.Cancelo) << c.margen;
        EXPECT_EQ(venc.MargenIz, c.margenIz) << c.margen;
        EXPECT_EQ(venc.NFuente, QStringLiteral("Arial"));
        EXPECT_EQ(venc.TFuente, 11);
        EXPECT_EQ(venc.FTrabajo, QDate(2024, 3, 15));
        EXPECT_EQ(get("IzqVenc"), QString::fromLatin1(c.guardado));
        EXPECT_EQ(get("NFuentVenc"), QStringLiteral("Arial"));
        EXPECT_EQ(get("TFuentVenc"), QStringLiteral("11"));
        // The next opening of the same caller shows what was stored, and
        // the working date is today again.
        FORM90& g = forms::form<FORM90>();
        EXPECT_EQ(g.Text1->text(), QString::fromLatin1(c.guardado));
        EXPECT_EQ(g.Combo2->currentText(), QStringLiteral("Arial"));
        EXPECT_EQ(g.DTP1->Value(), QDate::currentDate());
        // Unloads the reopened dialog so that the next case loads a new one from the settings; the
        // options it touches are reset at the top of the loop.
        forms::unload<FORM90>();
    }
    // Nothing of another caller moved.
    EXPECT_EQ(get("IzqCDia"), QStringLiteral("<none>"));
    EXPECT_EQ(get("NFuentCDia"), QStringLiteral("<none>"));
    EXPECT_EQ(caja.NFuente, QString());
}

TEST_F(Form90Test, CancelOrCloseOnlyRaisesCancelo) {
    for (bool cierre : {false, true}) {
        venc = impresion::Opciones{};
        venc.MargenIz = 42;
        FORM90& f = forms::form<FORM90>();
        // A changed margin that must reach neither the caller nor the store when the dialog is
        // cancelled or closed.
        f.Text1->setText(QStringLiteral("25"));
        if (cierre)
            f.close();
        else
            f.Command2->click();
        EXPECT_FALSE(forms::isLoaded<FORM90>());
        EXPECT_TRUE(venc.Cancelo);
        EXPECT_EQ(venc.MargenIz, 42);
        EXPECT_EQ(venc.NFuente, QString());
        EXPECT_EQ(get("IzqVenc"), QStringLiteral("<none>"));
        // The WF90 value is present even after a cancel; only the answers are withheld.
        EXPECT_NE(settings::GetSetting(kApp, QStringLiteral("Opciones"), QStringLiteral("WF90")), QString());
    }
}

TEST_F(Form90Test, EachCallerHasItsOwnSettings) {
    settings::SaveSetting(kApp, "Valores", "IzqCDia", "20");
    settings::SaveSetting(kApp, "Valores", "NFuentCDia", "Courier New");
    settings::SaveSetting(kApp, "Valores", "TFuentCDia", "12");
    // Switching the caller before loading makes the dialog read the CDia keys instead of the Venc
    // ones.
    FORM90::Origen = QStringLiteral("Form60");
    FORM90& f = forms::form<FORM90>();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("20"));
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("Courier New"));
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("12"));
    f.Command1->click();
    // Same scale as for the other caller: 20 gives 1134, twice the 567 of 10.
    EXPECT_EQ(caja.MargenIz, 1134);
    EXPECT_EQ(caja.NFuente, QStringLiteral("Courier New"));
    EXPECT_TRUE(venc.NFuente.isEmpty());
    EXPECT_EQ(get("IzqVenc"), QStringLiteral("<none>"));

    // These two callers have a suffix although the fixture registers no destination for them.
    for (const char* o : {"Form74", "Form99"}) EXPECT_FALSE(FORM90::SufijoDe(QString::fromLatin1(o)).isEmpty());
    EXPECT_EQ(FORM90::SufijoDe(QStringLiteral("Form74")), QStringLiteral("Predi"));
    EXPECT_EQ(FORM90::SufijoDe(QStringLiteral("Form99")), QStringLiteral("Invent"));
}

// Neither the font nor size 30, outside the list's 7 to 12, can be selected. Accepting with no
// choice uses two different font fallbacks: the caller receives Courier New, while Arial Narrow is
// stored. The size falls back to 9 in both places.
TEST_F(Form90Test, AFontNotInstalledLeavesNoChoiceAndFallsBack) {
    settings::SaveSetting(kApp, "Valores", "NFuentVenc", "Fuente Que No Existe");
    settings::SaveSetting(kApp, "Valores", "TFuentVenc", "30");
    FORM90& f = forms::form<FORM90>();
    EXPECT_EQ(f.Combo2->currentIndex(), -1);
    EXPECT_EQ(f.Combo1->currentIndex(), -1);
    f.Command1->click();
    EXPECT_EQ(venc.NFuente, QStringLiteral("Courier New"));
    EXPECT_EQ(venc.TFuente, 9);
    EXPECT_EQ(get("NFuentVenc"), QStringLiteral("Arial Narrow"));
    EXPECT_EQ(get("TFuentVenc"), QStringLiteral("9"));
}

TEST_F(Form90Test, MarginBoxTakesDigitsAndBackspaceOnly) {
    FORM90& f = forms::form<FORM90>();
    f.show();
    f.Text1->clear();
    f.Text1->setFocus();
    for (const auto& [key, text] : std::vector<std::pair<int, QString>>{{Qt::Key_1, "1"},
                                                                       {Qt::Key_A, "a"},
                                                                       {Qt::Key_Period, "."},
                                                                       {Qt::Key_Comma, ","},
                                                                       {Qt::Key_Minus, "-"},
                                                                       {Qt::Key_2, "2"},
                                                                       {Qt::Key_3, "3"},
                                                                       {Qt::Key_Backspace, "\b"}})
        tecla(f.Text1, key, text);
    // 1, 2 and 3 are taken, the letter and the punctuation are dropped, and the backspace removes
    // the 3, which leaves "12".
    EXPECT_EQ(f.Text1->text(), QStringLiteral("12"));
    tecla(f.Text1, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(forms::isLoaded<FORM90>());  // Enter does not accept
    // Enter moves the focus on to the accept button instead of pressing it.
    EXPECT_EQ(f.focusWidget(), f.Command1);
    // The filter works on character codes: 8 is backspace, 13 is carriage return and 65 is "A".
    EXPECT_TRUE(impresion::CodigoAdmitido(8));
    EXPECT_FALSE(impresion::CodigoAdmitido(13));
    EXPECT_FALSE(impresion::CodigoAdmitido(65));
}

}  // namespace
