#include "platform/inputs.h"

#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/msgbox.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QCoreApplication>
#include <cmath>

namespace inputs {

namespace {

bool punto = false;
AmountBox::Calculator calculator;

bool isControl(int ch) { return ch < 32 || ch == 127; }

// Set while the click that entered an amount box is still to come up.
const char* const kSelectOnClick = "norvaltaSelectOnClick";

// The click that entered the box put the cursor where it landed: the box
// offers what it holds once the button comes up, unless the user dragged
// over part of it.
class SelectOnClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && o->property(kSelectOnClick).toBool()) {
            o->setProperty(kSelectOnClick, false);
            auto* box = static_cast<QLineEdit*>(o);
            if (!box->hasSelectedText()) box->selectAll();
        }
        return false;
    }
};

Qt::Key keyOf(int ch) {
    switch (ch) {
    case 13: return Qt::Key_Return;
    case 8: return Qt::Key_Backspace;
    case 27: return Qt::Key_Escape;
    default: break;
    }
    if (ch >= 'a' && ch <= 'z') return Qt::Key(Qt::Key_A + (ch - 'a'));
    if (ch > 32 && ch < 127) return Qt::Key(ch);
    return Qt::Key_unknown;
}

// The text that typing ch at the caret would leave in the box.
QString afterTyping(const QLineEdit* box, int ch) {
    QString t = box->text();
    int pos = box->cursorPosition();
    if (box->hasSelectedText()) {
        pos = box->selectionStart();
        t.remove(pos, box->selectedText().size());
    }
    t.insert(pos, QChar(ch));
    return t;
}

// A box the rule watches; and where code last put its caret while it was
// not typed in, for when code gives it the focus.
const char* const kWatched = "norvaltaFromStart";
const char* const kCaret = "norvaltaCaret";
// Entered and not left, while a menu or another window has the focus for a
// while.
const char* const kEntered = "norvaltaEntered";
bool ruleMoves = false;  // the rule itself is moving a caret
// The box the keys being handled go to: what they move is typing, focus or
// none (only the focused box gets keys from the user; code may send them to
// another).
QPointer<QLineEdit> keyed;

// The line a box is typed into: the line edit itself, or that of an
// editable list or a spin box; none for a cell's editor.
QLineEdit* lineOf(QObject* o) {
    QLineEdit* l = qobject_cast<QLineEdit*>(o);
    if (!l) {
        if (auto* c = qobject_cast<QComboBox*>(o)) l = c->lineEdit();
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(o))
            l = s->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    if (!l) return nullptr;
    for (const QWidget* p = l->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return nullptr;
    return l;
}

// The box has the focus, or will have it as soon as its window is active
// again: the one its window gives the keys to, or entered and not left.
bool typedIn(const QLineEdit* l) {
    if (l->hasFocus()) return true;
    const QWidget* t = l;
    while (t->focusProxy()) t = t->focusProxy();
    const QWidget* w = t->window();
    return !w->isActiveWindow() && (w->focusWidget() == t || l->property(kEntered).toBool());
}

void fromStart(QLineEdit* l) {
    if (l->cursorPosition() == 0) return;
    const QScopedValueRollback<bool> propio(ruleMoves, true);
    l->setCursorPosition(0);
}

// The caret of a box not typed in goes back to the first character as
// soon as anything moves it: setting a text puts it after the last one,
// also when the text is the one the box holds. A selection made by code
// stays, for the focus that code gives the box next.
void watch(QLineEdit* l) {
    if (l->property(kWatched).toBool()) return;
    l->setProperty(kWatched, true);
    QObject::connect(l, &QLineEdit::cursorPositionChanged, l, [l](int, int pos) {
        if (ruleMoves) return;
        if (typedIn(l) || l == keyed) {
            l->setProperty(kCaret, QVariant());
            return;
        }
        l->setProperty(kCaret, pos);
        if (!l->hasSelectedText()) fromStart(l);
    });
    if (!typedIn(l) && !l->hasSelectedText()) {
        // Code may have placed the caret before the box was first shown.
        if (l->cursorPosition() != 0) l->setProperty(kCaret, l->cursorPosition());
        fromStart(l);
    }
}

class FromStart : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            keyed = lineOf(o);
            return false;
        // What runs code of its own ends the keys' handling; the events that
        // handling itself sends (a box grown to its text) do not.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Timer:
        case QEvent::MetaCall:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Close:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            keyed = nullptr;
            break;
        default:
            break;
        }
        switch (e->type()) {
        case QEvent::Polish:
            if (QLineEdit* l = qobject_cast<QLineEdit*>(o) ? lineOf(o) : nullptr) watch(l);
            break;
        case QEvent::FocusIn:
            if (QLineEdit* l = lineOf(o)) {
                watch(l);
                l->setProperty(kEntered, true);
                const QVariant caret = l->property(kCaret);
                l->setProperty(kCaret, QVariant());
                // Tab selects the whole text and a click places the caret
                // itself; code giving the focus finds it where code put it.
                const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
                const bool porCodigo =
                    r == Qt::OtherFocusReason || r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
                if (porCodigo && caret.isValid() && !l->hasSelectedText()) l->setCursorPosition(caret.toInt());
            }
            break;
        case QEvent::FocusOut:
            if (QLineEdit* l = lineOf(o)) {
                // A menu or another application taking the focus for a while
                // is no leaving.
                const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
                if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason) break;
                watch(l);
                l->setProperty(kEntered, false);
                l->setProperty(kCaret, QVariant());
                const QScopedValueRollback<bool> propio(ruleMoves, true);
                l->setCursorPosition(0);  // a selection left goes with the focus
            }
            break;
        default:
            break;
        }
        return false;
    }
};

