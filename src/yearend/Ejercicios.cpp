/*
 * Keeps a company folder's fiscal years, each one a Norval<year>.mdb file together with its record
 * in Selan.dat. CrearEjercicio copies a template year into a hidden temporary file, renames it
 * into place and then adds the record, noting its progress in the operations journal before the
 * stages a kill could cut short. RecuperaCreacion works from that note at the next start and
 * judges by the disk: with the year file in place it completes the list, without it the creation
 * counts as undone. EliminarEjercicio goes the other way round, list first and file second, so a
 * failure in between leaves an unlisted file and not a listed year without one.
 */
#include "yearend/Ejercicios.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/opjournal.h"
#include "platform/paths.h"
#include "shell/DatabaseFiles.h"
#include "shell/Fichas.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace yearend {

namespace {

QString Selan(const QString& carpeta) { return QDir(carpeta).filePath(QStringLiteral("Selan.dat")); }
QString Archivo(const QString& carpeta, int anio) {
    return QDir(carpeta).filePath(QStringLiteral("Norval%1.mdb").arg(anio));
}

// A name read from a file, quoted for SQL text.
QString Nombre(const QString& n) { return u'"' + QString(n).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// Column 1 of table_info is the column's name. A table the schema does not have gives no rows and
// so an empty list, which CopiarTablas takes as "not there". esquema goes into the SQL unquoted
// and must be a plain identifier.
QStringList Columnas(db::Connection& c, const QString& esquema, const QString& tabla) {
    QStringList r;
    db::Statement q = c.prepare(QStringLiteral("PRAGMA %1.table_info(%2)").arg(esquema, Nombre(tabla)));
    while (q.step()) r << q.text(1);
    return r;
}

// The template's rows of every table both files have; the year's movements stay behind.
void CopiarTablas(db::Connection& c) {
    static const QSet<QString> vacias{QStringLiteral("Diario"), QStringLiteral("Mayor"), QStringLiteral("DatosIVA"),
                                      QStringLiteral("DelDia")};
    // The names are gathered first and the block ends the query, so no read of the template's
    // catalogue is still open when the inserts run.
    QStringList tablas;
    {
        db::Statement q = c.prepare(QStringLiteral(
            "SELECT name FROM plantilla.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
        while (q.step()) tablas << q.text(0);
    }
    for (const QString& t : tablas) {
        if (vacias.contains(t)) continue;
        const QStringList nuevas = Columnas(c, QStringLiteral("main"), t);
        if (nuevas.isEmpty()) continue;  // a table this build does not know
        QStringList comunes;
        // Columns are paired by name, not by position. With A, B, X in the template and B, A, C in
        // the new table, A and B are copied, X is dropped and C takes its schema default.
        for (const QString& col : Columnas(c, QStringLiteral("plantilla"), t))
            if (nuevas.contains(col)) comunes << Nombre(col);
        // An empty column list would make the INSERT below a syntax error.
        if (comunes.isEmpty()) continue;
        const QString lista = comunes.join(QStringLiteral(", "));
        // The two-argument arg fills both places in one pass, so a percent sign inside a table or
        // column name is not taken for a placeholder.
        c.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM plantilla.%1").arg(Nombre(t), lista));
    }
}

}  // namespace

// The form is checked first because the later tests turn the text into a number. The file test
// comes last and catches a year on disk that Selan.dat does not name.
QString MotivoNoCrear(const QString& anio, const QString& carpeta) {
    // A leading zero would name the file with fewer digits (Norval0.mdb),
    // which no list of years finds again.
    static const QRegularExpression cuatro(QStringLiteral("^[1-9][0-9]{3}$"));
    if (!cuatro.match(anio).hasMatch()) return QStringLiteral("Indique el año con cuatro cifras.");
    if (EjerciciosDe(carpeta).contains(anio)) return QStringLiteral("El ejercicio %1 ya existe.").arg(anio);
    if (QFile::exists(Archivo(carpeta, anio.toInt())))
        return QStringLiteral("Ya existe el archivo Norval%1.mdb en la carpeta de la empresa; no se sobrescribe. Si el "
                              "ejercicio no aparece en la lista, utilice Actualizar en la selección de empresa.")
            .arg(anio);
    return QString();
}

QStringList EjerciciosDe(const QString& carpeta) {
    QStringList r;
    for (const fichas::FichaEjercicio& f : fichas::LeeEjercicios(Selan(carpeta))) r << f.Ejercicio.trimmed();
    return r;
}

// Two try blocks part the work at the rename. A failure up to it takes away the temporary file; a
// failure after it takes away the year file itself, which by then is this call's own.
void CrearEjercicio(const QString& carpeta, int plantilla, int anio, const QString& clave) {
    if (anio < 1000 || anio > 9999) throw db::Error(QStringLiteral("Indique el año con cuatro cifras."));
    const QString destino = Archivo(carpeta, anio);
    if (QFile::exists(destino))
        throw db::Error(QStringLiteral("Ya existe el archivo Norval%1.mdb en la carpeta de la empresa.").arg(anio));
    // Read before the journal is opened, so that a failure here leaves nothing to undo.
    const std::vector<fichas::FichaEjercicio> lista = fichas::LeeEjercicios(Selan(carpeta));
    opjournal::Journal diario(paths::programFolder(), kCreacion,
                              QStringLiteral("la creación del ejercicio %1 de %2").arg(anio).arg(QDir(carpeta).dirName()));
    // Hidden: listings and backups skip it.
    const QString temporal = files::hiddenBeside(destino, QStringLiteral("nuevo"));
    fichas::FichaEjercicio f;
    f.Ejercicio = QString::number(anio);
    // f is captured by reference: the first call notes an empty company number and name, the
    // second the values filled in by then.
    auto anota = [&] {
        diario.write({{QStringLiteral("carpeta"), carpeta},
                      {QStringLiteral("ejercicio"), anio},
                      {QStringLiteral("temporal"), temporal},
                      {QStringLiteral("empresa"), f.NEmpresa},
                      {QStringLiteral("nombre"), f.Nombre}});
    };
    // Before the temporary file is made, so that a kill leaves none behind.
    anota();
    try {
        dbfiles::create(temporal, dbfiles::Kind::Year, clave);
        QString nombre;
        {
            db::Connection c(temporal, clave);
            c.attach(Archivo(carpeta, plantilla), clave, QStringLiteral("plantilla"));
            db::Transaction t(c);
            CopiarTablas(c);
            QDate ini;
            bool hayEmpresa = false;
            {
                db::Statement q = c.prepare(QStringLiteral("SELECT FechaIni, Nombre FROM Empresa ORDER BY rowid LIMIT 1"));
                if ((hayEmpresa = q.step())) {
                    // Only the date part is read: "2024-01-01 00:00:00" gives 2024-01-01. Text
                    // that is no date leaves ini invalid, and the year then starts on 1 January.
                    ini = QDate::fromString(q.text(0).left(10), Qt::ISODate);
                    nombre = q.text(1).trimmed();
                }
            }
            if (hayEmpresa) {
                // The template's day and month in the new year (29 February
                // becomes 1 March, as a date made of its parts does).
                const QDate nuevo = ini.isValid() ? QDate(anio, ini.month(), 1).addDays(ini.day() - 1) : QDate(anio, 1, 1);
                // The copied row still has the template's values in the other three columns, so a
                // year made from a closed one would otherwise begin as closed. For the date, 29
                // February 2024 taken to 2025 is 1 February plus 28 days, 1 March 2025.
                c.execute(QStringLiteral("UPDATE Empresa SET FechaIni = ?1, EjCerrado = 0, NAsReg = 0, NAsFin = 0 "
                                         "WHERE rowid = (SELECT MIN(rowid) FROM Empresa)"),
                          {nuevo.toString(Qt::ISODate)});
            }
            opjournal::step(QStringLiteral("ejercicio:copia"));
            t.commit();
            // SQLite cannot detach a database that the running transaction has read, so this waits
            // for the commit.
            c.detach(QStringLiteral("plantilla"));
        }
        if (!lista.empty()) {
            f.NEmpresa = lista.front().NEmpresa;
            f.Nombre = lista.front().Nombre;
        } else {
            // With no record to copy from, the number is the folder's name without its first three
            // characters (abc0012 gives 0012) and the name is the one in the template's Empresa
            // row.
            f.NEmpresa = QDir(carpeta).dirName().mid(3);
            f.Nombre = nombre;
        }
        // From here the file and the list go together: a kill is finished
        // by the next start, which lists the year whose file is in place.
        anota();
        opjournal::step(QStringLiteral("ejercicio:archivo"));
        // A rename never replaces a file: one made meanwhile stays.
        if (!QFile::rename(temporal, destino))
            throw db::Error(QStringLiteral("No se puede crear el archivo Norval%1.mdb en la carpeta de la empresa.").arg(anio));
    } catch (...) {
        // Unwinding has already closed the connection, so the file is free to be removed. With it
        // gone the journal has nothing left to recover.
        QFile::remove(temporal);
        diario.finish();
        throw;
    }
    try {
        opjournal::step(QStringLiteral("ejercicio:lista"));
        fichas::AnadeEjercicio(Selan(carpeta), f);
    } catch (...) {
        QFile::remove(destino);
        diario.finish();
        throw;
    }
    diario.finish();
}

QString RecuperaCreacion(const QString&, const QJsonObject& registro) {
    const QString carpeta = registro.value(QStringLiteral("carpeta")).toString();
    const int anio = registro.value(QStringLiteral("ejercicio")).toInt();
    const QString temporal = registro.value(QStringLiteral("temporal")).toString();
    // A record without a folder or with a year out of range names no file, so nothing is touched.
    if (carpeta.isEmpty() || anio < 1000 || anio > 9999) return QString();
    const QString destino = Archivo(carpeta, anio);
    const QString quien = QStringLiteral("del ejercicio %1 de %2").arg(anio).arg(QDir(carpeta).dirName());
    // Our own copy only: hidden, beside the year file it stood for; with it
    // goes the engine's journal of a transaction the kill cut short.
    if (!temporal.isEmpty() && files::isHiddenBeside(temporal, destino)) {
        QFile::remove(temporal);
        QFile::remove(temporal + QStringLiteral("-journal"));
    }
    if (!QFileInfo(destino).isFile())
        return QStringLiteral("La creación %1 no llegó a terminar: se ha deshecho y puede crearlo de nuevo.").arg(quien);
    if (EjerciciosDe(carpeta).contains(QString::number(anio))) return QString();
    fichas::FichaEjercicio f;
    f.Ejercicio = QString::number(anio);
    // The rename comes only after the second note, so a year file that this creation put in place
    // has both values in its record.
    f.NEmpresa = registro.value(QStringLiteral("empresa")).toString();
    f.Nombre = registro.value(QStringLiteral("nombre")).toString();
    fichas::AnadeEjercicio(Selan(carpeta), f);
    return QStringLiteral("Se ha completado la creación %1: se ha añadido a su lista de ejercicios.").arg(quien);
}

// Years are compared as numbers, and every record of the year goes, duplicates included. A record
// whose year is not a number reads as 0 and stays.
void EliminarEjercicio(const QString& carpeta, int anio) {
    std::vector<fichas::FichaEjercicio> quedan;
    for (const fichas::FichaEjercicio& f : fichas::LeeEjercicios(Selan(carpeta)))
        if (f.Ejercicio.trimmed().toInt() != anio) quedan.push_back(f);
    fichas::EscribeEjercicios(Selan(carpeta), quedan);
    const QString archivo = Archivo(carpeta, anio);
    // A file already missing is no error: the list was the part still to be put right.
    if (QFile::exists(archivo) && !QFile::remove(archivo))
        throw db::Error(QStringLiteral("No se puede eliminar el archivo Norval%1.mdb.").arg(anio));
}

}  // namespace yearend
