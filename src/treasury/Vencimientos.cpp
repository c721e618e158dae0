/*
 * Reads, writes and posts the due dates kept in Vencimientos. LeerRegistro turns a filter into SQL
 * conditions and builds the grid rows, colours, keys and total in one pass, taking account names
 * from the map that NombresCuentas reads beforehand. A row is known by its real-number key, which
 * travels through the grid as text and returns through ClaveDeTexto. ContabilizarVencimiento works
 * from the grid's texts: it writes the journal entry and marks the due date as settled in one
 * transaction over two files.
 */
#include "treasury/Vencimientos.h"

#include "journal/DosApuntes.h"
#include "platform/cents.h"
#include "platform/format.h"
#include "platform/inputs.h"

#include <QFileInfo>
#include <cmath>

namespace treasury {

namespace {

// ISO texts sort as their dates do, which the comparisons in SQL and in LeerRegistro rely on.
QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

QVariant nulo(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

bool saldada(const QString& situacion) {
    const QString s = situacion.trimmed();
    return s == u"Cobrado" || s == u"Pagado";
}

}  // namespace

namespace {

// The filter's conditions over Vencimientos as v, with its values in order.
QString Condiciones(const FiltroVenc& f, const QDate& hoy, QVariantList& valores) {
    // This lower limit applies as well as any date range: a range that begins before today still
    // loses its overdue rows unless vencidos is set.
    const QDate desde = f.vencidos ? QDate(2000, 12, 31) : hoy;
    auto opt = [](const std::optional<QString>& o) { return o ? QVariant(*o) : QVariant(); };
    // The order here is that of ?1 to ?8 in the conditions. The range's end is moved to the next
    // day and compared with "<", so for an end of 31/03 a stored 2024-03-31 with a time after it
    // still passes.
    valores = {opt(f.subcuenta), opt(f.forma),
               f.fechas ? QVariant(iso(f.fechas->first)) : QVariant(),
               f.fechas ? QVariant(iso(f.fechas->second.addDays(1))) : QVariant(),
               opt(f.remesa), opt(f.situacion), iso(desde),
               f.tipo == u"Cobro" || f.tipo == u"Pago" ? QVariant(f.tipo) : QVariant()};
    // With no subaccount or state chosen, rows where that column is NULL are still left out. A
    // NULL due date never passes either, as its comparison with ?7 is not true.
    return QStringLiteral(
        "(CASE WHEN ?1 IS NULL THEN v.NCuenta1 IS NOT NULL ELSE v.NCuenta1 = ?1 END) "
        "AND (v.Forma IS NULL OR ?2 IS NULL OR v.Forma = ?2) "
        "AND (?3 IS NULL OR (v.FechaV >= ?3 AND v.FechaV < ?4)) "
        "AND (v.Remesa IS NULL OR ?5 IS NULL OR fold(v.Remesa) LIKE fold(?5)) "
        "AND (CASE WHEN ?6 IS NULL THEN v.Situacion IS NOT NULL ELSE v.Situacion = ?6 END) "
        "AND v.FechaV >= ?7 AND (?8 IS NULL OR v.Tipo = ?8)");
}

}  // namespace

// Numbers are kept untrimmed, so a lookup needs the same bytes. If a number appears twice, the
// last one read stays.
Nombres NombresCuentas(db::Connection& ejercicio) {
    Nombres out;
    auto st = ejercicio.prepare(QStringLiteral("SELECT NCuenta, Cuenta FROM Cuentas"));
    while (st.step()) out.insert(st.utf8(0).toByteArray(), st.utf8(1).trimmed().toByteArray());
    return out;
}

Registro LeerRegistro(db::Connection& bavar, const FiltroVenc& f, const QDate& hoy, const Nombres* nombres) {
    QVariantList valores;
    const QString donde = Condiciones(f, hoy, valores);
    auto st = bavar.prepare(QStringLiteral("SELECT v.IdVenc, v.Tipo, v.FechaV, v.Forma, v.NCuenta1, v.Concepto, "
                                           "v.NCuenta2, v.Importe, v.Situacion, v.Documento, v.Remesa, v.Sector, "
                                           "v.FechaE FROM Vencimientos v WHERE ") +
                            donde + QStringLiteral(" ORDER BY v.FechaV"));
    st.bindAll(valores);
    // The limit is eight days on because it is compared with "<": if today is the 10th, the 11th
    // to the 17th are yellow and the 18th is green. ColorVencimiento must give the same result.
    const QByteArray hoyIso = iso(hoy).toLatin1(), semanaIso = iso(hoy.addDays(8)).toLatin1();
    const QColor azul(87, 176, 249), naranja(255, 128, 0), rojo(255, 0, 0), amarillo(255, 255, 0), verde(0, 255, 0);
    const char sep = inputs::PuntoDecimal() ? '.' : ',';
    Registro r;
    // Each row is put together in UTF-8 straight from the engine's texts and
    // made a QString once.
    QByteArray fila;
    fila.reserve(512);
    auto nombre = [&](QByteArrayView n) {
        if (!nombres || n.isEmpty()) return;
        // Wraps the bytes without copying them; the temporary key is used for this lookup only.
        const auto it = nombres->constFind(QByteArray::fromRawData(n.data(), n.size()));
        if (it != nombres->constEnd()) fila += *it;
        else ++r.faltanCuentas;
    };
    // Turns 2024-03-10 into 10/03/2024 by position and ignores whatever follows the tenth
    // character. A shorter text leaves the cell empty.
    auto fecha = [&](QByteArrayView d) {
        if (d.size() < 10) return;
        const char t[10] = {d[8], d[9], '/', d[5], d[6], '/', d[0], d[1], d[2], d[3]};
        fila.append(t, 10);
    };
    while (st.step()) {
        const double id = st.real(0);
        const QByteArrayView tipo = st.utf8(1);
        const QByteArrayView fv = st.utf8(2);
        const QByteArrayView n1 = st.utf8(4), n2 = st.utf8(6);
        const qint64 c = fmt::cents(st.real(7));
        const QByteArrayView situacion = st.utf8(8);
        // Summed in whole cents, so no rounding error builds up: a collection of 100,00 and a
        // payment of 30,25 give 10000 - 3025 = 6975. Any type other than exactly "Cobro" is
        // subtracted.
        r.totalCentimos += tipo == "Cobro" ? c : -c;
        fila.clear();
        // The leading tab leaves the first column, vConta, empty. From here the cells must follow
        // the order of ColVenc, with one tab between each two.
        fila += '\t';
        fecha(fv);
        fila += '\t';
        fila += tipo;
        fila += '\t';
        fila += st.utf8(3);
        fila += '\t';
        nombre(n1);
        fila += '\t';
        fila += st.utf8(5).trimmed();
        fila += '\t';
        nombre(n2);
        fila += '\t';
        char buf[32];
        char* const fin = buf + sizeof buf;
        // The digits are written backwards from the end of the buffer, and the returned pointer
        // marks where they begin.
        const char* ini = fmt::writeStandardCents(c, fin);
        fila.append(ini, fin - ini);
        fila += '\t';
        fila += situacion;
        fila += '\t';
        fila += st.utf8(9).trimmed();
        fila += '\t';
        fila += st.utf8(10).trimmed();
        fila += '\t';
        fila += st.utf8(11);
        fila += '\t';
        fecha(st.utf8(12));
        fila += '\t';
        fila += n1;
        fila += '\t';
        fila += n2;
        fila += '\t';
        // Remembers where the key starts, so that the change of separator below cannot touch a
        // point in the concept or another earlier cell.
        const qsizetype clave = fila.size();
        fila += QByteArray::number(id, 'f', QLocale::FloatingPointShortest);
        if (sep == ',') {
            const qsizetype p = fila.indexOf('.', clave);
            if (p >= 0) fila[p] = ',';
        }
        r.lineas << QString::fromUtf8(fila);
        r.claves.push_back(id);
        // ISO dates compare as texts.
        const QByteArrayView dia = fv.first(std::min<qsizetype>(10, fv.size()));
        const QByteArrayView s = situacion.trimmed();
        QColor color;
        // The settled state is tested first, so a collected or paid row is blue even when its date
        // is past.
        if (s == "Cobrado" || s == "Pagado") color = azul;
        else if (dia == hoyIso) color = naranja;
        else if (dia < hoyIso) color = rojo;
        else if (dia < semanaIso) color = amarillo;
        else color = verde;
        r.colores.push_back(color);
        // The row is already in the list, so its size is the row number counted from 1, and 0 can
        // mean that none was found yet. As rows come by date, the first hit is the earliest.
        if (!r.primera && dia >= hoyIso) r.primera = int(r.lineas.size());
    }
    return r;
}

// The same colours as in LeerRegistro, for a single row; a change to the limits must be made in
// both. The state is looked at before the date, so a settled row is blue even without a valid one.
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
    // d/m/y without splitting: the grid recolours every row with it.
    int partes[3] = {0, 0, 0}, digitos[3] = {0, 0, 0}, n = 0;
    for (const QChar ch : QStringView(texto).trimmed()) {
        if (ch == u'/') {
            if (++n > 2) return QDate();
        } else if (ch.isDigit() && digitos[n] < 4) {
            partes[n] = partes[n] * 10 + ch.digitValue();
            ++digitos[n];
        } else {
            return QDate();
        }
    }
    // Exactly two slashes and at least one digit in each part are required.
    if (n != 2 || !digitos[0] || !digitos[1] || !digitos[2]) return QDate();
    int y = partes[2];
    // Years of one or two digits are completed: 5/3/24 becomes 2024 and 5/3/75 becomes 1975.
    // Longer ones stay as typed. QDate makes an impossible day, such as 31/2, invalid.
    if (digitos[2] <= 2) y += y < 30 ? 2000 : 1900;
    return QDate(y, partes[1], partes[0]);
}

// The key counts days from 30/12/1899 with the time as a fraction: noon on 1 January 2024 is
// 45292.5. It is handled as a whole number of 1e-10 days, so that moving on to the next key is an
// exact step.
double AnadirVencimiento(db::Connection& bavar, Vencimiento v, const QDateTime& ahora) {
    static const QDate origen(1899, 12, 30);
    const double dia = double(origen.daysTo(ahora.date())) + ahora.time().msecsSinceStartOfDay() / 86400000.0;
    // Nine decimals and a tenth when it is not zero, as the key has always
    // been written; a key taken moves on by a tenth.
    qint64 decimas = std::llround(dia * 1e10);
    db::Transaction t(bavar);
    auto libre = bavar.prepare(QStringLiteral("SELECT 1 FROM Vencimientos WHERE IdVenc = ?"));
    for (;; ++decimas) {
        // The fraction is padded to ten digits: one second past midnight leaves 115741, which must
        // read .0000115741 and not .115741.
        QString texto = QString::number(decimas / 10000000000) + u'.' +
                        QStringLiteral("%1").arg(decimas % 10000000000, 10, 10, QChar(u'0'));
        if (texto.endsWith(u'0')) texto.chop(1);
        const double id = ClaveDeTexto(texto).value_or(0);
        // The statement is used again on each turn, and SQLite takes new values only after a
        // reset.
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

// The key itself is not changed. It is compared as a real number, so id must be exactly the stored
// value. A sector of blanks alone is emptied, while document and remittance keep theirs.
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

bool ExisteVencimiento(db::Connection& bavar, double id) {
    return bavar.scalar(QStringLiteral("SELECT COUNT(*) FROM Vencimientos WHERE IdVenc = ?"), {id}).toInt() > 0;
}

int EliminarSaldados(db::Connection& bavar) {
    return bavar.execute(QStringLiteral("DELETE FROM Vencimientos WHERE Situacion IN ('Cobrado', 'Pagado')"));
}

// Settled or not, rows due before the cut-off go; one due on that very day stays, as does one
// without a due date.
int EliminarAnteriores(db::Connection& bavar, const QDate& corte) {
    return bavar.execute(QStringLiteral("DELETE FROM Vencimientos WHERE FechaV < ?"), {iso(corte)});
}

// When the target month is shorter, Qt takes its last day: three months before 31/05/2024 is
// 29/02/2024.
QDate CorteMeses(const QDate& hoy, int meses) { return hoy.addMonths(-meses); }

QString SituacionSaldada(const QString& tipo) {
    return tipo == u"Cobro" ? QStringLiteral("Cobrado") : QStringLiteral("Pagado");
}

ResultadoConta ContabilizarVencimiento(db::Connection& ejercicio, const QString& rutaBavar, const QString& claveBD,
                                       const Contabilizacion& d) {
    ResultadoConta r;
    // Any type but a collection posts as a payment: both lines carry the
    // same amount, so the entry balances whatever the type cell holds.
    const bool cobro = d.tipo.trimmed() == u"Cobro";
    bool ok = false;
    // The amount is checked before anything is attached or written, so a refusal or a throw from
    // here has nothing to undo.
    const double importe = fmt::roundCents(fmt::parseNumber(d.importe.trimmed(), &ok));
    if (!ok) throw db::Error(QStringLiteral("El importe '%1' no es un número.").arg(d.importe));
    if (!fmt::amountInRange(importe)) return {EstadoConta::ImporteNoValido, 0};
    // A key that cannot be read does not stop the posting; it ends as NoEncontrado below.
    const std::optional<double> clave = ClaveDeTexto(d.clave);

    // The company file is attached so that the due date's state goes in the
    // same transaction as the entry. One that does not open (attaching a
    // missing file would make an empty one) leaves the entry to go alone.
    bool empresa = QFileInfo(rutaBavar).isFile();
    if (empresa) {
        try {
            ejercicio.attach(rutaBavar, claveBD, QStringLiteral("emp"));
            // Reads the attached file's schema, so that an unreadable file shows up here and not
            // halfway through the posting.
            ejercicio.scalar(QStringLiteral("SELECT count(*) FROM emp.sqlite_master"));
        } catch (const db::Error&) {
            // The attach may have succeeded before the read failed, so the name emp is released
            // for the next posting. If it never attached, the error of this detach is of no
            // interest.
            try { ejercicio.detach(QStringLiteral("emp")); } catch (const db::Error&) {}
            empresa = false;
        }
    }
    // Declared before the transaction so that it is destroyed after it, also when an exception
    // leaves the function: SQLite does not detach a database still in use by an open transaction.
    // The destructor swallows errors because one thrown from it would end the program.
    struct Soltar {
        db::Connection& c;
        bool unida;
        ~Soltar() {
            if (!unida) return;
            try { c.detach(QStringLiteral("emp")); } catch (const db::Error&) {}
        }
    } soltar{ejercicio, empresa};

    db::Transaction t(ejercicio);
    journal::DosApuntes a;
    a.fecha = d.fecha;
    a.concepto = d.concepto;
    a.documento = d.documento;
    a.sector = d.sector;
    a.importe = importe;
    a.positivo = false;  // the amount as the cell reads, zero or negative included
    // A collection debits the cash or bank and credits the customer; a payment the reverse.
    a.cuentaDebe = cobro ? d.cuentaCaja : d.cuentaTercero;
    a.cuentaHaber = cobro ? d.cuentaTercero : d.cuentaCaja;
    a.debePrimero = cobro;
    // The collection or payment confirmed is posted even where its due date
    // can no longer be marked (deleted meanwhile, its file not opened): the
    // caller says that it was not marked.
    r.asiento = journal::EscribirDosApuntes(ejercicio, a);
    // The update runs inside the condition, only with the file attached and a readable key. If it
    // changes no row the state is NoEncontrado; otherwise estado keeps its initial Hecho.
    if (!empresa)
        r.estado = EstadoConta::SinEmpresa;
    else if (!clave || ejercicio.execute(QStringLiteral("UPDATE emp.Vencimientos SET Situacion = ? WHERE IdVenc = ?"),
                                         {SituacionSaldada(d.tipo.trimmed()), *clave}) == 0)
        r.estado = EstadoConta::NoEncontrado;
    t.commit();
    return r;
}

}  // namespace treasury
