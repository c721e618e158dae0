/*
 * Runs the matching of journal lines against a real year database. Each test posts small entries,
 * puts them in a state either by writing CasacionN and CasacionH directly or through Inicio, Unir
 * and Anular, then reads the states back from Diario. A matching is the set of lines sharing a
 * key: its start is 0 while open and 2 once complete, its other members are 3 while open and 1
 * once complete. The fixture's connection is shared by helpers and tested functions, so a test
 * that loops over cases empties Diario before each one.
 */
#include "matching/Casacion.h"

#include "journal/ClaveCasacion.h"
#include "support/Fixture.h"

#include <QDateTime>

using namespace matching;

namespace {

const QString kCli = QStringLiteral("443000004");
const QString kBanco = QStringLiteral("157200003");
const QString kOtro = QStringLiteral("443000002");
// The 400 ms are there to be dropped: the key's second is expected to be 15.
const QDateTime kAhora(QDate(2024, 5, 2), QTime(10, 30, 15, 400));

class CasacionTest : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        c = openYear();
        // Adds an account only where the year lacks it, so the setup does not depend on what the
        // opened data already holds.
        for (const auto& [n, nombre] : {std::pair{kCli, "Cliente uno"}, std::pair{kOtro, "Cliente dos"}})
            if (c.scalar(QStringLiteral("SELECT 1 FROM Cuentas WHERE NCuenta = ?"), {n}).isNull())
                addAccount(n, QString::fromLatin1(nombre));
    }
    // One line of kCli (or cuenta) against the bank: entry n, line 1.
    qint64 linea(double debe, double haber, const QString& documento = QString(), const QString& cuenta = kCli) {
        // The bank line takes the amounts swapped, so the entry balances whichever side is given.
        const int nas = postEntry(QDate(2024, 3, 1), {{cuenta, debe, haber}, {kBanco, haber, debe}});
        // There is no NAp filter, so the bank line gets the document too; the document test
        // therefore reads only NAp = 1.
        c.execute(QStringLiteral("UPDATE Diario SET Documento = ? WHERE NAs = ?"), {documento, nas});
        return nas;
    }
    void marcar(qint64 nas, const QVariant& estado, double clave) {
        c.execute(QStringLiteral("UPDATE Diario SET CasacionN = ?, CasacionH = ? WHERE NAs = ? AND NAp = 1"),
                  {estado, clave, nas});
    }
    // A missing state reads as "-", which keeps it apart from "0", an open start.
    QString estado(qint64 nas) {
        const QVariant v = c.scalar(QStringLiteral("SELECT CasacionN FROM Diario WHERE NAs = ? AND NAp = 1"), {nas});
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }
    // A null key also reads as 0, so a 0 here means no key in either form.
    double clave(qint64 nas) {
        return c.scalar(QStringLiteral("SELECT CasacionH FROM Diario WHERE NAs = ? AND NAp = 1"), {nas}).toDouble();
    }
    db::Connection c;
};

TEST_F(CasacionTest, KeysAreWholeSecondsTheirTextReadsBackExactlyAndEarlierKeysStillGroup) {
    const double k = journal::ClaveDeMomento(kAhora);
    // Day 45414 counted from 30 December 1899, times 86400, plus 37815 seconds for 10:30:15.
    EXPECT_EQ(journal::SegundoClave(k), (QDate(1899, 12, 30).daysTo(QDate(2024, 5, 2))) * 86400 + 10 * 3600 + 30 * 60 + 15);
    EXPECT_EQ(journal::ClaveDeTexto(journal::TextoClave(k)), k);
    EXPECT_EQ(journal::ClaveDeTexto(journal::TextoClave(k).replace('.', ',')), k);
    EXPECT_EQ(journal::TextoClave(0), QStringLiteral("0"));
    // Text that is no number gives 0, the same value as a line without a key.
    EXPECT_EQ(journal::ClaveDeTexto(QStringLiteral("abc")), 0);
    // A full-precision key of an earlier file and its 15-digit copy.
    const double viejo = 45413.437676354166;
    // Fifteen digits give 45413.4376763542, a few microseconds away from viejo: unequal as
    // doubles, yet the same key for grouping.
    const double corto = QString::number(viejo, 'g', 15).toDouble();
    ASSERT_NE(viejo, corto);
    EXPECT_TRUE(journal::MismaClave(viejo, corto));
    const qint64 a = linea(100, 0), b = linea(0, 100);
    marcar(a, 0, viejo);
    marcar(b, 3, corto);
    // The joined line has no amount, so 100 against 100 still balances. Joining recomputes the
    // whole group, which moves a from 0 to 2 and b from 3 to 1, and b is found although its key is
    // the shortened copy.
    const Union u = Unir(c, linea(0, 0), 1, viejo);
    EXPECT_TRUE(u.completa);
    EXPECT_EQ(estado(a), "2");
    EXPECT_EQ(estado(b), "1");
    // A key in use is not handed out again.
    c.execute(QStringLiteral("UPDATE Diario SET CasacionH = ? WHERE NAs = ? AND NAp = 2"), {k, a});
    EXPECT_EQ(journal::SegundoClave(journal::ClaveLibre(c, kAhora)), journal::SegundoClave(k) + 1);
}

