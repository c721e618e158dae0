/*
 * Drives the cash book window through its handlers and key events, and compares grid, boxes and
 * tables afterwards. A line goes from the entry boxes through Command5_Click into DelDia and the
 * grid, returns to the boxes with Pulsar and VSF1_DblClick, and reaches the journal through
 * Form68, which Command1_Click opens. Message boxes are scripted: a test queues its answers before
 * the click that asks, and reads what was shown from boxes. The open year and the decimal
 * separator are global, so the tests that switch them set them back at their end.
 */
#include "treasury/Form60.h"

#include "calculator/Form32.h"
#include "calculator/Receptores.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "support/Dicho.h"
#include "treasury/CajaComandos.h"
#include "treasury/Form68.h"
#include "treasury/ImpresionCaja.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <vector>

using namespace treasury::caja;

namespace {

const QString kBanco = QStringLiteral("157200003");
const QString kCli = QStringLiteral("443000004");
const QString kGemelo = QStringLiteral("443000005");  // same name as kCli

class CajaWindow : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount(kGemelo, QStringLiteral("Clientes"));
    }
    // The modal driver and the printer hooks outlast a single test, so they are cleared after each
    // one, whether or not it set them.
    void TearDown() override {
        window::setModalDriver({});
        printer::setSurfaceFactory({});
        printer::setDialogAnswerer({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    // Types the amount as text, so it passes through the form's own reading. A failed ASSERT here
    // only leaves this helper; the calling test carries on with the boxes half filled.
    void rellenar(Form60& f, const QString& contra, const QString& importe, bool cobro = true) {
        (cobro ? f.Option1 : f.Option2)->setChecked(true);
        ASSERT_TRUE(f.ElegirCuenta(true, kBanco));
        ASSERT_TRUE(f.ElegirCuenta(false, contra));
        f.Text2->setText(importe);
    }
    // Counts in the table and not in the grid, so a test can tell a stored line from one that is
    // merely shown.
    int lineasCaja() { return openYear().scalar("SELECT COUNT(*) FROM DelDia").toInt(); }
    int lineasDiario() { return openYear().scalar("SELECT COUNT(*) FROM Diario").toInt(); }
};

TEST_F(CajaWindow, AddStoresThenShowsAndADoubleClickTakesTheAccountsByNumber) {
    Form60& f = forms::form<Form60>();
    EXPECT_EQ(f.VSF1->Rows(), 1);
    // With no account chosen, the add stops at a message.
    f.Command5_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Tiene que introducir la Subcuenta de trabajo."});
    rellenar(f, kGemelo, QStringLiteral("12,5"));
    f.DTP1->SetValue(QDate(2024, 3, 4));
    f.Command5_Click();
    // Row 0 is the heading, so two rows mean one line.
    ASSERT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(f.VSF1->TextMatrix(1, Form60::cNum), "1");
    // No concept was typed; the default for a collection appears in the grid too, and "12,5" is
    // shown with two decimals.
    EXPECT_EQ(f.VSF1->TextMatrix(1, Form60::cConcepto), "Cobro del día");
    EXPECT_EQ(f.VSF1->TextMatrix(1, Form60::cImporte), "12,50");
    EXPECT_EQ(f.VSF1->TextMatrix(1, Form60::cNCuenta2), kGemelo);
    EXPECT_EQ(lineasCaja(), 1);
    // Ready for the next line: counterpart, amount and document emptied.
    EXPECT_EQ(f.Combo4->currentIndex(), -1);
    EXPECT_TRUE(f.Text2->text().isEmpty());
    // The working account stays for the next line, unlike the counterpart.
    EXPECT_EQ(f.Combo7->currentText(), kBanco);

    f.Pulsar(1);
    f.VSF1_DblClick();
    EXPECT_EQ(f.Combo8->currentText(), kGemelo);  // not the first "Clientes"
    EXPECT_EQ(f.DTP1->Value(), QDate(2024, 3, 4));
    f.Text2->setText(QStringLiteral("20"));
    // The change asks for confirmation, so the answer has to be waiting before the click.
    answers.push_back(msgbox::vbYes);
    f.Command6_Click();
    EXPECT_EQ(openYear().scalar("SELECT Importe FROM DelDia").toDouble(), 20.0);
    EXPECT_EQ(f.VSF1->TextMatrix(1, Form60::cImporte), "20,00");

    // "+" in the amount opens the calculator on it; its value comes back.
    RegistrarEnlacesCaja();
    f.Text2->setText(QStringLiteral("7,5"));
    // KeyPress receives the key by reference, and setting it to 0 swallows it, so the "+" never
    // gets into the amount.
    int mas = '+';
    f.Text2->KeyPress(mas);
    EXPECT_EQ(mas, 0);
    ASSERT_TRUE(forms::isLoaded<Form32>());
    // Origen is the key under which the calculator's receiver is looked up below.
    // RegistrarEnlacesCaja enters that receiver, so it has to run before the lookup.
    EXPECT_EQ(forms::form<Form32>().Origen, "F60T2");
    EXPECT_EQ(Module1::ValorCalc[0], 7.5);
    calculadora::Buscar(QStringLiteral("F60T2"))->escribir(QStringLiteral("9,25"));
    EXPECT_EQ(f.Text2->text(), "9,25");

    // A line gone from the table: the change says so and the row stays.
    openYear().exec(QStringLiteral("DELETE FROM DelDia"));
    f.Pulsar(1);
    f.VSF1_DblClick();
    answers.push_back(msgbox::vbYes);
    f.Command6_Click();
    EXPECT_EQ(boxTexts().last(), "No se pudo hacer la modificación en la base de datos.");
    // Unlike the change, removing a line that is already gone from the table goes through and
    // takes the row off the grid.
    answers.push_back(msgbox::vbYes);
    f.Command7_Click();
    EXPECT_EQ(f.VSF1->Rows(), 1);
}

// An amount typed with the point as the separator in force means what was
// typed: its "." is the decimal point, never thousands.
TEST_F(CajaWindow, TheAmountReadsByTheSeparatorInForce) {
    // With the comma in force, "1.500" is grouped thousands, 1500, while "1.5" cannot be a group
    // and stays 1.5. With the point in force, "12.345" is a decimal rounded to cents, 12.35. A
    // comma is read as decimal under both settings.
    const struct {
        const char* texto;
        double coma, punto;
    } casos[] = {{"1.5", 1.5, 1.5},
                 {"1.500", 1500, 1.5},
                 {"12.345", 12345, 12.35},
                 {"1234.567", 1234567, 1234.57},
                 {"1,5", 1.5, 1.5}};
    for (bool punto : {false, true}) {
        // The setting is held in two places, and both must agree before the amount is typed. The
        // second pass works on the window already loaded, so the separator has to be obeyed at
        // reading time and not just when the window is created.
        Module1::PuntoDecimal = punto;
        inputs::SetPuntoDecimal(punto);
        Form60& f = forms::form<Form60>();
        for (const auto& c : casos) {
            rellenar(f, kCli, QString::fromLatin1(c.texto));
            f.Command5_Click();
            // The lines of earlier cases stay in the table; the highest number is the one just
            // added.
            EXPECT_DOUBLE_EQ(openYear().scalar("SELECT Importe FROM DelDia ORDER BY \"Nº\" DESC LIMIT 1").toDouble(),
                             punto ? c.punto : c.coma)
                << c.texto << " punto " << punto;
        }
        EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
    }
    Module1::PuntoDecimal = false;
    inputs::SetPuntoDecimal(false);
}

TEST_F(CajaWindow, EnterWalksFromTheDateToTheCounterpartAndOnToAdd) {
    Form60& f = forms::form<Form60>();
    f.show();
    // Focus moves only within an active window, so it is shown and activated before the first key.
    QApplication::setActiveWindow(&f);
    f.DTP1->setFocus();
    const QWidget* orden[] = {f.Combo4, f.Combo5, f.Text2, f.Command5};
    for (const QWidget* siguiente : orden) {
        // Each Enter goes to whatever holds the focus, not to a named box, so a wrong step also
        // shows in the ones after it.
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w, &e);
        EXPECT_EQ(QApplication::focusWidget(), siguiente) << w->objectName().toStdString();
    }
}

TEST_F(CajaWindow, TabGoesDownTheFormAsItReads) {
    Form60& f = forms::form<Form60>();
    const std::vector<QWidget*> orden = {f.DTP1,     f.Combo1,   f.Combo2,   f.Option1,  f.Option2,
                                         f.Combo3,   f.Combo4,   f.Combo5,   f.Text2,    f.Text1,
                                         f.Combo6,   f.Command5, f.Command6, f.Command7, f.Command1,
                                         f.Command2, f.Command3, f.Command4, f.VSF1};
    std::vector<QWidget*> cadena;
    QWidget* w = f.DTP1;
    // The focus chain is a ring that also holds widgets not listed here, which are skipped. The
    // size limit ends the walk after 20 matches, one more than the list has, should the ring come
    // round without meeting DTP1.
    do {
        if (std::find(orden.begin(), orden.end(), w) != orden.end()) cadena.push_back(w);
        w = w->nextInFocusChain();
    } while (w != f.DTP1 && cadena.size() <= orden.size());
    EXPECT_EQ(cadena, orden);
}

TEST_F(CajaWindow, RefusedAmountKeysBeepTenTimesAndAFullConceptDropsEnter) {
    Form60& f = forms::form<Form60>();
    f.show();
    QApplication::setActiveWindow(&f);
    int pitidos = 0;
    // The hook is static and this lambda refers to a local counter, so it must be emptied before
    // the test returns.
    Form60::Pitido = [&] { ++pitidos; };
    auto tecla = [](QWidget* w, int key, const QString& texto) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &e);
    };
    f.Text2->setFocus();
    tecla(f.Text2, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(pitidos, 0);
    tecla(f.Text2, Qt::Key_A, QStringLiteral("a"));
    // A single refused key sounds ten times and leaves the text as it was.
    EXPECT_EQ(pitidos, 10);
    EXPECT_EQ(f.Text2->text(), "5");
    Form60::Pitido = {};

    // Enter in a concept of 40 characters is dropped; with 39 it goes on.
    for (int largo : {40, 39}) {
        f.Combo5->setFocus();
        f.Combo5->setEditText(QString(largo, u'x'));
        // In an editable combo the keys are received by its inner line edit, so the event is sent
        // there.
        tecla(f.Combo5->lineEdit(), Qt::Key_Return, QStringLiteral("\r"));
        // With 40 characters the focus stays on the concept; with 39 it moves on to the amount.
        EXPECT_EQ(QApplication::focusWidget() == f.Text2, largo < 40) << largo;
        EXPECT_EQ(f.Combo5->currentText(), QString(largo, u'x'));
    }
}

