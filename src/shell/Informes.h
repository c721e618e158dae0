#pragma once
// What the report windows of several subsystems share (the books, the
// income and expense analyses, the tax books): the report grid and the
// width its columns may take, drop-down lists, date pickers bounded
// to the open year, the sector box and printing under the printer dialog.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class DataGrid;
class QComboBox;
class QLabel;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
}
namespace printer {
class PageSurface;
}

namespace ventana {

QComboBox* Lista(elastic::Elastic* c, const QString& nombre, int left, int top, int width, int height);
inputs::DatePicker* Fecha(elastic::Elastic* c, const QString& nombre, int left, int top, int width, int height);
// The drop-down calendar colours of the option dialogs.
void ColoresCalendario(inputs::DatePicker* p);
// Limits the picker to the open year and sets the date.
void LimitaAlEjercicio(inputs::DatePicker* p, bool alFinal);
// Both pickers limited to the open year: a period chosen within it stays;
// pickers not limited yet, or holding a period outside it, take the whole
// year.
void PeriodoAlEjercicio(inputs::DatePicker* desde, inputs::DatePicker* hasta);
// An empty item, then every sector of the open year in name order; a
// failure to read them is shown and leaves the empty item alone.
void CajaSectores(QComboBox* combo);

// The grid of a report: read-only, heading row 1.5 times as high. Its
// letters are the window font's, face and size, unless its window designed
// it in a face and size of its own ("Arial Narrow" 9), which it keeps,
// scaled with the window.
DataGrid* Rejilla(elastic::Elastic* c, const QString& nombre, int left, int top, int width, int height,
                  const QString& cara = QString(), double puntos = 0);
// The width inside the grid's frame (twips): what its columns may take.
int AnchoInterior(const DataGrid* g);
// Heading texts and the look of the columns.
void Columnas(DataGrid* g, const QStringList& titulos);

// Selects the entry with that text; nothing selected when none has it.
void EligeTexto(QComboBox* combo, const QString& texto);

// Printing a report: the printer dialog under the hourglass, then each copy
// as a job of its own (dibuja returns false to print no more copies). A copy
// that fails is abandoned and the failure shown as "Error: " + its
// description in a box of that style; copies already ended stay printed.
// A cancelled printer dialog prints nothing and says nothing, unless
// cancelarEsError: then it is reported like a failure.
void Imprime(QWidget* ventana, int estilo, const std::function<bool(printer::PageSurface&)>& dibuja,
             bool cancelarEsError = false);

}  // namespace ventana
