#include "platform/window.h"

#include "platform/help.h"
#include "platform/settings.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace window {

namespace {

const char* const kApp = "NorvaltaPro";
const char* const kBusy = "norvaltaBusy";
const char* const kOpener = "norvaltaOpener";
const char* const kModal = "norvaltaModal";
const char* const kFrom = "norvaltaOpenedFrom";
// Brought forward by the program, not made active yet.
const char* const kAsked = "norvaltaAskedForward";
// How a working window names the program to the window manager (see
// TransientForProgram), and that the user minimised it.
const char* const kNamed = "norvaltaNamed";
const char* const kUserMinimised = "norvaltaUserMinimised";
const char* const kShownAt = "norvaltaShownAt";

ModalDriver driver;
int modalDepth = 0;
std::vector<std::function<void()>> afterModal;
int held = 0;
std::vector<std::function<void()>> afterHeld;

// Counts one modal showing; the last one to end runs what waited for it
// (or hands it on, while events are held).
struct ModalScope {
    ModalScope() { ++modalDepth; }
    ~ModalScope() {
        if (--modalDepth > 0) return;
        auto pending = std::move(afterModal);
        afterModal.clear();
        for (auto& fn : pending) WhenNoModal(std::move(fn));
    }
};

bool userInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// What a user does while events are held: dropped, as a modal window drops
// what is aimed at the windows it blocks; a modal window shown since (the
// message) gets its own. What the window system had queued by the time the
// hold ends (the click that brought the window forward, delivered once the
// event it came behind has returned) goes the same way: the dropping lasts
// a few rounds of the event loop after the hold.
class Held : public QObject {
public:
    Held() { qApp->installEventFilter(this); }
    void hold() {
        ++generation_;
        modalBefore_ = QApplication::activeModalWidget();
    }
    void release(int rounds) {
        const unsigned g = generation_;
        QMetaObject::invokeMethod(
            this,
            [this, g, rounds] {
                if (g != generation_ || EventsHeld()) return;  // held again meanwhile
                if (rounds > 1) return release(rounds - 1);
                end();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!active_ || !userInput(e->type()) || !e->spontaneous()) return false;
        QWidget* m = QApplication::activeModalWidget();
        if (m && m != modalBefore_) {
            if (o->isWidgetType() && static_cast<QWidget*>(o)->window() == m) return false;
            if (o->isWindowType() && static_cast<QWindow*>(o) == m->windowHandle()) return false;
        }
        return true;
    }

private:
    void end();
    bool active_ = true;
    unsigned generation_ = 0;
    QPointer<QWidget> modalBefore_;
};

Held* holder = nullptr;

void Held::end() {
    active_ = false;
    if (holder == this) holder = nullptr;
    deleteLater();
}

QString key(const char* prefix, int number) { return QString::fromLatin1(prefix) + QString::number(number); }

int readInt(const QString& k) {
    bool ok = false;
    const int v = settings::GetSetting(kApp, "Opciones", k, "0").trimmed().toInt(&ok);
    return ok ? v : 0;
}

QRect screenArea(const QWidget* w) {
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
}

// Quits a local event loop at each hide of the watched window; the loop is
// run again while the window still shows (a minimise hides it too, and a
// minimised window is still up).
class HideWatch : public QObject {
public:
    HideWatch(QWidget* w, QEventLoop* loop) : loop_(loop) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) loop_->quit();
        return false;
    }

private:
    QEventLoop* loop_;
};

// Runs loop until w is hidden (not minimised) or gone.
void RunUntilHidden(QWidget* w, QEventLoop::ProcessEventsFlags flags) {
    QPointer<QWidget> p(w);
    QEventLoop loop;
    HideWatch watch(w, &loop);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    while (p && p->isVisible()) loop.exec(flags);
    if (p) p->removeEventFilter(&watch);
}

// h named as owned by o, unless it is already, or o belongs to h (a loop);
// true when it was named.
bool OwnedBy(QWindow* h, QWindow* o) {
    if (!h || !o || h == o || h->transientParent() == o) return false;
    for (QWindow* t = o; t; t = t->transientParent())
        if (t == h) return false;
    h->setTransientParent(o);
    return true;
}

void GiveFocusBack(QWidget* from, const QWidget* gone);

// The window a modal one is asked from has the focus back when the modal
// one is gone. Meanwhile the modal one counts as one to answer, with or
// without a driver (its owner in the window system is named as it shows).
class Opener {
public:
    explicit Opener(QWidget* w) : w_(w) {
        if (!w->isWindow()) return;
        w->setProperty(kModal, true);
        QWidget* a = Asker(w);
        if (!a) return;
        opener_ = a;
        // Owned by it from the start; as it shows, by the topmost window.
        w->winId();
        QWindow* h = w->windowHandle();
        before_ = h ? h->transientParent() : nullptr;
        set_ = OwnedBy(h, a->windowHandle());
    }
    ~Opener() {
        if (w_) w_->setProperty(kModal, QVariant());
        if (set_ && w_)
            if (QWindow* h = w_->windowHandle()) h->setTransientParent(before_);
        if (!opener_ || !opener_->isVisible()) return;
        QWidget* m = QApplication::activeModalWidget();
        if (m && m != opener_ && !m->isAncestorOf(opener_)) return;
        GiveFocusBack(opener_, w_);
    }
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;

private:
    QPointer<QWidget> w_;
    QPointer<QWidget> opener_;
    QPointer<QWindow> before_;
    bool set_ = false;
};

}  // namespace

Qt::WindowStates StatesNotOffered(const QWidget* w) {
    Qt::WindowStates out;
    if (!w) return out;
    const Qt::WindowFlags f = w->windowFlags();
    if (!(f & Qt::WindowMinimizeButtonHint)) out |= Qt::WindowMinimized;
    if (!(f & Qt::WindowMaximizeButtonHint)) out |= Qt::WindowMaximized | Qt::WindowFullScreen;
    return out;
}

namespace {

xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// A request to the window manager about window id, as a client message to
// the root window.
void askWindowManager(xcb_connection_t* c, xcb_window_t id, const char* type, uint32_t d0 = 0, uint32_t d1 = 0,
                      uint32_t d2 = 0, uint32_t d3 = 0) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = id;
    e.type = atomNamed(c, type);
    e.data.data32[0] = d0;
    e.data.data32[1] = d1;
    e.data.data32[2] = d2;
    e.data.data32[3] = d3;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

bool isShownWindow(const QWidget* w) {
    if (!w || !w->isWindow() || !w->isVisible() || w->isMinimized()) return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
    case Qt::SubWindow:
        return false;
    default:
        return true;
    }
}

