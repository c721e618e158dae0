#include "platform/elastic.h"

#include "platform/label_rows.h"
#include "platform/settings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace elastic {

namespace {

// Faces the windows were designed in that this platform lacks, for their
// metric twins: without them fontconfig hands out a far wider face.
void substituteFaces() {
    for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif"})
        QFont::insertSubstitutions(QString::fromLatin1(face),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
}

// The least condensing of a text's letters, in percent of their width.
constexpr int kLeastStretch = 70;
// The smallest letters a fit makes, and the steps by which it makes them
// smaller.
constexpr double kLeastSize = 6;
constexpr double kSizeStep = 0.25;

// Sets the rectangle the container gives a control, noted as its doing: one
// the control stands elsewhere from was moved by the window.
void setPlace(QWidget* w, QRect& laid, const QRect& g) {
    laid = g;
    if (w->geometry() != g) w->setGeometry(g);
}

// Sets the font a fit chose, noted as the container's doing, not the window's.
void setFitFont(QWidget* w, const QFont& f, QString& applied, double& appliedSize) {
    w->setFont(f);
    applied = f.family();
    appliedSize = f.pointSizeF();
}

QString captionText(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return {};
}

// The point size a control is meant to have: the size the fit to its box
// made smaller gives way to the one it was made smaller from, unless the
// control was given another since.
double meantSize(const QWidget* w, double shrunkFrom, double shrunkTo) {
    const double now = w->font().pointSizeF();
    return shrunkFrom > 0 && std::abs(now - shrunkTo) < 0.01 ? shrunkFrom : now;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(substituteFaces)

namespace {

const char* const kPassing = "norvalta_pasajero";
const char* const kUserText = "norvalta_dato";
const char* const kHoldsText = "norvalta_entero";
// The top and foot the fit to its box last gave a label.
const char* const kFitHeight = "norvalta_alto";

void mark(QWidget* w, const char* name, bool on) {
    if (!w || w->property(name).toBool() == on) return;
    w->setProperty(name, on ? QVariant(true) : QVariant());
    // The texts around it are fitted again, once.
    if (auto* c = qobject_cast<Elastic*>(w->parentWidget()))
        QCoreApplication::postEvent(c, new QEvent(QEvent::LayoutRequest));
}

}  // namespace

void SetPassing(QWidget* w, bool passing) { mark(w, kPassing, passing); }
bool IsPassing(const QWidget* w) { return w && w->property(kPassing).toBool(); }
void SetUserText(QWidget* w, bool user) { mark(w, kUserText, user); }
bool IsUserText(const QWidget* w) { return w && w->property(kUserText).toBool(); }
void SetHoldsText(QWidget* w, bool holds) { mark(w, kHoldsText, holds); }
bool HoldsText(const QWidget* w) { return w && w->property(kHoldsText).toBool(); }

TextFit FitText(const QFont& font, const QString& text, int width, int height) {
    QFont f = font;
    TextFit fit{100, f.pointSizeF() > 0 ? f.pointSizeF() : 9.0};
    if (text.isEmpty() || width <= 0) return fit;
    f.setPointSizeF(fit.size);
    f.setStretch(100);
    const auto advance = [&] { return QFontMetrics(f).horizontalAdvance(text); };
    const auto wide = [&] { return advance() > width; };
    const auto tall = [&] { return height > 0 && QFontMetrics(f).height() > height; };
    if (wide()) {
        // From the proportion, then a step at a time, as the measure is not
        // quite proportional.
        fit.stretch = std::clamp(int(100.0 * width / std::max(1, advance())), kLeastStretch, 100);
        f.setStretch(fit.stretch);
        while (fit.stretch > kLeastStretch && wide()) f.setStretch(--fit.stretch);
    }
    const double least = std::min(fit.size, kLeastSize);
    while (fit.size - kSizeStep >= least && (wide() || tall())) f.setPointSizeF(fit.size -= kSizeStep);
    return fit;
}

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
        items_.push_back({child, r, fontSize, {}, 0, {}, 0, 0, {}});
        // A closed list shows another word once another item is chosen.
        if (auto* c = qobject_cast<QComboBox*>(child))
            connect(c, &QComboBox::currentTextChanged, this, [this, c] {
                if (Item* it = find(c)) fitCaption(*it);
            });
        if (auto* e = qobject_cast<QLineEdit*>(child))
            connect(e, &QLineEdit::textChanged, this, [this, e] {
                if (Item* it = find(e); it && HoldsText(e)) fitCaption(*it);
            });
        // A label's text starts at the top of its box, not at its middle:
        // where the designed box reaches under the control below it, only
        // the room beneath the text is covered.
        if (auto* l = qobject_cast<QLabel*>(child);
            l && l->pixmap().isNull() && l->alignment() == (Qt::AlignLeft | Qt::AlignVCenter))
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // A nested container placed without a design of its own is designed at
    // the rectangle it was given.
    if (auto* inner = qobject_cast<Elastic*>(child); inner && inner->design_.isEmpty()) inner->design_ = r.size();
    layOut(*find(child));
    // The captions on its line have a neighbour more to keep clear of.
    for (Item& it : items_)
        if (it.widget != child && it.design.top() < r.bottom() && r.top() < it.design.bottom()) fitCaption(it);
    // The whole window is laid out again once built, as one layout.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

QRect Elastic::Designed(const QWidget* child) const {
    const Item* it = find(child);
    return it ? it->design : QRect();
}

double Elastic::DesignedFontSize(const QWidget* child) const {
    const Item* it = find(child);
    return it ? it->fontSize : 0;
}

QFont Elastic::DesignedFont(const QWidget* child) const {
    // The face read from the letters it has now: the window may have given
    // it one of its own since the last layout.
    QFont f = child ? child->font() : font();
    const Item* it = find(child);
    if (f.family() == fontName_) f.setFamily(QStringLiteral("Arial"));
    f.setPointSizeF(!it ? 9 : it->fontSize > 0 ? it->fontSize : it->ownSize > 0 ? it->ownSize : 9);
    // Its face's own width: a narrow face at 100 would be drawn widened.
    f.setStretch(QFont::AnyStretch);
    return f;
}

void Elastic::SetControlFont(QWidget* child, const QString& face, double size) {
    Item* it = find(child);
    if (!it || face.isEmpty()) return;
    if (size > 0) it->fontSize = size;
    if (auto* inner = qobject_cast<Elastic*>(child)) {
        inner->ownFace_ = face;
        if (size > 0) inner->ownSize_ = size;
    } else {
        it->keptFace = face;
        // Set as the container's doing, so that it is not taken for a font
        // the window gave the control.
        QFont f = child->font();
        f.setFamily(face);
        setFitFont(child, f, it->applied, it->appliedSize);
    }
    layOut(*it);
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
    ownFace_ = name;
    ownSize_ = size > 0 ? size : 9.0;
    fontName_ = ownFace_;
    fontSize_ = ownSize_;
    Relayout();
}

void Elastic::takeFont(const QString& name, double size) {
    fontName_ = ownFace_.isEmpty() ? name : ownFace_;
    fontSize_ = size > 0 ? size : 9.0;
    Relayout();
}

void Elastic::ApplyWindowFont() { SetWindowFont(WindowFontName(), WindowFontSize()); }

void Elastic::ApplyWindowFontSize(const QString& designedFace) { SetWindowFont(designedFace, WindowFontSize()); }

void Elastic::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::FontChange || relaying_) return;
    // The face and size are the window's own where they differ from what
    // the container draws in (a parent's font passed on changes neither).
    const QFont f = font();
    const double scale = laidScale_;
    const bool face = f.family() != fontName_;
    const bool size = f.pointSizeF() > 0 && std::abs(f.pointSizeF() - std::max(1.0, fontSize_ * scale)) > 0.01;
    if (!face && !size) return;
    if (face) ownFace_ = fontName_ = f.family();
    if (size) ownSize_ = fontSize_ = f.pointSizeF() / scale;
    Relayout();
}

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

void Elastic::layOut(Item& it) {
    if (!it.widget) return;
    give(it, false);
    fitCaption(it);
}

void Elastic::give(Item& it, bool keepMoved) {
    if (!it.widget) return;
    // One the window moved stays there until the container takes another
    // size or font.
    const QRect g = it.widget->geometry();
    if (!keepMoved) it.moved = QRect();
    else if (!it.laid.isNull() && g != it.laid) it.moved = g;
    setPlace(it.widget, it.laid, it.moved.isNull() ? scaled(it.design) : it.moved);
    if (auto* inner = qobject_cast<Elastic*>(it.widget.data())) {
        const double size = it.fontSize > 0 ? it.fontSize : inner->ownSize_ > 0 ? inner->ownSize_ : fontSize_;
        // Its own layout is its own, unless its letters or size change.
        if (!keepMoved || g.size() != inner->size() || inner->fontName_ != (inner->ownFace_.isEmpty() ? fontName_ : inner->ownFace_) ||
            std::abs(inner->fontSize_ - size) > 0.001)
            inner->takeFont(fontName_, size);
    } else if (it.fontSize > 0 || it.widget->testAttribute(Qt::WA_SetFont)) {
        // A control of its own size, or with a font of its own, keeps its
        // face, weight and style (the bold titles, the grids in a narrow
        // face); the window font's size otherwise.
        const QFont own = it.widget->font();
        // What the window set on it since the container last did is its own.
        if (own.family() != it.applied || std::abs(own.pointSizeF() - it.appliedSize) > 0.01) {
            it.face = own.family() != fontName_ ? own.family() : QString();
            it.ownSize = std::abs(own.pointSizeF() - font().pointSizeF()) > 0.01 ? own.pointSizeF() / FontScale() : 0;
        }
        if (!it.keptFace.isEmpty()) it.face = it.keptFace;
        const double size = it.fontSize > 0 ? it.fontSize : it.ownSize > 0 ? it.ownSize : fontSize_;
        QFont f = font();
        if (!it.face.isEmpty()) f.setFamily(it.face);
        f.setPointSizeF(std::max(1.0, size * FontScale()));
        f.setWeight(own.weight());
        f.setItalic(own.italic());
        f.setUnderline(own.underline());
        f.setStrikeOut(own.strikeOut());
        // The letters' width a fit chose is not kept across layouts.
        f.setStretch(it.stretched > 0 ? 100 : own.stretch());
        it.applied = f.family();
        it.appliedSize = f.pointSizeF();
        if (f != own) it.widget->setFont(f);
        // Its meant size again: the fit to its box starts over from it.
        it.shrunkFrom = it.shrunkTo = 0;
    }
    it.stretched = 0;
    it.fitted = QRect();
    it.widget->setProperty(kFitHeight, QVariant());
}

QRect Elastic::standing(const Item& it) const {
    const QRect g = it.widget->geometry();
    if (!it.laid.isNull() && g != it.laid) return g;
    QRect r = it.moved.isNull() ? scaled(it.design) : it.moved;
    // A label the fit to its box moved up or down stands where it put it.
    const QRect moved = it.widget->property(kFitHeight).toRect();
    if (!moved.isNull()) {
        r.setTop(moved.top());
        r.setBottom(moved.bottom());
    }
    return r;
}

// A designed rectangle at the current scale, in pixels: edges are rounded,
// not sizes, so neighbours stay joined.
QRect Elastic::scaled(const QRect& d) const {
    const double fx = ScaleX() / kTwipsPerPixel, fy = ScaleY() / kTwipsPerPixel;
    const int l = qRound(d.left() * fx), t = qRound(d.top() * fy);
    const int r = qRound((d.left() + d.width()) * fx), b = qRound((d.top() + d.height()) * fy);
    return QRect(l, t, std::max(0, r - l), std::max(0, b - t));
}

// Where a control shows on the container: a label that shows no box of its
// own only where its text is drawn; an empty one keeps its box for the
// text the window puts there.
QRect Elastic::shown(const Item& o) const {
    const QRect box = standing(o);
    const auto* l = qobject_cast<const QLabel*>(o.widget.data());
    if (!l || ShowsItsBox(l) || !l->pixmap().isNull() || l->text().trimmed().isEmpty() ||
        l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return box;
    const QMargins cm = l->contentsMargins();
    const int m = l->margin();
    const QRect r = box.adjusted(cm.left() + m, cm.top() + m, -cm.right() - m, -cm.bottom() - m);
    const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
    return QFontMetrics(l->font()).boundingRect(r, flags, l->text());
}

// Whether a control is in the way of the texts beside, above or below it:
// only while shown, and not one shown only for a moment.
bool Elastic::counts(const Item& o) const { return o.widget && !o.widget->isHidden() && !IsPassing(o.widget); }

// The designed widths were measured with another font: a caption that does
// not fit grows away from its aligned edge, into the free room beside it
// within the container; when that room is too narrow, the text is fitted
// to it. The room ends at the next control on the caption's line, also one
// standing within the caption's own box.
void Elastic::fitCaption(Item& it) {
    QWidget* w = it.widget.data();
    if (!w) return;
    if (IsUserText(w)) {
        // Cut by its box, at the letters it was given.
        setStretch(it, 100);
        it.stretched = 0;
        it.fitted = QRect();
        shrinkTo(it, meantSize(w, it.shrunkFrom, it.shrunkTo));
        w->setProperty(kFitHeight, QVariant());
        setPlace(w, it.laid, scaled(it.design));
        // Its line is whole in height, as another label's.
        fitHeight(it, 0, false);
        return;
    }
    Qt::Alignment align = Qt::AlignLeft;
    const auto* l = qobject_cast<QLabel*>(w);
    if (l) {
        const bool plain = !l->text().isEmpty() && l->textFormat() != Qt::RichText;
        if (l->wordWrap() || !plain) {
            const TextFit words = l->wordWrap() && plain ? wordFit(it) : TextFit{};
            unfitCaption(it, words.stretch);
            fitHeight(it, words.size);
            return;
        }
        fitHeight(it);
        align = l->alignment();
    } else if (qobject_cast<QPushButton*>(w)) {
        fitButton(it);
        return;
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (!c->isEditable()) fitCombo(it);
        return;
    } else if (qobject_cast<QLineEdit*>(w)) {
        if (HoldsText(w) || it.shrunkFrom > 0 || it.stretched > 0) fitBox(it);
        return;
    } else if (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w)) {
        return;
    }
    const double fx = ScaleX() / kTwipsPerPixel;
    const int left = qRound(it.design.left() * fx), right = qRound((it.design.left() + it.design.width()) * fx);
    const int designed = right - left;
    const QString text = captionText(w).remove(QLatin1Char('&'));
    // What the control takes beside its text (a check box's box, an indent).
    const int extra = w->sizeHint().width() - QFontMetrics(w->font()).horizontalAdvance(text);

    // The line the text is drawn on, as high as its text: a label's within
    // its box as aligned, a check box's or option's in the middle of it.
    const QRect box = w->geometry();
    const int h = std::min(box.height(), QFontMetrics(w->font()).height());
    int top = box.top();
    if (!l || (align & Qt::AlignVCenter)) top += (box.height() - h) / 2;
    else if (align & Qt::AlignBottom) top = box.bottom() + 1 - h;
    const int bottom = top + h;
    // The free room: up to the nearest control that shows beside the text
    // on its line, in the direction it grows, and never beyond the
    // container. A control across the whole box (a frame it stands on) is
    // none. One standing within the box stops the text short of it; one
    // beyond it leaves the text at least the box.
    constexpr int kGap = 4;
    const int centre = (left + right) / 2;
    int roomLeft = 0, roomRight = width();
    for (const Item& o : items_) {
        if (&o == &it || !counts(o)) continue;
        const QRect og = shown(o);
        // One that only touches the line's first or last row of pixels
        // (designed boxes that meet, rounded to pixels) is not on it.
        if (og.isNull() || og.top() >= bottom - 1 || og.bottom() <= top) continue;
        const int ol = og.left(), orr = og.right() + 1;
        bool onRight;
        if (ol >= right - 1) onRight = true;
        else if (orr <= left + 1) onRight = false;
        else if (ol <= left + 1 && orr >= right - 1) continue;
        else if (align & Qt::AlignRight) onRight = orr >= right;
        else if (align & Qt::AlignHCenter) onRight = (ol + orr) / 2 >= centre;
        else onRight = ol > left;
        if (onRight) roomRight = std::min(roomRight, ol >= right - 1 ? std::max(right, ol - kGap) : ol - kGap);
        else roomLeft = std::max(roomLeft, orr <= left + 1 ? std::min(left, orr + kGap) : orr + kGap);
    }
    int room;
    if (align & Qt::AlignRight) room = right - roomLeft;
    else if (align & Qt::AlignHCenter) room = 2 * std::min(centre - roomLeft, roomRight - centre);
    else room = roomRight - left;
    room = std::max(room, 1);

    QFont meant = w->font();
    meant.setPointSizeF(meantSize(w, it.shrunkFrom, it.shrunkTo));
    const TextFit fit = FitText(meant, text, std::max(1, room - extra - 1));
    // A label's letters may be smaller already, to fit its height.
    shrinkTo(it, l ? std::min(fit.size, w->font().pointSizeF()) : fit.size);
    setStretch(it, fit.stretch);
    // The box grows to its text where there is room, and never gets smaller
    // than designed: a text within it stops short of its neighbour.
    const int width = std::min(std::max(room, designed), std::max(designed, w->sizeHint().width()));
    QRect g = w->geometry();
    g.setLeft(left);
    const int grow = width - designed;
    if (align & Qt::AlignRight) g.setLeft(left - grow);
    else if (align & Qt::AlignHCenter) g.setLeft(left - grow / 2);
    g.setWidth(width);
    if (g.right() >= this->width()) g.moveRight(this->width() - 1);
    if (g.left() < 0) g.moveLeft(0);
    setPlace(w, it.laid, g);
    it.fitted = g;
}

// Sets the stretch of the letters a fit chose, noted as its doing.
void Elastic::setStretch(Item& it, int stretch) {
    QWidget* w = it.widget.data();
    const int now = w->font().stretch() > 0 ? w->font().stretch() : 100;
    if (now != stretch) {
        QFont f = w->font();
        f.setStretch(stretch);
        setFitFont(w, f, it.applied, it.appliedSize);
    }
    it.stretched = stretch;
}

// A label that wraps (or lost its text) lays its lines out in its designed
// box: what an earlier one-line fit changed goes, and its letters take the
// stretch given (a wrapped word's fit), or their full width again.
void Elastic::unfitCaption(Item& it, int stretch) {
    QWidget* w = it.widget.data();
    if (stretch < 100 || (it.stretched > 0 && it.stretched < 100 && w->font().stretch() == it.stretched))
        setStretch(it, stretch);
    it.stretched = stretch < 100 ? stretch : 0;
    if (!it.fitted.isNull() && w->geometry() == it.fitted) {
        const double fx = ScaleX() / kTwipsPerPixel;
        const int left = qRound(it.design.left() * fx), right = qRound((it.design.left() + it.design.width()) * fx);
        QRect g = w->geometry();
        g.setLeft(left);
        g.setWidth(right - left);
        setPlace(w, it.laid, g);
    }
    it.fitted = QRect();
}

namespace {

// The room kept between a text and the control above or below it.
constexpr int kGapV = 1;

int indentOf(const QLabel* l, const QFontMetrics& fm) {
    const int indent = l->indent();
    return indent >= 0 ? indent : l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
}

// The width a wrapping label's lines take in a box width wide: within its
// frame, margins and indent.
int lineWidth(const QLabel* l, const QFontMetrics& fm, int width) {
    int w = width - (l->width() - l->contentsRect().width()) - 2 * l->margin();
    if (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)) w -= indentOf(l, fm);
    return w;
}

// The height a label's text takes in the font f, its lines wrapped at the
// label's width when it wraps: as the label draws it, within its frame,
// margins and indent.
int textHeight(const QLabel* l, const QFont& f, const QString& text, int width) {
    const QFontMetrics fm(f);
    const Qt::Alignment a = l->alignment();
    int h;
    if (l->wordWrap()) {
        h = fm.boundingRect(QRect(0, 0, std::max(1, lineWidth(l, fm, width)), 1 << 20),
                            int(a & Qt::AlignHorizontal_Mask) | Qt::TextWordWrap, text)
                .height();
    } else {
        h = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft, text).height();
    }
    if (a & (Qt::AlignTop | Qt::AlignBottom)) h += indentOf(l, fm);
    // Around it: what the label keeps of its box for its frame and margins
    // (a style sheet's, where it has one).
    return h + l->height() - l->contentsRect().height() + 2 * l->margin();
}

}  // namespace

