/*
 * Checks the main window: its menus and toolbar against fixed tables, which commands are enabled,
 * and how keys, help, the image board, the bank list and the welcome at start-up behave. The
 * fixture turns settings and program files to a temporary folder and puts recorders in place of
 * message boxes, the help opener and the program's end. Tests then drive the window through
 * actions, sent events or direct calls of its handlers, and compare what was recorded. The hooks
 * and the current year outlive a window, so they are put back after each test. Tests that depend
 * on the year or on the registration of subsystems set them before the first forms::form<Form1>()
 * call.
 */
#include "shell/Form1.h"
#include "shell/Form36.h"
#include "shell/Form65.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/window.h"

#include <QAction>
#include <QMouseEvent>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// One row of the expected tree, in the order a reader goes down it: a row belongs to the nearest
// row above it with a depth one less.
struct Expected {
    // 0 is an entry of the menu bar itself. mnuMemNueva, under mnuMemoria, mnuAnuales and
    // mnuContable, is at 3.
    int depth;
    // UTF-8 text with the & of the keyboard mnemonic; "-" stands for a separator.
    const char* caption;
    // The action's object name, by which commands are looked up and wired. It may hold accents, as
    // mnuGráficos does, so it too is decoded as UTF-8.
    const char* name;
};

// The menu tree as the user must see it, top to bottom.
const Expected kMenu[] = {
    {0, "&Acceso", "mnuEntrada"},
    {1, "&Empresas", "mnuEmpresa"},
    {2, "&Nueva", "mnuNuevaEmp"},
    {2, "Eli&minar", "mnuEliminarEmp"},
    {2, "Modificar datos...", "mnuModDatos"},
    {1, "&Seleccionar Empresa", "mnuSelEmpresa"},
    {1, "Ejer&cicio...", "mnuPeriodo"},
    {1, "-", "mnuRaya1"},
    {1, "Cla&ve de acceso", "mnuAcceso"},
    {1, "-", "mnuRaya2"},
    {1, "&Salir", "mnuSalir"},
    {0, "&Gestión Contable", "mnuContable"},
    {1, "&Gestión de Cuentas", "mnuGC"},
    {1, "&Aparcar Cuentas...", "mnuAparcar"},
    {1, "&Cuentas de IVA", "mnuTipos"},
    {1, "&Sectores", "mnuSector"},
    {1, "Conceptos &Predefinidos", "mnuConceptos"},
    {1, "-", "mnuB2"},
    {1, "&Contabilizar", "mnuContabilizar"},
    {2, "&Directamente", "mnuDirecta"},
    {2, "&Mediante Imágenes", "mnuImagenes"},
    {2, "Mediante Asientos &Prediseñados", "mnuContaPredi"},
    {1, "&Asientos", "mnuAsientos"},
    {2, "&Ver/Modificar", "mnuVerAs"},
    {2, "&Eliminar", "mnuEliminarAs"},
    {2, "&Renumerar...", "mnuRenumAs"},
    {2, "-", "mnuB1"},
    {2, "Asi&entos Periódicos", "mnuAsPer"},
    {2, "Asientos &Prediseñados", "mnuTipo"},
    {1, "Caja del &Día", "mnuCaja"},
    {1, "&Punteo y Casación", "mnuPunteo"},
    {1, "&Vencimientos", "mnuVencimientos"},
    {1, "Inventario y A&mortizaciones", "mnuInventario"},
    {1, "-", "mnuB3"},
    {1, "&Diario", "mnuDiario"},
    {2, "&Ver/Imprimir", "mnuVerDiario"},
    {2, "&Renumerar...", "mnuRenumDiario"},
    {2, "-", "mnuBar10"},
    {2, "Buscar...", "mnuBuscarAs"},
    {1, "&Balance de Sumas y Saldos...", "mnuSaldos"},
    {1, "&Mayor...", "mnuMayorN"},
    {1, "&Cuentas anuales", "mnuAnuales"},
    {2, "Balance de &Situación", "mnuSituacion"},
    {2, "Cuenta de &Pérdidas y Ganancias", "mnuPyG"},
    {2, "M&emoria", "mnuMemoria"},
    {3, "&Nueva", "mnuMemNueva"},
    {3, "-", "mnuPalo1"},
    {3, "Fórmulas", "mnuFormulas"},
    {3, "Ela&borar/Modificar", "mnuMemElaborar"},
    {3, "-", "mnuPalo2"},
    {3, "&Ver/Imprimir", "mnuMemVer"},
    {0, "Con&sultas y productos", "mnuConsultas"},
    {1, "&Movimientos de una Subcuenta...", "mnuMovCta"},
    {1, "&Lista de Ingresos y Gastos...", "mnuMovIyG"},
    {1, "&Totales de Ingresos y Gastos...", "mnuIyG"},
    {1, "Ingresos y Gastos por meses", "mnuIGmeses"},
    {1, "&Comparación entre años", "mnuES"},
    {1, "-", "mnuBarra111"},
    {1, "Fiscales", "mnuFiscales"},
    {2, "Libro de Ingresos", "mnuLIngresos"},
    {2, "Libro de Gastos", "mnuLGastos"},
    {2, "Libro de facturas expedidas", "mnuLExpedidas"},
    {2, "Libro de Facturas recibidas", "mnuLRecibidas"},
    {2, "-", "mnuBarra113"},
    {2, "Modelo 115", "mnuM115"},
    {2, "Modelo 130", "mnuM130"},
    {2, "Modelo 303", "mnuM300"},
    {2, "Modelo 347", "mnuM347"},
    {1, "-", "mnuBarra112"},
    {1, "&Gráficos", "mnuGráficos"},
    {0, "&Presupuestos", "mnuPresupuestos"},
    {1, "&Ver", "mnuAbrir"},
    {1, "-", "mnuBar2"},
    {1, "&Crear", "mnuCrearP"},
    {1, "&Modificar", "mnuModificarP"},
    {1, "&Eliminar", "mnuEliminarP"},
    {0, "&Herramientas", "mnuHerramientas"},
    {1, "&Avisos de Vencimientos", "mnuAviso"},
    {1, "&Calendario de Avisos", "mnuCalendario"},
    {1, "-", "mnuBar1"},
    {1, "Copias de seguridad", "mnuCopia_Seguridad"},
    {2, "Realizar Copia de &seguridad", "mnuCopia"},
    {2, "Restaurar desde Copia", "mnuRestaurar"},
    {1, "&Reorganización de Datos...", "mnuReorganizar"},
    {1, "Compactar Base de datos", "mnuCompactar"},
    {1, "-", "MnuBarra12"},
    {1, "Calc&uladora", "mnuCalculadora"},
    {1, "Acceso a páginas &web", "mnuWeb"},
    {1, "-", "mnulinea1"},
    {1, "Actuali&zar versión del programa", "mnuVersion"},
    {0, "&Opciones", "mnuOp"},
    {1, "&Configuración del programa", "mnuConfiguracion"},
    {1, "Cambiar &Imágenes", "mnuImg"},
    {0, "Ay&uda", "mnuAyuda"},
    {1, "Ay&uda de Norvalta", "mnuAyuda2"},
    {1, "Ayu&da para contabilizar por imágenes", "mnuAyudante"},
    {1, "A&cerca de...", "mnuAcerca"},
};

