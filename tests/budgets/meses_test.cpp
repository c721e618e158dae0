// The month panel's amounts and the list's month texts under either
// decimal separator.

#include "budgets/Form47.h"
#include "budgets/Presupuesto.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <ostream>
#include <vector>

// GoogleTest looks for PrintTo in the namespace of the argument's type, so this overload stands
// between the macros that open Qt's own namespace when Qt was built with one. Without it a failed
// comparison of texts would not print them plainly.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Tests of this class type into a real grid editor and change the decimal separator, which is
// state shared by the whole program; TearDown puts that state back.
class MesesPresupuesto : public testsupport::NorvaltaTest {
protected:
    // "Compras" goes into the chart before a test builds the form, since the tests pick it from
    // the expense combo by its text. The beep is replaced by a hook that does nothing.
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount("660000104", "Compras");
        Form47::Pitido = [] {};
    }
    // The comma is put back first, because the separator outlives the test; the forms go before
    // the beep hook and the base fixture's data.
    void TearDown() override {
        separador(false);
        forms::unloadAll();
        Form47::Pitido = {};
        NorvaltaTest::TearDown();
    }
    // The separator is kept in two places, one for the input boxes and one for the shell, and a
    // test that set just one would leave them disagreeing.
    static void separador(bool punto) {
        inputs::SetPuntoDecimal(punto);
        Module1::PuntoDecimal = punto;
    }
    // Types the text into the month's cell, key by key, and leaves it.
    static void teclea(DataGrid* p, int mes, const QString& texto) {
        // Rows are months counted from 0 and column 2 is the amount, so month 2 is March.
        p->setRow(mes);
        p->setCol(2);
        p->setFocus();
        // The editor is looked for among the viewport's children after edit() has opened it; the
        // order cannot be turned round.
        p->edit(p->model()->index(mes, 2));
        QLineEdit* ed = p->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(ed);
        for (QChar ch : texto) {
            // A digit's key code is its distance from '0' added to Key_0, so '5' gives Key_5. That
            // holds for digits alone, hence the two separate cases for the separators.
            QKeyEvent k(QEvent::KeyPress, ch == u'.' ? Qt::Key_Period : ch == u',' ? Qt::Key_Comma : Qt::Key_0 + (ch.unicode() - '0'),
                        Qt::NoModifier, QString(ch));
            QApplication::sendEvent(ed, &k);
        }
        // Return ends the edit, and pending events are run before the caller reads the panel.
        QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(ed, &intro);
        QApplication::processEvents();
    }
};

