#include "platform/msgbox.h"
#include "updater/Form1.h"
#include "yearend/Recuperacion.h"

#include <QApplication>

// Takes no arguments: what to install lies in the documents folder.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    msgbox::setTitle(QStringLiteral("Norvupd"));
    // A conversion or a new year that a kill cut short is put right by
    // the updater's start as well, before it installs anything.
    yearend::RegistraRecuperaciones();
    norvupd::Form1 f;
    f.Form_Load();
    return app.exec();
}
