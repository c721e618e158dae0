#pragma once
// Events as the window system delivers them, and message boxes answered
// from their own loop, for the tests that must meet what a user meets: the
// activation of a window queued with the click that brought it forward
// behind it, both delivered by the event loop; a box that shows modal and
// runs its loop, so that whatever was queued behind reaches the program as
// it would while the box shows.

#include "platform/msgbox.h"

#include <QPoint>
#include <QString>
#include <qnamespace.h>
#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace testsupport {

// Queues, as the window system does, the activation of w's window and a
// click (press and release) on `donde` (at its centre, or at `en` in its
// coordinates) behind it. Nothing is delivered until the event loop runs.
void ActivarConClic(QWidget* w, QWidget* donde, QPoint en = QPoint(-1, -1));
// Queues the activation alone.
void ActivarComoElSistema(QWidget* w);
// Queues the click alone: a press into a window the system already holds
// active.
void ClicComoElSistema(QWidget* donde, QPoint en = QPoint(-1, -1));
// Queues two clicks in quick succession, which the window system makes a
// double click; and a click of the right button.
void DobleClicComoElSistema(QWidget* donde, QPoint en = QPoint(-1, -1));
void ClicDerechoComoElSistema(QWidget* donde, QPoint en = QPoint(-1, -1));
// Queues the activation of w's window and a click into it where no control
// takes it (no button, box, list, grid or label: where a user clicks only
// to bring the window forward); the activation alone when there is no such
// place.
void TraerConClic(QWidget* w);
// Queues a key pressed and released in w's window, as the window system
// delivers it: through the shortcuts first, then to the widget that has
// the focus there.
void TeclaComoElSistema(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& texto = {});
// Runs an event loop until what the window system queued has been
// delivered and what that posted has run, then deletes what was left for
// deletion (as the program's own loop does once control is back in it).
void EntregarEventos();

// Runs the event loop until none of w's own single-shot timers (those it
// owns as children) is still to fire: what a window does a moment after it
// is filled or shown, done by the time a user goes on to the next thing.
// Then delivers what they queued. Empty when done; else, once it gave up
// after `limite` ms, what it still waited for.
QString EsperarSusTemporizadores(QWidget* w, int limite = 60000);

// From now on every message box is recorded in `boxes`, shows a real modal
// window and waits in its own event loop until everything the window system
// had queued has been delivered to the program, then is answered with the
// front of `answers` (OK or the first button when it is empty). `alMostrar`
// runs as each box shows, before its loop: what the program did before it
// spoke. The fixture's TearDown puts the plain answerer away.
void CajasConBucle(std::vector<msgbox::Shown>& boxes, std::deque<int>& answers,
                   std::function<void(const msgbox::Shown&)> alMostrar = {});

}  // namespace testsupport
