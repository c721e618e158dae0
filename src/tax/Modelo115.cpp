/*
 * Fills, checks, writes and prints the return of withholdings on property income, all over one
 * Datos115 record. LlenarMod115 sums the period's records and hands over to Calculo, which derives
 * the result and the amount to pay. Comprobar tests the record and returns the first failure, with
 * the name of the box concerned, or nothing when all is in order. Registro lays the same data out
 * as a fixed-width line without calling Comprobar, and Imprimir draws them on a page.
 */
#include "tax/Modelo115.h"

#include "platform/cents.h"
#include "platform/db.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "tax/Borrador.h"

#include <QStringList>

namespace modelo115 {

using agencia::Centimos;
using agencia::Marcada;

std::optional<Fallo> ComprobarPeriodo(const QDate& desde, const QDate& hasta) {
    if (desde > hasta) return Fallo{QStringLiteral("La fecha inicial debe ser menor o igual que la final."), QString()};
    if (desde.year() != hasta.year())
        return Fallo{QStringLiteral("La fecha inicial y final deben pertenecer al mismo año."), QString()};
    return std::nullopt;
}

QString CodigoTrimestre(const QDate& desde, const QDate& hasta) {
    // A quarter runs from the first day of January, April, July or October to the last day of its
    // third month; other ranges give an empty code. From 1 April, three months on less a day is 30
    // June, and (4 + 2) / 3 makes "2T".
    if (desde.day() != 1 || (desde.month() - 1) % 3 != 0 || hasta.year() != desde.year()) return {};
    if (hasta != desde.addMonths(3).addDays(-1)) return {};
    return QStringLiteral("%1T").arg((desde.month() + 2) / 3);
}

void LlenarMod115(db::Connection& c, const QDate& desde, const QDate& hasta, Datos115& d) {
    auto st = c.prepare(QStringLiteral("SELECT SUM(Base), SUM(Retencion) FROM DatosIVA "
                                       "WHERE L347 = 0 AND TipOp = 'A' AND Fecha BETWEEN ?1 AND ?2"));
    st.bind(1, desde.toString(Qt::ISODate)).bind(2, hasta.toString(Qt::ISODate));
    if (st.step()) {
        // SUM gives null when no record matches, taken here as zero. TDBN3[3], the deduction, is
        // not touched, so a refill keeps what was entered there.
        d.TDBN3[1] = st.isNull(0) ? 0.0 : st.real(0);
        d.TDBN3[2] = st.isNull(1) ? 0.0 : st.real(1);
    }
    Calculo(d);
}

// TDBN3[4] is [2] less [3], or zero when that is negative, and is copied over whatever stood in
// kI. So 190,00 less 50,00 gives 140,00 in both, and 190,00 less 200,00 gives zero.
void Calculo(Datos115& d) {
    for (int i : {1, 2, 3})
        if (!d.TDBN3[i]) d.TDBN3[i] = 0.0;
    d.TDBN3[4] = *d.TDBN3[2] - *d.TDBN3[3];
    if (fmt::cents(*d.TDBN3[4]) < 0) d.TDBN3[4] = 0.0;
    d.TDBN3[kI] = d.TDBN3[4];
}

std::optional<Fallo> Comprobar(const Datos115& d, int ejercicio) {
    if (auto f = agencia::ComprobarModelo(ejercicio, QString())) return f;
    if (d.TDBNL1.size() < 5)
        return Fallo{QStringLiteral("El código de la Administración debe consignarse con 5 cifras."), QStringLiteral("TDBNL1")};
    if (!d.TDBNL2 || *d.TDBNL2 != ejercicio) return Fallo{agencia::MensajeEjercicio(ejercicio), QStringLiteral("TDBNL2")};
    static const QStringList periodos = {
        QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T"), QStringLiteral("4T"),
        QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
        QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"),
        QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")};
    if (!periodos.contains(d.TDBT3))
        return Fallo{QStringLiteral("El periodo debe ser '1T', '2T', '3T' o '4T', si es trimestral o '01', '02' ... "
                                    "'12', si es mensual."),
                     QStringLiteral("TDBT3")};
    if (auto f = agencia::ComprobarTitular(d)) return f;
    // A comparison with an empty box is false, as on the form.
    const auto r = Centimos(d.TDBN3[4]), I = Centimos(d.TDBN3[kI]);
    const QString importe = QStringLiteral("TDBN3(22)");
    // Cents are compared, so the binary fractions of a double cannot raise a false difference;
    // 140,00 against 139,99 is 14000 against 13999 and fails.
    if (r && I && *r != *I)
        return Fallo{QStringLiteral("Si el resultado  es positivo debe consignarlo en la casilla de Importe a ingresar."),
                     importe};
    if (r && *r != 0 && !Marcada(d.TDBText1) && !Marcada(d.TDBText2))
        return Fallo{QStringLiteral("Si el resultado  es distinto de cero debe marcar con una 'X' la forma de pago."),
                     QStringLiteral("TDBText1")};
    // The account's parts are at index 1; index 0 of TDBText8 holds something else, the receipt
    // number that Registro writes.
    const agencia::Cuenta adeudo{{&d.TDBText5[1], &d.TDBText6[1], &d.TDBText7[1], &d.TDBText8[1]}};
    if (auto f = agencia::ComprobarPago(d.TDBText1, d.TDBText2, adeudo)) return f;
    // A negative amount gets this far when the result box is empty or holds the same negative
    // value.
    if (I && *I < 0)
        return Fallo{QStringLiteral("El importe del Ingreso consignado no puede ser menor que cero."), importe};
    return std::nullopt;
}

// Fields are appended in order, each at its given width, so a changed width or a moved call shifts
// whatever follows. The widths add up to 751, the length given to linea: 700 up to the end of the
// long run of blanks, then 51 for the payment and the date.
QByteArray Registro(const Datos115& d) {
    agencia::Registro e(QStringLiteral("del modelo 115"));
    e.texto(QStringLiteral("11501 "), 6, QString());
    e.texto(d.TDBN3[kI] ? QStringLiteral("I") : QStringLiteral("N"), 1, QString());
    e.texto(d.TDBNL1, 5, QStringLiteral("Código Admon"));
    e.texto(d.TDBT4, 9, QStringLiteral("N.I.F."));
    e.blancos(4);
    e.texto(d.TDBT5[0], 30, QStringLiteral("Apellidos o razón social"));
    e.texto(d.TDBT5[1], 15, QStringLiteral("Nombre"));
    struct Campo {
        int ancho;
        const char* nombre;
    };
    static const Campo domicilio[] = {{2, "Calle/Pza./Avda"}, {17, "Nombre de la vía pública"}, {4, "Número"},
                                      {2, "Esc."},            {2, "Piso"},                       {2, "Pta."},
                                      {9, "Teléfono"},        {20, "Municipio"},                 {15, "Provincia"},
                                      {5, "Cód. Postal"}};
    // Domicilio is read from index 2 on: the street type is Domicilio[2] and the postal code
    // Domicilio[11].
    for (int i = 0; i < 10; ++i)
        e.texto(d.Domicilio[i + 2], domicilio[i].ancho, QString::fromUtf8(domicilio[i].nombre));
    e.texto(d.TDBNL2 ? QString::number(*d.TDBNL2) : QString(), 4, QStringLiteral("Ejercicio"));
    e.texto(d.TDBT3, 2, QStringLiteral("Periodo"));
    e.digitos(d.TDBText11, 6, QStringLiteral("Nº de perceptores"));
    // Labels run one ahead of the indexes: TDBN3[1] is named Casilla 2 and TDBN3[4] Casilla 5.
    for (int i = 1; i <= 4; ++i) e.casilla(d.TDBN3[i], 13, QStringLiteral("Casilla %1").arg(i + 1));
    e.blancos(16);
    e.texto(d.TDBText8[0], 13, QStringLiteral("Nº de justificante"));
    e.blancos(459);
    e.texto(d.TDBText1, 1, QStringLiteral("En efectivo"));
    e.texto(d.TDBText2, 1, QStringLiteral("Adeudo en cuenta"));
    e.casilla(d.TDBN3[kI], 13, QStringLiteral("Importe"));
    e.texto(d.TDBText5[1], 4, QStringLiteral("Entidad"));
    e.texto(d.TDBText6[1], 4, QStringLiteral("Sucursal"));
    e.texto(d.TDBText7[1], 2, QStringLiteral("DC"));
    e.texto(d.TDBText8[1], 10, QStringLiteral("Número de cuenta"));
    e.texto(d.TDBText9.trimmed(), 2, QStringLiteral("Día"));
    e.texto(d.TDBText4, 10, QStringLiteral("Mes"));
    e.texto(d.TDBText10.trimmed(), 4, QStringLiteral("Año"));
    return e.linea(751);
}

void Imprimir(const Datos115& d, const QDate& desde, const QDate& hasta, const QString& empresa, printer::PageSurface& p) {
    borrador::Pagina g(p);
    borrador::Cabecera(g, QStringLiteral("Modelo 115"), empresa,
                       QStringLiteral("Periodo: ") + fmt::formatDate(desde, QStringLiteral("Short Date")) +
                           QStringLiteral(" a ") + fmt::formatDate(hasta, QStringLiteral("Short Date")),
                       10);
    // Bold stays set on the surface until it is switched off below, before the figures.
    p.setFontBold(true);
    g.texto(1000, QStringLiteral("Retenciones de capital inmobiliario"));
    g.fin();
    g.baja(600);
    p.setFontBold(false);
    g.linea(QStringLiteral("Nº de perceptores"), d.TDBText11);
    const char* const lineas[] = {"Base de las retenciones e ingresos a cuenta", "Retenciones e ingresos a cuenta",
                                  "A deducir (en caso de declaración complementaria)", "Resultado a ingresar"};
    for (int i = 0; i < 4; ++i) {
        g.baja(200);
        g.linea(QString::fromUtf8(lineas[i]), d.TDBN3[i + 1]);
    }
    g.baja(200);
    p.EndDoc();
}

}  // namespace modelo115
