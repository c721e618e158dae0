#include "yearend/Conversion.h"

#include "platform/files.h"
#include "platform/opjournal.h"
#include "platform/paths.h"
#include "shell/DatabaseFiles.h"
#include "yearend/TablasPlan.h"
#include "yearend/Traslados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QSet>

namespace yearend {

namespace {

const QString kMarca = QStringLiteral("(*) ");

// The number value of a serial, as the chart reads it: its leading digits.
int ValorSerie(const QString& s) {
    int v = 0;
    for (const QChar ch : s.trimmed()) {
        if (!ch.isDigit()) break;
        v = v * 10 + ch.digitValue();
    }
    return v;
}

// A temporary table of old and new numbers, emptied and filled anew.
void LlenarMapa(db::Connection& c, const QString& nombre, const std::vector<Traslado>& pares) {
    c.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS \"%1\" (Antigua TEXT PRIMARY KEY NOT NULL, Nueva TEXT)")
               .arg(nombre));
    c.exec(QStringLiteral("DELETE FROM temp.\"%1\"").arg(nombre));
    db::Statement ins = c.prepare(QStringLiteral("INSERT INTO temp.\"%1\" (Antigua, Nueva) VALUES (?1, ?2)").arg(nombre));
    for (const Traslado& p : pares) {
        ins.bind(1, p.antigua).bind(2, p.nueva);
        ins.step();
        ins.reset();
    }
}

// Rewrites one column through the map in one statement: every row reads
// its old value, so a number moved onto another old number is not moved on.
// The names are our own constants.
int Reescribir(db::Connection& c, const QString& tabla, const QString& columna, const QString& mapa,
               const QString& ademas = QString()) {
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = (SELECT Nueva FROM temp.\"%3\" WHERE Antigua = %2)%4 "
                                       "WHERE %2 IN (SELECT Antigua FROM temp.\"%3\")")
                            .arg(tabla, columna, mapa, ademas);
    return c.execute(sql);
}

// The columns' distinct values that the translation changes, into the map.
void MapaDeTraduccion(db::Connection& c, const QStringList& columnas, RegistroTraslados& log, const QString& mapa) {
    QSet<QString> vistos;
    std::vector<Traslado> pares;
    for (const QString& col : columnas) {
        db::Statement q = c.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL")
                                        .arg(col.section(u'.', -1), col.section(u'.', 0, -2)));
        while (q.step()) {
            const QString v = q.text(0);
            if (vistos.contains(v)) continue;
            vistos.insert(v);
            log.Abrir();
            // This conversion's own moves first: an earlier year's record of
            // the same old number tells where that year put it.
            const QString t = TraducirCuenta(v, log, true);
            if (!t.isEmpty() && t != v) pares.push_back({v, t});
        }
    }
    LlenarMapa(c, mapa, pares);
}

struct SubcuentaLeida {
    QString NCuenta, NGrupo, Cuenta;
};

std::vector<SubcuentaLeida> LeerSubcuentas(db::Connection& c) {
    std::vector<SubcuentaLeida> filas;
    db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta, NGrupo, Cuenta FROM Cuentas ORDER BY NCuenta"));
    while (q.step()) filas.push_back({q.text(0), q.text(1), q.text(2)});
    return filas;
}

// Where the reassignment puts each subaccount, in the order it moves them:
// the new key of its account, under its own serial when free there, else
// the next free one above, the numbers already moved counting as taken.
std::vector<Traslado> PreverTraslados(const std::vector<SubcuentaLeida>& filas) {
    QSet<QString> ocupadas;
    for (const SubcuentaLeida& f : filas) ocupadas.insert(f.NCuenta);
    std::vector<Traslado> traslados;
    for (const SubcuentaLeida& f : filas) {
        const QString grupo = GrupoEquivalente(f.NGrupo);
        // An account that keeps its key keeps its subaccounts where they are.
        if (grupo.isEmpty() || grupo == f.NGrupo) continue;
        const int serie = ValorSerie(f.NCuenta.right(5));
        QString nueva;
        for (int i = 0; i <= 9000 && serie + i <= 99999; ++i) {
            const QString candidata = grupo + QStringLiteral("%1").arg(serie + i, 5, 10, QLatin1Char('0'));
            if (!ocupadas.contains(candidata)) {
                nueva = candidata;
                break;
            }
        }
        if (nueva.isEmpty()) continue;
        ocupadas.remove(f.NCuenta);
        ocupadas.insert(nueva);
        traslados.push_back({f.NCuenta, nueva});
    }
    return traslados;
}