void notice(const QString& text) {
    if (!text.isEmpty()) msgbox::MsgBox(text, msgbox::vbInformation);
}

}  // namespace

void ShowTextsFromStart(QApplication& app) {
    static QPointer<FromStart> filter;
    if (filter) return;
    filter = new FromStart(&app);
    app.installEventFilter(filter);
}

// The classic KeyPress saw only what a key types: the editing and moving
// keys reach the box itself, though X11 hands Delete the text DEL (127), and
// Tab moves the focus on before any box sees it.
int TypedChar(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return 0;
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty() || t.at(0).unicode() == 127) return 0;
    return t.at(0).unicode();
}

bool PuntoDecimal() { return punto; }
void SetPuntoDecimal(bool point) { punto = point; }
QChar DecimalSeparator() { return PuntoDecimal() ? QChar('.') : QChar(','); }

namespace detail {

QKeyEvent* Router::route(const Events& ev, QKeyEvent* e, const std::function<void(int&)>& ownRule) {
    replaced_.reset();
    if (ev.KeyDown) {
        int code = e->key();
        ev.KeyDown(code, e->modifiers());
        if (code == 0) return nullptr;
    }
    const int typed = TypedChar(e);
    if (typed == 0) return e;
    int ch = typed;
    if (ev.KeyPress) ev.KeyPress(ch);
    if (ch != 0 && ownRule) ownRule(ch);
    if (ch == 0) return nullptr;
    if (ch == typed) return e;
    const auto mods = e->modifiers() & ~(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    replaced_ = std::make_unique<QKeyEvent>(QEvent::KeyPress, keyOf(ch), mods, QString(QChar(ch)), e->isAutoRepeat(),
                                            e->count());
    return replaced_.get();
}

bool Router::entering(const QFocusEvent*) {
    const bool back = away_;
    away_ = false;
    return !back;
}

bool Router::leaving(const QFocusEvent* e) {
    away_ = e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason;
    return !away_;
}

}  // namespace detail

// ---------------------------------------------------------------- amounts

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!quiet_ && Change) Change();
    });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        value_ = parseTyped(t);
    });
    installEventFilter(new SelectOnClick(this));
}

void AmountBox::SetCalculator(Calculator c) { calculator = std::move(c); }

void AmountBox::SetValue(double v) {
    value_ = v;
    display(editing_);
}

