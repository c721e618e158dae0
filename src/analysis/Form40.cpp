/*
 * Draws accounting charts in a window: the user picks a subject from a list, and buttons switch
 * between flat and deep looks and between bars and pie. Combo1_Click turns the choice into
 * ClaseChart and Param, and a Generar method reads the figures and builds a Dibujo. That
 * description is stored in dibujo_, Pinta builds a new Qt chart from it, and Etiquetas places the
 * loose texts over the chart. The look is not passed along but read from the saved settings on
 * each drawing, so the buttons save first and then call Redibuja. Choices, setting presses,
 * printing and copying first ask AlDia and stop there when it returns true.
 */
#include "analysis/Form40.h"

#include "analysis/Form2.h"
#include "analysis/Form41.h"
#include "analysis/Graficos.h"
#include "journal/Editor.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScreen>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

using analysis::Dibujo;

namespace {

// Reads and writes of the settings in this window go through this pair of names; changing one here
// would leave the values saved before unread.
const QString kApp = QStringLiteral("NorvaltaPro");
const QString kValores = QStringLiteral("Valores");

QString Ajuste(const QString& clave, const QString& def) { return settings::GetSetting(kApp, kValores, clave, def); }
// The three presentation settings the buttons keep.
bool VerImportes() { return Ajuste(QStringLiteral("VerImport"), QStringLiteral("NO")) == QLatin1String("SI"); }
// The two tests are not symmetrical: any saved text other than "2D" counts as deep here, while
// below any text other than "Barras" counts as a pie. The defaults handed in give flat bars.
bool EnTresD() { return Ajuste(QStringLiteral("Dimensiones"), QStringLiteral("2D")) != QLatin1String("2D"); }
bool EnBarras() { return Ajuste(QStringLiteral("TipoChart"), QStringLiteral("Barras")) == QLatin1String("Barras"); }

QString Estandar(double v) { return fmt::formatNumber(v, QStringLiteral("Standard")); }

// Once bars are drawn, a gap of 30 per cent of a bar's width between
// neighbours.
constexpr int kSolapeBarras = -30;

// The height at which a bar or month label stands: the whole part below
// the amount, plus 10.
double Altura(double v) { return std::floor(v) + 10; }

// One entry of the subject list: clase chooses the Generar method and param, when not -1, goes
// into Param to tell the subjects of class 1 apart.
struct Tema {
    const char* texto;
    int clase;
    int param;  // -1: unchanged
};
// The constructor fills Combo1 in this order and Combo1_Click uses the list index straight into
// this table, so the list must not be sorted or added to apart from it.
const Tema kTemas[] = {
    {"Bienes e Inversiones del ejercicio", 1, 5},
    {"Capital del ejercicio", 1, 0},
    {"Comparación de los últimos años", 6, -1},
    {"Efectivo y Bancos del ejercicio", 1, 1},
    {"Gastos del ejercicio", 1, 6},
    {"Ingresos del ejercicio", 1, 3},
    {"Ingresos y Gastos del ejercicio", 3, -1},
    {"Ingresos y Gastos por meses", 5, -1},
    {"Movimientos de una Cuenta por meses", 2, -1},
    {"NOS DEBEN del ejercicio", 1, 4},
    {"SE DEBE del ejercicio", 1, 2},
};

// The item of the subject drawn (or whose dialog was last opened); -1
// before any.
int TemaDe(int clase, int param) {
    // A negative param matches whatever Param holds, since those subjects leave it untouched. So
    // (1, 3) gives item 5, "Ingresos del ejercicio", and (6, 3) gives item 2, the comparison.
    for (int i = 0; i < int(std::size(kTemas)); ++i)
        if (kTemas[i].clase == clase && (kTemas[i].param < 0 || kTemas[i].param == param)) return i;
    return -1;
}

// One colour per compared year, the newest first. The size of this array is also the limit
// GenerarCMP tests before indexing it; its error text names the number 5 and has to change with
// it.
const std::array<QColor, 5> kColoresAnios = {QColor(0, 255, 0), QColor(255, 0, 0), QColor(0, 0, 255),
                                             QColor(233, 150, 122), QColor(255, 0, 255)};

QStringList TresLetras() {
    QStringList l;
    // Cuts the full month names to "Ene", "Feb" and so on, as the twelve points of the line
    // charts.
    for (int m = 1; m <= 12; ++m) l << Form40::NomMes(m).left(3);
    return l;
}

// Shading across a bar or slice for the look with depth.
QBrush Sombreado(const QColor& c) {
    QLinearGradient g(0, 0, 1, 0);
    // With this mode the coordinates 0 to 1 span the shape being filled, so one brush fits bars
    // and slices of any size.
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, c.lighter(130));
    g.setColorAt(0.45, c);
    g.setColorAt(1, c.darker(170));
    return QBrush(g);
}

}  // namespace

namespace analysis {

// Twenty-six entries because GenerarC1D may draw 25 concepts plus one for the rest, at index 25.
// GenerarIG takes its income colours from the start of the same table and GenerarMovC its twelve
// months.
const std::array<QColor, 26>& ColoresSeries() {
    static const std::array<QColor, 26> c = {
        QColor(255, 0, 0),     QColor(0, 255, 0),     QColor(0, 0, 255),     QColor(255, 235, 205), QColor(160, 32, 240),
        QColor(255, 255, 0),   QColor(255, 0, 255),   QColor(132, 112, 255), QColor(255, 255, 255), QColor(46, 139, 87),
        QColor(255, 127, 80),  QColor(255, 140, 0),   QColor(233, 150, 122), QColor(250, 235, 215), QColor(190, 190, 190),
        QColor(0, 206, 209),   QColor(165, 42, 42),   QColor(95, 158, 160),  QColor(220, 220, 220), QColor(173, 255, 47),
        QColor(240, 255, 240), QColor(100, 149, 237), QColor(189, 183, 107), QColor(255, 250, 205), QColor(255, 215, 0),
        QColor(240, 255, 255)};
    return c;
}

// Sixteen entries: the 15 greatest expenses and the one that gathers the rest. Raising the 15 in
// GenerarIG needs more colours here.
const std::array<QColor, 16>& ColoresGastos() {
    static const std::array<QColor, 16> c = {
        QColor(165, 42, 42),   QColor(95, 158, 160),  QColor(220, 220, 220), QColor(173, 255, 47),
        QColor(240, 255, 240), QColor(100, 149, 237), QColor(189, 183, 107), QColor(255, 250, 205),
        QColor(255, 215, 0),   QColor(188, 143, 143), QColor(112, 128, 144), QColor(255, 228, 196),
        QColor(245, 245, 220), QColor(199, 21, 133),  QColor(147, 112, 219), QColor(216, 191, 216)};
    return c;
}

// Pure arithmetic on sizes, with no widget touched; Coloca passes twips and turns the result back
// into pixels. The list and the tick box are placed from the right and bottom edges, the buttons
// from the middle, so the row stays centred at any width.
Disposicion Disponer(const QRect& wa, const QSize& lista, const QSize& casilla, const QSize& boton) {
    Disposicion d;
    d.ventana = wa;
    const int w = wa.width(), h = wa.height();
    d.grafico = QRect(150, 80, w - 300, h - 1200);
    // The list ends 250 from the right edge and 1200 above the bottom. The chart reaches down to h
    // - 1120, so the list lies over its lower right corner.
    d.lista = QRect(w - 250 - lista.width(), h - lista.height() - 1200, lista.width(), lista.height());
    d.casilla = QRect(d.lista.left() - casilla.width() - 200, d.lista.top(), casilla.width(), casilla.height());
    // Left edges relative to the middle, 1200 apart; with buttons 1095 wide that leaves gaps of
    // 105. For w = 12000 the first button starts at 6000 - 4100 = 1900.
    const int desp[7] = {-4100, -2900, -1700, -500, 700, 1900, 3100};
    for (int i = 0; i < 7; ++i) d.botones[i] = QRect(w / 2 + desp[i], h - boton.height() - 580, boton.width(), boton.height());
    return d;
}

}  // namespace analysis

