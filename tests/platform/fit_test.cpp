// One rule fits a text to a room too narrow for it, for every control that
// shows one: its letters condensed down to 70 % of their width, then made
// smaller down to 6 points; and the controls around a label count where
// they stand, while shown.

#include "platform/elastic.h"
#include "platform/inputs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QFont letra(double puntos, int ancho = 100) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    f.setStretch(ancho);
    return f;
}

int anchoDe(const QString& texto, const elastic::TextFit& fit) {
    return QFontMetrics(letra(fit.size, fit.stretch)).horizontalAdvance(texto);
}

TEST(Ajuste, ATextIsCondensedThenMadeSmallerDownToOneFloor) {
    const QString texto = QStringLiteral("Domicilio del cliente");
    const int entero = QFontMetrics(letra(12)).horizontalAdvance(texto);
    struct Caso {
        const char* que;
        double puntos;
        int ancho, alto;
        bool condensado, menor;
    };
    const Caso casos[] = {
        {"fits", 12, entero, 0, false, false},
        {"a little wide: condensed only", 12, entero * 9 / 10, 0, true, false},
        {"too wide even condensed: smaller", 12, entero / 2, 0, true, true},
        {"too low: smaller at full width", 12, entero, 14, false, true},
        {"no room at all: the floors", 12, 2, 0, true, true},
        {"smaller than the floor already: kept", 5, 2, 0, true, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        const elastic::TextFit fit = elastic::FitText(letra(k.puntos, 80), texto, k.ancho, k.alto);
        EXPECT_EQ(fit.stretch < 100, k.condensado) << fit.stretch;
        EXPECT_EQ(fit.size < k.puntos, k.menor) << fit.size;
        EXPECT_GE(fit.stretch, 70);
        EXPECT_GE(fit.size, std::min(k.puntos, 6.0));
        // Only as far as the room needs: where it fits, it is no narrower
        // than needed, and the smaller size is not reached above the floor
        // while the least width would do.
        const bool cabe = anchoDe(texto, fit) <= k.ancho;
        if (fit.size > 6 && fit.size >= k.puntos) {
            EXPECT_TRUE(cabe);
        }
        if (k.menor && fit.size > 6 && k.alto == 0) {
            EXPECT_EQ(fit.stretch, 70);
        }
        if (k.menor && k.alto > 0) {
            EXPECT_LE(QFontMetrics(letra(fit.size, fit.stretch)).height(), k.alto);
        }
        if (fit.size > 6 && cabe && fit.stretch < 100 && !k.menor) {
            EXPECT_GT(anchoDe(texto, {fit.stretch + 3, fit.size}), k.ancho);
        }
    }
    EXPECT_EQ(elastic::FitText(letra(12), QString(), 1).size, 12);
}

// A label, a button and a date too wide for their room end at the same
// floors.
TEST(Ajuste, EveryControlHasTheSameFloors) {
    elastic::Elastic c;
    c.SetDesignSize(3000, 1500);
    c.SetWindowFont(QStringLiteral("Arial"), 12);
    auto* etiqueta = new QLabel(QStringLiteral("Observaciones del cliente o proveedor"), &c);
    c.Place(etiqueta, 0, 0, 600, 300);
    auto* vecino = new QLabel(QStringLiteral("x"), &c);
    c.Place(vecino, 660, 0, 600, 300);
    auto* boton = new QPushButton(QStringLiteral("Utilizar la Predeterminada"), &c);
    c.Place(boton, 0, 450, 450, 375);
    auto* fecha = new inputs::DatePicker(&c);
    c.Place(fecha, 0, 900, 450, 315);
    c.show();
    QApplication::processEvents();
    for (QWidget* w : {static_cast<QWidget*>(etiqueta), static_cast<QWidget*>(boton),
                       static_cast<QWidget*>(fecha->findChild<QLineEdit*>())}) {
        SCOPED_TRACE(w->metaObject()->className());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->font().stretch(), 70);
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 6);
    }
}

// A label's foot is hidden by a control over it only while that control
// shows, and where it stands: one the window moved away hides nothing.
TEST(Ajuste, AControlCoversALabelWhereItStandsAndWhileShown) {
    elastic::Elastic c;
    c.SetDesignSize(3000, 1500);
    c.SetWindowFont(QStringLiteral("Arial"), 9);
    auto* etiqueta = new QLabel(QStringLiteral("Fin"), &c);
    c.Place(etiqueta, 60, 60, 600, 300);
    auto* boton = new QPushButton(QStringLiteral("Ayuda"), &c);
    c.Place(boton, 60, 150, 1500, 300);
    boton->hide();
    c.show();
    QApplication::processEvents();
    const double puntos = etiqueta->font().pointSizeF();
    const QRect sitio = etiqueta->geometry();
    EXPECT_DOUBLE_EQ(puntos, 9);

    boton->move(60, 70);  // away, below the label
    boton->show();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(etiqueta->font().pointSizeF(), puntos);
    EXPECT_EQ(etiqueta->geometry(), sitio);

    boton->move(4, 10);  // over its foot
    boton->hide();
    boton->show();
    QApplication::processEvents();
    EXPECT_LE(etiqueta->geometry().bottom(), 10);

    boton->hide();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(etiqueta->font().pointSizeF(), puntos);
    EXPECT_EQ(etiqueta->geometry(), sitio);
}

}  // namespace
