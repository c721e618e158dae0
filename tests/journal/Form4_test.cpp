/*
 * Drives the posting window, its VAT dialog and the concept, VAT-account and account-picker
 * windows through their controls, then checks the grid, the message boxes and the databases. A
 * typical test opens a two-line entry with abierta(), places an amount with a first press of
 * Command1_Click and writes the entry with a second, after which diario() reads the journal back.
 * Modal windows are handled by the function given to window::setModalDriver and message boxes take
 * their replies from answers, so both must be set before the press that needs them. Module1 and
 * journal::CSigue hold state that outlives a window.
 */
#include "accounts/Form35.h"
#include "accounts/Form73.h"
#include "platform/inputs.h"
#include "accounts/selector.h"
#include "journal/Form3.h"
#include "journal/Form59.h"
#include "journal/Form4.h"
#include "journal/Form48.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include "support/Fixture.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

using namespace journal;

namespace {

// SetUp adds these four accounts to the year's database for each test. kIvaSop also gets a 21 %
// VAT rate, and kProv a client/supplier record with a NIF.
const QString kBanco = QStringLiteral("157200001");
const QString kLuz = QStringLiteral("662800001");
const QString kIvaSop = QStringLiteral("447200001");
const QString kProv = QStringLiteral("240000001");

// Keeps the accounts, the two-line entry and the journal reader that the tests below share.
// Several tests call the click handlers directly, so they need no visible window or mouse.
class PostingWindow : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount(kBanco, QStringLiteral("Banco"));
        addAccount(kLuz, QStringLiteral("Luz"));
        addAccount(kIvaSop, QStringLiteral("IVA soportado"));
        addAccount(kProv, QStringLiteral("Eléctrica"));
        db::Connection c = openYear();
        c.execute(QStringLiteral("INSERT INTO TiposIVA (NCuenta, Porcentaje, Clase) VALUES (?, 21, 'IVA')"), {kIvaSop});
        c.execute(QStringLiteral("INSERT INTO CliPro (NCuenta, NIF) VALUES (?, 'B1')"), {kProv});
        // A posting leaves an account in this global. It has to start empty, because the
        // failed-write test takes an empty value as proof that nothing was posted.
        journal::CSigue.clear();
    }
    void TearDown() override {
        // The driver goes first: the lambdas given to it may hold references to locals of a test
        // that has already ended, and must not run while the windows are being unloaded.
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    // The window as the board leaves it after a first drop.
    Form4& abierta(const QString& debe, const QString& haber) {
        // Grid rows and Lineas count from 1, with row 1 the debit account and row 2 the credit
        // account. "DOS" makes one amount go to both lines: 100 becomes Debe on row 1 and Haber on
        // row 2.
        Form4& f = forms::form<Form4>();
        Lineas l(2);
        l(1, kSubcuenta) = QStringLiteral("Luz");
        l(1, kNCuenta) = debe;
        l(2, kSubcuenta) = QStringLiteral("Banco");
        l(2, kNCuenta) = haber;
        f.PonerLineas(l);
        f.DH = QStringLiteral("DOS");
        f.Date1.SetValue(QDate(2024, 3, 15));
        // The concept is set as free text, so it does not have to be in the combo's list, which is
        // empty in these tests until a concept is stored.
        f.Combo1.setEditText(QStringLiteral("Recibo de la luz"));
        return f;
    }
    QStringList diario() {
        db::Connection c = openYear();
        db::Statement s = c.prepare(QStringLiteral("SELECT NAs, NAp, NCuenta, Debe, Haber, IdIVA FROM Diario ORDER BY NAs, NAp"));
        QStringList out;
        while (s.step())
            out << QStringLiteral("%1/%2 %3 %4 %5%6")
                       .arg(s.integer(0))
                       .arg(s.integer(1))
                       .arg(s.text(2))
                       .arg(s.real(3))
                       .arg(s.real(4))
                       .arg(s.integer(5) ? QStringLiteral(" iva") : QString());
        return out;
    }
};

}  // namespace

TEST_F(PostingWindow, SecondPressPostsThePairAndUnloads) {
    Form4& f = abierta(kLuz, kBanco);
    // The first press only places the amount in the grid, and the journal is still empty after it.
    // The second press finds the entry balanced, writes it and unloads the window.
    f.TDBN1.SetValue(100);
    f.Command1_Click();
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, kDebe), QStringLiteral("100,00"));
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(2, kHaber), QStringLiteral("100,00"));
    EXPECT_TRUE(diario().isEmpty());
    f.Command1_Click();
    EXPECT_EQ(diario(), (QStringList{"1/1 662800001 100 0", "1/2 157200001 0 100"}));
    EXPECT_FALSE(forms::isLoaded<Form4>());
    EXPECT_FALSE(Module1::CargadoForm4);
    // The posting leaves its traces in shared state: the entry number, its date and, in CSigue,
    // the account of the credit line.
    EXPECT_EQ(Module1::UltimoAsiento, 1);
    EXPECT_EQ(journal::CSigue, kBanco);
    EXPECT_EQ(Module1::UltimaFecha, QDate(2024, 3, 15));
}

