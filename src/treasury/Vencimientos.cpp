#include "treasury/Vencimientos.h"

#include "journal/DosApuntes.h"
#include "platform/cents.h"
#include "platform/format.h"
#include "platform/inputs.h"

#include <QFileInfo>
#include <cmath>

namespace treasury {

namespace {

QDate fechaIso(const QString& s) {
    if (s.size() < 10) return QDate();
    auto num = [&](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i) {
            const QChar c = s.at(i);
            if (!c.isDigit()) return -1;
            v = v * 10 + c.digitValue();
        }
        return v;
    };
    const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
    if (y < 0 || m < 0 || d < 0) return QDate();
    return QDate(y, m, d);
}

QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

QVariant nulo(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

bool saldada(const QString& situacion) {
    const QString s = situacion.trimmed();
    return s == u"Cobrado" || s == u"Pagado";
}

}  // namespace

std::vector<Vencimiento> LeerVencimientos(db::Connection& bavar, const FiltroVenc& f, const QDate& hoy) {
    const QDate desde = f.vencidos ? QDate(2000, 12, 31) : hoy;
    auto st = bavar.prepare(QStringLiteral(
        "SELECT IdVenc, Tipo, FechaE, FechaV, Forma, NCuenta1, NCuenta2, Concepto, Importe, Situacion, Documento, "
        "Remesa, Sector FROM Vencimientos WHERE "
        "(CASE WHEN ?1 IS NULL THEN NCuenta1 IS NOT NULL ELSE NCuenta1 = ?1 END) "
        "AND (Forma IS NULL OR ?2 IS NULL OR Forma = ?2) "
        "AND (?3 IS NULL OR (FechaV >= ?3 AND FechaV < ?4)) "
        "AND (Remesa IS NULL OR ?5 IS NULL OR fold(Remesa) LIKE fold(?5)) "
        "AND (CASE WHEN ?6 IS NULL THEN Situacion IS NOT NULL ELSE Situacion = ?6 END) "
        "AND FechaV >= ?7 AND (?8 IS NULL OR Tipo = ?8) ORDER BY FechaV"));
    auto opt = [](const std::optional<QString>& o) { return o ? QVariant(*o) : QVariant(); };
    st.bind(1, opt(f.subcuenta)).bind(2, opt(f.forma));
    if (f.fechas) st.bind(3, iso(f.fechas->first)).bind(4, iso(f.fechas->second.addDays(1)));
    else st.bind(3, QVariant()).bind(4, QVariant());
    st.bind(5, opt(f.remesa)).bind(6, opt(f.situacion)).bind(7, iso(desde));
    st.bind(8, f.tipo == u"Cobro" || f.tipo == u"Pago" ? QVariant(f.tipo) : QVariant());
    std::vector<Vencimiento> out;
    while (st.step()) {
        Vencimiento v;
        v.IdVenc = st.real(0);
        v.Tipo = st.text(1);
        v.FechaE = fechaIso(st.text(2));
        v.FechaV = fechaIso(st.text(3));
        v.Forma = st.value(4);
        v.NCuenta1 = st.text(5);
        v.NCuenta2 = st.text(6);
        v.Concepto = st.text(7);
        v.Importe = st.real(8);
        v.Situacion = st.value(9);
        v.Documento = st.value(10);
        v.Remesa = st.value(11);
        v.Sector = st.value(12);
        out.push_back(std::move(v));
    }
    return out;
}

QHash<QString, QString> NombresCuentas(db::Connection& ejercicio) {
    QHash<QString, QString> out;
    auto st = ejercicio.prepare(QStringLiteral("SELECT NCuenta, Cuenta FROM Cuentas"));
    while (st.step()) out.insert(st.text(0), st.text(1).trimmed());
    return out;
}

QColor ColorVencimiento(const QString& situacion, const QDate& fechaV, const QDate& hoy) {
    if (saldada(situacion)) return QColor(87, 176, 249);
    if (!fechaV.isValid()) return QColor();
    if (fechaV == hoy) return QColor(255, 128, 0);
    if (fechaV < hoy) return QColor(255, 0, 0);
    if (fechaV.addDays(-8) < hoy) return QColor(255, 255, 0);
    return QColor(0, 255, 0);
}

QString TextoClave(double id) {
    QString s = QString::number(id, 'f', QLocale::FloatingPointShortest);
    if (!inputs::PuntoDecimal()) s.replace(u'.', u',');
    return s;
}

std::optional<double> ClaveDeTexto(const QString& texto) {
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString FechaCorta(const QDate& d) {
    if (!d.isValid()) return QString();
    char b[10];
    const int dd = d.day(), mm = d.month(), yy = d.year();
    b[0] = char('0' + dd / 10); b[1] = char('0' + dd % 10); b[2] = '/';
    b[3] = char('0' + mm / 10); b[4] = char('0' + mm % 10); b[5] = '/';
    b[6] = char('0' + yy / 1000 % 10); b[7] = char('0' + yy / 100 % 10);
    b[8] = char('0' + yy / 10 % 10); b[9] = char('0' + yy % 10);
    return QString::fromLatin1(b, 10);
}

QDate LeerFechaCorta(const QString& texto) {
    const QString t = texto.trimmed();
    const QStringList p = t.split(u'/');
    if (p.size() != 3) return QDate();
    bool a, b, c;
    const int d = p[0].toInt(&a), m = p[1].toInt(&b);
    int y = p[2].toInt(&c);
    if (!a || !b || !c) return QDate();
    if (p[2].size() <= 2) y += y < 30 ? 2000 : 1900;
    return QDate(y, m, d);
}

QString FilaGrid(const Vencimiento& v, const QHash<QString, QString>& nombres, bool* faltaCuenta) {
    auto nombre = [&](const QString& n) {
        if (n.isEmpty()) return QString();
        auto it = nombres.constFind(n);
        if (it == nombres.constEnd()) {
            if (faltaCuenta) *faltaCuenta = true;
            return QString();
        }
        return *it;
    };
    const QChar t = u'\t';
    QString s;
    s.reserve(160);
    s += t;
    s += FechaCorta(v.FechaV); s += t;
    s += v.Tipo; s += t;
    s += v.Forma.toString(); s += t;
    s += nombre(v.NCuenta1); s += t;
    s += v.Concepto.trimmed(); s += t;
    s += nombre(v.NCuenta2); s += t;
    s += fmt::standardCents(fmt::cents(v.Importe)); s += t;
    s += v.Situacion.toString(); s += t;
    s += v.Documento.toString().trimmed(); s += t;
    s += v.Remesa.toString().trimmed(); s += t;
    s += v.Sector.toString(); s += t;
    s += FechaCorta(v.FechaE); s += t;
    s += v.NCuenta1; s += t;
    s += v.NCuenta2; s += t;
    s += TextoClave(v.IdVenc);
    return s;
}

qint64 TotalCentimos(const std::vector<Vencimiento>& filas) {
    qint64 total = 0;
    for (const Vencimiento& v : filas) total += v.Tipo == u"Cobro" ? fmt::cents(v.Importe) : -fmt::cents(v.Importe);
    return total;
}

double AnadirVencimiento(db::Connection& bavar, Vencimiento v, const QDateTime& ahora) {
    static const QDate origen(1899, 12, 30);
    const double dia = double(origen.daysTo(ahora.date())) + ahora.time().msecsSinceStartOfDay() / 86400000.0;
    // Nine decimals, as the key has always been written; a key taken moves on.
    qint64 nanos = std::llround(dia * 1e9);
    db::Transaction t(bavar);
    auto libre = bavar.prepare(QStringLiteral("SELECT 1 FROM Vencimientos WHERE IdVenc = ?"));
    for (;; ++nanos) {
        const double id = ClaveDeTexto(QString::number(nanos / 1000000000) + u'.' +
                                       QStringLiteral("%1").arg(nanos % 1000000000, 9, 10, QChar(u'0')))
                              .value_or(0);
        libre.reset();
        libre.bind(1, id);
        if (!libre.step()) {
            v.IdVenc = id;
            break;
        }
    }
    bavar.execute(QStringLiteral("INSERT INTO Vencimientos (IdVenc, Tipo, FechaE, FechaV, Forma, NCuenta1, NCuenta2, "
                                 "Concepto, Importe, Situacion, Documento, Remesa, Sector) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {v.IdVenc, v.Tipo, iso(v.FechaE), iso(v.FechaV), v.Forma, v.NCuenta1, v.NCuenta2, v.Concepto,
                   fmt::roundCents(v.Importe), v.Situacion, nulo(v.Documento.toString()), nulo(v.Remesa.toString()),
                   nulo(v.Sector.toString())});
    t.commit();
    return v.IdVenc;
}

bool ModificarVencimiento(db::Connection& bavar, double id, const Vencimiento& v) {
    return bavar.execute(QStringLiteral("UPDATE Vencimientos SET FechaV = ?, FechaE = ?, Tipo = ?, Forma = ?, "
                                        "NCuenta1 = ?, NCuenta2 = ?, Concepto = ?, Situacion = ?, Importe = ?, "
                                        "Documento = ?, Remesa = ?, Sector = ? WHERE IdVenc = ?"),
                         {iso(v.FechaV), iso(v.FechaE), v.Tipo, v.Forma, v.NCuenta1, v.NCuenta2, v.Concepto,
                          v.Situacion, fmt::roundCents(v.Importe), v.Documento.toString(), v.Remesa.toString(),
                          v.Sector.toString().trimmed().isEmpty() ? QString() : v.Sector.toString(), id}) > 0;
}

bool EliminarVencimiento(db::Connection& bavar, double id) {
    return bavar.execute(QStringLiteral("DELETE FROM Vencimientos WHERE IdVenc = ?"), {id}) > 0;
}

int EliminarSaldados(db::Connection& bavar) {
    return bavar.execute(QStringLiteral("DELETE FROM Vencimientos WHERE Situacion IN ('Cobrado', 'Pagado')"));
}

int EliminarAnteriores(db::Connection& bavar, const QDate& corte) {
    return bavar.execute(QStringLiteral("DELETE FROM Vencimientos WHERE FechaV < ?"), {iso(corte)});
}

QDate CorteMeses(const QDate& hoy, int meses) { return hoy.addMonths(-meses); }

QString SituacionSaldada(const QString& tipo) {
    return tipo == u"Cobro" ? QStringLiteral("Cobrado") : QStringLiteral("Pagado");
}

ResultadoConta ContabilizarVencimiento(db::Connection& ejercicio, const QString& rutaBavar, const QString& claveBD,
                                       const Contabilizacion& d) {
    ResultadoConta r;
    const QString tipo = d.tipo.trimmed();
    if (tipo != u"Cobro" && tipo != u"Pago") return {EstadoConta::TipoNoValido, 0};
    bool ok = false;
    const double importe = fmt::roundCents(fmt::parseNumber(d.importe.trimmed(), &ok));
    if (!ok || !(importe > 0) || !fmt::amountInRange(importe)) return {EstadoConta::ImporteNoValido, 0};
    const std::optional<double> clave = ClaveDeTexto(d.clave);
    if (!clave) return {EstadoConta::NoEncontrado, 0};

    // Attaching a missing file would make an empty one.
    if (!QFileInfo(rutaBavar).isFile()) return {EstadoConta::SinEmpresa, 0};
    try {
        ejercicio.attach(rutaBavar, claveBD, QStringLiteral("emp"));
        ejercicio.scalar(QStringLiteral("SELECT count(*) FROM emp.sqlite_master"));
    } catch (const db::Error&) {
        try { ejercicio.detach(QStringLiteral("emp")); } catch (const db::Error&) {}
        return {EstadoConta::SinEmpresa, 0};
    }
    struct Soltar {
        db::Connection& c;
        ~Soltar() {
            try { c.detach(QStringLiteral("emp")); } catch (const db::Error&) {}
        }
    } soltar{ejercicio};

    db::Transaction t(ejercicio);
    const QVariant situacion =
        ejercicio.scalar(QStringLiteral("SELECT COALESCE(Situacion, '') FROM emp.Vencimientos WHERE IdVenc = ?"), {*clave});
    if (situacion.isNull()) return {EstadoConta::NoEncontrado, 0};
    if (saldada(situacion.toString())) return {EstadoConta::YaSaldado, 0};

    journal::DosApuntes a;
    a.fecha = d.fecha;
    a.concepto = d.concepto;
    a.documento = d.documento;
    a.sector = d.sector;
    a.importe = importe;
    // A collection debits the cash or bank and credits the customer; a payment the reverse.
    const bool cobro = tipo == u"Cobro";
    a.cuentaDebe = cobro ? d.cuentaCaja : d.cuentaTercero;
    a.cuentaHaber = cobro ? d.cuentaTercero : d.cuentaCaja;
    a.debePrimero = cobro;
    r.asiento = journal::EscribirDosApuntes(ejercicio, a);
    ejercicio.execute(QStringLiteral("UPDATE emp.Vencimientos SET Situacion = ? WHERE IdVenc = ?"),
                      {SituacionSaldada(tipo), *clave});
    t.commit();
    return r;
}

}  // namespace treasury
