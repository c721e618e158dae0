// The month column set beside the accounts is a column: it stays when the
// window is laid out again.

#include "analysis/Form58.h"
#include "platform/grid.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <initializer_list>
#include <vector>

using testsupport::Line;

namespace {

class ColumnasMeses : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        Form58::Hoy = [] { return QDate::currentDate(); };
        NorvaltaTest::TearDown();
    }
    // Sales of the amounts given in January, February...; the window
    // filled on that day, shown at its designed size.
    Form58& abre(std::initializer_list<double> ventas, const QDate& hoy) {
        addAccount("370000101", "Ventas tienda");
        addAccount("157200106", "Banco");
        int mes = 0;
        for (double v : ventas) postEntry(QDate(kYear, ++mes, 10), {Line("157200106", v, 0), Line("370000101", 0, v)});
        return ventana(hoy);
    }
    // The window filled on that day, shown at its designed size.
    Form58& ventana(const QDate& hoy) {
        Form58::Hoy = [hoy] { return hoy; };
        Form58& m = forms::form<Form58>();
        m.Timer1.stop();
        m.show();
        QApplication::processEvents();
        m.Combo1_Click();
        m.Timer1.stop();
        QApplication::processEvents();
        return m;
    }
};

// Laid out as wide as a wide screen, where the grid cannot bring the ninth
// month beside the accounts, then at the size of a small screen, where it
// can: the month asked for comes back beside the accounts each time.
TEST_F(ColumnasMeses, ElPrimerMesSeMantieneAlCambiarLaVentanaDeTamano) {
    Form58& m = abre({300}, QDate(kYear, 10, 28));  // from October on, the ninth month
    DataGrid* g = m.MSFlexGrid1;
    const QSize diseno = m.size();
    const QSize ancha(1920, diseno.height());
    m.resize(ancha);
    QApplication::processEvents();
    EXPECT_LT(g->LeftCol(), 9);  // at this size it cannot
    EXPECT_EQ(g->columnViewportPosition(g->LeftCol()), g->columnWidth(0));
    m.resize(diseno.width() * 3 / 4, diseno.height() * 3 / 4);
    QApplication::processEvents();
    EXPECT_EQ(g->LeftCol(), 9);
    // Wide again, it stops on a column edge; narrower, the month comes back.
    m.resize(ancha);
    QApplication::processEvents();
    EXPECT_LT(g->LeftCol(), 9);
    EXPECT_EQ(g->columnViewportPosition(g->LeftCol()), g->columnWidth(0));
    m.resize(diseno.width() * 2 / 3, diseno.height());
    QApplication::processEvents();
    EXPECT_EQ(g->LeftCol(), 9);
}

// From October on the ninth month comes first beside the accounts; where the
// grid cannot scroll that far it opens on its last columns whole, TOTAL
// included, and the first month beside the accounts whole too: at the
// designed size and as wide as a maximised window on a wide screen, under
// each face and size of the window font.
TEST_F(ColumnasMeses, SinAlcanzarElNovenoMesAbreConLasUltimasColumnasEnteras) {
    struct Caso {
        const char* cara;
        int puntos;
        QSize tamano;  // empty: the designed size; else a wide screen's maximised window
    };
    std::vector<Caso> casos;
    for (const char* cara : {"Arial", "DejaVu Serif"})
        for (int puntos : {9, 12})
            for (QSize t : {QSize(), QSize(1366, 740), QSize(1920, 1050)}) casos.push_back({cara, puntos, t});
    abre({1000, 60.5}, QDate(kYear, 10, 28));
    forms::unloadAll();
    for (const Caso& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(k.cara).arg(k.puntos).arg(k.tamano.width()).toStdString());
        Module1::NFuenteVentanas = QString::fromUtf8(k.cara);
        Module1::TFuenteVentanas = k.puntos;
        Form58& m = ventana(QDate(kYear, 10, 28));
        if (k.tamano.isValid()) m.resize(k.tamano);
        QApplication::processEvents();
        DataGrid* g = m.MSFlexGrid1;
        const int fija = g->columnWidth(0);
        const int vista = g->viewport()->width();
        const QHeaderView* h = g->horizontalHeader();
        const int mes = g->LeftCol();
        EXPECT_EQ(g->columnViewportPosition(mes), fija);  // whole beside the accounts
        // The ninth month comes first unless the months from the eighth to
        // TOTAL all fit beside the accounts: then the grid goes no farther
        // than the first month from which every later column shows whole.
        if (h->sectionPosition(13) + h->sectionSize(13) - h->sectionPosition(8) > vista - fija) {
            EXPECT_EQ(mes, 9);
        } else {
            EXPECT_LT(mes, 9);
            const int finTotal = g->columnViewportPosition(13) + g->columnWidth(13);
            EXPECT_LE(finTotal, vista) << g->TextShown(0, 13).toStdString();  // TOTAL whole
            EXPECT_GT(finTotal + g->columnWidth(mes - 1), vista);  // and no month more would fit with it
        }
        EXPECT_EQ(g->TextShown(2, 13), "1.060,50");
        forms::unloadAll();
    }
    Module1::NFuenteVentanas = QStringLiteral("Arial");
    Module1::TFuenteVentanas = 9;
}

// Scrolled back to the start, January is beside the accounts and its amount
// reads.
TEST_F(ColumnasMeses, AlPrincipioEneroJuntoALasCuentas) {
    Form58& m = abre({1000, 60.5}, QDate(kYear, 12, 16));
    DataGrid* g = m.MSFlexGrid1;
    g->horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(g->LeftCol(), 1);
    EXPECT_EQ(g->TextShown(2, 1), "1.000,00");
    EXPECT_EQ(g->TextShown(2, 13), "1.060,50");
}

}  // namespace
