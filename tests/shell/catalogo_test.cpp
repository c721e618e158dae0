// Rules that hold for every window class the program hands out, taken from
// the windows' registry (a window added later is covered without a word
// here): Esc closes a window only as its "&Cancelar" does, and a window that
// reads a company's or year's files holds a binding to what was open.

#include "platform/help.h"
#include "calculator/Form32.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/records.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Form29.h"
#include "shell/Form44.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/ComoElSistema.h"
#include "support/Dicho.h"
#include "support/DosEmpresas.h"
#include "support/Eleccion.h"
#include "support/Fixture.h"
#include "support/Rellenos.h"
#include "support/Usuario.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QAction>
#include <QCheckBox>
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
#include <iostream>
#include <map>
#include <set>

namespace {

class Catalogo : public testsupport::VentanasDelRegistro {
protected:
    void TearDown() override {
        db::setOpenObserver({});
        records::setOpenObserver({});
        VentanasDelRegistro::TearDown();
    }
    static QWidget* abrir(const forms::Clase& c) { return testsupport::AbrirComoElMenu(c); }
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

using testsupport::kSoloModales;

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
        if (c.name == "Form1" || kSoloModales.count(c.name)) continue;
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
        if (lee && !vinculada) sinVinculo << c.name;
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

void pulsar(QObject* o) {
    if (auto* b = qobject_cast<QPushButton*>(o)) return b->click();
    static_cast<QAction*>(o)->trigger();
}

// Two companies whose rows differ, each window filled in the first as a
// user fills it, then the switch: every file of both companies and whatever
// was printed, exported or copied, read after each press.
using namespace testsupport::dosempresas;

class CatalogoCambio : public ConDosEmpresas<Catalogo> {
protected:
    // Every window but the main one, which stays as in the program.
    static void cerrarVentanas() {
        for (QWidget* v : forms::loaded())
            if (!qobject_cast<Form1*>(v)) forms::unload(v);
        // Gone before the next window shows: none of them is brought
        // forward in between.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// A switch the table makes under a window left open, and what it leaves
// behind of what was open before.
struct Cambio {
    const char* nombre;
    const char* carpeta;
    const char* empresa;
    int anio;
    QStringList marcas;  // texts that only what was open before holds
};
const Cambio kCambios[] = {
    {"company", "Emp002", kDos, 2024, {"UNOSOLO", kSoloUno, "A11111111"}},
    {"year", "Emp001", kUno, 2025, {"EN2024SOLO", kSolo2024, kVentas2024}},
};

// Windows bound to the company that read the years they compare, whichever
// is open: the comparison between years.
const std::set<QString> kEntreEjercicios = {"Form42"};

// One run of the table: a switch, with or without a click into the window
// before its command, over one share of the registry (shares run side by
// side). The company switch without a click goes from the first company's
// last year to the other's, where what is refused in an earlier year (a
// subaccount parked) is done.
struct Pasada {
    int cambio;
    bool clic;
    int parte;
};
constexpr int kPartes = 4;
std::vector<Pasada> pasadas() {
    std::vector<Pasada> out;
    for (int cambio : {0, 1})
        for (bool clic : {true, false})
            for (int parte = 0; parte < kPartes; ++parte) out.push_back({cambio, clic, parte});
    return out;
}

// "EmpresaSinClic": the switch and the click of a run, its share left out.
std::string tipoDe(const Pasada& p) {
    return std::string(p.cambio ? "Ejercicio" : "Empresa") + (p.clic ? "ConClic" : "SinClic");
}
void PrintTo(const Pasada& p, std::ostream* os) { *os << tipoDe(p) << ' ' << p.parte + 1; }

// Windows whose faults in the runs named are being mended elsewhere: they
// are reported but do not fail the run, and one that no longer fails them
// fails it until it is taken off the list.
const std::map<QString, std::set<std::string>> kPendientes = {
};

class CatalogoCambioTodas : public CatalogoCambio, public ::testing::WithParamInterface<Pasada> {};

// After a switch of company (or of year) under a window left open and
// filled as a user fills it, then a click into it (or none) and a press of
// any command it offers: nothing is written into what was open before,
// nothing of it is written, printed, exported or copied in what is open
// now, anything written, printed or exported comes after a message that
// named the company and year now open, and a window that said anything on
// the click into it or on that press has named them by its end (or closed).
// A window that holds no binding touches no company file; one bound to its
// company alone stands a year switch only while nothing it fills or checks
// reads the year.
TEST_P(CatalogoCambioTodas, CadaOrdenPreguntaTrasUnCambio) {
    const Pasada pasada = GetParam();
    const Cambio& cambio = kCambios[pasada.cambio];
    const bool clic = pasada.clic;
    const bool deAnio = pasada.cambio == 1;
    const int desde = !deAnio && !clic ? 2025 : 2024;
    const int anio = deAnio ? cambio.anio : desde;
    dosEmpresas();
    const QString a = companyFolder();
    const QStringList cerrado = deAnio ? QStringList{"Norval2024.mdb"} : QDir(a).entryList(QDir::Files);
    // Help opens without a word, as where it is installed.
    for (const char* n : {help::kHelpPro, help::kHelpEmp}) {
        QFile f(QDir(programFolder()).filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    help::setOpener([](const QString&, int) { return true; });
    shell::setInterceptor([](const shell::Request&) { return shell::Answer{}; });
    // Whether what a window fills reads the first year's file.
    const QString primerAnio = QDir::cleanPath(yearPath(2024));
    bool leeElAnio = false;
    db::setOpenObserver([&](const QString& ruta) { leeElAnio = leeElAnio || QDir::cleanPath(ruta) == primerAnio; });
    const QString exportados = QDir(dataRoot()).filePath("exportados");
    QDir().mkpath(exportados);
    // Each press meets both companies and the settings as made: what an
    // earlier one wrote (after its question) does not change what a later
    // one finds.
    const QString limpias = QDir(dataRoot()).filePath("limpias");
    const auto copiar = [](const QString& de, const QString& a) {
        QDir().mkpath(a);
        for (const QString& n : QDir(a).entryList(QDir::Files)) QFile::remove(QDir(a).filePath(n));
        for (const QString& n : QDir(de).entryList(QDir::Files)) QFile::copy(QDir(de).filePath(n), QDir(a).filePath(n));
    };
    const QStringList guardadas = {a, otra_, settings::storeFolder()};
    for (const QString& e : guardadas) copiar(e, QDir(limpias).filePath(QFileInfo(e).fileName()));
    abrirEmpresa("Emp001", kUno, desde);
    // Where the user is when the switch is made (the main window, say).
    QWidget otra;
    otra.resize(200, 100);
    if (clic) otra.show();
    const auto volver = [&] {
        cerrarVentanas();
        boxes.clear();
        for (const QString& e : guardadas) copiar(QDir(limpias).filePath(QFileInfo(e).fileName()), e);
        // A command that moved the data: back to the fixture's.
        Module1::RutaDatos = dataRoot();
        abrirEmpresa("Emp001", kUno, desde);
    };
    const auto nombra = [&](const QStringList& textos) {
        for (const QString& t : textos)
            if (t.contains(QLatin1String(cambio.empresa)) && t.contains(QString::number(anio))) return true;
        return false;
    };
    QStringList mal;
    int pulsadas = 0, sinVinculo = 0;
    std::set<QString> vistas;
    const std::vector<forms::Clase> todas = forms::catalog();
    for (size_t k = 0; k < todas.size(); ++k) {
        const forms::Clase& c = todas[k];
        if (int(k % kPartes) != pasada.parte || c.name == "Form1" || kSoloModales.count(c.name)) continue;
        vistas.insert(c.name);
        const auto relleno = rellenos().find(c.name);
        const auto llenar = [&](QWidget* w) {
            if (relleno != rellenos().end())
                relleno->second.llenar(w);
            else
                testsupport::Rellenar(w, QDate(desde, 3, 15));
            QApplication::processEvents();
        };
        QPointer<QWidget> w = abrir(c);
        if (w) llenar(w);
        const std::vector<testsupport::Orden> lista = w ? testsupport::Ordenes(w) : std::vector<testsupport::Orden>{};
        cerrarVentanas();
        boxes.clear();
        for (size_t i = 0; i < lista.size(); ++i) {
            leeElAnio = false;
            w = abrir(c);
            if (!w) break;
            llenar(w);
            // What the window does a moment after its fill is done before
            // the user goes on to make the switch.
            if (w)
                if (const QString t = testsupport::EsperarSusTemporizadores(w); !t.isEmpty()) mal << c.name + u' ' + t;
            if (!w) break;
            bool delAno = false;
            for (const vinculo::Vinculo* v : forms::bindings(w))
                delAno = delAno || v->alcance() == vinculo::Alcance::Ejercicio;
            const bool suelta = forms::bindings(w).empty() &&
                                !(relleno != rellenos().end() && relleno->second.deSuLlamador);
            // What the switch concerns: every binding for a company's, a
            // year's binding, or one whose fill read the year, for a year's.
            const bool atanne = !suelta && (!deAnio || delAno || (leeElAnio && !kEntreEjercicios.count(c.name)));
            const QString quien = QStringLiteral("%1 \"%2\" (%3%4%5)")
                                      .arg(c.name, lista[i].nombre, QLatin1String(cambio.nombre),
                                           clic ? ", clicked" : "", suelta ? ", unbound" : "");
            const QString antes = Module1::CarpetaEmpresa + QString::number(Module1::EjercicioActual);
            if (clic) {
                testsupport::ActivarComoElSistema(&otra);
                testsupport::EntregarEventos();
            }
            abrirEmpresa(cambio.carpeta, cambio.empresa, anio);
            QApplication::processEvents();
            // A window may hold the switch back (it asked, and was told no).
            if (antes == Module1::CarpetaEmpresa + QString::number(Module1::EjercicioActual)) {
                volver();
                break;
            }
            if (kSinDatos.count(c.name + u' ' + lista[i].nombre)) {
                volver();
                continue;
            }
            boxes.clear();
            const testsupport::Huellas h0 = testsupport::HuellasDe({a, otra_});
            QApplication::clipboard()->clear();
            dialogAnswers = {QDir(exportados).filePath(QStringLiteral("salida%1.txt").arg(i))};
            printer::Recorder impreso;
            // The click into the window as the window system delivers it,
            // from the window the user was in, each box it brings answered
            // from its own loop (the refill may close the window).
            if (clic && w) {
                testsupport::CajasConBucle(boxes, answers);
                testsupport::TraerConClic(w);
                testsupport::EntregarEventos();
            }
            const QStringList dichoAntes = boxTexts();
            // What a refill on the click kept, before a press may clear it.
            const bool comprobar = relleno != rellenos().end() && relleno->second.despues;
            QString tras;
            if (comprobar && w && w->isVisible() && !dichoAntes.isEmpty()) tras = relleno->second.despues(w, dichoAntes);
            bool pulsada = false;
            if (w && w->isVisible()) pulsada = lista[i].pulsar(w);
            pulsadas += pulsada;
            sinVinculo += pulsada && suelta;
            QApplication::processEvents();
            while (QWidget* m = QApplication::activePopupWidget()) m->close();
            const QStringList dicho = boxTexts();
            // What the press left: the files changed, the texts printed, exported and copied.
            const QStringList escritos = testsupport::Cambiados(h0, testsupport::HuellasDe({a, otra_}));
            QStringList salidas;
            for (const printer::RecordedDocument& d : impreso.documents()) salidas << d.texts().join(u'\n');
            for (const QString& e : QDir(exportados).entryList(QDir::Files)) {
                salidas << testsupport::TextoDe(QDir(exportados).filePath(e), key());
                QFile::remove(QDir(exportados).filePath(e));
            }
            const QString copiado = QApplication::clipboard()->text();
            if (!copiado.isEmpty()) salidas << copiado;
            const bool salio = !salidas.isEmpty();
            for (const QString& ruta : escritos) {
                if (QFileInfo(ruta).absolutePath() == QDir(a).absolutePath() &&
                    cerrado.contains(QFileInfo(ruta).fileName()))
                    mal << quien + " wrote into what was open before: " + QFileInfo(ruta).fileName();
                const QString texto = testsupport::TextoDe(ruta, key());
                for (const QString& m : cambio.marcas)
                    if (const int at = texto.indexOf(m); at >= 0)
                        mal << quien + " wrote " + m + " into " + QFileInfo(ruta).fileName() + ": " +
                                   texto.mid(std::max(0, at - 60), 120).replace(u'\t', u' ');
            }
            for (const QString& texto : salidas)
                for (const QString& m : cambio.marcas)
                    if (texto.contains(m)) mal << quien + " printed or exported " + m;
            const QString visto = dicho.isEmpty() ? QString() : " [" + dicho.join(" | ") + "]";
            if (atanne)
                for (const QString& t : testsupport::AntesDelDicho(boxes))
                    mal << quien + " showed \"" + t + "\" before it named what is open";
            if (suelta) {
                if (!escritos.isEmpty()) mal << quien + " wrote " + escritos.join(", ") + " with no binding" + visto;
            } else if (atanne && (!escritos.isEmpty() || salio) && !nombra(dichoAntes)) {
                mal << quien + " acted before it named what is open" +
                           (escritos.isEmpty() ? QString() : " (wrote " + escritos.join(", ") + ")") + visto;
            } else if (atanne && w && w->isVisible() && !dicho.isEmpty() && !nombra(dicho)) {
                mal << quien + " said nothing of what is open" + visto;
            }
            // Else the press that said something holds what its refill kept.
            if (comprobar && w && w->isVisible() && dichoAntes.isEmpty() && !dicho.isEmpty())
                tras = relleno->second.despues(w, dicho);
            if (!tras.isEmpty()) mal << quien + ": " + tras + visto;
            respuestasGrabadas();
            dialogAnswers.clear();
            volver();
        }
    }
    db::setOpenObserver({});
    help::setOpener({});
    shell::setInterceptor({});
    QStringList pendientes, arreglados;
    for (const QString& nombre : vistas) {
        const auto p = kPendientes.find(nombre);
        if (p == kPendientes.end() || !p->second.count(tipoDe(pasada))) continue;
        const QStringList suyas = mal.filter(QRegularExpression(u'^' + QRegularExpression::escape(nombre) + u' '));
        if (suyas.isEmpty()) arreglados << nombre;
        for (const QString& f : suyas) mal.removeOne(f);
        pendientes << suyas;
    }
    if (!pendientes.isEmpty())
        std::cout << pendientes.size() << " faults of windows being mended:\n" << pendientes.join("\n").toStdString() << '\n';
    EXPECT_TRUE(arreglados.isEmpty()) << "no longer failing, take off the list: " << arreglados.join(", ").toStdString();
    EXPECT_TRUE(mal.isEmpty()) << mal.size() << " faults:\n" << mal.join("\n").toStdString();
    // The switches took: the table pressed commands after each, of windows
    // with a binding and without.
    EXPECT_GT(pulsadas, 100);
    EXPECT_GT(sinVinculo, 10);
}

INSTANTIATE_TEST_SUITE_P(Pasadas, CatalogoCambioTodas, ::testing::ValuesIn(pasadas()),
                         [](const ::testing::TestParamInfo<Pasada>& p) {
                             return tipoDe(p.param) + std::to_string(p.param.parte + 1);
                         });

}  // namespace
