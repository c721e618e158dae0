/*
 * A table widget whose rows are single strings with tabs between the cells, cut up when a cell is
 * read. DataGrid changes the rows and columns that GridModel holds, GridModel tells the view, and
 * one method, paintCell, draws body, headings and frozen columns alike. Callers count rows with
 * the fixed ones included while the Qt model leaves those out, so row numbers shift by fixedRows
 * at that border. Appended rows reach the view later in one batch, so code that needs view indexes
 * flushes first. Changes of content, size or font lead back to layColumns, which works out the
 * column widths. Mouse and keys raise the grid's signals before the view acts on them.
 */
#include "platform/grid.h"

#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid_model.h"
#include "platform/inputs.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>
#include <charconv>
#include <cmath>

// ---------------------------------------------------------------------------
// Cell texts

namespace gridtext {

// Walks col tabs forward and returns what lies up to the next one: column 1 of "a\tb\tc" starts at
// 2 and ends at 3, "b". The result points into line, so it is valid just as long as line is
// neither changed nor destroyed.
QStringView cellOf(const QString& line, int col) {
    qsizetype start = 0;
    for (int i = 0; i < col; ++i) {
        const qsizetype tab = line.indexOf(u'\t', start);
        // A row may hold fewer cells than the grid has columns; the ones it lacks read as empty.
        if (tab < 0) return {};
        start = tab + 1;
    }
    qsizetype end = line.indexOf(u'\t', start);
    if (end < 0) end = line.size();
    return QStringView(line).mid(start, end - start);
}

// Replaces one cell inside the row's string. The text must hold no tab, or the cells after it
// would move one column on; DataGrid passes it through cleanCell first.
void setCellOf(QString& line, int col, const QString& text) {
    qsizetype start = 0;
    for (int i = 0; i < col; ++i) {
        const qsizetype tab = line.indexOf(u'\t', start);
        if (tab < 0) {
            // Pad the row with the missing cells.
            const int have = int(line.count(u'\t')) + 1;
            // For "a" and column 3, have is 1 and three tabs are added, which gives "a\t\t\t" and
            // then the text.
            line += QString(col - have + 1, u'\t');
            line += text;
            return;
        }
        start = tab + 1;
    }
    qsizetype end = line.indexOf(u'\t', start);
    if (end < 0) end = line.size();
    line.replace(start, end - start, text);
}

namespace {
bool allDigits(QStringView s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
}  // namespace

// Reads a cell as a number only in a canonical form; whatever else it holds stays text. The three
// results are optional and are written at the very end, so a failure leaves the caller's variables
// as they were.
bool parseNumber(QStringView s, double* value, int* decimals, bool* grouped) {
    // Without allocations: sorting and saving read every cell of large grids.
    if (s.isEmpty() || s.size() > 40) return false;
    const bool neg = s.front() == u'-';
    const QStringView body = neg ? s.mid(1) : s;
    const qsizetype comma = body.indexOf(u',');
    const QStringView intPart = comma >= 0 ? body.left(comma) : body;
    QStringView decPart = comma >= 0 ? body.mid(comma + 1) : QStringView();
    bool hasDec = comma >= 0;
    // With a comma present, what follows it must be digits, at least one: "12," and "1,2,3" are
    // refused.
    if (hasDec && !allDigits(decPart)) return false;

    // The text has been limited to 40 characters, so its digits and one point fit here.
    char buf[64];
    int n = 0;
    bool groups = false;
    const qsizetype firstDot = intPart.indexOf(u'.');
    if (firstDot >= 0) {
        // Thousands groups as every reader takes them ("1.234.567",
        // "1234.567"), or, without a comma, a plain decimal point ("12.5").
        // Under the point a lone "." is the decimal point whatever follows it,
        // as a typed number reads (fmt::parseNumber).
        const bool lonePoint = !hasDec && inputs::PuntoDecimal() && intPart.indexOf(u'.', firstDot + 1) < 0;
        // "1.500" is 1500 with grouped true under the comma, and 1.5 with three decimals under the
        // point.
        if (!lonePoint && fmt::thousandsGrouped(intPart)) {
            groups = true;
            for (QChar c : intPart)
                if (c != u'.') buf[n++] = char(c.unicode());
        } else if (!hasDec && allDigits(intPart.left(firstDot)) && allDigits(intPart.mid(firstDot + 1))) {
            decPart = intPart.mid(firstDot + 1);
            hasDec = true;
            for (QChar c : intPart.left(firstDot)) buf[n++] = char(c.unicode());
        } else {
            return false;
        }
    } else {
        if (!allDigits(intPart)) return false;
        for (QChar c : intPart) buf[n++] = char(c.unicode());
    }
    // A leading zero marks a code rather than a quantity: "007" stays text, while "0" and "0,5"
    // are numbers.
    if (n == 0 || (n > 1 && buf[0] == '0')) return false;
    if (hasDec && decPart.isEmpty()) return false;
    // Fifteen significant digits are what a double gives back unchanged. A lone zero before the
    // decimals is not counted, so "0,123456789012345" still passes.
    if ((n == 1 && buf[0] == '0' ? 0 : n) + decPart.size() > 15) return false;
    if (hasDec) {
        buf[n++] = '.';
        for (QChar c : decPart) buf[n++] = char(c.unicode());
    }
    double v = 0;
    // from_chars ignores the locale and reads the "." written into the buffer above.
    if (std::from_chars(buf, buf + n, v).ec != std::errc()) return false;
    if (value) *value = neg ? -v : v;
    if (decimals) *decimals = hasDec ? int(decPart.size()) : 0;
    if (grouped) *grouped = groups;
    return true;
}

// Takes exactly ten characters, as "28/12/2024" or "2024-12-28". The result is written just on
// success, and date may be null when the caller wants no more than the test.
bool parseDate(QStringView s, QDate* date) {
    if (s.size() != 10) return false;
    int y, m, d;
    auto num = [&s](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            // A character that is no digit gives -1, which no group of digits can give; the test
            // after the calls turns it into a refusal.
            if (s[i] < u'0' || s[i] > u'9') return -1;
            v = v * 10 + (s[i].unicode() - u'0');
        }
        return v;
    };
    if (s[2] == u'/' && s[5] == u'/') {
        d = num(0, 2), m = num(3, 2), y = num(6, 4);
    } else if (s[4] == u'-' && s[7] == u'-') {
        y = num(0, 4), m = num(5, 2), d = num(8, 2);
    } else {
        return false;
    }
    if (y < 0 || m < 0 || d < 0) return false;
    // QDate checks the calendar, so "31/02/2024" fails although its digits are well placed.
    const QDate q(y, m, d);
    if (!q.isValid()) return false;
    if (date) *date = q;
    return true;
}

bool isDateFormat(const QString& format) {
    const QString f = format.trimmed().toLower();
    if (f.endsWith(u"date")) return true;
    return !f.isEmpty() && !f.contains(u'#') && !f.contains(u'0') &&
           (f.contains(u'd') || f.contains(u'y') || f.contains(u'm'));
}

// A text that does not read as the format's kind comes back unchanged: "abc" under "#,##0.00" is
// shown as "abc".
QString applyFormat(const QString& text, const QString& format) {
    if (text.isEmpty() || format.isEmpty()) return text;
    if (isDateFormat(format)) {
        QDate d;
        return parseDate(text, &d) ? fmt::formatDate(d, format) : text;
    }
    double v = 0;
    return parseNumber(text, &v) ? fmt::formatNumber(v, format) : text;
}

}  // namespace gridtext

// ---------------------------------------------------------------------------
// Model

GridModel::GridModel(DataGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

// Counts the rows published to the view, not those in the vector: between an append and its flush
// the two differ, and the view must not ask for rows that it has not been told of. A table has no
// child rows, hence the 0 under a valid parent.
int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, published_ - fixedRows);
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cols.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row() + fixedRows;
    // Display gives the formatted text and edit the stored one, so an editor opens on the value
    // and not on its presentation.
    if (role == Qt::DisplayRole) return shown(row, index.column());
    if (role == Qt::EditRole) return text(row, index.column());
    return {};
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // Goes through the grid so that tabs are replaced and the change is announced by changedRows;
    // nothing is emitted here.
    grid_->setTextMatrix(index.row() + fixedRows, index.column(), value.toString());
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_->editable_) f |= Qt::ItemIsEditable;
    return f;
}

// Tells the view about rows appended since the last call, as one insertion however many they are.
// With one fixed row, published_ at 1 and 101 rows held, first is 0 and last is 99.
void GridModel::flush() {
    flushQueued_ = false;
    if (int(rows.size()) != published_) grid_->queueLay();
    const int total = int(rows.size());
    if (total <= published_) return;
    const int first = std::max(0, published_ - fixedRows);
    const int last = total - fixedRows - 1;
    // The new rows are all fixed ones: the view has nothing to insert, and just the count moves
    // on.
    if (last < first) {
        published_ = total;
        return;
    }
    beginInsertRows(QModelIndex(), first, last);
    // Has to change between begin and end, because rowCount answers from it.
    published_ = total;
    endInsertRows();
}

// The row counts the fixed ones and must lie after them; AddItem sees to that.
void GridModel::insertRow(int row, QString text) {
    // Rows still waiting are published first; otherwise the insertion announced would not match
    // the row count that the view knows.
    flush();
    beginInsertRows(QModelIndex(), row - fixedRows, row - fixedRows);
    rows.insert(rows.begin() + row, GridRow{std::move(text), nullptr});
    published_ = int(rows.size());
    endInsertRows();
    grid_->contentChanged();
}

// Both ends are included and must lie below the fixed rows, since the view has no index for a
// fixed one. As in insertRow, pending rows are published before the positions are announced.
void GridModel::removeRows(int first, int last) {
    flush();
    beginRemoveRows(QModelIndex(), first - fixedRows, last - fixedRows);
    rows.erase(rows.begin() + first, rows.begin() + last + 1);
    published_ = int(rows.size());
    endRemoveRows();
    grid_->contentChanged();
}