// The "Casación" button of a board entry: pressed from the keyboard on the
// line's cell, answered, and carried into the journal.
TEST_F(PostingWindow, MatchingButtonMarksTheLineAndThePostingKeepsTheMark) {
    Form4& f = abierta(kLuz, kBanco);
    DataGrid& g = f.MSFlexGrid1;
    EXPECT_EQ(g.ColComboList(kVencimiento), QStringLiteral("..."));
    EXPECT_EQ(g.ColComboList(kCasacion), QStringLiteral("..."));
    // Sends a space to the grid with the wanted cell current, as a keyboard user would. The event
    // goes to the grid itself, so its own key handling is tested and not only the handler behind
    // it.
    auto pulsa = [&](int row, int col) {
        g.setRow(row);
        g.setCol(col);
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(&g, &space);
    };
    // Answering No must leave the cell empty. The same press answered with Yes marks the line, and
    // since both presses ask, two identical boxes are expected.
    answers = {msgbox::vbNo};
    pulsa(2, kCasacion);
    EXPECT_TRUE(g.TextMatrix(2, kNCasacion).isEmpty());
    answers = {msgbox::vbYes};
    pulsa(2, kCasacion);
    EXPECT_EQ(boxTexts(), QStringList(2, QStringLiteral("Desea marcar este apunte como inicio de una casación?")));
    EXPECT_EQ(boxes[1].style, msgbox::vbYesNo | msgbox::vbQuestion);
    // Here "0" and empty differ: an empty cell is an unmarked line, while "0" marks the start of a
    // matching. Code that treats the two alike would lose the mark.
    EXPECT_EQ(g.TextMatrix(2, kNCasacion), QStringLiteral("0"));
    EXPECT_EQ(g.Cell(DataGrid::flexcpPicture, 2, kCasacion).toInt(), 1);
    EXPECT_EQ(g.Cell(DataGrid::flexcpPicture, 1, kCasacion).toInt(), 0);
    // No other cell of a board line opens: typing into the concept changes nothing.
    g.setRow(1);
    g.setCol(kConcepto);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&g, &x);
    EXPECT_TRUE(g.TextMatrix(1, kConcepto).isEmpty());

    f.TDBN1.SetValue(100);
    f.Command1_Click();
    f.Command1_Click();
    ASSERT_EQ(diario().size(), 2);
    db::Connection c = openYear();
    // The same difference reaches the database: the unmarked line has a NULL CasacionN and a
    // CasacionH of 0, the marked one a CasacionN of 0 and a CasacionH above 0.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario WHERE CasacionN IS NULL AND CasacionH = 0")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT NCuenta FROM Diario WHERE CasacionN = 0 AND CasacionH > 0")).toString(), kBanco);
}

// The posting window's own concept list follows the concepts window.
TEST_F(PostingWindow, ConceptListFollowsTheConceptsWindow) {
    Form4& f = abierta(kLuz, kBanco);
    // Reads the combo again on each call, so every check sees the list as the last change in the
    // other window left it.
    auto lista = [&] {
        QStringList out;
        for (int i = 0; i < f.Combo1.count(); ++i) out << f.Combo1.itemText(i);
        return out;
    };
    EXPECT_TRUE(lista().isEmpty());
    Form35& k = forms::form<Form35>();
    // The concept with code 3 is stored before the one with code 4, yet "Agua" comes first: the
    // list is sorted by text, not by code or order of entry.
    k.Text1->setText(QStringLiteral("3"));
    k.Text2->setText(QStringLiteral("Alquiler del local"));
    k.Command1->click();
    k.Text1->setText(QStringLiteral("4"));
    k.Text2->setText(QStringLiteral("Agua"));
    k.Command1->click();
    EXPECT_EQ(lista(), (QStringList{"Agua", "Alquiler del local"}));
    EXPECT_EQ(f.Combo1.currentText(), QStringLiteral("Recibo de la luz"));  // the typed concept stays

    // Code 4 already exists, so storing it again asks first and then replaces the text. The
    // posting window must show the new text in place of the old one, not both.
    answers = {msgbox::vbYes};
    k.Text1->setText(QStringLiteral("4"));
    k.Text2->setText(QStringLiteral("Agua y basuras"));
    k.Command1->click();
    EXPECT_EQ(lista(), (QStringList{"Agua y basuras", "Alquiler del local"}));

    // FilaMenu is the row the context menu acts on. It is set by hand because no real right click
    // takes place, and row 1 here is the concept with code 3.
    k.FilaMenu = 1;
    answers = {msgbox::vbYes};
    k.mnuEliminar_Click();
    EXPECT_EQ(lista(), (QStringList{"Agua y basuras"}));
}

