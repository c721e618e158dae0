// The edges of numbers and amounts a user can type or a file can hold: entry
// numbers (posting and the year end), budget amounts and their sums, VAT
// rates, depreciation elements.
// Each either passes or is refused with its message; nothing wraps.

#include "assets/Amortizacion.h"
#include "budgets/Presupuesto.h"
#include "journal/DosApuntes.h"
#include "journal/Editor.h"
#include "journal/Form48Datos.h"
#include "journal/Limites.h"
#include "journal/Posting.h"
#include "journal/Reorganizar.h"
#include "platform/cents.h"
#include "platform/format.h"
#include "platform/records.h"
#include "support/Fixture.h"
#include "yearend/Cierre.h"

#include <QDir>
#include <functional>
#include <limits>

namespace {

using testsupport::Line;

// Runs one table of cases through a single parameterised test. Each row's lambda calls one or more
// fixture helpers, which prepare the year or inventory data, call the routine under test and give
// back its result as text. The test turns an exception's message into text as well, so an accepted
// value and a refusal are compared in the same way, by how they begin. Cases about the highest
// entry number call ultimo first, because it seeds the journal they then post to. A separate test
// checks that refused writes add no journal lines.
const QString kCaja = QStringLiteral("157000001"), kVentas = QStringLiteral("370000001"),
              kGasto = QStringLiteral("662900001"), kAmort = QStringLiteral("028100001"),
              kDota = QStringLiteral("668100001");

class Limites : public testsupport::NorvaltaTest {
protected:
    // Adds just the subaccounts the chart lacks: an invalid scalar means the query found no row,
    // and one already present is left alone.
    void SetUp() override {
        NorvaltaTest::SetUp();
        for (const QString& n : {kCaja, kVentas, kGasto, kAmort, kDota})
            if (!openYear().scalar(QStringLiteral("SELECT 1 FROM Cuentas WHERE NCuenta = ?"), {n}).isValid())
                addAccount(n, "Cuenta " + n);
    }

public:
    // The journal's highest entry number made n (a file from elsewhere).
    void ultimo(qint64 n) {
        postEntry(QDate(2024, 2, 1), {Line(kCaja, 10, 0), Line(kVentas, 0, 10)});
        // With no WHERE, both lines of the entry just posted get number n, so they stay one
        // balanced entry. Written directly, n can be a number the posting code would refuse; it is
        // a qint64 because one case uses 2^31, one more than an int holds.
        openYear().execute(QStringLiteral("UPDATE Diario SET NAs = ?"), {n});
    }
    QString dosApuntes() {
        db::Connection c = openYear();
        journal::DosApuntes a;
        a.fecha = QDate(2024, 3, 1);
        a.cuentaDebe = kCaja;
        a.cuentaHaber = kVentas;
        a.importe = 5;
        return QString::number(journal::EscribirDosApuntes(c, a));
    }
    // Posts through the general writer, as dosApuntes does through the two-line one. Both sides
    // carry 5, so the entry balances and only its number can be at issue.
    QString asiento() {
        db::Connection c = openYear();
        journal::Lineas l;
        journal::Linea d, h;
        d[journal::kNCuenta] = kCaja;
        d[journal::kDebe] = QStringLiteral("5");
        h[journal::kNCuenta] = kVentas;
        h[journal::kHaber] = QStringLiteral("5");
        l.anadir(d);
        l.anadir(h);
        journal::Campos campos;
        campos.fecha = QDate(2024, 3, 1);
        return QString::number(journal::EscribirAsiento(c, l, campos, Module1::TablaIVAPend(), 0));
    }
    QString editor() {
        db::Connection c = openYear();
        journal::editor::Guardado g;
        g.fecha = QDate(2024, 3, 1);
        journal::editor::Fila d{}, h{};
        d[journal::editor::cNCuenta] = kCaja;
        d[journal::editor::cDebe] = QStringLiteral("5,00");
        h[journal::editor::cNCuenta] = kVentas;
        h[journal::editor::cHaber] = QStringLiteral("5,00");
        g.filas = {d, h};
        return QString::number(journal::editor::GuardarAsiento(c, g));
    }
    QString mover(const QString& a) {
        db::Connection c = openYear();
        // Moves entry 1, so the cases call ultimo(1) first. An out-of-range target comes back as a
        // result and not as an exception, so it is turned into its message here for the table to
        // compare.
        const journal::Movimiento m = journal::MoverAsiento(c, QStringLiteral("1"), a);
        return m.resultado == journal::Movimiento::FueraDeLimite ? journal::AsientoFueraDeLimite()
                                                                 : QString::number(m.ultimo);
    }
    QString presupuesto(double anual, double enero = 0) {
        presupuestos::PartidaPresupuesto p;
        p.NCuenta = kVentas;
        p.Año = QStringLiteral("2024");
        p.Tipo = QStringLiteral("I");
        p.ImporteAnual = anual;
        // A month is set apart from the annual amount, so -1e13 here is refused even when the
        // year's figure is 1.
        p.Meses[1] = enero;
        const QString ruta = QDir(companyFolder()).filePath(QStringLiteral("P.prt"));
        presupuestos::Guardar(ruta, {p});
        return fmt::formatNumber(presupuestos::Leer(ruta).at(0).ImporteAnual, QStringLiteral("Standard"));
    }
    // The comparison of n budget lines of that amount for one subaccount.
    QString comparar(int n, double importe) {
        presupuestos::PartidaPresupuesto p;
        p.NCuenta = kVentas;
        p.Tipo = QStringLiteral("I");
        // The line is built in memory and skips Guardar, so an amount over the maximum reaches
        // Comparar itself.
        p.ImporteAnual = importe;
        db::Connection c = openYear();
        // The copies add up in cents. 10,000 lines of 999,999,999,999.99 make
        // 999,999,999,999,990,000 cents, about 1.0e18, which fits a signed 64-bit integer (about
        // 9.2e18). 100,000 lines make about 1.0e19, which does not, so that sum has to be refused
        // although each line is within the maximum.
        const auto r = presupuestos::Comparar(c, std::vector<presupuestos::PartidaPresupuesto>(size_t(n), p),
                                              QDate(2024, 1, 1), QDate(2024, 12, 31), 12, QString());
        return fmt::standardCents(r.ingresos.presupuestado);
    }
    // The regularisation of the year's income and expenses, as the closing makes it.
    QString regularizar() {
        db::Connection c = openYear();
        return QString::number(yearend::HacerRegularizacion(c, QDate(2024, 12, 31)).NAs);
    }
    // The comparison of a one-line budget against a journal whose line holds that amount.
    QString compararConApunte(double haber) {
        ultimo(1);
        // Changes the stored amount directly, past the checks made when posting. The budget line
        // of 100 is well in range, so a refusal can only come from the journal's side of the
        // comparison.
        openYear().execute(QStringLiteral("UPDATE Diario SET Haber = ? WHERE NCuenta = ?"), {haber, kVentas});
        return comparar(1, 100);
    }
    void elemento(double importe) {
        // Goes straight into the table, so the amount meets its first check in the depreciation
        // code. The number 7 is fixed because the expected refusals name it.
        openBavar().execute(QStringLiteral("INSERT INTO Inventario (NElemento, FechaAdq, Importe, Amortizable, "
                                           "Porcentaje, SubctaAmort, SubctaDota) VALUES (7, '2020-01-01', ?, 1, 10, ?, ?)"),
                            {importe, kAmort, kDota});
    }
    // Element 7 depreciated on its own.
    QString amortizarUno(double importe) {
        elemento(importe);
        db::Connection c = openYear();
        // Needs a name: a temporary would be destroyed before the call below. Declared after c, it
        // is also destroyed before it.
        assets::ConBavar b(c, bavarPath());
        const auto r = assets::AmortizarElemento(c, 7, QDate(2024, 12, 31), QDate(2024, 1, 1), QDate(2024, 12, 31));
        // The comparison yields 1 or 0, so the case asks whether an entry was made and not which
        // number it took.
        return QString::number(r.asiento > 0);
    }
    QString amortizar(double importe) {
        elemento(importe);
        db::Connection c = openYear();
        assets::ConBavar b(c, bavarPath());
        assets::Opciones o;
        o.fecha = o.finEjercicio = QDate(2024, 12, 31);
        o.inicioEjercicio = QDate(2024, 1, 1);
        o.agrupar = false;
        const auto r = assets::Amortizar(c, o);
        return QString::number(r.asientos.size());
    }
};

// A row holds a function taking the fixture, because the table is built apart from the test object
// that will run it. The helpers are public so that these lambdas can call them.
struct Caso {
    const char* nombre;
    std::function<QString(Limites&)> haz;
    QString da;  // the result, or the start of the refusal
};

// GoogleTest finds this by argument type and shows the case's name in place of the object's raw
// bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// Starts with a space because the amount comes before it; kSinNumeros ends with one because the
// number follows.
const QString kImporte = QStringLiteral(" supera el máximo de 999.999.999.999,99.");
const QString kSinNumeros = QStringLiteral("No quedan números de asiento: el más alto del Diario es el ");

const std::vector<Caso>& Casos() {
    // The entry limit is 999,999,999: starting from 999,999,998 the next posting takes it, and
    // from 999,999,999 it is refused. Moving to 1,000,000,000 or 2,147,483,647 is refused too,
    // though both fit an int, so the limit is a rule and not an overflow. ComprobarIVA returns its
    // message, empty when the rate is accepted, while LeerPorcentaje returns a number and refuses
    // by throwing. For huge amounts such as 1e300 just the opening words are expected, leaving the
    // printed digits open.
    static const std::vector<Caso> casos = {
        {"MoverAlUltimo", [](Limites& t) { t.ultimo(1); return t.mover("999999999"); }, "999999999"},
        {"MoverMasAlla", [](Limites& t) { t.ultimo(1); return t.mover("1000000000"); }, journal::AsientoFueraDeLimite()},
        {"MoverAlMaximoDe32Bits", [](Limites& t) { t.ultimo(1); return t.mover("2147483647"); },
         journal::AsientoFueraDeLimite()},
        {"DosApuntesTomaElUltimo", [](Limites& t) { t.ultimo(999999998); return t.dosApuntes(); }, "999999999"},
        {"DosApuntesTrasElUltimo", [](Limites& t) { t.ultimo(999999999); return t.dosApuntes(); }, kSinNumeros},
        {"AsientoTrasElMaximoDe32Bits",
         [](Limites& t) { t.ultimo(std::numeric_limits<int>::max()); return t.asiento(); }, kSinNumeros + "2.147.483.647"},
        {"AsientoTrasUnNumeroDe33Bits", [](Limites& t) { t.ultimo(qint64(1) << 31); return t.asiento(); }, kSinNumeros},
        {"EditorTrasElUltimo", [](Limites& t) { t.ultimo(999999999); return t.editor(); }, kSinNumeros},
        {"RegularizacionTomaElUltimo", [](Limites& t) { t.ultimo(999999998); return t.regularizar(); }, "999999999"},
        {"RegularizacionTrasElUltimo", [](Limites& t) { t.ultimo(999999999); return t.regularizar(); }, kSinNumeros},
        {"PresupuestoAlMaximo", [](Limites& t) { return t.presupuesto(999999999999.99); }, "999.999.999.999,99"},
        {"PresupuestoMasAlla", [](Limites& t) { return t.presupuesto(1e12); }, "El importe 1.000.000.000.000,00" + kImporte},
        {"PresupuestoDe93e18", [](Limites& t) { return t.presupuesto(93e18); }, "El importe "},
        {"PresupuestoDe1e300", [](Limites& t) { return t.presupuesto(1e300); }, "El importe "},
        {"PresupuestoMesMasAlla", [](Limites& t) { return t.presupuesto(1, -1e13); },
         "El importe -10.000.000.000.000,00" + kImporte},
        {"SumaDe10000LineasAlMaximo", [](Limites& t) { return t.comparar(10000, 999999999999.99); },
         "9.999.999.999.999.900,00"},
        {"SumaMasAllaDe64Bits", [](Limites& t) { return t.comparar(100000, 999999999999.99); },
         "Las sumas del presupuesto superan el máximo que se puede calcular."},
        {"LineaDe1e17DeUnArchivo", [](Limites& t) { return t.comparar(1, 1e17); },
         "El importe 100.000.000.000.000.000,00" + kImporte},
        {"ApunteDe1e17FrenteAlPresupuesto", [](Limites& t) { return t.compararConApunte(1e17); },
         "El importe 100.000.000.000.000.000,00" + kImporte + " (apunte de la subcuenta " + kVentas + ")"},
        {"TipoDeIVA21", [](Limites&) { return journal::ComprobarIVA(true, false, "x", "100", 21, 21); }, ""},
        {"TipoDeIVA1e300", [](Limites&) { return journal::ComprobarIVA(true, false, "x", "100", 1e300, 21); },
         "El tipo de IVA"},
        {"TipoDeIVANegativo", [](Limites&) { return journal::ComprobarIVA(true, false, "x", "100", -4, -4); },
         "El tipo de IVA"},
        {"TipoDeIVATecleado1e300", [](Limites&) { return QString::number(journal::LeerPorcentaje("1e300")); },
         "El tipo de IVA"},
        {"TipoDeIVATecleado100coma5", [](Limites&) { return QString::number(journal::LeerPorcentaje("100,5")); },
         "El tipo de IVA '100,5' no es válido: tiene que estar entre 0 y 100."},
        {"AmortizacionCorriente", [](Limites& t) { return t.amortizar(10000); }, "1"},
        {"AmortizacionDeUnSoloElemento", [](Limites& t) { return t.amortizarUno(10000); }, "1"},
        {"AmortizacionDeUnSoloElementoDe1e17", [](Limites& t) { return t.amortizarUno(1e17); },
         "El elemento 7 del inventario: el importe 100.000.000.000.000.000,00" + kImporte},
        {"AmortizacionDeUnElementoDe1e17", [](Limites& t) { return t.amortizar(1e17); },
         "El elemento 7 del inventario: el importe 100.000.000.000.000.000,00" + kImporte +
             " Corríjalo en el inventario; no se ha contabilizado ninguna amortización."},
    };
    return casos;
}

// Kept apart from Limites so that the TEST_F below can use the fixture without a parameter.
class Limite : public Limites, public ::testing::WithParamInterface<Caso> {};

TEST_P(Limite, PassesOrIsRefusedNeverWraps) {
    const Caso& c = GetParam();
    QString r;
    try {
        r = c.haz(*this);
    } catch (const std::exception& e) {
        // The messages hold accented letters, as in "máximo", so they must be read as UTF-8 to
        // match the expected text.
        r = QString::fromUtf8(e.what());
    }
    // Every string starts with the empty string, so a prefix check would accept a refusal where
    // none is expected. An empty expectation is therefore compared exactly.
    if (c.da.isEmpty())
        EXPECT_EQ(r, QString());
    else
        EXPECT_TRUE(r.startsWith(c.da)) << r.toStdString();
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(NumerosEImportes, Limite, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// A refused posting or run leaves the journal as it was.
TEST_F(Limites, ARefusedWriteLeavesTheJournalAsItWas) {
    ultimo(999999999);
    EXPECT_THROW(dosApuntes(), db::Error);
    EXPECT_THROW(amortizar(1e17), db::Error);
    db::Connection c = openYear();
    // The two lines come from ultimo. A line left behind by either refused call would raise this
    // count, and a changed number on one of them would raise the next.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario")).toInt(), 2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT NAs) FROM Diario")).toInt(), 1);
}

}  // namespace