// The 32-bit values of a property of a window; empty where it has none.
std::vector<uint32_t> windowValues(xcb_connection_t* c, xcb_window_t id, xcb_atom_t a,
                                   xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY, uint32_t longs = 64) {
    std::vector<uint32_t> out;
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, id, a, type, 0, longs), nullptr);
    if (r && r->format == 32) {
        const auto* d = static_cast<const uint32_t*>(xcb_get_property_value(r));
        out.assign(d, d + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return out;
}

// The 32-bit values of a property of the root window, as the window
// manager keeps it; empty without one.
std::vector<uint32_t> rootValues(xcb_connection_t* c, const char* name, xcb_atom_t type) {
    static std::map<std::string, xcb_atom_t> atoms;
    auto it = atoms.find(name);
    if (it == atoms.end()) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        it = atoms.emplace(name, r ? r->atom : xcb_atom_t(XCB_ATOM_NONE)).first;
        std::free(r);
    }
    if (it->second == XCB_ATOM_NONE) return {};
    return windowValues(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, it->second, type, 4096);
}

// The client windows from the bottom of the window manager's stack up;
// empty without one.
std::vector<xcb_window_t> wmStacking(xcb_connection_t* c) {
    const std::vector<uint32_t> v = rootValues(c, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    return {v.begin(), v.end()};
}

// The change of a window's property an event from the X server tells of;
// none for any other event.
const xcb_property_notify_event_t* propertyNotice(const QByteArray& type, void* message) {
    if (type != "xcb_generic_event_t") return nullptr;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    if ((ev->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return nullptr;
    return reinterpret_cast<const xcb_property_notify_event_t*>(ev);
}

// The window manager says it keeps the property, or answers the request, a.
bool windowManagerSupports(xcb_connection_t* c, xcb_atom_t a) {
    const std::vector<uint32_t> supported = rootValues(c, "_NET_SUPPORTED", XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), a) != supported.end();
}

// Minimised as the window manager keeps it now (the program may not have
// read the change yet); as the program knows it without one.
bool iconicNow(const QWidget* w) {
    xcb_connection_t* c = x11Connection();
    if (!w || !c || !w->internalWinId()) return w && w->isMinimized();
    static const xcb_atom_t wmState = atomNamed(c, "WM_STATE");
    const std::vector<uint32_t> v = windowValues(c, xcb_window_t(w->internalWinId()), wmState, XCB_GET_PROPERTY_TYPE_ANY, 1);
    return !v.empty() && v.front() == 3 /* IconicState */;
}

// Requests the window manager answers in turn, as it comes to them: the
// frame's extents of a window it does not manage, one such window for each.
class InTurn : public QObject, public QAbstractNativeEventFilter {
public:
    InTurn() : QObject(QCoreApplication::instance()) { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~InTurn() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    static InTurn& get() {
        static QPointer<InTurn> one;
        if (!one) one = new InTurn;
        return *one;
    }

    void ask(QObject* context, std::function<void()> fn) {
        xcb_connection_t* c = x11Connection();
        if (!c || !answers(c)) {
            QMetaObject::invokeMethod(context ? context : this, std::move(fn), Qt::QueuedConnection);
            return;
        }
        if (!extents_) extents_ = atomNamed(c, "_NET_FRAME_EXTENTS");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const xcb_window_t probe = xcb_generate_id(c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        pending_.push_back({probe, context, context != nullptr, std::move(fn)});
        ++rounds_;
        askWindowManager(c, probe, "_NET_REQUEST_FRAME_EXTENTS");
        // A window manager that ended meanwhile does not hold the program.
        QTimer::singleShot(10000, this, [this, probe] { done(probe); });
    }

    bool waiting() const { return !pending_.empty(); }
    unsigned long rounds() const { return rounds_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const xcb_property_notify_event_t* p = pending_.empty() ? nullptr : propertyNotice(type, message);
        if (!p || p->atom != extents_ || p->state != XCB_PROPERTY_NEW_VALUE) return false;
        for (const Ask& a : pending_)
            if (a.probe == p->window) {
                // Run once this event is over.
                const xcb_window_t probe = p->window;
                QMetaObject::invokeMethod(this, [this, probe] { done(probe); }, Qt::QueuedConnection);
            }
        return false;
    }

private:
    struct Ask {
        xcb_window_t probe;
        QPointer<QObject> context;
        bool withContext;
        std::function<void()> fn;
    };

    // The window manager says which requests it answers.
    static bool answers(xcb_connection_t* c) {
        static const xcb_atom_t request = atomNamed(c, "_NET_REQUEST_FRAME_EXTENTS");
        return windowManagerSupports(c, request);
    }

    void done(xcb_window_t probe) {
        const auto it = std::find_if(pending_.begin(), pending_.end(), [probe](const Ask& a) { return a.probe == probe; });
        if (it == pending_.end()) return;
        Ask a = std::move(*it);
        pending_.erase(it);
        if (xcb_connection_t* c = x11Connection()) {
            xcb_destroy_window(c, probe);
            xcb_flush(c);
        }
        ++rounds_;
        if (!a.withContext || a.context) a.fn();
    }

    std::vector<Ask> pending_;
    unsigned long rounds_ = 0;
    xcb_atom_t extents_ = XCB_ATOM_NONE;
};

}  // namespace

void AfterWindowManager(QObject* context, std::function<void()> fn) { InTurn::get().ask(context, std::move(fn)); }

bool AwaitingWindowManager() { return InTurn::get().waiting(); }

unsigned long WindowManagerRounds() { return InTurn::get().rounds(); }

namespace {

enum Named { kNamesNone = 0, kNamesGroup = 1, kNamesMain = 2 };

// Whether the window manager keeps a window transient for the program's
// group above the main window and under the window the user raises, as
// openbox and xfwm4 do. Until it shows otherwise it is taken to; one that
// lets the main window over such a window, or keeps such a window over the
// one raised (metacity's line), has the main window named instead.
bool groupKept = true;
QPointer<QWidget> program;

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t id) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!g) return XCB_WINDOW_NONE;
    const xcb_window_t root = g->root;
    std::free(g);
    return root;
}

bool namedByProgram(const QWidget* w) { return w && w->property(kNamed).isValid(); }

}  // namespace

bool TransientForProgram(QWidget* w, const QWidget* mainWindow) {
    if (!w || !w->isWindow()) return false;
    xcb_connection_t* c = x11Connection();
    const QWindow* h = w->windowHandle();
    if (!c || !h || !h->handle()) return false;
    const auto id = xcb_window_t(h->winId());
    const xcb_window_t root = rootOf(c, id);
    if (root == XCB_WINDOW_NONE) return false;
    if (w->isMinimized() && w->property(kUserMinimised).toBool()) {
        // Minimised by the user: no window manager brings it back with
        // another window (openbox with the main window, xfwm4 at a click
        // on it) while it names none.
        xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
        w->setProperty(kNamed, int(kNamesNone));
    } else {
        const bool main = !groupKept && mainWindow && mainWindow->internalWinId() && mainWindow != w;
        const xcb_window_t owner = main ? xcb_window_t(mainWindow->internalWinId()) : root;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
        w->setProperty(kNamed, int(main ? kNamesMain : kNamesGroup));
    }
    xcb_flush(c);
    return true;
}

