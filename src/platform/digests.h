#pragma once
// Signed digest lists: a text of "<sha-256 in hex>  <file name>" lines whose
// exact bytes carry a detached Ed25519 signature of the publisher. What a
// list names may be trusted only when its bytes match.

#include <QByteArray>
#include <QString>
#include <map>
#include <stdexcept>

namespace digests {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The SHA-256 of a file's bytes; throws Error when it cannot be read.
QByteArray sha256File(const QString& path);

// The publisher's public key from its 64 hexadecimal digits; throws Error
// for anything else (an empty text included).
QByteArray publicKey(const QString& hex);

// Whether signature (64 bytes) is the key's signature of message.
bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& key);

class SignedList {
public:
    // Checks the signature first, then reads the lines; throws Error when
    // the signature does not match or a line is not "<64 hex digits> <name>"
    // (one or two spaces, sha256sum's "*" allowed) or a name repeats.
    SignedList(const QByteArray& text, const QByteArray& signature, const QByteArray& key);

    bool contains(const QString& name) const { return digests_.count(name) != 0; }
    // Throws Error when the name is not listed or its digest differs.
    void check(const QString& name, const QByteArray& sha256) const;
    void checkFile(const QString& name, const QString& path) const { check(name, sha256File(path)); }

private:
    std::map<QString, QByteArray> digests_;
};

}  // namespace digests
