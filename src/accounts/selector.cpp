/*
 * Keeps one receiver per caller code in a map shared by the whole program and runs it when an
 * account is handed over. Registrar and Quitar maintain the map, Elegir derives the values from an
 * account number, and Entregar finds the receiver by code, asks whether its window is open and
 * then lets it write.
 */
#include "accounts/selector.h"

#include <map>
#include <stdexcept>

namespace accounts::selector {

namespace {
std::map<QString, Receptor>& receptores() {
    // Built on first use, so a registration made during static initialisation finds it ready.
    static std::map<QString, Receptor> r;
    return r;
}
}  // namespace

Eleccion Elegir(const QString& nombre, const QString& NCuenta, const QString& modoArea) {
    Eleccion e;
    e.Nombre = nombre;
    e.NCuenta = NCuenta;
    // For "4300001" the mode "Plan" gives "3", the second character, and other modes give "4"; a
    // number too short gives "".
    e.Area = NCuenta.mid(modoArea == u"Plan" ? 1 : 0, 1);
    e.Clase = NCuenta.startsWith(u'2') ? QStringLiteral("P") : QStringLiteral("C");
    return e;
}

const QStringList& Codigos() {
    static const QStringList c = {
        QStringLiteral("F7"),   QStringLiteral("F3"),   QStringLiteral("F60A"), QStringLiteral("F60B"),
        QStringLiteral("F74A"), QStringLiteral("F74B"), QStringLiteral("F76A"), QStringLiteral("F76B"),
        QStringLiteral("F89"),  QStringLiteral("F99"),
    };
    return c;
}

bool Modal(const QString& origen) {
    return origen == u"F3" || origen == u"F76A" || origen == u"F76B";
}

void Rechazar(const Eleccion& e) {
    throw std::runtime_error(
        QStringLiteral("La subcuenta %1 %2 no está en la lista.").arg(e.NCuenta, e.Nombre.trimmed()).toStdString());
}

void Registrar(const QString& origen, Receptor r) {
    if (Codigos().contains(origen)) receptores()[origen] = std::move(r);
}

void Quitar(const QString& origen) { receptores().erase(origen); }

bool Registrado(const QString& origen) { return receptores().count(origen) > 0; }

bool Entregar(const QString& origen, const Eleccion& e) {
    const auto it = receptores().find(origen);
    if (it == receptores().end() || !it->second.Escribir) return false;
    const Receptor r = it->second;  // the receiver may register again while it writes
    if (!r.Abierto || !r.Abierto()) return false;
    r.Escribir(e);
    return true;
}

}  // namespace accounts::selector
