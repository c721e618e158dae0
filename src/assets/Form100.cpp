/*
 * Keeps the open company's list of asset locations: shows them in a grid and adds, renames or
 * deletes one on request. Every read or write opens its own short-lived connection to the company
 * file, and after a change the location list of the Form99 register is refilled too. Rename and
 * delete work on the row last pressed, held in Seleccion, and reach the location through the
 * number in a hidden column. Before writing, each command asks alDia whether the list still
 * belongs to what is open, and stops if it had to be refilled.
 */
#include "assets/Form100.h"

#include "assets/Form99.h"
#include "assets/Inventario.h"
#include "platform/db.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/CamposPropios.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace assets;

namespace {

void info(const QString& t) { msgbox::MsgBox(t, msgbox::vbInformation); }

// No is the default button, so a bare Enter leaves the data as it is.
bool pregunta(const QString& t) {
    return msgbox::MsgBox(t, msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) == msgbox::vbYes;
}

void refrescarRegistro() {
    if (forms::isLoaded<Form99>()) forms::form<Form99>().LlenarLocalizacion();
}

}  // namespace

Form100::Form100(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Centros]"));
    elastic::Elastic* c = ventana::Contenedor(this, 4320, 5190);
    // A fixed layout: the window keeps its size and its designed letters
    // whatever the window font.
    c->SetWindowFont(QStringLiteral("Arial"), 9);
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Centros donde se localizan los activos"),
                               120, 120, 4080, 300, true, 10.5);
    c->SetControlFont(Label1, QStringLiteral("Arial"), 10.5);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: #0000C0;"));
    VSF1 = new DataGrid(c);
    VSF1->setObjectName(QStringLiteral("VSF1"));
    c->Place(VSF1, 120, 480, 4080, 3000);
    VSF1->setCols(2);
    VSF1->setFixedRows(1);
    VSF1->setFixedCols(0);
    VSF1->setRows(1);
    VSF1->setTextMatrix(0, 0, QStringLiteral("NOMBRE DEL CENTRO"));
    VSF1->setCell(DataGrid::flexcpFontBold, 0, 0, true);
    VSF1->setColWidth(0, 4080 - 20);
    // NCentro travels unseen with each name; rename and delete read it from the chosen row to tell
    // the file which location is meant.
    VSF1->setColHidden(1, true);
    VSF1->setSelectByRow(true);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("Nombre del Centro"), 120, 3600, 4080);
    Text1 = ventana::Caja(c, QStringLiteral("Text1"), 120, 3860, 4080);
    Text1->SetMaxLength(25);
    QFont fuente = Text1->font();
    fuente.setFamily(QStringLiteral("Arial Narrow"));
    fuente.setPointSizeF(9);
    Text1->setFont(fuente);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Añadir"), 120, 4440, 960);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Modificar"), 1160, 4440, 960);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 2200, 4440, 960);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("&Salir"), 3240, 4440, 960);
    mnuCentros = new QMenu(QStringLiteral("Centros"), this);
    mnuEliminar = mnuCentros->addAction(QStringLiteral("Eliminar Centro"));

    connect(Command1, &QPushButton::clicked, this, &Form100::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form100::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1320); });
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    connect(mnuEliminar, &QAction::triggered, this, &Form100::Eliminar);
    // The grid is asked for its row at the moment of the press, and button 2, the right one, also
    // opens the menu.
    connect(VSF1, &DataGrid::MouseDown, this,
            [this](int button, int, int, int) { Pulsar(VSF1->MouseRow(), button == 2); });
    setFixedSize(size());
    LlenarCentros();
    // The list is filled before this hook is set, so vinculo_ already holds what it was read from
    // when the window is next activated.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return Recontar(); });
}

// Shared by the activation hook and alDia, so that both refill through Rehacer and keep the chosen
// row.
vinculo::Recuento Form100::Recontar() {
    return vinculo::RecontarVentana(this, [this] { Rehacer(); });
}

// The chosen row is remembered as number, tab and name, and must match on both: with "3, Almacén"
// chosen, a company whose number 3 is "Oficina" ends with no row chosen. The key is taken before
// LlenarCentros empties the grid, and Seleccion goes to 0 first because the old index means
// nothing in the new list.
void Form100::Rehacer() {
    const QString elegido = Seleccion > 0 ? VSF1->TextMatrix(Seleccion, 1) + u'\t' + VSF1->TextMatrix(Seleccion, 0) : QString();
    Seleccion = 0;
    LlenarCentros();
    for (int r = 1; r < VSF1->Rows() && !elegido.isEmpty(); ++r)
        if (VSF1->TextMatrix(r, 1) + u'\t' + VSF1->TextMatrix(r, 0) == elegido) {
            Seleccion = r;
            VSF1->setRow(r);
        }
}

// True tells the caller to give up its command: the rows and the selection it was about to use
// have just been replaced.
bool Form100::alDia() { return vinculo_.PuestaAlDia([this] { return Recontar(); }); }

