/*
 * Checks fixed-length record files, from the bytes of one record up to whole lists replaced on
 * disk. A Layout gives the fields and widths, a Record holds one set of values in that shape, File
 * reads and writes records by number, and readAll and writeAll handle a list as a unit. Raw bytes
 * are compared as well as values read back, which pins the disk format itself. The last two tests
 * cut a write short with a file size limit and expect the old list to survive.
 */
#include "platform/records.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace records;

// One record is 4 + 3 + 30 = 37 bytes, the figure behind the size checks and file size limits
// below.
const Layout kYears{{"Ejercicio", Kind::Text, 4}, {"NEmpresa", Kind::Text, 3}, {"Nombre", Kind::Text, 30}};

Record year(const QString& y, const QString& name) {
    Record r(kYears);
    r.setText("Ejercicio", y);
    r.setText("NEmpresa", "001");
    r.setText("Nombre", name);
    return r;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct RecordsTest : ::testing::Test {
    QTemporaryDir dir;
    QString file(const QString& n) const { return dir.filePath(n); }
};

TEST(Records, ByteLayoutOfTextAndNumbers) {
    // M is an array of two doubles and takes 16 bytes; nothing pads the gaps between fields.
    const Layout layout{{"T", Kind::Text, 6},
                        {"V", Kind::Double},
                        {"S", Kind::Int16},
                        {"L", Kind::Int32},
                        {"M", Kind::Double, 0, 2}};
    EXPECT_EQ(layout.recordLength(), 6 + 8 + 2 + 4 + 16);
    Record r(layout);
    // Each of the four characters takes one byte, the euro sign 0x80 as in Windows-1252, and two
    // blanks fill the width of 6.
    r.setText("T", QString::fromUtf8("€ñáÑ"));
    r.setNumber("V", 1.5);
    r.setInteger("S", -2);
    r.setInteger("L", 2009);
    r.setNumber("M", -1.0, 1);
    // Numbers lie low byte first: 2009 is 0x07D9 and is stored as D9 07 00 00. Lengths are passed
    // because the literals hold zero bytes, where QByteArray would otherwise stop. Element 0 of M
    // was not set and stays zero.
    const QByteArray expected = QByteArray("\x80\xF1\xE1\xD1  ", 6) + QByteArray("\0\0\0\0\0\0\xF8\x3F", 8) +
                                QByteArray("\xFE\xFF", 2) + QByteArray("\xD9\x07\0\0", 4) + QByteArray(8, '\0') +
                                QByteArray("\0\0\0\0\0\0\xF0\xBF", 8);
    EXPECT_EQ(r.bytes().toHex(' '), expected.toHex(' '));
    EXPECT_EQ(r.text("T"), QString::fromUtf8("€ñáÑ  "));
    EXPECT_EQ(r.number("M", 1), -1.0);
    EXPECT_EQ(r.integer("S"), -2);

    r.setText("T", "demasiado largo");  // cut to the width
    EXPECT_EQ(r.text("T"), "demasi");
    EXPECT_THROW(r.text("Nada"), Error);
    EXPECT_THROW(r.number("T"), Error);
    EXPECT_THROW(r.setNumber("M", 1, 2), Error);
    EXPECT_THROW(r.setInteger("S", 40000), Error);
}

TEST_F(RecordsTest, RandomAccessRoundTrip) {
    {
        File f(file("Selan.dat"), kYears);
        EXPECT_EQ(f.count(), 0);
        f.append(year("2008", "Pruebas"));
        f.append(year("2009", QString::fromUtf8("Compañía")));
        // Record numbers start at 1, so this replaces the second record instead of adding a third.
        f.write(2, year("2010", QString::fromUtf8("Compañía")));
        f.write(4, year("2012", "Hueco"));  // record 3 becomes blank
    }
    // The inner scope has closed the file by now. It holds four records although only slots 1, 2
    // and 4 were written.
    EXPECT_EQ(bytesOf(file("Selan.dat")).size(), 4 * 37);
    EXPECT_EQ(bytesOf(file("Selan.dat")).left(37), QByteArray("2008001Pruebas") + QByteArray(23, ' '));
    File f(file("Selan.dat"), kYears, File::Mode::ReadOnly);
    ASSERT_EQ(f.count(), 4);
    EXPECT_EQ(f.read(2).text("Nombre").trimmed(), QString::fromUtf8("Compañía"));
    EXPECT_EQ(f.read(3).text("Ejercicio"), "    ");
    EXPECT_EQ(f.read(4).text("Ejercicio"), "2012");
    EXPECT_THROW(f.read(5), Error);
    EXPECT_THROW(f.read(0), Error);
    EXPECT_THROW(f.append(year("2013", "x")), Error);
    EXPECT_EQ(File(file("none.dat"), kYears, File::Mode::ReadOnly).count(), 0);
    EXPECT_FALSE(QFile::exists(file("none.dat")));
}

TEST_F(RecordsTest, PartialTailCountsWholeOrRounded) {
    const Layout four{{"X", Kind::Text, 4}};
    // Rounded takes bytes / 4 to the nearest integer, halves going to the even one: 11 / 4 = 2.75
    // gives 3, 10 / 4 = 2.5 gives 2 and 6 / 4 = 1.5 gives 2. The 6-byte case must stay last,
    // because the check after the loop reads the file it leaves.
    const struct {
        int bytes, whole, rounded;
    } cases[] = {{0, 0, 0}, {9, 2, 2}, {11, 2, 3}, {10, 2, 2}, {6, 1, 2}};
    for (const auto& c : cases) {
        QFile raw(file("f.dat"));
        ASSERT_TRUE(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
        raw.write(QByteArray(c.bytes, 'a'));
        raw.close();
        File f(file("f.dat"), four);
        EXPECT_EQ(f.count(), c.whole) << c.bytes;
        EXPECT_EQ(f.count(Counting::Rounded), c.rounded) << c.bytes;
    }
    // The short last record reads with blanks where bytes are missing.
    EXPECT_EQ(readAll(file("f.dat"), four, Counting::Rounded).back().text("X"), "aa  ");
}

TEST_F(RecordsTest, WholeListIsReplacedAtOnce) {
    writeAll(file("Nemp.dat"), kYears, {year("2008", "A"), year("2009", "B")});
    ASSERT_EQ(readAll(file("Nemp.dat"), kYears).size(), 2u);
    writeAll(file("Nemp.dat"), kYears, {year("2010", "C")});
    auto list = readAll(file("Nemp.dat"), kYears);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].text("Ejercicio"), "2010");
    // A failing write leaves the old list whole and no temporary file behind.
    const Layout other{{"X", Kind::Text, 5}};
    EXPECT_THROW(writeAll(file("Nemp.dat"), kYears, {year("2011", "D"), Record(other)}), Error);
    EXPECT_EQ(readAll(file("Nemp.dat"), kYears).size(), 1u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Nemp.dat"});
    EXPECT_TRUE(readAll(file("missing.dat"), kYears).empty());
    // The list keeps its permissions.
    ASSERT_TRUE(QFile::setPermissions(file("Nemp.dat"), QFile::ReadOwner | QFile::WriteOwner));
    writeAll(file("Nemp.dat"), kYears, {year("2012", "E")});
    // Qt also reports the current user's own rights, so the mask keeps just the owner, group and
    // other bits.
    const auto todos = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                       QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(file("Nemp.dat")) & todos, QFile::ReadOwner | QFile::WriteOwner);
}

