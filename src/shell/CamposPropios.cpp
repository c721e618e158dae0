#include "shell/CamposPropios.h"

#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/label_rows.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <algorithm>
#include <map>
#include <optional>

namespace vinculo {

namespace {

// Hidden on purpose somewhere between the control and the window; a page a
// stack (or tab) does not show now is shown when the user turns to it.
bool oculto(const QWidget* w, const QWidget* ventana) {
    for (; w && w != ventana; w = w->parentWidget()) {
        if (w->isWindow()) return true;  // another window's
        if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden) &&
            !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return true;
    }
    return false;
}

// Part of another control: a list's edit box, a date's, a grid's editor.
bool parteDeOtro(const QWidget* w, const QWidget* ventana) {
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QCalendarWidget*>(p))
            return true;
    return false;
}

QString limpio(QString t) {
    t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    t = t.simplified();
    while (t.endsWith(u':')) t.chop(1);
    return t.trimmed();
}

// The page of a stack or tab the control lies on (null: none): a label on
// another page does not name it.
const QWidget* pagina(const QWidget* w, const QWidget* ventana) {
    for (; w && w != ventana; w = w->parentWidget())
        if (qobject_cast<const QStackedWidget*>(w->parentWidget())) return w;
    return nullptr;
}

QRect enVentana(const QWidget* w, const QWidget* ventana) {
    return QRect(w->mapTo(ventana, QPoint(0, 0)), w->size());
}

// A text that names what lies beside or below it: a label without a box of
// its own (one with a box shows a value), or a title band.
std::optional<QString> textoDeRotulo(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (elastic::ShowsItsBox(l) || !l->pixmap().isNull()) return std::nullopt;
        const QString t = limpio(l->text());
        if (!t.isEmpty()) return t;
    } else if (const auto* e = qobject_cast<const elastic::Elastic*>(w)) {
        const QString t = limpio(e->Caption());
        if (!t.isEmpty()) return t;
    }
    return std::nullopt;
}

bool esControl(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QCalendarWidget*>(w);
}

// A caption that goes on a line begun by another ("Entre [ ] y [ ]",
// "Desde [ ] a [ ]"): it names no field of its own.
bool sigue(const QString& t) { return !t.isEmpty() && t.front().isLower(); }

class Ventana {
public:
    explicit Ventana(QWidget* v) : ventana_(v) {
        for (QWidget* w : v->findChildren<QWidget*>()) {
            if (oculto(w, v) || parteDeOtro(w, v)) continue;
            const QRect r = enVentana(w, v);
            if (auto t = textoDeRotulo(w))
                rotulos_.push_back({r, *t, pagina(w, v), true, qobject_cast<const elastic::Elastic*>(w) != nullptr});
            else if (esControl(w)) controles_.push_back({r, w});
            // A tick's or an option's text names the box that follows it on its line.
            if (const auto* b = qobject_cast<const QAbstractButton*>(w);
                b && b->isCheckable() && !limpio(b->text()).isEmpty())
                rotulos_.push_back({r, limpio(b->text()), pagina(w, v), false, false});
            if (const auto* g = qobject_cast<const QGroupBox*>(w); g && !limpio(g->title()).isEmpty())
                marcos_.push_back({r, limpio(g->title()), pagina(w, v)});
            if (const auto* l = qobject_cast<const QLabel*>(w); l && l->buddy())
                if (auto t = textoDeRotulo(l)) socios_[l->buddy()] = *t;
        }
    }

    // The caption of r: the label on its line, to its left, or above it,
    // nearest, with no other control between. On a line that reads as one
    // range, every box of it takes the title of the frame it lies in, or the
    // caption that begins the line.
    // bandas: a title band may be the caption (a band heads the window or
    // a part of it, never one group of options).
    QString cerca(const QRect& r, const QWidget* pag, bool bandas = true) const {
        const Rotulo* l = junto(r, pag, false, bandas);
        if (!l) return {};
        const bool rango = sigue(l->texto) || (l->r.right() < r.left() && siguienteSigue(r, pag));
        if (!rango) return l->texto;
        // A frame that holds this line alone is its caption.
        if (const Marco* m = marcoDe(r, pag)) {
            bool solo = true;
            for (const Rotulo& o : rotulos_)
                if (o.pagina == pag && m->r.contains(o.r) && !enLinea(o.r, r)) solo = false;
            if (solo) return m->texto;
        }
        // Else the caption that begins the line: the first to the left that does not go on it.
        const Rotulo* inicio = l;
        for (int i = 0; inicio && sigue(inicio->texto) && i < 8; ++i) {
            // A line begun by its connective takes the heading above it.
            const Rotulo* antes = junto(inicio->r, pag, true, bandas);
            inicio = antes ? antes : junto(inicio->r, pag, false, bandas);
        }
        return inicio && !sigue(inicio->texto) ? inicio->texto : l->texto;
    }

