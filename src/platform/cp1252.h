#pragma once
// Windows-1252, the code page of the fixed-record files and of the tax
// agency's files. Qt 6 carries no codec for it.

#include <QByteArray>
#include <QString>

namespace cp1252 {

// One byte per character; a character the code page cannot hold becomes "?".
QByteArray encode(const QString& text);
// Every byte has a character (the five unassigned ones keep their code).
QString decode(const QByteArray& bytes);
// Whether every character of the text has a byte of its own.
bool canEncode(const QString& text);

}  // namespace cp1252
