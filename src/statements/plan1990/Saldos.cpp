/*
 * Looks on disk for the file of year N-1; a path that cannot be worked out counts as no file.
 */
#include "statements/plan1990/Saldos.h"

#include "shell/Module1.h"

#include <QFileInfo>

namespace plan1990 {

bool HayEjercicioAnterior(int ejercicio) {
    try {
        return QFileInfo::exists(Module1::RutaEjercicio(ejercicio - 1));
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace plan1990
