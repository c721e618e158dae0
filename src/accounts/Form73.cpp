/*
 * Keeps the accounts and subaccounts of one area in two grids that share the same place, and lets
 * the user add, rename, search, print or pick from them. A change of area or mode ends in
 * Combo1_Click, which reads the lists from the open year. A click on a row fills the edit boxes
 * and turns Command1 from adding to modifying, while a new code or another account turns it back.
 * Commands on the rows first ask alDia(), and a true answer makes them stop. Opened by
 * AbrirSelector, the window also serves as a picker that hands the chosen subaccount to the caller
 * named in Origen. Much of the order of statements below matters because setting one widget fires
 * a handler that clears others.
 */
#include "accounts/Form73.h"

#include "accounts/avisos.h"
#include "accounts/listados.h"
#include "accounts/selector.h"
#include "accounts/ventana.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QComboBox>
#include <QScrollBar>

#include <optional>

using namespace accounts;
using msgbox::MsgBox;

namespace {

const QString kCerrado = QStringLiteral("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio.");
const QString kAnadir = QStringLiteral("Añadir >>");
// The caption of Command1 is also its state: Command1_Click compares it with this constant to tell
// a rename from an addition, so the button must get exactly this text.
const QString kModificar = QStringLiteral("Modificar >>");

// Design of the list container: the subaccount list alone, or over the
// contact panel, which takes the lower third.
constexpr int kListaAncho = 6960, kListaAlto = 7020, kPanelAlto = 2340;

inputs::TextBox* caja(elastic::Elastic* c, const QString& nombre, int maxLen, int left, int top, int width) {
    auto* t = new inputs::TextBox(c);
    t->setObjectName(nombre);
    t->SetMaxLength(maxLen);
    c->Place(t, left, top, width, 315);
    return t;
}

QComboBox* lista(elastic::Elastic* c, const QString& nombre, int left, int top, int width) {
    auto* b = new QComboBox(c);
    b->setObjectName(nombre);
    c->Place(b, left, top, width, 315);
    return b;
}

// Each grid has two heading rows with equal text, merged into one tall heading, so data starts at
// row 2 and every row test in this file is against 2. Column 2 has width 0 and holds the database
// number of the row, which the code uses as its key.
void encabezar(DataGrid* g, const QString& a, const QString& b) {
    g->setCols(3);
    g->setFixedCols(0);
    g->setFixedRows(2);
    g->setRows(2);
    for (int r = 0; r < 2; ++r) {
        g->setTextMatrix(r, 0, a);
        g->setTextMatrix(r, 1, b);
    }
    g->setMergeCells(DataGrid::flexMergeFixedOnly);
    g->setMergeCol(0, true);
    g->setMergeCol(1, true);
    g->setCell(DataGrid::flexcpFontBold, 0, 0, true, 1, 2);
    g->setCell(DataGrid::flexcpFontSize, 0, 0, 10.0, 1, 2);
    g->setColWidth(2, 0);
    g->setSelectByRow(true);
    g->setSortOnHeadingClick(true);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Data rows only: item i of the result is grid row i + 2, an offset Buscar and BuscarSiguiente add
// back.
QStringList columna(const DataGrid* g, int col) {
    QStringList out;
    for (int r = 2; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
    return out;
}

// An empty text leaves the selection alone, so the caller has to reset the combo first, as
// ObtCliPro does through Blanquear.
void seleccionarTexto(QComboBox* b, const QString& texto) {
    if (texto.isEmpty()) return;
    int i = b->findText(texto);
    if (i < 0) {  // a stored value the list lacks is kept, not lost on the next save
        b->addItem(texto);
        i = b->count() - 1;
    }
    b->setCurrentIndex(i);
}

}  // namespace

Form73::Form73(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Cuentas]"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    build();

    // Loading: headings, the panel's lookup lists, then mode "Subcuentas" on area 0.
    encabezar(FG1, QStringLiteral("Cuenta"), QStringLiteral("Subcuenta"));
    encabezar(FG2, QStringLiteral("Código"), QStringLiteral("Cuenta"));
    db::Connection c;
    if (Module1::AbrirEjercicio(c)) {
        try {
            Combo3->addItems(Provincias(c));
            Combo4->addItems(Paises(c));
        } catch (const std::exception& e) {
            // A failure here is shown but does not stop the window from opening; the lookup lists
            // just lack what could not be read.
            MuestraError(e, msgbox::vbOKOnly);
        }
        c.close();
    }
    // Qt selects the first item when a combo box that was empty gets items, so without this a
    // province and a country would appear chosen before the user touched them.
    Combo3->setCurrentIndex(-1);
    Combo4->setCurrentIndex(-1);
    // The flag silences the handler connected to Combo1, so the lists are read once, by
    // Option2_Click below, and not a first time for the area.
    llenando_ = true;
    Combo1->setCurrentIndex(0);
    llenando_ = false;
    Option2->setChecked(true);
    // setChecked does not emit clicked, the signal the handler is wired to, so the mode has to be
    // started by an explicit call.
    Option2_Click();
}

// Creates the widgets first and connects them last, so nothing fires while they are half built.
// Both grids get the same rectangle, as do Text13 and Combo2, and Text2 and Text1; CambiarModo
// decides which of each pair is visible.
void Form73::build() {
    C1Elastic1 = Contenedor(this, 10200, 8400);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = Banda(C1Elastic1, QStringLiteral("Gestión de Cuentas"), 120, 120, 9960, 555);

    Etiqueta(C1Elastic1, QStringLiteral("Area:"), 240, 840, 600);
    Combo1 = lista(C1Elastic1, QStringLiteral("Combo1"), 840, 780, 3000);
    Combo1->addItems(NombresArea());
    Option1 = new QRadioButton(QStringLiteral("Cuentas"), C1Elastic1);
    Option2 = new QRadioButton(QStringLiteral("Subcuentas"), C1Elastic1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2->setObjectName(QStringLiteral("Option2"));
    C1Elastic1->Place(Option1, 4200, 810, 1300, 255);
    C1Elastic1->Place(Option2, 5600, 810, 1500, 255);

    C1Elastic4 = new elastic::Elastic(C1Elastic1);
    C1Elastic4->setObjectName(QStringLiteral("C1Elastic4"));
    C1Elastic4->SetDesignSize(kListaAncho, kListaAlto);
    C1Elastic1->Place(C1Elastic4, 120, 1260, kListaAncho, kListaAlto);
    FG1 = new DataGrid(C1Elastic4);
    FG2 = new DataGrid(C1Elastic4);
    FG1->setObjectName(QStringLiteral("FG1"));
    FG2->setObjectName(QStringLiteral("FG2"));
    C1Elastic4->Place(FG1, 0, 0, kListaAncho, kListaAlto);
    C1Elastic4->Place(FG2, 0, 0, kListaAncho, kListaAlto);

    // Contact panel.
    C1Elastic3 = new elastic::Elastic(C1Elastic4);
    C1Elastic3->setObjectName(QStringLiteral("C1Elastic3"));
    C1Elastic3->SetDesignSize(kListaAncho, kPanelAlto);
    auto* p = C1Elastic3;
    Etiqueta(p, QStringLiteral("Nombre"), 60, 90, 800);
    Label1 = Etiqueta(p, QString(), 900, 60, 6000, 315);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    Etiqueta(p, QStringLiteral("NIF"), 60, 500, 800);
    Text3 = caja(p, QStringLiteral("Text3"), 12, 900, 440, 1500);
    Etiqueta(p, QStringLiteral("Tfnº 1"), 2550, 500, 700);
    Text8 = caja(p, QStringLiteral("Text8"), 12, 3300, 440, 1500);
    Etiqueta(p, QStringLiteral("Tfnº 2"), 4950, 500, 600);
    Text9 = caja(p, QStringLiteral("Text9"), 12, 5550, 440, 1350);
    Etiqueta(p, QStringLiteral("Domicilio"), 60, 880, 800);
    Text4 = caja(p, QStringLiteral("Text4"), 30, 900, 820, 3600);
    Etiqueta(p, QStringLiteral("C. P."), 4650, 880, 800);
    Text6 = caja(p, QStringLiteral("Text6"), 5, 5550, 820, 1350);
    Etiqueta(p, QStringLiteral("Municipio"), 60, 1260, 800);
    Text5 = caja(p, QStringLiteral("Text5"), 20, 900, 1200, 2200);
    Etiqueta(p, QStringLiteral("Provincia"), 3250, 1260, 800);
    Combo3 = lista(p, QStringLiteral("Combo3"), 4050, 1200, 2850);
    Etiqueta(p, QStringLiteral("País"), 60, 1640, 800);
    Combo4 = lista(p, QStringLiteral("Combo4"), 900, 1580, 2200);
    Etiqueta(p, QStringLiteral("Contacto"), 3250, 1640, 800);
    Text10 = caja(p, QStringLiteral("Text10"), 25, 4050, 1580, 2850);
    Etiqueta(p, QStringLiteral("Observaciones"), 60, 2020, 1350);
    Text12 = caja(p, QStringLiteral("Text12"), 50, 1450, 1960, 5450);
    // The panel starts at 7020 - 2340 = 4680, the height MostrarPanel gives FG1 while the panel is
    // visible, so the two meet without overlapping.
    C1Elastic4->Place(C1Elastic3, 0, kListaAlto - kPanelAlto, kListaAncho, kPanelAlto);

    // Edit boxes: the same places in both modes.
    Label2 = Etiqueta(C1Elastic1, QString(), 7320, 1260, 2760);
    Label3 = Etiqueta(C1Elastic1, QString(), 7320, 1980, 2760);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Text13 = caja(C1Elastic1, QStringLiteral("Text13"), 3, 7320, 1530, 900);
    Combo2 = lista(C1Elastic1, QStringLiteral("Combo2"), 7320, 1530, 2760);
    Text2 = caja(C1Elastic1, QStringLiteral("Text2"), 60, 7320, 2250, 2760);
    Text1 = caja(C1Elastic1, QStringLiteral("Text1"), 30, 7320, 2250, 2760);

    Command1 = Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("Añadir  >>"), 7320, 2760, 2760, 420);
    Command3 = Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Eliminar"), 7320, 3600, 2760);
    Command4 = Boton(C1Elastic1, QStringLiteral("Command4"), QStringLiteral("I&mprimir"), 7320, 4080, 2760);
    Command7 = Boton(C1Elastic1, QStringLiteral("Command7"), QStringLiteral("&Seleccionar"), 7320, 4560, 2760);
    Command5 = Boton(C1Elastic1, QStringLiteral("Command5"), QStringLiteral("Ay&uda"), 7320, 7320, 2760);
    Command6 = Boton(C1Elastic1, QStringLiteral("Command6"), QStringLiteral("&Salir"), 7320, 7800, 2760);
    Command1->setEnabled(false);

    mnuCTS = new QMenu(QStringLiteral("Cuentas"), this);
    mnuCopiarCtas = mnuCTS->addAction(QStringLiteral("Copiar"));
    mnuSeleccionar = mnuCTS->addAction(QStringLiteral("Seleccionar"));
    mnuGPS = new QMenu(QStringLiteral("Grupos"), this);
    mnuCopiar = mnuGPS->addAction(QStringLiteral("Copiar"));
    mnuCopiarCtas->setObjectName(QStringLiteral("mnuCopiarCtas"));
    mnuSeleccionar->setObjectName(QStringLiteral("mnuSeleccionar"));
    mnuCopiar->setObjectName(QStringLiteral("mnuCopiar"));

    // Wiring.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] {
        if (!llenando_) Combo1_Click();
    });
    // Wired to clicked and not to toggled, so the setChecked in CambiarModo does not call it
    // again.
    connect(Option1, &QRadioButton::clicked, this, &Form73::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form73::Option2_Click);
    // A row loads on a left click; the right button only opens the menus.
    connect(FG1, &DataGrid::Click, this, [this] { if (boton_ == 1) FG1_Click(); });
    connect(FG2, &DataGrid::Click, this, [this] { if (boton_ == 1) FG2_Click(); });
    // The button is remembered for the Click handler above. The current row moves for any button,
    // so that the menu's "Seleccionar" acts on the row under the pointer; the heading rows are
    // left out.
    connect(FG1, &DataGrid::MouseDown, this, [this](int boton, int, int, int) {
        boton_ = boton;
        if (FG1->MouseRow() >= 2) FG1->setRow(FG1->MouseRow());
    });
    connect(FG2, &DataGrid::MouseDown, this, [this](int boton, int, int, int) { boton_ = boton; });
    connect(FG1, &DataGrid::ContextMenu, this, [this](const QPoint& at) { mnuCTS->popup(at); });
    connect(FG2, &DataGrid::ContextMenu, this, [this](const QPoint& at) { mnuGPS->popup(at); });
    connect(mnuCopiarCtas, &QAction::triggered, this, [this] {
        if (!alDia()) FG1->CopyToClipboard();
    });
    connect(mnuCopiar, &QAction::triggered, this, [this] {
        if (!alDia()) FG2->CopyToClipboard();
    });
    connect(mnuSeleccionar, &QAction::triggered, this, &Form73::Command7_Click);
    connect(Command1, &QPushButton::clicked, this, &Form73::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form73::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form73::Command4_Click);
    connect(Command7, &QPushButton::clicked, this, &Form73::Command7_Click);
    connect(Command5, &QPushButton::clicked, this,
            [this] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), ModoCuentas() ? 1430 : 1940); });
    connect(Command6, &QPushButton::clicked, this, &Form73::close);

    // A changed name invalidates the last hit, so the next F3 searches from the top. The button
    // needs both an account and a name; its caption is not touched, so a rename in progress stays
    // a rename.
    Text1->Change = [this] {
        HayCambios = true;
        FilaBuscada = 0;
        EstadoBoton(Combo2->currentIndex() >= 0 && !Text1->text().isEmpty());
    };
    // Setting k to 0 swallows the key. Enter goes straight to Command1_Click, whether or not the
    // button is enabled, so the checks there and in the methods it calls cannot rely on the
    // button's state.
    Text1->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Command1_Click();
            return;
        }
        if (AreaCliPro(Area()) && (k == 225 || k == 233 || k == 237 || k == 243 || k == 250)) {
            k = 0;
            MsgBox(QStringLiteral("Por favor no ponga acentos en las áreas SE DEBE ni NOS DEBEN."), msgbox::vbInformation);
        }
    };
    Text1->installEventFilter(this);
    // An account needs a name and a code of exactly three characters: with "43" typed the button
    // stays disabled, with "430" and a name it is enabled.
    Text2->Change = [this] {
        HayCambios = true;
        EstadoBoton(!Text2->text().isEmpty() && Text13->text().size() == 3);
    };
    Text2->KeyPress = [this](int& k) {
        if (k != 13) return;
        k = 0;
        Command1_Click();
    };
    // A new code means a new account, so the name goes and the button returns to adding. Code that
    // fills both boxes must therefore set Text13 first, then Text2, and the button after them.
    Text13->Change = [this] {
        Text2->clear();
        EstadoBoton(false, kAnadir);
    };
    Text13->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Text2->setFocus();
            return;
        }
        // Digits pass, and so do the control codes up to 9, which include backspace (8) and tab
        // (9); without them the box could not be corrected.
        if ((k >= '0' && k <= '9') || (k >= 0 && k <= 9)) return;
        k = 0;
        for (int i = 0; i < 10; ++i) QApplication::beep();
    };
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { Combo2_Change(); });
    Combo2->installEventFilter(this);
    Combo3->installEventFilter(this);

    // The panel: any change marks the row changed; Enter moves on.
    const std::vector<std::pair<inputs::TextBox*, QWidget*>> siguiente = {
        {Text3, Text4}, {Text4, Text5}, {Text5, Text6}, {Text6, Combo3}, {Text8, Text9}, {Text9, Text10}, {Text10, Text12}};
    for (auto* t : {Text3, Text4, Text5, Text6, Text8, Text9, Text10, Text12}) t->Change = [this] { HayCambios = true; };
    for (auto [t, s] : siguiente)
        t->KeyPress = [s](int& k) {
            if (k != 13) return;
            k = 0;
            s->setFocus();
        };
    connect(Combo3, &QComboBox::currentIndexChanged, this, [this] { HayCambios = true; });
    Text3->LostFocus = [this] { Text3_LostFocus(); };

    FG1->installEventFilter(this);
    FG2->installEventFilter(this);
}

