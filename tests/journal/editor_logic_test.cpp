// The entry editor's engine on real files: the imbalance and its proposals,
// loading, saving in one transaction, the date-only update, the VAT presets
// of a re-save, deleting entries, the entry sheet and periodic entries.

#include "journal/Editor.h"
#include "journal/ElimAsiento.h"
#include "journal/EntrySheet.h"
#include "journal/Form59Periodico.h"
#include "platform/format.h"
#include "support/Fixture.h"

using namespace journal;
using namespace journal::editor;
using testsupport::Line;

namespace {

// Runs the journal engine against a test year's database and checks both what it returns and what
// it leaves in the tables. Calculations that need no files (imbalance, number reading, line
// checks, periodic dates, the printed sheet) are plain tests; the others use EditorLogic, which
// first puts the accounts in place. Entries are built as rows with fila() or posted ready-made
// with postEntry(), then saved, changed or deleted, and read back as text with lineas() and
// mayor(), so that journal lines and account balances can be compared as strings.
const QString kBanco = QStringLiteral("157200901");
const QString kVentas = QStringLiteral("370000902");
const QString kCaja = QStringLiteral("157000903");
// This number and kProv are repeated as literals in the SQL of the VAT tests, so a change here has
// to be made there too.
const QString kIVA = QStringLiteral("447200904");
const QString kProv = QStringLiteral("240000905");

// The name is made from the number and is not the one in the chart: a row built here for kBanco
// says "Cuenta 157200901", while the same line loaded from the file says "Banco".
Fila fila(const QString& numero, double debe, double haber, const QString& sector = QString()) {
    return NuevaFila(QStringLiteral("Cuenta ") + numero, numero, QStringLiteral("Concepto"), debe, haber, QString(), sector);
}

// Adds the five accounts to the chart before each test. An account outside this set, such as
// 199999999, is what makes a save fail for an unknown account.
class EditorLogic : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount(kBanco, "Banco");
        addAccount(kVentas, "Ventas");
        addAccount(kCaja, "Caja");
        addAccount(kIVA, "IVA soportado");
        addAccount(kProv, "Proveedor Uno");
    }
    // Each entry's lines as "NAp NCuenta Debe Haber Sector".
    QStringList lineas(int nas) {
        db::Connection c = openYear();
        auto st = c.prepare("SELECT NAp, NCuenta, Debe, Haber, Sector FROM Diario WHERE NAs = ? ORDER BY NAp");
        st.bind(1, nas);
        QStringList out;
        // Trimming takes off the space left by an empty sector, so such a line ends at its credit:
        // "1 157200901 100.0 0.0".
        while (st.step())
            out << QString("%1 %2 %3 %4 %5").arg(st.text(0), st.text(1), st.text(2), st.text(3), st.text(4)).trimmed();
        return out;
    }
    // Gives the account's balances as "debit/credit", or "none" when it has no row in Mayor, which
    // keeps a missing row apart from "0.0/0.0".
    QString mayor(const QString& cuenta) {
        db::Connection c = openYear();
        auto st = c.prepare("SELECT SaldoD, SaldoH FROM Mayor WHERE NCuenta = ?");
        st.bind(1, cuenta);
        return st.step() ? st.text(0) + "/" + st.text(1) : QString("none");
    }
};

// The imbalance is credit less debit: 100 against 40 gives -60. The debit proposal appears only
// for a positive imbalance, while the credit proposal is the imbalance with its sign turned, so 60
// proposes 60 in debit or -60 in credit. A balanced or empty entry proposes nothing.
TEST(EditorImbalance, SumsToTheCentAndProposesTheBalancingAmount) {
    struct Caso {
        std::vector<std::pair<double, double>> lineas;
        double descuadre;
        std::optional<double> debe, haber;
    } casos[] = {
        {{}, 0, std::nullopt, std::nullopt},
        {{{100, 0}, {0, 40}}, -60, std::nullopt, 60},
        {{{40, 0}, {0, 100}}, 60, 60, -60},
        {{{0.10, 0}, {0.20, 0}, {0, 0.30}}, 0, std::nullopt, std::nullopt},
    };
    for (const Caso& k : casos) {
        Filas f;
        for (auto [d, h] : k.lineas) f.push_back(fila("157200901", d, h));
        const double d = Descuadre(f);
        // Compared by cents because 0.10 + 0.20 in doubles is not exactly 0.30, though that entry
        // must count as balanced.
        EXPECT_TRUE(fmt::sameCents(d, k.descuadre)) << d;
        EXPECT_EQ(Estandar(d), Estandar(k.descuadre));
        EXPECT_EQ(PropuestaDebe(int(f.size()), false, d), k.debe);
        EXPECT_EQ(PropuestaHaber(int(f.size()), false, d), k.haber);
        // Right after the calculator wrote a value nothing is proposed.
        EXPECT_EQ(PropuestaHaber(int(f.size()), true, d), std::nullopt);
    }
    EXPECT_EQ(Estandar(-60), "-60,00");
}

