#include "support/ComoElSistema.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

namespace {

QWindow* ventanaDe(QWidget* w) {
    QWidget* v = w->window();
    v->winId();
    return v->windowHandle();
}

// How long a wait on the window system may take at most.
constexpr int kPlazo = 60000;

// Runs fin once the window system's queue has stayed empty over a few
// rounds of the loop running, each ended by a call posted behind whatever
// the deliveries posted (so that has run too).
void alVaciarse(QObject* dueno, std::function<void()> fin) {
    auto* t = new QTimer(dueno);
    t->setInterval(0);
    auto vueltas = std::make_shared<int>(0);
    auto esperando = std::make_shared<bool>(false);
    auto hecho = std::make_shared<std::function<void()>>(std::move(fin));
    QObject::connect(t, &QTimer::timeout, dueno, [dueno, t, vueltas, esperando, hecho] {
        if (QWindowSystemInterface::windowSystemEventsQueued() > 0) {
            *vueltas = 0;
            return;
        }
        if (*esperando) return;
        *esperando = true;
        QMetaObject::invokeMethod(
            dueno,
            [t, vueltas, esperando, hecho] {
                *esperando = false;
                if (!t->isActive() || QWindowSystemInterface::windowSystemEventsQueued() > 0 || ++*vueltas < 3)
                    return;
                t->stop();
                (*hecho)();
            },
            Qt::QueuedConnection);
    });
    t->start();
    // A queue that never empties ends the wait with a failure that says so,
    // not with the test's time limit.
    QTimer::singleShot(kPlazo, t, [t, hecho] {
        if (!t->isActive()) return;
        ADD_FAILURE() << "the window system's queue had not emptied after " << kPlazo / 1000 << " s: "
                      << QWindowSystemInterface::windowSystemEventsQueued() << " events still queued";
        t->stop();
        (*hecho)();
    });
}

}  // namespace

void ActivarComoElSistema(QWidget* w) {
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::AsynchronousDelivery>(
        ventanaDe(w), Qt::ActiveWindowFocusReason);
}

void ActivarConClic(QWidget* w, QWidget* donde, QPoint en) {
    ActivarComoElSistema(w);
    ClicComoElSistema(donde, en);
}

namespace {

void pulsar(QWidget* donde, QPoint en, Qt::MouseButton boton) {
    QWindow* win = ventanaDe(donde);
    const QPoint local = en.x() < 0 ? donde->rect().center() : en;
    const QPointF enVentana = donde->mapTo(donde->window(), local);
    const QPointF global = donde->mapToGlobal(local);
    // The pointer is where the user clicks before the click arrives: what
    // the window learns at its activation.
    QCursor::setPos(global.toPoint());
    using QWSI = QWindowSystemInterface;
    QWSI::handleMouseEvent<QWSI::AsynchronousDelivery>(win, enVentana, global, boton, boton, QEvent::MouseButtonPress);
    QWSI::handleMouseEvent<QWSI::AsynchronousDelivery>(win, enVentana, global, Qt::NoButton, boton,
                                                       QEvent::MouseButtonRelease);
}

}  // namespace

void ClicComoElSistema(QWidget* donde, QPoint en) { pulsar(donde, en, Qt::LeftButton); }

void DobleClicComoElSistema(QWidget* donde, QPoint en) {
    pulsar(donde, en, Qt::LeftButton);
    pulsar(donde, en, Qt::LeftButton);
}

void ClicDerechoComoElSistema(QWidget* donde, QPoint en) { pulsar(donde, en, Qt::RightButton); }

namespace {

// A point of w no control of it takes a click on, or (-1, -1).
QPoint fueraDeSusControles(QWidget* w) {
    const auto libre = [w](QPoint p) {
        for (QWidget* c = w->childAt(p); c && c != w; c = c->parentWidget())
            if (c->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(c) || qobject_cast<QLabel*>(c) ||
                qobject_cast<QAbstractScrollArea*>(c) || c->contextMenuPolicy() == Qt::CustomContextMenu)
                return false;
        return true;
    };
    for (int y = 2; y < w->height(); y += 8)
        for (int x = 2; x < w->width(); x += 8)
            if (libre(QPoint(x, y))) return QPoint(x, y);
    return QPoint(-1, -1);
}

}  // namespace

