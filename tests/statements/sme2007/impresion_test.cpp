/*
 * Prints the balance and the profit and loss account to a recording surface and checks the
 * position, font and page of what was drawn. Llena and LlenaPyG build small grids, Datos the print
 * options, and Imprime and ImprimePyG return the recorded document, which Texto, Derecha and Filas
 * then search and measure. Page breaks get the closest look: a side that exactly fills its page,
 * an empty side, and numbers that run on from one side to the other. The last fixture goes through
 * the real forms, from the print button past the options window and the printer dialog to the
 * finished copies.
 */
#include "statements/sme2007/Form105.h"
#include "statements/sme2007/Form106.h"
#include "statements/sme2007/Impresion.h"

#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <cmath>

using testsupport::Line;

namespace {

const double W = 11906, H = 16838;  // the recording surface: A4 in twips

// Long enough to be cut in every layout tested here, so that Filas can check the cut; %1 takes the
// row's index.
const QString kLargo = QStringLiteral(
    "Detalle %1 de una línea larga que no cabe entera en su columna nunca jamás, ni aunque el margen sea pequeño");

// A statement grid: a bold caption, then detail rows.
void Llena(DataGrid& g, int detalles, const QString& prefijo) {
    // Columns as filled below: 0 caption, 1 to 3 names at growing indents, 4 notes, 5 the year's
    // amount, 6 the year before's. Row 0 is the fixed heading, so the caption is row 1 and the
    // details start at row 2.
    g.setCols(7);
    g.setRows(1);
    g.setFixedRows(1);
    g.AddItem(prefijo + QStringLiteral(") CAPTION\t\t\t\t\t1.000,00\t900,00"));
    g.setCell(DataGrid::flexcpFontBold, 1, 0, true, 1, 6);
    for (int i = 0; i < detalles; ++i)
        g.AddItem(QStringLiteral("\t") + kLargo.arg(i) + QStringLiteral("\t\t\tnota muy larga de memoria\t10,00\t9,00"));
}

sme2007::DatosImpresion Datos(double margen, bool anterior) {
    sme2007::DatosImpresion d;
    d.ejercicio = 2024;
    d.inicio = QDate(2024, 1, 1);
    d.fin = QDate(2024, 12, 31);
    d.empresa = QStringLiteral("Empresa de Pruebas");
    // In twips; 0 asks for the default left edge, which the tests expect at 600.
    d.opciones.MargenIz = margen;
    d.opciones.ImpAnt = anterior;
    d.opciones.NFuente = QStringLiteral("Arial Narrow");
    d.opciones.TFuente = 9;
    d.opciones.FTrabajo = QDate(2025, 3, 31);
    return d;
}

// The document is returned by value, so it outlives the surface it was recorded on.
printer::RecordedDocument Imprime(const DataGrid& a, const DataGrid& p, const sme2007::DatosImpresion& d) {
    printer::RecordingSurface s(W, H);
    sme2007::ImprimirBalance(s, a, p, d);
    return s.document();
}

// Finds the first item whose whole text matches, or null. The pointer leads into the page, so the
// document must be kept in a variable while it is used.
const printer::Item* Texto(const printer::RecordedPage& p, const QString& t) {
    for (const printer::Item& i : p.items)
        if (i.kind == printer::Item::Text && i.text == t) return &i;
    return nullptr;
}

// Right-aligned text starts at the edge less its own width; adding the width back can leave a tiny
// floating-point remainder, which the rounding removes.
double Derecha(const printer::Item& i) { return std::round(i.x + printer::textWidth(i.font, i.text)); }

// The detail rows of the page: names at x1, cut to end 1600 twips before the
// notes' edge e4, the notes cut to 750 twips, the amounts right-aligned at e5
// and at the page's width less 1000; the page number at the foot, at 600
// whatever the margin.
void Filas(const printer::RecordedPage& pg, double x1, double e4, double e5) {
    for (const printer::Item& i : pg.items) {
        if (i.kind != printer::Item::Text) continue;
        if (i.text.startsWith(QStringLiteral("Detalle"))) {
            EXPECT_EQ(i.x, x1);
            EXPECT_FALSE(i.font.bold);
            // With e4 = W - 4111 = 7795, names must end by 6195, and the notes run from 7045 to at
            // most 7795.
            EXPECT_LE(Derecha(i), e4 - 1600);
            // At least six characters shorter than the template, which shows that the text was
            // really cut and not just drawn where it fitted.
            EXPECT_LT(i.text.size(), kLargo.size() - 5);
        }
        if (i.text.startsWith(QStringLiteral("nota"))) {
            EXPECT_EQ(i.x, e4 - 750);
            EXPECT_LE(printer::textWidth(i.font, i.text), 750);
        }
        if (i.text == u"10,00") {
            EXPECT_DOUBLE_EQ(Derecha(i), e5);
        }
        if (i.text == u"9,00") {
            EXPECT_DOUBLE_EQ(Derecha(i), W - 1000);
        }
    }
    // Looks for number 1 at the foot, so Filas suits only a first page that still has room after
    // its last row. A failed ASSERT leaves this helper alone; the calling test goes on.
    const printer::Item* n = Texto(pg, QStringLiteral("Página nº 1"));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->x, 600);
    EXPECT_EQ(n->y, H - 1550);
}

