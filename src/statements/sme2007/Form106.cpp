/*
 * Shows a profit and loss account in a single grid, with the open year beside the previous one.
 * Cargar writes the headings, settles whether a previous year exists and calls LlenarPyG1, which
 * reads the balances, computes all rows and appends those before the financial income line.
 * LlenarPyG2 appends the rest, and Bordes draws the lines once every row is in. resultado_ and
 * hechas_ carry the position from one step to the next. The main results are also kept in fields,
 * as amounts in euros and as the grid rows where they appear.
 */
#include "statements/sme2007/Form106.h"

#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Redimension.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "statements/sme2007/Impresion.h"
#include "statements/sme2007/Lineas.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <cstring>

using statements::Lado;

namespace {

// The fixed part of the title; Cargar appends the closing date of the year.
const QString kTitulo =
    QStringLiteral("Cuenta de Pérdidas y Ganancias de PYMES correspondiente al ejercicio terminado el ");

// Totals are whole cents, so 12345 becomes 123.45 and -50 becomes -0.5.
double Euros(qint64 centimos) { return double(centimos) / 100.0; }

}  // namespace

Form106::Form106(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form106"));
    setWindowTitle(QStringLiteral("Cuenta de Pérdidas y ganancias"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 13500, 9525);
    auto* c = C1Elastic1;
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), kTitulo, 240, 120, 12135, 375, true, 12);
    c->SetControlFont(Label1, QStringLiteral("MS Sans Serif"), 12);
    VSF1 = new DataGrid(c);
    VSF1->setObjectName(QStringLiteral("VSF1"));
    c->Place(VSF1, 240, 600, 12975, 8175);
    VSF1->setCols(7);
    // Both rows are headings, so statement rows begin at grid row 2. Bordes and LlenarPyG1 rely on
    // that number.
    VSF1->setRows(2);
    VSF1->setFixedRows(2);
    VSF1->setFixedCols(0);
    VSF1->setColAlignment(5, DataGrid::flexAlignRightCenter);
    VSF1->setColAlignment(6, DataGrid::flexAlignRightCenter);
    VSF1->setFixedAlignment(5, DataGrid::flexAlignRightCenter);
    VSF1->setFixedAlignment(6, DataGrid::flexAlignRightCenter);
    ventana::AlRedimensionar(VSF1, [this] { Columnas(); });
    Command6 = ventana::Boton(c, QStringLiteral("Command6"), QStringLiteral("&Exportar"), 4320, 9000, 1092, 350);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Imprimir"), 5520, 9000, 1092, 350);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("Ay&uda"), 6735, 9000, 1104, 350);
    Command5 = ventana::Boton(c, QStringLiteral("Command5"), QStringLiteral("&Cancelar"), 7935, 9000, 1092, 350);
    for (QPushButton* b : {Command6, Command3, Command4, Command5}) c->SetControlFont(b, QStringLiteral("Arial"), 9);
    connect(Command6, &QPushButton::clicked, this, &Form106::Command6_Click);
    connect(Command3, &QPushButton::clicked, this, &Form106::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1790); });
    connect(Command5, &QPushButton::clicked, this, &QWidget::close);
    setWindowState(windowState() | Qt::WindowMaximized);
    // The print options write into the window that is loaded.
    Form83::Destinos[QStringLiteral("PyG2008")] = []() -> OpcionesAnuales* {
        // Evaluated when the options are written, so a window that has been closed yields null
        // instead of a stale pointer.
        return forms::isLoaded<Form106>() ? &forms::form<Form106>() : nullptr;
    };
}

void Form106::Cargar() {
    DataGrid* g = VSF1;
    g->setMergeRow(0, true);
    g->setMergeRow(1, true);
    for (const auto& [r, col] : {std::pair{0, 5}, {0, 6}, {1, 4}, {1, 5}, {1, 6}})
        g->setCell(DataGrid::flexcpFontBold, r, col, true);
    g->setTextMatrix(1, 4, QStringLiteral("Notas"));
    g->setCell(DataGrid::flexcpAlignment, 1, 4, int(DataGrid::flexAlignCenterCenter));
    // Right-aligned here and left-aligned in column 6, so the two words meet at the border between
    // the amount columns.
    g->setTextMatrix(0, 5, QStringLiteral("(Debe)"));
    g->setCell(DataGrid::flexcpAlignment, 0, 5, int(DataGrid::flexAlignRightCenter));
    g->setTextMatrix(0, 6, QStringLiteral("Haber"));
    g->setCell(DataGrid::flexcpAlignment, 0, 6, int(DataGrid::flexAlignLeftCenter));
    g->setMergeCells(DataGrid::flexMergeSpill);

    Label1->setText(kTitulo + fmt::formatDate(Module1::FinEjercicio, QStringLiteral("Short Date")));
    const int n = Module1::EjercicioActual;
    // Set before the fill, which passes it to the reader and may turn it off; the test after the
    // fill therefore has to use the updated value.
    HayAnterior = sme2007::HayEjercicioAnterior(n);
    EjercicioAnterior = QString::number(n - 1);
    LlenarPyG1();
    if (!HayAnterior)
        for (int r = 1; r < g->Rows(); ++r) g->setTextMatrix(r, 6, QString());
}

