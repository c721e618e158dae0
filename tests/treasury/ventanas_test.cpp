// The due-dates window, the reminders list and the calendar driven through
// their controls on real files.

#include "journal/Form4.h"
#include "journal/Posting.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/FORM90.h"
#include "shell/Form1.h"
#include "shell/Form38.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/Dicho.h"
#include "treasury/Comun.h"
#include "treasury/Comandos.h"
#include "treasury/Form37.h"
#include "treasury/Form39.h"
#include "treasury/Form89.h"
#include "treasury/Recordatorios.h"
#include "treasury/Selector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>

using namespace treasury;
using namespace tesoreria;

namespace {

// A subaccount of the area 'Se debe', so choosing it for a 'Cobro' brings the notice about the
// area.
const QString kDeuda = kProveedor;

// The windows are reached through forms::form, which hands out the loaded window of that type, so
// helpers and test bodies work on the same one. Clocks, modal driver and closed-year flag are
// static and outlive a test unless put back.
class Ventanas : public TesoreriaTest {
protected:
    void SetUp() override {
        TesoreriaTest::SetUp();
        // The three windows take today from these hooks. Fixing them keeps colours, overdue rows
        // and date checks the same on whatever day the tests run.
        Form89::Hoy = Form37::Hoy = Form39::Hoy = [] { return kHoy; };
        RegistrarEnlacesTesoreria();
    }
    void TearDown() override {
        // The drivers capture variables of the test body by reference, and those are gone by now.
        // The driver is removed before the windows are unloaded, so no dialog can call into it.
        window::setModalDriver({});
        forms::unloadAll();
        Form89::Hoy = Form37::Hoy = Form39::Hoy = [] { return QDate::currentDate(); };
        Module1::EjercicioCerrado = false;
        NorvaltaTest::TearDown();
    }
    // Here the form is fixed and the remittance is left out, hence null; the subaccount is the
    // part that varies.
    void fila(double id, const QString& tipo, const QDate& v, double importe, const QString& situacion = "Pendiente",
              const QString& cuenta = kCliente) {
        openBavar().execute("INSERT INTO Vencimientos (IdVenc, Tipo, FechaE, FechaV, Forma, NCuenta1, NCuenta2, "
                            "Concepto, Importe, Situacion) VALUES (?,?,?,?,'Efecto',?,?,'Factura',?,?)",
                            {id, tipo, v.addDays(-30).toString(Qt::ISODate), v.toString(Qt::ISODate), cuenta, kBanco,
                             importe, situacion});
    }
    // The grid counts its heading as row 0, so it is taken off; rows are therefore numbered from 1
    // in these tests.
    int filas() { return forms::form<Form89>().VSF1->Rows() - 1; }
    QString celda(int r, int c) { return forms::form<Form89>().VSF1->TextMatrix(r, c); }
    // The state's colour is the background of the vConta column, not a text.
    QColor color(int r) {
        return forms::form<Form89>().VSF1->Cell(DataGrid::flexcpBackColor, r, vConta).value<QColor>();
    }
    int lineas() { return openYear().scalar("SELECT count(*) FROM Diario").toInt(); }
    // The editor filled with a valid due date.
    void editor(Form89& f) {
        // The due date is twenty days after the issue date, so neither date check objects.
        f.DTP1->SetValue(kHoy.addDays(20));
        f.DTP2->SetValue(kHoy);
        f.ElegirTipo("Cobro");
        f.Combo9->setCurrentIndex(0);
        // A failed assertion leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(f.PickerEditor().ElegirCuenta(kCliente));
        f.Text1->setText("Venta 1");
        ASSERT_TRUE(f.ElegirCaja(kBanco));
        f.TDBN2->SetValue(250.5);
    }
};

// The fill sorts by due date, so the rows come as 3, 1, 2, 4 and not in the order of insertion.
TEST_F(Ventanas, RegisterFillsColoursTotalsAndScrollsToTheFirstRowDueFromToday) {
    // The window takes this setting when it loads, so it has to be saved before the window is
    // first asked for. It ticks the box of the overdue rows.
    settings::SaveSetting("NorvaltaPro", "Datos", "VerVenc", "SI");
    fila(1, "Cobro", kHoy.addDays(-1), 100);
    fila(2, "Pago", kHoy, 30);
    fila(3, "Cobro", kHoy.addDays(-2), 50, "Cobrado");
    fila(4, "Pago", kHoy.addDays(8), 20, "Pendiente", "999999999");
    Form89& f = forms::form<Form89>();
    EXPECT_EQ(boxTexts(), QStringList{"Error en la cuenta."});  // its one cell
    ASSERT_EQ(filas(), 4);
    EXPECT_TRUE(f.Check1->isChecked());
    EXPECT_EQ(celda(1, vClave), "3");  // by due date
    // Row 1 is the settled one: blue although it is two days past, while the pending one of
    // yesterday is red.
    EXPECT_EQ(color(1), QColor(87, 176, 249));
    EXPECT_EQ(color(2), QColor(255, 0, 0));
    EXPECT_EQ(color(3), QColor(255, 128, 0));
    EXPECT_EQ(color(4), QColor(0, 255, 0));
    EXPECT_EQ(celda(4, vSubcuenta), "");
    EXPECT_EQ(f.Label21->text(), "100,00");  // 100 + 50 - 30 - 20
    // The tick is stored as soon as it changes, without waiting for a fill.
    f.Check1->setChecked(false);
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Datos", "VerVenc"), "NO");
    f.Option2->click();
    EXPECT_EQ(filas(), 4);  // only "&Ver" refills
    f.Command1_Click();
    EXPECT_EQ(filas(), 2);
    // The two payments remain, 30 and 20, so the total turns negative.
    EXPECT_EQ(f.Label21->text(), "-50,00");
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Datos", "TipoVenc"), "Pago");
}

// A subaccount the year's chart lacks is told once for each cell that names
// it, on every fill; its cell stays empty and the other rows still come.
TEST_F(Ventanas, AMissingAccountIsToldOncePerCellAndTheFillGoesOn) {
    // Three cells name a missing account: one in row 1 and both accounts of row 3. The third row
    // also has no amount, form or issue date, so the fill has to cope with nulls.
    settings::SaveSetting("NorvaltaPro", "Datos", "VerVenc", "SI");
    fila(1, "Cobro", kHoy, 100, "Pendiente", "999999999");
    fila(2, "Cobro", kHoy.addDays(1), 10);
    openBavar().execute("INSERT INTO Vencimientos (IdVenc, Tipo, FechaV, NCuenta1, NCuenta2, Situacion) "
                        "VALUES (3, 'Pago', ?, '888888888', '777777777', 'Pendiente')",
                        {kHoy.addDays(2).toString(Qt::ISODate)});
    Form89& f = forms::form<Form89>();
    const QStringList tres(3, QStringLiteral("Error en la cuenta."));
    EXPECT_EQ(boxTexts(), tres);
    ASSERT_EQ(filas(), 3);
    EXPECT_EQ(celda(1, vSubcuenta), "");
    EXPECT_EQ(celda(1, vCajaBanco), "Banco Uno");
    EXPECT_EQ(celda(2, vSubcuenta), "Cliente Uno");
    EXPECT_EQ(celda(3, vSubcuenta), "");
    EXPECT_EQ(celda(3, vCajaBanco), "");
    boxes.clear();
    f.Command1_Click();
    // The notices are not remembered from one fill to the next: the same three come again.
    EXPECT_EQ(boxTexts(), tres);
    EXPECT_EQ(filas(), 3);
}

// The filter's dates and the reminders' date show whole beside their arrow,
// at the window font's 9 and 12 points, at the designed size and maximised.
TEST_F(Ventanas, DateBoxesShowTheirWholeDateBesideTheArrow) {
    for (const char* puntos : {"9", "12"}) {
        SCOPED_TRACE(puntos);
        settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", puntos);
        // The letter size is read when a window is made, so windows from the round before have to
        // go first.
        forms::unloadAll();
        Form89& f = forms::show<Form89>();
        Form37& a = forms::show<Form37>();
        // The empty size is not valid and means the designed size; the other is the maximised one.
        for (const QSize size : {QSize(), QSize(1600, 980)}) {
            for (QWidget* w : {static_cast<QWidget*>(&f), static_cast<QWidget*>(&a)})
                if (size.isValid()) w->resize(size);
            // Layouts are worked out by the event loop, so the widths are measured only after it
            // has run.
            QApplication::processEvents();
            for (inputs::DatePicker* d : {f.DTP3, f.DTP4, f.DTP1, f.DTP2, a.DTP1}) {
                SCOPED_TRACE(d->objectName().toStdString() + " " + std::to_string(d->width()));
                QLineEdit* le = d->findChild<QLineEdit*>();
                ASSERT_TRUE(le);
                ASSERT_FALSE(le->text().trimmed().isEmpty());
                const QFontMetrics fm(le->font());
                // Five pixels are kept free, so the last figure does not touch the edge.
                EXPECT_LE(fm.horizontalAdvance(le->text()), le->contentsRect().width() - 5) << le->text().toStdString();
                EXPECT_LE(fm.height(), le->height() + 2);
                // Narrowed no more than a caption may be.
                EXPECT_GE(le->font().stretch() == 0 ? 100 : le->font().stretch(), 70);
            }
        }
    }
}

// Enter on a focused button of the search presses it: from the text, Enter
// goes to the column, then to "&Buscar", which finds the row and hands the
// focus to "Bus&car Siguiente"; Enter there goes on to the end of the list;
// and "&Ver" refills on Enter.
TEST_F(Ventanas, EnterPressesTheFocusedButtonsOfTheSearch) {
    fila(1, "Cobro", kHoy, 100);
    fila(2, "Pago", kHoy.addDays(3), 40);
    Form89& f = forms::show<Form89>();
    // Qt reports a focus widget only in the active window, and the whole test follows the focus.
    QApplication::setActiveWindow(&f);
    ASSERT_EQ(filas(), 2);
    // The key goes to whatever holds the focus at that moment, as the keyboard would do it, so
    // each call also tests where the one before left the focus.
    auto enter = [] {
        QWidget* w = QApplication::focusWidget();
        EXPECT_TRUE(w);
        if (!w) return;
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w, &e);
    };
    f.Text6->setFocus();
    // The cell reads "Pago": the search does not mind the case.
    f.Text6->setText("PAGO");
    f.Combo15->setCurrentIndex(1);  // "Tipo"
    enter();
    EXPECT_EQ(QApplication::focusWidget(), f.Combo15);
    enter();
    EXPECT_EQ(QApplication::focusWidget(), f.Command8);
    enter();
    EXPECT_EQ(f.VSF1->Row(), 2);
    EXPECT_TRUE(f.Command9->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f.Command9);
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
    // The next search starts below row 2, which is the last, so it ends at once with the message.
    enter();
    EXPECT_EQ(boxTexts(), QStringList{"Se llegó al final de la lista."});
    // A row written straight into the file does not reach the grid by itself; the fill started
    // with Enter has to bring it.
    fila(3, "Cobro", kHoy.addDays(5), 5);
    f.Command1->setFocus();
    enter();
    EXPECT_EQ(filas(), 3);
}

