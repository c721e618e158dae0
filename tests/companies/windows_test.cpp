// The new-company, delete-company and company-data windows.

#include "companies/Empresas.h"
#include "companies/Form17.h"
#include "companies/Form19.h"
#include "companies/Form75.h"
#include "companies/Listas.h"

#include "platform/inputs.h"
#include "platform/settings.h"
#include "shell/Fichas.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/Dicho.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"
#include "ventana_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Builds on VentanaTest, whose TearDown unloads the windows after each test, so each test starts
// with windows that load afresh and read the company list again.
class VentanasTest : public VentanaTest {
protected:
    // Reads back what the program stored under "Inicio". The key is decoded as UTF-8 because one
    // of them, "Año", is not plain ASCII.
    static QString inicio(const char* key) {
        return settings::GetSetting("NorvaltaPro", "Inicio", QString::fromUtf8(key));
    }
    // Sets only the code, the name and the start date; the other fields keep the defaults of
    // DatosEmpresa. The code goes in as a user would type it, so "2" gives the folder Emp002.
    static companies::DatosEmpresa datos(const QString& codigo, const QString& nombre) {
        companies::DatosEmpresa d;
        d.Codigo = codigo;
        d.Nombre = nombre;
        d.FechaIni = QDate(2024, 1, 1);
        return d;
    }

};

TEST_F(VentanasTest, NewCompanyWindowLoadsAndFollowsItsOptions) {
    // The list is written before the window is created, because the window fills its combos as it
    // loads. Of the three entries, 100 is left out, which gives the count of 2 below.
    fichas::EscribeEmpresas(companies::RutaNemp(), {{"001", kCompanyName}, {"100", "De Pruebas"}, {"007", "Siete"}});
    Form17& f = forms::form<Form17>();
    EXPECT_EQ(f.windowTitle(), "Norvalta [Datos Empresa]");
    EXPECT_TRUE(f.Option2->isChecked());
    EXPECT_FALSE(f.Combo1->isEnabled());
    EXPECT_EQ(f.Combo1->count(), 2);  // never the demo company
    // Combo2 holds the codes in the same order as the names in Combo1. With 100 left out, index 1
    // is 007, the third entry of the file.
    EXPECT_EQ(f.Combo2->itemText(1), "007");
    EXPECT_EQ(f.DTP1->Value(), QDate(QDate::currentDate().year(), 1, 1));

    // The label shows the last day of the accounting year, one year after the start less one day:
    // 01/04/2009 gives 31/03/2010.
    f.DTP1->SetValue(QDate(2009, 4, 1));
    EXPECT_EQ(f.Label2->text(), "31/03/2010");

    f.Option3->click();
    EXPECT_TRUE(f.Combo1->isEnabled());
    // The six boxes move as a group with Option3: it enables and ticks them, and Option2 below
    // disables and clears them.
    for (QCheckBox* c : {f.Check1, f.Check2, f.Check3, f.Check4, f.Check5, f.Check6}) {
        EXPECT_TRUE(c->isEnabled());
        EXPECT_TRUE(c->isChecked());
    }
    f.Combo1->setCurrentIndex(1);
    EXPECT_EQ(f.Combo2->currentText(), "007");
    // Going back to Option2 must also drop the chosen company, or a selection made under the other
    // option would remain behind a disabled combo.
    f.Option2->click();
    EXPECT_EQ(f.Combo1->currentIndex(), -1);
    for (QCheckBox* c : {f.Check1, f.Check2, f.Check3, f.Check4, f.Check5, f.Check6}) {
        EXPECT_FALSE(c->isEnabled());
        EXPECT_FALSE(c->isChecked());
    }

    // The handler is called directly, so the check of the reserved code does not depend on the
    // test having real keyboard focus.
    f.Text1->SetText("100");
    f.Text1_LostFocus();
    EXPECT_EQ(boxTexts(), QStringList{"Por favor utilice otro código. Ese está reservado a la empresa 'De Pruebas'."});
}

