// Backup into a chosen folder and restore of one company from it.

#include "companies/Copias.h"
#include "companies/Form110.h"
#include "companies/Form46.h"

#include "companies/Copias.h"
#include "platform/files.h"
#include "platform/opjournal.h"
#include "shell/Arranque.h"
#include "shell/DatabaseFiles.h"
#include "support/Mata.h"
#include "support/Paquete.h"
#include "platform/inputs.h"
#include "platform/settings.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "ventana_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <map>
#include <stdexcept>
#include <unistd.h>

namespace {

// Every file under a folder, hidden ones included, with a hash of its bytes.
QMap<QString, QByteArray> contenido(const QString& carpeta) {
    // Keys are paths relative to the folder and come out sorted, so keys() can be compared with a
    // plain list. Empty folders leave no trace here, and linked folders are not entered.
    QMap<QString, QByteArray> out;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        // An unreadable file stops the test; leaving it out would make two different folders look
        // alike.
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + p.toStdString());
        out.insert(QDir(carpeta).relativeFilePath(p), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return out;
}

// Replaces the whole content. Opening follows links, so a caller that wants to replace a link
// itself must remove it first.
void escribe(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(bytes);
}

// A file that cannot be opened reads as empty, the same as a file without content.
QByteArray lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CopiasTest : public VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        // Form110::Fin is shared by the whole process: the old function is kept and put back in
        // TearDown, since the new one refers to this fixture. Counting the calls lets a restore
        // ask for the program's end without ending the tests.
        fin_ = Form110::Fin;
        Form110::Fin = [this] { ++fines; };
        // The backup folder lies beside the data root, not inside it. The path is cleaned because
        // the tests compare it with paths shown in messages.
        copia = QDir(dataRoot()).filePath(QStringLiteral("../copia"));
        copia = QDir::cleanPath(copia);
        ASSERT_TRUE(QDir().mkpath(copia));
    }
    void TearDown() override {
        // The hooks are global too. They are cleared before the base class tears down, so that its
        // own file work does not run into a simulated failure.
        files::setWriteHook({});
        opjournal::setStepHook({});
        Form110::Fin = fin_;
        VentanaTest::TearDown();
    }

    // The stored backup folder, or "Nada" when none was ever saved.
    static QString ruta() { return settings::GetSetting("NorvaltaPro", "Valores", "Ruta", "Nada"); }
    // Hashes of the live files: those of the data root under their plain relative path, those of
    // the program folder under "P/", so that equal names in the two do not collide.
    QMap<QString, QByteArray> vivos() const {
        QMap<QString, QByteArray> m = contenido(dataRoot());
        for (auto [k, v] : contenido(programFolder()).asKeyValueRange()) m.insert(QStringLiteral("P/") + k, v);
        return m;
    }
    // A second company folder with a few files of its own.
    void otraEmpresa(const QString& carpeta) {
        // Plain text serves for the databases here, because a backup copies the bytes without
        // needing them to open.
        ASSERT_TRUE(QDir(dataRoot()).mkdir(carpeta));
        escribe(QDir(dataRoot()).filePath(carpeta + QStringLiteral("/Selan.dat")), "2024002Otra");
        escribe(QDir(dataRoot()).filePath(carpeta + QStringLiteral("/Bavar.mdb")), "otra bavar");
    }
    // Runs a whole backup through its window: Option2 takes every company, Option1 the open one.
    // The questions come up during the click, so the answers must be set before the call.
    Form46& guardar(const QString& f, bool todas = false) {
        Form46& w = forms::form<Form46>();
        w.Text1->setText(f);
        (todas ? w.Option2 : w.Option1)->setChecked(true);
        w.Command1->click();
        return w;
    }
    // The data root, the program folder and the backup folder, byte for byte.
    using Estado = std::map<QString, QByteArray>;
    // Unlike vivos, this keeps the bytes themselves, so that pon can write the state back. "D/"
    // marks the data root and "P/" the program folder.
    Estado vivosBytes() const {
        Estado m;
        for (const auto& [k, v] : testsupport::Foto(dataRoot())) m[QStringLiteral("D/") + k] = v;
        for (const auto& [k, v] : testsupport::Foto(programFolder())) m[QStringLiteral("P/") + k] = v;
        return m;
    }
    // Adds the backup folder under "C/", the third prefix pon understands.
    Estado todo() const {
        Estado m = vivosBytes();
        for (const auto& [k, v] : testsupport::Foto(copia)) m[QStringLiteral("C/") + k] = v;
        return m;
    }
    void pon(const Estado& e) const {
        for (const QString& carpeta : {dataRoot(), programFolder(), copia}) {
            for (const QFileInfo& fi :
                 QDir(carpeta).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                // A link to a folder is removed as a link; going into it would delete the files of
                // the folder it points to.
                if (fi.isDir() && !fi.isSymLink()) QDir(fi.filePath()).removeRecursively();
                else QFile::remove(fi.filePath());
            }
        }
        // The map is sorted, so a folder's entry, which ends in a slash, comes before what it
        // holds.
        for (const auto& [k, v] : e) {
            // The first letter picks the folder and the rest after two characters is the path:
            // "C/Emp001/Selan.dat" becomes Emp001/Selan.dat in the backup folder.
            const QString base = k.startsWith(u'D') ? dataRoot() : k.startsWith(u'P') ? programFolder() : copia;
            const QString p = QDir(base).filePath(k.mid(2));
            if (k.endsWith(u'/')) QDir().mkpath(p);
            else testsupport::EscribeArchivo(p, v);
        }
    }
    // The operation killed at each of its steps: after the next start's
    // recovery everything is as before or as after, and the user is told.
    void mataEnCadaPaso(const std::function<void()>& op, const QString& que) {
        // One undisturbed run gives the list of steps and the finished state; both are needed
        // before the first kill.
        const Estado antes = todo();
        const QStringList pasos = testsupport::Pasos(op);
        const Estado despues = todo();
        // With equal states the checks below could not tell an undone operation from a completed
        // one.
        ASSERT_NE(antes, despues);
        const int swap = int(pasos.indexOf(QStringLiteral("swap")));
        // At least one step has to come before the swap, or there would be no kill that must be
        // undone.
        ASSERT_GT(swap, 0);
        for (int i = 0; i < pasos.size(); ++i) {
            SCOPED_TRACE(pasos.at(i).toStdString());
            // Each kill starts from the same state, whatever the previous recovery left.
            pon(antes);
            ASSERT_TRUE(testsupport::MataEn(pasos.at(i), op));
            boxes.clear();
            arranque::RecuperaOperaciones();
            // The turning point lies after the step that follows "swap". With "swap" at index 2,
            // kills at 0 to 3 are undone and those from 4 on are completed.
            const bool hecha = i > swap + 1;
            EXPECT_EQ(todo(), hecha ? despues : antes);
            // The files must be as before here too, but no message is checked, since recovery has
            // nothing to report.
            if (i == 0) continue;  // killed before its journal was whole
            EXPECT_EQ(boxTexts(), QStringList{hecha ? QStringLiteral("Se ha completado ") + que +
                                                          QStringLiteral(", que había quedado a medias.")
                                                    : QStringLiteral("Se ha deshecho ") + que +
                                                          QStringLiteral(", que había quedado a medias: todo está "
                                                                         "como antes.")});
        }
        // Leaves the operation done, so a caller that loops begins its next round from the
        // finished state.
        pon(despues);
    }
    // How often a restore has asked for the program to end.
    int fines = 0;
    QString copia;

