/*
 * Loads the asset window of the 1990 balance sheet over posted balances and compares its whole
 * six-column grid, heading and font weight included. Each grid test posts its balances first and
 * then calls abrir(), which fills the window from the year files. Further tests cover a missing or
 * empty year and closed years, which must show what they showed while open. The last one checks
 * the size the window stores when it closes.
 */
#include "statements/plan1990/Form81.h"

#include "platform/format.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "statements/plan1990/Plan1990.h"

#include <QFile>
#include <QPushButton>
#include <QScreen>

using testsupport::Line;

namespace {

class ActivoTest : public testsupport::Plan1990Test {
protected:
    // Cargar() reads the balances at this moment, so whatever a test posts afterwards is not in
    // the grid.
    Form81& abrir() {
        Form81& f = forms::form<Form81>();
        f.Cargar();
        return f;
    }

    // Every asset line's case: 2007 beside 2006.
    void casos() {
        // The previous year has to exist before the balances of A are posted to it further down.
        createYear(kN - 1);
        const int N = kN, A = kN - 1;
        saldo(N, "019000001", "Socios desembolsos", 1000);
        saldo(N, "320100001", "Gastos constitución", 500);
        saldo(N, "021500001", "Programa", 800);
        saldo(N, "028100001", "Amortización inmaterial", -200);
        saldo(N, "029100001", "Provisión inmaterial", -100);
        saldo(N, "023500001", "Obra en curso", 300);
        saldo(N, "027100001", "Gastos formalización", 40);
        // Neither this balance nor the one on 259 appears in kActivo, and the total does not count
        // them.
        saldo(N, "025500001", "Otro 255", 11);
        saldo(N, "025900001", "Desembolsos pendientes", -12);
        saldo(N, "030000001", "Mercaderías", 700);
        saldo(N, "039000001", "Provisión existencias", -50);
        // Two subaccounts named Cliente make one row of 300,00, while the one in lower case keeps
        // its own row of 30,00.
        saldo(N, "043000001", "Cliente", 100);
        saldo(N, "043000002", "Cliente", 200);
        saldo(N, "043000003", "cliente", 30);
        // In credit this year and 60 in debit the year before: the asset side counts the debit
        // alone, so its row reads 0,00 beside 60,00.
        saldo(N, "055100001", "Cuenta corriente grupo", -100);
        saldo(N, "053200001", "Crédito grupo", 150);
        saldo(N, "057200001", "Banco", 1000);
        saldo(A, "055100001", "Cuenta corriente grupo", 60);
        saldo(A, "053000001", "Participación grupo", 80);
        saldo(A, "057200001", "Banco viejo", 400);
    }
};

// Grid rows from row 1 on. B) is 500 + 500 + 300 = 1.300, its second part being 800 - 100 - 200,
// and D) is 650 + 330 + 150 + 1.000 = 2.130. With 1.000 in A) and 40 in C) the total is 4.470; for
// 2006 it is 60 + 80 + 400 = 540.
const auto kActivo = {
    "A) Accionistas (socios) por desembolsos no exigidos\t\t\t\t1.000,00\t0,00",
    "\tSocios desembolsos\t\t\t1.000,00\t0,00",
    "\t\t\t\t\t",
    "B) Inmovilizado\t\t\t\t1.300,00\t0,00",
    "\tI. Gastos de establecimiento\t\t\t500,00\t0,00",
    "\t\tGastos constitución\t\t500,00\t0,00",
    "\tII. Inmovilizaciones inmateriales\t\t\t500,00\t0,00",
    "\t\t5. Aplicaciones informáticas\t\t800,00\t0,00",
    "\t\t\tPrograma\t800,00\t0,00",
    "\t\t8. Provisiones\t\t-100,00\t0,00",
    "\t\t\tProvisión inmaterial\t-100,00\t0,00",
    "\t\t9. Amortizaciones\t\t-200,00\t0,00",
    "\t\t\tAmortización inmaterial\t-200,00\t0,00",
    "\tIII. Inmovilizaciones materiales\t\t\t300,00\t0,00",
    "\t\t4. Anticipos e inmovilizaciones materiales en curso\t\t300,00\t0,00",
    "\t\t\tObra en curso\t300,00\t0,00",
    "\t\t\t\t\t",
    "C) Gastos a distribuir en diferentes ejercicios\t\t\t\t40,00\t0,00",
    "\tGastos formalización\t\t\t40,00\t0,00",
    "\t\t\t\t\t",
    "D) Activo circulante\t\t\t\t2.130,00\t540,00",
    "\tII. Existencias\t\t\t650,00\t0,00",
    "\t\t1. Comerciales\t\t700,00\t0,00",
    "\t\t\tMercaderías\t700,00\t0,00",
    "\t\t7. Provisiones\t\t-50,00\t0,00",
    "\t\t\tProvisión existencias\t-50,00\t0,00",
    "\tIII. Deudores\t\t\t330,00\t60,00",
    "\t\t1. Clientes por ventas y prestaciones de servicios\t\t330,00\t0,00",
    "\t\t\tCliente\t300,00\t0,00",  // two subaccounts of one name: one row
    "\t\t\tcliente\t30,00\t0,00",
    "\t\t2. Empresas del grupo, deudoras\t\t0,00\t60,00",
    "\t\t\tCuenta corriente grupo\t0,00\t60,00",
    "\tIV. Inversiones financieras temporales\t\t\t150,00\t80,00",
    "\t\t1. Participaciones en empresas del grupo\t\t0,00\t80,00",
    "\t\t\tParticipación grupo\t0,00\t80,00",
    "\t\t2. Créditos a empresas del grupo\t\t150,00\t0,00",
    "\t\t\tCrédito grupo\t150,00\t0,00",
    "\tVI. Tesorería\t\t\t1.000,00\t400,00",
    "\t\tBanco\t\t1.000,00\t0,00",  // renamed between the years: a row under each name
    "\t\tBanco viejo\t\t0,00\t400,00",
    "\t\t\t\t\t",
    "TOTAL ACTIVO .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .\t\t\t\t4.470,00\t540,00",
};

TEST_F(ActivoTest, EveryAssetLineOnOneCompanyBesideThePreviousYear) {
    casos();
    Form81& f = abrir();
    EXPECT_EQ(filas6(f.VSF1), lista(kActivo)) << filas6(f.VSF1).join(u'\n').toStdString();
    EXPECT_EQ(fila6(f.VSF1, 0), "\t\t\tA C T I V O\tEjercicio 2007\tEjercicio 2006");
    EXPECT_TRUE(f.HayAnterior);
    EXPECT_TRUE(boxTexts().isEmpty());
    // Captions bold over the six columns, detail rows regular.
    for (int c = 0; c < 6; ++c) {
        // Row numbers follow kActivo counted from 1: row 4 is B), row 42 the total, row 6 the
        // detail row "Gastos constitución" and row 3 a blank one. A row added to the list moves
        // them.
        EXPECT_TRUE(f.VSF1->Cell(DataGrid::flexcpFontBold, 4, c).toBool());
        EXPECT_TRUE(f.VSF1->Cell(DataGrid::flexcpFontBold, 42, c).toBool());
        EXPECT_FALSE(f.VSF1->Cell(DataGrid::flexcpFontBold, 6, c).toBool());
        EXPECT_FALSE(f.VSF1->Cell(DataGrid::flexcpFontBold, 3, c).toBool());
    }
    EXPECT_FALSE(f.Command1->isEnabled());
    EXPECT_TRUE(f.Command2->isEnabled());
    EXPECT_EQ(f.windowTitle(), "Norvalta [Balance de Situación]");
}

// The accounts of B.II.5 cancel as 800 - 800 and 5 - 5, so its caption stands without amounts or
// detail rows, and B) is left with the -10,00 of the amortisation.
TEST_F(ActivoTest, HeadingsOncePerLevelAndLinesThatCancelKeepOnlyTheirCaption) {
    createYear(kN - 1);
    // B.II.5 cancels in both years; its rows show under no later line.
    saldo(kN, "021500001", "Programa", 800);
    saldo(kN, "021500002", "Programa bis", -800);
    saldo(kN - 1, "021500001", "Programa", 5);
    saldo(kN - 1, "021500003", "Programa ter", -5);
    saldo(kN, "028100001", "Amortización", -10);
    Form81& f = abrir();
    // Four blank rows separate the sections whether or not those have rows, which is why three
    // stand together before the total.
    EXPECT_EQ(filas6(f.VSF1), lista({
                                  "\t\t\t\t\t",
                                  "B) Inmovilizado\t\t\t\t-10,00\t0,00",
                                  "\tII. Inmovilizaciones inmateriales\t\t\t-10,00\t0,00",
                                  "\t\t5. Aplicaciones informáticas\t\t\t",
                                  "\t\t9. Amortizaciones\t\t-10,00\t0,00",
                                  "\t\t\tAmortización\t-10,00\t0,00",
                                  "\t\t\t\t\t",
                                  "\t\t\t\t\t",
                                  "\t\t\t\t\t",
                                  "TOTAL ACTIVO .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .\t\t\t\t-10,00\t0,00",
                              }));
}

// Amounts are rounded to cents before they are added: 10,004 gives 10,00 and 0,004 gives nothing,
// so Caja has no row and the total is 10,00. Rounding the sum of 10,008 would give 10,01.
TEST_F(ActivoTest, NothingInBKeepsItsEmptyRowAndNoPreviousFileEmptiesColumnFive) {
    saldo(kN, "057200001", "Banco", 10.004);
    saldo(kN, "057200002", "Caja", 0.004);
    Form81& f = abrir();
    EXPECT_FALSE(f.HayAnterior);
    EXPECT_EQ(filas6(f.VSF1, 0), lista({
                                     "\t\t\tA C T I V O\tEjercicio 2007\t",
                                     "\t\t\t\t\t",
                                     "\t\t\t\t\t",
                                     "\t\t\t\t\t",
                                     "D) Activo circulante\t\t\t\t10,00\t",
                                     "\tVI. Tesorería\t\t\t10,00\t",
                                     "\t\tBanco\t\t10,00\t",
                                     "\t\t\t\t\t",
                                     "TOTAL ACTIVO .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .\t\t\t\t10,00\t",
                                 }));
}

// Year N exists but has no balances. A balance in N-1 does not make up for that: the user gets the
// message and the grid keeps just its heading row.
TEST_F(ActivoTest, AYearWithoutBalancesSaysSoAndFillsNothing) {
    createYear(kN - 1);
    saldo(kN - 1, "057200001", "Banco", 10);
    Form81& f = abrir();
    EXPECT_EQ(boxTexts(), QStringList{"No hay movimientos en el ejercicio."});
    // The mask keeps the icon bits of the message box style and ignores its buttons.
    EXPECT_EQ(boxes[0].style & 0x70, msgbox::vbInformation);
    EXPECT_EQ(f.VSF1->Rows(), 1);
}

// Closing leaves the ledger balances at zero, so the statement of a closed year has to come out as
// if the entries marked R and F had not been posted.
TEST_F(ActivoTest, ClosedYearsGiveTheRowsTheyGaveOpenAndChangeNothing) {
    casos();
    saldo(kN, "070000001", "Ventas", -2000);
    saldo(kN, "057200001", "Banco", 2000);
    saldo(kN - 1, "060000001", "Compras", 300);
    saldo(kN - 1, "057200001", "Banco viejo", -300);
    // A line of the last day without a class is an ordinary line.
    {
        // In SQL a comparison with NULL is neither true nor false, so a condition that merely
        // excludes R and F could lose this line. It is inserted directly, past the usual posting,
        // and the ledger therefore has to be raised by the same 5 below.
        db::Connection c = openYear(kN);
        c.execute(QStringLiteral("INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Clase) "
                                 "VALUES (90, 1, '2007-12-31', '057200001', 'Sin clase', 5, 0, NULL)"));
        c.execute(QStringLiteral("UPDATE Mayor SET SaldoD = SaldoD + 5 WHERE NCuenta = '057200001'"));
    }
    // Kept as text, so the rows outlive the window, which is unloaded before the years are closed.
    const QStringList abierto = filas6(abrir().VSF1, 0);
    forms::unloadAll();
    cerrar(kN - 1);
    cerrar(kN);
    // Taken after the closing and before the window opens, so a difference later can come only
    // from showing the statement.
    const QString antesN = estado(kN), antesN1 = estado(kN - 1);
    Form81& f = abrir();
    EXPECT_EQ(filas6(f.VSF1, 0), abierto);
    // 1.000 + 2.000 + 5 = 3.005 for 2007 and 400 - 300 = 100 for 2006. This shows that the extra
    // line and the later postings were already in the open rows.
    EXPECT_TRUE(abierto.contains("\tVI. Tesorería\t\t\t3.005,00\t100,00")) << abierto.join(u'\n').toStdString();
    EXPECT_EQ(estado(kN), antesN);
    EXPECT_EQ(estado(kN - 1), antesN1);
    EXPECT_EQ(Module1::EjercicioActual, kN);
}

}  // namespace

