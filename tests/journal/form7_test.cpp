// The entry editor, the deletion dialog and the periodicity dialog driven
// through their controls, on real files.

#include "accounts/Form73.h"
#include "accounts/selector.h"
#include "companies/Seleccion.h"
#include "journal/ComandosEditor.h"
#include "journal/Form3.h"
#include "journal/Form45.h"
#include "journal/Form59.h"
#include "journal/Form7.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/ComoElSistema.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QScrollBar>
#include <QToolBar>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using testsupport::Line;
using namespace journal::editor;

namespace {

// The first digit of a subaccount number is its area, the entry that linea() looks up in Combo5:
// 157200901 is found under area 1 and 370000902 under area 3.
const QString kBanco = QStringLiteral("157200901");
const QString kVentas = QStringLiteral("370000902");

// Fixture for tests that call the editor's handlers directly. The open year starts with one bank
// and one sales subaccount, enough for a balanced entry of two lines. Message boxes are read back
// from boxes, and the reply to a question is queued in answers before the step that asks it.
class EditorWindow : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount(kBanco, "Banco Uno");
        addAccount(kVentas, "Ventas Uno");
    }
    void TearDown() override {
        // Drivers set by the tests capture locals of the test body by reference, and those are
        // gone by now. The driver is dropped first, so that nothing done while the forms unload
        // can call it.
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    // Counts journal lines, not entries: a stored entry of two lines gives 2, and a deleted or
    // unused number gives 0.
    int filas(int nas) {
        return openYear().scalar("SELECT COUNT(*) FROM Diario WHERE NAs = ?", {nas}).toInt();
    }
    // Types one line through the line fields and presses Command1.
    void linea(Form7& f, const QString& numero, double debe, double haber) {
        // The area comes first, because Combo5_Click fills the account lists from it. Combo1 shows
        // names and Combo2 numbers at the same index, so the row is looked up by number: two
        // subaccounts may share a name.
        f.Combo5->setCurrentIndex(f.Combo5->findText(numero.left(1)));
        f.Combo5_Click();
        f.Combo1->setCurrentIndex(f.Combo2->findText(numero));
        f.Combo1_Click();
        f.TDBN2->SetValue(debe);
        f.TDBN3->SetValue(haber);
        // Command1 has more than one job. With a line in the fields it adds that line to the grid,
        // or changes the row picked by a double-click; with balanced lines and no line pending it
        // saves the entry.
        f.Command1_Click();
    }
};

TEST_F(EditorWindow, LoadedByNumberDeletesByTheNumberItHolds) {
    postEntry(QDate(2024, 5, 2), {Line(kBanco, 100, 0), Line(kVentas, 0, 100)}, 1234);
    // Entry 1 is there as a decoy. Text1 shows the other number with a thousands point, so a
    // deletion that parsed that text carelessly would hit this entry.
    postEntry(QDate(2024, 5, 3), {Line(kBanco, 1, 0), Line(kVentas, 0, 1)}, 1);
    // VMAsiento takes no argument. The number reaches it through this global, which has to be set
    // first, and it loads the entry into the same Form7 that forms::form hands out.
    Module1::AsientoSeleccionado = 1234;
    Form7& f = forms::form<Form7>();
    journal::VMAsiento();
    EXPECT_EQ(f.Text1->text(), "1.234");
    EXPECT_EQ(f.Label2->text(), "1234");
    EXPECT_EQ(f.Date1->Text(), "02/05/2024");
    ASSERT_EQ(f.NumLineas(), 2);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, cCuenta), "Banco Uno");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, cHaber), "0,00");
    EXPECT_FALSE(f.Nuevo);
    // Shown after loading, the lines are seen from their account names.
    f.show();
    EXPECT_EQ(f.MSFlexGrid1->horizontalScrollBar()->value(), 0);

    f.Text1_Enter();  // the same number: no reload
    EXPECT_EQ(f.NumLineas(), 2);
    EXPECT_TRUE(boxes.empty());

    answers = {msgbox::vbYes};
    // Button 4 deletes the loaded entry. It asks first and reports afterwards, hence two boxes for
    // one queued answer, and it leaves the editor with no number and no lines.
    f.Toolbar1_ButtonClick(4);
    EXPECT_EQ(filas(1234), 0);
    EXPECT_EQ(filas(1), 2);  // "1.234" was never read as 1
    EXPECT_EQ(boxTexts(), QStringList({"Está seguro de que desea eliminar el asiento número 1234?",
                                       "Se eliminó el Asiento número 1234."}));
    EXPECT_TRUE(f.Label2->text().isEmpty());
    EXPECT_EQ(f.NumLineas(), 0);

    boxes.clear();
    Module1::AsientoSeleccionado = 77;
    journal::VMAsiento();
    EXPECT_EQ(boxTexts(), QStringList({"No se encontró el Asiento nº 77."}));
}

TEST_F(EditorWindow, TypedEntryBalancesProposesAndSaves) {
    Form7& f = forms::form<Form7>();
    f.Toolbar1_ButtonClick(12);  // no entries: entry 0 is not found
    // The button press above leaves its own not-found message, which must not be counted with the
    // ones checked next.
    boxes.clear();
    f.Text1->setText(QString());
    f.Nuevo = true;
    f.Date1->SetValue(QDate(2024, 3, 1));
    // With no account chosen there is no line to add, so the press is refused and the grid stays
    // empty.
    f.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList({"No ha seleccionado una cuenta."}));
    boxes.clear();
    linea(f, kBanco, 100, 0);
    ASSERT_EQ(f.NumLineas(), 1);
    // TDBN1 is credit minus debit: 0 - 100 = -100. The credit proposed to close the entry is the
    // same amount with the sign turned, 100.
    EXPECT_EQ(f.TDBN1->Value(), -100);
    EXPECT_EQ(PropuestaHaber(f.NumLineas(), f.Calcula, f.TDBN1->Value()), 100);
    linea(f, kVentas, 0, 100);
    ASSERT_EQ(f.NumLineas(), 2);
    EXPECT_EQ(f.TDBN1->Value(), 0);
    EXPECT_EQ(f.Command1->text(), "&Aceptar");
    f.Command1_Click();  // balanced: saves
    EXPECT_TRUE(boxes.empty()) << boxTexts().join("|").toStdString();
    // Text1 was left empty, so the number is given by the save. The journal has no entries, and
    // the new one becomes number 1.
    EXPECT_EQ(filas(1), 2);
    EXPECT_EQ(f.NumLineas(), 0);
    EXPECT_TRUE(f.Label2->text().isEmpty());
    EXPECT_FALSE(f.Nuevo);
}

