#pragma once
// The printed sheet of one entry, as the posting window and the entry editor
// print it: company name, number, date (and, from the editor, the
// imbalance), then one line per entry line with account, concept, debit
// and credit. Both windows fill HojaAsiento from their grids and call
// ImprimirHojaAsiento on a surface (printer::printDirect or printWithDialog).

#include "platform/printer.h"

#include <QString>
#include <optional>
#include <vector>

namespace journal {

struct HojaAsiento {
    QString empresa;  // Form1.Nombre
    QString numero;   // as the window shows it
    QString fecha;    // short date, "" when the date field is empty
    std::optional<QString> descuadre;  // the editor's "Descuadre: " line

    struct Fila {
        QString cuenta, concepto, debe, haber;  // cell texts as the grid holds them
    };
    std::vector<Fila> filas;

    // A trimmed text wider than the test width prints cut to the cut width.
    int pruebaCuenta = 2700, corteCuenta = 2500;
    int pruebaConcepto = 2700, corteConcepto = 2500;

    QString fuente = QStringLiteral("Arial");  // NFuenteImpresion
    int tamano = 9;                            // TFuenteImpresion

    // The widths of each window.
    static HojaAsiento DelEditor();      // Form7: 2700/2500 for both columns
    static HojaAsiento DeContabilizar(); // Form4: 2800/2800 and 2900/2900, no imbalance line
};

// Draws the sheet and ends the document. Lines that run past the foot of
// the page go on a new page under the column headings again.
void ImprimirHojaAsiento(printer::PageSurface& p, const HojaAsiento& h);

}  // namespace journal
