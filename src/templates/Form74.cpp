/*
 * Edits a template entry line by line: a panel of fields holds one line, and a grid holds the
 * lines as text until they are saved together. PanelActual, ComprobarLinea and CodificarLinea turn
 * the panel into a grid row, and VerApunte turns a row back into panel fields. A mode list beside
 * each field decides which value controls are open, through modo. Fila, the row last pressed or
 * matched, is shared by viewing, modifying and deleting. Actions that use the lines call alDia
 * first and stop when it returns true, because the rows may have just been rebuilt. Command6_Click
 * checks the whole set and stores it.
 */
#include "templates/Form74.h"

#include "accounts/Form73.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/FORM90.h"
#include "shell/Form1.h"
#include "shell/Controles.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "templates/Controles.h"
#include "templates/Form67.h"
#include "templates/Impresion.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <tuple>
#include <vector>

using namespace templates;
using msgbox::MsgBox;

namespace {

constexpr int kInfo = msgbox::vbInformation;

constexpr auto lista = &controles::Lista;

// The text of an editable name list when it is the item chosen, else "":
// a typed name is no account.
QString elegido(const QComboBox* c) {
    // In an editable list the index can stay on an item while the text is being changed, so the
    // index alone does not prove a choice; the text must still equal that item's.
    const int i = c->currentIndex();
    return i >= 0 && c->itemText(i) == c->currentText() ? c->currentText() : QString();
}

// Lets through the control characters 1 to 9, among them backspace (8) and tab (9), so the digit
// filters do not block correcting a value. Enter (13) is outside the range and is dealt with
// earlier in tecla.
bool control(int k) { return k >= 1 && k <= 9; }

}  // namespace

