/*
 * Common window of the tax returns, with buttons beside a page that scrolls inside a viewport,
 * plus helpers for dialogs that ask for a period. The field builders place boxes on C1Elastic1 and
 * record them in campos_ by name, which is how a refused check finds the box to focus. Presenta
 * runs the checks and then the delivery; Entrega builds the record, writes it and has the agency's
 * program validate it. Dimensiona lays out the viewport and the scroll bar, whose value then moves
 * the page. Identificacion has to build its boxes before LeerIdentificacion reads them.
 */
#include "tax/VentanaModelo.h"

#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "tax/Agencia.h"
#include "tax/Teclas.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The digits rule without its beeps.
void DigitosMudo(int& k) {
    // Silent counterpart of teclas::Digitos, used by rule 'S' in Texto. Codes 0 to 9 pass, so
    // Backspace (8) keeps working.
    if (!((k >= '0' && k <= '9') || (k >= 0 && k <= 9))) k = 0;
}

}  // namespace

void PeriodoDelEjercicio(inputs::DatePicker* desde, inputs::DatePicker* hasta) {
    desde->SetValue(Module1::InicioEjercicio);
    hasta->SetValue(Module1::FinEjercicio);
}

// Runs as the recount step handed to RecontarVentana. The dates go back to the whole financial
// year when either is invalid or FechasDelEjercicio returns true; ademas runs afterwards, so it
// already sees the corrected dates.
vinculo::Recuento PeriodoAlDia(QWidget* dialogo, inputs::DatePicker* desde, inputs::DatePicker* hasta,
                               const std::function<void()>& ademas) {
    return vinculo::RecontarVentana(dialogo, [&] {
        QDate d = desde->Value(), h = hasta->Value();
        if (!d.isValid() || !h.isValid() || vinculo::FechasDelEjercicio(d, h)) PeriodoDelEjercicio(desde, hasta);
        if (ademas) ademas();
    });
}

// Fills in the year's dates and chains the Enter key: start date, end date, accept button. Setting
// k to 0 uses up the Enter, so the date box does not handle it as well.
void Periodo(inputs::DatePicker* desde, inputs::DatePicker* hasta, QWidget* aceptar) {
    PeriodoDelEjercicio(desde, hasta);
    desde->KeyPress = [hasta](int& k) {
        if (k == 13) { k = 0; hasta->setFocus(); }
    };
    hasta->KeyPress = [aceptar](int& k) {
        if (k == 13) { k = 0; aceptar->setFocus(); }
    };
}

// Lays the three buttons in a row, paso apart: with left 100 and paso 1300 they start at 100, 1400
// and 2700. Help and cancel are connected here; accept is handed back unconnected for the caller
// to wire.
void Botones(QWidget* dialogo, elastic::Elastic* c, int left, int top, int paso, const char* ayuda, int contexto,
             QPushButton*& aceptar, QPushButton*& help, QPushButton*& cancelar) {
    aceptar = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), left, top, 1212, 372);
    help = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), left + paso, top, 1212, 372);
    cancelar = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Cancelar"), left + 2 * paso, top, 1212, 372);
    // Converted to a QString so that the lambda owns its copy and does not depend on how long the
    // caller's pointer lives.
    const QString fichero = QString::fromLatin1(ayuda);
    QObject::connect(help, &QPushButton::clicked, dialogo, [fichero, contexto] { help::ShowHelp(fichero, contexto); });
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, &QWidget::close);
}

void PonImporte(inputs::AmountBox* b, const agencia::Importe& v) {
    if (v) b->SetValue(*v);
    else b->SetNull();
}

// Keeps an empty box apart from one holding 0, the counterpart of PonImporte; Registro::casilla
// and the checks depend on that difference.
agencia::Importe DeImporte(const inputs::AmountBox* b) {
    if (b->ValueIsNull()) return std::nullopt;
    return b->Value();
}

