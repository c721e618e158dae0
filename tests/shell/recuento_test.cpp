// What a window says after a switch, against what became of each of its
// fields: every window of the registry filled as a user fills it, a switch
// of company and one of year, a click into it, and the words compared with
// each field's value before and after the refill.

#include "platform/grid.h"
#include "platform/inputs.h"
#include "shell/CamposPropios.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/Rellenos.h"
#include "support/Eleccion.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <map>
#include <set>

namespace {

using namespace testsupport::dosempresas;

// Windows whose refill still counts a list of its own, named here until
// each counts its own controls and leaves the list.
const std::set<QString> kListaPropia = {
};

class RecuentoTrasCambio : public testsupport::dosempresas::ConDosEmpresas<testsupport::VentanasDelRegistro> {};

// Every field the user can set given a value where the window left it
// empty: the first item of each list, a text, an amount, a date, each tick;
// the first row of each grid chosen.
void llenarTodo(QWidget* w) {
    QPointer<QWidget> v = w;
    testsupport::ElegirPrimeros(w, false);
    if (!v) return;
    const auto puede = [&](QWidget* c) { return v && c->window() == v && c->isVisibleTo(v) && c->isEnabled(); };
    for (QComboBox* c : v->findChildren<QComboBox*>())
        if (puede(c) && c->isEditable() && c->currentText().isEmpty()) c->setEditText(QStringLiteral("Tecleado"));
    for (QLineEdit* e : v->findChildren<QLineEdit*>()) {
        if (!puede(e) || e->isReadOnly() || !e->text().isEmpty() || !e->inputMask().isEmpty()) continue;
        if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) continue;
        if (auto* a = qobject_cast<inputs::AmountBox*>(e))
            a->SetValue(7);
        else if (auto* d = qobject_cast<inputs::DateBox*>(e))
            d->SetValue(QDate(Module1::EjercicioActual, 5, 15));
        else
            e->setText(QStringLiteral("Tecleado"));
    }
    for (QPlainTextEdit* e : v ? v->findChildren<QPlainTextEdit*>() : QList<QPlainTextEdit*>())
        if (puede(e) && !e->isReadOnly() && e->toPlainText().isEmpty()) e->setPlainText(QStringLiteral("Tecleado"));
    for (QCheckBox* c : v ? v->findChildren<QCheckBox*>() : QList<QCheckBox*>())
        if (puede(c) && !c->isChecked()) c->setChecked(true);
    QApplication::processEvents();
    if (!v) return;
    testsupport::ElegirFilasPrimeras(v);
    while (QWidget* m = QApplication::activePopupWidget()) m->close();
}

enum Suerte { Conservado, Cambiado, Vaciado };
const char* const kSuertes[] = {"kept", "replaced", "emptied"};
const char* const kDichos[] = {"Se ha conservado: ", "Se ha sustituido por lo abierto: ",
                               "Se ha vaciado lo que ya no vale en lo abierto: "};

// The names the words give under each fate.
std::map<QString, std::vector<Suerte>> nombrados(const QString& texto) {
    std::map<QString, std::vector<Suerte>> out;
    for (int s = 0; s < 3; ++s) {
        const QString d = QString::fromUtf8(kDichos[s]);
        const int at = texto.indexOf(d);
        if (at < 0) continue;
        int fin = texto.size();
        for (const char* otro : kDichos)
            if (const int o = texto.indexOf(QString::fromUtf8(otro), at + d.size()); o >= 0) fin = std::min(fin, o);
        QString lista = texto.mid(at + d.size(), fin - at - d.size()).trimmed();
        if (lista.endsWith(u'.')) lista.chop(1);
        for (const QString& n : lista.split(QStringLiteral(", "))) out[n.trimmed()].push_back(Suerte(s));
    }
    return out;
}

