/*
 * Shows the general ledger of a range of accounts and offers export, printing and the opening or
 * deletion of an entry. LlenarMayor reads the movements for the inputs set by the caller and fills
 * the grid; Timer1 then shows the window. A press on a row keeps its entry number in asiento_,
 * which the deletion uses, while opening an entry goes by the shared Module1::AsientoSeleccionado.
 * Before the rows are used alDia is asked, and the command stops if they had to be filled again.
 */
#include "books/Form55.h"

#include "books/Comun.h"
#include "books/Form85.h"
#include "books/Impresos.h"
#include "books/Libros.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

Form55::Form55(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form55"));
    setWindowTitle(QStringLiteral("Norvalta [Mayor]"));
    C1Elastic1 = books::Contenedor(this, 13500, 9525);
    auto* c = C1Elastic1;
    Label2 = books::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("Desde"), 228, 276, 852, 252, true, 9);
    Label3 = books::Etiqueta(c, QStringLiteral("Label3"), QString(), 1080, 276, 1320, 252, false, 9);
    Label4 = books::Etiqueta(c, QStringLiteral("Label4"), QStringLiteral("hasta"), 2400, 276, 732, 252, true, 9);
    Label5 = books::Etiqueta(c, QStringLiteral("Label5"), QString(), 3120, 276, 1212, 252, false, 9);
    books::FondoBlanco({Label2, Label3, Label4, Label5});
    MSFlexGrid1 = books::Rejilla(c, QStringLiteral("MSFlexGrid1"), 240, 600, 12960, 8055);
    books::AlRedimensionar(MSFlexGrid1, [this] { Columnas(); });
    books::ColumnasMovimientos(MSFlexGrid1);
    // Free merging joins neighbouring cells with equal text, but only in rows marked for it;
    // LlenarMayor marks the ones listed in negritas.
    MSFlexGrid1->setMergeCells(DataGrid::flexMergeFree);

    Command3 = books::Boton(c, QStringLiteral("Command3"), QStringLiteral("E&xportar"), 3960, 8880, 1212, 350);
    Command1 = books::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Imprimir"), 5280, 8880, 1212, 350);
    Command4 = books::Boton(c, QStringLiteral("Command4"), QStringLiteral("Ay&uda"), 6600, 8895, 1212, 350);
    Command2 = books::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 7920, 8880, 1212, 350);
    connect(Command1, &QPushButton::clicked, this, &Form55::Imprimir);
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (!alDia()) MSFlexGrid1->Export(this);
    });
    connect(Command4, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1660); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    PPMayor = new QMenu(this);
    mnuCopiar = PPMayor->addAction(QStringLiteral("Copiar"), this, [this] {
        if (!alDia()) MSFlexGrid1->CopyToClipboard();
    });
    PPMayor->addSeparator();
    mnuVerAsiento = PPMayor->addAction(QStringLiteral("Ver/Modificar Asiento"), this, &Form55::VerAsiento);
    mnuEliminarAs = PPMayor->addAction(QStringLiteral("Eliminar Asiento"), this, &Form55::EliminarAs);
    connect(MSFlexGrid1, &DataGrid::MouseDown, this,
            [this](int boton, int, int, int) { ElegirFila(MSFlexGrid1->MouseRow(), boton); });
    connect(MSFlexGrid1, &DataGrid::DblClick, this, [this] { DobleClic(MSFlexGrid1->MouseRow()); });

    Timer1.setInterval(200);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Form55::Timer1_Timer);
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return rellenar(); });
}

// Replaces the whole content with the ledger of the current inputs. The heading row stays, and
// asiento_ returns to 0 because the chosen row is gone. If the year cannot be opened, the grid
// remains with its heading alone.
void Form55::LlenarMayor() {
    window::BusyGuard reloj(this);
    vinculo_.Tomar();
    vinculo::FechasDelEjercicio(FOrden1, FOrden2);
    MSFlexGrid1->setRows(1);
    asiento_ = 0;
    Label3->setText(books::FechaCorta(FOrden1));
    Label5->setText(books::FechaCorta(FOrden2));
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    try {
        const books::Listado l =
            books::LlenarMayorGeneral(c, NoCue1, NoCue2, FOrden1, FOrden2, Module1::InicioEjercicio);
        // Redrawing is switched off only once the read has succeeded, so a read that throws leaves
        // the grid painting normally.
        MSFlexGrid1->setRedraw(false);
        MSFlexGrid1->appendRows(l.filas);
        // negritas counts the list's rows from 0, whereas row 0 of the grid is the heading: list
        // row 0 is grid row 1, hence i + 1. Columns 0 to 5 of these rows become bold and left
        // aligned.
        for (int i : l.negritas) {
            MSFlexGrid1->setMergeRow(i + 1, true);
            MSFlexGrid1->setCell(DataGrid::flexcpFontBold, i + 1, 0, true, i + 1, 5);
            MSFlexGrid1->setCell(DataGrid::flexcpAlignment, i + 1, 0, int(DataGrid::flexAlignLeftCenter), i + 1, 5);
        }
        MSFlexGrid1->setRedraw(true);
    } catch (const std::exception& e) {
        books::MuestraError(e);
    }
    // The widths depend on whether the rows need a scroll bar, so they are worked out after the
    // fill.
    Columnas();
}

