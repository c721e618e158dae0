/*
 * Compares one area or one subaccount over two to five years, month by month, in a grid of figures
 * that can be copied, exported or printed. cargar fills the lists from the open company,
 * Command3_Click checks the choices and turns the years read into the table, and the output
 * commands work from the grid's contents, not from a new reading. Before showing or handing out
 * figures, the commands ask alDia; when it returns true they stop, because the window was bound to
 * other data and recontar has been given rehacer to rebuild it.
 */
#include "analysis/Form42.h"

#include "analysis/Analisis.h"
#include "analysis/Comun.h"
#include "analysis/Graficos.h"
#include "analysis/Impresos.h"
#include "analysis/Selector.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Informes.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {
// The order is part of the logic: an entry's position is the area digit that Command3_Click puts
// before eight zeros. Moving an entry would read another area's figures under its name.
const char* const kAreas[] = {"Capital", "Cuentas y Bancos", "SE DEBE", "Ingresos/Beneficios",
                              "NOS DEBEN", "Bienes e Inversiones", "Gastos/Pérdidas"};
// One heading row, twelve months and the total make 14 rows; the month names and five more columns
// make 6. TablaComparacion is indexed with these same limits, so it must be at least this large.
constexpr int kFilas = 14, kCols = 6;
}  // namespace

Form42::Form42(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form42"));
    setWindowTitle(QStringLiteral("Norvalta [Comparación entre años]"));
    C1Elastic1 = ventana::Contenedor(this, 11400, 8400);
    auto* c = C1Elastic1;
    C1Elastic2 = ventana::Banda(c, QStringLiteral("Comparación entre años"), 240, 105, 10920, 420);
    Option1 = new QRadioButton(QStringLiteral("Por Areas"), c);
    Option1->setObjectName(QStringLiteral("Option1"));
    c->Place(Option1, 240, 690, 1500, 255);
    Combo3 = ventana::Lista(c, QStringLiteral("Combo3"), 1800, 660, 2900, 315);
    for (const char* a : kAreas) Combo3->addItem(QString::fromUtf8(a));
    Option2 = new QRadioButton(QStringLiteral("Por Cuentas"), c);
    Option2->setObjectName(QStringLiteral("Option2"));
    c->Place(Option2, 240, 1110, 1500, 255);
    Combo6 = ventana::Lista(c, QStringLiteral("Combo6"), 1800, 1080, 700, 315);
    Combo1 = ventana::Lista(c, QStringLiteral("Combo1"), 2580, 1080, 4400, 315);
    Combo2 = ventana::Lista(c, QStringLiteral("Combo2"), 2580, 1440, 4400, 315);
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Ver"), 7200, 720, 450);
    Combo4 = ventana::Lista(c, QStringLiteral("Combo4"), 7680, 660, 700, 315);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("años desde"), 8480, 720, 1100);
    Combo5 = ventana::Lista(c, QStringLiteral("Combo5"), 9600, 660, 1100, 315);
    Label3 = ventana::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Sector  "), 7200, 1140, 900);
    Combo7 = ventana::Lista(c, QStringLiteral("Combo7"), 8100, 1080, 2600, 315);
    MSFlexGrid1 = ventana::Rejilla(c, QStringLiteral("MSFlexGrid1"), 240, 1560, 10920, 5900);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Ver"), 2340, 7680, 1215, 375);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("&Exportar"), 3780, 7680, 1215, 375);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Imprimir"), 5220, 7680, 1215, 375);
    Command5 = ventana::Boton(c, QStringLiteral("Command5"), QStringLiteral("Ay&uda"), 6660, 7680, 1215, 375);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Salir"), 8100, 7680, 1215, 375);

    DataGrid* g = MSFlexGrid1;
    g->setCols(kCols);
    g->setRows(kFilas);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setColAlignment(0, DataGrid::flexAlignLeftCenter);
    for (int i = 1; i < kCols; ++i) {
        g->setColAlignment(i, DataGrid::flexAlignRightCenter);
        g->setFixedAlignment(i, DataGrid::flexAlignCenterCenter);
    }

    PPIyG = new QMenu(this);
    mnuMovCta = PPIyG->addAction(QStringLiteral("Copiar"), this, &Form42::Copiar);
    connect(g, &DataGrid::MouseDown, this, [this](int boton, int, int, int) { Pulsado(MSFlexGrid1->MouseRow(), boton); });
    connect(g, &DataGrid::DblClick, this, [this] { DobleClic(MSFlexGrid1->MouseRow()); });
    connect(Option1, &QRadioButton::clicked, this, &Form42::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form42::Option2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form42::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form42::Exportar);
    connect(Command1, &QPushButton::clicked, this, &Form42::Imprimir);
    connect(Command5, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1350); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    // Load.
    window::ApplyWindowSize(this, 42);
    // Must exist before cargar runs, since cargar calls LlenarAreas on it.
    Selector = new analysis::Selector(this, Combo6, Combo1, Combo2);
    Combo4->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    Combo4->setCurrentIndex(0);
    // setChecked does not emit clicked, so Option2_Click does not run here; the area list is
    // therefore emptied of its choice and disabled by hand below.
    Option2->setChecked(true);
    Combo3->setCurrentIndex(-1);
    Combo3->setEnabled(false);
    cargar();
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return recontar(); });
}

