/*
 * Checks what choosing a year in the main form's combo loads, and how a budget is deleted from its
 * menu. Writing the combo's text drives the reload; the tests then read the globals in Module1,
 * the stored setting, the combo's colour and the message boxes recorded by the fixture. A year's
 * file and its Empresa row must be in place before that year is chosen. Replies to dialogs and
 * questions are queued before the menu command is triggered, since they are used up while it runs.
 */
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include "platform/settings.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Background of the year combo when the loaded year is closed; the other colour marks an open one.
const QColor kClosed(0xFF, 0xE0, 0xC0);
const QColor kOpen(0xC0, 0xFF, 0xC0);

class YearSwitchTest : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        Form1& f = forms::form<Form1>();
        // Stands in for filling the board: the count shows how many reloads reached that step.
        f.LlenarImagenes = [this] { ++boardFills; };
        f.Combo1->addItems({"2022", "2023", "2024"});
    }
    void TearDown() override {
        // The form holds a callback that captures this fixture, so it is unloaded while the
        // fixture is still whole and before the base tears down.
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    // Needs the year's file to exist already. The UPDATE has no WHERE, so it sets whatever Empresa
    // rows that file has and adds none if the table is empty.
    void setEmpresa(int year, const QString& fechaIni, int cerrado, int reg, int fin) {
        db::Connection c = openYear(year);
        c.execute(QStringLiteral("UPDATE Empresa SET FechaIni = ?, EjCerrado = ?, NAsReg = ?, NAsFin = ?"),
                  {fechaIni, cerrado, reg, fin});
    }
    int boardFills = 0;
};

