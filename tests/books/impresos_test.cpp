/*
 * Prints the journals, movements, ledger and trial balance onto recording surfaces and checks the
 * recorded texts: where they stand, on which page and in what order. The journals are read from a
 * test year in the database, while the grid books get their rows as tab-separated strings. A test
 * prints, ends the document and then looks texts up in the recording. The sums are found as the
 * texts recorded just after a label, which makes the drawing order part of what is checked.
 */
#include "books/Impresos.h"

#include "platform/printer.h"
#include "support/Fixture.h"

#include <QStringList>
#include <cmath>

using testsupport::Line;

namespace {

// In twips, twentieths of a point: 210 mm give 11906 and 297 mm give 16838. The expected positions
// use the same unit, and the right-hand columns are written as distances from kW.
const double kW = 11906, kH = 16838;  // the PDF's A4 page

// The whole text must match and the first match wins, by page and then by drawing order, so a
// heading repeated on later pages is found on the first. pagina is written only on a match, which
// is why callers preset it to -1. The pointer leads into d and must not outlive it.
const printer::Item* Busca(const printer::RecordedDocument& d, const QString& texto, int* pagina = nullptr) {
    for (size_t i = 0; i < d.pages.size(); ++i)
        for (const printer::Item& it : d.pages[i].items)
            if (it.kind == printer::Item::Text && it.text == texto) {
                if (pagina) *pagina = int(i);
                return &it;
            }
    return nullptr;
}
// A missing text gives -1, the value the table of anchors uses for a column that must not be
// printed.
double Izq(const printer::RecordedDocument& d, const QString& texto) {
    const printer::Item* it = Busca(d, texto);
    return it ? it->x : -1;
}
// For texts set against their right edge, such as the amount headings: x alone would shift with
// the text's width, while x plus the width in the text's own font stays at the anchor.
double Der(const printer::RecordedDocument& d, const QString& texto) {
    const printer::Item* it = Busca(d, texto);
    return it ? it->x + printer::textWidth(it->font, it->text) : -1;
}
// The texts of a page that begin with the prefix.
QStringList Con(const printer::RecordedPage& p, const QString& prefijo) {
    QStringList r;
    for (const QString& t : p.texts())
        if (t.startsWith(prefijo)) r << t;
    return r;
}
// Where the last text of a page ends (its line's foot).
double FinDeTextos(const printer::RecordedPage& p, const QString& antesDe = QString()) {
    // The lowest foot is kept, not the last one drawn. The scan stops at the first text that
    // begins with antesDe, so a closing block placed near the page's bottom does not count. A page
    // without texts gives 0.
    double y = 0;
    for (const printer::Item& it : p.items) {
        if (it.kind != printer::Item::Text) continue;
        if (!antesDe.isEmpty() && it.text.startsWith(antesDe)) break;
        y = std::max(y, it.y + printer::lineHeight(it.font));
    }
    return y;
}

// Adds the subaccounts that the entries post to, and shortcuts to post, select and print a
// journal. The grid books use little of it, since their rows are written in the tests themselves.
class Impresos : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        for (const char* n : {"157200001", "443000001", "443000002", "660000001", "447200021"})
            addAccount(QString::fromLatin1(n), QStringLiteral("Subcuenta ") + QString::fromLatin1(n));
    }
    QDate d(int m, int day) { return QDate(kYear, m, day); }

    // n two-line entries of 100,00 and a third line in every third one, so
    // that page breaks fall inside entries.
    void Asientos(int n) {
        // Both sides of an entry come to 100,00, with the credit split into 60 and 40 when i is a
        // multiple of three. So 60 entries give 40 x 2 + 20 x 3 = 140 lines and 6.000,00 a side.
        // The dates do not follow the numbers: entry 11 falls in December and entry 12 in January.
        for (int i = 1; i <= n; ++i) {
            std::vector<Line> l{Line("157200001", 100, 0, QStringLiteral("Cobro %1").arg(i)),
                                Line("443000001", 0, i % 3 == 0 ? 60 : 100, QStringLiteral("Cliente %1").arg(i))};
            if (i % 3 == 0) l.push_back(Line("443000002", 0, 40, QStringLiteral("Resto %1").arg(i)));
            postEntry(d(1 + (i % 12), 10), l, i);
        }
    }
    // The date and the company are fixed, so two printings with the same options can be compared
    // text by text. The default margin of 567 is small enough to leave the columns where margin 0
    // puts them.
    static books::OpcionesDiario Opciones(double margen = 567, bool doc = false) {
        books::OpcionesDiario o;
        o.MargenIz = margen;
        o.VerDoc = doc;
        o.FTrabajo = QDate(2024, 6, 30);
        o.Empresa = QStringLiteral("Empresa de Pruebas");
        return o;
    }
    // The leading true selects by entry number, from 1 to n with both ends included; the dates are
    // then left empty.
    books::SeleccionDiario Hasta(int n) const { return {true, 1, n, {}, {}}; }

    // Each call has its own surface and connection, so one printing leaves nothing behind for the
    // next. The selection must hold at least one line, because the result of the print function is
    // checked here; the cases with nothing to print call that function directly. alto lets a test
    // decide where the page ends.
    printer::RecordedDocument Diario(bool borrador, const books::SeleccionDiario& s, const books::OpcionesDiario& o,
                                      double alto = kH) {
        printer::RecordingSurface p(kW, alto);
        db::Connection c = openYear();
        const bool hay = borrador ? books::ImprimirBorrador(c, s, o, p) : books::ImprimirDiario(c, s, o, p);
        p.EndDoc();
        EXPECT_TRUE(hay);
        return p.document();
    }
};

