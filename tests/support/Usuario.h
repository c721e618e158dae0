#pragma once
// What a user does to a window, through the event loop: clicks, double
// clicks, keys and typing posted to the control under the pointer, a grid's
// row picked by a click (so the window's own handler takes it), a context
// menu opened by a right click and an item of it chosen from the keyboard;
// a window filled as a user fills it; and every command a window offers,
// each of which can be found again in the same window filled alike.
// Inline, so that a test program links them with its windows.

#include "platform/grid.h"
#include "platform/inputs.h"
#include "support/ComoElSistema.h"
#include "support/Eleccion.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace testsupport {

// Posted and delivered, as the window system's events are.
inline void Entregar(QWidget* w, QEvent* e) {
    QCoreApplication::postEvent(w, e);
    QApplication::processEvents();
}

inline QMouseEvent* Raton(QEvent::Type t, QWidget* w, QPoint p, Qt::MouseButton b, Qt::MouseButtons abajo) {
    return new QMouseEvent(t, p, w->mapToGlobal(p), b, abajo, Qt::NoModifier);
}

inline void Clic(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QPointer<QWidget> v = w;
    Entregar(w, Raton(QEvent::MouseButtonPress, w, p, b, b));
    if (v) Entregar(w, Raton(QEvent::MouseButtonRelease, w, p, b, Qt::NoButton));
}

inline void DobleClic(QWidget* w, QPoint p) {
    QPointer<QWidget> v = w;
    Clic(w, p);
    if (v) Entregar(w, Raton(QEvent::MouseButtonDblClick, w, p, Qt::LeftButton, Qt::LeftButton));
    if (v) Entregar(w, Raton(QEvent::MouseButtonRelease, w, p, Qt::LeftButton, Qt::NoButton));
}

inline void Tecla(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& texto = {}) {
    QPointer<QWidget> v = w;
    Entregar(w, new QKeyEvent(QEvent::KeyPress, key, m, texto));
    if (v) Entregar(w, new QKeyEvent(QEvent::KeyRelease, key, m, texto));
}

// A box clicked into, then the text typed key by key.
inline void Teclear(QLineEdit* e, const QString& texto) {
    QPointer<QLineEdit> v = e;
    Clic(e, e->rect().center());
    for (QChar ch : texto)
        if (v) Tecla(v, Qt::Key_unknown, Qt::NoModifier, QString(ch));
}

