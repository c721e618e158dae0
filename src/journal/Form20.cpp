/*
 * Runs the three checks of the open year in a fixed order: unbalanced entries, account balances,
 * VAT records. Each phase opens its own connection, shows its name and starts the bar at zero. The
 * first two report progress through a callback that also lets window events run, which is why the
 * busy mark guards against a second start or a close meanwhile. The VAT phase can also be run
 * alone, with its own error handling.
 */
#include "journal/Form20.h"

#include "journal/EditorComun.h"
#include "journal/Reorganizar.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <optional>

namespace {

// Window events run at most this often while a phase reads.
constexpr qint64 kPasoMs = 40;

// One clock for the whole program run, started at first use. Its readings serve just to measure
// the time between two steps.
QElapsedTimer& reloj() {
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t;
}

}  // namespace

Form20::Form20(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Reorganización de Datos]"));
    C1Elastic1 = journal::Contenedor(this, 5775, 3195);
    C1Elastic1->ApplyWindowFontSize();
    Label1 = journal::Etiqueta(
        C1Elastic1, QStringLiteral("Label1"),
        QStringLiteral("Mediante este proceso se comprueban los datos de las distintas tablas, sólo hay que realizarlo "
                       "si se observa alguna anomalía. El proceso puede ser largo, ¿desea realizarlo?"),
        240, 180, 5295, 1095);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = journal::Etiqueta(C1Elastic1, QStringLiteral("Label2"), QString(), 240, 1440, 5295);
    Label2->setAlignment(Qt::AlignCenter);
    auto* marco = new QFrame(C1Elastic1);
    marco->setObjectName(QStringLiteral("Picture1"));
    marco->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1 = marco;
    C1Elastic1->Place(Picture1, 240, 1800, 5295, 315);
    Shape1 = new QWidget(Picture1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    {
        QPalette p = Shape1->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Highlight));
        Shape1->setPalette(p);
    }
    // Shape1 is not placed through C1Elastic1, so its size has to be recomputed whenever the frame
    // changes; the filter catches that.
    Picture1->installEventFilter(this);
    Command1 = journal::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 600, 2520);
    Command3 = journal::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Ay&uda"), 2280, 2520);
    Command2 = journal::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Salir"), 3960, 2520);
    // Enter on a focused button presses it.
    for (QPushButton* b : {Command1, Command3, Command2}) b->setAutoDefault(true);

    connect(Command1, &QPushButton::clicked, this, &Form20::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1910); });

    window::ApplyWindowSize(this, 20);
    ponerBarra(0);
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return rellenar(); });
}

// Clears the phase name and the bar, which would otherwise show the result of a run made on other
// data.
vinculo::Recuento Form20::rellenar() {
    return vinculo::RecontarVentana(this, [this] {
        Label2->clear();
        ponerBarra(0);
    });
}

// Keeps the share as well as drawing it, so that a resize can redraw the same progress. With a
// frame 400 pixels wide, 0.25 gives a bar of 100; the fraction of a pixel is cut off.
void Form20::ponerBarra(double f) {
    barra_ = f;
    Shape1->setGeometry(0, 0, int(Picture1->width() * f), Picture1->height());
}

bool Form20::eventFilter(QObject* o, QEvent* e) {
    if (o == Picture1 && e->type() == QEvent::Resize) ponerBarra(barra_);
    return QWidget::eventFilter(o, e);
}

// Events run once here so that the new name is painted before the phase starts reading. Taking the
// time afterwards makes the first progress step wait a full interval too.
void Form20::fase(const QString& nombre) {
    Label2->setText(nombre);
    ponerBarra(0);
    window::DoEvents();
    ultimoPaso_ = reloj().elapsed();
}

void Form20::avance(double f) {
    const qint64 ahora = reloj().elapsed();
    // With the last step at 100 ms, a call at 130 is dropped and one at 145 is drawn. A dropped
    // call does not move the mark, so frequent calls cannot postpone the drawing for ever.
    if (ahora - ultimoPaso_ < kPasoMs) return;
    ultimoPaso_ = ahora;
    ponerBarra(f);
    window::DoEvents();
}

void Form20::Command1_Click() {
    // The phases let window events run, so a second click can arrive during a run; it ends here.
    if (window::isBusy(this)) return;
    if (vinculo_.PuestaAlDia([this] { return rellenar(); })) return;
    // An optional, so that the mark can be dropped before the final or the error message instead
    // of at the end of the function.
    std::optional<window::BusyGuard> ocupado(std::in_place, this);
    const journal::Avance paso = [this](double f) { avance(f); };
    try {
        fase(QStringLiteral("Diario"));
        {
            db::Connection c;
            if (Module1::AbrirEjercicio(c) == 1) {
                // The list is complete before the first message appears, since the loop evaluates
                // the call once. A year that does not open skips this phase and the run goes on to
                // the next.
                for (int n : journal::AsientosDescuadrados(c, Module1::UltimoAsiento, paso))
                    msgbox::MsgBox(QStringLiteral("El asiento número ") + fmt::formatNumber(n, QStringLiteral("#,##0")) +
                                       QStringLiteral(" está descuadrado y debe modificarlo."),
                                   msgbox::vbInformation);
            }
        }
        fase(QStringLiteral("Saldos"));
        {
            db::Connection c;
            // Rebuilds the balances from the journal after the unbalanced entries were reported;
            // it does not wait for them to be corrected.
            if (Module1::AbrirEjercicio(c) == 1) journal::RehacerMayor(c, paso);
        }
        // The private variant lets exceptions through, so a failure here reaches the handler below
        // and the finishing message is not shown.
        comprobarIVA();
    } catch (const std::exception& e) {
        ocupado.reset();
        journal::MuestraError(e);
        return;
    }
    Label2->setText(QString());
    ponerBarra(1);
    ocupado.reset();
    msgbox::MsgBox(QStringLiteral("Proceso terminado."), msgbox::vbInformation);
}

void Form20::comprobarIVA() {
    // Taken here as well because ComprobarIVA arrives without a busy mark; in the complete run the
    // caller's mark is already in place.
    window::BusyGuard ocupado(this);
    fase(QStringLiteral("Registros IVA"));
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    const std::vector<int> lineas = journal::ComprobarRegistrosIVA(c);
    ponerBarra(1);
    // The results are in memory by now, so the connection is closed before the messages wait for
    // the user.
    c.close();
    for (int n : lineas)
        msgbox::MsgBox(QStringLiteral("Por favor, revise el Asiento nº ") + fmt::formatNumber(n, QStringLiteral("#,###")) +
                           QStringLiteral(". Compruebe los datos de IVA del mismo."),
                       msgbox::vbInformation);
}

void Form20::ComprobarIVA() {
    try {
        comprobarIVA();
    } catch (const std::exception& e) {
        journal::MuestraError(e);
    }
}

void Form20::closeEvent(QCloseEvent* e) {
    // Progress steps process window events, so a close can arrive in the middle of a phase that
    // still draws on this window.
    if (window::isBusy(this)) {
        e->ignore();
        return;
    }
    window::SaveWindowSize(this, 20);
    QWidget::closeEvent(e);
}
