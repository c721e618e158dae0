#pragma once
// Context help: the help file of the program folder, opened with the desktop.

#include <QString>
#include <functional>

namespace help {

inline const char* const kHelpPro = "Norval Pro.chm";
inline const char* const kHelpEmp = "Norval Emp.chm";

// Opens helpFile (a plain name in the program folder; empty means
// "Norval Pro.chm") at the context. The desktop's viewer cannot be told the
// context, so the file itself is opened. A missing file is reported in a box.
void ShowHelp(const QString& helpFile = QString(), int context = 0);

// The message shown when the help file is not in the program folder.
QString missingMessage(const QString& helpFile);

// Tests see what would be opened: the full path and the context. The opener
// returns false when the desktop could not open the file. An empty function
// brings the desktop back.
using Opener = std::function<bool(const QString& path, int context)>;
void setOpener(Opener o);

}  // namespace help
