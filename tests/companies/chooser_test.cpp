// The company and fiscal-year chooser.

#include "companies/Empresas.h"
#include "companies/Form17.h"
#include "companies/Form70.h"
#include "companies/Listas.h"
#include "companies/Seleccion.h"

#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Fichas.h"
#include "shell/Form1.h"
#include "shell/Form54.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "ventana_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <tuple>

namespace {

// Tests the chooser that lists each company's years in a grid and opens the chosen one in the main
// window. Each test prepares data folders and settings first, since the grid is filled when Form70
// is made, then drives the form through its widgets. Results are read from the shared state in
// Module1, from the main window and from the year databases. Where the chooser or a dialog runs
// modally, a driver set beforehand acts on it while the call that opened it is still waiting.
// Recorded message boxes show which questions and errors came up.
class ElegirTest : public VentanaTest {
protected:
    // Stores the choice the chooser starts from. Call it before Form70 is made: a form already
    // loaded keeps the row it picked.
    static void recuerda(const QString& empresa, const QString& anio) {
        settings::SaveSetting("NorvaltaPro", "Inicio", "Empresa", empresa);
        settings::SaveSetting("NorvaltaPro", QStringLiteral("Inicio"), QStringLiteral("Año"), anio);
    }
    // The first three cells of a row: company folder, name and year, in the order of the column
    // titles.
    static QStringList fila(const DataGrid& g, int r) {
        return {g.TextMatrix(r, 0), g.TextMatrix(r, 1), g.TextMatrix(r, 2)};
    }
    // Code "2" gives the folder Emp002, and the year of FechaIni becomes its one fiscal year.
    // Emp002 sorts after Emp001, so with the fixture's single 2024 year this company stands in row
    // 3.
    void segunda(int anio) {
        companies::DatosEmpresa d;
        d.Codigo = "2";
        d.Nombre = "Dos";
        d.FechaIni = QDate(anio, 1, 1);
        companies::CrearEmpresa(dataRoot(), companies::RutaNemp(), d);
    }
    // Looks in the database file itself through a connection of its own. SELECT 1 yields a valid
    // value only if the account row exists.
    bool tiene012100104(const QString& ruta) const {
        db::Connection c(ruta, key());
        return c.scalar("SELECT 1 FROM Cuentas WHERE NCuenta = '012100104'").isValid();
    }
    // Removes the account so that a later tiene012100104 can tell whether opening the year put it
    // back.
    void quita012100104(const QString& ruta) const {
        db::Connection c(ruta, key());
        c.exec("DELETE FROM Cuentas WHERE NCuenta = '012100104'");
    }

};

TEST_F(ElegirTest, GridListsEveryYearSortedWithTheLastChoiceCurrent) {
    createYear(2023);
    segunda(2009);
    recuerda("Emp001", "2023");
    Form70& f = forms::form<Form70>();
    EXPECT_EQ(f.windowTitle(), "Norvalta [Acceso a Empresas]");
    const DataGrid& g = *f.MSFlexGrid1;
    // Two title rows, two years of Emp001 and one of Emp002 make 5; the data starts at row 2.
    ASSERT_EQ(g.Rows(), 5);
    for (int r : {0, 1}) EXPECT_EQ(fila(g, r), (QStringList{"Código", "Empresa", "Año"}));
    EXPECT_EQ(fila(g, 2), (QStringList{"Emp001", kCompanyName, "2023"}));
    EXPECT_EQ(fila(g, 3), (QStringList{"Emp001", kCompanyName, "2024"}));
    EXPECT_EQ(fila(g, 4), (QStringList{"Emp002", "Dos", "2009"}));
    // The remembered pair Emp001 and 2023 is the first data row. Without the setting's effect the
    // test could not tell it from row 3, the other year of the same company.
    EXPECT_EQ(g.Row(), 2);
    EXPECT_TRUE(f.Command1->isEnabled());
    EXPECT_FALSE(f.Command6->isEnabled());  // no configuration dialog yet
    // Companies are counted here, not years: three data rows in the grid come from two entries.
    EXPECT_EQ(fichas::LeeEmpresas(companies::RutaNemp()).size(), 2u);
    // The form must go before the setting changes, so that the next forms::form builds a new grid
    // and looks up the new choice.
    forms::unload<Form70>();

    recuerda("Emp009", "2023");  // gone: the last row
    EXPECT_EQ(forms::form<Form70>().MSFlexGrid1->Row(), 4);
}

TEST_F(ElegirTest, SelectingOpensTheCompanyAndYear) {
    createYear(2023);
    // Taken out first, so that finding it at the end proves that the selection added it.
    quita012100104(yearPath(2024));
    Form1& main = forms::form<Form1>();
    Form70& f = forms::form<Form70>();
    EXPECT_TRUE(Module1::CargadoForm70);
    // Row 2 is 2023 and row 3 is 2024, so this picks the year that was not first in the list.
    f.MSFlexGrid1->setRow(3);
    f.Command1->click();
    EXPECT_FALSE(forms::isLoaded<Form70>());
    EXPECT_FALSE(Module1::CargadoForm70);
    EXPECT_EQ(Module1::CarpetaEmpresa, "Emp001");
    EXPECT_EQ(Module1::EjercicioActual, 2024);
    EXPECT_EQ(main.Nombre, kCompanyName);
    EXPECT_EQ(main.windowTitle(), "Norvalta Pro " + kCompanyName);
    // The main window's list gets both years of the company, in ascending order, with the chosen
    // one as its current text.
    ASSERT_EQ(main.Combo1->count(), 2);
    EXPECT_EQ(main.Combo1->itemText(0), "2023");
    EXPECT_EQ(main.Combo1->text(), "2024");
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Inicio", "Nombre"), kCompanyName);
    EXPECT_TRUE(tiene012100104(yearPath(2024)));
    EXPECT_TRUE(boxes.empty());
}

// A company switch colours "C" and "P" from the due dates of the company
// now open, and back.
TEST_F(ElegirTest, SwitchingCompanyRecoloursTheDueDateButtons) {
    segunda(2024);
    {
        // The inner block closes this connection before the chooser opens the same company.
        db::Connection b(QDir(dataRoot()).filePath("Emp002/Bavar.mdb"), key());
        // A collection due today and with an empty Situacion is what should turn the button
        // orange.
        b.execute("INSERT INTO Vencimientos (IdVenc, Tipo, FechaV, Situacion, Importe) VALUES (45000, 'Cobro', ?, '', 1)",
                  {QDate::currentDate().toString(Qt::ISODate)});
    }
    Form1& main = forms::form<Form1>();
    ASSERT_TRUE(main.ColorVenc);
    // Colours the buttons for Emp001, which has nothing due, so that cara holds the plain colour
    // the second switch must bring back.
    main.ColorVenc();
    const QColor cara = main.Command4->palette().color(QPalette::Button);
    // The order matters: going to Emp002 first must set the colour, and returning to Emp001 must
    // clear it again. A button that was never recoloured would fail the first pass.
    for (const auto& [fila, carpeta, color] : {std::tuple{3, "Emp002", QColor(0xFF, 0x80, 0x00)},
                                               std::tuple{2, "Emp001", cara}}) {
        Form70& f = forms::form<Form70>();
        f.MSFlexGrid1->setRow(fila);
        f.Command1->click();
        ASSERT_EQ(Module1::CarpetaEmpresa, carpeta);
        EXPECT_EQ(main.Command4->palette().color(QPalette::Button), color) << carpeta;
    }
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
}

TEST_F(ElegirTest, DoubleClickLeavesTheSubaccountAloneBefore2008) {
    segunda(2007);
    const QString ruta = QDir(dataRoot()).filePath("Emp002/Norval2007.mdb");
    quita012100104(ruta);
    int llenadas = 0;
    // Counts the refills of the picture board in place of doing them.
    forms::form<Form1>().LlenarImagenes = [&] { ++llenadas; };
    Form70& f = forms::form<Form70>();
    f.MSFlexGrid1->setRow(3);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, 0), "Emp002");
    f.MSFlexGrid1_DblClick();
    EXPECT_EQ(Module1::CarpetaEmpresa, "Emp002");
    EXPECT_GE(llenadas, 1);
    EXPECT_FALSE(tiene012100104(ruta));

    // The same year chosen again, now with the button: this way the account is added even for
    // 2007, which the double click left alone.
    Form70& g = forms::form<Form70>();
    g.MSFlexGrid1->setRow(3);
    g.Command1->click();
    EXPECT_TRUE(tiene012100104(ruta));
}

