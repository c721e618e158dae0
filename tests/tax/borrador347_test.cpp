/*
 * Draws the 347 draft onto a recording surface and checks the recorded texts, fonts and
 * coordinates, so the layout is tested without a printer. Each test builds a Declaracion and a
 * HojaResumen, passes them through Dibuja and reads the pages of the document it returns. The
 * tests take an empty return, then one with rows, a property and totals, then one long enough to
 * break across pages.
 */
#include "platform/printer.h"
#include "tax/Borrador347.h"
#include "tax/devolucion347.h"

#include <gtest/gtest.h>

using namespace modelo347;

namespace {

// Positions near the foot are measured back from this height: the page number stands at 11906 -
// 800 = 11106, and the limit for rows is 11906 - 1000 = 10906.
constexpr double kAlto = 11906;  // A4 landscape

// The document is returned by value because the surface that recorded it is local and ends with
// the call.
printer::RecordedDocument Dibuja(const Declaracion& d, const HojaResumen& h) {
    printer::RecordingSurface p;
    borrador347::Imprimir(d, h, QStringLiteral("EMPRESA DE PRUEBAS"), QStringLiteral("Arial"), 9, p);
    p.EndDoc();
    return p.document();
}

Declaracion Partes(int n) { return Devolucion(n).d; }

TEST(Borrador347, SinDeclaradosNiInmuebles) {
    const auto doc = Dibuja(Declaracion(), HojaResumen());
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto& pg = doc.pages[0];
    EXPECT_EQ(pg.orientation, printer::Orientation::Landscape);
    EXPECT_EQ(pg.texts(), (QStringList{"Total declarados: ;", "Total importes: ", "Total Inmuebles declarados: ;",
                                       "Total importes de Inmuebles: ", QString::fromUtf8("Página nº 1")}));
    const double lh = printer::lineHeight(printer::TextFont{QStringLiteral("Arial"), 9, true});
    EXPECT_DOUBLE_EQ(pg.find("Total declarados")->y, 50);
    // The second label starts 250 after the measured end of the first, semicolon included, so its
    // place moves with the width of the count printed before it.
    EXPECT_DOUBLE_EQ(pg.find("Total importes: ")->x, pg.find("Total declarados")->x +
                                                         printer::textWidth(pg.find("Total declarados")->font,
                                                                            "Total declarados: ;") + 250);
    EXPECT_DOUBLE_EQ(pg.find("Total Inmuebles")->y, 50 + lh + 50);
    EXPECT_DOUBLE_EQ(pg.find(QString::fromUtf8("Página"))->y, kAlto - 800);
    EXPECT_TRUE(pg.find("Total declarados")->font.bold);
}

TEST(Borrador347, FilasTotalesYCortes) {
    Declaracion d = Partes(3);
    // With the declared party's own number empty, the row must show the representative's, checked
    // below as REP2.
    d.NIFDeclarado[2].clear();
    d.NIFRepresentante[2] = QStringLiteral("REP2");
    d.NombreDeclarado[3] = QString(200, u'M');
    d.RedimInmuebles(1);
    d.NIFArrendatario[1] = QStringLiteral("NIF1");
    d.NombreArrendatario[1] = QStringLiteral("PARTE 1");
    d.ImporteIm[1] = 1200;
    d.ProvinciaIm[1] = QStringLiteral("MADRID");
    d.NumeroCasaIm[1] = QStringLiteral("12");
    HojaResumen h;
    h.TDBNL2 = 2010;
    h.TDBText11 = QStringLiteral("3");
    h.TDBN3_1 = 99;  // printed as the box holds it
    const auto doc = Dibuja(d, h);
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto& pg = doc.pages[0];
    const QStringList t = pg.texts();
    EXPECT_EQ(t.mid(0, 3), (QStringList{"Modelo 347", "EMPRESA DE PRUEBAS", "Ejercicio: 2010"}));
    EXPECT_DOUBLE_EQ(pg.find("Modelo 347")->y, 500);
    EXPECT_EQ(pg.find("Modelo 347")->font.size, 15);
    EXPECT_TRUE(pg.find("Declarados")->font.underline);
    EXPECT_TRUE(t.contains("REP2"));
    EXPECT_TRUE(t.contains("Total declarados: 3;"));
    EXPECT_TRUE(t.contains("Total importes: 99,00"));
    EXPECT_TRUE(t.contains("Inmuebles"));
    // The property amounts to 1200, yet its total is blank: totals come from the summary sheet,
    // and h leaves that one unset.
    EXPECT_TRUE(t.contains("Total importes de Inmuebles: "));
    // The amount ends at its column's edge; a long name is cut to its column.
    const auto* importe = pg.find("4.001,00");
    ASSERT_TRUE(importe);
    // The right edge is 600 + 180 * 66 = 12480.
    EXPECT_NEAR(importe->x + printer::textWidth(importe->font, "4.001,00"), 600 + 180 * 66, 0.01);
    const auto* largo = pg.find("MMM");
    ASSERT_TRUE(largo);
    EXPECT_LE(printer::textWidth(largo->font, largo->text), (80 * 66) - 100);
    EXPECT_LT(largo->text.size(), 200);
    // The property list follows the declared totals on the same page, without a page header.
    EXPECT_EQ(t.count("Modelo 347"), 1);
    EXPECT_GT(pg.find("Inmuebles")->y, pg.find("Total declarados")->y);
}

TEST(Borrador347, SaltoDePagina) {
    const Declaracion d = Partes(60);
    const auto doc = Dibuja(d, HojaResumen());
    ASSERT_GE(doc.pages.size(), 2u);
    const auto& p1 = doc.pages[0];
    const auto* pie = p1.find(QString::fromUtf8("Página nº 1"));
    ASSERT_TRUE(pie);
    EXPECT_DOUBLE_EQ(pie->y, kAlto - 800);
    // Only the last row of the page reaches the foot.
    const double lh = printer::lineHeight(printer::TextFont{QStringLiteral("Arial"), 9});
    std::vector<double> filas;
    for (const auto& it : p1.items)
        if (it.kind == printer::Item::Text && it.text.startsWith("NIF") && it.text != "NIF") filas.push_back(it.y);
    ASSERT_FALSE(filas.empty());
    for (size_t k = 0; k + 1 < filas.size(); ++k) EXPECT_LT(filas[k] + lh, kAlto - 1000);
    // The break comes after the row that crosses 10906, not before it, so exactly one row per full
    // page passes the limit.
    EXPECT_GE(filas.back() + lh, kAlto - 1000);
    const auto& p2 = doc.pages[1];
    EXPECT_EQ(p2.texts().mid(0, 4), (QStringList{"Modelo 347", "EMPRESA DE PRUEBAS", "Ejercicio: ", "Declarados"}));
    // If page one holds 40 rows, page two must show NIF41, so no row is lost at the break.
    const QString siguiente = QStringLiteral("NIF%1").arg(filas.size() + 1);
    EXPECT_TRUE(p2.find(siguiente)) << siguiente.toStdString();
    EXPECT_TRUE(doc.pages.back().find(QString::fromUtf8("Página nº %1").arg(doc.pages.size())));
}

}  // namespace
