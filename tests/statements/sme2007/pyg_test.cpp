/*
 * Checks the profit and loss window (Form106) through the texts, fonts, borders and widths of its
 * grid VSF1. Most tests post balances into year files, set DesglosePG, call Cargar and compare the
 * grid rows, written as tab-separated text, with the expected ones. Rows 0 and 1 are headings, so
 * the comparisons of content start at row 2. Other tests press the window's buttons, start it from
 * the main menu, or call LlenarPyG1 and Traer directly. The last one leaves the window out and
 * runs the table of lines through statements::Llenar with a balance for each account of the chart.
 */
#include "statements/sme2007/Comandos.h"
#include "statements/sme2007/Form106.h"
#include "statements/sme2007/Lineas.h"

#include "platform/help.h"
#include "platform/msgbox.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "statements/sme2007/Anuales.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>

using testsupport::Line;

namespace {

// Adds to the shared fixture the two steps these tests repeat: opening the window with or without
// subaccount rows, and posting an account that nets to zero.
class PyGTest : public testsupport::AnualesTest {
protected:
    // DesglosePG has to be set before Cargar, because the rows are drawn during that call. The
    // window stays loaded and is returned by reference, so a test can go on reading its fields and
    // pressing its buttons.
    Form106& abrir(bool desglose) {
        Form106& f = forms::form<Form106>();
        f.DesglosePG = desglose;
        f.Cargar();
        return f;
    }
    // A subaccount whose debits and credits are equal.
    void cero(int year, const QString& cuenta, const QString& nombre) {
        // Two opposite postings, not a single one of zero: the account then has movements in the
        // year although its balance is nil.
        saldo(year, cuenta, nombre, 100);
        saldo(year, cuenta, nombre, -100);
    }
};

// The lines on one company: N = 2024, N-1 = 2023 (positive amounts debit).
const struct {
    int year;
    const char* cuenta;
    const char* nombre;
    double importe;
} kSaldos[] = {
    {2024, "370000001", "Ventas A", -1000},
    {2024, "370000002", "Ventas B", -500},
    {2024, "370800001", "Devoluciones", 200},
    {2023, "370000001", "Ventas antiguas", -800},  // the same subaccount renamed
    {2024, "370700001", "Sin línea", -99},         // 707 is on no line
    {2024, "669300001", "Deterioro existencias", 20},
    {2024, "371000001", "Variación mercaderías", -50},
    {2024, "662300001", "Asesoría", 100},
    {2024, "662300002", "Asesoría", 50},  // another subaccount of the same name
    {2023, "664000001", "Sueldos", 400},
    {2023, "667800001", "Gastos excepcionales", 60},
    {2024, "666200001", "Intereses", 40},
    {2024, "666300001", "Valor razonable", 10},
    {2024, "666600001", "Pérdidas participaciones", 5},
    {2024, "666700001", "Pérdidas créditos", 3},
    {2024, "663000001", "Impuesto", 300},
};

// A row is seven cells joined by six tabs: the caption in column 0 or a subaccount name in column
// 1, then the amounts of N and N-1 in columns 5 and 6. A blank row is therefore six tabs. Income
// is positive and expense negative, the reverse of the signs in kSaldos. Subaccounts stand in the
// order of the last eight characters of their names, ignoring case: "antiguas", "luciones",
// "Rappels", "Ventas A", "Ventas B".
const char* const kPyG[] = {
    // The renamed subaccount: a row under each year's name.
    "1. Importe neto de la cifra de negocios\t\t\t\t\t1.300,00\t800,00",
    "\tVentas antiguas\t\t\t\t0,00\t800,00",
    "\tDevoluciones\t\t\t\t-200,00\t0,00",
    "\tRappels\t\t\t\t0,00\t0,00",
    "\tVentas A\t\t\t\t1.000,00\t0,00",
    "\tVentas B\t\t\t\t500,00\t0,00",
    "2. Variación de existencias\t\t\t\t\t30,00\t0,00",
    "\tVariación mercaderías\t\t\t\t50,00\t0,00",
    "\tDeterioro existencias\t\t\t\t-20,00\t0,00",
    "6. Gastos de personal\t\t\t\t\t0,00\t-400,00",
    "\tSueldos\t\t\t\t0,00\t-400,00",
    "7. Otros gastos de explotación\t\t\t\t\t-150,00\t0,00",
    "\tAsesoría\t\t\t\t-150,00\t0,00",  // two subaccounts of one name: one row
    "18. Otros resultados\t\t\t\t\t0,00\t-60,00",
    "\tGastos excepcionales\t\t\t\t0,00\t-60,00",
    "\t\t\t\t\t\t",
    "A) RESULTADO DE EXPLOTACION (1+2+3+4+5+6+7+8+9+10+11+18)\t\t\t\t\t1.180,00\t340,00",
    "13. Gastos financieros\t\t\t\t\t-40,00\t0,00",
    "\tIntereses\t\t\t\t-40,00\t0,00",
    "14. Variación de valor razonable en instrumentos financieros\t\t\t\t\t-10,00\t0,00",
    "\tValor razonable\t\t\t\t-10,00\t0,00",
    "16. Deterioro y resultado por enajenación de instrumentos financieros\t\t\t\t\t-8,00\t0,00",
    "\tPérdidas créditos\t\t\t\t-3,00\t0,00",
    "\tPérdidas participaciones\t\t\t\t-5,00\t0,00",
    "\t\t\t\t\t\t",
    "B) RESULTADO FINANCIERO (12+13+14+15+16)\t\t\t\t\t-58,00\t0,00",
    "C) RESULTADO ANTES DE IMPUESTOS (A+B)\t\t\t\t\t1.122,00\t340,00",
    "\t\t\t\t\t\t",
    "17. Impuestos sobre beneficios\t\t\t\t\t-300,00\t0,00",
    "\tImpuesto\t\t\t\t-300,00\t0,00",
    "\t\t\t\t\t\t",
    "D) RESULTADO DEL EJERCICIO (C+17)\t\t\t\t\t822,00\t340,00",
};

TEST_F(PyGTest, EveryLineAndResultOnOneCompany) {
    createYear(kYear - 1);
    for (const auto& s : kSaldos) saldo(s.year, QString::fromLatin1(s.cuenta), QString::fromUtf8(s.nombre), s.importe);
    // Gives the "Rappels" row of two 0,00 amounts in kPyG. The account posted next, "Otros
    // servicios", must leave no row at all.
    cero(kYear - 1, QStringLiteral("370900001"), QStringLiteral("Rappels"));    // year N-1's zeros count
    cero(kYear, QStringLiteral("662900001"), QStringLiteral("Otros servicios"));  // year N's do not
    Form106& f = abrir(true);
    QStringList esperado;
    for (const char* s : kPyG) esperado << QString::fromUtf8(s);
    // The whole grid is printed on failure, since a single missing row shifts all those after it.
    EXPECT_EQ(filas(f.VSF1, 2), esperado) << filas(f.VSF1, 2).join(u'\n').toStdString();
    EXPECT_EQ(fila(f.VSF1, 0), "\t\t\t\t\t(Debe)\tHaber");
    EXPECT_EQ(fila(f.VSF1, 1), "\t\t\t\tNotas\tEjercicio 2024\tEjercicio 2023");
    EXPECT_EQ(f.Label1->text(),
              "Cuenta de Pérdidas y Ganancias de PYMES correspondiente al ejercicio terminado el 31/12/2024");
    EXPECT_EQ(f.windowTitle(), "Cuenta de Pérdidas y ganancias");

    // The results and their rows.
    EXPECT_DOUBLE_EQ(f.ResultadoExplotacion, 1180);
    EXPECT_DOUBLE_EQ(f.ResultadoExplotacionAnterior, 340);
    EXPECT_DOUBLE_EQ(f.ResFinanciero, -58);
    EXPECT_DOUBLE_EQ(f.ResAntesImp, 1122);
    EXPECT_DOUBLE_EQ(f.ResEjercicio, 822);
    EXPECT_DOUBLE_EQ(f.ResEjercicioAnt, 340);
    // The row is the two headings plus the position in kPyG counted from 0: A is entry 16 and B
    // entry 25. Adding or removing an expected row above them means changing these numbers too.
    EXPECT_EQ(f.FilaResultadoExplotacion, 2 + 16);
    EXPECT_EQ(f.FilaB, 2 + 25);
    EXPECT_EQ(f.FilaC, f.FilaB + 1);
    EXPECT_EQ(f.FilaD, f.VSF1->Rows() - 1);

    // Captions and results bold over the seven columns, detail rows not.
    for (int c = 0; c < 7; ++c) {
        EXPECT_TRUE(f.VSF1->Cell(DataGrid::flexcpFontBold, 2, c).toBool());
        EXPECT_FALSE(f.VSF1->Cell(DataGrid::flexcpFontBold, 3, c).toBool());
        EXPECT_TRUE(f.VSF1->Cell(DataGrid::flexcpFontBold, f.FilaD, c).toBool());
    }
    for (const auto& [r, c] : {std::pair{0, 5}, {0, 6}, {1, 4}, {1, 5}, {1, 6}})
        EXPECT_TRUE(f.VSF1->Cell(DataGrid::flexcpFontBold, r, c).toBool()) << r << c;
    EXPECT_EQ(f.VSF1->Cell(DataGrid::flexcpAlignment, 0, 5).toInt(), int(DataGrid::flexAlignRightCenter));
    EXPECT_EQ(f.VSF1->Cell(DataGrid::flexcpAlignment, 0, 6).toInt(), int(DataGrid::flexAlignLeftCenter));
    EXPECT_EQ(f.VSF1->Cell(DataGrid::flexcpAlignment, 1, 4).toInt(), int(DataGrid::flexAlignCenterCenter));
    // Filling the grid leaves the current cell on the last row, in the notes column.
    EXPECT_EQ(f.VSF1->Row(), f.VSF1->Rows() - 1);
    EXPECT_EQ(f.VSF1->Col(), 4);
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'\n').toStdString();
}

