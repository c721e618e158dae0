#include "statements/plan1990/Form81.h"

#include "platform/cents.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "statements/plan1990/Plan1990.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <cmath>

using testsupport::Line;

namespace {

class PasivoTest : public testsupport::Plan1990Test {
protected:
    Form81& abrir() {
        Form81& f = forms::form<Form81>();
        f.Cargar();
        return f;
    }
    static int fila(const QStringList& l, const QString& inicio) {
        for (int i = 0; i < l.size(); ++i)
            if (l[i].startsWith(inicio)) return i;
        return -1;
    }
};

const auto kPasivo = {
    "A) Fondos propios\t\t\t\t1.600,00\t800,00",
    "\tIV. Reservas\t\t\t1.500,00\t700,00",
    "\t\t4. Reservas estaturias\t\t0,00\t700,00",
    "\t\t\tReserva estatutaria\t0,00\t700,00",
    "\t\t5. Otras reservas\t\t1.500,00\t0,00",
    "\t\t\tReserva especial\t500,00\t0,00",
    "\t\t\tReserva voluntaria\t1.000,00\t0,00",
    "\tV. Resultado de ejercicios anteriores\t\t\t-200,00\t0,00",
    "\t\t2. Resultados negativos de ejercicios anteriores\t\t-200,00\t0,00",
    "\t\t\tPérdidas anteriores\t-200,00\t0,00",
    "\tVI. Pérdidas y ganancias (beneficio o pérdida)\t\t\t300,00\t100,00",
    "\t\tPérdidas y ganancias\t\t300,00\t100,00",
    "\t\t\t\t\t",
    "D) Acreedores a largo plazo\t\t\t\t3.000,00\t250,00",
    "\tIII. Deudas conn empresas del grupo y asociadas\t\t\t3.000,00\t0,00",
    "\t\t2. Deudas con empresas asociadas\t\t3.000,00\t0,00",
    "\t\t\tDeuda asociada\t3.000,00\t0,00",
    "\tIV. Otros acreedores\t\t\t0,00\t250,00",
    "\t\t3. Fianzas y depósitos recibidos a largo plazo\t\t0,00\t250,00",
    "\t\t\tFianza recibida\t0,00\t250,00",
    "\t\t\t\t\t",
    "E) Acreedores a corto plazo\t\t\t\t450,00\t0,00",
    "\tIII. Deudas con empresas del grupo y asociadas\t\t\t400,00\t0,00",
    "\t\t1. Deudas con empresas del grupo\t\t400,00\t0,00",
    "\t\t\tC/c grupo\t400,00\t0,00",
    "\tVI. Provisiones por operaciones de tráfico\t\t\t50,00\t0,00",
    "\t\tProvisión tráfico\t\t50,00\t0,00",
    "\t\t\t\t\t",
    "TOTAL PASIVO .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .\t\t\t\t5.050,00\t1.050,00",
};

TEST_F(PasivoTest, EveryLiabilityLineOnOneCompanyBesideThePreviousYear) {
    createYear(kN - 1);
    const int N = kN, A = kN - 1;
    saldo(N, "011300001", "Reserva voluntaria", -1000);
    saldo(N, "011900001", "Reserva especial", -500);
    saldo(N, "012100001", "Pérdidas anteriores", 200);
    saldo(N, "016100001", "Deuda asociada", -3000);
    saldo(N, "055100001", "C/c grupo", -400);
    saldo(N, "049900001", "Provisión tráfico", -50);
    saldo(N, "070000001", "Ventas", -900);
    saldo(N, "060000001", "Compras", 600);
    saldo(N, "012900001", "Resultado anterior", -77);
    saldo(A, "011600001", "Reserva estatutaria", -700);
    saldo(A, "018500001", "Fianza recibida", -250);
    saldo(A, "055100001", "C/c grupo", 90);
    saldo(A, "070000001", "Ventas", -100);
    Form81& f = abrir();
    EXPECT_EQ(filas6(f.VSF3), lista(kPasivo)) << filas6(f.VSF3).join(u'\n').toStdString();
    EXPECT_EQ(fila6(f.VSF3, 0), "\t\t\tP A S I V O\tEjercicio 2007\tEjercicio 2006");
    // 551 in debit stands on the asset side only.
    EXPECT_TRUE(filas6(f.VSF1).contains("\t\t2. Empresas del grupo, deudoras\t\t0,00\t90,00"));
    for (int c = 0; c < 6; ++c) {
        EXPECT_TRUE(f.VSF3->Cell(DataGrid::flexcpFontBold, 2, c).toBool());
        EXPECT_FALSE(f.VSF3->Cell(DataGrid::flexcpFontBold, 4, c).toBool());
        EXPECT_TRUE(f.VSF3->Cell(DataGrid::flexcpFontBold, 29, c).toBool());
    }
}

TEST_F(PasivoTest, AssetsEqualLiabilitiesOnClosedYearsAndTheWindowChangesNothing) {
    createYear(kN - 1);
    const int N = kN, A = kN - 1;
    const QDate d6(A, 3, 1), d7(N, 3, 1);
    for (int y : {A, N})
        for (auto [c, n] : {std::pair{"010000001", "Capital"}, {"012000001", "Remanente"}, {"012900000", "Resultado"},
                            {"040000001", "Proveedor"}, {"043000001", "Cliente"}, {"057200001", "Banco"},
                            {"060000001", "Compras"}, {"070000001", "Ventas"}, {"028100001", "Amortización"},
                            {"068100001", "Dotación"}, {"021500001", "Programa"}})
            addAccount(QString::fromLatin1(c), QString::fromUtf8(n), y);
    postEntry(d6, {Line("057200001", 10000, 0), Line("010000001", 0, 10000)}, 0, A);
    postEntry(d6, {Line("060000001", 2000, 0), Line("040000001", 0, 2000)}, 0, A);
    postEntry(d6, {Line("043000001", 5000.37, 0), Line("070000001", 0, 5000.37)}, 0, A);
    postEntry(d6, {Line("021500001", 1000, 0), Line("057200001", 0, 1000)}, 0, A);
    postEntry(d6, {Line("068100001", 100.10, 0), Line("028100001", 0, 100.10)}, 0, A);
    cerrar(A);
    // The opening entry carries 2006 into 2007, then the profit goes to 120.
    const double r6 = 5000.37 - 2000 - 100.10;
    postEntry(QDate(N, 1, 1),
              {Line("057200001", 9000, 0, "Apertura", "I"), Line("043000001", 5000.37, 0, "Apertura", "I"),
               Line("021500001", 1000, 0, "Apertura", "I"), Line("028100001", 0, 100.10, "Apertura", "I"),
               Line("010000001", 0, 10000, "Apertura", "I"), Line("040000001", 0, 2000, "Apertura", "I"),
               Line("012900000", 0, r6, "Apertura", "I")},
              0, N);
    postEntry(d7, {Line("012900000", r6, 0), Line("012000001", 0, r6)}, 0, N);
    postEntry(d7, {Line("043000001", 8000.01, 0), Line("070000001", 0, 8000.01)}, 0, N);
    postEntry(d7, {Line("060000001", 3000, 0), Line("057200001", 0, 3000)}, 0, N);
    postEntry(d7, {Line("068100001", 100.10, 0), Line("028100001", 0, 100.10)}, 0, N);
    const QStringList abiertoA = filas6(abrir().VSF1, 0), abiertoP = filas6(forms::form<Form81>().VSF3, 0);
    forms::unloadAll();
    cerrar(N);
    Module1::EjercicioCerrado = true;
    Module1::UltimoAsiento = 7;
    const QString antesN = estado(N), antesA = estado(A);

    Form81& f = abrir();
    const QStringList activo = filas6(f.VSF1), pasivo = filas6(f.VSF3);
    EXPECT_EQ(filas6(f.VSF1, 0), abiertoA);
    EXPECT_EQ(filas6(f.VSF3, 0), abiertoP);
    const QString ta = activo.last(), tp = pasivo.last();
    ASSERT_TRUE(ta.startsWith("TOTAL ACTIVO")) << ta.toStdString();
    ASSERT_TRUE(tp.startsWith("TOTAL PASIVO")) << tp.toStdString();
    EXPECT_EQ(ta.section(u'\t', 4), tp.section(u'\t', 4));
    EXPECT_EQ(ta.section(u'\t', 4), "19.800,18\t14.900,27");
    // The profit is the journal's own over groups 6 and 7, less "R" and "F".
    for (int y : {N, A}) {
        const double r = openYear(y)
                             .scalar(QStringLiteral("SELECT SUM(Haber - Debe) FROM Diario WHERE (NCuenta LIKE '_6%' OR "
                                                    "NCuenta LIKE '_7%') AND COALESCE(Clase, '') NOT IN ('R', 'F')"))
                             .toDouble();
        const int i = fila(pasivo, "\tVI. Pérdidas");
        ASSERT_GE(i, 0);
        EXPECT_EQ(pasivo[i].section(u'\t', y == N ? 4 : 5, y == N ? 4 : 5), fmt::standardCents(fmt::cents(r)));
    }
    EXPECT_EQ(estado(N), antesN);
    EXPECT_EQ(estado(A), antesA);
    EXPECT_EQ(Module1::EjercicioActual, N);
    EXPECT_TRUE(Module1::EjercicioCerrado);
    EXPECT_EQ(Module1::UltimoAsiento, 7);
}

TEST_F(PasivoTest, WithoutAPreviousFileColumnFiveIsEmptyOnBothSides) {
    saldo(kN, "057200001", "Banco", 10);
    saldo(kN, "010000001", "Capital", -10);
    Form81& f = abrir();
    for (DataGrid* g : {f.VSF1, f.VSF3}) {
        ASSERT_GT(g->Rows(), 3);
        for (int r = 0; r < g->Rows(); ++r) EXPECT_EQ(g->TextMatrix(r, 5), QString()) << r;
    }
    EXPECT_EQ(f.VSF3->TextMatrix(1, 4), "10,00");
}

TEST_F(PasivoTest, SidesCopyExportHelpWidthsAndTheSizeKept) {
    saldo(kN, "057200001", "Banco", 10);
    saldo(kN, "010000001", "Capital", -10);
    Form81& f = abrir();
    EXPECT_EQ(f.Visible(), f.VSF1);
    f.Command2->click();
    EXPECT_EQ(f.Visible(), f.VSF3);
    EXPECT_TRUE(f.Command1->isEnabled());
    EXPECT_FALSE(f.Command2->isEnabled());
    // "Copiar" copies the selection of the side on show.
    f.VSF3->Select(1, 0, 2, 5);
    f.mnuCopiar->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), f.VSF3->Clip());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Capital"));

    const QString ruta = dataRoot() + QStringLiteral("/pasivo");
    dialogAnswers = {ruta};
    f.Command6->click();
    EXPECT_TRUE(QFile::exists(ruta));  // the name as chosen

    QStringList ayuda;
    {
        QFile chm(QDir(programFolder()).filePath(QStringLiteral("Norval Pro.chm")));
        ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    }
    help::setOpener([&](const QString& p, int ctx) {
        ayuda << QFileInfo(p).fileName() + u'@' + QString::number(ctx);
        return true;
    });
    f.Command4->click();
    EXPECT_EQ(ayuda, QStringList{"Norval Pro.chm@1260"});

    f.setWindowState(Qt::WindowNoState);
    f.resize(900, 600);
    f.Columnas(f.VSF1);
    const int k = int(std::nearbyint(f.VSF1->width() * 15 / 100.0));
    EXPECT_EQ(f.VSF1->ColWidth(0), 4 * k);
    EXPECT_EQ(f.VSF1->ColWidth(5), 18 * k);
    f.Command5->click();
    EXPECT_FALSE(forms::isLoaded<Form81>() && f.isVisible());
}

}  // namespace
