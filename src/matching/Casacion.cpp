/*
 * Ticks journal lines and joins, opens, undoes and checks matchings, all through the state
 * (CasacionN) and key (CasacionH) columns of Diario. A matching has no row of its own: it is
 * whatever lines carry a key of the same second, so each command gathers them again by key and
 * rewrites their states. Joining, whether of one line or of a whole view by document, goes through
 * the same two steps, which write the line and then test the balance in whole cents. The helpers
 * open no transaction; the public command that calls them does. The view readers fetch unsorted
 * rows and rank accounts in memory to order them.
 */
#include "matching/Casacion.h"

#include "journal/ClaveCasacion.h"

#include <algorithm>
#include <cmath>
#include <QHash>
#include <map>
#include <unordered_map>

namespace matching {

using journal::SegundoClave;

namespace {

// Whole cents let a balance be compared with exactly 0. Rounding, not truncating, matters: 19.99 *
// 100 can come out just under 1999, and a cut would lose a cent.
qint64 Centimos(double v) { return std::llround(v * 100.0); }

// A null state becomes the empty text, since reading it as a number could confuse a line outside
// any matching with state 0, an open start.
QString Estado(const db::Statement& st, int col) {
    return st.isNull(col) ? QString() : QString::number(st.integer(col));
}

// The condition carries the placeholders that ValoresClave fills, so the two have to agree in
// number and order.
QString Clave() { return QString::fromLatin1(journal::kCondicionClave); }

// A line of a matching as the commands change it.
struct Linea {
    // Updates go by id (IdApunte); NAs and NAp are kept for reporting the change to the caller.
    qint64 id, NAs, NAp;
    QString estado;
    // Debit minus credit: 100.00 on the credit side is -10000.
    qint64 centimos;
};

// Reads the whole matching before returning, so callers can update its lines without disturbing a
// running query. A key of second 0 means no matching and gives an empty list; otherwise unmatched
// lines could be taken for one big group.
std::vector<Linea> LineasDeClave(db::Connection& c, double clave) {
    std::vector<Linea> v;
    if (SegundoClave(clave) == 0) return v;
    auto st = c.prepare(QStringLiteral("SELECT IdApunte, NAs, NAp, CasacionN, Debe, Haber FROM Diario WHERE %1 "
                                       "ORDER BY NAs, NAp, IdApunte")
                            .arg(Clave()));
    st.bindAll(journal::ValoresClave(clave));
    while (st.step())
        v.push_back({st.integer(0), st.integer(1), st.integer(2), Estado(st, 3), Centimos(st.real(4)) - Centimos(st.real(5))});
    return v;
}

// Writes state and key together, for a line entering or leaving a matching. Leaving is an empty
// state, stored as null, with key 0.
void Escribir(db::Connection& c, qint64 id, const QString& estado, double clave) {
    c.execute(QStringLiteral("UPDATE Diario SET CasacionN = ?, CasacionH = ? WHERE IdApunte = ?"),
              {estado.isEmpty() ? QVariant() : QVariant(estado.toInt()), clave, id});
}

// Changes the state and leaves the key alone. The state must not be empty: toInt would turn it
// into 0 and make the line an open start.
void CambiarEstado(db::Connection& c, qint64 id, const QString& estado) {
    c.execute(QStringLiteral("UPDATE Diario SET CasacionN = ? WHERE IdApunte = ?"), {estado.toInt(), id});
}

struct Localizada {
    qint64 id;
    QString estado;
    double clave;
};
// Should several lines share NAs and NAp, the lowest IdApunte is taken, so repeated calls settle
// on the same line. The state and key returned are those from before any change, which Anular
// depends on.
std::optional<Localizada> Buscar(db::Connection& c, qint64 NAs, qint64 NAp) {
    auto st = c.prepare(QStringLiteral(
        "SELECT IdApunte, CasacionN, CasacionH FROM Diario WHERE NAs = ? AND NAp = ? ORDER BY IdApunte LIMIT 1"));
    st.bindAll({NAs, NAp});
    if (!st.step()) return std::nullopt;
    return Localizada{st.integer(0), Estado(st, 1), st.real(2)};
}

// Completes a balanced matching in place; its changes are appended.
bool Completar(db::Connection& c, double clave, std::vector<Cambio>& cambios) {
    const std::vector<Linea> lineas = LineasDeClave(c, clave);
    // Without this test a key with no lines would sum to 0 and be reported as complete.
    if (lineas.empty()) return false;
    qint64 saldo = 0;
    for (const Linea& l : lineas) saldo += l.centimos;
    if (saldo != 0) return false;
    for (const Linea& l : lineas) {
        const QString nuevo = l.estado == QLatin1String("0")   ? QStringLiteral("2")
                              : l.estado == QLatin1String("3") ? QStringLiteral("1")
                                                               : QStringLiteral("3");
        if (nuevo != l.estado) CambiarEstado(c, l.id, nuevo);
        cambios.push_back({l.NAs, l.NAp, nuevo, clave});
    }
    return true;
}

// Runs inside the caller's transaction, so that one pass can make many joins as a unit. Example: a
// start with debit 100.00 and a line with credit 100.00 sum to 10000 - 10000 = 0; the line is
// reported first as 3, then the start as 2 and the line again as 1. A line may thus appear twice
// in cambios, and the later entry is the valid one.
Union UnirEn(db::Connection& c, qint64 NAs, qint64 NAp, double clave) {
    Union u;
    if (const auto l = Buscar(c, NAs, NAp)) {
        Escribir(c, l->id, QStringLiteral("3"), clave);
        u.cambios.push_back({NAs, NAp, QStringLiteral("3"), clave});
    }
    // Has to follow the write above: the lines are read again from the table, and the new one
    // counts in the balance only once it carries the key.
    u.completa = Completar(c, clave, u.cambios);
    return u;
}

}  // namespace

namespace {

// The place and name of each subaccount in the window's order, by area digit
// and name without case or accents (names compared once per account, not
// once per line of a million); lines of an account missing from Cuentas go
// first in their area.
struct Cuenta {
    qint64 rango;
    QString nombre;
};

// The first character's code times ten million leaves room below the next area for the account
// ranks added to it. For '4' (code 52) the area starts at 520000000, and rank 3 gives 520000003.
// An empty account number sorts before every area.
qint64 RangoArea(const QString& NCuenta) { return NCuenta.isEmpty() ? 0 : qint64(NCuenta.at(0).unicode()) * 10000000; }

// Sorts the accounts by area and folded name, then numbers them, so that ordering lines later
// compares integers.
QHash<QString, Cuenta> OrdenarCuentas(db::Connection& c) {
    struct K {
        QString NCuenta, nombre, clave;
        qint64 area;
    };
    std::vector<K> v;
    {
        auto st = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta FROM Cuentas"));
        while (st.step()) {
            const QString n = st.text(0), nombre = st.text(1).trimmed();
            v.push_back({n, nombre, db::foldSpanish(nombre), RangoArea(n)});
        }
    }
    std::sort(v.begin(), v.end(), [](const K& a, const K& b) { return a.area != b.area ? a.area < b.area : a.clave < b.clave; });
    QHash<QString, Cuenta> out;
    out.reserve(qsizetype(v.size()));
    qint64 rango = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        // Accounts of one area with the same folded name share a rank, and their lines then mix by
        // entry number. The count starts at 1 and runs on across areas, which leaves the bare area
        // value free for accounts not found in Cuentas.
        if (i == 0 || v[i].area != v[i - 1].area || v[i].clave != v[i - 1].clave) ++rango;
        out.insert(v[i].NCuenta, {v[i].area + rango, v[i].nombre});
    }
    return out;
}

}  // namespace

