/*
 * Checks the reminder scan and the pop-up that shows a due reminder. Rows go into the Avisos table
 * and are scanned, directly or through the main window's start-up step; the dates are then read
 * back from the database and the pop-ups looked up among the application's top-level widgets.
 * Other tests have the main window build a single pop-up and work its buttons, text and window
 * state. The pop-up's beep and its way to the reminders window are static handlers shared by all
 * its instances, so a test that replaces one must put it back.
 */
#include "platform/elastic.h"
#include "platform/settings.h"
#include "shell/Avisos.h"
#include "shell/Form1.h"
#include "shell/Form38.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QWindow>
#include <QLabel>
#include <QPushButton>

namespace {

// Each test gets a fresh fixture, so the beep count starts at zero, while the pop-up's static
// handlers outlive it.
class RemindersTest : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        // The handler captures this fixture; left in place after the test it would count into a
        // destroyed object, hence the reset in TearDown.
        Form38::Pitido = [this] { ++beeps; };
    }
    void TearDown() override {
        // popups() returns a vector of its own, so deleting the windows does not disturb the loop;
        // a pop-up already hidden is not in it.
        for (Form38* p : popups()) delete p;
        forms::unloadAll();
        Form38::Pitido = [] { QApplication::beep(); };
        NorvaltaTest::TearDown();
    }
    // Returns the new row's number. SQLite keeps last_insert_rowid() per connection, so the insert
    // and the query must share c. Without a period the column is stored as null, which makes a
    // one-off reminder.
    qint64 add(const QDate& fecha, const QString& texto, QVariant periodo = {}) {
        db::Connection c = openBavis();
        c.execute(QStringLiteral("INSERT INTO Avisos (Fecha, Texto, Periodo) VALUES (?, ?, ?)"),
                  {fecha.toString(Qt::ISODate), texto, periodo});
        return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    // Reads through a connection of its own, so it sees what was really stored. A deleted row
    // gives an invalid date, which the deletion test relies on.
    QDate dateOf(qint64 n) {
        return QDate::fromString(openBavis().scalar("SELECT Fecha FROM Avisos WHERE NAviso = ?", {n}).toString(),
                                 Qt::ISODate);
    }
    static std::vector<Form38*> popups() {
        std::vector<Form38*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<Form38*>(w); p && p->isVisible()) out.push_back(p);
        return out;
    }
    int beeps = 0;
};

// The period counts times a year: 12 moves a date one month, 1 moves it twelve, and 5 moves it two
// whole months (12 / 5 = 2.4), from 31 May to 31 July. A scan moves a past date one step only, so
// 1 March 2022 becomes 1 March 2023 though that is past too. With a window of 7, days 0 to 6 from
// today are due: 10 June is not due on the 3rd but is on the 4th.
TEST_F(RemindersTest, ScanMovesRepeatingRemindersOnceAndShowsThoseDue) {
    struct Case {
        const char* what;
        QDate fecha;
        QVariant periodo;
        QDate hoy;
        QDate after;  // the stored date after the scan
        bool due;
    } cases[] = {
        {"yearly moves a month on, then lies ahead", {2024, 5, 10}, 12, {2024, 6, 3}, {2024, 6, 10}, false},
        {"the next day it is inside the window", {2024, 5, 10}, 12, {2024, 6, 4}, {2024, 6, 10}, true},
        {"once a year, far behind, moves once", {2022, 3, 1}, 1, {2024, 6, 3}, {2023, 3, 1}, false},
        {"one-off of yesterday stays", {2024, 6, 2}, QVariant(), {2024, 6, 3}, {2024, 6, 2}, false},
        {"repeating, of today, stays and is due", {2024, 6, 3}, 12, {2024, 6, 3}, {2024, 6, 3}, true},
        {"one-off of today is due", {2024, 6, 3}, QVariant(), {2024, 6, 3}, {2024, 6, 3}, true},
        {"six days ahead is due", {2024, 6, 9}, QVariant(), {2024, 6, 3}, {2024, 6, 9}, true},
        {"seven days ahead is not", {2024, 6, 10}, QVariant(), {2024, 6, 3}, {2024, 6, 10}, false},
        {"five a year: about two months", {2024, 5, 31}, 5, {2024, 6, 3}, {2024, 7, 31}, false},
        {"period 0 never moves", {2024, 6, 1}, 0, {2024, 6, 3}, {2024, 6, 1}, false},
    };
    for (const Case& c : cases) {
        // One row at a time, so the size of the result alone tells whether this case is due.
        openBavis().execute("DELETE FROM Avisos");
        const qint64 n = add(c.fecha, "aviso", c.periodo);
        db::Connection b = openBavis();
        const auto due = avisos::EscanearAvisos(b, c.hoy, 7);
        EXPECT_EQ(dateOf(n), c.after) << c.what;
        // Stops the test on a wrong size, so that due[0] below is not read from an empty list.
        ASSERT_EQ(due.size(), c.due ? 1u : 0u) << c.what;
        if (c.due) {
            EXPECT_EQ(due[0].NAviso, n) << c.what;
        }
    }
}

