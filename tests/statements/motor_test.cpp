/*
 * Checks how the statement engine turns account balances, held in cents, into the text rows of a
 * balance sheet or a profit and loss account. Muestra() builds a small table, Llenar fills one
 * side of it from the balances of year N and, where given, of N-1, and Textos reads the result
 * back, so one comparison covers captions, columns, order and amounts. Other tests call the detail
 * row builders and the report of balances on no line directly, and one runs the same cases through
 * the tables of both models. Balances are debit positive and credit negative throughout.
 */
#include "statements/Motor.h"
#include "statements/plan1990/Lineas.h"
#include "statements/sme2007/Lineas.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace statements;

namespace {

// A small statement: a section with a plain line, a group of two sub-lines
// (one taking only debit rows) and a total.
Tabla Muestra() {
    Tabla t;
    // The fifth field is a row's own key and the sixth the key it adds into: "1. Uno" goes into
    // II, II into A and A into T. Accounts are matched from their second character, so "200;57"
    // takes 520000001 and 157000001. A trailing plus takes a balance only while it is in debit.
    // The liabilities row has to stay last, because one test removes it with pop_back.
    t.filas = {
        {Lado::Activo, Tipo::Suma, 0, "A) SECCION", "A", "T", "", 1, 0, 8},
        {Lado::Activo, Tipo::Linea, 0, "I) Linea", "", "A", "200;57", 1, 0, 0},
        {Lado::Activo, Tipo::Grupo, 0, "II. Grupo", "II", "A", "", 1, 0, 0},
        {Lado::Activo, Tipo::Linea, 1, "1. Uno", "", "II", "430", 1, 1, 0},
        {Lado::Activo, Tipo::Linea, 1, "2. Dos", "", "II", "5523+", 1, 1, 0},
        {Lado::Activo, Tipo::Vacia, 0, "", "", "", "", 1, 0, 0},
        {Lado::Activo, Tipo::Suma, 0, "TOTAL", "T", "", "", 1, 0, 10},
        {Lado::Pasivo, Tipo::Linea, 0, "I) Deudas", "", "", "400", -1, 0, 0},
    };
    t.lados = {{Lado::Activo, "A C T I V O", "ACTIVO", Orden::Ultimos8},
               {Lado::Pasivo, "PASIVO", "PASIVO", Orden::Nombre}};
    // The sign tells which balances on no line a side answers for: 1 for those in debit, -1 for
    // those in credit.
    t.responsables = {{Lado::Activo, "12345", 1}, {Lado::Pasivo, "12345", -1}};
    return t;
}

// A filled row has seven cells: the caption stands in the column of its level, year N in column 5
// and N-1 in column 6. A blank row is an empty string without tabs.
QStringList Textos(const Resultado& r) {
    QStringList l;
    for (const FilaGrid& f : r.filas) l << f.texto;
    return l;
}

}  // namespace

// A line nets its accounts and passes the result up: I) is 100,00 + 50,50 = 150,50, and II is
// 200,00 + 7,00 = 207,00 because the 3,00 in credit on 5523 is left out. The section and the total
// are therefore 357,50.
TEST(Motor, LinesGroupsAndSumsInCentsForBothYears) {
    const Tabla t = Muestra();
    const Saldos n = {{"520000001", "Patente", 10000}, {"157000001", "Banco", 5050},
                      {"443000001", "Cliente", 20000}, {"455230001", "Deudor", 700},
                      {"455230002", "Acreedor", -300}};
    const Saldos n1 = {{"443000001", "Cliente viejo", 1500}};
    const Resultado r = Llenar(t, Lado::Activo, n, &n1, false);
    EXPECT_EQ(Textos(r), (QStringList{
                             "A) SECCION\t\t\t\t\t357,50\t15,00",
                             "I) Linea\t\t\t\t\t150,50\t0,00",
                             "II. Grupo\t\t\t\t\t207,00\t15,00",
                             "\t1. Uno\t\t\t\t200,00\t15,00",
                             "\t2. Dos\t\t\t\t7,00\t0,00",
                             "",
                             "TOTAL\t\t\t\t\t357,50\t15,00",
                         }));
    EXPECT_TRUE(r.filas[0].negrita);
    EXPECT_EQ(r.filas[0].bordes, 8);
    EXPECT_FALSE(r.filas[5].negrita);
    // The sums stay available in cents under the row's key, so 357,50 is read as 35750 without
    // parsing any text.
    EXPECT_EQ(r.suma(QStringLiteral("T")).n, 35750);
    EXPECT_EQ(r.suma(QStringLiteral("II")).n1, 1500);
}

