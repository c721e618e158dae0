// One rule fits a text to a room too narrow for it, for every control that
// shows one: its letters condensed down to 70 % of their width, then made
// smaller down to 6 points; and the controls around a label count where
// they stand, while shown.

#include "platform/elastic.h"
#include "platform/inputs.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QImage>
#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

namespace {

int estirado(const QWidget* w) { return w->font().stretch() > 0 ? w->font().stretch() : 100; }

// Where a one-line label's text ends, as it draws it in its box.
int finDelTexto(const QLabel* l) {
    const QRect r = l->contentsRect();
    const int ancho = l->fontMetrics().horizontalAdvance(l->text());
    const Qt::Alignment a = l->alignment();
    const int desde = a & Qt::AlignRight ? r.right() + 1 - ancho : a & Qt::AlignHCenter ? r.left() + (r.width() - ancho) / 2 : r.left();
    return l->x() + desde + ancho;
}

class Contenedor : public ::testing::Test {
protected:
    void SetUp() override {
        c.SetDesignSize(8000, 3000);
        c.SetWindowFont(QStringLiteral("DejaVu Serif"), 12);
    }
    void muestra() {
        c.show();
        QApplication::processEvents();
    }
    elastic::Elastic c;
};

// A wrapped label's widest word fits its line, condensed first; its other
// words wrap as before, and a label whose words fit keeps its letters.
TEST_F(Contenedor, AWrappedWordWiderThanItsLineIsFittedToIt) {
    auto* estrecha = new QLabel(QStringLiteral("Arrendamiento local negocio"), &c);
    estrecha->setWordWrap(true);
    c.Place(estrecha, 120, 120, 900, 600);
    auto* holgada = new QLabel(QStringLiteral("Operación seguro"), &c);
    holgada->setWordWrap(true);
    c.Place(holgada, 1200, 120, 1800, 600);
    muestra();
    const QFontMetrics fm(estrecha->font());
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("Arrendamiento")), estrecha->contentsRect().width());
    EXPECT_LT(estirado(estrecha), 100);
    EXPECT_EQ(estrecha->geometry().width(), 60);
    EXPECT_EQ(estirado(holgada), 100);
    EXPECT_NEAR(holgada->font().pointSizeF(), 12, 0.01);
}

// The word a closed list shows fits the room its arrow leaves, whichever
// item is chosen; the open list keeps the full letters, and a list the
// user types in is left as it is. A word wider than the room even
// condensed to the floor keeps its letters, cut at its end by the list.
TEST_F(Contenedor, TheWordAClosedListShowsIsFittedToIt) {
    auto* modo = new QComboBox(&c);
    modo->addItems({QStringLiteral("FIJA"), QStringLiteral("VARIABLE"), QStringLiteral("DEL DIA")});
    auto* grupo = new QComboBox(&c);
    grupo->addItem(QStringLiteral("PROVEEDORES DE INMOVILIZADO A L/PLAZO, PARTES VINCULADAS"));
    c.Place(grupo, 1800, 120, 2760, 315);
    c.Place(modo, 120, 120, 1380, 315);
    auto* escrita = new QComboBox(&c);
    escrita->setEditable(true);
    escrita->addItem(QStringLiteral("Concepto muy largo del asiento"));
    c.Place(escrita, 120, 600, 1380, 315);
    muestra();
    QStyleOptionComboBox opt;
    opt.initFrom(modo);
    const int campo = modo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, modo).width();
    for (int i : {1, 2, 0}) {
        modo->setCurrentIndex(i);
        SCOPED_TRACE(modo->currentText().toStdString());
        EXPECT_LE(modo->fontMetrics().horizontalAdvance(modo->currentText()), campo - 2);
        EXPECT_EQ(estirado(modo->view()), 100);
        EXPECT_NEAR(modo->view()->font().pointSizeF(), 12, 0.01);
    }
    EXPECT_NEAR(modo->font().pointSizeF(), 12, 0.01);  // "FIJA" fits at full size
    EXPECT_EQ(estirado(modo), 100);
    EXPECT_NEAR(escrita->font().pointSizeF(), 12, 0.01);
    EXPECT_EQ(estirado(escrita), 100);
    EXPECT_NEAR(grupo->font().pointSizeF(), 12, 0.01);
    EXPECT_EQ(estirado(grupo), 70);
    if (qEnvironmentVariableIsSet("LETRA_GRAB")) c.grab().save(QStringLiteral("/tmp/letra-listas.png"));
}