// Does the first step and then runs the second itself, all under one busy guard. A call made while
// the window is busy returns without changing anything.
void Form106::LlenarPyG1() {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    // Zeroed before the read, so a year without balances or an exception does not leave the
    // results of an earlier load.
    ResultadoExplotacion = ResultadoExplotacionAnterior = 0;
    ResFinanciero = ResFinancieroAnt = ResAntesImp = ResAntesImpAnt = ResEjercicio = ResEjercicioAnt = 0;
    try {
        const int n = Module1::EjercicioActual;
        // Year N-1 with its subaccounts at 0: they show under their lines.
        const sme2007::SaldosBalance s = sme2007::LeerSaldos(n, HayAnterior, true);
        // Leaves before the grid is cut back, so the rows already there stay.
        if (s.n.empty()) return;
        if (HayAnterior) {
            VSF1->setTextMatrix(1, 6, QStringLiteral("Ejercicio ") + QString::number(n - 1));
            // A previous year may exist and still yield no balances. Clearing the flag makes the
            // engine get null for that year and lets Cargar blank column 6, including the heading
            // just written.
            if (!s.hayAnterior) HayAnterior = false;
        }
        // Drops the rows of an earlier load and keeps the two headings; without it the new rows
        // would go below the old ones and Bordes would pair the wrong rows.
        VSF1->setRows(2);
        VSF1->setTextMatrix(1, 5, QStringLiteral("Ejercicio ") + QString::number(n));
        VSF2.clear();
        const statements::Tabla& t = sme2007::Tabla();
        resultado_ = statements::Llenar(t, Lado::PyG, s.n, HayAnterior ? &s.n1 : nullptr, DesglosePG);
        hechas_ = 0;
        // If the table lacks this line, -1 makes the first step draw everything, and the second
        // then has nothing to append.
        int financieros = -1;
        for (int i = 0; i < int(t.filas.size()); ++i)
            if (t.filas[i].lado == Lado::PyG && std::strcmp(t.filas[i].id, sme2007::kIngresosFinancieros) == 0)
                financieros = i;
        Anadir(financieros);
        const statements::Totales a = resultado_.suma(QString::fromLatin1(sme2007::kResultadoExplotacion));
        ResultadoExplotacion = Euros(a.n);
        ResultadoExplotacionAnterior = Euros(a.n1);
        LlenarPyG2();
        // Has to come after LlenarPyG2, since the lines reach down to the last row of the grid.
        Bordes();
    } catch (const std::exception& e) {
        // The error is shown here and not passed on, so Cargar continues with whatever the grid
        // holds at that moment.
        ventana::MuestraError(e);
    }
}

// Depends on the resultado_ and hechas_ left by LlenarPyG1: it appends what remains and then takes
// the three later results from the computed totals, not from the grid's text.
void Form106::LlenarPyG2() {
    Anadir(-1);
    auto suma = [this](const char* id) { return resultado_.suma(QString::fromLatin1(id)); };
    const statements::Totales b = suma(sme2007::kResultadoFinanciero), c = suma(sme2007::kResultadoAntesImpuestos),
                              d = suma(sme2007::kResultadoEjercicio);
    ResFinanciero = Euros(b.n);
    ResFinancieroAnt = Euros(b.n1);
    ResAntesImp = Euros(c.n);
    ResAntesImpAnt = Euros(c.n1);
    ResEjercicio = Euros(d.n);
    ResEjercicioAnt = Euros(d.n1);
}

