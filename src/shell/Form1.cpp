/*
 * Runs the main window: menus, toolbar, year selector, picture board, start-up and shutdown. The
 * constructor builds the widgets with their commands disabled; setCommand and setToolCommand
 * enable an entry when they give it a handler, for this window or for the subsystems registered at
 * the end. Form_Load then reads the settings, shows the window, asks for the company and loads the
 * year into the Module1 globals, which a choice in the year selector fills again. Key presses meet
 * an application-wide event filter before the controls. Closing unloads the other windows in a
 * fixed order and ends through Terminar.
 */
#include "shell/Form1.h"

#include "shell/Compactacion.h"

#include "shell/Avisos.h"
#include "shell/CodigoCtrl.h"
#include "shell/ColorVenc.h"
#include "shell/Colores.h"
#include "shell/Controles.h"
#include "shell/Form27.h"
#include "shell/Form29.h"
#include "shell/Form38.h"
#include "shell/Form43.h"
#include "shell/Form54.h"
#include "shell/Form36.h"
#include "shell/Form65.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/inputs.h"
#include "platform/paths.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QScreen>
#include <memory>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

// ---------------------------------------------------------------------------
// The year selector

bool SelectorAnio::setText(const QString& year) {
    // A year that is not in the list leaves the selection as it was and sends no Click.
    const int i = findText(year);
    if (i < 0) return false;
    setCurrentIndex(i);
    // QComboBox reports activated for a user's choice but not for an index set by code, so Click
    // is sent by hand to run the same handler. It is sent even when the year was already the
    // current one.
    emit Click();
    return true;
}

// Button and Base get the same colour, which lets backColor answer from Button alone.
void SelectorAnio::setBackColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Base, c);
    setPalette(p);
}

QColor SelectorAnio::backColor() const { return palette().color(QPalette::Button); }

// ---------------------------------------------------------------------------
// The menu tree and the toolbar, as the user sees them

const std::vector<Form1::MenuItem>& Form1::menuTree() {
    // Rows stand in display order and the depth alone shapes the tree: a row followed by a deeper
    // one becomes a submenu, as mnuMemoria at 2 does before mnuMemNueva at 3. A caption of "-"
    // makes a separator. The last value is the key that menu, submenu and setCommand look up, and
    // setCommand does nothing for a name that is not here.
    static const std::vector<MenuItem> tree = {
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
    return tree;
}

const std::vector<const char*>& Form1::toolTips() {
    // The position is the button number, counted from 1: "Contabilizar por Imágenes" is fourth,
    // hence button 4 in toolIcon and setToolCommand. An empty text is a separator and uses up a
    // number too, so inserting an entry shifts the numbers of those after it.
    static const std::vector<const char*> tips = {
        "Salir", "Gestión de Cuentas", "", "Contabilizar por Imágenes", "Gestión de Asientos", "Diario",
        "Balance de Sumas y Saldos", "Mayor", "", "Renumerar Asientos", "Vencimientos", "",
        "Movimientos de una Subcuenta", "Totales de Ingresos y Gastos", "", "Avisos", "Calculadora",
        "Acceso a Internet", "", "Ayuda del programa",
    };
    return tips;
}

// ---------------------------------------------------------------------------
// The cover of the picture board: the blue background the welcome window
// tells the user to click, with the emblem in its middle.

namespace {

// Takes its click through a plain callback instead of a signal, so the class needs no Q_OBJECT in
// this source file. The press itself counts, with whichever mouse button.
class Portada : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x1F, 0x4E, 0x9A));
        g.setColorAt(1, QColor(0x0B, 0x2A, 0x5C));
        p.fillRect(rect(), g);
    }
    void mousePressEvent(QMouseEvent*) override {
        if (onClick) onClick();
    }
};

