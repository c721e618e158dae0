/*
 * Edits one journal entry at a time: the boxes on top hold a single line being typed, the grid
 * below holds the lines of the entry, and the grid is their only store until the entry is saved.
 * Command1_Click moves the work forward, choosing between adding a line, changing a picked one,
 * saving the entry or moving its date from the button's caption, the mismatch and the change
 * flags. Loading goes through Text1_Enter, which sets the chosen number and lets
 * journal::VMAsiento fill the window. Hidden labels carry state beside the flags, above all Label2
 * with the number of the entry held. User actions that touch an entry start with PonerAlDia and
 * give up when it returns true, because the window has then been rebuilt under them.
 */
#include "journal/Form7.h"

#include "accounts/Form35.h"
#include "accounts/Form73.h"
#include "accounts/avisos.h"
#include "accounts/selector.h"
#include "journal/ClaveCasacion.h"
#include "journal/EditorComun.h"
#include "journal/ElimAsiento.h"
#include "journal/EntrySheet.h"
#include "journal/Form3.h"
#include "journal/Form59.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/CodigoCtrl.h"
#include "shell/Form1.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

using namespace journal::editor;

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");
const QString kCerrado =
    QStringLiteral("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio.");
constexpr int kInfo = msgbox::vbInformation;
// The second button is the default, so an Enter pressed by habit answers No to a deletion.
constexpr int kPregunta = msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2;

// Position is the contract: item i belongs to the button that reaches Toolbar1_ButtonClick as i +
// 1. A button put in the middle has to be put in at the same place here, in kGlifos, in the
// colours of construir and in the switch.
const char* const kTips[12] = {
    "Añadir Apunte", "Eliminar Apunte", "Modificar Apunte", "Eliminar Asiento", "Imprimir Asiento",
    "Aumentar el tamaño de la letra", "Dsiminuir el tamaño de la letra", "Hacer Periódico", "Asiento primero",
    "Asiento anterior", "Asiento siguiente", "Asiento último",
};
// Glyphs of the toolbar buttons, in button order.
const char* const kGlifos[12] = {"+", "−", "✎", "✖", "", "A+", "A−", "↻", "|◀", "◀", "▶", "▶|"};

// The matching states 0..3: open start, complete member, complete start, open member.
QPixmap casacion(int estado) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Colour tells complete from open and filling tells member from start, so the two tests cross:
    // state 2 is a hollow green ring, state 3 a filled orange disc.
    const QColor c = (estado == 1 || estado == 2) ? QColor(0x2E, 0x8B, 0x57) : QColor(0xE6, 0x7E, 0x22);
    p.setPen(QPen(c, 2));
    p.setBrush(estado == 0 || estado == 2 ? Qt::NoBrush : QBrush(c));
    p.drawEllipse(QRectF(3, 3, 10, 10));
    return pm;
}

// An invalid date gives an empty text, so the printed sheet of an undated entry shows a blank
// there.
QString corto(const QDate& d) { return d.isValid() ? fmt::formatDate(d, QStringLiteral("Short Date")) : QString(); }

// Returns a reference on purpose: the digits typed with Ctrl are collected and cleared in place.
// While the main window is loaded its own CodPer is used, so both windows work on one sequence;
// otherwise a static string takes its part.
QString& codPer() {
    static QString propio;
    return forms::isLoaded<Form1>() ? forms::form<Form1>().CodPer : propio;
}

// Does nothing when the main window is not loaded or has not set its callback, so the editor also
// runs alone. listaPredisenados follows the same rule.
void asTipo(const QString& codigo) {
    if (forms::isLoaded<Form1>() && forms::form<Form1>().AsTipo) forms::form<Form1>().AsTipo(codigo);
}

void listaPredisenados() {
    if (forms::isLoaded<Form1>() && forms::form<Form1>().ListaPredisenados) forms::form<Form1>().ListaPredisenados();
}

// The mode decides two things that must agree: the digits listed in Combo5 (see cargar) and which
// character of an account number is looked up there (see MSFlexGrid1_DblClick).
bool modoPlan() { return Module1::ModoArea == u"Plan"; }

}  // namespace

// ---------------------------------------------------------------------------

Form7::Form7(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Gestión de Asientos]"));
    // Closing only hides the window; the object and what it holds stay in memory until something
    // else deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The order matters: cargar fills widgets that construir creates, and the callbacks of
    // enlazarCuentas are put in place once the window is complete.
    construir();
    cargar();
    enlazarCuentas();
}

void Form7::enlazarCuentas() {
    // Each hook is filled only while it is empty, so one set before the editor is built stays in
    // force.
    if (!Enlaces7.Cuentas) Enlaces7.Cuentas = [] { Form73::AbrirSelector(QStringLiteral("F7")); };
    if (!Enlaces7.Conceptos) Enlaces7.Conceptos = [] { forms::show<Form35>(); };
    if (!Enlaces7.DialogoIVA) Enlaces7.DialogoIVA = [](Form7& f, const PresetIVA& p) {
        Form3& d = forms::form<Form3>();
        d.Origen = QStringLiteral("F7");
        // The dialog gets pointers to this form's Dimens and IVACorrecto. It runs modally and is
        // unloaded straight after, so it does not keep them beyond the call, and the verdict is
        // read back from the form and not from the dialog.
        d.Dimens = &f.Dimens;
        d.IVACorrecto = &f.IVACorrecto;
        d.Preparar(p);
        window::ShowModal(&d);
        if (forms::isLoaded<Form3>()) forms::unload<Form3>();
        return f.IVACorrecto;
    };
    accounts::selector::Registrar(QStringLiteral("F7"),
                                  {[] { return forms::isLoaded<Form7>(); },
                                   [](const accounts::selector::Eleccion& e) {
                                       // The area goes first because Combo5_Click refills both
                                       // account lists; a row found before that would be
                                       // meaningless. The account is then looked up by number in
                                       // Combo2 and the same row chosen in Combo1. When it is
                                       // missing the choice is rejected, the index becomes -1 and
                                       // Combo1_Click returns on the empty text.
                                       Form7& f = forms::form<Form7>();
                                       f.Combo5->setCurrentIndex(f.Combo5->findText(e.Area));
                                       f.Combo5_Click();
                                       const int i = f.Combo2->findText(e.NCuenta);
                                       if (i < 0) accounts::selector::Rechazar(e);
                                       f.Combo1->setCurrentIndex(i);
                                       f.Combo1_Click();
                                   }});
    accounts::Suscribir(accounts::Aviso::SubcuentaNueva, QStringLiteral("Form7"), [] {
        if (forms::isLoaded<Form7>()) forms::form<Form7>().CuentasAlDia();
    });
    accounts::Suscribir(accounts::Aviso::Conceptos, QStringLiteral("Form7"), [] {
        // This runs on a notice that may come when the editor is gone, hence the test before the
        // form is asked for.
        if (!forms::isLoaded<Form7>()) return;
        QComboBox* c3 = forms::form<Form7>().Combo3;
        // Clearing the list also drops what is typed in the editable box, so the text is put aside
        // here and written back after the refill. A user half way through a concept does not
        // notice the refresh.
        const QString texto = c3->currentText();
        db::Connection c;
        if (Module1::AbrirBavar(c) != 1) return;
        try {
            c3->clear();
            c3->addItems(Conceptos(c));
            c3->setCurrentIndex(-1);
            c3->setEditText(texto);
        } catch (const std::exception& e) {
            journal::MuestraError(e);
        }
    });
}

Form7::~Form7() = default;

