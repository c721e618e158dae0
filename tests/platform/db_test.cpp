#include "platform/db.h"
#include "platform/db_export.h"
#include "platform/db_keys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct DbTest : ::testing::Test {
    QTemporaryDir dir;
    QString file(const QString& n) const { return dir.filePath(n); }
};

TEST_F(DbTest, WrongKeyOrNotADatabaseIsRefusedClearly) {
    {
        db::Connection c(file("a.mdb"), "secret", db::Connection::Mode::Create);
        c.exec("CREATE TABLE t(x)");
    }
    try {
        db::Connection c(file("a.mdb"), "other");
        FAIL() << "opened with the wrong key";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("contraseña")) << e.what();
        EXPECT_FALSE(e.message().contains("other"));
    }
    QFile f(file("b.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_THROW(db::Connection(file("b.mdb"), "secret"), db::Error);
    EXPECT_THROW(db::Connection(file("missing.mdb"), "secret"), db::Error);
}

TEST_F(DbTest, FileIsEncryptedOnDisk) {
    {
        db::Connection c(file("a.mdb"), "secret", db::Connection::Mode::Create);
        c.exec("CREATE TABLE t(x TEXT)");
        c.execute("INSERT INTO t VALUES (?1)", {"plain words here"});
    }
    QFile f(file("a.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("plain words here"));
}

TEST_F(DbTest, BoundValuesAndFailedTransactionLeavesNothing) {
    db::Connection c(file("a.mdb"), "k", db::Connection::Mode::Create);
    c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, amount REAL, day TEXT)");
    try {
        db::Transaction tr(c);
        c.execute("INSERT INTO t(name, amount, day) VALUES (?1, ?2, ?3)", {"O'Brien; DROP TABLE t", 12.5, QDate(2030, 1, 2)});
        c.execute("INSERT INTO nosuchtable VALUES (1)");
        tr.commit();
    } catch (const db::Error&) {
    }
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").toInt(), 0);
    {
        db::Transaction tr(c);
        c.execute("INSERT INTO t(name, amount, day) VALUES (?1, ?2, ?3)", {"O'Brien; DROP TABLE t", 12.5, QDate(2030, 1, 2)});
        tr.commit();
    }
    auto st = c.prepare("SELECT name, amount, day FROM t");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text("name"), "O'Brien; DROP TABLE t");
    EXPECT_DOUBLE_EQ(st.real(1), 12.5);
    EXPECT_EQ(st.text(2), "2030-01-02");
    EXPECT_FALSE(st.step());
}

// The large page cache is a writer's: a reader of a whole year keeps the
// small one, and a savepoint inside a transaction leaves it as it is.
TEST_F(DbTest, LargePageCacheOnlyWhileWriting) {
    db::Connection c(file("a.mdb"), "k", db::Connection::Mode::Create);
    c.exec("CREATE TABLE t(x)");
    auto cache = [&] { return c.scalar("PRAGMA cache_size").toLongLong(); };
    const qint64 lectura = cache();
    EXPECT_GE(lectura, -2000);
    {
        db::Transaction tr(c);
        EXPECT_LE(cache(), -100000);
        {
            db::Transaction sp(c);
            c.execute("INSERT INTO t VALUES (1)");
            sp.commit();
        }
        EXPECT_LE(cache(), -100000);
        tr.commit();
    }
    EXPECT_EQ(cache(), lectura);
    {
        db::Transaction tr(c);
    }  // rolled back
    EXPECT_EQ(cache(), lectura);
}

// execute() and scalar() keep their statements prepared: each use must
// behave as a statement prepared afresh.
TEST_F(DbTest, KeptStatementsBehaveAsFreshOnes) {
    db::Connection c(file("a.mdb"), "secret", db::Connection::Mode::Create);
    c.exec("CREATE TABLE t(a, b)");
    const QString ins = "INSERT INTO t VALUES (?1, ?2)";
    c.execute(ins, {1, "uno"});
    c.execute(ins, {2});  // a value left out is null, not the one before
    EXPECT_TRUE(c.scalar("SELECT b FROM t WHERE a = 2").isNull());
    EXPECT_TRUE(c.scalar("SELECT b FROM t WHERE a = ?", {99}).isNull());
    EXPECT_EQ(c.scalar("SELECT b FROM t WHERE a = ?", {1}).toString(), "uno");

    // A failure leaves the statement ready for its next use.
    c.exec("CREATE UNIQUE INDEX t_a ON t(a)");
    EXPECT_THROW(c.execute(ins, {1, "otra vez"}), db::Error);
    EXPECT_EQ(c.execute(ins, {3, "tres"}), 1);
    EXPECT_THROW(c.execute("INSERT INTO nada VALUES (1)"), db::Error);

    // The schema changes under kept statements.
    c.exec("ALTER TABLE t ADD COLUMN d DEFAULT 7");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").toInt(), 3);
    EXPECT_EQ(c.scalar("SELECT d FROM t WHERE a = ?", {3}).toInt(), 7);
    c.exec("DROP TABLE t; CREATE TABLE t(a, b)");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").toInt(), 0);
    c.execute(ins, {5, "cinco"});

    // More texts than the connection keeps: each still runs as written.
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT %1 + ?").arg(i), {i % 7}).toInt(), i + i % 7);

    // A scalar of many rows holds no read open: another connection writes.
    c.execute(ins, {6, "seis"});
    EXPECT_EQ(c.scalar("SELECT a FROM t ORDER BY a").toInt(), 5);
    db::Connection otra(file("a.mdb"), "secret");
    EXPECT_EQ(otra.execute("DELETE FROM t WHERE a = 6"), 1);

    // Savepoints and the transaction itself go through kept statements too.
    for (int i = 0; i < 3; ++i) {
        db::Transaction t(c);
        {
            db::Transaction sp(c);
            c.execute(ins, {10 + i, "sp"});
            sp.commit();
        }
        {
            db::Transaction sp(c);
            c.execute(ins, {20 + i, "deshecho"});
        }
        t.commit();
    }
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t WHERE b = 'sp'").toInt(), 3);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t WHERE b = 'deshecho'").toInt(), 0);
    EXPECT_FALSE(c.inTransaction());

    // An attached file goes after statements on it have run; closing and
    // opening again starts clean.
    {
        db::Connection b(file("b.mdb"), "secret", db::Connection::Mode::Create);
        b.exec("CREATE TABLE u(x)");
    }
    c.attach(file("b.mdb"), "secret", "otro");
    c.execute("INSERT INTO otro.u VALUES (?)", {1});
    EXPECT_EQ(c.scalar("SELECT count(*) FROM otro.u").toInt(), 1);
    c.detach("otro");
    EXPECT_THROW(c.scalar("SELECT count(*) FROM otro.u"), db::Error);
    c.close();
    c.open(file("a.mdb"), "secret");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").toInt(), 4);
}

