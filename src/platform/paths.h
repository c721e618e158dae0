#pragma once
// The program folder and the special folders.

#include <QString>

namespace paths {

// NORVALTA_HOME when set, else the executable's folder when writable, else
// the user's data folder (created when missing).
QString programFolder();
// Overrides the program folder (tests, and a program folder chosen at run time).
void setProgramFolder(const QString& folder);

// The user's documents folder ("My Documents"), created when missing.
QString documentsFolder();
// Tests point the documents folder elsewhere.
void setDocumentsFolder(const QString& folder);

// A plain file or folder name: no separators, no "..", not empty.
bool isPlainName(const QString& name);

}  // namespace paths
