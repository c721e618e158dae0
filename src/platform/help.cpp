/*
 * Resolves a help file name to a path in the program folder and hands it to a replaceable opener
 * or the desktop, reporting failures in a message box.
 */
#include "platform/help.h"

#include "platform/msgbox.h"
#include "platform/paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace help {

namespace {

// Built on first call and shared by ShowHelp and setOpener; it starts empty, which tests false and
// selects the desktop.
Opener& opener() {
    static Opener o;
    return o;
}

}  // namespace

QString missingMessage(const QString& helpFile) {
    return QStringLiteral("No se encuentra el archivo de ayuda ") + helpFile + QStringLiteral(".");
}

void ShowHelp(const QString& helpFile, int context) {
    const QString name = helpFile.isEmpty() ? QString::fromUtf8(kHelpPro) : helpFile;
    const QString path = QDir(paths::programFolder()).filePath(name);
    // A name that is not plain gets the missing-file message without a disk lookup; so does a
    // folder.
    if (!paths::isPlainName(name) || !QFileInfo(path).isFile()) {
        msgbox::MsgBox(missingMessage(name), msgbox::vbInformation);
        return;
    }
    const bool opened = opener() ? opener()(path, context) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened)
        msgbox::MsgBox(QStringLiteral("No se pudo abrir el archivo de ayuda ") + name + QStringLiteral("."),
                       msgbox::vbExclamation);
}

void setOpener(Opener o) {
    opener() = std::move(o);
}

}  // namespace help
