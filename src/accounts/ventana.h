#pragma once
// What the windows of this part share beyond the common window pieces.

#include "shell/Ventana.h"

#include <QString>

namespace accounts {

using ventana::Banda;
using ventana::Boton;
using ventana::Contenedor;
using ventana::MuestraError;
// A label without a name of its own.
inline QLabel* Etiqueta(elastic::Elastic* c, const QString& texto, int left, int top, int width, int height = 255) {
    return ventana::Etiqueta(c, QString(), texto, left, top, width, height);
}
// The open company's name as the main window holds it, for printed headings.
QString NombreEmpresa();

}  // namespace accounts
