/*
 * Exercises dbfiles against real encrypted SQLite files: making them, completing older ones, and
 * the behaviour their schema promises to SQL written against it. The tests work in a temporary
 * directory of their own, so file names can repeat between them. Creation tests go through
 * dbfiles::create, while the upgrade tests build a poorer file by hand, close it, reopen it and
 * call ensureSchema. The later tests share a year file seeded with a few accounts and check that
 * views accept writes, that joins find the right names, and that foreign keys and text comparison
 * act as intended.
 */
#include "shell/DatabaseFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Used both to create and to open the files here; the one opening with another key expects an
// error.
const QString kKey = QStringLiteral("clave-de-prueba");

struct DatabaseFilesTest : ::testing::Test {
    QTemporaryDir dir;
    QString file(const QString& n) const { return dir.filePath(n); }

    // Creates the file and then opens it through a connection of its own, so a test starts from
    // what was really stored on disk.
    db::Connection made(const QString& name, dbfiles::Kind kind) {
        dbfiles::create(file(name), kind, kKey);
        return db::Connection(file(name), kKey);
    }
};

QStringList objects(db::Connection& c, const QString& type) {
    QStringList out;
    // The name filter leaves out SQLite's internal objects, such as sqlite_sequence, which would
    // otherwise upset the exact comparison with the expected lists.
    db::Statement st = c.prepare("SELECT name FROM sqlite_master WHERE type = ?1 AND name NOT LIKE 'sqlite%' ORDER BY name");
    st.bind(1, type);
    while (st.step()) out << st.text(0);
    return out;
}

QStringList columns(db::Connection& c, const QString& table) {
    QStringList out;
    db::Statement st = c.prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (st.step()) out << st.text(1);
    return out;
}

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

// The expected names may be listed in any order, since the test sorts them before comparing.
struct KindCase {
    dbfiles::Kind kind;
    const char* file;
    QStringList tables;
    QStringList views;
};

TEST_F(DatabaseFilesTest, EachKindIsMadeEncryptedAndReopensWithAllItsTablesAndViews) {
    const KindCase cases[] = {
        {dbfiles::Kind::Installation, "Bavis.mdb", {"Avisos", "Usuarios"}, {}},
        {dbfiles::Kind::Company,
         "Bavar.mdb",
         {"Adaptaciones", "AsPredi", "Centros", "Conceptos", "Inventario", "Periodicos", "Vencimientos"},
         {"ConInventario"}},
        {dbfiles::Kind::Year,
         "Norval2024.mdb",
         {"Cuentas", "Grupos", "CliPro", "Paises", "Provincias", "Empresa", "Sectores", "Diario", "Mayor", "DatosIVA",
          "TiposIVA", "DelDia"},
         {"ConDiario", "ConDiarioIVA", "ConMayor", "ConDatosIVA", "ConCliPro", "ConCtaGrp", "ConTiposIVA", "ConDelDia"}},
    };
    for (const KindCase& k : cases) {
        // Names the file in failure messages, as the same checks run for three kinds.
        SCOPED_TRACE(k.file);
        dbfiles::create(file(k.file), k.kind, kKey);
        // The wrong key has to fail in the constructor itself, before any query is made.
        EXPECT_THROW(db::Connection(file(k.file), "otra"), db::Error);
        db::Connection c(file(k.file), kKey);
        // Whole lists are compared, so a table added to the schema fails here until it is added to
        // the case above.
        EXPECT_EQ(objects(c, "table"), sorted(k.tables));
        EXPECT_EQ(objects(c, "view"), sorted(k.views));
        // Every view compiles against its tables.
        for (const QString& v : k.views) EXPECT_NO_THROW(c.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(v)));

        // A complete file is left as it is.
        const qint64 before = c.scalar("PRAGMA schema_version").toLongLong();
        // SQLite raises schema_version whenever the schema changes, so an equal number afterwards
        // shows that ensureSchema altered nothing, not even by dropping and remaking a view.
        dbfiles::ensureSchema(c, k.kind);
        db::Connection again(file(k.file), kKey);
        dbfiles::ensureSchema(again, k.kind);
        EXPECT_EQ(again.scalar("PRAGMA schema_version").toLongLong(), before);
    }
}

