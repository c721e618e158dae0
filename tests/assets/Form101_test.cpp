/*
 * Drives the depreciation window through its controls: it picks scope, location, grouping and
 * date, presses the run button, and checks the boxes shown and the journal. The later tests change
 * the open year or company in Module1 while the window stays filled from the previous one. The
 * first press after such a change must only refill the window and report which fields were
 * emptied, kept or refreshed; a further press does the work. The window must therefore be built
 * before the switch.
 */
#include "assets/Form101.h"

#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "support/Fixture.h"
#include "support/Dicho.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

class Form101Test : public testsupport::NorvaltaTest {};

// The captions of its fields, as the words after a switch name them.
const QString kFecha = QStringLiteral("Fecha hasta la que se realizará la amortización");
const QString kAmbito = QStringLiteral("Elementos del activo que se amortizarán");
const QString kLugar = QStringLiteral("Sólo los localizados en");
const QString kAgrupacion = QStringLiteral("Agrupación de los asientos");

// The same button is pressed three times: without a location it is refused, with one it asks and
// is declined, and then it is accepted. Only the last press posts, 10000 × 10 % = 1000 for the
// full year.
TEST_F(Form101Test, RunAsksPostsAndRefusesAMissingLocation) {
    addAccount("028100001", "Amortización acumulada");
    addAccount("668100001", "Dotación");
    openBavar().exec("INSERT INTO Centros (NCentro, Localizacion) VALUES (4, 'Taller');"
                     "INSERT INTO Inventario (NElemento, FechaAdq, Importe, Amortizable, Porcentaje, SubctaAmort, "
                     "SubctaDota, NCentro) VALUES (1, '2020-01-01', 10000, 1, 10, '028100001', '668100001', 4)");
    int refill = 0;
    // A static callback that captures a local by reference, so it has to be cleared before the
    // test returns. It is called once over the three presses.
    Form101::LlenarInventario = [&] { ++refill; };
    Form101 f;
    EXPECT_EQ(f.Date1->text(), "31/12/24");
    // Combo1 is a plain list of location numbers, while the names are shown in Combo6.
    EXPECT_EQ(f.Combo1, (std::vector<qint64>{4}));
    f.Option2->setChecked(true);
    f.Command1->click();
    EXPECT_EQ(boxTexts(), (QStringList{"Elija la localización de los elementos que se amortizarán."}));
    f.Combo6->setCurrentIndex(0);
    answers = {msgbox::vbNo};
    f.Command1->click();
    EXPECT_EQ(boxTexts().last(),
              "Desea realizar amortización a fecha 31/12/2024 de todos los elementos del Inventario localizados en "
              "Taller, agrupando por asientos con igual Subcuenta de amortización acumulada?");
    EXPECT_EQ(openYear().scalar("SELECT COUNT(*) FROM Diario").toInt(), 0);
    answers = {msgbox::vbYes};
    f.Command1->click();
    EXPECT_EQ(boxTexts().last(), "Proceso terminado.");
    EXPECT_EQ(openYear().scalar("SELECT SUM(Debe) FROM Diario").toDouble(), 1000.0);
    EXPECT_EQ(refill, 1);
    Form101::LlenarInventario = nullptr;
}

