/*
 * Lets the user choose where the databases live, in this program's own folder or in one typed or
 * browsed to on the network. When no data root exists the constructor already records the program
 * folder, so a later choice replaces a usable value. Accepting works out one path, checks it in
 * the client case alone, writes it with arranque::EscribirNLoc and only then puts it in
 * Module1::RutaDatos. Cancelling changes nothing further.
 */
#include "shell/Form102.h"

#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "shell/Arranque.h"
#include "shell/Controles.h"
#include "shell/Form54.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The data root now, into the configuration dialog's label when it is open.
void avisaConfiguracion(const QString& etiqueta) {
    // The label is touched only when the flag and the registry both say Form54 is loaded;
    // otherwise the call does nothing.
    if (Module1::CargadoForm54 && forms::isLoaded<Form54>()) forms::form<Form54>().Label13->setText(etiqueta);
}

}  // namespace

Form102::Form102(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Norvalta"));
    C1Elastic1 = controles::Contenedor(this, 8400, 4500);
    // Fixes the size the dialog has at this moment, so any change of size belongs before this
    // line.
    setFixedSize(size());
    using controles::Coloca;
    Label1 = Coloca<QLabel>(C1Elastic1, "Label1", QStringLiteral("Por favor, indique como se va a utilizar este programa"),
                            240, 180, 7920, 420, 12);
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    C1Elastic1->SetControlFont(Label1, QStringLiteral("Arial"), 12);
    Option1 = Coloca<QRadioButton>(C1Elastic1, "Option1", QStringLiteral("Como Servidor o principal"), 480, 840, 7200, 300);
    Label2 = Coloca<QLabel>(C1Elastic1, "Label2", QStringLiteral("(Las bases de datos se ubicarán en este ordenador)"),
                            840, 1140, 7320, 285);
    Option2 = Coloca<QRadioButton>(C1Elastic1, "Option2", QStringLiteral("Como Cliente o secundario"), 480, 1620, 7200, 300);
    Label3 = Coloca<QLabel>(C1Elastic1, "Label3",
                            QStringLiteral("(Las bases de datos están en otro ordenador, comunicándose mediante red local)"),
                            840, 1920, 7320, 285);
    Label4 = Coloca<QLabel>(C1Elastic1, "Label4",
                            QStringLiteral("Busque en la red la carpeta donde está instalado el programa Servidor o principal:"),
                            840, 2400, 7320, 285);
    Text1 = Coloca<QLineEdit>(C1Elastic1, "Text1", 840, 2730, 6660, 330);
    // Text1 ends at 840 + 6660 = 7500; this button starts 60 further on and ends at 8160, level
    // with the labels above (840 + 7320).
    Command1 = Coloca<QPushButton>(C1Elastic1, "Command1", QStringLiteral("..."), 7560, 2730, 600, 330);
    Command2 = Coloca<QPushButton>(C1Elastic1, "Command2", QStringLiteral("&Aceptar"), 2190, 3690, 1215, 375);
    Command3 = Coloca<QPushButton>(C1Elastic1, "Command3", QStringLiteral("Ay&uda"), 3600, 3690, 1215, 375);
    Command4 = Coloca<QPushButton>(C1Elastic1, "Command4", QStringLiteral("&Cancelar"), 5010, 3690, 1215, 375);
    // Accepting without touching anything therefore takes the program folder; Text1 is read only
    // with Option2 checked.
    Option1->setChecked(true);
    // Enter presses the focused button, and "Aceptar" from anywhere else.
    for (QPushButton* b : {Command1, Command2, Command3, Command4}) b->setAutoDefault(true);
    Command2->setDefault(true);

    connect(Command1, &QPushButton::clicked, this, &Form102::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form102::Command2_Click);
    connect(Command3, &QPushButton::clicked, this,
            [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1380); });
    connect(Command4, &QPushButton::clicked, this, &Form102::Command4_Click);

    // Without a data root the program folder is one at once, so that
    // closing the dialog leaves a working installation.
    if (Module1::RutaDatos.isEmpty()) {
        // If the write throws, the assignment after it is skipped and the root stays empty. The
        // error is shown and goes no further, so the dialog still opens.
        try {
            window::BusyGuard busy(this);
            arranque::EscribirNLoc(paths::programFolder());
            Module1::RutaDatos = paths::programFolder();
        } catch (const std::exception& e) {
            controles::MuestraError(e);
        }
    }
}

// Centres the dialog on its parent's window, without a parent on the active window, and failing
// both on the screen's free area. rect().center() is half the dialog's own size: a 560 x 300
// dialog over a centre of (800, 450) moves to (521, 301).
void Form102::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    if (owner && owner != this) move(owner->geometry().center() - rect().center());
    else if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// Only fills Text1; nothing is saved until Command2_Click. An empty result counts as no folder
// picked, and the text already in the box stays.
void Form102::Command1_Click() {
    try {
        const QString carpeta = Module1::BuscarCarpeta(this);
        if (carpeta.isEmpty()) {
            msgbox::MsgBox(
                QStringLiteral("No se ha seleccionado la carpeta donde esté instalado el programa Servidor o principal."),
                msgbox::vbInformation);
            return;
        }
        Text1->setText(QDir::toNativeSeparators(carpeta));
    } catch (const std::exception& e) {
        controles::MuestraError(e);
    }
}

void Form102::Command2_Click() {
    // A click that arrives while a save holds the guard is dropped, so two saves do not overlap.
    if (window::isBusy(this)) return;
    QString ruta = paths::programFolder();
    if (Option2->isChecked()) {
        // An empty data root would leave the program without its companies.
        ruta = QDir::fromNativeSeparators(Text1->text().trimmed());
        if (ruta.isEmpty()) {
            msgbox::MsgBox(
                QStringLiteral("No se ha seleccionado la carpeta donde esté instalado el programa Servidor o principal."),
                msgbox::vbInformation);
            Text1->setFocus();
            return;
        }
        // A missing path and a path to a plain file are refused alike, before anything is written.
        if (!QFileInfo(ruta).isDir()) {
            msgbox::MsgBox(QStringLiteral("No se encuentra la carpeta ") + QDir::toNativeSeparators(ruta) +
                               QStringLiteral("."),
                           msgbox::vbInformation);
            Text1->setFocus();
            return;
        }
    }
    try {
        {
            // The inner block ends the guard before the label is updated and the dialog closes; on
            // an exception it has ended before the message appears.
            window::BusyGuard busy(this);
            // Written first: if this throws, the root in memory keeps its old value and the dialog
            // stays open.
            arranque::EscribirNLoc(ruta);
            Module1::RutaDatos = ruta;
        }
        // The server case sends an empty text, not the program folder.
        avisaConfiguracion(Option2->isChecked() ? QDir::toNativeSeparators(ruta) : QString());
    } catch (const std::exception& e) {
        controles::MuestraError(e);
        return;
    }
    close();
}

// Gives up the choice only; a root recorded by the constructor stays.
void Form102::Command4_Click() { close(); }
