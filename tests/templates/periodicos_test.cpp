// The periodic entries' list and editor driven through their controls on
// real files: listing, opening, the line editor, saving, deleting and
// printing.

#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "support/Dicho.h"
#include "templates/Controles.h"
#include "templates/EdicionPeriodicos.h"
#include "templates/Form62.h"
#include "templates/Form63.h"
#include "templates/ImpresionPeriodicos.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>


#include <ostream>

// This test is a separate program unit and needs its own overload; without it googletest would not
// print a QString as readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
using namespace templates;

namespace {

const QString kBanco = QStringLiteral("157200901");
// Sharing a name makes any lookup by name ambiguous, so a line that loses its subaccount number
// shows up as a wrong account.
const QString kBanco2 = QStringLiteral("157200902");  // the same name as kBanco
const QString kLuz = QStringLiteral("662800901");

// One stored line of a periodic entry. The first four members are given in every use and the
// others have defaults: periodicity 12, which the editor shows as "Mensual", a null sector and the
// concept "Recibo". Values are given by position, so the order of the members matters.
struct Fila {
    QString nombre;
    QString ncuenta;
    double debe, haber;
    QVariant periodicidad = 12;
    QVariant sector = QVariant();
    QString concepto = QStringLiteral("Recibo");
    QString documento = QString();
};

// Keeps the accounts and sectors in the year's file and the periodic entries in the company's, and
// offers helpers to write entries, read them back and open them in the editor.
class Periodicos : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount(kBanco, "Banco Uno");
        addAccount(kBanco2, "Banco Uno");
        addAccount(kLuz, "Luz oficina");
        openYear().exec("INSERT INTO Sectores (Sector) VALUES ('Norte'); INSERT INTO Sectores (Sector) VALUES ('Sur');");
    }
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    // Appends the rows in the order given, all with the same two dates. Calling it several times
    // is how a test makes entries with different dates, or parts the rows of one name from each
    // other. Dates are stored as year-month-day and shown by the windows as day/month/year.
    void poner(const std::vector<Fila>& filas, const QString& ini = "2024-01-15", const QString& prox = "2024-03-15") {
        db::Connection b = openBavar();
        for (const Fila& f : filas)
            b.execute("INSERT INTO Periodicos (Nombre, Periodicidad, FechaIni, FechaProx, Sector, NCuenta, Concepto, "
                      "Debe, Haber, Documento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {f.nombre, f.periodicidad, ini, prox, f.sector, f.ncuenta, f.concepto, f.debe, f.haber,
                       f.documento});
    }
    // The stored rows of a name, one text each, in the order written.
    QStringList guardadas(const QString& nombre) {
        // In SQLite joining a null with || makes the whole text null, so the two columns that may
        // be null here are spelled out as 'null'. That also keeps a null sector apart from an
        // empty one. Ordering by IdLinea makes the order of rewritten lines part of what the tests
        // compare.
        db::Connection b = openBavar();
        db::Statement s = b.prepare(
            "SELECT ifnull(Periodicidad, 'null') || '|' || FechaIni || '|' || FechaProx || '|' || ifnull(Sector, 'null') "
            "|| '|' || NCuenta || '|' || Concepto || '|' || Debe || '|' || Haber || '|' || Documento FROM Periodicos "
            "WHERE Nombre = ? ORDER BY IdLinea");
        s.bind(1, nombre);
        QStringList out;
        while (s.step()) out << s.text(0);
        return out;
    }
    // The list shown, with the entry of that row (or name) opened in the editor.
    Form63& abrir(int fila) {
        // Goes the way of a double click: the row is set and the handler called. The handler
        // closes the list, so its reference ends here. The editor is then fetched through
        // forms::form, which gives a window even if nothing was opened; the row must be one that
        // opens.
        Form62& l = forms::show<Form62>();
        l.FilaElegida = fila;
        l.MSFlexGrid1_DblClick();
        return forms::form<Form63>();
    }
    Form63& abrir(const QString& nombre) {
        // Searches from row 1, below the heading, in column 2, the name. It gives the first match,
        // so names that look alike in the list have to be opened by row number.
        const int fila = forms::show<Form62>().MSFlexGrid1->FindRow(nombre, 1, 2);
        EXPECT_GT(fila, 0) << nombre.toStdString();
        return abrir(fila);
    }
    void cuota() {
        // The usual entry of these tests: two lines that balance at 50, with a sector on both and
        // a document on the first alone.
        poner({{"Cuota", kLuz, 50, 0, 12, "Norte", "Luz", "F-1"}, {"Cuota", kBanco, 0, 50, 12, "Norte", "Pago luz"}});
    }
    // A second year with the entry's accounts and sector.
    void otroEjercicio() {
        // The entry itself is not copied, because periodic entries live in the company's file and
        // are the same in every year. Only the accounts and the sector, which belong to a year's
        // file, have to exist in 2025 as well.
        createYear(2025);
        addAccount(kBanco, "Banco Uno", 2025);
        addAccount(kLuz, "Luz oficina", 2025);
        openYear(2025).execute("INSERT INTO Sectores (Sector) VALUES ('Norte')");
    }
    static void tecla(QWidget* w, int key, const QString& texto) {
        // The event goes straight to the widget, with no need for focus. Several callers pass 0 as
        // key, so the text is what tells the box which character was typed.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &e);
    }
};

