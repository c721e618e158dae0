/*
 * Copies the installation's data to a folder the user types or chooses, for the open company or
 * for all of them. The last folder used is read from the settings on loading and written back once
 * the user confirms. A copy goes through a fixed order: the folder is checked, the user is asked,
 * the path is remembered, and only then does companies::CopiaSeguridad run under a busy pointer.
 */
#include "companies/Form46.h"

#include "companies/Comun.h"
#include "companies/Copias.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Module1.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <stdexcept>
#include <string>

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");
const QString kValores = QStringLiteral("Valores");
const QString kRuta = QStringLiteral("Ruta");
// Default handed back when no folder has been saved, which lets Form_Load tell that case from a
// stored path and leave the box blank.
const QString kNada = QStringLiteral("Nada");

}  // namespace

Form46::Form46(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Norvalta [Copia de Seguridad]"));
    C1Elastic1 = companies::Contenedor(this, 7665, 3405);
    Label1 = companies::Etiqueta(
        C1Elastic1, QStringLiteral("Label1"),
        QStringLiteral("Introduzca o seleccione la carpeta donde desea hacer la copia de seguridad"), 240, 240, 7185);
    Text1 = ventana::Caja(C1Elastic1, QStringLiteral("Text1"), 240, 600, 6585);
    Command4 = companies::Boton(C1Elastic1, QStringLiteral("Command4"), QStringLiteral("..."), 6945, 600, 480, 315);
    Option1 = new QRadioButton(QStringLiteral("Hacer copia de la Empresa abierta"), C1Elastic1);
    Option1->setObjectName(QStringLiteral("Option1"));
    C1Elastic1->Place(Option1, 240, 1140, 4335, 315);
    Option2 = new QRadioButton(QStringLiteral("Hacer copia de todas las Empresas"), C1Elastic1);
    Option2->setObjectName(QStringLiteral("Option2"));
    C1Elastic1->Place(Option2, 240, 1500, 4335, 315);
    // Both radio buttons have the same parent, so Qt makes them exclusive. One is checked from the
    // start, and Command1_Click need test only this one.
    Option1->setChecked(true);
    Command1 = companies::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Guardar"), 3570, 2640);
    Command3 = companies::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 4890, 2640);
    Command2 = companies::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Salir"), 6210, 2640);

    connect(Command1, &QPushButton::clicked, this, &Form46::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Form46::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1410); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    window::ApplyWindowSize(this, 46);
    // Frozen after ApplyWindowSize, so the size that call leaves is the one kept.
    setFixedSize(size());
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    Form_Load();
}

void Form46::Form_Load() {
    const QString ruta = settings::GetSetting(kApp, kValores, kRuta, kNada);
    if (ruta != kNada) Text1->setText(ruta);
}

void Form46::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 46);
    QDialog::closeEvent(e);
}

void Form46::Command4_Click() {
    const QString carpeta = companies::EligeCarpeta(this, Text1);
    // An empty result means no folder was chosen; the text already in the box stays.
    if (carpeta.isEmpty()) return;
    Text1->setText(carpeta);
}

void Form46::Command1_Click() {
    if (window::isBusy(this)) return;
    const QString f = Text1->text();
    // An empty company stands for all companies, both in the check and in the copy.
    const QString empresa = Option1->isChecked() ? Module1::CarpetaEmpresa : QString();
    const QString programa = paths::programFolder();
    QString r;
    try {
        // Returns the reason for refusing the folder, or an empty string when the copy may go on.
        // The check can also throw, which ends the attempt before anything is asked or saved.
        r = companies::RechazoCopia(f, Module1::RutaDatos, programa, empresa);
    } catch (const std::exception& e) {
        companies::MuestraError(e, msgbox::vbInformation);
        return;
    }
    if (!r.isEmpty()) {
        companies::AvisoEn(Text1, r);
        return;
    }
    if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea hacer la copia de seguridad en la carpeta '") + f +
                           QStringLiteral("'?"),
                       msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes)
        return;
    // Saved before copying, so a copy that fails still leaves the folder filled in next time,
    // while a refused or unconfirmed one does not.
    settings::SaveSetting(kApp, kValores, kRuta, f);
    bool copiadas = false;
    std::string fallo;
    {
        // The guard lives only in this block. The failure text is carried out of it in a string so
        // that the message appears after the guard is gone.
        window::BusyGuard reloj(this);
        try {
            copiadas = companies::CopiaSeguridad(f, Module1::RutaDatos, programa, empresa);
        } catch (const std::exception& e) {
            fallo = e.what();
            // An empty string means success below, so an exception without text needs some words
            // of its own.
            if (fallo.empty()) fallo = "fallo desconocido";
        }
    }
    // The pointer is back before the report, which carries the information icon.
    if (!fallo.empty()) {
        companies::MuestraError(std::runtime_error(fallo), msgbox::vbInformation);
        return;
    }
    // A false result without an exception ends with no message.
    if (copiadas) msgbox::MsgBox(QStringLiteral("Se realizó la copia correctamente."), msgbox::vbInformation);
}
