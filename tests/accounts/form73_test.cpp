/*
 * Drives the accounts window through its own widgets and handlers, then checks the grids, the
 * message boxes raised and the rows in the year's database. One window has two modes, subaccounts
 * in FG1 and accounts in FG2, both filtered by the area in Combo1. It also serves as a picker: a
 * caller registers a pair of functions under a code, Form73::Origen remembers that code, and
 * Command7 hands the chosen row to it. Replies queued in answers are consumed by the questions the
 * window asks, so they must be set before the click that asks. The later tests switch company or
 * ask for a modal pick while the window is open.
 */
#include "accounts/Form73.h"
#include "accounts/selector.h"
#include "board/Tablero.h"

#include "platform/elastic.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "shell/Vinculo.h"
#include "support/CambiosAbiertos.h"
#include "support/Dicho.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

namespace {

class Form73Test : public testsupport::NorvaltaTest {
protected:
    // Origen is static and outlives the window, and the registered callers hold lambdas that
    // capture locals of the test by reference. Both have to go here, or the next test would start
    // with a caller whose variables no longer exist.
    void TearDown() override {
        forms::unloadAll();
        Form73::Origen.clear();
        for (const QString& o : accounts::selector::Codigos()) accounts::selector::Quitar(o);
        NorvaltaTest::TearDown();
    }
    // Opening from the menu leaves Origen as it stands, so a test may set a caller first and find
    // it still there afterwards.
    Form73& abrir() {
        Form73::AbrirDesdeMenu();
        return forms::form<Form73>();
    }
    // Data starts at row 2, because rows 0 and 1 are both headings. In FG1 column 1 is the name
    // and column 2 the number; in FG2 column 0 is the code and column 2 the number.
    static QStringList filas(const DataGrid* g, int col) {
        QStringList out;
        for (int r = 2; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
        return out;
    }
    // The handlers take no row, so the row has to be made current before the call. Setting it
    // alone would not load the boxes.
    static void clic(DataGrid* g, int row, Form73& f) {
        g->setRow(row);
        g == f.FG1 ? f.FG1_Click() : f.FG2_Click();
    }
    // Looks the number up by exact name. A name that is not in the chart gives an empty string,
    // which the tests use to prove that nothing was added.
    QString cuentaDe(const QString& nombre) {
        return openYear().scalar(QStringLiteral("SELECT NCuenta FROM Cuentas WHERE Cuenta = ?"), {nombre}).toString();
    }
};

TEST_F(Form73Test, OpensOnCapitalAsSubaccountsAndSwitchesModesAndAreas) {
    Form73& f = abrir();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Cuentas]"));
    EXPECT_EQ(f.Area(), 0);
    EXPECT_TRUE(f.Option2->isChecked());
    EXPECT_EQ(filas(f.FG1, 1), (QStringList{"Remanente", "Resultado del ejercicio", "Res.negativos años anteriores"}));
    EXPECT_EQ(f.FG1->TextMatrix(0, 0), QStringLiteral("Cuenta"));
    EXPECT_EQ(f.FG1->TextMatrix(1, 1), QStringLiteral("Subcuenta"));
    EXPECT_FALSE(f.C1Elastic3->isVisibleTo(&f));
    EXPECT_EQ(f.Combo2->currentIndex(), -1);
    EXPECT_GT(f.Combo3->count(), 0);

    f.Combo1->setCurrentIndex(4);
    EXPECT_TRUE(f.C1Elastic3->isVisibleTo(&f));
    EXPECT_TRUE(filas(f.FG1, 2).contains(QStringLiteral("443000004")));
    // The area index is also the first digit of the numbers listed: index 4 shows 443000004 and
    // nothing that starts otherwise.
    for (const QString& n : filas(f.FG1, 2)) EXPECT_TRUE(n.startsWith(u'4'));