TEST_F(RemindersTest, StartUpScanOpensOnePopUpPerDueReminder) {
    const QDate today = QDate::currentDate();
    const qint64 a = add(today, "Pagar el alquiler");
    add(today.addDays(2), "Llamar al gestor", 4);
    add(today.addDays(-1), "Pasado");
    // With 3 days, today and today + 2 fall inside the window; yesterday's one-off neither moves
    // nor shows.
    settings::SaveSetting("NorvaltaPro", "Valores", "DiasAv", "3");
    forms::form<Form1>().RevisarAvisos(today);
    auto shown = popups();
    ASSERT_EQ(shown.size(), 2u);
    // The total over both pop-ups, not the count of one.
    EXPECT_EQ(beeps, 60);
    // Top-level widgets come in no promised order. The numbers are compared as text, which matches
    // their numeric order while they have equally many digits.
    std::sort(shown.begin(), shown.end(), [](Form38* x, Form38* y) { return x->Label4->text() < y->Label4->text(); });
    EXPECT_EQ(shown[0]->Label2->text(), today.toString("dd/MM/yyyy"));
    EXPECT_EQ(shown[0]->Label3->text(), QStringLiteral("Pagar el alquiler"));
    EXPECT_EQ(shown[0]->Label4->text(), QString::number(a));
    EXPECT_FALSE(shown[0]->Label4->isVisible());
    EXPECT_EQ(shown[0]->windowTitle(), QStringLiteral("Norvalta"));
    EXPECT_TRUE(shown[0]->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(RemindersTest, DeletingFromThePopUpAsksFirst) {
    const qint64 n = add(QDate(2024, 6, 3), "Renovar seguro");
    Form38* p = forms::form<Form1>().NuevoAviso(QDate(2024, 6, 3), "Renovar seguro", n);
    // The answers are used up in order: the first click on delete is refused, the second accepted.
    answers = {msgbox::vbNo, msgbox::vbYes};
    p->Command2->click();
    ASSERT_EQ(boxTexts(), QStringList({"Está seguro de que desea eliminar el Aviso de fecha 03/06/2024 y texto Renovar "
                                       "seguro ?"}));
    EXPECT_EQ(boxes[0].style, msgbox::vbYesNo | msgbox::vbQuestion);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(dateOf(n).isValid());

    QPointer<Form38> gone = p;
    p->Command2->click();
    EXPECT_FALSE(dateOf(n).isValid());
    // A deferred deletion waits for an event loop that the test does not run, so it is delivered
    // by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(RemindersTest, ModifyOpensTheRemindersWindowAndCloses) {
    int opened = 0;
    // Created before the handlers are replaced, so that its construction cannot overwrite them
    // later.
    forms::form<Form1>();  // its commands point the pop-up at the reminders window
    // The button is there whatever was linked when the pop-up was made.
    Form38::AbrirAvisos = {};
    Form38* p = forms::form<Form1>().NuevoAviso(QDate(2024, 6, 3), "x", 1);
    EXPECT_TRUE(p->Command3->isEnabled());
    // Set after the pop-up was made: the click must use the handler of that moment.
    Form38::AbrirAvisos = [&] { ++opened; };
    p->Command3->click();
    // The lambda holds a reference to a local, so it must not outlive this test.
    Form38::AbrirAvisos = {};
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(p->isVisible());
}

// The reminder's text is the user's: wider than its box, it is cut by the
// box at the letters the pop-up gives it, not condensed nor made smaller.
TEST_F(RemindersTest, ATextWiderThanItsBoxIsCutByTheBox) {
    const QString largo = QStringLiteral("Llamar al gestor para revisar la declaración trimestral del IVA y el pago "
                                         "fraccionado antes de que acabe el plazo");
    Form38* p = forms::form<Form1>().NuevoAviso(QDate(2024, 6, 3), largo, 1);
    QApplication::processEvents();
    EXPECT_EQ(p->Label3->text(), largo);
    const QFont corto = p->Label2->font();
    // A stretch of 0 means none was set, which counts here as the normal 100.
    EXPECT_EQ(p->Label3->font().stretch() > 0 ? p->Label3->font().stretch() : 100, 100);
    EXPECT_DOUBLE_EQ(p->Label3->font().pointSizeF(), corto.pointSizeF());
    // Proves the text really is too wide; with a shorter one the checks above would show nothing.
    EXPECT_GT(p->Label3->fontMetrics().horizontalAdvance(largo), p->Label3->width());
    auto* c = qobject_cast<elastic::Elastic*>(p->Label3->parentWidget());
    ASSERT_TRUE(c);
    // The designed width is scaled and divided by 15 to reach pixels, with one pixel allowed for
    // rounding.
    EXPECT_NEAR(p->Label3->width(), c->Designed(p->Label3).width() * c->ScaleX() / 15, 1);  // its box, not grown
}

}  // namespace

namespace {

// The pop-up has a fixed dialog border: its frame offers no minimise nor
// maximise, and a window manager's request to minimise it leaves it shown.
TEST_F(RemindersTest, ThePopUpCannotBeMinimisedNorMaximised) {
    Form38* p = forms::form<Form1>().NuevoAviso(QDate(2024, 6, 3), QStringLiteral("Pagar seguro"), 1);
    QApplication::processEvents();
    const QSize tam = p->size();
    EXPECT_FALSE(p->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(p->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(p->windowFlags() & Qt::WindowCloseButtonHint);
    // Asked through the window system, as the window manager's title bar
    // and menu ask.
    p->windowHandle()->setWindowStates(Qt::WindowMinimized);
    // A second round handles events posted during the first, such as a window's reaction to its
    // state change.
    for (int i = 0; i < 2; ++i) QApplication::processEvents();
    EXPECT_FALSE(p->isMinimized());
    EXPECT_TRUE(p->isVisible());
    p->windowHandle()->setWindowStates(Qt::WindowMaximized);
    for (int i = 0; i < 2; ++i) QApplication::processEvents();
    EXPECT_FALSE(p->isMaximized());
    // Neither request may leave a changed size behind, even if the state itself was undone.
    EXPECT_EQ(p->size(), tam);
}

}  // namespace
