#pragma once
// The install itself, without a window: what versionPRO.txt lists goes from
// the documents folder into the program folder, checked against the
// publisher's signed digests, all of it or none of it.

#include <QString>

namespace norvupd {

// Installs every entry of <documentos>/versionPRO.txt into programa and
// returns the program to start then: the first patch program present (now
// executable) or <programa>/NorvalPro. Before anything changes, the list,
// each file to copy and the patch program are checked against the signed
// digests (key: the publisher's public key in hex); new files are staged
// beside their targets and put in place as one set under the operations
// journal of the program folder, the old ones kept aside until every new
// one is in; then the sources leave the documents folder. A kill half-way is
// finished or undone by the next start of the updater or of NorvalPro.
// Throws Error (or another std::exception) with the description for the
// user; the program folder and the documents folder are then as they were.
QString Instalar(const QString& documentos, const QString& programa, const QString& clave);

// Deletes the list and its digests from the documents folder, each when
// present; throws Error when one stays.
void BorrarLista(const QString& documentos);

}  // namespace norvupd
