#include "platform/closebox.h"

#include <QCloseEvent>
#include <QObject>
#include <QWidget>

namespace closebox {

namespace {

// A close the window manager asks arrives as a spontaneous event; the
// program's own close() does not.
class Refuse : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Close && e->spontaneous() && o == parent()) {
            e->ignore();
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

void RefuseWindowManagerClose(QWidget* w) {
    if (!w) return;
    w->installEventFilter(new Refuse(w));
}

}  // namespace closebox