// The company tables' account columns that the translation rewrites.
QStringList ColumnasAuxiliares(const QString& esquema) {
    const QString e = esquema + u'.';
    return {e + QStringLiteral("AsPredi.NCuenta"),       e + QStringLiteral("AsPredi.NCliPro"),
            e + QStringLiteral("Inventario.SubctaAmort"), e + QStringLiteral("Inventario.SubctaDota"),
            e + QStringLiteral("Periodicos.NCuenta"),     e + QStringLiteral("Vencimientos.NCuenta1"),
            e + QStringLiteral("Vencimientos.NCuenta2")};
}

// The company database bears the mark of an earlier conversion.
bool EmpresaAdaptada(db::Connection& c, const QString& esquema) {
    return c.scalar(QStringLiteral("SELECT 1 FROM %1.Adaptaciones WHERE Plan = 2007").arg(esquema)).isValid();
}

}  // namespace

ConversionPorCompletar::ConversionPorCompletar(int ejercicio, const QString& hecho, const QString& falta)
    : std::runtime_error(QStringLiteral("El ejercicio %1 %2, pero %3").arg(ejercicio).arg(hecho, falta).toStdString()),
      hecho(hecho),
      falta(falta) {}

bool TienePlan2007(db::Connection& year) {
    return year.scalar(QStringLiteral("SELECT 1 FROM Grupos WHERE NGrupo = '5219'")).isValid();
}

void AseguraSubcuenta012100104(db::Connection& year) {
    // Read first: choosing a year that has it (the usual case) writes
    // nothing, so a read-only year or one another copy is writing opens.
    if (year.scalar(QStringLiteral("SELECT 1 FROM Cuentas WHERE NCuenta = '012100104'")).isValid()) return;
    year.execute(QStringLiteral("INSERT INTO Cuentas (NCuenta, Cuenta, NGrupo) SELECT '012100104', "
                                "'Res.negativos años anteriores', '0121' "
                                "WHERE NOT EXISTS (SELECT 1 FROM Cuentas WHERE NCuenta = '012100104')"));
}

void InsertarGruposNuevoPlan(db::Connection& c) {
    db::Statement ins = c.prepare(QStringLiteral("INSERT OR IGNORE INTO Grupos (NGrupo, Grupo) VALUES (?1, ?2)"));
    for (const GrupoNombrado& g : GruposNuevos()) {
        ins.bind(1, QString::fromLatin1(g.clave)).bind(2, QString::fromLatin1(g.nombre));
        ins.step();
        ins.reset();
    }
}

void ActualizarGruposNuevoPlan(db::Connection& c) {
    db::Statement upd = c.prepare(QStringLiteral("UPDATE Grupos SET Grupo = ?2 WHERE NGrupo = ?1"));
    db::Statement ins = c.prepare(QStringLiteral("INSERT INTO Grupos (NGrupo, Grupo) VALUES (?1, ?2)"));
    for (const GrupoNombrado& g : NombresGrupos()) {
        const QString clave = QString::fromLatin1(g.clave);
        const QString nombre = QString::fromLatin1(g.nombre).left(60);
        upd.bind(1, clave).bind(2, nombre);
        upd.step();
        upd.reset();
        if (c.changes() > 0) continue;
        ins.bind(1, clave).bind(2, nombre);
        ins.step();
        ins.reset();
    }
}

std::vector<Traslado> ReasignarSubcuentas(db::Connection& c, RegistroTraslados& log) {
    const std::vector<SubcuentaLeida> filas = LeerSubcuentas(c);
    std::vector<Traslado> traslados;
    if (filas.empty()) return traslados;
    log.Abrir();

    QHash<QString, QString> nombres;
    for (const SubcuentaLeida& f : filas) nombres.insert(f.NCuenta, f.Cuenta);
    db::Statement mover =
        c.prepare(QStringLiteral("UPDATE Cuentas SET NCuenta = ?1, NGrupo = ?2, Cuenta = ?3 WHERE NCuenta = ?4"));
    for (const Traslado& t : PreverTraslados(filas)) {
        // In the order made, each onto a number free at that moment; the
        // balance, VAT-type and customer rows follow by their keys.
        mover.bind(1, t.nueva).bind(2, t.nueva.left(4)).bind(3, kMarca + nombres.value(t.antigua).left(26));
        mover.bind(4, t.antigua);
        mover.step();
        mover.reset();
        traslados.push_back(t);
        log.Anotar(t.antigua, t.nueva);
    }
    if (traslados.empty()) return traslados;

    // Every journal line and VAT record read at its old number, in one
    // statement per table.
    const QString mapa = QStringLiteral("_Traslados");
    LlenarMapa(c, mapa, traslados);
    Reescribir(c, QStringLiteral("Diario"), QStringLiteral("NCuenta"), mapa);
    Reescribir(c, QStringLiteral("DatosIVA"), QStringLiteral("NCuenta"), mapa);
    return traslados;
}

