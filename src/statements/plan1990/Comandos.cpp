/*
 * Sets the two sme2007 hooks that open the 1990 windows, each calling Cargar before the modal
 * show, and then hands the main window to HabilitarCuentasAnuales.
 */
#include "statements/plan1990/Comandos.h"

#include "platform/window.h"
#include "shell/forms.h"
#include "statements/plan1990/Form81.h"
#include "statements/plan1990/Form82.h"
#include "statements/sme2007/Comandos.h"

void RegistrarComandosAnuales1990(Form1& f) {
    sme2007::AbrirBalance1990 = [] {
        Form81& w = forms::form<Form81>();
        w.Cargar();
        window::ShowModal(&w);
    };
    sme2007::AbrirPyG1990 = [] {
        Form82& w = forms::form<Form82>();
        w.Cargar();
        window::ShowModal(&w);
    };
    sme2007::HabilitarCuentasAnuales(f);
}
