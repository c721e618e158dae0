/*
 * Fills a grid with the totals of a period and offers sorting, copying, export, printing and a
 * jump to an account's movements. LlenarIyG does each fill and is reached by two ways:
 * Combo1_Click for a choice by the user or the options dialog, and rehacer when the report no
 * longer belongs to what is open. Both first cut the grid to its header, since the fill appends.
 * Commands that use the rows ask alDia() first and stop when it returns true.
 */
#include "analysis/Form13.h"

#include "analysis/Analisis.h"
#include "analysis/Comun.h"
#include "analysis/Impresos.h"
#include "books/Form10.h"
#include "books/Comun.h"
#include "books/Impresos.h"
#include "books/Libros.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/grid_bar.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Informes.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "shell/Redimension.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

Form13::Form13(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Norvalta [Ingresos y Gastos (Totales)]"));
    C1Elastic1 = ventana::Contenedor(this, 13500, 9525);
    auto* c = C1Elastic1;
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Sector: "), 240, 150, 900, 255, true);
    Combo1 = ventana::Lista(c, QStringLiteral("Combo1"), 1140, 105, 2775, 315);
    Label3 = ventana::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Desde"), 240, 540, 660, 255, true);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QString(), 900, 540, 1300, 255);
    Label7 = ventana::Etiqueta(c, QStringLiteral("Label7"), QStringLiteral("hasta"), 2280, 540, 600, 255, true);
    Label4 = ventana::Etiqueta(c, QStringLiteral("Label4"), QString(), 2900, 540, 1300, 255);
    MSFlexGrid1 = ventana::Rejilla(c, QStringLiteral("MSFlexGrid1"), 240, 900, 13020, 7380);
    Label5 = ventana::Etiqueta(c, QStringLiteral("Label5"), QString(), 4200, 8400, 3600, 255, true);
    Label6 = ventana::Etiqueta(c, QStringLiteral("Label6"), QString(), 7800, 8400, 2400, 255, true);
    for (QLabel* l : {Label5, Label6}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Exportar"), 3960, 8880, 1212, 375);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Imprimir"), 5280, 8880, 1212, 375);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("Ay&uda"), 6600, 8880, 1212, 375);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 7920, 8880, 1212, 375);

    DataGrid* g = MSFlexGrid1;
    ventana::Columnas(g, {QStringLiteral("SUBCUENTA"), QStringLiteral("ACUMULADO"), QString(), QStringLiteral("PORCENTAJE")});
    g->setBackColorFixed(QColor(0x80, 0x80, 0xFF));
    g->setForeColorFixed(Qt::white);
    g->setGridColor(QColor(0xBB, 0xDD, 0xFF));
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // a vertical scroll bar only
    g->setColAlignment(0, DataGrid::flexAlignLeftCenter);
    for (int i : {1, 3}) {
        g->setColAlignment(i, DataGrid::flexAlignRightCenter);
        g->setColFormat(i, QStringLiteral("#,##0.00"));
    }
    // Column 2 has neither caption nor width but is not spare: MovCta reads from it the value it
    // hands to VerMovimientos, so the column must stay at this position.
    g->setColWidth(2, 0);
    ventana::AlRedimensionar(g, [this] { Columnas(); });

    connect(Command3, &QPushButton::clicked, this, [this] {
        // A true answer means the rows have just been replaced, so nothing is exported and the
        // user can look at the new report first.
        if (!alDia()) MSFlexGrid1->Export(this);
    });
    connect(Command1, &QPushButton::clicked, this, &Form13::Imprimir);
    connect(Command4, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1540); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    // A sector chosen after a switch fills the report from what is open
    // through the words, as every refill after a switch does, never silently:
    // the choice stands where the open year has that sector.
    connect(Combo1, &QComboBox::activated, this, [this] {
        if (window::isBusy(this)) return;
        // ST is set before alDia() because a refill started there goes through rehacer, which
        // works from ST. When that refill has run, Combo1_Click is skipped, as it would only fill
        // a second time.
        ST = Combo1->currentText();
        if (!alDia()) Combo1_Click();
    });

    PPIyG = new QMenu(this);
    mnuCopiar = PPIyG->addAction(QStringLiteral("Copiar"), this, [this] {
        if (!alDia()) MSFlexGrid1->CopyToClipboard();
    });
    mnuOrdenar = PPIyG->addAction(QStringLiteral("Ordenar alfabéticamente"), this, [this] { Ordenar(true); });
    mnuOrdenImportes = PPIyG->addAction(QStringLiteral("Ordenar por importes"), this, [this] { Ordenar(false); });
    PPIyG->addSeparator();
    mnuMovCta = PPIyG->addAction(QStringLiteral("Ver movimientos Cuenta"), this, &Form13::MovCta);
    connect(g, &DataGrid::MouseDown, this, [this](int boton, int, int, int) { ElegirFila(MSFlexGrid1->MouseRow(), boton); });
    connect(g, &DataGrid::DblClick, this, [this] { DobleClic(MSFlexGrid1->MouseRow()); });

    Timer1.setInterval(200);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Form13::Timer1_Timer);

    ventana::CajaSectores(Combo1);
    Combo1->setCurrentIndex(-1);
    // The same recontar serves here and in alDia(), so both ways of bringing the report up to date
    // refill it alike.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return recontar(); });
}

