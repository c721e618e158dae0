/*
 * Runs the print routines of the three analysis reports on a recording surface and checks the
 * recorded pages. The tests build tab-separated rows, turn them into printable rows with
 * FilasDeLista, print them and call EndDoc before reading the document. The checks then compare
 * text, order, position and font, and on reports of several pages the amounts carried from one
 * page to the next.
 */
#include "analysis/Impresos.h"

#include "platform/printer.h"

#include <gtest/gtest.h>
#include <ostream>

// Google Test finds PrintTo through the namespace of its argument, so this has to sit where
// QString does, even in a Qt built with its own namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using printer::RecordedPage;

// Exact match on the whole text; the pointer goes into the page's items and is valid only while
// the page is. Null means the text was not printed on its own.
const printer::Item* Texto(const RecordedPage& p, const QString& t) {
    for (const printer::Item& i : p.items)
        if (i.kind == printer::Item::Text && i.text == t) return &i;
    return nullptr;
}
// Looks for a fragment, unlike Texto, so it also catches text whose ending varies, such as a page
// number.
bool Contiene(const RecordedPage& p, const QString& t) { return p.texts().join(u'|').contains(t); }

// Totals of both groups: n income accounts of 1,00, m expense accounts of 2,00.
QStringList Totales(int n, int m) {
    QStringList f{"INGRESOS\t\t\t"};
    // The index is padded to four digits to make a nine-digit account: i = 3 gives "Ingreso 3"
    // with account 370000003.
    for (int i = 0; i < n; ++i) f << QStringLiteral("Ingreso %1\t1,00\t37000%2\t1,00").arg(i).arg(i, 4, 10, QChar(u'0'));
    f << QStringLiteral("Total Ingresos\t%1,00\t\t").arg(n) << "\t\t\t" << "GASTOS\t\t\t";
    for (int i = 0; i < m; ++i) f << QStringLiteral("Gasto %1\t2,00\t66000%2\t1,00").arg(i).arg(i, 4, 10, QChar(u'0'));
    f << QStringLiteral("Total Gastos\t%1,00\t\t").arg(2 * m);
    return f;
}

TEST(ImpresosAnalisis, TotalesDeUnaPaginaSinNumeroConElResultadoAlPie) {
    printer::RecordingSurface p;
    analysis::DatosTotales d;
    d.Empresa = "Empresa";
    d.Desde = "01/01/2024";
    d.Hasta = "31/12/2024";
    d.Label5 = "RESULTADO NEGATIVO";
    d.Label6 = "-2,00";
    analysis::ImprimirIyG(books::FilasDeLista(Totales(2, 2)), d, p);
    p.EndDoc();
    const auto& doc = p.document();
    ASSERT_EQ(doc.pages.size(), 1u);
    const RecordedPage& pg = doc.pages[0];
    // Texts are recorded in print order, so the first three are the page heading.
    EXPECT_EQ(pg.texts().mid(0, 3), (QStringList{"INGRESOS Y GASTOS, TOTALES", "Empresa", "Desde 01/01/2024 hasta 31/12/2024"}));
    EXPECT_EQ(Texto(pg, "INGRESOS"), nullptr);  // the first title is not printed
    ASSERT_NE(Texto(pg, "GASTOS"), nullptr);
    const printer::Item* r = Texto(pg, "RESULTADO NEGATIVO . .");
    ASSERT_NE(r, nullptr);
    // The result goes at a fixed height, 15003, however few rows are above it; the list's TOTAL
    // uses the same one.
    EXPECT_EQ(r->y, 16838 - 1835);
    EXPECT_TRUE(r->font.bold);
    EXPECT_FALSE(Contiene(pg, "Página nº"));
}