Form74::Form74(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Crear o modificar Asiento Prediseñado]"));
    setObjectName(QStringLiteral("Form74"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 13500, 9525);
    auto* c = C1Elastic1;
    using ventana::Etiqueta;
    Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Código:"), 120, 165, 720);
    Text9 = ventana::Caja(c, QStringLiteral("Text9"), 900, 120, 600);
    // Three characters at most, and Command6_Click refuses fewer, so a saved code has exactly
    // three.
    Text9->SetMaxLength(3);
    Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Nombre:"), 1740, 165, 840);
    Text10 = ventana::Caja(c, QStringLiteral("Text10"), 2640, 120, 5400);
    Text10->SetMaxLength(40);

    VSF1 = new DataGrid(c);
    VSF1->setObjectName(QStringLiteral("VSF1"));
    c->Place(VSF1, 120, 540, 13260, 3360);
    VSF1->setCols(kColsEditor);
    VSF1->setFixedRows(1);
    VSF1->setFixedCols(0);
    VSF1->setRows(1);
    VSF1->setSelectByRow(true);
    VSF1->setBackColorFixed(QColor(251, 204, 81));
    VSF1->setBackColorAlternate(QColor(254, 248, 171));
    struct Col {
        const char* titulo;
        int ancho, alineacion;
        const char* formato;
    };
    // Entries stand in the order of the editor's column constants, because the loop below uses the
    // position as the column number. An empty format string means the column gets none.
    const Col cols[kColsEditor] = {
        {"Etiq.", 510, DataGrid::flexAlignCenterCenter, ""},   {"Ap.", 480, DataGrid::flexAlignCenterCenter, ""},
        {"D/H", 540, DataGrid::flexAlignCenterCenter, ""},     {"Fecha", 915, DataGrid::flexAlignLeftCenter, "Short Date"},
        {"Subcuenta", 2310, DataGrid::flexAlignLeftCenter, ""}, {"Concepto", 2310, DataGrid::flexAlignLeftCenter, ""},
        {"Importe", 1110, DataGrid::flexAlignRightCenter, "#,##0.00"}, {"Sector", 1200, DataGrid::flexAlignLeftCenter, ""},
        {"Documento", 1200, DataGrid::flexAlignLeftCenter, ""}, {"Base Imp.", 1110, DataGrid::flexAlignRightCenter, "#,##0.00"},
        {"Cliente/Proveedor", 2310, DataGrid::flexAlignLeftCenter, ""}, {"Nº Factura", 960, DataGrid::flexAlignLeftCenter, ""},
        {"IVA", 510, DataGrid::flexAlignLeftCenter, ""},       {"347", 510, DataGrid::flexAlignCenterCenter, ""},
        {"", 390, DataGrid::flexAlignLeftCenter, ""},          {"", 300, DataGrid::flexAlignLeftCenter, ""},
        {"Comentario", 3135, DataGrid::flexAlignLeftCenter, ""},
    };
    for (int i = 0; i < kColsEditor; ++i) {
        VSF1->setTextMatrix(0, i, QString::fromUtf8(cols[i].titulo));
        VSF1->setColWidth(i, cols[i].ancho);
        VSF1->setColAlignment(i, cols[i].alineacion);
        if (*cols[i].formato) VSF1->setColFormat(i, QString::fromLatin1(cols[i].formato));
    }
    // The account numbers stay in the row though the user sees only names: VerApunte finds
    // accounts by number, and rehacer checks number and name together.
    VSF1->setColHidden(eNCuenta, true);
    VSF1->setColHidden(eNCliPro, true);
    // The book and 347 marks: "1" or "0" in the cell, a tick box on screen.
    VSF1->setColBoolean(eIVA, true);
    VSF1->setColBoolean(e347, true);

    // The line panel, two columns of fields.
    auto y = [](int fila) { return 4080 + fila * 420; };
    const int xa = 120, xb = 6840;
    struct Campo {
        const char* titulo;
        int x, fila;
    };
    const Campo campos[9] = {{" Fecha", xa, 1},     {" Subcuenta", xa, 2}, {" Concepto", xa, 3},
                             {" Importe", xa, 4},   {" Sector", xa, 5},    {" Documento", xa, 6},
                             {" Base Imp. de IVA", xb, 1}, {" Cliente/Proveedor", xb, 2}, {" Nº Factura", xb, 3}};
    QLabel** celdas[9] = {&Label5, &Label6, &Label7, &Label8, &Label9, &Label10, &Label11, &Label12, &Label13};
    for (int i = 0; i < 9; ++i) {
        Etiqueta(c, QStringLiteral("Campo%1").arg(i), QString::fromUtf8(campos[i].titulo), campos[i].x, y(campos[i].fila) + 45, 1500);
        *celdas[i] = Etiqueta(c, QStringLiteral("Label%1").arg(5 + i), QStringLiteral("C1%1").arg(i), campos[i].x + 1560,
                              y(campos[i].fila) + 45, 480, 255, true);
    }
    Etiqueta(c, QStringLiteral("CampoDH"), QStringLiteral(" D/H"), xa, y(0) + 45, 1500);
    Etiqueta(c, QStringLiteral("CampoIncorporar"), QStringLiteral(" Incorporar a"), xb, y(0) + 45, 1500);
    Etiqueta(c, QStringLiteral("CampoComentario"), QStringLiteral("Comentario:"), xb, y(4) + 45, 1500);

    const int ma = xa + 2100, va = xa + 3540, mb = xb + 2100, vb = xb + 3540;
    Option1 = new QRadioButton(QStringLiteral("Debe"), c);
    Option2 = new QRadioButton(QStringLiteral("Haber"), c);
    // The line checks name the control to mend by these names.
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2->setObjectName(QStringLiteral("Option2"));
    c->Place(Option1, ma, y(0) + 30, 1200, 255);
    c->Place(Option2, ma + 1320, y(0) + 30, 1200, 255);
    // The mode words are compared literally in modo and VerApunte and come back as cell texts such
    // as ANTERIOR, so a change of wording here must be made there too.
    Combo1 = lista(c, "Combo1", {"ANTERIOR", "FIJA", "DEL DIA", "VARIABLE"}, ma, y(1), 1380);
    Text1 = ventana::Caja(c, QStringLiteral("Text1"), va, y(1), 1200);
    Combo2 = lista(c, "Combo2", {"FIJA", "FORMULA", "VARIABLE"}, ma, y(2), 1380);
    Combo3 = lista(c, "Combo3", {}, va, y(2), 600);
    Combo4 = lista(c, "Combo4", {}, va + 660, y(2), 1920);
    Combo4->setEditable(true);
    Combo4->setInsertPolicy(QComboBox::NoInsert);
    // Hidden twin of Combo4: item i here is the number of the account named by item i there. The
    // two must be filled together and keep the same order. Combo16 does the same for Combo11.
    Combo15 = lista(c, "Combo15", {}, va, y(2), 600);
    Combo15->hide();
    Text2 = ventana::Caja(c, QStringLiteral("Text2"), va + 2640, y(2), 480);
    Text2->SetMaxLength(3);
    Combo5 = lista(c, "Combo5", {"ANTERIOR", "FIJO", "FORMULA", "VARIABLE"}, ma, y(3), 1380);
    Text3 = ventana::Caja(c, QStringLiteral("Text3"), va, y(3), 3120);
    Text3->SetMaxLength(40);
    // CUADRE exists only for the amount, and Command6_Click accepts it on the last line alone.
    Combo6 = lista(c, "Combo6", {"ANTERIOR", "FIJO", "FORMULA", "VARIABLE", "CUADRE"}, ma, y(4), 1380);
    Text4 = ventana::Caja(c, QStringLiteral("Text4"), va, y(4), 1800);
    Combo7 = lista(c, "Combo7", {"ANTERIOR", "FIJO", "VARIABLE"}, ma, y(5), 1380);
    Combo8 = lista(c, "Combo8", {}, va, y(5), 1800);
    Combo10 = lista(c, "Combo10", {"ANTERIOR", "FIJO", "VARIABLE"}, ma, y(6), 1380);
    Text5 = ventana::Caja(c, QStringLiteral("Text5"), va, y(6), 1800);
    Text5->SetMaxLength(10);
    Check1 = new QCheckBox(QStringLiteral("Libro de IVA"), c);
    Check2 = new QCheckBox(QStringLiteral("Mod. 347"), c);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2->setObjectName(QStringLiteral("Check2"));
    c->Place(Check1, mb, y(0) + 30, 1500, 255);
    c->Place(Check2, mb + 1620, y(0) + 30, 1320, 255);
    Combo9 = lista(c, "Combo9", {"FIJA", "FORMULA", "VARIABLE"}, mb, y(1), 1380);
    Text6 = ventana::Caja(c, QStringLiteral("Text6"), vb, y(1), 1800);
    Combo13 = lista(c, "Combo13", {"FIJO", "FORMULA", "VARIABLE"}, mb, y(2), 1380);
    Combo12 = lista(c, "Combo12", {}, vb, y(2), 600);
    // Narrower than its twin on the left, so that the row ends under the
    // grid's edge with the comment box, not at the window's.
    Combo11 = lista(c, "Combo11", {}, vb + 660, y(2), 1800);
    Combo11->setEditable(true);
    Combo11->setInsertPolicy(QComboBox::NoInsert);
    Combo16 = lista(c, "Combo16", {}, vb, y(2), 600);
    Combo16->hide();
    Text7 = ventana::Caja(c, QStringLiteral("Text7"), vb + 2520, y(2), 480);
    Text7->SetMaxLength(3);
    Combo14 = lista(c, "Combo14", {"FIJA", "FORMULA", "VARIABLE"}, mb, y(3), 1380);
    Text8 = ventana::Caja(c, QStringLiteral("Text8"), vb, y(3), 1800);
    Text8->SetMaxLength(10);
    Text11 = ventana::Caja(c, QStringLiteral("Text11"), xb, y(5), 6540);
    Text11->SetMaxLength(50);
    // The code, the date, the short formulas, the document and the invoice
    // number in boxes of our width show whole at any window font.
    for (QWidget* w : std::initializer_list<QWidget*>{Text9, Text1, Text2, Text5, Text7, Text8}) elastic::SetHoldsText(w);

    const int bx = 8040, by1 = 8520, by2 = 9000;
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Añadir Ap."), bx, by1);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Modificar Ap"), bx + 1335, by1);
    Command7 = ventana::Boton(c, QStringLiteral("Command7"), QStringLiteral("Nu&evo Ap."), bx + 2670, by1);
    Command5 = ventana::Boton(c, QStringLiteral("Command5"), QStringLiteral("Borrar &Todo"), bx + 4005, by1);
    Command6 = ventana::Boton(c, QStringLiteral("Command6"), QStringLiteral("&Guardar"), bx, by2);
    Command8 = ventana::Boton(c, QStringLiteral("Command8"), QStringLiteral("&Imprimir"), bx + 1335, by2);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), bx + 2670, by2);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("&Salir"), bx + 4005, by2);

    mnuPredi = new QMenu(QStringLiteral("Predi"), this);
    mnuVer = mnuPredi->addAction(QStringLiteral("Ver apunte"));
    mnuEliminar = mnuPredi->addAction(QStringLiteral("Eliminar Apunte"));

    // Design state: every value control disabled, the tax modes too.
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Combo3,
                                                      Combo4, Combo8, Combo11, Combo12, Combo9, Combo13, Combo14})
        ui::Habilitar(w, false);

    // Loading.
    {
        window::BusyGuard reloj(this);
        // Seven class digits either way: 1 to 7 when the mode is "Plan", otherwise 0 to 6.
        // VerApunte makes the same distinction when it picks the digit out of an account number.
        const bool plan = Module1::ModoArea == u"Plan";
        for (int d = plan ? 1 : 0; d <= (plan ? 7 : 6); ++d) {
            Combo3->addItem(QString::number(d));
            Combo12->addItem(QString::number(d));
        }
        Combo12->addItems({QStringLiteral("C"), QStringLiteral("P")});
        // Qt selects the first item added to an empty list that is not editable, so the index is
        // put back to -1 to start with no class chosen.
        Combo3->setCurrentIndex(-1);
        Combo12->setCurrentIndex(-1);
        db::Connection e;
        if (Module1::AbrirEjercicio(e)) {
            // A failure to read the sectors is shown and the window still opens, with only the
            // blank item added below to choose from.
            try {
                Combo8->addItems(journal::editor::Sectores(e));
            } catch (const std::exception& ex) {
                ventana::MuestraError(ex);
            }
            // The blank item lets a line with a FIJO sector carry none.
            Combo8->addItem(QString());
        }
        Combo8->setCurrentIndex(-1);
    }

    // Connected after the lists are filled and reset, so none of that loading runs the handlers,
    // opens value controls or moves the focus.
    for (QComboBox* m : {Combo1, Combo2, Combo5, Combo6, Combo7, Combo9, Combo10, Combo13, Combo14})
        connect(m, &QComboBox::currentIndexChanged, this, [this, m](int) { modo(m); });
    connect(Combo3, &QComboBox::currentIndexChanged, this, [this](int) { Combo3_Click(); });
    connect(Combo12, &QComboBox::currentIndexChanged, this, [this](int) { Combo12_Click(); });
    // Picking the item that is already current sends activated but no index change. Listening to
    // both keeps the number in Combo15 in step with the name in either case.
    connect(Combo4, &QComboBox::activated, this, [this](int i) { Combo15->setCurrentIndex(i); });
    connect(Combo4, &QComboBox::currentIndexChanged, this, [this](int i) { Combo15->setCurrentIndex(i); });
    connect(Combo11, &QComboBox::currentIndexChanged, this, [this](int i) { Combo16->setCurrentIndex(i); });
    for (QComboBox* nombres : {Combo4, Combo11}) ui::InicioALaVista(nombres);
    connect(Check1, &QCheckBox::stateChanged, this, [this](int) { marcas(); });
    connect(Check2, &QCheckBox::stateChanged, this, [this](int) { marcas(); });
    // An editable list receives its typing in its inner line edit, so the filter goes on that as
    // well as on the list.
    for (QObject* o : std::initializer_list<QObject*>{Combo3, Combo4, Combo4->lineEdit(), Combo8, Combo11, Combo11->lineEdit()})
        o->installEventFilter(this);
    // tecla returning true means the key was used or refused, and zeroing it keeps it out of the
    // box. The handlers of Text4 and Text6 are replaced by modo once their mode changes. Text10
    // and Text11 take free text and have no filter.
    for (inputs::TextBox* t : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9})
        t->KeyPress = [this, t](int& k) {
            if (tecla(t, k)) k = 0;
        };
    Text4->KeyPress = [this](int& k) {
        if (tecla(Text4, k)) k = 0;
    };

    connect(Command1, &QPushButton::clicked, this, &Form74::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form74::Command2_Click);
    connect(Command7, &QPushButton::clicked, this, &Form74::Command7_Click);
    connect(Command5, &QPushButton::clicked, this, &Form74::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form74::Command6_Click);
    connect(Command8, &QPushButton::clicked, this, &Form74::Command8_Click);
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1180); });
    connect(Command4, &QPushButton::clicked, this, &Form74::close);
    connect(mnuVer, &QAction::triggered, this, &Form74::VerApunte);
    connect(mnuEliminar, &QAction::triggered, this, &Form74::mnuEliminar_Click);
    connect(VSF1, &DataGrid::DblClick, this, &Form74::VerApunte);
    // Pressing the mouse fixes the row for what follows it: the double click, the context menu and
    // its two actions.
    connect(VSF1, &DataGrid::MouseDown, this, [this](int, int, int, int) { Fila = VSF1->MouseRow(); });
    connect(VSF1, &DataGrid::ContextMenu, this, [this](const QPoint& at) {
        // Row 0 is the heading, so the menu opens only over a line.
        if (Fila >= 1 && Fila < VSF1->Rows()) mnuPredi->popup(at);
    });
    // Its lines and lists are of what is open: after a switch the next click
    // into it keeps what still fits, saying what it emptied.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return ponerAlDia(); });
    // A large window of fixed size: in the middle of the screen, its top
    // left corner always on it.
    if (const QScreen* s = screen()) {
        const QRect a = s->availableGeometry();
        // Centring alone could give a negative corner. On a screen 1366 wide the centre is 682,
        // and a window 1400 wide would start at 682 - 700 = -18; the maximum brings it back to 0,
        // where the title bar can be reached.
        move(std::max(a.left(), a.center().x() - width() / 2), std::max(a.top(), a.center().y() - height() / 2));
    }
}

