#include "analysis/Form2.h"
#include "analysis/Form40.h"
#include "analysis/Form41.h"
#include "analysis/Form42.h"
#include "analysis/Graficos.h"
#include "analysis/Selector.h"
#include "companies/Seleccion.h"
#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/ComoElSistema.h"
#include "support/Fixture.h"
#include "support/Dicho.h"
#include "support/SegundaEmpresa.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QKeyEvent>
#include <QLegend>
#include <QLineEdit>
#include <QChart>
#include <QChartView>
#include <QPushButton>
#include <QValueAxis>
#include <QRadioButton>
#include <QCheckBox>
#include <array>
#include <functional>
#include <ostream>

using testsupport::Line;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");

class Graficos : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    QDate d(int m, int day, int y = kYear) { return QDate(y, m, day); }
    void ajuste(const char* k, const char* v) {
        settings::SaveSetting(kApp, QStringLiteral("Valores"), QString::fromLatin1(k), QString::fromLatin1(v));
    }
    // n subaccounts of NOS DEBEN with balances 100, 200, ... n * 100.
    void deudores(int n) {
        addAccount("157200001", "Banco");
        for (int i = 1; i <= n; ++i) {
            const QString c = QStringLiteral("443009%1").arg(i, 3, 10, QChar(u'0'));
            addAccount(c, QStringLiteral("Cliente %1").arg(i));
            postEntry(d(3, 1), {Line(c, 100.0 * i, 0), Line("157200001", 0, 100.0 * i)});
        }
    }
    Form40& grafico(const char* tema) {
        Form40& f = forms::form<Form40>();
        f.Combo1->setCurrentIndex(f.Combo1->findText(QString::fromUtf8(tema)));
        f.Combo1_Click();
        return f;
    }
    static QStringList nombres(const std::vector<analysis::Dibujo::Serie>& s) {
        QStringList l;
        for (const auto& x : s) l << x.nombre;
        return l;
    }
    QByteArray huella(const QString& ruta) {
        QFile f(ruta);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

TEST_F(Graficos, AnAreaShowsItsLargestBalancesAndAPieAddsTheRest) {
    deudores(30);
    ajuste("TipoChart", "Barras");
    Form40& f = grafico("NOS DEBEN del ejercicio");
    EXPECT_EQ(f.ClaseChart, 1);
    EXPECT_EQ(f.Param, 4);
    const analysis::Dibujo& b = f.dibujo();
    ASSERT_EQ(b.series.size(), 25u);
    EXPECT_EQ(b.series[0].nombre, "Cliente 30");
    EXPECT_DOUBLE_EQ(b.series[0].valores[0], 3000);
    EXPECT_EQ(b.series[24].nombre, "Cliente 6");
    EXPECT_EQ(b.tituloLeyenda, "CONCEPTOS (Se incluyen los 25 mayores)");
    EXPECT_EQ(b.tituloX, "Conceptos");
    EXPECT_EQ(b.cabecera, ". NOS DEBEN del ejercicio. Año 2024");

    f.Command2->click();  // "&Circular" redraws as a pie
    const analysis::Dibujo& p = f.dibujo();
    EXPECT_EQ(p.tipo, analysis::Dibujo::Circular);
    ASSERT_EQ(p.series.size(), 26u);
    EXPECT_EQ(p.series[25].nombre, "Resto de conceptos");
    EXPECT_DOUBLE_EQ(p.series[25].valores[0], 100 + 200 + 300 + 400 + 500);
    EXPECT_EQ(p.series[25].color, QColor(240, 255, 255));
}

// Once drawn, neighbouring bars stand a third of a bar apart (an overlap of
// -30 per cent), on screen as in the drawing.
TEST_F(Graficos, BarsWithDataStandApart) {
    ajuste("TipoChart", "Barras");
    ajuste("Dimensiones", "2D");
    Form40& vacio = grafico("Capital del ejercicio");  // nothing to draw
    EXPECT_EQ(vacio.dibujo().solape, 100);
    deudores(3);
    Form40& f = grafico("NOS DEBEN del ejercicio");
    EXPECT_EQ(f.dibujo().solape, -30);
    const QImage img = f.Imagen();
    const double leyenda = f.Chart2D1->chart()->legend()->geometry().left();
    // Along a row through all three bars (red 300, green 200, blue 100).
    struct Tramo {
        int primero = -1, ultimo = -1, n = 0;
    };
    auto fila = [&](int y) {
        std::array<Tramo, 3> t;
        for (int x = 0; x < std::min(img.width(), int(leyenda)); ++x) {
            const QColor c = img.pixelColor(x, y);
            const int v[3] = {c.red(), c.green(), c.blue()};
            for (int k = 0; k < 3; ++k)
                if (v[k] > 200 && v[(k + 1) % 3] < 80 && v[(k + 2) % 3] < 80) {
                    if (t[k].primero < 0) t[k].primero = x;
                    t[k].ultimo = x;
                    ++t[k].n;
                }
        }
        return t;
    };
    std::array<Tramo, 3> t;
    int y = img.height() - 1;
    for (; y >= 0; --y) {
        t = fila(y);
        if (t[0].n > 5 && t[1].n > 5 && t[2].n > 5) break;
    }
    ASSERT_GE(y, 0) << "no row crosses the three bars";
    for (int k = 0; k < 2; ++k) {
        const int ancho = t[k].ultimo - t[k].primero + 1;
        const int hueco = t[k + 1].primero - t[k].ultimo - 1;  // with the two outlines
        EXPECT_EQ(t[k].n, ancho) << k;                        // one solid bar
        EXPECT_GT(ancho, 20) << k;
        EXPECT_NEAR(hueco, 0.3 * ancho, 4) << k << " ancho " << ancho;
    }
    f.Command2->click();  // a pie has no bars to part
    EXPECT_EQ(f.dibujo().tipo, analysis::Dibujo::Circular);
}

TEST_F(Graficos, ExactlyTwentyFiveSubaccountsHaveNoRest) {
    deudores(25);
    ajuste("TipoChart", "Circular");
    const analysis::Dibujo& p = grafico("NOS DEBEN del ejercicio").dibujo();
    ASSERT_EQ(p.series.size(), 26u);
    EXPECT_EQ(p.series[25].nombre, "");
    EXPECT_DOUBLE_EQ(p.series[25].valores[0], 0);
    EXPECT_EQ(p.tituloLeyenda, "CONCEPTOS");
}

TEST_F(Graficos, BalancesTakeTheSideOfTheirAreaAndArePlottedInCents) {
    addAccount("010000001", "Capital social");
    addAccount("662900002", "Gastos varios");
    addAccount("662900003", "Suministros");
    addAccount("662900004", "Vacío");
    addAccount("157200001", "Banco");
    postEntry(d(2, 1), {Line("010000001", 100, 0), Line("157200001", 0, 100)});
    postEntry(d(2, 2), {Line("157200001", 300, 0), Line("010000001", 0, 300)});
    postEntry(d(2, 3), {Line("662900002", 100, 0), Line("157200001", 0, 100)});
    postEntry(d(2, 4), {Line("157200001", 300, 0), Line("662900002", 0, 300)});
    postEntry(d(2, 5), {Line("662900003", 1234.567, 0), Line("157200001", 0, 1234.567)});
    postEntry(d(2, 6), {Line("662900004", 50, 0), Line("157200001", 0, 50)});
    postEntry(d(2, 7), {Line("157200001", 50, 0), Line("662900004", 0, 50)});
    ajuste("TipoChart", "Barras");
    ajuste("VerImport", "SI");
    const analysis::Dibujo& k = grafico("Capital del ejercicio").dibujo();
    ASSERT_EQ(k.series.size(), 1u);
    EXPECT_DOUBLE_EQ(k.series[0].valores[0], 200);
    const analysis::Dibujo& g = grafico("Gastos del ejercicio").dibujo();
    // Equal totals not 0 are a bar of 0; the credit balance sorts last.
    ASSERT_EQ(nombres(g.series), QStringList({"Suministros", "Vacío", "Gastos varios"}));
    EXPECT_DOUBLE_EQ(g.series[0].valores[0], 1234.57);
    EXPECT_DOUBLE_EQ(g.series[2].valores[0], -200);
    ASSERT_EQ(g.etiquetas.size(), 3u);
    EXPECT_EQ(g.etiquetas[0].texto, "1.234,57");
    EXPECT_DOUBLE_EQ(g.etiquetas[0].y, 1244);
    EXPECT_EQ(g.etiquetas[2].texto, "-200,00");
}

TEST_F(Graficos, IncomeAndExpensesStackTheirFifteenLargestAndTheRest) {
    addAccount("157200001", "Banco");
    for (int i = 1; i <= 20; ++i) {
        const QString c = QStringLiteral("370009%1").arg(i, 3, 10, QChar(u'0'));
        addAccount(c, QStringLiteral("Venta %1").arg(i));
        postEntry(d(4, 1), {Line("157200001", 10.0 * i, 0), Line(c, 0, 10.0 * i)});
    }
    for (int i = 1; i <= 3; ++i) {
        const QString c = QStringLiteral("662009%1").arg(i, 3, 10, QChar(u'0'));
        addAccount(c, QStringLiteral("Gasto %1").arg(i));
        postEntry(d(4, 2), {Line(c, 1000.0 * i, 0), Line("157200001", 0, 1000.0 * i)});
    }
    ajuste("VerImport", "SI");
    Form40& f = grafico("Ingresos y Gastos del ejercicio");
    const analysis::Dibujo& g = f.dibujo();
    EXPECT_EQ(g.tipo, analysis::Dibujo::Apiladas);
    ASSERT_EQ(g.series.size(), 16u);
    EXPECT_EQ(g.series[0].nombre, "Venta 20");
    EXPECT_EQ(g.series[15].nombre, "Resto de Ingresos");
    EXPECT_DOUBLE_EQ(g.series[15].valores[0], 10 + 20 + 30 + 40 + 50);
    EXPECT_DOUBLE_EQ(g.series[15].valores[1], 0);
    ASSERT_EQ(g.series2.size(), 3u);
    EXPECT_DOUBLE_EQ(g.series2[0].valores[1], 3000);
    EXPECT_EQ(g.series2[0].color, QColor(165, 42, 42));
    EXPECT_EQ(g.tituloLeyenda, "CONCEPTOS (Se incluyen los 15 mayores)");
    EXPECT_DOUBLE_EQ(*g.maxY, 6000);  // the larger total: the expenses
    ASSERT_EQ(g.etiquetas.size(), 2u);
    EXPECT_EQ(g.etiquetas[0].texto, "2.100,00");
    EXPECT_EQ(g.etiquetas[1].texto, "6.000,00");
    EXPECT_EQ(g.etiquetas[1].punto, 1);
    EXPECT_FALSE(f.Command2->isEnabled());
    EXPECT_FALSE(f.Command3->isEnabled());
    grafico("Capital del ejercicio");
    EXPECT_TRUE(f.Command2->isEnabled());
    EXPECT_TRUE(f.Command3->isEnabled());
}

// A closed year: its regularisation and closing entries posted, the file
// flagged closed.
class Cerrado : public Graficos {
protected:
    void SetUp() override {
        Graficos::SetUp();
        addAccount("157200001", "Banco");
        addAccount("370000001", "Ventas");
        addAccount("662000001", "Compras");
        postEntry(d(3, 1), {Line("157200001", 500, 0), Line("370000001", 0, 500)});
        postEntry(d(5, 1), {Line("662000001", 200, 0), Line("157200001", 0, 200)});
        const int reg = postEntry(d(12, 31), {Line("370000001", 500, 0, "Reg", "R"), Line("662000001", 0, 200, "Reg", "R"),
                                              Line("012900002", 0, 300, "Reg", "R")});
        const int fin = postEntry(d(12, 31), {Line("012900002", 300, 0, "Fin", "F"), Line("157200001", 0, 300, "Fin", "F")});
        db::Connection c = openYear();
        c.execute(QStringLiteral("UPDATE Empresa SET EjCerrado = 1, NAsReg = ?, NAsFin = ?"), {reg, fin});
        Module1::EjercicioCerrado = true;
        Module1::AsientoRegularizacion = reg;
        Module1::AsientoCierre = fin;
    }
};

TEST_F(Cerrado, IsChartedAsBeforeClosingWithoutWritingItsFile) {
    const QByteArray antes = huella(yearPath());
    const analysis::Dibujo& g = grafico("Gastos del ejercicio").dibujo();
    ASSERT_EQ(g.series.size(), 1u);
    EXPECT_DOUBLE_EQ(g.series[0].valores[0], 200);
    const analysis::Dibujo& e = grafico("Efectivo y Bancos del ejercicio").dibujo();
    ASSERT_EQ(e.series.size(), 1u);
    EXPECT_DOUBLE_EQ(e.series[0].valores[0], 300);
    const analysis::Dibujo& ig = grafico("Ingresos y Gastos del ejercicio").dibujo();
    ASSERT_EQ(ig.series.size(), 1u);
    EXPECT_DOUBLE_EQ(ig.series[0].valores[0], 500);
    const analysis::Dibujo& m = grafico("Ingresos y Gastos por meses").dibujo();
    EXPECT_DOUBLE_EQ(m.series[0].valores[2], 500);
    EXPECT_DOUBLE_EQ(m.series[0].valores[11], 0);  // no regularisation line
    EXPECT_DOUBLE_EQ(m.series[1].valores[4], 200);
    EXPECT_EQ(huella(yearPath()), antes);
    EXPECT_TRUE(boxes.empty());
    db::Connection c = openYear();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario WHERE Clase IN ('R', 'F')")).toInt(), 5);
}

TEST_F(Graficos, MonthsAreCalendarMonthsAndEmptyClassesCount) {
    // A fiscal year from 1 July 2024 to 30 June 2025.
    {
        db::Connection c = openYear();
        c.execute(QStringLiteral("UPDATE Empresa SET FechaIni = '2024-07-01'"));
    }
    Module1::InicioEjercicio = d(7, 1);
    addAccount("157200001", "Banco");
    addAccount("370000001", "Ventas");
    addAccount("662000001", "Compras");
    postEntry(d(8, 10), {Line("157200001", 100, 0), Line("370000001", 0, 100)});
    postEntry(d(2, 10, 2025), {Line("157200001", 40, 0), Line("370000001", 0, 40)});
    postEntry(d(4, 3, 2025), {Line("157200001", 50, 0), Line("662000001", 0, 50)});  // a refund
    postEntry(d(7, 1), {Line("157200001", 1000, 0, "Apertura", "I"), Line("012900002", 0, 1000, "Apertura", "I")});
    const int fin = postEntry(d(6, 30, 2025), {Line("157200001", 0, 7, "Fin", "F"), Line("012900002", 7, 0, "Fin", "F")});
    {
        db::Connection c = openYear();
        c.execute(QStringLiteral("UPDATE Diario SET Clase = NULL WHERE Fecha = '2025-02-10'"));
        c.execute(QStringLiteral("UPDATE Empresa SET NAsFin = ?"), {fin});
    }
    db::Connection c = openYear();
    const analysis::MesesIyG m = analysis::IngresosGastosPorMeses(c);
    EXPECT_DOUBLE_EQ(m.ingresos.importe[7], 100);  // August 2024
    EXPECT_DOUBLE_EQ(m.ingresos.importe[1], 40);   // February 2025, no class
    EXPECT_DOUBLE_EQ(m.gastos.importe[3], -50);
    EXPECT_EQ(m.lineas, 3);

    // The bank: the opening counts in July, the closing line never.
    const analysis::Mensual b = analysis::CuentaPorMeses(c, QStringLiteral("157200001"));
    EXPECT_DOUBLE_EQ(b.importe[6], 1000);
    EXPECT_DOUBLE_EQ(b.importe[5], 0);
    EXPECT_EQ(b.lineas, 4);
    EXPECT_DOUBLE_EQ(b.Total(), 1190);

    // The comparison grid starts with the fiscal year's first month.
    const auto t = analysis::Comparacion({{kYear, analysis::PorMesesPatron(c, QStringLiteral("157200001"))}}, d(7, 1));
    EXPECT_EQ(t[0][1], "Año 2024");
    EXPECT_EQ(t[1][0], "Julio");
    EXPECT_EQ(t[1][1], "1.000,00");
    EXPECT_EQ(t[2][0], "Agosto");
    EXPECT_EQ(t[2][1], "100,00");
    EXPECT_EQ(t[7][0], "Enero");
    EXPECT_EQ(t[12][0], "Junio");
    EXPECT_EQ(t[13][0], "TOTAL");
    EXPECT_EQ(t[13][1], "1.190,00");
    EXPECT_EQ(t[0][2], "");
}

TEST_F(Graficos, TheChooserListsWhatIsNotParkedAndResolvesByNumber) {
    addAccount("443009001", "Cliente");
    addAccount("443009002", "Cliente");
    addAccount("443009003", "Aparcada");
    addAccount("443009004", "Aparcada después");
    addAccount("443009005", "O'Brien");
    {
        db::Connection c = openYear();
        c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = 2023 WHERE NCuenta = '443009003'"));
        c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = 2025 WHERE NCuenta = '443009004'"));
    }
    Form41& f = forms::form<Form41>();
    EXPECT_EQ(f.Label2->text(), "Area");
    f.Combo3->setCurrentIndex(f.Combo3->findText("4"));
    f.Selector->AreaElegida();
    QStringList l;
    for (int i = 0; i < f.Combo1->count(); ++i)
        if (f.Combo1->itemData(i).toString().startsWith("443009")) l << f.Combo1->itemText(i);
    EXPECT_EQ(l, QStringList({"Aparcada después", "Cliente", "Cliente", "O'Brien"}));
    const int i = f.Combo1->findText("Cliente");
    f.Combo1->setCurrentIndex(i + 1);
    f.Selector->CuentaElegida();
    const QString segundo = f.Selector->Numero();
    f.Combo1->setCurrentIndex(i);
    f.Selector->CuentaElegida();
    EXPECT_EQ(f.Selector->Numero(), "443009001");
    EXPECT_EQ(segundo, "443009002");

    Module1::ModoArea = QStringLiteral("Plan");
    db::Connection c = openYear();
    // By chart group: the second digit, whatever the area.
    for (const auto& x : analysis::CuentasDe(c, u'4', true, kYear).cuentas) EXPECT_EQ(x.numero[1], u'4');
    EXPECT_FALSE(analysis::CuentasDe(c, u'9', false, kYear).hay);
}

TEST_F(Graficos, AnAccountByMonthFromItsDialog) {
    addAccount("157200001", "Banco");
    addAccount("370000001", "Ventas");
    postEntry(d(1, 5), {Line("157200001", 80, 0), Line("370000001", 0, 80)});
    postEntry(d(1, 20), {Line("157200001", 20, 0), Line("370000001", 0, 20)});
    postEntry(d(11, 2), {Line("370000001", 5.5, 0), Line("157200001", 0, 5.5)});
    ajuste("TipoChart", "Barras");
    ajuste("VerImport", "SI");
    window::setModalDriver([](QWidget* w) {
        auto* f = qobject_cast<Form41*>(w);
        ASSERT_NE(f, nullptr);
        f->Command1->click();  // nothing chosen yet
        f->Combo3->setCurrentIndex(f->Combo3->findText("3"));
        f->Selector->AreaElegida();
        f->Combo1->setCurrentIndex(f->Combo1->findText("Ventas"));
        f->Selector->CuentaElegida();
        f->Command1->click();
    });
    Form40& g = grafico("Movimientos de una Cuenta por meses");
    EXPECT_EQ(boxTexts(), QStringList({"Tiene que seleccionar una Cuenta."}));
    EXPECT_EQ(g.CuentaDist, "370000001");
    const analysis::Dibujo& b = g.dibujo();
    EXPECT_EQ(b.pie, "     Cuenta: Ventas");
    ASSERT_EQ(b.series.size(), 12u);
    EXPECT_EQ(b.series[0].nombre, "Enero");
    EXPECT_DOUBLE_EQ(b.series[0].valores[0], 100);
    EXPECT_DOUBLE_EQ(b.series[10].valores[0], -5.5);
    EXPECT_DOUBLE_EQ(b.etiquetas[10].y, 4);
    EXPECT_EQ(b.tituloLeyenda, "MESES");
    EXPECT_EQ(b.solape, -30);
    EXPECT_FALSE(forms::isLoaded<Form41>());
}

// The subaccounts of the chooser (the same list in Form41, Form2 and Form42)
// in the house collation: accents and case folded.
TEST_F(Graficos, TheChooserSortsWithAccentsFolded) {
    addAccount("640000001", "Gasto 30");
    addAccount("640000002", "Éxito gastos");
    addAccount("640000003", "agua");
    addAccount("640000004", "Zona");
    addAccount("640000005", "élite");
    Form2& f = forms::form<Form2>();
    f.Option2->click();
    f.Combo5->setCurrentIndex(f.Combo5->findText("6"));
    f.Selector->AreaElegida();
    QStringList l;
    for (int i = 0; i < f.Combo1->count(); ++i)
        if (f.Combo1->itemData(i).toString().startsWith("6400000")) l << f.Combo1->itemText(i);
    EXPECT_EQ(l, QStringList({"agua", "élite", "Éxito gastos", "Gasto 30", "Zona"}));
}

// Years 2022 to 2024 of the company, each with a line of the bank.
class VariosAnios : public Graficos {
protected:
    void SetUp() override {
        Graficos::SetUp();
        createYear(2023);
        createYear(2022);
        for (int y : {2022, 2023, 2024}) {
            addAccount("157200001", "Banco", y);
            addAccount("370000001", "Ventas", y);
            postEntry(QDate(y, 3, 1), {Line("157200001", y - 2000, 0), Line("370000001", 0, y - 2000)}, 0, y);
        }
    }
};

TEST_F(VariosAnios, TheYearsComparedAreThoseOfTheListUpToTheOpenYear) {
    Module1::EjercicioActual = 2023;
    window::setModalDriver([](QWidget* w) {
        auto* f = qobject_cast<Form2*>(w);
        ASSERT_NE(f, nullptr);
        f->Combo4->setCurrentIndex(f->Combo4->findText("5"));
        f->Option1->setChecked(true);
        f->Combo3->setCurrentIndex(1);
        f->Command1->click();
    });
    Form40& g = grafico("Comparación de los últimos años");
    EXPECT_EQ(g.ClaseChart, 6);
    EXPECT_EQ(g.AñosCMP, 2);
    EXPECT_EQ(g.CuentaDist, "100000000");
    const analysis::Dibujo& b = g.dibujo();
    EXPECT_EQ(b.cabecera, ". Comparación de los últimos 2 años desde 2023");
    EXPECT_EQ(b.pie, "     Area: Cuentas y Efectivo");
    ASSERT_EQ(nombres(b.series), QStringList({"2023", "2022"}));
    EXPECT_DOUBLE_EQ(b.series[0].valores[2], 23);
    EXPECT_DOUBLE_EQ(b.series[1].valores[2], 22);
    EXPECT_EQ(b.tituloLeyenda, "Años");

    // Printed after a switch of year, the comparison ends at the year now
    // open, and the area compared is named as its foot names it.
    Module1::EjercicioActual = 2024;
    printer::Recorder rec;
    boxes.clear();
    g.Imprimir();
    EXPECT_TRUE(rec.documents().empty());
    EXPECT_EQ(boxTexts(), QStringList{vinculo::Dicho({{"Comparación de los últimos años", "Area"}, {}, {}, false, {}}, {},
                                                     "impreso")});
    EXPECT_EQ(nombres(g.dibujo().series), QStringList({"2024", "2023"}));
}

// What is typed into the areas or the subaccount names: an area by the text
// of its item (-1 when it names none, so that no line matches); a typed name
// keeps the number of the hidden list as it stands, unless Enter finds it
// among the items. Enter is pressed in both boxes each time.
TEST_F(VariosAnios, TypedAreasAndNamesOfTheComparison) {
    const auto area3 = [](Form2& f) {
        f.Option2->click();
        f.Combo5->setCurrentIndex(f.Combo5->findText("3"));
        f.Selector->AreaElegida();
    };
    const struct {
        const char* caso;
        std::function<void(Form2&)> escribe;
        const char* cuenta;
        const char* pie;
        double marzo;  // the open year's line in March
    } casos[] = {
        {"an area typed as its item", [](Form2& f) { f.Combo3->setEditText("Ingresos/Beneficios"); }, "300000000",
         "     Area: Ingresos/Beneficios", 24},
        {"an area of no item",
         [](Form2& f) {
             f.Combo3->setCurrentIndex(1);
             f.Combo3->setEditText(" Caja ");
         },
         "-100000000", "     Area: Caja", 0},
        {"a name before any area",
         [](Form2& f) {
             f.Option2->click();
             f.Combo1->setEditText("Ventas");
         },
         "Combo2", "     Cuenta: Ventas", 0},
        {"a name after an area",
         [&](Form2& f) {
             area3(f);
             f.Combo1->setEditText("Vent");
         },
         "", "     Cuenta: Vent", 0},
        {"a whole name, with Enter, is the item's",
         [&](Form2& f) {
             area3(f);
             f.Combo1->setEditText("Ventas");
         },
         "370000001", "     Cuenta: Ventas", 24},
        {"a name over the one chosen",
         [&](Form2& f) {
             area3(f);
             f.Combo1->setCurrentIndex(f.Combo1->findText("Ventas"));
             f.Selector->CuentaElegida();
             f.Combo1->setEditText("  Otras ventas ");
         },
         "370000001", "     Cuenta: Otras ventas", 24},
    };
    for (const auto& c : casos) {
        bool añadidos = true;
        window::setModalDriver([&](QWidget* w) {
            auto* f = qobject_cast<Form2*>(w);
            ASSERT_NE(f, nullptr);
            f->Combo4->setCurrentIndex(f->Combo4->findText("2"));
            c.escribe(*f);
            // Enter in a typed box adds nothing to its list.
            const int areas = f->Combo3->count(), nombres = f->Combo1->count();
            for (QComboBox* b : {f->Combo3, f->Combo1}) {
                ASSERT_TRUE(b->lineEdit());
                QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(b->lineEdit(), &k);
            }
            añadidos = f->Combo3->count() != areas || f->Combo1->count() != nombres;
            f->Command1->click();
        });
        Form40& g = grafico("Comparación de los últimos años");
        EXPECT_EQ(g.CuentaDist, c.cuenta) << c.caso;
        const analysis::Dibujo& b = g.dibujo();
        EXPECT_EQ(b.pie, c.pie) << c.caso;
        ASSERT_EQ(b.series.size(), 2u) << c.caso;
        EXPECT_DOUBLE_EQ(b.series[0].valores[2], c.marzo) << c.caso;
        EXPECT_FALSE(añadidos) << c.caso;
        EXPECT_FALSE(forms::isLoaded<Form2>()) << c.caso;
    }
}

TEST_F(VariosAnios, AMissingYearFileIsNamedAndWhatWasReadStays) {
    QFile::remove(yearPath(2023));
    // A year of the list that is not four digits is never made a file name.
    fichas::AnadeEjercicio(QDir(companyFolder()).filePath("Selan.dat"), {"../x", "001", "Otra"});
    Form42& f = forms::form<Form42>();
    EXPECT_EQ(f.Combo5->count(), 3);
    f.Option1->click();
    f.Combo3->setCurrentIndex(1);
    f.Combo5->setCurrentIndex(f.Combo5->findText("2022"));
    f.Combo4->setCurrentIndex(f.Combo4->findText("5"));
    f.Command3_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error: No se encuentra el archivo")) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains("Norval2023.mdb"));
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(0, 1), "Año 2022");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, 1), "22,00");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(0, 2), "");
    EXPECT_FALSE(window::isBusy(&f));
}

