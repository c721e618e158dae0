/*
 * Asks how often an entry repeats and saves it as a periodic entry. HacerPeriodicoDe runs the
 * whole sequence: question, balance check, name, dialog, rows. The dialog does not return its
 * answer: it calls the function registered for its Origen, which writes into the window that
 * asked, and HacerPeriodicoDe then reads it through its references Per and FProx. The destination
 * must therefore be registered before the dialog is shown, and Origen, FIn and Label3 filled after
 * it is built.
 */
#include "journal/Form59.h"

#include "journal/EditorComun.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <map>

namespace {

// Built on first use, so a registration made while other static objects are being initialised
// already finds the map.
std::map<QString, Form59::Destino>& destinos() {
    static std::map<QString, Form59::Destino> d;
    return d;
}

// One radio button: its text, the periods per year that FechaProxima expects, and its place in
// design units. The array index is the button's number, not its order on screen: Option7
// (Quincenal) stands between Option2 and Option3.
struct Opcion {
    const char* caption;
    int per;
    int left, top;
};
// Option1 .. Option8: two columns of four.
const Opcion kOpciones[9] = {
    {"", 0, 0, 0},
    {"Diaria", 365, 480, 840},    {"Semanal", 52, 480, 1200},    {"Mensual", 12, 480, 1920},
    {"Trimestral", 4, 3000, 1200}, {"Semestral", 2, 3000, 1560}, {"Anual", 1, 3000, 1920},
    {"Quincenal", 26, 480, 1560}, {"Bimensual", 6, 3000, 840},
};

// Command1_Click reads the date back from Label3, so this format has to remain one that
// Module1::FechaDeTexto can parse.
QString corto(const QDate& d) { return fmt::formatDate(d, QStringLiteral("Short Date")); }

}  // namespace

void Form59::RegistrarDestino(const QString& origen, Destino d) { destinos()[origen] = std::move(d); }

Form59::Form59(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta"));
    C1Elastic1 = journal::Contenedor(this, 5760, 3720);
    C1Elastic1->ApplyWindowFontSize();
    Label1 = journal::Etiqueta(C1Elastic1, QStringLiteral("Label1"),
                               QStringLiteral("Indique la periodicidad con que se realizará el asiento"), 240, 240, 5280,
                               480);
    // The title keeps its own face, "Arial" bold, at 11.25 points.
    QFont titulo(QStringLiteral("Arial"));
    titulo.setBold(true);
    Label1->setFont(titulo);
    C1Elastic1->Place(Label1, 240, 240, 5280, 480, 11.25);
    Label1->setWordWrap(true);
    for (int i = 1; i <= 8; ++i) {
        Option[i] = new QRadioButton(QString::fromUtf8(kOpciones[i].caption), C1Elastic1);
        Option[i]->setObjectName(QStringLiteral("Option%1").arg(i));
        C1Elastic1->Place(Option[i], kOpciones[i].left, kOpciones[i].top, 2200, 300);
        // The clicked signal is not emitted by setChecked, so preselecting Option3 below does not
        // run Option_Click while FIn is still unset. The initial 12 in per_ has to match that
        // button.
        connect(Option[i], &QRadioButton::clicked, this, [this, i] { Option_Click(i); });
    }
    Label2 = journal::Etiqueta(C1Elastic1, QStringLiteral("Label2"),
                               QStringLiteral("El próximo asiento se contabilizará en fecha:"), 240, 2460, 3600);
    Label3 = journal::Etiqueta(C1Elastic1, QStringLiteral("Label3"), QString(), 3960, 2460, 1440);
    Command1 = journal::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 600, 3060);
    Command3 = journal::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 2280, 3060);
    Command2 = journal::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 3960, 3060);
    connect(Command1, &QPushButton::clicked, this, &Form59::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form59::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1140); });
    Option[3]->setChecked(true);
    window::FixedBorder(this);
    window::ApplyWindowSize(this, 59, window::SavedSize::Pair);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void Form59::done(int r) {
    window::SaveWindowSize(this, 59);
    QDialog::done(r);
}

