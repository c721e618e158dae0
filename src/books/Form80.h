#pragma once
// The print options of the subaccount movements: font, size, margin and
// working date, shared with the general ledger's.

#include "shell/OpcionesImpresion.h"

class Form80 : public impresion::Dialogo {
    Q_OBJECT
public:
    explicit Form80(QWidget* parent = nullptr);

protected:
    impresion::Opciones* Destino() override;
};
