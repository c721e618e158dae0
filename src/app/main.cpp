#include "app/Comandos.h"
#include "companies/Seleccion.h"
#include "shell/Arranque.h"
#include "shell/Claves.h"
#include "shell/Form29.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "yearend/Recuperacion.h"
#include "platform/combos.h"
#include "platform/dialogs.h"
#include "platform/printer_layout.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>

int main(int argc, char** argv) {
    // Dates, amounts and numbers in the Spanish forms, unless the user's own
    // locale is Spanish already.
    if (QLocale::system().language() != QLocale::Spanish) QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

    QApplication app(argc, argv);
    // The version the update dialog compares with the service's offer.
    QCoreApplication::setApplicationVersion(QStringLiteral(NORVALTA_VERSION));
    dialogs::CargaTraduccionesQt();
    // The year end's operations are known to the start-up recovery.
    yearend::RegistraRecuperaciones();
    // What a kill cut short is finished or undone before anything reads it.
    arranque::RecuperaOperaciones();
    combos::install(app);
    try {
        claves::Inicia();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    EnlazarComandos();
    companies::EnlazarElegirYConfigurar();
    // A PDF made for want of a printer carries the open year in its name.
    printer::setDocumentYear([] { return Module1::EjercicioActual; });

    // The splash window starts everything: it refuses a second copy and,
    // four seconds later, logs the user in and loads the main window.
    Form29& splash = forms::form<Form29>();
    if (!splash.Form_Load()) return 0;
    splash.show();

    const int rc = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return rc;
}
