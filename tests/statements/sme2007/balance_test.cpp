#include "statements/sme2007/Comandos.h"
#include "statements/sme2007/Form105.h"
#include "statements/sme2007/Form106.h"
#include "statements/plan1990/Form81.h"
#include "statements/plan1990/Form82.h"

#include "platform/cents.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "statements/sme2007/Anuales.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStyle>
#include <cmath>
#include <tuple>

using testsupport::Line;

namespace {

class BalanceTest : public testsupport::AnualesTest {
protected:
    Form105& abrir(bool desglose) {
        Form105& f = forms::form<Form105>();
        f.Desglose = desglose;
        f.Cargar();
        return f;
    }

    // Every asset line's case on one company: N = 2024, N-1 = 2023.
    void casos() {
        createYear(kYear - 1);
        for (int y : {kYear, kYear - 1}) {
            saldo(y, QStringLiteral("520000001"), QStringLiteral("Patente"), 800);
            saldo(y, QStringLiteral("528000001"), QStringLiteral("Amortización patente"), -800);
        }
        saldo(kYear, QStringLiteral("524030001"), QStringLiteral("Participación grupo"), 1000);
        saldo(kYear, QStringLiteral("524050001"), QStringLiteral("Participación otra"), 500);
        saldo(kYear, QStringLiteral("524000001"), QStringLiteral("Fuera de línea"), 77);
        saldo(kYear, QStringLiteral("455230001"), QStringLiteral("Deudor grupo"), 100);
        saldo(kYear, QStringLiteral("455230002"), QStringLiteral("Acreedor grupo"), -40);
        saldo(kYear, QStringLiteral("530000001"), QStringLiteral("Mercaderías"), 300);
        saldo(kYear, QStringLiteral("240700001"), QStringLiteral("Anticipo proveedor"), -50);
        saldo(kYear, QStringLiteral("157000001"), QStringLiteral("Banco"), 1234.56);
        saldo(kYear, QStringLiteral("157900001"), QStringLiteral("Otro efectivo"), 10);
        saldo(kYear, QStringLiteral("157100001"), QStringLiteral("Caja de céntimos"), 0.004);
        saldo(kYear, QStringLiteral("443000004"), QStringLiteral("Cliente"), 2000);
        saldo(kYear - 1, QStringLiteral("530500001"), QStringLiteral("Materias primas"), 70);
        saldo(kYear - 1, QStringLiteral("448000001"), QStringLiteral("Gastos anticipados"), 25);
    }
};

const char* const kActivo[] = {
    "A) ACTIVO NO CORRIENTE\t\t\t\t\t1.500,00\t0,00",
    "\t\t\t\t\t\t",
    "I) Inmovilizado intangible\t\t\t\t\t\t",
    "IV) Inversiones en empresas del grupo y asociadas a largo plazo\t\t\t\t\t1.000,00\t0,00",
    "\tParticipación grupo\t\t\t\t1.000,00\t0,00",
    "V) Inversiones financieras a largo plazo\t\t\t\t\t500,00\t0,00",
    "\tParticipación otra\t\t\t\t500,00\t0,00",
    "\t\t\t\t\t\t",
    "B) ACTIVO CORRIENTE\t\t\t\t\t3.594,56\t95,00",
    "\t\t\t\t\t\t",
    "I) Existencias\t\t\t\t\t250,00\t70,00",
    "\tMercaderías\t\t\t\t300,00\t0,00",
    "\tAnticipo proveedor\t\t\t\t-50,00\t0,00",
    "\tMaterias primas\t\t\t\t0,00\t70,00",
    "II. Deudores comerciales y otras cuentas a cobrar\t\t\t\t\t2.000,00\t0,00",
    "\t1. Clientes por ventas y Prestaciones de servicios\t\t\t\t2.000,00\t0,00",
    "\t\tCliente\t\t\t2.000,00\t0,00",
    "III. Inversiones en empresas del grupo y asociadas a corto plazo\t\t\t\t\t100,00\t0,00",
    "\tDeudor grupo\t\t\t\t100,00\t0,00",
    "V. Periodificaciones a corto plazo\t\t\t\t\t0,00\t25,00",
    "\tGastos anticipados\t\t\t\t0,00\t25,00",
    "VI. Efectivo y otros activos líquidos equivalentes\t\t\t\t\t1.244,56\t0,00",
    "\tBanco\t\t\t\t1.234,56\t0,00",
    "\tOtro efectivo\t\t\t\t10,00\t0,00",
    "\t\t\t\t\t\t",
    "TOTAL ACTIVO (A + B)\t\t\t\t\t5.094,56\t95,00",
};

TEST_F(BalanceTest, EveryAssetLineOnOneCompany) {
    casos();
    Form105& f = abrir(true);
    QStringList esperado;
    for (const char* s : kActivo) esperado << QString::fromUtf8(s);
    EXPECT_EQ(filas(f.VSF1), esperado) << filas(f.VSF1).join(u'\n').toStdString();
    EXPECT_EQ(fila(f.VSF1, 0), "\t\t\tA C T I V O\tNotas\rMemoria\tEjercicio 2024\tEjercicio 2023");
    EXPECT_EQ(f.Label1->text(), "Balance de PYMES al cierre del Ejercicio  2024");
    // Captions bold over the seven columns, detail rows regular.
    for (int c = 0; c < 7; ++c) {
        EXPECT_TRUE(f.VSF1->Cell(DataGrid::flexcpFontBold, 11, c).toBool());
        EXPECT_FALSE(f.VSF1->Cell(DataGrid::flexcpFontBold, 12, c).toBool());
    }
    EXPECT_EQ(f.VSF1->Row(), f.VSF1->Rows() - 1);
    EXPECT_EQ(f.VSF1->Col(), 4);
    EXPECT_FALSE(f.Command1->isEnabled());
    EXPECT_TRUE(f.Command2->isEnabled());
    // The balance no line takes is named; 5523 in credit is the other
    // side's.
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Estas subcuentas tienen saldo y no están en ninguna línea del "
                                                     "balance:\n524000001 Fuera de línea: 77,00 (año anterior 0,00)")});
}

