/*
 * Checks how the program and documents folders are chosen and created, and which names pass as
 * plain ones. The environment variable and the folder overrides outlive a test, so the tests that
 * set them also clear them at their end.
 */
#include "platform/paths.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Paths, ProgramFolderFromEnvironmentOrOverride) {
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    qputenv("NORVALTA_HOME", home.toUtf8());
    EXPECT_EQ(paths::programFolder(), home);
    EXPECT_TRUE(QDir(home).exists());
    // The override wins although NORVALTA_HOME is still set.
    paths::setProgramFolder(dir.filePath("chosen"));
    EXPECT_EQ(paths::programFolder(), dir.filePath("chosen"));
    paths::setProgramFolder(QString());
    qunsetenv("NORVALTA_HOME");
    EXPECT_FALSE(paths::programFolder().isEmpty());
}

TEST(Paths, DocumentsFolderIsCreatedWhenMissing) {
    QTemporaryDir dir;
    paths::setDocumentsFolder(dir.filePath("Mis documentos"));
    EXPECT_EQ(paths::documentsFolder(), dir.filePath("Mis documentos"));
    EXPECT_TRUE(QDir(dir.filePath("Mis documentos")).exists());
    paths::setDocumentsFolder(QString());
}

TEST(Paths, PlainNames) {
    for (const char* good : {"Emp001", "Norval2009.mdb", "Presupuesto 2009", "año.prt", "a..b"})
        EXPECT_TRUE(paths::isPlainName(QString::fromUtf8(good))) << good;
    // Two dots fail as a whole name or as a path part, while "a..b" above passes.
    for (const char* bad : {"", " ", ".", "..", "../x", "a/b", "a\\b", "/etc", "x\ny"})
        EXPECT_FALSE(paths::isPlainName(QString::fromUtf8(bad))) << bad;
}

}  // namespace
