// A refill counted from the window's own controls, each named by the
// caption the user sees.

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "shell/CamposPropios.h"
#include "shell/Controles.h"
#include "shell/Ventana.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// A window laid out as the program's are: labels beside and above their
// boxes on an elastic container, a frame of options, a grid under a title
// band, a box in a tab page not shown, and controls the user cannot set.
struct Ventanita {
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    elastic::Elastic* c = ventana::Contenedor(w.get(), 9000, 7000);
    inputs::TextBox* concepto;
    inputs::AmountBox* importe;
    QComboBox *cuenta, *numeros, *sector;
    inputs::DatePicker* fecha;
    QCheckBox* vencidos;
    QRadioButton *cobro, *pago;
    DataGrid* lineas;
    QLineEdit *total, *nota;

    Ventanita() {
        ventana::Etiqueta(c, "Label1", QStringLiteral("&Concepto:"), 120, 120, 1000);
        concepto = ventana::Caja(c, "Text1", 1200, 100, 3000);
        // A column: the label above the box, another box to its left.
        ventana::Etiqueta(c, "Label2", QStringLiteral("Importe"), 4400, 120, 1500);
        importe = new inputs::AmountBox(c);
        c->Place(importe, 4400, 420, 1500, 315);
        ventana::Etiqueta(c, "Label3", QStringLiteral("Subcuenta"), 120, 900, 1000);
        cuenta = controles::Lista(c, "Combo1", {QStringLiteral("Caja"), QStringLiteral("Banco")}, 1200, 880, 3000);
        numeros = controles::Oculta(c, "Combo2");
        numeros->addItems({QStringLiteral("570000000"), QStringLiteral("572000000")});
        // A label that is buddy of a box far from it.
        auto* s = ventana::Etiqueta(c, "Label4", QStringLiteral("Sector"), 6000, 2000, 1000);
        sector = controles::Lista(c, "Combo3", {QStringLiteral("Norte"), QStringLiteral("Sur")}, 1200, 1400, 3000);
        s->setBuddy(sector);
        ventana::Etiqueta(c, "Label5", QStringLiteral("Fecha"), 120, 1900, 1000);
        fecha = new inputs::DatePicker(c);
        c->Place(fecha, 1200, 1880, 1500, 315);
        vencidos = controles::Coloca<QCheckBox>(c, "Check1", QStringLiteral("Ver &vencidos"), 120, 2400, 2000, 255);
        auto* marco = new QGroupBox(QStringLiteral("Tipo"), c);
        c->Place(marco, 4400, 2400, 3000, 900);
        cobro = new QRadioButton(QStringLiteral("Cobro"), marco);
        pago = new QRadioButton(QStringLiteral("Pago"), marco);
        ventana::Banda(c, QStringLiteral("Apuntes"), 120, 3400, 8000, 300, 9);
        lineas = new DataGrid(c);
        c->Place(lineas, 120, 3750, 8000, 1500);
        lineas->setCols(2);
        lineas->setRows(3);
        lineas->setTextMatrix(0, 0, QStringLiteral("Fecha"));
        lineas->setTextMatrix(0, 1, QStringLiteral("Importe"));
        ventana::Etiqueta(c, "Label6", QStringLiteral("Total"), 120, 5400, 1000);
        total = ventana::Caja(c, "Text2", 1200, 5380, 1500);
        total->setReadOnly(true);
        auto* tabs = new QTabWidget(c);
        c->Place(tabs, 120, 5800, 8000, 1000);
        tabs->addTab(new QWidget, QStringLiteral("Uno"));
        auto* pagina = new QWidget;
        nota = new QLineEdit(pagina);
        nota->setAccessibleName(QStringLiteral("Nota"));
        tabs->addTab(pagina, QStringLiteral("Dos"));
    }

    std::map<QString, vinculo::Campo> porNombre(const vinculo::Rotulos& r = {}) {
        std::map<QString, vinculo::Campo> m;
        for (const vinculo::Campo& f : vinculo::CamposDe(w.get(), r)) EXPECT_TRUE(m.emplace(f.nombre, f).second) << f.nombre.toStdString();
        return m;
    }
};

}  // namespace

