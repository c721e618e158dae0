#include "shell/forms.h"

#include "platform/window.h"
#include "shell/Vinculo.h"

#include <QPushButton>
#include <QWindow>

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>

namespace forms {
namespace detail {

std::vector<Entry>& registry() {
    static std::vector<Entry> r;
    return r;
}

static void prune() {
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [](const Entry& e) { return e.widget.isNull(); }), r.end());
}

QWidget* find(std::type_index t) {
    prune();
    for (const Entry& e : registry())
        if (e.type == t) return e.widget.data();
    return nullptr;
}

static int numberFromClass(const char* className) {
    static const QRegularExpression re(QStringLiteral("(?:^|::)form(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(className));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The class name as the compiler knows it, for a window without Q_OBJECT.
static QByteArray typeName(std::type_index t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    QByteArray name = status == 0 && d ? QByteArray(d) : QByteArray(t.name());
    std::free(d);
    return name;
}

static QPointer<QWidget>& owner() {
    static QPointer<QWidget> o;
    return o;
}

// The flags of a window owned by another: a window of its own, of the kind
// it was made as.
static Qt::WindowFlags owned(Qt::WindowFlags f) {
    return (f & Qt::WindowType_Mask) == Qt::Widget ? f | Qt::Window : f;
}

// A window loaded while the main window lives, still its child.
static bool ownedByMain(const QWidget* w) {
    const QWidget* o = owner();
    return o && w->parentWidget() == o && w->isWindow();
}

// A window to answer, or one opened from another, is of a dialog's kind,
// which the window system names the window it belongs to.
static bool ofADialogsKind(const QWidget* w) { return window::ToAnswer(w) || window::OpenerOf(w); }

void keepOwned(QWidget* w) {
    if (!ownedByMain(w)) return;
    const Qt::WindowFlags f = owned(w->windowFlags());
    const Qt::WindowFlags kind = f & Qt::WindowType_Mask;
    Qt::WindowFlags want = f;
    if (ofADialogsKind(w)) {
        if (kind == Qt::Window) want = (f & ~Qt::WindowType_Mask) | Qt::Dialog;
    } else if (kind == Qt::Dialog && (f & Qt::WindowMinMaxButtonsHint)) {
        // A working window with a minimise or maximise button is a plain
        // one: some window managers draw neither on a dialog's kind. It
        // keeps a dialog's other buttons: a title and a close box.
        want = (f & ~Qt::WindowType_Mask) | Qt::Window;
        if (!(f & Qt::CustomizeWindowHint))
            want |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (want != w->windowFlags()) w->setWindowFlags(want);
    if (ofADialogsKind(w)) return;  // its owner is named as it shows
    // The program's own: above the main window, minimised alone. Its parent
    // stays the main window (it goes with it). Setting flags or making the
    // native window names the main window again, so this comes after both.
    w->winId();
    if (QWindow* h = w->windowHandle()) h->setTransientParent(nullptr);
    window::TransientForProgram(w, owner());
}

void shown(QWidget* w) {
    // Qt names the owner of a dialog's kind again as it shows it.
    if (ownedByMain(w) && !ofADialogsKind(w)) window::TransientForProgram(w, owner());
}

void stateChanged(QWidget* w, QEvent* e) {
    window::RefuseStateNotOffered(w, e);
    window::FollowUserMinimise(w, e);
}

void add(std::type_index t, QWidget* w) {
    // A window of its own, not a piece of another: owned by the main window,
    // so that a click on the main window never hides it behind.
    if (QWidget* o = owner(); o && o != w && w->isWindow() && !w->parentWidget()) {
        w->setParent(o, owned(w->windowFlags()));
        // One that does not place itself opens centred on the main window,
        // not wherever the window system puts a new window.
        if (!w->testAttribute(Qt::WA_Moved)) {
            QRect r = w->geometry();
            r.moveCenter(o->geometry().center());
            // Qt drops the maximised state a made window was given (its
            // design state) at a move: kept.
            const Qt::WindowStates s = w->windowState();
            w->move(r.topLeft());
            if (w->windowState() != s) w->setWindowState(s);
        }
    }
    int n = numberFromClass(w->metaObject()->className());
    if (n == 0) n = numberFromClass(typeName(t).constData());
    registry().push_back(Entry{t, w, n, {}});
}

struct ClaseVista {
    std::type_index type;
    bool dialog;
    QWidget* (*load)();
};

static std::vector<ClaseVista>& clases() {
    static std::vector<ClaseVista> c;
    return c;
}

int addClass(std::type_index t, bool dialog, QWidget* (*load)()) {
    clases().push_back(ClaseVista{t, dialog, load});
    return int(clases().size());
}

void bind(QWidget* w, const void* object, size_t size) {
    for (Entry& e : registry())
        if (e.widget == w) e.bindings = vinculo::Dentro(object, size);
}

void escape(QDialog* d) {
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
        if (b->window() != d || !b->isVisibleTo(d) || !b->isEnabled()) continue;
        if (b->text().remove(u'&').trimmed() == QLatin1String("Cancelar")) {
            b->click();
            return;
        }
    }
}

void closed(QWidget* w) {
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [w](const Entry& e) { return e.widget == w; }), r.end());
    // Unloaded from inside a modal loop (the chooser and the configuration
    // dialog each unload the other while it shows modal), the window may
    // still have a handler waiting on that loop: it goes once every modal
    // loop has ended.
    QPointer<QWidget> p = w;
    window::WhenNoModal([p] {
        if (p) p->deleteLater();
    });
}

int numberOf(const QWidget* w) {
    for (const Entry& e : registry())
        if (e.widget == w) return e.number;
    return numberFromClass(w->metaObject()->className());
}

bool registered(const QWidget* w) {
    const auto& r = registry();
    return std::any_of(r.begin(), r.end(), [w](const Entry& e) { return e.widget == w; });
}

}  // namespace detail

