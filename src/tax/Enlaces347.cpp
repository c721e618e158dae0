/*
 * Connects the buttons of the 347 window with the checks, the presentation and the draft.
 * EnlazaForm97 stores two functions in Form97. Presentar runs the checks in order and stops at the
 * first refusal, which Muestra turns into a message and a focused box; Borrador prints without
 * those checks. Both read the summary from the window afresh on every call.
 */
#include "tax/Enlaces347.h"

#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "tax/Borrador347.h"
#include "tax/Form97.h"
#include "tax/Presentacion347.h"

namespace {

using modelo347::Fallo;
using modelo347::HojaResumen;
using modelo347::Panel;

// The message of a refused check, and the box it is about brought into view
// with the focus.
void Muestra(Form97& f, const Fallo& x) {
    if (!x.mensaje.isEmpty()) msgbox::MsgBox(x.mensaje, msgbox::vbInformation);
    QString nombre = x.caja;
    switch (x.panel) {
    case Panel::Ninguno: return;
    case Panel::Resumen: f.Command5_Click(); break;
    case Panel::Declarados:
        f.IrAHoja(x.hoja);
        // The box is looked up as name(row), so row 3 adds (3) to the name, after its sheet has
        // been brought up.
        nombre += QStringLiteral("(%1)").arg(x.fila);
        break;
    case Panel::Inmuebles:
        f.IrAHojaIm(x.hoja);
        nombre += QStringLiteral("(%1)").arg(x.fila);
        break;
    }
    if (QWidget* w = f.Campo(nombre)) w->setFocus();
}

void Presentar(Form97& f, int indice) {
    try {
        HojaResumen h = f.LeerResumen();
        const auto fallo = modelo347::ComprobarEjercicio(h, f.Ejercicio, indice);
        // Copied back before the result is looked at, so the window shows what the check left in h
        // even when it refuses the year.
        f.TDBT3[0]->SetText(h.TDBT3[0]);
        f.TDBT3[1]->SetText(h.TDBT3[1]);
        if (fallo) return Muestra(f, *fallo);
        modelo347::BuscaJava(f.RutaJava, &f);
        if (const auto otro = modelo347::Comprobar(f.D, h, f.Ejercicio, indice)) return Muestra(f, *otro);
        // Made after the checks, so their messages come up without the busy state.
        window::BusyGuard reloj(&f);
        modelo347::ImprimirMod347(f.D, h, f.RutaJava, indice, &f);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void Borrador(Form97& f) {
    window::BusyGuard reloj(&f);
    try {
        const HojaResumen h = f.LeerResumen();
        const QString empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
        const QString fuente = Module1::NFuenteImpresion.isEmpty() ? QStringLiteral("Arial") : Module1::NFuenteImpresion;
        const int puntos = Module1::TFuenteImpresion > 0 ? Module1::TFuenteImpresion : 9;
        printer::printWithDialog(&f, [&](printer::PageSurface& p) { borrador347::Imprimir(f.D, h, empresa, fuente, puntos, p); });
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbInformation);
    }
}

}  // namespace

void EnlazaForm97() {
    Form97::Presentar = Presentar;
    Form97::Borrador = Borrador;
}
