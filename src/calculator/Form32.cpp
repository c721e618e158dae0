/*
 * Builds the calculator window and turns clicks and key presses into calls on one Teclado, T,
 * which holds the display text and the modes. Plain clicks arrive through the buttons' signals,
 * Shift, Ctrl and right-button presses through eventFilter(), and the keyboard through Picture1,
 * whose key presses go to tecla(). After a key has acted on T, tras() redraws the labels from it
 * and gives the focus back to Picture1. The number behind the text is the program-wide
 * Module1::ValorCalc[0], read when the window is built and zeroed with the registers when it
 * closes. Ctrl+Enter ends in Devolver(), which writes the display to the field named by Origen.
 */
#include "calculator/Form32.h"

#include "calculator/Form33.h"
#include "calculator/Receptores.h"
#include "journal/Form7.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace {

using calculadora::Teclado;

// Layout units are twips. A step of 660 is a key of 600 plus a gap of 60, so col(0) is 60, col(5)
// is 3360, and the sixth key ends at 3960.
constexpr int kAncho = 600, kAlto = 360, kPaso = 660;
int col(int c) { return 60 + c * kPaso; }

// indice is both the slot in Command7 and the row in the constructor's sitio table; ayuda is the
// help context that a right press on the key opens. The texts are UTF-8 and have to be read with
// fromUtf8.
struct Funcion {
    int indice;
    const char* texto;
    const char* tip;
    int ayuda;
};
// Indices 8 and 9 have no key, so a loop over Command7 should go through this table rather than
// count from 0 to 14.
const Funcion kFunciones[] = {
    {0, "E-P", "Selecciona trabajar en Euros o en Ptas", 1230},
    {1, "P-F", "Pagos se hacen a Principio o Fin de la anualidad", 1670},
    {2, "Int", "Cálculo del interés simple", 1490},
    {3, "TAE", "Convierte Tasa nominal a efectiva. Con May viceversa", 1880},
    {4, "IAc", "Intereses acumulados hasta un periodo", 1510},
    {5, "AAc", "Amortización acumulada hasta un periodo", 1040},
    {6, "IV", "Intereses de un vencimiento", 1520},
    {7, "AV", "Amortización o principal de un vencimiento", 1050},
    {10, "Pmt", "Importe del pago", 1070},
    {11, "VA", "Valor actual del préstamo o amortización", 1890},
    {12, "VF", "Valor final del préstamo o amortización", 1900},
    {13, "Cua", "Cuadro de Amortización", 1350},
    {14, "CF", "Borra Memoria de Funciones", 1240},
};

// The picture of the pesetas-to-euros key: the euro sign, a C crossed by
// two bars, drawn in the colour given.
QIcon SignoEuro(const QColor& color) {
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 6, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 40 and sweeping 280 degrees ends at 320, which leaves the opening of 80 degrees on the
    // right.
    p.drawArc(QRectF(16, 7, 44, 50), 40 * 16, 280 * 16);
    p.drawLine(QPointF(6, 27), QPointF(42, 27));
    p.drawLine(QPointF(6, 38), QPointF(38, 38));
    return QIcon(pm);
}

// The keypad flag is masked out so that keys of the numeric pad count too. The comparison is
// exact: Ctrl and Shift held together satisfy neither this test nor the next.
bool soloShift(Qt::KeyboardModifiers m) { return (m & ~Qt::KeypadModifier) == Qt::ShiftModifier; }
bool soloCtrl(Qt::KeyboardModifiers m) { return (m & ~Qt::KeypadModifier) == Qt::ControlModifier; }

}  // namespace

