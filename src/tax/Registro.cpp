#include "tax/Registro.h"

#include "platform/cp1252.h"
#include "tax/FNum.h"

namespace agencia {

void Registro::rechaza(const QString& campo, const QString& porque) const {
    throw ErrorRegistro(QStringLiteral("El campo \"") + campo + QStringLiteral("\" ") + de_ + QStringLiteral(" ") + porque);
}

void Registro::comprueba(const QString& valor, int ancho, const QString& campo) const {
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
    r_ += valor.rightJustified(ancho, QLatin1Char('0'));
    return *this;
}

Registro& Registro::importe(double valor, int ancho, const QString& campo) {
    const QString f = FNum(valor, ancho - 2);
    if (f.isEmpty())
        rechaza(campo, QStringLiteral("no cabe en el archivo de la Agencia Tributaria: el importe tiene demasiadas cifras."));
    r_ += f;
    return *this;
}

Registro& Registro::blancos(int n) {
    r_ += QString(n, QLatin1Char(' '));
    return *this;
}

QByteArray Registro::linea(int largo) const {
    if (r_.size() != largo)
        throw ErrorRegistro(QStringLiteral("El registro %1 tiene %2 caracteres en lugar de %3.").arg(de_).arg(r_.size()).arg(largo));
    return cp1252::encode(r_) + "\r\n";
}

}  // namespace agencia
