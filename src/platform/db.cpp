#include "platform/db.h"
#include "platform/db_keys.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QDir>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <openssl/evp.h>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace db {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

QString foldSpanish(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar ch : s) {
        switch (ch.unicode()) {
            case u'á': case u'Á': case u'à': case u'À': case u'â': case u'Â': case u'ä': case u'Ä': out += u'a'; break;
            case u'é': case u'É': case u'è': case u'È': case u'ê': case u'Ê': case u'ë': case u'Ë': out += u'e'; break;
            case u'í': case u'Í': case u'ì': case u'Ì': case u'î': case u'Î': case u'ï': case u'Ï': out += u'i'; break;
            case u'ó': case u'Ó': case u'ò': case u'Ò': case u'ô': case u'Ô': case u'ö': case u'Ö': out += u'o'; break;
            case u'ú': case u'Ú': case u'ù': case u'Ù': case u'û': case u'Û': case u'ü': case u'Ü': out += u'u'; break;
            case u'ç': case u'Ç': out += u'c'; break;
            // ñ is a letter of its own in Spanish: only its case folds.
            default: out += ch.toLower(); break;
        }
    }
    return out;
}

int compareSpanish(const QString& a, const QString& b) {
    return QString::compare(foldSpanish(a), foldSpanish(b), Qt::CaseSensitive);
}

namespace {

int collateEs(void*, int la, const void* a, int lb, const void* b) {
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), la);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), lb);
    const int r = compareSpanish(sa, sb);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void foldFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray r = foldSpanish(QString::fromUtf8(t, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(ctx, r.constData(), r.size(), SQLITE_TRANSIENT);
}

QString lastError(sqlite3* h) { return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("no database"); }

// How long a statement waits for another connection or process to let go of
// the file before it gives up.
int busyTimeoutMs = 5000;

// Waits for a busy file in short steps: another copy that posts back to
// back holds the file only while it commits, and the engine's own waits
// (growing to 100 ms) keep missing the moments between its commits.
int busyWait(void*, int count) {
    const int waited = count < 100 ? count : 100 + (count - 100) * 5;  // ms
    if (waited >= busyTimeoutMs) return 0;
    sqlite3_sleep(count < 100 ? 1 : 5);
    return 1;
}

QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }

// Our own words for the engine's failures that a user can meet (a file
// another copy holds, a damaged or read-only file), naming the file; the
// engine's text follows for whoever looks into it.
QString failure(const QString& path, int rc, const QString& engine) {
    const QString file = path.isEmpty() ? QStringLiteral("la base de datos") : u'\'' + shownPath(path) + u'\'';
    QString text;
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            text = QStringLiteral("El archivo %1 está ocupado por otro usuario o programa y no ha quedado libre a "
                                  "tiempo. Inténtelo de nuevo dentro de unos momentos.");
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            text = QStringLiteral("El archivo %1 está dañado o incompleto.");
            break;
        case SQLITE_READONLY:
            text = QStringLiteral("El archivo %1 es de solo lectura: no se puede guardar en él ningún cambio.");
            break;
        case SQLITE_CANTOPEN:
            text = QStringLiteral("No se puede abrir el archivo %1 (o su diario de cambios en la misma carpeta).");
            break;
        case SQLITE_FULL:
            text = QStringLiteral("No queda espacio en el disco para el archivo %1.");
            break;
        case SQLITE_IOERR:
            text = QStringLiteral("Error de lectura o escritura en el archivo %1.");
            break;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            text = QStringLiteral("No tiene permiso para usar el archivo %1.");
            break;
        default:
            return engine;
    }
    text = text.arg(file);
    if (!engine.isEmpty()) text += QStringLiteral(" (") + engine + u')';
    return text;
}

QString fileOf(sqlite3* h) {
    const char* f = h ? sqlite3_db_filename(h, "main") : nullptr;
    return f ? QString::fromUtf8(f) : QString();
}

// The failure of the last call on a handle, in our words where we have them.
Error engineError(sqlite3* h, int rc) { return Error(failure(fileOf(h), rc, lastError(h))); }

// Cipher pages of the files made from now on: each page read costs one
// decryption and one check, so 4 KB pages read a large table in about half
// the time of the engine's 1 KB default.
constexpr int kCipherPageSize = 4096;
// Files made before were written with the engine's default, and still open.
constexpr int kLegacyCipherPageSize = 1024;

