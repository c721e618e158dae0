#pragma once
// The words a window says when it is brought up to what is open, as the
// tests expect them: read when called, so call it while the company and
// year it names are open.

#include "shell/Vinculo.h"

#include <QStringList>

namespace testsupport {

inline QString Dicho(const QStringList& vaciados = {}, const QStringList& conservados = {},
                     const QStringList& cambiados = {}, const QString& guardado = {}) {
    vinculo::Recuento r;
    r.vaciados = vaciados;
    r.conservados = conservados;
    r.cambiados = cambiados;
    return vinculo::Dicho(r, guardado);
}

inline QString Cerrada() {
    vinculo::Recuento r;
    r.cerrada = true;
    return vinculo::Dicho(r);
}

}  // namespace testsupport