// The order matters: the widgets come first, then the connections, then the stored format and the
// display value, because tras() at the end writes to labels that must already exist.
Form32::Form32(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form32"));
    setWindowTitle(QStringLiteral("Calculadora"));
    // No caption: the display moves the window.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setModal(false);
    auto* c = C1Elastic1 = ventana::Contenedor(this, 4020 + 60, 4260);

    Label4[0] = ventana::Etiqueta(c, QStringLiteral("Label4"), QStringLiteral("Calculadora Financiera Norvalta"), 60, 60,
                                  3300, 300, true);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("Fin"), col(5), 40, kAncho, 320);
    Command4->setToolTip(QStringLiteral("Salir"));

    // This frame lies under the display label, in the same rectangle, and exists to hold the
    // keyboard focus. Its key presses are caught by eventFilter() and handed to tecla().
    Picture1 = new QFrame(c);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->installEventFilter(this);
    c->Place(Picture1, 60, 400, 3960, 480);
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("0"), 60, 400, 3960, 480, true, 14);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setFrameShape(QFrame::Panel);
    Label1->setFrameShadow(QFrame::Sunken);
    Label1->setAutoFillBackground(true);
    Label1->setStyleSheet(QStringLiteral("background: #eef5e6; padding-right: 4px;"));
    // The label covers Picture1, so mouse presses on the display reach this filter as events of
    // Label1: dragging and the copy and paste buttons depend on it.
    Label1->installEventFilter(this);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("P"), 60, 900, 500, 240, true);
    Label3 = ventana::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Fin"), 600, 900, 600, 240, true);

    // Keys made here never take the focus, so a click does not steal the keyboard from Picture1.
    // The filter lets eventFilter() see a press before the button does, which the shifted variants
    // and the right-button help need.
    auto boton = [&](const QString& nombre, const QString& texto, int x, int y, int w = kAncho, int h = kAlto) {
        QPushButton* b = ventana::Boton(c, nombre, texto, x, y, w, h);
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
        return b;
    };

    // Financial keys, three rows.
    Command17 = boton(QStringLiteral("Command17"), QStringLiteral("n"), col(0), 1200);
    Command17->setToolTip(QStringLiteral("Número de anualidades. Con May. convierte a meses"));
    Command18 = boton(QStringLiteral("Command18"), QStringLiteral("i"), col(1), 1200);
    Command18->setToolTip(QStringLiteral("Interés anual. Con May. convierte a mensual"));
    // Column and top of each key, by its indice. Index 13, "Cua", has {5, 1200} and lands at x =
    // col(5) = 3360, y = 1200. The two rows with column -1 only keep the numbering in step and are
    // never read.
    const int sitio[15][2] = {{2, 2040}, {0, 2040}, {0, 1620}, {1, 1620}, {4, 1620}, {5, 1620}, {2, 1620}, {3, 1620},
                              {-1, 0},   {-1, 0},   {2, 1200}, {3, 1200}, {4, 1200}, {5, 1200}, {1, 2040}};
    for (const Funcion& f : kFunciones) {
        QPushButton* b = boton(QStringLiteral("Command7_%1").arg(f.indice), QString::fromUtf8(f.texto),
                               col(sitio[f.indice][0]), sitio[f.indice][1]);
        b->setToolTip(QString::fromUtf8(f.tip));
        Command7[size_t(f.indice)] = b;
    }
    Command3 = boton(QStringLiteral("Command3"), QStringLiteral("Pta"), col(3), 2040);
    Command3->setToolTip(QStringLiteral("Convierte Euros a Ptas"));
    Command2 = boton(QStringLiteral("Command2"), QString(), col(4), 2040);
    Command2->setIcon(SignoEuro(Command2->palette().color(QPalette::ButtonText)));
    // The key shows only an icon, so this name is what a screen reader has to go by.
    Command2->setAccessibleName(QStringLiteral("€"));
    Command2->setToolTip(QStringLiteral("Convierte Ptas a Euros"));
    Command13 = boton(QStringLiteral("Command13"), QStringLiteral("Dec"), col(5), 2040);
    Command13->setToolTip(QStringLiteral("Selección del número de Decimales"));

    // The keypad.
    const int y0 = 2520;
    // Column and row of each digit, with row 0 at the top and rows 420 apart. The 7 has {0, 0};
    // the 0 has {0, 3} and is 1260 wide, two keys and the gap between them.
    const int digito[10][2] = {{0, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
    for (int d = 0; d <= 9; ++d)
        Command1[size_t(d)] = boton(QStringLiteral("Command1_%1").arg(d), QString::number(d), col(digito[d][0]),
                                    y0 + digito[d][1] * 420, d == 0 ? kAncho + kPaso : kAncho);
    Command11 = boton(QStringLiteral("Command11"), QStringLiteral("."), col(2), y0 + 3 * 420);
    const char* const operadores[4] = {"+", "-", "x", ":"};
    // Rows for +, -, x and : in that order, so + sits at the bottom and : at the top. The position
    // k in the array is one less than the number Operador() takes.
    const int filaOp[4] = {3, 2, 1, 0};
    for (int k = 0; k < 4; ++k)
        Command10[size_t(k)] = boton(QStringLiteral("Command10_%1").arg(k), QString::fromLatin1(operadores[k]), col(3),
                                     y0 + filaOp[k] * 420);
    Command5 = boton(QStringLiteral("Command5"), QStringLiteral("CE"), col(4), y0);
    Command5->setToolTip(QStringLiteral("Borra última entrada"));
    Command6 = boton(QStringLiteral("Command6"), QStringLiteral("C"), col(5), y0);
    Command6->setToolTip(QStringLiteral("Borra Memoria Operativa. Con Ctl borra todo"));
    Command8 = boton(QStringLiteral("Command8"), QStringLiteral("%"), col(4), y0 + 420);
    Command8->setToolTip(QStringLiteral("Tanto por ciento"));
    Command9 = boton(QStringLiteral("Command9"), QStringLiteral("+/-"), col(5), y0 + 420);
    Command9->setToolTip(QStringLiteral("Cambio de signo"));
    // Two columns wide (1260) and two rows high (360 + 420 = 780), so it fills the corner beside
    // the last two rows of digits.
    Command12 = boton(QStringLiteral("Command12"), QStringLiteral("INTRO"), col(4), y0 + 2 * 420, kAncho + kPaso,
                      kAlto + 420);

    // The pop-up buttons, hidden until asked for.
    Command14 = boton(QStringLiteral("Command14"), QStringLiteral("¿Para qué sirve?"), 60, 1000, 1500, 300);
    Command15 = boton(QStringLiteral("Command15"), QStringLiteral("Copiar"), 60, 900, 800, 300);
    Command16 = boton(QStringLiteral("Command16"), QStringLiteral("Pegar"), 60, 1200, 800, 300);
    for (QPushButton* b : {Command14, Command15, Command16}) {
        b->hide();
        elastic::SetPassing(b);  // over the labels for a few seconds
    }

    // One timer ends two waits: the one for a digit after "Dec" and the one that hides the pop-up
    // buttons. Starting it again for either gives both another three seconds.
    Timer1.setInterval(3000);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        T.PrepDec = false;
        for (QPushButton* b : {Command14, Command15, Command16}) b->hide();
        Timer1.stop();
    });

    // Keypad.
    for (int d = 0; d <= 9; ++d)
        connect(Command1[size_t(d)], &QPushButton::clicked, this, [this, d] {
            // Read before Digito(), which works on the same T. Only a digit that follows "Dec" is
            // stored as the format; an ordinary digit must not overwrite the setting.
            const bool dec = T.PrepDec;
            T.Digito(d);
            if (dec) {
                Timer1.stop();
                guardarFormato(QString::number(d));
            }
            tras();
        });
    connect(Command11, &QPushButton::clicked, this, [this] { T.Punto(), tras(); });
    for (int k = 0; k < 4; ++k)
        connect(Command10[size_t(k)], &QPushButton::clicked, this, [this, k] { T.Operador(k + 1), tras(); });
    connect(Command12, &QPushButton::clicked, this, [this] { T.Intro(), tras(); });
    connect(Command8, &QPushButton::clicked, this, [this] { T.Porcentaje(), tras(); });
    connect(Command9, &QPushButton::clicked, this, [this] { T.CambioSigno(), tras(); });
    connect(Command5, &QPushButton::clicked, this, [this] { T.CE(), tras(); });
    connect(Command6, &QPushButton::clicked, this, [this] { T.C(), tras(); });
    connect(Command13, &QPushButton::clicked, this, [this] {
        T.PrepDec = true;
        Timer1.start();
        tras();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { T.PesetasAEuros(), tras(); });
    connect(Command3, &QPushButton::clicked, this, [this] { T.EurosAPesetas(), tras(); });
    connect(Command4, &QPushButton::clicked, this, [this] { forms::unload<Form32>(); });

    // Financial keys.
    connect(Command17, &QPushButton::clicked, this, [this] { T.N(), tras(); });
    connect(Command18, &QPushButton::clicked, this, [this] { T.I(), tras(); });
    connect(Command7[0], &QPushButton::clicked, this, [this] {
        T.EurosPesetas();
        // Saved after the switch, so that the setting names the mode now in force.
        guardarFormato(T.Euros ? QStringLiteral("Euros") : QStringLiteral("Ptas"));
        tras();
    });
    connect(Command7[1], &QPushButton::clicked, this, [this] { T.PF(), tras(); });
    connect(Command7[2], &QPushButton::clicked, this, [this] { T.Int(), tras(); });
    connect(Command7[3], &QPushButton::clicked, this, [this] { T.TAE(), tras(); });
    const std::pair<int, Teclado::Periodo> periodos[] = {{4, Teclado::Periodo::IAc},
                                                          {5, Teclado::Periodo::AAc},
                                                          {6, Teclado::Periodo::IV},
                                                          {7, Teclado::Periodo::AV}};
    for (const auto& [boton, p] : periodos)
        connect(Command7[size_t(boton)], &QPushButton::clicked, this, [this, p] {
            // A notice means the period was refused and nothing changed. tras() still runs
            // afterwards, to bring the focus back from the message box.
            if (const QString aviso = T.Periodos(p); !aviso.isEmpty())
                msgbox::MsgBox(aviso, msgbox::vbOKOnly | msgbox::vbExclamation);
            tras();
        });
    connect(Command7[10], &QPushButton::clicked, this, [this] { T.PagoK(), tras(); });
    connect(Command7[11], &QPushButton::clicked, this, [this] { T.VA(), tras(); });
    connect(Command7[12], &QPushButton::clicked, this, [this] { T.VFK(), tras(); });
    connect(Command7[13], &QPushButton::clicked, this, [] { forms::show<Form33>(); });
    connect(Command7[14], &QPushButton::clicked, this, [this] { T.CF(), tras(); });

    connect(Command14, &QPushButton::clicked, this, [this] {
        Command14->hide();
        help::ShowHelp(QString::fromLatin1(help::kHelpPro), ayudaContexto_);
        tras();
    });
    connect(Command15, &QPushButton::clicked, this, [this] {
        QClipboard* cb = QGuiApplication::clipboard();
        cb->clear();
        cb->setText(T.display);
        Command15->hide();
        Command16->hide();
        tras();
    });
    connect(Command16, &QPushButton::clicked, this, [this] {
        // The clipboard is read again here, as it may have changed since the button was shown.
        // Text that is not a number leaves the display as it was. MostrarTexto() sets only the
        // text, so the value has to be stored beside it.
        const QString t = QGuiApplication::clipboard()->text().trimmed();
        bool ok = false;
        const double v = fmt::parseNumber(t, &ok);
        if (ok) {
            T.MostrarTexto(t);
            Module1::ValorCalc[0] = v;
        }
        Command15->hide();
        Command16->hide();
        tras();
    });

    // Loading: its size, its format, the display value.
    window::ApplyWindowSize(this, 32);
    // Centred after the stored size is applied, since the move is worked out from the window's own
    // rectangle.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    T.puntoDecimal = Module1::PuntoDecimal != 0;
    // One setting holds either "Euros", a single digit for the decimals, or anything else for
    // pesetas. "3" gives three decimals and a 3 in Label2; "0" leaves Decimales at 0, which
    // FormCal shows as whole pesetas.
    const QString formato = settings::GetSetting("NorvaltaPro", "Valores", "Formato", "Ptas").trimmed();
    if (formato == u"Euros") {
        T.Euros = true;
    } else if (formato.size() == 1 && formato[0].isDigit()) {
        T.Euros = false;
        T.Decimales = formato.toInt();
    } else {
        T.Euros = false;
    }
    // Must follow the format and the separator above, because the text is made from them.
    T.Mostrar(Module1::ValorCalc[0]);
    T.Final = true;
    tras();
}

