/*
 * Drives the budget windows as a user would: the editor Form47, the period dialog Form50 and the
 * comparison view Form49. A budget typed in the editor is saved to a file; the dialog reads the
 * file's year, settles the period and hands path and dates to the view, which fills its grid,
 * prints and exports. Message boxes, file dialogs and printers are replaced by recorders, and
 * answers are queued before the action that asks. Many tests change the open company or year under
 * a loaded form and check what its next action does.
 */
#include "budgets/Comandos.h"
#include "budgets/Form47.h"
#include "budgets/Form49.h"
#include "budgets/Form50.h"
#include "budgets/Presupuesto.h"
#include "budgets/Resalte.h"
#include "calculator/Form32.h"
#include "calculator/Receptores.h"
#include "companies/Seleccion.h"
#include "platform/grid.h"
#include "platform/elastic.h"
#include "platform/inputs.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/printer_layout.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/ComoElSistema.h"
#include "support/Fixture.h"
#include "support/Dicho.h"
#include "support/SegundaEmpresa.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <csignal>
#include <ostream>
#include <sys/resource.h>

using testsupport::Line;

// Lets GoogleTest print QString values; it must be in the namespace Qt's type lives in to be
// found.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Common ground for the window tests: a small chart, two sectors, a counter of beeps and helpers
// that fill the editor through the same methods its controls use.
class Presupuestos : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount("370000101", "Ventas");
        addAccount("370500102", "Servicios");
        addAccount("375900103", "Otros ingresos");
        addAccount("660000104", "Compras");
        addAccount("662100105", "Alquileres");
        addAccount("157200106", "Banco");
        // "Construcciones" has 14 characters, two more than the file's sector field holds, which
        // the saving tests depend on.
        openYear().execute(QStringLiteral("INSERT INTO Sectores (Sector) VALUES ('Norte'), ('Construcciones')"));
        // The hook is static and captures this test object, so TearDown has to clear it before the
        // object goes.
        Form47::Pitido = [this] { ++pitidos; };
        // Registers the entries under which the calculator finds the editor's two amount boxes.
        RegistrarReceptoresPresupuestos();
    }
    // The modal driver goes first, as its function may refer to a test's locals. The forms are
    // unloaded while the beep hook is still valid, and the hook is cleared after them.
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        Form47::Pitido = {};
        NorvaltaTest::TearDown();
    }
    // A file that cannot be opened gives the same empty result as an empty file, so callers also
    // check a size or known content.
    static QByteArray bytes(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The index is set and the click handler then called by hand, as a choice made from code is
    // not a user's click. A name missing from the list gives index -1, no selection.
    static void elige(Form47& e, int i, const char* nombre) {
        e.Combo1[i]->setCurrentIndex(e.Combo1[i]->findText(QString::fromUtf8(nombre)));
        e.Combo1_Click(i);
    }
    // A line of that amount spread over every month equally.
    void linea(Form47& e, int i, const char* nombre, const char* importe) {
        // The order counts: the subaccount is chosen before its amount is typed, and the months
        // are marked before the spread, which fills marked months alone. Marcar is a toggle that
        // looks at January, so it marks the twelve because January is still unmarked here.
        elige(e, i, nombre);
        e.Text1[i]->setText(QString::fromLatin1(importe));
        e.Marcar(i);
        e.RepartirPorIgual(i);
        e.Command1_Click(i);
    }
    // What a refill keeps of it where all but its sector and "Servicios" stand.
    const QStringList obrasConservado = {"Importe anual", "Repartir Importe anual entre los meses",
                                         "Año del Presupuesto", "Nombre del Presupuesto"};
    // "Obras" for 2024 in sector Norte: two income lines, the last on
    // "Servicios", and one expense line.
    void obras(Form47& e) {
    // Income adds up to 1200 + 300 = 1.500,00. Adding "Servicios" last leaves it in the line
    // editor, which is why the notices of the later tests name the subaccount too.
    linea(e, 0, "Ventas", "1200");
    linea(e, 0, "Servicios", "300");
    linea(e, 1, "Compras", "1000");
    e.Text2->setText("2024");
    e.Text3->setText("Obras");
    e.Combo3->setCurrentIndex(e.Combo3->findText("Norte"));
    }
    // "Obras" typed in 2024, then 2025 opened, which lacks "Servicios".
    Form47& obrasTrasCambiarDeEjercicio() {
        // The sector Norte was inserted in the fixture's own year, so 2025 lacks it as well as
        // "Servicios".
        createYear(2025);
        addAccount("370000101", "Ventas", 2025);
        addAccount("660000104", "Compras", 2025);
        Form47& e = forms::form<Form47>();
        obras(e);
        // The year is changed behind the form's back, without telling it, so the form finds out at
        // the next press. Tests using this helper set the year back at their end.
        Module1::EjercicioActual = 2025;
        return e;
    }
    // sendEvent delivers the key at once, so its effect can be checked on return.
    static void tecla(QWidget* w, int key, const QString& texto = QString()) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &e);
    }
    // One refused key adds ten to this count, as the key tests show.
    int pitidos = 0;
};

// While the editor is loaded, creating, modifying and deleting are disabled but viewing a
// comparison stays enabled. Closing the editor enables the three again.
TEST_F(Presupuestos, ElMenuDeshabilitaCrearModificarYEliminarMientrasSeEdita) {
    Form1& f = forms::form<Form1>();
    for (const char* n : {"mnuAbrir", "mnuCrearP", "mnuModificarP", "mnuEliminarP"}) EXPECT_TRUE(f.menu(n)->isEnabled()) << n;
    f.menu("mnuCrearP")->trigger();
    ASSERT_TRUE(forms::isLoaded<Form47>());
    EXPECT_TRUE(Module1::CargadoForm47);
    EXPECT_EQ(forms::form<Form47>().windowTitle(), "Norvalta [Crear Presupuesto]");
    for (const char* n : {"mnuCrearP", "mnuModificarP", "mnuEliminarP"}) EXPECT_FALSE(f.menu(n)->isEnabled()) << n;
    EXPECT_TRUE(f.menu("mnuAbrir")->isEnabled());
    // Closes the editor by its own button, which must also clear the flag that says it is loaded.
    forms::form<Form47>().Command3->click();
    EXPECT_FALSE(Module1::CargadoForm47);
    for (const char* n : {"mnuCrearP", "mnuModificarP", "mnuEliminarP"}) EXPECT_TRUE(f.menu(n)->isEnabled()) << n;

    // "&Modificar" opens the chosen file; "&Ver" hands the chosen path to the period dialog.
    const QString ruta = presupuestos::RutaPresupuesto("Obras");
    presupuestos::PartidaPresupuesto l;
    l.NCuenta = "370000101";
    l.Año = "2024";
    l.ImporteAnual = 10;
    l.Tipo = "I";
    presupuestos::Guardar(ruta, {l});
    // Two file dialogs follow, one for each menu entry, and each takes one of these answers.
    dialogAnswers = {ruta, ruta};
    f.menu("mnuModificarP")->trigger();
    ASSERT_EQ(dialogsAsked.size(), 1u);
    EXPECT_EQ(dialogsAsked[0].filter, "Presupuesto Norvalta (*.prt)|*.prt|");
    Form47& e = forms::form<Form47>();
    e.show();
    EXPECT_EQ(e.Nom, ruta);
    EXPECT_EQ(e.windowTitle(), "Norvalta [Modificar Presupuesto]");
    EXPECT_EQ(e.ContextoAyuda(), 1850);
    // Closed before the next menu entry is triggered, so that the editor does not stay loaded.
    e.close();
    QString visto;
    // The driver is called in place of the dialog's modal loop, which would otherwise wait for a
    // user; it reads the path while the dialog still exists.
    window::setModalDriver([&](QWidget* w) { visto = static_cast<Form50*>(w)->Nom; });
    f.menu("mnuAbrir")->trigger();
    EXPECT_EQ(visto, ruta);
}