// NumeroAsiento takes the whole text or nothing: the thousands dot is accepted, and an empty text
// or a stray letter gives -1. NumeroInicial reads just the leading digits and gives 0 when there
// are none.
TEST(EditorNumbers, EntryNumberAsShownIsReadWhole) {
    EXPECT_EQ(NumeroAsiento("1.234"), 1234);
    EXPECT_EQ(NumeroAsiento("1234"), 1234);
    EXPECT_EQ(NumeroAsiento(""), -1);
    EXPECT_EQ(NumeroAsiento("12a"), -1);
    EXPECT_EQ(NumeroInicial("12abc"), 12);
    EXPECT_EQ(NumeroInicial("abc"), 0);
    EXPECT_EQ(NumeroInicial(""), 0);
}

// A line needs an account and an amount on exactly one side. A negative amount counts as an
// amount, so -5 in debit passes.
TEST(EditorLineChecks, Messages) {
    EXPECT_EQ(ComprobarLinea("", 10, 0), "No ha seleccionado una cuenta.");
    EXPECT_EQ(ComprobarLinea("Banco", 0, 0), "Tiene que introducir el importe, bien en el DEBE o en el HABER.");
    EXPECT_EQ(ComprobarLinea("Banco", 1, 1), "El importe hay que introducirlo sólo en el DEBE o en el HABER.");
    EXPECT_EQ(ComprobarLinea("Banco", -5, 0), "");
}

// Beyond 999.999.999.999,99 cents no longer add up exactly in a double:
// such amounts are refused before any sum, and the largest one is exact.
TEST_F(EditorLogic, AmountsBeyondTheLimitAreRefusedBeforeAnySum) {
    // 1e12 is one cent above the limit, and the limit holds for the size of the amount, so -1e12
    // is refused too.
    const QString limite = "El importe 1.000.000.000.000,00 supera el máximo de 999.999.999.999,99.";
    EXPECT_EQ(ComprobarLinea("Banco", 1e12, 0), limite);
    EXPECT_EQ(ComprobarLinea("Banco", 0, -1e12), "El importe -1.000.000.000.000,00 supera el máximo de 999.999.999.999,99.");
    EXPECT_EQ(ComprobarLinea("Banco", fmt::kMaxAmount, 0), "");
    // The limit is also enforced where a cell's text is read and where rows are summed, so an
    // oversized amount is stopped on those paths as well as by the line check.
    EXPECT_THROW(ValorCelda("1.000.000.000.000,00"), db::Error);
    EXPECT_THROW(Descuadre({fila(kBanco, 1e17, 0), fila(kCaja, 0, 2e17)}), db::Error);

    Guardado g;
    g.fecha = QDate(2024, 3, 5);
    g.filas = {fila(kBanco, 1e17, 0), fila(kCaja, 0, 2e17)};
    db::Connection c = openYear();
    // Caught by hand instead of with EXPECT_THROW so that the message can be checked: the refusal
    // must come from the limit, not from the two sides being unequal.
    try {
        GuardarAsiento(c, g);
        FAIL() << "an entry of 10^17 against 2 x 10^17 was saved";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("supera el máximo de 999.999.999.999,99")) << e.what();
    }
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Diario").toInt(), 0);

    // With the largest amount on each side the difference is exactly 0, without rounding to cents.
    // The entry gets number 1, so the refused save used up no number.
    g.filas = {fila(kBanco, fmt::kMaxAmount, 0), fila(kCaja, 0, fmt::kMaxAmount)};
    EXPECT_EQ(Descuadre(g.filas), 0.0);
    EXPECT_EQ(GuardarAsiento(c, g), 1);
    EXPECT_EQ(c.scalar("SELECT Debe FROM Diario WHERE NCuenta = ?", {kBanco}).toDouble(), 999999999999.99);
    EXPECT_EQ(mayor(kCaja), "0.0/999999999999.99");
}

