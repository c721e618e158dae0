#include "platform/format.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

void press(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &down);
}

void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        int key = c.toUpper().unicode();
        if (c == '\r') key = Qt::Key_Return;
        press(w, key, QString(c));
    }
}

void focus(QWidget* w, bool in) {
    QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(w, &e);
}

// Message boxes are recorded and answered OK; the decimal separator starts
// as the Spanish comma.
struct InputsTest : ::testing::Test {
    std::vector<QString> boxes;
    void SetUp() override {
        inputs::SetPuntoDecimal(false);
        msgbox::setAnswerer([this](const msgbox::Shown& s) {
            boxes.push_back(s.text);
            return int(msgbox::vbOK);
        });
    }
    void TearDown() override {
        msgbox::setAnswerer({});
        inputs::SetPuntoDecimal(false);
        inputs::AmountBox::SetCalculator({});
    }
    // Enter the box, type, leave it.
    template <class Box>
    void enter(Box& b, const QString& text) {
        focus(&b, true);
        b.selectAll();
        if (text.isEmpty())
            press(&b, Qt::Key_Backspace, "\b");
        else
            type(&b, text);
        focus(&b, false);
    }
};

TEST_F(InputsTest, AmountTellsEmptyFromZero) {
    inputs::AmountBox b;
    EXPECT_TRUE(b.ValueIsNull());
    EXPECT_EQ(b.Text(), "");
    EXPECT_EQ(b.Value(), 0.0);

    b.SetValue(0);
    EXPECT_FALSE(b.ValueIsNull());
    EXPECT_EQ(b.Text(), "0,00");

    enter(b, "");
    EXPECT_TRUE(b.ValueIsNull());
    enter(b, "0");
    EXPECT_FALSE(b.ValueIsNull());
    EXPECT_EQ(b.Value(), 0.0);

    b.SetText("1.234,56");
    EXPECT_DOUBLE_EQ(b.Value(), 1234.56);
    EXPECT_EQ(b.Text(), "1.234,56");
    b.SetText("");
    EXPECT_TRUE(b.ValueIsNull());
    b.SetText("no");
    EXPECT_TRUE(b.ValueIsNull());

    // While it has the focus it shows the plain number.
    b.SetValue(-1234.5);
    focus(&b, true);
    EXPECT_EQ(b.Text(), "-1234,5");
    focus(&b, false);
    EXPECT_EQ(b.Text(), "-1.234,50");
}

TEST_F(InputsTest, TypedSeparatorBecomesTheOneInForce) {
    struct Case {
        bool point;
        QString typed;
        QString edited;
    };
    for (const Case& c : {Case{false, "12.5", "12,5"}, Case{false, "12,5", "12,5"}, Case{true, "12,5", "12.5"},
                          Case{true, "12.5", "12.5"}}) {
        inputs::SetPuntoDecimal(c.point);
        inputs::AmountBox b;
        focus(&b, true);
        type(&b, c.typed);
        EXPECT_EQ(b.Text(), c.edited) << c.point << " " << c.typed.toStdString();
        EXPECT_DOUBLE_EQ(b.Value(), 12.5);  // read while still typing
        focus(&b, false);
        EXPECT_DOUBLE_EQ(b.Value(), 12.5);
        EXPECT_EQ(b.Text(), "12,50");  // the house's shown form
    }
}

TEST_F(InputsTest, AmountTakesOnlyDigitsOneSeparatorAndLeadingMinus) {
    inputs::AmountBox b;
    focus(&b, true);
    type(&b, "1a2-3,4,56 ");
    EXPECT_EQ(b.Text(), "123,45");  // second separator, third decimal, letters and a late minus dropped
    b.home(false);
    type(&b, "-");
    EXPECT_EQ(b.Text(), "-123,45");
    type(&b, "-");
    EXPECT_EQ(b.Text(), "-123,45");

    inputs::AmountBox positive;
    positive.SetRange(0, 100);
    focus(&positive, true);
    type(&positive, "-5");
    EXPECT_EQ(positive.Text(), "5");

    inputs::NumberBox year;
    year.setMaxLength(4);
    focus(&year, true);
    type(&year, "20.2,45");
    EXPECT_EQ(year.Text(), "2024");
    focus(&year, false);
    EXPECT_EQ(year.Text(), "2024");
    EXPECT_EQ(year.IntValue(), 2024);
}

