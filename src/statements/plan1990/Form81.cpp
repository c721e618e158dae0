/*
 * Fills, prints and closes the balance sheet window, with the assets in VSF1 and the liabilities
 * in VSF3. Cargar hands both fills to Empezar1990; each one opens its grid with Empezar and then
 * calls Anadir with the successive section marks, partly through the smaller Llenar methods. Those
 * helpers depend on the grid having been started, so they are no entry points of their own.
 */
#include "statements/plan1990/Form81.h"

#include "platform/format.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/forms.h"
#include "statements/plan1990/Impresion.h"
#include "statements/plan1990/Lineas.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

using statements::Lado;

namespace {

const plan1990::DisenoVentana kDiseno{
    "Form81", "Norvalta [Balance de Situación]", "&Activo", "&Pasivo", 1260, 12975, 1560, {4320, 5520, 6735, 7935},
    1212, {1092, 1092, 1104, 1092}};

}  // namespace

Form81::Form81(QWidget* parent) : Ventana1990(plan1990::Tabla(), kDiseno, parent) {
    connect(Command3, &QPushButton::clicked, this, &Form81::Command3_Click);
    // The print options write into the window that is loaded.
    Form83::Destinos[QStringLiteral("Balance")] = []() -> OpcionesAnuales* {
        return forms::isLoaded<Form81>() ? &forms::form<Form81>() : nullptr;
    };
}

void Form81::Cargar() {
    Empezar1990([this] {
        LlenarActivo1();
        LlenarPasivo1();
    });
}

void Form81::LlenarActivo1() {
    if (window::isBusy(this)) return;
    // The guard lasts until this method returns, so the helpers called below make no busy test. It
    // is gone again before Cargar reaches LlenarPasivo1, which makes its own test.
    window::BusyGuard reloj(this);
    if (!Empezar(Lado::Activo, VSF1)) return;
    Anadir(VSF1, plan1990::kActivo2);
    LlenarActivo2();
    LlenarActivo3();
    LlenarActivo4();
    LlenarActivo5();
    Anadir(VSF1, "");
}

void Form81::LlenarActivo2() { Anadir(VSF1, plan1990::kActivo3); }

void Form81::LlenarActivo3() { Anadir(VSF1, plan1990::kActivo4); }

void Form81::LlenarActivo4() { Anadir(VSF1, plan1990::kActivo5); }

void Form81::LlenarActivo5() { Anadir(VSF1, plan1990::kActivoTotal); }

void Form81::LlenarPasivo1() {
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    if (!Empezar(Lado::Pasivo, VSF3)) return;
    Anadir(VSF3, plan1990::kPasivo2);
    LlenarPasivo2();
    LlenarPasivo3();
    Anadir(VSF3, "");
}

void Form81::LlenarPasivo2() { Anadir(VSF3, plan1990::kPasivo3); }

void Form81::LlenarPasivo3() { Anadir(VSF3, plan1990::kPasivoTotal); }

void Form81::Command3_Click() {
    plan1990::Imprimir(this, *this, QStringLiteral("Balance"), *VSF1, *VSF3,
                       {QStringLiteral("BALANCE DE SITUACION"), QStringLiteral("ACTIVO"), QStringLiteral("PASIVO")});
}

void Form81::closeEvent(QCloseEvent* e) {
    if (isMinimized()) {
        // Minimised it keeps a share of the screen: 12/15 of its width and
        // 19/23 of its height.
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        const QSize pantalla = s ? s->geometry().size() : QSize();
        // Worked in twips: at 15 twips to the pixel, a screen 1920 pixels wide is 28800, and 23040
        // is saved. The minimised window's own size is never stored.
        const double ancho = window::ToTwips(pantalla.width()) * 12.0 / 15,
                     alto = window::ToTwips(pantalla.height()) * 19.0 / 23;
        settings::SaveSetting("NorvaltaPro", "Opciones", "WF81", fmt::formatNumber(ancho, QStringLiteral("General Number")));
        settings::SaveSetting("NorvaltaPro", "Opciones", "HF81", fmt::formatNumber(alto, QStringLiteral("General Number")));
    } else {
        window::SaveWindowSize(this, 81, window::MaximisedSize::Always);  // it opens maximised itself
    }
    QDialog::closeEvent(e);
}