TEST_F(DbTest, SpanishCollationFoldsCaseAndAccents) {
    db::Connection c(file("a.mdb"), "k", db::Connection::Mode::Create);
    EXPECT_EQ(c.scalar("SELECT 'Núñez' = 'nuñez' COLLATE ES").toInt(), 1);
    EXPECT_EQ(c.scalar("SELECT 'ÁRBOL' = 'arbol' COLLATE ES").toInt(), 1);
    EXPECT_EQ(c.scalar("SELECT 'año' = 'ano' COLLATE ES").toInt(), 0);
    EXPECT_EQ(c.scalar("SELECT fold('Camión')").toString(), "camion");
}

TEST_F(DbTest, AttachAnotherEncryptedFile) {
    {
        db::Connection c(file("y2009.mdb"), "k", db::Connection::Mode::Create);
        c.exec("CREATE TABLE d(n INTEGER); INSERT INTO d VALUES (7);");
    }
    db::Connection c(file("y2010.mdb"), "k", db::Connection::Mode::Create);
    c.attach(file("y2009.mdb"), "k", "prev");
    EXPECT_EQ(c.scalar("SELECT n FROM prev.d").toInt(), 7);
    c.detach("prev");
    EXPECT_THROW(c.attach(file("y2009.mdb"), "bad", "prev"), db::Error);
}

