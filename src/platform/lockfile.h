#pragma once
// A lock file that only a running process holds: the file is locked with
// flock(), which the system lets go when its holder ends, however it ends.
// The holder's pid is written into it for whoever looks, never read back:
// a file left by a kill (empty, or naming a process long gone) is simply
// taken over, and a kill at any call of taking or letting go leaves nothing
// that refuses the next taker. flock() needs no write access: a lock file
// this account may only read (left by another account's copy, or in a folder
// it may not write) is locked all the same. A lock file is never followed:
// a link in its place (or a second name of one file) is a lock file that
// cannot be had, so that its holder never writes outside the folder.

#include <QString>
#include <functional>

namespace lockfile {

class HolderLock {
public:
    explicit HolderLock(const QString& path);
    ~HolderLock();  // lets it go
    HolderLock(const HolderLock&) = delete;
    HolderLock& operator=(const HolderLock&) = delete;

    // Tries for up to waitMs; false while another process holds it (or
    // another HolderLock of this process, on the same file), or when no lock
    // file can be had at all (failed() then tells why).
    bool tryLock(int waitMs = 0);
    // The last tryLock found no lock file it could open or make: not that
    // anyone holds it.
    bool failed() const { return !error_.isEmpty(); }
    // The system's reason for that, or "es un enlace simbólico" and the like
    // ("" when not failed).
    QString error() const { return error_; }
    // Removes the file and lets the lock go.
    void unlock();
    bool isLocked() const { return fd_ >= 0; }
    QString path() const { return path_; }

private:
    QString path_;
    int fd_ = -1;
    QString error_;
};

// What the user is told where no lock file could be had in folder, with the
// system's reason: "no se puede abrir ni crear el archivo de bloqueo en la
// carpeta <folder> (<reason>)", to follow what could not be done.
QString SinArchivo(const QString& folder, const QString& reason);

// Tests stop a process at each call that takes or lets go of a lock, named
// ("open", "lock", "write", "remove", "close") with the lock's file name.
void setCallHook(std::function<void(const QString& call)> hook);

}  // namespace lockfile
