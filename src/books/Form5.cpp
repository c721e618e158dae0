/*
 * Builds the journal window and runs its commands. A caller sets the selection (Asto, NAsto1,
 * NAsto2, FOrden1, FOrden2), calls LlenarDiario to fill the grid and the two totals, and Timer1
 * brings the window up. A press on a row passes through ElegirFila and Elige, which keep the row
 * in fila_ and its entry number in the shared Module1::AsientoSeleccionado, and the row commands
 * work on one or the other. Commands that use the rows ask alDia first and stop when it answers
 * true. The search window works on this grid, so it is unloaded before the rows are replaced or
 * the window closes.
 */
#include "books/Form5.h"

#include "books/Comun.h"
#include "books/Form77.h"
#include "books/Impresos.h"
#include "books/Form10.h"
#include "books/Libros.h"
#include "journal/Form57.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

namespace {

// The position of a title is its column number, which the code below uses directly. Column 7 has
// no title because it is kept at zero width: it carries the subaccount that MovimientosCuenta
// reads.
const char* const kTitulos[] = {"Asiento", "Ap.", "Fecha", "Subcuenta", "Concepto", "Debe", "Haber", "",
                                "Sector", "Documento", "Base IVA", "Cuota IVA", "Cliente/Proveedor", "Factura"};
// Tooltips of toolbar buttons 1 to 12, at index i - 1; an empty text makes a separator. Button 7,
// for instance, takes kAyudas[6], "Ver/Modificar asiento", and Toolbar1_ButtonClick(7) calls
// VerModificar.
const char* const kAyudas[] = {"Salir", "", "Copiar", "Imprimir", "Exportar", "", "Ver/Modificar asiento",
                               "Eliminar asientos", "Ver movimientos de la Subcuenta", "Buscar asiento", "", "Ayuda"};

// The style gives the scroll bar in pixels, while Columnas shares out the width in twips, hence
// the conversion.
int ScrollTwips() { return qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent) * window::kTwipsPerPixel; }

}  // namespace

