/*
 * Drives the option dialogs of the journal, ledger, subaccount movements and trial balance as a
 * user would, then checks what reaches the book window behind each one. A test sets up the window
 * first, opens its dialog through forms::form, fills in controls and presses Command1 to accept or
 * Command2 to cancel. The answer is read back from the window's public fields, from the settings
 * under "Valores" and from the recorded message boxes. Windows, settings and printing hooks are
 * shared state, so the tests unload forms, clear boxes and reset hooks between steps. The last two
 * tests go on through printing, using recorded documents in place of a printer.
 */
#include "books/Form10.h"
#include "books/Form11.h"
#include "books/Form5.h"
#include "books/Form53.h"
#include "books/Form6.h"
#include "books/Form55.h"
#include "books/Form77.h"
#include "books/Form79.h"
#include "books/Form80.h"
#include "books/Form85.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using testsupport::Line;

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");

QString Valor(const QString& clave) {
    return settings::GetSetting(kApp, QStringLiteral("Valores"), clave, QStringLiteral("<none>"));
}

class Opciones : public testsupport::NorvaltaTest {
protected:
    // The hooks hold lambdas that capture a test's locals by reference, so they are dropped here
    // before another test could call them. The forms are unloaded before the base fixture tears
    // down.
    void TearDown() override {
        window::setModalDriver({});
        printer::setSurfaceFactory({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    // sendEvent delivers the key press straight to the widget and returns once it has been
    // handled, so the result can be checked on the next line. The widget needs no focus to receive
    // it.
    static void Tecla(QWidget* w, int key, const QString& text) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
};

// One run of a book's dialog: the answer it gives its window.
template <class Dialogo, class Ventana>
void Responde(const char* margen, bool aceptar, float esperado, const char* guardado, const QString& sufijo) {
    // Responde runs sixteen times, four cases for four dialogs, so a failure needs the dialog
    // type, margin and button to be identifiable.
    SCOPED_TRACE(testing::Message() << typeid(Dialogo).name() << " margen '" << margen << "' " << aceptar);
    Ventana& v = forms::form<Ventana>();
    // 42 and "antes" are markers that no accepted case produces; finding them afterwards shows
    // that a cancelled dialog left the window alone.
    v.MargenIz = 42;
    v.NFuente = QStringLiteral("antes");
    v.Cancelo = !aceptar;
    settings::DeleteSetting(kApp, QStringLiteral("Valores"), QStringLiteral("Izq") + sufijo);
    Dialogo& d = forms::form<Dialogo>();
    EXPECT_EQ(d.Text1->text(), QStringLiteral("10"));
    EXPECT_EQ(d.Combo2->currentText(), QStringLiteral("Arial Narrow"));
    EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("9"));
    d.Text1->setText(QString::fromLatin1(margen));
    (aceptar ? d.Command1 : d.Command2)->click();
    // Both buttons unload the dialog, so d must not be used from here on.
    EXPECT_FALSE(forms::isLoaded<Dialogo>());
    EXPECT_EQ(v.Cancelo, !aceptar);
    // The margin reaches the window as whole twips while the setting keeps the figure typed. The
    // numbers match millimetres at 1440 twips per 25.4 mm: 3 gives 170.08, so 170, and 10 gives
    // 566.9, so 567.
    EXPECT_EQ(v.MargenIz, aceptar ? esperado : 42);
    EXPECT_EQ(v.NFuente, aceptar ? QStringLiteral("Arial Narrow") : QStringLiteral("antes"));
    EXPECT_EQ(Valor(QStringLiteral("Izq") + sufijo), aceptar ? QString::fromLatin1(guardado) : QStringLiteral("<none>"));
}

TEST_F(Opciones, EachDialogAnswersItsWindow) {
    struct Caso {
        const char* margen;
        bool aceptar;
        float twips;
        const char* guardado;
    };
    for (const Caso& c : {Caso{"3", true, 170, "3"}, Caso{"10", true, 567, "10"}, Caso{"", true, 0, "0"},
                          Caso{"25", false, 0, ""}}) {
        Responde<Form77, Form5>(c.margen, c.aceptar, c.twips, c.guardado, QStringLiteral("Diario"));
        Responde<Form79, Form11>(c.margen, c.aceptar, c.twips, c.guardado, QStringLiteral("SyS"));
        Responde<Form80, Form10>(c.margen, c.aceptar, c.twips, c.guardado, QStringLiteral("Mayor"));
        Responde<Form85, Form55>(c.margen, c.aceptar, c.twips, c.guardado, QStringLiteral("Mayor"));
    }
    // The movements and the ledger share their settings; the others keep
    // their own.
    settings::SaveSetting(kApp, "Valores", "TFuentDiario", "12");
    Form80& m = forms::form<Form80>();
    m.Combo1->setCurrentIndex(m.Combo1->findText(QStringLiteral("11")));
    m.Command1->click();
    EXPECT_EQ(forms::form<Form10>().TFuente, 11);
    EXPECT_EQ(forms::form<Form85>().Combo1->currentText(), QStringLiteral("11"));
    forms::unload<Form85>();
    EXPECT_EQ(forms::form<Form79>().Combo1->currentText(), QStringLiteral("9"));
    forms::unload<Form79>();
    EXPECT_EQ(forms::form<Form77>().Combo1->currentText(), QStringLiteral("12"));
    forms::unload<Form77>();
    EXPECT_EQ(Valor("TFuentSyS"), QStringLiteral("9"));
    EXPECT_EQ(forms::form<Form79>().windowTitle(), QStringLiteral("SUMAS Y SALDOS"));
    EXPECT_EQ(forms::form<Form80>().windowTitle(), QStringLiteral("Movimientos de una Subcuenta"));
    EXPECT_EQ(forms::form<Form85>().windowTitle(), QStringLiteral("MAYOR"));
}

// Accepts the dialog twice against the same Form5, first with the options changed and then with
// them untouched, so the second pass also shows that the earlier values are overwritten.
TEST_F(Opciones, JournalOptionsAndBothInitialSums) {
    Form5& v = forms::form<Form5>();
    Form77& d = forms::form<Form77>();
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("DIARIO"));
    EXPECT_TRUE(d.Option1->isChecked());
    d.Option2->setChecked(true);
    d.Check1->setChecked(true);
    d.Text3->setText(QStringLiteral("5"));
    d.Text4->setText(QStringLiteral("1500"));
    d.Command1->click();
    // One sum alone: the message, and the dialog waits on the empty box.
    EXPECT_EQ(boxTexts(), QStringList{"Si los valores iniciales del Debe o Haber son distintos de cero, deben tener "
                                      "valor tanto el Debe como el Haber."});
    EXPECT_TRUE(forms::isLoaded<Form77>());
    // This asks the dialog for its own focus child, which is known even when the dialog is not the
    // active window.
    EXPECT_EQ(d.focusWidget(), d.Text5);
    // The comma is the decimal separator, so this becomes 1500.5, a value a double holds exactly
    // and EXPECT_EQ can compare.
    d.Text5->setText(QStringLiteral("1500,5"));
    d.Command1->click();
    EXPECT_FALSE(forms::isLoaded<Form77>());
    EXPECT_FALSE(v.Cancelo);
    EXPECT_FALSE(v.Borrador);
    EXPECT_TRUE(v.VerDoc);
    EXPECT_EQ(v.PagIni, 5);
    EXPECT_EQ(v.AcumD, 1500);
    EXPECT_EQ(v.AcumH, 1500.5);

    // Neither sum: both 0; the options start from their design each time.
    Form77& e = forms::form<Form77>();
    EXPECT_TRUE(e.Option1->isChecked());
    EXPECT_FALSE(e.Check1->isChecked());
    EXPECT_TRUE(e.Text3->text().isEmpty());
    e.Command1->click();
    // v still held false, 5, 1500 and 1500.5 from the first pass; empty boxes must replace the
    // numbers with 0 and not leave them standing.
    EXPECT_TRUE(v.Borrador);
    EXPECT_EQ(v.PagIni, 0);
    EXPECT_EQ(v.AcumD, 0);
    EXPECT_EQ(v.AcumH, 0);
}

// The journal selection: its two modes, its checks and what Aceptar hands
// to the journal window.
TEST_F(Opciones, JournalSelectionByEntriesOrByDates) {
    {
        // A year without entries: Aceptar stays off in both modes.
        Form6& d = forms::form<Form6>();
        // On opening, a year without entries shows 0 to 0. Coming back from the date mode resets
        // the first box to 1 while the last stays 0, as checked below.
        EXPECT_EQ(d.Text1[0]->text(), "0");
        EXPECT_EQ(d.Text2[0]->text(), "0");
        EXPECT_FALSE(d.Command1->isEnabled());
        d.Option2->click();
        EXPECT_FALSE(d.Command1->isEnabled());
        d.Option1->click();
        EXPECT_EQ(d.Text1[0]->text(), "1");
        EXPECT_EQ(d.Text2[0]->text(), "0");
        forms::unload<Form6>();
    }
    // Entries 1 to 3 fall on the 10th of January, February and March for 10, 20 and 30, so an
    // amount alone tells which entry was picked.
    for (int n : {1, 2, 3}) postEntry(QDate(2024, n, 10), {Line("157200003", 10 * n, 0), Line("370000018", 0, 10 * n)});
    Form6& d = forms::form<Form6>();
    EXPECT_EQ(d.Text1[0]->text(), "1");
    EXPECT_EQ(d.Text2[0]->text(), "3");
    EXPECT_FALSE(d.DTP1->isEnabled() || d.DTP2->isEnabled());
    EXPECT_EQ(d.DTP1->Value(), Module1::InicioEjercicio);
    EXPECT_EQ(d.DTP2->Value(), Module1::FinEjercicio);

    // "Fechas": the entry boxes locked, empty and on the button face.
    d.Option2->click();
    for (inputs::TextBox* t : {d.Text1[0], d.Text2[0]}) {
        EXPECT_TRUE(t->isReadOnly());
        EXPECT_TRUE(t->text().isEmpty());
        EXPECT_EQ(t->palette().color(QPalette::Base), QApplication::palette(t).color(QPalette::Button));
    }
    EXPECT_TRUE(d.DTP1->isEnabled() && d.DTP2->isEnabled());
    // The dates are reversed on purpose, March before February, to bring up the refusal. They stay
    // in the pickers for the checks further down.
    d.DTP1->SetValue(QDate(2024, 3, 1));
    d.DTP2->SetValue(QDate(2024, 2, 1));
    d.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{"La fecha inicial debe ser menor o igual que la final."});
    EXPECT_EQ(boxes.back().style, msgbox::vbInformation);

