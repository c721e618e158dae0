/*
 * Shows the notes of an offered version and records what the user decides. Ofrece in Form71.cpp
 * fills NuevaVers and Text1 and then runs the dialog modally; closeEvent puts the answer in
 * Form71::Cargar and the declined version in the settings. The radio buttons govern Check1, so
 * that a version can be silenced only when it isn't being installed.
 */
#include "shell/Form72.h"

#include "platform/elastic.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Controles.h"
#include "shell/Form71.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

Form72::Form72(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint) {
    setWindowTitle(QStringLiteral("Norvalta [Información sobre la versión]"));
    C1Elastic1 = controles::Contenedor(this, 7830, 5625);
    Text1 = controles::Coloca<QPlainTextEdit>(C1Elastic1, "Text1", 120, 120, 7470, 3960);
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Option1 = controles::Coloca<QRadioButton>(C1Elastic1, "Option1", QStringLiteral("Instalar"), 240, 4260, 2400, 300);
    Option2 = controles::Coloca<QRadioButton>(C1Elastic1, "Option2", QStringLiteral("No instalar"), 240, 4620, 2400, 300);
    Check1 = controles::Coloca<QCheckBox>(C1Elastic1, "Check1", QStringLiteral("No recibir más avisos de esta versión"),
                                          2880, 4620, 3600, 300);
    Command1 = controles::Coloca<QPushButton>(C1Elastic1, "Command1", QStringLiteral("&Aceptar"), 6360, 5040, 1215, 375);
    Option1->setChecked(true);
    // Option1 is checked before the toggled handlers are connected, so they don't run for that
    // first choice and the box has to be disabled here.
    Check1->setEnabled(false);
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        Check1->setChecked(false);
        Check1->setEnabled(false);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Check1->setEnabled(true);
    });
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    window::ApplyWindowSize(this, 72);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// However it closes, the choice shown is the answer.
void Form72::closeEvent(QCloseEvent* e) {
    Form71::Cargar = Option1->isChecked();
    // An unticked box stores an empty string, which wipes a version declined before; Declinada
    // then returns false and the periodic check may offer it again.
    settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Opciones"), QStringLiteral("NoActualizar"),
                          Check1->isChecked() ? NuevaVers : QString());
    window::SaveWindowSize(this, 72);
    QDialog::closeEvent(e);
}