void Unroll(QWidget* w) {
    xcb_connection_t* c = x11Connection();
    if (!c || !w || !w->isWindow() || !w->internalWinId()) return;
    const auto id = xcb_window_t(w->internalWinId());
    const xcb_atom_t state = atomNamed(c, "_NET_WM_STATE"), shaded = atomNamed(c, "_NET_WM_STATE_SHADED");
    const std::vector<uint32_t> s = windowValues(c, id, state, XCB_ATOM_ATOM);
    if (std::count(s.begin(), s.end(), shaded)) askWindowManager(c, id, "_NET_WM_STATE", 0 /* remove */, shaded, 0, 1 /* the program */);
}

void FollowUserMinimise(QWidget* w, const QEvent* e) {
    if (!w || !e || e->type() != QEvent::WindowStateChange || !w->isWindow() || !namedByProgram(w)) return;
    const Qt::WindowStates before = static_cast<const QWindowStateChangeEvent*>(e)->oldState();
    if (w->isMinimized() && !(before & Qt::WindowMinimized)) {
        // Minimised alone, not with the main window when that takes the
        // working windows down with it: judged once the window manager has
        // reported all it took down, in whatever order it did. While a
        // window to answer is up, one minimised goes with it.
        if (!e->spontaneous() || w == program) return;
        auto alone = [](const QWidget* x) {
            return x->isMinimized() && !(program && (program->isMinimized() || iconicNow(program))) &&
                   !QApplication::activeModalWidget();
        };
        if (!alone(w)) return;
        QPointer<QWidget> p = w;
        AfterWindowManager(w, [p, alone] {
            if (!p || !alone(p) || !iconicNow(p)) return;
            p->setProperty(kUserMinimised, true);
            TransientForProgram(p, program);
        });
    } else if (!w->isMinimized() && (before & Qt::WindowMinimized)) {
        // What was opened from it went down with it and comes back with it.
        for (QWidget* x : QApplication::topLevelWidgets())
            if (x != w && x->isMinimized() && x->isVisible() &&
                x->property(kOpener).value<QPointer<QWidget>>() == w)
                x->setWindowState(x->windowState() & ~Qt::WindowMinimized);
    }
    if (!w->isMinimized() && w->property(kUserMinimised).toBool()) {
        // Brought back, by the user or by its command: above the others.
        w->setProperty(kUserMinimised, QVariant());
        TransientForProgram(w, program);
        if (w->isVisible()) w->raise();
    }
}

std::vector<QWidget*> ShownWindows() {
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isShownWindow(w)) shown.push_back(w);
    std::vector<QWidget*> out;
    if (xcb_connection_t* c = x11Connection()) {
        const std::vector<xcb_window_t> stack = wmStacking(c);
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            for (QWidget* w : shown)
                if (w->internalWinId() && xcb_window_t(w->internalWinId()) == *it) out.push_back(w);
    }
    // Not in the window manager's list (none runs, or it has not taken them
    // yet): the active one first, then in the order they were made.
    QWidget* active = QApplication::activeWindow();
    if (active && std::find(shown.begin(), shown.end(), active) != shown.end() &&
        std::find(out.begin(), out.end(), active) == out.end())
        out.insert(out.begin(), active);
    for (QWidget* w : shown)
        if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
    return out;
}

QWidget* TopmostShown(const QWidget* except) {
    for (QWidget* w : ShownWindows())
        if (!except || (w != except && !except->isAncestorOf(w))) return w;
    return nullptr;
}

QWidget* Asker(const QWidget* except) {
    QWidget* a = QApplication::activeWindow();
    if (isShownWindow(a) && a != except && !(except && except->isAncestorOf(a))) return a;
    return TopmostShown(except);
}

bool ToAnswer(const QWidget* w) {
    return w && (w->testAttribute(Qt::WA_ShowModal) || w->windowModality() != Qt::NonModal || w->property(kModal).toBool());
}

QWidget* OpenerOf(const QWidget* w) {
    if (!w) return nullptr;
    const QPointer<QWidget> o = w->property(kOpener).value<QPointer<QWidget>>();
    return o && o->isVisible() ? o.data() : nullptr;
}

namespace {

// A shown window opened from another is owned by that one, and by the
// program once that one is gone: named now, as the window is shown already.
void nameOwnerNow(QWidget* w) {
    if (!w || !w->isWindow() || !w->isVisible() || ToAnswer(w)) return;
    QWindow* h = w->windowHandle();
    if (!h) return;
    if (QWidget* o = OpenerOf(w); o && o->windowHandle()) {
        h->setTransientParent(o->windowHandle());
        w->setProperty(kNamed, QVariant());
        if (xcb_connection_t* c = x11Connection(); c && h->handle() && o->internalWinId()) {
            const auto owner = xcb_window_t(o->internalWinId());
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(h->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                                XCB_ATOM_WINDOW, 32, 1, &owner);
            xcb_flush(c);
        }
    } else if (program && w != program) {
        h->setTransientParent(nullptr);
        TransientForProgram(w, program);
    }
}

}  // namespace

void SetOpener(QWidget* w, QWidget* opener) {
    if (!w) return;
    w->setProperty(kOpener, QVariant::fromValue(opener && opener != w ? QPointer<QWidget>(opener) : QPointer<QWidget>()));
    nameOwnerNow(w);
}