TEST_F(BalanceTest, ColumnThreeGivesUpAScrollBarBelowRowZerosHeightTimesTheRows) {
    casos();
    Form105& f = abrir(true);
    DataGrid* g = f.VSF1;
    const int tw = window::kTwipsPerPixel;
    const int ancho = 800, a = qRound(ancho * tw / 100.0);
    const int resto = ancho * tw - 10 - 49 * a;
    const int barra = qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent) * tw;
    const int limite = g->RowHeight(0) * g->Rows() / tw;  // in pixels
    auto columna3 = [&](int alto) {
        const QSize antes = g->size();
        g->resize(ancho, alto);
        QResizeEvent e(g->size(), antes);
        QCoreApplication::sendEvent(g, &e);
        return g->ColWidth(3);
    };
    EXPECT_EQ(columna3(limite + 2), resto);
    // Taller than every row at their own heights, yet lower than row 0's
    // height times the rows.
    EXPECT_EQ(columna3(limite - 2), resto - barra);
}

TEST_F(BalanceTest, WithoutDetailTheSameCaptionsAndAmounts) {
    casos();
    Form105& f = abrir(false);
    QStringList esperado;
    for (const char* s : kActivo)
        if (!QString::fromUtf8(s).startsWith(u'\t') || QString::fromUtf8(s).startsWith(QStringLiteral("\t1. ")) ||
            QString::fromUtf8(s) == QStringLiteral("\t\t\t\t\t\t"))
            esperado << QString::fromUtf8(s);
    EXPECT_EQ(filas(f.VSF1), esperado);
}

