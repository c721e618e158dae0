/*
 * Draws the statements' grids row by row on a print surface and runs the print command of a
 * statement window. Imprimir collects the options through Form83, asks for the printer, takes the
 * year's data and the options into one DatosImpresion and has the given function draw each copy.
 * ImprimirBalance and ImprimirPyG make one Impresora per copy and pass it each grid with its
 * heading texts. Heading, rows and page numbers all advance the surface's single current position,
 * so the order of the calls is the layout.
 */
#include "statements/sme2007/Impresion.h"
#include "shell/Trazos.h"

#include "platform/format.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <cmath>

namespace sme2007 {

namespace {

// C0 to C3 are left edges, where the texts of grid columns 0 to 3 start; E5 and E6 are right
// edges, where the amounts of columns 5 and 6 end. E4 closes the notes column.
struct Posiciones {
    double C0, C1, C2, C3, E4, E5, E6;
};

// What a statement's page heading says: its title at TFuente + mas, the
// line under the company's name, the caption over the names (or none).
struct Titulos {
    QString titulo;
    int mas = 5;
    QString periodo;
    QString columna;
};

class Impresora {
public:
    // x3: where the names of the third level start before the margin's shift.
    Impresora(printer::PageSurface& p, const DatosImpresion& d, double x3) : p_(p), d_(d) {
        const double m = d.opciones.MargenIz;
        // Only the part of the margin above 600 shifts the columns, by a sixth per level. With a
        // margin of 900, s is 50: C1 is 1150, C2 is 1500, an x3 of 1700 becomes 1850, and E5 is W
        // - 2550. E6 stays at W - 1000, and a margin of 0 counts as 600.
        const double s = m > 600 ? (m - 600) / 6 : 0;
        const double W = p.ScaleWidth();
        x_ = {m == 0 ? 600 : m, 1100 + s, 1400 + 2 * s, x3 + 3 * s, W - 4200 + s, W - 2600 + s, W - 1000};
        H_ = p.ScaleHeight();
    }

