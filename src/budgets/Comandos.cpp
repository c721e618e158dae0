/*
 * Ties the main window's budget menu to the viewer and the editor, and the calculator to the
 * editor's amount boxes. The Form1 passed in has to outlive its commands, since two of them hold
 * it by reference.
 */
#include "budgets/Comandos.h"

#include "budgets/Form47.h"
#include "budgets/Form50.h"
#include "calculator/Receptores.h"
#include "platform/inputs.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QAction>

void ActualizarMenuPresupuestos() {
    // Asking for the form comes after this test, so a call made without the main window loaded
    // does nothing.
    if (!forms::isLoaded<Form1>()) return;
    Form1& f = forms::form<Form1>();
    for (const char* n : {"mnuCrearP", "mnuModificarP", "mnuEliminarP"})
        if (QAction* a = f.menu(QString::fromLatin1(n))) a->setEnabled(!Module1::CargadoForm47);
}

void RegistrarComandosPresupuestos(Form1& f) {
    f.setCommand(QStringLiteral("mnuAbrir"), [&f] {
        const QString ruta = f.ElegirPresupuesto();
        if (ruta.isEmpty()) return;
        forms::unload<Form50>();  // each opening starts from the designed captions
        Form50& d = forms::form<Form50>();
        d.Nom = ruta;
        window::ShowModal(&d);
    });
    f.setCommand(QStringLiteral("mnuCrearP"), [] { forms::show<Form47>(); });
    f.setCommand(QStringLiteral("mnuModificarP"), [&f] {
        const QString ruta = f.ElegirPresupuesto();
        if (ruta.isEmpty()) return;
        Form47& e = forms::form<Form47>();
        // Nom has to be in place before the editor is shown, as its showEvent takes the caption
        // from it.
        e.Nom = ruta;
        forms::show(e);
    });
    ActualizarMenuPresupuestos();
    RegistrarReceptoresPresupuestos();
}

void RegistrarReceptoresPresupuestos() {
    // The calculator's Ctrl+Enter writes into the editor's amount fields as they stand.
    for (int i = 0; i < 2; ++i)
        calculadora::Registrar(QStringLiteral("F47") + QString::number(i),
                               {[] { return forms::isLoaded<Form47>(); },
                                [i](const QString& t) { forms::form<Form47>().Text1[i]->setText(t); }});
}
