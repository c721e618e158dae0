#pragma once
// One instance per window: created on first use, alive until unloaded.
//
//   forms::form<Form27>().show();     // loads Form27 when it is not loaded
//   forms::isLoaded<Form27>();        // without loading it
//   forms::unload<Form27>();          // runs its close handling, then drops it
//
// A window unloads itself by closing (close(), its close box, or
// forms::unload): once its closeEvent has accepted, the registry forgets it
// at once, so the next form<T>() makes a fresh one, and the widget itself is
// deleted when control is back in the event loop (it may be unloading from
// inside one of its own handlers) and no modal window shows any more (a
// handler of it may be waiting for a modal window it opened).
//
// A window's number is read from its class name ("Form27", "FORM90" -> 27,
// 90).
//
// The registry knows every window class the program can hand out (each
// form<T>() the program holds enters T in the catalog as it starts), and of
// each loaded window the bindings it holds (its vinculo::Vinculo members):
// what a company or year switch concerns.
//
// A window refuses what its flags leave out: minimised or maximised by the
// window manager all the same, it is shown again as it was.
//
// Esc in a dialog runs its "&Cancelar" button where it has one, exactly as
// a click; a dialog without one is not closed by Esc. A window that gives
// Esc a meaning of its own handles the key itself and keeps that meaning,
// closing itself with it if it says so (no "&Cancelar" then).

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QString>
#include <QPointer>
#include <QWidget>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace vinculo {
class Vinculo;
}

namespace forms {

template <class T>
T& form();

// A window class the program can hand out.
struct Clase {
    std::type_index type;
    QString name;  // the class name: "Form27" (with its namespace, if any)
    int number;    // 27; 0 when the name carries none
    bool dialog;
    QWidget* (*load)();  // form<T>(): loads it, or hands out the loaded one
};
// Every window class, by name.
std::vector<Clase> catalog();

// The bindings a loaded window holds, empty when it holds none.
std::vector<const vinculo::Vinculo*> bindings(const QWidget* w);

namespace detail {

struct Entry {
    std::type_index type;
    QPointer<QWidget> widget;
    int number;  // 0 when the class name carries none
    std::vector<const vinculo::Vinculo*> bindings;
};

int addClass(std::type_index t, bool dialog, QWidget* (*load)());
template <class T>
struct Catalogado {
    static inline const int entrada =
        addClass(std::type_index(typeid(T)), std::is_base_of_v<QDialog, T>, []() -> QWidget* { return &form<T>(); });
};
// The binding members of a window just made: those within its bytes.
void bind(QWidget* w, const void* object, size_t size);
// Esc turned into a rejection: the dialog's "&Cancelar" clicked, if it has
// one it shows.
void escape(QDialog* d);

// Before a window loaded while the main window lives shows: still owned
// by it in the window system's terms, whatever flags it set itself. A
// working window is owned by the program (X11: transient for its group), a
// plain window that keeps its buttons; one to answer, or one opened from
// another window, is of a dialog's kind, owned by the window it belongs to.
void keepOwned(QWidget* w);
// Right after such a window has shown: one owned by the program is told so
// again, should its native window have been made anew.
void shown(QWidget* w);
// Each change of a window's state: one its buttons do not offer, made by
// the window system, is undone.
void stateChanged(QWidget* w, QEvent* e);

std::vector<Entry>& registry();
QWidget* find(std::type_index t);
void add(std::type_index t, QWidget* w);
// Called by the window's own closeEvent once the close is accepted.
void closed(QWidget* w);
bool registered(const QWidget* w);
int numberOf(const QWidget* w);

// The instance handed out: the window class itself, with a hook that tells
// the registry when a close has been accepted. A dialog's accept(), reject()
// and done() unload it too, and run its closeEvent (its unload handling)
// just as close() does; hide() keeps a window loaded.
template <class T, bool IsDialog = std::is_base_of_v<QDialog, T>>
class Loaded;

template <class T>
class Loaded<T, false> final : public T {
public:
    void setVisible(bool visible) override {
        if (visible) keepOwned(this);
        const QPointer<QWidget> self = this;
        T::setVisible(visible);
        if (visible && self) shown(this);
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        T::closeEvent(e);
        if (e->isAccepted()) closed(this);
    }
    void changeEvent(QEvent* e) override {
        T::changeEvent(e);
        stateChanged(this, e);
    }
};

template <class T>
class Loaded<T, true> final : public T {
public:
    void setVisible(bool visible) override {
        if (visible) keepOwned(this);
        const QPointer<QWidget> self = this;
        T::setVisible(visible);
        if (visible && self) shown(this);
    }
    void reject() override {
        // Esc that reached the dialog's own handling, which rejects at once.
        // A window that gives Esc its own meaning and closes itself rejects
        // from inside its close: that is its close, not an Esc to cancel.
        if (escaping_ && !closing_) {
            escaping_ = false;
            escape(this);
            return;
        }
        T::reject();
    }
    void done(int r) override {
        T::done(r);
        if (closing_ || !registered(this)) return;
        QCloseEvent e;
        closing_ = true;
        T::closeEvent(&e);
        closing_ = false;
        if (e.isAccepted()) closed(this);
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        closing_ = true;
        T::closeEvent(e);
        closing_ = false;
        if (e->isAccepted()) closed(this);
    }
    void changeEvent(QEvent* e) override {
        T::changeEvent(e);
        stateChanged(this, e);
    }
    // A dialog takes Esc for reject(): caught there as Esc.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() != Qt::Key_Escape) return T::keyPressEvent(e);
        escaping_ = true;
        T::keyPressEvent(e);
        escaping_ = false;
    }

private:
    bool closing_ = false;
    bool escaping_ = false;
};

}  // namespace detail

// The window every later one is owned by (the main window): windows loaded
// while it lives stay in front of it and go with it. Set by its owner.
void setOwner(QWidget* w);

template <class T>
T& form() {
    static_cast<void>(&detail::Catalogado<T>::entrada);
    if (QWidget* w = detail::find(std::type_index(typeid(T)))) return *static_cast<T*>(w);
    auto* w = new detail::Loaded<T>();
    detail::add(std::type_index(typeid(T)), w);
    detail::bind(w, w, sizeof(detail::Loaded<T>));
    return *w;
}

// Shows a modeless window the user chose, bringing it forward, active, when
// it is open already: one the user minimised comes back as it was,
// maximised or not. Every command that shows a window goes through it.
void show(QWidget& w);

// The same, loading the window when needed.
template <class T>
T& show() {
    T& f = form<T>();
    show(f);
    return f;
}

template <class T>
bool isLoaded() {
    return detail::find(std::type_index(typeid(T))) != nullptr;
}

// Runs the window's close handling and drops it; false when the window
// refused to close (it stays loaded).
bool unload(QWidget* w);

template <class T>
bool unload() {
    QWidget* w = detail::find(std::type_index(typeid(T)));
    return !w || unload(w);
}

// The loaded windows, in the order they were loaded.
std::vector<QWidget*> loaded();
// The number of a loaded window (Form27 -> 27), 0 when it has none.
inline int number(const QWidget* w) { return detail::numberOf(w); }

// Deletes a window without its close handling (the way the windows left at
// the end of the program go).
void discard(QWidget* w);

// Tests: unload every window (their close handling runs; a refusal is
// overridden) and delete them now.
void unloadAll();

}  // namespace forms
