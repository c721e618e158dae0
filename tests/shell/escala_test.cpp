// Windows of the shell as they follow their window's size: the bookmark
// rows grow with it, the users' list fills its grid from the first time it
// is shown, and the about and welcome windows scale as the others do.

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Form27.h"
#include "shell/Form36.h"
#include "shell/Form43.h"
#include "shell/Form65.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class Escala : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

// Grown half as large again, every part of the bookmark window grows by
// that much, the banner as the rows: none keeps its designed height while
// another takes the room.
TEST_F(Escala, LasPaginasWebCrecenConLaVentana) {
    Form65& f = forms::form<Form65>();
    f.show();
    QApplication::processEvents();
    struct Medida {
        int banda, fila, paso, cabecera, boton;
        double letra;
    };
    auto mide = [&] {
        return Medida{f.C1Elastic2->height(), f.Text1[0]->height(), f.Text1[7]->y() - f.Text1[0]->y(),
                      f.Text1[0]->y() - f.Label1->y(), f.Command1->height(), f.Text1[0]->font().pointSizeF()};
    };
    const Medida antes = mide();
    f.resize(f.size() * 3 / 2);
    QApplication::processEvents();
    const Medida despues = mide();
    EXPECT_NEAR(despues.banda, antes.banda * 1.5, 2);
    EXPECT_NEAR(despues.fila, antes.fila * 1.5, 2);
    EXPECT_NEAR(despues.paso, antes.paso * 1.5, 2);
    EXPECT_NEAR(despues.cabecera, antes.cabecera * 1.5, 2);  // the headings stay over their rows
    EXPECT_NEAR(despues.boton, antes.boton * 1.5, 2);
    EXPECT_NEAR(despues.letra, antes.letra * 1.5, 0.3);
    EXPECT_NEAR(f.C1Elastic2->font().pointSizeF(), 14 * 1.5, 0.3);  // the banner's own size, grown
    EXPECT_LT(f.Text1[7]->geometry().bottom(), f.Command1->y());
}

// The first "&Ver Usuarios" after the window opens gives the column the
// grid's whole width less 5 twips, as the next ones do.
TEST_F(Escala, LaColumnaDeUsuariosLlenaLaRejillaLaPrimeraVez) {
    Module1::UsuarioActual = QStringLiteral("Administrador");
    for (const int puntos : {9, 12}) {
        SCOPED_TRACE(puntos);
        Module1::TFuenteVentanas = puntos;
        settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QString::number(puntos));
        Form43& f = forms::form<Form43>();
        f.show();
        QApplication::processEvents();
        f.Command8_Click();
        ASSERT_TRUE(f.Frame1->isVisible());
        const int lleno = window::ToTwips(f.VSF1->viewport()->width()) - 5;
        EXPECT_EQ(f.VSF1->ColWidth(0), lleno);
        f.Command9->click();
        f.Command8_Click();
        EXPECT_EQ(f.VSF1->ColWidth(0), lleno);
        // Grown with the list open, the column grows with the grid.
        f.resize(f.size() * 2);
        QApplication::processEvents();
        EXPECT_GT(f.VSF1->viewport()->width(), window::ToPixels(lleno) * 3 / 2);
        EXPECT_EQ(f.VSF1->ColWidth(0), window::ToTwips(f.VSF1->viewport()->width()) - 5);
        forms::unload<Form43>();
    }
    settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QStringLiteral("9"));
    Module1::TFuenteVentanas = 9;
}