void Form7::construir() {
    C1Elastic1 = journal::Contenedor(this, 11400, 7320);
    auto* c = C1Elastic1;

    Toolbar1 = new QToolBar(c);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    static const QColor colores[12] = {Qt::darkGreen, Qt::darkRed, Qt::darkBlue, Qt::red, Qt::black, Qt::darkBlue,
                                       Qt::darkBlue, Qt::darkMagenta, Qt::darkGreen, Qt::darkGreen, Qt::darkGreen,
                                       Qt::darkGreen};
    for (int i = 0; i < 12; ++i) {
        QAction* a = Toolbar1->addAction(QIcon(journal::GlifoBoton(QString::fromUtf8(kGlifos[i]), colores[i])), QString());
        a->setToolTip(QString::fromUtf8(kTips[i]));
        // Buttons are counted from 1 in the handler, while the arrays here start at 0.
        connect(a, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i + 1); });
        Botones << a;
    }
    journal::BotonesCuadrados(Toolbar1, 600);
    c->Place(Toolbar1, 60, 30, 7800, 660);

    journal::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Asiento"), 120, 780, 780);
    Text1 = journal::Caja(c, QStringLiteral("Text1"), 900, 750, 1095);
    journal::Etiqueta(c, QStringLiteral("Label4"), QStringLiteral("Pred."), 2160, 780, 540);
    Text2 = journal::Caja(c, QStringLiteral("Text2"), 2700, 750, 600);
    Text2->SetMaxLength(3);
    journal::Etiqueta(c, QStringLiteral("Label5"), QStringLiteral("Fecha"), 3480, 780, 600);
    Date1 = new inputs::DateBox(c);
    Date1->setObjectName(QStringLiteral("Date1"));
    c->Place(Date1, 4080, 750, 1300, 315);
    // The entry number, the template code and the date show whole at any
    // size of the window's letters: the boxes' widths are ours.
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Date1}) elastic::SetHoldsText(w);
    journal::Etiqueta(c, QStringLiteral("Label6"), QStringLiteral("Sector"), 5580, 780, 660);
    Combo4 = new QComboBox(c);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    c->Place(Combo4, 6240, 750, 1900, 315);
    journal::Etiqueta(c, QStringLiteral("Label9"), QStringLiteral("Descuadre"), 8340, 780, 960);
    TDBN1 = new inputs::AmountBox(c);
    TDBN1->setObjectName(QStringLiteral("TDBN1"));
    // The mismatch is computed by Descuadre from the grid and decides what Command1 does, so it
    // can be neither typed in nor reached with the keyboard.
    TDBN1->setReadOnly(true);
    TDBN1->setFocusPolicy(Qt::NoFocus);
    TDBN1->setAlignment(Qt::AlignRight);
    c->Place(TDBN1, 9300, 750, 1980, 315);

    Label10 = journal::Etiqueta(c, QStringLiteral("Label10"), QStringLiteral("Area"), 120, 1260, 700);
    journal::Etiqueta(c, QStringLiteral("Label11"), QStringLiteral("Subcuenta"), 900, 1260, 1800);
    journal::Etiqueta(c, QStringLiteral("Label12"), QStringLiteral("Saldo"), 4620, 1260, 1500);
    journal::Etiqueta(c, QStringLiteral("Label13"), QStringLiteral("Concepto"), 6240, 1260, 1800);
    Combo5 = new QComboBox(c);
    Combo5->setObjectName(QStringLiteral("Combo5"));
    c->Place(Combo5, 120, 1500, 700, 315);
    Combo1 = new QComboBox(c);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    c->Place(Combo1, 900, 1500, 3600, 315);
    // Never shown: it holds the account numbers in step with the names of Combo1, so one row index
    // means the same subaccount in both. Whatever fills or clears one list has to do the same to
    // the other.
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->hide();
    Label7[0] = journal::Etiqueta(c, QStringLiteral("Label7(0)"), QString(), 4620, 1500, 1500, 315);
    Label7[0]->setFrameShape(QFrame::Panel);
    Label7[0]->setFrameShadow(QFrame::Sunken);
    Label7[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Combo3 = new QComboBox(c);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo3->setEditable(true);
    // Enter in the box must not add the typed text to the list; the list shows just what Conceptos
    // returns.
    Combo3->setInsertPolicy(QComboBox::NoInsert);
    Combo3->lineEdit()->setMaxLength(40);
    c->Place(Combo3, 6240, 1500, 5040, 315);

    journal::Etiqueta(c, QStringLiteral("Label14"), QStringLiteral("Debe"), 120, 1980, 1500);
    journal::Etiqueta(c, QStringLiteral("Label15"), QStringLiteral("Haber"), 1860, 1980, 1500);
    journal::Etiqueta(c, QStringLiteral("Label16"), QStringLiteral("Documento"), 3600, 1980, 1500);
    TDBN2 = new inputs::AmountBox(c);
    TDBN2->setObjectName(QStringLiteral("TDBN2"));
    TDBN2->SetCalcOrigen(QStringLiteral("F7N2"));
    c->Place(TDBN2, 120, 2220, 1600, 315);
    TDBN3 = new inputs::AmountBox(c);
    TDBN3->setObjectName(QStringLiteral("TDBN3"));
    TDBN3->SetCalcOrigen(QStringLiteral("F7N3"));
    c->Place(TDBN3, 1860, 2220, 1600, 315);
    for (inputs::AmountBox* b : {TDBN1, TDBN2, TDBN3}) b->SetValue(0);
    for (inputs::AmountBox* b : {TDBN2, TDBN3}) b->SetLimit(fmt::kMaxAmount);
    Text3 = journal::Caja(c, QStringLiteral("Text3"), 3600, 2220, 1800);
    Text3->SetMaxLength(12);
    Command1 = journal::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 6240, 2190);
    Command2 = journal::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 7620, 2190);
    Command8 = journal::Boton(c, QStringLiteral("Command8"), QStringLiteral("Ay&uda"), 9000, 2190);
    // Enter on a focused button presses it: the keyboard chain ends on Command1.
    for (QPushButton* b : {Command1, Command2, Command8}) b->setAutoDefault(true);

    MSFlexGrid1 = new DataGrid(c);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setCols(kColumnas);
    // Row 0 is the heading, so the lines start at row 1: NumLineas is Rows() - 1 and row r of the
    // grid is element r - 1 of the Filas.
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setEditable(true);
    c->Place(MSFlexGrid1, 120, 2760, 11160, 4440);

    // These three are memory, not display. Label1 keeps the account of the line picked for change,
    // Label2 the plain number of the entry held and Label8 the stored date as text. An empty
    // Label2 means that no entry is held, and PonerAlDia, Text1_Enter and eliminarAsiento rely on
    // that.
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label8 = new QLabel(this);
    for (QLabel* l : {Label1, Label2, Label8}) l->hide();
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label8->setObjectName(QStringLiteral("Label8"));

    MV1 = new inputs::MonthCalendar(c);
    MV1->setObjectName(QStringLiteral("MV1"));
    c->Place(MV1, 4080, 1080, 3600, 2700);
    MV1->hide();

    Timer1.setInterval(200);
    Timer1.setSingleShot(false);
    // The timer repeats by itself, so the handler stops it first: each start closes the calculator
    // once, 200 ms later.
    connect(&Timer1, &QTimer::timeout, this, [this] {
        Timer1.stop();
        if (Enlaces7.CerrarCalculadora) Enlaces7.CerrarCalculadora();
    });
    // The order of this list is the state number that AdImagen builds on; it must follow casacion.
    for (int i = 0; i < 4; ++i) ImageList2 << casacion(i);
    MSFlexGrid1->setImageList(ImageList2);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Date1);
    setTabOrder(Date1, Combo4);
    setTabOrder(Combo4, Combo5);
    setTabOrder(Combo5, Combo1);
    setTabOrder(Combo1, Combo3);
    setTabOrder(Combo3, TDBN2);
    setTabOrder(TDBN2, TDBN3);
    setTabOrder(TDBN3, Text3);
    setTabOrder(Text3, Command1);

    // ---- wiring
    connect(Command1, &QPushButton::clicked, this, &Form7::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command8, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1230); });
    connect(Combo5, &QComboBox::activated, this, [this](int) { Combo5_Click(); });
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    connect(MSFlexGrid1, &DataGrid::DblClick, this, &Form7::MSFlexGrid1_DblClick);
    connect(MSFlexGrid1, &DataGrid::CellButtonClick, this, &Form7::MSFlexGrid1_CellButtonClick);
    // The two columns with a "..." button are the only ones that open for editing. The connection
    // has to be direct because the answer goes back through the reference cancel, which the grid
    // reads as soon as the signal returns.
    connect(MSFlexGrid1, &DataGrid::BeforeEdit, this,
            [](int, int col, bool& cancel) { cancel = col != cVencimiento && col != cCasacion; }, Qt::DirectConnection);
    connect(MSFlexGrid1, &DataGrid::RowColChange, this, [this] { ajustarColumnas(); });
    MSFlexGrid1->installEventFilter(this);

    // Setting k to 0 swallows the key. Enter loads the number typed, "+" starts an empty entry and
    // a key that CifraAdmitida refuses is reported.
    Text1->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Text1_Enter();
        } else if (k == '+') {
            k = 0;
            nuevoAsiento();
        } else if (!journal::CifraAdmitida(k)) {
            k = 0;
            msgbox::MsgBox(QStringLiteral("Debe introducir sólo cifras."), kInfo);
        }
    };
    Text1->GotFocus = [this] { ajustarColumnas(); };
    // A number typed without Enter loads nothing, so the box goes back to the entry really held:
    // with 12 loaded, typing 15 and leaving shows 12 again. Otherwise the window would show the
    // lines of one entry under the number of another.
    Text1->LostFocus = [this] {
        if (!Text1->text().isEmpty() && Text1->text() != Label2->text()) Text1->setText(Label2->text());
        // No entry in the window (none typed, or the number typed was not
        // found): what is typed next is a new entry.
        if (Text1->text().isEmpty()) numeroNuevo();
    };
    // Enter on an empty box goes on to the date, and a code of exactly three characters calls the
    // template. The digits collected with Ctrl are dropped afterwards, so they cannot mix with a
    // code typed here.
    Text2->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            if (PonerAlDia(true)) return;
            const QString t = Text2->text();
            if (t.isEmpty()) {
                Date1->setFocus();
            } else if (t.size() == 3) {
                asTipo(t);
                codPer().clear();
            } else {
                msgbox::MsgBox(QStringLiteral("Los asientos prediseñados deben tener tres dígitos"), kInfo);
                Text2->setFocus();
            }
        } else if (k == '+') {
            k = 0;
            if (!PonerAlDia(true)) listaPredisenados();
        }
    };

    Date1->SetRangeMessage(QStringLiteral("La fecha no pertenece al ejercicio contable."));
    Date1->SetInvalidMessage(QStringLiteral("La fecha no es correcta."));
    Date1->GotFocus = [this] {
        // A loaded entry takes today's date too: its save asks before it
        // changes the stored one. A date just picked in the calendar stays.
        if (!delCalendario_) {
            // The kept date serves new entries only. Without one, today is proposed if it lies in
            // the open year, else the first day of that year: with a year from 1 January to 31
            // December 2023 and a clock in 2024, the box shows 1 January 2023.
            const QString guardada = settings::GetSetting(kApp, QStringLiteral("Valores"), QStringLiteral("DateF7"));
            const QDate hoy = QDate::currentDate();
            if (!guardada.isEmpty() && Nuevo)
                Date1->SetText(guardada);
            else
                Date1->SetValue(hoy >= Module1::InicioEjercicio && hoy <= Module1::FinEjercicio ? hoy
                                                                                                 : Module1::InicioEjercicio);
            Date1->selectAll();
        }
        // Cleared on each focus-in, so a calendar choice protects the date just once.
        delCalendario_ = false;
        MV1->hide();
    };
    // Only the date of a new entry is remembered. The date of an old entry opened to be consulted
    // must not become the proposal for the next one.
    Date1->LostFocus = [this] {
        if (!Date1->ValueIsNull() && Nuevo)
            settings::SaveSetting(kApp, QStringLiteral("Valores"), QStringLiteral("DateF7"), Date1->Text());
    };
    Date1->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Combo4->setFocus();
        } else if (k == '+') {
            const QDate hoy = QDate::currentDate();
            MV1->SetValue(hoy >= Module1::InicioEjercicio && hoy <= Module1::FinEjercicio ? hoy : Module1::InicioEjercicio);
            MV1->show();
            MV1->raise();
            MV1->setFocus();
            // The keystroke itself goes on to the date field.
        }
    };
    // The flag has to be set before setFocus, because the GotFocus of Date1 reads and clears it.
    // It is raised only when the box lacks the focus: if no focus-in followed, it would stay up
    // and wrongly suppress the proposal the next time.
    auto tomarCalendario = [this] {
        Date1->SetValue(MV1->Value());
        MV1->hide();
        delCalendario_ = !Date1->hasFocus();  // its focus-in keeps the date
        Date1->setFocus();
    };
    MV1->DateClick = [tomarCalendario](const QDate&) { tomarCalendario(); };
    MV1->KeyPress = [tomarCalendario](int& k) {
        if (k == 13) {
            k = 0;
            tomarCalendario();
        }
    };

    // PropuestaDebe gets the number of lines, Calcula and the mismatch; when it has nothing to
    // propose, the amount stays as it is. Calcula is lowered afterwards in either case, so it
    // counts for a single focus-in. TDBN3 works the same way with PropuestaHaber.
    TDBN2->GotFocus = [this] {
        if (const auto p = PropuestaDebe(NumLineas(), Calcula, TDBN1->Value())) {
            TDBN2->SetValue(*p);
            TDBN2->SelectShown();
        }
        Calcula = false;
    };
    TDBN3->GotFocus = [this] {
        if (const auto p = PropuestaHaber(NumLineas(), Calcula, TDBN1->Value())) {
            TDBN3->SetValue(*p);
            TDBN3->SelectShown();
        }
        Calcula = false;
    };
    // A line with a debit skips the credit box: Enter goes straight to the document. With zero or
    // nothing typed it goes to the credit.
    TDBN2->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            (TDBN2->ValueIsNull() || TDBN2->Value() == 0 ? static_cast<QWidget*>(TDBN3) : Text3)->setFocus();
        }
    };
    TDBN3->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Text3->setFocus();
        }
    };
    Text3->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Command1->setFocus();
        }
    };

    // The window filter goes on the children that exist at this point, so widgets have to be
    // created above it. Those listed here get it twice, which is harmless: Qt moves a filter
    // installed again to the front instead of calling it twice.
    for (QWidget* w : {static_cast<QWidget*>(Combo4), static_cast<QWidget*>(Combo5), static_cast<QWidget*>(Combo1),
                       static_cast<QWidget*>(Combo3), static_cast<QWidget*>(Combo3->lineEdit())})
        w->installEventFilter(this);
    // The window sees every key first.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void Form7::cargar() {
    Calcula = false;
    window::ApplyWindowSize(this, 7);
    Combo5->clear();
    // The item texts are looked up later with findText against a single digit of the account
    // number, so they have to stay plain digits: 0 to 6 normally, 1 to 7 in Plan mode.
    if (!modoPlan()) {
        for (int i = 0; i <= 6; ++i) Combo5->addItem(QString::number(i));
        Label10->setText(QStringLiteral("Area"));
    } else {
        for (int i = 1; i <= 7; ++i) Combo5->addItem(QString::number(i));
        Label10->setText(QStringLiteral("Grupo"));
    }
    Combo5->setCurrentIndex(-1);
    // Starts without a remembered date, so the first new entry proposes one from today's date and
    // not from an earlier session.
    settings::SaveSetting(kApp, QStringLiteral("Valores"), QStringLiteral("DateF7"), QString());
    // Only an exception makes this false. A database that could not be opened leaves its list
    // empty and loading goes on.
    if (!listasDelEjercicio()) return;
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    const QStringList titulos = {QStringLiteral("Cuenta"), QStringLiteral("Concepto"), QStringLiteral("DEBE"),
                                 QStringLiteral("HABER")};
    for (int i = 0; i < 4; ++i) MSFlexGrid1->setTextMatrix(0, i, titulos[i]);
    MSFlexGrid1->setTextMatrix(0, cDocumento, QStringLiteral("Documento"));
    MSFlexGrid1->setTextMatrix(0, cVencimiento, QStringLiteral("Vencimiento"));
    MSFlexGrid1->setTextMatrix(0, cCasacion, QStringLiteral("Casación"));
    MSFlexGrid1->setTextMatrix(0, cSector, QStringLiteral("Sector"));
    MSFlexGrid1->setColAlignment(0, DataGrid::flexAlignLeftCenter);
    MSFlexGrid1->setColAlignment(1, DataGrid::flexAlignLeftCenter);
    MSFlexGrid1->setColAlignment(2, DataGrid::flexAlignRightCenter);
    MSFlexGrid1->setColAlignment(3, DataGrid::flexAlignRightCenter);
    MSFlexGrid1->setFixedAlignment(2, DataGrid::flexAlignCenterCenter);
    MSFlexGrid1->setFixedAlignment(3, DataGrid::flexAlignCenterCenter);
    // Zero width hides these columns but does not empty them. Lineas and PonLineas carry every
    // column, so the VAT, invoice and matching data of a line travel with it through each edit.
    for (int col : {cNCuenta, cIdIVA, cContrapartida, cFactura, cBase, cLIVA, cL347, cCasacionN, cCasacionH})
        MSFlexGrid1->setColWidth(col, 0);
    for (int col : {cVencimiento, cCasacion, cSector}) MSFlexGrid1->setColWidth(col, 1110);
    MSFlexGrid1->setColComboList(cVencimiento, QStringLiteral("..."));
    MSFlexGrid1->setColComboList(cCasacion, QStringLiteral("..."));
    journal::LetraInicial(*C1Elastic1, QStringLiteral("F7"));
    QApplication::processEvents();
    // Raised at the end of loading and lowered by closeEvent, so it tells the rest of the program
    // whether the editor is open.
    Module1::CargadoForm7 = true;
}