TEST_F(Presupuestos, CrearGuardarYVolverACargar) {
    Form47& e = forms::form<Form47>();
    // By name the order is the reverse of the codes, 375900103 before 370500102 before 370000101,
    // so sorting by code would fail here.
    EXPECT_LT(e.Combo1[0]->findText("Otros ingresos"), e.Combo1[0]->findText("Servicios"));  // sorted by name
    EXPECT_LT(e.Combo1[0]->findText("Servicios"), e.Combo1[0]->findText("Ventas"));
    EXPECT_GE(e.Combo1[1]->findText("Compras"), 0);
    // The expense list must not offer an income subaccount.
    EXPECT_LT(e.Combo1[1]->findText("Ventas"), 0);
    EXPECT_EQ(e.Combo3->itemText(0), "");
    EXPECT_EQ(e.Text2->text(), QString::number(QDate::currentDate().year()));
    // The two buttons start with different access keys, ñ and d, so that the keyboard can tell
    // them apart.
    EXPECT_EQ(e.Command1[0]->text(), "A&ñadir");
    EXPECT_EQ(e.Command1[1]->text(), "Aña&dir");

    linea(e, 0, "Ventas", "1200");
    EXPECT_EQ(e.MSFlexGrid1[0]->Rows(), 2);
    // In the list column 0 is the name, 1 the annual amount, 2 the subaccount, 3 the number of
    // months and 4 to 15 the months; column 15 is December.
    EXPECT_EQ(e.MSFlexGrid1[0]->TextMatrix(1, 1), "1.200,00");
    EXPECT_EQ(e.MSFlexGrid1[0]->TextMatrix(1, 2), "370000101");
    EXPECT_EQ(e.MSFlexGrid1[0]->TextMatrix(1, 3), "12");
    EXPECT_EQ(e.MSFlexGrid1[0]->TextMatrix(1, 15), "100,00");
    EXPECT_EQ(e.Label7[0]->text(), "1.200,00 ");
    linea(e, 1, "Compras", "1000");
    e.Text2->setText("2024");
    e.Text3->setText("Obras 2024");
    e.Combo3->setCurrentIndex(e.Combo3->findText("Construcciones"));
    e.Guardar();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    // A successful save closes the editor, so the reference is of no use from here on.
    EXPECT_FALSE(forms::isLoaded<Form47>());
    const QString ruta = presupuestos::RutaPresupuesto("Obras 2024");
    const QByteArray b = bytes(ruta);
    ASSERT_EQ(b.size(), 276);
    EXPECT_EQ(b.mid(0, 13), "3700001012024");
    // The kind follows 9 + 4 + 8 bytes of subaccount, year and annual amount.
    EXPECT_EQ(b.mid(21, 1), "I");
    EXPECT_EQ(b.mid(126, 12), "Construccion");  // 14 characters cut to 12
    EXPECT_EQ(b.mid(138 + 21, 1), "G");
    // Neither a backup nor a temporary file may remain beside the budget.
    EXPECT_EQ(QDir(companyFolder()).entryList({"*.bak", "*.prt.*"}), QStringList());

    // Loaded again: lines, totals, year and name; a cut sector is not in the list.
    Form47& m = forms::form<Form47>();
    // Chosen before loading, to show that a stored sector that matches nothing in the list leaves
    // the choice alone.
    m.Combo3->setCurrentIndex(m.Combo3->findText("Norte"));
    m.Nom = ruta;
    // The timer's handler does the loading of the file named in Nom; the test calls it rather than
    // wait for the timer.
    m.Timer1_Timer();
    ASSERT_EQ(m.MSFlexGrid1[0]->Rows(), 2);
    EXPECT_EQ(m.MSFlexGrid1[0]->TextMatrix(1, 0), "Ventas");
    EXPECT_EQ(m.MSFlexGrid1[0]->TextMatrix(1, 1), "1.200,00");
    EXPECT_EQ(m.MSFlexGrid1[0]->TextMatrix(1, 3), "12");
    // Read back from the file the month is a plain number, "100", whereas the line just added
    // showed "100,00".
    EXPECT_EQ(m.MSFlexGrid1[0]->TextMatrix(1, 4), "100");
    // 1000 over twelve is 83,33 for eleven months, 916,63 in all, and December takes the remaining
    // 83,37.
    EXPECT_EQ(m.MSFlexGrid1[1]->TextMatrix(1, 15), "83,37");
    EXPECT_EQ(m.Label7[1]->text(), "1.000,00 ");
    EXPECT_EQ(m.Text2->text(), "2024");
    EXPECT_EQ(m.Text3->text(), "Obras 2024");
    EXPECT_EQ(m.Combo3->currentText(), "Norte");

    // Saved again unchanged under the same name: asked first, then the same bytes.
    answers = {msgbox::vbNo};
    // Answered No, the save stops and the editor stays open with its lines.
    m.Guardar();
    EXPECT_EQ(boxTexts(), QStringList{"Está seguro de que desea modificar el Presupuesto Obras 2024?"});
    EXPECT_EQ(boxes[0].style & msgbox::vbDefaultButton2, 0);
    ASSERT_TRUE(forms::isLoaded<Form47>());
    // The sector is part of the record; with Norte still chosen the bytes would differ. Cut again
    // to twelve characters, it gives the same file.
    m.Combo3->setCurrentIndex(m.Combo3->findText("Construcciones"));
    m.Guardar();
    EXPECT_FALSE(forms::isLoaded<Form47>());
    EXPECT_EQ(bytes(ruta), b);
}

// Three lines: one normal, one whose subaccount has left the chart and one with an unknown kind.
// The lost one gets no row but its 50 still counts in the total shown, 150,00. Saving writes the
// rows that are there, so it drops out of the file, and the unknown kind is written back as "G".
TEST_F(Presupuestos, UnaCuentaQueYaNoEstaDesapareceYSuImporteCuenta) {
    presupuestos::PartidaPresupuesto a, x;
    a.NCuenta = "370000101";
    a.Año = "2024";
    a.ImporteAnual = 100;
    a.Tipo = "I";
    // Copied while a still holds its year and kind, so the two lines differ in subaccount and
    // amount alone.
    x = a;
    x.NCuenta = "379999999";
    x.ImporteAnual = 50;
    presupuestos::PartidaPresupuesto o = a;
    o.Tipo = "X";  // neither: an expense line
    o.NCuenta = "660000104";
    const QString ruta = presupuestos::RutaPresupuesto("Viejo");
    presupuestos::Guardar(ruta, {a, x, o});
    Form47& e = forms::form<Form47>();
    e.Nom = ruta;
    e.Timer1_Timer();
    EXPECT_EQ(e.MSFlexGrid1[0]->Rows(), 2);
    EXPECT_EQ(e.Label7[0]->text(), "150,00 ");
    EXPECT_EQ(e.MSFlexGrid1[1]->Rows(), 2);
    e.Guardar();
    const std::vector<presupuestos::PartidaPresupuesto> l = presupuestos::Leer(ruta);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].Tipo, "G");
}

// The budget boxes take what the posting boxes take, with their message,
// so that no sum of the comparison wraps.
TEST_F(Presupuestos, ElEditorRechazaImportesMasAlláDelMáximo) {
    // In cents the refused amount is 9.3e18, just above the largest signed 64-bit number, about
    // 9.22e18. The message repeats the text as it was typed, even "1e300".
    Form47& e = forms::form<Form47>();
    elige(e, 0, "Ventas");
    e.Text1[0]->setText("93.000.000.000.000.000");
    e.Marca(0, 0, true);
    e.SetImporteMes(0, 0, "93.000.000.000.000.000");
    e.Command1_Click(0);
    // The annual amount is now exactly the maximum, which passes, so the second message comes from
    // the month.
    e.Text1[0]->setText("999.999.999.999,99");
    e.SetImporteMes(0, 0, "1e300");
    e.Command1_Click(0);
    EXPECT_EQ(boxTexts(), (QStringList{"El importe 93.000.000.000.000.000 supera el máximo de 999.999.999.999,99.",
                                       "El importe 1e300 supera el máximo de 999.999.999.999,99."}));
    EXPECT_EQ(e.MSFlexGrid1[0]->Rows(), 1);
    boxes.clear();
    // The maximum itself is accepted for the year and for the month.
    e.SetImporteMes(0, 0, "999.999.999.999,99");
    e.Command1_Click(0);
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
    EXPECT_EQ(e.MSFlexGrid1[0]->Rows(), 2);

    // Typed into a month of the panel, it is refused there and the month emptied.
    e.Marca(0, 1, true);
    // SetImporteMes just puts the text in the cell; PanelAfterEdit is the handler that judges it,
    // with column 2 for the amount and column 1 for the mark.
    e.SetImporteMes(0, 1, "93.000.000.000.000.000");
    e.PanelAfterEdit(0, 1, 2);
    EXPECT_EQ(boxTexts(), QStringList{"El importe 93.000.000.000.000.000 supera el máximo de 999.999.999.999,99."});
    EXPECT_EQ(e.ImporteMes(0, 1), "");
    EXPECT_FALSE(e.Marcado(0, 1));
}

