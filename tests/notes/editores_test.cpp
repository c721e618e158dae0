// The notes formula editors Form14 and Form107.

#include "notes/Comandos.h"
#include "notes/EditorFormulas.h"
#include "notes/Formulas.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "companies/Seleccion.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/ComoElSistema.h"
#include "support/Dicho.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

using namespace notes;

namespace {

class EditoresTest : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    QString company(const QString& n) const { return QDir(companyFolder()).filePath(n); }
    static void Fill(EditorFormulas& f, const QString& digits, const QString& tipo, const QString& ejercicio,
                     const QString& periodo, const QString& contenido) {
        f.Text1->setText(digits);
        f.Combo1->setCurrentIndex(f.Combo1->findText(tipo));
        if (f.Combo3) f.Combo3->setCurrentIndex(f.Combo3->findText(ejercicio));
        f.Combo2->setCurrentIndex(f.Combo2->findText(periodo));
        f.Text2->setText(contenido);
    }
    static void Type(QWidget* w, const QString& keys) {
        for (const QChar c : keys) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &k);
        }
    }
    // Form107 (or Form14) shown over the fixture's company, as it opens.
    static EditorFormulas& AbiertoEnLaPrimera(bool np) {
        companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {QString::number(kYear)}, false);
        EditorFormulas& f = np ? static_cast<EditorFormulas&>(forms::show<Form107>())
                               : static_cast<EditorFormulas&>(forms::show<Form14>());
        testsupport::EntregarEventos();
        return f;
    }
    static QStringList Row(const EditorFormulas& f, int r) {
        QStringList l;
        for (int c = 0; c < f.VSF1->Cols(); ++c) l << f.VSF1->TextMatrix(r, c);
        return l;
    }
};

TEST_F(EditoresTest, ChecksInOrderAndTheBracketRule) {
    Module1::EjercicioActual = 2007;
    Form14& f = forms::form<Form14>();
    struct Caso {
        const char* digits;
        const char* tipo;
        const char* periodo;
        const char* contenido;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"12", "", "", "", "El nombre de la fórmula debe tener tres dígitos."},
        {"123", "", "", "", "Debe introducir el contenido de la Fórmula."},
        {"123", "", "", "<S570>", "Tiene que seleccionar el Tipo de Fórmula que es."},
        {"123", "Importe", "", "<S570>", "Tiene que seleccionar el Periodo al que va referida la Fórmula."},
        {"123", "Importe", "Año N", "<S1234>", "Error en el contenido de la fórmula. Entre '<' y '>' tiene que haber "
                                              "siempre una F o una S y tres cifras."},
        {"123", "Importe", "Año N", "<F12>", "Error en el contenido de la fórmula. Entre '<' y '>' tiene que haber "
                                            "siempre una F o una S y tres cifras."},
    };
    for (const Caso& c : casos) {
        boxes.clear();
        Fill(f, c.digits, QString::fromUtf8(c.tipo), {}, QString::fromUtf8(c.periodo), QString::fromUtf8(c.contenido));
        f.Command1_Click();
        EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(c.mensaje)}) << c.contenido;
    }
    EXPECT_EQ(QFileInfo(company("Fmemor.dat")).size(), 0);
    EXPECT_EQ(f.VSF1->Rows(), 1);

    // A text formula passes with any content, upper-cased.
    boxes.clear();
    Fill(f, "007", "Texto", {}, "Ninguno", "<x1y2> abc");
    f.Command1_Click();
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(Row(f, 1), (QStringList{"F007", "Texto", "Ninguno", "<X1Y2> ABC"}));
}

