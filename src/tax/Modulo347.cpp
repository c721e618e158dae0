/*
 * Runs the tax agency's Java module on Gen347.txt and learns the outcome only from the files that
 * appear in its folder. BorrarSalidas has to come first, and before Gen347.txt is written, because
 * Ejecutar takes any file with the expected name as the result of its own run. Ejecutar then
 * starts Java, looks for the PDF or the report once a second, and falls back on the error file
 * when neither comes.
 */
#include "tax/Modulo347.h"

#include "tax/Agencia.h"

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <stdexcept>

namespace modulo347 {

namespace {

const QString kApp = QStringLiteral("NorvaltaEmp");

QString nombre(const char* n) { return QString::fromLatin1(n); }

// The file's text, and whether it is there.
bool leer(const QString& ruta, QString& texto) {
    QFile f(ruta);
    // A missing file is an ordinary answer, false, while one that is there but cannot be opened
    // throws.
    if (!f.exists()) return false;
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("No se puede leer " + QDir::toNativeSeparators(ruta)).toStdString());
    texto = cp1252::decode(f.readAll());
    return true;
}

// The module is given twenty seconds, looked at once a second.
constexpr int kMiradas = 20;

// The windows keep painting meanwhile; input waits.
void esperar(int ms) {
    if (Espera) {
        Espera(ms);
        return;
    }
    QEventLoop bucle;
    // The timer is set before the loop starts, since exec returns only when the loop is told to
    // quit.
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

QString Carpeta() { return QDir(paths::programFolder()).filePath(QStringLiteral("ModIP10")); }

QString Jar() { return QDir(Carpeta()).filePath(QStringLiteral("PlataformaModulosInformativas.jar")); }

QString BuscarJava() {
    const QString puesta = settings::GetSetting(kApp, QStringLiteral("Datos"), QStringLiteral("Java"));
    if (!puesta.isEmpty()) {
        const QString p = shell::findProgram(puesta);
        if (!p.isEmpty()) return p;
    }
    return shell::findProgram(QStringLiteral("java"));
}

void GuardaJava(const QString& ruta) { settings::SaveSetting(kApp, QStringLiteral("Datos"), QStringLiteral("Java"), ruta); }

void BorrarSalidas(const QString& carpeta) {
    const QDir d(carpeta);
    // The input file kArchivo is in the list too, so a Gen347.txt written before this call would
    // be lost.
    for (const char* n : {kArchivo, kPdf, kInforme, kErrores}) {
        const QString r = d.filePath(nombre(n));
        // A file that cannot be removed stops the run, as it would later pass for a new result.
        if (QFileInfo::exists(r) && !QFile::remove(r))
            throw std::runtime_error(("No se puede borrar " + QDir::toNativeSeparators(r)).toStdString());
    }
}

Resultado Ejecutar(const QString& java, const QString& carpeta, bool papel) {
    const QDir d(carpeta);
    const auto ruta = [&](const char* n) { return QDir::toNativeSeparators(d.filePath(nombre(n))); };
    const QStringList args{QStringLiteral("-jar"), QDir::toNativeSeparators(Jar()), QStringLiteral("/E:") + ruta(kArchivo),
                           papel ? QStringLiteral("/P:") + ruta(kPdf) : QStringLiteral("/V:S")};
    shell::startProgram(java, args, carpeta);
    // Paper waits for the PDF and validation for the report, so only one of the two is looked for
    // in a run.
    const QString esperado = d.filePath(nombre(papel ? kPdf : kInforme));
    bool llego = false;
    for (int i = 0; i < kMiradas && !llego; ++i) {
        esperar(1000);
        llego = QFileInfo::exists(esperado);
    }
    Resultado r;
    if (!llego) {
        // Read only after the last look has failed; hayErrores stays false when there is no such
        // file either.
        r.hayErrores = leer(d.filePath(nombre(kErrores)), r.errores);
    } else if (papel) {
        QCoreApplication::processEvents();
        esperar(1000);
        r.pdf = true;
    } else {
        r.hayInforme = leer(esperado, r.informe);
    }
    return r;
}

bool Valido(const QString& informe) { return informe.contains(QStringLiteral("SATISFACTORIAMENTE"), Qt::CaseSensitive); }

QString NombreCopia(const QString& nif) { return agencia::NombreCopia(QStringLiteral("347"), nif); }

}  // namespace modulo347
