/*
 * Gives a window one elastic container that fills it, and filters the keys typed into a decimal
 * field by rewriting the key code in place.
 */
#include "journal/Form4Ventana.h"

#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"

#include <QApplication>

#include <QVBoxLayout>

namespace journal {

void Contenedor(QWidget* ventana, elastic::Elastic& e, int ancho, int alto) {
    auto* v = new QVBoxLayout(ventana);
    v->setContentsMargins(0, 0, 0, 0);
    e.SetDesignSize(ancho, alto);
    e.ApplyWindowFont();
    v->addWidget(&e);
    ventana->resize(window::ToPixels(ancho), window::ToPixels(alto));
}

void FiltroDecimal(int& k) {
    const bool punto = inputs::PuntoDecimal();
    if (punto && k == ',') k = '.';
    if (!punto && k == '.') k = ',';
    const QString codes =
        QStringLiteral("48,49,50,51,52,53,54,55,56,57") + (punto ? QStringLiteral(",46") : QStringLiteral(",44"));
    // A substring search, so Backspace (8) passes because it occurs inside 48, while Enter (13)
    // occurs nowhere and is dropped.
    if (!codes.contains(QString::number(k))) {
        k = 0;
        for (int i = 0; i < 10; ++i) QApplication::beep();
    }
}

}  // namespace journal