// The labels have to follow FOrden1 and FOrden2 whenever the dates are moved: the fill uses the
// dates, but MovCta and Imprimir take the period from the label texts.
void Form13::rehacer() {
    if (vinculo::FechasDelEjercicio(FOrden1, FOrden2)) {
        Label2->setText(books::FechaCorta(FOrden1));
        Label4->setText(books::FechaCorta(FOrden2));
    }
    analysis::SectoresAlDia(Combo1, ST);
    // Leaves only the header row. Without this the new rows would be added below those of the
    // earlier report.
    MSFlexGrid1->setRows(1);
    LlenarIyG();
    Timer1.stop();  // shown already: it stays as the user left it
}

vinculo::Recuento Form13::recontar() {
    // The sector's caption stands above the list too: the list is named by
    // the window's title.
    return vinculo::Recontar(analysis::CamposInforme(this, Label2, Label4,
                                                     {{MSFlexGrid1, QStringLiteral("Ingresos y Gastos (Totales)")}}),
                             [this] { rehacer(); });
}

// Returns true when the report had to be refilled. Callers then give up their command, because the
// row chosen before may now hold another account.
bool Form13::alDia() {
    return vinculo_.PuestaAlDia([this] { return recontar(); });
}

void Form13::Combo1_Click() {
    // A choice made while a fill runs starts no second fill inside it.
    if (window::isBusy(this)) return;
    MSFlexGrid1->setRows(1);
    ST = Combo1->currentText();
    // Lets the emptied grid be painted before the fill takes over the thread.
    window::DoEvents();
    LlenarIyG();
}