private:
    std::function<void()> fin_;
};

// The one refusal expected for each alias of the two live folders, however the path reaches them.
const QString kPrograma = QStringLiteral("Tiene que hacer la copia en una carpeta distinta de la del programa.");

TEST_F(CopiasTest, BackupWindowOpensWithTheStoredFolder) {
    {
        Form46& w = forms::form<Form46>();
        EXPECT_EQ(w.windowTitle(), "Norvalta [Copia de Seguridad]");
        EXPECT_TRUE(w.Text1->text().isEmpty());  // "Nada"
        EXPECT_TRUE(w.Option1->isChecked());
        EXPECT_EQ(w.Command1->text(), "&Guardar");
        // The window reads the stored folder when it is made, so it is unloaded before the setting
        // changes.
        forms::unload<Form46>();
    }
    settings::SaveSetting("NorvaltaPro", "Valores", "Ruta", copia);
    EXPECT_EQ(forms::form<Form46>().Text1->text(), copia);
}

TEST_F(CopiasTest, BackupRefusesEveryAliasOfTheDataRootAndTheProgramFolder) {
    // Links with harmless names: the text of the path gives no hint that it leads to the live
    // data.
    const QString enlace = QDir(copia).filePath(QStringLiteral("enlace"));
    ASSERT_EQ(::symlink(QFile::encodeName(dataRoot()).constData(), QFile::encodeName(enlace).constData()), 0);
    const QString enlaceProg = QDir(copia).filePath(QStringLiteral("prog"));
    ASSERT_EQ(::symlink(QFile::encodeName(programFolder()).constData(), QFile::encodeName(enlaceProg).constData()), 0);
    // The backup's own company folder pointing at the live one, and its own
    // Bavis.mdb being the live file.
    const QString otra = QDir(copia).filePath(QStringLiteral("otra"));
    ASSERT_TRUE(QDir().mkpath(otra));
    ASSERT_EQ(::symlink(QFile::encodeName(companyFolder()).constData(),
                        QFile::encodeName(QDir(otra).filePath(QStringLiteral("Emp001"))).constData()),
              0);
    const QString tercera = QDir(copia).filePath(QStringLiteral("tercera"));
    ASSERT_TRUE(QDir().mkpath(tercera));
    // A hard link, not a symbolic one: the name is an ordinary file, and only its identity shows
    // that writing to it would write to the live database.
    ASSERT_EQ(::link(QFile::encodeName(bavisPath()).constData(),
                     QFile::encodeName(QDir(tercera).filePath(QStringLiteral("Bavis.mdb"))).constData()),
              0);
    const auto antes = vivos();
    // Each row is the typed folder, whether every company is chosen, and the message. The paths
    // reach the live folders through a trailing slash, "..", a doubled slash or a link.
    const struct {
        QString f;
        bool todas;
        QString aviso;
    } casos[] = {
        {QString(), false, QStringLiteral("Tiene que introducir la carpeta donde se va a relizar la copia de seguridad")},
        {dataRoot(), false, kPrograma},
        {dataRoot() + u'/', true, kPrograma},
        {enlace, false, kPrograma},
        {companyFolder() + QStringLiteral("/.."), true, kPrograma},
        {programFolder() + QStringLiteral("//"), false, kPrograma},
        {enlaceProg, true, kPrograma},
        {otra, false, kPrograma},
        {otra, true, kPrograma},
        {tercera, false, kPrograma},
        {QDir(copia).filePath(QStringLiteral("no-existe")), false, QStringLiteral("No existe esa carpeta")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.f.toStdString());
        boxes.clear();
        guardar(c.f, c.todas);
        // A single message means that the refusal came before the question, so no answer could let
        // the copy go on.
        EXPECT_EQ(boxTexts(), QStringList{c.aviso});
        EXPECT_EQ(boxes.at(0).style, msgbox::vbInformation);
        EXPECT_EQ(ruta(), "Nada");
        EXPECT_EQ(vivos(), antes);
    }
    // Still only the hard link: the refused backup added nothing beside it.
    EXPECT_EQ(contenido(QDir(tercera).path()).size(), 1);

    // A sub-folder of either is a backup folder like any other.
    for (const QString& base : {dataRoot(), programFolder()}) {
        const QString sub = QDir(base).filePath(QStringLiteral("copias"));
        ASSERT_TRUE(QDir().mkpath(sub));
        boxes.clear();
        answers = {msgbox::vbYes};
        guardar(sub);
        // The question and the closing message, with no refusal between them.
        ASSERT_EQ(boxTexts().size(), 2);
        EXPECT_EQ(boxTexts().at(0), QStringLiteral("Está seguro de que desea hacer la copia de seguridad en la carpeta '") +
                                        sub + QStringLiteral("'?"));
        EXPECT_EQ(boxes.at(0).style, msgbox::vbYesNo | msgbox::vbQuestion);
        EXPECT_EQ(boxTexts().at(1), "Se realizó la copia correctamente.");
        EXPECT_EQ(lee(QDir(sub).filePath(QStringLiteral("Emp001/Bavar.mdb"))), lee(bavarPath()));
        EXPECT_EQ(lee(QDir(sub).filePath(QStringLiteral("Bavis.mdb"))), lee(bavisPath()));
        // The folder is stored once the backup is accepted, unlike in the refused cases above.
        EXPECT_EQ(ruta(), sub);
    }
}

