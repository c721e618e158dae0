/*
 * Shows one line of a predesigned entry and asks for the values its template leaves as VARIABLE.
 * The constructor builds the controls and lists with the values disabled; Cargar then reads line k
 * of the shared LineasPredi table, sets a mode per field and enables what the user must fill in.
 * Command1_Click checks those values, writes them over the same line and closes, with Form67's
 * Salir set to false. Cargar has to run first, because acceptance takes the line number from
 * Label3. Hidden lists carry the account numbers and move in step with the visible names.
 */
#include "templates/Form76.h"

#include "accounts/Form73.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Controles.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "templates/Controles.h"
#include "templates/Form67.h"
#include "templates/Plantillas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <iterator>

using namespace templates;
using Module1::LineasPredi;

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");
constexpr int kInfo = msgbox::vbInformation;

constexpr auto lista = &controles::Lista;

// Used both for the date stored in the settings and for the date written into a template line, so
// the two share one text form.
QString corto(const QDate& d) { return fmt::formatDate(d, QStringLiteral("Short Date")); }

// Tests the text with the same parser calculadora uses for its starting value; the parsed number
// itself is dropped.
bool esNumero(const QString& t) {
    bool ok = false;
    fmt::parseNumber(t, &ok);
    return ok;
}

// The concept's line edit: the combo hands it the focus straight, past any
// event filter, and a tab would leave the whole text selected; the caret
// goes to the end instead, nothing selected.
class CajaConcepto : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override {
        // The base handler runs first because it is what selects the text on a tab; deselecting
        // before it would have no effect.
        QLineEdit::focusInEvent(e);
        deselect();
        end(false);
    }
};

}  // namespace

