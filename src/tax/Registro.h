#pragma once
// A fixed-width record of the tax agency's files, field by field: a value
// that has no field of its size, or a character Windows-1252 cannot hold, is
// refused with a message naming the field, so that no record is ever shorter
// or longer than its size.

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

namespace agencia {

using Importe = std::optional<double>;  // an amount box of a return: empty is not 0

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
    // An amount box of a return: width zeros when it is empty.
    Registro& casilla(const Importe& valor, int ancho, const QString& campo);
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

// What the filing checks of the returns share.

// The payment and the signature of every return: cash, direct debit, the
// accounts ([1] the payment's; 303 has its refund account at [0], 130 and
// 115 the earlier return's receipt number in TDBText8[0]), place and date.
struct Pago {
    QString TDBText1, TDBText2;
    QString TDBText5[2], TDBText6[2], TDBText7[2], TDBText8[2];
    QString TDBText3, TDBText9, TDBText4, TDBText10;
};

// The identification at the top of every return's page.
struct Identificacion {
    std::optional<int> TDBNL2;  // year
    QString TDBT3;              // period
    QString TDBT4;              // NIF
    QString TDBT5[2];           // surnames or company name, first name
};

// A refused filing check: its message and the field to put the focus on.
struct Fallo {
    QString mensaje;
    QString campo;  // the window's field name: "TDBT3", "TDBN3(26)", ...; "" keeps the focus
    bool icono = true;
};

// Exactly "X"; "X" in either case.
bool Marcada(const QString& m);
bool MarcadaX(const QString& m);

// The four parts of a bank account (bank, branch, check digits, number).
struct Cuenta {
    const QString* p[4];
    static constexpr int largo[4] = {4, 4, 2, 10};
    bool corta() const;        // a part is shorter than its length
    bool ceros() const;        // a part is all zeros
    bool algunDigito() const;  // any part holds something
};

// Cents of a box; empty stays empty, so a comparison with it is false.
std::optional<qint64> Centimos(const Importe& v);

// The checks of the payment block that every return makes, in their order:
// both marks, the account of a direct debit, digits without one.
std::optional<Fallo> ComprobarPago(const QString& efectivo, const QString& adeudo, const Cuenta& cuenta);

// The NIF, the surnames or company name and, for a NIF that begins with a
// digit, the first name, with the messages of 303 and 115.
std::optional<Fallo> ComprobarTitular(const Identificacion& d);

// "El ejercicio debe ser <año>." and "No está incorporado el modelo del
// ejercicio <año>." (only the years whose forms the system carries).
QString MensajeEjercicio(int ejercicio);
std::optional<Fallo> ComprobarModelo(int ejercicio, const QString& campo);

}  // namespace agencia