// Creates the buttons, the viewport and an empty page; fields are added afterwards through the
// builders. Command1 is not connected here, so what it does has to be attached elsewhere.
VentanaModelo::VentanaModelo(const Diseno& d, QWidget* parent)
    : QWidget(parent, Qt::Window), anchoVista_(d.anchoVista), anchoPagina_(d.anchoPagina), barraDentro_(d.barraDentro),
      ayuda_(QString::fromLatin1(d.ayuda)), contexto_(d.contexto) {
    setObjectName(QString::fromLatin1(d.nombre));
    setWindowTitle(QString::fromUtf8(d.titulo));
    C1Elastic2 = ventana::Contenedor(this, d.ancho, d.alto, QStringLiteral("C1Elastic2"));
    auto* w = C1Elastic2;
    Label62 = ventana::Etiqueta(w, QStringLiteral("Label62"), QStringLiteral("Puede modificar o completar todos los campos del modelo"),
                                120, 600, 2175, 855);
    Label62->setWordWrap(true);
    Label62->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Command1 = ventana::Boton(w, QStringLiteral("Command1"), QStringLiteral("&Imprimir Borrador"), 240, 1680, 1935, 372);
    Command2 = ventana::Boton(w, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 240, d.topAyuda, 1935, 372);
    Command3 = ventana::Boton(w, QStringLiteral("Command3"), QStringLiteral("&Salir"), 240, d.topAyuda + 480, 1935, 372);

    // The viewport and the scroll bar follow the window (Dimensiona); the page
    // inside keeps its designed size.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    C1Elastic1 = new elastic::Elastic(Picture1);
    C1Elastic1->setObjectName(QStringLiteral("C1Elastic1"));
    C1Elastic1->ApplyWindowFont();
    C1Elastic1->SetDesignSize(d.anchoPagina, d.altoPagina);
    C1Elastic1->setAutoFillBackground(true);
    // The bar's parent decides its coordinates: inside Picture1 they count from the viewport,
    // otherwise from the window. Dimensiona makes the same distinction.
    VScroll1 = new QScrollBar(Qt::Vertical, barraDentro_ ? Picture1 : static_cast<QWidget*>(this));
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setSingleStep(window::ToPixels(100));
    VScroll1->setPageStep(window::ToPixels(d.pasoPagina));
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { C1Elastic1->move(0, -v); });

    connect(Command2, &QPushButton::clicked, this, &VentanaModelo::Command2_Click);
    // Brought forward after a switch, the return of another year or company
    // closes and says so: it never shows what is no longer open.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return vinculo::Cerrar(this); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    // The signal comes from the whole application, so focus outside this page is ignored. Passing
    // this as context ends the connection when the window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        if (ahora && C1Elastic1->isAncestorOf(ahora)) Muestra(ahora);
    });
    Dimensiona();
}

// Starts null rather than at 0, so an untouched box reads back as empty through DeImporte.
inputs::AmountBox* VentanaModelo::Importe(const QString& nombre, int left, int top, int width, double min, double max) {
    auto* b = new inputs::AmountBox(C1Elastic1);
    b->setObjectName(nombre);
    b->SetRange(min, max);
    b->SetNull();
    // Zeroes Up and Down so that the arrow keys do not reach the amount box.
    b->KeyDown = [](int& k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_Up || k == Qt::Key_Down) k = 0;
    };
    C1Elastic1->Place(b, left, top, width, kAlto);
    elastic::SetHoldsText(b);
    campos_.insert(nombre, b);
    return b;
}

