#include "shell/Form1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    // Dates, amounts and numbers in the Spanish forms, unless the user's own
    // locale is Spanish already.
    if (QLocale::system().language() != QLocale::Spanish) QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

    QApplication app(argc, argv);

    // Start-up (splash, single copy, data root, login) comes here; it ends by
    // loading the main window.
    forms::form<Form1>().show();

    const int rc = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return rc;
}