TEST(CamposPropios, EachControlTheUserSetsIsNamedByTheCaptionTheUserSees) {
    Ventanita v;
    const auto m = v.porNombre();
    QStringList nombres;
    for (const auto& [n, f] : m) nombres << n;
    // The hidden list of numbers, the read-only total, the labels and the
    // tabs' pages that are no fields stay out; the box in the page not shown
    // is counted.
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("Apuntes"), QStringLiteral("Concepto"), QStringLiteral("Fecha"),
                                    QStringLiteral("Importe"), QStringLiteral("Nota"), QStringLiteral("Sector"),
                                    QStringLiteral("Subcuenta"), QStringLiteral("Tipo"), QStringLiteral("Ver vencidos")}))
        << nombres.join(u'|').toStdString();
    EXPECT_TRUE(m.at(QStringLiteral("Apuntes")).filas);
    EXPECT_FALSE(m.at(QStringLiteral("Concepto")).filas);

    // A window names what no label names, and leaves out what is no field.
    const auto propio = v.porNombre({{v.nota, QStringLiteral("Observaciones")}, {v.vencidos, {}}});
    EXPECT_TRUE(propio.count(QStringLiteral("Observaciones")));
    EXPECT_FALSE(propio.count(QStringLiteral("Nota")));
    EXPECT_FALSE(propio.count(QStringLiteral("Ver vencidos")));
}

// Captions laid out as the program's windows lay them: a range on one line
// (in a frame of its own, under a heading, or begun by its caption), a
// number and its name in two boxes, a tick that names the box after it, a
// list under a heading or under a line of captions.
TEST(CamposPropios, ARangeAPairOfBoxesAndATickedBoxAreNamedAsTheUserReadsThem) {
    QWidget w;
    elastic::Elastic* c = ventana::Contenedor(&w, 12000, 9000);
    const auto caja = [c](int left, int top, int width = 1200) { return ventana::Caja(c, "Caja", left, top, width); };
    auto* marco = new QGroupBox(QStringLiteral("Fechas"), c);
    c->Place(marco, 120, 120, 5000, 700);
    ventana::Etiqueta(c, "L1", QStringLiteral("Entre"), 240, 420, 600);
    QWidget* enMarco1 = caja(900, 400);
    ventana::Etiqueta(c, "L2", QStringLiteral("y"), 2200, 420, 300);
    QWidget* enMarco2 = caja(2600, 400);
    ventana::Etiqueta(c, "L3", QStringLiteral("Desde"), 6000, 420, 700);
    QWidget* desde1 = caja(6800, 400);
    ventana::Etiqueta(c, "L4", QStringLiteral("a"), 8100, 420, 300);
    QWidget* desde2 = caja(8500, 400);
    ventana::Etiqueta(c, "L5", QStringLiteral("Cuentas"), 120, 1100, 1200, 255, true);
    ventana::Etiqueta(c, "L6", QStringLiteral("entre"), 600, 1450, 600);
    QWidget* bajo1 = caja(1300, 1430);
    ventana::Etiqueta(c, "L7", QStringLiteral("y"), 2600, 1450, 300);
    QWidget* bajo2 = caja(3000, 1430);
    ventana::Etiqueta(c, "L8", QStringLiteral("Subcuenta"), 120, 2100, 1100);
    QWidget* numero = caja(1300, 2080, 1200);
    QWidget* nombre = caja(2530, 2080, 3000);
    auto* tick = controles::Coloca<QCheckBox>(c, "Check1", QStringLiteral("Remesa:"), 120, 2700, 1100, 285);
    QWidget* remesa = caja(1300, 2680);
    ventana::Etiqueta(c, "L9", QStringLiteral("Desde"), 120, 3300, 700);
    ventana::Etiqueta(c, "L10", QStringLiteral("hasta"), 2000, 3300, 700);
    auto* lista = new DataGrid(c);
    c->Place(lista, 120, 3650, 8000, 2000);
    lista->setCols(3);
    lista->setRows(2);
    for (int k = 0; k < 3; ++k) lista->setTextMatrix(0, k, QStringList{"Cuenta", "Debe", "Haber"}[k]);
    ventana::Banda(c, QStringLiteral("Movimientos"), 120, 5900, 8000, 300, 9);
    auto* movimientos = new DataGrid(c);
    c->Place(movimientos, 120, 6250, 8000, 2000);

    const struct {
        QWidget* control;
        const char* rotulo;
    } casos[] = {
        {enMarco1, "Fechas"}, {enMarco2, "Fechas"}, {desde1, "Desde"},     {desde2, "Desde"},
        {bajo1, "Cuentas"},   {bajo2, "Cuentas"},   {numero, "Subcuenta"}, {nombre, "Subcuenta"},
        {tick, "Remesa"},     {remesa, "Remesa"},   {lista, "Cuenta / Debe / Haber"}, {movimientos, "Movimientos"},
    };
    for (const auto& k : casos)
        EXPECT_EQ(vinculo::RotuloDe(&w, k.control), QString::fromUtf8(k.rotulo)) << k.rotulo;
}