// Links the window to what is open and then reads it. The grid is cut back to its heading first,
// so a company file that does not open leaves an empty list, not the rows of the previous one. The
// tab in each added item parts the name from the hidden number.
void Form100::LlenarCentros() {
    vinculo_.Tomar();
    VSF1->setRows(1);
    try {
        db::Connection b;
        if (Module1::AbrirBavar(b) != 1) return;
        for (const Centro& k : LeerCentros(b))
            VSF1->AddItem(k.Localizacion + QLatin1Char('\t') + QString::number(k.NCentro));
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// Row 0 is the heading, so with Rows() at 4 only 1 to 3 count; a press anywhere else clears the
// selection and opens no menu.
void Form100::Pulsar(int fila, bool derecho) {
    Seleccion = fila > 0 && fila < VSF1->Rows() ? fila : 0;
    if (derecho && Seleccion > 0) mnuCentros->popup(QCursor::pos());
}

void Form100::Command1_Click() {
    if (window::isBusy(this) || alDia()) return;
    const QString nombre = Text1->text();
    if (nombre.isEmpty()) return;
    // The exact name: another case or spacing is another location.
    for (int r = 1; r < VSF1->Rows(); ++r)
        if (VSF1->TextMatrix(r, 0) == nombre) {
            info(QStringLiteral("Ese Centro ya existe."));
            VSF1->setRow(r);
            VSF1->setTopRow(r);
            return;
        }
    try {
        // While the guard lives, a second click finds the window busy and returns at the top of
        // the command.
        window::BusyGuard reloj(this);
        db::Connection b;
        if (Module1::AbrirBavar(b) == 1) AnadirCentro(b, nombre);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    // The list is read again, not just appended to: the new row needs its NCentro in the hidden
    // column, and this method does not have it.
    LlenarCentros();
    refrescarRegistro();
}

void Form100::Command2_Click() {
    if (window::isBusy(this) || alDia()) return;
    const QString nombre = Text1->text();
    if (nombre.isEmpty()) {
        info(QStringLiteral("Debe introducir el nuevo nombre del Centro."));
        Text1->setFocus();
        return;
    }
    if (Seleccion <= 0 || Seleccion >= VSF1->Rows()) {
        info(QStringLiteral("Debe seleccionar el nombre del Centro que se va a modificar."));
        return;
    }
    // Copied once, so that the question, the duplicate search and the write all refer to the same
    // row whatever happens to Seleccion meanwhile.
    const int fila = Seleccion;
    if (!pregunta(QStringLiteral("Está seguro de que desea modificar el nombre del Centro ") +
                  VSF1->TextMatrix(fila, 0).trimmed() + QStringLiteral("?")))
        return;
    // Case and accents aside, as the chart compares names.
    const QString clave = db::foldSpanish(nombre.trimmed());
    // The row being renamed is left out of the search, so "almacen" can become "Almacén"; giving
    // that name to a different row is refused.
    for (int r = 1; r < VSF1->Rows(); ++r)
        if (r != fila && db::foldSpanish(VSF1->TextMatrix(r, 0).trimmed()) == clave) {
            info(QStringLiteral("Ya existe ese Centro."));
            VSF1->setRow(r);
            VSF1->setTopRow(r);
            Text1->setFocus();
            return;
        }
    try {
        window::BusyGuard reloj(this);
        db::Connection b;
        if (Module1::AbrirBavar(b) == 1) RenombrarCentro(b, VSF1->TextMatrix(fila, 1).toLongLong(), nombre);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    VSF1->setTextMatrix(fila, 0, nombre);
    refrescarRegistro();
}

void Form100::Eliminar() {
    if (window::isBusy(this)) return;
    // A refill ends the command even when Rehacer found the same row again, so the user confirms
    // against the list now shown.
    if (Seleccion <= 0 || Seleccion >= VSF1->Rows() || alDia()) return;
    const int fila = Seleccion;
    const QString nombre = VSF1->TextMatrix(fila, 0).trimmed();
    if (!pregunta(QStringLiteral("Está seguro de que desea eliminar el Centro ") + nombre + QStringLiteral("?"))) return;
    BajaCentro r = BajaCentro::NoEncontrado;
    try {
        window::BusyGuard reloj(this);
        db::Connection b;
        if (Module1::AbrirBavar(b) != 1) return;
        r = EliminarCentro(b, VSF1->TextMatrix(fila, 1).toLongLong());
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    if (r == BajaCentro::EnUso) {
        info(QStringLiteral("No se puede eliminar el Centro ") + nombre +
             QStringLiteral(" porque hay elementos del Inventario ubicados en el mismo."));
    } else if (r == BajaCentro::NoEncontrado) {
        info(QStringLiteral("No se pudo eliminar el Centro."));
    } else {
        // The row goes only once the file has dropped the location. Seleccion must be cleared with
        // it: after removing row 2, the former row 3 sits at index 2 and would be the next one
        // deleted.
        VSF1->RemoveItem(fila);
        Seleccion = 0;
        refrescarRegistro();
    }
}