TEST_F(CasacionTest, StartJoinAndCancelFollowTheTransitions) {
    struct Caso {
        const char* nombre;
        double inicio;                 // debit of the start
        std::vector<double> finales;   // credits joined in turn
        const char* esperado;          // start state, then each member's
    };
    // As doubles, 0.10 + 0.20 is not equal to 0.30, so the first case fails if the balance is
    // compared without rounding. The second leaves 0.01 and must stay open, which bounds the
    // tolerance below one cent.
    const Caso casos[] = {
        {"0,10 + 0,20 against 0,30 completes", 0.30, {0.10, 0.20}, "2 1 1"},
        {"one cent off stays open", 0.30, {0.10, 0.19}, "0 3 3"},
        {"a larger final stays open", 100, {150}, "0 3"},
        {"exact single final", 121.37, {121.37}, "2 1"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c.exec(QStringLiteral("DELETE FROM Diario"));
        const qint64 s = linea(k.inicio, 0);
        const auto ini = Inicio(c, s, 1, kAhora);
        ASSERT_TRUE(ini.has_value());
        EXPECT_EQ(ini->estado, "0");
        std::vector<qint64> m;
        for (double h : k.finales) {
            m.push_back(linea(0, h));
            // Read again before each join: the start must still be open, and the only one, until
            // the last final is in.
            const auto cand = Candidatos(c, kCli, true);
            ASSERT_EQ(cand.size(), 1u);
            Unir(c, m.back(), 1, cand[0].clave);
        }
        QString got = estado(s);
        for (qint64 n : m) got += QLatin1Char(' ') + estado(n);
        EXPECT_EQ(got, QString::fromLatin1(k.esperado));
        for (qint64 n : m) EXPECT_EQ(clave(n), ini->clave);
    }
}

TEST_F(CasacionTest, CandidatesAreOpenStartsOfTheAccountOnTheOtherSide) {
    const qint64 deudor = linea(50, 0), acreedor = linea(0, 50), otraCuenta = linea(50, 0, QString(), kOtro);
    const qint64 completa = linea(70, 0);
    marcar(deudor, 0, 45000.5);
    marcar(acreedor, 0, 45000.6);
    marcar(otraCuenta, 0, 45000.7);
    marcar(completa, 2, 45000.8);
    // True asks on behalf of a credit line, so only debit starts qualify. The line of 70 is on the
    // right side but already complete, and the other account's start is left out.
    const auto paraHaber = Candidatos(c, kCli, true);
    ASSERT_EQ(paraHaber.size(), 1u);
    EXPECT_EQ(paraHaber[0].NAs, deudor);
    const auto paraDebe = Candidatos(c, kCli, false);
    ASSERT_EQ(paraDebe.size(), 1u);
    EXPECT_EQ(paraDebe[0].NAs, acreedor);
}

TEST_F(CasacionTest, CancellingAStartReleasesAllAndAMemberReopens) {
    // 10 + 20 against 30 completes with the second join.
    const qint64 s = linea(30, 0), m1 = linea(0, 10), m2 = linea(0, 20);
    const double k = Inicio(c, s, 1, kAhora)->clave;
    Unir(c, m1, 1, k);
    Unir(c, m2, 1, k);
    ASSERT_EQ(estado(s), "2");
    // A member of a complete matching: it leaves, the rest reopens.
    const auto a = Anular(c, m1, 1);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(estado(m1), "-");
    EXPECT_EQ(clave(m1), 0);
    EXPECT_EQ(estado(s), "0");
    EXPECT_EQ(estado(m2), "3");
    // The result holds the lines changed: m1 released, s from 2 to 0 and m2 from 1 to 3.
    EXPECT_EQ(a->size(), 3u);
    // A member of an open matching changes no other line.
    const auto b = Anular(c, m2, 1);
    EXPECT_EQ(b->size(), 1u);
    EXPECT_EQ(estado(s), "0");
    // The start ends the matching.
    Unir(c, m1, 1, k);
    // The matching is open here, 30 against 10; cancelling its start clears the state and key of
    // m1 as well.
    Anular(c, s, 1);
    EXPECT_EQ(estado(s), "-");
    EXPECT_EQ(estado(m1), "-");
    EXPECT_EQ(clave(m1), 0);
    // A line that is gone writes nothing.
    EXPECT_FALSE(Anular(c, 999, 1).has_value());
    EXPECT_FALSE(Inicio(c, 999, 1, kAhora).has_value());
}

TEST_F(CasacionTest, VerificationMatchesTheTableOfCases) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<QVariant, double>> lineas;  // state (null none) and debit minus credit
        const char* esperado;
    };
    const QVariant nulo;
    // Verification only lowers a matching: a complete one that does not balance, or has a start
    // alone, is reopened, and one without a start loses its states. It never completes: 100
    // against 100 with start 0 stays open, and members in state 1 are then left alone too.
    const Caso casos[] = {
        {"complete, balanced: unchanged", {{2, 100}, {1, -100}}, "2 1"},
        {"complete, unbalanced: open", {{2, 100}, {1, -90}}, "0 3"},
        {"complete, one cent off: open", {{2, 100}, {1, -99.99}}, "0 3"},
        {"start 2 alone: open", {{2, 100}}, "0"},
        {"members without a start: dissolved", {{1, -50}, {3, -50}}, "- -"},
        {"open, balanced: stays open", {{0, 100}, {3, -100}}, "0 3"},
        {"open, unbalanced: unchanged", {{0, 100}, {3, -60}}, "0 3"},
        {"open start alone: unchanged", {{0, 100}}, "0"},
        {"start 0, members 1, unbalanced: members 3", {{0, 100}, {1, -60}}, "0 3"},
        {"start 0, members 1, balanced: unchanged", {{0, 100}, {1, -100}}, "0 1"},
        {"key without state: counts, dissolved with its matching", {{nulo, 10}, {3, -10}}, "- -"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c.exec(QStringLiteral("DELETE FROM Diario"));
        std::vector<qint64> n;
        for (const auto& [e, v] : k.lineas) {
            // The sign picks the side: -99.99 is posted as a credit of 99.99.
            n.push_back(linea(v > 0 ? v : 0, v < 0 ? -v : 0));
            marcar(n.back(), e, 45000.25);
        }
        // Another matching alone, balanced and complete, is left as it is.
        const qint64 o1 = linea(5, 0), o2 = linea(0, 5);
        marcar(o1, 2, 45001.25);
        marcar(o2, 1, 45001.25);
        Verificar(c);
        QStringList got;
        for (qint64 x : n) got << estado(x);
        EXPECT_EQ(got.join(' '), QString::fromLatin1(k.esperado));
        EXPECT_EQ(estado(o1) + estado(o2), "21");
    }
    // A line with a state and key 0 is never changed.
    c.exec(QStringLiteral("DELETE FROM Diario"));
    const qint64 x = linea(1, 0);
    // With a real key this member without a start would be dissolved.
    marcar(x, 1, 0);
    EXPECT_TRUE(Verificar(c).empty());
    EXPECT_EQ(estado(x), "1");
}

