#pragma once
// What a window was filled from: the company folder and fiscal year open at
// the time, and the count of rewrites in place (renumbering, restore,
// closing) made by then. A window that holds entries, lines or rows keeps
// one; before it writes it asks whether that is still what is open, and if
// not it is refilled or closed, the user is told, and nothing is written.

#include <QDate>
#include <QString>
#include <functional>

namespace vinculo {

enum class Alcance {
    Ejercicio,  // rows of one year: the company, the year and the rewrites count
    Empresa,    // rows of the company file alone: the year may change under it
};

class Vinculo {
public:
    explicit Vinculo(Alcance a = Alcance::Ejercicio) : alcance_(a) { Tomar(); }

    // Filled now, from what is open.
    void Tomar();
    // Still what is open.
    bool Vigente() const;
    // Before a write. When the window's data is no longer what is open:
    // takes what is open, runs rehacer (the window refilled, or closed),
    // tells the user and returns true; the caller then writes nothing.
    // cerrada picks the words for a window that closed.
    bool Desfasada(const std::function<void()>& rehacer, bool cerrada = false);

    const QString& Carpeta() const { return carpeta_; }
    int Ejercicio() const { return ejercicio_; }

private:
    Alcance alcance_;
    QString carpeta_;
    int ejercicio_ = 0;
    unsigned long long cambios_ = 0;
};

// The dates of a window that fills itself from the open year: a range that
// does not lie within that year (one chosen in the year open before a
// switch) becomes the whole of it. Invalid dates stay. True when it changed.
bool FechasDelEjercicio(QDate& desde, QDate& hasta);

// Called by what rewrites the open data in place (renumbering, restore,
// closing and its undoing): every window filled before no longer stands.
void DatosCambiados();

// What the user is told.
QString AvisoPuestaAlDia();
QString AvisoCerrada();

}  // namespace vinculo
