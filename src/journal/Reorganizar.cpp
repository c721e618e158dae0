#include "journal/Reorganizar.h"

#include "journal/Limites.h"
#include "platform/format.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace journal {

namespace {

void avisar(const Avance& a, double f) {
    if (a) a(f > 1 ? 1 : f);
}

// The whole number typed, -1 when the text is none (or past an int).
int numero(const QString& t) {
    bool ok = false;
    const qlonglong n = t.trimmed().toLongLong(&ok);
    return ok && n >= 0 && n <= std::numeric_limits<int>::max() ? int(n) : -1;
}

}  // namespace

std::vector<int> AsientosDescuadrados(db::Connection& c, int ultimo, const Avance& avance) {
    std::vector<int> out;
    if (ultimo < 1) return out;
    db::Statement s = c.prepare(
        QStringLiteral("SELECT NAs, TOTAL(Debe) - TOTAL(Haber) FROM Diario WHERE NAs BETWEEN 1 AND ? GROUP BY NAs"));
    s.bind(1, ultimo);
    while (s.step()) {
        const int n = int(s.integer(0));
        if (std::abs(s.real(1)) > 0.001) out.push_back(n);
        avisar(avance, double(n) / ultimo);
    }
    return out;
}

bool RehacerMayor(db::Connection& c, const Avance& avance) {
    db::Transaction t(c);
    const qint64 total = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Cuentas")).toLongLong();
    if (total == 0) return false;
    // The year's sums from the covering index (Fecha, NCuenta, Debe, Haber):
    // the table itself is far larger to read.
    QHash<QString, std::pair<double, double>> sumas;
    {
        db::Statement s = c.prepare(QStringLiteral("SELECT NCuenta, TOTAL(Debe), TOTAL(Haber) FROM Diario "
                                                   "INDEXED BY Diario_FechaCuenta GROUP BY NCuenta"));
        while (s.step()) sumas.insert(s.text(0), {fmt::roundCents(s.real(1)), fmt::roundCents(s.real(2))});
    }
    c.exec(QStringLiteral("DELETE FROM Mayor"));
    db::Statement ins = c.prepare(QStringLiteral("INSERT INTO Mayor (NCuenta, SaldoD, SaldoH) VALUES (?, ?, ?)"));
    db::Statement cuentas = c.prepare(QStringLiteral("SELECT NCuenta FROM Cuentas"));
    qint64 k = 0;
    while (cuentas.step()) {
        avisar(avance, double(++k) / double(total));
        const auto i = sumas.constFind(cuentas.text(0));
        if (i == sumas.constEnd() || (i->first == 0 && i->second == 0)) continue;
        ins.reset();
        ins.bind(1, i.key()).bind(2, i->first).bind(3, i->second);
        ins.step();
    }
    t.commit();
    return true;
}

namespace {

// The VAT keys both sides carry, each read once in key order from an index
// alone: the journal's lines (0 left out; a million lines cost only their
// keys) and the records. Probing one side for each row of the other reaches
// the pages out of order, and on an encrypted file every page reached again
// is decrypted again.
struct ClavesIVA {
    std::vector<double> lineas;    // sorted, repeated where lines share one
    std::vector<double> registros; // sorted
    bool lineaSinClave = false;    // some line carries 0
};

ClavesIVA LeerClaves(db::Connection& c) {
    ClavesIVA k;
    for (const char* sql : {"SELECT IdIVA FROM Diario WHERE IdIVA < 0 ORDER BY IdIVA",
                            "SELECT IdIVA FROM Diario WHERE IdIVA > 0 ORDER BY IdIVA"}) {
        db::Statement s = c.prepare(QString::fromLatin1(sql));
        while (s.step()) k.lineas.push_back(s.real(0));
    }
    k.lineaSinClave = c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Diario WHERE IdIVA = 0)")).toBool();
    db::Statement r = c.prepare(QStringLiteral("SELECT IdIVA FROM DatosIVA"));
    while (r.step()) k.registros.push_back(r.real(0));
    std::sort(k.registros.begin(), k.registros.end());
    return k;
}

bool Contiene(const std::vector<double>& v, double x) { return std::binary_search(v.begin(), v.end(), x); }

int BorrarHuerfanos(db::Connection& c, const ClavesIVA& k) {
    db::Statement d = c.prepare(QStringLiteral("DELETE FROM DatosIVA WHERE IdIVA = ?1"));
    int n = 0;
    for (double id : k.registros) {
        if (id == 0 ? k.lineaSinClave : Contiene(k.lineas, id)) continue;
        d.reset();
        d.bind(1, id);
        d.step();
        ++n;
    }
    return n;
}