// Enter in the grid is the double click: the same year, the picture board
// refilled, and the subaccount a year before 2008 lacks is not added.
TEST_F(ElegirTest, EnterInTheGridIsTheDoubleClick) {
    segunda(2007);
    const QString ruta = QDir(dataRoot()).filePath("Emp002/Norval2007.mdb");
    int llenadas = 0;
    forms::form<Form1>().LlenarImagenes = [&] { ++llenadas; };
    // Both ways in run through the same checks, so a difference between the key and the double
    // click shows as a failure of one pass.
    const std::function<void(Form70&)> formas[] = {
        [](Form70& f) {
            QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(f.MSFlexGrid1, &intro);
        },
        [](Form70& f) { f.MSFlexGrid1_DblClick(); },
    };
    for (const auto& elige : formas) {
        // Each pass starts without the account, the count and the open company, or the second
        // would pass on what the first left behind.
        quita012100104(ruta);
        llenadas = 0;
        Module1::CarpetaEmpresa.clear();
        Form70& f = forms::form<Form70>();
        // The window has to be on screen for the grid to take the focus the key press relies on.
        f.show();
        f.MSFlexGrid1->setRow(3);
        ASSERT_EQ(f.MSFlexGrid1->TextMatrix(3, 0), "Emp002");
        f.MSFlexGrid1->setFocus();
        elige(f);
        // Lets work queued by the selection run before the results are read.
        QApplication::processEvents();
        EXPECT_EQ(Module1::CarpetaEmpresa, "Emp002");
        EXPECT_EQ(Module1::EjercicioActual, 2007);
        EXPECT_GE(llenadas, 1);
        EXPECT_FALSE(tiene012100104(ruta));
        EXPECT_FALSE(forms::isLoaded<Form70>() && forms::form<Form70>().isVisible());
    }
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
}