void Form74::closeEvent(QCloseEvent* e) { QWidget::closeEvent(e); }

// ---------------------------------------------------------------- keys

bool Form74::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int ch = inputs::TypedChar(k);
        QObject* quien = o == Combo4->lineEdit() ? Combo4 : o == Combo11->lineEdit() ? Combo11 : o;
        if ((ch == 13 || ch == '+') && tecla(quien, ch)) return true;
    }
    return QWidget::eventFilter(o, e);
}

// True when the key is taken (dropped from the box).
bool Form74::tecla(QObject* o, int k) {
    auto ir = [](QWidget* w) {
        w->setFocus();
        return true;
    };
    // Enter walks through the fields in panel order. Where it returns false, for a control not
    // named here, the key keeps its usual effect.
    if (k == 13) {
        if (o == Text9) return ir(Text10);
        if (o == Text1) return ir(Combo2);
        if (o == Text2) return ir(Combo5);
        if (o == Text3) return ir(Combo6);
        if (o == Text4) return ir(Combo7);
        if (o == Combo8) return ir(Combo10);
        if (o == Text5 || o == Text8) return ir(Command1);
        if (o == Text6) return ir(Combo13);
        // Combo14 is disabled while neither tax box is ticked, and a disabled control cannot take
        // the focus, so the add button gets it instead.
        if (o == Text7) return ir(Combo14->isEnabled() ? static_cast<QWidget*>(Combo14) : Command1);
        if (o == Combo3) return ir(Combo4);
        if (o == Combo4) return ir(Combo5);
        if (o == Combo11) return ir(Combo14);
        return false;
    }
    // The tag tells the selector which of the two lists asked: F74A for the subaccount, F74B for
    // the customer or supplier.
    if (k == '+' && (o == Combo4 || o == Combo11)) {
        Form73::AbrirSelector(o == Combo4 ? QStringLiteral("F74A") : QStringLiteral("F74B"));
        return true;
    }
    // The filters below are for text boxes, so the lists leave here and names can be typed freely
    // in them.
    if (o == Combo3 || o == Combo4 || o == Combo8 || o == Combo11) return false;
    auto refusa = [](const char* mensaje) {
        MsgBox(QString::fromUtf8(mensaje), kInfo);
        return true;
    };
    const bool digito = k >= '0' && k <= '9';
    if (o == Text9 && !digito && !control(k)) return refusa("Debe introducir el Código del Asiento con tres cifras.");
    if (o == Text1 && !digito && !control(k) && k != '-' && k != '/')
        return refusa("Debe introducir la fecha en formato 'dd/mm/aa'.");
    // Formula boxes for accounts take only digits and the letter C, enough for a reference to
    // another field such as C11. Operators are refused here, unlike in the amount and base boxes.
    if ((o == Text2 || o == Text7) && !digito && !control(k) && k != 'C' && k != 'c')
        return refusa(o == Text2 ? "Debe introducir la fórmula utilizando el nombre de otro campo, por ejemplo C11."
                                 : "Debe introducir la fórmula utilizando el nombre de otro campo, por ejemplo C17.");
    return false;
}