// Builds everything with the value controls disabled and leaves the template line to Cargar.
// Signals are connected at the very end, after the lists have been filled.
Form76::Form76(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Contabilizar Asiento Prediseñado]"));
    setObjectName(QStringLiteral("Form76"));
    C1Elastic1 = ventana::Contenedor(this, 9600, 6600);
    auto* c = C1Elastic1;
    using ventana::Etiqueta;
    Label1 = Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Asiento Prediseñado:"), 120, 165, 1800);
    Text9 = ventana::Caja(c, QStringLiteral("Text9"), 1980, 120, 600);
    Text10 = ventana::Caja(c, QStringLiteral("Text10"), 2640, 120, 4200);
    Text9->setAlignment(Qt::AlignCenter);
    Text9->SetMaxLength(3);
    Text10->SetMaxLength(40);
    Text9->setReadOnly(true);
    Text10->setReadOnly(true);
    Label2 = Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("Apunte:"), 7080, 165, 900);
    Label3 = Etiqueta(c, QStringLiteral("Label3"), QString(), 8040, 165, 600, 255, true);
    Label24 = Etiqueta(c, QStringLiteral("Label24"), QString(), 120, 540, 9360);

    const int x0 = 120, xCelda = 2040, xModo = 2640, xValor = 4200;
    // Rows are 420 units apart starting at 1020, so row 2 (subaccount) sits at 1020 + 840 = 1860
    // and row 10 (invoice) at 5220.
    auto fila = [](int i) { return 1020 + i * 420; };
    const char* titulos[] = {" Fecha", " Subcuenta", " Concepto", " Importe", " Sector", " Documento", "Base Imp. Iva",
                             "Cliente/Proveedor", " Factura"};
    // The rows: date, D/H, subaccount, concept, amount, sector, document, books, base, customer, invoice.
    const int filaDe[9] = {0, 2, 3, 4, 5, 6, 8, 9, 10};
    // Pointers to the label members, so the loop below can create the nine labels and assign them
    // in place. filaDe skips rows 1 and 7, which hold D/H and the books and get their titles
    // separately: index 6, the tax base, lands on row 8.
    QLabel** celdas[9] = {&Label5, &Label6, &Label7, &Label8, &Label9, &Label10, &Label11, &Label12, &Label13};
    for (int i = 0; i < 9; ++i) {
        Etiqueta(c, QStringLiteral("Titulo%1").arg(i), QString::fromUtf8(titulos[i]), x0, fila(filaDe[i]) + 45, 1860);
        *celdas[i] = Etiqueta(c, QStringLiteral("Label%1").arg(5 + i), QStringLiteral("C1%1").arg(i), xCelda,
                              fila(filaDe[i]) + 45, 540, 255, true);
    }
    Etiqueta(c, QStringLiteral("TituloDH"), QStringLiteral("D/H"), x0, fila(1) + 45, 1860);
    Etiqueta(c, QStringLiteral("TituloIncorporar"), QStringLiteral(" Incorporar a"), x0, fila(7) + 45, 1860);

    const QStringList modosFecha = {"ANTERIOR", "FIJA", "DEL DIA", "VARIABLE"};
    const QStringList fijaFormulaVariable = {"FIJA", "FORMULA", "VARIABLE"};
    const QStringList modosConcepto = {"ANTERIOR", "FIJO", "FORMULA", "VARIABLE"};
    const QStringList modosImporte = {"ANTERIOR", "FIJO", "FORMULA", "VARIABLE", "CUADRE"};
    const QStringList anteriorFijoVariable = {"ANTERIOR", "FIJO", "VARIABLE"};

    // Value controls first, in the dialog's tab order; the mode lists after.
    Date1 = new inputs::DateBox(c);
    Date1->setObjectName(QStringLiteral("Date1"));
    c->Place(Date1, xValor, fila(0), 1500, 315);
    Text2 = ventana::Caja(c, QStringLiteral("Text2"), xValor + 6240 - 1200 - 960, fila(2), 600);
    Text2->SetMaxLength(3);
    Combo3 = lista(c, "Combo3", {}, xValor, fila(2), 660);
    Combo4 = lista(c, "Combo4", {}, xValor + 720, fila(2), 3600);
    Combo15 = lista(c, "Combo15", {}, xValor, fila(2), 600);
    // Holds the subaccount numbers in the same order as the names in Combo4. It stays hidden, and
    // acceptance reads the number from it.
    Combo15->hide();
    Combo17 = lista(c, "Combo17", {}, xValor, fila(3), 5160);
    Combo17->setEditable(true);
    // The length limit below is set on the line edit, so this replacement has to come before it or
    // the limit would be lost with the old one.
    Combo17->setLineEdit(new CajaConcepto(Combo17));
    // Enter in an editable combo would otherwise add the typed text to the list.
    Combo17->setInsertPolicy(QComboBox::NoInsert);
    Combo17->lineEdit()->setMaxLength(40);
    Text4 = ventana::Caja(c, QStringLiteral("Text4"), xValor, fila(4), 1500);
    Combo8 = lista(c, "Combo8", {}, xValor, fila(5), 2000);
    Text5 = ventana::Caja(c, QStringLiteral("Text5"), xValor, fila(6), 1800);
    Text5->SetMaxLength(12);
    Text6 = ventana::Caja(c, QStringLiteral("Text6"), xValor, fila(8), 1500);
    Text7 = ventana::Caja(c, QStringLiteral("Text7"), xValor + 6240 - 1200 - 960, fila(9), 600);
    Text7->SetMaxLength(3);
    Combo12 = lista(c, "Combo12", {"C", "P"}, xValor, fila(9), 660);
    Combo11 = lista(c, "Combo11", {}, xValor + 720, fila(9), 3600);
    Combo16 = lista(c, "Combo16", {}, xValor, fila(9), 600);
    // The same pairing as Combo4 and Combo15, here for the customer or supplier number behind the
    // name in Combo11.
    Combo16->hide();
    Text8 = ventana::Caja(c, QStringLiteral("Text8"), xValor, fila(10), 1800);
    Text8->SetMaxLength(12);
    // The code, the date, the short formulas, the document and the invoice
    // number in boxes of our width show whole at any window font.
    for (QWidget* w : std::initializer_list<QWidget*>{Text9, Date1, Text2, Text5, Text7, Text8}) elastic::SetHoldsText(w);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 4860, 5880);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 6420, 5880);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Cancelar"), 7980, 5880);
    MV1 = new inputs::MonthCalendar(c);
    MV1->setObjectName(QStringLiteral("MV1"));
    c->Place(MV1, xValor + 1560, fila(0), 3600, 2600);
    MV1->hide();
    Option1 = new QRadioButton(QStringLiteral("Debe"), c);
    Option2 = new QRadioButton(QStringLiteral("Haber"), c);
    c->Place(Option1, xValor, fila(1) + 30, 1200, 255);
    c->Place(Option2, xValor + 1320, fila(1) + 30, 1200, 255);
    Check1 = new QCheckBox(QStringLiteral("Libro de IVA"), c);
    Check2 = new QCheckBox(QStringLiteral("Mod. 347"), c);
    c->Place(Check1, xValor, fila(7) + 30, 1800, 255);
    c->Place(Check2, xValor + 1920, fila(7) + 30, 1500, 255);
    // Debe/Haber and the two books come from the template and are shown for information;
    // acceptance does not write them back.
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Check1, Check2}) w->setEnabled(false);
    Combo1 = lista(c, "Combo1", modosFecha, xModo, fila(0), 1440);
    Combo2 = lista(c, "Combo2", fijaFormulaVariable, xModo, fila(2), 1440);
    Combo5 = lista(c, "Combo5", modosConcepto, xModo, fila(3), 1440);
    Combo6 = lista(c, "Combo6", modosImporte, xModo, fila(4), 1440);
    Combo7 = lista(c, "Combo7", anteriorFijoVariable, xModo, fila(5), 1440);
    Combo10 = lista(c, "Combo10", anteriorFijoVariable, xModo, fila(6), 1440);
    Combo9 = lista(c, "Combo9", fijaFormulaVariable, xModo, fila(8), 1440);
    Combo13 = lista(c, "Combo13", {"FIJO", "FORMULA", "VARIABLE"}, xModo, fila(9), 1440);
    Combo14 = lista(c, "Combo14", fijaFormulaVariable, xModo, fila(10), 1440);
    // The values, then the buttons, then what only shows and the mode lists:
    // the dialog opens in the first value it asks, not in the code box above.
    {
        QWidget* const orden[] = {Date1,   Text2,    Combo3,   Combo4,   Combo17, Text4,   Combo8,  Text5,  Text6,
                                  Text7,   Combo12,  Combo11,  Text8,    Command1, Command2, Command3, Text9, Text10,
                                  MV1,     Option1,  Option2,  Check1,   Check2,  Combo1,  Combo2,  Combo5, Combo6,
                                  Combo7,  Combo10,  Combo9,   Combo13,  Combo14, Combo15, Combo16};
        // Qt sets the tab order pair by pair, so the array is chained: each control is linked to
        // the one after it, and the loop stops one short of the end.
        for (size_t i = 0; i + 1 < std::size(orden); ++i) setTabOrder(orden[i], orden[i + 1]);
    }

    // Everything starts closed. Cargar opens the controls of the fields whose mode is VARIABLE.
    for (QWidget* w : std::initializer_list<QWidget*>{Text2, Text4, Text5, Text6, Text7, Text8}) ui::Habilitar(w, false);
    for (QWidget* w : std::initializer_list<QWidget*>{Combo3, Combo4, Combo8, Combo9, Combo11, Combo12, Combo17})
        ui::Habilitar(w, false);

    window::ApplyWindowSize(this, 76);
    window::BusyGuard reloj(this);
    const bool plan = Module1::ModoArea == u"Plan";
    // With "Plan" the digits offered are 1 to 7, otherwise 0 to 6. Cargar has to pick the matching
    // digit of the account number: the second one with "Plan", the first one without.
    for (int d = plan ? 1 : 0; d <= (plan ? 7 : 6); ++d) Combo3->addItem(QString::number(d));
    Combo3->setCurrentIndex(-1);
    // Both the box and the calendar are held to the open year, so a date picked in one is also
    // valid in the other.
    Date1->SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    MV1->SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    Date1->SetRangeMessage(QStringLiteral("La Fecha no pertenece al ejercicio."));
    Date1->SetInvalidMessage(QStringLiteral("Fecha incorrecta."));
    // A database error is shown but does not stop the dialog from being built; the lists not yet
    // filled then stay empty.
    try {
        db::Connection b;
        if (Module1::AbrirBavar(b)) Combo17->addItems(journal::editor::Conceptos(b));
        // Filling an empty combo makes Qt select its first item, so the index and the edit text
        // are both cleared to avoid proposing a concept nobody chose.
        Combo17->setCurrentIndex(-1);
        Combo17->setEditText(QString());
        db::Connection y;
        if (Module1::AbrirEjercicio(y)) {
            Combo8->addItems(journal::editor::Sectores(y));
            // The empty item lets the user leave a VARIABLE sector blank, which acceptance takes
            // without complaint.
            Combo8->addItem(QString());
        }
        Combo8->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }

    // Date box and its calendar.
    Date1->GotFocus = [this] {
        // Entering the date box proposes the last date used, kept in the settings under DateF76,
        // with the text selected so typing replaces it. With nothing stored it proposes today, or
        // the first day of the year when today falls outside it. This overwrites what the box held
        // before, so whoever sets the date and then moves the focus here must store it first.
        MV1->hide();
        const QString guardada = settings::GetSetting(kApp, QStringLiteral("Valores"), QStringLiteral("DateF76"));
        if (!guardada.isEmpty()) {
            Date1->SetText(guardada);
            Date1->selectAll();
        } else {
            const QDate hoy = QDate::currentDate();
            Date1->SetValue(hoy >= Module1::InicioEjercicio && hoy <= Module1::FinEjercicio ? hoy : Module1::InicioEjercicio);
        }
    };
    Date1->LostFocus = [this] {
        // Keeps the date for the next time the box gets the focus, in this line or a later one. An
        // empty box leaves the stored date as it was.
        if (!Date1->ValueIsNull())
            settings::SaveSetting(kApp, QStringLiteral("Valores"), QStringLiteral("DateF76"), Date1->Text());
    };
    Date1->KeyPress = [this](int& k) {
        if (k == 13) {
            // Setting k to zero swallows the key, here and in the other key handlers, so it is not
            // also typed into the box.
            k = 0;
            focusNextChild();
        } else if (k == '+') {
            k = 0;
            const QDate hoy = QDate::currentDate();
            // The calendar opens on today when today is inside the year, otherwise on the first
            // day of the year. It is raised because it overlaps the controls of the rows below.
            MV1->SetValue(hoy >= Module1::InicioEjercicio && hoy <= Module1::FinEjercicio ? hoy : Module1::InicioEjercicio);
            MV1->show();
            MV1->raise();
            MV1->setFocus();
        }
    };
    auto elegido = [this](const QDate& d) {
        // The date box takes the stored date when it gets the focus: store the pick first.
        settings::SaveSetting(kApp, QStringLiteral("Valores"), QStringLiteral("DateF76"), corto(d));
        Date1->SetValue(d);
        Date1->setFocus();
        MV1->hide();
    };
    // A click and Enter in the calendar end in the same function, so both store the date, fill the
    // box and return the focus to it.
    MV1->DateClick = elegido;
    MV1->KeyPress = [this, elegido](int& k) {
        if (k != 13) return;
        k = 0;
        elegido(MV1->Value());
    };

    // Enter moves on; the amount boxes take amounts and open the calculator.
    for (inputs::TextBox* t : {Text2, Text5, Text7, Text8})
        t->KeyPress = [this](int& k) {
            if (k != 13) return;
            k = 0;
            focusNextChild();
        };
    using Caja = std::pair<inputs::TextBox*, const char*>;
    for (const Caja& par : {Caja{Text4, "F76T4"}, Caja{Text6, "F76T6"}}) {
        // The box and its name are copied out of the pair, since the handler captures them by
        // value and outlives the temporary list being looped over.
        inputs::TextBox* caja = par.first;
        const char* origen = par.second;
        caja->KeyPress = [this, caja, origen](int& k) {
            if (k == 13) {
                k = 0;
                focusNextChild();
            } else if (k == '+') {
                k = 0;
                // The plus sign opens the calculator instead of being typed, so an amount cannot
                // be entered with a leading plus.
                calculadora(caja, QString::fromLatin1(origen));
            } else if (const int t = ui::TeclaImporte(k)) {
                // TeclaImporte may return a different character from the one typed, and that one
                // goes into the box. A zero means the key is refused, with a beep.
                k = t;
            } else {
                k = 0;
                ui::Pitar();
            }
        };
    }
    // The combos have no KeyPress hook like the text boxes, so their keys are caught through the
    // event filter and sent to tecla.
    for (QComboBox* b : {Combo1, Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo8, Combo9, Combo10, Combo11, Combo12,
                         Combo13, Combo14, Combo17})
        b->installEventFilter(this);
    // The concept's line edit is filtered too, because keys can arrive there as well as at the
    // combo; tecla treats both as the same field.
    Combo17->lineEdit()->installEventFilter(this);

    // Connected after the lists are filled, so loading the digits above does not start an account
    // fill. From here on, choosing a digit refills the names.
    connect(Combo3, &QComboBox::currentIndexChanged, this, [this](int) { Combo3_Click(); });
    connect(Combo12, &QComboBox::currentIndexChanged, this, [this](int) { Combo12_Click(); });
    // Keeps the hidden number on the same position as the visible name, including -1 when nothing
    // is chosen. Any code that adds a name must add its number at the same index.
    connect(Combo4, &QComboBox::currentIndexChanged, this, [this](int i) { Combo15->setCurrentIndex(i); });
    connect(Combo11, &QComboBox::currentIndexChanged, this, [this](int i) { Combo16->setCurrentIndex(i); });
    connect(Command1, &QPushButton::clicked, this, &Form76::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1170); });
    connect(Command3, &QPushButton::clicked, this, &Form76::close);
}

