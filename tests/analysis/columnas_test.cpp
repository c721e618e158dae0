// The month column set beside the accounts is a column: it stays when the
// window is laid out again.

#include "analysis/Form58.h"
#include "platform/grid.h"
#include "platform/window.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

using testsupport::Line;

namespace {

class ColumnasMeses : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        Form58::Hoy = [] { return QDate::currentDate(); };
        NorvaltaTest::TearDown();
    }
};

// Filled at the designed size, where the grid cannot scroll to the ninth
// month, then laid out at the size of a small screen, where it can: the
// month asked for comes beside the accounts.
TEST_F(ColumnasMeses, ElPrimerMesSeMantieneAlCambiarLaVentanaDeTamano) {
    addAccount("370000101", "Ventas tienda");
    addAccount("157200106", "Banco");
    postEntry(QDate(kYear, 1, 10), {Line("157200106", 300, 0), Line("370000101", 0, 300)});
    Form58::Hoy = [this] { return QDate(kYear, 10, 28); };  // from October on, the ninth month
    Form58& m = forms::form<Form58>();
    m.Timer1.stop();
    m.show();
    QApplication::processEvents();
    m.Combo1_Click();
    m.Timer1.stop();
    QApplication::processEvents();
    DataGrid* g = m.MSFlexGrid1;
    const QScrollBar* barra = g->horizontalScrollBar();
    const int hasta9 = g->horizontalHeader()->sectionPosition(9) - g->columnWidth(0);
    ASSERT_GT(hasta9, barra->maximum());  // at this size it cannot
    EXPECT_EQ(barra->value(), barra->maximum());
    const QSize diseno = m.size();
    m.resize(diseno.width() * 3 / 4, diseno.height() * 3 / 4);
    QApplication::processEvents();
    ASSERT_LE(hasta9, barra->maximum());
    EXPECT_EQ(g->LeftCol(), 9);
    // Wider again, it stops at its last position; narrower, the month comes back.
    m.resize(diseno);
    QApplication::processEvents();
    EXPECT_EQ(barra->value(), barra->maximum());
    m.resize(diseno.width() * 2 / 3, diseno.height());
    QApplication::processEvents();
    EXPECT_EQ(g->LeftCol(), 9);
}

}  // namespace
