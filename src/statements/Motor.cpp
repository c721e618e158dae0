/*
 * Turns a statement table and one or two years of balances into grid rows, and finds the balances
 * that no line takes. IndiceDe makes a prefix index from the lines' codes and Lineas looks each
 * subaccount up in it. Llenar collects the amounts per table row, carries them up to groups and
 * sums, and then writes one side, with Traer or TraerP drawing the details. FueraDeLineas goes
 * through the same lookup. Amounts stay whole cents until Importe formats them.
 */
#include "statements/Motor.h"

#include "platform/db.h"
#include "platform/cents.h"
#include "platform/format.h"

#include <QHash>
#include <algorithm>

namespace statements {

const LadoTabla* Tabla::ladoTabla(Lado l) const {
    for (const LadoTabla& x : lados)
        if (x.lado == l) return &x;
    return nullptr;
}

bool Tabla::tieneFilas(Lado l) const {
    return std::any_of(filas.begin(), filas.end(), [l](const Fila& f) { return f.lado == l; });
}

// An unknown id gives zeros, so the caller can't tell it from a total of 0.
Totales Resultado::suma(const QString& id) const {
    for (const auto& [k, v] : sumas)
        if (k == id) return v;
    return {};
}

namespace {

const QChar kTab = u'\t';

// Which lines take a code: the code (without its sign mark) -> the lines
// and the sign they ask of a subaccount (+1 debit, -1 credit, 0 either).
struct Toma {
    int fila;
    // Also 2, for a code ending in "!": any balance but 0.
    int signo;
};
// A code as a number: its width times 10000 plus its digits read as one
// number, so that a subaccount's prefixes are looked up without copying.
using Indice = QHash<int, std::vector<Toma>>;

// The width keeps codes of the same value apart: "5" gives 10005, "05" gives 20005 and "57" gives
// 20057. A character that is no digit gives -1, which no real key equals.
int Codigo(QStringView digitos) {
    int v = 0;
    for (QChar c : digitos) {
        if (!c.isDigit()) return -1;
        v = v * 10 + c.digitValue();
    }
    return int(digitos.size()) * 10000 + v;
}

Indice IndiceDe(const Tabla& t, bool (*incluye)(const Fila&, Lado), Lado lado) {
    Indice ix;
    for (int i = 0; i < int(t.filas.size()); ++i) {
        const Fila& f = t.filas[i];
        if (f.tipo != Tipo::Linea || !incluye(f, lado)) continue;
        const QString todas = QString::fromUtf8(f.cuentas);
        for (const QString& pasada : todas.split(u';', Qt::SkipEmptyParts))
            for (QString c : pasada.split(u',', Qt::SkipEmptyParts)) {
                c = c.trimmed();
                int signo = 0;
                if (c.endsWith(u'+')) signo = 1;
                else if (c.endsWith(u'-')) signo = -1;
                else if (c.endsWith(u'!')) signo = 2;
                if (signo) c.chop(1);
                // The sign mark is off by now, so "2403-" arrives as "2403" and gets key 42403. An
                // empty code or one of more than four digits is passed over without a message;
                // Lineas looks up four digits at most.
                const int k = c.size() >= 1 && c.size() <= 4 ? Codigo(c) : -1;
                if (k >= 0) ix[k].push_back({i, signo});
            }
    }
    return ix;
}

bool DelLado(const Fila& f, Lado l) { return f.lado == l; }
bool Todos(const Fila&, Lado) { return true; }

// The lines (indexes of t.filas) that take this subaccount, each once.
template <class F>
void Lineas(const Indice& ix, const Saldo& s, F&& cada) {
    int vistas[16];
    int nv = 0;
    int v = 0;
    // Position 0 is the area digit, so prefixes begin at 1. The number "05720001" looks up 10005,
    // 20057, 30572 and 45720 in that order; a shorter number or a non-digit ends the walk early.
    for (int w = 1; w <= 4 && w < s.NCuenta.size(); ++w) {
        const QChar c = s.NCuenta[w];
        if (!c.isDigit()) break;
        v = v * 10 + c.digitValue();
        auto it = ix.constFind(w * 10000 + v);
        if (it == ix.constEnd()) continue;
        for (const Toma& tm : *it) {
            // The sign is tested before the line is noted as seen, so a line refused under one
            // code can still take the subaccount under another. A balance of 0 passes only codes
            // without a mark.
            if (tm.signo == 2 && s.centimos == 0) continue;
            if (tm.signo == 1 && s.centimos <= 0) continue;
            if (tm.signo < 0 && s.centimos >= 0) continue;
            if (std::find(vistas, vistas + nv, tm.fila) != vistas + nv) continue;
            if (nv < 16) vistas[nv++] = tm.fila;
            cada(tm.fila);
        }
    }
}

QString Importe(qint64 c) { return fmt::standardCents(c); }

// A row of that many cells: the caption in its column, the amounts in the
// last two.
QString Texto(int columna, const QString& titulo, const QString& n, const QString& n1, int columnas = 7) {
    QString s;
    s.reserve(titulo.size() + n.size() + n1.size() + 8);
    for (int i = 0; i < columna; ++i) s += kTab;
    s += titulo;
    for (int i = columna; i < columnas - 2; ++i) s += kTab;
    s += n;
    s += kTab;
    s += n1;
    return s;
}

// The asset side's key: the last 8 characters, numbers before texts, texts
// without case or accents; then the whole name as written, then the number.
struct Clave {
    bool numero = false;
    double valor = 0;
    QString texto;
};

// The key is folded once, not at every comparison.
Clave ClaveDe(const QString& nombre) {
    Clave k;
    const QString ultimos = nombre.right(8);
    const QString t = ultimos.trimmed();
    if (!t.isEmpty() && std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) {
        bool ok = false;
        k.valor = fmt::parseShown(t, &ok);
        k.numero = ok;
    }
    // The text key is made from the untrimmed characters, so spaces at either end reach
    // foldSpanish.
    if (!k.numero) k.texto = db::foldSpanish(ultimos);
    return k;
}

int CompararClaves(const Clave& a, const Clave& b) {
    if (a.numero != b.numero) return a.numero ? -1 : 1;
    if (a.numero) return a.valor < b.valor ? -1 : (a.valor > b.valor ? 1 : 0);
    return QString::compare(a.texto, b.texto, Qt::CaseSensitive);
}

// The number as second key brings a subaccount's two years together even when another subaccount
// has the same name; Dibujar's pairing relies on that.
bool PorNombre(const Detalle& a, const Detalle& b) {
    const int c = QString::compare(a.Cuenta, b.Cuenta, Qt::CaseSensitive);
    if (c != 0) return c < 0;
    return a.NCuenta < b.NCuenta;
}

// The rows in their order; a row and the next of exactly the same name
// make one row, by pairs: a subaccount's two years, or two subaccounts of
// one name (a third of that name starts a row of its own).
QStringList Dibujar(const std::vector<Detalle>& f, int Pos, bool anterior, int columnas) {
    QStringList r;
    r.reserve(qsizetype(f.size()));
    for (size_t i = 0; i < f.size(); ++i) {
        const QString& nombre = f[i].Cuenta;
        qint64 n = f[i].n, n1 = f[i].n1;
        // Rows of one name with 100/0, 0/80 and 50/0 give 100/80 and then 50/0, because the row
        // already added is skipped.
        if (i + 1 < f.size() && f[i + 1].Cuenta == nombre) {
            n += f[i + 1].n;
            n1 += f[i + 1].n1;
            ++i;
        }
        r.push_back(Texto(Pos + 1, nombre, Importe(n), anterior ? Importe(n1) : QString(), columnas));
    }
    return r;
}

}  // namespace

QStringList Traer(std::vector<Detalle> f, int Pos, bool anterior, int columnas) {
    if (Pos < 0 || Pos > 2) return {};
    std::vector<std::pair<Clave, int>> k;
    k.reserve(f.size());
    for (int i = 0; i < int(f.size()); ++i) k.emplace_back(ClaveDe(f[i].Cuenta), i);
    std::stable_sort(k.begin(), k.end(), [&f](const auto& a, const auto& b) {
        const int c = CompararClaves(a.first, b.first);
        if (c != 0) return c < 0;
        return PorNombre(f[a.second], f[b.second]);
    });
    std::vector<Detalle> o;
    o.reserve(f.size());
    // Rows can be moved out only now: during the sort PorNombre still reads the names from f.
    for (const auto& [clave, i] : k) o.push_back(std::move(f[i]));
    return Dibujar(o, Pos, anterior, columnas);
}

QStringList TraerP(std::vector<Detalle> f, int Pos, bool anterior, int columnas) {
    if (Pos < 0 || Pos > 2) return {};
    std::stable_sort(f.begin(), f.end(), PorNombre);
    return Dibujar(f, Pos, anterior, columnas);
}

// Works in three passes over one Estado per table row: balances into lines, lines into groups and
// sums, then the rows of lado written out. The passes can't be merged, since a group's caption and
// visibility depend on lines that may stand further down the table.
Resultado Llenar(const Tabla& t, Lado lado, const Saldos& n, const Saldos* anterior, bool desglose) {
    const int nf = int(t.filas.size());
    struct Estado {
        Totales tot;
        bool visible = false;   // caption shown
        bool importes = false;  // amounts shown
        bool enN = false;       // year N has a subaccount of it
        const char* titulo = nullptr;  // the caption, when not the table's
        std::vector<Detalle> detalle;  // one row per subaccount and year
    };
    std::vector<Estado> e(nf);
    // Results read the totals of both sides, so such a table is reckoned
    // whole (its ids are unique over its sides).
    const bool cruzado =
        std::any_of(t.filas.begin(), t.filas.end(), [](const Fila& f) { return f.tipo == Tipo::Resultado; });
    auto enCuenta = [&](const Fila& f) { return cruzado || f.lado == lado; };
    const Indice ix = IndiceDe(t, cruzado ? Todos : DelLado, lado);

    auto recorre = [&](const Saldos& saldos, bool esN) {
        for (const Saldo& s : saldos) {
            Lineas(ix, s, [&](int i) {
                Estado& x = e[i];
                // A credit of 150,00 is -15000 cents; on a row of signo -1 it enters as 15000.
                const qint64 a = t.filas[i].signo * s.centimos;
                x.detalle.push_back({s.NCuenta, s.Cuenta, esN ? a : 0, esN ? 0 : a});
                (esN ? x.tot.n : x.tot.n1) += a;
                x.visible = true;
                x.enN = x.enN || esN;
            });
        }
    };
    recorre(n, true);
    if (anterior) recorre(*anterior, false);

    // Lines add into their groups and sums, and those into theirs.
    QHash<QString, int> porId;
    // All ids are entered before any line looks one up, so a row may add into a total placed above
    // or below it. The ids of rows outside the reckoning resolve to -1.
    for (int i = 0; i < nf; ++i)
        if (enCuenta(t.filas[i]) && *t.filas[i].id) porId.insert(QString::fromUtf8(t.filas[i].id), i);
    for (int i = 0; i < nf; ++i) {
        const Fila& f = t.filas[i];
        if (!enCuenta(f) || f.tipo != Tipo::Linea) continue;
        Estado& x = e[i];
        x.importes = x.tot.n != 0 || x.tot.n1 != 0;
        // Has to come before the climb below, so that a line without a total doesn't make its
        // group visible.
        if (*f.resumen) {
            x.visible = x.importes;
            x.detalle.assign(1, {QString(), QString::fromUtf8(f.resumen), x.tot.n, x.tot.n1});
        }
        if (*f.tituloAnterior && !x.enN) x.titulo = f.tituloAnterior;
        int arriba = porId.value(QString::fromUtf8(f.suma), -1);
        // Each line climbs the whole chain itself, so a group never passes its own total on and
        // nothing counts twice. pasos ends the climb after nf steps should the ids form a ring.
        for (int pasos = 0; arriba >= 0 && pasos < nf; ++pasos) {
            Estado& g = e[arriba];
            g.tot.n += x.tot.n;
            g.tot.n1 += x.tot.n1;
            if (t.filas[arriba].tipo == Tipo::Grupo) {
                // Only a line directly beneath may name the group, and only while the group is
                // still hidden.
                if (pasos == 0 && !g.visible && x.visible && *f.tituloGrupo) g.titulo = f.tituloGrupo;
                g.visible = g.visible || x.visible;
                // A flag and not a test of the total: members of 500 and -500 leave the group at
                // 0, and it still shows 0,00.
                g.importes = g.importes || x.importes;
            }
            arriba = porId.value(QString::fromUtf8(t.filas[arriba].suma), -1);
        }
    }

    Resultado r;
    const LadoTabla* lt = t.ladoTabla(lado);
    const bool ultimos8 = !lt || lt->orden == Orden::Ultimos8;
    const int cols = t.columnas;
    auto importes = [&](const Totales& x, bool con) {
        return std::pair<QString, QString>(con ? Importe(x.n) : QString(),
                                           con && anterior ? Importe(x.n1) : QString());
    };
    for (int i = 0; i < nf; ++i) {
        const Fila& f = t.filas[i];
        if (f.lado != lado) continue;
        Estado& x = e[i];
        const QString titulo = QString::fromUtf8(x.titulo ? x.titulo : f.titulo);
        if (*f.id) r.sumas.emplace_back(QString::fromUtf8(f.id), x.tot);
        switch (f.tipo) {
        case Tipo::Vacia:
            r.filas.push_back({QString(), false, f.bordes, i});
            break;
        case Tipo::Suma: {
            auto [a, b] = importes(x.tot, true);
            // importes is set on lines and groups only, so si has to name one of those for the
            // second caption to appear.
            const int si = *f.si ? porId.value(QString::fromUtf8(f.si), -1) : -1;
            const QString t = si >= 0 && e[si].importes ? QString::fromUtf8(f.tituloSi) : titulo;
            r.filas.push_back({Texto(f.columna, t, a, b, cols), true, f.bordes, i});
            break;
        }
        case Tipo::Resultado: {
            // Decided on cents: a residue of the sums is no result.
            Totales v;
            for (QString c : QString::fromUtf8(f.cuentas).split(u',', Qt::SkipEmptyParts)) {
                c = c.trimmed();
                const int k = c.startsWith(u'-') ? -1 : 1;
                if (c.startsWith(u'-') || c.startsWith(u'+')) c.remove(0, 1);
                const int m = porId.value(c, -1);
                if (m < 0) continue;
                v.n += k * e[m].tot.n;
                v.n1 += k * e[m].tot.n1;
            }
            // With v at 200 and -50 cents, a side of sign +1 shows 2,00 and 0,00, and a side of
            // sign -1 shows 0,00 and 0,50, so the row appears on both.
            const qint64 a = f.signo > 0 ? v.n : -v.n, b = f.signo > 0 ? v.n1 : -v.n1;
            if (a <= 0 && b <= 0) break;
            r.filas.push_back({Texto(f.columna, titulo, Importe(std::max<qint64>(a, 0)),
                                     anterior ? Importe(std::max<qint64>(b, 0)) : QString(), cols),
                               true, f.bordes, i});
            if (f.traer == 1) r.filas.push_back({QString(), false, 0, i});
            break;
        }
        case Tipo::Grupo:
        case Tipo::Linea: {
            if (!x.visible) break;
            auto [a, b] = importes(x.tot, x.importes);
            r.filas.push_back({Texto(f.columna, titulo, a, b, cols), true, f.bordes, i});
            if (f.tipo == Tipo::Linea && desglose && x.importes) {
                const QStringList d = ultimos8 ? Traer(std::move(x.detalle), f.traer, anterior, t.columnas)
                                               : TraerP(std::move(x.detalle), f.traer, anterior, t.columnas);
                for (const QString& s : d) r.filas.push_back({s, false, 0, i});
            }
            break;
        }
        }
    }
    return r;
}

QString Encabezado(const Tabla& t, Lado lado, int ejercicio, bool anterior) {
    const LadoTabla* lt = t.ladoTabla(lado);
    // Three tabs put the side's title in cell 3. With the notes column the years land in cells 5
    // and 6, without it in 4 and 5, matching Texto. The tab before the earlier year is written
    // even when that cell stays empty.
    QString s = QStringLiteral("\t\t\t");
    s += lt ? QString::fromUtf8(lt->titulo) : QString();
    if (t.columnas > 6) s += QStringLiteral("\tNotas\rMemoria");
    s += QStringLiteral("\tEjercicio ") + QString::number(ejercicio);
    s += kTab;
    if (anterior) s += QStringLiteral("Ejercicio ") + QString::number(ejercicio - 1);
    return s;
}

std::vector<FueraDeLinea> FueraDeLineas(const Tabla& t, const std::vector<Lado>& lados, const Saldos& n,
                                        const Saldos* anterior) {
    auto enLados = [&lados](Lado l) { return std::find(lados.begin(), lados.end(), l) != lados.end(); };
    Indice ix;
    for (Lado l : lados) {
        const Indice uno = IndiceDe(t, DelLado, l);
        for (auto it = uno.constBegin(); it != uno.constEnd(); ++it) {
            auto& v = ix[it.key()];
            v.insert(v.end(), it->begin(), it->end());
        }
    }
    std::vector<FueraDeLinea> r;
    QHash<QString, int> pos;
    auto recorre = [&](const Saldos& saldos, bool esN) {
        for (const Saldo& s : saldos) {
            if (s.centimos == 0) continue;
            bool tomada = false;
            Lineas(ix, s, [&](int) { tomada = true; });
            // A subaccount can be taken in one year and not in the other, for instance by a code
            // ending in "+" once its balance has changed sign. Only the year not taken is
            // recorded; the other stays 0.
            if (tomada) continue;
            auto it = pos.constFind(s.NCuenta);
            if (it == pos.constEnd()) {
                pos.insert(s.NCuenta, int(r.size()));
                r.push_back({s.NCuenta, s.Cuenta, 0, 0});
                (esN ? r.back().n : r.back().n1) = s.centimos;
            } else {
                (esN ? r[*it].n : r[*it].n1) += s.centimos;
            }
        }
    };
    recorre(n, true);
    if (anterior) recorre(*anterior, false);

    auto responde = [&](const FueraDeLinea& f) {
        const QChar grupo = f.NCuenta.size() > 1 ? f.NCuenta[1] : QChar();
        // Year N decides the sign when it has an amount; the earlier year counts only when n is 0.
        const qint64 saldo = f.n != 0 ? f.n : f.n1;
        for (const Responsable& x : t.responsables) {
            if (!enLados(x.lado) || !t.tieneFilas(x.lado)) continue;
            if (!QString::fromUtf8(x.grupos).contains(grupo)) continue;
            if (x.signo > 0 && saldo <= 0) continue;
            if (x.signo < 0 && saldo >= 0) continue;
            return true;
        }
        return false;
    };
    r.erase(std::remove_if(r.begin(), r.end(), [&](const FueraDeLinea& f) { return !responde(f); }), r.end());
    std::sort(r.begin(), r.end(), [](const FueraDeLinea& a, const FueraDeLinea& b) { return a.NCuenta < b.NCuenta; });
    return r;
}

QString AvisoFueraDeLineas(const std::vector<FueraDeLinea>& f, bool anterior) {
    if (f.empty()) return QString();
    QString s = QStringLiteral("Estas subcuentas tienen saldo y no están en ninguna línea del balance:");
    const int kMax = 20;
    for (int i = 0; i < int(f.size()) && i < kMax; ++i) {
        const FueraDeLinea& x = f[i];
        s += QStringLiteral("\n") + x.NCuenta + QStringLiteral(" ") + x.Cuenta.trimmed() + QStringLiteral(": ") +
             fmt::standardCents(x.n);
        if (anterior) s += QStringLiteral(" (año anterior ") + fmt::standardCents(x.n1) + QStringLiteral(")");
    }
    // With 23 subaccounts, 20 are written out and the last line reads "y 3 más."
    if (int(f.size()) > kMax) s += QStringLiteral("\ny ") + QString::number(int(f.size()) - kMax) + QStringLiteral(" más.");
    return s;
}

}  // namespace statements
