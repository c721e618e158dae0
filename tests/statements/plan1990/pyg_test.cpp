#include "statements/plan1990/Form81.h"
#include "statements/plan1990/Form82.h"
#include "statements/plan1990/Lineas.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "statements/plan1990/Plan1990.h"

#include <QPushButton>

using statements::Lado;
using testsupport::Line;

namespace {

class PyGTest : public testsupport::Plan1990Test {
protected:
    Form82& abrir() {
        Form82& f = forms::form<Form82>();
        f.Cargar();
        return f;
    }
    static QStringList con(const QStringList& l, const QString& inicio) {
        QStringList r;
        for (const QString& s : l)
            if (s.startsWith(inicio)) r << s;
        return r;
    }
};

TEST_F(PyGTest, TheLinesOnOneCompany) {
    createYear(kN - 1);
    const int N = kN, A = kN - 1;
    saldo(N, "070000001", "Ventas", -1000);
    saldo(N, "070500001", "Servicios", -250);
    saldo(N, "070800001", "Devoluciones", 50);
    saldo(A, "070000001", "Ventas", -800);
    saldo(N, "071000001", "Variación productos", 30);
    saldo(N, "071200001", "Variación en curso", -20);
    saldo(N, "069600001", "Provisión valores", 40);
    saldo(N, "079600001", "Exceso provisión valores", -15);
    saldo(N, "063000001", "Impuesto", 60);
    saldo(N, "063800001", "Ajuste impuesto", -10);
    saldo(N, "063100001", "Tributos", 5);
    saldo(N, "067800001", "Gasto extraordinario", 7);
    saldo(A, "067800002", "Multa", 0.001);
    saldo(N, "077800001", "Ingreso extraordinario", -9);
    saldo(A, "077800002", "Ingreso cero", 0.001);
    Form82& f = abrir();
    const QStringList h = filas6(f.VSF3), d = filas6(f.VSF1);
    EXPECT_EQ(fila6(f.VSF3, 0), "\t\t\tH A B E R\tEjercicio 2007\tEjercicio 2006");
    EXPECT_EQ(fila6(f.VSF1, 0), "\t\t\tD E B E\tEjercicio 2007\tEjercicio 2006");
    EXPECT_EQ(h.mid(0, 9), lista({
                               "B) INGRESOS (B1 a B13)\t\t\t\t1.229,00\t800,00",
                               "\t\t\t\t\t",
                               "\tB1. Importe neto de la cifra de negocios\t\t\t1.200,00\t800,00",
                               "\t\ta) Ventas\t\t1.000,00\t800,00",
                               "\t\t\tVentas\t1.000,00\t800,00",
                               "\t\tb) Prestaciones de servicios\t\t250,00\t0,00",
                               "\t\t\tServicios\t250,00\t0,00",
                               "\t\tc) Devoluciones y rappels sobre ventas\t\t-50,00\t0,00",
                               "\t\t\tDevoluciones\t-50,00\t0,00",
                           }))
        << h.join(u'\n').toStdString();
    EXPECT_TRUE(h.contains("\tB2. Aumento de existencias de productos terminados\t\t\t20,00\t0,00"));
    EXPECT_TRUE(h.contains("\t\tVariación en curso\t\t20,00\t0,00"));
    EXPECT_TRUE(h.contains("\tB12. Ingresos extraordinarios\t\t\t9,00\t0,00"));
    EXPECT_TRUE(con(h, "\t\tIngreso cero").isEmpty());
    EXPECT_TRUE(d.contains("\tA1. Reducción de existencias de productos terminados y en curso de fabricación\t\t\t30,00\t0,00"));
    EXPECT_TRUE(d.contains("\tA8. Variación de las provisiones de inversiones financieras\t\t\t25,00\t0,00"));
    EXPECT_TRUE(d.contains("\tA15. Impuesto sobre Sociedades\t\t\t50,00\t0,00"));
    EXPECT_TRUE(d.contains("\t\tb) Tributos\t\t5,00\t0,00"));
    EXPECT_TRUE(d.contains("\t\tMulta\t\t0,00\t0,00")) << d.join(u'\n').toStdString();
    EXPECT_TRUE(d.contains("\tA13. Gastos extraordinarios\t\t\t7,00\t0,00"));
    // Expenses 30 + 5 + 25 + 7 + 50; income 1 229.
    EXPECT_EQ(d[0], "A) GASTOS (A1 a A16)\t\t\t\t117,00\t0,00");
    EXPECT_EQ(d.last(), "AVI. RESULTADO DEL EJERCICIO (BENEFICIOS) (AV-A15-A16)\t\t\t\t1.112,00\t800,00");
    EXPECT_TRUE(f.VSF1->Cell(DataGrid::flexcpFontBold, d.size(), 0).toBool());
    EXPECT_EQ(f.windowTitle(), "Norvalta [Pérdidas y Ganancias]");
    EXPECT_EQ(f.Command1->text(), "&Gastos");
    EXPECT_EQ(f.Command2->text(), "&Ingresos");
}

// The result rule over the signs of both years: sales (B1) less purchases
// (A2) give the operating result.
TEST(ResultadoPyG, APositiveYearOnTheASideANegativeOneOnTheBSide) {
    struct Caso {
        qint64 n, p;
        const char* a;  // amounts of the A row, "" for none
        const char* b;
    };
    const Caso casos[] = {
        {150000, 20000, "1.500,00\t200,00", ""}, {-30000, -5000, "", "300,00\t50,00"},
        {10000, -4000, "100,00\t0,00", "0,00\t40,00"}, {-7000, 9000, "0,00\t90,00", "70,00\t0,00"},
        {0, 0, "", ""}, {0, 5000, "0,00\t50,00", ""}, {0, -5000, "", "0,00\t50,00"}, {2500, 0, "25,00\t0,00", ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.n * 1000 + k.p);
        auto saldos = [](qint64 r) {
            statements::Saldos s{{"070000001", "Ventas", -100000}, {"060000001", "Compras", 100000 - r}};
            return s;
        };
        const statements::Saldos n = saldos(k.n), p = saldos(k.p);
        auto filas = [&](Lado l, const char* inicio) {
            QStringList r;
            for (const auto& f : statements::Llenar(plan1990::TablaPyG(), l, n, &p, true).filas)
                if (f.texto.startsWith(QString::fromLatin1(inicio))) r << f.texto.section(u'\t', 4);
            return r;
        };
        EXPECT_EQ(filas(Lado::Debe, "AI. "), *k.a ? QStringList{k.a} : QStringList{});
        EXPECT_EQ(filas(Lado::Haber, "BI. "), *k.b ? QStringList{k.b} : QStringList{});
    }
}

TEST(ResultadoPyG, TaxAboveTheProfitBeforeTaxGivesALossOfTheYear) {
    const statements::Saldos n{{"070000001", "Ventas", -15000}, {"060000001", "Compras", 10000},
                               {"063000001", "Impuesto", 8000}};
    const auto debe = statements::Llenar(plan1990::TablaPyG(), Lado::Debe, n, nullptr, true).filas;
    const auto haber = statements::Llenar(plan1990::TablaPyG(), Lado::Haber, n, nullptr, true).filas;
    QStringList d, h;
    for (const auto& f : debe) d << f.texto;
    for (const auto& f : haber) h << f.texto;
    EXPECT_TRUE(d.contains("AV. BENEFICIOS ANTES DE IMPUESTOS (AIII+AIV-BIII-BIV)\t\t\t\t50,00\t"));
    EXPECT_EQ(h.last(), "BVI. RESULTADO DEL EJERCICIO (PERDIDAS) (BV+A15+A16)\t\t\t\t30,00\t");
    // An empty row follows every result but the last.
    const int av = int(d.indexOf("AV. BENEFICIOS ANTES DE IMPUESTOS (AIII+AIV-BIII-BIV)\t\t\t\t50,00\t"));
    EXPECT_EQ(d[av + 1], "");
    EXPECT_TRUE(d.last().startsWith("\t\tImpuesto"));
}

TEST_F(PyGTest, TheResultEqualsTheBalanceSheetsOnClosedYearsAndNothingChanges) {
    createYear(kN - 1);
    const int N = kN, A = kN - 1;
    saldo(A, "057200001", "Banco", 10000);
    saldo(A, "010000001", "Capital", -10000);
    saldo(A, "070000001", "Ventas", -3000.10);
    saldo(A, "060000001", "Compras", 3500.20);
    saldo(A, "057200001", "Banco", -500.10);
    saldo(N, "057200001", "Banco", 9499.90);
    saldo(N, "010000001", "Capital", -10000);
    saldo(N, "012100001", "Pérdidas anteriores", 500.10);
    saldo(N, "070000001", "Ventas", -0.10);
    saldo(N, "070000001", "Ventas", -0.20);
    saldo(N, "060000001", "Compras", 0.30);
    saldo(N, "070500001", "Servicios", -1234.56);
    saldo(N, "057200001", "Banco", 1234.56);
    cerrar(A);
    cerrar(N);
    const QString antesN = estado(N), antesA = estado(A);
    Form82& f = abrir();
    const QStringList d = filas6(f.VSF1), h = filas6(f.VSF3);
    Form81& b = forms::form<Form81>();
    b.Cargar();
    const QStringList p = con(filas6(b.VSF3), "\tVI. Pérdidas");
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].section(u'\t', 4), "1.234,56\t-500,10");
    EXPECT_EQ(d.last(), "AVI. RESULTADO DEL EJERCICIO (BENEFICIOS) (AV-A15-A16)\t\t\t\t1.234,56\t0,00");
    EXPECT_EQ(h.last(), "BVI. RESULTADO DEL EJERCICIO (PERDIDAS) (BV+A15+A16)\t\t\t\t0,00\t500,10");
    EXPECT_EQ(estado(N), antesN);
    EXPECT_EQ(estado(A), antesA);
}