TEST_F(PostingWindow, PeriodicEntryHasNoCellButtons) {
    Form4& f = forms::form<Form4>();
    // Origen is set after the window has loaded, so the size is changed by one pixel to make the
    // layout run again with the new value in place.
    f.Origen = QStringLiteral("F61");
    f.resize(f.size() + QSize(1, 1));
    f.show();
    QApplication::processEvents();
    for (int col : {kVencimiento, kCasacion}) EXPECT_TRUE(f.MSFlexGrid1.ColComboList(col).isEmpty()) << col;
}

TEST_F(PostingWindow, VatLineAsksItsDataAndLinksTheRecord) {
    Form4& f = abierta(kLuz, kBanco);
    f.TDBN1.SetValue(100);
    f.Command1_Click();
    // The added VAT line is posted between the expense and the bank, as the numbering 1/1, 1/2,
    // 1/3 below shows.
    f.AnadirLinea(QStringLiteral("IVA soportado"), kIvaSop);
    f.DH = QStringLiteral("H2");  // the VAT comes out of the expense: light 79, VAT 21
    f.TDBN1.SetValue(21);
    f.Command1_Click();
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, kDebe), QStringLiteral("79,00"));

    int shown = 0;
    // Stands in for the user at the VAT dialog. An ASSERT inside the lambda leaves only the
    // lambda, so shown is checked afterwards to prove that the dialog really came up, and only
    // once.
    window::setModalDriver([&](QWidget* w) {
        auto* d = qobject_cast<Form3*>(w);
        ASSERT_TRUE(d);
        ++shown;
        EXPECT_EQ(d->Label4.text(), QStringLiteral(" 21,00"));
        EXPECT_EQ(d->Label5.text(), QStringLiteral("Proveedor"));
        // The dialog works the base out from the quota and the rate, 21 / 21 % = 100,00; it does
        // not offer the 79,00 left on the expense line.
        EXPECT_EQ(d->Text1.text().trimmed(), QStringLiteral("100,00"));
        d->Combo1.setCurrentIndex(0);
        d->Text2.setText(QStringLiteral("F-7"));
        d->Command1_Click();
    });
    f.Command1_Click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(diario(), (QStringList{"1/1 662800001 79 0", "1/2 447200001 21 0 iva", "1/3 157200001 0 100"}));
    db::Connection c = openYear();
    // The join on IdIVA returns a row only if the journal line and the VAT record carry the same
    // key, so it proves the link as well as the stored values.
    db::Statement s = c.prepare(QStringLiteral(
        "SELECT v.NCuenta, v.Base, v.Cuota, v.NFactura, v.CP FROM DatosIVA v JOIN Diario d ON d.IdIVA = v.IdIVA"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), kProv);
    EXPECT_DOUBLE_EQ(s.real(1), 100);
    EXPECT_DOUBLE_EQ(s.real(2), 21);
    EXPECT_EQ(s.text(3) + s.text(4), QStringLiteral("F-7P"));
    // The VAT data waits in this shared table until the entry is written. It must be empty
    // afterwards, or the next entry would find records that are not its own.
    EXPECT_TRUE(Module1::DatosIVAPend.Ultima() == 0);
}

TEST_F(PostingWindow, CancelledVatDialogWritesNothingAndKeepsTheWindow) {
    // The debit line is itself the VAT account, so the second press has to ask for the VAT data
    // before it can write anything.
    Form4& f = abierta(kIvaSop, kBanco);
    f.TDBN1.SetValue(21);
    f.Command1_Click();
    window::setModalDriver([](QWidget* w) { static_cast<Form3*>(w)->Command3.click(); });
    f.Command1_Click();
    EXPECT_TRUE(diario().isEmpty());
    EXPECT_TRUE(forms::isLoaded<Form4>());
    // Three rows are the heading and the two lines of the entry: cancelling the dialog loses none
    // of the user's work.
    EXPECT_EQ(f.MSFlexGrid1.Rows(), 3);
}

TEST_F(PostingWindow, FailedWriteKeepsTheWindowAndReportsNoPosting) {
    // An account that Cuentas lacks: the balance row cannot be written.
    Form4& f = abierta(QStringLiteral("662899999"), kBanco);
    f.TDBN1.SetValue(50);
    f.Command1_Click();
    f.Command1_Click();
    EXPECT_TRUE(diario().isEmpty());
    ASSERT_TRUE(forms::isLoaded<Form4>());
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, kDebe), QStringLiteral("50,00"));
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.back().text.startsWith(QStringLiteral("Error: "))) << boxes.back().text.toStdString();
    // The entry number and CSigue may change only after a successful write; otherwise the program
    // would go on from an entry that does not exist.
    EXPECT_EQ(Module1::UltimoAsiento, 0);
    EXPECT_TRUE(journal::CSigue.isEmpty());
}

