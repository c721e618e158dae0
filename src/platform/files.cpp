/*
 * Copies whole files and renames them into place. A StagedCopy picks a free hidden name, writeCopy
 * fills that file and hashes it in the same pass, and place() moves it over the target through
 * replace(). Until that rename the target is untouched, and the copy's Impl owns the temporary and
 * removes it. writeCopy is the step that consults the write hook, one function shared by the whole
 * process. Neither place() nor copyOver() calls syncFolder, so a caller that needs the rename
 * itself on disk calls it afterwards.
 */
#include "platform/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <stdexcept>
#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

std::function<void(const QString&)>& writeHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// Reads errno, so it must run before another library or system call can overwrite what the failing
// one left there.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

QString hiddenBeside(const QString& path, const QString& suffix) {
    const QFileInfo fi(path);
    for (;;) {
        const QString t = fi.dir().filePath(QStringLiteral(".%1.%2.%3")
                                                .arg(fi.fileName())
                                                .arg(QRandomGenerator::global()->generate64(), 0, 36)
                                                .arg(suffix));
        // exists() follows links and says no for a dangling one, so isSymLink is asked as well;
        // otherwise a name taken by a broken link would be returned. The name is tested, not
        // reserved: the NewOnly open in writeCopy settles a race.
        if (!QFileInfo::exists(t) && !QFileInfo(t).isSymLink()) return t;
    }
}

bool isHiddenBeside(const QString& copy, const QString& path) {
    const QFileInfo c(copy);
    return c.fileName().startsWith(u'.') && c.absolutePath() == QFileInfo(path).absolutePath();
}

bool writeNew(const QString& path, const QByteArray& bytes, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    // The operands run in order and stop at the first failure: the bytes must leave Qt's buffer
    // with flush() before fsync can put them on disk.
    const bool ok = f.write(bytes) == bytes.size() && f.flush() && ::fsync(f.handle()) == 0;
    if (error) *error = f.errorString();
    f.close();
    if (!ok) QFile::remove(path);
    return ok;
}

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists()) return false;
    if (fa.canonicalFilePath() == fb.canonicalFilePath()) return true;
    // Hard links and mounts of one folder in two places.
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// rename works only within one file system, which is why a staged copy keeps its temporary in the
// target's own folder.
void replace(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail(QStringLiteral("No se pudo poner %1 en lugar de %2: %3").arg(native(from), native(to), systemError()));
}

struct StagedCopy::Impl {
    QString target;
    QString temporary;  // empty once placed
    QByteArray digest;
    ~Impl() {
        if (!temporary.isEmpty()) QFile::remove(temporary);
    }
};

QByteArray writeCopy(const QString& source, const QString& path, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("No se pudo leer el archivo %1: %2").arg(native(source), in.errorString()));
    if (const auto& hook = writeHook()) hook(target);
    QFile out(path);
    // This open stands outside the try block, so when path already exists the failure leaves that
    // file alone instead of removing it as a partial copy.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail(QStringLiteral("No se pudo escribir en la carpeta %1: %2")
                 .arg(native(QFileInfo(target).absolutePath()), out.errorString()));
    try {
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (;;) {
            const qint64 n = in.read(buffer.data(), buffer.size());
            if (n < 0) fail(QStringLiteral("No se pudo leer el archivo %1: %2").arg(native(source), in.errorString()));
            if (n == 0) break;
            hash.addData(QByteArrayView(buffer.constData(), n));
            if (out.write(buffer.constData(), n) != n)
                fail(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(native(target), out.errorString()));
        }
        // On disk before the rename, so that a crash leaves the old file or
        // the whole new one.
        if (!out.flush() || ::fsync(out.handle()) != 0)
            fail(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(native(target), systemError()));
        out.close();
        if (out.error() != QFileDevice::NoError)
            fail(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(native(target), out.errorString()));
        return hash.result();
    } catch (...) {
        out.close();
        QFile::remove(path);
        throw;
    }
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) fail(QStringLiteral("No se pudo abrir la carpeta %1: %2").arg(native(folder), systemError()));
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) fail(QStringLiteral("No se pudo escribir en la carpeta %1: %2").arg(native(folder), systemError()));
}

StagedCopy::StagedCopy(const QString& source, const QString& target) : d(std::make_unique<Impl>()) {
    d->target = target;
    // A copy left by a crash is never taken for a file of the folder.
    const QString t = hiddenBeside(target, QStringLiteral("tmp"));
    // If this throws, writeCopy has removed its partial file and temporary is still empty, so
    // Impl's destructor has nothing to remove.
    d->digest = writeCopy(source, t, target);
    d->temporary = t;
}

// Defaulted here, where Impl is complete, as unique_ptr needs in order to delete it. A moved-from
// copy holds no Impl, so it may just be destroyed or assigned to.
StagedCopy::~StagedCopy() = default;
StagedCopy::StagedCopy(StagedCopy&&) noexcept = default;
StagedCopy& StagedCopy::operator=(StagedCopy&&) noexcept = default;

QString StagedCopy::target() const { return d->target; }

QByteArray StagedCopy::sha256() const { return d->digest; }

void StagedCopy::setPermissions(QFileDevice::Permissions p) {
    // After place() the temporary's name is cleared and this does nothing, so permissions have to
    // be set before placing.
    if (!d->temporary.isEmpty() && !QFile::setPermissions(d->temporary, p))
        fail(QStringLiteral("No se pudieron cambiar los permisos de %1").arg(native(d->target)));
}

void StagedCopy::place() {
    if (d->temporary.isEmpty()) return;
    replace(d->temporary, d->target);
    // Cleared after the rename has succeeded: if replace() throws, the destructor still finds the
    // temporary and removes it. A second place() returns at once.
    d->temporary.clear();
}

void copyOver(const QString& source, const QString& target) { StagedCopy(source, target).place(); }

void setWriteHook(std::function<void(const QString& target)> hook) { writeHook() = std::move(hook); }

}  // namespace files
