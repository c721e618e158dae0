// Sorting of the data grid's rows.

#include "platform/db.h"
#include "platform/grid.h"
#include "platform/grid_model.h"

#include <algorithm>

namespace {

// Generic order: empty cells, then numbers, dates and texts.
enum Kind : quint8 { Empty, Number, Date, Text };

// One cell parsed ahead of the sort, so that comparisons never parse text again; num holds the
// number, or the day number of a date.
struct Key {
    double num = 0;
    Kind kind = Empty;
    QString text;  // folded for the comparisons without case, else as stored
    QString raw;   // as stored, for the case-sensitive tie-break
};

int compareNum(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

int compareText(const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

double dayNumber(const QDate& d) { return double(d.toJulianDay()); }

}  // namespace

// Sorts rows r1 to r2 by the key columns, the first column that differs deciding. A negative bound
// means the first or last data row, and swapped bounds are put right: 5 and 2 sort rows 2 to 5.
void DataGrid::SortRows(int order, const std::vector<int>& keyCols, int r1, int r2) {
    if (order <= flexSortNone || order > flexSortStringDescending || keyCols.empty()) return;
    model_->flush();
    const int f = model_->fixedRows;
    if (r1 < 0) r1 = f;
    if (r2 < 0) r2 = Rows() - 1;
    if (r1 > r2) std::swap(r1, r2);
    // Heading rows stay in place even when the caller's range includes them.
    r1 = std::max(r1, f);
    r2 = std::min(r2, Rows() - 1);
    if (r2 <= r1) return;

    const bool descending = order == flexSortGenericDescending || order == flexSortNumericDescending ||
                            order == flexSortStringNoCaseDescending || order == flexSortStringDescending;
    // Relies on the generic orders being numbered directly after flexSortNone, which was turned
    // away above.
    const bool generic = order <= flexSortGenericDescending;
    const bool numeric = order == flexSortNumericAscending || order == flexSortNumericDescending;
    const bool caseSensitive = order == flexSortStringAscending || order == flexSortStringDescending;

    const size_t n = size_t(r2 - r1 + 1), k = keyCols.size();
    // One flat array, row by row: with two key columns, the second key of the fourth row is at 3 *
    // 2 + 1 = 7.
    std::vector<Key> keys(n * k);
    for (size_t i = 0; i < n; ++i) {
        const QString& line = model_->rows[size_t(r1) + i].text;
        for (size_t j = 0; j < k; ++j) {
            Key& key = keys[i * k + j];
            const QStringView cell = gridtext::cellOf(line, keyCols[j]);
            QDate d;
            if (!cell.isEmpty()) key.kind = Text;
            if (generic || numeric) {
                if (gridtext::parseNumber(cell, &key.num)) key.kind = Number;
                else if (gridtext::parseDate(cell, &d)) key.kind = Date, key.num = dayNumber(d);
            }
            if (!numeric && (!generic || key.kind == Text)) key.text = db::foldSpanish(cell.toString());
            if (caseSensitive) key.raw = cell.toString();
        }
    }

    auto compare = [&](size_t a, size_t b) {
        for (size_t j = 0; j < k; ++j) {
            const Key& x = keys[a * k + j];
            const Key& y = keys[b * k + j];
            int c;
            if (numeric) c = compareNum(x.num, y.num);
            else if (generic && x.kind != y.kind) c = x.kind < y.kind ? -1 : 1;
            else if (generic && x.kind != Text) c = compareNum(x.num, y.num);
            else c = compareText(x.text, y.text);
            // Case-sensitive order: letters first as a reader sorts them,
            // then upper and lower case tell otherwise equal texts apart.
            if (c == 0 && caseSensitive) c = compareText(x.raw, y.raw);
            if (c != 0) return c;
        }
        // Zero means equal in every key column.
        return 0;
    };
    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = i;
    // Descending flips the test instead of reversing the result, so rows with equal keys keep
    // their earlier order both ways.
    std::stable_sort(idx.begin(), idx.end(),
                     [&](size_t a, size_t b) { return descending ? compare(a, b) > 0 : compare(a, b) < 0; });

    // Rows pass through a second vector because writing straight into place would overwrite rows
    // not yet moved. Each index occurs once in idx, so each row moves once, taking its looks
    // along.
    std::vector<GridRow> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = std::move(model_->rows[size_t(r1) + idx[i]]);
    std::move(sorted.begin(), sorted.end(), model_->rows.begin() + r1);
    model_->changedRows(r1, r2);
}
