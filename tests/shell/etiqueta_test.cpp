#include "books/Form10.h"
#include "journal/Form4.h"
#include "matching/Form87.h"
#include "shell/Form54.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include "platform/elastic.h"
#include "platform/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct EtiquetaTest : ::testing::Test {
    QTemporaryDir dir;
    QString before;
    void SetUp() override {
        before = settings::storeFolder();
        settings::setStoreFolder(dir.path());
    }
    void TearDown() override {
        forms::unloadAll();
        settings::setStoreFolder(before);
    }
};

// The rows of a widget's own picture (or of that part of it) that hold ink
// (pixels much darker than its background): first and last, or {-1, -1}.
std::pair<int, int> inkRows(QWidget* w, QRect inside = QRect()) {
    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int back = qGray(w->palette().color(w->backgroundRole()).rgb());
    inside = (inside.isNull() ? img.rect() : inside).intersected(img.rect());
    int first = -1, last = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(img.pixel(x, y)) < back - 100) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

// The ink of a label's text within its frame: its first and last rows in
// the container, or {-1, -1}.
std::pair<int, int> inkInContainer(QLabel* l) {
    const auto [first, last] = inkRows(l, l->frameShape() != QFrame::NoFrame ? l->contentsRect() : l->rect());
    if (first < 0) return {-1, -1};
    return {l->y() + first, l->y() + last};
}

// A row of labels reads on one line: the texts of its labels share their
// middle, whatever their alignment, weight or size; and a label that shows
// its box (a frame, a filled background) has its text in the middle of it.
// The balances row of the posting window, the dates of the movements window
// and the chooser's framed account, at the designed size and maximised.
TEST_F(EtiquetaTest, ARowOfLabelsSharesItsLineAndABoxedLabelCentresItsText) {
    struct Fila {
        const char* ventana;
        std::function<QWidget*()> abre;
        std::function<std::vector<QLabel*>(QWidget*)> etiquetas;
    };
    const std::vector<Fila> filas = {
        {"Form4", [] { return static_cast<QWidget*>(&forms::form<Form4>()); },
         [](QWidget* w) {
             auto& f = *static_cast<Form4*>(w);
             f.Label6[0].setText(QStringLiteral("Caja, euros"));
             f.Label7[0].setText(QStringLiteral("1.234,56"));
             f.Label6[1].setText(QStringLiteral("Bancos"));
             f.Label7[1].setText(QStringLiteral("-70,00"));
             return std::vector<QLabel*>{&f.Label5, &f.Label6[0], &f.Label7[0], &f.Label6[1], &f.Label7[1]};
         }},
        {"Form10", [] { return static_cast<QWidget*>(&forms::form<Form10>()); },
         [](QWidget* w) {
             auto& f = *static_cast<Form10*>(w);
             f.Label3->setText(QStringLiteral("01/01/2024"));
             f.Label5->setText(QStringLiteral("31/12/2024"));
             return std::vector<QLabel*>{f.Label2, f.Label3, f.Label4, f.Label5};
         }},
        {"Form87", [] { return static_cast<QWidget*>(&forms::form<Form87>()); },
         [](QWidget* w) {
             auto& f = *static_cast<Form87*>(w);
             f.Label2->setText(QStringLiteral("Clientes, euros"));
             return std::vector<QLabel*>{f.Label1, f.Label2};
         }},
    };
    for (const Fila& fila : filas) {
        SCOPED_TRACE(fila.ventana);
        QWidget* w = fila.abre();
        const std::vector<QLabel*> etiquetas = fila.etiquetas(w);
        w->show();
        for (const QSize size : {w->size(), QSize(1600, 980)}) {
            SCOPED_TRACE(size.width());
            w->resize(size);
            QApplication::processEvents();
            std::vector<double> medios;
            for (QLabel* l : etiquetas) {
                SCOPED_TRACE(l->objectName().toStdString());
                const auto [first, last] = inkInContainer(l);
                ASSERT_GE(first, 0);
                medios.push_back((first + last) / 2.0);
                const bool caja = l->frameShape() != QFrame::NoFrame || l->autoFillBackground();
                if (caja) {
                    const QRect dentro = l->contentsRect().translated(l->pos());
                    EXPECT_NEAR(medios.back(), (dentro.top() + dentro.bottom()) / 2.0, 2.0);
                }
            }
            const auto [lo, hi] = std::minmax_element(medios.begin(), medios.end());
            EXPECT_LE(*hi - *lo, 2.5);
        }
        w->hide();
    }
}

