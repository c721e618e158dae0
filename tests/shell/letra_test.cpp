// The letters of the windows under the window font chosen in the
// configuration: the faces and sizes their containers draw in (the title
// bands and panels given a font of their own keep it, the dialogs designed
// in "Arial" take only the window font's size), and texts that fit their
// boxes at a larger size.

#include "accounts/Form73.h"
#include "analysis/Form40.h"
#include "books/Form5.h"
#include "books/Form9.h"
#include "budgets/Form47.h"
#include "budgets/Form50.h"
#include "budgets/Presupuesto.h"
#include "journal/Form59.h"
#include "journal/Form7.h"
#include "platform/elastic.h"
#include "platform/inputs.h"
#include "platform/settings.h"
#include "shell/Form1.h"
#include "shell/Form38.h"
#include "shell/Form54.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "support/CajaEntera.h"
#include "support/Fixture.h"
#include "tax/FORM52.h"
#include "tax/Form93.h"
#include "tax/Form97.h"
#include "templates/Form74.h"
#include "templates/Form76.h"
#include "treasury/Form60.h"
#include "treasury/Form89.h"
#include "yearend/Form22.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

namespace {

class Letra : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        Module1::NFuenteVentanas = QStringLiteral("Arial");
        Module1::TFuenteVentanas = 9;
        NorvaltaTest::TearDown();
    }
    void ventanas(const QString& cara, int puntos) {
        settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", cara);
        settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QString::number(puntos));
        Module1::NFuenteVentanas = cara;
        Module1::TFuenteVentanas = puntos;
    }
};

elastic::Elastic* banda(QWidget* ventana) {
    return ventana->findChild<elastic::Elastic*>(QStringLiteral("C1Elastic2"));
}

// Each container, the face and size (at the designed scale) it draws in,
// and a control on it that must draw in that face.
TEST_F(Letra, LosContenedoresConLetraPropiaLaConservan) {
    struct Fuente {
        QString cara;
        int puntos;
    };
    for (const Fuente& fuente : {Fuente{"Arial", 9}, Fuente{"Courier New", 12}}) {
        SCOPED_TRACE(fuente.cara.toStdString());
        ventanas(fuente.cara, fuente.puntos);
        Form73& cuentas = forms::form<Form73>();
        Form5& diario = forms::form<Form5>();
        Form89& venc = forms::form<Form89>();
        FORM52& libros = forms::form<FORM52>();
        Form9& movs = forms::form<Form9>();
        QWidget suelta;
        elastic::Elastic* c = ventana::Contenedor(&suelta, 6000, 3000);
        elastic::Elastic* b = ventana::Banda(c, QStringLiteral("Título"), 120, 120, 3000, 600);
        struct Caso {
            const char* nombre;
            elastic::Elastic* contenedor;
            QWidget* control;  // nullptr: the container draws its own caption
            QString cara;
            double puntos;
        };
        const double panel = fuente.puntos - 1;
        const Caso casos[] = {
            {"band", b, nullptr, "Arial", 14},
            {"window under a band", c, nullptr, fuente.cara, double(fuente.puntos)},
            {"Form73 band", cuentas.C1Elastic2, nullptr, "Arial", 14},
            {"Form5 title", diario.C1E2, nullptr, "Arial", 14},
            {"Form89 band", banda(&venc), nullptr, "Arial", 14},
            {"Form89 window", venc.C1Elastic1, venc.Label21, fuente.cara, double(fuente.puntos)},
            {"Form89 filters", venc.C1Elastic3, venc.Check1, "Arial", panel},
            {"Form89 editor", venc.C1Elastic4, venc.DTP1, "Arial", panel},
            {"FORM52", libros.C1Elastic1, libros.Check1, "Arial", double(fuente.puntos)},
            {"FORM52 band", libros.C1Elastic2, nullptr, "Arial", 13},
            {"Form9", movs.C1Elastic1, movs.Combo1, "Arial", double(fuente.puntos)},
        };
        for (QWidget* w : std::initializer_list<QWidget*>{&cuentas, &diario, &venc, &libros, &movs, &suelta}) w->show();
        QApplication::processEvents();
        for (const Caso& k : casos) {
            SCOPED_TRACE(k.nombre);
            ASSERT_TRUE(k.contenedor);
            EXPECT_EQ(k.contenedor->FontName(), k.cara);
            EXPECT_DOUBLE_EQ(k.contenedor->FontSize(), k.puntos);
            EXPECT_EQ(k.contenedor->font().family(), k.cara);
            EXPECT_NEAR(k.contenedor->font().pointSizeF(), k.puntos * k.contenedor->FontScale(), 0.01);
            if (k.control) {
                EXPECT_EQ(k.control->font().family(), k.cara);
            }
        }
        if (qEnvironmentVariableIsSet("LETRA_GRAB")) {
            venc.grab().save(QStringLiteral("/tmp/letra-89-%1.png").arg(fuente.puntos));
            libros.grab().save(QStringLiteral("/tmp/letra-52-%1.png").arg(fuente.puntos));
        }
        forms::unloadAll();
    }
}

// Where the text of a label ends: the foot of its lines as it lays them out
// in its box.
int pieDelTexto(const QLabel* l) {
    const int h = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
    const Qt::Alignment a = l->alignment();
    if (a & Qt::AlignTop) return l->y() + h;
    if (a & Qt::AlignBottom) return l->y() + l->height();
    return l->y() + (l->height() + h) / 2;
}

// A label's whole text lies within its box and above every control stacked
// over it; a button's caption within the button.
void TextoEntero(QWidget* w) {
    SCOPED_TRACE(w->objectName().toStdString());
    ASSERT_TRUE(w->isVisible());
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
        EXPECT_LE(b->fontMetrics().height(), b->height());
        return;
    }
    auto* l = qobject_cast<QLabel*>(w);
    ASSERT_TRUE(l);
    if (!l->wordWrap()) {
        EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
    }
    const int pie = pieDelTexto(l);
    EXPECT_LE(pie, l->y() + l->height()) << l->text().toStdString();
    const QObjectList& pila = l->parentWidget()->children();
    for (QObject* o : pila) {
        auto* encima = qobject_cast<QWidget*>(o);
        if (!encima || encima == l || encima->isHidden() || pila.indexOf(o) < pila.indexOf(l)) continue;
        const QRect g = encima->geometry();
        if (g.right() < l->x() || g.left() > l->geometry().right() || g.top() <= l->y()) continue;
        EXPECT_LE(pie, g.top()) << l->text().toStdString() << " under " << encima->objectName().toStdString();
    }
}