TEST_F(CopiasTest, NoAtTheQuestionStoresNothing) {
    settings::SaveSetting("NorvaltaPro", "Valores", "Ruta", "/antes");
    answers = {msgbox::vbNo};
    guardar(copia);
    EXPECT_EQ(boxTexts().size(), 1);
    // The earlier folder stays stored when the user says No.
    EXPECT_EQ(ruta(), "/antes");
    EXPECT_TRUE(contenido(copia).isEmpty());
}

TEST_F(CopiasTest, EveryCompanyBackupReplacesTheOldCopyAndSkipsWhatIsNoCompany) {
    otraEmpresa(QStringLiteral("Emp002"));
    // Emp12 has two digits where a company folder has three, and Emp.txt is a file; neither counts
    // as a company.
    ASSERT_TRUE(QDir(dataRoot()).mkdir(QStringLiteral("Emp12")));
    escribe(QDir(dataRoot()).filePath(QStringLiteral("Emp12/x.dat")), "x");
    escribe(QDir(dataRoot()).filePath(QStringLiteral("Emp.txt")), "texto");
    escribe(QDir(companyFolder()).filePath(QStringLiteral("Viejo.txt")), "viejo");
    // Hidden files and sub-folders of a company are left out of the backup, so neither this file
    // nor sub/dentro.txt is in the expected list.
    escribe(QDir(companyFolder()).filePath(QStringLiteral(".oculto")), "oculto");
    ASSERT_TRUE(QDir(companyFolder()).mkdir(QStringLiteral("sub")));
    escribe(QDir(companyFolder()).filePath(QStringLiteral("sub/dentro.txt")), "dentro");

    answers = {msgbox::vbYes};
    guardar(copia + u'/', true);
    EXPECT_EQ(boxTexts().last(), "Se realizó la copia correctamente.");
    const QStringList primera = contenido(copia).keys();
    // Sorted, as contenido gives it: the installation database at the top and the plain files of
    // both companies.
    EXPECT_EQ(primera, (QStringList{"Bavis.mdb", "Emp001/Bavar.mdb", "Emp001/Norval2024.mdb", "Emp001/Selan.dat",
                                    "Emp001/Viejo.txt", "Emp002/Bavar.mdb", "Emp002/Selan.dat"}));

    // Open-company backups keep what the company no longer holds; the next
    // every-company backup leaves none of it, but keeps what no backup
    // writes (a hidden file).
    QFile::remove(QDir(companyFolder()).filePath(QStringLiteral("Viejo.txt")));
    escribe(QDir(copia).filePath(QStringLiteral("Emp002/.resto")), "resto");
    answers = {msgbox::vbYes};
    // Copies the open company only. Viejo.txt, just deleted from the live folder, stays in the
    // backup after this and goes with the every-company run.
    guardar(copia);
    EXPECT_TRUE(QFile::exists(QDir(copia).filePath(QStringLiteral("Emp001/Viejo.txt"))));
    answers = {msgbox::vbYes};
    guardar(copia, true);
    EXPECT_EQ(contenido(copia).keys(), (QStringList{"Bavis.mdb", "Emp001/Bavar.mdb", "Emp001/Norval2024.mdb",
                                                    "Emp001/Selan.dat", "Emp002/.resto", "Emp002/Bavar.mdb",
                                                    "Emp002/Selan.dat"}));
    EXPECT_EQ(lee(QDir(copia).filePath(QStringLiteral("Emp001/Norval2024.mdb"))), lee(yearPath()));
}

