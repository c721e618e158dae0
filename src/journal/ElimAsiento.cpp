/*
 * Removes entries from the journal together with their traces in other tables. EliminarAsiento
 * does the work for one number, EliminarAsientos repeats it over a range inside one outer
 * transaction, and ElimAsiento opens the year's file itself and reports errors in a message box.
 */
#include "journal/ElimAsiento.h"

#include "platform/format.h"
#include "platform/msgbox.h"
#include "shell/Module1.h"

namespace journal {

int EliminarAsiento(db::Connection& c, int nas) {
    db::Transaction t(c);
    struct Apunte {
        QString NCuenta;
        double Debe, Haber;
        qint64 IdIVA;
    };
    // The lines are read in full first, so the query on Diario is closed before anything is
    // written.
    std::vector<Apunte> apuntes;
    {
        auto st = c.prepare(QStringLiteral("SELECT NCuenta, Debe, Haber, IdIVA FROM Diario WHERE NAs = ?"));
        st.bind(1, nas);
        while (st.step()) apuntes.push_back({st.text(0), st.real(1), st.real(2), st.integer(3)});
    }
    for (const Apunte& a : apuntes) {
        auto st = c.prepare(QStringLiteral("SELECT SaldoD, SaldoH FROM Mayor WHERE NCuenta = ?"));
        st.bind(1, a.NCuenta);
        // A line without its Mayor row is damaged data: the data check rebuilds Mayor.
        if (st.step()) {
            const double d = fmt::roundCents(st.real(0) - a.Debe);
            const double h = fmt::roundCents(st.real(1) - a.Haber);
            c.execute(QStringLiteral("UPDATE Mayor SET SaldoD = ?, SaldoH = ? WHERE NCuenta = ?"), {d, h, a.NCuenta});
        }
        if (a.IdIVA != 0) c.execute(QStringLiteral("DELETE FROM DatosIVA WHERE IdIVA = ?"), {a.IdIVA});
    }
    c.execute(QStringLiteral("DELETE FROM Diario WHERE NAs = ?"), {nas});
    t.commit();
    return int(apuntes.size());
}

std::vector<int> EliminarAsientos(db::Connection& c, int desde, int hasta, const std::function<void()>& tras) {
    std::vector<int> hechos;
    // One transaction for the whole range, not one per entry: a failure
    // midway would otherwise leave the range half deleted.
    db::Transaction t(c);
    // Numbers without lines are left out of the result, but tras is still called for them.
    for (int n = desde; n <= hasta; ++n) {
        if (EliminarAsiento(c, n) > 0) hechos.push_back(n);
        if (tras) tras();
    }
    t.commit();
    return hechos;
}

// Returns -1 when done, even if the entry had no lines, and 0 when the file did not open or the
// deletion failed.
int ElimAsiento(int NAs) {
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return 0;
    try {
        EliminarAsiento(c, NAs);
        return -1;
    } catch (const std::exception& e) {
        msgbox::MsgBox(QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
        return 0;
    }
}

}  // namespace journal