// Rule 'U' raises the text when the box loses the focus, so small letters can stand in it until
// then; the other rules act on each key as it is typed. A largo of 0 sets no limit, and an unknown
// rule letter leaves the box unfiltered.
inputs::TextBox* VentanaModelo::Texto(const QString& nombre, int left, int top, int width, int largo, char regla) {
    inputs::TextBox* t = ventana::Caja(C1Elastic1, nombre, left, top, width, kAlto);
    if (largo > 0) t->SetMaxLength(largo);
    switch (regla) {
    case 'U': t->LostFocus = [t] { t->setText(t->text().toUpper()); }; break;
    case 'N': t->KeyPress = teclas::Nombre; break;
    case 'L': t->KeyPress = teclas::Letras; break;
    case 'X': t->KeyPress = teclas::Marca; break;
    case 'D': t->KeyPress = teclas::Digitos; break;
    case 'S': t->KeyPress = DigitosMudo; break;
    default: break;
    }
    // A mark and a box of digits hold a value, whole at any window font.
    if (regla == 'X' || regla == 'D' || regla == 'S') elastic::SetHoldsText(t);
    // The name is the key under which Campo looks the box up, so it has to match the field name a
    // Fallo carries, such as "TDBText5(1)".
    campos_.insert(nombre, t);
    return t;
}

// Builds the heading block and returns the first free top below it, 120 + 5 * kPaso, for the
// caller to continue from.
int VentanaModelo::Identificacion(const QString& titulo, const QString& apellidos, int largoNombre, int anchoNombre) {
    int y = 120;
    Etiqueta(titulo, 120, y, 4200, true);
    Etiqueta(QStringLiteral("Ejercicio"), 4500, y, 800);
    TDBNL2 = Numero(QStringLiteral("TDBNL2"), 5400, y, 800, 4);
    Etiqueta(QStringLiteral("Periodo"), 6450, y, 700);
    TDBT3 = Texto(QStringLiteral("TDBT3"), 7200, y, 500, 2, 'U');
    y += 2 * kPaso;
    Etiqueta(QStringLiteral("N.I.F."), 120, y, 700);
    TDBT4 = Texto(QStringLiteral("TDBT4"), 900, y, 1300, 9, 'U');
    for (QWidget* w : std::initializer_list<QWidget*>{TDBT3, TDBT4}) elastic::SetHoldsText(w);
    y += kPaso;
    Etiqueta(apellidos, 120, y, 2200);
    TDBT5[0] = Texto(QStringLiteral("TDBT5(0)"), 2400, y, 4200, 30, 'N');
    y += kPaso;
    Etiqueta(QStringLiteral("Nombre"), 120, y, 2200);
    TDBT5[1] = Texto(QStringLiteral("TDBT5(1)"), 2400, y, anchoNombre, largoNombre, 'N');
    return y + kPaso;
}

inputs::NumberBox* VentanaModelo::Numero(const QString& nombre, int left, int top, int width, int largo) {
    auto* n = new inputs::NumberBox(C1Elastic1);
    n->setObjectName(nombre);
    n->setMaxLength(largo);
    C1Elastic1->Place(n, left, top, width, kAlto);
    elastic::SetHoldsText(n);
    campos_.insert(nombre, n);
    return n;
}

QLabel* VentanaModelo::Etiqueta(const QString& texto, int left, int top, int width, bool negrita) {
    // Set 30 lower than the given top, so callers pass one top for a label and its box.
    return ventana::Etiqueta(C1Elastic1, QString(), texto, left, top + 30, width, 255, negrita);
}

// The maximum lengths 4, 4, 2 and 10 agree with Cuenta::largo; change one without the other and a
// fully typed account could be refused as short.
void VentanaModelo::CuentaBanco(int i, int top) {
    Etiqueta(QStringLiteral("Entidad"), 600, top, 700);
    TDBText5[i] = Texto(QStringLiteral("TDBText5(%1)").arg(i), 1300, top, 600, 4, 'D');
    Etiqueta(QStringLiteral("Sucursal"), 2000, top, 800);
    TDBText6[i] = Texto(QStringLiteral("TDBText6(%1)").arg(i), 2800, top, 600, 4, 'D');
    Etiqueta(QStringLiteral("DC"), 3500, top, 300);
    TDBText7[i] = Texto(QStringLiteral("TDBText7(%1)").arg(i), 3850, top, 400, 2, 'D');
    Etiqueta(QStringLiteral("Número de cuenta"), 4400, top, 1500);
    TDBText8[i] = Texto(QStringLiteral("TDBText8(%1)").arg(i), 5950, top, 1400, 10, 'D');
}