TEST_F(Ventanas, FillScrollsToTheFirstRowDueFromToday) {
    {
        // The inner block closes the connection before the window reads, and the single
        // transaction saves eighty separate commits.
        db::Connection b = openBavar();
        db::Transaction t(b);
        // The due dates run from forty days ago to thirty-nine ahead, one a day. The row of index
        // 40 is due today and stands in row 41 of the grid.
        for (int i = 0; i < 80; ++i)
            b.execute("INSERT INTO Vencimientos (IdVenc, Tipo, FechaV, NCuenta1, Situacion) VALUES (?, 'Cobro', ?, ?, 'Pendiente')",
                      {i + 1, kHoy.addDays(i - 40).toString(Qt::ISODate), kCliente});
        t.commit();
    }
    // Without the overdue rows the first row would already be due today, and there would be
    // nothing to scroll past.
    settings::SaveSetting("NorvaltaPro", "Datos", "VerVenc", "SI");
    Form89& f = forms::show<Form89>();
    f.Command1_Click();
    EXPECT_EQ(f.VSF1->TopRow(), 41);
}

TEST_F(Ventanas, VerChecksTheTickedFiltersInOrder) {
    Form89& f = forms::form<Form89>();
    // The filters are ticked with nothing chosen and the dates reversed, so all five would be
    // refused; only the first refusal is told on each press.
    for (QCheckBox* c : {f.Check2, f.Check4, f.Check5, f.Check6}) c->setChecked(true);
    f.Check3->setChecked(true);
    f.DTP3->SetValue(kHoy);
    f.DTP4->SetValue(kHoy.addDays(-1));
    const QStringList esperados = {"No ha seleccionado la Situación del Vencimiento.",
                                   "La fecha inicial debe ser menor o ifual que la final",
                                   "No ha introducido la Forma de cobro o pago.", "No ha introducido la Remesa.",
                                   "No ha seleccionado la Subcuenta del Cliente o Proveedor."};
    // Each pass expects exactly one message and then supplies just what that message asked for, so
    // the next press reaches the following check.
    for (const QString& e : esperados) {
        boxes.clear();
        f.Command1_Click();
        ASSERT_EQ(boxTexts(), QStringList{e});
        // The longer beginning is needed because the message about the subaccount starts with the
        // same words.
        if (e.startsWith("No ha seleccionado la Sit")) f.Combo10->setCurrentIndex(1);
        if (e.startsWith("La fecha")) f.DTP4->SetValue(kHoy);
        if (e.contains("Forma")) f.Combo11->setCurrentIndex(0);
        if (e.contains("Remesa")) f.Text5->setText("%");
    }
    // An unticked date filter refuses nothing, also in a year that begins later.
    f.Check3->setChecked(false);
    // The subaccount was never chosen, so its filter is taken off instead. The dates then run
    // backwards on purpose.
    f.Check6->setChecked(false);
    f.DTP3->SetValue(kHoy.addDays(30));
    boxes.clear();
    f.Command1_Click();
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(Ventanas, EditorChecksInOrderThenAddsModifiesAndDeletes) {
    Form89& f = forms::form<Form89>();
    f.Borrar();
    // The queued answer is No, which stops the addition at the question; no later check is
    // reached.
    answers = {msgbox::vbNo};
    f.Command2_Click();  // today: the date question comes first
    EXPECT_EQ(boxTexts(), QStringList{"La fecha de vencimiento es anterior a la actual. Es correcto?"});
    f.DTP1->SetValue(kHoy.addDays(3));
    // The same day for both dates is refused too: the due date must be strictly later than the
    // issue date.
    f.DTP2->SetValue(kHoy.addDays(3));
    boxes.clear();
    f.Command2_Click();
    EXPECT_EQ(boxTexts(), QStringList{"La fecha de vencimiento tiene que ser posterior a la de emisión."});
    f.DTP2->SetValue(kHoy.addDays(2));
    const QStringList faltas = {
        "Tiene que seleccionar la Subcuenta. Primero seleccione el Area a la que pertenece",
        "Tiene que seleccionar el Tipo de vencimiento", "Tiene que seleccionar la forma de cobro/pago del vencimiento",
        "Tiene que seleccionar la cuenta de Banco o Caja por donde se realizará el cobro/pago del vencimiento.",
        "Tiene que introducir el Concepto.", "Tiene que introducir el Importe del vencimiento."};
    // The position in the list is also the case of the switch: message i is followed by filling
    // field i, which moves the editor on to message i + 1.
    for (int i = 0; i < faltas.size(); ++i) {
        boxes.clear();
        f.Command2_Click();
        ASSERT_EQ(boxTexts(), QStringList{faltas[i]});
        switch (i) {
        case 0: ASSERT_TRUE(f.PickerEditor().ElegirCuenta(kDeuda)); break;
        case 1: f.ElegirTipo("Pago"); break;
        case 2: f.Combo9->setCurrentIndex(2); break;
        case 3: f.ElegirCaja(kBanco); break;
        case 4: f.Text1->setText("Compra"); break;
        case 5: f.TDBN2->SetValue(12.5); break;
        }
    }
    boxes.clear();
    f.Command2_Click();
    EXPECT_TRUE(boxTexts().isEmpty());
    ASSERT_EQ(filas(), 1);
    // The row added from the editor shows 12,5, without the two decimals that a fill of the list
    // gives.
    EXPECT_EQ(celda(1, vImporte), "12,5");
    EXPECT_EQ(celda(1, vSituacion), "Pendiente");
    // The empty label means that no due date is loaded for a change, so an addition must not leave
    // its own row loaded.
    EXPECT_TRUE(f.Label13->text().isEmpty());
    const QString clave = celda(1, vClave);
    // The key shown in the grid has to find the new row in the file; the comparison takes the
    // subaccount, type and amount together.
    EXPECT_EQ(openBavar().scalar("SELECT NCuenta1 || '/' || Tipo || '/' || Importe FROM Vencimientos WHERE IdVenc = ?",
                                 {*ClaveDeTexto(clave)}).toString(), kDeuda + "/Pago/12.5");

    // Modify: nothing loaded, then loaded by a press and a double-click.
    boxes.clear();
    f.Command3_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Haga primero doble clic sobre el vencimiento que quiere modificar."});
    // A press chooses the row and the double-click loads it into the editor; "Modificar" needs the
    // second, not just the first.
    f.PulsarFila(1, false);
    f.Cargar();
    EXPECT_EQ(f.PickerEditor().Numero(), kDeuda);
    EXPECT_EQ(f.TDBN2->Value(), 12.5);
    f.TDBN2->SetValue(99);
    boxes.clear();
    f.Command3_Click();
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(celda(1, vImporte), "99");
    EXPECT_EQ(openBavar().scalar("SELECT Importe FROM Vencimientos").toDouble(), 99);

    // A row deleted meanwhile: the list keeps it as the file does not.
    openBavar().execute("DELETE FROM Vencimientos");
    // The row still loads, although the file has already lost it; the failure comes only with the
    // write.
    f.PulsarFila(1, false);
    f.Cargar();
    boxes.clear();
    f.Command3_Click();
    EXPECT_EQ(boxTexts(), QStringList{"No se pudo hacer la modificación en la base de datos."});
    // A failed change leaves the cell as it was, so the grid does not show an amount that was
    // never stored.
    EXPECT_EQ(celda(1, vImporte), "99");
    f.PulsarFila(1, false);
    answers = {msgbox::vbYes};
    boxes.clear();
    f.Command4_Click();
    EXPECT_EQ(boxTexts(), (QStringList{"Desea eliminar el vencimiento de fecha 13/06/2024 de  Proveedor Uno?",
                                       "No se pudo hacer la modificación en la base de datos."}));
    // A failed deletion keeps the row as well. The question names the due date, three days after
    // 10/06/2024.
    EXPECT_EQ(filas(), 1);
}

TEST_F(Ventanas, DeleteMovesTheSelectionUpAndNoticesFollowTheType) {
    fila(1, "Cobro", kHoy.addDays(1), 10);
    fila(2, "Cobro", kHoy.addDays(2), 20);
    Form89& f = forms::form<Form89>();
    f.PulsarFila(2, false);
    // One answer for each of the two deletions below.
    answers = {msgbox::vbYes, msgbox::vbYes};
    f.Command4_Click();
    EXPECT_EQ(f.FilaVenc, 1);
    f.Command4_Click();  // the row above, without a new press
    // Zero means that no row is chosen, which is what remains once the list is empty.
    EXPECT_EQ(f.FilaVenc, 0);
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(openBavar().scalar("SELECT count(*) FROM Vencimientos").toInt(), 0);

    boxes.clear();
    f.ElegirTipo("Cobro");
    // A state that contradicts the type is told and put back to "Pendiente".
    f.ElegirSituacion("Pagado");
    EXPECT_EQ(f.Combo5->currentText(), "Pendiente");
    // The supplier's area does not go with 'Cobro' and brings a notice, but the choice is not
    // refused. The client brings none, so two boxes in all.
    f.PickerEditor().ElegirCuenta(kDeuda);
    f.PickerEditor().ElegirCuenta(kCliente);
    EXPECT_EQ(boxTexts(), (QStringList{"Si el Vencimiento es del tipo 'Cobro' la situación no puede ser 'Pagado'",
                                       "Ha seleccionado una subcuenta del área 'Se debe', siendo el Vencimiento del "
                                       "tipo 'Cobro'. Compruebe si es un error."}));
}

TEST_F(Ventanas, PostingWritesTheEntryOnceAndAsksADateOutsideTheYear) {
    fila(1, "Cobro", kHoy, 100);
    // This one falls due outside the year 2024, so its posting has to ask for another date.
    fila(2, "Pago", QDate(2025, 2, 1), 40, "Pendiente", kDeuda);
    settings::SaveSetting("NorvaltaPro", "Datos", "VerVenc", "SI");
    Form89& f = forms::form<Form89>();
    ASSERT_EQ(filas(), 2);
    answers = {msgbox::vbYes};
    f.Contabilizar(1);
    // The cell and its colour change in place, without a new fill.
    EXPECT_EQ(celda(1, vSituacion), "Cobrado");
    EXPECT_EQ(color(1), QColor(87, 176, 249));
    EXPECT_EQ(Module1::UltimoAsiento, 1);
    // A settled due date posts again after the question: one more entry.
    answers = {msgbox::vbYes};
    boxes.clear();
    f.Contabilizar(1);
    EXPECT_EQ(boxTexts(), QStringList{"Desea contabilizar este vencimiento en el Diario como cobrado?"});
    // The style is checked as well, since it decides which buttons the question offers.
    EXPECT_EQ(boxes[0].style, msgbox::vbYesNo | msgbox::vbQuestion);
    EXPECT_EQ(Module1::UltimoAsiento, 2);
    EXPECT_EQ(lineas(), 4);
    // Answering No leaves the journal at its four lines.
    answers = {msgbox::vbNo};
    f.Contabilizar(1);
    EXPECT_EQ(lineas(), 4);

    QString tecleado = "3/3/2025";
    // The driver reads the text by reference, so changing it later changes what is typed into the
    // next dialog without a new driver.
    window::setModalDriver([&](QWidget* w) {
        if (auto* ib = qobject_cast<window::InputBoxDialog*>(w)) {
            ib->Text1.setText(tecleado);
            ib->Command1.click();
        }
    });
    answers = {msgbox::vbYes};
    boxes.clear();
    f.Contabilizar(2);
    // A typed date outside the year ends the posting with a message; no number is used up, as the
    // next entry is still the third.
    EXPECT_EQ(boxTexts(), (QStringList{"Desea contabilizar este vencimiento en el Diario como pagado?",
                                       "Esa fecha no está dentro del ejercicio actual"}));
    tecleado = "30/12/2024";
    answers = {msgbox::vbYes};
    f.Contabilizar(2);
    // The entry takes the typed date on both lines, and 40 goes to the supplier's debit because it
    // is a payment.
    EXPECT_EQ(openYear().scalar("SELECT group_concat(Fecha || ':' || NCuenta || ':' || Debe, ' ') FROM Diario WHERE NAs = 3")
                  .toString(), "2024-12-30:" + kBanco + ":0.0 2024-12-30:" + kDeuda + ":40.0");
    // The typed date is only for the entry; the due date in the file keeps its own.
    EXPECT_EQ(openBavar().scalar("SELECT FechaV FROM Vencimientos WHERE IdVenc = 2").toString(), "2025-02-01");

    // A closed year posts nothing.
    f.VSF1->setTextMatrix(2, vSituacion, "Pendiente");
    // Cell and file both go back to pending, so the closed year is the only thing left that can
    // stop the posting.
    openBavar().execute("UPDATE Vencimientos SET Situacion = 'Pendiente'");
    Module1::EjercicioCerrado = true;
    boxes.clear();
    f.Contabilizar(2);
    // The closed year is told before the question whether to post, so that question does not
    // appear here.
    EXPECT_EQ(boxTexts(),
              QStringList{"El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."});
    EXPECT_EQ(lineas(), 6);

    // Another type asks for a payment; an amount cell that is no number ends in the failure report.
    Module1::EjercicioCerrado = false;
    f.VSF1->setTextMatrix(2, vTipo, "Otro");
    f.VSF1->setTextMatrix(2, vImporte, "abc");
    answers = {msgbox::vbYes};
    boxes.clear();
    f.Contabilizar(2);
    EXPECT_EQ(boxTexts(), (QStringList{"Desea contabilizar este vencimiento en el Diario como pagado?",
                                       "Error: El importe 'abc' no es un número."}));
    EXPECT_EQ(boxes[1].style, msgbox::vbOKOnly);
    // Six lines are the three entries written so far: neither the closed year nor the wrong amount
    // added any.
    EXPECT_EQ(lineas(), 6);
}

// A date cell that holds no date ends in the failure report, never in the
// question for a date outside the year.
TEST_F(Ventanas, PostingADateCellThatIsNoDateReportsTheFailure) {
    fila(1, "Cobro", kHoy, 100);
    Form89& f = forms::form<Form89>();
    int preguntas = 0;
    // The driver counts the dialogs that ask for a date and closes them, so an unexpected one
    // shows up in the count instead of leaving the test waiting.
    window::setModalDriver([&](QWidget* w) {
        if (auto* ib = qobject_cast<window::InputBoxDialog*>(w)) {
            ++preguntas;
            ib->Command2.click();
        }
    });
    // Besides plain text and an empty cell there are a day that does not exist, a date of two
    // parts and one of four.
    for (const QString fecha : {"abc", "", "31/02/2025", "1/2", "1/2/2025/3"}) {
        SCOPED_TRACE(fecha.toStdString());
        f.VSF1->setTextMatrix(1, vFecha, fecha);
        // The answer is used up in each round, so it is queued again.
        answers = {msgbox::vbYes};
        boxes.clear();
        f.Contabilizar(1);
        EXPECT_EQ(boxTexts(), (QStringList{"Desea contabilizar este vencimiento en el Diario como cobrado?",
                                           "Error: La fecha '" + fecha + "' no es una fecha válida."}));
        // The second box is looked at only if it exists; an expectation that fails above does not
        // stop the test.
        if (boxes.size() == 2) {
            EXPECT_EQ(boxes[1].style, msgbox::vbOKOnly);
        }
        EXPECT_EQ(preguntas, 0);
        // The date is read before anything is written, so neither the journal nor the state cell
        // changes.
        EXPECT_EQ(lineas(), 0);
        EXPECT_EQ(celda(1, vSituacion), "Pendiente");
    }
}

// The entry of a due date deleted meanwhile is written; the window says that
// the due date could not be marked and its row keeps its state.
TEST_F(Ventanas, PostingADueDateDeletedMeanwhileWritesTheEntryAndSaysItWasNotMarked) {
    fila(1, "Cobro", kHoy, 100);
    Form89& f = forms::form<Form89>();
    // The deletion comes after the window has been filled, so the grid still offers a row that the
    // file no longer has.
    openBavar().execute("DELETE FROM Vencimientos");
    answers = {msgbox::vbYes};
    f.Contabilizar(1);
    EXPECT_EQ(boxTexts(), (QStringList{"Desea contabilizar este vencimiento en el Diario como cobrado?",
                                       "No se pudo marcar el vencimiento como Cobrado."}));
    EXPECT_EQ(lineas(), 2);
    // One balance for the bank and one for the client: the ledger is written along with the entry.
    EXPECT_EQ(openYear().scalar("SELECT count(*) FROM Mayor").toInt(), 2);
    EXPECT_EQ(Module1::UltimoAsiento, 1);
    EXPECT_EQ(celda(1, vSituacion), "Pendiente");
}

TEST_F(Ventanas, PrintoutDrawsTheListWithItsSquaresOnePerCopy) {
    fila(1, "Cobro", kHoy, 100, "Cobrado");
    fila(2, "Pago", kHoy.addDays(3), 1234.5);
    Form89& f = forms::form<Form89>();
    printer::Recorder r(11906, 16838);
    QString margen = "20";
    // The print first opens the dialog of the margin; the driver types into it and accepts. The
    // margin is taken by reference, as it changes further down.
    window::setModalDriver([&](QWidget* w) {
        if (auto* d = qobject_cast<FORM90*>(w)) {
            d->Text1->setText(margen);
            d->Command1_Click();
        }
    });
    // Two copies are asked for, and they are recorded as two documents.
    r.answerDialog(2);
    // The current cell is placed elsewhere beforehand, so the position after the print is known to
    // come from the print.
    f.VSF1->setRow(1);
    f.VSF1->setCol(vImporte);
    f.Command5_Click();
    // The 20 typed becomes 1134 on the page, 56.7 for each unit typed.
    EXPECT_EQ(f.MargenIz, 1134);
    // The print walks the rows: the current cell ends in column 0 of the last row.
    EXPECT_EQ(f.VSF1->Row(), 2);
    EXPECT_EQ(f.VSF1->Col(), 0);
    ASSERT_EQ(r.documents().size(), 2u);
    for (const auto& d : r.documents()) {
        ASSERT_EQ(d.pages.size(), 1u);
        const printer::RecordedPage& p = d.pages[0];
        EXPECT_EQ(p.orientation, printer::Orientation::Landscape);
        EXPECT_EQ(p.find("VENCIMIENTOS")->x, 1134);
        // A unit of 39, not 40: at 40 the issue date, with its four-digit
        // year, would end past the sheet.
        EXPECT_EQ(p.find("Emisión")->x, 1134 + 375 * 39);
        EXPECT_TRUE(p.find("Página nº 1"));
        // The squares are gathered in drawing order, which is that of the rows: blue for the
        // settled one, yellow for the one due in three days.
        std::vector<QColor> cuadros;
        for (const printer::Item& i : p.items)
            if (i.kind == printer::Item::FilledBox) {
                cuadros.push_back(i.color);
                // The square fills the first column of five units less a gap of 100: 5 * 39 - 100
                // = 95.
                EXPECT_EQ(i.x2 - i.x, 1134 + 5 * 39 - 100 - 1134);
            }
        EXPECT_EQ(cuadros, (std::vector<QColor>{QColor(87, 176, 249), QColor(255, 255, 0)}));
        const printer::Item* imp = p.find("1.234,50");
        ASSERT_TRUE(imp);
        // Amounts are aligned to the right, so it is their end that is fixed: 281 units of 39 from
        // the margin, less the gap of 100, is 11993. One unit of tolerance allows for the measured
        // width.
        EXPECT_NEAR(imp->x + printer::textWidth(imp->font, imp->text), 1134 + 39 * (5 + 20 + 12 + 19 + 70 + 60 + 65 + 30) - 100, 1);
    }
    // Margin 0 prints at 600; an empty list prints only its page number.
    r.clear();
    margen = "0";
    r.answerDialog(1);
    f.Option3->click();
    // With both types shown and the overdue rows left out, the emptied file leaves a list without
    // rows, and not even the headings are printed.
    f.Check1->setChecked(false);
    openBavar().execute("DELETE FROM Vencimientos");
    f.Command1_Click();
    f.Command5_Click();
    ASSERT_EQ(r.documents().size(), 1u);
    EXPECT_EQ(r.documents()[0].texts(), QStringList{"Página nº 1"});
    EXPECT_EQ(r.documents()[0].pages[0].find("Página")->x, 600);
}

// At the usual margin the issue date, with its four-digit year, still ends
// inside the sheet, and the type is printed whole.
TEST_F(Ventanas, PrintoutKeepsTheTypeWholeAndTheIssueDateOnTheSheet) {
    fila(1, "Cobro", kHoy, 100);
    Form89& f = forms::form<Form89>();
    printer::Recorder r(11906, 16838);
    window::setModalDriver([&](QWidget* w) {
        if (auto* d = qobject_cast<FORM90*>(w)) {
            d->Text1->setText("10");
            d->Command1_Click();
        }
    });
    r.answerDialog(1);
    f.Command5_Click();
    ASSERT_EQ(r.documents().size(), 1u);
    const printer::RecordedPage& p = r.documents()[0].pages[0];
    EXPECT_TRUE(p.texts().contains("Cobro")) << p.texts().join('|').toStdString();
    const QString emision = celda(1, 12);
    // Ten characters mean a year of four digits, the longest form of the date; with a shorter one
    // the check below would prove little.
    ASSERT_EQ(emision.size(), 10);
    const printer::Item* e = p.find(emision);
    ASSERT_TRUE(e);
    // The sheet lies in landscape, so its height of 16838 is the limit on the right.
    EXPECT_LE(e->x + printer::textWidth(e->font, e->text), 16838);
}

// Due dates read before the open data changed under them (here by a
// conversion) are read anew before they print: no print options asked,
// nothing printed, the user told; the next press prints what is open.
TEST_F(Ventanas, PrintoutAfterAChangeReadsTheDueDatesAnewFirst) {
    fila(1, "Cobro", kHoy, 100);
    Form89& f = forms::form<Form89>();
    printer::Recorder r;
    // Counting the options dialog tells a press that only read the data again from one that went
    // on to print.
    int opciones = 0;
    window::setModalDriver([&](QWidget* w) {
        if (auto* d = qobject_cast<FORM90*>(w)) {
            ++opciones;
            d->Command1_Click();
        }
    });
    // The file changes first and the notice follows; the window must not print the 100,00 it still
    // shows.
    openBavar().execute("UPDATE Vencimientos SET Importe = 999");
    vinculo::DatosCambiados(vinculo::NumerosDeSubcuenta);
    boxes.clear();
    f.Command5_Click();
    EXPECT_EQ(opciones, 0);
    EXPECT_TRUE(r.documents().empty());
    // The rows shown are the open company's now; the filter the user set stays.
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Ver", "Fecha Venc.", "F.Vencimiento",
                                                                                "F.Emisión"},
                                                                            {"Vencimientos"})});
    EXPECT_TRUE(celda(1, vImporte).startsWith("999")) << celda(1, vImporte).toStdString();
    // The first press has brought the window up to date, so the second one prints straight away.
    f.Command5_Click();
    EXPECT_EQ(opciones, 1);
    ASSERT_EQ(r.documents().size(), 1u);
    // No printed text may hold the old amount.
    EXPECT_FALSE(r.documents()[0].texts().filter("100,00").size());
}

