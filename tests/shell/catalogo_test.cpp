// Rules that hold for every window class the program hands out, taken from
// the windows' registry (a window added later is covered without a word
// here): Esc closes a window only as its "&Cancelar" does, and a window that
// reads a company's or year's files holds a binding to what was open.

#include "calculator/Form32.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/records.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Form29.h"
#include "shell/Form44.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/Eleccion.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QApplication>
#include <QAction>
#include <QMouseEvent>
#include <QDir>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <map>
#include <set>

namespace {

class Catalogo : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        testsupport::PrincipalParaCambios(kYear);
        window::setModalDriver([](QWidget*) {});
    }
    void TearDown() override {
        db::setOpenObserver({});
        records::setOpenObserver({});
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    // The window of class c, loaded and shown as its menu shows it; null
    // when it closed itself at once.
    static QWidget* abrir(const forms::Clase& c) {
        QPointer<QWidget> w = c.load();
        if (w && !w->isVisible()) w->show();
        QApplication::processEvents();
        return w && w->isVisible() ? w.data() : nullptr;
    }
};

// Windows whose own Esc is not cancelling, each with what its Esc does: a
// preparation (what a user has typed) and the judgement after the press,
// empty when right.
struct EscPropio {
    std::function<void(QWidget*)> antes;
    std::function<QString(QWidget*, QWidget* abierta)> despues;
};
void teclea(QWidget* a, int key, const QString& texto = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, m, texto);
    QApplication::sendEvent(a, &e);
}
QString cerrada(QWidget*, QWidget* abierta) { return abierta ? QStringLiteral("left open") : QString(); }
int finesLogin = 0;
const std::map<QString, EscPropio> kEscPropio = {
    // The main window gives Esc no meaning: it stays.
    {"Form1", {{}, [](QWidget*, QWidget* abierta) { return abierta ? QString() : QStringLiteral("closed"); }}},
    // The calculator: "CE", the display back to 0, and it stays.
    {"Form32",
     {[](QWidget* w) {
          auto* c = static_cast<Form32*>(w);
          for (QChar ch : QStringLiteral("12")) teclea(c->Picture1, 0, QString(ch));
          EXPECT_EQ(c->Label1->text(), "12");
      },
      [](QWidget* w, QWidget* abierta) {
          if (!abierta) return QStringLiteral("closed");
          const QString d = static_cast<Form32*>(w)->Label1->text();
          return d == "0" ? QString() : QStringLiteral("display \"%1\", not \"CE\"").arg(d);
      }}},
    // The calendar and the templates' quick list close.
    {"Form39", {{}, cerrada}},
    {"Form69", {{}, cerrada}},
    // The login closes without copying what was typed: the start keeps the
    // last answer and asks again; only "&Cancelar" ends the program.
    {"Form44",
     {[](QWidget* w) {
          Form29& s = forms::form<Form29>();
          s.Clave1 = "Marta";
          s.Clave2 = "antes";
          auto* d = static_cast<Form44*>(w);
          d->Text1->setText("Otro");
          d->Text2->setText("otra");
          d->Text2->setFocus();
      },
      [](QWidget*, QWidget* abierta) {
          Form29& s = forms::form<Form29>();
          QStringList mal;
          if (abierta) mal << "left open";
          if (finesLogin || s.Terminado()) mal << "the program ended";
          if (s.Clave1 != "Marta" || s.Clave2 != "antes") mal << "answered " + s.Clave1 + "/" + s.Clave2;
          return mal.join("; ");
      }}},
};

QPushButton* cancelar(QWidget* w) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->window() == w && b->isVisibleTo(w) && b->isEnabled() && b->text().remove(u'&').trimmed() == "Cancelar")
            return b;
    return nullptr;
}

TEST_F(Catalogo, ConoceCadaVentanaUnaVez) {
    const std::vector<forms::Clase> todas = forms::catalog();
    std::set<QString> nombres;
    for (const forms::Clase& c : todas) EXPECT_TRUE(nombres.insert(c.name).second) << c.name.toStdString();
    for (const char* n : {"Form1", "Form4", "Form7", "Form35", "Form73", "FORM84", "Form99"})
        EXPECT_TRUE(nombres.count(n)) << n;
    EXPECT_GT(todas.size(), 80u);
}

