#pragma once
// Building the shell's windows on their elastic container.

#include "platform/elastic.h"
#include "shell/Ventana.h"

#include <QString>
#include <QStringList>
#include <QPushButton>

class QComboBox;
#include <exception>
#include <type_traits>

namespace controles {

// The window's container, filling it and designed at that size (twips),
// in the window font; the window takes that size.
using ventana::Contenedor;

// A control with a caption (label, button, option, check box) placed on the
// container; a button presses only when clicked or focused (Space or
// Enter), never as the dialog's default.
template <class T>
T* Coloca(elastic::Elastic* c, const char* nombre, const QString& texto, int left, int top, int width, int height,
          double fuente = 0) {
    auto* w = new T(texto, c);
    w->setObjectName(QString::fromLatin1(nombre));
    if constexpr (std::is_base_of_v<QPushButton, T>) {
        w->setAutoDefault(false);
        ventana::PulsaConEnter(w);
    }
    c->Place(w, left, top, width, height, fuente);
    return w;
}

// A control without a caption.
template <class T>
T* Coloca(elastic::Elastic* c, const char* nombre, int left, int top, int width, int height) {
    auto* w = new T(c);
    w->setObjectName(QString::fromLatin1(nombre));
    c->Place(w, left, top, width, height);
    return w;
}

// "Error: " + the description, OK button (the caller's busy guard has gone).
using ventana::MuestraError;

// A drop-down list of those items, nothing chosen, 315 twips high.
QComboBox* Lista(elastic::Elastic* c, const char* nombre, const QStringList& items, int left, int top, int width);
// A hidden list beside a visible one (the numbers of the names it shows).
QComboBox* Oculta(QWidget* padre, const char* nombre);

}  // namespace controles
