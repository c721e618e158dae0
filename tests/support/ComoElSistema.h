#pragma once
// Events as the window system delivers them, and message boxes answered
// from their own loop, for the tests that must meet what a user meets: the
// activation of a window queued with the click that brought it forward
// behind it, both delivered by the event loop; a box that shows modal and
// runs its loop, so that whatever was queued behind reaches the program as
// it would while the box shows.

#include "platform/msgbox.h"

#include <QPoint>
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
void Clic(QWidget* donde, QPoint en = QPoint(-1, -1));
// Runs an event loop until what the window system queued has been
// delivered and what that posted has run, then deletes what was left for
// deletion (as the program's own loop does once control is back in it).
void EntregarEventos();

// From now on every message box is recorded in `boxes`, shows a real modal
// window and waits in its own event loop until everything the window system
// had queued has been delivered to the program, then is answered with the
// front of `answers` (OK or the first button when it is empty). `alMostrar`
// runs as each box shows, before its loop: what the program did before it
// spoke. The fixture's TearDown puts the plain answerer away.
void CajasConBucle(std::vector<msgbox::Shown>& boxes, std::deque<int>& answers,
                   std::function<void(const msgbox::Shown&)> alMostrar = {});

}  // namespace testsupport