void AmountBox::SetNull() {
    value_.reset();
    display(editing_);
}

void AmountBox::SetText(const QString& text) {
    bool ok = false;
    const double v = fmt::parseNumber(text.trimmed(), &ok);
    if (ok)
        value_ = v;
    else
        value_.reset();
    display(editing_);
}

void AmountBox::SelectShown() {
    if (value_ && !displayFormat_.isEmpty()) {
        const QScopedValueRollback<bool> mismo(quiet_, true);  // the same value in another form
        setText(fmt::formatNumber(*value_, displayFormat_));
    }
    selectAll();
}

void AmountBox::SetRange(double minValue, double maxValue) {
    min_ = minValue;
    max_ = maxValue;
}

void AmountBox::SetLimit(double limit) {
    SetRange(-limit, limit);
    hardLimit_ = true;
}

void AmountBox::SetDecimals(int n) {
    decimals_ = std::max(0, n);
    display(editing_);
}

void AmountBox::SetDisplayFormat(const QString& format) {
    displayFormat_ = format;
    display(editing_);
}

QString AmountBox::RangeMessage() const {
    if (!rangeMessage_.isEmpty()) return rangeMessage_;
    auto shown = [this](double v) { return displayFormat_.isEmpty() ? plain(v) : fmt::formatNumber(v, displayFormat_); };
    const bool low = min_ > -1e299, high = max_ < 1e299;
    if (low && high) return "El valor debe estar entre " + shown(min_) + " y " + shown(max_) + ".";
    if (high) return "El valor no puede ser mayor que " + shown(max_) + ".";
    return "El valor no puede ser menor que " + shown(min_) + ".";
}

QString AmountBox::plain(double v) const {
    QString s = QString::number(v, 'f', decimals_);
    if (decimals_ > 0) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    if (s == "-0") s = "0";
    s.replace('.', DecimalSeparator());
    return s;
}

// What the user typed, with the separator in force: nullopt when it is no
// number; a null inside when the box is empty.
std::optional<double> AmountBox::parseTyped(const QString& t) const {
    QString s = t.trimmed();
    if (s.isEmpty()) return std::nullopt;
    s.replace(DecimalSeparator(), '.');
    bool ok = false;
    double v = QLocale::c().toDouble(s, &ok);
    // A text set in the house's form ("1.234,56", as shown) reads as shown.
    if (!ok) v = fmt::parseNumber(t.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

void AmountBox::display(bool editing) {
    QString t;
    if (value_) {
        if (editing || displayFormat_.isEmpty())
            t = plain(*value_);
        else
            t = fmt::formatNumber(*value_, displayFormat_);
    }
    // Swapping between the edit form and the shown form of the same value is
    // no change.
    quiet_ = editing != editing_;
    editing_ = editing;
    setText(t);
    quiet_ = false;
}

void AmountBox::ownRule(int& ch) {
    if (isControl(ch) || isReadOnly()) return;
    if (ch == '+') {
        ch = 0;
        if (calculator) calculator(*this);
        return;
    }
    if (decimals_ > 0 && (ch == '.' || ch == ',')) ch = DecimalSeparator().unicode();
    QString pattern = min_ < 0 ? "^-?\\d*" : "^\\d*";
    if (decimals_ > 0)
        pattern += "(" + QRegularExpression::escape(DecimalSeparator()) + "\\d{0," + QString::number(decimals_) + "})?";
    pattern += "$";
    const QString after = afterTyping(this, ch);
    if (!QRegularExpression(pattern).match(after).hasMatch()) {
        ch = 0;
    } else if (hardLimit_) {
        const auto v = parseTyped(after);
        if (v && (*v > max_ || *v < min_)) ch = 0;
    }
}

void AmountBox::enterEditing() {
    atEntry_ = value_;
    display(true);
}

void AmountBox::keyPressEvent(QKeyEvent* e) {
    if (!editing_) enterEditing();
    if (QKeyEvent* k = keys_.route(*this, e, [this](int& ch) { ownRule(ch); }))
        QLineEdit::keyPressEvent(k);
    else
        e->accept();
}

void AmountBox::focusInEvent(QFocusEvent* e) {
    const bool real = keys_.entering(e);
    if (!editing_) enterEditing();
    QLineEdit::focusInEvent(e);
    // Entered by a click, the box offers what it holds to be typed over, as
    // it does when entered with Tab.
    if (e->reason() == Qt::MouseFocusReason) {
        selectAll();
        setProperty(kSelectOnClick, true);
    }
    if (real && GotFocus) GotFocus();
}

void AmountBox::settle() {
    const auto before = value_;
    const QString t = text().trimmed();
    if (t.isEmpty()) {
        value_.reset();
    } else if (const auto v = parseTyped(t)) {
        value_ = *v;
        if (*v < min_ || *v > max_) {
            notice(RangeMessage());
            value_ = atEntry_;
        }
    } else {
        value_ = atEntry_;  // a lone "-" or separator, or pasted text
    }
    display(false);
    if (value_ != before && Change) Change();
}

void AmountBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (!keys_.leaving(e)) return;
    if (editing_) settle();
    if (LostFocus) LostFocus();
}

NumberBox::NumberBox(QWidget* parent) : AmountBox(parent) {
    SetDecimals(0);
    SetDisplayFormat(QString());
}

// ---------------------------------------------------------------- texts

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (Change) Change();
    });
}