TEST_F(CajaWindow, TransferOfTheTickedOnesOrARangeWithBothEnds) {
    db::Connection c = openYear();
    // The days are both ends and the middle of March, and each amount equals its day, so a posted
    // amount tells which line it came from.
    for (int d : {1, 15, 31}) {
        LineaCaja l;
        l.fecha = QDate(2024, 3, d);
        l.NCuenta1 = kBanco;
        l.NCuenta2 = kCli;
        l.importe = d;
        AnadirLinea(c, l);
    }
    // Lies one day past the range used below, so it must be the line left over.
    LineaCaja abril;
    abril.fecha = QDate(2024, 4, 1);
    abril.NCuenta1 = kBanco;
    abril.NCuenta2 = kCli;
    abril.importe = 4;
    AnadirLinea(c, abril);
    Form60& f = forms::form<Form60>();
    ASSERT_EQ(f.VSF1->Rows(), 5);

    // Row 1 holds the line of the 1st, so row 2 is that of the 15th, with an amount of 15.
    f.VSF1->setCell(DataGrid::flexcpChecked, 2, Form60::cTick, DataGrid::flexChecked);
    f.Command1_Click();
    Form68& t = forms::form<Form68>();
    t.Option2->setChecked(true);
    // Answering No posts nothing and leaves the transfer window open, so the same window is used
    // again for the Yes.
    answers.push_back(msgbox::vbNo);
    t.Command1_Click();
    EXPECT_EQ(lineasDiario(), 0);
    answers.push_back(msgbox::vbYes);
    t.Command1_Click();
    EXPECT_EQ(boxes.back().text, "Está seguro de que desea traspasar al Diario los apuntes que se han punteado?");
    EXPECT_EQ(c.scalar("SELECT Debe FROM Diario WHERE NCuenta = ?", {kBanco}).toDouble(), 15.0);
    EXPECT_FALSE(forms::isLoaded<Form68>());
    ASSERT_EQ(f.VSF1->Rows(), 4);  // refilled, unticked
    EXPECT_EQ(f.VSF1->Cell(DataGrid::flexcpChecked, 2, Form60::cTick).toInt(), int(DataGrid::flexUnchecked));

    f.Command1_Click();
    Form68& r = forms::form<Form68>();
    // Both ends count: the lines of the 1st and the 31st go, two notes each, which with the two
    // already posted makes 6. Entry 3 is then the last.
    r.Option3->setChecked(true);
    r.DTP1->SetValue(QDate(2024, 3, 1));
    r.DTP2->SetValue(QDate(2024, 3, 31));
    answers.push_back(msgbox::vbYes);
    r.Command1_Click();
    EXPECT_EQ(lineasDiario(), 6);
    EXPECT_EQ(lineasCaja(), 1);
    EXPECT_EQ(f.VSF1->TextMatrix(1, Form60::cFecha), "01/04/2024");
    EXPECT_EQ(Module1::UltimoAsiento, 3);

    // A closed year refuses; the window stays.
    Module1::EjercicioCerrado = true;
    f.Command1_Click();
    forms::form<Form68>().Command1_Click();
    EXPECT_EQ(boxes.back().text,
              "El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio.");
    EXPECT_TRUE(forms::isLoaded<Form68>());
    Module1::EjercicioCerrado = false;
    // After a year switch the transfer closes without posting, and the
    // cash book reloads before its next command; each says so.
    createYear(2025);
    // The database of the new year is created first, since from here on the windows take 2025 as
    // the open year.
    Module1::EjercicioActual = 2025;
    const size_t antes = boxes.size();
    forms::form<Form68>().Command1_Click();
    EXPECT_FALSE(forms::isLoaded<Form68>());
    ASSERT_EQ(boxes.size(), antes + 1);
    EXPECT_EQ(boxes.back().text, testsupport::Cerrada());
    // openYear() still reads the first year here, where the April line must remain untransferred.
    EXPECT_EQ(lineasCaja(), 1);
    f.Command1_Click();
    EXPECT_EQ(f.Ejercicio(), 2025);
    EXPECT_EQ(f.VSF1->Rows(), 1);
    EXPECT_EQ(boxes.back().text, testsupport::Dicho({"Caja del día"}, {"Fecha", "Cobro"}));
    Module1::EjercicioActual = 2024;
}

