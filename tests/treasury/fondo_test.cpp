// The daily cash book's grid shows the button face beyond its rows and columns.

#include "treasury/Form60.h"

#include "platform/grid.h"
#include "platform/window.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>

namespace {

class FondoCaja : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

TEST_F(FondoCaja, MasAllaDeLaUltimaFilaYColumnaElColorDeLosBotones) {
    Form60& f = forms::form<Form60>();
    f.show();
    QApplication::processEvents();
    DataGrid* g = f.VSF1;
    const QColor boton = QApplication::palette().color(QPalette::Button);
    ASSERT_NE(boton, g->palette().color(QPalette::Base));
    EXPECT_EQ(g->BackColorBkg(), boton);
    // Below the heading with no line yet, and beside the last column.
    const QImage img = g->viewport()->grab().toImage();
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), boton);
    int derecha = 0;
    for (int c = 0; c < g->Cols(); ++c)
        if (!g->isColumnHidden(c)) derecha = std::max(derecha, g->columnViewportPosition(c) + g->columnWidth(c));
    const QImage cabecera = g->horizontalHeader()->viewport()->grab().toImage();
    if (derecha + 5 < cabecera.width()) {
        EXPECT_EQ(cabecera.pixelColor(derecha + 5, cabecera.height() / 2), boton);
    }
}

}  // namespace
