// A window left open across a switch of company or year, brought forward by
// a click as the window system delivers it (the activation queued with the
// click behind it), and the message answered from its own loop: the program
// goes on, a window that closes is unloaded and deleted, and nothing is
// printed, exported, written, asked or said before the user is told; the
// click that brought the window forward acts on nothing.

#include "journal/Form4.h"
#include "journal/Posting.h"
#include "matching/Form86.h"
#include "matching/Form87.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/printer.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/ComoElSistema.h"
#include "support/Dicho.h"
#include "support/DosEmpresas.h"
#include "support/Eleccion.h"
#include "support/Fixture.h"
#include "support/Rellenos.h"
#include "support/SegundaEmpresa.h"
#include "tax/Form25.h"
#include "tax/Form51.h"
#include "treasury/Form60.h"
#include "treasury/Form68.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

using namespace testsupport::empresas;

// The switch made under the window: another company, or another year of
// the same company.
struct Cambio {
    const char* nombre;
    const char* carpeta;
    const char* empresa;
    int anio;
};
const Cambio kCambios[] = {{"company", "Emp002", kDos, 2024}, {"year", "Emp001", kUno, 2025}};

// The returns: the parties and figures of one year and company.
const std::set<QString> kDeclaraciones = {"Form93", "Form95", "Form97", "Form109"};

class AlFrente : public testsupport::ConDosEmpresas<testsupport::VentanasDelRegistro>,
                 public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        ConDosEmpresas::SetUp();
        dosEmpresas();
        // The first company's alone: a matching started on the bank's line of
        // the first entry, a received invoice in the VAT book, a budget.
        db::Connection c = openYear();
        c.execute("UPDATE Diario SET CasacionN = CASE NAs WHEN 1 THEN 2 ELSE 1 END, CasacionH = 45353.5 "
                  "WHERE NCuenta = ? AND NAs IN (1, 3)",
                  {kBanco});
        c.execute("INSERT INTO DatosIVA (IdIVA, NCuenta, CP, Fecha, NFactura, Base, Porcentaje, Cuota, ClaseIVA, LIVA) "
                  "VALUES (1, ?, 'P', '2024-03-02', 'P-UNOSOLO', 50, 21, 10.5, 'IVA', 1)",
                  {kDeudor});
        c.execute("UPDATE Diario SET IdIVA = 1 WHERE NAs = 2 AND NAp = 1");
        abrirEmpresa("Emp001", kUno, 2024);
        presupuesto_ = presupuestoDeVentas("Obras UNOSOLO");
        otra_ventana_ = new QWidget;
        otra_ventana_->setWindowTitle("otra");
        otra_ventana_->resize(200, 100);
        otra_ventana_->show();
    }
    void TearDown() override {
        delete otra_ventana_;
        ConDosEmpresas::TearDown();
    }
    // The user elsewhere (in the main window, say): the window to be brought
    // forward is not the active one.
    void enOtra() {
        testsupport::ActivarComoElSistema(otra_ventana_);
        testsupport::EntregarEventos();
    }
    QString presupuesto_;
    QWidget* otra_ventana_ = nullptr;
};

// A window filled as a user fills it: the window the click goes to, and
// the one clicked into afterwards (its refill may unload the first).
struct Relleno {
    std::function<QWidget*(const QString& presupuesto)> llenar;
    std::function<QWidget*()> despues;
};

int filaDe(DataGrid* g, int col, const QString& texto, int otraCol = -1, const QString& otro = {}) {
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == texto && (otraCol < 0 || g->TextMatrix(r, otraCol) == otro)) return r;
    return -1;
}