TEST(ImpresosAnalisis, TotalesDeVariasPaginasConSumasQueVuelvenACeroEnElSeparador) {
    printer::RecordingSurface p;
    analysis::DatosTotales d;
    d.Op = 3;
    analysis::ImprimirIyG(books::FilasDeLista(Totales(30, 60)), d, p);
    p.EndDoc();
    const auto& pages = p.document().pages;
    ASSERT_GE(pages.size(), 2u);
    // The break falls inside the expenses: only their amounts are carried.
    const QStringList t0 = pages[0].texts();
    const qsizetype i = t0.indexOf("Suma y sigue . . .");
    ASSERT_GE(i, 0);
    const QString llevado = t0[i + 1];
    // The pattern is case-sensitive and anchored, so "GASTOS" and "Total Gastos" are not counted.
    // With 20 expenses on the page, the carried sum must be 40,00; the 30,00 of income would make
    // it 70,00 if the separator did not reset it.
    const int gastos = t0.filter(QRegularExpression("^Gasto ")).size();
    EXPECT_EQ(llevado, QStringLiteral("%1,00").arg(2 * gastos));
    EXPECT_EQ(t0[i + 2], "Página nº 1");
    const QStringList t1 = pages[1].texts();
    const qsizetype j = t1.indexOf("Suma anterior . . .");
    ASSERT_GE(j, 0);
    EXPECT_EQ(t1[j + 1], llevado);
    EXPECT_EQ(t1.last(), QStringLiteral("Página nº %1").arg(pages.size()));
    EXPECT_FALSE(Contiene(pages.back(), "RESULTADO"));
}

TEST(ImpresosAnalisis, ListaVaciaYListaDeVariasPaginas) {
    analysis::DatosLista d;
    d.Clase = "GASTOS";
    {
        printer::RecordingSurface p;
        // An empty list still gives one page, with a zero total.
        analysis::ImprimirMovIyG(books::FilasDeLista({}), d, p);
        p.EndDoc();
        ASSERT_EQ(p.document().pages.size(), 1u);
        const RecordedPage& pg = p.document().pages[0];
        const printer::Item* t = Texto(pg, "TOTAL . . . . . . . . .");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->y, 16838 - 1835);
        EXPECT_NE(Texto(pg, "0,00"), nullptr);
        EXPECT_FALSE(Contiene(pg, "Página nº"));
        EXPECT_TRUE(Texto(pg, "GASTOS")->font.bold);
    }
    QStringList filas;
    // 120 rows of 1,50 add up to the 180,00 expected on the last page.
    for (int i = 1; i <= 120; ++i)
        filas << QStringLiteral("%1\t02/01/2024\tCompras\tConcepto\t1,50\t45293\t%1\t660000104").arg(i);
    printer::RecordingSurface p;
    analysis::ImprimirMovIyG(books::FilasDeLista(filas), d, p);
    p.EndDoc();
    const auto& pages = p.document().pages;
    ASSERT_GE(pages.size(), 2u);
    const QStringList t0 = pages[0].texts();
    // Four dots here and three in the totals report; indexOf needs the exact text.
    const qsizetype i = t0.indexOf("Suma y sigue . . . .");
    ASSERT_GE(i, 0);
    EXPECT_EQ(pages[1].texts()[pages[1].texts().indexOf("Suma anterior . . .") + 1], t0[i + 1]);
    const QStringList tn = pages.back().texts();
    EXPECT_EQ(tn[tn.indexOf("TOTAL . . . . . . . . .") + 1], "180,00");
    EXPECT_EQ(tn.last(), QStringLiteral("Página nº %1").arg(pages.size()));
}

TEST(ImpresosAnalisis, MesesEnApaisadoConLosMesesComoSeMuestran) {
    analysis::DatosMeses d;
    d.Anio = "2009";
    d.Meses = {"Julio", "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre",
               "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio"};
    // Fifteen tabs make sixteen columns: name, twelve months, total, account and a last one.
    QStringList filas{"INGRESOS" + QString(15, u'\t')};
    filas << "Ventas con un nombre muy largo que no cabe" + QString(13, u'\t') + "\t370000101\t0";
    printer::RecordingSurface p;
    analysis::ImprimirES(books::FilasDeLista(filas, {0}), d, p);
    p.EndDoc();
    ASSERT_EQ(p.document().pages.size(), 1u);
    const RecordedPage& pg = p.document().pages[0];
    EXPECT_EQ(pg.orientation, printer::Orientation::Landscape);
    EXPECT_NE(Texto(pg, "Año 2009"), nullptr);
    const printer::Item* julio = Texto(pg, "Julio");
    ASSERT_NE(julio, nullptr);
    // Month titles are right-aligned, so the right edge is checked, with one unit of slack for
    // rounding.
    EXPECT_NEAR(julio->x + printer::textWidth(julio->font, "Julio"), 2800, 1);
    EXPECT_TRUE(Texto(pg, "INGRESOS")->font.bold);
    // The full name is absent because it is shortened to fit its column.
    EXPECT_EQ(Texto(pg, "Ventas con un nombre muy largo que no cabe"), nullptr);
    EXPECT_FALSE(Contiene(pg, "Página nº"));
}

}  // namespace
