// The sectors window: adding, renaming carried into the company's tables in
// one transaction, and deleting one nothing uses.

#include "accounts/FORM84.h"
#include "companies/Seleccion.h"
#include "platform/inputs.h"
#include "shell/Form1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/Dicho.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QApplication>
#include <QDir>

#include <QFile>

namespace {

// Each test starts from the same rows: sectors "Sur" and "Centro" in the year file, and rows in
// three tables of the company file that name them. A rename therefore has to reach two database
// files, while a deletion has to find uses in either.
class SectoresTest : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        db::Connection y = openYear();
        y.execute(QStringLiteral("INSERT INTO Sectores (Sector) VALUES ('Sur')"));
        y.execute(QStringLiteral("INSERT INTO Sectores (Sector) VALUES ('Centro')"));
        db::Connection e = openBavar();
        // Both sectors are used here, so neither can be deleted until its row goes; the deletion
        // test removes the row of "Centro" to get further.
        e.execute(QStringLiteral("INSERT INTO Vencimientos (IdVenc, Sector) VALUES (1, 'Sur'), (2, 'Centro')"));
        e.execute(QStringLiteral("INSERT INTO AsPredi (Nombre, Sector) VALUES ('Luz', 'Sur')"));
        // The lower-case "sur" is deliberate: a rename of "Sur" must catch it too, which a
        // case-sensitive comparison would miss.
        e.execute(QStringLiteral("INSERT INTO Periodicos (Nombre, Sector) VALUES ('Cuota', 'sur')"));
    }
    void TearDown() override {
        // Windows go before the base fixture is taken down, so that none is still loaded at that
        // point.
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    QStringList nombres(const FORM84& f) {
        QStringList out;
        // Row 0 of the grid is its header, so a grid of three rows gives two names.
        for (int r = 1; r < f.FG1->Rows(); ++r) out << f.FG1->TextMatrix(r, 0);
        return out;
    }
    // Sector names of a table, in row order.
    QStringList en(const char* tabla) {
        // Sectores is in the year file and the other tables asked for here are in the company
        // file. Another table of the year file would have to be added to this test, or it would be
        // looked for in the wrong database.
        const bool anio = QLatin1String(tabla) == QLatin1String("Sectores");
        db::Connection c = anio ? openYear() : openBavar();
        // The table name is put into the text because SQL cannot bind an identifier as a
        // parameter. Ordering by rowid keeps a renamed sector in its old place, so the lists
        // expected can be compared by position.
        db::Statement s = c.prepare(QStringLiteral("SELECT Sector FROM %1 ORDER BY rowid").arg(QLatin1String(tabla)));
        QStringList out;
        while (s.step()) out << s.text(0);
        return out;
    }
};

TEST_F(SectoresTest, AddsAsTypedThenRenamesIntoTheCompanysTables) {
    FORM84& f = forms::show<FORM84>();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Sectores]"));
    EXPECT_EQ(nombres(f), (QStringList{"Sur", "Centro"}));
    // The blanks show a difference between the two uses of the button: an added name keeps them, "
    // Norte ", while a rename drops them, so "  Sureste " is stored as "Sureste".
    f.Text1->setText(QStringLiteral(" Norte "));
    f.Command1->click();
    EXPECT_EQ(en("Sectores"), (QStringList{"Sur", "Centro", " Norte "}));
    EXPECT_EQ(nombres(f).last(), QStringLiteral(" Norte "));
    EXPECT_TRUE(f.Text1->text().isEmpty());

    f.Pulsar(1, 1);  // a plain click chooses "Sur"
    f.Text1->setText(QStringLiteral("  Sureste "));
    f.Command1->click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
    EXPECT_EQ(en("Sectores"), (QStringList{"Sureste", "Centro", " Norte "}));
    EXPECT_EQ(en("Vencimientos"), (QStringList{"Sureste", "Centro"}));
    EXPECT_EQ(en("AsPredi"), QStringList{"Sureste"});
    EXPECT_EQ(en("Periodicos"), QStringList{"Sureste"});  // capitals aside, the same name
    EXPECT_EQ(nombres(f).first(), QStringLiteral("Sureste"));

    f.Text1->setText(QString());
    f.Command1->click();
    // No box had appeared before this press, as checked above, so the single text belongs to the
    // empty name.
    EXPECT_EQ(boxTexts(), QStringList{"Debe introducir el nombre del Sector."});
}

