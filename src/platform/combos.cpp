#include "platform/combos.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>

namespace combos {

namespace {

class Style : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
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