// Debe 10^17 against Haber 2 x 10^17 once counted as balanced (the cents
// saturated); no amount beyond 999.999.999.999,99 reaches a sum now.
TEST_F(PostingWindow, AmountsBeyondTheLimitNeverPost) {
    // The limit is set on the amount boxes of both windows, so the posting window and its VAT
    // dialog refuse the same amounts.
    for (inputs::AmountBox* b : {&forms::form<Form4>().TDBN1, &forms::form<Form3>().Text1, &forms::form<Form3>().TDBN1})
        EXPECT_EQ(b->MaxValue(), fmt::kMaxAmount);

    Form4& f = abierta(kLuz, kBanco);
    // One cent above the largest amount allowed. The first press already refuses it and leaves the
    // grid cell empty.
    f.TDBN1.SetValue(1e12);
    f.Command1_Click();
    EXPECT_EQ(boxes.back().text, QStringLiteral("El importe 1.000.000.000.000,00 supera el máximo de 999.999.999.999,99."));
    EXPECT_TRUE(f.MSFlexGrid1.TextMatrix(1, kDebe).isEmpty());

    // From here on the amounts go straight to the posting functions as text, past the limit of the
    // boxes, to show that these functions check it for themselves.
    Lineas l = f.Lineas();
    l(1, kDebe) = QStringLiteral("100.000.000.000.000.000");
    l(2, kHaber) = QStringLiteral("200.000.000.000.000.000");
    db::Connection c = openYear();
    EXPECT_THROW(Cuadra(l), db::Error);
    EXPECT_THROW(EscribirAsiento(c, l, Campos{}, Module1::TablaIVAPend(), 0), db::Error);
    // This check returns its message instead of throwing, and quotes the amount as it was typed,
    // without adding decimals.
    EXPECT_EQ(ComprobarIVA(true, false, QStringLiteral("Eléctrica"), QStringLiteral("1.000.000.000.000"), 21, 21),
              QStringLiteral("El importe 1.000.000.000.000 supera el máximo de 999.999.999.999,99."));

    // The largest amount posts to the cent.
    l(1, kDebe) = l(2, kHaber) = QStringLiteral("999.999.999.999,99");
    Campos campos;
    campos.fecha = QDate(2024, 3, 15);
    // The entry gets number 1, so the attempt that threw above has not used up a number.
    EXPECT_EQ(EscribirAsiento(c, l, campos, Module1::TablaIVAPend(), 0), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Debe FROM Diario WHERE NAp = 1")).toDouble(), 999999999999.99);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Haber FROM Diario WHERE NAp = 2")).toDouble(), 999999999999.99);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SaldoH FROM Mayor WHERE NCuenta = ?"), {kBanco}).toDouble(), 999999999999.99);
}

TEST_F(PostingWindow, VatDialogQuotaCheckAndCreditNote) {
    Form3& d = forms::form<Form3>();
    // The preset is filled in by hand, so the dialog can be tested without a posting window. 21 %
    // of 100,00 is 21,00, and the quota of 21,11 is wrong on purpose to set off the check.
    PresetIVA p;
    p.CP = QStringLiteral("P");
    p.Label4 = QStringLiteral(" 21,11");
    p.Label8 = QStringLiteral(" 21,00");
    p.Label6 = QStringLiteral(" IVA");
    p.Text1 = QStringLiteral(" 100,00");
    p.nombres = QStringList{QStringLiteral("Eléctrica")};
    p.numeros = QStringList{kProv};
    p.NumCta = kIvaSop;
    int dimens = 0;
    bool correcto = false;
    // The dialog reports back through these two pointers to locals of the test. They must be set
    // before Command1_Click, which writes to them when it accepts the data.
    d.Dimens = &dimens;
    d.IVACorrecto = &correcto;
    Module1::DatosIVAPend.Vaciar();
    d.Preparar(p, 2);
    d.Combo1.setCurrentIndex(0);
    d.Command1_Click();
    EXPECT_EQ(boxTexts().value(0), QStringLiteral("La Base no se corresponde con el Porcentaje y Cuota."));
    EXPECT_FALSE(correcto);

    // setChecked does not emit the clicked signal, so the handler is called by hand. It turns the
    // base to -100,00 and works the quota out afresh as -21,00, which removes the mismatch of 0,11
    // and lets the dialog accept.
    d.Check3.setChecked(true);
    d.Check3_Click();
    EXPECT_EQ(d.Text1.text(), QStringLiteral("-100,00"));
    EXPECT_EQ(d.Label4.text(), QStringLiteral("-21,00"));
    EXPECT_TRUE(d.Check2.isChecked());
    d.Command1_Click();
    EXPECT_TRUE(correcto);
    // The 2 given to Preparar is the position used in the pending table, and dimens returns the
    // same number.
    EXPECT_EQ(dimens, 2);
    EXPECT_DOUBLE_EQ(Module1::DatosIVAPend[2].Base, -100);
    EXPECT_EQ(Module1::DatosIVAPend[2].NCuenta, kProv);
    Module1::DatosIVAPend.Vaciar();
}

