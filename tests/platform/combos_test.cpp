/*
 * Checks how combo boxes behave once combos::install has been applied to the application: where
 * the list opens, how wide it is, and what a space does. Each test installs it again, so any of
 * them can run alone. The boxes are really shown and their lists opened, because the geometry is
 * read from the visible windows.
 */
#include "platform/combos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Delivers the key press straight to the widget before returning, without the event queue. The
// text matters as well as the key, since list search and editing both use it.
void tecla(QWidget* w, int key, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &e);
}

TEST(Combos, AListOpensBelowItsBoxNotCentredOnItsItem) {
    combos::install(*qApp);
    QWidget w;
    w.setGeometry(50, 50, 300, 120);
    auto* c = new QComboBox(&w);
    c->setGeometry(10, 10, 200, 24);
    for (int i = 0; i < 30; ++i) c->addItem(QStringLiteral("Cuenta %1").arg(i));
    // An item well down the list is made current: a style that lays the list over the current item
    // would open it above the box.
    c->setCurrentIndex(12);
    w.show();
    c->showPopup();
    QWidget* lista = c->view()->window();
    ASSERT_TRUE(lista->isVisible());
    EXPECT_GE(lista->geometry().top(), c->mapToGlobal(QPoint(0, c->height())).y() - 1);
    c->hidePopup();
}

// A list laid out narrower than its items opens wide enough to show each
// whole, with or without a scroll bar, and no narrower than its box.
TEST(Combos, AnOpenListShowsItsItemsWhole) {
    combos::install(*qApp);
    QWidget w;
    w.setGeometry(50, 50, 400, 120);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSizeF(12);
    w.setFont(f);
    struct Caso {
        int ancho;
        int items;
    };
    // The cases are a narrow box without a scroll bar, a narrow box whose 40 items need one, and a
    // box wider than its items.
    for (const Caso k : {Caso{60, 3}, Caso{60, 40}, Caso{300, 3}}) {
        SCOPED_TRACE(k.items);
        auto* c = new QComboBox(&w);
        c->setGeometry(10, 10, k.ancho, 24);
        c->addItems({"FIJA", "FORMULA", "VARIABLE"});
        for (int i = 3; i < k.items; ++i) c->addItem(QStringLiteral("VARIABLE %1").arg(i));
        w.show();
        c->showPopup();
        QAbstractItemView* v = c->view();
        ASSERT_TRUE(v->window()->isVisible());
        // The viewport leaves out the scroll bar, so an item partly hidden behind the bar fails
        // here, which the window's width would not show.
        EXPECT_GE(v->viewport()->width(), v->sizeHintForColumn(0));
        EXPECT_GE(v->window()->width(), k.ancho);
        c->hidePopup();
        delete c;
    }
}

TEST(Combos, ASpaceInAClosedListIsPartOfTheSearchedText) {
    combos::install(*qApp);
    QComboBox c;
    c.addItems({"Bancos", "Bancos c/c", "Caja"});
    c.show();
    c.setFocus();
    // A closed list normally opens on a space. Here the space has to join the search: Bancos alone
    // fits two items, and only the c after the space singles out the second. Qt's letter key codes
    // are those of the capitals.
    for (const QChar ch : QStringLiteral("Bancos c"))
        tecla(&c, ch == u' ' ? int(Qt::Key_Space) : int(ch.toUpper().unicode()), QString(ch));
    EXPECT_FALSE(c.view()->window()->isVisible());
    EXPECT_EQ(c.currentText(), "Bancos c/c");

    // In a box one types into, a space is typed as ever.
    QComboBox editable;
    editable.setEditable(true);
    editable.show();
    editable.setFocus();
    tecla(&editable, Qt::Key_Space, " ");
    EXPECT_EQ(editable.currentText(), " ");
}

}  // namespace
