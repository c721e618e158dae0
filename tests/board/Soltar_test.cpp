/*
 * Checks what happens when an account is dropped on a list of the board, and how the board's lists
 * and balances are read. The drop is tested without windows: a table of cases sets up the state,
 * one call changes the lines and DH in place and returns its effects, and these are compared with
 * the row. The other tests read accounts from a test company's year database. Throughout, the
 * first digit of an account number is its area, which is also the index of its list.
 */
#include "board/Soltar.h"

#include "support/Fixture.h"

using namespace board;

namespace {

// Each row is a name and a nine-digit number whose first digit gives the list it belongs to:
// 157200001 is in list 1, 662800001 in list 6. In the two VAT accounts the digits 472 and 477
// follow that first one.
const Fila kBanco{"Banco", "157200001"};
const Fila kCaja{"Caja", "157000001"};
const Fila kLuz{"Luz", "662800001"};
const Fila kAgua{"Agua", "662800002"};
const Fila kVentas{"Ventas", "370000001"};
const Fila kProvA{"Prov A", "240000001"};
const Fila kProvB{"Prov B", "240000002"};
const Fila kProvC{"Prov C", "240000003"};
const Fila kCliente{"Cliente", "443000001"};
const Fila kIva{"IVA soportado", "447200001"};
const Fila kIvaRep{"IVA repercutido", "247700001"};
// One digit short, which makes it unusable. The blank at the end of its name is missing from the
// expected message, so the message trims it.
const Fila kMala{"Mala ", "15720001"};
// An empty name and number stand for nothing having been picked up.
const Fila kNada{};

const char* kCerradoMsg = "El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio.";
const char* kIncompleto = "No ha completado los dos primeros apuntes.";
const char* kMalaMsg = "Hay un error en la Cuenta Mala, por lo que no podrá utilizarla.";

// The entry open in the posting window: its lines by account, line 1 with a
// date and a concept, and amounts on every line when asked.
journal::Lineas abierta(const std::vector<Fila>& cuentas, bool importes) {
    // Lines count from 1 and the vector from 0, hence the shift by one below.
    journal::Lineas l(int(cuentas.size()));
    for (int f = 1; f <= l.n(); ++f) {
        l(f, journal::kSubcuenta) = cuentas[size_t(f - 1)].nombre;
        l(f, journal::kNCuenta) = cuentas[size_t(f - 1)].numero;
        if (importes) l(f, f == 2 ? journal::kHaber : journal::kDebe) = QStringLiteral("100,00");
    }
    l(1, journal::kConcepto) = QStringLiteral("Recibo");
    l(1, journal::kFecha) = QStringLiteral("15/03/2024");
    return l;
}

}  // namespace