// The emblem: the seven areas of the board as coloured tiles over the name.
QPixmap emblema() {
    // The pixmap is sized in device pixels but painted in logical ones: at a ratio of 1.5 it holds
    // 630 by 255 pixels, while the coordinates below still run over 420 by 170.
    const qreal dpr = qApp->devicePixelRatio();
    QPixmap pm(QSize(420, 170) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor tiles[7] = {QColor(0x8E, 0x44, 0xAD), QColor(0x27, 0xAE, 0x60), QColor(0xE6, 0x7E, 0x22),
                                    QColor(0x16, 0xA0, 0x85), QColor(0xF1, 0xC4, 0x0F), QColor(0x29, 0x80, 0xB9),
                                    QColor(0xC0, 0x39, 0x2B)};
    // Seven tiles of 44 and six gaps of 10 take 368, so the row starts at (420 - 368) / 2 = 26.
    const int side = 44, gap = 10, left = (420 - (7 * side + 6 * gap)) / 2;
    for (int i = 0; i < 7; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(tiles[i]);
        p.drawRoundedRect(QRectF(left + i * (side + gap), 8, side, side), 8, 8);
        p.setPen(Qt::white);
        QFont f(QStringLiteral("Arial"), 14, QFont::Bold);
        p.setFont(f);
        p.drawText(QRectF(left + i * (side + gap), 8, side, side), Qt::AlignCenter, QString::number(i));
    }
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"), 34, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(0, 62, 420, 60), Qt::AlignCenter, QStringLiteral("Norvalta"));
    QFont s(QStringLiteral("Arial"), 11);
    p.setFont(s);
    p.setPen(QColor(0xD6, 0xE4, 0xF5));
    p.drawText(QRectF(0, 122, 420, 30), Qt::AlignCenter, QStringLiteral("Contabilidad visual"));
    return pm;
}

// Takes the button number counted from 1. The numbers without a case, 3, 9, 12, 15 and 19, are the
// separators of toolTips.
QIcon toolIcon(int index) {
    QStyle* st = qApp->style();
    switch (index) {
    case 1: return st->standardIcon(QStyle::SP_DialogCloseButton);
    case 2: return st->standardIcon(QStyle::SP_FileDialogListView);
    case 4: return st->standardIcon(QStyle::SP_DesktopIcon);
    case 5: return st->standardIcon(QStyle::SP_FileDialogNewFolder);
    case 6: return st->standardIcon(QStyle::SP_FileDialogContentsView);
    case 7: return st->standardIcon(QStyle::SP_FileDialogDetailedView);
    case 8: return st->standardIcon(QStyle::SP_DirOpenIcon);
    case 10: return st->standardIcon(QStyle::SP_BrowserReload);
    case 11: return st->standardIcon(QStyle::SP_MessageBoxWarning);
    case 13: return st->standardIcon(QStyle::SP_FileDialogInfoView);
    case 14: return st->standardIcon(QStyle::SP_FileDialogStart);
    case 16: return st->standardIcon(QStyle::SP_MessageBoxInformation);
    case 17: return st->standardIcon(QStyle::SP_ComputerIcon);
    case 18: return st->standardIcon(QStyle::SP_DriveNetIcon);
    case 20: return st->standardIcon(QStyle::SP_DialogHelpButton);
    default: return {};
    }
}

// The classic key code of a key event, -1 for keys without one.
int vbKeyCode(const QKeyEvent* k) {
    const int key = k->key();
    // Keypad digits have codes of their own: 5 on the keypad gives 101, 5 on the main row gives
    // 53. Qt's values for digits and letters already equal the classic codes, so those pass
    // through unchanged.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (k->modifiers() & Qt::KeypadModifier) ? 96 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    // F1 becomes 112 and F12 becomes 123, the two values KeyDown tests for.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return -1;
    }
}

}  // namespace

// ---------------------------------------------------------------------------

std::function<void()> Form1::Terminar = [] { QCoreApplication::exit(0); };

