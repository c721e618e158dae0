/*
 * Runs a callback on each resize of a widget, through an event filter that is the widget's child
 * and so is destroyed with it.
 */
#include "shell/Redimension.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace ventana {

namespace {

class Redimension : public QObject {
public:
    Redimension(QWidget* w, std::function<void()> f) : QObject(w), f_(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        // The widget already has its new size here.
        if (e->type() == QEvent::Resize) f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

}  // namespace

void AlRedimensionar(QWidget* w, std::function<void()> f) { new Redimension(w, std::move(f)); }

}  // namespace ventana