TEST_F(Impresos, ColumnAnchorsFollowTheMargin) {
    postEntry(d(3, 1), {Line("157200001", 50, 0), Line("443000001", 0, 50)});
    struct Caso {
        double margen;
        bool doc;
        double XN, XF, XD, XA, XC;         // official journal
        double bDoc, bF, bS, bC;           // draft
    };
    // Only the part of the margin above 600 moves the columns. For 1134 that is 534: the entry
    // number goes from 1400 to 1934, while CONCEPTO takes half of it, from 5390 to 5657. The
    // draft's first column, DOCUM. or else FECHA, stands at the margin itself, with 600 standing
    // in for 0.
    const Caso casos[] = {
        {0, false, 1400, 1650, -1, 2700, 5390, -1, 600, 1500, 4600},
        {567, false, 1400, 1650, -1, 2700, 5390, -1, 567, 1500, 4600},
        {1134, false, 1934, 2184, -1, 3234, 5657, -1, 1134, 2034, 4867},
        {0, true, 1200, 1450, 2500, 3700, 6090, 600, 1800, 2550, 5300},
        {567, true, 1200, 1450, 2500, 3700, 6090, 567, 1800, 2550, 5300},
        {1134, true, 1734, 1984, 3034, 4234, 6357, 1134, 2334, 3084, 5567},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << "margen " << k.margen << " doc " << k.doc);
        const books::OpcionesDiario o = Opciones(k.margen, k.doc);
        const printer::RecordedDocument of = Diario(false, Hasta(9), o);
        EXPECT_NEAR(Der(of, "Nº As."), k.XN, 0.01);
        EXPECT_NEAR(Izq(of, "FECHA"), k.XF, 0.01);
        EXPECT_NEAR(Izq(of, "DOCUM."), k.XD, 0.01);
        EXPECT_NEAR(Izq(of, "CUENTA"), k.XA, 0.01);
        EXPECT_NEAR(Izq(of, "CONCEPTO"), k.XC, 0.01);
        // The amounts hang from the right edge whatever the margin. Showing the document column
        // moves them 400 and 200 further right in the official journal, but not in the draft.
        EXPECT_NEAR(Der(of, "DEBE"), kW - (k.doc ? 2200 : 2600), 0.01);
        EXPECT_NEAR(Der(of, "HABER"), kW - (k.doc ? 800 : 1000), 0.01);
        EXPECT_NEAR(Izq(of, "LIBRO DIARIO"), k.margen == 0 ? 600 : k.margen, 0.01);
        EXPECT_NEAR(Izq(of, "Totales . . . . . . . . . . . ."), 4000, 0.01);

        const printer::RecordedDocument b = Diario(true, Hasta(9), o);
        EXPECT_NEAR(Izq(b, "DOCUM."), k.bDoc, 0.01);
        EXPECT_NEAR(Izq(b, "FECHA"), k.bF, 0.01);
        EXPECT_NEAR(Izq(b, "SUBCUENTA"), k.bS, 0.01);
        EXPECT_NEAR(Izq(b, "CONCEPTO"), k.bC, 0.01);
        EXPECT_NEAR(Der(b, "DEBE"), kW - 2500, 0.01);
        EXPECT_NEAR(Der(b, "HABER"), kW - 1000, 0.01);
    }

    // The books printed from their grids.
    struct CasoRejilla {
        double margen;
        double N, C, D;     // movements and ledger
        double xN, xD;      // trial balance
    };
    // Here the 534 above 600 is shared out in falling parts: 8/9 for the entry number, 7/9 for the
    // concept and 1/6, or 89, for the debit. In the trial balance the account name takes 5/6, or
    // 445, and the debit 1/3, or 178.
    const CasoRejilla rejillas[] = {
        {0, 1400, 2800, 7706, 1500, 7506},
        {567, 1400, 2800, 7706, 1500, 7506},
        {1134, 1400 + 534.0 * 8 / 9, 2800 + 534.0 * 7 / 9, 7706 + 89, 1500 + 445, 7506 + 178},
    };
    const books::FilasRejilla mov = books::FilasDeLista({"1\t01/02/2024\tCobro\t10,00\t\t10,00"});
    // The second argument gives the indexes of the heading rows, here row 0 with the account.
    const books::FilasRejilla sys = books::FilasDeLista({"572\tBancos\t10,00\t0,00\t10,00"}, {0});
    for (const CasoRejilla& k : rejillas) {
        SCOPED_TRACE(testing::Message() << "margen " << k.margen);
        books::OpcionesMayor o;
        o.MargenIz = k.margen;
        printer::RecordingSurface p(kW, kH);
        books::ImprimirMovimientos(mov, {}, o, p);
        p.EndDoc();
        const printer::RecordedDocument m = p.document();
        EXPECT_NEAR(Der(m, "Nº As."), k.N, 0.01);
        EXPECT_NEAR(Izq(m, "FECHA"), k.N + 200, 0.01);
        EXPECT_NEAR(Izq(m, "CONCEPTO"), k.C, 0.01);
        EXPECT_NEAR(Der(m, "DEBE"), k.D, 0.01);
        EXPECT_NEAR(Der(m, "SALDO"), kW - 1000, 0.01);

        // The same surface is used again, and after EndDoc the next printing counts as a new
        // document. If the pages were added to the old one, the lookups would stop at the headings
        // of the movements, since the first match wins.
        books::ImprimirMayor(mov, {}, {}, o, p);
        p.EndDoc();
        const printer::RecordedDocument l = p.document();
        EXPECT_NEAR(Der(l, "Nº As."), k.N, 0.01);
        EXPECT_NEAR(Izq(l, "CONCEPTO"), k.C, 0.01);
        EXPECT_NEAR(Der(l, "DEBE"), k.D, 0.01);

        books::ImprimirSumasYSaldos(sys, {}, {}, o, p);
        p.EndDoc();
        const printer::RecordedDocument s = p.document();
        EXPECT_NEAR(Izq(s, "CODIGO"), k.margen == 0 ? 600 : k.margen, 0.01);
        EXPECT_NEAR(Izq(s, "CUENTA"), k.xN, 0.01);
        EXPECT_NEAR(Der(s, "DEBE"), k.xD, 0.01);
        EXPECT_NEAR(Der(s, "SALDO"), kW - 1000, 0.01);
    }
}