// The order counts: the menus, the strip and the board area must exist before the commands are
// wired, because menu and toolButton give nullptr for what has not been built and some results are
// used here unchecked.
Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Norvalta"));
    buildMenus();
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    buildStrip();
    v->addWidget(Picture3);
    buildBoardArea();
    auto* area = new QWidget(central);
    auto* stack = new QStackedLayout(area);
    // The first widget added to a stacked layout becomes the current one, so the window opens on
    // the cover.
    stack->addWidget(Picture4);
    stack->addWidget(Tablero);
    v->addWidget(area, 1);
    setCentralWidget(central);

    // Kept out of the layouts: ListaBancos gives it a position and raises it above its neighbours.
    List1 = new QListWidget(central);
    List1->setObjectName(QStringLiteral("List1"));
    List1->hide();
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { List1_Click(List1->row(it)); });

    // Both timers fire once per start. Timer3 leaves a second between the choice of company and
    // the welcome; Timer4 takes the bank list away after four seconds.
    Timer3.setSingleShot(true);
    Timer3.setInterval(1000);
    connect(&Timer3, &QTimer::timeout, this, &Form1::Timer3_Timer);
    Timer4.setSingleShot(true);
    Timer4.setInterval(4000);
    connect(&Timer4, &QTimer::timeout, this, &Form1::Timer4_Timer);

    connect(Combo1, &SelectorAnio::Click, this, &Form1::Combo1_Click);
    // activated comes from the user's choice alone, so filling the selector from code does not
    // switch the year.
    connect(Combo1, &QComboBox::activated, Combo1, [this](int) { emit Combo1->Click(); });

    // The commands of this window and of the windows of the shell.
    setCommand(QStringLiteral("mnuSalir"), [this] { Salir(); });
    setToolCommand(1, [this] { Salir(); });
    // The menu entry and the button show one state between them; ConmutarTablero sets both checks
    // from Visto.
    menu(QStringLiteral("mnuImagenes"))->setCheckable(true);
    toolButton(4)->setCheckable(true);
    setCommand(QStringLiteral("mnuImagenes"), [this] { ConmutarTablero(); });
    setToolCommand(4, [this] { ConmutarTablero(); });
    setToolCommand(18, [this] { ListaBancos(); });
    setCommand(QStringLiteral("mnuEliminarP"), [this] { EliminarPresupuesto(); });
    setCommand(QStringLiteral("mnuAcerca"), [] { forms::show<Form27>(); });
    setCommand(QStringLiteral("mnuWeb"), [] { forms::show<Form65>(); });

    setCommand(QStringLiteral("mnuAcceso"), [] { forms::show<Form43>(); });
    setCommand(QStringLiteral("mnuConfiguracion"), [] { forms::show<Form54>(); });
    setCommand(QStringLiteral("mnuCompactar"), [this] { compactacion::mnuCompactar_Click(this); });

    setCommand(QStringLiteral("mnuAyuda2"), [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1820); });
    setToolCommand(20, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1820); });

    // "Buscar..." follows the journal window each time the menu opens.
    connect(submenu(QStringLiteral("mnuContable")), &QMenu::aboutToShow, this,
            [this] { menu(QStringLiteral("mnuBuscarAs"))->setEnabled(Module1::HabilitarBuscar); });

    // These two hooks are set before RegistrarSubsistemas runs, so a subsystem can still put its
    // own in their place.
    CerrarPresentacion = [] { forms::unload<Form29>(); };
    ColorVenc = [this] { venc::ColorVenc(Command4, Command5); };

    // Called once the widgets and the window's own commands are there, so a subsystem can wire an
    // entry or take over one wired above: a second handler replaces the first.
    if (RegistrarSubsistemas) RegistrarSubsistemas(*this);
    // Installed on the application rather than on this window, because a key typed in a child
    // control is delivered to that control first. eventFilter sorts out what belongs here.
    qApp->installEventFilter(this);
    forms::setOwner(this);
}

Form1::~Form1() = default;

void Form1::buildMenus() {
    std::vector<QMenu*> open;  // the submenu being filled at each depth
    const auto& tree = menuTree();
    for (size_t i = 0; i < tree.size(); ++i) {
        const MenuItem& it = tree[i];
        const QString name = QString::fromUtf8(it.name);
        const QString caption = QString::fromUtf8(it.caption);
        // A top-level row becomes a menu even with no rows below it; deeper rows need a deeper
        // successor.
        const bool parent = it.depth == 0 || (i + 1 < tree.size() && tree[i + 1].depth > it.depth);
        // Cuts the chain of open submenus back to the parents of this row. After mnuModDatos at
        // depth 2, mnuSelEmpresa at depth 1 leaves just the Acceso menu open. A row may be at most
        // one level deeper than the row before it: a bigger jump would pad the chain with null
        // menus, and back() would return one.
        open.resize(it.depth);
        QAction* a = nullptr;
        if (parent) {
            QMenu* m = it.depth == 0 ? menuBar()->addMenu(caption) : open.back()->addMenu(caption);
            m->setObjectName(name);
            a = m->menuAction();
            // A submenu is filed twice, as a QMenu for submenu() and, below, as its action for
            // menu().
            menus_[name] = m;
            open.push_back(m);
        } else if (caption == QLatin1String("-")) {
            a = open.back()->addSeparator();
        } else {
            a = open.back()->addAction(caption);
            // Stays grey until wire gives it a handler, so an entry that no one has registered
            // cannot be chosen.
            a->setEnabled(false);
        }
        a->setObjectName(name);
        actions_[name] = a;
    }
}