TEST_F(PostingWindow, VatAccountsWindowChangesItsGridOnlyAfterStoring) {
    addAccount(QStringLiteral("447200002"), QStringLiteral("IVA reducido"));
    Form48& f = forms::form<Form48>();
    // The row count includes the heading, so n is also the index that the next row added will
    // have.
    const int n = f.FG1.Rows();
    f.Text1.setText(QStringLiteral("10"));
    // The account is looked up by its text, because its position in the list depends on which
    // other accounts exist.
    f.Combo1.setCurrentIndex(f.Combo1.findText(QStringLiteral("IVA reducido")));
    f.Combo2.setCurrentIndex(0);
    f.Command1_Click();
    ASSERT_EQ(f.FG1.Rows(), n + 1);  // appended at the bottom
    EXPECT_EQ(f.FG1.TextMatrix(n, 0) + f.FG1.TextMatrix(n, 3), QStringLiteral("10447200002"));

    // The same subaccount again changes its row, no second row is written.
    f.Text1.setText(QStringLiteral("7,5"));
    f.Combo1.setCurrentIndex(f.Combo1.findText(QStringLiteral("IVA reducido")));
    f.Combo2.setCurrentIndex(1);
    f.Command1_Click();
    EXPECT_EQ(f.FG1.Rows(), n + 1);
    // The second store changes the rate in column 0 and the class in column 2 of the same row. The
    // row count stays at n + 1.
    EXPECT_EQ(f.FG1.TextMatrix(n, 0) + f.FG1.TextMatrix(n, 2), QStringLiteral("7,5Recargo"));
    db::Connection c = openYear();
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT Porcentaje FROM TiposIVA WHERE NCuenta = '447200002'")).toDouble(), 7.5);

    // A store that fails leaves the grid as it was.
    c.exec(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON TiposIVA BEGIN SELECT RAISE(ABORT, 'bloqueado'); END;"));
    f.Text1.setText(QStringLiteral("4"));
    f.Combo1.setCurrentIndex(f.Combo1.findText(QStringLiteral("IVA reducido")));
    f.Combo2.setCurrentIndex(0);
    f.Command1_Click();
    EXPECT_EQ(f.FG1.TextMatrix(n, 0), QStringLiteral("7,5"));
    EXPECT_TRUE(boxTexts().last().startsWith(QStringLiteral("Error: ")));
}

TEST_F(PostingWindow, ToolbarPrintsTheSheetZoomsAndSavesThePeriodicEntry) {
    Form4& f = abierta(kLuz, kBanco);
    // The sheet takes its entry number from this label, which is why "Asiento nº: 1" is expected
    // among the printed texts.
    f.Label9.setText(QStringLiteral("1"));
    f.Toolbar1_ButtonClick(4);  // no amounts placed yet: nothing to save, nothing asked
    EXPECT_TRUE(boxes.empty());
    f.TDBN1.SetValue(100);
    f.Command1_Click();

    {
        printer::Recorder r;
        f.Toolbar1_ButtonClick(1);
        ASSERT_EQ(r.documents().size(), 1u);
        EXPECT_EQ(r.dialogsShown(), 0);
        const QStringList t = r.documents()[0].texts();
        for (const char* s : {"Asiento nº: 1", "Fecha: 15/03/2024", "Luz", "Banco", "Recibo de la luz", "100,00"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
        // The sheet mentions a difference only when Debe and Haber do not match; here both are
        // 100,00.
        EXPECT_FALSE(t.join(u'|').contains(QStringLiteral("Descuadre")));
    }

    // Each press moves the font by half a point: the first gives 9,5 and two presses the other way
    // give 8,5. The size is stored with a decimal comma.
    f.Toolbar1_ButtonClick(2);
    EXPECT_EQ(settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("FontSize"), QStringLiteral("F4")),
              QStringLiteral("9,5"));
    f.Toolbar1_ButtonClick(3);
    f.Toolbar1_ButtonClick(3);
    EXPECT_EQ(settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("FontSize"), QStringLiteral("F4")),
              QStringLiteral("8,5"));

    // Saving a periodic entry opens two modal windows, first for the name and then Form59. One
    // driver serves both and tells them apart by type.
    window::setModalDriver([](QWidget* w) {
        if (auto* ib = qobject_cast<window::InputBoxDialog*>(w)) {
            ib->Text1.setText(QStringLiteral("Luz mensual"));
            ib->Command1.click();
        } else if (auto* d = qobject_cast<Form59*>(w)) {
            d->Command1->click();
        }
    });
    answers = {msgbox::vbYes};
    f.Toolbar1_ButtonClick(4);
    // A value of 12 goes with a monthly step: the entry starts on 2024-03-15 and its next date is
    // 2024-04-15. The periodic entries are read from another database than the journal.
    EXPECT_EQ(f.Per, 12);
    db::Connection b = openBavar();
    EXPECT_EQ(b.scalar(QStringLiteral("SELECT group_concat(NCuenta || ':' || Debe || ':' || Haber || ':' || FechaIni || ':' "
                                      "|| FechaProx, ' ') FROM Periodicos WHERE Nombre = 'Luz mensual'"))
                  .toString(),
              QStringLiteral("662800001:100.0:0.0:2024-03-15:2024-04-15 157200001:0.0:100.0:2024-03-15:2024-04-15"));
    EXPECT_TRUE(diario().isEmpty());  // saving as periodic posts nothing
}

TEST_F(PostingWindow, PlusInTheCounterpartListTakesThePickersChoiceByNumber) {
    // With two suppliers of the same name, a search by name could return the wrong one. Only the
    // account number tells them apart, so the picker's choice has to travel by number.
    const QString otro = QStringLiteral("240000002");
    addAccount(otro, QStringLiteral("Eléctrica"));  // the same name as another supplier
    Form3& d = forms::form<Form3>();
    PresetIVA p;
    p.CP = QStringLiteral("P");
    p.NumCta = kIvaSop;
    p.nombres = QStringList{QStringLiteral("Eléctrica")};
    p.numeros = QStringList{kProv};
    d.Preparar(p, 1);
    d.show();
    QString origen;
    // Plays the part of the account picker: it hands the choice over under the picker's own Origen
    // and closes it. Origen is kept to check that the dialog opened the picker in its own name,
    // "F3".
    window::setModalDriver([&](QWidget* w) {
        auto* picker = qobject_cast<Form73*>(w);
        ASSERT_TRUE(picker);
        origen = picker->Origen;
        accounts::selector::Entregar(picker->Origen,
                                     accounts::selector::Elegir(QStringLiteral("Eléctrica"), otro, Module1::ModoArea));
        picker->close();
    });
    QKeyEvent mas(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QApplication::sendEvent(&d.Combo1, &mas);
    EXPECT_EQ(origen, QStringLiteral("F3"));
    EXPECT_EQ(d.Combo3.currentText(), QStringLiteral("2"));
    EXPECT_EQ(d.Combo2.currentText(), otro);
    // Names and numbers sit in parallel lists, so both combos must stand at the same index or the
    // name shown would belong to another account.
    EXPECT_EQ(d.Combo1.currentIndex(), d.Combo2.currentIndex());
    EXPECT_EQ(d.NumCta, otro);

    // Enter on a focused button presses it; in the fields it never reaches a button.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&d.Command3, &enter);
    EXPECT_FALSE(d.isVisible());
}

namespace {

// "+" in the posting window's date opens the calendar and goes on to the
// date box itself.
TEST_F(PostingWindow, PlusInTheDateOpensTheCalendarAndReachesTheBox) {
    Form4& f = forms::form<Form4>();
    f.show();
    // The handler could change the key it receives, so the test checks that "+" comes back
    // unchanged and still reaches the box.
    int k = '+';
    ASSERT_TRUE(f.Date1.KeyPress);
    f.Date1.KeyPress(k);
    EXPECT_EQ(k, '+');
    EXPECT_TRUE(f.MV1.isVisible());
    EXPECT_EQ(f.MV1.Value(), Module1::InicioEjercicio);  // today lies outside the test year
    // Typed, the box keeps its date: it takes only date characters.
    f.MV1.hide();
    f.Date1.SetValue(QDate(2024, 3, 15));
    // The first half calls the handler directly; this one sends a real key event, which also
    // passes through the date box's own filter of characters.
    QKeyEvent mas(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QApplication::sendEvent(&f.Date1, &mas);
    EXPECT_TRUE(f.MV1.isVisible());
    EXPECT_EQ(f.Date1.Text(), QStringLiteral("15/03/2024"));
}

// A date outside the year is refused with the focus left on it and the
// typed text selected, never replaced by another date.
TEST_F(PostingWindow, ADateOutsideTheYearStaysTypedAndSelected) {
    Form4& f = abierta(kLuz, kBanco);
    f.show();
    // Without an active window the focus change would not work as it does for a user, and the test
    // checks both the refusal and where the focus ends.
    QApplication::setActiveWindow(&f);
    f.Date1.setFocus();
    f.Date1.selectAll();
    // Types the date one key at a time. Digits and the slash have key codes equal to their
    // character codes; only the final carriage return has to be turned into Key_Return.
    for (QChar ch : QStringLiteral("01/01/2025\r")) {
        const int key = ch == u'\r' ? int(Qt::Key_Return) : ch.unicode();
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&f.Date1, &e);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("La fecha introducida está fuera del ejercicio contable")});
    EXPECT_EQ(f.Date1.Text(), QStringLiteral("01/01/2025"));
    EXPECT_EQ(f.Date1.selectedText(), QStringLiteral("01/01/2025"));
    EXPECT_EQ(f.focusWidget(), &f.Date1);
    // Text and value part here: the box shows the refused 01/01/2025, while its value is still the
    // last valid date.
    EXPECT_EQ(f.Date1.Value(), QDate(2024, 3, 15));  // not posted with another date

    // A filled box takes the digits typed at its end as a new date.
    f.Date1.SetValue(QDate(2024, 3, 15));
    // Position 10 is the end of a dd/mm/yyyy date, where there is no room for more digits. The six
    // typed there are taken as a new date, so 200424 becomes 20/04/2024.
    f.Date1.setCursorPosition(10);
    for (QChar ch : QStringLiteral("200424\r")) {
        const int key = ch == u'\r' ? int(Qt::Key_Return) : ch.unicode();
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&f.Date1, &e);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Date1.Value(), QDate(2024, 4, 20));
}

}  // namespace

