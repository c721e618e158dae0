/*
 * Builds an Excel 97-2003 workbook (BIFF8 records) in memory and wraps it in an OLE2 compound
 * file. Each cell is encoded as soon as it is given and appended to the byte buffer of the sheet
 * added last, so a sheet has to be filled before the next one is added. Number formats and
 * font/format pairs are pooled across the whole workbook, and cells refer to them by index.
 * bytes() then writes the shared tables, followed by every sheet's records, and fills in where
 * each sheet starts. compoundFile() lays that stream out in 512-byte sectors behind a header, an
 * allocation table and a directory.
 */
#include "platform/xls.h"

#include <QDate>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <map>

namespace xls {

namespace {

// Little-endian record building.
struct Bytes {
    QByteArray b;
    void u8(unsigned v) { b.append(char(v & 0xFF)); }
    void u16(unsigned v) { u8(v); u8(v >> 8); }
    void u32(quint32 v) { u16(v & 0xFFFF); u16(v >> 16); }
    // The IEEE bits are copied as they are and written low half first: 1.0 (0x3FF0000000000000)
    // gives six zero bytes, then F0 3F.
    void f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        u32(quint32(bits & 0xFFFFFFFFu));
        u32(quint32(bits >> 32));
    }
    // The characters of a unicode string: one byte each when all fit Latin-1,
    // else UTF-16; the option byte comes first.
    void chars(const QString& s) {
        // One character above U+00FF makes the whole string two bytes a character: "Año" takes one
        // byte each, "5 €" two each.
        const bool wide = std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 0xFF; });
        u8(wide ? 1 : 0);
        for (QChar c : s) {
            if (wide) u16(c.unicode());
            else u8(c.unicode());
        }
    }
    void string16(const QString& s) { u16(unsigned(s.size())); chars(s); }
    // The length counts UTF-16 units, not bytes, and keeps only its low 8 bits, so this suits
    // short strings such as font and sheet names.
    void string8(const QString& s) { u8(unsigned(s.size())); chars(s); }
};

// At most n UTF-16 units of s, never half a character: a cut that would
// split a surrogate pair leaves the whole pair out.
QString leftWhole(const QString& s, int n) {
    if (s.size() <= n) return s;
    // Reading s.at(n) is in range because s is longer than n here. With n = 31 and a pair at
    // positions 30 and 31, the result has 30 units.
    if (n > 0 && s.at(n - 1).isHighSurrogate() && s.at(n).isLowSurrogate()) --n;
    return s.left(n);
}

// A record is its id, the length of its data and the data. The length field has 16 bits and
// nothing is split here, so the caller has to keep the data short enough for one record.
void record(QByteArray& out, unsigned id, const QByteArray& data) {
    Bytes h;
    h.u16(id);
    h.u16(unsigned(data.size()));
    out += h.b;
    out += data;
}

QByteArray bof(unsigned type) {
    Bytes r;
    r.u16(0x0600);  // BIFF8
    r.u16(type);
    r.u16(0x0DBB);
    r.u16(0x07CC);
    r.u32(0);
    r.u32(0x00000006);
    return r.b;
}

// font and format are indexes into the FONT and FORMAT entries of the workbook, so they depend on
// the order in which bytes() writes those.
QByteArray xf(unsigned font, unsigned format, bool style) {
    Bytes r;
    r.u16(font);
    r.u16(format);
    r.u16(style ? 0xFFF5 : 0x0001);  // locked; a style XF has no parent
    r.u8(0x20);                      // bottom aligned, horizontal general
    r.u8(0);
    r.u8(0);
    r.u8(style ? 0 : 0xFC);          // a cell XF carries its own format, font and the rest
    r.u32(0);
    r.u32(0);
    r.u16(0x20C0);                   // automatic colours
    return r.b;
}

QByteArray font(bool bold) {
    Bytes r;
    r.u16(200);      // 10 points, in twentieths
    r.u16(0);
    r.u16(0x7FFF);   // automatic colour
    r.u16(bold ? 700 : 400);
    r.u16(0);
    r.u8(0);
    r.u8(0);
    r.u8(0);
    r.u8(0);
    r.string8(QStringLiteral("Arial"));
    return r.b;
}

