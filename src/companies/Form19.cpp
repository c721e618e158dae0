/*
 * Lets the user pick a company from a list that leaves out the open one, and deletes it after two
 * confirmations. Loading fills two combo boxes in step, a visible one with names and a hidden one
 * with numbers, and the shared position is what turns a chosen name into the number to delete. The
 * deletion itself is done by companies::EliminarEmpresa; this window checks the choice, asks, and
 * closes when the work succeeds.
 */
#include "companies/Form19.h"

#include "companies/Comun.h"
#include "companies/Empresas.h"
#include "companies/Listas.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Fichas.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

Form19::Form19(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Eliminar]"));
    C1Elastic1 = companies::Contenedor(this, 6375, 3435);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = companies::Banda(C1Elastic1, QStringLiteral("Eliminar Empresa"), 240, 120, 5895, 555);
    Label1 = companies::Etiqueta(C1Elastic1, QStringLiteral("Label1"),
                                 QStringLiteral("Seleccione la Empresa que desea eliminar"), 240, 900, 5895);
    Combo1 = new QComboBox(C1Elastic1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    C1Elastic1->Place(Combo1, 240, 1260, 4200, 315);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->hide();
    Label2 = companies::Etiqueta(C1Elastic1, QStringLiteral("Label2"), QString(), 4560, 1260, 1575, 315);
    Label2->setFrameShape(QFrame::Panel);
    Label2->setFrameShadow(QFrame::Sunken);
    Label2->setAlignment(Qt::AlignCenter);
    Command1 = companies::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Eliminar"), 2280, 2640);
    Command2 = companies::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 3600, 2640);
    Command3 = companies::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Cancelar"), 4920, 2640);

    connect(Combo1, &QComboBox::currentIndexChanged, this, &Form19::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form19::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1490); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);

    // The saved size goes in before the move, because centring uses the window's own rectangle.
    // The number 19 must match the one in closeEvent.
    window::ApplyWindowSize(this, 19);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    Form_Load();
}

void Form19::Form_Load() {
    const QString abierta = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre.trimmed() : QString();
    try {
        for (const auto& e : fichas::LeeEmpresas(companies::RutaNemp())) {
            // Left out by trimmed name. With Form1 not loaded, abierta is empty and no named
            // company is skipped.
            if (e.Nombre.trimmed() == abierta) continue;
            Combo1->addItem(e.Nombre.trimmed());
            Combo2->addItem(e.NEmpresa.trimmed());
        }
    } catch (const std::exception& e) {
        companies::MuestraErrorCarga(e);
    }
    // Adding the first item to an empty combo box selects it. Going back to -1 forces a deliberate
    // choice and, through Combo1_Click, clears the hidden list's position and the label too.
    Combo1->setCurrentIndex(-1);
}

void Form19::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 19);
    QDialog::closeEvent(e);
}

void Form19::Combo1_Click() {
    // Keeps the hidden number on the same row as the name; Command1_Click reads the number from
    // there. For number "002" the label shows "Emp002".
    Combo2->setCurrentIndex(Combo1->currentIndex());
    Label2->setText(Combo1->currentIndex() < 0 ? QString() : QStringLiteral("Emp") + Combo2->currentText());
}

void Form19::Command1_Click() {
    if (window::isBusy(this)) return;
    if (Combo1->currentIndex() < 0) {
        msgbox::MsgBox(QStringLiteral("Tiene que seleccionar una Empresa."), msgbox::vbInformation);
        Combo1->setFocus();
        return;
    }
    const QString numero = Combo2->currentText();
    const QString nombre = Combo1->currentText().trimmed();
    // Compares by number, where the list was filtered by name: an open folder ending in "002"
    // refuses number "002".
    if (Module1::CarpetaEmpresa.right(3).compare(numero, Qt::CaseInsensitive) == 0) {
        msgbox::MsgBox(QStringLiteral("Para eliminar una empresa tiene que situarse en otra."), msgbox::vbInformation);
        return;
    }
    // The second button, No, is the default, so a stray Enter on either question deletes nothing.
    const int pregunta = msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2;
    if (msgbox::MsgBox(QStringLiteral("Está se guro de que desea eliminar la Empresa ") + nombre + u'?', pregunta) !=
        msgbox::vbYes)
        return;
    if (msgbox::MsgBox(QStringLiteral("Al eliminar la Empresa ") + nombre +
                           QStringLiteral(" se borrarán definitivamente todos sus datos, incluidos todos los ejercicios "
                                          "de la misma. Confirma que desea eliminarla?"),
                       pregunta) != msgbox::vbYes)
        return;
    // Closes only when ConReloj reports success; otherwise the window stays with its selection.
    if (companies::ConReloj(this, [&] {
            companies::EliminarEmpresa(Module1::RutaDatos, companies::RutaNemp(), numero);
        }))
        close();
}