// A file's key is derived once: every later opening or attachment of the
// same file takes the kept key and reads what it read before, while a wrong
// password, or the right one after a change of key, is still refused.
TEST_F(DbTest, AReopenedFileTakesItsKeptKeyAndAWrongPasswordIsStillRefused) {
    const auto wrong = QStringLiteral("El archivo 'a.mdb' no es una base de datos válida o la contraseña no es correcta.");
    {
        db::Connection c(file("a.mdb"), "secret", db::Connection::Mode::Create);
        c.exec("CREATE TABLE t(x TEXT); INSERT INTO t VALUES ('uno');");
    }
    db::Connection(file("a.mdb"), "secret").execute("INSERT INTO t VALUES ('dos')");
    const int derived = db::keyDerivations();
    for (int i = 0; i < 3; ++i) {
        db::Connection c(file("a.mdb"), "secret");
        EXPECT_EQ(c.scalar("SELECT group_concat(x) FROM t").toString(), "uno,dos");
    }
    {
        db::Connection c(file("b.mdb"), "secret", db::Connection::Mode::Create);
        c.attach(file("a.mdb"), "secret", "otro");
        EXPECT_EQ(c.scalar("SELECT count(*) FROM otro.t").toInt(), 2);
    }
    EXPECT_EQ(db::keyDerivations(), derived);
    for (const char* key : {"Secret", "secret ", ""}) {
        SCOPED_TRACE(key);
        try {
            db::Connection c(file("a.mdb"), key);
            ADD_FAILURE() << "opened with a wrong password";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), wrong);
        }
        db::Connection c(file("b.mdb"), "secret");
        EXPECT_THROW(c.attach(file("a.mdb"), key, "otro"), db::Error);
    }
    db::Connection(file("a.mdb"), "secret").rekey("nueva");
    EXPECT_THROW(db::Connection(file("a.mdb"), "secret"), db::Error);
    EXPECT_EQ(db::Connection(file("a.mdb"), "nueva").scalar("SELECT count(*) FROM t").toInt(), 2);
}

// The key derived here is the engine's own: once derived it opens the file
// by itself, even while the engine would derive another from the password.
TEST_F(DbTest, TheKeyDerivedHereOpensTheFileByItself) {
    {
        db::Connection c(file("a.mdb"), "secret", db::Connection::Mode::Create);
        c.exec("CREATE TABLE t(x TEXT); INSERT INTO t VALUES ('uno');");
    }
    const int derived = db::keyDerivations();
    EXPECT_EQ(db::Connection(file("a.mdb"), "secret").scalar("SELECT x FROM t").toString(), "uno");
    ASSERT_EQ(db::keyDerivations(), derived + 1);
    // The rounds the engine derives with from now on, on a handle of its own.
    sqlite3* motor = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &motor), SQLITE_OK);
    const auto rondasDelMotor = [motor](int n) {
        sqlite3_exec(motor, QByteArray("PRAGMA cipher_default_kdf_iter = " + QByteArray::number(n)).constData(),
                     nullptr, nullptr, nullptr);
    };
    int rondas = 0;
    const auto leer = [](void* r, int, char** v, char**) {
        *static_cast<int*>(r) = std::atoi(v[0]);
        return 0;
    };
    sqlite3_exec(motor, "PRAGMA cipher_default_kdf_iter", leer, &rondas, nullptr);
    ASSERT_GT(rondas, 0);
    rondasDelMotor(rondas + 1);
    QString leido;
    try {
        leido = db::Connection(file("a.mdb"), "secret").scalar("SELECT x FROM t").toString();
    } catch (const db::Error& e) {
        leido = e.message();
    }
    rondasDelMotor(rondas);
    sqlite3_close(motor);
    EXPECT_EQ(leido.toStdString(), "uno");
}

// A restore copies another file over the year; a compaction writes the year
// anew and renames it over: either way the file has a salt of its own, its
// key is derived afresh and its rows are read, never the kept file's.
TEST_F(DbTest, AFileReplacedOnDiskOpensWithItsOwnSalt) {
    const auto make = [&](const QString& name, const QString& key, const QString& text) {
        db::Connection c(file(name), key, db::Connection::Mode::Create);
        c.exec("CREATE TABLE t(x TEXT)");
        c.execute("INSERT INTO t VALUES (?1)", {text});
    };
    const auto salt = [&](const QString& name) {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
    };
    const auto replace = [&](const QString& from) {
        ASSERT_TRUE(QFile::remove(file("year.mdb")));
        ASSERT_TRUE(QFile::rename(file(from), file("year.mdb")));
    };
    const auto read = [&](const QString& key) {
        return db::Connection(file("year.mdb"), key).scalar("SELECT group_concat(x) FROM t").toString();
    };
    // The first reading of a file derives its key, the next ones do not.
    const auto readTwice = [&](const QString& key) {
        const int derived = db::keyDerivations();
        const QString first = read(key);
        EXPECT_EQ(db::keyDerivations(), derived + 1);
        EXPECT_EQ(read(key), first);
        EXPECT_EQ(db::keyDerivations(), derived + 1);
        return first;
    };
    make("year.mdb", "k", "antes");
    EXPECT_EQ(readTwice("k"), "antes");

    make("copia.mdb", "k", "copia");
    ASSERT_NE(salt("copia.mdb"), salt("year.mdb"));
    replace("copia.mdb");
    EXPECT_EQ(readTwice("k"), "copia");

    {
        db::Connection c(file("year.mdb"), "k");
        c.execute("INSERT INTO t VALUES ('compactado')");
        db::exportInto(c, file("nuevo.mdb"), "k");
    }
    ASSERT_NE(salt("nuevo.mdb"), salt("year.mdb"));
    replace("nuevo.mdb");
    EXPECT_EQ(readTwice("k"), "copia,compactado");

    // A copy kept under another password is refused with the former one.
    make("ajena.mdb", "otra", "ajena");
    replace("ajena.mdb");
    EXPECT_THROW(read("k"), db::Error);
    EXPECT_EQ(read("otra"), "ajena");
}

