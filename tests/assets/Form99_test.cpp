/*
 * Runs the inventory register window and the classes beneath it against a real test company: rows
 * are written straight to its databases, a command or mouse event is sent to the window, and the
 * grid, the fields, the database and the list of notices are then compared. The fixture shares two
 * queues with the code under test: "boxes" gathers the notices shown and "answers" supplies the
 * replies to questions, so a test clears the first and fills the second just before the step it
 * measures. Modal windows are answered by a driver set beforehand, since they would otherwise wait
 * for a user. Company switches are played by changing the open folder, which is global state and
 * has to be put back. Two tests go beneath the window, to the register reader and to the page
 * layout.
 */
#include "accounts/selector.h"
#include "assets/Comandos.h"
#include "assets/Form100.h"
#include "assets/Form101.h"
#include "assets/Form99.h"
#include "assets/ImpresionInventario.h"
#include "assets/Inventario.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/FORM90.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/Fixture.h"
#include "support/Dicho.h"
#include "support/Encabezados.h"
#include "support/SegundaEmpresa.h"

#include <QApplication>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>


#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to stand in the
// namespace of QString, which these macros open when Qt is built inside one. With it a failed
// comparison prints the text in quotes, which also shows leading and trailing blanks.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
using namespace assets;

namespace {

// Fixture for the register's tests: the base class supplies the company, its databases and the
// notice queue, and this class adds the inventory links, the unloading of both windows and three
// helpers for writing elements and reading lists.
class Inventario99 : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        // Runs after the base set-up and before a test creates its first window, so the links are
        // there when the windows call through them.
        RegistrarEnlacesInventario();
    }
    void TearDown() override {
        // Not every test opens both windows, and some unload one themselves, hence the checks
        // before each unload.
        if (forms::isLoaded<Form100>()) forms::unload<Form100>();
        if (forms::isLoaded<Form99>()) forms::unload<Form99>();
        // The drivers set by the tests capture locals of the test body by reference; left in
        // place, one would be called after those locals are gone.
        window::setModalDriver({});
        NorvaltaTest::TearDown();
    }
    // Writes element n with the columns named in extra. The names go into the SQL text as they are
    // while the values are bound, so v needs exactly one value for each name. With "Nombre,
    // Importe" and two values the statement ends in VALUES (?, ?, ?), the first mark being the
    // number.
    void elemento(qint64 n, const QString& extra, const QVariantList& v) {
        openBavar().execute(QStringLiteral("INSERT INTO Inventario (NElemento, ") + extra + ") VALUES (?" +
                                QString(", ?").repeated(int(v.size())) + ")",
                            QVariantList{n} + v);
    }
    // Each register line is a row of cells joined by tabs, and the first cell is the element's
    // number. The order of the lines is kept, so comparing the result also checks the sorting.
    static QStringList numeros(const Registro& r) {
        QStringList v;
        for (const QString& l : r.lineas) v << l.section(u'\t', 0, 0);
        return v;
    }
    // Texts in list order with blank entries kept, which lets a test tell a list that offers an
    // empty choice from one that does not.
    static QStringList items(const QComboBox* c) {
        QStringList v;
        for (int i = 0; i < c->count(); ++i) v << c->itemText(i);
        return v;
    }
};

// A refill brought about elsewhere says nothing of its own filling: after a
// switch to a company whose year lacks the depreciation subaccounts (an
// element's among them), the first command and the click into the register
// say only that the window was brought up to date; the depreciation run's
// refill says nothing. Opened, the register says what it lacks.
TEST_F(Inventario99, ARefillBroughtAboutElsewhereSaysNothingOfItsOwnFilling) {
    testsupport::PrincipalParaCambios(kYear);
    addAccount("028100001", "Amort. acum. maquinaria");
    addAccount("668100001", "Dotación maquinaria");
    elemento(1, "Nombre, Amortizable, SubctaAmort, SubctaDota", {"Torno", -1, "028100001", "668100001"});
    // Copied after the element was written, so both companies hold element 1. What follows changes
    // the copy alone: it loses both groups of subaccounts, and its element is renamed so that the
    // grid tells which company it shows.
    const QDir otra(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    db::Connection(otra.filePath("Norval2024.mdb"), key())
        .exec("DELETE FROM Cuentas WHERE NCuenta LIKE '0281%' OR NCuenta LIKE '6681%'");
    db::Connection(otra.filePath("Bavar.mdb"), key()).exec("UPDATE Inventario SET Nombre = 'Fresadora'");
    Form99& f = forms::form<Form99>();
    f.show();
    // In the first company both subaccounts exist, so opening has nothing to report. Any notice
    // after this point comes from the switch.
    ASSERT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();

    testsupport::AbrirOtraEmpresa();
    // Set up before the command so that a printout, if one were made, would be caught here and not
    // sent on.
    printer::Recorder r;
    f.Command5_Click();
    EXPECT_TRUE(r.documents().empty());
    // Exactly one notice is allowed, the one about the update. The empty list of Combo3 further
    // down shows that the refill did meet the lack of accounts and kept quiet about it.
    EXPECT_EQ(boxes.size(), 1u) << boxTexts().join('|').toStdString();
    EXPECT_FALSE(boxTexts().contains("No hay Cuentas creadas."));
    EXPECT_EQ(f.VSF1->TextMatrix(1, 1), "Fresadora");
    EXPECT_EQ(f.Combo3->count(), 0);

    // Returns to the first company and lets a command bring the window up to date, so that the
    // second switch again starts from a register that matches its company. The notices of these
    // steps are dropped before the click is played.
    companies::AbrirEmpresa(kCompany, QStringLiteral("Uno"), kYear, {"2024"}, false);
    f.Command5_Click();
    testsupport::AbrirOtraEmpresa();
    boxes.clear();
    // Sent directly to the window, this stands for the user clicking into it, without depending on
    // the desktop giving it the focus.
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
    EXPECT_FALSE(boxTexts().contains("No hay Cuentas creadas.")) << boxTexts().join('|').toStdString();
    EXPECT_FALSE(boxTexts().contains("Error en la cuenta.")) << boxTexts().join('|').toStdString();
    EXPECT_LE(boxes.size(), 1u);

    boxes.clear();
    // An assertion that ends the test, because the next line calls through it.
    ASSERT_TRUE(Form101::LlenarInventario);
    Form101::LlenarInventario();  // as the depreciation run ends
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();

    // Opened afresh, it says what it lacks.
    forms::unload<Form99>();
    // The window has just been unloaded, so the next call builds it again, the one case here where
    // the register reports on its own filling.
    boxes.clear();
    forms::form<Form99>();
    // Two groups of subaccounts were deleted from the copy and two lists are left empty, which
    // gives the first pair of notices. The element still names one account of each group, which
    // gives the second pair, after the first.
    EXPECT_EQ(boxTexts(), QStringList({"No hay Cuentas creadas.", "No hay Cuentas creadas.", "Error en la cuenta.",
                                       "Error en la cuenta."}));
}

}  // namespace

