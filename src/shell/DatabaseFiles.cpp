#include "shell/DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <map>
#include <mutex>

// The schema files are compiled into this library; pull them in explicitly so
// that a static link keeps them.
static void initSchemaResource() { Q_INIT_RESOURCE(schema_sql); }

namespace dbfiles {

namespace {

QString resourceName(Kind kind) {
    switch (kind) {
        case Kind::Installation: return QStringLiteral(":/schema/installation.sql");
        case Kind::Company: return QStringLiteral(":/schema/company.sql");
        case Kind::Year: return QStringLiteral(":/schema/year.sql");
    }
    return {};
}

void schemaResource() {
    static std::once_flag once;
    std::call_once(once, initSchemaResource);
}

QString schemaSql(Kind kind) {
    schemaResource();
    QFile f(resourceName(kind));
    if (!f.open(QIODevice::ReadOnly)) throw db::Error(QStringLiteral("Falta el esquema %1.").arg(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

QString quoted(const QString& name) {
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// The column definitions of a CREATE TABLE statement, split at the commas
// that stand outside parentheses, quotes and comments. Table constraints are
// left out.
QStringList columnDefinitions(const QString& createSql) {
    const int open = createSql.indexOf(u'(');
    const int close = createSql.lastIndexOf(u')');
    QStringList out;
    if (open < 0 || close <= open) return out;
    const QString body = createSql.mid(open + 1, close - open - 1);
    QString cur;
    int depth = 0;
    QChar quote;
    for (int i = 0; i < body.size(); ++i) {
        const QChar ch = body[i];
        if (!quote.isNull()) {
            cur += ch;
            if (ch == quote) quote = QChar();
            continue;
        }
        if (ch == u'-' && i + 1 < body.size() && body[i + 1] == u'-') {
            while (i < body.size() && body[i] != u'\n') ++i;
            cur += u' ';
            continue;
        }
        if (ch == u'/' && i + 1 < body.size() && body[i + 1] == u'*') {
            const int end = body.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? body.size() : end + 1;
            cur += u' ';
            continue;
        }
        if (ch == u'\'' || ch == u'"' || ch == u'`' || ch == u'[') {
            quote = ch == u'[' ? QChar(u']') : ch;
        } else if (ch == u'(') {
            ++depth;
        } else if (ch == u')') {
            --depth;
        } else if (ch == u',' && depth == 0) {
            out << cur.simplified();
            cur.clear();
            continue;
        }
        cur += ch;
    }
    if (!cur.trimmed().isEmpty()) out << cur.simplified();

    static const QRegularExpression constraint(QStringLiteral("^(CONSTRAINT|PRIMARY|FOREIGN|UNIQUE|CHECK)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    for (const QString& d : out)
        if (!d.isEmpty() && !constraint.match(d).hasMatch()) columns << d;
    return columns;
}

// First token of a column definition, without its quotes.
QString columnName(const QString& definition) {
    if (definition.isEmpty()) return {};
    const QChar first = definition[0];
    if (first == u'"' || first == u'`' || first == u'[') {
        const QChar end = first == u'[' ? QChar(u']') : first;
        QString name;
        for (int i = 1; i < definition.size(); ++i) {
            if (definition[i] == end) {
                if (end != u']' && i + 1 < definition.size() && definition[i + 1] == end) {
                    name += end;
                    ++i;
                    continue;
                }
                break;
            }
            name += definition[i];
        }
        return name;
    }
    return definition.section(u' ', 0, 0);
}

// What ALTER TABLE ADD COLUMN accepts of a definition: no key, no uniqueness,
// and NOT NULL only together with a default.
QString addableDefinition(QString d) {
    static const QRegularExpression pk(QStringLiteral("\\bPRIMARY\\s+KEY(\\s+(ASC|DESC))?(\\s+AUTOINCREMENT)?\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression unique(QStringLiteral("\\bUNIQUE\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression notNull(QStringLiteral("\\bNOT\\s+NULL\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hasDefault(QStringLiteral("\\bDEFAULT\\b"), QRegularExpression::CaseInsensitiveOption);
    d.remove(pk);
    d.remove(unique);
    if (!hasDefault.match(d).hasMatch()) d.remove(notNull);
    return d.simplified();
}

// PRAGMA table_info, since the engine's table-valued pragmas are too new for it.
QStringList tableColumns(db::Connection& c, const QString& table) {
    QStringList out;
    db::Statement st = c.prepare(QStringLiteral("PRAGMA main.table_info(%1)").arg(quoted(table)));
    while (st.step()) out << st.text(1);
    return out;
}

struct SchemaObject {
    QString type;  // table, index, view, trigger
    QString name;
    QString sql;
    QStringList columns;      // tables: column names in order
    QStringList definitions;  // tables: their definitions, parallel to columns
};

// The full schema of a kind, read back from a fresh in-memory database so that
// the comparison sees exactly what SQLite made of the files.
const std::vector<SchemaObject>& referenceSchema(Kind kind) {
    static std::mutex m;
    static std::map<Kind, std::vector<SchemaObject>> cache;
    std::lock_guard<std::mutex> lock(m);
    auto it = cache.find(kind);
    if (it != cache.end()) return it->second;

    // The engine refuses an empty key; an in-memory database is never written out.
    db::Connection mem(QStringLiteral(":memory:"), QStringLiteral("ref"), db::Connection::Mode::Create);
    mem.exec(schemaSql(kind));
    std::vector<SchemaObject> objects;
    db::Statement st = mem.prepare(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY rowid"));
    while (st.step()) objects.push_back({st.text(0), st.text(1), st.text(2), {}, {}});
    for (SchemaObject& o : objects) {
        if (o.type != QLatin1String("table")) continue;
        const QStringList defs = columnDefinitions(o.sql);
        for (const QString& d : defs) {
            o.columns << columnName(d);
            o.definitions << d;
        }
        if (o.columns != tableColumns(mem, o.name))
            throw db::Error(QStringLiteral("No se pudo leer el esquema de la tabla %1.").arg(o.name));
    }
    return cache.emplace(kind, std::move(objects)).first->second;
}

// Files known complete in this process, with the schema version they had then.
std::mutex completeMutex;
QHash<QString, qint64> completeFiles;

// Empty for a database without a file of its own, which is never remembered.
QString completeKey(const db::Connection& c, Kind kind) {
    if (c.path().isEmpty() || c.path() == QLatin1String(":memory:")) return {};
    const QFileInfo fi(c.path());
    QString path = fi.canonicalFilePath();
    if (path.isEmpty()) path = fi.absoluteFilePath();
    return path + u'|' + QString::number(static_cast<int>(kind));
}

qint64 schemaVersion(db::Connection& c) { return c.scalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong(); }

void rememberComplete(db::Connection& c, Kind kind) {
    const QString key = completeKey(c, kind);
    if (key.isEmpty()) return;
    const qint64 v = schemaVersion(c);
    std::lock_guard<std::mutex> lock(completeMutex);
    completeFiles.insert(key, v);
}

}  // namespace

void create(const QString& path, Kind kind, const QString& key) {
    if (QFileInfo::exists(path))
        throw db::Error(QStringLiteral("El archivo '%1' ya existe.").arg(QDir::toNativeSeparators(path)));
    const QString sql = schemaSql(kind);
    db::Connection c;
    try {
        c.open(path, key, db::Connection::Mode::Create);
        db::Transaction t(c);
        c.exec(sql);
        t.commit();
        rememberComplete(c, kind);
        c.close();
    } catch (...) {
        c.close();
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        throw;
    }
}

void createVias(const QString& path, const QString& key) {
    schemaResource();
    QString sql;
    for (const char* r : {":/schema/vias.sql", ":/schema/data/vias.sql"}) {
        QFile f(QString::fromLatin1(r));
        if (!f.open(QIODevice::ReadOnly)) throw db::Error(QStringLiteral("Falta el esquema %1.").arg(f.fileName()));
        sql += QString::fromUtf8(f.readAll());
    }
    const QString tmp = path + QStringLiteral(".nuevo");
    QFile::remove(tmp);
    db::Connection c;
    try {
        c.open(tmp, key, db::Connection::Mode::Create);
        db::Transaction t(c);
        c.exec(sql);
        t.commit();
        c.close();
        if (!QFile::rename(tmp, path))
            throw db::Error(QStringLiteral("No se puede crear '%1'.").arg(QDir::toNativeSeparators(path)));
    } catch (...) {
        c.close();
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
        throw;
    }
}

namespace {

// The tables of each kind that the files have held from the first build on.
// A file with none of them is no file of that kind (an empty file, one cut
// off before its schema, a file of another kind): it is refused rather than
// made up from nothing.
const QStringList& ownTables(Kind kind) {
    static const QStringList year{"Cuentas", "Grupos", "CliPro", "Paises", "Provincias", "Empresa",
                                  "Sectores", "Diario", "Mayor", "DatosIVA", "TiposIVA", "DelDia"};
    static const QStringList company{"AsPredi", "Centros", "Conceptos", "Inventario", "Periodicos", "Vencimientos"};
    static const QStringList installation{"Avisos", "Usuarios"};
    switch (kind) {
        case Kind::Year: return year;
        case Kind::Company: return company;
        case Kind::Installation: break;
    }
    return installation;
}

QString kindName(Kind kind) {
    switch (kind) {
        case Kind::Year: return QStringLiteral("de ejercicio");
        case Kind::Company: return QStringLiteral("de empresa");
        case Kind::Installation: break;
    }
    return QStringLiteral("de la instalación");
}

// Names are compared as SQLite compares them: without regard to case.
QHash<QString, QString> presentObjects(db::Connection& c) {
    QHash<QString, QString> present;  // lower-case name -> type
    db::Statement st = c.prepare(QStringLiteral("SELECT type, name FROM main.sqlite_master"));
    while (st.step()) present.insert(st.text(1).toLower(), st.text(0));
    return present;
}

// The statements that would complete the file, read only: tables and their
// columns first, so that the views and triggers find every column.
QStringList missingParts(db::Connection& c, const std::vector<SchemaObject>& reference) {
    const QHash<QString, QString> present = presentObjects(c);
    QStringList todo;
    for (const SchemaObject& o : reference) {
        if (o.type != QLatin1String("table")) continue;
        if (!present.contains(o.name.toLower())) {
            todo << o.sql;
            continue;
        }
        QSet<QString> have;
        for (const QString& col : tableColumns(c, o.name)) have.insert(col.toLower());
        for (int i = 0; i < o.columns.size(); ++i) {
            if (have.contains(o.columns[i].toLower())) continue;
            todo << QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2").arg(quoted(o.name), addableDefinition(o.definitions[i]));
        }
    }
    for (const SchemaObject& o : reference)
        if (o.type != QLatin1String("table") && !present.contains(o.name.toLower())) todo << o.sql;
    return todo;
}

void requireKind(db::Connection& c, Kind kind) {
    const QHash<QString, QString> present = presentObjects(c);
    for (const QString& t : ownTables(kind))
        if (present.value(t.toLower()) == QLatin1String("table")) return;
    throw db::Error(QStringLiteral("El archivo '%1' no es una base de datos %2: está vacío, incompleto o es de otra clase.")
                        .arg(QDir::toNativeSeparators(c.path()), kindName(kind)));
}

}  // namespace

void ensureSchema(db::Connection& c, Kind kind) {
    const QString key = completeKey(c, kind);
    if (!key.isEmpty()) {
        const qint64 v = schemaVersion(c);
        std::lock_guard<std::mutex> lock(completeMutex);
        auto it = completeFiles.constFind(key);
        if (it != completeFiles.constEnd() && it.value() == v) return;
    }
    const std::vector<SchemaObject>& reference = referenceSchema(kind);
    bool complete = false;
    {
        // Compared with reads first, under one read lock: a complete file
        // (the usual case) is opened without a write lock, so it opens while
        // another process writes and also when it is read-only.
        struct Read {
            db::Connection& c;
            bool began = !c.inTransaction();
            explicit Read(db::Connection& conn) : c(conn) {
                if (began) c.exec(QStringLiteral("BEGIN"));
            }
            ~Read() {
                try {
                    if (began) c.exec(QStringLiteral("COMMIT"));
                } catch (const db::Error&) {
                }
            }
        } read(c);
        requireKind(c, kind);
        complete = missingParts(c, reference).isEmpty();
    }
    if (complete) {
        rememberComplete(c, kind);
        return;
    }
    // A read-only file (an archived year) is read as it stands.
    if (c.isReadOnly()) return;

    db::Transaction t(c);
    // Under the write lock again: another process may have completed it.
    for (const QString& sql : missingParts(c, reference)) c.exec(sql);
    t.commit();
    rememberComplete(c, kind);
}

void loadInstallationDefaults(db::Connection& installation) {
    installation.execute(QStringLiteral("INSERT OR IGNORE INTO \"Usuarios\" (\"Usuario\", \"Contraseña\") VALUES (?1, '')"),
                         {QStringLiteral("Administrador")});
}

}  // namespace dbfiles
