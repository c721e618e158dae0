/*
 * Drives the tax windows through their own controls and checks what they show, store and print.
 * Sales reach the ledger and the VAT table through venta, the options window opened by opciones
 * takes a book's title and dates, and accepting it opens the book, whose print button goes through
 * FORM52. The windows come from the forms registry, which hands out the same object while a window
 * is loaded, so a test can prepare a window, act on another and then look at the first. Settings,
 * the registry and the modal driver outlive a single step, which makes the order of calls matter.
 */
#include "books/Form10.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "tax/FORM52.h"
#include "tax/Form109.h"
#include "tax/Form18.h"
#include "tax/Form25.h"
#include "tax/Form26.h"
#include "tax/Form34.h"
#include "tax/Form51.h"
#include "tax/Form93.h"
#include "tax/Form95.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <ostream>

// The overload has to sit in the namespace of QString, where googletest finds it by
// argument-dependent lookup; a failed comparison then shows the text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using testsupport::Line;

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");

QString Valor(const QString& clave) {
    return settings::GetSetting(kApp, QStringLiteral("Valores"), clave, QStringLiteral("<none>"));
}

// Gives every test here the same small chart of accounts, a way to post a sale with its VAT
// record, and a way to open a book's options.
class VentanasFiscales : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount("443000001", "Cliente Uno");
        addAccount("447700001", "IVA repercutido");
        addAccount("570000001", "Ventas");
        addAccount("660000001", "Compras");
        addAccount("157200001", "Banco");
    }
    // The driver is removed before the windows are unloaded: a test may have installed one that
    // refers to its own local variables, and those are gone once the test body has ended.
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    QDate d(int m, int day) { return QDate(kYear, m, day); }

    // Posts a sale at 21% and ties a VAT record to it, returning the entry number. A base of 100
    // gives a debit of 121 to the customer against credits of 21 for VAT and 100 for sales, so the
    // entry balances.
    int venta(const QDate& f, double base, const QString& factura, const QString& sector = QString()) {
        const int nas = postEntry(f, {Line("443000001", base * 1.21, 0), Line("447700001", 0, base * 0.21),
                                      Line("570000001", 0, base)});
        db::Connection c = openYear();
        // The next free id is one above the highest; COALESCE turns the null maximum of an empty
        // table into 0, so the first record gets 1.
        const qint64 id = c.scalar("SELECT COALESCE(MAX(IdIVA), 0) + 1 FROM DatosIVA").toLongLong();
        c.execute("INSERT INTO DatosIVA (IdIVA, NCuenta, CP, Fecha, NFactura, Base, Porcentaje, Cuota, ClaseIVA, LIVA) "
                  "VALUES (?, '443000001', 'C', ?, ?, ?, 21, ?, 'IVA', 1)",
                  {id, f.toString(Qt::ISODate), factura, base, base * 0.21});
        // The invoice exists in two tables, and this id is what joins them. The sector goes on the
        // same single line, which is where the sector filter of the issued-invoice book finds it.
        c.execute("UPDATE Diario SET IdIVA = ?, Sector = ? WHERE NAs = ? AND NAp = 2", {id, sector, nas});
        return nas;
    }

    // Opens the book options for a book as its menu entry does.
    Form25& opciones(const QString& libro) {
        // Origen belongs to the class, not to a window, so it can be set before the window is
        // obtained; the window takes its title and its choice of controls from it.
        Form25::Origen = libro;
        Form25& f = forms::form<Form25>();
        f.show();
        return f;
    }
};