    f.Option1->click();
    EXPECT_FALSE(f.C1Elastic3->isVisibleTo(&f));
    EXPECT_TRUE(f.FG2->isVisibleTo(&f));
    EXPECT_EQ(f.Label2->text(), QStringLiteral("Código"));
    const QStringList codigos = filas(f.FG2, 0);
    EXPECT_FALSE(codigos.isEmpty());
    // QString compares as text, so the order checked is that of the characters: "43" comes before
    // "430", and "430" before "44".
    EXPECT_TRUE(std::is_sorted(codigos.begin(), codigos.end()));
    for (const QString& n : filas(f.FG2, 2)) EXPECT_TRUE(n.startsWith(u'4'));
}

TEST_F(Form73Test, AddsAnAccountThenASubaccountWithItsCustomerData) {
    Form1& main = forms::form<Form1>();
    int tablero = 0;
    // Replaces the board's refill with a counter, so the test can tell a full refill from a single
    // row being appended.
    main.LlenarImagenes = [&] { ++tablero; };
    Form73& f = abrir();
    f.Combo1->setCurrentIndex(4);
    f.Option1->click();
    // Frees number 4436 so that it can be added as new. The grid and Combo2 were filled before the
    // delete, hence the call to Combo1_Click to read the chart again.
    openYear().execute(QStringLiteral("DELETE FROM Grupos WHERE NGrupo = '4436'"));
    f.Combo1_Click();
    // Only the digits after the area are typed: "436" in area 4 becomes account 4436.
    f.Text13->setText(QStringLiteral("436"));
    f.Text2->setText(QStringLiteral("Clientes de dudoso cobro"));
    EXPECT_TRUE(f.Command1->isEnabled());
    f.Command1->click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
    EXPECT_TRUE(filas(f.FG2, 2).contains(QStringLiteral("4436")));
    EXPECT_TRUE(f.Text13->text().isEmpty());
    // A successful addition empties the boxes, and with nothing typed the button is disabled
    // again, so a second click cannot add the same account twice.
    EXPECT_FALSE(f.Command1->isEnabled());

    f.Option2->click();
    f.Combo2->setCurrentIndex(f.Combo2->findData(QStringLiteral("4436")));
    f.Text1->setText(QStringLiteral("Moroso SL"));
    f.Text3->setText(QStringLiteral("B11111111"));
    f.Combo4->setCurrentIndex(0);
    f.Command1->click();
    const QString nueva = cuentaDe(QStringLiteral("Moroso SL"));
    // The number is made by the window, not typed: the four digits of the account, 4436, followed
    // by five more, 00020.
    EXPECT_EQ(nueva, QStringLiteral("443600020"));
    EXPECT_TRUE(filas(f.FG1, 2).contains(nueva));
    EXPECT_EQ(tablero, 0);  // appended to the board, which is not refilled
    EXPECT_EQ(openYear().scalar(QStringLiteral("SELECT NIF FROM CliPro WHERE NCuenta = ?"), {nueva}).toString(),
              QStringLiteral("B11111111"));
    EXPECT_EQ(f.Combo2->currentIndex(), -1);
    EXPECT_TRUE(f.Text3->text().isEmpty());

    // The same NIF again: the question names the holder and defaults to No.
    f.Combo2->setCurrentIndex(f.Combo2->findData(QStringLiteral("4430")));
    f.Text1->setText(QStringLiteral("Otro cliente"));
    f.Text3->setText(QStringLiteral("B11111111"));
    answers = {msgbox::vbNo};
    f.Command1->click();
    // boxes has not been cleared since the start, so a size of 1 also proves that neither of the
    // two additions above raised a message.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral(" Ya existe la subcuenta Moroso SL de Clientes/Proveedores con ese NIF. Desea dar de alta la nueva Subcuenta?"));
    // The style is a set of flags, so the default button is tested with a mask and the other flags
    // are left open.
    EXPECT_TRUE(boxes[0].style & msgbox::vbDefaultButton2);
    EXPECT_EQ(cuentaDe(QStringLiteral("Otro cliente")), QString());
    EXPECT_EQ(f.FG1->TextMatrix(f.FG1->Row(), 2), nueva);  // the holder is selected
}

// A new subaccount goes at the end of its area's board list, which is not
// sorted again.
TEST_F(Form73Test, ANewSubaccountIsAppendedToItsBoardListUnsorted) {
    addAccount(QStringLiteral("662800900"), QStringLiteral("Luz"));
    addAccount(QStringLiteral("662800901"), QStringLiteral("Teléfono"));
    Form1& main = forms::form<Form1>();
    board::Board& b = *main.Tablero->findChild<board::Board*>();
    // Here the real refill runs, called by hand so that the board list has its sorted rows before
    // the window adds one.
    main.LlenarImagenes();
    DataGrid* lista = b.MSFlexGrid1[6];
    const int antes = lista->Rows();
    ASSERT_GT(antes, 1);
    Form73& f = abrir();
    f.Combo1->setCurrentIndex(6);
    f.Combo1_Click();
    f.Combo2->setCurrentIndex(0);
    f.Text1->setText(QStringLiteral("AAA Primera"));
    f.Command1->click();
    ASSERT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
    ASSERT_EQ(lista->Rows(), antes + 1);
    // Board lists have no heading rows: with antes rows numbered from 0, the appended one has
    // index antes.
    EXPECT_EQ(lista->TextMatrix(antes, 0), QStringLiteral("AAA Primera"));
    EXPECT_EQ(lista->TextMatrix(antes, 1), cuentaDe(QStringLiteral("AAA Primera")));
    // Makes the check above meaningful: the first row sorts after "AAA Primera", so a list sorted
    // again would have put the new name at the top instead of the end.
    EXPECT_GT(lista->TextMatrix(0, 0).compare(QStringLiteral("AAA Primera"), Qt::CaseInsensitive), 0);
}

TEST_F(Form73Test, RenamesTheClickedRowAndSearches) {
    Form1& main = forms::form<Form1>();
    int tablero = 0;
    main.LlenarImagenes = [&] { ++tablero; };
    Form73& f = abrir();
    // With three subaccounts in area 0, rows 2 to 4 hold data and row 3 is the second of them. The
    // click loads it into the boxes and turns the button from adding to modifying.
    clic(f.FG1, 3, f);  // "Resultado del ejercicio"
    EXPECT_EQ(f.Command1->text(), QStringLiteral("Modificar >>"));
    EXPECT_EQ(f.Combo2->currentData().toString(), QStringLiteral("0129"));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("Resultado del ejercicio"));
    clic(f.FG1, 3, f);  // the boxes already hold it: nothing changed
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{"No se han detectado cambios"});

    f.Text1->setText(QStringLiteral("Resultado 2024"));
    answers = {msgbox::vbYes};
    f.Command1->click();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Desea guardar los cambios?"));
    // Only the name changes; the subaccount keeps its number, so entries that refer to it by
    // number still match.
    EXPECT_EQ(cuentaDe(QStringLiteral("Resultado 2024")), QStringLiteral("012900002"));
    EXPECT_EQ(f.FG1->TextMatrix(3, 1), QStringLiteral("Resultado 2024"));
    // A rename refills the whole board once, whereas an addition only appends its row and leaves
    // this count at 0.
    EXPECT_EQ(tablero, 1);

    // Search: from the top without capitals, then F3 with capitals significant.
    f.Combo2->setCurrentIndex(-1);
    // "SULT" matches "Resultado 2024" in row 3 only because Buscar ignores case. BuscarSiguiente
    // respects it, finds no capitals like these and reports the end of the list.
    f.Text1->setText(QStringLiteral("SULT"));
    f.Buscar();
    EXPECT_EQ(f.FG1->Row(), 3);
    f.BuscarSiguiente();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Se llegó al final de la lista"));
    f.Text1->setText(QStringLiteral("Res"));
    // Row 3 is found again although the search had already stopped there, so after the end message
    // the next search starts over. "Res" then matches row 3, "Resultado 2024", and row 4,
    // "Res.negativos años anteriores".
    for (int row : {3, 4}) {
        f.BuscarSiguiente();
        EXPECT_EQ(f.FG1->Row(), row);
    }
    const size_t antes = boxes.size();
    f.BuscarSiguiente();
    EXPECT_EQ(boxes.size(), antes + 1);
    // Running off the end leaves the current row on the last match.
    EXPECT_EQ(f.FG1->Row(), 4);
}

