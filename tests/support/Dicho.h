#pragma once
// The words a window says when it is brought up to what is open, as the
// tests expect them: read when called, so call it while the company and
// year it names are open.

#include "platform/msgbox.h"
#include "shell/Vinculo.h"

#include <QStringList>
#include <vector>

namespace testsupport {

inline QString Dicho(const QStringList& vaciados = {}, const QStringList& conservados = {},
                     const QStringList& cambiados = {}, const QString& guardado = {}, const QString& sinHacer = {}) {
    vinculo::Recuento r;
    r.vaciados = vaciados;
    r.conservados = conservados;
    r.cambiados = cambiados;
    return vinculo::Dicho(r, guardado, sinHacer);
}

// sinHacer: what the press would have done, for one that saves nothing ("impreso").
inline QString Cerrada(const QString& sinHacer = {}) {
    vinculo::Recuento r;
    r.cerrada = true;
    return vinculo::Dicho(r, {}, sinHacer);
}

// Whether a box is the words of a refill.
inline bool EsDicho(const QString& t) {
    return t.startsWith(QStringLiteral("La empresa, el ejercicio o los asientos abiertos han cambiado"));
}

// The boxes a window bound to what was open showed before telling the user
// that it changed: each is about what was open. Before the words, any box;
// with no words at all, any question (a message alone may be one that
// holds whatever is open).
inline QStringList AntesDelDicho(const std::vector<msgbox::Shown>& cajas) {
    QStringList out;
    bool dicho = false;
    for (const msgbox::Shown& c : cajas) dicho = dicho || EsDicho(c.text);
    for (const msgbox::Shown& c : cajas) {
        if (EsDicho(c.text)) break;
        if (dicho || (c.style & 7) != msgbox::vbOKOnly) out << c.text;
    }
    return out;
}

}  // namespace testsupport