// Order matters as well as names, because an INSERT without a column list, such as the one into
// Grupos in YearFile, fills columns by position. Where only the leading columns or a single name
// are fixed, mid() or contains() leaves the rest of the table free to grow.
TEST_F(DatabaseFilesTest, ColumnsSharedWithTheDeliveredDataKeepTheirNamesAndOrder) {
    db::Connection y = made("Norval2024.mdb", dbfiles::Kind::Year);
    EXPECT_EQ(columns(y, "Grupos"), QStringList({"NGrupo", "Grupo"}));
    EXPECT_EQ(columns(y, "Cuentas").mid(0, 5), QStringList({"NCuenta", "NGrupo", "Cuenta", "Aparcada", "Desde"}));
    EXPECT_EQ(columns(y, "TiposIVA"), QStringList({"NCuenta", "Porcentaje", "Clase"}));
    EXPECT_TRUE(columns(y, "Provincias").contains("Provincia"));
    EXPECT_EQ(columns(y, "Paises"), QStringList({"Pais"}));
    EXPECT_TRUE(columns(y, "Empresa").contains(QString::fromUtf8("Nº")));
    EXPECT_TRUE(columns(y, "DelDia").contains(QString::fromUtf8("Nº")));

    db::Connection i = made("Bavis.mdb", dbfiles::Kind::Installation);
    EXPECT_EQ(columns(i, "Usuarios"), QStringList({"Usuario", QString::fromUtf8("Contraseña")}));
}

TEST_F(DatabaseFilesTest, CreateRefusesAnExistingFileAndLeavesItAlone) {
    {
        // The inner block closes this connection before create is tried again on the same path.
        db::Connection c = made("Bavar.mdb", dbfiles::Kind::Company);
        c.execute("INSERT INTO Conceptos (Codigo, Nombre) VALUES (7, 'Alquiler')");
    }
    // The row read back below shows that the refusal came without emptying or remaking the file.
    EXPECT_THROW(dbfiles::create(file("Bavar.mdb"), dbfiles::Kind::Company, kKey), db::Error);
    db::Connection c(file("Bavar.mdb"), kKey);
    EXPECT_EQ(c.scalar("SELECT Nombre FROM Conceptos WHERE Codigo = 7").toString(), "Alquiler");

    // A missing parent folder is an error too: create neither makes the folder nor leaves a file
    // behind.
    EXPECT_THROW(dbfiles::create(file("no/such/folder/Bavar.mdb"), dbfiles::Kind::Company, kKey), db::Error);
    EXPECT_FALSE(QFile::exists(file("no/such/folder/Bavar.mdb")));
}

TEST_F(DatabaseFilesTest, DefaultsOfLinesWrittenWithoutThem) {
    db::Connection y = made("Norval2024.mdb", dbfiles::Kind::Year);
    y.execute("INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Debe) VALUES (1, 1, '2024-03-01', '157200001', 10)");
    db::Statement st = y.prepare("SELECT Clase, Haber, IdIVA, Punteo, CasacionN, CasacionH, Sector, Documento FROM Diario");
    ASSERT_TRUE(st.step());
    // Clase has to be an empty string and not NULL. In SQL, NOT (NULL = 'R') is NULL, which counts
    // as false in a WHERE, so a NULL would drop the line from the ConDiario count at the end.
    EXPECT_EQ(st.value(0).toString(), "");
    EXPECT_EQ(st.value(1).toDouble(), 0.0);
    EXPECT_EQ(st.value(2).toLongLong(), 0);
    EXPECT_EQ(st.value(3).toLongLong(), 0);
    // CasacionN is the one column here expected to start as NULL. That differs from a stored 0,
    // which ConDiarioWritesThroughToDiario writes and tells apart.
    EXPECT_TRUE(st.isNull(4));
    EXPECT_EQ(st.value(5).toDouble(), 0.0);
    EXPECT_FALSE(st.isNull(6));
    EXPECT_FALSE(st.isNull(7));
    // Lines of no class stay in queries that leave out regularisation and closing.
    EXPECT_EQ(y.scalar("SELECT count(*) FROM ConDiario WHERE NOT Clase='R' AND NOT Clase='F'").toInt(), 1);
}