TEST_F(CopiasTest, NoProgramDatabaseAndNoCompanyStillCopyWhatThereIs) {
    ASSERT_TRUE(QFile::remove(bavisPath()));
    answers = {msgbox::vbYes};
    guardar(copia);
    // The missing installation database is passed over without an error, and the company is copied
    // all the same.
    EXPECT_EQ(contenido(copia).keys(), (QStringList{"Emp001/Bavar.mdb", "Emp001/Norval2024.mdb", "Emp001/Selan.dat"}));

    // A data root without companies: the installation database only, and no
    // message.
    ASSERT_TRUE(QDir(companyFolder()).removeRecursively());
    escribe(bavisPath(), "instalacion");
    boxes.clear();
    answers = {msgbox::vbYes};
    guardar(copia, true);
    // Only the question: with no company copied there is no closing message, though Bavis.mdb was
    // written.
    EXPECT_EQ(boxTexts().size(), 1);
    EXPECT_EQ(lee(QDir(copia).filePath(QStringLiteral("Bavis.mdb"))), "instalacion");
}

TEST_F(CopiasTest, AFailedBackupLeavesEachCompanyWithAWholeCopy) {
    otraEmpresa(QStringLiteral("Emp002"));
    answers = {msgbox::vbYes};
    guardar(copia, true);
    const auto primera = contenido(copia);

    // A changed file and a new one, so that a half-finished copy of Emp002 would differ from the
    // first backup.
    escribe(QDir(dataRoot()).filePath(QStringLiteral("Emp002/Bavar.mdb")), "otra bavar, cambiada");
    escribe(QDir(dataRoot()).filePath(QStringLiteral("Emp002/Nuevo.txt")), "nuevo");
    // Fails on one file of the second company, when part of the new copy may have been prepared
    // already.
    files::setWriteHook([](const QString& t) {
        if (t.endsWith(QLatin1String("Emp002/Selan.dat"))) throw std::runtime_error("disco lleno");
    });
    const auto antes = vivos();
    boxes.clear();
    answers = {msgbox::vbYes};
    guardar(copia, true);
    ASSERT_EQ(boxTexts().size(), 2);
    EXPECT_EQ(boxTexts().at(1), "Error: disco lleno");
    EXPECT_EQ(boxes.at(1).style, msgbox::vbInformation);
    EXPECT_EQ(vivos(), antes);
    // The backup folder holds the old backup, whole; no temporary left.
    const auto despues = contenido(copia);
    for (auto [k, v] : primera.asKeyValueRange())
        if (k.startsWith(QLatin1String("Emp002/"))) {
            EXPECT_EQ(despues.value(k), v) << k.toStdString();
        }
    // Equal names rule out both Nuevo.txt and any temporary file left by the failed run.
    EXPECT_EQ(despues.keys(), primera.keys());
}

TEST_F(CopiasTest, AnEveryCompanyBackupKilledAtAnyStepIsFinishedOrUndoneByTheNextStart) {
    otraEmpresa(QStringLiteral("Emp002"));
    // A first backup gives the killed ones something to replace, which is the harder case to undo.
    answers = {msgbox::vbYes};
    guardar(copia, true);
    escribe(QDir(dataRoot()).filePath(QStringLiteral("Emp002/Bavar.mdb")), "otra bavar, cambiada");
    // Only the every-company backup removes this file, so that round covers deletions as well as
    // writes.
    escribe(QDir(copia).filePath(QStringLiteral("Emp001/Viejo.txt")), "de una copia anterior");
    for (const bool todas : {true, false}) {
        SCOPED_TRACE(todas ? "every company" : "open company");
        // The text differs in each round. The first round leaves its backup finished, and an
        // unchanged source would make the second one change too little to test.
        escribe(QDir(companyFolder()).filePath(QStringLiteral("Nuevo.txt")), todas ? "nuevo" : "más nuevo");
        mataEnCadaPaso(
            [&] {
                // Called without the window, so no question gets in the way of the kills. An empty
                // company name means every company.
                companies::CopiaSeguridad(copia, dataRoot(), programFolder(), todas ? QString() : kCompany);
            },
            QStringLiteral("la copia de seguridad en la carpeta ") + copia);
    }
}

