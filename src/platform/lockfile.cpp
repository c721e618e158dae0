#include "platform/lockfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lockfile {

namespace {

std::function<void(const QString&)>& callHook() {
    static std::function<void(const QString&)> h;
    return h;
}

void call(const char* what, const QString& path) {
    if (const auto& h = callHook()) h(QString::fromLatin1(what) + u' ' + QFileInfo(path).fileName());
}

// The path still names the file that fd has open: a holder that let go in
// between removed it, and a lock on a removed file locks nothing. A link put
// there since is not that file.
bool stillNamed(int fd, const QByteArray& path) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(path.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why the file open on fd is no lock file of the folder's own ("" when it is
// one). In a folder others may write, a link or a second name put in the
// lock file's place would have the holder's note written into a file
// elsewhere (as root, any file): such a lock file cannot be had.
QString notOwn(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return QString::fromLocal8Bit(::strerror(errno));
    if (!S_ISREG(st.st_mode)) return QStringLiteral("no es un archivo corriente");
    if (st.st_nlink > 1) return QStringLiteral("es un enlace duro");
    return QString();
}

const char* const kSymlink = "es un enlace simbólico";

}  // namespace

HolderLock::HolderLock(const QString& path) : path_(path) {}

HolderLock::~HolderLock() { unlock(); }

bool HolderLock::tryLock(int waitMs) {
    if (fd_ >= 0) return true;
    error_.clear();
    const QByteArray p = QFile::encodeName(path_);
    QElapsedTimer t;
    t.start();
    int faltas = 0;
    for (;;) {
        call("open", path_);
        bool soloLectura = false;
        // Never through a link (O_NOFOLLOW), and without waiting on a pipe
        // put in its place.
        int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0 && errno == ELOOP) {
            error_ = QString::fromUtf8(kSymlink);
            return false;
        }
        if (fd < 0) {
            // Left by another account, or in a folder this one may not write:
            // a file that can be read can be locked.
            const int e = errno;
            fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (fd < 0) {
                const int r = errno;
                if (r == ELOOP) {
                    error_ = QString::fromUtf8(kSymlink);
                    return false;
                }
                // Gone in between (its holder let go): the folder may let
                // this account make it now.
                if (r == ENOENT && ++faltas < 3) continue;
                error_ = QString::fromLocal8Bit(::strerror(r == ENOENT ? e : r));
                return false;
            }
            soloLectura = true;
        }
        if (const QString why = notOwn(fd); !why.isEmpty()) {
            ::close(fd);
            error_ = why;
            return false;
        }
        call("lock", path_);
        const int locked = ::flock(fd, LOCK_EX | LOCK_NB);
        // A file system without locks (some network shares) must not keep
        // the program from starting: there the file only names its holder.
        const bool unsupported = locked != 0 && (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL);
        if (locked == 0 || unsupported) {
            if (stillNamed(fd, p)) {
                // For information only: who holds it.
                const QByteArray who = QByteArray::number(qint64(::getpid())) + '\n' +
                                       QCoreApplication::applicationName().toUtf8() + '\n';
                call("write", path_);
                if (!soloLectura && ::ftruncate(fd, 0) == 0) {
                    const ssize_t n = ::pwrite(fd, who.constData(), size_t(who.size()), 0);
                    (void)n;  // the lock holds without its note
                }
                fd_ = fd;
                return true;
            }
            ::close(fd);
            continue;  // let go and removed meanwhile: try the file that is there now
        }
        const int e = errno;
        ::close(fd);
        if (e != EWOULDBLOCK && e != EINTR) {
            error_ = QString::fromLocal8Bit(::strerror(e));
            return false;
        }
        if (t.elapsed() >= waitMs) return false;
        QThread::msleep(20);
    }
}

QString SinArchivo(const QString& folder, const QString& reason) {
    return QStringLiteral("no se puede abrir ni crear el archivo de bloqueo en la carpeta %1 (%2)")
        .arg(QDir::toNativeSeparators(folder), reason);
}

void HolderLock::unlock() {
    if (fd_ < 0) return;
    const QByteArray p = QFile::encodeName(path_);
    // Removed while still held, so that no one takes a file about to go. A
    // file this account may not remove stays, free, for the next taker.
    call("remove", path_);
    if (stillNamed(fd_, p)) ::unlink(p.constData());
    call("close", path_);
    ::close(fd_);
    fd_ = -1;
}

void setCallHook(std::function<void(const QString&)> hook) { callHook() = std::move(hook); }

}  // namespace lockfile
