#pragma once
// A fixture whose tests start the program as it starts: the splash, four
// seconds later its start-up step (the chooser, the main window), and a
// second after that the welcome. The user at each modal window of the
// start opens the one company from the chooser and cancels any other.

#include "companies/Form70.h"
#include "companies/Seleccion.h"
#include "platform/window.h"
#include "shell/Arranque.h"
#include "shell/Form1.h"
#include "shell/Form29.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Arranque.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

namespace testsupport {

class ConArranque : public NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        PreparaArranque(fines);
        companies::EnlazarElegirYConfigurar();
        arranque::EscribirNLoc(dataRoot());
        window::setModalDriver([](QWidget* w) {
            if (auto* c = qobject_cast<Form70*>(w)) return c->Command1->click();
            if (auto* d = qobject_cast<QDialog*>(w)) return d->reject();
            w->hide();
        });
    }
    void TearDown() override {
        DejaArranque();
        NorvaltaTest::TearDown();
    }

    // The main window once started, or none when the start ended.
    Form1* arrancar() {
        Module1::RutaDatos.clear();
        Module1::CarpetaEmpresa.clear();
        Module1::EjercicioActual = 0;
        Form29& s = forms::form<Form29>();
        if (!s.Form_Load()) return nullptr;
        s.show();
        s.Timer1_Timer();
        if (!forms::isLoaded<Form1>()) return nullptr;
        Form1& m = forms::form<Form1>();
        m.Timer3_Timer();
        QApplication::processEvents();
        return &m;
    }

    // Ending the program counts here.
    int fines = 0;
};

}  // namespace testsupport
