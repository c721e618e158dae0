/*
 * Maps named, typed fields onto fixed-length byte records and moves those records between memory
 * and disk. A Layout turns a list of fields into offsets and a record length; a Record holds one
 * buffer of that length and converts a value whenever a field is read or set; a File turns record
 * numbers into byte positions. readAll goes through a File record by record, while writeAll joins
 * the bytes of its records and replaces the file in one step. Unknown fields, values out of range
 * and files that cannot be opened are thrown as Error.
 */
#include "platform/records.h"

#include "platform/cp1252.h"
#include "platform/files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace records {

// what() holds UTF-8, which toStdString() produces and message() decodes, so accents in the text
// survive the trip.
Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

// The bytes of the whole field, not of one element: a Double with count 13 takes 104.
// numericOffset divides by count to get back to the element.
int sizeOf(const Field& f) {
    switch (f.kind) {
    case Kind::Text: return f.length;
    case Kind::Double: return 8 * f.count;
    case Kind::Int16: return 2 * f.count;
    case Kind::Int32: return 4 * f.count;
    }
    return 0;
}

// Names the file without its folder: the action, the file's name, then the reason.
QString fileError(const QString& what, const QString& path, const QString& why) {
    return what + QStringLiteral(" ") + QFileInfo(path).fileName() + QStringLiteral(": ") + why;
}

}  // namespace

// The two vectors run in parallel: offsets[i] is where fields[i] starts. Copies of a Layout share
// one Data, which is not changed once the constructor has finished.
struct Layout::Data {
    std::vector<Field> fields;
    std::vector<int> offsets;
    int length = 0;
};

Layout::Layout(std::initializer_list<Field> fields) : Layout(std::vector<Field>(fields)) {}

Layout::Layout(std::vector<Field> fields) {
    auto d = std::make_shared<Data>();
    for (Field& f : fields) {
        // Text is sized by length and numbers by count, so each kind is checked on its own member.
        // A count of 0 must not get in, since numericOffset divides by it.
        if (f.kind == Kind::Text ? f.length <= 0 : f.count <= 0)
            throw Error(QStringLiteral("Campo de registro sin tamaño: ") + f.name);
        // The length so far is the start of this field, so it is stored before the field is added.
        // Text of 10 bytes, one Double and one Int16 start at 0, 10 and 18, and the record takes
        // 20: nothing is aligned.
        d->offsets.push_back(d->length);
        d->length += sizeOf(f);
    }
    d->fields = std::move(fields);
    d_ = std::move(d);
}

int Layout::recordLength() const {
    return d_->length;
}

const std::vector<Field>& Layout::fields() const {
    return d_->fields;
}

// A linear search by exact spelling, case included; of two fields with one name the first is
// found. The pointer leads into the shared Data and holds only while some copy of this Layout
// lives.
std::pair<int, const Field*> Layout::find(const QString& name) const {
    for (size_t i = 0; i < d_->fields.size(); ++i)
        if (d_->fields[i].name == name)
            return {d_->offsets[i], &d_->fields[i]};
    throw Error(QStringLiteral("Campo de registro desconocido: ") + name);
}

// Zero bytes already read as 0 in the numeric kinds, so only the text fields need filling, with
// spaces.
Record::Record(const Layout& layout) : layout_(layout), bytes_(layout.recordLength(), '\0') {
    for (const Field& f : layout.fields())
        if (f.kind == Kind::Text)
            bytes_.replace(layout.find(f.name).first, f.length, QByteArray(f.length, ' '));
}

// Copies the shorter of the two lengths and never resizes the buffer, so the layout's offsets stay
// inside it. Bytes past a short input keep what this record held before, which is blank only in a
// new record.
void Record::setBytes(const QByteArray& bytes) {
    const int n = qMin(bytes.size(), bytes_.size());
    std::memcpy(bytes_.data(), bytes.constData(), size_t(n));
}

QString Record::text(const QString& field) const {
    const auto [offset, f] = layout_.find(field);
    if (f->kind != Kind::Text)
        throw Error(QStringLiteral("El campo no es de texto: ") + field);
    return cp1252::decode(bytes_.mid(offset, f->length));
}

