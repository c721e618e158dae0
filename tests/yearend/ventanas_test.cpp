// The fiscal years window and the closing dialog.

#include "yearend/Form22.h"
#include "yearend/Form23.h"

#include "companies/ventana_fixture.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/DatabaseFiles.h"
#include "shell/Fichas.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "yearend/Conversion.h"
#include "yearend/Ejercicios.h"
#include "companies/Seleccion.h"
#include "support/CambiosAbiertos.h"
#include "support/Dicho.h"
#include "support/SegundaEmpresa.h"

#include <QApplication>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

using testsupport::Line;

namespace {

// Drives the fiscal years window (Form22) and the closing dialog (Form23) through their own
// controls and checks what follows in the message boxes, the Module1 globals, the main window's
// list and the year databases. A test queues its replies in answers before the click that uses
// them, then reads boxes or boxTexts(). An accepted action unloads its window, so a reference to
// it serves only until then, while a refusal leaves it loaded for another try. The two entries
// posted in SetUp are the source of the balances and entry numbers expected after a closing.
class EjercicioVentanaTest : public VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        // Two balanced entries, numbers 1 and 2. They leave 157000001 with 1000 - 400 = 600 in
        // debit, and income of 1000 against expenses of 400, a result of 600. Changing an amount
        // here changes the figures the transfer tests expect.
        postEntry(QDate(kYear, 2, 1), {Line("157000001", 1000, 0), Line("370000018", 0, 1000)});
        postEntry(QDate(kYear, 3, 1), {Line("660000019", 400, 0), Line("157000001", 0, 400)});
    }
    // The main window on the company's years, the open one selected.
    Form1& Principal(const QStringList& anios) {
        Form1& f = forms::form<Form1>();
        f.Combo1->clear();
        // These are only the texts shown in the list. No year file comes from them, so a test that
        // needs 2025 on disk also calls createYear.
        f.Combo1->addItems(anios);
        f.Combo1->setText(QString::number(Module1::EjercicioActual));
        return f;
    }
    QString Empresa(int anio, const char* campos) {
        db::Connection c = openYear(anio);
        // campos goes into the SELECT as it stands, so it may be an expression joining several
        // columns, and one comparison then covers them together. The connection is opened anew for
        // each call, so the answer comes from the database and not from a form's state.
        return c.scalar(QString("SELECT %1 FROM Empresa").arg(campos)).toString();
    }
};

TEST_F(EjercicioVentanaTest, TheMenuOpensTheWindowWithTheOptionsOfTheYearsState) {
    createYear(2025);
    Form1& f = Principal({"2024", "2025"});
    f.menu("mnuPeriodo")->trigger();
    // Checked before forms::form, which loads the window when it isn't there and would hide a menu
    // entry that opened nothing.
    ASSERT_TRUE(forms::isLoaded<Form22>());
    Form22& w = forms::form<Form22>();
    EXPECT_EQ(w.windowTitle(), "Norvalta [Ejercicio]");
    EXPECT_TRUE(w.Option2->isChecked());
    EXPECT_EQ(w.Combo1->currentText(), "2024");
    EXPECT_EQ(w.Combo2->count(), 2);
    // The years to delete are listed from the start but can't be chosen until Option4 is clicked.
    EXPECT_FALSE(w.Combo2->isEnabled());
    EXPECT_TRUE(w.Option3->isEnabled());
    EXPECT_FALSE(w.Option5->isEnabled());
    int k = 'a';
    // KeyPress takes the key code by reference: the filter swallows a key by setting it to 0 and
    // lets a digit through unchanged.
    w.Text1->KeyPress(k);
    EXPECT_EQ(k, 0);
    k = '7';
    w.Text1->KeyPress(k);
    EXPECT_EQ(k, '7');
    // Unloaded so that the next forms::form builds a new window, which sets its options from the
    // flag changed below. The database itself stays open, so the window goes by
    // Module1::EjercicioCerrado.
    forms::unload<Form22>();

    Module1::EjercicioCerrado = true;
    Form22& v = forms::form<Form22>();
    EXPECT_FALSE(v.Option3->isEnabled());
    EXPECT_FALSE(v.Label4->isEnabled());
    EXPECT_TRUE(v.Option5->isEnabled());
}