Form5::Form5(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Norvalta [Diario]"));
    C1Elc1 = books::Contenedor(this, 13500, 9525);
    C1Elc1->setObjectName(QStringLiteral("C1Elc1"));

    C1E2 = new elastic::Elastic(C1Elc1);
    C1E2->setObjectName(QStringLiteral("C1E2"));
    C1E2->SetCaption(QStringLiteral("Diario"));
    C1E2->SetWindowFont(QStringLiteral("Arial"), 14);
    {
        QFont f = C1E2->font();
        f.setBold(true);
        C1E2->setFont(f);
    }
    C1Elc1->Place(C1E2, 120, 120, 2655, 660, 14);

    Toolbar1 = new QToolBar(C1Elc1);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    const QStyle::StandardPixmap iconos[] = {
        QStyle::SP_DialogCloseButton, QStyle::SP_CustomBase, QStyle::SP_FileDialogContentsView,
        QStyle::SP_DialogSaveButton,  QStyle::SP_DriveFDIcon, QStyle::SP_CustomBase,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_TrashIcon, QStyle::SP_FileDialogListView,
        QStyle::SP_FileDialogStart,   QStyle::SP_CustomBase, QStyle::SP_DialogHelpButton};
    // Separators use up a number and are stored too, so botones_[i - 1] is button i and the
    // numbers agree with the cases of Toolbar1_ButtonClick. Leaving one out would shift every
    // button after it.
    for (int i = 1; i <= 12; ++i) {
        QAction* a;
        if (!*kAyudas[i - 1]) {
            a = Toolbar1->addSeparator();
        } else {
            a = Toolbar1->addAction(style()->standardIcon(iconos[i - 1]), QString());
            a->setToolTip(QString::fromUtf8(kAyudas[i - 1]));
            connect(a, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i); });
        }
        a->setObjectName(QStringLiteral("Button%1").arg(i));
        botones_.push_back(a);
    }
    C1Elc1->Place(Toolbar1, 8760, 360, 4095, 330);

    MSFlexGrid1 = books::Rejilla(C1Elc1, QStringLiteral("MSFlexGrid1"), 90, 780, 13110, 8085,
                                 QStringLiteral("Arial Narrow"), 9);
    books::AlRedimensionar(MSFlexGrid1, [this] { Columnas(); });
    QStringList titulos;
    for (const char* t : kTitulos) titulos << QString::fromUtf8(t);
    books::Columnas(MSFlexGrid1, titulos);
    const int alineacion[] = {4, 4, 4, 1, 1, 7, 7, 1, 1, 1, 7, 7, 1, 1};
    const int cabecera[] = {4, 4, 4, 1, 1, 4, 4, 1, 4, 1, 1, 1, 1, 1};
    for (int i = 0; i < 14; ++i) {
        MSFlexGrid1->setColAlignment(i, alineacion[i]);
        MSFlexGrid1->setFixedAlignment(i, cabecera[i]);
    }
    MSFlexGrid1->setColFormat(0, QStringLiteral("#,###"));
    MSFlexGrid1->setColFormat(2, QStringLiteral("Short Date"));
    MSFlexGrid1->setColFormat(5, QStringLiteral("#,##0.00"));
    MSFlexGrid1->setColFormat(6, QStringLiteral("#,##0.00"));
    MSFlexGrid1->setColFormat(10, QStringLiteral("#,###.##"));
    MSFlexGrid1->setColFormat(11, QStringLiteral("#,###.##"));
    // Zero width hides the column, yet its text can still be read with TextMatrix.
    MSFlexGrid1->setColWidth(7, 0);

    Label1 = books::Etiqueta(C1Elc1, QStringLiteral("Label1"), QStringLiteral("Totales"), 8280, 8880, 1575, 240);
    Label2 = books::Etiqueta(C1Elc1, QStringLiteral("Label2"), QString(), 9960, 8880, 1455, 240);
    Label3 = books::Etiqueta(C1Elc1, QStringLiteral("Label3"), QString(), 11520, 8880, 1470, 240);
    for (QLabel* l : {Label1, Label2, Label3}) {
        QFont f(QStringLiteral("Arial Narrow"));
        f.setPointSizeF(9);
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The rectangle is the one already designed; the last argument matches the 9 points set
        // above, as 14 does for the title.
        C1Elc1->Place(l, C1Elc1->Designed(l).x(), C1Elc1->Designed(l).y(), C1Elc1->Designed(l).width(),
                      C1Elc1->Designed(l).height(), 9);
    }
    Command3 = books::Boton(C1Elc1, QStringLiteral("Command3"), QStringLiteral("&Exportar"), 1080, 9240, 1332, 348);
    Command3->hide();
    connect(Command3, &QPushButton::clicked, this, &Form5::Exportar);

    PPDiario = new QMenu(this);
    mnuCopiar = PPDiario->addAction(QStringLiteral("Copiar"), this, &Form5::Copiar);
    PPDiario->addSeparator();
    mnuModAs = PPDiario->addAction(QStringLiteral("Ver/Modificar Asiento"), this, &Form5::VerModificar);
    mnuElimAs = PPDiario->addAction(QStringLiteral("Eliminar Asiento"), this, &Form5::Eliminar);
    PPDiario->addSeparator();
    mnuMovCta = PPDiario->addAction(QStringLiteral("Ver Movimientos de la Subcuenta"), this, &Form5::MovimientosCuenta);
    PPDiario->addSeparator();
    mnuBuscar = PPDiario->addAction(QStringLiteral("Buscar..."), this, &Form5::Buscar);
    mnuImprimir = PPDiario->addAction(QStringLiteral("Imprimir"), this, &Form5::Imprimir);
    mnuExportar = PPDiario->addAction(QStringLiteral("Exportar"), this, &Form5::Exportar);

    connect(MSFlexGrid1, &DataGrid::MouseDown, this,
            [this](int boton, int, int, int) { ElegirFila(MSFlexGrid1->MouseRow(), boton); });
    // VerModificar opens the shared entry number, so the row under the mouse is chosen first, as a
    // left press would do.
    connect(MSFlexGrid1, &DataGrid::DblClick, this, [this] {
        ElegirFila(MSFlexGrid1->MouseRow(), 1);
        VerModificar();
    });

    Timer1.setInterval(200);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Form5::Timer1_Timer);

    // Both flags stay true while the journal is loaded; closeEvent sets them back.
    Module1::CargadoForm5 = true;
    Module1::HabilitarBuscar = true;
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return rellenar(); });
}

// Counts from 1 and gives null outside the toolbar: Boton(1) is botones_[0], while Boton(0) and
// Boton(13) are null. A separator is returned like a button.
QAction* Form5::Boton(int i) const { return i >= 1 && i <= int(botones_.size()) ? botones_[size_t(i - 1)] : nullptr; }

