#pragma once
// The print options of the trial balance: font, size, margin and working
// date.

#include "shell/OpcionesImpresion.h"

class Form79 : public impresion::Dialogo {
    Q_OBJECT
public:
    explicit Form79(QWidget* parent = nullptr);

protected:
    impresion::Opciones* Destino() override;
};
