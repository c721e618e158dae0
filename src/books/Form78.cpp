/*
 * Asks for the period of the trial balance and shows the result in Form11. Cargar ties the dialog
 * to the open year and sets both pickers to it, at construction and again when Command1_Click
 * finds that the year or company has changed. Once the period is in order, Command1_Click hands it
 * to Form11, has the grid filled and closes the dialog.
 */
#include "books/Form78.h"

#include "books/Comun.h"
#include "books/Form11.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/CamposPropios.h"
#include "shell/forms.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

Form78::Form78(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form78"));
    setWindowTitle(QStringLiteral("Sumas y Saldos"));
    C1Elastic1 = books::Contenedor(this, 5145, 2745);
    auto* c = C1Elastic1;
    Label3 = books::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Seleccionar Fecha"), 960, 240, 2772, 492, true, 12);
    c->SetControlFont(Label3, QStringLiteral("Arial"), 12);
    Label1 = books::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Desde"), 1200, 960, 855, 255, true);
    DTP1 = books::Fecha(c, QStringLiteral("DTP1"), 2160, 960, 1935, 375);
    Label2 = books::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("Hasta"), 1200, 1440, 975, 255, true);
    DTP2 = books::Fecha(c, QStringLiteral("DTP2"), 2160, 1440, 1935, 375);
    Command1 = books::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1320, 2160, 1212, 350);
    Command2 = books::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 2640, 2160, 1212, 350);
    // Needs both pickers to exist, since it sets their period.
    Cargar();
    for (inputs::DatePicker* p : {DTP1, DTP2}) p->setCalendarPopup(true);
    DTP1->KeyPress = [this](int& k) {
        if (k == 13) DTP2->setFocus();
    };
    DTP2->KeyPress = [this](int& k) {
        if (k == 13) Command1->setFocus();
    };
    connect(Command1, &QPushButton::clicked, this, &Form78::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// Tomar and the period belong together: the link must be taken anew whenever the dates are, as it
// is what PuestaAlDia later checks against.
void Form78::Cargar() {
    vinculo_.Tomar();
    ventana::PeriodoAlEjercicio(DTP1, DTP2);
}

void Form78::Command1_Click() {
    // Left open across a switch of year or company, its dates are the other
    // year's: it takes the open year's and says so; nothing is shown.
    if (vinculo_.PuestaAlDia([this] { return vinculo::RecontarVentana(this, [this] { Cargar(); }); })) return;
    // Equal dates pass and give a single day.
    if (DTP1->Value() > DTP2->Value()) {
        msgbox::MsgBox(QStringLiteral("La fecha inicial debe ser menor o igual que la final."), msgbox::vbInformation);
        DTP1->setFocus();
        return;
    }
    Form11& f = forms::form<Form11>();
    f.Fecha1 = DTP1->Value();
    f.Fecha2 = DTP2->Value();
    // The grid stays hidden while LlenarSyS fills it, so it is not repainted row by row. The dates
    // are set before the fill, and the window is brought to the front after it.
    f.MSFlexGrid1->hide();
    f.showMaximized();
    f.LlenarSyS();
    f.MSFlexGrid1->show();
    f.raise();
    f.activateWindow();
    accept();
}

void Form78::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1270);
        return;
    }
    // QDialog would click its default button on Enter, so the key ends here.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}