TEST_F(Form73Test, PickerWritesIntoAnOpenCallerAndKeepsItWhenLeftWithoutAChoice) {
    QStringList escrito;
    bool abierto = true;
    // The first function tells whether the caller is still open, and the second receives the
    // choice. Joining area and name lets one string check both, as in "1Remanente".
    accounts::selector::Registrar("F7", {[&] { return abierto; },
                                         [&](const accounts::selector::Eleccion& e) { escrito << e.Area + e.Nombre; }});
    Module1::ModoArea = QStringLiteral("Plan");
    Form73::AbrirSelector("F7");
    // A pointer rather than a reference, because a pick unloads the window and f must later be
    // pointed at the new instance.
    Form73* f = &forms::form<Form73>();
    EXPECT_EQ(f->Origen, QStringLiteral("F7"));
    f->FG1->setRow(1);
    f->Command7->click();  // a heading row: nothing
    EXPECT_TRUE(forms::isLoaded<Form73>());
    f->FG1->setRow(3);
    f->Command7->click();
    // A completed pick does three things: the caller gets the row, the window unloads and Origen
    // is emptied. The cases below each change one of the conditions.
    EXPECT_EQ(escrito, QStringList{"1Resultado del ejercicio"});
    EXPECT_FALSE(forms::isLoaded<Form73>());
    EXPECT_TRUE(Form73::Origen.isEmpty());

    // Left by "&Salir" or by its close box, the window keeps its caller: shown
    // again from the menu, the row chosen there goes to that caller, still
    // open, and then the caller is forgotten.
    using Salida = std::function<void(Form73&)>;
    const Salida salidas[] = {[](Form73& w) { w.Command6->click(); }, [](Form73& w) { w.close(); }};
    for (const Salida& salir : salidas) {
        escrito.clear();
        Form73::AbrirSelector("F7");
        salir(forms::form<Form73>());
        EXPECT_FALSE(forms::isLoaded<Form73>());
        EXPECT_EQ(Form73::Origen, QStringLiteral("F7"));
        Form73::AbrirDesdeMenu();
        f = &forms::form<Form73>();
        EXPECT_EQ(f->Origen, QStringLiteral("F7"));
        f->FG1->setRow(2);
        f->Command7->click();
        EXPECT_EQ(escrito, QStringList{"1Remanente"});
        EXPECT_FALSE(forms::isLoaded<Form73>());
        EXPECT_TRUE(Form73::Origen.isEmpty());
    }
    // Opened from the menu after a choice, a row chosen goes nowhere.
    Form73::AbrirDesdeMenu();
    forms::form<Form73>().FG1->setRow(2);
    forms::form<Form73>().Command7->click();
    // The one entry left is from the last pass of the loop, which clears escrito at its start. An
    // unchanged size means this pick reached nobody.
    EXPECT_EQ(escrito.size(), 1);
    EXPECT_FALSE(forms::isLoaded<Form73>());

    // A caller whose window has closed gets nothing either.
    abierto = false;
    // The pick still closes the window and forgets the caller even though there is nobody to write
    // to.
    Form73::AbrirSelector("F7");
    forms::form<Form73>().FG1->setRow(2);
    forms::form<Form73>().Command7->click();
    EXPECT_EQ(escrito.size(), 1);
    EXPECT_FALSE(forms::isLoaded<Form73>());
    EXPECT_TRUE(Form73::Origen.isEmpty());

    // A list that refuses the value leaves the picker open with its caller.
    abierto = true;
    // Registering under the same code again replaces the earlier caller. The exception it throws
    // must reach the user as a message, and the window and Origen must outlast it so that the pick
    // can be tried again.
    accounts::selector::Registrar("F7", {[] { return true; },
                                         [](const accounts::selector::Eleccion&) { throw std::runtime_error("aparcada"); }});
    Form73::AbrirSelector("F7");
    forms::form<Form73>().FG1->setRow(2);
    forms::form<Form73>().Command7->click();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Error: aparcada"));
    EXPECT_TRUE(forms::isLoaded<Form73>());
    EXPECT_EQ(forms::form<Form73>().Origen, QStringLiteral("F7"));
}