void GridModel::scheduleFlush() {
    grid_->queueLay();
    // One queued call serves a whole run of appends; the later ones find the flag set and return.
    if (flushQueued_) return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
}

// The text as drawn: body cells take the column's format, and fixed rows give theirs as stored.
QString GridModel::shown(int row, int col) const {
    QString t = text(row, col);
    if (row >= fixedRows && col >= 0 && col < int(cols.size())) {
        // A tick box shows what a boolean cell holds.
        if (cols[size_t(col)].boolean) return QString();
        if (!cols[size_t(col)].format.isEmpty()) return gridtext::applyFormat(t, cols[size_t(col)].format);
    }
    return t;
}

// Null means that the cell has no look of its own. The pointer goes stale once lookFor adds a look
// to the same row or clearLooks empties it.
const CellLook* GridModel::look(int row, int col) const {
    if (row < 0 || row >= int(rows.size())) return nullptr;
    const RowExtra* x = rows[size_t(row)].extra.get();
    if (!x) return nullptr;
    for (const CellLook& l : x->cells)
        if (l.col == col) return &l;
    return nullptr;
}

// Finds the cell's look or adds an empty one. The row must exist, as no range is checked here, and
// the reference holds until another look is added to that row.
CellLook& GridModel::lookFor(int row, int col) {
    auto& extra = rows[size_t(row)].extra;
    if (!extra) extra = std::make_unique<RowExtra>();
    for (CellLook& l : extra->cells)
        if (l.col == col) return l;
    extra->cells.push_back(CellLook{});
    extra->cells.back().col = col;
    return extra->cells.back();
}

// Empties the looks but keeps the extra, which also carries the row's merge mark.
void GridModel::clearLooks(int row) {
    auto& extra = rows[size_t(row)].extra;
    if (extra) extra->cells.clear();
}

void GridModel::changed(int row, int col) {
    // The whole row is announced, since a text that merges or spills is drawn by its neighbours as
    // well.
    Q_UNUSED(col);
    changedRows(row, row);
}

// Announces a span given with the fixed rows counted. With two fixed rows and four published, rows
// 0 to 5 become view rows 0 to 1; those not yet published are announced by their insertion
// instead.
void GridModel::changedRows(int r1, int r2) {
    grid_->contentChanged(r1, r2);
    // The fixed rows are drawn by the header, which dataChanged does not repaint.
    if (r1 < fixedRows) grid_->horizontalHeader()->viewport()->update();
    const int a = std::max(r1, fixedRows) - fixedRows;
    const int b = std::min(r2, published_ - 1) - fixedRows;
    if (a <= b && !cols.empty()) emit dataChanged(index(a, 0), index(b, int(cols.size()) - 1));
}

// For changes that insertions and removals cannot express, such as another number of columns or
// fixed rows. It publishes all rows at once; a flush still in the queue then finds nothing to add.
void GridModel::reset() {
    beginResetModel();
    published_ = int(rows.size());
    flushQueued_ = false;
    endResetModel();
    grid_->contentChanged();
}

// ---------------------------------------------------------------------------
// Heading band: the fixed rows, painted above the columns

class GridHeader : public QHeaderView {
public:
    explicit GridHeader(DataGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
        setSectionsClickable(true);
        setHighlightSections(false);
        // Otherwise the style's minimum would widen the columns meant to be narrower.
        setMinimumSectionSize(0);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The band is as high as the fixed rows together, and just the width comes from the base
    // class. layoutHeading has to run after a change of those heights for the view to ask again.
    QSize sizeHint() const override {
        QSize s = QHeaderView::sizeHint();
        int h = 0;
        for (int r = 0; r < grid_->model_->fixedRows; ++r) h += grid_->fixedRowHeight(r);
        s.setHeight(h);
        return s;
    }

    // The fixed row under a heading position; -1 below them.
    int rowAtY(int y) const {
        int top = 0;
        for (int r = 0; r < grid_->model_->fixedRows; ++r) {
            const int h = grid_->fixedRowHeight(r);
            // The top edge belongs to the row and the bottom edge to the next one, so no position
            // falls in two rows.
            if (y >= top && y < top + h) return r;
            top += h;
        }
        return -1;
    }

protected:
    // One header section stands for the fixed rows of a column stacked from the top. Two rows that
    // both read "Total" in a merging column make one cell of their joint height, drawn with the
    // look of the upper one.
    void paintSection(QPainter* p, const QRect& rect, int col) const override {
        const GridModel& m = *grid_->model_;
        int top = rect.top();
        for (int r = 0; r < m.fixedRows;) {
            // Equal texts down a column marked for merging make one cell.
            int last = r;
            const QString t = m.shown(r, col);
            if (grid_->mergesDown(col) && !t.isEmpty())
                while (last + 1 < m.fixedRows && m.shown(last + 1, col) == t) ++last;
            int h = 0;
            for (int k = r; k <= last; ++k) h += grid_->fixedRowHeight(k);
            grid_->paintCell(p, QRect(rect.left(), top, rect.width(), h), r, col, false, false);
            top += h;
            // Goes on after the merged group, so its lower rows are not painted over it.
            r = last + 1;
        }
    }

    void paintEvent(QPaintEvent* e) override {
        QHeaderView::paintEvent(e);
        QPainter p(viewport());
        // The style draws the heading beyond the last column as a heading.
        if (const int end = length() - offset(); grid_->backBkg_.isValid() && end < viewport()->width())
            p.fillRect(QRect(end, 0, viewport()->width() - end, viewport()->height()), grid_->backBkg_);
        // Painted last, over the sections that scrolling has moved beneath the fixed columns.
        grid_->paintFrozen(&p, true);
    }

private:
    friend class DataGrid;
    DataGrid* grid_;
};

// ---------------------------------------------------------------------------
// Cell editor: a line edit whose typed keys pass the grid's key filter

class GridEditBox : public QLineEdit {
public:
    GridEditBox(DataGrid* grid, QWidget* parent) : QLineEdit(parent), grid_(grid) { setFrame(false); }

protected:
    // Turns the key into a character code, lets the grid's handler see it and acts on the code
    // that comes back.
    void keyPressEvent(QKeyEvent* e) override {
        int k = 0;
        switch (e->key()) {
            case Qt::Key_Backspace: k = 8; break;
            case Qt::Key_Tab: k = 9; break;
            default:
                if (!e->text().isEmpty() && e->text().front().isPrint()) k = e->text().front().unicode();
        }
        // Arrows, Enter and other keys without a printable character skip the filter.
        if (k == 0) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        const int out = grid_->editKey(k);
        if (out == k) {
            QLineEdit::keyPressEvent(e);
        } else {
            // A changed code takes the place of the key: 97 turned into 65 inserts "A", 8 erases,
            // and 0 or another control code drops the key.
            if (out == 8) backspace();
            else if (out >= 32) insert(QString(QChar(out)));
            e->accept();
        }
    }

private:
    DataGrid* grid_;
};

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const bool current = grid_->currentIndex() == index;
        // The view's row becomes the grid's by adding the fixed rows. Painting then goes the same
        // way as for headings and frozen columns.
        grid_->paintCell(p, option.rect, index.row() + grid_->model_->fixedRows, index.column(), selected, current);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new GridEditBox(grid_, parent);
        box->setFont(grid_->font());
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The stored text, not the formatted one: the column's format is for display and would
        // otherwise be written back with the edit.
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        // Goes to commitEdit instead of the model, so that AfterEdit follows the change.
        grid_->commitEdit(index.row() + grid_->model_->fixedRows, index.column(),
                          static_cast<QLineEdit*>(editor)->text());
    }

private:
    DataGrid* grid_;
};

// ---------------------------------------------------------------------------
// The grid

struct DataGrid::Look {
    // An invalid border colour makes paintCell draw the borders in the grid's text colour.
    QColor fore, back, borderColor;
    QFont font;
    int align = flexAlignGeneral;
    // Counts from 1 into the picture list; 0 is no picture.
    int picture = 0;
    int checked = 0;
    // A set of the kBorder bits, one for each side.
    int borders = 0;
};

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    header_ = new GridHeader(this);
    setHorizontalHeader(header_);
    // The grid starts with one row and one column; the reset below publishes them.
    model_->rows.resize(1);
    model_->cols.resize(1);
    setModel(model_);
    model_->reset();
    setItemDelegate(new GridDelegate(this));

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets setRowHeight bring a row down to a single pixel.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight());
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // setTopRow writes a row number straight into the scroll bar, which holds just while the view
    // scrolls by items.
    setVerticalScrollMode(ScrollPerItem);
    // applyLeftCol reckons in pixels and depends on this mode.
    setHorizontalScrollMode(ScrollPerPixel);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);

    const QPalette pal = palette();
    back_ = pal.color(QPalette::Base);
    fore_ = pal.color(QPalette::Text);
    backFixed_ = pal.color(QPalette::Button);
    foreFixed_ = pal.color(QPalette::ButtonText);
    gridColor_ = QColor(192, 192, 192);

    viewport()->installEventFilter(this);
    // Without tracking, MouseRow and MouseCol would follow the pointer only while a button is
    // held.
    viewport()->setMouseTracking(true);
    header_->viewport()->installEventFilter(this);
    header_->viewport()->setMouseTracking(true);
    connect(header_, &QHeaderView::sectionClicked, this, &DataGrid::headingClicked);
    // The fixed columns stand still: what scrolling moved is drawn again.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (model_->fixedCols == 0) return;
        viewport()->update();
        header_->viewport()->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // Scrolling that the grid did not start itself ends the hold on the column asked for by
        // setLeftCol.
        if (!ownScroll_) leftCol_ = -1;
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelChange(); });
    // After a reset, hidden columns and widths are applied again from ColumnProps, which keeps
    // them whatever the header does.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 0; c < Cols(); ++c) {
            const ColumnProps& col = model_->cols[size_t(c)];
            // A width of zero hides the column too, except for the rest column, whose width is
            // worked out from the others.
            setColumnHidden(c, col.hidden || (col.widthTwips == 0 && !col.rest));
        }
        layColumns();
        layoutHeading();
    });
    // The reset above ran before modelReset was connected, so the heading is laid out here the
    // first time.
    layoutHeading();
}

