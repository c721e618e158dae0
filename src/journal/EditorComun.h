#pragma once
// Small pieces the editor's windows share: their elastic container, the
// title band, labels, boxes and buttons placed in twips, the digit filter
// and the error box.

#include <QString>
#include <exception>

class QLabel;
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

// A key of a digits-only field: its code, in decimal, occurs in
// "48,49,50,51,52,53,54,55,56,57" (the digits and the codes 1 to 9).
bool CifraAdmitida(int keyAscii);

// "Error: " + the description, OK button and the given icon.
void MuestraError(const std::exception& e, int icono = 0);

}  // namespace journal
