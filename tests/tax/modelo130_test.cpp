/*
 * Checks form 130 through its whole course: the options chosen, the filling from the journal, the
 * calculation of the boxes, the fixed-width record, the validation and the printed draft.
 * Opciones130 turns the user's choice into dates, sectors and a kind in CC, and LlenarMod130 uses
 * them to decide which boxes it fills before calculating the rest. B() gives access by box number
 * to the zero-based TDBN3, with 0 standing for the amount to pay in. An empty box and a box
 * holding zero are different states, and several tests depend on that.
 */
#include "platform/printer.h"
#include "support/Fixture.h"
#include "tax/EventosPrueba.h"
#include "tax/Modelo130.h"

#include <map>

using namespace modelo130;

namespace {

// Boxes by number (1-19, 0 for "I").
Importe& B(Datos130& d, int casilla) { return d.TDBN3[casilla ? casilla - 1 : kI]; }

// Boxes not listed stay empty, not zero.
Datos130 Con(std::initializer_list<std::pair<int, double>> v) {
    Datos130 d;
    for (const auto& [c, x] : v) B(d, c) = x;
    return d;
}

TEST(Modelo130, Calculo) {
    // One calculation: the boxes typed in, the boxes expected afterwards and how many warnings
    // come back. Boxes not listed in sale are not checked.
    struct Caso {
        const char* que;
        std::map<int, double> dado;
        std::map<int, double> sale;  // boxes expected; -1e99 = empty
        int avisos;
    };
    // A marker for "must be empty". Comparing it with == is sound because the table holds the very
    // same constant, never a computed value.
    constexpr double V = -1e99;
    // In "ingresos y gastos" box 3 is 10000 - 4000 = 6000, box 4 is 20% of it, 1200, and box 7 is
    // 1200 - 100 - 50 = 1050. In "agrícola" box 9 is 2% of 10000, 200, and box 11 is 200 - 50 =
    // 150. Box 12 adds 7 and 11 and never drops below zero: 200 - 50 = 150, but -100 gives 0.
    // Negative deductions in 15 and 16 turn positive only when there is something to deduct from.
    const Caso casos[] = {
        {"todo vacío", {}, {{3, 0}, {4, 0}, {7, 0}, {9, 0}, {11, 0}, {12, 0}, {14, 0}, {17, 0}, {19, 0}, {0, V}}, 0},
        {"ingresos y gastos", {{1, 10000}, {2, 4000}, {5, 100}, {6, 50}},
         {{3, 6000}, {4, 1200}, {7, 1050}, {12, 1050}, {14, 1050}, {17, 1050}, {19, 1050}, {0, 1050}}, 0},
        {"sin gastos", {{1, 10000}}, {{3, 10000}, {4, 2000}}, 0},
        {"rendimiento negativo", {{1, -500}, {5, 100}}, {{3, -500}, {4, 0}, {7, -100}, {12, 0}, {19, 0}, {0, V}}, 0},
        {"agrícola", {{8, 10000}, {10, 50}}, {{9, 200}, {11, 150}, {12, 150}, {0, 150}}, 0},
        {"agrícola vacía con retenciones", {{10, 50}, {1, 1000}}, {{9, 0}, {11, -50}, {12, 150}}, 0},
        {"13 negativo", {{1, 10000}, {13, -300}}, {{13, 300}, {14, 1700}}, 0},
        {"16 de 700", {{1, 10000}, {16, 700}}, {{16, 660.14}, {17, 2000 - 660.14}}, 2},
        {"16 dentro del 2%", {{1, 50000}, {16, 600}}, {{16, 600}, {17, 9400}}, 0},
        {"16 negativo", {{1, 50000}, {16, -100}, {15, -50}}, {{16, 100}, {15, 50}, {17, 9850}}, 0},
        {"16 negativo sin cuota", {{1, -10}, {16, -100}, {15, -50}}, {{16, -100}, {15, -50}, {17, 0}}, 0},
        {"15 y 16 mayores que 14", {{1, 50000}, {15, 9500}, {16, 600}}, {{17, 0}, {19, 0}, {0, V}}, 0},
        {"complementaria", {{1, 10000}, {18, 200}}, {{17, 2000}, {19, 1800}, {0, 1800}}, 0},
        {"resultado negativo", {{1, 10000}, {18, 2500}}, {{19, -500}, {0, V}}, 0},
    };
    for (const Caso& c : casos) {
        Datos130 d;
        for (const auto& [k, v] : c.dado) B(d, k) = v;
        // Starting from 1 makes the cases that expect it empty meaningful: the calculation has to
        // clear it.
        B(d, 0) = 1;  // box I always rewritten
        const auto avisos = Calculo(d);
        EXPECT_EQ(int(avisos.size()), c.avisos) << c.que;
        for (const auto& [k, v] : c.sale) {
            if (v == V) {
                EXPECT_FALSE(B(d, k)) << c.que << " casilla " << k;
            } else {
                // Tests whether the box is filled, so a 0 passes; it also protects the dereference
                // on the next line.
                ASSERT_TRUE(B(d, k)) << c.que << " casilla " << k;
                EXPECT_NEAR(*B(d, k), v, 1e-9) << c.que << " casilla " << k;
            }
        }
    }
    // Box 16 over the cap: corrected first, then the 2 % warning on box 16.
    Datos130 d = Con({{1, 10000}, {16, 700}});
    const auto a = Calculo(d);
    // The cap comes first and carries no field, because the calculation has already put 660.14 in
    // the box. The second stays because 2% of 10000 is only 200; it points at index 15, which is
    // box 16.
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].mensaje, QStringLiteral("La deducción por adquisición de vivienda habitual no puede ser superior a 660,14 euros"));
    EXPECT_TRUE(a[0].campo.isEmpty());
    EXPECT_EQ(a[1].mensaje, QStringLiteral("Error: La deducción por vivienda consignada es mayor que el 2% de la casilla 3 y "
                                           "que el 2% de la casilla 8. Debe corregirlo"));
    EXPECT_EQ(a[1].campo, QStringLiteral("TDBN3(15)"));
    // Box 2 % of box 08 is enough.
    Datos130 e = Con({{1, 1000}, {8, 40000}, {16, 700}});
    // 2% of box 8 is 800, above the capped 660.14, so only the warning about the cap is left even
    // though 2% of box 3 is just 20.
    EXPECT_EQ(Calculo(e).size(), 1u);
}

