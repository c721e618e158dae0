#pragma once
// Whole-file copies that never leave a target half-written: each copy is
// written under a hidden temporary name in the target's folder and renamed
// over the target. Failures throw std::runtime_error with a message for the
// user.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <memory>

namespace files {

// Whether both paths exist and name one file or folder, whatever the
// spelling: a trailing separator, "..", a symbolic link, a hard link.
bool sameFile(const QString& a, const QString& b);

// A hidden name beside path that no file has yet: "." + its name + a random
// part + "." + suffix. Listings and backups skip hidden names.
QString hiddenBeside(const QString& path, const QString& suffix);
// Whether copy is a hidden name in path's folder, as hiddenBeside makes them.
bool isHiddenBeside(const QString& copy, const QString& path);

// Writes bytes into a new file at path and puts them on disk. False, with
// the reason, when the file cannot be made (it exists, or the folder
// refuses it) or the disk took only part of it; a part written is removed.
bool writeNew(const QString& path, const QByteArray& bytes, QString* error);

// Puts from in the place of to in one step (to may exist); the link itself is
// replaced when to is a symbolic link, never what it points to.
void replace(const QString& from, const QString& to);

// A copy of a file written beside its target, which stays untouched until
// place(). A copy never placed is removed when it goes.
class StagedCopy {
public:
    StagedCopy(const QString& source, const QString& target);
    ~StagedCopy();
    StagedCopy(StagedCopy&&) noexcept;
    StagedCopy& operator=(StagedCopy&&) noexcept;

    QString target() const;
    // The SHA-256 of the bytes written, so that what is placed is what was
    // checked.
    QByteArray sha256() const;
    // The copy's permissions before it is placed (a program keeps its
    // execute bits).
    void setPermissions(QFileDevice::Permissions p);
    void place();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Writes a copy of source at path, which must not exist yet, and puts it on
// disk before returning its SHA-256. target is the file the copy stands for
// (messages and the write hook). A partial copy is removed when it fails.
QByteArray writeCopy(const QString& source, const QString& path, const QString& target);

// Puts the folder's entries (new names, renames, removals) on disk, so that
// what a journal says was done survives a power cut.
void syncFolder(const QString& folder);

// Copies source over target at once (a StagedCopy placed).
void copyOver(const QString& source, const QString& target);

// Tests make a write fail: the hook runs before each copy is written, with
// the copy's target, and may throw. An empty function removes it.
void setWriteHook(std::function<void(const QString& target)> hook);

}  // namespace files
