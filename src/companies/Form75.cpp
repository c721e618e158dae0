/*
 * Shows the open company's data for editing and writes it back to the database of the open year.
 * The boxes and the passage between them and a DatosEmpresa come from the shared CamposEmpresa
 * base. Loading takes a link to the current year first, and saving checks that link before it
 * reads the boxes, so that data shown for one year is not written into another.
 */
#include "companies/Form75.h"

#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

Form75::Form75(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta Pro [Modificar]"));
    C1Elastic1 = companies::Contenedor(this, 7560, 4980);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = companies::Banda(C1Elastic1, QStringLiteral("Modificar Empresa"), 240, 120, 7080, 555);
    Command1 = companies::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 3360, 4440);
    Command2 = companies::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 4740, 4440);
    Command3 = companies::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Cancelar"), 6105, 4440);
    // Comes after the buttons because it is given Command1, and before the loop that uses Text1
    // and Text2.
    ColocaCampos(C1Elastic1, 840, QStringLiteral("Calle"), QStringLiteral("Nº"), false, Command1);
    // Code and name are shown, not changed: the lists carry them.
    for (inputs::TextBox* t : {Text1, Text2}) {
        t->setReadOnly(true);
        QPalette p = t->palette();
        // A read-only box keeps the white background of an editable one unless its base colour is
        // changed; the grey tells them apart.
        p.setColor(QPalette::Base, QColor(0xD4, 0xD0, 0xC8));
        t->setPalette(p);
    }

    connect(Command1, &QPushButton::clicked, this, &Form75::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1490); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);

    window::ApplyWindowSize(this, 75);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    Form_Load();
}

// Runs at construction and again from Command1_Click when the year has changed.
void Form75::Form_Load() {
    vinculo_.Tomar();
    db::Connection c;
    // Without an open year the boxes stay as they are, as they do when LeerDatosEmpresa finds no
    // data.
    if (Module1::AbrirEjercicio(c) != 1) return;
    companies::ConReloj(this, [&] {
        if (auto d = companies::LeerDatosEmpresa(c)) MuestraDatos(*d);
    });
}

void Form75::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 75);
    QDialog::closeEvent(e);
}

void Form75::Command1_Click() {
    if (window::isBusy(this)) return;
    // The data shown is the year's own: after a switch the boxes show the
    // open year's, and each box whose text that replaced is named.
    if (vinculo_.PuestaAlDia([this] { return vinculo::RecontarVentana(this, [this] { Form_Load(); }); })) return;
    // Taken only after the link check, which may have refilled the boxes.
    const companies::DatosEmpresa d = Datos();
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    companies::ConReloj(this, [&] { companies::GuardarDatosEmpresa(c, d); });
}