TEST(Modelo130, Opciones) {
    // The two activity marks, the dates, and the message and field expected when they are refused.
    struct Caso {
        bool c1, c2;
        QDate a, b;
        const char* mensaje;  // "" accepted
        const char* campo;
    };
    // With the first mark set, alone or with the second, the period must start on 1 January. With
    // the second alone any quarter start will do, so 1 April passes and 1 May does not. The end
    // must be the last day of a quarter in all cases: 30 September passes, while 31 July and 30
    // December do not.
    const Caso casos[] = {
        {false, false, {2010, 1, 1}, {2010, 3, 31}, "Tiene que seleccionar las actividades que se van a incluir en el pago fraccionado.", ""},
        {true, false, {2010, 4, 1}, {2010, 3, 31}, "La fecha inicial debe ser menor o igual que la final.", ""},
        {true, false, {2009, 12, 31}, {2010, 3, 31}, "La fecha inicial y final deben pertenecer al mismo año.", ""},
        {true, false, {2010, 4, 1}, {2010, 6, 30}, "La fecha inicial debe ser 1 de enero.", "DTP1"},
        {true, true, {2010, 4, 1}, {2010, 6, 30}, "La fecha inicial debe ser 1 de enero.", "DTP1"},
        {false, true, {2010, 4, 1}, {2010, 6, 30}, "", ""},
        {false, true, {2010, 5, 1}, {2010, 6, 30}, "La fecha inicial debe ser principio de trimestre natural.", "DTP1"},
        {false, true, {2010, 4, 2}, {2010, 6, 30}, "La fecha inicial debe ser principio de trimestre natural.", "DTP1"},
        {true, false, {2010, 1, 1}, {2010, 3, 30}, "La fecha final debe ser siempre el último día de un trimestre natural.", "DTP2"},
        {true, false, {2010, 1, 1}, {2010, 7, 31}, "La fecha final debe ser siempre el último día de un trimestre natural.", "DTP2"},
        {true, false, {2010, 1, 1}, {2010, 6, 29}, "La fecha final debe ser siempre el último día de un trimestre natural.", "DTP2"},
        {true, false, {2010, 1, 1}, {2010, 12, 30}, "La fecha final debe ser siempre el último día de un trimestre natural.", "DTP2"},
        {true, false, {2010, 1, 1}, {2010, 3, 31}, "", ""},
        {true, false, {2010, 1, 1}, {2010, 9, 30}, "", ""},
        {true, true, {2010, 1, 1}, {2010, 12, 31}, "", ""},
    };
    for (const Caso& c : casos) {
        Eleccion e;
        e.Check1 = c.c1;
        e.Check2 = c.c2;
        e.DTP1 = c.a;
        e.DTP2 = c.b;
        Opciones o;
        const auto f = Opciones130(e, o);
        // An empty expected message stands for an accepted choice, which leaves no error object to
        // look into.
        if (!*c.mensaje) {
            EXPECT_FALSE(f) << c.a.toString().toStdString() << " " << c.b.toString().toStdString();
            continue;
        }
        ASSERT_TRUE(f) << c.mensaje;
        EXPECT_EQ(f->mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(f->campo, QString::fromLatin1(c.campo));
    }
    // Check1 is left untouched, and the kind 3 expected below shows that it starts ticked;
    // clearing it later turns the kind into 2.
    Eleccion e;
    e.Check2 = true;
    e.DTP1 = {2010, 1, 1};
    e.DTP2 = {2010, 9, 30};
    e.Combo[0] = QStringLiteral("Norte");
    // A combo with only blanks counts as no sector, the same as Combo[1], which is never set.
    e.Combo[2] = QStringLiteral("  ");
    e.Combo[3] = QStringLiteral("Sur");
    Opciones o;
    ASSERT_FALSE(Opciones130(e, o));
    EXPECT_EQ(o.CC, 3);
    EXPECT_EQ(o.Per1, QDate(2010, 1, 1));
    // Per1 is the start of the chosen period and Per2 the start of its last quarter: an end on 30
    // September gives 1 July and "3T".
    EXPECT_EQ(o.Per2, QDate(2010, 7, 1));
    EXPECT_EQ(o.PerF, QDate(2010, 9, 30));
    EXPECT_EQ(o.Periodo, QStringLiteral("3T"));
    EXPECT_EQ(o.Sector1, QStringLiteral("Norte"));
    EXPECT_EQ(o.Sector2, kSinSector);
    EXPECT_EQ(o.Sector3, kSinSector);
    EXPECT_EQ(o.Sector4, QStringLiteral("Sur"));
    e.Check1 = false;
    ASSERT_FALSE(Opciones130(e, o));
    EXPECT_EQ(o.CC, 2);
}

class Modelo130Test : public testsupport::NorvaltaTest {
protected:
    // Writes one journal line directly, all under entry 1 and with no need to balance. A null
    // sector is stored as SQL NULL and "" as an empty text, so both ways of having no sector can
    // be tried.
    void linea(const char* fecha, const char* cuenta, double debe, double haber, const char* sector,
               const char* clase = "") {
        auto c = openYear();
        c.execute(QStringLiteral("INSERT INTO Diario (NAs, Fecha, NCuenta, Debe, Haber, Sector, Clase) VALUES (1,?,?,?,?,?,?)"),
                  {QString::fromLatin1(fecha), QString::fromLatin1(cuenta), debe, haber,
                   sector ? QVariant(QString::fromLatin1(sector)) : QVariant(), QString::fromLatin1(clase)});
    }
};

TEST_F(Modelo130Test, LlenaDelDiario) {
    linea("2024-02-01", "570000001", 0, 1000, "");
    // Besides being a debit on income, this line has a NULL sector. A plain SQL comparison with
    // the excluded sector would drop it, and box 1 would come out 100 too high.
    linea("2024-02-01", "570000001", 100, 0, nullptr);   // a sale returned
    linea("2024-05-01", "570000001", 0, 2000, "Norte");
    linea("2024-11-01", "570000001", 0, 4000, "Sur");
    linea("2024-12-31", "570000002", 0, 8000, "Agro");
    linea("2024-12-31", "560000001", 300, 0, "");
    linea("2024-12-31", "560000001", 0, 50, "Norte");
    linea("2024-10-01", "560000001", 700, 0, "Sur");
    linea("2024-12-31", "430000001", 5000, 0, "");       // not income nor expense
    linea("2025-01-01", "570000001", 0, 99999, "");      // outside
    // The closing of a closed year cancels income and expenses.
    linea("2024-12-31", "570000001", 6900, 0, "", "R");
    linea("2024-12-31", "570000002", 8000, 0, "", "R");
    linea("2024-12-31", "560000001", 0, 950, "", "R");
    // The counterpart is 6900 + 8000 - 950 = 13950. If the "R" lines were counted, they would
    // cancel the income and expenses that the boxes must show.
    linea("2024-12-31", "112900000", 0, 13950, "", "R");

    // Kind 3 fills both sections: boxes 1 and 2 from Per1 and box 8 from Per2, each up to PerF.
    // Sector1 is left out of the first section.
    Opciones o;
    o.CC = 3;
    o.Per1 = {2024, 1, 1};
    o.Per2 = {2024, 10, 1};
    o.PerF = {2024, 12, 31};
    o.Sector1 = QStringLiteral("Agro");
    Datos130 d;
    auto c = openYear();
    LlenarMod130(c, o, d);
    // 1000 - 100 + 2000 + 4000, without the 8000 of Agro.
    EXPECT_EQ(B(d, 1), 6900.0);
    // Expenses are debit less credit: 300 - 50 + 700.
    EXPECT_EQ(B(d, 2), 950.0);
    // From 1 October: 4000 of Sur and 8000 of Agro. Leaving Agro out of the first section does not
    // affect this box.
    EXPECT_EQ(B(d, 8), 12000.0);  // the quarter, every sector
    EXPECT_EQ(B(d, 3), 5950.0);
    EXPECT_NEAR(*B(d, 4), 1190, 1e-9);
    EXPECT_NEAR(*B(d, 9), 240, 1e-9);
    // Box 4 is 20% of 5950, 1190, and box 9 is 2% of 12000, 240; together they make 1430.
    EXPECT_NEAR(*B(d, 0), 1430, 1e-9);

    // Two sectors left out of section I, two kept in section II.
    o.Sector2 = QStringLiteral("Sur");
    o.Sector3 = QStringLiteral("Agro");
    o.Sector4 = QStringLiteral("Sur");
    LlenarMod130(c, o, d);
    // Leaving out Sur as well takes 4000 from the income, and 700 from the expenses below.
    EXPECT_EQ(B(d, 1), 2900.0);
    EXPECT_EQ(B(d, 2), 250.0);
    EXPECT_EQ(B(d, 8), 12000.0);
    // With one of the two sectors withdrawn only Agro is kept, 8000. Having neither, as in the
    // first fill, means every sector.
    o.Sector4 = kSinSector;
    LlenarMod130(c, o, d);
    EXPECT_EQ(B(d, 8), 8000.0);

    // Kind 1 leaves box 08 as it was; kind 2 boxes 01 and 02.
    o = Opciones{};
    o.CC = 1;
    o.Per1 = {2024, 1, 1};
    o.Per2 = {2024, 1, 1};
    o.PerF = {2024, 3, 31};
    LlenarMod130(c, o, d);
    EXPECT_EQ(B(d, 1), 900.0);
    // No expenses in the first quarter gives a zero, not an empty box.
    EXPECT_EQ(B(d, 2), 0.0);
    EXPECT_EQ(B(d, 8), 8000.0);
    // Box 9 is worked out again from the 8000 left in box 8, although this kind does not fill that
    // box.
    EXPECT_NEAR(*B(d, 9), 160, 1e-9);
    o.CC = 2;
    o.Per2 = {2024, 4, 1};
    o.PerF = {2024, 6, 30};
    LlenarMod130(c, o, d);
    EXPECT_EQ(B(d, 1), 900.0);
    // Now only the second quarter counts, the 2000 of Norte, while box 1 keeps the 900 of the
    // previous fill.
    EXPECT_EQ(B(d, 8), 2000.0);
}

// A form accepted for 2010, with 1200 to pay in cash. Calculo works out box 7 again, so a value
// given to it beforehand does not last; a test that wants its own figure there must set it after
// this call, as Registro does.
Datos130 Completa() {
    Datos130 d = Con({{1, 10000}, {2, 4000}, {7, -12.5}});
    Calculo(d);
    d.TDBNL2 = 2010;
    d.TDBT3 = QStringLiteral("2T");
    d.TDBT4 = QStringLiteral("1234567Z");
    d.TDBT5[0] = QStringLiteral("PÉREZ GARCÍA");
    d.TDBT5[1] = QStringLiteral("ANA");
    d.TDBText1 = QStringLiteral("X");
    return d;
}

// First and last position, counted from 1 and both included.
QByteArray Trozo(const QByteArray& r, int desde, int hasta) { return r.mid(desde - 1, hasta - desde + 1); }

TEST(Modelo130, Registro) {
    Datos130 d = Completa();
    // Set after the calculation so that the record has a negative box to write; Registro writes
    // the boxes as they stand and does not recalculate.
    B(d, 7) = -12.5;
    d.Text2 = QStringLiteral("X");
    d.TDBText8[0] = QStringLiteral("1300000000012");
    d.TDBText3 = QStringLiteral(" Madrid ");
    d.TDBText9 = QStringLiteral("5");
    d.TDBText4 = QStringLiteral("JULIO");
    d.TDBText10 = QStringLiteral("2010");
    const QByteArray r = Registro(d);
    // 878 positions of data and a two-byte line end.
    ASSERT_EQ(r.size(), 880);
    EXPECT_EQ(r.right(2), QByteArray("\r\n"));
    EXPECT_EQ(Trozo(r, 1, 12), QByteArray("13001  00000"));
    EXPECT_EQ(Trozo(r, 13, 25), QByteArray("1234567Z     "));
    // Accented letters take one byte each, as in Latin-1, so the name fills 12 of its 30 places.
    // The literal is split before the last A because a hexadecimal escape would otherwise swallow
    // that letter as another digit.
    EXPECT_EQ(Trozo(r, 26, 55), QByteArray("P\xc9REZ GARC\xcd" "A") + QByteArray(18, ' '));
    EXPECT_EQ(Trozo(r, 71, 76), QByteArray("20102T"));
    EXPECT_EQ(Trozo(r, 77, 89), QByteArray("0000001000000"));
    // Boxes follow one another every 13 positions from 77, so box n starts at 77 + 13 * (n - 1):
    // box 7 at 155. The sign takes the first place of a negative amount.
    EXPECT_EQ(Trozo(r, 77 + 13 * 6, 89 + 13 * 6), QByteArray("N000000001250"));
    EXPECT_EQ(Trozo(r, 77 + 13 * 4, 89 + 13 * 4), QByteArray(13, '0'));  // box 05 empty
    // The amount to pay in, 1200.00 as 13 digits of cents, followed by a 1 for payment in cash.
    EXPECT_EQ(Trozo(r, 324, 337), QByteArray("00000001200001"));
    EXPECT_EQ(Trozo(r, 338, 357), QByteArray(20, ' '));
    EXPECT_EQ(Trozo(r, 358, 374), QByteArray("X") + QByteArray(16, ' '));
    EXPECT_EQ(Trozo(r, 375, 387), QByteArray("1300000000012"));
    EXPECT_EQ(Trozo(r, 388, 846), QByteArray(459, ' '));
    // The place is trimmed, put in capitals and filled to 16 positions; day, month and year take
    // 2, 10 and 4.
    EXPECT_EQ(Trozo(r, 847, 878), QByteArray("MADRID          5 JULIO     2010"));

    // Kind and payment form.
    d.Text1 = QStringLiteral("X");
    d.Text3 = QStringLiteral("X");
    d.Text2.clear();
    d.TDBText1.clear();
    d.TDBText2 = QStringLiteral("X");
    const QByteArray s = Registro(d);
    // Text1 and Text3 are both marked here and the first wins with "B"; once it is cleared the
    // second gives "N".
    EXPECT_EQ(s.mid(6, 1), QByteArray("B"));
    // The payment digit is 2 when TDBText2 is marked, and 0 further down when neither form is.
    EXPECT_EQ(s.mid(336, 1), QByteArray("2"));
    EXPECT_EQ(s.mid(357, 1), QByteArray(" "));
    d.Text1.clear();
    d.TDBText2.clear();
    const QByteArray t = Registro(d);
    EXPECT_EQ(t.mid(6, 1), QByteArray("N"));
    EXPECT_EQ(t.mid(336, 1), QByteArray("0"));

    // What has no room is refused, naming it.
    struct Caso { void (*pon)(Datos130&); const char* dice; };
    // Values too large for their fields: 1e11 needs 14 digits in cents where there are 13, and 16
    // letters do not fit the 15 places between the surnames and the year.
    const Caso casos[] = {
        {[](Datos130& x) { B(x, 1) = 1e11; }, "\"Casilla 01\" del modelo 130 no cabe"},
        {[](Datos130& x) { B(x, 0) = 123456789012.0; }, "\"Importe\""},
        {[](Datos130& x) { x.TDBT5[1] = QString(16, QLatin1Char('A')); }, "\"Nombre\""},
        {[](Datos130& x) { x.TDBText4 = QStringLiteral("SEPTIEMBRES"); }, "\"Mes\""},
    };
    for (const Caso& c : casos) {
        Datos130 x = Completa();
        c.pon(x);
        try {
            Registro(x);
            // Reached only if Registro accepts the value; the handler then checks that the message
            // names the right field.
            ADD_FAILURE() << c.dice;
        } catch (const agencia::ErrorRegistro& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.dice))) << e.message().toStdString();
        }
    }
    Datos130 x = Completa();
    // The largest amount that fits: in cents it is thirteen nines.
    B(x, 1) = 99999999999.99;
    EXPECT_EQ(Registro(x).size(), 880);
}