bool Form7::listasDelEjercicio() {
    // Both marks are taken just before the lists are read. From then on PonerAlDia compares them
    // with what is open, to learn whether the lists and the lines still belong to it.
    vinculo_.Tomar();
    lineas_.Tomar();
    Date1->SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    MV1->SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    Combo4->clear();
    Combo3->clear();
    try {
        db::Connection c;
        if (Module1::AbrirEjercicio(c) == 1) {
            QStringList sectores = Sectores(c);
            // The blank item lets the user pick no sector. It is added before sorting, so it takes
            // its place by the same comparison as the others.
            sectores << QString();
            std::sort(sectores.begin(), sectores.end(), [](const QString& a, const QString& b) {
                return db::compareSpanish(a, b) < 0;
            });
            Combo4->addItems(sectores);
            Combo4->setCurrentIndex(-1);
        }
        if (Module1::AbrirBavar(c) == 1) Combo3->addItems(Conceptos(c));
        Combo3->setCurrentIndex(-1);
        Combo3->setEditText(QString());
    } catch (const std::exception& e) {
        journal::MuestraError(e);
        return false;
    }
    return true;
}

// True means that the window has been brought up to what is now open and the caller must drop its
// action; false means go on. A new entry keeps the lines that still fit, a stored one is let go.
// With avisar the user is told, and sinHacer is handed on for that message; without it the work is
// silent.
bool Form7::PonerAlDia(bool avisar, const QString& sinHacer) {
    const auto rehacer = [this] {
        listasDelEjercicio();
        vaciar();
        Combo5->setCurrentIndex(-1);
        Combo1->clear();
        Combo2->clear();
        // The caption selects the branch in Command1_Click. Left at "&Modificar", it would aim at
        // a picked line that is gone.
        Command1->setText(QStringLiteral("&Aceptar"));
        // The stored entry is let go: what is typed next is a new entry of
        // what is open, never a change of an entry the window no longer
        // holds. Its number, as in a fresh editor, is proposed on leaving the
        // number box and taken when it is saved.
        Nuevo = true;
        Varió = false;
        VarióFecha = false;
    };
    // A new entry takes its number when it is saved.
    if (Nuevo || Label2->text().isEmpty()) {
        if (!lineas_.Vigente()) return conservarNuevo(avisar, sinHacer);
        // A lighter case: the lines typed are still good but the figures may have moved, so the
        // number and the balance are refreshed and the caller's action goes ahead.
        if (!vinculo_.Vigente()) {
            vinculo_.Tomar();
            proponerNumero();
        }
        return false;
    }
    if (avisar)
        return vinculo_.PuestaAlDia([&] { return vinculo::RecontarVentana(this, rehacer, rotulos()); }, {}, sinHacer);
    // The silent way, used by VMAsiento: the window is rebuilt without a message.
    if (vinculo_.Vigente()) return false;
    rehacer();
    return true;
}

