// The file search through a folder tree.

#include "shell/Module3.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test builds a real folder tree under a temporary directory, runs BuscarArchivo on it and
// checks the count, folders and file data gathered in the caller's record. Folders are compared
// relative to the temporary root, so the expectations hold wherever that directory lies.
class BuscarArchivoTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString root() const { return tmp.path() + QLatin1Char('/'); }
    void file(const QString& rel) {
        const QString p = root() + rel;
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        // A failed assertion here returns from this helper only; the calling test carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList folders(const Module3::ArchivosEncontrados& r) const {
        QStringList out;
        // With root "/tmp/x/" (7 characters), "/tmp/x/b/x/" becomes "b/x/" and the root itself
        // becomes "".
        for (const QString& c : r.Carpetas) out << c.mid(root().size());
        return out;
    }
};

TEST_F(BuscarArchivoTest, EachTopMostFolderHoldingTheFileIsOneHitInNameOrder) {
    file("b/x/wordpad.EXE");
    file("a/Wordpad.exe");
    file("a/deeper/Wordpad.exe");  // under a hit: not searched
    file("c/other.txt");
    file(".hidden/d/WORDPAD.exe");
    Module3::ArchivosEncontrados r;
    Module3::BuscarArchivo(root(), QStringLiteral("Wordpad.exe"), r);
    EXPECT_EQ(r.Num, 3);
    // Fatal, because the checks below index Datos up to 2.
    ASSERT_EQ(r.Datos.size(), 3u);
    EXPECT_EQ(folders(r), (QStringList{".hidden/d/", "a/", "b/x/"}));
    // The name keeps its case on disk, not that of the name searched for.
    EXPECT_EQ(r.Datos[2].cFileName, "wordpad.EXE");
    EXPECT_FALSE(r.Datos[0].Carpeta);
}

TEST_F(BuscarArchivoTest, TheStartFolderItselfAndWildcardsAndAppending) {
    file("soffice");
    file("sub/soffice");
    Module3::ArchivosEncontrados r;
    Module3::BuscarArchivo(root(), QStringLiteral("SOFF*"), r);
    // The root matches, so sub/ is not searched although it holds a match too.
    EXPECT_EQ(folders(r), QStringList{""});
    // A second search appends to the first's hits.
    Module3::BuscarArchivo(root() + "sub/", QStringLiteral("soffice"), r);
    EXPECT_EQ(r.Num, 2);
    EXPECT_EQ(folders(r), (QStringList{"", "sub/"}));
}

TEST_F(BuscarArchivoTest, NothingFoundLeavesTheRecordEmptyAndLinksAreNotFollowed) {
    file("a/b/readme");
    // Following it would descend a/b/up/b/up without end.
    ASSERT_TRUE(QFile::link(root() + "a", root() + "a/b/up"));  // a loop
    Module3::ArchivosEncontrados r;
    Module3::BuscarArchivo(root(), QStringLiteral("Wordpad.exe"), r);
    Module3::BuscarArchivo(root() + "missing/", QStringLiteral("Wordpad.exe"), r);
    EXPECT_EQ(r.Num, 0);
    EXPECT_TRUE(r.Carpetas.empty());
    EXPECT_TRUE(r.Datos.empty());
}

}  // namespace