void setOwner(QWidget* w) {
    static QPointer<QObject> keeper;
    if (detail::owner() == w && keeper) return;
    delete keeper.data();
    detail::owner() = w;
    if (w) keeper = window::KeepOwners(w);
}

std::vector<Clase> catalog() {
    std::vector<Clase> out;
    for (const detail::ClaseVista& c : detail::clases()) {
        const QString name = QString::fromLatin1(detail::typeName(c.type));
        out.push_back(Clase{c.type, name, detail::numberFromClass(name.toLatin1().constData()), c.dialog, c.load});
    }
    std::sort(out.begin(), out.end(), [](const Clase& a, const Clase& b) { return a.name < b.name; });
    return out;
}

std::vector<const vinculo::Vinculo*> bindings(const QWidget* w) {
    for (const detail::Entry& e : detail::registry())
        if (e.widget == w) return e.bindings;
    return {};
}

void show(QWidget& w) { window::BringForward(&w); }

bool unload(QWidget* w) {
    if (!w) return true;
    // close() sends the close event to hidden windows too: a loaded window
    // that was never shown still runs its unload handling.
    QPointer<QWidget> p = w;
    if (!w->close()) return false;
    if (p && detail::registered(w)) detail::closed(w);  // a window without the hook
    return true;
}

std::vector<QWidget*> loaded() {
    detail::prune();
    std::vector<QWidget*> out;
    for (const auto& e : detail::registry()) out.push_back(e.widget.data());
    return out;
}

void discard(QWidget* w) {
    if (!w) return;
    auto& r = detail::registry();
    r.erase(std::remove_if(r.begin(), r.end(), [w](const detail::Entry& e) { return e.widget == w; }), r.end());
    w->hide();
    w->deleteLater();
}

void unloadAll() {
    auto all = loaded();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        QPointer<QWidget> w = *it;
        if (w && !unload(w.data()) && w) discard(w.data());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace forms
