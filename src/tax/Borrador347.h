#pragma once
// The draft of return 347: a landscape listing of the declared parties and
// of the leased premises, each closed by the summary's count and total, in
// the list-printing font. It reads the declaration and the summary as they
// stand and changes nothing.

#include "tax/Presentacion347.h"

namespace printer {
class PageSurface;
}

namespace borrador347 {

// One copy, ended by the caller. fuente and puntos: the list-printing font.
void Imprimir(const modelo347::Declaracion& d, const modelo347::HojaResumen& h, const QString& empresa,
              const QString& fuente, int puntos, printer::PageSurface& p);

}  // namespace borrador347