TEST_F(CopiasTest, ABackupNeverFollowsALinkInItsTarget) {
    const QString ajena = QDir(copia).filePath(QStringLiteral("../ajena"));
    ASSERT_TRUE(QDir().mkpath(ajena));
    // Files outside the backup folder that must keep their bytes; one has the name of a file the
    // backup writes, so following a link would overwrite it.
    escribe(QDir(ajena).filePath(QStringLiteral("dato.txt")), "dato ajeno");
    escribe(QDir(ajena).filePath(QStringLiteral("Bavar.mdb")), "no es una copia");
    const auto enlaza = [](const QString& destino, const QString& enlace) {
        return ::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(enlace).constData()) == 0;
    };
    const auto ajenos = contenido(ajena);

    // The company folder of the target, or the target itself, a link.
    const QString enlaceEmpresa = QDir(copia).filePath(kCompany);
    ASSERT_TRUE(enlaza(ajena, enlaceEmpresa));
    const QString enlaceCopia = QDir(copia).filePath(QStringLiteral("../enlace"));
    ASSERT_TRUE(enlaza(ajena, enlaceCopia));
    // Each row holds the typed folder, the option and the link the message must name. The trailing
    // slash of the last one is dropped in the message.
    for (const auto& [f, todas, aviso] :
         {std::tuple{copia, true, enlaceEmpresa}, std::tuple{copia, false, enlaceEmpresa},
          std::tuple{enlaceCopia + u'/', true, enlaceCopia}}) {
        SCOPED_TRACE(f.toStdString());
        boxes.clear();
        guardar(f, todas);
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("La carpeta ") + aviso +
                                          QStringLiteral(" es un enlace: la copia de seguridad no sigue enlaces.")});
        EXPECT_EQ(contenido(ajena), ajenos);
        // A refused target is not stored as the backup folder.
        EXPECT_EQ(ruta(), "Nada");
    }

    // Inside a real company folder of the target, a link and a hidden file
    // were not written by a backup: they stay, and what the link points to
    // is never touched.
    ASSERT_TRUE(QFile::remove(enlaceEmpresa));
    ASSERT_TRUE(QDir(copia).mkdir(kCompany));
    ASSERT_TRUE(enlaza(QDir(ajena).filePath(QStringLiteral("dato.txt")),
                       QDir(enlaceEmpresa).filePath(QStringLiteral("enlace.txt"))));
    // This link bears a name the backup does write, while enlace.txt bears one it does not: the
    // first gives way to a real file, the second stays.
    ASSERT_TRUE(enlaza(QDir(ajena).filePath(QStringLiteral("Bavar.mdb")),
                       QDir(enlaceEmpresa).filePath(QStringLiteral("Bavar.mdb"))));
    escribe(QDir(enlaceEmpresa).filePath(QStringLiteral(".mio")), "mio");
    answers = {msgbox::vbYes};
    guardar(copia, true);
    EXPECT_EQ(boxTexts().last(), "Se realizó la copia correctamente.");
    EXPECT_EQ(contenido(ajena), ajenos);
    EXPECT_TRUE(QFileInfo(QDir(enlaceEmpresa).filePath(QStringLiteral("enlace.txt"))).isSymLink());
    EXPECT_EQ(lee(QDir(enlaceEmpresa).filePath(QStringLiteral(".mio"))), "mio");
    // The link of a name the backup writes is replaced, not written through.
    EXPECT_FALSE(QFileInfo(QDir(enlaceEmpresa).filePath(QStringLiteral("Bavar.mdb"))).isSymLink());
    EXPECT_EQ(lee(QDir(enlaceEmpresa).filePath(QStringLiteral("Bavar.mdb"))), lee(bavarPath()));
}

// ------------------------------------------------------------------ restore

class RestaurarTest : public CopiasTest {
protected:
    // The backup is made with two accounts and no entries. A test that posts an entry afterwards
    // can tell the live data, with rows in Diario, from the backup, with none.
    void SetUp() override {
        CopiasTest::SetUp();
        addAccount(QStringLiteral("570000001"), QStringLiteral("Caja"));
        addAccount(QStringLiteral("100000001"), QStringLiteral("Capital"));
        answers = {msgbox::vbYes};
        guardar(copia);
        // The backup window and its messages are cleared away, so the tests count only what the
        // restore shows.
        forms::unload<Form46>();
        boxes.clear();
    }
    // Types the folder and presses the button; answers have to be set before, as the questions
    // come up during the click.
    Form110& restaurar(const QString& b) {
        Form110& w = forms::form<Form110>();
        w.Text1->setText(b);
        w.Command1->click();
        return w;
    }
    QString copiaEmpresa() const { return QDir(copia).filePath(QStringLiteral("Emp001")); }
    // The name appears as the backup folder has it, even if the live folder's letters differ in
    // case.
    static QString preguntaExiste(const QString& n) {
        return QStringLiteral("La empresa ") + n +
               QStringLiteral(" ya existe en el directorio del programa. Desea seguir restaurando, de forma que los "
                              "datos que se van a importar sustiruirían a los existentes?");
    }
    // Counts rows of Diario, not whole entries: the two-line entry posted by these tests gives 2.
    int asientos() const {
        return int(openYear().scalar(QStringLiteral("SELECT COUNT(*) FROM Diario")).toLongLong());
    }
};

TEST_F(RestaurarTest, TheChooserTakesOnlyDataFolders) {
    // Two digits, a wrong prefix, and a good name in small letters: only the last is accepted.
    for (const char* n : {"Emp01", "Datos01", "emp001"}) ASSERT_TRUE(QDir(copia).mkpath(QString::fromLatin1(n)));
    Form110& w = forms::form<Form110>();
    EXPECT_EQ(w.windowTitle(), "Norvalta Pro [Restaurar desce Copia]");
    const QString aviso = QStringLiteral("No ha seleccionado una carpeta de datos válidas. Las carpeta de datos de "
                                         "Norvalta tienen de nombre Emp001, Emp002, etc.");
    // One answer for each click below. The empty one stands for a cancelled dialog and has its own
    // message, and the fourth gives no message at all.
    dialogAnswers = {QDir(copia).filePath("Emp01"), QDir(copia).filePath("Datos01"), QString(),
                     QDir(copia).filePath("emp001") + u'/'};
    for (int i = 0; i < 4; ++i) w.Command4->click();
    EXPECT_EQ(boxTexts(), (QStringList{aviso, aviso,
                                       "No se ha seleccionado la carpeta donde se va a hacer la copia de seguridad."}));
    // The accepted folder is shown without the slash the dialog answer ended in.
    EXPECT_EQ(w.Text1->text(), QDir(copia).filePath("emp001"));
}