// The same three values read from the live window; the strings are owned here, while Expected
// points at literals.
struct Flat {
    int depth;
    QString caption, name;
};

// Flattens the tree depth first, each action before its submenu, so that out lines up with kMenu
// index by index: mnuEntrada at 0, mnuEmpresa at 1, mnuNuevaEmp at 2. It appends to out and does
// not clear it.
void walk(const QList<QAction*>& actions, int depth, std::vector<Flat>& out) {
    for (QAction* a : actions) {
        // A separator is written as "-" whatever text the action carries, to match the table.
        out.push_back({depth, a->isSeparator() ? QStringLiteral("-") : a->text(), a->objectName()});
        if (a->menu()) walk(a->menu()->actions(), depth + 1, out);
    }
}

// The application name the settings are stored under; the window finds the values saved by a test
// only under this same name.
const QString kApp = QStringLiteral("NorvaltaPro");

// Holds the recorders and the temporary folder for one test. The lambdas it installs capture this,
// so they must be gone before the fixture is destroyed.
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running with its settings in an unusable
        // folder.
        ASSERT_TRUE(dir.isValid());
        // A folder for each test keeps stored values apart: the "NO" that the welcome test leaves
        // under Presenta would otherwise silence the welcome in later ones.
        settings::setStoreFolder(dir.path());
        paths::setProgramFolder(dir.path());
        // Answers OK at once, as there is no user to close the box, and keeps the text for the
        // test to compare.
        msgbox::setAnswerer([this](const msgbox::Shown& s) {
            boxes << s.text;
            return int(msgbox::vbOK);
        });
        // Keeps only the file name, since the folder differs in each run, joined to the context as
        // in "Norval Pro.chm@1820". Returning true reports the help as opened.
        help::setOpener([this](const QString& path, int context) {
            helpOpened << QStringLiteral("%1@%2").arg(QFileInfo(path).fileName()).arg(context);
            return true;
        });
        // Counts instead of ending the application, which the function put back in TearDown would
        // do.
        Form1::Terminar = [this] { ++ended; };
    }
    void TearDown() override {
        // Windows go first, while the recorders are still in place to answer whatever they do as
        // they close.
        forms::unloadAll();
        // A global that the next test's window would otherwise be built with.
        Module1::EjercicioActual = 0;
        msgbox::setAnswerer({});
        help::setOpener({});
        Form1::Terminar = [] { QCoreApplication::exit(0); };
    }
    // Delivers a key press straight to the widget, with no need of focus or an active window. No
    // release follows, so a test sends Ctrl itself and passes the modifier with each key held
    // under it.
    void key(QWidget* to, int k, Qt::KeyboardModifiers m) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(to, &e);
    }
    QTemporaryDir dir;
    // In order of appearance. Tests compare whole lists or their size, so an unexpected box or
    // help call makes them fail too.
    QStringList boxes, helpOpened;
    int ended = 0;
};

