// The locks of the program folder: held by a running process only, so that
// whatever a kill leaves of a lock file never stops the next taker.

#include "platform/lockfile.h"
#include "platform/opjournal.h"

#include "support/OtraCuenta.h"
#include "support/Paquete.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::EscribeArchivo;
using testsupport::Foto;
using testsupport::Modo;
using testsupport::OtraCuenta;

namespace {

class LockFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        prog = tmp.path();
        cerrojo = QDir(prog).filePath(QStringLiteral(".norvalta-op.lock"));
        EscribeArchivo(QDir(prog).filePath(QStringLiteral("a.txt")), "viejo");
        EscribeArchivo(QDir(prog).filePath(QStringLiteral("origen")), "nuevo");
    }
    void TearDown() override { lockfile::setCallHook({}); }

    // An operation of the journal, which takes the folder's operation lock.
    void operacion() const {
        opjournal::FileSwap s(prog, QStringLiteral("la prueba"));
        s.stage(QDir(prog).filePath(QStringLiteral("origen")), QDir(prog).filePath(QStringLiteral("a.txt")));
        s.commit();
    }
    QByteArray a() const {
        QFile f(QDir(prog).filePath(QStringLiteral("a.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A process that has ended: its pid names no one.
    static pid_t muerto() {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        ::waitpid(pid, nullptr, 0);
        return pid;
    }

    QTemporaryDir tmp;
    QString prog, cerrojo;
};

TEST_F(LockFileTest, ALockFileLeftByAKillIsTakenOverAndTheOperationRuns) {
    const QByteArray pid = QByteArray::number(qint64(muerto()));
    const QByteArray dejados[] = {
        QByteArray(),                               // created, killed before its holder was written
        pid + "\n",                                 // naming a process gone
        pid + "\nNorvalPro\n" + QByteArray("host\n"),  // as an earlier build wrote it
    };
    for (const QByteArray& dejado : dejados) {
        SCOPED_TRACE(dejado.toStdString());
        EscribeArchivo(QDir(prog).filePath(QStringLiteral("a.txt")), "viejo");
        EscribeArchivo(cerrojo, dejado);
        EXPECT_NO_THROW(operacion());
        EXPECT_EQ(a(), "nuevo");
        EXPECT_FALSE(QFile::exists(cerrojo)) << "let go, the file goes with it";
    }
}

TEST_F(LockFileTest, AKillAtAnyCallOfTakingOrLettingGoLeavesTheLockFree) {
    QStringList llamadas;
    lockfile::setCallHook([&](const QString& c) { llamadas << c; });
    {
        lockfile::HolderLock l(cerrojo);
        ASSERT_TRUE(l.tryLock());
    }
    lockfile::setCallHook({});
    ASSERT_EQ(llamadas, QStringList({"open .norvalta-op.lock", "lock .norvalta-op.lock", "write .norvalta-op.lock",
                                     "remove .norvalta-op.lock", "close .norvalta-op.lock"}));
    for (const QString& en : llamadas) {
        SCOPED_TRACE(en.toStdString());
        const pid_t pid = ::fork();
        if (pid == 0) {
            lockfile::setCallHook([&](const QString& c) {
                if (c == en) ::_exit(7);
            });
            lockfile::HolderLock l(cerrojo);
            l.tryLock();
            l.unlock();
            ::_exit(3);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 7);
        EscribeArchivo(QDir(prog).filePath(QStringLiteral("a.txt")), "viejo");
        EXPECT_NO_THROW(operacion());
        EXPECT_EQ(a(), "nuevo");
        lockfile::HolderLock otro(cerrojo);
        EXPECT_TRUE(otro.tryLock(0));
    }
}

TEST_F(LockFileTest, ALiveHolderKeepsItUntilItDies) {
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        lockfile::HolderLock l(cerrojo);
        const char c = l.tryLock() ? 'y' : 'n';
        if (::write(tubo[1], &c, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(tubo[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    {
        QFile f(cerrojo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readLine().trimmed(), QByteArray::number(qint64(pid))) << "the holder's pid, for information";
    }
    lockfile::HolderLock l(cerrojo);
    EXPECT_FALSE(l.tryLock(100));

    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(tubo[0]);
    ::close(tubo[1]);
    EXPECT_TRUE(QFile::exists(cerrojo)) << "left behind by the kill";
    EXPECT_TRUE(l.tryLock(0));
    // A second lock of the same file is refused within one process too.
    lockfile::HolderLock segundo(cerrojo);
    EXPECT_FALSE(segundo.tryLock(0));
    l.unlock();
    EXPECT_NO_THROW(operacion());
}

// Seen from another account: flock needs no write access, so a lock file it
// may only read is taken like any file a kill left, and it excludes as well;
// only where no lock file can be opened or made is the lock refused as a
// failure, with the system's reason, never as held.
TEST_F(LockFileTest, AnotherAccountTakesWhatItCanReadAndIsToldWhyWhereItCannot) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account is played by root dropping to nobody";
    const QByteArray dejado = QByteArray::number(qint64(muerto())) + "\n";
    const QString permiso = QString::fromLocal8Bit(std::strerror(EACCES));
    struct Caso {
        const char* que;
        unsigned carpeta;
        int archivo;  // the mode of a lock file left by root; -1 none
        bool vivo;    // root holds it
        const char* dice;  // what the other account's try gives
    } casos[] = {
        {"left by a killed copy of another account, shared folder", 01777, 0644, false, "tomado"},
        {"left by a killed copy, folder it may not write", 0555, 0644, false, "tomado"},
        {"held by a live copy of another account", 01777, 0644, true, "ocupado"},
        {"folder it may not write, no lock file", 0555, -1, false, "fallo"},
        {"a lock file it may not read", 01777, 0600, false, "fallo"},
    };
    Modo(tmp.path(), 0755);
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QString carpeta = QDir(tmp.path()).filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkdir(carpeta));
        const QString ruta = QDir(carpeta).filePath(QStringLiteral("NorvalPro.lock"));
        if (c.archivo >= 0) {
            EscribeArchivo(ruta, dejado);
            Modo(ruta, unsigned(c.archivo));
        }
        Modo(carpeta, c.carpeta);
        lockfile::HolderLock raiz(ruta);
        if (c.vivo) {
            ASSERT_TRUE(raiz.tryLock(0));
        }

        OtraCuenta otra([&] {
            // Kept until the child ends, so that root tries it while held.
            auto* l = new lockfile::HolderLock(ruta);
            QByteArray r = l->tryLock(0) ? "tomado" : l->failed() ? "fallo" : "ocupado";
            if (l->failed()) r += "|" + l->error().toUtf8();
            return r;
        });
        const QByteArray dijo = otra.dijo();
        EXPECT_TRUE(dijo.startsWith(c.dice)) << dijo.toStdString();
        if (!qstrcmp(c.dice, "fallo")) {
            EXPECT_EQ(dijo.toStdString(), ("fallo|" + permiso).toStdString());
        }
        if (!qstrcmp(c.dice, "tomado")) {
            // Never two winners: the read-only holder keeps root out.
            EXPECT_FALSE(raiz.tryLock(50));
            EXPECT_FALSE(raiz.failed());
        }
        otra.suelta();
        EXPECT_TRUE(raiz.tryLock(0)) << "free again once the other account's copy ends";
        if (c.archivo >= 0) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray::number(qint64(::getpid())) + "\n" +
                                       QCoreApplication::applicationName().toUtf8() + "\n")
                << "root writes its pid, for information";
        }
        raiz.unlock();
        Modo(carpeta, 0755);
    }
}

// A lock file is never followed nor shared with a name outside the folder:
// a link in its place is a lock file that cannot be had, said so, and what
// it names is left as it was (or not made at all).
TEST_F(LockFileTest, ALinkInPlaceOfTheLockFileIsRefusedAndNotFollowed) {
    const QString fuera = QDir(tmp.path()).filePath(QStringLiteral("fuera"));
    ASSERT_TRUE(QDir().mkdir(fuera));
    enum Enlace { Simbolico, Colgando, Duro };
    struct Caso {
        const char* que;
        Enlace enlace;
        const char* dice;
    } casos[] = {
        {"a symbolic link to a file", Simbolico, "es un enlace simbólico"},
        {"a symbolic link to nothing", Colgando, "es un enlace simbólico"},
        {"another name of a file", Duro, "es un enlace duro"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QString destino = QDir(fuera).filePath(QString::number(++n));
        if (c.enlace != Colgando) EscribeArchivo(destino, "de root\n");
        QFile::remove(cerrojo);
        const QByteArray de = QFile::encodeName(destino), en = QFile::encodeName(cerrojo);
        ASSERT_EQ(c.enlace == Duro ? ::link(de.constData(), en.constData()) : ::symlink(de.constData(), en.constData()), 0);
        {
            lockfile::HolderLock l(cerrojo);
            EXPECT_FALSE(l.tryLock(0));
            EXPECT_TRUE(l.failed());
            EXPECT_EQ(l.error().toStdString(), c.dice);
        }
        EXPECT_THROW(operacion(), std::runtime_error);
        if (c.enlace == Colgando) {
            EXPECT_FALSE(QFileInfo::exists(destino)) << "the link's target is never made";
        } else {
            QFile f(destino);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "de root\n");
        }
        EXPECT_EQ(QFileInfo(cerrojo).isSymLink(), c.enlace != Duro) << "the link stays as it was";
        EXPECT_EQ(a(), "viejo");
    }
}

}  // namespace
