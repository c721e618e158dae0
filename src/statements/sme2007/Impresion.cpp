#include "statements/sme2007/Impresion.h"

#include "platform/format.h"
#include "platform/grid.h"
#include "platform/printer.h"
#include "shell/Module1.h"

#include <cmath>

namespace sme2007 {

namespace {

struct Posiciones {
    double C0, C1, C2, C3, E4, E5, E6;
};

class Impresora {
public:
    Impresora(printer::PageSurface& p, const DatosImpresion& d) : p_(p), d_(d) {
        const double m = d.opciones.MargenIz;
        const double s = m > 600 ? (m - 600) / 6 : 0;
        const double W = p.ScaleWidth();
        x_ = {m == 0 ? 600 : m, 1100 + s, 1400 + 2 * s, 1700 + 3 * s, W - 4200 + s, W - 2600 + s, W - 1000};
        H_ = p.ScaleHeight();
    }

    // Prints the side; true when it ended on a page that has nothing yet.
    bool Lado(const DataGrid& g, bool activo) {
        if (g.Rows() <= 1) return true;
        p_.setFontName(d_.opciones.NFuente);
        bool encabezado = true;
        for (int r = 1; r < g.Rows(); ++r) {
            if (encabezado) {
                Encabezado(activo);
                encabezado = false;
            }
            Fila(g, r);
            if (p_.CurrentY() >= H_ - 1800) {
                p_.setCurrentY(p_.CurrentY() + 250);
                Pagina();
                p_.NewPage();
                encabezado = true;
            }
            p_.setCurrentY(p_.CurrentY() + 20);
        }
        // A side whose last row ended a page has its number already.
        if (encabezado) return true;
        if (p_.CurrentY() < H_ - 1800) {
            p_.setCurrentY(H_ - 1550);
            Pagina();
        }
        return false;
    }

private:
    void Pagina() {
        p_.setCurrentX(600);
        p_.setFontBold(false);
        p_.Print(QStringLiteral("Página nº ") + fmt::formatNumber(p_.Page(), QStringLiteral("#,##0")));
    }

    void Derecha(const QString& texto, double borde) {
        p_.setCurrentX(borde - p_.TextWidth(texto));
        p_.Print(texto);
    }

    void Regla() { p_.Line(x_.C0, p_.CurrentY(), x_.E6, p_.CurrentY()); }

    void Encabezado(bool activo) {
        const int t = d_.opciones.TFuente;
        const QString ini = fmt::formatDate(d_.inicio, QStringLiteral("Short Date"));
        const QString fin = fmt::formatDate(d_.fin, QStringLiteral("Short Date"));
        const QString n = QString::number(d_.ejercicio);
        p_.setCurrentY(500);
        p_.setCurrentX(x_.C0);
        p_.setFontSize(t + (activo ? 5 : 6));
        p_.setFontBold(true);
        p_.Print(activo ? QStringLiteral("BALANCE DE PYMES AL CIERRE DEL EJERCICIO ") + n
                        : QStringLiteral("BALANCE DE SITUACION"));
        Regla();
        p_.setCurrentY(p_.CurrentY() + 100);
        p_.setFontSize(t + 3);
        p_.setFontBold(false);
        p_.setCurrentX(x_.C0);
        p_.Print(d_.empresa);
        p_.setCurrentX(x_.C0);
        p_.Print(activo ? QStringLiteral("Desde ") + ini + QStringLiteral(" hasta ") + fin
                        : QStringLiteral("Ejercicio ") + n + QStringLiteral(" : desde ") + ini +
                              QStringLiteral(" hasta ") + fin);
        p_.setCurrentX(x_.C0);
        p_.Print(QStringLiteral("Fecha: ") + fmt::formatDate(d_.opciones.FTrabajo, QStringLiteral("Short Date")));
        Regla();
        p_.setCurrentY(p_.CurrentY() + 50);
        Regla();
        p_.setCurrentY(p_.CurrentY() + 250);

        p_.setFontSize(t);
        p_.setFontBold(true);
        p_.setCurrentX(x_.C3);
        p_.Print(activo ? QStringLiteral("ACTIVO") : QStringLiteral("PATRIMONIO NETO Y PASIVO"), false);
        const double y = p_.CurrentY();
        p_.setCurrentX(x_.E4 - 800);
        p_.Print(QStringLiteral("Notas Mem."), false);
        Derecha(QStringLiteral("Ejercicio ") + n, x_.E5);
        if (d_.opciones.ImpAnt) {
            p_.setCurrentY(y);
            Derecha(QStringLiteral("Ejercicio ") + QString::number(d_.ejercicio - 1), x_.E6);
        }
        p_.setFontBold(false);
        const double yl = p_.CurrentY();
        p_.Line(x_.C0, yl, x_.E4 - 1000, yl);
        p_.Line(x_.E4 - 800, yl, x_.E4, yl);
        p_.Line(x_.E4 + 200, yl, x_.E5, yl);
        if (d_.opciones.ImpAnt) p_.Line(x_.E5 + 200, yl, x_.E6, yl);
        p_.setCurrentY(yl + 200);
    }

    void Fila(const DataGrid& g, int r) {
        p_.setFontSize(d_.opciones.TFuente);
        p_.setFontBold(g.Cell(DataGrid::flexcpFontBold, r, 0).toBool());
        p_.setCurrentX(x_.C0);
        p_.Print(g.TextMatrix(r, 0), false);
        const double col[3] = {x_.C1, x_.C2, x_.C3};
        for (int c = 1; c <= 3; ++c) {
            p_.setCurrentX(col[c - 1]);
            p_.Print(Module1::AjustaTexto(g.TextMatrix(r, c), int(std::lround(x_.E4 - 1600 - col[c - 1])), p_), false);
        }
        p_.setCurrentX(x_.E4 - 750);
        p_.Print(Module1::AjustaTexto(g.TextMatrix(r, 4), 750, p_), false);
        const double y = p_.CurrentY();
        Derecha(g.TextMatrix(r, 5), x_.E5);
        if (d_.opciones.ImpAnt) {
            p_.setCurrentY(y);
            Derecha(g.TextMatrix(r, 6), x_.E6);
        }
    }

    printer::PageSurface& p_;
    const DatosImpresion& d_;
    Posiciones x_;
    double H_;
};

}  // namespace

void ImprimirBalance(printer::PageSurface& p, const DataGrid& activo, const DataGrid& pasivo, const DatosImpresion& d) {
    Impresora imp(p, d);
    if (!imp.Lado(activo, true)) p.NewPage();
    imp.Lado(pasivo, false);
    p.EndDoc();
}

}  // namespace sme2007