// ------------------------------------------------------------ mode lists

void Form74::modo(QComboBox* c) {
    const QString m = c->currentText();
    auto abre = [](QWidget* w, bool vaciar) {
        ui::Habilitar(w, true);
        if (vaciar)
            if (auto* t = qobject_cast<QLineEdit*>(w)) t->clear();
    };
    // Emptying comes along with disabling because PanelActual reads the controls whether they are
    // enabled or not.
    auto cierra = [](QWidget* w) {
        if (auto* t = qobject_cast<QLineEdit*>(w)) t->clear();
        if (auto* l = qobject_cast<QComboBox*>(w)) l->setCurrentIndex(-1);
        ui::Habilitar(w, false);
    };
    auto foco = [](QWidget* w) { w->setFocus(); };
    if (c == Combo1) {
        if (m == u"FIJA") { abre(Text1, false); foco(Text1); }
        else { cierra(Text1); foco(Combo2); }
    } else if (c == Combo2) {
        // A fixed subaccount is chosen in two steps, class digit first and then name, so both
        // lists open and the focus goes to the digit, which fills the names.
        if (m == u"FIJA") { cierra(Text2); abre(Combo3, false); abre(Combo4, false); foco(Combo3); }
        else if (m == u"FORMULA") { abre(Text2, true); cierra(Combo3); cierra(Combo4); foco(Text2); }
        else { cierra(Text2); cierra(Combo3); cierra(Combo4); foco(Combo5); }
    } else if (c == Combo5) {
        if (m == u"VARIABLE" || m == u"FIJO" || m == u"FORMULA") { abre(Text3, false); foco(Text3); }
        else { cierra(Text3); foco(Combo6); }
    } else if (c == Combo6) {
        // The amount is emptied on entering either mode, so going from FORMULA to FIJO does not
        // leave something like C13*2 in a box that now takes a plain figure.
        if (m == u"FORMULA" || m == u"FIJO") { abre(Text4, true); foco(Text4); }
        else { cierra(Text4); foco(Combo7); }
    } else if (c == Combo7) {
        if (m == u"FIJO") { abre(Combo8, false); foco(Combo8); }
        else { cierra(Combo8); foco(Combo10); }
    } else if (c == Combo10) {
        if (m == u"VARIABLE" || m == u"FIJO") { abre(Text5, false); foco(Text5); }
        else { cierra(Text5); foco(Command1); }
    } else if (c == Combo9) {
        // The base leads on to the customer mode if that list is enabled, otherwise to the add
        // button, as the tax lists are closed while both boxes are unticked.
        if (m == u"FORMULA" || m == u"FIJA") { abre(Text6, false); foco(Text6); }
        else { cierra(Text6); foco(Combo13->isEnabled() ? static_cast<QWidget*>(Combo13) : Command1); }
    } else if (c == Combo13) {
        if (m == u"FIJO") { cierra(Text7); abre(Combo12, false); abre(Combo11, false); foco(Combo12); }
        else if (m == u"FORMULA") { abre(Text7, true); cierra(Combo12); cierra(Combo11); foco(Text7); }
        else { cierra(Text7); cierra(Combo12); cierra(Combo11); foco(Combo14); }
    } else if (c == Combo14) {
        if (m == u"FORMULA" || m == u"FIJA") { abre(Text8, false); foco(Text8); }
        else { cierra(Text8); foco(Command1); }
    }
    // The amount and base boxes filter by mode.
    if (c == Combo6 || c == Combo9) {
        inputs::TextBox* caja = c == Combo6 ? Text4 : Text6;
        // Replaces the filter given in the constructor, so it has to call tecla itself or Enter
        // would stop moving the focus. The mode is read at each key, not when the handler is set.
        caja->KeyPress = [this, caja, c](int& k) {
            if (tecla(caja, k)) {
                k = 0;
                return;
            }
            const QString m = c->currentText();
            const bool fijo = m == u"FIJO" || m == u"FIJA";
            if (!fijo && m != u"FORMULA") return;
            // Comma and point both become the decimal separator in use, so the point of the
            // numeric keypad works where the comma is the separator.
            if (k == ',' || k == '.') k = inputs::DecimalSeparator().unicode();
            if (fijo) {
                if (!ui::TeclaImporte(k)) {
                    k = 0;
                    ui::Pitar();
                }
                return;
            }
            // A formula may hold digits, brackets, the four operators, separators and field
            // references, for example (C13+C23)*2. Anything else is dropped with a beep.
            if ((k >= '0' && k <= '9') || control(k) || QStringLiteral("()*+,-./Cc").contains(QChar(k))) return;
            k = 0;
            ui::Pitar();
        };
    }
}