// The first presses go through the checks in their order: subaccount, amount, marked months, and
// months against the year. Each message shows that the earlier checks were passed.
TEST_F(Presupuestos, ElEditorDeLineasRechazaYCambia) {
    Form47& e = forms::form<Form47>();
    e.Command1_Click(0);
    elige(e, 0, "Ventas");
    e.Command1_Click(0);
    e.Text1[0]->setText("1000");
    e.Command1_Click(0);
    // Three months of 333,33: a cent short.
    for (int m : {0, 1, 2}) {
        e.Marca(0, m, true);
        e.SetImporteMes(0, m, "333,33");
    }
    // 3 × 333,33 is 999,99 against 1000, refused; with 333,34 in the last month the next press
    // adds the line.
    e.Command1_Click(0);
    e.SetImporteMes(0, 2, "333,34");
    e.Command1_Click(0);
    EXPECT_EQ(boxTexts(), (QStringList{"Tiene que seleccionar el nombre de la Cuenta.",
                                       "Tiene que introducir el importe presupuestado para esta Cuenta.",
                                       "No ha marcado ningún mes en que se producirán los ingresos.",
                                       "El reparto por meses es distinto al importe anual presupuestado."}));
    EXPECT_NE(boxes[2].style & msgbox::vbExclamation, 0);
    ASSERT_EQ(e.MSFlexGrid1[0]->Rows(), 2);
    EXPECT_EQ(e.MSFlexGrid1[0]->TextMatrix(1, 3), "3");
    boxes.clear();

    // The same subaccount again in add mode.
    elige(e, 0, "Ventas");
    e.Text1[0]->setText("5");
    e.Marca(0, 0, true);
    e.SetImporteMes(0, 0, "5");
    // In add mode a subaccount that already has a line is refused, so a half holds it once.
    e.Command1_Click(0);
    EXPECT_EQ(boxTexts(), QStringList{"Ya está introducida en el presupuesto la cuenta Ventas."});
    boxes.clear();

    // Double-click loads it; a changed amount turns the button to "&Modificar".
    linea(e, 0, "Servicios", "60");
    // The list's current row picks the line to load; row 1 is "Ventas", the first added.
    e.MSFlexGrid1[0]->setRow(1);
    e.VerReparto(0);
    EXPECT_EQ(e.Combo1[0]->currentText(), "Ventas");
    EXPECT_EQ(e.Text1[0]->text(), "1.000,00");
    EXPECT_TRUE(e.Marcado(0, 2));
    EXPECT_FALSE(e.Marcado(0, 3));
    EXPECT_EQ(e.ImporteMes(0, 2), "333,34");
    // T1 holds the text the box had when it was entered. LostFocus compares against it, so it is
    // set here by hand in place of a focus event.
    e.T1 = e.Text1[0]->text();
    e.Text1[0]->setText("1200");
    e.Text1_LostFocus(0);
    EXPECT_EQ(e.Command1[0]->text(), "&Modificar");
    e.Marcar(0);  // January marked: all unmarked
    EXPECT_FALSE(e.Marcado(0, 0));
    // With the months now unmarked the toggle marks the twelve, and the spread replaces the three
    // old amounts with 100 each.
    e.Marcar(0);
    e.RepartirPorIgual(0);
    e.Command1_Click(0);
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    ASSERT_EQ(e.MSFlexGrid1[0]->Rows(), 3);
    EXPECT_EQ(e.MSFlexGrid1[0]->TextMatrix(1, 1), "1.200,00");  // in its place
    EXPECT_EQ(e.MSFlexGrid1[0]->TextMatrix(1, 3), "12");
    EXPECT_EQ(e.Command1[0]->text(), "&Añadir");
    // 1200 + 60: the changed line replaces its old 1000 in the total instead of adding to it.
    EXPECT_EQ(e.Label7[0]->text(), "1.260,00 ");

    // "Eliminar partida" of the first; the last one too leaves the heading row.
    e.Indice = 0;
    e.FilaP = 1;
    e.EliminarPartida();
    EXPECT_EQ(e.Label7[0]->text(), "60,00 ");
    // The remaining line has moved up to row 1, so the same row number is used again.
    e.FilaP = 1;
    e.EliminarPartida();
    EXPECT_EQ(e.MSFlexGrid1[0]->Rows(), 1);
    EXPECT_EQ(e.Label7[0]->text(), "0,00 ");
    // Removing a line also empties the line editor's choice.
    EXPECT_EQ(e.Combo1[0]->currentIndex(), -1);
}

