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

std::optional<double> Importe(const inputs::AmountBox* b) {
    if (b->ValueIsNull()) return std::nullopt;
    return b->Value();
}

HojaResumen Resumen(const Form97& f) {
    HojaResumen h;
    if (!f.TDBNL2->ValueIsNull()) h.TDBNL2 = int(f.TDBNL2->IntValue());
    h.TDBT4 = f.TDBT4->Text();
    for (int i = 0; i < 6; ++i)
        if (f.TDBT5[i]) h.TDBT5[i] = f.TDBT5[i]->Text();
    for (int i = 0; i < 5; ++i) h.TDBT3[i] = f.TDBT3[i]->Text();
    h.TDBText8 = f.TDBText8[0]->Text();
    h.TDBText11 = f.TDBText11->Text();
    h.TDBText17 = f.TDBText17->Text();
    h.TDBN3_1 = Importe(f.TDBN3[1]);
    h.TDBN3_2 = Importe(f.TDBN3[2]);
    return h;
}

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
        nombre += QStringLiteral("(%1)").arg(x.fila);
        break;
    case Panel::Inmuebles:
        f.IrAHojaIm(x.hoja);
        nombre += QStringLiteral("(%1)").arg(x.fila);
        break;
    }
    if (QWidget* w = f.findChild<QWidget*>(nombre)) w->setFocus();
}

void Presentar(Form97& f, int indice) {
    try {
        HojaResumen h = Resumen(f);
        const auto fallo = modelo347::ComprobarEjercicio(h, f.Ejercicio, indice);
        f.TDBT3[0]->SetText(h.TDBT3[0]);
        f.TDBT3[1]->SetText(h.TDBT3[1]);
        if (fallo) return Muestra(f, *fallo);
        if (!modelo347::BuscaJava(f.RutaJava, &f)) return;
        if (const auto otro = modelo347::Comprobar(f.D, h, f.Ejercicio, indice)) return Muestra(f, *otro);
        window::BusyGuard reloj(&f);
        modelo347::ImprimirMod347(f.D, h, f.RutaJava, indice, &f);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void Borrador(Form97& f) {
    window::BusyGuard reloj(&f);
    try {
        const HojaResumen h = Resumen(f);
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