// Typed as a user types: a number that is not there, then the lines of a
// new entry, which is saved as that new entry.
TEST_F(EditorWindow, ANumberNotFoundStartsANewEntryThatSaves) {
    Form7& f = forms::form<Form7>();
    f.show();
    // QApplication::focusWidget() gives null while no window of the program is active, so the
    // window is made active before the focus is checked or keys are sent.
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.Text1);  // each layout ends on the number field
    auto tecla = [](int key, const QString& text) {
        // The target is looked up at each key, since Return and Tab may move the focus. The
        // release goes to the widget that took the press, even if the press moved the focus. A
        // failed ASSERT_NE leaves the lambda, not the test.
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
    };
    f.Text1->setFocus();
    tecla(Qt::Key_1, QStringLiteral("1"));
    tecla(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(boxTexts(), QStringList({"No se encontró el Asiento nº 1."}));
    // The number that was not found is kept in both Text1 and Label2, and Nuevo marks the editor
    // as holding a new entry, so lines can be typed without choosing anything else.
    EXPECT_TRUE(f.Nuevo);
    EXPECT_EQ(f.Text1->text(), "1");
    EXPECT_EQ(f.Label2->text(), "1");
    EXPECT_EQ(QApplication::focusWidget(), f.Text1);
    boxes.clear();

    tecla(Qt::Key_Tab, QStringLiteral("\t"));  // on to the template code: the number stays
    EXPECT_NE(QApplication::focusWidget(), f.Text1);
    EXPECT_EQ(f.Text1->text(), "1");
    f.Date1->SetValue(QDate(2024, 3, 1));
    linea(f, kBanco, 100, 0);
    linea(f, kVentas, 0, 100);
    ASSERT_EQ(f.NumLineas(), 2);
    f.Command1_Click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join("|").toStdString();
    EXPECT_EQ(filas(1), 2);
    EXPECT_EQ(f.NumLineas(), 0);
}

// The balancing amount a field proposes as it takes the focus is offered in
// its "standard" text, all of it selected to be typed over; left alone it
// stays, typed over it gives way.
TEST_F(EditorWindow, TheProposedAmountIsOfferedInItsStandardTextSelected) {
    // One of debe and haber is 0 in each case. The other is the line's amount, and the field
    // entered is the one on the opposite side, where the balancing amount belongs.
    struct Caso {
        double debe, haber;   // the one line already in the grid
        bool enHaber;         // the field entered
        const char* ofrecido;
    };
    for (const Caso& k : {Caso{100.5, 0, true, "100,50"}, Caso{1234.56, 0, true, "1.234,56"},
                          Caso{0, 60, false, "60,00"}}) {
        SCOPED_TRACE(k.ofrecido);
        Form7& f = forms::form<Form7>();
        f.Nuevo = true;
        f.Date1->SetValue(QDate(2024, 3, 1));
        // A non-zero debit goes to the bank and otherwise the credit goes to sales. For the third
        // case that is a credit of 60 on sales, which the debit field then proposes to balance.
        linea(f, k.debe ? kBanco : kVentas, k.debe, k.haber);
        ASSERT_EQ(f.NumLineas(), 1);
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        inputs::AmountBox* campo = k.enHaber ? f.TDBN3 : f.TDBN2;
        // The sum stands for whichever of the two is not 0: 100.5 + 0 = 100.5, or 0 + 60 = 60.
        const double propuesta = k.debe + k.haber;
        // The first round leaves the proposal alone and the second types over it. The focus is
        // parked on Combo3 before each round, so that the field really gains it again and makes
        // its proposal anew.
        for (bool teclea : {false, true}) {
            f.Combo3->setFocus(Qt::TabFocusReason);
            campo->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            EXPECT_EQ(campo->text(), QString::fromUtf8(k.ofrecido));
            EXPECT_EQ(campo->selectedText(), QString::fromUtf8(k.ofrecido));
            if (teclea) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
                QApplication::sendEvent(campo, &press);
            }
            // The amount is read after the focus has moved on, when the field has taken in what
            // was typed: the single key 7 has replaced the selected text and shows as 7,00.
            f.Text3->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            EXPECT_EQ(campo->Value(), teclea ? 7 : propuesta);
            EXPECT_EQ(campo->text(), teclea ? QStringLiteral("7,00") : QString::fromUtf8(k.ofrecido));
        }
        // The next case needs an editor with an empty grid, so this one is unloaded with its line
        // still unsaved.
        forms::unload<Form7>();
    }
}