void Form55::Timer1_Timer() {
    Timer1.stop();
    showMaximized();
    raise();
    activateWindow();
    Command2->setFocus();
}

// A left press only records the entry in asiento_. A right press also copies it to the shared
// number before the menu opens, because the menu's VerAsiento reads the shared number and
// EliminarAs reads asiento_.
void Form55::ElegirFila(int fila, int boton) {
    Module1::FilaSeleccionada = fila;
    if (fila <= 0 || fila >= MSFlexGrid1->Rows()) return;
    asiento_ = books::NumeroAsiento(MSFlexGrid1->TextMatrix(fila, 0));
    if (boton != 2) return;
    Module1::AsientoSeleccionado = asiento_;
    PPMayor->popup(QCursor::pos());
}

void Form55::DobleClic(int fila) {
    Module1::FilaSeleccionada = fila;
    if (fila <= 0 || fila >= MSFlexGrid1->Rows()) return;
    const int n = books::NumeroAsiento(MSFlexGrid1->TextMatrix(fila, 0));
    // A row whose first column gives no entry number has nothing to open, and the shared number
    // keeps its value.
    if (n == 0) return;
    Module1::AsientoSeleccionado = n;
    VerAsiento();
}

// True when the rows had to be filled again; asiento_ is then 0 and the callers give up their
// command.
bool Form55::alDia() { return vinculo_.PuestaAlDia([this] { return rellenar(); }); }

// The period is no control of this window: it is named as the line that
// shows it begins.
vinculo::Recuento Form55::rellenar() {
    vinculo::Campos campos = vinculo::CamposDe(this);
    campos.push_back(vinculo::CampoPeriodo(Label2->text(), FOrden1, FOrden2));
    return vinculo::Recontar(campos, [this] { LlenarMayor(); });
}

void Form55::VerAsiento() {
    if (alDia()) return;
    books::AbreEnEditor(Module1::AsientoSeleccionado);
}

// Once asked and answered Yes the ledger is filled again with the same
// inputs, whether the deletion succeeded or not.
void Form55::EliminarAs() {
    if (alDia()) return;
    // Without a Yes the rows stay as they are. Otherwise the refill below clears asiento_, so
    // another deletion needs a new row to be chosen.
    if (books::Elimina(asiento_) == books::Eliminacion::NoPedida) return;
    window::DoEvents();
    LlenarMayor();
}

bool Form55::ConBarra() const { return books::NoCabenFilas(MSFlexGrid1, MSFlexGrid1->Rows()); }

// Columns 0, 1, 3, 4 and 5 take 8 + 11 + 15 + 15 + 14 = 63 hundredths and column 2 the rest. With
// 15000 twips, a is 150 and the five take 9450; if the interior is no narrower than 14990, column
// 2 gets 5540 less the scroll bar. Unlike the journal, room for the bar is kept only when ConBarra
// says so.
void Form55::Columnas() {
    DataGrid* g = MSFlexGrid1;
    const int ancho = g->width() * window::kTwipsPerPixel;
    // A width of 12450 gives 124.5 and so 124, where qRound would give 125.
    const int a = int(std::nearbyint(ancho / 100.0));  // halves to even
    const int anchos[] = {8, 11, 0, 15, 15, 14};
    for (int i : {0, 1, 3, 4, 5}) g->setColShare(i, anchos[i] * a);
    const bool barra = ConBarra();
    const int scroll = books::AnchoBarraSi(barra);
    g->setColRest(2, std::max(0, std::min(ancho - 10, books::AnchoInterior(g)) - 63 * a - scroll));
}


// A press while the window is busy is ignored. Form85 is modal, so Cancelo and the two page break
// options are read after it closes.
void Form55::Imprimir() {
    if (window::isBusy(this)) return;
    if (alDia()) return;
    window::ShowModal(&forms::form<Form85>());
    if (Cancelo) return;
    books::OpcionesMayor o;
    static_cast<books::OpcionesImpreso&>(o) = books::OpcionesDe(*this);
    o.SaltoC = SaltoC;
    o.SaltoSC = SaltoSC;
    MSFlexGrid1->setCol(0);
    // The rows are taken from the grid, so the ledger is printed as filled, without reading the
    // books again as the journal does.
    const books::FilasRejilla f = books::FilasDe(MSFlexGrid1, 0);
    books::Imprime(this, msgbox::vbInformation, [&](printer::PageSurface& p) {
        books::ImprimirMayor(f, Label3->text(), Label5->text(), o, p);
        return true;
    });
}
