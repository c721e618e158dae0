#include "yearend/Cierre.h"

#include "journal/ElimAsiento.h"
#include "journal/Limites.h"
#include "platform/cents.h"
#include "platform/format.h"
#include "shell/DatabaseFiles.h"
#include "yearend/Conversion.h"
#include "yearend/Traslados.h"

#include <algorithm>

namespace yearend {

namespace {

const QString kResultado = QStringLiteral("012900002");
const QString kRemanente = QStringLiteral("012000103");
const QString kNegativos = QStringLiteral("012100104");

// The schema's tables, "esquema.Tabla"; the schema names are our own.
QString T(const QString& esquema, const char* tabla) { return esquema + u'.' + QLatin1String(tabla); }

double Euros(qint64 centimos) { return double(centimos) / 100.0; }

int MaxAsiento(db::Connection& c, const QString& e) {
    return int(c.scalar(QStringLiteral("SELECT COALESCE(MAX(NAs), 0) FROM %1").arg(T(e, "Diario"))).toLongLong());
}

int SiguienteAsiento(db::Connection& c, const QString& e) { return journal::SiguienteAsiento(c, T(e, "Diario")); }

void AseguraSubcuenta(db::Connection& c, const QString& e, const QString& numero, const QString& nombre) {
    c.execute(QStringLiteral("INSERT INTO %1 (NCuenta, Cuenta, NGrupo) SELECT ?1, ?2, ?3 "
                             "WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE NCuenta = ?1)")
                  .arg(T(e, "Cuentas")),
              {numero, nombre, numero.left(4)});
}

// Writes the lines of one entry and moves each balance row by its line.
class Escritor {
public:
    Escritor(db::Connection& c, const QString& e)
        : c_(c),
          linea_(c.prepare(QStringLiteral("INSERT INTO %1 (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Clase) "
                                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
                               .arg(T(e, "Diario")))),
          saldo_(c.prepare(QStringLiteral("UPDATE %1 SET SaldoD = SaldoD + ?1, SaldoH = SaldoH + ?2 WHERE NCuenta = ?3")
                               .arg(T(e, "Mayor")))),
          nuevo_(c.prepare(QStringLiteral("INSERT INTO %1 (NCuenta, SaldoD, SaldoH) VALUES (?3, ?1, ?2)").arg(T(e, "Mayor")))) {}

    void Escribir(const Asiento& a, const QDate& fecha, const QString& concepto, const QString& clase) {
        const QString dia = fecha.toString(Qt::ISODate);
        int nap = 0;
        for (const Apunte& l : a.lineas) {
            linea_.bindAll({a.NAs, ++nap, dia, l.NCuenta, concepto, l.Debe, l.Haber, clase});
            linea_.step();
            linea_.reset();
            saldo_.bindAll({l.Debe, l.Haber, l.NCuenta});
            saldo_.step();
            saldo_.reset();
            if (c_.changes() > 0) continue;
            nuevo_.bindAll({l.Debe, l.Haber, l.NCuenta});
            nuevo_.step();
            nuevo_.reset();
        }
    }

private:
    db::Connection& c_;
    db::Statement linea_, saldo_, nuevo_;
};

void MarcarCerrado(db::Connection& c, const QString& e, const char* campo, int nas) {
    c.execute(QStringLiteral("UPDATE %1 SET EjCerrado = 1, %2 = ?1 WHERE rowid = (SELECT MIN(rowid) FROM %1)")
                  .arg(T(e, "Empresa"), QLatin1String(campo)),
              {nas});
}

}  // namespace

Asiento HacerRegularizacion(db::Connection& c, const QDate& fin, const QString& e) {
    Asiento a;
    struct Saldo {
        QString NCuenta;
        qint64 centimos;  // credit minus debit
    };
    std::vector<Saldo> saldos;
    {
        db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta, SaldoD, SaldoH FROM %1 "
                                                   "WHERE substr(NCuenta, 2, 1) IN ('6', '7') ORDER BY NCuenta")
                                        .arg(T(e, "Mayor")));
        while (q.step()) saldos.push_back({q.text(0), fmt::cents(q.real(2) - q.real(1))});
    }
    if (saldos.empty()) return a;
    // Read through the account index, not along the whole journal.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE NCuenta IN (SELECT NCuenta FROM %2 WHERE substr(NCuenta, 2, "
                                 "1) IN ('6', '7')) LIMIT 1")
                      .arg(T(e, "Diario"), T(e, "Mayor")))
             .isValid())
        return a;

    a.NAs = SiguienteAsiento(c, e);
    qint64 ingresos = 0, gastos = 0;
    for (const Saldo& s : saldos) {
        if (s.centimos == 0) continue;
        Apunte l{s.NCuenta, QString()};
        if (s.NCuenta.mid(1, 1) == u'7') {
            l.Debe = Euros(s.centimos);
            ingresos += s.centimos;
        } else {
            l.Haber = Euros(-s.centimos);
            gastos -= s.centimos;
        }
        a.lineas.push_back(l);
    }
    if (gastos != ingresos) {
        Apunte r{kResultado, QString()};
        if (gastos < ingresos) r.Haber = Euros(ingresos - gastos);
        else r.Debe = Euros(gastos - ingresos);
        a.lineas.push_back(r);
        AseguraSubcuenta(c, e, kResultado, QStringLiteral("Pérdidas y ganancias"));
    }
    Escritor(c, e).Escribir(a, fin, QStringLiteral("Asiento de regularización"), QStringLiteral("R"));
    MarcarCerrado(c, e, "NAsReg", a.NAs);
    return a;
}

