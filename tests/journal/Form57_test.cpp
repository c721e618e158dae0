#include "journal/Form57.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QHeaderView>
#include <QComboBox>
#include <QKeyEvent>
#include <ostream>
#include <QPushButton>
#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class Buscar : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    // A journal grid of 14 columns: entry, line, date, subaccount, concept...
    std::unique_ptr<DataGrid> diario(const QStringList& conceptos) {
        auto g = std::make_unique<DataGrid>();
        g->setCols(14);
        g->setRows(1);
        g->setFixedRows(1);
        int n = 0;
        for (const QString& c : conceptos) {
            ++n;
            g->AddItem(QStringLiteral("%1\t1\t02/01/2024\tCaja\t%2\t1.250,00\t0,00\t157000001\t\t\t\t\tCliente %1\t")
                           .arg(n)
                           .arg(c));
        }
        return g;
    }
};

TEST_F(Buscar, TextoEnUnaColumnaSinDistinguirMayusculas) {
    auto g = diario({"Compra", "Semana de PANADERIA", "Cafe", "Pan del dia"});
    Form57& b = forms::form<Form57>();
    b.Grid = g.get();
    b.Text1->setText("ana");
    b.Combo1->setCurrentIndex(b.Combo1->findText("Concepto"));
    b.Command1_Click();
    EXPECT_EQ(b.Busq, 2);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 4);
    EXPECT_TRUE(b.Command2->isEnabled());
    b.Command2_Click();
    EXPECT_EQ(b.Busq, 2);
    EXPECT_EQ(boxTexts().back(), "Se llegó al final de la lista.");
    EXPECT_FALSE(b.Command2->isEnabled());

    // "Pan" also in the last row; an amount by its shown text.
    b.Text1->setText("pan");
    b.Command1_Click();
    b.Command2_Click();
    EXPECT_EQ(b.Busq, 4);
    b.Combo1->setCurrentIndex(b.Combo1->findText("Debe"));
    b.Text1->setText("1250");
    b.Command1_Click();
    EXPECT_EQ(boxTexts().back(), "Se llegó al final de la lista.");
    b.Text1->setText("1.250,00");
    b.Command1_Click();
    EXPECT_EQ(b.Busq, 1);

    b.Text1->setText("");
    b.Command1_Click();
    EXPECT_EQ(boxTexts().back(), "Tiene que introducir el texto a buscar.");
}

// A hit is shown with the row's start in view as far as the grid's width
// allows; Enter on a focused search button presses it, which ends the
// keyboard path of the window (text, Enter, column, Enter, Enter).
TEST_F(Buscar, ColumnaLejanaYEnterEnLosBotones) {
    auto g = diario({"Compra", "Cafe", "Pan"});
    g->resize(400, 200);
    g->show();
    Form57& b = forms::form<Form57>();
    b.Grid = g.get();
    b.Text1->setText("cliente");
    b.Combo1->setCurrentIndex(b.Combo1->findText("Cliente/Proveedor"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(b.Command1, &enter);
    EXPECT_EQ(b.Busq, 1);
    auto entero = [&](int col) {  // the column wholly inside the grid's view
        const int x = g->columnViewportPosition(col);
        return x >= 0 && x + g->columnWidth(col) <= g->viewport()->width();
    };
    EXPECT_TRUE(entero(12));
    EXPECT_FALSE(entero(0));  // too far to the right for both
    QApplication::sendEvent(b.Command2, &enter);
    EXPECT_EQ(b.Busq, 2);
    EXPECT_TRUE(entero(12));

    // Wide enough for the entry number and the hit, not for the last column:
    // the grid goes back to its start.
    const int vista = g->horizontalHeader()->sectionPosition(13) + 5;
    g->resize(vista + g->width() - g->viewport()->width(), 200);
    ASSERT_GT(g->horizontalScrollBar()->maximum(), 0);
    b.Command1_Click();
    EXPECT_EQ(b.Busq, 1);
    EXPECT_EQ(g->LeftCol(), 0);
    EXPECT_TRUE(entero(0));
    EXPECT_TRUE(entero(12));
}

TEST(BuscarColumnas, EntradasDeLaLista) {
    const int esperadas[] = {0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Form57::ColumnaDiario(i), esperadas[i]);
    EXPECT_EQ(Form57::ColumnaDiario(-1), -1);
}

}  // namespace
