#pragma once
// The refill on activation of a window that keeps what was typed: the user
// hears of it only when the refill emptied a field (what is open lacks what
// it named), and then which.

#include "platform/msgbox.h"
#include "shell/Vinculo.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>

namespace vinculo {

inline void AlDiaAlActivar(QWidget* ventana, Vinculo& v, std::function<void()> refill, Campos campos) {
    AlDiaAlActivar(ventana, v, [refill = std::move(refill), campos = std::move(campos)] {
        const QStringList vaciados = Vaciados(campos, refill);
        if (!vaciados.isEmpty()) msgbox::MsgBox(AvisoPuestaAlDia(vaciados), msgbox::vbInformation);
    });
}

}  // namespace vinculo