// ------------------------------------------------------------- opening

void Form73::AbrirDesdeMenu() { forms::show<Form73>(); }

// Opens the one instance of this window for a caller that wants a subaccount. An area outside 0 to
// 6 leaves the area as it is. For an origin that is not modal the window is just shown; otherwise
// the call lasts until the pick is over, and a window that was already open is then put back.
void Form73::AbrirSelector(const QString& origen, int area) {
    Form73& f = forms::form<Form73>();
    if (!selector::Modal(origen)) {
        if (area >= 0 && area < 7) f.Combo1->setCurrentIndex(area);
        f.Origen = origen;
        forms::show(f);
        return;
    }
    // Open as a working window: it is shown modal for the pick (a window
    // changes its modality only while hidden) and comes back as it was,
    // with its caller, once the pick is done.
    struct Trabajo {
        QRect geometria;
        Qt::WindowStates estado;
        int area;
        bool cuentas;
        QString origen;
    };
    // Stays empty when the window was not visible; after the pick there is then nothing to
    // restore.
    std::optional<Trabajo> trabajo;
    if (f.isVisible()) {
        // normalGeometry gives the size of the unmaximised window, so a maximised one also gets
        // its former normal size back.
        trabajo = Trabajo{f.normalGeometry(), f.windowState(), f.Area(), f.ModoCuentas(), Origen};
        f.hide();
    }
    if (area >= 0 && area < 7) f.Combo1->setCurrentIndex(area);
    f.Origen = origen;
    window::ShowModal(&f);
    if (!trabajo) return;
    Form73& w = forms::form<Form73>();  // the pick may have unloaded it
    // click() is used because it emits the signal that reloads the lists, which setChecked would
    // not do. The area follows only if it differs, through the Combo1 handler, which reads the
    // lists again.
    if (w.ModoCuentas() != trabajo->cuentas) (trabajo->cuentas ? w.Option1 : w.Option2)->click();
    if (w.Area() != trabajo->area) w.Combo1->setCurrentIndex(trabajo->area);
    // The pick put its own origin here and Command7_Click empties it on success, so the earlier
    // caller has to be written back.
    Origen = trabajo->origen;
    w.setGeometry(trabajo->geometria);
    w.setWindowState(trabajo->estado);
    if (trabajo->estado & Qt::WindowMinimized) w.show();
    else forms::show(w);
}