TEST_F(PyGTest, WithoutDetailCaptionsAndAmountsOnly) {
    createYear(kYear - 1);
    for (const auto& s : kSaldos) saldo(s.year, QString::fromLatin1(s.cuenta), QString::fromUtf8(s.nombre), s.importe);
    Form106& f = abrir(false);
    QStringList esperado;
    // Derives the expected rows from kPyG by dropping the subaccounts, which start with a tab.
    // Blank rows start with a tab as well, so they are recognised by their full text and kept.
    for (const char* s : kPyG)
        if (!QString::fromUtf8(s).startsWith(u'\t') || QString::fromUtf8(s) == QStringLiteral("\t\t\t\t\t\t"))
            esperado << QString::fromUtf8(s);
    EXPECT_EQ(filas(f.VSF1, 2), esperado);
}

// The borders of the notes column, of the year headings and of the amounts
// of the four results.
TEST_F(PyGTest, TheResultsAmountsAreFramed) {
    saldo(kYear, QStringLiteral("370000001"), QStringLiteral("Ventas"), -10);
    Form106& f = abrir(false);
    DataGrid* g = f.VSF1;
    // Borders other than those of the results take the highlight colour of the palette, so the
    // expected value is read from the running application and not written as a constant.
    const QColor resalte = qApp->palette().color(QPalette::Highlight);
    const int L = DataGrid::kBorderLeft, T = DataGrid::kBorderTop, R = DataGrid::kBorderRight,
              B = DataGrid::kBorderBottom;
    struct Caso {
        int fila, col, lados;
        bool negro;
    };
    // Each entry gives row, column, the sides that carry a border and whether it is black. Column
    // 5 of a result has no right side, because the left side of column 6 draws that line. In the
    // same way B has no bottom side: C is the very next row and its top side closes the frame.
    const Caso casos[] = {
        {0, 4, L | R, false},
        {g->Rows() - 1 - 1, 4, L | R, false},
        {3, 6, L, false},
        {1, 5, L | T | R | B, false},
        {1, 6, L | T | R | B, false},
        {f.FilaResultadoExplotacion, 5, L | T | B, true},
        {f.FilaResultadoExplotacion, 6, L | T | R | B, true},
        {f.FilaB, 5, L | T, true},
        {f.FilaB, 6, L | T | R, true},
        {f.FilaC, 5, L | T | B, true},
        {f.FilaC, 6, L | T | R | B, true},
        {f.FilaD, 5, L | T | B, true},
        {f.FilaD, 6, L | T | R | B, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(k.fila).arg(k.col).toStdString());
        EXPECT_EQ(g->CellBorders(k.fila, k.col), k.lados);
        EXPECT_EQ(g->CellBorderColor(k.fila, k.col), k.negro ? QColor(Qt::black) : resalte);
    }
}

