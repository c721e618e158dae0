#pragma once
// Print options of the four annual statements: the print-options body of
// every report (working date, font, size, left margin, kept as
// Valores/IzqAnuales, NFuentAnuales, TFuentAnuales) with "Imprimir Año N-1"
// above it. The statement names itself in Origen, shows the dialog modal and
// then reads the options the dialog wrote into it.

#include "shell/OpcionesImpresion.h"

#include <QString>
#include <functional>
#include <map>

class QCheckBox;

// The public print variables of a statement window.
struct OpcionesAnuales : impresion::Opciones {
    bool ImpAnt = true;  // print the year N-1 column
};

class Form83 : public impresion::Dialogo {
    Q_OBJECT
public:
    explicit Form83(QWidget* parent = nullptr);

    // The calling statement: "Balance2008", "PyG2008", "Balance", or any
    // other code (the 1990 profit and loss account passes "PyG"). Set before
    // the dialog loads.
    static inline QString Origen;
    // Where each code's window keeps its options; "" stands for every code
    // not listed. A window registers itself once it exists; the options of a
    // code without a window are not written.
    static inline std::map<QString, std::function<OpcionesAnuales*()>> Destinos;

    QCheckBox* Check1 = nullptr;  // "Imprimir Año N-1"

protected:
    impresion::Opciones* Destino() override;
    bool AceptaPropias() override;

private:
    OpcionesAnuales* destino() const;
};