// A pick asked modal while the window is open as a working window: once the
// pick is made or left, the working window is back as the user had it, with
// its caller.
TEST_F(Form73Test, AModalPickGivesTheWorkingWindowBackAsItWas) {
    QStringList escrito;
    accounts::selector::Registrar("F3", {[] { return true; },
                                         [&](const accounts::selector::Eleccion& e) { escrito << e.Nombre; }});
    using Salida = std::function<void(Form73&)>;
    const std::pair<const char*, Salida> salidas[] = {
        {"Seleccionar",
         [](Form73& w) {
             w.Option2->click();
             w.FG1->setRow(2);
             w.Command7->click();
         }},
        {"Salir", [](Form73& w) { w.Command6->click(); }},
    };
    for (const auto& [como, salir] : salidas) {
        SCOPED_TRACE(como);
        Form73::Origen = QStringLiteral("F7");  // a caller of the working window
        Form73& f = abrir();
        // Area 3, accounts mode and a changed size and position all differ from how the window
        // opens or what the pick asks for, so each one found again afterwards must have been
        // restored.
        f.Combo1->setCurrentIndex(3);
        f.Option1->click();
        f.setGeometry(60, 50, f.width() - 20, f.height() - 10);
        const QRect antes = f.geometry();
        bool modal = false;
        // The driver runs while the modal window is up and plays the user. It must be installed
        // before AbrirSelector, which comes back only when the pick has been made or left.
        window::setModalDriver([&](QWidget* w) {
            auto* p = qobject_cast<Form73*>(w);
            modal = p && window::ToAnswer(p) && p->Area() == 1;
            if (p) salir(*p);
        });
        Form73::AbrirSelector("F3", 1);
        // The driver captures variables of this pass by reference, so it is removed before they go
        // out of scope.
        window::setModalDriver({});
        EXPECT_TRUE(modal) << "shown modal on the area asked";
        ASSERT_TRUE(forms::isLoaded<Form73>());
        // The window is fetched again rather than reusing f, since the one given back need not be
        // the same instance.
        Form73& v = forms::form<Form73>();
        EXPECT_TRUE(v.isVisible());
        EXPECT_FALSE(window::ToAnswer(&v));
        EXPECT_EQ(v.Area(), 3);
        EXPECT_TRUE(v.ModoCuentas());
        EXPECT_EQ(v.geometry(), antes);
        EXPECT_EQ(Form73::Origen, QStringLiteral("F7"));
        forms::unloadAll();
    }
    // Checked once for both passes: choosing writes one name, and leaving by "Salir" adds none.
    EXPECT_EQ(escrito, QStringList{"Bancos c/c"});
}