TEST_F(VariosAnios, TheComparisonPrintsItsColumnsToTheirEdgesAndExports) {
    Form42& f = forms::form<Form42>();
    f.Combo6->setCurrentIndex(f.Combo6->findText("3"));
    f.Selector->AreaElegida();
    f.Combo1->setCurrentIndex(f.Combo1->findText("Ventas"));
    f.Selector->CuentaElegida();
    f.Combo5->setCurrentIndex(f.Combo5->findText("2023"));
    f.Combo4->setCurrentIndex(f.Combo4->findText("2"));
    f.Command3_Click();
    ASSERT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(0, 2), "Año 2024");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, 2), "24,00");

    printer::Recorder rec;
    rec.answerDialog(2);
    f.Imprimir();
    ASSERT_EQ(rec.documents().size(), 2u);  // one job per copy
    const printer::RecordedPage& pg = rec.documents()[0].pages.at(0);
    EXPECT_EQ(pg.texts().at(0), "COMPARACION ENTRE AÑOS");
    EXPECT_TRUE(pg.texts().contains("Subcuenta: Ventas"));
    const double bordes[] = {3570, 5340};
    const char* caps[] = {"Año 2023", "Año 2024"};
    for (int c = 0; c < 2; ++c) {
        const printer::Item* it = pg.find(QString::fromUtf8(caps[c]));
        ASSERT_NE(it, nullptr);
        EXPECT_TRUE(it->font.bold);
        EXPECT_NEAR(it->x + printer::textWidth(it->font, it->text), bordes[c], 0.5);
    }
    int reglas = 0;
    for (const auto& it : pg.items)
        if (it.kind == printer::Item::Line && std::abs(it.x2 - it.x - 1650) < 0.5) ++reglas;
    EXPECT_EQ(reglas, 5);  // empty columns keep their rules
    const printer::Item* total = pg.find("TOTAL");
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->font.bold);
    EXPECT_FALSE(pg.find("Marzo")->font.bold);

    // The text entry of the filter writes text, whatever the name ends in.
    const QString ruta = QDir(companyFolder()).filePath("comparacion.xls");
    dialogs::setAnswerer([&](const dialogs::Asked&, int* filtro) {
        *filtro = 2;
        return ruta;
    });
    f.Exportar();
    QFile x(ruta);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    const QStringList filas = QString::fromUtf8(x.readAll()).split(QRegularExpression("\r?\n"));
    EXPECT_EQ(filas.at(0), "\tAño 2023\tAño 2024\t\t\t");
    EXPECT_EQ(filas.at(3), "Marzo\t23,00\t24,00\t\t\t");
}