// The entry posted first takes number 1, so the new one must get 2, and its 100 adds to the bank's
// earlier 10 to give 110.
TEST_F(EditorLogic, NewEntryIsWrittenDebitsFirstAndLoadsBack) {
    postEntry(QDate(2024, 3, 1), {Line(kBanco, 10, 0), Line(kCaja, 0, 10)});
    Guardado g;
    g.fecha = QDate(2024, 3, 5);
    g.filas = {fila(kVentas, 0, 150, "Tienda"), fila(kBanco, 100, 0), fila(kCaja, 50, 0, "Taller")};
    g.filas[1][cCasacionN] = "0";
    g.filas[1][cCasacionH] = "45000.5";
    db::Connection c = openYear();
    EXPECT_EQ(GuardarAsiento(c, g), 2);
    EXPECT_EQ(lineas(2), QStringList({"1 157200901 100.0 0.0", "2 157000903 50.0 0.0 Taller", "3 370000902 0.0 150.0 Tienda"}));
    EXPECT_EQ(mayor(kBanco), "110.0/0.0");
    EXPECT_EQ(mayor(kVentas), "0.0/150.0");

    const auto a = LeerAsiento(c, 2);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->fecha, QDate(2024, 3, 5));
    ASSERT_EQ(a->filas.size(), 3u);
    EXPECT_EQ(a->filas[0][cCuenta], "Banco");
    EXPECT_EQ(a->filas[0][cHaber], "0,00");  // the unused side shows zero
    EXPECT_EQ(a->filas[0][cCasacionN], "0");
    EXPECT_EQ(a->filas[0][cCasacionH].toDouble(), 45000.5);
    EXPECT_TRUE(a->filas[1][cCasacionN].isEmpty());
    EXPECT_EQ(a->sector, "Tienda");  // the last line with a sector
    EXPECT_FALSE(LeerAsiento(c, 9));
}

// Covers a save over an existing entry: a failure must leave lines, balances and connection as
// they were, and a success must keep the number even when a later entry has been posted.
TEST_F(EditorLogic, ChangedEntryKeepsItsNumberAndAFailedSaveLeavesItAsItWas) {
    const int n = postEntry(QDate(2024, 2, 1), {Line(kBanco, 100, 0), Line(kVentas, 0, 100)});
    const QStringList antes = lineas(n);
    db::Connection c = openYear();
    auto cargado = LeerAsiento(c, n);
    ASSERT_TRUE(cargado);

    // Both changes add 5 to each side, so the entry stays balanced and the account is the only
    // thing wrong with it.
    struct Fallo {
        const char* que;
        std::function<void(Filas&)> estropear;
    } fallos[] = {
        // An account the chart lacks: the balance row is refused at commit.
        {"unknown account", [](Filas& f) { f.push_back(fila("199999999", 0, 5)); f.push_back(fila(kBanco, 5, 0)); }},
        // A credit line without its account, reached after the debit rows are written.
        {"line without account", [](Filas& f) { f.push_back(fila(kBanco, 5, 0)); f.push_back(fila("", 0, 5)); }},
    };
    for (const Fallo& k : fallos) {
        Guardado g;
        g.nuevo = false;
        g.numero = n;
        g.fecha = QDate(2024, 2, 1);
        // Each case spoils a copy, so the loaded rows stay good for the next case and for the save
        // that succeeds below.
        g.filas = cargado->filas;
        k.estropear(g.filas);
        EXPECT_THROW(GuardarAsiento(c, g), db::Error) << k.que;
        EXPECT_EQ(lineas(n), antes) << k.que;
        EXPECT_EQ(mayor(kBanco), "100.0/0.0") << k.que;
        // The failed save must have closed its transaction, as the same connection is used for the
        // next one.
        EXPECT_FALSE(c.inTransaction());
    }

    Guardado g;
    g.nuevo = false;
    g.numero = n;
    g.fecha = QDate(2024, 2, 1);
    g.filas = cargado->filas;
    CambiarFila(g.filas[0], "Banco", kBanco, "Otro", 80, 0, " D-1 ", "");
    g.filas.push_back(fila(kCaja, 20, 0));
    postEntry(QDate(2024, 2, 2), {Line(kCaja, 1, 0), Line(kBanco, 0, 1)});  // a later entry meanwhile
    EXPECT_EQ(GuardarAsiento(c, g), n);
    EXPECT_EQ(lineas(n), QStringList({"1 157200901 80.0 0.0", "2 157000903 20.0 0.0", "3 370000902 0.0 100.0"}));
    // The old 100 has been taken out of the balance and 80 put in; the credit of 1 comes from the
    // later entry.
    EXPECT_EQ(mayor(kBanco), "80.0/1.0");
}

