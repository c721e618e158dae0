// A control given a face of its own on its container keeps it under any
// window font the container takes later.

#include "platform/elastic.h"
#include "platform/settings.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CaraPropia : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override { settings::setStoreFolder(dir.path()); }
    void TearDown() override { settings::setStoreFolder(QString()); }
};

// Given while the container drew in that same face, the face stays once the
// container takes another, with the weight the window gives the control
// afterwards, at its own size scaled with the window; a nested container
// (a title band) keeps its face and size the same way; a control without
// a face of its own takes the new one.
TEST_F(CaraPropia, LaCaraDadaAUnControlNoCambiaConLaLetraDeVentanas) {
    elastic::Elastic e;
    e.SetDesignSize(3000, 1500);
    e.SetWindowFont(QStringLiteral("Arial"), 9);
    e.show();
    QLabel fecha(QStringLiteral("Fecha")), texto(QStringLiteral("Texto"));
    QPushButton salir(QStringLiteral("&Salir"));
    elastic::Elastic banda;
    e.Place(&fecha, 0, 0, 1500, 450, 9);
    e.Place(&salir, 1500, 0, 1500, 450);
    e.Place(&texto, 0, 500, 1500, 450);
    e.Place(&banda, 0, 1000, 3000, 450, 14);
    e.SetControlFont(&fecha, QStringLiteral("Arial"), 9);
    e.SetControlFont(&salir, QStringLiteral("Arial"));
    e.SetControlFont(&banda, QStringLiteral("Arial"), 14);
    QFont negrita = fecha.font();
    negrita.setBold(true);
    fecha.setFont(negrita);

    e.SetWindowFont(QStringLiteral("DejaVu Serif"), 12);
    e.resize(400, 200);  // twice the design
    EXPECT_EQ(fecha.font().family().toStdString(), "Arial");
    EXPECT_DOUBLE_EQ(fecha.font().pointSizeF(), 18);
    EXPECT_TRUE(fecha.font().bold());
    // Given no size, it keeps the window font's.
    EXPECT_EQ(salir.font().family().toStdString(), "Arial");
    EXPECT_DOUBLE_EQ(salir.font().pointSizeF(), 24);
    EXPECT_EQ(banda.FontName().toStdString(), "Arial");
    EXPECT_DOUBLE_EQ(banda.FontSize(), 14);
    EXPECT_EQ(banda.font().family().toStdString(), "Arial");
    EXPECT_EQ(texto.font().family().toStdString(), "DejaVu Serif");
}

}  // namespace
