/*
 * Builds a six-page tutorial window from a static table of texts and keeps it above the other
 * windows. The constructor creates all the pages at once in one layout and leaves the first one
 * visible; the buttons then turn pages through Mostrar, which just switches visibility. No page
 * number is stored, so Pagina reads it back from the widgets. A click on a help link reaches
 * eventFilter, which takes the help topic from a property of the label. Form1's Ayudante flag,
 * when that form is loaded, is set at construction and cleared on closing and on destruction.
 */
#include "board/Form66.h"

#include "platform/help.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/forms.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <vector>

namespace {

// The text of one page. The pointers refer to string literals, so nothing has to be freed. The
// constructor dereferences entrada and enlace to see whether they are empty, so an absent text
// must be "" and not a null pointer.
struct Hoja {
    const char* titulo;
    const char* entrada;  // "" when none
    std::vector<const char*> pasos;
    const char* enlace;   // "" on the last page
    int contexto;
};

// The table is built on the first call and shared afterwards. The constructor indexes it from 0 to
// kPaginas - 1 without a check, so adding or removing a page here means changing kPaginas, and
// also the tests on pages 2 and 5 there.
const std::vector<Hoja>& paginas() {
    static const std::vector<Hoja> p = {
        {"Conozca las cuentas", "",
         {"Si no ve las imágenes, haga clic en el fondo de la pantalla principal.",
          "Haga clic en las imágenes para ver la lista de subcuentas de cada una.",
          "Las subcuentas nuevas se añaden en el menú Gestión Contable - Gestión de Cuentas.",
          "Cada subcuenta pertenece a una cuenta y puede crear todas las que quiera. Se trabaja siempre con "
          "subcuentas."},
         "Ver en la Ayuda: Guía de iniciación", 1520},
        {"Hacer un asiento", "Un gasto pagado con un cheque: el dinero sale del banco y va al gasto.",
         {"Haga clic en la imagen de Cuentas y Efectivo: se abre su lista.",
          "Pulse la subcuenta de la que sale el dinero y, sin soltarla, arrástrela a la imagen de Gastos: se abre "
          "su lista; suéltela sobre el gasto.",
          "Para llegar a la subcuenta de destino, pulse la tecla de su inicial mientras arrastra sobre la imagen, "
          "o deje el puntero sobre las flechas."},
         "Ver en la Ayuda: Subcuentas", 1940},
        {"Hacer un asiento", "Seguimos con el mismo gasto.",
         {"Se abre la ventana de contabilizar: escriba la fecha, el concepto y el importe y pulse Aceptar dos veces.",
          "Tras el primer Aceptar aún puede corregir la fecha, el concepto o el importe antes del segundo.",
          "El asiento aparece entonces en el Diario, en la lista de Ingresos y Gastos, en los Ingresos y Gastos "
          "mensuales, etc."},
         "Ver en la Ayuda: \"Asiento, hacer un\"", 1110},
        {"Contabilizar un Ingreso", "Un ingreso cobrado en efectivo: el dinero va de Ingresos a Cuentas y Efectivo.",
         {"Haga clic en la imagen de Ingresos; si hace falta, aparte esta ventana.",
          "Pulse la subcuenta del ingreso y arrástrela a Cuentas y Efectivo: se abre su lista.",
          "Suéltela sobre la subcuenta de caja, con el puntero encima de la subcuenta.",
          "Escriba la fecha, el concepto y el importe y pulse Aceptar dos veces."},
         "Ver en la Ayuda: Asiento de apertura", 1100},
        {"Contabilizar dos Gastos", "Dos gastos pagados con un solo cheque del banco.",
         {"Haga clic en la imagen de Cuentas y Efectivo.",
          "Arrastre la subcuenta del banco al primer gasto, escriba la fecha, el concepto y el importe y pulse "
          "Aceptar una vez.",
          "Arrastre desde la misma subcuenta del banco al segundo gasto, escriba su importe y pulse Aceptar dos "
          "veces: el asiento queda contabilizado."},
         "Ver: Asientos con más de dos apuntes", 1120},
        {"Ayuda", "",
         {"La ayuda se abre con el último botón de la derecha de la barra de herramientas.",
          "En su pestaña Contenido se explica todo el programa.",
          "Pulse F1 en cualquier parte del programa para ver la ayuda de esa parte."},
         "", 0},
    };
    return p;
}

// Makes a label owned by padre; the caller still has to put it in a layout. Word wrap is needed
// because the window has a fixed width, and a long step would otherwise be cut off.
QLabel* texto(QWidget* padre, const QString& t, const QColor& color, bool negrita = false) {
    auto* l = new QLabel(t, padre);
    l->setWordWrap(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    if (negrita) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A child widget does not paint its own Window colour by default, so the palette alone would
// change nothing without autoFillBackground.
void colorDeFondo(QWidget* w, const QColor& c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// Does nothing when the main form is not loaded, so the tutorial can be destroyed after it.
void ayudante(bool abierto) {
    if (forms::isLoaded<Form1>()) forms::form<Form1>().Ayudante = abierto;
}

}  // namespace

Form66::Form66(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Ayuda para empezar a contabilizar"));
    setObjectName(QStringLiteral("Form66"));
    // Qt::Window keeps this a window of its own even when a parent is given.
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    QFont f(QStringLiteral("Arial"), 8);
    setFont(f);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    const QColor azul(0x00, 0x00, 0xFF), azulOscuro(0x00, 0x00, 0x80), rojo(0xFF, 0x00, 0x00);
    const auto& ps = paginas();
    const QSize boton(window::ToPixels(1092), window::ToPixels(275));
    for (int k = 0; k < kPaginas; ++k) {
        // The arrays of the class hold plain pointers: Qt's parent-child ownership deletes each
        // page together with its labels and buttons.
        const Hoja& pg = ps[size_t(k)];
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("Picture1(%1)").arg(k));
        colorDeFondo(page, QColor(0xC0, 0xFF, 0xC0));  // &H00C0FFC0&
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 6);
        Label1[k] = texto(page, QString::fromUtf8(pg.titulo), azul, true);
        Label1[k]->setObjectName(QStringLiteral("Label1(%1)").arg(k));
        colorDeFondo(Label1[k], QColor(0xC0, 0xC0, 0xFF));  // &H00FFC0C0&
        Label1[k]->setContentsMargins(8, 4, 8, 4);
        v->addWidget(Label1[k]);
        auto* cuerpo = new QGridLayout;
        cuerpo->setContentsMargins(8, 2, 8, 2);
        cuerpo->setVerticalSpacing(4);
        int fila = 0;
        // Page 5 is general advice and not a sequence, so its lines go unnumbered and in dark
        // blue.
        const bool oscuro = k == 5;
        // The introduction spans both columns and uses up row 0. Without one, fila stays 0 and the
        // first step takes that row.
        if (*pg.entrada) cuerpo->addWidget(texto(page, QString::fromUtf8(pg.entrada), azulOscuro), fila++, 0, 1, 2);
        // Page 1 has three steps, so the three of page 2 are numbered 4) to 6). The 4 has to
        // follow any change in the number of steps on page 1.
        int n = k == 2 ? 4 : 1;  // page 2 goes on with the steps of page 1
        for (const char* paso : pg.pasos) {
            // The number and its text share a row, so fila advances with the text alone, after
            // both are placed.
            if (k < 5) cuerpo->addWidget(texto(page, QStringLiteral("%1)").arg(n++), azul, true), fila, 0, Qt::AlignTop);
            cuerpo->addWidget(texto(page, QString::fromUtf8(paso), oscuro ? azulOscuro : QColor(Qt::black)), fila++, 1);
        }
        cuerpo->setColumnStretch(1, 1);
        v->addLayout(cuerpo);
        v->addStretch(1);
        auto* pie = new QHBoxLayout;
        pie->setContentsMargins(8, 0, 8, 0);
        // Label4[k] stays null on a page without a link, here page 5, so code that uses the array
        // must test for it.
        if (*pg.enlace) {
            Label4[k] = texto(page, QString::fromUtf8(pg.enlace), rojo);
            Label4[k]->setObjectName(QStringLiteral("Label4(%1)").arg(k));
            Label4[k]->setCursor(Qt::PointingHandCursor);
            // QLabel has no clicked signal, so the window watches the label's mouse events itself.
            // The property set below carries the help topic and also marks the label as a link for
            // eventFilter.
            Label4[k]->installEventFilter(this);
            Label4[k]->setProperty("contexto", pg.contexto);
            pie->addWidget(Label4[k]);
        }
        pie->addStretch(1);
        // Page 0 has nothing before it. The array is therefore shifted by one: the button on page
        // 1 is Command2[0] and the one on page 5 is Command2[4].
        if (k > 0) {
            auto* b = new QPushButton(QStringLiteral("&Anterior"), page);
            b->setObjectName(QStringLiteral("Command2(%1)").arg(k - 1));
            b->setFixedSize(boton);
            connect(b, &QPushButton::clicked, this, [this, k] { Mostrar(k - 1); });
            Command2[k - 1] = b;
            pie->addWidget(b);
        }
        // The last page gets the closing button in the same place, so Command1 has an entry for
        // each page and no click can ask for page 6.
        auto* b = new QPushButton(k < 5 ? QStringLiteral("&Siguiente") : QStringLiteral("&Finalizar"), page);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(k));
        b->setFixedSize(boton);
        if (k < 5)
            connect(b, &QPushButton::clicked, this, [this, k] { Mostrar(k + 1); });
        else
            connect(b, &QPushButton::clicked, this, &Form66::close);
        Command1[k] = b;
        pie->addWidget(b);
        v->addLayout(pie);
        Picture1[k] = page;
        raiz->addWidget(page);
        // All pages sit in the same vertical layout, which gives no room to hidden widgets; with
        // two visible they would share the window's height.
        page->setVisible(k == 0);
    }
    // The designed size on every page: a page never widens or heightens the
    // window, its texts wrap to it.
    setFixedSize(window::ToPixels(4470), window::ToPixels(3690));
    move(0, 0);
    ayudante(true);
}

// Covers a window destroyed without being closed; after a close it repeats the same assignment
// without effect.
Form66::~Form66() { ayudante(false); }

int Form66::Pagina() const {
    // isHidden is used and not isVisible, because a page of a window not yet shown is not visible
    // either. Right after construction this gives 0, while a test on isVisible would give -1.
    for (int k = 0; k < kPaginas; ++k)
        if (!Picture1[k]->isHidden()) return k;
    return -1;
}

void Form66::Mostrar(int pagina) {
    // A number outside 0 to 5 leaves the current page as it is. Without this test, Mostrar(6)
    // would match no page and hide them all.
    if (pagina < 0 || pagina >= kPaginas) return;
    for (int k = 0; k < kPaginas; ++k) Picture1[k]->setVisible(k == pagina);
}

// Acts on the release of the mouse button over a link. Returning true ends the handling of that
// event; everything else goes on to the base class.
bool Form66::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease && o->property("contexto").isValid()) {
        help::ShowHelp(QString::fromLatin1(help::kHelpPro), o->property("contexto").toInt());
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// By default, closing a Qt window just hides it and the destructor may run much later, so the flag
// is cleared here too.
void Form66::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    ayudante(false);
}