// Currency and decimals share this one entry, so the last choice replaces the other: pressing
// "Dec" and 2 after choosing euros leaves only "2" for the next opening.
void Form32::guardarFormato(const QString& v) { settings::SaveSetting("NorvaltaPro", "Valores", "Formato", v); }

// Brings the window into line with T. Label2 gives a number of decimals from 1 to 9 precedence
// over the currency letter, the same precedence FormCal uses for the text.
void Form32::tras() {
    Label1->setText(T.display);
    if (T.Decimales >= 1 && T.Decimales <= 9) Label2->setText(QString::number(T.Decimales));
    else Label2->setText(T.Euros ? QStringLiteral("E") : QStringLiteral("P"));
    Label3->setText(T.Principio ? QStringLiteral("Pri") : QStringLiteral("Fin"));
    // The constructor also comes through here while the window is still hidden; the first focus is
    // then set by showEvent().
    if (Picture1->isVisible()) Picture1->setFocus();
}

// Takes text and value separately because an empty field opens an empty display whose value is 0.
void Form32::PonerDisplay(const QString& texto, double valor) {
    T.Abrir(texto, valor);
    tras();
}

void Form32::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Picture1->setFocus();
}

// The display value, pending operand and financial registers are shared by the whole program and
// are wiped here, so whoever needs them must read them before the window closes.
void Form32::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 32);
    Module1::ValorCalc.fill(0);
    Module1::RegistrosCalc.fill(0);
    QDialog::closeEvent(e);
}

