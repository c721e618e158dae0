// Benchmark of the start-up: the processor time (user and system) of the
// program from the start of its process to the company chooser, and on to
// the main window loaded with the chosen company's year, as main() starts it
// (the splash's four seconds of waiting cost no processor time and are left
// out). A program folder with its installation database and one company
// with the generic chart are made first; each run is a process of its own,
// the mean of R runs (default 5) is printed.
//
//   bench_arranque [--dir FOLDER] [R]

#include "Medida.h"
#include "app/Comandos.h"
#include "companies/Form70.h"
#include "platform/db.h"
#include "platform/db_keys.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/DatabaseFiles.h"
#include "shell/Fichas.h"
#include "shell/Form29.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const int kAnio = 2024;

double Procesador() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

QString Programa(const QString& carpeta) { return QDir(carpeta).filePath(QStringLiteral("programa")); }
QString Datos(const QString& carpeta) { return QDir(carpeta).filePath(QStringLiteral("datos")); }
QString Ajustes(const QString& carpeta) { return QDir(carpeta).filePath(QStringLiteral("ajustes")); }

// The installation, the data root it names and one company with its year.
void Preparar(const QString& carpeta) {
    for (const QString& d : {Programa(carpeta), Datos(carpeta), Ajustes(carpeta)}) QDir(d).removeRecursively();
    settings::setStoreFolder(Ajustes(carpeta));
    const QString empresa = QDir(Datos(carpeta)).filePath(QStringLiteral("Emp001"));
    QDir().mkpath(Programa(carpeta));
    QDir().mkpath(empresa);
    const QString clave = Module1::ClaveBD();
    const QString bavis = QDir(Programa(carpeta)).filePath(QStringLiteral("Bavis.mdb"));
    dbfiles::create(bavis, dbfiles::Kind::Installation, clave);
    {
        db::Connection c(bavis, clave);
        dbfiles::loadInstallationDefaults(c);
    }
    dbfiles::create(QDir(empresa).filePath(QStringLiteral("Bavar.mdb")), dbfiles::Kind::Company, clave);
    const QString year = QDir(empresa).filePath(QStringLiteral("Norval%1.mdb").arg(kAnio));
    dbfiles::create(year, dbfiles::Kind::Year, clave);
    {
        db::Connection c(year, clave);
        dbfiles::loadGenericChart(c, kAnio);
        dbfiles::loadLookups(c);
        c.execute(QStringLiteral("INSERT INTO Empresa (Nombre, FechaIni, EjCerrado, NAsReg, NAsFin) VALUES (?, ?, 0, 0, 0)"),
                  {QStringLiteral("Banco de pruebas"), QDate(kAnio, 1, 1).toString(Qt::ISODate)});
    }
    fichas::AnadeEjercicio(QDir(empresa).filePath(QStringLiteral("Selan.dat")),
                           {QString::number(kAnio), QStringLiteral("001"), QStringLiteral("Banco de pruebas")});
    QFile nloc(QDir(Programa(carpeta)).filePath(QStringLiteral("NLoc.dat")));
    if (!nloc.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw db::Error(QStringLiteral("NLoc.dat"));
    nloc.write(Datos(carpeta).toUtf8());
}

// The child: the program's own start, up to the main window with the year.
int Arrancar(int argc, char** argv, const QString& carpeta) {
    if (QLocale::system().language() != QLocale::Spanish) QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QApplication app(argc, argv);
    settings::setStoreFolder(Ajustes(carpeta));
    // Every box the start-up shows would be a surprise here: noted, answered.
    msgbox::setAnswerer([](const msgbox::Shown& s) {
        std::fprintf(stderr, "box: %s\n", qPrintable(s.text));
        return msgbox::vbOK;
    });
    double alElegir = -1;
    int clavesAlElegir = 0;
    window::setModalDriver([&](QWidget* w) {
        if (auto* f = qobject_cast<Form70*>(w)) {
            alElegir = Procesador();
            clavesAlElegir = db::keyDerivations();
            f->MSFlexGrid1->setRow(2);
            f->Command1->click();
            return;
        }
        const QString nombre = QString::fromLatin1(w->metaObject()->className());
        if (nombre != QLatin1String("Form36")) std::fprintf(stderr, "window: %s\n", qPrintable(nombre));
    });
    PreparaPrograma(app);
    Form29& splash = forms::form<Form29>();
    if (!splash.Form_Load()) return 1;
    splash.show();
    splash.Timer1_Timer();
    const double cargado = Procesador();
    std::printf("%.3f\t%.3f\t%d\t%d\t%s\n", alElegir, cargado, clavesAlElegir, db::keyDerivations(),
                qPrintable(Module1::CarpetaEmpresa + QString::number(Module1::EjercicioActual)));
    std::fflush(stdout);
    // Nothing after this is measured: the rest of the program's life is not.
    _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--arrancar") return Arrancar(argc, argv, QString::fromLocal8Bit(argv[i + 1]));
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const bench::Opciones o = bench::LeeOpciones(app.arguments().mid(1), tmp.path(), 5);
    try {
        Preparar(o.carpeta);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
    double elegir = 0, cargar = 0;
    QString claves;
    const int veces = int(std::max<qint64>(1, o.n));
    for (int i = 0; i < veces; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NORVALTA_HOME"), Programa(o.carpeta));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--arrancar"), o.carpeta});
        p.waitForFinished(-1);
        const QStringList c = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\t');
        if (p.exitCode() != 0 || c.size() < 5 || c[0].toDouble() < 0) {
            std::printf("run %d failed\n", i + 1);
            return 1;
        }
        elegir += c[0].toDouble();
        cargar += c[1].toDouble();
        claves = c[2] + QStringLiteral(" / ") + c[3];
    }
    std::printf("Start-up processor time (user + system), mean of %d runs:\n", veces);
    std::printf("to the company chooser %.0f ms; to the main window with the year open %.0f ms; keys derived %s\n",
                elegir / veces * 1000, cargar / veces * 1000, qPrintable(claves));
    return 0;
}
