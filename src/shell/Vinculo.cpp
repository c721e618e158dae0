#include "shell/Vinculo.h"

#include "platform/msgbox.h"
#include "shell/Module1.h"

namespace vinculo {

namespace {
unsigned long long cambios = 0;
}

void DatosCambiados() { ++cambios; }

void Vinculo::Tomar() {
    carpeta_ = Module1::CarpetaEmpresa;
    ejercicio_ = Module1::EjercicioActual;
    cambios_ = cambios;
}

bool Vinculo::Vigente() const {
    if (carpeta_ != Module1::CarpetaEmpresa || cambios_ != cambios) return false;
    return alcance_ == Alcance::Empresa || ejercicio_ == Module1::EjercicioActual;
}

bool Vinculo::Desfasada(const std::function<void()>& rehacer, bool cerrada) {
    if (Vigente()) return false;
    Tomar();
    if (rehacer) rehacer();
    msgbox::MsgBox(cerrada ? AvisoCerrada() : AvisoPuestaAlDia(), msgbox::vbInformation);
    return true;
}

bool FechasDelEjercicio(QDate& desde, QDate& hasta) {
    const QDate& ini = Module1::InicioEjercicio;
    const QDate& fin = Module1::FinEjercicio;
    if (!desde.isValid() || !hasta.isValid() || !ini.isValid() || !fin.isValid()) return false;
    if (desde >= ini && hasta <= fin) return false;
    desde = ini;
    hasta = fin;
    return true;
}

QString AvisoPuestaAlDia() {
    return QStringLiteral("La empresa, el ejercicio o los asientos abiertos han cambiado desde que se llenó esta "
                          "ventana: se ha puesto al día y no se ha guardado nada.");
}

QString AvisoCerrada() {
    return QStringLiteral("La empresa, el ejercicio o los asientos abiertos han cambiado desde que se llenó esta "
                          "ventana: se ha cerrado y no se ha guardado nada.");
}

}  // namespace vinculo