// Origin and text are copied out first because writing to the field can lead to this window being
// closed. A field whose own form has closed in the meantime receives nothing.
void Form32::Devolver() {
    const QString origen = Origen;
    const QString texto = T.ParaCampo();
    Origen.clear();
    if (const calculadora::Receptor* r = calculadora::Buscar(origen); r && r->abierta && r->abierta())
        r->escribir(texto);
    // Runs what the field has queued, which can include the zero-delay unload posted by the Form76
    // receivers. After this call the form may be gone, so isLoaded() is asked before any member is
    // touched.
    QApplication::processEvents();
    if (Module1::CargadoForm7 && forms::isLoaded<Form7>()) forms::form<Form7>().Calcula = true;
    // It stays open behind the other windows unless the field closed it:
    // the program's then, as nothing holds it above the field's window.
    if (forms::isLoaded<Form32>() && isVisible()) {
        window::SetOpener(this, nullptr);
        // Lowered once the window manager has taken the new owner: below the
        // field's window it could not go while that owned it.
        window::AfterWindowManager(this, [this] {
            if (isVisible()) lower();
        });
    }
}

// Through the container, so that a new layout keeps the button where it
// was put while it shows.
void Form32::mover(QWidget* w, const QPoint& a) {
    const QRect d = C1Elastic1->Designed(w);
    // The size is the designed one times the present scale, not the widget's current size, so
    // repeated moves do not build up rounding errors. The point comes in pixels and the container
    // takes twips.
    const QSize tam(qRound(d.width() * C1Elastic1->ScaleX()), qRound(d.height() * C1Elastic1->ScaleY()));
    C1Elastic1->SetCurrent(w, QRect(QPoint(window::ToTwips(a.x()), window::ToTwips(a.y())), tam));
}

