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
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "support/ComoElSistema.h"
#include "support/Rellenos.h"
#include "support/Eleccion.h"
#include "support/Fixture.h"
#include "support/Usuario.h"

#include <QApplication>
#include <QTextEdit>
#include <QStackedWidget>
#include <QRadioButton>
#include <QListWidget>
#include <QDateEdit>
#include <QCalendarWidget>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <iostream>
#include <map>
#include <set>

namespace {

using namespace testsupport::dosempresas;

// Windows whose refill still counts a list of its own, named here until
// each counts its own controls and leaves the list.
const std::set<QString> kListaPropia = {
};

// Windows whose words after a switch and the first press of a command,
// without a click, are being mended elsewhere, each with the cases it fails.
const std::map<QString, std::set<std::string>> kPendientesDeOrden = {
};

class RecuentoTrasCambio : public testsupport::dosempresas::ConDosEmpresas<testsupport::VentanasDelRegistro> {
protected:
    void SetUp() override {
        ConDosEmpresas::SetUp();
        fuera_ = new QWidget;
        fuera_->setWindowTitle(QStringLiteral("otra"));
        fuera_->resize(200, 100);
        fuera_->show();
    }
    void TearDown() override {
        delete fuera_;
        ConDosEmpresas::TearDown();
    }
    // Every window filled, each switch, and the click into it (or none and
    // its commands pressed): its words judged.
    void recorrer(bool clic);
    QWidget* fuera_ = nullptr;
};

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

// What befell each field of a window after its refill, against the words
// it said: each field that held something named exactly once, by its
// caption: kept when it holds the same, replaced when it holds something
// else (a grid that holds other rows, the open company's or year's),
// emptied when it holds nothing; a field that held nothing is not named.
void juzgar(const QString& quien, const vinculo::Campos& campos, const QStringList& antes, const QString& dicho,
            QStringList& mal) {
    // What befell each caption: a caption two fields share takes the worse
    // (emptied outranks replaced outranks kept).
    std::map<QString, Suerte> esperado;
    std::set<QString> nadaTenian;
    for (size_t i = 0; i < campos.size(); ++i) {
        const QString& era = antes[int(i)];
        if (era.isEmpty()) {
            nadaTenian.insert(campos[i].nombre);
            continue;
        }
        const QString es = campos[i].valor();
        const Suerte s = es.isEmpty() ? Vaciado : es == era ? Conservado : Cambiado;
        auto [it, nuevo] = esperado.emplace(campos[i].nombre, s);
        if (!nuevo) it->second = std::max(it->second, s);
    }
    const auto dados = nombrados(dicho);
    // A name that is no control's caption is the window's own: one it gives
    // a control no label names, or what it holds besides its controls (an
    // entry loaded for a change). A field missing from the words is excused
    // only by such a name under its own fate.
    bool propio[3] = {};
    for (const auto& [nombre, ss] : dados)
        if (!esperado.count(nombre) && !nadaTenian.count(nombre))
            for (Suerte s : ss) propio[s] = true;
    for (const auto& [nombre, s] : esperado) {
        const auto it = dados.find(nombre);
        if (it == dados.end()) {
            if (!propio[s]) mal << quien + ": \"" + nombre + "\" " + kSuertes[s] + " but not named";
        } else if (it->second.size() != 1 || it->second.front() != s) {
            mal << quien + ": \"" + nombre + "\" " + kSuertes[s] + " but named as " + kSuertes[it->second.front()] +
                       (it->second.size() > 1 ? " and again" : "");
        }
    }
    for (const auto& [nombre, ss] : dados)
        if (!esperado.count(nombre) && nadaTenian.count(nombre))
            mal << quien + ": \"" + nombre + "\" named " + kSuertes[ss.front()] + " though it held nothing";
}

// Hidden on purpose between the control and the window (a page of a stack
// not turned to is not), or in another window inside this one.
bool escondido(const QWidget* c, const QWidget* w) {
    for (; c && c != w; c = c->parentWidget()) {
        if (c->isWindow()) return true;
        if (c->testAttribute(Qt::WA_WState_ExplicitShowHide) && c->testAttribute(Qt::WA_WState_Hidden) &&
            !qobject_cast<const QStackedWidget*>(c->parentWidget()))
            return true;
    }
    return false;
}

// A piece of another control: a list's own edit box, a date's, a grid's editor.
bool pieza(const QWidget* c, const QWidget* w) {
    for (const QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QCalendarWidget*>(p))
            return true;
    return false;
}

// The fields a user can set, read from the window's object tree kind by
// kind and not through the counter the words come from, so that a kind the
// counter leaves out is still expected: each box typed into, list, date,
// calendar, list box, tick, group of options (one choice) and grid (its
// rows), named by the caption the user sees.
vinculo::Campos camposDelArbol(QWidget* w) {
    vinculo::Campos out;
    std::set<const QObject*> grupos;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (escondido(c, w) || pieza(c, w)) continue;
        QPointer<QWidget> p(c);
        std::function<QString()> leer;
        const auto escrito = [](auto* caja) { return caja && !caja->isReadOnly(); };
        if (qobject_cast<DataGrid*>(c)) {
            leer = [p] {
                const auto* g = static_cast<const DataGrid*>(p.data());
                QStringList filas;
                for (int r = p ? g->FixedRows() : 0; p && r < g->Rows(); ++r) {
                    QStringList celdas;
                    for (int k = 0; k < g->Cols(); ++k) celdas << g->TextMatrix(r, k);
                    if (!celdas.join(QString()).trimmed().isEmpty()) filas << celdas.join(u'\t');
                }
                return filas.join(u'\n');
            };
        } else if (qobject_cast<QComboBox*>(c)) {
            leer = [p] { return p ? static_cast<QComboBox*>(p.data())->currentText().trimmed() : QString(); };
        } else if (qobject_cast<inputs::DatePicker*>(c)) {
            leer = [p] {
                const auto* d = static_cast<const inputs::DatePicker*>(p.data());
                return !p || d->ValueIsNull() ? QString() : d->Value().toString(Qt::ISODate);
            };
        } else if (qobject_cast<QDateEdit*>(c)) {
            leer = [p] { return p ? static_cast<QDateEdit*>(p.data())->date().toString(Qt::ISODate) : QString(); };
        } else if (qobject_cast<QAbstractSpinBox*>(c)) {
            if (escrito(qobject_cast<QAbstractSpinBox*>(c)))
                leer = [p] { return p ? static_cast<QAbstractSpinBox*>(p.data())->text().trimmed() : QString(); };
        } else if (qobject_cast<QLineEdit*>(c)) {
            if (escrito(qobject_cast<QLineEdit*>(c)))
                leer = [p] { return p ? static_cast<QLineEdit*>(p.data())->text().trimmed() : QString(); };
        } else if (qobject_cast<QPlainTextEdit*>(c)) {
            if (escrito(qobject_cast<QPlainTextEdit*>(c)))
                leer = [p] { return p ? static_cast<QPlainTextEdit*>(p.data())->toPlainText().trimmed() : QString(); };
        } else if (qobject_cast<QTextEdit*>(c)) {
            if (escrito(qobject_cast<QTextEdit*>(c)))
                leer = [p] { return p ? static_cast<QTextEdit*>(p.data())->toPlainText().trimmed() : QString(); };
        } else if (qobject_cast<QCalendarWidget*>(c)) {
            leer = [p] {
                return p ? static_cast<QCalendarWidget*>(p.data())->selectedDate().toString(Qt::ISODate) : QString();
            };
        } else if (qobject_cast<QListWidget*>(c)) {
            leer = [p] {
                QStringList t;
                if (p)
                    for (const QListWidgetItem* i : static_cast<QListWidget*>(p.data())->selectedItems()) t << i->text();
                return t.join(u'\n');
            };
        } else if (auto* o = qobject_cast<QRadioButton*>(c)) {
            // The options of one group (a button group, or else a parent)
            // make one choice: the text of the one chosen.
            std::vector<QPointer<QRadioButton>> todas;
            const QObject* clave = o->group() && o->group()->exclusive() ? static_cast<QObject*>(o->group())
                                   : o->autoExclusive()                  ? static_cast<QObject*>(o->parentWidget())
                                                                         : static_cast<QObject*>(o);
            if (!grupos.insert(clave).second) continue;
            if (o->group() && o->group()->exclusive()) {
                for (QAbstractButton* b : o->group()->buttons())
                    if (auto* r = qobject_cast<QRadioButton*>(b)) todas.emplace_back(r);
            } else if (o->autoExclusive() && o->parentWidget()) {
                for (QRadioButton* r : o->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                    if (r->autoExclusive() && !r->group()) todas.emplace_back(r);
            } else {
                todas.emplace_back(o);
            }
            leer = [todas] {
                for (const auto& r : todas)
                    if (r && r->isChecked()) {
                        const QString t = r->text().remove(u'&').simplified();
                        return t.isEmpty() ? r->objectName() : t;
                    }
                return QString();
            };
        } else if (qobject_cast<QCheckBox*>(c)) {
            leer = [p] { return p && static_cast<QCheckBox*>(p.data())->isChecked() ? QStringLiteral("1") : QString(); };
        }
        if (!leer) continue;
        QString nombre = vinculo::RotuloDe(w, c);
        if (nombre.isEmpty()) nombre = c->objectName();
        out.push_back({nombre, std::move(leer)});
    }
    return out;
}

QStringList valores(const vinculo::Campos& campos) {
    QStringList out;
    for (const vinculo::Campo& f : campos) out << f.valor();
    return out;
}

// A common dialog or a modal window a press showed, and how many message
// boxes it had shown by then.
struct Visto {
    QString que;
    size_t cajas;
};

// Commands that leave the window or open help: pressed last, as a user
// who wants something of the window presses them only to give up.
bool deSalida(const testsupport::Orden& o) {
    static const QRegularExpression salir(QStringLiteral("^(Salir|Cancelar|Cerrar|Ayuda|\\?)$"));
    return salir.match(o.nombre).hasMatch();
}

}  // namespace