TEST_F(ElegirTest, StartUpWaysOut) {
    struct Caso {
        const char* nombre;
        std::function<void(Form70&)> accion;
        int esperado;
    };
    // Makes an action that presses the new-company button. The driver for Form17 is set before the
    // click, because the click does not return until that dialog is closed.
    auto nueva = [](bool acepta) {
        return [acepta](Form70& f) {
            window::setModalDriver([acepta](QWidget* w) {
                auto* n = qobject_cast<Form17*>(w);
                if (!n) return;
                if (!acepta) return n->Command3->click();
                // Code 5 becomes the folder Emp005, which the end of the test expects to be open.
                n->Text1->SetText("5");
                n->Text2->SetText("Nueva");
                n->Command1->click();
            });
            f.Command5->click();
        };
    };
    const Caso casos[] = {
        {"salir", [](Form70& f) { f.Command4->click(); }, 0},
        {"nueva cancelada", nueva(false), 0},
        {"nueva aceptada", nueva(true), 1},
    };
    for (const Caso& c : casos) {
        Module1::CarpetaEmpresa.clear();
        // Acts on the chooser from inside ElegirEmpresa, which waits in the modal window. It
        // returns 0 for leaving or a cancelled new company, and 1 once a company has been created
        // and opened.
        window::setModalDriver([&](QWidget* w) {
            if (auto* f = qobject_cast<Form70*>(w)) c.accion(*f);
        });
        EXPECT_EQ(companies::ElegirEmpresa(), c.esperado) << c.nombre;
        EXPECT_FALSE(forms::isLoaded<Form70>()) << c.nombre;
        // The drivers refer to the current case, so they are dropped before the loop moves on.
        window::setModalDriver({});
    }
    EXPECT_EQ(Module1::CarpetaEmpresa, "Emp005");
}

TEST_F(ElegirTest, MenuCommandShowsTheChooserAndItsExitEndsTheProgram) {
    // The main window closes after the test's end, when the hook still runs.
    const auto terminado = std::make_shared<int>(0);
    Form1::Terminar = [terminado] { ++*terminado; };
    Form1& main = forms::form<Form1>();
    int mostrado = 0;
    window::setModalDriver([&](QWidget* w) {
        if (auto* f = qobject_cast<Form70*>(w)) {
            ++mostrado;
            f->Command4->click();
        }
    });
    // Returns only when the driver has pressed the exit button; the count after it shows that the
    // chooser came up just once.
    main.menu("mnuSelEmpresa")->trigger();
    EXPECT_EQ(mostrado, 1);
    EXPECT_EQ(*terminado, 1);
}

// A configuration dialog left open from the options menu gives way to the
// chooser opened from "&Seleccionar Empresa".
TEST_F(ElegirTest, TheChooserUnloadsAnOpenConfigurationDialog) {
    Form1& main = forms::form<Form1>();
    forms::show<Form54>();
    ASSERT_TRUE(Module1::CargadoForm54);
    // Starts as true so that the test also fails if the chooser never appears and the driver never
    // writes it.
    bool configuracion = true;
    window::setModalDriver([&](QWidget* w) {
        if (auto* f = qobject_cast<Form70*>(w)) {
            // Read while the chooser is on screen: the dialog has to be gone by then, not merely
            // after the chooser closes.
            configuracion = forms::isLoaded<Form54>();
            f->Command4->click();
        }
    });
    main.menu("mnuSelEmpresa")->trigger();
    EXPECT_FALSE(configuracion);
    EXPECT_FALSE(forms::isLoaded<Form54>());
    EXPECT_FALSE(Module1::CargadoForm54);
}