// Remembers the context for the click on Command14, then shows that button beside the key,
// overlapping it by 200 twips.
void Form32::ayuda(QPushButton* boton, int contexto, bool siempreIzquierda) {
    ayudaContexto_ = contexto;
    const QRect g = boton->geometry();
    const int ancho = Command14->width();
    // A key starting at 1500 twips or beyond gets the button on its left, the others on their
    // right. At the designed size col(2) = 1380 opens to the right and col(3) = 2040 to the left.
    const int izquierda = window::ToTwips(g.left());
    int x = (siempreIzquierda || izquierda >= 1500) ? g.left() - ancho + window::ToPixels(200)
                                                    : g.right() - window::ToPixels(200);
    // The inner max keeps the upper limit from falling below 0 when the window is narrower than
    // the button; std::clamp requires ordered limits.
    x = std::clamp(x, 0, std::max(0, width() - ancho));
    mover(Command14, QPoint(x, std::max(0, g.top() - window::ToPixels(200))));
    Command14->show();
    Command14->raise();
    Timer1.start();
}

void Form32::copiarPegar(const QPoint& en) {
    for (QPushButton* b : {Command15, Command16}) {
        // Near the left edge the buttons open to the right of the pointer, elsewhere to its left.
        // Only x follows the pointer: each keeps its own height, so the two stay one above the
        // other.
        const int x = window::ToTwips(en.x()) < 1500 ? en.x() + window::ToPixels(200)
                                                     : en.x() - b->width() + window::ToPixels(100);
        mover(b, QPoint(std::clamp(x, 0, std::max(0, width() - b->width())), b->y()));
        b->show();
        b->raise();
    }
    bool ok = false;
    const QString t = QGuiApplication::clipboard()->text().trimmed();
    // Only the success flag matters here: "Pegar" is enabled when the clipboard holds something
    // that reads as a number.
    fmt::parseNumber(t, &ok);
    Command16->setEnabled(!t.isEmpty() && ok);
    Timer1.start();
}

