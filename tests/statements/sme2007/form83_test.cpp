/*
 * Drives the options window of the yearly statements and checks what it hands back to its caller
 * and what it keeps in the settings. The fixture swaps the static Destinos map for one leading to
 * two structs of its own: Origen picks the entry, and an origin without one, such as "PyG", lands
 * on the empty key. Tests open the window through abrir, work its widgets, then read the struct
 * and the stored settings, because accepting or cancelling unloads the window. The rest covers the
 * font list, the fallbacks for saved choices no longer offered, and the key filter of the margin
 * box.
 */
#include "statements/sme2007/Form83.h"

#include "platform/inputs.h"
#include "platform/settings.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPushButton>
#include <QCoreApplication>

namespace {

class Form83Test : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        testsupport::NorvaltaTest::SetUp();
        // Destinos is static and outlives the test, so the entries found here are copied and put
        // back in TearDown.
        saved_ = Form83::Destinos;
        // Only this test's destinations, whatever windows were made before.
        Form83::Destinos.clear();
        Form83::Destinos[QStringLiteral("Balance2008")] = [this] { return &balance; };
        Form83::Destinos[QString()] = [this] { return &otro; };
    }
    void TearDown() override {
        // Windows go first, while the map still leads to live structs; restoring it then drops the
        // lambdas, which hold this and must not outlast the fixture.
        forms::unloadAll();
        Form83::Destinos = saved_;
        testsupport::NorvaltaTest::TearDown();
    }
    Form83& abrir(const QString& origen) {
        // Origen has to be set before the form is asked for: the title and the struct to fill both
        // depend on it.
        Form83::Origen = origen;
        return forms::form<Form83>();
    }
    static QString valor(const char* key) {
        return settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Valores"), QString::fromLatin1(key));
    }
    OpcionesAnuales balance, otro;
    std::map<QString, std::function<OpcionesAnuales*()>> saved_;
};

TEST_F(Form83Test, AcceptWritesTheSixOptionsIntoTheCallerAndKeepsThreeSettings) {
    struct Caso {
        const char* margen;
        double margenIz;
        const char* guardado;
    };
    // Millimetres typed, twips expected: at 1440 / 25.4 = 56.69 twips each, 10 gives 566.9 and so
    // 567, and 15 gives 850.4 and so 850. An empty box counts as 0 and is stored as "0". The huge
    // number leaves the caller's margin at the 123 set below, yet its text is still stored.
    const Caso casos[] = {{"10", 567, "10"}, {"15", 850, "15"}, {"", 0, "0"}, {"99999999999", 123, "99999999999"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.margen);
        balance = OpcionesAnuales{};
        // Starting values that differ from the expected ones: 123 shows whether the margin was
        // written at all, and Cancelo must be turned from true to false by accepting.
        balance.MargenIz = 123;
        balance.Cancelo = true;
        Form83& f = abrir(QStringLiteral("Balance2008"));
        EXPECT_EQ(f.windowTitle(), "Balance de Situación");
        // The previous pass unchecked the box and changed the date, so finding it checked and the
        // date at today shows that neither is remembered between openings.
        EXPECT_TRUE(f.Check1->isChecked());
        EXPECT_EQ(f.DTP1->date(), QDate::currentDate());
        f.Text1->setText(QString::fromLatin1(k.margen));
        f.Check1->setChecked(false);
        f.Combo1->setCurrentIndex(f.Combo1->findText(QStringLiteral("11")));
        f.DTP1->setDate(QDate(2024, 12, 31));
        // Read before the click, since the window is unloaded once Command1 is pressed.
        const QString fuente = f.Combo2->itemText(0);
        f.Combo2->setCurrentIndex(0);
        f.Command1->click();
        EXPECT_FALSE(forms::isLoaded<Form83>());
        EXPECT_FALSE(balance.Cancelo);
        EXPECT_FALSE(balance.ImpAnt);
        EXPECT_EQ(balance.MargenIz, k.margenIz);
        EXPECT_EQ(balance.NFuente, fuente);
        EXPECT_EQ(balance.TFuente, 11);
        EXPECT_EQ(balance.FTrabajo, QDate(2024, 12, 31));
        EXPECT_EQ(valor("IzqAnuales"), QString::fromLatin1(k.guardado));
        EXPECT_EQ(valor("TFuentAnuales"), "11");
        EXPECT_EQ(valor("NFuentAnuales"), fuente);
        EXPECT_TRUE(otro.Cancelo == false && otro.MargenIz == 0);  // the other statements untouched
    }
    // The next opening, for any statement, starts from what was accepted.
    Form83& f = abrir(QStringLiteral("PyG"));
    EXPECT_EQ(f.windowTitle(), "Pérdidas y Ganancias");
    EXPECT_EQ(f.Text1->text(), "99999999999");
    EXPECT_EQ(f.Combo1->currentText(), "11");
}