// Reads the register without a window. Four elements are laid out so that the filters cut at their
// edges, and then single cells are compared with what was stored.
TEST_F(Inventario99, FiltersAndCellsOfTheRegister) {
    addAccount("028100001", "Amort. acum. maquinaria");
    addAccount("668100001", "Dotación maquinaria");
    openBavar().exec("INSERT INTO Centros (NCentro, Localizacion) VALUES (1, 'Taller'), (2, 'Oficina')");
    const QString cols = "Nombre, FechaBaja, Amortizable, Importe, Amortizado, UltimaAmort, FechaAdq, NCentro, "
                         "SubctaAmort, SubctaDota";
    // Written in the order 3, 1, 4, 2, so that the ascending lists expected below prove a sort by
    // number. Element 1 is fully depreciated and has left the inventory, 3 is partly depreciated,
    // 4 is depreciable but has no location or accounts, and 2 is not depreciable.
    elemento(3, cols, {"Torno", QVariant(), -1, 300, 50, "2024-12-31", "2024-12-31", 1, "028100001", "668100001"});
    elemento(1, cols, {"Fresa", "2024-03-01", -1, 100, 100, "2024-01-01", "2020-01-01", 1, "028100001", "668999999"});
    elemento(4, cols, {"Mesa", QVariant(), -1, 400, 0, "2023-12-31", "2025-01-01", QVariant(), QVariant(), QVariant()});
    elemento(2, cols, {"Silla", QVariant(), 0, 200, 0, QVariant(), "2024-06-30", 2, QVariant(), QVariant()});
    db::Connection b = openBavar();
    db::Connection y = openYear();
    const NombresCuentas nombres = LeerNombres(y);
    // Fills in every date for every filter, so a case differs from the next only in the filter and
    // the location. A filter that looked at dates it has no use for would lose rows here.
    auto filtro = [&](Filtro f, std::optional<qint64> centro = std::nullopt) {
        FiltroInv x;
        x.filtro = f;
        x.centro = centro;
        // Both ends fall on an acquisition date: element 2 was bought on 30 June and element 3 on
        // 31 December. Element 4, bought one day after the range, has to stay out.
        x.desde = QDate(2024, 6, 30);
        x.hasta = QDate(2024, 12, 31);
        // Elements 1 and 3 were last depreciated on the first and on the last day of this year,
        // element 4 on the day before it began, and element 2 not at all. The last two both count
        // as without depreciation.
        x.inicioEjercicio = QDate(2024, 1, 1);
        x.finEjercicio = QDate(2024, 12, 31);
        return numeros(LeerInventario(b, x, nombres));
    };
    const QStringList e1 = {"00000001"}, e2 = {"00000002"};
    // One row per case. Empty braces mean no location in the second place and no elements expected
    // in the third, so a location filter without a location yields nothing instead of everything.
    // Element 2 also appears under NoAmortizados, since 0 of its 200 is written off.
    const struct {
        Filtro f;
        std::optional<qint64> centro;
        QStringList esperado;
    } casos[] = {
        {Filtro::Todos, {}, {"00000001", "00000002", "00000003", "00000004"}},
        {Filtro::DadosBaja, {}, e1},
        {Filtro::NoDadosBaja, {}, {"00000002", "00000003", "00000004"}},
        {Filtro::Amortizables, {}, {"00000001", "00000003", "00000004"}},
        {Filtro::NoAmortizables, {}, e2},
        {Filtro::Amortizados, {}, e1},  // Amortizado equal to Importe
        {Filtro::NoAmortizados, {}, {"00000002", "00000003", "00000004"}},
        {Filtro::Localizacion, 1, {"00000001", "00000003"}},
        {Filtro::Localizacion, {}, {}},  // no location chosen
        {Filtro::ConAmortizacion, {}, {"00000001", "00000003"}},  // first and last day of the year
        {Filtro::SinAmortizacion, {}, {"00000002", "00000004"}},
        {Filtro::AdquiridosEntre, {}, {"00000002", "00000003"}},  // both ends included
    };
    // The filter's number is added to a failure, as the loop would otherwise not say which case
    // broke.
    for (const auto& c : casos) EXPECT_EQ(filtro(c.f, c.centro), c.esperado) << int(c.f);

    // Neither filter nor dates are set. The rows read from it below, index 0 for element 1 and
    // index 3 for element 4, rely on the default taking in all four.
    FiltroInv todos;
    const Registro r = LeerInventario(b, todos, nombres);
    // Shows the cell formats: the number padded to eight digits, dates as day/month/year, amounts
    // with a decimal comma and -1 as "SI". Cells 14 and 15 hold the names of the two subaccounts
    // and 16 and 17 their numbers. As 668999999 does not exist, cell 15 is blank while cell 17
    // keeps the number.
    EXPECT_EQ(r.lineas[0].split(u'\t'),
              (QStringList{"00000001", "Fresa", "", "01/01/2020", "100,00", "", "Taller", "01/03/2024", "", "SI",
                           "0,00", "", "01/01/2024", "100,00", "Amort. acum. maquinaria", "", "028100001",
                           "668999999"}));
    // Elements 2 and 4 have no subaccounts at all and add nothing here: an absent number is not an
    // unknown one.
    EXPECT_EQ(r.faltan, QStringList{"668999999"});
    EXPECT_EQ(r.lineas[3].split(u'\t').mid(14), (QStringList{"", "", "", ""}));
    // The date range was not filled in for this filter object, and the reader is expected to throw
    // rather than return a list for a range without ends.
    todos.filtro = Filtro::AdquiridosEntre;
    EXPECT_THROW(LeerInventario(b, todos, nombres), std::exception);
}