TEST_F(PyGTest, LinesWhoseAmountsCancelShowTheirCaptionOnlyAndTheirSubaccountsNowhere) {
    const struct {
        const char* cuenta;
        const char* nombre;
        double importe;
    } saldos[] = {
        {"373000001", "Trabajos uno", -100},  {"373100001", "Trabajos dos", 100},     // line 3
        {"660000001", "Compras", 400},                                                // line 4
        {"366800001", "Cambio pérdida", 30},  {"376800001", "Cambio ganancia", -30},  // line 15
        {"667800001", "Excepcional gasto", 20}, {"377800001", "Excepcional ingreso", -20},  // line 18
        {"663000001", "Impuesto", 5},                                                 // line 17
    };
    for (const auto& s : saldos) saldo(kYear, QString::fromLatin1(s.cuenta), QString::fromUtf8(s.nombre), s.importe);
    Form106& f = abrir(true);
    EXPECT_EQ(filas(f.VSF1, 2), (QStringList{
                                    "3. Trabajos realizados por la empresa para su activo\t\t\t\t\t\t",
                                    "4. Aprovisionamientos\t\t\t\t\t-400,00\t",
                                    "\tCompras\t\t\t\t-400,00\t",
                                    "18. Otros resultados\t\t\t\t\t\t",
                                    "\t\t\t\t\t\t",
                                    "A) RESULTADO DE EXPLOTACION (1+2+3+4+5+6+7+8+9+10+11)\t\t\t\t\t-400,00\t",
                                    "15. Diferencias de cambio\t\t\t\t\t\t",
                                    "\t\t\t\t\t\t",
                                    "B) RESULTADO FINANCIERO (12+13+14+15+16)\t\t\t\t\t0,00\t",
                                    "C) RESULTADO ANTES DE IMPUESTOS (A+B)\t\t\t\t\t-400,00\t",
                                    "\t\t\t\t\t\t",
                                    "17. Impuestos sobre beneficios\t\t\t\t\t-5,00\t",
                                    "\tImpuesto\t\t\t\t-5,00\t",
                                    "\t\t\t\t\t\t",
                                    "D) RESULTADO DEL EJERCICIO (C+17)\t\t\t\t\t-405,00\t",
                                }))
        << filas(f.VSF1, 2).join(u'\n').toStdString();
}