// Marks in the allocation table, where an entry otherwise holds the number of the next sector of
// its chain: unused, end of chain, a sector of the table itself, a sector of the DIFAT (the list
// of the table's sectors).
constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
constexpr int kSector = 512;

}  // namespace

struct Workbook::Sheet {
    QString name;
    QByteArray cells;
    std::map<int, std::pair<int, bool>> columns;  // col -> (twips, hidden)
    int firstRow = -1, lastRow = -1, firstCol = -1, lastCol = -1;

    // Widens the used range to take in the cell. First values of -1 mean no cell yet; the last
    // ones need no such test, as any valid index is above -1.
    void touch(int row, int col) {
        if (firstRow < 0 || row < firstRow) firstRow = row;
        if (row > lastRow) lastRow = row;
        if (firstCol < 0 || col < firstCol) firstCol = col;
        if (col > lastCol) lastCol = col;
    }
};

Workbook::Workbook() = default;

Workbook::~Workbook() {
    for (Sheet* s : sheets_) delete s;
}

void Workbook::addSheet(const QString& name) {
    auto* s = new Sheet;
    // Sheet names are at most 31 characters and never hold : \ / ? * [ ]
    QString clean = name;
    for (QChar bad : {u':', u'\\', u'/', u'?', u'*', u'[', u']'}) clean.replace(bad, u'_');
    clean = leftWhole(clean, 31);
    // The fallback name counts from 1: the second sheet, given an empty name, becomes "Hoja2".
    s->name = clean.isEmpty() ? QStringLiteral("Hoja%1").arg(sheets_.size() + 1) : clean;
    sheets_.push_back(s);
}

// The sheet being filled is the one added last. Cells and columns given before any addSheet() call
// land in a sheet made here.
Workbook::Sheet& Workbook::current() {
    if (sheets_.empty()) addSheet(QStringLiteral("Hoja1"));
    return *sheets_.back();
}

void Workbook::setColumn(int col, int widthTwips, bool hidden) {
    if (col < 0 || col >= kMaxCols) return;
    current().columns[col] = {widthTwips, hidden};
}

// Returns the XF index a cell record carries, adding the format and the pair on first use. Indexes
// 3 and 4 are built into Excel; custom formats count from 164. XFs 0 to 15 are the fixed ones
// bytes() writes first, so the first pair gets 16. Entries may only be appended: cells already
// encoded hold these indexes.
int Workbook::xfFor(const QString& format, bool bold) {
    int fmtIndex = 0;
    if (format == QLatin1String("#,##0")) fmtIndex = 3;
    else if (format == QLatin1String("#,##0.00")) fmtIndex = 4;
    else if (!format.isEmpty()) {
        auto it = std::find(formats_.begin(), formats_.end(), format);
        if (it == formats_.end()) {
            formats_.push_back(format);
            it = formats_.end() - 1;
        }
        fmtIndex = 164 + int(it - formats_.begin());
    }
    const std::pair<int, bool> key{fmtIndex, bold};
    auto it = std::find(xfs_.begin(), xfs_.end(), key);
    if (it == xfs_.end()) {
        xfs_.push_back(key);
        it = xfs_.end() - 1;
    }
    return 16 + int(it - xfs_.begin());
}

// A cell outside the sheet's limits is dropped silently. An empty value still writes a record and
// widens the used range.
void Workbook::text(int row, int col, const QString& value, bool bold) {
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxCols) return;
    Sheet& s = current();
    Bytes r;
    r.u16(row);
    r.u16(col);
    r.u16(xfFor(QString(), bold));
    r.string16(leftWhole(value, kMaxTextLength));
    record(s.cells, 0x0204, r.b);  // LABEL
    s.touch(row, col);
}

void Workbook::number(int row, int col, double value, const QString& format, bool bold) {
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxCols) return;
    Sheet& s = current();
    Bytes r;
    r.u16(row);
    r.u16(col);
    r.u16(xfFor(format, bold));
    r.f64(value);
    record(s.cells, 0x0203, r.b);  // NUMBER
    s.touch(row, col);
}

