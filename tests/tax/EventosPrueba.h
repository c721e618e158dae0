#pragma once
// Keys and clicks that the return windows' tests send to a field.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace prueba {

inline void teclas(QWidget* w, const QString& texto) {
    for (QChar ch : texto) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &e);
    }
}
inline void intro(QWidget* w) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &e);
}
inline void dobleClic(QWidget* w) {
    const QPointF at(4, 4);
    QMouseEvent e(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace prueba
