/*
 * Builds one fixed-width record for the tax agency's files and runs the filing checks that the
 * returns share. Field calls append to r_ in the order they are made, so the order of calls is the
 * layout of the record, and linea closes it once its length is right. A value that does not fit
 * throws ErrorRegistro, while the Comprobar functions return a Fallo for the first rule broken, or
 * nothing, and leave showing it to the caller.
 */
#include "tax/Registro.h"

#include "platform/cents.h"
#include "platform/cp1252.h"
#include "tax/FNum.h"

namespace agencia {

void Registro::rechaza(const QString& campo, const QString& porque) const {
    throw ErrorRegistro(QStringLiteral("El campo \"") + campo + QStringLiteral("\" ") + de_ + QStringLiteral(" ") + porque);
}

void Registro::comprueba(const QString& valor, int ancho, const QString& campo) const {
    // Must come before the padding: leftJustified and rightJustified leave a longer string uncut,
    // so 10 characters in a field of 9 would shift the fields after it.
    if (valor.size() > ancho)
        rechaza(campo, QStringLiteral("no cabe en el archivo de la Agencia Tributaria: tiene más de %1 caracteres.")
                           .arg(ancho));
    if (!cp1252::canEncode(valor))
        rechaza(campo, QStringLiteral("tiene caracteres que el archivo de la Agencia Tributaria no admite."));
}

Registro& Registro::texto(const QString& valor, int ancho, const QString& campo) {
    comprueba(valor, ancho, campo);
    r_ += valor.leftJustified(ancho, QLatin1Char(' '));
    return *this;
}

Registro& Registro::digitos(const QString& valor, int ancho, const QString& campo) {
    comprueba(valor, ancho, campo);
    // An empty value becomes zeros over the whole width: "0000" for a width of 4.
    r_ += valor.rightJustified(ancho, QLatin1Char('0'));
    return *this;
}

Registro& Registro::importe(double valor, int ancho, const QString& campo) {
    // FNum is given the width less two, so a field 15 wide asks for 13. An empty result means that
    // the amount has too many digits.
    const QString f = FNum(valor, ancho - 2);
    if (f.isEmpty())
        rechaza(campo, QStringLiteral("no cabe en el archivo de la Agencia Tributaria: el importe tiene demasiadas cifras."));
    r_ += f;
    return *this;
}

Registro& Registro::casilla(const Importe& valor, int ancho, const QString& campo) {
    if (valor) return importe(*valor, ancho, campo);
    // The same width as importe would fill, so the fields after an empty box keep their positions.
    r_ += QString(ancho, QLatin1Char('0'));
    return *this;
}

Registro& Registro::blancos(int n) {
    r_ += QString(n, QLatin1Char(' '));
    return *this;
}

QByteArray Registro::linea(int largo) const {
    // Measured before CR LF is added: a record of 500 characters leaves as 502 bytes, one byte per
    // character in Windows-1252.
    if (r_.size() != largo)
        throw ErrorRegistro(QStringLiteral("El registro %1 tiene %2 caracteres en lugar de %3.").arg(de_).arg(r_.size()).arg(largo));
    return cp1252::encode(r_) + "\r\n";
}

bool Marcada(const QString& m) { return m == QLatin1String("X"); }
bool MarcadaX(const QString& m) { return m.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0; }

bool Cuenta::corta() const {
    for (int i = 0; i < 4; ++i)
        if (p[i]->size() < largo[i]) return true;
    return false;
}
bool Cuenta::ceros() const {
    // Compared at full length: "0000" counts for the bank, while "000" is caught by corta instead.
    for (int i = 0; i < 4; ++i)
        if (*p[i] == QString(largo[i], QLatin1Char('0'))) return true;
    return false;
}
bool Cuenta::algunDigito() const {
    for (int i = 0; i < 4; ++i)
        if (!p[i]->isEmpty()) return true;
    return false;
}

std::optional<qint64> Centimos(const Importe& v) {
    if (!v) return std::nullopt;
    return fmt::cents(*v);
}

std::optional<Fallo> ComprobarPago(const QString& efectivo, const QString& adeudo, const Cuenta& cuenta) {
    const QString campo = QStringLiteral("TDBText5(1)");
    if (Marcada(efectivo) && Marcada(adeudo))
        return Fallo{QStringLiteral("Consigne si la forma de pago es 'En efectivo' o 'Adeudo en cuenta'."),
                     QStringLiteral("TDBText1"), false};
    const QString veinte = QStringLiteral("Tiene que introducir los 20 dígitos de la cuenta corriente en la que desea "
                                          "que se le cargue el ingreso.");
    if (Marcada(adeudo) && (cuenta.corta() || cuenta.ceros())) return Fallo{veinte, campo};
    // One digit in one of the four parts is enough to refuse when the debit mark is empty.
    if (adeudo.isEmpty() && cuenta.algunDigito())
        return Fallo{QStringLiteral("Si no consigna ingreso con adeudo en cuenta no debe introducir ningún dígito en la "
                                    "cuenta corriente de ese apartado."),
                     campo};
    return std::nullopt;
}

std::optional<Fallo> ComprobarTitular(const Identificacion& d) {
    if (d.TDBT4.isEmpty())
        return Fallo{QStringLiteral("Debe introducir el NIF, si es persona física, o el CIF si es persona jurídica."),
                     QStringLiteral("TDBT4")};
    if (d.TDBT5[0].isEmpty())
        return Fallo{QStringLiteral("Debe introducir los apellidos, si es persona física, o el nombre o razón social si "
                                    "es persona jurídica."),
                     QStringLiteral("TDBT5(0)")};
    // at(0) relies on the empty NIF having been refused above. A NIF starting with "1" needs a
    // first name, one starting with "B" does not.
    if (d.TDBT5[1].isEmpty() && d.TDBT4.at(0).isDigit())
        return Fallo{QStringLiteral("Debe introducir el nombre si es persona física."), QStringLiteral("TDBT5(1)")};
    return std::nullopt;
}

QString MensajeEjercicio(int ejercicio) {
    return QStringLiteral("El ejercicio debe ser ") + QString::number(ejercicio) + QLatin1Char('.');
}

std::optional<Fallo> ComprobarModelo(int ejercicio, const QString& campo) {
    if (ejercicio >= 2010 && ejercicio <= 2011) return std::nullopt;
    return Fallo{QStringLiteral("No está incorporado el modelo del ejercicio ") + QString::number(ejercicio) +
                     QLatin1Char('.'),
                 campo};
}

}  // namespace agencia