// Rows that follow one another under the same name make one row of the list. Stored in the order
// nameless, Luz, Luz, Agua d'Or, Luz and null, they give three rows: Luz, Agua d'Or and Luz again.
TEST_F(Periodicos, TheListShowsEachRunOfOneNameOnce) {
    EXPECT_EQ(forms::show<Form62>().MSFlexGrid1->Rows(), 1);
    // The list is unloaded so that the next showing reads the table afresh.
    forms::unload<Form62>();
    poner({{"", kLuz, 1, 0}});  // nameless before any listed row
    poner({{"Luz", kLuz, 10, 0}, {"Luz", kBanco, 0, 10}}, "2024-01-05", "2024-02-05");
    // The apostrophe would end a quoted text in SQL, so deleting this entry later shows that the
    // name is handled as a value.
    poner({{"Agua d'Or", kLuz, 5, 0}});
    poner({{"Luz", kLuz, 7, 0}});  // parted from its first rows
    openBavar().exec("INSERT INTO Periodicos (Nombre, NCuenta) VALUES (NULL, '662800901')");
    Form62& l = forms::show<Form62>();
    DataGrid* g = l.MSFlexGrid1;
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->TextMatrix(0, 1), "Fecha Prox.");
    EXPECT_EQ(QStringList({g->TextMatrix(1, 0), g->TextMatrix(1, 1), g->TextMatrix(1, 2)}).join('|'),
              "05/01/2024|05/02/2024|Luz");
    EXPECT_EQ(g->TextMatrix(2, 2), "Agua d'Or");
    EXPECT_EQ(g->TextMatrix(3, 2), "Luz");

    // The heading row and below the last row open nothing.
    for (int fila : {0, 4}) {
        // Row 4 equals the number of rows and so lies one past the last. A double click there has
        // to leave by the same clean-up as a normal one, which is why the busy state is checked
        // too.
        l.FilaElegida = fila;
        l.MSFlexGrid1_DblClick();
        EXPECT_FALSE(forms::isLoaded<Form63>());
        EXPECT_FALSE(window::isBusy(&l));
    }

    // Deleting by name, apostrophe and all; a name gone meanwhile is reported.
    l.FilaElegida = 2;
    // The answers are set before the call, because the question is asked and answered inside it.
    answers = {msgbox::vbNo};
    l.mnuEliminarAs_Click();
    EXPECT_EQ(boxTexts().value(0), "Está seguro de que desea eliminar el asiento periódico Agua d'Or?");
    EXPECT_EQ(g->Rows(), 4);
    answers = {msgbox::vbYes};
    l.mnuEliminarAs_Click();
    EXPECT_EQ(g->Rows(), 2);  // the two runs of Luz now follow one another
    EXPECT_TRUE(guardadas("Agua d'Or").isEmpty());
    // The rows are removed behind the list's back, so the window still shows an entry that is no
    // longer stored.
    openBavar().exec("DELETE FROM Periodicos WHERE Nombre = 'Luz'");
    boxes.clear();
    l.FilaElegida = 1;
    answers = {msgbox::vbYes};
    l.mnuEliminarAs_Click();
    // Box 0 is the question and box 1 the failure. The list is filled again even so, and the stale
    // row disappears from it.
    EXPECT_EQ(boxTexts().value(1), "No se pudo eliminar el asiento.");
    EXPECT_EQ(g->Rows(), 1);
}

// Two entries that an earlier build stored under names alike but for a
// trailing blank: each row of the list opens, saves and deletes its own.
TEST_F(Periodicos, NamesAlikeButForABlankAreToldApartByTheirRows) {
    // The two entries differ in amounts and dates as well as in the blank, so every later check
    // can tell which of them was touched.
    poner({{"Alquiler", kLuz, 600, 0}, {"Alquiler", kBanco, 0, 600}});
    poner({{"Alquiler ", kLuz, 75, 0}, {"Alquiler ", kBanco, 0, 75}}, "2024-02-01", "2024-04-01");
    // The brackets make a trailing blank visible, and taking the debit rows alone gives one item
    // for each entry. When no row is left group_concat gives null, which reads as an empty text.
    const auto filas = [this] {
        return openBavar()
            .scalar("SELECT group_concat('[' || Nombre || ']' || Debe, ';') FROM (SELECT Nombre, Debe FROM Periodicos "
                    "WHERE Debe > 0 ORDER BY IdLinea)")
            .toString();
    };
    DataGrid* g = forms::show<Form62>().MSFlexGrid1;
    // The heading and two rows: the stored names differ, so the entries are not joined although
    // both are shown without the blank.
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(1, 2), "Alquiler");
    EXPECT_EQ(g->TextMatrix(2, 2), "Alquiler");
    EXPECT_TRUE(g->ColHidden(Form62::kFila));

    Form63& e = abrir(2);
    EXPECT_EQ(e.Label2->text(), "Alquiler");
    EXPECT_EQ(e.Label3->text(), "01/02/2024");
    EXPECT_EQ(e.MSFlexGrid1->TextMatrix(1, kpDebe), "75,00");
    // Saved, its rows keep the name they were stored under.
    e.Text2->setText("01/05/2024");
    answers = {msgbox::vbYes};
    e.Command1_Click();
    // Changing the date brings up a question first, so the result is the last box.
    EXPECT_EQ(boxTexts().last(), "Modificación realizada.");
    EXPECT_EQ(filas(), "[Alquiler]600.0;[Alquiler ]75.0");
    // Two dates remain in the table: the first entry kept its own, and the second took the new one
    // on both its lines.
    EXPECT_EQ(openBavar().scalar("SELECT group_concat(DISTINCT FechaProx) FROM Periodicos").toString(),
              "2024-03-15,2024-05-01");

    Form62& l = forms::show<Form62>();
    ASSERT_EQ(l.MSFlexGrid1->Rows(), 3);
    l.FilaElegida = 2;
    answers = {msgbox::vbYes};
    l.mnuEliminarAs_Click();
    // Deleting the entry with the blank leaves the other one whole, which the next lines confirm
    // by opening it at 600.
    EXPECT_EQ(filas(), "[Alquiler]600.0");
    ASSERT_EQ(l.MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(abrir(1).MSFlexGrid1->TextMatrix(1, kpDebe), "600,00");
    forms::unload<Form63>();
    Form62& otra = forms::show<Form62>();
    otra.FilaElegida = 1;
    answers = {msgbox::vbYes};
    otra.mnuEliminarAs_Click();
    EXPECT_EQ(filas(), "");
}

