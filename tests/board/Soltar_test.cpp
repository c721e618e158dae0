#include "board/Soltar.h"

#include "support/Fixture.h"

using namespace board;

namespace {

const Fila kBanco{"Banco", "157200001"};
const Fila kCaja{"Caja", "157000001"};
const Fila kLuz{"Luz", "662800001"};
const Fila kAgua{"Agua", "662800002"};
const Fila kVentas{"Ventas", "370000001"};
const Fila kProvA{"Prov A", "240000001"};
const Fila kProvB{"Prov B", "240000002"};
const Fila kIva{"IVA soportado", "447200001"};
const Fila kIvaRep{"IVA repercutido", "247700001"};
const Fila kMala{"Mala ", "15720001"};
const Fila kNada{};

// The open entry: Luz debit 100, Banco credit 100, and extra lines.
journal::Lineas abierta(bool conImportes, int extra = 0) {
    journal::Lineas l(2 + extra);
    l(1, journal::kSubcuenta) = kLuz.nombre;
    l(1, journal::kNCuenta) = kLuz.numero;
    l(2, journal::kSubcuenta) = kBanco.nombre;
    l(2, journal::kNCuenta) = kBanco.numero;
    l(1, journal::kConcepto) = QStringLiteral("Recibo");
    l(1, journal::kFecha) = QStringLiteral("15/03/2024");
    for (int f = 3; f <= 2 + extra; ++f) {
        l(f, journal::kSubcuenta) = QStringLiteral("Otra %1").arg(f);
        l(f, journal::kNCuenta) = QStringLiteral("66280001%1").arg(f);
        l(f, journal::kDebe) = QStringLiteral("1,00");
    }
    if (conImportes) {
        l(1, journal::kDebe) = QStringLiteral("100,00");
        l(2, journal::kHaber) = QStringLiteral("100,00");
    }
    return l;
}

}  // namespace