TEST(CamposPropios, TheRefillIsCountedFromWhatEachFieldHeldBeforeAndAfter) {
    Ventanita v;
    v.concepto->setText(QStringLiteral("Alquiler"));
    v.importe->SetValue(120);
    v.cuenta->setCurrentIndex(0);
    v.sector->setCurrentIndex(1);
    v.fecha->SetValue(QDate(2026, 3, 1));
    v.vencidos->setChecked(true);
    v.cobro->setChecked(true);
    v.lineas->setTextMatrix(1, 0, QStringLiteral("2026-03-01"));
    v.lineas->setTextMatrix(1, 1, QStringLiteral("120"));
    // The note held nothing: it is never named, whatever it holds after.
    const vinculo::Recuento r = vinculo::RecontarVentana(v.w.get(), [&] {
        v.cuenta->clear();
        v.cuenta->addItems({QStringLiteral("Caja central"), QStringLiteral("Banco")});
        v.cuenta->setCurrentIndex(0);
        v.sector->setCurrentIndex(-1);
        v.fecha->SetValue(QDate(2027, 1, 1));
        v.pago->setChecked(true);
        v.vencidos->setChecked(false);
        v.lineas->setTextMatrix(1, 1, QStringLiteral("90"));
        v.nota->setText(QStringLiteral("nueva"));
    });
    const auto orden = [](QStringList l) {
        l.sort();
        return l;
    };
    EXPECT_EQ(orden(r.conservados), (QStringList{QStringLiteral("Concepto"), QStringLiteral("Importe")}));
    // A grid that holds other rows holds what is open's: it was replaced.
    EXPECT_EQ(orden(r.cambiados), (QStringList{QStringLiteral("Apuntes"), QStringLiteral("Fecha"),
                                               QStringLiteral("Subcuenta"), QStringLiteral("Tipo")}));
    EXPECT_EQ(orden(r.vaciados), (QStringList{QStringLiteral("Sector"), QStringLiteral("Ver vencidos")}));
}

// An amount box at 0,00 holds its empty value: kept at 0,00 it is not named
// as kept, and one a refill set to 0,00 was emptied.
TEST(CamposPropios, AnAmountOfNothingIsNotNamedAsKept) {
    Ventanita v;
    v.concepto->setText(QStringLiteral("Alquiler"));
    v.importe->SetValue(0);
    vinculo::Recuento r = vinculo::RecontarVentana(v.w.get(), [] {});
    EXPECT_TRUE(r.conservados.contains(QStringLiteral("Concepto")));
    EXPECT_FALSE(r.conservados.contains(QStringLiteral("Importe")));
    v.importe->SetValue(120);
    r = vinculo::RecontarVentana(v.w.get(), [&] { v.importe->SetValue(0); });
    EXPECT_EQ(r.vaciados, QStringList{QStringLiteral("Importe")});
}

