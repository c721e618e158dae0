/*
 * Builds a dialog that shows one statement as two six-column grids laid over each other, one per
 * side, and fills them in steps. Empezar1990 settles whether there is a previous year and then
 * runs the fill it is given; within that fill, Empezar must succeed for a grid before Anadir can
 * add rows to it. Each grid has its own Relleno, holding the computed rows and how many are
 * already drawn, so the two fills do not disturb each other. The enabled state of Command1 and
 * Command2 records which grid is on show, and copy and export follow it.
 */
#include "statements/plan1990/Ventana1990.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Redimension.h"
#include "shell/Ventana.h"
#include "statements/plan1990/Saldos.h"
#include "statements/sme2007/Impresion.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <cmath>
#include <cstring>

namespace plan1990 {

using statements::Lado;

// tabla is kept by reference and must outlive the window, while d is read only during
// construction.
Ventana1990::Ventana1990(const statements::Tabla& tabla, const DisenoVentana& d, QWidget* parent)
    : QDialog(parent), tabla_(tabla) {
    setObjectName(QString::fromLatin1(d.nombre));
    setWindowTitle(QString::fromUtf8(d.titulo));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 13500, 9525);
    auto* c = C1Elastic1;
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QString::fromUtf8(d.lado1), 240, 120, d.anchoLados, 325);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QString::fromUtf8(d.lado2), d.x2, 120, d.anchoLados, 325);
    mnuACopiar = new QMenu(this);
    mnuCopiar = mnuACopiar->addAction(QStringLiteral("Copiar"), this, &Ventana1990::mnuCopiar_Click);
    // Loops over the addresses of the two members so one body builds both grids. The member is
    // assigned last, so the name is chosen by comparing addresses and the lambdas capture x.
    for (DataGrid** g : {&VSF1, &VSF3}) {
        auto* x = new DataGrid(c);
        x->setObjectName(g == &VSF1 ? QStringLiteral("VSF1") : QStringLiteral("VSF3"));
        c->Place(x, 240, 600, d.ancho, 8175);
        x->setCols(6);
        x->setRows(1);
        x->setFixedRows(1);
        x->setFixedCols(0);
        x->setMergeCells(DataGrid::flexMergeSpill);
        x->setCell(DataGrid::flexcpFontBold, 0, 3, true, 0, 5);
        x->setColAlignment(4, DataGrid::flexAlignRightCenter);
        x->setColAlignment(5, DataGrid::flexAlignRightCenter);
        x->setFixedAlignment(4, DataGrid::flexAlignRightCenter);
        x->setFixedAlignment(5, DataGrid::flexAlignRightCenter);
        connect(x, &DataGrid::MouseDown, this, [this](int button, int, int, int) {
            if (button == 2) mnuACopiar->popup(QCursor::pos());
        });
        ventana::AlRedimensionar(x, [this, x] { Columnas(x); });
        *g = x;
    }
    VSF3->hide();
    Command6 = ventana::Boton(c, QStringLiteral("Command6"), QStringLiteral("&Exportar"), d.botones[0], 9000, d.anchos[0], 350);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Imprimir"), d.botones[1], 9000, d.anchos[1], 350);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("Ay&uda"), d.botones[2], 9000, d.anchos[2], 350);
    Command5 = ventana::Boton(c, QStringLiteral("Command5"), QStringLiteral("&Cancelar"), d.botones[3], 9000, d.anchos[3], 350);
    for (QPushButton* b : {Command1, Command2, Command6, Command3, Command4, Command5}) c->SetControlFont(b, QStringLiteral("Arial"), 9);
    connect(Command1, &QPushButton::clicked, this, &Ventana1990::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Ventana1990::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &Ventana1990::Command6_Click);
    // Copied out of d because the click handler runs after the constructor has returned, when d
    // may be gone.
    const int ayuda = d.ayuda;
    connect(Command4, &QPushButton::clicked, this,
            [ayuda] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), ayuda); });
    connect(Command5, &QPushButton::clicked, this, &QWidget::close);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void Ventana1990::Empezar1990(const std::function<void()>& llenar) {
    const int n = Module1::EjercicioActual;
    HayAnterior = HayEjercicioAnterior(n);
    EjercicioAnterior = QString::number(n - 1);
    llenar();
    // Must follow llenar, since the rows have to exist by then. It starts at row 0, so the heading
    // of the previous year is emptied too.
    if (!HayAnterior)
        for (DataGrid* g : {VSF1, VSF3})
            for (int r = 0; r < g->Rows(); ++r) g->setTextMatrix(r, 5, QString());
}

