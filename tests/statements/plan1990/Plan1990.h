/*
 * Prepares the years of a test company, posts balances to them and reads a statement grid back as
 * tab-separated rows for comparison. SetUp creates year N and makes it the current one; a test
 * that needs N-1 creates it itself before posting there. cerrar() then closes a year that already
 * has its balances, so a test can compare a statement before and after the closing.
 */
#pragma once
// The fixture of the 1990 model's statement tests: years 2007 (N) and 2006
// (N-1) of the test company, and the six-column grids read back as rows.

#include "shell/Module1.h"
#include "statements/sme2007/Anuales.h"

#include <tuple>
#include <vector>

namespace testsupport {

class Plan1990Test : public AnualesTest {
protected:
    static constexpr int kN = 2007;

    void SetUp() override {
        AnualesTest::SetUp();
        createYear(kN);
        Module1::EjercicioActual = kN;
        Module1::InicioEjercicio = QDate(kN, 1, 1);
        Module1::FinEjercicio = QDate(kN, 12, 31);
    }

    using AnualesTest::saldo;
    // Takes plain literals, the name as UTF-8 so that accents survive. The using declaration above
    // keeps the inherited overloads visible, which this one would otherwise hide.
    void saldo(int year, const char* cuenta, const char* nombre, double importe) {
        AnualesTest::saldo(year, QString::fromLatin1(cuenta), QString::fromUtf8(nombre), importe);
    }

    static QString fila6(const DataGrid* g, int r) {
        QStringList c;
        for (int i = 0; i < 6; ++i) c << g->TextMatrix(r, i);
        return c.join(u'\t');
    }
    // Starts after the heading row unless desde is 0.
    static QStringList filas6(const DataGrid* g, int desde = 1) {
        QStringList l;
        for (int r = desde; r < g->Rows(); ++r) l << fila6(g, r);
        return l;
    }
    static QStringList lista(std::initializer_list<const char*> l) {
        QStringList r;
        for (const char* s : l) r << QString::fromUtf8(s);
        return r;
    }

    // Closes a year as the year-end does: its groups 6 and 7 into 129
    // ("R") and every balance to zero ("F"), both on its last day.
    void cerrar(int year) {
        // The result account is created only when the year lacks it, so both kinds of year can be
        // closed.
        if (openYear(year).scalar(QStringLiteral("SELECT COUNT(*) FROM Cuentas WHERE NCuenta = '012900000'")).toInt() == 0)
            addAccount(QStringLiteral("012900000"), QStringLiteral("Pérdidas y ganancias"), year);
        db::Connection c = openYear(year);
        std::vector<Line> reg, fin;
        db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta, SaldoD, SaldoH FROM Mayor ORDER BY NCuenta"));
        double resultado = 0;
        std::vector<std::tuple<QString, double>> saldos;
        while (q.step()) saldos.emplace_back(q.text(0), q.real(1) - q.real(2));
        // The balances are changed in memory as the first entry is built, because the second must
        // close what the first leaves. Ventas at -2000 gets a debit of 2000 and becomes 0, and the
        // result carries the -2000 on.
        for (auto& [cuenta, s] : saldos) {
            if (s == 0) continue;
            // The group is the second character of the account.
            if (cuenta[1] == u'6' || cuenta[1] == u'7') {
                reg.emplace_back(cuenta, s < 0 ? -s : 0, s > 0 ? s : 0, QStringLiteral("Regularización"),
                                 QStringLiteral("R"));
                resultado += s;
                s = 0;
            }
        }
        if (resultado != 0)
            reg.emplace_back(QStringLiteral("012900000"), resultado > 0 ? resultado : 0,
                             resultado < 0 ? -resultado : 0, QStringLiteral("Regularización"), QStringLiteral("R"));
        bool hay129 = false;
        // The result joins whatever 129 already held; if 129 had no ledger row it is appended
        // below, or the final entry would leave it open.
        for (auto& [cuenta, s] : saldos)
            if (cuenta == QStringLiteral("012900000")) {
                s += resultado;
                hay129 = true;
            }
        if (!hay129 && resultado != 0) saldos.emplace_back(QStringLiteral("012900000"), resultado);
        for (auto& [cuenta, s] : saldos)
            if (s != 0)
                fin.emplace_back(cuenta, s < 0 ? -s : 0, s > 0 ? s : 0, QStringLiteral("Asiento Final"),
                                 QStringLiteral("F"));
        const QDate dia(year, 12, 31);
        // A year without lines for an entry posts none and stores 0 as its number.
        const int nr = reg.empty() ? 0 : postEntry(dia, reg, 0, year);
        const int nf = fin.empty() ? 0 : postEntry(dia, fin, 0, year);
        openYear(year).execute(QStringLiteral("UPDATE Empresa SET EjCerrado = 1, NAsReg = ?, NAsFin = ?"), {nr, nf});
    }
};

}  // namespace testsupport