// The searches pressed after a change of the open data, before anything
// was typed to search: they read the due dates anew and say so, and say
// nothing of the search on that press.
TEST_F(Ventanas, TheSearchesAfterAChangeFirstSayTheDueDatesWereReadAnew) {
    fila(1, "Cobro", kHoy, 100);
    // Both buttons go through the same steps, so they are kept as a table of presses.
    const std::vector<std::pair<const char*, std::function<void(Form89&)>>> ordenes = {
        {"Buscar", [](Form89& f) { f.Command8_Click(); }},
        {"Buscar Siguiente", [](Form89& f) { f.Command9_Click(); }},
    };
    for (const auto& [nombre, pulsar] : ordenes) {
        SCOPED_TRACE(nombre);
        Form89& f = forms::form<Form89>();
        // With nothing typed to search for, any message of the search itself would show up beside
        // the expected one.
        f.Text6->clear();
        // The notice is given again in each round, because the press of the round before has
        // already brought the window up to date.
        vinculo::DatosCambiados(vinculo::NumerosDeSubcuenta);
        boxes.clear();
        pulsar(f);
        EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho(
                                  {}, {"Ver", "Fecha Venc.", "Vencimientos", "F.Vencimiento", "F.Emisión"})});
    }
}

// After a change of the open data, "Añadir" and "Modificar" say so before
// their own questions and checks: a due date earlier than today asks
// nothing, nothing loaded for a change is not reported, and nothing is
// written on that press; the next press asks and checks.
TEST_F(Ventanas, AddAndModifyAfterAChangeSayWhatIsOpenBeforeTheirChecks) {
    // Each case pairs a button with the message it gives on the second press, when its own checks
    // are reached.
    const struct {
        const char* orden;
        void (*pulsar)(Form89&);
        const char* despues;
    } casos[] = {
        {"Añadir", [](Form89& f) { f.Command2_Click(); }, "La fecha de vencimiento es anterior a la actual. Es correcto?"},
        {"Modificar", [](Form89& f) { f.Command3_Click(); },
         "Haga primero doble clic sobre el vencimiento que quiere modificar."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.orden);
        Form89& f = forms::form<Form89>();
        editor(f);
        // The due date is yesterday and still later than the issue date, so the question about the
        // past is the only objection left.
        f.DTP1->SetValue(kHoy.addDays(-1));
        f.DTP2->SetValue(kHoy.addDays(-5));
        vinculo::DatosCambiados(vinculo::NumerosDeSubcuenta);
        boxes.clear();
        // The answer is Yes on purpose: if the question did come on this press, the due date would
        // be written and the count below would show it.
        answers = {msgbox::vbYes};
        caso.pulsar(f);
        EXPECT_EQ(boxTexts().size(), 1);
        EXPECT_TRUE(boxTexts().value(0).contains("Esta ventana se ha puesto al día")) << boxTexts().join('|').toStdString();
        EXPECT_EQ(openBavar().scalar("SELECT COUNT(*) FROM Vencimientos").toInt(), 0);
        boxes.clear();
        // This time the question is expected, and No keeps the addition from writing.
        answers = {msgbox::vbNo};
        caso.pulsar(f);
        EXPECT_EQ(boxTexts(), QStringList{caso.despues});
        // The next case starts with a newly loaded window, with no state left over from this one.
        forms::unloadAll();
    }
}