TEST_F(BalanceTest, ClosedYearsShowTheirFiguresBeforeClosingAndChangeNothing) {
    createYear(kYear - 1);
    for (int y : {kYear - 1, kYear}) {
        const double v = y == kYear ? 1000 : 300;
        saldo(y, QStringLiteral("157000001"), QStringLiteral("Banco"), v);
        saldo(y, QStringLiteral("012900002"), QStringLiteral("Resultado"), -v);
        const QDate fin(y, 12, 31);
        const int nf = postEntry(fin, {Line("012900002", v, 0, "Asiento Final", "F"),
                                       Line("157000001", 0, v, "Asiento Final", "F")},
                                 0, y);
        db::Connection c = openYear(y);
        c.execute(QStringLiteral("UPDATE Empresa SET EjCerrado = 1, NAsReg = 0, NAsFin = ?"), {nf});
    }
    Module1::EjercicioCerrado = true;
    Module1::UltimoAsiento = 3;
    const QString antesN = estado(kYear), antesN1 = estado(kYear - 1);

    Form105& f = abrir(true);
    EXPECT_TRUE(filas(f.VSF1).contains(
        QStringLiteral("VI. Efectivo y otros activos líquidos equivalentes\t\t\t\t\t1.000,00\t300,00")));
    EXPECT_EQ(estado(kYear), antesN);
    EXPECT_EQ(estado(kYear - 1), antesN1);
    EXPECT_EQ(Module1::EjercicioActual, kYear);
    EXPECT_TRUE(Module1::EjercicioCerrado);
    EXPECT_EQ(Module1::UltimoAsiento, 3);
}

TEST_F(BalanceTest, ThePreviousYearColumnOnlyFrom2009WithItsFileAndBalances) {
    struct Caso {
        int year;
        bool fileBefore;
        bool balancesBefore;
        bool column6;
    };
    const Caso casos[] = {{2008, true, true, false}, {2009, false, false, false}, {2009, true, false, false},
                          {2009, true, true, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.year * 10 + k.fileBefore * 2 + k.balancesBefore);
        QFile::remove(yearPath(k.year));
        QFile::remove(yearPath(k.year - 1));
        createYear(k.year);
        if (k.fileBefore) createYear(k.year - 1);
        saldo(k.year, QStringLiteral("157000001"), QStringLiteral("Banco"), 10);
        if (k.balancesBefore) saldo(k.year - 1, QStringLiteral("157000001"), QStringLiteral("Banco"), 20);
        Module1::EjercicioActual = k.year;
        Form105& f = abrir(false);
        EXPECT_EQ(f.HayEjercicioAnterior, k.column6);
        EXPECT_EQ(f.VSF1->TextMatrix(0, 6).isEmpty(), !k.column6);
        const int r = int(filas(f.VSF1).indexOf(
            QRegularExpression(QStringLiteral("^VI\\. Efectivo.*"))));
        ASSERT_GE(r, 0);
        EXPECT_EQ(f.VSF1->TextMatrix(r + 1, 6), k.column6 ? QStringLiteral("20,00") : QString());
        forms::unloadAll();
    }
}

TEST_F(BalanceTest, AYearWithoutBalancesSaysSoAndFillsNothing) {
    Form105& f = abrir(true);
    EXPECT_EQ(boxTexts(), QStringList{"No hay movimientos en el ejercicio."});
    EXPECT_EQ(boxes[0].style & 0x70, msgbox::vbInformation);
    EXPECT_EQ(f.VSF1->Rows(), 1);
}

TEST_F(BalanceTest, OnlyTheNotesColumnTakesTyping) {
    saldo(kYear, QStringLiteral("157000001"), QStringLiteral("Banco"), 10);
    Form105& f = abrir(true);
    for (DataGrid* g : {f.VSF1, f.VSF3})
        for (int c = 0; c < 7; ++c) {
            bool cancel = false;
            emit g->BeforeEdit(1, c, cancel);
            EXPECT_EQ(cancel, c != 4) << c;
        }
}