TEST(CamposPropios, AControlTheRefillDeletesIsEmptied) {
    Ventanita v;
    v.concepto->setText(QStringLiteral("Alquiler"));
    const vinculo::Recuento r = vinculo::RecontarVentana(v.w.get(), [&] { delete v.concepto; });
    EXPECT_EQ(r.vaciados, QStringList{QStringLiteral("Concepto")});
}

// Two groups of options on one container, each a button group of its own
// under its heading: two fields, each with its own choice.
TEST(CamposPropios, EachButtonGroupIsAFieldOfItsOwn) {
    QWidget w;
    elastic::Elastic* c = ventana::Contenedor(&w, 8000, 3000);
    const auto grupo = [&](const QString& titulo, const QStringList& opciones, int top) {
        ventana::Etiqueta(c, "L", titulo, 120, top, 5000, 255, true);
        auto* g = new QButtonGroup(&w);
        std::vector<QRadioButton*> out;
        for (const QString& t : opciones) {
            out.push_back(controles::Coloca<QRadioButton>(c, "O", t, 360, top += 360, 4000, 255));
            g->addButton(out.back());
        }
        return out;
    };
    const auto ambito = grupo(QStringLiteral("Elementos"), {QStringLiteral("Todos"), QStringLiteral("Sólo unos")}, 120);
    const auto agrupar = grupo(QStringLiteral("Agrupación"), {QStringLiteral("Uno por elemento"), QStringLiteral("Agrupados")}, 1300);
    ambito[0]->setChecked(true);
    agrupar[0]->setChecked(true);
    std::map<QString, QString> m;
    for (const vinculo::Campo& f : vinculo::CamposDe(&w)) EXPECT_TRUE(m.emplace(f.nombre, f.valor()).second) << f.nombre.toStdString();
    EXPECT_EQ(m, (std::map<QString, QString>{{QStringLiteral("Elementos"), QStringLiteral("Todos")},
                                             {QStringLiteral("Agrupación"), QStringLiteral("Uno por elemento")}}));
    const vinculo::Recuento r = vinculo::RecontarVentana(&w, [&] { agrupar[1]->setChecked(true); });
    EXPECT_EQ(r.conservados, QStringList{QStringLiteral("Elementos")});
    EXPECT_EQ(r.cambiados, QStringList{QStringLiteral("Agrupación")});
}

// A group of options is named by its own title: its frame's, or a caption
// beside it; the window's title band above a line of fields heads them all,
// not the group. With no title of its own the group is named by the option
// chosen, never by one the user did not choose.
TEST(CamposPropios, AGroupOfOptionsIsNamedByItsOwnTitleOrTheOptionChosen) {
    QWidget w;
    elastic::Elastic* c = ventana::Contenedor(&w, 10200, 3000);
    ventana::Banda(c, QStringLiteral("Gestión de Cuentas"), 120, 120, 9960, 555, 9);
    ventana::Etiqueta(c, "L1", QStringLiteral("Area:"), 240, 840, 600);
    QWidget* area = ventana::Caja(c, "Caja", 840, 780, 3000);
    auto* cuentas = controles::Coloca<QRadioButton>(c, "Option1", QStringLiteral("Cuentas"), 4200, 810, 1300, 255);
    auto* subcuentas = controles::Coloca<QRadioButton>(c, "Option2", QStringLiteral("Subcuentas"), 5600, 810, 1500, 255);
    subcuentas->setChecked(true);
    auto* marco = new QGroupBox(QStringLiteral("Orden"), c);
    c->Place(marco, 120, 1400, 5000, 900);
    auto* porNumero = new QRadioButton(QStringLiteral("Por número"), marco);
    porNumero->setChecked(true);
    new QRadioButton(QStringLiteral("Por nombre"), marco);
    EXPECT_EQ(vinculo::RotuloDe(&w, area), "Area");
    EXPECT_EQ(vinculo::RotuloDe(&w, cuentas), "Subcuentas");
    EXPECT_EQ(vinculo::RotuloDe(&w, porNumero), "Orden");
    cuentas->setChecked(true);
    EXPECT_EQ(vinculo::RotuloDe(&w, subcuentas), "Cuentas");
}
