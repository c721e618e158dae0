/*
 * Asks which entries to delete and hands their numbers to the caller through two Module1 globals;
 * nothing is deleted here. The radio buttons decide which boxes are enabled, and ComprobarForm45
 * checks the texts when the user accepts. A failed check shows its message and leaves the dialog
 * open with the focus on the field to correct; a passed one fills the globals before the dialog
 * ends as accepted.
 */
#include "journal/Form45.h"

#include "journal/Editor.h"
#include "journal/EditorComun.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

// An empty mensaje means the fields passed, and desde and hasta count only then. With varios
// false, t2 and t3 are ignored and hasta keeps its 0, which marks a single entry.
EleccionForm45 ComprobarForm45(bool varios, const QString& t1, const QString& t2, const QString& t3) {
    using journal::editor::NumeroInicial;
    EleccionForm45 r;
    if (!varios) {
        if (t1.isEmpty()) {
            r.mensaje = QStringLiteral("No ha introducido el nº de Asiento a eliminar.");
            r.foco = 1;
            return r;
        }
        r.desde = NumeroInicial(t1);
        return r;
    }
    if (t2.isEmpty() || t3.isEmpty()) {
        r.mensaje = QStringLiteral("Tiene que introducir los números de Asientos inicial y final que se van a eliminar.");
        r.foco = t2.isEmpty() ? 2 : 3;
        return r;
    }
    // Compared as numbers and strictly: 9 to 10 passes, with desde 9 and hasta 10, though "10"
    // sorts before "9" as text. 12 to 12 is refused, so one entry has to be given through the
    // single option.
    if (NumeroInicial(t3) <= NumeroInicial(t2)) {
        r.mensaje = QStringLiteral("El nº del Asiento inicial tiene que ser inferior al del final.");
        r.foco = 2;
        return r;
    }
    r.desde = NumeroInicial(t2);
    r.hasta = NumeroInicial(t3);
    return r;
}

namespace {

// Digits and the control codes 1 to 9 pass; anything else beeps ten times.
void soloCifras(inputs::TextBox* t, QWidget* siguiente) {
    t->KeyPress = [siguiente](int& k) {
        // Enter is handled before the digit filter, which would refuse code 13 and beep. Setting k
        // to 0 swallows the key.
        if (k == 13) {
            k = 0;
            siguiente->setFocus();
            return;
        }
        if (!journal::CifraAdmitida(k)) {
            k = 0;
            for (int i = 0; i < 10; ++i) QApplication::beep();
        }
    };
}

// A box switched off takes the button colour and loses its text, so changing the option discards
// the numbers typed for the other one.
void gris(inputs::TextBox* t, bool activo) {
    QPalette p = t->palette();
    p.setColor(QPalette::Base, activo ? QColor(Qt::white) : t->palette().color(QPalette::Button));
    t->setPalette(p);
    t->setEnabled(activo);
    if (!activo) t->clear();
}

}  // namespace

Form45::Form45(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Eliminar]"));
    // Zeroed before the dialog can be shown, so closing it without accepting leaves no numbers
    // from an earlier deletion.
    Module1::AsientoSeleccionado = 0;
    Module1::AsientoHasta = 0;
    C1Elastic1 = journal::Contenedor(this, 5520, 3240);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = journal::Banda(C1Elastic1, QStringLiteral("Eliminar Asientos"), 240, 120, 5040, 555);
    Option1 = new QRadioButton(QStringLiteral("Un Asiento"), C1Elastic1);
    Option1->setObjectName(QStringLiteral("Option1"));
    C1Elastic1->Place(Option1, 240, 900, 2000, 300);
    Label1 = journal::Etiqueta(C1Elastic1, QStringLiteral("Label1"), QStringLiteral("Número"), 2400, 930, 900);
    Text1 = journal::Caja(C1Elastic1, QStringLiteral("Text1"), 3360, 900, 1215);
    Option2 = new QRadioButton(QStringLiteral("Varios Asientos"), C1Elastic1);
    Option2->setObjectName(QStringLiteral("Option2"));
    C1Elastic1->Place(Option2, 240, 1500, 2000, 300);
    Label2 = journal::Etiqueta(C1Elastic1, QStringLiteral("Label2"), QStringLiteral("Desde Nº"), 240, 1950, 900);
    Text2 = journal::Caja(C1Elastic1, QStringLiteral("Text2"), 1140, 1920, 1215);
    Label3 = journal::Etiqueta(C1Elastic1, QStringLiteral("Label3"), QStringLiteral("hasta Nº"), 2520, 1950, 840);
    Text3 = journal::Caja(C1Elastic1, QStringLiteral("Text3"), 3360, 1920, 1215);
    Command1 = journal::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1200, 2640);
    Command2 = journal::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 2520, 2640);
    Command3 = journal::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Cancelar"), 3840, 2640);
    soloCifras(Text1, Command1);
    soloCifras(Text2, Text3);
    soloCifras(Text3, Command1);

    connect(Option1, &QRadioButton::clicked, this, &Form45::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form45::Option2_Click);
    connect(Command1, &QPushButton::clicked, this, &Form45::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1220); });
    connect(Command3, &QPushButton::clicked, this, &Form45::Command3_Click);

    // setChecked does not emit clicked, so Option1_Click does not run here and the three boxes
    // have to be set by hand.
    Option1->setChecked(true);
    gris(Text1, true);
    gris(Text2, false);
    gris(Text3, false);
    window::ApplyWindowSize(this, 45);
    // Centred after the size is applied, since the offset comes from the window's own rectangle.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void Form45::Option1_Click() {
    gris(Text1, true);
    gris(Text2, false);
    gris(Text3, false);
    Text1->setFocus();
}

void Form45::Option2_Click() {
    gris(Text1, false);
    gris(Text2, true);
    gris(Text3, true);
    Text2->setFocus();
}

void Form45::Command1_Click() {
    const EleccionForm45 r = ComprobarForm45(Option2->isChecked(), Text1->text(), Text2->text(), Text3->text());
    if (!r.mensaje.isEmpty()) {
        msgbox::MsgBox(r.mensaje, msgbox::vbInformation);
        (r.foco == 1 ? Text1 : r.foco == 2 ? Text2 : Text3)->setFocus();
        return;
    }
    // Reached only with both numbers checked; they are stored before accept() so that the caller
    // finds them once the dialog returns.
    Module1::AsientoSeleccionado = r.desde;
    Module1::AsientoHasta = r.hasta;
    accept();
}

void Form45::Command3_Click() {
    Module1::AsientoSeleccionado = 0;
    Module1::AsientoHasta = 0;
    reject();
}

void Form45::closeEvent(QCloseEvent* e) {
    // Saved before the base class handles the event, while the dialog still has its size on
    // screen.
    window::SaveWindowSize(this, 45);
    QDialog::closeEvent(e);
}
