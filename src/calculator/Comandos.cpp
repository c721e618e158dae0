#include "calculator/Comandos.h"
#include "platform/window.h"

#include "calculator/Form32.h"
#include "calculator/Receptores.h"
#include "journal/Form4.h"
#include "journal/Form7.h"
#include "platform/format.h"
#include "platform/inputs.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "templates/Form76.h"

#include <QTimer>

namespace {

void alEditor(inputs::AmountBox* Form7::*caja, const QString& texto) {
    Form7& f = forms::form<Form7>();
    f.Calcula = true;
    (f.*caja)->SetText(texto);
    f.Calcula = true;
    f.raise();
    f.activateWindow();
    // The editor's own timer closes the calculator a moment later.
    f.Timer1.start();
}

void alDialogo(inputs::TextBox* Form76::*caja, const QString& texto) {
    (forms::form<Form76>().*caja)->setText(texto);
    // Closed once its own key handler has finished; that ends the modal showing.
    QTimer::singleShot(0, [] { forms::unload<Form32>(); });
}

}  // namespace

void RegistrarReceptoresCalculadora() {
    using calculadora::Registrar;
    Registrar(QStringLiteral("F4N1"), {[] { return forms::isLoaded<Form4>(); },
                                       [](const QString& t) { forms::form<Form4>().TDBN1.SetText(t); }});
    Registrar(QStringLiteral("F7N2"), {[] { return forms::isLoaded<Form7>(); },
                                       [](const QString& t) { alEditor(&Form7::TDBN2, t); }});
    Registrar(QStringLiteral("F7N3"), {[] { return forms::isLoaded<Form7>(); },
                                       [](const QString& t) { alEditor(&Form7::TDBN3, t); }});
    Registrar(QStringLiteral("F76T4"), {[] { return forms::isLoaded<Form76>(); },
                                        [](const QString& t) { alDialogo(&Form76::Text4, t); }});
    Registrar(QStringLiteral("F76T6"), {[] { return forms::isLoaded<Form76>(); },
                                        [](const QString& t) { alDialogo(&Form76::Text6, t); }});

    // "+" in an amount box that carries a code opens the calculator on it.
    inputs::AmountBox::SetCalculator([](inputs::AmountBox& b) {
        if (b.CalcOrigen().isEmpty()) return;
        // The box's content unformatted, as it is typed; an empty box opens
        // an empty display.
        const double v = b.ValueIsNull() ? 0.0 : b.Value();
        QString texto;
        if (!b.ValueIsNull())
            texto = fmt::formatNumber(v, QStringLiteral("General Number")).replace(u',', inputs::DecimalSeparator());
        calculadora::AbrirDesde(b.CalcOrigen(), texto, v);
    });
    Enlaces7.CerrarCalculadora = [] { forms::unload<Form32>(); };
    Enlaces76.Calculadora = [](Form76&, inputs::TextBox& caja, const QString& origen) {
        const double v = Module1::ValorCalc[0];
        calculadora::AbrirDesde(origen, caja.text(), v, true);
    };
}

void MostrarCalculadora() {
    // From the menu no field waits for the value, and it is the program's.
    if (forms::isLoaded<Form32>()) window::SetOpener(&forms::form<Form32>(), nullptr);
    Form32& f = forms::show<Form32>();
    f.Origen.clear();
}

void RegistrarComandosCalculadora(Form1& f) {
    f.setCommand(QStringLiteral("mnuCalculadora"), MostrarCalculadora);
    f.setToolCommand(17, MostrarCalculadora);
    RegistrarReceptoresCalculadora();
}