TEST_F(VentanasTest, AcceptingANewCompanyOpensIt) {
    Form1& main = forms::form<Form1>();
    // The name has 39 characters, and its first 30 are "Asociación Cultural Amigos del". It is
    // long enough to show where the program shortens it and where it keeps it whole.
    const QString largo = QStringLiteral("Asociación Cultural Amigos del Románico");
    Form17& f = forms::form<Form17>();
    // A refused code leaves the window loaded, so the user can correct it in place; the second
    // half of the test goes on with this same window.
    f.Text1->SetText("100");
    f.Text2->SetText(largo);
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{"Por favor utilice otro código. Ese está reservado a la empresa 'De Pruebas'."});
    EXPECT_TRUE(forms::isLoaded<Form17>());

    // The typed "2" is padded to three digits for the folder, Emp002, and the accounting year
    // takes its number from the start date, 2009.
    f.Text1->SetText("2");
    f.DTP1->SetValue(QDate(2009, 4, 1));
    f.Command1->click();
    EXPECT_FALSE(forms::isLoaded<Form17>());
    EXPECT_EQ(Module1::CarpetaEmpresa, "Emp002");
    EXPECT_EQ(Module1::EjercicioActual, 2009);
    EXPECT_EQ(Module1::InicioEjercicio, QDate(2009, 4, 1));  // the year switch has opened the year
    EXPECT_EQ(main.Nombre, largo.left(30).trimmed());
    EXPECT_EQ(main.windowTitle(), "Norvalta Pro " + largo.left(30).trimmed());
    EXPECT_EQ(main.Combo1->count(), 1);
    EXPECT_EQ(main.Combo1->text(), "2009");
    EXPECT_EQ(inicio("Empresa"), "Emp002");
    EXPECT_EQ(inicio("Año"), "2009");
    EXPECT_EQ(inicio("Nombre"), largo.left(30).trimmed());
    // The year's database keeps the full name, while the main window and the stored settings carry
    // only the first 30 characters.
    db::Connection c(QDir(dataRoot()).filePath("Emp002/Norval2009.mdb"), key());
    EXPECT_EQ(c.scalar("SELECT Nombre FROM Empresa").toString(), largo);
}

TEST_F(VentanasTest, DeleteWindowOffersNeitherTheOpenCompanyNorItsNameAndAsksTwice) {
    const QString nemp = companies::RutaNemp();
    fichas::EscribeEmpresas(nemp, {{"001", kCompanyName}});
    companies::CrearEmpresa(dataRoot(), nemp, datos("2", "Dos"));
    // This company has another code but the same name as the open one, so it can only be left out
    // of the list by its name.
    companies::CrearEmpresa(dataRoot(), nemp, datos("3", kCompanyName));
    forms::form<Form1>().Nombre = kCompanyName;

    // Three companies are on file. 001 and 003 bear the open company's name, which leaves "Dos" as
    // the only one offered.
    Form19& f = forms::form<Form19>();
    ASSERT_EQ(f.Combo1->count(), 1);
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{"Tiene que seleccionar una Empresa."});

    f.Combo1->setCurrentIndex(0);
    EXPECT_EQ(f.Label2->text(), "Emp002");
    // Two ways to back out: No to the first question shows one box, Yes and then No shows two. The
    // folder must survive both. The second run comes last so that its two boxes are still there
    // for the text checks that follow.
    for (auto respuestas : {std::deque<int>{msgbox::vbNo}, std::deque<int>{msgbox::vbYes, msgbox::vbNo}}) {
        boxes.clear();
        answers = respuestas;
        f.Command1->click();
        EXPECT_EQ(boxes.size(), respuestas.size());
        EXPECT_TRUE(QFileInfo::exists(QDir(dataRoot()).filePath("Emp002")));
    }
    EXPECT_EQ(boxes[0].text, "Está se guro de que desea eliminar la Empresa Dos?");
    // The second button of a Yes/No box is No, so pressing Enter without reading does not delete
    // anything.
    EXPECT_EQ(boxes[0].style, msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2);
    EXPECT_EQ(boxes[1].text, "Al eliminar la Empresa Dos se borrarán definitivamente todos sus datos, incluidos todos "
                             "los ejercicios de la misma. Confirma que desea eliminarla?");

    // Only two Yes answers in a row remove the folder and the list entry and close the window. The
    // list goes from three entries to two, 001 and 003.
    answers = {msgbox::vbYes, msgbox::vbYes};
    f.Command1->click();
    EXPECT_FALSE(QFileInfo::exists(QDir(dataRoot()).filePath("Emp002")));
    EXPECT_FALSE(forms::isLoaded<Form19>());
    EXPECT_EQ(fichas::LeeEmpresas(nemp).size(), 2u);

    // A later window no longer offers it; the open company is refused even
    // when the list names it another way.
    Module1::CarpetaEmpresa = "Emp003";
    // With this name no entry matches the open company, so both are offered. The refusal of the
    // second one must then rest on its folder, Emp003, being the one in CarpetaEmpresa.
    forms::form<Form1>().Nombre = "Otra";
    Form19& g = forms::form<Form19>();
    ASSERT_EQ(g.Combo1->count(), 2);
    g.Combo1->setCurrentIndex(1);
    boxes.clear();
    g.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{"Para eliminar una empresa tiene que situarse en otra."});
}

