/*
 * Prints one template as a fourteen-column table, and the list of templates as two columns,
 * directly onto a page surface. BordesPlantilla turns the table of columns into edges in twips,
 * and ImprimirPlantilla takes headings, rules, cell positions and text widths from them. The
 * current position and font are state held by the surface, so each step sets what it needs before
 * printing and reads CurrentY afterwards to place the next one. Both printouts close the document
 * themselves.
 */
#include "templates/Impresion.h"
#include "shell/Trazos.h"

#include "platform/format.h"
#include "platform/printer_layout.h"
#include "shell/Module1.h"

#include <cmath>

namespace templates {

namespace {

// Left edge (in column units) and heading of each printed column, with the
// grid column it prints.
struct Columna {
    // Counted from the left margin; the distance to the next entry is the column's width, so
    // Concepto takes 148 - 98 = 50 units.
    int unidades;
    const char* titulo;
    int col;
};
// The order matters: cortada, marca and the edges refer to columns by their position here, so
// inserting one shifts those numbers too.
const Columna kColumnas[14] = {
    {0, "Etiq.", eEtiqueta},       {8, "Ap.", eAp},           {15, "D/H", eDH},
    {23, "Fecha", eFecha},         {48, "Subcuenta", eSubcuenta}, {98, "Concepto", eConcepto},
    {148, "Importe", eImporte},    {173, "Sector", eSector},  {198, "Documento", eDocumento},
    {223, "Base Imp.", eBaseImp},  {248, "Cliente/Proveedor", eCliPro}, {298, "Nº Fra.", eFactura},
    {323, "IVA", eIVA},            {333, "347", e347},
};
// The right edge of the last column, which starts at 333 and is 10 units wide.
constexpr int kUnidades = 343;

// Subcuenta, Concepto and Cliente/Proveedor, whose text is cut to the column width; the other
// columns print theirs whole.
bool cortada(int i) { return i == 4 || i == 5 || i == 10; }
bool marca(int i) { return i == 12 || i == 13; }

// The number stands 200 twips below the H - 1000 limit that the row loop tests.
void numeroPagina(printer::PageSurface& p, double H, double M) {
    p.setCurrentY(H - 800);
    p.setCurrentX(M);
    p.Print(trazos::TextoPagina(p.Page()));
}

}  // namespace

// With margin 0, M is 600 and the unit is 15600 / 343 = 45.48, rounded to 45; Concepto then starts
// at 600 + 98 * 45 = 5010 and the table ends at 600 + 343 * 45 = 16035.
std::vector<int> BordesPlantilla(double margen) {
    const double M = margen == 0 ? 600 : margen;
    const double unidad = std::nearbyint((16800 - M - 600) / kUnidades);  // halves to even
    std::vector<int> out;
    for (const Columna& c : kColumnas) out.push_back(int(M + c.unidades * unidad));
    out.push_back(int(M + kUnidades * unidad));
    return out;
}

void ImprimirPlantilla(printer::PageSurface& p, const QString& empresa, const QString& codigo, const QString& nombre,
                       const LineasEditor& lineas, const OpcionesPlantilla& o) {
    p.setOrientation(printer::Orientation::Landscape);
    p.setFontName(o.fuente);
    const std::vector<int> borde = BordesPlantilla(o.margen);
    const double M = borde[0];
    // The horizontal rules of the heading stop at the left edge of Concepto, not at the right edge
    // of the table.
    const double regla = borde[5];
    const double H = std::floor(p.ScaleHeight());
    bool nuevaPagina = true;

    auto cabecera = [&] {
        p.setCurrentY(500);
        p.setCurrentX(M);
        p.setFontSize(o.tamano + 6);
        p.setFontBold(true);
        p.Print(QStringLiteral("Asiento Prediseñado"));
        double y = p.CurrentY();
        p.Line(M, y, regla, y);
        p.setCurrentY(y + 100);
        p.setCurrentX(M);
        p.setFontSize(o.tamano + 3);
        p.setFontBold(false);
        p.Print(empresa);
        p.setCurrentX(M);
        p.Print(QStringLiteral("Código: ") + codigo + QStringLiteral(" Nombre: ") + nombre);
        y = p.CurrentY();
        p.Line(M, y, regla, y);
        p.Line(M, y + 50, regla, y + 50);
        p.setCurrentY(y + 50 + 200);
        p.setFontSize(o.tamano);
        p.setFontBold(true);
        // The fourteen headings share this height. Only the last Print ends the line, so CurrentY
        // then gives the bottom of the whole row.
        const double arriba = p.CurrentY();
        for (int i = 0; i < 14; ++i) {
            p.setCurrentX(borde[i]);
            p.setCurrentY(arriba);
            p.Print(QString::fromUtf8(kColumnas[i].titulo), i == 13);
        }
        p.setFontBold(false);
        const double bajo = p.CurrentY();
        for (int i = 0; i < 14; ++i) p.Line(borde[i], bajo + 20, borde[i + 1] - 100, bajo + 20);
        p.setCurrentY(bajo + 70);
    };

    for (const LineaEditor& l : lineas) {
        // The heading waits until there is a row to go under it, so breaking the page does not
        // draw one by itself.
        if (nuevaPagina) {
            cabecera();
            nuevaPagina = false;
        }
        p.setFontSize(o.tamano);
        p.setFontBold(false);
        const double y = p.CurrentY();
        for (int i = 0; i < 14; ++i) {
            const QString& celda = l[kColumnas[i].col];
            QString texto = celda;
            // The row font must already be set, because the text is fitted with p; the 100 twips
            // keep a gap before the next column.
            if (cortada(i)) texto = Module1::AjustaTexto(celda, borde[i + 1] - borde[i] - 100, p);
            if (marca(i)) texto = Verdadero(celda) ? QStringLiteral("X") : QString();
            p.setCurrentX(borde[i]);
            p.setCurrentY(y);
            p.Print(texto, i == 13);
        }
        // Tested after the row is printed. The 20 twips added below do not matter after a break,
        // since the heading sets its own height.
        if (p.CurrentY() >= H - 1000) {
            numeroPagina(p, H, M);
            p.NewPage();
            nuevaPagina = true;
        }
        p.setCurrentY(p.CurrentY() + 20);
    }
    // Pages closed in the loop already carry their number; this numbers the one still open.
    if (p.CurrentY() < H - 1000) {
        p.setFontSize(o.tamano);
        p.setFontBold(false);
        numeroPagina(p, H, M);
    }
    p.EndDoc();
}

void ImprimirListaPlantillas(printer::PageSurface& p, const QString& empresa,
                             const std::vector<std::pair<QString, QString>>& filas, const QString& fuente, int tamano) {
    const printer::DocumentName nombre(QStringLiteral("Listado de Asientos Tipo"));  // it begins with the company
    p.setCurrentX(1500);
    p.setCurrentY(1000);
    p.setFontName(fuente);
    p.setFontSize(tamano + 6);
    p.Print(empresa);
    p.setCurrentY(p.CurrentY() + 10);
    p.setCurrentX(1500);
    p.setFontSize(tamano + 4);
    p.setFontBold(false);
    p.Print(QStringLiteral("Listado de Asientos Tipo"));
    p.setCurrentY(p.CurrentY() + 50);
    const double y = p.CurrentY();
    p.Line(1500, y, p.ScaleWidth() - 2000, y);
    p.setCurrentY(y);
    // From here on headings and rows use this fixed-width font; fuente serves only the two title
    // lines.
    p.setFontName(QStringLiteral("Courier New"));
    p.setCurrentY(p.CurrentY() + 300);
    p.setFontSize(tamano + 2);
    p.setFontBold(true);
    p.setFontUnderline(true);
    p.setCurrentX(2500);
    p.Print(QStringLiteral("Código"), false);
    p.setCurrentX(4000);
    p.Print(QStringLiteral("Nombre Asiento Tipo"));
    p.setCurrentY(p.CurrentY() + 200);
    p.setFontSize(tamano);
    p.setFontBold(false);
    p.setFontUnderline(false);
    // Inside the loop nombre is the template's name and hides the document name declared above.
    for (const auto& [codigo, nombre] : filas) {
        // Measured before printing, in the row's font. The new page starts directly with rows, as
        // the column headings are printed once.
        if (p.CurrentY() + p.TextHeight() > p.ScaleHeight()) {
            p.NewPage();
            p.setCurrentY(1000);
        }
        p.setCurrentX(2700);
        p.Print(codigo, false);
        p.setCurrentX(4000);
        p.Print(nombre);
        p.setCurrentY(p.CurrentY() + 20);
    }
    p.EndDoc();
}

}  // namespace templates