void Form1::buildStrip() {
    Picture3 = new QWidget(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setAutoFillBackground(true);
    auto* h = new QHBoxLayout(Picture3);
    h->setSpacing(0);

    Toolbar1 = new QToolBar(Picture3);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(24, 24));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    const auto& tips = toolTips();
    for (size_t i = 0; i < tips.size(); ++i) {
        QAction* a;
        if (!*tips[i]) {
            a = Toolbar1->addSeparator();
        } else {
            a = Toolbar1->addAction(toolIcon(int(i) + 1), QString());
            a->setToolTip(QString::fromUtf8(tips[i]));
            a->setEnabled(false);
        }
        a->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        // Separators are stored as well, which keeps the index in tools_ one below the button
        // number.
        tools_.push_back(a);
    }
    Toolbar1->installEventFilter(this);  // a press places the bank list under the pointer
    h->addWidget(Toolbar1);
    h->addSpacing(window::ToPixels(200));

    Combo1 = new SelectorAnio(Picture3);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumContentsLength(6);
    Combo1->setToolTip(QStringLiteral("Ejercicio"));
    h->addWidget(Combo1);
    h->addSpacing(window::ToPixels(50));

    Command4 = new QPushButton(QStringLiteral("C"), Picture3);
    Command5 = new QPushButton(QStringLiteral("P"), Picture3);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command5->setObjectName(QStringLiteral("Command5"));
    Command4->setToolTip(QStringLiteral("Cobros"));
    Command5->setToolTip(QStringLiteral("Pagos"));
    for (QPushButton* b : {Command4, Command5}) {
        b->setFixedWidth(Combo1->sizeHint().height() + 4);
        b->setEnabled(false);
        h->addWidget(b);
    }
    h->addStretch(1);
    // The strip is the toolbar's height and a fifth more, the toolbar centred.
    const int th = Toolbar1->sizeHint().height();
    h->setContentsMargins(4, th / 10, 4, th / 10);
}

void Form1::buildBoardArea() {
    auto* cover = new Portada(this);
    cover->onClick = [this] { Picture4_Click(); };
    Picture4 = cover;
    Picture4->setObjectName(QStringLiteral("Picture4"));
    auto* cv = new QVBoxLayout(Picture4);
    Image2 = new QLabel(Picture4);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(emblema());
    // Presses on the emblem go to the cover beneath it, so a click there opens the board like one
    // on the background.
    Image2->setAttribute(Qt::WA_TransparentForMouseEvents);
    cv->addWidget(Image2, 0, Qt::AlignCenter);

    Tablero = new QWidget(this);
    Tablero->setObjectName(QStringLiteral("Tablero"));
    Tablero->setAutoFillBackground(true);
    QPalette p = Tablero->palette();
    p.setColor(QPalette::Window, QColor(0xD8, 0xE6, 0xF5));
    Tablero->setPalette(p);
}

QAction* Form1::menu(const QString& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

// Finds submenus alone; the name of an ordinary command gives nullptr here, though menu() knows
// it.
QMenu* Form1::submenu(const QString& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

QAction* Form1::toolButton(int index) const {
    return index >= 1 && index <= int(tools_.size()) ? tools_[index - 1] : nullptr;
}

// Gives an action its handler and enables it. The earlier connection, remembered in wired, is cut
// first, so registering twice replaces the handler instead of running both. A null action, from an
// unknown name or number, is passed over. fn must not be empty, since it is called without a test.
static void wire(std::map<QAction*, QMetaObject::Connection>& wired, QAction* a, std::function<void()> fn) {
    if (!a) return;
    auto it = wired.find(a);
    if (it != wired.end()) QObject::disconnect(it->second);
    wired[a] = QObject::connect(a, &QAction::triggered, a, [fn = std::move(fn)] { fn(); });
    a->setEnabled(true);
}

void Form1::setCommand(const QString& name, std::function<void()> fn) { wire(wired_, menu(name), std::move(fn)); }

void Form1::setToolCommand(int index, std::function<void()> fn) { wire(wired_, toolButton(index), std::move(fn)); }

void Form1::setCaption(const QString& word) {
    setWindowTitle(QStringLiteral("Norvalta [") + word + QStringLiteral("] ") + Nombre);
}

// ---------------------------------------------------------------------------
// Commands

void Form1::Salir() { close(); }

void Form1::ConmutarTablero() {
    // Visto is the one state; the button, the menu entry, the visible page and the caption are all
    // set from it, so it has to change first.
    Visto = !Visto;
    toolButton(4)->setChecked(Visto);
    menu(QStringLiteral("mnuImagenes"))->setChecked(Visto);
    // Adding Picture4 to the stack made the area widget its parent, so this layout is the
    // QStackedLayout of the constructor. Wrapping the cover in another widget would make the cast
    // invalid.
    static_cast<QStackedLayout*>(Picture4->parentWidget()->layout())->setCurrentWidget(Visto ? Tablero : Picture4);
    setCaption(Visto ? QStringLiteral("Contabilizar") : QStringLiteral("Principal"));
    HelpContextID = 1530;
}

void Form1::Picture4_Click() {
    if (Visto) return;
    ConmutarTablero();
    // Set after the switch, because ConmutarTablero has just put 1530 there. The help number thus
    // depends on whether the board was opened from the cover or from the command.
    HelpContextID = 1390;
}

void Form1::ListaBancos() {
    // List1 and List2 are emptied and filled together, so a row number in one is the index of its
    // address in the other.
    List1->clear();
    List2.clear();
    int height = 1000;
    for (int i = 0; i <= 7; ++i) {
        const QString slot = QStringLiteral("(%1)").arg(i);
        const QString name = settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Opciones"),
                                                  QStringLiteral("NCCBanco") + slot, QString());
        const QString address = settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Opciones"),
                                                     QStringLiteral("WCCBanco") + slot, QString());
        // A slot counts only with both a name and an address; gaps between filled slots are
        // allowed.
        if (name.trimmed().isEmpty() || address.trimmed().isEmpty()) continue;
        List1->addItem(name);
        List2 << address;
        // The height follows the slot number and not the count of rows: slots 0 and 1 keep 1000,
        // slot 3 gives 1250 and slot 7 gives 2250, even if slots before it were skipped.
        if (i > 1) height = 250 * i + 500;
    }
    if (List1->count() == 0) {
        msgbox::MsgBox(QStringLiteral("Este botón le permite acceder fácilmente a la página web de su Banco u otras que "
                                      "le interesen. Para ello debe introducir antes la dirección de las mismas en el "
                                      "menú Herramientas-Acceso a páginas web."),
                       msgbox::vbInformation);
        return;
    }
    // Brings up the board when the cover is showing and does nothing when the board is already
    // there.
    Picture4_Click();
    const QWidget* area = List1->parentWidget();
    const int top = Picture3->geometry().bottom() + 1;
    const int width = std::min(window::ToPixels(3600), area->width());
    // listLeft_ is where the last press on the toolbar fell, noted by eventFilter. Clamping keeps
    // the list inside the area: with an area 1000 wide and a list 240 wide, a press at 900 places
    // it at 760.
    const int left = std::clamp(listLeft_, 0, std::max(0, area->width() - width));
    List1->setGeometry(left, top, width, std::min(window::ToPixels(height), std::max(0, area->height() - top)));
    // Starting a running timer begins its interval again, so pressing the button once more gives
    // the list a full four seconds.
    Timer4.start();
    List1->show();
    List1->raise();
}

