// The value boxes of the returns 303, 130, 115 and 347 and of the property
// address dialog, whose widths are the program's own, hold their values
// whole at any window font.

#include "shell/forms.h"
#include "support/CajaEntera.h"
#include "support/Fixture.h"
#include "tax/Form108.h"
#include "tax/Form109.h"
#include "tax/Form93.h"
#include "tax/Form95.h"
#include "tax/Form97.h"

namespace {

class CajasModelos : public testsupport::NorvaltaTest {};

using testsupport::CajaDe;

// Amounts, rates, the year and the period, the tax number, the marks, the
// bank account, the receipt number and the date of signature; the address
// codes of 115; on every sheet of 347 its numbers and codes. Names, places
// and streets are the user's texts and are left to their boxes.
TEST_F(CajasModelos, LasCajasDeAnchoPropioGuardanSuValorEntero) {
    testsupport::CadaMuestraEntera({
        CajaDe<Form109>("TDBN1(0)", "123.456,78"),
        CajaDe<Form109>("TDBN2(0)", "21,00"),
        CajaDe<Form109>("TDBN2(3)", "5,20"),
        CajaDe<Form109>("TDBN3(8)", "123.456,78"),
        CajaDe<Form109>("TDBNL2", "2026"),
        CajaDe<Form109>("TDBT3", "4T"),
        CajaDe<Form109>("TDBT4", "B12345678"),
        CajaDe<Form109>("TDBText13", "X"),
        CajaDe<Form109>("TDBText1", "X"),
        CajaDe<Form109>("TDBText12", "3030123456789"),
        CajaDe<Form109>("TDBText5(0)", "2100"),
        CajaDe<Form109>("TDBText6(0)", "0418"),
        CajaDe<Form109>("TDBText7(0)", "45"),
        CajaDe<Form109>("TDBText8(1)", "0200051332"),
        CajaDe<Form109>("TDBText9", "30"),
        CajaDe<Form109>("TDBText4", "SEPTIEMBRE"),
        CajaDe<Form109>("TDBText10", "2026"),
        CajaDe<Form93>("TDBT4", "B12345678"),
        CajaDe<Form93>("Text2", "X"),
        CajaDe<Form93>("TDBText8(0)", "1301234567890"),
        CajaDe<Form93>("TDBText4", "SEPTIEMBRE"),
        CajaDe<Form95>("TDBNL1", "28001"),
        CajaDe<Form95>("TDBT5(2)", "CL"),
        CajaDe<Form95>("TDBT5(4)", "1234"),
        CajaDe<Form95>("TDBT5(6)", "12"),
        CajaDe<Form95>("TDBT5(7)", "DR"),
        CajaDe<Form95>("TDBT5(8)", "912345678"),
        CajaDe<Form95>("TDBT5(11)", "28001"),
        CajaDe<Form95>("TDBText11", "123456"),
        CajaDe<Form97>("TDBT4", "B12345678", &Form97::Command5),
        CajaDe<Form97>("TDBNL2", "2026", &Form97::Command5),
        CajaDe<Form97>("TDBT3(0)", "X", &Form97::Command5),
        CajaDe<Form97>("TDBText8(0)", "3471234567890", &Form97::Command5),
        CajaDe<Form97>("TDBText17", "123456", &Form97::Command5),
        CajaDe<Form97>("Date1", "10/04/2026", &Form97::Command5),
        CajaDe<Form97>("TDBT6(0)", "B12345678", &Form97::Command6),
        CajaDe<Form97>("TDBNumber1(0)", "2026", &Form97::Command6),
        CajaDe<Form97>("TDBT13(0)", "B12345678", &Form97::Command7),
        CajaDe<Form97>("TDBT19(0)", "CALLE", &Form97::Command7),
        CajaDe<Form97>("TDBT22(0)", "12345", &Form97::Command7),
        CajaDe<Form97>("TDBT27(0)", "IZQ", &Form97::Command7),
        CajaDe<Form97>("TDBT32(0)", "28079", &Form97::Command7),
        CajaDe<Form97>("TDBT35(0)", "28001", &Form97::Command7),
        CajaDe<Form108>("TDBT21(1)", "12345"),
        CajaDe<Form108>("TDBT21(5)", "IZQ"),
        CajaDe<Form108>("TDBT21(7)", "DCH"),
    });
}

}  // namespace
