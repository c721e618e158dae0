#include "platform/elastic.h"

#include "platform/settings.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace elastic {

Elastic::Elastic(QWidget* parent) : QWidget(parent), fontName_(WindowFontName()), fontSize_(WindowFontSize()) {
    Relayout();
}

void Elastic::SetDesignSize(int widthTwips, int heightTwips) {
    design_ = QSize(widthTwips, heightTwips);
    resize(qRound(widthTwips / double(kTwipsPerPixel)), qRound(heightTwips / double(kTwipsPerPixel)));
    Relayout();
}

Elastic::Item* Elastic::find(const QWidget* w) {
    for (auto& it : items_)
        if (it.widget == w) return &it;
    return nullptr;
}

const Elastic::Item* Elastic::find(const QWidget* w) const { return const_cast<Elastic*>(this)->find(w); }

void Elastic::Place(QWidget* child, int left, int top, int width, int height, double fontSize) {
    if (!child) return;
    std::erase_if(items_, [](const Item& it) { return it.widget.isNull(); });
    if (child->parentWidget() != this) {
        child->setParent(this);
        child->show();
    }
    const QRect r(left, top, width, height);
    if (Item* it = find(child)) {
        it->design = r;
        it->fontSize = fontSize;
    } else {
        items_.push_back({child, r, fontSize});
    }
    // A nested container placed without a design of its own is designed at
    // the rectangle it was given.
    if (auto* inner = qobject_cast<Elastic*>(child); inner && inner->design_.isEmpty()) inner->design_ = r.size();
    layOut(*find(child));
}

QRect Elastic::Designed(const QWidget* child) const {
    const Item* it = find(child);
    return it ? it->design : QRect();
}

double Elastic::DesignedFontSize(const QWidget* child) const {
    const Item* it = find(child);
    return it ? it->fontSize : 0;
}

QRect Elastic::Current(const QWidget* child) const {
    const Item* it = find(child);
    if (!it || !it->widget) return QRect();
    const QRect g = it->widget->geometry();
    return QRect(g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel, g.width() * kTwipsPerPixel,
                 g.height() * kTwipsPerPixel);
}

void Elastic::SetCurrent(QWidget* child, const QRect& twips) {
    Item* it = find(child);
    if (!it) return;
    const double fx = ScaleX(), fy = ScaleY();
    it->design = QRect(qRound(twips.x() / fx), qRound(twips.y() / fy), qRound(twips.width() / fx),
                       qRound(twips.height() / fy));
    layOut(*it);
}

QString Elastic::WindowFontName() {
    const QString n = settings::GetSetting("NorvaltaPro", "Valores", "NLetra", "Arial").trimmed();
    return n.isEmpty() ? QStringLiteral("Arial") : n;
}

double Elastic::WindowFontSize() {
    QString s = settings::GetSetting("NorvaltaPro", "Valores", "TLetra", "9").trimmed();
    s.replace(',', '.');
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    return ok && v > 0 && v < 100 ? v : 9.0;
}

void Elastic::SetWindowFont(const QString& name, double size) {
    fontName_ = name;
    fontSize_ = size > 0 ? size : 9.0;
    Relayout();
}

void Elastic::ApplyWindowFont() { SetWindowFont(WindowFontName(), WindowFontSize()); }

void Elastic::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

double Elastic::ScaleX() const {
    return design_.width() > 0 ? width() * double(kTwipsPerPixel) / design_.width() : 1.0;
}

double Elastic::ScaleY() const {
    return design_.height() > 0 ? height() * double(kTwipsPerPixel) / design_.height() : 1.0;
}

double Elastic::FontScale() const {
    const double s = std::min(ScaleX(), ScaleY());
    return s > 0 ? s : 1.0;
}

void Elastic::layOut(const Item& it) {
    if (!it.widget) return;
    const double fx = ScaleX() / kTwipsPerPixel, fy = ScaleY() / kTwipsPerPixel;
    const QRect& d = it.design;
    // Edges are rounded, not sizes, so neighbours stay joined.
    const int l = qRound(d.left() * fx), t = qRound(d.top() * fy);
    const int r = qRound((d.left() + d.width()) * fx), b = qRound((d.top() + d.height()) * fy);
    it.widget->setGeometry(l, t, std::max(0, r - l), std::max(0, b - t));
    if (it.fontSize > 0) {
        if (auto* inner = qobject_cast<Elastic*>(it.widget.data())) {
            inner->SetWindowFont(fontName_, it.fontSize);
        } else {
            // A control of its own size keeps its own weight and style
            // (the bold, underlined title labels).
            const QFont own = it.widget->font();
            QFont f = font();
            f.setPointSizeF(std::max(1.0, it.fontSize * FontScale()));
            f.setBold(own.bold());
            f.setItalic(own.italic());
            f.setUnderline(own.underline());
            f.setStrikeOut(own.strikeOut());
            it.widget->setFont(f);
        }
    } else if (auto* inner = qobject_cast<Elastic*>(it.widget.data())) {
        inner->SetWindowFont(fontName_, fontSize_);
    }
    fitCaption(it);
}

// The designed widths were measured with another font: a caption that does
// not fit grows away from its aligned edge, within the container.
void Elastic::fitCaption(const Item& it) {
    QWidget* w = it.widget.data();
    if (!w) return;
    Qt::Alignment align = Qt::AlignLeft;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->wordWrap() || l->text().isEmpty()) return;
        align = l->alignment();
    } else if (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w)) {
        return;
    }
    QRect g = w->geometry();
    const double fx = ScaleX() / kTwipsPerPixel;
    const int designed = qRound((it.design.left() + it.design.width()) * fx) - qRound(it.design.left() * fx);
    const int need = std::max(designed, w->sizeHint().width());
    if (need == g.width()) return;
    const int extra = need - designed;
    g.setLeft(qRound(it.design.left() * fx));
    if (align & Qt::AlignRight) g.setLeft(g.left() - extra);
    else if (align & Qt::AlignHCenter) g.setLeft(g.left() - extra / 2);
    g.setWidth(need);
    if (g.right() >= width()) g.moveRight(width() - 1);
    if (g.left() < 0) g.moveLeft(0);
    w->setGeometry(g);
}

bool Elastic::event(QEvent* e) {
    // A caption whose text changed asks its parent for a new layout.
    if (e->type() == QEvent::LayoutRequest)
        for (const Item& it : items_) fitCaption(it);
    return QWidget::event(e);
}

void Elastic::Relayout() {
    QFont f = font();
    f.setFamily(fontName_);
    f.setPointSizeF(std::max(1.0, fontSize_ * FontScale()));
    setFont(f);
    std::erase_if(items_, [](const Item& it) { return it.widget.isNull(); });
    for (const Item& it : items_) layOut(it);
    update();
}

void Elastic::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Relayout();
}

void Elastic::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (caption_.isEmpty()) return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, caption_);
}

}  // namespace elastic
