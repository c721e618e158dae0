/*
 * Checks three things: concept codes and their table, the printed lists of accounts and concepts,
 * and the hand-over of a chosen subaccount to the window that waits for it. The concept test works
 * on a company database from the fixture. The listing tests draw on a recording surface and then
 * read back its pages, texts, positions and fonts, so no printer takes part. The selector test
 * registers callers under a form code, and a delivery succeeds when the code is a known caller and
 * its own check says it is open.
 */
#include "accounts/conceptos.h"
#include "accounts/listados.h"
#include "accounts/selector.h"

#include "support/Fixture.h"

using namespace accounts;

namespace {

// Compares the whole text, because a heading can be part of another text: "Cuenta" also occurs
// inside the title "Listado de Cuentas". The pointer leads into the page, so it is good as long as
// the recording surface lives.
const printer::Item* exacto(const printer::RecordedPage& p, const QString& t) {
    for (const auto& it : p.items)
        if (it.kind == printer::Item::Text && it.text == t) return &it;
    return nullptr;
}

using Conceptos = testsupport::NorvaltaTest;

TEST_F(Conceptos, CodeIsANumber) {
    // Leading zeros and outer blanks do not count, so all four spellings mean concept 7.
    for (const char* t : {"7", "07", "007", " 7 "}) EXPECT_EQ(CodigoConcepto(QString::fromLatin1(t)), 7) << t;
    // Zero is a valid code, which is why the result must tell "no code" apart from 0 instead of
    // using 0 for both.
    EXPECT_EQ(CodigoConcepto(QStringLiteral("0")), 0);
    EXPECT_EQ(CodigoConcepto(QStringLiteral("999")), 999);
    for (const char* t : {"", "1000", "7a", "-7", "0x7"}) EXPECT_FALSE(CodigoConcepto(QString::fromLatin1(t))) << t;

    db::Connection c = openBavar();
    GuardarConcepto(c, *CodigoConcepto(QStringLiteral("7")), QStringLiteral("Pago de nómina"));
    GuardarConcepto(c, 12, QStringLiteral("Cobro"));
    GuardarConcepto(c, 3, QStringLiteral("Alquiler"));
    EXPECT_TRUE(ExisteConcepto(c, *CodigoConcepto(QStringLiteral("007"))));
    // "07" is the same key as "7", so this save replaces the name: three rows remain, not four.
    // They come back by number, 3, 7, 12, though they were saved as 7, 12, 3.
    GuardarConcepto(c, *CodigoConcepto(QStringLiteral("07")), QStringLiteral("Nómina"));
    const auto todos = LeerConceptos(c);
    ASSERT_EQ(todos.size(), 3u);
    EXPECT_EQ(todos[0].Codigo, 3);
    EXPECT_EQ(todos[1].Codigo, 7);
    EXPECT_EQ(todos[1].Nombre, QStringLiteral("Nómina"));
    EXPECT_EQ(todos[2].Codigo, 12);
    // The result tells whether a row was there to delete, so the second call gives false.
    EXPECT_TRUE(BorrarConcepto(c, 7));
    EXPECT_FALSE(BorrarConcepto(c, 7));
}

TEST(Listados, ChartPrintsTextsAtTheirPlacesAndCutsNames) {
    const FuenteListado f{QStringLiteral("Arial"), 9};
    const QString largo = QStringLiteral("CUENTA CON UN NOMBRE MUY LARGO QUE NO CABE EN SU COLUMNA DE NINGUNA MANERA");
    // Expected layout of one listing. Each rule runs from its column to fin, and the first stops
    // 150 short of the second column: 2350 before 2500, 6350 before 6500. A name may fill its
    // rule: 10000 - 2500 = 7500, 6350 - 1000 = 5350, 11500 - 6500 = 5000.
    struct Caso {
        bool cuentas;
        QString titulo, h1, h2;
        double x1, x2, fin1, fin2;
        double ancho1, ancho2;  // 0: never cut
    };
    for (const Caso& k : {Caso{true, "Listado de Cuentas", "Código", "Cuenta", 1150, 2500, 2350, 10000, 0, 7500},
                          Caso{false, "Listado de Subcuentas", "Cuenta", "Subcuenta", 1000, 6500, 6350, 11500, 5350, 5000}}) {
        SCOPED_TRACE(k.titulo.toStdString());
        printer::RecordingSurface p;
        ImprimirCuentas(p, k.cuentas, QStringLiteral("Empresa de Pruebas"), QStringLiteral("Capital"),
                        {{k.cuentas ? QStringLiteral("129") : largo, largo}, {QStringLiteral("100"), QStringLiteral("Capital")}}, f);
        const auto& doc = p.document();
        ASSERT_TRUE(doc.ended);
        ASSERT_EQ(doc.pages.size(), 1u);
        const auto& items = doc.pages[0].items;
        const QStringList texts = doc.texts();
        ASSERT_GE(texts.size(), 7);
        EXPECT_EQ(texts.mid(0, 5), (QStringList{k.titulo, "Empresa: Empresa de Pruebas", "Area: Capital", k.h1, k.h2}));
        const auto* titulo = doc.pages[0].find(k.titulo);
        EXPECT_EQ(titulo->x, 1000);
        EXPECT_EQ(titulo->y, 500);
        EXPECT_EQ(titulo->font.size, 15);
        EXPECT_TRUE(titulo->font.bold);
        EXPECT_TRUE(doc.pages[0].find("Empresa: ")->font.underline);
        EXPECT_EQ(exacto(doc.pages[0], k.h2)->x, k.x2);

        // Splits the page into ruled lines and body texts. y grows downwards, so any text lower
        // than the first column heading belongs to a row.
        std::vector<const printer::Item*> rules, rows;
        for (const auto& it : items) {
            if (it.kind == printer::Item::Line) rules.push_back(&it);
            else if (it.y > exacto(doc.pages[0], k.h1)->y) rows.push_back(&it);
        }
        ASSERT_EQ(rules.size(), 2u);
        EXPECT_EQ(rules[0]->x, 1000);
        EXPECT_EQ(rules[0]->x2, k.fin1);
        EXPECT_EQ(rules[1]->x, k.x2);
        EXPECT_EQ(rules[1]->x2, k.fin2);

        // Two rows of two columns, recorded row by row: 0 and 1 are the first code and name, 2 and
        // 3 the second.
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0]->x, k.x1);
        EXPECT_FALSE(rows[0]->font.bold);
        EXPECT_EQ(rows[0]->font.size, 9);
        // The cut must be tight: the printed text is a shorter beginning of the name that fits the
        // column, and one more character would not fit.
        for (auto [item, ancho] : {std::pair{rows[0], k.ancho1}, std::pair{rows[1], k.ancho2}}) {
            if (ancho == 0) {
                EXPECT_EQ(item->text, QStringLiteral("129"));
                continue;
            }
            EXPECT_TRUE(largo.startsWith(item->text));
            EXPECT_LT(item->text.size(), largo.size());
            EXPECT_LE(printer::textWidth(item->font, item->text), ancho);
            EXPECT_GT(printer::textWidth(item->font, largo.left(item->text.size() + 1)), ancho);
        }
        EXPECT_EQ(rows[3]->text, QStringLiteral("Capital"));
        EXPECT_GT(rows[2]->y, rows[0]->y);
    }
}