// A caption stops at the next control on its line, also one standing within
// its own box; a frame it stands on is no neighbour, nor is a control on
// another line.
TEST_F(Contenedor, ACaptionStopsAtTheNextControlOnItsLine) {
    auto* marco = new QGroupBox(&c);
    c.Place(marco, 60, 60, 7800, 1500);
    auto* rotulo = new QLabel(QStringLiteral("Declaración complementaria"), &c);
    c.Place(rotulo, 120, 300, 6050, 255);
    auto* vecino = new QLabel(QStringLiteral("Nº de justificante"), &c);
    c.Place(vecino, 3000, 300, 1500, 255);
    auto* debajo = new QLabel(QStringLiteral("Declaración complementaria"), &c);
    c.Place(debajo, 120, 900, 6050, 255);
    auto* otro = new QLineEdit(&c);
    c.Place(otro, 3000, 1200, 1500, 285);
    muestra();
    EXPECT_LE(finDelTexto(rotulo), vecino->x());
    EXPECT_LT(estirado(rotulo), 100);
    EXPECT_GE(rotulo->width(), 403);  // its box as designed
    EXPECT_EQ(estirado(debajo), 100);
    EXPECT_NEAR(debajo->font().pointSizeF(), 12, 0.01);
}

// A text that fits its designed box at the letters the container gives it
// keeps them, condensed no more than that: an option whose box reaches the
// row below, where a list stands under its text; a caption whose box ends
// where the next box begins; a label whose frame a style sheet draws,
// measured as it draws it; and a caption beside a label whose box reaches
// its line where the label's text does not.
TEST_F(Contenedor, ATextThatFitsItsBoxKeepsItsLetters) {
    c.SetWindowFont(QStringLiteral("Arial"), 9);
    auto* opcion = new QRadioButton(QStringLiteral("No Amortizables"), &c);
    c.Place(opcion, 1700, 510, 1800, 255);
    auto* lista = new QComboBox(&c);
    c.Place(lista, 2500, 750, 4800, 315);
    const int desdeAncho = (QFontMetrics(letra(9)).horizontalAdvance(QStringLiteral("Desde")) + 2) * 15;
    auto* desde = new QLabel(QStringLiteral("Desde"), &c);
    c.Place(desde, 240, 1200, desdeAncho, 255);
    auto* caja = new QLineEdit(&c);
    c.Place(caja, 240 + desdeAncho, 1200, 1200, 285);
    auto* pantalla = new QLabel(QStringLiteral("0"), &c);
    const QString css = QStringLiteral("background: #eef5e6; padding-right: 4px;");
    pantalla->setFrameShape(QFrame::Panel);
    pantalla->setStyleSheet(css);
    QLabel medida(QStringLiteral("0"));
    medida.setFrameShape(QFrame::Panel);
    medida.setStyleSheet(css);
    medida.setFont(letra(14));
    medida.ensurePolished();
    c.Place(pantalla, 240, 1800, 3960, medida.sizeHint().height() * 15, 14);
    auto* nota = new QLabel(QStringLiteral("Una nota corta"), &c);
    nota->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    c.Place(nota, 4500, 1200, 2400, 900);
    auto* junto = new QRadioButton(QStringLiteral("Año completo (2010)"), &c);
    c.Place(junto, 3700, 1800, 2400, 255);
    muestra();
    const std::pair<QWidget*, double> casos[] = {{opcion, 9}, {desde, 9}, {pantalla, 14}, {junto, 9}};
    for (const auto& [w, puntos] : casos) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_NEAR(w->font().pointSizeF(), puntos, 0.01);
        EXPECT_EQ(estirado(w), 100);
    }
    EXPECT_LE(desde->geometry().right(), caja->x());
}