// Checks every part of the editor after opening, including a line whose account is not in the
// chart, and then opens a second entry into the same window.
TEST_F(Periodicos, OpeningFillsTheEditorAndClosesTheList) {
    poner({{"Alquiler", kLuz, 600, 0, 12, QVariant(), "Alquiler local", "A-7"},
           {"Alquiler", kBanco, 0, 600, 12, QVariant(), "Pago"},
           {"Alquiler", "999999999", 0, 0, 12}});  // an account missing from the chart
    Form63& f = abrir(1);
    EXPECT_FALSE(forms::isLoaded<Form62>());
    EXPECT_TRUE(f.isVisible());
    // The unknown account is reported once and does not stop the opening: its line stays in the
    // grid with its number and an empty name.
    EXPECT_EQ(boxTexts(), QStringList{"Error en la cuenta."});
    EXPECT_EQ(f.Label2->text(), "Alquiler");
    EXPECT_EQ(f.Label3->text(), "15/01/2024");
    EXPECT_EQ(f.Text2->text(), "15/03/2024");
    EXPECT_EQ(f.Label8->text(), "15/03/2024");
    EXPECT_EQ(f.Combo4->currentText(), "Mensual");
    EXPECT_EQ(f.Label10->text(), "3");
    EXPECT_EQ(f.Combo5->currentIndex(), -1);  // null sector
    EXPECT_EQ(f.Label16->text(), "-1");
    EXPECT_EQ(f.Label17->text(), "Area");
    EXPECT_EQ(f.Command1->text(), "&Aceptar");
    // The account box stays locked until a line is being added or changed.
    EXPECT_FALSE(f.Combo1Libre());
    DataGrid* g = f.MSFlexGrid1;
    ASSERT_EQ(g->Rows(), 4);
    const char* esperadas[3][7] = {{"Luz oficina", "Alquiler local", "600,00", "0,00", "662800901", "", "A-7"},
                                   {"Banco Uno", "Pago", "0,00", "600,00", "157200901", "", ""},
                                   {"", "Recibo", "0,00", "0,00", "999999999", "", ""}};
    // The grid's row 0 is the heading, hence the shift by one. Column 5 is empty in all three
    // lines.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < kColsPeriodico; ++c) EXPECT_EQ(g->TextMatrix(r + 1, c), esperadas[r][c]) << r << ',' << c;
    EXPECT_EQ(f.Label7->text(), "0,00");

    // Reopened from the menu, the list is filled again; another entry replaces what the editor held.
    poner({{"Seguro", kLuz, 90, 0, 6, "Sur"}, {"Seguro", kBanco, 0, 90, 6, "Sur"}});
    Form63& g2 = abrir(2);
    // The editor was never closed, so the same object is filled again. Three rows afterwards, and
    // not six, show that the earlier entry's lines were cleared first.
    EXPECT_EQ(&g2, &f);
    EXPECT_EQ(g2.Label2->text(), "Seguro");
    EXPECT_EQ(g2.Combo4->currentText(), "Bimensual");
    EXPECT_EQ(g2.Combo5->currentText(), "Sur");
    EXPECT_EQ(g2.Label16->text(), "1");
    EXPECT_EQ(g2.MSFlexGrid1->Rows(), 3);
}