// A due date loaded for a change that the open data no longer hold, after a
// change of them: it is let go and named so, and "Modificar" then asks for a
// due date to load rather than report a failed write.
TEST_F(Ventanas, ADueDateInHandThatIsGoneAfterAChangeIsLetGo) {
    fila(1, "Cobro", kHoy, 100);
    Form89& f = forms::form<Form89>();
    f.PulsarFila(1, false);
    f.Cargar();
    // The label shows that a due date is loaded; without this check the test could pass with
    // nothing in hand.
    ASSERT_FALSE(f.Label13->text().isEmpty());
    // The row goes before the change is announced, so the new reading cannot find the key that the
    // editor holds.
    openBavar().execute("DELETE FROM Vencimientos");
    vinculo::DatosCambiados(vinculo::NumerosDeSubcuenta);
    boxes.clear();
    f.Command3_Click();
    EXPECT_TRUE(f.Label13->text().isEmpty());
    EXPECT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts().value(0).contains("Se ha vaciado lo que ya no vale en lo abierto: Vencimientos, Vencimiento a modificar."))
        << boxTexts().join('|').toStdString();
    boxes.clear();
    // With nothing loaded any more, the second press gives the ordinary request to load a due
    // date.
    f.Command3_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Haga primero doble clic sobre el vencimiento que quiere modificar."});
}