// Esc in every window: it closes one only by running its "&Cancelar", and a
// window whose Esc means something of its own does that.
TEST_F(Catalogo, EscSoloCierraComoCancelar) {
    Form29::Fin = [] { ++finesLogin; };
    QStringList mal;
    std::set<QString> propios;
    for (const forms::Clase& c : forms::catalog()) {
        auto propio = kEscPropio.find(c.name);
        QPointer<QWidget> w = abrir(c);
        if (!w) continue;
        if (propio != kEscPropio.end() && propio->second.antes) propio->second.antes(w);
        QPushButton* boton = cancelar(w);
        bool pulsado = false;
        if (boton) QObject::connect(boton, &QPushButton::clicked, [&pulsado] { pulsado = true; });
        QWidget* destino = w->focusWidget() ? w->focusWidget() : w.data();
        teclea(destino, Qt::Key_Escape);
        QApplication::processEvents();
        QWidget* abierta = w && w->isVisible() ? w.data() : nullptr;
        QString fallo;
        if (propio != kEscPropio.end()) {
            propios.insert(c.name);
            fallo = propio->second.despues(w, abierta);
        } else if (!pulsado && !abierta) {
            fallo = boton ? QStringLiteral("\"Cancelar\" not run") : QStringLiteral("closed");
        }
        if (!fallo.isEmpty()) mal << QStringLiteral("%1 (%2)").arg(c.name, fallo);
        forms::unloadAll();
        boxes.clear();
    }
    Form29::Fin = [] { QCoreApplication::exit(0); };
    EXPECT_TRUE(mal.isEmpty()) << mal.join(", ").toStdString();
    // None of them skipped.
    for (const auto& [nombre, esc] : kEscPropio) EXPECT_TRUE(propios.count(nombre)) << nombre.toStdString();
}

// Windows shown only through window::ShowModal: no switch can happen while
// one shows (the chooser, the report options of the analyses, the closing,
// the journal's options, a template's variable fields, the sector chooser of
// the analyses, the charts' options, the VAT dialog, a periodic entry's
// question).
const std::set<QString> kModales = {"Form12", "Form23", "Form6", "Form70", "Form76",
                                    "Form15", "Form2",  "Form41", "Form3", "Form61"};

// Commands that use nothing of the open year or company: a filled return
// pages its own sheets, and the 303's note on the official form says only
// that there is none, across a switch too.
const std::set<QString> kSinDatos = {"Form97 Hoja resumen", "Form97 Declarados", "Form97 Inmuebles",
                                     "Form109 Imprimir Mod. oficial"};

// The commands of a window, as the table after a switch presses them.
std::vector<QObject*> ordenes(QWidget* w);
void pulsar(QObject* o);

// What a user picks before a command: the first item of each list, and the
// first row of each grid, pressed and then with its menu asked for.
void elegir(QWidget* w) {
    QPointer<QWidget> v = w;
    testsupport::ElegirPrimeros(w);
    std::vector<QPointer<DataGrid>> rejillas;
    if (v)
        for (DataGrid* g : v->findChildren<DataGrid*>())
            if (g->window() == v && g->isVisibleTo(v) && g->model() && g->model()->rowCount() > 0)
                rejillas.emplace_back(g);
    for (const QPointer<DataGrid>& g : rejillas) {
        // The widest column shown: a name or a concept, not a tick.
        int col = -1;
        for (int k = 0; g && k < g->model()->columnCount(); ++k)
            if (!g->isColumnHidden(k) && g->columnWidth(k) > 0 && (col < 0 || g->columnWidth(k) > g->columnWidth(col)))
                col = k;
        if (!v || !g || col < 0) continue;
        const QPoint p = g->visualRect(g->model()->index(0, col)).center();
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
            if (!g) break;
            QMouseEvent pulsa(QEvent::MouseButtonPress, p, g->viewport()->mapToGlobal(p), b, b, Qt::NoModifier);
            QApplication::sendEvent(g->viewport(), &pulsa);
            if (!g) break;
            QMouseEvent suelta(QEvent::MouseButtonRelease, p, g->viewport()->mapToGlobal(p), b, Qt::NoButton,
                               Qt::NoModifier);
            QApplication::sendEvent(g->viewport(), &suelta);
            QApplication::processEvents();
        }
    }
    while (QWidget* m = QApplication::activePopupWidget()) m->close();
}

// Windows whose command reads what is open when it runs and keeps nothing of
// it: the renumbering and the reorganisation.
const std::set<QString> kAlPulsar = {"Form16", "Form20"};

QString claseDe(const QWidget* w) { return QString::fromLatin1(w->metaObject()->className()); }

