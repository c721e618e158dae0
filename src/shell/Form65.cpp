/*
 * Edits eight pairs of name and web address kept in the program's settings. The constructor builds
 * the rows and fills them from the settings, and only the accept button writes them back;
 * cancelling closes without touching the stored values. Both buttons end in close(), so closeEvent
 * records the window size either way. An event filter on the edit boxes turns Enter into a step to
 * the next box.
 */
#include "shell/Form65.h"

#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Ventana.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");
const QString kSection = QStringLiteral("Opciones");
// The row number is part of the key and counts from 0: the first row lives under NCCBanco(0) and
// WCCBanco(0), the last under NCCBanco(7) and WCCBanco(7). Loading and saving share these two
// functions, so a changed pattern would leave entries already saved unread.
QString nameKey(int i) { return QStringLiteral("NCCBanco(%1)").arg(i); }
QString addressKey(int i) { return QStringLiteral("WCCBanco(%1)").arg(i); }

}  // namespace

Form65::Form65(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Acceso a web]"));
    // Designed size 7305 x 4935 twips; the banner, the rows and the buttons
    // scale with the window.
    C1Elastic1 = ventana::Contenedor(this, 7305, 4935);
    C1Elastic1->ApplyWindowFontSize();
    elastic::Elastic* c = C1Elastic1;
    C1Elastic2 = ventana::Banda(c, QStringLiteral("Acceso a páginas web"), 120, 120, 7065, 555);

    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Nombre"), 240, 840, 2640);
    Label3 = ventana::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Dirección web"), 3000, 840, 4065);
    for (int i = 0; i < 8; ++i) {
        const int top = 1110 + i * 375;
        Text1[i] = ventana::Caja(c, QStringLiteral("Text1(%1)").arg(i), 240, top, 2640);
        Text2[i] = ventana::Caja(c, QStringLiteral("Text2(%1)").arg(i), 3000, top, 4065);
        Text1[i]->setText(settings::GetSetting(kApp, kSection, nameKey(i)));
        Text2[i]->setText(settings::GetSetting(kApp, kSection, addressKey(i)));
        Text1[i]->installEventFilter(this);
        Text2[i]->installEventFilter(this);
    }
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 3270, 4305);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 4560, 4305);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Cancelar"), 5850, 4305);
    connect(Command1, &QPushButton::clicked, this, &Form65::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form65::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1020); });

    // The size comes first because the centring subtracts half of it: on a screen area 1920 pixels
    // wide starting at 0, a window 480 pixels wide gets its left edge near 720.
    window::ApplyWindowSize(this, 65);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void Form65::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 65);
    QDialog::closeEvent(e);
}

void Form65::Command1_Click() {
    // All eight rows are written, blank ones too, so clearing a row also blanks its stored entry.
    for (int i = 0; i < 8; ++i) {
        settings::SaveSetting(kApp, kSection, nameKey(i), Text1[i]->text().trimmed());
        settings::SaveSetting(kApp, kSection, addressKey(i), Text2[i]->text().trimmed());
    }
    close();
}

void Form65::Command3_Click() { close(); }

// Enter moves along the rows: name, address, next name ... and from the last
// address to "&Aceptar".
bool Form65::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int i = 0; i < 8; ++i) {
                if (o == Text1[i]) {
                    Text2[i]->setFocus();
                    // Returning true keeps Enter from reaching the dialog, which would otherwise
                    // press its default button.
                    return true;
                }
                if (o == Text2[i]) {
                    if (i < 7)
                        Text1[i + 1]->setFocus();
                    else
                        Command1->setFocus();
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(o, e);
}