// Appends to whatever the grid holds, so the caller must have cut it to the header. If the year
// does not open, the result labels stay blank, no rows are added and the timer is not started.
void Form13::LlenarIyG() {
    analysis::RelojInforme reloj(this);
    vinculo_.Tomar();
    Label5->clear();
    Label6->clear();
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    try {
        const analysis::Totales t = analysis::LlenarIyG(c, FOrden1, FOrden2, Op, ST);
        DataGrid* g = MSFlexGrid1;
        // The number of rows before the append ties each entry of t.tipos to its grid row: with
        // only the header present base is 1, so t.tipos[0] colours row 1 and t.tipos[4] row 5.
        const int base = g->Rows();
        g->appendRows(t.filas);
        for (size_t i = 0; i < t.tipos.size(); ++i) {
            const int r = base + int(i);
            switch (t.tipos[i]) {
            case analysis::Fila::Titulo: g->setCell(DataGrid::flexcpBackColor, r, 0, QColor(0xFF, 0xFF, 0)); break;
            case analysis::Fila::TotalIngresos:
                // The range runs from column 0 to column 1, so caption and amount are coloured
                // while the percentage in column 3 keeps the normal colour.
                g->setCell(DataGrid::flexcpForeColor, r, 0, QColor(0, 0, 0xC0), r, 1);
                break;
            case analysis::Fila::TotalGastos: g->setCell(DataGrid::flexcpForeColor, r, 0, QColor(0xC0, 0, 0), r, 1); break;
            default: break;
            }
        }
        Label5->setText(t.Label5);
        Label6->setText(t.Label6);
        g->setRow(g->Rows() - 1);
        Columnas();
        window::DoEvents();
        // Reached only when the fill succeeded; an exception skips it, so after an error the timer
        // does not bring the window forward.
        Timer1.start();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void Form13::Timer1_Timer() {
    Timer1.stop();
    showMaximized();
    raise();
    activateWindow();
    Command2->setFocus();
}

// By name it sorts column 0 ascending; by amount it sorts column 1 as numbers in descending order,
// so that 1000 comes before 200 and not after it.
void Form13::Ordenar(bool alfabetico) {
    analysis::OrdenaGrupos(MSFlexGrid1, alfabetico ? DataGrid::flexSortGenericAscending : DataGrid::flexSortNumericDescending,
                           alfabetico ? 0 : 1);
}

void Form13::ElegirFila(int fila, int boton) {
    // The row is remembered before it is tested, so it can be one without data. That is why
    // MovCta, which runs later from the menu, tests it again.
    Module1::FilaSeleccionada = fila;
    if (!analysis::EsFilaDatos(MSFlexGrid1, fila) || boton != 2) return;
    PPIyG->popup(QCursor::pos());
}

void Form13::DobleClic(int fila) {
    Module1::FilaSeleccionada = fila;
    if (analysis::EsFilaDatos(MSFlexGrid1, fila)) MovCta();
}

void Form13::MovCta() {
    // Comes before the stored row is read: after a refill the same row number could stand for a
    // different account.
    if (alDia()) return;
    const int r = Module1::FilaSeleccionada;
    if (!analysis::EsFilaDatos(MSFlexGrid1, r)) return;
    const QString n = MSFlexGrid1->TextMatrix(r, 2).trimmed();
    // A data row with nothing in column 2 has no account to open.
    if (n.isEmpty()) return;
    books::VerMovimientos(n, books::FechaDeCorta(Label2->text()), books::FechaDeCorta(Label4->text()));
}

// Shares the width among the visible columns, in twips. For a grid 12000 wide u is 120: the amount
// gets 3600, the percentage 1800, and the name the remaining 12000 - 10 - 5400 = 6590 less the
// scroll bar. The 45 is the sum of the two shares, 30 and 15, and has to change with them.
void Form13::Columnas() {
    if (!Label6) return;  // not built yet
    DataGrid* g = MSFlexGrid1;
    const int ancho = g->width() * window::kTwipsPerPixel;
    const int u = qRound(ancho / 100.0);
    g->setColShare(1, 30 * u);
    g->setColShare(3, 15 * u);
    const int barra = gridbar::AnchoBarra(g);
    // Rounding and the bar can take more than a very narrow grid has, hence the floor at 0.
    g->setColRest(0, std::max(0, ancho - 10 - 45 * u - barra));
    g->KeepUnder(Label6, 1);
    g->KeepUnder(Label5, 0);
}

void Form13::Imprimir() {
    // A report filled in another company or year would print under the
    // open company's name: it is filled anew instead, and nothing printed.
    if (window::isBusy(this) || alDia()) return;
    analysis::DatosTotales d;
    d.Op = Op;
    d.Desde = Label2->text();
    d.Hasta = Label4->text();
    d.Label5 = Label5->text();
    d.Label6 = Label6->text();
    analysis::DatosDe(d);
    // Rows come from the grid and headings from the labels, not from a new query, so the printout
    // follows what is on screen, including the order the user sorted it into.
    const books::FilasRejilla f = books::FilasDe(MSFlexGrid1, 0);
    ventana::Imprime(this, msgbox::vbInformation, [&](printer::PageSurface& p) {
        analysis::ImprimirIyG(f, d, p);
        return true;
    });
}