TEST_F(Impresos, CarriedSumsAndPageNumbersAcrossBreaks) {
    Asientos(60);  // 140 lines: three pages
    books::OpcionesDiario o = Opciones();
    // Numbering starts from PagIni, so the page at index 0 must say 5.
    o.PagIni = 5;
    for (bool borrador : {false, true}) {
        SCOPED_TRACE(borrador ? "borrador" : "oficial");
        const printer::RecordedDocument a = Diario(borrador, Hasta(60), o);
        ASSERT_GE(a.pages.size(), 3u);
        bool distintas = false;
        for (size_t i = 0; i < a.pages.size(); ++i) {
            EXPECT_EQ(Con(a.pages[i], "Página nº "), QStringList{QStringLiteral("Página nº %1").arg(i + 5)});
            // The last page closes with totals and carries nothing out, so only its number is
            // checked in this loop.
            if (i + 1 == a.pages.size()) break;
            // What a page carries out, the next one carries in.
            const printer::RecordedPage& p = a.pages[i];
            const QStringList t = p.texts();
            const qsizetype s = t.indexOf(QStringLiteral("Suma y sigue . . ."));
            // The test stops here if the label is missing: with s at -1 the lines below would
            // compare the first texts of the page as if they were sums.
            ASSERT_GE(s, 0);
            const QStringList t2 = a.pages[i + 1].texts();
            const qsizetype s2 = t2.indexOf(QStringLiteral("Sumas anteriores . . ."));
            ASSERT_GE(s2, 0);
            EXPECT_EQ(t.mid(s + 1, 2), t2.mid(s2 + 1, 2));
            // Whole entries balance, so the carried debit and credit can differ only when the
            // break separates the lines of one entry. After the first line of an entry, for
            // example, the debit is 100,00 ahead.
            distintas = distintas || t[s + 1] != t[s + 2];
        }
        EXPECT_TRUE(distintas);  // a break fell inside an entry
        EXPECT_TRUE(Con(a.pages[0], "Sumas anteriores").isEmpty());
        // The totals are the sums of every line.
        const QStringList u = a.pages.back().texts();
        const qsizetype k = u.indexOf(QStringLiteral("Totales . . . . . . . . . . . ."));
        ASSERT_GE(k, 0);
        EXPECT_EQ(u.mid(k + 1, 2), QStringList({"6.000,00", "6.000,00"}));
        // A second copy is the same document.
        const printer::RecordedDocument b = Diario(borrador, Hasta(60), o);
        EXPECT_EQ(a.texts(), b.texts());
    }
    // Initial sums carry in from the first page.
    o.AcumD = 1500;
    o.AcumH = 1500;
    const printer::RecordedDocument c = Diario(false, Hasta(3), o);
    const QStringList t = c.pages[0].texts();
    const qsizetype s = t.indexOf(QStringLiteral("Sumas anteriores . . ."));
    ASSERT_GE(s, 0);
    EXPECT_EQ(t.mid(s + 1, 2), QStringList({"1.500,00", "1.500,00"}));
}