TEST_F(Form73Test, LeavingTheNifBoxNamesTheSubaccountThatHoldsIt) {
    {
        db::Connection c = openYear();
        accounts::FichaCliPro f;
        f.NIF = QStringLiteral("B22222222");
        accounts::GuardarCliPro(c, QStringLiteral("443000004"), f);
    }
    Form73& f = abrir();
    f.Combo1->setCurrentIndex(4);
    clic(f.FG1, 3, f);
    // Row 3 must not be the holder itself, or there would be no conflict to report and the test
    // would prove nothing.
    ASSERT_NE(f.FG1->TextMatrix(3, 2), QStringLiteral("443000004"));
    // Typed in lower case on purpose: b22222222 has to match the stored B22222222.
    f.Text3->setText(QStringLiteral("b22222222"));
    // setText does not move the focus, so the handler is called by hand.
    f.Text3_LostFocus();
    EXPECT_EQ(boxTexts(), QStringList{"Este NIF corresponde a la subcuenta Clientes"});
    EXPECT_EQ(f.FG1->TextMatrix(f.FG1->Row(), 2), QStringLiteral("443000004"));
    clic(f.FG1, f.FG1->Row(), f);  // the holder itself: nothing to say
    EXPECT_EQ(f.Text3->text(), QStringLiteral("B22222222"));
    f.Text3_LostFocus();
    EXPECT_EQ(boxes.size(), 1u);
}

