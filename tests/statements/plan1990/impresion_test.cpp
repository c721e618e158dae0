/*
 * Prints the two sides of a 1990 statement onto a recording surface and checks the position,
 * weight and page of what was drawn. The first tests build grids with Llena, settings with Datos
 * and a document with Imprime, then look texts up with Texto and measure right edges with Derecha.
 * The fixture tests go through the windows instead, answering the options form by a driver and
 * collecting the printed documents in a recorder. Vertical positions are measured from the foot of
 * the page.
 */
#include "statements/plan1990/Form81.h"
#include "statements/plan1990/Form82.h"
#include "statements/plan1990/Impresion.h"

#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/forms.h"
#include "statements/plan1990/Plan1990.h"

#include <QPushButton>
#include <QCheckBox>
#include <cmath>

namespace {

// Positions below are written as W or H less a distance, so the right edge of the last amount
// column is W - 1000 = 10906.
const double W = 11906, H = 16838;  // the recording surface: A4 in twips

// Has to stay wider than the name column at the font used here, or the checks of the right edge
// would prove nothing.
const QString kLargo = QStringLiteral("Subcuenta %1 de nombre tan largo que no cabe entero en su columna ni con margen");

// A statement grid of six columns: a bold caption, then detail rows.
void Llena(DataGrid& g, int detalles, const QString& prefijo) {
    // The single fixed row is the heading, so the caption lands in row 1, where it is set bold
    // over the six columns. Detail names go in column 3 and the amounts in columns 4 and 5.
    g.setCols(6);
    g.setRows(1);
    g.setFixedRows(1);
    g.AddItem(prefijo + QStringLiteral(") CAPTION\t\t\t\t1.000,00\t900,00"));
    g.setCell(DataGrid::flexcpFontBold, 1, 0, true, 1, 5);
    for (int i = 0; i < detalles; ++i) g.AddItem(QStringLiteral("\t\t\t") + kLargo.arg(i) + QStringLiteral("\t10,00\t9,00"));
}

// margen is in twips, so 567 is ten millimetres. anterior decides whether the column of the
// previous year is printed.
sme2007::DatosImpresion Datos(double margen, bool anterior) {
    sme2007::DatosImpresion d;
    d.ejercicio = 2007;
    d.inicio = QDate(2007, 1, 1);
    d.fin = QDate(2007, 12, 31);
    d.empresa = QStringLiteral("Empresa de Pruebas");
    d.opciones.MargenIz = margen;
    d.opciones.ImpAnt = anterior;
    d.opciones.NFuente = QStringLiteral("Arial");
    d.opciones.TFuente = 9;
    d.opciones.FTrabajo = QDate(2008, 3, 31);
    return d;
}

// The two flags at the end of the structure are left at their defaults here; the profit and loss
// tests set them.
const plan1990::Estado1990 kBalance{QStringLiteral("BALANCE DE SITUACION"), QStringLiteral("ACTIVO"),
                                    QStringLiteral("PASIVO")};

printer::RecordedDocument Imprime(const DataGrid& a, const DataGrid& p, const sme2007::DatosImpresion& d) {
    // The surface is local, so the document is returned by value and outlives it.
    printer::RecordingSurface s(W, H);
    plan1990::ImprimirEstado(s, a, p, kBalance, d);
    return s.document();
}

// Finds the first text equal to t as a whole, not one that contains it, so "10,00" does not match
// "1.000,00". The pointer refers into the page and is null when nothing matches.
const printer::Item* Texto(const printer::RecordedPage& p, const QString& t) {
    for (const printer::Item& i : p.items)
        if (i.kind == printer::Item::Text && i.text == t) return &i;
    return nullptr;
}

// Amounts are aligned to the right, so their x changes with their length and the right edge is
// what can be compared. Rounding takes away the fraction the text width brings.
double Derecha(const printer::Item& i) { return std::round(i.x + printer::textWidth(i.font, i.text)); }

// The page is drawn at three left margins. L is where the title and captions start, X3 where the
// side word and the detail names start, and RN the right edge of year N.
TEST(Impresion1990, MarginsPlaceTheColumnsAndTheHeading) {
    struct Caso {
        double margen, L, X3, RN;
    };
    // A margin of 0 falls back to 600. At 567 the captions move but the other columns stay; at
    // 1134 the name and year N columns move as well, while the last column keeps its place.
    for (const Caso& k : {Caso{0, 600, 1500, W - 2800}, Caso{567, 567, 1500, W - 2800},
                          Caso{1134, 1134, 1767, W - 2711}}) {
        SCOPED_TRACE(k.margen);
        DataGrid a, p;
        Llena(a, 2, QStringLiteral("A"));
        Llena(p, 1, QStringLiteral("P"));
        const printer::RecordedDocument doc = Imprime(a, p, Datos(k.margen, true));
        ASSERT_TRUE(doc.ended);
        // Each side is short enough for one page, and the second side never shares the page of the
        // first.
        ASSERT_EQ(doc.pages.size(), 2u);
        const printer::RecordedPage& pg = doc.pages[0];
        const printer::Item* t = Texto(pg, QStringLiteral("BALANCE DE SITUACION"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->x, k.L);
        EXPECT_EQ(t->y, 500);
        EXPECT_TRUE(t->font.bold);
        EXPECT_EQ(t->font.size, 15);
        EXPECT_EQ(Texto(pg, QStringLiteral("Empresa de Pruebas"))->font.size, 12);
        EXPECT_NE(Texto(pg, QStringLiteral("Ejercicio 2007 : desde 01/01/2007 hasta 31/12/2007")), nullptr);
        EXPECT_NE(Texto(pg, QStringLiteral("Fecha: 31/03/2008")), nullptr);
        EXPECT_EQ(Texto(pg, QStringLiteral("ACTIVO"))->x, k.X3);
        EXPECT_DOUBLE_EQ(Derecha(*Texto(pg, QStringLiteral("Ejercicio 2007"))), k.RN);
        EXPECT_DOUBLE_EQ(Derecha(*Texto(pg, QStringLiteral("Ejercicio 2006"))), W - 1000);
        const printer::Item* c = Texto(pg, QStringLiteral("A) CAPTION"));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->x, k.L);
        EXPECT_TRUE(c->font.bold);
        // The right limit for names lies as far left of year N as year N lies left of the last
        // column: 10906 - 9106 = 1800, so a name has to end by 7306.
        const double LN = k.RN - (W - 1000 - k.RN);
        int detalles = 0;
        for (const printer::Item& i : pg.items) {
            if (i.kind != printer::Item::Text) continue;
            if (i.text.startsWith(QStringLiteral("Subcuenta"))) {
                ++detalles;
                EXPECT_EQ(i.x, k.X3);
                EXPECT_FALSE(i.font.bold);
                EXPECT_LE(Derecha(i), LN);
                EXPECT_LT(i.text.size(), kLargo.size());
            }
            if (i.text == u"10,00") {
                EXPECT_DOUBLE_EQ(Derecha(i), k.RN);
            }
            if (i.text == u"9,00") {
                EXPECT_DOUBLE_EQ(Derecha(i), W - 1000);
            }
        }
        EXPECT_EQ(detalles, 2);
        const printer::Item* n = Texto(pg, QStringLiteral("Página nº 1"));
        ASSERT_NE(n, nullptr);
        // The page number keeps x = 600 whatever the margin is.
        EXPECT_EQ(n->x, 600);
        EXPECT_EQ(n->y, H - 1550);
        // The last row on this page is a detail row, and the number is printed in the weight of
        // the row before it.
        EXPECT_FALSE(n->font.bold);
        // The liabilities from a new page, the numbering running on.
        EXPECT_NE(Texto(doc.pages[1], QStringLiteral("PASIVO")), nullptr);
        EXPECT_NE(Texto(doc.pages[1], QStringLiteral("P) CAPTION")), nullptr);
        EXPECT_NE(Texto(doc.pages[1], QStringLiteral("Página nº 2")), nullptr);
    }
}

// The caption's 900,00 and the detail's 9,00 are both looked for, since leaving the column out has
// to hold for bold and regular rows alike.
TEST(Impresion1990, WithoutThePreviousYearNeitherItsHeadingNorItsColumn) {
    DataGrid a, p;
    Llena(a, 1, QStringLiteral("A"));
    Llena(p, 1, QStringLiteral("P"));
    const printer::RecordedDocument doc = Imprime(a, p, Datos(0, false));
    const QStringList t = doc.texts();
    EXPECT_FALSE(t.contains(QStringLiteral("Ejercicio 2006")));
    EXPECT_FALSE(t.contains(QStringLiteral("9,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("900,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("10,00")));
}

TEST(Impresion1990, PagesBreakAtTheFootAndALastRowThatEndsAPageAddsNoPage) {
    // Enough rows to fill the first page exactly once.
    DataGrid a, p;
    // 200 detail rows do not fit on one page, so this side breaks at least once and the document
    // has three pages or more with the other side.
    Llena(a, 200, QStringLiteral("A"));
    Llena(p, 0, QStringLiteral("P"));
    const printer::RecordedDocument doc = Imprime(a, p, Datos(0, true));
    ASSERT_GE(doc.pages.size(), 3u);
    for (size_t i = 0; i < doc.pages.size(); ++i)
        EXPECT_NE(Texto(doc.pages[i], QStringLiteral("Página nº ") + QString::number(i + 1)), nullptr) << i;
    // Each page's rows end before the break threshold.
    for (const printer::Item& i : doc.pages[0].items)
        if (i.kind == printer::Item::Text && i.text.startsWith(QStringLiteral("Subcuenta"))) {
            // Rows start above H - 1800, which keeps them clear of the page number at H - 1550.
            EXPECT_LT(i.y, H - 1800);
        }

    // A side whose last row ends a page: the next side follows on the new
    // page, and no page holds only a number.
    int filas = 0;
    // Counts the detail rows that fit under the caption on a full page. The count depends on font
    // and margin, so the second document has to use the same Datos.
    for (const printer::Item& i : doc.pages[0].items)
        if (i.kind == printer::Item::Text && i.text.startsWith(QStringLiteral("Subcuenta"))) ++filas;
    DataGrid justo;
    Llena(justo, filas, QStringLiteral("A"));
    const printer::RecordedDocument d2 = Imprime(justo, p, Datos(0, true));
    // Two pages mean that the break after the last row and the change of side made one new page
    // between them, not two.
    ASSERT_EQ(d2.pages.size(), 2u);
    EXPECT_NE(Texto(d2.pages[0], QStringLiteral("Página nº 1")), nullptr);
    EXPECT_NE(Texto(d2.pages[1], QStringLiteral("PASIVO")), nullptr);
    EXPECT_NE(Texto(d2.pages[1], QStringLiteral("Página nº 2")), nullptr);
}

// The expense side runs over several pages and the income side fits on one, so the last page is
// the income side and the one before it ends the expenses.
TEST(Impresion1990, TheProfitAndLossOnA4WithATenMillimetreMargin) {
    DataGrid debe, haber;
    Llena(debe, 150, QStringLiteral("A"));
    Llena(haber, 1, QStringLiteral("B"));
    // The last expense row is bold: the page number takes its weight.
    debe.AddItem(QStringLiteral("AVI. RESULTADO DEL EJERCICIO (BENEFICIOS) (AV-A15-A16)\t\t\t\t5,00\t4,00"));
    // Bolds the row just added, the last one of the side; the weight of the page number is checked
    // against it further down.
    debe.setCell(DataGrid::flexcpFontBold, debe.Rows() - 1, 0, true, debe.Rows() - 1, 5);
    printer::RecordingSurface s(W, H);
    plan1990::ImprimirEstado(s, debe, haber,
                             {QStringLiteral("CUENTA DE PERDIDAS Y GANANCIAS"), QStringLiteral("DEBE"),
                              QStringLiteral("HABER"), true},
                             Datos(567, false));
    const printer::RecordedDocument& doc = s.document();
    ASSERT_GE(doc.pages.size(), 3u);
    const printer::RecordedPage& pg = doc.pages[0];
    EXPECT_EQ(Texto(pg, QStringLiteral("CUENTA DE PERDIDAS Y GANANCIAS"))->x, 567);
    EXPECT_EQ(Texto(pg, QStringLiteral("DEBE"))->x, 1500);
    // The same places as in the balance sheet at this margin: 9106 is W - 2800, and the names
    // below end by 7306 although the last column is not printed.
    EXPECT_DOUBLE_EQ(Derecha(*Texto(pg, QStringLiteral("Ejercicio 2007"))), 9106);
    EXPECT_EQ(Texto(pg, QStringLiteral("Ejercicio 2006")), nullptr);
    EXPECT_EQ(Texto(pg, QStringLiteral("900,00")), nullptr);
    for (const printer::Item& i : pg.items)
        if (i.kind == printer::Item::Text && i.text.startsWith(QStringLiteral("Subcuenta"))) {
            EXPECT_LT(i.y, H - 1800);
            EXPECT_LE(Derecha(i), 7306);
        }
    // The income side from a new page, its numbers running on.
    const printer::RecordedPage& ultima = doc.pages.back();
    EXPECT_NE(Texto(ultima, QStringLiteral("HABER")), nullptr);
    EXPECT_NE(Texto(ultima, QStringLiteral("Página nº ") + QString::number(int(doc.pages.size()))), nullptr);
    // The last page of the expenses, whose number follows the bold result row. The first page ends
    // on a detail row, so its number is regular.
    const printer::RecordedPage& fin = doc.pages[doc.pages.size() - 2];
    const printer::Item* n = Texto(fin, QStringLiteral("Página nº ") + QString::number(int(doc.pages.size()) - 1));
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->font.bold);
    EXPECT_EQ(n->y, H - 1550);
    EXPECT_FALSE(Texto(doc.pages[0], QStringLiteral("Página nº 1"))->font.bold);
}

class ImprimirTest : public testsupport::Plan1990Test {};

// The print button first opens the options form. Cancelling it prints nothing, and accepting it
// prints both sides at once with the options chosen there.
TEST_F(ImprimirTest, TheWindowPrintsAfterItsOptionsWithoutAPrinterDialog) {
    AnualesTest::saldo(kN, QStringLiteral("057200001"), QStringLiteral("Banco"), 10);
    AnualesTest::saldo(kN, QStringLiteral("010000001"), QStringLiteral("Capital"), -10);
    Form81& f = forms::form<Form81>();
    f.Cargar();
    // Has to exist before the button is clicked, as it collects the documents printed from then
    // on.
    printer::Recorder rec;
    bool aceptar = false;
    // Answers the modal options form in place of a user. It reads aceptar by reference, so the
    // same driver cancels the first time and accepts the second. An ASSERT inside leaves just this
    // function, not the test.
    window::setModalDriver([&](QWidget* w) {
        auto* o = qobject_cast<Form83*>(w);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(Form83::Origen, "Balance");
        if (aceptar) o->Check1->setChecked(false);
        (aceptar ? o->Command1 : o->Command2)->click();
    });
    f.Command3->click();  // cancelled options: nothing
    EXPECT_TRUE(f.Cancelo);
    EXPECT_TRUE(rec.documents().empty());
    aceptar = true;
    f.Command3->click();
    // Unchecking Check1 in the options form has reached the window that opened it.
    EXPECT_FALSE(f.ImpAnt);
    EXPECT_EQ(rec.dialogsShown(), 0);
    ASSERT_EQ(rec.documents().size(), 1u);
    const printer::RecordedDocument& d = rec.documents()[0];
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_NE(Texto(d.pages[0], QStringLiteral("VI. Tesorería")), nullptr);
    EXPECT_TRUE(Texto(d.pages[0], QStringLiteral("D) Activo circulante"))->font.bold);
    EXPECT_FALSE(Texto(d.pages[0], QStringLiteral("Banco"))->font.bold);
    EXPECT_NE(Texto(d.pages[1], QStringLiteral("TOTAL PASIVO .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .")),
              nullptr);
}

}  // namespace

