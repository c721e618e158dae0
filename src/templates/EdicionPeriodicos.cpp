/*
 * Carries periodic entries between their stored rows and the text cells of the editor.
 * LeerPeriodico turns the rows of one name into grid texts. On the way back
 * ComprobarLineaPeriodica judges a line as typed, DescuadrePeriodico gives the difference between
 * the two sides, and PeriodicoDe parses the texts, throwing db::Error on a bad amount or date.
 * ReescribirPeriodico replaces the old rows with the new ones in one transaction. Clave holds the
 * name untrimmed, as it was used to find the rows.
 */
#include "templates/EdicionPeriodicos.h"

#include "journal/Periodicos.h"
#include "platform/cents.h"
#include "platform/format.h"
#include "shell/Module1.h"

namespace templates {

namespace {

QString corto(const QDate& d) { return d.isValid() ? fmt::formatDate(d, QStringLiteral("Short Date")) : QString(); }

// A stored date as the list shows it; a text that is no date as it stands.
QString cortoGuardado(const QString& iso) {
    // Only the first ten characters are parsed, so a time behind the date does no harm:
    // "2024-03-15 00:00:00" reads as 15 March 2024.
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    return d.isValid() ? corto(d) : iso;
}

std::optional<double> numero(const QString& t) {
    bool ok = false;
    const double v = fmt::parseNumber(t, &ok);
    if (!ok) return std::nullopt;
    return v;
}

// An amount cell ("standard" text; "" counts 0) as a number.
double importe(const QString& celda) {
    const QString t = celda.trimmed();
    if (t.isEmpty()) return 0;
    const auto v = numero(t);
    if (!v || !fmt::amountInRange(*v)) throw db::Error(QStringLiteral("El importe '%1' no es válido").arg(celda));
    return *v;
}

QDate fecha(const QString& texto) {
    const QDate d = Module1::FechaDeTexto(texto);
    if (!d.isValid()) throw db::Error(QStringLiteral("La fecha '%1' no es válida").arg(texto));
    return d;
}

}  // namespace

int PosicionPeriodicidad(int periodicidad) {
    for (int i = 0; i < 8; ++i)
        if (kPeriodicidades[i] == periodicidad) return i;
    return -1;
}

// The inverse of PosicionPeriodicidad. A value outside the table gives -1 there, and a position
// outside 0 to 7, such as that -1, gives 0 here.
int PeriodicidadDePosicion(int posicion) { return posicion >= 0 && posicion < 8 ? kPeriodicidades[posicion] : 0; }

std::vector<FilaListaPeriodicos> ListaPeriodicos(db::Connection& bavar) {
    std::vector<FilaListaPeriodicos> out;
    db::Statement s =
        bavar.prepare(QStringLiteral("SELECT FechaIni, FechaProx, Nombre, IdLinea FROM Periodicos ORDER BY IdLinea"));
    QString ultimo;
    while (s.step()) {
        if (s.isNull(2)) continue;
        const QString nombre = s.text(2);
        // An entry has one row per line, so a run of equal names is listed once, with the dates
        // and IdLinea of its first row. The comparison uses the untrimmed name and relies on the
        // rows of an entry following each other by IdLinea.
        if (nombre == ultimo) continue;
        out.push_back({cortoGuardado(s.text(0)), cortoGuardado(s.text(1)), nombre.trimmed(), s.integer(3)});
        ultimo = nombre;
    }
    return out;
}

std::optional<PeriodicoAbierto> LeerPeriodico(db::Connection& bavar, const QString& nombre,
                                              const std::function<QString(const QString&)>& nombreCuenta) {
    const std::vector<journal::FilaPeriodica> filas = journal::FilasPeriodico(bavar, nombre);
    if (filas.empty()) return std::nullopt;
    PeriodicoAbierto p;
    const journal::FilaPeriodica& f = filas.front();
    p.FechaProx = corto(f.FechaProx);
    p.FechaIni = corto(f.FechaIni);
    p.Nombre = nombre.trimmed();
    p.Clave = nombre;
    p.Sector = f.Sector.trimmed();
    p.Periodicidad = f.Periodicidad;
    const QString estandar = QStringLiteral("Standard");
    for (const journal::FilaPeriodica& r : filas)
        p.lineas.push_back({nombreCuenta(r.NCuenta), r.Concepto.trimmed(), fmt::formatNumber(r.Debe, estandar),
                            fmt::formatNumber(r.Haber, estandar), r.NCuenta, QString(), r.Documento});
    return p;
}

qint64 DescuadrePeriodico(const LineasPeriodicoGrid& lineas) {
    qint64 debe = 0, haber = 0;
    for (const LineaPeriodicoGrid& l : lineas) {
        const auto d = numero(Module1::FormatoImporte(l[kpDebe]));
        const auto h = numero(Module1::FormatoImporte(l[kpHaber]));
        // Cells that are empty, unreadable, zero or negative add nothing. Each amount becomes
        // whole cents before it is added, so 0.10 and 0.20 make exactly 30 with no binary
        // rounding.
        if (d && *d > 0) debe += fmt::cents(*d);
        if (h && *h > 0) haber += fmt::cents(*h);
    }
    // Positive when the Haber side is larger: 100.00 in Debe against 120.00 in Haber gives 2000.
    return haber - debe;
}

std::optional<RechazoLinea> ComprobarLineaPeriodica(bool hayCuenta, const QString& debe, const QString& haber) {
    if (!hayCuenta) return RechazoLinea{QStringLiteral("No ha seleccionado una cuenta."), 0};
    if (debe.isEmpty() && haber.isEmpty())
        return RechazoLinea{QStringLiteral("Tiene que introducir el importe, bien en el DEBE o en el HABER."), 5};
    const QString noValido = QStringLiteral("El importe introducido no es válido.");
    const auto d = numero(debe);
    const auto h = numero(haber);
    // Beyond the largest amount the sums in cents would no longer hold.
    if (!debe.isEmpty() && (!d || !fmt::amountInRange(*d))) return RechazoLinea{noValido, 5};
    if (!haber.isEmpty() && (!h || !fmt::amountInRange(*h))) return RechazoLinea{noValido, 6};
    // An empty cell counts as 0 here, and a 0 beside an amount is accepted: 50 and 0 pass, 50 and
    // 20 are refused.
    if (d.value_or(0) > 0 && h.value_or(0) > 0)
        return RechazoLinea{QStringLiteral("El importe hay que introducirlo sólo en el DEBE o en el HABER."), 5};
    return std::nullopt;
}

journal::Periodico PeriodicoDe(const PeriodicoEditado& e) {
    journal::Periodico p;
    // The key goes back untrimmed because ReescribirPeriodico deletes by this name. Without a key
    // the typed name is used, trimmed; with one, Nombre is not looked at.
    p.Nombre = e.Clave.isEmpty() ? e.Nombre.trimmed() : e.Clave;
    p.Periodicidad = e.Periodicidad;
    p.FechaIni = fecha(e.FechaIni);
    p.FechaProx = fecha(e.FechaProx);
    p.Sector = e.Sector;
    for (const LineaPeriodicoGrid& l : e.lineas)
        p.lineas.push_back({l[kpNCuenta], l[kpConcepto], importe(l[kpDebe]), importe(l[kpHaber]), l[kpDocumento]});
    return p;
}

int ReescribirPeriodico(db::Connection& bavar, const PeriodicoEditado& e) {
    // Built before the transaction begins, so a bad date or amount throws while the stored rows
    // are still untouched.
    const journal::Periodico p = PeriodicoDe(e);
    db::Transaction t(bavar);
    // The deletion has to come first: the new rows carry the same name and would otherwise be
    // deleted along with the old ones.
    const int borradas = journal::EliminarPeriodico(bavar, p.Nombre);
    journal::EscribirFilasPeriodico(bavar, p);
    t.commit();
    return borradas;
}

}  // namespace templates