// Sets the point size that a fit to its box found, keeping the rest of the
// control's font.
void Elastic::shrinkTo(Item& it, double size) {
    QWidget* w = it.widget.data();
    const double meant = meantSize(w, it.shrunkFrom, it.shrunkTo);
    it.shrunkFrom = size < meant - 0.01 ? meant : 0;
    it.shrunkTo = it.shrunkFrom > 0 ? size : 0;
    if (std::abs(w->font().pointSizeF() - size) < 0.01) return;
    QFont f = w->font();
    f.setPointSizeF(size);
    setFitFont(w, f, it.applied, it.appliedSize);
}

// The designed heights were measured with another font, and at a larger
// window font a label's lines are taller, and more when they wrap: a text
// that does not fit its box, or runs under a control placed over the foot
// of its box, takes the free room below and then above it, and where that
// is not enough its letters are made smaller until it fits.
void Elastic::fitHeight(Item& it, double most, bool smaller) {
    auto* l = qobject_cast<QLabel*>(it.widget.data());
    if (!l) return;
    const double fx = ScaleX() / kTwipsPerPixel, fy = ScaleY() / kTwipsPerPixel;
    const int left = qRound(it.design.left() * fx), right = qRound((it.design.left() + it.design.width()) * fx);
    const int top = qRound(it.design.top() * fy), bottom = qRound((it.design.top() + it.design.height()) * fy);
    const double meant = meantSize(l, it.shrunkFrom, it.shrunkTo);
    double size = most > 0 ? std::min(meant, most) : meant;
    int t = top, b = bottom;
    const QString text = l->text();
    const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (!text.isEmpty() && l->pixmap().isNull() && !rich && meant > 0) {
        QFont f = l->font();
        auto need = [&](double points) {
            f.setPointSizeF(points);
            return textHeight(l, f, text, right - left);
        };
        const int h = need(size);
        // Below: the top of the nearest control under the top of the box;
        // above: the foot of the nearest one wholly over it (one beside it
        // on its row is not in the way). A control stacked over the label
        // across the foot of its box hides what lies under it.
        int below = height(), above = 0, hidden = bottom;
        const QObjectList& stack = children();
        for (const Item& o : items_) {
            if (&o == &it || !counts(o)) continue;
            const QRect og = standing(o);
            const int ol = og.left(), orr = og.right() + 1;
            if (orr <= left || ol >= right) continue;
            const int ot = og.top(), ob = og.bottom() + 1;
            if (ot > top) {
                below = std::min(below, ot - kGapV);
                if (ot < bottom && ob >= bottom && stack.indexOf(o.widget.data()) > stack.indexOf(l))
                    hidden = std::min(hidden, ot);
            } else if (ob <= top) {
                above = std::max(above, std::min(ob + kGapV, top));
            }
        }
        const Qt::Alignment a = l->alignment();
        const int foot = a & Qt::AlignTop ? top + h : a & Qt::AlignBottom ? bottom : top + (bottom - top + h) / 2;
        if (h > bottom - top || foot > hidden) {
            b = std::min(bottom, hidden);
            if (b - t < h) b = std::max(b, std::min(below, t + h));
            if (b - t < h) t = std::max(above, std::min(t, b - h));
            const double least = std::min(size, kLeastSize);
            if (!smaller) b = std::max(b, t + h);
            else
                while (size - kSizeStep >= least && need(size) > b - t) size -= kSizeStep;
        }
    }
    shrinkTo(it, size);
    // A label that fits is left where the window or the layout put it; one
    // this fit moved gets its designed top and foot back once it fits again.
    QRect g = l->geometry();
    const QRect before = l->property(kFitHeight).toRect();
    const bool moved = !before.isNull() && g.top() == before.top() && g.bottom() == before.bottom();
    if (t == top && b == bottom && !moved) {
        if (!before.isNull()) l->setProperty(kFitHeight, QVariant());
        return;
    }
    g.setTop(t);
    g.setBottom(b - 1);
    setPlace(l, it.laid, g);
    l->setProperty(kFitHeight, t == top && b == bottom ? QVariant() : QVariant(g));
}