// Left open across a switch of year, a click into the cash book shows the
// lines of the year now open (none), keeping the line being typed but for
// the date, which that year lacks, and naming it; the transfer of the old
// lines, left open beside it, is closed unposted and that is said too.
TEST_F(CajaWindow, AClickAfterAYearSwitchShowsTheOpenYearKeepingWhatWasTyped) {
    Form60& f = forms::form<Form60>();
    rellenar(f, kGemelo, QStringLiteral("12,5"));
    f.DTP1->SetValue(QDate(2024, 3, 4));
    f.Command5_Click();
    ASSERT_EQ(f.VSF1->Rows(), 2);
    f.Command1_Click();
    ASSERT_TRUE(forms::isLoaded<Form68>());
    // The first line was stored; this one is only typed, and is what must survive the switch.
    rellenar(f, kGemelo, QStringLiteral("20"));
    createYear(2025);
    // The counterpart can be kept only if its number also exists in the new year.
    addAccount(kGemelo, QStringLiteral("Clientes"), 2025);
    Module1::EjercicioActual = 2025;
    // The limits of the year move along with it: 4 March 2024 now falls outside them, which is why
    // the date is the one value changed.
    Module1::InicioEjercicio = QDate(2025, 1, 1);
    Module1::FinEjercicio = QDate(2025, 12, 31);
    boxes.clear();
    // Stands in for the user's click: activating the window is what triggers the reload.
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
    EXPECT_EQ(f.Ejercicio(), 2025);
    EXPECT_EQ(f.VSF1->Rows(), 1);
    EXPECT_FALSE(forms::isLoaded<Form68>());
    // The expected message is built by the same function from the lists of what was emptied, kept,
    // changed and closed. The check on the literal sentence further down covers the wording
    // itself.
    vinculo::Recuento r;
    r.vaciados = QStringList{"Caja del día"};
    r.conservados = QStringList{"Cobro", "Cuenta de trabajo", "Cuenta de origen/destino", "Importe"};
    r.cambiados = QStringList{"Fecha"};
    r.otrasCerradas = QStringList{"la ventana de traspaso al Diario sin traspasar nada"};
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), vinculo::Dicho(r).toStdString());
    EXPECT_TRUE(boxTexts().value(0).contains("Se ha cerrado la ventana de traspaso al Diario sin traspasar nada."));
    EXPECT_EQ(f.Text2->text(), "20");
    EXPECT_EQ(f.Combo8->currentText(), kGemelo);
    Module1::EjercicioActual = 2024;
    Module1::InicioEjercicio = QDate(2024, 1, 1);
    Module1::FinEjercicio = QDate(2024, 12, 31);
}