// The comparison left open across a switch of company prints nothing of the
// first company under the second's name: its "Imprimir" reads the second
// company's years with the same choices and says so; the next press prints
// those.
TEST_F(VariosAnios, TheComparisonAfterACompanySwitchIsReadAgainBeforeItPrints) {
    Form42& f = forms::form<Form42>();
    f.Combo6->setCurrentIndex(f.Combo6->findText("3"));
    f.Selector->AreaElegida();
    f.Combo1->setCurrentIndex(f.Combo1->findText("Ventas"));
    f.Selector->CuentaElegida();
    f.Combo5->setCurrentIndex(f.Combo5->findText("2023"));
    f.Combo4->setCurrentIndex(f.Combo4->findText("2"));
    f.Command3_Click();
    ASSERT_EQ(f.MSFlexGrid1->TextMatrix(3, 2), "24,00");
    const QString otra = testsupport::CopiarEmpresa(dataRoot(), companyFolder());
    db::Connection(QDir(otra).filePath("Norval2024.mdb"), key())
        .execute("UPDATE Diario SET Debe = 99 * (Debe > 0), Haber = 99 * (Haber > 0)");
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    printer::Recorder rec;
    boxes.clear();
    f.Imprimir();
    EXPECT_TRUE(rec.documents().empty());
    // The figures shown were the first company's: the open one's stand in their place.
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Por Areas / Por Cuentas", "Por Cuentas", "Ver", "años desde"},
                                                         {"Comparación entre años"})});
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, 2), "99,00");
    f.Imprimir();
    ASSERT_EQ(rec.documents().size(), 1u);
    EXPECT_TRUE(rec.documents()[0].texts().contains("99,00"));
    EXPECT_FALSE(rec.documents()[0].texts().contains("24,00"));
    Module1::CarpetaEmpresa = kCompany;
}

