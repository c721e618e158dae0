#pragma once
// Database compaction: the open year's database, the open company's Bavar.mdb
// and the installation database, each written anew into a file of its own
// ("Co" + its name, beside it) keyed with the same password, with a safety
// copy in Copbas under the data root first.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace compactacion {

// The year database, Bavar.mdb and Bavis.mdb (from the program folder) that
// the open company and year use, in that order.
QStringList BasesAbiertas();
// The folder of the safety copies, under the data root.
QString CarpetaCopias(const QString& rutaDatos);
// The compaction target of a database: "Co" + its name, in its folder.
QString Temporal(const QString& base);

// Compacts every database of the list, all or nothing: leftovers of an
// earlier run go first; each database is held against writers from its
// safety copy until the end, so a database another program is writing ends
// the run; only once every target opens with the password is each database
// replaced by its own target in one rename. Any earlier failure leaves every
// database as it was, removes the targets and throws. eventos runs between
// databases (pending window events).
void Compactar(const QStringList& bases, const QString& copias, const QString& clave,
               const std::function<void()>& eventos = {});

// The menu command: the question, then the run on the main window with the
// hourglass, "Proceso terminado" or "Error: " + description.
void mnuCompactar_Click(QWidget* ventana);

}  // namespace compactacion