TEST_F(Impresos, TheClosingBlockIsNeverLost) {
    Asientos(4);
    const books::OpcionesDiario o = Opciones();
    // Print once on a tall page to learn where the last line ends, then on
    // pages whose limit falls just around it.
    for (bool borrador : {false, true}) {
        SCOPED_TRACE(borrador ? "borrador" : "oficial");
        // On a page this tall nothing breaks, so the totals and every line are on page 0 and the
        // end of the last line can be measured there.
        const printer::RecordedDocument alto = Diario(borrador, Hasta(4), o, 100000);
        const QString cierre = QStringLiteral("Totales . . . . . . . . . . . .");
        // Official: the last line; draft: the separator after the last
        // entry's total.
        const double fin = FinDeTextos(alto.pages[0], cierre);
        for (double holgura : {-30.0, -5.0, 0.0, 5.0, 15.0, 40.0}) {
            SCOPED_TRACE(holgura);
            // If fin were 3000, a holgura of 5 would give a page of 5155. The totals then stand at
            // 3320 and no text before them may end below 3170, which keeps 150 free between the
            // two.
            const double H = fin + 2150 + holgura;
            const printer::RecordedDocument doc = Diario(borrador, Hasta(4), o, H);
            int pagina = -1;
            const printer::Item* t = Busca(doc, cierre, &pagina);
            ASSERT_NE(t, nullptr);
            // When lines and totals do not fit together, the totals move to a further page; they
            // must still be on the last one, together with its page number.
            EXPECT_EQ(pagina, int(doc.pages.size()) - 1);
            EXPECT_NEAR(t->y, H - 1835, 0.01);
            EXPECT_FALSE(Con(doc.pages.back(), "Página nº ").isEmpty());
            // Never over the last line.
            const double ultima = FinDeTextos(doc.pages.back(), cierre);
            EXPECT_LE(ultima, H - 1985);
        }
    }
    // The trial balance, with the same test on its rows.
    const books::FilasRejilla f = books::FilasDeLista(
        {"572\tBancos\t300,00\t0,00\t300,00", "\tBanco uno\t100,00\t0,00\t100,00", "\tBanco dos\t200,00\t0,00\t200,00"},
        {0});
    printer::RecordingSurface alto(kW, 100000);
    books::ImprimirSumasYSaldos(f, {}, {}, o, alto);
    alto.EndDoc();
    const QString cierre = QStringLiteral("Totales . . . . . . . . . . . .");
    const double fin = FinDeTextos(alto.document().pages[0], cierre);
    for (double holgura : {-30.0, -15.0, -5.0, 5.0, 15.0, 25.0}) {
        SCOPED_TRACE(holgura);
        const double H = fin + 2150 + holgura;
        printer::RecordingSurface p(kW, H);
        books::ImprimirSumasYSaldos(f, {}, {}, o, p);
        p.EndDoc();
        const printer::RecordedDocument& doc = p.document();
        const printer::Item* t = Busca(doc, cierre);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->y, H - 1835, 0.01);
        // The trial balance keeps 200 free above its totals, where the journals keep 150.
        EXPECT_LE(FinDeTextos(doc.pages.back(), cierre), H - 2035);
        const QStringList u = doc.pages.back().texts();
        const qsizetype k = u.indexOf(cierre);
        // Only the subaccount rows add up.
        EXPECT_EQ(u.mid(k + 1, 3), QStringList({"300,00", "0,00", "300,00"}));
    }
}

