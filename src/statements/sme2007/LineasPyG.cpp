// The profit and loss account: every amount is credit minus debit (income
// positive, expenses negative), so each result is the plain sum of the
// lines above it. A line of two code sets walks its 2-digit set first.

#include "statements/sme2007/Lineas.h"

namespace sme2007 {

namespace {

using statements::Tipo;

const statements::Lado G = statements::Lado::PyG;

// Sides of the amount cells of a result row (the year N-1 cell adds its
// right edge): DataGrid::BorderSides.
constexpr int kIzq = 1, kArriba = 2, kAbajo = 8;
constexpr int kCerrada = kIzq | kArriba | kAbajo;

// Caption column, caption, id, adds into, codes, sign, detail depth, borders,
// one-row detail, then the caption when a line has an amount.
const statements::Fila kFilas[] = {
    {G, Tipo::Linea, 0, "1. Importe neto de la cifra de negocios", "", "A", "700,701,702,703,704,705,706,708,709",
     -1, 0, 0},
    {G, Tipo::Linea, 0, "2. Variación de existencias", "", "A", "71;693,793", -1, 0, 0},
    {G, Tipo::Linea, 0, "3. Trabajos realizados por la empresa para su activo", "", "A", "73", -1, 0, 0},
    {G, Tipo::Linea, 0, "4. Aprovisionamientos", "", "A", "61;600,601,602,606,607,608,609", -1, 0, 0},
    {G, Tipo::Linea, 0, "5. Otros ingresos de explotación", "", "A", "75;740,747", -1, 0, 0},
    {G, Tipo::Linea, 0, "6. Gastos de personal", "", "A", "64", -1, 0, 0},
    {G, Tipo::Linea, 0, "7. Otros gastos de explotación", "", "A", "62,65;631,634,636,639,694,695,794", -1, 0, 0},
    {G, Tipo::Linea, 0, "8. Amortización del inmovilizado", "", "A", "68", -1, 0, 0},
    {G, Tipo::Linea, 0, "9. Imputación de subvenciones de inmovilizado no financiero y otras", "", "A", "746", -1, 0,
     0},
    {G, Tipo::Linea, 0, "10. Exceso de provisiones", "", "A", "795", -1, 0, 0},
    {G, Tipo::Linea, 0, "11. Deterioro y resultado por enajenaciones del inmovilizado", "", "A",
     "670,671,672,690,691,692,770,771,772,790,791,792", -1, 0, 0},
    {G, Tipo::Linea, 0, "18. Otros resultados", "18", "A", "678,778", -1, 0, 0},
    {G, Tipo::Vacia, 0, "", "", "", "", -1, 0, 0},
    {G, Tipo::Suma, 0, "A) RESULTADO DE EXPLOTACION (1+2+3+4+5+6+7+8+9+10+11)", kResultadoExplotacion, "C", "", -1,
     0, kCerrada, "", "18", "A) RESULTADO DE EXPLOTACION (1+2+3+4+5+6+7+8+9+10+11+18)"},
    {G, Tipo::Linea, 0, "12. Ingresos financieros", kIngresosFinancieros, "B", "760,761,762,769", -1, 0, 0},
    {G, Tipo::Linea, 0, "13. Gastos financieros", "", "B", "660,661,662,664,665,669", -1, 0, 0},
    {G, Tipo::Linea, 0, "14. Variación de valor razonable en instrumentos financieros", "", "B", "663,763", -1, 0,
     0},
    {G, Tipo::Linea, 0, "15. Diferencias de cambio", "", "B", "668,768", -1, 0, 0},
    {G, Tipo::Linea, 0, "16. Deterioro y resultado por enajenación de instrumentos financieros", "", "B",
     "666,667,673,675,696,697,698,699,766,773,775,796,797,798,799", -1, 0, 0},
    {G, Tipo::Vacia, 0, "", "", "", "", -1, 0, 0},
    {G, Tipo::Suma, 0, "B) RESULTADO FINANCIERO (12+13+14+15+16)", kResultadoFinanciero, "C", "", -1, 0,
     kIzq | kArriba},
    {G, Tipo::Suma, 0, "C) RESULTADO ANTES DE IMPUESTOS (A+B)", kResultadoAntesImpuestos, "D", "", -1, 0, kCerrada},
    {G, Tipo::Vacia, 0, "", "", "", "", -1, 0, 0},
    {G, Tipo::Linea, 0, "17. Impuestos sobre beneficios", "", "D", "630,633,638", -1, 0, 0},
    {G, Tipo::Vacia, 0, "", "", "", "", -1, 0, 0},
    {G, Tipo::Suma, 0, "D) RESULTADO DEL EJERCICIO (C+17)", kResultadoEjercicio, "", "", -1, 0, kCerrada},
};

}  // namespace

std::span<const statements::Fila> FilasPyG() { return kFilas; }

}  // namespace sme2007
