#pragma once
// The program's start in a test: what the tests of the start set up before
// it and put back after it.

#include "companies/Form70.h"
#include "platform/window.h"
#include "shell/Arranque.h"
#include "shell/Form1.h"
#include "shell/Form29.h"
#include "shell/forms.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTimer>

namespace testsupport {

// Ending the program counts in fines. An earlier test of this process may
// have asked the program to end with no event loop running, which would end
// every modal loop here at once; the application's own loop clears that as
// it returns.
// The working folder before the start: the main window's load moves it to
// the test's program folder, which goes with the test.
inline QString& CarpetaDeTrabajo() {
    static QString c;
    return c;
}

inline void PreparaArranque(int& fines) {
    CarpetaDeTrabajo() = QDir::currentPath();
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    Form29::Fin = [&fines] { ++fines; };
    Form1::Terminar = [&fines] { ++fines; };
}

inline void DejaArranque() {
    window::setModalDriver({});
    forms::unloadAll();
    arranque::SueltaCopia();
    Form29::Fin = [] { QCoreApplication::exit(0); };
    Form1::Terminar = [] { QCoreApplication::exit(0); };
    Form1::ElegirEmpresa = {};
    Form70::MostrarConfiguracion = {};
    QDir::setCurrent(CarpetaDeTrabajo());
}

}  // namespace testsupport
