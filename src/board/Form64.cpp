/*
 * Shows a modal tip about repeating entries quickly, with a box to stop it from appearing again.
 * MostrarAviso asks AvisoRepe whether the tip is still wanted, shows the form and unloads it
 * afterwards. The answer travels through a stored setting: Command2_Click writes it and AvisoRepe
 * reads it at the next call.
 */
#include "board/Form64.h"

#include "journal/Form4Ventana.h"
#include "platform/help.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/forms.h"

namespace {
const QString kApp = QStringLiteral("NorvaltaPro");
}

Form64::Form64(QWidget* parent) : QDialog(parent), C1Elastic1(this) {
    // A fixed border without caption or title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setObjectName(QStringLiteral("Form64"));
    journal::Contenedor(this, C1Elastic1, 4755, 3000);
    // Freezes the size the form has by now, so it must come after the container is set up.
    setFixedSize(size());
    // Without this the green set in the palette would not be painted.
    C1Elastic1.setAutoFillBackground(true);
    QPalette p = C1Elastic1.palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xC0));
    C1Elastic1.setPalette(p);
    Label1.setParent(&C1Elastic1);
    Label1.setText(QStringLiteral(
        "Para contabilizar más rápidamente los Ingresos o Gastos, cuando operamos contra la misma cuenta de "
        "Efectivo/Bancos,  tras hacer el primer asiento basta con hacer clic sobre la cuenta del Ingreso o Gasto para "
        "realizar los sucesivos asientos."));
    Label1.setWordWrap(true);
    Label1.setAlignment(Qt::AlignCenter);
    Label1.setObjectName(QStringLiteral("Label1"));
    C1Elastic1.Place(&Label1, 360, 240, 3972, 1692, 9);
    C1Elastic1.SetControlFont(&Label1, QStringLiteral("Arial"), 9);
    Check1.setParent(&C1Elastic1);
    Check1.setText(QStringLiteral("No ver más esta información"));
    // Wider than designed: the whole caption shows in this font.
    C1Elastic1.Place(&Check1, 240, 2040, 4275, 252);
    Command1.setParent(&C1Elastic1);
    Command2.setParent(&C1Elastic1);
    Command1.setText(QStringLiteral("Ay&uda"));
    Command2.setText(QStringLiteral("&Aceptar"));
    C1Elastic1.Place(&Command1, 1080, 2400, 1212, 350);
    C1Elastic1.Place(&Command2, 2400, 2400, 1212, 350);
    connect(&Command1, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1190); });
    connect(&Command2, &QPushButton::clicked, this, &Form64::Command2_Click);
}

void Form64::Command2_Click() {
    // Written only when ticked; leaving with Esc closes the dialog without saving the choice.
    if (Check1.isChecked()) settings::SaveSetting(kApp, QStringLiteral("Opciones"), QStringLiteral("AvisoRepe"), QStringLiteral("False"));
    accept();
}

namespace board {

bool AvisoRepe() {
    // A setting never written counts as "True", so the tip shows by default; any other text turns
    // it off.
    return settings::GetSetting(kApp, QStringLiteral("Opciones"), QStringLiteral("AvisoRepe"), QStringLiteral("True")) ==
           QLatin1String("True");
}

void MostrarAviso() {
    if (!AvisoRepe()) return;
    Form64& f = forms::form<Form64>();
    // Clears a tick left from an earlier showing.
    f.Check1.setChecked(false);
    window::ShowModal(&f);
    // The form may already be gone after the modal loop, so f must not be used from here on.
    if (forms::isLoaded<Form64>()) forms::unload<Form64>();
}

}  // namespace board
