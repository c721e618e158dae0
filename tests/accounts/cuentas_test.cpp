/*
 * Checks how accounts and subaccounts of a year are added, renamed, listed and searched. An
 * account number is one area digit and a three-digit code, and a subaccount adds a five-digit
 * serial that is unique across the whole chart, not per account. The tests call the functions
 * directly on one connection to the year's database. A refusal comes back as a Resultado with the
 * message and hints for the window, so the tests compare those and then look in the tables to see
 * that nothing changed. The highest serial goes into each subaccount add and comes back updated.
 */
#include "accounts/cuentas.h"

#include "support/Fixture.h"

using namespace accounts;

namespace {

class Cuentas : public testsupport::NorvaltaTest {
protected:
    // The base set-up runs first, because the connection is opened on the data it prepares.
    void SetUp() override {
        NorvaltaTest::SetUp();
        c = openYear();
    }
    // Counts come back as a variant; a null one would turn into 0.
    int filas(const QString& sql, const QVariantList& p = {}) { return int(c.scalar(sql, p).toLongLong()); }
    // An unknown number gives an empty string, not an error.
    QString nombre(const QString& NCuenta) {
        return c.scalar(QStringLiteral("SELECT Cuenta FROM Cuentas WHERE NCuenta = ?"), {NCuenta}).toString();
    }
    db::Connection c;
    // Highest serial in the fixture's chart, handed to AltaSubcuenta by reference. Each test gets
    // a new fixture object, so it starts at 104 again.
    int maxSerie = 104;
};

TEST_F(Cuentas, NumberIsTheAccountFollowedByAFiveDigitSerial) {
    // The serial is padded with zeros to five digits, so every number here has nine characters:
    // 0129 and 2 give 0129 + 00002. 99999 is the largest that fits.
    EXPECT_EQ(NumeroSubcuenta(QStringLiteral("0129"), 2), QStringLiteral("012900002"));
    EXPECT_EQ(NumeroSubcuenta(QStringLiteral("0120"), 103), QStringLiteral("012000103"));
    EXPECT_EQ(NumeroSubcuenta(QStringLiteral("6600"), 99999), QStringLiteral("660099999"));
}

TEST_F(Cuentas, SerialIsTheLowestFreeThenOneMoreThanTheHighest) {
    c.exec(QStringLiteral("DELETE FROM CliPro; DELETE FROM TiposIVA; DELETE FROM Cuentas"));
    EXPECT_EQ(SerieLibre(c, 0), 1);  // empty chart

    // Serials 1, 2 and 4 are now taken, each under a different account, which leaves a gap at 3.
    for (const char* n : {"157000001", "012900002", "443000004"}) addAccount(QString::fromLatin1(n), QString::fromLatin1(n));
    int max = 4;
    Resultado r = AltaSubcuenta(c, QStringLiteral("6600"), QStringLiteral("Compras"), {}, max);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.clave, QStringLiteral("660000003"));  // whatever the account
    // Filling the gap at 3 does not move the highest serial.
    EXPECT_EQ(max, 4);
    r = AltaSubcuenta(c, QStringLiteral("0129"), QStringLiteral("Otro resultado"), {}, max);
    // 1 to 4 are taken by now, so the next one is 4 + 1 = 5, and the highest follows it.
    EXPECT_EQ(r.clave, QStringLiteral("012900005"));
    EXPECT_EQ(max, 5);

    // A stale highest serial cannot hand out a number in use.
    int stale = 0;
    r = AltaSubcuenta(c, QStringLiteral("1570"), QStringLiteral("Caja, dólares"), {}, stale);
    // 1 to 5 are in use and the caller passes 0. The number still comes out as 6, and the caller's
    // variable is corrected to 6 as well.
    EXPECT_EQ(r.clave, QStringLiteral("157000006"));
    EXPECT_EQ(stale, 6);
}

