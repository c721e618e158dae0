#include "shell/Vinculo.h"

#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <set>

namespace vinculo {

namespace {

// One count for each kind of change, and the last for a change of every kind.
constexpr unsigned kClases[] = {NumerosDeAsiento, Cifras, NumerosDeSubcuenta};
constexpr unsigned kConocidas = NumerosDeAsiento | Cifras | NumerosDeSubcuenta;
std::array<unsigned long long, 4> cambios{};

std::set<const Vinculo*>& vivos() {
    static std::set<const Vinculo*> v;
    return v;
}

// The caption a user knows a button by: its text, or a tool button's tip.
QString rotuloDe(const QAbstractButton* b) {
    QString t = b->text();
    if (auto* tb = qobject_cast<const QToolButton*>(b); tb && t.isEmpty() && tb->defaultAction())
        t = tb->defaultAction()->toolTip();
    if (t.isEmpty()) t = b->toolTip();
    return t.remove(u'&').trimmed();
}

// The command whose event is being delivered now: a button released, a key
// or shortcut that presses one, a menu item, or the window a click is
// bringing forward. Forgotten once the event has been delivered.
class Pulsando : public QObject {
public:
    static Pulsando* el() {
        static QPointer<Pulsando> p;
        if (!p && qobject_cast<QApplication*>(QCoreApplication::instance())) p = new Pulsando;
        return p;
    }
    // The caption of the command; of a window being activated, that of the
    // button under the pointer, which the click will press.
    QString rotulo() const {
        if (auto* b = qobject_cast<QAbstractButton*>(que_.data())) return rotuloDe(b);
        if (auto* a = qobject_cast<QAction*>(que_.data())) return a->text().remove(u'&').trimmed();
        if (QAbstractButton* b = bajoElPuntero()) return rotuloDe(b);
        return {};
    }
    // Of a window being activated, the enabled button under the pointer.
    QAbstractButton* bajoElPuntero() const {
        if (auto* w = qobject_cast<QWidget*>(que_.data()); w && activada_) {
            for (QWidget* c = w->childAt(w->mapFromGlobal(QCursor::pos())); c && c != w; c = c->parentWidget())
                if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->isEnabled() ? b : nullptr;
        }
        return nullptr;
    }
    QObject* ventana() const { return activada_ ? que_.data() : nullptr; }

    // Takes note of the command an event presses.
    void anotar(QObject* o, QEvent* e) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && qobject_cast<QAbstractButton*>(o))
                tomar(o);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) break;
            if (auto* m = qobject_cast<QMenu*>(o)) {
                if (m->activeAction()) tomar(m->activeAction());
            } else if (qobject_cast<QAbstractButton*>(o)) {
                tomar(o);
            }
            break;
        case QEvent::Shortcut:
            if (qobject_cast<QAbstractButton*>(o) || qobject_cast<QAction*>(o)) tomar(o);
            break;
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space && qobject_cast<QAbstractButton*>(o)) tomar(o);
            break;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if ((k != Qt::Key_Return && k != Qt::Key_Enter) || !o->isWidgetType()) break;
            // Enter presses the button with the focus, else the window's default one.
            if (qobject_cast<QPushButton*>(o)) {
                tomar(o);
                break;
            }
            for (QPushButton* b : static_cast<QWidget*>(o)->window()->findChildren<QPushButton*>())
                if (b->isDefault() && b->isVisible()) {
                    tomar(b);
                    break;
                }
            break;
        }
        case QEvent::WindowActivate:
            if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) tomar(o, true);
            break;
        default: break;
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        anotar(o, e);
        return false;
    }

private:
    Pulsando() : QObject(QCoreApplication::instance()) { qApp->installEventFilter(this); }
    void tomar(QObject* o, bool activada = false) {
        que_ = o;
        activada_ = activada;
        const unsigned g = ++vez_;
        QMetaObject::invokeMethod(
            this,
            [this, g] {
                if (g == vez_) que_.clear();
            },
            Qt::QueuedConnection);
    }
    QPointer<QObject> que_;
    bool activada_ = false;
    unsigned vez_ = 0;
};

}  // namespace

Vinculo::Vinculo(Alcance a, unsigned depende) : alcance_(a), depende_(depende) {
    Tomar();
    Pulsando::el();
    vivos().insert(this);
}

Vinculo::Vinculo(const Vinculo& o)
    : alcance_(o.alcance_), depende_(o.depende_), carpeta_(o.carpeta_), ejercicio_(o.ejercicio_), cambios_(o.cambios_) {
    vivos().insert(this);
}

Vinculo::~Vinculo() { vivos().erase(this); }

