/*
 * Asks for the period of the rent return and passes it to Form95. On Command1 the link to the year
 * is brought up to date first, and a click that needed this goes no further. Valid dates are then
 * copied into Form95 with their year and quarter code, the form is filled and shown, and this
 * window closes.
 */
#include "tax/Form96.h"

#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "tax/Form95.h"

#include <QLabel>
#include <QPushButton>

Form96::Form96(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form96"));
    setWindowTitle(QStringLiteral("Norvalta [Modelo 115]"));
    C1Elastic1 = ventana::Contenedor(this, 5865, 2685);
    auto* c = C1Elastic1;
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Seleccione Periodo:"), 960, 240, 2772, 252, true, 12);
    c->SetControlFont(Label1, QStringLiteral("Arial"), 12);
    DTP1 = new inputs::DatePicker(c);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    c->Place(DTP1, 960, 840, 1572, 315);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("a"), 2640, 876, 252);
    Label2->setAlignment(Qt::AlignHCenter);
    DTP2 = new inputs::DatePicker(c);
    DTP2->setObjectName(QStringLiteral("DTP2"));
    c->Place(DTP2, 3120, 840, 1572, 315);
    Botones(this, c, 960, 1800, 1320, help::kHelpPro, 1710, Command1, Command2, Command3);
    for (QPushButton* b : {Command1, Command2, Command3}) c->SetControlFont(b, QStringLiteral("Arial"), 9);
    Periodo(DTP1, DTP2, Command1);
    connect(Command1, &QPushButton::clicked, this, &Form96::Command1_Click);
}

void Form96::Command1_Click() {
    try {
        // Its dates are those of the year it was opened in.
        if (vinculo_.PuestaAlDia([this] { return PeriodoAlDia(this, DTP1, DTP2); })) return;
        const QDate d1 = DTP1->Value(), d2 = DTP2->Value();
        // A period that fails the check is explained and the window stays open, with Form95
        // untouched.
        if (const auto fallo = modelo115::ComprobarPeriodo(d1, d2)) {
            msgbox::MsgBox(fallo->mensaje, msgbox::vbInformation);
            return;
        }
        Form95& f = forms::form<Form95>();
        f.Per1 = d1;
        f.Per2 = d2;
        f.TDBNL2->SetValue(d1.year());
        const QString periodo = modelo115::CodigoTrimestre(d1, d2);
        // When the two dates have no quarter code, the period box keeps what it holds instead of
        // being blanked.
        if (!periodo.isEmpty()) f.TDBT3->setText(periodo);
        f.Ejercicio = d1.year();
        // Comes after the fields above, so the filling finds the period in place, and before the
        // showing, so a failure is reported with this window still open.
        f.LlenarMod115(d1, d2);
        forms::show(f);
        close();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}