// A connection's page cache while it writes, in KiB: room for the journal's
// indexes of a year of a million lines, so that a long posting changes each
// index page in memory instead of writing it out and reading it back many
// times. Readers keep the engine's small default: a year read from end to end
// for a printout would otherwise stay in memory. The engine takes pages only
// as they are read, so a small file costs no more.
constexpr int kPageCacheKiB = 256 * 1024;
constexpr int kReadCacheKiB = 2000;

void cacheSize(sqlite3* h, int kib) {
    sqlite3_exec(h, ("PRAGMA cache_size = -" + QByteArray::number(kib) + ';').constData(), nullptr, nullptr, nullptr);
}

QString wrongKey(const QString& path) {
    return QStringLiteral("El archivo '%1' no es una base de datos válida o la contraseña no es correcta.")
        .arg(QFileInfo(path).fileName());
}

// A file's page key is derived from the password and the file's own salt
// (its first 16 bytes), on purpose slowly. Each key is derived once in the
// process and kept in memory only, found by a digest of salt and password
// together (never by the password alone, and the password itself is not
// kept); the engine takes it raw with the salt, so that a reopening costs no
// derivation. A file replaced on disk has a new salt and is derived afresh;
// a wrong password finds no key, and the engine checks every key it is
// handed against the file, so a kept key lets in nothing the password would
// not.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

class Llavero {
public:
    // The key's place: a digest of salt and password, seasoned with a secret
    // of this process.
    QByteArray id(const QByteArray& password, const QByteArray& salt) const {
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(pepper_);
        h.addData(salt);
        h.addData(password);
        return h.result();
    }
    // The kept key in the engine's raw form; an empty one when the engine is
    // to derive it from the password (a file whose key is made otherwise).
    std::optional<QByteArray> find(const QByteArray& id) {
        std::lock_guard<std::mutex> lock(m_);
        const auto it = keys_.constFind(id);
        if (it == keys_.constEnd()) return std::nullopt;
        return it.value();
    }
    void keep(const QByteArray& id, const QByteArray& raw) {
        std::lock_guard<std::mutex> lock(m_);
        keys_.insert(id, raw);
    }
    void forget(const QByteArray& id) {
        std::lock_guard<std::mutex> lock(m_);
        auto it = keys_.find(id);
        if (it == keys_.end()) return;
        it.value().fill('\0');
        keys_.erase(it);
    }
    std::atomic<int> derivations = 0;

private:
    std::mutex m_;
    QHash<QByteArray, QByteArray> keys_;
    QByteArray pepper_ = [] {
        QByteArray p(32, Qt::Uninitialized);
        QRandomGenerator::system()->generate(p.begin(), p.end());
        return p;
    }();
};

Llavero& llavero() {
    static Llavero l;
    return l;
}

// The one number a PRAGMA answers, or the fallback when it answers none.
qint64 pragmaInt(sqlite3* h, const char* sql, qint64 fallback) {
    sqlite3_stmt* st = nullptr;
    qint64 n = fallback;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// The salt a file is keyed with: its first bytes. None for a file still
// empty (the engine makes one when it writes the first page, and derives
// no key before) or too short to be one of ours.
QByteArray saltOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    const QByteArray s = f.read(kSaltBytes);
    return s.size() == kSaltBytes ? s : QByteArray();
}

// The engine's derivation, done here once: PBKDF2 with the engine's own
// count of rounds.
QByteArray deriveRaw(const QByteArray& password, const QByteArray& salt) {
    static const int rounds = [] {
        sqlite3* h = nullptr;
        const int n = sqlite3_open(":memory:", &h) == SQLITE_OK
                          ? int(pragmaInt(h, "PRAGMA cipher_default_kdf_iter;", 64000))
                          : 64000;
        sqlite3_close(h);
        return n;
    }();
    ++llavero().derivations;
    // The engine's own library derives it: the same rounds of HMAC-SHA1 in a
    // few times less time than a hash object made anew for each round, which
    // every file opened first in a process waits for.
    QByteArray key(kKeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), rounds,
                          EVP_sha1(), kKeyBytes, reinterpret_cast<unsigned char*>(key.data())) != 1)
        key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha1, password, salt, rounds, kKeyBytes);
    QByteArray raw = "x'" + key.toHex() + salt.toHex() + '\'';
    key.fill('\0');
    return raw;
}

