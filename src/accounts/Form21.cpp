/*
 * Lists the subaccounts of the open year with a box that parks or unparks them, and prints that
 * list. A press on the grid stores the row in Fila, BeforeEdit decides whether the box may change
 * and in which direction, and Click then runs the matching menu handler. Both handlers end in
 * Guardar, which writes to the database and sets the row to the result, or back to its former
 * state. The year in column 2 is the mark of a parked row, empty when it is not parked, and the
 * hidden column 3 holds the key used for writing.
 */
#include "accounts/Form21.h"

#include "accounts/aparcar.h"
#include "accounts/ventana.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QCloseEvent>
#include <QCursor>
#include <QScrollBar>
#include <QTimer>

using namespace accounts;
using msgbox::MsgBox;

namespace {

const QString kErrorCodigo = QStringLiteral("Error en código de Subcuenta.");

}  // namespace

Form21::Form21(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Aparcar]"));
    setObjectName(QStringLiteral("Form21"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    C1Elastic1 = Contenedor(this, 6975, 6855);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = Banda(C1Elastic1, QStringLiteral("Aparcar Subcuentas"), 240, 120, 3840, 555);

    MSFlexGrid1 = new DataGrid(C1Elastic1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setCols(4);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setTextMatrix(0, 0, QStringLiteral("Cuenta"));
    MSFlexGrid1->setTextMatrix(0, 1, QStringLiteral("Aparcada"));
    MSFlexGrid1->setTextMatrix(0, 2, QStringLiteral("Desde"));
    MSFlexGrid1->setColAlignment(0, DataGrid::flexAlignLeftCenter);
    MSFlexGrid1->setFixedAlignment(1, DataGrid::flexAlignCenterCenter);
    MSFlexGrid1->setColAlignment(2, DataGrid::flexAlignCenterCenter);
    MSFlexGrid1->setColWidth(1, 1050);
    MSFlexGrid1->setColWidth(2, 850);
    MSFlexGrid1->setColWidth(3, 0);
    MSFlexGrid1->setEditable(true);  // the boxes of column 1; nothing else is typed
    C1Elastic1->Place(MSFlexGrid1, 240, 840, 6492, 5172);

    Command3 = Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("I&mprimir"), 1560, 6240, 1212, 350);
    Command2 = Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 2880, 6240, 1212, 350);
    Command1 = Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 4200, 6240, 1212, 350);

    mnuParquing = new QMenu(QStringLiteral("Paquing"), this);
    mnuAparcar = mnuParquing->addAction(QStringLiteral("Aparcar"));
    mnuDesaparcar = mnuParquing->addAction(QStringLiteral("Desaparcar"));
    mnuCop = new QMenu(QStringLiteral("COP"), this);
    mnuCopiar = mnuCop->addAction(QStringLiteral("Copiar"));

    connect(mnuAparcar, &QAction::triggered, this, &Form21::mnuAparcar_Click);
    connect(mnuDesaparcar, &QAction::triggered, this, &Form21::mnuDesaparcar_Click);
    connect(mnuCopiar, &QAction::triggered, this, [this] {
        // Checked first so that rows of a year no longer open are not copied.
        if (!alDia()) MSFlexGrid1->CopyToClipboard();
    });
    connect(Command3, &QPushButton::clicked, this, &Form21::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1930); });
    connect(Command1, &QPushButton::clicked, this, &Form21::close);
    connect(MSFlexGrid1, &DataGrid::MouseDown, this, [this](int boton, int, int, int) {
        // The handlers act on this row, not on the grid's current one, so it has to be stored
        // before they run.
        Fila = MSFlexGrid1->MouseRow();
        if (boton == 2) mnuCop->popup(QCursor::pos());
    });
    // The connection must be direct: cancel is a reference, and the answer has to be in it when
    // the signal returns to the grid.
    connect(MSFlexGrid1, &DataGrid::BeforeEdit, this, &Form21::BeforeEdit, Qt::DirectConnection);
    connect(MSFlexGrid1, &DataGrid::Click, this, &Form21::Click);
    MSFlexGrid1->installEventFilter(this);

    window::ApplyWindowSize(this, 21);
    Cargar();
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return releer(); });
}

vinculo::Recuento Form21::releer() {
    // The grid is cut back to its heading first, because Cargar appends rows and pairs them with
    // the records by position.
    return vinculo::RecontarVentana(this, [this] {
        MSFlexGrid1->setRows(MSFlexGrid1->FixedRows());
        Cargar();
    });
}

bool Form21::alDia() { return vinculo_.PuestaAlDia([this] { return releer(); }); }