namespace {

// Closed minimised, the window stores a share of the screen; otherwise its
// own size, or -1 when maximised.
TEST_F(ActivoTest, ClosedMinimisedItStoresAShareOfTheScreen) {
    auto leer = [](const char* clave) { return settings::GetSetting("NorvaltaPro", "Opciones", clave, "<none>"); };
    Form81& f = forms::form<Form81>();
    f.show();
    const QSize pantalla = f.screen()->geometry().size();
    f.setWindowState(Qt::WindowMinimized);
    f.close();
    // Sizes are stored in twips, 15 to the pixel, and the share is 12/15 of the width and 19/23 of
    // the height. A screen 600 pixels high gives 600 * 15 * 19 / 23 = 7434,78. The check for a
    // comma below needs a screen height that is not a multiple of 23.
    EXPECT_EQ(leer("WF81"), fmt::formatNumber(pantalla.width() * 15 * 12.0 / 15, "General Number"));
    EXPECT_EQ(leer("HF81"), fmt::formatNumber(pantalla.height() * 15 * 19.0 / 23, "General Number"));
    EXPECT_NE(leer("HF81").indexOf(u','), -1);  // a share with decimals, as the text of the number

    Form81& g = forms::form<Form81>();
    g.show();
    // The window opens maximised, so it has to be put back to normal before its own size counts:
    // 700 * 15 = 10500 and 500 * 15 = 7500.
    g.setWindowState(Qt::WindowNoState);
    g.resize(700, 500);
    g.close();
    EXPECT_EQ(leer("WF81"), "10500");
    EXPECT_EQ(leer("HF81"), "7500");

    // Maximised as it opens: no maximise box, and -1 all the same.
    Form81& h = forms::form<Form81>();
    // Opens maximised even though the close just before stored 10500 by 7500.
    h.show();
    ASSERT_TRUE(h.isMaximized());
    h.close();
    EXPECT_EQ(leer("WF81"), "-1");
    EXPECT_EQ(leer("HF81"), "-1");
}

}  // namespace