TEST_F(YearSwitchTest, WritingAListedYearReloadsThatYear) {
    createYear(2023);
    setEmpresa(2023, "2023-07-01", 1, 7, 8);
    addAccount(QStringLiteral("572000001"), QStringLiteral("Banco"));
    addAccount(QStringLiteral("700000001"), QStringLiteral("Ventas"));
    // Both entries are dated in 2024, which is why the last entry number is 0 after loading 2023
    // and 2 after loading 2024.
    postEntry(QDate(2024, 3, 1), {{"572000001", 100, 0}, {"700000001", 0, 100}});
    postEntry(QDate(2024, 3, 2), {{"572000001", 50, 0}, {"700000001", 0, 50}});
    Form1& f = forms::form<Form1>();

    // A closed year starting in July, without entries.
    ASSERT_TRUE(f.Combo1->setText(QStringLiteral("2023")));
    EXPECT_EQ(Module1::EjercicioActual, 2023);
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Inicio", "Año"), QStringLiteral("2023"));
    EXPECT_EQ(Module1::InicioEjercicio, QDate(2023, 7, 1));
    // The year ends the day before its start comes round again: from 2023-07-01 that is
    // 2024-06-30, in the next calendar year.
    EXPECT_EQ(Module1::FinEjercicio, QDate(2024, 6, 30));
    EXPECT_TRUE(Module1::EjercicioCerrado);
    EXPECT_EQ(Module1::AsientoRegularizacion, 7);
    EXPECT_EQ(Module1::AsientoCierre, 8);
    EXPECT_EQ(Module1::UltimoAsiento, 0);
    EXPECT_EQ(f.Combo1->backColor(), kClosed);
    EXPECT_EQ(boardFills, 1);

    // Back to the open calendar year with two entries.
    ASSERT_TRUE(f.Combo1->setText(QStringLiteral("2024")));
    EXPECT_EQ(Module1::EjercicioActual, 2024);
    EXPECT_EQ(Module1::InicioEjercicio, QDate(2024, 1, 1));
    EXPECT_EQ(Module1::FinEjercicio, QDate(2024, 12, 31));
    EXPECT_FALSE(Module1::EjercicioCerrado);
    EXPECT_EQ(Module1::UltimoAsiento, 2);
    EXPECT_EQ(f.Combo1->backColor(), kOpen);
    EXPECT_EQ(boardFills, 2);

    // The same year again still reloads (the chooser relies on it).
    ASSERT_TRUE(f.Combo1->setText(QStringLiteral("2024")));
    EXPECT_EQ(boardFills, 3);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(YearSwitchTest, AYearNotInTheListChangesNothing) {
    Form1& f = forms::form<Form1>();
    // Differs from the 2022 that the combo shows, so a reload from the combo's own text would be
    // noticed.
    Module1::EjercicioActual = 2024;
    EXPECT_FALSE(f.Combo1->setText(QStringLiteral("2019")));
    EXPECT_EQ(Module1::EjercicioActual, 2024);
    // The refused text does not stay in the combo, which still shows the first item added in
    // SetUp.
    EXPECT_EQ(f.Combo1->text(), QStringLiteral("2022"));
    EXPECT_EQ(boardFills, 0);
}

TEST_F(YearSwitchTest, AMissingYearFileIsReportedByTheOpenerOnly) {
    Form1& f = forms::form<Form1>();
    // Loads a good year first, so that there are known dates to find unchanged after the failed
    // one.
    ASSERT_TRUE(f.Combo1->setText(QStringLiteral("2024")));
    ASSERT_TRUE(f.Combo1->setText(QStringLiteral("2022")));  // no Norval2022.mdb
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(Module1::EjercicioActual, 2022);
    EXPECT_EQ(Module1::InicioEjercicio, QDate(2024, 1, 1));  // the values loaded before stay
}

TEST_F(YearSwitchTest, AYearWithoutItsEmpresaRowIsTheCalendarYear) {
    createYear(2023);
    setEmpresa(2023, "2023-07-01", 1, 7, 8);
    Form1& f = forms::form<Form1>();
    // Leaves a July start, the closed flag and closing entry 8 in the globals, so the checks below
    // prove that they are reset and not merely untouched.
    ASSERT_TRUE(f.Combo1->setText(QStringLiteral("2023")));
    openYear(kYear).exec(QStringLiteral("DELETE FROM Empresa"));
    ASSERT_TRUE(f.Combo1->setText(QStringLiteral("2024")));
    EXPECT_EQ(Module1::InicioEjercicio, QDate(2024, 1, 1));
    EXPECT_EQ(Module1::FinEjercicio, QDate(2024, 12, 31));
    EXPECT_FALSE(Module1::EjercicioCerrado);
    EXPECT_EQ(Module1::AsientoCierre, 0);
    EXPECT_EQ(f.Combo1->backColor(), kOpen);
}

TEST_F(YearSwitchTest, DeletingABudgetAsksFirstAndKeepsItsCopy) {
    const QString prt = companyFolder() + QStringLiteral("/Obras 2024.prt");
    const QString bak = companyFolder() + QStringLiteral("/Obras 2024.bak");
    for (const QString& p : {prt, bak}) {
        // Opening for writing creates an empty file, and leaving the loop body closes it before
        // the deletion is tried.
        QFile file(p);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Form1& f = forms::form<Form1>();
    QAction* del = f.menu(QStringLiteral("mnuEliminarP"));
    ASSERT_TRUE(del->isEnabled());

    del->trigger();  // dialog cancelled: nothing asked
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(dialogsAsked.size(), 1u);
    EXPECT_EQ(dialogsAsked[0].folder, companyFolder());
    EXPECT_EQ(dialogsAsked[0].filter, QStringLiteral("Presupuesto Norvalta (*.prt)|*.prt|"));

    dialogAnswers.push_back(prt);
    // Both replies go in before the trigger: first the path for the file dialog, then the answer
    // to the question.
    answers.push_back(msgbox::vbNo);
    del->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    // The budget is named without its folder or its .prt ending.
    EXPECT_EQ(boxes[0].text, QStringLiteral("Está seguro de que desea eliminar el Presupuesto Obras 2024?"));
    // The second button, No, is the default, so pressing Enter at once deletes nothing.
    EXPECT_EQ(boxes[0].style, msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2);
    EXPECT_TRUE(QFile::exists(prt));

    dialogAnswers.push_back(prt);
    answers.push_back(msgbox::vbYes);
    del->trigger();
    EXPECT_FALSE(QFile::exists(prt));
    EXPECT_TRUE(QFile::exists(bak));

    // A file that cannot be deleted is said so.
    const QString roto = companyFolder() + QStringLiteral("/Roto.prt");
    // A folder bearing the budget's name, with another inside it, cannot be removed as a file,
    // which forces the failure without relying on permissions.
    ASSERT_TRUE(QDir().mkpath(roto + QStringLiteral("/dentro")));
    boxes.clear();
    dialogAnswers.push_back(roto);
    answers.push_back(msgbox::vbYes);
    del->trigger();
    // The list was cleared above, so these two are the question and then the failure notice.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("No se pudo eliminar el Presupuesto Roto."));
    EXPECT_EQ(boxes[1].style, msgbox::vbExclamation);
}

}  // namespace
