// Where a grid draws a cell's check box and picture: as its column's
// alignment says, with the text of a left-aligned cell after them.

#include "platform/grid.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The columns' left and right ends of what is drawn in a cell other than
// its background, on the line through its middle and a few lines around.
struct Tinta {
    int izquierda = -1, derecha = -1;
};
Tinta tintaEn(const QImage& img, const QRect& celda) {
    Tinta t;
    for (int y = celda.center().y() - 3; y <= celda.center().y() + 3; ++y)
        for (int x = celda.left(); x < celda.right(); ++x)  // not the grid line at its right
            if (qGray(img.pixel(x, y)) < 200) {
                if (t.izquierda < 0 || x < t.izquierda) t.izquierda = x;
                t.derecha = std::max(t.derecha, x);
            }
    return t;
}

TEST(DataGridMarks, CheckBoxesAndPicturesStandAsTheirColumnIsAligned) {
    auto g = std::make_unique<DataGrid>();
    g->setCols(7);
    g->setFixedRows(0);
    g->setFixedCols(0);
    g->setRows(2);  // row 0 holds the current cell and its focus frame
    g->setBackColor(Qt::white);
    g->setBackColorAlternate(Qt::white);
    g->setGridColor(Qt::white);
    QPixmap pieza(20, 10);
    pieza.fill(Qt::red);
    g->setImageList({pieza});
    for (int c = 0; c < 7; ++c) g->setColWidth(c, 90 * DataGrid::kTwipsPerPixel);
    const int alineacion[7] = {DataGrid::flexAlignCenterCenter, DataGrid::flexAlignLeftCenter,
                               DataGrid::flexAlignRightCenter,  DataGrid::flexAlignGeneral,
                               DataGrid::flexAlignCenterCenter, DataGrid::flexAlignLeftCenter,
                               DataGrid::flexAlignLeftCenter};
    for (int c = 0; c < 7; ++c) g->setColAlignment(c, alineacion[c]);
    for (int c = 0; c < 4; ++c) g->setCell(DataGrid::flexcpChecked, 1, c, DataGrid::flexChecked);
    for (int c = 4; c < 6; ++c) g->setCell(DataGrid::flexcpPicture, 1, c, 1);
    // A left-aligned cell with a box and a text: the text after the box.
    g->setCell(DataGrid::flexcpChecked, 1, 6, DataGrid::flexUnchecked);
    g->setTextMatrix(1, 6, QStringLiteral("Sí"));
    g->resize(7 * 90 + 20, 100);
    g->show();
    QApplication::processEvents();
    const QImage img = g->viewport()->grab().toImage();
    struct Caso {
        const char* columna;
        int col;
        char donde;  // 'l' left, 'c' centre, 'r' right
    };
    const Caso casos[] = {
        {"box, centred", 0, 'c'}, {"box, left", 1, 'l'},     {"box, right", 2, 'r'},
        {"box, general", 3, 'l'}, {"picture, centred", 4, 'c'}, {"picture, left", 5, 'l'},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.columna);
        const QRect celda = g->cellRect(1, k.col);
        const Tinta t = tintaEn(img, celda);
        ASSERT_GE(t.izquierda, 0);
        switch (k.donde) {
            case 'l': EXPECT_NEAR(t.izquierda, celda.left() + 2, 1); break;
            case 'c': EXPECT_NEAR((t.izquierda + t.derecha) / 2.0, celda.left() + celda.width() / 2.0, 1.5); break;
            case 'r': EXPECT_NEAR(t.derecha, celda.right() - 2, 2); break;
        }
    }
    // The box at the cell's left, its text beyond it.
    const QRect celda = g->cellRect(1, 6);
    const Tinta t = tintaEn(img, celda);
    EXPECT_NEAR(t.izquierda, celda.left() + 2, 1);
    EXPECT_GT(t.derecha, celda.left() + 2 + 13 + 3);
}

}  // namespace