namespace {

int cambiando = 0;

// A refill held back while a click that may only close the window is on
// its way (on a command that only closes it, or on its frame, where the
// close box is): that click goes through; anything else the user does in
// the window, or the pointer entering it from the frame, first runs the
// refill in its place.
class Espera : public QObject {
public:
    Espera(QWidget* w, QAbstractButton* boton, std::function<void()> rellenar)
        : QObject(w), ventana_(w), boton_(boton), rellenar_(std::move(rellenar)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t == QEvent::WindowDeactivate && o == ventana_) {
            // Gone elsewhere: the next activation refills.
            terminar();
            return false;
        }
        if (t == QEvent::Enter && o == ventana_ && !boton_) {
            auto f = std::move(rellenar_);
            terminar();
            if (f) f();
            return false;
        }
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::KeyPress &&
            t != QEvent::Shortcut && t != QEvent::Wheel)
            return false;
        if (!o->isWidgetType() || static_cast<QWidget*>(o)->window() != ventana_) return false;
        if (o == boton_ && t != QEvent::KeyPress) return false;
        auto f = std::move(rellenar_);
        terminar();
        // The words name what this press would have done.
        if (Pulsando* p = Pulsando::el()) p->anotar(o, e);
        if (f) f();
        return true;
    }

private:
    void terminar() {
        qApp->removeEventFilter(this);
        rellenar_ = {};
        deleteLater();
    }
    QPointer<QWidget> ventana_;
    QPointer<QAbstractButton> boton_;
    std::function<void()> rellenar_;
};

class AlActivar : public QObject {
public:
    AlActivar(QWidget* w, Vinculo& v, std::function<Recuento()> f, QString sinHacer)
        : QObject(w), v_(v), f_(std::move(f)), sinHacer_(std::move(sinHacer)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::WindowActivate && o == parent() && !v_.Vigente() &&
            !EsperarAlCierre(static_cast<QWidget*>(parent()), [this] { rellenar(); }))
            rellenar();
        return false;
    }
    void rellenar() {
        if (cambiando > 0) {
            QTimer::singleShot(0, this, [this] { rellenar(); });
            return;
        }
        if (v_.Vigente()) return;
        Decir(
            [this] {
                v_.Tomar();
                return f_ ? f_() : Recuento{};
            },
            {}, sinHacer_);
    }

private:
    Vinculo& v_;
    std::function<Recuento()> f_;
    QString sinHacer_;
};

}  // namespace

Cambiando::Cambiando() { ++cambiando; }
Cambiando::~Cambiando() { --cambiando; }

void PuestaAlDiaAlActivar(QWidget* ventana, Vinculo& v, std::function<Recuento()> refill, const QString& sinHacer) {
    new AlActivar(ventana, v, std::move(refill), sinHacer);
}

QString SinHacerDe(const QString& rotulo) {
    if (rotulo.startsWith(QLatin1String("Imprimir"))) return QStringLiteral("impreso");
    if (rotulo.startsWith(QLatin1String("Exportar")) || rotulo.startsWith(QStringLiteral("Envío")))
        return QStringLiteral("exportado");
    return {};
}

bool SoloCierra(const QString& rotulo) {
    return rotulo == QLatin1String("Salir") || rotulo == QLatin1String("Cancelar") || rotulo == QLatin1String("Cerrar");
}

bool EsperarAlCierre(QWidget* ventana, std::function<void()> rellenar) {
    const Pulsando* p = Pulsando::el();
    if (!p || p->ventana() != ventana) return false;
    QAbstractButton* b = p->bajoElPuntero();
    const QPoint en = QCursor::pos();
    const bool enElMarco = ventana->frameGeometry().contains(en) && !ventana->geometry().contains(en);
    if (b ? !SoloCierra(rotuloDe(b)) : !enElMarco) return false;
    new Espera(ventana, b, std::move(rellenar));
    return true;
}

void Decir(const std::function<Recuento()>& rehacer, const QString& guardado, const QString& sinHacer) {
    // The words say what the press being delivered would have done (a print,
    // an export), whatever the window asked for.
    const Pulsando* p = Pulsando::el();
    const QString propio = p ? SinHacerDe(p->rotulo()) : QString();
    // Until the user has answered, nothing he does reaches a window (its
    // command would find the binding taken and act on what he has not been
    // told of), and a window the refill closes or unloads outlives the event
    // being delivered to it.
    window::HoldEvents espera;
    const Recuento r = rehacer ? rehacer() : Recuento{};
    msgbox::MsgBox(Dicho(r, guardado, propio.isEmpty() ? sinHacer : propio), msgbox::vbInformation);
}

std::vector<const Vinculo*> Dentro(const void* begin, size_t size) {
    const auto* b = static_cast<const char*>(begin);
    std::vector<const Vinculo*> out;
    for (auto it = vivos().lower_bound(static_cast<const Vinculo*>(begin)); it != vivos().end(); ++it) {
        const auto* p = reinterpret_cast<const char*>(*it);
        if (p >= b + size) break;
        out.push_back(*it);
    }
    return out;
}

void DatosCambiados(unsigned que) {
    for (size_t i = 0; i < std::size(kClases); ++i)
        if (que & kClases[i]) ++cambios[i];
    if (que & ~kConocidas) ++cambios.back();
}

