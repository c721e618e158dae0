// Parking subaccounts: the list by area, the boxes as the mouse works them
// in the last and in an earlier year, the board, and the printed list.

#include "accounts/Form21.h"
#include "accounts/aparcar.h"
#include "board/Tablero.h"
#include "platform/printer.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "companies/Seleccion.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/Dicho.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace {

// The helpers work the window through real mouse events and read the outcome back from the open
// year's database, so the tests compare what is stored with what the grid shows.
class AparcarTest : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        // Windows go before the base teardown, so that none outlives what the base fixture holds
        // for it.
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    Form21& abrir() {
        Form21& f = forms::show<Form21>();
        QApplication::processEvents();
        return f;
    }
    // A press and release of the left button on the box of that row.
    void clic(Form21& f, int row, int col = 1) {
        DataGrid* g = f.MSFlexGrid1;
        // Scrolling first brings the row into the viewport; otherwise the computed point could
        // fall outside it and the click would hit nothing.
        g->setTopRow(row);
        QApplication::processEvents();
        // Grid rows count the heading as row 0 while the view's rows start below it, hence row -
        // 1: grid row 1 is the view's row 0. The small offsets put the point just inside the cell.
        const QPoint at(g->columnViewportPosition(col) + 6, g->rowViewportPosition(row - 1) + 3);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The last button argument is the state after the event: left held on the press, none
            // held on the release.
            QMouseEvent e(t, at, g->viewport()->mapToGlobal(at), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(g->viewport(), &e);
        }
    }
    // Column 3 holds the account number, and the search starts at row 1 to pass over the heading;
    // -1 means not found.
    int fila(Form21& f, const QString& NCuenta) { return f.MSFlexGrid1->FindRow(NCuenta, 1, 3); }
    std::pair<int, int> guardado(const QString& NCuenta) {
        db::Statement s = openYear().prepare(QStringLiteral("SELECT Aparcada, Desde FROM Cuentas WHERE NCuenta = ?"));
        s.bind(1, NCuenta);
        // A missing subaccount gives {-1, -1}, which cannot be mistaken for an unparked one,
        // stored as {0, 0}.
        if (!s.step()) return {-1, -1};
        return {int(s.integer(0)), int(s.integer(1))};
    }
    // The main window's year selector with an earlier year open.
    void anioAnterior() {
        Form1& m = forms::form<Form1>();
        // Signals are blocked so that filling the selector and choosing index 0 only sets its
        // state and starts no change of year. With 2025 after it, 2024 is no longer the last year.
        QSignalBlocker b(m.Combo1);
        m.Combo1->addItems({QStringLiteral("2024"), QStringLiteral("2025")});
        m.Combo1->setCurrentIndex(0);
    }
};

TEST_F(AparcarTest, ListsEveryAreaUnderItsTitleWithNamesInOrder) {
    Form21& f = abrir();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Aparcar]"));
    const DataGrid* g = f.MSFlexGrid1;
    QStringList col0;
    for (int r = 0; r < g->Rows(); ++r) col0 << g->TextMatrix(r, 0);
    EXPECT_EQ(col0.mid(0, 5), (QStringList{"Cuenta", "CAPITAL", "Remanente", "Res.negativos años anteriores",
                                           "Resultado del ejercicio"}));
    EXPECT_EQ(col0.mid(col0.size() - 2), (QStringList{"GASTOS", "Compras de mercaderías"}));
    for (const char* t : {"CUENTAS Y EFECTIVO", "SE DEBE", "INGRESOS", "NOS DEBEN"}) EXPECT_TRUE(col0.contains(t)) << t;
    EXPECT_FALSE(col0.contains(QStringLiteral("BIENES")));  // no subaccount there
    // A title is told from a subaccount by its empty column 3 and its bold name, so both are
    // checked on the same row.
    const int titulo = g->FindRow(QStringLiteral("GASTOS"), 1, 0);
    EXPECT_EQ(g->TextMatrix(titulo, 3), QString());
    EXPECT_TRUE(g->Cell(DataGrid::flexcpFontBold, titulo, 0).toBool());

    // A chart whose one subaccount sorts last still gets its title.
    std::vector<accounts::FilaAparcar> una = accounts::OrdenarAparcar({{"Zeta", false, 0, "660000001"}});
    // One subaccount must give two rows, the title and then itself; a title added only when a
    // further row follows would be lost here.
    ASSERT_EQ(una.size(), 2u);
    EXPECT_EQ(una[0].Cuenta, QStringLiteral("GASTOS"));
}