TEST_F(VentanasFiscales, LasOpcionesDeLosLibrosSonUnaVentanaFija) {
    // The width is stored before the window is first loaded, in the unit that ToPixels converts
    // from. Stored later, it would come too late for the opening size.
    settings::SaveSetting("NorvaltaPro", "Opciones", "WF25", "6000");
    Form25& f = opciones(QStringLiteral("Libro de Ingresos"));
    EXPECT_EQ(f.size(), QSize(window::ToPixels(6000), window::ToPixels(3750)));  // its saved width
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// Runs the print options through four margins and first pages. The margin has a floor: 5 is taken
// and stored as 10, which gives 567 twips, while 25 gives 1417 and an empty box counts as 0.
// PagIni is one less than the page typed, so 5 gives 4, 1 gives 0 and 0 gives -1; an empty page
// box gives 0, the same as page 1.
TEST_F(VentanasFiscales, OpcionesDeImpresionAlAceptar) {
    const struct {
        const char* margen;
        float twips;
        const char* guardado;
        const char* pagina;
        int PagIni;
    } casos[] = {
        {"5", 567, "10", "", 0}, {"25", 1417, "25", "5", 4}, {"", 0, "0", "0", -1}, {"10", 567, "10", "1", 0},
    };
    // The book is loaded first and held through all the cases, because the dialog writes its
    // results into the book that Origen names.
    Form18& l = forms::form<Form18>();
    for (const auto& k : casos) {
        SCOPED_TRACE(k.margen);
        // Accepting unloads the dialog, so each pass gets a new one and the reference from the
        // pass before must not be used again.
        FORM52& d = forms::form<FORM52>();
        d.Origen = QStringLiteral("Libro de Ingresos");
        d.Text1->setText(QString::fromLatin1(k.margen));
        d.Text3->setText(QString::fromLatin1(k.pagina));
        d.Check1->setChecked(true);
        d.Command1->click();
        EXPECT_FALSE(forms::isLoaded<FORM52>());
        EXPECT_EQ(l.MargenIz, k.twips);
        EXPECT_EQ(Valor("IzqLibros"), QString::fromLatin1(k.guardado));
        EXPECT_EQ(l.PagIni, k.PagIni);
        EXPECT_TRUE(l.VerAsiento);
        EXPECT_FALSE(l.Cancelo);
    }
    // The next showing starts from the stored margin, an unticked box and
    // no first page; the invoice books take the box as ImpAsiento.
    Form26& e = forms::form<Form26>();
    FORM52& d = forms::form<FORM52>();
    // This 10 is the margin stored by the last row of casos; reordering the rows changes what is
    // expected here.
    EXPECT_EQ(d.Text1->text(), "10");
    EXPECT_FALSE(d.Check1->isChecked());
    EXPECT_TRUE(d.Text3->text().isEmpty());
    d.Origen = QStringLiteral("Libro de Facturas expedidas");
    // With nothing selected in Combo2, accepting still has to give the book and the stored setting
    // a font, and that font is Courier New.
    d.Combo2->setCurrentIndex(-1);
    d.Check1->setChecked(true);
    d.Command1->click();
    EXPECT_TRUE(e.ImpAsiento);
    EXPECT_EQ(e.NFuente, "Courier New");
    EXPECT_EQ(Valor("NFuentLibros"), "Courier New");
    // Closing without accepting is a cancel, for that book alone.
    FORM52& otra = forms::form<FORM52>();
    otra.Origen = QStringLiteral("Libro de Facturas expedidas");
    otra.Command2->click();
    EXPECT_TRUE(e.Cancelo);
    EXPECT_FALSE(l.Cancelo);
}

// The four books share one options window. Its defaults are the same for all of them, both boxes
// ticked, the whole year as range and no sector chosen; Frame2 appears for the two invoice books
// alone.
TEST_F(VentanasFiscales, ElDialogoDeLibrosSegunElLibro) {
    for (const char* libro : {"Libro de Ingresos", "Libro de Gastos", "Libro de Facturas expedidas",
                              "Libro de Facturas recibidas"}) {
        SCOPED_TRACE(libro);
        Form25& f = opciones(QString::fromLatin1(libro));
        const bool facturas = QByteArray(libro).contains("Facturas");
        EXPECT_EQ(f.windowTitle(), QString::fromLatin1(libro));
        EXPECT_EQ(f.Frame2->isVisible(), facturas);
        EXPECT_TRUE(f.Check1->isChecked() && f.Check2->isChecked());
        EXPECT_EQ(f.DTP1->Value(), d(1, 1));
        EXPECT_EQ(f.DTP2->Value(), d(12, 31));
        EXPECT_EQ(f.Combo1->currentIndex(), -1);
        // Closed at the end of the pass so that the next title starts from a newly opened window
        // with its defaults.
        f.close();
    }
    // A last day before the first: the message, and no book.
    Form25& f = opciones(QStringLiteral("Libro de Ingresos"));
    f.DTP1->SetValue(d(5, 2));
    f.DTP2->SetValue(d(5, 1));
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList({"La fecha inicial debe ser menor o igual que la final."}));
    EXPECT_TRUE(forms::isLoaded<Form25>());
    // isLoaded asks without loading. Using forms::form here would create the very window whose
    // absence is being checked.
    EXPECT_FALSE(forms::isLoaded<Form18>());
}

