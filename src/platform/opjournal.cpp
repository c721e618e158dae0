/*
 * Keeps a record on disk of each file operation in progress, so that one cut short by a kill can
 * be finished or undone at the next start. A Journal holds its folder's lock, writes its JSON
 * record before the steps it describes and deletes it at the end; Recover hands a record with no
 * live owner to the handler of its kind. FileSwap is the built-in kind: new copies are staged
 * under side names, commit puts them in place and drops the old files, and its destructor undoes a
 * swap that was not committed. The swap's steps look at which files are present, so they can run
 * again. Locks, live journals, handlers and the step hook are shared by the whole process.
 */
#include "platform/opjournal.h"

#include "platform/files.h"
#include "platform/lockfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace opjournal {

namespace {

const QString kPrefix = QStringLiteral(".norvalta-op.");
const QString kTmp = QStringLiteral(".tmp");

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// The text travels as UTF-8 in the exception, and Recover reads what() back the same way.
[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

std::function<void(const QString&)>& stepHook() {
    static std::function<void(const QString&)> h;
    return h;
}

// Whether anything stands at the path, a dangling link included.
bool present(const QString& path) {
    struct stat st {};
    // A path that lstat cannot examine, for lack of access for instance, counts as absent.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The old file kept under the aside name while the target still holds it
// (a second link), so that the target never goes missing, not even for a
// moment; where the file system has no links it is moved aside.
void keepAside(const QString& target, const QString& aside) {
    // With flags of 0 a target that is a symbolic link is kept as that link, not as the file it
    // points to.
    if (::linkat(AT_FDCWD, QFile::encodeName(target).constData(), AT_FDCWD, QFile::encodeName(aside).constData(), 0) ==
        0)
        return;
    // Any failure of the link leads here, not only a file system without links.
    files::replace(target, aside);
}

void removeFile(const QString& path) {
    // A file already gone is no failure, which lets a cleanup or an undo run again over work half
    // done.
    if (!QFile::remove(path) && present(path))
        fail(QStringLiteral("No se pudo borrar el archivo %1").arg(native(path)));
}

// Best effort: a folder that cannot be synced still holds its entries.
void sync(const QStringList& folders) {
    // Each folder has its own try, so one that fails does not keep the rest from being synced.
    for (const QString& f : folders) try {
            files::syncFolder(f);
        } catch (const std::exception&) {
        }
}

// A folder reached through a link or by another spelling gets the same key, and so the same lock
// entry. The canonical path is empty for a folder that does not exist; the absolute one is used
// then.
QString key(const QString& folder) {
    const QFileInfo fi(folder);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// The operation lock of each journal folder, shared by the journals of this
// process and held as long as one of them lives.
struct Lock {
    // Erasing the map entry destroys this, and that is what lets the lock go.
    std::unique_ptr<lockfile::HolderLock> file;
    int users = 0;
};
std::map<QString, Lock>& locks() {
    static std::map<QString, Lock> l;
    return l;
}

// False while another process holds it, or (why then set to the system's
// reason) when the folder lets no lock file be opened or made.
bool acquire(const QString& folder, int waitMs, QString* why = nullptr) {
    Lock& l = locks()[key(folder)];
    // A second HolderLock on the same file is refused even within one process, so later users only
    // add to the count: two journals on a folder make 2, and the second release frees it.
    if (l.users > 0) {
        ++l.users;
        return true;
    }
    // Held by a running process only: a lock file left by a kill frees itself.
    l.file = std::make_unique<lockfile::HolderLock>(QDir(folder).filePath(kPrefix + QStringLiteral("lock")));
    if (!l.file->tryLock(waitMs)) {
        // Read before the erase, which destroys the HolderLock. It is empty when the wait merely
        // ran out, which is how callers tell a busy folder from one that can have no lock file.
        if (why) *why = l.file->error();
        locks().erase(key(folder));
        return false;
    }
    l.users = 1;
    return true;
}

void release(const QString& folder) {
    auto it = locks().find(key(folder));
    if (it == locks().end()) return;
    if (--it->second.users <= 0) locks().erase(it);
}

// Journals this process is writing: not left by a kill.
std::set<QString>& open() {
    static std::set<QString> s;
    return s;
}

QStringList journalsIn(const QString& folder) {
    // The names start with a dot, so they are listed only with QDir::Hidden. The list also holds
    // the lock file and .tmp files, which callers sort out.
    return QDir(folder).entryList({kPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool isJournalName(const QString& name) {
    // A .tmp file passes this test; callers look at that ending themselves.
    return name.startsWith(kPrefix) && name != kPrefix + QStringLiteral("lock") &&
           !name.startsWith(kPrefix + QStringLiteral("lock"));
}

QJsonObject readJournal(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("No se pudo leer el archivo %1: %2").arg(native(path), f.errorString()));
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &e);
    // An empty or half-written file ends here too, as it is no JSON object.
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        fail(QStringLiteral("El archivo %1 no se puede leer: %2").arg(native(path), e.errorString()));
    return doc.object();
}

std::map<QString, Handler>& handlers();

QString sinCerrojo(const QString& what, const QString& folder, const QString& why) {
    return QStringLiteral("No se puede hacer %1: %2.")
        .arg(what.isEmpty() ? QStringLiteral("la operación") : what, lockfile::SinArchivo(folder, why));
}

}  // namespace

// ------------------------------------------------------------------ journal

struct Journal::Impl {
    QString folder, kind, description, path;
    bool locked = false;
    // True while the record stands on disk under its real name.
    bool written = false;
    int writes = 0;
};

Journal::Journal(const QString& folder, const QString& kind, const QString& description)
    : d(std::make_unique<Impl>()) {
    d->folder = folder;
    d->kind = kind;
    d->description = description;
    QString why;
    // Waits up to five seconds for another process; journals of this process share the lock at
    // once.
    if (!acquire(folder, 5000, &why)) {
        if (!why.isEmpty()) fail(sinCerrojo(description, folder, why));
        fail(QStringLiteral("Hay otra operación en curso con los archivos del programa; inténtelo de nuevo dentro de "
                            "unos momentos."));
    }
    d->locked = true;
    for (const QString& n : journalsIn(folder)) {
        const QString p = QDir(folder).filePath(n);
        // Any other journal found here blocks new work: recovery judges by which files are
        // present, and changes made on top of a half-done operation could mislead it.
        if (!isJournalName(n) || n.endsWith(kTmp) || open().count(p)) continue;
        QString what;
        // An unreadable journal still blocks; only its description is lost.
        try {
            what = readJournal(p).value(QStringLiteral("description")).toString();
        } catch (const std::exception&) {
        }
        // The destructor does not run when the constructor throws, so the lock is given back by
        // hand.
        release(folder);
        d->locked = false;
        fail(QStringLiteral("Quedó a medias %1. Cierre el programa y vuelva a abrirlo, para que se termine o se "
                            "deshaga, antes de empezar otra operación.")
                 .arg(what.isEmpty() ? QStringLiteral("una operación anterior") : what));
    }
    // The time is padded to 15 digits so that names sort by age: 1234567890123 becomes
    // 001234567890123. The random part, in base 36, tells apart journals begun in the same
    // millisecond.
    d->path = QDir(folder).filePath(kPrefix + QStringLiteral("%1.%2")
                                                  .arg(QDateTime::currentMSecsSinceEpoch(), 15, 10, QLatin1Char('0'))
                                                  .arg(QRandomGenerator::global()->generate64(), 0, 36));
    open().insert(d->path);
}

Journal::~Journal() {
    // A record not finished stays on disk. Once its path leaves open() it counts as left over:
    // Recover may take it, and a new Journal on the folder refuses to start.
    open().erase(d->path);
    if (d->locked) release(d->folder);
}

// Each write replaces the whole record through a .tmp file, so that a kill leaves the earlier
// record or the new one, not half of one.
void Journal::write(const QJsonObject& record) {
    QJsonObject r = record;
    // Inserted after the caller's fields, so these two win over fields of the same name.
    r.insert(QStringLiteral("kind"), d->kind);
    r.insert(QStringLiteral("description"), d->description);
    const QByteArray bytes = QJsonDocument(r).toJson(QJsonDocument::Indented);
    const QString tmp = d->path + kTmp;
    {
        QFile f(tmp);
        // flush hands Qt's buffer to the system and fsync sends it to the disk; without fsync the
        // new name could survive a power cut without its contents.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush() ||
            ::fsync(f.handle()) != 0)
            fail(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(native(tmp), f.errorString()));
    }
    try {
        step(QStringLiteral("journal %1").arg(++d->writes));
        files::replace(tmp, d->path);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    sync({d->folder});
    d->written = true;
}

void Journal::finish() {
    if (!d->written) return;
    // If this throws, written stays true and the record is left for Recover.
    removeFile(d->path);
    sync({d->folder});
    d->written = false;
}

bool Journal::written() const { return d->written; }

// -------------------------------------------------------------------- steps

void step(const QString& name) {
    // Called before the act it names, so a hook that throws stops the operation with that act not
    // done.
    if (const auto& h = stepHook()) h(name);
}

void setStepHook(std::function<void(const QString&)> hook) { stepHook() = std::move(hook); }

// ----------------------------------------------------------------- recovery

void registerKind(const QString& kind, Handler handler) { handlers()[kind] = std::move(handler); }

Outcome Recover(const QStringList& folders) {
    Outcome out;
    QStringList vistas;
    for (const QString& folder : folders) {
        // A folder given twice, even by two spellings, is handled once.
        if (folder.isEmpty() || !QFileInfo(folder).isDir() || vistas.contains(key(folder))) continue;
        vistas << key(folder);
        const QStringList nombres = journalsIn(folder);
        // A first look without the lock, so that no lock file is made in a folder with nothing
        // left over.
        if (std::none_of(nombres.begin(), nombres.end(), isJournalName)) continue;
        QString why;
        if (!acquire(folder, 0, &why)) {
            if (!why.isEmpty())
                out.failed << QStringLiteral("No se pudo terminar ni deshacer una operación que había quedado a medias "
                                             "en la carpeta %1: no se puede abrir ni crear el archivo de bloqueo (%2). "
                                             "Se intentará de nuevo en el próximo arranque.")
                                  .arg(native(folder), why);
            continue;  // else a live operation of another copy
        }
        // Listed again under the lock: its last holder may have finished or recovered a journal
        // since the first look.
        for (const QString& n : journalsIn(folder)) {
            if (!isJournalName(n)) continue;
            const QString p = QDir(folder).filePath(n);
            // Passes over this process's live journals and, by cutting the last four characters,
            // their .tmp files: X.tmp is skipped when X is open.
            if (open().count(p) || open().count(p.left(p.size() - kTmp.size()))) continue;
            // A journal whose writing was cut short: the step it announced
            // never began.
            if (n.endsWith(kTmp)) {
                QFile::remove(p);
                continue;
            }
            QString what = QStringLiteral("una operación");
            try {
                const QJsonObject r = readJournal(p);
                if (const QString d = r.value(QStringLiteral("description")).toString(); !d.isEmpty()) what = d;
                const auto h = handlers().find(r.value(QStringLiteral("kind")).toString());
                // An unknown kind counts as a failure, which keeps its journal on disk.
                if (h == handlers().end() || !h->second)
                    fail(QStringLiteral("no se sabe terminar una operación de la clase '%1'")
                             .arg(r.value(QStringLiteral("kind")).toString()));
                // The journal goes only after the handler returns. A throw, or a kill between the
                // two, leaves it for another run, so a handler must bear being run again over
                // finished work.
                const QString said = h->second(folder, r);
                removeFile(p);
                sync({folder});
                if (!said.isEmpty()) out.done << said;
            } catch (const std::exception& e) {
                out.failed << QStringLiteral("No se pudo terminar ni deshacer %1, que había quedado a medias: %2. Se "
                                             "intentará de nuevo en el próximo arranque.")
                                  .arg(what, QString::fromUtf8(e.what()));
            }
        }
        release(folder);
    }
    return out;
}

// ---------------------------------------------------------------- file swap

namespace {

struct Entry {
    QString neu;     // the staged copy; "" when the target only goes
    QString target;
    QString aside;   // where the old target waits until the end
    // Once the swap is done the files no longer show this; the undo deletes a placed target only
    // when it is false.
    bool old = false;  // the target was there when staged
};

// What a swap does, kept in its journal; each part can run again after a
// kill and does only what is left.
struct Plan {
    QString state = QStringLiteral("staging");  // staging, swap or undo
    bool swapped = false;                        // the swap began
    QStringList folders;
    std::vector<Entry> entries;
    QStringList after;

    // Journal::write adds the kind and the description.
    QJsonObject json() const {
        QJsonArray es;
        for (const Entry& e : entries)
            es.append(QJsonObject{{QStringLiteral("new"), e.neu},
                                  {QStringLiteral("target"), e.target},
                                  {QStringLiteral("aside"), e.aside},
                                  {QStringLiteral("old"), e.old}});
        return QJsonObject{{QStringLiteral("state"), state},
                           {QStringLiteral("swapped"), swapped},
                           {QStringLiteral("folders"), QJsonArray::fromStringList(folders)},
                           {QStringLiteral("files"), es},
                           {QStringLiteral("after"), QJsonArray::fromStringList(after)}};
    }

    static QStringList strings(const QJsonValue& v) {
        QStringList out;
        for (const QJsonValue& s : v.toArray()) out << s.toString();
        return out;
    }

    static Plan from(const QJsonObject& r) {
        Plan p;
        p.state = r.value(QStringLiteral("state")).toString();
        p.swapped = r.value(QStringLiteral("swapped")).toBool();
        p.folders = strings(r.value(QStringLiteral("folders")));
        p.after = strings(r.value(QStringLiteral("after")));
        for (const QJsonValue& v : r.value(QStringLiteral("files")).toArray()) {
            const QJsonObject o = v.toObject();
            Entry e{o.value(QStringLiteral("new")).toString(), o.value(QStringLiteral("target")).toString(),
                    o.value(QStringLiteral("aside")).toString(), o.value(QStringLiteral("old")).toBool()};
            // An empty "new" is valid, being a removal; without a target or an aside name the plan
            // can be neither finished nor undone, so it is refused before any file is touched.
            if (e.target.isEmpty() || e.aside.isEmpty()) fail(QStringLiteral("el registro de la operación está dañado"));
            p.entries.push_back(e);
        }
        return p;
    }

    QStringList touched() const {
        QStringList out;
        auto add = [&](const QString& p) {
            // For a folder that was made this gives its parent, which holds the new name. A target
            // /a/x and a moved source /b/y give /a and /b.
            const QString f = QFileInfo(p).absolutePath();
            if (!out.contains(f)) out << f;
        };
        for (const Entry& e : entries) add(e.target);
        for (const QString& a : after) add(a);
        for (const QString& f : folders) add(f);
        return out;
    }

    // Every old target aside, every staged copy in its place.
    void place() const {
        for (const Entry& e : entries) {
            if (!e.neu.isEmpty() && !present(e.neu)) continue;  // in place already
            // An aside already there was kept by a run that was cut short before placing the copy;
            // this run goes straight on to place it.
            if (present(e.target) && !present(e.aside)) {
                step(QStringLiteral("aside ") + e.target);
                // A removal has to leave the name empty, so a second link would not do.
                if (e.neu.isEmpty())
                    files::replace(e.target, e.aside);
                else
                    keepAside(e.target, e.aside);
            }
            if (e.neu.isEmpty()) continue;
            step(QStringLiteral("place ") + e.target);
            files::replace(e.neu, e.target);
        }
        sync(touched());
    }

    // The old files and the moved sources go.
    void cleanup() const {
        for (const Entry& e : entries)
            if (present(e.aside)) {
                step(QStringLiteral("drop ") + e.target);
                removeFile(e.aside);
            }
        // The moved sources go last, with the copies already in place: a kill here leaves a file
        // twice, not lost.
        for (const QString& a : after)
            if (present(a)) {
                step(QStringLiteral("after ") + a);
                removeFile(a);
            }
        sync(touched());
    }

    // Back to the files as they were before the operation.
    void back() const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            const Entry& e = *it;
            // Before the swap began, a missing staged copy was never written; after, it has become
            // the target.
            const bool placed = swapped && !e.neu.isEmpty() && !present(e.neu);
            // Also covers a target that was only moved aside. For a replaced file, the new copy is
            // gone and the aside is there, so the aside returns; on a second run the aside is gone
            // and old is true, so no branch applies.
            if (swapped && present(e.aside) && (placed || !present(e.target))) {
                step(QStringLiteral("undo ") + e.target);
                files::replace(e.aside, e.target);
            } else if (placed && !e.old && present(e.target)) {
                // Nothing stood here before the operation, so the placed file is deleted.
                step(QStringLiteral("undo ") + e.target);
                removeFile(e.target);
            } else if (!placed && present(e.aside)) {
                removeFile(e.aside);  // a second link of the target, which never left
            }
            // Done after the aside is settled, because on another run a missing staged copy reads
            // as placed.
            if (!e.neu.isEmpty() && present(e.neu)) removeFile(e.neu);
        }
        // Folders made later may lie inside earlier ones, so they go first. rmdir takes only empty
        // folders; one that holds anything else stays.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) QDir().rmdir(*it);
        sync(touched());
    }
};

QString recoverSwap(const QString&, const QJsonObject& r) {
    const Plan p = Plan::from(r);
    const QString what = r.value(QStringLiteral("description")).toString();
    // Once the swap is recorded the staging was over, so recovery goes forward; every other state
    // goes back.
    if (p.state == u"swap") {
        p.place();
        p.cleanup();
        return QStringLiteral("Se ha completado %1, que había quedado a medias.").arg(what);
    }
    p.back();
    return QStringLiteral("Se ha deshecho %1, que había quedado a medias: todo está como antes.").arg(what);
}

std::map<QString, Handler>& handlers() {
    // Swaps can be recovered without registerKind; registering a kind again replaces its handler.
    static std::map<QString, Handler> h{{FileSwap::kind(), recoverSwap}};
    return h;
}

}  // namespace

struct FileSwap::Impl {
    Impl(const QString& folder, const QString& description) : journal(folder, kind(), description) {}
    // Its lock lasts as long as this object, so the undo run by the FileSwap destructor is still
    // under it.
    Journal journal;
    Plan plan;
    bool committed = false;

    // The state is written before anything goes back: a kill half-way
    // through the undo is then undone again, never finished.
    void undo() {
        plan.state = QStringLiteral("undo");
        journal.write(plan.json());
        plan.back();
        // Not reached when back() throws: the record then stays for Recover.
        journal.finish();
    }
};

QString FileSwap::kind() { return QStringLiteral("files"); }

FileSwap::FileSwap(const QString& journalFolder, const QString& description)
    : d(std::make_unique<Impl>(journalFolder, description)) {}

FileSwap::~FileSwap() {
    // With no record written nothing was made on disk, since remove() and removeAfter() only fill
    // the plan.
    if (d->committed || !d->journal.written()) return;
    try {
        d->undo();
    } catch (const std::exception&) {
        // Left to the next start, which reads the journal.
    }
}

void FileSwap::makeFolder(const QString& path) {
    const QFileInfo fi(path);
    // A folder already there is not listed, so that an undo leaves it alone.
    if (fi.isDir() && !fi.isSymLink()) return;
    d->plan.folders << path;
    // Recorded before the folder is made: a kill in between leaves a name that rmdir finds
    // missing, while the other order could leave a folder no record knows of.
    d->journal.write(d->plan.json());
    step(QStringLiteral("folder ") + path);
    // Makes one level only, so a parent has to be asked for before its children.
    if (!QDir().mkdir(path)) fail(QStringLiteral("No se pudo crear la carpeta %1.").arg(native(path)));
}

FileSwap::Staged FileSwap::stage(const QString& source, const QString& target,
                                 std::optional<QFileDevice::Permissions> permissions) {
    const QFileInfo t(target);
    if (t.isDir() && !t.isSymLink())
        fail(QStringLiteral("No se puede poner un archivo en lugar de la carpeta %1").arg(native(target)));
    Entry e{files::hiddenBeside(target, QStringLiteral("new")), target, files::hiddenBeside(target, QStringLiteral("old")),
            present(target)};
    d->plan.entries.push_back(e);
    // On disk before the copy is begun, so that a copy cut short is known and removed. If a later
    // line throws, the entry stays in the plan for the undo.
    d->journal.write(d->plan.json());
    step(QStringLiteral("stage ") + target);
    Staged s{e.neu, files::writeCopy(source, e.neu, target)};
    // Set on the staged copy, before it takes the target's name.
    if (permissions && !QFile::setPermissions(e.neu, *permissions))
        fail(QStringLiteral("No se pudieron cambiar los permisos de %1").arg(native(target)));
    return s;
}

void FileSwap::remove(const QString& target) {
    if (!present(target)) return;
    // The file stays where it is until commit, which records this entry before place() moves it
    // aside and cleanup() deletes it.
    d->plan.entries.push_back(Entry{QString(), target, files::hiddenBeside(target, QStringLiteral("old")), true});
}

void FileSwap::removeAfter(const QString& path) { d->plan.after << path; }

void FileSwap::commit() {
    Plan& p = d->plan;
    // With only folders made there is nothing to swap: the record goes and the folders stay.
    if (p.entries.empty() && p.after.empty()) {
        d->committed = true;
        d->journal.finish();
        return;
    }
    step(QStringLiteral("swap"));
    p.state = QStringLiteral("swap");
    p.swapped = true;
    // A kill before this record is undone at the next start; a kill after it is finished.
    d->journal.write(p.json());
    try {
        p.place();
    } catch (...) {
        // A failed undo is swallowed so that the caller gets the error that stopped the swap.
        try {
            d->undo();
        } catch (const std::exception&) {
        }
        d->committed = true;  // undone, or left to the next start
        throw;
    }
    // Set before the cleanup: the new files are in place, so failing to delete an old one must not
    // undo them. That error still reaches the caller, and the record stays for Recover to finish.
    d->committed = true;
    p.cleanup();
    step(QStringLiteral("finish"));
    d->journal.finish();
}

}  // namespace opjournal
