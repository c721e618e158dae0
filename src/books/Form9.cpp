/*
 * Asks for an area, one of its subaccounts, a period and an optional sector, and shows the
 * movements in Form10. Choosing an area fills the subaccount list through LlenaSubcuentas. Cargar
 * refreshes period, sectors and subaccounts from the open year while trying to keep the choices
 * made; it runs at construction and, through rellenar, when the year or company behind the dialog
 * has changed. Command1_Click makes that check first, then looks for gaps in the choices, and
 * fills Form10 last.
 */
#include "books/Form9.h"

#include "books/Comun.h"
#include "books/Form10.h"
#include "books/Libros.h"
#include "platform/elastic.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/CamposPropios.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

Form9::Form9(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Movimientos de una Subcuenta"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);
    C1Elastic1 = books::Contenedor(this, 6225, 2925);
    C1Elastic1->ApplyWindowFontSize();
    auto* c = C1Elastic1;
    // The mode changes more than this caption: ListaAreas and SubcuentasDeArea receive it too, so
    // label and lists go together.
    const bool plan = Module1::ModoArea == u"Plan";
    Label1 = books::Etiqueta(c, QStringLiteral("Label1"), plan ? QStringLiteral("Grupo") : QStringLiteral("Area"), 240,
                             390, 492, 252);
    Combo2 = books::Lista(c, QStringLiteral("Combo2"), 240, 600, 852, 300);
    Label5 = books::Etiqueta(c, QStringLiteral("Label5"), QStringLiteral("Subcuenta"), 1200, 390, 1455, 255);
    Combo1 = books::Lista(c, QStringLiteral("Combo1"), 1200, 600, 4695, 345);
    Label3 = books::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Entre"), 240, 1236, 612, 252, true);
    DTP1 = books::Fecha(c, QStringLiteral("DTP1"), 1200, 1200, 2172, 330);
    Label4 = books::Etiqueta(c, QStringLiteral("Label4"), QStringLiteral("y"), 3480, 1236, 252, 252, true);
    DTP2 = books::Fecha(c, QStringLiteral("DTP2"), 3720, 1200, 2172, 330);
    Label2 = books::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("Sector: "), 240, 1800, 975, 255, true);
    Combo3 = books::Lista(c, QStringLiteral("Combo3"), 1200, 1680, 2175, 345);
    Command1 = books::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1800, 2400, 1212, 352);
    Command2 = books::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 3240, 2400, 1212, 352);
    Label6 = books::Etiqueta(c, QStringLiteral("Label6"), QString(), 4560, 2520, 1335, 255);
    Label6->hide();

    Combo2->addItems(books::ListaAreas(Module1::ModoArea));
    // Qt selects the first item added to an empty list. Undoing that makes the user choose an
    // area, and lets the first Cargar below stop before the subaccounts.
    Combo2->setCurrentIndex(-1);
    for (inputs::DatePicker* p : {DTP1, DTP2}) {
        p->setDisplayFormat(QStringLiteral("dd/MM/yy"));
        books::ColoresCalendario(p);
    }
    Cargar();
    DTP1->KeyPress = [this](int& k) {
        if (k == 13) DTP2->setFocus();
    };
    DTP2->KeyPress = [this](int& k) {
        if (k == 13) Command1->setFocus();
    };
    Combo1->installEventFilter(this);
    Combo2->installEventFilter(this);

    // activated comes from the user's choice and not from setCurrentIndex, so changes made in code
    // do not refill the subaccounts.
    connect(Combo2, &QComboBox::activated, this, &Form9::Combo2_Click);
    connect(Command1, &QPushButton::clicked, this, &Form9::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    window::ApplyWindowSize(this, 9);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    Combo2->setFocus();
    // The same refill as in Command1_Click is handed over here, so Cargar has to cope with choices
    // already made.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return rellenar(); });
}