TEST_F(PyGTest, WithoutAPreviousFileColumnFiveIsEmptyAndAnEmptyYearSaysNothing) {
    saldo(kN, "070000001", "Ventas", -10);
    saldo(kN, "057200001", "Banco", 10);
    Form82& f = abrir();
    for (DataGrid* g : {f.VSF1, f.VSF3}) {
        ASSERT_GT(g->Rows(), 2);
        for (int r = 0; r < g->Rows(); ++r) EXPECT_EQ(g->TextMatrix(r, 5), QString()) << r;
    }
    forms::unloadAll();
    createYear(2005);
    Module1::EjercicioActual = 2005;
    Form82& g = abrir();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(g.VSF1->Rows(), 1);
}

}  // namespace

namespace {

TEST_F(PyGTest, TheButtonsOfBothWindowsAtTheirDesignedPlaces) {
    Form82& p = forms::form<Form82>();
    Form81& b = forms::form<Form81>();
    const struct {
        plan1990::Ventana1990* v;
        QPushButton* boton;
        QRect sitio;
    } casos[] = {
        {&p, p.Command1, {240, 120, 1200, 325}},   {&p, p.Command2, {1545, 120, 1200, 325}},
        {&p, p.Command6, {4410, 9000, 1080, 350}}, {&p, p.Command3, {5595, 9000, 1095, 350}},
        {&p, p.Command4, {6795, 9000, 1092, 350}}, {&p, p.Command5, {7995, 9000, 1080, 350}},
        {&b, b.Command1, {240, 120, 1212, 325}},   {&b, b.Command2, {1560, 120, 1212, 325}},
        {&b, b.Command6, {4320, 9000, 1092, 350}}, {&b, b.Command3, {5520, 9000, 1092, 350}},
        {&b, b.Command4, {6735, 9000, 1104, 350}}, {&b, b.Command5, {7935, 9000, 1092, 350}},
    };
    for (const auto& c : casos) EXPECT_EQ(c.v->C1Elastic1->Designed(c.boton), c.sitio) << c.boton->text().toStdString();
}

}  // namespace