// Files made before the larger cipher pages were written at the engine's
// 1 KB default: they open, attach and rekey as the new ones do.
TEST_F(DbTest, FilesOfBothCipherPageSizesOpenAttachAndRekey) {
    const auto wrong = [](const QString& name) {
        return QStringLiteral("El archivo '%1' no es una base de datos válida o la contraseña no es correcta.").arg(name);
    };
    const auto make = [&](const QString& name, int pageSize, bool wholeLargePages) {
        db::Connection c(file(name), "k", db::Connection::Mode::Create);
        if (pageSize) c.exec(QStringLiteral("PRAGMA cipher_page_size = %1").arg(pageSize));
        c.exec("CREATE TABLE d(n INTEGER, t TEXT); INSERT INTO d VALUES (7, 'siete');");
        // A file of whole 4 KB pages leaves its size no hint of its pages.
        for (int i = 0; wholeLargePages && QFileInfo(file(name)).size() % 4096 != 0 && i < 100; ++i)
            c.execute("INSERT INTO d VALUES (?1, ?2)", {i + 100, QString(300, u'x')});
        return QFileInfo(file(name)).size();
    };
    EXPECT_EQ(make("new.mdb", 0, false) % 4096, 0);
    EXPECT_NE(make("old.mdb", 1024, false) % 4096, 0);
    EXPECT_EQ(make("old4k.mdb", 1024, true) % 4096, 0);

    const struct {
        const char* name;
        int pageSize;
    } files[] = {{"new.mdb", 4096}, {"old.mdb", 1024}, {"old4k.mdb", 1024}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        {
            db::Connection c(file(f.name), "k");
            EXPECT_EQ(c.scalar("PRAGMA page_size").toInt(), f.pageSize);
            EXPECT_EQ(c.scalar("SELECT t FROM d WHERE n = 7").toString(), "siete");
            c.execute("INSERT INTO d VALUES (8, 'ocho')");
            for (const auto& other : files) {
                if (QString::fromLatin1(other.name) == QString::fromLatin1(f.name)) continue;
                c.attach(file(other.name), "k", "otro");
                EXPECT_EQ(c.scalar("SELECT t FROM otro.d WHERE n = 7").toString(), "siete") << other.name;
                c.detach("otro");
                try {
                    c.attach(file(other.name), "bad", "otro");
                    ADD_FAILURE() << "attached with the wrong key";
                } catch (const db::Error& e) {
                    EXPECT_EQ(e.message(), wrong(QString::fromLatin1(other.name)));
                }
                // Nothing of the failed try stays attached.
                c.attach(file(other.name), "k", "otro");
                c.detach("otro");
            }
        }
    }
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        db::Connection(file(f.name), "k").rekey("k2");
        try {
            db::Connection c(file(f.name), "k");
            ADD_FAILURE() << "opened with the key it had before";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), wrong(QString::fromLatin1(f.name)));
        }
        db::Connection c(file(f.name), "k2");
        EXPECT_EQ(c.scalar("PRAGMA page_size").toInt(), f.pageSize);
        EXPECT_EQ(c.scalar("SELECT group_concat(t) FROM d WHERE n IN (7, 8)").toString(), "siete,ocho");
    }
}

}  // namespace

