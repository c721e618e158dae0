/*
 * Shows income and expenses by month in a grid. The constructor builds the window and fills it at
 * once when the year has no sectors; otherwise the first fill waits for a choice in the list.
 * Filling goes through LlenarES, which appends rows, so a refill first cuts the grid to its
 * heading. Printing, exporting, copying and opening an account ask alDia first and stop when it
 * returns true, since the rows were then just refilled. A click leaves its row in
 * Module1::FilaSeleccionada, where MovCta picks it up.
 */
#include "analysis/Form58.h"

#include "analysis/Analisis.h"
#include "analysis/Comun.h"
#include "analysis/Impresos.h"
#include "books/Form10.h"
#include "books/Comun.h"
#include "books/Impresos.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Informes.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/CamposPropios.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

namespace {

// The heading row is one and a half lines tall: a line's height follows the
// window's letters, so the heading's is taken anew whenever a line's changes.
void AltoCabecera(DataGrid* g) {
    // Row 1 is the measure: with the heading alone there is nothing to take the height from, and
    // it stays as it was.
    if (g->Rows() > 1) g->setRowHeight(0, qRound(g->RowHeight(1) * 1.5));
}

}  // namespace

Form58::Form58(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form58"));
    setWindowTitle(QStringLiteral("Norvalta [Ingresos y Gastos por meses]"));
    C1Elastic1 = ventana::Contenedor(this, 13500, 9525);
    C1Elastic1->ApplyWindowFontSize();
    auto* c = C1Elastic1;
    C1Elastic2 = ventana::Banda(c, QStringLiteral("Ingresos y Gastos por Meses"), 240, 105, 13020, 420);
    QFont f = C1Elastic2->font();
    f.setBold(true);
    C1Elastic2->setFont(f);
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Sector: "), 240, 660, 900, 255, true);
    Combo1 = ventana::Lista(c, QStringLiteral("Combo1"), 1140, 615, 2775, 315);
    MSFlexGrid1 = ventana::Rejilla(c, QStringLiteral("MSFlexGrid1"), 240, 1020, 13020, 7680);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Exportar"), 3960, 8880, 1212, 375);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Imprimir"), 5280, 8880, 1212, 375);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("Ay&uda"), 6600, 8880, 1212, 375);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Salir"), 7920, 8880, 1212, 375);

    DataGrid* g = MSFlexGrid1;
    QStringList cabeceras;
    for (int i = 0; i < 16; ++i) cabeceras << QString();
    ventana::Columnas(g, cabeceras);
    g->setFixedCols(1);
    g->setBackColorFixed(QColor(0xFF, 0xC5, 0xA8));
    g->setBackColorAlternate(QColor(0xFF, 0xEE, 0xD7));
    for (int i = 0; i < 14; ++i) g->setCell(DataGrid::flexcpFontSize, 0, i, 11.0);
    for (int i = 1; i < 14; ++i) g->setColWidth(i, 1680);
    g->setColWidth(0, 3450);
    // Zero width hides the column but keeps its text: MovCta reads the account number from column
    // 14.
    g->setColWidth(14, 0);
    g->setColWidth(15, 0);
    g->setColAlignment(0, DataGrid::flexAlignLeftCenter);
    // Only a resize of row 0 is answered; changes to the other rows do no work here.
    connect(g->verticalHeader(), &QHeaderView::sectionResized, g, [g](int fila) {
        if (fila == 0) AltoCabecera(g);
    });
    for (int i = 1; i < 14; ++i) {
        g->setColAlignment(i, DataGrid::flexAlignRightCenter);
        g->setColFormat(i, QStringLiteral("#,##0.00"));
    }

    connect(Command3, &QPushButton::clicked, this, [this] {
        if (!alDia()) MSFlexGrid1->Export(this);
    });
    connect(Command1, &QPushButton::clicked, this, &Form58::Imprimir);
    connect(Command4, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1550); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    // A sector chosen after a switch fills the report from what is open
    // through the words, as every refill after a switch does, never silently:
    // the choice stands where the open year has that sector.
    connect(Combo1, &QComboBox::activated, this, [this] {
        if (window::isBusy(this)) return;
        // ST is set before alDia because a refill made there reads it. When alDia returns true the
        // report has been filled already, and Combo1_Click would only fill it a second time.
        ST = Combo1->currentText();
        if (!alDia()) Combo1_Click();
    });

    PPIyG = new QMenu(this);
    mnuCopiar = PPIyG->addAction(QStringLiteral("Copiar"), this, [this] {
        if (!alDia()) MSFlexGrid1->CopyToClipboard();
    });
    PPIyG->addSeparator();
    mnuOrdenAlf = PPIyG->addAction(QStringLiteral("Ordenar alfabéticamente"), this, [this] { Ordenar(true); });
    mnuOrdenImp = PPIyG->addAction(QStringLiteral("Ordenar por total importe"), this, [this] { Ordenar(false); });
    PPIyG->addSeparator();
    mnuMovCta = PPIyG->addAction(QStringLiteral("Ver movimientos Cuenta"), this, &Form58::MovCta);
    connect(g, &DataGrid::MouseDown, this, [this](int boton, int, int, int) { ElegirFila(MSFlexGrid1->MouseRow(), boton); });
    connect(g, &DataGrid::DblClick, this, [this] { DobleClic(MSFlexGrid1->MouseRow()); });

    Timer1.setInterval(200);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Form58::Timer1_Timer);

    ventana::CajaSectores(Combo1);
    sectores_ = Combo1->count() > 1;
    // No sector is selected at the start. A year with sectors stays unfilled until the user picks
    // one; a year without them is filled below with ST empty, which takes in everything.
    Combo1->setCurrentIndex(-1);
    window::DoEvents();
    if (!sectores_) LlenarES();
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return recontar(); });
}