// Appends from hechas_ up to the first row that comes from table row hasta, or to the end when
// hasta is -1. Along the way it notes the grid row of each result line, so those numbers are right
// only while no row is inserted above them.
void Form106::Anadir(int hasta) {
    const statements::Tabla& t = sme2007::Tabla();
    const std::vector<statements::FilaGrid>& filas = resultado_.filas;
    size_t fin = hechas_;
    while (fin < filas.size() && (hasta < 0 || filas[fin].fila != hasta)) ++fin;
    VSF1->setRedraw(false);
    const int primera = VSF1->Rows();
    QStringList textos;
    textos.reserve(qsizetype(fin - hechas_));
    for (size_t i = hechas_; i < fin; ++i) textos.push_back(filas[i].texto);
    VSF1->appendRows(textos);
    // Pairs each result's id with the field that receives its grid row, so another result to track
    // needs just one more entry.
    const std::pair<const char*, int*> resultados[] = {{sme2007::kResultadoExplotacion, &FilaResultadoExplotacion},
                                                       {sme2007::kResultadoFinanciero, &FilaB},
                                                       {sme2007::kResultadoAntesImpuestos, &FilaC},
                                                       {sme2007::kResultadoEjercicio, &FilaD}};
    for (size_t i = hechas_; i < fin; ++i) {
        const statements::FilaGrid& f = filas[i];
        // With the two headings in place primera is 2 on the first step, so entry 0 goes to row 2
        // and entry 5 to row 7.
        const int r = primera + int(i - hechas_);
        if (f.negrita) VSF1->setCell(DataGrid::flexcpFontBold, r, 0, true, r, 6);
        const statements::Fila& de = t.filas[size_t(f.fila)];
        // Only total rows may set these fields; a row of another type is passed over even if its
        // id matches.
        if (de.tipo != statements::Tipo::Suma) continue;
        for (const auto& [id, fila] : resultados)
            if (std::strcmp(de.id, id) == 0) *fila = r;
    }
    hechas_ = fin;
    VSF1->setRedraw(true);
    Columnas();
}

// The lines beside the notes and the amounts, the year headings framed, and
// the amounts of the results framed in black; then the notes cell of the
// last row current.
void Form106::Bordes() {
    DataGrid* g = VSF1;
    if (g->Rows() <= 1) return;
    const int ultima = g->Rows() - 1;
    const QColor resalte = qApp->palette().color(QPalette::Highlight);
    g->setCellBorder(0, 4, resalte, DataGrid::kBorderLeft | DataGrid::kBorderRight, ultima, 4);
    g->setCellBorder(1, 6, resalte, DataGrid::kBorderLeft, ultima, 6);
    g->setCellBorder(1, 5, resalte, DataGrid::kBorderAll, 1, 6);
    const statements::Tabla& t = sme2007::Tabla();
    // Grid row r belongs to entry r - 2, for example row 9 to entry 7. This holds because the rows
    // were appended in order below the two headings; a row added in between would shift every
    // frame after it.
    for (int r = 2; r <= ultima && size_t(r - 2) < resultado_.filas.size(); ++r) {
        const statements::FilaGrid& f = resultado_.filas[size_t(r - 2)];
        if (!f.bordes || t.filas[size_t(f.fila)].tipo != statements::Tipo::Suma) continue;
        g->setCellBorder(r, 5, Qt::black, f.bordes);
        // The right edge is added to the row's own borders so the frame is closed on the outer
        // side of the last column.
        g->setCellBorder(r, 6, Qt::black, f.bordes | DataGrid::kBorderRight);
    }
    g->setRow(ultima);
    g->setCol(4);
}

void Form106::Traer(int Pos) {
    // Without the breakdown nothing is drawn and VSF2 is left as it is until the next fill clears
    // it.
    if (!DesglosePG) return;
    VSF1->appendRows(statements::Traer(std::move(VSF2), Pos, HayAnterior));
    VSF2.clear();
}

// Shares out the width in twips; the 0 at index 3 marks the column that takes the remainder. With
// w = 14000, u is 140: the first three columns get 700, 560 and 420, the notes 700, the amounts
// 2240 each, and column 3 the remaining 7140, less a scroll bar when the rows overflow the grid.
void Form106::Columnas() {
    const int tw = window::kTwipsPerPixel;
    const int w = VSF1->width() * tw;
    const int u = qRound(w / 100.0);
    const int anchos[7] = {5 * u, 4 * u, 3 * u, 0, 5 * u, 16 * u, 16 * u};
    int resto = w;
    for (int c = 0; c < 7; ++c) {
        if (c != 3) VSF1->setColShare(c, anchos[c]);
        resto -= anchos[c];
    }
    if (VSF1->height() * tw < VSF1->RowHeight(0) * VSF1->Rows())
        resto -= qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent) * tw;
    VSF1->setColRest(3, std::max(0, resto));
}

void Form106::Command6_Click() { VSF1->Export(this); }

void Form106::Command3_Click() {
    // The key matches the one registered in the constructor, and the callback reads the grid as it
    // stands, with its current texts.
    sme2007::Imprimir(this, *this, QStringLiteral("PyG2008"),
                      [this](printer::PageSurface& p, const sme2007::DatosImpresion& d) {
                          sme2007::ImprimirPyG(p, *VSF1, d);
                      });
}