// A wrapping label breaks its lines between words: its widest word is
// fitted to the line, as a caption on one line is to its room.
TextFit Elastic::wordFit(const Item& it) const {
    const auto* l = qobject_cast<const QLabel*>(it.widget.data());
    QFont meant = l->font();
    meant.setPointSizeF(meantSize(l, it.shrunkFrom, it.shrunkTo));
    meant.setStretch(100);
    const QFontMetrics fm(meant);
    const double fx = ScaleX() / kTwipsPerPixel;
    const int width = qRound((it.design.left() + it.design.width()) * fx) - qRound(it.design.left() * fx);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString widest;
    for (const QString& word : l->text().split(blanks, Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > fm.horizontalAdvance(widest)) widest = word;
    const int line = lineWidth(l, fm, width);
    TextFit fit = FitText(meant, widest, std::max(1, line - 1));
    if (fit.size >= meant.pointSizeF() - 0.01) fit.size = 0;
    return fit;
}

namespace {

// The fit of the word a closed list shows to the room its arrow leaves, at
// the letters meant for it; the open list keeps those letters.
TextFit fitListWord(QComboBox* c, const QFont& meant) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.frame = c->hasFrame();
    opt.currentText = c->currentText();
    opt.currentIcon = c->itemIcon(c->currentIndex());
    opt.iconSize = c->iconSize();
    QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    if (!opt.currentIcon.isNull()) field.setLeft(field.left() + opt.iconSize.width() + 4);
    // The style draws the word a pixel in from each side of the field. Its
    // height is the box's, as a text box's is. Condensed as far as the
    // floor and never smaller: a word wider still is cut at its end, as the
    // list cuts it, and the open list shows it whole.
    TextFit fit = FitText(meant, opt.currentText, field.width() - 3);
    fit.size = meant.pointSizeF();
    if (QAbstractItemView* v = c->view()) {
        if (fit.stretch < 100 || v->testAttribute(Qt::WA_SetFont)) v->setFont(meant);
    }
    return fit;
}

// Keeps the word of a list that stands on no container fitted: whenever it
// shows another word, or is given another size or font.
class ListWord : public QObject {
public:
    explicit ListWord(QComboBox* c) : QObject(c), list_(c), meant_(c->font()) {
        connect(c, &QComboBox::currentTextChanged, this, &ListWord::fit);
        c->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == list_ && e->type() == QEvent::Resize) fit();
        if (o == list_ && e->type() == QEvent::FontChange && !fitting_) {
            // A font given since, by the window or its parent, is the meant one.
            meant_ = list_->font();
            fit();
        }
        return false;
    }

private:
    void fit() {
        QFont meant = meant_;
        meant.setStretch(100);
        const TextFit f = fitListWord(list_, meant);
        QFont g = meant;
        g.setPointSizeF(f.size);
        g.setStretch(f.stretch);
        if (g == list_->font()) return;
        fitting_ = true;
        list_->setFont(g);
        fitting_ = false;
    }

    QComboBox* list_;
    QFont meant_;
    bool fitting_ = false;
};

}  // namespace

