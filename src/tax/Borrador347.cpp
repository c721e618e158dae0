/*
 * Lists the declared parties and then the leased premises on landscape pages, each list closed by
 * its totals. Imprimir makes one Borrador and calls Declarados, Inmuebles and Pie in that order,
 * and the lists write on from the height reached. The flag pendiente_ links them: a row that fills
 * the page numbers it and opens the next, but the heading waits for the next row, of whichever
 * list. The second list can therefore start on the page where the first ended.
 */
#include "tax/Borrador347.h"
#include "shell/Trazos.h"

#include "platform/format.h"
#include "platform/printer.h"
#include "shell/Module1.h"

#include <cmath>

namespace borrador347 {

namespace {

constexpr double X = 600;  // the left margin

QString Estandar(const std::optional<double>& v) {
    return v ? fmt::formatNumber(*v, QStringLiteral("Standard")) : QString();
}

class Borrador {
public:
    Borrador(const modelo347::HojaResumen& h, const QString& empresa, const QString& fuente, int puntos,
             printer::PageSurface& p)
        : h_(h), empresa_(empresa), T_(puntos), p_(p) {
        p_.setFontName(fuente);
    }

    void Declarados(const modelo347::Declaracion& d) {
        // The space between the margins is shared out in 223 units, the sum of anchos: 14800 / 223
        // rounds to 66. So b[1] is 600 + 5 * 66 = 930, b[2] is 2580 and b[3] is 7860. A change to
        // the widths must change the 223 as well.
        const double u = std::round((16000 - 600 - X) / 223);
        const int anchos[] = {5, 25, 80, 15, 15, 40, 3, 20, 20};
        double b[10] = {X};
        for (int k = 1; k <= 9; ++k) b[k] = b[k - 1] + anchos[k - 1] * u;
        const auto cabeza = [&] {
            Titulo(QStringLiteral("Declarados"));
            Columna(QStringLiteral("NIF"), b[1]);
            Columna(QStringLiteral("Nombre"), b[2]);
            Columna(QStringLiteral("Provincia"), b[3]);
            Columna(QStringLiteral("Clave"), b[4]);
            // Right-aligned on b[6] like the amounts below it; the 3 units up to b[7] keep the
            // next column apart.
            Columna(QStringLiteral("Importe operaciones"), b[6] - p_.TextWidth(QStringLiteral("Importe operaciones")));
            Columna(QStringLiteral("Op.Seguro"), b[7]);
            Columna(QStringLiteral("Arrend."), b[8], true);
            Reglas({{b[1], b[2] - 100}, {b[2], b[3] - 100}, {b[3], b[4] - 100}, {b[4], b[5] - 100}, {b[5], b[6]},
                    {b[7], b[8] - 100}, {b[8], b[9] - 100}});
        };
        // The declaration's rows are read from index 1 up to and including NDeclarados.
        for (int i = 1; i <= d.NDeclarados; ++i) {
            if (pendiente_) {
                Pagina(b[3]);
                cabeza();
            }
            Fila();
            // Without a NIF of its own the row shows the representative's.
            En(b[1], d.NIFDeclarado[i].isEmpty() ? d.NIFRepresentante[i] : d.NIFDeclarado[i]);
            En(b[2], Module1::AjustaTexto(d.NombreDeclarado[i], int(b[3] - b[2] - 100), p_));
            En(b[3], d.ProvinciaDeclarado[i]);
            En(b[4], d.ClaveOperacion[i]);
            const QString importe = fmt::formatNumber(d.ImporteOperaciones[i], QStringLiteral("Standard"));
            En(b[6] - p_.TextWidth(importe), importe);
            En(b[7], d.OperacionSeguro[i]);
            En(b[8], d.ArrendamientoLocal[i], true);
            FinDeFila();
        }
        Totales(b[1], QStringLiteral("Total declarados: ") + h_.TDBText11,
                QStringLiteral("Total importes: ") + Estandar(h_.TDBN3_1));
    }

    void Inmuebles(const modelo347::Declaracion& d) {
        // The same division with other numbers: the widths add up to 257, 15300 / 257 rounds to
        // 60, and the first columns start at 900, 2220 and 5220.
        const double v = std::round((16500 - 600 - X) / 257);
        const int anchos[] = {5, 22, 50, 25, 3, 55, 15, 40, 35, 7};
        double q[11] = {X};
        for (int k = 1; k <= 10; ++k) q[k] = q[k - 1] + anchos[k - 1] * v;
        const auto cabeza = [&] {
            Titulo(QStringLiteral("Inmuebles"));
            Columna(QStringLiteral("NIF"), q[1]);
            Columna(QStringLiteral("Nombre"), q[2]);
            Columna(QStringLiteral("Importe"), q[4] - p_.TextWidth(QStringLiteral("Importe")));
            Columna(QStringLiteral("Referencia catastral"), q[5]);
            Columna(QStringLiteral("Provincia"), q[6]);
            Columna(QStringLiteral("Municipio"), q[7]);
            Columna(QStringLiteral("Vía pública"), q[8]);
            Columna(QStringLiteral("Nº"), q[9], true);
            Reglas({{q[1], q[2] - 100}, {q[2], q[3] - 100}, {q[3], q[4]}, {q[5], q[6] - 100}, {q[6], q[7] - 100},
                    {q[7], q[8] - 100}, {q[8], q[9] - 100}, {q[9], q[10] - 100}});
        };
        const auto cortado = [&](const QString& t, double desde, double hasta) {
            return Module1::AjustaTexto(t, int(hasta - desde - 100), p_);
        };
        for (int j = 1; j <= d.NInmuebles; ++j) {
            if (pendiente_) {
                Pagina(q[3]);
                cabeza();
            } else if (j == 1) {
                // The page already has its heading from the first list, so just the column titles
                // are needed, once, before the first row.
                cabeza();
            }
            Fila();
            En(q[1], d.NIFArrendatario[j].isEmpty() ? d.NIFRepresentanteIm[j] : d.NIFArrendatario[j]);
            En(q[2], cortado(d.NombreArrendatario[j], q[2], q[3]));
            const QString importe = fmt::formatNumber(d.ImporteIm[j], QStringLiteral("Standard"));
            En(q[4] - p_.TextWidth(importe), importe);
            En(q[5], cortado(d.ReferenciaCatastral[j], q[5], q[6]));
            En(q[6], d.ProvinciaIm[j]);
            En(q[7], cortado(d.MunicipioIm[j], q[7], q[8]));
            En(q[8], cortado(d.NombreViaIm[j], q[8], q[9]));
            En(q[9], d.NumeroCasaIm[j], true);
            FinDeFila();
        }
        Totales(q[1], QStringLiteral("Total Inmuebles declarados: ") + h_.TDBText17,
                QStringLiteral("Total importes de Inmuebles: ") + Estandar(h_.TDBN3_2));
    }