TEST_F(Cuentas, AddsAnAccountAndASubaccountUnderEachArea) {
    // One code for each area, in area order. The area digit goes in front, so area 0 with 280
    // becomes 0280 and area 6 with 675 becomes 6675.
    const char* codigos[7] = {"280", "559", "179", "740", "567", "576", "675"};
    for (int area = 0; area < 7; ++area) {
        SCOPED_TRACE(area);
        const QString codigo = QString::fromLatin1(codigos[area]);
        const QString NGrupo = QString::number(area) + codigo;
        // A number already in the chart would be refused as a duplicate, so it is removed first.
        c.execute(QStringLiteral("DELETE FROM Grupos WHERE NGrupo = ?"), {NGrupo});

        Resultado r = AltaCuenta(c, area, codigo, QStringLiteral("  Cuenta nueva %1 ").arg(area), 2024);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        EXPECT_EQ(r.clave, NGrupo);
        const auto grupos = GruposDeArea(c, area);
        auto g = std::find_if(grupos.begin(), grupos.end(), [&](const FilaGrupo& f) { return f.NGrupo == NGrupo; });
        ASSERT_NE(g, grupos.end());
        // Codigo() gives the number without its area digit.
        EXPECT_EQ(g->Codigo(), codigo);
        // The name was typed with outer blanks and is stored without them.
        EXPECT_EQ(g->Grupo, QStringLiteral("Cuenta nueva %1").arg(area));
        EXPECT_TRUE(std::is_sorted(grupos.begin(), grupos.end(),
                                   [](const FilaGrupo& a, const FilaGrupo& b) { return a.NGrupo < b.NGrupo; }));

        r = AltaSubcuenta(c, NGrupo, QStringLiteral(" Subcuenta %1 ").arg(area), {}, maxSerie);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        // The generic chart uses serials 1 to 19, 103 and 104: the gaps fill first.
        EXPECT_EQ(r.clave, NumeroSubcuenta(NGrupo, 20 + area));
        EXPECT_EQ(nombre(r.clave), QStringLiteral("Subcuenta %1").arg(area));
        // The list carries the name of the account with each subaccount, so the new pair must
        // appear together.
        const auto subs = SubcuentasDeArea(c, area);
        EXPECT_TRUE(std::any_of(subs.begin(), subs.end(), [&](const FilaSubcuenta& f) {
            return f.NCuenta == r.clave && f.Grupo == QStringLiteral("Cuenta nueva %1").arg(area);
        }));
        // The first digit of the number is the area, so no row of another area may slip in.
        for (const auto& f : subs) EXPECT_TRUE(f.NCuenta.startsWith(QString::number(area)));
    }
}

TEST_F(Cuentas, RefusedAccountsWriteNothing) {
    // One refused add: the input, the exact message, and the field the window should return to.
    struct Caso {
        int area;
        const char* codigo;
        QString nombre;
        QString mensaje;
        Campo foco;
    };
    // The order of the checks matters. The first two rows also use code 129, which is taken in
    // area 0, yet the complaint is about the name, so the name is checked for length and blanks
    // before the code is looked up. The duplicate-name message quotes the name in capitals but
    // keeps the accents as typed.
    const std::vector<Caso> casos = {
        {0, "129", QString(61, u'x'), QStringLiteral("El nombre de la Cuenta no debe tener más de 60 caracteres."), Campo::NombreCuenta},
        {0, "129", QStringLiteral("   "), QStringLiteral("Por favor, introduzca el nombre de la nueva Cuenta"), Campo::NombreCuenta},
        {0, "12", QStringLiteral("Nueva"), QStringLiteral("Por favor, introduzca el Código de la nueva Cuenta con tres cifras"), Campo::Codigo},
        {0, "409", QStringLiteral("Nueva"), QStringLiteral("Por favor utilice un número de Cuenta del Plan General de Contabilidad."), Campo::Codigo},
        {1, "129", QStringLiteral("Nueva"), QStringLiteral("El código de cuenta 129 debe crearlo en el área Capital."), Campo::Codigo},
        {0, "129", QStringLiteral("Nueva"), QStringLiteral("Ya existe una Cuenta con el código '129'."), Campo::Codigo},
        // Names of any area, folded for case and accents.
        {5, "302", QStringLiteral("compras de mercaderías"), QStringLiteral("Ya existe una Cuenta con el nombre 'COMPRAS DE MERCADERÍAS'."), Campo::NombreCuenta},
        {5, "302", QStringLiteral("Remanénte"), QStringLiteral("Ya existe una Cuenta con el nombre 'REMANÉNTE'."), Campo::NombreCuenta},
    };
    const int antes = filas(QStringLiteral("SELECT COUNT(*) FROM Grupos"));
    for (const Caso& k : casos) {
        const Resultado r = AltaCuenta(c, k.area, QString::fromLatin1(k.codigo), k.nombre, 2024);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensaje, k.mensaje);
        EXPECT_EQ(r.foco, k.foco);
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Grupos")), antes);
    // The same area and code as in the last refusals pass with an unused name, so it was the name
    // alone that stopped them.
    EXPECT_TRUE(AltaCuenta(c, 5, QStringLiteral("302"), QStringLiteral("Materias auxiliares"), 2024).ok);
}