TEST_F(PyGTest, WithoutFinancialLinesOrAPreviousYearTheResultsFollowA) {
    saldo(kYear, QStringLiteral("370000001"), QStringLiteral("Ventas"), -1000);
    saldo(kYear, QStringLiteral("662100001"), QStringLiteral("Alquiler"), 250.50);
    saldo(kYear, QStringLiteral("668100001"), QStringLiteral("Amortización"), 100);
    Form106& f = abrir(false);
    EXPECT_FALSE(f.HayAnterior);
    EXPECT_EQ(filas(f.VSF1, 2), (QStringList{
                                    "1. Importe neto de la cifra de negocios\t\t\t\t\t1.000,00\t",
                                    "7. Otros gastos de explotación\t\t\t\t\t-250,50\t",
                                    "8. Amortización del inmovilizado\t\t\t\t\t-100,00\t",
                                    "\t\t\t\t\t\t",
                                    "A) RESULTADO DE EXPLOTACION (1+2+3+4+5+6+7+8+9+10+11)\t\t\t\t\t649,50\t",
                                    "\t\t\t\t\t\t",
                                    "B) RESULTADO FINANCIERO (12+13+14+15+16)\t\t\t\t\t0,00\t",
                                    "C) RESULTADO ANTES DE IMPUESTOS (A+B)\t\t\t\t\t649,50\t",
                                    "\t\t\t\t\t\t",
                                    "\t\t\t\t\t\t",
                                    "D) RESULTADO DEL EJERCICIO (C+17)\t\t\t\t\t649,50\t",
                                }));
    EXPECT_DOUBLE_EQ(f.ResultadoExplotacion, 649.5);
    EXPECT_DOUBLE_EQ(f.ResultadoExplotacionAnterior, 0);
    EXPECT_EQ(fila(f.VSF1, 0), "\t\t\t\t\t(Debe)\tHaber");  // row 0 keeps "Haber"
    EXPECT_EQ(fila(f.VSF1, 1), "\t\t\t\tNotas\tEjercicio 2024\t");
}