// The base, customer and invoice modes serve both tax boxes, so they stay open while either is
// ticked. Clearing one of two ticks keeps what was entered; clearing the last empties the modes
// and their values.
void Form74::marcas() {
    const bool alguna = Check1->isChecked() || Check2->isChecked();
    for (QComboBox* m : {Combo9, Combo13, Combo14}) {
        if (!alguna) m->setCurrentIndex(-1);
        ui::Habilitar(m, alguna);
    }
    if (!alguna) {
        // No mode: the handlers empty and disable the values without moving the focus.
        for (QWidget* w : std::initializer_list<QWidget*>{Text6, Text7, Text8}) {
            static_cast<QLineEdit*>(w)->clear();
            ui::Habilitar(w, false);
        }
        for (QComboBox* l : {Combo12, Combo11}) {
            l->setCurrentIndex(-1);
            ui::Habilitar(l, false);
        }
    }
}

// ---------------------------------------------------------- account lists

void Form74::Combo3_Click() {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    ui::LlenarClase(Combo3, Combo4, Combo15);
}

void Form74::Combo12_Click() { ui::LlenarCliPro(Combo12, Combo11, Combo16, false); }

// ---------------------------------------------------------------- the grid

LineasEditor Form74::Lineas() const {
    LineasEditor out;
    for (int r = 1; r < VSF1->Rows(); ++r) {
        LineaEditor l;
        for (int col = 0; col < kColsEditor; ++col) l[col] = VSF1->TextMatrix(r, col);
        out.push_back(l);
    }
    return out;
}

// Appends to what the grid already holds; a caller that wants to replace the lines must first cut
// it to one row, as rehacer does. The Ap. column is then renumbered from 1 for the whole grid,
// whatever numbers the lines brought.
void Form74::PonLineas(const LineasEditor& lineas) {
    for (const LineaEditor& l : lineas) {
        VSF1->setRows(VSF1->Rows() + 1);
        for (int col = 0; col < kColsEditor; ++col) VSF1->setTextMatrix(VSF1->Rows() - 1, col, l[col]);
    }
    for (int r = 1; r < VSF1->Rows(); ++r) VSF1->setTextMatrix(r, eAp, QString::number(r));
}

// Shows the names that other formulas use for this line's fields: line "2" gives C20 to C28. They
// also hold the panel's line label, since PanelActual reads it from the start of the first one.
void Form74::etiquetas(const QString& linea) {
    QLabel* celdas[9] = {Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12, Label13};
    for (int i = 0; i < 9; ++i) celdas[i]->setText(QStringLiteral("C") + linea + QString::number(i));
}

void Form74::limpiarPanel() {
    // Setting the mode lists to -1 runs modo for those that had a mode, which closes their value
    // controls; the focus therefore moves during the clearing.
    for (QComboBox* m : {Combo1, Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo8, Combo9, Combo10, Combo11, Combo12,
                         Combo13, Combo14})
        m->setCurrentIndex(-1);
    // The editable lists can hold typed text that is no item, so their text is emptied as well as
    // their index.
    Combo4->setEditText(QString());
    Combo11->setEditText(QString());
    for (inputs::TextBox* t : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text11}) t->clear();
    for (QRadioButton* o : {Option1, Option2}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for a moment. Without this the previous line's Debe or Haber would stay marked on
        // a new line.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    Check1->setChecked(false);
    Check2->setChecked(false);
}

// Back to an empty editor, also after a successful save. Taking the link first makes the empty
// editor count as belonging to what is open now. One row remains, the heading, and the next line
// is C1.
void Form74::Command5_Click() {
    vinculo_.Tomar();
    VSF1->setRows(1);
    Text9->clear();
    Text10->clear();
    limpiarPanel();
    etiquetas(QStringLiteral("1"));
}

void Form74::Command7_Click() {
    int n = 0;
    // The next line gets the highest label digit plus one, not the row count plus one. With C1 and
    // C3 left after a deletion, it is 4, so the new line does not repeat C3 and formulas that name
    // it keep their meaning. An empty grid gives 1.
    for (int r = 1; r < VSF1->Rows(); ++r) n = std::max(n, VSF1->TextMatrix(r, eEtiqueta).mid(1, 1).toInt());
    limpiarPanel();
    etiquetas(QString::number(n + 1));
}

Panel Form74::PanelActual() const {
    Panel p;
    // The first field's name without its field digit: C20 gives C2, the label of the line.
    p.etiqueta = Label5->text().left(2);
    p.debe = Option1->isChecked();
    p.haber = Option2->isChecked();
    p.modoFecha = Combo1->currentText();
    p.modoSubcuenta = Combo2->currentText();
    p.modoConcepto = Combo5->currentText();
    p.modoImporte = Combo6->currentText();
    p.modoSector = Combo7->currentText();
    p.modoDocumento = Combo10->currentText();
    p.modoBase = Combo9->currentText();
    p.modoCliPro = Combo13->currentText();
    p.modoFactura = Combo14->currentText();
    p.Text1 = Text1->text();
    p.Text2 = Text2->text();
    p.Text3 = Text3->text();
    p.Text4 = Text4->text();
    p.Text5 = Text5->text();
    p.Text6 = Text6->text();
    p.Text7 = Text7->text();
    p.Text8 = Text8->text();
    p.Text11 = Text11->text();
    // A name typed but not chosen from the list is passed as empty here, so the check does not
    // take it for an account. The number travels separately, from the hidden twin.
    p.Combo4 = elegido(Combo4);
    p.Combo15 = Combo15->currentText();
    p.Combo8 = Combo8->currentText();
    p.Combo11 = elegido(Combo11);
    p.Combo16 = Combo16->currentText();
    p.Check1 = Check1->isChecked();
    p.Check2 = Check2->isChecked();
    return p;
}