// Covers completing a month with the rest of the year, the key filter inside the cell, Enter's
// movement and the marks that follow an edited amount.
TEST_F(Presupuestos, ElPanelDeMesesCompletaMarcaYSeMueveConEnter) {
    Form47& e = forms::form<Form47>();
    e.show();
    elige(e, 1, "Compras");
    e.Completar();
    EXPECT_EQ(boxTexts(), QStringList{"No ha introducido el importe anual."});
    boxes.clear();
    e.Text1[1]->setText("1200");
    e.SetImporteMes(1, 0, "300");
    e.Marca(1, 0, true);
    e.Indice = 1;
    // On the panel FilaP is a month counted from 0, here May, which receives 1200 - 300 = 900,00
    // and is marked.
    e.FilaP = 4;
    e.Completar();
    EXPECT_EQ(e.ImporteMes(1, 4), "900,00");
    EXPECT_TRUE(e.Marcado(1, 4));
    EXPECT_EQ(boxTexts(), QStringList{"Distribución mensual completada."});
    boxes.clear();
    // January's 300 and February's 1.000 alone already pass 1200, so nothing is left for June and
    // it stays unmarked.
    e.SetImporteMes(1, 1, "1.000");
    e.FilaP = 5;
    e.Completar();
    EXPECT_FALSE(e.Marcado(1, 5));
    EXPECT_EQ(boxTexts(), QStringList{"Las cantidades mensuales introducidas superan el importe anual presupuestado."});
    boxes.clear();

    // Typing into December: the filter, then Enter edits November.
    e.Borrar(1);
    DataGrid* p = e.VSFlexGrid1[1];
    p->setRow(11);
    p->setCol(2);
    p->setFocus();
    p->edit(p->model()->index(11, 2));
    QLineEdit* ed = p->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(ed);
    tecla(ed, Qt::Key_A, "a");
    // The letter is refused with a beep and does not reach the text; the digits and the point that
    // follow pass without one.
    EXPECT_EQ(pitidos, 10);
    tecla(ed, Qt::Key_5, "5");
    tecla(ed, Qt::Key_Period, ".");
    tecla(ed, Qt::Key_5, "5");
    // The point was typed but the comma is in force, so the filter puts the comma in.
    EXPECT_EQ(ed->text(), "5,5");
    tecla(ed, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(e.ImporteMes(1, 11), "5,5");
    EXPECT_TRUE(e.Marcado(1, 11));
    // December is the last row, so Enter goes to row 10 instead of further down.
    EXPECT_EQ(p->Row(), 10);
    // Zero unmarks; an amount beyond the annual one keeps the mark as it was.
    e.SetImporteMes(1, 11, "0");
    e.PanelAfterEdit(1, 11, 2);
    EXPECT_FALSE(e.Marcado(1, 11));
    // With December at zero, April's 1200 equals the year, and the panel says that the spread is
    // square.
    e.SetImporteMes(1, 3, "1200");
    e.PanelAfterEdit(1, 3, 2);
    EXPECT_TRUE(e.Marcado(1, 3));
    EXPECT_EQ(boxTexts(), QStringList{"Reparto cuadrado con el importe anual."});
    // One cent more makes 1200,01. The message comes and June, unmarked before, remains so.
    e.SetImporteMes(1, 6, "0,01");
    e.PanelAfterEdit(1, 6, 2);
    EXPECT_FALSE(e.Marcado(1, 6));
    EXPECT_EQ(boxTexts().last(), "El reparto excede al importe anual.");
}

// The annual amount, and its even spread, read by the separator in force.
TEST_F(Presupuestos, ElImporteSeLeeConElSeparadorEnVigor) {
    // With the comma in force a point followed by three digits groups thousands, so "1.500" is
    // fifteen hundred, but "1.5" can only be a decimal. With the point in force "12.345" is a
    // decimal and rounds to 12,35. The list shows a comma in both cases.
    const struct {
        const char* texto;
        const char* coma;
        const char* punto;
    } casos[] = {{"1.5", "1,50", "1,50"},
                 {"1.500", "1.500,00", "1,50"},
                 {"12.345", "12.345,00", "12,35"},
                 {"1234.567", "1.234.567,00", "1.234,57"},
                 {"1,5", "1,50", "1,50"}};
    for (bool punto : {false, true}) {
        // Both copies of the setting are changed together, and the form is created anew for each
        // text.
        inputs::SetPuntoDecimal(punto);
        Module1::PuntoDecimal = punto;
        for (const auto& c : casos) {
            forms::unloadAll();
            Form47& e = forms::form<Form47>();
            linea(e, 1, "Compras", c.texto);
            ASSERT_EQ(e.MSFlexGrid1[1]->Rows(), 2) << c.texto << " punto " << punto;
            EXPECT_EQ(e.MSFlexGrid1[1]->TextMatrix(1, 1), QString::fromLatin1(punto ? c.punto : c.coma))
                << c.texto << " punto " << punto;
        }
        EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
    }
    // The fixture's TearDown does not restore the separator, so the test does it here.
    inputs::SetPuntoDecimal(false);
    Module1::PuntoDecimal = false;
}

// The key handlers take the key by reference: setting it to 0 swallows it, and another value
// replaces the character typed.
TEST_F(Presupuestos, TeclasDelImporteYLaCalculadora) {
    Form47& e = forms::form<Form47>();
    e.show();
    int k = 'x';
    e.Text1_KeyPress(0, k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(pitidos, 10);
    k = '.';
    e.Text1_KeyPress(0, k);
    EXPECT_EQ(k, int(inputs::DecimalSeparator().unicode()));
    k = 'a';
    // The year box has its own handler, which refuses letters with the same beeps, so the count
    // goes from 10 to 20.
    e.Text2->KeyPress(k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(pitidos, 20);

    e.Text1[1]->setText("250");
    k = '+';
    // "+" is swallowed too: it opens the calculator with the amount of the box and must not be
    // typed into it.
    e.Text1_KeyPress(1, k);
    EXPECT_EQ(k, 0);
    ASSERT_TRUE(forms::isLoaded<Form32>());
    // The origin is "F47" followed by the index of the box, so the result of "F471" returns to the
    // expense amount and that of "F470" to the income one.
    EXPECT_EQ(forms::form<Form32>().Origen, "F471");
    EXPECT_EQ(forms::form<Form32>().Label1->text(), "250");
    EXPECT_EQ(Module1::ValorCalc[0], 250);
    const calculadora::Receptor* r = calculadora::Buscar("F471");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->abierta());
    // Writing through the entry puts the text in the box as it is, without formatting.
    r->escribir("312,5");
    EXPECT_EQ(e.Text1[1]->text(), "312,5");
    ASSERT_TRUE(calculadora::Buscar("F470"));
    calculadora::Buscar("F470")->escribir("7");
    EXPECT_EQ(e.Text1[0]->text(), "7");
}

// "+" in an empty amount field opens the calculator with an empty display.
TEST_F(Presupuestos, LaCalculadoraDeUnImporteVacioAbreSinNada) {
    Form47& e = forms::form<Form47>();
    e.show();
    // A value left from an earlier use, so that the 0 expected below has to come from the empty
    // box.
    Module1::ValorCalc[0] = 9;
    int k = '+';
    e.Text1_KeyPress(0, k);
    EXPECT_EQ(k, 0);
    ASSERT_TRUE(forms::isLoaded<Form32>());
    EXPECT_EQ(forms::form<Form32>().Label1->text(), "");
    EXPECT_EQ(Module1::ValorCalc[0], 0);
    EXPECT_TRUE(e.Text1[0]->text().isEmpty());
}

// Ticking or unticking a month of a loaded line makes the press a change of
// that line; a mouse-down on either list switches the income list's
// highlight off, and a line added switches its list's on again.
TEST_F(Presupuestos, UnMesMarcadoDeUnaLineaCargadaLaModificaYElResaltado) {
    // A mark is edited in column 1 and reported through PanelAfterEdit. Whether the button turns
    // to "&Modificar" depends on the chosen subaccount already having a line.
    Form47& e = forms::form<Form47>();
    e.show();
    linea(e, 0, "Ventas", "1200");
    linea(e, 1, "Compras", "600");
    for (bool marca : {false, true}) {
        e.MSFlexGrid1[0]->setRow(1);
        e.VerReparto(0);
        // The caption is put back by hand in each round, so "&Modificar" can only come from the
        // tick that follows.
        e.Command1[0]->setText("&Añadir");
        e.Marca(0, 5, marca);
        e.PanelAfterEdit(0, 5, 1);
        EXPECT_EQ(e.Command1[0]->text(), "&Modificar") << marca;
    }
    // A month of a subaccount without a line leaves the button as it is.
    elige(e, 0, "Servicios");
    e.Marca(0, 5, true);
    e.PanelAfterEdit(0, 5, 1);
    EXPECT_EQ(e.Command1[0]->text(), "&Añadir");

    EXPECT_TRUE(e.Resaltada(0));
    e.ListaMouseDown(1, 1, 1);
    EXPECT_FALSE(e.Resaltada(0));
    EXPECT_TRUE(e.Resaltada(1));
    // Off means that the highlight is given the colour of the background; the selection itself is
    // not removed.
    EXPECT_EQ(e.MSFlexGrid1[0]->palette().color(QPalette::Highlight),
              e.MSFlexGrid1[0]->palette().color(QPalette::Base));
    linea(e, 0, "Otros ingresos", "12");
    EXPECT_TRUE(e.Resaltada(0));
    e.ListaMouseDown(0, 1, 1);
    EXPECT_FALSE(e.Resaltada(0));

    // A press on a month panel switches that panel's highlight off for good.
    EXPECT_TRUE(presupuestos::Resaltado(e.VSFlexGrid1[1]));
    e.PanelMouseDown(1, 3, 1);
    EXPECT_FALSE(presupuestos::Resaltado(e.VSFlexGrid1[1]));
    EXPECT_EQ(e.VSFlexGrid1[1]->palette().color(QPalette::HighlightedText),
              e.VSFlexGrid1[1]->palette().color(QPalette::Text));
    EXPECT_TRUE(presupuestos::Resaltado(e.VSFlexGrid1[0]));
    // Choosing a subaccount again does not bring the panel's highlight back, unlike the list's,
    // which returns with a new line.
    elige(e, 1, "Compras");
    EXPECT_FALSE(presupuestos::Resaltado(e.VSFlexGrid1[1]));
}

// The year is checked before the name. The accepted years go from 1990, whose rows get as far as
// the name's messages, to the current year plus three; plus four is refused. Each refusal leaves
// the editor open.
TEST_F(Presupuestos, GuardarCompruebaAñoYNombre) {
    Form47& e = forms::form<Form47>();
    linea(e, 0, "Ventas", "12");
    const int año = QDate::currentDate().year();
    struct Caso {
        QString año, nombre, mensaje;
    } casos[] = {
        {"199", "A", "Por favor, introduzca el año con cuatro cifras."},
        {"1989", "A", "El año debe ser posterior a 1990 e inferior al actual más cuatro."},
        {QString::number(año + 4), "A", "El año debe ser posterior a 1990 e inferior al actual más cuatro."},
        {"1990", "", "Por favor, introduzca el nombre del presupuesto."},
        {"1990", "../fuera", presupuestos::NombreNoValido()},
        {"1990", "a/b", presupuestos::NombreNoValido()},
        {"1990", "   ", presupuestos::NombreNoValido()},
    };
    for (const Caso& c : casos) {
        boxes.clear();
        e.Text2->setText(c.año);
        e.Text3->setText(c.nombre);
        e.Guardar();
        EXPECT_EQ(boxTexts(), QStringList{c.mensaje}) << c.año.toStdString() << c.nombre.toStdString();
        ASSERT_TRUE(forms::isLoaded<Form47>());
    }
    // Both folders are searched, because "../fuera" points outside the company's own.
    EXPECT_EQ(QDir(companyFolder()).entryList({"*.prt"}), QStringList());
    EXPECT_EQ(QDir(dataRoot()).entryList({"*.prt"}), QStringList());
    boxes.clear();
    e.Text2->setText(QString::number(año + 3));
    e.Text3->setText("Ultimo");
    e.Guardar();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(QFileInfo::exists(presupuestos::RutaPresupuesto("Ultimo")));
}

// The old file must survive whole when writing breaks off halfway, and the typed budget must still
// be there to be saved again.
TEST_F(Presupuestos, UnGuardadoQueFallaAMitadDejaElAnteriorByteAByte) {
    const QString ruta = presupuestos::RutaPresupuesto("Obras");
    presupuestos::PartidaPresupuesto l;
    l.NCuenta = "370000101";
    l.Año = "2024";
    l.ImporteAnual = 1;
    l.Tipo = "I";
    presupuestos::Guardar(ruta, {l});
    const QByteArray antes = bytes(ruta);
    Form47& e = forms::form<Form47>();
    // Five lines, so that the new file needs 5 × 138 = 690 bytes and goes beyond the limit set
    // below.
    for (const char* n : {"Ventas", "Servicios", "Otros ingresos"}) linea(e, 0, n, "12");
    for (const char* n : {"Compras", "Alquileres"}) linea(e, 1, n, "24");
    e.Text2->setText("2024");
    e.Text3->setText("Obras");
    // The name exists, so saving asks first; Yes lets it go on to the write that fails.
    answers = {msgbox::vbYes};
    // The disk takes two records and refuses the third.
    rlimit viejo{};
    getrlimit(RLIMIT_FSIZE, &viejo);
    // By default this signal ends the process when a write passes the size limit. Ignored, the
    // write returns an error that the program can handle.
    auto senal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = viejo;
    // 286 bytes: two whole records, 276, and ten bytes of the third.
    lim.rlim_cur = 2 * 138 + 10;
    setrlimit(RLIMIT_FSIZE, &lim);
    e.Guardar();
    // The limit holds for the whole process, so it is lifted before anything else may write a
    // file.
    setrlimit(RLIMIT_FSIZE, &viejo);
    std::signal(SIGXFSZ, senal);
    // The question about replacing the budget and then the error.
    ASSERT_EQ(boxes.size(), 2u) << boxTexts().join('|').toStdString() << bytes(ruta).size() << forms::isLoaded<Form47>();
    EXPECT_TRUE(boxes[1].text.startsWith("Error: ")) << boxes[1].text.toStdString();
    EXPECT_EQ(bytes(ruta), antes);
    // The pattern also catches a temporary or backup name that begins with the budget's.
    EXPECT_EQ(QDir(companyFolder()).entryList({"Obras*"}), QStringList{"Obras.prt"});
    ASSERT_TRUE(forms::isLoaded<Form47>());
    // Three income lines and the heading row.
    EXPECT_EQ(e.MSFlexGrid1[0]->Rows(), 4);
    EXPECT_EQ(e.Text3->text(), "Obras");
    // Saved again, it goes through.
    answers = {msgbox::vbYes};
    e.Guardar();
    EXPECT_EQ(bytes(ruta).size(), 5 * 138);
}

// The budget goes to the printer without a dialog and without being saved first: name and lines
// come from the editor. The expenses half has no line, but its title and total are printed.
TEST_F(Presupuestos, ElPresupuestoSeImprimeDirectoComoLoMuestraElEditor) {
    printer::Recorder impresora;
    Form47& e = forms::form<Form47>();
    linea(e, 0, "Ventas", "12");
    e.Text3->setText("Sin guardar");
    e.Imprimir();
    EXPECT_EQ(impresora.dialogsShown(), 0);
    ASSERT_EQ(impresora.documents().size(), 1u);
    const QStringList t = impresora.documents()[0].texts();
    for (const char* s : {"Presupuesto: Sin guardar", "INGRESOS", "Ventas", "12,00", "TOTAL INGRESOS", "GASTOS", "TOTAL GASTOS"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
}

// A budget typed in one company and left open across a switch to another:
// "Imprimir" prints nothing under the open company's name; it takes the
// lists of the company open, keeps the lines and the sector that company
// has, names what went, and the next press of "Guardar" saves there.
TEST_F(Presupuestos, UnPresupuestoTecleadoSigueTrasCambiarDeEmpresa) {
    const QString otra = QDir(dataRoot()).filePath("Emp002");
    ASSERT_TRUE(QDir().mkpath(otra));
    // The second company starts as a copy of the first and then loses one subaccount and one
    // sector, so the differences the editor must notice are exactly these two.
    for (const QString& n : QDir(companyFolder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(companyFolder()).filePath(n), QDir(otra).filePath(n)));
    {
        db::Connection c(QDir(otra).filePath(QStringLiteral("Norval%1.mdb").arg(kYear)), key());
        c.execute(QStringLiteral("DELETE FROM Cuentas WHERE NCuenta = '370500102'"));
        c.execute(QStringLiteral("DELETE FROM Sectores WHERE Sector = 'Norte'"));
    }
    forms::form<Form1>().LlenarImagenes = {};
    forms::form<Form1>().Combo1->addItem(QString::number(kYear));
    companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {QString::number(kYear)}, false);
    printer::Recorder impresora;
    Form47& e = forms::form<Form47>();
    obras(e);
    // The switch happens with the editor loaded and filled. Boxes raised by the opening itself are
    // cleared next, so the one checked belongs to "Imprimir".
    companies::AbrirEmpresa("Emp002", "Dos", kYear, {QString::number(kYear)}, false);
    boxes.clear();
    e.Imprimir();
    // The first press brings the editor up to date and stops there; printing would need another
    // press.
    EXPECT_TRUE(impresora.documents().empty());
    // The line editor still held "Servicios", the last line added.
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Sector", "Subcuenta"}, obrasConservado, {"Partidas"})});
    ASSERT_TRUE(forms::isLoaded<Form47>());
    EXPECT_EQ(e.MSFlexGrid1[0]->Rows(), 2);
    EXPECT_EQ(e.MSFlexGrid1[0]->TextMatrix(1, 2), "370000101");
    // The 300 of "Servicios" went with its line, so the total falls from 1.500,00 to 1.200,00.
    EXPECT_EQ(e.Label7[0]->text(), "1.200,00 ");
    EXPECT_EQ(e.MSFlexGrid1[1]->Rows(), 2);
    EXPECT_EQ(e.Text3->text(), "Obras");
    EXPECT_LT(e.Combo1[0]->findText("Servicios"), 0);  // the open company's list

    boxes.clear();
    e.Guardar();
    // No question is asked, since the second company has no budget of that name.
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(presupuestos::RutaPresupuesto("Obras")));
    EXPECT_TRUE(presupuestos::RutaPresupuesto("Obras").contains("Emp002"));
    // The path follows the open company, so the bare file name is taken from it and looked for in
    // the first company's folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(companyFolder()).filePath(QFileInfo(presupuestos::RutaPresupuesto("Obras")).fileName())));
}

// "Completar con este mes" pressed after a switch of year, with no click
// into the editor first: it says what the open year kept and fills no month
// on that press.
TEST_F(Presupuestos, CompletarTrasCambiarDeEjercicioSoloDiceLoAbierto) {
    Form47& e = obrasTrasCambiarDeEjercicio();
    // The state of the files under the data root is taken before the press, to show afterwards
    // that it wrote nothing.
    const auto antes = testsupport::HuellasDe({dataRoot()});
    // The month is compared with what it held before, as it may already carry an amount.
    const QString mes = e.ImporteMes(0, 4);
    const bool marcado = e.Marcado(0, 4);
    boxes.clear();
    // Points the command at May of the income half, as a click on the panel would have done.
    e.Indice = 0;
    e.FilaP = 4;
    e.Completar();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Sector", "Subcuenta"}, obrasConservado, {"Partidas"})});
    EXPECT_EQ(testsupport::Cambiados(antes, testsupport::HuellasDe({dataRoot()})), QStringList());
    EXPECT_EQ(e.ImporteMes(0, 4), mes);
    EXPECT_EQ(e.Marcado(0, 4), marcado);
    // The helper left the global year at 2025.
    Module1::EjercicioActual = kYear;
}

// "Eliminar partida" pressed after a switch of year, with no click into the
// editor first: it says what the open year kept and removes no line on that
// press; the next press removes it.
TEST_F(Presupuestos, EliminarPartidaTrasCambiarDeEjercicioSoloDiceLoAbierto) {
    Form47& e = obrasTrasCambiarDeEjercicio();
    // The mouse-down sets the half and the row that the menu entry acts on.
    e.ListaMouseDown(1, 1, 1);  // "Compras", which the open year has
    boxes.clear();
    e.mnuEliminarPar->trigger();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Sector", "Subcuenta"}, obrasConservado, {"Partidas"})});
    // The line and its total are as before; the press was used up by the notice.
    ASSERT_EQ(e.MSFlexGrid1[1]->Rows(), 2);
    EXPECT_EQ(e.MSFlexGrid1[1]->TextMatrix(1, 2), "660000104");
    EXPECT_EQ(e.Label7[1]->text(), "1.000,00 ");
    boxes.clear();
    // The form is now in step with the open year, so the same entry does its work without a box.
    e.mnuEliminarPar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    EXPECT_EQ(e.MSFlexGrid1[1]->Rows(), 1);
    Module1::EjercicioActual = kYear;
}

// A line taken into the line editor after a switch of year, with no click
// into the editor first, by a double-click or by "Ver reparto por meses":
// that gesture only says what the open year kept, and the line the open
// year lacks ("Servicios") shows nowhere; the next gesture takes a line
// that stands.
TEST_F(Presupuestos, UnaPartidaTomadaTrasCambiarDeEjercicioEsDeLoAbierto) {
    testsupport::CajasConBucle(boxes, answers);
    // Gives the middle of the name cell of a row, in the viewport coordinates that the simulated
    // clicks use.
    const auto enFila = [](Form47& e, int fila) { return e.MSFlexGrid1[0]->cellRect(fila, 0).center(); };
    // Two gestures lead to the same loading of a line, and each must pass the same checks, so the
    // body below runs once for each.
    const struct {
        const char* caso;
        std::function<void(Form47&, int)> toma;
    } casos[] = {
        {"double-click", [&](Form47& e, int fila) { testsupport::DobleClicComoElSistema(e.MSFlexGrid1[0]->viewport(), enFila(e, fila)); }},
        {"Ver reparto por meses",
         [&](Form47& e, int fila) {
             // The right click opens the list's menu, and its events must be delivered before the
             // menu can be found as the active popup. The entry is then clicked at its own place
             // in it.
             testsupport::ClicDerechoComoElSistema(e.MSFlexGrid1[0]->viewport(), enFila(e, fila));
             testsupport::EntregarEventos();
             auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_EQ(m, e.mnuPres);
             testsupport::ClicComoElSistema(m, m->actionGeometry(e.mnuReparto).center());
         }},
    };
    // Created once, outside the loop, as both rounds share the same 2025.
    createYear(2025);
    addAccount("370000101", "Ventas", 2025);
    addAccount("660000104", "Compras", 2025);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each round starts in the fixture's year, where "Servicios" and Norte exist and can be
        // chosen.
        Module1::EjercicioActual = kYear;
        Form47& e = forms::show<Form47>();
        obras(e);
        // The line editor left empty: only the gesture fills it.
        e.Borrar(0);
        e.Combo1[0]->setCurrentIndex(-1);
        e.Text1[0]->clear();
        testsupport::EntregarEventos();
        ASSERT_EQ(e.MSFlexGrid1[0]->TextMatrix(2, 0), "Servicios");
        Module1::EjercicioActual = 2025;
        boxes.clear();
        c.toma(e, 2);
        testsupport::EntregarEventos();
        // One box for the whole gesture, although it is made of several mouse events.
        EXPECT_EQ(boxTexts().size(), 1) << boxTexts().join(u'|').toStdString();
        EXPECT_TRUE(boxTexts().value(0).startsWith(testsupport::Dicho())) << boxTexts().value(0).toStdString();
        EXPECT_EQ(e.MSFlexGrid1[0]->Rows(), 2);
        // The line is gone from the list and has not slipped into the line editor either: combo,
        // amount and months are still empty.
        EXPECT_EQ(e.MSFlexGrid1[0]->FindRow("Servicios", 1, 0), -1);
        EXPECT_EQ(e.Combo1[0]->currentIndex(), -1);
        EXPECT_EQ(e.Text1[0]->text(), "");
        for (int m = 0; m < 12; ++m) EXPECT_EQ(e.ImporteMes(0, m), "") << m;

        boxes.clear();
        // Row 1 is "Ventas", which both years have, so this time the gesture loads it: 1200 over
        // twelve gives 100,00 in January.
        c.toma(e, 1);
        testsupport::EntregarEventos();
        EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
        EXPECT_EQ(e.Combo1[0]->currentText(), "Ventas");
        EXPECT_EQ(e.Text1[0]->text(), "1.200,00");
        EXPECT_EQ(e.ImporteMes(0, 0), "100,00");
        // The next round needs an editor that has not yet seen 2025.
        forms::unloadAll();
    }
    Module1::EjercicioActual = kYear;
}

// The editor's subaccount and sector lists are of the open year: across a
// switch of year "Guardar" writes nothing and says what the open year kept.
TEST_F(Presupuestos, UnPresupuestoTecleadoTrasCambiarDeEjercicioNoSeGuardaEnEsaPulsacion) {
    // "Guardar" takes the same course as the other commands: the first press after the switch
    // drops what the open year lacks and reports it, and the files stay untouched. The line of
    // "Ventas" remains, ready for the next press.
    Form47& e = obrasTrasCambiarDeEjercicio();
    const auto antes = testsupport::HuellasDe({dataRoot()});
    boxes.clear();
    e.Guardar();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Sector", "Subcuenta"}, obrasConservado, {"Partidas"})});
    EXPECT_EQ(testsupport::Cambiados(antes, testsupport::HuellasDe({dataRoot()})), QStringList());
    ASSERT_TRUE(forms::isLoaded<Form47>());
    EXPECT_EQ(e.MSFlexGrid1[0]->Rows(), 2);
    EXPECT_EQ(e.MSFlexGrid1[0]->TextMatrix(1, 2), "370000101");
    Module1::EjercicioActual = kYear;
}

// ------------------------------------------------------ period and comparison

class Comparar : public Presupuestos {
protected:
    // Entries and budget cover the four cases of the view: sales of 1300 over a budget of 1200,
    // other income of 50 with no budget, services budgeted with no entries, and purchases of 1200
    // + 100 over a budget of 1000. The purchase of 100 in April is the fourth entry, which a later
    // test picks by its number.
    void SetUp() override {
        Presupuestos::SetUp();
        postEntry(QDate(2024, 4, 10), {Line("157200106", 1300, 0), Line("370000101", 0, 1300)});
        postEntry(QDate(2024, 4, 10), {Line("157200106", 50, 0), Line("375900103", 0, 50)});
        postEntry(QDate(2024, 8, 10), {Line("660000104", 1200, 0), Line("157200106", 0, 1200)});
        postEntry(QDate(2024, 4, 10), {Line("660000104", 100, 0), Line("157200106", 0, 100)});
        presupuestos::PartidaPresupuesto v;
        v.NCuenta = "370000101";
        v.Año = "2024";
        v.ImporteAnual = 1200;
        v.Tipo = "I";
        v.Meses[0] = 12;
        for (int m = 1; m <= 12; ++m) v.Meses[size_t(m)] = 100;
        presupuestos::PartidaPresupuesto s = v;
        s.NCuenta = "370500102";
        presupuestos::PartidaPresupuesto g = v;
        g.NCuenta = "660000104";
        // The annual amount is changed but the months keep the 100 copied from the first line,
        // which shows later which of the two a partial period uses.
        g.ImporteAnual = 1000;
        g.Tipo = "G";
        ruta = presupuestos::RutaPresupuesto("Obras");
        // The order is relied on: a later test takes the expense line as element 2.
        presupuestos::Guardar(ruta, {v, s, g});
    }
    QString ruta;
};

TEST_F(Comparar, ElPeriodoDelAñoDelPresupuestoYSusCorrecciones) {
    Form50& d = forms::form<Form50>();
    d.Nom = ruta;
    // Filling is done by the timer's handler, called directly here; it reads the year from the
    // budget file and limits both pickers to it.
    d.Timer1_Timer();
    EXPECT_EQ(d.windowTitle(), " ");  // no caption text, and not the program's name either
    EXPECT_EQ(d.Option1->text(), "Año completo (2024)");
    EXPECT_EQ(d.Label4->text(), "Obras");
    EXPECT_EQ(d.DTP1->MinDate(), QDate(2024, 1, 1));
    EXPECT_EQ(d.DTP2->MaxDate(), QDate(2024, 12, 31));
    // The pickers are enabled by choosing the second option; until then the period is the whole
    // year.
    d.Option2->click();
    EXPECT_TRUE(d.DTP1->isEnabled());
    // The start is moved back to the first of its month and the end forward to the last of its
    // own. An end before the start goes to the year's last day instead of a month's end.
    d.DTP1->SetValue(QDate(2024, 3, 15));
    d.DTP1_Comprobar();
    EXPECT_EQ(d.DTP1->Value(), QDate(2024, 3, 1));
    d.DTP2->SetValue(QDate(2024, 2, 10));
    d.DTP2_Comprobar();
    EXPECT_EQ(d.DTP2->Value(), QDate(2024, 12, 31));  // before DTP1: back to the year's last day
    d.DTP2->SetValue(QDate(2024, 5, 10));
    d.DTP2_Comprobar();
    EXPECT_EQ(d.DTP2->Value(), QDate(2024, 5, 31));
    EXPECT_EQ(boxTexts(), (QStringList{"El periodo seleccionado debe ser de meses completos",
                                       "La fecha final debe ser mayor que la inicial",
                                       "El periodo seleccionado debe ser de meses completos"}));
    // The dialog fills in the view's fields and starts its timer; the view stays hidden until the
    // timer's handler fills it.
    d.Command1_Click();
    ASSERT_TRUE(forms::isLoaded<Form49>());
    Form49& v = forms::form<Form49>();
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.Nom, "Obras");
    EXPECT_EQ(v.Ruta, ruta);
    // March to May, counted in whole months.
    EXPECT_EQ(v.Per, 3);
    EXPECT_EQ(v.FOrden1, QDate(2024, 3, 1));
    EXPECT_EQ(v.Label4->text(), " Marzo a Mayo");
    EXPECT_TRUE(v.Timer1.isActive());

    // February of a leap year; the whole year chosen between the pickers.
    Form50& d2 = forms::form<Form50>();
    d2.Nom = ruta;
    d2.Llenar();
    d2.Option2->click();
    // The start is still 1 January in this new dialog, so 10 February is a valid end and is moved
    // to the 29th.
    d2.DTP2->SetValue(QDate(2024, 2, 10));
    d2.DTP2_Comprobar();
    EXPECT_EQ(d2.DTP2->Value(), QDate(2024, 2, 29));
    // Picking the year's own first and last day amounts to choosing the whole year: the label
    // becomes " Anual" and the count 12. The view is the same one as before, given new values.
    d2.DTP2->SetValue(QDate(2024, 12, 31));
    d2.Command1_Click();
    EXPECT_EQ(v.Label4->text(), " Anual");
    EXPECT_EQ(v.Per, 12);
}