TEST_F(BalanceTest, SidesSwapAndTheExportSavesTheGridOnShowUnderTheNameChosen) {
    saldo(kYear, QStringLiteral("157000001"), QStringLiteral("Banco"), 10);
    Form105& f = abrir(true);
    f.VSF1->setTextMatrix(1, 4, QStringLiteral("nota 7"));
    const QString ruta = QDir(dataRoot()).filePath(QStringLiteral("balance"));
    dialogAnswers = {ruta};
    f.Command6->click();
    ASSERT_TRUE(QFileInfo::exists(ruta));  // no extension added
    EXPECT_EQ(dialogsAsked.back().filter, QString::fromUtf8("Archivo de Microsoft Excel (*.xls)|*.xls| Archivo de texto (*.txt)|*.txt|"));

    f.Command2->click();
    EXPECT_TRUE(f.VSF3->isVisibleTo(&f));
    EXPECT_FALSE(f.VSF1->isVisibleTo(&f));
    EXPECT_FALSE(f.Command2->isEnabled());
    EXPECT_TRUE(f.Command1->isEnabled());
    EXPECT_EQ(f.Visible(), f.VSF3);
    // An existing file and the answer No: nothing is written.
    const QByteArray antes = [&] { QFile x(ruta); x.open(QIODevice::ReadOnly); return x.readAll(); }();
    dialogAnswers = {ruta};
    answers = {msgbox::vbNo};
    f.Command6->click();
    EXPECT_EQ(boxTexts().last(), "Este archivo ya existe, desea sustiruirlo?");
    QFile x(ruta);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_EQ(x.readAll(), antes);
    f.Command1->click();
    EXPECT_EQ(f.Visible(), f.VSF1);

    QStringList ayuda;
    {
        QFile chm(QDir(programFolder()).filePath(QStringLiteral("Norval Emp.chm")));
        ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    }
    help::setOpener([&](const QString& p, int ctx) {
        ayuda << QFileInfo(p).fileName() + u'@' + QString::number(ctx);
        return true;
    });
    f.Command4->click();
    EXPECT_EQ(ayuda, QStringList{"Norval Emp.chm@1200"});
}

TEST_F(BalanceTest, TheCommandAsksAfter2007AndOpensThe1990ModelUpTo2007) {
    saldo(kYear, QStringLiteral("157000001"), QStringLiteral("Banco"), 10);
    Form1& m = forms::form<Form1>();
    QAction* a = m.menu(QStringLiteral("mnuSituacion"));
    int mostrado = 0, modelo1990 = 0;
    QStringList detalle;
    window::setModalDriver([&](QWidget* w) {
        if (auto* f81 = qobject_cast<Form81*>(w)) {
            ++modelo1990;
            f81->Command5->click();
            return;
        }
        if (auto* f82 = qobject_cast<Form82*>(w)) {
            modelo1990 += 10;
            f82->Command5->click();
            return;
        }
        auto* f = qobject_cast<Form105*>(w);
        ASSERT_NE(f, nullptr);
        ++mostrado;
        detalle << (f->Desglose ? "si" : "no");
        f->Command5->click();
    });
    Module1::EjercicioActual = 2008;
    createYear(2008);
    saldo(2008, QStringLiteral("157000001"), QStringLiteral("Banco"), 10);
    emit m.submenu(QStringLiteral("mnuContable"))->aboutToShow();
    ASSERT_TRUE(a->isEnabled());
    EXPECT_TRUE(m.menu(QStringLiteral("mnuPyG"))->isEnabled());
    answers = {msgbox::vbNo};
    a->trigger();
    answers = {msgbox::vbYes};
    a->trigger();
    EXPECT_EQ(mostrado, 2);
    EXPECT_EQ(detalle, (QStringList{"no", "si"}));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, "Desea obtener el Balance con desglose hasta las subcuentas?");
    EXPECT_EQ(boxes[0].style, msgbox::vbYesNo + msgbox::vbQuestion);

    // Up to 2007 the 1990 model's balance sheet, without the question.
    Module1::EjercicioActual = 2007;
    createYear(2007);
    saldo(2007, QStringLiteral("057200001"), QStringLiteral("Banco"), 10);
    emit m.submenu(QStringLiteral("mnuContable"))->aboutToShow();
    ASSERT_TRUE(a->isEnabled());
    const size_t preguntas = boxes.size();
    a->trigger();
    EXPECT_EQ(modelo1990, 1);
    ASSERT_TRUE(m.menu(QStringLiteral("mnuPyG"))->isEnabled());
    m.menu(QStringLiteral("mnuPyG"))->trigger();
    EXPECT_EQ(modelo1990, 11);
    EXPECT_EQ(mostrado, 2);
    EXPECT_EQ(boxes.size(), preguntas);
}

}  // namespace