TEST(Modelo130, Comprobar) {
    using Caso = prueba::Caso<Datos130>;
    const char* negativa = "Debe consignar si la declaración es negativa o a deducir en trimestres posteriores del mismo ejercicio'.";
    const char* veinte = "Tiene que introducir los 20 dígitos de la cuenta corriente en la que desea que se le cargue el ingreso.";
    // Each case changes a valid form and gives the year, the message and the field expected. Where
    // the result is zero or negative the amount to pay in is emptied too, otherwise a different
    // rule could answer first. A result of -80 needs exactly one of Text1 and Text3, and Text1, to
    // deduct later, is refused in "4T" because no quarter of that year remains. With zero, Text3
    // is required and no payment form may be marked.
    const Caso casos[] = {
        {"completa", [](Datos130&) {}, 2010, "", "", true},
        {"año vacío", [](Datos130& d) { d.TDBNL2.reset(); }, 2010, "El ejercicio debe ser 2010.", "", true},
        {"2012", [](Datos130& d) { d.TDBNL2 = 2012; }, 2012, "No está incorporado el modelo del ejercicio 2012.", "TDBNL2", true},
        {"2009", [](Datos130& d) { d.TDBNL2 = 2009; }, 2009, "No está incorporado el modelo del ejercicio 2009.", "TDBNL2", true},
        {"5T", [](Datos130& d) { d.TDBT3 = QStringLiteral("5T"); }, 2010, "El periodo debe ser '1T', '2T', '3T' o '4T'", "TDBT3", true},
        {"2t", [](Datos130& d) { d.TDBT3 = QStringLiteral("2t"); }, 2010, "El periodo debe ser '1T', '2T', '3T' o '4T'", "TDBT3", true},
        {"sin NIF", [](Datos130& d) { d.TDBT4.clear(); }, 2010, "Debe introducir el NIF.", "TDBT4", true},
        {"sin apellidos", [](Datos130& d) { d.TDBT5[0].clear(); }, 2010, "Debe introducir los apellidos.", "TDBT5(0)", true},
        {"sin nombre", [](Datos130& d) { d.TDBT5[1].clear(); }, 2010, "Debe introducir el nombre.", "TDBT5(1)", true},
        {"NIF con letra", [](Datos130& d) { d.TDBT5[1].clear(); d.TDBT4 = QStringLiteral("X1234567"); }, 2010, "", "", true},
        {"I distinto", [](Datos130& d) { B(d, 0) = 1199.99; }, 2010,
         "Si el resultado  es positivo debe consignarlo en la casilla de Importe a ingresar.", "TDBN3(22)", true},
        {"cero sin negativa", [](Datos130& d) { B(d, 19) = 0; B(d, 0).reset(); d.TDBText1.clear(); }, 2010,
         "Si el resultado  es igual a cero debe marcar con una 'X' la casilla de Declaración negativa.", "Text3", true},
        {"cero negativa", [](Datos130& d) { B(d, 19) = 0; B(d, 0).reset(); d.TDBText1.clear(); d.Text3 = QStringLiteral("X"); }, 2010, "", "", true},
        {"cero en efectivo", [](Datos130& d) { B(d, 19) = 0; B(d, 0).reset(); d.Text3 = QStringLiteral("X"); }, 2010,
         "Si el resultado  es igual a cero no debe marcar con una 'X' la forma de ingreso.", "TDBText1", true},
        {"cero adeudo", [](Datos130& d) { B(d, 19) = 0; B(d, 0).reset(); d.Text3 = QStringLiteral("X"); d.TDBText1.clear(); d.TDBText2 = QStringLiteral("X"); }, 2010,
         "Si el resultado  es igual a cero no debe marcar con una 'X' la forma de ingreso.", "TDBText2", true},
        {"positiva con negativa", [](Datos130& d) { d.Text3 = QStringLiteral("X"); }, 2010,
         "Si el resultado  es distinto de cero no debe marcar con una 'X' la casilla de Declaración negativa.", "Text3", true},
        {"sin forma de pago", [](Datos130& d) { d.TDBText1.clear(); }, 2010,
         "Si el resultado  es positivo debe consignar la forma de pago.", "TDBText1", true},
        {"-80 sin marcas", [](Datos130& d) { B(d, 19) = -80; B(d, 0).reset(); d.TDBText1.clear(); }, 2010, negativa, "Text3", false},
        {"-80 a deducir", [](Datos130& d) { B(d, 19) = -80; B(d, 0).reset(); d.TDBText1.clear(); d.Text1 = QStringLiteral("X"); }, 2010, "", "", true},
        {"-80 a deducir 4T", [](Datos130& d) { B(d, 19) = -80; B(d, 0).reset(); d.TDBText1.clear(); d.Text1 = QStringLiteral("X"); d.TDBT3 = QStringLiteral("4T"); }, 2010, negativa, "Text3", false},
        {"-80 negativa", [](Datos130& d) { B(d, 19) = -80; B(d, 0).reset(); d.TDBText1.clear(); d.Text3 = QStringLiteral("X"); }, 2010, "", "", true},
        {"-80 las dos", [](Datos130& d) { B(d, 19) = -80; B(d, 0).reset(); d.TDBText1.clear(); d.Text1 = d.Text3 = QStringLiteral("X"); }, 2010, negativa, "Text3", false},
        {"las dos formas", [](Datos130& d) { d.TDBText2 = QStringLiteral("X"); }, 2010,
         "Consigne si la forma de pago es 'En efectivo' o 'Adeudo en cuenta'.", "TDBText1", false},
        {"cuenta corta", [](Datos130& d) { d.TDBText1.clear(); d.TDBText2 = QStringLiteral("X"); d.TDBText5[1] = d.TDBText6[1] = QStringLiteral("1234");
                                           // 4 + 4 + 2 + 9 digits, one short of the 20 of a full
                                           // account.
                                           d.TDBText7[1] = QStringLiteral("12"); d.TDBText8[1] = QStringLiteral("123456789"); }, 2010, veinte, "TDBText5(1)", true},
        {"dc 00", [](Datos130& d) { d.TDBText1.clear(); d.TDBText2 = QStringLiteral("X"); d.TDBText5[1] = d.TDBText6[1] = QStringLiteral("1234");
                                    // The length is right, so it is the "00" in the control digits
                                    // that is refused.
                                    d.TDBText7[1] = QStringLiteral("00"); d.TDBText8[1] = QStringLiteral("1234567890"); }, 2010, veinte, "TDBText5(1)", true},
        {"adeudo completo", [](Datos130& d) { d.TDBText1.clear(); d.TDBText2 = QStringLiteral("X"); d.TDBText5[1] = d.TDBText6[1] = QStringLiteral("1234");
                                              // The same account with control digits other than
                                              // "00" is accepted, which shows that the two cases
                                              // above fail for the reason they name.
                                              d.TDBText7[1] = QStringLiteral("12"); d.TDBText8[1] = QStringLiteral("1234567890"); }, 2010, "", "", true},
        {"dígitos sin adeudo", [](Datos130& d) { d.TDBText8[1] = QStringLiteral("1"); }, 2010,
         "Si no consigna ingreso con adeudo en cuenta no debe introducir ningún dígito en la cuenta corriente de ese apartado.", "TDBText5(1)", true},
        {"I negativo", [](Datos130& d) { B(d, 19) = -5; B(d, 0) = -5; d.TDBText1.clear(); d.Text3 = QStringLiteral("X"); }, 2010,
         "El importe del Ingreso consignado no puede ser menor que cero.", "TDBN3(22)", true},
    };
    // Completa is handed over as a function and not as a finished form, so a new form can be made
    // whenever one is needed.
    prueba::Comprobaciones(casos, Completa, [](const Datos130& d, int e) { return Comprobar(d, e); });
}