// Texts and items the window adds to the chart's scene on top of Qt's own.
struct Form40::Marcas {
    // These items and the series belong to the chart being shown, not to this struct. Pinta resets
    // the struct before filling it again, because deleting the old chart takes the old items with
    // it.
    QGraphicsSimpleTextItem* pie = nullptr;
    QGraphicsSimpleTextItem* leyenda = nullptr;
    std::vector<std::pair<QGraphicsSimpleTextItem*, Dibujo::Etiqueta>> etiquetas;
    QAbstractSeries* referencia = nullptr;  // the series labels are placed by
    int barras = 0;                         // sets side by side in one cluster
    double ancho = 0.85;                    // of the cluster
    bool sueltas = false;                   // bar i stands at x = i
};

// Builds the controls, then an empty chart, then the layout: Dimensionar reaches Coloca, which
// uses the list, the tick box, the seven buttons and the chart view, so they must exist by then.
// No subject is chosen at the start, and nothing is drawn until one is.
Form40::Form40(QWidget* parent) : QWidget(parent, Qt::Window), marcas_(new Marcas) {
    setObjectName(QStringLiteral("Form40"));
    setWindowTitle(QStringLiteral("Norvalta [Gráficos]"));
    QFont f(Module1::NFuenteVentanas.isEmpty() ? QStringLiteral("Arial") : Module1::NFuenteVentanas);
    f.setPointSize(Module1::TFuenteVentanas > 0 ? Module1::TFuenteVentanas : 9);
    setFont(f);

    Chart2D1 = new QChartView(this);
    Chart2D1->setObjectName(QStringLiteral("Chart2D1"));
    Chart2D1->setRenderHint(QPainter::Antialiasing);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (const Tema& t : kTemas) Combo1->addItem(QString::fromUtf8(t.texto));
    Combo1->setCurrentIndex(-1);
    Combo1->resize(window::ToPixels(3600), Combo1->sizeHint().height());
    elastic::FitListWord(Combo1);  // off the container, its word fitted all the same
    Check1 = new QCheckBox(QStringLiteral("Ver cantidades"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->resize(Check1->sizeHint());
    auto boton = [this](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        b->resize(window::ToPixels(1095), window::ToPixels(375));
        return b;
    };
    Command1 = boton("Command1", "&2-D");
    Command3 = boton("Command3", "&3-D");
    Command2 = boton("Command2", "&Circular");
    Command4 = boton("Command4", "&Barras");
    Command6 = boton("Command6", "I&mprimir");
    Command7 = boton("Command7", "Ay&uda");
    Command5 = boton("Command5", "&Salir");

    mnuGraf = new QMenu(QStringLiteral("Graf"), this);
    mnuCopiar = mnuGraf->addAction(QStringLiteral("Copiar"), this, &Form40::Copiar);
    Chart2D1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Chart2D1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuGraf->popup(Chart2D1->viewport()->mapToGlobal(p)); });

    // The activated and clicked signals come from the user, not from setCurrentIndex or
    // setChecked, so the handlers can set the list and the tick themselves without being called
    // again.
    connect(Combo1, &QComboBox::activated, this, &Form40::Combo1_Click);
    connect(Check1, &QCheckBox::clicked, this, &Form40::Check1_Click);
    connect(Command1, &QPushButton::clicked, this, [this] { Presentacion(QStringLiteral("Dimensiones"), QStringLiteral("2D"), false); });
    connect(Command3, &QPushButton::clicked, this, [this] { Presentacion(QStringLiteral("Dimensiones"), QStringLiteral("3D"), false); });
    connect(Command4, &QPushButton::clicked, this, [this] { Presentacion(QStringLiteral("TipoChart"), QStringLiteral("Barras"), false); });
    // The one button that passes true: a pie exists just for subjects 1 and 2, and Presentacion
    // skips the redraw for the others.
    connect(Command2, &QPushButton::clicked, this, [this] { Presentacion(QStringLiteral("TipoChart"), QStringLiteral("Circular"), true); });
    connect(Command6, &QPushButton::clicked, this, &Form40::Imprimir);
    connect(Command7, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1500); });
    connect(Command5, &QPushButton::clicked, this, &QWidget::close);

    Chart2D1->setChart(new QChart());
    resize(window::ToPixels(kAncho), window::ToPixels(kAlto));
    Dimensionar();
    if (QScreen* s = screen()) connect(s, &QScreen::availableGeometryChanged, this, &Form40::Dimensionar);
    // Check1_Click expects the tick as a press has just left it and flips it twice. Set to true
    // here, it goes to false, then back to true once AlDia lets it on; with no subject chosen it
    // ends without drawing.
    if (VerImportes()) {
        Check1->setChecked(true);
        Check1_Click();
    }
    // It saves nothing: a click that brought it forward printed nothing, as
    // its print press says.
    vinculo::PuestaAlDiaAlActivar(
        this, vinculo_, [this] { return vinculo::Recontar(campos(), [this] { rehacer(); }); },
        QStringLiteral("impreso"));
}