TEST_F(EditorWindow, AChangeLandsOnThePickedRowAndAFailedSaveKeepsTheLines) {
    // Two lines share the bank subaccount on purpose. A change matched by account could land on
    // the first of them, while the row picked below is the second.
    const int n = postEntry(QDate(2024, 5, 2), {Line(kBanco, 60, 0), Line(kBanco, 40, 0), Line(kVentas, 0, 100)});
    Module1::AsientoSeleccionado = n;
    Form7& f = forms::form<Form7>();
    journal::VMAsiento();
    f.MSFlexGrid1->setRow(2);
    f.MSFlexGrid1_DblClick();
    EXPECT_EQ(f.Command1->text(), "&Modificar");
    EXPECT_EQ(f.Label1->text(), kBanco);
    f.TDBN2->SetValue(30);
    f.Command1_Click();
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, cDebe), "60,00");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(2, cDebe), "30,00");
    // The change opens a gap: credit 100 less debit 60 + 30 leaves 10. The line added next has a
    // debit of 10, which closes it again, so that Command1 goes on to the save instead of waiting
    // for more lines.
    EXPECT_EQ(f.TDBN1->Value(), 10);

    // A line on an account the chart lacks: the save fails as a whole.
    Filas l = f.Lineas();
    l.push_back(NuevaFila("Perdida", "199999909", "x", 10, 0, "", ""));
    // PonLineas puts the rows straight into the grid, past the account lists, which do not offer
    // an account the chart lacks. Descuadre then reworks the difference from those rows.
    f.PonLineas(l);
    f.Descuadre();
    ASSERT_EQ(f.TDBN1->Value(), 0);
    f.Command1_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error: ")) << boxes[0].text.toStdString();
    EXPECT_EQ(f.NumLineas(), 4);
    // The stored entry is as it was posted: neither the 30 nor the extra line was kept, while the
    // grid still holds the four lines for another try. SQLite writes real amounts with a decimal,
    // hence 60.0.
    EXPECT_EQ(openYear().scalar("SELECT group_concat(Debe, '/') FROM Diario WHERE NAs = ?", {n}).toString(),
              "60.0/40.0/0.0");
}

TEST_F(EditorWindow, DateOnlyChangeAsksAndKeepsTheLinesSectors) {
    const int n = postEntry(QDate(2024, 5, 2), {Line(kBanco, 60, 0), Line(kVentas, 0, 60)});
    // The sector goes on the second line alone, so that the check at the end can tell a sector
    // kept on its own line from one lost or spread over the entry.
    openYear().execute("UPDATE Diario SET Sector = 'Tienda' WHERE NAp = 2");
    Module1::AsientoSeleccionado = n;
    Form7& f = forms::form<Form7>();
    journal::VMAsiento();
    f.Date1->SetValue(QDate(2024, 6, 1));
    // Answering no leaves the stored date as it was but keeps the new one in the editor, so the
    // second press asks the same question again.
    answers = {msgbox::vbNo};
    f.Command1_Click();
    EXPECT_EQ(openYear().scalar("SELECT MAX(Fecha) FROM Diario").toString(), "2024-05-02");
    answers = {msgbox::vbYes};
    f.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList({"Está seguro de que desea guardar los cambios?",
                                       "Está seguro de que desea guardar los cambios?"}));
    // The first line shows nothing after its colon because its sector is an empty text. A null
    // sector would make the whole joined value null, and group_concat would leave that line out.
    EXPECT_EQ(openYear().scalar("SELECT group_concat(Fecha || ':' || Sector, ' ') FROM Diario WHERE NAs = ?", {n})
                  .toString(),
              "2024-06-01: 2024-06-01:Tienda");
}

// The date field takes today's date, or the year's first day, whenever it
// gains the focus, on an entry loaded by number too: the save then asks
// before it changes the stored date. "+" opens the calendar and goes on to
// the field; a date picked there is not replaced.
TEST_F(EditorWindow, TheDateTakesTodayOnFocusAndKeepsACalendarPick) {
    const int n = postEntry(QDate(2024, 5, 2), {Line(kBanco, 60, 0), Line(kVentas, 0, 60)});
    Module1::AsientoSeleccionado = n;
    Form7& f = forms::form<Form7>();
    journal::VMAsiento();
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    ASSERT_EQ(f.Date1->Text(), "02/05/2024");
    f.Date1->setFocus();
    EXPECT_EQ(f.Date1->Value(), Module1::InicioEjercicio);  // today lies outside the test year
    // Gaining the focus has already replaced the date in the field, so this press is a real change
    // to a stored entry and must ask. The answer no keeps 2 May in the journal.
    answers = {msgbox::vbNo};
    f.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList({"Está seguro de que desea guardar los cambios?"}));
    EXPECT_EQ(openYear().scalar("SELECT MAX(Fecha) FROM Diario").toString(), "2024-05-02");

    f.Date1->setFocus();
    int k = '+';
    f.Date1->KeyPress(k);
    EXPECT_EQ(k, '+');
    ASSERT_TRUE(f.MV1->isVisible());
    EXPECT_EQ(f.MV1->Value(), Module1::InicioEjercicio);
    // The date is set and then DateClick is called, which together stand for a mouse pick: the
    // first moves the calendar and the second tells the editor that a day was chosen.
    f.MV1->SetValue(QDate(2024, 7, 9));
    f.MV1->DateClick(QDate(2024, 7, 9));
    EXPECT_EQ(QApplication::focusWidget(), f.Date1);
    // The pick sends the focus back to Date1, and gaining the focus is what normally writes
    // today's date or the first day of the year. The picked 9 July has to survive that.
    EXPECT_EQ(f.Date1->Value(), QDate(2024, 7, 9));
    EXPECT_FALSE(f.MV1->isVisible());
}

// A double-click on a grid without lines loads nothing and ends with the
// failure report; the action button keeps its caption.
TEST_F(EditorWindow, ADoubleClickOnAnEmptyGridReportsAFailure) {
    Form7& f = forms::form<Form7>();
    ASSERT_EQ(f.NumLineas(), 0);
    f.MSFlexGrid1_DblClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error: ")) << boxes[0].text.toStdString();
    // A double-click on a real line turns the caption to &Modificar. Here no row was picked, so
    // the button must not offer to change one.
    EXPECT_EQ(f.Command1->text(), "&Aceptar");
}

