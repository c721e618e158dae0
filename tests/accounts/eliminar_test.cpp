// Deleting accounts and subaccounts from the accounts window: every use
// check, the refusals before any question, and what a deletion takes away.

#include "accounts/Form73.h"
#include "board/Tablero.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Fichas.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace {

// Drives the real accounts window. Message boxes are answered from the list in answers and
// recorded in boxes, so a test sets the replies before it presses the button and counts the boxes
// afterwards.
class EliminarTest : public testsupport::NorvaltaTest {
protected:
    // Windows are unloaded before the base class clears up. The closed-year flag is global, so a
    // test that sets it would otherwise make deletions in later tests fail.
    void TearDown() override {
        forms::unloadAll();
        Module1::EjercicioCerrado = false;
        NorvaltaTest::TearDown();
    }
    // Opens the window as the menu does and picks the area, whose number is the combo index. The
    // option is clicked rather than set, so that its handler runs: Option1 shows accounts, Option2
    // subaccounts.
    Form73& abrir(int area, bool cuentas = false) {
        Form73::AbrirDesdeMenu();
        Form73& f = forms::form<Form73>();
        f.Combo1->setCurrentIndex(area);
        (cuentas ? f.Option1 : f.Option2)->click();
        return f;
    }
    // Selects the row holding that number (column 2) and presses "&Eliminar".
    void eliminar(Form73& f, const QString& numero) {
        // Accounts and subaccounts are shown in separate grids, so the mode decides which one is
        // searched.
        DataGrid* g = f.ModoCuentas() ? f.FG2 : f.FG1;
        const int row = g->FindRow(numero, 2, 2);
        // FindRow gives -1 when nothing matches, which this catches too. A failed ASSERT leaves
        // only this helper, and the calling test goes on.
        ASSERT_GE(row, 2) << numero.toStdString();
        g->setRow(row);
        f.Command3->click();
    }
    // Back to a year list of the open year alone, the subaccount unused.
    void limpiar(const QString& n) {
        // Windows go first, so that none is open on the files changed below.
        forms::unloadAll();
        boxes.clear();
        // Writes the list again with a single year, because earlier cases add 2022, "22" or 2023
        // to the company.
        fichas::EscribeEjercicios(QDir(companyFolder()).filePath(QStringLiteral("Selan.dat")),
                                  {{QString::number(kYear), kCompany.mid(3), kCompanyName}});
        QFile::remove(yearPath(2023));
        db::Connection y = openYear();
        // A table name cannot be a bound parameter, so it is put into the text; the number is
        // bound.
        for (const char* t : {"Diario", "DatosIVA", "TiposIVA", "CliPro", "Mayor", "Cuentas"})
            y.execute(QStringLiteral("DELETE FROM %1 WHERE NCuenta = ?").arg(QLatin1String(t)), {n});
        // DelDia names its subaccounts in NCuenta1 and NCuenta2, so it does not fit the loop above
        // and is emptied as a whole.
        y.execute(QStringLiteral("DELETE FROM DelDia"));
        db::Connection e = openBavar();
        for (const char* t : {"Vencimientos", "Inventario", "AsPredi", "Periodicos"})
            e.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Added anew each time: the loop has removed it from Cuentas, and a case that ends in a
        // deletion leaves none.
        addAccount(n, QStringLiteral("Gastos varios"));
    }
    // Opens a fresh connection for each question, so the answer comes from the database and not
    // from what the window shows.
    bool existe(const QString& NCuenta) {
        return !openYear().scalar(QStringLiteral("SELECT 1 FROM Cuentas WHERE NCuenta = ?"), {NCuenta}).isNull();
    }
};

TEST_F(EliminarTest, ProtectedAccountsAreRefusedBeforeAnyQuestion) {
    Form73& f = abrir(4, true);
    ASSERT_TRUE(f.Command3->isEnabled());
    eliminar(f, QStringLiteral("4430"));
    f.Option2->click();
    f.Combo1->setCurrentIndex(0);
    eliminar(f, QStringLiteral("012900002"));
    // Two boxes for two attempts, both refusals. Had a question come first, the list would be
    // longer.
    EXPECT_EQ(boxTexts(), (QStringList{"Esta Cuenta no se puede eliminar.", "Esta Subcuenta no se puede eliminar."}));
    EXPECT_TRUE(existe(QStringLiteral("012900002")));

    Module1::EjercicioCerrado = true;
    boxes.clear();
    // This subaccount is not in use as a protected one here: the closed year alone decides, again
    // without a question.
    eliminar(f, QStringLiteral("012000103"));
    EXPECT_EQ(boxTexts(), QStringList{"El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."});
}

