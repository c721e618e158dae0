#pragma once
// What a window was filled from: the company folder and fiscal year open at
// the time, and the count of each kind of rewrite in place (renumbering,
// restore, closing, conversion) made by then. A window that holds entries,
// lines or rows keeps one; before it writes it asks whether that is still
// what is open, and if not it is refilled or closed, the user is told, and
// nothing is written.
//
// A rewrite says what it changed, and a window says what it holds: a
// renumbering concerns only the windows that hold entry numbers, so a
// return or a budget comparison filled before it still stands.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

class QWidget;

namespace vinculo {

enum class Alcance {
    Ejercicio,  // rows of one year: the company and the year
    Empresa,    // rows of the company file alone: the year may change under it
};

// What a rewrite in place changed, and what a window's rows depend on.
enum Cambio : unsigned {
    Nada = 0,                   // a window holding only what no rewrite touches
    NumerosDeAsiento = 1u << 0,  // an entry number may now name another entry, or none
    Cifras = 1u << 1,           // lines and their amounts (closing, its undoing)
    NumerosDeSubcuenta = 1u << 2,  // subaccounts under other numbers (conversion)
    Todo = ~0u,                 // the company's data replaced (restore): every window
};

// A field of a window that a refill may empty: the name the user knows it
// by (its caption) and what it holds now, empty for nothing.
struct Campo {
    QString nombre;
    std::function<QString()> valor;
    // A list of rows: one that holds rows after the refill was replaced by
    // what is open, one left without rows was emptied.
    bool filas = false;
};
using Campos = std::vector<Campo>;

// What a refill did with what the window held, each field named once under
// the one thing that befell it.
struct Recuento {
    QStringList conservados;  // held something and hold it still
    QStringList vaciados;     // held what is not in what is open: now empty
    QStringList cambiados;    // now hold what is open's in place of what they held (the open year's dates)
    bool cerrada = false;     // the window closed instead of refilling
    // Other windows the refill closed, each said as what became of the work
    // the user had left in it ("la ventana de ... sin ... nada").
    QStringList otrasCerradas;
    // Another's fields added: a name already said is not said again, and
    // emptied outranks changed, changed outranks kept.
    Recuento& operator+=(const Recuento& o);
};

// Runs the refill between two readings of the fields and says what became
// of each that held something. A window's fields are read from its own
// controls by CamposDe (shell/CamposPropios.h), never listed by hand.
Recuento Recontar(const Campos& campos, const std::function<void()>& rehacer);
// A refill that closes the window.
Recuento Cerrar(QWidget* ventana);

class Vinculo {
public:
    // A window that holds entries depends on every rewrite; one that holds
    // less says so.
    explicit Vinculo(Alcance a = Alcance::Ejercicio, unsigned depende = Todo);
    // Each one alive is known, so that the windows' registry finds the
    // bindings a window holds (its members) without the window naming them.
    Vinculo(const Vinculo& o);
    Vinculo& operator=(const Vinculo& o) = default;
    ~Vinculo();

    // Filled now, from what is open.
    void Tomar();
    // Still what is open.
    bool Vigente() const;
    // The question before a command. When the window's data is no longer
    // what is open: takes what is open, runs rehacer (the window refilled,
    // or closed), tells the user what is open now and what the refill kept,
    // emptied or changed, and returns true: the caller writes nothing on
    // this press. Silent, and false, while the data stands. guardado names
    // what the window saved before it asked, for one that must; sinHacer
    // what the press would have done, for a press that does not save (a
    // print: "impreso").
    bool PuestaAlDia(const std::function<Recuento()>& rehacer, const QString& guardado = {},
                     const QString& sinHacer = {});

    const QString& Carpeta() const { return carpeta_; }
    Alcance alcance() const { return alcance_; }
    int Ejercicio() const { return ejercicio_; }

private:
    Alcance alcance_;
    unsigned depende_;
    QString carpeta_;
    int ejercicio_ = 0;
    std::array<unsigned long long, 4> cambios_{};
};

// A refill and the message that tells the user what it did, whatever event
// it runs in: no user's event reaches any window until the message has been
// answered (the refill runs no event loop), and a window the refill closes,
// or another it unloads, is deleted only after the event has been
// delivered. Every refill after a switch goes through here. A print or an
// export being pressed says so in place of sinHacer.
void Decir(const std::function<Recuento()>& rehacer, const QString& guardado = {}, const QString& sinHacer = {});

// The refill when the window is activated: the first click into it after
// what is open changed refills it and tells the user, as the question before
// a command does; the press that follows acts on what is open. Silent while
// its data stands. sinHacer: what the click would have done in a window that
// saves nothing (a print: "impreso"), so that its words are those of its
// press.
void PuestaAlDiaAlActivar(QWidget* ventana, Vinculo& v, std::function<Recuento()> refill,
                          const QString& sinHacer = {});

// What a press saves nothing of, by the caption of its command: "impreso"
// for a print, "exportado" for an export; empty for any other.
QString SinHacerDe(const QString& rotulo);
// A command that only closes its window (Salir, Cancelar).
bool SoloCierra(const QString& rotulo);
// The activation being delivered comes with a click that may only close
// the window (on a command that only closes it, or on its frame, where its
// close box is): the refill waits, the click closes the window, and
// anything else the user does in it, or the pointer entering it from the
// frame, first runs rellenar in its place. True when it waits.
bool EsperarAlCierre(QWidget* ventana, std::function<void()> rellenar);

// While a switch of company or year runs (its own events go on), a window
// activated meanwhile is refilled once the switch has ended, not halfway.
class Cambiando {
public:
    Cambiando();
    ~Cambiando();
    Cambiando(const Cambiando&) = delete;
    Cambiando& operator=(const Cambiando&) = delete;
};

// The bindings alive within the bytes [begin, begin + size): those of the
// object that lies there.
std::vector<const Vinculo*> Dentro(const void* begin, size_t size);

// The dates of a window that fills itself from the open year: a range that
// does not lie within that year (one chosen in the year open before a
// switch) becomes the whole of it. Invalid dates stay. True when it changed.
bool FechasDelEjercicio(QDate& desde, QDate& hasta);

// Called by what rewrites the open data in place, with what it changed:
// every window filled before that depends on it no longer stands.
void DatosCambiados(unsigned que = Todo);

// The words of a refill: what is open now (the company's name and the
// year), that nothing was written (or only what guardado names; or, for a
// press that does not write, that nothing was sinHacer), and what the
// refill kept, emptied and changed.
QString Dicho(const Recuento& r, const QString& guardado = {}, const QString& sinHacer = {});

}  // namespace vinculo