QString Form1::ElegirPresupuesto() {
    return dialogs::GetOpenFileName(this, QString(), QStringLiteral("Presupuesto Norvalta (*.prt)|*.prt|"),
                                    Module1::RutaDatos + QLatin1Char('/') + Module1::CarpetaEmpresa);
}

void Form1::EliminarPresupuesto() {
    const QString path = ElegirPresupuesto();
    if (path.isEmpty()) return;  // cancelled
    const QString file = QFileInfo(path).fileName();
    // Drops the last four characters, the length of ".prt": "Casa.prt" is shown as "Casa". The
    // lower bound of 0 covers a name shorter than that.
    const QString name = file.left(std::max(0, int(file.size()) - 4));
    // The second button, No, is the default, so pressing Enter at once deletes nothing.
    if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea eliminar el Presupuesto ") + name + QStringLiteral("?"),
                       msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    QFile archivo(path);  // its .bak copy stays
    if (!archivo.remove())
        msgbox::MsgBox(QStringLiteral("No se pudo eliminar el Presupuesto ") + name + QStringLiteral("."),
                       msgbox::vbExclamation);
}

void Form1::List1_Click(int row) {
    if (row >= 0 && row < List2.size()) Module1::AbrirWeb(List2[row]);
    List1->hide();
}

void Form1::Timer4_Timer() {
    Timer4.stop();
    List1->hide();
}

bool Form1::KeyDown(int keyCode, int shift) {
    // Exactly Ctrl: with Shift the mask is 3 and with Alt it is 6, and such keys go on to the
    // lines below.
    if (shift == 2) {
        // Ctrl and three digits; Ctrl and any other key is the box's own.
        const codigoctrl::Paso p = codigoctrl::Tecla(CodPer, keyCode);
        if (!p.codigo.isEmpty() && AsTipo) AsTipo(p.codigo);
        return p.tomada;
    }
    // A key pressed without Ctrl breaks off a code half typed, so its digits cannot join a later
    // one.
    CodPer.clear();
    // F12 counts as handled even while no subsystem has supplied ListaPredisenados.
    if (keyCode == 123) {
        if (ListaPredisenados) ListaPredisenados();
        return true;
    }
    if (keyCode == 112) {  // F1: the help of what the window shows
        help::ShowHelp(QString::fromLatin1(help::kHelpPro), HelpContextID);
        return true;
    }
    return false;
}

