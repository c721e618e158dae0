// The grids of every window as their letters grow with the window or the
// window font: what a column shows whole at its designed size under the
// window font "Arial" 9 it still shows whole under the four window fonts,
// at the designed size and maximised.

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <tuple>

namespace {

class Columnas : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        window::setModalDriver({});
        Module1::NFuenteVentanas = QStringLiteral("Arial");
        Module1::TFuenteVentanas = 9;
        NorvaltaTest::TearDown();
    }
    void ventanas(const char* cara, int puntos) {
        settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", QString::fromLatin1(cara));
        settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QString::number(puntos));
        Module1::NFuenteVentanas = QString::fromLatin1(cara);
        Module1::TFuenteVentanas = puntos;
        // Each window at its designed size, not the one it was left at.
        for (const QString& k : settings::GetAllSettings("NorvaltaPro", "Opciones"))
            if (k.startsWith(QLatin1String("WF")) || k.startsWith(QLatin1String("HF")))
                settings::DeleteSetting("NorvaltaPro", "Opciones", k);
    }
};

// Texts of the kinds a column holds, in capitals, figures and small
// letters, as long as a cell's text runs: at the designed size a column is
// judged by as much of each as it shows whole there.
const QString kMuestras[] = {QStringLiteral("DOCUMENTO ANTERIOR SITUA"), QStringLiteral("15/03/2024 1.234.567,89"),
                             QStringLiteral("Notas memoria cliente pr")};

// The room a cell gives its text: its column, with its merged neighbours,
// less the two pixels the grid keeps at each side.
int sitio(const DataGrid* g, int fila, int col) {
    int ancho = g->columnWidth(col);
    const QString t = g->TextShown(fila, col);
    if (g->MergeCells() != DataGrid::flexMergeNever && !t.isEmpty())
        for (int c = col + 1; c < g->Cols() && !g->isColumnHidden(c) && g->TextShown(fila, c) == t; ++c)
            ancho += g->columnWidth(c);
    return ancho - 4;
}

// Whether a text shows whole in a cell: on one line, or in a heading row
// high enough for two, wrapped at its blanks.
bool cabe(const DataGrid* g, int fila, int col, const QString& texto, const QFont& letra) {
    const QFontMetrics m(letra);
    const int ancho = sitio(g, fila, col);
    const int alto = window::ToPixels(g->RowHeight(fila));
    if (fila < g->FixedRows() && alto >= 2 * m.height()) {
        const QRect r = m.boundingRect(QRect(0, 0, ancho, 10000), Qt::TextWordWrap, texto);
        return r.width() <= ancho && r.height() <= alto;
    }
    return m.horizontalAdvance(texto) <= ancho;
}

// Windows whose columns are still short of their letters, reported but not
// failing; one that no longer falls short fails until taken off the list.
// The budget's month grids: at the larger letters their twelve rows outgrow
// the grid, and the amount column gives its room to the vertical bar.
const std::set<QString> kPendientes = {"Form47"};

// What is judged of a grid's column: a text and the row whose cell holds it.
using Clave = std::tuple<QString, int, int, int>;  // grid, row, column, text (-1: the cell's own)