// Follows the issued-invoice book from its options to the filled grid, then refills it twice:
// through the options again, and through the book's own sector list.
TEST_F(VentanasFiscales, LibroDeExpedidasDesdeSusOpciones) {
    {
        db::Connection c = openYear();
        c.execute("INSERT INTO Sectores (Sector) VALUES ('Norte'), ('Sur')");
        // A VAT record that no line carries.
        c.execute("INSERT INTO DatosIVA (IdIVA, CP, Fecha, NFactura, Base, Porcentaje, Cuota, ClaseIVA, LIVA) "
                  "VALUES (999, 'C', '2024-03-01', 'HUERFANA', 10, 21, 2.1, 'IVA', 1)");
    }
    venta(d(2, 1), 100, "F-1", "Norte");
    venta(d(3, 1), 200, "F-2", "Sur");
    Form25& f = opciones(QStringLiteral("Libro de Facturas expedidas"));
    // Unticking this box is what empties the entry column and gives it width 0 further down.
    f.Check1->setChecked(false);
    f.Combo1->setCurrentIndex(f.Combo1->findText("Norte"));
    f.Command1->click();
    EXPECT_FALSE(forms::isLoaded<Form25>());
    // Checked before forms::form is called, since that call would load the book by itself and hide
    // a failure to open it.
    ASSERT_TRUE(forms::isLoaded<Form26>());
    Form26& l = forms::form<Form26>();
    EXPECT_TRUE(l.isVisible() && l.VSF1->isVisible());
    // Opening the book removes VAT records that no ledger line refers to; the two made by venta
    // are linked and stay.
    EXPECT_EQ(openYear().scalar("SELECT COUNT(*) FROM DatosIVA WHERE IdIVA = 999").toInt(), 0);
    EXPECT_EQ(l.ST, "Norte");
    EXPECT_EQ(l.Label2->text(), "01/01/2024");
    // One invoice, the empty row, one total in dark blue; no entry column.
    ASSERT_EQ(l.VSF1->Rows(), 4);
    EXPECT_EQ(l.VSF1->TextMatrix(1, 2), "F-1");
    EXPECT_EQ(l.VSF1->TextMatrix(1, 0), "");
    EXPECT_EQ(l.VSF1->ColWidth(0), 0);
    EXPECT_GT(l.VSF1->ColWidth(3), 0);
    EXPECT_EQ(l.VSF1->TextMatrix(3, 4), "Total IVA al 21%");
    EXPECT_EQ(l.VSF1->Cell(DataGrid::flexcpForeColor, 3, 4).value<QColor>(), QColor(0, 0, 192));
    // The same sector again still refills (a record added meanwhile shows).
    venta(d(4, 1), 50, "F-3", "Norte");
    Form25& g = opciones(QStringLiteral("Libro de Facturas expedidas"));
    g.Combo1->setCurrentIndex(g.Combo1->findText("Norte"));
    g.Command1->click();
    EXPECT_EQ(&forms::form<Form26>(), &l);
    // One row more than before: the heading, F-1, F-3, the empty row and the total. Both invoices
    // are at 21%, so they share one total.
    EXPECT_EQ(l.VSF1->Rows(), 5);
    // The empty sector of the book's own list gives every sector.
    l.Combo1->setCurrentIndex(0);
    l.Combo1_Click();
    EXPECT_EQ(l.ST, "");
    // With F-2 of the other sector back, there are three invoices between the heading and the
    // empty row and total.
    EXPECT_EQ(l.VSF1->Rows(), 6);
}