// A window that reads the open company's files (its year, its company file,
// its record files) while it loads, while it shows what a user picks in it,
// or while its commands run holds a binding; so does every window such a
// window fills and shows: it holds what its caller read.
TEST_F(Catalogo, LaQueLeeLaEmpresaTieneVinculo) {
    // Rows for the lists and grids to show: an invoice and its collection
    // through the bank, the bank's lines matched.
    addAccount("157200001", "Banco");
    addAccount("430000001", "Cliente");
    using testsupport::Line;
    const int factura = postEntry(QDate(kYear, 3, 1), {Line("430000001", 121, 0), Line("157200001", 0, 121)});
    postEntry(QDate(kYear, 3, 9), {Line("157200001", 121, 0), Line("430000001", 0, 121)});
    openYear().execute(QStringLiteral("UPDATE Diario SET CasacionN = CASE NAs WHEN ? THEN 2 ELSE 1 END, "
                                      "CasacionH = 45353.5, Documento = 'F1' WHERE NCuenta = '157200001'"),
                       {factura});
    printer::Recorder impresora;
    shell::setInterceptor([](const shell::Request&) { return shell::Answer{}; });
    const QString carpeta = QDir::cleanPath(companyFolder()) + u'/';
    bool lee = false;
    auto mira = [&lee, &carpeta](const QString& ruta) {
        if (QDir::cleanPath(ruta).startsWith(carpeta)) lee = true;
    };
    db::setOpenObserver(mira);
    records::setOpenObserver(mira);
    QStringList sinVinculo;
    for (const forms::Clase& c : forms::catalog()) {
        if (c.name == "Form1" || kModales.count(c.name)) continue;
        SCOPED_TRACE(c.name.toStdString());
        lee = false;
        QPointer<QWidget> w = abrir(c);
        if (!w) {
            forms::unloadAll();
            boxes.clear();
            continue;
        }
        const bool vinculada = !forms::bindings(w).empty();
        std::set<QString> llenadas;
        elegir(w);
        const size_t n = w ? ordenes(w).size() : 0;
        for (size_t i = 0; i < n; ++i) {
            if (!w || !w->isVisible()) {
                forms::unloadAll();
                w = abrir(c);
                if (!w) break;
                elegir(w);
            }
            const std::vector<QObject*> lista = ordenes(w);
            if (i >= lista.size()) break;
            const std::vector<QWidget*> antes = forms::loaded();
            pulsar(lista[i]);
            QApplication::processEvents();
            while (QWidget* m = QApplication::activePopupWidget()) m->close();
            for (QWidget* o : forms::loaded())
                if (o != w && o->isVisible() && std::find(antes.begin(), antes.end(), o) == antes.end() &&
                    forms::bindings(o).empty())
                    llenadas.insert(claseDe(o));
            // A command that moved the data or opened another year or
            // company: back to the fixture's.
            Module1::RutaDatos = dataRoot();
            if (Module1::CarpetaEmpresa != kCompany || Module1::EjercicioActual != kYear) {
                forms::unloadAll();
                companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {QString::number(kYear)}, false);
            }
        }
        if ((lee || vinculada) && !llenadas.empty())
            for (const QString& o : llenadas) sinVinculo << QStringLiteral("%1 (filled by %2)").arg(o, c.name);
        if (lee && !vinculada && !kAlPulsar.count(c.name)) sinVinculo << c.name;
        forms::unloadAll();
        boxes.clear();
    }
    shell::setInterceptor({});
    EXPECT_TRUE(sinVinculo.isEmpty()) << sinVinculo.join(", ").toStdString();
}