// Notices are counted per use of an unknown subaccount, not per distinct number. Element 1 gives
// two, element 2 repeats one of those numbers and gives another, and element 3 with an empty field
// gives none, three in total.
TEST_F(Inventario99, EachUnknownSubaccountOfEachElementGetsItsNotice) {
    addAccount("028100001", "Amort. acum. maquinaria");
    addAccount("668100001", "Dotación maquinaria");
    const QString cols = "Nombre, Amortizable, SubctaAmort, SubctaDota";
    elemento(1, cols, {"Torno", -1, "028999999", "668999999"});  // both sides unknown
    elemento(2, cols, {"Fresa", -1, "028999999", "668100001"});  // the same unknown one again
    elemento(3, cols, {"Mesa", -1, "028100001", QVariant()});
    Form99& f = forms::form<Form99>();
    const QStringList tres(3, QStringLiteral("Error en la cuenta."));
    EXPECT_EQ(boxTexts(), tres);
    // One heading row and three elements; row n is therefore the n-th element.
    ASSERT_EQ(f.VSF1->Rows(), 4);
    // The name cannot be found and stays blank, but the number is kept in its own column. Element
    // 2 shows that one unknown side does not affect the name of the other.
    EXPECT_EQ(f.VSF1->TextMatrix(1, 14), "");
    EXPECT_EQ(f.VSF1->TextMatrix(1, 16), "028999999");
    EXPECT_EQ(f.VSF1->TextMatrix(2, 15), "Dotación maquinaria");
    boxes.clear();
    f.Command8_Click();  // every fill reads them again
    EXPECT_EQ(boxTexts(), tres);
}