TEST_F(Cuentas, RefusedSubaccountsWriteNothing) {
    // recortar is 30, the length limit, when the name is too long, and 0 for every other refusal.
    struct Caso {
        QString NGrupo;
        QString nombre;
        QString mensaje;
        int recortar;
    };
    // An empty account number and one that is not in the chart (6999) are different cases with
    // different messages: the first asks the user to choose, the second reports an error.
    const std::vector<Caso> casos = {
        {QStringLiteral("6600"), QString(31, u'x'), QStringLiteral("El nombre de la Subcuenta no debe tener más de 30 caracteres."), 30},
        {QStringLiteral("6600"), QStringLiteral("  "), QStringLiteral("Debe introducir el nombre de la Subcuenta."), 0},
        {QString(), QStringLiteral("Nueva"), QStringLiteral("Debe seleccionar la Cuenta a la que va a pertenecer la Subcuenta. Si no existe ninguna Cuenta debe crearlas primero."), 0},
        // A name of another area, in other capitals and accents.
        {QStringLiteral("6600"), QStringLiteral("CAJA, EUROS"), QStringLiteral("Ya existe una Subcuenta con el nombre 'CAJA, EUROS'."), 0},
        {QStringLiteral("6600"), QStringLiteral("ventas de mercaderias"), QStringLiteral("Ya existe una Subcuenta con el nombre 'VENTAS DE MERCADERIAS'."), 0},
        {QStringLiteral("6999"), QStringLiteral("Nueva"), QStringLiteral("Error en la Cuenta."), 0},
    };
    const int antes = filas(QStringLiteral("SELECT COUNT(*) FROM Cuentas"));
    for (const Caso& k : casos) {
        const Resultado r = AltaSubcuenta(c, k.NGrupo, k.nombre, {}, maxSerie);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensaje, k.mensaje);
        EXPECT_EQ(r.recortar, k.recortar);
    }
    // Counted over the whole table, so a row written under any number would show.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Cuentas")), antes);
    EXPECT_EQ(maxSerie, 104);  // untouched
}

TEST_F(Cuentas, RenameKeepsTheNumbers) {
    Resultado r = RenombrarCuenta(c, QStringLiteral("0129"), QStringLiteral(" Pérdidas y ganancias "));
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Grupo FROM Grupos WHERE NGrupo = '0129'")).toString(),
              QStringLiteral("Pérdidas y ganancias"));
    r = RenombrarSubcuenta(c, QStringLiteral("012900002"), QStringLiteral("Resultado 2024"), {});
    // ok says the rename was accepted, escrito that a row was really changed. The two part ways
    // when the name stays the same.
    ASSERT_TRUE(r.ok && r.escrito);
    EXPECT_EQ(nombre(QStringLiteral("012900002")), QStringLiteral("Resultado 2024"));
    // The subaccount must keep its link to account 0129; only its name may change.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT NGrupo FROM Cuentas WHERE NCuenta = '012900002'")).toString(),
              QStringLiteral("0129"));
    // Exactly one row has the new name, so the update did not spread to other subaccounts.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Cuentas WHERE Cuenta = 'Resultado 2024'")), 1);
}