DataGrid::~DataGrid() = default;

// --- Shape ------------------------------------------------------------------

int DataGrid::Rows() const { return int(model_->rows.size()); }

// Growing adds empty rows that are published later; shrinking takes rows off the end at once.
void DataGrid::setRows(int n) {
    n = std::max(0, n);
    // The removal below counts on the view knowing every row held.
    model_->flush();
    const int have = Rows();
    if (n >= have) {
        model_->rows.resize(size_t(n));
        model_->scheduleFlush();
        return;
    }
    // Cutting into the fixed rows lowers their number too, so that fixedRows does not exceed the
    // rows here. View indexes shift with it, hence a reset and not a removal.
    if (n < model_->fixedRows) {
        model_->fixedRows = n;
        model_->rows.resize(size_t(n));
        model_->reset();
        return;
    }
    model_->removeRows(n, have - 1);
}

int DataGrid::Cols() const { return int(model_->cols.size()); }

void DataGrid::setCols(int n) {
    n = std::max(0, n);
    model_->flush();
    // Row texts are left alone: cells beyond the new count stay in their strings and show again if
    // the columns come back.
    model_->cols.resize(size_t(n));
    model_->reset();
}

int DataGrid::FixedRows() const { return model_->fixedRows; }

void DataGrid::setFixedRows(int n) {
    n = std::max(0, n);
    model_->flush();
    // The fixed rows must exist, so a grid with fewer rows grows to hold them.
    if (Rows() < n) model_->rows.resize(size_t(n));
    model_->fixedRows = n;
    // View rows are counted from the first row that is not fixed, so a new fixedRows renumbers
    // them all.
    model_->reset();
}

int DataGrid::FixedCols() const { return model_->fixedCols; }

void DataGrid::setFixedCols(int n) {
    // Fixed columns remain ordinary model columns and are merely painted over the scrolled ones,
    // so a repaint is enough.
    model_->fixedCols = std::max(0, n);
    viewport()->update();
}

// --- Text -------------------------------------------------------------------

QString DataGrid::TextMatrix(int row, int col) const { return model_->text(row, col); }

QString DataGrid::TextShown(int row, int col) const { return model_->shown(row, col); }

namespace {
// A tab would split the cell; a line break stays ("Notas", a carriage
// return, "Memoria" is a heading on two lines).
QString cleanCell(QString t) {
    for (QChar& c : t)
        if (c == u'\t') c = u' ';
    return t;
}
}  // namespace

void DataGrid::setTextMatrix(int row, int col, const QString& text) {
    // A cell outside the grid is ignored without a word; the grid does not grow to take it.
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return;
    gridtext::setCellOf(model_->rows[size_t(row)].text, col, cleanCell(text));
    model_->changed(row, col);
}

// The line brings its cells with tabs between them. Line breaks become blanks, one for each
// character, unlike in setTextMatrix, which keeps them.
void DataGrid::AddItem(const QString& tabText, int row) {
    QString line = tabText;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    // A row outside the grid, -1 included, means the end. Appending is the cheap way, as the view
    // hears of many rows together.
    if (row < 0 || row >= Rows()) {
        model_->rows.push_back(GridRow{std::move(line), nullptr});
        model_->scheduleFlush();
        return;
    }
    // A row asked for among the fixed ones goes just below them instead.
    model_->insertRow(std::max(row, model_->fixedRows), std::move(line));
}

void DataGrid::appendRows(const QStringList& lines) {
    std::vector<GridRow>& rows = model_->rows;
    // Room for the whole batch is taken once, so the vector does not move its rows again while the
    // lines are added.
    if (const size_t want = rows.size() + size_t(lines.size()); want > rows.capacity()) {
        rows.reserve(want);
        gridrows::preferLargePages(rows.data(), rows.capacity() * sizeof(GridRow));
    }
    for (const QString& l : lines) AddItem(l);
}

void DataGrid::RemoveItem(int row) {
    // Fixed rows cannot be removed this way; setRows and setFixedRows change those.
    if (row < model_->fixedRows || row >= Rows()) return;
    model_->removeRows(row, row);
}

// Empties the texts and the looks, in the fixed rows too, and drops the rows' merge marks with
// them. The number of rows and columns and the column settings stay.
void DataGrid::Clear() {
    model_->flush();
    for (GridRow& r : model_->rows) {
        r.text.clear();
        r.extra.reset();
    }
    model_->changedRows(0, Rows() - 1);
}

// Searches the stored texts, not the formatted ones, from startRow down. A negative start means
// the first row after the fixed ones, while 0 takes the headings in as well; -1 comes back when
// nothing matches.
int DataGrid::FindRow(const QString& text, int startRow, int col, bool caseSensitive, bool fullMatch) const {
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int r = std::max(startRow < 0 ? model_->fixedRows : startRow, 0); r < Rows(); ++r) {
        const QStringView cell = gridtext::cellOf(model_->rows[size_t(r)].text, col);
        if (fullMatch ? cell.compare(text, cs) == 0 : cell.contains(text, cs)) return r;
    }
    return -1;
}

// --- Columns and rows -------------------------------------------------------

namespace {
// Reads one member of a column, or def when there is no such column, which spares the getters a
// range test of their own.
template <typename T>
T colValue(const std::vector<ColumnProps>& cols, int col, T ColumnProps::*member, T def) {
    return col >= 0 && col < int(cols.size()) ? cols[size_t(col)].*member : def;
}
}  // namespace

int DataGrid::ColWidth(int col) const { return colValue(model_->cols, col, &ColumnProps::widthTwips, 0); }

void DataGrid::setColWidth(int col, int twips) { putColWidth(col, twips, false); }

void DataGrid::setColShare(int col, int twips) { putColWidth(col, twips, true); }

bool DataGrid::ColShare(int col) const { return colValue(model_->cols, col, &ColumnProps::share, false); }

void DataGrid::setColRest(int col, int twips) { putColWidth(col, twips, true, true); }

bool DataGrid::ColRest(int col) const { return colValue(model_->cols, col, &ColumnProps::rest, false); }

// Common to the three ways of giving a width. share makes the column grow with its contents, and
// rest makes it take the room that the others leave.
void DataGrid::putColWidth(int col, int twips, bool share, bool rest) {
    if (col < 0 || col >= Cols()) return;
    ColumnProps& c = model_->cols[size_t(col)];
    c.widthTwips = std::max(0, twips);
    // needOf gathers texts for shares that are not the rest, so a change of kind makes what it
    // gathered incomplete.
    if (c.share != share || c.rest != rest) widestStale_ = true;
    c.share = share;
    // At most one column is the rest: naming a new one takes the mark from the former.
    if (rest)
        for (ColumnProps& o : model_->cols) o.rest = false;
    c.rest = rest;
    // Width zero hides the column without touching its hidden mark; a later width shows it again
    // unless that mark is set.
    if (twips <= 0 && !rest) {
        setColumnHidden(col, true);
        if (c.share) layColumns();  // the rest takes its room
    } else {
        setColumnHidden(col, c.hidden);
        layColumns();
    }
}

// Pixels for a column other than the rest. A plain one follows the letters: 100 pixels at a factor
// of 1.2 become 120.
int DataGrid::drawnWidth(int col) {
    const ColumnProps& c = model_->cols[size_t(col)];
    const double e = growDesigned_;
    const int given = std::max(1, c.widthTwips / kTwipsPerPixel);
    if (!c.share) return e == 1 ? given : std::max(1, int(c.widthTwips * e / kTwipsPerPixel));
    // A share grows as far as what it holds needs; words keep it.
    return std::max(given, needOf(col));
}

// Sets the widths in two steps: first the columns with a width of their own, then the rest from
// what remains. Controls kept under a column are moved last, since they follow the final edges.
void DataGrid::layColumns() {
    // Resizing sections can bring the viewport's resize event back here while the widths are half
    // done.
    if (laying_) return;
    const QScopedValueRollback<bool> guard(laying_, true);
    // A lay still in the queue finds the flag down and does nothing.
    layQueued_ = false;
    // The rest shares the viewport with the columns that the widths given
    // put in view beside it (as the window reckoned them, give or take a
    // scroll bar); those given beyond it stay beyond.
    // A grid not shown yet has no viewport laid out: its frame's inside.
    const int room = isVisible() ? viewport()->width() : contentsRect().width();
    const int slack = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * frameWidth() + 2;
    int rest = -1, given = 0, used = 0;
    for (int c = 0; c < Cols(); ++c) {
        const ColumnProps& p = model_->cols[size_t(c)];
        const bool shown = !isColumnHidden(c);
        // given adds the widths as set, and used those as drawn. With room 500 and columns of 100,
        // 100, the rest at 200 and 50, given ends at 450, used at 250, and the rest gets 250.
        if (shown) given += std::max(0, p.widthTwips / kTwipsPerPixel);
        if (p.rest) {
            rest = c;
            // The rest waits until the widths of the columns after it are known too.
            continue;
        }
        if (p.widthTwips <= 0) continue;
        const int w = drawnWidth(c);
        if (header_->sectionSize(c) != w) header_->resizeSection(c, w);
        // Once the widths given pass the room, later columns lie out of view and take nothing from
        // the rest.
        if (shown && given <= room + slack) used += w;
    }
    if (rest >= 0) {
        // When little or no room remains, the rest still keeps the width of its heading and at
        // least one pixel.
        const int w = std::max({1, headingNeed(rest), room - used});
        if (header_->sectionSize(rest) != w) header_->resizeSection(rest, w);
    }
    placeUnder();
}

// Keeps a control's right edge on that of a column. Naming the same control again changes its
// column instead of adding a second entry.
void DataGrid::KeepUnder(QWidget* control, int col) {
    if (!control) return;
    for (auto& [w, c] : under_)
        if (w == control) {
            c = col;
            placeUnder();
            return;
        }
    under_.emplace_back(control, col);
    placeUnder();
}

