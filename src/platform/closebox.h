#pragma once
// Windows that have no close box: the user leaves them only through their
// own buttons and menus.

class QWidget;

namespace closebox {

// Refuses every close the window manager asks of w (its title bar's close
// button, Alt+F4), which some window managers offer whatever the window's
// hints say; the window's own close() still goes through.
void RefuseWindowManagerClose(QWidget* w);

}  // namespace closebox