// Across a switch to a company whose years lack the first year compared,
// each field is named as it stands: the years seen kept, the first year
// emptied, the figures replaced by the open company's empty table.
TEST_F(VariosAnios, TheComparisonNamesEachFieldAsItStandsAfterASwitch) {
    Form42& f = forms::form<Form42>();
    f.Option1->click();
    f.Combo3->setCurrentIndex(1);
    f.Combo5->setCurrentIndex(f.Combo5->findText("2022"));
    f.Combo4->setCurrentIndex(f.Combo4->findText("2"));
    f.Command3_Click();
    ASSERT_EQ(f.MSFlexGrid1->TextMatrix(0, 1), "Año 2022");
    const QString otra = testsupport::CopiarEmpresa(dataRoot(), companyFolder());
    const QString selan = QDir(otra).filePath("Selan.dat");
    std::vector<fichas::FichaEjercicio> anios = fichas::LeeEjercicios(selan);
    std::erase_if(anios, [](const fichas::FichaEjercicio& e) { return e.Ejercicio == u"2022"; });
    fichas::EscribeEjercicios(selan, anios);
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    boxes.clear();
    f.Imprimir();
    EXPECT_EQ(f.Combo4->currentText(), "2");
    EXPECT_EQ(f.Combo5->currentText(), "");
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"años desde"}, {"Por Areas / Por Cuentas", "Por Areas", "Ver"},
                                                         {"Comparación entre años"})});
    Module1::CarpetaEmpresa = kCompany;
}