void VentanaModelo::FormaPago(int top) {
    Etiqueta(QStringLiteral("Forma de pago:"), 120, top, 1400);
    Etiqueta(QStringLiteral("En efectivo"), 1600, top, 1000);
    TDBText1 = Texto(QStringLiteral("TDBText1"), 2650, top, 300, 1, 'X');
    Etiqueta(QStringLiteral("Adeudo en cuenta"), 3200, top, 1500);
    TDBText2 = Texto(QStringLiteral("TDBText2"), 4750, top, 300, 1, 'X');
    // Index 1 is the payment account, the one ComprobarPago names in its refusals.
    CuentaBanco(1, top + kPaso);
}

void VentanaModelo::LugarFecha(int top, char reglaLugar, int largoMes) {
    Etiqueta(QStringLiteral("Lugar y fecha"), 120, top, 1400);
    TDBText3 = Texto(QStringLiteral("TDBText3"), 1600, top, 1900, 16, reglaLugar);
    Etiqueta(QStringLiteral(" a"), 3550, top, 250);
    TDBText9 = Texto(QStringLiteral("TDBText9"), 3850, top, 400, 2, 'D');
    Etiqueta(QStringLiteral("de"), 4300, top, 250);
    TDBText4 = Texto(QStringLiteral("TDBText4"), 4600, top, 1500, largoMes, 'L');
    elastic::SetHoldsText(TDBText4);  // the month, as the day and the year
    Etiqueta(QStringLiteral("de"), 6150, top, 250);
    TDBText10 = Texto(QStringLiteral("TDBText10"), 6450, top, 600, 4, 'D');
}

agencia::Identificacion VentanaModelo::LeerIdentificacion() const {
    agencia::Identificacion d;
    // An empty year stays without a value instead of becoming 0.
    if (!TDBNL2->ValueIsNull()) d.TDBNL2 = int(TDBNL2->IntValue());
    d.TDBT3 = TDBT3->text();
    d.TDBT4 = TDBT4->text();
    d.TDBT5[0] = TDBT5[0]->text();
    d.TDBT5[1] = TDBT5[1]->text();
    return d;
}

agencia::Pago VentanaModelo::LeerPago() const {
    agencia::Pago d;
    // A null box pointer reads as an empty string, so a return that lacks some of these boxes can
    // still be read.
    auto texto = [](const inputs::TextBox* t) { return t ? t->text() : QString(); };
    d.TDBText1 = texto(TDBText1);
    d.TDBText2 = texto(TDBText2);
    for (int i = 0; i < 2; ++i) {
        d.TDBText5[i] = texto(TDBText5[i]);
        d.TDBText6[i] = texto(TDBText6[i]);
        d.TDBText7[i] = texto(TDBText7[i]);
        d.TDBText8[i] = texto(TDBText8[i]);
    }
    d.TDBText3 = texto(TDBText3);
    d.TDBText9 = texto(TDBText9);
    d.TDBText4 = texto(TDBText4);
    d.TDBText10 = texto(TDBText10);
    return d;
}

QWidget* VentanaModelo::Campo(const QString& nombre) const { return campos_.value(nombre); }

void VentanaModelo::Rechaza(const agencia::Fallo& f) {
    msgbox::MsgBox(f.mensaje, f.icono ? msgbox::vbInformation : msgbox::vbOKOnly);
    // An empty or unknown name gives a null pointer from campos_, and the focus stays where it is.
    // The message is shown first, so the focus moves once it has been closed.
    if (QWidget* w = Campo(f.campo)) w->setFocus();
}