// ----------------------------------------------------------- lists

bool Form73::alDia() { return vinculo_.PuestaAlDia([this] { return ponerAlDia(); }); }

// Reads the lists again and puts back what was typed. Everything is copied first, because Borrar
// and Combo1_Click empty the fields. The restoring follows the handlers: the account before
// Editada and the panel, since Combo2_Change clears those, and the button and HayCambios last,
// since the text handlers change them.
vinculo::Recuento Form73::ponerAlDia() {
    // The customer's or supplier's data, to put back as typed.
    auto texto = [](const QWidget* w) {
        if (auto* t = dynamic_cast<const inputs::TextBox*>(w)) return t->text();
        return static_cast<const QComboBox*>(w)->currentText();
    };
    // Holds text boxes and combo boxes only; the helper above and the restoring loop treat
    // whatever is not a TextBox as a QComboBox.
    QWidget* const ficha[] = {Text3, Text8, Text9, Text4, Text6, Text5, Combo3, Text10, Text12};
    // What was typed or chosen, to put back where the open chart has it.
    const QString grupo = Combo2->currentData().toString(), nombreGrupo = Combo2->currentText();
    const QString t1 = Text1->text(), t2 = Text2->text(), t13 = Text13->text();
    const QString editada = Editada;
    // The name is looked up before the reload, while the old rows still stand. Number and name are
    // both compared later, because the same number may belong to another subaccount in the chart
    // now open.
    const int filaEditada = editada.isEmpty() ? -1 : FilaDeNumero(editada);
    const QString nombreEditada = filaEditada >= 2 ? FG1->TextMatrix(filaEditada, 1) : QString();
    const QString boton = Command1->text();
    const bool activo = Command1->isEnabled(), cambios = HayCambios;
    std::vector<QString> valores;
    for (const QWidget* w : ficha) valores.push_back(texto(w));
    return vinculo::RecontarVentana(this, [&] {
        Borrar();
        // Stays empty unless the same subaccount is found again below. Modificar writes nothing
        // with an empty Editada, so a row that is gone cannot be renamed by mistake.
        Editada.clear();
        Combo1_Click();
        if (ModoCuentas()) {
            // An account picked from the list stays only where the open
            // chart has it under that code and name; one being typed stays.
            bool cabe = boton != kModificar;
            for (int r = 2; !cabe && r < FG2->Rows(); ++r)
                cabe = FG2->TextMatrix(r, 0) == t13 && FG2->TextMatrix(r, 1) == t2;
            if (!cabe) return;
            // The code goes first, because its Change handler empties Text2.
            Text13->setText(t13);
            Text2->setText(t2);
            EstadoBoton(activo, boton);
            HayCambios = cambios;
            return;
        }
        // The account (group) chosen, by its number and name.
        const int i = grupo.isEmpty() ? -1 : Combo2->findData(grupo);
        const bool grupoCabe = i >= 0 && Combo2->itemText(i) == nombreGrupo;
        if (grupoCabe) Combo2->setCurrentIndex(i);
        // A subaccount picked from the list stays only where the open chart
        // has it under its number and name, its data with it; a new one
        // being typed stays.
        if (!editada.isEmpty()) {
            const int f = FilaDeNumero(editada);
            if (!grupoCabe || f < 2 || FG1->TextMatrix(f, 1) != nombreEditada) return;
            // Makes the found row current again, since it may stand at another position after the
            // reload.
            FG1->setRow(f);
            Editada = editada;
        }
        if (AreaCliPro(Area())) MostrarPanel(true);
        Text1->setText(t1);
        for (size_t k = 0; k < std::size(ficha); ++k) {
            QWidget* w = ficha[k];
            if (auto* t = dynamic_cast<inputs::TextBox*>(w)) t->setText(valores[k]);
            else static_cast<QComboBox*>(w)->setCurrentIndex(static_cast<QComboBox*>(w)->findText(valores[k]));
        }
        // Comes after the texts, whose handlers have just enabled or disabled the button and set
        // HayCambios.
        EstadoBoton(activo, boton);
        HayCambios = cambios;
    });
}

