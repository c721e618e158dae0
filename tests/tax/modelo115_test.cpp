/*
 * Checks form 115 from the choice of dates to the printed draft: period validation, filling from
 * VAT records, calculation, the fixed-width record, validation of the form and printing. The
 * stages share one Datos115, which LlenarMod115 and Calculo write and which Registro, Comprobar
 * and Imprimir receive. TDBN3 is indexed one below the box number, so index 1 is box 2 and index 4
 * is box 5, while kI is the amount to pay in. Only the filling tests need the year database; the
 * others build the form in memory.
 */
#include "platform/printer.h"
#include "support/Fixture.h"
#include "tax/EventosPrueba.h"
#include "tax/Modelo115.h"

using namespace modelo115;

namespace {

TEST(Modelo115, Periodo) {
    // An empty mensaje means the dates are accepted. An empty codigo then means that they do not
    // make up an exact calendar quarter, as with a single month, a whole year or a quarter that is
    // one day short.
    struct Caso { QDate a, b; const char* mensaje; const char* codigo; };
    const Caso casos[] = {
        {{2010, 4, 1}, {2010, 6, 30}, "", "2T"},
        {{2010, 4, 1}, {2010, 6, 29}, "", ""},
        {{2010, 4, 2}, {2010, 6, 30}, "", ""},
        {{2010, 1, 1}, {2010, 12, 31}, "", ""},
        {{2010, 10, 1}, {2010, 12, 31}, "", "4T"},
        {{2010, 5, 1}, {2010, 5, 31}, "", ""},
        {{2010, 3, 1}, {2010, 1, 31}, "La fecha inicial debe ser menor o igual que la final.", ""},
        {{2010, 12, 1}, {2011, 1, 31}, "La fecha inicial y final deben pertenecer al mismo año.", ""},
    };
    for (const Caso& c : casos) {
        const auto f = ComprobarPeriodo(c.a, c.b);
        // Qt treats a null QString and an empty one as equal, so accepted dates match the "" of
        // the table.
        EXPECT_EQ(f ? f->mensaje : QString(), QString::fromUtf8(c.mensaje));
        // The quarter code is asked for only once the dates have been accepted.
        if (!f) {
            EXPECT_EQ(CodigoTrimestre(c.a, c.b), QString::fromLatin1(c.codigo)) << c.a.toString().toStdString();
        }
    }
}

class Modelo115Test : public testsupport::NorvaltaTest {
protected:
    // Inserts a bare VAT record with no journal entry behind it. CP is fixed to 'P'; type, 347
    // mark, date and amounts are what the cases vary.
    void registro(const char* fecha, const char* tipo, int l347, double base, double retencion) {
        auto c = openYear();
        c.execute(QStringLiteral("INSERT INTO DatosIVA (Fecha, CP, TipOp, L347, Base, Retencion) VALUES (?, 'P', ?, ?, ?, ?)"),
                  {QString::fromLatin1(fecha), QString::fromLatin1(tipo), l347, base, retencion});
    }
};

TEST_F(Modelo115Test, LlenaYCalcula) {
    registro("2024-04-01", "A", 0, 1000, 190);
    registro("2024-06-30", "A", 0, 500, 95);
    registro("2024-05-10", "A", 1, 700, 133);  // declared in the 347
    registro("2024-05-10", "N", 0, 800, 152);  // not a rent
    registro("2024-07-01", "A", 0, 300, 57);   // the day after
    Datos115 d;
    // Box 4 is typed in before filling, to show that LlenarMod115 keeps it and uses it in its
    // calculation.
    d.TDBN3[3] = 300;
    auto c = openYear();
    LlenarMod115(c, {2024, 4, 1}, {2024, 6, 30}, d);
    // Both limits of the period count: 1000 of 1 April plus 500 of 30 June.
    EXPECT_EQ(d.TDBN3[1], 1500.0);
    EXPECT_EQ(d.TDBN3[2], 285.0);
    // 285 - 300 would be -15, and the result is held at zero.
    EXPECT_EQ(d.TDBN3[4], 0.0);  // box 4 above box 3
    EXPECT_EQ(d.TDBN3[kI], 0.0);
    // With the deduction empty, Calculo writes a 0 in it and the whole 285 becomes both the result
    // and the amount to pay in.
    d.TDBN3[3].reset();
    Calculo(d);
    EXPECT_EQ(d.TDBN3[3], 0.0);
    EXPECT_EQ(d.TDBN3[4], 285.0);
    EXPECT_EQ(d.TDBN3[kI], 285.0);
    // The same form is filled again for a quarter without records, so the old amounts must be
    // replaced by zeros and not left behind.
    LlenarMod115(c, {2024, 1, 1}, {2024, 3, 31}, d);
    EXPECT_EQ(d.TDBN3[1], 0.0);
    EXPECT_EQ(d.TDBN3[2], 0.0);
    EXPECT_EQ(d.TDBN3[kI], 0.0);
}

// A form that Comprobar accepts for 2011, from which the cases below spoil one aspect at a time.
// Calculo has to run after boxes 2 and 3 are set, since it derives box 5 and the amount to pay in
// from them.
Datos115 Completa() {
    Datos115 d;
    d.TDBN3[1] = 1500;
    d.TDBN3[2] = 285;
    Calculo(d);
    d.TDBNL1 = QStringLiteral("28023");
    d.TDBNL2 = 2011;
    d.TDBT3 = QStringLiteral("2T");
    d.TDBT4 = QStringLiteral("B1234567");
    d.TDBT5[0] = QStringLiteral("INMUEBLES SOL S.L.");
    d.TDBText1 = QStringLiteral("X");
    return d;
}

// Positions are counted from 1 and both ends are included, so 149 to 160 is mid(148, 12).
QByteArray Trozo(const QByteArray& r, int desde, int hasta) { return r.mid(desde - 1, hasta - desde + 1); }

TEST(Modelo115, Registro) {
    Datos115 d = Completa();
    d.TDBText11 = QStringLiteral("12");
    d.Domicilio[2] = QStringLiteral("CL");
    d.Domicilio[3] = QStringLiteral("MAYOR");
    d.Domicilio[9] = QStringLiteral("MADRID");
    d.TDBN3[3].reset();
    d.TDBText9 = QStringLiteral(" 5");
    d.TDBText4 = QStringLiteral("JULIO");
    d.TDBText10 = QStringLiteral("2011");
    const QByteArray r = Registro(d);
    // 751 positions of data plus the two bytes of the line end.
    ASSERT_EQ(r.size(), 753);
    EXPECT_EQ(Trozo(r, 1, 25), QByteArray("11501 I28023B1234567     "));
    EXPECT_EQ(Trozo(r, 71, 89), QByteArray("CLMAYOR            "));
    EXPECT_EQ(Trozo(r, 109, 128), QByteArray("MADRID") + QByteArray(14, ' '));
    // Year, period and the number of recipients, padded with zeros to six digits.
    EXPECT_EQ(Trozo(r, 149, 160), QByteArray("20112T000012"));
    // Amounts are written in cents over 13 digits without a separator: 1500.00 becomes 150000 with
    // seven zeros in front.
    EXPECT_EQ(Trozo(r, 161, 173), QByteArray("0000000150000"));
    EXPECT_EQ(Trozo(r, 187, 199), QByteArray(13, '0'));  // box 4 empty
    EXPECT_EQ(Trozo(r, 200, 212), QByteArray("0000000028500"));
    // The payment mark is at 701 and the amount to pay in takes 703 to 715.
    EXPECT_EQ(Trozo(r, 701, 715), QByteArray("X 0000000028500"));
    EXPECT_EQ(Trozo(r, 716, 735), QByteArray(20, ' '));
    // The day loses its leading blank and is filled on the right to two places, the month takes
    // ten and the year four.
    EXPECT_EQ(Trozo(r, 736, 751), QByteArray("5 JULIO     2011"));
    EXPECT_EQ(r.right(2), QByteArray("\r\n"));

    // No amount paid in: kind "N"; box 1 empty: zeros; negative box: "N".
    d.TDBN3[kI].reset();
    d.TDBText11.clear();
    d.TDBN3[4] = -12.5;
    const QByteArray s = Registro(d);
    EXPECT_EQ(s.mid(6, 1), QByteArray("N"));
    EXPECT_EQ(Trozo(s, 155, 160), QByteArray("000000"));
    // A negative amount gives up its first digit to the "N", leaving twelve for the cents: -12.50
    // becomes N and 000000001250.
    EXPECT_EQ(Trozo(s, 200, 212), QByteArray("N000000001250"));
    EXPECT_EQ(Trozo(s, 703, 715), QByteArray(13, '0'));

    struct Caso { void (*pon)(Datos115&); const char* dice; };
    // Each value is just too long: 21 letters for a town of 20, 11 for a month of 10, and 1e11,
    // which in cents needs 14 digits where there are 13.
    const Caso casos[] = {
        {[](Datos115& x) { x.Domicilio[9] = QString(21, QLatin1Char('A')); }, "\"Municipio\" del modelo 115 no cabe"},
        {[](Datos115& x) { x.TDBText4 = QStringLiteral("SEPTIEMBRES"); }, "\"Mes\""},
        {[](Datos115& x) { x.TDBN3[2] = 1e11; }, "\"Casilla 3\""},
    };
    for (const Caso& c : casos) {
        Datos115 x = Completa();
        c.pon(x);
        // The exception is caught by hand because its text matters too: it must name the field
        // that does not fit.
        try {
            Registro(x);
            ADD_FAILURE() << c.dice;
        } catch (const agencia::ErrorRegistro& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.dice))) << e.message().toStdString();
        }
    }
}

