#pragma once
// The operations journal. An operation that replaces several files (a
// restore, an install, a backup, a conversion with its log, a new year with
// its list) writes down what it is about to do before it does it, in a small
// hidden file of the journal folder (the program folder). The next start of
// either program reads every journal left there, before anything else, and
// finishes or undoes the operation it stands for. A transaction covers one
// database; across files, the journal does.
//
// A new kind of operation:
//  - live:  Journal j(folder, "kind", "la ... de ...") takes the folder's
//           operation lock. j.write(record) before each change the recovery
//           must know of; step("...") where a kill may fall (tests stop the
//           operation there, as a kill would); j.finish() once the operation
//           has ended, done or undone. A journal left unfinished stays for
//           the recovery.
//  - start: registerKind("kind", handler) before Recover runs. Both programs
//           call Recover first thing (NorvalPro through
//           arranque::RecuperaOperaciones, the updater in its load). The
//           handler gets the folder and the last record written, puts things
//           right and returns what it did in a sentence for the user ("" says
//           nothing); it throws when it cannot, and the journal stays for the
//           next start.
//  - files: FileSwap below does "stage every file, then swap the whole set"
//           under a kind of its own; most operations need nothing else.

#include <QFileDevice>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace opjournal {

class Journal {
public:
    // Takes the folder's operation lock, waiting a few seconds for an
    // operation of another process, and refuses (std::runtime_error with a
    // message for the user) while a journal left by a kill still waits for
    // its recovery, or when the folder lets no lock file be opened or made
    // (the message names the folder and the system's reason). Nothing is
    // written until write().
    Journal(const QString& folder, const QString& kind, const QString& description);
    ~Journal();  // lets the lock go; an unfinished journal stays on disk
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Replaces the journal by the record, whole and on disk; "kind" and
    // "description" are added to it.
    void write(const QJsonObject& record);
    // The operation has ended, done or undone: the journal goes.
    void finish();
    bool written() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A named point of an operation, reached just before what it names is done.
// Tests set a hook that stops the process there, as a kill would, or throws
// to make that step fail.
void step(const QString& name);
void setStepHook(std::function<void(const QString& name)> hook);

// The recovery of one kind: the journal folder and the last record written.
using Handler = std::function<QString(const QString& folder, const QJsonObject& record)>;
void registerKind(const QString& kind, Handler handler);

struct Outcome {
    QStringList done;    // what was finished or undone, a sentence each
    QStringList failed;  // what could not be put right (tried again next start)
};
// Puts right every operation left in the folders, oldest first. A folder
// whose operation lock another running process holds is left alone; one
// where no lock file can be had is told as failed.
Outcome Recover(const QStringList& folders);

// The whole set of files of an operation replaced at once: each new file is
// staged beside its target, then every target goes aside and every staged
// copy takes its place, then the old files are deleted. Killed before the
// swap began, the next start undoes it (the targets were never touched);
// killed after, it finishes it.
class FileSwap {
public:
    // description: what the user is told the recovery finished or undid
    // ("la restauración de la empresa Emp001").
    FileSwap(const QString& journalFolder, const QString& description);
    // Not committed: everything is undone (staged copies and made folders go).
    ~FileSwap();
    FileSwap(const FileSwap&) = delete;
    FileSwap& operator=(const FileSwap&) = delete;

    // Makes the folder now (its parent must exist); an undo removes it.
    void makeFolder(const QString& path);

    struct Staged {
        QString path;       // the staged copy, hidden beside its target
        QByteArray sha256;  // of the bytes written there
    };
    // Writes a copy of source beside target (never over a folder), with
    // those permissions when given; target stays as it is until commit().
    // Callers check the staged bytes before they commit.
    Staged stage(const QString& source, const QString& target,
                 std::optional<QFileDevice::Permissions> permissions = {});
    // The target goes with the commit (kept aside until the end, like every
    // file replaced). Nothing happens when it does not exist.
    void remove(const QString& target);
    // Deleted once the new set is in place: sources the operation moves.
    void removeAfter(const QString& path);

    // The swap. A failure before every new file is in place puts everything
    // back and throws; a failure while deleting the old files throws and
    // leaves the rest to the next start.
    void commit();

    // The kind under which FileSwap writes its journals.
    static QString kind();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace opjournal