// At the window font 9 and 12 the wrapped notes of the configuration and of
// the year dialog keep their last lines, the configuration's buttons their
// whole captions, and the cash book's headings stand clear of the boxes
// placed over the foot of theirs; with the letters no smaller than needed.
TEST_F(Letra, LosTextosCabenEnSusCajas) {
    struct Fuente {
        QString cara;
        int puntos;
    };
    for (const auto& [cara, puntos] : {Fuente{"Arial", 9}, Fuente{"Arial", 12}, Fuente{"DejaVu Serif", 9},
                                       Fuente{"DejaVu Serif", 12}}) {
        SCOPED_TRACE(cara.toStdString() + " " + std::to_string(puntos));
        ventanas(cara, puntos);
        Form54& config = forms::form<Form54>();
        Form22& anio = forms::form<Form22>();
        Form60& caja = forms::form<Form60>();
        config.show();
        anio.show();
        caja.showNormal();
        caja.resize(caja.C1Elastic1->DesignSize() / 15);
        QApplication::processEvents();
        auto* tabs = config.findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
        ASSERT_TRUE(tabs);
        std::vector<QWidget*> textos;
        for (int i = 0; i < 2; ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            for (const char* n : i == 0 ? std::vector<const char*>{"Label12", "Label11"}
                                        : std::vector<const char*>{"Label7", "Label9", "Label5", "Command4", "Command5"}) {
                auto* w = config.findChild<QWidget*>(QString::fromLatin1(n));
                ASSERT_TRUE(w) << n;
                TextoEntero(w);
                textos.push_back(w);
            }
            if (qEnvironmentVariableIsSet("LETRA_GRAB"))
                config.grab().save(QStringLiteral("/tmp/letra-54-%1-%2-%3.png").arg(i).arg(cara).arg(puntos));
        }
        for (QWidget* w : std::initializer_list<QWidget*>{anio.Label4, anio.Label5, caja.findChild<QLabel*>("Label3"),
                                                          caja.findChild<QLabel*>("Label7")}) {
            ASSERT_TRUE(w);
            TextoEntero(w);
            textos.push_back(w);
        }
        // Made smaller only at the larger font, and never below the room's
        // need; the year dialog keeps its Arial 9 at any window font.
        for (QWidget* w : textos) {
            SCOPED_TRACE(w->objectName().toStdString());
            const bool anual = w->window() == &anio;
            const double disenio =
                (anual ? 9 : puntos) * qobject_cast<elastic::Elastic*>(w->parentWidget())->FontScale();
            if ((puntos == 9 && cara == u"Arial") || anual) {
                EXPECT_NEAR(w->font().pointSizeF(), disenio, 0.01);
            }
            EXPECT_GT(w->font().pointSizeF(), disenio * 0.75);
        }
        if (qEnvironmentVariableIsSet("LETRA_GRAB")) {
            anio.grab().save(QStringLiteral("/tmp/letra-22-%1-%2.png").arg(cara).arg(puntos));
            caja.grab().save(QStringLiteral("/tmp/letra-60-%1-%2.png").arg(cara).arg(puntos));
        }
        forms::unloadAll();
    }
}

QLabel* rotulo(QWidget* ventana, const QString& texto) {
    for (QLabel* l : ventana->findChildren<QLabel*>())
        if (l->text() == texto) return l;
    return nullptr;
}

// Captions on one line wider than their room, even condensed, in a face
// wider than the windows' own: the accounts window's contact panel, the
// periodic entry's date line and the template editor's field names show
// whole, made smaller, and stay clear of the boxes beside them.
TEST_F(Letra, LosRotulosDeUnaLineaCabenEnUnaCaraAncha) {
    for (const QString& cara : {QStringLiteral("Arial"), QStringLiteral("DejaVu Serif")}) {
        SCOPED_TRACE(cara.toStdString());
        ventanas(cara, 12);
        Form73& cuentas = forms::form<Form73>();
        Form59& periodo = forms::form<Form59>();
        Form74& plantilla = forms::form<Form74>();
        for (QWidget* w : std::initializer_list<QWidget*>{&cuentas, &periodo, &plantilla}) w->show();
        cuentas.C1Elastic3->show();
        QApplication::processEvents();
        const std::pair<QWidget*, const char*> casos[] = {
            {&cuentas, "Domicilio"},         {&cuentas, "Municipio"},
            {&cuentas, "Observaciones"},     {&periodo, "El próximo asiento se contabilizará en fecha:"},
            {&plantilla, " Base Imp. de IVA"}, {&plantilla, " Cliente/Proveedor"},
            {&plantilla, " Nº Factura"},
        };
        for (const auto& [ventana, texto] : casos) {
            QLabel* l = rotulo(ventana, QString::fromUtf8(texto));
            ASSERT_TRUE(l) << texto;
            TextoEntero(l);
            // Clear of the control after it on its line.
            for (QWidget* o : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QRect g = o->geometry();
                if (o == l || o->isHidden() || g.left() <= l->x() || g.top() >= l->geometry().bottom() ||
                    g.bottom() <= l->y())
                    continue;
                EXPECT_LE(l->geometry().right(), g.left()) << texto << " over " << o->objectName().toStdString();
            }
        }
        if (qEnvironmentVariableIsSet("LETRA_GRAB")) {
            cuentas.grab().save(QStringLiteral("/tmp/letra-73-%1.png").arg(cara));
            periodo.grab().save(QStringLiteral("/tmp/letra-59-%1.png").arg(cara));
            plantilla.grab().save(QStringLiteral("/tmp/letra-74-%1.png").arg(cara));
        }
        forms::unloadAll();
    }
}

