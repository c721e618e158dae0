/*
 * Follows the model 130 window from its options to the official file and the printed draft. Form94
 * takes the dates, the kinds of activity and the sectors; once they are accepted it closes and
 * Form93 is filled from the lines of Diario. The user can then change boxes, and Command4 writes
 * Gen130.txt, handing it to the configured program if there is one. An interceptor plays that
 * program and writes its report, while a printer recorder answers the print dialogs.
 */
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "tax/EventosPrueba.h"
#include "tax/Form93.h"
#include "tax/Form94.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

namespace {

using namespace prueba;

class Form93Test : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        // The handler set by a test refers to its local variables, so it is withdrawn before
        // anything else is torn down.
        shell::setInterceptor({});
        forms::unload<Form93>();
        forms::unload<Form94>();
        testsupport::NorvaltaTest::TearDown();
    }
    // Adds one line to the journal through its own connection. The entry number is 1 for every
    // line, and clase stays empty except for the closing entry, which carries "R".
    void linea(const char* fecha, const char* cuenta, double debe, double haber, const char* sector, const char* clase = "") {
        auto c = openYear();
        c.execute(QStringLiteral("INSERT INTO Diario (NAs, Fecha, NCuenta, Debe, Haber, Sector, Clase) VALUES (1,?,?,?,?,?,?)"),
                  {QString::fromLatin1(fecha), QString::fromLatin1(cuenta), debe, haber, QString::fromLatin1(sector),
                   QString::fromLatin1(clase)});
    }
    QString gen() const { return QDir(programFolder()).filePath(QStringLiteral("Modtr10/Gen130.txt")); }
};