// Every way a drop on a list ends: source and target list, the posting
// window's state (closed, or the lines open in it), the remembered cash
// account, and what the drop leaves in the lines, DH and the board.
TEST(BoardDrop, Scenarios) {
    // The posting window is either closed, open with lines that have no amounts, or open with
    // amounts.
    enum Ventana { Cerrada, SinImportes, ConImportes };
    // One row of the table: first the state before the drop, then what is expected of the lines,
    // DH, the message, the number of tips and the flags.
    struct Case {
        const char* name;
        int from, to;
        // "dragged" is what was picked up and "sourceRow" is the row given for the source list.
        // They can differ: with nothing picked up, case 1a appends the account of the source row.
        Fila dragged, target, sourceRow;
        Ventana ventana;
        std::vector<Fila> before;  // lines of the open entry
        const char* csigue;
        QStringList lines;  // names of the lines afterwards
        const char* DH;     // the open window starts with "DOS"
        const char* msg;
        int tips;
        bool fresh, shown, forget, widen;
        // Defaults to an open year, so only the rows about a closed one have to name it.
        bool closed = false;
    };
    const std::vector<Fila> kLuzBanco{kLuz, kBanco};
    // In a repeat, source, target and dragged account are the same and the remembered cash account
    // supplies the other line: Agua gives Agua and Banco, while Ventas in list 3 gives Banco
    // first. Widening is expected when the entry grows to four lines, by one line or by a pair,
    // and not again at the fifth.
    const std::vector<Case> cases = {
        // The posting window closed: a fresh two-line entry.
        {"bank onto expense", 1, 6, kBanco, kLuz, kBanco, Cerrada, {}, "", {"Luz", "Banco"}, "DOS", "", 0, true, true, false, false},
        {"remembered bank onto expense", 1, 6, kBanco, kLuz, kBanco, Cerrada, {}, "157200001", {"Luz", "Banco"}, "DOS", "", 1, true, true, false, false},
        {"income onto the remembered bank", 3, 1, kVentas, kBanco, kVentas, Cerrada, {}, "157200001", {"Banco", "Ventas"}, "DOS", "", 1, true, true, false, false},
        {"income onto another bank", 3, 1, kVentas, kCaja, kVentas, Cerrada, {}, "157200001", {"Caja", "Ventas"}, "DOS", "", 0, true, true, false, false},
        {"creditor onto creditor", 2, 2, kProvA, kProvB, kProvB, Cerrada, {}, "", {"Prov A", "Prov B"}, "DOS", "", 0, true, true, false, false},
        {"bank onto cash", 1, 1, kBanco, kCaja, kCaja, Cerrada, {}, "", {"Caja", "Banco"}, "DOS", "", 0, true, true, false, false},
        {"account onto itself", 1, 1, kBanco, kBanco, kBanco, Cerrada, {}, "", {}, "", "", 0, false, false, true, false},
        {"nothing picked up", 1, 6, kNada, kLuz, kBanco, Cerrada, {}, "", {}, "", "", 0, false, false, true, false},
        {"repeat expense", 6, 6, kAgua, kAgua, kAgua, Cerrada, {}, "157200001", {"Agua", "Banco"}, "DOS", "", 0, true, true, false, false},
        {"repeat income", 3, 3, kVentas, kVentas, kVentas, Cerrada, {}, "157200001", {"Banco", "Ventas"}, "DOS", "", 0, true, true, false, false},
        {"repeat without a cash account", 6, 6, kAgua, kAgua, kAgua, Cerrada, {}, "", {}, "", "", 0, false, false, false, false},
        {"closed year", 1, 6, kBanco, kLuz, kBanco, Cerrada, {}, "", {}, "", kCerradoMsg, 0, false, false, false, false, true},
        {"short number dropped on", 1, 6, kBanco, kMala, kBanco, Cerrada, {}, "", {}, "", kMalaMsg, 0, false, false, false, false},
        {"short number dragged", 1, 6, kMala, kLuz, kMala, Cerrada, {}, "", {}, "", kMalaMsg, 0, false, false, false, false},
        // The posting window open.
        {"closed year, window open", 1, 6, kCaja, kLuz, kCaja, ConImportes, kLuzBanco, "", {"Luz", "Banco"}, "DOS", kCerradoMsg, 0, false, false, false, false, true},
        {"second drop before the amounts", 1, 6, kCaja, kLuz, kCaja, SinImportes, kLuzBanco, "", {"Luz", "Banco"}, "DOS", kIncompleto, 0, false, true, false, false},
        {"repeat while open keeps the further lines", 6, 6, kAgua, kAgua, kAgua, ConImportes, {kLuz, kBanco, kIva}, "157000001", {"Agua", "Caja", "IVA soportado"}, "DOS", "", 0, true, true, false, false},
        {"1a onto line 1 with nothing picked up", 1, 6, kNada, kLuz, kCaja, ConImportes, kLuzBanco, "", {"Luz", "Banco", "Caja"}, "DOS", "", 0, false, true, false, false},
        {"1b onto line 1's account", 1, 6, kCaja, kLuz, kCaja, ConImportes, kLuzBanco, "", {"Luz", "Banco", "Caja"}, "H", "", 0, false, true, false, false},
        {"1b own list in area 2", 2, 2, kProvC, kProvA, kProvA, ConImportes, {kProvA, kProvB}, "", {"Prov A", "Prov B", "Prov C"}, "H2", "", 0, false, true, false, false},
        {"1b dragged short number", 1, 6, kMala, kLuz, kMala, ConImportes, kLuzBanco, "", {"Luz", "Banco"}, "DOS", kMalaMsg, 0, false, false, false, false},
        {"2 from line 2's account", 1, 2, kBanco, kProvA, kBanco, ConImportes, kLuzBanco, "", {"Luz", "Banco", "Prov A"}, "D", "", 0, false, true, false, false},
        {"2 own list in area 2", 2, 2, kProvC, kProvB, kProvB, ConImportes, {kProvA, kProvB}, "", {"Prov A", "Prov B", "Prov C"}, "D2", "", 0, false, true, false, false},
        {"2 onto a short number", 1, 2, kBanco, kMala, kBanco, ConImportes, kLuzBanco, "", {"Luz", "Banco"}, "DOS", kMalaMsg, 0, false, false, false, false},
        {"3 line 2 is the picked-up account", 1, 6, kBanco, kAgua, kCaja, ConImportes, kLuzBanco, "", {"Luz", "Banco", "Agua"}, "D", "", 0, false, true, false, false},
        {"4 click on 472", 4, 4, kIva, kIva, kIva, ConImportes, kLuzBanco, "", {"Luz", "Banco", "IVA soportado"}, "D", "", 0, false, true, false, false},
        {"4 click on 477", 2, 2, kIvaRep, kIvaRep, kIvaRep, ConImportes, kLuzBanco, "", {"Luz", "Banco", "IVA repercutido"}, "H", "", 0, false, true, false, false},
        {"4 click on another account", 2, 2, kProvA, kProvA, kProvA, ConImportes, kLuzBanco, "", {"Luz", "Banco"}, "DOS", "", 0, false, false, true, false},
        {"4 the fourth line reaches five rows", 4, 4, kIva, kIva, kIva, ConImportes, {kLuz, kBanco, kAgua}, "", {"Luz", "Banco", "Agua", "IVA soportado"}, "D", "", 0, false, true, false, true},
        {"4 the fifth line widens no more", 4, 4, kIva, kIva, kIva, ConImportes, {kLuz, kBanco, kAgua, kCaja}, "", {"Luz", "Banco", "Agua", "Caja", "IVA soportado"}, "D", "", 0, false, true, false, false},
        {"5 a new pair", 1, 2, kCaja, kProvA, kCaja, ConImportes, kLuzBanco, "", {"Luz", "Banco", "Prov A", "Caja"}, "DOS", "", 0, false, true, false, true},
        {"5 a new pair on the source list", 4, 4, kIva, kCliente, kCliente, ConImportes, kLuzBanco, "", {"Luz", "Banco", "Cliente", "IVA soportado"}, "DOS", "", 0, false, true, false, true},
        {"5 source row short number", 1, 2, kMala, kProvA, kMala, ConImportes, kLuzBanco, "", {"Luz", "Banco"}, "DOS", kMalaMsg, 0, false, false, false, false},
    };
    for (const Case& k : cases) {
        // Adds the case's name to each failure inside the loop, as the checks are the same for all
        // rows.
        SCOPED_TRACE(k.name);
        Soltada s;
        s.Indice = k.from;
        s.Index = k.to;
        s.CuentaL = k.dragged.nombre;
        s.CuentaN = k.dragged.numero;
        s.objetivo = k.target;
        s.filaOrigen = k.sourceRow;
        s.CSigue = QString::fromLatin1(k.csigue);
        // The remembered account is given by number, and its name is looked up among the two cash
        // accounts the table uses; without one the name stays empty.
        s.NCSigue = s.CSigue == kBanco.numero ? kBanco.nombre : s.CSigue == kCaja.numero ? kCaja.nombre : QString();
        s.cerrado = k.closed;
        s.cargado = k.ventana != Cerrada;
        // With the window closed the entry starts without lines, so a refused drop leaves an empty
        // list of names.
        journal::Lineas l = s.cargado ? abierta(k.before, k.ventana == ConImportes) : journal::Lineas();
        QString DH = s.cargado ? QStringLiteral("DOS") : QString();
        int tips = 0;
        // The lines and DH are passed in and changed in place, the callback counts the tips, and
        // the rest comes back in the result.
        const Efecto e = Soltar(s, l, DH, [&] { ++tips; });
        QStringList names;
        for (int f = 1; f <= l.n(); ++f) names << l(f, journal::kSubcuenta);
        EXPECT_EQ(names, k.lines);
        EXPECT_EQ(DH, QString::fromLatin1(k.DH));
        EXPECT_EQ(e.mensaje, QString::fromUtf8(k.msg));
        EXPECT_EQ(tips, k.tips);
        EXPECT_EQ(e.nueva, k.fresh);
        EXPECT_EQ(e.mostrar, k.shown);
        EXPECT_EQ(e.olvidar, k.forget);
        EXPECT_EQ(e.ensanchar, k.widen);
        EXPECT_EQ(e.cerrarTodo, k.closed);
        // Follows from the other columns and so has none of its own. A drop refused for missing
        // amounts shows the window but carries a message, so nothing counts as appended.
        EXPECT_EQ(e.anadidas, s.cargado && !e.nueva && e.mostrar && e.mensaje.isEmpty());
        // A line has both a name and a number or neither of them.
        for (int f = 1; f <= l.n(); ++f) EXPECT_EQ(l(f, journal::kNCuenta).isEmpty(), names[f - 1].isEmpty()) << f;
        if (e.anadidas) {
            // Appended lines carry line 1's date and concept and no amounts.
            EXPECT_EQ(l(l.n(), journal::kFecha), QStringLiteral("15/03/2024"));
            EXPECT_EQ(l(l.n(), journal::kConcepto), QStringLiteral("Recibo"));
            EXPECT_TRUE(l(l.n(), journal::kDebe).isEmpty() && l(l.n(), journal::kHaber).isEmpty());
        }
        // Limited to a window that was closed: a repeat on an open entry also reports a new one,
        // but starts from lines that already had contents.
        if (e.nueva && !s.cargado) {
            // A fresh entry names its two lines and nothing else.
            for (int f = 1; f <= 2; ++f)
                EXPECT_TRUE(l(f, journal::kFecha).isEmpty() && l(f, journal::kConcepto).isEmpty() &&
                            l(f, journal::kDebe).isEmpty() && l(f, journal::kHaber).isEmpty());
        }
    }
}