// Walks one element through its life in the window: refused additions, the addition itself, a
// change with its confirmations, and the deletion. Each part starts from the state the one before
// left behind, so steps cannot be moved or dropped singly.
TEST_F(Inventario99, AddAndModifyCheckInOrderAndAskForTheControlledFields) {
    addAccount("028100001", "Amort. acum. maquinaria");
    addAccount("668100001", "Dotación maquinaria");
    openBavar().exec("INSERT INTO Centros (NCentro, Localizacion) VALUES (7, 'Taller')");
    Form99& f = forms::form<Form99>();
    EXPECT_TRUE(boxTexts().isEmpty());
    // The location list ends in a blank entry, so index 0 is the centre just written, and the
    // steps below choose it by that index.
    EXPECT_EQ(items(f.Combo6), (QStringList{"Taller", ""}));
    boxes.clear();
    // Gives an empty text when there was no notice, so a step that is unexpectedly accepted fails
    // its comparison instead of reading the end of an empty list.
    auto ultimo = [&] { return boxes.empty() ? QString() : boxes.back().text; };
    // Each step mends the field the last check named.
    const std::vector<std::pair<std::function<void()>, QString>> pasos = {
        {[] {}, "Tiene que introducir el nombre del elemento."},
        {[&] { f.Text1->setText("Torno"); }, "Tiene que seleccionar la Naturaleza del elemento"},
        {[&] {
             // One day past the end of the 2024 year, the nearest date that must be refused.
             f.Combo1->setCurrentIndex(0);
             f.Date1->SetValue(QDate(2025, 1, 1));
         },
         "La fecha de adquisición del elemento es posterior a la de finalización del ejercio."},
        {[&] {
             // Both dates are now 31 December 2024. An end of depreciation on the very day of
             // acquisition is refused, so the comparison is strict.
             f.Date1->SetValue(QDate(2024, 12, 31));  // the year's last day passes
             f.Date3->SetValue(QDate(2024, 12, 31));
         },
         "La fecha de Fin de amortización tiene que ser posterior a la de adquisición del elemento."},
        {[&] {
             // Moves the acquisition back and empties the end date; the complaint then goes on to
             // the amount, so the end date may be left out.
             f.Date1->SetValue(QDate(2020, 1, 1));
             f.Date3->SetValue(QDate());
         },
         "Tiene que introducir el Importe de adquisición del elemento."},
        {[&] { f.Text2->setText("10000,5"); },
         "Tiene que introducir el Centro donde se localiza el elemento. Para dar de alta un Centro, teniendo el cursor "
         "en el campo Localización pulse la tecla +."},
        {[&] {
             // Index 0 is "Taller". The leaving date is set in the same step so that the next
             // check has something to refuse, and the step after it empties the date again.
             f.Combo6->setCurrentIndex(0);
             f.Date2->SetValue(QDate(2024, 5, 1));
         },
         "No introduzca la Fecha de baja del elemento cuando lo está creando."},
        {[&] { f.Date2->SetValue(QDate()); }, "Tiene que seleccionar si el elemento es amortizable"},
        {[&] {
             // A percentage with "NO" is refused, and so is "SI" without one; these two steps
             // cover both halves of the rule.
             f.ElegirAmortizable("NO");
             f.Text5->setText("10");
         },
         "Si el elemento no es amortizable no debe introducir el porcentaje de amortización anual."},
        {[&] {
             f.ElegirAmortizable("SI");
             f.Text5->clear();
         },
         "Si el elemento es amortizable debe introducir el porcentaje de amortización anual."},
        {[&] { f.Text5->setText("10"); },
         "Tiene que seleccionar la Subcuenta de amortización. Primero seleccione el Area a la que pertenece"},
        {[&] { f.ElegirCuenta(f.Combo3, 0); },
         "Tiene que seleccionar la Subcuenta de dotación. Primero seleccione el Area a la que pertenece"},
    };
    // The field is mended first and the notices cleared after it, so only what the click says is
    // compared. The fields mended earlier stay filled, which is why each click gets exactly one
    // check further.
    for (const auto& [arreglo, mensaje] : pasos) {
        arreglo();
        boxes.clear();
        f.Command2->click();
        EXPECT_EQ(ultimo(), mensaje);
    }
    // The table was empty at the start, so a count of zero means that none of the refused clicks
    // wrote a row.
    EXPECT_EQ(openBavar().scalar("SELECT COUNT(*) FROM Inventario").toInt(), 0);
    f.ElegirCuenta(f.Combo4, 0);
    boxes.clear();
    f.Command2->click();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join("|").toStdString();
    // Every row is joined into one text, so a second row would show as well as a wrong value. The
    // typed 10000,5 is stored as 10000.5, "Taller" as its number 7, "SI" as -1, and the first
    // element gets number 1.
    EXPECT_EQ(openBavar().scalar("SELECT group_concat(NElemento || ':' || Nombre || ':' || Importe || ':' || NCentro "
                                 "|| ':' || Amortizable || ':' || SubctaAmort || ':' || SubctaDota) FROM Inventario")
                  .toString(),
              "1:Torno:10000.5:7:-1:028100001:668100001");
    ASSERT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(f.VSF1->TextMatrix(1, iNumero), "00000001");
    EXPECT_EQ(f.VSF1->TextMatrix(1, iImporte), "10.000,50");
    EXPECT_TRUE(f.Label16->text().isEmpty());  // add leaves nothing loaded

    // Modify.
    boxes.clear();
    // Nothing is loaded after the addition, so a change has no element to act on and is refused.
    f.Command3->click();
    EXPECT_EQ(boxTexts(), QStringList{"Haga primero doble clic sobre el vencimiento que quiere modificar."});
    // Written behind the window's back to give the element a depreciation history. The refill that
    // follows brings it into the grid before the row is pressed and loaded.
    openBavar().execute("UPDATE Inventario SET UltimaAmort = '2023-12-31', Amortizado = 3000");
    f.LlenarInventario();
    f.PulsarFila(1, false);
    f.Cargar();
    EXPECT_EQ(f.Label16->text(), "00000001");
    // In the panel the amount has a decimal comma but no thousands mark, unlike the grid, which
    // shows 10.000,50 for the same value.
    EXPECT_EQ(f.Text2->text(), "10000,5");
    EXPECT_EQ(f.Text6->text(), "3000");
    EXPECT_EQ(f.Combo7->currentText(), "028100001");
    // A choice in this list without a leaving date is refused and also undone, so the index goes
    // back to -1 and does not get in the way of the next attempt.
    f.Combo2->setCurrentIndex(0);
    boxes.clear();
    f.Command3->click();
    EXPECT_EQ(ultimo(), "Si el elemento se va a dar de baja debe introducir antes la fecha de su baja.");
    EXPECT_EQ(f.Combo2->currentIndex(), -1);
    f.Date4->SetValue(QDate());  // emptied counts as changed
    f.Text6->setText("3500");
    // Two guarded fields now differ from what is stored, but only one answer is queued. The "no"
    // to the date puts the old date back and ends the attempt, so the amount is not asked about;
    // the two notices are the question and the word about the restored date.
    answers = {msgbox::vbNo};
    boxes.clear();
    f.Command3->click();
    EXPECT_EQ(boxTexts().size(), 2);
    EXPECT_TRUE(boxTexts()[0].endsWith("la fecha de la última amortización del elemento 00000001?"));
    EXPECT_EQ(boxTexts()[1], "Se ha repuesto la fecha anterior.");
    EXPECT_EQ(f.Date4->Value(), QDate(2023, 12, 31));
    // With the date restored, only the amount still differs (3500 against 3000), and so a single
    // question is asked.
    answers = {msgbox::vbYes};
    boxes.clear();
    f.Command3->click();
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].endsWith("el importe amortizado del elemento 00000001?"));
    // The confirmed amount is stored, and the date is the one from before the attempt that was
    // answered with "no".
    EXPECT_EQ(openBavar().scalar("SELECT Amortizado || ':' || UltimaAmort FROM Inventario").toString(),
              "3500.0:2023-12-31");
    EXPECT_EQ(f.VSF1->TextMatrix(1, iAmortizado), "3.500,00");
    EXPECT_TRUE(f.Label16->text().isEmpty());

    // Delete acts on the row pressed, and only while the grid has it.
    answers = {msgbox::vbYes};
    boxes.clear();
    // Pressing the row chooses what is deleted; the panel has nothing loaded at this point. Only
    // the heading row is left afterwards.
    f.PulsarFila(1, false);
    f.Command4_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Desea eliminar el elemento de Inventario 00000001 de nombre  Torno?"});
    EXPECT_EQ(f.VSF1->Rows(), 1);
    boxes.clear();
    // The row pressed before has gone from the grid, so a second command finds nothing to act on
    // and does not even ask.
    f.Command4_Click();
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(openBavar().scalar("SELECT COUNT(*) FROM Inventario").toInt(), 0);
}