TEST_F(Cuentas, RenameRefusesNamesInUse) {
    // Accounts: any account's name, its own included, whatever the capitals.
    for (const char* n : {"remanente", "RESULTADO DEL EJERCICIO"}) {
        // The second name is the present one of 0129, so an account cannot be saved under its own
        // name, while a subaccount can. This message quotes the name in capitals; the one for
        // subaccounts quotes it as typed.
        const Resultado r = RenombrarCuenta(c, QStringLiteral("0129"), QString::fromLatin1(n));
        EXPECT_EQ(r.mensaje, QStringLiteral("Ya existe un Grupo con el nombre '%1'.").arg(QString::fromLatin1(n).toUpper()));
    }
    // For a blank name the focus is Codigo here, not NombreCuenta as when an account is added.
    EXPECT_EQ(RenombrarCuenta(c, QStringLiteral("0129"), QStringLiteral("  ")).foco, Campo::Codigo);
    EXPECT_EQ(RenombrarCuenta(c, QStringLiteral("0999"), QStringLiteral("Otra")).mensaje,
              QStringLiteral("No se encontró el registro."));

    // Subaccounts: another's name, or only other capitals, are refused; the same name passes.
    EXPECT_EQ(RenombrarSubcuenta(c, QStringLiteral("157000001"), QStringLiteral("bancos C/C"), {}).mensaje,
              QStringLiteral("Ya existe una Subcuenta de nombre 'bancos C/C'."));
    // This is the subaccount's own name in other capitals. It counts as taken, because only an
    // exact match is recognised as unchanged.
    EXPECT_FALSE(RenombrarSubcuenta(c, QStringLiteral("157000001"), QStringLiteral("CAJA, EUROS"), {}).ok);
    // Once the blanks are cut the name equals the stored one, so the call succeeds without
    // writing: ok is true and escrito false.
    const Resultado mismo = RenombrarSubcuenta(c, QStringLiteral("157000001"), QStringLiteral(" Caja, euros "), {});
    EXPECT_TRUE(mismo.ok);
    EXPECT_FALSE(mismo.escrito);
    EXPECT_EQ(RenombrarSubcuenta(c, QStringLiteral("157099999"), QStringLiteral("Nada"), {}).mensaje,
              QStringLiteral("No se pudo hacer la modificación."));
    EXPECT_EQ(RenombrarSubcuenta(c, QStringLiteral("157000001"), QStringLiteral(" "), {}).mensaje,
              QStringLiteral("Debe introducir el nombre de la Subcuenta"));
    // After all the attempts above the stored name must be the first one, capitals included.
    EXPECT_EQ(nombre(QStringLiteral("157000001")), QStringLiteral("Caja, euros"));
}

TEST_F(Cuentas, CustomerAndSupplierDataOneRowPerSubaccount) {
    // Counts the contact rows of one subaccount: 0 without data, and 1 at most by the rule tested
    // here.
    const auto filasDe = [&](const QString& n) { return filas(QStringLiteral("SELECT COUNT(*) FROM CliPro WHERE NCuenta = ?"), {n}); };
    FichaCliPro soloPais;
    soloPais.Pais = QStringLiteral("España");

    // Area 4 with only the country: a row with that and empty texts; an empty panel writes none.
    Resultado r = AltaSubcuenta(c, QStringLiteral("4430"), QStringLiteral("Cliente uno"), soloPais, maxSerie);
    ASSERT_TRUE(r.ok);
    // Kept apart because r is used again for the next adds.
    const QString cliente = r.clave;
    auto f = LeerCliPro(c, cliente);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->ficha, soloPais);
    EXPECT_EQ(f->Cuenta, QStringLiteral("Cliente uno"));
    r = AltaSubcuenta(c, QStringLiteral("4430"), QStringLiteral("Cliente dos"), {}, maxSerie);
    EXPECT_EQ(filasDe(r.clave), 0);
    // Outside areas 2 and 4 no row, whatever the panel held.
    r = AltaSubcuenta(c, QStringLiteral("6600"), QStringLiteral("Compras varias"), soloPais, maxSerie);
    EXPECT_EQ(filasDe(r.clave), 0);

    // Renaming a subaccount of chart group 4 overwrites its row, or deletes it with an empty panel.
    FichaCliPro completa{QStringLiteral("B12345678"), QStringLiteral("Calle Mayor 1"), QStringLiteral("Soria"),
                         QStringLiteral("42001"), QStringLiteral("Soria"), QStringLiteral("España"),
                         QStringLiteral("975000000"), {}, QStringLiteral("Ana"), QStringLiteral("Paga a 30 días")};
    ASSERT_TRUE(RenombrarSubcuenta(c, cliente, QStringLiteral("Cliente uno SL"), completa).ok);
    // The row saved with only the country has been replaced, not joined by a second one.
    EXPECT_EQ(filasDe(cliente), 1);
    EXPECT_EQ(LeerCliPro(c, cliente)->ficha, completa);
    EXPECT_EQ(CuentaConNIF(c, QStringLiteral("B12345678")), cliente);
    // No match gives an empty string, so a caller can test the result without a separate flag.
    EXPECT_EQ(CuentaConNIF(c, QStringLiteral("X0000000")), QString());

    // A refused rename keeps the contact data it saved first, and the old name.
    FichaCliPro otra = completa;
    // Differs from the saved data in the NIF alone, enough to tell below which version was kept.
    otra.NIF = QStringLiteral("A11111111");
    EXPECT_FALSE(RenombrarSubcuenta(c, cliente, QStringLiteral("Clientes"), otra).ok);
    EXPECT_EQ(LeerCliPro(c, cliente)->ficha, otra);
    EXPECT_EQ(nombre(cliente), QStringLiteral("Cliente uno SL"));

    // The name is unchanged, yet the contact data are still handled: the empty panel removes the
    // row.
    ASSERT_TRUE(RenombrarSubcuenta(c, cliente, QStringLiteral("Cliente uno SL"), {}).ok);
    EXPECT_EQ(filasDe(cliente), 0);

    // Area 2, chart group 1: the rename leaves its row as it was.
    c.execute(QStringLiteral("DELETE FROM Grupos WHERE NGrupo = '2179'"));
    ASSERT_TRUE(AltaCuenta(c, 2, QStringLiteral("179"), QStringLiteral("Deudas por obligaciones"), 2024).ok);
    // Adding goes by the area, the first digit: 2 gives a row. Renaming goes by the chart group,
    // the second digit: here it is 1, so the empty panel passed next does not delete the row as it
    // did for 4430.
    r = AltaSubcuenta(c, QStringLiteral("2179"), QStringLiteral("Bonos"), completa, maxSerie);
    ASSERT_TRUE(RenombrarSubcuenta(c, r.clave, QStringLiteral("Bonos 2030"), {}).ok);
    EXPECT_EQ(LeerCliPro(c, r.clave)->ficha, completa);
    // Rows and distinct numbers must agree over the whole table, so no subaccount has two records.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM CliPro")), filas(QStringLiteral("SELECT COUNT(DISTINCT NCuenta) FROM CliPro")));
}

