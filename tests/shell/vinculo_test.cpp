// What a window was filled from, against what is open now.

#include "shell/Module1.h"
#include "shell/Vinculo.h"

#include "support/Fixture.h"

namespace {

class VinculoTest : public testsupport::NorvaltaTest {};

}  // namespace

TEST_F(VinculoTest, StandsWhileTheSameCompanyYearAndNumberingAreOpen) {
    vinculo::Vinculo anio, empresa(vinculo::Alcance::Empresa);
    EXPECT_TRUE(anio.Vigente());
    EXPECT_EQ(anio.Carpeta(), kCompany);
    EXPECT_EQ(anio.Ejercicio(), kYear);

    // A year switch, and back: the company's rows stand throughout.
    Module1::EjercicioActual = kYear + 1;
    EXPECT_FALSE(anio.Vigente());
    EXPECT_TRUE(empresa.Vigente());
    Module1::EjercicioActual = kYear;
    EXPECT_TRUE(anio.Vigente());

    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    EXPECT_FALSE(anio.Vigente());
    EXPECT_FALSE(empresa.Vigente());
    Module1::CarpetaEmpresa = kCompany;

    // A rewrite in place stands for none filled before it.
    vinculo::DatosCambiados();
    EXPECT_FALSE(anio.Vigente());
    EXPECT_FALSE(empresa.Vigente());
    vinculo::Vinculo despues;
    EXPECT_TRUE(despues.Vigente());
}

// A rewrite concerns only the windows that hold what it changed; one that
// replaced everything concerns every window.
TEST_F(VinculoTest, ARewriteConcernsOnlyTheWindowsThatHoldWhatItChanged) {
    const struct {
        const char* que;
        unsigned cambio;
        bool asientos, cifras, subcuentas, nada;  // still standing: windows that depend on these
    } casos[] = {
        {"renumbering", vinculo::NumerosDeAsiento, false, true, true, true},
        {"closing", vinculo::Cifras, true, false, true, true},
        {"undoing a closing", vinculo::Cifras | vinculo::NumerosDeAsiento, false, false, true, true},
        {"conversion", vinculo::NumerosDeSubcuenta | vinculo::Cifras, true, false, false, true},
        {"restore", vinculo::Todo, false, false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const vinculo::Vinculo asientos(vinculo::Alcance::Ejercicio, vinculo::NumerosDeAsiento),
            cifras(vinculo::Alcance::Empresa, vinculo::Cifras),
            subcuentas(vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta),
            nada(vinculo::Alcance::Ejercicio, vinculo::Nada), todo;
        vinculo::DatosCambiados(c.cambio);
        EXPECT_EQ(asientos.Vigente(), c.asientos);
        EXPECT_EQ(cifras.Vigente(), c.cifras);
        EXPECT_EQ(subcuentas.Vigente(), c.subcuentas);
        EXPECT_EQ(nada.Vigente(), c.nada);
        EXPECT_FALSE(todo.Vigente());
        // A switch of year still concerns the window that holds nothing else.
        Module1::EjercicioActual = kYear + 1;
        vinculo::Vinculo despues(vinculo::Alcance::Ejercicio, vinculo::Nada);
        Module1::EjercicioActual = kYear;
        EXPECT_FALSE(despues.Vigente());
    }
}

TEST_F(VinculoTest, AStaleWindowIsRedoneAndTheUserToldOnce) {
    vinculo::Vinculo v;
    int rehecho = 0;
    EXPECT_FALSE(v.Desfasada([&] { ++rehecho; }));
    EXPECT_EQ(rehecho, 0);
    EXPECT_TRUE(boxes.empty());

    Module1::EjercicioActual = kYear + 1;
    EXPECT_TRUE(v.Desfasada([&] { ++rehecho; }));
    EXPECT_EQ(rehecho, 1);
    EXPECT_EQ(boxTexts(), QStringList{vinculo::AvisoPuestaAlDia()});
    EXPECT_EQ(boxes.back().style, msgbox::vbInformation);
    // Refilled: it stands for the year now open.
    EXPECT_FALSE(v.Desfasada([&] { ++rehecho; }));
    EXPECT_EQ(v.Ejercicio(), kYear + 1);

    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    EXPECT_TRUE(v.Desfasada({}, true));
    EXPECT_EQ(boxes.back().text, vinculo::AvisoCerrada());
    Module1::CarpetaEmpresa = kCompany;
    Module1::EjercicioActual = kYear;
}

TEST_F(VinculoTest, ARangeOutsideTheOpenYearBecomesTheWholeYear) {
    Module1::InicioEjercicio = QDate(2025, 7, 1);
    Module1::FinEjercicio = QDate(2026, 6, 30);
    const struct {
        QDate desde, hasta;
        bool cambia;
    } casos[] = {
        {QDate(2025, 7, 1), QDate(2026, 6, 30), false},    // the whole year
        {QDate(2025, 9, 1), QDate(2025, 9, 30), false},    // a month of it
        {QDate(2024, 7, 1), QDate(2025, 6, 30), true},     // the year before, after a switch
        {QDate(2025, 6, 1), QDate(2025, 8, 31), true},     // reaching out of its start
        {QDate(2026, 6, 1), QDate(2026, 7, 31), true},     // reaching out of its end
        {QDate(), QDate(2026, 6, 30), false},              // nothing chosen yet
    };
    for (const auto& c : casos) {
        QDate desde = c.desde, hasta = c.hasta;
        EXPECT_EQ(vinculo::FechasDelEjercicio(desde, hasta), c.cambia) << c.desde.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(desde, c.cambia ? Module1::InicioEjercicio : c.desde);
        EXPECT_EQ(hasta, c.cambia ? Module1::FinEjercicio : c.hasta);
    }
}
