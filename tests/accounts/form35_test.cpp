#include "accounts/Form35.h"
#include "accounts/avisos.h"
#include "accounts/conceptos.h"

#include "platform/grid_bar.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/Dicho.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QApplication>
#include <QScrollBar>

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

// Left open across a company switch: the list is the open company's once
// the window is next activated, what was typed stays and the user is told;
// a command pressed before that asks first and acts on nothing.
class Form35Cambio : public Form35Test {
protected:
    void SetUp() override {
        Form35Test::SetUp();
        testsupport::PrincipalParaCambios(kYear);
        testsupport::CopiarEmpresa(dataRoot(), companyFolder());
        // Emp002 has concept 12 under another text, and no 5.
        db::Connection c(QDir(dataRoot()).filePath("Emp002/Bavar.mdb"), key());
        c.execute("UPDATE Conceptos SET Nombre = 'Cobro de Dos' WHERE Codigo = 12");
        c.execute("DELETE FROM Conceptos WHERE Codigo = 5");
    }
    QStringList conceptosDos() {
        db::Connection c(QDir(dataRoot()).filePath("Emp002/Bavar.mdb"), key());
        QStringList out;
        for (const accounts::Concepto& k : accounts::LeerConceptos(c)) out << QString::number(k.Codigo) + u'=' + k.Nombre;
        return out;
    }
    static void activar(QWidget* w) {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(Form35Cambio, ACommandPressedAfterASwitchActsOnNothingAndSaysSo) {
    struct Caso {
        const char* orden;
        void (*pulsar)(Form35&);
    };
    const Caso casos[] = {
        {"Eliminar", [](Form35& f) { f.mnuEliminar->trigger(); }},
        {"Aceptar", [](Form35& f) { f.Command1->click(); }},
        {"Imprimir", [](Form35& f) { f.Command4->click(); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.orden);
        printer::Recorder rec;
        Form35& f = forms::form<Form35>();  // not shown: nothing activates it
        f.FilaMenu = 2;  // "12=Cobro de factura", read from Emp001
        f.Text1->setText("12");
        f.Text2->setText("Otro texto");
        testsupport::AbrirOtraEmpresa();
        answers = {msgbox::vbYes, msgbox::vbYes};
        boxes.clear();
        caso.pulsar(f);
        EXPECT_EQ(conceptosDos(), QStringList{"12=Cobro de Dos"});
        EXPECT_TRUE(rec.documents().empty());
        ASSERT_EQ(boxTexts().size(), 1u);
        EXPECT_EQ(boxTexts()[0].toStdString(),
                  testsupport::Dicho({}, {"Código", "Concepto"}, {"Conceptos Predefinidos"}).toStdString());
        EXPECT_EQ(filas(f.MSFlexGrid1), QStringList{"12=Cobro de Dos"});
        EXPECT_EQ(f.Text2->text(), "Otro texto");
        forms::unloadAll();
        companies::AbrirEmpresa("Emp001", "Uno", kYear, {"2024"}, false);
    }
}

TEST_F(Form35Cambio, ActivatedAfterASwitchItShowsTheOpenCompanysListAndKeepsWhatWasTyped) {
    Form35& f = forms::form<Form35>();
    f.Text1->setText("7");
    testsupport::AbrirOtraEmpresa();
    activar(&f);
    EXPECT_EQ(filas(f.MSFlexGrid1), QStringList{"12=Cobro de Dos"});
    EXPECT_EQ(f.Text1->text(), "7");
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Código"}, {"Conceptos Predefinidos"})});

    // The row pressed now is the open company's, and the delete goes there.
    f.FilaMenu = 1;
    answers = {msgbox::vbYes};
    f.mnuEliminar_Click();
    EXPECT_TRUE(conceptosDos().isEmpty());
    db::Connection uno = openBavar();
    EXPECT_EQ(accounts::LeerConceptos(uno).size(), 2u);

    // Nothing typed: the list is refilled, and the user told which company is open.
    companies::AbrirEmpresa("Emp001", "Uno", kYear, {"2024"}, false);
    f.Text1->clear();
    boxes.clear();
    activar(&f);
    EXPECT_EQ(filas(f.MSFlexGrid1), (QStringList{"5=Pago de nómina", "12=Cobro de factura"}));
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho()});
}

// More concepts than the grid shows: the text column leaves room for the
// bar from the first layout on, so no click scrolls the codes out of sight;
// the focus is in the code box.
TEST_F(Form35Test, WithMoreConceptsThanFitTheColumnsLeaveRoomForTheBar) {
    {
        db::Connection c = openBavar();
        for (int k = 100; k < 160; ++k) accounts::GuardarConcepto(c, k, QStringLiteral("Concepto %1").arg(k));
    }
    Form35& f = forms::form<Form35>();
    f.show();
    QApplication::processEvents();
    ASSERT_TRUE(gridbar::ConBarra(f.MSFlexGrid1));
    const int columnas = f.MSFlexGrid1->ColWidth(0) + f.MSFlexGrid1->ColWidth(1);
    EXPECT_LE(columnas, window::ToTwips(f.MSFlexGrid1->viewport()->width()));
    EXPECT_EQ(f.MSFlexGrid1->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f.Text1);
    f.Text2->setFocus();
    f.resize(f.width() + 40, f.height());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.Text1);
}

}  // namespace