// Returning true swallows the event, so the widget never sees it; returning false or passing it to
// QDialog lets it go on.
bool Form32::eventFilter(QObject* o, QEvent* e) {
    if (o == Label1) {
        // Only a mouse event is one: the label gets every other kind too.
        auto* m = dynamic_cast<QMouseEvent*>(e);
        if (!m) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            // Despite the name this is the whole offset, x and y, from the window's corner to the
            // pointer. With the window at (300, 200) and a press at (350, 210) it is (50, 10); a
            // pointer moved to (400, 260) then puts the window at (350, 250).
            PosX = m->globalPosition().toPoint() - frameGeometry().topLeft();
            if (m->button() == Qt::LeftButton) {
                Muevo = true;
                Label1->setCursor(Qt::SizeAllCursor);
            } else {
                copiarPegar(Label1->mapTo(this, m->position().toPoint()));
            }
            return true;
        case QEvent::MouseMove:
            if (Muevo) move(m->globalPosition().toPoint() - PosX);
            return true;
        case QEvent::MouseButtonRelease:
            Muevo = false;
            Label1->unsetCursor();
            tras();
            return true;
        default: return false;
        }
    }
    if (e->type() == QEvent::KeyPress && o == Picture1) {
        // Swallowed even when tecla() finds no use for the key. Otherwise Escape would travel on
        // to QDialog, which closes on it, instead of clearing the entry.
        tecla(static_cast<QKeyEvent*>(e));
        return true;
    }
    // The euro sign grows with its key.
    if (o == Command2 && e->type() == QEvent::Resize) {
        const int lado = Command2->height() * 2 / 3;
        Command2->setIconSize(QSize(lado, lado));
    }
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        auto* b = qobject_cast<QPushButton*>(o);
        if (!b) return false;
        const Qt::KeyboardModifiers mods = m->modifiers();
        // This press is not swallowed and contexto stays 0 for this key, so a left click shows the
        // help button and still starts the wait for a digit.
        if (b == Command13) ayuda(b, 1770, true);
        int contexto = 0;
        for (const Funcion& f : kFunciones)
            if (Command7[size_t(f.indice)] == b) contexto = f.ayuda;
        if (b == Command17) contexto = 1780;
        if (b == Command18) contexto = 1580;
        if (contexto && m->button() == Qt::RightButton) {
            ayuda(b, contexto, false);
            return true;
        }
        // Shift with a press of n, i, Int or TAE: the other variant.
        if (soloShift(mods) && (m->button() == Qt::LeftButton || m->button() == Qt::MiddleButton)) {
            // The comma expression runs the shifted variant, redraws and returns true. Swallowing
            // the press means no clicked signal follows, which would run the plain variant as
            // well.
            if (b == Command17) return T.N(true), tras(), true;
            if (b == Command18) return T.I(true), tras(), true;
            if (b == Command7[2]) return T.Int(true), tras(), true;
            if (b == Command7[3]) return T.TAE(true), tras(), true;
        }
        // Clears the operation and then the financial registers; the press is swallowed because
        // the work of a normal click is already done.
        if (b == Command6 && soloCtrl(mods)) {
            T.C();
            T.CF();
            tras();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// The tests run from the most specific to the most general: Ctrl+Enter must be caught before plain
// Enter, and the percent key before the digits. Each branch returns, so one press does one thing.
void Form32::tecla(QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers();
    const int k = e->key();
    const bool teclado = m & Qt::KeypadModifier;
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && soloCtrl(m)) return Devolver();
    if (k == Qt::Key_Percent || (k == Qt::Key_5 && soloShift(m))) return T.Porcentaje(), tras();
    if (k == Qt::Key_Escape) {
        T.CE();
        if (soloShift(m)) T.C();
        return tras();
    }
    if (k == Qt::Key_N) return T.N(soloShift(m)), tras();
    if (k == Qt::Key_I) return T.I(soloShift(m)), tras();
    if (k == Qt::Key_P) return T.PagoK(), tras();
    if (k == Qt::Key_A) return T.VA(), tras();
    if (k == Qt::Key_F) return T.VFK(), tras();
    // Operators are taken from the numeric pad alone; the same signs on the main keys match
    // nothing further down. The numbers are those Operador() takes, in the order of the Command10
    // keys.
    if (teclado) {
        const int op = k == Qt::Key_Plus ? 1 : k == Qt::Key_Minus ? 2 : k == Qt::Key_Asterisk ? 3 : k == Qt::Key_Slash ? 4 : 0;
        if (op) return T.Operador(op), tras();
    }
    // From here the typed character decides rather than the key code, so digits work alike on the
    // pad and on any keyboard layout.
    const QString t = e->text();
    if (t.size() == 1) {
        const QChar ch = t[0];
        if (ch.isDigit()) {
            // The same sequence as a click on a digit key, including the saved format; a change to
            // one has to be made in the other.
            const bool dec = T.PrepDec;
            T.Digito(ch.digitValue());
            if (dec) {
                Timer1.stop();
                guardarFormato(QString(ch));
            }
            return tras();
        }
        if (ch == u'\b') return T.Retroceso(), tras();
        if (ch == u'\r' || ch == u'\n') return T.Intro(), tras();
        // Either sign works as the decimal key, whichever separator is in force.
        if (ch == u',' || ch == u'.') return T.Punto(), tras();
    }
    // Catches Backspace and Enter when the event carries no matching text for the tests above.
    if (k == Qt::Key_Backspace) return T.Retroceso(), tras();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) return T.Intro(), tras();
}
