// Compaction of the open year's, the company's and the installation database.

#include "shell/Compactacion.h"

#include "platform/db.h"
#include "platform/files.h"
#include "shell/Module1.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <stdexcept>

namespace {

// Runs the compaction command on three encrypted databases and judges it from outside: by the
// message boxes shown, the raw bytes of the files, the copies in the Copbas folder and the
// temporary targets left behind. Each test queues its replies in answers before calling
// compactar(), since the command asks for confirmation, and then reads boxes and boxTexts().
// Snapshots from bytes() must come after the test data is in place, because later checks compare
// against them byte for byte. The cases are a refusal, two full runs in a row, a write that fails
// midway and a database locked by another connection.
QByteArray lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kPregunta = QStringLiteral(
    "Mediante este proceso se compacta la base de datos para que ocupe menos espacio y permitir mayor rapidez. Debe "
    "hacerse con cierta periodicidad.  Antes de iniciar debe comprobar que ningún usuario está accediendo a las bases "
    "de datos y que no se acceda mientras se está realizando el proceso. Es buena práctica hacer copia de seguridad de "
    "los datos previamente. Desea realizar el proceso?");

class CompactacionTest : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        // A failed ASSERT leaves a test before its own reset, and the hook set there captures the
        // fixture, so it is dropped here before the base class tears down.
        files::setWriteHook({});
        NorvaltaTest::TearDown();
    }
    // The order matters: bytes() follows it, and the tests pair antes[i] with bases()[i].
    QStringList bases() const { return {yearPath(), bavarPath(), bavisPath()}; }
    QString copbas() const { return QDir(dataRoot()).filePath(QStringLiteral("Copbas")); }
    // A file that can't be opened adds an empty array, so the list keeps one entry per database
    // and the indexes still match.
    QList<QByteArray> bytes() const {
        QList<QByteArray> out;
        for (const QString& b : bases()) out << lee(b);
        return out;
    }
    QStringList temporales() const {
        QStringList out;
        for (const QString& b : bases())
            if (QFileInfo::exists(compactacion::Temporal(b))) out << compactacion::Temporal(b);
        return out;
    }
    // A year with room to give back: many journal lines, half of them deleted.
    void llenaYBorra() {
        db::Connection c = openYear();
        db::Transaction t(c);
        db::Statement ins = c.prepare(QStringLiteral(
            "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber) VALUES (?, 1, ?, '570000001', ?, ?, 0)"));
        // Row 1 is dated 2024-01-02 with Debe 11; row 365 wraps back to 2024-01-01. The statement
        // is reused, and SQLite refuses new bindings on a stepped statement until it is reset.
        for (int i = 1; i <= 3000; ++i) {
            ins.reset();
            ins.bindAll({i, QDate(2024, 1, 1).addDays(i % 365).toString(Qt::ISODate),
                         QStringLiteral("Cobro %1 con un concepto largo").arg(i), 10.0 + i});
            ins.step();
        }
        // Drops the 1500 even entries of the 3000. SQLite doesn't shrink a file on DELETE by
        // default, so the space stays for the compaction to recover.
        c.execute(QStringLiteral("DELETE FROM Diario WHERE NAs % 2 = 0"));
        t.commit();
    }
    // The row count and a digest of the journal.
    QString diario() const {
        // On an empty table group_concat is NULL, which makes the whole expression NULL, so the
        // digest is only telling while the journal has rows.
        return openYear()
            .scalar(QStringLiteral("SELECT COUNT(*) || '/' || TOTAL(Debe) || '/' || group_concat(Concepto) FROM Diario"))
            .toString();
    }
    void compactar() {
        QWidget ventana;
        compactacion::mnuCompactar_Click(&ventana);
    }
};

TEST_F(CompactacionTest, NoChangesNoFile) {
    const auto antes = bytes();
    answers = {msgbox::vbNo};
    compactar();
    ASSERT_EQ(boxTexts(), QStringList{kPregunta});
    EXPECT_EQ(boxes[0].style, msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2 | msgbox::vbMsgBoxHelpButton);
    EXPECT_EQ(boxes[0].helpContext, 1340);
    EXPECT_EQ(bytes(), antes);
    // The folder for the copies must not appear until the user has agreed.
    EXPECT_FALSE(QFileInfo::exists(copbas()));
}