TEST_F(InputsTest, EnteringAnAmountBoxSelectsWhatItHoldsSoTypingReplacesIt) {
    for (auto reason : {Qt::MouseFocusReason, Qt::TabFocusReason, Qt::BacktabFocusReason}) {
        inputs::AmountBox b;
        b.resize(120, 24);
        // Not 0: typed after a 0 the number would come out the same.
        b.SetValue(5);
        EXPECT_EQ(b.Text(), "5,00");
        QFocusEvent in(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(&b, &in);
        if (reason == Qt::MouseFocusReason) {  // the click lands at the box's end
            const QPointF at(110, 12);
            QMouseEvent press(QEvent::MouseButtonPress, at, b.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, b.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(&b, &press);
            QCoreApplication::sendEvent(&b, &release);
        }
        type(&b, "10000");
        focus(&b, false);
        EXPECT_EQ(b.Value(), 10000) << reason;
        EXPECT_EQ(b.Text(), "10.000,00") << reason;

        if (reason == Qt::MouseFocusReason) continue;
        // A click in a box entered from the keyboard places the cursor as usual.
        QCoreApplication::sendEvent(&b, &in);
        EXPECT_TRUE(b.hasSelectedText()) << reason;
        const QPointF at(110, 12);
        QMouseEvent press(QEvent::MouseButtonPress, at, b.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&b, &press);
        EXPECT_FALSE(b.hasSelectedText()) << reason;
    }
    // Back from another window the cursor stays where it was.
    inputs::AmountBox b;
    b.SetValue(12);
    focus(&b, true);
    b.setCursorPosition(1);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason), in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&b, &out);
    QCoreApplication::sendEvent(&b, &in);
    EXPECT_FALSE(b.hasSelectedText());
    type(&b, "3");
    EXPECT_EQ(b.Text(), "132");
}

TEST_F(InputsTest, AnAmountLimitDropsTheKeystrokeThatWouldPassIt) {
    inputs::AmountBox b;
    b.SetLimit(fmt::kMaxAmount);
    EXPECT_EQ(b.MinValue(), -fmt::kMaxAmount);
    focus(&b, true);
    type(&b, "99999999999999,999");
    EXPECT_EQ(b.Text(), "999999999999,99");  // the 13th whole digit and the third decimal dropped
    b.clear();
    type(&b, "-1000000000000");
    EXPECT_EQ(b.Text(), "-100000000000");
    // Pasted text beyond the limit is refused on leaving, with the notice.
    b.SetValue(5);
    b.setText("1000000000000");
    focus(&b, false);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "El valor debe estar entre -999.999.999.999,99 y 999.999.999.999,99.");
}

TEST_F(InputsTest, OutOfRangeIsRefusedWithANotice) {
    inputs::AmountBox b;
    b.SetRange(0, 100);
    b.SetValue(50);
    enter(b, "150");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "El valor debe estar entre 0,00 y 100,00.");
    EXPECT_DOUBLE_EQ(b.Value(), 50);
    EXPECT_EQ(b.Text(), "50,00");

    enter(b, "100");  // the ends belong to the range
    EXPECT_DOUBLE_EQ(b.Value(), 100);
    EXPECT_EQ(boxes.size(), 1u);

    b.SetRangeMessage("Fuera de rango.");
    enter(b, "100,01");
    EXPECT_EQ(boxes.back(), "Fuera de rango.");
    EXPECT_DOUBLE_EQ(b.Value(), 100);

    // A box left holding only the separator goes back to its value.
    enter(b, ",");
    EXPECT_DOUBLE_EQ(b.Value(), 100);

    // A context menu or another application taking the focus for a while is
    // no leaving: nothing is checked and the hooks stay quiet until the
    // focus really moves on.
    int hooks = 0;
    b.GotFocus = b.LostFocus = [&] { ++hooks; };
    focus(&b, true);
    b.selectAll();
    type(&b, "500");
    const size_t before = boxes.size();
    for (auto reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason), in(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(&b, &out);
        QCoreApplication::sendEvent(&b, &in);
    }
    EXPECT_EQ(boxes.size(), before);
    EXPECT_EQ(b.Text(), "500");
    EXPECT_EQ(hooks, 1);
    focus(&b, false);
    EXPECT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(hooks, 2);
    EXPECT_DOUBLE_EQ(b.Value(), 100);
}