// What a fit to its box made smaller grows back when the window font gets
// smaller, and is made smaller again, alike, when it is larger again; a
// label or button given a shorter text is fitted anew. A wrapped note, a
// button and a caption on one line beside a box, in Arial and in a wider
// face (at a small size where its texts fit).
TEST_F(Letra, LoQueSeAchicaParaCaberVuelveASuTamano) {
    struct Fuente {
        QString cara;
        double menor;
    };
    for (const auto& [cara, menor] : {Fuente{"Arial", 7}, Fuente{"DejaVu Serif", 6}}) {
        SCOPED_TRACE(cara.toStdString());
        elastic::Elastic c;
        c.SetDesignSize(5100, 1500);
        c.SetWindowFont(cara, 12);
        auto* nota =
            new QLabel(QStringLiteral("Los cambios se aplicarán a las ventanas que se abran a partir de realizarlos"), &c);
        nota->setWordWrap(true);
        c.Place(nota, 120, 120, 3000, 480);
        auto* debajo = new QComboBox(&c);
        c.Place(debajo, 120, 660, 3000, 330);
        auto* boton = new QPushButton(QStringLiteral("Utilizar la Predeterminada"), &c);
        c.Place(boton, 3240, 120, 1800, 375);
        auto* rotulo = new QLabel(QStringLiteral("Observaciones"), &c);
        c.Place(rotulo, 120, 1080, 900, 300);
        auto* caja = new QComboBox(&c);
        c.Place(caja, 1080, 1050, 3000, 330);
        c.show();
        QApplication::processEvents();
        const std::initializer_list<QWidget*> textos{nota, boton, rotulo};
        std::vector<double> grandes;
        for (QWidget* w : textos) {
            TextoEntero(w);
            EXPECT_LT(w->font().pointSizeF(), 12) << w->metaObject()->className();
            grandes.push_back(w->font().pointSizeF());
        }
        c.SetWindowFont(cara, menor);
        QApplication::processEvents();
        for (QWidget* w : textos) EXPECT_DOUBLE_EQ(w->font().pointSizeF(), menor) << w->metaObject()->className();
        EXPECT_EQ(nota->geometry(), QRect(8, 8, 200, 32));
        c.SetWindowFont(cara, 12);
        QApplication::processEvents();
        for (size_t i = 0; i < textos.size(); ++i) EXPECT_DOUBLE_EQ(textos.begin()[i]->font().pointSizeF(), grandes[i]);
        nota->setText(QStringLiteral("Corto"));
        boton->setText(QStringLiteral("&Ver"));
        rotulo->setText(QStringLiteral("Día"));
        QApplication::processEvents();
        for (QWidget* w : textos) EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 12) << w->metaObject()->className();
        EXPECT_EQ(nota->geometry(), QRect(8, 8, 200, 32));
    }
}

}  // namespace