// Reads the selection from the books of the open year and replaces the rows and the totals. It can
// be called again at will, and rellenar does so when the rows no longer belong to what is open.
void Form5::LlenarDiario() {
    window::BusyGuard reloj(this);
    vinculo_.Tomar();
    vinculo::FechasDelEjercicio(FOrden1, FOrden2);
    // Only the heading row stays. Elige(0) then forgets fila_, which would otherwise point at a
    // row that has gone; the shared entry number is left as it was.
    MSFlexGrid1->setRows(1);
    Elige(0);
    db::Connection c;
    books::Diario d;
    if (Module1::AbrirEjercicio(c) == 1) {
        try {
            d = books::LlenarDiario(c, {Asto, NAsto1, NAsto2, FOrden1, FOrden2});
        } catch (const std::exception& e) {
            books::MuestraError(e);
            return;
        }
    }
    // Redrawing is off while the rows go in, so that a long journal is painted once and not row by
    // row.
    MSFlexGrid1->setRedraw(false);
    MSFlexGrid1->appendRows(d.filas);
    MSFlexGrid1->setRedraw(true);
    Label2->setText(books::Estandar(d.debe));
    Label3->setText(books::Estandar(d.haber));
    Columnas();
}

void Form5::Timer1_Timer() {
    Timer1.stop();
    showMaximized();
    raise();
    activateWindow();
}

// Takes the button number counted from 1. A click that arrives while the window is busy is
// dropped, and the test has to come before the guard, which marks this same window as busy until
// the command returns. Separators 2, 6 and 11 have no case.
void Form5::Toolbar1_ButtonClick(int i) {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    switch (i) {
        case 1: close(); break;
        case 3: Copiar(); break;
        case 4: Imprimir(); break;
        case 5: Exportar(); break;
        case 7: VerModificar(); break;
        case 8: Eliminar(); break;
        case 9: MovimientosCuenta(); break;
        case 10: Buscar(); break;
        case 12: help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1460); break;
        default: break;
    }
}

// Accepts data rows only, 1 to Rows() - 1: with four rows in the grid, 1 to 3 are taken, while 0
// and 4 reset fila_ to 0. A refused row leaves AsientoSeleccionado untouched, since that number
// may come from another grid.
void Form5::Elige(int fila) {
    if (fila > 0 && fila < MSFlexGrid1->Rows()) {
        fila_ = fila;
        Module1::AsientoSeleccionado = books::NumeroAsiento(MSFlexGrid1->TextMatrix(fila, 0));
    } else {
        fila_ = 0;
    }
}

// The row is noted in Module1 even when it is the heading or none, but then nothing else changes
// and no menu opens. On a right press the row is chosen before the menu appears, so the menu's
// commands act on the row clicked.
void Form5::ElegirFila(int fila, int boton) {
    Module1::FilaSeleccionada = fila;
    if (fila <= 0) return;
    Elige(fila);
    if (boton == 2) PPDiario->popup(QCursor::pos());
}

void Form5::Copiar() {
    if (!alDia()) MSFlexGrid1->CopyToClipboard();
}

// The grid shows the VAT base and quota without the cents they lack; a file
// keeps them as it keeps Debe and Haber, so that 5.000,00 is not read as 5
// and a quota of 0 is not taken for a line without VAT data.
void Form5::Exportar() {
    if (alDia()) return;
    // The formats are put back after the export, whatever they were; c - 10 turns columns 10 and
    // 11 into indexes 0 and 1.
    const QString visto[2] = {MSFlexGrid1->ColFormat(10), MSFlexGrid1->ColFormat(11)};
    for (int c : {10, 11}) MSFlexGrid1->setColFormat(c, QStringLiteral("#,##0.00"));
    MSFlexGrid1->Export(this);
    for (int c : {10, 11}) MSFlexGrid1->setColFormat(c, visto[c - 10]);
}

// True means that the rows have just been filled again. The callers then stop, because the line
// the user had in mind may be gone and fila_ is back at 0.
bool Form5::alDia() { return vinculo_.PuestaAlDia([this] { return rellenar(); }); }

vinculo::Recuento Form5::rellenar() {
    // The search was of the rows that go: it closes before the user is told.
    forms::unload<Form57>();
    return vinculo::RecontarVentana(this, [this] { LlenarDiario(); });
}

// Uses the shared number and not fila_, so it opens the entry chosen last in any grid.
void Form5::VerModificar() {
    if (alDia()) return;
    books::AbreEnEditor(Module1::AsientoSeleccionado);
}