void TextBox::SetMaxLength(int n) { setMaxLength(n > 0 ? n : 32767); }
int TextBox::MaxLength() const { return maxLength() == 32767 ? 0 : maxLength(); }

void TextBox::keyPressEvent(QKeyEvent* e) {
    if (QKeyEvent* k = keys_.route(*this, e))
        QLineEdit::keyPressEvent(k);
    else
        e->accept();
}

void TextBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (keys_.entering(e) && GotFocus) GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (!keys_.leaving(e)) return;
    if (LostFocus) LostFocus();
}

// ---------------------------------------------------------------- dates

QDate ParseDate(const QString& text) {
    const QString t = text.trimmed();
    int d = 0, m = 0, y = 0, yearDigits = 0;
    static const QRegularExpression parted(R"(^(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{2}|\d{4})$)");
    static const QRegularExpression bare(R"(^(\d{2})(\d{2})(\d{2}|\d{4})$)");
    QRegularExpressionMatch mt = parted.match(t);
    if (!mt.hasMatch()) mt = bare.match(t);
    if (!mt.hasMatch()) return QDate();
    d = mt.captured(1).toInt();
    m = mt.captured(2).toInt();
    y = mt.captured(3).toInt();
    yearDigits = mt.captured(3).size();
    if (yearDigits == 2) y += y < 30 ? 2000 : 1900;
    return QDate(y, m, d);  // invalid for 31/02 and the like
}

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(10);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (Change) Change();
    });
}

void DateBox::refresh() { setText(value_.isValid() ? value_.toString(format_) : QString()); }

void DateBox::SetDisplayFormat(const QString& format) {
    format_ = format;
    refresh();
}

void DateBox::SetValue(const QDate& d) {
    value_ = d.isValid() ? d : QDate();
    refresh();
}

void DateBox::SetText(const QString& t) { SetValue(ParseDate(t)); }

void DateBox::SetRange(const QDate& minDate, const QDate& maxDate) {
    min_ = minDate;
    max_ = maxDate;
}

bool DateBox::Validate() {
    const QString t = text().trimmed();
    if (t.isEmpty() && allowNull_) {
        value_ = QDate();
        refresh();
        return true;
    }
    // The date as shown is the date held: a short year read again could be
    // another century's.
    const QDate d = value_.isValid() && t == value_.toString(format_) ? value_ : ParseDate(t);
    const bool valid = d.isValid();
    if (!valid || (min_.isValid() && d < min_) || (max_.isValid() && d > max_)) {
        if (!valid) notice(invalidMessage_.isNull() ? QStringLiteral("Fecha incorrecta.") : invalidMessage_);
        else
            notice(rangeMessage_.isNull() ? QStringLiteral("La fecha introducida está fuera del rango permitido.")
                                          : rangeMessage_);
        if (keepRefused_) selectAll();
        else refresh();
        return false;
    }
    value_ = d;
    refresh();
    return true;
}