// The top of a list placed within a caption's box covers only what lies
// under the caption's text: at the designed size and maximised (a window of
// 1600 x 980), the captions over the movements window's lists show whole;
// and any label on the container, in a box far higher than its line, still
// starts at the top.
TEST_F(EtiquetaTest, ACaptionDrawsItsTextFromTheTopOfItsBox) {
    for (const QSize size : {QSize(900, 635), QSize(1600, 980), QSize(1920, 1180)}) {
        SCOPED_TRACE(size.width());
        QWidget ventana;
        elastic::Elastic* c = ventana::Contenedor(&ventana, 13500, 9525);
        QLabel* area = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Area"), 255, 135, 915, 270);
        auto* combo1 = new QComboBox(c);
        c->Place(combo1, 288, 330, 732, 330);
        QLabel* sub = ventana::Etiqueta(c, QStringLiteral("Label6"), QStringLiteral(" Subcuenta"), 990, 135, 2445, 270);
        auto* combo2 = new QComboBox(c);
        c->Place(combo2, 996, 330, 4164, 330);
        auto* alta = new QLabel(QStringLiteral("Desde"), c);
        c->Place(alta, 270, 1200, 1005, 900);
        ventana.resize(size);
        ventana.show();
        QApplication::processEvents();
        for (auto [l, lista] : {std::pair{area, combo1}, std::pair{sub, combo2}}) {
            SCOPED_TRACE(l->text().toStdString());
            const auto [first, last] = inkRows(l);
            ASSERT_GE(first, 0);
            EXPECT_LT(l->y() + last, lista->y());
        }
        const auto [first, last] = inkRows(alta);
        ASSERT_GE(first, 0);
        EXPECT_LE(last, alta->fontMetrics().height());
        EXPECT_LT(alta->fontMetrics().height(), alta->height() / 2);
    }
}

// A caption that wraps lays its lines out in its own box at its letters' full
// width, whether it was told to wrap before or after its one-line fit
// narrowed its letters beside a neighbour.
TEST_F(EtiquetaTest, AWrappedCaptionKeepsItsBoxAndItsLettersFullWidth) {
    const QString texto = QStringLiteral("Y puede seleccionar el tamaño de la letra de las ventanas");
    for (const bool despues : {false, true}) {
        SCOPED_TRACE(despues);
        elastic::Elastic c;
        c.SetDesignSize(4500, 1200);
        auto* vecino = new QComboBox(&c);
        c.Place(vecino, 2400, 0, 1800, 330);
        auto* l = new QLabel(texto, &c);
        if (!despues) l->setWordWrap(true);
        c.Place(l, 0, 0, 2280, 720);
        if (despues) {
            ASSERT_LT(l->font().stretch(), 100);  // the one-line fit narrowed it
            l->setWordWrap(true);
        }
        c.show();
        QApplication::processEvents();
        EXPECT_TRUE(l->font().stretch() == 0 || l->font().stretch() == 100) << l->font().stretch();
        EXPECT_EQ(l->geometry(), QRect(0, 0, 152, 48));
        EXPECT_LT(l->geometry().right(), vecino->geometry().left());
        // Back on one line it is fitted again.
        l->setWordWrap(false);
        QApplication::processEvents();
        EXPECT_LT(l->font().stretch(), 100);
        EXPECT_LT(l->geometry().right(), vecino->geometry().left());
    }
}

// The configuration window's wrapped notes are drawn in the letters of their
// one-line neighbours.
TEST_F(EtiquetaTest, TheConfigurationNotesAreNotCondensed) {
    Form54& f = forms::form<Form54>();
    f.show();
    QApplication::processEvents();
    auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
    ASSERT_TRUE(tabs);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
    }
    for (const char* nombre : {"Label12", "Label7", "Label9"}) {
        SCOPED_TRACE(nombre);
        auto* l = f.findChild<QLabel*>(QString::fromLatin1(nombre));
        ASSERT_TRUE(l);
        ASSERT_TRUE(l->wordWrap());
        EXPECT_TRUE(l->font().stretch() == 0 || l->font().stretch() == 100) << l->font().stretch();
        auto* c = qobject_cast<elastic::Elastic*>(l->parentWidget());
        ASSERT_TRUE(c);
        const QRect d = c->Designed(l);
        const double fx = c->ScaleX() / 15;
        EXPECT_EQ(l->width(), qRound((d.left() + d.width()) * fx) - qRound(d.left() * fx));
    }
}

}  // namespace