bool Form1::eventFilter(QObject* o, QEvent* e) {
    // The filter also gets events of objects that are not widgets, so isWidgetType has to come
    // before the cast. Comparing window() leaves the keys of dialogs and other top-level windows
    // alone.
    if (e->type() == QEvent::KeyPress && o->isWidgetType() && static_cast<QWidget*>(o)->window() == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int code = vbKeyCode(k);
        const Qt::KeyboardModifiers m = k->modifiers();
        int shift = (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
        // The press of Ctrl itself may arrive without its own modifier set. Adding the bit sends
        // it down the Ctrl branch of KeyDown instead of the one that clears the digits.
        if (code == 17) shift |= 2;
        // Returning true swallows the key, so the focused control does not get it as well.
        if (code >= 0 && KeyDown(code, shift)) return true;
    } else if (e->type() == QEvent::MouseButtonPress && o->isWidgetType() &&
               (o == Toolbar1 || Toolbar1->isAncestorOf(static_cast<QWidget*>(o)))) {
        // The press lands on one of the toolbar's buttons, a child of it.
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        // Converted to the coordinates of List1's parent, the ones setGeometry uses. The event
        // then goes on, so the button still receives its press.
        listLeft_ = List1->parentWidget()->mapFromGlobal(at).x();
    }
    return QMainWindow::eventFilter(o, e);
}

namespace {

// Runs fn once, when w hides or goes.
class AlCerrarse : public QObject {
public:
    // Listens for both endings, since a widget can be destroyed without a Hide reaching this
    // filter.
    AlCerrarse(QWidget* w, std::function<void()> fn) : w_(w), fn_(std::move(fn)) {
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, this, &AlCerrarse::fin);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == w_ && e->type() == QEvent::Hide) fin();
        // The Hide is only observed; the menu must still receive it.
        return false;
    }

private:
    void fin() {
        // An empty fn_ marks the work as done: a Hide followed by destroyed would otherwise run it
        // twice.
        if (!fn_) return;
        if (w_) w_->removeEventFilter(this);
        auto fn = std::move(fn_);
        fn_ = nullptr;
        // Deleted later because this call may come from the object's own event filter. fn has been
        // moved to a local, so the call below no longer relies on the member.
        deleteLater();
        fn();
    }
    QPointer<QWidget> w_;
    std::function<void()> fn_;
};

// A question of the start-up (the due periodic entries) is answered first:
// the welcome would cover it.
void Bienvenida(QPointer<Form1> principal) {
    // Shows the welcome, or puts it off while something else is open. Each wait ends by calling
    // this function again rather than by showing the window, so both conditions are tested afresh.
    // The QPointer covers a main window that has gone in the meantime.
    if (!principal) return;
    if (window::ModalDepth() > 0) {
        window::WhenNoModal([principal] {
            // The zero timer lets the code that closed the last modal window finish before the
            // next try. With principal as its context, the timer does nothing once the window is
            // gone.
            QTimer::singleShot(0, principal, [principal] { Bienvenida(principal); });
        });
        return;
    }
    // A menu (or list) the user opened meanwhile keeps the click that
    // opened it: the welcome comes once it has closed, after the command
    // chosen in it.
    if (QWidget* menu = QApplication::activePopupWidget()) {
        auto* espera = new AlCerrarse(menu, [principal] {
            QTimer::singleShot(0, principal, [principal] { Bienvenida(principal); });
        });
        // From here the main window owns the watcher and takes it along if the menu has not closed
        // by then.
        espera->setParent(principal);
        return;
    }
    // A missing setting counts as "SI", so the welcome appears until another value is stored.
    if (settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Inicio"), QStringLiteral("Presenta"),
                             QStringLiteral("SI")) == QLatin1String("SI"))
        window::ShowModal(&forms::form<Form36>());
}

}  // namespace

void Form1::Timer3_Timer() {
    Timer3.stop();
    if (CerrarPresentacion) CerrarPresentacion();
    // Lets the presentation disappear from the screen before the modal welcome opens.
    QCoreApplication::processEvents();
    Bienvenida(this);
}

// Fills the Module1 globals from an open year database: last entry number, first and last day,
// closed flag, and the regularisation and closing entries. Returns false when Empresa has no row,
// but the globals are set in that case as well.
bool CargarEjercicio(db::Connection& c) {
    const QVariant max = c.scalar(QStringLiteral("SELECT Max(NAs) AS MaxNAsi FROM Diario"));
    // Max over an empty Diario still gives a row, holding NULL, which is taken as 0.
    Module1::UltimoAsiento = max.isNull() ? 0 : max.toInt();
    auto q = c.prepare(QStringLiteral("SELECT FechaIni, EjCerrado, NAsReg, NAsFin FROM Empresa LIMIT 1"));
    if (!q.step()) {
        // A year without its Empresa row: the calendar year, open, so that no
        // date check runs against the year that was open before.
        Module1::InicioEjercicio = QDate(Module1::EjercicioActual, 1, 1);
        Module1::FinEjercicio = QDate(Module1::EjercicioActual, 12, 31);
        Module1::EjercicioCerrado = false;
        Module1::AsientoRegularizacion = 0;
        Module1::AsientoCierre = 0;
        return false;
    }
    // The first ten characters drop a time of day: "2009-01-01 00:00:00" is read as 2009-01-01.
    // Text that is no ISO date gives an invalid date, and FinEjercicio is then invalid too.
    Module1::InicioEjercicio = QDate::fromString(q.text(0).left(10), Qt::ISODate);
    // A year may start on another day than 1 January: one from 2008-07-01 ends on 2009-06-30.
    Module1::FinEjercicio = Module1::InicioEjercicio.addYears(1).addDays(-1);
    Module1::EjercicioCerrado = q.integer(1) != 0;
    Module1::AsientoRegularizacion = int(q.integer(2));
    Module1::AsientoCierre = int(q.integer(3));
    return true;
}

