/*
 * Checks the budget's calculations, file, comparison and printouts without opening a window. The
 * spread, period and name rules and the printouts run as plain tests, while the file and the
 * comparison need the fixture's company folder and year database. Amounts are texts in the spread,
 * doubles in the budget file and whole cents in the comparison, so 1200 in a budget line becomes
 * 120000 there. Printouts are drawn on a recording surface, whose pages are then searched for
 * their texts, fonts and positions.
 */
#include "budgets/Impresos.h"
#include "budgets/Presupuesto.h"
#include "platform/printer.h"
#include "shell/Module1.h"
#include "support/Fixture.h"

#include <QFile>
#include <QtEndian>
#include <ostream>

using testsupport::Line;
namespace p = presupuestos;

// The overload has to be in QString's namespace for GoogleTest to find it when it prints a failed
// comparison.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Takes months as 1 to 12 and sets elements 0 to 11: {1, 5, 12} marks 0, 4 and 11. A month outside
// that range would write outside the array.
std::array<bool, 12> Marcas(std::initializer_list<int> meses) {
    std::array<bool, 12> m{};
    for (int k : meses) m[size_t(k - 1)] = true;
    return m;
}

// Builds the twelve month texts from the few that matter; a month not listed stays a null QString,
// which compares equal to an empty one.
QStringList Doce(std::initializer_list<std::pair<int, const char*>> v) {
    QStringList l;
    for (int k = 0; k < 12; ++k) l << QString();
    for (const auto& [m, t] : v) l[m - 1] = QString::fromUtf8(t);
    return l;
}

// Each share is cut to the cent and the last marked month takes what is left: 1000 over three is
// 333,33 twice, 666,66, and then 333,34. The last marked month need not be December; for February
// to April it is April. With no month marked the twelve texts are empty and nothing is divided.
TEST(Reparto, PorIgualElUltimoMesMarcadoTomaElResto) {
    EXPECT_EQ(p::RepartirPorIgual(1000, Marcas({1, 5, 12})), Doce({{1, "333,33"}, {5, "333,33"}, {12, "333,34"}}));
    EXPECT_EQ(p::RepartirPorIgual(1, Marcas({2, 3, 4})), Doce({{2, "0,33"}, {3, "0,33"}, {4, "0,34"}}));
    EXPECT_EQ(p::RepartirPorIgual(1200, Marcas({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})).join('|'),
              QStringList(12, QStringLiteral("100,00")).join('|'));
    EXPECT_EQ(p::RepartirPorIgual(1000, Marcas({})), Doce({}));
}

// The month to complete is counted from 0, so 3 is April, while Doce counts from 1. April gets
// 1200 - 100 - 200 = 900,00. Months adding up to 1200,01 exceed the year and are refused; exactly
// 1200 is accepted and leaves 0,00.
TEST(Reparto, CompletarConUnMesYContarLosMesesMarcados) {
    QString t;
    EXPECT_TRUE(p::Completar(1200, Doce({{1, "100"}, {2, "200"}, {4, "555"}}), 3, &t));  // April's own amount is left out
    EXPECT_EQ(t, QStringLiteral("900,00"));
    EXPECT_FALSE(p::Completar(1200, Doce({{1, "1.000"}, {2, "200,01"}}), 5, &t));
    EXPECT_TRUE(p::Completar(1200, Doce({{1, "1.200"}}), 5, &t));
    EXPECT_EQ(t, QStringLiteral("0,00"));

    // Marked and above zero; an amount in a month not marked does not count.
    const p::Contados c = p::Contar(Marcas({1, 2, 3, 4}), Doce({{1, "0,50"}, {2, "0"}, {3, ""}, {4, "10"}, {6, "99"}}));
    // January's 0,50 and April's 10 count; February is zero, March is empty and June is not
    // marked, so there are two months and a sum of 10.5.
    EXPECT_EQ(c.n, 2);
    EXPECT_DOUBLE_EQ(c.S, 10.5);
    EXPECT_EQ(p::Contar(Marcas({1}), Doce({{1, "1,2,3"}})).n, 0);  // two separators: no number
}

