#include "app/Comandos.h"
#include "shell/Form29.h"
#include "shell/forms.h"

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
    try {
        PreparaPrograma(app);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    // The splash window starts everything: it refuses a second copy and,
    // four seconds later, logs the user in and loads the main window.
    Form29& splash = forms::form<Form29>();
    if (!splash.Form_Load()) return 0;
    splash.show();

    const int rc = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return rc;
}