    // The title of the innermost frame that holds r.
    QString marco(const QRect& r, const QWidget* pag) const {
        const Marco* m = marcoDe(r, pag);
        return m ? m->texto : QString();
    }

    // The control just left of r on its line, nothing between: the first
    // part of a field in two boxes (a number and its name).
    const QWidget* vecino(const QRect& r) const {
        const QWidget* mejor = nullptr;
        int distancia = 0;
        for (const auto& [c, w] : controles_) {
            if (c == r || !enLinea(c, r) || c.right() > r.left() + 4 || qobject_cast<const QAbstractButton*>(w)) continue;
            const QRect entre(QPoint(c.right() + 1, std::max(c.top(), r.top())),
                              QPoint(r.left() - 1, std::min(c.bottom(), r.bottom())));
            if (tapado(entre, r)) continue;
            bool rotulado = false;
            for (const Rotulo& l : rotulos_) rotulado = rotulado || l.r.intersects(entre);
            if (!rotulado && (!mejor || r.left() - c.right() < distancia)) {
                mejor = w;
                distancia = r.left() - c.right();
            }
        }
        return distancia <= 12 ? mejor : nullptr;
    }

    QString socio(const QWidget* w) const {
        const auto it = socios_.find(w);
        return it == socios_.end() ? QString() : it->second;
    }

    QWidget* ventana() const { return ventana_; }

private:
    struct Rotulo {
        QRect r;
        QString texto;
        const QWidget* pagina;
        bool arriba;  // may name what lies below it (a tick names only what follows it)
        bool banda;   // a title band
    };
    struct Marco {
        QRect r;
        QString texto;
        const QWidget* pagina;
    };

    const Marco* marcoDe(const QRect& r, const QWidget* pag) const {
        const Marco* mejor = nullptr;
        for (const Marco& m : marcos_)
            if (m.pagina == pag && m.r.contains(r) && m.r != r &&
                (!mejor || m.r.width() * m.r.height() < mejor->r.width() * mejor->r.height()))
                mejor = &m;
        return mejor;
    }

    static bool enLinea(const QRect& a, const QRect& b) {
        const int linea = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
        return linea >= std::min(a.height(), b.height()) / 2;
    }

    // The nearest caption beside r on its line with nothing between, or
    // above it; soloLinea: the nearest on its line, whatever lies between.
    const Rotulo* junto(const QRect& r, const QWidget* pag, bool soloLinea, bool bandas = true) const {
        const int tol = 4;
        const Rotulo* mejor = nullptr;
        int distancia = 0;
        const auto toma = [&](const Rotulo& l, int d) {
            if (!mejor || d < distancia) {
                mejor = &l;
                distancia = d;
            }
        };
        for (const Rotulo& l : rotulos_) {
            if (l.pagina != pag || l.r == r || (l.banda && !bandas)) continue;
            if (enLinea(l.r, r) && l.r.right() <= r.left() + tol) {
                const QRect entre(QPoint(l.r.right() + 1, std::max(l.r.top(), r.top())),
                                  QPoint(r.left() - 1, std::min(l.r.bottom(), r.bottom())));
                if (soloLinea || !tapado(entre, r)) toma(l, r.left() - l.r.right());
                continue;
            }
            // A connective goes with its line, never names what is below it.
            if (soloLinea || !l.arriba || sigue(l.texto)) continue;
            const int cruce = std::min(l.r.right(), r.right()) - std::max(l.r.left(), r.left());
            const int hueco = r.top() - l.r.bottom();
            // A list's heading stands alone on its line; over a box, the
            // caption that begins where the box begins is the nearer.
            const bool rejilla = r.height() > 100;
            if (cruce > 0 && hueco >= -tol && hueco <= std::max(std::min(2 * r.height(), 45), 30) &&
                (!rejilla || solo(l))) {
                const QRect entre(QPoint(std::max(l.r.left(), r.left()), l.r.bottom() + 1),
                                  QPoint(std::min(l.r.right(), r.right()), r.top() - 1));
                if (!tapado(entre, r)) toma(l, std::abs(hueco) + std::abs(l.r.left() - r.left()) / 4);
            }
        }
        return mejor;
    }

    // No other caption on l's line.
    bool solo(const Rotulo& l) const {
        for (const Rotulo& o : rotulos_)
            if (&o != &l && o.pagina == l.pagina && enLinea(o.r, l.r)) return false;
        return true;
    }