namespace {


int ancho(const QFontMetrics& fm, const QString& texto) { return fm.horizontalAdvance(texto); }

// Where a label's one line of text is drawn, in its container.
QRect lineaDe(const QLabel* l) {
    const QFontMetrics fm(l->font());
    const QRect r = l->contentsRect().translated(l->pos());
    const Qt::Alignment a = l->alignment();
    const int t = ancho(fm, l->text()), h = std::min(r.height(), fm.height());
    const int x = a & Qt::AlignRight ? r.right() + 1 - t : a & Qt::AlignHCenter ? r.left() + (r.width() - t) / 2 : r.left();
    const int y = a & Qt::AlignBottom ? r.bottom() + 1 - h : a & Qt::AlignTop ? r.top() : r.top() + (r.height() - h) / 2;
    return QRect(x, y, t, h);
}

// What a control shows of itself: a label without a box of its own only
// its text (nothing when it has none).
QRect visto(const QWidget* w) {
    const auto* l = qobject_cast<const QLabel*>(w);
    if (!l || l->frameShape() != QFrame::NoFrame || l->autoFillBackground() || !l->styleSheet().isEmpty() ||
        !l->pixmap().isNull())
        return w->geometry();
    if (l->text().trimmed().isEmpty()) return QRect();
    return l->wordWrap() ? l->contentsRect().translated(l->pos()) : lineaDe(l);
}

// The four window fonts the windows are judged at.
struct Letras {
    const char* cara;
    int puntos;
};
constexpr Letras kCuatroLetras[] = {{"Arial", 9}, {"Arial", 12}, {"DejaVu Serif", 9}, {"DejaVu Serif", 12}};

int estiramiento(const QFont& f) { return f.stretch() > 0 ? f.stretch() : 100; }

// The letters a user expects of a control, whatever the container noted of
// its fits: the window font the program gave its container (or the size it
// was placed with), grown with the container as it scales, by the smaller
// of its width and height against its designed size; at full width, in the
// control's face and weight.
QFont LetraEsperada(const elastic::Elastic* c, const QWidget* w) {
    const QSize d = c->DesignSize();
    const double escala =
        d.isEmpty() ? 1.0 : std::min(c->width() * 15.0 / d.width(), c->height() * 15.0 / d.height());
    const double puntos = c->DesignedFontSize(w) > 0 ? c->DesignedFontSize(w) : c->FontSize();
    QFont f = w->font();
    f.setPointSizeF(std::max(1.0, puntos * (escala > 0 ? escala : 1.0)));
    f.setStretch(100);
    return f;
}

// What shows cut or over its neighbour on a container: a caption's text
// (label, check box, option) wider than its box or running over the next
// control on its line, a wrapped label's word wider than its line or its
// last line under its foot, a button's caption wider than the button, the
// word a closed list shows wider than its field (but where even condensed
// to the floor it is wider, and cut at its end), a value box's value wider
// than the line it is drawn on. The user's data, cut by its box, and
// controls shown for a moment are left out.
QStringList Cortados(const elastic::Elastic* c) {
    QStringList faltas;
    const QList<QWidget*> controles = c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    auto falta = [&](const QWidget* w, const QString& texto, const QString& que) {
        faltas << QStringLiteral("%1 \"%2\": %3").arg(w->objectName(), texto, que);
    };
    for (const QWidget* w : controles) {
        if (!w->isVisible() || elastic::IsPassing(w)) continue;
        const QFontMetrics fm(w->font());
        if (elastic::IsUserText(w)) {
            // Cut by its box in width, never in height.
            if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty() && !l->wordWrap() &&
                                                          lineaDe(l).height() < fm.height())
                falta(l, l->text(), QStringLiteral("cut at its foot"));
            continue;
        }
        if (auto* b = qobject_cast<const QPushButton*>(w)) {
            const QString t = QString(b->text()).remove(QLatin1Char('&'));
            if (t.isEmpty()) continue;
            QStyleOptionButton opt;
            opt.initFrom(b);
            if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
            int extra = b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(0, 0), b).width();
            if (!b->icon().isNull()) extra += b->iconSize().width() + 4;
            if (ancho(fm, t) + extra > b->width() + 1) falta(b, t, QStringLiteral("wider than the button"));
            continue;
        }
        if (auto* l = qobject_cast<const QComboBox*>(w)) {
            if (l->isEditable() || l->currentText().isEmpty()) continue;
            QStyleOptionComboBox opt;
            opt.initFrom(l);
            const QRect campo = l->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, l);
            // A word wider than the field even condensed to the floor, at
            // the letters expected of it, is cut at its end as the list's own.
            const bool suyo = estiramiento(w->font()) == 70 &&
                              w->font().pointSizeF() >= LetraEsperada(c, w).pointSizeF() - 0.01;
            if (ancho(fm, l->currentText()) > campo.width() - 2 && !suyo)
                falta(l, l->currentText(), QStringLiteral("cut"));
            continue;
        }
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            if (elastic::HoldsText(e) && testsupport::AnchoDeTexto(e) > testsupport::SitioDeTexto(e))
                falta(e, e->text(), QStringLiteral("cut"));
            continue;
        }
        QString texto;
        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter;
        QRect linea;  // where the text is drawn, in the container
        const auto* l = qobject_cast<const QLabel*>(w);
        if (l) {
            if (!l->pixmap().isNull() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) continue;
            texto = l->text();
            if (texto.trimmed().isEmpty()) continue;
            a = l->alignment();
            const QRect r = l->contentsRect().translated(l->pos());
            if (l->wordWrap()) {
                static const QRegularExpression blancos(QStringLiteral("\\s+"));
                for (const QString& palabra : texto.split(blancos, Qt::SkipEmptyParts))
                    if (ancho(fm, palabra) > r.width() + 1) falta(l, palabra, QStringLiteral("word wider than its line"));
                const int alto = l->heightForWidth(l->width());
                const int pie = a & Qt::AlignTop ? l->y() + alto : a & Qt::AlignBottom ? l->y() + l->height()
                                                                                     : l->y() + (l->height() + alto) / 2;
                if (pie > l->y() + l->height() + 1) falta(l, texto, QStringLiteral("last line under its foot"));
                continue;
            }
            linea = lineaDe(l);
            if (linea.width() > r.width() + 1) falta(l, texto, QStringLiteral("wider than its box"));
        } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            texto = QString(static_cast<const QAbstractButton*>(w)->text()).remove(QLatin1Char('&'));
            if (texto.isEmpty()) continue;
            linea = QRect(w->x(), w->y(), w->sizeHint().width(), w->height());
            if (w->sizeHint().width() > w->width() + 1) falta(w, texto, QStringLiteral("wider than its box"));
        } else {
            continue;
        }
        // Clear of every control on its line but one it stands on.
        for (const QWidget* o : controles) {
            if (o == w || !o->isVisible() || elastic::IsPassing(o)) continue;
            const QRect g = visto(o);
            if (g.isNull() || (g.left() <= w->x() + 1 && g.right() >= w->geometry().right() - 1)) continue;
            if (g.top() >= linea.bottom() || g.bottom() <= linea.top()) continue;
            if (g.left() <= linea.right() - 1 && g.right() >= linea.left() + 1) {
                const auto* ol = qobject_cast<const QLabel*>(o);
                falta(w, texto,
                      QStringLiteral("over %1 (text %2-%3, it %4-%5)")
                          .arg(ol && !ol->text().isEmpty() ? ol->text() : o->objectName())
                          .arg(linea.left())
                          .arg(linea.right())
                          .arg(g.left())
                          .arg(g.right()));
            }
        }
    }
    return faltas;
}

// A control's designed box at its container's scale, in pixels.
QRect cajaDisenada(const elastic::Elastic* c, const QWidget* w) {
    const QRect d = c->Designed(w);
    const double fx = c->ScaleX() / 15, fy = c->ScaleY() / 15;
    const int l = qRound(d.left() * fx), t = qRound(d.top() * fy);
    return QRect(l, t, qRound((d.left() + d.width()) * fx) - l, qRound((d.top() + d.height()) * fy) - t);
}

// The width a caption's line may take from the start of its designed box
// caja (as aligned) to the first control that shows on that line within
// the box: the room its box gives it. alto is the text's height.
int sitioEnLaLinea(const elastic::Elastic* c, const QWidget* w, const QRect& caja, int alto, Qt::Alignment a) {
    const int arriba = a & Qt::AlignTop ? caja.top() : a & Qt::AlignBottom ? caja.bottom() + 1 - alto
                                                                              : caja.top() + (caja.height() - alto) / 2;
    int izq = caja.left(), der = caja.right() + 1;
    const int centro = (izq + der) / 2;
    for (const QWidget* o : c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (o == w || !o->isVisible() || elastic::IsPassing(o)) continue;
        const QRect g = visto(o);
        if (g.isNull() || g.top() >= arriba + alto || g.bottom() < arriba) continue;
        if (g.right() < caja.left() || g.left() > caja.right() || (g.left() <= caja.left() + 1 && g.right() >= caja.right() - 1))
            continue;
        const bool aLaDerecha = a & Qt::AlignRight ? g.right() >= caja.right() - 1
                              : a & Qt::AlignHCenter ? (g.left() + g.right()) / 2 >= centro
                                                     : g.left() > caja.left();
        if (aLaDerecha) der = std::min(der, g.left() - 4);
        else izq = std::max(izq, g.right() + 1 + 4);
    }
    if (a & Qt::AlignHCenter) return 2 * std::min(centro - izq, der - centro);
    return der - izq;
}

