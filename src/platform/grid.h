#pragma once
// The data grid of every list, report and editable entry grid: a QTableView
// over a compact model of our own, so that a journal of a million lines fills
// in about a second and scrolls without a pause.
//
// Conventions, kept from the classic grid so that windows port line by line:
// - Row and column numbers count from 0 and include the fixed rows and
//   columns: with one fixed (heading) row, the data rows are 1 .. Rows()-1.
// - Fixed rows are drawn as the heading band above the data and do not
//   scroll; fixed columns get the fixed colours and stay at the left while
//   the other columns scroll sideways under them.
// - Column widths and row heights are in twips: 15 twips per pixel, as at
//   96 dots per inch. A width of 0 hides the column.
// - Display formats ("#,##0.00", "#,###", "00#", "Short Date" ...) change
//   what is shown, never the stored text that TextMatrix returns.
// - Events are Qt signals named like the classic events; those with a Cancel
//   or KeyAscii argument take it by reference and must be connected directly.
// - Rows appended with AddItem are told to the view in one batch, when
//   events next run or at the next call of this class that needs the view;
//   code that reads model() directly after a fill lets events run first.
// - Cells never hold tabs or line breaks: a text set into a cell has them
//   turned into blanks (a tab in AddItem separates cells).

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <vector>

class GridModel;
class GridHeader;

// Row texts made in bulk for appendRows. Each text is copied once into a
// large block that the rows made from it share, in place of an allocation
// of its own: on a million rows that is less memory and far fewer fresh
// pages to fault in, and large blocks ask for large pages. The rows are
// ordinary QStrings (changing one copies it out first); a block is freed
// with the last row that uses it.
class GridRowTexts {
public:
    QString make(QStringView text);

private:
    QString block_;
    qsizetype next_ = 32 * 1024;  // QChars of the next block
};
// Room for n rows in a list at once, on large pages when it is large.
void reserveGridRows(QStringList& rows, qsizetype n);

class DataGrid : public QTableView {
    Q_OBJECT

public:
    static constexpr int kTwipsPerPixel = 15;

    enum Alignment {
        flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2,
        flexAlignCenterTop = 3, flexAlignCenterCenter = 4, flexAlignCenterBottom = 5,
        flexAlignRightTop = 6, flexAlignRightCenter = 7, flexAlignRightBottom = 8,
        flexAlignGeneral = 9,  // numbers to the right, text to the left
    };
    enum SortSettings {
        flexSortNone = 0,
        flexSortGenericAscending = 1,   // numbers as numbers, dates as dates, else text without case or accents
        flexSortGenericDescending = 2,
        flexSortNumericAscending = 3,   // a text that is no number counts as 0
        flexSortNumericDescending = 4,
        flexSortStringNoCaseAscending = 5,
        flexSortStringNoCaseDescending = 6,
        flexSortStringAscending = 7,    // case-sensitive: upper and lower case differ
        flexSortStringDescending = 8,
    };
    enum MergeSettings {
        flexMergeNever = 0,
        flexMergeFree = 1,           // equal neighbours merge in rows marked MergeRow, and down
        flexMergeRestrictRows = 2,   // the fixed rows of columns marked MergeCol
        flexMergeRestrictColumns = 3,
        flexMergeRestrictAll = 4,
        flexMergeFixedOnly = 5,      // the same, in fixed rows only
        flexMergeSpill = 6,          // no merging; long text spills into empty cells to its right
    };
    enum CheckSettings { flexNoCheckbox = 0, flexChecked = 1, flexUnchecked = 2 };
    enum SaveFormat { flexFileTabText = 4, flexFileExcel = 5 };
    enum CellProperty {
        flexcpText,          // QString
        flexcpAlignment,     // int (Alignment); -1 = the column's
        flexcpForeColor,     // QColor; invalid = the grid's
        flexcpBackColor,     // QColor; invalid = the grid's
        flexcpFontBold,      // bool
        flexcpFontItalic,    // bool
        flexcpFontUnderline, // bool
        flexcpFontSize,      // double points, a designed size (see CellFont); 0 = the grid's
        flexcpPicture,       // int: picture n (from 1) of the image list; 0 = none
        flexcpChecked,       // int (CheckSettings)
        flexcpFontName,      // QString: the face; "" = the grid's
    };
    enum BorderSides { kBorderLeft = 1, kBorderTop = 2, kBorderRight = 4, kBorderBottom = 8, kBorderAll = 15 };

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;
    using QTableView::edit;  // edit(index) opens the editor of a cell, through BeforeEdit

