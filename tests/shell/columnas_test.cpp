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
#include <QElapsedTimer>
#include <QScreen>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <algorithm>
#include <functional>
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
    // A window as it is seen: under which window font, and how large.
    struct Vista {
        QString ventana;
        const char* cara;
        int puntos;
        const char* tamano;  // "designed", "enlarged" (1024 x 708), "maximised" (by the window system)
        bool base;           // designed, under "Arial" 9
        QString donde() const { return QStringLiteral("%1 %2 %3 %4").arg(ventana, QLatin1String(cara)).arg(puntos).arg(QLatin1String(tamano)); }
    };
    // Every window of the registry under the four window fonts, at its
    // designed size, enlarged and maximised, each once its grids stopped
    // moving; under the fonts after "Arial" 9 only those sigue keeps.
    void recorre(const std::function<bool(const QString&)>& sigue, const std::function<void(QWidget*, const Vista&)>& mira);
};

// Lets events run until the window's grids stop changing: a window lays
// its columns out again on timers of its own after a resize.
void asentar(QWidget* w) {
    const auto foto = [w] {
        QList<int> f{w->width(), w->height()};
        for (DataGrid* g : w->findChildren<DataGrid*>()) {
            f << g->viewport()->width();
            for (int c = 0; c < g->Cols(); ++c) f << g->columnWidth(c);
        }
        return f;
    };
    QList<int> antes;
    for (int i = 0; i < 50 && w; ++i) {
        QApplication::processEvents();
        const QList<int> ahora = foto();
        if (ahora == antes) return;
        antes = ahora;
    }
    ADD_FAILURE() << w->objectName().toStdString() << " still laying its grids out";
}