namespace {

// Owns the windows to answer as they show, hands a window opened from
// another to the program when that one goes, and learns from the window
// manager's stacking how it keeps the program's group.
class Owners : public QObject, public QAbstractNativeEventFilter {
    // Window over, window under.
    using Pairs = std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>>;

public:
    explicit Owners(QWidget* mainWindow) : QObject(mainWindow) {
        program = mainWindow;
        qApp->installEventFilter(this);
        if (xcb_connection_t* c = x11Connection()) {
            stacking_ = atomNamed(c, "_NET_CLIENT_LIST_STACKING");
            active_ = atomNamed(c, "_NET_ACTIVE_WINDOW");
            // The root window's changes of properties reach the program.
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            if (xcb_get_window_attributes_reply_t* a =
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr)) {
                const uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
                std::free(a);
                xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
                xcb_flush(c);
            }
            last_ = wmStacking(c);
            qApp->installNativeEventFilter(this);
        }
    }
    ~Owners() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const xcb_property_notify_event_t* p = propertyNotice(type, message);
        if (!p || !groupKept || (p->atom != stacking_ && p->atom != active_) || looking_) return false;
        looking_ = true;
        QMetaObject::invokeMethod(this, [this] { look(); }, Qt::QueuedConnection);
        return false;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow()) return false;
        if (e->type() == QEvent::Show) {
            fresh_.push_back(w);
            w->setProperty(kShownAt, ++shows_);
            if (ToAnswer(w)) {
                own(w);
            } else if (QWidget* o = OpenerOf(w); o && w->windowHandle() && o->windowHandle()) {
                // Named as it shows: Qt names the parent again as it makes
                // the window shown.
                w->windowHandle()->setTransientParent(o->windowHandle());
            }
        } else if (e->type() == QEvent::Hide) {
            // The windows opened from it are the program's from now on.
            QMetaObject::invokeMethod(
                this,
                [] {
                    for (QWidget* x : QApplication::topLevelWidgets()) {
                        if (!x->isVisible() || ToAnswer(x) || namedByProgram(x) || !x->property(kOpener).isValid())
                            continue;
                        const QPointer<QWidget> o = x->property(kOpener).value<QPointer<QWidget>>();
                        if (o && o->isVisible()) continue;
                        // Shown again as the program's: a window manager
                        // takes a window's new owner as it maps it.
                        SetOpener(x, nullptr);
                        x->hide();
                        x->show();
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    // The show event comes before the native window is mapped: the owner
    // named now is the one the window manager is told. A window asked from
    // one that shows belongs to that one; the topmost window of the program
    // has it only when the asker does not show.
    static void own(QWidget* w) {
        QWindow* h = w->windowHandle();
        if (!h) return;
        QWidget* asker = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        if (QWindow* t = h->transientParent())
            for (QWidget* x : QApplication::topLevelWidgets())
                if (x->windowHandle() == t) asker = x;
        // The main window lies under every working window: one asked from
        // it is owned by the topmost.
        if (asker && asker != w && asker != program && isShownWindow(asker)) {
            OwnedBy(h, asker->windowHandle());
            return;
        }
        if (QWidget* top = TopmostShown(w)) OwnedBy(h, top->windowHandle());
    }

    // Stacking changed: does the window manager keep the group's windows
    // where they belong? The main window raised over one of them, one of
    // them kept over the window the user raised, or a window just shown and
    // made active left under another of them (xfwm4 puts such a window right
    // above the main window) says it does not, once it still holds when the
    // window manager has dealt with all it was asked before (a raise of the
    // window that should be on top among them).
    void look() {
        looking_ = false;
        xcb_connection_t* c = x11Connection();
        if (!c || !groupKept) return;
        const std::vector<xcb_window_t> now = wmStacking(c);
        QWidget* active = QApplication::activeWindow();
        QWidget* m = program;
        auto group = [](const QWidget* x) {
            return x->property(kNamed).toInt() == kNamesGroup && isShownWindow(x) &&
                   !(x->windowFlags() & Qt::WindowStaysOnTopHint);
        };
        Pairs suspects;
        auto suspect = [&suspects](QWidget* over, QWidget* under) { suspects.push_back({over, under}); };
        const auto activeId = activeWindow(c);
        for (auto it = fresh_.begin(); it != fresh_.end();) {
            QWidget* w = *it;
            if (!w || !w->isVisible()) {
                it = fresh_.erase(it);
                continue;
            }
            if (!w->internalWinId() || xcb_window_t(w->internalWinId()) != activeId) {
                ++it;
                continue;
            }
            it = fresh_.erase(it);
            if (!group(w)) continue;
            // Under one shown before it.
            for (QWidget* x : QApplication::topLevelWidgets())
                if (x != w && group(x) && at(now, x) > at(now, w) && at(now, w) >= 0 &&
                    x->property(kShownAt).toULongLong() < w->property(kShownAt).toULongLong()) {
                    suspect(x, w);
                    raiseAsUser(c, w);
                }
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == m || !group(w)) continue;
            const int wb = at(last_, w), wn = at(now, w);
            if (wb < 0 || wn < 0) continue;
            if (m && active == m) {
                // The main window went up over it, and it went down past
                // nothing else (a window lowered goes under the main window
                // where a window manager lets it).
                const int mb = at(last_, m), mn = at(now, m);
                bool alone = true;
                for (QWidget* x : QApplication::topLevelWidgets()) {
                    const int xb = at(last_, x), xn = at(now, x);
                    if (x != w && x != m && xb >= 0 && xn >= 0 && xb < wb && xn > wn) alone = false;
                }
                if (alone && mb >= 0 && mn >= 0 && mb < wb && mn > wn) suspect(m, w);
            }
            if (active && active != w && active != m && isShownWindow(active) && namedByProgram(active) &&
                active->property(kNamed).toInt() != kNamesNone) {
                const int ab = at(last_, active), an = at(now, active);
                if (ab < 0 || an < 0 || !(ab < wb && an < wn)) continue;
                // It went up past another window, and not past this one.
                for (QWidget* x : QApplication::topLevelWidgets()) {
                    const int xb = at(last_, x), xn = at(now, x);
                    if (x != w && x != active && xb >= 0 && xn >= 0 && ab < xb && an > xn) suspect(w, active);
                }
            }
        }
        last_ = now;
        // Judged once the window manager has dealt with all it was asked
        // before (the raise of the window that should be on top among them,
        // what the user did): a sign seen halfway through its answer is none.
        if (!suspects.empty()) AfterWindowManager(this, [this, suspects] { judge(suspects); });
    }

    static int at(const std::vector<xcb_window_t>& s, const QWidget* x) {
        if (!x || !x->internalWinId()) return -1;
        const auto it = std::find(s.begin(), s.end(), xcb_window_t(x->internalWinId()));
        return it == s.end() ? -1 : int(it - s.begin());
    }

    // Raised as a pager raises a window: a window manager may leave a
    // program's own raise, or the activation of the active window, undone.
    static void raiseAsUser(xcb_connection_t* c, const QWidget* w) {
        askWindowManager(c, xcb_window_t(w->internalWinId()), "_NET_RESTACK_WINDOW", 2, XCB_WINDOW_NONE,
                         XCB_STACK_MODE_ABOVE);
    }

    // What was suspected still holds: the window manager does not keep the
    // group's windows so.
    void judge(const Pairs& suspects) {
        xcb_connection_t* c = x11Connection();
        if (!c || !groupKept) return;
        const std::vector<xcb_window_t> now = wmStacking(c);
        bool kept = true;
        for (const auto& [over, under] : suspects)
            if (over && under && isShownWindow(over) && isShownWindow(under) && at(now, under) >= 0 &&
                at(now, over) > at(now, under))
                kept = false;
        if (kept) return;
        groupKept = false;
        fresh_.clear();
        // Taken again by the window manager under their new owner: one may
        // read a window's owner only as it takes it (xfwm4).
        std::vector<QPointer<QWidget>> again;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->property(kNamed).toInt() != kNamesGroup) continue;
            TransientForProgram(w, program);
            // Not under a window to answer, whose wait it would disturb.
            if (isShownWindow(w) && !ToAnswer(w) && !QApplication::activeModalWidget()) again.push_back(w);
        }
        // The one the user is at (as the window manager says) stays on top.
        QWidget* active = QApplication::activeWindow();
        const auto activeId = activeWindow(c);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->internalWinId() && xcb_window_t(w->internalWinId()) == activeId) active = w;
        QPointer<QWidget> last = active && active != program && namedByProgram(active) ? active : nullptr;
        // Once the window manager has taken the new owners.
        AfterWindowManager(this, [again, last] { mapAgain(again, last); });
    }

    // The windows mapped again, the one the user is at last, on top, as a
    // window manager places a window it maps (it may keep an old one where
    // it was). None the user has minimised meanwhile, as the window manager
    // says: it stays so.
    static void mapAgain(std::vector<QPointer<QWidget>> again, const QPointer<QWidget>& last) {
        std::stable_partition(again.begin(), again.end(), [&last](const QPointer<QWidget>& w) { return w != last; });
        for (const QPointer<QWidget>& w : again)
            if (w && isShownWindow(w) && !w->property(kUserMinimised).toBool() &&
                w->property(kNamed).toInt() == kNamesMain && !iconicNow(w)) {
                w->hide();
                if (w) w->show();
            }
        if (last && isShownWindow(last)) {
            last->raise();
            last->activateWindow();
        }
    }

    xcb_window_t activeWindow(xcb_connection_t* c) const {
        const std::vector<uint32_t> v =
            windowValues(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, active_, XCB_ATOM_WINDOW, 1);
        return v.empty() ? xcb_window_t(XCB_WINDOW_NONE) : xcb_window_t(v.front());
    }

    xcb_atom_t stacking_ = XCB_ATOM_NONE;
    xcb_atom_t active_ = XCB_ATOM_NONE;
    std::vector<xcb_window_t> last_;
    std::vector<QPointer<QWidget>> fresh_;
    bool looking_ = false;
    qulonglong shows_ = 0;
};

}  // namespace