std::vector<std::pair<QWidget*, int>> DataGrid::ControlsUnder() const {
    std::vector<std::pair<QWidget*, int>> out;
    for (const auto& [w, c] : under_)
        if (w) out.emplace_back(w.data(), c);
    return out;
}

// Works when the parent is an Elastic, which holds the places in twips, while the header gives
// pixels. Only the left edge moves: the right edge is the column's, and width, height and top stay
// as they are.
void DataGrid::placeUnder() {
    auto* box = qobject_cast<elastic::Elastic*>(parentWidget());
    if (!box || under_.empty()) return;
    for (const auto& [w, col] : under_) {
        // A hidden column has no edge to follow, so its control stays where it was.
        if (!w || col < 0 || col >= Cols() || isColumnHidden(col)) continue;
        const int right = x() + viewport()->geometry().x() + header_->sectionPosition(col) + header_->sectionSize(col);
        const QRect now = box->Current(w);
        if (now.isNull()) continue;
        // A control already in place is not set again.
        if (now.x() + now.width() != right * kTwipsPerPixel)
            box->SetCurrent(w, QRect(right * kTwipsPerPixel - now.width(), now.y(), now.width(), now.height()));
    }
}

// Notes which rows needOf has to look at again. The rows wait in changedRows_ until the next lay;
// past 256 of them a full scan replaces the list.
void DataGrid::contentChanged(int r1, int r2) {
    // A few cells changed are looked at again alone; rows added at the end
    // are looked at as new; anything else, every row.
    if (r1 < 0 || r2 - r1 > 256 || changedRows_.size() > 256)
        widestStale_ = true;
    else
        for (int r = r1; r <= r2; ++r) changedRows_.push_back(r);
    queueLay();
}

void DataGrid::queueLay() {
    if (layQueued_ || laying_) return;
    // Without a share no width depends on the contents, so plain grids do no work here.
    if (std::none_of(model_->cols.begin(), model_->cols.end(), [](const ColumnProps& p) { return p.share; })) return;
    layQueued_ = true;
    // The flag is tested again when the call runs, as layColumns may have been called in the
    // meantime.
    QMetaObject::invokeMethod(this, [this] { if (layQueued_) layColumns(); }, Qt::QueuedConnection);
}

// The pixels that the headings of a column need, 0 when they are blank. It is the least width of
// the rest column and a floor for a share of figures.
int DataGrid::headingNeed(int col) const {
    int need = 0;
    for (int r = 0; r < model_->fixedRows; ++r) {
        const QString t = model_->shown(r, col);
        if (t.trimmed().isEmpty()) continue;
        // A heading merged over its neighbours is not this column's alone.
        if (model_->mergeSetting != flexMergeNever &&
            ((col > 0 && model_->shown(r, col - 1) == t) || (col + 1 < Cols() && model_->shown(r, col + 1) == t)))
            continue;
        const QFontMetrics m(CellFont(r, col));
        int w = m.horizontalAdvance(t);
        // A heading row high enough for two lines wraps it at its blanks.
        const int alto = window::ToPixels(RowHeight(r));
        if (alto >= 2 * m.height()) {
            // The longest word sets the narrowest width possible, since wrapping happens at
            // blanks.
            int palabra = 0;
            for (const QString& word : t.split(u' ', Qt::SkipEmptyParts)) palabra = std::max(palabra, m.horizontalAdvance(word));
            // Lays the text out at the width of its longest word; the great height leaves it free
            // to take as many lines as it wants.
            const QRect dos = m.boundingRect(QRect(0, 0, palabra, 10000), Qt::TextWordWrap, t);
            // If those lines fit the row, that width is enough: "Notas Memoria" then needs no more
            // than its wider word. Otherwise the one-line width stands.
            if (dos.height() <= alto) w = std::max(palabra, dos.width());
        }
        // The 4 are the two pixels that paintCell leaves free on either side of the text.
        need = std::max(need, w + 4);
    }
    return need;
}

// The pixels that a share's contents need, or -1 when it holds words. The scan fills widest_ for
// all shares at once and remembers how far it got, so calls for further columns find nothing new
// to read.
int DataGrid::needOf(int col) {
    if (widestStale_) {
        // Starts over: nothing gathered, and scanned_ back at the first row below the headings.
        widestStale_ = false;
        widest_.assign(size_t(Cols()), {});
        scanned_ = model_->fixedRows;
        changedRows_.clear();
    }
    // The longest texts of each share, looked for in the rows not yet seen
    // and in those changed since: a text's width goes nearly with its
    // length, so those few are the ones to measure at whatever letters are
    // drawn.
    const int n = int(widest_.size());
    std::vector<char> wanted(size_t(n), 0);
    for (int c = 0; c < n; ++c) {
        const ColumnProps& p = model_->cols[size_t(c)];
        // The rest is sized by the room left and a boolean column shows no text, so neither is
        // gathered.
        wanted[size_t(c)] = p.share && !p.rest && !p.boolean;
    }
    // Goes through a row once for all columns; the end of the line closes the last cell as a tab
    // would.
    const auto look = [&](int r) {
        const QString& line = model_->rows[size_t(r)].text;
        int c = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= line.size() && c < n; ++i) {
            if (i < line.size() && line[i] != u'\t') continue;
            const int len = int(i - start);
            Widest& w = widest_[size_t(c)];
            // Keeps texts up to two characters shorter than the longest: with a longest of 10,
            // those of 8, 9 and 10.
            if (wanted[size_t(c)] && len > 0 && len + 2 >= w.longest) {
                if (len > w.longest) {
                    w.longest = len;
                    // A new longest text drops the rows that now fall too far behind it.
                    std::erase_if(w.rows, [&w](const std::pair<int, int>& e) { return e.second + 2 < w.longest; });
                }
                const bool known = std::any_of(w.rows.begin(), w.rows.end(), [r](const auto& e) { return e.first == r; });
                // At most 24 rows are kept for a column, which bounds the measuring further down.
                if (!known && w.rows.size() < 24) {
                    w.rows.emplace_back(r, len);
                    // Four letters in a row make a word; codes, dates and figures have fewer.
                    int run = 0;
                    // Once a word has been seen the mark stays until the scan starts over, so
                    // later cells are not searched for letters.
                    for (qsizetype k = start; k < i && !w.words; ++k) {
                        run = line[k].isLetter() ? run + 1 : 0;
                        w.words = run >= 4;
                    }
                }
            }
            ++c;
            start = i + 1;
        }
    };
    // Rows at or beyond scanned_ are left to the loop below, which comes to them anyway.
    for (int r : changedRows_)
        if (r >= model_->fixedRows && r < scanned_) look(r);
    changedRows_.clear();
    // Just the rows added since the last call are read, so appending to a long grid does not scan
    // it again.
    for (; scanned_ < Rows(); ++scanned_) look(scanned_);
    if (col < 0 || col >= int(widest_.size())) return 0;
    const Widest& w = widest_[size_t(col)];
    if (w.words) return -1;
    int need = headingNeed(col);
    // Measured as drawn, with the cell's own font and the formatted text.
    for (const auto& [r, len] : w.rows) need = std::max(need, QFontMetrics(CellFont(r, col)).horizontalAdvance(model_->shown(r, col)) + 4);
    return need;
}

namespace {

// How much wider the letters of font are than those of designed: the most
// over short runs of small letters, capitals and figures as the screen
// draws them (each letter on whole pixels), so that a heading in capitals
// or a date grows as much as a name.
double widerBy(const QFont& font, const QFont& designed) {
    static const QString runs[] = {QStringLiteral("abcdefghijklm"), QStringLiteral("nopqrstuvwxyz"),
                                   QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("NOPQRSTUVWXYZ"),
                                   QStringLiteral("0123456789"),    QStringLiteral("28/12/2024"),
                                   QStringLiteral("1.234.567,89")};
    const QFontMetrics now(font), then(designed);
    double e = 0;
    // A run 60 pixels wide now and 50 as designed gives 1.2. The divisor is kept at 1 or more, so
    // a run without width cannot divide by zero.
    for (const QString& r : runs) e = std::max(e, double(now.horizontalAdvance(r)) / std::max(1, then.horizontalAdvance(r)));
    return e;
}

}  // namespace

// The factor does not go below 1: smaller letters leave the widths as designed. Outside an Elastic
// there is no designed font to compare with, so the factor stays as it was.
void DataGrid::regrow() {
    if (const auto* c = qobject_cast<const elastic::Elastic*>(parentWidget()))
        growDesigned_ = std::max(1.0, widerBy(font(), c->DesignedFont(this)));
    layColumns();
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    regrow();
}

void DataGrid::moveEvent(QMoveEvent* event) {
    QTableView::moveEvent(event);
    // The places of the controls are reckoned from the grid's own x, so they have to follow it.
    placeUnder();
}

bool DataGrid::ColHidden(int col) const {
    return colValue(model_->cols, col, &ColumnProps::hidden, false) || ColWidth(col) == 0;
}

void DataGrid::setColHidden(int col, bool hidden) {
    if (col < 0 || col >= Cols()) return;
    model_->cols[size_t(col)].hidden = hidden;
    // Taking the mark off does not show a column of width zero.
    setColumnHidden(col, hidden || ColWidth(col) == 0);
}

int DataGrid::ColAlignment(int col) const { return colValue(model_->cols, col, &ColumnProps::align, 9); }

void DataGrid::setColAlignment(int col, int alignment) {
    if (col < 0 || col >= Cols()) return;
    model_->cols[size_t(col)].align = alignment;
    viewport()->update();
}

int DataGrid::FixedAlignment(int col) const { return colValue(model_->cols, col, &ColumnProps::fixedAlign, -1); }

void DataGrid::setFixedAlignment(int col, int alignment) {
    if (col < 0 || col >= Cols()) return;
    // A negative value means none of its own: lookOf then gives the fixed rows the alignment of
    // the column.
    model_->cols[size_t(col)].fixedAlign = alignment;
    header_->viewport()->update();
}

QString DataGrid::ColFormat(int col) const { return colValue(model_->cols, col, &ColumnProps::format, QString()); }

void DataGrid::setColFormat(int col, const QString& format) {
    if (col < 0 || col >= Cols()) return;
    model_->cols[size_t(col)].format = format;
    viewport()->update();
}