TEST_F(PyGTest, ThePreviousYearColumnOnlyFrom2009WithItsFile) {
    struct Caso {
        int year;
        bool fichero;
        bool columna;
    };
    // The three cases separate the two conditions: the file without the year, the year without the
    // file, and both together. Only the last one fills column 6.
    for (const Caso& k : {Caso{2008, true, false}, Caso{2009, false, false}, Caso{2009, true, true}}) {
        // The trace number is the year followed by 0 or 1 for the file: 20081, 20090 and 20091.
        SCOPED_TRACE(k.year * 10 + k.fichero);
        // Both files go first because the cases overlap: the first one creates 2008, which the
        // second needs absent as the previous year of 2009.
        QFile::remove(yearPath(k.year));
        QFile::remove(yearPath(k.year - 1));
        createYear(k.year);
        if (k.fichero) {
            createYear(k.year - 1);
            saldo(k.year - 1, QStringLiteral("370000001"), QStringLiteral("Ventas"), -20);
        }
        saldo(k.year, QStringLiteral("370000001"), QStringLiteral("Ventas"), -10);
        // The current year and its closing date are globals that outlive a case, so they are set
        // again each time, before the window is opened.
        Module1::EjercicioActual = k.year;
        Module1::FinEjercicio = QDate(k.year, 12, 31);
        Form106& f = abrir(false);
        EXPECT_EQ(f.HayAnterior, k.columna);
        EXPECT_EQ(f.VSF1->TextMatrix(2, 6), k.columna ? QStringLiteral("20,00") : QString());
        EXPECT_EQ(f.VSF1->TextMatrix(1, 6).isEmpty(), !k.columna);
        // Unloads the window so that the next case does not start from one already filled for
        // another year.
        forms::unloadAll();
    }
}