TEST(ImpresionBalance, TwentyMillimetreMarginPositionsAndTheHeading) {
    DataGrid a, p;
    Llena(a, 2, QStringLiteral("A"));
    Llena(p, 0, QStringLiteral("P"));
    // Rows 2 and 3 are the two details; a text in column 2 or 3 shows the indent of that level.
    a.setTextMatrix(2, 2, QStringLiteral("dos"));
    a.setTextMatrix(3, 3, QStringLiteral("tres"));
    const printer::RecordedDocument doc = Imprime(a, p, Datos(1134, true));
    ASSERT_TRUE(doc.ended);
    // One page per side: the second grid has just its caption, but still doesn't share the first
    // one's page.
    ASSERT_EQ(doc.pages.size(), 2u);
    const printer::RecordedPage& pg = doc.pages[0];
    const printer::Item* t = Texto(pg, QStringLiteral("BALANCE DE PYMES AL CIERRE DEL EJERCICIO 2024"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 1134);
    EXPECT_EQ(t->y, 500);
    EXPECT_TRUE(t->font.bold);
    EXPECT_EQ(t->font.size, 14);
    EXPECT_EQ(t->font.name, "Arial Narrow");
    ASSERT_NE(Texto(pg, QStringLiteral("Empresa de Pruebas")), nullptr);
    EXPECT_EQ(Texto(pg, QStringLiteral("Empresa de Pruebas"))->font.size, 12);
    EXPECT_NE(Texto(pg, QStringLiteral("Desde 01/01/2024 hasta 31/12/2024")), nullptr);
    EXPECT_NE(Texto(pg, QStringLiteral("Fecha: 31/03/2025")), nullptr);
    EXPECT_EQ(Texto(pg, QStringLiteral("ACTIVO"))->x, 1967);
    // The title starts 800 before the notes' edge, 50 to the left of the notes themselves, which
    // start 750 before it.
    EXPECT_EQ(Texto(pg, QStringLiteral("Notas Mem."))->x, W - 4111 - 800);
    EXPECT_DOUBLE_EQ(Derecha(*Texto(pg, QStringLiteral("Ejercicio 2024"))), W - 2511);
    EXPECT_DOUBLE_EQ(Derecha(*Texto(pg, QStringLiteral("Ejercicio 2023"))), W - 1000);
    EXPECT_EQ(Texto(pg, QStringLiteral("Ejercicio 2023"))->y, Texto(pg, QStringLiteral("ACTIVO"))->y);

    const printer::Item* caption = Texto(pg, QStringLiteral("A) CAPTION"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->x, 1134);
    EXPECT_TRUE(caption->font.bold);
    EXPECT_TRUE(Texto(pg, QStringLiteral("1.000,00"))->font.bold);
    EXPECT_EQ(Texto(pg, QStringLiteral("dos"))->x, 1578);
    EXPECT_EQ(Texto(pg, QStringLiteral("tres"))->x, 1967);
    // Names start at 1189, 55 twips right of the captions at the margin; levels 2 and 3 follow at
    // 1578 and 1967.
    Filas(pg, 1189, W - 4111, W - 2511);
    // Rules from C0 to E6; four column underlines.
    int reglas = 0, subrayados = 0;
    for (const printer::Item& i : pg.items)
        if (i.kind == printer::Item::Line) {
            // A full rule runs from the margin to the right edge, 1134 to 10906; any other line
            // counts as an underline.
            if (i.x == 1134 && i.x2 == W - 1000) ++reglas;
            else ++subrayados;
        }
    EXPECT_EQ(reglas, 3);
    EXPECT_EQ(subrayados, 4);
}

TEST(ImpresionBalance, WithoutTheYearBeforeNeitherItsTitleNorItsUnderlineNorItsAmounts) {
    DataGrid a, p;
    Llena(a, 3, QStringLiteral("A"));
    Llena(p, 0, QStringLiteral("P"));
    const printer::RecordedDocument doc = Imprime(a, p, Datos(0, false));
    const QStringList t = doc.texts();
    EXPECT_FALSE(t.contains(QStringLiteral("Ejercicio 2023")));
    EXPECT_FALSE(t.contains(QStringLiteral("9,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("900,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.000,00")));
    const printer::RecordedPage& pg = doc.pages[0];
    EXPECT_EQ(Texto(pg, QStringLiteral("A) CAPTION"))->x, 600);  // margin 0 means 600
    // 1100 past the margin, against 833 with the 1134 margin above, so the columns don't simply
    // shift along with the margin.
    EXPECT_EQ(Texto(pg, QStringLiteral("ACTIVO"))->x, 1700);
    int lineas = 0;
    for (const printer::Item& i : pg.items) lineas += i.kind == printer::Item::Line;
    // Three full rules as before, but three underlines instead of four, as the year before has no
    // column.
    EXPECT_EQ(lineas, 3 + 3);
}

TEST(ImpresionBalance, TheOtherSideStartsOnANewPageAndTheNumbersRunOn) {
    DataGrid a, p;
    // The caption and 80 details make 81 rows, more than one page holds and fewer than three pages
    // need, so each side takes two.
    Llena(a, 80, QStringLiteral("A"));
    Llena(p, 80, QStringLiteral("P"));
    const printer::RecordedDocument doc = Imprime(a, p, Datos(0, true));
    ASSERT_EQ(doc.pages.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.pages[i].number, i + 1);
        EXPECT_NE(Texto(doc.pages[i], QStringLiteral("Página nº %1").arg(i + 1)), nullptr);
        const bool activo = i < 2;
        EXPECT_EQ(Texto(doc.pages[i], QStringLiteral("ACTIVO")) != nullptr, activo);
        EXPECT_EQ(Texto(doc.pages[i], QStringLiteral("PATRIMONIO NETO Y PASIVO")) != nullptr, !activo);
    }
    // The second side has a heading of its own, with another title, size 15 instead of 14, and the
    // year and its dates in a single line.
    EXPECT_NE(Texto(doc.pages[2], QStringLiteral("BALANCE DE SITUACION")), nullptr);
    EXPECT_EQ(Texto(doc.pages[2], QStringLiteral("BALANCE DE SITUACION"))->font.size, 15);
    EXPECT_NE(Texto(doc.pages[2], QStringLiteral("Ejercicio 2024 : desde 01/01/2024 hasta 31/12/2024")), nullptr);
    EXPECT_NE(Texto(doc.pages[2], QStringLiteral("P) CAPTION")), nullptr);
    // A full page carries its number 250 below its last row.
    const printer::Item* n = Texto(doc.pages[0], QStringLiteral("Página nº 1"));
    // H - 1800 + 250 is 15288, the same height as the foot position H - 1550 used on pages with
    // room left. The last row may start a little past H - 1800, so the number may sit lower, by
    // less than 300.
    EXPECT_GE(n->y, H - 1800 + 250);
    EXPECT_LT(n->y, H - 1800 + 250 + 300);
}

TEST(ImpresionBalance, AFullPageIsFollowedByAPageWithOnlyItsNumberAndSoIsAnEmptySide) {
    // How many rows fill the first page.
    DataGrid largo, vacio, p;
    // How many rows fit depends on the height of the installed font, so the count is taken from a
    // trial print with far more rows than a page holds. Each detail prints one "10,00", while the
    // caption prints "1.000,00" and isn't counted.
    Llena(largo, 200, QStringLiteral("A"));
    Llena(p, 1, QStringLiteral("P"));
    const printer::RecordedDocument prueba = Imprime(largo, p, Datos(0, true));
    int filas = 0;
    for (const printer::Item& i : prueba.pages[0].items)
        if (i.kind == printer::Item::Text && i.text == u"10,00") ++filas;
    DataGrid justo;
    Llena(justo, filas, QStringLiteral("A"));  // the caption row and the details up to the break
    Llena(vacio, 0, QStringLiteral("P"));
    // Drops the caption and leaves the fixed heading row alone, so there is nothing to print on
    // this side.
    vacio.setRows(1);
    const printer::RecordedDocument doc = Imprime(justo, p, Datos(0, true));
    // The break comes right after the last row, before it is known that no more follow: page 1 is
    // full, page 2 has nothing but its number, and the other side starts on page 3.
    ASSERT_EQ(doc.pages.size(), 3u) << doc.texts().join(u'|').toStdString();
    EXPECT_EQ(doc.pages[1].texts(), QStringList{QStringLiteral("Página nº 2")});
    EXPECT_EQ(Texto(doc.pages[1], QStringLiteral("Página nº 2"))->y, H - 1550);
    EXPECT_NE(Texto(doc.pages[2], QStringLiteral("P) CAPTION")), nullptr);
    EXPECT_NE(Texto(doc.pages[2], QStringLiteral("Página nº 3")), nullptr);
    // An empty side prints its page number, at the foot, on a page of its own.
    for (const auto& [activo, pasivo] : {std::pair<const DataGrid*, const DataGrid*>{&vacio, &p}, {&p, &vacio}}) {
        const printer::RecordedDocument d = Imprime(*activo, *pasivo, Datos(0, true));
        ASSERT_EQ(d.pages.size(), 2u);
        // The empty side is the first page when it is the assets and the second when it is the
        // liabilities.
        const printer::RecordedPage& solo = d.pages[activo == &vacio ? 0 : 1];
        EXPECT_EQ(solo.texts(), QStringList{QStringLiteral("Página nº %1").arg(solo.number)});
        EXPECT_EQ(solo.items.front().y, H - 1550);
    }
}

// The profit and loss grid: two heading rows, then a bold caption and its
// detail rows.
void LlenaPyG(DataGrid& g, int detalles) {
    g.setCols(7);
    // Setting two rows also discards those of an earlier fill, so the same grid can be filled
    // again with another number of details.
    g.setRows(2);
    g.setFixedRows(2);
    // These two texts sit in the fixed rows and serve as markers: finding either on paper would
    // mean the heading rows had been printed.
    g.setTextMatrix(0, 5, QStringLiteral("(Debe)"));
    g.setTextMatrix(1, 4, QStringLiteral("Notas"));
    g.AddItem(QStringLiteral("1. Importe neto de la cifra de negocios\t\t\t\t\t1.000,00\t900,00"));
    // The caption is row 2 here, after two heading rows, and the details start at row 3.
    g.setCell(DataGrid::flexcpFontBold, 2, 0, true, 2, 6);
    for (int i = 0; i < detalles; ++i)
        g.AddItem(QStringLiteral("\t") + kLargo.arg(i) + QStringLiteral("\t\t\tnota muy larga de memoria\t10,00\t9,00"));
}

printer::RecordedDocument ImprimePyG(const DataGrid& g, const sme2007::DatosImpresion& d) {
    printer::RecordingSurface s(W, H);
    sme2007::ImprimirPyG(s, g, d);
    return s.document();
}

int Lineas(const printer::RecordedPage& p) {
    int n = 0;
    for (const printer::Item& i : p.items) n += i.kind == printer::Item::Line;
    return n;
}

TEST(ImpresionPyG, AMarginOf1200TwipsMovesTheColumnsAndTheHeadingRowsAreNotPrinted) {
    DataGrid g;
    LlenaPyG(g, 2);
    // Rows 3 and 4 are the two details, one for each deeper indent.
    g.setTextMatrix(3, 2, QStringLiteral("dos"));
    g.setTextMatrix(4, 3, QStringLiteral("tres"));
    const printer::RecordedDocument doc = ImprimePyG(g, Datos(1200, true));
    ASSERT_TRUE(doc.ended);
    ASSERT_EQ(doc.pages.size(), 1u);
    const printer::RecordedPage& pg = doc.pages[0];
    const printer::Item* t = Texto(pg, QStringLiteral("Cuenta de Pérdidas y Ganancias de PYMES"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 1200);
    EXPECT_EQ(t->y, 500);
    EXPECT_TRUE(t->font.bold);
    EXPECT_EQ(t->font.size, 14);
    EXPECT_EQ(Texto(pg, QStringLiteral("Empresa de Pruebas"))->font.size, 12);
    EXPECT_NE(Texto(pg, QStringLiteral("Correspondiente al ejercicio terminado en 31/12/2024")), nullptr);
    EXPECT_NE(Texto(pg, QStringLiteral("Fecha: 31/03/2025")), nullptr);
    // The right-hand edges are fixed from the page's width and differ slightly from the balance's:
    // 4100 and 2500 here, 4111 and 2511 there.
    EXPECT_EQ(Texto(pg, QStringLiteral("Notas Mem."))->x, W - 4100 - 800);
    EXPECT_DOUBLE_EQ(Derecha(*Texto(pg, QStringLiteral("Ejercicio 2024"))), W - 2500);
    EXPECT_DOUBLE_EQ(Derecha(*Texto(pg, QStringLiteral("Ejercicio 2023"))), W - 1000);
    EXPECT_EQ(Texto(pg, QStringLiteral("(Debe)")), nullptr);
    EXPECT_EQ(Texto(pg, QStringLiteral("Notas")), nullptr);

    const printer::Item* caption = Texto(pg, QStringLiteral("1. Importe neto de la cifra de negocios"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->x, 1200);
    EXPECT_TRUE(caption->font.bold);
    EXPECT_EQ(Texto(pg, QStringLiteral("dos"))->x, 1600);
    EXPECT_EQ(Texto(pg, QStringLiteral("tres"))->x, 1900);
    // Unlike in the balance, first-level names start at the margin itself, level with the
    // captions; the next levels are 400 and 700 further in.
    Filas(pg, 1200, W - 4100, W - 2500);
    // Three full rules and an underline for each of four column titles; without the year before,
    // the next test expects one underline fewer.
    EXPECT_EQ(Lineas(pg), 3 + 4);
}

TEST(ImpresionPyG, WithoutImpAntNoYearBeforeColumn) {
    DataGrid g;
    LlenaPyG(g, 3);
    const printer::RecordedDocument doc = ImprimePyG(g, Datos(0, false));
    const QStringList t = doc.texts();
    EXPECT_FALSE(t.contains(QStringLiteral("Ejercicio 2023")));
    EXPECT_FALSE(t.contains(QStringLiteral("9,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("900,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.000,00")));
    EXPECT_EQ(Texto(doc.pages[0], QStringLiteral("1. Importe neto de la cifra de negocios"))->x, 600);
    EXPECT_EQ(Lineas(doc.pages[0]), 3 + 3);
}

TEST(ImpresionPyG, ALastRowThatEndsThePageAddsAPageWithOnlyItsNumberAsAnEmptyGridPrints) {
    DataGrid largo;
    LlenaPyG(largo, 200);
    const printer::RecordedDocument prueba = ImprimePyG(largo, Datos(0, true));
    // More than two pages are needed so that page 2 is a full continuation page, which must repeat
    // the heading.
    ASSERT_GT(prueba.pages.size(), 2u);
    EXPECT_EQ(prueba.pages[1].number, 2);
    EXPECT_NE(Texto(prueba.pages[1], QStringLiteral("Cuenta de Pérdidas y Ganancias de PYMES")), nullptr);
    int filas = 0;
    for (const printer::Item& i : prueba.pages[0].items)
        if (i.kind == printer::Item::Text && i.text == u"10,00") ++filas;
    DataGrid justo;
    LlenaPyG(justo, filas);  // the caption row and the details up to the break
    // The last detail triggers the break, so a second page is opened and gets its number but no
    // heading.
    const printer::RecordedDocument doc = ImprimePyG(justo, Datos(0, true));
    ASSERT_EQ(doc.pages.size(), 2u) << doc.texts().join(u'|').toStdString();
    EXPECT_NE(Texto(doc.pages[0], QStringLiteral("Página nº 1")), nullptr);
    EXPECT_EQ(doc.pages[1].texts(), QStringList{QStringLiteral("Página nº 2")});
    // One row fewer ends with room on the page: its number at the foot.
    LlenaPyG(justo, filas - 1);
    const printer::RecordedDocument menos = ImprimePyG(justo, Datos(0, true));
    ASSERT_EQ(menos.pages.size(), 1u);
    EXPECT_EQ(Texto(menos.pages[0], QStringLiteral("Página nº 1"))->y, H - 1550);

    DataGrid vacio;
    vacio.setCols(7);
    vacio.setRows(2);
    vacio.setFixedRows(2);
    const printer::RecordedDocument solo = ImprimePyG(vacio, Datos(0, true));
    ASSERT_EQ(solo.pages.size(), 1u);
    EXPECT_EQ(solo.texts(), QStringList{QStringLiteral("Página nº 1")});
}

class ImprimirTest : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        // The driver goes first: it holds references to locals of the test body, which are gone by
        // now, and no window closing below may call it.
        window::setModalDriver({});
        forms::unloadAll();
        testsupport::NorvaltaTest::TearDown();
    }
};

TEST_F(ImprimirTest, OptionsThenPrinterDialogThenEachCopyNumberedFromOne) {
    postEntry(QDate(kYear, 6, 1), {Line("157000001", 10, 0)});
    Form105& f = forms::form<Form105>();
    f.Desglose = true;
    f.Cargar();
    printer::Recorder rec;
    bool aceptar = false;
    // Runs for each window shown modally, in place of a user, and must click something to let it
    // end. It captures aceptar by reference, so the same driver cancels on the first print and
    // accepts on the later ones. The printer dialog doesn't come through here; rec answers it.
    window::setModalDriver([&](QWidget* w) {
        auto* o = qobject_cast<Form83*>(w);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(Form83::Origen, "Balance2008");
        (aceptar ? o->Command1 : o->Command2)->click();
    });
    f.Command3->click();  // cancelled options: nothing
    // The refusal reaches the form's own Cancelo, and printing stops before the printer dialog is
    // even shown.
    EXPECT_TRUE(f.Cancelo);
    EXPECT_EQ(rec.dialogsShown(), 0);
    aceptar = true;
    // The answer is the number of copies, with 0 standing for a cancelled dialog: it is counted as
    // shown, but no document follows.
    rec.answerDialog(0);  // cancelled printer dialog: nothing
    f.Command3->click();
    EXPECT_EQ(rec.dialogsShown(), 1);
    EXPECT_TRUE(rec.documents().empty());
    rec.answerDialog(3);
    f.Command3->click();
    // Three copies are three separate documents, so the page numbers start again at 1 in each
    // instead of running on to 6.
    ASSERT_EQ(rec.documents().size(), 3u);
    for (const auto& d : rec.documents()) {
        ASSERT_EQ(d.pages.size(), 2u);  // each side on its own page
        EXPECT_EQ(d.pages[0].number, 1);
        EXPECT_TRUE(d.texts().contains(QStringLiteral("VI. Efectivo y otros activos líquidos equivalentes")));
        EXPECT_NE(Texto(d.pages[1], QStringLiteral("TOTAL PATRIMONIO NETO Y PASIVO (A + B + C)")), nullptr);
    }
}

TEST_F(ImprimirTest, TheProfitAndLossPrintsAfterItsOptionsOneDocumentPerCopy) {
    addAccount(QStringLiteral("370000001"), QStringLiteral("Ventas"));
    // An amount on the credit side, where the balance test above posts its own on the debit side.
    postEntry(QDate(kYear, 6, 1), {Line("370000001", 0, 10)});
    Form106& f = forms::form<Form106>();
    f.DesglosePG = true;
    f.Cargar();
    printer::Recorder rec;
    window::setModalDriver([&](QWidget* w) {
        auto* o = qobject_cast<Form83*>(w);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(Form83::Origen, "PyG2008");
        EXPECT_EQ(o->windowTitle(), QString::fromUtf8("Pérdidas y Ganancias"));
        // Unchecking the box must reach the form as ImpAnt false and take the year before's title
        // out of every copy.
        o->Check1->setChecked(false);
        o->Command1->click();
    });
    rec.answerDialog(2);
    f.Command3->click();
    EXPECT_FALSE(f.Cancelo);
    EXPECT_FALSE(f.ImpAnt);
    ASSERT_EQ(rec.documents().size(), 2u);
    for (const auto& d : rec.documents()) {
        ASSERT_EQ(d.pages.size(), 1u);
        EXPECT_EQ(d.pages[0].number, 1);
        EXPECT_NE(Texto(d.pages[0], QStringLiteral("Página nº 1")), nullptr);
        EXPECT_NE(Texto(d.pages[0], QStringLiteral("D) RESULTADO DEL EJERCICIO (C+17)")), nullptr);
        EXPECT_FALSE(d.texts().contains(QStringLiteral("Ejercicio 2023")));
    }
}

}  // namespace