bool Ventana1990::Empezar(Lado lado, DataGrid* g) {
    VSF2.clear();
    Relleno& x = relleno(g);
    // Reset before the read: if Leer returns false, activo stays false and later Anadir calls for
    // this grid return at once.
    x = {};
    x.lado = lado;
    if (!lectura_.Leer(Module1::EjercicioActual, HayAnterior, cerosAnterior_, avisarVacio_)) return false;
    const sme2007::SaldosBalance& s = lectura_.saldos;
    x.resultado = statements::Llenar(tabla_, lado, s.n, s.hayAnterior ? &s.n1 : nullptr, true);
    x.activo = true;
    g->setRows(1);
    const QStringList titulos = statements::Encabezado(tabla_, lado, Module1::EjercicioActual, true).split(u'\t');
    for (int c = 0; c < 6; ++c) g->setTextMatrix(0, c, c < titulos.size() ? titulos[c] : QString());
    Command2->setEnabled(true);
    Command1->setEnabled(false);
    return true;
}

bool Ventana1990::Lleno(DataGrid* g) const { return relleno(g).activo; }

// Resumes at hechas and stops at the first computed row whose table row is at or past limite. With
// computed rows from table rows 3, 7 and 14 and limite 10, the first call appends two and leaves
// hechas at 2; a later call with an empty id appends the third. An id not found on this side
// leaves limite at the end of the table, so all remaining rows are added.
void Ventana1990::Anadir(DataGrid* g, const char* hasta) {
    Relleno& x = relleno(g);
    if (!x.activo) return;
    const std::vector<statements::FilaGrid>& filas = x.resultado.filas;
    // Grid rows follow the table's order, so a step ends before the first
    // row from that table row on, whether or not that row is shown.
    int limite = int(tabla_.filas.size());
    for (int i = 0; *hasta && i < int(tabla_.filas.size()); ++i)
        if (tabla_.filas[i].lado == x.lado && std::strcmp(tabla_.filas[i].id, hasta) == 0) {
            limite = i;
            break;
        }
    size_t fin = x.hechas;
    while (fin < filas.size() && filas[fin].fila < limite) ++fin;
    g->setRedraw(false);
    const int primera = g->Rows();
    QStringList textos;
    textos.reserve(qsizetype(fin - x.hechas));
    for (size_t i = x.hechas; i < fin; ++i) textos.push_back(filas[i].texto);
    g->appendRows(textos);
    for (size_t i = x.hechas; i < fin; ++i)
        if (filas[i].negrita) {
            // primera is the row count before the append, so it is the index of the first new row:
            // with primera 3 and hechas 2, entry 4 lands in row 5.
            const int r = primera + int(i - x.hechas);
            g->setCell(DataGrid::flexcpFontBold, r, 0, true, r, 5);
        }
    x.hechas = fin;
    g->setRedraw(true);
    Columnas(g);
}

void Ventana1990::Traer(int Pos) {
    VSF1->appendRows(statements::Traer(std::move(VSF2), Pos, HayAnterior, 6));
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the next
    // line gathers its details.
    VSF2.clear();
}

void Ventana1990::TraerP(int Pos) {
    VSF3->appendRows(statements::TraerP(std::move(VSF2), Pos, HayAnterior, 6));
    VSF2.clear();
}

// Works in twips. With w = 15000, k is 150: columns 0 to 2 get 600 each, columns 4 and 5 get 2700
// each, and column 3 takes the remaining 7790. When the rows, each counted at the height of row 0,
// exceed the grid, the width of a scroll bar comes off column 3, which is never set below 0.
void Ventana1990::Columnas(DataGrid* g) {
    const int tw = window::kTwipsPerPixel;
    const int w = g->width() * tw;
    const int k = int(std::nearbyint(w / 100.0));
    for (int c = 0; c < 3; ++c) g->setColShare(c, 4 * k);
    g->setColShare(4, 18 * k);
    g->setColShare(5, 18 * k);
    double resto = w - 10 - 12.0 * k - 36.0 * k;
    if (g->height() * tw < g->RowHeight(0) * g->Rows())
        resto -= qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent) * tw;
    g->setColRest(3, std::max(0, int(std::nearbyint(resto))));
}

// Reads the button state, not the grids' visibility, so whatever swaps the grids must also swap
// the enabled button, as both click handlers do.
DataGrid* Ventana1990::Visible() const { return Command2->isEnabled() ? VSF1 : VSF3; }

void Ventana1990::Command1_Click() {
    VSF1->show();
    VSF3->hide();
    Command1->setEnabled(false);
    Command2->setEnabled(true);
}

void Ventana1990::Command2_Click() {
    VSF3->show();
    VSF1->hide();
    Command2->setEnabled(false);
    Command1->setEnabled(true);
}

void Ventana1990::mnuCopiar_Click() { Visible()->CopyToClipboard(true); }

void Ventana1990::Command6_Click() { Visible()->Export(this); }

}  // namespace plan1990
