#include "assets/Form101.h"

#include "platform/msgbox.h"
#include "support/Fixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

class Form101Test : public testsupport::NorvaltaTest {};

TEST_F(Form101Test, RunAsksPostsAndRefusesAMissingLocation) {
    addAccount("028100001", "Amortización acumulada");
    addAccount("668100001", "Dotación");
    openBavar().exec("INSERT INTO Centros (NCentro, Localizacion) VALUES (4, 'Taller');"
                     "INSERT INTO Inventario (NElemento, FechaAdq, Importe, Amortizable, Porcentaje, SubctaAmort, "
                     "SubctaDota, NCentro) VALUES (1, '2020-01-01', 10000, 1, 10, '028100001', '668100001', 4)");
    int refill = 0;
    Form101::LlenarInventario = [&] { ++refill; };
    Form101 f;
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
