/*
 * Checks the yearly depreciation of inventory elements, from the arithmetic for one element up to
 * the entries it leaves in the books. The first two tests need no database: they feed plain
 * structs to the calculation and to the checks on a row and a typed date. The rest use a fixture
 * that inserts elements in the Bavar file, runs Amortizar or AmortizarElemento on the 2024 year,
 * and reads the journal, ledger and inventory back through connections of their own. A run changes
 * both databases, so several tests compare the two together.
 */
#include "assets/Amortizacion.h"

#include "shell/Module1.h"
#include "support/Fixture.h"

using namespace assets;

namespace {

QDate d(int y, int m, int dd) { return QDate(y, m, dd); }

}  // namespace

TEST(AmortizacionImporte, OneElementTable) {
    struct Caso {
        const char* nombre;
        QDate adq, ultima, inicio, fin, hasta;
        double importe, porcentaje, amortizado, esperado;
    };
    const QDate i24 = d(2024, 1, 1), f24 = d(2024, 12, 31), i23 = d(2023, 1, 1), f23 = d(2023, 12, 31);
    // The charge is Importe × Porcentaje / 100, scaled by days over the length of the year. To 30
    // June 2023 that is 1000 × 181 / 365 = 495.89, and the 184 days left give 504.11, so the two
    // runs add up to 1000. The starting day is not counted when it is an acquisition: from 15
    // March to 31 December there are 291 days, hence 797.26. The year from 1 July 2023 has 366
    // days and still yields a full 1000. The ceiling is what remains of Importe: 10000 - 9800 =
    // 200.
    const Caso casos[] = {
        {"whole year, common", d(2020, 5, 1), {}, i23, f23, f23, 10000, 10, 0, 1000.00},
        {"whole year, leap", d(2020, 5, 1), {}, i24, f24, f24, 10000, 10, 0, 1000.00},
        {"to 30 June, common", d(2020, 5, 1), {}, i23, f23, d(2023, 6, 30), 10000, 10, 0, 495.89},
        {"then to 31 December", d(2020, 5, 1), d(2023, 6, 30), i23, f23, f23, 10000, 10, 495.89, 504.11},
        {"acquired 15 March", d(2023, 3, 15), {}, i23, f23, f23, 10000, 10, 0, 797.26},
        {"acquired after the date", d(2023, 8, 1), {}, i23, f23, d(2023, 6, 30), 10000, 10, 0, 0},
        {"already up to the date", d(2020, 5, 1), d(2023, 6, 30), i23, f23, d(2023, 6, 30), 10000, 10, 0, 0},
        {"year from 1 July", d(2020, 5, 1), {}, d(2023, 7, 1), d(2024, 6, 30), d(2024, 6, 30), 10000, 10, 0, 1000.00},
        {"ceiling", d(2015, 1, 1), {}, i23, f23, f23, 10000, 10, 9800, 200.00},
        {"ceiling, last cents", d(2015, 1, 1), {}, i23, f23, d(2023, 1, 10), 1000, 50, 999.99, 0.01},
        {"no acquisition date", {}, {}, i23, f23, f23, 3650, 10, 0, 365.00},
    };
    for (const Caso& c : casos) {
        Elemento e;
        e.FechaAdq = c.adq;
        e.UltimaAmort = c.ultima;
        e.Importe = c.importe;
        e.Porcentaje = c.porcentaje;
        e.Amortizado = c.amortizado;
        const double A = ImporteElemento(e, c.inicio, c.fin, c.hasta);
        // A result of zero or below counts as nothing to charge, so the comparison clamps it. An
        // acquisition on 1 August with a run to 30 June gives a start later than the end.
        EXPECT_NEAR(std::max(A, 0.0), c.esperado, 0.001) << c.nombre;
    }
}