TEST_F(Form1Test, MenuTreeHasEveryCaptionAndNameInOrder) {
    Form1& f = forms::form<Form1>();
    std::vector<Flat> got;
    walk(f.menuBar()->actions(), 0, got);
    const size_t n = sizeof kMenu / sizeof kMenu[0];
    // Stops here on a mismatch, because the loop reads got up to n.
    ASSERT_EQ(got.size(), n);
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(kMenu[i].name);
        EXPECT_EQ(got[i].depth, kMenu[i].depth);
        EXPECT_EQ(got[i].caption, QString::fromUtf8(kMenu[i].caption));
        EXPECT_EQ(got[i].name, QString::fromUtf8(kMenu[i].name));
        // Compares pointers: the lookup by name must give the very action that hangs in the tree.
        EXPECT_EQ(f.menu(QString::fromUtf8(kMenu[i].name)), f.findChild<QAction*>(QString::fromUtf8(kMenu[i].name)));
    }
}

// toolButton counts from 1 and the action list from 0, so toolButton(4) is acts[3]. The positions
// just outside, 0 and 21, give null.
TEST_F(Form1Test, ToolbarHasTwentyButtonsWithTheirTooltips) {
    Form1& f = forms::form<Form1>();
    const QList<QAction*> acts = f.Toolbar1->actions();
    ASSERT_EQ(acts.size(), 20);
    // A null entry marks a separator: positions 3, 9, 12, 15 and 19, which leaves fifteen real
    // buttons.
    const char* tips[20] = {"Salir", "Gestión de Cuentas", nullptr, "Contabilizar por Imágenes",
                            "Gestión de Asientos", "Diario", "Balance de Sumas y Saldos", "Mayor", nullptr,
                            "Renumerar Asientos", "Vencimientos", nullptr, "Movimientos de una Subcuenta",
                            "Totales de Ingresos y Gastos", nullptr, "Avisos", "Calculadora", "Acceso a Internet",
                            nullptr, "Ayuda del programa"};
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(acts[i], f.toolButton(i + 1));
        EXPECT_EQ(acts[i]->isSeparator(), tips[i] == nullptr);
        if (tips[i]) {
            EXPECT_EQ(acts[i]->toolTip(), QString::fromUtf8(tips[i]));
        }
    }
    EXPECT_EQ(f.toolButton(0), nullptr);
    EXPECT_EQ(f.toolButton(21), nullptr);
}