// Command1 has three uses, told by its caption: "&Añadir" puts a new line into the grid,
// "&Modificar" puts an opened line back, and "&Aceptar" saves the whole entry. The test goes
// through the first two and then deletes every line.
TEST_F(Periodicos, TheLineEditorChecksAddsChangesAndDeletes) {
    cuota();
    Form63& f = abrir(1);
    f.Command3_Click();
    EXPECT_EQ(f.Command1->text(), "&Añadir");
    EXPECT_TRUE(f.Combo1Libre());

    struct Caso {
        bool cuenta;
        const char *debe, *haber, *mensaje;
    };
    // The cases cover the checks on a line: no account, no amount, an amount that is not a number,
    // and amounts on both sides. With 100 and a lone comma the debit is good, yet the line is
    // refused because the comma is not a number.
    for (const Caso& c : std::vector<Caso>{
             {false, "1", "", "No ha seleccionado una cuenta."},
             {true, "", "", "Tiene que introducir el importe, bien en el DEBE o en el HABER."},
             {true, "1x", "", "El importe introducido no es válido."},
             {true, "100", ",", "El importe introducido no es válido."},
             {true, "0,5", "0,5", "El importe hay que introducirlo sólo en el DEBE o en el HABER."},
         }) {
        ui::Elige(f.Combo6, "1");
        f.Combo1->setCurrentIndex(c.cuenta ? 0 : -1);
        f.Text5->setText(c.debe);
        f.Text6->setText(c.haber);
        // Emptied for every case, so that the comparison sees this case's message alone.
        boxes.clear();
        f.Command1_Click();
        EXPECT_EQ(boxTexts(), QStringList{c.mensaje}) << c.debe << '/' << c.haber;
        // A refused line leaves the grid as it was: the heading and the two lines of the entry.
        EXPECT_EQ(f.MSFlexGrid1->Rows(), 3);
    }

    // A debit of 100 with no credit, on the second of two subaccounts of one name.
    ASSERT_TRUE(ui::EligeNumero(f.Combo1, f.Combo2, kBanco2));
    f.Combo3->setEditText("Comisión");
    f.Text5->setText("100");
    f.Text6->clear();
    f.Text1->setText("D-9");
    boxes.clear();
    f.Command1_Click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    ASSERT_EQ(f.MSFlexGrid1->Rows(), 4);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, kpDebe), "100,00");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, kpHaber), "0,00");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, kpNCuenta), kBanco2);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, kpDocumento), "D-9");
    // The balance is credits less debits. The debits are now 50 and 100 and the credit is 50, so
    // 50 - 150 gives -100.
    EXPECT_EQ(f.Label7->text(), "-100,00");
    EXPECT_EQ(f.Command1->text(), "&Aceptar");
    EXPECT_FALSE(f.Combo1Libre());
    // This flag marks the entry as changed; without a change, accepting the entry does nothing.
    EXPECT_TRUE(f.Varió);

    // Opened, the line shows its own subaccount, amounts without grouping, its document.
    f.MSFlexGrid1->setRow(3);
    // Loads the current row into the boxes and turns Command1 into the button that puts it back.
    f.Command5_Click();
    EXPECT_EQ(f.Command1->text(), "&Modificar");
    EXPECT_EQ(f.Combo2->currentText(), kBanco2);
    // Combo1 holds names and Combo2 the numbers at the same positions. Their indexes must move
    // together, or the line would be stored under the other subaccount of the same name.
    EXPECT_EQ(f.Combo1->currentIndex(), f.Combo2->currentIndex());
    EXPECT_EQ(f.Text5->text(), "100");
    EXPECT_EQ(f.Text6->text(), "0");
    EXPECT_EQ(f.Text1->text(), "D-9");
    // The row being edited is painted yellow, and it returns to grey once the line has been put
    // back.
    EXPECT_EQ(f.MSFlexGrid1->Cell(DataGrid::flexcpBackColor, 3, 0).value<QColor>(), QColor(255, 255, 128));
    f.Text5->clear();
    f.Text6->setText("100");
    f.Command1_Click();
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, kpHaber), "100,00");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, kpNCuenta), kBanco2);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, kpDocumento), "D-9");
    EXPECT_EQ(f.MSFlexGrid1->Cell(DataGrid::flexcpBackColor, 3, 3).value<QColor>(), QColor(224, 224, 224));
    // With the 100 moved to the credit side the sum is 150 - 50, and the sign turns around.
    EXPECT_EQ(f.Label7->text(), "100,00");

    // Deleting asks first; the last lines go too, and the balance is zero.
    f.MSFlexGrid1->setRow(3);
    // The answer No has to leave the line, so the three deletions below still find three lines.
    answers = {msgbox::vbNo};
    boxes.clear();
    f.Command4_Click();
    EXPECT_EQ(boxTexts().value(0), "Está seguro de que desea eliminar el Apunte correspondiente a Banco Uno?");
    EXPECT_EQ(f.MSFlexGrid1->Rows(), 4);
    for (int i = 0; i < 3; ++i) {
        // After a deletion the rows below move up, so deleting row 1 three times empties the grid.
        f.MSFlexGrid1->setRow(1);
        answers = {msgbox::vbYes};
        f.Command4_Click();
    }
    EXPECT_EQ(f.MSFlexGrid1->Rows(), 1);
    EXPECT_EQ(f.Label7->text(), "0,00");
    boxes.clear();
    f.Command5_Click();  // no line to open
    EXPECT_EQ(boxTexts(), QStringList{"Error en F7"});
}

// Types into the boxes one character at a time, because the filtering is done on key presses and
// setting the text from code would pass it by.
TEST_F(Periodicos, KeysOfTheDateAmountAndConceptBoxes) {
    cuota();
    openBavar().exec("INSERT INTO Conceptos (Codigo, Nombre) VALUES (7, 'Cuota mensual')");
    Form63& f = abrir(1);
    f.Text2->clear();
    tecla(f.Text2, Qt::Key_J, "j");
    EXPECT_EQ(boxTexts().value(0), "Debe introducir la fecha en formato 'dd/mm/aa'.");
    // Digits and both separators are let through as they come. The box filters characters and does
    // not judge whether the text is a date yet.
    for (const char* k : {"1", "5", "-", "0", "/", "4"}) tecla(f.Text2, 0, k);
    EXPECT_EQ(f.Text2->text(), "15-0/4");
    f.Text5->clear();
    for (const char* k : {"1", ".", "5", "x"}) tecla(f.Text5, 0, k);
    EXPECT_EQ(f.Text5->text(), "1,5");  // "." became the comma; the letter was dropped

    f.Combo3->setEditText("7");
    // The key goes to the combo's line edit, the widget that has the focus while someone types.
    // Return looks the text up as a concept code and puts the name in its place.
    tecla(f.Combo3->lineEdit(), Qt::Key_Return, "\r");
    EXPECT_EQ(f.Combo3->currentText(), "Cuota mensual");
    f.Combo3->setEditText("70");
    // 70 begins with the existing code 7, so this shows that the whole code has to match and not
    // just its beginning.
    tecla(f.Combo3->lineEdit(), Qt::Key_Return, "\r");
    EXPECT_EQ(f.Combo3->currentText(), "70");  // no such code: the text stays
}

