#pragma once
// The input boxes of the windows: amounts, whole numbers, texts, dates, the
// date picker and the month calendar.
//
// Every box carries the same event hooks, named after the classic events
// (KeyDown, KeyPress, GotFocus, LostFocus, Change), as plain std::function
// members so that a handler can change or drop a key in place:
//
//   TDBN1.KeyPress = [this](int& KeyAscii) { if (KeyAscii == 13) { KeyAscii = 0; Text2.setFocus(); } };
//
// The window's hooks run first; then the box's own rules (the amount box's
// separator swap and digit filter, the date box's date characters).
//
// A box that is not being typed in shows its text from the first character:
// a text wider than the box is cut at its end, never scrolled to it
// (ShowTextsFromStart, for every box of the program).

#include <QCalendarWidget>
#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>

class QApplication;
class QFocusEvent;
class QKeyEvent;

namespace inputs {

// Every box the user types into (a line edit, the line of an editable list
// or of a date picker) shows its text from its first character whenever it
// is not being typed in: once the focus has left it, and whenever its text
// is set or its caret moved meanwhile, by whoever (a handler run as the box
// is left, which sets an upper-cased or equal text again, among them). A
// caret that code put elsewhere is there again when code gives the box the
// focus. A cell's editor, alive only while typed in, is left alone. Set once
// for the application.
void ShowTextsFromStart(QApplication& app);

// True when the decimal separator in force is not a comma; false (the
// Spanish comma) until start-up sets it from the locale in force.
bool PuntoDecimal();
void SetPuntoDecimal(bool point);
// "," or "." as PuntoDecimal says.
QChar DecimalSeparator();

// The character a keystroke types, as KeyPress sees it: Enter 13, Backspace
// 8, Escape 27; 0 for keys that type nothing and only edit or move (Delete,
// the arrows, Home, End ...) and for Tab, which moves the focus on: key
// filters must let them through untouched.
int TypedChar(const QKeyEvent* e);

struct Events {
    // Every key going down, before anything else sees it. Qt key codes
    // (Qt::Key_Up ...). Setting KeyCode to 0 drops the keystroke altogether.
    std::function<void(int& KeyCode, Qt::KeyboardModifiers Shift)> KeyDown;
    // Every character typed, Enter (13), Backspace (8) and Escape (27)
    // among them. Change KeyAscii to type another character instead, or set
    // it to 0 to drop it.
    std::function<void(int& KeyAscii)> KeyPress;
    std::function<void()> GotFocus;
    // Runs after the box has checked and settled its value.
    std::function<void()> LostFocus;
    // The value or text changed, by typing or by code.
    std::function<void()> Change;
};

namespace detail {
// What every box does with its keys and focus events.
class Router {
public:
    // Runs the hooks of one keystroke and the box's own rule after them.
    // Returns the event to hand to the box (the original or a replacement),
    // or nullptr when the key was dropped.
    QKeyEvent* route(const Events& ev, QKeyEvent* e, const std::function<void(int&)>& ownRule = {});
    // Focus that goes to a pop-up menu or to another application and comes
    // back is no leaving and entering of the box: these say whether the
    // event is a real one.
    bool entering(const QFocusEvent* e);
    bool leaving(const QFocusEvent* e);

private:
    std::unique_ptr<QKeyEvent> replaced_;
    bool away_ = false;
};
}  // namespace detail

// An amount: empty (null) or a number. While it has the focus it shows the
// plain number with the separator in force; otherwise its display format
// ("Standard" by default: 1.234,56). Typing takes digits, the separator
// (a typed "." or "," becomes the separator in force), at most Decimals()
// decimals, and a leading minus when the range allows negatives. "+" opens
// the calculator. A value typed outside the range is refused on leaving the
// box with a notice, and the box goes back to the value it had.
class AmountBox : public QLineEdit, public Events {
    Q_OBJECT
public:
    explicit AmountBox(QWidget* parent = nullptr);

    bool ValueIsNull() const { return !value_.has_value(); }
    double Value() const { return value_.value_or(0.0); }
    void SetValue(double v);
    void SetNull();
    QString Text() const { return text(); }
    // A number in the house's form ("1.234,56", "-12,5", "7"); "" or text
    // that is no number makes the box empty.
    void SetText(const QString& text);
    // While the box is being typed in: its value in the shown form
    // ("100,50", not "100,5"), all of it selected to be typed over, as a
    // proposed amount is offered. Left alone it keeps that value.
    void SelectShown();

    void SetRange(double minValue, double maxValue);
    // The range -limit to limit, and a keystroke that would go beyond it is
    // dropped as it is typed (amounts: fmt::kMaxAmount).
    void SetLimit(double limit);
    double MinValue() const { return min_; }
    double MaxValue() const { return max_; }
    // The notice shown when a typed value is outside the range; empty for
    // the built-in text.
    void SetRangeMessage(const QString& text) { rangeMessage_ = text; }
    QString RangeMessage() const;

    void SetDecimals(int n);
    int Decimals() const { return decimals_; }
    // A format of fmt::formatNumber; empty shows the plain number.
    void SetDisplayFormat(const QString& format);
    QString DisplayFormat() const { return displayFormat_; }