// If the database does not open, the globals and the selector's colour stay as they were. A
// db::Error from the queries is left to the caller.
void Form1::CargarEjercicioAbierto() {
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;  // it has reported why
    CargarEjercicio(c);
    // Light orange while the year is closed, light green while it is open.
    Combo1->setBackColor(Module1::EjercicioCerrado ? QColor(0xFF, 0xE0, 0xC0) : QColor(0xC0, 0xFF, 0xC0));
}

void Form1::Combo1_Click() {
    const QString text = Combo1->text();
    static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
    // Anything but four digits is ignored, including the empty text of a selector with no choice.
    if (!year.match(text).hasMatch()) return;
    // A named object, so it lasts to the end of the method, through the early return and the
    // processEvents call below.
    const vinculo::Cambiando cambiando;
    // The year becomes current and is saved before its database is opened, so a load that fails
    // does not bring back the previous one.
    Module1::EjercicioActual = text.toInt();
    settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Inicio"), QStringLiteral("Año"), text);
    try {
        CargarEjercicioAbierto();
    } catch (const db::Error&) {
        return;  // the switch ends where it failed, without a message
    }
    if (LlenarImagenes) LlenarImagenes();
    QCoreApplication::processEvents();
    Tablero->setFocus();
}

// The windows that close with the main window, and in which order: 2 to 99
// but the hidden owner, the configuration dialog and the company data, the
// journal options before the journal.
static bool unloadsWithMain(int n) { return n >= 2 && n <= 99 && n != 28 && n != 54 && n != 75; }
// 4.5 slots window 6 between 4 and 5; the others keep their own number as rank.
static double unloadRank(int n) { return n == 6 ? 4.5 : n; }

void Form1::closeEvent(QCloseEvent* e) {
    // The timers stop before the windows go, so that none fires halfway through the unloading.
    // Timer3 and Timer4 are named; the search below reaches timers that are children of this
    // window.
    for (QTimer* t : {&Timer3, &Timer4}) t->stop();
    for (QTimer* t : findChildren<QTimer*>()) t->stop();

    // Unloading one window may destroy another on the list, so the entries are QPointers and each
    // is tested just before its turn.
    std::vector<QPointer<QWidget>> order;
    for (QWidget* w : forms::loaded())
        if (w != this && unloadsWithMain(forms::number(w))) order.emplace_back(w);
    // Stable, so windows with the same number go in the order in which loaded() lists them.
    std::stable_sort(order.begin(), order.end(), [](const QPointer<QWidget>& a, const QPointer<QWidget>& b) {
        return unloadRank(forms::number(a)) < unloadRank(forms::number(b));
    });
    for (const auto& w : order)
        if (w) forms::unload(w.data());
    // The rest go with the program, without their own unload handling.
    for (QWidget* w : forms::loaded())
        if (w != this) forms::discard(w);

    // The close is accepted without a question, so a confirmation would have to come before the
    // unloading above.
    e->accept();
    if (Terminar) Terminar();
}

// ---------------------------------------------------------------------------
// The load

namespace {

QString valor(const char* seccion, const char* clave, const char* def) {
    // The arguments are read as Latin-1 while this source holds UTF-8, so keys given here must be
    // plain ASCII. A key such as "Año" goes to GetSetting directly.
    return settings::GetSetting(QStringLiteral("NorvaltaPro"), QString::fromLatin1(seccion), QString::fromLatin1(clave),
                                QString::fromLatin1(def));
}

// Reads a font size and falls back to 9 when the text is no whole number or not above zero: "12"
// gives 12, while "0" and "8,5" give 9.
int tamano(const char* clave) {
    bool ok = false;
    const int t = valor("Valores", clave, "9").trimmed().toInt(&ok);
    return ok && t > 0 ? t : 9;
}

}  // namespace

