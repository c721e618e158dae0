/*
 * Asks for a range of accounts and a period, checks them and opens the general ledger with them.
 * The constructor lays out the controls and calls Cargar, which fits the dates to the open year.
 * Enter leads from field to field down to Command1, whose handler validates the input, copies it
 * into Form55, has that window filled and starts the timer that shows it. If the year or company
 * has changed in the meantime, the dates are fitted again and nothing is opened.
 */
#include "books/Form53.h"

#include "books/Comun.h"
#include "books/Form55.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

Form53::Form53(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form53"));
    setWindowTitle(QStringLiteral("Mayor"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);
    C1Elastic1 = books::Contenedor(this, 5235, 3255);
    auto* c = C1Elastic1;
    // The window font's size in its own face.
    c->SetWindowFont(QStringLiteral("Arial"), Module1::TFuenteVentanas > 0 ? Module1::TFuenteVentanas : 9);
    Label1 = books::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Cuentas"), 240, 396, 1212, 252, true);
    Label5 = books::Etiqueta(c, QStringLiteral("Label5"), QStringLiteral("entre"), 960, 720, 560, 252);
    Text1 = new inputs::TextBox(c);
    Text1->setObjectName(QStringLiteral("Text1"));
    c->Place(Text1, 1560, 720, 972, 300);
    Label7 = books::Etiqueta(c, QStringLiteral("Label7"), QStringLiteral("y"), 2760, 720, 200, 252);
    Text2 = new inputs::TextBox(c);
    Text2->setObjectName(QStringLiteral("Text2"));
    c->Place(Text2, 3000, 720, 972, 300);
    Label2 = books::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("Fechas"), 240, 1356, 1332, 252, true);
    Label3 = books::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("entre"), 600, 1728, 560, 252);
    DTP1 = books::Fecha(c, QStringLiteral("DTP1"), 1200, 1680, 1452, 335);
    Label4 = books::Etiqueta(c, QStringLiteral("Label4"), QStringLiteral("y"), 2760, 1680, 200, 252);
    DTP2 = books::Fecha(c, QStringLiteral("DTP2"), 3000, 1680, 1452, 335);
    Command1 = books::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 720, 2640, 1212, 352);
    Command3 = books::Boton(c, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 2040, 2640, 1212, 350);
    Command2 = books::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 3360, 2640, 1212, 352);

    // The handler gets the key by reference, and setting k to 0 swallows it. Digits pass, and so
    // do codes 1 to 9, which include Backspace (8) and Tab (9); other keys bring up the message.
    for (inputs::TextBox* t : {Text1, Text2}) {
        t->SetMaxLength(3);
        t->KeyPress = [this, t](int& k) {
            if (k == 13) {
                k = 0;
                if (t == Text1) {
                    // A complete first account is copied to the second, so typing 430 and Enter
                    // asks for account 430 alone. With fewer than three digits the second field
                    // keeps its text.
                    if (Text1->text().size() == 3) Text2->setText(Text1->text());
                    Text2->setFocus();
                } else {
                    DTP1->setFocus();
                }
                return;
            }
            if ((k >= '0' && k <= '9') || (k >= 1 && k <= 9)) return;
            k = 0;
            msgbox::MsgBox(QStringLiteral("Debe introducir los tres dígitos de la Cuenta."), msgbox::vbInformation);
        };
    }
    // Selecting the text lets the user type over the account just copied from Text1.
    Text2->GotFocus = [this] { Text2->selectAll(); };
    DTP1->KeyPress = [this](int& k) {
        if (k == 13) DTP2->setFocus();
    };
    DTP2->KeyPress = [this](int& k) {
        if (k == 13) Command1->setFocus();
    };
    for (inputs::DatePicker* p : {DTP1, DTP2}) {
        p->setDisplayFormat(QStringLiteral("dd/MM/yy"));
        books::ColoresCalendario(p);
    }
    Cargar();

    connect(Command1, &QPushButton::clicked, this, &Form53::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1660); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // Every layout of the container, resizes included, ends in the first account.
    books::AlRedimensionar(C1Elastic1, [this] { Text1->setFocus(); });
    window::ApplyWindowSize(this, 53, window::SavedSize::Pair);
    // Centred only after the saved size is applied, since the position depends on the final size.
    // rect() is relative to the dialog, so the difference is its top left corner.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    Text1->setFocus();
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return rellenar(); });
}

vinculo::Recuento Form53::rellenar() { return vinculo::RecontarVentana(this, [this] { Cargar(); }); }

// Needs both pickers to exist, so the constructor calls it after creating them; rellenar runs it
// again after a switch of year or company.
void Form53::Cargar() {
    vinculo_.Tomar();
    ventana::PeriodoAlEjercicio(DTP1, DTP2);
}

void Form53::Command1_Click() {
    if (window::isBusy(this)) return;
    // Left open across a switch of year or company, it is bounded to the open
    // year, keeping a period that lies within it, and says so; nothing is
    // shown.
    if (vinculo_.PuestaAlDia([this] { return rellenar(); })) return;
    // Shows the message and then puts the focus in the field to correct. It returns nothing, which
    // lets each check below leave the handler in one statement.
    auto aviso = [](const QString& texto, QWidget* foco) {
        msgbox::MsgBox(texto, msgbox::vbInformation);
        foco->setFocus();
    };
    if (DTP2->Value() < DTP1->Value())
        return aviso(QStringLiteral("La fecha inicial debe ser menor o igual que la final."), DTP1);
    const QString falta = QStringLiteral(
        "Tiene que introducir el número de Cuenta, con tres dígitos. Puede ver la relación de Cuentas en el menú "
        "Gestión Contable, Gestión de Cuentas.");
    if (Text1->text().isEmpty()) return aviso(falta, Text1);
    if (Text2->text().isEmpty()) return aviso(falta, Text2);
    // Compared as numbers: 430 to 400 is refused, while 430 to 430 is accepted and gives a single
    // account.
    if (Text2->text().toInt() < Text1->text().toInt())
        return aviso(QStringLiteral("La Cuenta inicial no puede ser mayor que la final."), Text1);
    {
        // LlenarMayor reads the four fields, so they are set before the call. The timer starts
        // last and fires from the event loop, by which time this dialog has been accepted; the
        // block ends the busy state before that.
        window::BusyGuard reloj(this);
        Form55& f = forms::form<Form55>();
        f.FOrden1 = DTP1->Value();
        f.FOrden2 = DTP2->Value();
        f.NoCue1 = Text1->text();
        f.NoCue2 = Text2->text();
        f.LlenarMayor();
        f.Timer1.start();
    }
    accept();
}

// QDialog would press its default button on Enter. The key is dropped here because in this dialog
// Enter moves to the next field.
void Form53::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

// Stored under 53, the number the constructor gives to ApplyWindowSize, so the next dialog opens
// with this size.
void Form53::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 53);
    QDialog::closeEvent(e);
}