// The copy a kill leaves while a list is written has a hidden name beside
// it, which listings and backups skip.
TEST_F(RecordsTest, AListBeingWrittenIsHiddenUntilItIsInPlace) {
    writeAll(file("Selan.dat"), kYears, {year("2008", "A")});
    const QStringList antes = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    std::vector<Record> many;
    for (int i = 0; i < 40; ++i) many.push_back(year("2009", "B"));
    // Stopped half-way, as a kill would: only the bytes the disk took.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old;
    // The limit is 185 bytes, five records, while the list needs 40 * 37 = 1480, so the write is
    // bound to cross it.
    lim.rlim_cur = 5 * 37;
    const pid_t pid = ::fork();
    if (pid == 0) {
        setrlimit(RLIMIT_FSIZE, &lim);
        // A kill after the write began: leave without cleaning up.
        struct sigaction sa {};
        // Crossing the limit raises SIGXFSZ, and _exit ends the child right there with no
        // destructors run, so a temporary file stays behind as after a kill.
        sa.sa_handler = [](int) { ::_exit(7); };
        ::sigaction(SIGXFSZ, &sa, nullptr);
        try {
            writeAll(file("Selan.dat"), kYears, many);
        } catch (...) {
        }
        ::_exit(3);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Selan.dat"});
    for (const QString& n : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        if (!antes.contains(n)) {
            EXPECT_TRUE(n.startsWith(".Selan.dat.") && n.endsWith(".tmp")) << n.toStdString();
        }
    EXPECT_EQ(readAll(file("Selan.dat"), kYears).size(), 1u);
}

TEST_F(RecordsTest, AWriteTheDiskTakesOnlyInPartIsNoSave) {
    writeAll(file("Nemp.dat"), kYears, {year("2008", "A")});
    const QByteArray before = bytesOf(file("Nemp.dat"));
    std::vector<Record> many;
    for (int i = 0; i < 40; ++i) many.push_back(year("2009", "B"));
    // The disk takes a few records and refuses the rest.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that
    // writeAll can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old;
    // Just the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again.
    lim.rlim_cur = 5 * 37;
    setrlimit(RLIMIT_FSIZE, &lim);
    // The outcome goes into a flag so that the limit and the signal handler are restored before
    // anything is checked.
    bool threw = false;
    try {
        writeAll(file("Nemp.dat"), kYears, many);
    } catch (const Error&) {
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(threw);
    EXPECT_EQ(bytesOf(file("Nemp.dat")), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Nemp.dat"});
}

}  // namespace
