#pragma once
// How every drop-down list of the program behaves, set once for the
// application.

class QApplication;

namespace combos {

// Lists open below their box (the style would centre them on the current
// item, over other controls), and a space typed in a closed list is part of
// the text its incremental search looks for ("Bancos c/c"), as a letter is.
void install(QApplication& app);

}  // namespace combos
