#pragma once
// The selection highlight of a budget grid, on or off: off, the selected
// cells look like the others.

#include "platform/grid.h"

#include <QApplication>
#include <QPalette>

namespace presupuestos {

inline void Resalte(DataGrid* g, bool si) {
    QPalette p = g->palette();
    const QPalette normal = QApplication::palette(g);
    p.setColor(QPalette::Highlight, si ? normal.color(QPalette::Highlight) : p.color(QPalette::Base));
    p.setColor(QPalette::HighlightedText, si ? normal.color(QPalette::HighlightedText) : p.color(QPalette::Text));
    g->setPalette(p);
}

inline bool Resaltado(const DataGrid* g) {
    return g->palette().color(QPalette::Highlight) != g->palette().color(QPalette::Base);
}

}  // namespace presupuestos