TEST(BoardDrop, Scenarios) {
    enum Estado { Cerrada, SinImportes, ConImportes, Cerrado };
    struct Case {
        const char* name;
        int from, to;
        Fila dragged, target, sourceRow;
        Estado estado;
        const char* csigue;
        QStringList lines;  // names of the lines afterwards
        const char* DH;
        const char* msg;
        int tips;
        bool shown, forget, widen;
    };
    const QString kNoCompletado = QStringLiteral("No ha completado los dos primeros apuntes.");
    const std::vector<Case> cases = {
        {"bank onto expense", 1, 6, kBanco, kLuz, kBanco, Cerrada, "", {"Luz", "Banco"}, "DOS", "", 0, true, false, false},
        {"income onto the remembered bank", 3, 1, kVentas, kBanco, kVentas, Cerrada, "157200001", {"Banco", "Ventas"}, "DOS", "", 1, true, false, false},
        {"creditor onto creditor", 2, 2, kProvA, kProvB, kProvB, Cerrada, "", {"Prov A", "Prov B"}, "DOS", "", 0, true, false, false},
        {"bank onto cash", 1, 1, kBanco, kCaja, kCaja, Cerrada, "", {"Caja", "Banco"}, "DOS", "", 0, true, false, false},
        {"account onto itself", 1, 1, kBanco, kBanco, kBanco, Cerrada, "", {}, "", "", 0, false, true, false},
        {"repeat expense", 6, 6, kAgua, kAgua, kAgua, Cerrada, "157200001", {"Agua", "Banco"}, "DOS", "", 0, true, false, false},
        {"repeat income", 3, 3, kVentas, kVentas, kVentas, Cerrada, "157200001", {"Banco", "Ventas"}, "DOS", "", 0, true, false, false},
        {"repeat without a cash account", 6, 6, kAgua, kAgua, kAgua, Cerrada, "", {}, "", "", 0, false, false, false},
        {"closed year", 1, 6, kBanco, kLuz, kBanco, Cerrado, "", {}, "",
         "El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio.", 0, false, false, false},
        {"short number", 1, 6, kBanco, kMala, kBanco, Cerrada, "", {}, "",
         "Hay un error en la Cuenta Mala, por lo que no podrá utilizarla.", 0, false, false, false},
        {"second drop before the amounts", 1, 6, kCaja, kLuz, kCaja, SinImportes, "", {"Luz", "Banco"}, "DOS",
         "No ha completado los dos primeros apuntes.", 0, true, false, false},
        {"click on 472", 4, 4, kIva, kIva, kIva, ConImportes, "", {"Luz", "Banco", "IVA soportado"}, "D", "", 0, true, false, false},
        {"click on 477", 2, 2, kIvaRep, kIvaRep, kIvaRep, ConImportes, "", {"Luz", "Banco", "IVA repercutido"}, "H", "", 0, true, false, false},
        {"click on another account", 2, 2, kProvA, kProvA, kProvA, ConImportes, "", {"Luz", "Banco"}, "DOS", "", 0, false, true, false},
        {"onto line 1's account", 1, 6, kCaja, kLuz, kCaja, ConImportes, "", {"Luz", "Banco", "Caja"}, "H", "", 0, true, false, false},
        {"from line 2's account", 1, 2, kBanco, kProvA, kBanco, ConImportes, "", {"Luz", "Banco", "Prov A"}, "D", "", 0, true, false, false},
        {"a new pair", 1, 2, kCaja, kProvA, kCaja, ConImportes, "", {"Luz", "Banco", "Prov A", "Caja"}, "DOS", "", 0, true, false, true},
        {"dragged short number", 1, 2, kMala, kProvA, kMala, ConImportes, "", {"Luz", "Banco"}, "DOS",
         "Hay un error en la Cuenta Mala, por lo que no podrá utilizarla.", 0, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Soltada s;
        s.Indice = k.from;
        s.Index = k.to;
        s.CuentaL = k.dragged.nombre;
        s.CuentaN = k.dragged.numero;
        s.objetivo = k.target;
        s.filaOrigen = k.sourceRow;
        s.CSigue = QString::fromLatin1(k.csigue);
        s.NCSigue = s.CSigue.isEmpty() ? QString() : QStringLiteral("Banco");
        s.cerrado = k.estado == Cerrado;
        s.cargado = k.estado == SinImportes || k.estado == ConImportes;
        journal::Lineas l = s.cargado ? abierta(k.estado == ConImportes) : journal::Lineas();
        QString DH = s.cargado ? QStringLiteral("DOS") : QString();
        int tips = 0;
        const Efecto e = Soltar(s, l, DH, [&] { ++tips; });
        QStringList names;
        for (int f = 1; f <= l.n(); ++f) names << l(f, journal::kSubcuenta);
        EXPECT_EQ(names, k.lines);
        EXPECT_EQ(DH, QString::fromLatin1(k.DH));
        EXPECT_EQ(e.mensaje, QString::fromUtf8(k.msg));
        EXPECT_EQ(tips, k.tips);
        EXPECT_EQ(e.mostrar, k.shown);
        EXPECT_EQ(e.olvidar, k.forget);
        EXPECT_EQ(e.ensanchar, k.widen);
        EXPECT_EQ(e.cerrarTodo, k.estado == Cerrado);
        if (e.anadidas) {
            // Appended lines carry line 1's date and concept and no amounts.
            EXPECT_EQ(l(l.n(), journal::kFecha), QStringLiteral("15/03/2024"));
            EXPECT_EQ(l(l.n(), journal::kConcepto), QStringLiteral("Recibo"));
            EXPECT_TRUE(l(l.n(), journal::kDebe).isEmpty() && l(l.n(), journal::kHaber).isEmpty());
        }
    }
}

TEST(BoardDrop, RepeatWhileOpenRewritesTheFirstPairAndKeepsTheRest) {
    Soltada s;
    s.Indice = s.Index = 6;
    s.objetivo = s.filaOrigen = kAgua;
    s.CuentaL = kAgua.nombre;
    s.CuentaN = kAgua.numero;
    s.CSigue = kCaja.numero;
    s.NCSigue = kCaja.nombre;
    s.cargado = true;
    journal::Lineas l = abierta(true, 1);
    QString DH = QStringLiteral("D");
    const Efecto e = Soltar(s, l, DH);
    ASSERT_EQ(l.n(), 3);
    EXPECT_EQ(l(1, journal::kSubcuenta) + l(2, journal::kSubcuenta), QStringLiteral("AguaCaja"));
    EXPECT_EQ(DH, QStringLiteral("DOS"));
    EXPECT_TRUE(e.nueva);
}

TEST(BoardDrop, WidensOnceWhenTheGridReachesFiveRows) {
    for (int extra : {1, 2}) {  // 3 lines (4 rows) then 4 lines (5 rows)
        Soltada s;
        s.Indice = s.Index = 4;
        s.objetivo = s.filaOrigen = kIva;
        s.CuentaL = kIva.nombre;
        s.CuentaN = kIva.numero;
        s.cargado = true;
        journal::Lineas l = abierta(true, extra);
        QString DH = QStringLiteral("DOS");
        EXPECT_EQ(Soltar(s, l, DH).ensanchar, extra == 1) << extra;
    }
}

class BoardFill : public testsupport::NorvaltaTest {};

TEST_F(BoardFill, ListsByAreaWithoutParkedAccountsByName) {
    addAccount(QStringLiteral("370000001"), QStringLiteral("Ventas"));
    addAccount(QStringLiteral("370000002"), QStringLiteral("Alquileres  "));
    addAccount(QStringLiteral("370000003"), QStringLiteral("Bancos"));
    addAccount(QStringLiteral("662800042"), QStringLiteral("Aparcada"));
    addAccount(QStringLiteral("662800007"), QStringLiteral("Aparcada el año que viene"));
    db::Connection c = openYear();
    c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = ? WHERE NCuenta = '662800042'"), {kYear});
    c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = ? WHERE NCuenta = '662800007'"), {kYear + 1});
    c.execute(QStringLiteral("DELETE FROM Cuentas WHERE substr(NCuenta, 1, 1) NOT IN ('3', '6') OR NCuenta NOT IN "
                             "('370000001', '370000002', '370000003', '662800042', '662800007')"));
    const ListasTablero t = LeerCuentasTablero(c, kYear);
    QStringList tres, seis;
    for (const Fila& f : t.areas[3]) tres << f.nombre;
    for (const Fila& f : t.areas[6]) seis << f.nombre;
    EXPECT_EQ(tres, (QStringList{"Alquileres", "Bancos", "Ventas"}));
    EXPECT_EQ(t.areas[3][0].numero, QStringLiteral("370000002"));
    EXPECT_EQ(seis, QStringList{"Aparcada el año que viene"});
    EXPECT_EQ(t.maxSerie, 42);  // the parked account's serial still counts
    for (int a : {0, 1, 2, 4, 5}) EXPECT_TRUE(t.areas[size_t(a)].empty()) << a;
    EXPECT_FALSE(t.vacia);
}

TEST_F(BoardFill, BalanceByTheNatureOfTheArea) {
    addAccount(QStringLiteral("157200001"), QStringLiteral("Banco"));
    addAccount(QStringLiteral("370000001"), QStringLiteral("Ventas"));
    postEntry(QDate(2024, 2, 1), {{QStringLiteral("157200001"), 300, 0}, {QStringLiteral("370000001"), 0, 300}});
    db::Connection c = openYear();
    EXPECT_DOUBLE_EQ(SaldoCuenta(c, QStringLiteral("157200001")), 300);
    EXPECT_DOUBLE_EQ(SaldoCuenta(c, QStringLiteral("370000001")), 300);
    EXPECT_DOUBLE_EQ(SaldoCuenta(c, QStringLiteral("662800001")), 0);
}