void Form76::closeEvent(QCloseEvent* e) {
    // Aceptar and Cancelar both go through close(), so the window size is saved either way.
    window::SaveWindowSize(this, 76);
    QDialog::closeEvent(e);
}

bool Form76::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Returning true stops the key here, and the combo never sees it. Keys tecla does not take
        // go on to the normal handling.
        if (tecla(o, inputs::TypedChar(k))) return true;
    }
    return QDialog::eventFilter(o, e);
}

// True when the key was taken.
bool Form76::tecla(QObject* o, int k) {
    const bool concepto = o == Combo17 || o == Combo17->lineEdit();
    if (concepto) {
        // While conceptoIntro is working on the combo, keys are left to the default handling so
        // that it cannot be started again from inside.
        if (window::isBusy(this)) return false;
        if (Combo17->currentText().size() >= 40 && k != 8 && k != 0) return true;
        if (k == 13) {
            conceptoIntro();
            return true;
        }
        return false;
    }
    if ((o == Combo4 || o == Combo11) && k == '+') {
        // The code passed tells the selector which field asked: F76A for the subaccount, F76B for
        // the customer or supplier.
        Form73::AbrirSelector(o == Combo4 ? QStringLiteral("F76A") : QStringLiteral("F76B"));
        return true;
    }
    if (k == 13) {
        focusNextChild();
        return true;
    }
    return false;
}

