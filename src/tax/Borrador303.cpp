/*
 * Prints the draft of return 303 from the window's boxes and reads the breakdown by rate that goes
 * under the first deductible line. LeerDesglose queries the stored records; Imprimir receives such
 * rows along with the boxes and does not compare the two. The page runs downwards from the shared
 * heading, with bases ending at 6800, rates near 7900 and amounts at 9600. A font change holds
 * until the next one, so the order of the calls matters.
 */
#include "tax/Borrador303.h"

#include "platform/db.h"
#include "platform/cents.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "tax/Borrador.h"

#include <map>

namespace borrador303 {

using modelo303::Casilla;

std::vector<Desglose> LeerDesglose(db::Connection& c, const QDate& desde, const QDate& hasta) {
    std::map<qint64, std::pair<double, std::optional<double>>> sumas;
    auto st = c.prepare(QStringLiteral(
        "SELECT Porcentaje, SUM(Base), SUM(Cuota) FROM DatosIVA WHERE LIVA = 1 AND ClaseIVA = 'IVA' AND CP = 'P' "
        "AND Fecha BETWEEN ?1 AND ?2 GROUP BY Porcentaje"));
    st.bind(1, desde.toString(Qt::ISODate)).bind(2, hasta.toString(Qt::ISODate));
    while (st.step()) {
        // SQL returns rates that differ by a tiny fraction as separate groups; as cents, 18 and
        // 18.001 both give 1800, so their sums are joined.
        auto& s = sumas[fmt::cents(st.real(0))];
        s.first += st.real(1);
        // SUM is null when all the Cuota values of the group are null; the optional then stays
        // empty, which tells no amounts apart from amounts that add up to 0.
        if (!st.isNull(2)) s.second = s.second.value_or(0.0) + st.real(2);
    }
    std::vector<Desglose> r;
    // Fixes the order of the rows and drops other rates; a rate without a Cuota sum is dropped
    // too, while a sum of 0 is kept.
    for (int t : {18, 16, 8, 7, 4}) {
        auto it = sumas.find(qint64(t) * 100);
        if (it != sumas.end() && it->second.second) r.push_back({t, it->second.first, *it->second.second});
    }
    return r;
}

namespace {

using borrador::Estandar;

class Pagina : public borrador::Pagina {
public:
    using borrador::Pagina::Pagina;
    using borrador::Pagina::linea;
    // The position comes from the number without its blanks, so the leading blank moves the digits
    // right and they end one blank past 7900. An empty rate prints as zero.
    void tipo(const modelo303::Importe& v) {
        const QString n = fmt::formatNumber(fmt::roundCents(v.value_or(0.0)), QStringLiteral("General Number"));
        texto(7900 - p_.TextWidth(n), QLatin1Char(' ') + n + QLatin1Char(' '));
    }
};

}  // namespace

void Imprimir(const modelo303::Datos303& d, const QDate& desde, const QDate& hasta, const QString& empresa,
              const std::vector<Desglose>& desglose, printer::PageSurface& p) {
    Pagina g(p);
    borrador::Cabecera(g, QStringLiteral("Modelo 303"), empresa,
                       QStringLiteral("Periodo: ") + fmt::formatDate(desde, QStringLiteral("Short Date")) +
                           QStringLiteral(" a ") + fmt::formatDate(hasta, QStringLiteral("Short Date")),
                       borrador::Talla());
    p.setFontUnderline(true);
    g.derecha(6800, QStringLiteral("Base Imponible"));
    g.derecha(7900, QStringLiteral("Tipo"));
    g.derecha(9600, QStringLiteral("Cuota"));
    g.fin();
    g.baja(400);
    p.setFontBold(true);
    g.texto(1000, QStringLiteral("DEVENGADO"));
    g.fin();
    g.baja(200);
    p.setFontBold(false);
    p.setFontUnderline(false);
    for (int grupo = 0; grupo < 2; ++grupo) {
        if (grupo == 1) g.baja(200);
        for (int i = 0; i < 3; ++i) {
            // Rows 0 to 2 are the general regime and 3 to 5 the surcharge. The label goes beside
            // the middle row of the three: grupo 1 with i 1 is row 4.
            const int fila = 3 * grupo + i;
            if (i == 1) g.texto(1800, grupo == 0 ? QStringLiteral("Régimen General") : QStringLiteral("Recargo de Equivalencia"));
            g.importe(6800, d.TDBN1[fila]);
            g.tipo(d.TDBN2[fila]);
            g.importe(9600, d.TDBN3[fila]);
            g.fin();
        }
    }
    g.baja(200);
    g.texto(1800, QStringLiteral("Adquisiciones intracomunitarias"));
    g.importe(6800, Casilla(d, 19));
    g.importe(9600, Casilla(d, 20));
    g.fin();
    g.baja(200);
    g.linea(QStringLiteral("Total Devengado"), Casilla(d, 21));
    g.baja(50);
    g.raya(1800);
    g.baja(300);
    p.setFontBold(true);
    g.texto(1000, QStringLiteral("SOPORTADO"));
    g.fin();
    g.baja(200);
    p.setFontBold(false);
    p.setFontUnderline(false);
    const char* const parejas[] = {
        "Soportado en op. interiores corrientes",
        "Soportado en op. interiores bienes inversión",
        "Por cuotas devengadas importaciones bienes corrientes",
        "Por cuotas devengadas importaciones bienes inversión",
        "En adquisiciones intracomunitarias de bienes corrientes",
        "En adquisiciones intracomunitarias de bienes inversión",
    };
    for (int i = 0; i < 6; ++i) {
        g.texto(1800, QString::fromUtf8(parejas[i]));
        // Base and amount are neighbouring boxes: i = 0 takes 22 and 23, i = 5 takes 32 and 33,
        // and the lines after the loop go on from 34.
        g.importe(6800, Casilla(d, 22 + 2 * i));
        g.importe(9600, Casilla(d, 23 + 2 * i));
        g.fin();
        if (i == 0) {
            // Italics set the detail apart from the boxes and must be off again before the second
            // pair. With no rows in desglose just the gap of 200 is left.
            p.setFontItalic(true);
            for (const Desglose& x : desglose) {
                g.texto(2000, QStringLiteral("Al %1%").arg(x.tipo));
                g.derecha(6800, Estandar(x.base));
                g.derecha(9600, Estandar(x.cuota));
                g.fin();
            }
            p.setFontItalic(false);
            g.baja(200);
        }
    }
    g.linea(QStringLiteral("Compensaciones Régimen Especial A. G. y P."), Casilla(d, 34));
    g.linea(QStringLiteral("Regularización de inversiones"), Casilla(d, 35));
    g.linea(QStringLiteral("Regularización porcentaje definitivo de prorrata"), Casilla(d, 36));
    g.baja(200);
    g.linea(QStringLiteral("TOTAL A DEDUCIR"), Casilla(d, 37));
    g.baja(50);
    g.raya(1800);
    g.baja(300);
    g.linea(QStringLiteral("DIFERENCIA"), Casilla(d, 38));
    g.linea(QStringLiteral("Atribuible a la Administración del Estado"), Casilla(d, 40));
    g.linea(QStringLiteral("Cuotas a compensar de periodos anteriores"), Casilla(d, 41));
    p.setFontBold(true);
    g.baja(100);
    g.linea(QStringLiteral("RESULTADO"), Casilla(d, 46));
    g.baja(50);
    p.setFontBold(false);
    g.linea(QStringLiteral("A deducir de anterior declaración (caso de complementaria)"), Casilla(d, 47));
    p.setFontBold(true);
    g.baja(50);
    g.linea(QStringLiteral("RESULTADO DE LA LIQUIDACION"), Casilla(d, 48));
    p.setFontBold(false);
    // Ends the document, so one call is one whole printout and the caller adds nothing after it.
    p.EndDoc();
}

}  // namespace borrador303