TEST(Modelo115, Comprobar) {
    using Caso = prueba::Caso<Datos115>;
    const char* veinte = "Tiene que introducir los 20 dígitos de la cuenta corriente en la que desea que se le cargue el ingreso.";
    const char* periodo = "El periodo debe ser '1T', '2T', '3T' o '4T', si es trimestral o '01', '02' ... '12', si es mensual.";
    const Caso casos[] = {
        {"completa", [](Datos115&) {}, 2011, "", "", true},
        {"2012", [](Datos115& d) { d.TDBNL2 = 2012; }, 2012, "No está incorporado el modelo del ejercicio 2012.", "", true},
        {"2009", [](Datos115&) {}, 2009, "No está incorporado el modelo del ejercicio 2009.", "", true},
        {"código de 4", [](Datos115& d) { d.TDBNL1 = QStringLiteral("2802"); }, 2011,
         "El código de la Administración debe consignarse con 5 cifras.", "TDBNL1", true},
        {"año cambiado", [](Datos115& d) { d.TDBNL2 = 2010; }, 2011, "El ejercicio debe ser 2011.", "TDBNL2", true},
        {"mes 05", [](Datos115& d) { d.TDBT3 = QStringLiteral("05"); }, 2011, "", "", true},
        {"mes 5", [](Datos115& d) { d.TDBT3 = QStringLiteral("5"); }, 2011, periodo, "TDBT3", true},
        {"mes 13", [](Datos115& d) { d.TDBT3 = QStringLiteral("13"); }, 2011, periodo, "TDBT3", true},
        {"2t", [](Datos115& d) { d.TDBT3 = QStringLiteral("2t"); }, 2011, periodo, "TDBT3", true},
        {"sin periodo", [](Datos115& d) { d.TDBT3.clear(); }, 2011, periodo, "TDBT3", true},
        {"sin NIF", [](Datos115& d) { d.TDBT4.clear(); }, 2011,
         "Debe introducir el NIF, si es persona física, o el CIF si es persona jurídica.", "TDBT4", true},
        {"sin razón social", [](Datos115& d) { d.TDBT5[0].clear(); }, 2011,
         "Debe introducir los apellidos, si es persona física, o el nombre o razón social si es persona jurídica.", "TDBT5(0)", true},
        {"NIF de persona sin nombre", [](Datos115& d) { d.TDBT4 = QStringLiteral("12345678Z"); }, 2011,
         "Debe introducir el nombre si es persona física.", "TDBT5(1)", true},
        {"I distinto", [](Datos115& d) { d.TDBN3[kI] = 284.99; }, 2011,
         "Si el resultado  es positivo debe consignarlo en la casilla de Importe a ingresar.", "TDBN3(22)", true},
        {"cero sin marca", [](Datos115& d) { d.TDBN3[4] = 0; d.TDBN3[kI] = 0; d.TDBText1.clear(); }, 2011, "", "", true},
        {"285 sin marca", [](Datos115& d) { d.TDBText1.clear(); }, 2011,
         "Si el resultado  es distinto de cero debe marcar con una 'X' la forma de pago.", "TDBText1", true},
        {"las dos", [](Datos115& d) { d.TDBText2 = QStringLiteral("X"); d.TDBText5[1] = d.TDBText6[1] = QStringLiteral("1234");
                                      // The account is complete here, 4 + 4 + 2 + 10 digits, so
                                      // the two payment marks are the only thing wrong.
                                      d.TDBText7[1] = QStringLiteral("12"); d.TDBText8[1] = QStringLiteral("1234567890"); }, 2011,
         "Consigne si la forma de pago es 'En efectivo' o 'Adeudo en cuenta'.", "TDBText1", false},
        {"cuenta de 9", [](Datos115& d) { d.TDBText1.clear(); d.TDBText2 = QStringLiteral("X"); d.TDBText5[1] = d.TDBText6[1] = QStringLiteral("1234");
                                          // Nine digits in the last part make 19 in all, one short
                                          // of the 20 required.
                                          d.TDBText7[1] = QStringLiteral("12"); d.TDBText8[1] = QStringLiteral("123456789"); }, 2011, veinte, "TDBText5(1)", true},
        {"dc 00", [](Datos115& d) { d.TDBText1.clear(); d.TDBText2 = QStringLiteral("X"); d.TDBText5[1] = d.TDBText6[1] = QStringLiteral("1234");
                                    // All 20 digits are present, but control digits "00" are
                                    // refused with the same message as a short account.
                                    d.TDBText7[1] = QStringLiteral("00"); d.TDBText8[1] = QStringLiteral("1234567890"); }, 2011, veinte, "TDBText5(1)", true},
        {"efectivo con dígitos", [](Datos115& d) { d.TDBText6[1] = QStringLiteral("1"); }, 2011,
         "Si no consigna ingreso con adeudo en cuenta no debe introducir ningún dígito en la cuenta corriente de ese apartado.", "TDBText5(1)", true},
        {"cero con dígitos", [](Datos115& d) { d.TDBN3[4] = 0; d.TDBN3[kI] = 0; d.TDBText1.clear(); d.TDBText8[1] = QStringLiteral("1"); }, 2011,
         "Si no consigna ingreso con adeudo en cuenta no debe introducir ningún dígito en la cuenta corriente de ese apartado.", "TDBText5(1)", true},
        {"I negativo", [](Datos115& d) { d.TDBN3[4] = -5; d.TDBN3[kI] = -5; }, 2011,
         "El importe del Ingreso consignado no puede ser menor que cero.", "TDBN3(22)", true},
    };
    prueba::Comprobaciones(casos, Completa, [](const Datos115& d, int e) { return Comprobar(d, e); });
}

