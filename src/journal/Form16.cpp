/*
 * Runs the renumbering of the journal from a small window, either for the whole year or for a
 * single entry. The two radio buttons decide whether the number boxes are open, and accepting
 * checks the state of the window and the year before the work starts in renumerar. That function
 * returns whether the window may close, and it updates the shared last entry number and tells
 * other windows when numbers have changed. Its busy mark keeps a second click or a close from
 * cutting in while the database is in use.
 */
#include "journal/Form16.h"

#include "journal/EditorComun.h"
#include "journal/Limites.h"
#include "journal/Reorganizar.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

namespace {

QString miles(int n) { return fmt::formatNumber(n, QStringLiteral("#,##0")); }

// White and open, or grey (the button face), locked and empty.
void abierta(inputs::TextBox* t, bool si) {
    // Locking a box also empties it, so a number typed for a single entry does not survive a
    // change to the complete renumbering. Opening a box leaves its text alone.
    QPalette p = t->palette();
    p.setColor(QPalette::Base, si ? QColor(Qt::white) : t->palette().color(QPalette::Button));
    t->setPalette(p);
    t->setReadOnly(!si);
    if (!si) t->clear();
}

}  // namespace

Form16::Form16(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Renumerar Diario]"));
    C1Elastic1 = journal::Contenedor(this, 5190, 2880);
    C1Elastic1->ApplyWindowFontSize();
    journal::Banda(C1Elastic1, QStringLiteral("Renumerar Diario"), 240, 120, 4710, 555);
    Option1 = new QRadioButton(QStringLiteral("Renumerar Diario completo"), C1Elastic1);
    Option1->setObjectName(QStringLiteral("Option1"));
    C1Elastic1->Place(Option1, 240, 870, 4000, 300);
    Option2 = new QRadioButton(QStringLiteral("Renumerar un asiento"), C1Elastic1);
    Option2->setObjectName(QStringLiteral("Option2"));
    C1Elastic1->Place(Option2, 240, 1290, 4000, 300);
    Label1 = journal::Etiqueta(C1Elastic1, QStringLiteral("Label1"), QStringLiteral("Asiento nº"), 480, 1755, 1000);
    Text1 = journal::Caja(C1Elastic1, QStringLiteral("Text1"), 1500, 1725, 1095);
    Label2 = journal::Etiqueta(C1Elastic1, QStringLiteral("Label2"), QStringLiteral("pasa a nº"), 2760, 1755, 900);
    Text2 = journal::Caja(C1Elastic1, QStringLiteral("Text2"), 3660, 1725, 1095);
    Command1 = journal::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 480, 2280);
    Command3 = journal::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 1980, 2280);
    Command2 = journal::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 3480, 2280);
    for (QPushButton* b : {Command1, Command3, Command2}) b->setAutoDefault(true);

    // Keys count only while one entry is being moved: Enter goes on to the
    // next field, digits (and the control codes 1 to 9) pass, the rest is
    // dropped without a sound.
    auto teclas = [this](inputs::TextBox* t, QWidget* siguiente) {
        t->KeyPress = [this, siguiente](int& k) {
            if (!Option2->isChecked()) return;
            if (k == 13) {
                k = 0;
                siguiente->setFocus();
            } else if (!journal::CifraAdmitida(k)) {
                k = 0;
            }
        };
    };
    teclas(Text1, Text2);
    teclas(Text2, Command1);

    connect(Option1, &QRadioButton::clicked, this, &Form16::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form16::Option2_Click);
    connect(Command1, &QPushButton::clicked, this, &Form16::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1900); });

    // Checking a radio button from code does not emit clicked, so Option1_Click does not run here
    // and the boxes have to be locked by hand.
    Option1->setChecked(true);
    abierta(Text1, false);
    abierta(Text2, false);
    window::ApplyWindowSize(this, 16);
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return rellenar(); });
}

// Empties the boxes but leaves the radio buttons alone. It is used both when the window is
// activated and at the start of Command1_Click, through the same vinculo_.
vinculo::Recuento Form16::rellenar() {
    // The line reads like a range, but its second box has a caption of its own.
    return vinculo::RecontarVentana(
        this,
        [this] {
            Text1->clear();
            Text2->clear();
        },
        {{Text2, Label2->text()}});
}

void Form16::Option1_Click() {
    abierta(Text1, false);
    abierta(Text2, false);
}

void Form16::Option2_Click() {
    abierta(Text1, true);
    abierta(Text2, true);
    Text1->setFocus();
}