// Takes one entry through four saves: unchanged, a new periodicity, a new date, and no lines left.
TEST_F(Periodicos, SavingRewritesTheEntryOnlyWhenItChanged) {
    cuota();
    // A second entry as a control: rewriting or deleting "Cuota" by its name must not touch its
    // row.
    poner({{"Otro", kLuz, 1, 0}});
    const QStringList antes = guardadas("Cuota");
    ASSERT_EQ(antes.size(), 2);

    // Nothing changed: nothing happens and the window stays.
    Form63* f = &abrir("Cuota");
    f->Command1_Click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(forms::isLoaded<Form63>());
    EXPECT_EQ(guardadas("Cuota"), antes);

    // Only the periodicity: every row rewritten with 4, lines, dates and sector kept.
    f->Combo4->setCurrentIndex(5);
    // A new periodicity is saved without any question, unlike a new date. A successful save closes
    // the editor, so the pointer has to be fetched again before the next step.
    f->Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Modificación realizada."});
    EXPECT_FALSE(forms::isLoaded<Form63>());
    EXPECT_EQ(guardadas("Cuota"),
              QStringList({"4|2024-01-15|2024-03-15|Norte|662800901|Luz|50.0|0.0|F-1",
                           "4|2024-01-15|2024-03-15|Norte|157200901|Pago luz|0.0|50.0|"}));
    EXPECT_EQ(guardadas("Otro").size(), 1);

    // A next date changed: No leaves everything; Yes puts it in both dates. The sector goes.
    f = &abrir("Cuota");
    f->Text2->setText("20/04/2024");
    answers = {msgbox::vbNo};
    boxes.clear();
    f->Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Está seguro de que desea cambiar la fecha de realización del Asiento?"});
    // Label3 holds the start date. It changes together with the next date, so after No it still
    // shows the old one.
    EXPECT_EQ(f->Label3->text(), "15/01/2024");
    // Choosing the empty item stores an empty text and not a null, which is why nothing stands
    // between the two bars in the rows expected below.
    ui::Elige(f->Combo5, "");
    answers = {msgbox::vbYes};
    boxes.clear();
    f->Command1_Click();
    EXPECT_EQ(boxTexts().last(), "Modificación realizada.");
    // The question has been answered Yes this time: 20 April stands as start date and as next date
    // in both rows.
    EXPECT_EQ(guardadas("Cuota"),
              QStringList({"4|2024-04-20|2024-04-20||662800901|Luz|50.0|0.0|F-1",
                           "4|2024-04-20|2024-04-20||157200901|Pago luz|0.0|50.0|"}));

    // Every line deleted: the entry is gone.
    f = &abrir("Cuota");
    for (int i = 0; i < 2; ++i) {
        f->MSFlexGrid1->setRow(1);
        answers = {msgbox::vbYes};
        f->Command4_Click();
    }
    boxes.clear();
    // Saving an entry without lines removes its stored rows and writes none, which deletes it; the
    // message is the same as for any other save.
    f->Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Modificación realizada."});
    EXPECT_FALSE(forms::isLoaded<Form63>());
    EXPECT_TRUE(guardadas("Cuota").isEmpty());
    EXPECT_EQ(guardadas("Otro").size(), 1);
}

// As binary fractions 0.1 + 0.2 gives slightly more than 0.3, so comparing the sums directly would
// refuse a balanced entry. Rounded to cents both sides are 30.
TEST_F(Periodicos, TheBalanceIsComparedInCents) {
    poner({{"Reparto", kLuz, 0.1, 0}, {"Reparto", kLuz, 0.2, 0}, {"Reparto", kBanco, 0, 0.3}});
    Form63& f = abrir(1);
    EXPECT_EQ(f.Label7->text(), "0,00");
    f.MSFlexGrid1->setRow(3);
    f.Command5_Click();
    f.Text6->setText("0,8");  // half a unit short of the debits
    // With a line open this click puts it back into the grid; the same click further down, with no
    // line open, tries to save the entry.
    f.Command1_Click();
    EXPECT_EQ(f.Label7->text(), "0,50");
    boxes.clear();
    f.Command1_Click();
    // The balance is checked when the entry is saved and not when a line is changed, so an entry
    // may be out of balance while it is being edited.
    EXPECT_EQ(boxTexts(), QStringList{"El asiento está descuadrado."});
    EXPECT_TRUE(forms::isLoaded<Form63>());
    f.MSFlexGrid1->setRow(3);
    f.Command5_Click();
    f.Text6->setText("0,3");
    f.Command1_Click();
    boxes.clear();
    f.Command1_Click();  // 0.1 + 0.2 against 0.3: balanced
    EXPECT_EQ(boxTexts(), QStringList{"Modificación realizada."});
}

