#include "platform/label_rows.h"

#include "platform/elastic.h"

#include <QLabel>
#include <QVariant>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace elastic {

namespace {

// The top and bottom margins this rule last gave a label, to take back.
const char* const kShift = "norvalta_fila";

// Whether the window left the label's vertical place to the container.
bool followsItsRow(const QLabel* l) {
    const Qt::Alignment a = l->alignment();
    return l->pixmap().isNull() && !(a & Qt::AlignHCenter) && !(a & Qt::AlignBottom);
}

// Two designed boxes stand on one row when their tops and their bottoms
// each lie within half the lower box's height of the other's.
bool oneRow(const QRect& a, const QRect& b) {
    const int tol = std::min(a.height(), b.height()) / 2;
    return std::abs(a.top() - b.top()) <= tol && std::abs(a.bottom() - b.bottom()) <= tol;
}

// Moves the middle of the label's room by shift pixels (down when > 0),
// through its top or bottom margin, taking back what was given before.
void shiftMiddle(QLabel* l, int shift) {
    const QPoint before = l->property(kShift).toPoint();
    const QPoint now(shift > 0 ? 2 * shift : 0, shift < 0 ? -2 * shift : 0);
    if (now == before) return;
    const QMargins m = l->contentsMargins();
    l->setContentsMargins(m.left(), m.top() - before.x() + now.x(), m.right(), m.bottom() - before.y() + now.y());
    l->setProperty(kShift, now.isNull() ? QVariant() : QVariant(now));
}

}  // namespace

bool ShowsItsBox(const QLabel* l) {
    if (l->frameShape() != QFrame::NoFrame || l->autoFillBackground()) return true;
    const QString css = l->styleSheet();
    return css.contains(QLatin1String("background")) || css.contains(QLatin1String("border"));
}

void AlignLabelRows(Elastic& c) {
    struct Etiqueta {
        QLabel* l;
        QRect d;
        bool caja;
    };
    std::vector<Etiqueta> es;
    for (QLabel* l : c.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect d = c.Designed(l);
        if (!d.isNull()) es.push_back({l, d, ShowsItsBox(l)});
    }
    for (const Etiqueta& e : es) {
        if (!followsItsRow(e.l)) continue;
        // The first box on the row gives the row its line.
        const auto caja = std::find_if(es.begin(), es.end(), [&](const Etiqueta& o) {
            return o.caja && oneRow(e.d, o.d);
        });
        const bool centro = caja != es.end();
        const Qt::Alignment v = centro ? Qt::AlignVCenter : Qt::AlignTop;
        const Qt::Alignment a = e.l->alignment();
        if ((a & Qt::AlignVertical_Mask) != v) e.l->setAlignment((a & ~Qt::AlignVertical_Mask) | v);
        int shift = 0;
        if (centro && caja->l != e.l) {
            const QPoint given = e.l->property(kShift).toPoint();
            const QRect mine = e.l->contentsRect().adjusted(0, -given.x(), 0, given.y());
            const QRect line = caja->l->contentsRect().translated(caja->l->pos());
            shift = (line.top() + line.bottom() + 1) / 2 - (e.l->y() + (mine.top() + mine.bottom() + 1) / 2);
        }
        shiftMiddle(e.l, shift);
    }
}

}  // namespace elastic