TEST_F(InputsTest, HooksSeeReplaceAndDropKeys) {
    inputs::AmountBox b;
    std::vector<QString> seen;
    b.KeyDown = [&](int& code, Qt::KeyboardModifiers) {
        if (code == Qt::Key_Up) code = 0;
    };
    b.KeyPress = [&](int& ch) {
        seen.push_back(QString(QChar(ch)));
        if (ch == 13) ch = 0;
        if (ch == '7') ch = '8';
    };
    b.GotFocus = [&] { seen.push_back("got"); };
    b.LostFocus = [&] { seen.push_back("lost:" + QString::number(b.Value())); };
    int changes = 0;
    b.Change = [&] { ++changes; };

    focus(&b, true);
    type(&b, "17.\r");
    press(&b, Qt::Key_Up);
    focus(&b, false);
    EXPECT_EQ(b.Text(), "18,00");
    // The hook sees the raw key; the box's own rule swaps the separator after it.
    EXPECT_EQ(seen, (std::vector<QString>{"got", "1", "7", ".", "\r", "lost:18"}));
    EXPECT_EQ(changes, 3);  // "1", "18", "18,"; showing it formatted is no change
}

// Delete comes with the text DEL (127) and the arrows, Home and End with
// none: they edit the box and never reach a key filter, which would refuse
// them as typed characters.
TEST_F(InputsTest, EditingKeysEditEveryFilteredBoxWithoutReachingItsFilter) {
    EXPECT_EQ(inputs::TypedChar(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier,
                                                            QString(QChar(127))).get()), 0);
    EXPECT_EQ(inputs::TypedChar(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier,
                                                            QStringLiteral("\b")).get()), 8);
    // Tab and Shift+Tab move the focus on, as an event filter sees them too.
    for (const auto& [key, text] : {std::pair{Qt::Key_Tab, QStringLiteral("\t")}, std::pair{Qt::Key_Backtab, QString()}})
        EXPECT_EQ(inputs::TypedChar(std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier, text).get()), 0);
    inputs::AmountBox amount;
    inputs::NumberBox number;
    inputs::TextBox code;
    inputs::DateBox date;
    struct Caso { QLineEdit* box; inputs::Events* ev; QString start, afterDelete, afterBackspace; };
    const Caso casos[] = {
        {&amount, &amount, "1234", "134", "34"},
        {&number, &number, "5678", "578", "78"},
        {&code, &code, "4300", "400", "00"},
        {&date, &date, "01/02/2024", "0/02/2024", "/02/2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.start.toStdString());
        std::vector<int> filtered;
        // The filter of the code and formula boxes: anything but a digit is refused aloud.
        c.ev->KeyPress = [&](int& k) {
            filtered.push_back(k);
            if (k != 8 && (k < '0' || k > '9') && k != '/') {
                msgbox::MsgBox("refused");
                k = 0;
            }
        };
        focus(c.box, true);
        c.box->setText(c.start);
        c.box->setCursorPosition(1);
        press(c.box, Qt::Key_Delete, QString(QChar(127)));
        EXPECT_EQ(c.box->text(), c.afterDelete);
        press(c.box, Qt::Key_Backspace, "\b");
        EXPECT_EQ(c.box->text(), c.afterBackspace);
        press(c.box, Qt::Key_End);
        press(c.box, Qt::Key_Left);
        EXPECT_EQ(c.box->cursorPosition(), c.afterBackspace.size() - 1);
        press(c.box, Qt::Key_Home);
        EXPECT_EQ(c.box->cursorPosition(), 0);
        press(c.box, Qt::Key_Right);
        EXPECT_EQ(c.box->cursorPosition(), 1);
        EXPECT_EQ(filtered, std::vector<int>{8});  // only Backspace is a typed key
        c.ev->KeyPress = {};
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(InputsTest, PlusOpensTheCalculator) {
    inputs::AmountBox b;
    b.SetCalcOrigen("F4N1");
    focus(&b, true);
    type(&b, "5+");  // no calculator yet: the key is only dropped
    EXPECT_EQ(b.Text(), "5");
    QString origen;
    inputs::AmountBox::SetCalculator([&](inputs::AmountBox& from) {
        origen = from.CalcOrigen();
        from.SetValue(42);
    });
    type(&b, "+");
    EXPECT_EQ(origen, "F4N1");
    EXPECT_DOUBLE_EQ(b.Value(), 42);
}

TEST_F(InputsTest, TextBoxKeepsItsLengthAndLetsHooksRewrite) {
    inputs::TextBox t;
    t.SetMaxLength(4);
    t.KeyPress = [](int& ch) {
        if (ch >= 'a' && ch <= 'z') ch -= 32;
        else if (ch == '*') ch = 0;
    };
    focus(&t, true);
    type(&t, "ab*c1de");
    EXPECT_EQ(t.Text(), "ABC1");
    EXPECT_EQ(t.MaxLength(), 4);
    t.SetMaxLength(0);
    EXPECT_EQ(t.MaxLength(), 0);
}

TEST_F(InputsTest, DatesAreReadInTheirTypedForms) {
    struct Case {
        const char* typed;
        QDate date;
    };
    for (const Case& c : {Case{"01/02/2024", QDate(2024, 2, 1)}, Case{"1/2/24", QDate(2024, 2, 1)},
                          Case{"010224", QDate(2024, 2, 1)}, Case{"01022024", QDate(2024, 2, 1)},
                          Case{"1-2-2024", QDate(2024, 2, 1)}, Case{"1.2.29", QDate(2029, 2, 1)},
                          Case{"1/2/30", QDate(1930, 2, 1)}, Case{"29/02/2024", QDate(2024, 2, 29)},
                          Case{"29/02/2023", QDate()}, Case{"31/04/2024", QDate()}, Case{"13/13/2024", QDate()},
                          Case{"1/2", QDate()}, Case{"", QDate()}, Case{"0102245", QDate()}})
        EXPECT_EQ(inputs::ParseDate(c.typed), c.date) << c.typed;
}

TEST_F(InputsTest, DateBoxRefusesOutOfRangeAndInvalidDates) {
    inputs::DateBox d;
    d.SetRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    d.SetRangeMessage("La fecha introducida está fuera del ejercicio contable");
    d.SetInvalidMessage("Fecha incorrecta");
    d.SetValue(QDate(2024, 3, 1));
    EXPECT_EQ(d.Text(), "01/03/2024");

    enter(d, "01/01/2025");
    EXPECT_EQ(boxes, std::vector<QString>{"La fecha introducida está fuera del ejercicio contable"});
    EXPECT_EQ(d.Value(), QDate(2024, 3, 1));
    EXPECT_EQ(d.Text(), "01/03/2024");

    enter(d, "31/02/2024");
    EXPECT_EQ(boxes.back(), "Fecha incorrecta");
    EXPECT_EQ(d.Value(), QDate(2024, 3, 1));

    enter(d, "31/12/24");  // the last day belongs to the range
    EXPECT_EQ(d.Value(), QDate(2024, 12, 31));
    EXPECT_EQ(d.Text(), "31/12/2024");
    EXPECT_EQ(boxes.size(), 2u);

    enter(d, "");  // no date is allowed here
    EXPECT_TRUE(d.ValueIsNull());
    d.SetAllowNull(false);
    d.SetValue(QDate(2024, 5, 5));
    enter(d, "");
    EXPECT_EQ(d.Value(), QDate(2024, 5, 5));

    // Letters are not typed; "+" reaches the window's hook and is dropped after it.
    int plus = 0;
    d.KeyPress = [&](int& ch) { plus += ch == '+'; };
    focus(&d, true);
    d.selectAll();
    type(&d, "0x1+/06/2024");
    EXPECT_EQ(plus, 1);
    EXPECT_EQ(d.Text(), "01/06/2024");
    type(&d, "\r");  // Enter settles the date as leaving does
    EXPECT_EQ(d.Value(), QDate(2024, 6, 1));
}

TEST_F(InputsTest, DatePickerStaysInItsRangeAndMayHoldNoDate) {
    inputs::DatePicker p;
    EXPECT_EQ(p.displayFormat(), "dd/MM/yyyy");
    p.SetRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    p.SetValue(QDate(2025, 3, 3));
    EXPECT_EQ(p.Value(), QDate(2024, 12, 31));
    p.SetValue(QDate(2023, 3, 3));
    EXPECT_EQ(p.Value(), QDate(2024, 1, 1));
    EXPECT_FALSE(p.ValueIsNull());

    p.SetValue(QDate());  // null not allowed: a date stays
    EXPECT_FALSE(p.ValueIsNull());

    p.SetValue(QDate(2024, 1, 1));
    p.SetAllowNull(true);
    EXPECT_EQ(p.Value(), QDate(2024, 1, 1));  // the lowest date is still a date
    p.SetValue(QDate());
    EXPECT_TRUE(p.ValueIsNull());
    EXPECT_EQ(p.text().trimmed(), "");
    p.SetValue(QDate(2024, 7, 9));
    EXPECT_EQ(p.Value(), QDate(2024, 7, 9));
    EXPECT_EQ(p.text(), "09/07/2024");
}

// A typed date is that day, whatever section the cursor stood in and with
// or without separators; one outside the range is refused aloud and the
// picker keeps what it had.
TEST_F(InputsTest, DatePickerTakesTypedDates) {
    struct Caso {
        const char* escrito;
        QDate dia;
        QDateTimeEdit::Section seccion;  // where the cursor stands when typing starts
    };
    const QDate antes(2009, 3, 15);
    const Caso casos[] = {
        {"21012009", QDate(2009, 1, 21), QDateTimeEdit::DaySection},
        {"21/01/2009", QDate(2009, 1, 21), QDateTimeEdit::DaySection},
        {"21012009", QDate(2009, 1, 21), QDateTimeEdit::YearSection},
        {"21/01/2009", QDate(2009, 1, 21), QDateTimeEdit::MonthSection},
        {"5/2/2009", QDate(2009, 2, 5), QDateTimeEdit::DaySection},
        {"311209", QDate(2009, 12, 31), QDateTimeEdit::DaySection},
        {"21012010", antes, QDateTimeEdit::DaySection},  // outside the year
        {"31022009", antes, QDateTimeEdit::DaySection},  // no such day
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escrito);
        boxes.clear();
        inputs::DatePicker p;
        p.SetRange(QDate(2009, 1, 1), QDate(2009, 12, 31));
        p.SetValue(antes);
        focus(&p, true);
        p.setCurrentSection(c.seccion);
        type(&p, QString::fromLatin1(c.escrito));
        focus(&p, false);
        EXPECT_EQ(p.Value(), c.dia);
        EXPECT_EQ(p.text(), c.dia.toString("dd/MM/yyyy"));
        EXPECT_EQ(boxes.size(), c.dia == antes ? 1u : 0u);
    }
}

TEST_F(InputsTest, MonthCalendarKeysAndRange) {
    inputs::MonthCalendar mv;
    mv.SetRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    mv.SetValue(QDate(2030, 1, 1));
    EXPECT_EQ(mv.Value(), QDate(2024, 12, 31));
    mv.SetValue(QDate(2024, 5, 10));
    auto* view = mv.findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    std::vector<int> keys;
    mv.KeyPress = [&](int& ch) {
        keys.push_back(ch);
        if (ch == 13) ch = 0;
    };
    int downs = 0;
    mv.KeyDown = [&](int& code, Qt::KeyboardModifiers) {
        ++downs;
        if (code == Qt::Key_Right) code = 0;
    };
    press(view, Qt::Key_Return, "\r");
    press(view, Qt::Key_Right);
    EXPECT_EQ(keys, std::vector<int>{13});
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(mv.Value(), QDate(2024, 5, 10));
    QDate clicked;
    mv.DateClick = [&](const QDate& d) { clicked = d; };
    emit mv.clicked(QDate(2024, 5, 11));
    EXPECT_EQ(clicked, QDate(2024, 5, 11));
}

}  // namespace