TEST_F(EliminarTest, AnAccountGoesOnlyWithoutSubaccountsParkedOnesCounting) {
    // Replaces the account if the chart already has it, so the test does not depend on the chart's
    // contents.
    openYear().execute(QStringLiteral("INSERT OR REPLACE INTO Grupos (NGrupo, Grupo) VALUES ('6629', 'Cuenta de prueba')"));
    addAccount(QStringLiteral("662900001"), QStringLiteral("Suministros"));
    openYear().execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = 2024 WHERE NCuenta = '662900001'"));
    Form73& f = abrir(6, true);
    answers = {msgbox::vbYes};
    eliminar(f, QStringLiteral("6629"));
    // The use check runs after the user has said yes: first the question, then the refusal.
    ASSERT_EQ(boxes.size(), 2u);
    // The messages show the code without the area digit, 629 for 6629.
    EXPECT_EQ(boxes[0].text, QStringLiteral("Está seguro de que desea eliminar la Cuenta 629?"));
    // The second button, No, is the default, so pressing Enter by habit deletes nothing.
    EXPECT_EQ(boxes[0].style, msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2);
    EXPECT_EQ(boxes[1].text, QStringLiteral("No se puede eliminar la Cuenta '629' porque hay Cuentas que lo utilizan."));

    // The row is removed behind the open window's back. The second attempt must look in the
    // database again to notice it.
    openYear().execute(QStringLiteral("DELETE FROM Cuentas WHERE NCuenta = '662900001'"));
    answers = {msgbox::vbYes};
    boxes.clear();
    eliminar(f, QStringLiteral("6629"));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(openYear().scalar(QStringLiteral("SELECT 1 FROM Grupos WHERE NGrupo = '6629'")).isNull());
    EXPECT_EQ(f.FG2->FindRow(QStringLiteral("6629"), 2, 2), -1);
    // The account must also leave the combo, where its number is the item data; otherwise it could
    // still be chosen for a new subaccount.
    EXPECT_EQ(f.Combo2->findData(QStringLiteral("6629")), -1);
}

// One subaccount of area 6, one use at a time: the message, or the deletion.
TEST_F(EliminarTest, SubaccountUseChecks) {
    const QString n = QStringLiteral("660000050");
    const QString pre = QStringLiteral("No se puede eliminar la Subcuenta Gastos varios");
    // uso creates a single use after limpiar has removed all the others, so the message can be
    // traced to that one table.
    struct Caso {
        const char* nombre;
        std::function<void()> uso;
        QString mensaje;  // "" : deleted
    };
    const std::vector<Caso> casos = {
        {"journal of this year", [&] { postEntry(QDate(2024, 3, 1), {{n, 10, 0}, {"157000001", 0, 10}}); },
         "No se puede eliminar la Subcuenta 'Gastos varios' porque existen asientos en los que se utiliza."},
        {"journal of an earlier year only",
         [&] {
             // The 2024 books do not use the subaccount here, so the refusal comes from the
             // journal of 2023.
             createYear(2023);
             addAccount(n, QStringLiteral("Gastos varios"), 2023);
             postEntry(QDate(2023, 3, 1), {{n, 10, 0}, {"157000001", 0, 10}}, 0, 2023);
         },
         "No se puede eliminar la Subcuenta 'Gastos varios' porque existen asientos en los que se utiliza."},
        {"daily cash of another year only",
         [&] {
             // The same kind of row blocks the deletion in the open year but not in another one,
             // hence the empty message.
             createYear(2023);
             openYear(2023).execute(QStringLiteral("INSERT INTO DelDia (NCuenta1, NCuenta2) VALUES ('157000001', ?)"), {n});
         },
         ""},
        {"daily cash", [&] { openYear().execute(QStringLiteral("INSERT INTO DelDia (NCuenta1, NCuenta2) VALUES ('157000001', ?)"), {n}); },
         pre + " porque se está utilizando en la Caja del Día."},
        {"VAT subaccounts", [&] { openYear().execute(QStringLiteral("INSERT INTO TiposIVA (NCuenta, Porcentaje) VALUES (?, 21)"), {n}); },
         pre + " porque se utiliza en la tabla de cuentas de IVA."},
        {"VAT records", [&] { openYear().execute(QStringLiteral("INSERT INTO DatosIVA (IdIVA, NCuenta) VALUES (7, ?)"), {n}); },
         pre + " porque se utiliza en la tabla de IVA."},
        {"due dates", [&] { openBavar().execute(QStringLiteral("INSERT INTO Vencimientos (IdVenc, NCuenta2) VALUES (1, ?)"), {n}); },
         pre + " porque se utiliza en la tabla de Vencimientos."},
        {"fixed assets", [&] { openBavar().execute(QStringLiteral("INSERT INTO Inventario (NElemento, SubctaDota) VALUES (1, ?)"), {n}); },
         pre + " porque se utiliza en la tabla de Inventario."},
        {"templates",
         [&] { openBavar().execute(QStringLiteral("INSERT INTO AsPredi (Nombre, NCliPro) VALUES ('  Luz mensual ', ?)"), {n}); },
         pre + " porque se utiliza en el Asiento Prediseñado 'Luz mensual'."},
        {"periodic entries only",
         [&] { openBavar().execute(QStringLiteral("INSERT INTO Periodicos (Nombre, NCuenta) VALUES ('Cuota', ?)"), {n}); }, ""},
        {"a missing year file", [&] { fichas::AnadeEjercicio(QDir(companyFolder()).filePath("Selan.dat"), {"2022", "001", kCompanyName}); },
         "Error: No se encuentra el archivo '" + QDir::toNativeSeparators(QDir(companyFolder()).filePath("Norval2022.mdb")) + "'."},
        {"a year that is not four digits",
         [&] { fichas::AnadeEjercicio(QDir(companyFolder()).filePath("Selan.dat"), {"22", "001", kCompanyName}); },
         "Error: El ejercicio '22' de la lista de ejercicios no es válido."},
    };
    // The last two cases put a year in the list that cannot be consulted. Such a year stops the
    // deletion with an error, as its uses are unknown.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        limpiar(n);
        c.uso();
        Form73& f = abrir(6);
        // Set again in each round, so that every deletion has its yes ready.
        answers = {msgbox::vbYes};
        eliminar(f, n);
        const QStringList textos = boxTexts();
        // Must stop the test here, because first() on an empty list is not allowed.
        ASSERT_FALSE(textos.isEmpty());
        EXPECT_EQ(textos.first(), QStringLiteral("Está seguro de que desea eliminar la Subcuenta 'Gastos varios'?"));
        // Deleted: the question is the sole box, and the row is gone from both the table and the
        // grid.
        if (c.mensaje.isEmpty()) {
            EXPECT_EQ(textos.size(), 1) << textos.join(u'|').toStdString();
            EXPECT_FALSE(existe(n));
            EXPECT_EQ(f.FG1->FindRow(n, 2, 2), -1);
        } else {
            // Without the question exactly one message is left, so the first use found ends the
            // check.
            EXPECT_EQ(textos.mid(1), QStringList{c.mensaje});
            EXPECT_TRUE(existe(n));
            EXPECT_GE(f.FG1->FindRow(n, 2, 2), 2);
        }
        // Holds for both outcomes: the busy state must be lifted after a refusal or an error just
        // as after a deletion.
        EXPECT_FALSE(window::isBusy(&f));
    }
}