TEST_F(Ventanas, CollectionButtonFiltersAndPostingLineIsHandedOver) {
    fila(1, "Cobro", kHoy.addDays(1), 10);
    fila(2, "Pago", kHoy.addDays(1), 20);
    Form1& m = forms::form<Form1>();
    EXPECT_TRUE(m.Command4->isEnabled());
    EXPECT_TRUE(m.menu("mnuVencimientos")->isEnabled());
    Form89& f = forms::form<Form89>();
    // A filter left ticked by the user would hide collections or stop the fill; the button of the
    // main window has to clear it and choose the type.
    f.Check2->setChecked(true);
    m.Command4->click();
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_FALSE(f.Check2->isChecked());
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(celda(1, vTipo), "Cobro");
    // The window is closed so that the values below come from the line handed over and not from
    // what the editor already held.
    forms::unload<Form89>();

    Form4& p = forms::form<Form4>();
    journal::Lineas l(1);
    l(1, journal::kSubcuenta) = "Proveedor Uno";
    l(1, journal::kNCuenta) = kDeuda;
    l(1, journal::kConcepto) = " Compra ";
    // The amount is on the credit side, which makes the due date a payment; it would otherwise be
    // left to the user to choose.
    l(1, journal::kHaber) = "75,25";
    l(1, journal::kDocum) = "A-1";
    p.PonerLineas(l);
    p.Date1.SetValue(QDate(2024, 3, 15));
    ASSERT_TRUE(Form4::Vencimiento);
    // The journal window knows the due dates only through this hook, which takes the window and
    // the line counted from 1.
    Form4::Vencimiento(p, 1);
    Form89& g = forms::form<Form89>();
    EXPECT_EQ(g.Combo1->currentText(), "Pago");
    EXPECT_EQ(g.Combo2->currentText(), "2");
    EXPECT_EQ(g.PickerEditor().Numero(), kDeuda);
    EXPECT_EQ(g.Combo3->currentText(), "Proveedor Uno");
    // The date of the entry becomes the issue date, not the due date.
    EXPECT_EQ(g.DTP2->Value(), QDate(2024, 3, 15));
    EXPECT_EQ(g.Text1->text(), "Compra");
    EXPECT_EQ(g.TDBN2->Value(), 75.25);
    EXPECT_EQ(g.Text3->text(), "A-1");
    EXPECT_EQ(g.Combo5->currentText(), "Pendiente");
}