// The columns a line edit's text is drawn in, within its frame (first,
// last; last < first when nothing is drawn).
std::pair<int, int> tinta(QLineEdit& e) {
    QImage img(e.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    e.render(&img);
    int desde = img.width(), hasta = -1;
    for (int x = 2; x < img.width() - 2; ++x)
        for (int y = 2; y < img.height() - 2; ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                desde = std::min(desde, x);
                hasta = std::max(hasta, x);
            }
    return {desde, hasta};
}

// Whether a line edit of the box's size draws the whole text in the font
// f: as wide as in a box with room to spare, and within its frame.
bool dibujaEntero(const QLineEdit* caja, const QFont& f) {
    QLineEdit ancha, igual;
    for (QLineEdit* e : {&ancha, &igual}) {
        e->setFont(f);
        e->setAlignment(caja->alignment());
        e->setText(caja->text());
        e->setCursorPosition(0);
    }
    ancha.resize(600, caja->height());
    igual.resize(caja->size());
    const auto [a0, a1] = tinta(ancha);
    const auto [i0, i1] = tinta(igual);
    return a1 >= a0 && i1 - i0 == a1 - a0;
}

// A box fitted to hold its value draws it whole, at the letters the
// container gives it wherever condensing to the floor makes it fit there,
// and smaller only where even that is too wide: a template line's code, a
// budget's year, a return's mark and period, and a date in a box too
// narrow for it, at the four window fonts.
TEST_F(Contenedor, AFittedValueKeepsItsLettersWhereCondensingMakesItFit) {
    struct Caja {
        const char* valor;
        int ancho;  // twips
        bool centrada;
    };
    const Caja cajas[] = {{"001", 600, true}, {"101", 600, false}, {"2026", 700, false},
                          {"X", 400, false},  {"4T", 400, false},  {"17/12/2026", 600, false}};
    struct Fuente {
        const char* cara;
        double puntos;
    };
    for (const auto& [cara, puntos] : {Fuente{"Arial", 9}, Fuente{"Arial", 12}, Fuente{"DejaVu Serif", 9},
                                       Fuente{"DejaVu Serif", 12}}) {
        elastic::Elastic c;
        c.SetDesignSize(6000, 600);
        c.SetWindowFont(QString::fromLatin1(cara), puntos);
        std::vector<QLineEdit*> lineas;
        int x = 60;
        for (const Caja& k : cajas) {
            auto* e = new QLineEdit(&c);
            if (k.centrada) e->setAlignment(Qt::AlignCenter);
            c.Place(e, x, 120, k.ancho, 315);
            elastic::SetHoldsText(e);
            e->setText(QString::fromLatin1(k.valor));
            e->setCursorPosition(0);
            lineas.push_back(e);
            x += k.ancho + 60;
        }
        c.show();
        QApplication::processEvents();
        for (QLineEdit* e : lineas) {
            SCOPED_TRACE(std::string(cara) + " " + std::to_string(int(puntos)) + " \"" + e->text().toStdString() + "\"");
            QFont dada(QString::fromLatin1(cara));
            dada.setPointSizeF(puntos);
            EXPECT_TRUE(dibujaEntero(e, e->font())) << e->font().pointSizeF() << " pt " << estirado(e) << " %";
            QFont condensada = dada;
            condensada.setStretch(70);
            if (dibujaEntero(e, condensada)) {
                EXPECT_NEAR(e->font().pointSizeF(), puntos, 0.01) << estirado(e) << " %";
            } else {
                EXPECT_LT(e->font().pointSizeF(), puntos);
                EXPECT_EQ(estirado(e), 70);
            }
        }
        // The code, the mark and the year keep their letters at every font.
        for (int i : {0, 2, 3}) EXPECT_NEAR(lineas[i]->font().pointSizeF(), puntos, 0.01) << lineas[i]->text().toStdString();
    }
}

// A control shown for a moment over the others (an open list, a help
// button) leaves the texts around it as they are; shown for good, the same
// control is a neighbour.
TEST_F(Contenedor, AControlShownForAMomentLeavesTheTextsAlone) {
    auto* rotulo = new QLabel(QStringLiteral("(0) - Capital"), &c);
    rotulo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    c.Place(rotulo, 3000, 1200, 2000, 255);
    auto* etiqueta = new QLabel(QStringLiteral("Fin"), &c);
    c.Place(etiqueta, 600, 900, 600, 255);
    auto* lista = new QLabel(&c);  // an open list beside the caption
    c.Place(lista, 4300, 600, 1800, 1500);
    lista->hide();
    auto* ayuda = new QPushButton(QStringLiteral("¿Para qué sirve?"), &c);
    c.Place(ayuda, 60, 1000, 1500, 300);
    ayuda->hide();
    muestra();
    const double p1 = rotulo->font().pointSizeF(), p2 = etiqueta->font().pointSizeF();
    const QRect g2 = etiqueta->geometry();
    for (bool momento : {false, true}) {
        SCOPED_TRACE(momento);
        elastic::SetPassing(lista, momento);
        elastic::SetPassing(ayuda, momento);
        lista->show();
        ayuda->show();
        QApplication::processEvents();
        EXPECT_EQ(rotulo->font().pointSizeF() == p1 && estirado(rotulo) == 100, momento);
        EXPECT_EQ(etiqueta->font().pointSizeF() == p2 && etiqueta->geometry() == g2, momento);
        lista->hide();
        ayuda->hide();
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(rotulo->font().pointSizeF(), p1);
        EXPECT_DOUBLE_EQ(etiqueta->font().pointSizeF(), p2);
    }
}

// A control marked as showing the user's data is cut by its box in width:
// its letters are neither condensed nor made smaller, and its box does not
// grow wider; it is as high as its line.
TEST_F(Contenedor, AUsersTextIsCutByItsBox) {
    auto* texto = new QLabel(QStringLiteral("Llamar al gestor por la declaración del trimestre y el pago"), &c);
    c.Place(texto, 1335, 600, 3000, 255);
    muestra();
    ASSERT_LT(estirado(texto), 100);  // a caption would be fitted
    elastic::SetUserText(texto);
    QApplication::processEvents();
    EXPECT_EQ(estirado(texto), 100);
    EXPECT_NEAR(texto->font().pointSizeF(), 12, 0.01);
    // Cut in width, never in height: its line, taller at 12 points than the
    // box, is whole.
    EXPECT_EQ(texto->geometry().topLeft(), QPoint(89, 40));
    EXPECT_EQ(texto->width(), 200);
    EXPECT_GT(texto->height(), 17);
    EXPECT_GE(texto->height(), texto->sizeHint().height());
    texto->setText(QStringLiteral("Otro texto más largo que la caja en la que se muestra al usuario"));
    QApplication::processEvents();
    EXPECT_EQ(estirado(texto), 100);
    EXPECT_EQ(texto->width(), 200);
}

// A text box not being typed in shows its text from the first character:
// when set by code, and once the focus leaves it, whatever was typed last.
TEST(Cajas, ABoxNotBeingTypedInShowsItsTextFromTheStart) {
    QWidget w;
    auto* nif = new inputs::TextBox(&w);
    nif->setGeometry(0, 0, 40, 20);
    auto* importe = new inputs::AmountBox(&w);
    importe->setGeometry(0, 30, 40, 20);
    auto* fecha = new inputs::DateBox(&w);
    fecha->setGeometry(0, 60, 30, 20);
    auto* otra = new QLineEdit(&w);
    otra->setGeometry(0, 90, 40, 20);
    w.show();
    w.activateWindow();
    otra->setFocus();
    QApplication::processEvents();
    nif->setText(QStringLiteral("B12345678"));
    importe->SetValue(123456789.5);
    fecha->SetValue(QDate(2026, 12, 17));
    for (QLineEdit* b : std::initializer_list<QLineEdit*>{nif, importe, fecha}) {
        SCOPED_TRACE(b->metaObject()->className());
        EXPECT_EQ(b->cursorPosition(), 0);
        b->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(b->hasFocus());
        b->end(false);
        otra->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(b->cursorPosition(), 0);
    }
}

// The same for a plain line edit and an editable list; and a caret that
// code put at the end while the box was not typed in is there again when
// code gives the box the focus, while Tab still offers the whole text.
TEST(Cajas, EveryLineShowsItsStartAndGetsItsCaretBack) {
    QWidget w;
    auto* carpeta = new QLineEdit(&w);
    carpeta->setGeometry(0, 0, 60, 20);
    auto* concepto = new QComboBox(&w);
    concepto->setEditable(true);
    concepto->setGeometry(0, 30, 60, 20);
    auto* otra = new QLineEdit(&w);
    otra->setGeometry(0, 60, 40, 20);
    w.show();
    w.activateWindow();
    for (int i = 0; i < 50 && QApplication::activeWindow() != &w; ++i) QApplication::processEvents();
    otra->setFocus();
    const QString largo = QStringLiteral("/home/usuario/Documentos/Contabilidad/Norvalta");
    carpeta->setText(largo);
    concepto->setEditText(largo);
    for (QLineEdit* l : {carpeta, concepto->lineEdit()}) {
        SCOPED_TRACE(l == carpeta ? "line edit" : "editable list");
        QWidget* caja = l == carpeta ? static_cast<QWidget*>(carpeta) : concepto;
        EXPECT_EQ(l->cursorPosition(), 0);
        caja->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(l->selectedText(), largo);
        l->end(false);
        otra->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(l->cursorPosition(), 0);
        l->setText(l->text());  // a handler setting the same text again
        EXPECT_EQ(l->cursorPosition(), 0);
        l->setCursorPosition(5);
        EXPECT_EQ(l->cursorPosition(), 0);
        caja->setFocus();
        EXPECT_EQ(l->cursorPosition(), 5);
        otra->setFocus();
    }
}

}  // namespace