int TraducirDelDia(db::Connection& c, RegistroTraslados& log) {
    const QString mapa = QStringLiteral("_Traduccion");
    MapaDeTraduccion(c, {QStringLiteral("DelDia.NCuenta1"), QStringLiteral("DelDia.NCuenta2")}, log, mapa);
    return Reescribir(c, QStringLiteral("DelDia"), QStringLiteral("NCuenta1"), mapa) +
           Reescribir(c, QStringLiteral("DelDia"), QStringLiteral("NCuenta2"), mapa);
}

void EliminarGruposObsoletos(db::Connection& c) {
    db::Statement del = c.prepare(QStringLiteral(
        "DELETE FROM Grupos WHERE NGrupo = ?1 AND NOT EXISTS "
        "(SELECT 1 FROM Cuentas WHERE NGrupo = ?1 OR (NCuenta >= ?1 AND NCuenta < ?1 || ':'))"));
    for (const char* clave : GruposObsoletos()) {
        del.bind(1, QString::fromLatin1(clave));
        del.step();
        del.reset();
    }
}

bool TraducirCuentasAuxiliares(db::Connection& c, RegistroTraslados& log, int ejercicio,
                               const QString& esquema) {
    const QString e = esquema + u'.';
    if (EmpresaAdaptada(c, esquema)) return false;
    const QString mapa = QStringLiteral("_Traduccion");
    MapaDeTraduccion(c, ColumnasAuxiliares(esquema), log, mapa);
    // A template line whose account changes shows its text marked.
    Reescribir(c, e + QStringLiteral("AsPredi"), QStringLiteral("NCuenta"), mapa,
               QStringLiteral(", Subcuenta = '%1' || substr(COALESCE(Subcuenta, ''), 1, 26)").arg(kMarca));
    Reescribir(c, e + QStringLiteral("AsPredi"), QStringLiteral("NCliPro"), mapa);
    Reescribir(c, e + QStringLiteral("Inventario"), QStringLiteral("SubctaAmort"), mapa);
    Reescribir(c, e + QStringLiteral("Inventario"), QStringLiteral("SubctaDota"), mapa);
    Reescribir(c, e + QStringLiteral("Periodicos"), QStringLiteral("NCuenta"), mapa);
    Reescribir(c, e + QStringLiteral("Vencimientos"), QStringLiteral("NCuenta1"), mapa);
    Reescribir(c, e + QStringLiteral("Vencimientos"), QStringLiteral("NCuenta2"), mapa);
    c.execute(QStringLiteral("INSERT INTO %1Adaptaciones (Plan, Ejercicio) VALUES (2007, ?1)").arg(e), {ejercicio});
    return true;
}

