/*
 * Drives three small windows, the welcome, the bookmarks and the about box, through their own
 * buttons and keys, then reads the settings store to see what they left there. Each test works on
 * an empty store in a temporary folder. The form registry creates a window on first request and
 * drops it when it closes, so asking again after a close gives a new instance that loads from the
 * store.
 */
#include "shell/Form27.h"
#include "shell/Form36.h"
#include "shell/Form65.h"
#include "shell/forms.h"

#include "platform/elastic.h"
#include "platform/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");

class SmallWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings::setStoreFolder(dir.path());
    }
    // Runs while the temporary folder still exists, since a window may write settings as it
    // closes.
    void TearDown() override { forms::unloadAll(); }
    // The default tells a key never written from one stored empty, a difference the bookmark tests
    // depend on.
    static QString get(const QString& section, const QString& key) {
        return settings::GetSetting(kApp, section, key, QStringLiteral("<none>"));
    }
    QTemporaryDir dir;
};

TEST_F(SmallWindowsTest, WelcomeStoresNoOnlyWhenTicked) {
    forms::form<Form36>().Command1->click();
    EXPECT_EQ(get("Inicio", "Presenta"), QStringLiteral("<none>"));
    EXPECT_FALSE(forms::isLoaded<Form36>());

    // The first window is gone by now, so this is a new one and its box must be ticked here.
    Form36& f = forms::form<Form36>();
    f.Check1->setChecked(true);
    f.Command1->click();
    EXPECT_EQ(get("Inicio", "Presenta"), QStringLiteral("NO"));
    EXPECT_FALSE(forms::isLoaded<Form36>());
}

TEST_F(SmallWindowsTest, BookmarksLoadTrimmedOnAcceptAndNotOnCancel) {
    settings::SaveSetting(kApp, "Opciones", "NCCBanco(2)", "Banco");
    settings::SaveSetting(kApp, "Opciones", "WCCBanco(2)", "https://banco.example");
    settings::SaveSetting(kApp, "Opciones", "NCCBanco(5)", "Viejo");

    // This round ends in cancel, with the same edits as the accepted round below, so only the
    // button differs.
    Form65& f = forms::form<Form65>();
    EXPECT_EQ(f.Text1[2]->text(), QStringLiteral("Banco"));
    EXPECT_EQ(f.Text2[2]->text(), QStringLiteral("https://banco.example"));
    f.Text1[0]->setText(QStringLiteral("  Caja  "));
    f.Text2[0]->setText(QStringLiteral(" https://caja.example "));
    f.Text1[5]->clear();  // a row cleared by the user
    f.Text1[7]->setText(QStringLiteral("Sin dirección"));
    f.Command3->click();
    EXPECT_FALSE(forms::isLoaded<Form65>());
    // Row 0 was never stored beforehand, so a missing key shows that cancel wrote nothing to it.
    EXPECT_EQ(get("Opciones", "NCCBanco(0)"), QStringLiteral("<none>"));

    Form65& g = forms::form<Form65>();
    g.Text1[0]->setText(QStringLiteral("  Caja  "));
    g.Text2[0]->setText(QStringLiteral(" https://caja.example "));
    g.Text1[5]->clear();
    g.Text1[7]->setText(QStringLiteral("Sin dirección"));
    g.Command1->click();
    EXPECT_FALSE(forms::isLoaded<Form65>());
    EXPECT_EQ(get("Opciones", "NCCBanco(0)"), QStringLiteral("Caja"));
    EXPECT_EQ(get("Opciones", "WCCBanco(0)"), QStringLiteral("https://caja.example"));
    EXPECT_EQ(get("Opciones", "NCCBanco(2)"), QStringLiteral("Banco"));
    // A cleared row is stored as an empty text; its key is not removed.
    EXPECT_EQ(get("Opciones", "NCCBanco(5)"), QString());
    EXPECT_EQ(get("Opciones", "NCCBanco(7)"), QStringLiteral("Sin dirección"));
    EXPECT_EQ(get("Opciones", "WCCBanco(7)"), QString());
    // Eight rows with a name and an address each; untouched rows are written too.
    for (int i = 0; i < 8; ++i) {  // all sixteen keys every time
        EXPECT_NE(get("Opciones", QStringLiteral("NCCBanco(%1)").arg(i)), QStringLiteral("<none>")) << i;
        EXPECT_NE(get("Opciones", QStringLiteral("WCCBanco(%1)").arg(i)), QStringLiteral("<none>")) << i;
    }
}

TEST_F(SmallWindowsTest, EnterWalksTheBookmarkRowsAndStoresNothing) {
    Form65& f = forms::form<Form65>();
    f.show();
    // A widget reports focus only inside the active window.
    QApplication::setActiveWindow(&f);
    auto enter = [](QWidget* w) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    f.Text1[0]->setFocus();
    enter(f.Text1[0]);
    EXPECT_TRUE(f.Text2[0]->hasFocus());
    enter(f.Text2[0]);
    EXPECT_TRUE(f.Text1[1]->hasFocus());
    // Jumps to the last row, from which Enter must go on to the accept button without pressing it.
    f.Text2[7]->setFocus();
    enter(f.Text2[7]);
    EXPECT_TRUE(f.Command1->hasFocus());
    EXPECT_TRUE(forms::isLoaded<Form65>());
    EXPECT_EQ(get("Opciones", "NCCBanco(0)"), QStringLiteral("<none>"));
}

TEST_F(SmallWindowsTest, AboutClosesWithAceptarAndKeepsItsSize) {
    Form27& f = forms::form<Form27>();
    f.show();
    // The size is stored in units of 15 to a pixel: 400 × 15 = 6000 and 250 × 15 = 3750.
    f.resize(400, 250);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Acerca de]"));
    EXPECT_TRUE(f.C1Elastic2->Caption().startsWith(QStringLiteral("Norvalta")));
    f.Command1->click();
    EXPECT_FALSE(forms::isLoaded<Form27>());
    EXPECT_EQ(get("Opciones", "WF27"), QStringLiteral("6000"));
    EXPECT_EQ(get("Opciones", "HF27"), QStringLiteral("3750"));
}

}  // namespace