// Reads the chosen area anew into the grids and Combo2. It does nothing while the window is busy,
// so a load cannot start inside another.
void Form73::Combo1_Click() {
    if (window::isBusy(this)) return;
    vinculo_.Tomar();
    const int a = Area();
    {
        // The guard ends with this block, before the panel and the columns are laid out.
        window::BusyGuard reloj(this);
        // Two rows are the headings alone, so this drops all the data rows.
        FG2->setRows(2);
        Combo2->clear();
        Text1->clear();
        db::Connection c;
        try {
            if (Module1::AbrirEjercicio(c)) {
                QStringList filas;
                for (const FilaGrupo& g : GruposDeArea(c, a)) {
                    // One tab per column: code, name and, in the hidden column, the account
                    // number. Combo2 carries the same number as item data, which is how a name
                    // chosen there leads back to its account.
                    filas << g.Codigo() + u'\t' + g.Grupo + u'\t' + g.NGrupo;
                    Combo2->addItem(g.Grupo, g.NGrupo);
                }
                // The first item added became the current one; no account may count as chosen
                // until the user picks it.
                Combo2->setCurrentIndex(-1);
                FG2->appendRows(filas);
                FG2->Sort(DataGrid::flexSortGenericAscending, 0);
                // FG1 is refilled only in subaccount mode. While accounts are listed it keeps its
                // former rows, hidden, and the switch back reloads it through CambiarModo.
                if (!ModoCuentas()) {
                    FG1->setRows(2);
                    filas.clear();
                    for (const FilaSubcuenta& s : SubcuentasDeArea(c, a))
                        filas << s.Grupo + u'\t' + s.Cuenta + u'\t' + s.NCuenta;
                    FG1->appendRows(filas);
                }
            }
        } catch (const std::exception& e) {
            // An error halfway can leave Combo2 partly filled with its first item selected, so the
            // selection is removed here too.
            Combo2->setCurrentIndex(-1);
            MuestraError(e, msgbox::vbInformation);
        }
    }
    MostrarPanel(!ModoCuentas() && AreaCliPro(a));
    AnchosColumnas();
}

