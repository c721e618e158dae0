#include "shell/Form1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <gtest/gtest.h>

// Stand-in windows: they record their unload handling.
namespace probe {

QStringList& log() {
    static QStringList l;
    return l;
}


// Records its unload handling under its class name; may refuse to close.
template <class Base>
class Probe : public Base {
public:
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        log() << QString::fromLatin1(this->metaObject()->className()).section(QStringLiteral("::"), -1);
        if (refuse)
            e->ignore();
        else
            Base::closeEvent(e);
    }
};

class Form5 : public Probe<QWidget> {
    Q_OBJECT
};
class Form6 : public Probe<QDialog> {
    Q_OBJECT
};
class Form7 : public Probe<QWidget> {
    Q_OBJECT
};
class Form28 : public Probe<QWidget> {
    Q_OBJECT
};
class Form54 : public Probe<QDialog> {
    Q_OBJECT
};
class Form75 : public Probe<QDialog> {
    Q_OBJECT
};
class Form101 : public Probe<QWidget> {
    Q_OBJECT
};
class FORM90 : public Probe<QDialog> {
    Q_OBJECT
};

}  // namespace probe

namespace {

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe::log().clear();
        Form1::Terminar = [this] { ++ended; };
    }
    void TearDown() override {
        forms::unloadAll();
        Form1::Terminar = [] { QCoreApplication::exit(0); };
    }
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    int ended = 0;
};

TEST_F(FormsTest, OneInstanceUntilUnloaded) {
    EXPECT_FALSE(forms::isLoaded<probe::Form5>());
    probe::Form5& a = forms::form<probe::Form5>();
    EXPECT_EQ(&a, &forms::form<probe::Form5>());
    EXPECT_TRUE(forms::isLoaded<probe::Form5>());
    EXPECT_EQ(forms::number(&a), 5);
    EXPECT_EQ(forms::number(&forms::form<probe::FORM90>()), 90);

    QPointer<QWidget> old = &a;
    EXPECT_TRUE(forms::unload<probe::Form5>());
    EXPECT_EQ(probe::log(), QStringList({"Form5"}));  // its unload ran although it was never shown
    EXPECT_FALSE(forms::isLoaded<probe::Form5>());
    flush();
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(forms::unload<probe::Form5>());  // unloading an unloaded window does nothing
    EXPECT_EQ(probe::log().size(), 1);
}

// Chosen again from the menu, a window the user minimised comes back as it
// was before: maximised when it was.
TEST_F(FormsTest, AMinimisedWindowShownAgainComesBack) {
    for (const Qt::WindowState antes : {Qt::WindowNoState, Qt::WindowMaximized}) {
        auto& w = forms::show<probe::Form101>();
        w.setWindowState(antes);
        w.setWindowState(w.windowState() | Qt::WindowMinimized);
        QApplication::processEvents();
        ASSERT_TRUE(w.isMinimized());
        EXPECT_EQ(&forms::show<probe::Form101>(), &w);
        QApplication::processEvents();
        EXPECT_FALSE(w.isMinimized());
        EXPECT_EQ(w.isMaximized(), antes == Qt::WindowMaximized);
        forms::unloadAll();
        flush();
    }
}

TEST_F(FormsTest, ClosingOrFinishingAWindowUnloadsIt) {
    // The close box (or close()) of a shown window.
    auto& w = forms::form<probe::Form101>();
    w.show();
    w.close();
    EXPECT_FALSE(forms::isLoaded<probe::Form101>());

    // A dialog's accept() runs its unload handling once, and unloads it.
    auto& d = forms::form<probe::Form6>();
    d.show();
    d.accept();
    EXPECT_FALSE(forms::isLoaded<probe::Form6>());
    // ...and so does a dialog closed from its close box (no second run).
    auto& d2 = forms::form<probe::Form54>();
    d2.show();
    d2.close();
    EXPECT_FALSE(forms::isLoaded<probe::Form54>());
    EXPECT_EQ(probe::log(), QStringList({"Form101", "Form6", "Form54"}));

    // Hiding keeps a window loaded.
    auto& h = forms::form<probe::Form5>();
    h.show();
    h.hide();
    EXPECT_TRUE(forms::isLoaded<probe::Form5>());
}

TEST_F(FormsTest, AWindowThatRefusesStaysLoaded) {
    auto& w = forms::form<probe::Form7>();
    w.refuse = true;
    EXPECT_FALSE(forms::unload<probe::Form7>());
    EXPECT_TRUE(forms::isLoaded<probe::Form7>());
    EXPECT_EQ(&w, &forms::form<probe::Form7>());
    w.refuse = false;
}

TEST_F(FormsTest, ClosingTheMainWindowUnloadsTheOthersInOrderAndEnds) {
    Form1& main = forms::form<Form1>();
    // Loaded in a jumbled order on purpose.
    forms::form<probe::Form75>();
    forms::form<probe::Form7>().refuse = true;  // the program ends all the same
    forms::form<probe::Form101>();
    forms::form<probe::Form5>();
    forms::form<probe::Form28>();
    forms::form<probe::Form54>();
    forms::form<probe::Form6>().show();
    main.show();
    main.Timer4.start();

    main.toolButton(1)->trigger();  // "Salir"

    // 2 to 99 but 28, 54 and 75, ascending, the journal options before the
    // journal; the others go without their own unload handling.
    EXPECT_EQ(probe::log(), QStringList({"Form6", "Form5", "Form7"}));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(main.Timer4.isActive());
    EXPECT_TRUE(forms::loaded().empty());
    flush();
}

TEST_F(FormsTest, WindowsLoadedWhileTheMainWindowLivesStayInFrontOfIt) {
    auto& before = forms::form<probe::Form5>();  // loaded before the main window: its own
    Form1& main = forms::form<Form1>();
    main.show();
    auto& w = forms::form<probe::Form101>();
    auto& d = forms::form<probe::Form6>();
    EXPECT_EQ(before.parentWidget(), nullptr);
    for (QWidget* x : {static_cast<QWidget*>(&w), static_cast<QWidget*>(&d)}) {
        EXPECT_EQ(x->parentWidget(), &main);
        EXPECT_TRUE(x->isWindow());
    }
    EXPECT_EQ(d.windowType(), Qt::Dialog);  // a dialog stays a dialog
    // One that does not place itself opens centred on the main window.
    EXPECT_LE((w.geometry().center() - main.geometry().center()).manhattanLength(), 1);
    w.show();
    // A click on the board does not hide the window behind the main one: the
    // window system keeps a window above the one it belongs to.
    const QPointF at(5, 5);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, at, main.Tablero->mapToGlobal(at), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(main.Tablero, &e);
    }
    main.activateWindow();
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(w.windowHandle());
    // It belongs to the program as a whole (the window manager keeps it
    // above the main window all the same, and minimises it alone), a plain
    // window with its buttons; a dialog without a minimise or maximise box
    // stays a dialog and belongs to the program too.
    EXPECT_EQ(w.windowType(), Qt::Window);
    EXPECT_EQ(w.windowHandle()->transientParent(), nullptr);
    d.show();
    ASSERT_TRUE(d.windowHandle());
    EXPECT_EQ(d.windowType(), Qt::Dialog);
    EXPECT_EQ(d.windowHandle()->transientParent(), nullptr);

    // Unloading the main window takes them with it.
    QPointer<QWidget> gone = &w;
    forms::unloadAll();
    EXPECT_TRUE(gone.isNull());
}

}  // namespace

#include "forms_test.moc"
