#include "accounts/Form35.h"
#include "accounts/avisos.h"
#include "accounts/conceptos.h"

#include "platform/inputs.h"
#include "platform/printer.h"
#include "shell/forms.h"
#include "support/Fixture.h"

namespace {

class Form35Test : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        db::Connection c = openBavar();
        accounts::GuardarConcepto(c, 12, QStringLiteral("Cobro de factura"));
        accounts::GuardarConcepto(c, 5, QStringLiteral("Pago de nómina "));
    }
    void TearDown() override {
        forms::unloadAll();
        accounts::Desuscribir(accounts::Aviso::Conceptos, QStringLiteral("prueba"));
        NorvaltaTest::TearDown();
    }
    static QStringList filas(const DataGrid* g) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, 0) + u'=' + g->TextMatrix(r, 1);
        return out;
    }
};

TEST_F(Form35Test, AddsModifiesDeletesAndTellsThePostingWindows) {
    int avisos = 0;
    accounts::Suscribir(accounts::Aviso::Conceptos, QStringLiteral("prueba"), [&] { ++avisos; });
    Form35& f = forms::form<Form35>();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Conceptos Predefinidos]"));
    EXPECT_EQ(filas(f.MSFlexGrid1), (QStringList{"5=Pago de nómina", "12=Cobro de factura"}));

    f.Text1->setText(QStringLiteral("7"));
    f.Command1->click();  // no text: nothing at all
    EXPECT_TRUE(boxes.empty());
    f.Text2->setText(QStringLiteral("Alquiler"));
    f.Command1->click();
    EXPECT_EQ(filas(f.MSFlexGrid1), (QStringList{"5=Pago de nómina", "7=Alquiler", "12=Cobro de factura"}));
    EXPECT_TRUE(f.Text1->text().isEmpty());
    EXPECT_EQ(avisos, 1);

    // "05" is code 5: the question first; No keeps text and boxes.
    f.Text1->setText(QStringLiteral("05"));
    f.Text2->setText(QStringLiteral("Nómina"));
    answers = {msgbox::vbNo};
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{"Este código de Concepto ya existe, desea modificarlo?"});
    EXPECT_EQ(f.Text2->text(), QStringLiteral("Nómina"));
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, 1), QStringLiteral("Pago de nómina"));
    f.Command1->click();  // Yes
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, 1), QStringLiteral("Nómina"));

    // Deleting from the menu; a row whose code is gone stays and nothing is said.
    f.FilaMenu = 3;
    f.mnuEliminar_Click();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Está seguro de que desea eliminar el Concepto Cobro de factura?"));
    EXPECT_EQ(filas(f.MSFlexGrid1), (QStringList{"5=Nómina", "7=Alquiler"}));
    openBavar().execute(QStringLiteral("DELETE FROM Conceptos WHERE Codigo = 7"));
    const size_t antes = boxes.size();
    f.FilaMenu = 2;
    f.mnuEliminar_Click();
    EXPECT_EQ(boxes.size(), antes + 1);  // only the question
    EXPECT_EQ(f.MSFlexGrid1->Rows(), 3);
    EXPECT_EQ(avisos, 3);
    db::Connection c = openBavar();
    EXPECT_EQ(accounts::LeerConceptos(c).size(), 1u);
}

TEST_F(Form35Test, PrintsTheListAtOnce) {
    printer::Recorder rec;
    Form35& f = forms::form<Form35>();
    f.Command4->click();
    ASSERT_EQ(rec.documents().size(), 1u);
    EXPECT_EQ(rec.dialogsShown(), 0);
    EXPECT_EQ(rec.documents()[0].texts(),
              (QStringList{"Conceptos predefinidos", "Código", "Concepto", "5", "Pago de nómina", "12", "Cobro de factura"}));
}

}  // namespace