TEST_F(Impresos, DraftEntriesVatLinesAndNoSecondHeading) {
    addAccount("240000001", "Proveedor Uno");
    {
        db::Connection c = openYear();
        // The invoice number is stored with blanks around it and must print without them. The name
        // printed beside it comes from the account 240000001, as the record holds only its number.
        c.execute(QStringLiteral("INSERT INTO DatosIVA (IdIVA, NCuenta, NFactura, Base, Cuota) "
                                 "VALUES (77, '240000001', ' F-12 ', 1000, 210)"));
    }
    postEntry(d(2, 3), {Line("660000001", 1000, 0, "Compra"), Line("447200021", 210, 0, "IVA"),
                        Line("240000001", 0, 1210, "Factura")});
    {
        db::Connection c = openYear();
        // Only the VAT account's line points to the record, so the entry prints a single bracketed
        // line although it has three lines of its own.
        c.execute(QStringLiteral("UPDATE Diario SET IdIVA = 77, Sector = 'Norte' WHERE NCuenta = '447200021'"));
        c.execute(QStringLiteral("UPDATE Diario SET Sector = 'Norte' WHERE NAs = 1"));
    }
    // A long second entry that runs over a page.
    std::vector<Line> largo;
    // Eighty debits of 10,00 against one credit of 800,00 make 81 lines, more than one page holds.
    for (int i = 0; i < 80; ++i) largo.push_back(Line("157200001", 10, 0, QStringLiteral("Linea %1").arg(i)));
    largo.push_back(Line("443000001", 0, 800, "Contrapartida"));
    postEntry(d(2, 4), largo);

    const printer::RecordedDocument b = Diario(true, Hasta(2), Opciones());
    const QStringList t = b.texts();
    EXPECT_TRUE(t.contains(QStringLiteral("Asiento nº 1   Sector: Norte")));
    EXPECT_EQ(t.filter(QStringLiteral("Asiento nº 2")).size(), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("[Base Iva: 1.000,00;  Cuota: 210,00;  Cli/Pro.: Proveedor Uno;  Fra.: F-12]")));
    EXPECT_EQ(t.filter(QStringLiteral("[Base Iva")).size(), 1);
    // indexOf stops at the first total, that of entry 1: 1000 and 210 in debit against 1210 in
    // credit. The separator between entries is the next text drawn.
    const qsizetype k = t.indexOf(QStringLiteral("Total Asiento .  .  .  .  ."));
    ASSERT_GE(k, 0);
    EXPECT_EQ(t.mid(k + 1, 3), QStringList({"1.210,00", "1.210,00", "--  --  --  --  x  --  --  --  --"}));
    ASSERT_GE(b.pages.size(), 2u);
    // The second page begins inside entry 2, and there the carried sums take the place of a
    // repeated heading.
    EXPECT_TRUE(Con(b.pages[1], "Asiento nº").isEmpty());
    EXPECT_FALSE(Con(b.pages[1], "Sumas anteriores").isEmpty());
    // The official journal has no entry headings or VAT lines.
    const printer::RecordedDocument o = Diario(false, Hasta(2), Opciones());
    EXPECT_TRUE(o.texts().filter(QStringLiteral("Asiento nº")).isEmpty());
    EXPECT_TRUE(o.texts().filter(QStringLiteral("[Base Iva")).isEmpty());
    // An empty selection draws nothing.
    printer::RecordingSurface p(kW, kH);
    db::Connection c = openYear();
    // The entries are numbered 1 and 2 and dated in February, so neither numbers 50 to 60 nor
    // December find a line. The answer is false and no page is begun.
    EXPECT_FALSE(books::ImprimirDiario(c, {true, 50, 60, {}, {}}, Opciones(), p));
    EXPECT_FALSE(books::ImprimirBorrador(c, {false, 0, 0, d(12, 1), d(12, 31)}, Opciones(), p));
    EXPECT_TRUE(p.document().pages.empty());
}