bool DataGrid::ColBoolean(int col) const { return colValue(model_->cols, col, &ColumnProps::boolean, false); }

void DataGrid::setColBoolean(int col, bool boolean) {
    if (col < 0 || col >= Cols()) return;
    model_->cols[size_t(col)].boolean = boolean;
    viewport()->update();
}

QString DataGrid::ColComboList(int col) const {
    return colValue(model_->cols, col, &ColumnProps::comboList, QString());
}

void DataGrid::setColComboList(int col, const QString& list) {
    if (col < 0 || col >= Cols()) return;
    model_->cols[size_t(col)].comboList = list;
    viewport()->update();
}

int DataGrid::defaultRowHeight() const {
    // Three pixels more than the letters need, or the minimum set, whichever is greater.
    return std::max(fontMetrics().height() + 3, rowHeightMin_ / kTwipsPerPixel);
}

void DataGrid::setRowHeightMin(int twips) {
    rowHeightMin_ = std::max(0, twips);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight());
    layoutHeading();
}

int DataGrid::fixedRowHeight(int row) const {
    // A height of zero or less stands for the default, which is what the gaps filled by
    // setRowHeight hold.
    if (row >= 0 && row < int(fixedHeights_.size()) && fixedHeights_[size_t(row)] > 0)
        return std::max(1, fixedHeights_[size_t(row)] / kTwipsPerPixel);
    return defaultRowHeight();
}

// Answers in twips, from three sources: the list of fixed heights, the view's sections and the
// default.
int DataGrid::RowHeight(int row) const {
    if (row < 0 || row >= Rows()) return 0;
    if (row < model_->fixedRows) return fixedRowHeight(row) * kTwipsPerPixel;
    const int r = row - model_->fixedRows;
    // A row not yet published has no section in the view, so the default height answers for it.
    return (r < model_->published() - model_->fixedRows ? rowHeight(r) : defaultRowHeight()) * kTwipsPerPixel;
}

void DataGrid::setRowHeight(int row, int twips) {
    if (row < 0 || row >= Rows()) return;
    if (row < model_->fixedRows) {
        // The list grows just as far as needed, with zeros for the rows whose height was not set.
        if (int(fixedHeights_.size()) <= row) fixedHeights_.resize(size_t(row) + 1, 0);
        fixedHeights_[size_t(row)] = twips;
        layoutHeading();
        return;
    }
    // The row needs its section before that can be resized.
    model_->flush();
    verticalHeader()->resizeSection(row - model_->fixedRows, std::max(1, twips / kTwipsPerPixel));
}

bool DataGrid::MergeRow(int row) const {
    return row >= 0 && row < Rows() && model_->rows[size_t(row)].extra && model_->rows[size_t(row)].extra->merge;
}

void DataGrid::setMergeRow(int row, bool merge) {
    if (row < 0 || row >= Rows()) return;
    auto& extra = model_->rows[size_t(row)].extra;
    if (!extra) {
        // Taking away a mark that was not set creates no extra for the row.
        if (!merge) return;
        extra = std::make_unique<RowExtra>();
    }
    extra->merge = merge;
    model_->changed(row, 0);
}

bool DataGrid::MergeCol(int col) const { return colValue(model_->cols, col, &ColumnProps::merge, false); }

void DataGrid::setMergeCol(int col, bool merge) {
    if (col < 0 || col >= Cols()) return;
    model_->cols[size_t(col)].merge = merge;
    // mergesDown is asked by the header's painting, so the header is what gets redrawn.
    header_->viewport()->update();
}

int DataGrid::MergeCells() const { return model_->mergeSetting; }

void DataGrid::setMergeCells(int setting) {
    model_->mergeSetting = setting;
    viewport()->update();
    header_->viewport()->update();
}

// Tells whether equal neighbours in this row are drawn as one cell. Spilling is a way of its own
// in paintCell and does not count as merging.
bool DataGrid::mergesAcross(int row) const {
    const int s = model_->mergeSetting;
    if (s == flexMergeNever || s == flexMergeSpill) return false;
    if (s == flexMergeFixedOnly && row >= model_->fixedRows) return false;
    return MergeRow(row);
}

// The counterpart for columns: the grid's setting must allow merging and the column must carry the
// mark.
bool DataGrid::mergesDown(int col) const {
    const int s = model_->mergeSetting;
    return s != flexMergeNever && s != flexMergeSpill && MergeCol(col);
}

// --- Cell looks -------------------------------------------------------------

void DataGrid::setCell(CellProperty property, int r1, int c1, const QVariant& value, int r2, int c2) {
    // A negative second corner means the first one again, so two coordinates name a single cell.
    if (r2 < 0) r2 = r1;
    if (c2 < 0) c2 = c1;
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    // The block is cut to the grid; one that lies wholly outside changes nothing.
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    r2 = std::min(r2, Rows() - 1);
    c2 = std::min(c2, Cols() - 1);
    if (r1 > r2 || c1 > c2) return;
    // Position of the font name in the model's list, counted from 1, with 0 for none. The number
    // is one byte, so the list stops at 255 names; a further new name leaves 0, and the cell then
    // draws in the grid's own font.
    quint8 face = 0;
    if (const QString name = property == flexcpFontName ? value.toString() : QString(); !name.isEmpty()) {
        // A cell keeps a small number, not a name of its own.
        std::vector<QString>& faces = model_->faces;
        const auto it = std::find(faces.begin(), faces.end(), name);
        if (it != faces.end()) face = quint8(it - faces.begin() + 1);
        else if (faces.size() < 255) faces.push_back(name), face = quint8(faces.size());
    }
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (property == flexcpText) {
                // Texts go into the row string and create no look, so filling a block stays light.
                gridtext::setCellOf(model_->rows[size_t(r)].text, c, cleanCell(value.toString()));
                continue;
            }
            CellLook& l = model_->lookFor(r, c);
            switch (property) {
                case flexcpAlignment: l.align = qint8(value.toInt()); break;
                case flexcpForeColor: l.fore = value.value<QColor>(); break;
                case flexcpBackColor: l.back = value.value<QColor>(); break;
                case flexcpFontBold: l.bold = value.toBool(); break;
                case flexcpFontItalic: l.italic = value.toBool(); break;
                case flexcpFontUnderline: l.underline = value.toBool(); break;
                case flexcpFontSize: l.fontSize = value.toFloat(); break;
                case flexcpPicture: l.picture = value.toInt(); break;
                case flexcpChecked: l.checked = quint8(value.toInt()); break;
                case flexcpFontName: l.face = face; break;
                case flexcpText: break;
            }
        }
    }
    // One notice for the whole block instead of one for every cell.
    model_->changedRows(r1, r2);
}

// Gives the look in force, with the grid's and the column's settings filled in where the cell has
// none of its own.
QVariant DataGrid::Cell(CellProperty property, int row, int col) const {
    if (property == flexcpText) return TextMatrix(row, col);
    const Look l = lookOf(row, col);
    const CellLook* own = model_->look(row, col);
    switch (property) {
        case flexcpAlignment: return l.align;
        case flexcpForeColor: return l.fore;
        case flexcpBackColor: return l.back;
        case flexcpFontBold: return l.font.bold();
        case flexcpFontItalic: return l.font.italic();
        case flexcpFontUnderline: return l.font.underline();
        // A size set on the cell is returned as it was set, not as scaled for drawing, so writing
        // back what was read does not make it grow.
        case flexcpFontSize: return own && own->fontSize > 0 ? double(own->fontSize) : l.font.pointSizeF();
        case flexcpPicture: return l.picture;
        case flexcpChecked: return l.checked;
        case flexcpFontName: return l.font.family();
        case flexcpText: break;
    }
    return {};
}

QFont DataGrid::CellFont(int row, int col) const { return lookOf(row, col).font; }

void DataGrid::setCellBorder(int r1, int c1, const QColor& color, int sides, int r2, int c2) {
    if (r2 < 0) r2 = r1;
    if (c2 < 0) c2 = c1;
    for (int r = std::max(0, std::min(r1, r2)); r <= std::min(std::max(r1, r2), Rows() - 1); ++r)
        for (int c = std::max(0, std::min(c1, c2)); c <= std::min(std::max(c1, c2), Cols() - 1); ++c) {
            CellLook& l = model_->lookFor(r, c);
            // Replaces the cell's sides and colour as a whole: a second call with another side
            // does not add to the first.
            l.borders = quint8(sides);
            l.borderColor = color;
        }
    model_->changedRows(std::min(r1, r2), std::max(r1, r2));
}

int DataGrid::CellBorders(int row, int col) const { return lookOf(row, col).borders; }
QColor DataGrid::CellBorderColor(int row, int col) const { return lookOf(row, col).borderColor; }

void DataGrid::setImageList(const QList<QPixmap>& pictures) {
    pictures_ = pictures;
    viewport()->update();
}

void DataGrid::setBackColor(const QColor& c) { back_ = c; viewport()->update(); }
void DataGrid::setForeColor(const QColor& c) { fore_ = c; viewport()->update(); }
// Both areas are redrawn: fixed rows are painted in the header, but fixed columns in the body.
void DataGrid::setBackColorFixed(const QColor& c) { backFixed_ = c; header_->viewport()->update(); viewport()->update(); }
void DataGrid::setForeColorFixed(const QColor& c) { foreFixed_ = c; header_->viewport()->update(); viewport()->update(); }
void DataGrid::setBackColorAlternate(const QColor& c) { backAlt_ = c; viewport()->update(); }
void DataGrid::setGridColor(const QColor& c) { gridColor_ = c; viewport()->update(); header_->viewport()->update(); }
void DataGrid::setFocusRect(int setting) { focusRect_ = setting; viewport()->update(); }

QColor DataGrid::BackColorBkg() const {
    return backBkg_.isValid() ? backBkg_ : viewport()->palette().color(viewport()->backgroundRole());
}