TEST_F(SectoresTest, ARenameThatCannotWriteEverythingWritesNothing) {
    // In SQLite, RAISE(ABORT) undoes its own statement but leaves earlier ones of the transaction
    // in place. The unchanged tables below therefore show that the rename as a whole was rolled
    // back, in both files. The trigger fires per row, so it needs the "sur" row of Periodicos.
    openBavar().exec(QStringLiteral(
        "CREATE TRIGGER falla BEFORE UPDATE ON Periodicos BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;"));
    FORM84& f = forms::show<FORM84>();
    f.Pulsar(1, 1);
    f.Text1->setText(QStringLiteral("Sureste"));
    f.Command1->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Error: disco lleno"));
    EXPECT_EQ(en("Sectores"), (QStringList{"Sur", "Centro"}));
    EXPECT_EQ(en("Vencimientos"), (QStringList{"Sur", "Centro"}));
    EXPECT_EQ(en("AsPredi"), QStringList{"Sur"});
    EXPECT_EQ(nombres(f).first(), QStringLiteral("Sur"));

    // A company file that does not open renames nothing either.
    QFile bavar(bavarPath());
    ASSERT_TRUE(bavar.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // These bytes are no SQLite header, so the file cannot be read as a database. From here on
    // only Sectores can be checked, because the other tables are in this file.
    bavar.write(QByteArray(4096, 'x'));
    bavar.close();
    boxes.clear();
    // Nothing is chosen or typed again: the press relies on the row and the name left by the
    // failed rename.
    f.Command1->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(en("Sectores"), (QStringList{"Sur", "Centro"}));
}

TEST_F(SectoresTest, DeletesOnlyAnUnusedSectorAfterThreeYeses) {
    FORM84& f = forms::show<FORM84>();
    f.Pulsar(1, 2);
    f.mnuSEliminar->trigger();
    // The refusal is the one box shown, so the use is checked before any confirmation is asked.
    EXPECT_EQ(boxTexts(), QStringList{"No se puede eliminar el Sector 'Sur' porque hay Vencimientos donde se utiliza."});

    // With its only due row gone, "Centro" passes the first check and meets the next one, on
    // DelDia in the year file.
    openBavar().execute(QStringLiteral("DELETE FROM Vencimientos WHERE Sector = 'Centro'"));
    openYear().execute(QStringLiteral("INSERT INTO DelDia (Sector) VALUES ('Centro')"));
    boxes.clear();
    f.Pulsar(2, 2);
    f.mnuSEliminar->trigger();
    EXPECT_EQ(boxTexts(), QStringList{"No se puede eliminar el Sector 'Centro' porque se está utilizando en algún "
                                      "apunte de la Caja del Día."});
    openYear().execute(QStringLiteral("DELETE FROM DelDia"));

    for (int no = 0; no < 3; ++no) {
        SCOPED_TRACE(no);
        boxes.clear();
        // Each round says yes as many times as its number and then no. With no = 2 the answers are
        // yes, yes, no: three boxes appear and the sector still stands.
        answers.assign(size_t(no), msgbox::vbYes);
        answers.push_back(msgbox::vbNo);
        f.mnuSEliminar->trigger();
        EXPECT_EQ(boxes.size(), size_t(no + 1));
        // The second button is the default, so pressing Enter by reflex does not confirm.
        EXPECT_TRUE(boxes.back().style & msgbox::vbDefaultButton2);
        EXPECT_EQ(en("Sectores"), (QStringList{"Sur", "Centro"}));
    }
    boxes.clear();
    answers = {msgbox::vbYes, msgbox::vbYes, msgbox::vbYes};
    f.mnuSEliminar->trigger();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Está seguro de que desea eliminar el Sector 'Centro'?"));
    // The mask keeps the icon bits. vbExclamation is 48, which shares bits with vbCritical, 16,
    // and vbQuestion, 32, so a plain bit test would accept those icons as well.
    EXPECT_EQ(boxes[2].style & 0x70, msgbox::vbExclamation);
    EXPECT_EQ(en("Sectores"), QStringList{"Sur"});
    EXPECT_EQ(nombres(f), QStringList{"Sur"});

    // The header row chooses nothing.
    boxes.clear();
    f.Pulsar(0, 2);
    f.mnuSEliminar->trigger();
    f.mnuSModificar->trigger();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(f.Text1->text().isEmpty());
}

// Left open across a company switch with a rename typed: the sector chosen
// is one of the other company's, so nothing is renamed; the name typed
// stays, the choice is named as emptied, and the next press adds it to the
// company open.
TEST_F(SectoresTest, ARenameTypedBeforeACompanySwitchRenamesNothingThere) {
    testsupport::PrincipalParaCambios(kYear);
    const QString dos = QDir(testsupport::CopiarEmpresa(dataRoot(), companyFolder())).filePath("Norval2024.mdb");
    // The copy holds the same sectors under the same numbers. Renaming its first one makes number
    // 1 "Sur" in one company and "Este" in the other, which is the mismatch the window must
    // notice.
    db::Connection(dos, key()).exec("UPDATE Sectores SET Sector = 'Este' WHERE Sector = 'Sur'");
    const auto sectores = [&] {
        db::Connection c(dos, key());
        db::Statement s = c.prepare("SELECT Sector FROM Sectores ORDER BY rowid");
        QStringList out;
        while (s.step()) out << s.text(0);
        return out;
    };
    FORM84& f = forms::form<FORM84>();  // not shown: nothing activates it
    f.Pulsar(1, 1);  // "Sur"
    f.Text1->setText("Sureste");
    testsupport::AbrirOtraEmpresa();
    f.Command1->click();
    EXPECT_EQ(sectores(), (QStringList{"Este", "Centro"}));
    // The three lists name what was emptied, what was kept and what was read again from the open
    // company.
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Sector a modificar"}, {"Sector"}, {"Sectores"})});
    EXPECT_EQ(nombres(f), (QStringList{"Este", "Centro"}));
    EXPECT_EQ(f.Text1->text(), "Sureste");
    // The choice is gone but the text remains, so this press adds a sector instead of renaming
    // one.
    f.Command1->click();
    EXPECT_EQ(sectores(), (QStringList{"Este", "Centro", "Sureste"}));
    // The fixture's own year file is still the first company's, and nothing above may have changed
    // it.
    EXPECT_EQ(en("Sectores"), (QStringList{"Sur", "Centro"}));

    // Activated after a switch back, the list is the open year's; the
    // sector chosen there stands where it has the same number and name.
    f.Pulsar(2, 1);  // "Centro"
    f.Text1->setText("Centro Norte");
    companies::AbrirEmpresa("Emp001", "Uno", kYear, {"2024"}, false);
    boxes.clear();
    QEvent activa(QEvent::WindowActivate);
    // The window was never shown, so the activation has to be sent by hand.
    QApplication::sendEvent(&f, &activa);
    EXPECT_EQ(nombres(f), (QStringList{"Sur", "Centro"}));
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Sector", "Sector a modificar"}, {"Sectores"})});
    f.Command1->click();
    // "Centro" is number 2 in both companies, so the choice survives the switch and this press
    // renames it.
    EXPECT_EQ(en("Sectores"), (QStringList{"Sur", "Centro Norte"}));
}

}  // namespace
