#pragma once
// Windows of other parts that show what this part changes register here to
// hear of it: the entry editor refills its account lists when a subaccount
// is added, the posting window and the entry editor refill their concept
// lists when a concept changes. One listener per name; registering again
// replaces it.

#include <QString>
#include <functional>

namespace accounts {

enum class Aviso { SubcuentaNueva, Conceptos };

void Suscribir(Aviso a, const QString& quien, std::function<void()> f);
void Desuscribir(Aviso a, const QString& quien);
// Runs every listener of that kind, in the order of their names.
void Avisar(Aviso a);

}  // namespace accounts