// A company list that cannot be read: both windows say so with the
// information icon, "Error: " + the description + ".", and stay with
// empty lists.
TEST_F(VentanasTest, NewAndDeleteWindowsReportAListThatCannotBeRead) {
    QFile nemp(companies::RutaNemp());
    ASSERT_TRUE(nemp.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A record takes 33 bytes, so this file holds 50000 + 1 records, one more than the limit, and
    // gives the 50001 of the message.
    nemp.write(QByteArray(33 * (fichas::kMaxEmpresas + 1), ' '));
    nemp.close();
    const QString esperado = QStringLiteral("Error: El archivo Nemp.dat tiene 50001 registros y no puede tener más de "
                                            "50000: no es una lista válida..");
    // Expects exactly one box per window and clears it at the end; without that the second window
    // would be checked against two boxes.
    auto comprueba = [&](QComboBox* lista) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, esperado);
        EXPECT_EQ(boxes[0].style, msgbox::vbInformation);
        EXPECT_EQ(lista->count(), 0);
        boxes.clear();
    };
    comprueba(forms::form<Form17>().Combo1);
    EXPECT_TRUE(forms::isLoaded<Form17>());
    comprueba(forms::form<Form19>().Combo1);
    EXPECT_TRUE(forms::isLoaded<Form19>());
}

TEST_F(VentanasTest, CompanyDataOfTheOpenYear) {
    Form75& f = forms::form<Form75>();
    EXPECT_EQ(f.Text2->Text(), kCompanyName);
    EXPECT_TRUE(f.Text2->isReadOnly());
    EXPECT_EQ(f.Label2->text(), "31/12/2024");
    // The surrounding spaces are typed on purpose: the stored NIF must be "B99", without them.
    f.Text3->SetText("  B99  ");
    f.DTP1->SetValue(QDate(2024, 7, 1));
    EXPECT_EQ(f.Label2->text(), "30/06/2025");
    f.Command1->click();
    // Unlike the new-company window, this one stays open after a successful "Aceptar".
    EXPECT_TRUE(forms::isLoaded<Form75>());
    db::Connection c = openYear();
    EXPECT_EQ(c.scalar("SELECT NIF FROM Empresa").toString(), "B99");
    // The date is stored as year-month-day text, not in the day/month/year form shown on screen.
    EXPECT_EQ(c.scalar("SELECT FechaIni FROM Empresa").toString(), "2024-07-01");
    EXPECT_TRUE(boxes.empty());
}

// Left open across a company switch with data typed, "Aceptar" writes into
// neither company: the boxes show the data of the year open, and the words
// name each box the user set by its caption, under what became of it.
TEST_F(VentanasTest, CompanyDataTypedBeforeACompanySwitchIsWrittenNowhere) {
    testsupport::PrincipalParaCambios(kYear);
    // The update comes before the copy, so the second company inherits "Mayor" as its address.
    // Only the name, the NIF and the city are then made different.
    openYear().execute("UPDATE Empresa SET NIF = 'B11', Domicilio = 'Mayor', Ciudad = 'Soria'");
    const QString dos = QDir(testsupport::CopiarEmpresa(dataRoot(), companyFolder())).filePath("Norval2024.mdb");
    db::Connection(dos, key()).execute("UPDATE Empresa SET Nombre = 'Dos', NIF = 'A22', Ciudad = ''");
    Form75& f = forms::form<Form75>();
    f.Text3->SetText("B99");
    f.Text8->SetText("7");
    // The switch happens while Form75 still holds the typed values. Clearing the boxes afterwards
    // leaves only what "Aceptar" says.
    testsupport::AbrirOtraEmpresa();
    boxes.clear();
    f.Command1->click();
    EXPECT_EQ(boxTexts().join('|').toStdString(),
              testsupport::Dicho({"Nº", "Ciudad"}, {"Calle", "Fecha inicial periodo contable"}, {"NIF/CIF"}).toStdString());
    EXPECT_EQ(f.Text3->Text(), "A22");
    EXPECT_EQ(f.Text2->Text(), "Dos");
    // Both databases are read again, since the typed NIF could have gone to the company left
    // behind or to the one now open.
    for (const QString& ruta : {yearPath(), dos})
        EXPECT_NE(db::Connection(ruta, key()).scalar("SELECT NIF FROM Empresa").toString(), "B99");
}

}  // namespace
