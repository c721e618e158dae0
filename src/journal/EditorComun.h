#pragma once
// Small pieces the editor's windows share: their elastic container, the
// title band, labels, boxes and buttons placed in twips, the digit filter
// and the error box.

#include <QString>
#include <exception>

class QColor;
class QLabel;
class QPixmap;
class QPushButton;
class QWidget;
namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

namespace journal {

elastic::Elastic* Contenedor(QWidget* ventana, int ancho, int alto);
elastic::Elastic* Banda(elastic::Elastic* c, const QString& texto, int left, int top, int width, int height);
QLabel* Etiqueta(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top, int width,
                 int height = 255);
inputs::TextBox* Caja(elastic::Elastic* c, const QString& nombre, int left, int top, int width, int height = 315);
QPushButton* Boton(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top,
                   int width = 1215, int height = 375);

// A toolbar picture: the glyph on a rounded key; an empty text draws a
// printer.
QPixmap GlifoBoton(const QString& texto, const QColor& color);

// The letter size of an entry window: FontSize/<clave> of NorvaltaPro
// (default 9), kept within these bounds; the zoom buttons move it by a step
// and store what the container then reports.
inline constexpr double kLetraMin = 6, kLetraMax = 20;
void LetraInicial(elastic::Elastic& c, const QString& clave);
void ZoomVentana(elastic::Elastic& c, double paso, const QString& clave);

// A key of a digits-only field: its code, in decimal, occurs in
// "48,49,50,51,52,53,54,55,56,57" (the digits and the codes 1 to 9).
bool CifraAdmitida(int keyAscii);

// "Error: " + the description, OK button and the given icon.
void MuestraError(const std::exception& e, int icono = 0);

}  // namespace journal
