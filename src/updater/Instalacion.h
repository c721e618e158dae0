#pragma once
// The install itself, without a window: what versionPRO.txt lists goes from
// the documents folder into the program folder, checked against the
// publisher's signed digests, all of it or none of it.

#include <QString>
#include <functional>

namespace norvupd {

// Installs every entry of <documentos>/versionPRO.txt into programa and
// returns the program to start then: the first patch program present (now
// executable) or <programa>/NorvalPro. Before anything changes, the list,
// each file to copy and the patch program are checked against the signed
// digests (key: the publisher's public key in hex); new files are staged
// beside their targets and put in place only when all are staged, the old
// ones kept aside until every new one is in. Only then do the sources
// leave the documents folder. Throws Error (or another std::exception)
// with the description for the user; the program folder and the documents
// folder are then as they were.
QString Instalar(const QString& documentos, const QString& programa, const QString& clave);

// Deletes the list and its digests from the documents folder, each when
// present; throws Error when one stays.
void BorrarLista(const QString& documentos);

// Tests make a step fail: the hook runs before each new file is put in
// place, with its target, and may throw. An empty function removes it.
void setPlaceHook(std::function<void(const QString& destino)> hook);

}  // namespace norvupd