std::vector<int> SinRegistro(db::Connection& c, const ClavesIVA& k) {
    struct Linea {
        qint64 nas, nap;
    };
    std::vector<Linea> l;
    db::Statement q = c.prepare(QStringLiteral("SELECT NAs, NAp FROM Diario WHERE IdIVA = ?1"));
    for (size_t i = 0; i < k.lineas.size(); ++i) {
        const double id = k.lineas[i];
        if ((i > 0 && k.lineas[i - 1] == id) || Contiene(k.registros, id)) continue;
        q.reset();
        q.bind(1, id);
        while (q.step()) l.push_back({q.integer(0), q.integer(1)});
    }
    std::sort(l.begin(), l.end(), [](const Linea& a, const Linea& b) { return a.nas != b.nas ? a.nas < b.nas : a.nap < b.nap; });
    std::vector<int> out;
    out.reserve(l.size());
    for (const Linea& x : l) out.push_back(int(x.nas));
    return out;
}

}  // namespace

int BorrarIVASinApunte(db::Connection& c) {
    db::Transaction t(c);
    const int n = BorrarHuerfanos(c, LeerClaves(c));
    t.commit();
    return n;
}

std::vector<int> ApuntesSinIVA(db::Connection& c) { return SinRegistro(c, LeerClaves(c)); }

std::vector<int> ComprobarRegistrosIVA(db::Connection& c) {
    db::Transaction t(c);
    const ClavesIVA k = LeerClaves(c);
    BorrarHuerfanos(c, k);
    std::vector<int> out = SinRegistro(c, k);
    t.commit();
    return out;
}

int RenumerarDiario(db::Connection& c, int* movidos) {
    db::Transaction t(c);
    c.exec(QStringLiteral("DROP TABLE IF EXISTS temp.Renumeracion; "
                          "CREATE TEMP TABLE Renumeracion (Viejo INTEGER PRIMARY KEY, Nuevo INTEGER NOT NULL)"));
    int n = 0;
    {
        db::Statement s =
            c.prepare(QStringLiteral("SELECT NAs FROM Diario GROUP BY NAs ORDER BY MIN(Fecha), NAs"));
        db::Statement ins = c.prepare(QStringLiteral("INSERT INTO temp.Renumeracion (Viejo, Nuevo) VALUES (?, ?)"));
        while (s.step()) {
            ins.reset();
            ins.bind(1, s.integer(0)).bind(2, ++n);
            ins.step();
        }
    }
    if (movidos)
        *movidos = int(c.scalar(QStringLiteral("SELECT COUNT(*) FROM temp.Renumeracion WHERE Viejo <> Nuevo")).toLongLong());
    // Only the lines whose number changes are written.
    c.exec(QStringLiteral(
        "UPDATE Diario SET NAs = (SELECT Nuevo FROM temp.Renumeracion r WHERE r.Viejo = Diario.NAs) "
        "WHERE NAs IN (SELECT Viejo FROM temp.Renumeracion WHERE Viejo <> Nuevo); "
        "DROP TABLE temp.Renumeracion"));
    t.commit();
    return n;
}

Movimiento MoverAsiento(db::Connection& c, const QString& desde, const QString& hasta) {
    const int de = numero(desde), a = numero(hasta);
    if (de < 0) return {Movimiento::NoValido1};
    // 0 stands for no entry wherever an entry number is held: an entry moved
    // there could no longer be opened or deleted from the books.
    if (a <= 0) return {Movimiento::NoValido2};
    // Past our limit the next posting would find no number above it.
    if (a > kMaxAsiento) return {Movimiento::FueraDeLimite};
    db::Transaction t(c);
    auto maximo = [&] { return int(c.scalar(QStringLiteral("SELECT IFNULL(MAX(NAs), 0) FROM Diario")).toLongLong()); };
    const int ultimo = maximo();
    if (de > ultimo) return {Movimiento::MasAlto, ultimo};
    auto usado = [&](int n) { return !c.scalar(QStringLiteral("SELECT 1 FROM Diario WHERE NAs = ? LIMIT 1"), {n}).isNull(); };
    if (!usado(de)) return {Movimiento::NoExiste, ultimo};
    if (usado(a)) return {Movimiento::Ocupado, ultimo};
    c.execute(QStringLiteral("UPDATE Diario SET NAs = ? WHERE NAs = ?"), {a, de});
    const int despues = maximo();
    t.commit();
    return {Movimiento::Hecho, despues};
}

}  // namespace journal