// The users' list stands over the button column: while it shows, nothing
// of the buttons shows through its margins, under any window font; and the
// password boxes' letters grow with the window as the name box's do, each
// character shown as "+".
TEST_F(Escala, LaListaDeUsuariosTapaLosBotonesYLasClavesCrecen) {
    Module1::UsuarioActual = QStringLiteral("Administrador");
    const struct {
        const char* cara;
        int puntos;
    } letras[] = {{"Arial", 9}, {"Arial", 12}, {"DejaVu Serif", 12}};
    for (const auto& l : letras) {
        SCOPED_TRACE(std::string(l.cara) + " " + std::to_string(l.puntos));
        settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", QString::fromLatin1(l.cara));
        settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QString::number(l.puntos));
        Module1::NFuenteVentanas = QString::fromLatin1(l.cara);
        Module1::TFuenteVentanas = l.puntos;
        Form43& f = forms::form<Form43>();
        f.show();
        QApplication::processEvents();
        f.Command8_Click();
        QApplication::processEvents();
        // A column of the margin between the frame's border and the grid.
        const QImage imagen = f.grab().toImage();
        const QRect marco(f.Frame1->mapTo(&f, QPoint(0, 0)), f.Frame1->size());
        const int x = marco.left() + f.VSF1->x() / 2 + 1;
        const QColor fondo = imagen.pixelColor(x, marco.top() + f.VSF1->y());
        int distintos = 0;
        for (int y = marco.top() + f.VSF1->y(); y < marco.top() + f.VSF1->geometry().bottom(); ++y)
            if (imagen.pixelColor(x, y) != fondo) ++distintos;
        EXPECT_EQ(distintos, 0);

        f.Text2->setText(QStringLiteral("secreto"));
        EXPECT_EQ(f.Text2->displayText(), QStringLiteral("+++++++"));
        for (const int veces : {1, 2}) {
            f.resize(f.C1Elastic1->DesignSize() * veces / 15);
            QApplication::processEvents();
            for (QLineEdit* t : {f.Text2, f.Text3}) {
                EXPECT_DOUBLE_EQ(t->font().pointSizeF(), f.Text1->font().pointSizeF()) << veces;
                EXPECT_EQ(t->font().family(), f.Text1->font().family());
            }
        }
        EXPECT_NEAR(f.Text2->font().pointSizeF(), l.puntos * 2, 0.3);
        forms::unload<Form43>();
    }
    settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", QStringLiteral("Arial"));
    settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QStringLiteral("9"));
    Module1::NFuenteVentanas = QStringLiteral("Arial");
    Module1::TFuenteVentanas = 9;
}

// The about and welcome windows lie on their container: in the window font
// ("DejaVu Serif" 12 here), the banners at their own sizes in its face, and
// all of it grows with the window.
TEST_F(Escala, ElAcercaDeYLaBienvenidaCrecenEnLaLetraDeVentanas) {
    const QString serif = QStringLiteral("DejaVu Serif");
    settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", serif);
    settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QStringLiteral("12"));
    Module1::NFuenteVentanas = serif;
    Module1::TFuenteVentanas = 12;
    Form27& a = forms::form<Form27>();
    a.show();
    QApplication::processEvents();
    EXPECT_EQ(a.size(), a.C1Elastic1->DesignSize() / 15);
    EXPECT_EQ(a.C1Elastic1->FontName(), serif);
    EXPECT_EQ(a.Command1->font().family(), serif);
    EXPECT_DOUBLE_EQ(a.Command1->font().pointSizeF(), 12);
    EXPECT_EQ(a.C1Elastic2->font().family(), serif);
    EXPECT_DOUBLE_EQ(a.C1Elastic2->font().pointSizeF(), 14);
    const QRect boton = a.Command1->geometry();
    a.resize(a.size() * 2);
    QApplication::processEvents();
    EXPECT_NEAR(a.C1Elastic2->font().pointSizeF(), 28, 0.3);
    EXPECT_NEAR(a.Command1->font().pointSizeF(), 24, 0.3);
    EXPECT_NEAR(a.Command1->width(), boton.width() * 2, 2);
    EXPECT_NEAR(a.Command1->y(), boton.y() * 2, 2);

    // The welcome window keeps its size; every text in the window's face,
    // at the window font's size or its own, none made smaller to fit.
    Form36& b = forms::form<Form36>();
    b.show();
    QApplication::processEvents();
    EXPECT_EQ(b.size(), b.C1Elastic1->DesignSize() / 15);
    EXPECT_EQ(b.minimumSize(), b.maximumSize());
    EXPECT_DOUBLE_EQ(b.Label1->font().pointSizeF(), 18);
    EXPECT_DOUBLE_EQ(b.C1Elastic2->font().pointSizeF(), 11);
    for (QLabel* l : {b.Label1, b.Label2, b.Label3, b.Label4, b.Label5, b.Label7, b.Label8, b.Label9, b.Label6}) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_EQ(l->font().family(), serif);
        if (l != b.Label1) {
            EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 12);
        }
        // Its lines fit its box.
        const QRect caben = QFontMetrics(l->font()).boundingRect(QRect(0, 0, l->width(), 10000), Qt::TextWordWrap,
                                                                 l->text());
        EXPECT_LE(caben.height(), l->height());
    }
    for (QWidget* w : std::initializer_list<QWidget*>{b.Check1, b.Command1, b.C1Elastic2}) {
        EXPECT_EQ(w->font().family(), serif) << w->objectName().toStdString();
    }
    settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", QStringLiteral("Arial"));
    settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QStringLiteral("9"));
    Module1::NFuenteVentanas = QStringLiteral("Arial");
    Module1::TFuenteVentanas = 9;
}

}  // namespace