// The budget's own year decides which database is read, and the open year stays at 2024. A year
// without a database, or four characters that are no year, gives an error box and leaves the
// dialog without a period.
TEST_F(Comparar, UnPresupuestoDeOtroAñoOSinBaseDeDatos) {
    createYear(2023);
    presupuestos::PartidaPresupuesto l;
    l.NCuenta = "370000101";
    l.Año = "2023";
    l.Tipo = "I";
    const QString r23 = presupuestos::RutaPresupuesto("Viejo");
    presupuestos::Guardar(r23, {l});
    Form50& d = forms::form<Form50>();
    d.Nom = r23;
    d.Llenar();
    EXPECT_EQ(d.DTP1->MinDate(), QDate(2023, 1, 1));
    EXPECT_EQ(d.DTP2->MaxDate(), QDate(2023, 12, 31));
    EXPECT_EQ(Module1::EjercicioActual, 2024);
    d.close();

    for (const char* año : {"2019", "../."}) {
        l.Año = QString::fromLatin1(año);
        presupuestos::Guardar(r23, {l});
        boxes.clear();
        Form50& e = forms::form<Form50>();
        e.Nom = r23;
        e.Llenar();
        ASSERT_EQ(boxes.size(), 1u) << año;
        EXPECT_TRUE(boxes[0].text.startsWith("Error: ")) << boxes[0].text.toStdString();
        EXPECT_TRUE(e.isVisible() || forms::isLoaded<Form50>());
        // With no period read the button must not open the view on empty dates.
        e.Command1_Click();  // no period read: refused
        EXPECT_FALSE(forms::isLoaded<Form49>());
        e.close();
    }
    // A failed opening must not leave a new, empty database behind.
    EXPECT_FALSE(QFileInfo::exists(dataRoot() + "/Norval2019.mdb"));
    EXPECT_FALSE(QFileInfo::exists(companyFolder() + "/Norval2019.mdb"));
}

