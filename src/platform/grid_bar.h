#pragma once
// The vertical scroll bar of a grid takes room from its columns: windows
// that size their last column to the grid's width leave that room when the
// bar shows.

class DataGrid;

namespace gridbar {

// Whether the rows overflow the grid's height, so that its vertical scroll
// bar takes room from the columns.
bool ConBarra(const DataGrid* g);
// The room that bar takes, in twips: 0 when the rows fit.
int AnchoBarra(const DataGrid* g);
// The same room for a bar told shown by a rule of the window's own; 0 when not.
int AnchoBarraSi(bool barra);

}  // namespace gridbar