TEST_F(Impresos, LedgerNewPagesByAccountOrSubaccount) {
    QStringList filas;
    std::vector<int> negritas;
    // Adds the six rows of one subaccount: account, subaccount, opening balance, one movement and
    // two empty rows. The first two are headings, and their indexes are noted before the rows are
    // added: 0 and 1 for the first block, 6 and 7 for the second.
    auto subcuenta = [&](const QString& cuenta, const QString& sub) {
        negritas.push_back(int(filas.size()));
        // Replacing zero characters at position 0 inserts the account in front of the six tabs, so
        // it fills the first cell and the others stay empty.
        filas << QString(6, QLatin1Char('\t')).replace(0, 0, cuenta);
        negritas.push_back(int(filas.size()));
        filas << QStringLiteral("Subcuenta : ") + sub;
        filas << QStringLiteral("\t01/01/2024\tSaldo Inicial\t10,00\t\t10,00");
        filas << QStringLiteral("1\t02/01/2024\tCobro\t5,00\t\t15,00");
        filas << QString() << QString();
    };
    subcuenta("430. Clientes", "Cliente uno");
    subcuenta("430. Clientes", "Cliente dos");
    subcuenta("572. Bancos", "Banco uno");
    const books::FilasRejilla f = books::FilasDeLista(filas, negritas);
    struct Caso {
        bool c, sc;
        std::vector<int> paginas;  // of the three subaccount headings
    };
    // SaltoC breaks where the account changes: both clients belong to 430 and stay on page 0, and
    // the bank goes to page 1. With SaltoSC as well, every subaccount opens a page.
    for (const Caso& k : {Caso{false, false, {0, 0, 0}}, Caso{true, false, {0, 0, 1}}, Caso{true, true, {0, 1, 2}}}) {
        books::OpcionesMayor o;
        o.SaltoC = k.c;
        o.SaltoSC = k.sc;
        printer::RecordingSurface p(kW, kH);
        books::ImprimirMayor(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), o, p);
        p.EndDoc();
        const printer::RecordedDocument& d = p.document();
        std::vector<int> paginas;
        for (const char* s : {"Subcuenta : Cliente uno", "Subcuenta : Cliente dos", "Subcuenta : Banco uno"}) {
            int pg = -1;
            EXPECT_NE(Busca(d, QString::fromUtf8(s), &pg), nullptr);
            paginas.push_back(pg);
        }
        EXPECT_EQ(paginas, k.paginas);
        for (size_t i = 0; i < d.pages.size(); ++i) {
            // Pages begun by a forced break need their title and number like those begun because
            // the last one was full.
            EXPECT_EQ(Con(d.pages[i], "MAYOR").size(), 1);
            EXPECT_EQ(Con(d.pages[i], "Página nº "), QStringList{QStringLiteral("Página nº %1").arg(i + 1)});
        }
    }
}