// Frees the struct alone; the chart and its texts go with the chart view, a child of this window.
Form40::~Form40() { delete marcas_; }

// Months count from 1. Outside 1 to 12 the result is a null string, so callers with an index from
// 0 must add one.
QString Form40::NomMes(int Mes) {
    static const char* const n[] = {"Enero", "Febrero", "Marzo",  "Abril",   "Mayo",      "Junio",
                                    "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    return Mes >= 1 && Mes <= 12 ? QString::fromLatin1(n[Mes - 1]) : QString();
}

// ------------------------------------------------------------ layout

// Over the work area as the window manager keeps a maximised window there,
// task bar moved or not; a restore gives back the designed size, so that
// the main window's menus can be reached again.
void Form40::Dimensionar() {
    // The maximised flag is added to the state the window has, keeping its other flags. A
    // minimised window is left as it is, but its contents are still laid out.
    if (!isMinimized()) setWindowState(windowState() | Qt::WindowMaximized);
    Coloca();
}

void Form40::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Coloca();
}

// Measures the window and controls in twips, lets Disponer do the sums and converts back to
// pixels. The chart is resized; the list, tick box and buttons are just moved and keep the size
// the constructor gave them. Command2 stands for the size of the seven buttons, which were made
// alike.
void Form40::Coloca() {
    auto tw = [](const QSize& px) { return QSize(window::ToTwips(px.width()), window::ToTwips(px.height())); };
    const analysis::Disposicion d =
        analysis::Disponer(QRect(0, 0, window::ToTwips(width()), window::ToTwips(height())), tw(Combo1->size()),
                           tw(Check1->size()), tw(Command2->size()));
    auto px = [](const QRect& r) {
        return QRect(window::ToPixels(r.left()), window::ToPixels(r.top()), window::ToPixels(r.width()),
                     window::ToPixels(r.height()));
    };
    Chart2D1->setGeometry(px(d.grafico));
    Combo1->move(px(d.lista).topLeft());
    Check1->move(px(d.casilla).topLeft());
    // The order must match the offsets in Disponer, from left to right: 2-D, 3-D, Circular,
    // Barras, Imprimir, Ayuda, Salir.
    QPushButton* b[7] = {Command1, Command3, Command2, Command4, Command6, Command7, Command5};
    for (int i = 0; i < 7; ++i) b[i]->move(px(d.botones[i]).topLeft());
    // The list and the tick box overlap the chart's area and must stay above it, or it would cover
    // them.
    Combo1->raise();
    Check1->raise();
}

void Form40::closeEvent(QCloseEvent* e) { QWidget::closeEvent(e); }

// ------------------------------------------------------------ subjects

void Form40::Combo1_Click() {
    const int i = Combo1->currentIndex();
    // Index -1 means nothing is chosen and would fall outside kTemas.
    if (i < 0) return;
    // Until the choice goes ahead the list shows the subject drawn.
    const auto muestra = [this](int k) {
        QSignalBlocker b(Combo1);
        Combo1->setCurrentIndex(k);
    };
    muestra(TemaDe(ClaseChart, Param));
    // On true the choice is dropped: the list keeps showing the drawn subject and the user has to
    // choose again.
    if (AlDia()) return;
    muestra(i);
    const Tema& t = kTemas[i];
    ClaseChart = t.clase;
    // The other subjects keep the last Param, which they do not use. Choosing "Gastos del
    // ejercicio" gives class 1 and Param 6.
    if (t.param >= 0) Param = t.param;
    switch (t.clase) {
    case 1: GenerarC1D(); break;
    case 3: GenerarIG(); break;
    case 5: GenerarIGM(); break;
    case 2:
        // Nothing is drawn from this case: the account is first chosen in the dialog. ClaseChart
        // is already 2 by then, so a Redibuja after a cancelled dialog goes to GenerarMovC, which
        // copes with an empty CuentaDist.
        forms::unload<Form41>();
        window::ShowModal(&forms::form<Form41>());
        break;
    case 6:
        forms::unload<Form2>();
        window::ShowModal(&forms::form<Form2>());
        break;
    default: break;
    }
}

// A press that brings the chart up to what is open saves no setting: the
// next press does.
void Form40::Presentacion(const QString& clave, const QString& valor, bool circular) {
    if (AlDia()) return;
    settings::SaveSetting(kApp, kValores, clave, valor);
    // The choice has been saved all the same, and takes effect when subject 1 or 2 is next drawn.
    if (circular && ClaseChart != 1 && ClaseChart != 2) return;
    Redibuja();
}

void Form40::Check1_Click() {
    // Until the press goes ahead the tick shows what is saved.
    Check1->setChecked(!Check1->isChecked());
    if (AlDia()) return;
    Check1->setChecked(!Check1->isChecked());
    settings::SaveSetting(kApp, kValores, QStringLiteral("VerImport"), Check1->isChecked() ? QStringLiteral("SI") : QStringLiteral("NO"));
    // With no subject in the list there is nothing to redraw; the saved setting is read when one
    // is chosen.
    if (Combo1->currentIndex() < 0) return;
    Redibuja();
}

// An account code ending in eight zeros stands for a whole area. An empty or shorter code gives
// false, because right(8) then returns it whole and it cannot match.
bool Form40::DeArea() const { return CuentaDist.right(8) == QLatin1String("00000000"); }

vinculo::Campos Form40::campos() {
    // The subject list has no caption: the subject chosen names itself. The
    // subaccount (or area) charted is chosen in a dialog and named as the
    // chart's foot names it.
    vinculo::Campos c = vinculo::CamposDe(this, {{Combo1, Combo1->currentText()}});
    // Charts of subject 2 are always named as accounts; the area applies to the comparison alone,
    // as in rehacer.
    const bool area = ClaseChart == 6 && DeArea();
    // The function reads NCuentaDist when it is called, not when the list is built, so after
    // rehacer has cleared the name it returns the empty one.
    c.push_back({area ? QStringLiteral("Area") : QStringLiteral("Cuenta"), [this] { return NCuentaDist; }});
    return c;
}

// Hands over the same refill the constructor gives for activation. A true result tells the caller
// to leave its command undone; sinHacer is the word for what was not done, such as "impreso".
bool Form40::AlDia(const QString& sinHacer) {
    return vinculo_.PuestaAlDia([this] { return vinculo::Recontar(campos(), [this] { rehacer(); }); }, {}, sinHacer);
}