// Takes the binding to the open company anew and refills the lists that depend on it. Combo3 and
// Combo4 hold fixed entries and are left alone, so their choices survive. If Selan.dat is in use
// or reading it throws, the function returns early with the sector list still empty.
void Form42::cargar() {
    vinculo_.Tomar();
    Selector->LlenarAreas();
    Combo1->setCurrentIndex(-1);
    Combo5->clear();
    Combo7->clear();
    try {
        const QString selan = QDir(Module1::RutaEmpresa()).filePath(QStringLiteral("Selan.dat"));
        if (Module1::ArchivoEnUso(selan) == Module1::EstadoArchivo::EnUso) {
            msgbox::MsgBox(QStringLiteral("El archivo está en uso."), msgbox::vbInformation);
            return;
        }
        std::vector<int> anios = analysis::AniosSelan(selan);
        std::sort(anios.begin(), anios.end());
        for (int a : anios) Combo5->addItem(QString::number(a));
        // After the ascending sort the last entry is the latest year, which Command3_Click later
        // passes to AniosAComparar. The test is needed because back() on an empty vector is
        // undefined.
        if (!anios.empty()) ultimo_ = anios.back();
        // Qt selects the first item added to an empty combo box. Going back to -1 leaves the year
        // unchosen, so Command3_Click asks for it.
        Combo5->setCurrentIndex(-1);
        Cabeceras();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    ventana::CajaSectores(Combo7);
    Combo7->setCurrentIndex(-1);
}

// Reloads the lists and tries to put the user's choices back. They are kept as text or number, not
// as positions, because the new lists may be ordered differently. The table is filled again only
// if it had figures before and each choice was found; otherwise it is left blank with its
// headings.
void Form42::rehacer() {
    const QString area = Combo6->currentText(), numero = Selector->Numero(), desde = Combo5->currentText(),
                  sector = Combo7->currentText();
    // Cabeceras writes only column 0, so text in the first figure column of the total row means a
    // comparison has been drawn.
    const bool lleno = !MSFlexGrid1->TextMatrix(13, 1).isEmpty();
    cargar();
    if (Option2->isChecked() && !numero.isEmpty()) {
        Combo6->setCurrentIndex(Combo6->findText(area));
        if (Combo6->currentIndex() >= 0) {
            // The order matters: the area has to be applied first so that the names can be
            // searched for the number, and CuentaElegida follows once the name is selected.
            Selector->AreaElegida(false);
            Combo1->setCurrentIndex(Combo1->findData(numero));
            if (Combo1->currentIndex() >= 0) Selector->CuentaElegida();
        }
    }
    Combo5->setCurrentIndex(Combo5->findText(desde));
    Combo7->setCurrentIndex(sector.isEmpty() ? -1 : Combo7->findText(sector));
    const bool todo = Combo5->currentText() == desde && Combo7->currentText() == sector &&
                      (!Option2->isChecked() || Selector->Numero() == numero);
    if (lleno && todo) return Command3_Click();
    // The figures shown are the other company's.
    MSFlexGrid1->Clear();
    MSFlexGrid1->setRows(kFilas);
    MSFlexGrid1->setCell(DataGrid::flexcpFontBold, 0, 0, false, kFilas - 1, kCols - 1);
    Cabeceras();
}

vinculo::Recuento Form42::recontar() {
    // The two options have no caption of their own: they name themselves,
    // not the band over the window. "Ver [2] años desde [2023]" reads as
    // one line but holds two fields, each named by its own caption.
    return vinculo::RecontarVentana(this, [this] { rehacer(); },
                                    {{Option1, Option1->text() + QStringLiteral(" / ") + Option2->text()},
                                     {Combo4, Label1->text()},
                                     {Combo5, Label2->text()}});
}

// True means the calling command must do nothing more.
bool Form42::alDia() { return vinculo_.PuestaAlDia([this] { return recontar(); }); }

void Form42::Cabeceras() {
    for (int m = 1; m <= 12; ++m) MSFlexGrid1->setTextMatrix(m, 0, analysis::NombreMes(m));
    MSFlexGrid1->setTextMatrix(13, 0, QStringLiteral("TOTAL"));
    MSFlexGrid1->setCell(DataGrid::flexcpFontBold, 13, 0, true, 13, kCols - 1);
}

// Switching to areas drops the subaccount choice and disables its lists, so only one kind of
// subject can be chosen at a time; Option2_Click does the reverse.
void Form42::Option1_Click() {
    if (!Option1->isChecked()) return;
    Selector->Vacia();
    Combo1->setEnabled(false);
    Combo3->setCurrentIndex(-1);
    Combo3->setEnabled(true);
    Combo6->setCurrentIndex(-1);
    Combo6->setEnabled(false);
}

void Form42::Option2_Click() {
    if (!Option2->isChecked()) return;
    Combo3->setCurrentIndex(-1);
    Combo3->setEnabled(false);
    Combo1->setCurrentIndex(-1);
    Combo1->setEnabled(true);
    Combo6->setEnabled(true);
}

void Form42::Command3_Click() {
    // The events processed further down can deliver another click while reloj is held, so a run
    // already in progress is refused here.
    if (window::isBusy(this)) return;
    // The lists are the company's open when they were read.
    if (alDia()) return;
    auto aviso = [](const char* texto, QWidget* foco) {
        msgbox::MsgBox(QString::fromUtf8(texto), msgbox::vbInformation);
        foco->setFocus();
    };
    if (Combo4->currentText().isEmpty())
        return aviso("Tiene que seleccionar el número de años que se van a comparar.", Combo4);
    if (Combo5->currentText().isEmpty()) return aviso("Tiene que seleccionar el año desde el que se va a comparar.", Combo5);
    const bool areas = Option1->isChecked();
    if (areas && Combo3->currentText().isEmpty()) return aviso("Tiene que seleccionar un Area.", Combo3);
    if (!areas && Combo1->currentText().isEmpty()) return aviso("Tiene que seleccionar una Subcuenta.", Combo1);

    std::vector<analysis::MesesAnio> anios;
    QString fallo;
    {
        window::BusyGuard reloj(this);
        // An area becomes its digit and eight zeros: the fourth entry, index 3, gives "300000000".
        // A subaccount uses its own number. The sector is passed as it stands, empty when none is
        // chosen, and is not required.
        const QString patron =
            areas ? QString::number(Combo3->currentIndex()) + QStringLiteral("00000000") : Selector->Numero();
        DataGrid* g = MSFlexGrid1;
        g->Clear();
        g->setRows(kFilas);
        g->setCell(DataGrid::flexcpFontBold, 0, 0, false, kFilas - 1, kCols - 1);
        Cabeceras();
        g->setRow(13);
        const int F = Combo5->currentText().toInt();
        const int N = analysis::AniosAComparar(F, Combo4->currentText().toInt(), ultimo_);
        try {
            analysis::PorAnios(F, N, 1, patron, Combo7->currentText(), anios);
        } catch (const std::exception& e) {
            // The error is kept, not shown here, so that the years already placed in anios still
            // reach the table and the message box opens after reloj has been released.
            fallo = QString::fromUtf8(e.what());
        }
        QApplication::processEvents();
        const analysis::TablaComparacion t = analysis::Comparacion(anios, Module1::InicioEjercicio);
        // The table covers the heading row and the name column too, so this replaces the texts
        // Cabeceras wrote.
        for (int r = 0; r < kFilas; ++r)
            for (int c = 0; c < kCols; ++c) g->setTextMatrix(r, c, t[r][c]);
        g->setCell(DataGrid::flexcpFontBold, 13, 0, true, 13, kCols - 1);
    }
    // What was read stays; the year that failed is named.
    if (!fallo.isEmpty()) msgbox::MsgBox(QStringLiteral("Error: ") + fallo, msgbox::vbOKOnly);
}

void Form42::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Anchos();
}