// Gives the reading tests a company with a year database; nothing is added to the base fixture.
class BoardFill : public testsupport::NorvaltaTest {};

TEST_F(BoardFill, ListsByAreaWithoutParkedAccountsByName) {
    addAccount(QStringLiteral("370000001"), QStringLiteral("Ventas"));
    // Stored with blanks at the end; the list is expected to give the name without them.
    addAccount(QStringLiteral("370000002"), QStringLiteral("Alquileres  "));
    addAccount(QStringLiteral("370000003"), QStringLiteral("Bancos"));
    addAccount(QStringLiteral("662800042"), QStringLiteral("Aparcada"));
    addAccount(QStringLiteral("662800007"), QStringLiteral("Aparcada el año que viene"));
    db::Connection c = openYear();
    // Parked from the current year on, so it is left out, whereas the next account is parked only
    // from the following year and still shows.
    c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = ? WHERE NCuenta = '662800042'"), {kYear});
    c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = ? WHERE NCuenta = '662800007'"), {kYear + 1});
    // Leaves just the five accounts added above, so that whole lists can be compared and the other
    // areas must come out empty.
    c.execute(QStringLiteral("DELETE FROM Cuentas WHERE substr(NCuenta, 1, 1) NOT IN ('3', '6') OR NCuenta NOT IN "
                             "('370000001', '370000002', '370000003', '662800042', '662800007')"));
    const ListasTablero t = LeerCuentasTablero(c, kYear);
    QStringList tres, seis;
    for (const Fila& f : t.areas[3]) tres << f.nombre;
    for (const Fila& f : t.areas[6]) seis << f.nombre;
    EXPECT_EQ(tres, (QStringList{"Alquileres", "Bancos", "Ventas"}));
    // The first name in the list still carries its own number, 370000002, so the sort moved both
    // together.
    EXPECT_EQ(t.areas[3][0].numero, QStringLiteral("370000002"));
    EXPECT_EQ(seis, QStringList{"Aparcada el año que viene"});
    // The last digits of 662800042 give 42; among the accounts shown the highest would be 7.
    EXPECT_EQ(t.maxSerie, 42);  // the parked account's serial still counts
    for (int a : {0, 1, 2, 4, 5}) EXPECT_TRUE(t.areas[size_t(a)].empty()) << a;
    EXPECT_FALSE(t.vacia);
}

// One entry debits the bank with 300 and credits sales with 300. Both balances come out as +300,
// so area 1 is counted as debit less credit and area 3 the other way round.
TEST_F(BoardFill, BalanceByTheNatureOfTheArea) {
    addAccount(QStringLiteral("157200001"), QStringLiteral("Banco"));
    addAccount(QStringLiteral("370000001"), QStringLiteral("Ventas"));
    postEntry(QDate(2024, 2, 1), {{QStringLiteral("157200001"), 300, 0}, {QStringLiteral("370000001"), 0, 300}});
    db::Connection c = openYear();
    EXPECT_DOUBLE_EQ(SaldoCuenta(c, QStringLiteral("157200001")), 300);
    EXPECT_DOUBLE_EQ(SaldoCuenta(c, QStringLiteral("370000001")), 300);
    // An account without postings has a balance of zero and raises no error.
    EXPECT_DOUBLE_EQ(SaldoCuenta(c, QStringLiteral("662800001")), 0);
}