// A save deletes the stored rows and writes the new ones, so a failure halfway must undo both. Two
// failures are tried: one in the middle of the writing and one on opening the file.
TEST_F(Periodicos, AFailedRewriteLeavesTheEntryAsItWas) {
    cuota();
    const QStringList antes = guardadas("Cuota");
    Form63& f = abrir(1);
    // The change is needed for the save to be tried at all.
    f.Combo4->setCurrentIndex(7);
    // The rows are deleted; the second write fails.
    openBavar().exec("CREATE TRIGGER falla BEFORE INSERT ON Periodicos WHEN NEW.NCuenta = '157200901' "
                     "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    // The trigger refuses the bank line, which is written second. By then the old rows are deleted
    // and the first new one is in, so the stored entry survives only if the whole rewrite is one
    // transaction.
    f.Command1_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error: ")) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains("disco lleno"));
    EXPECT_TRUE(forms::isLoaded<Form63>());
    // The editor keeps its lines and the new periodicity, so nothing has to be typed again before
    // another attempt.
    EXPECT_EQ(f.MSFlexGrid1->Rows(), 3);
    EXPECT_EQ(f.Combo4->currentText(), "Anual");
    EXPECT_EQ(guardadas("Cuota"), antes);
    EXPECT_FALSE(window::isBusy(&f));

    // Nor does a company file that cannot be opened write anything.
    ASSERT_TRUE(QFile::rename(bavarPath(), bavarPath() + ".aparte"));
    boxes.clear();
    f.Command1_Click();
    // The file gets its name back before the results are checked, because a failed ASSERT leaves
    // the test at once.
    ASSERT_TRUE(QFile::rename(bavarPath() + ".aparte", bavarPath()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error: "));
    EXPECT_TRUE(forms::isLoaded<Form63>());
}

// Opens and puts back both lines of an entry whose two accounts have the same name, then saves.
// Going from the name back to a number would turn both into the same subaccount.
TEST_F(Periodicos, TwoAccountsOfOneNameKeepTheirNumbersThroughASave) {
    poner({{"Traspaso", kBanco2, 75, 0}, {"Traspaso", kBanco, 0, 75}});
    Form63& f = abrir(1);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, kpCuenta), f.MSFlexGrid1->TextMatrix(2, kpCuenta));
    for (int r : {1, 2}) {
        f.MSFlexGrid1->setRow(r);
        f.Command5_Click();
        // The line's own number has to be selected, not the first one that has this name.
        EXPECT_EQ(f.Combo2->currentText(), r == 1 ? kBanco2 : kBanco);
        f.Combo3->setEditText(QStringLiteral("Traspaso %1").arg(r));
        f.Command1_Click();
    }
    // Inside the loop this button put lines back; with no line open it now saves the entry.
    f.Command1_Click();
    EXPECT_EQ(boxTexts().last(), "Modificación realizada.");
    // The rows were stored with a null sector, and after the save the field is an empty text.
    EXPECT_EQ(guardadas("Traspaso"), QStringList({"12|2024-01-15|2024-03-15||157200902|Traspaso 1|75.0|0.0|",
                                                  "12|2024-01-15|2024-03-15||157200901|Traspaso 2|0.0|75.0|"}));
}

// Deleting from the editor asks first. No leaves the window and the rows; Yes removes the rows and
// closes the window.
TEST_F(Periodicos, DeletingTheEntryFromTheEditor) {
    cuota();
    Form63& f = abrir(1);
    answers = {msgbox::vbNo};
    f.Command6_Click();
    EXPECT_EQ(boxTexts().value(0), "Está seguro de que desea eliminar el asiento periódico Cuota?");
    EXPECT_TRUE(forms::isLoaded<Form63>());
    answers = {msgbox::vbYes};
    f.Command6_Click();
    EXPECT_FALSE(forms::isLoaded<Form63>());
    EXPECT_TRUE(guardadas("Cuota").isEmpty());
}

// An entry opened in one company, then another opened whose chart lacks
// one of its subaccounts and whose year lacks its sector: the print says
// what went and prints nothing, the editor keeps the rest; "Eliminar
// Asiento" then deletes nothing of an entry of that name in the company open
// (the user never opened it) and closes. A click into the list after the
// switch lists the open company's entries.
TEST_F(Periodicos, AnEntryKeptAcrossACompanySwitchDeletesNothingThere) {
    cuota();
    // The second company is a copy of the first one's files, so it has an entry "Cuota" of its
    // own. That is what makes a deletion by name dangerous after the switch.
    const QString otra = QDir(dataRoot()).filePath("Emp002");
    ASSERT_TRUE(QDir().mkpath(otra));
    for (const QString& n : QDir(companyFolder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(companyFolder()).filePath(n), QDir(otra).filePath(n))) << n.toStdString();
    {
        // The account and the sector are removed from the copy alone. The block closes both
        // connections before the editor is opened.
        db::Connection y(QDir(otra).filePath(QStringLiteral("Norval%1.mdb").arg(kYear)), key());
        y.execute("DELETE FROM Cuentas WHERE NCuenta = ?", {kLuz});
        y.execute("DELETE FROM Sectores WHERE Sector = 'Norte'");
        db::Connection b(QDir(otra).filePath("Bavar.mdb"), key());
        b.execute("INSERT INTO Periodicos (Nombre, Periodicidad, FechaIni, FechaProx, NCuenta, Concepto, Debe, Haber) "
                  "VALUES ('Alquiler', 12, '2024-01-01', '2024-02-01', ?, 'Alquiler', 0, 9)",
                  {kBanco});
    }
    Form63& f = abrir(1);
    ASSERT_EQ(f.MSFlexGrid1->Rows(), 3);
    ASSERT_EQ(f.Combo5->currentText(), "Norte");
    // The switch is no more than this variable, and no window is told of it. A window finds out at
    // its next command or when it is activated, and brings its contents into line then.
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    {
        printer::Recorder r;
        f.Command7_Click();
        EXPECT_TRUE(r.documents().empty());
    }
    // A single box reports the outcome: the sector is gone, the date and the periodicity stay, and
    // the lines are listed apart because one of the two was lost.
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Sector"}, {"Fecha próx. Asiento", "Periodicidad"}, {"Apuntes"})});
    ASSERT_TRUE(forms::isLoaded<Form63>());
    // The heading and the bank line; the other line went with its account.
    ASSERT_EQ(f.MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, kpNCuenta), kBanco);
    EXPECT_EQ(f.Combo5->currentIndex(), -1);
    EXPECT_EQ(f.Label2->text(), "Cuota");

    const auto filasDe = [&](const QString& nombre) {
        db::Connection b(QDir(otra).filePath("Bavar.mdb"), key());
        return b.scalar("SELECT count(*) FROM Periodicos WHERE Nombre = ?", {nombre}).toInt();
    };
    boxes.clear();
    answers = {msgbox::vbYes};
    f.Command6_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Está seguro de que desea eliminar el asiento periódico Cuota?"});
    EXPECT_FALSE(forms::isLoaded<Form63>());
    // Although the question was answered Yes, the two rows copied into the second company are
    // still there.
    EXPECT_EQ(filasDe("Cuota"), 2);
    // guardadas reads the company that is open, so the first one is set again before its rows are
    // counted.
    Module1::CarpetaEmpresa = kCompany;
    EXPECT_EQ(guardadas("Cuota").size(), 2);

    // The list, opened in the first company, shows the second's after a click.
    Form62& l = forms::show<Form62>();
    ASSERT_EQ(l.MSFlexGrid1->Rows(), 2);
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    boxes.clear();
    QEvent activa(QEvent::WindowActivate);
    // Activating the window is what a click into it does. The list then notices the other company
    // and reads its entries: the copied "Cuota" and "Alquiler" under the heading.
    QApplication::sendEvent(&l, &activa);
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Asientos Periódicos"})});
    ASSERT_EQ(l.MSFlexGrid1->Rows(), 3);
    EXPECT_EQ(l.MSFlexGrid1->TextMatrix(2, 2), "Alquiler");
    // The folder is shared by the whole program, so it is set back for whatever runs next.
    Module1::CarpetaEmpresa = kCompany;
}