TEST_F(RestaurarTest, RestoreIsRefusedOntoItselfAndForTypedTextThatIsNoBackup) {
    // Makes the live data differ from the backup, so that a restore that went through would show
    // in vivos.
    postEntry(QDate(2024, 3, 1), {{"570000001", 10, 0}, {"100000001", 0, 10}});
    const auto antes = vivos();
    const QString aviso = QStringLiteral("No ha seleccionado una carpeta de datos válidas. Las carpeta de datos de "
                                         "Norvalta tienen de nombre Emp001, Emp002, etc.");
    const QString propia = QStringLiteral("La carpeta seleccionada es la carpeta de datos de la propia empresa ");
    // "Emp0/1" is as long as a company name and starts like one, but its last part is only "1".
    // The folder exists, so the name alone must cause the refusal.
    ASSERT_TRUE(QDir(copia).mkpath(QStringLiteral("Emp0/1")));
    // The name is checked before the folder: Emp12 does not exist either, but gets the message
    // about names, while the well-formed Emp009 gets the one about a missing folder.
    const struct {
        QString b;
        QString aviso;
    } casos[] = {
        {QString(), QStringLiteral("Tiene que introducir la carpeta de la empresa que se quiere restaurar.")},
        {companyFolder(), propia + "Emp001."},
        {companyFolder() + u'/', propia + "Emp001."},
        {QDir(dataRoot()).filePath("../datos/Emp001"), propia + "Emp001."},
        {QDir(copia).filePath("Emp0/1"), aviso},
        {QDir(copia).filePath("Emp12"), aviso},
        {copia, aviso},
        {QDir(copia).filePath("Emp009"), QStringLiteral("No existe esa carpeta")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.b.toStdString());
        boxes.clear();
        restaurar(c.b);
        EXPECT_EQ(boxTexts(), QStringList{c.aviso});
        EXPECT_EQ(vivos(), antes);
    }
    EXPECT_EQ(fines, 0);
}

TEST_F(RestaurarTest, AnExistingCompanyIsAskedForTwiceAndThenReplaced) {
    postEntry(QDate(2024, 3, 1), {{"570000001", 10, 0}, {"100000001", 0, 10}});
    escribe(QDir(companyFolder()).filePath("Solo.txt"), "solo en la empresa");
    // One byte more than the live file, so the last check can tell that Bavis.mdb was really
    // replaced.
    escribe(QDir(copia).filePath("Bavis.mdb"), lee(bavisPath()) + "x");
    const auto antes = vivos();
    const QString pregunta = QStringLiteral("Está seguro de que desea restaurar los datos de la empresa Emp001, de nombre ") +
                             kCompanyName + u'?';

    // No to the first question ends it at once; the second round below says Yes and then No.
    // Neither may change a file.
    answers = {msgbox::vbNo};
    restaurar(copiaEmpresa());
    EXPECT_EQ(boxTexts(), QStringList{pregunta});
    EXPECT_EQ(boxes.at(0).style, msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2);
    boxes.clear();
    answers = {msgbox::vbYes, msgbox::vbNo};
    restaurar(copiaEmpresa());
    EXPECT_EQ(boxTexts(), (QStringList{pregunta, preguntaExiste("Emp001")}));
    EXPECT_EQ(vivos(), antes);
    EXPECT_EQ(fines, 0);

    boxes.clear();
    answers = {msgbox::vbYes, msgbox::vbYes};
    const vinculo::Vinculo antesDeRestaurar;  // a window filled before: no longer what is open
    restaurar(copiaEmpresa());
    EXPECT_EQ(boxTexts().last(), "Se cerrará el programa para completar la copia");
    EXPECT_FALSE(antesDeRestaurar.Vigente());
    EXPECT_EQ(fines, 1);
    EXPECT_EQ(asientos(), 0);  // the backup was taken before the entry
    // The restore replaces the files the backup has and leaves the others: Solo.txt was never in
    // the backup.
    EXPECT_EQ(lee(QDir(companyFolder()).filePath("Solo.txt")), "solo en la empresa");
    EXPECT_EQ(lee(bavisPath()), lee(QDir(copia).filePath("Bavis.mdb")));
}

