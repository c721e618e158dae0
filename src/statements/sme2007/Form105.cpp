/*
 * Shows a balance sheet in two overlaid grids, assets in VSF1 and equity and liabilities in VSF3,
 * for the open year and the one before. Cargar drives the load: it settles whether a previous year
 * exists, fills the assets, then the other side in two steps, and finally reports balances that no
 * line takes. For each side Empezar reads the balances and computes the rows, and Anadir moves
 * them into the grid. Both sides share lado_, resultado_ and hechas_, so one side must be finished
 * before the next begins.
 */
#include "statements/sme2007/Form105.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Redimension.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "statements/sme2007/Impresion.h"
#include "statements/sme2007/Lineas.h"

#include <QApplication>
#include <algorithm>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

using statements::Lado;

Form105::Form105(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form105"));
    setWindowTitle(QStringLiteral("Balance de Situación"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 12000, 8400);
    auto* c = C1Elastic1;
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Balance de PYMES al cierre del Ejercicio "),
                               120, 150, 7000, 300, true);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Activo"), 9240, 90);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Pasivo"), 10560, 90);
    // One body builds both grids through the addresses of their members. The member is assigned at
    // the end, so inside the loop the new grid is reached through x.
    for (DataGrid** g : {&VSF1, &VSF3}) {
        auto* x = new DataGrid(c);
        x->setObjectName(g == &VSF1 ? QStringLiteral("VSF1") : QStringLiteral("VSF3"));
        c->Place(x, 120, 540, 11760, 7200);
        x->setCols(7);
        x->setRows(1);
        x->setFixedRows(1);
        x->setFixedCols(0);
        x->setMergeCells(DataGrid::flexMergeSpill);
        // Room for a heading of two lines; Columnas raises it further if the font needs more.
        x->setRowHeight(0, x->RowHeight(0) * 2);
        x->setCell(DataGrid::flexcpFontBold, 0, 3, true, 0, 6);
        x->setColAlignment(5, DataGrid::flexAlignRightCenter);
        x->setColAlignment(6, DataGrid::flexAlignRightCenter);
        x->setFixedAlignment(4, DataGrid::flexAlignCenterCenter);
        x->setFixedAlignment(5, DataGrid::flexAlignRightCenter);
        x->setFixedAlignment(6, DataGrid::flexAlignRightCenter);
        // Only the notes column takes typing.
        x->setEditable(true);
        // cancel is a reference the grid reads once the signal returns, so the handler has to run
        // within the emit; a queued call would answer too late.
        connect(x, &DataGrid::BeforeEdit, this, [](int, int col, bool& cancel) { cancel = col != 4; },
                Qt::DirectConnection);
        ventana::AlRedimensionar(x, [this, x] { Columnas(x); });
        *g = x;
    }
    VSF3->hide();
    Command6 = ventana::Boton(c, QStringLiteral("Command6"), QStringLiteral("&Exportar"), 3360, 7890);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Imprimir"), 4680, 7890);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("Ay&uda"), 6000, 7890);
    Command5 = ventana::Boton(c, QStringLiteral("Command5"), QStringLiteral("&Cancelar"), 7320, 7890);
    connect(Command1, &QPushButton::clicked, this, &Form105::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form105::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &Form105::Command6_Click);
    connect(Command3, &QPushButton::clicked, this, &Form105::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpEmp), 1200); });
    connect(Command5, &QPushButton::clicked, this, &QWidget::close);
    setWindowState(windowState() | Qt::WindowMaximized);
    // The print options write into the window that is loaded.
    Form83::Destinos[QStringLiteral("Balance2008")] = []() -> OpcionesAnuales* {
        // Looks the window up at the time of the call and gives null when it is not loaded, so no
        // pointer to a closed form is kept.
        return forms::isLoaded<Form105>() ? &forms::form<Form105>() : nullptr;
    };
}

