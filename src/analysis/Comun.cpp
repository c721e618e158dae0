/*
 * Provides the base dialog that asks for a period and a sector, and helpers for report grids,
 * printouts and sector boxes. The constructor creates and fills the controls without final
 * positions, so a derived dialog must call Coloca to lay them out. Once the user accepts,
 * FechasValidas, AlDia and Sector check and read the choice. The link vinculo_ leads both window
 * activation and AlDia to the same refill, alDia.
 */
#include "analysis/Comun.h"

#include "analysis/Impresos.h"
#include "shell/Module1.h"
#include "shell/CamposPropios.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Informes.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace analysis {

OpcionesPeriodo::OpcionesPeriodo(QWidget* parent, int numero, const QString& titulo, int ancho, int alto,
                                 const QString& entre)
    : QDialog(parent), numero_(numero) {
    setObjectName(QStringLiteral("Form%1").arg(numero));
    setWindowTitle(titulo);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);
    C1Elastic1 = ventana::Contenedor(this, ancho, alto);
    C1Elastic1->ApplyWindowFontSize();
    auto* c = C1Elastic1;
    Frame1 = new QGroupBox(QStringLiteral("Fechas"), c);
    Frame2 = new QGroupBox(c);
    Frame3 = new QGroupBox(QStringLiteral("Sector"), c);
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), entre, 0, 0, 600);
    DTP1 = ventana::Fecha(c, QStringLiteral("DTP1"), 0, 0, 1455, 330);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("y"), 0, 0, 240);
    DTP2 = ventana::Fecha(c, QStringLiteral("DTP2"), 0, 0, 1455, 330);
    Combo1 = ventana::Lista(c, QStringLiteral("Combo1"), 0, 0, 0, 315);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 0, 0);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 0, 0);
    for (inputs::DatePicker* p : {DTP1, DTP2}) {
        p->setDisplayFormat(QStringLiteral("dd/MM/yy"));
        ventana::ColoresCalendario(p);
    }
    ventana::LimitaAlEjercicio(DTP1, false);
    ventana::LimitaAlEjercicio(DTP2, true);
    // Return, code 13, moves from the first date to the second and from there to the accept
    // button.
    DTP1->KeyPress = [this](int& k) {
        if (k == 13) DTP2->setFocus();
    };
    DTP2->KeyPress = [this](int& k) {
        if (k == 13) Command1->setFocus();
    };
    ventana::CajaSectores(Combo1);
    // The box opens with no sector chosen, which Sector reads as every sector.
    Combo1->setCurrentIndex(-1);
    // Just the cancel button is connected here; Command1 gets no action in this class.
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return vinculo::RecontarVentana(this, [this] { alDia(); }); });
}

void OpcionesPeriodo::alDia() {
    ventana::PeriodoAlEjercicio(DTP1, DTP2);
    // The text is taken before the refill, since SectoresAlDia needs it to find the same sector in
    // the new list.
    QString sector = Combo1->currentText();
    SectoresAlDia(Combo1, sector);
}

bool OpcionesPeriodo::AlDia() {
    return vinculo_.PuestaAlDia([this] { return vinculo::RecontarVentana(this, [this] { alDia(); }); });
}