TEST_F(AparcarTest, ParkingInTheLastYearHidesFromTheBoardAndUnparkingBringsBack) {
    Form1& m = forms::form<Form1>();
    board::Board& b = *m.Tablero->findChild<board::Board*>();
    m.LlenarImagenes();
    const QString caja = QStringLiteral("157000001");
    // Checked beforehand, since the later -1 would prove nothing if the board had never listed
    // this subaccount.
    ASSERT_GE(b.MSFlexGrid1[1]->FindRow(caja, 0, 1), 0);

    Form21& f = abrir();
    const int r = fila(f, caja);
    // Column 0 is the name; only a click on the box in column 1 may start the parking.
    clic(f, r, 0);  // a name: nothing
    EXPECT_TRUE(boxes.empty());
    clic(f, r);
    EXPECT_EQ(boxTexts(), QStringList{"Se va a aparcar la Cuenta Caja, euros, con lo que ya no le aparecerá en las "
                                      "imágenes para hacer los asientos. La puede desaparcar cuando quiera."});
    // Parking stores the flag together with the year, 2024; unparking must clear both to 0, and
    // the grid then shows that 0 as blank.
    EXPECT_EQ(guardado(caja), std::make_pair(1, 2024));
    EXPECT_TRUE(f.Marcada(r));
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(r, 2), QStringLiteral("2024"));
    // The board's own grid is read without calling LlenarImagenes again, so the parking itself has
    // to refresh it.
    EXPECT_EQ(b.MSFlexGrid1[1]->FindRow(caja, 0, 1), -1);

    boxes.clear();
    clic(f, r);
    EXPECT_EQ(boxTexts(), QStringList{"Se va a desaparcar la Cuenta Caja, euros, para poder seguir utilizándola."});
    EXPECT_EQ(guardado(caja), std::make_pair(0, 0));
    EXPECT_FALSE(f.Marcada(r));
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(r, 2), QString());
    EXPECT_GE(b.MSFlexGrid1[1]->FindRow(caja, 0, 1), 0);
}

TEST_F(AparcarTest, AnAreaTitleRowIsNoSubaccount) {
    Form21& f = abrir();
    clic(f, 1);  // "CAPITAL"
    // The confirmation comes before the subaccount is looked up, so a title row produces two
    // boxes: the announcement naming CAPITAL, then the error. The tick must stay off.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Se va a aparcar la Cuenta CAPITAL, con lo que")));
    EXPECT_EQ(boxes[1].text, QStringLiteral("Error en código de Subcuenta."));
    EXPECT_FALSE(f.Marcada(1));
}

TEST_F(AparcarTest, AnEarlierYearRefusesToParkWithoutAWordButUnparks) {
    // Parked straight in the database before the window opens, because the window refuses to park
    // from an earlier year and there would be nothing to unpark.
    openYear().execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = 2023 WHERE NCuenta = '157200003'"));
    anioAnterior();
    Form21& f = abrir();
    const int caja = fila(f, QStringLiteral("157000001"));
    clic(f, caja);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(f.Marcada(caja));
    EXPECT_EQ(guardado(QStringLiteral("157000001")), std::make_pair(0, 0));
    // The menu command works on the row in Fila, set here by hand. Unlike the click on the box, it
    // explains its refusal.
    f.Fila = caja;
    f.mnuAparcar_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Aparcar una cuenta debe hacerse desde el último ejercicio de la empresa actual."});

    boxes.clear();
    const int banco = fila(f, QStringLiteral("157200003"));
    ASSERT_TRUE(f.Marcada(banco));
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(banco, 2), QStringLiteral("2023"));
    clic(f, banco);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(guardado(QStringLiteral("157200003")), std::make_pair(0, 0));
}

// Builds n rows in all, the title included: n = 3 gives CAPITAL, Subcuenta 1 and Subcuenta 2. Only
// Subcuenta 1 is parked, so a single "SI" and year are expected.
std::vector<accounts::FilaImpresa> filasImpresas(int n) {
    std::vector<accounts::FilaImpresa> v{{QStringLiteral("CAPITAL"), true, false, {}}};
    for (int i = 1; i < n; ++i) v.push_back({QStringLiteral("Subcuenta %1").arg(i), false, i == 1, i == 1 ? "2024" : ""});
    return v;
}

printer::RecordedDocument imprimir(const std::vector<accounts::FilaImpresa>& filas) {
    printer::RecordingSurface p;
    accounts::ImprimirAparcadas(p, QStringLiteral("Empresa de Pruebas"), filas, {QStringLiteral("Arial"), 9});
    return p.document();
}