// Runs one press of a filing button: the checks, then the delivery. A refusal ends it before
// entrega runs, and an exception from either step ends in a message; minuscula selects the plain
// "error: " wording.
void VentanaModelo::Presenta(const std::function<std::optional<agencia::Fallo>()>& comprueba,
                             const std::function<void()>& entrega, bool minuscula) {
    if (window::isBusy(this)) return;
    try {
        if (const auto fallo = comprueba()) {
            Rechaza(*fallo);
            return;
        }
        // Covers the delivery alone, so a refusal is shown without it. If entrega throws, the
        // guard is released before the catch block shows its message.
        window::BusyGuard reloj(this);
        entrega();
    } catch (const std::exception& e) {
        if (minuscula) msgbox::MsgBox(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
        else ventana::MuestraError(e);
    }
}

// Uses the same vinculo_ and the same closing action as the activation hook in the constructor,
// for callers that must check before they act.
bool VentanaModelo::Cerrada(const QString& sinHacer) {
    return vinculo_.PuestaAlDia([this] { return vinculo::Cerrar(this); }, {}, sinHacer);
}

// Catches its own exceptions, so a failure here is reported once and does not reach the handler in
// Presenta.
void VentanaModelo::Entrega(const QString& anio, const QString& nombre, const std::function<QByteArray()>& registro) {
    try {
        // Built before the folder is asked for or anything is written: a field that does not fit
        // throws here and leaves no new file.
        const QByteArray r = registro();
        const QString carpeta = agencia::Carpeta(anio);
        agencia::Escribir(carpeta, nombre, r);
        const QString ruta = QDir::toNativeSeparators(QDir(carpeta).filePath(nombre));
        if (agencia::Programa().isEmpty()) {
            msgbox::MsgBox(QStringLiteral("Se ha escrito el archivo ") + ruta +
                               QStringLiteral(". No hay ningún programa de la Agencia Tributaria configurado, así que "
                                              "el archivo no se ha validado ni se ha impreso el modelo oficial."),
                           msgbox::vbInformation);
            return;
        }
        int copias = 1;
        // Cancelling the printer choice skips the validation, but the file written above stays in
        // the folder.
        if (!printer::ShowPrinterDialog(this, &copias)) return;
        const agencia::Validacion v = agencia::Validar(carpeta, nombre);
        // Tested before errores, because an unfinished run has no report that was read; its empty
        // error text must not pass for a clean result.
        if (!v.terminada)
            msgbox::MsgBox(QStringLiteral("El programa de la Agencia Tributaria no ha terminado: no se ha leído su "
                                          "informe de errores. El archivo está en ") + ruta + QLatin1Char('.'),
                           msgbox::vbInformation);
        else if (!v.errores.isEmpty())
            msgbox::MsgBox(QStringLiteral("Errores: ") + v.errores, msgbox::vbInformation);
        else
            msgbox::MsgBox(QStringLiteral("Se ha escrito el archivo ") + ruta +
                               QStringLiteral(" y el programa de la Agencia Tributaria no ha indicado errores."),
                           msgbox::vbInformation);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void VentanaModelo::Command2_Click() { help::ShowHelp(ayuda_, contexto_); }

// Hands the wheel to the scroll bar, so that turning it over the window scrolls the page.
void VentanaModelo::wheelEvent(QWheelEvent* e) { QApplication::sendEvent(VScroll1, e); }

void VentanaModelo::keyPressEvent(QKeyEvent* e) {
    // Plain F1 opens the general help file at this window's context, while the help button opens
    // ayuda_.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        help::ShowHelp(QString::fromLatin1(help::kHelpPro), contexto_);
        return;
    }
    QWidget::keyPressEvent(e);
}

// Can be repeated at any time: positions are worked out anew from the window's and the page's
// current size. Run it after a change to either, or the scroll range no longer matches the page.
void VentanaModelo::Dimensiona() {
    // The viewport starts right of the buttons, which grow with the window,
    // and fills the window's height; the scroll bar covers what the page has
    // below it.
    const int diseno = C1Elastic2->DesignSize().width();
    // Never below 1, so a window narrower than its design does not pull the viewport over the
    // buttons.
    const double escalaBotones = diseno > 0 ? qMax(1.0, width() * double(window::kTwipsPerPixel) / diseno) : 1.0;
    const int left = qRound(window::ToPixels(2903) * escalaBotones), top = window::ToPixels(240);
    const int alto = qMax(1, height() - 2 * top);
    // In the page's own scale.
    const auto escala = [this](int twips) { return int(qint64(C1Elastic1->width()) * twips / anchoPagina_); };
    int ancho = escala(anchoVista_);
    if (barraDentro_) {
        // Inside the viewport, against the window's right edge: where it was
        // designed it would fall outside the window once the viewport moves
        // right of the buttons.
        ancho = qMax(1, qMin(ancho, width() - left));
        const int barra = qMin(escala(300), ancho);
        VScroll1->setGeometry(ancho - barra, 0, barra, alto);
        // The page shares the viewport with the bar and would otherwise be able to cover it.
        VScroll1->raise();
    } else {
        VScroll1->setGeometry(left + ancho, top, VScroll1->sizeHint().width(), alto);
    }
    Picture1->setGeometry(left, top, ancho, alto);
    // What the viewport cannot show: a page of 1000 pixels in a viewport of 600 scrolls up to 400.
    // A page that fits gives 0, which disables the bar.
    VScroll1->setMaximum(qMax(0, C1Elastic1->height() - alto));
    VScroll1->setEnabled(VScroll1->maximum() > 0);
    // Needed even when the value has not changed, since valueChanged is not emitted then.
    C1Elastic1->move(0, -VScroll1->value());
}

void VentanaModelo::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A resize can arrive before the constructor has made the bar; it is made last of the parts
    // Dimensiona uses.
    if (VScroll1) Dimensiona();
}

void VentanaModelo::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The page is lengthened first because Dimensiona takes the scroll range from its height. By
    // now the fields have been added, which they had not been when the constructor laid the window
    // out.
    CubrePagina();
    Dimensiona();
}

