/*
 * Holds the asset rows of the balance sheet and joins them with the liability rows into the one
 * table the statement engine reads. A line names the group it adds into and a group the one above
 * it, so an amount in 210 counts in BII, then in B, then in the total T. FilasActivo gives a view
 * of the asset rows alone, while Tabla copies both sides on its first call and hands out that same
 * object from then on. The rows are constant, so nothing in either function depends on the company
 * or year that is open.
 */
#include "statements/plan1990/Lineas.h"

namespace plan1990 {

namespace {

using statements::Lado;
using statements::Tipo;

// Sign 1 on these rows makes an amount debit minus credit, so provisions and amortisations, which
// stand in credit, lower their group with no rule of their own: 1000 in debit on 210 and 300 in
// credit on 281 leave BII at 700. The ids kActivo3 and kActivo5 do double work: they mark where a
// fill step begins, and the lines beneath name them by the literals "BIII" and "DIV". A new value
// for either constant has to be repeated in those lines, or they add into an id no asset row has.
const Lado A = Lado::Activo;

// Caption column, caption, id, adds into, codes, sign, detail depth, borders.
// A heading (Grupo) shows from the first subaccount gathered beneath it in
// either year; the lines of III. Deudores take 551, 552 and 553 only in debit.
const statements::Fila kFilas[] = {
    {A, Tipo::Linea, 0, "A) Accionistas (socios) por desembolsos no exigidos", "A", "T", "190,191,192,193,194,195,196",
     1, 0, 0},
    {A, Tipo::Vacia, 0, "", kActivo2, "", "", 1, 0, 0},
    {A, Tipo::Grupo, 0, "B) Inmovilizado", "B", "T", "", 1, 0, 0},
    {A, Tipo::Linea, 1, "I. Gastos de establecimiento", "", "B", "20", 1, 1, 0},
    {A, Tipo::Grupo, 1, "II. Inmovilizaciones inmateriales", "BII", "B", "", 1, 0, 0},
    {A, Tipo::Linea, 2, "1. Gastos de investigación y desarrollo", "", "BII", "210", 1, 2, 0},
    {A, Tipo::Linea, 2, "2. Concesiones, patentes, licencias, marcas y similares", "", "BII", "211,212", 1, 2, 0},
    {A, Tipo::Linea, 2, "3. Fondo de comercio", "", "BII", "213", 1, 2, 0},
    {A, Tipo::Linea, 2, "4. Derechos de traspaso", "", "BII", "214", 1, 2, 0},
    {A, Tipo::Linea, 2, "5. Aplicaciones informáticas", "", "BII", "215", 1, 2, 0},
    {A, Tipo::Linea, 2, "6. Derechos sobre bienes en alquiler financiero", "", "BII", "217", 1, 2, 0},
    {A, Tipo::Linea, 2, "7. Anticipos", "", "BII", "219", 1, 2, 0},
    {A, Tipo::Linea, 2, "8. Provisiones", "", "BII", "291", 1, 2, 0},
    {A, Tipo::Linea, 2, "9. Amortizaciones", "", "BII", "281", 1, 2, 0},
    {A, Tipo::Grupo, 1, "III. Inmovilizaciones materiales", kActivo3, "B", "", 1, 0, 0},
    {A, Tipo::Linea, 2, "1. Terrenos y construcciones", "", "BIII", "220,221", 1, 2, 0},
    {A, Tipo::Linea, 2, "2. Instalaciones técnicas y maquinaria", "", "BIII", "222,223", 1, 2, 0},
    {A, Tipo::Linea, 2, "3. Otras instalaciones, utillaje y mobiliario", "", "BIII", "224,225,226", 1, 2, 0},
    {A, Tipo::Linea, 2, "4. Anticipos e inmovilizaciones materiales en curso", "", "BIII", "23", 1, 2, 0},
    {A, Tipo::Linea, 2, "5. Otro inmovilizado", "", "BIII", "227,228,229", 1, 2, 0},
    {A, Tipo::Linea, 2, "6. Provisiones", "", "BIII", "292", 1, 2, 0},
    {A, Tipo::Linea, 2, "7. Amortizaciones", "", "BIII", "282", 1, 2, 0},
    {A, Tipo::Grupo, 1, "IV. Inmovilizaciones financieras", "BIV", "B", "", 1, 0, 0},
    {A, Tipo::Linea, 2, "1. Participaciones en empresas del grupo", "", "BIV", "240", 1, 2, 0},
    {A, Tipo::Linea, 2, "2. Créditos a empresas del grupo", "", "BIV", "242,244,246", 1, 2, 0},
    {A, Tipo::Linea, 2, "3. Participaciones en empresas asociadas", "", "BIV", "241", 1, 2, 0},
    {A, Tipo::Linea, 2, "4. Créditos a empresas asociadas", "", "BIV", "243,245,247", 1, 2, 0},
    {A, Tipo::Linea, 2, "5. Cartera de valores a largo plazo", "", "BIV", "250,251,256", 1, 2, 0},
    {A, Tipo::Linea, 2, "6. Otros créditos", "", "BIV", "252,253,254,257,258", 1, 2, 0},
    {A, Tipo::Linea, 2, "7. Depósitos y fianzas constituidos a largo plazo", "", "BIV", "260,265", 1, 2, 0},
    {A, Tipo::Linea, 2, "8. Provisiones", "", "BIV", "293,294,295,296,297,298", 1, 2, 0},
    {A, Tipo::Linea, 1, "V. Acciones propias", "", "B", "198", 1, 1, 0},
    {A, Tipo::Vacia, 0, "", "", "", "", 1, 0, 0},
    {A, Tipo::Linea, 0, "C) Gastos a distribuir en diferentes ejercicios", "", "T", "27", 1, 0, 0},
    {A, Tipo::Vacia, 0, "", kActivo4, "", "", 1, 0, 0},
    {A, Tipo::Grupo, 0, "D) Activo circulante", "D", "T", "", 1, 0, 0},
    {A, Tipo::Linea, 1, "I. Accionistas por desembolsos exigidos", "", "D", "558", 1, 1, 0},
    {A, Tipo::Grupo, 1, "II. Existencias", "DII", "D", "", 1, 0, 0},
    {A, Tipo::Linea, 2, "1. Comerciales", "", "DII", "30", 1, 2, 0},
    {A, Tipo::Linea, 2, "2. Materias primas y otros aprovisionamientos", "", "DII", "31,32", 1, 2, 0},
    {A, Tipo::Linea, 2, "3. Productos en curso y semiterminados", "", "DII", "33,34", 1, 2, 0},
    {A, Tipo::Linea, 2, "4. Productos acabados", "", "DII", "35", 1, 2, 0},
    {A, Tipo::Linea, 2, "5. Subproductos, residuos y materiales recuperables", "", "DII", "36", 1, 2, 0},
    {A, Tipo::Linea, 2, "6. Anticipos a proveedores", "", "DII", "407", 1, 2, 0},
    {A, Tipo::Linea, 2, "7. Provisiones", "", "DII", "39", 1, 2, 0},
    {A, Tipo::Grupo, 1, "III. Deudores", "DIII", "D", "", 1, 0, 0},
    {A, Tipo::Linea, 2, "1. Clientes por ventas y prestaciones de servicios", "", "DIII", "430,431,435,436", 1, 2, 0},
    {A, Tipo::Linea, 2, "2. Empresas del grupo, deudoras", "", "DIII", "432,551+", 1, 2, 0},
    {A, Tipo::Linea, 2, "3. Empresas asociadas, deudoras", "", "DIII", "433,552+", 1, 2, 0},
    {A, Tipo::Linea, 2, "4. Deudores diversos", "", "DIII", "440,441,445,449,553+", 1, 2, 0},
    {A, Tipo::Linea, 2, "6. Administraciones Públicas", "", "DIII", "470,471,472,473,474", 1, 2, 0},
    {A, Tipo::Linea, 2, "7. Provisiones", "", "DIII", "490,493,494", 1, 2, 0},
    {A, Tipo::Grupo, 1, "IV. Inversiones financieras temporales", kActivo5, "D", "", 1, 0, 0},
    {A, Tipo::Linea, 2, "1. Participaciones en empresas del grupo", "", "DIV", "530,538", 1, 2, 0},
    {A, Tipo::Linea, 2, "2. Créditos a empresas del grupo", "", "DIV", "532,534,536", 1, 2, 0},
    {A, Tipo::Linea, 2, "3. Participaciones en empresas asociadas", "", "DIV", "531,539", 1, 2, 0},
    {A, Tipo::Linea, 2, "4. Créditos a empresas asociadas", "", "DIV", "533,535,537", 1, 2, 0},
    {A, Tipo::Linea, 2, "5. Cartera de valores a corto plazo", "", "DIV", "540,541,546,549", 1, 2, 0},
    {A, Tipo::Linea, 2, "6. Otros créditos", "", "DIV", "542,543,545,547,548", 1, 2, 0},
    {A, Tipo::Linea, 2, "7. Depósitos y fianzas constituidos a corto plazo", "", "DIV", "565,566", 1, 2, 0},
    {A, Tipo::Linea, 2, "8. Provisiones", "", "DIV", "593,594,595,596,597,598", 1, 2, 0},
    {A, Tipo::Linea, 1, "VI. Tesorería", "", "D", "57", 1, 1, 0},
    {A, Tipo::Linea, 1, "VII. Ajustes por periodificación", "", "D", "480,580", 1, 1, 0},
    {A, Tipo::Vacia, 0, "", kActivoTotal, "", "", 1, 0, 0},
    {A, Tipo::Suma, 0, "TOTAL ACTIVO .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .", "T", "", "", 1, 0, 0},
};

}  // namespace

// A view of the array, not a copy: the rows have static storage, so the span stays valid for the
// whole run. The array is in an unnamed namespace, which lets the liability file use the same name
// for its own rows.
std::span<const statements::Fila> FilasActivo() { return kFilas; }

// An id by itself does not name one row here, since both sides use T, A, B, D, DII and others:
// "DIV" is the short-term investments among the assets and the other creditors among the
// liabilities. Whoever looks up a row by id in this table has to match its side as well.
const statements::Tabla& Tabla() {
    // Built on the first call, not at program start, because half of the rows come from another
    // source file and the order in which two files set up their globals is not fixed. The language
    // runs this once, even with several threads calling. The 6 is the count of grid columns: four
    // for captions, two for the years.
    static const statements::Tabla t{
        [] {
            // The loop copies two spans, which is cheap, and then the rows behind them into one
            // vector. With the assets first, an asset row keeps the index it has in FilasActivo(),
            // and the first liability row is at FilasActivo().size().
            std::vector<statements::Fila> f;
            for (auto lado : {FilasActivo(), FilasPasivo()}) f.insert(f.end(), lado.begin(), lado.end());
            return f;
        }(),
        {
            {Lado::Activo, "A C T I V O", "ACTIVO", statements::Orden::Nombre},
            {Lado::Pasivo, "P A S I V O", "PASIVO", statements::Orden::Nombre},
        },
        {},
        6,
    };
    // The reference outlives the call, so callers may keep it.
    return t;
}

}  // namespace plan1990
