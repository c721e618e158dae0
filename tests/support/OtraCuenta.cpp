/*
 * The constructor forks a child that drops to nobody, runs the piece and sends its result through
 * one pipe. The child then blocks on a second pipe until suelta() closes the parent's end.
 */
#include "support/OtraCuenta.h"

#include <QFile>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

void escribeTodo(int fd, const QByteArray& b) {
    qsizetype hecho = 0;
    while (hecho < b.size()) {
        const ssize_t n = ::write(fd, b.constData() + hecho, size_t(b.size() - hecho));
        if (n <= 0) return;
        hecho += n;
    }
}

}  // namespace

OtraCuenta::OtraCuenta(const std::function<QByteArray()>& pieza) {
    int salida[2], aviso[2];
    if (::pipe(salida) != 0) return;
    if (::pipe(aviso) != 0) {
        ::close(salida[0]);
        ::close(salida[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(salida[0]);
        ::close(aviso[1]);
        QByteArray r;
        // Groups and gid change first: once setuid gives up root, the process may no longer change
        // them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            r = "<no se pudo ser nobody>";
        else
            r = pieza();
        escribeTodo(salida[1], r);
        ::close(salida[1]);
        char c;
        while (::read(aviso[0], &c, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(salida[1]);
    ::close(aviso[0]);
    aviso_ = aviso[1];
    char buf[512];
    // The result ends at end of file, which needs the parent's own copy of salida[1] closed
    // beforehand.
    for (ssize_t n; (n = ::read(salida[0], buf, sizeof buf)) > 0;) dijo_.append(buf, n);
    ::close(salida[0]);
}

OtraCuenta::~OtraCuenta() { suelta(); }

void OtraCuenta::suelta() {
    // Closing comes before waiting, or the child would stay in its read and waitpid would not
    // return. The -1 values make a second call do nothing.
    if (aviso_ >= 0) ::close(aviso_);
    aviso_ = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void Modo(const QString& ruta, unsigned modo) { ::chmod(QFile::encodeName(ruta).constData(), mode_t(modo)); }

}  // namespace testsupport
