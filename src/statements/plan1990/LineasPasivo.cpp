// The liability side: every amount is credit minus debit; 551, 552 and 553
// come here only in credit, so each stands on one side. The profit of the
// year is what groups 6 and 7 hold before closing; 129 is on no line.

#include "statements/plan1990/Lineas.h"

namespace plan1990 {

namespace {

using statements::Tipo;

// The -1 in each row gives credit minus debit, so what stands in debit lowers its group: 120 with
// 500 in credit and 121 with 200 in debit leave AV at 300, and 199 or 557 in debit lower A
// likewise. Line VI works the same way over whole groups: 900 in credit on 7 and 700 in debit on 6
// show a profit of 200, the reverse a loss of -200. Apart from 551, 552 and 553, no code is also
// on the asset side; a code added to both without a + or - suffix would count in both totals.
const statements::Lado P = statements::Lado::Pasivo;

// Caption column, caption, id, adds into, codes, sign, detail depth, borders,
// then one-row detail, the caption of year N-1 alone and the heading a first
// line gives its group (the captions as the model prints them).
const statements::Fila kFilas[] = {
    {P, Tipo::Grupo, 0, "A) Fondos propios", "A", "T", "", -1, 0, 0},
    {P, Tipo::Linea, 1, "I. Capital suscrito", "", "A", "100,101,102,550", -1, 1, 0},
    {P, Tipo::Linea, 1, "II. Prima de emisión", "", "A", "110", -1, 1, 0},
    {P, Tipo::Linea, 1, "III. Reserva de revalorización", "", "A", "111", -1, 1, 0},
    {P, Tipo::Grupo, 1, "IV. Reservas", "AIV", "A", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Reserva legal", "", "AIV", "112", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. Reservas para acciones propias", "", "AIV", "115", -1, 2, 0},
    {P, Tipo::Linea, 2, "3. Reservas para acciones de la sociedad dominante", "", "AIV", "114", -1, 2, 0},
    {P, Tipo::Linea, 2, "4. Reservas estatutarias", "", "AIV", "116", -1, 2, 0, "", "", "", "4. Reservas estaturias"},
    {P, Tipo::Linea, 2, "5. Otras reservas", "", "AIV", "113,117,118,119", -1, 2, 0},
    {P, Tipo::Grupo, 1, "V. Resultado de ejercicios anteriores", "AV", "A", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Remanente", "", "AV", "120", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. Resultados negativos de ejercicios anteriores", "", "AV", "121", -1, 2, 0},
    {P, Tipo::Linea, 2, "3. Aportaciones de los socios para compensación de pérdidas", "", "AV", "122", -1, 2, 0},
    {P, Tipo::Linea, 1, "VI. Pérdidas y ganancias (beneficio o pérdida)", "", "A", "6,7", -1, 1, 0,
     "Pérdidas y ganancias"},
    {P, Tipo::Linea, 1, "VII. Dividendo a cuenta librado durante el ejercicio", "", "A", "557", -1, 1, 0},
    {P, Tipo::Linea, 1, "VIII. Acciones propias para reducción de capital", "", "A", "199", -1, 1, 0},
    {P, Tipo::Grupo, 0, "B) Ingresos a distribuir en diferentes ejercicios", "B", "T", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Subvenciones de capital", "", "B", "130,131", -1, 1, 0},
    {P, Tipo::Linea, 2, "2. Diferencias positivas de cambio", "", "B", "136", -1, 1, 0},
    {P, Tipo::Linea, 2, "3. Otros ingresos a distribuir en diferentes ejercicios", "", "B", "135", -1, 1, 0},
    {P, Tipo::Vacia, 0, "", kPasivo2, "", "", -1, 0, 0},
    {P, Tipo::Grupo, 0, "C) Provisiones para riesgos y gastos", "C", "T", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Provisiones para pensiones y obligaciones similares", "", "C", "140", -1, 1, 0},
    {P, Tipo::Linea, 2, "2. Provisiones para impuestos", "", "C", "141", -1, 1, 0},
    {P, Tipo::Linea, 2, "3. Otras provisiones", "", "C", "142,143", -1, 1, 0},
    {P, Tipo::Linea, 2, "4. Fondos de reversión", "", "C", "144", -1, 1, 0},
    {P, Tipo::Grupo, 0, "D) Acreedores a largo plazo", "D", "T", "", -1, 0, 0},
    {P, Tipo::Grupo, 1, "I. Emisiones de obligaciones y valores negociables", "DI", "D", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Obligaciones no convertibles", "", "DI", "150", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. Obligaciones convertibles", "", "DI", "151", -1, 2, 0},
    {P, Tipo::Linea, 2, "3. Otras deudas representadas en valores negociables", "", "DI", "155", -1, 2, 0},
    {P, Tipo::Grupo, 1, "II. Deudas con entidades de crédito", "DII", "D", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Deudas a largo plazo con entidades de crédito", "", "DII", "170", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. Acreedores de alquiler financiero a largo plazo", "", "DII", "178", -1, 2, 0},
    {P, Tipo::Grupo, 1, "III. Deudas con empresas del grupo y asociadas", "DIII", "D", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Deudas con empresas del grupo", "", "DIII", "160,162,164", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. Deudas con empresas asociadas", "", "DIII", "161,163,165", -1, 2, 0, "", "", "", "",
     "III. Deudas conn empresas del grupo y asociadas"},
    {P, Tipo::Grupo, 1, "IV. Otros acreedores", "DIV", "D", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Deudas representadas por efectos a pagar", "", "DIV", "174", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. Otras deudas", "", "DIV", "171,172,173", -1, 2, 0},
    {P, Tipo::Linea, 2, "3. Fianzas y depósitos recibidos a largo plazo", "", "DIV", "180,185", -1, 2, 0},
    {P, Tipo::Grupo, 1, "V. Desembolsos de acciones no exigidos", "DV", "D", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. De empresas del grupo", "", "DV", "248", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. De empresas asociadas", "", "DV", "249", -1, 2, 0},
    {P, Tipo::Linea, 2, "3. De otras empresas", "", "DV", "259", -1, 2, 0},
    {P, Tipo::Vacia, 0, "", kPasivo3, "", "", -1, 0, 0},
    {P, Tipo::Grupo, 0, "E) Acreedores a corto plazo", "E", "T", "", -1, 0, 0},
    {P, Tipo::Grupo, 1, "I. Emisiones de obligaciones y otros valores negociables", "EI", "E", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Obligaciones no convertibles", "", "EI", "500", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. Obligaciones convertibles", "", "EI", "501", -1, 2, 0},
    {P, Tipo::Linea, 2, "3. Otras deudas representadas en valores negociables", "", "EI", "505", -1, 2, 0},
    {P, Tipo::Linea, 2, "4. Intereses de obligaciones y otros valores", "", "EI", "506", -1, 2, 0},
    {P, Tipo::Grupo, 1, "II. Deudas con entidades de crédito", "EII", "E", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Préstamos y otras deudas", "", "EII", "520", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. Deudas por intereses", "", "EII", "526", -1, 2, 0},
    {P, Tipo::Grupo, 1, "III. Deudas con empresas del grupo y asociadas", "EIII", "E", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Deudas con empresas del grupo", "", "EIII", "402,510,512,514,516,551-", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. Deudas con empresas asociadas", "", "EIII", "403,511,513,515,517,552-", -1, 2, 0},
    {P, Tipo::Grupo, 1, "IV. Acreedores comerciales", "EIV", "E", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Anticipos recibidos por pedidos", "", "EIV", "437", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. Deudas por compras y prestaciones de servicios", "", "EIV", "400,406,410,419", -1, 2, 0},
    {P, Tipo::Linea, 2, "3. Deudas representadas por efectos a pagar", "", "EIV", "401,411", -1, 2, 0},
    {P, Tipo::Grupo, 1, "V. Otras deudas no comerciales", "EV", "E", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Administraciones Públicas", "", "EV", "475,476,477,479", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. Deudas representadas por efectos a pagar", "", "EV", "524", -1, 2, 0},
    {P, Tipo::Linea, 2, "3. Otras deudas", "", "EV", "509,521,523,525,527,528,553-,555,556", -1, 2, 0},
    {P, Tipo::Linea, 2, "4. Remuneraciones pendientes de pago", "", "EV", "465", -1, 2, 0},
    {P, Tipo::Linea, 2, "5. Fianzas y depósitos recibidos a corto plazo", "", "EV", "560,561", -1, 2, 0},
    {P, Tipo::Linea, 1, "VI. Provisiones por operaciones de tráfico", "", "E", "499", -1, 1, 0},
    {P, Tipo::Linea, 1, "VII. Ajustes por periodificación", "", "E", "485,585", -1, 1, 0},
    {P, Tipo::Vacia, 0, "", kPasivoTotal, "", "", -1, 0, 0},
    {P, Tipo::Suma, 0, "TOTAL PASIVO .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .", "T", "", "", -1, 0, 0},
};

}  // namespace

// Views the liability rows in the order they are printed; Tabla() copies them after the asset
// rows, so their order here is their order there. The empty rows with the ids kPasivo2, kPasivo3
// and kPasivoTotal mark where fill steps begin and have to stay just before C, E and the total.
// The caption column and the detail depth are separate settings: the lines under B) and C) have
// their caption in column 2 but depth 1, while lines in column 2 under a numbered group have depth
// 2, so neither can be worked out from the other.
std::span<const statements::Fila> FilasPasivo() { return kFilas; }

}  // namespace plan1990