TEST_F(CasacionTest, DocumentMatchingJoinsOneCandidateWithoutTheChooserIgnoringCase) {
    const qint64 factura = linea(100, 0, QStringLiteral("FA-7"));
    const qint64 mismoLado = linea(40, 0, QStringLiteral("fa-7"));
    const qint64 cobro1 = linea(0, 60, QStringLiteral("fa-7"));
    const qint64 cobro2 = linea(0, 40, QStringLiteral("Fa-7"));
    const qint64 tarde = linea(0, 10, QStringLiteral("FA-7"));
    const qint64 otraCuenta = linea(0, 10, QStringLiteral("FA-7"), kOtro);
    const qint64 blanco = linea(0, 10, QStringLiteral("   "));
    marcar(factura, 0, 45000.5);
    std::vector<FilaDoc> filas;
    auto st = c.prepare(QStringLiteral("SELECT NAs, NAp, NCuenta, Documento, Haber, CasacionH FROM Diario "
                                       "WHERE NAp = 1 ORDER BY NAs"));
    // Entry order matters: 60 and then 40 complete the invoice of 100 before the line of 10 gets
    // its turn.
    while (st.step())
        filas.push_back({st.integer(0), st.integer(1), st.text(2), st.text(3), st.real(4), st.real(5)});
    int preguntas = 0;
    PasoDoc paso;
    // Counts its calls; with a single candidate it must not be asked at all.
    paso.elegir = [&](const FilaDoc&, const std::vector<Candidato>& v) -> std::optional<Candidato> {
        ++preguntas;
        return v.front();
    };
    CasarPorDocumento(c, filas, paso);
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(estado(factura), "2");
    EXPECT_EQ(estado(cobro1), "1");
    EXPECT_EQ(estado(cobro2), "1");
    // Once complete the start takes no further line; same side, another
    // account and a blank document are never joined.
    EXPECT_EQ(estado(tarde), "-");
    EXPECT_EQ(estado(mismoLado), "-");
    EXPECT_EQ(estado(otraCuenta), "-");
    EXPECT_EQ(estado(blanco), "-");
}