void Form58::rehacer() {
    analysis::SectoresAlDia(Combo1, ST);
    sectores_ = Combo1->count() > 1;
    // LlenarES adds its rows below those present: without this cut the old report would stay above
    // the new one.
    MSFlexGrid1->setRows(1);
    LlenarES();
    Timer1.stop();  // shown already: it stays as the user left it
}

vinculo::Recuento Form58::recontar() {
    // The sector's caption stands above the list too: the list is named by
    // the band over the window.
    return vinculo::RecontarVentana(this, [this] { rehacer(); }, {{MSFlexGrid1, C1Elastic2->Caption()}});
}

// True means the refill has just run. The callers then drop their command, because the rows it was
// meant for have been replaced.
bool Form58::alDia() { return vinculo_.PuestaAlDia([this] { return recontar(); }); }

void Form58::Combo1_Click() {
    // A choice made while a fill runs starts no second fill inside it.
    if (window::isBusy(this)) return;
    MSFlexGrid1->setRows(1);
    ST = Combo1->currentText();
    window::DoEvents();
    LlenarES();
}

// Appends the report of sector ST under the rows the grid has. If the year does not open, it
// returns with the grid untouched; an exception goes to MuestraError, and whatever was already set
// stays. In both cases Timer1 is not started, so the window is not brought forward.
void Form58::LlenarES() {
    analysis::RelojInforme reloj(this);
    vinculo_.Tomar();
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    try {
        const analysis::Meses m = analysis::LlenarES(c, ST, Module1::InicioEjercicio);
        DataGrid* g = MSFlexGrid1;
        for (int i = 0; i < m.cabeceras.size(); ++i) g->setTextMatrix(0, i, m.cabeceras[i]);
        // The type at index i belongs to row base + i. With the heading alone base is 1, so the
        // first type formats row 1.
        const int base = g->Rows();
        g->appendRows(m.filas);
        for (size_t i = 0; i < m.tipos.size(); ++i) {
            const int r = base + int(i);
            switch (m.tipos[i]) {
            case analysis::Fila::Titulo:
                g->setCell(DataGrid::flexcpBackColor, r, 0, QColor(0xFF, 0xFF, 0x80));
                g->setCell(DataGrid::flexcpFontSize, r, 0, 10.0);
                g->setCell(DataGrid::flexcpFontBold, r, 0, true);
                g->setCell(DataGrid::flexcpFontUnderline, r, 0, true);
                break;
            case analysis::Fila::TotalIngresos:
            case analysis::Fila::TotalGastos:
            // Bold covers columns 0 to 12 of a total row; column 13 is made bold from the heading
            // to the last row after the loop.
            case analysis::Fila::Diferencias: g->setCell(DataGrid::flexcpFontBold, r, 0, true, r, 12); break;
            default: break;
            }
        }
        g->setCell(DataGrid::flexcpFontBold, 0, 13, true, g->Rows() - 1, 13);
        AltoCabecera(g);
        // Today's month, or the one before, in view beside the accounts.
        g->setLeftCol(PrimerMes(Hoy().month()));
        window::DoEvents();
        Timer1.start();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// March (3) gives column 2 and September (9) gives 8; October, November and December all give 9,
// so columns 9 to 13, the last of them the total, follow the accounts.
int Form58::PrimerMes(int mes) { return mes <= 1 ? 1 : mes <= 9 ? mes - 1 : 9; }

void Form58::Timer1_Timer() {
    Timer1.stop();
    showMaximized();
    raise();
    activateWindow();
    Command2->setFocus();
}

// Names are sorted upwards by column 0, totals as numbers by column 13, largest first. The new
// order stays in the grid, so Imprimir, which takes its rows from there, prints it.
void Form58::Ordenar(bool alfabetico) {
    analysis::OrdenaGrupos(MSFlexGrid1, alfabetico ? DataGrid::flexSortGenericAscending : DataGrid::flexSortNumericDescending,
                           alfabetico ? 0 : 13);
}

// The row is stored before the test, so a click on a row without data also replaces the former
// one, and MovCta, which tests again, opens nothing for it. QMenu::popup returns at once: the
// stored row tells the menu's command which account was meant.
void Form58::ElegirFila(int fila, int boton) {
    Module1::FilaSeleccionada = fila;
    if (analysis::EsFilaDatos(MSFlexGrid1, fila) && boton == 2) PPIyG->popup(QCursor::pos());
}

void Form58::DobleClic(int fila) {
    Module1::FilaSeleccionada = fila;
    if (analysis::EsFilaDatos(MSFlexGrid1, fila)) MovCta();
}

void Form58::MovCta() {
    // After a refill the stored row number may belong to another account, so the command ends here
    // and the user chooses again.
    if (alDia()) return;
    const int r = Module1::FilaSeleccionada;
    if (!analysis::EsFilaDatos(MSFlexGrid1, r)) return;
    const QString n = MSFlexGrid1->TextMatrix(r, 14).trimmed();
    // The movements are asked for over the whole fiscal year, whichever month column was clicked.
    if (!n.isEmpty()) books::VerMovimientos(n, Module1::InicioEjercicio, Module1::FinEjercicio);
}

void Form58::Imprimir() {
    // A report filled in another company or year would print under the
    // open company's name: it is filled anew instead, and nothing printed.
    if (window::isBusy(this) || alDia()) return;
    analysis::DatosMeses d;
    analysis::DatosDe(d);
    d.Anio = QString::number(Module1::EjercicioActual);
    // The month names are taken from the headings on screen, columns 1 to 12.
    for (int k = 1; k <= 12; ++k) d.Meses << MSFlexGrid1->TextMatrix(0, k);
    MSFlexGrid1->setCol(0);
    const books::FilasRejilla f = books::FilasDe(MSFlexGrid1, 0);
    ventana::Imprime(this, msgbox::vbInformation, [&](printer::PageSurface& p) {
        analysis::ImprimirES(f, d, p);
        return true;
    });
}
