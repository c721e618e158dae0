#pragma once
// Backup and restore of whole files, closed: the installation database and
// the company folders copied into a folder the user chooses, and one company
// brought back from such a folder. Each is one set of files swapped at once
// under the operations journal of the program folder: every file is staged
// under a hidden name beside its target first, and a failure or a kill
// leaves the targets as they were or as they are once it has ended (the
// next start finishes or undoes it). No copy writes or deletes inside a
// source, and none follows a link.

#include <QString>

namespace companies {

// ------------------------------------------------------------------ backup

// Why the backup folder f cannot be used, or "" when it can: the Part's
// notices for an empty box, the data root or the program folder (by what
// they are on disk, not by their spelling) and a folder that does not exist.
// A target that would be one of the sources (a company folder, Bavis.mdb)
// is refused with the program-folder notice; a target folder, or a company
// folder inside it, that is a symbolic link is refused as well.
// empresa: the company folder to copy, "" for every company.
QString RechazoCopia(const QString& f, const QString& rutaDatos, const QString& programa, const QString& empresa);

// The backup into f: Bavis.mdb of the program folder when it holds one, then
// the company folder empresa (files the target holds already stay, but for
// those replaced), or every company folder of the data root when empresa is
// "" (each target left with the company's files only, its old files removed
// once the new copy is complete). False when every company was asked for and
// the data root holds none. The old files a backup removes are only those a
// backup writes (ordinary files, no links or hidden files). Throws db::Error,
// or std::runtime_error from a copy; the backup folder is then as it was.
bool CopiaSeguridad(const QString& f, const QString& rutaDatos, const QString& programa, const QString& empresa);

// ----------------------------------------------------------------- restore

// The name rule of the restore's folder chooser: six characters beginning
// with "Emp", case ignored.
bool NombreCarpetaDatos(const QString& nombre);
// The notice for a folder outside that rule.
QString AvisoCarpetaNoValida();
// The last name of a path, without trailing separators.
QString UltimoNombre(const QString& ruta);
// The company name of the first record of the year list in folder b,
// trimmed; "" when the list is missing or empty.
QString NombreEnCopia(const QString& b);

// Why folder b cannot be restored, or "" when it can: empty, a name outside
// the chooser's rule, not an existing folder, the data root's own company
// folder of that name, or a symbolic link.
QString RechazoRestauracion(const QString& b, const QString& rutaDatos);

// The data root's folder of company n (whatever its case), "" when none.
QString CarpetaDestino(const QString& rutaDatos, const QString& n);

// Restores b: its parent's Bavis.mdb over the program folder's (never onto
// itself), then every ordinary file of b into the data root's folder of the
// same name (found whatever its case, made when missing), all or nothing.
// Only regular files are taken (a link is refused), each of at most 4 GiB;
// every file is staged beside its target and each database checked there
// (it opens with the key, is whole, and is the installation, company or year
// database its name says) before anything is replaced; the files replaced
// are kept aside until the swap has ended. A refused file is named, with the
// reason, in the db::Error thrown; nothing has changed then. False when b
// holds no ordinary file (Bavis.mdb restored). Throws db::Error, or
// std::runtime_error from a copy.
bool Restaurar(const QString& b, const QString& rutaDatos, const QString& programa);

}  // namespace companies