QObject* KeepOwners(QWidget* mainWindow) { return new Owners(mainWindow); }

namespace {

// True while the window manager shows the desktop, every window hidden.
bool showingDesktop() {
    xcb_connection_t* c = x11Connection();
    if (!c) return false;
    const std::vector<uint32_t> v = rootValues(c, "_NET_SHOWING_DESKTOP", XCB_ATOM_CARDINAL);
    return !v.empty() && v.front() != 0;
}

// A window to answer that the window manager minimises (its button, a
// pager, or its owner's minimise taking it along) is shown again at once:
// the program waits on it, and no other window of the program takes input
// while it is up. "Show desktop" hides it with the rest and brings it back
// with them.
class AnswerStaysUp : public QObject {
public:
    AnswerStaysUp() : QObject(QCoreApplication::instance()) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::WindowStateChange || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || !w->isVisible() || !w->isMinimized() || !ToAnswer(w)) return false;
        if (static_cast<const QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized) return false;
        if (showingDesktop()) return false;
        QPointer<QWidget> p(w);
        QMetaObject::invokeMethod(
            w,
            [p] {
                if (!p || !p->isVisible() || !p->isMinimized()) return;
                p->setWindowState(p->windowState() & ~Qt::WindowMinimized);
                p->raise();
                p->activateWindow();
            },
            Qt::QueuedConnection);
        return false;
    }
};

// A window the focus can be given to and that the window manager stacks
// with the others: not a tool window, nor one kept above every window.
bool ordinaryWindow(const QWidget* w) {
    if (!isShownWindow(w) || (w->windowFlags() & Qt::WindowStaysOnTopHint)) return false;
    return w->windowType() == Qt::Window || w->windowType() == Qt::Dialog;
}

// from has the focus back once gone has gone; unless the window manager keeps
// another window of the program above it (it keeps a window's own windows
// above it, whatever raises it): then the one on top has it, so that the
// next keys go to the window the user sees.
void GiveFocusBack(QWidget* from, const QWidget* gone) {
    // A window brought forward from the one gone, which the window manager
    // has not made active yet (a dialog that shows its result and closes),
    // keeps the focus it was given.
    for (QWidget* k : QApplication::topLevelWidgets())
        if (gone && k != gone && k->property(kAsked).toBool() &&
            k->property(kFrom).value<QPointer<QWidget>>() == gone && ordinaryWindow(k)) {
            k->raise();
            k->activateWindow();
            return;
        }
    QWidget* to = from;
    const std::vector<xcb_window_t> stack = x11Connection() ? wmStacking(x11Connection()) : std::vector<xcb_window_t>();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        QWidget* t = nullptr;
        for (QWidget* k : QApplication::topLevelWidgets())
            if (k->internalWinId() && xcb_window_t(k->internalWinId()) == *it) t = k;
        if (!t || t == gone || (gone && gone->isAncestorOf(t)) || !isShownWindow(t)) continue;
        if (t == from) break;
        if (ordinaryWindow(t)) {
            to = t;
            break;
        }
    }
    to->raise();
    to->activateWindow();
}

// When the active window goes (closed or hidden), the focus goes back to the
// window it was opened from (one shown through ShowModal gives it back on
// its own way out).
class FocusBack : public QObject {
public:
    FocusBack() : QObject(QCoreApplication::instance()) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow()) return false;
        switch (e->type()) {
        case QEvent::Show:
            if (!e->spontaneous() && isShownWindow(w)) {
                QWidget* a = QApplication::activeWindow();
                w->setProperty(kFrom, QVariant::fromValue(a && a != w && isShownWindow(a) ? QPointer<QWidget>(a)
                                                                                       : QPointer<QWidget>()));
            }
            break;
        case QEvent::Hide:
            // The window the user was in last (a close from the window
            // manager may take the focus from it first).
            if (!e->spontaneous() && !w->property(kModal).toBool() &&
                (w == QApplication::activeWindow() || (!QApplication::activeWindow() && w == last_))) {
                QWidget* from = OpenerOf(w);
                if (!from) from = w->property(kFrom).value<QPointer<QWidget>>();
                QWidget* m = QApplication::activeModalWidget();
                if (from && isShownWindow(from) && (!m || m == from || m->isAncestorOf(from))) GiveFocusBack(from, w);
            }
            break;
        case QEvent::WindowActivate:
            last_ = w;
            for (QWidget* k : QApplication::topLevelWidgets()) k->setProperty(kAsked, QVariant());
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> last_;
};

void keepAnswersUp() {
    new AnswerStaysUp;
    new FocusBack;
}
Q_COREAPP_STARTUP_FUNCTION(keepAnswersUp)

// The window w belongs to (the one it was opened from, or its owner in the
// window system) is minimised.
bool ownerMinimised(const QWidget* w) {
    const QPointer<QWidget> o = w->property(kOpener).value<QPointer<QWidget>>();
    if (o && (o->isMinimized() || iconicNow(o))) return true;
    const QWindow* t = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    for (const QWidget* x : QApplication::topLevelWidgets())
        if (t && x != w && x->windowHandle() == t && (x->isMinimized() || iconicNow(x))) return true;
    return false;
}

}  // namespace

void BringForward(QWidget* w) {
    if (!w) return;
    QWidget* a = QApplication::activeWindow();
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    Unroll(w);
    w->show();
    w->raise();
    w->activateWindow();
    if (a && a != w && isShownWindow(a) && !a->isAncestorOf(w)) {
        w->setProperty(kFrom, QVariant::fromValue(QPointer<QWidget>(a)));
        w->setProperty(kAsked, true);
    }
}