ResultadoConversion ConvertirEjercicio(const QString& rutaEjercicio, const QString& rutaBavar,
                                       const QString& rutaLog, const QString& clave, int ejercicio,
                                       bool conDelDia, const QString& formulas) {
    // A log that is not whole records is refused before any file is opened.
    RegistroTraslados log(rutaLog);
    log.Comprobar();
    {
        // The company file gains the mark's table before it is attached.
        db::Connection b(rutaBavar, clave);
        dbfiles::ensureSchema(b, dbfiles::Kind::Company);
    }
    db::Connection c(rutaEjercicio, clave);
    dbfiles::ensureSchema(c, dbfiles::Kind::Year);
    ResultadoConversion r;
    // The mark is what the recovery reads to know whether the commit was
    // made: a year that bears it already is not converted again.
    if (TienePlan2007(c)) return r;
    c.attach(rutaBavar, clave, QStringLiteral("emp"));
    const QString destinoFormulas =
        formulas.isEmpty() ? QString() : QFileInfo(rutaEjercicio).dir().filePath(QFileInfo(formulas).fileName());
    QString nuevo, nuevasFormulas;
    opjournal::Journal diario(paths::programFolder(), kConversion,
                              QStringLiteral("la adaptación al nuevo Plan General de Contabilidad del ejercicio %1 de %2")
                                  .arg(ejercicio)
                                  .arg(QFileInfo(rutaEjercicio).dir().dirName()));
    try {
        db::Transaction t(c);
        InsertarGruposNuevoPlan(c);
        ActualizarGruposNuevoPlan(c);
        r.traslados = ReasignarSubcuentas(c, log);
        if (conDelDia) TraducirDelDia(c, log);
        EliminarGruposObsoletos(c);
        r.tablasEmpresa = TraducirCuentasAuxiliares(c, log, ejercicio);
        // The new log (an empty one where the passes opened none) and the
        // formula file are on disk, and the journal names them, before the
        // commit: a kill after the commit finds them and puts them in place.
        const bool conFormulas = !formulas.isEmpty() && QFileInfo(formulas).isFile();
        const bool conLog = log.PorEscribir();
        if (conLog || conFormulas) {
            // Named before they are written, so that no copy is left unnamed.
            if (conLog) nuevo = files::hiddenBeside(rutaLog, QStringLiteral("nuevo"));
            if (conFormulas) nuevasFormulas = files::hiddenBeside(destinoFormulas, QStringLiteral("nuevo"));
            diario.write({{QStringLiteral("ejercicio"), rutaEjercicio},
                          {QStringLiteral("registro"), rutaLog},
                          {QStringLiteral("nuevo"), nuevo},
                          {QStringLiteral("formulas"), conFormulas ? destinoFormulas : QString()},
                          {QStringLiteral("formulasNuevas"), nuevasFormulas}});
            if (!nuevo.isEmpty()) log.Escribir(nuevo);
            if (conFormulas) files::writeCopy(formulas, nuevasFormulas, destinoFormulas);
        }
        opjournal::step(QStringLiteral("conversion:confirmar"));
        t.commit();
    } catch (...) {
        log.Descartar();
        if (!nuevasFormulas.isEmpty()) QFile::remove(nuevasFormulas);
        diario.finish();
        throw;
    }
    try {
        opjournal::step(QStringLiteral("conversion:registro"));
        log.Confirmar();
        if (!nuevasFormulas.isEmpty()) {
            opjournal::step(QStringLiteral("conversion:formulas"));
            files::replace(nuevasFormulas, destinoFormulas);
            files::syncFolder(QFileInfo(destinoFormulas).absolutePath());
        }
    } catch (const std::exception& e) {
        // The year is converted: the journal stays, and the next start puts
        // in place the copies still beside their files, as a kill here.
        const bool faltaLog = !nuevo.isEmpty() && QFileInfo(nuevo).isFile();
        const bool faltanFormulas = !nuevasFormulas.isEmpty() && QFileInfo(nuevasFormulas).isFile();
        if (faltaLog || faltanFormulas) {
            const QString registro = QStringLiteral("su registro de subcuentas trasladadas (Transnp.dat)");
            const QString formulasPlan = QStringLiteral("el archivo de fórmulas de la memoria del nuevo plan (%1)")
                                             .arg(QFileInfo(destinoFormulas).fileName());
            QString hecho = QStringLiteral("se ha adaptado al nuevo Plan General de Contabilidad");
            if (!nuevo.isEmpty() && !faltaLog) hecho += QStringLiteral(" y se ha escrito ") + registro;
            QString motivo = QString::fromUtf8(e.what()).trimmed();
            if (!motivo.endsWith(u'.')) motivo += u'.';
            const bool dos = faltaLog && faltanFormulas;
            const QString falta =
                QStringLiteral("no se %1 podido poner en la carpeta de la empresa %2: %3 El programa %4 pondrá la "
                               "próxima vez que se abra: ciérrelo y vuelva a abrirlo antes de empezar otra operación.")
                    .arg(dos ? QStringLiteral("han") : QStringLiteral("ha"),
                         dos ? registro + QStringLiteral(" ni ") + formulasPlan : faltaLog ? registro : formulasPlan,
                         motivo, dos ? QStringLiteral("los") : QStringLiteral("lo"));
            throw ConversionPorCompletar(ejercicio, hecho, falta);
        }
        // Both in place; only putting the folder on disk failed.
    }
    diario.finish();
    return r;
}

