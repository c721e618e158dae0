#pragma once
// A fixed-width record of the tax agency's files, field by field: a value
// that has no field of its size, or a character Windows-1252 cannot hold, is
// refused with a message naming the field, so that no record is ever shorter
// or longer than its size.

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace agencia {

class ErrorRegistro : public std::runtime_error {
public:
    explicit ErrorRegistro(const QString& m) : std::runtime_error(m.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

class Registro {
public:
    // de: whose record it is, for the messages ("del declarante", "del Declarado 3").
    explicit Registro(QString de) : de_(std::move(de)) {}

    // The value, then blanks up to the width.
    Registro& texto(const QString& valor, int ancho, const QString& campo);
    // Zeros on the left up to the width, then the value.
    Registro& digitos(const QString& valor, int ancho, const QString& campo);
    // The FNum field of width + 2 characters.
    Registro& importe(double valor, int ancho, const QString& campo);
    Registro& blancos(int n);

    int size() const { return int(r_.size()); }
    // The record in Windows-1252 with CR LF; it must be exactly largo long.
    QByteArray linea(int largo) const;

private:
    [[noreturn]] void rechaza(const QString& campo, const QString& porque) const;
    void comprueba(const QString& valor, int ancho, const QString& campo) const;

    QString de_;
    QString r_;
};

}  // namespace agencia
