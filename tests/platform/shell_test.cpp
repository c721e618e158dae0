/*
 * Checks how documents, addresses, mail and programs are handed to the system. With an interceptor
 * set, requests are recorded in the fixture and answered by the test, so nothing is really opened
 * or started, and the tests compare what was recorded. One test runs real programs under a time
 * limit, and the last one checks the special folders.
 */
#include "platform/paths.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct ShellTest : ::testing::Test {
    QTemporaryDir dir;
    std::vector<shell::Request> seen;
    void intercept(shell::Answer answer = {}) {
        // The lambda holds this, so TearDown must clear it before the fixture goes. A second call
        // replaces the answer, but seen keeps its earlier requests.
        shell::setInterceptor([this, answer](const shell::Request& r) {
            seen.push_back(r);
            return answer;
        });
    }
    void TearDown() override { shell::setInterceptor({}); }
    QString makeFile(const QString& name, bool executable) const {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return dir.filePath(name);
    }
};

TEST_F(ShellTest, DocumentsAddressesAndMailGoToTheDesktop) {
    intercept();
    const QString doc = makeFile("Memabrev2009.rtf", false);
    EXPECT_TRUE(shell::openDocument(doc));
    EXPECT_FALSE(shell::openDocument(dir.filePath("missing.rtf")));
    const struct {
        const char* address;
        const char* url;  // nullptr: refused, nothing opened
    } cases[] = {
        {"www.aeat.es", "http://www.aeat.es"},
        {" https://www.agenciatributaria.es/a?b=1 ", "https://www.agenciatributaria.es/a?b=1"},
        {"mailto:info@norvalta.es", "mailto:info@norvalta.es"},
        {"file:///etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::openUrl(c.address), c.url != nullptr) << c.address;
    EXPECT_TRUE(shell::openMail("soporte@norvalta.es"));
    EXPECT_FALSE(shell::openMail("nadie"));
    QStringList urls;
    for (const auto& r : seen) {
        EXPECT_EQ(r.kind, "open");
        urls << r.target;
    }
    // The exact list also proves that refused calls, such as the missing document and the mail
    // address without an at sign, never reached the interceptor.
    EXPECT_EQ(urls, (QStringList{QUrl::fromLocalFile(doc).toString(), "http://www.aeat.es",
                                 "https://www.agenciatributaria.es/a?b=1", "mailto:info@norvalta.es",
                                 "mailto:soporte@norvalta.es"}));
    intercept({false, 0});
    EXPECT_FALSE(shell::openUrl("www.aeat.es"));
}

TEST_F(ShellTest, ProgramsStartWithTheirArgumentsOrSayTheyAreMissing) {
    intercept();
    const QString prog = makeFile("MIPF32", true);
    shell::startProgram(prog, {"Gen303.txt", "a b; rm -rf ~"}, dir.path());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, "start");
    EXPECT_EQ(seen[0].target, prog);
    EXPECT_EQ(seen[0].args, (QStringList{"Gen303.txt", "a b; rm -rf ~"}));
    EXPECT_EQ(seen[0].workingFolder, dir.path());
    for (const QString& missing : {dir.filePath("nada.exe"), makeFile("not-executable", false), QString("")}) {
        try {
            shell::startProgram(missing, {});
            ADD_FAILURE() << "started " << missing.toStdString();
        } catch (const shell::Error& e) {
            EXPECT_EQ(e.message(), "No se encuentra el programa " + missing);
        }
    }
    // Still the one request from before: a program that is missing or not executable is refused
    // before any request is made.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ShellTest, WaitsForARealProgramWithinTheLimit) {
    const QString touch = QStandardPaths::findExecutable("touch");
    const QString sleeper = QStandardPaths::findExecutable("sleep");
    if (touch.isEmpty() || sleeper.isEmpty())
        GTEST_SKIP() << "no touch or sleep";
    // The argument reaches the program as one word: no command interpreter.
    auto r = shell::runAndWait("touch", {"a b; touch c"}, 10000, dir.path());
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a b; touch c"});
    // A program that ran and failed is told by its exit code, not by an exception.
    r = shell::runAndWait("touch", {dir.filePath("no/such/folder/x")}, 10000);
    EXPECT_TRUE(r.finished);
    EXPECT_NE(r.exitCode, 0);
    // The limit runs out before the 30 seconds of sleep do. The program is left running and its
    // pid returned, so the test has to end it.
    r = shell::runAndWait(sleeper, {"30"}, 20);
    EXPECT_FALSE(r.finished);
    // Must hold before the kill, which takes 0 or a negative pid to mean a group of processes.
    ASSERT_GT(r.pid, 0);
    ::kill(pid_t(r.pid), SIGTERM);
    EXPECT_THROW(shell::runAndWait(dir.filePath("missing"), {}, 10), shell::Error);
}

TEST(Shell, SpecialFolders) {
    QTemporaryDir dir;
    paths::setDocumentsFolder(dir.filePath("docs"));
    shell::setProgramFilesFolder(dir.filePath("programs"));
    EXPECT_EQ(shell::specialFolder(5), dir.filePath("docs"));
    EXPECT_EQ(shell::specialFolder(0x8026), dir.filePath("programs"));
    EXPECT_EQ(shell::specialFolder(shell::Folder::Documents), dir.filePath("docs"));
    EXPECT_FALSE(shell::specialFolder(0x1A).isEmpty());
    EXPECT_EQ(shell::specialFolder(999), QString());
    // No fixture resets these shared folders here, so the test does it itself.
    paths::setDocumentsFolder(QString());
    shell::setProgramFilesFolder(QString());
}

}  // namespace