void Record::setText(const QString& field, const QString& value) {
    const auto [offset, f] = layout_.find(field);
    if (f->kind != Kind::Text)
        throw Error(QStringLiteral("El campo no es de texto: ") + field);
    // The cut is made on the encoded bytes, since the width is in bytes. After it the padding
    // below cannot be negative: "Enero" in a field of 8 gets 3 spaces. Replacing exactly f->length
    // bytes keeps the later fields in place.
    QByteArray b = cp1252::encode(value).left(f->length);
    b.append(QByteArray(f->length - b.size(), ' '));
    bytes_.replace(offset, f->length, b);
}

// The check shared by the numeric accessors: refuses text fields and bad indexes, and hands back
// the kind so that the caller knows how to encode. Element 2 of 13 doubles starting at 20 lies at
// 20 + 2 * (104 / 13) = 36.
int Record::numericOffset(const QString& field, int index, Kind* kind) const {
    const auto [offset, f] = layout_.find(field);
    if (f->kind == Kind::Text)
        throw Error(QStringLiteral("El campo no es numérico: ") + field);
    if (index < 0 || index >= f->count)
        throw Error(QStringLiteral("Índice fuera del campo ") + field + QStringLiteral(": ") + QString::number(index));
    *kind = f->kind;
    return offset + index * (sizeOf(*f) / f->count);
}