void Form76::conceptoIntro() {
    {
        // The guard sits in its own block so that it is released before the focus moves on;
        // otherwise the handlers of the next field would still find the dialog busy.
        window::BusyGuard reloj(this);
        ui::ConceptoDeCodigo(Combo17);
    }
    focusNextChild();
}

void Form76::calculadora(inputs::TextBox* caja, const QString& origen) {
    // Text that is not a number is left alone and the calculator does not open. An empty box is
    // accepted and starts it at 0.
    if (!caja->text().isEmpty() && !esNumero(caja->text())) return;
    Module1::ValorCalc[0] = caja->text().isEmpty() ? 0 : fmt::parseNumber(caja->text());
    // The start value in ValorCalc[0] must be set before this call. With no calculator linked,
    // nothing opens and the box keeps its text.
    if (Enlaces76.Calculadora) Enlaces76.Calculadora(*this, *caja, origen);
    QApplication::processEvents();
}

void Form76::Combo3_Click() {
    // The guard below makes signals raised during the fill return here, so the fill does not start
    // itself again.
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    ui::LlenarClase(Combo3, Combo4, Combo15);
}

void Form76::Combo12_Click() { ui::LlenarCliPro(Combo12, Combo11, Combo16, true); }

// ------------------------------------------------------------- loading