void Form7::proponerNumero() {
    if (Nuevo) {
        const QString antes = Label2->text();
        Module1::UltimoAsiento = Module1::MaxAsiento();
        const QString numero = QString::number(Module1::UltimoAsiento + 1);
        // The number box follows only if it still shows the old proposal. With 57 in both places
        // and 57 now taken, both become 58; a 12 that the user has typed but not yet entered is
        // left alone.
        if (Text1->text() == antes) Text1->setText(numero);
        Label2->setText(numero);
    }
    // The balance shown may have changed with the figures.
    if (Combo5->currentIndex() >= 0 && Combo1->currentIndex() >= 0 && !Label7[0]->text().isEmpty()) Combo1_Click();
}

vinculo::Rotulos Form7::rotulos() const {
    // The grid has no caption of its own: the lines are the entry's.
    return {{MSFlexGrid1, QStringLiteral("Apuntes")}};
}

bool Form7::conservarNuevo(bool avisar, const QString& sinHacer) {
    // The rebuilding is passed as a function, because the message is made from the count it
    // returns. The result is true either way: the lines may have changed, so the caller's action
    // must be given again.
    if (avisar)
        vinculo::Decir([this] { return recontarNuevo(); }, {}, sinHacer);
    else
        recontarNuevo();
    return true;
}

vinculo::Recuento Form7::recontarNuevo() {
    // A copy taken before anything is rebuilt; the grid is then refilled from the lines that
    // survive.
    const Filas filas = Lineas();
    Filas quedan;
    bool renombradas = false;
    vinculo::Recuento r = vinculo::RecontarVentana(this, [&] {
        // The fields are read before listasDelEjercicio, which clears the sector and concept lists
        // and sets the date range of the new year.
        const QDate fecha = Date1->Value();
        const QString sector = Combo4->currentText(), area = Combo5->currentText(),
                      cuenta = Combo1->currentIndex() >= 0 ? Combo2->itemText(Combo1->currentIndex()) : QString(),
                      concepto = Combo3->currentText();
        listasDelEjercicio();
        bool hayCuenta = false;
        try {
            db::Connection c;
            if (Module1::AbrirEjercicio(c) == 1) {
                const auto nombre = [&c](const QString& n) {
                    return c.scalar(QStringLiteral("SELECT Cuenta FROM Cuentas WHERE NCuenta = ?"), {n.trimmed()});
                };
                // A line kept shows the subaccount under the open chart's name.
                for (Fila f : filas) {
                    const QVariant v = nombre(f[cNCuenta]);
                    // The open year has no such subaccount, so the line is left out. The others
                    // stay, and take the new name if only the name differs.
                    if (v.isNull()) continue;
                    if (v.toString().trimmed() != f[cCuenta].trimmed()) {
                        f[cCuenta] = v.toString();
                        renombradas = true;
                    }
                    quedan.push_back(f);
                }
                hayCuenta = !cuenta.isEmpty() && !nombre(cuenta).isNull();
            }
        } catch (const std::exception& e) {
            journal::MuestraError(e);
        }
        // With a line gone the rows below have moved up, so the row number in FilaPicada may now
        // mean another line. The pick is dropped and the button goes back to accepting.
        if (quedan.size() != filas.size()) {
            FilaPicada = 0;
            if (Command1->text() == u"&Modificar") Command1->setText(QStringLiteral("&Aceptar"));
        }
        PonLineas(quedan);
        AdImagen();
        Descuadre();
        // The date survives only if it falls inside the open year, limits included; otherwise the
        // box is emptied and the user has to give one, since Command1_Click refuses a null date.
        if (fecha.isValid() && fecha >= Module1::InicioEjercicio && fecha <= Module1::FinEjercicio) {
            Date1->SetValue(fecha);
        } else {
            Date1->SetValue(QDate());
            // The date kept for the next new entry is of that year too.
            settings::SaveSetting(kApp, QStringLiteral("Valores"), QStringLiteral("DateF7"), QString());
        }
        if (!sector.isEmpty()) ponSector(sector);
        // The line's subaccount chosen again by number; one the chart lacks
        // takes its area with it, so that no list says it is empty.
        Combo1->clear();
        Combo2->clear();
        Combo5->setCurrentIndex(cuenta.isEmpty() || hayCuenta ? Combo5->findText(area) : -1);
        if (Combo5->currentIndex() >= 0) {
            // Refilled without the "no accounts" message, because the user did not ask for this
            // list. The account is then found by number, as its row may differ in the new chart.
            llenarCuentas(false);
            const int i = Combo2->findText(cuenta);
            Combo1->setCurrentIndex(i);
            if (i >= 0) Combo1_Click();
        }
        Combo3->setEditText(concepto);
        proponerNumero();
    }, rotulos());
    // Every line kept, some under the open chart's names: replaced, not lost.
    const QString apuntes = rotulos().front().second;
    if (renombradas && quedan.size() == filas.size() && r.vaciados.removeAll(apuntes) > 0) r.cambiados << apuntes;
    return r;
}

// Activation also happens when a message box of this window closes, so a busy window is left
// alone: rebuilding the fields in the middle of a save would pull the entry from under it.
// EsperarAlCierre returns true when it has taken over the call, and otherwise it is made at once.
bool Form7::event(QEvent* e) {
    // Back in the editor after a switch: it is brought up to what is open and says so.
    // Its message holds what the user does until he is told (vinculo::Decir).
    if (e->type() == QEvent::WindowActivate && !window::isBusy(this) &&
        !vinculo::EsperarAlCierre(this, [this] { PonerAlDia(true); }))
        PonerAlDia(true);
    return QWidget::event(e);
}

// Showing scrolls the grid to its current cell, the last column once an
// entry is loaded: the lines are seen from their account names.
void Form7::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    MSFlexGrid1->setLeftCol(0);
}

void Form7::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 7);
    Module1::CargadoForm7 = false;
    QWidget::closeEvent(e);
}

// ----------------------------------------------------------------- the grid

int Form7::NumLineas() const { return MSFlexGrid1->Rows() - 1; }

// Gives a copy of the cell texts. Changing it does not touch the grid until it is handed back
// through PonLineas.
Filas Form7::Lineas() const {
    Filas out;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        Fila f;
        for (int col = 0; col < kColumnas; ++col) f[col] = MSFlexGrid1->TextMatrix(r, col);
        out.push_back(f);
    }
    return out;
}

void Form7::PonLineas(const Filas& filas) {
    // Cutting down to the heading first drops the old rows, so none of their cells shine through.
    // Only texts are written here: AdImagen has to follow to draw the matching pictures, and
    // Descuadre to bring the mismatch up to date.
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setRows(int(filas.size()) + 1);
    for (int r = 1; r <= int(filas.size()); ++r)
        for (int col = 0; col < kColumnas; ++col) MSFlexGrid1->setTextMatrix(r, col, filas[r - 1][col]);
}