// After a switch under a window filled in the first company, the click into
// it refills it and its words name each field that held something exactly
// once, by its caption: kept when it holds the same, replaced when it holds
// something else, emptied when it holds nothing (a grid that lost or
// changed rows is emptied); a field that held nothing is not named.
TEST_F(RecuentoTrasCambio, LasPalabrasNombranLoQueLeOcurrioACadaCampo) {
    dosEmpresas();
    abrirEmpresa("Emp001", kUno, 2024);
    struct Cambio {
        const char* nombre;
        void (*hacer)();
    };
    const Cambio cambios[] = {
        {"company", [] { abrirEmpresa("Emp002", kDos, 2024); }},
        {"year", [] { abrirEmpresa("Emp001", kUno, 2025); }},
    };
    QStringList mal;
    int juzgadas = 0;
    for (const Cambio& cambio : cambios) {
        for (const forms::Clase& c : forms::catalog()) {
            if (c.name == "Form1" || testsupport::kSoloModales.count(c.name) || kListaPropia.count(c.name)) continue;
            const auto volver = [&] {
                for (QWidget* v : forms::loaded())
                    if (!qobject_cast<Form1*>(v)) forms::unload(v);
                boxes.clear();
                abrirEmpresa("Emp001", kUno, 2024);
            };
            QPointer<QWidget> w = testsupport::AbrirComoElMenu(c);
            bool delAno = false;
            if (w)
                for (const vinculo::Vinculo* b : forms::bindings(w))
                    delAno = delAno || b->alcance() == vinculo::Alcance::Ejercicio;
            if (!w || forms::bindings(w).empty() || (std::string(cambio.nombre) == "year" && !delAno)) {
                volver();
                continue;
            }
            const auto relleno = rellenos().find(c.name);
            if (relleno != rellenos().end()) relleno->second.llenar(w);
            if (w) llenarTodo(w);
            QApplication::processEvents();
            if (!w || !w->isVisible()) {
                volver();
                continue;
            }
            const vinculo::Campos campos = vinculo::CamposDe(w);
            QStringList antes;
            for (const vinculo::Campo& f : campos) antes << f.valor();
            const QString quien = QStringLiteral("%1 (%2)").arg(c.name, cambio.nombre);
            cambio.hacer();
            QApplication::processEvents();
            boxes.clear();
            if (w) {
                QEvent activa(QEvent::WindowActivate);
                QApplication::sendEvent(w, &activa);
                QApplication::processEvents();
            }
            QString dicho;
            for (const QString& t : boxTexts())
                if (t.contains(QStringLiteral("Esta ventana se ha"))) dicho = t;
            if (!w || !w->isVisible() || dicho.contains(QStringLiteral("se ha cerrado"))) {
                volver();
                continue;
            }
            // A window that refills only before a command says nothing on a
            // click: the switch table judges that.
            if (dicho.isEmpty()) {
                volver();
                continue;
            }
            ++juzgadas;
            // What befell each caption: a caption two fields share takes the
            // worse (emptied outranks replaced outranks kept).
            std::map<QString, Suerte> esperado;
            std::set<QString> nadaTenian;
            for (size_t i = 0; i < campos.size(); ++i) {
                const QString& era = antes[int(i)];
                if (era.isEmpty()) {
                    nadaTenian.insert(campos[i].nombre);
                    continue;
                }
                const QString es = campos[i].valor();
                const Suerte s = es.isEmpty() || (campos[i].filas && es != era) ? Vaciado
                                 : es == era                                    ? Conservado
                                                                                : Cambiado;
                auto [it, nuevo] = esperado.emplace(campos[i].nombre, s);
                if (!nuevo) it->second = std::max(it->second, s);
            }
            const auto dados = nombrados(dicho);
            // A name that is no control's caption is the window's own: one it
            // gives a control no label names, or what it holds besides its
            // controls (an entry loaded for a change). A field missing from
            // the words is excused only by such a name under its own fate.
            bool propio[3] = {};
            for (const auto& [nombre, ss] : dados)
                if (!esperado.count(nombre) && !nadaTenian.count(nombre))
                    for (Suerte s : ss) propio[s] = true;
            for (const auto& [nombre, s] : esperado) {
                const auto it = dados.find(nombre);
                if (it == dados.end()) {
                    if (!propio[s]) mal << quien + ": \"" + nombre + "\" " + kSuertes[s] + " but not named";
                } else if (it->second.size() != 1 || it->second.front() != s) {
                    mal << quien + ": \"" + nombre + "\" " + kSuertes[s] + " but named as " +
                               kSuertes[it->second.front()] + (it->second.size() > 1 ? " and again" : "");
                }
            }
            for (const auto& [nombre, ss] : dados)
                if (!esperado.count(nombre) && nadaTenian.count(nombre))
                    mal << quien + ": \"" + nombre + "\" named " + kSuertes[ss.front()] + " though it held nothing";
            volver();
        }
    }
    EXPECT_TRUE(mal.isEmpty()) << mal.size() << " faults:\n" << mal.join("\n").toStdString();
    EXPECT_GT(juzgadas, 20);
}

}  // namespace
