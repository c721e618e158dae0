/*
 * Works out the program and documents folders anew on each call, from overrides held in function
 * statics before the environment and the system's locations, and checks names meant to be joined
 * to a folder.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace paths {

namespace {

// Empty means no override, so setting an empty folder brings the normal search back.
QString& programOverride() {
    static QString folder;
    return folder;
}

QString& documentsOverride() {
    static QString folder;
    return folder;
}

QString made(const QString& folder) {
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

}  // namespace

QString programFolder() {
    // Returned as set, without creating it, unlike the documents override, which is made on every
    // call.
    if (!programOverride().isEmpty())
        return programOverride();
    const QString home = qEnvironmentVariable("NORVALTA_HOME");
    if (!home.isEmpty())
        return made(home);
    const QString exe = QCoreApplication::applicationDirPath();
    // A program installed where the user cannot write falls through to the user's data folder.
    if (!exe.isEmpty() && QFileInfo(exe).isWritable())
        return QDir::cleanPath(exe);
    return made(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void setProgramFolder(const QString& folder) {
    programOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString documentsFolder() {
    if (!documentsOverride().isEmpty())
        return made(documentsOverride());
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::home().filePath(QStringLiteral("Documents"));
    return made(docs);
}

void setDocumentsFolder(const QString& folder) {
    documentsOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

bool isPlainName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u".." || name.trimmed().isEmpty())
        return false;
    // Both separators are refused on every platform, so "a\b" fails on Linux too; "..a" passes,
    // since only the exact dot names are barred.
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            return false;
    return true;
}

}  // namespace paths
