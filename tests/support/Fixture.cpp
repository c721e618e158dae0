/*
 * Builds the throw-away world a test runs in and takes it down again. Database files are made once
 * from the schema as templates and copied into the test's temporary folder, after which the
 * program-wide values in Module1 are pointed at the copies. Message boxes and common dialogs go to
 * callbacks that record what was asked and take their replies from the fixture's queues. The
 * set-up order matters: folders first, then the reset of Module1, then the key, the files and last
 * the Module1 values. The remaining helpers write accounts and journal entries straight into a
 * year's file, or look for captions that do not fit their window.
 */
#include "support/Fixture.h"

#include "platform/paths.h"
#include "platform/settings.h"
#include "shell/DatabaseFiles.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace testsupport {

namespace {

// OK, or the first button of the box.
int firstButton(int style) {
    // The low three bits of a style say which buttons the box has; icon and default-button flags
    // lie above them. With the Visual Basic values, yes/no with a question icon is 4 + 32 = 36,
    // and 36 & 7 = 4 gives vbYes.
    switch (style & 7) {
        case msgbox::vbAbortRetryIgnore: return msgbox::vbAbort;
        case msgbox::vbYesNoCancel:
        case msgbox::vbYesNo: return msgbox::vbYes;
        case msgbox::vbRetryCancel: return msgbox::vbRetry;
        default: return msgbox::vbOK;
    }
}

// Every program-wide value back to what a fresh program starts with.
void resetModule1() {
    using namespace Module1;
    // Runs both before and after a test, because these globals outlive the fixture object. A
    // global that a test can change and that is not listed here keeps its value for whatever runs
    // next in the same process.
    RutaDatos.clear();
    CarpetaEmpresa.clear();
    EjercicioActual = 0;
    InicioEjercicio = FinEjercicio = UltimaFecha = QDate();
    EjercicioCerrado = false;
    AsientoRegularizacion = AsientoCierre = UltimoAsiento = 0;
    UsuarioActual.clear();
    ClaveUsuario.clear();
    ModoArea = QStringLiteral("Imagenes");
    NFuenteVentanas = NFuenteImpresion = QStringLiteral("Arial");
    TFuenteVentanas = TFuenteImpresion = 9;
    PuntoDecimal = false;
    CambioEuro = 166.386;
    FactorFila = 1.0;
    MaxSerieSubcuenta = AsientoSeleccionado = AsientoHasta = FilaSeleccionada = 0;
    CargadoForm4 = CargadoForm5 = CargadoForm7 = CargadoForm10 = CargadoForm31 = false;
    CargadoForm47 = CargadoForm54 = CargadoForm67 = CargadoForm70 = HabilitarBuscar = false;
    DatosIVAPend.Vaciar();
    LineasPredi.Redim(0);
    ValorCalc = {};
    RegistrosCalc = {};
}

// Fills a new year file completely before anyone else sees it: the connection is local, so it is
// gone by the time the caller renames or copies the file. The Empresa row gets an ISO date, for
// 2024 "2024-01-01", and zeros in its other columns.
void makeYear(const QString& path, int year, const QString& key, const QString& name) {
    dbfiles::create(path, dbfiles::Kind::Year, key);
    db::Connection c(path, key);
    dbfiles::loadGenericChart(c, year);
    dbfiles::loadLookups(c);
    c.execute(QStringLiteral("INSERT INTO Empresa (Nombre, FechaIni, EjCerrado, NAsReg, NAsFin) VALUES (?, ?, 0, 0, 0)"),
              {name, QDate(year, 1, 1).toString(Qt::ISODate)});
}

// Files made from the schema once and copied for each test: making an
// encrypted file costs far more than copying it. Every test runs in a process
// of its own, so they are kept beside the build (NORVALTA_TEST_TEMPLATES) for
// every later run of the same program, in a folder named after the program's
// file, where it lies and the time it was built (a rebuilt program makes
// them anew, and the folders of its former builds go). Each is made under a
// name of its own and then renamed into place: programs running side by side
// never copy one half made.
class Templates {
public:
    Templates() {
#ifdef NORVALTA_TEST_TEMPLATES
        const QFileInfo program(QCoreApplication::applicationFilePath());
        // Twelve hexadecimal digits of a SHA-1, enough to tell folders and keys apart while
        // keeping the names short and free of path separators.
        const auto tag = [](const QString& s) {
            return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
        };
        // This prefix is the same for every build of one program at one path; only the part added
        // next, from size and modification time, changes with a rebuild. That is what lets the
        // loop below find the folders of former builds without touching those of other programs.
        const QString name = program.fileName() + u'-' + tag(program.absoluteFilePath()) + u'-';
        QDir root(QStringLiteral(NORVALTA_TEST_TEMPLATES));
        dir_ = root.filePath(name + tag(QString::number(program.size()) + u'-' +
                                        QString::number(program.lastModified().toMSecsSinceEpoch())));
        if (QDir().mkpath(dir_)) {
            for (const QString& old : root.entryList({name + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot))
                if (root.filePath(old) != dir_) QDir(root.filePath(old)).removeRecursively();
            return;
        }
#endif
        // Reached when no template folder is configured or it cannot be created. The templates
        // then live in a temporary folder that goes when the process ends.
        dir_ = own_.path();
    }
    // The file of that name made with that key.
    QString file(const QString& name, const QString& key, const std::function<void(const QString&)>& make) {
        // The key is part of the file name, as a hash, so a file encrypted with one key is never
        // handed out for another.
        const QString tag = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
        const QString path = QDir(dir_).filePath(tag + u'-' + name);
        if (QFile::exists(path)) return path;
        // Repeated here because another build may have removed the folder since the constructor
        // made it.
        QDir().mkpath(dir_);
        const QString part = path + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
        // A process that died earlier with the same id may have left its partial file behind.
        QFile::remove(part);
        make(part);
        // The system's rename, which puts the file in place whole or not at
        // all: QFile::rename, finding another program's file put in place
        // meanwhile, falls back to writing over it while others copy it.
        // Theirs is the same file, so replacing it does no harm.
        if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0) return path;
        // The rename failed and nobody else's file is there, but ours is complete, so it serves
        // under its temporary name.
        if (!QFile::exists(path)) return part;
        QFile::remove(part);
        return path;
    }

private:
    QTemporaryDir own_;
    QString dir_;
};

// Built at the first call rather than at program start, since the constructor asks
// QCoreApplication for the program's path and needs the application to exist.
Templates& templates() {
    static Templates t;
    return t;
}

// The template `from` names copied to `to`; made again when a later build of
// the same program cleared it away meanwhile.
void copyTemplate(const std::function<QString()>& from, const QString& to) {
    // QFile::copy refuses to write over an existing file.
    QFile::remove(to);
    // from() is called afresh for the second attempt, so a template that vanished after its path
    // was returned is made again.
    if (!QFile::copy(from(), to) && !QFile::copy(from(), to)) throw std::runtime_error("cannot copy " + to.toStdString());
    // The copy takes over the template's permissions; the test must be able to write to it.
    QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

void NorvaltaTest::SetUp() {
    ASSERT_TRUE(tmp_.isValid());
    const QDir root(tmp_.path());
    programFolder_ = root.filePath(QStringLiteral("programa"));
    dataRoot_ = root.filePath(QStringLiteral("datos"));
    ASSERT_TRUE(QDir().mkpath(programFolder_));
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("documentos"))));
    ASSERT_TRUE(QDir().mkpath(companyFolder()));
    // Kept before it is replaced, so that TearDown can put it back.
    previousStore_ = settings::storeFolder();
    settings::setStoreFolder(root.filePath(QStringLiteral("ajustes")));
    paths::setProgramFolder(programFolder_);
    paths::setDocumentsFolder(root.filePath(QStringLiteral("documentos")));

    respuestasGrabadas();
    dialogs::setAnswerer([this](const dialogs::Asked& a, int* filterIndex) {
        dialogsAsked.push_back(a);
        // Only file dialogs use up a filter, and they do so even when no path is queued. With
        // filters {2} and paths {a, b}, the first file dialog gets type 2 and a, the second keeps
        // its preselected type and gets b.
        if (!dialogFilters.empty() && (a.kind == u"save" || a.kind == u"open")) {
            *filterIndex = dialogFilters.front();
            dialogFilters.pop_front();
        }
        if (dialogAnswers.empty()) return QString();
        const QString r = dialogAnswers.front();
        dialogAnswers.pop_front();
        return r;
    });

    resetModule1();
    // Read after the reset, so the files are keyed with what ClaveBD() gives for the fresh values.
    const QString k = key();
    copyTemplate(
        [&] {
            return templates().file(QStringLiteral("Bavis.mdb"), k, [&](const QString& p) {
                dbfiles::create(p, dbfiles::Kind::Installation, k);
                db::Connection c(p, k);
                dbfiles::loadInstallationDefaults(c);
            });
        },
        bavisPath());
    copyTemplate(
        [&] {
            return templates().file(QStringLiteral("Bavar.mdb"), k,
                                    [&](const QString& p) { dbfiles::create(p, dbfiles::Kind::Company, k); });
        },
        bavarPath());
    createYear(kYear);

    // Set after resetModule1(), which would clear them. The file paths above come from dataRoot_
    // and kCompany, so they do not depend on these.
    Module1::RutaDatos = dataRoot_;
    Module1::CarpetaEmpresa = kCompany;
    Module1::EjercicioActual = kYear;
    Module1::InicioEjercicio = QDate(kYear, 1, 1);
    Module1::FinEjercicio = QDate(kYear, 12, 31);
    Module1::UsuarioActual = QStringLiteral("Administrador");
}

