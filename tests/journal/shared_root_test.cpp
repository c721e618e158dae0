// A data root shared by two copies of the program: one posts while the
// other opens the same year.

#include "journal/Posting.h"
#include "shell/Module1.h"
#include "support/Fixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <cstdio>

namespace {

using namespace journal;

// Checks opening a year against a writer in two ways: a child process that posts without pause,
// and a second connection holding a chosen lock. The child is this same test program, started with
// a filter for one disabled test, and gets the year's path, key and stop file through environment
// variables. It prints "posting" when ready and ends once the stop file exists. Its entries carry
// the same amount on both sides, so the closing sums must come to zero.
Lineas parDe(double importe) {
    Lineas l;
    Linea debe, haber;
    debe[kNCuenta] = QStringLiteral("660000019");
    debe[kDebe] = Estandar(importe);
    haber[kNCuenta] = QStringLiteral("157200003");
    haber[kHaber] = Estandar(importe);
    debe[kConcepto] = haber[kConcepto] = QStringLiteral("Otro puesto");
    l.anadir(debe);
    l.anadir(haber);
    return l;
}

class SharedRootTest : public testsupport::NorvaltaTest {};

TEST_F(SharedRootTest, OpensSucceedWhileAnotherProcessPostsBackToBack) {
    const QString stop = QDir(dataRoot()).filePath(QStringLiteral("parar"));
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NORVALTA_TEST_YEAR"), yearPath());
    env.insert(QStringLiteral("NORVALTA_TEST_KEY"), key());
    env.insert(QStringLiteral("NORVALTA_TEST_STOP"), stop);
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=OtherCopy.DISABLED_PostsUntilToldToStop")});
    ASSERT_TRUE(other.waitForStarted());
    // Output arrives in pieces, so it is gathered until the word appears; the wait fails after 30
    // seconds of silence or when the child ends.
    QByteArray said;
    while (!said.contains("posting") && other.waitForReadyRead(30000)) said += other.readAll();
    ASSERT_TRUE(said.contains("posting")) << said.toStdString();

    int abiertas = 0;
    for (int i = 0; i < 50; ++i) {
        db::Connection c;
        // Leaves the loop without a fatal assertion, so the child is still told to stop; the count
        // is checked afterwards.
        if (Module1::AbrirEjercicio(c, kYear) != 1) break;
        c.scalar(QStringLiteral("SELECT count(*) FROM Diario"));
        ++abiertas;
    }
    // Creating the file is the signal; its content does not matter.
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(other.waitForFinished(60000));
    said += other.readAll();
    EXPECT_EQ(abiertas, 50) << boxTexts().join(u'\n').toStdString();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'\n').toStdString();
    // GoogleTest exits with a nonzero code when a test fails, so an exception while the child
    // posts shows up here.
    EXPECT_EQ(other.exitCode(), 0) << said.toStdString();

    // The other copy's entries are all there and balanced.
    db::Connection c = openYear();
    EXPECT_GT(c.scalar(QStringLiteral("SELECT count(DISTINCT NAs) FROM Diario")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT round(sum(Debe) - sum(Haber), 2) FROM Diario")).toDouble(), 0.0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT round(sum(SaldoD) - sum(SaldoH), 2) FROM Mayor")).toDouble(), 0.0);
}

TEST_F(SharedRootTest, AHeldWriteLockMakesAnOpenWaitAndSayTheFileIsBusy) {
    const int antes = db::busyTimeout();
    // A short wait makes the blocked open give up soon. The old value is put back before the first
    // ASSERT, which would leave the function and skip it.
    db::setBusyTimeout(100);
    db::Connection writer = openYear();
    // An exclusive lock keeps readers out too, unlike the IMMEDIATE one further down.
    writer.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    db::Connection c;
    EXPECT_EQ(Module1::AbrirEjercicio(c, kYear), 0);
    writer.exec(QStringLiteral("ROLLBACK"));
    db::setBusyTimeout(antes);
    ASSERT_EQ(boxes.size(), 1u);
    const QString texto = boxes[0].text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Error: El archivo '") + QDir::toNativeSeparators(yearPath()) +
                                 QStringLiteral("' está ocupado por otro usuario o programa")))
        << texto.toStdString();
    // A busy file must not be reported as a wrong password.
    EXPECT_FALSE(texto.contains(QStringLiteral("contraseña")));

    // A transaction that only reserves the file (another copy posting) does
    // not stop an open: opening writes nothing.
    writer.exec(QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_EQ(Module1::AbrirEjercicio(c, kYear), 1);
    EXPECT_EQ(boxes.size(), 1u);
    writer.exec(QStringLiteral("ROLLBACK"));
}

// The other copy of the first test: started by it as a process of its own.
TEST(OtherCopy, DISABLED_PostsUntilToldToStop) {
    const QString stop = qEnvironmentVariable("NORVALTA_TEST_STOP");
    db::Connection c(qEnvironmentVariable("NORVALTA_TEST_YEAR"), qEnvironmentVariable("NORVALTA_TEST_KEY"));
    Campos campos;
    campos.fecha = QDate(2024, 5, 2);
    std::fputs("posting\n", stdout);
    // Output to a pipe is buffered, so without the flush the parent could wait in vain for the
    // word.
    std::fflush(stdout);
    // A deadline ends the child even if the parent dies without creating the stop file.
    const QDateTime hasta = QDateTime::currentDateTime().addSecs(120);
    int n = 0;
    while (!QFile::exists(stop) && QDateTime::currentDateTime() < hasta) {
        // Amounts cycle from 10 to 16.
        EscribirAsiento(c, parDe(10 + n % 7), campos, Module1::TablaIVAPend(), 0);
        ++n;
    }
    std::printf("posted %d\n", n);
}

}  // namespace