TEST(AmortizacionUno, RowChecksAndTypedDate) {
    const QDate ini = d(2024, 1, 1), fin = d(2024, 12, 31);
    // A default Fila with only an amount passes the checks, so each copy below differs from a
    // valid row in exactly one field.
    Fila f;
    f.Importe = 1000;
    EXPECT_EQ(ComprobarFila(f, ini, fin), "");
    Fila no = f;
    no.amortizable = false;
    EXPECT_EQ(ComprobarFila(no, ini, fin), "Este elemento del inventario no es amortizable.");
    // Two separate conditions lead to the same message: the accumulated amount has reached
    // Importe, or the last depreciation is already at the end of the year.
    Fila lleno = f;
    lleno.Amortizado = 1000;
    Fila alFinal = f;
    alFinal.UltimaAmort = fin;
    for (const Fila& x : {lleno, alFinal})
        EXPECT_EQ(ComprobarFila(x, ini, fin), "Ya está contabilizada la amortización de este elemento del inventario.");

    // An empty answer sets callar and gives no message, so the caller can stop without saying
    // anything. Otherwise a message means refusal, and with no message hasta holds the date to
    // use.
    struct Caso {
        QDate baja;
        QString respuesta, mensaje;
        QDate hasta;
        bool callar;
    };
    // The retirement date caps the typed one: retired on 31 May, an answer of 31 December becomes
    // 31 May, while a retirement on 30 November leaves 30 June as typed. A retirement before the
    // year began is refused outright.
    const Caso casos[] = {
        {{}, "", "", {}, true},
        {{}, "abc", "La fecha no es correcta", {}, false},
        {{}, "30/06/2023", "Esa fecha no está dentro del ejercicio actual", {}, false},
        {{}, "30/06/2024", "", d(2024, 6, 30), false},
        {d(2024, 5, 31), "31/12/2024", "", d(2024, 5, 31), false},
        {d(2024, 11, 30), "30/06/2024", "", d(2024, 6, 30), false},
        {d(2022, 3, 1), "30/06/2024", "El elemento está dado de baja.", {}, false},
    };
    for (const Caso& c : casos) {
        Fila x = f;
        x.FechaBaja = c.baja;
        QDate hasta;
        bool callar = false;
        EXPECT_EQ(FechaUno(x, c.respuesta, ini, fin, &hasta, &callar), c.mensaje) << c.respuesta.toStdString();
        EXPECT_EQ(callar, c.callar);
        // hasta is compared only for an accepted answer; after a refusal or an empty answer these
        // cases require nothing of it.
        if (c.mensaje.isEmpty() && !c.callar) {
            EXPECT_EQ(hasta, c.hasta) << c.respuesta.toStdString();
        }
    }
}

// Gives the runs a 2024 year with two accumulated subaccounts (028) and two charge subaccounts
// (668), plus helpers to add elements, run the process and take text snapshots of what it left.
class AmortizacionRun : public testsupport::NorvaltaTest {
protected:
    const QString kAmort1 = QStringLiteral("028100001"), kAmort2 = QStringLiteral("028200001");
    const QString kDota1 = QStringLiteral("668100001"), kDota2 = QStringLiteral("668200001");
    const QDate ini = d(2024, 1, 1), fin = d(2024, 12, 31);

