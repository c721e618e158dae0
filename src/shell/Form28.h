#pragma once
// A window without controls that is never shown: it owns the hand-over of a
// web address to the browser. Asking for its handle loads it, hidden.

#include <QWidget>

class Form28 : public QWidget {
    Q_OBJECT
public:
    explicit Form28(QWidget* parent = nullptr) : QWidget(parent) { setWindowTitle(QStringLiteral("Form28")); }
    WId hWnd() { return winId(); }
};