TEST_F(PyGTest, AYearWithoutBalancesLeavesTheGridQuietlyAndABusyWindowFillsNothing) {
    Form106& f = abrir(true);
    EXPECT_TRUE(boxTexts().isEmpty());
    // Only the two heading rows exist, and the year heading is still empty, so the fill stops
    // before writing it.
    EXPECT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(f.VSF1->TextMatrix(1, 5), QString());
    saldo(kYear, QStringLiteral("370000001"), QStringLiteral("Ventas"), -10);
    {
        // While the guard lives the window counts as busy and LlenarPyG1 returns without drawing.
        // The inner block ends its life, and the same call then fills the grid.
        window::BusyGuard reloj(&f);
        f.LlenarPyG1();
        EXPECT_EQ(f.VSF1->Rows(), 2);
    }
    f.LlenarPyG1();
    EXPECT_EQ(f.VSF1->TextMatrix(2, 5), QStringLiteral("10,00"));
}

TEST_F(PyGTest, ColumnWidthsExportAndHelp) {
    saldo(kYear, QStringLiteral("370000001"), QStringLiteral("Ventas"), -10);
    Form106& f = forms::form<Form106>();
    // The window gets its size and is shown before Cargar, since the column widths are shares of
    // the width the grid has at that moment.
    f.resize(1200, 900);
    f.show();
    f.DesglosePG = true;
    f.Cargar();
    DataGrid* g = f.VSF1;
    // One hundredth of the grid width, in twips. Six columns take 49 such units, and column 3,
    // marked -1, takes what is left together with the rounding. With a width of 15040, u is 150,
    // the six take 7350 and column 3 gets 7690. That is why column 3 is checked only through the
    // sum.
    const int u = qRound(g->width() * window::kTwipsPerPixel / 100.0);
    const int anchos[] = {5 * u, 4 * u, 3 * u, -1, 5 * u, 16 * u, 16 * u};
    int suma = 0;
    for (int c = 0; c < 7; ++c) {
        if (anchos[c] >= 0) {
            EXPECT_EQ(g->ColWidth(c), anchos[c]) << c;
        }
        suma += g->ColWidth(c);
    }
    EXPECT_EQ(suma, g->width() * window::kTwipsPerPixel);  // few rows: no scroll bar

    const QString ruta = QDir(dataRoot()).filePath(QStringLiteral("pyg"));
    // The answer is queued before the click, because the file dialog is asked for inside it.
    dialogAnswers = {ruta};
    f.Command6->click();
    ASSERT_TRUE(QFileInfo::exists(ruta));  // the name as chosen
    EXPECT_EQ(dialogsAsked.back().filter,
              QString::fromUtf8("Archivo de Microsoft Excel (*.xls)|*.xls| Archivo de texto (*.txt)|*.txt|"));

    QStringList ayuda;
    {
        // Opening for writing creates an empty file, which is enough for the help button to find.
        // The block closes it before the button is pressed.
        QFile chm(QDir(programFolder()).filePath(QStringLiteral("Norval Pro.chm")));
        ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    }
    help::setOpener([&](const QString& p, int ctx) {
        ayuda << QFileInfo(p).fileName() + u'@' + QString::number(ctx);
        return true;
    });
    f.Command4->click();
    EXPECT_EQ(ayuda, QStringList{"Norval Pro.chm@1790"});
    f.Command5->click();
    EXPECT_FALSE(forms::isLoaded<Form106>());
}