    // Back to "Asientos": open again on the window background, reset to
    // the whole journal; the pickers keep their dates.
    d.Option1->click();
    for (inputs::TextBox* t : {d.Text1[0], d.Text2[0]}) {
        EXPECT_FALSE(t->isReadOnly());
        EXPECT_EQ(t->palette().color(QPalette::Base), QApplication::palette(t).color(QPalette::Base));
    }
    EXPECT_EQ(d.Text1[0]->text(), "1");
    EXPECT_EQ(d.Text2[0]->text(), "3");
    EXPECT_EQ(d.DTP1->Value(), QDate(2024, 3, 1));
    for (const char* malo : {"", "1/2", "dos"}) {
        // The recorded boxes pile up, so they are emptied before each attempt; otherwise the date
        // message from above would be counted too.
        boxes.clear();
        d.Text2[0]->setText(QString::fromLatin1(malo));
        d.Command1->click();
        EXPECT_EQ(boxTexts(), QStringList{"El número de asiento introducido no es válido."}) << malo;
        EXPECT_TRUE(forms::isLoaded<Form6>());
    }

    // A first entry above the last is handed over as typed, with the whole year.
    d.Text1[0]->setText("3");
    // In this mode the order of the two numbers is not checked: 3 to 2 passes without a swap.
    d.Text2[0]->setText("2");
    d.Command1->click();
    Form5& v = forms::form<Form5>();
    EXPECT_TRUE(v.Asto);
    EXPECT_EQ(v.NAsto1, 3);
    EXPECT_EQ(v.NAsto2, 2);
    // The pickers still hold the reversed March to February range, yet the window gets the whole
    // year, so the entry mode neither uses nor checks them.
    EXPECT_EQ(v.FOrden1, Module1::InicioEjercicio);
    EXPECT_EQ(v.FOrden2, Module1::FinEjercicio);
    forms::unload<Form6>();