// Works the window of locations beside an open register, because each change has to reach the
// lists of the register too.
TEST_F(Inventario99, LocationsKeepTheirNamesApartAndStayWhileUsed) {
    // The element has a leaving date, yet it still counts as a use of centre 1, which is what
    // protects "Almacén" at the end.
    openBavar().exec("INSERT INTO Inventario (NElemento, Nombre, NCentro, FechaBaja) VALUES (1, 'Viejo', 1, "
                     "'2020-01-01'); INSERT INTO Centros (NCentro, Localizacion) VALUES (1, 'Almacén')");
    // The register is opened first and stays open, so its lists can show the additions, the new
    // name and the deletion without being reopened.
    Form99& r = forms::form<Form99>();
    Form100& f = forms::form<Form100>();
    boxes.clear();
    f.Text1->setText("Taller");
    f.Command1->click();
    // The second click sends the same name again and must be refused without adding a row.
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{"Ese Centro ya existe."});
    f.Text1->setText(" taller");  // exact comparison: another location
    f.Command1->click();
    ASSERT_EQ(f.VSF1->Rows(), 4);
    // Combo6, where an element gets its location, offers a blank choice; Combo9 lists the
    // locations alone.
    EXPECT_EQ(items(r.Combo6), (QStringList{"Almacén", "Taller", " taller", ""}));
    EXPECT_EQ(items(r.Combo9), (QStringList{"Almacén", "Taller", " taller"}));

    boxes.clear();
    f.Command2->click();
    EXPECT_EQ(boxTexts(), QStringList{"Debe seleccionar el nombre del Centro que se va a modificar."});
    // Row 3 is " taller". Changing a name is stricter than adding one: "TALLER " differs from
    // "Taller" only in capitals and a blank, and that is enough to refuse it.
    f.Pulsar(3, false);
    f.Text1->setText("TALLER ");
    // The question comes before the check for a duplicate, so an answer has to be queued even
    // though the change is refused.
    answers = {msgbox::vbYes};
    boxes.clear();
    f.Command2->click();
    EXPECT_EQ(boxTexts(), (QStringList{"Está seguro de que desea modificar el nombre del Centro taller?",
                                       "Ya existe ese Centro."}));
    // The unused one goes; then its twin may take the name in capitals.
    f.Pulsar(3, false);
    answers = {msgbox::vbYes};
    f.Eliminar();
    EXPECT_EQ(f.VSF1->Rows(), 3);
    f.Pulsar(2, false);
    // Succeeds now that no other centre has a like name; a centre is not held to clash with
    // itself.
    f.Text1->setText("TALLER");  // its own name in capitals
    answers = {msgbox::vbYes};
    f.Command2->click();
    EXPECT_EQ(f.VSF1->TextMatrix(2, 0), "TALLER");
    EXPECT_EQ(items(r.Combo6), (QStringList{"Almacén", "TALLER", ""}));

    boxes.clear();
    f.Pulsar(1, false);
    // Here too the question is asked first, and the refusal is the last notice.
    answers = {msgbox::vbYes};
    f.Eliminar();
    EXPECT_EQ(boxTexts().last(),
              "No se puede eliminar el Centro Almacén porque hay elementos del Inventario ubicados en el mismo.");
    // Read from the database, to show that the change and the deletion were stored and that the
    // refused deletion left its row alone.
    EXPECT_EQ(openBavar().scalar("SELECT group_concat(Localizacion, '|') FROM Centros").toString(), "Almacén|TALLER");
    EXPECT_EQ(items(r.Combo9), (QStringList{"Almacén", "TALLER"}));
}

// Lays out a page for two margins and compares positions, then prints through the window with two
// copies.
TEST_F(Inventario99, PrintoutColumnsForBothMarginsAndOneDocumentPerCopy) {
    for (double margen : {567.0, 0.0}) {
        const Geometria g = GeometriaInventario(margen);
        // A margin of 0 is not taken literally: the columns then start at 600, whereas 567 is used
        // as given.
        const double x0 = margen == 0 ? 600 : 567;
        EXPECT_EQ(g.x0, x0);
        EXPECT_EQ(g.unidad, 47);
        // Keeps the texts with their positions and fonts, so the layout can be measured without a
        // printer.
        printer::RecordingSurface p;
        FilaInvImpresa fila = {"00000001", "Torno de control numérico con un nombre muy largo que no cabe", "Material",
                               "01/01/2020", "10.000,00", "", "Taller", "", "", "SI", "10,00", "", "30/06/2024",
                               "497,27"};
        ImprimirInventario(p, "Empresa", {"Arial Narrow", 9, margen, QDate(2024, 12, 31)}, 1, [&](int) { return fila; });
        const printer::RecordedPage& pg = p.document().pages.at(0);
        EXPECT_EQ(pg.orientation, printer::Orientation::Landscape);
        auto x = [&](const QString& t) { return pg.find(t)->x; };
        // Right edge of a text: its left position plus its width in its own font. Amounts end at a
        // fixed place whatever their length, so this edge is what can be compared.
        auto derecha = [&](const QString& t) {
            const printer::Item* i = pg.find(t);
            return i->x + printer::textWidth(i->font, i->text);
        };
        EXPECT_EQ(x("Elemento"), x0);
        EXPECT_EQ(x("00000001"), x0);
        // Columns are placed in units of 47 from the left start. With margin 567 the name begins
        // at 567 + 20 × 47 = 1507; with margin 0 it begins at 600 + 940 = 1540.
        EXPECT_EQ(x("Nombre"), x0 + 20 * 47);
        // The heading and its amount end at the same place, 135 units in. The tolerance of 1 is
        // there because the edge is worked out from a measured text width.
        EXPECT_NEAR(derecha("Importe"), x0 + 135 * 47, 1);
        EXPECT_NEAR(derecha("10.000,00"), x0 + 135 * 47, 1);
        EXPECT_EQ(x("Localización"), x0 + 138 * 47);
        EXPECT_NEAR(x("SI"), x0 + (221 + 20.0 / 3) * 47, 0.01);
        EXPECT_NEAR(derecha("10,00"), x0 + (241 + 40.0 / 3) * 47, 1);
        EXPECT_NEAR(derecha("497,27"), x0 + 326 * 47, 1);
        const printer::Item* nombre = pg.find("Torno");
        // The name may take up 50 units less 100, which is 2350 - 100 = 2250. The long name does
        // not fit, so it has to come out shorter than it was given.
        EXPECT_LE(printer::textWidth(nombre->font, nombre->text), 50 * 47 - 100);
        EXPECT_LT(nombre->text.size(), fila[1].size());
        EXPECT_EQ(pg.find("Inventario de Bienes de inversión")->font.size, 15);
        EXPECT_TRUE(pg.find("Página nº 1"));
        EXPECT_FALSE(pg.find("Fra"));
    }
    // Through the window: the options, then the printer; an empty grid prints its page number alone.
    Form99& f = forms::form<Form99>();
    printer::Recorder r;
    // Takes the options window when it appears and goes on with its first button; without this the
    // print command would wait there.
    window::setModalDriver([&](QWidget* w) {
        if (auto* d = qobject_cast<FORM90*>(w)) {
            EXPECT_EQ(d->windowTitle(), "Inventario");
            d->Command1_Click();
        }
    });
    // Queues the printer dialog's answer of two copies, which come out as two separate documents.
    r.answerDialog(2);
    f.Command5_Click();
    ASSERT_EQ(r.documents().size(), 2u);
    for (const auto& d : r.documents()) EXPECT_EQ(d.texts(), QStringList{"Página nº 1"});
}