    void SetUp() override {
        NorvaltaTest::SetUp();
        // The subaccounts must be in the chart, because a run skips elements whose subaccounts are
        // missing. 011300001 is added too, so that a grouped run leaves it out for its group and
        // not for being unknown.
        for (const QString& n : {kAmort1, kAmort2, kDota1, kDota2, QStringLiteral("011300001")}) addAccount(n, "Cuenta " + n);
    }
    // Adds a depreciable element acquired in 2020, so a 2024 run starts from the beginning of the
    // year unless extra says otherwise. extra names further columns, separated by commas, and
    // valores must carry one value for each, in the same order.
    void elemento(int n, const QString& amort, const QString& dota, double importe, double pct = 10,
                  const QString& extra = QString(), const QVariantList& valores = {}) {
        QVariantList v{n, importe, pct, amort, dota};
        v << valores;
        openBavar().execute(QStringLiteral("INSERT INTO Inventario (NElemento, FechaAdq, Importe, Amortizable, Porcentaje, "
                                           "SubctaAmort, SubctaDota") +
                                (extra.isEmpty() ? QString() : ", " + extra) +
                                QStringLiteral(") VALUES (?, '2020-01-01', ?, 1, ?, ?, ?") +
                                QString(", ?").repeated(int(valores.size())) + ")",
                            v);
    }
    Resultado correr(bool agrupar, const QDate& hasta, std::optional<qint64> centro = std::nullopt) {
        db::Connection c = openYear();
        // Amortizar receives only the year's connection, yet it also updates the inventory, which
        // lives in the Bavar file. ConBavar is given that path and has to stay in scope until the
        // call returns.
        ConBavar b(c, bavarPath());
        Opciones o;
        o.fecha = hasta;
        o.agrupar = agrupar;
        o.centro = centro;
        o.inicioEjercicio = ini;
        o.finEjercicio = fin;
        return Amortizar(c, o);
    }
    // Every journal line as "NAs NAp NCuenta D H Concepto".
    QStringList diario() {
        db::Connection c = openYear();
        db::Statement s = c.prepare(
            "SELECT NAs, NAp, NCuenta, Debe, Haber, Concepto, Fecha FROM Diario ORDER BY NAs, NAp");
        QStringList v;
        // The date comes last, after the concept. Both go in through a single arg call, so a
        // percent sign in the concept cannot be taken for the date's marker.
        while (s.step())
            v << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(s.integer(0))
                     .arg(s.integer(1))
                     .arg(s.text(2))
                     .arg(s.real(3), 0, 'f', 2)
                     .arg(s.real(4), 0, 'f', 2)
                     .arg(s.text(5), s.text(6));
        return v;
    }
    // Joins inventory progress, ledger balances and journal into one string, so a single
    // comparison shows whether a run changed either database.
    QString estado() {
        db::Connection b = openBavar();
        db::Statement s = b.prepare("SELECT NElemento, Amortizado, COALESCE(UltimaAmort, '') FROM Inventario ORDER BY 1");
        QString v;
        while (s.step()) v += QStringLiteral("%1:%2:%3 ").arg(s.integer(0)).arg(s.real(1), 0, 'f', 2).arg(s.text(2));
        db::Connection c = openYear();
        db::Statement m = c.prepare("SELECT NCuenta, SaldoD, SaldoH FROM Mayor ORDER BY 1");
        while (m.step()) v += QStringLiteral("%1:%2/%3 ").arg(m.text(0)).arg(m.real(1), 0, 'f', 2).arg(m.real(2), 0, 'f', 2);
        return v + diario().join('|');
    }
};

// A grouped run makes one entry per accumulated subaccount, with a debit line for each charge
// subaccount and one credit for their sum. At 10 %, elements 1 and 2 give 1000 + 500 = 1500 and
// element 3 gives 200, so the first entry credits 1700. Element 4 makes the second entry, of 100.
TEST_F(AmortizacionRun, GroupedShapeAndConsecutiveNumbers) {
    elemento(1, kAmort1, kDota1, 10000);
    elemento(2, kAmort1, kDota1, 5000);
    elemento(3, kAmort1, kDota2, 2000);
    elemento(4, kAmort2, kDota2, 1000);
    elemento(5, "011300001", kDota1, 1000);  // not an accumulated-depreciation subaccount: not grouped
    // An entry already in the journal shows that the run goes on from the last number and adds to
    // existing balances: kDota1 ends at 1 + 1500 = 1501. Its two lines are what mid(2) skips
    // below.
    const int antes = postEntry(d(2024, 2, 1), {{kDota1, 1, 0}, {kAmort1, 0, 1}});
    const Resultado r = correr(true, fin);
    EXPECT_EQ(r.asientos, (std::vector<int>{antes + 1, antes + 2}));
    EXPECT_TRUE(r.omitidos.isEmpty());
    const QString n1 = QString::number(antes + 1), n2 = QString::number(antes + 2);
    EXPECT_EQ(diario().mid(2),
              (QStringList{n1 + " 1 668100001 1500.00 0.00 Amortización inmovilizado 2024-12-31",
                           n1 + " 2 668200001 200.00 0.00 Amortización inmovilizado 2024-12-31",
                           n1 + " 3 028100001 0.00 1700.00 Amortización inmovilizado 2024-12-31",
                           n2 + " 1 668200001 100.00 0.00 Amortización inmovilizado 2024-12-31",
                           n2 + " 2 028200001 0.00 100.00 Amortización inmovilizado 2024-12-31"}));
    EXPECT_EQ(openYear().scalar("SELECT SaldoD FROM Mayor WHERE NCuenta = ?", {kDota1}).toDouble(), 1501.0);
    EXPECT_EQ(openYear().scalar("SELECT SaldoD FROM Mayor WHERE NCuenta = ?", {kDota2}).toDouble(), 300.0);
    EXPECT_EQ(Module1::UltimoAsiento, antes + 2);
    EXPECT_EQ(openBavar().scalar("SELECT Amortizado FROM Inventario WHERE NElemento = 5").toDouble(), 0.0);
    EXPECT_EQ(openBavar().scalar("SELECT UltimaAmort FROM Inventario WHERE NElemento = 1").toString(), "2024-12-31");
}