void Form73::Option1_Click() { CambiarModo(true); }
void Form73::Option2_Click() { CambiarModo(false); }

// Buttons, labels and visible widgets are all set before the reload at the end, because
// Combo1_Click asks for the mode to know which grids to fill.
void Form73::CambiarModo(bool cuentas) {
    (cuentas ? Option1 : Option2)->setChecked(true);
    Label2->setText(cuentas ? QStringLiteral("Código") : QStringLiteral("Cuenta"));
    Label3->setText(cuentas ? QStringLiteral("Cuenta") : QStringLiteral("Subcuenta"));
    for (QWidget* w : std::initializer_list<QWidget*>{Text13, Text2, FG2}) w->setVisible(cuentas);
    for (QWidget* w : std::initializer_list<QWidget*>{Combo2, Text1, FG1}) w->setVisible(!cuentas);
    Combo1_Click();  // shows or hides the panel as the mode and area say
}

// FG1 gives up its lower third to the panel and is 4680 high instead of 7020. FG2 keeps its full
// height, as the panel belongs to subaccounts. The columns are measured again because a shorter
// grid may need a scroll bar.
void Form73::MostrarPanel(bool visible) {
    C1Elastic4->Place(FG1, 0, 0, kListaAncho, visible ? kListaAlto - kPanelAlto : kListaAlto);
    C1Elastic3->setVisible(visible);
    AnchosColumnas();
}

// The first column takes a fixed number of hundredths of the width and the second the remainder,
// less the scroll bar if it shows. For FG1 at 6960 twips W is 69, so the first gets 55 * 69 = 3795
// and the second 6960 - 15 - 3795 = 3150. For FG2 the figures are 21 * 69 = 1449 and 5501. In a
// very narrow grid the second stops at 0 instead of going negative.
void Form73::AnchosColumnas() {
    const auto anchos = [](DataGrid* g, int factor, int resto) {
        const int ancho = window::ToTwips(g->width());
        const int W = ancho / 100;
        int segunda = ancho - resto - factor * W;
        if (g->verticalScrollBar()->isVisible()) segunda -= window::ToTwips(g->verticalScrollBar()->width());
        g->setColShare(0, factor * W);
        g->setColRest(1, std::max(segunda, 0));
        g->setColWidth(2, 0);
    };
    anchos(FG1, 55, 15);
    anchos(FG2, 21, 10);
}

// Makes a row current and scrolls it to the top. Headings and rows out of range are ignored, so a
// search that returned -1 can be passed straight in.
void Form73::IrAFila(DataGrid* g, int row) {
    if (row < 2 || row >= g->Rows()) return;
    g->setRow(row);
    g->setTopRow(row);
}

// Finds a subaccount by the number in the hidden column, or gives -1. Callers keep the number and
// not the row, since a click on a heading sorts the grid and moves the rows.
int Form73::FilaDeNumero(const QString& NCuenta) const {
    for (int r = 2; r < FG1->Rows(); ++r)
        if (FG1->TextMatrix(r, 2) == NCuenta) return r;
    return -1;
}

void Form73::FG2_Click() {
    const int row = FG2->Row();
    if (FG2->Rows() <= 2 || row < 2) return;
    // The code is set before the name and the button, because its handler clears Text2 and returns
    // the button to adding. HayCambios is reset last, since both assignments set it.
    Text13->setText(FG2->TextMatrix(row, 0));
    Text2->setText(FG2->TextMatrix(row, 1));
    EstadoBoton(true, kModificar);
    HayCambios = false;
}

