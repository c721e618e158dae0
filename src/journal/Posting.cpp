/*
 * Builds an accounting entry in memory and then writes it to the database. Actualizar changes the
 * lines one step per call until it returns false; PrepararIVA and ComprobarIVA serve the VAT
 * lines, and EscribirAsiento stores the result. Amounts live in the lines as text, so Importe and
 * Estandar convert at each step, and comparisons are made in whole cents to keep double rounding
 * out. Escribir does the inserts and notes in an Escrito what it has done, which EscribirAsiento
 * uses to take back a failed entry inside a caller's transaction.
 */
#include "journal/Posting.h"

#include "journal/ClaveCasacion.h"
#include "journal/Limites.h"
#include "platform/format.h"

#include <cmath>
#include <set>

namespace journal {

namespace {

const QString kStandard = QStringLiteral("Standard");

// Rounds again after multiplying, because 0.29 * 100 is slightly under 29 in a double and a plain
// cast would give 28.
long long Centimos(double v) { return std::llround(fmt::roundCents(v) * 100); }

bool Vacia(const QString& celda) { return celda.trimmed().isEmpty(); }

QString FechaCorta(const QDate& d) { return fmt::formatDate(d, QStringLiteral("Short Date")); }

// Line 1's date as stored (ISO); the header's date when it is no date.
QString FechaIso(const Lineas& l, const Campos& c) {
    QDate d = l.n() > 0 ? Module1::FechaDeTexto(l(1, kFecha)) : QDate();
    if (!d.isValid()) d = c.fecha;
    return d.toString(Qt::ISODate);
}

}  // namespace

namespace {

// A cell in the "standard" form the grid writes ("1.234,56", "-12,50"),
// read without the general reader's text work: whole cents over 100 is the
// double nearest to the decimal, as the general reader gives. A text with
// its decimal comma reads the same whichever decimal sign is typed. Other
// texts go to the general reader: false.
bool Centesimal(const QString& celda, double* v) {
    const QChar* p = celda.constData();
    const QChar* fin = p + celda.size();
    const bool negativo = p != fin && *p == u'-';
    if (negativo) ++p;
    // The shortest text taken is "0,00": one digit, the comma third from the end and two decimals.
    if (fin - p < 4 || fin[-3] != u',') return false;
    const QChar* coma = fin - 3;
    qint64 centimos = 0;
    int cifras = 0, grupo = 0;
    bool agrupado = false;
    for (const QChar* q = p; q != coma; ++q) {
        // "1.234,56" passes, with grupo at 1 and centimos at 1. "0.123,45" and "1234.567,00"
        // return false here, the first for its leading zero and the second for four digits before
        // the point.
        if (*q == u'.') {
            // A thousands group after a leading group that is a real number.
            if (grupo == 0 || (agrupado ? grupo != 3 : grupo > 3 || (grupo == 1 && centimos == 0))) return false;
            agrupado = true;
            grupo = 0;
            continue;
        }
        if (*q < u'0' || *q > u'9') return false;
        centimos = centimos * 10 + (q->unicode() - u'0');
        ++grupo;
        // Beyond 15 digits whole cents are no longer exact in a double.
        if (++cifras > 13) return false;
    }
    // The last group before the comma must be complete too: "1.23,45" stops here with grupo at 2,
    // and "1.,50" with grupo at 0.
    if (grupo == 0 || (agrupado && grupo != 3)) return false;
    for (const QChar* q = coma + 1; q != fin; ++q) {
        if (*q < u'0' || *q > u'9') return false;
        centimos = centimos * 10 + (q->unicode() - u'0');
    }
    // For "-1.234,56" centimos is 123456, so r is 1234.56 and the sign goes on last.
    const double r = double(centimos) / 100.0;
    *v = negativo ? -r : r;
    return true;
}

}  // namespace

// Tries the quick reader first, then takes a blank cell as 0 and leaves the rest to the general
// parser. Text that is no number, or an amount out of range, throws db::Error, so callers that sum
// cells can throw as well.
double Importe(const QString& celda) {
    double v = 0;
    if (Centesimal(celda, &v)) {
        if (!fmt::amountInRange(v)) throw db::Error(fmt::amountOutOfRange(celda));
        return v;
    }
    if (Vacia(celda)) return 0;
    bool ok = false;
    v = fmt::parseNumber(celda.trimmed(), &ok);
    if (!ok) throw db::Error(QStringLiteral("El importe '%1' no es un número.").arg(celda));
    // Refused before any sum: beyond it cents would no longer add up exactly.
    if (!fmt::amountInRange(v)) throw db::Error(fmt::amountOutOfRange(celda));
    return v;
}

QString Estandar(double v) { return fmt::formatNumber(v, kStandard); }

// The first character is skipped: "4477001" gives "477". A number that is too short gives a
// shorter text or "", which then matches no plan account.
QString CuentaPlan(const QString& NCuenta) { return NCuenta.trimmed().mid(1, 3); }

QString ComprobarCampos(const Campos& c, const QDate& inicio, const QDate& fin, bool* alFecha) {
    if (alFecha) *alFecha = false;
    // An amount that rounds to zero cents counts as missing, while a negative one passes. A blank
    // date stops here with *alFecha still false.
    if (c.concepto.isEmpty() || c.fechaTexto.trimmed().isEmpty() || fmt::sameCents(c.importe, 0))
        return QStringLiteral("Debe cumplimentar los campos de Fecha, Concepto e Importe.");
    if (!fmt::amountInRange(c.importe)) return fmt::amountOutOfRange(Estandar(c.importe));
    // Set for the two date checks that follow, so that either return leaves it true; it is cleared
    // again once both have passed. The first and last day of the range are accepted.
    if (alFecha) *alFecha = true;
    if (!c.fecha.isValid()) return QStringLiteral("La fecha introducida no es una fecha válida.");
    if (c.fecha < inicio || c.fecha > fin) return QStringLiteral("La fecha introducida no pertenece al año de trabajo.");
    if (alFecha) *alFecha = false;
    return QString();
}

// Handles the first difference it finds and returns, in the order completion, date, concept,
// amount, document. A call that changes several fields at once may therefore need several presses
// before it returns false. The order matters: the amount step relies on ImporteAnterior, which the
// completion step sets.
bool Actualizar(Lineas& l, const QString& DH, const Campos& c, double& ImporteAnterior) {
    const int n = l.n();
    if (n == 0) return false;
    const double A = c.importe;
    const QString a = Estandar(A);
    auto ponerTextos = [&](int fila) {
        l(fila, kConcepto) = c.concepto;
        l(fila, kDocum) = c.documento;
    };

    // Completion: the newest line has no amount yet.
    if (Vacia(l(n, kDebe)) && Vacia(l(n, kHaber))) {
        if (DH == QLatin1String("D") || DH == QLatin1String("D2")) {
            l(n, kDebe) = a;
            ponerTextos(n);
            l(2, kHaber) = Estandar(Importe(l(2, kHaber)) + A);
        } else if (DH == QLatin1String("H")) {
            l(n, kHaber) = a;
            ponerTextos(n);
            l(1, kDebe) = Estandar(Importe(l(1, kDebe)) + A);
        } else if (DH == QLatin1String("H2")) {
            l(n, kDebe) = a;
            ponerTextos(n);
            l(1, kDebe) = Estandar(Importe(l(1, kDebe)) - A);
        } else if (DH == QLatin1String("DOS") && n >= 2) {
            // Both sides of the pair take the same amount, so it balances by itself and no total
            // elsewhere needs changing.
            l(n - 1, kDebe) = a;
            l(n, kHaber) = a;
            for (int f : {n - 1, n}) {
                l(f, kFecha) = FechaCorta(c.fecha);
                ponerTextos(f);
            }
        }
        // Remembers what the totals now include, so that a later change of amount can take it out
        // again.
        ImporteAnterior = A;
        return true;
    }

    // The date changed: every line takes it (and the concept with it).
    const QString fecha = FechaCorta(c.fecha);
    if (l(1, kFecha) != fecha) {
        for (int f = 1; f <= n; ++f) l(f, kFecha) = fecha;
        if (l(1, kConcepto) != c.concepto)
            for (int f = 1; f <= n; ++f) l(f, kConcepto) = c.concepto;
        return true;
    }

    const bool dos = DH == QLatin1String("DOS") && n >= 2;
    // From here on just the newest line is compared, and in the DOS case its partner above takes
    // the same value.
    if (l(n, kConcepto) != c.concepto) {
        l(n, kConcepto) = c.concepto;
        if (dos) l(n - 1, kConcepto) = c.concepto;
        return true;
    }

    // The amount sits in one of the two cells, so it has changed when neither of them matches the
    // new text.
    if (Module1::FormatoImporte(l(n, kDebe)) != a && Module1::FormatoImporte(l(n, kHaber)) != a) {
        const double P = ImporteAnterior;
        if (DH == QLatin1String("D") || DH == QLatin1String("D2")) {
            l(2, kHaber) = Estandar(Importe(l(2, kHaber)) - P + A);
            l(n, kDebe) = a;
        } else if (DH == QLatin1String("H")) {
            l(1, kDebe) = Estandar(Importe(l(1, kDebe)) - P + A);
            l(n, kHaber) = a;
        } else if (DH == QLatin1String("H2")) {
            l(1, kDebe) = Estandar(Importe(l(1, kDebe)) + P - A);
            l(n, kDebe) = a;
        } else if (dos) {
            l(n - 1, kDebe) = a;
            l(n, kHaber) = a;
        }
        ImporteAnterior = A;
        return true;
    }

    if (l(n, kDocum) != c.documento) {
        l(n, kDocum) = c.documento;
        if (dos) l(n - 1, kDocum) = c.documento;
        return true;
    }
    return false;
}

// Adds whole cents as integers, so a long entry gathers no rounding drift. An entry without lines
// agrees as 0 = 0, which is why EscribirAsiento checks for that first. An unreadable amount
// throws.
bool Cuadra(const Lineas& l) {
    long long d = 0, h = 0;
    for (int f = 1; f <= l.n(); ++f) {
        d += Centimos(Importe(l(f, kDebe)));
        h += Centimos(Importe(l(f, kHaber)));
    }
    return d == h;
}

// Nets two lines of the same account into the earlier one, which keeps its own texts; the later
// line's texts are lost. The difference between total debit and total credit does not change, so a
// balanced entry stays balanced. The outer limit of n - 2 means that an entry of two lines is left
// alone.
void CRepetidas(Lineas& l) {
    // Positions move on after a merge: a line that moved up into a place
    // already passed is not compared with line j again in this pass.
    for (int j = 1; j <= l.n() - 2; ++j) {
        for (int p = j + 1; p <= l.n(); ++p) {
            if (l(j, kNCuenta).trimmed() != l(p, kNCuenta).trimmed()) continue;
            const long long d = Centimos(Importe(l(j, kDebe)) + Importe(l(p, kDebe)));
            const long long c = Centimos(Importe(l(j, kHaber)) + Importe(l(p, kHaber)));
            // The net goes on the larger side: debit 100,00 and credit 30,00 leave a debit of
            // 70,00 on line j, with its credit cell emptied.
            if (d > c) {
                l(j, kDebe) = Estandar((d - c) / 100.0);
                l(j, kHaber).clear();
                l.quitar(p);
            } else if (c > d) {
                l(j, kHaber) = Estandar((c - d) / 100.0);
                l(j, kDebe).clear();
                l.quitar(p);
            } else {
                // The two lines cancel out and both go. Line p goes first because it is the later
                // one; removing j first would shift p to another line.
                l.quitar(p);
                l.quitar(j);
            }
        }
    }
}

// Replaces a base worked out from a rounded quota by the amount the entry really has. A quota of
// 21,00 at 21 % gives 100,00, but a line of 100,02 rounds to the same quota; the gap is 20
// thousandths, within the 39 allowed, so 100,02 is returned.
double Aproxima(const Lineas& l, double NN) {
    try {
        for (int f = 1; f <= l.n(); ++f) {
            double x = Importe(l(f, kDebe));
            // The credit cell counts only when the debit is zero, and a line with neither is
            // passed over, so that zero is not offered as a base.
            if (Centimos(x) == 0) x = Importe(l(f, kHaber));
            if (Centimos(x) == 0) continue;
            if (std::llround(std::fabs(x - NN) * 1000) <= 39) return x;
        }
    } catch (const db::Error&) {
    }
    return NN;
}

Dinero ContraDinero(const Lineas& l, const QString& NCSigueAnterior) {
    Dinero r{QString(), NCSigueAnterior};
    // There is no break on a match, so a later line overwrites an earlier one.
    for (int f = 1; f <= l.n(); ++f) {
        if (l(f, kNCuenta).startsWith(QLatin1Char('1'))) {
            r.CSigue = l(f, kNCuenta);
            r.NCSigue = l(f, kSubcuenta);
        }
    }
    return r;
}

QString LineaIVA(const Lineas& l, int fila) {
    const QString plan = CuentaPlan(l(fila, kNCuenta));
    return plan == QLatin1String("472") || plan == QLatin1String("477") ? plan : QString();
}

// Fills p from the line, then from the account's rate, then from the list of counterparts. A
// returned message leaves p partly filled, so it must not be shown then. The order counts for the
// check marks, as the later rules overrule what the line had stored.
QString PrepararIVA(db::Connection& c, const Lineas& l, int fila, PresetIVA& p) {
    p = PresetIVA{};
    const bool cliente = LineaIVA(l, fila) == QLatin1String("477");
    p.CP = cliente ? QStringLiteral("C") : QStringLiteral("P");
    p.Label5 = cliente ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");

    const QString debe = l(fila, kDebe), haber = l(fila, kHaber);
    QString cuota;
    // With both cells filled the debit wins unless it is zero: "0,00" and "21,00" give "21,00".
    if (!Vacia(debe) && !Vacia(haber))
        cuota = Centimos(Importe(debe)) != 0 ? debe : haber;
    else
        cuota = Vacia(debe) ? haber : debe;
    p.Label4 = QStringLiteral(" ") + cuota;
    p.NumCta = l(fila, kNCuenta);
    p.Text2 = l(fila, kFactura);

    auto verdad = [](const QString& s) {
        const QString t = s.trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("verdadero") || t == QLatin1String("-1") ||
               t == QLatin1String("1");
    };
    const QString m1 = l(fila, kLIVA), m2 = l(fila, kL347);
    // Marks stored on the line are taken when at least one is true. With both false or blank they
    // stay unset, and the dialog applies its own presets.
    if ((!Vacia(m1) || !Vacia(m2)) && (verdad(m1) || verdad(m2))) {
        p.Check1 = verdad(m1);
        p.Check2 = verdad(m2);
    }

    db::Statement q = c.prepare(QStringLiteral("SELECT Porcentaje, Clase FROM TiposIVA WHERE NCuenta = ?"));
    q.bind(1, l(fila, kNCuenta).trimmed());
    if (!q.step())
        return QStringLiteral("No están introducidos los datos de IVA de la Subcuenta '") + l(fila, kSubcuenta) +
               QStringLiteral("'");
    const double porcentaje = q.real(0);
    const QString clase = q.text(1);
    p.Label8 = QStringLiteral(" ") + Estandar(porcentaje);
    p.Label6 = QStringLiteral(" ") + clase;

    // Spaces are taken out of the class before the comparison, and Check1 keeps whatever was set
    // above.
    if (QString(clase).remove(QLatin1Char(' ')) == QLatin1String("Recargo")) {
        p.Check2 = false;
        p.Check2Enabled = false;
    } else {
        // One 470 or 475 account on any line of the entry is enough to clear both marks, even
        // those stored on the VAT line.
        for (int f = 1; f <= l.n(); ++f) {
            const QString plan = CuentaPlan(l(f, kNCuenta));
            if (plan == QLatin1String("470") || plan == QLatin1String("475")) {
                p.Check1 = false;
                p.Check2 = false;
                break;
            }
        }
    }

    // A base already on the line is used as it stands, so a rate of 0 is no obstacle in that case.
    if (!Vacia(l(fila, kBaseImp))) {
        p.Text1 = l(fila, kBaseImp);
    } else {
        // The rate is read back from its displayed text, so the base is worked out from the rate
        // the user sees.
        const double r = fmt::parseNumber(Module1::FormatoNumero(p.Label8.trimmed()));
        if (r == 0)
            throw db::Error(QStringLiteral("División por cero: la Subcuenta '%1' tiene un tipo de IVA 0.")
                                .arg(l(fila, kSubcuenta).trimmed()));
        const double base = fmt::roundCents(Importe(cuota) * 100 / r);
        p.Text1 = QStringLiteral(" ") + Estandar(Aproxima(l, base));
    }

    db::Statement cp = c.prepare(
        QStringLiteral("SELECT NCuenta, Cuenta FROM ConCliPro WHERE substr(NCuenta, 1, 1) = ? ORDER BY Cuenta, NCuenta"));
    // Customer accounts are picked by a first character of 4 and supplier accounts by 2. The loop
    // fills both lists together, so an index into nombres is also valid for numeros.
    cp.bind(1, cliente ? QStringLiteral("4") : QStringLiteral("2"));
    while (cp.step()) {
        p.numeros << cp.text(0);
        p.nombres << cp.text(1);
    }
    if (p.numeros.isEmpty())
        return QStringLiteral("No hay introducida ninguna Subcuenta de ") +
               (cliente ? QStringLiteral("Clientes") : QStringLiteral("Proveedores")) +
               QStringLiteral(". En las Subcuentas de Clientes y Proveedores tiene que introducir al menos el NIF o la "
                              "Provincia, aunque lo conveniente es que introduzca ambas cosas");
    if (!Vacia(l(fila, kNCliPro))) p.Combo2 = l(fila, kNCliPro).trimmed();
    return QString();
}

QString ComprobarIVA(bool check1, bool check2, const QString& contrapartida, const QString& baseTexto, double porcentaje,
                     double cuota) {
    // With neither mark set the record is accepted without looking at the other values.
    if (!check1 && !check2) return QString();
    if (contrapartida.trimmed().isEmpty()) return QStringLiteral("Debe seleccionar la Subcuenta de contrapartida.");
    if (baseTexto.trimmed().isEmpty()) return QStringLiteral("Debe constar el importe de la Base.");
    bool ok = false;
    const double base = fmt::parseNumber(baseTexto.trimmed(), &ok);
    if (!ok) return QStringLiteral("Debe constar el importe de la Base.");
    if (!fmt::amountInRange(base)) return fmt::amountOutOfRange(baseTexto);
    if (!fmt::amountInRange(cuota)) return fmt::amountOutOfRange(Estandar(cuota));
    if (!PorcentajeValido(porcentaje)) return PorcentajeNoValido(Estandar(porcentaje));
    // Compared in cents: a difference of more than ten cents is refused.
    if (std::fabs(double(Centimos(cuota)) - std::round(porcentaje * base)) > 10)
        return QStringLiteral("La Base no se corresponde con el Porcentaje y Cuota.");
    return QString();
}

double CuotaDe(double base, double porcentaje) { return fmt::roundCents(porcentaje * base / 100); }

// Noon on 1 January 1900 gives 2.5: two days since the origin plus half a day.
double FechaNumero(const QDateTime& t) {
    static const QDate origen(1899, 12, 30);
    return double(origen.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

double IdIVADe(const QDateTime& t) {
    static const QDate origen(1899, 12, 30);
    // Whole millionths of a day, without the rounding of a double day count.
    const qint64 ms = t.time().msecsSinceStartOfDay();
    // Noon on 1 January 1900 gives 2500000. The division drops the remainder and one unit is 86.4
    // ms, so two close moments can share a key; Escribir then moves on to a free one.
    return double(origen.daysTo(t.date()) * 1000000LL + ms * 1000000LL / 86400000LL);
}

namespace {

// What one entry wrote inside a longer transaction, so that a failure
// half-way takes out that entry alone. The engine's savepoints would keep a
// copy of every page the entry touches, and this engine encrypts each copy:
// that was four fifths of a long posting's time.
struct Escrito {
    // 0 until the first journal row is about to be written, so an earlier failure deletes nothing
    // from Diario.
    int NA = 0;
    std::vector<qint64> iva;
    struct Saldo {
        QString cuenta;
        bool debe;
        double importe;
        // True when this entry created the Mayor row, which undoing must then delete instead of
        // reducing.
        bool nueva;
    };
    std::vector<Saldo> saldos;

    void deshacer(db::Connection& c) const {
        // Goes from newest to oldest, so that later additions to a new account come off before the
        // row itself is deleted.
        for (auto s = saldos.rbegin(); s != saldos.rend(); ++s) {
            if (s->nueva)
                c.execute(QStringLiteral("DELETE FROM Mayor WHERE NCuenta = ?"), {s->cuenta});
            else
                c.execute(s->debe ? QStringLiteral("UPDATE Mayor SET SaldoD = round(SaldoD - ?, 2) WHERE NCuenta = ?")
                                  : QStringLiteral("UPDATE Mayor SET SaldoH = round(SaldoH - ?, 2) WHERE NCuenta = ?"),
                          {s->importe, s->cuenta});
        }
        // The number was one above the highest in use, so the rows that carry it belong to this
        // entry.
        if (NA) c.execute(QStringLiteral("DELETE FROM Diario WHERE NAs = ?"), {NA});
        for (const qint64 id : iva) c.execute(QStringLiteral("DELETE FROM DatosIVA WHERE IdIVA = ?"), {id});
    }
};

// Writes the VAT records first, because the journal rows store their keys, then each journal row
// followed by its balance. It must run inside a transaction and does not clean up by itself: when
// it throws, e tells the caller what has to come out.
int Escribir(db::Connection& c, const Lineas& l, const Campos& campos, const Module1::TablaIVAPend& iva, int Dimens,
             const QDateTime& ahora, const QString& fecha, Escrito& e) {
    // VAT records; a key already taken moves on to the next free one.
    std::vector<qint64> ids(size_t(l.n()) + 1, 0);
    std::set<qint64> usados;
    // The smallest of the three limits, so that neither the pending VAT table nor the lines are
    // read past their end.
    const int ultima = std::min({Dimens, iva.Ultima(), l.n()});
    for (int i = 1; i <= ultima; ++i) {
        const Module1::LineaIVAPend& d = iva[i];
        if (d.IdIVA == 0) continue;
        qint64 id = qint64(d.IdIVA);
        for (;;) {
            // A key is free when neither this entry, DatosIVA nor Diario has it. Diario is
            // searched too because its rows point to VAT records by this key.
            if (!usados.count(id) &&
                c.scalar(QStringLiteral("SELECT 1 FROM DatosIVA WHERE IdIVA = ? UNION ALL "
                                        "SELECT 1 FROM Diario WHERE IdIVA = ? LIMIT 1"),
                         {id, id})
                    .isNull())
                break;
            ++id;
        }
        usados.insert(id);
        ids[size_t(i)] = id;
        c.execute(QStringLiteral("INSERT INTO DatosIVA (IdIVA, NCuenta, CP, Fecha, NFactura, Base, Porcentaje, Cuota, "
                                 "ClaseIVA, LIVA, L347, TipOp, Retencion) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {id, d.NCuenta, LineaIVA(l, i) == QLatin1String("477") ? QStringLiteral("C") : QStringLiteral("P"),
                   fecha, d.NFactura, fmt::roundCents(d.Base), fmt::roundCents(d.Porcentaje), fmt::roundCents(d.Cuota),
                   d.ClaseIVA, d.LIVA ? 1 : 0, d.L347 ? 1 : 0, d.TipOp.isEmpty() ? QStringLiteral("N") : d.TipOp,
                   fmt::roundCents(d.Retencion)});
        // Noted after the insert has succeeded, so undoing does not touch a record that was not
        // written here.
        e.iva.push_back(id);
    }

    const int NA = SiguienteAsiento(c);

    // A matching key is the moment's second; one already used moves on by a second.
    double casacionH = ClaveDeMomento(ahora);
    auto claveCasacion = [&] {
        // The key handed out last is kept, so the search for the next one starts from there and
        // not from the entry's moment.
        casacionH = ClaveLibre(c, casacionH);
        return casacionH;
    };

    int NAp = 0;
    // Two passes over the lines, with NAp running on through both. A line with an amount in both
    // cells gives two rows: its debit in the first pass and its credit in the second.
    for (const bool debe : {true, false}) {
        for (int i = 1; i <= l.n(); ++i) {
            const double importe = fmt::roundCents(Importe(l(i, debe ? kDebe : kHaber)));
            if (Centimos(importe) == 0) continue;
            const QString cuenta = l(i, kNCuenta).trimmed();
            // Without a matching cell CasacionN is stored as null, which keeps it apart from the
            // "0" that starts an open matching.
            QVariant casN, casH = 0.0;
            if (!Vacia(l(i, kNCasacion))) {
                casN = l(i, kNCasacion).trimmed().toInt();
                casH = claveCasacion();
            }
            // Set before the insert, so that a failure at any later point takes out the rows of
            // this number; if none was written, the delete finds nothing.
            e.NA = NA;
            c.execute(QStringLiteral("INSERT INTO Diario (NAs, Fecha, NAp, Concepto, NCuenta, CasacionN, CasacionH, "
                                     "Sector, IdIVA, Documento, Debe, Haber) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                      {NA, fecha, ++NAp, l(i, kConcepto).left(40).trimmed(), cuenta, casN, casH,
                       campos.sector.trimmed(), ids[size_t(i)], l(i, kDocum).trimmed(), debe ? importe : 0.0,
                       debe ? 0.0 : importe});
            // Fixed texts: the connection keeps each statement prepared, so a
            // line of a long posting parses nothing.
            const bool existe =
                c.execute(debe ? QStringLiteral("UPDATE Mayor SET SaldoD = round(SaldoD + ?, 2) WHERE NCuenta = ?")
                               : QStringLiteral("UPDATE Mayor SET SaldoH = round(SaldoH + ?, 2) WHERE NCuenta = ?"),
                          {importe, cuenta}) != 0;
            // An update that touched no row means that the account has no balance yet, so one is
            // created with this amount on its side.
            if (!existe)
                c.execute(QStringLiteral("INSERT INTO Mayor (NCuenta, SaldoD, SaldoH) VALUES (?, ?, ?)"),
                          {cuenta, debe ? importe : 0.0, debe ? 0.0 : importe});
            e.saldos.push_back({cuenta, debe, importe, !existe});
        }
    }
    // Lines that are all zero balance and so pass Cuadra; they are refused here, and VAT records
    // already written are taken out by the caller.
    if (NAp == 0) throw db::Error(QStringLiteral("El asiento no tiene importes."));
    return NA;
}

}  // namespace

// Checks the entry before anything is written, then takes one of two ways. Without an open
// transaction it starts and commits its own; within one it leaves the commit to the caller and
// undoes a failed entry through Escrito.
int EscribirAsiento(db::Connection& c, const Lineas& l, const Campos& campos, const Module1::TablaIVAPend& iva, int Dimens,
                    const QDateTime& ahora) {
    if (l.n() == 0) throw db::Error(QStringLiteral("El asiento no tiene apuntes."));
    if (!Cuadra(l))
        throw db::Error(QStringLiteral(
            "El asiento está descuadrado. La suma de las partidas del Debe tienen que ser iguales a las del Haber."));
    const QString fecha = FechaIso(l, campos);
    Escrito e;
    if (!c.inTransaction()) {
        db::Transaction t(c);
        const int NA = Escribir(c, l, campos, iva, Dimens, ahora, fecha, e);
        t.commit();
        return NA;
    }
    // Inside a longer posting: the entry is all or nothing on its own, and
    // the rest of the transaction goes on.
    try {
        return Escribir(c, l, campos, iva, Dimens, ahora, fecha, e);
    } catch (...) {
        // When the engine has rolled the whole transaction back there is
        // nothing left to take out; when taking it out fails, nothing of the
        // transaction may stand.
        if (c.inTransaction()) {
            try {
                e.deshacer(c);
            } catch (const db::Error&) {
                try {
                    c.exec(QStringLiteral("ROLLBACK"));
                } catch (const db::Error&) {
                }
            }
        }
        // The first error is passed on even when undoing failed too. The caller's transaction may
        // be gone by then, so it must check before going on with it.
        throw;
    }
}

}  // namespace journal
