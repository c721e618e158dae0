#include "platform/msgbox.h"
#include "updater/Form1.h"

#include <QApplication>

// Takes no arguments: what to install lies in the documents folder.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    msgbox::setTitle(QStringLiteral("Norvupd"));
    norvupd::Form1 f;
    f.Form_Load();
    return app.exec();
}