namespace {

// A window without a maximise box that the program maximises itself (its
// design state), marked as it shows so.
const char* const kMaximisesItself = "norvaltaMaximisesItself";

bool maximisesItself(const QWidget* w) { return w && w->property(kMaximisesItself).toBool(); }

// Lets the window manager maximise a window, or no longer, in the Motif
// functions it reads (some maximise only a window that lets them, and may
// offer a button for it meanwhile); Qt's flags, and so the buttons the
// window asked for, stay as they are.
void offerMaximise(xcb_connection_t* c, xcb_window_t id, bool offer) {
    constexpr uint32_t kFunctions = 1, kAll = 1, kMaximize = 16;
    const xcb_atom_t hints = atomNamed(c, "_MOTIF_WM_HINTS");
    std::vector<uint32_t> v = windowValues(c, id, hints, hints, 5);
    // No functions named: all of them are allowed.
    if (v.size() < 5 || !(v[0] & kFunctions)) return;
    // With "all" set, the functions named are the ones left out.
    const bool offered = bool(v[1] & kMaximize) != bool(v[1] & kAll);
    if (offered == offer) return;
    v[1] ^= kMaximize;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, hints, hints, 32, 5, v.data());
    xcb_flush(c);
}

// metacity maximises a window of a dialog's kind only as it maps it: while
// the maximise is asked again, the window is named an ordinary one, and its
// own kind again once it is maximised.
void ordinaryWhileAsked(xcb_connection_t* c, QWidget* w, bool asked) {
    static const char* const kKind = "norvaltaKindBefore";
    const auto id = xcb_window_t(w->internalWinId());
    const xcb_atom_t type = atomNamed(c, "_NET_WM_WINDOW_TYPE");
    QByteArray kind = w->property(kKind).toByteArray();
    if (!asked) {
        if (kind.isEmpty()) return;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, uint32_t(kind.size() / 4), kind.constData());
        w->setProperty(kKind, QVariant());
        xcb_flush(c);
        return;
    }
    if (!kind.isEmpty()) return;
    const xcb_atom_t normal = atomNamed(c, "_NET_WM_WINDOW_TYPE_NORMAL");
    const std::vector<uint32_t> now = windowValues(c, id, type, XCB_ATOM_ATOM, 16);
    if (now.empty() || now.front() == normal) return;
    kind = QByteArray(reinterpret_cast<const char*>(now.data()), int(now.size() * 4));
    w->setProperty(kKind, kind);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &normal);
    xcb_flush(c);
}