    // Whether the line goes on after r with a caption that continues it.
    bool siguienteSigue(const QRect& r, const QWidget* pag) const {
        const Rotulo* mejor = nullptr;
        for (const Rotulo& l : rotulos_)
            if (l.pagina == pag && enLinea(l.r, r) && l.r.left() >= r.right() - 4 &&
                (!mejor || l.r.left() < mejor->r.left()))
                mejor = &l;
        if (!mejor || !sigue(mejor->texto)) return false;
        const QRect entre(QPoint(r.right() + 1, std::max(mejor->r.top(), r.top())),
                          QPoint(mejor->r.left() - 1, std::min(mejor->r.bottom(), r.bottom())));
        return !tapado(entre, r);
    }

    bool tapado(const QRect& entre, const QRect& propio) const {
        if (entre.width() <= 0 || entre.height() <= 0) return false;
        for (const auto& [c, w] : controles_)
            if (c != propio && c.intersects(entre)) return true;
        return false;
    }

    QWidget* ventana_;
    std::vector<Rotulo> rotulos_;
    std::vector<Marco> marcos_;
    std::vector<std::pair<QRect, const QWidget*>> controles_;
    std::map<const QWidget*, QString> socios_;
};

QString propio(const QWidget* w) {
    if (!limpio(w->toolTip()).isEmpty()) return limpio(w->toolTip());
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return limpio(e->placeholderText());
    return {};
}

QString encabezados(const DataGrid* g) {
    QStringList t;
    for (int c = 0; c < g->Cols(); ++c)
        if (!g->ColHidden(c) && g->ColWidth(c) != 0 && g->FixedRows() > 0) {
            const QString h = limpio(g->TextMatrix(g->FixedRows() - 1, c));
            if (!h.isEmpty()) t << h;
        }
    if (t.size() > 3) t = t.mid(0, 3) << QStringLiteral("…");
    return t.join(QStringLiteral(" / "));
}

// The options of w's button group, or else those sharing w's parent outside
// any group: one choice.
std::vector<const QRadioButton*> grupo(const QRadioButton* w) {
    std::vector<const QRadioButton*> g;
    if (const QButtonGroup* b = w->group()) {
        if (!b->exclusive()) return {w};
        for (const QAbstractButton* o : b->buttons())
            if (const auto* r = qobject_cast<const QRadioButton*>(o)) g.push_back(r);
        return g;
    }
    if (!w->autoExclusive() || !w->parentWidget()) return {w};
    for (const QRadioButton* o : w->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (o->autoExclusive() && !o->group()) g.push_back(o);
    return g;
}

QString rotulo(const Ventana& v, const QWidget* w) {
    QString t = v.socio(w);
    if (t.isEmpty()) t = limpio(w->accessibleName());
    if (!t.isEmpty()) return t;
    if (const auto* o = qobject_cast<const QRadioButton*>(w)) {
        const auto g = grupo(o);
        if (const auto* f = qobject_cast<const QGroupBox*>(o->parentWidget()); f && !limpio(f->title()).isEmpty())
            return limpio(f->title());
        QRect todo;
        QStringList textos;
        QString elegida;
        for (const QRadioButton* b : g) {
            todo |= enVentana(b, v.ventana());
            textos << limpio(b->text());
            if (b->isChecked()) elegida = limpio(b->text());
        }
        // The group's own title (its frame, or the caption beside it; a
        // band heads more than the group), else the option chosen.
        const QWidget* pag = pagina(o, v.ventana());
        t = v.marco(todo, pag);
        if (t.isEmpty()) t = v.cerca(todo, pag, false);
        if (t.isEmpty()) t = elegida;
        return t.isEmpty() ? textos.join(QStringLiteral(" / ")) : t;
    }
    if (const auto* c = qobject_cast<const QAbstractButton*>(w)) {
        t = limpio(c->text());
        if (!t.isEmpty()) return t;
    }
    const QRect r = enVentana(w, v.ventana());
    const QWidget* pag = pagina(w, v.ventana());
    t = v.cerca(r, pag);
    if (t.isEmpty())
        if (const QWidget* antes = v.vecino(r)) t = rotulo(v, antes);
    if (t.isEmpty()) t = v.marco(r, pag);
    if (t.isEmpty()) t = propio(w);
    if (const auto* g = qobject_cast<const DataGrid*>(w); g && t.isEmpty()) {
        // A list without a heading of its own is what the window's title
        // names (the part in brackets after the program's name).
        t = v.ventana()->windowTitle();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\[(.+)\\]")).match(t);
        t = limpio(m.hasMatch() ? m.captured(1) : t);
        if (t.isEmpty()) t = encabezados(g);
    }
    return t;
}

QString filas(const DataGrid* g) {
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        QStringList celdas;
        bool algo = false;
        for (int c = 0; c < g->Cols(); ++c) {
            celdas << g->TextMatrix(r, c);
            algo = algo || !celdas.back().trimmed().isEmpty();
        }
        if (algo) out << celdas.join(u'\t');
    }
    return out.join(u'\n');
}

