#pragma once
// The print options of the journal: draft or official journal, the document
// column, the first page number and the sums carried in, with the font,
// size, margin and working date of every book.

#include "shell/OpcionesImpresion.h"

class QCheckBox;
class QRadioButton;

class Form77 : public impresion::Dialogo {
    Q_OBJECT
public:
    explicit Form77(QWidget* parent = nullptr);

    QRadioButton* Option1 = nullptr;  // "Borrador"
    QRadioButton* Option2 = nullptr;  // "Modelo oficial"
    QCheckBox* Check1 = nullptr;      // "Incluir número de Documento"
    QLabel* Label2 = nullptr;         // "Página inicial"
    inputs::TextBox* Text3 = nullptr;
    QLabel* Label5 = nullptr;  // "Suma inicial del Debe"
    inputs::TextBox* Text4 = nullptr;
    QLabel* Label6 = nullptr;  // "Suma inicial del Haber"
    inputs::TextBox* Text5 = nullptr;

protected:
    impresion::Opciones* Destino() override;
    bool AceptaPropias() override;
};
