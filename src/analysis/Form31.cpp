/*
 * Lists the single entries behind the income or the expenses of a period, with their total, and
 * lets the user open or delete one. Combo1_Click and rehacer cut the grid to its header and call
 * LlenarMovIyG, which appends the rows and writes the total. A press or double click goes through
 * Elige, which leaves the row and entry number in Module1, where VerAsiento and EliminarAs find
 * the number. Commands on the list ask alDia() first and stop if it had to refill.
 */
#include "analysis/Form31.h"

#include "analysis/Analisis.h"
#include "analysis/Comun.h"
#include "analysis/Impresos.h"
#include "books/Comun.h"
#include "books/Impresos.h"
#include "platform/cents.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/grid_bar.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Informes.h"
#include "shell/Module1.h"
#include "shell/Redimension.h"
#include "shell/Ventana.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

Form31::Form31(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("Norvalta [Lista de Ingresos y Gastos]"));
    C1Elastic1 = ventana::Contenedor(this, 13500, 9525);
    auto* c = C1Elastic1;
    // The caption is also the list's only record of its class: "INGRESOS" lists income, and any
    // other text lists expenses.
    C1Elastic2 = ventana::Banda(c, QStringLiteral("GASTOS"), 240, 105, 13020, 420);
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Sector:"), 240, 660, 780, 255, true);
    Combo1 = ventana::Lista(c, QStringLiteral("Combo1"), 1020, 615, 2775, 315);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("Desde"), 4200, 660, 660, 255, true);
    Label3 = ventana::Etiqueta(c, QStringLiteral("Label3"), QString(), 4860, 660, 1300, 255);
    Label4 = ventana::Etiqueta(c, QStringLiteral("Label4"), QStringLiteral("hasta"), 6240, 660, 600, 255, true);
    Label5 = ventana::Etiqueta(c, QStringLiteral("Label5"), QString(), 6860, 660, 1300, 255);
    MSFlexGrid1 = ventana::Rejilla(c, QStringLiteral("MSFlexGrid1"), 240, 1020, 13020, 7260);
    Label7 = ventana::Etiqueta(c, QStringLiteral("Label7"), QStringLiteral("TOTAL"), 8400, 8400, 1200, 255, true);
    Label10 = ventana::Etiqueta(c, QStringLiteral("Label10"), QString(), 9600, 8400, 1950, 255);
    for (QLabel* l : {Label7, Label10}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Exportar"), 3960, 8880, 1212, 375);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("&Ay&uda"), 5280, 8880, 1212, 375);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Imprimir"), 6600, 8880, 1212, 375);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 7920, 8880, 1212, 375);

    DataGrid* g = MSFlexGrid1;
    ventana::Columnas(g, {QStringLiteral("Nº As."), QStringLiteral("Fecha"), QStringLiteral("Cuenta"),
                          QStringLiteral("Concepto"), QStringLiteral("Importe"), QString(), QString(), QString()});
    const int alineacion[] = {DataGrid::flexAlignCenterCenter, DataGrid::flexAlignCenterCenter, DataGrid::flexAlignLeftCenter,
                              DataGrid::flexAlignLeftCenter, DataGrid::flexAlignRightCenter};
    for (int i = 0; i < 5; ++i) g->setColAlignment(i, alineacion[i]);
    g->setColFormat(1, QStringLiteral("Short Date"));
    g->setColFormat(4, QStringLiteral("#,##0.00"));
    // Columns 5 to 7 carry no caption and no width, so alignment above and the widths in
    // Columnas() deal with the first five only.
    for (int i = 5; i < 8; ++i) g->setColWidth(i, 0);
    ventana::AlRedimensionar(g, [this] { Columnas(); });

    connect(Command3, &QPushButton::clicked, this, [this] {
        if (!alDia()) MSFlexGrid1->Export(this);
    });
    connect(Command4, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1560); });
    connect(Command1, &QPushButton::clicked, this, &Form31::Imprimir);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    // A sector chosen after a switch fills the report from what is open
    // through the words, as every refill after a switch does, never silently:
    // the choice stands where the open year has that sector.
    connect(Combo1, &QComboBox::activated, this, [this] {
        if (window::isBusy(this)) return;
        // Stored before alDia(), whose refill passes ST to SectoresAlDia. If that refill has run,
        // the list is filled already and Combo1_Click is left out.
        ST = Combo1->currentText();
        if (!alDia()) Combo1_Click();
    });

    PPMayor = new QMenu(this);
    mnuCopiar = PPMayor->addAction(QStringLiteral("Copiar"), this, [this] {
        if (!alDia()) MSFlexGrid1->CopyToClipboard();
    });
    PPMayor->addSeparator();
    mnuVerAsiento = PPMayor->addAction(QStringLiteral("Ver/Modificar Asiento"), this, &Form31::VerAsiento);
    mnuEliminarAs = PPMayor->addAction(QStringLiteral("Eliminar Asiento"), this, &Form31::EliminarAs);
    connect(g, &DataGrid::MouseDown, this, [this](int boton, int, int, int) { ElegirFila(MSFlexGrid1->MouseRow(), boton); });
    connect(g, &DataGrid::DblClick, this, [this] { DobleClic(MSFlexGrid1->MouseRow()); });

    Timer1.setInterval(200);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Form31::Timer1_Timer);

    ventana::CajaSectores(Combo1);
    Combo1->setCurrentIndex(-1);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    Module1::CargadoForm31 = true;
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return recontar(); });
}

void Form31::Combo1_Click() {
    if (window::isBusy(this)) return;
    // The fill appends, so the old rows must go first or both lists would stand one below the
    // other.
    MSFlexGrid1->setRows(1);
    ST = Combo1->currentText();
    window::DoEvents();
    LlenarMovIyG();
}