void DataGrid::setBackColorBkg(const QColor& c) {
    // Cells paint their own back colour over it; what they leave shows it,
    // below the rows as beside the headings.
    backBkg_ = c;
    QPalette pal = viewport()->palette();
    pal.setColor(viewport()->backgroundRole(), c);
    viewport()->setPalette(pal);
    viewport()->update();
    header_->viewport()->update();
}

namespace {

// The size the windows were designed at, where they take the window font.
constexpr double kGridDesignedPoints = 9;

// What a cell's own letter size is drawn at, per designed point: the
// grid's letters as drawn over their designed size.
double cellSizeScale(const DataGrid* g) {
    const auto* c = qobject_cast<const elastic::Elastic*>(g->parentWidget());
    const double now = g->font().pointSizeF();
    // A font sized in pixels reports -1 points, and then no proportion can be taken.
    if (!c || now <= 0) return 1;
    // Letters designed at 9 and drawn at 12 give 1.33, so a cell's own size of 10 is drawn at
    // 13.3.
    if (const double placed = c->DesignedFontSize(g); placed > 0) return now / placed;
    // Following the window font, or at a size of its own.
    if (std::abs(now - c->font().pointSizeF()) < 0.01) return now / kGridDesignedPoints;
    return c->FontScale();
}

}  // namespace

// Builds the look in layers, each over the last: the colours of the fixed or body area, the
// alternate row, the column's alignment and tick, then what the cell sets for itself.
DataGrid::Look DataGrid::lookOf(int row, int col) const {
    Look l;
    const bool fixedRow = row < model_->fixedRows;
    const bool fixed = fixedRow || col < model_->fixedCols;
    l.font = font();
    l.fore = fixed ? foreFixed_ : fore_;
    // Counted from the first body row, so the second, the fourth and so on take the alternate
    // colour, whatever the number of headings.
    const bool alternate = !fixed && backAlt_.isValid() && (row - model_->fixedRows) % 2 == 1;
    l.back = fixed ? backFixed_ : (alternate ? backAlt_ : back_);
    l.align = ColAlignment(col);
    if (fixedRow && FixedAlignment(col) >= 0) l.align = FixedAlignment(col);
    if (!fixed && ColBoolean(col)) {
        const QString t = model_->text(row, col).trimmed();
        double v = 0;
        // A number other than 0 is a tick, so "-1" and "1" both count; otherwise just "True" does,
        // in any case of letters. An empty cell is unticked.
        const bool cierto = gridtext::parseNumber(t, &v) ? v != 0 : t.compare(u"True", Qt::CaseInsensitive) == 0;
        l.checked = quint8(cierto ? flexChecked : flexUnchecked);
    }
    if (const CellLook* c = model_->look(row, col)) {
        if (c->fore.isValid()) l.fore = c->fore;
        if (c->back.isValid()) l.back = c->back;
        // A negative value means not set, which lets a cell take bold off in a bold grid.
        if (c->bold >= 0) l.font.setBold(c->bold);
        if (c->italic >= 0) l.font.setItalic(c->italic);
        if (c->underline >= 0) l.font.setUnderline(c->underline);
        // The size is kept as designed and scaled here, so it grows with the grid's letters.
        if (c->fontSize > 0) l.font.setPointSizeF(c->fontSize * cellSizeScale(this));
        // The stored number counts from 1.
        if (c->face > 0) l.font.setFamily(model_->faces[size_t(c->face - 1)]);
        if (c->align >= 0) l.align = c->align;
        l.picture = c->picture;
        // A cell's own box wins over the tick worked out from a boolean column.
        if (c->checked) l.checked = c->checked;
        l.borders = c->borders;
        l.borderColor = c->borderColor;
    }
    return l;
}

// --- Painting ---------------------------------------------------------------

namespace {

// The codes run in threes, left, centre and right, and inside each three top, middle and bottom: 7
// is right, and 7 % 3 = 1 leaves it in the middle. The general code puts numbers on the right and
// other texts on the left.
Qt::Alignment qtAlign(int align, const QString& text) {
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
    if (align == DataGrid::flexAlignGeneral) {
        double d;
        h = gridtext::parseNumber(text, &d) ? Qt::AlignRight : Qt::AlignLeft;
    } else {
        if (align >= 3 && align <= 5) h = Qt::AlignHCenter;
        if (align >= 6 && align <= 8) h = Qt::AlignRight;
        if (align % 3 == 0) v = Qt::AlignTop;
        if (align % 3 == 2) v = Qt::AlignBottom;
    }
    return h | v;
}

}  // namespace

void DataGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // Without scrolling the fixed columns already stand in their place, and the view has just
    // drawn them there.
    if (model_->fixedCols == 0 || header_->offset() <= 0) return;
    QPainter p(viewport());
    paintFrozen(&p, false);
}

// Draws the fixed columns again at the left edge, over whatever has scrolled beneath them. It
// serves the body and the header, each with its own painter.
void DataGrid::paintFrozen(QPainter* p, bool heading) const {
    if (model_->fixedCols == 0 || header_->offset() <= 0) return;
    const int first = heading ? 0 : std::max(0, rowAt(0));
    // When the rows end above the bottom edge rowAt gives -1, and the last published row is taken.
    const int last = heading ? 0 : (rowAt(viewport()->height() - 1) < 0 ? model_->rowCount() - 1 : rowAt(viewport()->height() - 1));
    int x = 0;
    for (int c = 0; c < model_->fixedCols && c < Cols(); ++c) {
        if (isColumnHidden(c)) continue;
        const int w = header_->sectionSize(c);
        if (heading) {
            // paintSection goes through the fixed rows itself, so one call covers the column's
            // whole heading.
            header_->paintSection(p, QRect(x, 0, w, header_->height()), c);
        } else {
            for (int r = first; r <= last && r >= 0; ++r) {
                const QModelIndex i = model_->index(r, c);
                paintCell(p, QRect(x, rowViewportPosition(r), w, rowHeight(r)), r + model_->fixedRows, c,
                          selectionModel()->isSelected(i), currentIndex() == i);
            }
        }
        x += w;
    }
}

