/*
 * Estimates from row heights whether a grid's rows overflow it, unless its scroll bar already has
 * a range, and converts the style's bar width from pixels to twips.
 */
#include "platform/grid_bar.h"

#include "platform/grid.h"
#include "platform/window.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

namespace gridbar {

bool ConBarra(const DataGrid* g) {
    if (g->verticalScrollBar()->maximum() > 0) return true;  // showing already
    // Rows past the first all count as tall as row 1.
    const int fila = g->Rows() > 1 ? g->RowHeight(1) : qRound(g->RowHeight(0) / 1.5);
    return g->height() * window::kTwipsPerPixel < g->RowHeight(0) + fila * (g->Rows() - 1) + 60;
}

int AnchoBarraSi(bool barra) {
    return barra ? qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent) * window::kTwipsPerPixel : 0;
}

int AnchoBarra(const DataGrid* g) { return AnchoBarraSi(ConBarra(g)); }

}  // namespace gridbar
