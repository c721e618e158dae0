#include "shell/Ventana.h"

#include "platform/elastic.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

namespace ventana {

namespace {

// The whole work area, frame included. The window manager tells the frame
// only once it has framed the window, after show(): until then the frame is
// taken as none, and the window is placed again when the frame is known.
void colocaEnArea(QWidget* w) {
    const QScreen* s = w->screen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QRect g = w->geometry(), fg = w->frameGeometry();
    const QRect dentro = area.adjusted(g.left() - fg.left(), g.top() - fg.top(), g.right() - fg.right(),
                                       g.bottom() - fg.bottom());
    if (w->isMaximized() || w->isMinimized()) return;
    if (g != dentro) w->setGeometry(dentro);
}

}  // namespace

// The window manager frames the window some time after show(), and it may
// move the window as it does, without a move the window would be told of:
// the frame is looked at a few times a second until the framed window lies
// on the work area, for a few seconds at most.
void EncajaEnArea(QWidget* w) {
    colocaEnArea(w);
    auto* t = new QTimer(w);
    t->setInterval(100);
    auto vueltas = std::make_shared<int>(0);
    QObject::connect(t, &QTimer::timeout, w, [w, t, vueltas] {
        const QScreen* s = w->screen();
        const bool enmarcada = w->frameGeometry() != w->geometry();
        if (enmarcada) colocaEnArea(w);
        const bool lista = s && enmarcada && w->frameGeometry() == s->availableGeometry();
        if (lista || w->isMaximized() || w->isMinimized() || ++*vueltas >= 50) {
            t->stop();
            t->deleteLater();
        }
    });
    t->start();
}

elastic::Elastic* Contenedor(QWidget* ventana, int ancho, int alto, const QString& nombre) {
    auto* v = new QVBoxLayout(ventana);
    v->setContentsMargins(0, 0, 0, 0);
    auto* c = new elastic::Elastic(ventana);
    c->setObjectName(nombre);
    c->SetDesignSize(ancho, alto);
    c->ApplyWindowFont();
    v->addWidget(c);
    ventana->resize(window::ToPixels(ancho), window::ToPixels(alto));
    return c;
}

elastic::Elastic* Banda(elastic::Elastic* c, const QString& texto, int left, int top, int width, int height,
                        double puntos, const QString& cara) {
    auto* b = new elastic::Elastic(c);
    b->setObjectName(QStringLiteral("C1Elastic2"));
    b->SetCaption(texto);
    b->setAutoFillBackground(true);
    QPalette p = b->palette();
    p.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x9A));
    p.setColor(QPalette::WindowText, Qt::white);
    b->setPalette(p);
    if (!cara.isEmpty()) b->SetWindowFont(cara, puntos);
    c->Place(b, left, top, width, height, puntos);
    return b;
}

QLabel* Etiqueta(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top, int width,
                 int height, bool negrita, double puntos) {
    auto* l = new QLabel(texto, c);
    l->setObjectName(nombre);
    if (negrita) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    c->Place(l, left, top, width, height, puntos);
    return l;
}

inputs::TextBox* Caja(elastic::Elastic* c, const QString& nombre, int left, int top, int width, int height) {
    auto* t = new inputs::TextBox(c);
    t->setObjectName(nombre);
    c->Place(t, left, top, width, height);
    return t;
}

namespace {

// Enter on a focused button presses it, as Space does: a button that is not
// the dialog's default would otherwise let the key fall through unused.
class EnterPulsa : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                if (auto* b = qobject_cast<QPushButton*>(o); b && b->isEnabled()) {
                    b->click();
                    return true;
                }
            }
        }
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

void PulsaConEnter(QPushButton* b) {
    static EnterPulsa* const pulsa = new EnterPulsa(QCoreApplication::instance());
    b->installEventFilter(pulsa);
}

namespace {

// The style of the window's boxes, but for the character that hides a
// password.
class CaracterDeClave : public QProxyStyle {
public:
    CaracterDeClave() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* devuelto) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return u'+';
        return QProxyStyle::styleHint(hint, option, widget, devuelto);
    }
};

}  // namespace

void CajaDeClave(QLineEdit* t) {
    static CaracterDeClave* const estilo = [] {
        auto* e = new CaracterDeClave;
        e->setParent(QCoreApplication::instance());
        return e;
    }();
    t->setEchoMode(QLineEdit::Password);
    t->setStyle(estilo);
}

QPushButton* Boton(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top, int width,
                   int height) {
    auto* b = new QPushButton(texto, c);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    PulsaConEnter(b);
    c->Place(b, left, top, width, height);
    return b;
}

QString Descripcion(const std::exception& e) {
    QString d = QString::fromUtf8(e.what());
    const QString clave = Module1::ClaveBD();
    if (!clave.isEmpty()) d.replace(clave, QStringLiteral("***"));
    return d;
}

void MuestraError(const std::exception& e, int estilo) {
    msgbox::MsgBox(QStringLiteral("Error: ") + Descripcion(e), msgbox::vbOKOnly | estilo);
}

bool ConReloj(QWidget* ventana, const std::function<void()>& trabajo) {
    std::exception_ptr fallo;
    {
        window::BusyGuard reloj(ventana);
        try {
            trabajo();
        } catch (...) {
            fallo = std::current_exception();
        }
    }
    if (!fallo) return true;
    try {
        std::rethrow_exception(fallo);
    } catch (const std::exception& e) {
        MuestraError(e);
    } catch (...) {
        MuestraError(std::runtime_error("fallo desconocido"));
    }
    return false;
}

UnaVez::UnaVez(QWidget* ventana, const char* tarea)
    : ventana_(ventana), propiedad_(QByteArrayLiteral("norvalta_en_curso_") + tarea) {
    if (!ventana_) return;
    repetida_ = ventana_->property(propiedad_.constData()).toBool();
    if (!repetida_) ventana_->setProperty(propiedad_.constData(), true);
}

UnaVez::~UnaVez() {
    if (ventana_ && !repetida_) ventana_->setProperty(propiedad_.constData(), QVariant());
}

}  // namespace ventana