void Form73::FG1_Click() {
    HayCambios = false;
    Blanquear();
    Editada.clear();
    const int row = FG1->Row();
    if (FG1->Rows() <= 2 || row < 2) return;
    const QString NCuenta = FG1->TextMatrix(row, 2);
    // The first four characters of a subaccount number are the number of its account: 12340007
    // looks for the item whose data is 1234. Without a match findData gives -1 and no account is
    // chosen. This comes before the panel and the name are filled, as a change of account empties
    // both.
    Combo2->setCurrentIndex(Combo2->findData(NCuenta.left(4)));
    if (AreaCliPro(Area())) {
        MostrarPanel(true);
        ObtCliPro(NCuenta);
    } else {
        MostrarPanel(false);
    }
    Text1->setText(FG1->TextMatrix(row, 1));
    // Needed after the fields are filled, because the change of account above set the caption back
    // to adding.
    EstadoBoton(true, kModificar);
    Editada = NCuenta;  // last: choosing the account above empties it
}

// An empty caption keeps the present one, so handlers can enable or disable the button without
// changing what it will do.
void Form73::EstadoBoton(bool habilitado, const QString& caption) {
    if (!caption.isEmpty()) Command1->setText(caption);
    Command1->setEnabled(habilitado);
}

// Choosing an account starts a new subaccount: the one being edited is forgotten, the contact data
// and the name are emptied, and the button goes back to adding. FG1_Click sets Combo2 too and so
// passes through here before it fills anything.
void Form73::Combo2_Change() {
    Editada.clear();
    Blanquear();
    Text1->clear();
    EstadoBoton(false, kAnadir);
}

bool Form73::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (o == Combo2 || o == Combo3)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (o == Combo2 ? static_cast<QWidget*>(Text1) : Text8)->setFocus();
            // The key is consumed, so the dialog does not also take Enter as a press of its
            // default button.
            return true;
        }
    } else if (e->type() == QEvent::KeyRelease && o == Text1) {
        // The search runs over the list of what is open.
        if (alDia()) return true;
        // F3 looks for the next match. Other keys search as one types, but only with no account
        // chosen; once there is one, the text is the name of a subaccount being added or edited
        // and the list must not jump about.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3)
            BuscarSiguiente();
        else if (Combo2->currentIndex() < 0)
            Buscar();
    } else if (e->type() == QEvent::Resize && (o == FG1 || o == FG2)) {
        AnchosColumnas();
    }
    return QDialog::eventFilter(o, e);
}

// ------------------------------------------------------- add and rename

void Form73::Fallo(const Resultado& r) {
    // Shows why an operation was refused and takes the user to the field at fault. An empty
    // message only moves the focus.
    if (!r.mensaje.isEmpty()) MsgBox(r.mensaje, msgbox::vbInformation);
    inputs::TextBox* t = nullptr;
    switch (r.foco) {
        case Campo::Codigo: t = Text13; break;
        case Campo::NombreCuenta: t = Text2; break;
        case Campo::Subcuenta: t = Text1; break;
        // Combo2 is not a text box, so it gets the focus here and t stays null, which ends the
        // method below.
        case Campo::Cuenta: Combo2->setFocus(); break;
        case Campo::Ninguno: break;
    }
    if (!t) return;
    // recortar is the number of characters to keep: 30 cuts a name of 34 to its first 30. Zero
    // leaves the text whole.
    if (r.recortar > 0) t->setText(t->text().left(r.recortar));
    t->setFocus();
}

void Form73::RellenarTablero() {
    // Form1 is refreshed only if it is already loaded, and only if it has set its callback.
    if (!forms::isLoaded<Form1>()) return;
    Form1& f = forms::form<Form1>();
    if (f.LlenarImagenes) f.LlenarImagenes();
}

// Reached from the button and from Enter in Text1 or Text2. Being up to date is tested first, so
// that the closed-year test and the caption are judged against the data now open.
void Form73::Command1_Click() {
    if (window::isBusy(this) || alDia()) return;
    if (Module1::EjercicioCerrado) {
        MsgBox(kCerrado, msgbox::vbInformation);
        return;
    }
    if (Command1->text() == kModificar) {
        Modificar();
        return;
    }
    if (ModoCuentas())
        AltaCuenta();
    else
        AltaSubcuenta();
}

void Form73::AltaCuenta() {
    Resultado r;
    const QString codigo = Text13->text();
    try {
        window::BusyGuard reloj(this);
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        // The qualification is required: inside this member the plain name would mean
        // Form73::AltaCuenta itself.
        r = accounts::AltaCuenta(c, Area(), codigo, Text2->text(), Module1::EjercicioActual);
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbInformation);
        return;
    }
    // The grid and the combo are touched only after the operation succeeded; on a refusal the
    // typed values stay for correction.
    if (!r.ok) {
        Fallo(r);
        return;
    }
    // The new account is added to the window without reading the list again. The name is trimmed,
    // and r.clave goes into the hidden column as the key of the row.
    FG2->AddItem(codigo + u'\t' + Text2->text().trimmed() + u'\t' + r.clave);
    FG2->Sort(DataGrid::flexSortGenericAscending, 0);
    // Sorting has moved the new row, so it is found by its key in column 2, starting at the first
    // data row.
    IrAFila(FG2, FG2->FindRow(r.clave, 2, 2));
    Combo2->addItem(Text2->text().trimmed(), r.clave);
    // In a combo that was empty the new item would have become the current one.
    Combo2->setCurrentIndex(-1);
    Text2->clear();
    Text13->clear();
    Text13->setFocus();
    Command1->setEnabled(false);
}

// Gives the name of the subaccount in CuentaNIF, which CompCliPro must have set just before. If it
// is in the list the grid also moves to it, so the current row may differ after the call;
// otherwise the name comes from the database.
QString Form73::NombreDeCuentaNIF(db::Connection& c) {
    const int row = FilaDeNumero(CuentaNIF);
    if (row >= 2) {
        IrAFila(FG1, row);
        return FG1->TextMatrix(row, 1);
    }
    return Module1::NombreCuenta(c, CuentaNIF);
}

