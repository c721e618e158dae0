#pragma once
// A writer of spreadsheet workbooks in the binary .xls form (BIFF8 records in
// a compound file), written from the public description of both formats. It
// holds what a grid export needs: sheets of text and number cells, a number
// format and bold face per cell, column widths and hidden columns.

#include <QByteArray>
#include <QString>
#include <vector>

namespace xls {

// Limits of the format.
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxCols = 256;
inline constexpr int kMaxTextLength = 4000;  // one cell's text fits one record

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Starts a new sheet; the cells that follow go into it.
    void addSheet(const QString& name);
    // Width in twips (1440 per inch); a hidden column keeps its width.
    void setColumn(int col, int widthTwips, bool hidden);
    // A text cell (longer texts are cut at kMaxTextLength).
    void text(int row, int col, const QString& value, bool bold = false);
    // A number cell shown with a format code such as "#,##0.00" or
    // "dd/mm/yyyy" (empty = General).
    void number(int row, int col, double value, const QString& format = QString(), bool bold = false);

    // The whole file, ready to be written.
    QByteArray bytes();

private:
    struct Sheet;
    int xfFor(const QString& format, bool bold);
    Sheet& current();

    std::vector<Sheet*> sheets_;
    std::vector<QString> formats_;               // custom formats, index 164 up
    std::vector<std::pair<int, bool>> xfs_;      // cell XFs after the 16 defaults: (format index, bold)
};

// Wraps a stream into a compound file whose root holds one stream of the given
// name (at most 31 characters). Streams under 4096 bytes are padded with zeros
// so that they live in ordinary sectors.
QByteArray compoundFile(const QString& streamName, QByteArray stream);

// Days since 30/12/1899, the spreadsheet date serial.
double dateSerial(int year, int month, int day);

}  // namespace xls