// With avisar false, as rehacer passes it, an empty result raises no "No hay registros." message;
// errors are still shown.
void Form31::LlenarMovIyG(bool avisar) {
    window::BusyGuard reloj(this);
    vinculo_.Tomar();
    // When the dates are adjusted to the open year the labels are rewritten too, since printing
    // takes the period from them. Form13 does this in rehacer, here it is part of each fill.
    if (vinculo::FechasDelEjercicio(FOrden1, FOrden2)) {
        Label3->setText(books::FechaCorta(FOrden1));
        Label5->setText(books::FechaCorta(FOrden2));
    }
    window::DoEvents();
    // Declared outside the try: if the year does not open or the reading throws, l stays as
    // constructed and the steps below still run, so that the total of the earlier list does not
    // remain on show.
    analysis::Lista l;
    db::Connection c;
    if (Module1::AbrirEjercicio(c) == 1) {
        try {
            l = analysis::LlenarMovIyG(c, FOrden1, FOrden2, C1Elastic2->Caption() == u"INGRESOS", ST);
            if (!l.lineas && avisar) msgbox::MsgBox(QStringLiteral("No hay registros."), msgbox::vbInformation);
        } catch (const std::exception& e) {
            ventana::MuestraError(e);
        }
    }
    window::DoEvents();
    // The rows come in date and entry order.
    MSFlexGrid1->appendRows(l.filas);
    // Run again after the rows are in, because they can bring a scroll bar whose width has to come
    // off the text column.
    Columnas();
    Label10->setText(fmt::standardCents(l.total));
    window::DoEvents();
}

void Form31::Timer1_Timer() {
    Timer1.stop();
    show();
    raise();
    activateWindow();
    Command2->setFocus();
}

// Remembers the row in any case but the entry number only for a row with data. On false,
// AsientoSeleccionado still holds the number of an earlier choice, so callers must not go on.
bool Form31::Elige(int fila) {
    Module1::FilaSeleccionada = fila;
    if (!analysis::EsFilaDatos(MSFlexGrid1, fila)) return false;
    Module1::AsientoSeleccionado = books::NumeroAsiento(MSFlexGrid1->TextMatrix(fila, 0));
    return true;
}

void Form31::ElegirFila(int fila, int boton) {
    // Elige comes first in the condition so that a left press selects the row too; the menu opens
    // with button 2 only.
    if (Elige(fila) && boton == 2) PPMayor->popup(QCursor::pos());
}

void Form31::DobleClic(int fila) {
    if (Elige(fila)) VerAsiento();
}

void Form31::rehacer() {
    analysis::SectoresAlDia(Combo1, ST);
    MSFlexGrid1->setRows(1);
    // The user is already being told about the refill through recontar, so the message for an
    // empty list is turned off.
    LlenarMovIyG(false);
}

vinculo::Recuento Form31::recontar() {
    return vinculo::Recontar(analysis::CamposInforme(this, Label3, Label5), [this] { rehacer(); });
}

bool Form31::alDia() {
    return vinculo_.PuestaAlDia([this] { return recontar(); });
}

void Form31::VerAsiento() {
    // After a refill the remembered number may belong to another company or year, so nothing is
    // opened and the user has to choose a row again.
    if (alDia()) return;
    books::AbreEnEditor(Module1::AsientoSeleccionado);
    window::DoEvents();
}

void Form31::EliminarAs() {
    if (alDia()) return;
    // A deletion that failed has said so and leaves the list as it was.
    if (!books::ConfirmaYElimina(Module1::AsientoSeleccionado)) return;
    window::DoEvents();
    // A successful deletion closes the list instead of refilling it, so the deleted entry does not
    // stay on show.
    close();
}

// Shares the width in twips, with column 3, the text, taking what is left. For a grid 12000 wide u
// is 120: columns 0 to 2 get 960, 1200 and 3480, the amount 1800, and the text 12000 - 10 - 7440 =
// 4550 less the scroll bar. The 62 is 8 + 10 + 29 + 15 and must follow any change to those shares.
void Form31::Columnas() {
    if (!Label10) return;  // not built yet
    DataGrid* g = MSFlexGrid1;
    const int ancho = g->width() * window::kTwipsPerPixel;
    const int u = qRound(ancho / 100.0);
    const int anchos[] = {8, 10, 29};
    for (int i = 0; i < 3; ++i) g->setColShare(i, anchos[i] * u);
    g->setColShare(4, 15 * u);
    const int barra = gridbar::AnchoBarra(g);
    g->setColRest(3, std::max(0, ancho - 10 - 62 * u - barra));
    g->KeepUnder(Label10, 4);
    g->KeepUnder(Label7, 3);
}

void Form31::Imprimir() {
    // The order matters: a busy window returns before alDia() can start a refill inside a running
    // fill.
    if (window::isBusy(this) || alDia()) return;
    analysis::DatosLista d;
    // The printed class is the band's caption, the same text that decided which entries were read.
    d.Clase = C1Elastic2->Caption();
    d.Desde = Label3->text();
    d.Hasta = Label5->text();
    analysis::DatosDe(d);
    const books::FilasRejilla f = books::FilasDe(MSFlexGrid1, 0);
    ventana::Imprime(this, msgbox::vbInformation, [&](printer::PageSurface& p) {
        analysis::ImprimirMovIyG(f, d, p);
        return true;
    });
}

void Form31::closeEvent(QCloseEvent* e) {
    // Undoes the flag the constructor set; it is cleared when the window closes, not when the
    // object is destroyed.
    Module1::CargadoForm31 = false;
    QWidget::closeEvent(e);
}