TEST_F(EjercicioVentanaTest, ANewYearIsListedAndOpensAndAnExistingOneIsRefused) {
    Form1& f = Principal({"2024"});
    Form22& w = forms::form<Form22>();
    w.Option1->click();
    w.Text1->setText("2024");
    w.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{"El ejercicio 2024 ya existe."});
    ASSERT_TRUE(forms::isLoaded<Form22>());
    w.Text1->setText("2025");
    w.Command1->click();
    EXPECT_FALSE(forms::isLoaded<Form22>());
    EXPECT_TRUE(QFile::exists(yearPath(2025)));
    // The new year joins the main window's list and becomes the one open, with no separate
    // selection by the user.
    EXPECT_EQ(f.Combo1->count(), 2);
    EXPECT_EQ(f.Combo1->text(), "2025");
    EXPECT_EQ(Module1::EjercicioActual, 2025);
    // The year left behind had two entries; 0 shows that the counter now belongs to the new, empty
    // year.
    EXPECT_EQ(Module1::UltimoAsiento, 0);
    EXPECT_EQ(yearend::EjerciciosDe(companyFolder()), (QStringList{"2024", "2025"}));
}

TEST_F(EjercicioVentanaTest, ClosingWithoutTransferThenReopening) {
    Form1& f = Principal({"2024"});
    Form23& d = forms::form<Form23>();
    EXPECT_TRUE(d.Option4->isChecked());
    EXPECT_FALSE(d.Option1->isEnabled());
    // Both number boxes share the same filter. Backspace arrives as a key press too, so it has to
    // pass or nothing typed could be erased.
    for (inputs::TextBox* t : {d.Text1, d.Text2}) {
        int k = 'x';
        t->KeyPress(k);
        EXPECT_EQ(k, 0);
        k = 8;  // backspace
        t->KeyPress(k);
        EXPECT_EQ(k, 8);
    }
    answers = {msgbox::vbNo};
    d.Command1->click();
    EXPECT_EQ(Empresa(kYear, "EjCerrado"), "0");
    ASSERT_TRUE(forms::isLoaded<Form23>());
    // A window filled before the closing, and one before the reopening, no
    // longer stand: both rewrote the year in place.
    const vinculo::Vinculo antesDelCierre;
    answers = {msgbox::vbYes};
    d.Command1->click();
    EXPECT_FALSE(antesDelCierre.Vigente());
    // The boxes add up over both attempts: the question answered No, the same question answered
    // Yes, and the final message.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].text, "Proceso terminado.");
    EXPECT_EQ(boxes[1].style, msgbox::vbYesNo | msgbox::vbQuestion);
    EXPECT_FALSE(forms::isLoaded<Form23>());
    // SetUp used numbers 1 and 2, so the closing's own two entries take 3 and 4, and the second of
    // them is what AsientoCierre reports.
    EXPECT_EQ(Empresa(kYear, "EjCerrado || '/' || NAsReg || '/' || NAsFin"), "1/3/4");
    EXPECT_TRUE(Module1::EjercicioCerrado);
    EXPECT_EQ(Module1::AsientoCierre, 4);
    EXPECT_EQ(Module1::UltimoAsiento, 4);
    EXPECT_EQ(f.Combo1->text(), "2024");

    const vinculo::Vinculo antesDeReabrir;
    Form22& w = forms::form<Form22>();
    w.Option5->click();
    w.Command1->click();
    EXPECT_FALSE(antesDeReabrir.Vigente());
    EXPECT_FALSE(forms::isLoaded<Form22>());
    // Reopening undoes both closing entries: their numbers go back to 0 and the last entry is
    // again 2.
    EXPECT_EQ(Empresa(kYear, "EjCerrado || '/' || NAsReg || '/' || NAsFin"), "0/0/0");
    EXPECT_FALSE(Module1::EjercicioCerrado);
    EXPECT_EQ(Module1::UltimoAsiento, 2);
    EXPECT_EQ(f.Combo1->backColor(), QColor(0xC0, 0xFF, 0xC0));
}