Orden OrdenDe(Vista v, const Apunte& a) {
    // Complete matchings go by key, latest first, to the second.
    const qint64 clave = v == Vista::CasadosTotalmente ? -std::llround(a.clave * 86400) : 0;
    return {clave, a.rango, a.NAs, a.NAp};
}

void LeerVistaSinOrden(db::Connection& c, Vista v, const std::function<void(const Apunte&)>& fila) {
    const QHash<QString, Cuenta> cuentas = OrdenarCuentas(c);
    QString donde;
    switch (v) {
        case Vista::Todos: break;
        // A null tick fails this comparison and is taken by the COALESCE of the next view, so each
        // line falls in one of the two.
        case Vista::Punteados: donde = QStringLiteral("Punteo <> 0"); break;
        case Vista::NoPunteados: donde = QStringLiteral("COALESCE(Punteo, 0) = 0"); break;
        case Vista::CasadosTotalmente: donde = QStringLiteral("CasacionN IN (1, 2)"); break;
        case Vista::CasadosParcialmente: donde = QStringLiteral("CasacionN IN (0, 3)"); break;
        // Goes by the key and not by the state; a null key counts as none.
        case Vista::NoCasados: donde = QStringLiteral("COALESCE(CasacionH, 0) = 0"); break;
    }
    auto st = c.prepare(QStringLiteral("SELECT NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Documento, Punteo, CasacionN, "
                                       "CasacionH FROM Diario") +
                        (donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde));
    // One object is refilled for every row, so fila must copy what it wants to keep, and each
    // field has to be set again on each pass.
    Apunte a;
    while (st.step()) {
        a.NAs = st.integer(0);
        a.NAp = st.integer(1);
        a.fecha = st.text(2).left(10);
        a.NCuenta = st.text(3);
        if (const auto k = cuentas.constFind(a.NCuenta); k != cuentas.cend()) {
            a.cuenta = k->nombre;
            a.rango = k->rango;
        } else {
            // Without clearing, the line would show the account name of the row before it.
            a.cuenta.clear();
            a.rango = RangoArea(a.NCuenta);
        }
        a.concepto = st.text(4);
        a.debe = st.real(5);
        a.haber = st.real(6);
        a.documento = st.text(7);
        a.punteo = st.integer(8) != 0;
        a.estado = Estado(st, 9);
        a.clave = st.real(10);
        fila(a);
    }
}