TEST_F(CasacionTest, DocumentMatchingAsksAmongSeveralAndTakesNoStartOutsideTheView) {
    const qint64 a = linea(100, 0, QStringLiteral("X1")), b = linea(100, 0, QStringLiteral("x1"));
    const qint64 m = linea(0, 100, QStringLiteral("X1"));
    marcar(a, 0, 45000.5);
    marcar(b, 0, 45000.6);
    // Built by hand as a credit of 100 with no key yet.
    const std::vector<FilaDoc> filas{{m, 1, kCli, QStringLiteral("X1"), 100, 0}};
    PasoDoc paso;
    paso.elegir = [&](const FilaDoc&, const std::vector<Candidato>& v) -> std::optional<Candidato> {
        EXPECT_EQ(v.size(), 2u);
        return v.back();
    };
    // The view is checked after the choice: the chooser still gets both starts and picks b, and as
    // b is out of view nothing is joined, not even to a.
    paso.enVista = [&](qint64 nas, qint64) { return nas != b; };
    EXPECT_TRUE(CasarPorDocumento(c, filas, paso).empty());
    EXPECT_EQ(estado(m), "-");
    // Without the filter the same choice goes through: b completes, 100 against 100, and a stays
    // open.
    paso.enVista = {};
    CasarPorDocumento(c, filas, paso);
    EXPECT_EQ(estado(b), "2");
    EXPECT_EQ(estado(m), "1");
    EXPECT_EQ(estado(a), "0");
}

TEST_F(CasacionTest, ViewsFilterAndOrderTheLines) {
    addAccount(QStringLiteral("443000003"), QStringLiteral("Aaa cliente"));
    const qint64 x = linea(10, 0), y = linea(0, 10, QString(), QStringLiteral("443000003"));
    marcar(x, 2, 45000.5);
    marcar(y, 1, 45000.5);
    c.execute(QStringLiteral("UPDATE Diario SET Punteo = -1 WHERE NAs = ? AND NAp = 1"), {x});
    const auto contar = [&](Vista v) {
        int n = 0;
        LeerVista(c, v, [&](const Apunte&) { ++n; });
        return n;
    };
    // Two entries make four lines. The bank lines have no state, so they are the two unmatched
    // ones, and only x is ticked, with Punteo at -1.
    EXPECT_EQ(contar(Vista::Todos), 4);
    EXPECT_EQ(contar(Vista::Punteados), 1);
    EXPECT_EQ(contar(Vista::NoPunteados), 3);
    EXPECT_EQ(contar(Vista::CasadosTotalmente), 2);
    EXPECT_EQ(contar(Vista::CasadosParcialmente), 0);
    EXPECT_EQ(contar(Vista::NoCasados), 2);
    QStringList cuentas;
    LeerVista(c, Vista::Todos, [&](const Apunte& a) { cuentas << a.NCuenta; });
    // Area 1 (the bank) first; within area 4 by name: "Aaa cliente" first.
    EXPECT_EQ(cuentas.first(), kBanco);
    // The two bank lines take positions 0 and 1, so 2 is the first customer line.
    EXPECT_EQ(cuentas[2], QStringLiteral("443000003"));
    EXPECT_TRUE(Puntear(c, y, 1, true));
    EXPECT_EQ(contar(Vista::Punteados), 2);
    EXPECT_FALSE(Puntear(c, 999, 1, true));
    // Complete matchings by key, latest first, then in the usual order ("Aaa cliente" first).
    const qint64 p = linea(5, 0), q = linea(0, 5);
    marcar(p, 2, 45001.25);
    marcar(q, 1, 45001.25);
    QList<qint64> asientos;
    LeerVista(c, Vista::CasadosTotalmente, [&](const Apunte& a) { asientos << a.NAs; });
    // Key 45001.25 comes before 45000.5; p and q share an account and keep entry order.
    EXPECT_EQ(asientos, (QList<qint64>{p, q, y, x}));
}

}  // namespace