// How the value of a control is read, or none for one the user cannot set.
std::function<QString()> lector(QWidget* w) {
    QPointer<QWidget> p(w);
    const auto con = [p](auto leer) -> std::function<QString()> {
        return [p, leer] { return p ? leer(p.data()) : QString(); };
    };
    if (qobject_cast<DataGrid*>(w)) return con([](QWidget* x) { return filas(static_cast<DataGrid*>(x)); });
    if (qobject_cast<QComboBox*>(w))
        return con([](QWidget* x) { return static_cast<QComboBox*>(x)->currentText().trimmed(); });
    if (qobject_cast<inputs::DatePicker*>(w))
        return con([](QWidget* x) {
            auto* d = static_cast<inputs::DatePicker*>(x);
            return d->ValueIsNull() ? QString() : d->Value().toString(Qt::ISODate);
        });
    if (qobject_cast<QDateEdit*>(w))
        return con([](QWidget* x) { return static_cast<QDateEdit*>(x)->date().toString(Qt::ISODate); });
    // A box the user types into; none while it is read-only.
    const auto escrito = [&](auto* caja, auto leer) -> std::optional<std::function<QString()>> {
        if (!caja) return std::nullopt;
        if (caja->isReadOnly()) return std::function<QString()>{};
        return con([leer](QWidget* x) { return leer(static_cast<decltype(caja)>(x)).trimmed(); });
    };
    // An amount of nothing (0,00) holds no more than an empty box.
    if (auto f = escrito(qobject_cast<inputs::AmountBox*>(w), [](auto* x) {
            return x->ValueIsNull() || x->Value() == 0.0 ? QString() : x->text();
        }))
        return *f;
    if (auto f = escrito(qobject_cast<QAbstractSpinBox*>(w), [](auto* x) { return x->text(); })) return *f;
    if (auto f = escrito(qobject_cast<QLineEdit*>(w), [](auto* x) { return x->text(); })) return *f;
    if (auto f = escrito(qobject_cast<QPlainTextEdit*>(w), [](auto* x) { return x->toPlainText(); })) return *f;
    if (auto f = escrito(qobject_cast<QTextEdit*>(w), [](auto* x) { return x->toPlainText(); })) return *f;
    if (qobject_cast<QCalendarWidget*>(w))
        return con([](QWidget* x) { return static_cast<QCalendarWidget*>(x)->selectedDate().toString(Qt::ISODate); });
    if (qobject_cast<QListWidget*>(w))
        return con([](QWidget* x) {
            QStringList t;
            for (const QListWidgetItem* i : static_cast<QListWidget*>(x)->selectedItems()) t << i->text();
            return t.join(u'\n');
        });
    if (auto* o = qobject_cast<QRadioButton*>(w)) {
        // The group's choice; read through its first option only.
        const auto g = grupo(o);
        if (g.front() != o) return {};
        std::vector<QPointer<const QRadioButton>> todos(g.begin(), g.end());
        return [todos] {
            for (const auto& b : todos)
                if (b && b->isChecked()) return limpio(b->text()).isEmpty() ? b->objectName() : limpio(b->text());
            return QString();
        };
    }
    if (qobject_cast<QCheckBox*>(w))
        return con([](QWidget* x) { return static_cast<QCheckBox*>(x)->isChecked() ? QStringLiteral("1") : QString(); });
    return {};
}

}  // namespace

QString RotuloDe(QWidget* ventana, const QWidget* control) {
    if (!ventana || !control) return {};
    return rotulo(Ventana(ventana), control);
}

Campos CamposDe(QWidget* ventana, const Rotulos& propios) {
    Campos out;
    if (!ventana) return out;
    const Ventana v(ventana);
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        const auto dado = std::find_if(propios.begin(), propios.end(), [w](const auto& p) { return p.first == w; });
        if (dado != propios.end() && dado->second.isEmpty()) continue;
        if (oculto(w, ventana) || parteDeOtro(w, ventana)) continue;
        auto leer = lector(w);
        if (!leer) continue;
        QString nombre = dado != propios.end() ? dado->second : rotulo(v, w);
        if (nombre.isEmpty()) nombre = w->objectName();
        out.push_back({nombre, std::move(leer), qobject_cast<DataGrid*>(w) != nullptr});
    }
    return out;
}

Recuento RecontarVentana(QWidget* ventana, const std::function<void()>& rehacer, const Rotulos& propios) {
    return Recontar(CamposDe(ventana, propios), rehacer);
}

Campo CampoPeriodo(const QString& nombre, const QDate& desde, const QDate& hasta) {
    return {nombre, [&desde, &hasta] {
                const auto corta = [](const QDate& d) { return fmt::formatDate(d, QStringLiteral("Short Date")); };
                return desde.isValid() ? corta(desde) + u' ' + corta(hasta) : QString();
            }};
}

}  // namespace vinculo