// The register keeps names and numbers of the same accounts in two lists each, and both have to be
// refilled in the same order.
TEST_F(Inventario99, ThePickerRefillsTheSubaccountListsByName) {
    addAccount("028100002", "B amortización");
    addAccount("028100001", "A amortización");
    addAccount("668100001", "Dotación");
    Form99& f = forms::form<Form99>();
    EXPECT_EQ(items(f.Combo3), (QStringList{"A amortización", "B amortización"}));
    EXPECT_EQ(items(f.Combo7), (QStringList{"028100001", "028100002"}));
    // Makes a choice so that the check further down can show that a refill drops it: the same
    // index could stand for another account afterwards.
    f.ElegirCuenta(f.Combo3, 1);
    addAccount("028100003", "AA nueva");
    addAccount("028100004", "Aparcada");
    // Parked since 2023, hence already out of use in the 2024 year, so this account must not turn
    // up in the refilled lists.
    openYear().execute("UPDATE Cuentas SET Aparcada = -1, Desde = 2023 WHERE NCuenta = '028100004'");
    // Hands the picked account to the receiver registered as "F99", and the true result shows that
    // there was one.
    EXPECT_TRUE(accounts::selector::Entregar("F99", accounts::selector::Elegir("AA nueva", "028100003", "")));
    EXPECT_EQ(items(f.Combo3), (QStringList{"A amortización", "AA nueva", "B amortización"}));
    // Sorted by name, not by number: "AA nueva" falls between the two older accounts, so its
    // number 028100003 stands second here as its name does in Combo3.
    EXPECT_EQ(items(f.Combo7), (QStringList{"028100001", "028100003", "028100002"}));
    EXPECT_EQ(f.Combo3->currentIndex(), -1);
    EXPECT_EQ(items(f.Combo8), QStringList{"668100001"});
}

// Posts the depreciation of a single element from its number cell and goes through the reasons for
// refusing it.
TEST_F(Inventario99, TheNumberCellPostsOneElement) {
    addAccount("028100001", "Amort. acum.");
    addAccount("668100001", "Dotación");
    openBavar().exec("INSERT INTO Inventario (NElemento, Nombre, FechaAdq, Importe, Amortizable, Porcentaje, "
                     "SubctaAmort, SubctaDota) VALUES (12, 'Torno', '2020-01-01', 10000, -1, 10, '028100001', "
                     "'668100001'), (13, 'Mesa', '2020-01-01', 100, 0, 0, NULL, NULL)");
    Form99& f = forms::form<Form99>();
    ASSERT_EQ(f.VSF1->Rows(), 3);
    QString tecleado = "30/06/2024";
    int preguntas = 0;
    // Types the date into the input box and confirms it, counting how often it was asked; the
    // count at the end tells which refusals came before the question.
    window::setModalDriver([&](QWidget* w) {
        if (auto* ib = qobject_cast<window::InputBoxDialog*>(w)) {
            ++preguntas;
            ib->Text1.setText(tecleado);
            ib->Command1.click();
        }
    });
    f.VSF1->setCol(iNumero);
    boxes.clear();
    f.Contabilizar(1, iNumero);
    EXPECT_EQ(boxTexts(), QStringList{"Se ha realizado la amortización del elemento 00000012."});
    // The entry debits 668100001 and credits 028100001 with the same amount. 497.27 equals 10000 ×
    // 10 % × 182 / 366, the days from 1 January to 30 June 2024 over those of the leap year. The
    // descending order puts the debit line first.
    EXPECT_EQ(openYear()
                  .scalar("SELECT group_concat(NCuenta || ':' || Debe || ':' || Haber, ' ') FROM (SELECT * FROM Diario "
                          "ORDER BY NCuenta DESC)")
                  .toString(),
              "668100001:497.27:0.0 028100001:0.0:497.27");
    EXPECT_EQ(f.VSF1->TextMatrix(1, iUltimaAmort), "30/06/2024");  // the register was refilled
    boxes.clear();
    // Element 12 is now depreciated up to this date, so the date is asked once more but there is
    // nothing left to post.
    f.Contabilizar(1, iNumero);  // the same date again
    EXPECT_EQ(boxTexts(), QStringList{"No procede realizar amortización."});
    f.VSF1->setCol(iNumero);
    boxes.clear();
    f.Contabilizar(2, iNumero);
    EXPECT_EQ(boxTexts(), QStringList{"Este elemento del inventario no es amortizable."});
    // A global flag, put back below so that later tests do not find the year closed.
    Module1::EjercicioCerrado = true;
    boxes.clear();
    f.Contabilizar(1, iNumero);
    EXPECT_EQ(boxTexts(),
              QStringList{"El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."});
    Module1::EjercicioCerrado = false;
    // Four calls but two questions: neither the element that is not depreciable nor the closed
    // year gets as far as asking the date.
    EXPECT_EQ(preguntas, 2);
}