void ComprobarTraslados(const QString& rutaLog, const QString& clave, const QString& rutaPlantilla,
                        const QString& rutaBavar, const QStringList& numeros) {
    RegistroTraslados log(rutaLog);
    log.Comprobar();
    if (!rutaPlantilla.isEmpty()) {
        {
            db::Connection b(rutaBavar, clave);
            dbfiles::ensureSchema(b, dbfiles::Kind::Company);
        }
        // The new year's subaccounts are the template's: the same moves,
        // then the company tables' numbers looked up as the conversion
        // looks them up. Only a temporary table is written.
        db::Connection c(rutaPlantilla, clave);
        c.attach(rutaBavar, clave, QStringLiteral("emp"));
        for (const Traslado& t : PreverTraslados(LeerSubcuentas(c))) log.Anotar(t.antigua, t.nueva);
        if (!EmpresaAdaptada(c, QStringLiteral("emp")))
            MapaDeTraduccion(c, ColumnasAuxiliares(QStringLiteral("emp")), log, QStringLiteral("_Comprobacion"));
    }
    // The log as it stands after the conversion: its records, then the moves.
    for (const QString& n : numeros) TraducirCuenta(n, log);
}

QString RecuperaConversion(const QString&, const QJsonObject& registro, const QString& clave) {
    const QString ejercicio = registro.value(QStringLiteral("ejercicio")).toString();
    const QString rutaLog = registro.value(QStringLiteral("registro")).toString();
    const QString nuevo = registro.value(QStringLiteral("nuevo")).toString();
    const QString formulas = registro.value(QStringLiteral("formulas")).toString();
    const QString nuevasFormulas = registro.value(QStringLiteral("formulasNuevas")).toString();
    // The journal is written just before the commit; a copy is ours only
    // when it is hidden beside the file it stands for, and the formula file
    // only in the year's folder. One gone was placed before the kill.
    auto pendiente = [](const QString& copia, const QString& de) {
        return !copia.isEmpty() && !de.isEmpty() && files::isHiddenBeside(copia, de) && QFileInfo(copia).isFile();
    };
    const bool conLog = pendiente(nuevo, rutaLog);
    const bool conFormulas = !formulas.isEmpty() &&
                             QFileInfo(formulas).absolutePath() == QFileInfo(ejercicio).absolutePath() &&
                             pendiente(nuevasFormulas, formulas);
    if (!conLog && !conFormulas) return QString();
    const QString quien = QStringLiteral("del ejercicio %1 de %2")
                              .arg(QFileInfo(ejercicio).completeBaseName().mid(6), QFileInfo(ejercicio).dir().dirName());
    bool hecha = false;
    {
        // Opening the year rolls back a commit the kill cut short.
        db::Connection c(ejercicio, clave);
        hecha = TienePlan2007(c);
    }
    if (!hecha) {
        if (conLog) QFile::remove(nuevo);
        if (conFormulas) QFile::remove(nuevasFormulas);
        return QStringLiteral("La adaptación al nuevo Plan General de Contabilidad %1 no llegó a terminar: el ejercicio "
                              "sigue con el plan anterior y no se ha cambiado nada.")
            .arg(quien);
    }
    QStringList hecho;
    if (conLog) {
        // The new log is the old one with this conversion's moves after it;
        // one that moved nothing only leaves the log it found missing.
        const bool traslados = RegistroTraslados(nuevo).registros() > RegistroTraslados(rutaLog).registros();
        files::replace(nuevo, rutaLog);
        files::syncFolder(QFileInfo(rutaLog).absolutePath());
        hecho << (traslados ? QStringLiteral("el registro de subcuentas trasladadas (Transnp.dat) tiene ya los "
                                             "traslados que hizo")
                            : QStringLiteral("el registro de subcuentas trasladadas (Transnp.dat) está ya en la "
                                             "carpeta de la empresa, sin traslados, pues no se trasladó ninguna "
                                             "subcuenta"));
    }
    if (conFormulas) {
        files::replace(nuevasFormulas, formulas);
        files::syncFolder(QFileInfo(formulas).absolutePath());
        hecho << QStringLiteral("el archivo de fórmulas de la memoria (%1) es ya el del nuevo plan")
                     .arg(QFileInfo(formulas).fileName());
    }
    return QStringLiteral("Se ha completado la adaptación al nuevo Plan General de Contabilidad %1: %2.")
        .arg(quien, hecho.join(QStringLiteral(" y ")));
}

}  // namespace yearend
