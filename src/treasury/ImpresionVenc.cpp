#include "treasury/ImpresionVenc.h"
#include "shell/Trazos.h"

#include "platform/format.h"
#include "platform/printer_layout.h"
#include "shell/Module1.h"

#include <algorithm>
#include <cmath>

namespace treasury {

namespace {
// Units from one position to the next, X0 to X12.
constexpr int kPasos[12] = {5, 20, 12, 19, 70, 60, 65, 30, 22, 25, 25, 22};
const char* const kTitulos[12] = {"Fecha", "Tipo", "Forma", "Subcuenta", "Concepto", "Caja/Banco",
                                  "Importe", "Situación", "Documento", "Remesa", "Sector", "Emisión"};
}  // namespace

std::array<int, 13> PosicionesVenc(double margen, double ancho, double emision) {
    std::array<int, 13> x{};
    x[0] = int(margen == 0 ? 600 : margen);
    // The units share the printable width less the room of the issue date
    // (600 fitted a two-digit year, a four-digit one needs more); rounded to
    // the nearest unit unless that would push the issue date off the page.
    const double unidades = (ancho - x[0] - std::max(600.0, emision)) / 375;
    int d = int(std::nearbyint(unidades));  // halves to even
    if (x[0] + 375.0 * d + emision > ancho) d = int(std::floor(unidades));
    for (int i = 1; i <= 12; ++i) x[i] = x[i - 1] + kPasos[i - 1] * d;
    return x;
}

void ImprimirVencimientos(printer::PageSurface& p, const QString& empresa, const OpcionesVenc& o, int filas,
                          const std::function<FilaVencImpresa(int)>& fila) {
    // Its heading names it, also when it has no rows to print it over.
    const printer::DocumentName nombre(QStringLiteral("VENCIMIENTOS"));
    p.setOrientation(printer::Orientation::Landscape);
    p.setFontName(o.fuente);
    p.setFontSize(o.tamano);
    p.setFontBold(false);
    // The issue date is printed whole after X12: the columns make room for
    // the widest one, so that it ends inside the page.
    double emision = 0;
    for (int r = 1; r <= filas; ++r) emision = std::max(emision, p.TextWidth(fila(r).celda[12]));
    p.setFontBold(true);
    emision = std::max(emision, p.TextWidth(QString::fromUtf8(kTitulos[11])));
    p.setFontBold(false);
    const std::array<int, 13> X = PosicionesVenc(o.margen, p.ScaleWidth(), emision);
    // Each field keeps the room it has on the classic page (the unit of 42
    // twips, 100 before the next position): what a narrower printable page
    // or a wider issue date takes from the units comes out of the gap
    // before the next field, down to 30 twips, so that "Cobro" stays whole.
    auto campo = [&](int i) { return std::min(kPasos[i] * 42 - 100, X[i + 1] - X[i] - 30); };
    const double H = std::floor(p.ScaleHeight());
    auto numero = [&] {
        p.setCurrentY(H - 800);
        p.setCurrentX(X[0]);
        p.Print(trazos::TextoPagina(p.Page()));
    };
    auto derecha = [&](const QString& t, double fin) {
        p.setCurrentX(fin - p.TextWidth(t));
        p.Print(t, false);
    };
    auto cabecera = [&] {
        p.setCurrentY(500);
        p.setCurrentX(X[0]);
        p.setFontSize(o.tamano + 6);
        p.setFontBold(true);
        p.Print(QStringLiteral("VENCIMIENTOS"));
        double y = p.CurrentY();
        p.Line(X[0], y, X[5], y);
        p.setCurrentY(y + 100);
        p.setCurrentX(X[0]);
        p.setFontSize(o.tamano + 3);
        p.setFontBold(false);
        p.Print(empresa);
        p.setCurrentX(X[0]);
        p.Print(QStringLiteral("Fecha: ") + fmt::formatDate(o.fecha, QStringLiteral("Short Date")));
        y = p.CurrentY();
        p.Line(X[0], y, X[5], y);
        p.Line(X[0], y + 50, X[5], y + 50);
        p.setCurrentY(y + 50 + 200);
        p.setFontSize(o.tamano);
        p.setFontBold(true);
        const double arriba = p.CurrentY();
        for (int i = 1; i <= 12; ++i) {
            const QString t = QString::fromUtf8(kTitulos[i - 1]);
            p.setCurrentY(arriba);
            if (i == 7) {
                derecha(t, X[8] - 100);
            } else {
                p.setCurrentX(X[i]);
                p.Print(t, i == 12);
            }
        }
        p.setFontBold(false);
        const double bajo = p.CurrentY();
        for (int i = 1; i <= 11; ++i) p.Line(X[i], bajo + 20, X[i + 1] - 100, bajo + 20);
        p.setCurrentY(bajo + 20 + 50);
    };

    bool cabeceraDebida = true;
    for (int r = 1; r <= filas; ++r) {
        const FilaVencImpresa f = fila(r);
        if (cabeceraDebida) {
            cabecera();
            cabeceraDebida = false;
        }
        p.setFontSize(o.tamano);
        p.setFontBold(false);
        const double y0 = p.CurrentY();
        const double lado = X[1] - 100 - X[0];
        p.FilledBox(X[0], y0 + 50, X[1] - 100, y0 + 50 + lado, f.color);
        for (int i = 1; i <= 12; ++i) {
            p.setCurrentY(y0);
            const QString& c = f.celda[size_t(i)];
            if (i == 7) {
                derecha(c, X[8] - 100);
            } else {
                p.setCurrentX(X[i]);
                p.Print(i == 1 || i == 12 ? c : Module1::AjustaTexto(c, campo(i), p), i == 12);
            }
        }
        if (p.CurrentY() >= H - 1000) {
            numero();
            p.NewPage();
            cabeceraDebida = true;
        }
        p.setCurrentY(p.CurrentY() + 20);
    }
    if (p.CurrentY() < H - 1000) numero();
    p.EndDoc();
}

}  // namespace treasury
