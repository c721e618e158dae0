#pragma once
// The headings of a grid that its columns cut: each shown column's heading
// as the grid draws it (its heading row's letters, two pixels in from each
// side of the cell) against the column's width; and the sweep that looks for
// them at the window fonts Arial 9 and "DejaVu Serif" 12, designed and in a
// large window.

#include "platform/grid.h"
#include "shell/forms.h"
#include "support/CajaEntera.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace testsupport {

inline QStringList EncabezadosCortados(const DataGrid* g) {
    QStringList out;
    for (int c = 0; c < g->Cols(); ++c) {
        const QString t = g->TextMatrix(0, c);
        if (g->ColHidden(c) || t.isEmpty()) continue;
        const double sitio = g->columnWidth(c) - 4;  // as drawn
        if (QFontMetrics(g->CellFont(0, c)).horizontalAdvance(t) > sitio)
            out << t + QStringLiteral(" (%1 > %2)").arg(QFontMetrics(g->CellFont(0, c)).horizontalAdvance(t)).arg(sitio);
    }
    return out;
}

// abrir loads the window and gives its grid; veces is how many times its
// designed size the large window is. The windows are unloaded and the
// letters are Arial 9 again afterwards.
inline void EncabezadosEnteros(const std::function<DataGrid*()>& abrir, double veces) {
    for (const auto& [cara, puntos] : {std::pair{"Arial", 9}, std::pair{"DejaVu Serif", 12}}) {
        LetraDeVentanas(QString::fromLatin1(cara), puntos);
        for (const double v : {1.0, veces}) {
            SCOPED_TRACE(std::string(cara) + " at " + std::to_string(v) + " times the designed size");
            DataGrid* g = abrir();
            QWidget* w = g->window();
            w->show();
            w->resize(w->size() * v);
            QApplication::processEvents();
            EXPECT_EQ(EncabezadosCortados(g).join(u'|').toStdString(), "");
            forms::unloadAll();
        }
    }
    LetraDeVentanas(QStringLiteral("Arial"), 9);
}

}  // namespace testsupport
