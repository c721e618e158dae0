#pragma once
// What the drafts of the returns share: a page written in twips with amounts
// right-aligned on a column's edge, and the heading every draft begins with.

#include "tax/Registro.h"

namespace printer {
class PageSurface;
}

namespace borrador {

// An amount as the drafts print it ("Standard", empty as 0).
QString Estandar(double v);

class Pagina {
public:
    explicit Pagina(printer::PageSurface& p) : p_(p) {}
    void texto(double x, const QString& t);
    void derecha(double borde, const QString& t) ;
    void importe(double borde, const agencia::Importe& v) { derecha(borde, Estandar(v.value_or(0.0))); }
    void fin();
    void baja(double dy);
    void raya(double x1);
    // A label at 1800 and its value right-aligned at 9600.
    void linea(const QString& etiqueta, const QString& valor);
    void linea(const QString& etiqueta, const agencia::Importe& v) { linea(etiqueta, Estandar(v.value_or(0.0))); }
    printer::PageSurface& p_;
};

// The printing size (the setting, or 10 when none).
double Talla();
// Title at (1000, 500) at the printing size + 6 in bold, a rule under it, the
// company 100 lower at + 2, the period line at the size given, two rules 50
// apart and 800 of space.
void Cabecera(Pagina& g, const QString& titulo, const QString& empresa, const QString& periodo, double tallaPeriodo);

}  // namespace borrador
