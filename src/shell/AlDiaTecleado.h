#pragma once
// A window brought up to date when it is next activated after a switch
// keeps what was typed where what is open still has it. When it held
// something typed the user is told at once, with the fields the refill
// emptied: the press that follows is made knowing what is open.

#include "platform/msgbox.h"
#include "shell/Vinculo.h"

namespace vinculo {

inline void RehacerTecleado(const Campos& campos, const std::function<void()>& rehacer) {
    bool habia = false;
    for (const Campo& c : campos) habia = habia || !c.valor().isEmpty();
    const QStringList vaciados = Vaciados(campos, rehacer);
    if (habia) msgbox::MsgBox(AvisoPuestaAlDia(vaciados), msgbox::vbInformation);
}

}  // namespace vinculo