// Patente 100,00 and Banco -100,00 cancel, so the line keeps its caption with both amount cells
// blank, and no detail rows follow although they are asked for. The section and the total print
// 0,00 instead.
TEST(Motor, CaptionWithoutAmountsWhenALineNetsToZeroAndNothingOfEmptyLines) {
    const Tabla t = Muestra();
    const Saldos n = {{"520000001", "Patente", 10000}, {"157000001", "Banco", -10000}};
    // A null pointer means there is no year N-1. An empty Saldos is different: it is a year
    // without balances and prints 0,00 in column 6.
    const Resultado r = Llenar(t, Lado::Activo, n, nullptr, true);
    // No year N-1: column 6 stays empty; the group without rows is not shown.
    EXPECT_EQ(Textos(r), (QStringList{"A) SECCION\t\t\t\t\t0,00\t", "I) Linea\t\t\t\t\t\t", "", "TOTAL\t\t\t\t\t0,00\t"}));
}

// "1. Uno" has a balance in N-1 alone and "2. Dos" in N alone, yet the group comes before both and
// adds 7,00 from one and 15,00 from the other. Line I) has no balance in either year and leaves no
// row, which puts the group at index 1.
TEST(Motor, GroupStandsAboveItsFirstMemberShownWhicheverYearBringsIt) {
    const Tabla t = Muestra();
    const Saldos n = {{"455230001", "Deudor", 700}};
    const Saldos n1 = {{"443000001", "Cliente", 1500}};
    const QStringList l = Textos(Llenar(t, Lado::Activo, n, &n1, false));
    ASSERT_GE(l.size(), 4);
    EXPECT_EQ(l[1], "II. Grupo\t\t\t\t\t7,00\t15,00");
    EXPECT_EQ(l[2], "\t1. Uno\t\t\t\t0,00\t15,00");
    EXPECT_EQ(l[3], "\t2. Dos\t\t\t\t7,00\t0,00");
}

// The line is 1000 + 250 + 1 + 500 = 1751 cents however its detail rows merge, and the two Pérez
// subaccounts give one row of 12,50. Subaccount 443000004 changed its name, so it has a row under
// each name with 0,00 in the other year.
TEST(Motor, DetailRowsMergeByNameAndKeepTheLinesSum) {
    const Tabla t = Muestra();
    // Two subaccounts share a name; one was renamed between the years;
    // names differing in case stay apart.
    const Saldos n = {{"443000001", "Pérez", 1000}, {"443000002", "Pérez", 250}, {"443000003", "pérez", 1},
                      {"443000004", "Nuevo nombre", 500}};
    const Saldos n1 = {{"443000004", "Viejo nombre", 300}, {"443000009", "Solo antes", 20}};
    const Resultado r = Llenar(t, Lado::Activo, n, &n1, true);
    const QStringList l = Textos(r);
    // The detail rows are checked relative to their line. Their sort keys are "lo antes", "o
    // nombre" twice and the whole of the two short names; the whole name then puts Nuevo before
    // Viejo.
    const int i = int(l.indexOf(QStringLiteral("\t1. Uno\t\t\t\t17,51\t3,20")));
    ASSERT_GE(i, 0) << l.join('\n').toStdString();
    // Asset side: by the last 8 characters, numbers before texts, without
    // case; then the whole name.
    EXPECT_EQ(l.mid(i + 1, 6), (QStringList{
                                   "\t\tSolo antes\t\t\t0,00\t0,20",
                                   "\t\tNuevo nombre\t\t\t5,00\t0,00",
                                   "\t\tViejo nombre\t\t\t0,00\t3,00",
                                   "\t\tPérez\t\t\t12,50\t0,00",
                                   "\t\tpérez\t\t\t0,01\t0,00",
                                   "",
                               }));
}