QByteArray Workbook::bytes() {
    current();  // a workbook has at least one sheet

    // Globals, with a placeholder offset in every sheet entry.
    QByteArray out;
    record(out, 0x0809, bof(0x0005));
    { Bytes r; r.u16(1200); record(out, 0x0042, r.b); }  // CODEPAGE: UTF-16
    {
        Bytes r;  // WINDOW1
        r.u16(0); r.u16(0); r.u16(0x4000); r.u16(0x2000);
        r.u16(0x0038); r.u16(0); r.u16(0); r.u16(1); r.u16(0x0258);
        record(out, 0x003D, r.b);
    }
    // Fonts 0..3 (index 4 is never used by the format); 1 is bold.
    record(out, 0x0031, font(false));
    record(out, 0x0031, font(true));
    record(out, 0x0031, font(false));
    record(out, 0x0031, font(false));
    for (size_t i = 0; i < formats_.size(); ++i) {
        Bytes r;
        r.u16(unsigned(164 + i));
        r.string16(formats_[i]);
        record(out, 0x041E, r.b);  // FORMAT
    }
    // The order fixes the indexes: 15 style XFs (0 to 14), the default cell XF (15), then the
    // pooled pairs from 16 on, as xfFor() numbered them.
    for (int i = 0; i < 15; ++i) record(out, 0x00E0, xf(0, 0, true));
    record(out, 0x00E0, xf(0, 0, false));
    for (const auto& [fmtIndex, bold] : xfs_) record(out, 0x00E0, xf(bold ? 1 : 0, unsigned(fmtIndex), false));
    { Bytes r; r.u16(0x8000); r.u8(0); r.u8(0xFF); record(out, 0x0293, r.b); }  // STYLE Normal
    std::vector<int> offsetAt;
    for (const Sheet* s : sheets_) {
        Bytes r;
        r.u32(0);
        r.u8(0);
        r.u8(0);
        r.string8(s->name);
        // Position of the sheet's offset field: past the 4 bytes of id and length that record()
        // puts before the data. Kept as an index, since out may move in memory as it grows.
        offsetAt.push_back(int(out.size()) + 4);
        record(out, 0x0085, r.b);  // BOUNDSHEET
    }
    record(out, 0x000A, {});

    for (size_t i = 0; i < sheets_.size(); ++i) {
        const Sheet& s = *sheets_[i];
        // The sheet's BOF record comes next, so the present size is its offset within the stream,
        // which is what BOUNDSHEET holds.
        qToLittleEndian<quint32>(quint32(out.size()), out.data() + offsetAt[i]);
        record(out, 0x0809, bof(0x0010));
        for (const auto& [col, wh] : s.columns) {
            Bytes r;  // COLINFO; widths in 1/256 of a character of about 7 pixels
            r.u16(col); r.u16(col);
            // Twips to pixels, then to 1/256 characters, multiplying before the division by 7 to
            // keep precision: 1500 twips are 100 pixels, 25600 / 7 = 3657.
            r.u16(unsigned(std::clamp(wh.first / 15 * 256 / 7, 0, 0xFFFF)));
            r.u16(15);
            r.u16(wh.second ? 0x0001 : 0);
            r.u16(0);
            record(out, 0x007D, r.b);
        }
        {
            Bytes r;  // DIMENSIONS: first row, last row + 1, first column, last column + 1
            const bool empty = s.firstRow < 0;
            r.u32(empty ? 0 : s.firstRow);
            r.u32(empty ? 0 : s.lastRow + 1);
            r.u16(empty ? 0 : s.firstCol);
            r.u16(empty ? 0 : s.lastCol + 1);
            r.u16(0);
            record(out, 0x0200, r.b);
        }
        out += s.cells;
        {
            Bytes r;  // WINDOW2
            r.u16(i == 0 ? 0x06B6 : 0x00B6);
            r.u16(0); r.u16(0); r.u16(0x40); r.u16(0); r.u16(0); r.u16(0); r.u32(0);
            record(out, 0x023E, r.b);
        }
        record(out, 0x000A, {});
    }
    return compoundFile(QStringLiteral("Workbook"), out);
}

