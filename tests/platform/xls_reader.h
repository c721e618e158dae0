/*
 * Turns the bytes of an .xls file into plain structs that a test can compare with what it expected
 * to be written. workbook() gets the Workbook stream from stream(), reads the global records into
 * lookup tables, then visits the sheets at the offsets those records gave. The tables have to be
 * complete first, because a cell carries only an index that leads through them to its font and
 * number format. Reads past the end in u16 and u32, and failed table lookups, end the reading with
 * an exception.
 */
#pragma once
// A small reader of compound files and BIFF8 workbooks for the tests: it
// follows the FAT (and DIFAT) chains independently of the writer and returns
// the cells of every sheet.

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace xlsread {

struct Cell {
    // Tells which of value and text was filled from the file; the other keeps its default.
    bool number = false;
    double value = 0;
    QString text;
    QString format;  // number format code; "" = General
    bool bold = false;
};

struct Sheet {
    QString name;
    std::map<std::pair<int, int>, Cell> cells;  // (row, col)
    std::set<int> hiddenCols;
    // Returns null where the sheet holds no cell record. The pointer leads into the map, so it
    // must not outlive the Sheet.
    const Cell* at(int r, int c) const {
        auto it = cells.find({r, c});
        return it == cells.end() ? nullptr : &it->second;
    }
};

inline quint32 u32(const QByteArray& b, qsizetype at) {
    if (at + 4 > b.size()) throw std::runtime_error("past the end");
    return qFromLittleEndian<quint32>(b.constData() + at);
}
inline quint16 u16(const QByteArray& b, qsizetype at) {
    if (at + 2 > b.size()) throw std::runtime_error("past the end");
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// The named stream of the compound file's root.
inline QByteArray stream(const QByteArray& file, const QString& name) {
    if (!file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) throw std::runtime_error("not a compound file");
    const int shift = u16(file, 30);
    const qsizetype sector = qsizetype(1) << shift;
    // The header takes the place of one sector, hence the + 1: with shift 9, sector 0 starts at
    // byte 512 and sector 2 at 1536.
    auto at = [&](quint32 s) { return (qsizetype(s) + 1) * sector; };
    std::vector<quint32> fatSectors;
    const quint32 nFat = u32(file, 44);
    for (int i = 0; i < 109 && fatSectors.size() < nFat; ++i) fatSectors.push_back(u32(file, 76 + 4 * i));
    // Once the 109 header entries are used up, further FAT sector numbers come from chained
    // sectors whose last four bytes give the next link: 127 entries per 512-byte sector.
    for (quint32 d = u32(file, 68); d != 0xFFFFFFFE && fatSectors.size() < nFat;) {
        for (int i = 0; i < int(sector / 4) - 1 && fatSectors.size() < nFat; ++i) fatSectors.push_back(u32(file, at(d) + 4 * i));
        d = u32(file, at(d) + sector - 4);
    }
    std::vector<quint32> fat;
    for (quint32 s : fatSectors)
        for (qsizetype i = 0; i < sector / 4; ++i) fat.push_back(u32(file, at(s) + 4 * i));
    // fat[s] holds the sector that follows s, and 0xFFFFFFFE ends the chain. A negative size keeps
    // whole sectors, as the directory needs; output longer than the file can only come from a
    // loop.
    auto chain = [&](quint32 start, qsizetype size) {
        QByteArray out;
        for (quint32 s = start; s != 0xFFFFFFFE; s = fat.at(s)) {
            out += file.mid(at(s), sector);
            if (out.size() > file.size()) throw std::runtime_error("looping chain");
        }
        return size >= 0 ? out.left(size) : out;
    };
    const QByteArray dir = chain(u32(file, 48), -1);
    for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
        const int len = u16(dir, e + 64);
        QString n;
        // len counts bytes including the closing null character, so "Workbook" has len 18 and the
        // loop stops after i = 14, its eighth character.
        for (int i = 0; i + 2 < len; i += 2) n += QChar(u16(dir, e + i));
        if (n == name && dir[e + 66] == 2) return chain(u32(dir, e + 116), u32(dir, e + 120));
    }
    throw std::runtime_error("stream not found");
}

// Unicode string at p with a character count already read; moves p on.
inline QString chars(const QByteArray& b, qsizetype& p, int count) {
    const bool wide = b[p++] & 1;
    QString s;
    for (int i = 0; i < count; ++i) {
        s += wide ? QChar(u16(b, p)) : QChar(uchar(b[p]));
        p += wide ? 2 : 1;
    }
    return s;
}

inline std::vector<Sheet> workbook(const QByteArray& file) {
    const QByteArray wb = stream(file, QStringLiteral("Workbook"));
    std::vector<std::pair<quint32, QString>> sheetsAt;
    std::map<int, QString> formats{{0, QString()}, {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}};
    std::vector<bool> fontBold;
    // Position is the XF index that cells refer to, so records must be appended in file order.
    std::vector<std::pair<int, int>> xfs;  // (font, format)
    qsizetype p = 0;
    if (u16(wb, 0) != 0x0809 || u16(wb, 4) != 0x0600) throw std::runtime_error("not BIFF8");
    for (;;) {
        const int id = u16(wb, p), len = u16(wb, p + 2);
        const qsizetype d = p + 4;
        // Moving on by the stated length before decoding lets unhandled record types be skipped.
        p = d + len;
        if (id == 0x000A) break;
        if (id == 0x0085) {
            qsizetype q = d + 6;
            const int n = uchar(wb[d + 6]);
            ++q;
            sheetsAt.emplace_back(u32(wb, d), chars(wb, q, n));
        } else if (id == 0x041E) {
            qsizetype q = d + 4;
            formats[u16(wb, d)] = chars(wb, q, u16(wb, d + 2));
        } else if (id == 0x0031) {
            fontBold.push_back(u16(wb, d + 6) >= 700);
        } else if (id == 0x00E0) {
            xfs.emplace_back(u16(wb, d), u16(wb, d + 2));
        }
    }
    std::vector<Sheet> out;
    for (const auto& [offset, name] : sheetsAt) {
        Sheet s;
        s.name = name;
        p = offset;
        if (u16(wb, p) != 0x0809) throw std::runtime_error("sheet without BOF");
        for (;;) {
            const int id = u16(wb, p), len = u16(wb, p + 2);
            const qsizetype d = p + 4;
            p = d + len;
            if (id == 0x000A) break;
            if (id == 0x0203 || id == 0x0204) {
                Cell c;
                // A cell with XF index 2 takes xfs[2]; if that is (1, 4), boldness comes from
                // fontBold[1] and the format is "#,##0.00".
                const auto& [font, fmt] = xfs.at(u16(wb, d + 4));
                c.format = formats.at(fmt);
                c.bold = fontBold.at(font);
                if (id == 0x0203) {
                    c.number = true;
                    const quint64 bits = qFromLittleEndian<quint64>(wb.constData() + d + 6);
                    std::memcpy(&c.value, &bits, 8);
                } else {
                    qsizetype q = d + 8;
                    c.text = chars(wb, q, u16(wb, d + 6));
                }
                s.cells[{u16(wb, d), u16(wb, d + 2)}] = c;
            } else if (id == 0x007D && (u16(wb, d + 8) & 1)) {
                // Both ends are included: first 2 and last 4 hide columns 2, 3 and 4.
                for (int c = u16(wb, d); c <= u16(wb, d + 2); ++c) s.hiddenCols.insert(c);
            }
        }
        out.push_back(s);
    }
    return out;
}

}  // namespace xlsread
