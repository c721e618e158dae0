/*
 * Decides what dropping one account on another does to the entry being posted, without touching a
 * window. Soltar edits the lines and DH directly and returns flags that tell the caller what to
 * show, close or forget. It tests for a closed year first, then adds to an open entry, and
 * otherwise writes the first two lines of a fresh one; each refusal returns before the lines or DH
 * change. The other two functions read the database for the board: its lists of accounts and the
 * balance of one account.
 */
#include "board/Soltar.h"

#include "platform/db.h"
#include "platform/format.h"
#include "shell/Aparcada.h"

#include <algorithm>

namespace board {

namespace {

const QString kCerrado =
    QStringLiteral("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio.");

// Tests just the length, after trimming: nine characters of whatever kind pass.
bool usable(const QString& numero) { return numero.trimmed().size() == 9; }

QString inutil(const QString& nombre) {
    return QStringLiteral("Hay un error en la Cuenta ") + nombre.trimmed() + QStringLiteral(", por lo que no podrá utilizarla.");
}

// Only a blank cell counts as missing; a typed 0 is an amount.
bool sinImporte(const QString& celda) { return celda.trimmed().isEmpty(); }

void poner(journal::Lineas& l, int fila, const Fila& f) {
    l(fila, journal::kSubcuenta) = f.nombre;
    l(fila, journal::kNCuenta) = f.numero;
}

}  // namespace

Efecto Soltar(const Soltada& s, journal::Lineas& l, QString& DH, const std::function<void()>& aviso) {
    Efecto e;
    if (s.cerrado) {
        e.mensaje = kCerrado;
        e.cerrarTodo = true;
        return e;
    }
    const Fila arrastrada{s.CuentaL, s.CuentaN};
    // A drop inside list 3 or 6 (repite) repeats a posting against the last cash or bank account.
    // Inside list 0 or 2 (propia02) the dragged account takes the place the target has in other
    // drops.
    const bool propia = s.Index == s.Indice;
    const bool repite = propia && (s.Index == 3 || s.Index == 6);
    const bool propia02 = propia && (s.Index == 0 || s.Index == 2);
    const bool ingresoGasto = s.Index == 3 || s.Index == 6;

    // Without a remembered cash or bank account there is nothing to repeat, and the empty effect
    // leaves the board as it is.
    if (repite && s.CSigue.isEmpty()) return e;

    if (!repite && s.cargado) {
        // Adding to the open entry.
        const int r = l.n();
        if (r == 0 || (sinImporte(l(r, journal::kDebe)) && sinImporte(l(r, journal::kHaber)))) {
            e.mensaje = QStringLiteral("No ha completado los dos primeros apuntes.");
            e.mostrar = true;
            return e;
        }
        std::vector<Fila> nuevas;
        auto comprobar = [&](const Fila& f) {
            if (usable(f.numero)) return true;
            e.mensaje = inutil(f.nombre);
            return false;
        };
        const QString nombre1 = l(1, journal::kSubcuenta);
        const QString nombre2 = r >= 2 ? l(2, journal::kSubcuenta) : QString();
        if (s.objetivo.nombre == nombre1 && s.CuentaL.isEmpty()) {
            if (!comprobar(s.filaOrigen)) return e;
            nuevas = {s.filaOrigen};
        } else if (s.objetivo.nombre == nombre1) {
            if (!comprobar(arrastrada)) return e;
            nuevas = {arrastrada};
            DH = propia02 ? QStringLiteral("H2") : QStringLiteral("H");
        } else if (nombre2 == s.filaOrigen.nombre) {
            if (!comprobar(s.objetivo)) return e;
            nuevas = {propia02 ? arrastrada : s.objetivo};
            DH = propia02 ? QStringLiteral("D2") : QStringLiteral("D");
        } else if (nombre2 == s.CuentaL) {
            if (!comprobar(s.objetivo)) return e;
            nuevas = {s.objetivo};
            DH = QStringLiteral("D");
        } else if (s.objetivo.numero == s.CuentaN) {
            // The account was dropped on itself. Plans 472 and 477 may still be added alone, on a
            // fixed side; for others the drag is forgotten.
            const QString plan = journal::CuentaPlan(s.objetivo.numero);
            if (plan == QLatin1String("472")) {
                DH = QStringLiteral("D");
            } else if (plan == QLatin1String("477")) {
                DH = QStringLiteral("H");
            } else {
                e.olvidar = true;
                return e;
            }
            nuevas = {s.objetivo};
        } else {
            // Neither account is in the entry, so both are added and both must be usable.
            if (!comprobar(s.objetivo) || !comprobar(s.filaOrigen)) return e;
            nuevas = propia ? std::vector<Fila>{s.filaOrigen, arrastrada} : std::vector<Fila>{s.objetivo, s.filaOrigen};
            DH = QStringLiteral("DOS");
        }
        // With two lines filas is 3: adding two reaches 5 and widens the grid, adding one gives 4
        // and doesn't. A grid already at five rows is not widened again.
        const int filas = r + 1;  // with the heading row
        e.ensanchar = filas < 5 && filas + int(nuevas.size()) >= 5;
        for (const Fila& f : nuevas) {
            journal::Linea x;
            x[journal::kFecha] = l(1, journal::kFecha);
            x[journal::kSubcuenta] = f.nombre;
            x[journal::kConcepto] = l(1, journal::kConcepto);
            x[journal::kNCuenta] = f.numero;
            l.anadir(x);
        }
        e.anadidas = true;
        e.mostrar = true;
        return e;
    }

    if (!repite) {
        // A drop on the dragged account itself.
        if (s.Indice == 3 || s.Indice == 6) {
            // For lists 3 and 6 the source list's current row is compared and the drop is just
            // ignored; for the others the picked-up account is compared and also forgotten.
            if (s.filaOrigen.numero == s.objetivo.numero) return e;
        } else if (s.objetivo.numero == s.CuentaN || s.CuentaN.isEmpty()) {
            e.olvidar = true;
            return e;
        }
    }

    if (!usable(s.objetivo.numero)) {
        e.mensaje = inutil(s.objetivo.nombre);
        return e;
    }
    if (!usable(s.CuentaN)) {
        e.mensaje = inutil(s.CuentaL);
        return e;
    }

    // With the posting window loaded, only a repeat gets this far, since the block above returns
    // in every case.
    if (!s.cargado) l = journal::Lineas(2);
    if (l.n() < 2) l.cortar(2);
    // CSigue holds the number and NCSigue the name, so the name goes first here.
    const Fila caja{s.NCSigue, s.CSigue};
    if (repite) {
        poner(l, 1, s.Index == 6 ? s.objetivo : caja);
        poner(l, 2, s.Index == 6 ? caja : s.objetivo);
    } else {
        // An empty aviso tests false, so callers may leave it out.
        if (aviso && s.objetivo.numero == s.CSigue && (s.Indice == 3 || s.Indice == 6)) aviso();
        poner(l, 1, propia02 ? arrastrada : s.objetivo);
        if (aviso && s.CuentaN == s.CSigue && ingresoGasto) aviso();
        poner(l, 2, propia02 ? s.objetivo : arrastrada);
    }
    DH = QStringLiteral("DOS");
    e.nueva = true;
    e.mostrar = true;
    return e;
}

ListasTablero LeerCuentasTablero(db::Connection& c, int ejercicio) {
    ListasTablero t;
    db::Statement s = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta, Aparcada, Desde FROM Cuentas"));
    while (s.step()) {
        t.vacia = false;
        const QString numero = s.text(0);
        // Taken before the parked test, so a parked account's serial counts too: 600000012 gives
        // 12.
        t.maxSerie = std::max(t.maxSerie, numero.right(5).toInt());
        if (Module1::SubcuentaAparcada(s.integer(2) != 0, s.integer(3), ejercicio)) continue;
        const int area = numero.left(1).toInt();
        // toInt gives 0 for a letter, so without the isDigit test such an account would land in
        // area 0. First digits 7 to 9 have no list.
        if (numero.isEmpty() || area < 0 || area > 6 || !numero.at(0).isDigit()) continue;
        t.areas[size_t(area)].push_back({s.text(1).trimmed(), numero});
    }
    // Accounts with equal names keep the order in which the query returned them.
    for (auto& a : t.areas)
        std::stable_sort(a.begin(), a.end(),
                         [](const Fila& x, const Fila& y) { return db::compareSpanish(x.nombre, y.nombre) < 0; });
    return t;
}

// With SaldoD 20 and SaldoH 100, an account starting with 3 gives 80 and one starting with 5 gives
// -80.
double SaldoCuenta(db::Connection& c, const QString& NCuenta) {
    db::Statement s = c.prepare(QStringLiteral("SELECT SaldoD, SaldoH FROM Mayor WHERE NCuenta = ?"));
    s.bind(1, NCuenta.trimmed());
    if (!s.step()) return 0;
    const QChar a = NCuenta.trimmed().isEmpty() ? QChar() : NCuenta.trimmed().at(0);
    const bool acreedora = a == QLatin1Char('0') || a == QLatin1Char('2') || a == QLatin1Char('3');
    return fmt::roundCents(acreedora ? s.real(1) - s.real(0) : s.real(0) - s.real(1));
}

}  // namespace board