namespace {

// Every equity line's case on one company: N = 2024, N-1 = 2023 (positive
// amounts debit).
const struct {
    int year;
    const char* cuenta;
    const char* nombre;
    double importe;
} kSaldosPasivo[] = {
    {2024, "110000001", "Capital social", -60000},
    {2024, "110300001", "Capital no exigido", 15000},
    {2024, "112000001", "Remanente", -1000},
    {2024, "112100001", "Pérdidas anteriores", 300},
    {2024, "110800001", "Acciones propias", 500},
    {2024, "110340001", "Capital a corto", -200},
    {2024, "455250001", "Deuda 5525 acreedora", -400},
    {2024, "455250002", "Deuda 5525 deudora", 250},
    {2024, "455100001", "Socio", -150},
    {2023, "455100001", "Socio", 80},
    {2023, "440000001", "Proveedor", -700},
    {2024, "441000001", "Acreedor", -90},
    {2024, "455230001", "Grupo deudor", 100},
    {2024, "455230002", "Grupo acreedor", -40},
    {2024, "170000001", "Ventas", -1000},
    {2024, "160000001", "Compras", 400},
    {2023, "170000001", "Ventas", -300},
};

const char* const kPasivo[] = {
    "A) PATRIMONIO NETO\t\t\t\t\t45.800,00\t300,00",
    "\t\t\t\t\t\t",
    "A-1) Fondos propios\t\t\t\t\t45.800,00\t300,00",
    "\tI. Capital\t\t\t\t45.000,00\t0,00",
    "\t\t1. Capital escriturado\t\t\t60.000,00\t0,00",
    "\t\t\tCapital social\t\t60.000,00\t0,00",
    "\t\t2. (Capital no exigido)\t\t\t-15.000,00\t0,00",
    "\t\t\tCapital no exigido\t\t-15.000,00\t0,00",
    "\tIV. (Acciones y participaciones en patrimonio propias)\t\t\t\t-500,00\t0,00",
    "\t\tAcciones propias\t\t\t-500,00\t0,00",
    "\tV. Resultados de ejercicios anteriores\t\t\t\t700,00\t0,00",
    "\t\tPérdidas anteriores\t\t\t-300,00\t0,00",
    "\t\tRemanente\t\t\t1.000,00\t0,00",
    "\tVII. Resultado del ejercicio\t\t\t\t600,00\t300,00",
    "\t\tPérdidas y ganancias\t\t\t600,00\t300,00",
    "\t\t\t\t\t\t",
    "\t\t\t\t\t\t",
    "B) PASIVO NO CORRIENTE\t\t\t\t\t0,00\t0,00",
    "\t\t\t\t\t\t",
    "C) PASIVO CORRIENTE\t\t\t\t\t880,00\t700,00",
    "II. Deudas a corto plazo\t\t\t\t\t750,00\t0,00",
    "\t3. Otras deudas a corto plazo\t\t\t\t750,00\t0,00",
    "\t\tCapital a corto\t\t\t200,00\t0,00",
    "\t\tDeuda 5525 acreedora\t\t\t400,00\t0,00",
    "\t\tSocio\t\t\t150,00\t0,00",
    "III. Deudas con empresas del grupo y asociadas a corto plazo\t\t\t\t\t40,00\t0,00",
    "\tGrupo acreedor\t\t\t\t40,00\t0,00",
    "IV. Acreedores comerciales y otras cuentas a pagar\t\t\t\t\t90,00\t700,00",
    "\t1. Proveedores\t\t\t\t0,00\t700,00",
    "\t\tProveedor\t\t\t0,00\t700,00",
    "\t2. Otros acreedores\t\t\t\t90,00\t0,00",
    "\t\tAcreedor\t\t\t90,00\t0,00",
    "\t\t\t\t\t\t",
    "TOTAL PATRIMONIO NETO Y PASIVO (A + B + C)\t\t\t\t\t46.680,00\t1.000,00",
    "\t\t\t\t\t\t",
};

TEST_F(BalanceTest, EveryEquityLineOnOneCompany) {
    createYear(kYear - 1);
    for (const auto& s : kSaldosPasivo)
        saldo(s.year, QString::fromLatin1(s.cuenta), QString::fromUtf8(s.nombre), s.importe);
    Form105& f = abrir(true);
    QStringList esperado;
    for (const char* s : kPasivo) esperado << QString::fromUtf8(s);
    EXPECT_EQ(filas(f.VSF3), esperado) << filas(f.VSF3).join(u'\n').toStdString();
    EXPECT_EQ(fila(f.VSF3, 0), "\t\t\tPATRIMONIO NETO Y PASIVO\tNotas\rMemoria\tEjercicio 2024\tEjercicio 2023");
    // Subaccounts that can stand on either side stand on one: in debit on
    // the asset side, in credit on this one.
    const QString activo = filas(f.VSF1).join(u'\n');
    for (const char* n : {"Grupo deudor", "Deuda 5525 deudora"}) {
        EXPECT_TRUE(activo.contains(QString::fromUtf8(n))) << n;
        EXPECT_FALSE(filas(f.VSF3).join(u'\n').contains(QString::fromUtf8(n))) << n;
    }
    EXPECT_FALSE(activo.contains(QStringLiteral("Grupo acreedor")));
    EXPECT_TRUE(activo.contains(QStringLiteral("\tSocio\t\t\t\t0,00\t80,00")));
    // Captions bold over the seven columns, detail rows regular; the column
    // lines and the notes cell of the last row current.
    const int total = f.VSF3->Rows() - 2;
    for (int c = 0; c < 7; ++c) {
        EXPECT_TRUE(f.VSF3->Cell(DataGrid::flexcpFontBold, total, c).toBool());
        EXPECT_TRUE(f.VSF3->Cell(DataGrid::flexcpFontBold, 4, c).toBool());
        EXPECT_FALSE(f.VSF3->Cell(DataGrid::flexcpFontBold, 6, c).toBool());
    }
    EXPECT_EQ(f.VSF3->Row(), f.VSF3->Rows() - 1);
    EXPECT_EQ(f.VSF3->Col(), 4);
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'\n').toStdString();
}