TEST_F(Graficos, TheButtonsOnlyWriteTheirSettingsBeforeAnySubject) {
    Form40& f = forms::form<Form40>();
    f.Command3->click();
    f.Command2->click();
    f.Check1->click();
    auto v = [](const char* k) { return settings::GetSetting(kApp, "Valores", QString::fromLatin1(k)); };
    EXPECT_EQ(v("Dimensiones"), "3D");
    EXPECT_EQ(v("TipoChart"), "Circular");
    EXPECT_EQ(v("VerImport"), "SI");
    EXPECT_EQ(f.ClaseChart, 0);
    EXPECT_TRUE(f.dibujo().series.empty());
    EXPECT_EQ(Form40::NomMes(0), "");
    EXPECT_EQ(Form40::NomMes(13), "");
    EXPECT_EQ(Form40::NomMes(9), "Septiembre");

    const analysis::Disposicion d = analysis::Disponer(QRect(0, 0, 9000, 6000), QSize(3600, 315), QSize(1500, 255),
                                                       QSize(1095, 375));
    EXPECT_EQ(d.grafico, QRect(150, 80, 8700, 4800));
    EXPECT_EQ(d.botones[6].left(), 7600);
    EXPECT_EQ(d.lista.left(), 9000 - 250 - 3600);
}