// The first two dates given to PeriodoEntre bound the fiscal year and the last two the chosen
// period. A period equal to the whole year is labelled " Anual", one month by its name, and others
// by first and last month; the label keeps its leading space.
TEST(Periodo, EtiquetasMesesYPerIncluidoElQueCruzaElFinDeAño) {
    const QDate ini(2008, 1, 1), fin(2008, 12, 31);
    struct Caso {
        QDate d1, d2;
        float per;
        const char* etiqueta;
        std::vector<int> meses;
    } casos[] = {
        {QDate(2008, 3, 1), QDate(2008, 5, 31), 3, " Marzo a Mayo", {3, 4, 5}},
        {QDate(2008, 4, 1), QDate(2008, 4, 30), 1, " Abril", {4}},
        {ini, fin, 12, " Anual", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Caso& c : casos) {
        const p::Periodo r = p::PeriodoEntre(ini, fin, c.d1, c.d2);
        EXPECT_EQ(r.Per, c.per) << c.etiqueta;
        EXPECT_EQ(r.etiqueta, QString::fromUtf8(c.etiqueta));
        EXPECT_EQ(p::MesesDe(c.d1, c.d2), c.meses) << c.etiqueta;
    }
    const p::Periodo a = p::PeriodoAnual(ini, fin);
    EXPECT_EQ(a.Per, 12);
    EXPECT_EQ(a.etiqueta, QStringLiteral(" Anual"));
    // A fiscal year from July: November to February counts four months in order.
    const p::Periodo x = p::PeriodoEntre(QDate(2008, 7, 1), QDate(2009, 6, 30), QDate(2008, 11, 1), QDate(2009, 2, 28));
    EXPECT_EQ(x.Per, 4);
    EXPECT_EQ(x.etiqueta, QStringLiteral(" Noviembre a Febrero"));
    // The months come in calendar order of the period and not sorted by number: after 12 the count
    // goes on at 1.
    EXPECT_EQ(p::MesesDe(x.FOrden1, x.FOrden2), (std::vector<int>{11, 12, 1, 2}));
    EXPECT_EQ(p::NombreMes(9), QStringLiteral("Septiembre"));
    // A month number outside 1 to 12 gives an empty name.
    EXPECT_EQ(p::NombreMes(0), QString());
    EXPECT_EQ(p::NombreMes(13), QString());
    // 2008 is a leap year, so February ends on the 29th.
    EXPECT_EQ(p::UltimoDeMes(QDate(2008, 2, 10)), QDate(2008, 2, 29));
}

// Inner spaces, ñ, a hyphen and the extension are accepted in a name. Blank names, either slash, a
// control character and two dots in a row are refused, the dots even inside "a..b". A year is
// exactly four digits, so "2024 " with its space fails.
TEST(Nombres, UnNombreDePresupuestoEsUnNombreDeArchivoSimple) {
    for (const char* bien : {"Obras 2024", "año.prt", "Plan-B"}) EXPECT_TRUE(p::NombreValido(QString::fromUtf8(bien))) << bien;
    for (const char* mal : {"", "   ", "../x", "a/b", "a\\b", "..", "a..b", "x\ty"}) EXPECT_FALSE(p::NombreValido(QString::fromUtf8(mal))) << mal;
    for (const char* bien : {"2024", "1990"}) EXPECT_TRUE(p::AñoValido(QString::fromLatin1(bien)));
    for (const char* mal : {"", "202", "20x4", "../1", "2024 "}) EXPECT_FALSE(p::AñoValido(QString::fromLatin1(mal))) << mal;
}

// ------------------------------------------------------------------ the file

class Archivo : public testsupport::NorvaltaTest {};

// A record takes 138 bytes: 9 of subaccount, 4 of year, 8 of annual amount, 1 of kind, 13 doubles
// of 8 and 12 of sector. Two records give the 276 checked below, with no header.
TEST_F(Archivo, UnRegistroByteAByte) {
    p::PartidaPresupuesto l;
    l.NCuenta = QStringLiteral("370000101");
    l.Año = QStringLiteral("2024");
    l.ImporteAnual = 1200;
    l.Tipo = QStringLiteral("I");
    // Element 0 holds the number of months, and the months themselves follow in elements 1 to 12.
    l.Meses[0] = 12;
    for (int m = 1; m <= 12; ++m) l.Meses[size_t(m)] = 100;
    l.Sector = QStringLiteral("Construcción");  // 12 characters, é in Windows-1252
    p::PartidaPresupuesto g = l;
    // Seven characters, to see the field filled up with spaces to nine.
    g.NCuenta = QStringLiteral("6600001");
    g.Tipo = QStringLiteral("G");
    g.Sector = QStringLiteral("Construcciones");  // 14: cut to 12
    const QString ruta = p::RutaPresupuesto(QStringLiteral("Prueba"));
    p::Guardar(ruta, {l, g});

    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    ASSERT_EQ(b.size(), 276);
    // The doubles are written out low byte first whatever the machine, so the expected bytes do
    // not depend on where the test runs.
    auto dbl = [](double v) {
        QByteArray x(8, 0);
        qToLittleEndian(v, x.data());
        return x;
    };
    QByteArray esperado = QByteArray("3700001012024") + dbl(1200) + "I" + dbl(12);
    for (int m = 0; m < 12; ++m) esperado += dbl(100);
    esperado += QByteArray("Construcci\xF3n", 12);
    EXPECT_EQ(b.left(138).toHex(), esperado.toHex());
    // The second record starts at byte 138, and its sector 126 bytes further on: 9 + 4 + 8 + 1 +
    // 104.
    EXPECT_EQ(b.mid(138, 9), QByteArray("6600001  "));
    EXPECT_EQ(b.mid(138 + 126, 12), QByteArray("Construccion"));

    const std::vector<p::PartidaPresupuesto> leidas = p::Leer(ruta);
    ASSERT_EQ(leidas.size(), 2u);
    EXPECT_EQ(leidas[1].Sector, QStringLiteral("Construccion"));
    // Reading keeps the filling spaces, so a short subaccount does not come back equal to what was
    // saved.
    EXPECT_EQ(leidas[1].NCuenta, QStringLiteral("6600001  "));
    EXPECT_EQ(leidas[0].Meses[7], 100);
    EXPECT_EQ(p::AñoDe(ruta), QStringLiteral("2024"));

    // No lines: an empty file.
    p::Guardar(ruta, {});
    EXPECT_EQ(QFileInfo(ruta).size(), 0);
    EXPECT_TRUE(p::Leer(ruta).empty());
    // The year is read from the records, so a file without records has none.
    EXPECT_EQ(p::AñoDe(ruta), QString());
    // The four characters taken off are ".prt"; saving must leave no backup behind.
    EXPECT_FALSE(QFileInfo::exists(ruta.left(ruta.size() - 4) + QStringLiteral(".bak")));
}

// ------------------------------------------------------- budget against actual

class Comparacion : public testsupport::NorvaltaTest {
protected:
    // Three income subaccounts, two of expenses, and the bank and the result, which belong to
    // neither section and must not show up as rows.
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount("370000101", "Ventas");
        addAccount("370500102", "Servicios");
        addAccount("375900103", "Otros ingresos");
        addAccount("660000104", "Compras");
        addAccount("662100105", "Alquileres");
        addAccount("157200106", "Banco");
        addAccount("012900000", "Resultado");
    }
    // The annual amount and the month's are given apart and are not checked against each other;
    // the same month amount goes into all twelve.
    static p::PartidaPresupuesto Linea(const char* cuenta, double anual, double mes, const char* tipo = "I") {
        p::PartidaPresupuesto l;
        l.NCuenta = QString::fromLatin1(cuenta);
        l.Año = QStringLiteral("2024");
        l.ImporteAnual = anual;
        l.Tipo = QString::fromLatin1(tipo);
        l.Meses[0] = 12;
        for (int m = 1; m <= 12; ++m) l.Meses[size_t(m)] = mes;
        return l;
    }
    // Gives null when the subaccount has no row. The pointer leads into the section's own vector,
    // so the comparison must outlive it.
    const p::FilaComparacion* fila(const p::Seccion& s, const char* n) {
        for (const auto& f : s.filas)
            if (f.NCuenta == QLatin1String(n)) return &f;
        return nullptr;
    }
};