TEST_F(EliminarTest, NoAtTheQuestionOrACompanyFileThatDoesNotOpenDeletesNothing) {
    addAccount(QStringLiteral("660000050"), QStringLiteral("Gastos varios"));
    Form73& f = abrir(6);
    answers = {msgbox::vbNo};
    eliminar(f, QStringLiteral("660000050"));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(existe(QStringLiteral("660000050")));

    // Overwrites the company file with 4096 letters, which is no database, so the checks of due
    // dates, assets and templates cannot be made.
    QFile bavar(bavarPath());
    ASSERT_TRUE(bavar.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bavar.write(QByteArray(4096, 'x'));
    bavar.close();
    answers = {msgbox::vbYes};
    boxes.clear();
    eliminar(f, QStringLiteral("660000050"));
    ASSERT_EQ(boxes.size(), 2u);
    // Only the start is compared, since the rest of the text depends on the cause of the failure.
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("Error: "))) << boxes[1].text.toStdString();
    EXPECT_TRUE(existe(QStringLiteral("660000050")));
    EXPECT_GE(f.FG1->FindRow(QStringLiteral("660000050"), 2, 2), 2);
}

TEST_F(EliminarTest, ASubaccountOfArea2LosesItsRecordAndLeavesTheBoard) {
    // The main window and its board are filled before the deletion, so that there is a row to
    // lose.
    Form1& main = forms::form<Form1>();
    board::Board& b = *main.Tablero->findChild<board::Board*>();
    main.LlenarImagenes();
    const QString n = QStringLiteral("240000005");
    openYear().execute(QStringLiteral("INSERT INTO CliPro (NCuenta, NIF) VALUES (?, 'B22222222')"), {n});
    ASSERT_GE(b.MSFlexGrid1[2]->FindRow(n, 0, 1), 0);
    const int antes = b.MSFlexGrid1[2]->Rows();

    Form73& f = abrir(2);
    // Setting the row alone is not relied on to load the record; the click handler is called and
    // the NIF then appears in Text3.
    f.FG1->setRow(f.FG1->FindRow(n, 2, 2));
    f.FG1_Click();
    EXPECT_EQ(f.Text3->text(), QStringLiteral("B22222222"));
    answers = {msgbox::vbYes};
    f.Command3->click();
    // One box means the contact record did not count as a use: it is deleted along with the
    // subaccount.
    EXPECT_EQ(boxes.size(), 1u) << boxTexts().join(u'|').toStdString();
    EXPECT_FALSE(existe(n));
    EXPECT_TRUE(openYear().scalar(QStringLiteral("SELECT 1 FROM CliPro WHERE NCuenta = ?"), {n}).isNull());
    // The fields must be emptied, or the data of the deleted subaccount would stay on screen and
    // could be saved to another.
    EXPECT_TRUE(f.Text3->text().isEmpty());
    EXPECT_TRUE(f.Text1->text().isEmpty());
    EXPECT_EQ(f.Combo2->currentIndex(), -1);
    // Exactly one row fewer, although the test does not fill the board again: the deletion itself
    // updates it.
    EXPECT_EQ(b.MSFlexGrid1[2]->Rows(), antes - 1);
    EXPECT_EQ(b.MSFlexGrid1[2]->FindRow(n, 0, 1), -1);
}

}  // namespace