    // By dates: the range goes over and the entry numbers stay as they were.
    Form6& e = forms::form<Form6>();
    e.Option2->click();
    // The same day at both ends is a valid range, and both ends are included: the entry of 10
    // February is found.
    e.DTP1->SetValue(QDate(2024, 2, 10));
    e.DTP2->SetValue(QDate(2024, 2, 10));
    e.Command1->click();
    EXPECT_FALSE(v.Asto);
    EXPECT_EQ(v.FOrden1, QDate(2024, 2, 10));
    EXPECT_EQ(v.FOrden2, QDate(2024, 2, 10));
    // 3 and 2 are left over from the selection by entries, so they show that the date mode does
    // not write these fields.
    EXPECT_EQ(v.NAsto1, 3);
    EXPECT_EQ(v.NAsto2, 2);
    EXPECT_EQ(v.Label2->text(), "20,00");  // the one entry of that day

    // A refused range unloads the journal window, also one open before.
    for (bool porFechas : {false, true}) {
        SCOPED_TRACE(porFechas);
        // Makes sure a journal window is loaded, so that finding none afterwards proves it was
        // unloaded. The first round finds the one used above, which makes v unusable from here;
        // the second round has to load a new one.
        forms::form<Form5>();
        Form6& r = forms::form<Form6>();
        if (porFechas) {
            r.Option2->click();
            r.DTP1->SetValue(QDate(2024, 3, 1));
            r.DTP2->SetValue(QDate(2024, 2, 1));
        } else {
            r.Text1[0]->setText("dos");
        }
        r.Command1->click();
        EXPECT_FALSE(forms::isLoaded<Form5>());
        EXPECT_TRUE(forms::isLoaded<Form6>());
        forms::unload<Form6>();
    }
}