// Shares the grid's width in twips: 17 hundredths for each of the five figure columns and the rest
// for the names. At 11000, a is 110, each figure column gets 1870 and the names 11000 - 10 - 9350
// = 1640. If the rows do not fit the height, the scroll bar's width also comes off the names.
void Form42::Anchos() {
    DataGrid* g = MSFlexGrid1;
    const int ancho = window::ToTwips(g->width());
    // Default rounding sends 108.5 to 108 and 109.5 to 110. Rounding up can make the shares exceed
    // a tiny grid: at 150, a is 2 and the rest is -30, hence the floor of 0 below.
    const int a = int(std::nearbyint(ancho / 100.0));  // halves to even
    for (int i = 1; i < kCols; ++i) g->setColShare(i, 17 * a);
    int w0 = ancho - 10 - 5 * 17 * a;
    if (window::ToTwips(g->height()) < g->RowHeight(0) * kFilas)
        w0 -= qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent) * window::kTwipsPerPixel;
    g->setColRest(0, std::max(0, w0));
}

void Form42::DobleClic(int fila) {
    Module1::FilaSeleccionada = fila;
    QApplication::processEvents();
    if (fila > 0) Copiar();
}

void Form42::Pulsado(int fila, int boton) {
    Module1::FilaSeleccionada = fila;
    QApplication::processEvents();
    // Row 0 holds the headings and gets no menu. popup returns at once, without waiting for a
    // choice.
    if (fila > 0 && boton == 2) PPIyG->popup(QCursor::pos());
    QApplication::processEvents();
}