// The key of a file for a password: where it is kept, whether it was, and
// the raw key (derived now when it was not kept; empty when the engine is to
// derive it, or the file has no salt to derive it with).
struct Llave {
    QByteArray id;
    bool kept = false;
    QByteArray raw;

    // What opened the file, and so what is kept of its key from now on: the
    // raw key that opened it; the engine's own derivation where the raw key
    // did not (a file keyed otherwise than ours are); nothing, when neither
    // did (a wrong password, or a kept key the file no longer takes).
    enum class Abrio { Llave, Clave, Nada };
    void Asienta(Abrio a) const {
        if (a == Abrio::Llave && !kept) llavero().keep(id, raw);
        if (a == Abrio::Clave && !raw.isEmpty()) llavero().keep(id, QByteArray());
        if (a == Abrio::Nada && kept) llavero().forget(id);
    }
};

Llave llaveDe(const QString& path, const QByteArray& password) {
    Llave l;
    const QByteArray salt = saltOf(path);
    if (salt.isEmpty()) return l;
    l.id = llavero().id(password, salt);
    const std::optional<QByteArray> kept = llavero().find(l.id);
    l.kept = kept.has_value();
    l.raw = kept ? *kept : deriveRaw(password, salt);
    return l;
}

// Reads the schema of the keyed file at one page size; the key is only
// checked on the first read. The key itself is derived once per handle, so
// a second try at another size costs one page read. Returns the engine's
// code: SQLITE_NOTADB when the key (or the size) does not fit.
int readsAt(sqlite3* h, const char* schema, int pageSize) {
    const QByteArray set = QByteArray("PRAGMA ") + schema + ".cipher_page_size = " + QByteArray::number(pageSize) + ';';
    const QByteArray read = QByteArray("SELECT count(*) FROM ") + schema + ".sqlite_master;";
    const int rc = sqlite3_exec(h, set.constData(), nullptr, nullptr, nullptr);
    return rc != SQLITE_OK ? rc : sqlite3_exec(h, read.constData(), nullptr, nullptr, nullptr);
}

// A file shorter than the pages its header counts was cut off (a copy that
// did not finish): its first pages read well, the rest is gone.
bool truncated(sqlite3* h, const QString& path, int pageSize) {
    // Count and size under one read lock, so that no writer moves either.
    sqlite3_exec(h, "BEGIN;", nullptr, nullptr, nullptr);
    const qint64 pages = pragmaInt(h, "PRAGMA main.page_count;", 0);
    const bool cut = QFileInfo(path).size() < pages * pageSize;
    sqlite3_exec(h, "COMMIT;", nullptr, nullptr, nullptr);
    return cut;
}

// A file that this process may not write, or that is marked read-only for
// everyone (an archived year: even an administrator's copy keeps it so), or
// whose folder takes no journal, is opened for reading only.
bool readOnlyFile(const QString& path) {
    const QFileInfo file(path);
    constexpr auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                               QFileDevice::WriteOther;
    if (!(file.permissions() & writeBits) || !file.isWritable()) return true;
    return !QFileInfo(file.absolutePath()).isWritable();
}

// The page size that files attached from now on are read at (the engine
// reads an attached file's schema at once, at its default size), put back
// when done.
class AttachPageSize {
public:
    explicit AttachPageSize(sqlite3* h) : h_(h), before_(int(pragmaInt(h, "PRAGMA cipher_default_page_size;", 0))) {}
    ~AttachPageSize() {
        if (before_ > 0) set(before_);
    }
    void set(int pageSize) {
        const QByteArray sql = "PRAGMA cipher_default_page_size = " + QByteArray::number(pageSize) + ';';
        sqlite3_exec(h_, sql.constData(), nullptr, nullptr, nullptr);
    }

private:
    sqlite3* h_;
    int before_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- Statement

struct Statement::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    bool hasRow = false;
    mutable QHash<QString, int> names;
    ~Impl() {
        if (st) sqlite3_finalize(st);
    }
};