// After the NIF check has moved the current row to the holder of that NIF,
// "Modificar >>" still renames the subaccount being edited.
TEST_F(Form73Test, RenameAfterTheNifCheckChangesTheSubaccountBeingEdited) {
    {
        db::Connection c = openYear();
        accounts::FichaCliPro f;
        f.NIF = QStringLiteral("B22222222");
        // An address that only the holder has. Read back at the end, it shows that the edit was
        // not saved over the holder's contact data.
        f.Domicilio = QStringLiteral("Calle Mayor 1");
        accounts::GuardarCliPro(c, QStringLiteral("443000004"), f);
    }
    addAccount(QStringLiteral("443000777"), QStringLiteral("Otro cliente"));
    Form73& f = abrir();
    f.Combo1->setCurrentIndex(4);
    int editada = -1;
    for (int r = 2; r < f.FG1->Rows(); ++r)
        if (f.FG1->TextMatrix(r, 2) == QStringLiteral("443000777")) editada = r;
    ASSERT_GE(editada, 2);
    // Kept as the identity of the subaccount being edited, because the current row is about to
    // move to another one and the name is about to change.
    const QString numero = f.FG1->TextMatrix(editada, 2);
    clic(f.FG1, editada, f);
    f.Text3->setText(QStringLiteral("B22222222"));
    f.Text3_LostFocus();
    ASSERT_EQ(f.FG1->TextMatrix(f.FG1->Row(), 2), QStringLiteral("443000004"));
    f.Text1->setText(QStringLiteral("Cliente nuevo"));
    answers = {msgbox::vbYes};
    f.Command1->click();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Desea guardar los cambios?"));

    db::Connection c = openYear();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Cuenta FROM Cuentas WHERE NCuenta = ?"), {numero}).toString(),
              QStringLiteral("Cliente nuevo"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Cuenta FROM Cuentas WHERE NCuenta = '443000004'")).toString(),
              QStringLiteral("Clientes"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Domicilio FROM CliPro WHERE NCuenta = '443000004'")).toString(),
              QStringLiteral("Calle Mayor 1"));
    // Rows are found by number, so the checks hold wherever the refilled list puts them.
    EXPECT_EQ(f.FG1->TextMatrix(f.FG1->FindRow(numero, 2, 2), 1), QStringLiteral("Cliente nuevo"));
    EXPECT_EQ(f.FG1->TextMatrix(f.FG1->FindRow(QStringLiteral("443000004"), 2, 2), 1), QStringLiteral("Clientes"));
}

TEST_F(Form73Test, PrintsTheListShown) {
    // The recorder has to exist before the first click, since it collects what is printed during
    // its lifetime.
    printer::Recorder rec;
    Form73& f = abrir();
    f.Command4->click();
    f.Combo1->setCurrentIndex(6);
    f.Option1->click();
    f.Command4->click();
    ASSERT_EQ(rec.documents().size(), 2u);
    const QStringList sub = rec.documents()[0].texts();
    // mid(0, 1) instead of an index: an empty document then fails the comparison rather than
    // reading past the end of the list.
    EXPECT_EQ(sub.mid(0, 1), QStringList{"Listado de Subcuentas"});
    EXPECT_TRUE(sub.contains("Area: Capital"));
    EXPECT_TRUE(sub.contains("Resultado del ejercicio"));
    const QStringList cta = rec.documents()[1].texts();
    EXPECT_EQ(cta.mid(0, 1), QStringList{"Listado de Cuentas"});
    EXPECT_TRUE(cta.contains("Area: Gastos/Pérdidas"));
    EXPECT_TRUE(cta.contains("600"));
    EXPECT_TRUE(boxes.empty());
}

// The picker left open across a company switch hands its caller no row of
// the chart it showed: it reads the open company's chart, says so, and the
// next press hands a row of that chart.
TEST_F(Form73Test, ThePickerAfterACompanySwitchHandsNoRowOfTheOtherCompany) {
    testsupport::PrincipalParaCambios(kYear);
    QStringList escrito;
    accounts::selector::Registrar("F7", {[] { return true; },
                                         [&](const accounts::selector::Eleccion& e) { escrito << e.Nombre; }});
    Module1::ModoArea = QStringLiteral("Plan");
    Form73::AbrirSelector("F7");
    Form73& f = forms::form<Form73>();
    const QString numero = f.FG1->TextMatrix(3, 2);
    // The second company is a copy, so the same number exists in both charts. Only the changed
    // name tells which company a handed row came from.
    const QDir dos(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    db::Connection(dos.filePath("Norval2024.mdb"), key())
        .execute("UPDATE Cuentas SET Cuenta = 'Nombre de Dos' WHERE NCuenta = ?", {numero});
    testsupport::AbrirOtraEmpresa();
    f.FG1->setRow(3);
    boxes.clear();
    // The row was picked from the old chart, so this press only refreshes the list and tells the
    // user.
    f.Command7->click();
    EXPECT_TRUE(escrito.isEmpty());
    EXPECT_EQ(boxTexts().join('|').toStdString(), testsupport::Dicho({}, {"Area", "Subcuentas"}, {"Cuentas"}).toStdString());
    ASSERT_TRUE(forms::isLoaded<Form73>());
    // The list has been read again, so the old row index can no longer be relied on and the row is
    // looked up by its number.
    const int fila = f.FG1->FindRow(numero, 2, 2);
    ASSERT_GE(fila, 2);
    f.FG1->setRow(fila);
    f.Command7->click();
    EXPECT_EQ(escrito, QStringList{"Nombre de Dos"});
}

// A subaccount name and its contact data typed under an account that the
// company switched to names otherwise: "Añadir" adds nothing there, the
// account goes, what was typed stays, and the words say both.
TEST_F(Form73Test, AfterACompanySwitchTheRefillNamesWhatItEmptied) {
    testsupport::PrincipalParaCambios(kYear);
    Form73& f = forms::form<Form73>();
    f.show();
    f.Combo1->setCurrentIndex(4);
    f.Option2->click();
    f.Combo1_Click();
    f.Combo2->setCurrentIndex(f.Combo2->findData(QStringLiteral("4430")));
    ASSERT_GE(f.Combo2->currentIndex(), 0);
    f.Text1->setText("CLIENTE TECLEADO");
    f.Text3->setText("B12345678");
    f.Text5->setText("Soria");
    // The other company has that account under another name.
    db::Connection(QDir(testsupport::CopiarEmpresa(dataRoot(), companyFolder())).filePath("Norval2024.mdb"), key())
        .execute("UPDATE Grupos SET Grupo = 'Deudores varios' WHERE NGrupo = '4430'");
    testsupport::AbrirOtraEmpresa();
    boxes.clear();
    f.Command1_Click();
    // The first list of Dicho names what was emptied and the second what was kept. The account's
    // label is in the first here because 4430 has another name in this company; the next test
    // expects it in the second.
    EXPECT_EQ(boxTexts().join('|').toStdString(),
              testsupport::Dicho({f.Label2->text()}, {"Area", "Subcuentas", "NIF", "Municipio", "Subcuenta"},
                                 {"Cuentas"})
                  .toStdString());
    EXPECT_EQ(f.Combo2->currentIndex(), -1);
    EXPECT_EQ(f.Text1->text(), "CLIENTE TECLEADO");
    EXPECT_EQ(db::Connection(QDir(dataRoot()).filePath("Emp002/Norval2024.mdb"), key())
                  .scalar("SELECT COUNT(*) FROM Cuentas WHERE Cuenta = 'CLIENTE TECLEADO'")
                  .toInt(),
              0);
}

// The account chosen and the name typed stay where the chart open has that
// account under its number and name; the refill says it kept them.
TEST_F(Form73Test, AfterACompanySwitchWhatFitsTheOpenChartIsKept) {
    testsupport::PrincipalParaCambios(kYear);
    Form73& f = forms::form<Form73>();
    f.show();
    f.Combo1->setCurrentIndex(4);
    f.Option2->click();
    f.Combo1_Click();
    f.Combo2->setCurrentIndex(f.Combo2->findData(QStringLiteral("4430")));
    ASSERT_GE(f.Combo2->currentIndex(), 0);
    f.Text1->setText("CLIENTE TECLEADO");
    f.Text3->setText("B12345678");
    // The copy is left unchanged, so 4430 has the same number and name in both companies and the
    // choice remains valid.
    testsupport::CopiarEmpresa(dataRoot(), companyFolder());
    testsupport::AbrirOtraEmpresa();
    boxes.clear();
    f.Command1_Click();
    EXPECT_EQ(boxTexts().join('|').toStdString(),
              testsupport::Dicho({}, {"Area", "Subcuentas", "Cuentas", "NIF", f.Label2->text(), f.Label3->text()})
                  .toStdString());
    EXPECT_EQ(f.Combo2->currentData().toString(), "4430");
    EXPECT_EQ(f.Text1->text(), "CLIENTE TECLEADO");
    EXPECT_EQ(f.Text3->text(), "B12345678");
    // Nothing written on that press; the next one adds it to the company open.
    db::Connection dos(QDir(dataRoot()).filePath("Emp002/Norval2024.mdb"), key());
    EXPECT_EQ(dos.scalar("SELECT COUNT(*) FROM Cuentas WHERE Cuenta = 'CLIENTE TECLEADO'").toInt(), 0);
    boxes.clear();
    f.Command1_Click();
    EXPECT_EQ(dos.scalar("SELECT COUNT(*) FROM Cuentas WHERE Cuenta = 'CLIENTE TECLEADO'").toInt(), 1)
        << boxTexts().join('|').toStdString();
    // openYear still reads the first company, which must not receive the subaccount typed while it
    // was open.
    EXPECT_EQ(openYear().scalar("SELECT COUNT(*) FROM Cuentas WHERE Cuenta = 'CLIENTE TECLEADO'").toInt(), 0);
}

}  // namespace
