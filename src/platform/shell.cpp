/*
 * Opens documents, web addresses and mail with the desktop's handlers, finds and runs programs,
 * and locates the usual folders. The opening calls reduce their input to a URL and end in
 * openWithDesktop; startProgram and runAndWait first resolve the program with findProgram. An
 * interceptor, when set, gets a Request in place of the desktop or the process, and its Answer
 * decides the outcome. The opening calls report failure as false, while the two that run programs
 * throw Error.
 */
#include "platform/shell.h"

#include "platform/paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QCoreApplication>

namespace shell {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

// Empty until setInterceptor is called, and an empty one tests as false, which lets the real calls
// through.
Interceptor& interceptor() {
    static Interceptor i;
    return i;
}

QString& programFilesOverride() {
    static QString folder;
    return folder;
}

bool openWithDesktop(const QUrl& url) {
    if (!url.isValid() || url.isEmpty())
        return false;
    // Comes after the validity check, so the interceptor sees only URLs that would have gone to
    // the desktop.
    if (interceptor())
        return interceptor()(Request{QStringLiteral("open"), url.toString(), {}, {}}).ok;
    return QDesktopServices::openUrl(url);
}

// The program to run, or a message that says why there is none.
QString programOrThrow(const QString& program) {
    const QString found = findProgram(program);
    if (found.isEmpty())
        throw Error(QStringLiteral("No se encuentra el programa ") + program);
    return found;
}

// A folder that does not exist becomes "", and the program then starts in our own current folder
// instead of failing.
QString folderOrEmpty(const QString& folder) {
    return folder.isEmpty() || QFileInfo(folder).isDir() ? folder : QString();
}

}  // namespace