    // Prints the grid's rows from primera, then the number at the foot of
    // the page it ends on when that page has room left: after a page filled
    // to the bottom that is one more page carrying only its number, and a
    // grid without rows prints one such page.
    void Grid(const DataGrid& g, const Titulos& t, int primera) {
        p_.setFontName(d_.opciones.NFuente);
        // The heading waits until a row is about to be drawn, so a page opened after the last row
        // gets none.
        bool encabezado = true;
        for (int r = primera; r < g.Rows(); ++r) {
            if (encabezado) {
                Encabezado(t);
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
        if (p_.CurrentY() < H_ - 1800) {
            // A page that ends early has its number at this fixed height; a full page has it 250
            // below its last row.
            p_.setCurrentY(H_ - 1550);
            Pagina();
        }
    }

private:
    void Pagina() {
        p_.setCurrentX(600);
        // The last row may have been a bold one.
        p_.setFontBold(false);
        p_.Print(trazos::TextoPagina(p_.Page()));
    }

    // The width is measured in the font in force, so size and bold must be set before the call.
    // Printing ends the line, which is why callers put CurrentY back before a second amount on the
    // same row.
    void Derecha(const QString& texto, double borde) {
        p_.setCurrentX(borde - p_.TextWidth(texto));
        p_.Print(texto);
    }

    void Regla() { p_.Line(x_.C0, p_.CurrentY(), x_.E6, p_.CurrentY()); }

    void Encabezado(const Titulos& tt) {
        const int t = d_.opciones.TFuente;
        p_.setCurrentY(500);
        p_.setCurrentX(x_.C0);
        p_.setFontSize(t + tt.mas);
        p_.setFontBold(true);
        p_.Print(tt.titulo);
        Regla();
        p_.setCurrentY(p_.CurrentY() + 100);
        p_.setFontSize(t + 3);
        p_.setFontBold(false);
        p_.setCurrentX(x_.C0);
        p_.Print(d_.empresa);
        p_.setCurrentX(x_.C0);
        p_.Print(tt.periodo);
        p_.setCurrentX(x_.C0);
        p_.Print(QStringLiteral("Fecha: ") + fmt::formatDate(d_.opciones.FTrabajo, QStringLiteral("Short Date")));
        Regla();
        p_.setCurrentY(p_.CurrentY() + 50);
        Regla();
        p_.setCurrentY(p_.CurrentY() + 250);

        p_.setFontSize(t);
        p_.setFontBold(true);
        if (!tt.columna.isEmpty()) {
            p_.setCurrentX(x_.C3);
            p_.Print(tt.columna, false);
        }
        const double y = p_.CurrentY();
        p_.setCurrentX(x_.E4 - 800);
        p_.Print(QStringLiteral("Notas Mem."), false);
        Derecha(QStringLiteral("Ejercicio ") + QString::number(d_.ejercicio), x_.E5);
        if (d_.opciones.ImpAnt) {
            p_.setCurrentY(y);
            Derecha(QStringLiteral("Ejercicio ") + QString::number(d_.ejercicio - 1), x_.E6);
        }
        p_.setFontBold(false);
        const double yl = p_.CurrentY();
        // Separate rules leave a gap of 200 between columns. With W at 11000 and a margin of 600
        // they run 600 to 5800, 6000 to 6800, 7000 to 8400 and 8600 to 10000.
        p_.Line(x_.C0, yl, x_.E4 - 1000, yl);
        p_.Line(x_.E4 - 800, yl, x_.E4, yl);
        p_.Line(x_.E4 + 200, yl, x_.E5, yl);
        if (d_.opciones.ImpAnt) p_.Line(x_.E5 + 200, yl, x_.E6, yl);
        p_.setCurrentY(yl + 200);
    }

    void Fila(const DataGrid& g, int r) {
        p_.setFontSize(d_.opciones.TFuente);
        // Column 0 decides the weight of the whole row.
        p_.setFontBold(g.Cell(DataGrid::flexcpFontBold, r, 0).toBool());
        p_.setCurrentX(x_.C0);
        p_.Print(g.TextMatrix(r, 0), false);
        const double col[3] = {x_.C1, x_.C2, x_.C3};
        for (int c = 1; c <= 3; ++c) {
            p_.setCurrentX(col[c - 1]);
            // Names may reach up to 1600 before E4: with E4 at 6800 and the third level at 1700,
            // the width passed is 3500.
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

QString Corta(const QDate& d) { return fmt::formatDate(d, QStringLiteral("Short Date")); }

}  // namespace

void ImprimirBalance(printer::PageSurface& p, const DataGrid& activo, const DataGrid& pasivo, const DatosImpresion& d) {
    Impresora imp(p, d, 1700);
    const QString n = QString::number(d.ejercicio);
    const QString desde = Corta(d.inicio) + QStringLiteral(" hasta ") + Corta(d.fin);
    imp.Grid(activo,
             {QStringLiteral("BALANCE DE PYMES AL CIERRE DEL EJERCICIO ") + n, 5, QStringLiteral("Desde ") + desde,
              QStringLiteral("ACTIVO")},
             1);
    // Grid starts drawing on the current page, so the second side needs its page opened here.
    p.NewPage();
    imp.Grid(pasivo,
             {QStringLiteral("BALANCE DE SITUACION"), 6,
              QStringLiteral("Ejercicio ") + n + QStringLiteral(" : desde ") + desde,
              QStringLiteral("PATRIMONIO NETO Y PASIVO")},
             1);
    p.EndDoc();
}

void ImprimirPyG(printer::PageSurface& p, const DataGrid& g, const DatosImpresion& d) {
    Impresora imp(p, d, 1600);
    imp.Grid(g,
             {QStringLiteral("Cuenta de Pérdidas y Ganancias de PYMES"), 5,
              QStringLiteral("Correspondiente al ejercicio terminado en ") + Corta(d.fin), QString()},
             2);
    p.EndDoc();
}

DatosImpresion DatosDelEjercicio(const OpcionesAnuales& opciones) {
    DatosImpresion d;
    d.ejercicio = Module1::EjercicioActual;
    d.inicio = Module1::InicioEjercicio;
    d.fin = Module1::FinEjercicio;
    d.empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
    d.opciones = opciones;
    return d;
}

void Imprimir(QWidget* ventana, OpcionesAnuales& opciones, const QString& origen,
              const std::function<void(printer::PageSurface&, const DatosImpresion&)>& dibujar) {
    if (window::isBusy(ventana)) return;
    // Form83 takes its caption and help context from Origen in its constructor, so this must come
    // before the form is asked for.
    Form83::Origen = origen;
    window::ShowModal(&forms::form<Form83>());
    // The dialog writes to the object registered for this code in Form83::Destinos; opciones must
    // be that same object for the choices to arrive here.
    if (opciones.Cancelo) return;
    window::BusyGuard reloj(ventana);
    int copias = 1;
    if (!printer::ShowPrinterDialog(ventana, &copias)) return;
    // The options are copied, so this has to follow the dialog.
    const DatosImpresion d = DatosDelEjercicio(opciones);
    try {
        printer::printCopies(copias, [&](printer::PageSurface& p) { dibujar(p, d); });
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbInformation);
    }
}

}  // namespace sme2007
