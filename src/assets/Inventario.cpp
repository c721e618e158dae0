/*
 * Reads and writes the company's asset register and its locations, and checks the edit panel's
 * data. LeerInventario combines a condition chosen by Condicion, the rows of ConInventario and the
 * subaccount names that LeerNombres took beforehand from the year's database. AnadirElemento and
 * ModificarElemento share one column list and one value list, which must stay in step. Dates are
 * stored as ISO text, so comparing them as text also orders them by date. The write functions do
 * not call Comprobar; running it first is up to the caller.
 */
#include "assets/Inventario.h"

#include "platform/db.h"
#include "platform/format.h"
#include "shell/Aparcada.h"

#include <QVariant>

namespace assets {

namespace {

// Empty or malformed text gives an invalid date, which FechaCelda shows as an empty cell.
QDate Fecha(const db::Statement& s, int col) { return QDate::fromString(s.text(col).trimmed(), Qt::ISODate); }

// A missing date is written as NULL; the disposal filters treat NULL and empty text alike.
QVariant FechaBD(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

QVariant TextoONulo(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// The columns of the add and the modify, in their order.
QVariantList Valores(const Elemento99& e) {
    // Fifteen values, in the order of kColumnas. True is stored as -1, but the readers here only
    // test for zero or not zero, so another nonzero value also counts as true.
    return {e.Nombre, e.Naturaleza, FechaBD(e.FechaAdq), e.Importe, e.Proveedor,
            e.NCentro ? QVariant(*e.NCentro) : QVariant(), FechaBD(e.FechaBaja), e.CausaBaja,
            e.Amortizable ? -1 : 0, e.Porcentaje, FechaBD(e.FinAmort), FechaBD(e.UltimaAmort), e.Amortizado,
            TextoONulo(e.SubctaAmort), TextoONulo(e.SubctaDota)};
}

// Keep the separator exactly a comma and one space: ModificarElemento replaces it to build its SET
// list. A new column also needs its value in Valores and one more placeholder in AnadirElemento.
const char* const kColumnas =
    "Nombre, Naturaleza, FechaAdq, Importe, Proveedor, NCentro, FechaBaja, CausaBaja, Amortizable, Porcentaje, "
    "FinAmort, UltimaAmort, Amortizado, SubctaAmort, SubctaDota";

// Parameter numbers are fixed by meaning: ?1 the location, ?2 and ?3 the limits of the year, ?4
// and ?5 the dates sought. LeerInventario searches the returned text for them to know what to
// bind, so a new condition must keep this numbering.
QString Condicion(Filtro f) {
    switch (f) {
    case Filtro::Todos: return QStringLiteral("1");
    case Filtro::DadosBaja: return QStringLiteral("COALESCE(FechaBaja, '') <> ''");
    case Filtro::NoDadosBaja: return QStringLiteral("COALESCE(FechaBaja, '') = ''");
    case Filtro::Amortizables: return QStringLiteral("COALESCE(Amortizable, 0) <> 0");
    case Filtro::NoAmortizables: return QStringLiteral("COALESCE(Amortizable, 0) = 0");
    // An element with neither amount nor depreciation falls here, since 0 >= 0.
    case Filtro::Amortizados: return QStringLiteral("COALESCE(Amortizado, 0) >= COALESCE(Importe, 0)");
    case Filtro::NoAmortizados: return QStringLiteral("COALESCE(Amortizado, 0) < COALESCE(Importe, 0)");
    case Filtro::Localizacion: return QStringLiteral("NCentro = ?1");
    case Filtro::ConAmortizacion: return QStringLiteral("UltimaAmort >= ?2 AND UltimaAmort <= ?3");
    case Filtro::SinAmortizacion:
        // Takes elements never depreciated and those last depreciated outside the year, whether
        // before or after it.
        return QStringLiteral("COALESCE(UltimaAmort, '') = '' OR UltimaAmort < ?2 OR UltimaAmort > ?3");
    case Filtro::AdquiridosEntre: return QStringLiteral("FechaAdq >= ?4 AND FechaAdq <= ?5");
    }
    return QStringLiteral("0");
}

}  // namespace

// Pads to eight digits, 12 becoming 00000012; a longer number is kept whole.
QString NumeroElemento(qint64 n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

QString FechaCelda(const QDate& d) { return d.isValid() ? fmt::formatDate(d, QStringLiteral("Short Date")) : QString(); }

QString ImporteCelda(double v) { return fmt::formatNumber(v, QStringLiteral("Standard")); }

// Keys are trimmed here and LeerInventario trims the subaccounts it looks up, so stray blanks on
// either side do not hide a match.
NombresCuentas LeerNombres(db::Connection& ejercicio) {
    NombresCuentas n;
    db::Statement s = ejercicio.prepare(QStringLiteral("SELECT NCuenta, Cuenta FROM Cuentas"));
    while (s.step()) n.insert(s.text(0).trimmed(), s.text(1).trimmed());
    return n;
}

QStringList CeldasElemento(qint64 NElemento, const Elemento99& e, const QString& localizacion,
                           const QString& nombreAmort, const QString& nombreDota) {
    // The cells follow ColInv and must match the row LeerInventario builds. Amounts are always
    // shown here, since Elemento99 holds plain numbers, whereas a NULL amount read there gives an
    // empty cell.
    return {NumeroElemento(NElemento), e.Nombre, e.Naturaleza, FechaCelda(e.FechaAdq), ImporteCelda(e.Importe),
            e.Proveedor, localizacion, FechaCelda(e.FechaBaja), e.CausaBaja,
            e.Amortizable ? QStringLiteral("SI") : QStringLiteral("NO"), ImporteCelda(e.Porcentaje),
            FechaCelda(e.FinAmort), FechaCelda(e.UltimaAmort), ImporteCelda(e.Amortizado), nombreAmort, nombreDota,
            e.SubctaAmort, e.SubctaDota};
}

Registro LeerInventario(db::Connection& bavar, const FiltroInv& f, const NombresCuentas& nombres) {
    // Without this check an invalid date would be bound as NULL, no comparison would hold, and the
    // list would come out empty without a word.
    if (f.filtro == Filtro::AdquiridosEntre && (!f.desde.isValid() || !f.hasta.isValid()))
        throw db::Error(QStringLiteral("Faltan las fechas entre las que se buscan los elementos."));
    db::Statement s = bavar.prepare(
        QStringLiteral("SELECT NElemento, Nombre, Naturaleza, FechaAdq, Importe, Proveedor, Localizacion, FechaBaja, "
                       "CausaBaja, Amortizable, Porcentaje, FinAmort, UltimaAmort, Amortizado, "
                       "COALESCE(SubctaAmort, ''), COALESCE(SubctaDota, '') FROM ConInventario WHERE ") +
        Condicion(f.filtro) + QStringLiteral(" ORDER BY NElemento"));
    const QString sql = Condicion(f.filtro);
    // With no location chosen NULL is bound, and since equality with NULL is never true, no row is
    // listed. Each group is bound only if its numbers occur in the condition, because the
    // statement has no such parameters otherwise.
    if (sql.contains(u"?1")) s.bind(1, f.centro ? QVariant(*f.centro) : QVariant());
    if (sql.contains(u"?2")) {
        s.bind(2, FechaBD(f.inicioEjercicio));
        s.bind(3, FechaBD(f.finEjercicio));
    }
    if (sql.contains(u"?4")) {
        s.bind(4, FechaBD(f.desde));
        s.bind(5, FechaBD(f.hasta));
    }
    Registro r;
    QStringList celdas;
    // An empty subaccount means none and is not reported. An unknown one leaves the name cell
    // empty and goes into faltan, so an element lacking both names adds two entries.
    auto nombre = [&](const QString& n) {
        if (n.isEmpty()) return QString();
        const auto it = nombres.constFind(n);
        if (it != nombres.constEnd()) return *it;
        r.faltan << n;  // once per subaccount per element, as the rows are read
        return QString();
    };
    while (s.step()) {
        const auto fecha = [&](int c) { return FechaCelda(Fecha(s, c)); };
        const auto importe = [&](int c) { return s.isNull(c) ? QString() : ImporteCelda(s.real(c)); };
        const QString amort = s.text(14).trimmed(), dota = s.text(15).trimmed();
        celdas = {NumeroElemento(s.integer(0)), s.text(1), s.text(2), fecha(3), importe(4), s.text(5), s.text(6),
                  fecha(7), s.text(8), s.integer(9) == 0 ? QStringLiteral("NO") : QStringLiteral("SI"), importe(10),
                  fecha(11), fecha(12), importe(13), nombre(amort), nombre(dota), amort, dota};
        r.lineas << celdas.join(u'\t');
    }
    return r;
}

qint64 AnadirElemento(db::Connection& bavar, const Elemento99& e) {
    db::Transaction t(bavar);
    // MAX over an empty table is NULL, which converts to 0, so the first number is 1. Deleting the
    // highest number frees it: of 1, 2, 3, deleting 3 makes the next one 3 again, while deleting 2
    // makes it 4.
    const qint64 n = bavar.scalar(QStringLiteral("SELECT MAX(NElemento) as MaxElemento FROM Inventario")).toLongLong() + 1;
    QVariantList v = Valores(e);
    v.prepend(n);
    bavar.execute(QStringLiteral("INSERT INTO Inventario (NElemento, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                 "?, ?, ?, ?)")
                      .arg(QLatin1String(kColumnas)),
                  v);
    t.commit();
    return n;
}

bool ModificarElemento(db::Connection& bavar, qint64 NElemento, const Elemento99& e) {
    QVariantList v = Valores(e);
    v << NElemento;
    QString sets = QLatin1String(kColumnas);
    // Turns "Nombre, Naturaleza" into "Nombre = ?, Naturaleza". No separator follows the last
    // column, so the format string below supplies its " = ?". The element number is bound last,
    // for the WHERE.
    sets.replace(QStringLiteral(", "), QStringLiteral(" = ?, "));
    return bavar.execute(QStringLiteral("UPDATE Inventario SET %1 = ? WHERE NElemento = ?").arg(sets), v) > 0;
}

bool EliminarElemento(db::Connection& bavar, qint64 NElemento) {
    return bavar.execute(QStringLiteral("DELETE FROM Inventario WHERE NElemento = ?"), {NElemento}) > 0;
}

int EliminarDadosBaja(db::Connection& bavar) {
    // Uses the same test as the DadosBaja filter, so an empty text does not count as a disposal
    // date.
    return bavar.execute(QStringLiteral("DELETE FROM Inventario WHERE COALESCE(FechaBaja, '') <> ''"));
}

std::vector<Centro> LeerCentros(db::Connection& bavar, bool porNombre) {
    // Equal names are ordered by number, which keeps the list stable between readings.
    db::Statement s = bavar.prepare(QStringLiteral("SELECT NCentro, Localizacion FROM Centros ORDER BY ") +
                                    (porNombre ? QStringLiteral("Localizacion, NCentro") : QStringLiteral("rowid")));
    std::vector<Centro> v;
    while (s.step()) v.push_back({s.integer(0), s.text(1)});
    return v;
}

bool CentroExiste(db::Connection& bavar, qint64 NCentro) {
    // A query without rows gives a null value, which is how absence is told from the constant 1.
    return !bavar.scalar(QStringLiteral("SELECT 1 FROM Centros WHERE NCentro = ?"), {NCentro}).isNull();
}

qint64 AnadirCentro(db::Connection& bavar, const QString& nombre) {
    bavar.execute(QStringLiteral("INSERT INTO Centros (Localizacion) VALUES (?)"), {nombre});
    // Must be read straight after the insert: another insert on this connection would replace it.
    return bavar.lastInsertRowId();
}

bool RenombrarCentro(db::Connection& bavar, qint64 NCentro, const QString& nombre) {
    return bavar.execute(QStringLiteral("UPDATE Centros SET Localizacion = ? WHERE NCentro = ?"), {nombre, NCentro}) > 0;
}

BajaCentro EliminarCentro(db::Connection& bavar, qint64 NCentro) {
    // The check for use and the delete share one transaction, so no element can be placed there in
    // between. Both early returns leave before the commit, when nothing has been changed.
    db::Transaction t(bavar);
    if (!bavar.scalar(QStringLiteral("SELECT 1 FROM Inventario WHERE NCentro = ? LIMIT 1"), {NCentro}).isNull())
        return BajaCentro::EnUso;
    if (bavar.execute(QStringLiteral("DELETE FROM Centros WHERE NCentro = ?"), {NCentro}) == 0)
        return BajaCentro::NoEncontrado;
    t.commit();
    return BajaCentro::Hecha;
}

Cuentas99 CuentasDe(db::Connection& ejercicio, const QString& prefijo, int ejercicio_) {
    db::Statement s = ejercicio.prepare(QStringLiteral(
        "SELECT NCuenta, Cuenta, Aparcada, Desde FROM Cuentas WHERE substr(NCuenta, 1, 3) = ? ORDER BY Cuenta, NCuenta"));
    s.bind(1, prefijo);
    Cuentas99 c;
    while (s.step()) {
        // Set before the parked test, so the caller can tell a chart without such subaccounts from
        // one where all are parked: the latter gives hay true and empty lists.
        c.hay = true;
        if (Module1::SubcuentaAparcada(s.integer(2) != 0, s.integer(3), ejercicio_)) continue;
        // numeros and nombres grow together, so one index serves both lists.
        c.numeros << s.text(0).trimmed();
        c.nombres << s.text(1).trimmed();
    }
    return c;
}

Fallo Comprobar(const Panel& p, bool modificar, const QDate& finEjercicio, int desde, int hasta) {
    const bool si = p.amortizable == u"SI", no = p.amortizable == u"NO";
    // The position in this table plus one is the test's number, which callers use in desde and
    // hasta. The empty entry 14 never fails and keeps 15 and 16 in place, so a caller can run 1 to
    // 13, ask its questions, and go on from 15. Tests on dates pass when the date is missing.
    const struct {
        bool falla;
        const char* mensaje;
        Campo campo;
    } pruebas[] = {
        {modificar && !p.cargado, "Haga primero doble clic sobre el vencimiento que quiere modificar.", Campo::Ninguno},
        {p.nombre.isEmpty(), "Tiene que introducir el nombre del elemento.", Campo::Nombre},
        {!p.naturaleza, "Tiene que seleccionar la Naturaleza del elemento", Campo::Naturaleza},
        {p.fechaAdq.isValid() && p.fechaAdq > finEjercicio,
         "La fecha de adquisición del elemento es posterior a la de finalización del ejercio.", Campo::FechaAdq},
        {p.fechaAdq.isValid() && p.finAmort.isValid() && p.fechaAdq >= p.finAmort,
         "La fecha de Fin de amortización tiene que ser posterior a la de adquisición del elemento.", Campo::FinAmort},
        {p.importe.isEmpty(), "Tiene que introducir el Importe de adquisición del elemento.", Campo::Importe},
        {!p.localizacion,
         "Tiene que introducir el Centro donde se localiza el elemento. Para dar de alta un Centro, teniendo el cursor "
         "en el campo Localización pulse la tecla +.",
         Campo::Localizacion},
        {!modificar && p.fechaBaja.isValid(), "No introduzca la Fecha de baja del elemento cuando lo está creando.",
         Campo::FechaBaja},
        {modificar && p.causa && !p.fechaBaja.isValid(),
         "Si el elemento se va a dar de baja debe introducir antes la fecha de su baja.", Campo::FechaBaja},
        {modificar && p.fechaBaja.isValid() && !p.causa,
         "Si el elemento está dado de baja debe introducir la causa de dicha baja.", Campo::Causa},
        {!si && !no, "Tiene que seleccionar si el elemento es amortizable", Campo::Amortizable},
        {si && p.porcentaje.isEmpty(),
         "Si el elemento es amortizable debe introducir el porcentaje de amortización anual.", Campo::Porcentaje},
        {no && !p.porcentaje.isEmpty(),
         "Si el elemento no es amortizable no debe introducir el porcentaje de amortización anual.", Campo::Porcentaje},
        {false, "", Campo::Ninguno},  // 14: the questions of the window
        {si && !p.subctaAmort,
         "Tiene que seleccionar la Subcuenta de amortización. Primero seleccione el Area a la que pertenece",
         Campo::SubctaAmort},
        {si && !p.subctaDota,
         "Tiene que seleccionar la Subcuenta de dotación. Primero seleccione el Area a la que pertenece",
         Campo::SubctaDota},
    };
    // The range is clamped to the table, and the first failure wins, so the order of the entries
    // decides which message is shown.
    for (int i = std::max(desde, 1); i <= std::min(hasta, 16); ++i) {
        const auto& t = pruebas[i - 1];
        if (t.falla) return {i, QString::fromUtf8(t.mensaje), t.campo};
    }
    return {};
}

double LeerCampo(const QString& texto) {
    if (texto.trimmed().isEmpty()) return 0;
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw db::Error(QStringLiteral("El número ") + texto + QStringLiteral(" no es válido."));
    return v;
}

}  // namespace assets
