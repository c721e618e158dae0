// Which letters a control takes of the window font, judged on what it draws
// under a window font other than the designed "Arial" 9: a banner named in
// no face takes the window's face at its own size, a control designed in
// the window's letters grows with the window font as its neighbours do, and
// a control (or a window) designed in letters of its own keeps them.

#include "assets/Form100.h"
#include "budgets/Form47.h"
#include "matching/Form86.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/settings.h"
#include "shell/Form27.h"
#include "shell/Form71.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "treasury/Form68.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <functional>
#include <map>

namespace {

class LetraDeDiseno : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        ventanas(QStringLiteral("Arial"), 9);
        NorvaltaTest::TearDown();
    }
    static void ventanas(const QString& cara, int puntos) {
        settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", cara);
        settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QString::number(puntos));
        Module1::NFuenteVentanas = cara;
        Module1::TFuenteVentanas = puntos;
    }
};

struct LetraDeVentanas {
    const char* cara;
    int puntos;
};
constexpr LetraDeVentanas kOtras[] = {{"Arial", 12}, {"DejaVu Serif", 9}, {"DejaVu Serif", 12}};

// A banner whose window names no face for it draws in the window's face,
// at its own size: the about box's and the update window's.
TEST_F(LetraDeDiseno, LasBandasSinCaraTomanLaDeLaVentana) {
    struct Caso {
        const char* ventana;
        std::function<elastic::Elastic*()> banda;
        double puntos;
    };
    const Caso casos[] = {
        {"Form27", [] { return forms::form<Form27>().C1Elastic2; }, 14},
        {"Form71", [] { return forms::form<Form71>().C1Elastic2; }, 13},
    };
    for (const LetraDeVentanas& l : kOtras) {
        ventanas(QString::fromLatin1(l.cara), l.puntos);
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(k.ventana) + " " + l.cara + " " + std::to_string(l.puntos));
            elastic::Elastic* b = k.banda();
            ASSERT_TRUE(b);
            b->window()->show();
            QApplication::processEvents();
            EXPECT_EQ(b->FontName().toStdString(), l.cara);
            EXPECT_DOUBLE_EQ(b->FontSize(), k.puntos);
            EXPECT_EQ(b->font().family().toStdString(), l.cara);
            forms::unloadAll();
        }
    }
}

// A control designed in its window's letters draws at the size its
// container draws in, at the designed size and larger: the transfer's
// options beside its buttons, the budget editor's monthly panels beside
// their labels; and in the container's face.
TEST_F(LetraDeDiseno, LosControlesCrecenConLaLetraDeSuContenedor) {
    struct Caso {
        const char* control;
        std::function<QWidget*()> abrir;
    };
    const Caso casos[] = {
        {"Form68 Option1", [] { return forms::form<Form68>().Option1; }},
        {"Form68 Option3", [] { return forms::form<Form68>().Option3; }},
        {"Form68 Command1", [] { return forms::form<Form68>().Command1; }},
        {"Form47 VSFlexGrid1(0)", [] { return forms::form<Form47>().VSFlexGrid1[0]; }},
        {"Form47 VSFlexGrid1(1)", [] { return forms::form<Form47>().VSFlexGrid1[1]; }},
        {"Form47 Label9(0)", [] { return forms::form<Form47>().Label9[0]; }},
    };
    for (const LetraDeVentanas& l : kOtras) {
        ventanas(QString::fromLatin1(l.cara), l.puntos);
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(k.control) + " " + l.cara + " " + std::to_string(l.puntos));
            QWidget* x = k.abrir();
            ASSERT_TRUE(x);
            auto* c = qobject_cast<elastic::Elastic*>(x->parentWidget());
            ASSERT_TRUE(c);
            QWidget* w = x->window();
            w->showNormal();
            for (const double veces : {1.0, 1.5}) {
                SCOPED_TRACE(veces);
                w->resize(c->DesignSize() * veces / 15);
                QApplication::processEvents();
                EXPECT_EQ(x->font().family(), c->font().family());
                EXPECT_NEAR(x->font().pointSizeF(), c->FontSize() * c->FontScale(), 0.01);
            }
            forms::unloadAll();
        }
    }
}

// What a window's controls draw in and where: name, face, size, bold, and
// the rectangle.
struct Dibujo {
    QString cara;
    double puntos;
    bool negrita;
    QRect caja;
    bool operator==(const Dibujo&) const = default;
};
std::map<QString, Dibujo> dibujoDe(QWidget* w) {
    std::map<QString, Dibujo> out;
    for (QWidget* x : w->findChildren<QWidget*>()) {
        if (x->objectName().isEmpty() || !x->isVisibleTo(w)) continue;
        out[x->objectName()] = {x->font().family(), x->font().pointSizeF(), x->font().bold(),
                                QRect(x->mapTo(w, QPoint(0, 0)), x->size())};
    }
    return out;
}

// The locations' window has a fixed layout: under any window font each of
// its controls draws as under the designed "Arial" 9 (its heading in
// "Arial" 10.5 bold, its name box in "Arial Narrow" 9, the rest in "Arial"
// 9), where it was designed.
TEST_F(LetraDeDiseno, LosCentrosQuedanComoSeDisenaron) {
    ventanas(QStringLiteral("Arial"), 9);
    Form100& f = forms::form<Form100>();
    f.show();
    QApplication::processEvents();
    const QSize tam = f.size();
    const std::map<QString, Dibujo> disenado = dibujoDe(&f);
    const std::map<QString, std::tuple<const char*, double, bool>> letras = {
        {"Label1", {"Arial", 10.5, true}}, {"Text1", {"Arial Narrow", 9, false}}, {"Label2", {"Arial", 9, false}},
        {"VSF1", {"Arial", 9, false}},     {"Command1", {"Arial", 9, false}},     {"Command4", {"Arial", 9, false}}};
    for (const auto& [nombre, letra] : letras) {
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_TRUE(disenado.count(nombre));
        EXPECT_EQ(disenado.at(nombre).cara.toStdString(), std::get<0>(letra));
        EXPECT_DOUBLE_EQ(disenado.at(nombre).puntos, std::get<1>(letra));
        EXPECT_EQ(disenado.at(nombre).negrita, std::get<2>(letra));
    }
    forms::unloadAll();
    for (const LetraDeVentanas& l : kOtras) {
        SCOPED_TRACE(std::string(l.cara) + " " + std::to_string(l.puntos));
        ventanas(QString::fromLatin1(l.cara), l.puntos);
        Form100& g = forms::form<Form100>();
        g.show();
        QApplication::processEvents();
        EXPECT_EQ(g.size(), tam);
        const std::map<QString, Dibujo> ahora = dibujoDe(&g);
        for (const auto& [nombre, d] : disenado) {
            SCOPED_TRACE(nombre.toStdString());
            ASSERT_TRUE(ahora.count(nombre));
            const Dibujo& a = ahora.at(nombre);
            EXPECT_EQ(a.cara, d.cara);
            EXPECT_DOUBLE_EQ(a.puntos, d.puntos);
            EXPECT_EQ(a.negrita, d.negrita);
            EXPECT_EQ(a.caja, d.caja);
        }
        forms::unloadAll();
    }
}

}  // namespace