// The journal and ledger dialogs take the window font's size but keep
// their own face, and show their dates with a two-digit year.
TEST_F(Opciones, TheJournalAndLedgerDialogsKeepArialAtTheWindowFontSize) {
    // The font is set both in the settings and in the values held in memory, before either dialog
    // is opened.
    settings::SaveSetting(kApp, "Valores", "NLetra", "Courier New");
    settings::SaveSetting(kApp, "Valores", "TLetra", "12");
    Module1::NFuenteVentanas = QStringLiteral("Courier New");
    Module1::TFuenteVentanas = 12;
    postEntry(QDate(kYear, 2, 1), {Line("157200003", 80, 0), Line("370000018", 0, 80)});
    Form6& f6 = forms::form<Form6>();
    Form53& f53 = forms::form<Form53>();
    struct Caso {
        QDialog* dialogo;
        elastic::Elastic* contenedor;
        std::vector<QWidget*> controles;  // at the window font's size
        inputs::DatePicker* desde;
        inputs::DatePicker* hasta;
    };
    const Caso casos[] = {
        {&f6, f6.C1Elastic1, {f6.Text1[0], f6.Text2[0], f6.DTP1, f6.Command1, f6.Option1, f6.Label3[0]}, f6.DTP1, f6.DTP2},
        {&f53, f53.C1Elastic1, {f53.Text1, f53.DTP2, f53.Command2, f53.Label5, f53.Label1}, f53.DTP1, f53.DTP2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dialogo->objectName().toStdString());
        // The dialog is shown and its pending events are run first, so that the layout has settled
        // before fonts and scale are read.
        c.dialogo->show();
        QApplication::processEvents();
        // Direct children are the controls placed on the container; widgets nested inside those
        // controls are left out of the face check.
        for (QWidget* w : c.contenedor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_EQ(w->font().family(), QStringLiteral("Arial")) << w->objectName().toStdString();
        // The container scales its fonts with its size, so the expected size follows its factor:
        // at a scale of 1.25, 12 points would become 15.
        for (QWidget* w : c.controles)
            EXPECT_NEAR(w->font().pointSizeF(), 12 * c.contenedor->FontScale(), 0.01) << w->objectName().toStdString();
        EXPECT_EQ(c.desde->text(), QStringLiteral("01/01/24"));
        EXPECT_EQ(c.hasta->text(), QStringLiteral("31/12/24"));
    }
}

// Text4 takes decimals, turning a typed period into a comma and dropping letters. Text3 takes
// whole numbers, so its period vanishes and "1.2" ends as "12".
TEST_F(Opciones, KeyFiltersOfTheJournalBoxes) {
    Form77& d = forms::form<Form77>();
    d.show();
    for (const auto& [key, text] : std::vector<std::pair<int, QString>>{
             {Qt::Key_1, "1"}, {Qt::Key_Period, "."}, {Qt::Key_A, "a"}, {Qt::Key_5, "5"}})
        Tecla(d.Text4, key, text);
    EXPECT_EQ(d.Text4->text(), QStringLiteral("1,5"));  // the comma is the separator here
    for (const auto& [key, text] :
         std::vector<std::pair<int, QString>>{{Qt::Key_1, "1"}, {Qt::Key_Period, "."}, {Qt::Key_2, "2"}})
        Tecla(d.Text3, key, text);
    EXPECT_EQ(d.Text3->text(), QStringLiteral("12"));
    // Return walks the boxes in order, Text3, Text4, Text5 and then Command1. The last one just
    // moves the focus to the button without pressing it, which is why the dialog is still loaded
    // at the end.
    Tecla(d.Text3, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(d.focusWidget(), d.Text4);
    Tecla(d.Text4, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(d.focusWidget(), d.Text5);
    Tecla(d.Text5, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(d.focusWidget(), d.Command1);
    EXPECT_TRUE(forms::isLoaded<Form77>());
}

// The ledger dialog ends every layout of its controls, resizes included,
// on the first account box.
TEST_F(Opciones, TheLedgerDialogFocusesItsFirstAccountAtEveryLayout) {
    Form53& d = forms::form<Form53>();
    d.show();
    // QApplication::focusWidget reports a widget of the active window, so the dialog has to be
    // activated before the focus can be checked.
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.Text1);
    d.DTP1->setFocus();
    // If the focus had not moved away from Text1, the check after the resize would prove nothing,
    // so the test stops here in that case.
    ASSERT_EQ(QApplication::focusWidget(), d.DTP1);
    // The change of size makes the controls be laid out again; processEvents lets the pending work
    // finish before the focus is read.
    d.resize(d.width() + 60, d.height() + 40);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.Text1);
}

// Check2 depends on Check1: unticking Check1 both clears and disables it. Ticking Check1 again
// just enables it, so Check2 has to be ticked once more before accepting.
TEST_F(Opciones, LedgerPageBreakBoxes) {
    forms::form<Form55>();
    Form85& d = forms::form<Form85>();
    EXPECT_FALSE(d.Check2->isEnabled());
    d.Check1->setChecked(true);
    EXPECT_TRUE(d.Check2->isEnabled());
    d.Check2->setChecked(true);
    d.Check1->setChecked(false);
    EXPECT_FALSE(d.Check2->isChecked());
    EXPECT_FALSE(d.Check2->isEnabled());
    d.Check1->setChecked(true);
    d.Check2->setChecked(true);
    d.Command1->click();
    EXPECT_TRUE(forms::form<Form55>().SaltoC);
    EXPECT_TRUE(forms::form<Form55>().SaltoSC);
}

TEST_F(Opciones, AStoredFontNotInstalledIsReportedByTheJournalDialog) {
    settings::SaveSetting(kApp, "Valores", "NFuentDiario", "Fuente Que No Existe");
    forms::form<Form5>();
    Form77& d = forms::form<Form77>();
    EXPECT_EQ(d.Combo2->currentIndex(), -1);
    // The count is asserted because the next line indexes the first message.
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].startsWith(QStringLiteral("Error: ")));
    d.Command1->click();
    // With no font selected, accepting falls back to Courier New, and that name replaces the
    // missing one in the settings as well as in the window.
    EXPECT_EQ(forms::form<Form5>().NFuente, QStringLiteral("Courier New"));
    EXPECT_EQ(Valor("NFuentDiario"), QStringLiteral("Courier New"));
}