TEST_F(EditoresTest, Form14AddsSortedRefusesADuplicateChangesAndDeletesEveryRecordOfAName) {
    Module1::EjercicioActual = 2007;
    Form14& f = forms::form<Form14>();
    Fill(f, "005", "Importe", {}, "Año N", "<s570>+<s572>");
    f.Command1_Click();
    Fill(f, "002", "Importe", {}, "Fecha inicial", QString(120, u'1'));
    f.Command1_Click();
    ASSERT_EQ(f.VSF1->Rows(), 3);
    EXPECT_EQ(Row(f, 1)[0], "F002");
    EXPECT_EQ(Row(f, 1)[3].size(), 120);  // the grid shows what was typed
    EXPECT_EQ(Row(f, 2), (QStringList{"F005", "Importe", "Año N", "<S570>+<S572>"}));
    EXPECT_TRUE(f.Text1->text().isEmpty());
    EXPECT_EQ(LeerFormulas(company("Fmemor.dat"), Familia::Plan1990).at(1).Contenido, QString(100, u'1'));

    Fill(f, "005", "Importe", {}, "Año N", "1");
    f.Command1_Click();
    EXPECT_EQ(boxTexts().last(), "Esa función ya existe.");
    EXPECT_EQ(f.VSF1->Row(), 2);
    EXPECT_EQ(LeerFormulas(company("Fmemor.dat"), Familia::Plan1990).size(), 2u);

    // Double-click takes the row; a change rewrites its record.
    f.FilaElegida = 2;
    f.VSF1_DblClick();
    EXPECT_EQ(f.Text1->text(), "005");
    EXPECT_EQ(f.Text2->text(), "<S570>+<S572>");
    EXPECT_FALSE(f.Command1->isEnabled());
    EXPECT_TRUE(f.Command2->isEnabled());
    f.Text2->setText("<S570>");
    f.Command2_Click();
    EXPECT_EQ(Row(f, 2)[3], "<S570>");
    EXPECT_TRUE(f.Command1->isEnabled());
    EXPECT_EQ(LeerFormulas(company("Fmemor.dat"), Familia::Plan1990)[0].Contenido, "<S570>");

    // A second F005 written by another program; deletion removes both.
    AnadirFormula(company("Fmemor.dat"), Familia::Plan1990, {"F005", "Texto", "", "Ninguno", "otra"});
    f.FilaElegida = 2;
    answers = {msgbox::vbYes};
    f.Command3_Click();
    EXPECT_EQ(boxTexts().last(), "Está seguro de que desea eliminar la Fórmula F005?");
    EXPECT_EQ(f.VSF1->Rows(), 2);
    const auto l = LeerFormulas(company("Fmemor.dat"), Familia::Plan1990);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Nombre, "F002");

    // From 2008 on the same window writes Fmemor8.dat.
    Module1::EjercicioActual = 2010;
    Fill(f, "009", "Texto", {}, "Ninguno", "x");
    f.Command1_Click();
    EXPECT_EQ(LeerFormulas(company("Fmemor8.dat"), Familia::Plan1990).size(), 1u);
}

TEST_F(EditoresTest, Form107CopiesTheDefaultFileAndReplacesADuplicateOnYes) {
    AnadirFormula(QDir(dataRoot()).filePath("Fmemor8np.dat"), Familia::Plan2007,
                  {"F005", "Importe", "Año N", "Año", "<S700>"});
    Form107& f = forms::form<Form107>();
    ASSERT_TRUE(QFile::exists(company("Fmemor8np.dat")));
    ASSERT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(Row(f, 1), (QStringList{"F005", "Importe", "Año N", "Año", "<S700>"}));

    Fill(f, "005", "Importe", "", "Año", "<S705>");
    f.Command1_Click();
    EXPECT_EQ(boxTexts().last(), "Tiene que seleccionar el Ejercicio.");
    Fill(f, "005", "Importe", "Año N-1", "Año", "<S705>");
    answers = {msgbox::vbNo};
    f.Command1_Click();
    EXPECT_EQ(boxTexts().last(), "Esa función ya existe, desea sustituirla?");
    EXPECT_EQ(LeerFormulas(company("Fmemor8np.dat"), Familia::Plan2007)[0].Contenido, "<S700>");
    answers = {msgbox::vbYes};
    f.Command1_Click();
    EXPECT_EQ(Row(f, 1), (QStringList{"F005", "Importe", "Año N-1", "Año", "<S705>"}));
    const auto l = LeerFormulas(company("Fmemor8np.dat"), Familia::Plan2007);
    EXPECT_EQ(l[0].Ejercicio, "Año N-1");
    EXPECT_EQ(l[0].Contenido, "<S705>");
    EXPECT_EQ(f.Text1->text(), "005");  // the input row stays filled
}