// The third argument has two empty forms: std::nullopt leaves each line's sector alone, while an
// empty QString clears it on all lines.
TEST_F(EditorLogic, DateOnlyUpdateKeepsEachLinesSectorUnlessOneIsGiven) {
    db::Connection c = openYear();
    const int n = postEntry(QDate(2024, 2, 1), {Line(kBanco, 100, 0), Line(kVentas, 0, 100)});
    c.execute("UPDATE Diario SET Sector = 'Tienda' WHERE NAp = 1");
    c.execute("UPDATE Diario SET Sector = 'Taller', IdIVA = 77 WHERE NAp = 2");
    c.execute("INSERT INTO DatosIVA (IdIVA, Fecha) VALUES (77, '2024-02-01')");

    auto r = CambiarFecha(c, n, QDate(2024, 4, 30), std::nullopt);
    EXPECT_EQ(r.filas, 2);
    EXPECT_FALSE(r.faltaIVA);
    EXPECT_EQ(lineas(n), QStringList({"1 157200901 100.0 0.0 Tienda", "2 370000902 0.0 100.0 Taller"}));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Diario WHERE Fecha = '2024-04-30'").toInt(), 2);
    EXPECT_EQ(c.scalar("SELECT Fecha FROM DatosIVA WHERE IdIVA = 77").toString(), "2024-04-30");

    c.execute("DELETE FROM DatosIVA");
    r = CambiarFecha(c, n, QDate(2024, 5, 2), QString());
    EXPECT_TRUE(r.faltaIVA);
    EXPECT_EQ(lineas(n), QStringList({"1 157200901 100.0 0.0", "2 370000902 0.0 100.0"}));
    EXPECT_EQ(CambiarFecha(c, 99, QDate(2024, 5, 2), std::nullopt).filas, 0);
}