// What the panel shows is the figure it stores, and the file keeps it; the
// list reloaded from the file carries the plain number with the separator
// in force.
TEST_F(MesesPresupuesto, UnMesTecleadoMuestraLaCifraQueGuarda) {
    // With the comma in force "1.500" reaches the cell as "1,500" and is worth 1.5, not fifteen
    // hundred. The panel rounds what it shows, 12,345 to "12,35", while the file must keep 12.345.
    const struct {
        bool punto;
        const char* tecleado;
        const char* celda;  // the key filter turns the other separator into the one in force
        const char* mostrado;
        double valor;
        const char* lista;
    } casos[] = {
        {false, "1.500", "1,500", "1,5", 1.5, "1,5"},
        {false, "1,5", "1,5", "1,5", 1.5, "1,5"},
        {false, "12.345", "12,345", "12,35", 12.345, "12,345"},
        {true, "1.500", "1.500", "1,5", 1.5, "1.5"},
        {true, "1,5", "1.5", "1,5", 1.5, "1.5"},
        {true, "12.345", "12.345", "12,35", 12.345, "12.345"},
    };
    int n = 0;
    for (const auto& c : casos) {
        // Each case saves under its own name, Meses1 to Meses6, so that no case meets the file of
        // the one before.
        const QString nombre = QStringLiteral("Meses%1").arg(++n);
        const QString caso = QStringLiteral("%1 punto %2").arg(QString::fromLatin1(c.tecleado)).arg(c.punto);
        SCOPED_TRACE(caso.toStdString());
        separador(c.punto);
        // A form left from the previous case was built under the other separator, so it is dropped
        // before a new one is asked for.
        forms::unloadAll();
        Form47& e = forms::form<Form47>();
        e.show();
        e.Combo1[1]->setCurrentIndex(e.Combo1[1]->findText(QStringLiteral("Compras")));
        e.Combo1_Click(1);
        // The annual amount is the same text as the month's, so the single month adds up to the
        // year and the line is accepted.
        e.Text1[1]->setText(QString::fromLatin1(c.celda));
        teclea(e.VSFlexGrid1[1], 2, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(e.ImporteMes(1, 2), QString::fromLatin1(c.celda));
        EXPECT_EQ(e.VSFlexGrid1[1]->TextShown(2, 2), QString::fromLatin1(c.mostrado));
        EXPECT_TRUE(e.Marcado(1, 2));

        e.Command1_Click(1);
        ASSERT_EQ(e.MSFlexGrid1[1]->Rows(), 2);
        e.Text2->setText(QStringLiteral("2024"));
        e.Text3->setText(nombre);
        e.Guardar();
        const QString ruta = presupuestos::RutaPresupuesto(nombre);
        const auto partidas = presupuestos::Leer(ruta);
        ASSERT_EQ(partidas.size(), 1u);
        EXPECT_DOUBLE_EQ(partidas[0].Meses[3], c.valor);  // element 1 is January
        EXPECT_DOUBLE_EQ(partidas[0].Meses[1], 0.0);

        // The form is built anew, so what it shows next can come from the file alone.
        forms::unloadAll();
        Form47& f = forms::form<Form47>();
        f.Nom = ruta;
        f.LlenarPr();
        ASSERT_EQ(f.MSFlexGrid1[1]->Rows(), 2);
        // Columns 4 to 15 of the list are January to December; March, month 2 from 0, is column 6.
        EXPECT_EQ(f.MSFlexGrid1[1]->TextMatrix(1, 4 + 2), QString::fromLatin1(c.lista));
        EXPECT_EQ(f.MSFlexGrid1[1]->TextMatrix(1, 4), "0");
        f.MSFlexGrid1[1]->setRow(1);
        f.VerReparto(1);
        EXPECT_EQ(f.VSFlexGrid1[1]->TextShown(2, 2), QString::fromLatin1(c.mostrado));
        boxes.clear();
    }
}

// What each month shows after an even spread: a whole amount without a
// bare separator, a fraction with its digits, on either half.
TEST_F(MesesPresupuesto, ElRepartoMuestraCadaMesSinSeparadorSuelto) {
    // Half 0 takes income subaccounts, and SetUp adds an expense one only.
    addAccount("370000101", "Ventas de mercaderías");
    // 1000 over three months gives 333,33 twice and leaves 333,34 for the last. The panel drops
    // idle zeros, so 1,5 over three shows "0,5" and 1000,5 over two "500,25".
    const struct {
        int mitad;
        const char* cuenta;
        const char* anual;
        int meses;  // marked from January on
        std::vector<const char*> mostrado;
    } casos[] = {
        {0, "Ventas de mercaderías", "1200", 12, std::vector<const char*>(12, "100")},
        {0, "Ventas de mercaderías", "12000", 12, std::vector<const char*>(12, "1.000")},
        {1, "Compras", "6000", 12, std::vector<const char*>(12, "500")},
        {1, "Compras", "1000", 3, {"333,33", "333,33", "333,34"}},
        {0, "Ventas de mercaderías", "1,5", 3, {"0,5", "0,5", "0,5"}},
        {1, "Compras", "1000,5", 2, {"500,25", "500,25"}},
        {0, "Ventas de mercaderías", "3000000", 3, {"1.000.000", "1.000.000", "1.000.000"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.anual);
        forms::unloadAll();
        Form47& e = forms::form<Form47>();
        e.show();
        e.Combo1[c.mitad]->setCurrentIndex(e.Combo1[c.mitad]->findText(QString::fromUtf8(c.cuenta)));
        e.Combo1_Click(c.mitad);
        e.Text1[c.mitad]->setText(QString::fromLatin1(c.anual));
        for (int m = 0; m < c.meses; ++m) e.Marca(c.mitad, m, true);
        e.RepartirPorIgual(c.mitad);
        for (int m = 0; m < 12; ++m)
            EXPECT_EQ(e.VSFlexGrid1[c.mitad]->TextShown(m, 2),
                      m < c.meses ? QString::fromLatin1(c.mostrado[size_t(m)]) : QString())
                << "month " << m;
        // The line keeps the amounts as they were spread.
        e.Command1_Click(c.mitad);
        // No message means that the spread months add up to the annual amount to the cent, which
        // adding the line demands.
        EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
        ASSERT_EQ(e.MSFlexGrid1[c.mitad]->Rows(), 2);
        // The list may write the same amount with other decimals than the panel, so the two are
        // compared as numbers.
        EXPECT_EQ(fmt::parseShown(e.MSFlexGrid1[c.mitad]->TextMatrix(1, 4)),
                  fmt::parseShown(QString::fromLatin1(c.mostrado[0])));
        boxes.clear();
    }
}

}  // namespace
