/*
 * Writes a return's file into the agency's folder for its year, runs the configured program on it
 * and brings back the report. Escribir goes before Validar: it removes any earlier errores.txt,
 * and Validar takes the report it finds after the run as the result of that run. Trouble with
 * folders and files is thrown with a Spanish message, while a missing program or one that overruns
 * its time comes back in Validacion.
 */
#include "tax/Agencia.h"

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <stdexcept>

namespace agencia {

namespace {

QString errores(const QString& carpeta) {
    const QStringList nombres = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
    // Names are compared one by one because on a case-sensitive file system asking for errores.txt
    // would miss ERRORES.TXT.
    for (const QString& n : nombres)
        if (n.compare(QLatin1String("errores.txt"), Qt::CaseInsensitive) == 0) return QDir(carpeta).filePath(n);
    return {};
}

[[noreturn]] void falla(const QString& m) { throw std::runtime_error(m.toStdString()); }

}  // namespace

QString Carpeta(const QString& anio) {
    static const QRegularExpression cuatro(QStringLiteral("^[0-9]{4}$"));
    if (!cuatro.match(anio).hasMatch()) falla(QStringLiteral("El ejercicio ") + anio + QStringLiteral(" no es válido."));
    return QDir(paths::programFolder()).filePath(QStringLiteral("Modtr") + anio.right(2));
}

QString Programa() {
    return settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("ProgramaAgencia"));
}

QString Web() {
    return settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("WebAgencia"),
                      QStringLiteral("www.agenciatributaria.es"));
}

QString NombreCopia(const QString& modelo, const QString& nif) {
    if (nif.isEmpty()) return {};
    // isLetterOrNumber alone also accepts letters such as Ñ; the limit of 128 keeps the name to
    // ASCII.
    for (QChar ch : nif)
        if (!(ch.unicode() < 128 && ch.isLetterOrNumber())) return {};
    return modelo + QLatin1Char('-') + nif + QStringLiteral(".txt");
}

void Escribir(const QString& carpeta, const QString& nombre, const QByteArray& bytes) {
    // The agency's installation makes its Modtr<yy> folder; a fresh installation of ours has none, so the
    // folder is made here as that installation would have made it.
    if (!QDir().mkpath(carpeta)) falla(QStringLiteral("No se puede crear la carpeta ") + QDir::toNativeSeparators(carpeta));
    const QString ruta = QDir(carpeta).filePath(nombre);
    if (QFile::exists(ruta) && !QFile::remove(ruta))
        falla(QStringLiteral("No se puede borrar ") + QDir::toNativeSeparators(ruta));
    // Searched again after each removal, since a case-sensitive folder can hold several spellings;
    // a failed removal throws, which keeps the loop from running on.
    for (QString e = errores(carpeta); !e.isEmpty(); e = errores(carpeta))
        if (!QFile::remove(e)) falla(QStringLiteral("No se puede borrar ") + QDir::toNativeSeparators(e));
    QSaveFile f(ruta);
    // A short write or a failed commit leaves nothing at ruta: the old file is already gone, and
    // QSaveFile puts the new one in place on commit.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        falla(QStringLiteral("No se puede escribir ") + QDir::toNativeSeparators(ruta) + QStringLiteral(": ") + f.errorString());
}

Validacion Validar(const QString& carpeta, const QString& nombre, int esperaMs) {
    Validacion v;
    const QString programa = Programa();
    if (programa.isEmpty()) return v;
    const QString ruta = QDir::toNativeSeparators(QDir(carpeta).filePath(nombre));
    const shell::RunResult r = shell::runAndWait(programa, {QStringLiteral("/E:") + ruta}, esperaMs, carpeta);
    v.ejecutada = true;
    v.terminada = r.finished;
    // A program still running may not have finished its report, so hayErrores stays false here and
    // means nothing without terminada.
    if (!r.finished) return v;
    const QString e = errores(carpeta);
    if (e.isEmpty()) return v;
    v.hayErrores = true;
    QFile f(e);
    if (!f.open(QIODevice::ReadOnly)) falla(QStringLiteral("No se puede leer ") + QDir::toNativeSeparators(e));
    v.errores = cp1252::decode(f.readAll());
    return v;
}

}  // namespace agencia