void Form7::ajustarColumnas() {
    // The room inside the grid's frame, as it stands now: the grid's resize
    // comes here before its viewport and bar are laid out again, so they
    // would still give the size of the layout before.
    const int ancho = window::ToTwips(MSFlexGrid1->contentsRect().width());
    // One percent of the width, rounded. Four columns take 28, 15, 15 and 12 parts, 70 in all, and
    // the concept column gets the rest: with a width of 10000, a is 100, the four take 7000 and
    // 2990 are left after the margin of 10. A visible scroll bar takes its share from that, and
    // the column never goes below 300.
    const int a = qRound(ancho / 100.0);
    MSFlexGrid1->setColShare(0, 28 * a);
    MSFlexGrid1->setColShare(2, 15 * a);
    MSFlexGrid1->setColShare(3, 15 * a);
    MSFlexGrid1->setColShare(6, 12 * a);
    int resto = ancho - 70 * a - 10;
    if (MSFlexGrid1->verticalScrollBar()->isVisible())
        resto -= window::ToTwips(MSFlexGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    MSFlexGrid1->setColRest(1, std::max(resto, 300));
}

void Form7::AdImagen() {
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        const QString estado = MSFlexGrid1->TextMatrix(r, cCasacionN);
        // The picture number is one more than the state, so that "no matching" (empty text,
        // picture 0) stays apart from state 0 (picture 1).
        MSFlexGrid1->setCell(DataGrid::flexcpPicture, r, cCasacion, estado.isEmpty() ? 0 : estado.toInt() + 1);
    }
    if (NumLineas() > 0) {
        // The last line becomes the current one, and that row is what eliminarApunte and
        // MSFlexGrid1_DblClick work on if the user picks no other.
        MSFlexGrid1->setRow(NumLineas());
        MSFlexGrid1->setCol(cCasacion);
        MSFlexGrid1->setLeftCol(0);  // the lines stay in view from their first column
    }
}

void Form7::Resaltar() {
    // Covers the first four columns of the lines. The test keeps an empty entry from giving a
    // range that ends in the heading row.
    if (NumLineas() > 0) MSFlexGrid1->setCell(DataGrid::flexcpBackColor, 1, 0, QColor(0xE0, 0xE0, 0xE0), NumLineas(), 3);
}

double Form7::Aproxima(double NN) const { return journal::editor::Aproxima(Lineas(), NN); }

void Form7::Descuadre() {
    try {
        // The mismatch box has to be refreshed after each change of the lines: focoTrasLinea and
        // Command1_Click read the box and not the grid.
        TDBN1->SetValue(journal::editor::Descuadre(Lineas()));
    } catch (const std::exception& e) {
        journal::MuestraError(e);
    }
}

// ----------------------------------------------------------------- keys

bool Form7::teclaVentana(int key, Qt::KeyboardModifiers mods) {
    // Digits of the number pad carry an extra modifier; without removing it, Ctrl with a pad digit
    // would not compare equal to Ctrl alone.
    mods &= ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || key == Qt::Key_Control) {
        // Ctrl and three digits; Ctrl and any other key is the box's own.
        int codigo = -1;
        // The codes handed to Tecla are 17 for the Ctrl key itself, the character code for a digit
        // (Ctrl+5 gives 53) and -1 for other keys. It works on the digits held in codPer and gives
        // a code back once there is one to run.
        if (key == Qt::Key_Control) codigo = 17;
        else if (key >= Qt::Key_0 && key <= Qt::Key_9) codigo = '0' + (key - Qt::Key_0);
        const codigoctrl::Paso p = codigoctrl::Tecla(codPer(), codigo);
        if (!p.codigo.isEmpty() && !PonerAlDia(true)) asTipo(p.codigo);
        // Ctrl itself is never swallowed, because the focused box still needs it for its own
        // shortcuts.
        return p.tomada && key != Qt::Key_Control;
    }
    // Any key outside the Ctrl combination breaks the sequence, so digits typed earlier cannot
    // complete a code later.
    codPer().clear();
    if (key == Qt::Key_F12) {
        if (!PonerAlDia(true)) listaPredisenados();
        return true;
    }
    return false;
}

