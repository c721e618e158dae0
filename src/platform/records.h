#pragma once
// Fixed-record files: random-access records of space-padded Windows-1252
// text, little-endian doubles and integers, numbered from 1, no header.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

namespace records {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

enum class Kind { Text, Double, Int16, Int32 };

struct Field {
    QString name;
    Kind kind = Kind::Text;
    int length = 0;  // bytes of a text field; numbers have their own size
    int count = 1;   // elements of a numeric array (a budget line's 13 doubles)
};

// The fields of a record, in order and without gaps. Cheap to copy.
class Layout {
public:
    Layout(std::initializer_list<Field> fields);
    explicit Layout(std::vector<Field> fields);
    int recordLength() const;
    const std::vector<Field>& fields() const;
    // Offset and field of a name; throws Error for an unknown name.
    std::pair<int, const Field*> find(const QString& name) const;

private:
    struct Data;
    std::shared_ptr<const Data> d_;
};

class Record {
public:
    // A blank record: text fields all spaces, numbers zero.
    explicit Record(const Layout& layout);
    const Layout& layout() const { return layout_; }

    // The text as stored, padding included (callers trim where they mean to).
    QString text(const QString& field) const;
    // Written in Windows-1252, cut to the field's width or padded with spaces.
    void setText(const QString& field, const QString& value);
    double number(const QString& field, int index = 0) const;
    void setNumber(const QString& field, double value, int index = 0);
    qint32 integer(const QString& field, int index = 0) const;
    void setInteger(const QString& field, qint32 value, int index = 0);

    const QByteArray& bytes() const { return bytes_; }
    // Bytes read from a file; a short tail keeps the blank record's bytes.
    void setBytes(const QByteArray& bytes);

private:
    int numericOffset(const QString& field, int index, Kind* kind) const;
    Layout layout_;
    QByteArray bytes_;
};

// How a file length that is not a whole number of records counts.
enum class Counting {
    Whole,    // the partial tail is left out
    Rounded,  // a tail of more than half a record counts (halves to even)
};

// Tests: told the path of every record file opened from now on (an empty
// function: none), to learn what a window reads.
void setOpenObserver(std::function<void(const QString& path)> observer);

// One open record file. Opening for writing creates a missing file; a
// read-only missing file counts no records.
class File {
public:
    enum class Mode { ReadWrite, ReadOnly };
    File(const QString& path, Layout layout, Mode mode = Mode::ReadWrite);
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Throws Error for a file of more records than an int counts.
    int count(Counting counting = Counting::Whole) const;
    // Record n (from 1). A record that starts beyond the end is an error.
    Record read(int n) const;
    // Writes record n; beyond the end the file grows, a gap with blank records.
    void write(int n, const Record& record);
    void append(const Record& record);
    Record blank() const { return Record(layout_); }

private:
    QString path_;
    Layout layout_;
    mutable QFile file_;
    bool missing_ = false;
};

// The whole file; a missing file has no records. A file of more than
// maxRecords records (a list a user or another program made, not ours) is
// refused with Error before anything is read, so it cannot exhaust memory.
std::vector<Record> readAll(const QString& path, const Layout& layout, Counting counting = Counting::Whole,
                            int maxRecords = 1000000);
// Writes the whole list to a temporary file of the same folder, then puts it
// in place with a rename, so that no reader ever finds half a list.
void writeAll(const QString& path, const Layout& layout, const std::vector<Record>& records);
// Throws Error when writeAll could not replace the file: the file is marked
// read-only (for everyone: even an administrator's copy keeps it so) or its
// folder takes no new file. Lets a caller stop before it changes anything
// that the list stands for.
void checkWritable(const QString& path);

// The hidden temporaries writeAll leaves when a kill cuts a write short
// (".Selan.dat.<random>.tmp"): those of the folder's lists (.dat and .prt
// files), of that exact shape, go. One younger than a minute stays: another
// copy of the program sharing the folder may be writing it now. Returns how
// many went.
int removeLeftovers(const QString& folder);

}  // namespace records
