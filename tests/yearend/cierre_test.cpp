// Regularisation, closing and opening entries, and the reopening of a year.

#include "yearend/Cierre.h"
#include "yearend/Conversion.h"

#include "platform/cents.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <map>

using testsupport::Line;

namespace {

// Reads the whole file. A file that cannot be opened gives an empty array, the same as an empty
// file, so a test that must tell the two apart checks for existence first.
QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "NCuenta debe haber" in cents, line by line.
QStringList Texto(const yearend::Asiento& a) {
    // Amounts are turned into whole cents before they become text, so two lists compare exactly: a
    // credit of 600 on 012900002 reads "012900002 0 60000". The lines keep the entry's order, so
    // an equal list also means an equal order.
    QStringList r;
    for (const auto& l : a.lineas) r << QString("%1 %2 %3").arg(l.NCuenta).arg(fmt::cents(l.Debe)).arg(fmt::cents(l.Haber));
    return r;
}

// Rounds line by line before adding, as the lines are shown in the expected texts, and not the
// totals afterwards. An entry with no lines balances, 0 against 0, which the case without a
// regularisation relies on.
bool Cuadra(const yearend::Asiento& a) {
    qint64 d = 0, h = 0;
    for (const auto& l : a.lineas) {
        d += fmt::cents(l.Debe);
        h += fmt::cents(l.Haber);
    }
    return d == h;
}

// Posts entries with the fixture, closes the year and reads the result back twice: from the
// returned entries through Texto and from the database through Diario and Saldos. Comparing the
// two shows that what the closing reports is what it stored.
class CierreTest : public testsupport::NorvaltaTest {
protected:
    // The date passed to each closing of kYear; the regularisation and closing entries carry it.
    const QDate fin{kYear, 12, 31};