const std::map<QString, Relleno>& rellenos() {
    static const std::map<QString, Relleno> r = {
        // The matching viewer, from the line that starts a matching.
        {"Form88",
         {[](const QString&) -> QWidget* {
              Form86& f = forms::show<Form86>();
              f.Fila = filaDe(f.VSF1, Form86::cAsiento, "1", Form86::cNCuenta, kBanco);
              f.mnuVerCas_Click();
              return forms::isLoaded<Form88>() ? &forms::form<Form88>() : nullptr;
          },
          {}}},
        // A budget compared with "Ver".
        {"Form49",
         {[](const QString& presupuesto) -> QWidget* { return compararPresupuesto(presupuesto); }, {}}},
        // The lines a drop on the board puts together, one on a subaccount
        // the other company lacks.
        {"Form4",
         {[](const QString&) -> QWidget* {
              Form4& f = forms::form<Form4>();
              journal::Lineas l;
              journal::Linea debe{}, haber{};
              debe[journal::kFecha] = haber[journal::kFecha] = "01/03/2024";
              debe[journal::kSubcuenta] = "Cliente UNOSOLO";
              debe[journal::kNCuenta] = kSoloUno;
              debe[journal::kDebe] = haber[journal::kHaber] = "100,00";
              haber[journal::kSubcuenta] = "Banco Comun";
              haber[journal::kNCuenta] = kBanco;
              debe[journal::kConcepto] = haber[journal::kConcepto] = "Cobro";
              l.anadir(debe);
              l.anadir(haber);
              f.PonerLineas(l);
              f.DH = "DOS";
              Module1::CargadoForm4 = true;
              f.show();
              return &f;
          },
          {}}},
        // The transfer to the journal, from the cash book with a line: a click
        // into it, then into the cash book, whose refill unloads it.
        {"Form68",
         {[](const QString&) -> QWidget* {
              Form60& f = forms::show<Form60>();
              llenarCaja();
              f.Command1_Click();
              return forms::isLoaded<Form68>() ? &forms::form<Form68>() : nullptr;
          },
          [] { return forms::isLoaded<Form60>() ? static_cast<QWidget*>(&forms::form<Form60>()) : nullptr; }}},
        // The received-invoice book of the year, from its options.
        {"Form51",
         {[](const QString&) -> QWidget* {
              Form25::Origen = QStringLiteral("Libro de Facturas recibidas");
              Form25& o = forms::show<Form25>();
              o.Command1->click();
              return forms::isLoaded<Form51>() ? &forms::form<Form51>() : nullptr;
          },
          {}}},
    };
    return r;
}

// The caption of a button as the user reads it (a tool button's tip).
QString rotuloDe(const QAbstractButton* b) {
    QString t = b->text();
    if (auto* tb = qobject_cast<const QToolButton*>(b); tb && t.isEmpty() && tb->defaultAction())
        t = tb->defaultAction()->toolTip();
    return t.remove(u'&').trimmed();
}

bool cierra(const QString& rotulo) { return rotulo == u"Salir" || rotulo == u"Cancelar"; }

// Where a user clicks: into the window (off its controls), on each button
// it shows but help, and on the toolbar's print, export and close.
std::vector<QPointer<QWidget>> dondes(QWidget* w) {
    std::vector<QPointer<QWidget>> out{w};
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (b->window() != w || !b->isVisibleTo(w) || !b->isEnabled()) continue;
        const QString t = rotuloDe(b);
        if (t == QLatin1String("Ayuda")) continue;
        if (!qobject_cast<QPushButton*>(b) &&
            !(qobject_cast<QToolButton*>(b) && (t.startsWith(u"Imprimir") || t.startsWith(u"Exportar") || cierra(t))))
            continue;
        out.emplace_back(b);
    }
    return out;
}

QString nombreDe(QWidget* w, QWidget* donde) {
    if (donde == w) return QStringLiteral("a click into it");
    if (auto* b = qobject_cast<QAbstractButton*>(donde)) return "\"" + rotuloDe(b) + "\"";
    return donde->objectName();
}

// Every window class the registry hands out, each a case of its own: one
// that ends the program names itself.
std::vector<std::string> clases() {
    std::vector<std::string> out;
    for (const forms::Clase& c : forms::catalog())
        // Not the main window, nor the windows other tests make for themselves.
        if (c.name != "Form1" && !testsupport::kSoloModales.count(c.name) && !c.name.contains(u'('))
            out.push_back(c.name.toStdString());
    return out;
}