TEST_F(EditoresTest, Form107WithoutTheDefaultFileReportsAndWritesNothing) {
    Form107& f = forms::form<Form107>();
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].startsWith("Error: ")) << boxTexts()[0].toStdString();
    EXPECT_TRUE(boxTexts()[0].contains("Fmemor8np.dat"));
    EXPECT_EQ(f.VSF1->Rows(), 1);
    EXPECT_FALSE(QFile::exists(company("Fmemor8np.dat")));
    EXPECT_TRUE(f.Command1->isEnabled());
}

TEST_F(EditoresTest, KeysOfTheBoxes) {
    Form14& f = forms::form<Form14>();
    f.show();
    f.Text1->setFocus();
    Type(f.Text1, "1a2");
    EXPECT_EQ(f.Text1->text(), "12");
    EXPECT_EQ(boxTexts(), QStringList{"Sólo tres cifras"});
    f.Combo1->setCurrentIndex(f.Combo1->findText("Importe"));
    Type(f.Text2, "<s57x0>+1.5");
    EXPECT_EQ(f.Text2->text(), "<s570>+15");
    // Choosing "Importe" again empties the content; entering the period of a text picks "Ninguno".
    f.Combo1->setCurrentIndex(f.Combo1->findText("Texto"));
    Type(f.Text2, "a b");
    EXPECT_EQ(f.Text2->text(), "<s570>+15a b");
    f.Combo1->setCurrentIndex(f.Combo1->findText("Importe"));
    EXPECT_TRUE(f.Text2->text().isEmpty());
    f.Combo1->setCurrentIndex(f.Combo1->findText("Texto"));
    f.Combo2->setFocus();
    QApplication::processEvents();
    if (f.Combo2->hasFocus()) {
        EXPECT_EQ(f.Combo2->currentText(), "Ninguno");
    }
}