void FitListWord(QComboBox* c) {
    const char* const kFitted = "norvalta_lista";
    if (!c || c->property(kFitted).toBool()) return;
    c->setProperty(kFitted, true);
    new ListWord(c);
}

// The word a closed list shows is fitted to the room its arrow leaves.
void Elastic::fitCombo(Item& it) {
    auto* c = qobject_cast<QComboBox*>(it.widget.data());
    QFont meant = c->font();
    meant.setPointSizeF(meantSize(c, it.shrunkFrom, it.shrunkTo));
    meant.setStretch(100);
    const TextFit fit = fitListWord(c, meant);
    shrinkTo(it, fit.size);
    setStretch(it, fit.stretch);
}

// A text box of the program's own width draws its whole text on the line
// the line edit draws it on: within its frame and text margins, less the
// line edit's own margin on each side and a pixel for the cursor (a text
// any wider is scrolled, its start or end out of sight).
void Elastic::fitBox(Item& it) {
    auto* e = qobject_cast<QLineEdit*>(it.widget.data());
    QFont meant = e->font();
    meant.setPointSizeF(meantSize(e, it.shrunkFrom, it.shrunkTo));
    meant.setStretch(100);
    TextFit fit{100, meant.pointSizeF()};
    if (HoldsText(e)) {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
        constexpr int kLineMargin = 2, kCursor = 1;
        fit = FitText(meant, e->text(), std::max(1, r.width() - 2 * kLineMargin - kCursor));
    }
    shrinkTo(it, fit.size);
    setStretch(it, fit.stretch);
    it.stretched = fit.stretch < 100 ? fit.stretch : 0;
}