// Adjusts the stored choice to what is open now and redraws. A single subaccount is looked up
// again in the open year and forgotten when it is not there; an area is kept without a look-up.
void Form40::rehacer() {
    // The comparison ends at the year now open.
    if (ClaseChart == 6) AñosMax = Module1::EjercicioActual;
    const bool area = ClaseChart == 6 && DeArea();
    if ((ClaseChart == 2 || ClaseChart == 6) && !CuentaDist.isEmpty() && !area) {
        // Starts as not found, so a year that does not open or a failed query also clears the
        // account, rather than leaving one that could not be confirmed.
        bool esta = false;
        try {
            db::Connection c;
            if (Module1::AbrirEjercicio(c) == 1) esta = journal::editor::MismaSubcuenta(c, CuentaDist, NCuentaDist);
        } catch (const std::exception& e) {
            ventana::MuestraError(e);
        }
        if (!esta) {
            CuentaDist.clear();
            NCuentaDist.clear();
            // With no years to compare, GenerarCMP draws the axes and titles without lines.
            if (ClaseChart == 6) AñosCMP = 0;
        }
    }
    Redibuja();
}

// Draws the current subject again with the stored choice. Unlike Combo1_Click it opens no dialog
// for subjects 2 and 6, so it can follow a press or a refill without asking the user anything.
void Form40::Redibuja() {
    switch (ClaseChart) {
    case 1: GenerarC1D(); break;
    case 2: GenerarMovC(); break;
    case 3: GenerarIG(); break;
    case 5: GenerarIGM(); break;
    case 6: GenerarCMP(); break;
    default: break;
    }
}

QString Form40::Cabecera(const QString& tema) const {
    // The open year is the fallback; the text of the main window's year list replaces it when that
    // window is loaded and the text is not empty.
    QString nombre, anio = QString::number(Module1::EjercicioActual);
    if (forms::isLoaded<Form1>()) {
        const Form1& f = forms::form<Form1>();
        nombre = f.Nombre;
        if (f.Combo1 && !f.Combo1->currentText().isEmpty()) anio = f.Combo1->currentText();
    }
    // A null string, not just an empty one, asks for the comparison title. With three years and
    // 2024 it ends in ". Comparación de los últimos 3 años desde 2024".
    if (tema.isNull()) return nombre + QStringLiteral(". Comparación de los últimos ") + QString::number(AñosCMP) +
                              QStringLiteral(" años desde ") + anio;
    return nombre + QStringLiteral(". ") + tema + QStringLiteral(". Año ") + anio;
}

// The first call of each Generar method, which must leave at once on false. It sets which of the
// Circular and 3-D buttons make sense for the subject.
bool Form40::Empieza(bool circular, bool tresD) {
    // Some generators call processEvents in the middle of their work, which can deliver another
    // press; a window already busy turns that second drawing away. The callers therefore create
    // their BusyGuard after this test, not before.
    if (window::isBusy(this)) return false;
    vinculo_.Tomar();
    Command2->setEnabled(circular);
    Command3->setEnabled(tresD);
    return true;
}

// ------------------------------------------------------------ subject 1