void Form16::Command1_Click() {
    if (window::isBusy(this)) return;
    // When this returns true the click ends here, so a press of the button does not go on to
    // renumber with boxes that were just emptied.
    if (vinculo_.PuestaAlDia([this] { return rellenar(); })) return;
    if (Module1::EjercicioCerrado) {
        msgbox::MsgBox(
            QStringLiteral("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."),
            msgbox::vbInformation);
        return;
    }
    // The message box and the refresh above can let other events run, so the busy state is tested
    // again before windows are unloaded.
    if (window::isBusy(this)) return;
    // The journal window shows numbers about to change.
    for (QWidget* w : forms::loaded())
        if (forms::number(w) == 5) forms::unload(w);
    // Lets the unloaded window go from the screen before the long work starts. Events handled here
    // may start something on this window, hence one more busy test after it.
    QApplication::processEvents();
    if (window::isBusy(this)) return;
    try {
        // False means a number has to be corrected: the focus is already in the right box and the
        // window stays open without the closing message.
        if (!renumerar()) return;
    } catch (const std::exception& e) {
        journal::MuestraError(e);
        return;
    }
    msgbox::MsgBox(QStringLiteral("Proceso finalizado."), msgbox::vbInformation);
    close();
}

bool Form16::renumerar() {
    // Held in an optional so that the busy mark can be dropped midway, before the messages, and
    // still goes by itself on an early return or an exception.
    std::optional<window::BusyGuard> ocupado(std::in_place, this);
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return true;
    if (Option1->isChecked()) {
        int movidos = 0;
        const int n = journal::RenumerarDiario(c, &movidos);
        // A number an open window holds may now name another entry; when
        // none moved, every window still stands.
        if (movidos > 0) vinculo::DatosCambiados(vinculo::NumerosDeAsiento);
        // A result of 0 leaves the last entry number as it was.
        if (n > 0) Module1::UltimoAsiento = n;
        return true;
    }
    // The texts go over as typed. MoverAsiento judges them and reports the outcome, so the checks
    // on the numbers are not repeated in this window.
    const journal::Movimiento m = journal::MoverAsiento(c, Text1->text(), Text2->text());
    // The connection and the busy mark go before the messages below; otherwise both would be held
    // until the user answers.
    c.close();
    ocupado.reset();
    // For these three results m.ultimo is not taken over. The others, including a move refused
    // because the target number is in use, refresh the last entry number even though nothing was
    // moved.
    if (m.resultado != journal::Movimiento::NoValido1 && m.resultado != journal::Movimiento::NoValido2 &&
        m.resultado != journal::Movimiento::FueraDeLimite)
        Module1::UltimoAsiento = m.ultimo;
    // Other windows are told after a completed move and not after a refusal, since in that case
    // the numbers they hold still name the same entries.
    if (m.resultado == journal::Movimiento::Hecho) vinculo::DatosCambiados(vinculo::NumerosDeAsiento);
    QApplication::processEvents();
    // Results that a new number can cure put the focus in the box concerned and return false. The
    // remaining ones leave the switch and return true, which lets the caller finish and close.
    switch (m.resultado) {
    case journal::Movimiento::NoValido1:
    case journal::Movimiento::NoValido2: {
        msgbox::MsgBox(QStringLiteral("El número de asiento introducido no es válido."), msgbox::vbInformation);
        (m.resultado == journal::Movimiento::NoValido1 ? Text1 : Text2)->setFocus();
        return false;
    }
    case journal::Movimiento::FueraDeLimite:
        msgbox::MsgBox(journal::AsientoFueraDeLimite(), msgbox::vbInformation);
        Text2->setFocus();
        return false;
    // The first number lies beyond the last entry, so the message names the highest one, grouped
    // in thousands: 1234 is formatted with the pattern #,##0.
    case journal::Movimiento::MasAlto:
        msgbox::MsgBox(QStringLiteral("El número de Asiento más alto que hay es el ") + miles(m.ultimo) +
                           QStringLiteral("."),
                       msgbox::vbInformation);
        Text1->setFocus();
        return false;
    case journal::Movimiento::NoExiste:
        msgbox::MsgBox(QStringLiteral("No se encontró el asiento '") + miles(Text1->text().trimmed().toInt()) +
                           QStringLiteral("'."),
                       msgbox::vbInformation);
        break;
    case journal::Movimiento::Ocupado:
        msgbox::MsgBox(QStringLiteral("No se puede hacer el cambio porque ya existe el número de asiento '") +
                           miles(Text2->text().trimmed().toInt()) + QStringLiteral("'."),
                       msgbox::vbInformation);
        break;
    case journal::Movimiento::Hecho: break;
    }
    return true;
}

void Form16::closeEvent(QCloseEvent* e) {
    // A close during the work would take away the window that renumerar still uses, so it is
    // refused until the busy mark is gone.
    if (window::isBusy(this)) {
        e->ignore();
        return;
    }
    window::SaveWindowSize(this, 16);
    QWidget::closeEvent(e);
}