void Vinculo::Tomar() {
    carpeta_ = Module1::CarpetaEmpresa;
    ejercicio_ = Module1::EjercicioActual;
    cambios_ = cambios;
}

bool Vinculo::Vigente() const {
    if (carpeta_ != Module1::CarpetaEmpresa) return false;
    if (alcance_ == Alcance::Ejercicio && ejercicio_ != Module1::EjercicioActual) return false;
    for (size_t i = 0; i < std::size(kClases); ++i)
        if ((depende_ & kClases[i]) && cambios_[i] != cambios[i]) return false;
    return cambios_.back() == cambios.back();
}

bool Vinculo::PuestaAlDia(const std::function<Recuento()>& rehacer, const QString& guardado,
                          const QString& sinHacer) {
    if (Vigente()) return false;
    Decir(
        [&] {
            Tomar();
            return rehacer ? rehacer() : Recuento{};
        },
        guardado, sinHacer);
    return true;
}

Recuento& Recuento::operator+=(const Recuento& o) {
    cerrada = cerrada || o.cerrada;
    for (const QString& n : o.otrasCerradas)
        if (!otrasCerradas.contains(n)) otrasCerradas << n;
    for (const QString& n : o.vaciados) {
        conservados.removeAll(n);
        cambiados.removeAll(n);
        if (!vaciados.contains(n)) vaciados << n;
    }
    for (const QString& n : o.cambiados) {
        conservados.removeAll(n);
        if (!vaciados.contains(n) && !cambiados.contains(n)) cambiados << n;
    }
    for (const QString& n : o.conservados)
        if (!vaciados.contains(n) && !cambiados.contains(n) && !conservados.contains(n)) conservados << n;
    return *this;
}

Recuento Recontar(const Campos& campos, const std::function<void()>& rehacer) {
    QStringList antes;
    for (const Campo& c : campos) antes << c.valor();
    if (rehacer) rehacer();
    Recuento r;
    for (size_t i = 0; i < campos.size(); ++i) {
        const QString& era = antes[int(i)];
        if (era.isEmpty()) continue;
        const QString es = campos[i].valor();
        Recuento uno;
        // A list that holds rows after the refill holds what is open's: it
        // was replaced, whatever rows it lost; only one left empty was emptied.
        (es.isEmpty() ? uno.vaciados : es == era ? uno.conservados : uno.cambiados) << campos[i].nombre;
        r += uno;
    }
    return r;
}

Recuento Cerrar(QWidget* ventana) {
    if (ventana) ventana->close();
    Recuento r;
    r.cerrada = true;
    return r;
}

bool FechasDelEjercicio(QDate& desde, QDate& hasta) {
    const QDate& ini = Module1::InicioEjercicio;
    const QDate& fin = Module1::FinEjercicio;
    if (!desde.isValid() || !hasta.isValid() || !ini.isValid() || !fin.isValid()) return false;
    if (desde >= ini && hasta <= fin) return false;
    desde = ini;
    hasta = fin;
    return true;
}

QString Dicho(const Recuento& r, const QString& guardado, const QString& sinHacer) {
    QString empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre.trimmed() : QString();
    if (empresa.isEmpty()) empresa = Module1::CarpetaEmpresa;
    // A name that ends a sentence with its own full stop ("S.L.", "Fecha
    // Venc.") takes no other.
    QString t = QStringLiteral("La empresa, el ejercicio o los asientos abiertos han cambiado desde que se llenó esta "
                               "ventana; ahora está abierto el ejercicio %1 de la empresa %2")
                    .arg(Module1::EjercicioActual)
                    .arg(empresa);
    t += empresa.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ");
    if (r.cerrada)
        t += QStringLiteral("Esta ventana se ha cerrado");
    else
        t += QStringLiteral("Esta ventana se ha puesto al día");
    if (!guardado.isEmpty())
        t += QStringLiteral(" y solo se ha guardado ") + guardado + u'.';
    else
        t += QStringLiteral(" y no se ha ") + (sinHacer.isEmpty() ? QStringLiteral("guardado") : sinHacer) +
             QStringLiteral(" nada.");
    if (!r.otrasCerradas.isEmpty())
        t += QStringLiteral(" Se ha cerrado ") + r.otrasCerradas.join(QStringLiteral(", ")) + u'.';
    const auto lista = [&t](const char* que, const QStringList& campos) {
        if (campos.isEmpty()) return;
        t += u' ' + QString::fromUtf8(que) + campos.join(QStringLiteral(", "));
        if (!t.endsWith(u'.')) t += u'.';
    };
    if (!r.cerrada) {
        lista("Se ha conservado: ", r.conservados);
        lista("Se ha sustituido por lo abierto: ", r.cambiados);
        lista("Se ha vaciado lo que ya no vale en lo abierto: ", r.vaciados);
    }
    return t;
}

}  // namespace vinculo
