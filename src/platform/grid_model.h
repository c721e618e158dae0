#pragma once
// Storage of the data grid (private to grid*.cpp). One QString per row holds
// the row's cells joined by tabs; looks are kept only for the cells that have
// one, hanging off their row, so they travel with the row when it is sorted.

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class DataGrid;

namespace gridtext {

// The cell col of a tab-joined row.
QStringView cellOf(const QString& line, int col);
// Replaces (or adds, padding with tabs) the cell col of a row.
void setCellOf(QString& line, int col, const QString& text);
// A number written plainly ("1234.5", "-12") or in Spanish form ("1.234,56",
// "12,5"), read as fmt::parseNumber reads it: under the point separator
// (inputs::PuntoDecimal) a lone "." is the decimal point ("1.500" is 1,5),
// under the comma it groups thousands. Not numbers: blanks, signs alone,
// "007" (a leading zero keeps a code a text), more than 15 digits.
// *decimals and *grouped tell the form.
bool parseNumber(QStringView s, double* value, int* decimals = nullptr, bool* grouped = nullptr);
// dd/MM/yyyy or yyyy-MM-dd.
bool parseDate(QStringView s, QDate* date);
bool isDateFormat(const QString& format);
// The text shown for a stored text under a column format.
QString applyFormat(const QString& text, const QString& format);

}  // namespace gridtext

namespace gridrows {
// Asks for large memory pages over the whole 2 MB stretches of a large
// fresh buffer; a no-op where they are not offered.
void preferLargePages(const void* p, size_t bytes);
}  // namespace gridrows

struct CellLook {
    int col = 0;
    QColor fore, back, borderColor;
    qint8 bold = -1, italic = -1, underline = -1;  // -1: as the grid
    qint8 align = -1;
    quint8 checked = 0;
    quint8 borders = 0;
    quint8 face = 0;  // 1 + its place in GridModel::faces; 0: the grid's
    float fontSize = 0;
    int picture = 0;
};

struct RowExtra {
    std::vector<CellLook> cells;  // few per row, by column
    bool merge = false;
};

struct GridRow {
    QString text;
    std::unique_ptr<RowExtra> extra;
};

struct ColumnProps {
    int widthTwips = 960;
    bool share = false;  // reckoned from the grid's width (setColShare)
    bool rest = false;   // takes what the shares leave (setColRest)
    bool hidden = false;
    int align = 9;       // flexAlignGeneral
    int fixedAlign = -1;
    bool merge = false;
    QString format;
    QString comboList;
    bool boolean = false;
};

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(DataGrid* grid);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Publishes rows appended since the last call to the view, in one insertion.
    void flush();
    void scheduleFlush();

    // Storage, in grid rows (fixed rows first).
    std::vector<GridRow> rows;
    std::vector<ColumnProps> cols;
    int fixedRows = 1;
    int fixedCols = 0;
    int mergeSetting = 0;
    std::vector<QString> faces;  // the font faces cells name, each once

    QString text(int row, int col) const {
        return row >= 0 && row < int(rows.size()) && col >= 0 && col < int(cols.size())
                   ? gridtext::cellOf(rows[size_t(row)].text, col).toString()
                   : QString();
    }
    QString shown(int row, int col) const;
    const CellLook* look(int row, int col) const;
    CellLook& lookFor(int row, int col);
    void clearLooks(int row);

    // View side: tell the view what changed.
    void changed(int row, int col);
    void changedRows(int r1, int r2);
    void reset();
    int published() const { return published_; }
    // Data rows (grid numbers), told to the view at once.
    void insertRow(int row, QString text);
    void removeRows(int first, int last);

private:
    DataGrid* grid_;
    int published_ = 0;  // grid rows the view knows about
    bool flushQueued_ = false;
};