// Whether a control's text, at the letters the container gives it, fits
// its designed box with room to spare: a button's caption and a closed
// list's word within the control, a caption's line up to the next control
// that shows on it, a wrapped label's words and lines within its box.
bool CabeEnSuCaja(const elastic::Elastic* c, const QWidget* w, const QFont& dado) {
    constexpr int kHolgura = 2;
    const QRect caja = cajaDisenada(c, w);
    if (!caja.intersects(w->geometry())) return false;  // the window moved it
    const QFontMetrics fm(dado);
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        const QString t = QString(b->text()).remove(QLatin1Char('&'));
        QStyleOptionButton opt;
        opt.initFrom(b);
        if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        int extra = b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(0, 0), b).width();
        if (!b->icon().isNull()) extra += b->iconSize().width() + 4;
        return !t.isEmpty() && ancho(fm, t) + extra + kHolgura <= b->width() && fm.height() <= b->height();
    }
    if (auto* l = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(l);
        const QRect campo = l->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, l);
        return ancho(fm, l->currentText()) + 3 + kHolgura <= campo.width();
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (!l->pixmap().isNull() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) return false;
        // What the label takes around its text.
        const int lados = l->width() - l->contentsRect().width() + std::max(0, l->indent());
        const int altos = l->height() - l->contentsRect().height();
        if (l->wordWrap()) {
            static const QRegularExpression blancos(QStringLiteral("\\s+"));
            const int linea = caja.width() - lados;
            for (const QString& palabra : l->text().split(blancos, Qt::SkipEmptyParts))
                if (ancho(fm, palabra) + kHolgura > linea) return false;
            const QRect r = fm.boundingRect(QRect(0, 0, linea, 1 << 20),
                                            int(l->alignment() & Qt::AlignHorizontal_Mask) | Qt::TextWordWrap, l->text());
            return r.height() + altos <= caja.height();
        }
        // A control stacked over the foot of the box covers what lies under it.
        int pie = caja.bottom() + 1;
        const QObjectList& pila = c->children();
        for (const QWidget* o : c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect g = o->geometry();
            if (o != w && o->isVisible() && !elastic::IsPassing(o) && pila.indexOf(o) > pila.indexOf(w) &&
                g.top() > caja.top() && g.top() < pie && g.left() < caja.right() && g.right() > caja.left())
                pie = g.top();
        }
        // As the label measures its text.
        const int alto = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft, l->text()).height();
        return alto + altos <= pie - caja.top() &&
               ancho(fm, l->text()) + lados + kHolgura <= sitioEnLaLinea(c, w, caja, fm.height(), l->alignment());
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const QString t = QString(static_cast<const QAbstractButton*>(w)->text()).remove(QLatin1Char('&'));
        const int extra = w->sizeHint().width() - ancho(QFontMetrics(w->font()), t);
        return !t.isEmpty() &&
               ancho(fm, t) + extra + kHolgura <= sitioEnLaLinea(c, w, caja, std::min(caja.height(), fm.height()),
                                                                 Qt::AlignLeft | Qt::AlignVCenter);
    }
    return false;
}

// The texts on a container drawn smaller or narrower than the letters a
// user expects of them though their designed box holds them at those.
QStringList Achicados(const elastic::Elastic* c) {
    QStringList faltas;
    for (const QWidget* w : c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || elastic::IsPassing(w) || qobject_cast<const elastic::Elastic*>(w) ||
            c->Designed(w).isNull())
            continue;
        const QFont dado = LetraEsperada(c, w), f = w->font();
        const bool menor = f.pointSizeF() < dado.pointSizeF() - 0.01;
        if (!menor && estiramiento(f) >= estiramiento(dado)) continue;
        auto* caja = qobject_cast<const QLineEdit*>(w);
        if (caja && !elastic::HoldsText(caja)) {
            // A text box the container does not fit keeps its letters.
        } else if (caja) {
            // A value box keeps its letters wherever condensing to the
            // floor makes its value whole, and its full width where that does.
            QFont condensada = dado;
            condensada.setStretch(70);
            const auto cabe = [&](const QFont& letra) {
                return qRound(QFontMetricsF(letra).horizontalAdvance(caja->text())) + 1 <= testsupport::SitioDeTexto(caja);
            };
            if (!(menor ? cabe(condensada) : cabe(dado))) continue;
        } else if (qobject_cast<const QComboBox*>(w) && menor) {
            // A list's word is condensed, never made smaller.
        } else if (!CabeEnSuCaja(c, w, dado)) {
            continue;
        }
        QString texto;
        if (auto* l = qobject_cast<const QLabel*>(w)) texto = l->text();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text();
        else if (auto* l = qobject_cast<const QComboBox*>(w)) texto = l->currentText();
        else if (caja) texto = caja->text();
        faltas << QStringLiteral("%1 \"%2\": drawn at %3 pt %4 %, its box holds it at %5 pt")
                      .arg(w->objectName(), texto)
                      .arg(f.pointSizeF())
                      .arg(estiramiento(f))
                      .arg(dado.pointSizeF());
    }
    return faltas;
}

QStringList CortadosEn(const QWidget* v) {
    QStringList faltas;
    for (const elastic::Elastic* c : v->findChildren<elastic::Elastic*>())
        if (c->isVisible()) faltas << Cortados(c) << Achicados(c);
    return faltas;
}

