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
#include <initializer_list>

using testsupport::Line;

namespace {

class ColumnasMeses : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        Form58::Hoy = [] { return QDate::currentDate(); };
        NorvaltaTest::TearDown();
    }
    // Sales of the amounts given in January, February...; the window
    // filled on that day, shown at its designed size.
    Form58& abre(std::initializer_list<double> ventas, const QDate& hoy) {
        addAccount("370000101", "Ventas tienda");
        addAccount("157200106", "Banco");
        int mes = 0;
        for (double v : ventas) postEntry(QDate(kYear, ++mes, 10), {Line("157200106", v, 0), Line("370000101", 0, v)});
        Form58::Hoy = [hoy] { return hoy; };
        Form58& m = forms::form<Form58>();
        m.Timer1.stop();
        m.show();
        QApplication::processEvents();
        m.Combo1_Click();
        m.Timer1.stop();
        QApplication::processEvents();
        return m;
    }
};

// Filled at the designed size, where the grid cannot scroll to the ninth
// month, then laid out at the size of a small screen, where it can: the
// month asked for comes beside the accounts.
TEST_F(ColumnasMeses, ElPrimerMesSeMantieneAlCambiarLaVentanaDeTamano) {
    Form58& m = abre({300}, QDate(kYear, 10, 28));  // from October on, the ninth month
    DataGrid* g = m.MSFlexGrid1;
    const QScrollBar* barra = g->horizontalScrollBar();
    const int hasta9 = g->horizontalHeader()->sectionPosition(9) - g->columnWidth(0);
    ASSERT_GT(hasta9, barra->maximum());  // at this size it cannot
    EXPECT_EQ(g->columnViewportPosition(g->LeftCol()), g->columnWidth(0));
    const QSize diseno = m.size();
    m.resize(diseno.width() * 3 / 4, diseno.height() * 3 / 4);
    QApplication::processEvents();
    ASSERT_LE(hasta9, barra->maximum());
    EXPECT_EQ(g->LeftCol(), 9);
    // Wider again, it stops on a column edge; narrower, the month comes back.
    m.resize(diseno);
    QApplication::processEvents();
    EXPECT_EQ(g->columnViewportPosition(g->LeftCol()), g->columnWidth(0));
    m.resize(diseno.width() * 2 / 3, diseno.height());
    QApplication::processEvents();
    EXPECT_EQ(g->LeftCol(), 9);
}

// Where the grid cannot scroll the month asked for beside the accounts, it
// stops on the last column edge it can reach: the first month shown beside
// the accounts is whole, and every month before it is one column away.
TEST_F(ColumnasMeses, SinAlcanzarElMesSeDetieneEnElBordeDeUnaColumna) {
    Form58& m = abre({1000, 60.5}, QDate(kYear, 12, 16));
    DataGrid* g = m.MSFlexGrid1;
    const QScrollBar* barra = g->horizontalScrollBar();
    const QSize diseno = m.size();
    // Widths from the designed one to a wide screen's, where only part of a
    // column, or one and part of another, lies beyond the view.
    for (int ancho = diseno.width(); ancho <= 1700; ancho += 37) {
        SCOPED_TRACE(ancho);
        m.resize(ancho, diseno.height());
        QApplication::processEvents();
        const int fija = g->columnWidth(0);
        ASSERT_GT(g->horizontalHeader()->sectionPosition(9) - fija, barra->maximum());
        const int primera = g->LeftCol();
        EXPECT_EQ(g->columnViewportPosition(primera), fija);
        EXPECT_LT(primera, 9);
        // The next column's edge lies beyond the bar's reach.
        EXPECT_GT(g->horizontalHeader()->sectionPosition(primera + 1) - fija, barra->maximum());
        EXPECT_LE(barra->value(), barra->maximum());
    }
    // Back at the start, January is beside the accounts and its amount reads.
    g->horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(g->LeftCol(), 1);
    EXPECT_EQ(g->TextShown(2, 1), "1.000,00");
    EXPECT_EQ(g->TextShown(2, 13), "1.060,50");
}

}  // namespace