    // Balance per subaccount in cents (debit minus credit), zero ones left out.
    static std::map<QString, qint64> Saldos(db::Connection& c, bool sinResultados = false) {
        // Balances are compared after rounding to cents, so 0.004 counts as zero and gets no place
        // in the map. With sinResultados the accounts of groups 6 and 7 are left out too, which
        // gives the balances that pass to the next year.
        std::map<QString, qint64> s;
        db::Statement q = c.prepare("SELECT NCuenta, SaldoD - SaldoH FROM Mayor");
        while (q.step()) {
            const qint64 v = fmt::cents(q.real(1));
            const QString n = q.text(0);
            // The first character is the area digit, so the group is the second one: 660000019
            // belongs to group 6 and 370000018 to group 7. The index needs account numbers of two
            // characters or more.
            if (v != 0 && !(sinResultados && (n[1] == '6' || n[1] == '7'))) s[n] = v;
        }
        return s;
    }
    // The entry as stored.
    static QStringList Diario(db::Connection& c, int nas, const QString& clase) {
        QStringList r;
        // Ordered by line number so the list can be compared with Texto of the same entry. The
        // class is checked on the rows found; an entry with no rows gives an empty list and no
        // class check.
        db::Statement q = c.prepare("SELECT NCuenta, Debe, Haber, Clase, Fecha, Concepto FROM Diario WHERE NAs = ? "
                                    "ORDER BY NAp");
        q.bind(1, nas);
        while (q.step()) {
            EXPECT_EQ(q.text(3), clase);
            r << QString("%1 %2 %3").arg(q.text(0)).arg(fmt::cents(q.real(1))).arg(fmt::cents(q.real(2)));
        }
        return r;
    }
};

TEST_F(CierreTest, EntriesOfTheCases) {
    // Entries to post and the texts expected from Texto, in the order in which the closing writes
    // its lines.
    struct Caso {
        const char* nombre;
        std::vector<std::vector<Line>> asientos;
        QStringList regularizacion;
        QStringList cierre;
    };
    // In the profit case, income of 1000 is closed on the debit side and expenses of 400 on the
    // credit side, and the 600 left goes to 012900002. The closing entry then takes the balances
    // from the largest debit to the largest credit. In the third case income has a debit balance
    // of 30 and stays in the debit column as -3000; expenses are also -3000, so the result is zero
    // and has no line.
    const Caso casos[] = {
        {"profit",
         {{Line("157000001", 1000, 0), Line("370000018", 0, 1000)}, {Line("660000019", 400, 0), Line("157000001", 0, 400)}},
         {"370000018 100000 0", "660000019 0 40000", "012900002 0 60000"},
         {"157000001 0 60000", "012900002 60000 0"}},
        {"loss",
         {{Line("157000001", 300, 0), Line("370000018", 0, 300)}, {Line("660000019", 500, 0), Line("157000001", 0, 500)}},
         {"370000018 30000 0", "660000019 0 50000", "012900002 20000 0"},
         {"012900002 0 20000", "157000001 20000 0"}},
        {"income on the unusual side, equal result",
         {{Line("370000018", 50, 0), Line("157000001", 0, 50)}, {Line("157000001", 20, 0), Line("370000018", 0, 20)},
          {Line("157000001", 0, 30), Line("157200003", 30, 0)}, {Line("660000019", 0, 30), Line("157000001", 30, 0)}},
         {"370000018 -3000 0", "660000019 0 -3000"},
         {"157200003 0 3000", "157000001 3000 0"}},
        {"order by balance, sub-cent residues give no line",
         {{Line("157000001", 500, 0), Line("240000005", 0, 800), Line("157200003", 1200, 0), Line("443000004", 0, 900)},
          {Line("443000004", 850, 0), Line("660000019", 0.004, 0), Line("447200006", 0, 850.004)}},
         {},
         {"157200003 0 120000", "157000001 0 50000", "443000004 5000 0", "240000005 80000 0", "447200006 85000 0"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        {
            db::Connection c = openYear();
            // The cases share one year file. Without clearing the marks the second case would be
            // refused as already closed, and without emptying the entries its numbers would not
            // start at 1.
            c.exec("DELETE FROM Diario; DELETE FROM Mayor; UPDATE Empresa SET EjCerrado = 0, NAsReg = 0, NAsFin = 0");
        }
        for (const auto& a : k.asientos) postEntry(QDate(kYear, 6, 1), a);
        const yearend::ResultadoCierre r = yearend::CerrarEjercicio(yearPath(), fin, key());
        EXPECT_EQ(Texto(r.regularizacion), k.regularizacion);
        EXPECT_EQ(Texto(r.cierre), k.cierre);
        EXPECT_TRUE(Cuadra(r.regularizacion) && Cuadra(r.cierre));
        db::Connection c = openYear();
        // The posted entries take the numbers 1 to n, so with two of them the regularisation is 3
        // and the closing entry 4.
        const int n = int(k.asientos.size());
        // The last case has no lines to store under this class: 0.004 on the expense account
        // rounds to nothing. Its number 3 is still used up and the closing entry is 4.
        if (!k.regularizacion.isEmpty()) {
            EXPECT_EQ(r.regularizacion.NAs, n + 1);
            EXPECT_EQ(Diario(c, n + 1, "R"), k.regularizacion);
        }
        EXPECT_EQ(Diario(c, r.cierre.NAs, "F"), k.cierre);
        // After the regularisation's number even when it wrote no line.
        EXPECT_EQ(r.regularizacion.NAs, n + 1);
        EXPECT_EQ(r.cierre.NAs, n + 2);
        // Every balance is closed (a residue of less than half a cent stays).
        EXPECT_TRUE(Saldos(c).empty());
        // The company row keeps the closed mark and both entry numbers, "1/3/4" in the profit
        // case. They must agree with the numbers returned.
        EXPECT_EQ(c.scalar("SELECT EjCerrado || '/' || NAsReg || '/' || NAsFin FROM Empresa").toString(),
                  QString("1/%1/%2").arg(r.regularizacion.NAs).arg(r.cierre.NAs));
        // The date is written out and so depends on kYear being 2024; a change to that constant
        // has to be made here too.
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Diario WHERE Fecha <> '2024-12-31' AND Clase IN ('R', 'F')").toInt(), 0);
    }
}

TEST_F(CierreTest, TransferIntoAnExistingYearReplacesTheGivenEntry) {
    postEntry(QDate(kYear, 2, 1), {Line("157000001", 1000, 0), Line("370000018", 0, 1000)});
    postEntry(QDate(kYear, 3, 1), {Line("660000019", 250.5, 0), Line("240000005", 0, 250.5)});
    createYear(2025);
    // An earlier opening entry 1 and an ordinary entry 2 in the target.
    postEntry(QDate(2025, 1, 1), {Line("157000001", 77, 0), Line("012000103", 0, 77)}, 1, 2025);
    // This entry moves 10 from one asset account to another. It must survive the transfer, because
    // only entry 1 is named for replacement.
    postEntry(QDate(2025, 2, 1), {Line("157200003", 10, 0), Line("157000001", 0, 10)}, 2, 2025);
    std::map<QString, qint64> esperado;
    {
        db::Connection c = openYear();
        // Taken before the closing, since afterwards the year has no balances left to compare
        // with.
        esperado = Saldos(c, true);
    }
    const yearend::ResultadoCierre r =
        yearend::CerrarEjercicio(yearPath(), fin, key(), yearPath(2025), {2025, 1, false});
    // Income of 1000 less expenses of 250.50 leaves 749.50. The closing entry debits it from
    // 012900002, and the opening entry credits it to 012000103 instead, while the other lines just
    // change sides.
    EXPECT_EQ(Texto(r.cierre), (QStringList{"157000001 0 100000", "240000005 25050 0", "012900002 74950 0"}));
    EXPECT_EQ(Texto(r.apertura), (QStringList{"157000001 100000 0", "240000005 0 25050", "012000103 0 74950"}));
    EXPECT_EQ(r.apertura.NAs, 1);
    EXPECT_TRUE(Cuadra(r.apertura));

    db::Connection d = openYear(2025);
    EXPECT_EQ(Diario(d, 1, "I"), Texto(r.apertura));
    EXPECT_EQ(d.scalar("SELECT Fecha || Concepto FROM Diario WHERE NAs = 1 LIMIT 1").toString(), "2025-01-01Asiento inicial");
    // The target's balances: the closed year's outside groups 6 and 7, the
    // result moved to 012000103, plus its own entry 2.
    esperado["012000103"] = -74950;
    // Entry 2 takes 10 from 157000001, leaving 99000 of its 100000 cents. The 77 of the replaced
    // opening entry must be gone from the balances as well; if it stayed, 012000103 would show
    // -82650 and not -74950.
    esperado["157000001"] -= 1000;
    esperado["157200003"] += 1000;
    EXPECT_EQ(Saldos(d), esperado);

    // Without a number, entry 1 taken: the next free number, nothing replaced.
    {
        // A closed year cannot be closed again, so it is reopened first. The target keeps the
        // opening entry it already has.
        db::Connection c = openYear();
        yearend::ReabrirEjercicio(c);
    }
    // With 0 as the number the closing looks for a free one. Entries 1 and 2 exist in the target,
    // so the new opening entry is 3 and the two opening entries stand side by side.
    const yearend::ResultadoCierre s = yearend::CerrarEjercicio(yearPath(), fin, key(), yearPath(2025), {2025, 0, false});
    EXPECT_EQ(s.apertura.NAs, 3);
    EXPECT_EQ(Diario(d, 1, "I"), Texto(r.apertura));
    EXPECT_EQ(Texto(s.apertura), Texto(r.apertura));
}

TEST_F(CierreTest, TheResultOpensOnTheEarlierYearsResultsAndItsOwnSubaccountIsMade) {
    postEntry(QDate(kYear, 2, 1), {Line("157000001", 1000, 0), Line("370000018", 0, 1000)});
    postEntry(QDate(kYear, 3, 1), {Line("660000019", 250, 0), Line("157000001", 0, 250)});
    createYear(2025);
    struct Caso {
        double masGasto;     // an expense posted before closing
        const char* linea;   // the opening line of the result
        const char* cuenta;  // its subaccount, made with that name
        const char* nombre;
    };
    // Income of 1000 and expenses of 250 give a profit of 750, a credit on 012000103. The second
    // case adds 1000 of expenses, and 750 - 1000 leaves a loss of 250, a debit on 012100104.
    const Caso casos[] = {
        {0, "012000103 0 75000", "012000103", "Remanente"},                                 // a profit
        {1000, "012100104 25000 0", "012100104", "Res.negativos años anteriores"},  // a loss
    };
    // Zero on the first pass asks for the next free number. Afterwards it holds the number given,
    // so the second pass replaces that same opening entry, and it also tells the loop that the
    // year has to be reopened.
    int apertura = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.linea);
        if (apertura) {
            db::Connection c = openYear();
            yearend::ReabrirEjercicio(c);
        }
        // Posted after the reopening, so the extra expense joins the balances of the open year and
        // changes the result from profit to loss.
        if (k.masGasto) postEntry(QDate(kYear, 4, 1), {Line("660000019", k.masGasto, 0), Line("157000001", 0, k.masGasto)});
        {
            // The target lacks the result's subaccount and those it moves to.
            db::Connection d = openYear(2025);
            // With these accounts missing, the closing has to make them in the target itself, with
            // the names checked below.
            d.exec("DELETE FROM Cuentas WHERE NCuenta IN ('012900002', '012000103', '012100104')");
        }
        const yearend::ResultadoCierre r =
            yearend::CerrarEjercicio(yearPath(), fin, key(), yearPath(2025), {2025, apertura, false});
        apertura = r.apertura.NAs;
        EXPECT_TRUE(Texto(r.apertura).contains(QString::fromLatin1(k.linea))) << Texto(r.apertura).join(u'|').toStdString();
        db::Connection d = openYear(2025);
        EXPECT_EQ(Diario(d, r.apertura.NAs, "I"), Texto(r.apertura));
        // The pattern is anchored to the start of the line, where the account number stands. The
        // year's result must have been moved on to the account of earlier results.
        EXPECT_TRUE(Texto(r.apertura).filter(QRegularExpression("^012900002 ")).isEmpty());
        // The account of the year's result is made in the target although the opening entry has no
        // line on it.
        EXPECT_EQ(d.scalar("SELECT Cuenta || '/' || NGrupo FROM Cuentas WHERE NCuenta = '012900002'").toString(),
                  "Resultado del ejercicio/0129");
        EXPECT_EQ(d.scalar("SELECT Cuenta FROM Cuentas WHERE NCuenta = ?", {QString::fromLatin1(k.cuenta)}).toString(),
                  QString::fromUtf8(k.nombre));
        // The account exists but has no ledger row, not even one with a zero balance.
        EXPECT_FALSE(d.scalar("SELECT 1 FROM Mayor WHERE NCuenta = '012900002'").isValid());
    }
}

TEST_F(CierreTest, AFailureInTheTargetLeavesBothFilesAsTheyWere) {
    postEntry(QDate(kYear, 2, 1), {Line("157000001", 1000, 0), Line("370000018", 0, 1000)});
    createYear(2025);
    {
        db::Connection d = openYear(2025);
        // The trigger makes the writing of the opening entry fail in the target. The connection
        // ends with this block, before the files are read for comparison.
        d.exec("CREATE TRIGGER falla BEFORE INSERT ON Diario BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END");
    }
    const QByteArray a = Bytes(yearPath()), b = Bytes(yearPath(2025));
    // Both files are compared byte by byte afterwards, so the regularisation and closing entries
    // of the first year must be undone together with the failed opening entry of the second.
    EXPECT_THROW(yearend::CerrarEjercicio(yearPath(), fin, key(), yearPath(2025), {2025, 1, false}), db::Error);
    EXPECT_EQ(Bytes(yearPath()), a);
    EXPECT_EQ(Bytes(yearPath(2025)), b);
}

TEST_F(CierreTest, ReopeningAndClosingAgainGivesTheSameEntries) {
    postEntry(QDate(kYear, 2, 1), {Line("157000001", 1000, 0), Line("370000018", 0, 1000)});
    postEntry(QDate(kYear, 3, 1), {Line("660000019", 300, 0), Line("157000001", 0, 300)});
    db::Connection c = openYear();
    // The balances before the closing, with groups 6 and 7 included, because reopening has to
    // bring those back too.
    const auto antes = Saldos(c);
    const yearend::ResultadoCierre r = yearend::CerrarEjercicio(yearPath(), fin, key());
    EXPECT_THROW(yearend::CerrarEjercicio(yearPath(), fin, key()), db::Error);  // closed already
    // The 2 matches the regularisation and the closing entry, which are the two that the closing
    // added.
    EXPECT_EQ(yearend::ReabrirEjercicio(c), 2);
    EXPECT_EQ(Saldos(c), antes);
    // The mark and the two numbers are added up, so one comparison shows that all three are back
    // at zero.
    EXPECT_EQ(c.scalar("SELECT EjCerrado + NAsReg + NAsFin FROM Empresa").toInt(), 0);
    const yearend::ResultadoCierre s = yearend::CerrarEjercicio(yearPath(), fin, key());
    // The numbers come out the same because reopening frees them: after two posted entries the
    // regularisation is 3 and the closing entry 4 both times.
    EXPECT_EQ(s.regularizacion.NAs, r.regularizacion.NAs);
    EXPECT_EQ(s.cierre.NAs, r.cierre.NAs);
    EXPECT_EQ(Texto(s.regularizacion), Texto(r.regularizacion));
    EXPECT_EQ(Texto(s.cierre), Texto(r.cierre));
}

TEST_F(CierreTest, NothingToRegulariseLeavesTheYearOpenAndAnUnbalancedYearIsRefused) {
    db::Connection c = openYear();
    const yearend::ResultadoCierre r = yearend::CerrarEjercicio(yearPath(), fin, key());
    // A year without balances gets no entry numbers at all. This differs from a year that has
    // balances but no result lines, where the regularisation still uses up a number.
    EXPECT_EQ(r.regularizacion.NAs, 0);
    EXPECT_EQ(r.cierre.NAs, 0);
    EXPECT_EQ(c.scalar("SELECT EjCerrado FROM Empresa").toInt(), 0);

    // Balances that do not add up: nothing is written.
    postEntry(QDate(kYear, 2, 1), {Line("157000001", 1000, 0), Line("370000018", 0, 999)});
    const QByteArray antes = Bytes(yearPath());
    // Caught by hand and not with EXPECT_THROW because the message is checked as well. Debits of
    // 1000 against credits of 999 must be refused before anything is written.
    try {
        yearend::CerrarEjercicio(yearPath(), fin, key());
        ADD_FAILURE();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith("Los saldos del ejercicio no cuadran")) << e.message().toStdString();
    }
    EXPECT_EQ(Bytes(yearPath()), antes);
}