TEST_F(AmortizacionRun, PerElementRunsAddUpAndASecondRunPostsNothing) {
    elemento(7, kAmort1, kDota1, 10000);
    elemento(8, "011300001", kDota2, 1000);  // per element: posted whatever its group
    // 2024 is a leap year, so the first half is 1000 × 182 / 366 = 497.27. The run to December
    // adds 502.73 and brings element 7 to exactly 1000.
    Resultado r = correr(false, d(2024, 6, 30));
    ASSERT_EQ(r.asientos.size(), 2u);
    EXPECT_EQ(diario().first(), "1 1 668100001 497.27 0.00 Amortización de elemento 7 2024-06-30");
    r = correr(false, fin);
    EXPECT_EQ(r.asientos.size(), 2u);
    EXPECT_EQ(openBavar().scalar("SELECT Amortizado FROM Inventario WHERE NElemento = 7").toDouble(), 1000.0);
    // The snapshot is taken once both elements are depreciated to the end of the year, so a third
    // run must find no elements and leave it unchanged.
    const QString tras = estado();
    r = correr(false, fin);
    EXPECT_TRUE(r.sinElementos);
    EXPECT_TRUE(r.asientos.empty());
    EXPECT_EQ(estado(), tras);
}

TEST_F(AmortizacionRun, SelectionConditionsAndLocation) {
    openBavar().exec("INSERT INTO Centros (NCentro, Localizacion) VALUES (1, 'Almacén'), (2, 'Oficina')");
    elemento(1, kAmort1, kDota1, 1000, 10, "NCentro", {1});
    elemento(2, kAmort1, kDota1, 1000, 10, "NCentro", {2});
    // A retirement on the very date of the run is enough to leave the element out. Elements 4 to 6
    // are excluded by an end date already past, a full accumulated amount and a last depreciation
    // at year end; element 9 is not depreciable.
    elemento(3, kAmort1, kDota1, 1000, 10, "FechaBaja", {"2024-12-31"});
    elemento(4, kAmort1, kDota1, 1000, 10, "FinAmort", {"2024-12-30"});
    elemento(5, kAmort1, kDota1, 1000, 10, "Amortizado", {1000});
    elemento(6, kAmort1, kDota1, 1000, 10, "UltimaAmort", {"2024-12-31"});
    openBavar().exec("INSERT INTO Inventario (NElemento, Importe, Amortizable, Porcentaje, SubctaAmort, SubctaDota) "
                     "VALUES (9, 1000, 0, 10, '028100001', '668100001')");
    // The location alone narrows this run to element 2. The next one has no location, so the other
    // conditions must do the excluding, and only element 1 is left to post.
    Resultado r = correr(false, fin, 2);
    EXPECT_EQ(diario().size(), 2);
    EXPECT_EQ(diario().first(), "1 1 668100001 100.00 0.00 Amortización de elemento 2 2024-12-31");
    r = correr(true, fin);
    EXPECT_EQ(diario().mid(2), (QStringList{"2 1 668100001 100.00 0.00 Amortización inmovilizado 2024-12-31",
                                            "2 2 028100001 0.00 100.00 Amortización inmovilizado 2024-12-31"}));
}

TEST_F(AmortizacionRun, MissingSubaccountsAreSkippedAndNamed) {
    elemento(1, kAmort1, "668900009", 1000);  // not in the chart
    elemento(2, QString(), kDota1, 1000);
    elemento(3, kAmort1, kDota1, 1000);
    for (const bool agrupar : {false, true}) {
        // Undoes the marks of the previous pass, so that element 3 is due again and both modes
        // face the same inventory.
        openBavar().exec("UPDATE Inventario SET UltimaAmort = NULL, Amortizado = 0");
        const Resultado r = correr(agrupar, fin);
        EXPECT_EQ(r.omitidos, (QStringList{"1", "2"})) << agrupar;
        EXPECT_EQ(r.asientos.size(), 1u);
    }
    EXPECT_EQ(openYear().scalar("SELECT COUNT(*) FROM Diario WHERE NCuenta = '668900009' OR NCuenta = ''").toInt(), 0);
    // The skipped elements stay unmarked, so a later run can still take them once their
    // subaccounts exist.
    EXPECT_EQ(openBavar().scalar("SELECT COUNT(*) FROM Inventario WHERE UltimaAmort IS NOT NULL").toInt(), 1);
    EXPECT_NE(MensajeOmitidos({"1", "2"}).indexOf("1, 2."), -1);
}