// Filled in one year or company and run after the main window switched:
// it fills itself anew and says so, and only the next run posts, into what
// is open then.
TEST_F(Form101Test, ARunFilledBeforeASwitchPostsNothingUntilFilledAnew) {
    // Each year has its own chart of accounts, so the subaccounts are needed in both for a run to
    // be able to post in either.
    const auto cuentas = [this](int anio) {
        addAccount("028100001", "Amortización acumulada", anio);
        addAccount("668100001", "Dotación", anio);
    };
    cuentas(kYear);
    openBavar().exec("INSERT INTO Inventario (NElemento, FechaAdq, Importe, Amortizable, Porcentaje, SubctaAmort, "
                     "SubctaDota) VALUES (1, '2020-01-01', 10000, 1, 10, '028100001', '668100001')");
    const auto asientos = [this](int anio) { return openYear(anio).scalar("SELECT COUNT(*) FROM Diario").toInt(); };
    const auto ultima = [](db::Connection b) { return b.scalar("SELECT UltimaAmort FROM Inventario").toString(); };

    Form101 f;
    createYear(2025);
    cuentas(2025);
    // The switch is the change of these three values together: the year and its first and last
    // days.
    Module1::EjercicioActual = 2025;
    Module1::InicioEjercicio = QDate(2025, 1, 1);
    Module1::FinEjercicio = QDate(2025, 12, 31);
    f.Command1->click();
    // The old date, 31 December 2024, lies outside the new year, so it is reported as refreshed
    // and becomes the end of 2025. Scope and grouping do not depend on the year and are kept.
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {kAmbito, kAgrupacion}, {kFecha})});
    EXPECT_EQ(asientos(kYear) + asientos(2025), 0);
    EXPECT_EQ(ultima(openBavar()), QString());
    EXPECT_EQ(f.Date1->Value(), QDate(2025, 12, 31));
    EXPECT_EQ(f.Date1->text(), "31/12/25");
    EXPECT_EQ(f.Date1->MaxDate(), QDate(2025, 12, 31));
    answers = {msgbox::vbYes};
    f.Command1->click();
    EXPECT_EQ(boxTexts().last(), "Proceso terminado.");
    // The accepted run writes to the year open at that moment, and nothing reaches the one the
    // window was first filled from.
    EXPECT_EQ(asientos(kYear), 0);
    EXPECT_EQ(openYear(2025).scalar("SELECT MAX(Fecha) FROM Diario").toString(), "2025-12-31");
    EXPECT_EQ(ultima(openBavar()), "2025-12-31");

    // Another company, a copy of this one as it stood before the run.
    const QString otra = QDir(dataRoot()).filePath("Emp002");
    ASSERT_TRUE(QDir().mkpath(otra));
    ASSERT_TRUE(QFile::copy(yearPath(kYear), QDir(otra).filePath("Norval2024.mdb")));
    ASSERT_TRUE(QFile::copy(bavarPath(), QDir(otra).filePath("Bavar.mdb")));
    // Clears the marks of the 2025 run, so the element is due again and any posting by the next
    // press would show in UltimaAmort.
    openBavar().exec("UPDATE Inventario SET Amortizado = 0, UltimaAmort = NULL");
    Module1::EjercicioActual = kYear;
    Module1::InicioEjercicio = QDate(kYear, 1, 1);
    Module1::FinEjercicio = QDate(kYear, 12, 31);
    // Fills the window for 2024 again, so that the folder is the only thing that changes next.
    // With the year the same, the date still stands and is reported as kept.
    f.Form_Load();
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    boxes.clear();
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {kFecha, kAmbito, kAgrupacion})});
    Module1::CarpetaEmpresa = kCompany;
    EXPECT_EQ(asientos(kYear), 0);
    EXPECT_EQ(ultima(openBavar()), QString());
}

// Set up for one location, one entry per element and a date of its own, then
// run after a switch to a company without that location: nothing is posted,
// the choices that still stand are kept and the location is named emptied;
// the next run asks for a location rather than run for every element.
TEST_F(Form101Test, AfterASwitchItKeepsTheChoicesThatStandAndNamesTheLocationItEmptied) {
    openBavar().exec("INSERT INTO Centros (NCentro, Localizacion) VALUES (4, 'Taller')");
    const QString otra = QDir(dataRoot()).filePath("Emp002");
    ASSERT_TRUE(QDir().mkpath(otra));
    ASSERT_TRUE(QFile::copy(yearPath(kYear), QDir(otra).filePath("Norval2024.mdb")));
    ASSERT_TRUE(QFile::copy(bavarPath(), QDir(otra).filePath("Bavar.mdb")));
    // The location keeps number 4 and changes only its name. The choice must end up empty even so:
    // the same number in another company is not the same place.
    db::Connection(QDir(otra).filePath("Bavar.mdb"), key()).exec("UPDATE Centros SET Localizacion = 'Nave'");
    Form101 f;
    f.Option2->setChecked(true);
    f.Combo6->setCurrentIndex(f.Combo6->findText("Taller"));
    f.Option3->setChecked(true);
    // A date inside the year, which is the same in both companies, so it must survive the refill
    // instead of going back to 31 December.
    f.Date1->SetValue(QDate(kYear, 6, 30));
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({kLugar}, {kFecha, kAmbito, kAgrupacion})});
    EXPECT_EQ(f.Date1->Value(), QDate(kYear, 6, 30));
    EXPECT_TRUE(f.Option2->isChecked());
    EXPECT_TRUE(f.Option3->isChecked());
    EXPECT_EQ(f.Combo6->currentIndex(), -1);
    EXPECT_EQ(f.Combo6->itemText(0), "Nave");
    boxes.clear();
    // The scope is still limited to one location, but none is chosen now. The press has to ask for
    // it, because going ahead without one would depreciate elements nobody selected.
    f.Command1->click();
    EXPECT_EQ(boxTexts(), (QStringList{"Elija la localización de los elementos que se amortizarán."}));
    Module1::CarpetaEmpresa = kCompany;
    EXPECT_EQ(openYear().scalar("SELECT COUNT(*) FROM Diario").toInt(), 0);
}
