#pragma once
// The fixture of the statement windows' tests: balances posted on the test
// company's years, and the grids read back as rows of tab-separated cells.

#include "platform/grid.h"
#include "platform/help.h"
#include "platform/window.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QStringList>

namespace testsupport {

class AnualesTest : public NorvaltaTest {
protected:
    void TearDown() override {
        window::setModalDriver({});
        help::setOpener({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }

    // A balance of that amount (debit when positive) on the subaccount,
    // made when missing.
    void saldo(int year, const QString& cuenta, const QString& nombre, double importe) {
        {
            db::Connection c = openYear(year);
            if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Cuentas WHERE NCuenta = ?"), {cuenta}).toInt() == 0)
                c.execute(QStringLiteral("INSERT INTO Cuentas (NCuenta, Cuenta, NGrupo) VALUES (?, ?, ?)"),
                          {cuenta, nombre, cuenta.left(4)});
            else
                c.execute(QStringLiteral("UPDATE Cuentas SET Cuenta = ? WHERE NCuenta = ?"), {nombre, cuenta});
        }
        postEntry(QDate(year, 6, 1), {Line(cuenta, importe > 0 ? importe : 0, importe < 0 ? -importe : 0)}, 0, year);
    }

    // What a report must leave as it was in a year's file: its journal, its
    // balances and its closing.
    QString estado(int year) const {
        db::Connection c = openYear(year);
        return c.scalar(QStringLiteral("SELECT (SELECT COUNT(*) || '/' || MAX(NAs) FROM Diario) || '/' || "
                                       "(SELECT SUM(SaldoD) || '/' || SUM(SaldoH) FROM Mayor) || '/' || "
                                       "(SELECT EjCerrado || '/' || NAsReg || '/' || NAsFin FROM Empresa)"))
            .toString();
    }

    static QString fila(const DataGrid* g, int r) {
        QStringList c;
        for (int i = 0; i < 7; ++i) c << g->TextMatrix(r, i);
        return c.join(u'\t');
    }
    // The rows from the first below the heading rows.
    static QStringList filas(const DataGrid* g, int desde = 1) {
        QStringList l;
        for (int r = desde; r < g->Rows(); ++r) l << fila(g, r);
        return l;
    }
};

}  // namespace testsupport