// Every window of the registry, and the windows a caller fills before they
// show, at the window font 9 and 12 in Arial and in a wide face, at their
// designed size and maximised on a screen of 1024 x 768: every caption,
// list word and label whole and clear of its neighbour (a list's word wider
// than its field even condensed is cut at its end), a value box's value
// whole, the user's text whole in height, and no text drawn smaller or
// narrower than the letters expected of it (the window font at the
// window's scale) where its designed box holds it at those.
TEST_F(Letra, CadaTextoDeCadaVentanaEnteroYLibreDeSuVecino) {
    // Windows as their callers fill them: the budget period names the
    // budget's year, the reminder pop-up is made for one reminder.
    presupuestos::PartidaPresupuesto partida;
    partida.NCuenta = QStringLiteral("700000001");
    partida.Año = QString::number(kYear);
    partida.Tipo = QStringLiteral("I");
    const QString presupuesto = presupuestos::RutaPresupuesto(QStringLiteral("Obras"));
    presupuestos::Guardar(presupuesto, {partida});
    struct Llenada {
        QString nombre;
        std::function<QWidget*()> abre;
    };
    const Llenada llenadas[] = {
        {QStringLiteral("Form50"),
         [&] {
             Form50& d = forms::form<Form50>();
             d.Nom = presupuesto;
             d.Timer1_Timer();
             return static_cast<QWidget*>(&d);
         }},
        {QStringLiteral("Form38"),
         [] { return static_cast<QWidget*>(forms::form<Form1>().NuevoAviso(QDate(2024, 6, 3), "Pagar seguro", 1)); }},
    };
    QStringList faltas;
    for (const auto& [cara, puntos] : kCuatroLetras) {
        ventanas(QString::fromLatin1(cara), puntos);
        std::vector<std::pair<QString, std::function<QWidget*()>>> todas;
        for (const forms::Clase& v : forms::catalog()) todas.emplace_back(v.name, v.load);
        for (const Llenada& l : llenadas) todas.emplace_back(l.nombre + QStringLiteral(" filled"), l.abre);
        for (const auto& [nombre, abre] : todas) {
            // At its designed size, not the one it was left at last.
            for (const QString& k : settings::GetAllSettings("NorvaltaPro", "Opciones"))
                if (k.startsWith(QLatin1String("WF")) || k.startsWith(QLatin1String("HF")))
                    settings::DeleteSetting("NorvaltaPro", "Opciones", k);
            QPointer<QWidget> w = abre();
            w->show();
            QApplication::processEvents();
            for (int maxima : {0, 1}) {
                if (maxima) {
                    w->resize(1024, 768 - 60);
                    QApplication::processEvents();
                }
                for (const QString& f : CortadosEn(w))
                    faltas << QStringLiteral("%1 %2 %3%4: %5")
                                  .arg(nombre, QLatin1String(cara))
                                  .arg(puntos)
                                  .arg(maxima ? QStringLiteral(" maximised") : QString(), f);
            }
            forms::unloadAll();
            if (w) w->close();  // the pop-up, outside the registry
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_EQ(faltas.join(QLatin1Char('\n')).toStdString(), "");
}

// What Cortados finds of one control's text.
QStringList CortadoDe(const QWidget* w, const QString& texto) {
    QStringList suyas;
    for (const QString& f : Cortados(qobject_cast<const elastic::Elastic*>(w->parentWidget())))
        if (f.startsWith(w->objectName() + QStringLiteral(" \"")) && f.contains(texto)) suyas << f;
    return suyas;
}

// What the sweep finds of one control, cut or drawn smaller.
QStringList FaltasDe(const QWidget* w) {
    const auto* c = qobject_cast<const elastic::Elastic*>(w->parentWidget());
    const QStringList todas = Cortados(c) + Achicados(c);
    QStringList suyas;
    for (const QString& f : todas)
        if (f.startsWith(w->objectName() + QStringLiteral(" \""))) suyas << f;
    return suyas;
}

// The boxes fitted to hold their value, filled as their windows fill them,
// at the four window fonts as they open and maximised: each value whole, at
// the letters expected of it wherever condensing to the floor makes it fit
// (a template line's code in the variable-field dialog and the template
// editor, a budget's year, the 130's period, the 347's support mark).
TEST_F(Letra, LosValoresDeLasCajasAjustadasConservanSuLetra) {
    struct Valor {
        const char* caja;
        std::function<QLineEdit*()> de;
        const char* texto;
    };
    const Valor valores[] = {
        {"Form76 Text9", [] { return forms::form<Form76>().Text9; }, "001"},
        {"Form74 Text9", [] { return forms::form<Form74>().Text9; }, "101"},
        {"Form47 Text2", [] { return forms::form<Form47>().Text2; }, "2026"},
        {"Form93 TDBT3", [] { return forms::form<Form93>().TDBT3; }, "4T"},
        {"Form97 TDBT3(1)", [] { return forms::form<Form97>().findChild<QLineEdit*>(QStringLiteral("TDBT3(1)")); }, "X"},
    };
    QStringList faltas;
    for (const auto& [cara, puntos] : kCuatroLetras) {
        ventanas(QString::fromLatin1(cara), puntos);
        for (const bool maxima : {false, true}) {
            for (const Valor& v : valores) {
                QLineEdit* e = v.de();
                ASSERT_TRUE(e) << v.caja;
                e->window()->show();
                if (maxima) e->window()->resize(1024, 708);
                e->setText(QString::fromLatin1(v.texto));
                e->setCursorPosition(0);
                QApplication::processEvents();
                if (qEnvironmentVariableIsSet("LETRA_GRAB"))
                    e->window()->grab().save(QStringLiteral("/tmp/letra-valor-%1-%2-%3%4.png")
                                                 .arg(QString::fromLatin1(v.caja).section(u' ', 0, 0), QLatin1String(cara))
                                                 .arg(puntos)
                                                 .arg(maxima ? QStringLiteral("-max") : QString()));
                for (const QString& f : FaltasDe(e))
                    faltas << QStringLiteral("%1 %2 %3%4: %5")
                                  .arg(QLatin1String(v.caja), QLatin1String(cara))
                                  .arg(puntos)
                                  .arg(maxima ? QStringLiteral(" maximised") : QString(), f);
            }
            forms::unloadAll();
        }
    }
    EXPECT_EQ(faltas.join(QLatin1Char('\n')).toStdString(), "");
}

// The findings as rows, at 12 points in Arial and in a wide face, as the
// windows open and maximised on 1024 x 768: the lease caption of the five
// declared parties' rows, every word of the template editor's mode lists
// and the variable-field dialog's date mode, the complementary return's
// caption beside the receipt number on its line, and the declared party's
// tax number box from its first letter.
TEST_F(Letra, LasPalabrasDeLasFilasYDeLasListasCerradasCaben) {
    for (const QString& cara : {QStringLiteral("Arial"), QStringLiteral("DejaVu Serif")}) {
        SCOPED_TRACE(cara.toStdString());
        ventanas(cara, 12);
        Form97& m = forms::form<Form97>();
        Form74& plantilla = forms::form<Form74>();
        Form76& variables = forms::form<Form76>();
        Form93& m130 = forms::form<Form93>();
        for (QWidget* w : std::initializer_list<QWidget*>{&m, &plantilla, &variables, &m130}) w->show();
        m.Command6->click();
        m.TDBT6[0]->setText(QStringLiteral("B12345678"));
        for (int maxima : {0, 1}) {
            SCOPED_TRACE(maxima);
            if (maxima)
                for (QWidget* w : std::initializer_list<QWidget*>{&m, &plantilla, &variables, &m130}) w->resize(1024, 708);
            QApplication::processEvents();
            int filas = 0;
            for (QLabel* l : m.C1E2->findChildren<QLabel*>())
                if (l->text() == u"Arrendamiento local negocio") {
                    ++filas;
                    EXPECT_EQ(CortadoDe(l, l->text()).join(" | ").toStdString(), "");
                }
            EXPECT_EQ(filas, 5);
            EXPECT_EQ(m.TDBT6[0]->cursorPosition(), 0);

            for (QComboBox* modo : plantilla.findChildren<QComboBox*>()) {
                if (!modo->isVisible() || modo->count() == 0 || modo->itemText(0) != modo->itemText(0).toUpper() ||
                    modo->itemText(0).size() < 4)
                    continue;
                for (int i = 0; i < modo->count(); ++i) {
                    modo->setCurrentIndex(i);
                    QApplication::processEvents();
                    EXPECT_EQ(CortadoDe(modo, modo->currentText()).join(" | ").toStdString(), "");
                }
            }
            variables.Combo1->setCurrentIndex(variables.Combo1->findText(QStringLiteral("VARIABLE")));
            QApplication::processEvents();
            EXPECT_EQ(CortadoDe(variables.Combo1, QStringLiteral("VARIABLE")).join(" | ").toStdString(), "");

            QLabel* complementaria = rotulo(&m130, QStringLiteral("Declaración complementaria"));
            ASSERT_TRUE(complementaria);
            EXPECT_EQ(CortadoDe(complementaria, complementaria->text()).join(" | ").toStdString(), "");
        }
        if (qEnvironmentVariableIsSet("LETRA_GRAB")) {
            m.grab().save(QStringLiteral("/tmp/letra-97-%1.png").arg(cara));
            plantilla.grab().save(QStringLiteral("/tmp/letra-74-%1.png").arg(cara));
            m130.grab().save(QStringLiteral("/tmp/letra-93-%1.png").arg(cara));
        }
        forms::unloadAll();
    }
}

}  // namespace

namespace {

// The subject list of the chart window stands off its container: the word
// it shows is fitted to its field at the window font as a list's on a
// container is, at every window font, as it opens and maximised: condensed
// no more than it needs, never made smaller, and cut at its end only where
// condensing to the floor is not enough.
TEST_F(Letra, LaListaDeTemasDeLosGraficosMuestraCadaTemaEntero) {
    QStringList faltas;
    for (const auto& [cara, puntos] : kCuatroLetras) {
        ventanas(QString::fromLatin1(cara), puntos);
        Form40& g = forms::form<Form40>();
        g.show();
        for (int maxima : {0, 1}) {
            if (maxima) g.resize(1024, 708);
            QApplication::processEvents();
            QComboBox* temas = g.Combo1;
            QFont dada(QString::fromLatin1(cara));
            dada.setPointSizeF(puntos);
            for (int i = 0; i < temas->count(); ++i) {
                temas->setCurrentIndex(i);
                QApplication::processEvents();
                QStyleOptionComboBox opt;
                opt.initFrom(temas);
                const QRect campo =
                    temas->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, temas);
                const QString donde = QStringLiteral("%1 %2%3 \"%4\": ")
                                          .arg(QLatin1String(cara))
                                          .arg(puntos)
                                          .arg(maxima ? QStringLiteral(" maximised") : QString(), temas->currentText());
                // Cut only where condensing to the floor is not enough, at its end
                // as the list cuts it; never made smaller.
                if (ancho(QFontMetrics(temas->font()), temas->currentText()) > campo.width() - 2 &&
                    estiramiento(temas->font()) != 70)
                    faltas << donde + QStringLiteral("cut");
                if (temas->font().pointSizeF() < puntos - 0.01) faltas << donde + QStringLiteral("made smaller");
                const bool cabe = ancho(QFontMetrics(dada), temas->currentText()) + 5 <= campo.width();
                if (cabe && estiramiento(temas->font()) < 100) faltas << donde + QStringLiteral("condensed though it fits");
                if (temas->font().family() != dada.family()) faltas << donde + temas->font().family();
            }
        }
        if (qEnvironmentVariableIsSet("LETRA_GRAB")) g.grab().save(QStringLiteral("/tmp/letra-40-%1-%2.png").arg(cara).arg(puntos));
        forms::unloadAll();
    }
    EXPECT_EQ(faltas.join(QLatin1Char('\n')).toStdString(), "");
}

// The container lays a window out from what it is given (its controls, its
// size and its font), never from what an earlier layout left: the same
// window at the same size and font draws the same letters and boxes,
// whether it is laid out once or after another size and font.

// What the user sees of each named control: face, size, width of the
// letters, box, and whether it shows.
QStringList dibujo(const QWidget* w) {
    QStringList out;
    for (const QWidget* h : w->findChildren<QWidget*>()) {
        if (h->objectName().isEmpty() || h->objectName().startsWith(QLatin1String("qt_"))) continue;
        const QFont f = h->font();
        const QRect g = h->geometry();
        out << QStringLiteral("%1 \"%2\" %3 s%4 %5,%6 %7x%8%9")
                   .arg(h->objectName(), f.family())
                   .arg(f.pointSizeF(), 0, 'f', 2)
                   .arg(f.stretch() > 0 ? f.stretch() : 100)
                   .arg(g.x())
                   .arg(g.y())
                   .arg(g.width())
                   .arg(g.height())
                   .arg(h->isHidden() ? QStringLiteral(" hidden") : QString());
    }
    return out;
}

void asentar() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The controls that differ between two drawings of one window.
void mismoDibujo(const QStringList& a, const QStringList& b) {
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].toStdString(), b[i].toStdString());
}