// Draws one cell, its row counted with the fixed ones. The text may belong to a wider area,
// layout, which spans a merged group or a spill; each cell draws that whole text and the clip
// shows its own part.
void DataGrid::paintCell(QPainter* p, const QRect& rect, int row, int col, bool selected, bool current) const {
    const GridModel& m = *model_;
    const int cols = Cols();
    auto left = [this](int c) { return header_->sectionViewportPosition(c); };
    auto right = [this](int c) { return header_->sectionViewportPosition(c) + header_->sectionSize(c); };

    p->save();
    // Keeps the text of a wide layout inside this cell, whose neighbours draw their own parts.
    p->setClipRect(rect, Qt::IntersectClip);
    const Look look = lookOf(row, col);
    // A spilled text brings the look of the cell it comes from, while background and borders stay
    // this cell's.
    Look textLook = look;
    QColor back = look.back;
    const bool highlight = selected && row >= m.fixedRows;
    if (highlight) back = palette().color(QPalette::Highlight);
    p->fillRect(rect, back);

    QString text = m.shown(row, col);
    QRect layout = rect;
    bool joinsRight = false;
    if (!text.isEmpty() && mergesAcross(row)) {
        // Equal neighbours in a merged row read as one cell.
        int a = col, b = col;
        // Looks both ways for equal texts, past hidden columns. For "A", "A", "B" the cell in the
        // middle gets a = 0 and b = 1.
        for (int c = col - 1; c >= 0; --c) {
            if (isColumnHidden(c)) continue;
            if (m.shown(row, c) != text) break;
            a = c;
        }
        for (int c = col + 1; c < cols; ++c) {
            if (isColumnHidden(c)) continue;
            if (m.shown(row, c) != text) break;
            b = c;
        }
        layout = QRect(left(a), rect.top(), right(b) - left(a), rect.height());
        // Only the last cell of the group draws its right-hand line.
        joinsRight = b > col;
    } else if (m.mergeSetting == flexMergeSpill) {
        // A long left-aligned text runs on over the empty cells to its right;
        // each empty cell paints its own share of it.
        auto spills = [](int align, const QString& t) { return qtAlign(align, t) & Qt::AlignLeft; };
        int source = col;
        if (text.isEmpty()) {
            // An empty cell looks left for the nearest text. The first one found ends the search
            // even if it does not spill, since nothing can run on from behind it.
            source = -1;
            for (int c = col - 1; c >= 0; --c) {
                if (isColumnHidden(c)) continue;
                const QString t = m.shown(row, c);
                if (t.isEmpty()) continue;
                const Look sl = lookOf(row, c);
                if (spills(sl.align, t)) {
                    source = c;
                    text = t;
                    textLook = sl;
                    // The picture and the box stay in the cell they belong to; just the text runs
                    // on.
                    textLook.picture = 0;
                    textLook.checked = 0;
                }
                break;
            }
        }
        if (source >= 0 && !text.isEmpty() && spills(textLook.align, text)) {
            // The text may run as far as the cell before the next one with a text.
            int end = col;
            for (int c = col + 1; c < cols; ++c) {
                if (isColumnHidden(c)) continue;
                if (!m.shown(row, c).isEmpty()) break;
                end = c;
            }
            layout = QRect(left(source), rect.top(), right(end) - left(source), rect.height());
            // No grid line across the part of the text that runs over it.
            const int ancho = QFontMetrics(textLook.font).horizontalAdvance(text);
            // With cells of 50 and a text of 90 from the left edge, 2 + 90 + 2 = 94 passes the
            // first right edge at 50, so that line is left out; the second, at 100, is drawn.
            joinsRight = end > col && left(source) + 2 + ancho + 2 > right(col);
        }
    }

    // Grid lines (none inside a merged cell), then the cell's own borders.
    p->setPen(gridColor_);
    if (!joinsRight) p->drawLine(rect.topRight(), rect.bottomRight());
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (look.borders) {
        p->setPen(look.borderColor.isValid() ? look.borderColor : fore_);
        if (look.borders & kBorderLeft) p->drawLine(rect.topLeft(), rect.bottomLeft());
        if (look.borders & kBorderTop) p->drawLine(rect.topLeft(), rect.topRight());
        if (look.borders & kBorderRight) p->drawLine(rect.topRight(), rect.bottomRight());
        if (look.borders & kBorderBottom) p->drawLine(rect.bottomLeft(), rect.bottomRight());
    }

    // The check box, then the picture, then the text: at the cell's left,
    // or as a whole where the column's alignment puts it.
    Qt::Alignment a = qtAlign(textLook.align, text);
    const bool box = textLook.checked != flexNoCheckbox;
    // The box shrinks with a low row so as to stay inside it.
    const int side = std::min(13, rect.height() - 2);
    QPixmap pix;
    if (textLook.picture > 0 && textLook.picture <= pictures_.size()) {
        pix = pictures_[textLook.picture - 1];
        // A picture higher than the row is scaled down with its proportions; a smaller one keeps
        // its size.
        if (pix.height() > rect.height() - 2) pix = pix.scaledToHeight(std::max(1, rect.height() - 2), Qt::SmoothTransformation);
    }
    // x moves on as box and picture are drawn, and a text on the left starts where they end.
    int x = layout.left() + 2;
    if ((box || !pix.isNull()) && !(a & Qt::AlignLeft)) {
        int whole = (box ? side + 3 : 0) + (pix.isNull() ? 0 : pix.width() + 2);
        // Takes back the gap after the last item when no text follows: a box of 13 alone counts 13
        // + 3 - 3 = 13.
        whole += text.isEmpty() ? -(pix.isNull() ? 3 : 2) : QFontMetrics(textLook.font).horizontalAdvance(text);
        // Centres the group or puts it on the right as one block, but not further left than the
        // usual margin.
        x = std::max(x, a & Qt::AlignHCenter ? layout.left() + (layout.width() - whole) / 2 : layout.right() - 1 - whole);
        // The block now has its place, so the text simply follows from x.
        a = (a & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    }
    if (box) {
        QStyleOptionButton opt;
        opt.rect = QRect(x, rect.top() + (rect.height() - side) / 2, side, side);
        opt.state = QStyle::State_Enabled | (textLook.checked == flexChecked ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, p, this);
        x += side + 3;
    }
    if (!pix.isNull()) {
        p->drawPixmap(x, rect.top() + (rect.height() - pix.height()) / 2, pix);
        x += pix.width() + 2;
    }
    if (!text.isEmpty()) {
        p->setFont(textLook.font);
        p->setPen(highlight ? palette().color(QPalette::HighlightedText) : textLook.fore);
        const int pad = (a & Qt::AlignLeft) ? x - layout.left() : 2;
        // A heading row high enough for two lines wraps a heading wider than
        // its cell at its blanks ("Notas" over "Memoria").
        const bool envuelve = row < m.fixedRows && rect.height() >= 2 * QFontMetrics(textLook.font).height();
        // Qt breaks lines at a line feed, so a carriage return, alone or in a pair, becomes one.
        if (text.contains(u'\r')) text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        p->drawText(layout.adjusted(pad, 0, -2, 0), int(a | (envuelve ? Qt::TextWordWrap : Qt::TextSingleLine)), text);
    }

    if (row >= m.fixedRows) {
        // The button comes after the text and covers it where the two meet.
        const QRect button = cellButtonRect(row, col);
        if (!button.isEmpty()) {
            QStyleOptionButton opt;
            opt.rect = button;
            opt.text = QStringLiteral("...");
            opt.state = QStyle::State_Enabled | QStyle::State_Raised;
            style()->drawControl(QStyle::CE_PushButton, &opt, p, this);
        }
        if (current && focusRect_ != 0) {
            p->setPen(QPen(highlight ? palette().color(QPalette::HighlightedText) : fore_, 1, Qt::DotLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }
    p->restore();
}

// The cell's place in the viewport; empty for a fixed row, which has no index in the view, and for
// a cell outside the grid.
QRect DataGrid::cellRect(int row, int col) const {
    model_->flush();
    const int r = row - model_->fixedRows;
    if (r < 0 || r >= model_->rowCount() || col < 0 || col >= Cols()) return {};
    return visualRect(model_->index(r, col));
}

QRect DataGrid::cellButtonRect(int row, int col) const {
    // Only the current cell shows its button, so that a click on one is
    // always a click on the cell the window takes as chosen.
    if (!editable_ || row != Row() || col != Col() || ColComboList(col) != QLatin1String("...")) return {};
    const QRect cell = cellRect(row, col);
    if (cell.isEmpty()) return {};
    // About as wide as the cell is high, but not wider than the cell.
    const int w = std::min(cell.height() + 2, cell.width());
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height() - 1);
}

void DataGrid::layoutHeading() {
    header_->setVisible(model_->fixedRows > 0);
    header_->updateGeometry();
    // The height of the heading takes room from the viewport, so the view has to lay out its parts
    // again.
    updateGeometries();
    header_->viewport()->update();
}

void DataGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // New letters change the column widths, the default row height and the height of the
        // heading, so all three are worked out again.
        regrow();
        verticalHeader()->setDefaultSectionSize(defaultRowHeight());
        layoutHeading();
    }
}

// --- Editing ----------------------------------------------------------------

bool DataGrid::Editable() const { return editable_; }

void DataGrid::setEditable(bool editable) {
    editable_ = editable;
    // DataGrid::edit still has a say on every edit that these triggers start.
    setEditTriggers(editable ? EditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed)
                             : NoEditTriggers);
    viewport()->update();
}

// Stands between the view and its editor. Calls that would open none go straight to the base
// class; the others pass the tests on the kind of cell and then the BeforeEdit handler, which can
// cancel.
bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!editable_ || !index.isValid() || !(editTriggers() & trigger) || state() == EditingState)
        return QTableView::edit(index, trigger, event);
    const int row = index.row() + model_->fixedRows, col = index.column();
    // Button and check-box cells have no text editor.
    if (ColComboList(col) == QLatin1String("...") || ColBoolean(col)) return false;
    // A cell with a check box of its own is changed by toggleCheck, not by typing.
    if (const CellLook* l = model_->look(row, col); l && l->checked) return false;
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    // The handler may have made it a button cell just now.
    if (cancel || ColComboList(col) == QLatin1String("...")) return false;
    // Remembered for the key filter, which reports the cell being edited.
    editRow_ = row;
    editCol_ = col;
    return QTableView::edit(index, trigger, event);
}

void DataGrid::commitEdit(int row, int col, const QString& text) {
    // Stored before the signal, so that a handler of AfterEdit reads the new text.
    setTextMatrix(row, col, text);
    editRow_ = editCol_ = -1;
    emit AfterEdit(row, col);
}

int DataGrid::editKey(int keyAscii) {
    // The handler may change the code in place; GridEditBox acts on what it leaves there.
    emit KeyPressEdit(editRow_, editCol_, keyAscii);
    return keyAscii;
}

bool DataGrid::toggleCheck(int row, int col) {
    const CellLook* l = model_->look(row, col);
    if (!editable_ || !l || !l->checked) return false;
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    if (cancel) return false;
    model_->lookFor(row, col).checked = l->checked == flexChecked ? flexUnchecked : flexChecked;
    model_->changed(row, col);
    emit AfterEdit(row, col);
    return true;
}

// --- Position and selection -------------------------------------------------

int DataGrid::Row() const { return row_; }

int DataGrid::Col() const { return col_; }

// Ignores a row outside the grid, and moves the view's current cell along for a body row.
void DataGrid::setRow(int row) {
    if (row < 0 || row >= Rows()) return;
    model_->flush();
    if (row < model_->fixedRows) {
        // The view cannot have a fixed row as its current one, so just the number is kept.
        row_ = row;
        return;
    }
    setCurrentIndex(model_->index(row - model_->fixedRows, std::clamp(col_, 0, std::max(0, Cols() - 1))));
    // Set here as well, because currentChanged does not come when the view was already on that
    // cell, for instance while row_ named a fixed row.
    row_ = row;
}

void DataGrid::setCol(int col) {
    if (col < 0 || col >= Cols()) return;
    model_->flush();
    // Kept even while the row is a fixed one, for the next setRow to use.
    col_ = col;
    if (row_ >= model_->fixedRows && row_ < Rows()) setCurrentIndex(model_->index(row_ - model_->fixedRows, col));
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // When the view loses its current cell, Row and Col keep their last values; the signal goes
    // out all the same.
    if (current.isValid()) {
        row_ = current.row() + model_->fixedRows;
        col_ = current.column();
    }
    viewport()->update();
    emit RowColChange();
}

namespace {
// The smallest rectangle around the selected ranges, in the view's rows and with columns as x;
// empty without a selection.
QRect selectionBounds(const QItemSelectionModel* sel) {
    QRect b;
    for (const QItemSelectionRange& r : sel->selection())
        b = b.united(QRect(QPoint(r.left(), r.top()), QPoint(r.right(), r.bottom())));
    return b;
}
}  // namespace

int DataGrid::RowSel() const {
    const QRect b = selectionBounds(selectionModel());
    if (b.isEmpty()) return row_;
    const int top = b.top() + model_->fixedRows, bottom = b.bottom() + model_->fixedRows;
    // Gives the end opposite the current row: with rows 3 to 7 selected it is 7 from row 3, and 3
    // from row 7.
    return row_ == top ? bottom : top;
}

int DataGrid::ColSel() const {
    const QRect b = selectionBounds(selectionModel());
    if (b.isEmpty()) return col_;
    return col_ == b.left() ? b.right() : b.left();
}

// The first corner becomes the current cell and must be a body cell; otherwise nothing happens.
// The second is brought inside the grid, and the corners may come in any order.
void DataGrid::Select(int r1, int c1, int r2, int c2) {
    model_->flush();
    if (r2 < 0) r2 = r1;
    if (c2 < 0) c2 = c1;
    const int f = model_->fixedRows;
    if (r1 < f || r1 >= Rows() || c1 < 0 || c1 >= Cols()) return;
    r2 = std::clamp(r2, f, Rows() - 1);
    c2 = std::clamp(c2, 0, Cols() - 1);
    // Moves the current cell without touching the selection, which the next call sets in one go.
    selectionModel()->setCurrentIndex(model_->index(r1 - f, c1), QItemSelectionModel::NoUpdate);
    QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
    if (SelectByRow()) how |= QItemSelectionModel::Rows;
    selectionModel()->select(QItemSelection(model_->index(std::min(r1, r2) - f, std::min(c1, c2)),
                                            model_->index(std::max(r1, r2) - f, std::max(c1, c2))),
                             how);
}