// Without a registered destination the answer is dropped, and the caller's variables stay as they
// were.
void Form59::responder(int per, const QDate& fprox) {
    const auto it = destinos().find(Origen);
    if (it != destinos().end() && it->second) it->second(per, fprox);
}

void Form59::Option_Click(int index) {
    if (index < 1 || index > 8) return;
    per_ = kOpciones[index].per;
    Label3->setText(corto(journal::FechaProxima(FIn, per_)));
}

void Form59::Command1_Click() {
    // Set before the dialog goes away, so that closeEvent cannot send a cancellation over this
    // answer.
    respondido_ = true;
    responder(per_, Module1::FechaDeTexto(Label3->text()));
    accept();
}

void Form59::Command2_Click() {
    respondido_ = true;
    responder(per_, kCancelado);
    reject();
}

void Form59::closeEvent(QCloseEvent* e) {
    if (!respondido_) {
        // The close box writes what "&Cancelar" writes.
        respondido_ = true;
        responder(per_, kCancelado);
    }
    QDialog::closeEvent(e);
}

namespace journal {

void HacerPeriodicoDe(QWidget* ventana, const EntradaPeriodica& e, int& Per, QDate& FProx) {
    const int pregunta = msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2;
    if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea hacer este asiento periódico, para que automáticamente "
                                      "se contabilice en la fecha correspondiente?"),
                       pregunta) != msgbox::vbYes)
        return;
    // An entry without a value for the imbalance skips this check; otherwise anything that differs
    // from zero in cents stops the save.
    if (e.descuadre && !fmt::sameCents(*e.descuadre, 0)) {
        msgbox::MsgBox(QStringLiteral("El asiento está descuadrado"), msgbox::vbInformation);
        return;
    }
    try {
        // Empty until a first name is given, so the hourglass does not show behind the first
        // prompt. It and the connection live outside the loop and serve every retry.
        std::optional<window::BusyGuard> reloj;
        QString nombre;
        db::Connection c;
        for (;;) {
            nombre = window::InputBox(QStringLiteral("Por favor un nombre descriptivo para el asiento periódico que se "
                                                     "va a crear (máx 30 caracteres)"),
                                      QStringLiteral("Norvalta"), QString(), QString::fromLatin1(help::kHelpPro), 1140,
                                      ventana);
            // An empty name, as when the prompt is cancelled, ends the save without a message.
            if (nombre.isEmpty()) return;
            if (!reloj) reloj.emplace(ventana);
            if (!c.isOpen() && Module1::AbrirBavar(c) != 1) return;
            const QString motivo = ComprobarNombrePeriodico(c, nombre);
            if (motivo.isEmpty()) break;
            msgbox::MsgBox(motivo, msgbox::vbInformation);
        }
        // Reset before the dialog opens: these are the window's own fields, and a date left from
        // an earlier save would pass below for an answer.
        Per = 12;
        FProx = QDate();
        Form59 dlg(ventana);
        dlg.Origen = e.origen;
        // No option click has happened yet, so the monthly date is written here. Accepting at once
        // reads this text: an entry of 31 January 2023 shows 28 February 2023.
        dlg.Label3->setText(fmt::formatDate(FechaProxima(e.fecha, 12), QStringLiteral("Short Date")));
        dlg.FIn = e.fecha;
        window::ShowModal(&dlg);
        // An invalid date means that no answer arrived, for instance because the asking window was
        // no longer loaded.
        if (!FProx.isValid() || FProx == Form59::kCancelado) return;
        Periodico p;
        p.Nombre = nombre;
        p.Periodicidad = Per;
        p.FechaIni = e.fecha;
        p.FechaProx = FProx;
        p.Sector = e.sector;
        p.lineas = e.lineas;
        GuardarPeriodico(c, p);
    } catch (const std::exception& ex) {
        MuestraError(ex);
    }
}

}  // namespace journal
