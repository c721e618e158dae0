#include "yearend/Adaptar.h"

#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "yearend/Conversion.h"
#include "yearend/Traslados.h"

#include <QDir>
#include <optional>

namespace yearend {

namespace {

QString Aviso() {
    const QString nombre = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre.trimmed() : QString();
    return QStringLiteral("Se va a adaptar la contabilidad de %1, Ejercicio de %2, al nuevo Plan General de "
                          "Contabilidad para PYMES. Tras realizar el proceso deberá realizar algunos ajustes "
                          "manualmente.")
        .arg(nombre)
        .arg(Module1::EjercicioActual);
}

// False when the year is converted already (or does not open: the opener
// has said why); the subaccount 012100104 is made sure of either way.
bool PorAdaptar() {
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return false;
    AseguraSubcuenta012100104(c);
    return !TienePlan2007(c);
}

void Adaptar(bool existente) {
    std::optional<ConversionPorCompletar> falta;
    {
        window::BusyGuard reloj(forms::isLoaded<Form1>() ? &forms::form<Form1>() : nullptr);
        // The notes formulas of the new chart go into the company with the
        // conversion, never apart from it.
        try {
            ConvertirEjercicio(Module1::RutaEjercicio(), Module1::RutaBavar(), RutaTraslados(), Module1::ClaveBD(),
                               Module1::EjercicioActual, existente,
                               QDir(paths::programFolder()).filePath(QStringLiteral("FMemor8.dat")));
        } catch (const ConversionPorCompletar& e) {
            // Converted all the same: the windows and the board follow, the
            // end is told, and then what is left for the next start.
            falta = e;
        }
        // Subaccounts renumbered under open windows, some balances gathered
        // in one.
        vinculo::DatosCambiados(vinculo::NumerosDeSubcuenta | vinculo::Cifras);
    }
    // The board lists show the subaccounts under their new numbers.
    if (forms::isLoaded<Form1>()) {
        Form1& f = forms::form<Form1>();
        if (f.LlenarImagenes) f.LlenarImagenes();
    }
    QString fin = QStringLiteral(
        "Se ha concluido el proceso de adaptación de esta contabilidad al nuevo Plan General de Contabilidad. Se "
        "han creado, eliminado o modificado algunas Cuentas, ya sea de nombre como de código, y se han modificado "
        "algunas Subcuentas que hayan podido cambiar a otra Cuenta. El nombre de las Subcuentas modificadas se han "
        "marcado con (*), examínelas y compruebe si debe cambiarles el nombre, lo cual tiene que hacer manualmente "
        "en Gestión de Grupos y Cuentas, del menú Gestión Contable.");
    if (existente)
        fin += QStringLiteral(
            " Compruebe si en algún caso se ha acumulado el saldo de distintas Subcuentas en una sola, en cuyo caso "
            "debe desglosar manualmente entre las que corresponda. Por último realice el proceso Reorganización de "
            "datos, del menú Herramientas, para verificar que todo esté correcto.");
    msgbox::MsgBox(fin, msgbox::vbInformation | msgbox::vbOKOnly);
    if (falta) throw *falta;
}

}  // namespace

bool AdaptarNuevoPlan() {
    if (Module1::EjercicioActual < 2008) return true;
    if (!PorAdaptar()) return true;
    const int r = msgbox::MsgBox(Aviso() + QStringLiteral(" Sería conveniente que dispusiese de copia de seguridad de "
                                                          "los datos. Desea continuar?"),
                                 msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton1);
    if (r != msgbox::vbYes) return false;
    Adaptar(true);
    return true;
}

void AdaptarNuevoPlanAlCrear() {
    if (!PorAdaptar()) return;
    msgbox::MsgBox(Aviso(), msgbox::vbInformation | msgbox::vbOKOnly);
    Adaptar(false);
}

}  // namespace yearend