bool DataGrid::SelectByRow() const { return selectionBehavior() == SelectRows; }

void DataGrid::setSelectByRow(bool byRow) { setSelectionBehavior(byRow ? SelectRows : SelectItems); }

int DataGrid::TopRow() const {
    const int r = rowAt(0);
    // With no row at the top of the view the first row after the fixed ones is given.
    return r < 0 ? model_->fixedRows : r + model_->fixedRows;
}

void DataGrid::setTopRow(int row) {
    model_->flush();
    // Brings the scroll range up to date first; the bar would cut the value to the old one, after
    // new rows for instance.
    updateGeometries();
    verticalScrollBar()->setValue(std::max(0, row - model_->fixedRows));
}

int DataGrid::BottomRow() const {
    const int r = rowAt(viewport()->height() - 1);
    // A view not filled to the bottom gives the last row.
    return r < 0 ? Rows() - 1 : r + model_->fixedRows;
}

// The fixed columns are painted over the left of the view: the first
// scrolling column shown is the one just beside them.
static int fixedColumnsWidth(const QHeaderView* header, int fijas) {
    // The first scrolling column begins where the fixed ones end.
    return fijas > 0 ? header->sectionPosition(fijas) : 0;
}

int DataGrid::LeftCol() const {
    const int fijas = std::min(model_->fixedCols, Cols());
    // Looks just to the right of the fixed columns; with no column there, the first one after them
    // is the answer.
    return std::max(fijas, columnAt(fixedColumnsWidth(header_, fijas)));
}

void DataGrid::setLeftCol(int col) {
    if (col < 0 || col >= Cols()) return;
    // Remembered and not just scrolled to, because updateGeometries puts it back at every new
    // layout.
    leftCol_ = col;
    updateGeometries();
}

// The scroll position is in pixels: the column asked for is put back beside
// the fixed ones whenever the grid or its columns change size, until the
// grid scrolls some other way. Where it cannot scroll that far, it goes as
// far as a grid that scrolls by columns goes: to the first column from which
// every later one shows whole, room to spare after the last. Its last pixel
// would leave a column cut under the fixed ones, and the column edge before
// it the last column cut.
void DataGrid::applyLeftCol() {
    if (leftCol_ < 0 || leftCol_ >= Cols()) return;
    // Tells the scroll bar's handler that this movement is the grid's own and leaves leftCol_
    // standing.
    const QScopedValueRollback<bool> propio(ownScroll_, true);
    const int fijas = std::min(model_->fixedCols, Cols());
    const int ancho = fixedColumnsWidth(header_, fijas);
    QScrollBar* barra = horizontalScrollBar();
    const int tope = barra->maximum();
    int col = leftCol_;
    int x = std::max(0, header_->sectionPosition(col) - ancho);
    // With five columns of 100 in a view of 250 the bar ends at 250. Asked for column 4, at 400,
    // the loop goes back to column 3, at 300, from where the last two show whole.
    if (x > tope) {
        while (col > fijas && header_->sectionPosition(col - 1) - ancho >= tope) --col;
        x = std::max(0, header_->sectionPosition(col) - ancho);
        // The range has to reach x, or the bar would refuse the value.
        barra->setMaximum(x);
    }
    barra->setValue(x);
}

void DataGrid::updateGeometries() {
    {
        // A new range may move the scroll bar: that keeps the column.
        const QScopedValueRollback<bool> propio(ownScroll_, true);
        QTableView::updateGeometries();
    }
    applyLeftCol();
}

int DataGrid::MouseRow() const { return mouseRow_; }

int DataGrid::MouseCol() const { return mouseCol_; }

void DataGrid::setRedraw(bool redraw) {
    // Rows added while drawing was off are published first, so that the next painting has them.
    if (redraw) model_->flush();
    setUpdatesEnabled(redraw);
}

// --- Mouse and keys ---------------------------------------------------------

void DataGrid::trackMouse(QObject* source, const QPoint& pos) {
    // The view can only find rows that it has been told of.
    model_->flush();
    if (source == header_->viewport()) {
        // A heading row's number needs no shift, since fixed rows come first in the grid's count.
        // Outside the rows -1 is noted.
        mouseRow_ = header_->rowAtY(pos.y());
        mouseCol_ = header_->logicalIndexAt(pos.x());
        return;
    }
    const int r = rowAt(pos.y());
    mouseRow_ = r < 0 ? -1 : r + model_->fixedRows;
    mouseCol_ = columnAt(pos.x());
}

namespace {
// Button codes as the signals carry them: 1 left, 2 right, 4 middle.
int vbButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}
int vbShift(Qt::KeyboardModifiers m) {
    // The keys add up, so Shift with Control gives 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
}  // namespace

// Sees the events of both viewports before they are handled there. Returning true ends the event
// here; breaking out of the switch lets it go on after the grid's signals.
bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched != viewport() && watched != header_->viewport()) return QTableView::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Resize:
            // A bar shown or hidden changes the room the rest takes.
            if (watched == viewport()) layColumns();
            break;
        case QEvent::MouseMove:
            trackMouse(watched, static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint pos = e->position().toPoint();
            trackMouse(watched, pos);
            // Goes out before the view moves its current cell, so Row still gives the former row
            // while MouseRow gives the pressed one.
            emit MouseDown(vbButton(e->button()), vbShift(e->modifiers()), pos.x(), pos.y());
            // A right press leaves the current cell where it was: a window
            // that moves it to the pressed row does so in its own handler.
            if (watched == viewport() && e->button() == Qt::RightButton) return true;
            if (watched == viewport() && e->button() == Qt::LeftButton && mouseRow_ >= 0 && mouseCol_ >= 0) {
                if (cellButtonRect(mouseRow_, mouseCol_).contains(pos)) {
                    bool cancel = false;
                    // Copied, because a handler may let further mouse events in, and those change
                    // the members.
                    const int r = mouseRow_, c = mouseCol_;
                    emit BeforeEdit(r, c, cancel);
                    if (!cancel) emit CellButtonClick(r, c);
                    // The press ends here: it has pressed the button and must not start a
                    // selection or an edit too.
                    return true;
                }
                // The press goes on to the view afterwards, so the cell also becomes the current
                // one.
                toggleCheck(mouseRow_, mouseCol_);
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint pos = e->position().toPoint();
            emit MouseUp(vbButton(e->button()), vbShift(e->modifiers()), pos.x(), pos.y());
            // Click follows MouseUp and comes from the body alone, not from the headings.
            if (watched == viewport()) emit Click();
            if (watched == viewport() && e->button() == Qt::RightButton) return true;
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (watched == viewport()) {
                trackMouse(watched, static_cast<QMouseEvent*>(event)->position().toPoint());
                emit DblClick();
                // The view takes a second press as a press of its own.
                if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
            }
            break;
        default:
            break;
    }
    return QTableView::eventFilter(watched, event);
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    int code = event->key();
    emit KeyDown(code, vbShift(event->modifiers()));
    // A handler that sets the code to 0 has used the key up. Another value has no effect, since
    // the code below reads the event's own key.
    if (code == 0) {
        event->accept();
        return;
    }
    // A button cell answers F2 and the space bar as a click of its button.
    if (editable_ && (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Space) &&
        ColComboList(col_) == QLatin1String("...") && row_ >= model_->fixedRows) {
        bool cancel = false;
        emit BeforeEdit(row_, col_, cancel);
        if (!cancel) emit CellButtonClick(row_, col_);
        event->accept();
        return;
    }
    // Enter is a key press of the grid as well (13): a handler that drops it
    // has taken it; otherwise it goes on, to the window's default button.
    if (!editable_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        int ascii = 13;
        emit KeyPress(ascii);
        if (ascii == 0) {
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
        return;
    }
    // Typed characters start an edit in an editable grid (and pass the edit
    // key filter there); otherwise they are the grid's own key presses.
    const QString text = event->text();
    // In a grid that is not editable a character goes to the KeyPress handler first, which may
    // drop it with 0 or change it.
    if (!editable_ && !text.isEmpty() && text.front().isPrint()) {
        int ascii = text.front().unicode();
        emit KeyPress(ascii);
        if (ascii == 0) {
            event->accept();
            return;
        }
        if (ascii != text.front().unicode()) {
            // A changed character needs an event of its own, as the text of the one received
            // cannot be altered. The key and its modifiers stay the same.
            QKeyEvent changed(event->type(), event->key(), event->modifiers(), QString(QChar(ascii)));
            QTableView::keyPressEvent(&changed);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::contextMenuEvent(QContextMenuEvent* event) {
    // The grid shows no menu itself; the signal gives the place on the screen where a window can
    // open one.
    emit ContextMenu(event->globalPos());
    event->accept();
}

void DataGrid::headingClicked(int col) {
    if (!sortOnHeading_ || col < 0) return;
    // The first click on a heading sorts upwards, and another on the same one turns the order
    // round. A different column begins upwards again.
    const int order = lastSortCol_ == col && lastSortOrder_ == flexSortGenericAscending ? flexSortGenericDescending
                                                                                        : flexSortGenericAscending;
    SortRows(order, {col});
    lastSortCol_ = col;
    lastSortOrder_ = order;
    // Sent once the order is noted, so a handler finds the rows sorted.
    emit AfterSort(col, order);
}

void DataGrid::setSortOnHeadingClick(bool on) { sortOnHeading_ = on; }

void DataGrid::setAllowUserResizing(bool allow) {
    userResizing_ = allow;
    // Fixed sections refuse the drag of their edges; the widths set by code
    // still apply.
    header_->setSectionResizeMode(allow ? QHeaderView::Interactive : QHeaderView::Fixed);
}