namespace {

// The same path from the profit and loss window. The options form learns from Origen which
// statement it serves, and the sides come out as DEBE on the first page and HABER on the second.
TEST_F(ImprimirTest, TheProfitAndLossPrintsAfterItsOptionsAsPyG) {
    AnualesTest::saldo(kN, QStringLiteral("070000001"), QStringLiteral("Ventas"), -10);
    AnualesTest::saldo(kN, QStringLiteral("057200001"), QStringLiteral("Banco"), 10);
    Form82& f = forms::form<Form82>();
    f.Cargar();
    printer::Recorder rec;
    window::setModalDriver([&](QWidget* w) {
        auto* o = qobject_cast<Form83*>(w);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(Form83::Origen, "PyG");
        o->Command1->click();
    });
    f.Command3->click();
    EXPECT_EQ(rec.dialogsShown(), 0);
    ASSERT_EQ(rec.documents().size(), 1u);
    const printer::RecordedDocument& d = rec.documents()[0];
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_NE(Texto(d.pages[0], QStringLiteral("CUENTA DE PERDIDAS Y GANANCIAS")), nullptr);
    EXPECT_NE(Texto(d.pages[0], QStringLiteral("DEBE")), nullptr);
    EXPECT_NE(Texto(d.pages[1], QStringLiteral("HABER")), nullptr);
    EXPECT_NE(Texto(d.pages[1], QStringLiteral("B) INGRESOS (B1 a B13)")), nullptr);
}

}  // namespace