// A right press where a user makes it: the menu it opens (the window's own
// handler of the press, or the context menu event that follows it), or null.
inline QMenu* MenuDe(QWidget* w, QPoint p) {
    QPointer<QWidget> v = w;
    Entregar(w, Raton(QEvent::MouseButtonPress, w, p, Qt::RightButton, Qt::RightButton));
    if (v && !QApplication::activePopupWidget())
        Entregar(w, new QContextMenuEvent(QContextMenuEvent::Mouse, p, w->mapToGlobal(p)));
    if (v && !QApplication::activePopupWidget())
        Entregar(w, Raton(QEvent::MouseButtonRelease, w, p, Qt::RightButton, Qt::NoButton));
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The items of a menu as it shows them, each by its captions from the top.
inline std::vector<QStringList> Items(QMenu* m, const QStringList& arriba = {}) {
    std::vector<QStringList> out;
    for (QAction* a : m->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
        const QStringList ruta = arriba + QStringList{a->text()};
        if (a->menu()) {
            for (const QStringList& r : Items(a->menu(), ruta)) out.push_back(r);
        } else {
            out.push_back(ruta);
        }
    }
    return out;
}

// The item chosen from the keyboard: each submenu opened with the right
// arrow, the item taken with Enter. False when the menu lacks it.
inline bool Elegir(QMenu* m, const QStringList& ruta) {
    for (int i = 0; m && i < ruta.size(); ++i) {
        QAction* elegida = nullptr;
        for (QAction* a : m->actions())
            if (a->text() == ruta[i] && a->isVisible() && a->isEnabled()) elegida = a;
        if (!elegida || (i + 1 < ruta.size()) != bool(elegida->menu())) break;
        m->setActiveAction(elegida);
        if (i + 1 == ruta.size()) {
            Tecla(m, Qt::Key_Return);
            return true;
        }
        Tecla(m, Qt::Key_Right);
        m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    return false;
}

// Of a grid: the first row of data, and where a user clicks on it (the
// widest column shown: a name or a concept, not a tick).
inline int PrimeraFila(const DataGrid* g) { return g->Rows() > g->FixedRows() ? g->FixedRows() : -1; }
// The row a user picked, the first when none is.
inline int FilaElegida(const DataGrid* g) {
    return g->Row() >= g->FixedRows() && g->Row() < g->Rows() ? g->Row() : PrimeraFila(g);
}
inline QPoint PuntoDeFila(DataGrid* g, int fila) {
    int col = -1;
    for (int k = 0; k < g->Cols(); ++k)
        if (!g->isColumnHidden(k) && g->columnWidth(k) > 0 && (col < 0 || g->columnWidth(k) > g->columnWidth(col)))
            col = k;
    return col < 0 || fila < 0 ? QPoint(-1, -1) : g->cellRect(fila, col).center();
}

// The controls of a window a user sees and reaches, in a fixed order.
template <class T>
std::vector<T*> Visibles(QWidget* w) {
    std::vector<T*> out;
    for (T* c : w->findChildren<T*>())
        if (c->window() == w && c->isVisibleTo(w)) out.push_back(c);
    return out;
}
inline std::vector<DataGrid*> Rejillas(QWidget* w) {
    std::vector<DataGrid*> out;
    for (DataGrid* g : Visibles<DataGrid>(w))
        if (PrimeraFila(g) >= 0) out.push_back(g);
    return out;
}

// The first row of each grid clicked, as a user picks a row.
inline void ElegirFilas(QWidget* w) {
    QPointer<QWidget> v = w;
    std::vector<QPointer<DataGrid>> rejillas;
    for (DataGrid* g : Rejillas(w)) rejillas.emplace_back(g);
    for (const QPointer<DataGrid>& g : rejillas)
        if (v && g && PrimeraFila(g) >= 0) Clic(g->viewport(), PuntoDeFila(g, PrimeraFila(g)));
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
}

// A window filled as a user fills it: a plausible value typed into each
// empty box it shows (a date of the open year in a date box, a small
// number elsewhere, which a code, an entry number, an amount or a name all
// take), the first item of each list picked, then the first row of each
// grid clicked.
inline void Rellenar(QWidget* w, const QDate& fecha) {
    QPointer<QWidget> v = w;
    std::vector<QPointer<QLineEdit>> cajas;
    for (QLineEdit* e : Visibles<QLineEdit>(w))
        if (e->isEnabled() && !e->isReadOnly() && e->text().trimmed().isEmpty() &&
            !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) && !qobject_cast<QComboBox*>(e->parentWidget()))
            cajas.emplace_back(e);
    int n = 0;
    for (const QPointer<QLineEdit>& e : cajas) {
        if (!v || !e || !e->isEnabled() || !e->isVisibleTo(v)) continue;
        ++n;
        Teclear(e, qobject_cast<inputs::DateBox*>(e.data()) ? fecha.toString(QStringLiteral("dd/MM/yyyy"))
                                                           : QString::number(n));
    }
    if (v) ElegirPrimeros(v);
    if (v) ElegirFilas(v);
}

// A key as a user presses it: the key, the modifiers held, its text.
struct Pulsacion {
    int tecla;
    Qt::KeyboardModifiers mods;
    QString texto;
};

// A key a window handles itself, in its key preview or in a handler of one
// of its controls: what the report calls it, the control the focus is put
// in first (by its name; where the focus stands when empty), and the keys
// pressed there one after another.
struct TeclaPropia {
    QString nombre;
    QString control;
    std::vector<Pulsacion> teclas;
};

// The keys of each window class that act on what it holds.
inline const std::map<QString, std::vector<TeclaPropia>>& TeclasPropias() {
    const Pulsacion ctrl{Qt::Key_Control, Qt::ControlModifier, {}};
    const auto conCtrl = [](int k) { return Pulsacion{k, Qt::ControlModifier, {}}; };
    const auto cifra = [](int n) { return Pulsacion{Qt::Key_0 + n, Qt::NoModifier, QString::number(n)}; };
    const Pulsacion mas{Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+")};
    static const std::map<QString, std::vector<TeclaPropia>> t = {
        // The entry editor: Ctrl held and three digits, or the three digits
        // and Enter in the template code, post the predesigned entry of that
        // code; "+" in the entry number starts a new entry, in the
        // subaccount list it opens the account picker.
        {"Form7",
         {{"Ctrl + 007", {}, {ctrl, conCtrl(Qt::Key_0), conCtrl(Qt::Key_0), conCtrl(Qt::Key_7)}},
          {"007 and Enter in Text2", "Text2", {cifra(0), cifra(0), cifra(7), {Qt::Key_Return, Qt::NoModifier, "\r"}}},
          {"+ in Text1", "Text1", {mas}},
          {"+ in Combo1", "Combo1", {mas}}}},
        // The accounts window: a key let go in its search box searches the
        // list (End, which leaves what was typed), F3 finds the next.
        {"Form73",
         {{"End in Text1", "Text1", {{Qt::Key_End, Qt::NoModifier, {}}}},
          {"F3 in Text1", "Text1", {{Qt::Key_F3, Qt::NoModifier, {}}}}}},
        // "+" in a subaccount list opens the account picker.
        {"Form74", {{"+ in Combo4", "Combo4", {mas}}}},
        {"Form89", {{"+ in Combo3", "Combo3", {mas}}}},
        {"Form99", {{"+ in Combo3", "Combo3", {mas}}}},
    };
    return t;
}

// The keys, queued as the window system queues them and then delivered.
inline void Pulsar(QWidget* w, const std::vector<Pulsacion>& teclas) {
    for (const Pulsacion& p : teclas) TeclaComoElSistema(w, p.tecla, p.mods, p.texto);
    EntregarEventos();
}
inline std::vector<Pulsacion> PulsacionesDe(const QKeySequence& k) {
    std::vector<Pulsacion> out;
    for (int i = 0; i < k.count(); ++i) out.push_back({k[i].key(), k[i].keyboardModifiers(), {}});
    return out;
}

// The shortcuts of a window: each of its shortcuts and actions with a key.
inline std::vector<QKeySequence> Atajos(QWidget* w) {
    std::vector<QKeySequence> out;
    for (QShortcut* s : w->findChildren<QShortcut*>())
        if (s->isEnabled() && !s->key().isEmpty()) out.push_back(s->key());
    for (QAction* a : w->findChildren<QAction*>())
        if (a->isEnabled() && !a->shortcut().isEmpty()) out.push_back(a->shortcut());
    return out;
}

// A command a window offers: what the report calls it, and the press, made
// again in a window filled alike; false when the window does not offer it
// now (a button gone or disabled, a grid emptied, a menu without it).
struct Orden {
    QString nombre;
    std::function<bool(QWidget*)> pulsar;
};

// Every command the window offers as it stands: each button, tick box and
// option it shows (the toolbar's too); of each grid with rows, a double
// click on the row picked, a click on each tick of that row, Enter and
// Delete on it, and each item of the menu a right press on that row opens;
// each item of the menu a right press on any other control opens; Enter
// and F12 where the focus is; each of its shortcuts, and each key it
// handles itself, pressed where it takes it.
inline std::vector<Orden> Ordenes(QWidget* w) {
    std::vector<Orden> out;
    // Buttons: those of the window itself, not a grid's corner or a calendar's arrows.
    const auto botones = [](QWidget* v) {
        std::vector<QAbstractButton*> b;
        for (QAbstractButton* x : Visibles<QAbstractButton>(v)) {
            bool propio = true;
            for (QWidget* p = x->parentWidget(); p && p != v; p = p->parentWidget())
                if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QCalendarWidget*>(p)) propio = false;
            if (propio) b.push_back(x);
        }
        return b;
    };
    const std::vector<QAbstractButton*> bs = botones(w);
    for (size_t i = 0; i < bs.size(); ++i) {
        if (!bs[i]->isEnabled()) continue;
        QString t = bs[i]->text().remove(u'&').trimmed();
        if (auto* tb = qobject_cast<QToolButton*>(bs[i]); tb && t.isEmpty() && tb->defaultAction())
            t = tb->defaultAction()->toolTip();
        if (t.isEmpty()) t = bs[i]->objectName();
        if (t.isEmpty()) t = QStringLiteral("button %1 of %2").arg(i).arg(bs[i]->parentWidget()->objectName());
        const QString caption = bs[i]->text();
        out.push_back({t, [botones, i, caption](QWidget* v) {
                           const std::vector<QAbstractButton*> b = botones(v);
                           if (i >= b.size() || !b[i]->isEnabled() || b[i]->text() != caption) return false;
                           Clic(b[i], b[i]->rect().center());
                           return true;
                       }});
    }
    const std::vector<DataGrid*> gs = Rejillas(w);
    for (size_t i = 0; i < gs.size(); ++i) {
        DataGrid* g = gs[i];
        const QString cual = gs.size() > 1 ? QStringLiteral(" %1").arg(g->objectName()) : QString();
        // The grid again, with its first row there to press.
        const auto rejilla = [i](QWidget* v) -> DataGrid* {
            const std::vector<DataGrid*> r = Rejillas(v);
            return i < r.size() ? r[i] : nullptr;
        };
        out.push_back({QStringLiteral("double click on the grid") + cual, [rejilla](QWidget* v) {
                           DataGrid* r = rejilla(v);
                           if (!r) return false;
                           DobleClic(r->viewport(), PuntoDeFila(r, FilaElegida(r)));
                           return true;
                       }});
        for (int col = 0; col < g->Cols(); ++col)
            if (!g->isColumnHidden(col) && g->columnWidth(col) > 0 &&
                g->Cell(DataGrid::flexcpChecked, FilaElegida(g), col).toInt() != DataGrid::flexNoCheckbox)
                out.push_back({QStringLiteral("tick in column %1 of the grid%2").arg(col).arg(cual),
                               [rejilla, col](QWidget* v) {
                                   DataGrid* r = rejilla(v);
                                   if (!r || col >= r->Cols()) return false;
                                   Clic(r->viewport(), r->cellRect(FilaElegida(r), col).center());
                                   return true;
                               }});
        for (const auto& [tecla, nombre] : {std::pair{int(Qt::Key_Return), "Enter"}, {int(Qt::Key_Delete), "Supr"}})
            out.push_back({QStringLiteral("%1 on the grid%2").arg(QLatin1String(nombre), cual),
                           [rejilla, tecla](QWidget* v) {
                               DataGrid* r = rejilla(v);
                               if (!r) return false;
                               Clic(r->viewport(), PuntoDeFila(r, FilaElegida(r)));
                               if (r) Tecla(r, tecla, Qt::NoModifier, tecla == Qt::Key_Return ? "\r" : "");
                               return true;
                           }});
        if (QMenu* m = MenuDe(g->viewport(), PuntoDeFila(g, FilaElegida(g)))) {
            const std::vector<QStringList> items = Items(m);
            while (QWidget* p = QApplication::activePopupWidget()) p->close();
            for (const QStringList& ruta : items)
                out.push_back({ruta.join(QStringLiteral(" > ")).remove(u'&') + cual, [rejilla, ruta](QWidget* v) {
                                   DataGrid* r = rejilla(v);
                                   QMenu* m = r ? MenuDe(r->viewport(), PuntoDeFila(r, FilaElegida(r))) : nullptr;
                                   return m && Elegir(m, ruta);
                               }});
        }
    }
    // Other controls that open a menu of their own on a right press (a chart).
    const auto conMenu = [](QWidget* v) {
        std::vector<QWidget*> c;
        for (QWidget* x : Visibles<QWidget>(v))
            if (x->contextMenuPolicy() == Qt::CustomContextMenu && !qobject_cast<DataGrid*>(x)) c.push_back(x);
        return c;
    };
    const std::vector<QWidget*> cs = conMenu(w);
    for (size_t i = 0; i < cs.size(); ++i)
        if (QMenu* m = MenuDe(cs[i], cs[i]->rect().center())) {
            const std::vector<QStringList> items = Items(m);
            while (QWidget* p = QApplication::activePopupWidget()) p->close();
            for (const QStringList& ruta : items)
                out.push_back({ruta.join(QStringLiteral(" > ")).remove(u'&'), [conMenu, i, ruta](QWidget* v) {
                                   const std::vector<QWidget*> c = conMenu(v);
                                   QMenu* m = i < c.size() ? MenuDe(c[i], c[i]->rect().center()) : nullptr;
                                   return m && Elegir(m, ruta);
                               }});
        }
    for (const auto& [tecla, nombre] : {std::pair{int(Qt::Key_Return), "Enter"}, {int(Qt::Key_F12), "F12"}})
        out.push_back({QLatin1String(nombre), [tecla](QWidget* v) {
                           QWidget* f = v->focusWidget() ? v->focusWidget() : v;
                           Tecla(f, tecla, Qt::NoModifier, tecla == Qt::Key_Return ? "\r" : "");
                           return true;
                       }});
    // Its shortcuts, and the keys it handles itself, each where a user
    // presses it.
    for (const QKeySequence& k : Atajos(w))
        out.push_back({k.toString(), [k](QWidget* v) {
                           const std::vector<QKeySequence> a = Atajos(v);
                           if (std::find(a.begin(), a.end(), k) == a.end()) return false;
                           Pulsar(v, PulsacionesDe(k));
                           return true;
                       }});
    if (const auto propias = TeclasPropias().find(QString::fromLatin1(w->metaObject()->className()));
        propias != TeclasPropias().end())
        for (const TeclaPropia& t : propias->second) {
            // The control the keys go to, where a user can put the focus.
            const auto control = [t](QWidget* v) -> QWidget* {
                auto* c = v->findChild<QWidget*>(t.control);
                return c && c->window() == v && c->isVisibleTo(v) && c->isEnabled() ? c : nullptr;
            };
            if (!t.control.isEmpty() && !control(w)) continue;
            out.push_back({t.nombre, [t, control](QWidget* v) {
                               if (!t.control.isEmpty()) {
                                   QWidget* c = control(v);
                                   if (!c) return false;
                                   c->setFocus(Qt::OtherFocusReason);
                               }
                               Pulsar(v, t.teclas);
                               return true;
                           }});
        }
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    return out;
}

}  // namespace testsupport
