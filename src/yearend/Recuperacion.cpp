/*
 * Binds two journal kinds to their recovery functions; the conversion's goes through a lambda, so
 * that Module1::ClaveBD() is called at recovery, not at registration.
 */
#include "yearend/Recuperacion.h"

#include "platform/opjournal.h"
#include "shell/Module1.h"
#include "yearend/Conversion.h"
#include "yearend/Ejercicios.h"

namespace yearend {

void RegistraRecuperaciones() {
    opjournal::registerKind(kConversion, [](const QString& carpeta, const QJsonObject& registro) {
        return RecuperaConversion(carpeta, registro, Module1::ClaveBD());
    });
    opjournal::registerKind(kCreacion, RecuperaCreacion);
}

}  // namespace yearend
