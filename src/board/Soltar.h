#pragma once
// The drop of an account on an account of a board list, as a rule over the
// posting window's lines: which lines it writes or appends, the amount mode
// DH, and what the board then does. No window here.

#include "journal/Posting.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace board {

struct Fila {
    QString nombre;
    QString numero;
};

struct Soltada {
    int Index = 0;    // the list dropped on
    int Indice = 0;   // the list the drag started from
    Fila objetivo;    // the row dropped on
    Fila filaOrigen;  // the current row of the source list
    QString CuentaL;  // the account picked up
    QString CuentaN;
    QString CSigue;  // the cash or bank account of the last posting
    QString NCSigue;
    bool cerrado = false;  // the open year is closed
    bool cargado = false;  // the posting window is loaded
};

struct Efecto {
    QString mensaje;          // one information box, when not empty
    bool cerrarTodo = false;  // every list closes (closed year)
    bool olvidar = false;     // the picked-up account is forgotten
    bool nueva = false;       // a fresh entry: next entry number, DH "DOS"
    bool anadidas = false;    // lines appended: the amount goes to 0 and takes the focus
    bool ensanchar = false;   // the grid reaches five rows: one scroll-bar width wider
    bool mostrar = false;     // the posting window is shown with its labels refreshed
};

// Applies the drop to the posting window's lines l and DH. aviso shows the
// repeat tip when it is due and the user has not switched it off.
Efecto Soltar(const Soltada& s, journal::Lineas& l, QString& DH, const std::function<void()>& aviso = {});

// The seven lists as a fill leaves them: every account of its area that is
// not parked in that year, by name. maxSerie gets the highest serial of all.
struct ListasTablero {
    std::array<std::vector<Fila>, 7> areas;
    int maxSerie = 0;
    bool vacia = true;  // Cuentas has no row
};
ListasTablero LeerCuentasTablero(db::Connection& c, int ejercicio);

// The balance the board shows: credit minus debit for areas 0, 2 and 3,
// debit minus credit otherwise; 0 without a Mayor row.
double SaldoCuenta(db::Connection& c, const QString& NCuenta);

}  // namespace board