Asiento HacerFinal(db::Connection& c, const QDate& fin, int despues, const QString& e) {
    Asiento a;
    struct Saldo {
        Apunte linea;
        qint64 centimos;  // debit minus credit
    };
    std::vector<Saldo> saldos;
    bool alguna = false;
    {
        db::Statement q = c.prepare(QStringLiteral("SELECT m.NCuenta, c.Cuenta, m.SaldoD, m.SaldoH FROM %1 AS m "
                                                   "LEFT JOIN %2 AS c ON c.NCuenta = m.NCuenta "
                                                   "WHERE substr(m.NCuenta, 2, 1) NOT IN ('6', '7') AND m.SaldoD <> "
                                                   "m.SaldoH ORDER BY m.NCuenta")
                                        .arg(T(e, "Mayor"), T(e, "Cuentas")));
        while (q.step()) {
            alguna = true;
            const qint64 b = fmt::cents(q.real(2) - q.real(3));
            if (b != 0) saldos.push_back({{q.text(0), q.text(1)}, b});
        }
    }
    if (!alguna || !c.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(T(e, "Diario"))).isValid()) return a;

    qint64 suma = 0;
    for (const Saldo& s : saldos) suma += s.centimos;
    if (suma != 0)
        throw db::Error(QStringLiteral("Los saldos del ejercicio no cuadran: el asiento final tendría una diferencia de "
                                       "%1. No se ha cerrado el ejercicio. Realice el proceso Reorganización de datos, "
                                       "del menú Herramientas, y vuelva a intentarlo.")
                            .arg(fmt::standardCents(suma)));
    // Largest debit balance first, largest credit balance last; equal
    // balances in account order.
    std::stable_sort(saldos.begin(), saldos.end(), [](const Saldo& x, const Saldo& y) { return x.centimos > y.centimos; });
    a.NAs = std::max(SiguienteAsiento(c, e), despues + 1);
    for (Saldo& s : saldos) {
        if (s.centimos > 0) s.linea.Haber = Euros(s.centimos);
        else s.linea.Debe = Euros(-s.centimos);
        a.lineas.push_back(s.linea);
    }
    Escritor(c, e).Escribir(a, fin, QStringLiteral("Asiento Final"), QStringLiteral("F"));
    MarcarCerrado(c, e, "NAsFin", a.NAs);
    return a;
}

