/*
 * Takes the two dates of a VAT return and opens the return filled for them. Command1_Click first
 * makes sure the dialog still belongs to the open year, then checks the dates, passes them to
 * Form109, has it compute and shows it. An exception on the way is reported and leaves this dialog
 * open, since the close is skipped.
 */
#include "tax/Form92.h"

#include "platform/elastic.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "tax/Form109.h"
#include "tax/Modelo303.h"
#include "tax/VentanaModelo.h"

#include <QLabel>
#include <QPushButton>

Form92::Form92(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form92"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Modelo 303"));
    C1Elastic1 = ventana::Contenedor(this, 4260, 1965);
    auto* c = C1Elastic1;
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Seleccionar Periodo:"), 240, 180, 2400);
    DTP1 = new inputs::DatePicker(c);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    c->Place(DTP1, 240, 540, 1635, 330);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("a"), 2040, 585, 195);
    DTP2 = new inputs::DatePicker(c);
    DTP2->setObjectName(QStringLiteral("DTP2"));
    c->Place(DTP2, 2385, 540, 1635, 330);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1522, 1260, 1215, 375);
    Periodo(DTP1, DTP2, Command1);
    connect(Command1, &QPushButton::clicked, this, &Form92::Command1_Click);
}

// The change falls between 2008, which gives "300", and 2009, which gives "303".
QString Form92::ModeloDe(int ejercicio) { return ejercicio > 2008 ? QStringLiteral("303") : QStringLiteral("300"); }

void Form92::Command1_Click() {
    try {
        // Its dates, and the return they lead to, are those of the year it
        // was opened in.
        if (vinculo_.PuestaAlDia([this] {
                Modelo = ModeloDe(Module1::EjercicioActual);
                return PeriodoAlDia(this, DTP1, DTP2);
            }))
            return;
        const QDate d1 = DTP1->Value(), d2 = DTP2->Value();
        if (d1 > d2) {
            msgbox::MsgBox(QStringLiteral("La fecha inicial debe ser menor o igual que la final."), msgbox::vbInformation);
            return;
        }
        if (Modelo == u"303") {
            Form109& f = forms::form<Form109>();
            f.Per1 = d1;
            f.Per2 = d2;
            const QString periodo = modelo303::CodigoPeriodo(d1, d2);
            // A period without a code leaves the box as it was.
            if (!periodo.isEmpty()) f.TDBT3->setText(periodo);
            // The year comes from the first date, also for Ejercicio below; both are set before
            // LlenarMod303 runs.
            f.TDBNL2->SetValue(d1.year());
            f.Ejercicio = d1.year();
            f.LlenarMod303(d1, d2);
            forms::show(f);
        }
        close();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}
