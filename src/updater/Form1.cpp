/*
 * Runs a single update without user input: Form_Load hides the window, settles any interrupted
 * operation and starts a timer, whose one tick installs the update, starts the resulting program
 * and ends this one. Form_Load must run first, as it sets the documents path that the tick uses.
 */
#include "updater/Form1.h"

#include "platform/msgbox.h"
#include "platform/opjournal.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "updater/Instalacion.h"
#include "updater/Lista.h"

#include <QCoreApplication>

namespace norvupd {

Form1::Form1(const QString& carpetaPrograma)
    : CarpetaPrograma(carpetaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : carpetaPrograma) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Norvalta [Actualización]"));
    resize(window::ToPixels(5310), window::ToPixels(3120));
    Timer1.setInterval(6000);
    connect(&Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

void Form1::Form_Load() {
    hide();
    // An install (or another operation) that a kill cut short is finished or
    // undone before anything else, and the user is told.
    const opjournal::Outcome r = opjournal::Recover({CarpetaPrograma});
    for (const QString& t : r.done) msgbox::MsgBox(t, msgbox::vbInformation);
    for (const QString& t : r.failed) msgbox::MsgBox(t, msgbox::vbExclamation);
    RutaMisDocumentos = shell::specialFolder(5);
    Timer1.start();
}

void Form1::Timer1_Timer() {
    // Stopped first because the event processing and message box below could otherwise let another
    // tick in.
    Timer1.stop();  // the update runs once
    try {
        const QString programa = Instalar(RutaMisDocumentos, CarpetaPrograma, ClavePublica());
        QCoreApplication::processEvents();
        shell::startProgram(programa);
        QCoreApplication::processEvents();
        // Reached only if nothing above threw, so a failed install leaves the list in place.
        BorrarLista(RutaMisDocumentos);
    } catch (const std::exception& e) {
        msgbox::MsgBox(QStringLiteral("Error: ") + QString::fromUtf8(e.what()), msgbox::vbInformation);
    }
    // Runs after a failure too, so the updater ends either way.
    if (Terminar)
        Terminar();
    else
        QCoreApplication::quit();
}

}  // namespace norvupd
