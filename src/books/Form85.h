#pragma once
// The print options of the general ledger: a new page per account or per
// subaccount, with the font, size, margin and working date it shares with
// the subaccount movements.

#include "shell/OpcionesImpresion.h"

class QCheckBox;

class Form85 : public impresion::Dialogo {
    Q_OBJECT
public:
    explicit Form85(QWidget* parent = nullptr);

    QCheckBox* Check1 = nullptr;  // "Nueva página cada Cuenta"
    QCheckBox* Check2 = nullptr;  // "Nueva página cada Subcuenta", only with Check1

    void Check1_Click();

protected:
    impresion::Opciones* Destino() override;
    bool AceptaPropias() override;
};