void TraerConClic(QWidget* w) {
    const QPoint p = fueraDeSusControles(w->window());
    if (p.x() < 0)
        ActivarComoElSistema(w);
    else
        ActivarConClic(w, w->window(), p);
}

void TeclaComoElSistema(QWidget* w, int key, Qt::KeyboardModifiers m, const QString& texto) {
    using QWSI = QWindowSystemInterface;
    QWindow* win = ventanaDe(w);
    QWSI::handleKeyEvent<QWSI::AsynchronousDelivery>(win, QEvent::KeyPress, key, m, texto);
    QWSI::handleKeyEvent<QWSI::AsynchronousDelivery>(win, QEvent::KeyRelease, key, m, texto);
}

void EntregarEventos() {
    QEventLoop loop;
    alVaciarse(&loop, [&loop] { loop.quit(); });
    loop.exec();
    // Back in the program's own loop, which goes on: the windows left for
    // deletion on its return go (a deletion posted in a nested loop waits a
    // round of it).
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

QList<QTimer*> porVenir(QWidget* w) {
    QList<QTimer*> out;
    for (QTimer* t : w->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (t->isActive() && t->isSingleShot()) out << t;
    return out;
}

}  // namespace

QString EsperarSusTemporizadores(QWidget* w, int limite) {
    QPointer<QWidget> v = w;
    QElapsedTimer reloj;
    reloj.start();
    // One that fires may start another (or the events it queued may).
    while (v && !porVenir(v).isEmpty() && !reloj.hasExpired(limite)) {
        QEventLoop loop;
        QTimer mira;
        mira.setInterval(10);
        QObject::connect(&mira, &QTimer::timeout, &loop, [&] {
            if (!v || porVenir(v).isEmpty() || reloj.hasExpired(limite)) loop.quit();
        });
        mira.start();
        loop.exec();
        if (v) EntregarEventos();
    }
    if (v) {
        QStringList quedan;
        for (const QTimer* t : porVenir(v)) quedan << QStringLiteral("%1 ms").arg(t->interval());
        if (!quedan.isEmpty())
            return QStringLiteral("its timer of %1 had not fired after %2 s").arg(quedan.join(", ")).arg(limite / 1000);
    }
    EntregarEventos();
    return {};
}

void CajasConBucle(std::vector<msgbox::Shown>& boxes, std::deque<int>& answers,
                   std::function<void(const msgbox::Shown&)> alMostrar) {
    msgbox::setAnswerer([&boxes, &answers, alMostrar = std::move(alMostrar)](const msgbox::Shown& s) {
        boxes.push_back(s);
        int respuesta = msgbox::vbOK;
        switch (s.style & 7) {
        case msgbox::vbAbortRetryIgnore: respuesta = msgbox::vbAbort; break;
        case msgbox::vbYesNoCancel:
        case msgbox::vbYesNo: respuesta = msgbox::vbYes; break;
        case msgbox::vbRetryCancel: respuesta = msgbox::vbRetry; break;
        default: break;
        }
        if (!answers.empty()) {
            respuesta = answers.front();
            answers.pop_front();
        }
        if (alMostrar) alMostrar(s);
        // The box the program shows: modal, owned by no window (the one it
        // speaks of may be gone by the time it is answered).
        QDialog caja;
        caja.setWindowTitle(s.title);
        caja.setWindowModality(Qt::ApplicationModal);
        auto* texto = new QLabel(s.text, &caja);
        (new QVBoxLayout(&caja))->addWidget(texto);
        // Answered from inside the box's own loop.
        alVaciarse(&caja, [&caja] { caja.done(QDialog::Accepted); });
        caja.exec();
        return respuesta;
    });
}

}  // namespace testsupport