namespace {

// The profit and loss account closes every side with its number, also where
// the side's last row has just ended a page: that page then holds only its
// number, and the income side (or the end of the document) follows it.
TEST(Impresion1990, TheProfitAndLossClosesASideThatEndsAPageOnAPageOfItsOwnNumber) {
    // Both flags are set here. With them a side that ends a page exactly gets a further page for
    // its number, where the balance sheet goes straight on to the next side.
    const plan1990::Estado1990 pyg{QStringLiteral("CUENTA DE PERDIDAS Y GANANCIAS"), QStringLiteral("DEBE"),
                                   QStringLiteral("HABER"), true, true};
    // How many detail rows fill the first page, so that the last one ends it.
    int filas = 0;
    {
        DataGrid largo, corto;
        Llena(largo, 200, QStringLiteral("A"));
        Llena(corto, 0, QStringLiteral("B"));
        printer::RecordingSurface s(W, H);
        plan1990::ImprimirEstado(s, largo, corto, pyg, Datos(0, true));
        // Measured with the same statement and settings as the cases below, so that a side of this
        // many detail rows ends its page exactly.
        for (const printer::Item& i : s.document().pages[0].items)
            if (i.kind == printer::Item::Text && i.text.startsWith(QStringLiteral("Subcuenta"))) ++filas;
    }
    // If nothing was counted, the cases below would run with sides that do not fill a page.
    ASSERT_GT(filas, 0);
    struct Caso {
        const char* lado;      // the side whose last row ends a page
        QStringList paginas;   // each page's side word and number, "" where none
    };
    // When the expenses fill their page, the number 2 stands alone and the income side becomes
    // page 3. When the income side does, the page with just a number is the last one of the
    // document.
    for (const Caso& k : {Caso{"DEBE", {"DEBE 1", "2", "HABER 3"}}, Caso{"HABER", {"DEBE 1", "HABER 2", "3"}}}) {
        SCOPED_TRACE(k.lado);
        const bool debe = QString::fromUtf8(k.lado) == u"DEBE";
        DataGrid g1, g2;
        // One side gets the full count and the other a single detail row, so exactly one of them
        // ends a page.
        Llena(g1, debe ? filas : 1, QStringLiteral("A"));
        Llena(g2, debe ? 1 : filas, QStringLiteral("B"));
        printer::RecordingSurface s(W, H);
        plan1990::ImprimirEstado(s, g1, g2, pyg, Datos(0, true));
        const printer::RecordedDocument& doc = s.document();
        EXPECT_TRUE(doc.ended);
        QStringList paginas;
        for (const printer::RecordedPage& p : doc.pages) {
            QStringList t;
            for (const char* lado : {"DEBE", "HABER"})
                if (Texto(p, QString::fromUtf8(lado))) t << QString::fromUtf8(lado);
            // The words before the number take ten characters, so mid(10) leaves the number
            // itself, and a page reads as "DEBE 1", or as "2" when no side word is on it.
            for (const printer::Item& i : p.items)
                if (i.kind == printer::Item::Text && i.text.startsWith(QStringLiteral("Página nº ")))
                    t << i.text.mid(10);
            paginas << t.join(u' ');
        }
        EXPECT_EQ(paginas, k.paginas) << paginas.join(u'|').toStdString();
        // With another number of pages the index below could run past the end; the comparison
        // above has already failed in that case.
        if (doc.pages.size() != size_t(k.paginas.size())) continue;
        // The page of the number alone: nothing else on it, the number at its foot.
        const printer::RecordedPage& sola = doc.pages[debe ? 1 : 2];
        // The one item on the page has to be the number: a heading or a side word printed there
        // would make it two or more.
        if (sola.items.size() != 1u) {
            ADD_FAILURE() << sola.items.size() << " items on the page of the number";
            continue;
        }
        EXPECT_EQ(sola.items[0].y, H - 1550);
        EXPECT_EQ(sola.items[0].x, 600);
    }
}

}  // namespace