// The windows print through their dialogs and the printer dialog.
TEST_F(Opciones, TheBooksPrintFromTheirWindows) {
    addAccount("157200001", "Banco uno");
    addAccount("443000001", "Cliente uno");
    postEntry(QDate(kYear, 2, 1), {Line("157200001", 80, 0, "Cobro"), Line("443000001", 0, 80, "Cliente")});
    printer::Recorder rec;
    // The driver captures this flag by reference, so changing it later switches its answer from
    // accept to cancel without installing a new driver.
    bool aceptar = true;
    window::setModalDriver([&](QWidget* w) {
        // Windows that are not option dialogs give a null cast and are left alone.
        if (auto* d = qobject_cast<impresion::Dialogo*>(w)) {
            // The choice has to be made before the click, which closes the dialog. Option2 is the
            // one that turns Borrador off.
            if (auto* j = qobject_cast<Form77*>(w)) j->Option2->setChecked(true);
            (aceptar ? d->Command1 : d->Command2)->click();
        }
    });
    Form5& f = forms::form<Form5>();
    f.Asto = true;
    // The range 1 to 9 reaches past the single entry posted, so the whole journal is taken.
    f.NAsto1 = 1;
    f.NAsto2 = 9;
    f.LlenarDiario();
    // Triggering a disabled action does nothing, so this is asserted first to keep a failure from
    // showing up later as a missing document.
    ASSERT_TRUE(f.Boton(4)->isEnabled());
    ASSERT_TRUE(f.mnuImprimir->isEnabled());
    f.Boton(4)->trigger();
    ASSERT_EQ(rec.documents().size(), 1u);
    EXPECT_TRUE(rec.documents()[0].texts().contains(QStringLiteral("LIBRO DIARIO")));
    EXPECT_TRUE(rec.documents()[0].texts().contains(QStringLiteral("Cobro")));
    // Cancelled options: no printer dialog, nothing printed.
    aceptar = false;
    // The count is taken before the cancelled attempt, so the comparison covers that attempt
    // alone.
    const int dialogos = rec.dialogsShown();
    f.mnuImprimir->trigger();
    EXPECT_EQ(rec.dialogsShown(), dialogos);
    EXPECT_EQ(rec.documents().size(), 1u);
    aceptar = true;
    // Two copies, each a job of its own.
    rec.answerDialog(2);
    f.mnuImprimir->trigger();
    ASSERT_EQ(rec.documents().size(), 3u);
    EXPECT_EQ(rec.documents()[1].texts(), rec.documents()[2].texts());
    // Back to one copy, or each of the three books below would be printed twice. Clearing the
    // recorder makes their documents start again at index 0: movements, trial balance, ledger.
    rec.answerDialog(1);
    rec.clear();

    Form10& m = forms::form<Form10>();
    m.FOrden1 = QDate(kYear, 1, 1);
    m.FOrden2 = QDate(kYear, 12, 31);
    m.NoCue = QStringLiteral("157200001");
    m.LlenarMayor();
    ASSERT_TRUE(m.Command1->isEnabled());
    m.Command1->click();
    Form11& s = forms::form<Form11>();
    s.Fecha1 = QDate(kYear, 1, 1);
    s.Fecha2 = QDate(kYear, 12, 31);
    s.LlenarSyS();
    ASSERT_TRUE(s.Command1->isEnabled());
    s.Command1->click();
    Form55& l = forms::form<Form55>();
    l.FOrden1 = QDate(kYear, 1, 1);
    l.FOrden2 = QDate(kYear, 12, 31);
    l.NoCue1 = QStringLiteral("430");
    l.NoCue2 = QStringLiteral("572");
    l.LlenarMayor();
    ASSERT_TRUE(l.Command1->isEnabled());
    l.Command1->click();
    ASSERT_EQ(rec.documents().size(), 3u);
    EXPECT_TRUE(rec.documents()[0].texts().contains(QStringLiteral("MAYOR")));
    EXPECT_TRUE(rec.documents()[1].texts().contains(QStringLiteral("BALANCE DE SUMAS Y SALDOS")));
    EXPECT_TRUE(rec.documents()[2].texts().contains(QStringLiteral("MAYOR")));
    // A document counts as ended when its job was finished and not abandoned.
    for (const auto& d : rec.documents()) EXPECT_TRUE(d.ended);
}