// A file made by an earlier build: tables lacking columns, no views at all.
TEST_F(DatabaseFilesTest, OlderYearFileGainsMissingColumnsAndViewsWithoutLosingRows) {
    {
        // Opened in Create mode directly, bypassing dbfiles::create, so the file holds just the
        // tables of the script below. The block closes it before the upgrade runs on a new
        // connection.
        db::Connection old(file("Norval2023.mdb"), kKey, db::Connection::Mode::Create);
        old.exec(R"(
            CREATE TABLE Cuentas (NCuenta TEXT PRIMARY KEY, NGrupo TEXT);
            CREATE TABLE Diario (IdApunte INTEGER PRIMARY KEY, NAs INTEGER, NAp INTEGER, Fecha TEXT,
                                 NCuenta TEXT, Debe REAL, Haber REAL);
            INSERT INTO Cuentas VALUES ('157200001', '1572');
            INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Debe, Haber) VALUES (1, 1, '2023-05-02', '157200001', 25, 0);
            INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Debe, Haber) VALUES (1, 2, '2023-05-02', '157200001', 0, 25);
        )");
    }
    db::Connection c(file("Norval2023.mdb"), kKey);
    dbfiles::ensureSchema(c, dbfiles::Kind::Year);

    EXPECT_EQ(c.scalar("SELECT count(*) FROM Diario").toInt(), 2);
    // The rows hold Debe 25 and 0, so a sum of 25 together with a count of 2 rules out lost and
    // doubled lines.
    EXPECT_EQ(c.scalar("SELECT sum(Debe) FROM Diario").toDouble(), 25.0);
    for (const char* col : {"Clase", "Punteo", "CasacionH", "IdIVA", "Sector", "Concepto"})
        EXPECT_TRUE(columns(c, "Diario").contains(col)) << col;
    EXPECT_TRUE(columns(c, "Cuentas").contains("Aparcada"));
    // Old rows take the new columns' defaults.
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Diario WHERE Clase = '' AND Punteo = 0 AND IdIVA = 0").toInt(), 2);
    // The added name column compares as the full schema says: without case or accents.
    c.execute("UPDATE Cuentas SET Cuenta = 'Banco Camión' WHERE NCuenta = '157200001'");
    // Needs the collation on the added column: case and the accent on the o both differ from the
    // stored 'Banco Camión', and a plain binary comparison would count 0.
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Cuentas WHERE Cuenta = 'BANCO CAMION'").toInt(), 1);
    // Missing tables and views came too, and work on the old rows.
    EXPECT_TRUE(c.tableExists("DatosIVA"));
    // The name is not in Diario; the view finds it in Cuentas through NCuenta, so this also shows
    // that the join works on upgraded tables.
    EXPECT_EQ(c.scalar("SELECT Cuenta FROM ConDiario WHERE NAp = 1").toString(), QString::fromUtf8("Banco Camión"));
}

TEST_F(DatabaseFilesTest, ACompletedFileIsCheckedAgainWhenItsSchemaChangesBehindOurBack) {
    { db::Connection c = made("Norval2024.mdb", dbfiles::Kind::Year); }
    {
        // As a restore of an older copy would leave it.
        db::Connection other(file("Norval2024.mdb"), kKey);
        // The file was complete a moment ago in this same process. Whatever ensureSchema may
        // remember of that must not keep it from noticing the dropped view.
        other.exec("DROP VIEW ConMayor");
    }
    db::Connection c(file("Norval2024.mdb"), kKey);
    dbfiles::ensureSchema(c, dbfiles::Kind::Year);
    // tableExists answers for views as well as tables.
    EXPECT_TRUE(c.tableExists("ConMayor"));
}

TEST_F(DatabaseFilesTest, OlderCompanyAndInstallationFilesAreCompletedToo) {
    {
        db::Connection old(file("Bavis.mdb"), kKey, db::Connection::Mode::Create);
        old.exec("CREATE TABLE Usuarios (Usuario TEXT PRIMARY KEY); INSERT INTO Usuarios VALUES ('Ana');");
        db::Connection oldCompany(file("Bavar.mdb"), kKey, db::Connection::Mode::Create);
        // NCentro is NULL on purpose: the ConInventario check below then fails if the view drops
        // an element that has no centre.
        oldCompany.exec("CREATE TABLE Inventario (NElemento INTEGER PRIMARY KEY, Nombre TEXT, NCentro INTEGER);"
                        "INSERT INTO Inventario VALUES (1, 'Furgoneta', NULL);");
    }
    db::Connection i(file("Bavis.mdb"), kKey);
    dbfiles::ensureSchema(i, dbfiles::Kind::Installation);
    EXPECT_EQ(i.scalar(QString::fromUtf8("SELECT \"Contraseña\" FROM Usuarios WHERE Usuario = 'Ana'")).toString(), "");
    EXPECT_TRUE(i.tableExists("Avisos"));

    db::Connection b(file("Bavar.mdb"), kKey);
    dbfiles::ensureSchema(b, dbfiles::Kind::Company);
    EXPECT_EQ(b.scalar("SELECT Nombre FROM ConInventario WHERE NElemento = 1").toString(), "Furgoneta");
    EXPECT_EQ(b.scalar("SELECT Amortizado FROM Inventario").toDouble(), 0.0);
}

