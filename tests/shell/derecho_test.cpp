// A right press on a grid, as the window system delivers it (the press, the
// context menu it asks for, the release), over every grid of every window of
// the registry: the grid's current row stays where it was, but in the grids
// whose windows move it to the pressed row themselves.

#include "accounts/Form73.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/window.h"
#include "shell/forms.h"
#include "support/Eleccion.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <set>
#include <utility>

QT_BEGIN_NAMESPACE
// The window system's mouse event, delivered at once (what a real press goes through).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace {

// The grids whose windows make the pressed row current on any press, the
// right one too: the accounts window's subaccount list, the VAT subaccounts,
// the sectors, the ticking window, the periodic entries and the budget's
// lists and monthly panels.
const std::set<std::pair<QString, QString>> kMuevenLaFila = {
    {"Form73", "FG1"},           {"Form48", "FG1"},           {"FORM84", "FG1"},
    {"Form86", "VSF1"},          {"Form62", "MSFlexGrid1"},   {"Form47", "MSFlexGrid1(0)"},
    {"Form47", "MSFlexGrid1(1)"}, {"Form47", "VSFlexGrid1(0)"}, {"Form47", "VSFlexGrid1(1)"},
};

int reloj = 0;

// One mouse event at a point of the grid's data area.
void raton(DataGrid* g, const QPoint& at, Qt::MouseButton boton, QEvent::Type tipo) {
    QWidget* w = g->window();
    QWindow* ventana = w->windowHandle();
    ASSERT_TRUE(ventana);
    const QPointF local = g->viewport()->mapTo(w, at);
    const Qt::MouseButtons estado = tipo == QEvent::MouseButtonPress ? Qt::MouseButtons(boton) : Qt::NoButton;
    reloj += 1000;  // never a double click
    qt_handleMouseEvent(ventana, local, ventana->mapToGlobal(local), estado, boton, tipo, Qt::NoModifier, reloj);
    QApplication::processEvents();
}

void cierraMenus() {
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i) {
        QApplication::activePopupWidget()->close();
        QApplication::processEvents();
    }
}

// A press and release of that button over the cell, with any menu it opened
// closed before the release.
void pulsa(DataGrid* g, int fila, int col, Qt::MouseButton boton) {
    const QPoint at = g->cellRect(fila, col).center();
    raton(g, at, boton, QEvent::MouseButtonPress);
    cierraMenus();
    raton(g, at, boton, QEvent::MouseButtonRelease);
    cierraMenus();
}

// The first column that shows beside the fixed ones; -1 when none does.
int columnaVisible(DataGrid* g) {
    for (int c = g->FixedCols(); c < g->Cols(); ++c) {
        const QRect r = g->cellRect(g->FixedRows(), c);
        if (r.width() > 4 && g->viewport()->rect().contains(r.center())) return c;
    }
    return -1;
}

class Derecho : public testsupport::VentanasDelRegistro {
protected:
    void TearDown() override {
        cierraMenus();
        VentanasDelRegistro::TearDown();
    }
    static void activa(QWidget* w) {
        w->show();
        w->activateWindow();
        for (int i = 0; i < 50 && QApplication::activeWindow() != w; ++i) QApplication::processEvents();
    }
};

TEST_F(Derecho, LaPulsacionDerechaDejaLaFilaActualSalvoDondeLaVentanaLaMueve) {
    QStringList mal, probadas;
    for (const forms::Clase& c : forms::catalog()) {
        QPointer<QWidget> w = c.load();
        if (!w) continue;
        activa(w);
        if (!w || !w->isVisible()) {
            forms::unloadAll();
            continue;
        }
        for (QPointer<DataGrid> g : w->findChildren<DataGrid*>()) {
            if (!g || g->window() != w || !g->isVisible() || !g->isEnabled()) continue;
            const QString nombre = c.name + u' ' + g->objectName();
            // Three data rows at least: the one made current and the one pressed differ.
            if (g->Rows() - g->FixedRows() < 3) g->setRows(g->FixedRows() + 3);
            QApplication::processEvents();
            const int col = columnaVisible(g);
            const int actual = g->FixedRows(), pulsada = g->FixedRows() + 1;
            if (col < 0 || !g->viewport()->rect().contains(g->cellRect(pulsada, col).center())) continue;
            g->setRow(actual);
            g->setCol(col);
            pulsa(g, pulsada, col, Qt::RightButton);
            if (!w || !g) break;  // a window the menu's handler closed
            const bool mueve = kMuevenLaFila.count({c.name, g->objectName()}) > 0;
            const int esperada = mueve ? pulsada : actual;
            if (g->Row() != esperada)
                mal << QStringLiteral("%1 (row %2, not %3)").arg(nombre).arg(g->Row()).arg(esperada);
            probadas << nombre;
        }
        forms::unloadAll();
        boxes.clear();
    }
    EXPECT_TRUE(mal.isEmpty()) << mal.join(", ").toStdString();
    // The sweep reached the grids it is about.
    for (const char* n : {"Form70 MSFlexGrid1", "Form73 FG1", "Form48 FG1", "Form5 MSFlexGrid1", "Form89 VSF1"})
        EXPECT_TRUE(probadas.contains(QString::fromLatin1(n))) << n << " not pressed; pressed: "
                                                                << probadas.join(", ").toStdString();
}

// The accounts window: a right press on the account list opens "Grupos" and
// leaves the account shown in the boxes current, so "&Eliminar" asks about
// it; on the subaccount list it makes the pressed subaccount current first.
TEST_F(Derecho, EliminarPreguntaPorLaFilaQueDiceLaVentana) {
    // Two subaccounts of one area at least, in two of its accounts.
    addAccount(QStringLiteral("660090001"), QStringLiteral("Compras primera"));
    addAccount(QStringLiteral("660190002"), QStringLiteral("Compras segunda"));
    Form73& f = forms::form<Form73>();
    activa(&f);
    f.Combo1->setCurrentIndex(6);
    f.Option1->click();
    QApplication::processEvents();
    DataGrid* g = f.FG2;
    ASSERT_GE(g->Rows(), 4);
    pulsa(g, 2, 0, Qt::LeftButton);
    const QString mostrada = f.Text13->text();
    ASSERT_EQ(mostrada, g->TextMatrix(2, 0));
    pulsa(g, 3, 0, Qt::RightButton);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(f.Text13->text(), mostrada);
    answers = {msgbox::vbNo};
    f.Command3->click();
    EXPECT_EQ(boxTexts().join(" | ").toStdString(),
              ("Está seguro de que desea eliminar la Cuenta " + mostrada + "?").toStdString());

    boxes.clear();
    f.Option2->click();
    QApplication::processEvents();
    g = f.FG1;
    ASSERT_GE(g->Rows(), 4);
    pulsa(g, 2, 0, Qt::LeftButton);
    pulsa(g, 3, 0, Qt::RightButton);
    EXPECT_EQ(g->Row(), 3);
    answers = {msgbox::vbNo};
    f.Command3->click();
    EXPECT_EQ(boxTexts().join(" | ").toStdString(),
              ("Está seguro de que desea eliminar la Subcuenta '" + g->TextMatrix(3, 1).trimmed() + "'?").toStdString());
}

}  // namespace