// After a double click has loaded a row (and made the hidden subaccount
// column current) the number cell shows no button: a click on the cell
// makes it current, and only then its button shows and posts.
TEST_F(Inventario99, TheNumberButtonShowsOnlyInTheCurrentCell) {
    addAccount("028100001", "Amort. acum.");
    addAccount("668100001", "Dotación");
    openBavar().exec("INSERT INTO Inventario (NElemento, Nombre, FechaAdq, Importe, Amortizable, Porcentaje, "
                     "SubctaAmort, SubctaDota) VALUES (12, 'Torno', '2020-01-01', 10000, -1, 10, '028100001', "
                     "'668100001')");
    Form99& f = forms::form<Form99>();
    f.show();
    // Lets the window be laid out before cell positions are taken from it.
    QApplication::processEvents();
    ASSERT_EQ(f.VSF1->Rows(), 2);
    // The grid scrolls its cells inside a viewport; mouse events go there, and cell positions are
    // given in its coordinates.
    QWidget* vista = f.VSF1->viewport();
    // Builds one left-button event. On a release the button is no longer among those held down,
    // hence the different state for that type.
    auto raton = [vista](QEvent::Type tipo, QPoint en) {
        QMouseEvent e(tipo, en, vista->mapToGlobal(en), Qt::LeftButton,
                      tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vista, &e);
    };
    auto pulsa = [&](QPoint en) {
        raton(QEvent::MouseButtonPress, en);
        raton(QEvent::MouseButtonRelease, en);
    };
    const QPoint celda = f.VSF1->cellRect(1, iNumero).center();
    // Press, release, double click and release is the sequence Qt delivers for a real double
    // click.
    pulsa(celda);
    raton(QEvent::MouseButtonDblClick, celda);
    raton(QEvent::MouseButtonRelease, celda);
    QApplication::processEvents();
    // The column does have a button set, so the empty button area below is due to the cell not
    // being the current one.
    ASSERT_EQ(f.VSF1->ColComboList(iNumero), QStringLiteral("..."));
    EXPECT_EQ(f.Label16->text(), QStringLiteral("00000012"));  // loaded
    EXPECT_EQ(f.VSF1->Col(), iNCuenta1);
    EXPECT_TRUE(f.VSF1->cellButtonRect(1, iNumero).isEmpty());

    int preguntas = 0;
    window::setModalDriver([&](QWidget* w) {
        if (auto* ib = qobject_cast<window::InputBoxDialog*>(w)) {
            ++preguntas;
            // Leaves by the second button without typing a date, as only the fact of being asked
            // is counted.
            ib->Command2.click();
        }
    });
    pulsa(celda);
    EXPECT_EQ(f.VSF1->Col(), iNumero);
    EXPECT_EQ(preguntas, 0);  // the press chose the cell
    // Taken only after the click, because before it this cell had no button area at all.
    const QRect boton = f.VSF1->cellButtonRect(1, iNumero);
    ASSERT_FALSE(boton.isEmpty());
    pulsa(boton.center());
    EXPECT_EQ(preguntas, 1);  // the element's depreciation asks its date
}

// The panel's dates show a two-digit year; a date left as shown keeps its
// century, through a loss of focus and a modify, also outside the years a
// typed two-digit year stands for.
TEST_F(Inventario99, TheDatesShowTwoDigitYearsAndKeepTheirCentury) {
    addAccount("028100001", "Amort. acum. maquinaria");
    addAccount("668100001", "Dotación maquinaria");
    openBavar().exec("INSERT INTO Centros (NCentro, Localizacion) VALUES (7, 'Taller')");
    // The row fills in the fields that a change checks, so that the click further down is not
    // stopped by a missing name, location or account.
    elemento(1,
             "Nombre, Naturaleza, FechaAdq, Importe, Proveedor, NCentro, Amortizable, Porcentaje, SubctaAmort, "
             "SubctaDota, Amortizado, UltimaAmort, FinAmort",
             {"Nave", "Material", "1925-06-15", 50000, "", 7, -1, 2, "028100001", "668100001", 1000, "1929-12-31",
              "2035-12-31"});
    Form99& f = forms::form<Form99>();
    f.PulsarFila(1, false);
    f.Cargar();
    ASSERT_EQ(f.Label16->text(), "00000001");
    // Covers both centuries and an empty date. "25" and "29" stand for 1925 and 1929 while "35"
    // stands for 2035, so the text alone cannot give the year back and the box has to remember it.
    const struct {
        inputs::DateBox* caja;
        const char* texto;
        QDate fecha;
    } casos[] = {{f.Date1, "15/06/25", QDate(1925, 6, 15)},
                 {f.Date2, "", QDate()},
                 {f.Date3, "31/12/35", QDate(2035, 12, 31)},
                 {f.Date4, "31/12/29", QDate(1929, 12, 31)}};
    for (const auto& c : casos) {
        EXPECT_EQ(c.caja->text(), c.texto) << c.caja->objectName().toStdString();
        // Plays the loss of focus, the moment at which the shown text could be read again as a
        // newly typed date.
        EXPECT_TRUE(c.caja->Validate());
        EXPECT_EQ(c.caja->Value(), c.fecha) << c.caja->objectName().toStdString();
    }
    boxes.clear();
    f.Command3->click();
    // Silence also shows that the last depreciation date did not count as changed; a shifted
    // century would have brought up its question.
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join("|").toStdString();
    EXPECT_EQ(openBavar().scalar("SELECT FechaAdq || ' ' || FinAmort || ' ' || UltimaAmort FROM Inventario").toString(),
              "1925-06-15 2035-12-31 1929-12-31");
}

