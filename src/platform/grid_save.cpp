// Saving the data grid as a workbook or as text, and copying it.

#include "platform/grid.h"
#include "platform/grid_model.h"
#include "platform/xls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSaveFile>

namespace {

// The spreadsheet format code for a column's display format; without one,
// the form of the text itself ("1.234,56" -> "#,##0.00") so that the
// number shows as it did in the grid.
QString numberFormat(const QString& colFormat, int decimals, bool grouped) {
    const QString named = gridtext::isDateFormat(colFormat) ? QString() : colFormat.trimmed().toLower();
    if (named.isEmpty()) {
        if (!grouped && decimals == 0) return QString();
        return QString(grouped ? QStringLiteral("#,##0") : QStringLiteral("0")) +
               (decimals ? QStringLiteral(".") + QString(decimals, u'0') : QString());
    }
    if (named == u"standard") return QStringLiteral("#,##0.00");
    if (named == u"general number") return QString();
    if (named == u"fixed") return QStringLiteral("0.00");
    if (named == u"percent") return QStringLiteral("0.00%");
    if (named == u"currency") return QStringLiteral("#,##0.00 \"€\"");
    return colFormat;
}

QString dateFormat(const QString& colFormat) {
    const QString named = colFormat.trimmed().toLower();
    if (named == u"long date") return QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy");
    if (named.isEmpty() || named.endsWith(u"date") || !gridtext::isDateFormat(colFormat))
        return QStringLiteral("dd/mm/yyyy");
    return colFormat;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

namespace {

// A line break inside a cell goes out as a blank: one line per row.
void appendCell(const GridModel& m, QString& out, const QString& line, bool formatted, int c) {
    const QString& format = m.cols[size_t(c)].format;
    const qsizetype from = out.size();
    if (formatted && !format.isEmpty()) out += gridtext::applyFormat(gridtext::cellOf(line, c).toString(), format);
    else out += gridtext::cellOf(line, c);
    for (qsizetype i = from; i < out.size(); ++i)
        if (out[i] == u'\r' || out[i] == u'\n') {
            const bool pair = out[i] == u'\r' && i + 1 < out.size() && out[i + 1] == u'\n';
            out[i] = u' ';
            if (pair) out.remove(i + 1, 1);
        }
}

// In a workbook a line break inside a cell is a line feed.
QString xlsText(QString t) {
    if (t.contains(u'\r')) t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return t;
}

// One row's cells c1..c2 as shown, tab-separated, appended to out.
void appendRow(const GridModel& m, QString& out, int r, int c1, int c2) {
    const QString& line = m.rows[size_t(r)].text;
    for (int c = c1; c <= c2; ++c) {
        if (c > c1) out += u'\t';
        appendCell(m, out, line, r >= m.fixedRows, c);
    }
}

// The same for the columns given.
void appendRow(const GridModel& m, QString& out, int r, const std::vector<int>& cols) {
    const QString& line = m.rows[size_t(r)].text;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (i > 0) out += u'\t';
        appendCell(m, out, line, r >= m.fixedRows, cols[i]);
    }
}

}  // namespace

QString DataGrid::tabText(int r1, int c1, int r2, int c2, const QString& eol) const {
    QString out;
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    r2 = std::min(r2, Rows() - 1);
    c2 = std::min(c2, Cols() - 1);
    for (int r = r1; r <= r2; ++r) {
        if (r > r1) out += eol;
        appendRow(*model_, out, r, c1, c2);
    }
    return out;
}

QString DataGrid::Clip() const {
    QRect b;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        b = b.united(QRect(QPoint(r.left(), r.top()), QPoint(r.right(), r.bottom())));
    const int f = model_->fixedRows;
    if (b.isEmpty()) return row_ >= 0 && col_ >= 0 ? TextShown(row_, col_) : QString();
    return tabText(b.top() + f, b.left(), b.bottom() + f, b.right());
}

void DataGrid::CopyToClipboard(bool selectionOnly) const {
    QGuiApplication::clipboard()->setText(selectionOnly ? Clip() : tabText(0, 0, Rows() - 1, Cols() - 1));
}

bool DataGrid::SaveGrid(const QString& path, int format, QString* error) const {
    model_->flush();
    // A file holds what the grid shows: a hidden column (a key kept for the
    // program) is left out.
    std::vector<int> shown;
    for (int c = 0; c < Cols(); ++c)
        if (!ColHidden(c)) shown.push_back(c);
    if (format == flexFileTabText) {
        // Written in pieces: a journal of a million lines is never held twice.
        QSaveFile file(path);
        bool ok = file.open(QIODevice::WriteOnly);
        QString chunk;
        for (int r = 0; ok && r < Rows(); ++r) {
            appendRow(*model_, chunk, r, shown);
            chunk += QStringLiteral("\r\n");
            if (chunk.size() > 65536 || r == Rows() - 1) {
                const QByteArray bytes = chunk.toUtf8();
                ok = file.write(bytes) == bytes.size();
                chunk.clear();
            }
        }
        if (ok && file.commit()) return true;
        if (error) *error = file.errorString();
        return false;
    }
    if (format != flexFileExcel) {
        if (error) *error = QStringLiteral("Formato de archivo desconocido");
        return false;
    }

    // Past the 65 536 rows of a sheet the data go on in further sheets, each
    // under its own copy of the heading rows.
    xls::Workbook book;
    const int f = std::min(model_->fixedRows, xls::kMaxRows - 1);
    const int cols = std::min(int(shown.size()), xls::kMaxCols);
    const int dataRows = Rows() - model_->fixedRows;
    const int perSheet = xls::kMaxRows - f;
    const int sheets = std::max(1, (dataRows + perSheet - 1) / perSheet);
    for (int s = 0; s < sheets; ++s) {
        book.addSheet(QStringLiteral("Hoja%1").arg(s + 1));
        for (int o = 0; o < cols; ++o) {
            const int c = shown[size_t(o)];
            book.setColumn(o, ColWidth(c) > 0 ? ColWidth(c) : 960, false);
        }
        for (int r = 0; r < f; ++r)
            for (int o = 0; o < cols; ++o) {
                const QString t = model_->shown(r, shown[size_t(o)]);
                if (!t.isEmpty()) book.text(r, o, xlsText(t), true);
            }
        const int first = s * perSheet, last = std::min(dataRows, first + perSheet);
        for (int i = first; i < last; ++i) {
            const int row = model_->fixedRows + i, out = f + i - first;
            const QString& line = model_->rows[size_t(row)].text;
            for (int o = 0; o < cols; ++o) {
                const int c = shown[size_t(o)];
                const QStringView stored = gridtext::cellOf(line, c);
                if (stored.isEmpty()) continue;
                const CellLook* look = model_->look(row, c);
                const bool bold = look && look->bold > 0;
                double v = 0;
                int decimals = 0;
                bool grouped = false;
                QDate d;
                if (gridtext::parseDate(stored, &d))
                    book.number(out, o, xls::dateSerial(d.year(), d.month(), d.day()), dateFormat(ColFormat(c)), bold);
                else if (gridtext::parseNumber(stored, &v, &decimals, &grouped))
                    book.number(out, o, v, numberFormat(ColFormat(c), decimals, grouped), bold);
                else
                    book.text(out, o, xlsText(model_->shown(row, c)), bold);
            }
        }
    }
    return writeFile(path, book.bytes(), error);
}