void Form21::Cargar() {
    window::BusyGuard reloj(this);
    vinculo_.Tomar();
    db::Connection c;
    try {
        if (!Module1::AbrirEjercicio(c)) return;
        // The whole list is in memory before the grid is touched, so the connection can be closed
        // early.
        const std::vector<FilaAparcar> filas = ListaAparcar(c);
        c.close();
        QStringList lineas;
        // The four columns are name, box, year and key. The box column has no text, as its state
        // is set below as a cell property; a row parked since 2019 carries "2019" in column 2, and
        // one not parked carries nothing.
        for (const FilaAparcar& f : filas)
            lineas << f.Cuenta + u'\t' + u'\t' + (f.Aparcada ? QString::number(f.Desde) : QString()) + u'\t' + f.NCuenta;
        MSFlexGrid1->appendRows(lineas);
        const QColor azul(0x00, 0x00, 0xC0);  // &HC00000
        for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
            // Row 0 is the heading, so row 1 belongs to filas[0]. This holds only if the grid had
            // no data rows before the append.
            const FilaAparcar& f = filas[size_t(r - 1)];
            MSFlexGrid1->setCell(DataGrid::flexcpChecked, r, 1, f.Aparcada ? DataGrid::flexChecked : DataGrid::flexUnchecked);
            if (f.Aparcada) MSFlexGrid1->setCell(DataGrid::flexcpBackColor, r, 1, QColor(Qt::red));
            // Headings of an area get the box state like other rows, but they alone get the blue,
            // underlined lettering.
            if (!f.Titulo()) continue;
            MSFlexGrid1->setCell(DataGrid::flexcpForeColor, r, 0, azul);
            MSFlexGrid1->setCell(DataGrid::flexcpFontBold, r, 0, true);
            MSFlexGrid1->setCell(DataGrid::flexcpFontItalic, r, 0, true);
            MSFlexGrid1->setCell(DataGrid::flexcpFontUnderline, r, 0, true);
        }
        MSFlexGrid1->setCol(1);
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbOKOnly);
    }
}

bool Form21::Marcada(int row) const {
    return MSFlexGrid1->Cell(DataGrid::flexcpChecked, row, 1).toInt() == DataGrid::flexChecked;
}

// Sets box, year and colour together so they cannot disagree. Callers pass an empty year for a row
// that is not parked, which BeforeEdit relies on; an empty QColor takes the red away.
void Form21::PonerFila(int row, bool aparcada, const QString& desde) {
    MSFlexGrid1->setCell(DataGrid::flexcpChecked, row, 1, aparcada ? DataGrid::flexChecked : DataGrid::flexUnchecked);
    MSFlexGrid1->setTextMatrix(row, 2, desde);
    MSFlexGrid1->setCell(DataGrid::flexcpBackColor, row, 1, aparcada ? QColor(Qt::red) : QColor());
}

// Compares the year selected in the main window with the end of its list: with three years, index
// 2 passes and 0 or 1 do not. Without a main window there is nothing to compare, and the answer is
// true.
bool Form21::UltimoEjercicio() {
    if (!forms::isLoaded<Form1>()) return true;
    const SelectorAnio* s = forms::form<Form1>().Combo1;
    return s->currentIndex() >= s->count() - 1;
}

void Form21::BeforeEdit(int row, int col, bool& cancel) {
    // Permission and cancel start at refusal, so each early return leaves the cell unchanged and
    // the following Click does nothing.
    CambioPermitido = false;
    cancel = true;  // names and years are never typed over
    if (col != 1 || row < 1 || row >= MSFlexGrid1->Rows()) return;
    // Read from the year and not from the box, which makes the test independent of how the grid
    // handles the tick.
    const bool aparcada = !MSFlexGrid1->TextMatrix(row, 2).isEmpty();
    // The last-year rule limits parking alone; a parked subaccount may be released from any year.
    if (!aparcada && !UltimoEjercicio()) return;  // refused without a word
    cancel = false;
    CambioPermitido = true;
    AccionDesaparcar = aparcada;
}

void Form21::Click() {
    if (!CambioPermitido) return;
    // Used up before the handler runs, since the handler shows message boxes and one permission
    // must give one change.
    CambioPermitido = false;
    if (AccionDesaparcar)
        mnuDesaparcar_Click();
    else
        mnuAparcar_Click();
}

void Form21::mnuAparcar_Click() {
    if (window::isBusy(this)) return;
    const int row = Fila;
    if (row < 1 || row >= MSFlexGrid1->Rows()) return;
    // The row picked may be of what was open: the user is told of the
    // switch before anything is said about it.
    if (alDia()) return;
    if (!UltimoEjercicio()) {
        // The click may already have ticked the box, so the row is put back to unparked before the
        // message appears.
        PonerFila(row, false, QString());
        MsgBox(QStringLiteral("Aparcar una cuenta debe hacerse desde el último ejercicio de la empresa actual."),
               msgbox::vbInformation);
        return;
    }
    // This message informs and offers no choice; the write follows when it is closed.
    MsgBox(QStringLiteral("Se va a aparcar la Cuenta ") + MSFlexGrid1->TextMatrix(row, 0).trimmed() +
               QStringLiteral(", con lo que ya no le aparecerá en las imágenes para hacer los asientos. La puede "
                              "desaparcar cuando quiera."),
           msgbox::vbInformation);
    Guardar(row, true);
}

