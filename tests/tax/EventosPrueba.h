#pragma once
// Keys and clicks that the return windows' tests send to a field, and the
// table runner of the returns' filing checks.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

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

// One filing check: what is changed on a complete return, for which year,
// and the message ("" passes), field and icon expected.
template <class D>
struct Caso {
    const char* que;
    void (*pon)(D&);
    int ejercicio;
    const char* mensaje;
    const char* campo;
    bool icono;
};

template <class D, size_t N, class F>
void Comprobaciones(const Caso<D> (&casos)[N], D (*completa)(), F comprobar) {
    for (const Caso<D>& c : casos) {
        D d = completa();
        c.pon(d);
        const auto f = comprobar(d, c.ejercicio);
        if (!*c.mensaje) {
            EXPECT_FALSE(f) << c.que << ": " << (f ? f->mensaje.toStdString() : "");
            continue;
        }
        ASSERT_TRUE(f) << c.que;
        EXPECT_EQ(f->mensaje, QString::fromUtf8(c.mensaje)) << c.que;
        EXPECT_EQ(f->campo, QString::fromLatin1(c.campo)) << c.que;
        EXPECT_EQ(f->icono, c.icono) << c.que;
    }
}

}  // namespace prueba