TEST_F(CierreTest, ClosingThe1990ChartIntoTheConvertedYearTranslates) {
    // 2007 of the 1990 chart; 2008 made from it and converted.
    auto vieja = [&](int anio) {
        const QString ruta = yearPath(anio);
        dbfiles::create(ruta, dbfiles::Kind::Year, key());
        db::Connection c(ruta, key());
        // The chart is loaded as for 2007 whichever year is made, so the 2008 file starts with the
        // old chart and needs its conversion.
        dbfiles::loadGenericChart(c, 2007);
        c.execute("INSERT INTO Empresa (Nombre, FechaIni) VALUES ('X', ?)", {QString("%1-01-01").arg(anio)});
        return ruta;
    };
    const QString r2007 = vieja(2007), r2008 = vieja(2008);
    // Both years have these two accounts, so the conversion of 2008 moves them and leaves their
    // new numbers in the log, where the closing of 2007 finds them.
    for (int anio : {2007, 2008}) {
        addAccount("011300001", "Reservas especiales", anio);
        addAccount("011700001", "Reservas voluntarias", anio);
    }
    addAccount("427300009", "Anticipo nuevo", 2007);  // made after 2008 was converted
    addAccount("029400003", "Pro", 2007);
    const QString log = QDir(companyFolder()).filePath("Transnp.dat");
    const QDate fin2007(2007, 12, 31);
    postEntry(QDate(2007, 5, 1),
              {Line("157000001", 100, 0), Line("011300001", 0, 40), Line("011700001", 0, 50), Line("427300009", 0, 7),
               Line("029400003", 0, 3)},
              0, 2007);

    // Refused until 2008 is converted, with nothing written in either year:
    // its conversion would move the translated numbers a second time.
    const QByteArray antes = Bytes(r2007), antes2008 = Bytes(r2008);
    // The refusal has to come before the log or either year is touched; the bytes of both years
    // are compared below.
    try {
        yearend::CerrarEjercicio(r2007, fin2007, key(), r2008, {2008, 0, true}, log);
        ADD_FAILURE() << "not refused";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "El ejercicio 2008 no está adaptado al nuevo Plan General de Contabilidad. Selecciónelo "
                               "en Ejercicio, Seleccionar ejercicio, para adaptarlo, y vuelva a cerrar este ejercicio.");
    }
    EXPECT_EQ(Bytes(r2007), antes);
    EXPECT_EQ(Bytes(r2008), antes2008);

    // Records 011300001 as moved to 011400001 and 011700001 to 011300001. The closing that follows
    // needs both records to find where the balances of 2007 go.
    yearend::ConvertirEjercicio(r2008, bavarPath(), log, key(), 2008, true);
    const yearend::ResultadoCierre r = yearend::CerrarEjercicio(r2007, fin2007, key(), r2008, {2008, 0, true}, log);
    QStringList cuentas;
    for (const auto& l : r.apertura.lineas) cuentas << l.NCuenta;
    // The order follows the balances of 2007: 100 in debit, then credits of 3, 7, 40 and 50.
    // 427300009 is not in the log, so the table turns its group into 0113 and the serial 00009
    // stays.
    EXPECT_EQ(cuentas, (QStringList{"157000001", "029400003", "011300009", "011400001", "011300001"}));
    db::Connection d(r2008, key());
    // An account that the closing makes in the target gets "(*)" and ten characters of its name,
    // so "Anticipo nuevo" becomes "(*)Anticipo n" and "Pro" stays whole.
    EXPECT_EQ(d.scalar("SELECT Cuenta || '/' || NGrupo FROM Cuentas WHERE NCuenta = '011300009'").toString(),
              "(*)Anticipo n/0113");
    EXPECT_EQ(d.scalar("SELECT Cuenta FROM Cuentas WHERE NCuenta = '029400003'").toString(), "(*)Pro");
    // The 40 come from the old 011300001. Its new number is looked up once; the 50 of 011700001
    // now stand on 011300001 and must not be mixed with them.
    EXPECT_EQ(d.scalar("SELECT SaldoH FROM Mayor WHERE NCuenta = '011400001'").toDouble(), 40);

    // Closing with the translation opens the log as the translation does:
    // an empty one is left where there was none.
    {
        db::Connection c(r2007, key());
        yearend::ReabrirEjercicio(c);
    }
    // Without the log the translation falls back on the table, and the closing has to create the
    // file again.
    ASSERT_TRUE(QFile::remove(log));
    yearend::CerrarEjercicio(r2007, fin2007, key(), r2008, {2008, 1, true}, log);
    // Existence is checked on its own because Bytes gives an empty array here for a missing file
    // too.
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_EQ(Bytes(log), QByteArray());
}

}  // namespace