TEST_F(Impresos, FortyThousandRowsPrintWhole) {
    QStringList filas;
    filas.reserve(40000);
    // QString::arg fills every %1 at once, so row 7 has number 7, concept Movimiento 7 and balance
    // 7,00.
    for (int i = 1; i <= 40000; ++i) filas << QStringLiteral("%1\t02/01/2024\tMovimiento %1\t1,00\t\t%1,00").arg(i);
    const books::FilasRejilla f = books::FilasDeLista(filas);
    books::OpcionesImpreso o;
    printer::RecordingSurface p(kW, kH);
    books::DatosMovimientos d;
    d.Label13 = QStringLiteral("40.000,00");
    books::ImprimirMovimientos(f, d, o, p);
    p.EndDoc();
    // The last row and the period's foot after it can be found only if the printing ran to its
    // end.
    EXPECT_NE(Busca(p.document(), QStringLiteral("Movimiento 40000")), nullptr);
    EXPECT_NE(Busca(p.document(), QStringLiteral("Periodo . . . . . . . . . . . . . .")), nullptr);

    books::ImprimirMayor(f, {}, {}, {}, p);
    p.EndDoc();
    EXPECT_NE(Busca(p.document(), QStringLiteral("Movimiento 40000")), nullptr);
}

TEST_F(Impresos, MovementsFeetAndCarriedBalance) {
    // The opening row counts in the accumulated debit, 50,00 + 70 x 1,00 = 120,00, but not in the
    // period's 70,00. The movements leave their balance cell empty, so the balance carried over
    // the break cannot be copied from the row before it.
    QStringList filas{QStringLiteral("\t01/03/2024\tSaldo Inicial\t50,00\t20,00\t30,00")};
    for (int i = 1; i <= 70; ++i) filas << QStringLiteral("%1\t02/03/2024\tCobro\t1,00\t\t").arg(i);
    const books::FilasRejilla f = books::FilasDeLista(filas);
    books::DatosMovimientos d;
    d.Subcuenta = QStringLiteral("Banco uno");
    d.Desde = QStringLiteral("01/03/2024");
    d.Hasta = QStringLiteral("31/03/2024");
    d.Label13 = QStringLiteral("70,00");
    d.Acumulado = true;
    d.Label8 = QStringLiteral("120,00");
    books::OpcionesImpreso o;
    printer::RecordingSurface p(kW, kH);
    books::ImprimirMovimientos(f, d, o, p);
    p.EndDoc();
    const printer::RecordedDocument& doc = p.document();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_TRUE(doc.pages[0].texts().contains(QStringLiteral("SubCuenta: Banco uno")));
    EXPECT_TRUE(doc.pages[0].texts().contains(QStringLiteral("Desde 01/03/2024 hasta 31/03/2024")));
    const QStringList t = doc.pages[0].texts();
    const qsizetype s = t.indexOf(QStringLiteral("Suma y sigue . . ."));
    ASSERT_GE(s, 0);
    const QStringList t2 = doc.pages[1].texts();
    const qsizetype s2 = t2.indexOf(QStringLiteral("Sumas anteriores . . ."));
    ASSERT_GE(s2, 0);
    // The carried balance is debit minus credit, one line below on the
    // new page.
    EXPECT_EQ(t.mid(s + 1, 3), t2.mid(s2 + 1, 3));
    EXPECT_NE(Busca(doc, QStringLiteral("Acumulado . . . . . . . . . . .")), nullptr);
    EXPECT_EQ(Con(doc.pages[1], "Página nº "), QStringList{QStringLiteral("Página nº 2")});

    // No rows: one page with the last foot only.
    printer::RecordingSurface q(kW, kH);
    books::ImprimirMovimientos(books::FilasDeLista({}), d, o, q);
    q.EndDoc();
    ASSERT_EQ(q.document().pages.size(), 1u);
    EXPECT_EQ(Busca(q.document(), QStringLiteral("MAYOR")), nullptr);
    EXPECT_NE(Busca(q.document(), QStringLiteral("Página nº 1")), nullptr);
}

}  // namespace

// A year's journal is printed as it is read: no selection is sorted in
// memory first, by entry numbers or by dates, official or draft.
TEST_F(Impresos, JournalsAreReadAlongTheEntryIndexWithoutASort) {
    db::Connection c = openYear();
    for (const bool borrador : {false, true})
        for (const bool porAsiento : {false, true}) {
            // SQLite describes its steps here without running the query, with the description in
            // column 3. A sort that no index replaces shows up as a temporary B-tree.
            db::Statement q = c.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + books::SqlDiario(borrador, porAsiento));
            q.bind(1, 1).bind(2, 2);
            QStringList plan;
            while (q.step()) plan << q.text(3);
            EXPECT_FALSE(plan.join(u'|').contains(QStringLiteral("TEMP B-TREE")))
                << borrador << porAsiento << plan.join(u'|').toStdString();
        }
}