// Checks the panel and writes it as a new row or over an existing one. Nothing is written when the
// check fails: the message is shown, the focus goes to the control named in the result, and the
// panel keeps its contents for correction. Returns whether the line was stored.
bool Form74::guardarLinea(bool anadiendo) {
    const Panel p = PanelActual();
    QStringList etiq;
    for (int r = 1; r < VSF1->Rows(); ++r) etiq << VSF1->TextMatrix(r, eEtiqueta);
    int fila = 0;
    const auto r = ComprobarLinea(p, etiq, anadiendo, &fila);
    // When modifying, the row to overwrite comes from the check, which is given the panel's label
    // and the labels of the rows. It replaces the row last clicked, which may be a different line
    // from the one in the panel.
    if (!anadiendo && fila) Fila = fila;
    if (r) {
        MsgBox(r->mensaje, kInfo);
        // The result carries an object name, so the controls must keep the names set in the
        // constructor for the focus to reach them.
        if (!r->foco.isEmpty())
            if (QWidget* w = findChild<QWidget*>(r->foco)) w->setFocus();
        return false;
    }
    const LineaEditor l = CodificarLinea(p);
    if (anadiendo) {
        // AddItem takes the row as one string with a tab between cells, so the cells must follow
        // the column order. The numbers in Ap. are then set from the row positions.
        QStringList celdas(l.begin(), l.end());
        VSF1->AddItem(celdas.join(u'\t'));
        for (int i = 1; i < VSF1->Rows(); ++i) VSF1->setTextMatrix(i, eAp, QString::number(i));
    } else {
        // Starts at the D/H column, so the line keeps its label and its Ap. number and formulas
        // that refer to it still hold.
        for (int col = eDH; col < kColsEditor; ++col) VSF1->setTextMatrix(Fila, col, l[col]);
    }
    // Only a stored line clears the panel and moves on to the next free label.
    Command7_Click();
    return true;
}

// If the lines had to be brought up to date, nothing is added on this click; the user sees the
// rebuilt panel first and presses again.
void Form74::Command1_Click() {
    if (!alDia()) guardarLinea(true);
}
void Form74::Command2_Click() {
    if (!alDia()) guardarLinea(false);
}