// Extends the design height to kPaso below the lowest placed child and never shortens it. Showing
// the window again finds the height already sufficient and changes nothing.
void VentanaModelo::CubrePagina() {
    // The page reaches below its lowest field, so that scrolling shows them all.
    const QSize d = C1Elastic1->DesignSize();
    int fondo = d.height();
    for (QWidget* c : C1Elastic1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = C1Elastic1->Designed(c);
        // Children without a designed place are skipped. Top plus height is used because
        // QRect::bottom() is one less.
        if (!r.isNull()) fondo = qMax(fondo, r.top() + r.height() + kPaso);
    }
    if (fondo != d.height()) C1Elastic1->SetDesignSize(d.width(), fondo);
}

void VentanaModelo::Muestra(QWidget* campo) {
    // A field reached with the keyboard is scrolled into view.
    const int arriba = campo->mapTo(C1Elastic1, QPoint(0, 0)).y();
    const int abajo = arriba + campo->height();
    const int margen = window::ToPixels(kPaso);
    const int vista = Picture1->height();
    int v = VScroll1->value();
    // Scrolls only when the field sticks out, and leaves a margin. With v at 0, a viewport of 600,
    // a margin of 20 and a field from 700 to 720, the new value is 720 - 600 + 20 = 140.
    if (arriba < v) v = arriba - margen;
    else if (abajo > v + vista) v = abajo - vista + margen;
    // The margin can carry the value past either end, so it is held between 0 and the maximum.
    VScroll1->setValue(qBound(0, v, VScroll1->maximum()));
}