TEST_F(EditorWindow, TheAccountPickerWritesAreaAndSubaccountByNumber) {
    addAccount("157200907", "Banco Uno");  // the same name as another subaccount
    Form7& f = forms::form<Form7>();
    // "F7" names the editor as the one to receive the choice. The area comes out as 1, the first
    // digit of the number, and the row has to be found by number, since a search for "Banco Uno"
    // could stop at 157200901.
    ASSERT_TRUE(accounts::selector::Entregar("F7", accounts::selector::Elegir("Banco Uno", "157200907", "Imagenes")));
    EXPECT_EQ(f.Combo5->currentText(), "1");
    EXPECT_EQ(f.Combo2->currentText(), "157200907");
    EXPECT_EQ(f.Combo1->currentText(), "Banco Uno");
    EXPECT_EQ(f.Label7[0]->text(), "0,00");
}

// The entry editor's account list leaves parked subaccounts out; the picker
// lists them. Choosing one is refused there and then, the picker staying.
TEST_F(EditorWindow, ThePickerKeepsItsCallerWhenTheEditorRefusesAParkedSubaccount) {
    addAccount("157200908", "Banco Aparcado");
    // With this flag, and Desde set to the open year, the subaccount is missing from the editor's
    // lists but still appears in the picker's grid.
    openYear().execute("UPDATE Cuentas SET Aparcada = 1, Desde = ? WHERE NCuenta = '157200908'", {kYear});
    Form7& f = forms::form<Form7>();
    Form73::AbrirSelector("F7", 1);
    Form73& p = forms::form<Form73>();
    // Finds a subaccount's row in the picker by the number in column 2, or gives -1 when it is not
    // listed. The check that follows therefore proves that the picker does list the parked one.
    auto fila = [&](const QString& numero) {
        for (int r = 2; r < p.FG1->Rows(); ++r)
            if (p.FG1->TextMatrix(r, 2) == numero) return r;
        return -1;
    };
    ASSERT_GT(fila("157200908"), 0);
    p.FG1->setRow(fila("157200908"));
    p.Command7->click();
    EXPECT_EQ(boxTexts(), QStringList({"Error: La subcuenta 157200908 Banco Aparcado no está en la lista."}));
    ASSERT_TRUE(forms::isLoaded<Form73>());
    EXPECT_TRUE(p.isVisible());
    // Origen records who asked for an account. It has to outlive the refusal, or the second choice
    // below would not reach the editor.
    EXPECT_EQ(p.Origen, "F7");
    EXPECT_EQ(f.Combo1->currentIndex(), -1);

    p.FG1->setRow(fila(kBanco));
    // An accepted choice unloads the picker, so p must not be used after this click; whether it is
    // still there is asked of forms::isLoaded.
    p.Command7->click();
    EXPECT_FALSE(forms::isLoaded<Form73>());
    EXPECT_EQ(f.Combo2->currentText(), kBanco);
}

// A subaccount added in the accounts window while the editor shows an area:
// the editor's lists take it without a word of their own ("No hay Cuentas
// creadas." is said once, when the user chose an area that has none), and
// the subaccount chosen stays chosen.
TEST_F(EditorWindow, ASubaccountAddedElsewhereRefillsTheListsWithoutAWord) {
    Form7& f = forms::form<Form7>();
    // No subaccount of this test belongs to area 5, so choosing it gives the message once and
    // leaves the lists empty.
    f.Combo5->setCurrentIndex(f.Combo5->findText("5"));
    f.Combo5_Click();
    ASSERT_EQ(boxTexts(), QStringList{"No hay Cuentas creadas."});
    boxes.clear();
    Form73::AbrirDesdeMenu();
    Form73& c = forms::form<Form73>();
    // Creates a subaccount through the accounts window as a user would. Its Combo1 takes the area
    // as a list index, so 1 is area 1, whereas the editor's Combo5 is searched by its text.
    const auto alta = [&c](int area, const QString& nombre) {
        c.Combo1->setCurrentIndex(area);
        c.Combo1_Click();
        c.Combo2->setCurrentIndex(0);
        c.Text1->setText(nombre);
        c.Command1->click();
    };
    // The new subaccount belongs to area 6 and the editor shows area 5. Its refilled list is still
    // empty, and that must not bring the message back.
    alta(6, QStringLiteral("Gasto nuevo"));
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
    EXPECT_EQ(f.Combo1->count(), 0);

    f.Combo5->setCurrentIndex(f.Combo5->findText("1"));
    f.Combo5_Click();
    f.Combo1->setCurrentIndex(f.Combo2->findText(kBanco));
    f.Combo1_Click();
    boxes.clear();
    alta(1, QStringLiteral("Banco Dos"));
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
    EXPECT_GE(f.Combo1->findText(QStringLiteral("Banco Dos")), 0);
    // A refill can shift the rows, so the choice is checked by number and by name, and both lists
    // must still stand at the same index: the editor reads the number from the row chosen by name.
    EXPECT_EQ(f.Combo2->currentText(), kBanco);
    EXPECT_EQ(f.Combo1->currentText(), "Banco Uno");
    EXPECT_EQ(f.Combo1->currentIndex(), f.Combo2->currentIndex());
}