// No elements are added here: both outcomes come from the chart of accounts. The charge
// subaccounts go first, while the accumulated ones remain, and then those go too.
TEST_F(AmortizacionRun, GroupedWithoutChargeOrAccumulatedSubaccounts) {
    openYear().exec("DELETE FROM Cuentas WHERE substr(NCuenta, 1, 3) = '668'");
    Resultado r = correr(true, fin);
    EXPECT_EQ(r.sinDotacion, 2);
    openYear().exec("DELETE FROM Cuentas WHERE substr(NCuenta, 1, 3) = '028'");
    r = correr(true, fin);
    EXPECT_TRUE(r.sinAcumuladas);
}

TEST_F(AmortizacionRun, AFailureMidRunLeavesEverythingAsItWas) {
    for (int n = 1; n <= 4; ++n) elemento(n, kAmort1, n % 2 ? kDota1 : kDota2, 1000);
    // The only element on kAmort2. Without it a grouped run would make a single entry and never
    // reach the number that fails.
    elemento(5, kAmort2, kDota1, 1000);
    postEntry(d(2024, 2, 1), {{kDota1, 1, 0}, {kAmort1, 0, 1}});
    for (const bool agrupar : {false, true}) {
        // The earlier entry is number 1, so the run writes number 2 and fails on number 3.
        // RAISE(ABORT) undoes only the failing statement, so the run itself must roll back entry
        // 2, the balances and the inventory marks.
        openYear().exec("DROP TRIGGER IF EXISTS falla; CREATE TRIGGER falla BEFORE INSERT ON Diario "
                        "WHEN NEW.NAs = 3 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;");
        const QString antes = estado();
        EXPECT_THROW(correr(agrupar, fin), db::Error) << agrupar;
        EXPECT_EQ(estado(), antes) << agrupar;
        openYear().exec("DROP TRIGGER falla");
    }
    // All five elements are still due after the two failures, which shows that neither left a mark
    // behind.
    EXPECT_EQ(correr(false, fin).asientos.size(), 5u);
    EXPECT_TRUE(correr(false, fin).asientos.empty());
}

TEST_F(AmortizacionRun, ADateOutsideTheYearIsRefused) {
    elemento(1, kAmort1, kDota1, 10000);
    // The day after the year, the day before it and a null date are refused in both modes, before
    // anything is written.
    for (const QDate& fuera : {fin.addDays(1), ini.addDays(-1), QDate()}) {
        EXPECT_THROW(correr(true, fuera), db::Error) << fuera.toString().toStdString();
        EXPECT_THROW(correr(false, fuera), db::Error);
    }
    EXPECT_TRUE(diario().isEmpty());
    EXPECT_EQ(openBavar().scalar("SELECT Amortizado FROM Inventario").toDouble(), 0.0);
}

TEST_F(AmortizacionRun, OneElementPostsATwoLineEntry) {
    elemento(12, kAmort1, kDota1, 10000);
    db::Connection c = openYear();
    ConBavar b(c, bavarPath());
    ResultadoUno r = AmortizarElemento(c, 12, d(2024, 6, 30), ini, fin);
    EXPECT_EQ(MensajeUno(r, "00000012"), "Se ha realizado la amortización del elemento 00000012.");
    EXPECT_DOUBLE_EQ(r.importe, 497.27);
    EXPECT_EQ(diario(), (QStringList{"1 1 668100001 497.27 0.00 Amortización de elemento 12 2024-06-30",
                                     "1 2 028100001 0.00 497.27 Amortización de elemento 12 2024-06-30"}));
    // Repeating the same date leaves no days to charge, so the answer is a message and not an
    // empty entry. An unknown number has a message of its own, and the journal keeps its two
    // lines.
    r = AmortizarElemento(c, 12, d(2024, 6, 30), ini, fin);
    EXPECT_EQ(MensajeUno(r, "00000012"), "No procede realizar amortización.");
    r = AmortizarElemento(c, 99, d(2024, 6, 30), ini, fin);
    EXPECT_EQ(MensajeUno(r, "00000099"), "No se encontró el elemento de Inventario en la base de datos.");
    EXPECT_EQ(diario().size(), 2);
}