bool Form7::eventFilter(QObject* o, QEvent* e) {
    if (o == MSFlexGrid1 && e->type() == QEvent::Resize) {
        // Each layout ends with the entry number field.
        ajustarColumnas();
        Text1->setFocus();
        return false;
    }
    if (e->type() == QEvent::FocusIn && (o == Combo3 || o == Combo3->lineEdit())) {
        // Proposes the concept of the last line, since consecutive lines often share it. While a
        // line is being modified the box holds that line's own concept, which must not be
        // overwritten.
        if (NumLineas() > 0 && Command1->text() != u"&Modificar" && !window::isBusy(this))
            Combo3->setEditText(MSFlexGrid1->TextMatrix(NumLineas(), cConcepto));
        return false;
    }
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    // A key that a child ignores passes on to its parent, which may carry this filter too. Without
    // the focus test below, one Ctrl digit could enter the template code twice.
    auto* k = static_cast<QKeyEvent*>(e);
    // Key preview: each key is seen once, on the widget that has the focus.
    if (o == QApplication::focusWidget() && teclaVentana(k->key(), k->modifiers())) return true;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool mas = k->text() == u"+";
    if (o == Combo4 && enter) {
        Combo5->setFocus();
        return true;
    }
    if (o == Combo5 && enter) {
        Combo1->setFocus();
        return true;
    }
    if (o == Combo1 && (enter || mas)) {
        if (enter)
            Combo3->setFocus();
        else if (Enlaces7.Cuentas)
            Enlaces7.Cuentas();
        return true;
    }
    // The editable combo keeps the focus and hands keys to its line edit
    // without filters: both are watched.
    if (o == Combo3 || o == Combo3->lineEdit()) {
        // While a concept is being looked up, further keys are dropped so that they cannot change
        // the text in the meantime.
        if (window::isBusy(this)) return true;
        if (journal::ConceptoLlenoRechaza(k, Combo3->currentText().size())) return true;
        if (mas) {
            if (Enlaces7.Conceptos) Enlaces7.Conceptos();
            return true;
        }
        if (enter) {
            const QString t = Combo3->currentText();
            bool numero = false;
            // A plain number is taken as a concept code, anything else as finished text. Typing 12
            // and Enter replaces it with the concept's name, and a second Enter, no longer on a
            // number, moves on to the debit. An unknown code stays in the box and so does the
            // focus.
            t.trimmed().toLongLong(&numero);
            if (!numero) {
                TDBN2->setFocus();
                return true;
            }
            window::BusyGuard reloj(this);
            db::Connection c;
            if (Module1::AbrirBavar(c) != 1) return true;
            try {
                if (const auto nombre = ConceptoPorCodigo(c, t)) {
                    Combo3->setEditText(*nombre);
                    Combo3->lineEdit()->end(false);
                }
            } catch (const std::exception& ex) {
                journal::MuestraError(ex);
            }
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ----------------------------------------------------------- entry number

void Form7::Text1_Enter() {
    if (PonerAlDia(true)) return;
    const int n = NumeroAsiento(Text1->text());
    const int actual = NumeroAsiento(Label2->text());
    // Entering the number already held only moves on. Reloading here would throw away lines typed
    // but not yet saved.
    if (n == actual) {
        Text2->setFocus();
        return;
    }
    if (n < 0) {
        msgbox::MsgBox(Text1->text() + QStringLiteral(" no es un número de Asiento válido."), kInfo);
        return;
    }
    // Lowered before Label2 is emptied. VMAsiento calls PonerAlDia, and with Nuevo still up that
    // could propose a number into Label2, which the test after loading would take for an entry
    // that was found.
    Nuevo = false;
    Module1::AsientoSeleccionado = n;
    MSFlexGrid1->setRows(1);
    Label1->clear();
    // Emptied so that it can report the result: VMAsiento fills it only when the entry exists.
    Label2->clear();
    Combo5->setCurrentIndex(-1);
    Combo1->setCurrentIndex(-1);
    Combo3->setEditText(QString());
    TDBN2->SetValue(0);
    TDBN3->SetValue(0);
    journal::VMAsiento();
    Descuadre();
    Varió = false;
    VarióFecha = false;
    // Not found: the lines typed from here on make a new entry, never a
    // change of an entry the window does not hold.
    if (Label2->text().isEmpty()) numeroNuevo();
    Text1->setFocus();
}

void Form7::numeroNuevo() {
    // The number is one above the highest in use, so 41 gives 42. It is only a proposal, and
    // guardar takes the final one from GuardarAsiento. Unlike nuevoAsiento, this keeps the lines
    // and the other fields, because it also runs when the user merely leaves the number box.
    Module1::UltimoAsiento = Module1::MaxAsiento();
    Text1->setText(QString::number(Module1::UltimoAsiento + 1));
    Label2->setText(Text1->text());
    Nuevo = true;
    Varió = true;
}

void Form7::nuevoAsiento() {
    if (PonerAlDia(true)) return;
    Nuevo = true;
    Module1::UltimoAsiento = Module1::MaxAsiento();
    Text1->setText(QString::number(Module1::UltimoAsiento + 1));
    Label2->setText(Text1->text());
    // No stored date belongs to a new entry. With the label empty, Command1_Click has nothing to
    // compare the date with.
    Label8->clear();
    Date1->SetValue(QDate());
    Combo3->setEditText(QString());
    for (inputs::AmountBox* b : {TDBN1, TDBN2, TDBN3}) b->SetValue(0);
    Label7[0]->clear();
    MSFlexGrid1->setRows(1);
    SectorCargado.clear();
    Date1->setFocus();
}

void Form7::ponSector(const QString& sector) {
    const int i = Combo4->findText(sector);
    // A sector that is not in the list leaves the present choice standing instead of clearing it.
    if (i >= 0) Combo4->setCurrentIndex(i);
}

// ------------------------------------------------------------ line fields

void Form7::Combo5_Click() { llenarCuentas(true); }

void Form7::CuentasAlDia() {
    if (Combo5->currentIndex() < 0) return;
    // The account chosen is remembered by number, since a new subaccount can shift the rows. The
    // balance on show is not read again: the account stays the same.
    const QString numero = Combo1->currentIndex() >= 0 ? Combo2->itemText(Combo1->currentIndex()) : QString();
    llenarCuentas(false);
    const int i = numero.isEmpty() ? -1 : Combo2->findText(numero);
    Combo1->setCurrentIndex(i);
    Combo2->setCurrentIndex(i);
}

void Form7::llenarCuentas(bool avisar) {
    // A call that comes while the window is busy changes nothing, so the two lists are never half
    // filled by one run and cleared by another.
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    Combo1->clear();
    Combo2->clear();
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    try {
        const auto cuentas = CuentasDeArea(c, Combo5->currentText(), modoPlan(), Module1::EjercicioActual);
        if (cuentas.empty() && avisar) msgbox::MsgBox(QStringLiteral("No hay Cuentas creadas."), kInfo);
        for (const CuentaLista& cu : cuentas) {
            // Name and number are added in the same step, which is what keeps the rows of the two
            // lists matched.
            Combo1->addItem(cu.nombre);
            Combo2->addItem(cu.numero);
        }
        // Qt selects the first item by itself when a list that is not editable gets its first
        // entry. That is undone here, so the user has to choose an account.
        Combo1->setCurrentIndex(-1);
        Combo2->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        journal::MuestraError(e);
    }
}

void Form7::Combo1_Click() {
    if (Combo1->currentText().isEmpty()) return;
    if (Combo5->currentIndex() < 0) {
        msgbox::MsgBox(QStringLiteral("Seleccione primero el Area al que pertenece la Subcuenta"), kInfo);
        return;
    }
    // The number decides, not the name: the hidden list is moved to the same row and the balance
    // is asked for by number. An account without a result shows as zero.
    Combo2->setCurrentIndex(Combo1->currentIndex());
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    try {
        Label7[0]->setText(Estandar(Saldo(c, Combo2->currentText(), false).value_or(0)));
    } catch (const std::exception& e) {
        journal::MuestraError(e);
    }
}

void Form7::MSFlexGrid1_DblClick() {
    // It lets events run twice: a second double click meanwhile does nothing.
    const ventana::UnaVez vez(this, "MSFlexGrid1_DblClick");
    if (vez.Repetida() || PonerAlDia(true)) return;
    const int r = MSFlexGrid1->Row();
    if (r < 1 || r >= MSFlexGrid1->Rows()) {
        // No line to load: the failure report, with the caption unchanged.
        journal::MuestraError(std::runtime_error("No hay ningún apunte seleccionado."));
        return;
    }
    const Fila f = Lineas()[r - 1];
    // The area is one digit of the account number: for 1430001 it is "1" normally and "4" in Plan
    // mode, where the first character is skipped.
    const QString area = f[cNCuenta].mid(modoPlan() ? 1 : 0, 1);
    Combo5->setCurrentIndex(Combo5->findText(area));
    Combo5_Click();
    QApplication::processEvents();
    // Resolved by number: two subaccounts may share a name.
    const int i = Combo2->findText(f[cNCuenta]);
    if (i < 0) {
        journal::MuestraError(std::runtime_error(
            QStringLiteral("La Subcuenta %1 no está en la lista de su Area.").arg(f[cCuenta].trimmed()).toStdString()));
        return;
    }
    Combo1->setCurrentIndex(i);
    Combo1_Click();
    Combo3->setEditText(f[cConcepto].trimmed());
    TDBN2->SetText(fmt::formatNumber(ValorCelda(f[cDebe]), QStringLiteral("Standard")));
    TDBN3->SetText(fmt::formatNumber(ValorCelda(f[cHaber]), QStringLiteral("Standard")));
    Text3->setText(f[cDocumento].trimmed());
    Label1->setText(f[cNCuenta]);
    if (!f[cSector].isEmpty()) ponSector(f[cSector]);
    QApplication::processEvents();
    MSFlexGrid1->setRow(r);
    // Kept apart from the grid's current row, which the user can still move while editing.
    // cambiarLinea writes to this row, and 0 means that none is picked.
    FilaPicada = r;
    Command1->setText(QStringLiteral("&Modificar"));
    db::Connection c;
    if (Module1::AbrirEjercicio(c) == 1) {
        try {
            if (const auto s = Saldo(c, Label1->text(), true)) Label7[0]->setText(Estandar(*s));
        } catch (const std::exception& e) {
            journal::MuestraError(e);
        }
    }
    Combo1->setFocus();
}

void Form7::MSFlexGrid1_CellButtonClick(int row, int col) {
    if (PonerAlDia(true) || row < 1 || row >= MSFlexGrid1->Rows()) return;
    if (col == cVencimiento) {
        if (Enlaces7.Vencimiento) Enlaces7.Vencimiento(*this, row);
        return;
    }
    if (col != cCasacion) return;
    // Zero means that the line belongs to no matching yet. If it has a key, the matching hook gets
    // the first word, and only when it does not take charge is the user asked about starting a new
    // one.
    const double clave = journal::ClaveDeTexto(MSFlexGrid1->TextMatrix(row, cCasacionH));
    if (clave != 0 && Enlaces7.Casacion && Enlaces7.Casacion(*this, row)) return;
    if (msgbox::MsgBox(QStringLiteral("Desea marcar este apunte como inicio de una casación?"),
                       msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes)
        return;
    // A whole second no line of the year (nor of this entry) carries yet.
    double dia = journal::ClaveDeMomento(QDateTime::currentDateTime());
    try {
        db::Connection c = Module1::ConexionEjercicio();
        for (;;) {
            dia = journal::ClaveLibre(c, dia);
            bool enAsiento = false;
            for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
                if (journal::ClaveDeTexto(MSFlexGrid1->TextMatrix(r, cCasacionH)) != 0 &&
                    journal::MismaClave(journal::ClaveDeTexto(MSFlexGrid1->TextMatrix(r, cCasacionH)), dia))
                    enAsiento = true;
            if (!enAsiento) break;
            dia += 1.0 / 86400;
        }
    } catch (const std::exception& e) {
        journal::MuestraError(e);
        return;
    }
    // The text "0" is a real state, an open start; an empty cell means no matching. The two
    // columns are written together, and AdImagen then shows the state.
    MSFlexGrid1->setTextMatrix(row, cCasacionN, QStringLiteral("0"));
    MSFlexGrid1->setTextMatrix(row, cCasacionH, journal::TextoClave(dia));
    AdImagen();
}

// --------------------------------------------------------------- Command1

void Form7::limpiarCamposLinea(bool documento) {
    Label7[0]->clear();
    Combo5->setCurrentIndex(-1);
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
    Combo3->setEditText(QString());
    TDBN2->SetValue(0);
    TDBN3->SetValue(0);
    // Kept after a plain accept, so that several lines of one document need its number only once.
    // The sector in Combo4 is not touched here either.
    if (documento) Text3->clear();
}

void Form7::focoTrasLinea() {
    Command1->setText(QStringLiteral("&Aceptar"));
    // Needs a fresh mismatch, so Descuadre has to run first. Once the entry balances to the cent,
    // the focus goes to the button and the next Enter saves; until then it returns to the area for
    // another line. The comparison is by cents because sums of doubles rarely come to an exact
    // zero.
    if (fmt::sameCents(TDBN1->Value(), 0))
        Command1->setFocus();
    else
        Combo5->setFocus();
}

bool Form7::lineaValida() {
    // The reason comes back as text and its opening words also choose the box to go to: "No ha"
    // sends the user to the account, any other to the debit. Rewording ComprobarLinea's messages
    // can therefore move the focus.
    const QString motivo = ComprobarLinea(Combo1->currentText(), TDBN2->Value(), TDBN3->Value());
    if (motivo.isEmpty()) return true;
    msgbox::MsgBox(motivo, kInfo);
    (motivo.startsWith(u"No ha") ? static_cast<QWidget*>(Combo1) : TDBN2)->setFocus();
    return false;
}

void Form7::anadirLinea(bool vaciarDocumento) {
    if (!lineaValida()) return;
    // The sequence is fixed: rebuild the grid, redraw the pictures, compute the mismatch, and only
    // then clear the boxes the line was made from and set the focus by the new mismatch.
    Filas filas = Lineas();
    filas.push_back(NuevaFila(Combo1->currentText(), Combo2->currentText(), Combo3->currentText(), TDBN2->Value(),
                              TDBN3->Value(), Text3->text(), Combo4->currentText()));
    PonLineas(filas);
    AdImagen();
    MSFlexGrid1->setTopRow(NumLineas());
    Descuadre();
    Varió = true;
    limpiarCamposLinea(vaciarDocumento);
    focoTrasLinea();
}

void Form7::cambiarLinea() {
    if (!lineaValida()) return;
    // The line changed is the row the user picked, not the first one with its account.
    Filas filas = Lineas();
    if (FilaPicada < 1 || FilaPicada > int(filas.size())) {
        // No valid row is picked, so nothing is changed and the typed values stay. focoTrasLinea
        // is used for the focus only; the caption it resets is put back to stay in modifying.
        focoTrasLinea();
        Command1->setText(QStringLiteral("&Modificar"));
        return;
    }
    CambiarFila(filas[FilaPicada - 1], Combo1->currentText(), Combo2->currentText(), Combo3->currentText(),
                TDBN2->Value(), TDBN3->Value(), Text3->text(), Combo4->currentText());
    PonLineas(filas);
    AdImagen();
    Descuadre();
    Varió = true;
    // The pick is used up; another change needs another double click or toolbar press.
    FilaPicada = 0;
    limpiarCamposLinea(true);
    focoTrasLinea();
}

void Form7::Command1_Click() {
    if (window::isBusy(this)) return;
    if (PonerAlDia(true)) return;
    if (Module1::EjercicioCerrado) {
        msgbox::MsgBox(kCerrado, kInfo);
        return;
    }
    // Computed again here because the choice below depends on it, and loading or a matching change
    // may have passed since.
    Descuadre();
    Label7[0]->clear();
    Dimens = 0;
    if (Date1->ValueIsNull()) {
        msgbox::MsgBox(QStringLiteral("Debe cumplimentar el campo de Fecha."), kInfo);
        Date1->setFocus();
        return;
    }
    const QDate fecha = Date1->Value();
    if (fecha < Module1::InicioEjercicio || fecha > Module1::FinEjercicio) {
        msgbox::MsgBox(QStringLiteral("La fecha introducida no pertenece al año de trabajo."), kInfo);
        Date1->setFocus();
        return;
    }
    // Only for a stored entry: Label8 holds the date as text, written by the same box, so the two
    // compare equal unless the date was really changed. Refusing leaves everything as it stands.
    if (!Nuevo && !Label8->text().isEmpty() && Date1->Text() != Label8->text()) {
        if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea guardar los cambios?"),
                           msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes)
            return;
        VarióFecha = true;
    }
    // The caption comes first, then the balance. Under "&Aceptar" an entry with 100 in debit and
    // 60 in credit is 40 off, so the press adds a line; once 40 more is in credit, the next press
    // saves. A change of lines wins over a change of date, because guardar writes the date as
    // well.
    const QString accion = Command1->text();
    if (accion == u"&Añadir") {
        window::BusyGuard reloj(this);
        anadirLinea(true);
    } else if (accion == u"&Modificar") {
        window::BusyGuard reloj(this);
        cambiarLinea();
    } else if (!fmt::sameCents(TDBN1->Value(), 0) || NumLineas() == 0) {
        window::BusyGuard reloj(this);
        anadirLinea(false);
    } else if (Varió) {
        guardar();
    } else if (VarióFecha) {
        cambiarFecha();
    } else {
        // Balanced and unchanged, as after merely looking at an entry: there is nothing to write
        // and the focus returns to the number.
        Nuevo = false;
        Text1->setFocus();
    }
}

void Form7::refrescarOtras() {
    // Holds pointers to the hooks, not copies, and calls one only if its window is loaded and the
    // hook is set.
    const std::pair<bool, std::function<void()>*> ventanas[] = {
        {Module1::CargadoForm5, &Enlaces7.LlenarDiario},
        {Module1::CargadoForm10, &Enlaces7.LlenarMayor},
        {Module1::CargadoForm31, &Enlaces7.LlenarMovIyG},
    };
    for (const auto& [abierta, llenar] : ventanas) {
        if (!abierta || !*llenar) continue;
        QApplication::processEvents();
        (*llenar)();
    }
}

void Form7::cambiarFecha() {
    window::BusyGuard reloj(this);
    db::Connection c;
    if (Module1::AbrirEjercicio(c) == 1) {
        try {
            // The sector is passed on only if it differs from the one shown at loading; otherwise
            // the empty optional leaves it out of the change.
            const std::optional<QString> sector =
                Combo4->currentText() != SectorCargado ? std::optional<QString>(Combo4->currentText()) : std::nullopt;
            const CambioFecha r = CambiarFecha(c, NumeroAsiento(Label2->text()), Date1->Value(), sector);
            if (r.filas == 0) msgbox::MsgBox(QStringLiteral("No se pudo hacer la modificación."), kInfo);
            if (r.faltaIVA)
                msgbox::MsgBox(QStringLiteral("Error en los datos de IVA. Debería anular el asiento y hacerlo de nuevo."),
                               kInfo);
            if (sector) SectorCargado = *sector;
        } catch (const std::exception& e) {
            journal::MuestraError(e);
            return;
        }
    }
    // The new date is now the stored one. Without this, the next press would ask again about a
    // change already made.
    Label8->setText(Date1->Text());
    VarióFecha = false;
    refrescarOtras();
    Nuevo = false;
    Text1->setFocus();
}

bool Form7::pasoIVA(Guardado& g) {
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return false;
    // Starts as true, so an entry without VAT lines passes. For each VAT line it is lowered again
    // and the step has to raise it, so closing the dialog without confirming stops the save.
    IVACorrecto = true;
    for (int i = 1; i <= int(g.filas.size()); ++i) {
        if (CuentaIVA(g.filas[i - 1]).isEmpty()) continue;
        IVACorrecto = false;
        PresetIVA p;
        const QString motivo = PrepararIVA(c, g.filas, i, modoPlan(), p);
        if (!motivo.isEmpty()) {
            msgbox::MsgBox(motivo, kInfo);
            return false;
        }
        if (Enlaces7.DialogoIVA) {
            if (!Enlaces7.DialogoIVA(*this, p) || !IVACorrecto) return false;
        } else {
            // No VAT dialog in this build: a loaded line keeps what was recorded.
            if (!g.filas[i - 1][cIdIVA].isEmpty()) {
                // Pending VAT data is indexed by line number from 1, like the grid rows, and
                // Dimens keeps the last line number filled in.
                Module1::DatosIVAPend.Linea(i) = PendienteDe(p, QDateTime::currentDateTime());
                Dimens = i;
            }
            IVACorrecto = true;
        }
    }
    // A copy is taken into g, so GuardarAsiento works on data of its own while the shared record
    // is emptied.
    g.iva = Module1::DatosIVAPend;
    g.Dimens = Dimens;
    return true;
}

void Form7::guardar() {
    window::BusyGuard reloj(this);
    // The pending VAT record is shared by the module, so it is emptied before the start and again
    // on the ways out once the VAT step may have filled it. Anything left behind could reach the
    // next entry.
    Module1::DatosIVAPend.Vaciar();
    Guardado g;
    try {
        g.nuevo = Nuevo;
        g.numero = NumeroAsiento(Label2->text());
        g.fecha = Date1->Value();
        g.filas = Lineas();
        // A stored entry is written back by its number; without a valid one there is nothing to
        // replace, so the save ends before the VAT questions.
        if (!g.nuevo && g.numero <= 0) {
            msgbox::MsgBox(QStringLiteral("No se pudo hacer la modificación."), kInfo);
            return;
        }
        if (!pasoIVA(g)) {
            Module1::DatosIVAPend.Vaciar();
            return;
        }
        db::Connection c;
        if (Module1::AbrirEjercicio(c) != 1) {
            Module1::DatosIVAPend.Vaciar();
            return;
        }
        const int nas = GuardarAsiento(c, g);
        // Taking the larger value keeps the last known number from going down when the entry saved
        // got a lower one.
        if (g.nuevo) Module1::UltimoAsiento = std::max(Module1::UltimoAsiento, nas);
    } catch (const std::exception& e) {
        // Nothing was written: the editor keeps its lines.
        Module1::DatosIVAPend.Vaciar();
        journal::MuestraError(e);
        return;
    }
    Module1::DatosIVAPend.Vaciar();
    QApplication::processEvents();
    // Emptied only after the write has succeeded; on the ways out above, the user keeps the lines
    // and can try again.
    vaciar();
    refrescarOtras();
    // No entry is held now. When the user leaves the empty number box, its LostFocus calls
    // numeroNuevo, which raises the flag again and proposes the next number.
    Nuevo = false;
    Text1->setFocus();
}

// Clears contents but none of the change flags, the caption or the account lists; the callers set
// those to suit their case.
void Form7::vaciar() {
    Text1->clear();
    Date1->SetValue(QDate());
    Combo3->setEditText(QString());
    for (inputs::AmountBox* b : {TDBN1, TDBN2, TDBN3}) b->SetValue(0);
    Text3->clear();
    Label2->clear();
    Label7[0]->clear();
    Label8->clear();
    MSFlexGrid1->setRows(1);
    SectorCargado.clear();
    FilaPicada = 0;
}

// ---------------------------------------------------------------- toolbar

void Form7::Zoom(double paso) { journal::ZoomVentana(*C1Elastic1, paso, QStringLiteral("F7")); }

void Form7::Imprimir() {
    window::BusyGuard reloj(this);
    // The sheet is built from what the window shows, so lines not yet saved are printed too.
    journal::HojaAsiento h = journal::HojaAsiento::DelEditor();
    h.empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
    h.numero = Text1->text();
    h.fecha = corto(Date1->Value());
    h.descuadre = fmt::formatNumber(TDBN1->Value(), QStringLiteral("General Number"));
    for (const Fila& f : Lineas()) h.filas.push_back({f[cCuenta], f[cConcepto], f[cDebe], f[cHaber]});
    // The font settings replace the sheet's own values only if they are filled in: an empty name
    // or a size of zero keeps the default.
    if (!Module1::NFuenteImpresion.isEmpty()) h.fuente = Module1::NFuenteImpresion;
    if (Module1::TFuenteImpresion > 0) h.tamano = Module1::TFuenteImpresion;
    printer::printWithDialog(this, [&](printer::PageSurface& p) { journal::ImprimirHojaAsiento(p, h); });
    Text1->setFocus();
}

void Form7::eliminarApunte() {
    const int r = MSFlexGrid1->Row();
    if (r < 1 || r >= MSFlexGrid1->Rows()) return;  // never the heading row
    if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea eliminar el Apunte correspondiente a ") +
                           MSFlexGrid1->TextMatrix(r, cCuenta).trimmed() + u'?',
                       kPregunta) != msgbox::vbYes)
        return;
    MSFlexGrid1->RemoveItem(r);
    // The pick follows its line: with row 5 picked, removing row 3 makes it 4. Removing the picked
    // row itself leaves 0, and cambiarLinea then refuses to write.
    if (FilaPicada == r) FilaPicada = 0;
    else if (FilaPicada > r) --FilaPicada;
    Descuadre();
    Varió = true;
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
    Combo3->setEditText(QString());
    TDBN2->SetValue(0);
    TDBN3->SetValue(0);
    Command1->setFocus();
}

void Form7::eliminarAsiento() {
    if (Label2->text().isEmpty()) return;
    if (Module1::EjercicioCerrado) {
        msgbox::MsgBox(kCerrado, kInfo);
        return;
    }
    const QString numero = Label2->text();
    if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea eliminar el asiento número ") + numero + u'?',
                       kPregunta) != msgbox::vbYes)
        return;
    // The number held in Label2, never the formatted text of Text1.
    const int n = NumeroAsiento(numero);
    // A result of 0 from ElimAsiento counts as failure. The window is cleared only after a
    // deletion that worked.
    if (n <= 0 || journal::ElimAsiento(n) == 0) {
        msgbox::MsgBox(QStringLiteral("No se pudo eliminar el Asiento."), kInfo);
        return;
    }
    Text1->clear();
    Date1->SetValue(QDate());
    Combo3->setEditText(QString());
    for (inputs::AmountBox* b : {TDBN1, TDBN2, TDBN3}) b->SetValue(0);
    Label7[0]->clear();
    MSFlexGrid1->setRows(1);
    Text1->setFocus();
    msgbox::MsgBox(QStringLiteral("Se eliminó el Asiento número ") + numero + u'.', kInfo);
    Label2->clear();
    Label8->clear();
}