bool openDocument(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Made absolute because the handler may run with another current folder.
    return openWithDesktop(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openUrl(const QString& address) {
    const QString a = address.trimmed();
    if (a.isEmpty())
        return false;
    // Sent off before the scheme test below, which would refuse it.
    if (a.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        return openMail(a);
    // fromUserInput puts http before a bare host name and turns an absolute path into a file URL,
    // which the scheme test then refuses.
    const QUrl url = QUrl::fromUserInput(a);
    // Only addresses for a browser; a local program is never started this way.
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https" && scheme != u"ftp")
        return false;
    return openWithDesktop(url);
}

// Takes the address with or without its "mailto:" prefix, whose 7 characters are cut before the
// URL is built again. The only test of the address is that it contains an @.
bool openMail(const QString& address) {
    QString a = address.trimmed();
    if (a.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        a = a.mid(7);
    if (a.isEmpty() || !a.contains(u'@'))
        return false;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(a);
    return openWithDesktop(url);
}

bool hasBrowser() {
    if (interceptor()) return interceptor()(Request{QStringLiteral("browser"), {}, {}, {}}).ok;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop's opener, or a browser named in the environment, as Qt
    // looks for them; with the opener, the handler it has for web pages.
    if (!qEnvironmentVariableIsEmpty("DEFAULT_BROWSER") || !qEnvironmentVariableIsEmpty("BROWSER")) return true;
    if (findProgram(QStringLiteral("xdg-open")).isEmpty()) return false;
    const QString mime = findProgram(QStringLiteral("xdg-mime"));
    if (mime.isEmpty()) return true;  // no way to ask: the opener decides
    QProcess query;
    query.start(mime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/http")});
    // Doubt counts as having a browser: a query that does not start, crashes or takes over 5
    // seconds gives true. Only one that ends normally and prints nothing but blanks gives false.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit) return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    return true;
#endif
}

QString findProgram(const QString& program) {
    if (program.trimmed().isEmpty())
        return QString();
    // A name with a slash of either kind is a path and is checked as it stands, relative to the
    // current folder; only a bare name is searched for in PATH.
    if (program.contains(u'/') || program.contains(u'\\')) {
        const QFileInfo fi(program);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

void startProgram(const QString& program, const QStringList& args, const QString& workingFolder) {
    const QString path = programOrThrow(program);
    const QString folder = folderOrEmpty(workingFolder);
    // The program has been looked up by now, so a missing one throws with or without an
    // interceptor.
    if (interceptor()) {
        if (!interceptor()(Request{QStringLiteral("start"), path, args, folder}).ok)
            throw Error(QStringLiteral("No se pudo iniciar el programa ") + program);
        return;
    }
    // Detached, so the program survives us; the result tells only whether it started, not how it
    // ended.
    if (!QProcess::startDetached(path, args, folder))
        throw Error(QStringLiteral("No se pudo iniciar el programa ") + program);
}

RunResult runAndWait(const QString& program, const QStringList& args, int timeoutMs, const QString& workingFolder) {
    const QString path = programOrThrow(program);
    const QString folder = folderOrEmpty(workingFolder);
    RunResult result;
    if (interceptor()) {
        const Answer a = interceptor()(Request{QStringLiteral("run"), path, args, folder});
        if (!a.ok)
            throw Error(QStringLiteral("No se pudo iniciar el programa ") + program);
        // An intercepted run counts as finished at once, whatever the time limit, and sets no pid.
        result.finished = true;
        result.exitCode = a.exitCode;
        return result;
    }
    // The process outlives this call when it is still running at the limit.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(path);
    process->setArguments(args);
    process->setWorkingDirectory(folder);
    // With no pipes, the child cannot block on output that nobody reads, nor wait for input, even
    // after this call has returned.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The object deletes itself when the program ends, whether that is before or after the limit.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    // A program that fails to start never emits finished, so the object is deleted here, once its
    // error text has been taken.
    if (!process->waitForStarted()) {
        const QString why = process->errorString();
        delete process;
        throw Error(QStringLiteral("No se pudo iniciar el programa ") + program + QStringLiteral(": ") + why);
    }
    result.pid = process->processId();
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The lambda writes to locals of this call. With loop as its context the connection dies with
    // the loop, so a program that ends after the limit cannot reach them.
    QObject::connect(process, &QProcess::finished, &loop, [&](int code, QProcess::ExitStatus status) {
        result.finished = true;
        // After a crash the code has no meaning, so -1 stands for it.
        result.exitCode = status == QProcess::NormalExit ? code : -1;
        loop.quit();
    });
    // A negative limit is taken as 0.
    limit.start(qMax(0, timeoutMs));
    // Windows go on repainting while we wait, but clicks and keys are held back, so the user
    // cannot start a second action on top of this one.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Still running: it is no longer ours to end, not even when we quit.
    if (!result.finished)
        process->setParent(nullptr);
    // At the limit finished is still false and pid identifies the program left running.
    return result;
}

QString specialFolder(Folder folder) {
    switch (folder) {
    case Folder::Documents: return paths::documentsFolder();
    case Folder::ProgramFiles:
        if (!programFilesOverride().isEmpty())
            return programFilesOverride();
        // Gives "" when the folder does not exist, so callers must allow for an empty answer.
        return QFileInfo(QStringLiteral("/usr/bin")).isDir() ? QStringLiteral("/usr/bin") : QString();
    case Folder::AppData: {
        const QString d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // Created if missing; the other folders are returned without being created here.
        QDir().mkpath(d);
        return d;
    }
    case Folder::Desktop: return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case Folder::Temp: return QDir::tempPath();
    }
    return QString();
}

QString specialFolder(int csidl) {
    // The 0x8000 bit is dropped before comparing, so 0x801A gives the same folder as 0x1A. Numbers
    // not listed give "".
    switch (csidl & ~0x8000) {
    case 0x05: return specialFolder(Folder::Documents);
    case 0x26: return specialFolder(Folder::ProgramFiles);
    case 0x1A:
    case 0x1C: return specialFolder(Folder::AppData);
    case 0x00:
    case 0x10: return specialFolder(Folder::Desktop);
    default: return QString();
    }
}

// Passing an empty one brings back the real desktop and processes.
void setInterceptor(Interceptor i) {
    interceptor() = std::move(i);
}

// An empty folder removes the override, and specialFolder goes back to /usr/bin.
void setProgramFilesFolder(const QString& folder) {
    programFilesOverride() = folder;
}

}  // namespace shell