    void Pie() {
        // FinDeFila numbers the pages that rows fill, so the last one is numbered here, provided
        // the totals ended above the foot.
        if (p_.CurrentY() < Alto() - 1000) NumeroDePagina();
    }

private:
    double Alto() const { return std::floor(p_.ScaleHeight()); }

    void Fuente(int puntos, bool negrita, bool subrayado = false) {
        p_.setFontSize(puntos);
        p_.setFontBold(negrita);
        p_.setFontUnderline(subrayado);
    }

    void En(double x, const QString& t, bool finDeLinea = false) {
        p_.setCurrentX(x);
        p_.Print(t, finDeLinea);
    }

    void Pagina(double hasta) {
        p_.setCurrentY(500);
        Fuente(T_ + 6, true);
        En(X, QStringLiteral("Modelo 347"), true);
        p_.Line(X, p_.CurrentY(), hasta, p_.CurrentY());
        p_.setCurrentY(p_.CurrentY() + 100);
        Fuente(T_ + 3, false);
        En(X, empresa_, true);
        En(X, QStringLiteral("Ejercicio: ") + (h_.TDBNL2 ? QString::number(*h_.TDBNL2) : QString()), true);
        p_.Line(X, p_.CurrentY(), hasta, p_.CurrentY());
        p_.setCurrentY(p_.CurrentY() + 50);
        p_.Line(X, p_.CurrentY(), hasta, p_.CurrentY());
        pendiente_ = false;
    }

    void Titulo(const QString& t) {
        p_.setCurrentY(p_.CurrentY() + 200);
        Fuente(T_ + 4, true, true);
        En(X, t, true);
        p_.setFontUnderline(false);
        p_.setCurrentY(p_.CurrentY() + 200);
        // Leaves bold on for the column titles that follow; Reglas switches it off.
        Fuente(T_, true);
    }

    void Columna(const QString& t, double x, bool ultima = false) { En(x, t, ultima); }

    void Reglas(std::initializer_list<std::pair<double, double>> tramos) {
        p_.setFontBold(false);
        // Taken once, so that all the segments lie at the same height whatever position Line
        // leaves behind.
        const double y = p_.CurrentY() + 20;
        for (const auto& [a, b] : tramos) p_.Line(a, y, b, y);
        p_.setCurrentY(y + 50);
    }

    void Fila() { Fuente(T_, false); }

    void NumeroDePagina() {
        p_.setCurrentY(Alto() - 800);
        En(X, trazos::TextoPagina(p_.Page()), true);
    }

    // A row that reaches the foot of the page ends it.
    void FinDeFila() {
        // Checked after printing, so a row stays whole. With a page height of 11000, a row that
        // ends at 10000 or further down closes the page, and the number goes at 10200, in the
        // space kept free.
        if (p_.CurrentY() >= Alto() - 1000) {
            NumeroDePagina();
            p_.NewPage();
            p_.setCurrentX(0);
            p_.setCurrentY(0);
            pendiente_ = true;
        }
        p_.setCurrentY(p_.CurrentY() + 20);
    }

    void Totales(double x, const QString& cuenta, const QString& importe) {
        p_.setCurrentY(p_.CurrentY() + 50);
        Fuente(T_, true);
        En(x, cuenta + QStringLiteral(";"));
        // The count was printed without ending the line, so the current x is its end and the
        // amount follows 250 further on.
        p_.setCurrentX(p_.CurrentX() + 250);
        p_.Print(importe, true);
    }

    // Held by reference, so the summary must outlive this object; Imprimir keeps its Borrador
    // within one call.
    const modelo347::HojaResumen& h_;
    QString empresa_;
    int T_;
    printer::PageSurface& p_;
    // True while the current page has no heading: at the start and after NewPage. Pagina clears
    // it.
    bool pendiente_ = true;
};

}  // namespace

void Imprimir(const modelo347::Declaracion& d, const modelo347::HojaResumen& h, const QString& empresa,
              const QString& fuente, int puntos, printer::PageSurface& p) {
    // Comes before Alto() first asks for the page height, on which the page breaks depend.
    p.setOrientation(printer::Orientation::Landscape);
    p.setCurrentX(X);
    Borrador b(h, empresa, fuente, puntos, p);
    b.Declarados(d);
    b.Inmuebles(d);
    b.Pie();
}

}  // namespace borrador347