TEST_F(Form93Test, OpcionesLlenanLaVentana) {
    {
        auto c = openYear();
        c.execute(QStringLiteral("INSERT INTO Sectores (Sector) VALUES ('Norte'), ('Agro')"));
    }
    // Income is 10000 without a sector plus 500 in Norte, and expenses are 4000. The two "R" lines
    // of 31 December reverse exactly these sums, so counting them would bring the year to zero.
    linea("2024-03-01", "570000001", 0, 10000, "");
    linea("2024-03-01", "570000001", 0, 500, "Norte");
    linea("2024-03-01", "560000001", 4000, 0, "");
    linea("2024-12-31", "570000001", 10500, 0, "", "R");
    linea("2024-12-31", "560000001", 0, 4000, "", "R");

    Form94& o = forms::form<Form94>();
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Norvalta [Modelo 130]"));
    EXPECT_EQ(o.DTP1->Value(), QDate(2024, 1, 1));
    EXPECT_EQ(o.DTP2->Value(), QDate(2024, 12, 31));
    ASSERT_EQ(o.Combo1->count(), 3);
    EXPECT_EQ(o.Combo1->itemText(0), QString());
    // After the blank first item the sectors keep the order in which they were stored, not the
    // alphabetical one.
    EXPECT_EQ(o.Combo4->itemText(2), QStringLiteral("Agro"));
    EXPECT_TRUE(o.Check1->isChecked() && o.Check3->isEnabled() && !o.Combo1->isEnabled());
    EXPECT_FALSE(o.Check4->isEnabled() || o.Combo3->isEnabled());
    o.Check3->setChecked(true);
    EXPECT_TRUE(o.Combo1->isEnabled() && o.Combo2->isEnabled());
    o.Combo1->setCurrentIndex(1);
    // Unticking the activity must also untick, disable and empty its sector choice, or a hidden
    // sector would still affect the figures.
    o.Check1->setChecked(false);  // takes its sector choice with it
    EXPECT_FALSE(o.Check3->isChecked() || o.Check3->isEnabled() || o.Combo1->isEnabled());
    EXPECT_EQ(o.Combo1->currentText(), QString());
    o.Command1->click();
    EXPECT_EQ(boxTexts().back(), QStringLiteral("Tiene que seleccionar las actividades que se van a incluir en el pago fraccionado."));
    o.Check1->setChecked(true);
    o.Check3->setChecked(true);
    o.Combo1->setCurrentIndex(1);  // Norte
    // The period has to begin on 1 January whatever quarter it ends in, so 1 April is refused and
    // Form93 is not loaded.
    o.DTP1->SetValue({2024, 4, 1});
    o.Command1->click();
    EXPECT_EQ(boxTexts().back(), QStringLiteral("La fecha inicial debe ser 1 de enero."));
    EXPECT_FALSE(forms::isLoaded<Form93>());

    o.DTP1->SetValue({2024, 1, 1});
    o.Command1->click();
    EXPECT_FALSE(forms::isLoaded<Form94>());
    ASSERT_TRUE(forms::isLoaded<Form93>());
    Form93& f = forms::form<Form93>();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Modelo 130]"));
    EXPECT_EQ(f.TDBT3->text(), QStringLiteral("4T"));
    EXPECT_EQ(f.TDBNL2->IntValue(), 2024);
    EXPECT_EQ(f.Ejercicio, 2024);
    // The end date, 31 December, gives the quarter: 4T, which starts on 1 October.
    EXPECT_EQ(f.Per2, QDate(2024, 10, 1));
    EXPECT_EQ(f.Sector1, QStringLiteral("Norte"));
    // The second list was left blank, and "MMM" is what the window then holds for it.
    EXPECT_EQ(f.Sector2, QStringLiteral("MMM"));
    // The year's closing entry does not cancel the year.
    EXPECT_EQ(f.TDBN3[0]->Value(), 10000.0);
    EXPECT_EQ(f.TDBN3[1]->Value(), 4000.0);
    EXPECT_TRUE(f.TDBN3[7]->ValueIsNull());
    EXPECT_EQ(f.TDBN3[3]->Value(), 1200.0);
    EXPECT_EQ(f.TDBN3[22]->Value(), 1200.0);

    // Box 16 over the cap, then the 2 % warning with the focus on it.
    f.show();
    // focusWidget gives null while no window of the application is active, so the window is made
    // active before the focus is checked.
    QApplication::setActiveWindow(&f);
    f.TDBN3[15]->setFocus();
    // 700 is above the cap, so the box is lowered to 660.14 with a message, and the next box
    // becomes 1200 - 660.14 = 539.86. A second message follows and the focus stays on the box.
    f.TDBN3[15]->SetValue(700);
    const auto antes = boxes.size();
    intro(f.TDBN3[15]);
    const QStringList t = boxTexts().mid(int(antes));
    ASSERT_EQ(t.size(), 2) << t.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t[0].contains(QStringLiteral("660,14 euros")));
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("Error: La deducción por vivienda consignada")));
    EXPECT_NEAR(f.TDBN3[15]->Value(), 660.14, 1e-9);
    EXPECT_NEAR(f.TDBN3[16]->Value(), 1200 - 660.14, 1e-9);
    EXPECT_EQ(QApplication::focusWidget(), f.TDBN3[15]);

    // Marks toggle; marking one way of payment clears the other.
    dobleClic(f.Text3);
    EXPECT_EQ(f.Text3->text(), QStringLiteral("X"));
    dobleClic(f.Text3);
    EXPECT_TRUE(f.Text3->text().isEmpty());
    // Marking TDBText2 must clear TDBText1, and a second double click on it leaves both empty.
    dobleClic(f.TDBText1);
    dobleClic(f.TDBText2);
    EXPECT_EQ(f.TDBText2->text(), QStringLiteral("X"));
    EXPECT_TRUE(f.TDBText1->text().isEmpty());
    dobleClic(f.TDBText2);
    EXPECT_TRUE(f.TDBText1->text().isEmpty() && f.TDBText2->text().isEmpty());

    // Kind 1 again with a sector typed away: box 08 keeps what the user typed.
    f.TDBN3[7]->SetValue(1000);
    // The first options window was closed when it was accepted, so this is a new one with no
    // sector chosen. The income is therefore 10500, with Norte included.
    Form94& o2 = forms::form<Form94>();
    o2.DTP2->SetValue({2024, 3, 31});
    o2.Command1->click();
    EXPECT_EQ(&forms::form<Form93>(), &f);
    EXPECT_EQ(f.TDBT3->text(), QStringLiteral("1T"));
    EXPECT_EQ(f.TDBN3[0]->Value(), 10500.0);
    EXPECT_EQ(f.TDBN3[7]->Value(), 1000.0);
    // 2% of the 1000 typed in box 08.
    EXPECT_EQ(f.TDBN3[8]->Value(), 20.0);
}

