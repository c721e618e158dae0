// The equity and liabilities side of the balance sheet: every amount is
// credit minus debit; the subaccounts that can stand on either side (5523,
// 5524, 5525, 551, 554) come here only in credit.

#include "statements/sme2007/Lineas.h"

namespace sme2007 {

namespace {

using statements::Tipo;

// Amounts climb through the ids: capital lines add into AI, AI into A1, A1 into A and A into T.
// With 100 at 3000 in credit and 1030 at 1000 in debit, the two lines show 3000 and -1000 and AI
// gets 2000. Groups 6 and 7 work alike: 500 of income and 300 of expenses bring 200 into A1.
// Four-digit codes are needed where one account is split between lines: 1030 lowers the capital
// while 1034 stands among the short-term debts, so shortening either to 103 would take in the
// other's subaccounts as well.
const statements::Lado P = statements::Lado::Pasivo;

// Caption column, caption, id, adds into, codes, sign, detail depth, borders,
// one-row detail.
const statements::Fila kFilas[] = {
    {P, Tipo::Suma, 0, "A) PATRIMONIO NETO", "A", "T", "", -1, 0, 0},
    {P, Tipo::Vacia, 0, "", "", "", "", -1, 0, 0},
    {P, Tipo::Grupo, 0, "A-1) Fondos propios", "A1", "A", "", -1, 0, 0},
    {P, Tipo::Grupo, 1, "I. Capital", "AI", "A1", "", -1, 0, 0},
    {P, Tipo::Linea, 2, "1. Capital escriturado", "", "AI", "100,101,102,550", -1, 2, 0},
    {P, Tipo::Linea, 2, "2. (Capital no exigido)", "", "AI", "1030,1040", -1, 2, 0},
    {P, Tipo::Linea, 1, "II. Prima de emisión", "", "A1", "110", -1, 1, 0},
    {P, Tipo::Linea, 1, "III. Reservas", "", "A1", "112,113,114,119", -1, 1, 0},
    {P, Tipo::Linea, 1, "IV. (Acciones y participaciones en patrimonio propias)", "", "A1", "108,109", -1, 1, 0},
    {P, Tipo::Linea, 1, "V. Resultados de ejercicios anteriores", "", "A1", "120,121", -1, 1, 0},
    {P, Tipo::Linea, 1, "VI. Otras aportaciones de socios", "", "A1", "118", -1, 1, 0},
    // The year's result is what groups 6 and 7 hold before closing; 129 is
    // on no line.
    {P, Tipo::Linea, 1, "VII. Resultado del ejercicio", "", "A1", "6,7", -1, 1, 0, "Pérdidas y ganancias"},
    {P, Tipo::Linea, 1, "VIII. (Dividendo a cuenta)", "", "A1", "557", -1, 1, 0},
    {P, Tipo::Vacia, 0, "", "", "", "", -1, 0, 0},
    {P, Tipo::Linea, 0, "A-2) Subvenciones, donaciones y legados recibidos", "", "A", "130,131,132", -1, 0, 0},
    {P, Tipo::Vacia, 0, "", "", "", "", -1, 0, 0},
    {P, Tipo::Suma, 0, "B) PASIVO NO CORRIENTE", "B", "T", "", -1, 0, 0},
    {P, Tipo::Linea, 0, "I. Provisiones a largo plazo", "", "B", "14", -1, 0, 0},
    {P, Tipo::Grupo, 0, "II. Deudas a largo plazo", "BII", "B", "", -1, 0, 0},
    {P, Tipo::Linea, 1, "1. Deudas con entidades de crédito", "", "BII", "1605;170", -1, 1, 0},
    {P, Tipo::Linea, 1, "2. Acreedores por arrendamiento financiero", "", "BII", "1625;174", -1, 1, 0},
    {P, Tipo::Linea, 1, "3. Otras deudas a largo plazo", "", "BII",
     "1615,1635;150,153,154,171,172,173,175,176,177,179,180,185", -1, 1, 0},
    {P, Tipo::Linea, 0, "III. Deudas con empresas del grupo y asociadas a largo plazo", "", "B",
     "1603,1604,1613,1614,1623,1624,1633,1634", -1, 0, 0},
    {P, Tipo::Linea, 0, "IV. Pasivos por impuesto diferido", "", "B", "479", -1, 0, 0},
    {P, Tipo::Linea, 0, "V. Periodificaciones a largo plazo", "", "B", "181", -1, 0, 0},
    {P, Tipo::Vacia, 0, "", "", "", "", -1, 0, 0},
    {P, Tipo::Suma, 0, "C) PASIVO CORRIENTE", kPasivoCorriente, "T", "", -1, 0, 0},
    {P, Tipo::Linea, 0, "I. Provisiones a corto plazo", "", "C", "499,529", -1, 0, 0},
    {P, Tipo::Grupo, 0, "II. Deudas a corto plazo", "CII", "C", "", -1, 0, 0},
    {P, Tipo::Linea, 1, "1. Deudas con entidades de crédito", "", "CII", "5105;520,527", -1, 1, 0},
    {P, Tipo::Linea, 1, "2. Acreedores por arrendamiento financiero", "", "CII", "5125;524", -1, 1, 0},
    {P, Tipo::Linea, 1, "3. Otras deudas a corto plazo", "", "CII",
     "1034,1044,5115,5135,5145,5565,5566,5595;5525-;"
     "190,192,194,195,197,199,500,502,505,506,507,509,521,522,523,525,526,528,555,560,561;551-,554-",
     -1, 1, 0},
    {P, Tipo::Linea, 0, "III. Deudas con empresas del grupo y asociadas a corto plazo", "", "C",
     "5103,5104,5113,5114,5123,5124,5133,5134,5143,5144,5563,5564;5523-,5524-", -1, 0, 0},
    {P, Tipo::Grupo, 0, "IV. Acreedores comerciales y otras cuentas a pagar", "CIV", "C", "", -1, 0, 0},
    {P, Tipo::Linea, 1, "1. Proveedores", "", "CIV", "400,401,403,404,405,406", -1, 1, 0},
    {P, Tipo::Linea, 1, "2. Otros acreedores", "", "CIV", "410,411,419,438,465,475,476,477", -1, 1, 0},
    {P, Tipo::Linea, 0, "V. Periodificaciones a corto plazo", "", "C", "485,568", -1, 0, 0},
    {P, Tipo::Vacia, 0, "", "", "", "", -1, 0, 0},
    {P, Tipo::Suma, 0, "TOTAL PATRIMONIO NETO Y PASIVO (A + B + C)", "T", "", "", -1, 0, 0},
    {P, Tipo::Vacia, 0, "", "", "", "", -1, 0, 0},
};

}  // namespace

// The span is a view of the static array, not a copy, so it stays valid for the whole run; Tabla
// copies the rows from it, after the assets and before the profit and loss account. The section C
// takes its id from kPasivoCorriente, but the rows that add into it spell out "C", so a change of
// the constant must be made in those rows too, or they would name an id that no row of this side
// has. The ids A, B and T also occur among the assets, so an id identifies a row only together
// with its side.
std::span<const statements::Fila> FilasPasivo() { return kFilas; }

}  // namespace sme2007