// The year switch lets events run while the chooser opens a company: a
// second Enter or click that arrives then does nothing.
TEST_F(ElegirTest, ASecondEnterWhileACompanyOpensDoesNothing) {
    createYear(2023);
    int llenadas = 0;
    forms::form<Form1>().LlenarImagenes = [&] { ++llenadas; };
    // Opens row 2, the year 2023, and returns how often the board was refilled. otraVez queues a
    // second request before the click, so it can arrive only when the opening itself lets events
    // run.
    auto elige = [&](const std::function<void(Form70&)>& otraVez) {
        llenadas = 0;
        Form70& f = forms::form<Form70>();
        f.show();
        f.MSFlexGrid1->setRow(2);
        f.MSFlexGrid1->setFocus();
        if (otraVez) otraVez(f);
        f.Command1->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(forms::isLoaded<Form70>() && forms::form<Form70>().isVisible());
        return llenadas;
    };
    // The count of one undisturbed opening is the measure; an opening carried out twice would give
    // a higher one.
    const int una = elige({});
    ASSERT_GT(una, 0);
    // The event is made with new because postEvent takes ownership and deletes it after delivery.
    EXPECT_EQ(elige([](Form70& f) {
                  QCoreApplication::postEvent(f.MSFlexGrid1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return,
                                                                           Qt::NoModifier, QStringLiteral("\r")));
              }),
              una);
    EXPECT_EQ(elige([](Form70& f) { QTimer::singleShot(0, f.Command1, &QPushButton::click); }), una);
    EXPECT_EQ(Module1::CarpetaEmpresa, kCompany);
    EXPECT_EQ(Module1::EjercicioActual, 2023);
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
}

TEST_F(ElegirTest, NoCompanyMeansNoSelection) {
    QDir(companyFolder()).removeRecursively();
    Form70& f = forms::form<Form70>();
    // Only the two title rows remain.
    EXPECT_EQ(f.MSFlexGrid1->Rows(), 2);
    EXPECT_FALSE(f.Command1->isEnabled());
    Module1::CarpetaEmpresa.clear();
    // The double click has no disabled state as the button has, so it must itself ignore a grid
    // without data rows and leave the chooser open.
    f.MSFlexGrid1_DblClick();
    EXPECT_TRUE(Module1::CarpetaEmpresa.isEmpty());
    EXPECT_TRUE(forms::isLoaded<Form70>());
}

TEST_F(ElegirTest, RebuildAsksThenEndsTheProgram) {
    createYear(2023);
    // The list is rewritten with 2024 alone while the 2023 database stays on disk. The rebuild has
    // to find it again, which the final count of 2 checks.
    QFile::remove(companies::RutaSelan(dataRoot(), kCompany));
    fichas::EscribeEjercicios(companies::RutaSelan(dataRoot(), kCompany), {{"2024", "001", kCompanyName}});
    window::setModalDriver([&](QWidget* w) {
        auto* f = qobject_cast<Form70*>(w);
        if (!f) return;
        // Answering No leaves the chooser on screen and the list as it was.
        answers = {msgbox::vbNo};
        f->Command3->click();
        EXPECT_TRUE(f->isVisible());
        // The menu command works on the row held in FilaMenu, set here by hand because no menu is
        // opened with the mouse.
        f->FilaMenu = 2;
        answers = {msgbox::vbYes};
        f->mnuActualizar->trigger();
    });
    // A finished rebuild counts as leaving: 0, as for the exit button.
    EXPECT_EQ(companies::ElegirEmpresa(), 0);
    // The refused question, the accepted one and the closing message.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].style, msgbox::vbYesNo | msgbox::vbQuestion);
    EXPECT_EQ(boxes[1].text, "Este proceso le permite comprobar y actualizar los datos que se tienen de la empresa " +
                                 kCompanyName + ". Desea continuar?");
    EXPECT_EQ(boxes[2].text, "Proceso terminado, se va a cerrar el programa.");
    EXPECT_EQ(fichas::LeeEjercicios(companies::RutaSelan(dataRoot(), kCompany)).size(), 2u);
}

}  // namespace