TEST_F(Form1Test, EveryCommandIsEnabledOnceTheProgramIsWired) {
    Module1::EjercicioActual = 2024;  // the annual accounts of the 2007 model
    Form1& f = forms::form<Form1>();
    for (const Expected& e : kMenu) {
        QAction* a = f.menu(QString::fromUtf8(e.name));
        // Entries that open a submenu and separators run no command; the submenus are looked at in
        // the next loop.
        if (a->menu() || a->isSeparator()) continue;
        EXPECT_TRUE(a->isEnabled()) << e.name;
    }
    // A disabled submenu would put its enabled entries out of the user's reach.
    for (QMenu* m : f.findChildren<QMenu*>()) EXPECT_TRUE(m->menuAction()->isEnabled()) << m->objectName().toStdString();
    for (int i = 1; i <= 20; ++i)
        if (!f.toolButton(i)->isSeparator()) {
            EXPECT_TRUE(f.toolButton(i)->isEnabled()) << i;
        }
    EXPECT_TRUE(f.Command4->isEnabled());
    EXPECT_TRUE(f.Command5->isEnabled());
}

TEST_F(Form1Test, TheShellAloneWiresOnlyItsOwnCommands) {
    // The hook is static, so it is saved, emptied only while the window is built, and put back
    // before any check can fail.
    const auto wired = Form1::RegistrarSubsistemas;
    Form1::RegistrarSubsistemas = nullptr;
    Form1& f = forms::form<Form1>();
    Form1::RegistrarSubsistemas = wired;
    EXPECT_TRUE(f.menu(QStringLiteral("mnuSalir"))->isEnabled());
    EXPECT_TRUE(f.menu(QStringLiteral("mnuAcceso"))->isEnabled());
    // Without the registration nobody wires the accounts command, so its menu entry and toolbar
    // button 2 both stay disabled.
    EXPECT_FALSE(f.menu(QStringLiteral("mnuGC"))->isEnabled());
    EXPECT_FALSE(f.toolButton(2)->isEnabled());
}

// 2007 is the last year of this model. Together with the 2024 of the wiring test, it covers both
// sides of the change.
TEST_F(Form1Test, TheAnnualAccountsOfThe1990ModelAreEnabledUpTo2007) {
    Module1::EjercicioActual = 2007;
    Form1& f = forms::form<Form1>();
    EXPECT_TRUE(f.menu(QStringLiteral("mnuSituacion"))->isEnabled());
    EXPECT_TRUE(f.menu(QStringLiteral("mnuPyG"))->isEnabled());
}

TEST_F(Form1Test, LaterWindowsWireTheirCommandsByName) {
    Form1& f = forms::form<Form1>();
    int first = 0, second = 0;
    f.setCommand(QStringLiteral("mnuGC"), [&] { ++first; });
    // Wiring a command also enables its entry, and a disabled action would ignore trigger.
    ASSERT_TRUE(f.menu(QStringLiteral("mnuGC"))->isEnabled());
    f.menu(QStringLiteral("mnuGC"))->trigger();
    f.setCommand(QStringLiteral("mnuGC"), [&] { ++second; });  // replaces, does not add
    f.menu(QStringLiteral("mnuGC"))->trigger();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Toolbar buttons are wired apart from the menu: this raises first to 2 while mnuGC still runs
    // second.
    f.setToolCommand(2, [&] { ++first; });
    f.toolButton(2)->trigger();
    EXPECT_EQ(first, 2);
    // An unknown name must neither crash nor create an entry.
    f.setCommand(QStringLiteral("mnuNoSuchThing"), [] {});  // ignored
}