void Form40::GenerarC1D() {
    // Charts the balances of the concepts in the area given by Param, one series per concept, so
    // that each has its own colour and legend entry. Bars show up to 25 of them; the pie adds a
    // slice for the rest.
    if (!Empieza(true, true)) return;
    window::BusyGuard reloj(this);
    const bool barras = EnBarras();
    const bool ver = VerImportes();
    Dibujo d;
    d.tipo = barras ? Dibujo::Barras : Dibujo::Circular;
    d.tresD = EnTresD();
    d.cabecera = Cabecera(Combo1->currentText());
    if (barras) {
        d.tituloX = QStringLiteral("Conceptos");
        d.tituloY = QStringLiteral("Importes");
    }
    try {
        std::vector<analysis::Concepto> v;
        db::Connection c;
        // When the year does not open, v stays empty and the chart is still drawn, without names
        // or amounts.
        if (Module1::AbrirEjercicio(c) == 1) v = analysis::SaldosArea(c, Param, Module1::EjercicioCerrado);
        c.close();
        // An empty name for the rest goes with bars, which leave it out; a pie needs it for its
        // slices to add up to the whole.
        const analysis::Clasificacion r =
            analysis::Clasifica(std::move(v), 25, barras ? QString() : QStringLiteral("Resto de conceptos"));
        const auto& col = analysis::ColoresSeries();
        // With 8 concepts, bars give 8 series and a pie 26. The series beyond the classified ones
        // stay at 0 without a name, and Pinta hides the unnamed legend entries of a pie. With 40
        // concepts, bars stop at 25.
        const int n = r.contadas == 0 ? 26 : barras ? std::min(r.contadas, 25) : 26;
        for (int i = 0; i < n; ++i) {
            Dibujo::Serie s;
            s.color = col[i];
            s.valores = {0};
            if (i < int(r.series.size())) {
                s.nombre = r.series[i].nombre;
                s.valores = {r.series[i].importe};
                if (ver) {
                    // Index 25 is reached just by the pie, as bars stop at 24. Its label shows
                    // r.resto in the general format, not the series amount in the standard one.
                    const bool resto = i == 25;
                    d.etiquetas.push_back({resto ? fmt::formatNumber(r.resto, QStringLiteral("General Number"))
                                                 : Estandar(r.series[i].importe),
                                           i, 0, Altura(r.series[i].importe)});
                }
            }
            d.series.push_back(std::move(s));
        }
        // A negative value is what makes Pinta give each bar its own slot with a gap; with no
        // concepts it is left unset.
        if (barras && r.contadas > 0) d.solape = kSolapeBarras;
        // Without concepts the title of the previous legend stays in tituloLeyenda_ and is used
        // again.
        if (r.contadas > 0)
            tituloLeyenda_ = r.hayResto ? QStringLiteral("CONCEPTOS (Se incluyen los 25 mayores)") : QStringLiteral("CONCEPTOS");
        d.leyenda = true;
        d.tituloLeyenda = tituloLeyenda_;
        // Stored once the data has been read: if reading throws, dibujo_ and the chart on screen
        // remain those of the last good drawing.
        dibujo_ = std::move(d);
        Pinta();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// ------------------------------------------------------------ subject 3

void Form40::GenerarIG() {
    // Two stacked columns, income and expenses, with one segment per concept. Neither the pie nor
    // the deep look applies, so both buttons are disabled and the two settings are not read.
    if (!Empieza(false, false)) return;
    window::BusyGuard reloj(this);
    const bool ver = VerImportes();
    Dibujo d;
    d.tipo = Dibujo::Apiladas;
    d.cabecera = Cabecera(QStringLiteral("Ingresos y Gastos del ejercicio"));
    d.tituloX = QStringLiteral(" ");
    d.tituloY = QStringLiteral("Importes");
    d.puntos = {QStringLiteral("Ingresos"), QStringLiteral("Gastos")};
    try {
        analysis::IngresosGastos ig;
        db::Connection c;
        if (Module1::AbrirEjercicio(c) == 1) ig = analysis::SaldosIngresosGastos(c, Module1::EjercicioCerrado);
        c.close();
        // Each side is cut to its 15 greatest on its own, so the legend can hold up to 16 entries
        // for income and 16 for expenses.
        const auto in = analysis::Clasifica(std::move(ig.ingresos), 15, QStringLiteral("Resto de Ingresos"));
        const auto ga = analysis::Clasifica(std::move(ig.gastos), 15, QStringLiteral("Resto de Gastos"));
        // Each series has two values, one per column. Income puts its amount in the first and 0 in
        // the second, expenses the reverse, so the segments pile up in their own column alone.
        for (size_t i = 0; i < in.series.size(); ++i)
            d.series.push_back({in.series[i].nombre, analysis::ColoresSeries()[i], {in.series[i].importe, 0}});
        for (size_t i = 0; i < ga.series.size(); ++i)
            d.series2.push_back({ga.series[i].nombre, analysis::ColoresGastos()[i], {0, ga.series[i].importe}});
        d.leyenda = true;
        d.tituloLeyenda = in.hayResto || ga.hayResto ? QStringLiteral("CONCEPTOS (Se incluyen los 15 mayores)")
                                                    : QStringLiteral("CONCEPTOS");
        tituloLeyenda_ = d.tituloLeyenda;
        // The axis follows the greater total: income of 1200 and expenses of 900 give 1200.
        d.maxY = ga.total > in.total ? ga.total : in.total;
        if (ver) {
            // Series -1 marks a label that belongs to the whole column; the point, 0 or 1, gives
            // the column.
            d.etiquetas.push_back({Estandar(in.total), -1, 0, in.total});
            d.etiquetas.push_back({Estandar(ga.total), -1, 1, ga.total});
        }
        dibujo_ = std::move(d);
        Pinta();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// ------------------------------------------------------------ subject 5

void Form40::GenerarIGM() {
    // Two lines over the twelve months. They start as unnamed zeros and get amounts and names when
    // there are entries; without entries two flat lines remain, left out of the legend.
    if (!Empieza(false, true)) return;
    window::BusyGuard reloj(this);
    const bool ver = VerImportes();
    Dibujo d;
    d.tipo = Dibujo::Lineas;
    d.tresD = EnTresD();
    d.cabecera = Cabecera(QStringLiteral("Ingresos y Gastos por meses"));
    d.tituloX = QStringLiteral("Meses");
    d.tituloY = QStringLiteral("Importes");
    d.puntos = TresLetras();
    d.series = {{QString(), QColor(0, 255, 0), std::vector<double>(12, 0.0)},
                {QString(), QColor(255, 0, 0), std::vector<double>(12, 0.0)}};
    // Until data arrives the legend keeps the state and title of the previous drawing; the block
    // for lineas > 0 replaces both.
    d.leyenda = dibujo_.leyenda;
    d.tituloLeyenda = tituloLeyenda_;
    try {
        analysis::MesesIyG m;
        db::Connection c;
        if (Module1::AbrirEjercicio(c) == 1) m = analysis::IngresosGastosPorMeses(c);
        c.close();
        QApplication::processEvents();
        if (m.lineas > 0) {
            for (int i = 0; i < 12; ++i) {
                d.series[0].valores[i] = m.ingresos.importe[i];
                d.series[1].valores[i] = m.gastos.importe[i];
                if (ver) {
                    // For lines the series number is not needed: Etiquetas places these by month
                    // and height.
                    d.etiquetas.push_back({Estandar(m.ingresos.importe[i]), -1, i, Altura(m.ingresos.importe[i])});
                    d.etiquetas.push_back({Estandar(m.gastos.importe[i]), -1, i, Altura(m.gastos.importe[i])});
                }
            }
            d.series[0].nombre = QStringLiteral("Ingresos");
            d.series[1].nombre = QStringLiteral("Gastos");
            d.leyenda = true;
            d.tituloLeyenda = tituloLeyenda_ = QStringLiteral("CONCEPTOS");
        }
        dibujo_ = std::move(d);
        Pinta();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// ------------------------------------------------------------ subject 2

void Form40::GenerarMovC() {
    // Charts one subaccount month by month, as bars or as a pie. Each month is a series with a
    // single value rather than a point of one series, which gives it its own colour and legend
    // entry.
    if (!Empieza(true, true)) return;
    window::BusyGuard reloj(this);
    const bool barras = EnBarras();
    const bool ver = VerImportes();
    Dibujo d;
    d.tipo = barras ? Dibujo::Barras : Dibujo::Circular;
    d.tresD = EnTresD();
    d.cabecera = Cabecera(Combo1->currentText());
    d.pie = QStringLiteral("     Cuenta: ") + NCuentaDist;
    if (barras) {
        d.tituloX = QStringLiteral("Meses");
        d.tituloY = QStringLiteral("Importes");
    }
    for (int i = 0; i < 12; ++i) d.series.push_back({QString(), analysis::ColoresSeries()[i], {0}});
    d.leyenda = dibujo_.leyenda;
    d.tituloLeyenda = tituloLeyenda_;
    try {
        analysis::Mensual m;
        db::Connection c;
        // With no account chosen nothing is read, and the chart shows twelve unnamed zeros.
        if (Module1::AbrirEjercicio(c) == 1 && !CuentaDist.isEmpty()) m = analysis::CuentaPorMeses(c, CuentaDist);
        c.close();
        QApplication::processEvents();
        if (m.lineas > 0) {
            for (int i = 0; i < 12; ++i) {
                d.series[i].valores[0] = m.importe[i];
                // The amounts count from 0 and NomMes from 1: i = 0 is "Enero".
                d.series[i].nombre = NomMes(i + 1);
                if (ver) d.etiquetas.push_back({Estandar(m.importe[i]), i, 0, Altura(m.importe[i])});
            }
            if (barras) d.solape = kSolapeBarras;
            d.leyenda = true;
            d.tituloLeyenda = tituloLeyenda_ = QStringLiteral("MESES");
        }
        dibujo_ = std::move(d);
        Pinta();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// ------------------------------------------------------------ subject 6

void Form40::GenerarCMP() {
    // Draws one line per year for the account or area chosen, going back from AñosMax. Without the
    // Circular button, as a pie cannot show several years by month.
    if (!Empieza(false, true)) return;
    window::BusyGuard reloj(this);
    const bool ver = VerImportes();
    Dibujo d;
    d.tipo = Dibujo::Lineas;
    d.tresD = EnTresD();
    d.cabecera = Cabecera(QString());
    d.pie = (DeArea() ? QStringLiteral("     Area: ") : QStringLiteral("     Cuenta: ")) +
            NCuentaDist;
    d.tituloX = QStringLiteral("Meses");
    d.tituloY = QStringLiteral("Importes");
    d.puntos = TresLetras();
    try {
        // Tested before reading, since k indexes kColoresAnios below. The error goes to the catch
        // of this method, which shows it and leaves the chart as it was.
        if (AñosCMP > int(kColoresAnios.size()))
            throw db::Error(QStringLiteral("No se pueden comparar más de 5 años."));
        std::vector<analysis::MesesAnio> anios;
        if (AñosCMP > 0) analysis::PorAnios(AñosMax, AñosCMP, -1, CuentaDist, QString(), anios);
        QApplication::processEvents();
        for (int k = 0; k < AñosCMP; ++k) {
            Dibujo::Serie s{QString::number(AñosMax - k), kColoresAnios[k], std::vector<double>(12, 0.0)};
            // The entries must come newest first and one for each year asked for, because position
            // alone ties them to the year. With AñosMax 2024 and three years, k = 0 is 2024 in
            // green, k = 1 is 2023 in red and k = 2 is 2022 in blue.
            const analysis::Mensual& m = anios[k].meses;
            // A year without entries keeps its line at zero and its legend entry, but gets no
            // labels.
            if (m.lineas > 0) {
                for (int i = 0; i < 12; ++i) {
                    s.valores[i] = m.importe[i];
                    if (ver) d.etiquetas.push_back({Estandar(m.importe[i]), -1, i, Altura(m.importe[i])});
                }
            }
            d.series.push_back(std::move(s));
        }
        d.leyenda = true;
        d.tituloLeyenda = tituloLeyenda_ = QStringLiteral("Años");
        dibujo_ = std::move(d);
        Pinta();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// ------------------------------------------------------------ drawing

void Form40::Pinta() {
    // Builds a complete new chart from dibujo_ and swaps it in at the end, so nothing of the
    // previous subject has to be undone. The order matters: series go into the chart before their
    // axes are attached, and legend entries exist once their series are added.
    const Dibujo& d = dibujo_;
    auto* ch = new QChart();
    ch->setTitle(d.cabecera);
    QFont ft = ch->titleFont();
    ft.setPointSize(11);
    ft.setBold(true);
    ch->setTitleFont(ft);
    ch->setPlotAreaBackgroundVisible(true);
    ch->setPlotAreaBackgroundBrush(d.tresD && d.tipo != Dibujo::Circular ? analysis::kFondo3D : analysis::kFondo2D);
    ch->setAnimationOptions(QChart::NoAnimation);
    Marcas& mk = *marcas_;
    // The old pointers refer to items of the chart about to be deleted; from here on Etiquetas
    // must not find them.
    mk = Marcas{};

    // x: the horizontal axis; a category axis of the points when none.
    auto ejes = [&](QAbstractSeries* s, const QStringList& puntos, QAbstractAxis* ax = nullptr) {
        if (!ax) {
            auto* categorias = new QBarCategoryAxis();
            // One blank category stands in when there are no point names, so that the bars still
            // have a place on the axis.
            categorias->append(puntos.isEmpty() ? QStringList{QStringLiteral(" ")} : puntos);
            ax = categorias;
        }
        ax->setTitleText(d.tituloX);
        auto* ay = new QValueAxis();
        ay->setTitleText(d.tituloY);
        ay->setLabelFormat(QStringLiteral("%.0f"));
        // Qt attaches an axis to a series just when the chart already holds both, so the axes are
        // added first and ejes is called after addSeries.
        ch->addAxis(ax, Qt::AlignBottom);
        ch->addAxis(ay, Qt::AlignLeft);
        s->attachAxis(ax);
        s->attachAxis(ay);
        return ay;
    };
    auto ajustaY = [&](QValueAxis* ay, double lo, double hi) {
        // A fixed maximum replaces the measured one, but labels may still raise it so that their
        // anchor stays inside the plot. If everything is 0 the range becomes 0 to 1, as an empty
        // range cannot be drawn.
        if (d.maxY) hi = *d.maxY;
        for (const auto& e : d.etiquetas) hi = std::max(hi, e.y);
        if (hi <= lo) hi = lo + 1;
        ay->setRange(lo, hi);
        if (!d.maxY) ay->applyNiceNumbers();
        // The axis labels print without decimals, so marks at fractions would repeat the same
        // figure; EscalaEntera has the last word on the range and the number of marks.
        const analysis::Escala e = analysis::EscalaEntera({ay->min(), ay->max(), ay->tickCount()});
        ay->setRange(e.min, e.max);
        ay->setTickCount(e.marcas);
    };
    auto minmax = [&](double& lo, double& hi) {
        // Starting both at 0 keeps the zero line on the axis: amounts of 50 and 80 give 0 to 80,
        // and -30 and 80 give -30 to 80.
        lo = 0;
        hi = 0;
        for (const auto* g : {&d.series, &d.series2})
            for (const auto& s : *g)
                for (double v : s.valores) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
    };

    switch (d.tipo) {
    case Dibujo::Barras:
    case Dibujo::Apiladas: {
        // Bars of one point each with a gap between them: bar i alone in slot
        // i of a stacked series, the slot the bar and its gap, the run of
        // them 85 per cent of the axis.
        const int n = int(d.series.size());
        // True for plain bars with a negative overlap, no second group and exactly one value in
        // each series. Otherwise the ordinary clustered or stacked series is used.
        bool sueltas = d.tipo == Dibujo::Barras && d.solape < 0 && n > 0 && d.series2.empty();
        for (const auto& s : d.series) sueltas = sueltas && s.valores.size() == 1;
        const double hueco = sueltas ? -d.solape / 100.0 : 0;  // of a bar's width
        QAbstractBarSeries* bs = d.tipo == Dibujo::Barras && !sueltas
                                     ? static_cast<QAbstractBarSeries*>(new QBarSeries())
                                     : static_cast<QAbstractBarSeries*>(new QStackedBarSeries());
        // A bar and its gap fill one slot: with a gap of 0.3 the bar takes 1 / 1.3 = 0.769 and the
        // gap 0.231.
        bs->setBarWidth(sueltas ? 1 / (1 + hueco) : d.tipo == Dibujo::Barras ? 0.85 : 0.4);
        for (const auto* g : {&d.series, &d.series2})
            for (const auto& s : *g) {
                auto* b = new QBarSet(s.nombre);
                // Each set gets n values, its own in its own slot and 0 elsewhere. Three bars a,
                // b, c become (a, 0, 0), (0, b, 0) and (0, 0, c); the zeros add no height to the
                // stack. The series is recognised by its address, so the loop must go on using
                // references.
                if (sueltas)
                    for (int k = 0; k < n; ++k) b->append(&s == &d.series[size_t(k)] ? s.valores[0] : 0.0);
                else
                    for (double v : s.valores) b->append(v);
                b->setColor(s.color);
                // An outline, so that a white bar shows on a white plot area.
                b->setPen(QPen(d.tresD ? s.color.darker(200) : QColor(Qt::black), 1));
                if (d.tresD) b->setBrush(Sombreado(s.color));
                bs->append(b);
            }
        ch->addSeries(bs);
        double lo, hi;
        minmax(lo, hi);
        // A stack is as high as the sum of its positive segments, not its largest value. Both
        // groups must have two values per series here. When maxY is set, ajustaY puts it in place
        // of this height.
        if (d.tipo == Dibujo::Apiladas) {
            hi = 0;
            for (int p = 0; p < 2; ++p) {
                double t = 0;
                for (const auto* g : {&d.series, &d.series2})
                    for (const auto& s : *g) t += std::max(0.0, s.valores[p]);
                hi = std::max(hi, t);
            }
        }
        QValueAxis* x = nullptr;
        if (sueltas) {
            x = new QValueAxis();
            // The run is n slots less the last gap. For 8 bars: 8 - 0.231 = 7.769, divided by 0.85
            // gives 9.140, centred on 3.5, so the axis goes from about -1.07 to 8.07 with the bars
            // at 0 to 7.
            const double racimo = n - hueco * bs->barWidth();  // the bars and the gaps between them
            const double medio = (n - 1) / 2.0, sitio = racimo / 0.85;
            x->setRange(medio - sitio / 2, medio + sitio / 2);
            x->setGridLineVisible(false);
            x->setTickCount(2);
            x->setLabelFormat(QStringLiteral(" "));  // no point names; the title keeps its room
        }
        ajustaY(ejes(bs, d.tipo == Dibujo::Apiladas ? d.puntos : QStringList(), x), lo, hi);
        mk.referencia = bs;
        // Zero tells Etiquetas that the labels go by point and stay level, as for stacked columns
        // and lines.
        mk.barras = d.tipo == Dibujo::Barras ? n : 0;
        mk.ancho = bs->barWidth();
        mk.sueltas = sueltas;
        break;
    }
    case Dibujo::Circular: {
        // The deep look is a second, darker pie set slightly lower and added first, so that its
        // lower rim shows from behind the real one.
        auto* fondo = d.tresD ? new QPieSeries() : nullptr;
        auto* ps = new QPieSeries();
        for (auto* p : {fondo, ps}) {
            if (!p) continue;
            p->setPieSize(0.75);
            p->setVerticalPosition(p == fondo ? 0.53 : 0.5);
        }
        for (size_t i = 0; i < d.series.size(); ++i) {
            const auto& s = d.series[i];
            // A slice has no sign, so -50 takes the same share as 50; the text of the label keeps
            // the sign.
            const double v = std::fabs(s.valores.empty() ? 0 : s.valores[0]);
            QPieSlice* sl = ps->append(s.nombre, v);
            sl->setColor(s.color);
            sl->setBorderColor(Qt::black);
            if (d.tresD) {
                sl->setBrush(Sombreado(s.color));
                QPieSlice* b = fondo->append(QString(), v);
                b->setColor(s.color.darker(220));
                b->setBorderColor(s.color.darker(300));
            }
        }
        for (const auto& e : d.etiquetas) {
            // Labels that belong to no slice are passed over.
            if (e.serie < 0 || e.serie >= int(ps->count())) continue;
            QPieSlice* sl = ps->slices().at(e.serie);
            sl->setLabel(e.texto);
            sl->setLabelVisible(true);
            sl->setLabelPosition(QPieSlice::LabelOutside);
        }
        if (fondo) ch->addSeries(fondo);
        ch->addSeries(ps);
        // The darker pie has the same slices, and its legend entries would double the list.
        if (fondo)
            for (QLegendMarker* m : ch->legend()->markers(fondo)) m->setVisible(false);
        const auto marcas = ch->legend()->markers(ps);
        for (int i = 0; i < marcas.size() && i < int(d.series.size()); ++i) {
            // With amounts shown, the slice's label has become the amount, and the legend would
            // repeat it; the name is put back here. Unnamed slices are hidden from the legend.
            marcas[i]->setLabel(d.series[i].nombre);
            if (d.series[i].nombre.isEmpty()) marcas[i]->setVisible(false);
        }
        break;
    }
    case Dibujo::Lineas: {
        // The first series added creates the axes, and the later ones attach to the same pair, so
        // the lines share one scale.
        QValueAxis* ay = nullptr;
        double lo, hi;
        minmax(lo, hi);
        for (const auto& s : d.series) {
            if (d.tresD) {
                // The depth of a line: a wide dark band behind it.
                auto* sombra = new QLineSeries();
                // The band takes the same points as the line and is added before it, so it is
                // painted behind.
                for (size_t i = 0; i < s.valores.size(); ++i) sombra->append(double(i), s.valores[i]);
                QPen p(QColor(0, 0, 0, 70));
                p.setWidth(9);
                sombra->setPen(p);
                ch->addSeries(sombra);
                if (!ay) ay = ejes(sombra, d.puntos);
                else
                    for (QAbstractAxis* a : ch->axes()) sombra->attachAxis(a);
                for (QLegendMarker* m : ch->legend()->markers(sombra)) m->setVisible(false);
            }
            auto* ls = new QLineSeries();
            ls->setName(s.nombre);
            // x is the index of the month, 0 to 11, which is where the category axis centres its
            // names.
            for (size_t i = 0; i < s.valores.size(); ++i) ls->append(double(i), s.valores[i]);
            QPen p(s.color);
            p.setWidth(d.tresD ? 4 : 2);
            ls->setPen(p);
            ls->setPointsVisible(true);
            ls->setMarkerSize(8);
            ch->addSeries(ls);
            if (!ay) ay = ejes(ls, d.puntos);
            else
                for (QAbstractAxis* a : ch->axes()) ls->attachAxis(a);
            if (s.nombre.isEmpty())
                for (QLegendMarker* m : ch->legend()->markers(ls)) m->setVisible(false);
            // Any of the lines would serve to map label positions, since they share the axes.
            if (!mk.referencia) mk.referencia = ls;
        }
        if (!ay) {
            // No year to draw: the axes and titles alone.
            auto* ls = new QLineSeries();
            ch->addSeries(ls);
            ay = ejes(ls, d.puntos);
            for (QLegendMarker* m : ch->legend()->markers(ls)) m->setVisible(false);
        }
        ajustaY(ay, lo, hi);
        break;
    }
    }

    QLegend* lg = ch->legend();
    lg->setVisible(d.leyenda);
    lg->setAlignment(Qt::AlignRight);
    lg->setBackgroundVisible(true);
    lg->setBrush(analysis::kFondoLeyenda);
    lg->setPen(QPen(Qt::black));
    lg->setShowToolTips(true);

    QMargins mg = ch->margins();
    // Room at the bottom for the foot text, which Etiquetas sets 6 above the chart's lower edge.
    mg.setBottom(mg.bottom() + 18);
    mg.setTop(mg.top() + 16);
    ch->setMargins(mg);
    // Both texts are children of the chart and are deleted with it.
    mk.pie = new QGraphicsSimpleTextItem(d.pie, ch);
    mk.leyenda = new QGraphicsSimpleTextItem(d.leyenda ? d.tituloLeyenda : QString(), ch);
    mk.leyenda->setZValue(20);
    QFont fl = mk.leyenda->font();
    fl.setBold(true);
    mk.leyenda->setFont(fl);
    // A legend with no entries is no smaller than its title.
    const auto marcadas = lg->markers();
    if (std::none_of(marcadas.begin(), marcadas.end(), [](const QLegendMarker* m) { return m->isVisible(); })) {
        const QRectF t = mk.leyenda->boundingRect();
        lg->setMinimumSize(t.width() + 12, t.height() + 12);
    }
    // A pie has already given the texts to its slices; the other kinds need loose items, whose
    // positions Etiquetas works out.
    if (d.tipo != Dibujo::Circular)
        for (const auto& e : d.etiquetas) {
            auto* t = new QGraphicsSimpleTextItem(e.texto, ch);
            t->setZValue(20);
            mk.etiquetas.push_back({t, e});
        }

    // setChart takes over the new chart and hands the old one back to the caller, so it has to be
    // deleted here, after the view has let go of it.
    QChart* viejo = Chart2D1->chart();
    Chart2D1->setChart(ch);
    delete viejo;
    // The plot area changes when the window is resized or the layout settles, and the labels must
    // be placed again then; the direct call below gives them their first place.
    connect(ch, &QChart::plotAreaChanged, this, [this] { Etiquetas(); });
    Etiquetas();
}

// The texts over the chart follow its plot area and legend.
void Form40::Etiquetas() {
    QChart* ch = Chart2D1->chart();
    if (!ch) return;
    Marcas& mk = *marcas_;
    const QRectF r = ch->rect();
    if (mk.pie) mk.pie->setPos(r.left() + 12, r.bottom() - mk.pie->boundingRect().height() - 6);
    if (mk.leyenda) {
        const QRectF lg = ch->legend()->geometry();
        // At the top inside the legend's box; a long title reaches left over
        // the plot area, not out of the window.
        const QRectF b = mk.leyenda->boundingRect();
        // For a legend from 600 to 760, a title 100 wide starts at 606, while one 200 wide starts
        // at 554 so that it ends at 754. It never starts left of 0.
        mk.leyenda->setPos(std::max(0.0, std::min(lg.left() + 6, lg.right() - 6 - b.width())), lg.top() + 6);
    }
    for (auto& [t, e] : mk.etiquetas) {
        if (!mk.referencia) break;
        double x = e.punto;
        // Single bars stand at their own index. In a cluster the bars share the width around 0:
        // with 4 bars and 0.85, bar 0 is at -0.425 + 0.5 * 0.2125 = -0.319 and bar 3 at 0.319.
        if (mk.barras > 0 && e.serie >= 0)
            x = mk.sueltas ? e.serie : -mk.ancho / 2 + (e.serie + 0.5) * mk.ancho / mk.barras;
        const QPointF p = ch->mapToPosition(QPointF(x, e.y), mk.referencia);
        const QRectF b = t->boundingRect();
        if (mk.barras > 0) {
            // Turned upright over its bar, so that neighbours do not overlap.
            t->setRotation(-90);
            // Turned by -90 degrees about its origin, the text runs upward from p.y() and its
            // height extends to the right, so half the height moves it over the middle of the bar.
            t->setPos(p.x() - b.height() / 2, p.y());
        } else {
            t->setPos(p.x() - b.width() / 2, p.y() - b.height());
        }
    }
}

// ------------------------------------------------------------ output

QImage Form40::Imagen() {
    // Places the labels for the current size before the view is grabbed, so that the picture used
    // for printing and copying has them where they belong.
    Etiquetas();
    return Chart2D1->grab().toImage();
}

void Form40::Imprimir() {
    if (AlDia(QStringLiteral("impreso"))) return;
    // Taken after AlDia, so the page shows the chart as brought up to date, and before printing
    // starts, so the drawing function just paints it.
    const QImage img = Imagen();
    try {
        printer::printDirect([&](printer::PageSurface& p) {
            // The chart across the page's width, its shape kept.
            const double margen = 720;
            const double ancho = p.ScaleWidth() - 2 * margen;
            // A picture of 1600 by 800 on a usable width of 10000 gets a height of 5000. If just
            // 4000 are free, the block below cuts the width to 8000 to keep the shape. An image
            // without width gives height 0 rather than a division by zero.
            double alto = img.width() > 0 ? ancho * img.height() / img.width() : 0;
            const double maxAlto = p.ScaleHeight() - 2 * margen;
            double w = ancho;
            if (alto > maxAlto) {
                w = ancho * maxAlto / alto;
                alto = maxAlto;
            }
            p.PaintPicture(img, margen, margen, w, alto);
        });
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// Puts the same picture on the clipboard that Imprimir would print, labels and legend included;
// when AlDia returns true the clipboard is not touched here.
void Form40::Copiar() {
    if (AlDia(QStringLiteral("copiado"))) return;
    QGuiApplication::clipboard()->setImage(Imagen());
}