TEST(Modelo115, Borrador) {
    // The recorder has to exist before beginDocument, as the pages are read back from it
    // afterwards.
    printer::Recorder r;
    Datos115 d;
    Imprimir(d, {2010, 4, 1}, {2010, 6, 30}, QStringLiteral("Empresa"), *printer::beginDocument());
    ASSERT_EQ(r.documents().size(), 1u);
    const auto& p = r.documents()[0].pages.at(0);
    const QStringList t = p.texts();
    EXPECT_EQ(t.mid(0, 4), (QStringList{QStringLiteral("Modelo 115"), QStringLiteral("Empresa"),
                                        QStringLiteral("Periodo: 01/04/2010 a 30/06/2010"),
                                        QStringLiteral("Retenciones de capital inmobiliario")}));
    // Empty boxes print as 0,00, but the number of recipients prints nothing, so its label is
    // followed directly by the next one.
    EXPECT_EQ(t.mid(4), (QStringList{QStringLiteral("Nº de perceptores"), QStringLiteral("Base de las retenciones e ingresos a cuenta"),
                                     QStringLiteral("0,00"), QStringLiteral("Retenciones e ingresos a cuenta"), QStringLiteral("0,00"),
                                     QStringLiteral("A deducir (en caso de declaración complementaria)"), QStringLiteral("0,00"),
                                     QStringLiteral("Resultado a ingresar"), QStringLiteral("0,00")}));
    EXPECT_EQ(p.find(QStringLiteral("Periodo:"))->font.size, 10);
    d.TDBText11 = QStringLiteral("3");
    Imprimir(d, {2010, 4, 1}, {2010, 6, 30}, QStringLiteral("Empresa"), *printer::beginDocument());
    const printer::Item* tres = nullptr;
    // The search goes through the second document, because the recorder still holds the first
    // draft.
    for (const auto& i : r.documents()[1].pages.at(0).items)
        if (i.text == QLatin1String("3")) tres = &i;
    ASSERT_TRUE(tres);
    // Figures are aligned on the right: the left edge plus the text width must reach 9600, give or
    // take one unit.
    EXPECT_NEAR(tres->x + printer::textWidth(tres->font, tres->text), 9600, 1);
}

}  // namespace