// An element being added when another company is opened: "Añadir" writes
// nothing, keeps what was typed and names the location it emptied, one of
// the first company's centres.
TEST_F(Inventario99, AnElementTypedAcrossACompanySwitchKeepsWhatFitsAndNamesTheRest) {
    addAccount("028100001", "Amort. acum. maquinaria");
    addAccount("668100001", "Dotación maquinaria");
    openBavar().exec("INSERT INTO Centros (NCentro, Localizacion) VALUES (1, 'Taller')");
    const QString otra = QDir(dataRoot()).filePath("Emp002");
    ASSERT_TRUE(QDir().mkpath(otra));
    // The second company is a copy of the first one's files, and then its centres are deleted, so
    // "Taller" exists in the first company only.
    for (const QString& n : QDir(companyFolder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(companyFolder()).filePath(n), QDir(otra).filePath(n))) << n.toStdString();
    db::Connection(QDir(otra).filePath("Bavar.mdb"), key()).exec("DELETE FROM Centros");
    Form99& f = forms::form<Form99>();
    f.show();
    f.Text1->setText("Mesa de reuniones");
    f.Combo1->setCurrentIndex(0);
    f.Date1->SetValue(QDate(2024, 2, 1));
    f.Text2->setText("300");
    f.Combo6->setCurrentIndex(f.Combo6->findText("Taller"));
    ASSERT_GE(f.Combo6->currentIndex(), 0);
    // Only the global folder changes; the window is not told and has to notice the switch when the
    // command comes.
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    boxes.clear();
    f.Command2->click();
    // The first list names what was emptied and the second what was kept. The location is the one
    // typed value that depends on the company.
    EXPECT_EQ(boxTexts().join('|').toStdString(), testsupport::Dicho({"Localización"}, {"Ver", "Nombre", "Naturaleza", "Fecha adquis.", "Importe"}).toStdString());
    EXPECT_EQ(f.Text1->text(), "Mesa de reuniones");
    EXPECT_EQ(f.Text2->text(), "300");
    EXPECT_TRUE(f.Combo6->currentText().isEmpty());
    // Looks in both databases, since the click must not add the element to either company.
    for (const QString& b : {bavarPath(), QDir(otra).filePath("Bavar.mdb")})
        EXPECT_EQ(db::Connection(b, key()).scalar("SELECT COUNT(*) FROM Inventario").toInt(), 0);
    // Puts the first company back, as the folder is shared beyond this test.
    Module1::CarpetaEmpresa = kCompany;
}

// Left open across a company switch: "Imprimir" prints nothing of the
// register shown and asks no options, the register becomes the open
// company's; a click into the window does the same without a word when
// nothing was typed.
TEST_F(Inventario99, AfterACompanySwitchThePrintoutIsOfTheOpenCompanysRegister) {
    addAccount("028100001", "Amort. acum. maquinaria");
    addAccount("668100001", "Dotación maquinaria");
    elemento(1, "Nombre, FechaAdq, Importe", {"Torno", "2020-01-01", 1000});
    const QDir otra(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    // Same element, different name in each company, so one cell tells whose register is on the
    // screen.
    db::Connection(otra.filePath("Bavar.mdb"), key()).exec("UPDATE Inventario SET Nombre = 'Fresadora'");
    Form99& f = forms::form<Form99>();
    ASSERT_EQ(f.VSF1->Rows(), 2);
    printer::Recorder r;
    bool opciones = false;
    // Any modal window sets the flag, so options that were asked for would be noticed.
    window::setModalDriver([&](QWidget*) { opciones = true; });
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    f.Command5_Click();
    EXPECT_FALSE(opciones);
    EXPECT_TRUE(r.documents().empty());
    // The register shown is the open company's, in place of the rows shown.
    EXPECT_EQ(boxTexts().join('|').toStdString(), testsupport::Dicho({}, {"Ver"}, {"Inventario"}).toStdString());
    EXPECT_EQ(f.VSF1->TextMatrix(1, 1), "Fresadora");

    // Second half: switches back and clicks into the window instead of using a command. The notice
    // is the same one, and the rows of the first company return.
    Module1::CarpetaEmpresa = kCompany;
    boxes.clear();
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Ver"}, {"Inventario"})});
    EXPECT_EQ(f.VSF1->TextMatrix(1, 1), "Torno");
}


// An element loaded for a change, clicked into after a switch to another
// company: the element is of the register that went, so its number is let
// go and named by its caption, and what the panel shows stays.
TEST_F(Inventario99, AnElementLoadedForAChangeIsLetGoAfterACompanySwitch) {
    elemento(1, "Nombre, FechaAdq, Importe", {"Torno", "2020-01-01", 1000});
    // Element 1 exists under the same number in the copy too, so its number alone would not show
    // that the loaded element belongs to the other register.
    const QDir otra(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    Form99& f = forms::form<Form99>();
    f.PulsarFila(1, false);
    f.Cargar();
    ASSERT_EQ(f.Label16->text(), "00000001");
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    boxes.clear();
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
    // Restored before the checks, since the one that stops the test would otherwise skip it.
    Module1::CarpetaEmpresa = kCompany;
    EXPECT_TRUE(f.Label16->text().isEmpty());
    // The typed or loaded contents stay; only the tie to the stored element is cut, as the empty
    // number label shows.
    EXPECT_EQ(f.Text1->text(), "Torno");
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].contains(QStringLiteral("Se ha vaciado lo que ya no vale en lo abierto: Nº Elemento.")))
        << boxTexts()[0].toStdString();
}

namespace {

// The register's letters grow with the window: its columns grow with them,
// so that every heading shows whole, designed and in a large window, at
// Arial 9 and "DejaVu Serif" 12.
TEST_F(Inventario99, TheRegistersHeadingsShowWholeAtAnyWindowSizeAndFont) {
    // Passes a way to get the grid rather than the grid itself, so the helper decides when the
    // window is created.
    testsupport::EncabezadosEnteros([] { return forms::form<Form99>().VSF1; }, 1.7);
}

}  // namespace