Asiento HacerApertura(db::Connection& c, const Asiento& cierre, const QDate& fecha, const Traspaso& t,
                      const RegistroTraslados* log) {
    const QString e = QStringLiteral("main");
    // Translating into a target still under the 1990 chart would translate
    // twice: the opening puts numbers of the 2007 chart into a year whose
    // own subaccounts keep the old ones (0117's reserves land on the
    // target's 0113, a different account there), and the target's own
    // conversion later moves them on again (0113 to 0114). So the target
    // is converted first.
    if (t.traducir && !c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE NGrupo = '5219'").arg(T(e, "Grupos"))).isValid())
        throw db::Error(QStringLiteral("El ejercicio %1 no está adaptado al nuevo Plan General de Contabilidad. "
                                       "Selecciónelo en Ejercicio, Seleccionar ejercicio, para adaptarlo, y vuelva a "
                                       "cerrar este ejercicio.")
                            .arg(t.ejercicio));
    Asiento a;
    if (t.asiento > 0) {
        a.NAs = t.asiento;
        journal::EliminarAsiento(c, t.asiento);
    } else {
        // Never joined to an entry of the year.
        const bool hayUno =
            c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE NAs = 1 LIMIT 1").arg(T(e, "Diario"))).isValid();
        a.NAs = hayUno ? SiguienteAsiento(c, e) : 1;
    }
    db::Statement existe = c.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE NCuenta = ?1").arg(T(e, "Cuentas")));
    db::Statement alta =
        c.prepare(QStringLiteral("INSERT INTO %1 (NCuenta, Cuenta, NGrupo) VALUES (?1, ?2, ?3)").arg(T(e, "Cuentas")));
    for (const Apunte& l : cierre.lineas) {
        Apunte o;
        o.Cuenta = l.Cuenta;
        o.Debe = l.Haber;
        o.Haber = l.Debe;
        // Every subaccount of the closing, the result's 012900002 included,
        // is made in the target when missing.
        o.NCuenta = t.traducir && log ? TraducirCuenta(l.NCuenta, *log) : l.NCuenta;
        existe.bind(1, o.NCuenta);
        const bool esta = existe.step();
        existe.reset();
        if (!esta) {
            QString nombre = l.Cuenta;
            // The mark in place of the name's last characters, so that it
            // keeps its length; a short name stays whole.
            if (t.traducir) nombre = QStringLiteral("(*)") + (nombre.size() >= 4 ? nombre.chopped(4) : nombre);
            alta.bindAll({o.NCuenta, nombre, o.NCuenta.left(4)});
            alta.step();
            alta.reset();
        }
        if (l.NCuenta == kResultado) {
            // The result opens on the earlier years' results, never
            // translated. Their subaccount is made too when the target
            // lacks it: else the opening balance would stand on a number
            // the chart does not hold, nameless and beyond every picker.
            const bool perdida = l.Haber > 0;
            o.NCuenta = perdida ? kNegativos : kRemanente;
            AseguraSubcuenta(c, e, o.NCuenta,
                             perdida ? QStringLiteral("Res.negativos años anteriores") : QStringLiteral("Remanente"));
        }
        a.lineas.push_back(o);
    }
    Escritor(c, e).Escribir(a, fecha, QStringLiteral("Asiento inicial"), QStringLiteral("I"));
    return a;
}

ResultadoCierre CerrarEjercicio(const QString& rutaEjercicio, const QDate& fin, const QString& clave,
                                const QString& rutaDestino, const Traspaso& t, const QString& rutaTraslados) {
    const bool traspasa = !rutaDestino.isEmpty();
    // A damaged log is refused before either year is opened.
    std::unique_ptr<RegistroTraslados> log;
    if (traspasa && t.traducir) {
        log = std::make_unique<RegistroTraslados>(AbrirTraslados(rutaTraslados));
        log->Comprobar();
    }
    // With a transfer the target is the main file, so that the entry it
    // replaces goes as every entry deletion goes; the year closed is attached.
    db::Connection c(traspasa ? rutaDestino : rutaEjercicio, clave);
    dbfiles::ensureSchema(c, dbfiles::Kind::Year);
    QString e = QStringLiteral("main");
    if (traspasa) {
        {
            db::Connection y(rutaEjercicio, clave);
            dbfiles::ensureSchema(y, dbfiles::Kind::Year);
        }
        c.attach(rutaEjercicio, clave, QStringLiteral("cierre"));
        e = QStringLiteral("cierre");
    }
    if (c.scalar(QStringLiteral("SELECT EjCerrado FROM %1 ORDER BY rowid LIMIT 1").arg(T(e, "Empresa"))).toInt() != 0)
        throw db::Error(QStringLiteral("El ejercicio ya está cerrado."));

    ResultadoCierre r;
    db::Transaction tr(c);
    r.regularizacion = HacerRegularizacion(c, fin, e);
    r.cierre = HacerFinal(c, fin, r.regularizacion.NAs, e);
    if (traspasa) r.apertura = HacerApertura(c, r.cierre, fin.addDays(1), t, log.get());
    tr.commit();
    return r;
}

QStringList CuentasDelCierre(const QString& rutaEjercicio, const QString& clave) {
    db::Connection c(rutaEjercicio, clave);
    QStringList r;
    db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta FROM Mayor WHERE substr(NCuenta, 2, 1) NOT IN ('6', '7') "
                                               "AND SaldoD <> SaldoH ORDER BY NCuenta"));
    while (q.step()) r << q.text(0);
    if (!r.contains(kResultado)) r << kResultado;
    return r;
}

int ReabrirEjercicio(db::Connection& c) {
    db::Transaction t(c);
    int reg = 0, fin = 0;
    {
        db::Statement q = c.prepare(QStringLiteral("SELECT NAsReg, NAsFin FROM Empresa ORDER BY rowid LIMIT 1"));
        if (q.step()) {
            reg = int(q.integer(0));
            fin = int(q.integer(1));
        }
    }
    // The regularisation first, then the closing, as they were posted.
    if (reg > 0) journal::EliminarAsiento(c, reg);
    if (fin > 0 && fin != reg) journal::EliminarAsiento(c, fin);
    c.execute(QStringLiteral("UPDATE Empresa SET EjCerrado = 0, NAsReg = 0, NAsFin = 0 "
                             "WHERE rowid = (SELECT MIN(rowid) FROM Empresa)"));
    const int max = MaxAsiento(c, QStringLiteral("main"));
    t.commit();
    return max;
}

}  // namespace yearend
