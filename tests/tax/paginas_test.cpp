// The pages of the returns 303, 130 and 115: every field within reach of the
// scroll bar, the keyboard scrolling to the field it reaches, and the button
// column whole at any window size.

#include "platform/elastic.h"
#include "platform/inputs.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "tax/Form109.h"
#include "tax/Form93.h"
#include "tax/Form95.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

class Paginas : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        testsupport::NorvaltaTest::TearDown();
    }

    void revisa(VentanaModelo& f) {
        SCOPED_TRACE(f.objectName().toStdString());
        f.show();
        const int alcance = f.VScroll1->maximum() + f.Picture1->height();
        const QList<QLineEdit*> campos = f.C1Elastic1->findChildren<QLineEdit*>();
        ASSERT_GT(campos.size(), 10);
        QLineEdit* ultimo = campos.front();
        for (QLineEdit* c : campos) {
            const QRect r = c->geometry();
            EXPECT_LE(r.bottom(), f.C1Elastic1->height()) << c->objectName().toStdString();
            EXPECT_LE(r.bottom(), alcance) << c->objectName().toStdString();
            if (r.bottom() > ultimo->geometry().bottom()) ultimo = c;
        }

        // Tab onto the last row scrolls it into view, and back to the first.
        f.activateWindow();
        for (int i = 0; i < 50 && QApplication::activeWindow() != &f; ++i) QApplication::processEvents();
        auto visible = [&](QWidget* c) {
            const QRect en = QRect(c->mapTo(f.Picture1, QPoint(0, 0)), c->size());
            return f.Picture1->rect().contains(en);
        };
        if (QApplication::activeWindow() == &f) {
            ultimo->setFocus(Qt::TabFocusReason);
            EXPECT_TRUE(visible(ultimo)) << ultimo->objectName().toStdString();
            f.TDBNL2->setFocus(Qt::BacktabFocusReason);
            EXPECT_TRUE(visible(f.TDBNL2));
        }

        // The wheel scrolls the page as the scroll bar does (what the fields
        // under the pointer leave, the window takes; a sent event stays where
        // it is sent).
        f.VScroll1->setValue(0);
        const QPointF en(f.Picture1->geometry().center());
        QWheelEvent rueda(en, f.mapToGlobal(en), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&f, &rueda);
        EXPECT_GT(f.VScroll1->value(), 0);

        // Maximised, the buttons grow and no part of them lies under the page.
        for (const QSize s : {QSize(1280, 1000), QSize(1900, 1040), f.size()}) {
            f.resize(s);
            QApplication::processEvents();
            for (QPushButton* b : f.C1Elastic2->findChildren<QPushButton*>()) {
                const QRect r(b->mapTo(&f, QPoint(0, 0)), b->size());
                EXPECT_LE(r.right(), f.Picture1->geometry().left()) << b->text().toStdString() << " at " << s.width();
                QString texto = b->text();
                texto.remove(QLatin1Char('&'));
                EXPECT_LE(b->fontMetrics().horizontalAdvance(texto), b->width()) << texto.toStdString();
            }
        }
    }
};

TEST_F(Paginas, CadaCampoDeLosModelosSeAlcanzaYCadaBotonSeLeeEntero) {
    revisa(forms::form<Form109>());
    revisa(forms::form<Form93>());
    revisa(forms::form<Form95>());
}

}  // namespace