void Form9::Cargar() {
    vinculo_.Tomar();
    ventana::PeriodoAlEjercicio(DTP1, DTP2);
    // Kept by its text, because clear() drops the selection. If the year cannot be opened, the
    // list holds just the blank item.
    const QString sector = Combo3->currentText();
    Combo3->clear();
    Combo3->addItem(QString());
    db::Connection con;
    if (Module1::AbrirEjercicio(con) == 1) {
        try {
            Combo3->addItems(books::Sectores(con));
        } catch (const std::exception& e) {
            books::MuestraError(e);
        }
    }
    // findText gives -1 for a sector the open year lacks, and max turns that into 0, the blank
    // item. A sector found at 3 is selected at 3.
    Combo3->setCurrentIndex(std::max(0, Combo3->findText(sector)));
    if (Combo2->currentIndex() < 0) return;
    // The number has to be read before LlenaSubcuentas empties the list. It is invalid when
    // nothing was chosen; a number no longer listed gives -1, which leaves the list without a
    // selection.
    const QVariant cuenta = Combo1->currentData();
    LlenaSubcuentas();
    if (cuenta.isValid()) Combo1->setCurrentIndex(Combo1->findData(cuenta));
}

vinculo::Recuento Form9::rellenar() { return vinculo::RecontarVentana(this, [this] { Cargar(); }); }

void Form9::LlenaSubcuentas() {
    // Emptied before the year is opened, so a failed opening leaves no subaccounts of another area
    // behind.
    Combo1->clear();
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    for (const books::Subcuenta& s :
         books::SubcuentasDeArea(c, Combo2->currentText(), Module1::ModoArea, Module1::EjercicioActual))
        Combo1->addItem(s.Cuenta, s.NCuenta);
    // Takes back Qt's own selection of the first item, so that Command1_Click can tell when no
    // subaccount was chosen.
    Combo1->setCurrentIndex(-1);
}

void Form9::Combo2_Click() {
    books::ConReloj(this, [this] { LlenaSubcuentas(); });
}

void Form9::Command1_Click() {
    if (window::isBusy(this)) return;
    // Left open across a switch of year or company, or a conversion, its
    // lists are the other year's or company's: it takes the open one's,
    // keeping a period and choices that it has, and says so; nothing is
    // shown.
    if (vinculo_.PuestaAlDia([this] { return rellenar(); })) return;
    // The checks follow the refill because that may change the dates and selections they look at.
    // Each one puts the focus on the control to correct.
    if (DTP1->Value() > DTP2->Value()) {
        msgbox::MsgBox(QStringLiteral("La fecha inicial debe ser menor o igual que la final."), msgbox::vbInformation);
        DTP1->setFocus();
        return;
    }
    if (Combo2->currentIndex() < 0) {
        msgbox::MsgBox(QStringLiteral("Tiene que seleccionar el Area al que pertenece la Subcuenta."),
                       msgbox::vbInformation);
        Combo2->setFocus();
        return;
    }
    if (Combo1->currentIndex() < 0) {
        msgbox::MsgBox(QStringLiteral("Tiene que seleccionar la Subcuenta."), msgbox::vbInformation);
        Combo1->setFocus();
        return;
    }
    // The subaccount goes by the number its item carries, not by its name.
    Label6->setText(Combo1->currentData().toString());
    {
        window::BusyGuard reloj(this);
        Form10& f = forms::form<Form10>();
        f.FOrden1 = DTP1->Value();
        f.FOrden2 = DTP2->Value();
        f.NoCue = Label6->text();
        // A blank sector leaves the sector list of Form10 as it stands. Like the other fields, it
        // is set before LlenarMayor runs.
        if (!Combo3->currentText().trimmed().isEmpty()) books::EligeTexto(f.Combo3, Combo3->currentText());
        f.LlenarMayor();
        f.Timer1.start();
    }
    accept();
}

// Carries Enter from area to subaccount to first date, where the KeyPress handlers of the pickers
// take it on to the accept button. Returning true keeps the key from the list itself.
bool Form9::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (o == Combo1 || o == Combo2)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == Combo2)
                Combo1->setFocus();
            else
                DTP1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Every layout, at first show and on each resize, ends on the area list.
void Form9::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Combo2->setFocus();
}

void Form9::keyPressEvent(QKeyEvent* e) {
    // Stops an Enter no control has used, which QDialog would turn into a click on its default
    // button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

void Form9::closeEvent(QCloseEvent* e) {
    // Saved under 9, the number ApplyWindowSize restores from in the constructor.
    window::SaveWindowSize(this, 9);
    QDialog::closeEvent(e);
}
