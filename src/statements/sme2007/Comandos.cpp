/*
 * Connects two menu items to the annual accounts and routes each by the open year: up to 2007 to
 * an opener supplied from elsewhere, later to a yes/no question and then to Form105 or Form106,
 * filled before it is shown modally.
 */
#include "statements/sme2007/Comandos.h"

#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "statements/sme2007/Form105.h"
#include "statements/sme2007/Form106.h"

#include <QAction>
#include <QMenu>

namespace sme2007 {

namespace {

// The flag goes in before Cargar, which reads it while computing the rows.
void AbrirBalance(bool desglose) {
    Form105& f = forms::form<Form105>();
    f.Desglose = desglose;
    f.Cargar();
    window::ShowModal(&f);
}

void AbrirPyG(bool desglose) {
    Form106& f = forms::form<Form106>();
    f.DesglosePG = desglose;
    f.Cargar();
    window::ShowModal(&f);
}

}  // namespace

void CuentasAnuales(const std::function<void(bool desglose)>& abrir, const std::function<void()>& abrir1990) {
    // Years up to 2007 keep the 1990 chart.
    if (Module1::EjercicioActual <= 2007) {
        if (abrir1990) abrir1990();
        return;
    }
    if (!abrir) return;
    const int r = msgbox::MsgBox(QStringLiteral("Desea obtener el Balance con desglose hasta las subcuentas?"),
                                 msgbox::vbYesNo + msgbox::vbQuestion + msgbox::vbDefaultButton1);
    abrir(r == msgbox::vbYes);
}

void HabilitarCuentasAnuales(Form1& f) {
    const bool modelo2007 = Module1::EjercicioActual > 2007;
    // An opener that has not been set converts to false, which disables the item for years up to
    // 2007.
    if (QAction* a = f.menu(QStringLiteral("mnuSituacion"))) a->setEnabled(modelo2007 || bool(AbrirBalance1990));
    if (QAction* a = f.menu(QStringLiteral("mnuPyG"))) a->setEnabled(modelo2007 || bool(AbrirPyG1990));
}

}  // namespace sme2007

void RegistrarComandosAnuales(Form1& f) {
    // The global opener is read on each click, so one assigned after this registration still takes
    // effect.
    f.setCommand(QStringLiteral("mnuSituacion"),
                 [] { sme2007::CuentasAnuales(sme2007::AbrirBalance, sme2007::AbrirBalance1990); });
    f.setCommand(QStringLiteral("mnuPyG"), [] { sme2007::CuentasAnuales(sme2007::AbrirPyG, sme2007::AbrirPyG1990); });
    QObject::connect(f.submenu(QStringLiteral("mnuContable")), &QMenu::aboutToShow, &f,
                     [&f] { sme2007::HabilitarCuentasAnuales(f); });
    // Sets the initial state; later changes of year are picked up when the submenu opens.
    sme2007::HabilitarCuentasAnuales(f);
}
