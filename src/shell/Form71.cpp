/*
 * Looks for a newer version of the program, offers it and hands over to the updater. The dialog's
 * button and ComprobacionPeriodica each query the service, compare the offer with the running
 * version and let Ofrece show Form72; both then continue in Form71::Descargar. A successful
 * download starts Timer1, whose handler launches the updater and ends the program. The answer from
 * Form72 comes back through the static Form71::Cargar, while lasting choices are kept in the
 * settings.
 */
#include "shell/Form71.h"

#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "shell/Actualizacion.h"
#include "shell/Arranque.h"
#include "shell/Controles.h"
#include "shell/Form1.h"
#include "shell/Form72.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");
const QString kOpciones = QStringLiteral("Opciones");

QString carpetaProgramas() {
    return Form71::CarpetaProgramas.isEmpty() ? QCoreApplication::applicationDirPath() : Form71::CarpetaProgramas;
}

// std::_Exit runs no destructors or exit handlers, so what must happen before the end is done by
// hand: arranque::SueltaCopia is called and the C output streams are flushed.
void terminarYa() {
    arranque::SueltaCopia();
    std::fflush(nullptr);
    std::_Exit(0);
}

// Form72 with the offer; true when the user chose to install it.
bool Ofrece(const actualizacion::Oferta& o) {
    Form72& f = forms::form<Form72>();
    f.NuevaVers = o.version;
    f.Text1->setPlainText(o.notas);
    // Cleared before the modal call because Form72 writes its answer here in closeEvent; a true
    // left from an earlier offer can't then pass for consent to this one.
    Form71::Cargar = false;
    window::ShowModal(&f);
    return Form71::Cargar;
}

// Tells whether this is the version the user asked not to hear of again. Only an equal version
// counts: with 5.2 declined, 5.3 is still offered. When the comparison throws, plain text equality
// decides.
bool Declinada(const QString& version) {
    const QString no = settings::GetSetting(kApp, kOpciones, QStringLiteral("NoActualizar")).trimmed();
    if (no.isEmpty()) return false;
    try {
        return actualizacion::CompararVersiones(version, no) == 0;
    } catch (const std::exception&) {
        return version == no;
    }
}

}  // namespace

Form71::Form71(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Actualización]"));
    C1Elastic1 = controles::Contenedor(this, 6600, 4080);
    // The banner in the window's face, at 13 points.
    C1Elastic2 = ventana::Banda(C1Elastic1, QStringLiteral("Actualización automática del programa"), 120, 120, 6360,
                                480, 13, QString());
    Check1 = controles::Coloca<QCheckBox>(C1Elastic1, "Check1",
                                          QStringLiteral("Permitir comprobación periódica de nuevas versiones"), 360,
                                          780, 5880, 315);
    Picture1 = controles::Coloca<QFrame>(C1Elastic1, "Picture1", 360, 1260, 5880, 1680);
    Picture1->setFrameShape(QFrame::StyledPanel);
    const char* textos[] = {"", "Comprobando si hay nuevas versiones. . .", "Descargando. . . ", "Instalando. . . "};
    for (int i = 1; i <= 3; ++i) {
        // Rows 1 to 3 land at 1380, 1740 and 2100, and Label4 follows at 2460, so the messages are
        // evenly spaced.
        Label1[i] = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label1(%1)").arg(i), QString::fromUtf8(textos[i]), 600,
                                      1020 + 360 * i, 5400, 285);
    }
    Label4 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label4"), QStringLiteral("No hay nuevas versiones del programa"),
                               600, 2460, 5400, 285, true);
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Actualizar"), 600, 3360);
    Command3 = ventana::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 2700, 3360);
    Command2 = ventana::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Salir"), 4800, 3360);
    MuestraEtapa(0);

    Timer1.setInterval(2000);
    Timer2.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &Form71::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, &Timer2, &QTimer::stop);
    connect(Command1, &QPushButton::clicked, this, &Form71::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form71::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1030); });

    window::ApplyWindowSize(this, 71);
    Check1->setChecked(settings::GetSetting(kApp, kOpciones, QStringLiteral("Actualizar")) != u"NO");
    connect(Check1, &QCheckBox::clicked, this, &Form71::Check1_Click);
}

void Form71::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 71);
    QDialog::closeEvent(e);
}

void Form71::Check1_Click() {
    settings::SaveSetting(kApp, kOpciones, QStringLiteral("Actualizar"),
                          Check1->isChecked() ? QStringLiteral("SI") : QStringLiteral("NO"));
}

void Form71::MuestraEtapa(int etapa) {
    etapa_ = etapa;
    // Stages add up: stage 2 shows labels 1 and 2, stage 3 shows all three. Stage 4 keeps the
    // checking line and adds Label4; stage 0 hides everything.
    for (int i = 1; i <= 3; ++i) Label1[i]->setVisible((i <= etapa && etapa <= 3) || (i == 1 && etapa == 4));
    Label4->setVisible(etapa == 4);
}

void Form71::Command2_Click() {
    QApplication::restoreOverrideCursor();
    close();
}