TEST_F(BalanceTest, WithoutAPreviousYearColumnSixIsEmptyInEveryRowOfBothSides) {
    saldo(kYear, QStringLiteral("110000001"), QStringLiteral("Capital social"), -3000);
    saldo(kYear, QStringLiteral("157000001"), QStringLiteral("Banco"), 3000);
    Form105& f = abrir(true);
    for (DataGrid* g : {f.VSF1, f.VSF3})
        for (int r = 0; r < g->Rows(); ++r) EXPECT_TRUE(g->TextMatrix(r, 6).isEmpty()) << r;
    const int total = f.VSF3->Rows() - 2;
    EXPECT_EQ(fila(f.VSF3, total), "TOTAL PATRIMONIO NETO Y PASIVO (A + B + C)\t\t\t\t\t3.000,00\t");
    EXPECT_EQ(fila(f.VSF3, total - 1), "\t\t\t\t\t\t");
    EXPECT_EQ(fila(f.VSF3, total + 1), "\t\t\t\t\t\t");
    EXPECT_EQ(f.VSF3->TextMatrix(0, 6), QString());
}

// Two years that balance, on accounts the lines take: 2023 then 2024, with
// the result of 2023 carried to reserves. Closed: each with its
// regularisation and closing entries on the last day.
class CuadreTest : public BalanceTest {
protected:
    void cuenta(int year, const char* n, const char* nombre) {
        db::Connection c = openYear(year);
        c.execute(QStringLiteral("DELETE FROM Cuentas WHERE NCuenta = ?"), {QString::fromLatin1(n)});
        c.execute(QStringLiteral("INSERT INTO Cuentas (NCuenta, Cuenta, NGrupo) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(n), QString::fromUtf8(nombre), QString::fromLatin1(n).left(4)});
    }

    void ejercicios(bool cerrados) {
        createYear(kYear - 1);
        const char* const cuentas[][2] = {
            {"157000001", "Banco"},       {"110000001", "Capital"},   {"140000001", "Proveedor"},
            {"143000001", "Cliente"},     {"117000001", "Préstamo"},  {"160000001", "Compras"},
            {"170000001", "Ventas"},      {"164000001", "Sueldos"},   {"162900001", "Otros gastos"},
            {"121300001", "Maquinaria"},  {"112000001", "Reservas"},  {"112900001", "Resultado"},
        };
        for (int y : {kYear - 1, kYear})
            for (const auto& c : cuentas) cuenta(y, c[0], c[1]);
        const int a = kYear - 1;
        auto asiento = [this](int y, std::vector<Line> l, const QString& clase = QString(), int dia = 0) {
            for (Line& x : l) x.Clase = clase;
            const QDate d = dia ? QDate(y, 12, 31) : QDate(y, 3 + int(l.size()) % 6, 10);
            return postEntry(d, l, 0, y);
        };
        asiento(a, {Line("157000001", 10000, 0), Line("110000001", 0, 10000)});
        asiento(a, {Line("160000001", 3000.10, 0), Line("140000001", 0, 3000.10)});
        asiento(a, {Line("143000001", 5000.35, 0), Line("170000001", 0, 5000.35)});
        asiento(a, {Line("140000001", 1000, 0), Line("157000001", 0, 1000)});
        asiento(a, {Line("157000001", 2000, 0), Line("117000001", 0, 2000)});
        asiento(a, {Line("164000001", 500, 0), Line("157000001", 0, 500)});
        // 2023's result: 1.500,25.
        asiento(kYear, {Line("157000001", 10500, 0), Line("143000001", 5000.35, 0), Line("110000001", 0, 10000),
                        Line("140000001", 0, 2000.10), Line("117000001", 0, 2000), Line("112000001", 0, 1500.25)},
                QStringLiteral("I"));
        asiento(kYear, {Line("143000001", 2000, 0), Line("170000001", 0, 2000)});
        asiento(kYear, {Line("162900001", 700.01, 0), Line("157000001", 0, 700.01)});
        asiento(kYear, {Line("121300001", 4000, 0), Line("157000001", 0, 4000)});
        if (!cerrados) return;
        for (int y : {a, kYear}) {
            db::Connection c = openYear(y);
            // Regularisation: groups 6 and 7 into 129; closing: every balance to 0.
            std::vector<Line> r, f;
            double resultado = 0;
            db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta, SaldoD, SaldoH FROM Mayor ORDER BY NCuenta"));
            std::vector<std::tuple<QString, double, double>> m;
            while (q.step()) m.emplace_back(q.text(0), q.real(1), q.real(2));
            for (const auto& [n, d, h] : m) {
                if (n[1] == u'6' || n[1] == u'7') {
                    r.emplace_back(n, h, d);
                    resultado += h - d;
                }
            }
            r.emplace_back(QStringLiteral("112900001"), 0, resultado);
            const int nr = asiento(y, r, QStringLiteral("R"), 31);
            for (const auto& [n, d, h] : m)
                if (n[1] != u'6' && n[1] != u'7' && std::abs(d - h) > 0.001) f.emplace_back(n, h > d ? h - d : 0, d > h ? d - h : 0);
            f.emplace_back(QStringLiteral("112900001"), resultado, 0);
            const int nf = asiento(y, f, QStringLiteral("F"), 31);
            c.execute(QStringLiteral("UPDATE Empresa SET EjCerrado = 1, NAsReg = ?, NAsFin = ?"), {nr, nf});
        }
    }

    // Groups 6 and 7 of the journal without the closing lines: Haber - Debe.
    QString resultado(int y) {
        db::Connection c = openYear(y);
        return fmt::standardCents(fmt::cents(
            c.scalar(QStringLiteral("SELECT SUM(Haber - Debe) FROM Diario WHERE substr(NCuenta, 2, 1) IN ('6', '7') "
                                    "AND COALESCE(Clase, '') NOT IN ('R', 'F')"))
                .toDouble()));
    }
};

TEST_F(CuadreTest, BothSidesAddUpToTheCentOpenOrClosedAndTheResultIsTheJournals) {
    for (bool cerrados : {false, true}) {
        SCOPED_TRACE(cerrados);
        QFile::remove(yearPath(kYear));
        QFile::remove(yearPath(kYear - 1));
        createYear(kYear);
        ejercicios(cerrados);
        Form105& f = abrir(false);
        const QString activo = fila(f.VSF1, f.VSF1->Rows() - 1);
        const QString pasivo = fila(f.VSF3, f.VSF3->Rows() - 2);
        EXPECT_EQ(activo, "TOTAL ACTIVO (A + B)\t\t\t\t\t16.800,34\t15.500,35");
        EXPECT_EQ(activo.section(u'\t', 5), pasivo.section(u'\t', 5)) << pasivo.toStdString();
        const int vii = int(filas(f.VSF3).indexOf(QRegularExpression(QStringLiteral("^\tVII\\..*")))) + 1;
        ASSERT_GT(vii, 0);
        EXPECT_EQ(f.VSF3->TextMatrix(vii, 5), resultado(kYear));
        EXPECT_EQ(f.VSF3->TextMatrix(vii, 6), resultado(kYear - 1));
        EXPECT_EQ(f.VSF3->TextMatrix(vii, 5), "1.299,99");
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'\n').toStdString();
        forms::unloadAll();
    }
}

TEST_F(CuadreTest, TheProfitAndLossResultIsTheBalanceSheetsToTheCentAndNothingChanges) {
    ejercicios(true);
    Module1::EjercicioCerrado = true;
    const QString antesN = estado(kYear), antesN1 = estado(kYear - 1);
    Form105& b = abrir(true);
    const int vii = int(filas(b.VSF3).indexOf(QRegularExpression(QStringLiteral("^\tVII\\..*")))) + 1;
    ASSERT_GT(vii, 0);
    Form106& p = forms::form<Form106>();
    p.DesglosePG = true;
    p.Cargar();
    ASSERT_GT(p.FilaD, 0);
    EXPECT_EQ(p.VSF1->TextMatrix(p.FilaD, 0), "D) RESULTADO DEL EJERCICIO (C+17)");
    for (int c : {5, 6}) {
        EXPECT_EQ(p.VSF1->TextMatrix(p.FilaD, c), b.VSF3->TextMatrix(vii, c)) << c;
    }
    EXPECT_EQ(p.VSF1->TextMatrix(p.FilaD, 5), "1.299,99");
    EXPECT_EQ(p.VSF1->TextMatrix(p.FilaD, 6), resultado(kYear - 1));
    EXPECT_EQ(estado(kYear), antesN);
    EXPECT_EQ(estado(kYear - 1), antesN1);
    EXPECT_EQ(Module1::EjercicioActual, kYear);
    EXPECT_TRUE(Module1::EjercicioCerrado);
}

}  // namespace