// The window lies over the work area as a maximised window does, and a
// restore gives back its designed size within the area, below the main
// window's menus, laid out for that size; a change of the area lays it
// over the area again.
TEST_F(Graficos, TheChartOpensMaximisedAndRestoresToItsDesignedSize) {
    Form40& f = forms::show<Form40>();
    QCoreApplication::processEvents();
    const QRect area = f.screen()->availableGeometry();
    EXPECT_TRUE(f.isMaximized());
    const QSize disenado(window::ToPixels(Form40::kAncho), window::ToPixels(Form40::kAlto));
    ASSERT_LT(disenado.width(), area.width());
    ASSERT_LT(disenado.height(), area.height());

    f.showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.isMaximized());
    EXPECT_EQ(f.size(), disenado);
    EXPECT_TRUE(area.contains(f.geometry())) << f.geometry().x() << "," << f.geometry().y();
    EXPECT_GT(f.geometry().top(), area.top()) << "the restored chart still covers the main window's menus";
    for (QWidget* w : std::initializer_list<QWidget*>{f.Chart2D1, f.Combo1, f.Command1, f.Command5})
        EXPECT_TRUE(f.rect().contains(w->geometry())) << w->objectName().toStdString();

    f.Dimensionar();  // the system's settings changed
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.isMaximized());
}

TEST_F(Graficos, TheChartPrintsAsAPictureAndCopies) {
    deudores(3);
    Form40& f = grafico("NOS DEBEN del ejercicio");
    printer::Recorder rec;
    f.Imprimir();
    EXPECT_EQ(rec.dialogsShown(), 0);
    ASSERT_EQ(rec.documents().size(), 1u);
    const auto& items = rec.documents()[0].pages.at(0).items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, printer::Item::Picture);
    EXPECT_FALSE(items[0].picture.isEmpty());
    EXPECT_NEAR(items[0].x2 - items[0].x, 11906 - 1440, 0.5);
    f.Copiar();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
}

// The value axis labels its ticks as whole numbers, so each tick stands on
// the whole number its label says: an empty year, amounts under one and
// large ones alike, with the nice ticks and with the axis ended at a total.
TEST_F(Graficos, TheValueAxisLabelsAreDistinctWholeNumbers) {
    addAccount("157200001", "Banco");
    addAccount("370000001", "Ventas");
    addAccount("662000001", "Compras");
    const auto marcas = [](Form40& f) {
        QStringList l;
        const auto ejes = f.Chart2D1->chart()->axes(Qt::Vertical);
        if (ejes.isEmpty()) return l;
        const auto* y = qobject_cast<const QValueAxis*>(ejes.first());
        for (int i = 0; i < y->tickCount(); ++i) {
            const double v = y->min() + i * (y->max() - y->min()) / (y->tickCount() - 1);
            const QString t = QString::asprintf(y->labelFormat().toLatin1().constData(), v);
            l << (std::fabs(v - t.toDouble()) < 1e-9 ? t : t + QStringLiteral(" at ") + QString::number(v));
        }
        return l;
    };
    const struct {
        double ingreso, gasto;  // 0: no line
        const char* tema;
        QStringList ejeY;
    } casos[] = {
        {0, 0, "Ingresos y Gastos por meses", {"0", "1"}},
        {0, 0, "Ingresos y Gastos del ejercicio", {"0", "1"}},
        {0.4, 0.3, "Ingresos y Gastos por meses", {"0", "1"}},
        {1.5, 0.25, "Ingresos y Gastos del ejercicio", {"0", "1", "2"}},
        {3, 0, "Ingresos y Gastos por meses", {"0", "1", "2", "3"}},
        {6000, 0, "Ingresos y Gastos por meses", {"0", "2000", "4000", "6000"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.tema) + " " + std::to_string(k.ingreso));
        openYear().execute("DELETE FROM Diario");
        if (k.ingreso) postEntry(d(3, 1), {Line("157200001", k.ingreso, 0), Line("370000001", 0, k.ingreso)});
        if (k.gasto) postEntry(d(4, 1), {Line("662000001", k.gasto, 0), Line("157200001", 0, k.gasto)});
        EXPECT_EQ(marcas(grafico(k.tema)), k.ejeY);
    }
    // Below zero too; ticks a whole step apart, or a single one, stay.
    using analysis::Escala;
    EXPECT_EQ(analysis::EscalaEntera({-0.3, 0.2, 6}), (Escala{-1, 1, 3}));
    EXPECT_EQ(analysis::EscalaEntera({-2, 0, 5}), (Escala{-2, 0, 3}));
    EXPECT_EQ(analysis::EscalaEntera({0, 4, 5}), (Escala{0, 4, 5}));
    EXPECT_EQ(analysis::EscalaEntera({0, 1, 1}), (Escala{0, 1, 1}));
}

}  // namespace

// Two companies whose charts differ: Emp002 holds the fixture's debtors
// seven times over, under other names, and the same bank.
class GraficoCambio : public Graficos {
protected:
    void SetUp() override {
        Graficos::SetUp();
        testsupport::PrincipalParaCambios(kYear);
        companies::AbrirEmpresa(kCompany, QStringLiteral("Uno"), kYear, {QString::number(kYear)}, false);
        ajuste("TipoChart", "Barras");
        ajuste("VerImport", "SI");
        deudores(3);
        const QString otra = testsupport::CopiarEmpresa(dataRoot(), companyFolder());
        db::Connection c(QDir(otra).filePath(QStringLiteral("Norval2024.mdb")), key());
        c.execute(QStringLiteral("UPDATE Diario SET Debe = Debe * 7, Haber = Haber * 7"));
        c.execute(QStringLiteral("UPDATE Mayor SET SaldoD = SaldoD * 7, SaldoH = SaldoH * 7"));
        c.execute(QStringLiteral("UPDATE Cuentas SET Cuenta = 'Deudor ' || substr(NCuenta, 7) WHERE NCuenta LIKE '443%'"));
    }
    static void aLaOtra() { testsupport::AbrirOtraEmpresa(); }
    static void aLaPrimera() { companies::AbrirEmpresa(kCompany, QStringLiteral("Uno"), kYear, {"2024", "2025"}, false); }
    // The words after a switch: the fields kept and emptied, and what the
    // press did not do ("impreso"; empty: saved).
    static QString dicho(const QStringList& conservados, const QStringList& vaciados = {},
                         const QString& sinHacer = {}) {
        vinculo::Recuento r;
        r.conservados = conservados;
        r.vaciados = vaciados;
        return vinculo::Dicho(r, {}, sinHacer);
    }
    // The names and the value labels of the chart drawn.
    static QStringList textos(const Form40& f) {
        QStringList l = nombres(f.dibujo().series);
        for (const auto& e : f.dibujo().etiquetas) l << e.texto;
        l << f.dibujo().cabecera << f.dibujo().pie;
        return l;
    }
};