// The window manager maximises a window that maximises itself as it maps
// it, and again each time it shows it otherwise (its own un-maximise, a
// request it let go, a maximised state without the size): it is let to
// while it is asked, and no longer once it has done so.
class MaximisedItself : public QObject, public QAbstractNativeEventFilter {
public:
    MaximisedItself() : QObject(QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const xcb_property_notify_event_t* p = propertyNotice(type, message);
        xcb_connection_t* c = x11Connection();
        if (!p || !c) return false;
        if (!netState_) {
            netState_ = atomNamed(c, "_NET_WM_STATE");
            wmState_ = atomNamed(c, "WM_STATE");
        }
        if (p->atom != netState_ && p->atom != wmState_) return false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (maximisesItself(w) && w->internalWinId() && xcb_window_t(w->internalWinId()) == p->window) {
                QPointer<QWidget> q = w;
                QMetaObject::invokeMethod(this, [this, q] { look(q); }, Qt::QueuedConnection);
            }
        return false;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        QWidget* w = o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr;
        if (!w || !w->isWindow()) return false;
        if (e->type() == QEvent::Show && !e->spontaneous()) {
            const bool itself = (StatesNotOffered(w) & Qt::WindowMaximized) && (w->windowState() & Qt::WindowMaximized);
            w->setProperty(kMaximisesItself, itself ? QVariant(true) : QVariant());
            for (const char* k : {kMaximiseAsked, kAnswered, kFilled}) w->setProperty(k, QVariant());
            // Before the window is mapped, where the window manager maximises
            // only a window that lets it as it maps it.
            if (xcb_connection_t* c = x11Connection(); itself && c && w->internalWinId() && offerAtMap_)
                offerMaximise(c, xcb_window_t(w->internalWinId()), true);
        } else if (e->type() == QEvent::WindowStateChange && e->spontaneous() && maximisesItself(w) &&
                   !(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) && !x11Connection()) {
            // No window manager to read: as the window system says.
            QPointer<QWidget> q = w;
            QMetaObject::invokeMethod(this, [q] {
                if (q && q->isVisible() && !(q->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
                    q->setWindowState(q->windowState() | Qt::WindowMaximized);
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static constexpr const char* kMaximiseAsked = "norvaltaMaximiseAsked";
    static constexpr const char* kAnswered = "norvaltaMaximiseAnswered";
    static constexpr const char* kFilled = "norvaltaMaximiseFilled";
    // Asked this many times in a row without it, the window manager is left
    // to keep the window as it does.
    static constexpr int kTimes = 5;

    // What the window manager shows of w, once it has answered what was
    // asked before: maximised and filling its screen's work area, or asked
    // again.
    void look(QWidget* w) {
        xcb_connection_t* c = x11Connection();
        if (!c || !w || !w->isVisible() || !maximisesItself(w) || !w->internalWinId()) return;
        const auto id = xcb_window_t(w->internalWinId());
        const std::vector<uint32_t> mapped = windowValues(c, id, wmState_);
        if (mapped.empty() || mapped.front() != 1 /* NormalState */) return;
        const std::vector<uint32_t> s = windowValues(c, id, netState_);
        const xcb_atom_t vert = atomNamed(c, "_NET_WM_STATE_MAXIMIZED_VERT"), horz = atomNamed(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
        const bool state = std::count(s.begin(), s.end(), vert) && std::count(s.begin(), s.end(), horz);
        if (state && fills(c, w)) {
            w->setProperty(kMaximiseAsked, QVariant());
            w->setProperty(kFilled, true);
            offerMaximise(c, id, false);
            ordinaryWhileAsked(c, w, false);
            return;
        }
        if (waiting_) return;
        if (!w->property(kAnswered).toBool()) return answerAfter();
        const int asked = w->property(kMaximiseAsked).toInt();
        if (asked >= kTimes) return;
        // Mapped with the maximised state but not its size: the window
        // manager wants the maximise let before the map, as each such window
        // maps from now on. (One that lets it then keeps offering the button
        // for good, so a map-time maximise merely lost is not taken for it.)
        if (asked == 0 && state && !w->property(kFilled).toBool()) offerAtMap_ = true;
        w->setProperty(kMaximiseAsked, asked + 1);
        offerMaximise(c, id, true);
        ordinaryWhileAsked(c, w, true);
        // A maximised state without the size is taken away first.
        if (state) askWindowManager(c, id, "_NET_WM_STATE", 0 /* remove */, vert, horz, 1 /* the program */);
        askWindowManager(c, id, "_NET_WM_STATE", 1 /* add */, vert, horz, 1);
        answerAfter();
    }

    // The frame on the whole of the screen's work area (a few pixels either
    // way).
    bool fills(xcb_connection_t* c, const QWidget* w) {
        const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!screen) return true;
        const auto id = xcb_window_t(w->internalWinId());
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
        xcb_translate_coordinates_reply_t* t =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
        QRect frame;
        if (g && t) frame = QRect(t->dst_x, t->dst_y, g->width, g->height);
        std::free(g);
        std::free(t);
        const std::vector<uint32_t> e = windowValues(c, id, atomNamed(c, "_NET_FRAME_EXTENTS"));
        if (e.size() == 4) frame.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
        // In the screen's pixels, as the X server has them.
        const QRect area(screen->availableGeometry().topLeft() * screen->devicePixelRatio(),
                         screen->availableGeometry().size() * screen->devicePixelRatio());
        auto near = [](int a, int b) { return std::abs(a - b) <= 4; };
        return near(frame.left(), area.left()) && near(frame.top(), area.top()) && near(frame.right(), area.right()) &&
               near(frame.bottom(), area.bottom());
    }

    // Each window looked at again once the window manager has dealt with
    // all it was asked before.
    void answerAfter() {
        waiting_ = true;
        AfterWindowManager(this, [this] {
            waiting_ = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (maximisesItself(w)) {
                    w->setProperty(kAnswered, true);
                    look(w);
                }
        });
    }

    xcb_atom_t netState_ = XCB_ATOM_NONE;
    xcb_atom_t wmState_ = XCB_ATOM_NONE;
    bool waiting_ = false;
    // The window manager maximises a window as it maps it only when the
    // window lets it (xfwm4); until it shows so, it is taken to anyway.
    bool offerAtMap_ = false;
};

void keepMaximised() { new MaximisedItself; }
Q_COREAPP_STARTUP_FUNCTION(keepMaximised)

}  // namespace

bool RefuseStateNotOffered(QWidget* w, const QEvent* e) {
    if (!w || !e || e->type() != QEvent::WindowStateChange || !e->spontaneous() || !w->isWindow()) return false;
    const Qt::WindowStates before = static_cast<const QWindowStateChangeEvent*>(e)->oldState();
    const Qt::WindowStates notOffered = StatesNotOffered(w);
    // What the change added that the window does not offer; a window that
    // maximises itself is kept so elsewhere (MaximisedItself).
    Qt::WindowStates refused = notOffered & w->windowState() & ~before;
    if (maximisesItself(w)) refused &= ~Qt::WindowMaximized;
    // A window minimised with the window it belongs to comes back with it.
    if ((refused & Qt::WindowMinimized) && ownerMinimised(w)) refused &= ~Qt::WindowMinimized;
    if (!refused) return false;
    // Undone once the window manager has reported the whole of its change
    // (the owner's minimise may reach the program after this one): the
    // state it was in.
    QPointer<QWidget> p = w;
    AfterWindowManager(
        w,
        [p, before, refused] {
            if (!p) return;
            Qt::WindowStates undo = refused;
            if ((undo & Qt::WindowMinimized) && ownerMinimised(p)) undo &= ~Qt::WindowMinimized;
            if (p->windowState() & undo) p->setWindowState(before);
        });
    return true;
}

void SaveWindowSize(const QWidget* w, int number, MaximisedSize maximised) {
    if (!w) return;
    QString wf, hf;
    if (w->isMaximized() &&
        (maximised == MaximisedSize::Always || !(StatesNotOffered(w) & Qt::WindowMaximized))) {
        wf = hf = "-1";
    } else {
        const QSize s = w->isMinimized() || w->isMaximized() ? w->normalGeometry().size() : w->size();
        wf = QString::number(ToTwips(s.width()));
        hf = QString::number(ToTwips(s.height()));
    }
    settings::SaveSetting(kApp, "Opciones", key("WF", number), wf);
    settings::SaveSetting(kApp, "Opciones", key("HF", number), hf);
}

void ApplyWindowSize(QWidget* w, int number, SavedSize sides) {
    if (!w) return;
    // A fixed border only keeps the user from dragging the size: the saved
    // one still applies, and stays fixed. Having no maximise box, it is
    // never maximised, nor is any other window without one.
    const bool fixed = w->minimumSize() == w->maximumSize();
    const int wf = readInt(key("WF", number));
    const int hf = readInt(key("HF", number));
    if (wf == -1 || hf == -1) {
        if (!fixed && !(StatesNotOffered(w) & Qt::WindowMaximized))
            w->setWindowState(w->windowState() | Qt::WindowMaximized);
        return;
    }
    const QRect area = screenArea(w);
    const bool width = wf > 0 && ToPixels(wf) <= area.width();
    const bool height = hf > 0 && ToPixels(hf) <= area.height();
    if (sides == SavedSize::Pair && !(width && height)) return;
    QSize s = w->size();
    if (width) s.setWidth(ToPixels(wf));
    if (height) s.setHeight(ToPixels(hf));
    if (s == w->size()) return;
    if (fixed) w->setFixedSize(s);
    else w->resize(s);
}

QRect WithinArea(const QRect& geometry, const QMargins& frame, const QRect& area) {
    QRect g = geometry;
    g.setWidth(std::max(1, std::min(g.width(), area.width() - frame.left() - frame.right())));
    g.setHeight(std::max(1, std::min(g.height(), area.height() - frame.top() - frame.bottom())));
    // Past the right or the bottom edge back onto the area; a window larger
    // than the area all the same keeps its top left corner on it.
    const int x = std::max(area.left() + frame.left(),
                           std::min(g.left(), area.left() + area.width() - frame.right() - g.width()));
    const int y = std::max(area.top() + frame.top(),
                           std::min(g.top(), area.top() + area.height() - frame.bottom() - g.height()));
    g.moveTo(x, y);
    return g;
}

void KeepOnScreen(QWidget* w, const QRect& area) {
    if (!w || !w->isWindow()) return;
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
    const QRect a = area.isNull() ? screenArea(w) : area;
    const QRect g = w->geometry(), fg = w->frameGeometry();
    const QMargins frame(g.left() - fg.left(), g.top() - fg.top(), fg.right() - g.right(), fg.bottom() - g.bottom());
    QRect in = WithinArea(g, frame, a);
    if (in.size() != g.size()) {
        if (w->minimumSize() == w->maximumSize()) w->setFixedSize(in.size().expandedTo(w->minimumSizeHint()));
        else w->resize(in.size());
        // Not below its minimum: placed again at the size it took.
        in = WithinArea(QRect(g.topLeft(), w->size()), frame, a);
    }
    // A window's position is that of its frame.
    if (in.topLeft() != g.topLeft()) w->move(in.topLeft() - QPoint(frame.left(), frame.top()));
}

namespace {

// Keeps each window on its screen as it is shown. The window manager frames
// a window some time after show() and may move it as it does: the framed
// window is placed again once, when the window manager says what its frame
// is (on a busy machine that can be long after the show). Where it says no
// such thing, the frame is looked at a few times a second, for two seconds.
class OnScreen : public QObject, public QAbstractNativeEventFilter {
public:
    explicit OnScreen(QObject* parent) : QObject(parent) {
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }
    ~OnScreen() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const xcb_property_notify_event_t* p = framing_.empty() ? nullptr : propertyNotice(type, message);
        if (!p || p->atom != extents_ || p->state != XCB_PROPERTY_NEW_VALUE) return false;
        for (auto it = framing_.begin(); it != framing_.end(); ++it)
            if (*it && (*it)->internalWinId() && xcb_window_t((*it)->internalWinId()) == p->window) {
                // Once Qt has taken the new frame in.
                QPointer<QWidget> w = *it;
                framing_.erase(it);
                QMetaObject::invokeMethod(this, [w] {
                    if (w && w->isVisible()) KeepOnScreen(w);
                }, Qt::QueuedConnection);
                break;
            }
        return false;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow()) return false;
        switch (w->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::Desktop:
        case Qt::SubWindow:
        case Qt::ForeignWindow:
            return false;
        default:
            break;
        }
        KeepOnScreen(w);
        watchFrame(w);
        return false;
    }

private:
    void watchFrame(QWidget* w) {
        // A window placed again by its own show handling is brought back too.
        QPointer<QWidget> p(w);
        QTimer::singleShot(0, this, [p] {
            if (p && p->isVisible()) KeepOnScreen(p);
        });
        xcb_connection_t* c = x11Connection();
        if (!c) return;
        if (!extents_) extents_ = atomNamed(c, "_NET_FRAME_EXTENTS");
        if (windowManagerSupports(c, extents_)) {
            std::erase_if(framing_, [w](const QPointer<QWidget>& x) { return !x || x == w || !x->isVisible(); });
            framing_.push_back(p);
            return;
        }
        auto* t = new QTimer(this);
        t->setInterval(100);
        auto rounds = std::make_shared<int>(0);
        connect(t, &QTimer::timeout, this, [p, t, rounds] {
            const bool framed = p && p->frameGeometry() != p->geometry();
            if (framed && p->isVisible()) KeepOnScreen(p);
            if (framed || !p || !p->isVisible() || ++*rounds >= 20) {
                t->stop();
                t->deleteLater();
            }
        });
        t->start();
    }

    xcb_atom_t extents_ = XCB_ATOM_NONE;
    // Shown, and not framed yet.
    std::vector<QPointer<QWidget>> framing_;
};

}  // namespace

QObject* KeepWindowsOnScreen() { return new OnScreen(qApp); }

void FixedBorder(QWidget* w, int widthTwips, int heightTwips) {
    if (!w) return;
    if (widthTwips > 0 && heightTwips > 0) w->resize(ToPixels(widthTwips), ToPixels(heightTwips));
    Qt::WindowFlags f = w->windowFlags();
    const bool closes = !(f & Qt::CustomizeWindowHint) || (f & Qt::WindowCloseButtonHint);
    f &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowFullscreenButtonHint);
    f |= Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (closes) f |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    w->setWindowFlags(f);
    w->setFixedSize(w->size());
}

BusyGuard::BusyGuard(QWidget* w) : window_(w ? w->window() : nullptr) {
    if (window_) window_->setProperty(kBusy, window_->property(kBusy).toInt() + 1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyGuard::~BusyGuard() {
    QApplication::restoreOverrideCursor();
    if (window_) window_->setProperty(kBusy, std::max(0, window_->property(kBusy).toInt() - 1));
}

bool isBusy(const QWidget* w) { return w && w->window()->property(kBusy).toInt() > 0; }

void setModalDriver(ModalDriver d) { driver = std::move(d); }

int ModalDepth() { return modalDepth; }

void WhenNoModal(std::function<void()> fn) {
    if (held > 0) afterHeld.push_back(std::move(fn));
    else if (modalDepth == 0) fn();
    else afterModal.push_back(std::move(fn));
}

HoldEvents::HoldEvents() {
    if (held++ > 0 || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (!holder) holder = new Held;
    holder->hold();
}

HoldEvents::~HoldEvents() {
    if (--held > 0) return;
    if (holder) holder->release(3);
    auto pending = std::move(afterHeld);
    afterHeld.clear();
    if (pending.empty()) return;
    // Posted: run by the event loop once the event being delivered now (the
    // activation, the click) has reached every handler.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [pending = std::move(pending)]() mutable {
            for (auto& fn : pending) WhenNoModal(std::move(fn));
        },
        Qt::QueuedConnection);
}

bool EventsHeld() { return held > 0; }

void DoEvents() {
    if (held == 0) QCoreApplication::processEvents();
}

int ShowModal(QWidget* w) {
    if (!w) return 0;
    ModalScope scope;
    QPointer<QWidget> p(w);
    Opener opener(w);
    auto* dlg = qobject_cast<QDialog*>(w);
    if (driver) {
        if (dlg) dlg->setResult(0);
        w->show();
        ModalDriver d = driver;  // the driver may replace itself
        d(w);
        if (!p) return 0;
        if (p->isVisible()) p->hide();
        return dlg ? dlg->result() : 0;
    }
    if (unattended()) {
        qWarning("Modal window without a driver: %s", qPrintable(w->objectName()));
        return 0;
    }
    // Open as a working window: hidden first, a window's modality takes only
    // as it shows.
    if (w->isVisible()) w->hide();
    if (dlg) return dlg->exec();
    // Modal until it is closed: its modality is given back once it is hidden
    // (a window whose modality changes while it shows stays blocking).
    const Qt::WindowModality before = w->windowModality();
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    RunUntilHidden(w, QEventLoop::DialogExec);
    if (p) p->setWindowModality(before);
    return 0;
}

void WaitHidden(QWidget* w) {
    if (!w || !w->isVisible() || unattended()) return;
    RunUntilHidden(w, QEventLoop::AllEvents);
}

InputBoxDialog::InputBoxDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Norvalta");
    Label1.setWordWrap(true);
    Label1.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Command1.setText("Aceptar");
    Command2.setText("Cancelar");
    Command3.setText("Ay&uda");
    Command1.setDefault(true);
    Command3.hide();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(&Command1);
    buttons->addWidget(&Command2);
    buttons->addWidget(&Command3);
    buttons->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(&Label1, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(&Text1, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    Label1.setMinimumSize(ToPixels(4500), ToPixels(900));
    connect(&Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(&Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(&Command3, &QPushButton::clicked, this, [this] { help::ShowHelp(helpFile, helpContext); });
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, const QString& helpFile,
                 int helpContext, QWidget* parent) {
    InputBoxDialog box(parent);
    if (!title.isEmpty()) box.setWindowTitle(title);
    box.Label1.setText(prompt);
    box.Text1.setText(defaultText);
    box.Text1.selectAll();
    box.helpFile = helpFile;
    box.helpContext = helpContext;
    box.Command3.setVisible(!helpFile.isEmpty() || helpContext != 0);
    box.Text1.setFocus();
    return ShowModal(&box) == QDialog::Accepted ? box.Text1.text() : QString();
}

bool unattended() { return !driver && QGuiApplication::platformName() == u"offscreen"; }

}  // namespace window