// Copies the whole view into memory and calls fila after reading has ended. The stable sort leaves
// lines with equal places in the order they were read.
void LeerVista(db::Connection& c, Vista v, const std::function<void(const Apunte&)>& fila) {
    std::vector<Apunte> todos;
    LeerVistaSinOrden(c, v, [&](const Apunte& a) { todos.push_back(a); });
    std::stable_sort(todos.begin(), todos.end(),
                     [v](const Apunte& a, const Apunte& b) { return OrdenDe(v, a) < OrdenDe(v, b); });
    for (const Apunte& a : todos) fila(a);
}

// A tick is stored as -1, while readers accept any value other than 0. The count of updated rows
// tells whether the line exists.
bool Puntear(db::Connection& c, qint64 NAs, qint64 NAp, bool punteado) {
    return c.execute(QStringLiteral("UPDATE Diario SET Punteo = ? WHERE NAs = ? AND NAp = ?"),
                     {punteado ? -1 : 0, NAs, NAp}) > 0;
}

// The free key is sought in the same transaction that stores it. Whatever state and key the line
// had are replaced.
std::optional<Cambio> Inicio(db::Connection& c, qint64 NAs, qint64 NAp, const QDateTime& ahora) {
    db::Transaction t(c);
    const auto l = Buscar(c, NAs, NAp);
    if (!l) return std::nullopt;
    const double clave = journal::ClaveLibre(c, ahora);
    Escribir(c, l->id, QStringLiteral("0"), clave);
    t.commit();
    return Cambio{NAs, NAp, QStringLiteral("0"), clave};
}

// A null documento means no filter by document, whereas a pointer to an empty text asks for starts
// whose document is empty. Only the column name is put into the SQL text; the values are bound, in
// the order of their placeholders.
std::vector<Candidato> Candidatos(db::Connection& c, const QString& NCuenta, bool lineaAlHaber,
                                  const QString* documento) {
    QString sql = QStringLiteral("SELECT NAs, NAp, Fecha, Concepto, Debe, Haber, CasacionH FROM Diario "
                                 "WHERE CasacionN = 0 AND NCuenta = ? AND %1 = 0")
                      .arg(lineaAlHaber ? QStringLiteral("Haber") : QStringLiteral("Debe"));
    QVariantList p{NCuenta};
    if (documento) {
        sql += QStringLiteral(" AND Documento = ? COLLATE ES");
        p << *documento;
    }
    auto st = c.prepare(sql + QStringLiteral(" ORDER BY NAs, NAp"));
    st.bindAll(p);
    std::vector<Candidato> v;
    while (st.step())
        v.push_back({st.integer(0), st.integer(1), st.text(2).left(10), st.text(3), st.real(4), st.real(5), st.real(6)});
    return v;
}

Union Unir(db::Connection& c, qint64 NAs, qint64 NAp, double clave) {
    db::Transaction t(c);
    Union u = UnirEn(c, NAs, NAp, clave);
    t.commit();
    return u;
}