// A button keeps its box: a caption wider than the button, or too tall for
// it, is fitted to it.
void Elastic::fitButton(Item& it) {
    auto* btn = qobject_cast<QPushButton*>(it.widget.data());
    if (!btn) return;
    QFont meant = btn->font();
    meant.setPointSizeF(meantSize(btn, it.shrunkFrom, it.shrunkTo));
    const QString text = captionText(btn).remove(QLatin1Char('&'));
    // The room the style leaves the text inside the button.
    QStyleOptionButton opt;
    opt.initFrom(btn);
    if (btn->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    int extra = btn->style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(0, 0), btn).width();
    if (!btn->icon().isNull()) extra += btn->iconSize().width() + 4;
    const TextFit fit = FitText(meant, text, btn->width() - extra, btn->height());
    shrinkTo(it, fit.size);
    if (btn->font().stretch() != fit.stretch && !(fit.stretch == 100 && btn->font().stretch() == 0)) {
        QFont g = btn->font();
        g.setStretch(fit.stretch);
        setFitFont(btn, g, it.applied, it.appliedSize);
    }
    it.stretched = fit.stretch;
}

bool Elastic::event(QEvent* e) {
    // A caption whose text changed asks its parent for a new layout.
    if (e->type() == QEvent::LayoutRequest) layOutAll(true);
    return QWidget::event(e);
}

void Elastic::Relayout() {
    QFont f = font();
    f.setFamily(fontName_);
    laidScale_ = FontScale();
    f.setPointSizeF(std::max(1.0, fontSize_ * laidScale_));
    relaying_ = true;
    setFont(f);
    relaying_ = false;
    layOutAll(false);
}

void Elastic::layOutAll(bool keepMoved) {
    std::erase_if(items_, [](const Item& it) { return it.widget.isNull(); });
    // Every control starts from what it is given, so that what an earlier
    // layout fitted (its letters, its box, its row's line) does not carry
    // over; then each is fitted in turn, in the order placed.
    for (Item& it : items_) give(it, keepMoved);
    AlignLabelRows(*this);
    for (Item& it : items_) fitCaption(it);
    AlignLabelRows(*this);
    // What the fits changed asked for a layout again; this one is it.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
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
