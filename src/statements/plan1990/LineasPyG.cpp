// The profit and loss account: the expenses (debit minus credit) on the
// "D E B E" grid, the income (credit minus debit) on the "H A B E R" grid,
// each headed by the sum of its lines; the six results stand on the side
// their sign gives. Ids are unique over both sides: the results read both.

#include "statements/plan1990/Lineas.h"

namespace plan1990 {

namespace {

using statements::Tipo;

// Rows on this side carry sign 1, so an account in credit lowers the expense it is listed with:
// 693 with 500 in debit and 793 with 200 in credit make 300 in A5. The sum TA is the first row,
// above the lines that add into it, so it cannot be taken as a running total of the rows before
// it. Result rows leave the adds-into field empty, which keeps them out of TA, and hold a formula
// over row ids where other rows hold account codes.
const statements::Lado D = statements::Lado::Debe;
// Sign -1 turns income positive, and returns lower it: 700 with 1000 in credit and 708 with 50 in
// debit make 950 in B1. Account 71 is split by its balance, "71+" in A1 when in debit and "71-" in
// B2 when in credit, so a change in stocks counts on one side only.
const statements::Lado H = statements::Lado::Haber;

// Operating result as signed row ids. Both sides' amounts are normally positive, so income is
// added and expenses subtracted: B1 at 1000, A2 at 600 and A3 at 300 give 100, a profit for row
// AI; with A3 at 500 it is -100, a loss for row BI. Both rows share this text, and BI has sign -1
// to match its reversed caption. The macro is not the id "RI" in kPyG2: the preprocessor leaves
// text inside quotes alone.
#define RI "+B1,+B2,+B3,+B4,-A1,-A2,-A3,-A4,-A5,-A6"
// Financial result. These are macros and not constants because adjacent string literals join at
// compile time: RI "," RII becomes one list for AIII and BIII. The comma has to be written between
// them, or the last id of one would run into the first sign of the next.
#define RII "+B5,+B6,+B7,+B8,-A7,-A8,-A9"
// Extraordinary result; there is no macro for III, which is just RI and RII together. With RI at
// 100, RII at -30 and RIV at 10, AIII is 70 and AV is 80, and a tax of 20 in A15 leaves AVI at 60.
// The ids here are literals, so the row that takes its id from kPyG3 is found only while that
// constant is "A10".
#define RIV "+B9,+B10,+B11,+B12,+B13,-A10,-A11,-A12,-A13,-A14"

// Caption column, caption, id, adds into, codes, sign, detail depth (for a
// result: 1 when an empty row follows it), borders.
const statements::Fila kFilas[] = {
    {D, Tipo::Suma, 0, "A) GASTOS (A1 a A16)", "TA", "", "", 1, 0, 0},
    {D, Tipo::Vacia, 0, "", "", "", "", 1, 0, 0},
    {D, Tipo::Linea, 1, "A1. Reducción de existencias de productos terminados y en curso de fabricación", "A1", "TA",
     "71+", 1, 1, 0},
    {D, Tipo::Grupo, 1, "A2. Aprovisionamientos", "A2", "TA", "", 1, 0, 0},
    {D, Tipo::Linea, 2, "a) Consumo de mercaderías", "", "A2", "600,608,609,610", 1, 2, 0},
    {D, Tipo::Linea, 2, "b) Consumo de materias primas y otras materias consumibles", "", "A2", "601,602,611,612", 1,
     2, 0},
    {D, Tipo::Linea, 2, "c) Otros gastos externos", "", "A2", "607", 1, 2, 0},
    {D, Tipo::Grupo, 1, "A3. Gastos de personal", "A3", "TA", "", 1, 0, 0},
    {D, Tipo::Linea, 2, "a) Sueldos, salarios y asimilados", "", "A3", "640,641", 1, 2, 0},
    {D, Tipo::Linea, 2, "b) Cargas sociales", "", "A3", "642,643,649", 1, 2, 0},
    {D, Tipo::Linea, 1, "A4. Dotaciones para amortizaciones de inmovilizado", "A4", "TA", "68", 1, 1, 0},
    {D, Tipo::Grupo, 1, "A5. Variación de las provisiones de tráfico", "A5", "TA", "", 1, 0, 0},
    {D, Tipo::Linea, 2, "a) Variación de provisiones de existencias", "", "A5", "693,793", 1, 2, 0},
    {D, Tipo::Linea, 2, "b) Variación de provisiones y pérdidas de créditos incobrables", "", "A5", "650,694,794", 1, 2,
     0},
    {D, Tipo::Linea, 2, "c) Variación de otras provisiones de tráfico", "", "A5", "695,795", 1, 2, 0},
    {D, Tipo::Grupo, 1, "A6. Otros gastos de explotación", "A6", "TA", "", 1, 0, 0},
    {D, Tipo::Linea, 2, "a) Servicios exteriores", "", "A6", "62", 1, 2, 0},
    {D, Tipo::Linea, 2, "b) Tributos", "", "A6", "631,634,636,639", 1, 2, 0},
    {D, Tipo::Linea, 2, "c) Otros gastos de gestión corriente", "", "A6", "651,659", 1, 2, 0},
    {D, Tipo::Linea, 2, "d) Dotación al fondo de reversión", "", "A6", "690", 1, 2, 0},
    {D, Tipo::Resultado, 0, "AI. BENEFICIOS DE EXPLOTACION (B1+B2+B3+B4-A1-A2-A3-A4-A5-A6)", kPyG2, "", RI, 1, 1, 0},
    {D, Tipo::Grupo, 1, "A7. Gastos financieros y gastos asimilados", "A7", "TA", "", 1, 0, 0},
    {D, Tipo::Linea, 2, "c) Por deudas con terceros y gastos asimilados", "", "A7", "661,662,663,664,665,669", 1, 2, 0},
    {D, Tipo::Linea, 2, "d) Pérdidas de inversiones financieras", "", "A7", "666,667", 1, 2, 0},
    {D, Tipo::Linea, 1, "A8. Variación de las provisiones de inversiones financieras", "A8", "TA",
     "696,697,698,699,796,797,798,799", 1, 1, 0},
    {D, Tipo::Linea, 1, "A9. Diferencias negativas de cambio", "A9", "TA", "668", 1, 1, 0},
    {D, Tipo::Resultado, 0, "AII. RESULTADOS FINANCIEROS POSITIVOS (B5+B6+B7+B8-A7-A8-A9)", "", "", RII, 1, 1, 0},
    {D, Tipo::Resultado, 0, "AIII. BENEFICIOS DE LAS ACTIVIDADES ORDINARIAS (AI+AII-BI-BII)", "", "", RI "," RII, 1, 1,
     0},
    {D, Tipo::Linea, 1, "A10. Variación de las provisiones de inmovilizado", kPyG3, "TA", "691,692,791,792", 1, 1, 0},
    {D, Tipo::Linea, 1, "A11. Pérdidas del inmov. inmaterial, material y cartera de control", "A11", "TA",
     "670,671,672,673", 1, 1, 0},
    {D, Tipo::Linea, 1, "A12. Pérdidas por operaciones con acciones y obligaciones propias", "A12", "TA", "674", 1, 1, 0},
    {D, Tipo::Linea, 1, "A13. Gastos extraordinarios", "A13", "TA", "678", 1, 1, 0},
    {D, Tipo::Linea, 1, "A14. Gastos y pérdidas de otros ejercicios", "A14", "TA", "679", 1, 1, 0},
    {D, Tipo::Resultado, 0, "AIV. RESULTADOS EXTRAORDINARIOS POSITIVOS (B9+B10+B11+B12+B13-A10-A11-A12-A13-A14)", "",
     "", RIV, 1, 1, 0},
    {D, Tipo::Resultado, 0, "AV. BENEFICIOS ANTES DE IMPUESTOS (AIII+AIV-BIII-BIV)", "", "", RI "," RII "," RIV, 1, 1,
     0},
    {D, Tipo::Linea, 1, "A15. Impuesto sobre Sociedades", "A15", "TA", "630,633,638", 1, 1, 0},
    {D, Tipo::Resultado, 0, "AVI. RESULTADO DEL EJERCICIO (BENEFICIOS) (AV-A15-A16)", "", "", RI "," RII "," RIV ",-A15",
     1, 0, 0},

    {H, Tipo::Suma, 0, "B) INGRESOS (B1 a B13)", "TB", "", "", -1, 0, 0},
    {H, Tipo::Vacia, 0, "", "", "", "", -1, 0, 0},
    {H, Tipo::Grupo, 1, "B1. Importe neto de la cifra de negocios", "B1", "TB", "", -1, 0, 0},
    {H, Tipo::Linea, 2, "a) Ventas", "", "B1", "700,701,702,703,704", -1, 2, 0},
    {H, Tipo::Linea, 2, "b) Prestaciones de servicios", "", "B1", "705", -1, 2, 0},
    {H, Tipo::Linea, 2, "c) Devoluciones y rappels sobre ventas", "", "B1", "708,709", -1, 2, 0},
    {H, Tipo::Linea, 1, "B2. Aumento de existencias de productos terminados", "B2", "TB", "71-", -1, 1, 0},
    {H, Tipo::Linea, 1, "B3. Trabajos efectuados por las empresas para el inmovilizado", "B3", "TB", "73", -1, 1, 0},
    {H, Tipo::Grupo, 1, "B4. Otros ingresos de explotación", "B4", "TB", "", -1, 0, 0},
    {H, Tipo::Linea, 2, "a) Ingresos accesorios y otros de gestión corriente", "", "B4", "75", -1, 2, 0},
    {H, Tipo::Linea, 2, "b) Subvenciones", "", "B4", "74", -1, 2, 0},
    {H, Tipo::Linea, 2, "c) Excesos de provisiones de riesgos y gastos", "", "B4", "790", -1, 2, 0},
    {H, Tipo::Resultado, 0, "BI. PERDIDAS DE EXPLOTACION (A1+A2+A3+A4+A5+A6-B1-B2-B3-B4)", "", "", RI, -1, 1, 0},
    {H, Tipo::Grupo, 1, "B5. Ingresos de participaciones en capital", "B5", "TB", "", -1, 0, 0},
    {H, Tipo::Linea, 2, "c) En empresas fuera del grupo", "", "B5", "760", -1, 2, 0},
    {H, Tipo::Grupo, 1, "B6. Ingresos de otros valores negociables y de créditos", "B6", "TB", "", -1, 0, 0},
    {H, Tipo::Linea, 2, "c) De empresas fuera del grupo", "", "B6", "761,762", -1, 2, 0},
    {H, Tipo::Grupo, 1, "B7. Otros intereses e ingresos asimilados", "B7", "TB", "", -1, 0, 0},
    {H, Tipo::Linea, 2, "c) Otros intereses", "", "B7", "763,765,769", -1, 2, 0},
    {H, Tipo::Linea, 2, "d) Beneficios en inversiones financieras", "", "B7", "766", -1, 2, 0},
    {H, Tipo::Linea, 1, "B8. Diferencias positivas de cambio", "B8", "TB", "768!", -1, 1, 0},
    {H, Tipo::Resultado, 0, "BII. RESULTADOS FINANCIEROS NEGATIVOS (A7+A8+A9-B5-B6-B7-B8)", "", "", RII, -1, 1, 0},
    {H, Tipo::Resultado, 0, "BIII. PERDIDAS DE LAS ACTIVIDADES ORDINARIAS (BI+BII-AI-AII)", "", "", RI "," RII, -1, 1,
     0},
    {H, Tipo::Linea, 1, "B9. Beneficios en enajenación de inmovilizado", "B9", "TB", "770!,771!,772!,773!", -1, 1, 0},
    {H, Tipo::Linea, 1, "B10. Beneficios por operaciones con acciones y obligaciones propias", "B10", "TB", "774!", -1,
     1, 0},
    {H, Tipo::Linea, 1, "B11. Subvenciones de capital transferidas al resultado del ejercicio", "B11", "TB", "775!", -1,
     1, 0},
    {H, Tipo::Linea, 1, "B12. Ingresos extraordinarios", "B12", "TB", "778!", -1, 1, 0},
    {H, Tipo::Linea, 1, "B13. Ingresos y beneficios de otros ejercicios", "B13", "TB", "779!", -1, 1, 0},
    {H, Tipo::Resultado, 0, "BIV. RESULTADOS EXTRAORDINARIOS NEGATIVOS (A10+A11+A12+A13+A14-B9-B10-B11-B12-B13)", "",
     "", RIV, -1, 1, 0},
    {H, Tipo::Resultado, 0, "BV. PERDIDAS ANTES DE IMPUESTOS (BIII+BIV-AIII-AIV)", "", "", RI "," RII "," RIV, -1, 1, 0},
    {H, Tipo::Resultado, 0, "BVI. RESULTADO DEL EJERCICIO (PERDIDAS) (BV+A15+A16)", "", "", RI "," RII "," RIV ",-A15",
     -1, 0, 0},
};

#undef RI
#undef RII
#undef RIV

}  // namespace

// Unlike FilasActivo and FilasPasivo, this one span covers both sides, the expense rows first and
// then the income rows; a caller that wants one grid has to choose by the side in each row.
std::span<const statements::Fila> FilasPyG() { return kFilas; }

// Kept apart from Tabla() so that a result formula can name a row by id alone: A1 to A15 and B1 to
// B13 each occur once over the two sides here. A new row needs an id not yet used on either side
// if a formula is to read it.
const statements::Tabla& TablaPyG() {
    // Copies the rows on the first call and keeps them for the run. The side entries pair each
    // grid with its spaced heading and its plain name, and 6 is the same column layout as the
    // balance sheet's.
    static const statements::Tabla t{
        {std::begin(kFilas), std::end(kFilas)},
        {
            {statements::Lado::Debe, "D E B E", "DEBE", statements::Orden::Nombre},
            {statements::Lado::Haber, "H A B E R", "HABER", statements::Orden::Nombre},
        },
        {},
        6,
    };
    return t;
}

}  // namespace plan1990