TEST_F(RestaurarTest, ABackupFolderOfAnotherCaseRestoresIntoTheCompanysFolder) {
    ASSERT_TRUE(QDir(copia).rename("Emp001", "emp001"));
    ASSERT_TRUE(QFile::remove(QDir(copia).filePath("Bavis.mdb")));
    const QByteArray bavis = lee(bavisPath());
    postEntry(QDate(2024, 3, 1), {{"570000001", 10, 0}, {"100000001", 0, 10}});
    answers = {msgbox::vbYes, msgbox::vbYes};
    restaurar(QDir(copia).filePath("emp001"));
    // The question keeps the small letters of the backup folder, though the data goes into Emp001.
    EXPECT_EQ(boxTexts().at(1), preguntaExiste("emp001"));
    EXPECT_EQ(fines, 1);
    // No second folder has appeared beside it that differs only in case.
    EXPECT_EQ(QDir(dataRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Emp001"});
    EXPECT_EQ(asientos(), 0);
    EXPECT_EQ(lee(bavisPath()), bavis);  // no Bavis.mdb in the backup
}

TEST_F(RestaurarTest, ANewCompanyIsMadeWithoutTheSecondQuestion) {
    ASSERT_TRUE(QDir(copia).rename("Emp001", "emp003"));
    answers = {msgbox::vbYes};
    restaurar(QDir(copia).filePath("emp003"));
    // The first question and the closing message; the one about an existing company does not come
    // up.
    EXPECT_EQ(boxTexts().size(), 2);
    EXPECT_EQ(fines, 1);
    const QString nueva = QDir(dataRoot()).filePath("Emp003");
    EXPECT_EQ(lee(QDir(nueva).filePath("Bavar.mdb")), lee(bavarPath()));
    // The new folder is written Emp003 even though the backup's is emp003.
    EXPECT_EQ(QDir(dataRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"Emp001", "Emp003"}));
}

TEST_F(RestaurarTest, AFailedRestoreLeavesTheLiveFilesWithTheirOldData) {
    postEntry(QDate(2024, 3, 1), {{"570000001", 10, 0}, {"100000001", 0, 10}});
    const auto antes = vivos();
    // Lets the restore begin and then fails on the year database, so it must bring back whatever
    // it had touched.
    files::setWriteHook([](const QString& t) {
        if (t.endsWith(QLatin1String("Norval2024.mdb"))) throw std::runtime_error("No se pudo escribir");
    });
    answers = {msgbox::vbYes, msgbox::vbYes};
    restaurar(copiaEmpresa());
    EXPECT_EQ(boxTexts().last(), "Error: No se pudo escribir");
    EXPECT_EQ(boxes.back().style, msgbox::vbOKOnly);
    EXPECT_EQ(fines, 0);
    EXPECT_EQ(vivos(), antes);
    // Reads through the database, not just the bytes: the two lines posted after the backup are
    // still there.
    EXPECT_EQ(asientos(), 2);
    // The installation database must also open again after the failure.
    EXPECT_NO_THROW(openBavis());

    // A company that did not exist leaves no folder behind.
    ASSERT_TRUE(QDir(copia).rename("Emp001", "Emp004"));
    boxes.clear();
    // One answer is enough, as Emp004 is not among the live companies.
    answers = {msgbox::vbYes};
    restaurar(QDir(copia).filePath("Emp004"));
    EXPECT_EQ(boxTexts().last(), "Error: No se pudo escribir");
    EXPECT_FALSE(QFileInfo::exists(QDir(dataRoot()).filePath("Emp004")));
}

TEST_F(RestaurarTest, AnEmptyBackupFolderRestoresTheInstallationDatabaseOnly) {
    ASSERT_TRUE(QDir(copia).mkdir("Emp005"));
    // Changes the live database after the backup; the check below makes sure that the two files
    // really differ before the restore.
    openBavis().execute(QStringLiteral("INSERT INTO \"Usuarios\" (\"Usuario\") VALUES ('Otro')"));
    const QByteArray bavis = lee(bavisPath());
    ASSERT_NE(bavis, lee(QDir(copia).filePath("Bavis.mdb")));
    answers = {msgbox::vbYes};
    restaurar(QDir(copia).filePath("Emp005"));
    EXPECT_EQ(boxTexts().size(), 1);
    // With no company files the program is not ended and only the question appears, but Bavis.mdb
    // is replaced all the same.
    EXPECT_EQ(fines, 0);
    EXPECT_EQ(lee(bavisPath()), lee(QDir(copia).filePath("Bavis.mdb")));
}

TEST_F(RestaurarTest, ARestoreKilledAtAnyStepIsFinishedOrUndoneByTheNextStart) {
    postEntry(QDate(2024, 3, 1), {{"570000001", 10, 0}, {"100000001", 0, 10}});
    openBavis().execute(QStringLiteral("INSERT INTO \"Usuarios\" (\"Usuario\") VALUES ('Otro')"));
    // One file only in the live folder and one only in the backup, so that undoing must remove the
    // second and keep the first.
    escribe(QDir(companyFolder()).filePath("Solo.txt"), "solo en la empresa");
    escribe(QDir(copiaEmpresa()).filePath("Nuevo.txt"), "solo en la copia");
    // Emp001 exists and is replaced; Emp003 does not and is made anew. For the second round the
    // backup folder is renamed, since its name decides the company.
    for (const QString n : {"Emp001", "Emp003"}) {
        SCOPED_TRACE(n.toStdString());
        if (n != kCompany) {
            ASSERT_TRUE(QDir(copia).rename(kCompany, n));
        }
        // Called without the window, so that only the file operation and its recovery are tested.
        mataEnCadaPaso([&] { companies::Restaurar(QDir(copia).filePath(n), dataRoot(), programFolder()); },
                       QStringLiteral("la restauración de la empresa ") + n);
    }
}

TEST_F(RestaurarTest, AHostileOrDamagedBackupFolderReplacesNothingAndSaysWhichFileAndWhy) {
    postEntry(QDate(2024, 3, 1), {{"570000001", 10, 0}, {"100000001", 0, 10}});
    const QString fuera = QDir(copia).filePath(QStringLiteral("../fuera"));
    ASSERT_TRUE(QDir().mkpath(fuera));
    // A sound year database outside the backup: a link to it can be refused only for being a link,
    // not for what it holds.
    const QString otroEjercicio = QDir(fuera).filePath(QStringLiteral("Norval2024.mdb"));
    ASSERT_TRUE(QFile::copy(yearPath(), otroEjercicio));
    const QString otraClave = QDir(fuera).filePath(QStringLiteral("otra.mdb"));
    // The same kind of database under a different key, so the key is all that is wrong with it.
    dbfiles::create(otraClave, dbfiles::Kind::Year, QStringLiteral("otra clave"));
    const auto en = [&](const QString& r) { return QDir(copia).filePath(r); };
    // The real file has to go first, because symlink fails when the name is taken.
    const auto enlaza = [](const QString& destino, const QString& enlace) {
        QFile::remove(enlace);
        ASSERT_EQ(::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(enlace).constData()), 0);
    };
    // Removes the old entry before writing, so the bytes land in a new file and never go through a
    // link.
    const auto pisa = [](const QString& ruta, const QByteArray& bytes) {
        QFile::remove(ruta);
        escribe(ruta, bytes);
    };
    const QByteArray ejercicio = lee(yearPath());
    const QByteArray azar = [] {
        QByteArray b(16384, Qt::Uninitialized);
        for (char& c : b) c = char(QRandomGenerator::global()->generate());
        return b;
    }();
    // One byte changed in every page but the first.
    QByteArray danado = ejercicio;
    // Starts at byte 6096 and goes on in steps of 4096, thus offset 2000 of the second page and of
    // each later one. XOR with a value other than zero is certain to change the byte.
    for (qsizetype i = 4096 + 2000; i < danado.size(); i += 4096) danado[i] = char(danado[i] ^ 0x5A);

    const QString enlace = QStringLiteral("es un enlace; solo se restauran archivos normales");
    const QString noAbre = QStringLiteral("no se abre como base de datos");
    // Each case spoils one file of the backup and gives the start of the expected reason. For the
    // damaged page it is empty: only the refusal and the file's name are checked.
    const struct {
        const char* nombre;
        QString archivo;  // in the backup folder
        std::function<void(const QString&)> prepara;
        QString motivo;  // how the reason begins
    } casos[] = {
        {"a year database that is a link to a good one elsewhere", "Emp001/Norval2024.mdb",
         [&](const QString& p) { enlaza(otroEjercicio, p); }, enlace},
        {"a link to a folder", "Emp001/Otra", [&](const QString& p) { enlaza(fuera, p); }, enlace},
        {"a link to nothing", "Emp001/Selan.dat", [&](const QString& p) { enlaza(fuera + "/nada", p); }, enlace},
        {"Bavis.mdb of the parent a link", "Bavis.mdb", [&](const QString& p) { enlaza(otroEjercicio, p); }, enlace},
        {"random bytes", "Emp001/Norval2024.mdb", [&](const QString& p) { pisa(p, azar); }, noAbre},
        {"cut to half", "Emp001/Norval2024.mdb", [&](const QString& p) { pisa(p, ejercicio.left(ejercicio.size() / 2)); },
         noAbre},
        {"a damaged page", "Emp001/Norval2024.mdb", [&](const QString& p) { pisa(p, danado); }, QString()},
        {"another key", "Emp001/Norval2024.mdb", [&](const QString& p) { pisa(p, lee(otraClave)); }, noAbre},
        {"a company database as a year", "Emp001/Norval2024.mdb", [&](const QString& p) { pisa(p, lee(bavarPath())); },
         "no es una base de datos de ejercicio"},
        {"a year database as the company's", "Emp001/Bavar.mdb", [&](const QString& p) { pisa(p, ejercicio); },
         "no es una base de datos de empresa"},
        {"a random installation database", "Bavis.mdb", [&](const QString& p) { pisa(p, azar); }, noAbre},
        {"a year database as the installation's", "Bavis.mdb", [&](const QString& p) { pisa(p, ejercicio); },
         "no es una base de datos de instalación"},
        {"a file over the size limit", "Emp001/Grande.dat",
         [&](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // 4 shifted left by 30 is 4294967296 bytes, or 4096 MB; the one byte more puts it
             // just over the limit.
             ASSERT_TRUE(f.resize((qint64(4) << 30) + 1));  // sparse: nothing is written
         },
         "ocupa más de 4096 MB"},
    };
    // Taken while the backup is whole, so that each case starts from it with a single file
    // spoiled.
    const Estado copiaBuena = todo();
    const Estado vivos = vivosBytes();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        pon(copiaBuena);
        c.prepara(en(c.archivo));
        boxes.clear();
        // Both questions are answered with Yes, so only the check of the files can stop the
        // restore.
        answers = {msgbox::vbYes, msgbox::vbYes};
        restaurar(copiaEmpresa());
        ASSERT_FALSE(boxTexts().isEmpty());
        // The message has to give the full path of the spoiled file, not just say that the backup
        // is bad.
        const QString prefijo = QStringLiteral("Error: No se ha restaurado nada: el archivo ") + en(c.archivo) + u' ';
        EXPECT_TRUE(boxTexts().last().startsWith(prefijo + c.motivo)) << boxTexts().last().toStdString();
        // Only the live folders are compared. Reading the backup folder as well would load the
        // file of more than 4 GB.
        EXPECT_EQ(vivosBytes(), vivos);
        EXPECT_EQ(fines, 0);
    }

    // The backup's company folder itself a link: refused before the question.
    pon(copiaBuena);
    const QString enlazada = QDir(fuera).filePath(kCompany);
    // The folder moves outside and a link takes its place, so its content is still a good backup.
    ASSERT_TRUE(QDir(copiaEmpresa()).rename(copiaEmpresa(), enlazada));
    enlaza(enlazada, copiaEmpresa());
    boxes.clear();
    restaurar(copiaEmpresa());
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("La carpeta ") + copiaEmpresa() +
                                      QStringLiteral(" es un enlace: solo se restauran carpetas y archivos normales.")});
    EXPECT_EQ(vivosBytes(), vivos);

    // A good backup still restores.
    QFile::remove(copiaEmpresa());
    pon(copiaBuena);
    answers = {msgbox::vbYes, msgbox::vbYes};
    restaurar(copiaEmpresa());
    // The count covers the whole test: one end of the program, from this restore alone.
    EXPECT_EQ(fines, 1);
    EXPECT_EQ(asientos(), 0);
}


}  // namespace