// The view highlights its selection only while the grid has the focus, the
// focus goes back to "&Cancelar" after each layout, and the captions stand
// on the line of their values.
TEST_F(Comparar, LaVistaResaltaSoloConElFocoYLoDevuelveACancelar) {
    Form49& v = forms::form<Form49>();
    for (QLabel* l : {v.Label1[0], v.Label3, v.Label1[2], v.Label1[1]})
        EXPECT_EQ(v.C1Elastic1->Designed(l).top(), 120) << l->text().toStdString();
    v.Nom = "Obras";
    v.Ruta = ruta;
    v.FOrden1 = QDate(2024, 1, 1);
    v.FOrden2 = QDate(2024, 12, 31);
    v.Label4->setText(" Anual");
    // The handler fills the grid and shows the window, and pending events are run so that the
    // focus has settled.
    v.Timer1_Timer();
    QApplication::processEvents();
    DataGrid* g = v.MSFlexGrid1;
    const int total = g->Rows() - 1;
    ASSERT_EQ(g->TextMatrix(total, 0), "Total Gastos");
    // The last row is the current one, so the total's own colours and the selection's meet in the
    // same cells.
    ASSERT_EQ(g->Row(), total);
    // What the current cell is drawn with: its darkest ink and the colour
    // of its background, inside the grid lines and the focus frame.
    struct Dibujo {
        QColor tinta, fondo;
    };
    auto dibujo = [g](int r, int c) {
        // Three pixels are taken off each side, to keep lines and frame out of the measurement.
        const QRect celda = g->cellRect(r, c).adjusted(3, 3, -3, -3);
        const QImage img = g->viewport()->grab(celda).toImage();
        // The background is sampled at the right edge, halfway down; the ink starts at white, so
        // the first darker pixel replaces it.
        Dibujo d{QColor(255, 255, 255), img.pixelColor(img.width() - 1, img.height() / 2)};
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor p = img.pixelColor(x, y);
                // The sum of the three channels serves as brightness, and the lowest one is kept
                // as the ink.
                if (p.red() + p.green() + p.blue() < d.tinta.red() + d.tinta.green() + d.tinta.blue()) d.tinta = p;
            }
        return d;
    };
    // Dark blue ink: no red or green to speak of, much blue.
    auto azul = [](const QColor& c) { return c.blue() - c.red() > 100 && c.blue() - c.green() > 100; };
    const QColor base = g->palette().color(QPalette::Base);

    // Without the focus the total must look like the other rows' cells, blue on the plain
    // background, although it is the current row.
    EXPECT_TRUE(v.Command2->hasFocus());
    EXPECT_FALSE(presupuestos::Resaltado(g));
    Dibujo d = dibujo(total, 0);
    EXPECT_TRUE(azul(d.tinta)) << d.tinta.name().toStdString();
    EXPECT_EQ(d.fondo, base);
    g->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(g->hasFocus());
    EXPECT_TRUE(presupuestos::Resaltado(g));
    d = dibujo(total, 0);
    // The colour is taken from the application's palette and not from the grid's, since the grid's
    // highlight is what gets changed.
    EXPECT_EQ(d.fondo, QApplication::palette(g).color(QPalette::Highlight));
    // Back to a normal window first, so that the new size takes effect and causes a layout.
    v.showNormal();
    v.resize(700, 500);  // a new layout
    QApplication::processEvents();
    EXPECT_TRUE(v.Command2->hasFocus());
    EXPECT_FALSE(presupuestos::Resaltado(g));
    d = dibujo(total, 0);
    EXPECT_TRUE(azul(d.tinta)) << d.tinta.name().toStdString();
    EXPECT_EQ(d.fondo, base);
    for (int k = 1; k < 4; ++k) EXPECT_TRUE(azul(dibujo(total, k).tinta)) << k;
}