TEST_F(Form1Test, HelpOpensAtTheWindowsContext) {
    // An empty file is enough, as the recorder looks only at the path it is given.
    QFile chm(QDir(dir.path()).filePath(QStringLiteral("Norval Pro.chm")));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.close();
    Form1& f = forms::form<Form1>();
    f.menu(QStringLiteral("mnuAyuda2"))->trigger();
    f.toolButton(20)->trigger();
    // Showing the board changes the window's context from 1820 to 1530, and F1 must follow the
    // current one.
    f.ConmutarTablero();
    key(&f, Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(helpOpened, QStringList({"Norval Pro.chm@1820", "Norval Pro.chm@1820", "Norval Pro.chm@1530"}));
}

// Pressing Ctrl begins a code, digits typed with Ctrl held gather in CodPer, and the third one
// posts the code and empties it.
TEST_F(Form1Test, CtrlAndThreeDigitsPostThePredefinedEntry) {
    Form1& f = forms::form<Form1>();
    QStringList posted;
    int quickList = 0;
    f.AsTipo = [&](const QString& c) { posted << c; };
    f.ListaPredisenados = [&] { ++quickList; };
    QWidget* to = f.Combo1;  // keys reach the window from whichever control has them

    // Keyboard row, with the held Ctrl key repeating.
    key(to, Qt::Key_Control, Qt::ControlModifier);
    // A held key sends further presses; the repeat must not spoil the code that follows.
    key(to, Qt::Key_Control, Qt::ControlModifier);
    key(to, Qt::Key_1, Qt::ControlModifier);
    key(to, Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(posted.isEmpty());
    key(to, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(posted, QStringList({"123"}));
    // Left full, "123" would run into the digits of the next code.
    EXPECT_TRUE(f.CodPer.isEmpty());

    // Numeric keypad.
    key(to, Qt::Key_Control, Qt::ControlModifier);
    // Keypad digits carry KeypadModifier besides Ctrl, so a test for Ctrl alone as the exact
    // modifier would miss them.
    for (int k : {Qt::Key_4, Qt::Key_0, Qt::Key_7}) key(to, k, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(posted, QStringList({"123", "407"}));

    // F12: with Shift it opens the quick list; with Ctrl it ends the code and opens nothing.
    key(to, Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(quickList, 1);
    key(to, Qt::Key_Control, Qt::ControlModifier);
    key(to, Qt::Key_1, Qt::ControlModifier);
    key(to, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(quickList, 1);
    EXPECT_TRUE(f.CodPer.isEmpty());

    // A letter or a key without Ctrl ends a begun code without a word.
    for (const auto& [k, m] : {std::pair{Qt::Key_A, Qt::ControlModifier}, std::pair{Qt::Key_5, Qt::NoModifier}}) {
        key(to, Qt::Key_Control, Qt::ControlModifier);
        key(to, Qt::Key_1, Qt::ControlModifier);
        key(to, k, m);
        EXPECT_TRUE(f.CodPer.isEmpty());
    }
    // Neither broken code was posted, nor was the "1" cut short by F12, and no box told the user
    // of it.
    EXPECT_EQ(posted, QStringList({"123", "407"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Form1Test, TheBoardToggleSwapsCoverCaptionAndChecks) {
    Form1& f = forms::form<Form1>();
    f.Nombre = QStringLiteral("De Pruebas");
    // Qt reports a child as visible only when its window is shown, so the visibility checks need
    // this.
    f.show();
    EXPECT_FALSE(f.Visto);
    EXPECT_TRUE(f.Picture4->isVisible());

    // The button turns the board on and the menu entry turns it off again, which proves that both
    // share one state and keep each other's check mark in step.
    f.toolButton(4)->trigger();
    EXPECT_TRUE(f.Visto);
    EXPECT_TRUE(f.toolButton(4)->isChecked());
    EXPECT_TRUE(f.menu(QStringLiteral("mnuImagenes"))->isChecked());
    EXPECT_FALSE(f.Picture4->isVisible());
    EXPECT_TRUE(f.Tablero->isVisible());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Contabilizar] De Pruebas"));
    EXPECT_EQ(f.HelpContextID, 1530);

    f.menu(QStringLiteral("mnuImagenes"))->trigger();
    EXPECT_FALSE(f.Visto);
    EXPECT_FALSE(f.toolButton(4)->isChecked());
    EXPECT_FALSE(f.menu(QStringLiteral("mnuImagenes"))->isChecked());
    EXPECT_TRUE(f.Picture4->isVisible());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Principal] De Pruebas"));

    // A click on the cover shows the board; once shown, it does nothing.
    f.Picture4_Click();
    EXPECT_TRUE(f.Visto);
    // Opened by a click on the cover, the board has help context 1390, not the 1530 it gets
    // through the button.
    EXPECT_EQ(f.HelpContextID, 1390);
    f.Picture4_Click();
    EXPECT_TRUE(f.Visto);
}

// Each page is a pair of settings with the same index, name and address. Of the three stored here,
// 0 and 7 are complete and become rows 0 and 1; 3 is left out, and so are the gaps between them.
TEST_F(Form1Test, BankListOffersOnlyPagesWithNameAndAddress) {
    Form1& f = forms::form<Form1>();
    f.resize(1000, 700);
    f.show();
    settings::SaveSetting(kApp, "Opciones", "NCCBanco(0)", " Mi banco ");
    settings::SaveSetting(kApp, "Opciones", "WCCBanco(0)", "https://banco.example");
    settings::SaveSetting(kApp, "Opciones", "NCCBanco(3)", "Sin dirección");
    // Spaces alone count as no address.
    settings::SaveSetting(kApp, "Opciones", "WCCBanco(3)", "   ");
    settings::SaveSetting(kApp, "Opciones", "NCCBanco(7)", "Caja");
    settings::SaveSetting(kApp, "Opciones", "WCCBanco(7)", "https://caja.example");

    // Pressed on its button, the list opens under the pointer.
    QWidget* button = f.Toolbar1->widgetForAction(f.toolButton(18));
    ASSERT_NE(button, nullptr);
    const QPoint at = button->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(button->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A press without its release does not click the button. It only gives the pointer's position,
    // and the trigger below runs the command once.
    QCoreApplication::sendEvent(button, &press);
    f.toolButton(18)->trigger();
    // The button and the list may have different parents, so the point goes through screen
    // coordinates to be compared.
    EXPECT_EQ(f.List1->x(), f.List1->parentWidget()->mapFromGlobal(button->mapToGlobal(at)).x());
    ASSERT_EQ(f.List1->count(), 2);
    EXPECT_EQ(f.List1->item(0)->text(), QStringLiteral(" Mi banco "));  // as stored
    // Addresses stand at the same index as their names in List1, which is how a clicked row finds
    // its page.
    EXPECT_EQ(f.List2, QStringList({"https://banco.example", "https://caja.example"}));
    // 2250 twips at 15 to the pixel make 150.
    EXPECT_EQ(f.List1->height(), 150);  // 250 x 7 + 500 twips
    EXPECT_TRUE(f.List1->isVisible());
    EXPECT_TRUE(f.Visto);  // the board comes up under the list
    EXPECT_TRUE(f.Timer4.isActive());
    EXPECT_EQ(f.Timer4.interval(), 4000);
    EXPECT_TRUE(boxes.isEmpty());

    // Called directly rather than waiting the 4000 ms; the handler hides the list and stops its
    // own timer.
    f.Timer4_Timer();
    EXPECT_FALSE(f.List1->isVisible());
    EXPECT_FALSE(f.Timer4.isActive());

    // A click opens the address of that row and hides the list.
    QStringList opened;
    // Takes the requests meant for the desktop, so no browser starts during the test.
    shell::setInterceptor([&](const shell::Request& r) {
        if (r.kind == u"open") opened << r.target;
        return shell::Answer{};
    });
    f.toolButton(18)->trigger();
    // Row 1 is the page stored under index 7, as the incomplete one has no row.
    f.List1_Click(1);
    EXPECT_FALSE(f.List1->isVisible());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("https://caja.example")));

    // Only web addresses go to the browser.
    f.List2[0] = QStringLiteral("file:///etc/passwd");
    f.List1_Click(0);
    // Still the one from before: the address was refused before any request was made, and the user
    // was told.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(boxes, QStringList({"Error.No se pudo abrir la página web."}));
    // The interceptor holds a reference to opened, so it must go before the test returns.
    shell::setInterceptor({});
}

// The fresh settings folder holds no pages. The button then explains itself and, unlike with
// pages, leaves the board hidden.
TEST_F(Form1Test, BankListWithoutPagesExplainsTheButton) {
    Form1& f = forms::form<Form1>();
    f.show();
    f.toolButton(18)->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Este botón le permite acceder fácilmente")));
    EXPECT_FALSE(f.List1->isVisible());
    EXPECT_FALSE(f.Visto);
}

TEST_F(Form1Test, WelcomeShowsModalUntilSwitchedOff) {
    Form1& f = forms::form<Form1>();
    int splash = 0, shown = 0;
    f.CerrarPresentacion = [&] { ++splash; };
    // Plays the user's part: modal windows are handed to this function instead of waiting for an
    // answer.
    window::setModalDriver([&](QWidget* w) {
        auto* welcome = qobject_cast<Form36*>(w);
        ASSERT_NE(welcome, nullptr);
        ++shown;
        // Ticked only the second time. Start 1 finds no setting and shows it, start 2 shows it and
        // gets the tick, start 3 stays silent: three starts, two welcomes.
        welcome->Check1->setChecked(shown == 2);
        welcome->Command1->click();
    });
    for (int start = 1; start <= 3; ++start) {  // no setting yet, then unticked, then ticked
        // Started so that the handler has a running timer to stop; the call below saves the wait.
        f.Timer3.start();
        f.Timer3_Timer();
        EXPECT_FALSE(f.Timer3.isActive());
    }
    window::setModalDriver({});
    // The splash screen is closed at each start, also when no welcome follows.
    EXPECT_EQ(splash, 3);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(settings::GetSetting(kApp, "Inicio", "Presenta"), QStringLiteral("NO"));
}

// A menu the user opened before the welcome is due keeps the click that
// opened it: the welcome comes once the menu has closed, and after the
// command chosen in it.
TEST_F(Form1Test, TheWelcomeWaitsForAMenuTheUserOpened) {
    Form1& f = forms::form<Form1>();
    f.CerrarPresentacion = [] {};
    f.show();
    QStringList shown;
    window::setModalDriver([&](QWidget* w) {
        // Records the order in which modal windows come up, the welcome under its class name and
        // others under their object name.
        shown << (qobject_cast<Form36*>(w) ? QStringLiteral("Form36") : w->objectName());
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    QMenu* acceso = f.menuBar()->actions().first()->menu();
    ASSERT_NE(acceso, nullptr);
    // popup returns at once, while exec would hold the test until the menu closed.
    acceso->popup(f.mapToGlobal(QPoint(10, 10)));
    ASSERT_EQ(QApplication::activePopupWidget(), acceso);

    f.Timer3.start();
    f.Timer3_Timer();
    // Gives a welcome that was merely posted the chance to show up and fail the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(acceso->isVisible()) << "the welcome closed the menu the user had opened";
    EXPECT_TRUE(shown.isEmpty());

    // The user goes over to the next menu of the bar: still no welcome.
    QMenu* gestion = f.menuBar()->actions().at(1)->menu();
    ASSERT_NE(gestion, nullptr);
    // For a moment no menu is open, as when the pointer moves along the bar; hiding one must not
    // bring the welcome in straight away.
    acceso->hide();
    gestion->popup(f.mapToGlobal(QPoint(80, 10)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());

    // A choice closes it and runs its command, as a menu does on the
    // click; the welcome follows.
    QDialog elegida;
    elegida.setObjectName("Elegida");
    // No events run between the menu closing and the command's window, so a welcome shown directly
    // on closing would come first in the list.
    gestion->hide();
    window::ShowModal(&elegida);
    // The welcome arrives through the event loop, perhaps not in the first round. The limit of
    // three keeps a failure from hanging the test.
    for (int i = 0; i < 3 && shown.size() < 2; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(shown, QStringList({"Elegida", "Form36"}));
    window::setModalDriver({});
}

TEST_F(Form1Test, TheWelcomeWaitsForTheQuestionOfTheStartUp) {
    Form1& f = forms::form<Form1>();
    f.CerrarPresentacion = [] {};
    QStringList shown;
    QDialog pregunta;  // the due periodic entries' question
    pregunta.setObjectName("Form61");
    window::setModalDriver([&](QWidget* w) {
        shown << (qobject_cast<Form36*>(w) ? QStringLiteral("Form36") : w->objectName());
        // Only the question goes on to the steps below; the welcome is just recorded.
        if (w != &pregunta) return;
        // Calls the timer's handler from inside the first question, so the welcome falls due while
        // a modal window is up.
        if (shown.size() == 1) f.Timer3_Timer();  // the second passes while the first question waits
        // Events run with the question still open, and the waiting welcome must not slip through.
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown.contains("Form36"));
    });
    window::ShowModal(&pregunta);
    // The welcome put off by the first question must wait for this one as well, not appear between
    // the two.
    window::ShowModal(&pregunta);  // a second question before the events run
    EXPECT_EQ(shown, QStringList({"Form61", "Form61"}));
    // With no question left, one round of events brings the welcome, once.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QStringList({"Form61", "Form61", "Form36"}));
    window::setModalDriver({});
}

}  // namespace