void Form76::Cargar(int k) {
    using namespace templates;
    // Fills the dialog from line k. Each block decides the mode from the text in the cell, shows
    // it in the mode list and opens or closes the value controls; k must be a valid line, as it is
    // not checked here.
    cargando_ = true;
    auto v = [k](int col) -> const QString& { return LineasPredi(col, k); };
    auto fijo = [](QComboBox* modo, const QString& texto, std::initializer_list<QWidget*> valores) {
        // For the modes that ask nothing: the mode is shown in its normal look, and both it and
        // its value controls are disabled.
        ui::Elige(modo, texto);
        ui::AspectoNormal(modo);
        ui::Habilitar(modo, false);
        for (QWidget* w : valores) ui::Habilitar(w, false);
    };
    auto variable = [](QComboBox* modo, std::initializer_list<QWidget*> valores) {
        // For values the user must give: the mode list is locked but marked as variable, and the
        // value controls are enabled. Command1_Click later relies on this mode text to know which
        // fields to read.
        ui::Elige(modo, QStringLiteral("VARIABLE"));
        modo->setEnabled(false);
        ui::AspectoVariable(modo);
        for (QWidget* w : valores) ui::Habilitar(w, true);
    };
    const QString etiqueta = v(pEtiqueta);
    QLabel* celdas[9] = {Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12, Label13};
    // A line labelled "C1" shows its nine cells as C10 to C18, the names that identify them.
    for (int i = 0; i < 9; ++i) celdas[i]->setText(etiqueta + QString::number(i));
    if (!v(pComent).isEmpty()) Label24->setText(u'(' + v(pComent) + u')');
    // A code that can be read as a template number is shown in its standard form; one that cannot
    // is shown just as stored.
    Text9->setText(CodigoPlantilla(v(pCodigo)) ? CodigoTexto(*CodigoPlantilla(v(pCodigo))) : v(pCodigo));
    Text10->setText(v(pNombre));
    Label3->setText(QString::number(k + 1));
    (v(pDH) == u"D" ? Option1 : Option2)->setChecked(true);

    // Date.
    const QString fecha = v(pFecha);
    const QDate d = inputs::ParseDate(fecha);
    if (d.isValid() && fecha != u"VARIABLE") {
        ui::Elige(Combo1, QStringLiteral("FIJA"));
        Combo1->setEnabled(false);
        Date1->SetValue(d);
        ui::Habilitar(Date1, false);
    } else if (fecha == u"VARIABLE") {
        variable(Combo1, {Date1});
        // The box is emptied so that no date from an earlier value remains; when it gets the focus
        // it proposes the stored date.
        Date1->SetValue(QDate());
    } else {
        // What is left is a mode name such as ANTERIOR or DEL DIA, which is shown as it stands.
        fijo(Combo1, fecha, {Date1});
    }
    // Subaccount.
    if (!v(pNCuenta).trimmed().isEmpty()) {
        // Choosing the digit fires Combo3_Click, which fills the names and numbers, so it must
        // come before the search for the account. For 4300001 the digit is 3 with "Plan" and 4
        // otherwise.
        ui::Elige(Combo3, v(pNCuenta).mid(Module1::ModoArea == u"Plan" ? 1 : 0, 1));
        if (!ui::EligeNumero(Combo4, Combo15, v(pNCuenta))) {
            // An account missing from the filled list is added from the template's own name and
            // number, to both lists so their positions still match, and then selected.
            Combo4->addItem(v(pSubcuenta));
            Combo15->addItem(v(pNCuenta));
            ui::EligeNumero(Combo4, Combo15, v(pNCuenta));
        }
        Text2->clear();
        fijo(Combo2, QStringLiteral("FIJA"), {Combo3, Combo4, Text2});
    } else if (v(pSubcuenta).startsWith(u"F=")) {
        Text2->setText(v(pSubcuenta).mid(2));
        fijo(Combo2, QStringLiteral("FORMULA"), {Combo3, Combo4, Text2});
    } else {
        variable(Combo2, {Combo3, Combo4});
        ui::Habilitar(Text2, false);
    }
    // Concept.
    const QString concepto = v(pConcepto);
    // The second character tells a marked text from a plain one. "F=abc" is a formula and shows
    // "abc"; with another first letter, "V=Pago" becomes VARIABLE with "Pago" proposed for
    // editing. The F test must come first, because the second branch would accept it too.
    if (concepto.mid(1, 1) == u"=" && concepto.startsWith(u'F')) {
        Combo17->setEditText(concepto.mid(2));
        fijo(Combo5, QStringLiteral("FORMULA"), {Combo17});
    } else if (concepto.mid(1, 1) == u"=") {
        variable(Combo5, {Combo17});
        Combo17->setEditText(concepto.mid(2));
    } else if (concepto == u"ANTERIOR") {
        Combo17->setEditText(QString());
        fijo(Combo5, concepto, {Combo17});
    } else {
        Combo17->setEditText(concepto);
        fijo(Combo5, QStringLiteral("FIJO"), {Combo17});
    }
    // Amount.
    const QString importe = v(pImporte);
    if (importe.startsWith(u"F=")) {
        Text4->setText(importe.mid(2));
        fijo(Combo6, QStringLiteral("FORMULA"), {Text4});
    } else if (importe == u"VARIABLE") {
        Text4->clear();
        variable(Combo6, {Text4});
    } else if (importe == u"ANTERIOR" || importe == u"CUADRE") {
        // These two modes have no value of their own, so the box is emptied and the cell's text
        // serves as the mode name.
        Text4->clear();
        fijo(Combo6, importe, {Text4});
    } else {
        Text4->setText(importe);
        fijo(Combo6, QStringLiteral("FIJO"), {Text4});
    }
    // Sector.
    const QString sector = v(pSector);
    if (sector == u"VARIABLE") {
        Combo8->setCurrentIndex(-1);
        variable(Combo7, {Combo8});
    } else if (sector == u"ANTERIOR") {
        fijo(Combo7, sector, {Combo8});
    } else {
        if (sector.trimmed().isEmpty()) Combo8->setCurrentIndex(-1);
        else ui::Elige(Combo8, sector);
        fijo(Combo7, QStringLiteral("FIJO"), {Combo8});
    }
    // Document.
    const QString documento = v(pDocumento);
    // Documents have no formula mode, so unlike the concept any first letter before the "=" means
    // VARIABLE, with the rest as the proposed text.
    if (documento.mid(1, 1) == u"=") {
        Text5->setText(documento.mid(2));
        variable(Combo10, {Text5});
    } else if (documento == u"ANTERIOR") {
        fijo(Combo10, documento, {Text5});
    } else {
        Text5->setText(documento);
        fijo(Combo10, QStringLiteral("FIJO"), {Text5});
    }
    // Books and the tax block.
    Check1->setChecked(Verdadero(v(pLibroIVA)));
    Check2->setChecked(Verdadero(v(pMod347)));
    Check1->setEnabled(false);
    Check2->setEnabled(false);
    // The base, the customer or supplier and the invoice matter when the line goes to at least one
    // of the two books. Command1_Click repeats this same test, so the two must stay in agreement.
    if (Check1->isChecked() || Check2->isChecked()) {
        const QString base = v(pBaseImp);
        if (base.startsWith(u"F=")) {
            Text6->setText(base.mid(2));
            fijo(Combo9, QStringLiteral("FORMULA"), {Text6});
        } else if (base != u"VARIABLE") {
            Text6->setText(base);
            fijo(Combo9, QStringLiteral("FIJA"), {Text6});
        } else {
            Text6->clear();
            variable(Combo9, {Text6});
        }
        if (!v(pNCliPro).trimmed().isEmpty()) {
            // A number starting with 2 is taken as a supplier, any other as a customer. The choice
            // fires Combo12_Click, which fills the names before the number is looked up.
            ui::Elige(Combo12, v(pNCliPro).startsWith(u'2') ? QStringLiteral("P") : QStringLiteral("C"));
            if (!ui::EligeNumero(Combo11, Combo16, v(pNCliPro))) {
                Combo11->addItem(v(pCliPro));
                Combo16->addItem(v(pNCliPro));
                ui::EligeNumero(Combo11, Combo16, v(pNCliPro));
            }
            Text7->clear();
            fijo(Combo13, QStringLiteral("FIJO"), {Combo12, Combo11, Text7});
        } else if (v(pCliPro).startsWith(u"F=")) {
            Text7->setText(v(pCliPro).mid(2));
            fijo(Combo13, QStringLiteral("FORMULA"), {Combo12, Combo11, Text7});
        } else {
            Text7->clear();
            variable(Combo13, {Combo12, Combo11});
            ui::Habilitar(Text7, false);
        }
        const QString factura = v(pFactura);
        // Same marking as the concept, but without ANTERIOR: "F=" is a formula, another letter
        // before "=" is a proposal to edit, and the rest is a fixed number.
        if (factura.mid(1, 1) == u"=" && factura.startsWith(u'F')) {
            Text8->setText(factura.mid(2));
            fijo(Combo14, QStringLiteral("FORMULA"), {Text8});
        } else if (factura.mid(1, 1) == u"=") {
            Text8->setText(factura.mid(2));
            variable(Combo14, {Text8});
        } else {
            Text8->setText(factura);
            fijo(Combo14, QStringLiteral("FIJA"), {Text8});
        }
    } else {
        // Without books these modes are left blank and locked, and their value controls stay
        // disabled from the constructor.
        for (QComboBox* m : {Combo9, Combo13, Combo14}) fijo(m, QString(), {});
    }
    cargando_ = false;
}