void NorvaltaTest::TearDown() {
    // Both answerers hold a pointer to this fixture and must not outlive it.
    msgbox::setAnswerer({});
    dialogs::setAnswerer({});
    resetModule1();
    paths::setProgramFolder(QString());
    paths::setDocumentsFolder(QString());
    settings::setStoreFolder(previousStore_);
}

QString NorvaltaTest::companyFolder() const { return QDir(dataRoot_).filePath(kCompany); }
QString NorvaltaTest::yearPath(int year) const {
    return QDir(companyFolder()).filePath(QStringLiteral("Norval%1.mdb").arg(year));
}
QString NorvaltaTest::bavarPath() const { return QDir(companyFolder()).filePath(QStringLiteral("Bavar.mdb")); }
QString NorvaltaTest::bavisPath() const { return QDir(programFolder_).filePath(QStringLiteral("Bavis.mdb")); }
QString NorvaltaTest::key() const { return Module1::ClaveBD(); }

QString NorvaltaTest::createYear(int year) {
    const QString k = key();
    copyTemplate(
        [&] {
            return templates().file(QStringLiteral("Norval%1.mdb").arg(year), k,
                                    [&](const QString& p) { makeYear(p, year, k, kCompanyName); });
        },
        yearPath(year));
    // The list takes the company number without its prefix: "Emp001" gives "001".
    fichas::AnadeEjercicio(QDir(companyFolder()).filePath(QStringLiteral("Selan.dat")),
                           {QString::number(year), kCompany.mid(3), kCompanyName});
    return yearPath(year);
}

