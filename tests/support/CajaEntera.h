#pragma once
// Whether a text box shows the whole of its text: the room a line edit
// draws its text in, as it lays it out (within its frame and margins, two
// pixels in from each side), against what the text takes there with its
// cursor, as the line edit measures it before it scrolls a text away; and
// the sweep of value boxes at the window font 12 that measures with it.

#include "platform/settings.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testsupport {

inline int SitioDeTexto(const QLineEdit* t) {
    QStyleOptionFrame opt;
    opt.initFrom(t);
    opt.rect = t->rect();
    opt.lineWidth = t->hasFrame() ? t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, t) : 0;
    const QRect r = t->style()->subElementRect(QStyle::SE_LineEditContents, &opt, t).marginsRemoved(t->textMargins());
    return r.width() - 4;
}

inline int AnchoDeTexto(const QLineEdit* t) {
    return qRound(QFontMetricsF(t->font()).horizontalAdvance(t->text())) + 1;
}

// A value box of a window, reached by loading its window, and a value of
// the box's kind (a date, an amount, a code, a tax number, a number).
struct Muestra {
    std::string caja;
    std::function<QLineEdit*()> de;
    const char* texto;
    bool tecleado = false;  // typed as well
};

// The box of that name in window F, on the sheet its button shows.
template <class F>
Muestra CajaDe(const char* caja, const char* texto, QPushButton* F::*hoja = nullptr) {
    return {std::string(F::staticMetaObject.className()) + " " + caja,
            [caja, hoja] {
                F& f = forms::form<F>();
                if (hoja) (f.*hoja)->click();
                return f.template findChild<QLineEdit*>(QString::fromLatin1(caja));
            },
            texto};
}

// The window font every window takes as it loads.
inline void LetraDeVentanas(const QString& cara, int puntos) {
    settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", cara);
    settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QString::number(puntos));
    Module1::NFuenteVentanas = cara;
    Module1::TFuenteVentanas = puntos;
}

// At the window font 12 in Arial and in a wide face, as each window opens
// and maximised, every sample shows whole in its box, once set and (where
// it says so) typed; the windows are unloaded and the letters are Arial 9
// again afterwards. letras sets the window font (and any window's own
// letters).
inline void CadaMuestraEntera(const std::vector<Muestra>& muestras,
                              const std::function<void(const QString&, int)>& letras = LetraDeVentanas) {
    struct Vuelta {
        const std::function<void(const QString&, int)>& letras;
        ~Vuelta() {
            forms::unloadAll();
            letras(QStringLiteral("Arial"), 9);
        }
    } vuelta{letras};
    for (const char* cara : {"Arial", "DejaVu Serif"}) {
        letras(QString::fromLatin1(cara), 12);
        for (const bool maxima : {false, true}) {
            for (const Muestra& k : muestras) {
                SCOPED_TRACE(k.caja + " " + cara + (maxima ? " maximised" : ""));
                QLineEdit* t = k.de();
                ASSERT_TRUE(t);
                QWidget* w = t->window();
                w->show();
                if (maxima) w->resize(1024, 708);
                QApplication::processEvents();
                t->setText(QString::fromUtf8(k.texto));
                QApplication::processEvents();
                EXPECT_EQ(t->text(), QString::fromUtf8(k.texto));
                EXPECT_LE(AnchoDeTexto(t), SitioDeTexto(t)) << t->font().toString().toStdString();
                if (!k.tecleado) continue;
                t->clear();
                for (const QChar c : QString::fromUtf8(k.texto)) {
                    QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(t, &tecla);
                }
                QApplication::processEvents();
                EXPECT_EQ(t->text(), QString::fromUtf8(k.texto));
                EXPECT_LE(AnchoDeTexto(t), SitioDeTexto(t));
            }
            forms::unloadAll();
        }
    }
}

}  // namespace testsupport
