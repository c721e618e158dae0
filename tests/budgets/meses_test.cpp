// The month panel's amounts and the list's month texts under either
// decimal separator.

#include "budgets/Form47.h"
#include "budgets/Presupuesto.h"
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

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class MesesPresupuesto : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount("660000104", "Compras");
        Form47::Pitido = [] {};
    }
    void TearDown() override {
        separador(false);
        forms::unloadAll();
        Form47::Pitido = {};
        NorvaltaTest::TearDown();
    }
    static void separador(bool punto) {
        inputs::SetPuntoDecimal(punto);
        Module1::PuntoDecimal = punto;
    }
    // Types the text into the month's cell, key by key, and leaves it.
    static void teclea(DataGrid* p, int mes, const QString& texto) {
        p->setRow(mes);
        p->setCol(2);
        p->setFocus();
        p->edit(p->model()->index(mes, 2));
        QLineEdit* ed = p->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(ed);
        for (QChar ch : texto) {
            QKeyEvent k(QEvent::KeyPress, ch == u'.' ? Qt::Key_Period : ch == u',' ? Qt::Key_Comma : Qt::Key_0 + (ch.unicode() - '0'),
                        Qt::NoModifier, QString(ch));
            QApplication::sendEvent(ed, &k);
        }
        QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(ed, &intro);
        QApplication::processEvents();
    }
};

// What the panel shows is the figure it stores, and the file keeps it; the
// list reloaded from the file carries the plain number with the separator
// in force.
TEST_F(MesesPresupuesto, UnMesTecleadoMuestraLaCifraQueGuarda) {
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
        const QString nombre = QStringLiteral("Meses%1").arg(++n);
        const QString caso = QStringLiteral("%1 punto %2").arg(QString::fromLatin1(c.tecleado)).arg(c.punto);
        SCOPED_TRACE(caso.toStdString());
        separador(c.punto);
        forms::unloadAll();
        Form47& e = forms::form<Form47>();
        e.show();
        e.Combo1[1]->setCurrentIndex(e.Combo1[1]->findText(QStringLiteral("Compras")));
        e.Combo1_Click(1);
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

        forms::unloadAll();
        Form47& f = forms::form<Form47>();
        f.Nom = ruta;
        f.LlenarPr();
        ASSERT_EQ(f.MSFlexGrid1[1]->Rows(), 2);
        EXPECT_EQ(f.MSFlexGrid1[1]->TextMatrix(1, 4 + 2), QString::fromLatin1(c.lista));
        EXPECT_EQ(f.MSFlexGrid1[1]->TextMatrix(1, 4), "0");
        f.MSFlexGrid1[1]->setRow(1);
        f.VerReparto(1);
        EXPECT_EQ(f.VSFlexGrid1[1]->TextShown(2, 2), QString::fromLatin1(c.mostrado));
        boxes.clear();
    }
}

}  // namespace