// Starting point for tests that need accounts. Only group 1572 has a row in Grupos, although the
// accounts also name 4472, 2400 and 6629, so the seeding relies on NGrupo not being enforced as a
// foreign key.
struct YearFile : DatabaseFilesTest {
    // Stays unopened until SetUp assigns it. As a member of the derived fixture it is destroyed
    // before the base's temporary directory, so the file is closed before its folder is removed.
    db::Connection y;
    void SetUp() override {
        y = made("Norval2024.mdb", dbfiles::Kind::Year);
        y.exec(R"(
            INSERT INTO Grupos VALUES ('1572', 'BANCOS');
            INSERT INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES ('157200001', '1572', 'Banco');
            INSERT INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES ('447200002', '4472', 'IVA soportado');
            INSERT INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES ('240000003', '2400', 'Proveedor Núñez');
            INSERT INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES ('662900004', '6629', 'Gastos');
        )");
    }
};

// SQLite views are read-only unless INSTEAD OF triggers carry the writes to a table, so each
// statement on ConMayor is checked by reading Mayor.
TEST_F(YearFile, ConMayorWritesThroughToMayor) {
    y.execute("INSERT INTO ConMayor (NCuenta, SaldoD) VALUES ('157200001', 100)");
    EXPECT_EQ(y.scalar("SELECT SaldoH FROM Mayor WHERE NCuenta = '157200001'").toDouble(), 0.0);
    // The right-hand side reads the row's current SaldoD, so SaldoH goes from 0 to 100 and both
    // values have to pass through the view.
    y.execute("UPDATE ConMayor SET SaldoH = SaldoD WHERE NCuenta = ?1", {"157200001"});
    EXPECT_EQ(y.scalar("SELECT SaldoH FROM Mayor WHERE NCuenta = '157200001'").toDouble(), 100.0);
    EXPECT_EQ(y.scalar("SELECT Cuenta FROM ConMayor WHERE NCuenta = '157200001'").toString(), "Banco");
    y.execute("DELETE FROM ConMayor WHERE NCuenta = '157200001'");
    EXPECT_EQ(y.scalar("SELECT count(*) FROM Mayor").toInt(), 0);
}

TEST_F(YearFile, ConDiarioWritesThroughToDiario) {
    y.execute("INSERT INTO ConDiario (NAs, NAp, Fecha, NCuenta, Concepto, Debe) VALUES (1, 1, '2024-02-01', '157200001', 'Cobro', 50)");
    y.execute("INSERT INTO ConDiario (NAs, NAp, Fecha, NCuenta, Concepto, Haber) VALUES (1, 2, '2024-02-01', '662900004', 'Cobro', 50)");
    // Columns left out take the table's defaults, as on the table itself.
    EXPECT_EQ(y.scalar("SELECT count(*) FROM Diario WHERE Clase = '' AND CasacionH = 0 AND CasacionN IS NULL AND IdIVA = 0").toInt(), 2);

    // Matching marks written through the saved query, one line only.
    y.execute("UPDATE ConDiario SET CasacionN = 0, CasacionH = ?1, Punteo = 1 WHERE NAs = 1 AND NAp = 2", {45321.5});
    db::Statement st = y.prepare("SELECT NAp, CasacionN, CasacionH, Punteo, Haber, Concepto FROM Diario ORDER BY NAp");
    ASSERT_TRUE(st.step());
    EXPECT_TRUE(st.isNull(1));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.integer(1), 0);
    EXPECT_FALSE(st.isNull(1));
    // 45321.5 has an exact binary form, so comparing doubles for equality is sound here.
    EXPECT_EQ(st.real(2), 45321.5);
    EXPECT_EQ(st.integer(3), 1);
    EXPECT_EQ(st.real(4), 50.0);
    EXPECT_EQ(st.text(5), "Cobro");

    y.execute("DELETE FROM ConDiario WHERE NAp = 1");
    EXPECT_EQ(y.scalar("SELECT count(*) FROM Diario").toInt(), 1);
    EXPECT_EQ(y.scalar("SELECT NAp FROM ConDiario").toInt(), 2);
}