void Form105::Cargar() {
    const int n = Module1::EjercicioActual;
    Label1->setText(QStringLiteral("Balance de PYMES al cierre del Ejercicio ") + u' ' + QString::number(n));
    // Needed before the fills, because LeerSaldos hands this flag to the reader.
    HayEjercicioAnterior = sme2007::HayEjercicioAnterior(n);
    EjercicioAnterior = QString::number(n - 1);
    LlenarActivo1();
    LlenarPasivo1();
    LlenarPasivo2();
    if (!HayEjercicioAnterior)
        for (DataGrid* g : {VSF1, VSF3})
            for (int r = 0; r < g->Rows(); ++r) g->setTextMatrix(r, 6, QString());
    // Balances that no statement line takes would drop out of the balance
    // sheet without a word (its sides then differ and nothing says why):
    // they are named once the sides are drawn.
    if (lectura_.leidos && !lectura_.fallo) {
        // Both sides are checked in one call, so a balance taken by either one is not reported.
        // The previous year takes part only when its balances were read, and an empty notice shows
        // no message.
        const QString aviso = statements::AvisoFueraDeLineas(
            statements::FueraDeLineas(sme2007::Tabla(), {Lado::Activo, Lado::Pasivo}, lectura_.saldos.n,
                                      lectura_.saldos.hayAnterior ? &lectura_.saldos.n1 : nullptr),
            lectura_.saldos.hayAnterior);
        if (!aviso.isEmpty()) msgbox::MsgBox(aviso, msgbox::vbInformation);
    }
}

bool Form105::LeerSaldos() { return lectura_.Leer(Module1::EjercicioActual, HayEjercicioAnterior); }

// Returns at once if the window is already busy, so a nested call cannot restart a fill that uses
// the shared state. The guard lasts until the method returns.
void Form105::LlenarActivo1() {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    if (Empezar(Lado::Activo, VSF1)) Anadir(VSF1, -1);
}

void Form105::LlenarPasivo1() {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    if (!Empezar(Lado::Pasivo, VSF3)) return;
    const statements::Tabla& t = sme2007::Tabla();
    // Stays -1 if the table has no such row; Anadir then draws the whole side and LlenarPasivo2
    // finds nothing left.
    int corriente = -1;
    for (int i = 0; i < int(t.filas.size()); ++i)
        if (t.filas[i].lado == Lado::Pasivo && QLatin1String(t.filas[i].id) == QLatin1String(sme2007::kPasivoCorriente))
            corriente = i;
    Anadir(VSF3, corriente);
}

// Section C, the grand total and the column lines, below what the first
// step drew.
void Form105::LlenarPasivo2() {
    window::BusyGuard reloj(this);
    // Runs only as the continuation of LlenarPasivo1. If that step was skipped, lado_ is still the
    // asset side; if its read failed, resultado_ is empty. In both cases nothing is added.
    if (lado_ == Lado::Pasivo && hechas_ < resultado_.filas.size()) Anadir(VSF3, -1);
}

// The old result and its counter are cleared before the read, so a failed read leaves no rows that
// a later step could append. The grid itself is cut back to its heading only after the read
// succeeds.
bool Form105::Empezar(Lado lado, DataGrid* g) {
    VSF2.clear();
    lado_ = lado;
    resultado_ = {};
    hechas_ = 0;
    if (!LeerSaldos()) return false;
    const statements::Tabla& t = sme2007::Tabla();
    const sme2007::SaldosBalance& s = lectura_.saldos;
    resultado_ = statements::Llenar(t, lado, s.n, s.hayAnterior ? &s.n1 : nullptr, Desglose);
    g->setRows(1);
    const QStringList titulos = statements::Encabezado(t, lado, Module1::EjercicioActual, true).split(u'\t');
    // The heading arrives as one tab-separated string; columns beyond its last part are blanked,
    // so no title from an earlier load remains.
    for (int c = 0; c < 7; ++c) g->setTextMatrix(0, c, c < titulos.size() ? titulos[c] : QString());
    Command2->setEnabled(true);
    Command1->setEnabled(false);
    return true;
}