// After a switch of year, the line commands pressed without a click into
// the editor first say what the open year kept: no check of the line or the
// date of their own, no line opened or removed on that press.
TEST_F(Periodicos, EachLineCommandAfterAYearSwitchFirstSaysWhatIsOpen) {
    cuota();
    otroEjercicio();
    const QStringList antes = guardadas("Cuota");
    // An emptied date is not among what was kept.
    const QStringList todos = {"Fecha próx. Asiento", "Periodicidad", "Sector", "Apuntes"};
    // Each item pairs a name for the failure message with the press to try. Two of them would
    // normally be refused, for want of a chosen line or of a date, and here the message about the
    // year has to come before that refusal.
    const std::vector<std::pair<const char*, std::function<void(Form63&)>>> ordenes = {
        {"Modificar Apunte sin fila", [](Form63& f) { f.MSFlexGrid1->setRow(0); f.Command5_Click(); }},
        {"Modificar Apunte", [](Form63& f) { f.MSFlexGrid1->setRow(1); f.Command5_Click(); }},
        {"Eliminar Apunte", [](Form63& f) { f.MSFlexGrid1->setRow(1); f.Command4_Click(); }},
        {"Aceptar sin fecha", [](Form63& f) { f.Text2->clear(); f.Command1_Click(); }},
    };
    for (const auto& [nombre, pulsar] : ordenes) {
        SCOPED_TRACE(nombre);
        // The entry must be opened in the first year and the year changed afterwards; opened in
        // 2025 there would be no switch to report.
        Module1::EjercicioActual = kYear;
        Form63& f = abrir("Cuota");
        Module1::EjercicioActual = 2025;
        boxes.clear();
        // A Yes is waiting, so a deletion that wrongly went ahead would not stop at its question
        // and would show up in the number of rows.
        answers = {msgbox::vbYes};
        pulsar(f);
        // Exactly one box is expected. When the press emptied the date, mid(1) drops the first
        // item of the list, which is the date.
        EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, f.Text2->text().isEmpty() ? todos.mid(1) : todos)});
        EXPECT_EQ(guardadas("Cuota"), antes);
        ASSERT_TRUE(forms::isLoaded<Form63>());
        EXPECT_EQ(f.MSFlexGrid1->Rows(), 3);
        // This caption shows that the press did not open the line for changing.
        EXPECT_EQ(f.Command1->text(), "&Aceptar");
        // Closed so that the next command starts from an entry opened anew in the first year.
        f.close();
    }
    Module1::EjercicioActual = kYear;
}

// The editor's account and sector lists are of the open year: across a
// switch of year "Aceptar" writes nothing and says so; the next press
// rewrites the entry where it is stored, as the same entry.
TEST_F(Periodicos, AnEntryKeptAcrossAYearSwitchIsRewrittenOnlyOnTheNextPress) {
    cuota();
    otroEjercicio();
    const QStringList antes = guardadas("Cuota");
    Form63& f = abrir("Cuota");
    // Made before the switch, this change has to survive it: the second press stores it as
    // periodicity 4.
    f.Combo4->setCurrentIndex(5);
    Module1::EjercicioActual = 2025;
    boxes.clear();
    // The first press after the switch is spent on telling what was kept.
    f.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Fecha próx. Asiento", "Periodicidad", "Sector", "Apuntes"})});
    EXPECT_EQ(guardadas("Cuota"), antes);
    ASSERT_TRUE(forms::isLoaded<Form63>());
    boxes.clear();
    // The editor now belongs to 2025, and the same button saves. The entry is rewritten in the
    // company's file, so its dates in 2024 remain.
    f.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Modificación realizada."});
    EXPECT_EQ(guardadas("Cuota"),
              QStringList({"4|2024-01-15|2024-03-15|Norte|662800901|Luz|50.0|0.0|F-1",
                           "4|2024-01-15|2024-03-15|Norte|157200901|Pago luz|0.0|50.0|"}));
    Module1::EjercicioActual = kYear;
}

