#pragma once
// Whether a text box shows the whole of its text: the room a line edit
// draws its text in, as it lays it out (within its frame and margins, two
// pixels in from each side), against what the text takes there with its
// cursor and its letters' overhangs.

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace testsupport {

inline int SitioDeTexto(const QLineEdit* t) {
    QStyleOptionFrame opt;
    opt.initFrom(t);
    opt.rect = t->rect();
    opt.lineWidth = t->hasFrame() ? t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, t) : 0;
    const QRect r = t->style()->subElementRect(QStyle::SE_LineEditContents, &opt, t).marginsRemoved(t->textMargins());
    return r.width() - 4;
}

inline int AnchoDeTexto(const QLineEdit* t) {
    const QFontMetrics fm(t->font());
    return std::max(0, -fm.minLeftBearing()) + fm.horizontalAdvance(t->text()) + 1 + std::max(0, -fm.minRightBearing());
}

}  // namespace testsupport
