#pragma once
// What the windows of this part share: placing controls on an elastic
// container, the title band, and the failure report.

#include <QString>
#include <exception>

class QLabel;
class QPushButton;
class QWidget;
namespace elastic {
class Elastic;
}

namespace accounts {

// The window's main container, filling it, designed at that size (twips).
elastic::Elastic* Contenedor(QWidget* ventana, const QString& nombre, int ancho, int alto);
// The title band: the text drawn at 14 points on a band of its own.
elastic::Elastic* Banda(elastic::Elastic* c, const QString& texto, int left, int top, int width, int height);
QLabel* Etiqueta(elastic::Elastic* c, const QString& texto, int left, int top, int width, int height = 255);
QPushButton* Boton(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top,
                   int width = 1215, int height = 375);
// The open company's name as the main window holds it, for printed headings.
QString NombreEmpresa();
// "Error: " + the description (the database password never shown).
void MuestraError(const std::exception& e, int estilo);

}  // namespace accounts
