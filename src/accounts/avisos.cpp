/*
 * Keeps one callback per pair of kind and listener name in a single map, which subscribing
 * overwrites, unsubscribing erases from and Avisar reads.
 */
#include "accounts/avisos.h"

#include <map>
#include <vector>

namespace accounts {

namespace {
std::map<std::pair<Aviso, QString>, std::function<void()>>& oyentes() {
    static std::map<std::pair<Aviso, QString>, std::function<void()>> o;
    return o;
}
}  // namespace

void Suscribir(Aviso a, const QString& quien, std::function<void()> f) { oyentes()[{a, quien}] = std::move(f); }

void Desuscribir(Aviso a, const QString& quien) { oyentes().erase({a, quien}); }

void Avisar(Aviso a) {
    // Being a copy, it still runs a listener that an earlier one has just unsubscribed.
    std::vector<std::function<void()>> lista;  // a listener may change the registry
    for (const auto& [clave, f] : oyentes())
        if (clave.first == a && f) lista.push_back(f);
    for (const auto& f : lista) f();
}

}  // namespace accounts