TEST_F(Comparacion, PresupuestoFrenteARealizadoDeUnAñoPequeño) {
    const QDate d(2024, 4, 10);
    postEntry(d, {Line("157200106", 1300, 0), Line("370000101", 0, 1300)});
    postEntry(QDate(2024, 2, 1), {Line("157200106", 100, 0), Line("370000101", 0, 100)});
    postEntry(d, {Line("157200106", 50, 0), Line("375900103", 0, 50)});           // no budget line
    postEntry(d, {Line("660000104", 700, 0), Line("157200106", 0, 700)});
    postEntry(d, {Line("660000104", 0, 100), Line("157200106", 100, 0)});         // a refund counts against
    // The closing entry takes the year's 1400 back out of the sales. Marked 'R' it must be left
    // out, or the actual figure would be 1300 + 100 - 1400 = 0.
    postEntry(QDate(2024, 12, 31), {Line("370000101", 1400, 0), Line("012900000", 0, 1400)}, 0);
    openYear().execute(QStringLiteral("UPDATE Diario SET Clase = 'R' WHERE Fecha = '2024-12-31'"));
    // An empty or missing class is an ordinary line.
    openYear().execute(QStringLiteral("UPDATE Diario SET Clase = NULL WHERE NAs = 2"));

    const std::vector<p::PartidaPresupuesto> b = {
        Linea("370000101", 1200, 100), Linea("370500102", 600, 50),
        Linea("660000104", 300, 25, "I"),  // the group decides, not the kind
        Linea("660000104", 300, 25, "G"),  // two lines of one subaccount add up
        Linea("379900999", 5000, 0),       // no longer in the chart
    };
    db::Connection c = openYear();
    const p::Comparacion r = p::Comparar(c, b, QDate(2024, 1, 1), QDate(2024, 12, 31), 12, QString());
    // The rows are the union of both sides: sales with both figures, services with a budget alone
    // and other income with entries alone.
    ASSERT_EQ(r.ingresos.filas.size(), 3u);
    const auto* ventas = fila(r.ingresos, "370000101");
    ASSERT_TRUE(ventas);
    // In cents: 1200 budgeted, and 1300 of April plus 100 of February.
    EXPECT_EQ(ventas->presupuestado, 120000);
    EXPECT_EQ(ventas->realizado, 140000);
    EXPECT_EQ(p::Signo(true, ventas->presupuestado, ventas->realizado), 1);
    const auto* otros = fila(r.ingresos, "375900103");
    ASSERT_TRUE(otros);
    EXPECT_FALSE(otros->conPresupuesto);
    EXPECT_EQ(otros->realizado, 5000);
    const auto* servicios = fila(r.ingresos, "370500102");
    ASSERT_TRUE(servicios);
    EXPECT_EQ(servicios->realizado, 0);
    // 120000 + 60000. The line of 5000 for a subaccount missing from the chart adds nothing.
    EXPECT_EQ(r.ingresos.presupuestado, 180000);
    // 140000 of sales and 5000 of other income, which counts although it was not budgeted.
    EXPECT_EQ(r.ingresos.realizado, 145000);
    ASSERT_EQ(r.gastos.filas.size(), 1u);
    // The two lines of 300 make 600 in one row, though one says "I". Actual is 700 less the refund
    // of 100, also 600.
    EXPECT_EQ(r.gastos.filas[0].presupuestado, 60000);
    EXPECT_EQ(r.gastos.filas[0].realizado, 60000);
    // The sign tells good from bad, not more from less: the same 120000 against 100000 is -1 for
    // an expense and 1 for income.
    EXPECT_EQ(p::Signo(false, 60000, 60000), 0);
    EXPECT_EQ(p::Signo(false, 100000, 120000), -1);
    EXPECT_EQ(p::Signo(true, 100000, 120000), 1);

    // March to May: the months' amounts; the sector's lines only.
    const p::Comparacion m = p::Comparar(c, b, QDate(2024, 3, 1), QDate(2024, 5, 31), 3, QString());
    // Three months of 100. April's 1300 falls inside the period and February's 100 does not.
    EXPECT_EQ(fila(m.ingresos, "370000101")->presupuestado, 30000);
    EXPECT_EQ(fila(m.ingresos, "370000101")->realizado, 130000);
    c.execute(QStringLiteral("UPDATE Diario SET Sector = 'Norte' WHERE NAs = 1"));
    // The sector arrives filled to twelve characters, as the budget file holds it, and must still
    // match the plain 'Norte' of the entries.
    const p::Comparacion s = p::Comparar(c, b, QDate(2024, 1, 1), QDate(2024, 12, 31), 12, QStringLiteral("Norte       "));
    EXPECT_EQ(fila(s.ingresos, "370000101")->realizado, 130000);
    EXPECT_EQ(fila(s.ingresos, "370000101")->presupuestado, 120000);  // budget lines are never filtered
    // Its entry has no sector and it has no budget line, so nothing keeps the row.
    EXPECT_EQ(fila(s.ingresos, "375900103"), nullptr);
}