void Form21::mnuDesaparcar_Click() {
    const int row = Fila;
    if (row < 1 || row >= MSFlexGrid1->Rows()) return;
    // Comes before the message so that the name shown belongs to the list now open.
    if (alDia()) return;
    MsgBox(QStringLiteral("Se va a desaparcar la Cuenta ") + MSFlexGrid1->TextMatrix(row, 0).trimmed() +
               QStringLiteral(", para poder seguir utilizándola."),
           msgbox::vbInformation);
    if (window::isBusy(this)) return;
    Guardar(row, false);
}

void Form21::Guardar(int row, bool aparcar) {
    // Asked again although the handlers have asked: the open year may have changed while their
    // message was on screen.
    if (alDia()) return;
    // Kept for a failed unpark, which has to show the old year again.
    const QString antes = MSFlexGrid1->TextMatrix(row, 2);
    bool hecho = false;
    try {
        window::BusyGuard reloj(this);
        db::Connection c;
        if (Module1::AbrirEjercicio(c)) {
            const QString n = MSFlexGrid1->TextMatrix(row, 3);
            // Parking records the current year as its start; unparking needs the key alone. False
            // from either means the key was not accepted and brings the code message, while a year
            // that does not open skips this and leaves hecho false.
            hecho = aparcar ? Aparcar(c, n, Module1::EjercicioActual) : Desaparcar(c, n);
            if (!hecho) MsgBox(kErrorCodigo, msgbox::vbInformation);
        }
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbOKOnly);
    }
    if (!hecho) {  // the box as it was
        // A failed unpark of a row parked since 2019 shows the tick, the red and 2019 again; a
        // failed park shows an empty box and no year.
        PonerFila(row, !aparcar, aparcar ? QString() : antes);
        return;
    }
    PonerFila(row, aparcar, aparcar ? QString::number(Module1::EjercicioActual) : QString());
    // Refills the main window's board so that it follows the change. The busy guard has ended by
    // now, and the callback is tested because it may not be set.
    if (forms::isLoaded<Form1>() && forms::form<Form1>().LlenarImagenes) forms::form<Form1>().LlenarImagenes();
}

void Form21::Command3_Click() {
    // The print is built from the grid and not from the database, so the rows must be current.
    if (window::isBusy(this) || alDia()) return;
    std::vector<FilaImpresa> filas;
    // Starts after the heading. A row with an empty key is flagged in the second field, and
    // Marcada supplies the box state.
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
        filas.push_back({MSFlexGrid1->TextMatrix(r, 0), MSFlexGrid1->TextMatrix(r, 3).isEmpty(), Marcada(r),
                         MSFlexGrid1->TextMatrix(r, 2)});
    const QString empresa = NombreEmpresa();
    try {
        window::BusyGuard reloj(this);
        printer::printDirect([&](printer::PageSurface& p) {
            ImprimirAparcadas(p, empresa, filas, {Module1::NFuenteImpresion, Module1::TFuenteImpresion});
        });
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbInformation);
    }
}

void Form21::Anchos() {
    DataGrid* g = MSFlexGrid1;
    const int ancho = window::ToTwips(g->width());
    // About 17 percent for each of the two narrow columns: a grid of 6492 twips rounds to 65
    // hundreds, giving 1105 each, and 6492 - 10 - 2210 leaves 4272 for the name.
    const int w = 17 * int(std::lround(ancho / 100.0));
    int resto = ancho - 10 - 2 * w;
    // Takes the heading's height for all rows. When the total exceeds the grid, room is left for
    // the scroll bar, measured by its size hint so that it need not be visible yet.
    const int alto = g->Rows() > 0 ? g->rowHeight(0) * g->Rows() : 0;
    if (g->height() < alto) resto -= window::ToTwips(g->verticalScrollBar()->sizeHint().width());
    g->setColShare(1, w);
    g->setColShare(2, w);
    g->setColRest(0, std::max(resto, 0));
    g->setColWidth(3, 0);
}

bool Form21::eventFilter(QObject* o, QEvent* e) {
    // Put off to the next turn of the event loop, so Anchos measures the grid after the resize.
    if (o == MSFlexGrid1 && e->type() == QEvent::Resize) QTimer::singleShot(0, this, &Form21::Anchos);
    return QDialog::eventFilter(o, e);
}

void Form21::closeEvent(QCloseEvent* e) {
    // The same number, 21, restores the size in the constructor.
    window::SaveWindowSize(this, 21);
    QDialog::closeEvent(e);
}
