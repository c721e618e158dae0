// Every command of the main window that shows a working window (its menu
// items, its toolbar buttons, its keys), chosen again while the user has
// that window minimised, brings it back as it was: shown, maximised when it
// was before it was minimised, and active.

#include "books/Form5.h"
#include "journal/Form57.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "support/ComoElSistema.h"
#include "support/Eleccion.h"
#include "support/Usuario.h"
#include "templates/Plantillas.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <map>
#include <set>

namespace {

// A predesigned entry 007, for the keys that post it.
class OtraVez : public testsupport::VentanasDelRegistro {
protected:
    void SetUp() override {
        VentanasDelRegistro::SetUp();
        const QString banco = QStringLiteral("157200901"), ventas = QStringLiteral("370000902");
        addAccount(banco, "Banco");
        addAccount(ventas, "Ventas");
        const auto linea = [](const char* etiqueta, const char* dh, const QString& cuenta, const char* importe) {
            templates::LineaEditor l;
            l[templates::eEtiqueta] = etiqueta;
            l[templates::eDH] = dh;
            l[templates::eFecha] = "10/03/2024";
            l[templates::eSubcuenta] = "Nombre";
            l[templates::eConcepto] = "Cobro";
            l[templates::eImporte] = importe;
            l[templates::eIVA] = l[templates::e347] = "0";
            l[templates::eNCuenta] = cuenta;
            return l;
        };
        db::Connection b = openBavar();
        templates::GuardarPlantilla(b, "007", "Cobro",
                                    {linea("C1", "D", banco, "100"), linea("C2", "H", ventas, "CUADRE")});
    }
};

struct Mando {
    QString nombre;
    std::function<bool()> pulsar;  // false when it is not offered now
    std::function<void()> antes = {};  // opens what it acts on, when it acts on an open window
};

// What the user presses in the main window. Not what ends the program or
// changes the company (the chooser), nor what opens something outside it.
std::vector<Mando> mandos(Form1& f) {
    const std::set<QString> fuera = {"mnuSalir", "mnuSelEmpresa", "mnuAyuda2", "mnuVersion", "mnuCompactar"};
    // The journal's search, in the journal its options open.
    const std::map<QString, std::function<void()>> antes = {
        {"mnuBuscarAs", [] { forms::form<Form5>().Timer1_Timer(); }}};
    std::vector<Mando> out;
    for (const Form1::MenuItem& i : Form1::menuTree()) {
        QAction* a = f.menu(QString::fromUtf8(i.name));
        if (!a || a->menu() || a->isSeparator() || !a->isEnabled() || fuera.count(QString::fromUtf8(i.name)))
            continue;
        const auto a0 = antes.find(QString::fromUtf8(i.name));
        out.push_back({QString::fromUtf8(i.name), [a] { return a->isEnabled() && (a->trigger(), true); },
                       a0 == antes.end() ? std::function<void()>() : a0->second});
    }
    for (int i = 2; i < 20; ++i)  // 1 ends the program, 20 is the help
        if (QAction* a = f.toolButton(i); a && !a->isSeparator() && a->isEnabled())
            out.push_back(
                {QStringLiteral("toolbar button %1").arg(i), [a] { return a->isEnabled() && (a->trigger(), true); }});
    for (QPushButton* b : {f.Command4, f.Command5})  // "C" and "P", the collections and payments due
        out.push_back({b->text(), [b] { return b->isEnabled() && (b->click(), true); }});
    out.push_back({QStringLiteral("F12"), [&f] { return testsupport::Tecla(f.Combo1, Qt::Key_F12), true; }});
    out.push_back({QStringLiteral("Ctrl + 007"), [&f] {
                       for (const int k : {Qt::Key_Control, Qt::Key_0, Qt::Key_0, Qt::Key_7})
                           testsupport::Tecla(f.Combo1, k, Qt::ControlModifier);
                       return true;
                   }});
    return out;
}

// The working windows showing, the main window aside.
std::vector<QPointer<QWidget>> mostradas() {
    std::vector<QPointer<QWidget>> out;
    for (QWidget* w : forms::loaded())
        if (w && w->isVisible() && w->isWindow() && !w->isModal() && !qobject_cast<Form1*>(w)) out.emplace_back(w);
    return out;
}

QWidget* deClase(const QString& clase) {
    for (QWidget* w : forms::loaded())
        if (w && QLatin1String(w->metaObject()->className()) == clase) return w;
    return nullptr;
}

TEST_F(OtraVez, AWindowMinimisedComesBackAsItWasWhenItsCommandIsChosenAgain) {
    Form1& principal = forms::form<Form1>();
    principal.show();
    std::set<QString> vistas;
    for (const Mando& m : mandos(principal)) {
        SCOPED_TRACE(m.nombre.toStdString());
        if (m.antes) m.antes();
        m.pulsar();
        testsupport::EntregarEventos();
        for (const QPointer<QWidget>& w : mostradas()) {
            if (!w) continue;
            const QString clase = QString::fromLatin1(w->metaObject()->className());
            SCOPED_TRACE(clase.toStdString());
            QPointer<QWidget> v = w;
            for (const bool maximizada : {false, true}) {
                // Only what its buttons offer: the program undoes any other state.
                if (!v || (window::StatesNotOffered(v) & (maximizada ? Qt::WindowMaximized : Qt::WindowMinimized)))
                    break;
                v->setWindowState(maximizada ? Qt::WindowMaximized : Qt::WindowNoState);
                v->setWindowState(v->windowState() | Qt::WindowMinimized);
                testsupport::EntregarEventos();
                ASSERT_TRUE(v->isMinimized());
                if (!m.pulsar()) break;  // no longer offered while the window is open
                vistas.insert(m.nombre + u' ' + clase);
                testsupport::EntregarEventos();
                // One that opens afresh each time (a new entry posted) is a new window.
                const bool nueva = !v;
                if (nueva) v = deClase(clase);
                ASSERT_TRUE(v) << "not shown";
                EXPECT_TRUE(v->isVisible());
                EXPECT_FALSE(v->isMinimized()) << (maximizada ? "maximised first" : "");
                if (!nueva) {
                    EXPECT_EQ(v->isMaximized(), maximizada);
                }
                // The journal's search opens active over the journal it
                // brought back.
                QWidget* activa = v.data();
                if (m.nombre == u"mnuBuscarAs" && forms::isLoaded<Form57>()) activa = &forms::form<Form57>();
                EXPECT_EQ(QApplication::activeWindow(), activa);
            }
        }
        for (QWidget* w : forms::loaded())
            if (w != &principal) forms::unload(w);
        testsupport::EntregarEventos();
    }
    // The walk reaches the windows users found iconic.
    for (const char* caso : {"mnuConceptos Form35", "mnuDirecta Form7", "toolbar button 5 Form7", "Ctrl + 007 Form7",
                             "mnuBuscarAs Form5"})
        EXPECT_TRUE(vistas.count(QString::fromLatin1(caso))) << caso;
}

}  // namespace