// The commands of a window that act on what it holds: every button it shows
// but those that only leave, help or pick, and the menu entries that print,
// export, copy, write or post (not those that pick a value to type, such
// as a month).
std::vector<QObject*> ordenes(QWidget* w) {
    static const QRegularExpression ajenas(
        QStringLiteral("^(Salir|Cancelar|Cerrar|Ayuda|\\.\\.\\.|\\?|<|>|<<|>>|)$"));
    static const QRegularExpression actua(
        QStringLiteral("^(Imprimir|Exportar|Copiar|Guardar|Grabar|Añadir|Nuevo|Insertar|Modificar|Cambiar|Eliminar|"
                       "Borrar|Anular|Contabilizar|Traspasar|Realizar|Generar|Renumerar|Cobrar|Pagar|Marcar|"
                       "Desmarcar|Casar|Como|Enviar|Presentar|Aceptar|Ver|Actualizar)"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<QObject*> out;
    auto texto = [](QString t) { return t.remove(u'&').trimmed(); };
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->window() == w && b->isVisibleTo(w) && b->isEnabled() && !ajenas.match(texto(b->text())).hasMatch())
            out.push_back(b);
    for (QAction* a : w->findChildren<QAction*>())
        if (a->isEnabled() && !a->isSeparator() && !a->menu() && actua.match(texto(a->text())).hasMatch())
            out.push_back(a);
    return out;
}

QString nombreDe(QObject* o) {
    if (auto* b = qobject_cast<QPushButton*>(o)) return b->text();
    return static_cast<QAction*>(o)->text();
}

void pulsar(QObject* o) {
    if (auto* b = qobject_cast<QPushButton*>(o)) return b->click();
    static_cast<QAction*>(o)->trigger();
}

class CatalogoCambio : public Catalogo {
protected:
    // Emp002: a copy of Emp001 as it stands.
    void segundaEmpresa() { testsupport::CopiarEmpresa(dataRoot(), companyFolder()); }
};

// After a switch of company (or of year) under a window left open, a click
// into it and then on any of its commands finds it refilled, or the command
// asks the window's binding first (refilled or refusing, the binding then
// stands for what is open), or the window closed. A command that acts
// without asking leaves the binding on the other company.
TEST_F(CatalogoCambio, CadaOrdenPreguntaTrasUnCambio) {
    createYear(2025);
    segundaEmpresa();
    struct Cambio {
        const char* nombre;
        void (*hacer)();
        void (*volver)();
    };
    const Cambio cambios[] = {
        {"company", testsupport::AbrirOtraEmpresa,
         [] { companies::AbrirEmpresa("Emp001", "Uno", 2024, {"2024", "2025"}, false); }},
        {"year", [] { companies::AbrirEmpresa("Emp001", "Uno", 2025, {"2024", "2025"}, false); },
         [] { companies::AbrirEmpresa("Emp001", "Uno", 2024, {"2024", "2025"}, false); }},
    };
    QStringList sinPreguntar;
    std::map<std::string, int> pulsadas;
    for (const Cambio& cambio : cambios) {
        for (const forms::Clase& c : forms::catalog()) {
            if (c.name == "Form1" || kModales.count(c.name)) continue;
            QPointer<QWidget> w = abrir(c);
            if (!w || forms::bindings(w).empty()) {
                forms::unloadAll();
                continue;
            }
            const size_t n = ordenes(w).size();
            forms::unloadAll();
            for (size_t i = 0; i < n; ++i) {
                SCOPED_TRACE(c.name.toStdString() + " " + cambio.nombre + " " + std::to_string(i));
                w = abrir(c);
                if (!w) break;
                const std::vector<QObject*> lista = ordenes(w);
                if (i >= lista.size()) break;
                bool delAno = false;
                for (const vinculo::Vinculo* v : forms::bindings(w))
                    delAno = delAno || v->alcance() == vinculo::Alcance::Ejercicio;
                const QString antes = Module1::CarpetaEmpresa + QString::number(Module1::EjercicioActual);
                cambio.hacer();
                // A window may hold the switch back (it asked, and was told no).
                const bool cambiado = antes != Module1::CarpetaEmpresa + QString::number(Module1::EjercicioActual);
                if (!cambiado || (std::string(cambio.nombre) == "year" && !delAno)) {
                    forms::unloadAll();
                    cambio.volver();
                    break;
                }
                const QString orden = nombreDe(lista[i]);
                if (kSinDatos.count(c.name + u' ' + orden)) {
                    forms::unloadAll();
                    cambio.volver();
                    continue;
                }
                QPointer<QObject> boton = lista[i];
                // The click into the window activates it first.
                QEvent activa(QEvent::WindowActivate);
                QApplication::sendEvent(w, &activa);
                if (w && w->isVisible() && boton) {
                    pulsar(boton);
                    ++pulsadas[cambio.nombre];
                }
                QApplication::processEvents();
                if (w && w->isVisible()) {
                    bool alDia = false;
                    for (const vinculo::Vinculo* v : forms::bindings(w)) alDia = alDia || v->Vigente();
                    if (!alDia) sinPreguntar << QStringLiteral("%1 %2 (%3)").arg(c.name, orden, cambio.nombre);
                }
                forms::unloadAll();
                boxes.clear();
                cambio.volver();
            }
        }
    }
    EXPECT_TRUE(sinPreguntar.isEmpty()) << sinPreguntar.join("\n").toStdString();
    // The switches took: the table pressed commands after each.
    EXPECT_GT(pulsadas["company"], 10);
    EXPECT_GT(pulsadas["year"], 10);
}

}  // namespace