TEST_F(YearFile, VatQueriesJoinTheLineItsRecordAndTheCounterpart) {
    y.exec(R"(
        INSERT INTO Provincias (Provincia, CodigoProv) VALUES ('Madrid', '28');
        INSERT INTO CliPro (NCuenta, NIF, Provincia) VALUES ('240000003', 'B12345678', 'MADRID');
        INSERT INTO TiposIVA VALUES ('447200002', 21, 'IVA');
        INSERT INTO DatosIVA (IdIVA, NCuenta, CP, Fecha, NFactura, Base, Porcentaje, Cuota, ClaseIVA, LIVA, L347, TipOp)
            VALUES (45321123456, '240000003', 'P', '2024-02-01', 'F-7', 100, 21, 21, 'IVA', 1, 1, 'N');
        INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Debe, Sector) VALUES (3, 1, '2024-02-01', '662900004', 100, 'Tienda');
        INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Debe, Sector, IdIVA) VALUES (3, 2, '2024-02-01', '447200002', 21, 'Tienda', 45321123456);
        INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Haber, Sector) VALUES (3, 3, '2024-02-01', '240000003', 121, 'Tienda');
    )");
    {
        // Cuenta is expected to be the supplier, taken from the VAT record, and not the VAT
        // account of the journal line.
        db::Statement st = y.prepare("SELECT NAs, Sector, Cuenta, NIF, CodigoProv, Base, Cuota, NFactura FROM ConDatosIVA");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.integer("NAs"), 3);
        EXPECT_EQ(st.text("Sector"), "Tienda");
        EXPECT_EQ(st.text("Cuenta"), QString::fromUtf8("Proveedor Núñez"));
        EXPECT_EQ(st.text("NIF"), "B12345678");
        EXPECT_EQ(st.text("CodigoProv"), "28");
        EXPECT_EQ(st.real("Base"), 100.0);
        EXPECT_FALSE(st.step());
    }
    {
        // Unlike ConDatosIVA, this view keeps all three lines of the entry, with NULL amounts
        // where a line has no VAT record.
        db::Statement st = y.prepare("SELECT NAp, Cuenta, Base, Cuota, Imputado, NFactura FROM ConDiarioIVA WHERE NAs = 3");
        ASSERT_TRUE(st.step());
        EXPECT_TRUE(st.isNull(2));
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.integer(0), 2);
        EXPECT_EQ(st.text(1), "IVA soportado");
        EXPECT_EQ(st.real(2), 100.0);
        EXPECT_EQ(st.real(3), 21.0);
        // Here the line's own account appears as Cuenta and the supplier as Imputado, so the two
        // lookups in Cuentas must not be swapped.
        EXPECT_EQ(st.text(4), QString::fromUtf8("Proveedor Núñez"));
        EXPECT_EQ(st.text(5), "F-7");
        ASSERT_TRUE(st.step());
        EXPECT_TRUE(st.isNull(2));
    }
    {
        db::Statement st = y.prepare("SELECT Porcentaje, Cuenta, Clase, NCuenta FROM ConTiposIVA");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.real(0), 21.0);
        EXPECT_EQ(st.text(1), "IVA soportado");
        EXPECT_EQ(st.text(2), "IVA");
        EXPECT_EQ(st.text(3), "447200002");
    }
    EXPECT_EQ(y.scalar("SELECT Cuenta FROM ConCliPro WHERE NCuenta = '240000003'").toString(), QString::fromUtf8("Proveedor Núñez"));
    EXPECT_EQ(y.scalar("SELECT Grupo FROM ConCtaGrp WHERE NCuenta = '157200001'").toString(), "BANCOS");
}

