/*
 * Fills, derives, checks and writes out a VAT return whose boxes live in three arrays of Datos303.
 * Casilla translates a box number of the form into its place there; Registro goes through it,
 * while Calculo and Comprobar use the array indices directly. LlenarMod303 reads the period's sums
 * from the database and ends in Calculo. Comprobar relies on up-to-date totals and may pad the
 * period in place, so it belongs after Calculo and before Registro.
 */
#include "tax/Modelo303.h"

#include "platform/cents.h"
#include "platform/db.h"
#include "platform/format.h"
#include "tax/Agencia.h"

#include <QStringList>
#include <cmath>
#include <map>

namespace modelo303 {

namespace {

// Place in TDBN3 of boxes 20 to 50 and the amount paid in. Boxes 22 to 36 form a straight run,
// from index 8 to 22; the others are listed singly because the array leaves the form's order
// there. Any other number, 1 to 19 included, gives -1.
int indiceN3(int casilla) {
    switch (casilla) {
    case 20: return 6;
    case 21: return 7;
    case 37: return 23;
    case 38: return 27;
    case 39: return 30;
    case 40: return 28;
    case 41: return 29;
    case 42: return 31;
    case 43: return 36;
    case 44: return 37;
    case 45: return 32;
    case 46: return 24;
    case 47: return 25;
    case 48: return 26;
    case 49: return 33;
    case 50: return 34;
    case kCasillaI: return 35;
    default: return casilla >= 22 && casilla <= 36 ? casilla - 14 : -1;
    }
}

double val(const Importe& v) { return v.value_or(0.0); }

}  // namespace

Importe& Casilla(Datos303& d, int casilla) {
    if (casilla >= 1 && casilla <= 18) {
        // Boxes 1 to 18 are six rows of base, rate and quota. For box 8, (8 - 1) / 3 is 2 with
        // remainder 1, so it is the rate of the third row, TDBN2[2].
        const int fila = (casilla - 1) / 3;
        switch ((casilla - 1) % 3) {
        case 0: return d.TDBN1[fila];
        case 1: return d.TDBN2[fila];
        default: return d.TDBN3[fila];
        }
    }
    if (casilla == 19) return d.TDBN1[6];
    const int i = indiceN3(casilla);
    if (i < 0) throw std::out_of_range("casilla");
    return d.TDBN3[i];
}

// The cast lets both forms share one mapping. Nothing is written through it, and the box is
// returned as a copy.
Importe Casilla(const Datos303& d, int casilla) { return Casilla(const_cast<Datos303&>(d), casilla); }

QString CodigoPeriodo(const QDate& desde, const QDate& hasta) {
    if (!desde.isValid() || !hasta.isValid() || desde.day() != 1) return {};
    // hasta closes the month when the day after it falls in another one, which also settles
    // February in leap years. 1 to 31 March gives "03".
    if (desde.month() == hasta.month() && hasta.addDays(1).month() != hasta.month())
        return QStringLiteral("%1").arg(desde.month(), 2, 10, QLatin1Char('0'));
    // Fixed end days are enough here, since no quarter ends in February.
    struct Trimestre { int mes, finMes, finDia; const char* codigo; };
    static const Trimestre t[] = {{1, 3, 31, "1T"}, {4, 6, 30, "2T"}, {7, 9, 30, "3T"}, {10, 12, 31, "4T"}};
    for (const auto& q : t)
        if (desde.month() == q.mes && hasta.month() == q.finMes && hasta.day() == q.finDia)
            return QString::fromLatin1(q.codigo);
    return {};
}

namespace {

struct Suma {
    double porcentaje = 0;
    Importe base, cuota;
};

// A NULL leaves the sum empty instead of making it 0. LlenarMod303 needs the difference: a rate
// with an empty base gets no row, and an empty supported quota leaves boxes 22 and 23 empty.
void acumula(Importe& a, const QVariant& v) {
    if (v.isNull()) return;
    a = a.value_or(0.0) + v.toDouble();
}

QString textoTipo(const QString& clase, const Suma& s) {
    return QStringLiteral("%1 %2%: base %3, cuota %4")
        .arg(clase, fmt::formatNumber(s.porcentaje, QStringLiteral("General Number")),
             fmt::formatNumber(val(s.base), QStringLiteral("Standard")),
             fmt::formatNumber(val(s.cuota), QStringLiteral("Standard")));
}

}  // namespace

// Replaces the six rate rows and boxes 22 and 23 and keeps the other entered boxes, so it can be
// run again for another period. The result is "" or a text naming the rates left out; in both
// cases the boxes are filled and totalled, without those rates.
QString LlenarMod303(db::Connection& c, const QDate& desde, const QDate& hasta, Datos303& d) {
    for (int i = 0; i < 6; ++i) d.TDBN1[i] = d.TDBN2[i] = d.TDBN3[i] = std::nullopt;
    d.TDBN3[8] = d.TDBN3[9] = std::nullopt;

    // One read of the period, by side, class and rate (in cents of a point).
    std::map<qint64, Suma> iva, recargo;
    Importe soportadoBase, soportadoCuota;
    auto st = c.prepare(QStringLiteral(
        "SELECT CP, ClaseIVA, Porcentaje, SUM(Base), SUM(Cuota) FROM DatosIVA "
        "WHERE LIVA = 1 AND Fecha BETWEEN ?1 AND ?2 AND CP IN ('C', 'P') GROUP BY CP, ClaseIVA, Porcentaje"));
    st.bind(1, desde.toString(Qt::ISODate)).bind(2, hasta.toString(Qt::ISODate));
    while (st.step()) {
        const QString cp = st.text(0), clase = st.text(1);
        // Rows with P feed one base and one quota whatever their rate, so they need no map; their
        // classes other than IVA are dropped.
        if (cp == QLatin1String("P")) {
            if (clase == QLatin1String("IVA")) {
                acumula(soportadoBase, st.value(3));
                acumula(soportadoCuota, st.value(4));
            }
            continue;
        }
        std::map<qint64, Suma>* m = clase == QLatin1String("IVA") ? &iva
                                    : clase == QLatin1String("Recargo") ? &recargo : nullptr;
        if (!m) continue;
        const double p = st.real(2);
        // Whole hundredths of a point make rates exact to compare: 16 becomes 1600 and 1.75
        // becomes 175, the form used in the lists given to llena.
        Suma& s = (*m)[fmt::cents(p)];
        s.porcentaje = p;
        acumula(s.base, st.value(3));
        acumula(s.cuota, st.value(4));
    }

    QStringList sinFila;
    // Places up to three rates from row fila on, in the order of tipos. With 18, 16, 8 and 7 per
    // cent present, rows 0 to 2 take the first three and 7 stays in m. The test for a full block
    // comes after the lookup, so the loop breaks off when a further rate with a base really needs
    // a row.
    auto llena = [&](std::map<qint64, Suma>& m, std::initializer_list<qint64> tipos, int fila, const QString& clase) {
        const int ultima = fila + 3;
        for (qint64 t : tipos) {
            auto it = m.find(t);
            if (it == m.end() || !it->second.base) continue;
            if (fila == ultima) break;  // left in m: reported below
            d.TDBN1[fila] = it->second.base;
            d.TDBN2[fila] = static_cast<double>(t) / 100.0;
            d.TDBN3[fila] = it->second.cuota;
            m.erase(it);
            ++fila;
        }
        // What is still in m found no row: the block was full or the rate is not in tipos. Rates
        // whose base and quota are both 0 in cents are not worth reporting.
        for (const auto& [k, s] : m)
            if (s.base && (fmt::cents(*s.base) != 0 || fmt::cents(val(s.cuota)) != 0))
                sinFila << textoTipo(clase, s);
    };
    // IVA takes boxes 1 to 9 and Recargo boxes 10 to 18. The order of a list decides which rates
    // win when more than three occur.
    llena(iva, {1800, 1600, 800, 700, 400}, 0, QStringLiteral("IVA"));
    llena(recargo, {400, 100, 50, 175}, 3, QStringLiteral("Recargo"));

    if (soportadoCuota) {
        d.TDBN3[8] = soportadoBase.value_or(0.0);
        d.TDBN3[9] = soportadoCuota;
    }
    Calculo(d);
    if (sinFila.isEmpty()) return {};
    return QStringLiteral("El IVA repercutido a estos tipos no tiene casilla en el modelo y no se ha incluido:\n") +
           sinFila.join(QLatin1Char('\n'));
}

// Derives boxes 21, 37, 38, 40, 46 and 48 in that order, as each step reads earlier results; empty
// boxes count as 0. It has to run after any change to an entered amount.
void Calculo(Datos303& d) {
    auto& n = d.TDBN3;
    double devengado = 0;
    for (int i = 0; i <= 6; ++i) devengado += val(n[i]);
    n[7] = devengado;
    double deducir = 0;
    // The quotas of boxes 23, 25, 27, 29 and 31 and of boxes 33 to 36.
    for (int i : {9, 11, 13, 15, 17, 19, 20, 21, 22}) deducir += val(n[i]);
    n[23] = deducir;
    n[27] = val(n[7]) - val(n[23]);
    // An empty box 39 stands for the whole of box 38, while a 0 written there makes box 40 zero.
    // With 1000 in box 21, 600 in box 37 and 50 in box 39, box 38 is 400 and box 40 is 200.
    n[28] = n[30] ? val(n[27]) * *n[30] / 100.0 : val(n[27]);
    n[24] = val(n[28]) - val(n[29]) + val(n[32]);
    n[26] = n[25] ? val(n[24]) - *n[25] : val(n[24]);
    // A positive result becomes the amount paid in and empties boxes 49 and 50. Otherwise the
    // payment marks and the debit account are wiped with the amount. A negative result is not
    // placed anywhere: the user puts it in 49 or 50, and Comprobar refuses it while both are
    // empty.
    if (fmt::cents(*n[26]) > 0) {
        n[33] = n[34] = std::nullopt;
        n[35] = n[26];
    } else {
        n[35] = std::nullopt;
        d.TDBText1.clear();
        d.TDBText2.clear();
        d.TDBText5[1].clear();
        d.TDBText6[1].clear();
        d.TDBText7[1].clear();
        d.TDBText8[1].clear();
    }
}

// Row 6 is shut out because TDBN1[6] is box 19, outside the rows of base, rate and quota. A rate
// of 18 on 1000 gives 180; with either one empty the quota keeps its value. Totals are not redone
// here, so Calculo has to follow.
void CuotaFila(Datos303& d, int fila) {
    if (fila < 0 || fila > 5) return;
    if (d.TDBN1[fila] && d.TDBN2[fila]) d.TDBN3[fila] = *d.TDBN2[fila] * *d.TDBN1[fila] / 100.0;
}

using agencia::Cuenta;
using agencia::Marcada;
using agencia::MarcadaX;

std::optional<Fallo> Comprobar(Datos303& d, int ejercicio) {
    if (!d.TDBNL2 || *d.TDBNL2 != ejercicio) return Fallo{agencia::MensajeEjercicio(ejercicio), QStringLiteral("TDBNL2")};
    if (auto f = agencia::ComprobarModelo(ejercicio, QString())) return f;
    // Equal marks mean both or neither, so exactly one X is required.
    if (MarcadaX(d.TDBText13) == MarcadaX(d.TDBText14))
        return Fallo{QStringLiteral("Debe indicar si está inscrito en el Registro de devolución mensual"),
                     QStringLiteral("TDBText13")};
    {
        bool numero = false;
        const double mes = d.TDBT3.trimmed().toDouble(&numero);
        if (numero) {
            // Registro writes the period as two characters, so "3" is stored as "03". This write
            // is why d is not const here.
            if (d.TDBT3.size() == 1) d.TDBT3.prepend(QLatin1Char('0'));
            if (mes < 1 || mes > 12)
                return Fallo{QStringLiteral("Si la presentación es mensual en Periodo debe indicarse el número del mes"),
                             QStringLiteral("TDBT3")};
        } else if (!QStringList{QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T"), QStringLiteral("4T")}
                        .contains(d.TDBT3)) {
            return Fallo{QStringLiteral("Si la presentación es trimestral el periodo debe ser '1T', '2T', '3T' o '4T'. "
                                        "Si es mensual debe consignarse solamente el número del mes."),
                         QStringLiteral("TDBT3")};
        }
    }
    if (auto f = agencia::ComprobarTitular(d)) return f;

    const auto r = agencia::Centimos(d.TDBN3[26]), C = agencia::Centimos(d.TDBN3[33]), D = agencia::Centimos(d.TDBN3[34]), I = agencia::Centimos(d.TDBN3[35]);
    // A comparison with an empty box is false, as on the form.
    auto ne = [](const std::optional<qint64>& a, qint64 b) { return a && *a != b; };
    auto lt0 = [](const std::optional<qint64>& a) { return a && *a < 0; };

    // An empty or zero refund passes. Any other, without the monthly register, is accepted just
    // for the year's last period, written "12" or "4T".
    if (MarcadaX(d.TDBText14) && ne(D, 0) && d.TDBT3 != QLatin1String("12") && d.TDBT3 != QLatin1String("4T"))
        return Fallo{QStringLiteral("Si no está inscrito en el Registro de devolución mensual sólo puede solicitar "
                                    "devolución en el último periodo del año."),
                     QStringLiteral("TDBN3(34)")};
    const QString negativo = QStringLiteral("Si el resultado  es negativo debe consignarlo en Compensación o Devolución solicitada.");
    if (lt0(r) && !C && !D) return Fallo{negativo, QStringLiteral("TDBN3(26)")};
    if (lt0(r) && ne(C, -*r) && ne(D, -*r)) return Fallo{negativo, QStringLiteral("TDBN3(26)")};
    if (r && *r > 0 && ne(I, *r))
        return Fallo{QStringLiteral("Si el resultado  es positivo debe consignarlo en la casilla de Importe a ingresar."),
                     QStringLiteral("TDBN3(35)")};
    // Presence counts here, not value: beside a zero result even a 0 in one of the three boxes is
    // refused.
    if (r && *r == 0 && (C || D || I))
        return Fallo{QStringLiteral("Si el resultado  es igual a cero no debe consignar nada en Compensación, "
                                    "Devolución o Ingreso."),
                     QStringLiteral("TDBN3(26)")};
    if (C && D)
        return Fallo{QStringLiteral("No puede consignar al mismo tiempo solicitud de Compensación y de Devolución."),
                     QStringLiteral("TDBN3(33)")};
    if (D && I)
        return Fallo{QStringLiteral("No puede consignar al mismo tiempo solicitud de Devolución e Ingreso."),
                     QStringLiteral("TDBN3(34)")};

    // Index 0 of the account fields is where a refund goes, index 1 the account for a payment.
    const Cuenta devolucion{{&d.TDBText5[0], &d.TDBText6[0], &d.TDBText7[0], &d.TDBText8[0]}};
    const Cuenta adeudo{{&d.TDBText5[1], &d.TDBText6[1], &d.TDBText7[1], &d.TDBText8[1]}};
    const QString veinte = QStringLiteral("Tiene que introducir los 20 dígitos de la cuenta corriente donde desea recibir la devolución.");
    if (D && devolucion.corta()) return Fallo{veinte, QStringLiteral("TDBText5(0)")};
    if (ne(D, 0) && devolucion.ceros()) return Fallo{veinte, QStringLiteral("TDBText5(0)")};
    if (D && *D == 0 && devolucion.algunDigito())
        return Fallo{QStringLiteral("Si no solicita devolución no debe introducir ningún dígito en la cuenta corriente "
                                    "de ese apartado."),
                     QStringLiteral("TDBText5(0)")};
    if (ne(I, 0) && d.TDBText1.isEmpty() && d.TDBText2.isEmpty())
        return Fallo{QStringLiteral("Si se trata de un ingreso debe consignar la forma de pago."), QStringLiteral("TDBText1")};
    if (auto f = agencia::ComprobarPago(d.TDBText1, d.TDBText2, adeudo)) return f;
    if (lt0(C))
        return Fallo{QStringLiteral("El importe de la Compensación solicitada no puede ser menor que cero."),
                     QStringLiteral("TDBN3(33)")};
    if (lt0(D))
        return Fallo{QStringLiteral("El importe de la Devolución solicitada no puede ser menor que cero."),
                     QStringLiteral("TDBN3(34)")};
    if (lt0(I))
        return Fallo{QStringLiteral("El importe del Ingreso consignado no puede ser menor que cero."),
                     QStringLiteral("TDBN3(35)")};
    // The mark and the earlier receipt number stand or fall together; one without the other is
    // refused.
    if (d.TDBText11.isEmpty() != d.TDBText12.isEmpty())
        return Fallo{QStringLiteral("Si se trata de una declaración complementaria debe marcar su casilla e introducir el "
                                    "número de justificante de la declaración anterior."),
                     QStringLiteral("TDBText11")};
    return std::nullopt;
}

QByteArray Registro(const Datos303& d) {
    // Every field through the shared record writer: a value with no room in
    // its field, or a character Windows-1252 lacks, is refused by name
    // before anything is written.
    agencia::Registro e(QStringLiteral("del modelo 303"));
    // The field is two characters wider than ancho: 15 takes 17 and 3 takes 5.
    auto casilla = [&](int n, int ancho) {
        e.casilla(Casilla(d, n), ancho + 2,
                  n == kCasillaI ? QStringLiteral("Importe") : QStringLiteral("Casilla %1").arg(n, 2, 10, QLatin1Char('0')));
    };
    e.texto(QStringLiteral("<T30301> "), 9, QString());
    // The first box present decides the letter, and a 0 counts as present. After Calculo a
    // positive result has 49 and 50 empty, so it comes out as I.
    const char* tipo = Casilla(d, 49) ? "C" : Casilla(d, 50) ? "D" : Casilla(d, kCasillaI) ? "I" : "N";
    e.texto(QString::fromLatin1(tipo), 1, QString());
    e.texto(d.TDBT4, 9, QStringLiteral("N.I.F."));
    e.texto(d.TDBT5[0], 30, QStringLiteral("Apellidos"));
    e.texto(d.TDBT5[1], 15, QStringLiteral("Nombre"));
    e.texto(MarcadaX(d.TDBText13) ? QStringLiteral("1") : QStringLiteral("2"), 1, QString());
    e.texto(d.TDBNL2 ? QString::number(*d.TDBNL2).right(4).rightJustified(4, QLatin1Char('0')) : QString(4, QLatin1Char('0')),
            4, QStringLiteral("Ejercicio"));
    e.texto(d.TDBT3, 2, QStringLiteral("Periodo"));
    // n % 3 == 2 picks the rates, boxes 2, 5, 8, 11, 14 and 17, which take the short width; so
    // does the percentage in box 39.
    for (int n = 1; n <= 18; ++n) casilla(n, (n % 3 == 2) ? 3 : 15);
    for (int n = 19; n <= 38; ++n) casilla(n, 15);
    casilla(39, 3);
    for (int n = 40; n <= 49; ++n) casilla(n, 15);
    // This mark sits between boxes 49 and 50, which is why box 50 stays out of the loop above.
    e.texto(d.Text1.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"), 1, QString());
    casilla(50, 15);
    e.texto(d.TDBText5[0], 4, QStringLiteral("Entidad de la devolución"));
    e.texto(d.TDBText6[0], 4, QStringLiteral("Sucursal de la devolución"));
    e.texto(d.TDBText7[0], 2, QStringLiteral("DC de la devolución"));
    e.texto(d.TDBText8[0], 10, QStringLiteral("Número de cuenta de la devolución"));
    e.texto(Marcada(d.TDBText1) ? QStringLiteral("1") : Marcada(d.TDBText2) ? QStringLiteral("2") : QStringLiteral("0"), 1,
            QString());
    casilla(kCasillaI, 15);
    e.texto(d.TDBText5[1], 4, QStringLiteral("Entidad"));
    e.texto(d.TDBText6[1], 4, QStringLiteral("Sucursal"));
    e.texto(d.TDBText7[1], 2, QStringLiteral("DC"));
    e.texto(d.TDBText8[1], 10, QStringLiteral("Número de cuenta"));
    e.texto(MarcadaX(d.TDBText11) ? QStringLiteral("1") : QStringLiteral("0"), 1, QString());
    e.texto(d.TDBText12, 13, QStringLiteral("Nº de justificante"));
    e.blancos(400);
    e.texto(d.TDBText3.trimmed(), 16, QStringLiteral("Lugar"));
    e.texto(d.TDBText9.trimmed(), 2, QStringLiteral("Día"));
    e.texto(d.TDBText4, 10, QStringLiteral("Mes"));
    e.texto(d.TDBText10.trimmed(), 4, QStringLiteral("Año"));
    e.texto(QStringLiteral("</T30301>"), 9, QString());
    // The widths add up to 1351 with both tags included: 71 up to the period, 749 for boxes 1 to
    // 49 and 531 after them. A field that grows must take its room from another, such as the 400
    // blanks.
    return e.linea(1351);
}

QString NombreCopia(const QString& nif) { return agencia::NombreCopia(QStringLiteral("303"), nif); }

}  // namespace modelo303
