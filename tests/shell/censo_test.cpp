// A census of the windows, not a test: every control of every window of the
// registry, as it opens and maximised on 1024 x 768, under the window fonts
// Arial and "DejaVu Serif" at 9 and 12, one line each (its place in the
// window, class, face, letter size, geometry and the text it shows) in a
// stable order. Two censuses, before and after a change to the shared
// layer, differ in every control the change moved, shrank, cut or refaced.
// scripts/census.sh runs it:
//   NORVALTA_CENSO=out.txt shell_tests --gtest_also_run_disabled_tests --gtest_filter='Censo.*'

#include "platform/settings.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTextStream>
#include <algorithm>

namespace {

class Censo : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        Module1::NFuenteVentanas = QStringLiteral("Arial");
        Module1::TFuenteVentanas = 9;
        NorvaltaTest::TearDown();
    }
};

// One line of text: breaks and tabs shown, the test's own folders named
// alike on every run.
QString enLinea(QString t, const QStringList& carpetas) {
    for (const QString& c : carpetas) t.replace(c, QStringLiteral("<tmp>"));
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    t.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    t.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return t;
}

// What a control shows as its text.
QString textoDe(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->pixmap().isNull() ? l->text() : QStringLiteral("[picture]");
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText().left(200);
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText().left(200);
    if (auto* t = qobject_cast<const QTabBar*>(w)) {
        QStringList tabs;
        for (int i = 0; i < t->count(); ++i) tabs << t->tabText(i);
        return tabs.join(QLatin1Char('|'));
    }
    if (auto* t = qobject_cast<const QTabWidget*>(w)) {
        QStringList tabs;
        for (int i = 0; i < t->count(); ++i) tabs << t->tabText(i);
        return tabs.join(QLatin1Char('|'));
    }
    if (auto* v = qobject_cast<const QTableView*>(w); v && v->model()) {
        // Its columns: heading and width, the hidden ones left out.
        QStringList cols;
        for (int i = 0; i < v->model()->columnCount(); ++i)
            if (!v->isColumnHidden(i))
                cols << QStringLiteral("%1:%2")
                            .arg(v->model()->headerData(i, Qt::Horizontal).toString())
                            .arg(v->columnWidth(i));
        return QStringLiteral("%1 rows; ").arg(v->model()->rowCount()) + cols.join(QLatin1Char('|'));
    }
    return {};
}

// A control whose own pieces (a list's box, a grid's scroll bars) are not
// controls of the window.
bool entero(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTabBar*>(w);
}

// Every control under w, depth first; siblings by name (unnamed ones by
// class), then as made.
void censar(const QWidget* w, const QString& camino, const QStringList& carpetas, QStringList& lineas) {
    std::vector<const QWidget*> hijos;
    for (QObject* o : w->children())
        if (auto* h = qobject_cast<QWidget*>(o); h && !h->isWindow()) hijos.push_back(h);
    auto clave = [](const QWidget* h) {
        return h->objectName().isEmpty() ? QStringLiteral("~") + QString::fromLatin1(h->metaObject()->className())
                                         : h->objectName();
    };
    std::stable_sort(hijos.begin(), hijos.end(), [&](const QWidget* a, const QWidget* b) { return clave(a) < clave(b); });
    QMap<QString, int> vistos;
    for (const QWidget* h : hijos) {
        const QString nombre = clave(h);
        const int n = vistos[nombre]++;
        // Qt's own pieces (a tab widget's page stack, a scroll area's
        // viewport) are walked through, not listed.
        const bool interno = h->objectName().startsWith(QLatin1String("qt_"));
        const QString suyo = interno ? camino : camino + QLatin1Char('/') + nombre + (n ? QStringLiteral("#%1").arg(n) : QString());
        if (!interno) {
            const QFont f = h->font();
            const QString cara = QFontInfo(f).family();
            const QRect g = h->geometry();
            lineas << QStringLiteral("%1 %2 \"%3\"%4 %5 s%6%7%8 %9,%10 %11x%12%13 \"%14\"")
                          .arg(suyo.mid(1), QString::fromLatin1(h->metaObject()->className()), f.family(),
                               cara != f.family() ? QStringLiteral("->\"%1\"").arg(cara) : QString())
                          .arg(f.pointSizeF(), 0, 'f', 2)
                          .arg(f.stretch() > 0 ? f.stretch() : 100)
                          .arg(f.bold() ? QStringLiteral(" bold") : QString(),
                               f.italic() ? QStringLiteral(" italic") : QString())
                          .arg(g.x())
                          .arg(g.y())
                          .arg(g.width())
                          .arg(g.height())
                          .arg(h->isHidden() ? QStringLiteral(" hidden") : QString(), enLinea(textoDe(h), carpetas));
        }
        if (!entero(h)) censar(h, suyo, carpetas, lineas);
    }
}

TEST_F(Censo, DISABLED_CadaControlDeCadaVentana) {
    const QString salida = qEnvironmentVariable("NORVALTA_CENSO", QStringLiteral("census.txt"));
    QFile archivo(salida);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) << salida.toStdString();
    QTextStream out(&archivo);
    const QStringList carpetas{QDir(programFolder()).absolutePath(), QDir(dataRoot()).absolutePath(),
                               QDir::cleanPath(programFolder() + QStringLiteral("/.."))};
    struct Fuente {
        const char* cara;
        int puntos;
    };
    for (const forms::Clase& v : forms::catalog()) {
        for (const auto& [cara, puntos] : {Fuente{"Arial", 9}, Fuente{"Arial", 12}, Fuente{"DejaVu Serif", 9},
                                           Fuente{"DejaVu Serif", 12}}) {
            settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", QString::fromLatin1(cara));
            settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QString::number(puntos));
            Module1::NFuenteVentanas = QString::fromLatin1(cara);
            Module1::TFuenteVentanas = puntos;
            // At its designed size, not the one it was left at last.
            for (const char* lado : {"WF", "HF"})
                settings::DeleteSetting("NorvaltaPro", "Opciones", QString::fromLatin1(lado) + QString::number(v.number));
            QWidget* w = v.load();
            w->show();
            QApplication::processEvents();
            for (int maxima : {0, 1}) {
                if (maxima) {
                    w->resize(1024, 768 - 60);
                    QApplication::processEvents();
                }
                const QString donde =
                    QStringLiteral("%1 | %2 %3 %4 |").arg(v.name, QLatin1String(cara)).arg(puntos).arg(maxima ? "max" : "open");
                QStringList lineas;
                lineas << QStringLiteral(". %1 %2x%3 \"%4\"")
                              .arg(QString::fromLatin1(w->metaObject()->className()))
                              .arg(w->width())
                              .arg(w->height())
                              .arg(enLinea(w->windowTitle(), carpetas));
                censar(w, QString(), carpetas, lineas);
                for (const QString& l : lineas) out << donde << ' ' << l << '\n';
            }
            forms::unloadAll();
        }
    }
    out.flush();
    EXPECT_EQ(out.status(), QTextStream::Ok);
}

}  // namespace