// The rows of one name join by pairs in either order and either model: a
// subaccount's two years, or two subaccounts; a renamed one stays two rows.
TEST(Motor, DetailRowsOfOneNameJoinByPairsInBothModels) {
    // A line under test. The sign turns a debit-positive balance into the amount the line shows,
    // so the same cases suit asset, liability and income lines.
    struct Linea {
        const char* modelo;
        const Tabla& t;
        Lado lado;
        const char* cuenta;  // first four digits of its subaccounts
        int signo;
        const char* titulo;
    };
    const Linea lineas[] = {
        {"2007 activo", sme2007::Tabla(), Lado::Activo, "1570", 1, "VI. Efectivo y otros activos líquidos equivalentes"},
        {"2007 pasivo", sme2007::Tabla(), Lado::Pasivo, "2400", -1, "1. Proveedores"},
        {"2007 pérdidas y ganancias", sme2007::Tabla(), Lado::PyG, "7700", -1, "1. Importe neto de la cifra de negocios"},
        {"1990 activo", plan1990::Tabla(), Lado::Activo, "1570", 1, "VI. Tesorería"},
        {"1990 pasivo", plan1990::Tabla(), Lado::Pasivo, "2400", -1, "2. Deudas por compras y prestaciones de servicios"},
        {"1990 haber", plan1990::TablaPyG(), Lado::Haber, "7700", -1, "a) Ventas"},
    };
    // The balances of both years and the detail rows expected for them. Two rows of one name make
    // a single row of 3,50; with a third, subaccount 1 pairs its 1,00 with its own 0,40 and the
    // 2,50 stays apart, so an equal name alone does not mean one row.
    struct Caso {
        const char* nombre;
        std::vector<std::tuple<int, const char*, qint64>> n, n1;  // serial, name, cents in the line's sign
        QStringList filas;                                        // name, year N, year N-1
        const char* total;
    };
    const Caso casos[] = {
        {"two of one name", {{1, "Caja", 100}, {2, "Caja", 250}}, {}, {"Caja|3,50|0,00"}, "3,50|0,00"},
        {"three rows of one name",
         {{1, "Caja", 100}, {2, "Caja", 250}},
         {{1, "Caja", 40}},
         {"Caja|1,00|0,40", "Caja|2,50|0,00"},
         "3,50|0,40"},
        {"four rows of one name",
         {{1, "Caja", 100}, {2, "Caja", 250}},
         {{1, "Caja", 40}, {2, "Caja", 7}},
         {"Caja|1,00|0,40", "Caja|2,50|0,07"},
         "3,50|0,47"},
        {"renamed between the years",
         {{1, "Caja nueva", 100}},
         {{1, "Caja vieja", 40}},
         {"Caja nueva|1,00|0,00", "Caja vieja|0,00|0,40"},
         "1,00|0,40"},
    };
    // A grid row as name|N|N-1: its first caption cell and its amounts.
    auto celdas = [](const QString& fila) {
        // The caption's column depends on the level, so the first cell with text before the two
        // amounts is taken: "\t\tCaja\t\t\t1,00\t0,40" becomes "Caja|1,00|0,40".
        const QStringList c = fila.split(u'\t');
        // A blank row has a single cell; without this return the index c.size() - 2 would be
        // negative.
        if (c.size() < 3) return fila;
        QString nombre;
        for (int i = 0; i < c.size() - 2 && nombre.isEmpty(); ++i) nombre = c[i];
        return nombre + u'|' + c[c.size() - 2] + u'|' + c.last();
    };
    for (const Linea& ln : lineas)
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(ln.modelo) + ": " + k.nombre);
            // Builds nine-character accounts from the line's four digits and a serial padded to
            // five: 2400 and 2 give 240000002, and 250 cents on that line are stored as -250.
            auto saldos = [&](const auto& filas) {
                Saldos s;
                for (const auto& [serie, nombre, c] : filas)
                    s.push_back({QString::fromLatin1(ln.cuenta) + QStringLiteral("%1").arg(serie, 5, 10, QChar(u'0')),
                                 QString::fromUtf8(nombre), ln.signo * c});
                return s;
            };
            const Saldos n = saldos(k.n), n1 = saldos(k.n1);
            const QStringList l = Textos(Llenar(ln.t, ln.lado, n, &n1, true));
            QStringList vistas;
            for (const QString& f : l) vistas << celdas(f);
            const int i = int(vistas.indexOf(QString::fromUtf8(ln.titulo) + u'|' + QString::fromUtf8(k.total)));
            ASSERT_GE(i, 0) << vistas.join(u'\n').toStdString();
            EXPECT_EQ(vistas.mid(i + 1, k.filas.size()), k.filas);
            // mid() would not notice one detail row too many, so the row after the expected ones
            // must not be another Caja. The bound covers details that end the list.
            if (i + 1 + k.filas.size() < vistas.size()) {
                EXPECT_FALSE(vistas[i + 1 + k.filas.size()].startsWith(QStringLiteral("Caja")));
            }
        }
}

// The last eight characters of "Beta casa" are "eta casa", which puts it after Acasa, while the
// whole name puts it before Zeta. The second argument is the level: the name goes one column to
// its right, so 2 gives column 3, and 3 or -1 gives no rows.
TEST(Motor, TraerOrdersByTheLastEightCharactersAndTraerPByTheName) {
    const std::vector<Detalle> d = {{"1", "Zeta 00000002", 100, 0}, {"2", "Alfa 00000010", 200, 0},
                                    {"3", "Beta casa", 300, 0}, {"4", "Acasa", 400, 0}};
    auto nombres = [](const QStringList& l) {
        QStringList n;
        for (const QString& s : l) n << s.section(u'\t', 1, 1);
        return n;
    };
    EXPECT_EQ(nombres(Traer(d, 0)), (QStringList{"Zeta 00000002", "Alfa 00000010", "Acasa", "Beta casa"}));
    EXPECT_EQ(nombres(TraerP(d, 0)), (QStringList{"Acasa", "Alfa 00000010", "Beta casa", "Zeta 00000002"}));
    EXPECT_EQ(Traer(d, 2).first(), "\t\t\tZeta 00000002\t\t1,00\t0,00");
    EXPECT_TRUE(Traer(d, 3).isEmpty());
    EXPECT_TRUE(TraerP(d, -1).isEmpty());
}