TEST_F(PyGTest, TheCommandAsksForTheDetailAndShowsTheWindowModal) {
    saldo(kYear, QStringLiteral("370000001"), QStringLiteral("Ventas"), -10);
    Form1& m = forms::form<Form1>();
    QAction* a = m.menu(QStringLiteral("mnuPyG"));
    QStringList vistos;
    // Stands in for the user while the window is modal: it notes the detail flag and the number of
    // rows, then presses Command5 so that the menu command can return.
    window::setModalDriver([&](QWidget* w) {
        auto* f = qobject_cast<Form106*>(w);
        ASSERT_NE(f, nullptr);
        vistos << (f->DesglosePG ? "si" : "no") + QStringLiteral("/") + QString::number(f->VSF1->Rows());
        f->Command5->click();
    });
    // The signal is emitted by hand, as if the menu were being opened, before the action is
    // expected to be enabled.
    emit m.submenu(QStringLiteral("mnuContable"))->aboutToShow();
    ASSERT_TRUE(a->isEnabled());
    answers = {msgbox::vbYes};
    a->trigger();
    answers = {msgbox::vbNo};
    a->trigger();
    EXPECT_EQ(vistos, (QStringList{"si/12", "no/11"}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Desea obtener el Balance con desglose hasta las subcuentas?");
    EXPECT_EQ(boxes[0].style, msgbox::vbYesNo + msgbox::vbQuestion);
}

TEST_F(PyGTest, TraerDrawsTheWaitingRowsByTheLastEightCharactersOnlyWithDetail) {
    Form106& f = forms::form<Form106>();
    // Amounts are in cents: 150 is drawn as 1,50 and -75 as -0,75. The names end in "te 00012" and
    // "te 00003", so the second row must be drawn first, although whole names would sort the other
    // way.
    const std::vector<statements::Detalle> espera = {
        {QStringLiteral("370000002"), QStringLiteral("Cliente 00012"), 150, 0},
        {QStringLiteral("370000001"), QStringLiteral("Otro cliente 00003"), 0, -75},
    };
    f.VSF2 = espera;
    f.Traer(0);  // without detail nothing is drawn and the rows wait
    EXPECT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(f.VSF2.size(), 2u);
    f.DesglosePG = true;
    // Set by hand because Cargar is not called here; the flag is what lets column 6 receive its
    // amounts.
    f.HayAnterior = true;
    f.Traer(0);
    EXPECT_TRUE(f.VSF2.empty());
    EXPECT_EQ(filas(f.VSF1, 2), (QStringList{"\tOtro cliente 00003\t\t\t\t0,00\t-0,75",
                                             "\tCliente 00012\t\t\t\t1,50\t0,00"}));
    f.VSF2 = espera;
    f.Traer(3);  // no depth of that number: nothing drawn, the rows gone
    EXPECT_EQ(f.VSF1->Rows(), 4);
    EXPECT_TRUE(f.VSF2.empty());
}

// Every account of groups 6 and 7 of the generic chart stands on exactly one
// line: the result of the year is what those groups hold.
TEST_F(PyGTest, EveryAccountOfTheGenericChartIsOnOneLine) {
    db::Connection c = openYear();
    statements::Saldos n;
    qint64 total = 0, i = 0;
    db::Statement q = c.prepare(QStringLiteral(
        "SELECT NGrupo, Grupo FROM Grupos WHERE length(NGrupo) = 4 AND substr(NGrupo, 2, 1) IN ('6', '7') "
        "ORDER BY NGrupo"));
    while (q.step()) {
        // Amounts run from 1 to 1000, starting 38, 75, 112, and are never zero, so an account left
        // out always changes the result. They do not repeat within the first thousand accounts,
        // which makes it unlikely that one account missing and another counted twice would cancel
        // out.
        const qint64 v = (++i * 37) % 1000 + 1;
        // Five more digits turn the four of the chart into a subaccount. The second digit tells
        // the group: 6 is posted as a debit, positive, and 7 as a credit, negative.
        n.push_back({q.text(0) + QStringLiteral("00001"), q.text(1), q.text(0)[1] == u'6' ? v : -v});
        // The sign is turned because the result counts income as positive: a credit of 75 adds 75
        // to the total.
        total -= n.back().centimos;
    }
    // With no accounts read, both sides of the final comparison would be zero and the test would
    // pass without checking anything.
    ASSERT_GT(n.size(), 100u);
    const statements::Resultado r =
        statements::Llenar(sme2007::Tabla(), statements::Lado::PyG, n, nullptr, false);
    EXPECT_EQ(r.suma(QString::fromLatin1(sme2007::kResultadoEjercicio)).n, total);
}

}  // namespace