// Each book's pop-up item as it has always read; the two invoice books keep
// the sectors in the table's order, the others sort them.
TEST_F(VentanasFiscales, ElMenuYLosSectoresDeCadaLibro) {
    // The rows go in before the books are loaded below, since the lists are filled from this
    // table. The lower-case "norte" shows that the sorting ignores case: a plain comparison of
    // character codes would put it after "Sur".
    openYear().execute("INSERT INTO Sectores (Sector) VALUES ('Sur'), ('norte'), ('Este')");
    struct Caso {
        tax::Libro* libro;
        const char* item;
        QStringList sectores;
    };
    // Both orders begin with an empty item, which stands for no particular sector.
    const QStringList ordenados = {"", "Este", "norte", "Sur"}, tabla = {"", "Sur", "norte", "Este"};
    const Caso casos[] = {
        {&forms::form<Form34>(), "Ver Movimientos", ordenados},
        {&forms::form<Form51>(), "Ver movimientos", tabla},
        {&forms::form<Form26>(), "Ver Movimientos", tabla},
        {&forms::form<Form18>(), "Ver movimientos", ordenados},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.libro->mnuMovCta->text(), QString::fromUtf8(c.item)) << c.libro->Titulo().toStdString();
        QStringList s;
        for (int i = 0; i < c.libro->Combo1->count(); ++i) s << c.libro->Combo1->itemText(i);
        EXPECT_EQ(s, c.sectores) << c.libro->Titulo().toStdString();
    }
}

// F1 in any field of a return's window opens the program's help at the
// window's context.
TEST_F(VentanasFiscales, F1EnLasDeclaraciones) {
    {
        // An empty file is enough, because the opener set below receives the path instead of
        // showing the help. The block closes the file before the windows look for it.
        QFile ayuda(QDir(paths::programFolder()).filePath(QStringLiteral("Norval Pro.chm")));
        ASSERT_TRUE(ayuda.open(QIODevice::WriteOnly));
    }
    std::vector<std::pair<QString, int>> abiertas;
    help::setOpener([&](const QString& ruta, int contexto) {
        abiertas.emplace_back(QFileInfo(ruta).fileName(), contexto);
        return true;
    });
    const std::pair<VentanaModelo*, int> casos[] = {
        {&forms::form<Form109>(), 1650}, {&forms::form<Form93>(), 1640}, {&forms::form<Form95>(), 1710}};
    for (const auto& [v, contexto] : casos) {
        v->show();
        abiertas.clear();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // The key goes to a field and not to the window, so the test also covers its way up from
        // the field. sendEvent returns after the event has been handled, and the result can be
        // read at once.
        QApplication::sendEvent(v->TDBT4, &f1);
        // Exactly one opening: a key handled both by the field and by its window would show up
        // here as two.
        ASSERT_EQ(abiertas.size(), 1u) << contexto;
        EXPECT_EQ(abiertas[0], std::make_pair(QStringLiteral("Norval Pro.chm"), contexto));
    }
    // The opener refers to the local list abiertas, so it is taken out before that list goes.
    help::setOpener({});
}

// The texts beside a box: those of its row on the page (a label sits a little
// lower than its box, within the box's height).
QStringList TextosDeLaFila(elastic::Elastic* pagina, QWidget* caja) {
    QStringList t;
    const QRect fila = pagina->Designed(caja);
    QList<QLabel*> etiquetas = pagina->findChildren<QLabel*>();
    // findChildren returns labels in the order of the object tree, so they are sorted by their
    // left edge to read as a person would read the row.
    std::sort(etiquetas.begin(), etiquetas.end(),
              [&](QLabel* a, QLabel* b) { return pagina->Designed(a).left() < pagina->Designed(b).left(); });
    // The test is on the label's top edge alone, from the box's top up to but not including its
    // bottom. For a box at 100 with height 20, labels starting at 100 to 119 belong to the row and
    // one at 120 does not.
    for (QLabel* l : etiquetas)
        if (pagina->Designed(l).top() >= fila.top() && pagina->Designed(l).top() < fila.top() + fila.height())
            t << l->text();
    return t;
}

// The expected lists run from left to right, so a label moved to another row or past its neighbour
// fails as surely as a wrong text.
TEST_F(VentanasFiscales, RotulosDeLasCasillasDeResultado) {
    Form109& m303 = forms::form<Form109>();
    EXPECT_EQ(TextosDeLaFila(m303.C1Elastic1, m303.TDBN3[26]), QStringList({"Rdo.de la liquidación", "48"}));
    Form95& m115 = forms::form<Form95>();
    EXPECT_EQ(TextosDeLaFila(m115.C1Elastic1, m115.TDBN3[4]),
              QStringList({"Resultado a ingresar", "3", "-", "4", "5"}));
}