    // The code the calculator writes back to ("F4N1", "F7N2" ...).
    void SetCalcOrigen(const QString& origen) { calcOrigen_ = origen; }
    QString CalcOrigen() const { return calcOrigen_; }
    // "+" in any amount box calls this; the calculator installs it. Until
    // then "+" is only dropped.
    using Calculator = std::function<void(AmountBox&)>;
    static void SetCalculator(Calculator c);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void ownRule(int& ch);
    void display(bool editing);
    void enterEditing();
    QString plain(double v) const;
    std::optional<double> parseTyped(const QString& t) const;
    void settle();

    std::optional<double> value_;
    std::optional<double> atEntry_;
    double min_ = -1e300;
    double max_ = 1e300;
    int decimals_ = 2;
    QString displayFormat_ = QStringLiteral("Standard");
    QString rangeMessage_;
    QString calcOrigen_;
    bool editing_ = false;
    bool quiet_ = false;
    bool hardLimit_ = false;
    detail::Router keys_;
};

// A whole number ("Ejercicio", "Código Admon"): an amount box without
// decimals, shown as plain digits; setMaxLength limits the digits typed.
class NumberBox : public AmountBox {
    Q_OBJECT
public:
    explicit NumberBox(QWidget* parent = nullptr);
    qint64 IntValue() const { return qRound64(Value()); }
};

// Text with a maximum length (0: no limit).
class TextBox : public QLineEdit, public Events {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }
    void SetMaxLength(int n);
    int MaxLength() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    detail::Router keys_;
};

// Reads a typed date: d/M/yyyy, d/M/yy, with "/", "-" or "." between the
// parts, or the bare digits ddMMyy and ddMMyyyy. Two-digit years 00-29 are
// 2000-2029, 30-99 are 1930-1999. Invalid QDate when it is no date.
QDate ParseDate(const QString& text);

// A typed date, empty allowed (no date). Leaving the box (or Enter) with a
// text that is no date gives the invalid-date notice, with a date outside
// the range the out-of-range notice; either way the box goes back to the
// date it had. Shown dd/MM/yyyy unless another form is set. A full box takes
// a typed digit as the start of a new date.
class DateBox : public QLineEdit, public Events {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    bool ValueIsNull() const { return value_.isNull(); }
    QDate Value() const { return value_; }
    // A null date empties the box. Set by code, the date is not checked
    // against the range.
    void SetValue(const QDate& d);
    QString Text() const { return text(); }
    // A date text as ParseDate reads it; "" or no date empties the box.
    void SetText(const QString& t);

    void SetRange(const QDate& minDate, const QDate& maxDate);
    QDate MinDate() const { return min_; }
    QDate MaxDate() const { return max_; }
    void SetAllowNull(bool allow) { allowNull_ = allow; }
    // The notices; an empty text shows no box at all.
    void SetRangeMessage(const QString& text) { rangeMessage_ = text; }
    void SetInvalidMessage(const QString& text) { invalidMessage_ = text; }
    // The form a date is shown in ("dd/MM/yy" and the like). A date left as
    // shown keeps its century, whatever the form shows of it.
    void SetDisplayFormat(const QString& format);

    // Checks what was typed (as leaving the box does); false when refused.
    bool Validate();
    // A refused date stays as typed, selected, and the focus comes back to
    // the box, instead of the date it had.
    void SetKeepRefused(bool keep) { keepRefused_ = keep; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void refresh();

    QDate value_;
    QDate min_;
    QDate max_;
    bool allowNull_ = true;
    bool keepRefused_ = false;
    QString rangeMessage_;
    QString invalidMessage_;
    QString format_ = QStringLiteral("dd/MM/yyyy");
    detail::Router keys_;
};

// The drop-down date picker. It never holds a date outside its range (it
// keeps the value within it, as the picker always has); with null allowed
// it shows blank for "no date".
class DatePicker : public QDateEdit, public Events {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    bool ValueIsNull() const;
    QDate Value() const;
    // Outside the range the date is brought to the nearest end.
    void SetValue(const QDate& d);
    void SetRange(const QDate& minDate, const QDate& maxDate);
    QDate MinDate() const { return min_; }
    QDate MaxDate() const { return max_; }
    void SetAllowNull(bool allow);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void applyRange(const QDate& keep);
    // The whole date fits beside the arrow: its letters narrowed, and made
    // smaller, only as far as the box needs.
    void fitDate();
    // A typed date is read whole, as the date box reads it, not section by
    // section: false when it was refused (the picker keeps its date).
    bool settleTyped();

    QDate min_;
    QDate max_;
    bool allowNull_ = false;
    detail::Router keys_;
    QString typed_;  // digits and separators typed since the last settling
    bool typing_ = false;
    // What fitDate last set on the text: its stretch and smaller size (0: none).
    int fitStretch_ = 100;
    double fitSize_ = 0;
};

// The month calendar. DateClick runs when a day is clicked; Enter reaches
// KeyPress as 13.
class MonthCalendar : public QCalendarWidget, public Events {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    QDate Value() const { return selectedDate(); }
    void SetValue(const QDate& d) { setSelectedDate(d); }
    void SetRange(const QDate& minDate, const QDate& maxDate) { setDateRange(minDate, maxDate); }
    QDate MinDate() const { return minimumDate(); }
    QDate MaxDate() const { return maximumDate(); }

    std::function<void(const QDate&)> DateClick;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* view_ = nullptr;
    bool resending_ = false;
    detail::Router keys_;
};

}  // namespace inputs