void RecuentoTrasCambio::recorrer(bool clic) {
    dosEmpresas();
    // Each window meets both companies and the settings as made: what an
    // earlier press wrote does not change what a later window finds.
    const QString limpias = QDir(dataRoot()).filePath("limpias");
    const auto copiar = [](const QString& de, const QString& a) {
        QDir().mkpath(a);
        for (const QString& n : QDir(a).entryList(QDir::Files)) QFile::remove(QDir(a).filePath(n));
        for (const QString& n : QDir(de).entryList(QDir::Files)) QFile::copy(QDir(de).filePath(n), QDir(a).filePath(n));
    };
    const QStringList guardadas = {companyFolder(), otra_, settings::storeFolder()};
    for (const QString& e : guardadas) copiar(e, QDir(limpias).filePath(QFileInfo(e).fileName()));
    // Help opens without a word, as where it is installed.
    for (const char* n : {help::kHelpPro, help::kHelpEmp}) {
        QFile f(QDir(programFolder()).filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    help::setOpener([](const QString&, int) { return true; });
    shell::setInterceptor([](const shell::Request&) { return shell::Answer{}; });
    printer::Recorder impreso;
    // The dialogs and modal windows shown, each with the boxes shown before it.
    std::vector<Visto> vistos;
    dialogs::setAnswerer([this, &vistos](const dialogs::Asked& a, int*) {
        vistos.push_back({QStringLiteral("the %1 dialog \"%2\"").arg(a.kind, a.title), boxes.size()});
        return QString();
    });
    window::setModalDriver([this, &vistos](QWidget* m) {
        vistos.push_back({"the window " + QString::fromLatin1(m->metaObject()->className()) + " modal", boxes.size()});
    });
    // The words of a refill among the boxes shown, and where.
    const auto elDicho = [this] {
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].text.contains(QStringLiteral("Esta ventana se ha"))) return i;
        return boxes.size();
    };
    abrirEmpresa("Emp001", kUno, 2024);
    struct Cambio {
        const char* nombre;
        void (*hacer)();
    };
    const Cambio cambios[] = {
        {"company", [] { abrirEmpresa("Emp002", kDos, 2024); }},
        {"year", [] { abrirEmpresa("Emp001", kUno, 2025); }},
    };
    const auto volver = [&] {
        for (QWidget* v : forms::loaded())
            if (!qobject_cast<Form1*>(v)) forms::unload(v);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.clear();
        if (!clic)
            for (const QString& e : guardadas) copiar(QDir(limpias).filePath(QFileInfo(e).fileName()), e);
        Module1::RutaDatos = dataRoot();
        abrirEmpresa("Emp001", kUno, 2024);
    };
    QStringList mal;
    int juzgadas = 0;
    for (const Cambio& cambio : cambios) {
        const std::string caso = std::string(cambio.nombre) + (clic ? "" : ", no click");
        for (const forms::Clase& c : forms::catalog()) {
            if (c.name == "Form1" || testsupport::kSoloModales.count(c.name) || kListaPropia.count(c.name)) continue;
            const QString quien = QStringLiteral("%1 (%2)").arg(c.name, QString::fromStdString(caso));
            // The commands of the window filled, and the next to press after
            // a switch: each press that says nothing and leaves the window
            // as it was is followed by the next in the same window; one that
            // changed it, by the next in the window filled again.
            std::vector<testsupport::Orden> ordenes;
            size_t siguiente = 0;
            bool primera = true;
            while (primera || siguiente < ordenes.size()) {
                QPointer<QWidget> w = testsupport::AbrirComoElMenu(c);
                bool delAno = false;
                if (w)
                    for (const vinculo::Vinculo* b : forms::bindings(w))
                        delAno = delAno || b->alcance() == vinculo::Alcance::Ejercicio;
                if (!w || forms::bindings(w).empty() || (std::string(cambio.nombre) == "year" && !delAno)) {
                    volver();
                    break;
                }
                const auto relleno = rellenos().find(c.name);
                if (relleno != rellenos().end()) relleno->second.llenar(w);
                if (w) llenarTodo(w);
                QApplication::processEvents();
                // What the window does a moment after its fill is done before
                // the user goes on to make the switch.
                if (w)
                    if (const QString t = testsupport::EsperarSusTemporizadores(w); !t.isEmpty()) mal << quien + ": " + t;
                if (!w || !w->isVisible()) {
                    volver();
                    break;
                }
                if (primera && !clic) {
                    for (testsupport::Orden& o : testsupport::Ordenes(w))
                        if (!deSalida(o)) ordenes.push_back(std::move(o));
                    for (testsupport::Orden& o : testsupport::Ordenes(w))
                        if (deSalida(o)) ordenes.push_back(std::move(o));
                    while (QWidget* m = QApplication::activePopupWidget()) m->close();
                    if (!w || !w->isVisible()) {
                        volver();
                        break;
                    }
                }
                primera = false;
                const vinculo::Campos campos = camposDelArbol(w);
                const QStringList antes = valores(campos);
                // The user elsewhere while the switch runs: the window is not
                // the active one.
                testsupport::ActivarComoElSistema(fuera_);
                testsupport::EntregarEventos();
                cambio.hacer();
                testsupport::EntregarEventos();
                boxes.clear();
                vistos.clear();
                if (w && clic) {
                    testsupport::TraerConClic(w);
                    testsupport::EntregarEventos();
                }
                bool rehacer = false;
                while (!clic && w && w->isVisible() && siguiente < ordenes.size() && elDicho() == boxes.size()) {
                    const testsupport::Orden& o = ordenes[siguiente++];
                    boxes.clear();
                    vistos.clear();
                    if (!o.pulsar(w)) continue;
                    QApplication::processEvents();
                    while (QWidget* m = QApplication::activePopupWidget()) m->close();
                    // Anything shown before the words is the command acting
                    // before it asked.
                    const size_t d = elDicho();
                    QStringList antesDelDicho;
                    for (size_t i = 0; i < d; ++i) antesDelDicho << "the box \"" + boxes[i].text + "\"";
                    for (const Visto& v : vistos)
                        if (v.cajas <= d && d < boxes.size()) antesDelDicho << v.que;
                    for (const QString& v : antesDelDicho)
                        mal << quien + ": \"" + o.nombre + "\" showed " + v + " before it said what is open";
                    if (d == boxes.size() && (!boxes.empty() || !vistos.empty() || !w || !w->isVisible() ||
                                              valores(campos) != antes)) {
                        rehacer = true;
                        break;
                    }
                }
                const QString dicho = elDicho() < boxes.size() ? boxes[elDicho()].text : QString();
                if (rehacer || !w || !w->isVisible() || dicho.contains(QStringLiteral("se ha cerrado"))) {
                    volver();
                    if (rehacer) continue;
                    break;
                }
                // A window that refills only before a command says nothing on
                // a click, and one that asks before no command says nothing
                // on any: the switch table judges those.
                if (dicho.isEmpty()) {
                    volver();
                    break;
                }
                ++juzgadas;
                juzgar(quien, campos, antes, dicho, mal);
                volver();
                break;
            }
        }
    }
    help::setOpener({});
    shell::setInterceptor({});
    // Windows held back from this case, reported but not failing it; one
    // that no longer fails fails it until it is taken off the list.
    QStringList pendientes, arreglados;
    for (const auto& [nombre, casos] : kPendientesDeOrden)
        for (const Cambio& cambio : cambios) {
            const std::string caso = std::string(cambio.nombre) + (clic ? "" : ", no click");
            if (!casos.count(caso)) continue;
            const QString quien = QStringLiteral("%1 (%2)").arg(nombre, QString::fromStdString(caso));
            const QStringList suyas = mal.filter(QRegularExpression(u'^' + QRegularExpression::escape(quien)));
            if (suyas.isEmpty()) arreglados << quien;
            for (const QString& f : suyas) mal.removeOne(f);
            pendientes << suyas;
        }
    if (!pendientes.isEmpty())
        std::cout << pendientes.size() << " faults of windows being mended:\n"
                  << pendientes.join("\n").toStdString() << '\n';
    EXPECT_TRUE(arreglados.isEmpty()) << "no longer failing, take off the list: " << arreglados.join(", ").toStdString();
    EXPECT_TRUE(mal.isEmpty()) << mal.size() << " faults:\n" << mal.join("\n").toStdString();
    EXPECT_GT(juzgadas, 20);
}

namespace {

// After a switch under a window filled in the first company, the click into
// it, as the window system delivers it, refills it, and its words name what
// became of each field.
TEST_F(RecuentoTrasCambio, LasPalabrasNombranLoQueLeOcurrioACadaCampo) { recorrer(true); }

// After a switch and no click, the first command a user presses refills the
// window, and its words name what became of each field; nothing shows
// before them.
TEST_F(RecuentoTrasCambio, SinClicLaPrimeraOrdenNombraLoQueLeOcurrioACadaCampo) { recorrer(false); }

}  // namespace