// Deletes the entry chosen last in any grid, which the question names, so
// the user sees which one goes; once answered Yes the journal closes,
// whether the deletion succeeded or not.
void Form5::Eliminar() {
    if (alDia()) return;
    // NoPedida means the deletion did not go ahead at the question; the journal then stays open
    // with its rows as they are.
    if (books::EliminaNombrado(Module1::AsientoSeleccionado) == books::Eliminacion::NoPedida) return;
    window::DoEvents();
    close();
}

// Works on fila_, the row chosen in this grid, and not on the shared entry number. Rows with
// nothing in column 1 are passed over. The subaccount comes from hidden column 7, and the period
// is the journal's own.
void Form5::MovimientosCuenta() {
    if (alDia()) return;
    if (fila_ <= 0 || MSFlexGrid1->TextMatrix(fila_, 1).isEmpty()) return;
    books::VerMovimientos(MSFlexGrid1->TextMatrix(fila_, 7).trimmed(), FOrden1, FOrden2);
}

void Form5::Buscar() {
    if (alDia()) return;
    Form57& b = forms::form<Form57>();
    // The search window gets a pointer to this grid, not a copy, so it must not outlive the grid
    // or its rows: rellenar and closeEvent unload it for that reason.
    b.Grid = MSFlexGrid1;
    b.Llenado(vinculo_);
    // Above every window and active: what the user types next is the text
    // to search for.
    forms::show(b);
}

// Shares are hundredths of the grid width, and column 4 (Concepto) takes what remains. With 15000
// twips, w is 150 and column 3 gets 25 * 150 = 3750. Columns 0 to 3, 5 and 6 add up to 68 shares,
// 10200, which leaves Concepto 4770 less the scroll bar. Columns 8 to 13 are not subtracted, so
// they lie to the right of the visible part.
void Form5::Columnas() {
    const int ancho = MSFlexGrid1->width() * window::kTwipsPerPixel;
    const int w = qRound(ancho / 100.0);
    const int anchos[] = {7, 4, 8, 25, 0, 12, 12, 0, 11, 11, 11, 11, 23, 11};
    for (int i = 0; i < 14; ++i)
        if (i != 4 && i != 7) MSFlexGrid1->setColShare(i, anchos[i] * w);
    int resto = ancho - 10 - ScrollTwips() - 20;
    for (int i : {0, 1, 2, 3, 5, 6}) resto -= MSFlexGrid1->ColWidth(i);
    // In a very narrow grid the remainder falls below zero, and the width is then held at 0.
    MSFlexGrid1->setColRest(4, std::max(resto, 0));
    MSFlexGrid1->setColWidth(7, 0);
}


// Undoes what the constructor set in Module1 and unloads the search window, which still holds a
// pointer to this grid.
void Form5::closeEvent(QCloseEvent* e) {
    Module1::CargadoForm5 = false;
    Module1::HabilitarBuscar = false;
    forms::unload<Form57>();
    QWidget::closeEvent(e);
}

void Form5::Imprimir() {
    if (alDia()) return;
    // The dialog is modal and leaves its answers in this window's own fields, so Cancelo and
    // Borrador mean something only after it returns.
    window::ShowModal(&forms::form<Form77>());
    if (Cancelo) return;
    if (Borrador) {
        ImprimirBorrador();
        return;
    }
    imprime(false);
}

void Form5::ImprimirBorrador() { imprime(true); }

// Prints the journal or its draft from the books themselves, using the same selection as
// LlenarDiario; the grid is not read.
void Form5::imprime(bool borrador) {
    books::OpcionesDiario o;
    // The cast assigns just the options common to the books; the journal's own four are copied one
    // by one below.
    static_cast<books::OpcionesImpreso&>(o) = books::OpcionesDe(*this);
    o.VerDoc = VerDoc;
    o.PagIni = PagIni;
    o.AcumD = AcumD;
    o.AcumH = AcumH;
    const books::SeleccionDiario s{Asto, NAsto1, NAsto2, FOrden1, FOrden2};
    books::Imprime(this, borrador ? msgbox::vbInformation : 0, [&](printer::PageSurface& p) {
        db::Connection c;
        if (Module1::AbrirEjercicio(c) != 1) return false;
        // An empty selection prints nothing, and no copy after it.
        return borrador ? books::ImprimirBorrador(c, s, o, p) : books::ImprimirDiario(c, s, o, p);
    });
}