    // --- Shape -------------------------------------------------------------
    int Rows() const;
    void setRows(int n);  // adds empty rows or drops rows at the end
    int Cols() const;
    void setCols(int n);
    int FixedRows() const;
    void setFixedRows(int n);  // the grid grows to at least that many rows
    int FixedCols() const;
    void setFixedCols(int n);

    // --- Text --------------------------------------------------------------
    QString TextMatrix(int row, int col) const;  // the stored text; "" outside the grid
    void setTextMatrix(int row, int col, const QString& text);
    QString TextShown(int row, int col) const;   // as displayed, through the column format
    // Adds a row from tab-separated text (leading tabs start later columns),
    // at the end or before the given row.
    void AddItem(const QString& tabText, int row = -1);
    // Appends many rows at once, each tab-separated.
    void appendRows(const QStringList& lines);
    void RemoveItem(int row);
    // Empties every cell and drops every cell look; rows and columns stay.
    void Clear();
    // The first row from startRow (default: the first data row) whose column
    // text equals (fullMatch) or contains the text; -1 when none.
    int FindRow(const QString& text, int startRow = -1, int col = 0, bool caseSensitive = true, bool fullMatch = true) const;

    // --- Columns and rows ----------------------------------------------------
    // On an elastic container a column's width grows with the grid's
    // letters, so that what it was given room for still shows: a width set
    // with setColWidth is the one designed for the grid's letters at the
    // designed size (its own face and size, else "Arial" 9), and grows as
    // the letters drawn now are wider than those, with the window or the
    // window font. A width set with setColShare is a share of the grid's
    // width as it is now: a column of figures, dates or codes grows beyond
    // it as far as its heading and its widest cells need at the letters
    // drawn, while a column of words (its widest cells hold four letters
    // in a row) keeps its share. The column set with setColRest takes what
    // the shares given room beside it leave of the viewport, so that
    // together they fill it; it is never narrower than its heading, and
    // only where those shares alone outgrow the viewport does the grid
    // scroll sideways (columns given room beyond the viewport stay there).
    // No column is drawn narrower than given but the rest. ColWidth
    // returns the width given; columnWidth the width drawn.
    int ColWidth(int col) const;  // twips
    void setColWidth(int col, int twips);
    void setColShare(int col, int twips);
    bool ColShare(int col) const;
    // Twips: the width the window reckoned for it (kept as ColWidth).
    void setColRest(int col, int twips);
    bool ColRest(int col) const;
    // A control that stands under a column (a total, its caption) on the
    // grid's elastic container: its right edge is kept on the column's
    // drawn right edge (the grid scrolled to its left), from now on and
    // whenever the columns are drawn again.
    void KeepUnder(QWidget* control, int col);
    std::vector<std::pair<QWidget*, int>> ControlsUnder() const;
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;  // -1: as the column
    void setFixedAlignment(int col, int alignment);
    QString ColFormat(int col) const;
    void setColFormat(int col, const QString& format);
    // A boolean column draws each line's cell as a tick box, ticked where its
    // text reads as true (a number other than 0, "True"), and no text; the
    // cell keeps its text, and has no text editor.
    bool ColBoolean(int col) const;
    void setColBoolean(int col, bool boolean);
    // "..." gives the column's cells a button (CellButtonClick) instead of a text editor.
    QString ColComboList(int col) const;
    void setColComboList(int col, const QString& list);
    int RowHeight(int row) const;  // twips
    void setRowHeight(int row, int twips);
    // The least height of every row the grid sizes by its font (twips; 0: none).
    int RowHeightMin() const { return rowHeightMin_; }
    void setRowHeightMin(int twips);
    // Whether the user may drag the column edges of the heading (on unless
    // switched off); code still sets the widths.
    bool AllowUserResizing() const { return userResizing_; }
    void setAllowUserResizing(bool allow);
    bool MergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    bool MergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    int MergeCells() const;
    void setMergeCells(int setting);

