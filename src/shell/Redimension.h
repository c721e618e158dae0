#pragma once
// A window piece: work to redo whenever a control changes size.

#include <functional>
#include <vector>

class DataGrid;
class QFont;
class QWidget;

namespace ventana {

// Runs f after each resize of w (once the container has placed it).
void AlRedimensionar(QWidget* w, std::function<void()> f);

// A grid whose column widths (twips, one per column) were designed for its
// letters in one face and size: the widths grow as the letters it draws
// now are wider than those, with the window or with the window font, so
// that what they were designed to show still shows; never narrower than
// designed.
void AnchosConLasLetras(DataGrid* g, std::vector<int> anchos, const QFont& disenada);

}  // namespace ventana
