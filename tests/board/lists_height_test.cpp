// The heights of the board's account lists after a fill.

#include "board/Soltar.h"
#include "board/Tablero.h"
#include "platform/grid.h"

#include <gtest/gtest.h>

namespace {

board::ListasTablero filas(int area, int n) {
    board::ListasTablero t;
    t.vacia = false;
    for (int i = 0; i < n; ++i)
        t.areas[size_t(area)].push_back(
            {QStringLiteral("Cuenta %1").arg(i), QStringLiteral("57200%1").arg(i, 4, 10, QLatin1Char('0'))});
    return t;
}

TEST(BoardLists, AsTallAsTheirRowsUpToTheRoomBetweenTheArrows) {
    board::Board b;
    b.resize(b.C1Elastic1.size());
    const int room = 1095;  // between the arrows of area 0, at the designed size
    for (int n : {0, 1, 3, 4, 5, 12}) {
        b.Llenar(filas(0, n));
        const DataGrid* g = b.MSFlexGrid1[0];
        const int fila = n ? int(g->RowHeight(0)) + 1 : 0;
        int rows = 0;  // the rows that fit before the list reaches the room
        while (rows < n && rows * fila < room) ++rows;
        // The designed height in twips: whole rows, nothing lost in the scaling.
        EXPECT_EQ(b.C1Elastic1.Designed(g).height(), rows * fila) << n;
        EXPECT_EQ(g->Rows(), n);
        EXPECT_FALSE(g->isVisible());
    }
}

TEST(BoardLists, FitTheirRowsAtTheScaleTheyOpenAt) {
    board::Board b;
    b.resize(b.C1Elastic1.size());
    b.show();
    for (int n : {3, 12}) {
        b.Llenar(filas(0, n));
        // Filled at the designed size, opened in a window wider than it is tall.
        b.resize(b.C1Elastic1.DesignSize().width() * 16 / 150, b.C1Elastic1.DesignSize().height() * 18 / 150);
        b.Picture1_Click(0);
        const DataGrid* g = b.MSFlexGrid1[0];
        const int fila = g->rowHeight(0);
        if (n == 3) {
            EXPECT_NEAR(g->height(), 3 * fila, 2);  // no empty strip under the rows
            EXPECT_FALSE(b.Command1[0]->isVisible());
        } else {
            EXPECT_LT(g->height(), n * fila);
            EXPECT_TRUE(b.Command1[0]->isVisible() && b.Command2[0]->isVisible() && b.Picture2[0]->isVisible());
        }
        b.resize(b.C1Elastic1.DesignSize() / 15);
    }
}

}  // namespace