// Printed or copied after a switch of company, the chart holds nothing of
// the first company: the first press draws it again from the company open,
// says so, naming the subject kept and that nothing was printed (or
// copied), and hands out nothing; the next press hands out that chart.
TEST_F(GraficoCambio, AfterACompanySwitchPrintAndCopyHandOutOnlyTheOpenCompanysChart) {
    Form40& f = grafico("NOS DEBEN del ejercicio");
    ASSERT_TRUE(textos(f).contains("300,00"));
    ASSERT_TRUE(textos(f).contains("Cliente 1"));
    const QImage primera = f.Imagen();

    aLaOtra();
    printer::Recorder rec;
    boxes.clear();
    f.Imprimir();
    EXPECT_TRUE(rec.documents().empty());
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), dicho({"NOS DEBEN del ejercicio", "Ver cantidades"}, {}, "impreso").toStdString());
    const QStringList otra = textos(f);
    for (const char* s : {"100,00", "200,00", "300,00", "Cliente 1"}) EXPECT_FALSE(otra.contains(s)) << s;
    for (const char* s : {"700,00", "1.400,00", "2.100,00", "Deudor 001"}) EXPECT_TRUE(otra.contains(s)) << s;
    EXPECT_TRUE(f.dibujo().cabecera.startsWith("Dos. NOS DEBEN")) << f.dibujo().cabecera.toStdString();
    boxes.clear();
    f.Imprimir();
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(rec.documents().size(), 1u);
    const QImage impresa = rec.documents()[0].pages.at(0).items.at(0).imagen;
    EXPECT_EQ(impresa, f.Imagen());
    EXPECT_NE(impresa, primera);

    // Back to the first: the copy, too.
    aLaPrimera();
    QGuiApplication::clipboard()->clear();
    boxes.clear();
    f.Copiar();
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), dicho({"NOS DEBEN del ejercicio", "Ver cantidades"}, {}, "copiado").toStdString());
    EXPECT_FALSE(textos(f).contains("700,00"));
    EXPECT_TRUE(textos(f).contains("300,00"));
    f.Copiar();
    EXPECT_EQ(QGuiApplication::clipboard()->image(), f.Imagen());
    EXPECT_EQ(f.Imagen(), primera);
}

// A click into the chart after a switch draws it again from what is open;
// a presentation button pressed first does so and says it.
TEST_F(GraficoCambio, AfterASwitchTheChartIsDrawnAgainOnActivationOrOnAButton) {
    Form40& f = grafico("NOS DEBEN del ejercicio");
    aLaOtra();
    QEvent activa(QEvent::WindowActivate);
    boxes.clear();
    QApplication::sendEvent(&f, &activa);
    // The click may have been on its print: nothing was printed.
    EXPECT_EQ(boxTexts().join(u'|').toStdString(),
              dicho({"NOS DEBEN del ejercicio", "Ver cantidades"}, {}, "impreso").toStdString());
    EXPECT_TRUE(textos(f).contains("2.100,00"));
    EXPECT_FALSE(textos(f).contains("300,00"));

    aLaPrimera();
    boxes.clear();
    f.Command3->click();  // "&3-D"
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), dicho({"NOS DEBEN del ejercicio", "Ver cantidades"}).toStdString());
    EXPECT_FALSE(f.dibujo().tresD);  // as saved: the next press draws it in three dimensions
    EXPECT_TRUE(textos(f).contains("300,00"));
    EXPECT_FALSE(textos(f).contains("2.100,00"));
}

// A presentation button or "Ver cantidades" pressed first after a switch,
// with a subject drawn or none chosen yet, only brings the chart up to what
// is open and says so: the setting it stands for, and the tick, stay as
// saved until the next press.
TEST_F(GraficoCambio, AfterASwitchTheFirstPressOfThePresentationSavesNothing) {
    const auto v = [](const char* k) { return settings::GetSetting(kApp, "Valores", QString::fromLatin1(k)); };
    const struct {
        const char* caso;
        std::function<QAbstractButton*(Form40&)> control;
        const char* clave;
        const char* antes;
        const char* despues;
    } casos[] = {
        {"3-D", [](Form40& f) -> QAbstractButton* { return f.Command3; }, "Dimensiones", "2D", "3D"},
        {"Circular", [](Form40& f) -> QAbstractButton* { return f.Command2; }, "TipoChart", "Barras", "Circular"},
        {"Ver cantidades", [](Form40& f) -> QAbstractButton* { return f.Check1; }, "VerImport", "SI", "NO"},
    };
    for (const bool tema : {true, false})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.caso) + (tema ? ", a subject drawn" : ", no subject chosen"));
            aLaPrimera();
            for (const auto& o : casos) ajuste(o.clave, o.antes);
            Form40& f = tema ? grafico("NOS DEBEN del ejercicio") : forms::form<Form40>();
            QAbstractButton* b = c.control(f);
            aLaOtra();
            boxes.clear();
            b->click();
            const QStringList conservados = tema ? QStringList{"NOS DEBEN del ejercicio", "Ver cantidades"}
                                                 : QStringList{"Ver cantidades"};
            EXPECT_EQ(boxTexts().join(u'|').toStdString(), dicho(conservados).toStdString());
            EXPECT_EQ(v(c.clave), c.antes);
            EXPECT_TRUE(f.Check1->isChecked());
            if (tema) {
                EXPECT_TRUE(textos(f).contains("2.100,00"));
            }
            boxes.clear();
            b->click();
            EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
            EXPECT_EQ(v(c.clave), c.despues);
            EXPECT_EQ(f.Check1->isChecked(), v("VerImport") == "SI");
            forms::unload<Form40>();
        }
}

// The subaccount of "Movimientos de una Cuenta por meses" is kept where the
// company now open has it under its number and name, and emptied (and
// named) where that number is another subaccount there.
TEST_F(GraficoCambio, TheSubaccountChartedKeepsOnlyWhatTheOpenChartHolds) {
    postEntry(d(5, 2), {Line("157200001", 50, 0), Line("443009001", 0, 50)});
    db::Connection(QDir(dataRoot()).filePath("Emp002/Norval2024.mdb"), key())
        .execute(QStringLiteral("UPDATE Diario SET Debe = 9 WHERE NCuenta = '157200001' AND Debe = 0"));
    Form40& f = forms::form<Form40>();
    f.Combo1->setCurrentIndex(f.Combo1->findText(QStringLiteral("Movimientos de una Cuenta por meses")));
    f.ClaseChart = 2;
    f.CuentaDist = QStringLiteral("157200001");
    f.NCuentaDist = QStringLiteral("Banco");
    f.GenerarMovC();
    const double antes = f.dibujo().series.at(2).valores.at(0);  // March
    ASSERT_NE(antes, 0.0);

    aLaOtra();
    boxes.clear();
    f.Imprimir();
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), dicho({"Movimientos de una Cuenta por meses", "Ver cantidades", "Cuenta"}, {}, "impreso").toStdString());
    EXPECT_EQ(f.CuentaDist, "157200001");
    EXPECT_NE(f.dibujo().series.at(2).valores.at(0), antes);

    // A client of the first company: the second has that number under
    // another name.
    aLaPrimera();
    f.CuentaDist = QStringLiteral("443009001");
    f.NCuentaDist = QStringLiteral("Cliente 1");
    f.GenerarMovC();  // as its dialog draws it
    ASSERT_NE(f.dibujo().series.at(2).valores.at(0), 0.0);
    aLaOtra();
    boxes.clear();
    printer::Recorder rec;
    f.Imprimir();
    EXPECT_TRUE(rec.documents().empty());
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), dicho({"Movimientos de una Cuenta por meses", "Ver cantidades"}, {"Cuenta"}, "impreso").toStdString());
    EXPECT_EQ(f.CuentaDist, "");
    for (const auto& s : f.dibujo().series) EXPECT_EQ(s.valores.at(0), 0.0) << s.nombre.toStdString();
}

