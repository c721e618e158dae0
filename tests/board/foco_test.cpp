// Where the focus goes when a window lays itself out again, and where the
// main window puts it on the board.

#include "board/Form8.h"
#include "board/Tablero.h"
#include "books/Form9.h"
#include "journal/Form4.h"
#include "platform/inputs.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "templates/Form67.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace {

class Foco : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

// Each window is shown, the focus put elsewhere, and the window resized:
// its layout ends on the control named.
TEST_F(Foco, EachLayoutEndsOnItsControl) {
    struct Caso {
        const char* ventana;
        std::function<QWidget*()> abrir;  // the window
        std::function<QWidget*()> otro;   // a control to leave the focus on
        std::function<QWidget*()> foco;   // where the layout sends it
    };
    const Caso casos[] = {
        {"Form4", [] { return &forms::form<Form4>(); }, [] { return &forms::form<Form4>().TDBN1; },
         [] { return &forms::form<Form4>().Date1; }},
        {"Form8", [] { return &forms::form<Form8>(); }, [] { return forms::form<Form8>().Command1; },
         [] { return forms::form<Form8>().Command2; }},
        {"Form9", [] { return &forms::form<Form9>(); }, [] { return forms::form<Form9>().Command1; },
         [] { return forms::form<Form9>().Combo2; }},
        {"Form67", [] { return &forms::form<Form67>(); }, [] { return forms::form<Form67>().Command5; },
         [] { return forms::form<Form67>().Command1; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        QWidget* w = c.abrir();
        w->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->focusWidget(), c.foco());  // the first layout
        c.otro()->setFocus();
        ASSERT_EQ(w->focusWidget(), c.otro());
        w->resize(w->width() + 60, w->height() + 40);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->focusWidget(), c.foco());
    }
}

// A year switch, and "C" or "P" before the due dates open, leave the focus
// on the picture of area 1 of the board.
TEST_F(Foco, YearSwitchAndDueDateButtonsFocusThePictureOfArea1) {
    Form1& f = forms::form<Form1>();
    auto* b = f.Tablero->findChild<board::Board*>();
    ASSERT_NE(b, nullptr);
    f.show();
    if (!f.Visto) f.Picture4_Click();  // the board on show
    f.Combo1->addItems({QString::number(kYear)});
    f.Combo1->setFocus();
    ASSERT_TRUE(f.Combo1->setText(QString::number(kYear)));
    EXPECT_EQ(f.focusWidget(), b->Picture1[1]);
    for (QPushButton* boton : {f.Command4, f.Command5}) {
        f.Combo1->setFocus();
        boton->click();
        EXPECT_EQ(f.focusWidget(), b->Picture1[1]) << boton->text().toStdString();
    }
}

}  // namespace
