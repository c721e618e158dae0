// The locks of the program folder: held by a running process only, so that
// whatever a kill leaves of a lock file never stops the next taker.

#include "platform/lockfile.h"
#include "platform/opjournal.h"

#include "support/Paquete.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::EscribeArchivo;
using testsupport::Foto;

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

}  // namespace