void DateBox::keyPressEvent(QKeyEvent* e) {
    int typed = 0;
    QKeyEvent* k = keys_.route(*this, e, [this, &typed](int& ch) {
        typed = ch;
        if (isControl(ch) || isReadOnly()) return;
        if (!(QChar(ch).isDigit() || ch == '/' || ch == '-' || ch == '.')) ch = 0;
    });
    if (!k) {
        e->accept();
        return;
    }
    if (typed == 13) Validate();
    // A filled box: the first digit starts a new date instead of being lost
    // past the box's length.
    const bool full = text().size() >= maxLength() || (value_.isValid() && text() == value_.toString(format_));
    if (QChar(typed).isDigit() && !hasSelectedText() && full) selectAll();
    QLineEdit::keyPressEvent(k);
}

void DateBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (keys_.entering(e) && GotFocus) GotFocus();
}

void DateBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (!keys_.leaving(e)) return;
    const bool valid = Validate();
    if (!valid && keepRefused_) {
        // Back to the box once the focus change is over.
        QMetaObject::invokeMethod(
            this,
            [this] {
                setFocus();
                selectAll();
            },
            Qt::QueuedConnection);
        return;
    }
    if (LostFocus) LostFocus();
}

// ---------------------------------------------------------------- picker

namespace {
const QDate kFirstDate(1753, 1, 1);
const QDate kLastDate(9999, 12, 31);
}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat("dd/MM/yyyy");
    setCalendarPopup(true);
    setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    applyRange(QDate::currentDate());
    // Clamping to the top of the range carries the last second of that day;
    // only midnight compares equal to the "no date" value.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (time() != QTime(0, 0)) setTime(QTime(0, 0));
    });
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (Change) Change();
    });
}

void DatePicker::applyRange(const QDate& keep) {
    const QDate lo = min_.isValid() ? min_ : kFirstDate;
    const QDate hi = max_.isValid() ? max_ : kLastDate;
    // "No date" is the day before the lowest, shown blank.
    setSpecialValueText(allowNull_ ? QStringLiteral(" ") : QString());
    setDateRange(allowNull_ ? lo.addDays(-1) : lo, hi);
    SetValue(keep);
}

bool DatePicker::ValueIsNull() const { return allowNull_ && date() == minimumDate(); }
QDate DatePicker::Value() const { return ValueIsNull() ? QDate() : date(); }

void DatePicker::SetValue(const QDate& d) {
    const QDate lo = min_.isValid() ? min_ : kFirstDate;
    const QDate hi = max_.isValid() ? max_ : kLastDate;
    const QDate put = d.isValid() ? std::clamp(d, lo, hi)
                                  : allowNull_ ? minimumDate() : std::clamp(QDate::currentDate(), lo, hi);
    setDateTime(QDateTime(put, QTime(0, 0)));
}

void DatePicker::SetRange(const QDate& minDate, const QDate& maxDate) {
    const QDate keep = Value();
    min_ = minDate;
    max_ = maxDate;
    applyRange(keep);
}

void DatePicker::SetAllowNull(bool allow) {
    const QDate keep = Value();
    allowNull_ = allow;
    applyRange(keep);
}

bool DatePicker::settleTyped() {
    if (!typing_) return true;
    typing_ = false;
    const QString t = typed_;
    typed_.clear();
    const QDate before = Value();
    const QDate d = ParseDate(t);
    const QDate lo = min_.isValid() ? min_ : kFirstDate;
    const QDate hi = max_.isValid() ? max_ : kLastDate;
    if (!d.isValid() || d < lo || d > hi) {
        SetValue(before);
        notice(d.isValid() ? QStringLiteral("La fecha introducida está fuera del rango permitido.")
                           : QStringLiteral("Fecha incorrecta."));
        return false;
    }
    SetValue(d);
    return true;
}