TEST_F(CompactacionTest, EveryDatabaseIsCompactedWithItsRowsAndPassword) {
    llenaYBorra();
    openBavis().execute(QStringLiteral("INSERT INTO Avisos (Fecha, Texto) VALUES ('2024-05-01', 'Pagar')"));
    {
        // The installation file in the older layout of 1 KB pages.
        db::Connection c = openBavis();
        const QString vieja = QDir(programFolder()).filePath(QStringLiteral("vieja.mdb"));
        db::Connection(vieja, key(), db::Connection::Mode::Create).close();
        c.attach(vieja, key(), QStringLiteral("vieja"));
        // Set before the export, because a database's page size is settled once its first pages
        // are written.
        c.exec(QStringLiteral("PRAGMA vieja.cipher_page_size = 1024"));
        c.scalar(QStringLiteral("SELECT sqlcipher_export('vieja')"));
        c.detach(QStringLiteral("vieja"));
        // Closed first, so that this connection no longer holds the file about to be replaced.
        c.close();
        files::replace(vieja, bavisPath());
        // Without this check the later test for 4096 could pass on a file that never had the old
        // layout.
        ASSERT_EQ(openBavis().scalar(QStringLiteral("PRAGMA cipher_page_size")).toInt(), 1024);
    }
    // A target left by an interrupted run goes first.
    QFile resto(compactacion::Temporal(bavarPath()));
    ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
    resto.write("resto de una compactacion anterior");
    resto.close();

    // Taken after the rebuild of the installation file, as the copies in Copbas must equal these
    // bytes.
    const auto antes = bytes();
    const QString filas = diario();
    const qint64 tamano = QFileInfo(yearPath()).size();
    answers = {msgbox::vbYes};
    compactar();
    ASSERT_EQ(boxTexts(), (QStringList{kPregunta, "Proceso terminado"}));
    EXPECT_EQ(boxes[1].style, msgbox::vbInformation);

    EXPECT_TRUE(temporales().isEmpty());
    EXPECT_EQ(diario(), filas);
    EXPECT_LT(QFileInfo(yearPath()).size(), tamano);
    EXPECT_EQ(openBavis().scalar(QStringLiteral("SELECT Texto FROM Avisos")).toString(), "Pagar");
    EXPECT_EQ(openBavis().scalar(QStringLiteral("PRAGMA cipher_page_size")).toInt(), 4096);
    // The copy holds the state before the run, so its table count is the expected one; opening it
    // also shows that it takes the same key.
    EXPECT_EQ(openBavar().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")).toInt(),
              db::Connection(QDir(copbas()).filePath("Bavar.mdb"), key())
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"))
                  .toInt());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lee(QDir(copbas()).filePath(QFileInfo(bases()[i]).fileName())), antes[i]) << i;
    // The openers take the new files as before.
    db::Connection c;
    EXPECT_EQ(Module1::AbrirEjercicio(c), 1);
    EXPECT_EQ(Module1::AbrirBavar(c), 1);
    EXPECT_EQ(Module1::AbrirBavis(c), 1);
    c.close();

    // A second run keeps the copies it takes itself.
    const auto compactadas = bytes();
    answers = {msgbox::vbYes};
    compactar();
    EXPECT_EQ(boxTexts().last(), "Proceso terminado");
    // The copies must now hold the already compacted files, so the second run has overwritten
    // those of the first.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lee(QDir(copbas()).filePath(QFileInfo(bases()[i]).fileName())), compactadas[i]) << i;
    EXPECT_TRUE(temporales().isEmpty());
    EXPECT_EQ(diario(), filas);
}

TEST_F(CompactacionTest, AFailureAfterTheFirstExportLeavesEveryDatabaseAsItWas) {
    llenaYBorra();
    const auto antes = bytes();
    // Only the write of the company's copy fails; other targets pass, so the run breaks off
    // partway with work to undo.
    files::setWriteHook([this](const QString& t) {
        if (t == QDir(copbas()).filePath(QStringLiteral("Bavar.mdb"))) throw std::runtime_error("Disco lleno");
    });
    answers = {msgbox::vbYes};
    compactar();
    ASSERT_EQ(boxTexts().last(), "Error: Disco lleno");
    EXPECT_EQ(boxes.back().style, msgbox::vbOKOnly);
    EXPECT_EQ(bytes(), antes);
    EXPECT_TRUE(temporales().isEmpty());

    // With the hook gone the same run must succeed, which shows that the failure left nothing in
    // the way.
    files::setWriteHook({});
    answers = {msgbox::vbYes};
    compactar();
    EXPECT_EQ(boxTexts().last(), "Proceso terminado");
    EXPECT_TRUE(temporales().isEmpty());
}

TEST_F(CompactacionTest, ADatabaseBeingWrittenEndsTheRun) {
    db::Connection escritor = openBavar();
    // IMMEDIATE takes the write lock at once and holds it, with the row uncommitted, throughout
    // the run.
    escritor.exec(QStringLiteral("BEGIN IMMEDIATE"));
    escritor.execute(QStringLiteral("INSERT INTO Conceptos (Codigo, Nombre) VALUES (7, 'Norte')"));
    const auto antes = bytes();
    answers = {msgbox::vbYes};
    compactar();
    // Just the question and the error: no "Proceso terminado" may follow. Only the prefix is
    // compared next, as the rest is the error's own text.
    ASSERT_EQ(boxTexts().size(), 2);
    EXPECT_TRUE(boxTexts().last().startsWith("Error: ")) << boxTexts().last().toStdString();
    EXPECT_EQ(boxes.back().style, msgbox::vbOKOnly);
    EXPECT_EQ(bytes(), antes);
    EXPECT_TRUE(temporales().isEmpty());
    // The commit must still reach the file in place: had the run swapped it, the new connection
    // below would not find the row.
    escritor.exec(QStringLiteral("COMMIT"));
    EXPECT_EQ(openBavar().scalar(QStringLiteral("SELECT Nombre FROM Conceptos WHERE Codigo = 7")).toString(), "Norte");
}

}  // namespace