// Follows a VAT line through loading, preset, pending record and save, and checks that the
// recorded fields win over computed ones as long as the amount is unchanged.
TEST_F(EditorLogic, ReSavingAVatLineKeepsItsRecordedFields) {
    db::Connection c = openYear();
    c.execute("INSERT INTO TiposIVA (NCuenta, Porcentaje, Clase) VALUES ('447200904', 21, 'IVA')");
    c.execute("INSERT INTO CliPro (NCuenta, NIF) VALUES ('240000905', 'B1')");
    const int n = postEntry(QDate(2024, 2, 1), {Line(kIVA, 21, 0), Line(kBanco, 100, 0), Line(kProv, 0, 121)});
    c.execute("UPDATE Diario SET IdIVA = 5000 WHERE NAs = ? AND NAp = 1", {n});
    // Base 99.5 and rate 21.1 differ on purpose from the 100 and 21 that the amount and TiposIVA
    // would give, so finding them again proves they came from the record.
    c.execute("INSERT INTO DatosIVA (IdIVA, NCuenta, CP, Fecha, NFactura, Base, Porcentaje, Cuota, ClaseIVA, LIVA, L347, "
              "TipOp, Retencion) VALUES (5000, '240000905', 'P', '2024-02-01', 'F-9', 99.5, 21.1, 21, 'IVA', 0, 1, 'A', 5)");

    auto a = LeerAsiento(c, n);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->filas[0][cIdIVA], "5000");
    PresetIVA p;
    ASSERT_EQ(PrepararIVA(c, a->filas, 1, false, p), "");
    EXPECT_EQ(p.CP, "P");
    EXPECT_EQ(p.Text2, "F-9");
    EXPECT_EQ(p.Combo2, kProv);
    EXPECT_EQ(p.Check1, false);
    EXPECT_EQ(p.Check2, true);
    EXPECT_EQ(p.Text1, " 99,50");

    Guardado g;
    g.nuevo = false;
    g.numero = n;
    g.fecha = a->fecha;
    g.filas = a->filas;
    g.iva.Linea(1) = PendienteDe(p, QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    g.Dimens = 1;
    EXPECT_EQ(GuardarAsiento(c, g), n);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM DatosIVA").toInt(), 1);  // the old record went with the old lines
    // The record is reached through the journal line, so the check does not depend on which IdIVA
    // the save gave it.
    auto st = c.prepare("SELECT d.NCuenta, NFactura, Base, Porcentaje, Cuota, LIVA, L347, TipOp, Retencion "
                        "FROM DatosIVA d JOIN Diario j ON j.IdIVA = d.IdIVA WHERE j.NAs = ?");
    st.bind(1, n);
    ASSERT_TRUE(st.step());
    QStringList v;
    for (int i = 0; i < 9; ++i) v << st.text(i);
    EXPECT_EQ(v, QStringList({"240000905", "F-9", "99.5", "21.1", "21.0", "0", "1", "A", "5.0"}));

    // A line whose amount no longer is the recorded quota gets its base computed again.
    a = LeerAsiento(c, n);
    // The new base uses the rate in TiposIVA: 42 / 0.21 = 200, whereas the recorded 21.1 would
    // give about 199.05. Check2 still comes from the record.
    a->filas[0][cDebe] = "42,00";
    ASSERT_EQ(PrepararIVA(c, a->filas, 1, false, p), "");
    EXPECT_EQ(p.Text1, " 200,00");
    EXPECT_EQ(p.Check2, true);
}

// Each missing piece is supplied in turn, first the rate and then a supplier, so each message is
// seen alone before the preset succeeds.
TEST_F(EditorLogic, VatLinesWithoutRateOrCounterpartStopTheSave) {
    db::Connection c = openYear();
    Filas f = {fila(kIVA, 21, 0), fila(kBanco, 0, 21)};
    PresetIVA p;
    EXPECT_EQ(PrepararIVA(c, f, 1, false, p), "No están introducidos los datos de IVA de la Subcuenta 'Cuenta 447200904'");
    c.execute("INSERT INTO TiposIVA (NCuenta, Porcentaje, Clase) VALUES ('447200904', 21, 'Recargo')");
    EXPECT_TRUE(PrepararIVA(c, f, 1, false, p).startsWith("No hay introducida ninguna Subcuenta de Proveedores."));
    c.execute("INSERT INTO CliPro (NCuenta) VALUES ('240000905')");
    ASSERT_EQ(PrepararIVA(c, f, 1, false, p), "");
    // With a rate of class 'Recargo' and no earlier record, Check2 comes out cleared and disabled.
    // The base is worked back from the quota: 21 / 0.21 = 100.
    EXPECT_EQ(p.Check2, false);
    EXPECT_FALSE(p.Check2Enabled);
    EXPECT_EQ(p.Text1, " 100,00");
    EXPECT_EQ(p.Label4, " 21,00");
}

