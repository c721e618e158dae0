#include "platform/combos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <algorithm>

namespace combos {

namespace {

class Style : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    // An open list is as wide as its widest item, when that is wider than
    // its box: a box laid out narrow for its chosen word still shows every
    // item whole.
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* option, SubControl sc,
                         const QWidget* widget) const override {
        QRect r = QProxyStyle::subControlRect(cc, option, sc, widget);
        if (cc == CC_ComboBox && sc == SC_ComboBoxListBoxPopup)
            if (const auto* c = qobject_cast<const QComboBox*>(widget)) r.setWidth(std::max(r.width(), listWidth(*c)));
        return r;
    }

private:
    static int listWidth(const QComboBox& c) {
        QAbstractItemView* v = c.view();
        if (!v || c.count() == 0) return 0;
        int w = 0;
        const QFontMetrics fm(v->font());
        for (int i = 0; i < c.count(); ++i) w = std::max(w, fm.horizontalAdvance(c.itemText(i)));
        // The item's margins, the list's frame and, when the list scrolls,
        // its bar.
        int extra = 2 * (v->style()->pixelMetric(PM_FocusFrameHMargin, nullptr, v) + 4);
        if (auto* frame = qobject_cast<const QFrame*>(v->parentWidget())) extra += 2 * frame->frameWidth();
        extra += 2 * v->frameWidth();
        if (c.count() > c.maxVisibleItems()) extra += v->style()->pixelMetric(PM_ScrollBarExtent, nullptr, v);
        return w + extra;
    }
};

class SpaceSearch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Space || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* c = qobject_cast<QComboBox*>(o);
        if (!c || c->isEditable()) return false;
        // A key the list does not open on, with the same text, goes to its search.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral(" "), k->isAutoRepeat());
        QCoreApplication::sendEvent(c, &typed);
        return true;
    }
};

}  // namespace

void install(QApplication& app) {
    if (!dynamic_cast<const Style*>(app.style())) QApplication::setStyle(new Style);
    static QPointer<SpaceSearch> filter;
    if (!filter) {
        filter = new SpaceSearch(&app);
        app.installEventFilter(filter);
    }
}

}  // namespace combos