// Lets events run until the window system has done what was asked of it.
void hastaQue(const QPointer<QWidget>& w, const char* que, const std::function<bool()>& hecho) {
    QElapsedTimer reloj;
    reloj.start();
    while (w && !hecho()) {
        if (reloj.elapsed() > 20000) {
            ADD_FAILURE() << w->metaObject()->className() << " not " << que << " by the window system";
            return;
        }
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

void Columnas::recorre(const std::function<bool(const QString&)>& sigue, const std::function<void(QWidget*, const Vista&)>& mira) {
    window::setModalDriver([](QWidget*) {});
    const std::pair<const char*, int> letras[] = {{"Arial", 9}, {"Arial", 12}, {"DejaVu Serif", 9}, {"DejaVu Serif", 12}};
    for (const auto& [cara, puntos] : letras) {
        ventanas(cara, puntos);
        const bool arial9 = cara == letras[0].first && puntos == letras[0].second;
        for (const forms::Clase& v : forms::catalog()) {
            if (!arial9 && !sigue(v.name)) continue;
            QPointer<QWidget> w = v.load();
            if (!w) continue;
            w->show();
            for (const char* tamano : {"designed", "enlarged", "maximised"}) {
                if (!w) break;
                if (tamano[0] == 'e') w->resize(1024, 768 - 60);
                if (tamano[0] == 'm') {
                    // As the user can: by its maximise button, on a window not of a fixed size.
                    if (!(w->windowFlags() & Qt::WindowMaximizeButtonHint) || w->minimumSize() == w->maximumSize()) continue;
                    w->showMaximized();
                    hastaQue(w, "maximised", [&w] {
                        return w->isMaximized() && w->frameGeometry().width() >= w->screen()->availableGeometry().width() - 8;
                    });
                }
                asentar(w);
                if (w) mira(w, {v.name, cara, puntos, tamano, arial9 && tamano[0] == 'd'});
            }
            forms::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A grid's place in its window, from the window down.
QString nombreDe(const DataGrid* g, const QWidget* w) {
    QString nombre = g->objectName();
    for (QWidget* p = g->parentWidget(); p && p != w; p = p->parentWidget()) nombre.prepend(p->objectName() + u'/');
    return nombre;
}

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
const std::set<QString> kPendientes = {};

// What is judged of a grid's column: a text and the row whose cell holds it.
using Clave = std::tuple<QString, int, int, int>;  // grid, row, column, text (-1: the cell's own)

TEST_F(Columnas, CadaColumnaMuestraEnteroLoQueMostrabaASuTamano) {
    // At the designed size under "Arial" 9: each text that shows whole, by
    // window.
    std::map<QString, std::map<Clave, QString>> enteros;
    QStringList faltas;
    recorre([&](const QString& n) { return enteros.count(n) > 0; }, [&](QWidget* w, const Vista& v) {
        const bool base = v.base;
        for (DataGrid* g : w->findChildren<DataGrid*>()) {
            if (!g->isVisible() || !qobject_cast<elastic::Elastic*>(g->parentWidget())) continue;
            const QString nombre = nombreDe(g, w);
            // The headings, the first line and the samples.
            const int linea = g->Rows() > g->FixedRows() ? g->FixedRows() : -1;
            for (int c = 0; c < g->Cols(); ++c) {
                if (g->isColumnHidden(c) || g->columnWidth(c) <= 4 || g->ColBoolean(c)) continue;
                std::vector<std::pair<Clave, QString>> textos;
                for (int r = 0; r < g->FixedRows(); ++r) textos.push_back({{nombre, r, c, -1}, g->TextShown(r, c)});
                // The column that takes the rest of a shared width is
                // held to its heading; a share, to what it holds.
                if (linea >= 0 && !g->ColRest(c)) textos.push_back({{nombre, linea, c, -1}, g->TextShown(linea, c)});
                // A window the screen gave less room than designed draws
                // smaller letters: its texts are judged at the designed ones.
                const double menor = std::min(1.0, qobject_cast<elastic::Elastic*>(g->parentWidget())->FontScale());
                const auto disenada = [menor](QFont f) {
                    f.setPointSizeF(f.pointSizeF() / menor);
                    return f;
                };
                const int fila = linea >= 0 ? linea : g->FixedRows();
                for (int m = 0; m < (g->ColShare(c) ? 0 : 3); ++m) {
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
                            enteros[v.ventana][clave] = texto;
                        continue;
                    }
                    const auto antes = enteros[v.ventana].find(clave);
                    if (antes == enteros[v.ventana].end()) continue;
                    // A sample is as much of it as showed; a cell, what it shows now.
                    const QString ahora = m >= 0 ? antes->second : texto;
                    if (m < 0 && ahora != antes->second) continue;
                    if (!cabe(g, std::get<1>(clave), c, ahora, letra))
                        faltas << QStringLiteral("%1: %2 column %3 \"%4\" in %5 px (it takes %6)")
                                      .arg(v.donde(), nombre)
                                      .arg(c)
                                      .arg(ahora)
                                      .arg(sitio(g, std::get<1>(clave), c))
                                      .arg(QFontMetrics(letra).horizontalAdvance(ahora));
                }
            }
        }
    });
    // The lists at least, and the windows the grids were seen cut in.
    for (const char* n : {"Form60", "Form31", "Form105", "Form82", "Form74", "Form89", "Form99"})
        EXPECT_TRUE(enteros.count(QString::fromLatin1(n))) << n;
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

// The totals that stand under a grid's column, by window: the label and
// the column whose right edge it ends on.
const std::map<QString, std::vector<std::pair<const char*, int>>> kBajoColumna = {
    {"Form10", {{"Label7", 2}, {"Label11", 2}, {"Label8", 3}, {"Label13", 3}, {"Label9", 4}, {"Label14", 4}, {"Label10", 5}, {"Label12", 5}}},
    {"Form11", {{"Label7", 1}, {"Label8", 2}, {"Label9", 3}, {"Label10", 4}}},
    {"Form31", {{"Label7", 3}, {"Label10", 4}}},
    {"Form13", {{"Label5", 0}, {"Label6", 1}}},
    {"Form18", {{"Label6", 4}, {"Label7", 5}}},
    {"Form34", {{"Label6", 4}, {"Label7", 5}}},
};

// A grid whose width its window shares out among its columns is whole in
// its viewport under every window font, at the designed size, enlarged and
// maximised by the window system: the columns in view at the designed size
// under "Arial" 9 still end inside the viewport, each with its heading
// whole, and a total under a column ends on the column's drawn right edge.
TEST_F(Columnas, LaRejillaRepartidaCabeEnSuVista) {
    // By window and grid: the columns in view at the designed size under "Arial" 9.
    std::map<QString, std::map<QString, std::vector<int>>> aLaVista;
    std::set<QString> totales;
    QStringList faltas;
    recorre([&](const QString& n) { return aLaVista.count(n) > 0; }, [&](QWidget* w, const Vista& v) {
        const QString donde = v.donde();
        for (DataGrid* g : w->findChildren<DataGrid*>()) {
            if (!g->isVisible() || !qobject_cast<elastic::Elastic*>(g->parentWidget())) continue;
            bool reparte = false;
            for (int c = 0; c < g->Cols(); ++c) reparte |= g->ColShare(c) && !g->isColumnHidden(c);
            if (!reparte) continue;
            const QString nombre = nombreDe(g, w);
            const int vista = g->viewport()->width();
            const auto borde = [g](int c) { return g->horizontalHeader()->sectionPosition(c) + g->columnWidth(c); };
            if (v.base) {
                // Those meant to be in view, though a scroll bar's width
                // reckoned wrongly may have pushed one past it.
                const int barra = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * g->frameWidth();
                for (int c = 0; c < g->Cols(); ++c)
                    if (!g->isColumnHidden(c) && g->columnWidth(c) > 0 && borde(c) <= vista + barra)
                        aLaVista[v.ventana][nombre].push_back(c);
            }
            const auto antes = aLaVista[v.ventana].find(nombre);
            if (antes == aLaVista[v.ventana].end()) continue;
            for (int c : antes->second) {
                if (g->isColumnHidden(c)) continue;
                const QString titulo = g->TextShown(0, c);
                if (borde(c) > vista)
                    faltas << QStringLiteral("%1 %2: column %3 \"%4\" ends at %5 px, past its viewport of %6").arg(donde, nombre).arg(c).arg(titulo).arg(borde(c)).arg(vista);
                else if (g->FixedRows() > 0 && !titulo.trimmed().isEmpty() && titulo != g->TextShown(0, c + 1) &&
                         (c == 0 || titulo != g->TextShown(0, c - 1)) && !cabe(g, 0, c, titulo, g->CellFont(0, c)))
                    faltas << QStringLiteral("%1 %2: column %3 \"%4\" cut in %5 px").arg(donde, nombre).arg(c).arg(titulo).arg(sitio(g, 0, c));
            }
        }
        // The totals, judged where they stand whether shown yet or not.
        const auto bajo = kBajoColumna.find(v.ventana);
        if (bajo != kBajoColumna.end())
            for (const auto& [etiqueta, c] : bajo->second) {
                auto* t = w->findChild<QWidget*>(QLatin1String(etiqueta));
                auto* g = t ? t->parentWidget()->findChild<DataGrid*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
                if (!g) {
                    faltas << QStringLiteral("%1: no %2 beside a grid").arg(donde, QLatin1String(etiqueta));
                    continue;
                }
                totales.insert(v.ventana);
                const int columna = g->x() + g->viewport()->geometry().x() + g->horizontalHeader()->sectionPosition(c) + g->columnWidth(c);
                const int fin = t->geometry().x() + t->geometry().width();
                if (std::abs(fin - columna) > 1)
                    faltas << QStringLiteral("%1: %2 ends at %3 px, column %4 at %5 px").arg(donde, QLatin1String(etiqueta)).arg(fin).arg(c).arg(columna);
            }
    });
    for (const char* n : {"Form70", "Form7", "Form10", "Form11", "Form31", "Form47", "Form89", "Form105", "Form21", "Form73", "FORM84"})
        EXPECT_TRUE(aLaVista.count(QString::fromLatin1(n))) << n;
    for (const auto& [n, _] : kBajoColumna) EXPECT_TRUE(totales.count(n)) << n.toStdString();
    faltas.removeDuplicates();
    EXPECT_EQ(faltas.join(u'\n').toStdString(), "");
}

}  // namespace