// A line of 0,00 is transferred as every other, and the window closes
// without a word.
TEST_F(CajaWindow, TransferTakesTheLinesOfNoAmountAndClosesSilently) {
    db::Connection c = openYear();
    // 0.001 is not zero as given but comes to 0.00 in cents, so it must be posted as a zero entry
    // too.
    for (double importe : {0.0, 5.0, 0.001}) {
        LineaCaja l;
        l.fecha = QDate(2024, 3, 1);
        l.NCuenta1 = kBanco;
        l.NCuenta2 = kCli;
        l.importe = importe;
        AnadirLinea(c, l);
    }
    Form60& f = forms::form<Form60>();
    f.Command1_Click();
    answers = {msgbox::vbYes};
    boxes.clear();
    // No option is chosen beforehand: the transfer window opens set to take all the lines, as the
    // question it asks confirms.
    forms::form<Form68>().Command1_Click();
    EXPECT_FALSE(forms::isLoaded<Form68>());
    EXPECT_EQ(boxTexts(), QStringList{"Está seguro de que desea traspasar al Diario todos los apuntes?"});
    // Entries 1 and 3 have both notes at zero. The inner query fixes the order in which the notes
    // are joined.
    EXPECT_EQ(c.scalar("SELECT group_concat(NAs || ':' || Debe || '/' || Haber, ' ') FROM "
                       "(SELECT * FROM Diario ORDER BY NAs, NAp)")
                  .toString(),
              "1:0.0/0.0 1:0.0/0.0 2:5.0/0.0 2:0.0/5.0 3:0.0/0.0 3:0.0/0.0");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM DelDia").toInt(), 0);
    EXPECT_EQ(Module1::UltimoAsiento, 3);
    EXPECT_EQ(f.VSF1->Rows(), 1);
}