TEST_F(Form93Test, ModeloOficial) {
    Form94& o = forms::form<Form94>();
    o.DTP1->SetValue({2024, 1, 1});
    o.DTP2->SetValue({2024, 3, 31});
    o.Command1->click();
    Form93& f = forms::form<Form93>();
    f.Command4->click();
    EXPECT_EQ(boxTexts().back(), QStringLiteral("No está incorporado el modelo del ejercicio 2024."));
    // Both the member and the box are moved to 2010, because the year 2024 is refused before the
    // other checks.
    f.Ejercicio = 2010;
    f.TDBNL2->SetValue(2010);
    f.TDBT4->setText(QStringLiteral("B1234567"));
    f.TDBT5[0]->setText(QStringLiteral("EMPRESA"));
    f.TDBText1->setText(QStringLiteral("X"));
    f.Command4->click();
    // The open year 2024 has no income: the result is 0.
    EXPECT_EQ(boxTexts().back(),
              QStringLiteral("Si el resultado  es igual a cero debe marcar con una 'X' la casilla de Declaración negativa."));
    // An income of 1000 gives a payment of 200, which clears the demand for the negative mark.
    f.TDBN3[0]->SetValue(1000);
    f.Calculo();
    f.TDBText1->setText(QStringLiteral("X"));

    // No program configured: the file, where it is, and no printer dialog.
    printer::Recorder r;
    f.Command4->click();
    EXPECT_EQ(r.dialogsShown(), 0);
    EXPECT_TRUE(boxTexts().back().contains(QDir::toNativeSeparators(gen()))) << boxTexts().back().toStdString();
    QFile g(gen());
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray b = g.readAll();
    g.close();
    EXPECT_EQ(b.size(), 880);
    // The amount is written in hundredths, without a decimal point and padded with zeros: 200.00
    // is 0000000020000 in 13 digits, followed here by a 1.
    EXPECT_EQ(b.mid(323, 14), QByteArray("00000000200001"));

    // With one: the printer dialog, the program on the file, its report.
    settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("ProgramaAgencia"),
                          QStringLiteral("/bin/true"));
    // Counts the runs, so that the test can tell a program not started from one that left no
    // report.
    int corridas = 0;
    shell::setInterceptor([&](const shell::Request& q) {
        ++corridas;
        // The program gets a single argument, /E: joined to the path in the system's own notation.
        EXPECT_EQ(q.args, QStringList{QStringLiteral("/E:") + QDir::toNativeSeparators(gen())});
        QFile e(QDir(programFolder()).filePath(QStringLiteral("Modtr10/errores.txt")));
        e.open(QIODevice::WriteOnly);
        e.write("Falta el domicilio");
        return shell::Answer{};
    });
    // Cancelling the printer dialog must leave the program unstarted and show no message, with the
    // file still in place.
    r.answerDialog(0);
    const auto antes = boxes.size();
    f.Command4->click();
    EXPECT_EQ(r.dialogsShown(), 1);
    EXPECT_EQ(corridas, 0);
    EXPECT_EQ(boxes.size(), antes);
    EXPECT_TRUE(QFile::exists(gen()));
    r.answerDialog(1);
    f.Command4->click();
    EXPECT_EQ(corridas, 1);
    EXPECT_EQ(boxTexts().back(), QStringLiteral("Errores: Falta el domicilio"));

    // A first name that does not fit the record: nothing written, nothing run.
    QFile::remove(gen());
    f.TDBT4->setText(QStringLiteral("1234567Z"));
    // These 21 characters exceed the field. The name is refused, not cut, and the run count stays
    // at 1.
    f.TDBT5[1]->setText(QStringLiteral("MARIA DE LAS MERCEDES"));
    f.Command4->click();
    EXPECT_TRUE(boxTexts().back().startsWith(QStringLiteral("Error: El campo \"Nombre\" del modelo 130 no cabe"))) << boxTexts().back().toStdString();
    EXPECT_FALSE(QFile::exists(gen()));
    EXPECT_EQ(corridas, 1);
}

TEST_F(Form93Test, Borrador) {
    Form94& o = forms::form<Form94>();
    // Accepted with the dates and the activity the window proposes by itself.
    o.Command1->click();
    Form93& f = forms::form<Form93>();
    f.TDBN3[0]->SetValue(500);
    f.Calculo();
    printer::Recorder r;
    // Three copies come out as three documents of one page each, not as one document of three
    // pages.
    r.answerDialog(3);
    f.Command1->click();
    ASSERT_EQ(r.documents().size(), 3u);
    EXPECT_EQ(r.documents()[2].pages.size(), 1u);
    EXPECT_EQ(r.documents()[0].texts().at(0), QStringLiteral("Modelo 130"));
    EXPECT_TRUE(r.documents()[0].texts().contains(QStringLiteral("500,00")));
    r.answerDialog(0);
    f.Command1->click();
    EXPECT_EQ(r.documents().size(), 3u);
    // The dialog was shown both times; the second was cancelled and added no document.
    EXPECT_EQ(r.dialogsShown(), 2);
}

}  // namespace