void DatePicker::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const QChar ch = t.size() == 1 ? t[0] : QChar();
    const bool part = plain && (ch.isDigit() || ch == u'/' || ch == u'-' || ch == u'.');
    if (part || (typing_ && e->key() == Qt::Key_Backspace)) {
        // Typed text is kept whole until it is a date, so that "21012009" and
        // "21/01/2009" are read as the box reads them, whatever section the
        // cursor stood in and whatever the range lets a half-typed date be.
        if (!typing_) typed_.clear();
        typing_ = true;
        if (part) {
            if (typed_.size() < 10) typed_ += ch;
        } else {
            typed_.chop(1);
        }
        lineEdit()->setText(typed_);
        // A date with its four-digit year is read at once; a shorter one
        // when the picker is left or Enter is pressed.
        static const QRegularExpression whole(R"(^(\d{8}|\d{1,2}[/.\-]\d{1,2}[/.\-]\d{4})$)");
        if (whole.match(typed_).hasMatch()) settleTyped();
        e->accept();
        return;
    }
    if (typing_ && e->key() == Qt::Key_Escape) {  // what was typed is dropped
        typing_ = false;
        SetValue(Value());
        e->accept();
        return;
    }
    settleTyped();
    if (QKeyEvent* k = keys_.route(*this, e))
        QDateEdit::keyPressEvent(k);
    else
        e->accept();
}

void DatePicker::focusInEvent(QFocusEvent* e) {
    typing_ = false;
    QDateEdit::focusInEvent(e);
    if (keys_.entering(e) && GotFocus) GotFocus();
}

void DatePicker::focusOutEvent(QFocusEvent* e) {
    settleTyped();
    QDateEdit::focusOutEvent(e);
    if (keys_.leaving(e) && LostFocus) LostFocus();
}

void DatePicker::resizeEvent(QResizeEvent* e) {
    QDateEdit::resizeEvent(e);
    fitDate();
}

void DatePicker::changeEvent(QEvent* e) {
    QDateEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) fitDate();
}

// The date is drawn in the room the arrow leaves: where it is wider than
// that room it is fitted to it as a caption is, so that the whole date
// shows and none of it scrolls away.
void DatePicker::fitDate() {
    QLineEdit* le = lineEdit();
    if (!le) return;
    // The line edit keeps 2 pixels each side and one for the cursor.
    const int room = le->contentsRect().width() - 5;
    const QString sample = QLocale::c().toString(QDate(2000, 12, 28), displayFormat());
    const double size = font().pointSizeF() > 0 ? font().pointSizeF() : 9;
    const elastic::TextFit fit = elastic::FitText(font(), sample, room);
    const int stretch = fit.stretch;
    const double smaller = fit.size < size ? fit.size : 0;
    if (stretch == fitStretch_ && std::abs(smaller - fitSize_) < 0.01) return;
    fitStretch_ = stretch;
    fitSize_ = smaller;
    // Only what differs from the picker's font is set, so the rest follows it.
    QFont f;
    if (stretch != 100) f.setStretch(stretch);
    if (smaller > 0) f.setPointSizeF(smaller);
    le->setFont(f);
}

// ---------------------------------------------------------------- calendar

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    setFirstDayOfWeek(Qt::Monday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    view_ = findChild<QAbstractItemView*>();
    if (view_) view_->installEventFilter(this);
    connect(this, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        if (DateClick) DateClick(d);
    });
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (Change) Change();
    });
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* e) {
    if (watched == view_ && !resending_) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(e);
            QKeyEvent* k = keys_.route(*this, ke);
            if (!k) return true;
            if (k != ke) {
                resending_ = true;
                QCoreApplication::sendEvent(view_, k);
                resending_ = false;
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            if (keys_.entering(static_cast<QFocusEvent*>(e)) && GotFocus) GotFocus();
            break;
        case QEvent::FocusOut:
            if (keys_.leaving(static_cast<QFocusEvent*>(e)) && LostFocus) LostFocus();
            break;
        default: break;
        }
    }
    return QCalendarWidget::eventFilter(watched, e);
}

}  // namespace inputs