namespace {

// The grid's unit is its width in hundredths with halves to the even
// number; the concept column gives up the vertical bar's width only when the
// grid reports a change of its current cell, and a layout spreads the
// columns again without it.
TEST_F(PostingWindow, ColumnUnitRoundsHalvesToEvenAndTheBarRoomComesWithACellChange) {
    Form4& f = abierta(kLuz, kBanco);
    f.show();
    QCoreApplication::processEvents();
    DataGrid& g = f.MSFlexGrid1;
    const int barra = window::ToTwips(f.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // At 15 twips a pixel, 830 pixels are 12450 twips. A hundredth is 124.5, just the half that
    // tells the two ways of rounding apart: 124 to even, 125 upwards.
    g.resize(830, 20);  // 12450 twips: 124.5 goes to 124; the lines overflow
    ASSERT_EQ(window::ToTwips(g.width()), 12450);
    ASSERT_GT(g.Rows() * g.RowHeight(0), window::ToTwips(g.height()));
    // The fixed columns take 9 + 29 + 12 + 12 + 9 = 71 parts of 124 twips. The concept gets the
    // rest: 12450 - 8804 - 20 = 3626.
    const int partes[][2] = {{kFecha, 9}, {kSubcuenta, 29}, {kDebe, 12}, {kHaber, 12}, {kDocum, 9}};
    for (const auto& p : partes) EXPECT_EQ(g.ColWidth(p[0]), p[1] * 124) << p[0];
    const int concepto = 12450 - 71 * 124 - 20;
    EXPECT_EQ(g.ColWidth(kConcepto), concepto);  // a layout leaves the bar's room alone

    g.setRow(2);
    g.setCol(kDebe);
    EXPECT_EQ(g.ColWidth(kConcepto), concepto - barra);
    // One pixel more in height is enough to run the layout again, which gives the concept back the
    // width it had given up for the bar.
    g.resize(830, 21);
    EXPECT_EQ(g.ColWidth(kConcepto), concepto);

    // Lines that fit: a change of cell changes nothing.
    g.resize(830, 400);
    g.setRow(1);
    EXPECT_EQ(g.ColWidth(kConcepto), concepto);
}

}  // namespace

namespace {

// A load that fails on the company database reports it and goes no
// further: the window is neither centred nor dated nor marked as loaded.
TEST_F(PostingWindow, ALoadThatFailsStopsAfterItsReport) {
    const QScreen* sc = QGuiApplication::primaryScreen();
    ASSERT_NE(sc, nullptr);
    // The position that puts the middle of the window on the middle of the usable screen area.
    auto centrada = [&](const QWidget& w) { return sc->availableGeometry().center() - w.rect().center(); };
    {
        Form4& f = forms::form<Form4>();
        EXPECT_EQ(f.pos(), centrada(f));
        EXPECT_EQ(f.Date1.Value(), Module1::InicioEjercicio);  // today lies outside the test year
        EXPECT_TRUE(Module1::CargadoForm4);
        EXPECT_TRUE(boxes.empty()) << boxTexts().join("|").toStdString();
        forms::unload<Form4>();
    }
    {
        // These bytes are no SQLite database, so reading the file fails. The block also closes the
        // file, which puts the contents on disk before the window loads.
        QFile bavar(bavarPath());
        ASSERT_TRUE(bavar.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bavar.write(QByteArray(4096, 'x'));
    }
    Form4& f = forms::form<Form4>();
    ASSERT_EQ(boxes.size(), 1u) << boxTexts().join("|").toStdString();
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error: "))) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].style, msgbox::vbOKOnly);
    EXPECT_NE(f.pos(), centrada(f));
    EXPECT_TRUE(f.Date1.ValueIsNull());
    EXPECT_FALSE(Module1::CargadoForm4);
    // The list of sectors is filled before the step that fails, so it shows how far the load went
    // before it stopped.
    EXPECT_GT(f.Combo2.count(), 0);  // the sectors, read before, stay
}

}  // namespace

// The posting window's toolbar buttons stand about 800 twips square at the
// designed size, grow with the window, and leave the balances' row below
// them clear.
TEST_F(PostingWindow, TheToolbarButtonsAre800TwipsSquareAndGrow) {
    Form4& f = forms::form<Form4>();
    // The design size is in twips, and 15 twips make a pixel at the usual 96 dots per inch.
    f.resize(f.C1Elastic1.DesignSize() / 15);
    f.show();
    QApplication::processEvents();
    for (const double veces : {1.0, 1.5}) {
        SCOPED_TRACE(veces);
        f.resize(f.C1Elastic1.DesignSize() * veces / 15);
        QApplication::processEvents();
        const QList<QAction*> botones = f.Toolbar1.actions();
        ASSERT_EQ(botones.size(), 4);
        for (QAction* a : botones) {
            const QWidget* b = f.Toolbar1.widgetForAction(a);
            ASSERT_TRUE(b && b->isVisible());
            // 800 twips are 53.3 pixels, multiplied by the window's scale. The tolerance of 1.5
            // pixels leaves room for rounding to whole pixels.
            EXPECT_NEAR(b->width(), 800 / 15.0 * f.C1Elastic1.FontScale(), 1.5);
            EXPECT_EQ(b->height(), b->width());
            // Both points are translated to the window's coordinates, since the button and the
            // label may have different parents. The bottom of the button must not pass the top of
            // the label.
            EXPECT_LE(b->mapTo(&f, QPoint(0, b->height())).y(), f.Label5.mapTo(&f, QPoint(0, 0)).y());
        }
    }
}

namespace {

// The date of a line shows whole in its cell at every window face and zoom,
// as the window opens and maximised, and the columns still fit the grid:
// the concept gives up the room.
TEST_F(PostingWindow, ALinesDateShowsWholeAtEveryWindowFont) {
    struct Letra {
        const char* cara;
        int puntos;
    };
    for (const auto& [cara, puntos] : {Letra{"Arial", 9}, Letra{"Arial", 12}, Letra{"DejaVu Serif", 9},
                                       Letra{"DejaVu Serif", 12}}) {
        // The typeface and the size are set before the window is created, because it takes them up
        // as it loads. Changed later, they would not reach the window under test.
        Module1::NFuenteVentanas = QString::fromLatin1(cara);
        settings::SaveSetting("NorvaltaPro", "FontSize", "F4", QString::number(puntos));
        Form4& f = abierta(kLuz, kBanco);
        DataGrid& g = f.MSFlexGrid1;
        g.setTextMatrix(1, kFecha, QStringLiteral("17/12/2026"));
        g.setTextMatrix(2, kFecha, QStringLiteral("28/12/2026"));
        f.show();
        for (const bool maxima : {false, true}) {
            SCOPED_TRACE(std::string(cara) + " " + std::to_string(puntos) + (maxima ? " maximised" : ""));
            // The maximised state is reproduced with a fixed size, so the result does not depend
            // on the screen or on a window manager.
            if (maxima) f.resize(1024, 708);
            QApplication::processEvents();
            // The cell keeps two pixels each side of its text, and its line.
            const int sitio = g.columnWidth(kFecha) - (g.showGrid() ? 1 : 0) - 4;
            for (int fila : {1, 2}) {
                const QFontMetrics fm(g.CellFont(fila, kFecha));
                EXPECT_LE(fm.horizontalAdvance(g.TextShown(fila, kFecha)), sitio) << g.TextShown(fila, kFecha).toStdString();
            }
            // The line's first columns share the grid's width.
            int suma = 0;
            for (int c : {kFecha, kSubcuenta, kConcepto, kDebe, kHaber, kDocum}) suma += g.ColWidth(c);
            // Widening the date must not push the last column out of the grid. The concept pays
            // for it, but must still stay wider than the date.
            EXPECT_LE(suma, window::ToTwips(g.width()));
            EXPECT_GT(g.ColWidth(kConcepto), g.ColWidth(kFecha));
        }
        // The window is unloaded so that the next round builds a new one with its own font. The
        // references f and g are no longer valid after this.
        forms::unloadAll();
    }
    // The typeface is a global that unloading the windows does not reset, so it is put back for
    // the tests that follow.
    Module1::NFuenteVentanas = QStringLiteral("Arial");
}

}  // namespace