TEST_F(CajaWindow, PrintoutHeadsEveryPageAndNumbersItsFeet) {
    Form60& f = forms::form<Form60>();
    QStringList filas;
    // Sixty rows are enough to need a second page, and the bank's name is too long for its column,
    // which forces a cut. "%1" occurs twice, so the row number is also part of the document.
    for (int i = 1; i <= 60; ++i)
        filas << QStringLiteral("%1\t\t02/03/2024\tCobro\tBanco de la plaza con un nombre larguísimo que no cabe en su "
                                "columna\tClientes\t1234,5\tVenta\tF-%1\tTienda\t%2\t%3")
                     .arg(i)
                     .arg(kBanco, kCli);
    f.VSF1->appendRows(filas);
    impresion::Opciones o;
    o.NFuente = QStringLiteral("Arial Narrow");
    o.TFuente = 9;
    o.FTrabajo = QDate(2024, 5, 6);
    printer::RecordingSurface p;
    // Puts the current cell somewhere other than where printing should leave it, so the position
    // checked afterwards can only come from the printing.
    f.VSF1->setRow(3);
    f.VSF1->setCol(Form60::cImporte);
    ImprimirCaja(p, *f.VSF1, o, QStringLiteral("Empresa de Pruebas"));
    // Each row was current while it printed: the cell ends in column 0 of the last.
    EXPECT_EQ(f.VSF1->Row(), f.VSF1->Rows() - 1);
    EXPECT_EQ(f.VSF1->Col(), 0);
    const auto& d = p.document();
    ASSERT_GE(d.pages.size(), 2u);
    for (size_t i = 0; i < d.pages.size(); ++i) {
        const QStringList t = d.pages[i].texts();
        EXPECT_EQ(t.first(), "Caja del Día");
        EXPECT_TRUE(t.contains("Fecha: 06/05/2024"));
        EXPECT_TRUE(t.contains(QStringLiteral("Página nº %1").arg(i + 1))) << i;
    }
    EXPECT_EQ(d.pages[0].orientation, printer::Orientation::Landscape);
    const auto* importe = d.pages[0].find(QStringLiteral("1.234,50"));
    ASSERT_NE(importe, nullptr);
    const auto* concepto = d.pages[0].find(QStringLiteral("Venta"));
    ASSERT_NE(concepto, nullptr);
    const double u = 55;  // (16800 - 600 - 600) / 285, rounded
    // The amount is aligned to the right: its end, not its start, lies 100 short of the next
    // column, 600 + 175 × 55 - 100 = 10125. The concept starts at 10225.
    EXPECT_NEAR(importe->x + p.TextWidth(QStringLiteral("1.234,50")), 600 + 175 * u - 100, 1);
    EXPECT_NEAR(concepto->x, 600 + 175 * u, 1);
    const auto* banco = d.pages[0].find(QStringLiteral("Banco de la plaza"));
    ASSERT_NE(banco, nullptr);
    // The column is 60 units wide, so the name has to fit in 60 × 55 - 100 = 3200.
    EXPECT_LE(p.TextWidth(banco->text), 60 * u - 100);

    printer::RecordingSurface vacia;
    // Only the heading row is left, and then neither title nor date is printed, just the page
    // number.
    f.VSF1->setRows(1);
    ImprimirCaja(vacia, *f.VSF1, o, QString());
    ASSERT_EQ(vacia.document().pages.size(), 1u);
    EXPECT_EQ(vacia.document().pages[0].texts(), QStringList{"Página nº 1"});
}

}  // namespace
