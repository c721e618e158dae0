/*
 * Fills and prints the profit and loss window, with expenses in VSF1 and income in VSF3. Cargar
 * hands LlenarPyG1 to Empezar1990, and LlenarPyG1 starts both grids, adds the first expenses and
 * leaves the rest to LlenarPyG2 and LlenarPyG3, in that order.
 */
#include "statements/plan1990/Form82.h"

#include "platform/window.h"
#include "shell/forms.h"
#include "statements/plan1990/Impresion.h"
#include "statements/plan1990/Lineas.h"

#include <QPushButton>

using statements::Lado;

namespace {

const plan1990::DisenoVentana kDiseno{
    "Form82", "Norvalta [Pérdidas y Ganancias]", "&Gastos", "&Ingresos", 1790, 13005, 1545, {4410, 5595, 6795, 7995},
    1200, {1080, 1095, 1092, 1080}};

}  // namespace

Form82::Form82(QWidget* parent) : Ventana1990(plan1990::TablaPyG(), kDiseno, parent) {
    // Year N-1 shows its subaccounts at 0 too; a year without balances is
    // left empty without a word.
    cerosAnterior_ = true;
    avisarVacio_ = false;
    connect(Command3, &QPushButton::clicked, this, &Form82::Command3_Click);
    Form83::Destinos[QStringLiteral("PyG")] = []() -> OpcionesAnuales* {
        return forms::isLoaded<Form82>() ? &forms::form<Form82>() : nullptr;
    };
}

void Form82::Cargar() {
    Empezar1990([this] { LlenarPyG1(); });
}

void Form82::LlenarPyG1() {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    // Both grids are started before any section is added, because LlenarPyG2 and LlenarPyG3 write
    // to the two of them. If the first start fails the second isn't tried, and no section is added
    // in either case.
    if (!Empezar(Lado::Debe, VSF1) || !Empezar(Lado::Haber, VSF3)) return;
    Anadir(VSF1, plan1990::kPyG2);
    LlenarPyG2();
    LlenarPyG3();
}

void Form82::LlenarPyG2() {
    Anadir(VSF3, plan1990::kPyGB9);
    Anadir(VSF1, plan1990::kPyG3);
}

void Form82::LlenarPyG3() {
    Anadir(VSF1, "");
    Anadir(VSF3, "");
}

void Form82::Command3_Click() {
    plan1990::Imprimir(this, *this, QStringLiteral("PyG"), *VSF1, *VSF3,
                       {QStringLiteral("CUENTA DE PERDIDAS Y GANANCIAS"), QStringLiteral("DEBE"),
                        QStringLiteral("HABER"), true, true});
}