void Form7::irA(int numero) {
    // Goes through the number box, so the arrows get the same checks and loading as a number typed
    // by hand.
    Text1->setText(QString::number(numero));
    Text1_Enter();
}

void Form7::Toolbar1_ButtonClick(int index) {
    if (window::isBusy(this)) return;
    try {
        // After a switch the first press of any button only brings the
        // editor up to what is open and says so.
        if (PonerAlDia(true, index == 5 ? QStringLiteral("impreso") : QString())) return;
        switch (index) {
        case 1:
            Combo3->setEditText(QString());
            TDBN2->SetValue(0);
            TDBN3->SetValue(0);
            // This caption makes Command1_Click add a line whatever the balance. Under "&Aceptar"
            // a balanced entry would be saved instead, so this is the way to extend one that
            // already balances.
            Command1->setText(QStringLiteral("&Añadir"));
            Combo1->setEnabled(true);
            Combo5->setFocus();
            Varió = true;
            break;
        case 2: eliminarApunte(); break;
        case 3: MSFlexGrid1_DblClick(); break;
        case 4: eliminarAsiento(); break;
        case 5: Imprimir(); break;
        case 6: Zoom(0.5); break;
        case 7: Zoom(-0.5); break;
        case 8: HacerPeriodico(); break;
        case 9: irA(1); break;
        case 10: {
            const QString t = Text1->text();
            // Stops at 1 and does nothing on an empty box. The box may show a thousands separator,
            // so NumeroAsiento reads the number.
            if (t != u"1" && !t.isEmpty()) irA(NumeroAsiento(t) - 1);
            break;
        }
        case 11: {
            const int ultimo = Module1::MaxAsiento();
            const int n = NumeroAsiento(Text1->text());
            // The highest number is read at each press, since entries may have been added
            // meanwhile; past it, or on an invalid number, nothing happens.
            if (!Text1->text().isEmpty() && n >= 0 && n < ultimo) irA(n + 1);
            break;
        }
        case 12: irA(Module1::MaxAsiento()); break;
        default: break;
        }
    } catch (const std::exception& e) {
        journal::MuestraError(e, msgbox::vbQuestion);
    }
}