// An empty name or a size of 0 or less keeps that part of the present font. Child widgets without
// a font of their own inherit the result; the menu bar is outside the central widget and does not.
void Form1::AplicarFuente(const QString& nombre, int tamano) {
    QFont f = centralWidget()->font();
    if (!nombre.isEmpty()) f.setFamily(nombre);
    if (tamano > 0) f.setPointSize(tamano);
    centralWidget()->setFont(f);
}


void Form1::Form_Load() {
    // Runs the start-up in a fixed order: settings and font before the window is shown, the
    // company before anything that needs its folder or year, and the notices and optional checks
    // last. The hooks are tested before they are called, so a subsystem that supplied none is
    // passed over.
    Entrar = true;
    Ayudante = false;
    Module1::FactorFila = 1.0;
    // Relative file names resolve against the program folder from here on.
    QDir::setCurrent(paths::programFolder());
    settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Valores"), QStringLiteral("DateF76"), QString());
    try {
        Module1::NFuenteVentanas = valor("Valores", "NLetra", "Arial");
        Module1::TFuenteVentanas = tamano("TLetra");
        Module1::NFuenteImpresion = valor("Valores", "NFImprimir", "Arial");
        Module1::TFuenteImpresion = tamano("TFImprimir");
        Module1::ModoArea = valor("Valores", "CArea", "Imagenes");
        AplicarFuente(Module1::NFuenteVentanas, Module1::TFuenteVentanas);

        // With no colour to apply, the palette from the constructor stays.
        if (const auto c = colores::ColorTablero()) {
            for (QWidget* w : {static_cast<QWidget*>(this), Tablero}) {
                QPalette p = w->palette();
                p.setColor(QPalette::Window, *c);
                w->setPalette(p);
            }
        }
        Module1::CambioEuro = 166.386;
        // Formats a number to learn the separator: a Spanish locale gives "3,5" and so false, an
        // English one "3.5" and so true.
        Module1::PuntoDecimal = !QLocale().toString(3.5).contains(QLatin1Char(','));
        inputs::SetPuntoDecimal(Module1::PuntoDecimal);

        // Hidden but not yet unloaded; CerrarPresentacion does that when Timer3 fires or an error
        // ends the load.
        if (forms::isLoaded<Form29>()) forms::form<Form29>().hide();
        show();
        ventana::EncajaEnArea(this);

        // The chooser builds the company list anew.
        const QDir programa(paths::programFolder());
        // The folder is listed and compared without regard to case, because on a case-sensitive
        // file system removing one spelling would miss another, such as NEMP.DAT.
        for (const QString& f : programa.entryList(QDir::Files))
            if (f.compare(QLatin1String("Nemp.dat"), Qt::CaseInsensitive) == 0) QFile::remove(programa.filePath(f));
        QCoreApplication::processEvents();

        if (ElegirEmpresa && ElegirEmpresa() == 0) {
            close();  // the user left the chooser: the program ends
            return;
        }
        // Started after the chooser has returned, so the welcome cannot come up while the user is
        // still choosing.
        Timer3.start();
        if (LlenarImagenes) LlenarImagenes();
        // Both the company folder and a year are needed to find the database; without them the
        // globals keep their values.
        if (!Module1::CarpetaEmpresa.isEmpty() && Module1::EjercicioActual > 0) CargarEjercicioAbierto();
        if (ColorVenc) ColorVenc();
        RevisarAvisos(QDate::currentDate());
        if (ContAsPer) ContAsPer();
        QCoreApplication::processEvents();
        if (BuscarWorpad) BuscarWorpad();
        if (ComprobarVersion) ComprobarVersion();
    } catch (const std::exception& e) {
        // The presentation goes first so that it does not cover the error message.
        if (CerrarPresentacion) CerrarPresentacion();
        controles::MuestraError(e);
    }
}

void Form1::RevisarAvisos(const QDate& hoy) {
    db::Connection c;
    if (Module1::AbrirBavis(c) != 1) return;  // it has reported why
    bool ok = false;
    // A missing setting or one that is no whole number means 7 days. Zero and negative numbers are
    // passed on as they are.
    int dias = valor("Valores", "DiasAv", "7").trimmed().toInt(&ok);
    if (!ok) dias = 7;
    for (const avisos::Aviso& a : avisos::EscanearAvisos(c, hoy, dias)) NuevoAviso(a.Fecha, a.Texto, a.NAviso);
}

// Makes a new Form38 for each notice instead of using the shared instance of forms::form, so
// several can be open side by side. The labels are filled after show(), and the window is not
// deleted here.
Form38* Form1::NuevoAviso(const QDate& Fecha, const QString& Texto, qint64 NA) {
    auto* p = new Form38();
    p->show();
    p->Label2->setText(fmt::formatDate(Fecha, QStringLiteral("Short Date")));
    p->Label3->setText(Texto);
    p->Label4->setText(QString::number(NA));
    return p;
}
