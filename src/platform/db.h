#pragma once
// Encrypted database files: one Connection per handler, prepared statements
// with bound values, and scoped transactions. sqlite3.h stays out of here.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace db {

// Carries the engine's message; windows show it after "Error: ".
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

class Connection;

// A prepared statement. Parameters are numbered from 1 (or named ":x").
// Columns are numbered from 0.
class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    Statement& bind(int index, const QVariant& value);
    Statement& bind(const QString& name, const QVariant& value);
    Statement& bindAll(const QVariantList& values);

    // Advances to the next row: true while there is one. A statement that
    // returns no rows runs to its end on the first call.
    bool step();
    void reset();  // ready to run again, bindings kept

    int columnCount() const;
    QString columnName(int col) const;
    int columnIndex(const QString& name) const;  // -1 when absent

    bool isNull(int col) const;
    QVariant value(int col) const;  // null, qlonglong, double, QString or QByteArray
    QVariant value(const QString& name) const;
    QString text(int col) const;    // "" for null
    QString text(const QString& name) const;
    // The column's UTF-8 text without a copy, valid until the next step or
    // reset; empty for null. For readers of many rows.
    QByteArrayView utf8(int col) const;
    double real(int col) const;     // 0 for null
    double real(const QString& name) const;
    qint64 integer(int col) const;  // 0 for null
    qint64 integer(const QString& name) const;

private:
    friend class Connection;
    struct Impl;
    explicit Statement(std::unique_ptr<Impl> d);
    std::unique_ptr<Impl> d;
};

// Tests: told the path of every database file opened from now on (an empty
// function: none), to learn what a window reads.
void setOpenObserver(std::function<void(const QString& path)> observer);

class Connection {
public:
    enum class Mode { OpenExisting, Create };

    Connection();
    // Opens the file keyed with the password; throws Error when the file is
    // missing (OpenExisting), is not a database or the key does not match.
    Connection(const QString& path, const QString& key, Mode mode = Mode::OpenExisting);
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    ~Connection();

    void open(const QString& path, const QString& key, Mode mode = Mode::OpenExisting);
    void close();
    bool isOpen() const;
    QString path() const;

    // Runs one or more statements without parameters.
    void exec(const QString& sql);
    // Runs one statement with bound values; returns the rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    Statement prepare(const QString& sql);
    // First column of the first row, or a null QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    qint64 lastInsertRowId() const;
    int changes() const;

    bool tableExists(const QString& name);
    QStringList columnNames(const QString& table);

    // Another encrypted file under a schema name, for work that spans two files.
    void attach(const QString& path, const QString& key, const QString& alias);
    void detach(const QString& alias);

    // Re-encrypts the open file under a new key.
    void rekey(const QString& newKey);

    bool inTransaction() const;
    // Opened for reading only: the file is marked read-only or cannot be
    // written here. Every write is refused with a message naming the file.
    bool isReadOnly() const;

private:
    friend class Statement;
    friend class Transaction;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Rolls back in its destructor unless committed. Nested use takes a savepoint.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& c_;
    QString savepoint_;
    bool done_ = false;
};

// How long an open or a statement waits for a file that another connection
// or process holds (milliseconds) before it says the file is busy. Applies
// to connections opened from then on.
void setBusyTimeout(int ms);
int busyTimeout();

// Case- and accent-insensitive folding used by the "ES" collation and the
// fold() SQL function: "Núñez" and "nuñez" compare equal.
QString foldSpanish(const QString& s);
int compareSpanish(const QString& a, const QString& b);

}  // namespace db