// Left open across a switch to a company that has no formula file yet, the
// editors' first press writes nothing anywhere (no file of the company now
// open is made, empty or copied) and says so; Form107 lists the formulas
// that company would start from, and its next press copies them in and
// deletes there; Form14's next addition makes the open year's file.
TEST_F(EditoresTest, LeftOpenAcrossACompanySwitchTheEditorsWriteNothingOnTheFirstPress) {
    testsupport::PrincipalParaCambios(kYear);
    AnadirFormula(QDir(dataRoot()).filePath("Fmemor8np.dat"), Familia::Plan2007,
                  {"F005", "Importe", "Año N", "Año", "<S700>"});
    AnadirFormula(company("Fmemor.dat"), Familia::Plan1990, {"F001", "Importe", "", "Año N", "<S570>"});
    AnadirFormula(company("Fmemor.dat"), Familia::Plan1990, {"F002", "Importe", "", "Año N", "<S572>"});
    Form107& np = forms::form<Form107>();
    Form14& viejo = forms::form<Form14>();
    AnadirFormula(company("Fmemor8np.dat"), Familia::Plan2007, {"F001", "Texto", "Ninguno", "Ninguno", "UNO"});
    const QDir dos(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    QFile::remove(dos.filePath("Fmemor8np.dat"));
    QFile::remove(dos.filePath("Fmemor.dat"));
    testsupport::AbrirOtraEmpresa();

    const QStringList carpetas = {dataRoot()};
    // Form107 listed the data root's formulas, as the company now open
    // would start; Form14 Emp001's, which Emp002 has none of.
    const struct {
        EditorFormulas* f;
        QStringList vaciados, conservados;
    } casos[] = {{&np, {}, {"Fórmulas para la Memoria", "Nombre"}}, {&viejo, {"Fórmulas para la Memoria"}, {"Nombre"}}};
    for (const auto& [f, vaciados, conservados] : casos) {
        SCOPED_TRACE(f->metaObject()->className());
        f->Text1->setText("009");
        f->FilaElegida = 1;
        boxes.clear();
        answers = {msgbox::vbYes};
        const testsupport::Huellas antes = testsupport::HuellasDe(carpetas);
        f->mnuElimForm->trigger();
        EXPECT_EQ(boxTexts().join(u'|').toStdString(), testsupport::Dicho(vaciados, conservados).toStdString());
        EXPECT_EQ(testsupport::Cambiados(antes, testsupport::HuellasDe(carpetas)), QStringList{});
        EXPECT_EQ(f->Text1->text(), "009");
    }
    ASSERT_EQ(np.VSF1->Rows(), 2);
    EXPECT_EQ(Row(np, 1)[0], "F005");
    EXPECT_EQ(viejo.VSF1->Rows(), 1);
    // The next presses write into what is open.
    np.FilaElegida = 1;
    answers = {msgbox::vbYes};
    np.Command3_Click();
    ASSERT_TRUE(QFile::exists(dos.filePath("Fmemor8np.dat")));
    EXPECT_TRUE(LeerFormulas(dos.filePath("Fmemor8np.dat"), Familia::Plan2007).empty());
    EXPECT_EQ(np.VSF1->Rows(), 1);
    Fill(viejo, "009", "Importe", {}, "Año N", "<S430>");
    viejo.Command1_Click();  // into the open year's file
    EXPECT_EQ(LeerFormulas(dos.filePath("Fmemor8.dat"), Familia::Plan1990).size(), 1u);
    // Emp001 keeps all of its formulas.
    EXPECT_EQ(LeerFormulas(company("Fmemor8np.dat"), Familia::Plan2007).size(), 2u);
    EXPECT_EQ(LeerFormulas(company("Fmemor.dat"), Familia::Plan1990).size(), 2u);
}

// Activated after a switch it lists the open company's formulas, the
// default ones copied in where that company had none, and says so only
// when something was typed.
TEST_F(EditoresTest, Form107ActivatedAfterASwitchListsTheOpenCompanysFormulas) {
    testsupport::PrincipalParaCambios(kYear);
    AnadirFormula(QDir(dataRoot()).filePath("Fmemor8np.dat"), Familia::Plan2007,
                  {"F005", "Importe", "Año N", "Año", "<S700>"});
    Form107& f = forms::form<Form107>();
    f.show();
    AnadirFormula(company("Fmemor8np.dat"), Familia::Plan2007, {"F001", "Texto", "Ninguno", "Ninguno", "UNO"});
    const QDir dos(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    QFile::remove(dos.filePath("Fmemor8np.dat"));
    Fill(f, "007", "Importe", "Año N", "Año", "<S430>");
    testsupport::AbrirOtraEmpresa();
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
    EXPECT_EQ(f.VSF1->Rows(), 2);
    EXPECT_EQ(Row(f, 1)[0], "F005");
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), testsupport::Dicho({}, {"Fórmulas para la Memoria", "Nombre", "Tipo", "Ejercicio", "Periodo", "Contenido"}).toStdString());
    EXPECT_EQ(f.Text2->text(), "<S430>");
    EXPECT_EQ(f.Combo1->currentText(), "Importe");
    EXPECT_EQ(f.Combo3->currentText(), "Año N");
    f.Command1_Click();
    EXPECT_EQ(LeerFormulas(dos.filePath("Fmemor8np.dat"), Familia::Plan2007).size(), 2u);
    EXPECT_EQ(LeerFormulas(company("Fmemor8np.dat"), Familia::Plan2007).size(), 2u);
}

// Left open across a switch, with no click into it, a press of "&Añadir",
// "&Modificar" or "&Eliminar" that its own checks refuse, delivered as the
// window system delivers it, first says what is open, and on that press
// checks nothing and writes nothing.
TEST_F(EditoresTest, APressAfterASwitchSaysWhatIsOpenBeforeItChecksTheFormula) {
    testsupport::PrincipalParaCambios(kYear);
    AnadirFormula(company("Fmemor.dat"), Familia::Plan1990, {"F001", "Importe", "", "Año N", "<S570>"});
    AnadirFormula(company("Fmemor8np.dat"), Familia::Plan2007, {"F001", "Importe", "Año N", "Año", "<S570>"});
    testsupport::CopiarEmpresa(dataRoot(), companyFolder());
    testsupport::CajasConBucle(boxes, answers);
    const struct {
        const char* caso;
        std::function<QPushButton*(EditorFormulas&)> prepara;
    } casos[] = {
        {"a name of two digits added",
         [](EditorFormulas& f) {
             f.Text1->setText("12");
             return f.Command1;
         }},
        {"a formula taken from the list and changed without content",
         [](EditorFormulas& f) {
             f.FilaElegida = 1;
             f.VSF1_DblClick();
             f.Text2->clear();
             return f.Command2;
         }},
        {"no formula chosen to delete",
         [](EditorFormulas& f) {
             f.FilaElegida = 0;
             return f.Command3;
         }},
    };
    for (const bool np : {false, true})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(np ? "Form107, " : "Form14, ") + c.caso);
            EditorFormulas& f = AbiertoEnLaPrimera(np);
            QPushButton* b = c.prepara(f);
            ASSERT_TRUE(b->isEnabled());
            testsupport::AbrirOtraEmpresa();
            boxes.clear();
            const testsupport::Huellas antes = testsupport::HuellasDe({dataRoot()});
            testsupport::ClicComoElSistema(b);
            testsupport::EntregarEventos();
            ASSERT_FALSE(boxTexts().isEmpty());
            EXPECT_TRUE(boxTexts()[0].startsWith(testsupport::Dicho())) << boxTexts()[0].toStdString();
            EXPECT_EQ(boxTexts().size(), 1) << boxTexts().join(u'|').toStdString();
            EXPECT_EQ(testsupport::Cambiados(antes, testsupport::HuellasDe({dataRoot()})), QStringList{});
            forms::unloadAll();
        }
}

}  // namespace