// A subject chosen first after a switch, by a key or from the list, with a
// subject drawn or none chosen yet: that choice only draws again what was
// drawn, from what is open, and says so; the list still shows the subject
// drawn; the next choice draws its subject.
TEST_F(GraficoCambio, AfterASwitchTheFirstChoiceOfASubjectOnlySaysWhatIsOpen) {
    testsupport::CajasConBucle(boxes, answers);
    const auto porTecla = [](Form40& f, const char*) {
        f.Combo1->setFocus();
        testsupport::TeclaComoElSistema(f.Combo1, Qt::Key_Down);
    };
    const auto deLaLista = [](Form40& f, const char* tema) {
        testsupport::ClicComoElSistema(f.Combo1);
        testsupport::EntregarEventos();
        QAbstractItemView* v = f.Combo1->view();
        ASSERT_TRUE(v->isVisible());
        const QModelIndex i = v->model()->index(f.Combo1->findText(QString::fromUtf8(tema)), 0);
        testsupport::ClicComoElSistema(v->viewport(), v->visualRect(i).center());
    };
    const struct {
        const char* caso;
        const char* antes;  // drawn before the switch, or none
        const char* elegido;
        std::function<void(Form40&, const char*)> elige;
    } casos[] = {
        {"a key, a subject drawn", "NOS DEBEN del ejercicio", "SE DEBE del ejercicio", porTecla},
        {"from the list, a subject drawn", "NOS DEBEN del ejercicio", "Gastos del ejercicio", deLaLista},
        {"a key, none chosen", nullptr, "Bienes e Inversiones del ejercicio", porTecla},
        {"from the list, none chosen", nullptr, "Gastos del ejercicio", deLaLista},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        aLaPrimera();
        Form40& f = forms::show<Form40>();
        testsupport::EntregarEventos();
        if (c.antes) grafico(c.antes);
        const analysis::Dibujo antes = f.dibujo();
        aLaOtra();
        boxes.clear();
        c.elige(f, c.elegido);
        testsupport::EntregarEventos();
        const QStringList conservados =
            c.antes ? QStringList{QString::fromUtf8(c.antes), "Ver cantidades"} : QStringList{"Ver cantidades"};
        EXPECT_EQ(boxTexts().join(u'|').toStdString(), dicho(conservados).toStdString());
        EXPECT_EQ(f.Combo1->currentText(), c.antes ? QString::fromUtf8(c.antes) : QString());
        if (c.antes) {
            EXPECT_TRUE(f.dibujo().cabecera.startsWith("Dos. NOS DEBEN")) << f.dibujo().cabecera.toStdString();
            EXPECT_TRUE(textos(f).contains("2.100,00"));
        } else {
            EXPECT_EQ(f.dibujo().cabecera, antes.cabecera);
        }
        for (const char* s : {"100,00", "200,00", "300,00", "Cliente 1"}) EXPECT_FALSE(textos(f).contains(s)) << s;

        boxes.clear();
        c.elige(f, c.elegido);
        testsupport::EntregarEventos();
        EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
        EXPECT_EQ(f.Combo1->currentText(), QString::fromUtf8(c.elegido));
        EXPECT_EQ(f.dibujo().cabecera, "Dos. " + QString::fromUtf8(c.elegido) + ". Año 2024");
        forms::unload<Form40>();
    }
}

namespace {

// The income and expenses of a year with no rows: the legend's title
// "CONCEPTOS" lies whole inside the legend's box, as the window opens and
// maximised.
TEST_F(Graficos, TheLegendsTitleLiesWithinItsBox) {
    for (const char* tipo : {"Barras", "Circular"}) {
        ajuste("TipoChart", tipo);
        for (const char* tema : {"Ingresos y Gastos del ejercicio"}) {
            SCOPED_TRACE(std::string(tema) + " " + tipo);
            Form40& f = grafico(tema);
            f.show();
            for (const QSize tam : {f.size(), QSize(1600, 1000)}) {
                f.resize(tam);
                QApplication::processEvents();
                QChart* ch = f.Chart2D1->chart();
                ASSERT_TRUE(ch);
                ASSERT_TRUE(ch->legend()->isVisible());
                const QRectF caja = ch->legend()->geometry();
                const QGraphicsSimpleTextItem* titulo = nullptr;
                for (QGraphicsItem* i : ch->childItems())
                    if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->text() == u"CONCEPTOS") titulo = t;
                ASSERT_TRUE(titulo);
                const QRectF r = titulo->mapRectToParent(titulo->boundingRect());
                EXPECT_TRUE(caja.contains(r)) << "title " << r.left() << "-" << r.right() << " box " << caja.left()
                                              << "-" << caja.right();
                if (qEnvironmentVariableIsSet("LEYENDA_GRAB"))
                    f.grab().save(QStringLiteral("/tmp/leyenda-%1-%2-%3.png").arg(QString::fromLatin1(tipo)).arg(
                        QString::fromUtf8(tema).left(5)).arg(tam.width()));
            }
            forms::unloadAll();
        }
    }
}

}  // namespace

// A chart that cannot be read after a switch (the second company's year is
// damaged) is reported, and the first company's chart is not left on screen
// to be printed under the second's name: the chart is emptied.
TEST_F(GraficoCambio, AChartThatFailsAfterASwitchLeavesNothingOfTheFirstCompany) {
    Form40& f = grafico("NOS DEBEN del ejercicio");
    ASSERT_TRUE(textos(f).contains("300,00"));
    {
        QFile dañado(QDir(dataRoot()).filePath(QStringLiteral("Emp002/Norval2024.mdb")));
        ASSERT_TRUE(dañado.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dañado.write(QByteArray(8192, 'x'));
    }
    aLaOtra();
    printer::Recorder rec;
    boxes.clear();
    f.Imprimir();
    EXPECT_TRUE(rec.documents().empty());
    ASSERT_GE(boxes.size(), 2u) << boxTexts().join(u'|').toStdString();
    EXPECT_TRUE(boxTexts().front().startsWith("Error")) << boxTexts().join(u'|').toStdString();
    for (const char* s : {"100,00", "200,00", "300,00", "Cliente 1"}) EXPECT_FALSE(textos(f).contains(s)) << s;
    boxes.clear();
    f.Imprimir();
    EXPECT_EQ(rec.documents().size(), 1u);
    for (const char* s : {"100,00", "200,00", "300,00", "Cliente 1"}) EXPECT_FALSE(textos(f).contains(s)) << s;
}