// Follows one comparison from the filled grid to paper and to a text file, and then fills it again
// for three months and one sector.
TEST_F(Comparar, LaVistaColoreaOrdenaImprimeYExporta) {
    Form49& v = forms::form<Form49>();
    v.Nom = "Obras";
    v.Ruta = ruta;
    v.FOrden1 = QDate(2024, 1, 1);
    v.FOrden2 = QDate(2024, 12, 31);
    v.Per = 12;
    v.Label4->setText(" Anual");
    v.Timer1_Timer();
    EXPECT_TRUE(v.isVisible());
    DataGrid* g = v.MSFlexGrid1;
    QStringList col0;
    for (int r = 0; r < g->Rows(); ++r) col0 << g->TextMatrix(r, 0);
    // Within each section the rows are sorted by name, and an empty row separates the two.
    EXPECT_EQ(col0, (QStringList{"Subcuenta", "INGRESOS", "Otros ingresos", "Servicios", "Ventas", "Total Ingresos", "",
                                 "GASTOS", "Compras", "Total Gastos"}));
    EXPECT_EQ(v.Label2[0]->text(), "2024");
    EXPECT_EQ(v.Label2[1]->text(), " Obras");
    // The headings' row half as high again as a line, to the pixel.
    EXPECT_NEAR(g->RowHeight(0), g->RowHeight(1) * 1.5, 15);
    EXPECT_EQ(g->TextMatrix(2, 1), "0,00");
    // Orange text marks a subaccount with entries but no budget.
    EXPECT_EQ(g->Cell(DataGrid::flexcpForeColor, 2, 0).value<QColor>(), QColor(255, 128, 0));
    // 1300 - 1200, on green since income above its budget is good.
    EXPECT_EQ(g->TextMatrix(4, 3), "100,00");
    EXPECT_EQ(g->Cell(DataGrid::flexcpBackColor, 4, 3).value<QColor>(), QColor(192, 255, 192));
    EXPECT_EQ(g->Cell(DataGrid::flexcpBackColor, 3, 3).value<QColor>(), QColor(255, 192, 192));  // budget without lines
    // August's 1200 and April's 100, against a budget of 1000: more was spent, so the cell is red
    // although the difference has the same direction as the sales'.
    EXPECT_EQ(g->TextMatrix(8, 2), "1.300,00");
    EXPECT_EQ(g->Cell(DataGrid::flexcpBackColor, 8, 3).value<QColor>(), QColor(255, 192, 192));  // spent more
    // Sales and services, 1200 each. Actual income is 1300 + 50, below that, so the total's cell
    // is red, in a stronger shade than the rows'.
    EXPECT_EQ(g->TextMatrix(5, 1), "2.400,00");
    EXPECT_EQ(g->Cell(DataGrid::flexcpForeColor, 5, 0).value<QColor>(), QColor(0, 0, 192));
    EXPECT_EQ(g->Cell(DataGrid::flexcpBackColor, 5, 3).value<QColor>(), QColor(255, 128, 128));
    EXPECT_EQ(g->Cell(DataGrid::flexcpBackColor, 1, 0).value<QColor>(), QColor(255, 255, 0));
    EXPECT_EQ(g->Row(), g->Rows() - 1);

    // Printed through the printer dialog, one job per copy, from the first subaccount.
    printer::Recorder impresora;
    // Two copies are asked for, and each becomes a document of its own.
    impresora.answerDialog(2);
    v.Imprimir();
    ASSERT_EQ(impresora.documents().size(), 2u);
    const QStringList t = impresora.documents()[1].texts();
    // Printing starts at the first subaccount, so the income title above it is missing while the
    // expenses title, further down, is there.
    EXPECT_FALSE(t.contains("INGRESOS"));
    EXPECT_TRUE(t.contains("GASTOS"));
    EXPECT_TRUE(t.contains("Presupuesto:  Obras"));
    EXPECT_TRUE(t.contains("  Periodo:  Anual"));
    EXPECT_TRUE(impresora.documents()[0].pages[0].find("Otros ingresos")->font.italic);
    // An answer of 0 stands for the dialog cancelled, and no document is added.
    impresora.answerDialog(0);
    v.Imprimir();
    EXPECT_EQ(impresora.documents().size(), 2u);

    // Export as text; an existing file answered No stays as it was.
    const QString txt = QDir(dataRoot()).filePath("comparacion.txt");
    dialogAnswers = {txt};
    // The second filter of the dialog is the text file, and it decides the format that is written.
    dialogFilters = {2};
    v.Exportar();
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_TRUE(texto.contains("Ventas\t1.200,00\t1.300,00\t100,00")) << texto.toStdString();
    dialogAnswers = {txt};
    answers = {msgbox::vbNo};
    // Cut to three bytes as a mark: if the export wrote over the file in spite of the No, its size
    // would change.
    QFile::resize(txt, 3);
    v.Exportar();
    EXPECT_EQ(QFileInfo(txt).size(), 3);
    EXPECT_EQ(dialogsAsked.back().filter, "Archivo de Microsoft Excel (*.xls)|*.xls| Archivo de texto (*.txt)|*.txt|");

    // March to May with a sector: the months' amounts, the sector's lines.
    openYear().execute("UPDATE Diario SET Sector = 'Norte' WHERE NAs = 4");
    // Element 2 is the expense line of the fixture's file; saved alone, it is the whole budget
    // from here on.
    presupuestos::PartidaPresupuesto l = presupuestos::Leer(ruta)[2];
    l.Sector = "Norte";
    presupuestos::Guardar(ruta, {l});
    v.Per = 3;
    v.FOrden1 = QDate(2024, 3, 1);
    v.FOrden2 = QDate(2024, 5, 31);
    v.LlenarAño();
    col0.clear();
    for (int r = 0; r < g->Rows(); ++r) col0 << g->TextMatrix(r, 0);
    // The income entries carry no sector and there are no income lines left, so that section has
    // its title and its total but no rows.
    EXPECT_EQ(col0, (QStringList{"Subcuenta", "INGRESOS", "Total Ingresos", "", "GASTOS", "Compras", "Total Gastos"}));
    // Three months of 100 as the line stores them, and not a quarter of its annual 1000.
    EXPECT_EQ(g->TextMatrix(5, 1), "300,00");
    // April's purchase, the one given the sector; August's lies outside the period.
    EXPECT_EQ(g->TextMatrix(5, 2), "100,00");
    EXPECT_EQ(g->Cell(DataGrid::flexcpBackColor, 5, 3).value<QColor>(), QColor(192, 255, 192));
    EXPECT_EQ(g->TextMatrix(2, 3), "0,00");
    // A total with no difference takes neither the good nor the bad colour.
    for (const QColor& c : {QColor(128, 255, 128), QColor(255, 128, 128)})
        EXPECT_NE(g->Cell(DataGrid::flexcpBackColor, 2, 3).value<QColor>(), c);
    // The sector is shown as the file holds it, filled to twelve characters, after a leading
    // space.
    EXPECT_EQ(v.Label2[2]->text(), " Norte       ");
}

}  // namespace