// The line's old state and key are read first, because they decide what happens to the rest after
// it is cleared. A line without a key has no companions, so just the line itself is written and
// reported.
std::optional<std::vector<Cambio>> Anular(db::Connection& c, qint64 NAs, qint64 NAp) {
    db::Transaction t(c);
    const auto l = Buscar(c, NAs, NAp);
    if (!l) return std::nullopt;
    std::vector<Cambio> cambios;
    Escribir(c, l->id, QString(), 0);
    cambios.push_back({NAs, NAp, QString(), 0});
    const bool inicio = l->estado == QLatin1String("0") || l->estado == QLatin1String("2");
    // The line already lost its key, so it is not among these. Taking one member out of a matching
    // with states 2, 1, 1 leaves 0 and 3; lines that were already open are neither written nor
    // reported.
    for (const Linea& o : LineasDeClave(c, l->clave)) {
        if (inicio) {
            Escribir(c, o.id, QString(), 0);
            cambios.push_back({o.NAs, o.NAp, QString(), 0});
        } else if (o.estado == QLatin1String("2") || o.estado == QLatin1String("1")) {
            const QString nuevo = o.estado == QLatin1String("2") ? QStringLiteral("0") : QStringLiteral("3");
            CambiarEstado(c, o.id, nuevo);
            cambios.push_back({o.NAs, o.NAp, nuevo, l->clave});
        }
    }
    t.commit();
    return cambios;
}

// Works on a copy of the matched lines in memory, with groups held as indexes into it. Both passes
// see the states left by earlier changes without querying again.
std::vector<Cambio> Verificar(db::Connection& c) {
    db::Transaction t(c);
    // Every matched line, read once and grouped by key.
    struct L {
        qint64 id, NAs, NAp;
        QString estado;
        qint64 centimos;
        double clave;
    };
    std::vector<L> lineas;
    std::unordered_map<qint64, std::vector<size_t>> grupos;
    {
        auto st = c.prepare(QStringLiteral("SELECT IdApunte, NAs, NAp, CasacionN, Debe, Haber, CasacionH FROM Diario "
                                           "WHERE CasacionH <> 0 ORDER BY NAs, NAp, IdApunte"));
        while (st.step()) {
            const double clave = st.real(6);
            const qint64 s = SegundoClave(clave);
            if (s == 0) continue;
            grupos[s].push_back(lineas.size());
            lineas.push_back({st.integer(0), st.integer(1), st.integer(2), Estado(st, 3),
                              Centimos(st.real(4)) - Centimos(st.real(5)), clave});
        }
    }
    // Gives one change per line in the result, ordered by IdApunte.
    std::map<qint64, Cambio> cambios;  // by IdApunte, the last state of each line
    // Keeps the table, the copy in memory and the list of changes in step; a state changed
    // elsewhere would mislead the second pass. Dissolving also sets the key to 0, but the groups
    // keep their indexes, so loops over them stay valid.
    const auto poner = [&](L& l, const QString& estado, bool disolver) {
        if (disolver) {
            Escribir(c, l.id, QString(), 0);
            l.clave = 0;
        } else {
            CambiarEstado(c, l.id, estado);
        }
        l.estado = estado;
        cambios[l.id] = Cambio{l.NAs, l.NAp, estado, l.clave};
    };
    const auto saldo = [&](const std::vector<size_t>& g) {
        qint64 s = 0;
        for (size_t i : g) s += lineas[i].centimos;
        return s;
    };
    // States 0 and 3 are passed over, so reopening a matching twice writes nothing the second
    // time.
    const auto reabrir = [&](const std::vector<size_t>& g) {
        for (size_t i : g) {
            if (lineas[i].estado == QLatin1String("2"))
                poner(lineas[i], QStringLiteral("0"), false);
            else if (lineas[i].estado == QLatin1String("1"))
                poner(lineas[i], QStringLiteral("3"), false);
        }
    };
    // The passes in the order of the lines they examine; a matching is
    // examined once per pass, which gives what examining it once per
    // examined line gives.
    std::vector<qint64> orden;
    {
        std::unordered_map<qint64, bool> visto;
        for (const L& l : lineas) {
            const qint64 s = SegundoClave(l.clave);
            if (!visto[s]) {
                visto[s] = true;
                orden.push_back(s);
            }
        }
    }
    // First pass: matchings with a complete start whose sum is no longer 0 are reopened.
    for (qint64 s : orden) {
        const auto& g = grupos[s];
        bool completa = false;
        for (size_t i : g) completa = completa || lineas[i].estado == QLatin1String("2");
        if (completa && saldo(g) != 0) reabrir(g);
    }
    // Second pass: starts from the members. It also reaches a case the first skips, a start in 0
    // with a member in 1: if unbalanced, the member goes back to 3.
    for (qint64 s : orden) {
        const auto& g = grupos[s];
        bool miembros = false, inicio = false;
        for (size_t i : g) {
            const QString& e = lineas[i].estado;
            miembros = miembros || e == QLatin1String("1") || e == QLatin1String("3");
            inicio = inicio || e == QLatin1String("0") || e == QLatin1String("2");
        }
        // A start that has no members yet is legitimate and stays as it is.
        if (!miembros) continue;
        if (!inicio) {
            for (size_t i : g) poner(lineas[i], QString(), true);
        } else if (saldo(g) != 0) {
            reabrir(g);
        }
    }
    t.commit();
    std::vector<Cambio> v;
    for (const auto& [id, cambio] : cambios) v.push_back(cambio);
    return v;
}

