/*
 * Checks how the parties of the 347 declaration are gathered from the books, and the small
 * functions around it: row numbers, new rows, totals, page counts, key filters and amounts as
 * text. The gathering tests insert accounts and VAT records, let llenar() fill the fixture's
 * Declaracion, and then read its lists by index. Those lists count from 1 and keep an unused slot
 * 0, so seven parties make lists of eight entries. The other tests need no database and build a
 * Declaracion by hand or pass plain values.
 */
#include "platform/db.h"
#include "platform/format.h"
#include "support/Fixture.h"
#include "tax/Modelo347.h"

#include <QVariant>
#include <cmath>

using namespace modelo347;

namespace {

class Modelo347Test : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        c = openYear();
    }
    // A counterpart subaccount with its third-party data.
    void tercero(const char* ncuenta, const char* nombre, QVariant nif, const char* provincia) {
        // The group is cut from the account number itself: 443000001 goes under 4430.
        c.execute(QStringLiteral("INSERT INTO Cuentas (NCuenta, Cuenta, NGrupo) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(ncuenta), QString::fromUtf8(nombre), QString::fromLatin1(ncuenta).left(4)});
        // The NIF comes as a QVariant so that a test can store a null, which an empty string would
        // not do.
        c.execute(QStringLiteral("INSERT INTO CliPro (NCuenta, NIF, Provincia) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(ncuenta), nif, QString::fromUtf8(provincia)});
    }
    // One VAT record on its journal line.
    void iva(const char* ncuenta, const char* fecha, double base, double cuota, const char* tipop = "N",
             int l347 = 1) {
        // MAX is null on an empty table, so COALESCE makes the first id 1. The same id links the
        // VAT record to its journal line and numbers the entry, so no two records share an entry.
        const qint64 id = c.scalar(QStringLiteral("SELECT COALESCE(MAX(IdIVA), 0) + 1 FROM DatosIVA")).toLongLong();
        c.execute(QStringLiteral("INSERT INTO DatosIVA (IdIVA, NCuenta, CP, Fecha, Base, Cuota, ClaseIVA, TipOp, L347) "
                                 "VALUES (?, ?, 'C', ?, ?, ?, 'IVA', ?, ?)"),
                  {id, QString::fromLatin1(ncuenta), QString::fromLatin1(fecha), base, cuota,
                   QString::fromLatin1(tipop), l347});
        c.execute(QStringLiteral("INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Debe, IdIVA) VALUES (?, 1, ?, ?, ?, ?)"),
                  {id, QString::fromLatin1(fecha), QString::fromLatin1(ncuenta), base + cuota, id});
    }
    // The defaults take the whole year at a limit of 3005.06. Calling it again on the same d
    // replaces the parties gathered before, so one test can try several limits or periods.
    Recogida llenar(double limite = 3005.06, QDate desde = {kYear, 1, 1}, QDate hasta = {kYear, 12, 31}) {
        return LlenarMod347(c, desde, hasta, limite, d);
    }
    // Index of the party of that subaccount name; 0 when not declared.
    int parte(const char* nombre) const {
        // Returns the first match only. Two parties of the same name must be told apart by another
        // field, as Recogida does with ClaveOperacion.
        for (int i = 1; i <= d.NDeclarados; ++i)
            if (d.NombreDeclarado[size_t(i)] == QString::fromUtf8(nombre)) return i;
        return 0;
    }
    Declaracion d;
    db::Connection c;
};

// One gathering over many counterparts, each built to meet a single rule: the limit, the mark
// L347, the period, the sign, the two sides, the type of operation or a missing value. Seven
// parties pass.
TEST_F(Modelo347Test, Recogida) {
    tercero("443000001", "Justo límite", "B11111111", "Madrid");
    tercero("443000002", "Un céntimo más", "B22222222", "Madrid");
    tercero("443000003", "Ambos lados", "B33333333", "Barcelona");
    // Same name and NIF as the customer above, on a supplier account. The two must not be added
    // together, so this counterpart takes two places among the seven.
    tercero("240000003", "Ambos lados", "B33333333", "Barcelona");
    tercero("241000004", "Local alquilado", "B44444444", "Madrid");
    tercero("241000005", "Aseguradora", "B55555555", "Madrid");
    tercero("443000006", "Sin provincia", QVariant(), "");
    tercero("443000007", "Sin marca", "B77777777", "Madrid");
    tercero("443000008", "Abonos", "B88888888", "Madrid");
    tercero("443000009", "Fuera de periodo", "B99999999", "Madrid");
    tercero("443000010", "Gran cliente", "A10101010", "Madrid");

    // 2420 and 585.06 add up to exactly the limit. A party is declared only above it, so this one
    // stays out while the next, one cent higher, goes in.
    iva("443000001", "2024-03-01", 2000, 420);
    iva("443000001", "2024-05-01", 485.06, 100);  // 3005,06 in all
    iva("443000002", "2024-03-01", 2483.53, 521.54);  // 3005,07
    iva("443000003", "2024-02-01", 5000, 1050);
    iva("240000003", "2024-02-01", 4000, 840);
    // 3630 of type A and 1210 of type N make one party of 4840. One record of type A is enough to
    // set the mark of a rented local on the whole sum.
    iva("241000004", "2024-02-01", 3000, 630, "A");
    iva("241000004", "2024-03-01", 1000, 210, "N");
    // Neither record passes the limit alone, but together they reach 5000: the limit is applied to
    // the sum of the party, not to single records.
    iva("241000005", "2024-02-01", 2500, 0, "S");
    iva("241000005", "2024-03-01", 2500, 0, "S");
    iva("443000006", "2024-04-01", 4000, 840);
    iva("443000007", "2024-04-01", 9000, 1890, "N", 0);  // a rent with withholding, a surcharge
    iva("443000008", "2024-04-01", 4000, 840);
    // 4840 less 10890 leaves -6050. A negative sum is not declared, however large it is without
    // its sign.
    iva("443000008", "2024-05-01", -9000, -1890);
    // One day before the period starts, so its 10890 must not count.
    iva("443000009", "2023-12-31", 9000, 1890);
    iva("443000010", "2024-06-30", 123456789.12, 25925925.72);

    d.RedimInmuebles(2);  // typed by the user: not touched
    d.ImporteIm[2] = 7;
    const Recogida r = llenar();

    EXPECT_EQ(parte("JUSTO LÍMITE"), 0);
    EXPECT_EQ(parte("SIN MARCA"), 0);
    EXPECT_EQ(parte("ABONOS"), 0);
    EXPECT_EQ(parte("FUERA DE PERIODO"), 0);
    EXPECT_EQ(d.NDeclarados, 7);
    // Seven parties and the unused slot 0. Every list is checked because they are read with the
    // same index, and one left shorter would be read past its end.
    for (auto* l : d.TextosDeclarados()) EXPECT_EQ(l->size(), 8u);
    for (auto* l : d.NumerosDeclarados()) EXPECT_EQ(l->size(), 8u);
    EXPECT_EQ(d.NInmuebles, 2);
    EXPECT_EQ(d.ImporteIm[2], 7.0);

    struct Caso {
        const char* nombre;
        const char* nif;
        const char* provincia;
        const char* clave;
        const char* seguro;
        const char* local;
        double importe;
    };
    const Caso casos[] = {
        {"UN CÉNTIMO MÁS", "B22222222", "28", "B", " ", " ", 3005.07},
        {"LOCAL ALQUILADO", "B44444444", "28", "A", " ", "X", 4840},
        {"ASEGURADORA", "B55555555", "28", "A", "X", " ", 5000},
        {"SIN PROVINCIA", "", "99", "B", " ", " ", 4840},
        {"GRAN CLIENTE", "A10101010", "28", "B", " ", " ", 149382714.84},
    };
    // Inside this loop c is the case and hides the fixture's connection of the same name.
    for (const Caso& c : casos) {
        const int i = parte(c.nombre);
        // Stops the test when the party is missing; the checks below would otherwise read slot 0,
        // which belongs to nobody.
        ASSERT_GT(i, 0) << c.nombre;
        const auto k = size_t(i);
        EXPECT_EQ(d.NIFDeclarado[k], QString::fromLatin1(c.nif)) << c.nombre;
        EXPECT_EQ(d.ProvinciaDeclarado[k], QString::fromLatin1(c.provincia)) << c.nombre;
        EXPECT_EQ(d.ClaveOperacion[k], QString::fromLatin1(c.clave)) << c.nombre;
        EXPECT_EQ(d.OperacionSeguro[k], QString::fromLatin1(c.seguro)) << c.nombre;
        EXPECT_EQ(d.ArrendamientoLocal[k], QString::fromLatin1(c.local)) << c.nombre;
        // Compared exactly, not within a tolerance: 2483.53 + 521.54 has to come out as the very
        // double written 3005.07.
        EXPECT_EQ(d.ImporteOperaciones[k], c.importe) << c.nombre;
        EXPECT_EQ(d.NIFRepresentante[k], QString()) << c.nombre;
        EXPECT_EQ(d.PaisDeclarado[k], QString()) << c.nombre;
        EXPECT_EQ(d.ImporteMetalico[k] + d.ImporteTransmisiones[k] + d.EjercicioMetalico[k], 0.0) << c.nombre;
    }
    // The same counterpart on both sides: once as supplier (A), once as customer (B).
    int a = 0, b = 0;
    // parte() would find only the first of the two, so the list is walked and the key A or B
    // decides which index is kept.
    for (int i = 1; i <= d.NDeclarados; ++i) {
        if (d.NombreDeclarado[size_t(i)] != u"AMBOS LADOS") continue;
        (d.ClaveOperacion[size_t(i)] == u"A" ? a : b) = i;
    }
    ASSERT_TRUE(a && b);
    // 4000 + 840 from the supplier account; the customer account gives 5000 + 1050 = 6050.
    EXPECT_EQ(d.ImporteOperaciones[size_t(a)], 4840.0);
    EXPECT_EQ(d.ImporteOperaciones[size_t(b)], 6050.0);
    EXPECT_EQ(d.NIFDeclarado[size_t(a)], u"B33333333");
    // Province codes are two characters of text, so Barcelona keeps its leading zero.
    EXPECT_EQ(d.ProvinciaDeclarado[size_t(b)], u"08");

    // The total covers the seven declared parties and leaves out the sums that were not declared.
    EXPECT_DOUBLE_EQ(r.total, 3005.07 + 4840 + 5000 + 4840 + 149382714.84 + 4840 + 6050);
    EXPECT_TRUE(r.conNifEmpresa);

    // A new gathering replaces the parties; a higher limit at larger sums
    // still tells a cent apart.
    const Recogida r2 = llenar(149382714.83);
    // The limit is one cent below this customer's 149382714.84, so it is the only party left. With
    // the limit equal to the sum, the next gathering leaves none.
    EXPECT_EQ(d.NDeclarados, 1);
    EXPECT_EQ(parte("GRAN CLIENTE"), 1);
    EXPECT_DOUBLE_EQ(r2.total, 149382714.84);
    llenar(149382714.84);
    EXPECT_EQ(d.NDeclarados, 0);
    // Even with no parties the lists keep slot 0.
    EXPECT_EQ(d.NIFDeclarado.size(), 1u);
}

// The company's NIF is reported only when there is something to declare. A single sale of 121 is
// below the default limit and above 100, so the same data shows both results.
TEST_F(Modelo347Test, SinDeclaradosNoLeeLaEmpresa) {
    c.execute(QStringLiteral("UPDATE Empresa SET NIF = 'B12345678'"));
    tercero("443000001", "Cliente", "B11111111", "Madrid");
    iva("443000001", "2024-03-01", 100, 21);
    Recogida r = llenar();
    EXPECT_EQ(d.NDeclarados, 0);
    EXPECT_FALSE(r.conNifEmpresa);
    r = llenar(100);
    EXPECT_EQ(d.NDeclarados, 1);
    EXPECT_TRUE(r.conNifEmpresa);
    EXPECT_EQ(r.nifEmpresa, u"B12345678");
    // Only the period counts.
    llenar(100, {kYear, 3, 2}, {kYear, 12, 31});
    // The sale is of 1 March and the period starts on the 2nd.
    EXPECT_EQ(d.NDeclarados, 0);
}

TEST(Modelo347, FilasYAltas) {
    EXPECT_EQ(FilaDeclarado(1, 0), 1);
    EXPECT_EQ(FilaDeclarado(2, 4), 10);
    EXPECT_EQ(FilaDeclarado(3, 2), 13);
    EXPECT_EQ(FilaInmueble(2, 3), 8);
    EXPECT_EQ(FilaInmueble(3, 2), 11);

    Declaracion d;
    d.RedimDeclarados(3);
    d.NombreDeclarado[3] = QStringLiteral("TERCERO");
    // With three parties the next free row is 4. Row 5 would leave a gap, so the answer is
    // EnBlanco and nothing grows.
    EXPECT_EQ(AltaDeclarado(d, 5, QStringLiteral("B1")), Alta::EnBlanco);
    EXPECT_EQ(d.NDeclarados, 3);
    EXPECT_EQ(AltaDeclarado(d, 4, QString()), Alta::Fuera);  // a name or empty NIF on a new row
    EXPECT_EQ(d.NDeclarados, 3);
    EXPECT_EQ(AltaDeclarado(d, 4, QStringLiteral("B1")), Alta::Dentro);
    EXPECT_EQ(d.NDeclarados, 4);
    for (auto* l : d.TextosDeclarados()) EXPECT_EQ(l->size(), 5u);
    for (auto* l : d.NumerosDeclarados()) EXPECT_EQ(l->size(), 5u);
    // Growing the lists must keep what the earlier rows hold and start the new row at zero.
    EXPECT_EQ(d.NombreDeclarado[3], u"TERCERO");
    EXPECT_EQ(d.ImporteOperaciones[4], 0.0);
    // Row 2 exists already, so an empty text is accepted there; it is refused only when it would
    // open a new row.
    EXPECT_EQ(AltaDeclarado(d, 2, QString()), Alta::Dentro);

    d.RedimInmuebles(5);
    EXPECT_EQ(AltaInmueble(d, FilaInmueble(2, 2), QStringLiteral("B2")), Alta::EnBlanco);
    EXPECT_EQ(AltaInmueble(d, FilaInmueble(2, 1), QStringLiteral("B2")), Alta::Dentro);
    EXPECT_EQ(d.NInmuebles, 6);
    for (auto* l : d.TextosInmuebles()) EXPECT_EQ(l->size(), 7u);
    EXPECT_EQ(d.ImporteIm.size(), 7u);
    EXPECT_EQ(d.NDeclarados, 4);
}

// Totals are optional: an empty declaration leaves count and total blank rather than zero.
TEST(Modelo347, CalculoYHojas) {
    Declaracion d;
    Resumen r = Calculo(d);
    EXPECT_EQ(r.TDBText11, QString());
    EXPECT_FALSE(r.TDBN3_1);
    EXPECT_EQ(r.TDBText17, QString());
    EXPECT_FALSE(r.TDBN3_2);
    d.RedimDeclarados(3);
    d.ImporteOperaciones = {0, 0.1, 0.2, 3005.07};
    d.RedimInmuebles(1);
    d.ImporteIm[1] = 1200.5;
    r = Calculo(d);
    EXPECT_EQ(r.TDBText11, u"3");
    // Exact again: 0.1 + 0.2 + 3005.07 must not carry the binary remainder that plain addition of
    // doubles can leave.
    EXPECT_EQ(r.TDBN3_1, 3005.37);
    EXPECT_EQ(r.TDBText17, u"1");
    EXPECT_EQ(r.TDBN3_2, 1200.5);
    // Empty boxes are skipped. A page with nothing but empty boxes still totals 0.0, unlike the
    // blank summary above.
    EXPECT_EQ(TotalHoja({0.1, std::nullopt, 0.2, std::nullopt, 5}), 5.3);
    EXPECT_EQ(TotalHoja({std::nullopt, std::nullopt}), 0.0);
    // Pages are rounded up, 6 parties needing 2 pages of 5, and there is never less than one page.
    EXPECT_EQ(Hojas(0, 5), 1);
    EXPECT_EQ(Hojas(5, 5), 1);
    EXPECT_EQ(Hojas(6, 5), 2);
    EXPECT_EQ(Hojas(8, 4), 2);
    // Past the old 16-bit counters.
    d.RedimDeclarados(40000);
    for (int i = 1; i <= 40000; ++i) d.ImporteOperaciones[size_t(i)] = 1;
    r = Calculo(d);
    EXPECT_EQ(r.TDBText11, u"40000");
    EXPECT_EQ(r.TDBN3_1, 40000.0);
    // Amounts past the largest one, or sums that would wrap, are refused.
    const double fuera[] = {1e300, -1e300, fmt::kMaxAmount + 1, NAN, INFINITY};
    for (double v : fuera) {
        Declaracion x;
        x.RedimDeclarados(2);
        x.ImporteOperaciones = {0, 1, v};
        EXPECT_THROW(Calculo(x), db::Error) << v;
        // The parties go away first, so that the refusal below can come only from the property's
        // amount.
        x.RedimDeclarados(0);
        x.RedimInmuebles(1);
        x.ImporteIm[1] = v;
        EXPECT_THROW(Calculo(x), db::Error) << v;
        EXPECT_THROW(TotalHoja({1.0, v}), db::Error) << v;
    }
    Declaracion x;
    x.RedimDeclarados(100000);
    // No single amount is above kMaxAmount here; it is their sum that has to be refused.
    for (int i = 1; i <= 100000; ++i) x.ImporteOperaciones[size_t(i)] = fmt::kMaxAmount;
    EXPECT_THROW(Calculo(x), db::Error);
}

// Each case gives a filter, a key code and what comes out, where 0 means the key is dropped. Small
// letters a to z that pass come out as capitals, and code 8 passes through every filter.
TEST(Modelo347, Filtros) {
    struct Caso {
        Filtro f;
        int k, sale;
    };
    const Caso casos[] = {
        {Filtro::General, 'a', 'A'}, {Filtro::General, 'z', 'Z'}, {Filtro::General, 8, 8}, {Filtro::General, ',', ','},
        {Filtro::General, '-', '-'}, {Filtro::General, '.', '.'}, {Filtro::General, '&', '&'}, {Filtro::General, ' ', ' '},
        {Filtro::General, '0', '0'}, {Filtro::General, ':', ':'}, {Filtro::General, ';', ';'}, {Filtro::General, '_', '_'},
        {Filtro::General, 199, 199}, {Filtro::General, 209, 209}, {Filtro::General, 241, 0}, {Filtro::General, '/', 0},
        {Filtro::General, '<', 0}, {Filtro::General, 13, 0},
        {Filtro::Letras, 'b', 'B'}, {Filtro::Letras, 'Q', 'Q'}, {Filtro::Letras, '-', '-'}, {Filtro::Letras, ' ', ' '},
        {Filtro::Letras, 209, 209}, {Filtro::Letras, 199, 199}, {Filtro::Letras, 241, 0}, {Filtro::Letras, ':', 0},
        {Filtro::Letras, ';', 0}, {Filtro::Letras, '1', 0}, {Filtro::Letras, 8, 8},
        {Filtro::Digitos, '0', '0'}, {Filtro::Digitos, '9', '9'}, {Filtro::Digitos, 8, 8}, {Filtro::Digitos, 13, 0},
        {Filtro::Digitos, 'a', 0}, {Filtro::Digitos, ',', 0}, {Filtro::Digitos, 84, 0},
        {Filtro::Clave, 'c', 'C'}, {Filtro::Clave, 'G', 'G'}, {Filtro::Clave, 'h', 0}, {Filtro::Clave, 'H', 0},
        {Filtro::Clave, 8, 8},
        {Filtro::Marca, 'x', 'X'}, {Filtro::Marca, 'X', 'X'}, {Filtro::Marca, 'Y', 0}, {Filtro::Marca, 'y', 0},
        {Filtro::Marca, 8, 8},
        {Filtro::Situacion, '1', '1'}, {Filtro::Situacion, '4', '4'}, {Filtro::Situacion, '5', 0},
        {Filtro::Situacion, '0', 0}, {Filtro::Situacion, 8, 8},
    };
    for (const Caso& c : casos) EXPECT_EQ(Filtrar(c.f, c.k), c.sale) << int(c.f) << " " << c.k;
}

// FNum writes the amount in cents over 15 characters and also rounds the caller's variable, hence
// the checks on v itself. A negative amount gives its first place to N and has 14 digits left.
TEST(Modelo347, FNumRedondea) {
    double v = 1234.567;
    EXPECT_EQ(FNum(v), u"000000000123457");
    EXPECT_EQ(v, 1234.57);
    v = -1234.5;
    EXPECT_EQ(FNum(v), u"N00000000123450");
    v = 0.07;
    EXPECT_EQ(FNum(v), u"000000000000007");
    // 1e13 is 1e15 cents, 16 digits where 15 fit. The negative 1e12 is 15 digits where only 14
    // fit. Both give an empty text.
    v = 1e13;
    EXPECT_EQ(FNum(v), QString());
    v = -1e12;
    EXPECT_EQ(FNum(v), QString());
}

}  // namespace