namespace {
TEST(DbColumns, ListsColumnsOfOddlyNamedTables) {
    QTemporaryDir dir;
    db::Connection c(dir.filePath("a.mdb"), "k", db::Connection::Mode::Create);
    c.exec("CREATE TABLE \"Nº x\"(\"Nº\" INTEGER, Fecha TEXT)");
    EXPECT_EQ(c.columnNames("Nº x"), QStringList({"Nº", "Fecha"}));
    EXPECT_TRUE(c.columnNames("nosuch").isEmpty());
}
}  // namespace

namespace {

// A file of one table with a few rows, closed again.
void makeFile(const QString& path, const QString& key) {
    db::Connection c(path, key, db::Connection::Mode::Create);
    c.exec("CREATE TABLE t(x TEXT); INSERT INTO t VALUES ('uno'), ('dos');");
}

QString failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const db::Error& e) {
        return e.message();
    }
    return QStringLiteral("<no failure>");
}

// The busy timeout of the test, put back afterwards.
struct ShortBusyTimeout {
    int before = db::busyTimeout();
    explicit ShortBusyTimeout(int ms) { db::setBusyTimeout(ms); }
    ~ShortBusyTimeout() { db::setBusyTimeout(before); }
};

}  // namespace

TEST_F(DbTest, AFileMarkedReadOnlyOpensForReadingAndRefusesWritesInSpanish) {
    makeFile(file("Norval2019.mdb"), "k");
    ASSERT_TRUE(QFile::setPermissions(file("Norval2019.mdb"), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                                  QFileDevice::ReadOther));
    db::Connection c(file("Norval2019.mdb"), "k");
    EXPECT_TRUE(c.isReadOnly());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").toInt(), 2);
    const QString msg = failureOf([&] { c.execute("INSERT INTO t VALUES ('tres')"); });
    EXPECT_TRUE(msg.startsWith("El archivo '" + QDir::toNativeSeparators(file("Norval2019.mdb")) +
                               "' es de solo lectura"))
        << msg.toStdString();
    EXPECT_TRUE(msg.contains("readonly")) << msg.toStdString();  // the engine's text follows
    EXPECT_TRUE(failureOf([&] { db::Transaction t(c); }).contains("solo lectura"));
    EXPECT_FALSE(QFile::exists(file("Norval2019.mdb-journal")));

    makeFile(file("a.mdb"), "k");
    EXPECT_FALSE(db::Connection(file("a.mdb"), "k").isReadOnly());
}

TEST_F(DbTest, AFileHeldByAnotherWriterIsBusyNotAWrongKey) {
    makeFile(file("a.mdb"), "k");
    ShortBusyTimeout shortWait(50);
    db::Connection writer(file("a.mdb"), "k");
    writer.exec("BEGIN EXCLUSIVE");
    const QString msg = failureOf([&] { db::Connection(file("a.mdb"), "k"); });
    EXPECT_TRUE(msg.startsWith("El archivo '" + QDir::toNativeSeparators(file("a.mdb")) + "' está ocupado"))
        << msg.toStdString();
    EXPECT_FALSE(msg.contains("contraseña"));
    writer.exec("COMMIT");
    db::Connection reader(file("a.mdb"), "k");
    EXPECT_EQ(reader.scalar("SELECT count(*) FROM t").toInt(), 2);

    // A statement that meets the lock says the same.
    writer.exec("BEGIN EXCLUSIVE");
    EXPECT_TRUE(failureOf([&] { reader.scalar("SELECT count(*) FROM t"); }).contains("está ocupado"));
    writer.exec("ROLLBACK");
}

TEST_F(DbTest, ACutOffFileIsDamagedNotAWrongKey) {
    {
        db::Connection c(file("a.mdb"), "k", db::Connection::Mode::Create);
        c.exec("CREATE TABLE t(x TEXT)");
        db::Transaction t(c);
        for (int i = 0; i < 400; ++i) c.execute("INSERT INTO t VALUES (?1)", {QString(200, QChar(u'a' + i % 26))});
        t.commit();
    }
    QFile f(file("a.mdb"));
    ASSERT_GT(f.size(), 4 * 4096);
    ASSERT_TRUE(f.resize(f.size() / 2));
    const QString msg = failureOf([&] { db::Connection c(file("a.mdb"), "k"); });
    EXPECT_TRUE(msg.contains("dañado")) << msg.toStdString();
    EXPECT_FALSE(msg.contains("contraseña"));
}