// The balances must return to those of the entry that stays. Deletion has to subtract signed
// amounts: the two cash lines of -5 bring that account back to 0 on both sides.
TEST_F(EditorLogic, DeletingAnEntryTakesItsSignedAmountsAndVatRecordsAway) {
    db::Connection c = openYear();
    const int keep = postEntry(QDate(2024, 1, 5), {Line(kBanco, 30, 0), Line(kVentas, 0, 30)});
    const int n = postEntry(QDate(2024, 1, 6), {Line(kBanco, 100, 0), Line(kVentas, 0, 100), Line(kCaja, -5, 0),
                                                 Line(kCaja, 0, -5)});
    c.execute("UPDATE Diario SET IdIVA = 11 WHERE NAs = ? AND NAp = 1", {n});
    c.execute("UPDATE Diario SET IdIVA = 12 WHERE NAs = ? AND NAp = 1", {keep});
    c.execute("INSERT INTO DatosIVA (IdIVA) VALUES (11), (12)");
    // The result is the number of lines deleted, so deleting the same entry again gives 0 and is
    // not an error.
    EXPECT_EQ(EliminarAsiento(c, n), 4);
    EXPECT_EQ(mayor(kBanco), "30.0/0.0");
    EXPECT_EQ(mayor(kVentas), "0.0/30.0");
    EXPECT_EQ(mayor(kCaja), "0.0/0.0");
    EXPECT_EQ(c.scalar("SELECT group_concat(IdIVA) FROM DatosIVA").toString(), "12");
    EXPECT_EQ(EliminarAsiento(c, n), 0);

    // ElimAsiento returns -1 when the entry is deleted; it leaves UltimoAsiento alone and shows no
    // message.
    Module1::UltimoAsiento = 2;
    EXPECT_EQ(ElimAsiento(keep), -1);
    EXPECT_EQ(Module1::UltimoAsiento, 2);
    EXPECT_TRUE(lineas(keep).isEmpty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EditorLogic, RangeDeletionSkipsUnusedNumbers) {
    // Number 7 is left out. Each amount equals its entry number, so the balance tells which
    // entries remain: 4 + 10 = 14.
    for (int nas : {4, 5, 6, 8, 9, 10}) postEntry(QDate(2024, 1, nas), {Line(kBanco, nas, 0), Line(kVentas, 0, nas)}, nas);
    db::Connection c = openYear();
    int tras = 0;
    EXPECT_EQ(EliminarAsientos(c, 5, 9, [&] { ++tras; }), std::vector<int>({5, 6, 8, 9}));
    // The callback runs for each number from 5 to 9, including the unused 7, while the returned
    // list holds just the four entries deleted.
    EXPECT_EQ(tras, 5);
    EXPECT_EQ(c.scalar("SELECT group_concat(DISTINCT NAs) FROM Diario").toString(), "4,10");
    EXPECT_EQ(mayor(kBanco), "14.0/0.0");
}

// Prints to a surface that records texts, fonts and positions, so the layout can be checked
// without a printer.
TEST(EntrySheet, PrintsHeadingColumnsAndLinesAtTheirPlaces) {
    printer::RecordingSurface p;
    HojaAsiento h = HojaAsiento::DelEditor();
    h.empresa = "Empresa de Pruebas";
    h.numero = "1.234";
    h.fecha = "05/03/2024";
    h.descuadre = "0";
    const QString larga = QString("Cuenta muy larga ").repeated(6);
    h.filas = {{"Banco", "Cobro", "1.000,00", "0,00"}, {larga, "Venta", "0,00", "1.000,00"}};
    ImprimirHojaAsiento(p, h);
    const auto& doc = p.document();
    ASSERT_TRUE(doc.ended);
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto& pg = doc.pages[0];
    const QStringList t = pg.texts();
    // Four heading texts, four column titles and two rows of four cells make 16. The second row
    // therefore starts at index 12, where the long account is read below.
    ASSERT_GE(t.size(), 16);
    EXPECT_EQ(t.mid(0, 8), QStringList({"Empresa de Pruebas", "Asiento nº: 1.234", "Fecha: 05/03/2024", "Descuadre: 0",
                                        "Cuenta", "Concepto", "Debe", "Haber"}));
    EXPECT_EQ(t.mid(8, 4), QStringList({"Banco", "Cobro", "1.000,00", "0,00"}));
    const auto* empresa = pg.find("Empresa de Pruebas");
    EXPECT_EQ(empresa->x, 1000);
    EXPECT_EQ(empresa->y, 1000);
    EXPECT_TRUE(empresa->font.bold);
    EXPECT_EQ(empresa->font.size, 13);
    const auto* debe = pg.find("1.000,00");
    // Amounts are right-aligned, so the text's right edge is checked and not its x, which changes
    // with the width of the number.
    EXPECT_NEAR(debe->x + printer::textWidth(debe->font, debe->text), 8700, 0.5);
    EXPECT_EQ(debe->font.size, 9);
    // The long account is cut to the editor's 2500 twips.
    const QString cortada = t.at(12);
    EXPECT_TRUE(larga.startsWith(cortada));
    // Compared with the trimmed text, so that losing just the final space would not pass for a
    // cut.
    EXPECT_LT(cortada.size(), larga.trimmed().size());
    EXPECT_LE(printer::textWidth(debe->font, cortada), 2500);
    int lines = 0;
    for (const auto& it : pg.items) lines += it.kind == printer::Item::Line;
    EXPECT_EQ(lines, 5);

    // The posting window's sheet has no imbalance line.
    HojaAsiento f = HojaAsiento::DeContabilizar();
    f.numero = "7";
    ImprimirHojaAsiento(p, f);
    // The document is fetched again after the second printing; the first one does contain
    // "Descuadre: 0" and would fail here.
    EXPECT_FALSE(p.document().texts().join("|").contains("Descuadre"));
}

// The code is the number of times a year: 365, 52 and 26 add 1, 7 and 14 days, and the others add
// 12 divided by the code in months. A day the target month lacks becomes its last, so 31 January
// plus three months is 30 April. A code without a rule, such as 3, gives an invalid date.
TEST(PeriodicDates, EachPeriodicityFromTheLastDayOfJanuary) {
    const QDate d(2024, 1, 31);
    const std::pair<int, QDate> casos[] = {
        {365, QDate(2024, 2, 1)},  {52, QDate(2024, 2, 7)}, {26, QDate(2024, 2, 14)}, {12, QDate(2024, 2, 29)},
        {6, QDate(2024, 3, 31)},   {4, QDate(2024, 4, 30)}, {2, QDate(2024, 7, 31)},  {1, QDate(2025, 1, 31)},
    };
    for (auto [per, esperada] : casos) EXPECT_EQ(FechaProxima(d, per), esperada) << per;
    EXPECT_EQ(FechaProxima(QDate(2023, 1, 31), 12), QDate(2023, 2, 28));
    EXPECT_FALSE(FechaProxima(d, 3).isValid());
}

TEST_F(EditorLogic, PeriodicEntryRowsAndNameChecks) {
    db::Connection b = openBavar();
    Periodico p;
    p.Nombre = "Alquiler";
    p.FechaIni = QDate(2024, 1, 31);
    p.FechaProx = FechaProxima(p.FechaIni, 12);
    p.Sector = "Tienda";
    // The credit line comes first and is also read back first, so periodic lines keep the order
    // given. The concept is stored trimmed, but the document keeps its final space.
    p.lineas = {{kBanco, " Alquiler ", 0, 500, "R-1 "}, {kCaja, "Alquiler", 500, 0, ""}};
    GuardarPeriodico(b, p);
    auto st = b.prepare("SELECT Nombre, Periodicidad, FechaIni, FechaProx, Sector, NCuenta, Concepto, Debe, Haber, "
                        "Documento FROM Periodicos ORDER BY IdLinea");
    ASSERT_TRUE(st.step());
    QStringList v;
    for (int i = 0; i < 10; ++i) v << st.text(i);
    EXPECT_EQ(v, QStringList({"Alquiler", "12", "2024-01-31", "2024-02-29", "Tienda", kBanco, "Alquiler", "0.0", "500.0",
                              "R-1 "}));

    // A name is compared trimmed and without regard to case or accents:
    // such a name would be taken for the other entry and is refused.
    const QString usado = "Ya existe un Asiento periódico con ese nombre. Por favor ponga otro.";
    for (const char* n : {"Alquiler", "alquiler", "ALQUILER", "Alquilér", "ÁLQUILER", " Alquiler", "alquiler  "})
        EXPECT_EQ(ComprobarNombrePeriodico(b, QString::fromUtf8(n)), usado) << n;
    EXPECT_EQ(ComprobarNombrePeriodico(b, "Alquileres"), "");
    EXPECT_EQ(ComprobarNombrePeriodico(b, QString(30, 'x')), "");
    // The limit of 30 characters applies after trimming: this name is 32 long with its spaces and
    // still passes.
    EXPECT_EQ(ComprobarNombrePeriodico(b, u' ' + QString(30, 'x') + u' '), "");
    p.Nombre = QString(31, 'x');
    EXPECT_FALSE(ComprobarNombrePeriodico(b, p.Nombre).isEmpty());
    // Saving repeats the name check itself, so a caller that skips it cannot store a bad name; the
    // two rows left are those of "Alquiler".
    EXPECT_THROW(GuardarPeriodico(b, p), db::Error);
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM Periodicos").toInt(), 2);
}

}  // namespace