// Opens the movements of a subaccount marked Aparcada whose stored name has blanks around it,
// going from the income book's row to the ledger window.
TEST_F(VentanasFiscales, MovimientosDeUnaSubcuentaAparcada) {
    venta(d(2, 1), 100, "F-1");
    {
        db::Connection c = openYear();
        c.execute("UPDATE Cuentas SET Aparcada = 1, Desde = 2020, Cuenta = '  Ventas  ' WHERE NCuenta = '570000001'");
    }
    Form25& f = opciones(QStringLiteral("Libro de Ingresos"));
    f.DTP1->SetValue(d(2, 1));
    f.Command1->click();
    Form18& l = forms::form<Form18>();
    // The heading and one invoice: this book has no total row, and its total of 100 is shown in
    // Label7 instead.
    ASSERT_EQ(l.VSF1->Rows(), 2);
    EXPECT_EQ(l.VSF1->TextMatrix(1, 3), "F-1");
    EXPECT_EQ(l.Label7->text(), "100,00");
    // The heading row opens nothing; the data row opens its subaccount by number.
    l.DobleClic(0);
    EXPECT_FALSE(forms::isLoaded<Form10>());
    l.DobleClic(1);
    ASSERT_TRUE(forms::isLoaded<Form10>());
    Form10& m = forms::form<Form10>();
    EXPECT_EQ(m.NoCue, "570000001");
    // The first day chosen in the options travels through the book into the movements window.
    EXPECT_EQ(m.FOrden1, d(2, 1));
    EXPECT_EQ(m.MSFlexGrid1->Rows(), 3);  // the opening row and the line
}

// Prints from the books with both dialogs answered by the test: the modal driver acts on FORM52,
// and the recorder answers the printer dialog and keeps the pages.
TEST_F(VentanasFiscales, LosLibrosImprimenDesdeSusVentanas) {
    for (int i = 0; i < 3; ++i) venta(d(2, 1 + i), 100, QStringLiteral("F-%1").arg(i));
    printer::Recorder rec;
    // The driver has to be in place before the print button is clicked, because FORM52 runs as a
    // modal window inside that click and nothing after it would be reached until the dialog
    // closed.
    window::setModalDriver([](QWidget* w) {
        if (auto* o = qobject_cast<FORM52*>(w)) {
            o->Text3->setText("5");
            o->Command1->click();
        }
    });
    Form25& f = opciones(QStringLiteral("Libro de Ingresos"));
    f.Command1->click();
    Form18& l = forms::form<Form18>();
    // Two copies are asked for, and they arrive as two complete documents, both numbered from page
    // 5 and both with the total of three sales of 100.
    rec.answerDialog(2);
    l.Command1->click();
    ASSERT_EQ(rec.documents().size(), 2u);
    for (const printer::RecordedDocument& doc : rec.documents()) {
        EXPECT_TRUE(doc.texts().contains("Página nº 5"));
        EXPECT_TRUE(doc.texts().contains("F-2"));
        EXPECT_TRUE(doc.texts().contains("300,00"));
    }
    // A printer dialog cancelled prints nothing; the income book says
    // nothing, the expense book reports it as a failure.
    rec.clear();
    rec.answerDialog(0);
    l.Command1->click();
    EXPECT_TRUE(boxes.empty());
    rec.answerDialog(0);
    Form25& g = opciones(QStringLiteral("Libro de Gastos"));
    g.Command1->click();
    forms::form<Form34>().Command1->click();
    EXPECT_TRUE(rec.documents().empty());
    EXPECT_EQ(boxTexts(), QStringList{"Error: Se ha seleccionado Cancelar."});
    EXPECT_EQ(boxes[0].style, msgbox::vbInformation);
    boxes.clear();
    // The issued-invoice book without its entry column: the print options
    // cannot ask for it.
    rec.answerDialog(1);
    bool desactivado = false;
    window::setModalDriver([&](QWidget* w) {
        if (auto* o = qobject_cast<FORM52*>(w)) {
            // The state of the box is copied out here because accepting unloads the dialog. The
            // flag starts as false, so finding it true also proves that the dialog came up.
            desactivado = !o->Check1->isEnabled();
            o->Command1->click();
        }
    });
    Form25& h = opciones(QStringLiteral("Libro de Facturas expedidas"));
    h.Check1->setChecked(false);
    h.Command1->click();
    forms::form<Form26>().Command1->click();
    EXPECT_TRUE(desactivado);
    ASSERT_EQ(rec.documents().size(), 1u);
    EXPECT_TRUE(rec.documents()[0].texts().contains("Total IVA al 21%"));
    EXPECT_FALSE(rec.documents()[0].texts().contains("Asiento"));
}

}  // namespace
