/*
 * Lets the user pick one subaccount and hands it to the chart window. Selector links the area list
 * to the list of names, and Command1_Click copies the chosen number and name into Form40's public
 * fields before calling GenerarMovC, which takes no arguments. The dialog closes as accepted only
 * after that call returns. An empty name list stops the command with a message and leaves the
 * dialog open.
 */
#include "analysis/Form41.h"

#include "analysis/Form40.h"
#include "analysis/Selector.h"
#include "platform/elastic.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Informes.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

Form41::Form41(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form41"));
    setWindowTitle(QStringLiteral("Distribución por meses de una Cuenta"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 5880, 2085);
    auto* c = C1Elastic1;
    // Always Arial, at the window font size.
    c->SetWindowFont(QStringLiteral("Arial"), Module1::TFuenteVentanas > 0 ? Module1::TFuenteVentanas : 9);
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Seleccione la Subcuenta"), 240, 120, 5400, 255, true);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("Area"), 240, 600, 900, 255);
    Combo3 = ventana::Lista(c, QStringLiteral("Combo3"), 240, 870, 900, 315);
    Label3 = ventana::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Subcuenta"), 1320, 600, 2000, 255);
    Combo1 = ventana::Lista(c, QStringLiteral("Combo1"), 1320, 870, 4320, 315);
    Combo2 = ventana::Lista(c, QStringLiteral("Combo2"), 1320, 1200, 4320, 315);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1605, 1500, 1215, 375);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 3060, 1500, 1215, 375);
    // Selector receives the lists and Label2 as pointers, so they must exist before it is built,
    // and LlenarAreas can only come after it.
    Selector = new analysis::Selector(this, Combo3, Combo1, Combo2, Label2);
    Combo1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &Form41::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    window::ApplyWindowSize(this, 41);
    // Centring uses the dialog's own size, so it must follow ApplyWindowSize. With a free area of
    // 1920x1040 at the origin and a 400x140 dialog, it moves to 959-199, 519-69, that is 760, 450.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    Selector->LlenarAreas();
}

bool Form41::eventFilter(QObject* o, QEvent* e) {
    if (o == Combo1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Command1->setFocus();
            // Returning true consumes Enter, so neither the list nor QDialog, which could press a
            // default button, acts on it.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Form41::Command1_Click() {
    if (Combo1->currentText().isEmpty()) {
        msgbox::MsgBox(QStringLiteral("Tiene que seleccionar una Cuenta."), msgbox::vbInformation);
        Combo1->setFocus();
        return;
    }
    Form40& f = forms::form<Form40>();
    f.CuentaDist = Selector->Numero();
    f.NCuentaDist = Selector->Nombre();
    QApplication::processEvents();
    f.GenerarMovC();
    accept();
}

void Form41::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 41);
    QDialog::closeEvent(e);
}