    // --- Cell looks ----------------------------------------------------------
    // Sets a property over the cells r1..r2 x c1..c2 (r2, c2 < 0: the single cell).
    void setCell(CellProperty property, int r1, int c1, const QVariant& value, int r2 = -1, int c2 = -1);
    QVariant Cell(CellProperty property, int row, int col) const;
    // The font a cell's text is drawn in, as the painting takes it. A cell's
    // own size is the size it has beside the grid's font as designed: on an
    // elastic container it grows as the container makes the grid's letters
    // grow from theirs (the size it placed the grid at, or the window font's
    // designed 9 points where the grid follows the window font), so that a
    // heading at 11 stays larger than its lines at 9 at any window size.
    QFont CellFont(int row, int col) const;
    // Lines of the given colour on the chosen sides (BorderSides) of each cell; 0 removes them.
    void setCellBorder(int r1, int c1, const QColor& color, int sides, int r2 = -1, int c2 = -1);
    int CellBorders(int row, int col) const;  // the sides set on the cell
    QColor CellBorderColor(int row, int col) const;
    void setImageList(const QList<QPixmap>& pictures);

    void setBackColor(const QColor& c);
    void setForeColor(const QColor& c);
    void setBackColorFixed(const QColor& c);
    void setForeColorFixed(const QColor& c);
    void setBackColorAlternate(const QColor& c);  // invalid: no alternate colour
    void setGridColor(const QColor& c);
    // The area beyond the last row and column (the data's own back colour
    // until set).
    QColor BackColorBkg() const;
    void setBackColorBkg(const QColor& c);
    void setFocusRect(int setting);  // 0 none, else a dotted frame on the current cell

    // --- Editing -------------------------------------------------------------
    bool Editable() const;
    void setEditable(bool editable);

    // --- Position and selection ----------------------------------------------
    int Row() const;  // current row; -1 when there is none
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    int RowSel() const;  // the far corner of the selection
    int ColSel() const;
    void Select(int r1, int c1, int r2 = -1, int c2 = -1);
    bool SelectByRow() const;
    void setSelectByRow(bool byRow);  // whole-row selection
    int TopRow() const;
    void setTopRow(int row);
    int BottomRow() const;
    // The first scrolling column shown beside the fixed ones. Set, it is a
    // column: it stays when the grid or its columns change size.
    int LeftCol() const;
    void setLeftCol(int col);
    // The cell under the mouse at its last press or move: heading rows count
    // from 0; -1 below the last row or beside the last column.
    int MouseRow() const;
    int MouseCol() const;
    // Stops painting while the caller fills the grid; true paints again.
    void setRedraw(bool redraw);

    // --- Sorting -------------------------------------------------------------
    // Sorts the rows r1..r2 (default: every data row) on the key columns,
    // compared left to right. The sort is stable and rows keep their looks.
    void SortRows(int order, const std::vector<int>& keyCols, int r1 = -1, int r2 = -1);
    void Sort(int order, int col) { SortRows(order, {col}); }
    // A click on a heading sorts on that column: ascending, then descending
    // on the next click of the same heading.
    void setSortOnHeadingClick(bool on);

    // --- Saving and copying --------------------------------------------------
    // Writes every cell as shown: flexFileExcel a BIFF8 workbook (numbers as
    // numbers, headings bold, hidden columns hidden, continued on further
    // sheets past 65 536 rows); flexFileTabText tab-separated UTF-8 lines
    // ending CR LF. The file is replaced atomically.
    bool SaveGrid(const QString& path, int format, QString* error = nullptr) const;
    // The cells r1..r2 x c1..c2 as shown, tab-separated, lines ending with eol.
    QString tabText(int r1, int c1, int r2, int c2, const QString& eol = QStringLiteral("\n")) const;
    QString Clip() const;  // the selected cells
    void CopyToClipboard(bool selectionOnly = false) const;
    // The export of a report: save dialog with the export filter, the
    // question before replacing a file, then SaveGrid by the chosen type.
    // Returns true when a file was written; a failure is reported in a box.
    bool Export(QWidget* parent = nullptr, const QString& title = QString()) const;