TEST_F(EjercicioVentanaTest, TransferIntoAnExistingYearAsksAndOpensTheTarget) {
    createYear(2025);
    Form1& f = Principal({"2024", "2025"});
    Form23& d = forms::form<Form23>();
    d.Option3->click();
    EXPECT_TRUE(d.Option1->isEnabled());
    // Choosing the transfer enables the two targets but picks neither, so the user has to say
    // whether the next year exists.
    EXPECT_FALSE(d.Option1->isChecked() || d.Option2->isChecked());
    d.Command1->click();
    EXPECT_EQ(boxTexts().back(), "Indique si el ejercicio siguiente ya existe o debe crearse uno nuevo.");
    d.Option1->click();
    EXPECT_EQ(d.Text1->text(), "1");
    d.Command1->click();
    EXPECT_EQ(boxTexts().back(), "Tiene que seleccionar el año al que se van a traspasar los saldos.");
    d.Combo1->setCurrentText("2024");
    d.Command1->click();
    EXPECT_EQ(boxTexts().back(), "El año seleccionado tiene que ser distinto del actual.");
    d.Combo1->setCurrentText("2025");
    // Emptied so that indexes 0 and 1 below are the two questions of this attempt and not the
    // earlier refusals.
    boxes.clear();
    answers = {msgbox::vbYes, msgbox::vbNo};
    d.Command1->click();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Está seguro de que el asiento de apertura del ejercicio 2025 es el nº 1?");
    // The second button is the default, so pressing Enter answers No.
    EXPECT_EQ(boxes[0].style, msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2);
    EXPECT_EQ(boxes[1].text, "Se va a cerrar este ejercicio, calculándose los saldos finales y traspasándolos al "
                             "ejercicio 2025 , asiento nº 1. Es correcto?");
    // Yes to the entry number and No to the closing must leave the year untouched: both replies
    // are needed before anything is written.
    EXPECT_EQ(Empresa(kYear, "EjCerrado"), "0");

    answers = {msgbox::vbYes, msgbox::vbYes};
    d.Command1->click();
    EXPECT_FALSE(forms::isLoaded<Form23>());
    EXPECT_EQ(f.Combo1->text(), "2025");
    EXPECT_EQ(Module1::EjercicioActual, 2025);
    EXPECT_EQ(Module1::UltimoAsiento, 1);
    db::Connection c = openYear(2025);
    // The inner query puts the lines in NAp order before they are joined. The debit of 600 is the
    // balance of 157000001 (1000 - 400), and the matching credit on 012000103 is the year's
    // result.
    EXPECT_EQ(c.scalar("SELECT group_concat(x, ' ') FROM (SELECT NCuenta || ':' || Debe || ':' || Haber AS x FROM Diario "
                       "ORDER BY NAp)").toString(),
              "157000001:600.0:0.0 012000103:0.0:600.0");
}

TEST_F(EjercicioVentanaTest, TransferIntoANewYearCreatesItFirst) {
    Form1& f = Principal({"2024"});
    Form23& d = forms::form<Form23>();
    d.Option3->click();
    d.Option2->click();
    // The year proposed is the current one plus one, 2024 + 1.
    EXPECT_EQ(d.Text2->text(), "2025");
    EXPECT_FALSE(d.Combo1->isEnabled());
    d.Text2->setText("2023");
    d.Command1->click();
    EXPECT_EQ(boxTexts().back(), "El ejercicio que se va a crear tiene que ser posterior al actual.");
    // The refusal comes before any file is created.
    EXPECT_FALSE(QFile::exists(yearPath(2023)));
    d.Text2->setText("2025");
    boxes.clear();
    // One Yes is queued here, against the two for an existing year.
    answers = {msgbox::vbYes};
    d.Command1->click();
    EXPECT_EQ(boxTexts().back(), "Proceso terminado.");
    EXPECT_EQ(f.Combo1->text(), "2025");
    EXPECT_EQ(Empresa(kYear, "EjCerrado"), "1");
    db::Connection c = openYear(2025);
    // Two lines, with entry number 1 and the first day of the new year as the lowest values.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) || '/' || MIN(NAs) || '/' || MIN(Fecha) FROM Diario").toString(),
              "2/1/2025-01-01");
    // The ledger balance has to follow the journal lines, so the 600 carried over is looked for in
    // Mayor as well.
    EXPECT_EQ(c.scalar("SELECT SaldoD FROM Mayor WHERE NCuenta = '157000001'").toDouble(), 600);
}