// The user asked for this check, so failures are reported, and a version declined earlier is
// offered again because Declinada isn't consulted. A failed query, an invalid reply or a refusal
// puts the display back to stage 0.
void Form71::Command1_Click() {
    if (window::isBusy(this)) return;
    const QString direccion = actualizacion::Direccion();
    if (direccion.isEmpty()) {
        msgbox::MsgBox(QStringLiteral("No hay ningún servicio de actualizaciones configurado: la dirección del servicio "
                                      "se indica en la configuración (NorvaltaPro, Datos, ServicioVersiones)."),
                       msgbox::vbInformation);
        return;
    }
    QUrl servicio;
    QString texto;
    {
        // Held in an optional so that the handlers can end the busy state before their message
        // opens; on success it ends with the block, ahead of the offer.
        std::optional<window::BusyGuard> reloj(this);
        try {
            servicio = actualizacion::UrlServicio(direccion);
            MuestraEtapa(1);
            texto = actualizacion::TextoRespuesta(actualizacion::Consultar(servicio));
        } catch (const actualizacion::ErrorRed& e) {
            reloj.reset();
            MuestraEtapa(0);
            msgbox::MsgBox(QStringLiteral("Error: %1:%2").arg(e.codigo).arg(e.texto), msgbox::vbOKOnly);
            return;
        } catch (const std::exception& e) {
            reloj.reset();
            MuestraEtapa(0);
            controles::MuestraError(e);
            return;
        }
    }
    if (!actualizacion::RespuestaValida(texto)) {
        MuestraEtapa(0);
        msgbox::MsgBox(QStringLiteral("Error versión"), msgbox::vbInformation);
        return;
    }
    try {
        const actualizacion::Oferta o = actualizacion::LeeOferta(texto);
        // Zero or less means the offer is no newer: 5.2 offered to a running 5.2 stops here, and
        // so does 5.1.
        if (actualizacion::CompararVersiones(o.version, actualizacion::VersionActual()) <= 0) {
            MuestraEtapa(4);
            return;
        }
        if (!Ofrece(o)) {
            MuestraEtapa(0);
            return;
        }
    } catch (const std::exception& e) {
        MuestraEtapa(0);
        controles::MuestraError(e);
        return;
    }
    Descargar(servicio);
}

// The caller must have the user's agreement already, as nothing is asked here. The public key is
// required before anything is fetched. True means only that the download ended and Timer1 is
// running: the updater starts two seconds later.
bool Form71::Descargar(const QUrl& servicio) {
    const QString clave = actualizacion::ClavePublica();
    if (clave.isEmpty()) {
        MuestraEtapa(0);
        msgbox::MsgBox(QStringLiteral("No está configurada la clave pública del editor del programa (NorvaltaPro, Datos, "
                                      "ClaveVersiones): no se descarga ni se instala nada."),
                       msgbox::vbInformation);
        return false;
    }
    MuestraEtapa(2);
    const bool ok = ventana::ConReloj(
        this, [&] { actualizacion::Descargar(servicio, Module1::CarpetaEspecial(5), clave); });
    if (!ok) {
        MuestraEtapa(0);
        return false;
    }
    MuestraEtapa(3);
    Timer1.start();
    return true;
}

void Form71::Timer1_Timer() {
    // QTimer repeats, and processEvents could deliver another timeout, so the timer stops first to
    // keep the updater from being started twice.
    Timer1.stop();
    QCoreApplication::processEvents();
    try {
        shell::startProgram(QDir(carpetaProgramas()).filePath(QStringLiteral("NorvupdPRO")));
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        controles::MuestraError(e);
        // The program goes on running when the updater can't be started; it ends only after a
        // successful launch.
        return;
    }
    QCoreApplication::processEvents();
    if (Terminar)
        Terminar();
    else
        terminarYa();
}

void ComprobacionPeriodica() {
    if (settings::GetSetting(kApp, kOpciones, QStringLiteral("Actualizar"), QStringLiteral("SI")) != u"SI") return;
    const QString direccion = actualizacion::Direccion();
    if (direccion.isEmpty()) return;
    QUrl servicio;
    actualizacion::Oferta o;
    try {
        servicio = actualizacion::UrlServicio(direccion);
        const QString texto = actualizacion::TextoRespuesta(actualizacion::Consultar(servicio));
        if (!actualizacion::RespuestaValida(texto)) return;
        o = actualizacion::LeeOferta(texto);
        if (actualizacion::CompararVersiones(o.version, actualizacion::VersionActual()) <= 0 || Declinada(o.version))
            return;
    } catch (const std::exception&) {
        return;  // the periodic check says nothing
    }
    // Form71 opens only once the offer is accepted, so a user who refuses sees just Form72.
    if (!Ofrece(o)) return;
    forms::show<Form71>().Descargar(servicio);
}

void RegistrarComandosActualizacion(Form1& f) {
    f.setCommand(QStringLiteral("mnuVersion"), [] { forms::show<Form71>(); });
    // The check runs three seconds after it is requested, without blocking the event loop
    // meanwhile.
    f.ComprobarVersion = [] { QTimer::singleShot(3000, qApp, [] { ComprobacionPeriodica(); }); };
}