void OpcionesPeriodo::Coloca(int topTipo, int altoTipo, int topSector, int topBotones) {
    auto* c = C1Elastic1;
    const int ancho = c->DesignSize().width();
    // The frames leave 240 on either side. A design width of 4800 gives frames of 4320, ending at
    // 4560.
    const int marco = ancho - 480;
    c->Place(Frame1, 240, 120, marco, 855);
    c->Place(Label1, 480, 510, 600, 255);
    c->Place(DTP1, 1080, 450, 1455, 330);
    c->Place(Label2, 2640, 510, 240, 255);
    // In a narrow dialog the second date shrinks to end 120 before the frame's right edge: at
    // width 4500 it is 1260 wide and ends at 4140, the frame at 4260.
    c->Place(DTP2, 2880, 450, std::min(1455, ancho - 3240), 330);
    c->Place(Frame2, 240, topTipo, marco, altoTipo);
    c->Place(Frame3, 240, topSector, marco, 735);
    c->Place(Combo1, 480, topSector + 300, marco - 480, 315);
    // The buttons stand symmetrically about the middle, 120 from it on each side.
    c->Place(Command1, ancho / 2 - 1335, topBotones, 1215, 375);
    c->Place(Command2, ancho / 2 + 120, topBotones, 1215, 375);
    // These controls lie over the frames, so they are raised to keep a frame from covering them.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(DTP1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(DTP2), static_cast<QWidget*>(Combo1)})
        w->raise();
    window::ApplyWindowSize(this, numero_);
    // Centring comes after the saved size is applied, because rect() must already be the final
    // one.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

QRadioButton* OpcionesPeriodo::Opcion(const QString& nombre, const QString& texto, int top) {
    // The options share one parent, so Qt treats them as one exclusive group: checking one clears
    // the others.
    auto* o = new QRadioButton(texto, C1Elastic1);
    o->setObjectName(nombre);
    C1Elastic1->Place(o, 480, top, C1Elastic1->DesignSize().width() - 960, 255);
    o->raise();
    return o;
}

bool OpcionesPeriodo::FechasValidas() {
    // Equal dates pass, giving a period of one day.
    if (DTP2->Value() >= DTP1->Value()) return true;
    msgbox::MsgBox(QStringLiteral("La fecha inicial debe ser menor o igual que la final."), msgbox::vbInformation);
    DTP1->setFocus();
    return false;
}

// Index 0, the blank entry, and -1, nothing chosen, both give "".
QString OpcionesPeriodo::Sector() const { return Combo1->currentIndex() > 0 ? Combo1->currentText() : QString(); }

void OpcionesPeriodo::keyPressEvent(QKeyEvent* e) {
    // QDialog would press its default button on Return; stopping the key here leaves it to move
    // the focus between the fields.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

void OpcionesPeriodo::closeEvent(QCloseEvent* e) {
    // Saved under the same number that Coloca uses to restore the size.
    window::SaveWindowSize(this, numero_);
    QDialog::closeEvent(e);
}

RelojInforme::RelojInforme(QWidget* ventana) : a_(std::make_unique<window::BusyGuard>(ventana)) {
    // b_ stays null when the main window is not loaded, and then just the report window is
    // covered.
    if (forms::isLoaded<Form1>()) b_ = std::make_unique<window::BusyGuard>(&forms::form<Form1>());
}

// Defined here because unique_ptr needs the complete BusyGuard to delete it, and the header just
// declares that class.
RelojInforme::~RelojInforme() = default;

void OrdenaGrupos(DataGrid* g, int orden, int col) {
    int ingresos = -1, totalIngresos = -1, gastos = -1, totalGastos = -1;
    for (int r = 1; r < g->Rows(); ++r) {
        const QString t = g->TextMatrix(r, 0).toUpper();
        if (t == u"INGRESOS") ingresos = r;
        else if (t == u"TOTAL INGRESOS") totalIngresos = r;
        else if (t == u"GASTOS") gastos = r;
        else if (t == u"TOTAL GASTOS") totalGastos = r;
    }
    // A distance above 2 means at least two accounts to sort: title at 1 and total at 4 leave rows
    // 2 and 3. A missing total stays at -1 and fails the test, so that group is left alone.
    if (ingresos > 0 && totalIngresos - ingresos > 2) g->SortRows(orden, {col}, ingresos + 1, totalIngresos - 1);
    if (gastos > 0 && totalGastos - gastos > 2) g->SortRows(orden, {col}, gastos + 1, totalGastos - 1);
    g->setRow(g->Rows() - 1);
}

void DatosDe(DatosImpreso& d) {
    d.Empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
    // An unset font name or size leaves the value d already has.
    if (!Module1::NFuenteImpresion.isEmpty()) d.NFuente = Module1::NFuenteImpresion;
    if (Module1::TFuenteImpresion > 0) d.TFuente = Module1::TFuenteImpresion;
}

void EligeSector(QComboBox* caja, const QString& sector) {
    if (sector.isEmpty())
        caja->setCurrentIndex(-1);
    else
        ventana::EligeTexto(caja, sector);
}

void SectoresAlDia(QComboBox* caja, QString& sector) {
    ventana::CajaSectores(caja);
    // The box must be refilled first, so that the sector is looked up in the open year's list and
    // not in the previous one.
    EligeSector(caja, sector);
    if (caja->currentIndex() < 0) sector.clear();
}

vinculo::Campos CamposInforme(QWidget* informe, const QLabel* desde, const QLabel* hasta, const vinculo::Rotulos& rotulos) {
    vinculo::Campos c = vinculo::CamposDe(informe, rotulos);
    // The labels are read when the function is called, not now, so the field reports the current
    // period; both labels must outlive the list returned.
    c.push_back({QStringLiteral("Fechas"), [desde, hasta] { return desde->text() + u' ' + hasta->text(); }});
    return c;
}

bool EsFilaDatos(const DataGrid* g, int fila) { return fila >= 1 && fila < g->Rows(); }

}  // namespace analysis
