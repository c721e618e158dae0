#pragma once
// The colours of the "C" (collections) and "P" (payments) buttons of the
// main window: how close the nearest pending due date of each kind is.

#include "platform/db.h"

#include <QColor>
#include <QDate>
#include <QString>

class QPushButton;

namespace venc {

// How far the nearest pending due date of a kind lies from today on.
enum class Proximidad { Ninguno, Hoy, Semana, Mas };

// Over Vencimientos of the company file: the first pending row ("Cobrado"
// and "Pagado" are settled) of that Tipo with FechaV from hoy on, by the
// FechaV index. A null FechaV or Situacion counts for nothing.
Proximidad ProximoVencimiento(db::Connection& bavar, const QString& tipo, const QDate& hoy);

// Orange today, yellow within 7 days, green later; Ninguno gives an
// invalid colour (the button's own face).
QColor ColorDe(Proximidad p);

// Puts the colour on the button; an invalid colour brings its face back.
void PonerColor(QPushButton* b, const QColor& c);

// Form1.ColorVenc: both buttons from the company file and today's date.
// Reports a failure as "Error: " + its description; a button not yet
// coloured keeps its colour.
void ColorVenc(QPushButton* cobros, QPushButton* pagos);

}  // namespace venc
