/*
 * Lets the user pick a company's backup folder, restores it over the live data and then ends the
 * program. The path reaches Text1 from the chooser or by typing, and Command1_Click checks it
 * again in either case. Up to two questions come before companies::Restaurar, which does the file
 * work; after a successful restore the other windows are told that their data is stale, and Fin is
 * called.
 */
#include "companies/Form110.h"

#include "companies/Comun.h"
#include "companies/Copias.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

// Held in a variable so that it can be replaced; Command1_Click tests it before the call, so an
// empty function is allowed.
std::function<void()> Form110::Fin = [] { QCoreApplication::exit(0); };

Form110::Form110(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta Pro [Restaurar desce Copia]"));
    C1Elastic1 = companies::Contenedor(this, 7800, 3045);
    Label1 = companies::Etiqueta(
        C1Elastic1, QStringLiteral("Label1"),
        QStringLiteral("Permite restaurar los datos de una Contabilidad guardados en una copia de seguridad"), 240, 240,
        7320, 315, false, 11.25);
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(p);
    Label2 = companies::Etiqueta(
        C1Elastic1, QStringLiteral("Label2"),
        QStringLiteral("Seleccione la carpeta de la empresa que se quiere restaurar (de nombre Emp001, Emp002, etc.)"),
        240, 840, 7320);
    Text1 = ventana::Caja(C1Elastic1, QStringLiteral("Text1"), 240, 1200, 6720);
    Command4 = companies::Boton(C1Elastic1, QStringLiteral("Command4"), QStringLiteral("..."), 7080, 1200, 480, 315);
    Command1 = companies::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Restaurar"), 3705, 2280);
    Command3 = companies::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 5025, 2280);
    Command2 = companies::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Salir"), 6345, 2280);

    connect(Command1, &QPushButton::clicked, this, &Form110::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Form110::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 2000); });
    // Leaves through close, so closeEvent still saves the window size.
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    window::ApplyWindowSize(this, 110);
    // Comes after the size is applied, because the position depends on it: a 520 x 203 dialog on a
    // 1920 x 1040 area goes to 959-259, 519-101, that is 700, 418.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void Form110::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 110);
    QDialog::closeEvent(e);
}

// Changes Text1 only for a folder that passes the name rule; a cancelled or refused choice keeps
// the earlier path.
void Form110::Command4_Click() {
    QString carpeta = companies::EligeCarpeta(this, Text1);
    if (carpeta.isEmpty()) return;
    if (!companies::NombreCarpetaDatos(companies::UltimoNombre(carpeta))) {
        msgbox::MsgBox(companies::AvisoCarpetaNoValida(), msgbox::vbInformation);
        return;
    }
    // Drops one trailing slash, so D:/copia/Emp001/ is shown as D:/copia/Emp001; the length test
    // keeps a bare "/" intact.
    if (carpeta.size() > 1 && carpeta.endsWith(u'/')) carpeta.chop(1);
    Text1->setText(carpeta);
}

void Form110::Command1_Click() {
    if (window::isBusy(this)) return;
    const QString b = Text1->text();
    const QString rutaDatos = Module1::RutaDatos;
    if (const QString r = companies::RechazoRestauracion(b, rutaDatos); !r.isEmpty()) {
        companies::AvisoEn(Text1, r);
        return;
    }
    const QString n = companies::UltimoNombre(b);
    // The second button, No, is the default, so pressing Enter by reflex does not start a restore.
    const int pregunta = msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2;
    if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea restaurar los datos de la empresa ") + n +
                           QStringLiteral(", de nombre ") + companies::NombreEnCopia(b) + u'?',
                       pregunta) != msgbox::vbYes)
        return;
    // Asked only when the data root already has a folder for this company, since only then are
    // company files replaced.
    if (!companies::CarpetaDestino(rutaDatos, n).isEmpty() &&
        msgbox::MsgBox(QStringLiteral("La empresa ") + n +
                           QStringLiteral(" ya existe en el directorio del programa. Desea seguir restaurando, de forma "
                                          "que los datos que se van a importar sustiruirían a los existentes?"),
                       pregunta) != msgbox::vbYes)
        return;
    bool restaurada = false;
    // restaurada is set inside the lambda and stays false if the call fails. It is also false when
    // the folder held no ordinary file; in both cases the program goes on running.
    if (!companies::ConReloj(this, [&] { restaurada = companies::Restaurar(b, rutaDatos, paths::programFolder()); }))
        return;
    if (!restaurada) return;
    // The company's files replaced: no window filled before stands.
    vinculo::DatosCambiados(vinculo::Todo);
    msgbox::MsgBox(QStringLiteral("Se cerrará el programa para completar la copia"), msgbox::vbInformation);
    // Lets pending events, such as repainting after the message box, be handled before the program
    // ends.
    QCoreApplication::processEvents();
    if (Fin) Fin();
}