void Form7::HacerPeriodico() {
    // A periodic entry needs at least two lines, and with fewer the button stays silent.
    if (window::isBusy(this) || PonerAlDia(true) || NumLineas() < 2) return;
    journal::EntradaPeriodica e;
    e.origen = QStringLiteral("F7");
    e.fecha = Date1->Value();
    e.sector = Combo4->currentText();
    e.descuadre = TDBN1->Value();
    try {
        // The amounts are read back from cell texts. If one fails to convert, the error is shown
        // and no periodic entry is started.
        for (const Fila& f : Lineas())
            e.lineas.push_back({f[cNCuenta], f[cConcepto], ValorCelda(f[cDebe]), ValorCelda(f[cHaber]), f[cDocumento]});
    } catch (const std::exception& ex) {
        journal::MuestraError(ex);
        return;
    }
    journal::DestinoPeriodico<Form7>(QStringLiteral("F7"));
    journal::HacerPeriodicoDe(this, e, Per, FProx);
}

// ---------------------------------------------------------------------------

namespace journal {

// Loads the entry whose number is in Module1::AsientoSeleccionado, which the caller sets first. If
// it is not found, the grid is left empty and Label2 is not written, which is how Text1_Enter
// learns the result. The mismatch is not computed here; the caller has to run Descuadre.
void VMAsiento() {
    Form7& f = forms::form<Form7>();
    // Loaded from the year open now, into lists of that year.
    f.PonerAlDia(false);
    f.MSFlexGrid1->setRows(1);
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    try {
        const auto a = editor::LeerAsiento(c, Module1::AsientoSeleccionado);
        if (!a) {
            msgbox::MsgBox(QStringLiteral("No se encontró el Asiento nº ") +
                               fmt::formatNumber(Module1::AsientoSeleccionado, QStringLiteral("#,##0")) + u'.',
                           kInfo);
            return;
        }
        f.Text1->setText(fmt::formatNumber(a->NAs, QStringLiteral("#,##0")));
        // The plain number, beside the formatted one in the box: 1234 here while Text1 may show a
        // separator.
        f.Label2->setText(QString::number(a->NAs));
        f.Date1->SetValue(a->fecha);
        // Taken from the box and not from the date read, so that the later comparison in
        // Command1_Click is between two texts in the same format.
        f.Label8->setText(f.Date1->Text());
        f.Varió = false;
        f.Nuevo = false;
        f.PonLineas(a->filas);
        if (!a->sector.isEmpty()) f.ponSector(a->sector);
        // Read from the list after ponSector, not from the entry. If the entry's sector is not
        // listed, the choice on show is the reference, and cambiarFecha does not write a sector
        // that the user never touched.
        f.SectorCargado = f.Combo4->currentText();
        f.FilaPicada = 0;
        f.AdImagen();
    } catch (const std::exception& e) {
        MuestraError(e);
    }
}

}  // namespace journal