// Left open across a switch of company, with no click into it, a formula
// taken from the list by a double-click or by the pop-up "Modificar" first
// says what is open: nothing of the company open before reaches the input
// row, and the next gesture takes the open company's formula.
TEST_F(EditoresTest, AFormulaTakenAfterASwitchIsTheOpenCompanys) {
    testsupport::PrincipalParaCambios(kYear);
    AnadirFormula(company("Fmemor.dat"), Familia::Plan1990, {"F001", "Importe", "", "Año N", "<S570>"});
    AnadirFormula(company("Fmemor8np.dat"), Familia::Plan2007, {"F001", "Importe", "Año N", "Año", "<S570>"});
    const QDir dos(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    const auto enLaPrimera = [](EditorFormulas& f) { return f.VSF1->cellRect(1, 0).center(); };
    for (const char* n : {"Fmemor.dat", "Fmemor8np.dat"}) QFile::remove(dos.filePath(n));
    AnadirFormula(dos.filePath("Fmemor.dat"), Familia::Plan1990, {"F002", "Texto", "", "Ninguno", "OTRA"});
    AnadirFormula(dos.filePath("Fmemor8np.dat"), Familia::Plan2007, {"F002", "Texto", "Ninguno", "Ninguno", "OTRA"});
    testsupport::CajasConBucle(boxes, answers);
    const struct {
        const char* caso;
        std::function<void(EditorFormulas&)> toma;
    } casos[] = {
        {"double-click", [&](EditorFormulas& f) { testsupport::DobleClicComoElSistema(f.VSF1->viewport(), enLaPrimera(f)); }},
        {"pop-up Modificar",
         [&](EditorFormulas& f) {
             testsupport::ClicDerechoComoElSistema(f.VSF1->viewport(), enLaPrimera(f));
             testsupport::EntregarEventos();
             auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_EQ(m, f.mnuFormulas);
             testsupport::ClicComoElSistema(m, m->actionGeometry(f.mnuModForm).center());
         }},
    };
    for (const bool np : {false, true})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(np ? "Form107, " : "Form14, ") + c.caso);
            EditorFormulas& f = AbiertoEnLaPrimera(np);
            ASSERT_EQ(Row(f, 1)[0], "F001");
            testsupport::AbrirOtraEmpresa();
            boxes.clear();
            c.toma(f);
            testsupport::EntregarEventos();
            EXPECT_EQ(boxTexts().size(), 1) << boxTexts().join(u'|').toStdString();
            EXPECT_TRUE(boxTexts().value(0).startsWith(testsupport::Dicho())) << boxTexts().value(0).toStdString();
            EXPECT_EQ(f.Text1->text(), "");
            EXPECT_EQ(f.Text2->text(), "");
            EXPECT_TRUE(f.Command1->isEnabled());
            ASSERT_EQ(f.VSF1->Rows(), 2);
            EXPECT_EQ(Row(f, 1)[0], "F002");

            boxes.clear();
            c.toma(f);
            testsupport::EntregarEventos();
            EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
            EXPECT_EQ(f.Text1->text(), "002");
            EXPECT_EQ(f.Text2->text(), "OTRA");
            EXPECT_EQ(f.Combo1->currentText(), "Texto");
            EXPECT_FALSE(f.Command1->isEnabled());
            EXPECT_TRUE(f.Command2->isEnabled());
            forms::unloadAll();
        }
}