TEST_F(Cuentas, SearchFromTheTopFoldsSearchNextIsExact) {
    const QStringList nombres = {QStringLiteral("Caja, euros"), QStringLiteral("BANCO NÚÑEZ"),
                                 QStringLiteral("Banco rural"), QStringLiteral("banco núñez 2")};
    // Outer blanks, capitals and the accent on the u are ignored, so row 1 is found. Row 3 would
    // fit too, but the first match wins.
    EXPECT_EQ(Buscar(nombres, QStringLiteral("  banco nuñez ")), 1);
    // An empty text fits any name, so the first row is the answer.
    EXPECT_EQ(Buscar(nombres, QStringLiteral("")), 0);
    EXPECT_EQ(Buscar(nombres, QStringLiteral("ausente")), -1);

    // The search begins after the given row. Row 2 is passed over because its "Banco" has a
    // capital, and row 3 matches.
    EXPECT_EQ(BuscarSiguiente(nombres, QStringLiteral("banco"), 1), 3);   // capitals count
    EXPECT_EQ(BuscarSiguiente(nombres, QStringLiteral("Banco"), -1), 2);  // from the first row
    // Row 3 itself contains the text, so -1 shows that the search neither looks at the starting
    // row again nor wraps round to the top.
    EXPECT_EQ(BuscarSiguiente(nombres, QStringLiteral("banco"), 3), -1);  // end of the list
}

TEST_F(Cuentas, ParkedSubaccountsLeaveTheOtherLists) {
    addAccount(QStringLiteral("028100200"), QStringLiteral("Amort. maquinaria"));
    addAccount(QStringLiteral("028100201"), QStringLiteral("Amort. vieja  "));
    addAccount(QStringLiteral("028100202"), QStringLiteral("Amort. futura"));
    // Parked from 2023, so already out of sight in 2024. The next one is parked from 2025 and must
    // still be listed in 2024.
    c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = 2023 WHERE NCuenta = '028100201'"));
    c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = 2025 WHERE NCuenta = '028100202'"));
    const ListaSubcuentas l = SubcuentasVisibles(c, QStringLiteral("028"), 2024);
    // Numeros and Nombres run in parallel: the same index means the same subaccount, so a hidden
    // one has to be missing from both.
    EXPECT_EQ(l.Numeros, (QStringList{QStringLiteral("028100200"), QStringLiteral("028100202")}));
    EXPECT_EQ(l.Nombres, (QStringList{QStringLiteral("Amort. maquinaria"), QStringLiteral("Amort. futura")}));
    // The accounts window lists them all.
    EXPECT_EQ(SubcuentasDeArea(c, 0).size(), 6u);
}

}  // namespace