// Prints a long entry on a short page to check the headings, the alignment of amounts, the cutting
// of long names and the page break.
TEST_F(Periodicos, TheEntryPrintoutGoesOnToANewPage) {
    const QString largo = QStringLiteral("Una cuenta con un nombre tan largo que no cabe en su columna");
    addAccount("662800902", largo);
    std::vector<Fila> filas{{"Cuota", "662800902", 1234.5, 0}};
    // Sixty lines in all, the first a debit and 59 on the bank. Only the first bank line carries
    // the 1234.5, so the entry balances and the printed difference is 0,00.
    for (int i = 0; i < 59; ++i) filas.push_back({"Cuota", kBanco, 0, i == 0 ? 1234.5 : 0});
    poner(filas);
    Form63& f = abrir(1);
    // The company's name in the page heading is taken from the main window, so it is set before
    // printing.
    forms::form<Form1>().Nombre = kCompanyName;
    printer::Recorder r(11906, 8000);
    f.Command7_Click();
    ASSERT_EQ(r.documents().size(), 1u);
    const printer::RecordedDocument& d = r.documents()[0];
    // The entry goes to the printer without a printer dialog.
    EXPECT_EQ(r.dialogsShown(), 0);
    ASSERT_GE(d.pages.size(), 2u);
    const printer::RecordedPage& p = d.pages[0];
    EXPECT_EQ(p.texts().mid(0, 9),
              QStringList({"Empresa de Pruebas", "Asiento periódico: Cuota", "Fecha próximo vencimiento: 15/03/2024",
                           "Periodicidad: Mensual", "Descuadre: 0,00", "Cuenta", "Concepto", "Debe", "Haber"}));
    // Amounts end at their column's right edge.
    const printer::Item* debe = p.find("1.234,50");
    ASSERT_NE(debe, nullptr);
    // The position is that of the text's left side, so the right edge is that plus the width in
    // its own font. One unit is allowed for rounding.
    EXPECT_NEAR(debe->x + printer::textWidth(debe->font, debe->text), 8700, 1);
    const printer::Item* haber = p.find("Haber");
    EXPECT_NEAR(haber->x + printer::textWidth(haber->font, haber->text), 10500, 1);
    // The long name is cut to its beginning that fits in 2500 twips.
    const printer::Item* cuenta = p.find("Una cuenta");
    ASSERT_NE(cuenta, nullptr);
    // The beginning of the name has to be left untouched: a cut that added dots or dropped letters
    // in the middle would fail here.
    EXPECT_TRUE(largo.startsWith(cuenta->text));
    EXPECT_LT(cuenta->text.size(), largo.size());
    EXPECT_LE(printer::textWidth(cuenta->font, cuenta->text), 2500);
    // The next page starts with the headings again; every line is printed.
    EXPECT_EQ(d.pages[1].texts().value(0), "Empresa de Pruebas");
    EXPECT_TRUE(d.pages[1].texts().contains("Cuenta"));
    // Each bank line prints the account's name once, so counting the name over all pages finds a
    // line lost or repeated at a page break.
    int lineas = 0;
    for (const auto& pg : d.pages)
        for (const auto& it : pg.items)
            if (it.kind == printer::Item::Text && it.text == "Banco Uno") ++lineas;
    EXPECT_EQ(lineas, 59);
    // No text may cross the bottom of the page, here 8000 high, with one unit of tolerance; a page
    // break made one line too late fails at this point.
    for (const auto& pg : d.pages)
        for (const auto& it : pg.items) EXPECT_LE(it.y + printer::lineHeight(it.font), 8000 + 1) << it.text.toStdString();
}

TEST_F(Periodicos, TheListPrintoutGoesOnToANewPage) {
    std::vector<Fila> filas;
    // The names all differ because rows of the same name in a row would be listed once. The number
    // is padded to two digits, from "Entrada 00" to "Entrada 39".
    for (int i = 0; i < 40; ++i) filas.push_back({QStringLiteral("Entrada %1").arg(i, 2, 10, QChar('0')), kLuz, 1, 0});
    poner(filas);
    Form62& l = forms::show<Form62>();
    forms::form<Form1>().Nombre = kCompanyName;
    // Forty rows do not fit in a height of 6000, so the list has to continue on a second page.
    printer::Recorder r(11906, 6000);
    l.Command2_Click();
    ASSERT_EQ(r.documents().size(), 1u);
    const printer::RecordedDocument& d = r.documents()[0];
    ASSERT_GE(d.pages.size(), 2u);
    EXPECT_EQ(d.pages[0].texts().mid(0, 5), QStringList({"Empresa de Pruebas", "Listado de Asientos Periódicos",
                                                         "Fecha Ini.", "Fecha Próx.", "Nombre Asiento Periódico"}));
    EXPECT_TRUE(d.pages[1].texts().contains("Nombre Asiento Periódico"));
    // The texts of all pages joined in order: the first and last entry are both printed, and in
    // the order of the list.
    const QStringList todo = d.texts();
    EXPECT_TRUE(todo.contains("Entrada 00"));
    EXPECT_TRUE(todo.contains("Entrada 39"));
    EXPECT_LT(todo.indexOf("Entrada 00"), todo.indexOf("Entrada 39"));
}

}  // namespace