void Form73::AltaSubcuenta() {
    const QString NGrupo = Combo2->currentIndex() >= 0 ? Combo2->currentData().toString() : QString();
    const QString nombre = Text1->text();
    // Checks the account and the name first, so a refusal costs no connection and no question
    // about the NIF.
    if (Resultado pre = ComprobarSubcuentaNueva(NGrupo, nombre); !pre.ok) {
        Fallo(pre);
        return;
    }
    const bool cliPro = AreaCliPro(Area());
    Resultado r;
    try {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        // Only customer and supplier areas are checked for a repeated NIF. The second button, No,
        // is the default, so a hasty Enter adds nothing, and the fields stay filled.
        if (cliPro && CompCliPro()) {
            const QString otra = NombreDeCuentaNIF(c);
            if (MsgBox(QStringLiteral(" Ya existe la subcuenta %1 de Clientes/Proveedores con ese NIF. Desea dar de alta "
                                      "la nueva Subcuenta?")
                           .arg(otra),
                       msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
                return;
        }
        // Outside those areas an empty record is passed instead of whatever the hidden panel
        // holds.
        r = accounts::AltaSubcuenta(c, NGrupo, nombre, cliPro ? Ficha() : FichaCliPro{}, Module1::MaxSerieSubcuenta);
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbInformation);
        return;
    }
    if (!r.ok) {
        Fallo(r);
        return;
    }
    Avisar(Aviso::SubcuentaNueva);
    if (forms::isLoaded<Form1>() && forms::form<Form1>().AnadirAlTablero)
        forms::form<Form1>().AnadirAlTablero(nombre, r.clave);
    // Read now, because the combo is reset below and its text is needed for the new row.
    const QString cuenta = Combo2->currentText();
    FG1->AddItem(cuenta + u'\t' + nombre.trimmed() + u'\t' + r.clave);
    FG1->Sort(DataGrid::flexSortGenericAscending, 0);
    // The list is sorted by account, so the first row with this name is the start of its group;
    // the grid scrolls there, and the new subaccount is among the rows that follow.
    for (int row = 2; row < FG1->Rows(); ++row)
        if (FG1->TextMatrix(row, 0).trimmed() == cuenta) {
            FG1->setTopRow(row);
            break;
        }
    Text1->clear();
    // Combo2_Change then empties the contact panel and disables the button, ready for the next
    // subaccount.
    Combo2->setCurrentIndex(-1);
    Combo2->setFocus();
}

// Renames what the fields were filled from. In account mode that is the current row of FG2, by its
// hidden number; in subaccount mode it is Editada, and the contact data is saved with the name
// after a confirmation.
void Form73::Modificar() {
    if (Module1::EjercicioCerrado) {
        MsgBox(kCerrado, msgbox::vbInformation);
        return;
    }
    if (window::isBusy(this)) return;
    DataGrid* g = ModoCuentas() ? FG2 : FG1;
    const int row = g->Row();
    Resultado r;
    if (ModoCuentas()) {
        if (!HayCambios) {
            MsgBox(QStringLiteral("No se han detectado cambios, modifique antes el nombre de la Cuenta."),
                   msgbox::vbInformation);
            return;
        }
        // With no data row current there is no number to rename.
        if (row < 2) return;
        try {
            window::BusyGuard reloj(this);
            db::Connection c;
            if (!Module1::AbrirEjercicio(c)) return;
            r = RenombrarCuenta(c, g->TextMatrix(row, 2), Text2->text());
        } catch (const std::exception& e) {
            MuestraError(e, msgbox::vbOKOnly);
            return;
        }
        if (!r.ok) return Fallo(r);
        // Only the name cell changes; code and number remain those of the account.
        g->setTextMatrix(row, 1, Text2->text().trimmed());
        return;
    }
    if (Resultado pre = ComprobarNombreSubcuenta(Text1->text(), true); !pre.ok) {
        MsgBox(pre.mensaje, msgbox::vbInformation);
        return;
    }
    if (!HayCambios) {
        MsgBox(QStringLiteral("No se han detectado cambios"), msgbox::vbInformation);
        return;
    }
    if (MsgBox(QStringLiteral("Desea guardar los cambios?"), msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes)
        return;
    // The NIF check may have moved the current row to the subaccount that
    // holds that NIF: the one renamed is the one the fields were filled from.
    if (Editada.isEmpty()) return;
    try {
        window::BusyGuard reloj(this);
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        r = RenombrarSubcuenta(c, Editada, Text1->text(), Ficha());
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbOKOnly);
        return;
    }
    if (!r.ok) {
        MsgBox(r.mensaje, msgbox::vbInformation);
        return;
    }
    // The row is found again by number, as it need not be the current one. If it is no longer
    // listed, the stored change stands and the grid is left alone.
    if (const int fila = FilaDeNumero(Editada); fila >= 2) g->setTextMatrix(fila, 1, Text1->text().trimmed());
    if (r.escrito) RellenarTablero();
}

// -------------------------------------------------------------- search

void Form73::Buscar() {
    // Searches the names in the order shown in the grid. Item 0 of the result is row 2, and the
    // row found is kept in FilaBuscada as the starting point for F3.
    const int i = accounts::Buscar(columna(FG1, 1), Text1->text());
    if (i < 0) return;
    IrAFila(FG1, i + 2);
    FilaBuscada = i + 2;
}

void Form73::BuscarSiguiente() {
    // Continues from the last hit: row 7 is passed as item 5, and a hit on item 9 goes to row 11.
    // With no hit yet, -1 is passed. At the end of the list FilaBuscada keeps the last hit.
    const int i = accounts::BuscarSiguiente(columna(FG1, 1), Text1->text(), FilaBuscada >= 2 ? FilaBuscada - 2 : -1);
    if (i < 0) {
        MsgBox(QStringLiteral("Se llegó al final de la lista"), msgbox::vbInformation);
        return;
    }
    IrAFila(FG1, i + 2);
    FilaBuscada = i + 2;
}

int Form73::NumGrupo(const QString& NC) const { return Module1::NumGrupo(NC, Module1::EjercicioActual); }

// -------------------------------------------------------------- CliPro

FichaCliPro Form73::Ficha() const {
    const auto elegido = [](const QComboBox* b) { return b->currentIndex() >= 0 ? b->currentText() : QString(); };
    // The values are matched by position, so their order must follow the members of FichaCliPro:
    // NIF, address, town, postcode, province, country, the two telephones, contact and remarks.
    return {Text3->text(), Text4->text(), Text5->text(), Text6->text(),   elegido(Combo3),
            elegido(Combo4), Text8->text(), Text9->text(), Text10->text(), Text12->text()};
}

// Empties the contact panel only; the name in Text1 and the number in Editada are for the caller
// to clear.
void Form73::Blanquear() {
    Label1->clear();
    for (auto* t : {Text3, Text4, Text5, Text6, Text8, Text9, Text10, Text12}) t->clear();
    Combo3->setCurrentIndex(-1);
    Combo4->setCurrentIndex(-1);
}

// Blanquear also resets the country, so its index is read before and put back after: the country
// chosen outlives the clearing of the other fields.
void Form73::Borrar() {
    const int pais = Combo4->currentIndex();
    Text1->clear();
    Text2->clear();
    Blanquear();
    Combo4->setCurrentIndex(pais);
}

// An exception from the deletion goes on to the caller, and the panel then keeps its data.
void Form73::ElimFicha(const QString& NCuenta) {
    db::Connection c;
    if (Module1::AbrirEjercicio(c)) BorrarCliPro(c, NCuenta);
    Blanquear();
}

// Tells whether a subaccount already has the NIF typed, and leaves its number in CuentaNIF. That
// field is meaningful only after a true result; an empty NIF, a year that does not open and an
// error that was shown all give false and leave the old number there.
bool Form73::CompCliPro() {
    if (Text3->text().isEmpty()) return false;
    try {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return false;
        const QString n = CuentaConNIF(c, Text3->text());
        if (n.isEmpty()) return false;
        CuentaNIF = n;
        return true;
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbInformation);
        return false;
    }
}