Statement::Statement(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

namespace {

// A text bound as UTF-8; a short one through a buffer on the stack, so that
// a long posting makes no copy on the heap for each value.
int bindText(sqlite3_stmt* st, int index, const QString& s) {
    constexpr qsizetype kCorto = 128;
    if (s.size() > kCorto) {
        const QByteArray t = s.toUtf8();
        return sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    char buffer[kCorto * 3];
    QStringEncoder utf8(QStringEncoder::Utf8);
    const char* end = utf8.appendToBuffer(buffer, s);
    return sqlite3_bind_text(st, index, buffer, int(end - buffer), SQLITE_TRANSIENT);
}

int bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, index);
    switch (v.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return sqlite3_bind_int64(st, index, v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(st, index, v.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return sqlite3_bind_blob(st, index, b.constData(), b.size(), SQLITE_TRANSIENT);
        }
        case QMetaType::QDate:
            return sqlite3_bind_text(st, index, v.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                     SQLITE_TRANSIENT);
        case QMetaType::QDateTime:
            return sqlite3_bind_text(st, index,
                                     v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(),
                                     -1, SQLITE_TRANSIENT);
        case QMetaType::QString:
            return bindText(st, index, *static_cast<const QString*>(v.constData()));
        default:
            return bindText(st, index, v.toString());
    }
}

QVariant columnValue(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, col)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, col));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                              sqlite3_column_bytes(st, col)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, col)), sqlite3_column_bytes(st, col)));
        default: return QVariant();
    }
}

}  // namespace

Statement& Statement::bind(int index, const QVariant& v) {
    if (const int rc = bindValue(d->st, index, v); rc != SQLITE_OK) throw engineError(d->db, rc);
    return *this;
}

Statement& Statement::bind(const QString& name, const QVariant& v) {
    const int idx = sqlite3_bind_parameter_index(d->st, name.toUtf8().constData());
    if (idx == 0) throw Error(QStringLiteral("unknown parameter %1").arg(name));
    return bind(idx, v);
}

Statement& Statement::bindAll(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(d->st);
    if (rc == SQLITE_ROW) {
        d->hasRow = true;
        return true;
    }
    d->hasRow = false;
    if (rc == SQLITE_DONE) return false;
    const Error e = engineError(d->db, rc);
    sqlite3_reset(d->st);
    throw e;
}

void Statement::reset() {
    sqlite3_reset(d->st);
    d->hasRow = false;
}

int Statement::columnCount() const { return sqlite3_column_count(d->st); }
QString Statement::columnName(int col) const { return QString::fromUtf8(sqlite3_column_name(d->st, col)); }

int Statement::columnIndex(const QString& name) const {
    if (d->names.isEmpty()) {
        const int n = columnCount();
        for (int i = 0; i < n; ++i) d->names.insert(columnName(i).toLower(), i);
    }
    return d->names.value(name.toLower(), -1);
}

bool Statement::isNull(int col) const { return sqlite3_column_type(d->st, col) == SQLITE_NULL; }

QVariant Statement::value(int col) const { return columnValue(d->st, col); }

static int requireColumn(const Statement& s, const QString& name) {
    const int i = s.columnIndex(name);
    if (i < 0) throw Error(QStringLiteral("no column %1").arg(name));
    return i;
}

QVariant Statement::value(const QString& name) const { return value(requireColumn(*this, name)); }

QString Statement::text(int col) const {
    if (isNull(col)) return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(d->st, col)),
                             sqlite3_column_bytes(d->st, col));
}
QString Statement::text(const QString& name) const { return text(requireColumn(*this, name)); }
QByteArrayView Statement::utf8(int col) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(d->st, col));
    return t ? QByteArrayView(t, sqlite3_column_bytes(d->st, col)) : QByteArrayView();
}
double Statement::real(int col) const { return sqlite3_column_double(d->st, col); }
double Statement::real(const QString& name) const { return real(requireColumn(*this, name)); }
qint64 Statement::integer(int col) const { return sqlite3_column_int64(d->st, col); }
qint64 Statement::integer(const QString& name) const { return integer(requireColumn(*this, name)); }

// ---------------------------------------------------------------- Connection

// Statements run through execute() and scalar() stay prepared, by their
// SQL text, so that a posting of many lines parses each statement once.
// Each is reset and its values cleared as soon as it has run, so none holds
// a read open or a value from its last use.
class StatementCache {
public:
    static constexpr size_t kSize = 24;

    ~StatementCache() { clear(); }

