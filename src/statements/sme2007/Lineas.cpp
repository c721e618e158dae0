/*
 * Defines the asset rows of the balance sheet and joins them with the rows of the other two sides
 * into the one table given to the statement engine. Amounts climb by id: a line names the row it
 * adds into, which may itself name another, as the trade debtors' lines go into II, II into B and
 * B into T. Tabla also carries the headings and detail order of each side, and the rules that
 * assign account groups to a side.
 */
#include "statements/sme2007/Lineas.h"

namespace sme2007 {

namespace {

using statements::Lado;
using statements::Tipo;

// These repeat the values of DataGrid's border flags and must stay equal to them. Each is one bit,
// so kArriba | kAbajo gives 10, a rule above and below.
constexpr int kArriba = 2;  // DataGrid::kBorderTop
constexpr int kAbajo = 8;   // DataGrid::kBorderBottom

// Sign 1 makes the amounts debit minus credit: 210 with 1000 in debit and 281 with 400 in credit
// give 600. A code ending in + counts only in debit, and its partner ending in - is on the
// liabilities side, so both lists must change together.
const Lado A = Lado::Activo;

// Caption column, caption, id, adds into, codes, sign, detail depth, borders.
const statements::Fila kFilas[] = {
    // ---- Assets
    {A, Tipo::Suma, 0, "A) ACTIVO NO CORRIENTE", "A", "T", "", 1, 0, kAbajo},
    {A, Tipo::Vacia, 0, "", "", "", "", 1, 0, 0},
    {A, Tipo::Linea, 0, "I) Inmovilizado intangible", "", "A", "200,201,202,203,204,205,206,209,280,290", 1, 0, 0},
    {A, Tipo::Linea, 0, "II) Inmovilizado material", "", "A",
     "210,211,212,213,214,215,216,217,218,219,230,231,232,233,237,281,291", 1, 0, 0},
    {A, Tipo::Linea, 0, "III) Inversiones inmobiliarias", "", "A", "220,221,282,292", 1, 0, 0},
    {A, Tipo::Linea, 0, "IV) Inversiones en empresas del grupo y asociadas a largo plazo", "", "A",
     "2403,2404,2413,2414,2423,2424,2493,2494,2933,2934,2943,2944,2953,2954", 1, 0, 0},
    {A, Tipo::Linea, 0, "V) Inversiones financieras a largo plazo", "", "A",
     "2405,2415,2425,2495,2935,2945,2955;250,251,252,253,254,255,258,259,260,265,296,297,298", 1, 0, 0},
    {A, Tipo::Linea, 0, "VI) Activos por impuesto diferido", "", "A", "474", 1, 0, 0},
    {A, Tipo::Vacia, 0, "", "", "", "", 1, 0, 0},
    {A, Tipo::Suma, 0, "B) ACTIVO CORRIENTE", "B", "T", "", 1, 0, kArriba | kAbajo},
    {A, Tipo::Vacia, 0, "", "", "", "", 1, 0, 0},
    {A, Tipo::Linea, 0, "I) Existencias", "", "B", "30,31,32,33,34,35,36,39;407", 1, 0, 0},
    {A, Tipo::Grupo, 0, "II. Deudores comerciales y otras cuentas a cobrar", "II", "B", "", 1, 0, 0},
    {A, Tipo::Linea, 1, "1. Clientes por ventas y Prestaciones de servicios", "", "II",
     "430,431,432,433,434,435,436,437,490,493", 1, 1, 0},
    {A, Tipo::Linea, 1, "2. Accionistas (socios) por desembolsos exigidos", "", "II", "558", 1, 1, 0},
    {A, Tipo::Linea, 1, "3. Otros deudores", "", "II", "440,441,446,449,460,470,471,472,473,544", 1, 1, 0},
    {A, Tipo::Linea, 0, "III. Inversiones en empresas del grupo y asociadas a corto plazo", "", "B",
     "5303,5304,5313,5314,5323,5324,5333,5334,5343,5344,5353,5354,5393,5394,5933,5934,5943,5944,5953,5954;"
     "5523+,5524+",
     1, 0, 0},
    {A, Tipo::Linea, 0, "IV. Inversiones financieras a corto plazo", "", "B",
     "5305,5315,5325,5335,5345,5355,5395,5590,5935,5945,5955;5525+;"
     "540,541,542,543,545,546,547,548,549,565,566,596,597,598;551+,554+",
     1, 0, 0},
    {A, Tipo::Linea, 0, "V. Periodificaciones a corto plazo", "", "B", "480,567", 1, 0, 0},
    {A, Tipo::Linea, 0, "VI. Efectivo y otros activos líquidos equivalentes", "", "B", "57", 1, 0, 0},
    {A, Tipo::Vacia, 0, "", "", "", "", 1, 0, 0},
    {A, Tipo::Suma, 0, "TOTAL ACTIVO (A + B)", "T", "", "", 1, 0, kArriba | kAbajo},
};

}  // namespace

std::span<const statements::Fila> FilasActivo() { return kFilas; }

const statements::Tabla& Tabla() {
    // Built once, at the first call, and kept for the rest of the run.
    static const statements::Tabla t{
        [] {
            std::vector<statements::Fila> f;
            // The rows are copied side after side, so a row added to the assets moves the index of
            // every row of the later sides.
            for (auto lado : {FilasActivo(), FilasPasivo(), FilasPyG()}) f.insert(f.end(), lado.begin(), lado.end());
            return f;
        }(),
        {
            {Lado::Activo, "A C T I V O", "ACTIVO", statements::Orden::Ultimos8},
            {Lado::Pasivo, "PATRIMONIO NETO Y PASIVO", "PATRIMONIO NETO Y PASIVO", statements::Orden::Nombre},
            {Lado::PyG, "", "", statements::Orden::Ultimos8},
        },
        // Balances in debit of groups 1 to 5 belong on the asset side; those in
        // credit, and the result of groups 6 and 7, on the other side.
        {
            {Lado::Activo, "12345", 1},
            {Lado::Pasivo, "12345", -1},
            {Lado::Pasivo, "67", 0},
        },
    };
    return t;
}

}  // namespace sme2007