TEST(Modelo130, Borrador) {
    printer::Recorder r;
    Datos130 d = Completa();
    // Changed after the calculation to get a negative figure on paper; the remaining boxes keep
    // the values of the valid form.
    B(d, 19) = -80;
    Imprimir(d, QStringLiteral("Empresa"), *printer::beginDocument());
    ASSERT_EQ(r.documents().size(), 1u);
    const auto& p = r.documents()[0].pages.at(0);
    const QStringList t = p.texts();
    EXPECT_EQ(t.mid(0, 3), (QStringList{QStringLiteral("Modelo 130"), QStringLiteral("Empresa"),
                                        QStringLiteral("Ejercicio: 2010  Periodo: 2T")}));
    const auto* neto = p.find(QStringLiteral("Rendimiento neto del conjunto de actividades realizadas"));
    ASSERT_TRUE(neto);
    EXPECT_EQ(neto->x, 1800);
    const auto* seis = p.find(QStringLiteral("6.000,00"));
    ASSERT_TRUE(seis);
    // Box 3, 10000 - 4000, must end at 9600 whatever its width, which is how the column of figures
    // lines up.
    EXPECT_NEAR(seis->x + printer::textWidth(seis->font, seis->text), 9600, 1);
    EXPECT_TRUE(p.find(QStringLiteral("-80,00")));
    const auto* tres = p.find(QStringLiteral("III. Tota liquidación"));
    ASSERT_TRUE(tres);
    EXPECT_TRUE(tres->font.bold);
    // The ten are boxes 5, 6, 8, 10, 13, 15, 16 and 18, left empty, and 9 and 11, calculated as
    // zero. Giving a value to one of them in Completa changes this count.
    EXPECT_EQ(t.count(QStringLiteral("0,00")), 10);  // empty and zero boxes
    // The draft identifies the company by the name passed in and does not print the NIF of the
    // form.
    EXPECT_FALSE(t.contains(QStringLiteral("1234567Z")));
}

}  // namespace