TEST_F(Columnas, CadaColumnaMuestraEnteroLoQueMostrabaASuTamano) {
    window::setModalDriver([](QWidget*) {});
    const struct {
        const char* cara;
        int puntos;
    } letras[] = {{"Arial", 9}, {"Arial", 12}, {"DejaVu Serif", 9}, {"DejaVu Serif", 12}};
    // At the designed size under "Arial" 9: each text that shows whole, by
    // window.
    std::map<QString, std::map<Clave, QString>> enteros;
    QStringList faltas;
    for (const auto& l : letras) {
        ventanas(l.cara, l.puntos);
        const bool arial9 = &l == &letras[0];
        for (const forms::Clase& v : forms::catalog()) {
            if (!arial9 && !enteros.count(v.name)) continue;
            QPointer<QWidget> w = v.load();
            if (!w) continue;
            w->show();
            QApplication::processEvents();
            for (const bool maxima : {false, true}) {
                if (maxima) {
                    w->resize(1024, 768 - 60);
                    QApplication::processEvents();
                }
                if (!w) break;
                const bool base = arial9 && !maxima;
                for (DataGrid* g : w->findChildren<DataGrid*>()) {
                    if (!g->isVisible() || !qobject_cast<elastic::Elastic*>(g->parentWidget())) continue;
                    QString nombre = g->objectName();
                    for (QWidget* p = g->parentWidget(); p && p != w; p = p->parentWidget())
                        nombre.prepend(p->objectName() + u'/');
                    // The headings, the first line and the samples.
                    const int linea = g->Rows() > g->FixedRows() ? g->FixedRows() : -1;
                    for (int c = 0; c < g->Cols(); ++c) {
                        if (g->isColumnHidden(c) || g->columnWidth(c) <= 4 || g->ColBoolean(c)) continue;
                        std::vector<std::pair<Clave, QString>> textos;
                        for (int r = 0; r < g->FixedRows(); ++r) textos.push_back({{nombre, r, c, -1}, g->TextShown(r, c)});
                        if (linea >= 0) textos.push_back({{nombre, linea, c, -1}, g->TextShown(linea, c)});
                        // A window the screen gave less room than designed draws
                        // smaller letters: its texts are judged at the designed ones.
                        const double menor = std::min(1.0, qobject_cast<elastic::Elastic*>(g->parentWidget())->FontScale());
                        const auto disenada = [menor](QFont f) {
                            f.setPointSizeF(f.pointSizeF() / menor);
                            return f;
                        };
                        const int fila = linea >= 0 ? linea : g->FixedRows();
                        for (int m = 0; m < 3; ++m) {
                            QString t = kMuestras[m];
                            if (base)
                                while (!t.isEmpty() && !cabe(g, fila, c, t, disenada(g->font()))) t.chop(1);
                            textos.push_back({{nombre, fila, c, m}, t});
                        }
                        for (const auto& [clave, texto] : textos) {
                            const int m = std::get<3>(clave);
                            const QFont letra = m >= 0 ? g->font() : g->CellFont(std::get<1>(clave), c);
                            if (base) {
                                if (!texto.trimmed().isEmpty() && cabe(g, std::get<1>(clave), c, texto, disenada(letra)))
                                    enteros[v.name][clave] = texto;
                                continue;
                            }
                            const auto antes = enteros[v.name].find(clave);
                            if (antes == enteros[v.name].end()) continue;
                            // A sample is as much of it as showed; a cell, what it shows now.
                            const QString ahora = m >= 0 ? antes->second : texto;
                            if (m < 0 && ahora != antes->second) continue;
                            if (!cabe(g, std::get<1>(clave), c, ahora, letra))
                                faltas << QStringLiteral("%1 %2 %3 %4%5: %6 column %7 \"%8\" in %9 px")
                                              .arg(v.name, QLatin1String(l.cara))
                                              .arg(l.puntos)
                                              .arg(maxima ? "maximised" : "designed", "")
                                              .arg(nombre)
                                              .arg(c)
                                              .arg(ahora)
                                              .arg(sitio(g, std::get<1>(clave), c)) + QStringLiteral(" (it takes %1)").arg(QFontMetrics(letra).horizontalAdvance(ahora));
                        }
                    }
                }
            }
            forms::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (arial9) {
            // The lists at least, and the windows the grids were seen cut in.
            for (const char* n : {"Form60", "Form31", "Form105", "Form82", "Form74", "Form89", "Form99"})
                EXPECT_TRUE(enteros.count(QString::fromLatin1(n))) << n;
        }
    }
    faltas.removeDuplicates();
    QStringList pendientes;
    std::set<QString> siguen;
    for (const QString& f : faltas)
        if (kPendientes.count(f.section(u' ', 0, 0))) {
            siguen.insert(f.section(u' ', 0, 0));
            pendientes << f;
        }
    for (const QString& f : pendientes) faltas.removeOne(f);
    if (!pendientes.isEmpty()) std::cout << "Pending:\n" << pendientes.join(u'\n').toStdString() << std::endl;
    for (const QString& n : kPendientes) EXPECT_TRUE(siguen.count(n)) << n.toStdString() << " no longer falls short";
    EXPECT_EQ(faltas.join(u'\n').toStdString(), "");
}

}  // namespace