// ------------------------------------------------------------------ printouts

TEST(Impresos, ElPresupuestoLargoSigueEnOtraPaginaYLaUltimaLlevaSuNumero) {
    // Eighty-one income rows cannot fit on one page. The page number goes on the last page alone
    // and is the count of pages, and it is left out when there is one page.
    p::DatosPresupuesto d;
    d.empresa = QStringLiteral("Empresa");
    d.nombre = QStringLiteral("Obras");
    d.año = QStringLiteral("2024");
    for (int k = 0; k < 80; ++k) d.ingresos.emplace_back(QStringLiteral("Cuenta %1").arg(k), QStringLiteral("1.000,00"));
    d.ingresos.emplace_back(QString(200, QChar(u'W')), QStringLiteral("5,00"));
    // The total comes with the trailing space that the editor's label carries.
    d.totalIngresos = QStringLiteral("80.005,00 ");
    d.totalGastos = QString();  // a half that never had a line
    printer::RecordingSurface s;
    p::ImprimirPresupuesto(d, s);
    const printer::RecordedDocument& doc = s.document();
    ASSERT_GE(doc.pages.size(), 2u);
    for (const auto& pg : doc.pages) {
        for (const auto& it : pg.items) {
            if (it.kind != printer::Item::Text) continue;
            // No text may reach below the page, measured by its top plus the height of its line.
            EXPECT_LE(it.y + printer::lineHeight(it.font), s.ScaleHeight()) << it.text.toStdString();
        }
    }
    EXPECT_FALSE(doc.pages.front().find(QStringLiteral("Página nº")));
    const printer::Item* num = doc.pages.back().find(QStringLiteral("Página nº"));
    ASSERT_TRUE(num);
    EXPECT_EQ(num->text, QStringLiteral("Página nº %1").arg(doc.pages.size()));
    // Amounts end at the amount column; the long name is cut to its room.
    const printer::Item* total = doc.pages.back().find(QStringLiteral("80.005,00"));
    ASSERT_TRUE(total);
    // The space is taken off before aligning, otherwise the digits would end short of the column.
    EXPECT_EQ(total->text, QStringLiteral("80.005,00"));
    EXPECT_NEAR(total->x + printer::textWidth(total->font, total->text), s.ScaleWidth() - 3800, 0.5);
    const printer::Item* largo = doc.pages.back().find(QStringLiteral("WWW"));
    ASSERT_TRUE(largo);
    EXPECT_LE(printer::textWidth(largo->font, largo->text), 3779);
    EXPECT_LT(largo->text.size(), 200);
    // The expenses total keeps its heading although its amount was null.
    EXPECT_TRUE(doc.pages.back().find(QStringLiteral("TOTAL GASTOS")));
    EXPECT_TRUE(doc.ended);

    // One page: no page number.
    d.ingresos.resize(3);
    printer::RecordingSurface u;
    p::ImprimirPresupuesto(d, u);
    ASSERT_EQ(u.document().pages.size(), 1u);
    EXPECT_FALSE(u.document().pages[0].find(QStringLiteral("Página nº")));
}

