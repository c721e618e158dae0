#pragma once
// The desktop and outside programs: documents, web addresses and e-mail open
// with the desktop's own programs; programs start with an argument list,
// never through a command interpreter.

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace shell {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Opens a file with the program the desktop assigns to it; false when the
// file is missing or the desktop could not open it.
bool openDocument(const QString& path);
// A web address ("www.aeat.es" gets "http://") or an e-mail address
// ("mailto:" added when missing); false when the desktop could not open it.
bool openUrl(const QString& address);
bool openMail(const QString& address);
// Whether the desktop names a program that opens web pages. Tests answer
// it through the interceptor (kind "browser").
bool hasBrowser();

// The program's full path: a path that names an executable file, or a bare
// name found on the search path; "" when there is none.
QString findProgram(const QString& program);

// Starts a program and returns at once. Throws Error with a message for the
// user when the program is missing or does not start.
void startProgram(const QString& program, const QStringList& args = {}, const QString& workingFolder = {});

// Starts a program and waits for it at most timeoutMs, repainting windows
// meanwhile but taking no input. A program still running at the limit is
// left running (the user may still be working in it).
struct RunResult {
    bool finished = false;
    int exitCode = -1;
    qint64 pid = 0;
};
RunResult runAndWait(const QString& program, const QStringList& args, int timeoutMs,
                     const QString& workingFolder = {});

// Special folders. Documents is the user's documents folder; ProgramFiles the
// folder where installed programs live; AppData the user's data folder.
enum class Folder { Documents, ProgramFiles, AppData, Desktop, Temp };
QString specialFolder(Folder folder);
// The classic folder numbers (5 documents, 0x26 program files, 0x1A
// application data, 0x10 desktop; 0x8000 "create" may be added); "" for others.
QString specialFolder(int csidl);

// Tests see every open and start instead of the desktop: kind is "open"
// (a document or an address, as a URL text), "start", "run" or "browser". The answer
// says whether it worked and, for "run", the exit code. An empty function
// brings the desktop back.
struct Request {
    QString kind;
    QString target;
    QStringList args;
    QString workingFolder;
};
struct Answer {
    bool ok = true;
    int exitCode = 0;
};
using Interceptor = std::function<Answer(const Request&)>;
void setInterceptor(Interceptor i);
// Tests point the program files folder elsewhere.
void setProgramFilesFolder(const QString& folder);

}  // namespace shell