// A row of a data window at a larger font than designed: a caption beside
// a framed box it names (its text centred on the box's line), and a
// caption too wide for its room before a text box.
struct Fila {
    QWidget ventana;
    elastic::Elastic* c;
    explicit Fila(const QString& cara, double puntos) {
        c = ventana::Contenedor(&ventana, 7200, 1200);
        c->SetWindowFont(cara, puntos);
        ventana::Etiqueta(c, QStringLiteral("Label11"), QStringLiteral("Fecha final periodo contable"), 240, 270, 2880);
        auto* caja = ventana::Etiqueta(c, QStringLiteral("Label2"), QString(), 3240, 240, 1560, 315);
        caja->setFrameShape(QFrame::Panel);
        caja->setAlignment(Qt::AlignCenter);
        ventana::Etiqueta(c, QStringLiteral("Label9"), QStringLiteral("Descuadre"), 4920, 270, 960);
        ventana::Caja(c, QStringLiteral("Text1"), 5880, 240, 1200);
        ventana.show();
        asentar();
    }
};

TEST_F(Letra, UnaFilaSeDibujaIgualVengaDeDondeVenga) {
    for (const char* cara : {"Arial", "DejaVu Serif"}) {
        SCOPED_TRACE(cara);
        for (double puntos : {9.0, 12.0}) {
            SCOPED_TRACE(puntos);
            Fila nueva(QString::fromLatin1(cara), puntos);
            const QStringList una = dibujo(&nueva.ventana);
            // The same window laid out before at another font and size,
            // and again at its own.
            Fila vieja(QString::fromLatin1(cara), puntos == 9 ? 12 : 9);
            const QSize tam = vieja.ventana.size();
            vieja.ventana.resize(1024, 708);
            asentar();
            vieja.ventana.resize(tam);
            vieja.c->SetWindowFont(QString::fromLatin1(cara), puntos);
            asentar();
            mismoDibujo(una, dibujo(&vieja.ventana));
            // Laid out again with nothing changed.
            vieja.c->Relayout();
            asentar();
            mismoDibujo(una, dibujo(&vieja.ventana));
        }
    }
}