TEST_F(Form83Test, CancelCloseBoxAndEscapeLeaveTheOptionsAndSayCancelled) {
    for (int forma = 0; forma < 3; ++forma) {
        SCOPED_TRACE(forma);
        // A fresh struct has Cancelo false, so the true expected below can come only from this way
        // of leaving the window.
        otro = OpcionesAnuales{};
        otro.NFuente = QStringLiteral("Antes");
        otro.MargenIz = 42;
        Form83& f = abrir(QStringLiteral("PyG"));
        f.Text1->setText(QStringLiteral("33"));
        if (forma == 0) f.Command2->click();
        else if (forma == 1) f.close();
        else {
            // Sent straight to the form, so the result doesn't depend on which widget has the
            // focus.
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&f, &e);
        }
        EXPECT_FALSE(forms::isLoaded<Form83>());
        EXPECT_TRUE(otro.Cancelo);
        EXPECT_EQ(otro.NFuente, "Antes");
        EXPECT_EQ(otro.MargenIz, 42);
        EXPECT_TRUE(valor("IzqAnuales").isEmpty());
    }
}

TEST_F(Form83Test, TheFontListHoldsTheScreensFacesOnly) {
    Form83& f = abrir(QStringLiteral("Balance2008"));
    QStringList lista;
    for (int i = 0; i < f.Combo2->count(); ++i) lista << f.Combo2->itemText(i);
    QStringList pantalla = QFontDatabase::families();
    // A classic face is the screen's when its metric twin is installed.
    const std::pair<const char*, const char*> gemelas[] = {{"Arial", "Liberation Sans"},
                                                           {"Arial Narrow", "Liberation Sans Narrow"},
                                                           {"Times New Roman", "Liberation Serif"},
                                                           {"Courier New", "Liberation Mono"}};
    for (auto [clasica, gemela] : gemelas)
        if (pantalla.contains(QString::fromLatin1(gemela), Qt::CaseInsensitive)) pantalla << QString::fromLatin1(clasica);
    // Where a classic face is itself installed along with its twin, the loop above has listed it
    // twice.
    pantalla.removeDuplicates();
    // Equal sizes, plus every name of a list without duplicates being found, mean the combo holds
    // exactly these faces, once each.
    EXPECT_EQ(lista.size(), pantalla.size());
    for (const QString& n : pantalla) EXPECT_TRUE(lista.contains(n)) << n.toStdString();
    // The default face chosen only where the screen has it.
    EXPECT_EQ(f.Combo2->currentIndex() >= 0, pantalla.contains(QStringLiteral("Arial Narrow"), Qt::CaseInsensitive));
    if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans Narrow"))) {
        EXPECT_EQ(f.Combo2->currentText(), "Arial Narrow");
    }
}

TEST_F(Form83Test, SavedChoicesMissingFromTheListsFallBackOnAccept) {
    // Neither value is in its list: the font doesn't exist and 30 isn't among the six sizes, so
    // both combos open with nothing selected.
    settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Valores"), QStringLiteral("NFuentAnuales"),
                          QStringLiteral("Ninguna fuente así"));
    settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Valores"), QStringLiteral("TFuentAnuales"),
                          QStringLiteral("30"));
    Form83& f = abrir(QStringLiteral("Balance2008"));
    EXPECT_EQ(f.Combo2->currentIndex(), -1);
    EXPECT_EQ(f.Combo1->currentIndex(), -1);
    EXPECT_EQ(f.Combo1->count(), 6);
    f.Command1->click();
    // The font falls back differently on each side: the caller gets Courier New, while the setting
    // returns to Arial Narrow. The size is 9 in both.
    EXPECT_EQ(balance.NFuente, "Courier New");
    EXPECT_EQ(balance.TFuente, 9);
    EXPECT_EQ(valor("NFuentAnuales"), "Arial Narrow");
    EXPECT_EQ(valor("TFuentAnuales"), "9");
}

TEST_F(Form83Test, TheMarginTakesDigitsAndBackspaceOnly) {
    Form83& f = abrir(QStringLiteral("Balance2008"));
    // Pairs of key code sent and code left afterwards. KeyPress changes its argument in place, and
    // 0 means the key is swallowed; 8 is backspace.
    const std::pair<int, int> teclas[] = {{'7', '7'}, {'0', '0'}, {'a', 0}, {'-', 0}, {',', 0}, {8, 8}, {' ', 0}};
    for (auto [tecla, queda] : teclas) {
        int k = tecla;
        f.Text1->KeyPress(k);
        EXPECT_EQ(k, queda) << tecla;
    }
    int enter = 13;  // moves on to "&Aceptar"
    f.Text1->KeyPress(enter);
    EXPECT_EQ(enter, 0);
}

}  // namespace