TEST_P(AlFrente, TraidaAlFrenteTrasUnCambioNoActuaNiSeBorraAntesDeDecirlo) {
    const QString clase = QString::fromStdString(GetParam());
    const auto esta = [&clase] {
        for (const forms::Clase& c : forms::catalog())
            if (c.name == clase) return c;
        return forms::Clase{typeid(void), {}, 0, false, nullptr};
    };
    const forms::Clase c = esta();
    ASSERT_TRUE(c.load) << clase.toStdString();
    const QString a = companyFolder();
    const QString exportados = QDir(dataRoot()).filePath("exportados");
    QDir().mkpath(exportados);
    QStringList mal;
    // Both switches in one case: the two companies are made once.
    for (const Cambio& cambio : kCambios) {
        const auto relleno = rellenos().find(c.name);
        const auto llenar = [&]() -> QWidget* {
            if (relleno != rellenos().end()) return relleno->second.llenar(presupuesto_);
            QPointer<QWidget> w = testsupport::AbrirComoElMenu(c);
            // Filled as the other tables over the registry fill it.
            const auto comun = testsupport::dosempresas::rellenos().find(c.name);
            if (w && comun != testsupport::dosempresas::rellenos().end()) comun->second.llenar(w);
            if (w) testsupport::ElegirFilasPrimeras(w);
            return w.data();
        };
        QPointer<QWidget> w = llenar();
        // A window that holds nothing of what is open has no refill, nor
        // one bound to its company alone across a year switch.
        if (!w || forms::bindings(w).empty()) GTEST_SKIP() << "not bound";
        bool delAno = false;
        for (const vinculo::Vinculo* v : forms::bindings(w)) delAno = delAno || v->alcance() == vinculo::Alcance::Ejercicio;
        const size_t n = cambio.anio != 2024 && !delAno ? 0 : dondes(w).size();
        cerrarVentanas();
        for (size_t i = 0; i < n; ++i) {
            boxes.clear();
            w = llenar();
            QApplication::processEvents();
            if (!w || !w->isVisible()) break;
            const std::vector<QPointer<QWidget>> lista = dondes(w);
            if (i >= lista.size()) break;
            QPointer<QWidget> donde = lista[i];
            const QString quien = c.name + " (" + nombreDe(w, donde) + ", " + cambio.nombre + ")";
            enOtra();
            abrirEmpresa(cambio.carpeta, cambio.empresa, cambio.anio);
            testsupport::EntregarEventos();
            if (Module1::CarpetaEmpresa != cambio.carpeta || Module1::EjercicioActual != cambio.anio) {
                // The window held the switch back.
                cerrarVentanas();
                abrirEmpresa("Emp001", kUno, 2024);
                break;
            }
            boxes.clear();
            const std::vector<QWidget*> antes = forms::loaded();
            const std::vector<QPointer<QWidget>> cargadas(antes.begin(), antes.end());
            const testsupport::Huellas h0 = testsupport::HuellasDe({a, otra_});
            QApplication::clipboard()->clear();
            dialogAnswers = {QDir(exportados).filePath("salida.txt")};
            printer::Recorder impreso;
            // What the program had done by the time it spoke first.
            QStringList alDecir;
            bool dicho = false;
            const auto hecho = [&] {
                QStringList out = testsupport::Cambiados(h0, testsupport::HuellasDe({a, otra_}));
                if (!impreso.documents().empty()) out << "printed";
                if (!QDir(exportados).entryList(QDir::Files).isEmpty()) out << "exported";
                if (!QApplication::clipboard()->text().isEmpty()) out << "copied";
                return out;
            };
            testsupport::CajasConBucle(boxes, answers, [&](const msgbox::Shown&) {
                if (dicho) return;
                dicho = true;
                alDecir = hecho();
            });
            const auto* boton = qobject_cast<QAbstractButton*>(donde.data());
            const QString rotulo = boton ? rotuloDe(boton) : QString();
            testsupport::ActivarConClic(w, donde);
            testsupport::EntregarEventos();
            // What the click said, before a click into another window.
            QString palabras;
            for (const QString& t : boxTexts())
                if (testsupport::EsDicho(t)) palabras = t;
            if (relleno != rellenos().end() && relleno->second.despues) {
                if (QWidget* luego = relleno->second.despues()) {
                    testsupport::ActivarConClic(luego, luego);
                    testsupport::EntregarEventos();
                }
            }
            const QStringList alFinal = hecho();
            if (!alDecir.isEmpty())
                mal << quien + " acted before it told the user: " + alDecir.join(", ");
            else if (!dicho && !alFinal.isEmpty())
                mal << quien + " acted without telling the user: " + alFinal.join(", ");
            // A question or message before the words is about what was
            // open: the user has not yet been told it is gone.
            for (const QString& t : testsupport::AntesDelDicho(boxes))
                mal << quien + " showed \"" + t + "\" before it said what is open";
            int nombran = 0;
            for (const QString& t : boxTexts()) nombran += testsupport::EsDicho(t) ? 1 : 0;
            if (nombran > 2 || (nombran == 2 && !(relleno != rellenos().end() && relleno->second.despues)))
                mal << quien + " told the user " + QString::number(nombran) + " times: " + boxTexts().join(" | ");
            const std::vector<QWidget*> ahora = forms::loaded();
            for (const QPointer<QWidget>& v : cargadas)
                if (v && std::find(ahora.begin(), ahora.end(), v.data()) == ahora.end())
                    mal << quien + ": " + QString::fromLatin1(v->metaObject()->className()) +
                               " closed but was not deleted";
            // A return brought forward shows only what is open: it says so, or it closed.
            if (kDeclaraciones.count(c.name) && donde == w && palabras.isEmpty() && w && w->isVisible())
                mal << quien + " shows what was open and says nothing";
            // A press that only closes the window closes it, and says nothing.
            if (cierra(rotulo)) {
                if (!palabras.isEmpty()) mal << quien + " spoke instead of closing: " + palabras;
                if (w && w->isVisible()) mal << quien + " did not close";
            }
            // The words name what the press would have done, as the press
            // made again on what is open does: print, export or save.
            QString hace;
            if (!palabras.isEmpty() && boton && w && w->isVisible() && donde) {
                impreso.clear();
                QFile::remove(QDir(exportados).filePath("salida.txt"));
                dialogAnswers = {QDir(exportados).filePath("salida.txt")};
                const testsupport::Huellas h1 = testsupport::HuellasDe({a, otra_});
                testsupport::ClicComoElSistema(donde);
                testsupport::EntregarEventos();
                const char* verbo = !impreso.documents().empty() ? "impreso"
                                    : !QDir(exportados).entryList(QDir::Files).isEmpty()      ? "exportado"
                                    : !testsupport::Cambiados(h1, testsupport::HuellasDe({a, otra_})).isEmpty() ? "guardado"
                                                                                                             : nullptr;
                if (verbo && !palabras.contains(QStringLiteral("no se ha %1 nada").arg(QLatin1String(verbo))))
                    mal << quien + " does what is " + verbo + " but said: " + palabras;
                if (verbo) hace = QLatin1String(verbo);
            }
            // The same print or export pressed in the window left active
            // across the switch: its own question says so too.
            if (hace == u"impreso" || hace == u"exportado") {
                cerrarVentanas();
                abrirEmpresa("Emp001", kUno, 2024);
                QPointer<QWidget> v = llenar();
                QApplication::processEvents();
                const std::vector<QPointer<QWidget>> suyos = v ? dondes(v) : std::vector<QPointer<QWidget>>{};
                if (v && v->isVisible() && i < suyos.size() && suyos[i]) {
                    testsupport::ActivarComoElSistema(v);
                    testsupport::EntregarEventos();
                    abrirEmpresa(cambio.carpeta, cambio.empresa, cambio.anio);
                    testsupport::EntregarEventos();
                    boxes.clear();
                    QFile::remove(QDir(exportados).filePath("salida.txt"));
                    dialogAnswers = {QDir(exportados).filePath("salida.txt")};
                    testsupport::ClicComoElSistema(suyos[i]);
                    testsupport::EntregarEventos();
                    QString dichas;
                    for (const QString& t : boxTexts())
                        if (testsupport::EsDicho(t)) dichas = t;
                    if (!dichas.contains(QStringLiteral("no se ha %1 nada").arg(hace)))
                        mal << quien + " pressed in the window left active does what is " + hace + " but said: " +
                                   (dichas.isEmpty() ? boxTexts().join(" | ") : dichas);
                }
            }
            msgbox::setAnswerer([this](const msgbox::Shown& s) {
                boxes.push_back(s);
                return msgbox::vbOK;
            });
            dialogAnswers.clear();
            QFile::remove(QDir(exportados).filePath("salida.txt"));
            cerrarVentanas();
            boxes.clear();
            abrirEmpresa("Emp001", kUno, 2024);
        }
    }
    EXPECT_TRUE(mal.isEmpty()) << mal.size() << " faults:\n" << mal.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(CadaVentana, AlFrente, ::testing::ValuesIn(clases()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             return QString::fromStdString(i.param).replace(QStringLiteral("::"), QStringLiteral("_")).toStdString();
                         });

}  // namespace
