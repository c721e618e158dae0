#pragma once
// What the book windows share: building their controls on the elastic
// container, running a handler under the hourglass, the hand-over to the
// journal subsystem (entry editor, entry deletion) and the entry commands
// of a grid row.

#include "platform/grid_bar.h"
#include "shell/Informes.h"
#include "shell/Ventana.h"

#include <QString>
#include <exception>
#include <functional>
#include <initializer_list>

class DataGrid;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
}
namespace impresion {
struct Opciones;
}
namespace printer {
class PageSurface;
}

namespace books {

struct FilasRejilla;
struct OpcionesImpreso;

// The entry editor and the deletion of entries belong to the journal
// subsystem; its registration puts them here. VerAsiento opens entry
// Module1::AsientoSeleccionado in the editor; EliminarAsiento deletes one
// entry and returns non-zero when done (0 after its own message).
inline std::function<void()> VerAsiento;
inline std::function<int(int NAs)> EliminarAsiento;

using ventana::ConReloj;
using ventana::Contenedor;
using ventana::Etiqueta;
using ventana::MuestraError;
using ventana::ColoresCalendario;
using ventana::Columnas;
using ventana::AnchoInterior;
using gridbar::ConBarra;
using ventana::EligeTexto;
using ventana::Fecha;
using ventana::Imprime;
using ventana::LimitaAlEjercicio;
using ventana::Lista;
using ventana::Rejilla;

QPushButton* Boton(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top, int width,
                   int height);


// The columns of a book of entry lines (movements, general ledger): entry,
// date, concept, debit, credit and balance with their looks.
void ColumnasMovimientos(DataGrid* g);
// Labels drawn on white.
void FondoBlanco(std::initializer_list<QLabel*> etiquetas);

// The book windows tell their vertical scroll bar from their rows: it
// counts as shown when the grid's height is less than `filas` ordinary rows
// (the heading row's height / 1.5), and whenever the grid shows it.
bool NoCabenFilas(const DataGrid* g, int filas);
// The width (twips) that bar takes when it counts as shown, else 0.
using gridbar::AnchoBarraSi;

// Runs f after each resize of w (once the container has placed it).
void AlRedimensionar(QWidget* w, std::function<void()> f);

// What a book's print-options dialog gave its window, with the company name.
OpcionesImpreso OpcionesDe(const impresion::Opciones& o);
// The data rows of a grid as it shows them, the bold ones marked by column
// colNegrita; the grid's current row follows the printing.
FilasRejilla FilasDe(DataGrid* g, int colNegrita);


// The entry commands of a book, on the entry chosen in its grid:
// deletion refuses in a closed year whatever the row, does nothing for
// entry 0, asks, and reports whether it was done. A deletion that fails
// has shown its own message.
enum class Eliminacion { NoPedida, Fallida, Hecha };
Eliminacion Elimina(int NAs);
// The same, but entry 0 is asked for too: the question names the number,
// and Yes then deletes nothing (reported as done).
Eliminacion EliminaNombrado(int NAs);
inline bool ConfirmaYElimina(int NAs) { return Elimina(NAs) == Eliminacion::Hecha; }
void AbreEnEditor(int NAs);

}  // namespace books