// The view keeps the company it was filled in: printed after another company
// was opened it closes and says so, printing nothing under the other's name;
// a switch of the open year leaves it standing, since its figures come from
// the budget's own year; data rewritten under it fills it anew first.
TEST_F(Comparar, LaVistaSeImprimeSoloEnLaEmpresaEnQueSeLlenó) {
    const QString otra = QDir(dataRoot()).filePath("Emp002");
    ASSERT_TRUE(QDir().mkpath(otra));
    for (const QString& n : QDir(companyFolder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(companyFolder()).filePath(n), QDir(otra).filePath(n))) << n.toStdString();
    createYear(2025);
    forms::form<Form1>().LlenarImagenes = {};
    companies::AbrirEmpresa(kCompany, "Uno", 2024, {"2024", "2025"});
    // Returns a pointer to the form that the forms registry holds. Once the view closes the
    // pointer is no longer valid, so the test calls this again for a new one.
    auto llena = [this] {
        Form49& v = forms::form<Form49>();
        v.Nom = "Obras";
        v.Ruta = ruta;
        v.FOrden1 = QDate(2024, 1, 1);
        v.FOrden2 = QDate(2024, 12, 31);
        v.Per = 12;
        v.Label4->setText(" Anual");
        v.Timer1_Timer();
        return &v;
    };
    printer::Recorder impresora;
    // Answers the dialog with one copy and gives the texts of the new document, or an empty list
    // if none was printed, so an older document is not taken for a new one.
    auto imprime = [&](Form49* v) {
        impresora.answerDialog(1);
        const size_t antes = impresora.documents().size();
        v->Imprimir();
        return impresora.documents().size() > antes ? impresora.documents().back().texts() : QStringList();
    };

    Form49* v = llena();
    companies::AbrirEmpresa(kCompany, "Uno", 2025, {"2024", "2025"});
    ASSERT_EQ(Module1::EjercicioActual, 2025);
    boxes.clear();
    QStringList t = imprime(v);
    EXPECT_TRUE(boxes.empty());
    // The first text printed is the company's name.
    EXPECT_EQ(t.value(0), "Uno");
    EXPECT_TRUE(t.contains("1.300,00"));
    EXPECT_TRUE(t.contains("Ejercicio: 2024"));

    // Another company.
    companies::AbrirEmpresa("Emp002", "Dos", 2024, {"2024"});
    boxes.clear();
    t = imprime(v);
    EXPECT_TRUE(t.isEmpty()) << t.join('|').toStdString();
    // The view cannot be filled again here, as its budget belongs to the other company, so it
    // closes with a message instead of updating.
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Cerrada("impreso")});
    EXPECT_FALSE(forms::isLoaded<Form49>());

    // Back in the first company: a renumbering moves no figure, so the view
    // prints as it stands.
    companies::AbrirEmpresa(kCompany, "Uno", 2024, {"2024", "2025"});
    v = llena();
    // The change is announced by kind. Entry numbers do not appear in the view, so this kind does
    // not make it stale.
    vinculo::DatosCambiados(vinculo::NumerosDeAsiento);
    boxes.clear();
    t = imprime(v);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(t.contains("1.300,00"));

    // Figures rewritten under it, as a conversion does: filled anew first.
    openYear().execute("UPDATE Diario SET Haber = 2600 WHERE NCuenta = '370000101'");
    vinculo::DatosCambiados(vinculo::NumerosDeSubcuenta | vinculo::Cifras);
    boxes.clear();
    // The first print after the change fills the grid again and says so, with nothing printed. The
    // user sees the new 2.600,00 before the next press puts it on paper.
    t = imprime(v);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {}, {}, "impreso")});
    ASSERT_TRUE(forms::isLoaded<Form49>());
    EXPECT_EQ(v->MSFlexGrid1->TextMatrix(v->MSFlexGrid1->FindRow("Ventas"), 2), "2.600,00");
    t = imprime(v);
    EXPECT_EQ(t.value(0), "Uno");
    EXPECT_TRUE(t.contains("2.600,00"));
}

// With no printer a budget's printouts go to a file named by the budget's
// year, not by the year open when they were printed.
TEST_F(Comparar, SinImpresoraElArchivoLlevaElAñoDelPresupuesto) {
    // With a printer installed the jobs would go to it and no file would appear, so the test does
    // not apply.
    if (!printer::installedPrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    createYear(2025);
    forms::form<Form1>().LlenarImagenes = {};
    companies::AbrirEmpresa(kCompany, "Uno", 2025, {"2024", "2025"});
    ASSERT_EQ(Module1::EjercicioActual, 2025);
    // The general source of the year answers 2025, the open one. Both printouts must put their
    // budget's own year in its place: 2024 for the view and 2026 for the editor.
    printer::setDocumentYear([] { return Module1::EjercicioActual; });
    const QDir documentos(paths::documentsFolder());
    // Lists the PDF files that were not there before, so each printout can be matched with its own
    // file.
    auto nuevos = [&](const QStringList& antes) {
        QStringList n = documentos.entryList({"*.pdf"}, QDir::Files, QDir::Name);
        for (const QString& a : antes) n.removeAll(a);
        return n;
    };

    Form49& v = forms::form<Form49>();
    v.Nom = "Obras";
    v.Ruta = ruta;
    v.FOrden1 = QDate(2024, 1, 1);
    v.FOrden2 = QDate(2024, 12, 31);
    v.Per = 12;
    v.Label4->setText(" Anual");
    v.Timer1_Timer();
    ASSERT_EQ(v.Label2[0]->text(), "2024");
    v.Imprimir();
    const QStringList comparacion = nuevos({});

    Form47& e = forms::form<Form47>();
    linea(e, 0, "Ventas", "12");
    // A year that is neither the open one nor the saved budget's, so the name can only have taken
    // it from the editor's box.
    e.Text2->setText("2026");
    e.Text3->setText("Siguiente");
    e.Imprimir();
    const QStringList presupuesto = nuevos(comparacion);
    // The hook is global and is cleared before the checks, where a failed ASSERT would leave the
    // test early.
    printer::setDocumentYear({});

    ASSERT_EQ(comparacion.size(), 1) << boxTexts().join('|').toStdString();
    // Named by what it is, not by the company it begins with.
    EXPECT_TRUE(comparacion[0].startsWith("Presupuesto Obras, Anual 2024 ")) << comparacion[0].toStdString();
    ASSERT_EQ(presupuesto.size(), 1) << boxTexts().join('|').toStdString();
    EXPECT_TRUE(presupuesto[0].startsWith("Presupuesto Siguiente 2026 ")) << presupuesto[0].toStdString();
    // One notice for each printout that went to a file.
    EXPECT_EQ(boxTexts().filter("No hay ninguna impresora instalada").size(), 2) << boxTexts().join('|').toStdString();
}
