#pragma once
// The print options of the four tax books: entry numbers, working date,
// first page, font, size and left margin (the last three remembered in
// IzqLibros, NFuentLibros, TFuentLibros). The caller names its book in
// Origen, may disable Check1, shows the dialog modal and reads its Cancelo.

#include "shell/OpcionesImpresion.h"

class QCheckBox;
namespace tax {
class Libro;
}

class FORM52 : public impresion::Dialogo {
    Q_OBJECT
public:
    explicit FORM52(QWidget* parent = nullptr);

    // "Libro de Ingresos", "Libro de Gastos", "Libro de Facturas
    // expedidas" or "Libro de Facturas recibidas".
    QString Origen;

    QCheckBox* Check1 = nullptr;  // "Imprimir Nº de Asiento"
    QLabel* Label2 = nullptr;     // "Página inicial"
    inputs::TextBox* Text3 = nullptr;

protected:
    impresion::Opciones* Destino() override;
    bool AceptaPropias() override;

private:
    tax::Libro* libro() const;
};
