#pragma once
// Small pieces the editor's windows share: their elastic container, the
// title band, labels, boxes and buttons placed in twips, the digit filter
// and the error box.

#include "shell/Ventana.h"

#include <QString>
#include <exception>

class QColor;
class QKeyEvent;
class QLabel;
class QPixmap;
class QPushButton;
class QToolBar;
class QWidget;
namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

namespace journal {

using ventana::Banda;
using ventana::Boton;
using ventana::Caja;
using ventana::Contenedor;
using ventana::Etiqueta;

// A toolbar picture: the glyph on a rounded key; an empty text draws a
// printer.
QPixmap GlifoBoton(const QString& texto, const QColor& color);
// The image buttons of a toolbar on a container: lado twips square at the
// window's designed size, scaled as the container scales its letters.
void BotonesCuadrados(QToolBar* barra, int lado);

// The letter size of an entry window: FontSize/<clave> of NorvaltaPro
// (default 9), kept within these bounds; the zoom buttons move it by a step
// and store what the container then reports.
inline constexpr double kLetraMin = 6, kLetraMax = 20;
void LetraInicial(elastic::Elastic& c, const QString& clave);
void ZoomVentana(elastic::Elastic& c, double paso, const QString& clave);

// A key of a digits-only field: its code, in decimal, occurs in
// "48,49,50,51,52,53,54,55,56,57" (the digits and the codes 1 to 9).
bool CifraAdmitida(int keyAscii);

// Whether a concept box whose text is largo characters long refuses the
// key: once full (40), a typed character other than Backspace; keys that
// only edit or move, and Tab, which moves on, still work.
bool ConceptoLlenoRechaza(const QKeyEvent* k, qsizetype largo);

// "Error: " + the description, OK button and the given icon.
using ventana::MuestraError;

}  // namespace journal