TEST_F(EjercicioVentanaTest, AFailedClosingReportsAndLeavesTheYearOpen) {
    createYear(2025);
    {
        // The inner block closes this connection before the dialog works on the same file.
        db::Connection c = openYear(2025);
        // Makes every insert into the 2025 journal fail, so the closing breaks at the transfer,
        // after both questions were answered Yes.
        c.exec("CREATE TRIGGER falla BEFORE INSERT ON Diario BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END");
    }
    Form1& f = Principal({"2024", "2025"});
    Form23& d = forms::form<Form23>();
    d.Option3->click();
    d.Option1->click();
    d.Combo1->setCurrentText("2025");
    d.Text1->clear();
    answers = {msgbox::vbYes, msgbox::vbYes};
    d.Command1->click();
    EXPECT_TRUE(boxTexts().back().startsWith("Error: ")) << boxTexts().back().toStdString();
    EXPECT_FALSE(boxTexts().contains("Proceso terminado."));
    EXPECT_TRUE(forms::isLoaded<Form23>());
    EXPECT_EQ(f.Combo1->text(), "2024");
    // The failure happens in the 2025 database, yet the closing flag and both entry numbers of
    // 2024 must still be 0: the closing takes effect whole or not at all.
    EXPECT_EQ(Empresa(kYear, "EjCerrado || NAsReg || NAsFin"), "000");
    EXPECT_FALSE(Module1::EjercicioCerrado);
}

TEST_F(EjercicioVentanaTest, DeletingAYear) {
    createYear(2025);
    Form1& f = Principal({"2024", "2025"});
    Form22& w = forms::form<Form22>();
    w.Option4->click();
    EXPECT_TRUE(w.Combo2->isEnabled());
    w.Command1->click();
    EXPECT_EQ(boxTexts().back(), "Tiene que seleccionar un ejercicio.");
    w.Combo2->setCurrentText("2024");
    w.Command1->click();
    // The open year can't be deleted, even though the list offers it.
    EXPECT_EQ(boxTexts().back(), "Para eliminar un ejercicio tiene antes que situarse en otro.");
    w.Combo2->setCurrentText("2025");
    // Two confirmations are asked; a No to the second is enough to keep the file.
    answers = {msgbox::vbYes, msgbox::vbNo};
    w.Command1->click();
    EXPECT_TRUE(QFile::exists(yearPath(2025)));
    EXPECT_EQ(boxes.back().style, msgbox::vbYesNo | msgbox::vbExclamation | msgbox::vbDefaultButton2);
    answers = {msgbox::vbYes, msgbox::vbYes};
    w.Command1->click();
    EXPECT_FALSE(forms::isLoaded<Form22>());
    EXPECT_FALSE(QFile::exists(yearPath(2025)));
    // The year must leave the company's own list as well as the disk, or it would be offered again
    // without its file.
    EXPECT_EQ(yearend::EjerciciosDe(companyFolder()), QStringList{"2024"});
    EXPECT_EQ(f.Combo1->count(), 1);
    EXPECT_EQ(f.Combo1->text(), "2024");
}

TEST_F(EjercicioVentanaTest, SelectingAnOldChartYearAndRefusingEndsTheProgram) {
    const QString ruta = yearPath(2008);
    // Built by hand because this year needs the older chart, the one for which TienePlan2007
    // answers false at the end.
    dbfiles::create(ruta, dbfiles::Kind::Year, key());
    {
        db::Connection c(ruta, key());
        dbfiles::loadGenericChart(c, 2007);
        c.exec("INSERT INTO Empresa (Nombre, FechaIni) VALUES ('X', '2008-01-01')");
    }
    // The main window closes after the test's end, when the hook still runs.
    const auto terminado = std::make_shared<int>(0);
    // The lambda keeps its own copy of the shared pointer, so the counter lives as long as the
    // hook. A reference to a local variable would dangle once the test returned.
    Form1::Terminar = [terminado] { ++*terminado; };
    Principal({"2024", "2008"});
    Form22& w = forms::form<Form22>();
    // Added by hand so that setCurrentText has an entry to match.
    w.Combo1->addItem("2008");
    w.Combo1->setCurrentText("2008");
    answers = {msgbox::vbNo};
    w.Command1->click();
    // The year is already the current one when the question about adapting it is asked; refusing
    // doesn't go back to 2024 but ends the program, once, with the chart unchanged.
    EXPECT_EQ(Module1::EjercicioActual, 2008);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Se va a adaptar la contabilidad de"));
    EXPECT_EQ(*terminado, 1);
    db::Connection c(ruta, key());
    EXPECT_FALSE(yearend::TienePlan2007(c));
}