// The editor brought up to date after a switch, with an area chosen that
// has no subaccounts there either: one message, the refill's own.
TEST_F(EditorWindow, TheRefillAfterASwitchSaysOnlyWhatItKeptAndEmptied) {
    testsupport::PrincipalParaCambios(kYear);
    // The second company is a copy of this one, so it has the bank subaccount too and has nothing
    // in area 5 either.
    testsupport::CopiarEmpresa(dataRoot(), companyFolder());
    Form7& f = forms::form<Form7>();
    f.Toolbar1_ButtonClick(12);  // a new entry
    f.Text1->setText(QString());
    f.Nuevo = true;
    f.Date1->SetValue(QDate(2024, 3, 1));
    // A line not yet saved gives the refill something of the user's to account for in its message.
    linea(f, kBanco, 100, 0);
    ASSERT_EQ(f.NumLineas(), 1);
    f.Combo5->setCurrentIndex(f.Combo5->findText("5"));
    f.Combo5_Click();
    // Drops the message given by choosing the empty area, so that what is counted afterwards comes
    // from the switch and the refill.
    boxes.clear();
    testsupport::AbrirOtraEmpresa();
    // The editor brings itself up to date when its window is activated. The window is not shown in
    // this test, so the event is sent by hand.
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
    ASSERT_EQ(boxes.size(), 1u) << boxTexts().join(u'|').toStdString();
    EXPECT_NE(boxTexts().front(), "No hay Cuentas creadas.");
    EXPECT_EQ(f.Combo5->currentText(), "5");
}

// A stored entry loaded before a switch is let go by the refill: the editor
// is then a new entry of what is open, and the next entry typed into it is
// posted there, whether the switch was of company or of year; nothing is
// written into what was open.
TEST_F(EditorWindow, AfterASwitchLetsAStoredEntryGoTheNextEntryTypedIsPosted) {
    testsupport::PrincipalParaCambios(kYear);
    // Posted before the company is copied, so the copy holds an entry 1 as well. The year created
    // afterwards starts with no entries.
    postEntry(QDate(2024, 5, 2), {Line(kBanco, 100, 0), Line(kVentas, 0, 100)}, 1);
    const QString nuestra = yearPath();
    const QString otraEmpresa = QDir(testsupport::CopiarEmpresa(dataRoot(), companyFolder())).filePath("Norval2024.mdb");
    const QString otroAnio = createYear(2025);
    addAccount(kBanco, "Banco Uno", 2025);
    addAccount(kVentas, "Ventas Uno", 2025);
    forms::form<Form1>().Combo1->addItem("2025");
    // Lists the entries of a given year file through a connection of its own, whichever company or
    // year is open. The inner query puts the rows in entry and line order before they are joined
    // into one text.
    const auto asientos = [this](const QString& ruta) {
        return db::Connection(ruta, key())
            .scalar("SELECT group_concat(NAs || ':' || NCuenta || ':' || Debe || ':' || Haber, ' ') FROM "
                    "(SELECT * FROM Diario ORDER BY NAs, NAp)")
            .toString();
    };
    const struct {
        const char* que;
        void (*cambiar)();
        QString ruta;
        QString antes;  // the entries there before, then the one typed
    } casos[] = {
        {"company", testsupport::AbrirOtraEmpresa, otraEmpresa, "1:157200901:100.0:0.0 1:370000902:0.0:100.0 "},
        {"year", testsupport::AbrirOtroEjercicio, otroAnio, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // The pass before left the other company or year open, so each pass begins by going back
        // to the first one.
        companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {"2024", "2025"}, false);
        QWidget fuera;  // where the user is while switching
        fuera.show();
        Module1::AsientoSeleccionado = 1;
        Form7& f = forms::form<Form7>();
        journal::VMAsiento();
        f.show();
        testsupport::ActivarComoElSistema(&f);
        testsupport::EntregarEventos();
        ASSERT_EQ(f.NumLineas(), 2);
        // A concept typed into its box, where the focus stays.
        f.Combo3->setFocus();
        // This text is still being edited when the window loses the focus, so the switch happens
        // with typing in progress.
        f.Combo3->setEditText("Cobro");
        testsupport::ActivarComoElSistema(&fuera);
        testsupport::EntregarEventos();
        c.cambiar();
        boxes.clear();
        testsupport::TraerConClic(&f);
        testsupport::EntregarEventos();
        ASSERT_EQ(boxes.size(), 1u);  // the refill's words
        EXPECT_TRUE(boxes[0].text.contains("Esta ventana se ha puesto al día")) << boxes[0].text.toStdString();
        EXPECT_EQ(f.NumLineas(), 0);
        boxes.clear();
        // The date has to fall in the year now open: 2025 after the year switch, and still 2024
        // after the company switch.
        f.Date1->SetValue(QDate(c.ruta == otroAnio ? 2025 : 2024, 3, 1));
        linea(f, kBanco, 40, 0);
        linea(f, kVentas, 0, 40);
        ASSERT_EQ(f.NumLineas(), 2);
        f.Command1_Click();
        // An editor still holding the stored entry would ask before saving changes to it. No box
        // at all shows that the lines were posted as a new entry.
        EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
        EXPECT_EQ(f.NumLineas(), 0);
        // The new entry follows the last one in the file it goes to. The copied company already
        // has entry 1, so it becomes 2; the empty year gives it 1.
        const QString nuevo = QString::number(c.antes.isEmpty() ? 1 : 2);
        EXPECT_EQ(asientos(c.ruta).toStdString(),
                  (c.antes + nuevo + ":157200901:40.0:0.0 " + nuevo + ":370000902:0.0:40.0").toStdString());
        EXPECT_EQ(asientos(nuestra).toStdString(), "1:157200901:100.0:0.0 1:370000902:0.0:100.0");
        forms::unload(&f);
        // A deferred deletion normally waits for the event loop. Sending those events now makes
        // sure that the old window is gone before the next pass builds its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(EditorWindow, ZoomStaysWithinBounds) {
    Form7& f = forms::form<Form7>();
    // Forty presses are more than the range needs. At the step of 0,5 seen at the end, going from
    // 6 to 20 takes 28, so both limits are reached and then pressed against.
    for (int i = 0; i < 40; ++i) f.Toolbar1_ButtonClick(6);
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "FontSize", "F7"), "20");
    for (int i = 0; i < 40; ++i) f.Toolbar1_ButtonClick(7);
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "FontSize", "F7"), "6");
    f.Toolbar1_ButtonClick(6);
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "FontSize", "F7"), "6,5");
}

