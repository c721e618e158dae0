#include "tax/Form96.h"

#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/Module1.h"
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
    DTP1 = new inputs::DatePicker(c);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    c->Place(DTP1, 960, 840, 1572, 315);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("a"), 2640, 876, 252);
    Label2->setAlignment(Qt::AlignHCenter);
    DTP2 = new inputs::DatePicker(c);
    DTP2->setObjectName(QStringLiteral("DTP2"));
    c->Place(DTP2, 3120, 840, 1572, 315);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 960, 1800, 1212, 372);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 2280, 1800, 1212, 372);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Cancelar"), 3600, 1800, 1212, 372);
    DTP1->SetValue(Module1::InicioEjercicio);
    DTP2->SetValue(Module1::FinEjercicio);
    DTP1->KeyPress = [this](int& k) {
        if (k == 13) { k = 0; DTP2->setFocus(); }
    };
    DTP2->KeyPress = [this](int& k) {
        if (k == 13) { k = 0; Command1->setFocus(); }
    };
    connect(Command1, &QPushButton::clicked, this, &Form96::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1710); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
}

void Form96::Command1_Click() {
    try {
        const QDate d1 = DTP1->Value(), d2 = DTP2->Value();
        if (const auto fallo = modelo115::ComprobarPeriodo(d1, d2)) {
            msgbox::MsgBox(fallo->mensaje, msgbox::vbInformation);
            return;
        }
        Form95& f = forms::form<Form95>();
        f.Per1 = d1;
        f.Per2 = d2;
        f.TDBNL2->SetValue(d1.year());
        const QString periodo = modelo115::CodigoTrimestre(d1, d2);
        if (!periodo.isEmpty()) f.TDBT3->setText(periodo);
        f.Ejercicio = d1.year();
        f.LlenarMod115(d1, d2);
        f.show();
        f.raise();
        f.activateWindow();
        close();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}