namespace {

// "Notas" and "Memoria" stand on two lines of the heading, so the notes
// column keeps its share of the width.
TEST_F(BalanceTest, TheNotesHeadingStandsOnTwoLinesAndTheColumnsKeepTheirShares) {
    saldo(kYear, QStringLiteral("157000001"), QStringLiteral("Banco"), 10);
    Form105& f = forms::form<Form105>();
    f.resize(1280, 1000);
    f.show();
    f.Desglose = true;
    f.Cargar();
    for (DataGrid* g : {f.VSF1, f.VSF3}) {
        (g == f.VSF1 ? f.Command1 : f.Command2)->click();
        EXPECT_EQ(g->TextMatrix(0, 4), "Notas\rMemoria");
        QFont negrita = g->font();
        negrita.setBold(true);
        EXPECT_GE(g->RowHeight(0), 2 * QFontMetrics(negrita).height() * window::kTwipsPerPixel);
        g->resize(12000 / window::kTwipsPerPixel, 3000);  // 12 000 twips wide, every row in sight
        std::vector<int> anchos;
        for (int c = 0; c < 7; ++c) anchos.push_back(g->ColWidth(c));
        EXPECT_EQ(anchos, (std::vector<int>{480, 480, 480, 6110, 600, 1920, 1920}));
    }
}

}  // namespace