void Form42::Copiar() {
    // When alDia returns true nothing is copied, so figures that have just been replaced do not
    // reach the clipboard unseen.
    if (!alDia()) MSFlexGrid1->CopyToClipboard(true);
}

void Form42::Imprimir() {
    if (window::isBusy(this) || alDia()) return;
    analysis::TablaComparacion t;
    std::array<bool, kFilas> negrita{};
    for (int r = 0; r < kFilas; ++r) {
        for (int c = 0; c < kCols; ++c) t[r][c] = MSFlexGrid1->TextMatrix(r, c);
        // Column 1 stands for its whole row, since bold is set across entire rows here; in a drawn
        // table only the total row has it.
        negrita[r] = MSFlexGrid1->Cell(DataGrid::flexcpFontBold, r, 1).toBool();
    }
    analysis::DatosComparacion d;
    analysis::DatosDe(d);
    d.Sujeto = Option1->isChecked() ? QStringLiteral("Area: ") + Combo3->currentText()
                                    : QStringLiteral("Subcuenta: ") + Combo1->currentText();
    // The lambda captures the local table, bold flags and data by reference, so it must not be
    // called after Imprimir returns.
    ventana::Imprime(this, msgbox::vbInformation, [&](printer::PageSurface& p) {
        analysis::ImprimirComparacion(t, negrita, d, p);
        return true;
    });
}

void Form42::Exportar() {
    if (!alDia()) MSFlexGrid1->Export(this);
}

void Form42::closeEvent(QCloseEvent* e) {
    // The number must match the one given to ApplyWindowSize in the constructor, or the saved size
    // would not be found again.
    window::SaveWindowSize(this, 42);
    QWidget::closeEvent(e);
}