// Loads the open starts once and answers each row from memory by account and document, instead of
// running a query per row. The joins themselves are written through UnirEn, and their results are
// fed back so that later rows see them.
std::vector<Cambio> CasarPorDocumento(db::Connection& c, const std::vector<FilaDoc>& filas, const PasoDoc& paso) {
    db::Transaction t(c);
    // The open starts, read once and kept current through the pass.
    struct Inicio {
        Candidato c;
        QString NCuenta, documento;
        bool vivo = true;
    };
    std::vector<Inicio> inicios;
    // The zero character between the parts keeps account "43" with document "01" apart from
    // account "430" with document "1".
    std::unordered_map<QString, std::vector<size_t>> porCuentaDoc;
    {
        auto st = c.prepare(QStringLiteral("SELECT NAs, NAp, Fecha, Concepto, Debe, Haber, CasacionH, NCuenta, Documento "
                                           "FROM Diario WHERE CasacionN = 0 ORDER BY NAs, NAp"));
        while (st.step()) {
            Inicio i{{st.integer(0), st.integer(1), st.text(2).left(10), st.text(3), st.real(4), st.real(5), st.real(6)},
                     st.text(7), st.text(8)};
            porCuentaDoc[i.NCuenta + QChar(0) + db::foldSpanish(i.documento)].push_back(inicios.size());
            inicios.push_back(std::move(i));
        }
    }
    // Finds the starts touched by a change from its key, without going through all of them.
    std::unordered_map<qint64, std::vector<size_t>> porClave;
    for (size_t i = 0; i < inicios.size(); ++i) porClave[SegundoClave(inicios[i].c.clave)].push_back(i);

    std::vector<Cambio> cambios;
    // A row listed twice still shows key 0 in filas after being joined, so this is what stops a
    // second join.
    std::unordered_map<QString, bool> unidas;  // rows joined in this pass
    for (const FilaDoc& f : filas) {
        if (SegundoClave(f.clave) != 0 || f.documento.trimmed().isEmpty()) continue;
        const QString id = QString::number(f.NAs) + QLatin1Char('/') + QString::number(f.NAp);
        if (unidas.count(id)) continue;
        if (paso.alPasar) paso.alPasar(f);
        const auto it = porCuentaDoc.find(f.NCuenta + QChar(0) + db::foldSpanish(f.documento));
        if (it == porCuentaDoc.end()) continue;
        std::vector<Candidato> cand;
        for (size_t i : it->second) {
            const Inicio& s = inicios[i];
            if (!s.vivo || (s.c.NAs == f.NAs && s.c.NAp == f.NAp)) continue;
            // The same side rule as Candidatos: a row with credit 50.00 takes starts whose credit
            // is 0, any other row those whose debit is 0.
            if ((f.haber != 0 ? s.c.haber : s.c.debe) != 0) continue;
            cand.push_back(s.c);
        }
        if (cand.empty()) continue;
        std::optional<Candidato> elegido;
        // A single candidate is taken without asking. With several and no elegir, the row stays
        // unmatched.
        if (cand.size() == 1)
            elegido = cand.front();
        else if (paso.elegir)
            elegido = paso.elegir(f, cand);
        // The view test applies to a single candidate as well as to a chosen one.
        if (!elegido || (paso.enVista && !paso.enVista(elegido->NAs, elegido->NAp))) continue;
        Union u = UnirEn(c, f.NAs, f.NAp, elegido->clave);
        unidas[id] = true;
        // A start stays a candidate while its matching is unbalanced, so several rows can join it.
        // With a start of debit 100.00, a row of credit 60.00 leaves 4000 cents open; a second of
        // 40.00 completes it, the start is reported as 2 and later rows no longer find it.
        for (const Cambio& k : u.cambios) {
            cambios.push_back(k);
            // A start that is no longer open is no candidate any more.
            if (k.estado != QLatin1String("0"))
                for (size_t i : porClave[SegundoClave(k.clave)])
                    if (inicios[i].c.NAs == k.NAs && inicios[i].c.NAp == k.NAp) inicios[i].vivo = false;
        }
    }
    t.commit();
    return cambios;
}

}  // namespace matching