TEST_F(Ventanas, PopUpModifyAlwaysShowsTheRemindersWindow) {
    // The first pass finds the reminders window not yet loaded; the second finds it loaded by the
    // first and hides it, so being loaded is not enough to be seen.
    for (bool abierta : {false, true}) {
        if (abierta) forms::form<Form37>().hide();
        Form38* p = forms::form<Form1>().NuevoAviso(kHoy, "Renovar seguro", 1);
        ASSERT_TRUE(p->Command3->isEnabled());
        p->Command3->click();
        ASSERT_TRUE(forms::isLoaded<Form37>()) << abierta;
        EXPECT_TRUE(forms::form<Form37>().isVisible()) << abierta;
        // The pop-up closes once it has handed over to the reminders window.
        EXPECT_FALSE(p->isVisible());
    }
}

TEST_F(Ventanas, RemindersAddModifyTheLoadedOneAndDelete) {
    {
        // Two reminders are dated yesterday, one without a period and one monthly; only the first
        // has nothing left to come.
        db::Connection b = openBavis();
        b.execute("INSERT INTO Avisos (Fecha, Texto, Periodo) VALUES ('2024-06-09', 'Pasado', NULL), "
                  "('2024-06-09', 'Mensual', 12), ('2024-07-01', 'Julio', NULL)");
    }
    Form37& f = forms::form<Form37>();
    // Three rows are the heading and two reminders: loading the window drops the one-off that has
    // passed and keeps the monthly one.
    ASSERT_EQ(f.MSFlexGrid1->Rows(), 3);  // the past one-off is gone
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, 1), "Mensual");
    f.DTP1->SetValue(kHoy.addDays(-1));
    f.Text2->setText("Nuevo");
    f.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{"La fecha introducida es anterior a la fecha actual."});
    // Today itself is accepted; only earlier days are refused.
    f.DTP1->SetValue(kHoy);
    f.Command1_Click();
    ASSERT_EQ(f.MSFlexGrid1->Rows(), 4);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(2, 1), "Nuevo");  // by date

    // "Modificar" writes over the reminder loaded, not one a later right press chose.
    f.CargarFila(3);  // "Julio"
    EXPECT_TRUE(f.Option2->isChecked());
    // A right press changes the chosen row but not the reminder in the editor, so the write must
    // still go to "Julio".
    f.PulsarDerecho(1);
    f.Text2->setText("Julio bis");
    f.Command1_Click();
    // The order is by number, so "Julio bis" keeping its place between the others shows that the
    // row was changed and not deleted and added again. The inner query fixes the order before the
    // texts are joined.
    EXPECT_EQ(openBavis().scalar("SELECT group_concat(Texto, ',') FROM (SELECT Texto FROM Avisos ORDER BY NAviso)")
                  .toString(), "Mensual,Julio bis,Nuevo");
    boxes.clear();
    // The write has cleared the editor, so the same press again stops at the empty fields.
    f.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Debe cumplimentar los campos de Fecha y Texto del Aviso."});
    // With a text and a date but no reminder loaded, the check after that one is reached.
    f.Text2->setText("Otro");
    boxes.clear();
    f.Command1_Click();
    EXPECT_TRUE(boxTexts()[0].startsWith("No ha seleccionado ningún Aviso para modificar."));

    answers = {msgbox::vbYes};
    f.PulsarDerecho(1);
    f.EliminarAv(f.NF);
    EXPECT_EQ(f.MSFlexGrid1->Rows(), 3);
    // Zero means no chosen row, so a second deletion cannot fall on the reminder that moved up.
    EXPECT_EQ(f.NF, 0);

    // Closing: 45 days are asked about; empty is stored as 7.
    f.Text4->setText("45");
    // Answering No keeps the window open, and unloading it returns false.
    answers = {msgbox::vbNo};
    EXPECT_FALSE(forms::unload<Form37>());
    f.Text4->setText("");
    EXPECT_TRUE(forms::unload<Form37>());
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Valores", "DiasAv"), "7");
}

