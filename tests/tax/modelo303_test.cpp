/*
 * Checks the Spanish VAT return, form 303, along its whole path: ledger rows are summed into a
 * Datos303, the totals are worked out, the result is validated and then written as a fixed-width
 * record for the tax agency's program. The amounts in Datos303 are optionals, so an empty box and
 * a box holding zero are different states, and many expectations turn on that difference.
 * LlenarMod303 fills and totals a period, while Calculo must be called again after a box is edited
 * by hand. Tests that need the ledger or the agency folder run on a fixture; the others build a
 * Datos303 directly, often from one valid baseline that each case then spoils in a single respect.
 */
#include "platform/settings.h"
#include "platform/shell.h"
#include "support/Fixture.h"
#include "tax/Agencia.h"
#include "tax/FNum.h"
#include "tax/Modelo303.h"

#include <QDir>
#include <QFile>

using namespace modelo303;

namespace {

// The second argument counts integer digits, and two decimals are added without a separator, so 15
// gives 17 characters and 3 gives 5. A negative puts "N" in the first position and so loses one
// digit: with width 3, -99 becomes "N9900" but -100 no longer fits. A value that does not fit
// yields an empty string instead of a truncated number. Rounding to cents comes before the sign is
// chosen, which is why -0.004 is written as plain zeros while -0.005 becomes "N0001".
TEST(FNum, Campos) {
    struct Caso { double v; int ancho; const char* campo; };
    const Caso casos[] = {
        {1234.5, 15, "00000000000123450"}, {-1234.5, 15, "N0000000000123450"}, {0, 15, "00000000000000000"},
        {5.25, 15, "00000000000000525"}, {18, 3, "01800"}, {0.5, 3, "00050"}, {1.75, 3, "00175"},
        {-0.5, 11, "N000000000050"}, {0.07, 11, "0000000000007"}, {-0.004, 11, "0000000000000"},
        {0.005, 3, "00001"}, {-0.005, 3, "N0001"}, {12.999, 3, "01300"},
        {99999999999.99, 11, "9999999999999"}, {1000, 3, ""}, {-100, 3, ""}, {-99, 3, "N9900"},
        {99999999999999.0, 15, "09999999999999900"}, {1e16, 15, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(agencia::FNum(c.v, c.ancho), QString::fromLatin1(c.campo)) << c.v << " " << c.ancho;
}

// A code comes back only for a range covering a whole month ("02") or a whole calendar quarter
// ("2T"); the other ranges here give an empty string. The end must be the real last day of the
// month, so 28 February fails in the leap year 2012 and the 29th passes. A full year has no code
// either.
TEST(Modelo303, CodigoPeriodo) {
    struct Caso { QDate a, b; const char* codigo; };
    const Caso casos[] = {
        {{2010, 4, 1}, {2010, 6, 30}, "2T"}, {{2011, 5, 1}, {2011, 5, 31}, "05"},
        {{2012, 2, 1}, {2012, 2, 28}, ""}, {{2012, 2, 1}, {2012, 2, 29}, "02"},
        {{2010, 1, 2}, {2010, 3, 31}, ""}, {{2010, 1, 1}, {2010, 3, 31}, "1T"},
        {{2010, 1, 1}, {2011, 1, 31}, "01"}, {{2010, 10, 1}, {2010, 12, 31}, "4T"},
        {{2010, 1, 1}, {2010, 12, 31}, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(CodigoPeriodo(c.a, c.b), QString::fromLatin1(c.codigo)) << c.a.toString().toStdString();
}

class Modelo303Test : public testsupport::NorvaltaTest {
protected:
    // Inserts one ledger row through its own openYear handle, so the rows must be visible to
    // handles opened later in the same test. The base is a QVariant so that a case can store a
    // null, and liva defaults to 1, the value that makes a row count for the return.
    void iva(const char* fecha, const char* cp, const char* clase, double pct, QVariant base, double cuota, int liva = 1) {
        auto c = openYear();
        c.execute(QStringLiteral("INSERT INTO DatosIVA (Fecha, CP, ClaseIVA, Porcentaje, Base, Cuota, LIVA) VALUES (?,?,?,?,?,?,?)"),
                  {QString::fromLatin1(fecha), QString::fromLatin1(cp), QString::fromLatin1(clase), pct, base, cuota, liva});
    }
};

// Each inserted row either lands in a known box or must leave the totals untouched, so a wrong
// filter shows up as a wrong sum. The period is 1 January to 31 March with both ends included: the
// first two rows sit exactly on the limits.
TEST_F(Modelo303Test, LlenaYCalcula) {
    iva("2024-01-01", "C", "IVA", 16, 100, 16);
    iva("2024-03-31", "C", "IVA", 18, 1000, 180);
    iva("2024-02-10", "C", "IVA", 18, -100, -18);      // credit note
    iva("2024-02-10", "C", "IVA", 18, 500, 90, 0);     // not for the VAT books
    iva("2024-04-01", "C", "IVA", 18, 700, 126);       // outside
    iva("2024-02-10", "C", "IVA", 8, QVariant(), 5);   // null base: no row
    iva("2024-02-10", "C", "Recargo", 1, 200, 2);
    iva("2024-02-10", "C", "IVA", 21, 50, 10.5);       // no row of its own
    iva("2024-02-10", "P", "IVA", 18, 500, 90);
    iva("2024-02-10", "P", "IVA", 8, 100, 8);
    iva("2024-02-10", "P", "Recargo", 1, 100, 1);

    Datos303 d;
    // Stale values are planted before filling to prove that LlenarMod303 clears the boxes and does
    // not merely overwrite those it has data for. Index 2 is the 8% row, which gets no usable data
    // in this period and so must end up empty.
    d.TDBN1[2] = 5;  // left from an earlier period
    d.TDBN3[8] = 1;
    d.TDBN3[33] = 7;
    auto c = openYear();
    const QString aviso = LlenarMod303(c, {2024, 1, 1}, {2024, 3, 31}, d);
    // A rate with no row on the form is reported in the returned text, with its base and quota,
    // instead of being dropped silently. The amounts use a decimal comma.
    EXPECT_TRUE(aviso.contains(QStringLiteral("IVA 21%: base 50,00, cuota 10,50"))) << aviso.toStdString();

    // The 18% row nets the credit note: 1000 - 100 = 900 for the base and 180 - 18 = 162 for the
    // quota. The row with liva 0 and the one dated 1 April would have raised both.
    EXPECT_EQ(d.TDBN1[0], 900.0);
    EXPECT_EQ(d.TDBN2[0], 18.0);
    EXPECT_EQ(d.TDBN3[0], 162.0);
    EXPECT_EQ(d.TDBN2[1], 16.0);
    EXPECT_EQ(d.TDBN3[1], 16.0);
    // The optionals are tested for presence here, so a stored 0.0 would fail too. The 8% sale with
    // a null base must not leave even its quota of 5 behind.
    EXPECT_FALSE(d.TDBN1[2] || d.TDBN2[2] || d.TDBN3[2]);
    EXPECT_EQ(d.TDBN2[3], 1.0);
    EXPECT_EQ(d.TDBN1[3], 200.0);
    EXPECT_FALSE(d.TDBN2[4]);
    // Purchases are summed across rates: 500 + 100 = 600 for the base and 90 + 8 = 98 for the
    // quota. The "Recargo" purchase row is left out of both.
    EXPECT_EQ(Casilla(d, 22), 600.0);
    EXPECT_EQ(Casilla(d, 23), 98.0);
    // 162 + 16 + 2 from the rows at 18%, 16% and the 1% surcharge. Neither the 10.50 at 21% nor
    // the quota of 5 with a null base enters the total.
    EXPECT_EQ(Casilla(d, 21), 180.0);
    EXPECT_EQ(Casilla(d, 37), 98.0);
    EXPECT_EQ(Casilla(d, 38), 82.0);
    // Box 39 is still empty, and box 40 then takes the whole difference of 180 - 98 = 82. An empty
    // percentage therefore acts as 100, not as 0.
    EXPECT_EQ(Casilla(d, 40), 82.0);
    EXPECT_EQ(Casilla(d, 48), 82.0);
    // A positive result is copied to the payment box, and the compensation box stays empty.
    EXPECT_EQ(Casilla(d, kCasillaI), 82.0);
    EXPECT_FALSE(Casilla(d, 49));

    // With 50 percent in box 39, box 40 becomes 82 * 50 / 100 = 41. The edit has no effect on the
    // other boxes until Calculo runs.
    Casilla(d, 39) = 50;
    Calculo(d);
    EXPECT_EQ(Casilla(d, 40), 41.0);

    // A second period keeps nothing of the first.
    EXPECT_TRUE(LlenarMod303(c, {2024, 6, 1}, {2024, 6, 30}, d).isEmpty());
    EXPECT_FALSE(d.TDBN1[0] || d.TDBN3[0] || Casilla(d, 22) || Casilla(d, 23));
    // With no rows the total is a real zero, whereas the boxes checked just above are empty.
    EXPECT_EQ(Casilla(d, 21), 0.0);
}

// A result of zero or less leaves nothing to pay, so Calculo clears the payment amount, the
// payment mark and its account. The compensation amount in box 49 was entered by the user and has
// to survive.
TEST(Modelo303, ResultadoNoPositivo) {
    Datos303 d;
    Casilla(d, 23) = 100;
    Casilla(d, 49) = 100;
    Casilla(d, kCasillaI) = 5;
    d.TDBText2 = QStringLiteral("X");
    d.TDBText5[1] = QStringLiteral("2100");
    Calculo(d);
    EXPECT_EQ(Casilla(d, 48), -100.0);
    EXPECT_FALSE(Casilla(d, kCasillaI));
    EXPECT_EQ(Casilla(d, 49), 100.0);
    EXPECT_TRUE(d.TDBText2.isEmpty() && d.TDBText5[1].isEmpty());

    Datos303 cero;
    Calculo(cero);
    EXPECT_EQ(Casilla(cero, 48), 0.0);
    // A zero result is stored as 0.0 in box 48, but the payment box stays empty instead of
    // receiving a zero.
    EXPECT_FALSE(Casilla(cero, kCasillaI));

    Datos303 fila;
    fila.TDBN1[0] = 1000;
    fila.TDBN2[0] = 18;
    CuotaFila(fila, 0);
    EXPECT_EQ(fila.TDBN3[0], 180.0);
    // Without a rate there is nothing to multiply, so CuotaFila leaves the earlier quota alone:
    // 180 stays although the base is now 10.
    fila.TDBN2[0].reset();
    fila.TDBN1[0] = 10;
    CuotaFila(fila, 0);
    EXPECT_EQ(fila.TDBN3[0], 180.0);
}

// Box 37 sums the deductible quotas, each box on its own (23, 25, ... 33,
// and 34 to 36); the bases beside them are not added.
TEST(Modelo303, ATotalADeducirSumaCadaCuotaDeducible) {
    const struct {
        int casilla;
        double suma;
    } casos[] = {{23, 10}, {25, 10}, {27, 10}, {29, 10}, {31, 10}, {33, 10}, {34, 10}, {35, 10}, {36, 10},
                 {22, 0},  {24, 0},  {26, 0},  {28, 0},  {30, 0},  {32, 0}};
    // One box is filled at a time on a fresh Datos303, so a box that is missed or counted twice
    // shows by its number. With no output tax, box 38 is simply minus the deductible total;
    // value_or lets an empty total pass as zero.
    for (const auto& c : casos) {
        Datos303 d;
        Casilla(d, c.casilla) = 10;
        Calculo(d);
        EXPECT_EQ(Casilla(d, 37).value_or(0), c.suma) << "box " << c.casilla;
        EXPECT_EQ(Casilla(d, 38).value_or(0), -c.suma) << "box " << c.casilla;
    }
}

// Baseline that passes Comprobar for 2010 as it stands, so a failing case can be blamed on its one
// change. The surname fills its 30-character field exactly, and the place ends in a blank on
// purpose; changing either weakens the record tests.
Datos303 completa() {
    Datos303 d;
    d.TDBNL2 = 2010;
    d.TDBT3 = QStringLiteral("1T");
    d.TDBT4 = QStringLiteral("B1234567");
    d.TDBT5[0] = QStringLiteral("EMPRESA DE PRUEBAS SOCIEDAD LI");  // 30
    d.TDBText14 = QStringLiteral("X");
    d.TDBText3 = QStringLiteral("MADRID ");
    d.TDBText9 = QStringLiteral("20");
    d.TDBText4 = QStringLiteral("ABRIL");
    d.TDBText10 = QStringLiteral("2010");
    return d;
}

TEST_F(Modelo303Test, RegistroLeidoDelArchivo) {
    Datos303 d = completa();
    d.TDBN1[0] = 1000;
    d.TDBN2[0] = 18;
    d.TDBN3[0] = 180;
    Casilla(d, 23) = 330;
    // Box 21 becomes 180 and box 37 becomes 330, so the result is -150. Box 49 is then set by hand
    // to compensate that amount, which also turns the kind letter at position 10 into "C".
    Calculo(d);
    Casilla(d, 49) = 150;
    d.TDBT5[1] = QStringLiteral("ÑANDÚ");

    const QByteArray r = Registro(d);
    const QString carpeta = agencia::Carpeta(QStringLiteral("2010"));
    EXPECT_EQ(QDir(carpeta).dirName(), QStringLiteral("Modtr10"));
    agencia::Escribir(carpeta, QStringLiteral("Gen303.txt"), r);
    QFile f(QDir(carpeta).filePath(QStringLiteral("Gen303.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // The closing tag ends at position 1351 and the line break adds two bytes. The size is counted
    // in bytes, so a two-byte encoding of "Ñ" would shift every later field.
    ASSERT_EQ(b.size(), 1353);
    EXPECT_EQ(b, r);
    EXPECT_TRUE(b.endsWith("\r\n"));
    // Positions are 1-based, as in the expectations that follow; QByteArray::mid counts from 0.
    auto at = [&](int pos, int n) { return b.mid(pos - 1, n); };
    EXPECT_EQ(at(1, 10), QByteArray("<T30301> C"));
    EXPECT_EQ(at(11, 9), QByteArray("B1234567 "));
    EXPECT_EQ(at(20, 30), QByteArray("EMPRESA DE PRUEBAS SOCIEDAD LI"));
    // The accented letters take one Windows-1252 byte each. The literal is split because "A" is a
    // hexadecimal digit and would otherwise be read as part of the escape before it.
    EXPECT_EQ(at(50, 6), QByteArray("\xD1" "AND\xDA" " "));
    EXPECT_EQ(at(65, 7), QByteArray("220101T"));
    // One row of the form is 17 + 5 + 17 = 39 characters: base 1000.00, rate 18.00 and quota
    // 180.00. The next row therefore starts at 72 + 39 = 111.
    EXPECT_EQ(at(72, 39), QByteArray("00000000000100000" "01800" "00000000000018000"));
    // Empty boxes are written as zeros, so the record does not keep the difference between empty
    // and zero.
    EXPECT_EQ(at(111, 17), QByteArray(17, '0'));
    EXPECT_EQ(at(128, 5), QByteArray(5, '0'));
    EXPECT_EQ(at(340, 17), QByteArray("00000000000018000"));  // 21
    EXPECT_EQ(at(612, 17), QByteArray("00000000000033000"));  // 37
    EXPECT_EQ(at(629, 17), QByteArray("N0000000000015000"));  // 38
    EXPECT_EQ(at(646, 5), QByteArray("00000"));
    EXPECT_EQ(at(787, 17), QByteArray("N0000000000015000"));  // 48
    EXPECT_EQ(at(804, 17), QByteArray("00000000000015000"));  // C
    EXPECT_EQ(at(821, 1), QByteArray("0"));
    EXPECT_EQ(at(859, 1), QByteArray("0"));
    EXPECT_EQ(at(911, 400), QByteArray(400, ' '));
    EXPECT_EQ(at(1311, 16), QByteArray("MADRID          "));
    // The day, the month padded to ten characters and the year: 2 + 10 + 4 = 16.
    EXPECT_EQ(at(1327, 16), QByteArray("20ABRIL     2010"));
    EXPECT_EQ(at(1343, 9), QByteArray("</T30301>"));

    // No kind box: "N"; a lower-case cash mark is no mark.
    Casilla(d, 49).reset();
    d.TDBText1 = QStringLiteral("x");
    Casilla(d, 39) = 100;
    const QByteArray n = Registro(d);
    // These calls to mid use 0-based offsets, so 9, 858 and 645 are the positions 10, 859 and 646
    // checked above.
    EXPECT_EQ(n.mid(9, 1), QByteArray("N"));
    EXPECT_EQ(n.mid(858, 1), QByteArray("0"));
    EXPECT_EQ(n.mid(645, 5), QByteArray("10000"));
}

TEST_F(Modelo303Test, RegistroRechazaLoQueNoCabe) {
    Datos303 d = completa();
    // Rates have three integer digits, so 1000 is the smallest whole value that does not fit.
    // Registro must throw and name the box instead of writing a shortened number.
    d.TDBN2[3] = 1000;  // box 11
    try {
        (void)Registro(d);
        FAIL();
    } catch (const ErrorRegistro& e) {
        EXPECT_EQ(e.message(), QStringLiteral("El campo \"Casilla 11\" del modelo 303 no cabe en el archivo de la "
                                              "Agencia Tributaria: el importe tiene demasiadas cifras."));
    }
    // Text that would change the record's length or come out as "?": a
    // character outside the 16-bit plane (two UTF-16 units, one byte once
    // written), one Windows-1252 lacks, a value longer than its field.
    struct Caso {
        void (*pon)(Datos303&);
        const char* dice;
    };
    // The first case has 28 letters plus a character of two UTF-16 units, which makes exactly 30
    // units: a length check alone would accept it. The place has 17 letters for a field of 16, and
    // 1e16 needs more than the 15 integer digits of an amount.
    const Caso casos[] = {
        {[](Datos303& x) { x.TDBT5[0] = QString(28, u'A') + QString::fromUtf8("\xF0\x9F\x98\x80"); },
         "El campo \"Apellidos\" del modelo 303 tiene caracteres que el archivo de la Agencia Tributaria no admite."},
        {[](Datos303& x) { x.TDBT5[1] = QString::fromUtf8("\xC5\x81UKASZ"); }, "El campo \"Nombre\" del modelo 303 tiene"},
        {[](Datos303& x) { x.TDBText3 = QString(17, u'M'); }, "El campo \"Lugar\" del modelo 303 no cabe"},
        {[](Datos303& x) { x.TDBText12 = QString(14, u'1'); }, "El campo \"Nº de justificante\" del modelo 303 no cabe"},
        {[](Datos303& x) { Casilla(x, kCasillaI) = 1e16; }, "El campo \"Importe\" del modelo 303 no cabe"},
    };
    for (const Caso& c : casos) {
        Datos303 x = completa();
        c.pon(x);
        try {
            (void)Registro(x);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.dice;
        } catch (const ErrorRegistro& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.dice))) << e.message().toStdString();
        }
    }
    // "€" is a Windows-1252 character: taken, one byte.
    d = completa();
    d.TDBT5[1] = QString::fromUtf8("\xE2\x82\xAC");
    EXPECT_EQ(Registro(d).size(), 1353);
    EXPECT_EQ(NombreCopia(QStringLiteral("B1234567X")), QStringLiteral("303-B1234567X.txt"));
    // The name is built from a tax number typed by the user, so path characters and blanks give an
    // empty name. Carpeta refuses a year containing a path by throwing instead.
    EXPECT_TRUE(NombreCopia(QStringLiteral("../B12")).isEmpty());
    EXPECT_TRUE(NombreCopia(QStringLiteral("B12 34")).isEmpty());
    EXPECT_THROW(agencia::Carpeta(QStringLiteral("../10")), std::runtime_error);
}

TEST(Modelo303, Comprobaciones) {
    struct Caso {
        const char* nombre;
        // A std::function is needed because several cases capture the helper lambdas below, which
        // a plain function pointer cannot hold.
        std::function<void(Datos303&)> cambia;
        int ejercicio;
        // Only the start of the message is compared, so the rest of its wording may change without
        // touching the table.
        const char* empieza;  // "" passes
        const char* campo;
    };
    auto nada = [](Datos303&) {};
    auto neg = [](Datos303& d) { Casilla(d, 48) = -100; };
    // The four parts make a complete account of 4 + 4 + 2 + 10 = 20 digits; cases then damage one
    // part of it.
    auto cuenta0 = [](Datos303& d) {
        d.TDBText5[0] = QStringLiteral("2100");
        d.TDBText6[0] = QStringLiteral("0001");
        d.TDBText7[0] = QStringLiteral("12");
        d.TDBText8[0] = QStringLiteral("1234567890");
    };
    // Some rows fix the order of the checks. With -100, C 50 and D 60 the amount message is
    // expected although both boxes are filled, while C 100 and D 0 matches the amount and reaches
    // the message against filling both. That second row also shows that a zero in D counts as
    // filled there, yet "D 0 con cuenta" treats it as no refund requested. For a filer marked in
    // TDBText14, a refund is refused in 3T but gets past that check in 4T and in month 12.
    const Caso casos[] = {
        {"pasa", nada, 2010, "", ""},
        {"año de la casilla", [](Datos303& d) { d.TDBNL2 = 2011; }, 2010, "El ejercicio debe ser 2010.", "TDBNL2"},
        {"2009", [](Datos303& d) { d.TDBNL2 = 2009; }, 2009, "No está incorporado el modelo del ejercicio 2009.", ""},
        {"2012", [](Datos303& d) { d.TDBNL2 = 2012; }, 2012, "No está incorporado", ""},
        {"registro", [](Datos303& d) { d.TDBText13 = QStringLiteral("X"); }, 2010, "Debe indicar si", "TDBText13"},
        {"mes 5", [](Datos303& d) { d.TDBT3 = QStringLiteral("5"); }, 2010, "", ""},
        {"mes 13", [](Datos303& d) { d.TDBT3 = QStringLiteral("13"); }, 2010, "Si la presentación es mensual", "TDBT3"},
        {"mes 0", [](Datos303& d) { d.TDBT3 = QStringLiteral("0"); }, 2010, "Si la presentación es mensual", "TDBT3"},
        {"5T", [](Datos303& d) { d.TDBT3 = QStringLiteral("5T"); }, 2010, "Si la presentación es trimestral", "TDBT3"},
        {"NIF", [](Datos303& d) { d.TDBT4.clear(); }, 2010, "Debe introducir el NIF", "TDBT4"},
        {"apellidos", [](Datos303& d) { d.TDBT5[0].clear(); }, 2010, "Debe introducir los apellidos", "TDBT5(0)"},
        {"persona física", [](Datos303& d) { d.TDBT4 = QStringLiteral("12345678Z"); }, 2010, "Debe introducir el nombre", "TDBT5(1)"},
        {"NO con devolución 3T", [](Datos303& d) { d.TDBT3 = QStringLiteral("3T"); Casilla(d, 48) = -100; Casilla(d, 50) = 100; },
         2010, "Si no está inscrito", "TDBN3(34)"},
        {"-100 C 100", [&](Datos303& d) { neg(d); Casilla(d, 49) = 100; }, 2010, "", ""},
        {"-100 sin C ni D", neg, 2010, "Si el resultado  es negativo", "TDBN3(26)"},
        {"-100 C 50 D 60", [&](Datos303& d) { neg(d); d.TDBT3 = QStringLiteral("4T"); Casilla(d, 49) = 50; Casilla(d, 50) = 60; }, 2010,
         "Si el resultado  es negativo", "TDBN3(26)"},
        {"-100 C 50", [&](Datos303& d) { neg(d); Casilla(d, 49) = 50; }, 2010, "", ""},
        {"positivo sin I", [](Datos303& d) { Casilla(d, 48) = 10; Casilla(d, kCasillaI) = 9.99; }, 2010,
         "Si el resultado  es positivo", "TDBN3(35)"},
        {"0 con C 0", [](Datos303& d) { Casilla(d, 48) = 0; Casilla(d, 49) = 0; }, 2010, "Si el resultado  es igual a cero", "TDBN3(26)"},
        {"0 vacío", [](Datos303& d) { Casilla(d, 48) = 0; }, 2010, "", ""},
        {"C y D", [&](Datos303& d) { neg(d); Casilla(d, 49) = 100; Casilla(d, 50) = 0; }, 2010, "No puede consignar al mismo tiempo solicitud de Compensación", "TDBN3(33)"},
        {"D 0 con cuenta", [&](Datos303& d) { neg(d); Casilla(d, 50) = 0; cuenta0(d); Casilla(d, 48) = 0; Casilla(d, 48).reset(); }, 2010,
         "Si no solicita devolución", "TDBText5(0)"},
        {"entidad 0000", [&](Datos303& d) { neg(d); d.TDBT3 = QStringLiteral("4T"); Casilla(d, 50) = 100; cuenta0(d); d.TDBText5[0] = QStringLiteral("0000"); },
         2010, "Tiene que introducir los 20 dígitos", "TDBText5(0)"},
        {"cuenta de 9", [&](Datos303& d) { neg(d); d.TDBT3 = QStringLiteral("12"); Casilla(d, 50) = 100; cuenta0(d); d.TDBText8[0].chop(1); },
         2010, "Tiene que introducir los 20 dígitos", "TDBText5(0)"},
        {"devolución completa", [&](Datos303& d) { neg(d); d.TDBText13 = QStringLiteral("X"); d.TDBText14.clear(); Casilla(d, 50) = 100; cuenta0(d); },
         2010, "", ""},
        {"ingreso sin forma", [](Datos303& d) { Casilla(d, 48) = 10; Casilla(d, kCasillaI) = 10; }, 2010, "Si se trata de un ingreso", "TDBText1"},
        {"dos formas", [](Datos303& d) { d.TDBText1 = d.TDBText2 = QStringLiteral("X"); }, 2010, "Consigne si la forma de pago", "TDBText1"},
        {"adeudo corto", [](Datos303& d) { d.TDBText2 = QStringLiteral("X"); d.TDBText5[1] = QStringLiteral("21"); }, 2010,
         "Tiene que introducir los 20 dígitos de la cuenta corriente en la que", "TDBText5(1)"},
        {"cuenta sin adeudo", [](Datos303& d) { d.TDBText8[1] = QStringLiteral("1"); }, 2010, "Si no consigna ingreso con adeudo", "TDBText5(1)"},
        {"C negativa", [](Datos303& d) { Casilla(d, 49) = -1; }, 2010, "El importe de la Compensación", "TDBN3(33)"},
        {"I negativo", [](Datos303& d) { d.TDBText1 = QStringLiteral("X"); Casilla(d, kCasillaI) = -1; }, 2010, "El importe del Ingreso", "TDBN3(35)"},
        {"complementaria", [](Datos303& d) { d.TDBText11 = QStringLiteral("X"); }, 2010, "Si se trata de una declaración complementaria", "TDBText11"},
        {"justificante", [](Datos303& d) { d.TDBText12 = QStringLiteral("3031234567890"); }, 2010, "Si se trata de una declaración complementaria", "TDBText11"},
    };
    for (const auto& c : casos) {
        // A fresh baseline for each case, since both the change and Comprobar itself can modify
        // the data.
        Datos303 d = completa();
        c.cambia(d);
        const auto f = Comprobar(d, c.ejercicio);
        if (!*c.empieza) {
            EXPECT_FALSE(f) << c.nombre << ": " << (f ? f->mensaje.toStdString() : "");
            continue;
        }
        // Stops the whole test when no error came back, because the lines below dereference the
        // result.
        ASSERT_TRUE(f) << c.nombre;
        EXPECT_TRUE(f->mensaje.startsWith(QString::fromUtf8(c.empieza))) << c.nombre << ": " << f->mensaje.toStdString();
        EXPECT_EQ(f->campo, QString::fromLatin1(c.campo)) << c.nombre;
        // The warning about two payment forms is the one case in the table expected without an
        // icon.
        EXPECT_EQ(f->icono, std::string(c.nombre) != "dos formas") << c.nombre;
    }
    Datos303 cinco = completa();
    // Comprobar pads a one-digit month in place, and does so even when the month is then rejected:
    // "0" is left as "00".
    cinco.TDBT3 = QStringLiteral("0");
    (void)Comprobar(cinco, 2010);
    EXPECT_EQ(cinco.TDBT3, QStringLiteral("00"));
}

TEST_F(Modelo303Test, ProgramaDeLaAgencia) {
    const QString carpeta = agencia::Carpeta(QStringLiteral("2011"));
    agencia::Escribir(carpeta, QStringLiteral("Gen303.txt"), "x\r\n");
    // With none configured, nothing runs.
    EXPECT_FALSE(agencia::Validar(carpeta, QStringLiteral("Gen303.txt")).ejecutada);

    // A report left by an earlier run must not be taken for the result of the new file, so writing
    // the file deletes it. The odd capitals check that the report is found whatever its case.
    QFile viejo(QDir(carpeta).filePath(QStringLiteral("Errores.TXT")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("informe viejo");
    viejo.close();
    agencia::Escribir(carpeta, QStringLiteral("Gen303.txt"), "y\r\n");
    EXPECT_FALSE(viejo.exists());

    // Set only now, since the first call to Validar relies on no program being configured.
    settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("ProgramaAgencia"),
                          QStringLiteral("/bin/true"));
    QStringList args;
    // Stands in for launching the program: it keeps the arguments and leaves a report as the real
    // run would. The local QFile closes when the lambda returns, so the text is on disk before
    // Validar reads it.
    shell::setInterceptor([&](const shell::Request& r) {
        EXPECT_EQ(r.kind, QStringLiteral("run"));
        args = r.args;
        // The report is written while the program works.
        QFile e(QDir(carpeta).filePath(QStringLiteral("ERRORES.txt")));
        e.open(QIODevice::WriteOnly);
        e.write("Casilla 01: \xe9rror\r\n");
        return shell::Answer{};
    });
    const auto v = agencia::Validar(carpeta, QStringLiteral("Gen303.txt"));
    // Removed before the test ends, because the lambda holds references to local variables.
    shell::setInterceptor({});
    EXPECT_TRUE(v.ejecutada && v.terminada);
    EXPECT_EQ(args, QStringList{QStringLiteral("/E:") + QDir::toNativeSeparators(QDir(carpeta).filePath(QStringLiteral("Gen303.txt")))});
    // The report byte \xe9 has to be decoded as a single-byte "é"; read as UTF-8 it would be
    // invalid.
    EXPECT_EQ(v.errores, QStringLiteral("Casilla 01: érror\r\n"));
}

}  // namespace