TEST_F(AparcarTest, PrintedListBreaksItsPagesAndNumbersThemOnlyWhenMoreThanOne) {
    const printer::RecordedDocument una = imprimir(filasImpresas(3));
    ASSERT_EQ(una.pages.size(), 1u);
    EXPECT_EQ(una.texts(), (QStringList{"LISTADO DE CUENTAS", "Empresa de Pruebas", "CUENTA", "APARCADA", "DESDE",
                                        "CAPITAL", "Subcuenta 1", "SI", "2024", "Subcuenta 2"}));
    const printer::Item* titulo = una.pages[0].find(QStringLiteral("CAPITAL"));
    EXPECT_TRUE(titulo->font.bold && titulo->font.underline);
    EXPECT_EQ(titulo->x, 2330);

    // The fewest rows that reach the threshold on the first page.
    int n = 3;
    while (imprimir(filasImpresas(n)).pages.size() == 1) ++n;
    const printer::RecordedDocument dos = imprimir(filasImpresas(n));
    ASSERT_EQ(dos.pages.size(), 2u);
    EXPECT_EQ(dos.pages[0].texts().last(), QStringLiteral("Página nº 1"));
    const QStringList segunda = dos.pages[1].texts();
    EXPECT_EQ(segunda.first(), QStringLiteral("LISTADO DE CUENTAS"));
    EXPECT_EQ(segunda.last(), QStringLiteral("Página nº 2"));
    // Subcuenta n - 1 is the last row. It is still printed on the first page, so the second page
    // carries the headings and its number without it.
    EXPECT_FALSE(segunda.contains(QStringLiteral("Subcuenta %1").arg(n - 1)));
    EXPECT_FALSE(imprimir(filasImpresas(n - 1)).texts().join(u'|').contains(QStringLiteral("Página")));
}

TEST_F(AparcarTest, PrintButtonPrintsTheTicksOfTheGrid) {
    printer::Recorder rec;
    Form21& f = abrir();
    clic(f, fila(f, QStringLiteral("157000001")));
    f.Command3->click();
    ASSERT_EQ(rec.documents().size(), 1u);
    const QStringList t = rec.documents()[0].texts();
    EXPECT_EQ(t.count(QStringLiteral("SI")), 1);
    // Texts are recorded in printing order, so the entry right after the name is that row's tick;
    // with a count of one, no other row can have it.
    EXPECT_EQ(t.at(t.indexOf(QStringLiteral("Caja, euros")) + 1), QStringLiteral("SI"));
    EXPECT_EQ(rec.dialogsShown(), 0);
}

// Left open across a company switch: "Imprimir" prints nothing of the list
// shown under the open company's name and reads that company's list; a
// click into the window reads it too, without a word.
TEST_F(AparcarTest, AfterACompanySwitchThePrintedListIsTheOpenCompanys) {
    testsupport::PrincipalParaCambios(kYear);
    const QDir dos(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    // The same number gets another name in the second company, so the name shown tells which
    // database the list came from. The temporary connection closes at the end of the statement,
    // before that company is opened.
    db::Connection(dos.filePath("Norval2024.mdb"), key())
        .exec("UPDATE Cuentas SET Cuenta = 'Caja de Dos' WHERE NCuenta = '157000001'");
    printer::Recorder rec;
    Form21& f = forms::form<Form21>();  // not shown: nothing activates it
    testsupport::AbrirOtraEmpresa();
    // The first click must only reload the list and say so; the second, with the rows now matching
    // the open company, prints.
    f.Command3->click();
    EXPECT_TRUE(rec.documents().empty());
    // The list now shows the open company's subaccounts in place of the rows shown.
    EXPECT_EQ(boxTexts().join('|').toStdString(), testsupport::Dicho({}, {}, {"Aparcar Subcuentas"}).toStdString());
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(fila(f, "157000001"), 0).trimmed(), "Caja de Dos");
    f.Command3->click();
    ASSERT_EQ(rec.documents().size(), 1u);
    EXPECT_TRUE(rec.documents()[0].texts().contains("Caja de Dos"));

    // Back to the first company, to test the other way in: the activation event alone must reload
    // the list. The boxes are emptied so that just its own message is compared.
    companies::AbrirEmpresa("Emp001", "Uno", kYear, {"2024"}, false);
    boxes.clear();
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Aparcar Subcuentas"})});
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(fila(f, "157000001"), 0).trimmed(), "Caja, euros");
}

}  // namespace