// Unlike the budget, the comparison numbers each page as soon as there are two; a single page
// again has no number.
TEST(Impresos, LaComparacionCierraCadaPaginaConSuNumero) {
    p::DatosComparacion d;
    d.empresa = QStringLiteral("Empresa");
    d.nombre = QStringLiteral(" Obras");
    d.año = QStringLiteral("2024");
    d.periodo = QStringLiteral(" Anual");
    // Adds a row to the shared data, so the later printouts contain the earlier rows as well.
    auto fila = [&](const QString& t, p::FilaInforme::Estilo e) {
        p::FilaInforme f;
        f.celdas[0] = t;
        f.celdas[1] = QStringLiteral("1,00");
        f.celdas[2] = QStringLiteral("2,00");
        f.celdas[3] = QStringLiteral("1,00");
        f.estilo = e;
        d.filas.push_back(f);
    };
    fila(QStringLiteral("GASTOS"), p::FilaInforme::Titulo);
    fila(QStringLiteral("Sin presupuesto"), p::FilaInforme::SinPresupuesto);
    printer::RecordingSurface uno;
    p::ImprimirComparacion(d, uno);
    ASSERT_EQ(uno.document().pages.size(), 1u);
    EXPECT_FALSE(uno.document().pages[0].find(QStringLiteral("Página nº")));
    EXPECT_TRUE(uno.document().pages[0].find(QStringLiteral("GASTOS"))->font.underline);
    EXPECT_TRUE(uno.document().pages[0].find(QStringLiteral("Sin presupuesto"))->font.italic);
    // The heading is aligned on the right: its left edge plus its width must come to 10500.
    EXPECT_NEAR(uno.document().pages[0].find(QStringLiteral("Diferencias"))->x +
                    printer::textWidth(uno.document().pages[0].find(QStringLiteral("Diferencias"))->font, QStringLiteral("Diferencias")),
                10500, 0.5);

    for (int k = 0; k < 70; ++k) fila(QStringLiteral("Cuenta %1").arg(k), p::FilaInforme::Normal);
    printer::RecordingSurface dos;
    p::ImprimirComparacion(d, dos);
    const auto& pages = dos.document().pages;
    ASSERT_EQ(pages.size(), 2u);
    const printer::Item* n1 = pages[0].find(QStringLiteral("Página nº"));
    ASSERT_TRUE(n1);
    EXPECT_EQ(n1->text, QStringLiteral("Página nº 1"));
    // On a page that is followed by another the number goes below the last row, past the
    // threshold; on the last page it has a fixed height.
    EXPECT_GE(n1->y, dos.ScaleHeight() - 2150 + 150);
    const printer::Item* n2 = pages[1].find(QStringLiteral("Página nº"));
    ASSERT_TRUE(n2);
    EXPECT_EQ(n2->text, QStringLiteral("Página nº 2"));
    EXPECT_EQ(n2->y, dos.ScaleHeight() - 1835);
    EXPECT_TRUE(pages[1].find(QStringLiteral("CUENTA")));  // the heading again

    // A last row that ends on the threshold: a last page of only the heading, with its number.
    const double alto = printer::lineHeight(printer::TextFont{QStringLiteral("Arial"), 9});
    const double inicio = pages[0].find(QStringLiteral("GASTOS"))->y;
    // The smallest number of rows whose end reaches the threshold. With room for 1000 and rows of
    // 300, for instance, ceil(3.33) gives 4.
    const int caben = int(std::ceil((dos.ScaleHeight() - 2150 - inicio) / alto));
    d.filas.resize(size_t(caben));
    printer::RecordingSurface justo;
    p::ImprimirComparacion(d, justo);
    const auto& pj = justo.document().pages;
    ASSERT_EQ(pj.size(), 2u);
    EXPECT_TRUE(pj[0].find(QStringLiteral("Página nº 1")));
    EXPECT_TRUE(pj[1].find(QStringLiteral("Página nº 2")));
    // The second page has the heading "CUENTA" but none of the "Cuenta n" rows.
    EXPECT_FALSE(pj[1].find(QStringLiteral("Cuenta")));
}

}  // namespace
