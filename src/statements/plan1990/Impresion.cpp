/*
 * Prints a two-sided statement from its two grids. Imprimir shows the options window, gathers the
 * print data and passes ImprimirEstado to the printer; there an Impresora prints one side after
 * the other, with a heading on each page that has rows. Positions and fonts live in the page
 * surface, so the printing methods depend on the order in which they are called.
 */
#include "statements/plan1990/Impresion.h"
#include "shell/Trazos.h"

#include "platform/format.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <cmath>

namespace plan1990 {

namespace {

class Impresora {
public:
    // Keeps references to the surface and the print data, so both must outlive it.
    Impresora(printer::PageSurface& p, const sme2007::DatosImpresion& d, const Estado1990& estado)
        : p_(p), d_(d), comoFila_(estado.numeroComoFila), numeroPropio_(estado.numeroEnPaginaPropia) {
        const double m = d.opciones.MargenIz;
        // Only the margin beyond 600 spreads the columns, a sixth of it per step: a margin of 1200
        // gives e = 100. A margin of 0 counts as 600.
        const double e = m > 600 ? (m - 600) / 6 : 0;
        const double W = p.ScaleWidth();
        L_ = m != 0 ? m : 600;
        X_[0] = 900 + e;
        X_[1] = 1200 + 2 * e;
        X_[2] = 1500 + 3 * e;
        RN_ = W - 2800 + e;
        RE_ = W - 1000;
        // The captions end one amount column's width to the left of RN_. With W = 12000 and e = 0,
        // RN_ is 9200, RE_ 11000 and LN_ 7400.
        LN_ = RN_ - (RE_ - RN_);
        H_ = p.ScaleHeight();
    }

    // The grid's rows from row 1 under the side's word. True when its last
    // row ended a page and the page begun is left for the next side.
    bool Lado(const DataGrid& g, const QString& titulo, const QString& lado) {
        p_.setFontName(d_.opciones.NFuente);
        bool encabezado = true;
        for (int r = 1; r < g.Rows(); ++r) {
            // The heading waits for a row to print, so a page begun after the last row stays blank
            // and the next side can use it.
            if (encabezado) {
                Encabezado(titulo, lado);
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
        if (encabezado && g.Rows() > 1 && !numeroPropio_) return true;
        if (p_.CurrentY() < H_ - 1800) {
            p_.setCurrentY(H_ - 1550);
            Pagina();
        }
        return false;
    }

private:
    void Pagina() {
        p_.setCurrentX(600);
        // With comoFila_ the number keeps the weight of the last row printed.
        if (!comoFila_) p_.setFontBold(false);
        p_.Print(trazos::TextoPagina(p_.Page()));
    }

    // The width is measured in the current font, so size and weight must be set before the call.
    void Derecha(const QString& texto, double borde) {
        p_.setCurrentX(borde - p_.TextWidth(texto));
        p_.Print(texto);
    }

    void Regla() { p_.Line(L_, p_.CurrentY(), RE_, p_.CurrentY()); }

    static QString Corta(const QDate& d) { return fmt::formatDate(d, QStringLiteral("Short Date")); }

    void Encabezado(const QString& titulo, const QString& lado) {
        const int t = d_.opciones.TFuente;
        p_.setCurrentY(500);
        p_.setCurrentX(L_);
        p_.setFontSize(t + 6);
        p_.setFontBold(true);
        p_.Print(titulo);
        Regla();
        p_.setCurrentY(p_.CurrentY() + 100);
        p_.setCurrentX(L_);
        p_.setFontSize(t + 3);
        p_.setFontBold(false);
        p_.Print(d_.empresa);
        p_.setCurrentX(L_);
        p_.Print(QStringLiteral("Ejercicio ") + QString::number(d_.ejercicio) + QStringLiteral(" : desde ") +
                 Corta(d_.inicio) + QStringLiteral(" hasta ") + Corta(d_.fin));
        p_.setCurrentX(L_);
        p_.Print(QStringLiteral("Fecha: ") + Corta(d_.opciones.FTrabajo));
        Regla();
        p_.setCurrentY(p_.CurrentY() + 50);
        Regla();
        p_.setCurrentY(p_.CurrentY() + 250);
        // The size set here stays in force for the rows that follow; Fila changes only the weight.
        p_.setFontSize(t);
        p_.setFontBold(true);
        p_.setCurrentX(X_[2]);
        p_.Print(lado, false);
        const double y = p_.CurrentY();
        Derecha(QStringLiteral("Ejercicio ") + QString::number(d_.ejercicio), RN_);
        if (d_.opciones.ImpAnt) {
            p_.setCurrentY(y);
            Derecha(QStringLiteral("Ejercicio ") + QString::number(d_.ejercicio - 1), RE_);
        }
        p_.setFontBold(false);
        const double yl = p_.CurrentY();
        p_.Line(L_, yl, LN_, yl);
        p_.Line(LN_ + 200, yl, RN_, yl);
        if (d_.opciones.ImpAnt) p_.Line(RN_ + 200, yl, RE_, yl);
        p_.setCurrentY(yl + 200);
    }

    void Fila(const DataGrid& g, int r) {
        p_.setFontBold(g.Cell(DataGrid::flexcpFontBold, r, 0).toBool());
        p_.setCurrentX(L_);
        p_.Print(g.TextMatrix(r, 0), false);
        for (int c = 1; c <= 3; ++c) {
            p_.setCurrentX(X_[c - 1]);
            // Each caption gets the room from its own column to LN_, which keeps it clear of the
            // amounts: from 900 to 7400 that is 6500.
            p_.Print(Module1::AjustaTexto(g.TextMatrix(r, c), int(std::nearbyint(LN_ - X_[c - 1])), p_), false);
        }
        const double y = p_.CurrentY();
        Derecha(g.TextMatrix(r, 4), RN_);
        if (d_.opciones.ImpAnt) {
            // Back to the height saved before the first amount, so that both years stand on one
            // line.
            p_.setCurrentY(y);
            Derecha(g.TextMatrix(r, 5), RE_);
        }
    }

    printer::PageSurface& p_;
    const sme2007::DatosImpresion& d_;
    const bool comoFila_;
    const bool numeroPropio_;
    double L_, X_[3], RN_, RE_, LN_, H_;
};

}  // namespace

void ImprimirEstado(printer::PageSurface& p, const DataGrid& g1, const DataGrid& g2, const Estado1990& e,
                    const sme2007::DatosImpresion& d) {
    Impresora imp(p, d, e);
    // True means a blank page is already waiting; another NewPage would leave it empty between the
    // sides.
    if (!imp.Lado(g1, e.titulo, e.lado1)) p.NewPage();
    imp.Lado(g2, e.titulo, e.lado2);
    p.EndDoc();
}

void Imprimir(QWidget* ventana, OpcionesAnuales& opciones, const QString& origen, const DataGrid& g1,
              const DataGrid& g2, const Estado1990& e) {
    if (window::isBusy(ventana)) return;
    Form83::Origen = origen;
    window::ShowModal(&forms::form<Form83>());
    // Cancelo and the print data are read only after the options window has closed, so they
    // reflect what was chosen there.
    if (opciones.Cancelo) return;
    window::BusyGuard reloj(ventana);
    const sme2007::DatosImpresion d = sme2007::DatosDelEjercicio(opciones);
    try {
        printer::printDirect([&](printer::PageSurface& p) { ImprimirEstado(p, g1, g2, e, d); });
    } catch (const std::exception& x) {
        ventana::MuestraError(x, msgbox::vbInformation);
    }
}

}  // namespace plan1990