// A copy that fails half-way is abandoned and reported; the copies already
// ended stay.
TEST_F(Opciones, AFailedCopyIsAbandonedAndReported) {
    // A recording surface that can fail from its second page on. Its sink copies each finished or
    // abandoned document into the test's vector, so the records outlive the surface.
    class Rota : public printer::RecordingSurface {
    public:
        explicit Rota(bool romper, std::vector<printer::RecordedDocument>* fin) : romper_(romper) {
            setSink([fin](const printer::RecordedDocument& d) { fin->push_back(d); });
        }

    protected:
        void startPage(bool first) override {
            // The first page always goes through, so the failure hits a document already begun.
            // Throwing before the base call keeps the second page from being started.
            if (romper_ && !first) throw printer::Error(QStringLiteral("la impresora no responde"));
            RecordingSurface::startPage(first);
        }

    private:
        bool romper_;
    };
    std::vector<printer::RecordedDocument> hechos;
    int n = 0;
    printer::setSurfaceFactory([&]() -> std::unique_ptr<printer::PageSurface> {
        // One surface is made per copy, and the counter breaks the second: n is 0 for the first
        // copy and 1 for the second.
        return std::make_unique<Rota>(n++ == 1, &hechos);
    });
    // Three copies are asked for, so there is still one to come when the second fails.
    printer::setDialogAnswerer([] { return 3; });
    QStringList filas;
    // Two hundred rows are enough to need a second page, without which the broken surface would
    // never throw. They go straight into the grid as tab-separated cells, so no entries have to be
    // posted.
    for (int i = 1; i <= 200; ++i) filas << QStringLiteral("%1\t02/01/2024\tMovimiento\t1,00\t\t1,00").arg(i);
    Form10& m = forms::form<Form10>();
    m.MSFlexGrid1->appendRows(filas);
    window::setModalDriver([](QWidget* w) {
        if (auto* d = qobject_cast<impresion::Dialogo*>(w)) d->Command1->click();
    });
    m.Command1->click();
    // Reset before the first ASSERT, since a failed ASSERT leaves the test at once and would skip
    // it.
    printer::setDialogAnswerer({});
    ASSERT_EQ(boxTexts(), QStringList{"Error: la impresora no responde"});
    // The mask keeps the icon part of the style and drops the button choice in the low four bits.
    EXPECT_EQ(boxes[0].style & 0xF0, msgbox::vbInformation);
    // Two documents and not three: the first copy ended, the second was killed, and the third was
    // never started after the error.
    ASSERT_EQ(hechos.size(), 2u);
    EXPECT_TRUE(hechos[0].ended);
    EXPECT_TRUE(hechos[1].killed);
}

}  // namespace