// Checks the deletion dialog's rules without a window: ComprobarForm45 takes the option and the
// three texts and gives back a message, the box to return to and the range.
TEST(Form45Choice, RefusesIncompleteOrInvertedRanges) {
    struct Caso {
        // With varios false t1 alone counts, and "12" gives desde 12 and hasta 0. With varios true
        // t2 and t3 are the ends of the range, and equal ends are refused: 5 to 5 is not a range.
        bool varios;
        const char *t1, *t2, *t3;
        const char* mensaje;
        // foco is the number of the text box that needs correcting, or 0 when the input is
        // accepted. A refusal leaves desde and hasta at 0, so no range comes with it.
        int foco, desde, hasta;
    } casos[] = {
        {false, "", "", "", "No ha introducido el nº de Asiento a eliminar.", 1, 0, 0},
        {false, "12", "", "", "", 0, 12, 0},
        {true, "", "", "9", "Tiene que introducir los números de Asientos inicial y final que se van a eliminar.", 2, 0, 0},
        {true, "", "5", "", "Tiene que introducir los números de Asientos inicial y final que se van a eliminar.", 3, 0, 0},
        {true, "", "5", "5", "El nº del Asiento inicial tiene que ser inferior al del final.", 2, 0, 0},
        {true, "", "5", "9", "", 0, 5, 9},
    };
    for (const Caso& k : casos) {
        const EleccionForm45 r = ComprobarForm45(k.varios, k.t1, k.t2, k.t3);
        EXPECT_EQ(r.mensaje, QString::fromUtf8(k.mensaje));
        EXPECT_EQ(r.foco, k.foco);
        EXPECT_EQ(r.desde, k.desde);
        EXPECT_EQ(r.hasta, k.hasta);
    }
}

TEST_F(EditorWindow, MenuDeletesARangeSkippingUnusedNumbersAndTheCloseBoxCancels) {
    // Number 7 is left out to make a gap inside the range 5 to 9, and 10 lies just past its end.
    // The number also serves as the day and the amount of its entry.
    for (int nas : {5, 6, 8, 9, 10}) postEntry(QDate(2024, 1, nas), {Line(kBanco, nas, 0), Line(kVentas, 0, nas)}, nas);
    Module1::AsientoSeleccionado = 6;  // chosen earlier in a grid
    // The driver stands in for the user at a modal dialog. Closing the dialog must cancel, without
    // falling back on entry 6, which is still selected from before.
    window::setModalDriver([](QWidget* w) { w->close(); });
    journal::EliminarAsientosMenu(nullptr);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(filas(6), 2);

    window::setModalDriver([](QWidget* w) {
        auto* d = qobject_cast<Form45*>(w);
        ASSERT_TRUE(d);
        d->Option2->click();
        d->Text2->setText("5");
        d->Text3->setText("9");
        d->Command1->click();
    });
    answers = {msgbox::vbYes};
    journal::EliminarAsientosMenu(nullptr);
    EXPECT_EQ(boxTexts(), QStringList({"Está seguro de que desea eliminar desde el Asiento número 5 hasta el Asiento número 9?"}));
    // Entries 5, 6, 8 and 9 are gone, and the missing 7 neither stopped the run nor raised a
    // message. Entry 10 shows that the range ends where it was told to.
    EXPECT_EQ(openYear().scalar("SELECT group_concat(DISTINCT NAs) FROM Diario").toString(), "10");
}

TEST_F(EditorWindow, PeriodicEntryRefusesLongNamesAndTheCloseBoxWritesNothing) {
    Form7& f = forms::form<Form7>();
    // The last day of January is chosen because the next month has no day 31. The next date must
    // fall back to the end of February, which is the 29th in 2024.
    f.Date1->SetValue(QDate(2024, 1, 31));
    f.PonLineas({NuevaFila("Banco Uno", kBanco, "Cuota", 50, 0, "", ""),
                 NuevaFila("Ventas Uno", kVentas, "Cuota", 0, 50, "", "")});
    f.Descuadre();
    // The first name has 31 characters, one over the limit, so it is refused and the name is asked
    // for again; the second attempt gets the valid one.
    QStringList nombres = {QString(31, 'n'), "Cuota mensual"};
    QString fechaMostrada;
    bool cerrar = true;
    // Two kinds of dialog pass through this one driver, told apart by their type: the one that
    // asks for the name and then the periodicity dialog. The flag cerrar is captured by reference,
    // so changing it later switches the second dialog from being closed to being accepted.
    window::setModalDriver([&](QWidget* w) {
        if (auto* ib = qobject_cast<window::InputBoxDialog*>(w)) {
            ib->Text1.setText(nombres.isEmpty() ? QString() : nombres.takeFirst());
            ib->Command1.click();
        } else if (auto* d = qobject_cast<Form59*>(w)) {
            fechaMostrada = d->Label3->text();
            if (cerrar)
                d->close();
            else
                d->Command1->click();
        }
    });
    answers = {msgbox::vbYes};
    f.HacerPeriodico();
    EXPECT_EQ(fechaMostrada, "29/02/2024");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].text.contains("30 caracteres")) << boxes[1].text.toStdString();
    // Closing the periodicity dialog leaves this mark in FProx, and nothing is written although a
    // valid name had already been given.
    EXPECT_EQ(f.FProx, Form59::kCancelado);
    EXPECT_EQ(openBavar().scalar("SELECT COUNT(*) FROM Periodicos").toInt(), 0);

    nombres = {"Cuota mensual"};
    cerrar = false;
    answers = {msgbox::vbYes};
    f.HacerPeriodico();
    EXPECT_EQ(f.Per, 12);
    // One row is stored for each line of the entry, so the pair of dates appears twice. The start
    // stays on 31 January while the next date is 29 February.
    EXPECT_EQ(openBavar().scalar("SELECT group_concat(FechaIni || '>' || FechaProx, ' ') FROM Periodicos").toString(),
              "2024-01-31>2024-02-29 2024-01-31>2024-02-29");
}

}  // namespace