// The result comes sorted by account, not in the order of the balances. A balance is left out once
// a line takes it: 240000001 is on the line for 400 at first, and is reported when that line is
// replaced by one for 410.
TEST(Motor, BalancesOnNoLineAreNamedOnlyForSidesThatHaveRows) {
    Tabla t = Muestra();
    const Saldos n = {{"524000001", "Fuera deudora", 900},    // on no asset line, in debit
                      {"455230002", "Fuera acreedora", -300},  // 5523 in credit: the other side's
                      {"240000001", "Proveedor", -5000},       // taken by the other side
                      {"443000001", "Cliente", 100}};
    const Saldos n1 = {{"524000001", "Fuera deudora", 50}};
    // Captures the table by reference, so the same call reports on the table as it is changed
    // below.
    auto cuentas = [&] {
        QStringList l;
        for (const FueraDeLinea& f : FueraDeLineas(t, {Lado::Activo, Lado::Pasivo}, n, &n1)) l << f.NCuenta;
        return l;
    };
    EXPECT_EQ(cuentas(), (QStringList{"455230002", "524000001"}));
    // Without the other side's rows its credit balances go unreported.
    t.filas.pop_back();
    EXPECT_EQ(cuentas(), QStringList{"524000001"});
    const auto f = FueraDeLineas(t, {Lado::Activo, Lado::Pasivo}, n, &n1);
    EXPECT_EQ(f[0].n, 900);
    EXPECT_EQ(f[0].n1, 50);
    EXPECT_EQ(AvisoFueraDeLineas(f, true),
              "Estas subcuentas tienen saldo y no están en ninguna línea del balance:\n"
              "524000001 Fuera deudora: 9,00 (año anterior 0,50)");
    t.filas.push_back({Lado::Pasivo, Tipo::Linea, 0, "I) Otra", "", "", "410", -1, 0, 0});
    EXPECT_EQ(cuentas(), (QStringList{"240000001", "455230002", "524000001"}));
    EXPECT_TRUE(AvisoFueraDeLineas({}, false).isEmpty());
}

// The last field of the line gives the text of its one detail row, so Compras 1.200,00 and Otros
// 0,05 show together as -1.200,05, a debit made negative by the sign -1. An ordinary line that
// cancels keeps its caption; this one leaves none.
TEST(Motor, AOneFigureLineShowsOnlyWhenItsNetIsNotZeroWithOneDetailRow) {
    Tabla t;
    t.filas = {
        {Lado::Pasivo, Tipo::Grupo, 0, "A-1) Fondos", "A1", "", "", -1, 0, 0},
        {Lado::Pasivo, Tipo::Linea, 1, "VII. Resultado", "", "A1", "6,7", -1, 1, 0, "Pérdidas y ganancias"},
        {Lado::Pasivo, Tipo::Linea, 1, "VIII. Otra", "", "A1", "557", -1, 1, 0},
    };
    t.lados = {{Lado::Pasivo, "PASIVO", "PASIVO", Orden::Nombre}};
    struct Caso {
        Saldos n, n1;
        QStringList filas;
    };
    const Caso casos[] = {
        // Income and expense of N cancel: only N-1's result shows, one row.
        {{{"170000001", "Ventas", -50000}, {"160000001", "Compras", 50000}},
         {{"170000001", "Ventas", -80000}},
         {"A-1) Fondos\t\t\t\t\t0,00\t800,00", "\tVII. Resultado\t\t\t\t0,00\t800,00",
          "\t\tPérdidas y ganancias\t\t\t0,00\t800,00"}},
        // A loss.
        {{{"160000001", "Compras", 120000}, {"162900001", "Otros", 5}}, {},
         {"A-1) Fondos\t\t\t\t\t-1.200,05\t0,00", "\tVII. Resultado\t\t\t\t-1.200,05\t0,00",
          "\t\tPérdidas y ganancias\t\t\t-1.200,05\t0,00"}},
        // Nets to zero in both years: neither the line nor its group.
        {{{"170000001", "Ventas", -100}, {"160000001", "Compras", 100}}, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filas.join(u'|').toStdString());
        EXPECT_EQ(Textos(Llenar(t, Lado::Pasivo, c.n, &c.n1, true)), c.filas);
    }
}