    // The statement of that text, prepared on first use; the most recently
    // used stay, the oldest goes when the cache is full.
    sqlite3_stmt* get(sqlite3* h, const QString& sql) {
        // A fixed text (a literal, or a copy of one) is found by its
        // characters' place, without reading them.
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].sql.constData() == sql.constData() && entries_[i].sql.size() == sql.size()) return use(i);
        const size_t hash = qHash(sql);
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].hash == hash && entries_[i].sql == sql) return use(i);
        sqlite3_stmt* st = nullptr;
        const QByteArray s = sql.toUtf8();
        if (const int rc = sqlite3_prepare_v2(h, s.constData(), s.size(), &st, nullptr); rc != SQLITE_OK) {
            const Error e = engineError(h, rc);
            sqlite3_finalize(st);
            throw e;
        }
        if (!st) throw Error(QStringLiteral("empty statement"));
        if (entries_.size() == kSize) {
            sqlite3_finalize(entries_.front().st);
            entries_.erase(entries_.begin());
        }
        entries_.push_back({hash, sql, st});
        return st;
    }

    void clear() {
        for (Entry& e : entries_) sqlite3_finalize(e.st);
        entries_.clear();
    }

private:
    // Entry i as the most recently used.
    sqlite3_stmt* use(size_t i) {
        if (i + 1 < entries_.size()) std::rotate(entries_.begin() + i, entries_.begin() + i + 1, entries_.end());
        return entries_.back().st;
    }

    struct Entry {
        size_t hash;
        QString sql;
        sqlite3_stmt* st;
    };
    std::vector<Entry> entries_;
};

// Puts a cached statement back as it was found, whatever happened while it ran.
class Reponer {
public:
    explicit Reponer(sqlite3_stmt* st) : st_(st) {}
    ~Reponer() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    Reponer(const Reponer&) = delete;
    Reponer& operator=(const Reponer&) = delete;

private:
    sqlite3_stmt* st_;
};

struct Connection::Impl {
    sqlite3* h = nullptr;
    QString path;
    QByteArray keyId;  // where the open file's key is kept
    int savepoints = 0;
    StatementCache cache;
    ~Impl() {
        cache.clear();
        if (h) sqlite3_close_v2(h);
    }

    // Binds the values in order and steps once; throws the engine's message.
    sqlite3_stmt* run(const QString& sql, const QVariantList& params, int* rc) {
        if (!h) throw Error(QStringLiteral("La conexión está cerrada."));
        sqlite3_stmt* st = cache.get(h, sql);
        for (int i = 0; i < params.size(); ++i)
            if (bindValue(st, i + 1, params[i]) != SQLITE_OK) {
                const QString msg = lastError(h);
                sqlite3_clear_bindings(st);
                throw Error(msg);
            }
        *rc = sqlite3_step(st);
        return st;
    }
};

static std::function<void(const QString&)>& openObserver() {
    static std::function<void(const QString&)> f;
    return f;
}

void setOpenObserver(std::function<void(const QString& path)> observer) { openObserver() = std::move(observer); }

Connection::Connection() : d(std::make_unique<Impl>()) {}
Connection::Connection(const QString& path, const QString& key, Mode mode) : d(std::make_unique<Impl>()) {
    open(path, key, mode);
}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