TEST_F(EditorWindow, NewVatLineGetsItsRecordThroughTheDialogInTheEntrysTransaction) {
    const QString iva = "447200905", prov = "240000906";
    addAccount(iva, "IVA soportado");
    addAccount(prov, "Proveedor Uno");
    {
        db::Connection c = openYear();
        // The rate ties the subaccount to VAT, which is what makes a line on it ask for a VAT
        // record. The next insert gives the supplier the details that go with that record.
        c.execute("INSERT INTO TiposIVA (NCuenta, Porcentaje, Clase) VALUES (?, 21, 'IVA')", {iva});
        c.execute("INSERT INTO CliPro (NCuenta, NIF) VALUES (?, 'B2')", {prov});
    }
    Form7& f = forms::form<Form7>();
    // Puts a balanced purchase in the grid: 100 + 21 in debit against 121 in credit. The two extra
    // lines of the broken variant cancel out at 10 each, so the entry still balances and the
    // failure comes from the write, not from the balance check.
    auto entrada = [&](bool rota) {
        Filas l = {NuevaFila("Banco Uno", kBanco, "Compra", 100, 0, "", ""),
                   NuevaFila("IVA soportado", iva, "Compra", 21, 0, "", ""),
                   NuevaFila("Proveedor Uno", prov, "Compra", 0, 121, "", "")};
        if (rota) {  // a line on an account the chart lacks: the journal write fails
            l.push_back(NuevaFila("Perdida", "199999909", "x", 10, 0, "", ""));
            l.push_back(NuevaFila("Perdida", "199999909", "x", 0, 10, "", ""));
        }
        f.PonLineas(l);
        f.Descuadre();
        // Both marks are set by hand because the lines were placed without going through the line
        // fields.
        f.Nuevo = f.Varió = true;
        f.Date1->SetValue(QDate(2024, 4, 9));
    };
    auto registros = [&] { return openYear().scalar("SELECT COUNT(*) FROM DatosIVA").toInt(); };

    int shown = 0;
    bool aceptar = false;
    window::setModalDriver([&](QWidget* w) {
        auto* d = qobject_cast<Form3*>(w);
        ASSERT_TRUE(d);
        ++shown;
        EXPECT_EQ(d->Origen, "F7");
        // The VAT line is the second of the entry. Its amount of 21 is offered as the quota, and
        // the base of 100 agrees with it at 21 %.
        EXPECT_EQ(d->NApunte, 2);
        EXPECT_EQ(d->Label4.text(), " 21,00");
        EXPECT_EQ(d->Text1.text().trimmed(), "100,00");
        if (!aceptar) {
            d->Command3.click();
            return;
        }
        // The supplier is found by number in Combo2 and chosen by the same index in Combo1, where
        // the names are.
        d->Combo1.setCurrentIndex(d->Combo2.findText(prov));
        d->Text2.setText("F-9");
        d->Command1_Click();
    });

    entrada(false);
    f.Command1_Click();  // cancelled: nothing written, the lines stay
    EXPECT_EQ(filas(1), 0);
    EXPECT_EQ(f.NumLineas(), 3);

    aceptar = true;
    entrada(true);
    // This time the dialog is accepted, so the VAT record is ready before the journal lines are
    // written. The bad account then makes the write fail, and both must be undone together.
    f.Command1_Click();  // the record goes back with the failed entry
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.back().text.startsWith("Error: ")) << boxes.back().text.toStdString();
    EXPECT_EQ(registros(), 0);
    EXPECT_EQ(filas(1), 0);

    entrada(false);
    f.Command1_Click();
    // The dialog came up once for each of the three presses: neither the cancelled nor the failed
    // save left an answer behind for the next one to use.
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(filas(1), 3);
    db::Connection c = openYear();
    // The join follows IdIVA from the record to the journal line that carries it. A single row
    // means that one line is linked, the one on the VAT subaccount, while the record itself names
    // the supplier.
    db::Statement s = c.prepare("SELECT v.NCuenta, v.CP, v.Fecha, v.NFactura, v.Base, v.Cuota, d.NCuenta FROM DatosIVA v "
                                "JOIN Diario d ON d.IdIVA = v.IdIVA");
    ASSERT_TRUE(s.step());
    EXPECT_EQ(QStringList({s.text(0), s.text(1), s.text(2), s.text(3), s.text(6)}),
              QStringList({prov, "P", "2024-04-09", "F-9", iva}));
    EXPECT_DOUBLE_EQ(s.real(4), 100);
    EXPECT_DOUBLE_EQ(s.real(5), 21);
    EXPECT_FALSE(s.step());
    // No VAT record is left pending once the entry is stored, so the next entry cannot pick this
    // one up.
    EXPECT_EQ(Module1::DatosIVAPend.Ultima(), 0);
}

TEST_F(EditorWindow, ConceptKeysReachTheComboItselfAsTheyDoWhenTyped) {
    Form7& f = forms::form<Form7>();
    f.show();
    auto tecla = [&](int key, const QString& texto) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, texto);
        QApplication::sendEvent(f.Combo3, &e);
    };
    f.Combo3->setEditText(QString(40, 'x'));
    tecla(Qt::Key_Return, "\r");  // 40 characters: every key but Backspace is refused
    // The form's own focusWidget() is asked, not the application's, because it keeps its answer
    // even if the window is not the active one.
    EXPECT_NE(f.focusWidget(), f.TDBN2);
    f.Combo3->setEditText("Compra con IVA");
    tecla(Qt::Key_Return, "\r");
    // With 14 characters the box is below its limit, so Return is accepted and moves on to the
    // debit amount without altering the concept.
    EXPECT_EQ(f.focusWidget(), f.TDBN2);
    EXPECT_EQ(f.Combo3->currentText(), "Compra con IVA");
}

