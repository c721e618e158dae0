#pragma once
// A window piece: work to redo whenever a control changes size.

#include <functional>

class QWidget;

namespace ventana {

// Runs f after each resize of w (once the container has placed it).
void AlRedimensionar(QWidget* w, std::function<void()> f);

}  // namespace ventana