QByteArray compoundFile(const QString& streamName, QByteArray stream) {
    // A stream below the 4096-byte cutoff would have to live in the mini stream, which this file
    // does not have, so a short one is padded with zeros and its recorded size includes them.
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    const quint32 size = quint32(stream.size());
    const quint32 w = (size + kSector - 1) / kSector;
    // This padding only fills the last sector; size was taken before it and does not count it.
    stream.append(QByteArray(int(w * kSector - size), '\0'));

    // Sectors: DIFAT sectors, FAT sectors, one directory sector, the stream.
    quint32 n = 1, d = 0;
    // The table has to cover its own sectors too, so its size is found by repeating until it
    // settles. A table sector holds 128 entries; the header lists 109 table sectors and each DIFAT
    // sector 127 more. For 4096 bytes w is 8, the total 0 + 1 + 1 + 8 = 10, and one table sector
    // is enough at the first try.
    for (;;) {
        const quint32 total = d + n + 1 + w;
        const quint32 n2 = (total + 127) / 128;
        const quint32 d2 = n2 > 109 ? (n2 - 109 + 126) / 127 : 0;
        if (n2 == n && d2 == d) break;
        n = n2;
        d = d2;
    }
    const quint32 dirSector = d + n, firstData = d + n + 1;

    std::vector<quint32> fat(n * 128, kFree);
    for (quint32 i = 0; i < d; ++i) fat[i] = kDifSect;
    for (quint32 i = 0; i < n; ++i) fat[d + i] = kFatSect;
    fat[dirSector] = kEnd;
    // The stream's sectors lie in a row, each pointing to the next and the last to the end mark.
    for (quint32 i = 0; i < w; ++i) fat[firstData + i] = i + 1 < w ? firstData + i + 1 : kEnd;

    Bytes h;
    h.b.reserve(kSector);
    for (unsigned char c : {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}) h.u8(c);
    for (int i = 0; i < 4; ++i) h.u32(0);  // CLSID
    // The 9 is the sector size as a power of two and has to agree with kSector (512).
    h.u16(0x003E); h.u16(0x0003); h.u16(0xFFFE); h.u16(9); h.u16(6);
    h.u16(0); h.u32(0);                    // reserved
    h.u32(0);                              // directory sectors (none counted in version 3)
    h.u32(n);
    h.u32(dirSector);
    h.u32(0);
    h.u32(4096);                           // mini stream cutoff
    h.u32(kEnd); h.u32(0);                 // no mini FAT
    h.u32(d ? 0 : kEnd); h.u32(d);
    for (quint32 i = 0; i < 109; ++i) h.u32(i < n ? d + i : kFree);

    Bytes body;
    // The body must be written in the order the sectors were numbered: DIFAT, table, directory,
    // stream. The first DIFAT sector lists table sectors 109 to 235, and its last entry links to
    // the next one.
    for (quint32 j = 0; j < d; ++j) {
        for (quint32 k = 0; k < 127; ++k) {
            const quint32 idx = 109 + j * 127 + k;
            body.u32(idx < n ? d + idx : kFree);
        }
        body.u32(j + 1 < d ? j + 1 : kEnd);
    }
    for (quint32 v : fat) body.u32(v);

    // Appends one 128-byte directory entry; four of them fill the directory sector exactly. The
    // name field has 64 bytes, so 31 units and a terminator fit, and its length counts the
    // terminator in bytes: "Workbook" gives 18.
    auto entry = [&body](const QString& name, unsigned type, quint32 child, quint32 start, quint32 len) {
        const int begin = int(body.b.size());
        const QString nm = name.left(31);
        for (QChar c : nm) body.u16(c.unicode());
        body.b.append(QByteArray(64 - nm.size() * 2, '\0'));
        body.u16(name.isEmpty() ? 0 : unsigned(nm.size() + 1) * 2);
        body.u8(type);
        body.u8(type ? 1 : 0);  // black; an unused entry is all zeros
        body.u32(kFree); body.u32(kFree); body.u32(child);
        body.b.append(QByteArray(16 + 4 + 16, '\0'));  // CLSID, state, times
        body.u32(start);
        body.u32(len); body.u32(0);
        Q_ASSERT(body.b.size() - begin == 128);
        Q_UNUSED(begin);
    };
    // The root's child is 1, the index of the stream's entry right after it. It has no start
    // sector because there is no mini stream.
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(streamName, 2, kFree, firstData, size);
    entry(QString(), 0, kFree, 0, 0);
    entry(QString(), 0, kFree, 0, 0);

    QByteArray file = h.b;
    file += body.b;
    file += stream;
    return file;
}

// Days since 30 December 1899, the serial Excel shows as a date: 1 March 1900 is 61. An invalid
// date gives 0, as daysTo() does.
double dateSerial(int year, int month, int day) {
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

}  // namespace xls