db::Connection NorvaltaTest::openYear(int year) const { return db::Connection(yearPath(year), key()); }
db::Connection NorvaltaTest::openBavar() const { return db::Connection(bavarPath(), key()); }
db::Connection NorvaltaTest::openBavis() const { return db::Connection(bavisPath(), key()); }

int NorvaltaTest::postEntry(const QDate& fecha, const std::vector<Line>& lines, int nas, int year) {
    db::Connection c = openYear(year);
    db::Transaction t(c);
    // An empty Diario gives 0 + 1 = 1, and a highest entry of 7 gives 8. A number passed in is
    // used as it stands, without a look at whether it is taken.
    if (nas == 0) nas = int(c.scalar(QStringLiteral("SELECT COALESCE(MAX(NAs), 0) FROM Diario")).toLongLong()) + 1;
    int nap = 0;
    for (const Line& l : lines) {
        c.execute(QStringLiteral("INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Clase) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {nas, ++nap, fecha.toString(Qt::ISODate), l.NCuenta, l.Concepto, l.Debe, l.Haber, l.Clase});
        // No row updated means the account has no Mayor row yet, so one is inserted with this
        // line's amounts. Debit and credit add up separately: 100 debit and then 40 credit leave
        // SaldoD 100 and SaldoH 40, not 60. Only the line's own account is touched, and nothing
        // checks that the entry balances, so a test can post a lopsided one.
        if (c.execute(QStringLiteral("UPDATE Mayor SET SaldoD = SaldoD + ?, SaldoH = SaldoH + ? WHERE NCuenta = ?"),
                      {l.Debe, l.Haber, l.NCuenta}) == 0)
            c.execute(QStringLiteral("INSERT INTO Mayor (NCuenta, SaldoD, SaldoH) VALUES (?, ?, ?)"),
                      {l.NCuenta, l.Debe, l.Haber});
    }
    t.commit();
    return nas;
}

void NorvaltaTest::addAccount(const QString& NCuenta, const QString& nombre, int year) {
    db::Connection c = openYear(year);
    // Account "4300001" goes under group "4300". No Mayor row is made here; postEntry adds it with
    // the first line posted.
    c.execute(QStringLiteral("INSERT INTO Cuentas (NCuenta, Cuenta, NGrupo) VALUES (?, ?, ?)"),
              {NCuenta, nombre, NCuenta.left(4)});
}

void NorvaltaTest::respuestasGrabadas() {
    msgbox::setAnswerer([this](const msgbox::Shown& s) {
        // Recorded before the answer is chosen, so boxes also holds those answered by default. A
        // queued answer is returned without checking that the box has such a button.
        boxes.push_back(s);
        if (answers.empty()) return firstButton(s.style);
        const int a = answers.front();
        answers.pop_front();
        return a;
    });
}

QStringList NorvaltaTest::boxTexts() const {
    QStringList out;
    for (const auto& b : boxes) out << b.text;
    return out;
}

QStringList CaptionsOverControls(const QWidget* window) {
    QStringList out;
    for (const QWidget* w : window->findChildren<const QWidget*>()) {
        QString text;
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            // A wrapping label may need more lines rather than more width, so its size hint says
            // nothing about being cut.
            if (l->wordWrap()) continue;
            text = l->text();
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w);
                   b && (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))) {
            text = b->text();
        }
        // Widgets other than labels, check boxes and radio buttons have no text by now and drop
        // out here. isVisibleTo() lets the check work on a window that has not been shown.
        if (text.isEmpty() || !w->isVisibleTo(window) || !w->parentWidget()) continue;
        if (w->sizeHint().width() > w->width()) out << text + QStringLiteral(" / (cut)");
        // Only siblings are compared, as their geometries share the parent's coordinates. Two
        // labels that partly overlap are reported twice, once from each side.
        for (const QWidget* o : w->parentWidget()->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (o == w || !o->isVisibleTo(window)) continue;
            const QRect g = o->geometry();
            // A frame drawn round the caption is no neighbour.
            if (g.contains(w->geometry())) continue;
            if (g.intersects(w->geometry())) {
                const auto* ol = qobject_cast<const QLabel*>(o);
                out << text + QStringLiteral(" / ") + (ol ? ol->text() : o->objectName());
            }
        }
    }
    return out;
}

}  // namespace testsupport
