#include "journal/Form57.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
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

// A hit scrolls the grid sideways by a fixed threshold: 6 columns before it
// from the first line, 7 from the next; Enter on a focused search button
// presses it, which ends the keyboard path of the window (text, Enter,
// column, Enter, Enter).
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
    EXPECT_EQ(g->Col(), 12);
    EXPECT_EQ(g->LeftCol(), 6);
    QApplication::sendEvent(b.Command2, &enter);
    EXPECT_EQ(b.Busq, 2);
    EXPECT_EQ(g->LeftCol(), 5);

    // Below the threshold the grid goes back to its first column.
    b.Text1->setText("pan");
    b.Combo1->setCurrentIndex(b.Combo1->findText("Concepto"));
    b.Command1_Click();
    EXPECT_EQ(b.Busq, 3);
    EXPECT_EQ(g->LeftCol(), 0);
}

TEST(BuscarColumnas, PrimeraColumnaVisible) {
    struct Caso {
        int col, umbral, primera;
    };
    const Caso casos[] = {{0, 6, 0}, {5, 6, 0}, {6, 6, 0}, {7, 6, 1}, {12, 6, 6}, {13, 6, 7},
                          {6, 7, 0}, {7, 7, 0}, {8, 7, 1}, {12, 7, 5}, {13, 7, 6}};
    for (const Caso& c : casos)
        EXPECT_EQ(Form57::PrimeraColumna(c.col, c.umbral), c.primera) << c.col << " " << c.umbral;
}

TEST(BuscarColumnas, EntradasDeLaLista) {
    const int esperadas[] = {0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Form57::ColumnaDiario(i), esperadas[i]);
    EXPECT_EQ(Form57::ColumnaDiario(-1), -1);
}

}  // namespace