// Follows foreign keys from Cuentas: customer data, balances and VAT rates go along with a
// subaccount, while Diario and DelDia keep the number they were written with.
TEST_F(YearFile, ASubaccountTakesItsOwnDataAlongAndLeavesTheJournalAlone) {
    y.exec(R"(
        INSERT INTO CliPro (NCuenta, NIF) VALUES ('240000003', 'B1');
        INSERT INTO TiposIVA VALUES ('447200002', 21, 'IVA');
        INSERT INTO Mayor (NCuenta, SaldoD) VALUES ('240000003', 0);
        INSERT INTO DelDia ("Nº", Fecha, CP, NCuenta1, NCuenta2, Importe) VALUES (1, '2024-01-10', 'C', '157200001', '447200002', 5);
        INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Debe) VALUES (9, 1, '2024-01-10', '240000003', 1);
    )");
    {
        db::Transaction t(y);
        y.execute("DELETE FROM Cuentas WHERE NCuenta = '240000003'");
        t.commit();
    }
    EXPECT_EQ(y.scalar("SELECT count(*) FROM CliPro").toInt(), 0);
    EXPECT_EQ(y.scalar("SELECT count(*) FROM Mayor").toInt(), 0);
    // The journal line still names 240000003, which no longer exists in Cuentas. Turning that
    // reference into an enforced key would make the deletion fail or take the line away.
    EXPECT_EQ(y.scalar("SELECT count(*) FROM Diario").toInt(), 1);

    // A renumbered subaccount keeps its VAT rate; the daily cash is translated by its own step.
    {
        db::Transaction t(y);
        // TiposIVA follows from 447200002 to 447200009 by itself, whereas NCuenta2 in DelDia must
        // still read 447200002 afterwards.
        y.execute("UPDATE Cuentas SET NCuenta = '447200009' WHERE NCuenta = '447200002'");
        t.commit();
    }
    EXPECT_EQ(y.scalar("SELECT NCuenta FROM TiposIVA").toString(), "447200009");
    EXPECT_EQ(y.scalar("SELECT NCuenta2 FROM DelDia").toString(), "447200002");

    // A balance row needs its subaccount: the write is refused at commit.
    try {
        db::Transaction t(y);
        y.execute("INSERT INTO Mayor (NCuenta, SaldoD) VALUES ('999999999', 1)");
        t.commit();
        // Reached only when both the insert and the commit went through, so the test accepts a
        // refusal at either point.
        ADD_FAILURE() << "balance row without a subaccount was stored";
    } catch (const db::Error&) {
    }
    // The exception leaves the block before the transaction was committed, and its row must not
    // remain.
    EXPECT_EQ(y.scalar("SELECT count(*) FROM Mayor").toInt(), 0);
}

TEST_F(YearFile, NamesCompareWithoutCaseOrAccents) {
    // The ú of 'Núñez' matches a plain u, but ñ counts as a letter of its own: "nuñez" finds the
    // account and "nunez" in the next check does not.
    EXPECT_EQ(y.scalar("SELECT NCuenta FROM Cuentas WHERE Cuenta = ?1", {"proveedor nuñez"}).toString(), "240000003");
    EXPECT_EQ(y.scalar("SELECT count(*) FROM Cuentas WHERE Cuenta = ?1", {"proveedor nunez"}).toInt(), 0);
    EXPECT_EQ(y.scalar("SELECT NGrupo FROM Grupos WHERE Grupo = ?1", {"Bancos"}).toString(), "1572");
}

TEST_F(DatabaseFilesTest, InstallationDefaultsAreTheAdministratorWithoutPassword) {
    db::Connection c = made("Bavis.mdb", dbfiles::Kind::Installation);
    dbfiles::loadInstallationDefaults(c);
    db::Statement st = c.prepare(QString::fromUtf8("SELECT Usuario, \"Contraseña\" FROM Usuarios"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), "Administrador");
    // The password is stored as an empty string. Checking for NULL separately matters because
    // text() alone might not show the difference.
    EXPECT_FALSE(st.isNull(1));
    EXPECT_EQ(st.text(1), "");
    EXPECT_FALSE(st.step());

    // Loading again keeps a password set since; user names ignore case.
    c.execute(QString::fromUtf8("UPDATE Usuarios SET \"Contraseña\" = 'hash' WHERE Usuario = 'ADMINISTRADOR'"));
    // Must add only what is absent: a second administrator would make the count 2, and an
    // overwrite would lose 'hash'. That value also proves that the UPDATE above found the row by
    // its upper-case name.
    dbfiles::loadInstallationDefaults(c);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Usuarios").toInt(), 1);
    EXPECT_EQ(c.scalar(QString::fromUtf8("SELECT \"Contraseña\" FROM Usuarios")).toString(), "hash");
}

}  // namespace