// Left open across a company switch with a year chosen for deletion: that
// year is one of the other company's list, so "Aceptar" deletes nothing and
// names the choice it emptied; activated after a switch, the lists and the
// options are those of the company and year open.
TEST_F(EjercicioVentanaTest, AfterACompanySwitchItDeletesNoYearOfTheCompanyOpen) {
    createYear(2025);
    Principal({"2024", "2025"});
    // The copy brings a 2025 file along, so a deletion in the wrong company would have something
    // to destroy.
    const QDir dos(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    // The second company lists 2024 alone, which is why Combo1 holds one year after the switch
    // although the 2025 file is there.
    fichas::EscribeEjercicios(dos.filePath("Selan.dat"), {{"2024", "002", "Dos"}});
    const QByteArray selan = [&] {
        QFile f(dos.filePath("Selan.dat"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Form22& w = forms::form<Form22>();  // not shown: nothing activates it
    w.Option4->click();
    w.Combo2->setCurrentIndex(w.Combo2->findText("2025"));
    testsupport::AbrirOtraEmpresa();
    // Both confirmations are ready, so only the window's own check stands between the click and a
    // deletion.
    answers = {msgbox::vbYes, msgbox::vbYes};
    w.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Seleccione el año"}, {"Eliminar ejercicio", "Ir al año"})});
    EXPECT_TRUE(forms::isLoaded<Form22>());
    EXPECT_TRUE(QFile::exists(dos.filePath("Norval2025.mdb")));
    QFile f(dos.filePath("Selan.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte by byte with the copy read before the switch: the list of years must not be
    // rewritten either.
    EXPECT_EQ(f.readAll(), selan);
    EXPECT_EQ(w.Combo1->count(), 1);
    EXPECT_EQ(w.Combo2->currentIndex(), -1);

    // Back in Emp001 with its 2024 closed: a click into the window offers
    // the reopening and no closing.
    openYear().exec("UPDATE Empresa SET EjCerrado = 1");
    // The closed flag was written straight to the database; opening the company again is what
    // brings it into Module1.
    companies::AbrirEmpresa("Emp001", "Uno", kYear, {"2024", "2025"}, false);
    ASSERT_TRUE(Module1::EjercicioCerrado);
    boxes.clear();
    QEvent activa(QEvent::WindowActivate);
    // The window was never shown, so the activation is sent by hand. sendEvent returns after the
    // handler has run, and its effects can be checked at once.
    QApplication::sendEvent(&w, &activa);
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Eliminar ejercicio", "Ir al año"})});  // the option chosen stays
    EXPECT_EQ(w.Combo1->count(), 2);
    EXPECT_FALSE(w.Option3->isEnabled());
    EXPECT_TRUE(w.Option5->isEnabled());
}

// A closing chosen in an open year, clicked into after a switch to a closed
// one: the choice gives way to the selection and the words name it by the
// option the user had chosen, beside the year the list now shows.
TEST_F(EjercicioVentanaTest, AClosingChosenGivesWayInAClosedYearAndIsNamedByItsOption) {
    createYear(2025);
    // Only 2025 is closed, so the window is filled in an open year, where Option3 can be chosen,
    // and then meets a closed one.
    openYear(2025).exec("UPDATE Empresa SET EjCerrado = 1");
    Principal({"2024", "2025"});
    Form22& w = forms::form<Form22>();
    w.Option3->click();
    companies::AbrirEmpresa("Emp001", "Uno", 2025, {"2024", "2025"}, false);
    ASSERT_TRUE(Module1::EjercicioCerrado);
    boxes.clear();
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activa);
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Cerrar ejercicio", "Ir al año"})});
    // Option3 isn't offered in a closed year, so the choice falls back to Option2, going to a
    // year, with the year now open selected.
    EXPECT_TRUE(w.Option2->isChecked());
    EXPECT_EQ(w.Combo1->currentText(), "2025");
}

}  // namespace
