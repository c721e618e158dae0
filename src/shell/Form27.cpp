/*
 * Shows the program's name and version with one button that closes the window. The constructor
 * applies the window size under number 27 and closeEvent saves it under the same number, so both
 * calls must keep the same one.
 */
#include "shell/Form27.h"

#include "platform/elastic.h"
#include "platform/window.h"
#include "shell/Ventana.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>

Form27::Form27(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Norvalta [Acerca de]"));
    C1Elastic1 = ventana::Contenedor(this, 4800, 2640);
    // Without a version set on the application the banner says 1.0.
    const QString version = QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral("1.0")
                                                                             : QCoreApplication::applicationVersion();
    // The banner in the window's face, at 14 points.
    C1Elastic2 = ventana::Banda(C1Elastic1, QStringLiteral("Norvalta Pro\nVersión ") + version, 120, 120, 4560, 1560,
                                14, QString());
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1792, 1965);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    window::ApplyWindowSize(this, 27);
}

void Form27::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 27);
    QDialog::closeEvent(e);
}

// Whenever the window lays itself out, "&Aceptar" takes the focus.
void Form27::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Command1->setFocus();
}

// Command1 is used without a test: Qt holds back the resize event of a window not yet shown, so it
// arrives after the constructor has made the button.
void Form27::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Command1->setFocus();
}
