/*
 * Adds two page-break choices to the shared print dialog and copies them to the ledger window,
 * Form55. Check1_Click keeps the second choice dependent on the first, and AceptaPropias stores
 * both if that window is open.
 */
#include "books/Form85.h"

#include "books/Form55.h"
#include "shell/Controles.h"
#include "platform/inputs.h"
#include "shell/forms.h"

#include <QCheckBox>

namespace {

impresion::Disposicion Disposicion85() {
    impresion::Disposicion d;
    d.alto = 4275;
    d.banda = QRect(600, 120, 4095, 555);
    d.fecha = 1800;
    d.fuente = 2160;
    d.tamano = 2520;
    d.margen = 2880;
    d.aceptar = QRect(1080, 3600, 1332, 372);
    d.tamanoGuardado = window::SavedSize::Pair;
    return d;
}

}  // namespace

Form85::Form85(QWidget* parent)
    : Dialogo(parent, QStringLiteral("MAYOR"), 85, Disposicion85(), QStringLiteral("Courier New")) {
    setObjectName(QStringLiteral("Form85"));
    Check1 = controles::Coloca<QCheckBox>(C1Elastic1, "Check1", QStringLiteral("Nueva página cada Cuenta"), 600, 960,
                                          3852, 252);
    Check2 = controles::Coloca<QCheckBox>(C1Elastic1, "Check2", QStringLiteral("Nueva página cada Subcuenta"), 960,
                                          1320, 3492, 252);
    // Matches Check1, which starts unticked; Check1_Click takes over from here.
    Check2->setEnabled(false);
    setTabOrder(Check1, Check2);
    setTabOrder(Check2, DTP1);
    connect(Check1, &QCheckBox::toggled, this, &Form85::Check1_Click);
    Carga(QStringLiteral("Mayor"));
}

// Unticking Check1 also clears Check2, so ticking it again brings Check2 back enabled but empty.
// SaltoSC is therefore not set without SaltoC.
void Form85::Check1_Click() {
    // A page per subaccount only comes with a page per account.
    if (!Check1->isChecked()) Check2->setChecked(false);
    Check2->setEnabled(Check1->isChecked());
}

impresion::Opciones* Form85::Destino() { return forms::isLoaded<Form55>() ? &forms::form<Form55>() : nullptr; }

// Accepts in either case; without an open ledger window there is simply nothing to store.
bool Form85::AceptaPropias() {
    if (forms::isLoaded<Form55>()) {
        Form55& f = forms::form<Form55>();
        f.SaltoC = Check1->isChecked();
        f.SaltoSC = Check2->isChecked();
    }
    return true;
}