void Connection::open(const QString& path, const QString& key, Mode mode) {
    close();
    if (openObserver()) openObserver()(path);
    const bool onDisk = !path.isEmpty() && path != QLatin1String(":memory:");
    if (mode == Mode::OpenExisting && !QFileInfo::exists(path))
        throw Error(QStringLiteral("No se encuentra el archivo '%1'.").arg(QDir::toNativeSeparators(path)));
    const bool readOnly = mode == Mode::OpenExisting && onDisk && readOnlyFile(path);
    const int flags = readOnly ? SQLITE_OPEN_READONLY
                               : SQLITE_OPEN_READWRITE | (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
    const QByteArray file = path.toUtf8();
    const QByteArray k = key.toUtf8();
    sqlite3* h = nullptr;
    int rc = SQLITE_OK;
    int pageSize = kCipherPageSize;
    // A handle keyed with that material, its schema read: a new file takes
    // the larger pages; one made at the former size fails the check at the
    // larger and is read at its own.
    auto keyed = [&](const QByteArray& material) {
        rc = sqlite3_open_v2(file.constData(), &h, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = failure(path, rc, lastError(h));
            sqlite3_close_v2(h);
            h = nullptr;
            throw Error(msg);
        }
        // Before the first read: a file another process is writing is waited
        // for, not taken for one of another key.
        sqlite3_busy_handler(h, busyWait, nullptr);
        if (sqlite3_key(h, material.constData(), int(material.size())) != SQLITE_OK) {
            rc = SQLITE_NOTADB;
            return;
        }
        pageSize = kCipherPageSize;
        rc = readsAt(h, "main", pageSize);
        if (rc == SQLITE_NOTADB) {
            pageSize = kLegacyCipherPageSize;
            rc = readsAt(h, "main", pageSize);
        }
    };
    auto refuse = [&](const QString& msg) {
        sqlite3_close_v2(h);
        throw Error(msg);
    };
    const Llave llave = onDisk ? llaveDe(path, k) : Llave();
    if (!llave.raw.isEmpty()) {
        keyed(llave.raw);
        if (rc == SQLITE_NOTADB) {
            sqlite3_close_v2(h);
            h = nullptr;
        } else {
            llave.Asienta(Llave::Abrio::Llave);
        }
    }
    if (!h) {
        // The engine derives the key from the password itself: a file keyed
        // otherwise than ours are, or one that no longer takes the kept key.
        keyed(k);
        if (rc == SQLITE_OK) llave.Asienta(Llave::Abrio::Clave);
        if (rc == SQLITE_NOTADB) llave.Asienta(Llave::Abrio::Nada);
    }
    if (rc == SQLITE_NOTADB) refuse(wrongKey(path));
    if (rc != SQLITE_OK) refuse(failure(path, rc, lastError(h)));
    if (onDisk && truncated(h, path, pageSize)) refuse(failure(path, SQLITE_CORRUPT, QString()));
    sqlite3_exec(h, "PRAGMA foreign_keys = ON;", nullptr, nullptr, nullptr);
    cacheSize(h, kReadCacheKiB);
    sqlite3_create_collation(h, "ES", SQLITE_UTF8, nullptr, collateEs);
    sqlite3_create_function(h, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldFunction, nullptr, nullptr);
    d->h = h;
    d->path = path;
    d->keyId = llave.id;
}

void Connection::close() {
    d->cache.clear();
    if (d->h) {
        sqlite3_close_v2(d->h);
        d->h = nullptr;
    }
    d->path.clear();
    d->keyId.clear();
    d->savepoints = 0;
}

bool Connection::isOpen() const { return d->h != nullptr; }
QString Connection::path() const { return d->path; }

void Connection::exec(const QString& sql) {
    if (!d->h) throw Error(QStringLiteral("La conexión está cerrada."));
    char* err = nullptr;
    const int rc = sqlite3_exec(d->h, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = failure(fileOf(d->h), rc, err ? QString::fromUtf8(err) : lastError(d->h));
        sqlite3_free(err);
        throw Error(msg);
    }
}

Statement Connection::prepare(const QString& sql) {
    if (!d->h) throw Error(QStringLiteral("La conexión está cerrada."));
    auto impl = std::make_unique<Statement::Impl>();
    impl->db = d->h;
    const QByteArray s = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(d->h, s.constData(), s.size(), &impl->st, nullptr);
    if (rc != SQLITE_OK) throw engineError(d->h, rc);
    if (!impl->st) throw Error(QStringLiteral("empty statement"));
    return Statement(std::move(impl));
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    int rc = SQLITE_OK;
    sqlite3_stmt* st = d->run(sql, params, &rc);
    Reponer reponer(st);
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) throw engineError(d->h, rc);
    return sqlite3_changes(d->h);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    int rc = SQLITE_OK;
    sqlite3_stmt* st = d->run(sql, params, &rc);
    Reponer reponer(st);
    if (rc == SQLITE_DONE) return QVariant();
    if (rc != SQLITE_ROW) throw engineError(d->h, rc);
    return columnValue(st, 0);
}

qint64 Connection::lastInsertRowId() const { return d->h ? sqlite3_last_insert_rowid(d->h) : 0; }
int Connection::changes() const { return d->h ? sqlite3_changes(d->h) : 0; }

bool Connection::tableExists(const QString& name) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name = ?1"),
                  {name})
               .toInt() > 0;
}

