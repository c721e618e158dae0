#include "shell/Redimension.h"

#include "platform/grid.h"

#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <QObject>
#include <QWidget>

namespace ventana {

namespace {

class Redimension : public QObject {
public:
    Redimension(QWidget* w, std::function<void()> f, bool letras = false)
        : QObject(w), f_(std::move(f)), letras_(letras) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize || (letras_ && e->type() == QEvent::FontChange)) f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
    bool letras_;
};

}  // namespace

void AlRedimensionar(QWidget* w, std::function<void()> f) { new Redimension(w, std::move(f)); }

void AnchosConLasLetras(DataGrid* g, std::vector<int> anchos, const QFont& disenada) {
    // The width of the letters, as a line of every letter and digit takes.
    const auto ancho = [](const QFont& f) {
        return QFontMetricsF(f).horizontalAdvance(
            QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ./"));
    };
    auto poner = [g, anchos = std::move(anchos), ancho, base = ancho(disenada)] {
        const double e = std::max(1.0, ancho(g->CellFont(0, 0)) / base);
        for (int c = 0; c < int(anchos.size()) && c < g->Cols(); ++c) g->setColWidth(c, int(std::lround(anchos[size_t(c)] * e)));
    };
    poner();
    // The container sets the letters and the size apart: either may come last.
    new Redimension(g, std::move(poner), true);
}

}  // namespace ventana
