/*
 * Moves an entry between its stored rows and the editor's grid of text, with no window involved.
 * LeerAsiento turns ConDiario rows into text cells, the line helpers edit and check those cells,
 * and Descuadre sums them in whole cents. For a 472/477 line, PrepararIVA gathers the dialog's
 * presets and PendienteDe turns accepted presets into a pending record. GuardarAsiento takes the
 * grid and the pending records together, and writes DatosIVA, Diario and Mayor in one transaction.
 * CambiarFecha is the short way for an entry whose lines have not changed.
 */
#include "journal/Editor.h"

#include "journal/ClaveCasacion.h"
#include "journal/ElimAsiento.h"
#include "journal/Limites.h"
#include "platform/format.h"
#include "shell/Aparcada.h"

#include <QTime>
#include <cmath>
#include <map>

namespace journal::editor {

namespace {

const QString kEstandar = QStringLiteral("Standard");

// Marks reach the grid as text, so the words and the numbers -1 and 1 all count as true; anything
// else, an empty cell included, is false.
bool verdadero(const QString& s) {
    const QString t = s.trimmed().toLower();
    return t == u"true" || t == u"verdadero" || t == u"-1" || t == u"1";
}

// For "24720001" this gives "2", or "4" in plan mode; a number too short for the position gives
// "".
QString digitoArea(const QString& NCuenta, bool modoPlan) { return NCuenta.mid(modoPlan ? 1 : 0, 1); }

}  // namespace

// The first amount within the tolerance wins, not the nearest. A quota of 17,36 at 21 % computes
// to 82,67, and a line of 82,65 is 0,02 away, so 82,65 is returned. Cells that are no number are
// passed over here, where ValorCelda would throw.
double Aproxima(const Filas& filas, double NN) {
    for (const Fila& f : filas) {
        bool ok = false;
        double v = fmt::parseNumber(f[cDebe], &ok);
        if (!ok || v == 0) v = fmt::parseNumber(f[cHaber], &ok);
        if (!ok || v == 0) continue;
        if (std::fabs(v - NN) <= 0.039) return v;
    }
    return NN;
}

double ValorCelda(const QString& celda) {
    if (celda.trimmed().isEmpty()) return 0;
    bool ok = false;
    const double v = fmt::parseNumber(celda.trimmed(), &ok);
    if (!ok) throw db::Error(QStringLiteral("\"%1\" no es un importe.").arg(celda));
    // Refused before any sum: beyond it cents would no longer add up exactly.
    if (!fmt::amountInRange(v)) throw db::Error(fmt::amountOutOfRange(celda));
    // Rounded here so that Descuadre and GuardarAsiento work from the same cents.
    return fmt::roundCents(v);
}

QString Estandar(double v) { return fmt::formatNumber(v, kEstandar); }

double Descuadre(const Filas& filas) {
    // Whole cents in integers leave no binary remainder: debits of 0,10 and 0,20 against a credit
    // of 0,30 give exactly 0. An unreadable cell throws out of the sum through ValorCelda.
    qint64 debe = 0, haber = 0;
    for (const Fila& f : filas) {
        debe += qRound64(ValorCelda(f[cDebe]) * 100);
        haber += qRound64(ValorCelda(f[cHaber]) * 100);
    }
    return double(haber - debe) / 100.0;
}

// Credits 50 above the debits (descuadre 50) make the debit field offer 50; a negative imbalance
// offers nothing here.
std::optional<double> PropuestaDebe(int lineas, bool calcula, double descuadre) {
    if (lineas < 1 || calcula || fmt::roundCents(descuadre) <= 0) return std::nullopt;
    return fmt::roundCents(descuadre);
}

// The sign is turned: an imbalance of -50 offers 50. Unlike the debit field this one also answers
// a positive imbalance, where 50 offers -50, a negative credit that balances the entry just as
// well.
std::optional<double> PropuestaHaber(int lineas, bool calcula, double descuadre) {
    if (lineas < 1 || calcula || fmt::sameCents(descuadre, 0)) return std::nullopt;
    return fmt::roundCents(-descuadre);
}

QString ComprobarLinea(const QString& cuenta, double debe, double haber) {
    if (cuenta.isEmpty()) return QStringLiteral("No ha seleccionado una cuenta.");
    for (const double v : {debe, haber})
        if (!fmt::amountInRange(v)) return fmt::amountOutOfRange(Estandar(v));
    // Compared to the cent, as GuardarAsiento does when it decides which amounts become journal
    // rows.
    const bool d = !fmt::sameCents(debe, 0), h = !fmt::sameCents(haber, 0);
    if (!d && !h) return QStringLiteral("Tiene que introducir el importe, bien en el DEBE o en el HABER.");
    if (d && h) return QStringLiteral("El importe hay que introducirlo sólo en el DEBE o en el HABER.");
    return QString();
}

Fila NuevaFila(const QString& cuenta, const QString& numero, const QString& concepto, double debe, double haber,
               const QString& documento, const QString& sector) {
    Fila f;
    f[cCuenta] = cuenta;
    f[cConcepto] = concepto;
    // Both amount cells are filled, the unused side with the text of zero, which Descuadre counts
    // as 0 and GuardarAsiento skips.
    f[cDebe] = Estandar(debe);
    f[cHaber] = Estandar(haber);
    f[cNCuenta] = numero;
    f[cDocumento] = documento;
    f[cSector] = sector;
    return f;
}

// The VAT key has to survive the change: PrepararIVA looks up the stored record through it and
// then decides by the new amount whether the recorded base still applies.
void CambiarFila(Fila& f, const QString& cuenta, const QString& numero, const QString& concepto, double debe,
                 double haber, const QString& documento, const QString& sector) {
    f[cCuenta] = cuenta;
    f[cConcepto] = concepto;
    f[cDebe] = Estandar(debe);
    f[cHaber] = Estandar(haber);
    f[cNCuenta] = numero;
    f[cDocumento] = documento.trimmed();
    f[cSector] = sector;
}

// ------------------------------------------------------------------ reading

std::optional<Asiento> LeerAsiento(db::Connection& c, int nas) {
    auto st = c.prepare(QStringLiteral(
        "SELECT NAs, Fecha, Cuenta, Concepto, Debe, Haber, NCuenta, IdIVA, Documento, CasacionN, CasacionH, Sector "
        "FROM ConDiario WHERE NAs = ? ORDER BY NAs, NAp"));
    st.bind(1, nas);
    Asiento a;
    while (st.step()) {
        // Number and date are taken from the first row only; the rows of an entry share them,
        // since saving and CambiarFecha write one date to all.
        if (a.filas.empty()) {
            a.NAs = int(st.integer(0));
            // Only the ten characters of yyyy-MM-dd are parsed, so a time after the date does no
            // harm.
            a.fecha = QDate::fromString(st.text(1).left(10), Qt::ISODate);
        }
        Fila f;
        f[cCuenta] = st.text(2);
        f[cConcepto] = st.text(3).trimmed();
        f[cDebe] = Estandar(st.real(4));
        f[cHaber] = Estandar(st.real(5));
        f[cNCuenta] = st.text(6);
        // A key of 0 means no VAT record and becomes an empty cell, which is what PrepararIVA
        // tests.
        if (st.integer(7) != 0) f[cIdIVA] = QString::number(st.integer(7));
        f[cDocumento] = st.text(8);
        // NULL and 0 are kept apart: NULL leaves the cell empty, while a stored 0 shows as "0" and
        // is written again as 0.
        if (!st.isNull(9)) f[cCasacionN] = QString::number(st.integer(9));
        // The key's exact text: a re-save stores the same number.
        if (st.real(10) != 0) f[cCasacionH] = TextoClave(st.real(10));
        f[cSector] = st.text(11);
        if (!f[cSector].isEmpty()) a.sector = f[cSector];
        a.filas.push_back(f);
    }
    if (a.filas.empty()) return std::nullopt;
    return a;
}

std::vector<CuentaLista> CuentasDeArea(db::Connection& c, const QString& area, bool modoPlan, int ejercicio) {
    auto st = c.prepare(QStringLiteral("SELECT Cuenta, NCuenta FROM Cuentas WHERE substr(NCuenta, ?, 1) = ? AND ") +
                        Module1::SqlNoAparcada() + QStringLiteral(" ORDER BY Cuenta, NCuenta"));
    // SQL's substr counts from 1, so the positions are 1 and 2 where digitoArea uses 0 and 1. The
    // third value fills the placeholder inside the condition SqlNoAparcada adds.
    st.bind(1, modoPlan ? 2 : 1).bind(2, area).bind(3, ejercicio);
    std::vector<CuentaLista> out;
    while (st.step()) out.push_back({st.text(0).trimmed(), st.text(1)});
    return out;
}

// With SaldoD 100 and SaldoH 250, an account starting with 2 gives 150 under signoArea and -150
// without it. An account with no Mayor row gives std::nullopt, which is not the same as a balance
// of 0.
std::optional<double> Saldo(db::Connection& c, const QString& NCuenta, bool signoArea) {
    auto st = c.prepare(QStringLiteral("SELECT SaldoD, SaldoH FROM Mayor WHERE NCuenta = ?"));
    st.bind(1, NCuenta);
    if (!st.step()) return std::nullopt;
    const QChar a = NCuenta.isEmpty() ? QChar() : NCuenta.at(0);
    if (signoArea && (a == u'0' || a == u'2' || a == u'3')) return fmt::roundCents(st.real(1) - st.real(0));
    return fmt::roundCents(st.real(0) - st.real(1));
}

QStringList Sectores(db::Connection& ejercicio) {
    QStringList out;
    auto st = ejercicio.prepare(QStringLiteral("SELECT Sector FROM Sectores ORDER BY IdSector"));
    while (st.step()) out << st.text(0);
    return out;
}

// A number the chart does not hold gives a null value and so false; blanks around either name are
// ignored.
bool MismaSubcuenta(db::Connection& ejercicio, const QString& numero, const QString& nombre) {
    const QVariant v = ejercicio.scalar(QStringLiteral("SELECT Cuenta FROM Cuentas WHERE NCuenta = ?"), {numero.trimmed()});
    return !v.isNull() && v.toString().trimmed() == nombre.trimmed();
}

QStringList Conceptos(db::Connection& bavar) {
    QStringList out;
    auto st = bavar.prepare(QStringLiteral("SELECT Nombre FROM Conceptos ORDER BY rowid"));
    while (st.step()) out << st.text(0).trimmed();
    return out;
}

std::optional<QString> ConceptoPorCodigo(db::Connection& bavar, const QString& codigo) {
    bool ok = false;
    // Text that is not wholly a number ends here, before any query is made.
    const qint64 n = codigo.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    auto st = bavar.prepare(QStringLiteral("SELECT Nombre FROM Conceptos WHERE Codigo = ?"));
    st.bind(1, n);
    if (!st.step()) return std::nullopt;
    return st.text(0).trimmed();
}

// At most nine digits are read, which keeps the value inside an int: "1234567890" gives 123456789.
int NumeroInicial(const QString& texto) {
    const QString t = texto.trimmed();
    qsizetype i = 0;
    while (i < t.size() && t.at(i).isDigit() && i < 9) ++i;
    return i == 0 ? 0 : t.left(i).toInt();
}

// Dots are dropped as thousands separators wherever they stand. Over nine digits, or any other
// character, gives -1 rather than a partial number, unlike NumeroInicial.
int NumeroAsiento(const QString& texto) {
    QString t = texto.trimmed();
    t.remove(u'.');
    if (t.isEmpty() || t.size() > 9) return -1;
    for (QChar ch : t)
        if (!ch.isDigit()) return -1;
    return t.toInt();
}

// ---------------------------------------------------------------- VAT lines

QString CuentaIVA(const Fila& f) {
    // The first digit is the area, so the chart account is the three after it: "24720001" gives
    // "472".
    const QString plan = f[cNCuenta].trimmed().mid(1, 3);
    return plan == u"472" || plan == u"477" ? plan : QString();
}

// Values are laid down in layers, and the order matters: defaults from the line, then the template
// columns, then the stored record, each replacing what came before. The line must be a 472 or 477
// one, as anything but 472 is treated as 477. On an early return with a message, p is only partly
// filled.
QString PrepararIVA(db::Connection& c, const Filas& filas, int fila, bool modoPlan, PresetIVA& p) {
    const Fila& f = filas.at(fila - 1);
    p = PresetIVA{};
    const bool soportado = CuentaIVA(f) == u"472";
    const double debe = ValorCelda(f[cDebe]), haber = ValorCelda(f[cHaber]);
    p.CP = soportado ? QStringLiteral("P") : QStringLiteral("C");
    // An amount on the opposite side (a 472 line without debit, a 477 line without credit) starts
    // with both marks off; the template or the stored record may still set them again below.
    if ((soportado && fmt::sameCents(debe, 0)) || (!soportado && fmt::sameCents(haber, 0))) p.Check1 = p.Check2 = false;
    p.NApunte = fila;
    const double cuota = !fmt::sameCents(debe, 0) ? debe : haber;
    p.Label4 = QStringLiteral(" ") + (!fmt::sameCents(debe, 0) ? f[cDebe] : f[cHaber]);
    p.NumCta = f[cNCuenta];
    p.Text2 = f[cFactura];
    // Template marks count only when at least one is true, and then both are taken, so the other
    // becomes false. With neither true, the value from above stands, possibly unset.
    if ((!f[cLIVA].isEmpty() || !f[cL347].isEmpty()) && (verdadero(f[cLIVA]) || verdadero(f[cL347]))) {
        p.Check1 = verdadero(f[cLIVA]);
        p.Check2 = verdadero(f[cL347]);
    }

    auto tipo = c.prepare(QStringLiteral("SELECT Porcentaje, Clase FROM TiposIVA WHERE NCuenta = ?"));
    tipo.bind(1, f[cNCuenta].trimmed());
    if (!tipo.step())
        return QStringLiteral("No están introducidos los datos de IVA de la Subcuenta '%1'").arg(f[cCuenta]);
    p.porcentaje = tipo.real(0);
    const QString clase = tipo.text(1);
    p.Label8 = QStringLiteral(" ") + Estandar(p.porcentaje);
    p.Label6 = QStringLiteral(" ") + clase;
    const bool recargo = QString(clase).remove(u' ') == u"Recargo";
    // A surcharge class keeps the second mark off and locked; the stored record further down is
    // likewise kept from turning it on.
    if (recargo) {
        p.Check2 = false;
        p.Check2Enabled = false;
    }
    // The base below is divided by the rate, so a rate of 0 has to stop here.
    if (p.porcentaje == 0) throw db::Error(QStringLiteral("División por cero"));
    // A quota of 21,00 at 21 % gives 21 * 100 / 21 = 100,00; Aproxima then prefers an amount
    // actually present in the entry if one is that close.
    p.Text1 = QStringLiteral(" ") + Estandar(Aproxima(filas, fmt::roundCents(cuota * 100 / p.porcentaje)));

    auto cli = c.prepare(QStringLiteral("SELECT Cuenta, NCuenta FROM ConCliPro WHERE substr(NCuenta, 1, 1) = ? "
                                        "ORDER BY Cuenta, NCuenta"));
    // Customers are the accounts starting with 4, suppliers those starting with 2.
    cli.bind(1, p.CP == u"C" ? QStringLiteral("4") : QStringLiteral("2"));
    while (cli.step()) {
        p.nombres << cli.text(0).trimmed();
        p.numeros << cli.text(1);
    }
    if (p.nombres.isEmpty())
        return QStringLiteral("No hay introducida ninguna Subcuenta de ") +
               (p.CP == u"C" ? QStringLiteral("Clientes") : QStringLiteral("Proveedores")) +
               QStringLiteral(". En las Subcuentas de Clientes y Proveedores tiene que introducir al menos el NIF o la "
                              "Provincia, aunque lo conveniente es que introduzca ambas cosas");
    if (!f[cContrapartida].isEmpty()) {
        p.Combo3 = digitoArea(f[cContrapartida], modoPlan);
        p.Combo2 = f[cContrapartida];
    }

    if (!f[cIdIVA].isEmpty()) {
        auto st = c.prepare(QStringLiteral("SELECT NFactura, TipOp, NCuenta, LIVA, L347, Retencion, Base, Porcentaje, "
                                           "Cuota FROM DatosIVA WHERE IdIVA = ?"));
        st.bind(1, f[cIdIVA].toLongLong());
        if (st.step()) {
            if (!st.text(0).isEmpty()) p.Text2 = st.text(0);
            if (!st.text(1).isEmpty()) p.TipOp = st.text(1);
            p.Combo3 = digitoArea(st.text(2), modoPlan);
            p.Combo2 = st.text(2);
            // A re-save keeps what was recorded; the user changes it in the dialog.
            p.Check1 = st.integer(3) != 0;
            if (!recargo) p.Check2 = st.integer(4) != 0;
            p.Retencion = st.real(5);
            // Recorded base and rate hold only for the recorded quota. Once the line's amount has
            // been changed, the base computed above and the current rate stay.
            if (fmt::sameCents(st.real(8), cuota)) {
                p.Text1 = QStringLiteral(" ") + Estandar(st.real(6));
                p.porcentaje = st.real(7);
                p.Label8 = QStringLiteral(" ") + Estandar(p.porcentaje);
            }
        }
    }
    return QString();
}

// Noon on 1 January 1900 is 2.5 days, so 2500000. One unit lasts 86.4 milliseconds, so two calls
// close together can give the same key; claveLibre settles that when saving.
double ClaveDe(const QDateTime& t) {
    const qint64 dias = QDate(1899, 12, 30).daysTo(t.date());
    const double fraccion = t.time().msecsSinceStartOfDay() / 86400000.0;
    return std::floor((double(dias) + fraccion) * 1000000.0);
}

Module1::LineaIVAPend PendienteDe(const PresetIVA& p, const QDateTime& ahora) {
    Module1::LineaIVAPend l;
    // An unset mark counts as on; only two marks explicitly off leave the record without a key.
    const bool libro = p.Check1.value_or(true), m347 = p.Check2.value_or(true);
    if (!libro && !m347) return l;  // nothing recorded for the line
    l.IdIVA = ClaveDe(ahora);
    // With no counterpart chosen, the record falls back on the line's own VAT account.
    l.NCuenta = p.Combo2.isEmpty() ? p.NumCta : p.Combo2;
    l.CP = p.CP;
    l.NFactura = p.Text2.trimmed();
    // The preset texts carry a leading space for display, which is trimmed before parsing.
    l.Base = fmt::parseNumber(p.Text1.trimmed());
    l.Porcentaje = p.porcentaje;
    l.Cuota = fmt::parseNumber(p.Label4.trimmed());
    l.ClaseIVA = p.Label6.trimmed();
    l.LIVA = libro;
    l.L347 = m347;
    l.TipOp = p.TipOp.isEmpty() ? QStringLiteral("N") : p.TipOp;
    l.Retencion = p.Retencion.value_or(0);
    return l;
}

// ------------------------------------------------------------------- saving

namespace {

// Has no transaction of its own and relies on the caller's. The row is read again on each call, so
// several lines on one account add up.
void sumarMayor(db::Connection& c, const QString& NCuenta, double debe, double haber) {
    auto st = c.prepare(QStringLiteral("SELECT SaldoD, SaldoH FROM Mayor WHERE NCuenta = ?"));
    st.bind(1, NCuenta);
    if (st.step())
        c.execute(QStringLiteral("UPDATE Mayor SET SaldoD = ?, SaldoH = ? WHERE NCuenta = ?"),
                  {fmt::roundCents(st.real(0) + debe), fmt::roundCents(st.real(1) + haber), NCuenta});
    else
        c.execute(QStringLiteral("INSERT INTO Mayor (NCuenta, SaldoD, SaldoH) VALUES (?, ?, ?)"), {NCuenta, debe, haber});
}

// Counts upwards until the key is unused: with 2500000 taken it gives 2500001. Each record must be
// inserted before the next key is sought, or two lines of one entry could get the same one.
qint64 claveLibre(db::Connection& c, qint64 clave) {
    while (c.scalar(QStringLiteral("SELECT 1 FROM DatosIVA WHERE IdIVA = ?"), {clave}).isValid()) ++clave;
    return clave;
}

}  // namespace

// The balance is checked before anything is touched. The old entry goes first, because removing it
// takes back its Mayor amounts and deletes its VAT records. The cIdIVA column is not read here: a
// VAT record survives a re-save only if its data comes in g.iva, and a line without pending data
// is stored with IdIVA 0.
int GuardarAsiento(db::Connection& c, const Guardado& g) {
    if (!fmt::sameCents(Descuadre(g.filas), 0)) throw db::Error(QStringLiteral("El asiento está descuadrado"));
    db::Transaction t(c);
    int nas = g.numero;
    if (!g.nuevo)
        EliminarAsiento(c, nas);
    else
        nas = SiguienteAsiento(c);
    const QString fecha = g.fecha.toString(Qt::ISODate);

    std::map<int, qint64> claves;  // line -> VAT key written
    // Lines count from 1 here, so line i is g.filas[i - 1]. VAT records are written before the
    // journal rows because those rows store the keys.
    for (int i = 1; i <= g.Dimens && i <= g.iva.Ultima(); ++i) {
        const Module1::LineaIVAPend& v = g.iva[i];
        if (v.IdIVA == 0 || i > int(g.filas.size())) continue;
        const qint64 clave = claveLibre(c, qint64(v.IdIVA));
        // The side is taken from the line's account as it now stands, not from the pending
        // record's CP.
        const QString cp = g.filas[i - 1][cNCuenta].trimmed().mid(1, 3) == u"477" ? QStringLiteral("C") : QStringLiteral("P");
        c.execute(QStringLiteral("INSERT INTO DatosIVA (IdIVA, NCuenta, CP, Fecha, NFactura, Base, Porcentaje, Cuota, "
                                 "ClaseIVA, LIVA, L347, TipOp, Retencion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {clave, v.NCuenta, cp, fecha, v.NFactura, fmt::roundCents(v.Base), v.Porcentaje,
                   fmt::roundCents(v.Cuota), v.ClaseIVA, v.LIVA ? 1 : 0, v.L347 ? 1 : 0, v.TipOp,
                   fmt::roundCents(v.Retencion)});
        claves[i] = clave;
    }

    int nap = 0;
    // Debits in the first pass, credits in the second. Lines of credit 100, debit 60 and debit 40
    // are stored as NAp 1 = 60, 2 = 40 and 3 = 100. A line with no amount gives no row, and one
    // with both would give a row in each pass.
    for (int pasada = 0; pasada < 2; ++pasada) {
        for (int i = 1; i <= int(g.filas.size()); ++i) {
            const Fila& f = g.filas[i - 1];
            const double importe = ValorCelda(f[pasada == 0 ? cDebe : cHaber]);
            if (fmt::sameCents(importe, 0)) continue;
            const QString cuenta = f[cNCuenta].trimmed();
            // Thrown before the commit, so the deletion and the rows written so far are undone
            // too.
            if (cuenta.isEmpty()) throw db::Error(QStringLiteral("La línea %1 no tiene cuenta.").arg(i));
            QVariant casN;
            if (!f[cCasacionN].isEmpty()) casN = f[cCasacionN].toInt();
            const double casH = ClaveDeTexto(f[cCasacionH]);
            const auto clave = claves.find(i);
            c.execute(QStringLiteral("INSERT INTO Diario (NAs, Fecha, NAp, Concepto, NCuenta, CasacionN, CasacionH, "
                                     "IdIVA, Documento, Sector, Debe, Haber) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {nas, fecha, ++nap, f[cConcepto].left(40).trimmed(), cuenta, casN, casH,
                       clave == claves.end() ? qint64(0) : clave->second, f[cDocumento], f[cSector],
                       pasada == 0 ? importe : 0.0, pasada == 0 ? 0.0 : importe});
            sumarMayor(c, cuenta, pasada == 0 ? importe : 0.0, pasada == 0 ? 0.0 : importe);
        }
    }
    t.commit();
    return nas;
}

// Mayor is left alone because its amounts do not depend on the date.
CambioFecha CambiarFecha(db::Connection& c, int nas, const QDate& fecha, const std::optional<QString>& sector) {
    CambioFecha r;
    db::Transaction t(c);
    const QString f = fecha.toString(Qt::ISODate);
    {
        // DISTINCT, so a key shared by several lines is updated once. A missing record is only
        // reported in faltaIVA and does not stop the change. The block closes the SELECT before
        // Diario, the table it reads, is updated.
        auto st = c.prepare(QStringLiteral("SELECT DISTINCT IdIVA FROM Diario WHERE NAs = ? AND IdIVA <> 0"));
        st.bind(1, nas);
        while (st.step())
            if (c.execute(QStringLiteral("UPDATE DatosIVA SET Fecha = ? WHERE IdIVA = ?"), {f, st.integer(0)}) == 0)
                r.faltaIVA = true;
    }
    // A given but empty sector clears it on every line; only std::nullopt leaves the sectors as
    // they are.
    if (sector)
        r.filas = c.execute(QStringLiteral("UPDATE Diario SET Fecha = ?, Sector = ? WHERE NAs = ?"), {f, *sector, nas});
    else
        r.filas = c.execute(QStringLiteral("UPDATE Diario SET Fecha = ? WHERE NAs = ?"), {f, nas});
    t.commit();
    return r;
}

}  // namespace journal::editor