TEST(Listados, EmptyChartPrintsTheHeadingsAndLongListsGoOnOnTheNextPage) {
    const FuenteListado f{QStringLiteral("Arial"), 9};
    printer::RecordingSurface vacio;
    ImprimirCuentas(vacio, true, QStringLiteral("E"), QStringLiteral("SE DEBE"), {}, f);
    // Comparing the full list also proves that no row text follows the headings.
    EXPECT_EQ(vacio.document().texts(), (QStringList{"Listado de Cuentas", "Empresa: E", "Area: SE DEBE", "Código", "Cuenta"}));

    FilasListado muchas;
    for (int i = 0; i < 120; ++i) muchas.push_back({QString::number(i), QStringLiteral("Concepto %1").arg(i)});
    printer::RecordingSurface p;
    ImprimirConceptos(p, QStringLiteral("Empresa de Pruebas"), muchas, f);
    const auto& doc = p.document();
    ASSERT_GE(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].texts().mid(0, 4),
              (QStringList{"Conceptos predefinidos", "Empresa de Pruebas", "Código", "Concepto"}));
    EXPECT_EQ(doc.pages[0].find("Concepto 0")->x, 2200);
    EXPECT_EQ(exacto(doc.pages[0], "Código")->x, 1000);
    // 120 rows of two texts make 240, plus the four headings. A heading repeated on a later page
    // would raise the count.
    EXPECT_EQ(doc.texts().count(), 4 + 240);
    for (const auto& page : doc.pages)
        for (const auto& it : page.items) EXPECT_LE(it.y, p.ScaleHeight());
    EXPECT_FALSE(doc.pages[1].texts().contains("Conceptos predefinidos"));
}

TEST(Selector, WritesOnlyIntoAnOpenCaller) {
    using namespace accounts::selector;
    // The second argument is the same, but the origin changes the area: "Plan" gives 1, the second
    // digit of 012900002, and "Imagenes" gives 0, its first.
    EXPECT_EQ(Elegir("Resultado", "012900002", "Plan").Area, QStringLiteral("1"));
    EXPECT_EQ(Elegir("Resultado", "012900002", "Imagenes").Area, QStringLiteral("0"));
    EXPECT_EQ(Elegir("Proveedores", "240000005", "Imagenes").Clase, QStringLiteral("P"));
    EXPECT_EQ(Elegir("Clientes", "443000004", "Imagenes").Clase, QStringLiteral("C"));
    EXPECT_EQ(Codigos().size(), 10);
    EXPECT_TRUE(Modal("F3") && Modal("F76A") && Modal("F76B") && !Modal("F7"));

    // Captured by reference, so the same registration can be tried closed first and open later.
    bool abierto = false;
    QStringList escrito;
    Registrar("F89", {[&] { return abierto; }, [&](const Eleccion& e) { escrito << e.NCuenta; }});
    // Its check answers "open", so the refusal below can come only from the code F1 itself.
    Registrar("F1", {[] { return true; }, [&](const Eleccion& e) { escrito << e.NCuenta; }});  // not a caller
    const Eleccion e = Elegir("Caja", "157000001", "Imagenes");
    EXPECT_FALSE(Entregar("F89", e));
    abierto = true;
    EXPECT_TRUE(Entregar("F89", e));
    EXPECT_FALSE(Entregar("F1", e));
    EXPECT_FALSE(Entregar("", e));
    EXPECT_FALSE(Entregar("F7", e));  // nobody registered
    // One entry for five attempts: a refused delivery must not call the writer.
    EXPECT_EQ(escrito, QStringList{"157000001"});
    // The registered functions refer to locals of this test, so the caller has to go before they
    // do.
    Quitar("F89");
    EXPECT_FALSE(Registrado("F89"));
}

}  // namespace