// Loads the row in Fila into the panel, reading back the coding of the cells: a mode word, a
// prefix such as "F=" before a formula, or a plain value for the fixed modes. A value missing from
// its list throws, the message is shown, and the fields after that point are not loaded.
void Form74::VerApunte() {
    if (alDia()) return;
    if (Fila < 1 || Fila >= VSF1->Rows()) return;
    auto c = [this](int col) { return VSF1->TextMatrix(Fila, col); };
    auto elige = [](QComboBox* b, const QString& t) {
        if (!ui::Elige(b, t))
            throw std::runtime_error(QStringLiteral("El valor '%1' no está en la lista").arg(t).toStdString());
    };
    try {
        const QString etiqueta = c(eEtiqueta);
        etiquetas(etiqueta.right(1));
        (c(eDH) == u"D" ? Option1 : Option2)->setChecked(true);
        // Each mode list goes to -1 before the new choice. Choosing the mode it already has would
        // send no change, so modo would not run and the old line's value could remain.
        Combo1->setCurrentIndex(-1);
        // The Fecha cell holds either a date or a mode word. A valid date with a slash, like
        // 01/02/24, is FIJA; other text is looked up as the mode itself, for example ANTERIOR.
        if (inputs::ParseDate(c(eFecha)).isValid() && c(eFecha).contains(u'/')) {
            elige(Combo1, QStringLiteral("FIJA"));
            Text1->setText(c(eFecha));
        } else {
            elige(Combo1, c(eFecha));
        }
        Combo2->setCurrentIndex(-1);
        // A number in the hidden column marks a fixed subaccount, so it is tested before the
        // visible text, which could be a name of any form.
        if (!c(eNCuenta).trimmed().isEmpty()) {
            elige(Combo2, QStringLiteral("FIJA"));
            // Choosing the class digit fills the name and number lists, so it must come before the
            // search by number. For 43000 the digit is the first character, 4; in "Plan" mode the
            // second is used, 3.
            elige(Combo3, c(eNCuenta).mid(Module1::ModoArea == u"Plan" ? 1 : 0, 1));
            QApplication::processEvents();
            // Chosen by number: two subaccounts may share a name.
            if (!ui::EligeNumero(Combo4, Combo15, c(eNCuenta))) {
                // The name is shown so the user can see which account the line had, but it is not
                // an item chosen, so elegido would return it as empty.
                Combo4->setEditText(Module1::NombreCuenta(c(eNCuenta)));
                ui::MuestraInicio(Combo4);
                throw std::runtime_error(
                    QStringLiteral("La Subcuenta %1 no está en la lista de su Area").arg(c(eNCuenta)).toStdString());
            }
        } else if (c(eSubcuenta).startsWith(u"F=")) {
            elige(Combo2, QStringLiteral("FORMULA"));
            // The value follows the two-character prefix: F=C11 puts C11 in the box.
            Text2->setText(c(eSubcuenta).mid(2));
        } else {
            elige(Combo2, QStringLiteral("VARIABLE"));
        }
        Combo5->setCurrentIndex(-1);
        const QString concepto = c(eConcepto);
        // An equals sign in second place marks a coded text: with F before it the mode is FORMULA,
        // with another letter VARIABLE. Text without the sign is a fixed concept, unless it is the
        // word ANTERIOR.
        if (concepto.mid(1, 1) == u"=") {
            elige(Combo5, concepto.startsWith(u'F') ? QStringLiteral("FORMULA") : QStringLiteral("VARIABLE"));
            Text3->setText(concepto.mid(2));
        } else if (concepto != u"ANTERIOR") {
            elige(Combo5, QStringLiteral("FIJO"));
            Text3->setText(concepto);
        } else {
            elige(Combo5, concepto);
        }
        Combo6->setCurrentIndex(-1);
        const QString importe = c(eImporte);
        if (importe.startsWith(u"F=")) {
            elige(Combo6, QStringLiteral("FORMULA"));
            Text4->setText(importe.mid(2));
        } else if (importe == u"ANTERIOR" || importe == u"VARIABLE" || importe == u"CUADRE") {
            // These three words are the mode itself and have no value to load. What is left after
            // them and the "F=" test is a fixed amount.
            elige(Combo6, importe);
        } else {
            elige(Combo6, QStringLiteral("FIJO"));
            Text4->setText(importe);
        }
        Combo7->setCurrentIndex(-1);
        const QString sector = c(eSector);
        if (sector == u"ANTERIOR" || sector == u"VARIABLE") {
            elige(Combo7, sector);
        } else {
            // Text other than the two mode words is a fixed sector. A blank one leaves the list
            // without a choice, since a line may have no sector.
            Combo8->setCurrentIndex(-1);
            elige(Combo7, QStringLiteral("FIJO"));
            if (!sector.trimmed().isEmpty()) elige(Combo8, sector);
        }
        Combo10->setCurrentIndex(-1);
        const QString documento = c(eDocumento);
        // The document has no FORMULA mode, so a prefix with an equals sign can only mean VARIABLE
        // here, and its letter is not examined.
        if (documento.mid(1, 1) == u"=") {
            elige(Combo10, QStringLiteral("VARIABLE"));
            Text5->setText(documento.mid(2));
        } else if (documento != u"ANTERIOR") {
            elige(Combo10, QStringLiteral("FIJO"));
            Text5->setText(documento);
        } else {
            elige(Combo10, documento);
        }
        // The ticks are set before the tax fields because marcas enables the three mode lists when
        // one of them is on. With neither set, the tax columns are not read.
        Check1->setChecked(Verdadero(c(eIVA)));
        Check2->setChecked(Verdadero(c(e347)));
        if (Check1->isChecked() || Check2->isChecked()) {
            Combo9->setCurrentIndex(-1);
            const QString base = c(eBaseImp);
            if (base.startsWith(u"F=")) {
                elige(Combo9, QStringLiteral("FORMULA"));
                Text6->setText(base.mid(2));
            } else if (base != u"VARIABLE") {
                elige(Combo9, QStringLiteral("FIJA"));
                Text6->setText(base);
            } else {
                elige(Combo9, base);
            }
            Combo13->setCurrentIndex(-1);
            if (!c(eNCliPro).trimmed().isEmpty()) {
                elige(Combo13, QStringLiteral("FIJO"));
                // The list is picked by the first digit of the number: 2 goes to P, any other to
                // C. As with the subaccount, this choice fills the names that are searched next.
                elige(Combo12, c(eNCliPro).startsWith(u'2') ? QStringLiteral("P") : QStringLiteral("C"));
                QApplication::processEvents();
                if (!ui::EligeNumero(Combo11, Combo16, c(eNCliPro))) {
                    Combo11->setEditText(Module1::NombreCuenta(c(eNCliPro)));
                    ui::MuestraInicio(Combo11);
                    throw std::runtime_error(
                        QStringLiteral("La cuenta %1 no está en la lista de Clientes/Proveedores").arg(c(eNCliPro)).toStdString());
                }
            } else if (c(eCliPro).startsWith(u"F=")) {
                elige(Combo13, QStringLiteral("FORMULA"));
                Text7->setText(c(eCliPro).mid(2));
            } else {
                elige(Combo13, QStringLiteral("VARIABLE"));
            }
            Combo14->setCurrentIndex(-1);
            const QString factura = c(eFactura);
            // Coded like the concept: F= for a formula, another letter and the sign for VARIABLE.
            // The rest is a fixed number, and an empty cell ends as FIJA with an empty box.
            if (factura.mid(1, 1) == u"=") {
                elige(Combo14, factura.startsWith(u'F') ? QStringLiteral("FORMULA") : QStringLiteral("VARIABLE"));
                Text8->setText(factura.mid(2));
            } else {
                elige(Combo14, QStringLiteral("FIJA"));
                Text8->setText(factura);
            }
        }
        Text11->setText(c(eComent));
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// Removes the line from the grid only; the stored template changes when the whole set is saved.
// The question has No as its default button, so a stray Enter deletes nothing.
void Form74::mnuEliminar_Click() {
    if (alDia()) return;
    if (Fila < 1 || Fila >= VSF1->Rows()) return;
    if (MsgBox(QStringLiteral("Está seguro de que desea eliminar el Apunte ") + VSF1->TextMatrix(Fila, eAp) + u'?',
               msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    VSF1->RemoveItem(Fila);
}

// ---------------------------------------------------------------- saving

bool Form74::alDia() {
    return vinculo_.PuestaAlDia([this] { return ponerAlDia(); });
}

vinculo::Recuento Form74::ponerAlDia() {
    // Each value control under its field's caption, as the mode list beside it.
    const auto campo = [](const char* nombre, std::initializer_list<const QWidget*> controles) {
        vinculo::Rotulos r;
        for (const QWidget* w : controles) r.emplace_back(w, QString::fromUtf8(nombre));
        return r;
    };
    // Pairs the controls with the names to use for them when they are recounted around rehacer. A
    // new value control has to be added under its field, or it will have no caption here.
    vinculo::Rotulos rotulos = {{VSF1, QStringLiteral("Apuntes")}};
    for (vinculo::Rotulos r : {campo("Fecha", {Combo1, Text1}), campo("Subcuenta", {Combo2, Combo3, Combo4, Text2}),
                               campo("Concepto", {Combo5, Text3}), campo("Importe", {Combo6, Text4}),
                               campo("Sector", {Combo7, Combo8}), campo("Documento", {Combo10, Text5}),
                               campo("Base Imp. de IVA", {Combo9, Text6}),
                               campo("Cliente/Proveedor", {Combo13, Combo12, Combo11, Text7}),
                               campo("Nº Factura", {Combo14, Text8})})
        rotulos.insert(rotulos.end(), r.begin(), r.end());
    return vinculo::RecontarVentana(this, [this] { rehacer(); }, rotulos);
}

// Fits the editor to what is open now: the lines in the grid first, then the line being edited. If
// no year can be opened, or its sectors cannot be read, the sector list stays empty and the fixed
// sectors of the lines are emptied.
void Form74::rehacer() {
    db::Connection y;
    const bool abierto = Module1::AbrirEjercicio(y) == 1;
    QStringList sectores;
    try {
        if (abierto) sectores = journal::editor::Sectores(y);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
    // A fixed subaccount or customer stands where what is open has it under
    // the same number and name.
    const auto cabe = [&](const QString& numero, const QString& nombre) {
        // A blank number passes, because a line whose account is a formula or VARIABLE depends on
        // no particular account.
        return numero.trimmed().isEmpty() || ui::MismaSubcuenta(abierto ? &y : nullptr, numero, nombre);
    };
    // The two mode words and the blank are valid in any company, so only other texts have to be
    // found in its sector list.
    const auto sectorFijo = [](const QString& s) { return !s.isEmpty() && s != u"ANTERIOR" && s != u"VARIABLE"; };

    // The lines: one whose fixed accounts what is open lacks goes, a fixed
    // sector it lacks is emptied (a line may have none).
    LineasEditor quedan;
    // Works on copies, so clearing a sector changes only the line that is put back into the grid.
    for (LineaEditor l : Lineas()) {
        if (!cabe(l[eNCuenta], l[eSubcuenta]) || !cabe(l[eNCliPro], l[eCliPro])) continue;
        if (sectorFijo(l[eSector]) && !sectores.contains(l[eSector])) l[eSector].clear();
        quedan.push_back(l);
    }
    // PonLineas appends, so the old rows go first. The lines kept are renumbered but hold their
    // labels: if the second of three goes, the Ap. numbers are 1 and 2 while the labels remain C1
    // and C3.
    VSF1->setRows(1);
    PonLineas(quedan);
    // Row numbers have moved, so the remembered one is dropped; 0 is the heading, which VerApunte
    // and mnuEliminar_Click refuse.
    Fila = 0;

    // The line in the panel: its lists are of what is open, its choices
    // kept where they still are.
    const auto fija = [](const QComboBox* modo, const QComboBox* numeros) {
        return modo->currentText() == u"FIJA" || modo->currentText() == u"FIJO" ? numeros->currentText() : QString();
    };
    ui::ReponerSectores(Combo8, abierto ? &sectores : nullptr);
    for (auto [modo, clase, nombres, numeros, llenar] :
         {std::tuple{Combo2, Combo3, Combo4, Combo15, &Form74::Combo3_Click},
          std::tuple{Combo13, Combo12, Combo11, Combo16, &Form74::Combo12_Click}}) {
        // No class chosen means there is no list to refill.
        if (clase->currentIndex() < 0) continue;
        // Number and name are read before the refill replaces the lists they come from.
        const QString numero = fija(modo, numeros), nombre = nombres->currentText();
        (this->*llenar)();
        // The choice returns only if the same number still has the same name; otherwise the
        // refilled list is left without restoring it, as the same number may be another account.
        if (!numero.isEmpty() && cabe(numero, nombre)) ui::EligeNumero(nombres, numeros, numero);
    }
}

// Checks the template as a whole, asks before replacing one with the same code, stores it and
// empties the editor. A failed check, a No or an error returns before the emptying, so the work
// stays on screen.
void Form74::Command6_Click() {
    if (window::isBusy(this)) return;
    if (alDia()) return;
    auto para = [](const char* m) {
        MsgBox(QString::fromUtf8(m), kInfo);
        return;
    };
    if (Text9->text().size() < 3) {
        para("Debe introducir el Código del Asiento con tres cifras.");
        Text9->setFocus();
        return;
    }
    if (Text10->text().isEmpty()) {
        para("Debe introducir el nombre del Asiento.");
        Text10->setFocus();
        return;
    }
    const int filas = VSF1->Rows();
    // The row count includes the heading: two lines make 3 rows, the fewest accepted.
    if (filas < 3) return para("El Asiento Prediseñado debe tener almenos dos apuntes.");
    // Column numbers of the fields that offer ANTERIOR, with the message for each. The first line
    // has no line before it to copy from. Subcuenta, column 4, is missing because its mode list
    // has no ANTERIOR. The numbers must follow the column order of the grid.
    const char* primeras[5][2] = {
        {"3", "En el primer Apunte la Fecha no puede estar definida com 'ANTERIOR'."},
        {"5", "En el primer Apunte el Concepto no puede estar definido com 'ANTERIOR'."},
        {"6", "En el primer Apunte el Importe no puede estar definido com 'ANTERIOR'."},
        {"7", "En el primer Apunte el Sector no puede estar definido com 'ANTERIOR'."},
        {"8", "En el primer Apunte el Documento no puede estar definido com 'ANTERIOR'."},
    };
    for (const auto& [col, mensaje] : primeras)
        if (VSF1->TextMatrix(1, QString::fromLatin1(col).toInt()) == u"ANTERIOR") return para(mensaje);
    // Looks at the lines except the last. With three lines there are 4 rows, so rows 1 and 2 are
    // tested and row 3 may balance the entry.
    for (int r = 1; r <= filas - 2; ++r)
        if (VSF1->TextMatrix(r, eImporte) == u"CUADRE")
            return para("Sólo en el último Apunte puede estar definido el Importe como 'CUADRE'.");

    const QString codigo = Text9->text();
    try {
        window::BusyGuard reloj(this);
        db::Connection c;
        // Nothing is lost when the file cannot be opened: the editor keeps the template.
        if (!Module1::AbrirBavar(c)) return;
        const auto n = CodigoPlantilla(codigo);
        // The question comes only if the code gives a number and a template has it already. No is
        // the default, and it sends the focus to the code so another can be typed.
        if (n && ExistePlantilla(c, *n) &&
            MsgBox(QStringLiteral("El Asiento Prediseñado ") + codigo + QStringLiteral(" ya existe. Desea sobrescribirlo?"),
                   msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes) {
            Text9->setFocus();
            return;
        }
        GuardarPlantilla(c, codigo, Text10->text(), Lineas());
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    // Reached only after the template has been stored without an exception, so emptying the editor
    // here loses nothing.
    Command5_Click();
    // The template list is refreshed if it is open, so that it shows the new or renamed template.
    if (Module1::CargadoForm67 && forms::isLoaded<Form67>()) forms::form<Form67>().LlenarFlex();
}

// ---------------------------------------------------------------- printing

void Form74::Command8_Click() {
    if (window::isBusy(this) || alDia()) return;
    FORM90::Origen = QStringLiteral("Form74");
    window::ShowModal(&forms::form<FORM90>());
    if (Cancelo) return;
    // The company name comes from Form1; if that window is not loaded, the print goes out with an
    // empty name.
    const QString empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
    // The lines are copied before the printer dialog opens, so the drawing works on that copy and
    // not on the grid.
    const LineasEditor lineas = Lineas();
    bool cancelado = false;
    try {
        window::BusyGuard reloj(this);
        // The call returns false when the dialog is cancelled. The flag lives outside the try so
        // that the code after it can tell whether to move the grid's current cell.
        cancelado = !printer::printWithDialog(this, [&](printer::PageSurface& p) {
            ImprimirPlantilla(p, empresa, Text9->text(), Text10->text(), lineas, {NFuente, TFuente, MargenIz});
        });
    } catch (const std::exception& e) {
        ventana::MuestraError(e, kInfo);
    }
    // Printing steps through the rows from the first column, so the last
    // line's first cell ends current; a cancelled printer dialog printed none
    // and leaves the grid as it was.
    if (cancelado) return;
    VSF1->setCol(0);
    // With only the heading there is no line to make current, so the row is left alone.
    if (VSF1->Rows() > 1) VSF1->setRow(VSF1->Rows() - 1);
}