double Record::number(const QString& field, int index) const {
    Kind kind;
    const int at = numericOffset(field, index, &kind);
    const char* p = bytes_.constData() + at;
    switch (kind) {
    case Kind::Double: {
        // Fields may start at any byte, so the value is not read through a double pointer: the
        // bits are put in the machine's order as an integer, then copied into the double.
        const quint64 bits = qFromLittleEndian<quint64>(p);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    case Kind::Int16: return qFromLittleEndian<qint16>(p);
    case Kind::Int32: return qFromLittleEndian<qint32>(p);
    // Not reached: numericOffset has already thrown for text.
    case Kind::Text: break;
    }
    return 0;
}

void Record::setNumber(const QString& field, double value, int index) {
    Kind kind;
    const int at = numericOffset(field, index, &kind);
    char* p = bytes_.data() + at;
    switch (kind) {
    case Kind::Double: {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        qToLittleEndian(bits, p);
        break;
    }
    case Kind::Int16:
    case Kind::Int32: {
        // Whole numbers round as the classic conversion does, halves to even.
        const double r = std::nearbyint(value);
        const double lo = kind == Kind::Int16 ? -32768.0 : -2147483648.0;
        const double hi = kind == Kind::Int16 ? 32767.0 : 2147483647.0;
        // The range is tested after rounding: 32767.4 fits an Int16 as 32767, while 32767.5 rounds
        // to 32768 and throws. Written as a negation so that NaN, which fails both comparisons,
        // throws too instead of reaching the cast.
        if (!(r >= lo && r <= hi))
            throw Error(QStringLiteral("Desbordamiento en el campo ") + field + QStringLiteral(": ") +
                        QString::number(value));
        if (kind == Kind::Int16)
            qToLittleEndian(qint16(r), p);
        else
            qToLittleEndian(qint32(r), p);
        break;
    }
    case Kind::Text: break;
    }
}

// The first lookup only learns the kind, to refuse doubles; number() then repeats it and reads.
// Passing through a double loses nothing, as it holds any 32-bit integer exactly.
qint32 Record::integer(const QString& field, int index) const {
    Kind kind;
    numericOffset(field, index, &kind);
    if (kind == Kind::Double)
        throw Error(QStringLiteral("El campo no es entero: ") + field);
    return qint32(number(field, index));
}

// setNumber checks the range of the field's own kind, so 40000 in an Int16 field throws rather
// than wraps.
void Record::setInteger(const QString& field, qint32 value, int index) {
    Kind kind;
    numericOffset(field, index, &kind);
    if (kind == Kind::Double)
        throw Error(QStringLiteral("El campo no es entero: ") + field);
    setNumber(field, value, index);
}

static std::function<void(const QString&)>& openObserver() {
    static std::function<void(const QString&)> f;
    return f;
}

void setOpenObserver(std::function<void(const QString& path)> observer) { openObserver() = std::move(observer); }

File::File(const QString& path, Layout layout, Mode mode) : path_(path), layout_(std::move(layout)), file_(path) {
    // Told before the file is looked for, so the observer also hears of files that are missing or
    // fail to open.
    if (openObserver()) openObserver()(path);
    // A missing file is a state here, not an error: file_ stays closed, and count, read and write
    // each test missing_ before they use it. The state is settled now; a file created later is not
    // noticed by this object.
    if (mode == Mode::ReadOnly && !file_.exists()) {
        missing_ = true;
        return;
    }
    // ReadWrite keeps the existing contents, which WriteOnly by itself would truncate.
    if (!file_.open(mode == Mode::ReadOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite))
        throw Error(fileError(QStringLiteral("No se puede abrir el archivo"), path_, file_.errorString()));
}

int File::count(Counting counting) const {
    if (missing_)
        return 0;
    const qint64 size = file_.size();
    const qint64 len = layout_.recordLength();
    qint64 n = size / len;
    // Compares twice the tail with the record length to stay in whole numbers. With records of 100
    // bytes, 260 bytes count 3; 250 is a tie and stays at the even 2; 350 is a tie too and goes
    // from 3 to 4.
    if (counting == Counting::Rounded) {
        const qint64 rest = size % len;
        if (2 * rest > len || (2 * rest == len && n % 2 == 1))
            ++n;
    }
    if (n > std::numeric_limits<int>::max())
        throw Error(fileError(QStringLiteral("Demasiados registros en el archivo"), path_,
                              QString::number(n) + QStringLiteral(" registros.")));
    return int(n);
}

Record File::read(int n) const {
    const qint64 len = layout_.recordLength();
    // Widened before multiplying, since an int product would overflow in files over 2 GB.
    const qint64 at = qint64(n - 1) * len;
    // Only the start of the record has to lie within the file. With records of 100 bytes and a
    // file of 250, record 3 starts at 200 and can be read, although count() gives 2.
    if (n < 1 || missing_ || at >= file_.size())
        throw Error(fileError(QStringLiteral("No existe el registro ") + QString::number(n) + QStringLiteral(" en"),
                              path_, QStringLiteral("el archivo tiene ") + QString::number(count()) +
                                         QStringLiteral(" registros.")));
    // Starts from a blank record, so that a partial tail is completed with spaces and zeros.
    Record r(layout_);
    if (!file_.seek(at))
        throw Error(fileError(QStringLiteral("No se puede leer"), path_, file_.errorString()));
    r.setBytes(file_.read(len));
    return r;
}

void File::write(int n, const Record& record) {
    const qint64 len = layout_.recordLength();
    if (n < 1 || record.bytes().size() != len)
        throw Error(fileError(QStringLiteral("Registro no válido para"), path_, QString::number(n)));
    if (missing_ || !file_.isWritable())
        throw Error(fileError(QStringLiteral("No se puede escribir"), path_, QStringLiteral("abierto solo para leer")));
    const qint64 at = qint64(n - 1) * len;
    QByteArray bytes;
    // With records of 100 bytes and a file of 250, writing record 5 puts blanks at 200 and 300 and
    // the record at 400. Starting from the last whole record overwrites the partial tail, which
    // would otherwise shift what follows. When at equals the size there is no gap, and the other
    // branch just seeks.
    if (at > file_.size()) {
        // Fill the gap after the last whole record with blank records.
        const qint64 from = (file_.size() / len) * len;
        const QByteArray blank = Record(layout_).bytes();
        for (qint64 p = from; p < at; p += len)
            bytes += blank;
        if (!file_.seek(from))
            throw Error(fileError(QStringLiteral("No se puede escribir"), path_, file_.errorString()));
    } else if (!file_.seek(at)) {
        throw Error(fileError(QStringLiteral("No se puede escribir"), path_, file_.errorString()));
    }
    bytes += record.bytes();
    // QFile buffers what it is given, so a full disk may show only at the flush; both results have
    // to be tested.
    if (file_.write(bytes) != bytes.size() || !file_.flush())
        throw Error(fileError(QStringLiteral("No se puede escribir"), path_, file_.errorString()));
}

// Counts whole records only, so a partial tail is overwritten by the new record.
void File::append(const Record& record) {
    write(count() + 1, record);
}

std::vector<Record> readAll(const QString& path, const Layout& layout, Counting counting, int maxRecords) {
    File f(path, layout, File::Mode::ReadOnly);
    std::vector<Record> out;
    const int n = f.count(counting);
    if (n > maxRecords)
        throw Error(QStringLiteral("El archivo %1 tiene %2 registros y no puede tener más de %3: no es una lista válida.")
                        .arg(QFileInfo(path).fileName())
                        .arg(n)
                        .arg(maxRecords));
    out.reserve(size_t(n));
    // Under Rounded the last number may be a partial tail, which read() accepts and completes.
    for (int i = 1; i <= n; ++i)
        out.push_back(f.read(i));
    return out;
}

// A rename asks permission of the folder, not of the file it replaces, so a read-only list would
// be lost without this check. The mode bits are looked at as well as isWritable(), which is true
// for an administrator whatever the bits say. A file that does not exist yet depends on its folder
// alone.
void checkWritable(const QString& path) {
    const QFileInfo file(path);
    constexpr auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                               QFileDevice::WriteOther;
    if (file.exists() && (!(file.permissions() & writeBits) || !file.isWritable() || file.isDir()))
        throw Error(fileError(QStringLiteral("No se puede escribir"), path, QStringLiteral("el archivo es de solo lectura.")));
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        throw Error(fileError(QStringLiteral("No se puede escribir"), path,
                              QStringLiteral("no se pueden crear archivos en su carpeta.")));
}

void writeAll(const QString& path, const Layout& layout, const std::vector<Record>& records) {
    checkWritable(path);
    QByteArray bytes;
    bytes.reserve(qsizetype(records.size()) * layout.recordLength());
    for (const Record& r : records) {
        // Checked for the whole list before the disk is touched: one record of another length
        // would displace those after it.
        if (r.bytes().size() != layout.recordLength())
            throw Error(fileError(QStringLiteral("Registro no válido para"), path, QString()));
        bytes += r.bytes();
    }
    // Written whole under a hidden name beside the list (listings and
    // backups skip it, should a kill leave it), on disk, then renamed over,
    // so that no reader ever finds half a list.
    const QString temporal = files::hiddenBeside(path, QStringLiteral("tmp"));
    // A write the disk took only in part (full, or over a size limit) must
    // not be put in place.
    QString why;
    if (!files::writeNew(temporal, bytes, &why))
        throw Error(fileError(QStringLiteral("No se puede escribir"), path, why));
    // The renamed file keeps its own permissions, so the old list's are copied to it first;
    // otherwise each save could change who may open the list.
    if (QFileInfo::exists(path)) QFile::setPermissions(temporal, QFile::permissions(path));
    // Either way the temporary goes and the old list stays. Error derives from std::exception, so
    // it is caught first and passes unchanged; other exceptions become an Error, to leave callers
    // one type to catch.
    try {
        files::replace(temporal, path);
    } catch (const Error&) {
        QFile::remove(temporal);
        throw;
    } catch (const std::exception& e) {
        QFile::remove(temporal);
        throw Error(QString::fromUtf8(e.what()));
    }
}

int removeLeftovers(const QString& folder) {
    // files::hiddenBeside's names with writeAll's suffix: "." + the list's
    // name + "." + a random number in base 36 + ".tmp".
    static const QRegularExpression shape(QStringLiteral("^\\.[^/]+\\.(?i:dat|prt)\\.[0-9a-z]{1,13}\\.tmp$"));
    // A file dated later than this limit stays, one with a date in the future included.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    int n = 0;
    for (const QFileInfo& f :
         QDir(folder).entryInfoList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System)) {
        // The ".*.tmp" filter is only a first sieve: ".notas.tmp" passes it but lacks the list's
        // extension and the random part, so it is kept.
        if (f.isSymLink() || !shape.match(f.fileName()).hasMatch()) continue;
        if (f.lastModified() > before) continue;
        // Counts only what really went; a file that cannot be removed is passed over without an
        // error.
        if (QFile::remove(f.filePath())) ++n;
    }
    return n;
}

}  // namespace records