// Designed boxes that meet share a row of pixels once rounded: a list
// whose top touches the foot of an option's box is not on the option's
// line, and leaves its text the room up to the next option, laid out once
// or again.
TEST_F(Letra, UnaListaQueSoloTocaElPieDeUnaOpcionNoLaEstrecha) {
    QWidget ventana;
    elastic::Elastic* c = ventana::Contenedor(&ventana, 10800, 1680);
    c->SetWindowFont(QStringLiteral("Arial"), 11);
    auto* opcion = new QRadioButton(QStringLiteral("No Amortizables"), c);
    opcion->setObjectName(QStringLiteral("Option8"));
    c->Place(opcion, 1700, 510, 1800, 255);
    auto* siguiente = new QRadioButton(QStringLiteral("Amortizados"), c);
    siguiente->setObjectName(QStringLiteral("Option9"));
    c->Place(siguiente, 3600, 510, 1700, 255);
    auto* lista = new QComboBox(c);
    lista->setObjectName(QStringLiteral("Combo9"));
    c->Place(lista, 2500, 750, 4800, 315);
    ventana.show();
    asentar();
    ASSERT_LT(opcion->geometry().bottom(), lista->geometry().bottom());
    ASSERT_GE(opcion->geometry().bottom(), lista->geometry().top());
    const QStringList una = dibujo(&ventana);
    // Only condensed as far as the next option asks, never down to the
    // floors the list's corner would force.
    EXPECT_DOUBLE_EQ(opcion->font().pointSizeF(), 11);
    EXPECT_GE(opcion->font().stretch() > 0 ? opcion->font().stretch() : 100, 80);
    c->Relayout();
    asentar();
    mismoDibujo(una, dibujo(&ventana));
}

// The entry editor under the window faces: opened, maximised and given
// back its size, or laid out after another letter size, it draws as it
// opened.
TEST_F(Letra, ElEditorDeAsientosSeDibujaIgualVengaDeDondeVenga) {
    for (const char* cara : {"Arial", "DejaVu Serif"}) {
        SCOPED_TRACE(cara);
        ventanas(QString::fromLatin1(cara), 12);
        Form7& f = forms::form<Form7>();
        f.show();
        asentar();
        const QStringList una = dibujo(&f);
        const QSize tam = f.size();
        f.resize(1024, 708);
        asentar();
        f.resize(tam);
        asentar();
        mismoDibujo(una, dibujo(&f));
        auto* c = f.findChild<elastic::Elastic*>(QStringLiteral("C1Elastic1"));
        ASSERT_NE(c, nullptr);
        const double letra = c->FontSize();
        c->SetWindowFont(c->FontName(), letra + 3);
        asentar();
        c->SetWindowFont(c->FontName(), letra);
        asentar();
        mismoDibujo(una, dibujo(&f));
        forms::unloadAll();
    }
}

}  // namespace