TEST_F(EditorWindow, OnlyCtrlAndDigitsMakeATemplateCodeOtherCtrlKeysAreTheBoxs) {
    Form1& principal = forms::form<Form1>();
    QStringList posted;
    // Replaces the action that would post a template entry with one that notes the code, so the
    // test sees which codes were completed and posts nothing.
    principal.AsTipo = [&](const QString& c) { posted << c; };
    Form7& f = forms::form<Form7>();
    f.show();
    f.activateWindow();
    // Activation may arrive some rounds of events later, so it is waited for, but at most 50
    // rounds. The check on the focus below fails if it never came.
    for (int i = 0; i < 50 && QApplication::activeWindow() != &f; ++i) QApplication::processEvents();
    QLineEdit* caja = f.Text2;  // the template-code box
    caja->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), caja);
    struct Tecla {
        int key;
        Qt::KeyboardModifiers mods;
    };
    const auto C = Qt::ControlModifier;
    const Tecla ctrl{Qt::Key_Control, C};
    struct Caso {
        const char* que;
        std::vector<Tecla> teclas;
        QStringList codigos;
        QString texto;  // the box's text afterwards, typed from "12"
    };
    // A code is three digits pressed with Ctrl held, kept as text so that 007 keeps its zeros. Any
    // other key drops the digits so far: after Ctrl+1 and Ctrl+C, the keys Ctrl+2 and Ctrl+3 make
    // two digits and post nothing. Pressing Ctrl again does not count as another key.
    const std::vector<Caso> casos = {
        {"Ctrl, 0, 0, 7", {ctrl, ctrl, {Qt::Key_0, C}, {Qt::Key_0, C}, {Qt::Key_7, C}}, {"007"}, "12"},
        {"keypad digits", {ctrl, {Qt::Key_4, C | Qt::KeypadModifier}, {Qt::Key_0, C | Qt::KeypadModifier},
                           {Qt::Key_2, C | Qt::KeypadModifier}}, {"402"}, "12"},
        {"Ctrl+A twice", {ctrl, {Qt::Key_A, C}, ctrl, {Qt::Key_A, C}}, {}, "12"},
        {"Ctrl+A, then 7 typed", {ctrl, {Qt::Key_A, C}, {Qt::Key_7, Qt::NoModifier}}, {}, "7"},
        {"a letter ends a begun code", {ctrl, {Qt::Key_1, C}, {Qt::Key_C, C}, {Qt::Key_2, C}, {Qt::Key_3, C}}, {}, "12"},
        {"a new code after the letter", {ctrl, {Qt::Key_1, C}, {Qt::Key_V, C}, ctrl, {Qt::Key_0, C}, {Qt::Key_1, C},
                                         {Qt::Key_5, C}}, {"015"}, "12"},
        {"a plain key ends a begun code", {ctrl, {Qt::Key_1, C}, {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_2, C},
                                           {Qt::Key_3, C}}, {}, "12"},
    };
    for (const Caso& k : casos) {
        posted.clear();
        // CodPer holds the digits of an unfinished code between keys. It is emptied so that the 2
        // and 3 left by one case cannot complete a code in the next.
        principal.CodPer.clear();
        caja->setText("12");
        caja->setCursorPosition(2);
        for (const Tecla& t : k.teclas) {
            QString texto;
            // Plain digits carry their character, as when typed; keys with Ctrl are sent without
            // text. Qt's codes for the digit keys equal their character codes, so the key can be
            // turned straight into the text.
            if (t.mods == Qt::NoModifier && t.key >= Qt::Key_0 && t.key <= Qt::Key_9) texto = QChar(t.key);
            QKeyEvent e(QEvent::KeyPress, t.key, t.mods, texto);
            QApplication::sendEvent(caja, &e);
        }
        EXPECT_EQ(posted, k.codigos) << k.que;
        EXPECT_EQ(caja->text(), k.texto) << k.que;  // Ctrl+A selected all; the 7 replaced it
        EXPECT_TRUE(boxes.empty()) << k.que << ": " << boxTexts().join("|").toStdString();
        boxes.clear();
    }
}

// The entry editor's twelve toolbar buttons stand about 600 twips square at
// the designed size, all shown, and grow with the window.
TEST_F(EditorWindow, TheToolbarButtonsAre600TwipsSquareAndGrow) {
    Form7& f = forms::form<Form7>();
    f.show();
    for (const double veces : {1.0, 1.5}) {
        SCOPED_TRACE(veces);
        // DesignSize is in twips, and at 15 twips a pixel a button of 600 twips is 40 pixels wide.
        // At one and a half times the size, a font scale of 1.5 would make it 60.
        f.resize(f.C1Elastic1->DesignSize() * veces / 15);
        QApplication::processEvents();
        const QList<QAction*> botones = f.Toolbar1->actions();
        ASSERT_EQ(botones.size(), 12);
        for (QAction* a : botones) {
            const QWidget* b = f.Toolbar1->widgetForAction(a);
            ASSERT_TRUE(b && b->isVisible());
            EXPECT_NEAR(b->width(), 600 / 15.0 * f.C1Elastic1->FontScale(), 1.5);
            EXPECT_EQ(b->height(), b->width());
            // Both points are mapped to the form's coordinates before they are compared, since the
            // button and the number field have different parents. The bottom of a grown button
            // must not pass the top of that field.
            EXPECT_LE(b->mapTo(&f, QPoint(0, b->height())).y(), f.Text1->mapTo(&f, QPoint(0, 0)).y());
        }
    }
}