// ------------------------------------------------------------- acceptance

void Form76::Command1_Click() {
    if (window::isBusy(this)) return;
    QApplication::restoreOverrideCursor();
    const int k = Label3->text().toInt() - 1;
    // An empty Label3 converts to 0 and gives k = -1, so pressing Aceptar before a line is loaded
    // does nothing.
    if (k < 0 || k >= LineasPredi.Lineas()) return;
    auto para = [](const char* texto, QWidget* foco) {
        // Shows the message and puts the focus on the field at fault. It returns nothing, which
        // lets the checks below leave the method with "return para(...)" and keep the dialog open.
        msgbox::MsgBox(QString::fromUtf8(texto), kInfo);
        foco->setFocus();
    };
    try {
        if (Combo1->currentText() == u"VARIABLE" && Date1->Text().isEmpty())
            return para("Tiene que introducir la Fecha.", Date1);
        // "Today" is resolved at the moment of acceptance and replaces the mode name in the line.
        // ANTERIOR and fixed dates are left untouched.
        if (Combo1->currentText() == u"DEL DIA") LineasPredi(pFecha, k) = corto(QDate::currentDate());
        else if (Combo1->currentText() == u"VARIABLE") LineasPredi(pFecha, k) = Date1->Text();
        if (Combo2->currentText() == u"VARIABLE") {
            if (Combo4->currentText().isEmpty()) return para("Tiene que introducir la Subcuenta.", Combo4);
            // Name and number are written together, the number coming from the hidden list that
            // follows the chosen name. Fields are written as they pass, so a later check may stop
            // with these already stored; the next attempt writes them again, because the modes are
            // read from the lists and not from the line.
            LineasPredi(pSubcuenta, k) = Combo4->currentText();
            LineasPredi(pNCuenta, k) = Combo15->currentText();
        }
        if (Combo5->currentText() == u"VARIABLE") {
            if (Combo17->currentText().isEmpty()) return para("Tiene que introducir el Concepto.", Combo17);
            // The plain text replaces the marked one, so the prefix before the "=" is gone from
            // the line once accepted.
            LineasPredi(pConcepto, k) = Combo17->currentText();
        }
        if (Combo6->currentText() == u"VARIABLE") {
            if (Text4->text().isEmpty()) return para("Tiene que introducir el Importe.", Text4);
            if (!esNumero(Text4->text())) return para("El Importe introducido no es correcto.", Text4);
            // Stored as the user typed it, not as a converted number, so whoever reads the line
            // has to parse it again.
            LineasPredi(pImporte, k) = Text4->text();
        }
        // The sector, the document and the invoice may be left empty, so these are written without
        // a check.
        if (Combo7->currentText() == u"VARIABLE") LineasPredi(pSector, k) = Combo8->currentText();
        if (Combo10->currentText() == u"VARIABLE") LineasPredi(pDocumento, k) = Text5->text();
        if (Check1->isChecked() || Check2->isChecked()) {
            if (Combo9->currentText() == u"VARIABLE") {
                if (Text6->text().isEmpty()) return para("Tiene que introducir la Base Imponible de IVA.", Text6);
                if (!esNumero(Text6->text()))
                    return para("La Base Imponible introducida no es un importe correcto.", Text6);
                LineasPredi(pBaseImp, k) = Text6->text();
            }
            if (Combo13->currentText() == u"VARIABLE") {
                if (Combo11->currentText().isEmpty()) return para("Tiene que introducir el Cliente/Proveedor.", Combo11);
                // As with the subaccount, the name and the number from the hidden list must be
                // written as a pair.
                LineasPredi(pCliPro, k) = Combo11->currentText();
                LineasPredi(pNCliPro, k) = Combo16->currentText();
            }
            if (Combo14->currentText() == u"VARIABLE") LineasPredi(pFactura, k) = Text8->text();
        }
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    // Reached when every check has passed. Cancelar closes without touching Salir, so this
    // assignment is what sets an accepted line apart, and it is made before the dialog closes.
    forms::form<Form67>().Salir = false;
    close();
}
