#include "shell/CamposPropios.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/label_rows.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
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

class Ventana {
public:
    explicit Ventana(QWidget* v) : ventana_(v) {
        for (QWidget* w : v->findChildren<QWidget*>()) {
            if (oculto(w, v) || parteDeOtro(w, v)) continue;
            const QRect r = enVentana(w, v);
            if (auto t = textoDeRotulo(w)) rotulos_.push_back({r, *t, pagina(w, v)});
            else if (esControl(w)) controles_.push_back(r);
            if (const auto* l = qobject_cast<const QLabel*>(w); l && l->buddy())
                if (auto t = textoDeRotulo(l)) socios_[l->buddy()] = *t;
        }
    }

    // The label on the line of r, to its left, or above it, nearest, with no
    // other control between.
    QString cerca(const QRect& r, const QWidget* pag) const {
        const int tol = 4;
        const QString* mejor = nullptr;
        int distancia = 0;
        const auto toma = [&](const QString& t, int d) {
            if (!mejor || d < distancia) {
                mejor = &t;
                distancia = d;
            }
        };
        for (const auto& [l, t, p] : rotulos_) {
            if (p != pag) continue;
            const int linea = std::min(l.bottom(), r.bottom()) - std::max(l.top(), r.top());
            const bool enLinea = linea >= std::min(l.height(), r.height()) / 2;
            if (enLinea && l.right() <= r.left() + tol) {
                const QRect entre(QPoint(l.right() + 1, std::max(l.top(), r.top())),
                                  QPoint(r.left() - 1, std::min(l.bottom(), r.bottom())));
                if (!tapado(entre, r)) toma(t, r.left() - l.right());
                continue;
            }
            const int cruce = std::min(l.right(), r.right()) - std::max(l.left(), r.left());
            if (cruce > 0 && l.bottom() <= r.top() + tol && r.top() - l.bottom() <= std::max(2 * r.height(), 45) +
                                                                                   (r.height() > 100 ? 45 : 0)) {
                const QRect entre(QPoint(std::max(l.left(), r.left()), l.bottom() + 1),
                                  QPoint(std::min(l.right(), r.right()), r.top() - 1));
                if (!tapado(entre, r)) toma(t, r.top() - l.bottom());
            }
        }
        return mejor ? *mejor : QString();
    }

    QString socio(const QWidget* w) const {
        const auto it = socios_.find(w);
        return it == socios_.end() ? QString() : it->second;
    }

    QWidget* ventana() const { return ventana_; }

private:
    bool tapado(const QRect& entre, const QRect& propio) const {
        if (entre.width() <= 0 || entre.height() <= 0) return false;
        for (const QRect& c : controles_)
            if (c != propio && c.intersects(entre)) return true;
        return false;
    }

    QWidget* ventana_;
    struct Rotulo {
        QRect r;
        QString texto;
        const QWidget* pagina;
    };
    std::vector<Rotulo> rotulos_;
    std::vector<QRect> controles_;
    std::map<const QWidget*, QString> socios_;
};

QString marco(const QWidget* w, const QWidget* ventana) {
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (const auto* g = qobject_cast<const QGroupBox*>(p)) {
            const QString t = limpio(g->title());
            if (!t.isEmpty()) return t;
        }
    return {};
}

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
    return t.join(QStringLiteral(", "));
}

// The options sharing w's parent: one choice.
std::vector<const QRadioButton*> grupo(const QRadioButton* w) {
    std::vector<const QRadioButton*> g;
    if (!w->autoExclusive() || !w->parentWidget()) return {w};
    for (const QRadioButton* o : w->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (o->autoExclusive()) g.push_back(o);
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
        for (const QRadioButton* b : g) {
            todo |= enVentana(b, v.ventana());
            textos << limpio(b->text());
        }
        t = v.cerca(todo, pagina(o, v.ventana()));
        return t.isEmpty() ? textos.join(QStringLiteral(" / ")) : t;
    }
    if (const auto* c = qobject_cast<const QAbstractButton*>(w)) {
        t = limpio(c->text());
        if (!t.isEmpty()) return t;
    }
    t = v.cerca(enVentana(w, v.ventana()), pagina(w, v.ventana()));
    if (t.isEmpty()) t = marco(w, v.ventana());
    if (t.isEmpty()) t = propio(w);
    if (t.isEmpty())
        if (const auto* g = qobject_cast<const DataGrid*>(w)) t = encabezados(g);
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

}  // namespace vinculo