// Copies rows from hechas_ until one comes from table row hasta, which is left for the next call.
// With rows from table rows 3, 7 and 14 and hasta 14, two are added and hechas_ becomes 2; a
// second call with -1 adds the third. The test is for equality, so if no remaining row comes from
// hasta, all of them are added.
void Form105::Anadir(DataGrid* g, int hasta) {
    const std::vector<statements::FilaGrid>& filas = resultado_.filas;
    size_t fin = hechas_;
    while (fin < filas.size() && (hasta < 0 || filas[fin].fila != hasta)) ++fin;
    g->setRedraw(false);
    const int primera = g->Rows();
    QStringList textos;
    textos.reserve(qsizetype(fin - hechas_));
    for (size_t i = hechas_; i < fin; ++i) textos.push_back(filas[i].texto);
    g->appendRows(textos);
    for (size_t i = hechas_; i < fin; ++i) {
        const statements::FilaGrid& f = filas[i];
        // Turns an index in filas into a grid row: with primera 3 and hechas_ 2, entry 2 is row 3
        // and entry 4 is row 5.
        const int r = primera + int(i - hechas_);
        if (f.negrita) g->setCell(DataGrid::flexcpFontBold, r, 0, true, r, 6);
        if (f.bordes) g->setCellBorder(r, 0, Qt::black, f.bordes, r, 6);
    }
    hechas_ = fin;
    // The side is complete: the lines before the notes and the amounts, and
    // the notes cell of the last row current.
    if (hechas_ == filas.size() && !filas.empty()) {
        const int ultima = g->Rows() - 1;
        const QColor resalte = qApp->palette().color(QPalette::Highlight);
        // Drawn only at this point because the lines run from the heading to the last row, which
        // is not known until the final step.
        for (int c = 4; c <= 6; ++c) g->setCellBorder(0, c, resalte, DataGrid::kBorderLeft, ultima, c);
        g->setRow(ultima);
        g->setCol(4);
    }
    g->setRedraw(true);
    Columnas(g);
}

void Form105::Traer(int Pos) {
    // Without the breakdown it returns before touching VSF2; the next Empezar empties it.
    if (!Desglose) return;
    VSF1->appendRows(statements::Traer(std::move(VSF2), Pos, HayEjercicioAnterior));
    VSF2.clear();
}

void Form105::TraerP(int Pos) {
    if (!Desglose) return;
    VSF3->appendRows(statements::TraerP(std::move(VSF2), Pos, HayEjercicioAnterior));
    VSF2.clear();
}

// Fits the columns to the grid's width in twips. With w = 12000, a is 120: columns 0 to 2 get 480
// each, the notes 600, the two amounts 1920 each, and column 3 the remaining 6110. The heading
// height is settled first because the scroll bar test below multiplies it by the number of rows.
void Form105::Columnas(DataGrid* g) {
    const int tw = window::kTwipsPerPixel;
    // The heading keeps room for two lines of the font the window scales
    // to: "Notas" over "Memoria" in the notes column.
    const int linea = QFontMetrics(g->font()).height() + 3;
    if (g->RowHeight(0) < 2 * linea * tw) g->setRowHeight(0, 2 * linea * tw);
    const int w = g->width() * tw;
    const int a = qRound(w / 100.0);
    for (int c = 0; c < 3; ++c) g->setColShare(c, 4 * a);
    g->setColShare(4, 5 * a);
    g->setColShare(5, 16 * a);
    g->setColShare(6, 16 * a);
    int resto = w - 10 - (12 * a + 5 * a + 32 * a);
    if (g->height() * tw < g->RowHeight(0) * g->Rows())
        resto -= qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent) * tw;
    // A very narrow grid can make the remainder negative, so it is held at 0.
    g->setColRest(3, std::max(0, resto));
}

// The enabled button marks the side that is hidden: Command2 enabled means VSF1 is on show. Both
// click handlers keep buttons and grids in step.
DataGrid* Form105::Visible() const { return Command2->isEnabled() ? VSF1 : VSF3; }

void Form105::Command1_Click() {
    VSF1->show();
    VSF3->hide();
    Command1->setEnabled(false);
    Command2->setEnabled(true);
}

void Form105::Command2_Click() {
    VSF3->show();
    VSF1->hide();
    Command2->setEnabled(false);
    Command1->setEnabled(true);
}

void Form105::Command6_Click() { Visible()->Export(this); }

void Form105::Command3_Click() {
    // Hands over both grids whichever is on show, unlike the export, which takes the visible one.
    // The grids are read as they stand, so typed notes are included. The key is the one registered
    // in Form83::Destinos by the constructor.
    sme2007::Imprimir(this, *this, QStringLiteral("Balance2008"),
                      [this](printer::PageSurface& p, const sme2007::DatosImpresion& d) {
                          sme2007::ImprimirBalance(p, *VSF1, *VSF3, d);
                      });
}