void Form73::InsCliPro(const QString& NCuenta) {
    try {
        db::Connection c;
        if (Module1::AbrirEjercicio(c)) GuardarCliPro(c, NCuenta, Ficha());
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbInformation);
    }
}

void Form73::ObtCliPro(const QString& NCuenta) {
    // Done before reading, so a subaccount without a record shows an empty panel and not the data
    // of the one seen before.
    Blanquear();
    try {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        const auto f = LeerCliPro(c, NCuenta);
        if (!f) return;
        Label1->setText(f->Cuenta);
        Text3->setText(f->ficha.NIF);
        Text4->setText(f->ficha.Domicilio);
        Text5->setText(f->ficha.Municipio);
        Text6->setText(f->ficha.CPostal);
        seleccionarTexto(Combo3, f->ficha.Provincia);
        seleccionarTexto(Combo4, f->ficha.Pais);
        Text8->setText(f->ficha.Tfn1);
        Text9->setText(f->ficha.Tfn2);
        Text10->setText(f->ficha.Contacto);
        Text12->setText(f->ficha.Observaciones);
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbInformation);
    }
}

void Form73::Text3_LostFocus() {
    if (Text3->text().isEmpty() || !CompCliPro()) return;
    const int actual = FG1->Row();
    // The current subaccount may keep its own NIF, so leaving the field unchanged gives no
    // warning.
    if (actual >= 2 && FG1->TextMatrix(actual, 2) == CuentaNIF) return;
    try {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        // This only informs; the typed NIF remains. If the holder is in the list, the grid moves
        // to it.
        MsgBox(QStringLiteral("Este NIF corresponde a la subcuenta ") + NombreDeCuentaNIF(c), msgbox::vbInformation);
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbInformation);
    }
}

// ------------------------------------------------- picker and printing

void Form73::Command7_Click() {
    // A row of another company's chart is no choice for the caller.
    if (window::isBusy(this) || alDia()) return;
    // The pick always comes from FG1, the subaccount grid. The row is read after alDia(), which
    // may have replaced the rows.
    const int row = FG1->Row();
    if (row < 2 || row >= FG1->Rows()) return;
    const auto e = selector::Elegir(FG1->TextMatrix(row, 1), FG1->TextMatrix(row, 2), Module1::ModoArea);
    try {
        window::BusyGuard reloj(this);
        // Delivery comes before Origen is emptied and the window closed, so a failure leaves both
        // intact for another try.
        selector::Entregar(Origen, e);
    } catch (const std::exception& ex) {
        MuestraError(ex, msgbox::vbOKOnly);  // the picker stays open for another row
        return;
    }
    Origen.clear();
    close();
}

void Form73::Command4_Click() {
    if (window::isBusy(this) || alDia()) return;
    const DataGrid* g = ModoCuentas() ? FG2 : FG1;
    FilasListado filas;
    // Rows are taken in the order on screen, so a sort made by clicking a heading carries over to
    // the printed list; the hidden number is left out.
    for (int r = 2; r < g->Rows(); ++r) filas.push_back({g->TextMatrix(r, 0), g->TextMatrix(r, 1)});
    const QString empresa = NombreEmpresa();
    try {
        window::BusyGuard reloj(this);
        printer::printDirect([&](printer::PageSurface& p) {
            ImprimirCuentas(p, ModoCuentas(), empresa, Combo1->currentText(), filas,
                            {Module1::NFuenteImpresion, Module1::TFuenteImpresion});
        });
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbInformation);
    }
}
