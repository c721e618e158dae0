#pragma once
// What the chart window draws, as data: the chart procedures fill one and
// the window turns it into a Qt chart, so that tests read the drawing
// without the chart library.

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace analysis {

struct Dibujo {
    enum Tipo { Barras, Apiladas, Circular, Lineas };
    Tipo tipo = Barras;
    bool tresD = false;
    QString cabecera, pie;
    QString tituloX, tituloY;  // axes (not for a pie)
    QStringList puntos;        // names of the points along X
    struct Serie {
        QString nombre;  // "" leaves it out of the legend
        QColor color;
        std::vector<double> valores;  // one per point
    };
    std::vector<Serie> series;   // the first chart group
    std::vector<Serie> series2;  // the second (stacked columns only)
    // Bars: how much neighbouring bars overlap, in per cent of a bar's width;
    // below 0 a gap between them. 100 until data are drawn (every bar is at
    // 0 then and none shows); a drawing with data sets -30.
    int solape = 100;
    // A value label: at series serie (or -1: at no series) and point punto
    // (0-based), standing at height y.
    struct Etiqueta {
        QString texto;
        int serie = -1;
        int punto = 0;
        double y = 0;
    };
    std::vector<Etiqueta> etiquetas;
    bool leyenda = false;
    QString tituloLeyenda;
    std::optional<double> maxY;  // both value axes end there; automatic when unset
};

// The 26 colours of the series, the 16 of the second group of the income
// and expenses chart, and the fixed colours of the chart window.
const std::array<QColor, 26>& ColoresSeries();
const std::array<QColor, 16>& ColoresGastos();
inline const QColor kFondo3D(204, 204, 204);
inline const QColor kFondo2D(255, 255, 255);
inline const QColor kFondoLeyenda(255, 250, 205);

// Where the chart window puts its pieces over a work area (twips): the
// window over the whole area, the chart inside, the subject list and the
// check box over its lower right corner, the buttons "&2-D", "&3-D",
// "&Circular", "&Barras", "I&mprimir", "Ay&uda", "&Salir" along the bottom.
struct Disposicion {
    QRect ventana, grafico, lista, casilla;
    std::array<QRect, 7> botones;
};
Disposicion Disponer(const QRect& area, const QSize& lista, const QSize& casilla, const QSize& boton);

}  // namespace analysis