    // For painting and tests: where a cell's "..." button sits (viewport
    // coordinates); empty but for the current cell.
    QRect cellButtonRect(int row, int col) const;
    QRect cellRect(int row, int col) const;  // viewport coordinates of a data cell

signals:
    void BeforeEdit(int row, int col, bool& cancel);
    void KeyPressEdit(int row, int col, int& keyAscii);  // 0 drops the key
    void AfterEdit(int row, int col);
    void CellButtonClick(int row, int col);
    void Click();
    void DblClick();
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in pixels.
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void ContextMenu(const QPoint& globalPos);
    void KeyDown(int& keyCode, int shift);  // Qt key codes; 0 swallows the key
    // A printable character, or Enter (13), typed in a grid that is not
    // editable; 0 drops the key (an Enter left alone reaches the window).
    void KeyPress(int& keyAscii);
    void RowColChange();
    void SelChange();
    void AfterSort(int col, int order);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    friend class GridModel;
    friend class GridDelegate;
    friend class GridHeader;
    friend class GridEditBox;

    struct Look;
    Look lookOf(int row, int col) const;
    void paintCell(QPainter* p, const QRect& rect, int row, int col, bool selected, bool current) const;
    bool mergesAcross(int row) const;
    bool mergesDown(int col) const;
    void trackMouse(QObject* source, const QPoint& pos);
    int defaultRowHeight() const;
    int fixedRowHeight(int row) const;
    void layoutHeading();
    // The fixed columns drawn again at the left edge once the view has
    // scrolled sideways: over the data rows, or over the heading band.
    void paintFrozen(QPainter* p, bool heading) const;
    void headingClicked(int col);
    void applyLeftCol();
    void putColWidth(int col, int twips, bool share, bool rest = false);
    // How much wider than designed the letters are now (the growth of the
    // columns set with setColWidth); reckoned again, and the columns drawn
    // again, when the letters or the size change.
    void regrow();
    int drawnWidth(int col);
    // Gives every column its drawn width, the rest last.
    void layColumns();
    // The cells of rows r1..r2 changed (r1 < 0: rows moved, came or went):
    // what the shares need is looked at again.
    void contentChanged(int r1 = -1, int r2 = -1);
    // The columns are laid out again when events next run.
    void queueLay();
    // Pixels a share needs for its heading and its widest cells at the
    // letters drawn now; -1 for a column of words.
    int needOf(int col);
    int headingNeed(int col) const;
    void placeUnder();
    void commitEdit(int row, int col, const QString& text);
    int editKey(int keyAscii);
    bool toggleCheck(int row, int col);

    GridModel* model_;
    GridHeader* header_;
    int mouseRow_ = -1, mouseCol_ = -1;
    int row_ = -1;  // current row while it is a heading row (the view has no current cell there)
    int col_ = -1;
    bool editable_ = false;
    bool sortOnHeading_ = false;
    int lastSortCol_ = -1, lastSortOrder_ = 0;
    int focusRect_ = 1;
    int rowHeightMin_ = 0;
    bool userResizing_ = true;
    int editRow_ = -1, editCol_ = -1;
    int leftCol_ = -1;        // the column set beside the fixed ones; -1 once scrolled otherwise
    bool ownScroll_ = false;  // the grid itself is moving its horizontal scroll bar
    QColor back_, fore_, backFixed_, foreFixed_, backAlt_, gridColor_;
    QColor backBkg_;  // beyond the cells; invalid: as the viewport
    QList<QPixmap> pictures_;
    std::vector<int> fixedHeights_;  // twips per heading row; 0 = as the font
    double growDesigned_ = 1;
    // The rows holding each column's longest texts, and whether they are
    // words; looked for again after the cells change.
    struct Widest {
        std::vector<std::pair<int, int>> rows;  // row, length
        int longest = 0;
        bool words = false;
    };
    std::vector<Widest> widest_;
    bool widestStale_ = true;
    int scanned_ = 0;               // rows looked at
    std::vector<int> changedRows_;  // rows whose cells changed since
    bool layQueued_ = false;
    bool laying_ = false;
    std::vector<std::pair<QPointer<QWidget>, int>> under_;
};