QStringList Connection::columnNames(const QString& table) {
    // The engine here has no table-valued pragmas; the name is quoted, not bound.
    QStringList out;
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    Statement st = prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
    while (st.step()) out << st.text(1);
    return out;
}

void Connection::attach(const QString& path, const QString& key, const QString& alias) {
    if (!d->h) throw Error(QStringLiteral("La conexión está cerrada."));
    const QFileInfo file(path);
    if (!file.exists())
        throw Error(QStringLiteral("No se encuentra el archivo '%1'.").arg(QDir::toNativeSeparators(path)));
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(alias).hasMatch()) throw Error(QStringLiteral("invalid alias"));
    // Each try derives the key again, so the file's size chooses: a file
    // made with the larger pages is a whole number of them.
    std::vector<int> sizes;
    if (file.size() % kCipherPageSize == 0) sizes.push_back(kCipherPageSize);
    sizes.push_back(kLegacyCipherPageSize);
    AttachPageSize pageSize(d->h);
    // The file's kept key first, as open() does, then the password.
    const Llave llave = llaveDe(path, key.toUtf8());
    std::vector<QVariant> materials;
    if (!llave.raw.isEmpty()) materials.push_back(llave.raw);
    materials.push_back(key);
    for (const QVariant& material : materials) {
        const bool byPassword = material.metaType().id() == QMetaType::QString;
        for (const int size : sizes) {
            pageSize.set(size);
            Statement st = prepare(QStringLiteral("ATTACH DATABASE ?1 AS %1 KEY ?2").arg(alias));
            st.bind(1, path).bind(2, material);
            // The engine reads the schema of the attached file at once, and
            // leaves it out again when the key does not match it.
            const int rc = sqlite3_step(st.d->st);
            if (rc == SQLITE_DONE) {
                llave.Asienta(byPassword ? Llave::Abrio::Clave : Llave::Abrio::Llave);
                return;
            }
            if (rc != SQLITE_NOTADB) throw Error(failure(path, rc, lastError(d->h)));
        }
    }
    llave.Asienta(Llave::Abrio::Nada);
    throw Error(wrongKey(path));
}

void Connection::detach(const QString& alias) { execute(QStringLiteral("DETACH DATABASE %1").arg(alias)); }

void Connection::rekey(const QString& newKey) {
    const QByteArray k = newKey.toUtf8();
    const int rc = sqlite3_rekey(d->h, k.constData(), k.size());
    if (rc != SQLITE_OK) throw engineError(d->h, rc);
    // The file keeps its salt: the former password's key no longer opens it.
    llavero().forget(d->keyId);
}

bool Connection::inTransaction() const { return d->h && !sqlite3_get_autocommit(d->h); }
bool Connection::isReadOnly() const { return d->h && sqlite3_db_readonly(d->h, "main") == 1; }

int keyDerivations() { return llavero().derivations; }

void setBusyTimeout(int ms) { busyTimeoutMs = ms; }
int busyTimeout() { return busyTimeoutMs; }

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& c) : c_(c) {
    // Through execute(): an entry's savepoint is opened and released once
    // for every entry of a long posting, each time without parsing.
    if (!c_.inTransaction()) {
        c_.execute(QStringLiteral("BEGIN IMMEDIATE"));
        cacheSize(c_.d->h, kPageCacheKiB);
    } else {
        savepoint_ = QStringLiteral("sp%1").arg(++c_.d->savepoints);
        c_.execute(QStringLiteral("SAVEPOINT ") + savepoint_);
    }
}

Transaction::~Transaction() {
    if (done_ || !c_.isOpen()) return;
    try {
        if (savepoint_.isEmpty()) {
            cacheSize(c_.d->h, kReadCacheKiB);
            c_.exec(QStringLiteral("ROLLBACK"));
        } else {
            c_.exec(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(savepoint_));
            --c_.d->savepoints;
        }
    } catch (const Error&) {
        // The engine may already have rolled back on its own.
    }
}

void Transaction::commit() {
    if (done_) return;
    if (savepoint_.isEmpty()) {
        c_.execute(QStringLiteral("COMMIT"));
        cacheSize(c_.d->h, kReadCacheKiB);
    } else {
        c_.execute(QStringLiteral("RELEASE ") + savepoint_);
        --c_.d->savepoints;
    }
    done_ = true;
}

}  // namespace db