TEST_F(Ventanas, RemindersPrintTheirList) {
    openBavis().execute("INSERT INTO Avisos (Fecha, Texto, Periodo) VALUES ('2024-07-01', ' Pagar ', 4)");
    Form37& f = forms::form<Form37>();
    // No dialog answer is prepared, since this list goes straight to the printer.
    printer::Recorder r;
    f.Imprimir();
    ASSERT_EQ(r.documents().size(), 1u);
    // Headings first, then the cells of the row, with the date turned into day/month/year and the
    // spaces around the text removed.
    EXPECT_EQ(r.documents()[0].texts(), (QStringList{"Listados de Avisos", "Fecha", "Texto", "Periodo", "01/07/2024", "Pagar", "4"}));
    EXPECT_EQ(r.dialogsShown(), 0);
}

TEST_F(Ventanas, CalendarLaysOutMonthsAndMarksRepeatingReminders) {
    // The cells before and after the month hold 0, so counting the positive ones gives its days.
    // 2100 is not a leap year, being divisible by 100 but not by 400, while 2096 is.
    const auto c = CeldasMes(2100, 2);
    EXPECT_EQ(std::count_if(c.begin(), c.end(), [](int d) { return d > 0; }), 28);
    EXPECT_EQ(CeldasMes(2100, 3)[0], 1);  // a Monday
    const auto b = CeldasMes(2096, 2);
    EXPECT_EQ(std::count_if(b.begin(), b.end(), [](int d) { return d > 0; }), 29);

    // The last value is how many times a year the reminder repeats: 4 is every three months, 12
    // every month and 0 just once.
    std::vector<Recordatorio> a = {{1, QDate(2025, 1, 15), "Trimestral", 4}, {2, QDate(2025, 3, 10), "Una vez", 0},
                                   {3, QDate(2024, 6, 9), "Ayer", 12}, {4, QDate(2024, 7, 31), "Mes 31", 12}};
    auto marcas = [&](int y, int m) { return DiasMarcados(a, y, m, kHoy); };
    // From 15 January, four times a year falls in January, April, July and October, and goes on in
    // the following years.
    for (int m : {1, 4, 7, 10}) EXPECT_EQ(marcas(2025, m).count(15), 1u) << m;
    EXPECT_EQ(marcas(2026, 1).count(15), 1u);
    for (int m : {2, 3}) EXPECT_EQ(marcas(2025, m).count(15), 0u) << m;
    EXPECT_EQ(marcas(2024, 10).count(15), 0u);  // before its date
    // The 10th is the single reminder and the 31st the monthly one. The quarterly one skips March.
    EXPECT_EQ(marcas(2025, 3), (std::set<int>{10, 31}));
    EXPECT_EQ(marcas(2024, 3).count(10), 0u);
    EXPECT_TRUE(marcas(2024, 7).count(31));
    EXPECT_FALSE(marcas(2024, 9).count(31));  // a 30-day month
    EXPECT_EQ(marcas(2024, 8), (std::set<int>{31}));  // the past monthly one marks nothing
    EXPECT_EQ(AvisosDelDia(a, QDate(2025, 7, 15)).size(), 1u);

    openBavis().execute("INSERT INTO Avisos (Fecha, Texto, Periodo) VALUES ('2024-06-20', ' Junio ', NULL)");
    std::vector<QString> emergentes;
    // The hook that opens the pop-ups is replaced by one that collects their texts. It refers to a
    // local vector, so it must be put back before the test ends.
    Form39::Aviso = [&](const QDate&, const QString& t, qint64) { emergentes.push_back(t); };
    Form39& f = forms::show<Form39>();
    EXPECT_EQ(f.Label1->text(), "Junio 2024");
    // Weeks begin on Monday, so a first day on a Saturday takes cell 5 and the 20th takes 5 + 19 =
    // 24.
    const int celda20 = 5 + 20 - 1;  // 1 June 2024 is a Saturday
    EXPECT_EQ(f.DiaCelda(celda20), 20);
    EXPECT_TRUE(f.Marcada(celda20));
    // Cell 14 is the 10th, the fixed today. Cell 6 is Sunday the 2nd, and cell 0 lies before the
    // month.
    EXPECT_EQ(f.ColorCelda(5 + 10 - 1), QColor(192, 192, 255));  // today
    EXPECT_EQ(f.ColorCelda(6), QColor(255, 128, 128));            // a Sunday
    EXPECT_EQ(f.ColorCelda(0), QColor(192, 192, 192));
    // Clicking a marked day brings up its reminder, with the spaces around the text removed.
    f.ClickDia(celda20);
    EXPECT_EQ(emergentes, std::vector<QString>{"Junio"});
    f.Siguiente();
    EXPECT_EQ(f.Label1->text(), "Julio 2024");
    // July 2024 begins on a Monday, so the same cell is now the 25th; the mark belongs to the day
    // and must not stay with the cell.
    EXPECT_FALSE(f.Marcada(celda20));
    f.PulsarDia(0, true);  // 1 July: the editor on that day, the calendar closed
    EXPECT_FALSE(forms::isLoaded<Form39>());
    ASSERT_TRUE(forms::isLoaded<Form37>());
    EXPECT_EQ(forms::form<Form37>().DTP1->Value(), QDate(2024, 7, 1));
    // The hook goes back to opening pop-ups through the main window, so the tests that follow do
    // not call into the vector that is about to disappear.
    Form39::Aviso = [](const QDate& d, const QString& t, qint64 n) { forms::form<Form1>().NuevoAviso(d, t, n); };
}

}  // namespace
