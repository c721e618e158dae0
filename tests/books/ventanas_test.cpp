#include "books/Comun.h"
#include "books/Form10.h"
#include "books/Form11.h"
#include "books/Form5.h"
#include "books/Form53.h"
#include "books/Form55.h"
#include "books/Form78.h"
#include "books/Form77.h"
#include "books/Form79.h"
#include "books/Form80.h"
#include "books/Form85.h"
#include "books/Form9.h"
#include "books/Libros.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "platform/xls_reader.h"
#include "support/Fixture.h"
#include "support/Dicho.h"

#include <QAction>
#include <QComboBox>
#include <functional>
#include <ostream>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QResizeEvent>
#include <QStyle>
#include <cmath>

using testsupport::Line;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class Ventanas : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        books::VerAsiento = {};
        books::EliminarAsiento = {};
    }
    void TearDown() override {
        forms::unloadAll();
        books::VerAsiento = {};
        books::EliminarAsiento = {};
        NorvaltaTest::TearDown();
    }
    QDate d(int m, int day) { return QDate(kYear, m, day); }
    // The year open from now on, as a switch of year leaves it.
    static void abre(int anio) {
        Module1::EjercicioActual = anio;
        Module1::InicioEjercicio = QDate(anio, 1, 1);
        Module1::FinEjercicio = QDate(anio, 12, 31);
    }

    Form5& diario() {
        Form5& f = forms::form<Form5>();
        f.Asto = true;
        f.NAsto1 = 1;
        f.NAsto2 = 999;
        f.FOrden1 = d(1, 1);
        f.FOrden2 = d(12, 31);
        f.LlenarDiario();
        return f;
    }
    int filaDe(DataGrid* g, int col, const QString& texto) { return g->FindRow(texto, 1, col); }
    // The movements of a subaccount and the ledger of its account over the
    // year, the row of entry 1 chosen.
    Form10& movimientosDelAsiento1(const QString& subcuenta) {
        Form10& f = forms::form<Form10>();
        f.NoCue = subcuenta;
        f.FOrden1 = d(1, 1);
        f.FOrden2 = d(12, 31);
        f.LlenarMayor();
        f.ElegirFila(filaDe(f.MSFlexGrid1, 0, "1"), 1);
        return f;
    }
    Form55& mayorDelAsiento1(const QString& cuenta) {
        Form55& f = forms::form<Form55>();
        f.NoCue1 = f.NoCue2 = cuenta;  // the ledger takes accounts of three digits
        f.FOrden1 = d(1, 1);
        f.FOrden2 = d(12, 31);
        f.LlenarMayor();
        f.ElegirFila(filaDe(f.MSFlexGrid1, 0, "1"), 1);
        return f;
    }
};

// A bold caption is as large as its plain neighbours at the designed size
// and when the window grows.
TEST_F(Ventanas, LasEtiquetasEnNegritaCrecenConSuVentana) {
    Form53& f53 = forms::form<Form53>();
    Form10& f10 = forms::form<Form10>();
    struct Caso { QWidget* ventana; QLabel* negrita; QLabel* normal; };
    const Caso casos[] = {{&f53, f53.Label1, f53.Label5}, {&f53, f53.Label2, f53.Label3},
                          {&f10, f10.Label2, f10.Label6}, {&f10, f10.Label4, f10.Label6}};
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.ventana->objectName() + " " + c.negrita->text()).toStdString());
        c.ventana->show();
        const QSize disenio = c.ventana->size();
        const double puntos = c.normal->font().pointSizeF();
        EXPECT_TRUE(c.negrita->font().bold());
        EXPECT_DOUBLE_EQ(c.negrita->font().pointSizeF(), puntos);
        c.ventana->resize(disenio * 2);
        QApplication::processEvents();
        EXPECT_GT(c.normal->font().pointSizeF(), puntos * 1.5);
        EXPECT_DOUBLE_EQ(c.negrita->font().pointSizeF(), c.normal->font().pointSizeF());
        c.ventana->resize(disenio);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(c.negrita->font().pointSizeF(), puntos);
    }
}

TEST_F(Ventanas, DelDiarioALosMovimientosSegunElModoDeArea) {
    postEntry(d(2, 1), {Line("157200003", 80, 0), Line("370000018", 0, 80)});
    for (const char* modo : {"Imagenes", "Plan"}) {
        Module1::ModoArea = QString::fromLatin1(modo);
        Form5& f = diario();
        const int fila = filaDe(f.MSFlexGrid1, 7, "157200003");
        ASSERT_GT(fila, 0);
        f.ElegirFila(fila, 1);
        f.MovimientosCuenta();
        ASSERT_TRUE(forms::isLoaded<Form10>());
        Form10& m = forms::form<Form10>();
        EXPECT_EQ(m.Combo1->currentText(), QString::fromLatin1(modo[0] == 'P' ? "5" : "1")) << modo;
        EXPECT_EQ(m.Combo2->currentText(), "Bancos c/c");
        EXPECT_EQ(m.Label3->text(), "01/01/2024");
        ASSERT_EQ(m.MSFlexGrid1->Rows(), 2);
        EXPECT_EQ(m.MSFlexGrid1->TextMatrix(1, 5), "80,00");
        forms::unloadAll();
    }
}

// An archived year, marked read-only, opens and shows its books: opening
// writes nothing.
TEST_F(Ventanas, AReadOnlyYearShowsItsJournalAndBalances) {
    postEntry(d(2, 1), {Line("157200003", 80, 0), Line("370000018", 0, 80)});
    ASSERT_TRUE(QFile::setPermissions(yearPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    Form5& f = diario();
    EXPECT_GT(filaDe(f.MSFlexGrid1, 7, "157200003"), 0);
    f.ElegirFila(filaDe(f.MSFlexGrid1, 7, "157200003"), 1);
    f.MovimientosCuenta();
    ASSERT_TRUE(forms::isLoaded<Form10>());
    EXPECT_EQ(forms::form<Form10>().MSFlexGrid1->TextMatrix(1, 5), "80,00");
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(yearPath() + "-journal"));
}

// Deleting from a book: the item stands on every row. The movements and the
// ledger delete nothing from a row without an entry (an opening, a heading
// of the ledger), nor a number chosen in another window; the journal asks
// for the entry chosen last in any grid. A closed year always says so. Once
// Yes is said the journal and the movements close, whether the deletion
// went through or not, while the ledger is filled again.
TEST_F(Ventanas, EliminarDesdeUnLibro) {
    const QString banco = "157200003";
    postEntry(d(2, 1), {Line(banco, 80, 0), Line("370000018", 0, 80)});
    postEntry(d(2, 2), {Line(banco, 5, 0), Line("370000018", 0, 5)});
    std::vector<int> pedidos;
    int resultado = 1;
    books::EliminarAsiento = [&](int nas) {
        pedidos.push_back(nas);
        if (resultado) openYear().execute("DELETE FROM Diario WHERE NAs = ?", {nas});
        return resultado;
    };
    struct Libro {
        const char* que;
        std::function<DataGrid*()> abrir;
        std::function<void(int fila)> elegir;
        std::function<void()> eliminar;
        std::function<QAction*()> item;
        std::function<bool()> abierto;
        int sinAsiento;  // a row that holds no entry
        bool cierra;
        bool ultimoElegido;  // acts on the entry chosen last in any grid
    };
    const Libro libros[] = {
        {"Diario", [&] { return diario().MSFlexGrid1; }, [](int r) { forms::form<Form5>().ElegirFila(r, 1); },
         [] { forms::form<Form5>().Eliminar(); }, [] { return forms::form<Form5>().mnuElimAs; },
         [] { return forms::isLoaded<Form5>(); }, 0, true, true},
        {"Movimientos",
         [&] {
             Form10& f = forms::form<Form10>();
             f.NoCue = banco;
             f.FOrden1 = d(2, 2);  // an opening row first
             f.FOrden2 = d(12, 31);
             f.LlenarMayor();
             return f.MSFlexGrid1;
         },
         [](int r) { forms::form<Form10>().ElegirFila(r, 1); }, [] { forms::form<Form10>().EliminarAs(); },
         [] { return forms::form<Form10>().mnuEliminarAs; }, [] { return forms::isLoaded<Form10>(); }, 1, true, false},
        {"Mayor",
         [&] {
             Form55& f = forms::form<Form55>();
             f.NoCue1 = f.NoCue2 = QStringLiteral("572");
             f.FOrden1 = d(1, 1);
             f.FOrden2 = d(12, 31);
             f.LlenarMayor();
             return f.MSFlexGrid1;
         },
         [](int r) { forms::form<Form55>().ElegirFila(r, 1); }, [] { forms::form<Form55>().EliminarAs(); },
         [] { return forms::form<Form55>().mnuEliminarAs; }, [] { return forms::isLoaded<Form55>(); }, 1, false, false},
    };
    const QString cerrado = "El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio.";
    for (const Libro& l : libros) {
        SCOPED_TRACE(l.que);
        pedidos.clear();
        resultado = 0;
        DataGrid* g = l.abrir();
        const int filas = g->Rows();
        ASSERT_EQ(g->TextMatrix(l.sinAsiento, 0).trimmed().toInt(), 0);
        Module1::AsientoSeleccionado = 2;  // chosen in another window
        l.elegir(l.sinAsiento);
        EXPECT_TRUE(l.item()->isEnabled());
        boxes.clear();
        answers = {msgbox::vbNo};
        l.eliminar();
        if (l.ultimoElegido)
            EXPECT_EQ(boxTexts().join('|'), "Está seguro de que desea eliminar el Asiento número 2?");
        else
            EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
        EXPECT_TRUE(pedidos.empty());
        ASSERT_TRUE(l.abierto());
        answers.clear();
        boxes.clear();
        Module1::EjercicioCerrado = true;
        l.eliminar();
        EXPECT_EQ(boxTexts(), QStringList{cerrado});
        Module1::EjercicioCerrado = false;

        l.elegir(filaDe(g, 0, "2"));
        answers = {msgbox::vbNo};
        l.eliminar();
        EXPECT_EQ(boxTexts().back(), "Está seguro de que desea eliminar el Asiento número 2?");
        EXPECT_TRUE(pedidos.empty());
        ASSERT_TRUE(l.abierto());

        // A deletion that fails has said so itself: the book goes on as if done.
        answers = {msgbox::vbYes};
        l.eliminar();
        EXPECT_EQ(pedidos, std::vector<int>{2});
        EXPECT_EQ(l.abierto(), !l.cierra);
        if (!l.cierra) {
            EXPECT_EQ(g->Rows(), filas);
        }

        g = l.abrir();
        resultado = 1;
        l.elegir(filaDe(g, 0, "2"));
        answers = {msgbox::vbYes};
        l.eliminar();
        EXPECT_EQ(pedidos, std::vector<int>({2, 2}));
        EXPECT_EQ(l.abierto(), !l.cierra);
        if (!l.cierra) {
            EXPECT_EQ(g->Rows(), filas - 1);
            EXPECT_EQ(filaDe(g, 0, "2"), -1);
        }
        forms::unloadAll();
        postEntry(d(2, 2), {Line(banco, 5, 0), Line("370000018", 0, 5)}, 2);
    }
}

// A deletion made while events are held (a refill and its message run)
// lets nothing the window system had queued run before the book closes or
// fills again.
TEST_F(Ventanas, EliminarConLosEventosRetenidosNoDejaPasarNada) {
    const QString banco = "157200003";
    postEntry(d(2, 1), {Line(banco, 80, 0), Line("370000018", 0, 80)});
    books::EliminarAsiento = [](int) { return 1; };
    struct Libro {
        const char* que;
        std::function<void()> abrir;  // the entry's row chosen
        std::function<void()> eliminar;
    };
    const Libro libros[] = {
        {"Diario",
         [&] {
             Form5& f = diario();
             f.ElegirFila(filaDe(f.MSFlexGrid1, 0, "1"), 1);
         },
         [] { forms::form<Form5>().Eliminar(); }},
        {"Movimientos", [&] { movimientosDelAsiento1(banco); }, [] { forms::form<Form10>().EliminarAs(); }},
        {"Mayor", [&] { mayorDelAsiento1("572"); }, [] { forms::form<Form55>().EliminarAs(); }},
    };
    for (const Libro& l : libros) {
        SCOPED_TRACE(l.que);
        l.abrir();
        Module1::AsientoSeleccionado = 1;
        bool corrio = false;
        {
            window::HoldEvents retenidos;
            QMetaObject::invokeMethod(qApp, [&corrio] { corrio = true; }, Qt::QueuedConnection);
            answers = {msgbox::vbYes};
            l.eliminar();
            EXPECT_FALSE(corrio);
        }
        QApplication::processEvents();
        EXPECT_TRUE(corrio);
        forms::unloadAll();
    }
}

// The journal's delete, from the toolbar or the pop-up menu, names the
// entry chosen last in any grid, 0 when none was: Yes closes the journal
// without filling it again, and for 0 deletes nothing.
TEST_F(Ventanas, ElDiarioEliminaElUltimoAsientoElegido) {
    const QString banco = "157200003";
    postEntry(d(2, 1), {Line(banco, 80, 0), Line("370000018", 0, 80)});
    postEntry(d(2, 2), {Line(banco, 5, 0), Line("370000018", 0, 5)});
    std::vector<int> pedidos;
    books::EliminarAsiento = [&](int nas) {
        pedidos.push_back(nas);
        return -1;
    };
    const auto porBoton = [] { forms::form<Form5>().Boton(8)->trigger(); };
    const auto porMenu = [] { forms::form<Form5>().mnuElimAs->trigger(); };
    struct Caso {
        const char* que;
        std::function<void()> eliminar;
        std::function<void()> elegir;  // with the journal filled
        int respuesta;
        const char* pregunta;
        std::vector<int> pedidos;
    };
    const Caso casos[] = {
        {"nothing chosen, Yes", porBoton, [] { Module1::AsientoSeleccionado = 0; }, msgbox::vbYes,
         "Está seguro de que desea eliminar el Asiento número 0?", {}},
        {"nothing chosen, No", porMenu, [] { Module1::AsientoSeleccionado = 0; }, msgbox::vbNo,
         "Está seguro de que desea eliminar el Asiento número 0?", {}},
        {"chosen in the movements after the journal, Yes", porMenu,
         [&] {
             Form5& j = forms::form<Form5>();
             j.ElegirFila(filaDe(j.MSFlexGrid1, 0, "1"), 1);
             Form10& m = forms::form<Form10>();
             m.NoCue = banco;
             m.FOrden1 = d(1, 1);
             m.FOrden2 = d(12, 31);
             m.LlenarMayor();
             m.DobleClic(filaDe(m.MSFlexGrid1, 0, "2"));
         },
         msgbox::vbYes, "Está seguro de que desea eliminar el Asiento número 2?", {2}},
        {"chosen in the journal's heading after another grid, toolbar", porBoton,
         [] {
             Module1::AsientoSeleccionado = 2;
             forms::form<Form5>().ElegirFila(0, 2);
         },
         msgbox::vbYes, "Está seguro de que desea eliminar el Asiento número 2?", {2}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        pedidos.clear();
        diario();
        c.elegir();
        boxes.clear();
        answers = {c.respuesta};
        c.eliminar();
        EXPECT_EQ(boxTexts().join('|'), QString::fromUtf8(c.pregunta));
        EXPECT_EQ(pedidos, c.pedidos);
        const bool si = c.respuesta == msgbox::vbYes;
        EXPECT_EQ(forms::isLoaded<Form5>(), !si);
        EXPECT_EQ(Module1::CargadoForm5, !si);
        forms::unloadAll();
    }
}

// A book filled in one year deletes nothing once another year is open: it
// fills again from the open year and says so.
TEST_F(Ventanas, LosLibrosNoEliminanUnAsientoDeOtroEjercicio) {
    const QString banco = "157200003";
    postEntry(d(2, 1), {Line(banco, 80, 0), Line("370000018", 0, 80)});
    createYear(2025);
    postEntry(QDate(2025, 2, 1), {Line(banco, 9, 0), Line("370000018", 0, 9)}, 0, 2025);
    std::vector<int> pedidos;
    books::EliminarAsiento = [&](int nas) {
        pedidos.push_back(nas);
        return -1;
    };
    struct Libro {
        const char* que;
        std::function<DataGrid*()> abrir;
        std::function<void()> eliminar;
        // What the refill's words name: the rows emptied or replaced, the choices kept.
        QStringList vaciados, conservados = {}, cambiados = {};
    };
    const Libro libros[] = {
        {"Diario",
         [&] {
             Form5& f = diario();
             f.ElegirFila(filaDe(f.MSFlexGrid1, 0, "1"), 1);
             return f.MSFlexGrid1;
         },
         [] { forms::form<Form5>().Eliminar(); },
         {}, {}, {"Diario"}},
        {"Movimientos", [&] { return movimientosDelAsiento1(banco).MSFlexGrid1; },
         [] { forms::form<Form10>().EliminarAs(); }, {"Movimientos de una Subcuenta"},
         {"Area", "Subcuenta", "Desde"}},
        {"Mayor", [&] { return mayorDelAsiento1("572").MSFlexGrid1; }, [] { forms::form<Form55>().EliminarAs(); },
         {"Mayor"},
         {"Desde"}},
    };
    for (const Libro& l : libros) {
        SCOPED_TRACE(l.que);
        DataGrid* g = l.abrir();
        ASSERT_GT(filaDe(g, 0, "1"), 0);
        Module1::EjercicioActual = 2025;
        boxes.clear();
        answers = {msgbox::vbYes};
        l.eliminar();
        EXPECT_TRUE(pedidos.empty());
        EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho(l.vaciados, l.conservados, l.cambiados)});
        Module1::EjercicioActual = kYear;
        forms::unloadAll();
    }
}

// The trial balance belongs to the year and company it was asked in. Its
// period dialog left open across a switch takes the open year's dates and
// says so, opening nothing; a balance filled before a switch is filled
// anew from the open year before it opens a row's movements or prints.
TEST_F(Ventanas, ElBalanceEsDelEjercicioYLaEmpresaAbiertos) {
    const QString banco = "157200003";
    postEntry(d(2, 1), {Line(banco, 80, 0), Line("370000018", 0, 80)});
    createYear(2025);
    postEntry(QDate(2025, 2, 1), {Line(banco, 9, 0), Line("370000018", 0, 9)}, 0, 2025);

    Form78* p = &forms::form<Form78>();
    abre(2025);
    boxes.clear();
    p->Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Desde", "Hasta"})});
    EXPECT_FALSE(forms::isLoaded<Form11>());
    EXPECT_EQ(p->DTP1->Value(), QDate(2025, 1, 1));
    EXPECT_EQ(p->DTP2->Value(), QDate(2025, 12, 31));
    p->DTP1->SetValue(d(6, 1));  // the other year's days are out of reach
    EXPECT_EQ(p->DTP1->Value(), QDate(2025, 1, 1));

    boxes.clear();
    p->Command1_Click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    ASSERT_TRUE(forms::isLoaded<Form11>());
    Form11& b = forms::form<Form11>();
    EXPECT_EQ(b.Label2->text(), "01/01/2025");
    EXPECT_EQ(b.Label4->text(), "31/12/2025");
    EXPECT_EQ(b.Label8->text(), "9,00");

    // Back to the first year: a row's movements come from a refill, not
    // from the rows of the other year.
    abre(kYear);
    boxes.clear();
    Module1::FilaSeleccionada = b.MSFlexGrid1->FindRow(banco, 1, 5);
    ASSERT_GT(Module1::FilaSeleccionada, 0);
    b.MovimientosCuenta();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Balance de Sumas y Saldos"})});
    EXPECT_FALSE(forms::isLoaded<Form10>());
    EXPECT_EQ(b.Label2->text(), "01/01/2024");
    EXPECT_EQ(b.Label4->text(), "31/12/2024");
    EXPECT_EQ(b.Label8->text(), "80,00");
    EXPECT_EQ(b.Fecha1, d(1, 1));
    // The same before printing: no print options are asked.
    abre(2025);
    boxes.clear();
    b.Imprimir();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Balance de Sumas y Saldos"})});
    EXPECT_FALSE(forms::isLoaded<Form79>());
    EXPECT_EQ(b.Label8->text(), "9,00");
    // A click into it after a switch shows the figures of the year open,
    // and says so; copying asks first, as printing does.
    abre(kYear);
    boxes.clear();
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&b, &activa);
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Balance de Sumas y Saldos"})});
    EXPECT_EQ(b.Label8->text(), "80,00");
    abre(2025);
    boxes.clear();
    b.mnuCopiar->trigger();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Balance de Sumas y Saldos"})});
    EXPECT_EQ(b.Label8->text(), "9,00");

    // A dialog left open across a switch of company opens nothing either.
    forms::unloadAll();
    p = &forms::form<Form78>();
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    boxes.clear();
    p->Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Desde", "Hasta"})});
    Module1::CarpetaEmpresa = kCompany;
    EXPECT_FALSE(forms::isLoaded<Form11>());
    abre(kYear);
}

// The trial balance holds balances and no entry number: a renumbering
// leaves its dialog's dates and its rows as they stand; a closing changes
// its figures, and then it is filled anew.
TEST_F(Ventanas, ElBalanceSoloSeRehaceSiCambianSusCifras) {
    const QString banco = "157200003";
    postEntry(d(4, 1), {Line(banco, 80, 0), Line("370000018", 0, 80)});
    Form78& p = forms::form<Form78>();
    p.DTP1->SetValue(d(3, 1));
    vinculo::DatosCambiados(vinculo::NumerosDeAsiento);
    boxes.clear();
    p.Command1_Click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    ASSERT_TRUE(forms::isLoaded<Form11>());
    Form11& b = forms::form<Form11>();
    EXPECT_EQ(b.Label2->text(), "01/03/2024");

    Module1::FilaSeleccionada = b.MSFlexGrid1->FindRow(banco, 1, 5);
    ASSERT_GT(Module1::FilaSeleccionada, 0);
    vinculo::DatosCambiados(vinculo::NumerosDeAsiento);
    boxes.clear();
    b.MovimientosCuenta();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    EXPECT_TRUE(forms::isLoaded<Form10>());
    forms::unload<Form10>();

    vinculo::DatosCambiados(vinculo::Cifras);
    boxes.clear();
    b.MovimientosCuenta();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Balance de Sumas y Saldos"})});
    EXPECT_FALSE(forms::isLoaded<Form10>());
}

// The ledger's and the movements' dialogs left open across a switch of year
// or of company open nothing: they are bounded to the open year, keeping a
// period that lies within it (a switch of company in the same year), the
// user is told, the accounts chosen stay chosen, and the next Aceptar fills
// from what is open.
TEST_F(Ventanas, LosDialogosDelMayorYLosMovimientosSonDelEjercicioAbierto) {
    const QString banco = "157200003";
    postEntry(d(4, 1), {Line(banco, 80, 0), Line("370000018", 0, 80)});
    // Another company: the first as it stands now, without the entry below.
    const QString otra = QDir(dataRoot()).filePath("Emp002");
    ASSERT_TRUE(QDir().mkpath(otra));
    for (const QString& n : QDir(companyFolder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(companyFolder()).filePath(n), QDir(otra).filePath(n)));
    postEntry(d(5, 1), {Line(banco, 7, 0), Line("370000018", 0, 7)});
    createYear(2025);
    postEntry(QDate(2025, 2, 1), {Line(banco, 9, 0), Line("370000018", 0, 9)}, 0, 2025);

    struct Caso {
        const char* que;
        std::function<QDialog*()> elige;  // the dialog opened, its accounts and 01/03 to 31/12 chosen
        std::function<void()> acepta;
        std::function<inputs::DatePicker*(bool hasta)> fecha;
        std::function<bool()> llena;  // the window it fills is open
        std::function<QString()> desde;  // that window's first day
        std::function<QString()> saldos;  // and its balances
        std::function<QString()> cuenta;  // the dialog's account as chosen
    };
    const Caso casos[] = {
        {"Mayor",
         [this] {
             Form53& f = forms::form<Form53>();
             f.Text1->setText("572");
             f.Text2->setText("572");
             f.DTP1->SetValue(d(3, 1));
             return &f;
         },
         [] { forms::form<Form53>().Command1_Click(); },
         [](bool hasta) { return hasta ? forms::form<Form53>().DTP2 : forms::form<Form53>().DTP1; },
         [] { return forms::isLoaded<Form55>(); }, [] { return forms::form<Form55>().Label3->text(); },
         [] {
             DataGrid* g = forms::form<Form55>().MSFlexGrid1;
             QStringList s;
             for (int r = 1; r < g->Rows(); ++r) s << g->TextMatrix(r, 5);
             return s.join('|');
         },
         [] { return forms::form<Form53>().Text1->text() + '-' + forms::form<Form53>().Text2->text(); }},
        {"Movimientos",
         [this, banco] {
             Form9& f = forms::form<Form9>();
             f.Combo2->setCurrentIndex(f.Combo2->findText("1"));
             f.Combo2_Click();
             f.Combo1->setCurrentIndex(f.Combo1->findData(banco));
             f.DTP1->SetValue(d(3, 1));
             return &f;
         },
         [] { forms::form<Form9>().Command1_Click(); },
         [](bool hasta) { return hasta ? forms::form<Form9>().DTP2 : forms::form<Form9>().DTP1; },
         [] { return forms::isLoaded<Form10>(); }, [] { return forms::form<Form10>().Label3->text(); },
         [] { return forms::form<Form10>().Label12->text(); },
         [] { return forms::form<Form9>().Combo2->currentText() + '-' + forms::form<Form9>().Combo1->currentData().toString(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Across a switch of year.
        QDialog* dialogo = c.elige();
        const QString cuenta = c.cuenta();
        abre(2025);
        boxes.clear();
        c.acepta();
        ASSERT_EQ(boxTexts().size(), 1u);
        EXPECT_TRUE(boxTexts()[0].startsWith(testsupport::Dicho())) << boxTexts()[0].toStdString();
        EXPECT_FALSE(c.llena());
        EXPECT_NE(dialogo->result(), QDialog::Accepted);  // it stays for the next Aceptar
        EXPECT_EQ(c.fecha(false)->Value(), QDate(2025, 1, 1));
        EXPECT_EQ(c.fecha(true)->Value(), QDate(2025, 12, 31));
        c.fecha(false)->SetValue(d(6, 1));  // the other year's days are out of reach
        EXPECT_EQ(c.fecha(false)->Value(), QDate(2025, 1, 1));
        EXPECT_EQ(c.cuenta(), cuenta);
        boxes.clear();
        c.acepta();
        EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
        ASSERT_TRUE(c.llena());
        EXPECT_EQ(c.desde(), "01/01/2025");
        EXPECT_TRUE(c.saldos().contains("9,00")) << c.saldos().toStdString();
        forms::unloadAll();
        abre(kYear);

        // Across a switch of company, in the same year.
        c.elige();
        Module1::CarpetaEmpresa = QStringLiteral("Emp002");
        boxes.clear();
        c.acepta();
        ASSERT_EQ(boxTexts().size(), 1u);
        EXPECT_TRUE(boxTexts()[0].startsWith(testsupport::Dicho())) << boxTexts()[0].toStdString();
        EXPECT_FALSE(c.llena());
        EXPECT_EQ(c.fecha(false)->Value(), d(3, 1));
        EXPECT_EQ(c.cuenta(), cuenta);
        boxes.clear();
        c.acepta();
        EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
        ASSERT_TRUE(c.llena());
        EXPECT_FALSE(c.saldos().contains("87,00")) << c.saldos().toStdString();
        EXPECT_TRUE(c.saldos().contains("80,00")) << c.saldos().toStdString();
        Module1::CarpetaEmpresa = kCompany;
        forms::unloadAll();

        // A renumbering or a closing touches nothing these dialogs hold:
        // the dates chosen stand and fill at once.
        c.elige();
        vinculo::DatosCambiados(vinculo::NumerosDeAsiento | vinculo::Cifras);
        boxes.clear();
        c.acepta();
        EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
        ASSERT_TRUE(c.llena());
        EXPECT_EQ(c.desde(), "01/03/2024");
        forms::unloadAll();

        // Nothing switched: the dates chosen fill at once.
        c.elige();
        boxes.clear();
        c.acepta();
        EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
        ASSERT_TRUE(c.llena());
        EXPECT_EQ(c.desde(), "01/03/2024");
        EXPECT_TRUE(c.saldos().contains("87,00")) << c.saldos().toStdString();
        forms::unloadAll();
    }
}

// Each book tells its vertical scroll bar by its own count of rows: the
// movements and the ledger by the rows, the trial balance by one more. One
// row either side of that count, the widest column gives up the bar's
// width or has it back, at several heights of the grid.
TEST_F(Ventanas, CadaLibroCuentaSuBarraPorSusFilas) {
    struct Caso {
        const char* que;
        std::function<QWidget*()> ventana;
        std::function<DataGrid*()> rejilla;
        int columna;  // the one that gives up the bar's width
        int mas;      // rows counted beyond the grid's
    };
    const Caso casos[] = {
        {"Movimientos", [] { return &forms::form<Form10>(); }, [] { return forms::form<Form10>().MSFlexGrid1; }, 2, 0},
        {"Mayor", [] { return &forms::form<Form55>(); }, [] { return forms::form<Form55>().MSFlexGrid1; }, 2, 0},
        {"Balance", [] { return &forms::form<Form11>(); }, [] { return forms::form<Form11>().MSFlexGrid1; }, 1, 1},
    };
    const int barra = qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent) * window::kTwipsPerPixel;
    for (const Caso& c : casos) {
        QWidget* v = c.ventana();
        DataGrid* g = c.rejilla();
        v->showNormal();
        for (int alto = 480; alto <= 600; alto += 20) {
            SCOPED_TRACE(testing::Message() << c.que << " " << alto);
            v->resize(900, alto);
            QApplication::processEvents();
            const double fila = g->RowHeight(0) / 1.5;
            const double cabe = g->height() * window::kTwipsPerPixel / fila;  // rows that fit
            const int sin = int(std::floor(cabe)) - c.mas;
            ASSERT_GT(sin, 1);
            int ancho[2] = {};
            for (int i = 0; i < 2; ++i) {
                g->setRows(sin + i);
                QResizeEvent e(g->size(), g->size());
                QApplication::sendEvent(g, &e);
                ancho[i] = g->ColWidth(c.columna);
            }
            EXPECT_EQ(ancho[0] - ancho[1], barra);
        }
        forms::unloadAll();
    }
}

// A book filled in one year prints nothing and opens no movements once
// another year is open: it fills again from the open year and says so.
TEST_F(Ventanas, LosLibrosNoImprimenNiAbrenOtroEjercicio) {
    const QString banco = "157200003";
    postEntry(d(2, 1), {Line(banco, 80, 0), Line("370000018", 0, 80)});
    createYear(2025);
    postEntry(QDate(2025, 2, 1), {Line(banco, 9, 0), Line("370000018", 0, 9)}, 0, 2025);
    struct Libro {
        const char* que;
        std::function<void()> abrir;
        std::function<void()> usar;
        std::function<QString()> desde;  // the first day it shows
        // What the refill's words name: the rows emptied, the choices kept,
        // the rows and the period taken from the open year.
        QStringList vaciados, conservados = {}, cambiados = {};
    };
    const Libro libros[] = {
        {"Diario imprime", [&] { diario(); }, [] { forms::form<Form5>().Imprimir(); },
         [] { return books::FechaCorta(forms::form<Form5>().FOrden1); }, {}, {}, {"Diario"}},
        {"Diario abre movimientos",
         [&] {
             Form5& f = diario();
             f.ElegirFila(filaDe(f.MSFlexGrid1, 7, banco), 1);
         },
         [] { forms::form<Form5>().MovimientosCuenta(); },
         [] { return books::FechaCorta(forms::form<Form5>().FOrden1); }, {}, {}, {"Diario"}},
        {"Movimientos",
         [&] {
             Form10& f = forms::form<Form10>();
             f.NoCue = banco;
             f.FOrden1 = d(1, 1);
             f.FOrden2 = d(12, 31);
             f.LlenarMayor();
         },
         [] { forms::form<Form10>().Imprimir(); }, [] { return forms::form<Form10>().Label3->text(); },
         {}, {"Area", "Subcuenta"}, {"Movimientos de una Subcuenta", "Desde"}},
        {"Mayor",
         [&] {
             Form55& f = forms::form<Form55>();
             f.NoCue1 = f.NoCue2 = QStringLiteral("572");
             f.FOrden1 = d(1, 1);
             f.FOrden2 = d(12, 31);
             f.LlenarMayor();
         },
         [] { forms::form<Form55>().Imprimir(); }, [] { return forms::form<Form55>().Label3->text(); },
         {}, {}, {"Mayor", "Desde"}},
    };
    for (const Libro& l : libros) {
        SCOPED_TRACE(l.que);
        l.abrir();
        const bool movimientos = forms::isLoaded<Form10>();
        Module1::EjercicioActual = 2025;
        Module1::InicioEjercicio = QDate(2025, 1, 1);
        Module1::FinEjercicio = QDate(2025, 12, 31);
        boxes.clear();
        l.usar();
        EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho(l.vaciados, l.conservados, l.cambiados)});
        EXPECT_EQ(l.desde(), "01/01/2025");
        for (bool opciones : {forms::isLoaded<Form77>(), forms::isLoaded<Form80>(), forms::isLoaded<Form85>()})
            EXPECT_FALSE(opciones);
        EXPECT_EQ(forms::isLoaded<Form10>(), movimientos);
        Module1::EjercicioActual = kYear;
        Module1::InicioEjercicio = d(1, 1);
        Module1::FinEjercicio = d(12, 31);
        forms::unloadAll();
    }
}

TEST_F(Ventanas, MovimientosElegidosPorNumeroConNombresRepetidos) {
    addAccount("157000081", "Caja");
    addAccount("157000082", "Caja");
    addAccount("157000083", "Caja parada");
    openYear().execute("UPDATE Cuentas SET Aparcada = 1, Desde = 2024 WHERE NCuenta = '157000083'");
    postEntry(d(3, 1), {Line("157000082", 12, 0), Line("370000018", 0, 12)});
    Form9& o = forms::form<Form9>();
    o.Combo2->setCurrentIndex(o.Combo2->findText("1"));
    o.Combo2_Click();
    EXPECT_EQ(o.Combo1->findText("Caja parada"), -1);
    const int segunda = o.Combo1->findData("157000082");
    ASSERT_GE(segunda, 0);
    o.Combo1->setCurrentIndex(segunda);
    o.Command1_Click();
    Form10& m = forms::form<Form10>();
    EXPECT_EQ(m.NoCue, "157000082");
    ASSERT_EQ(m.MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(m.MSFlexGrid1->TextMatrix(1, 3), "12,00");
    EXPECT_EQ(m.Combo2->currentData().toString(), "157000082");
}

// The movements dialog shows its dates with a two-digit year; a date typed
// in that form is the open year's, and the window gets the whole dates.
TEST_F(Ventanas, LasFechasDeLosMovimientosSeVenConElAnioEnDosCifras) {
    postEntry(d(3, 15), {Line("157200003", 12, 0), Line("370000018", 0, 12)});
    Form9& o = forms::form<Form9>();
    o.show();
    QApplication::processEvents();
    EXPECT_EQ(o.DTP1->text(), "01/01/24");
    EXPECT_EQ(o.DTP2->text(), "31/12/24");
    o.DTP1->setFocus();
    for (QChar ch : QStringLiteral("15/03/24")) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(o.DTP1, &e);
    }
    o.DTP2->setFocus();
    EXPECT_EQ(o.DTP1->Value(), d(3, 15));
    EXPECT_EQ(o.DTP1->text(), "15/03/24");
    o.Combo2->setCurrentIndex(o.Combo2->findText("1"));
    o.Combo2_Click();
    o.Combo1->setCurrentIndex(o.Combo1->findData("157200003"));
    o.Command1_Click();
    Form10& m = forms::form<Form10>();
    EXPECT_EQ(m.FOrden1, d(3, 15));
    EXPECT_EQ(m.FOrden2, d(12, 31));
    EXPECT_EQ(m.Label3->text(), "15/03/2024");
}

TEST_F(Ventanas, BalanceRechazaFechasInvertidasYExporta) {
    postEntry(d(2, 1), {Line("157200003", 80, 0), Line("370000018", 0, 80)});
    Form78& p = forms::form<Form78>();
    p.DTP1->SetValue(d(6, 1));
    p.DTP2->SetValue(d(5, 1));
    p.Command1_Click();
    EXPECT_EQ(boxTexts().back(), "La fecha inicial debe ser menor o igual que la final.");
    EXPECT_FALSE(forms::isLoaded<Form11>());

    p.DTP1->SetValue(d(1, 1));
    p.DTP2->SetValue(d(12, 31));
    p.Command1_Click();
    ASSERT_TRUE(forms::isLoaded<Form11>());
    Form11& b = forms::form<Form11>();
    ASSERT_EQ(b.MSFlexGrid1->Rows(), 5);
    EXPECT_TRUE(b.MSFlexGrid1->Cell(DataGrid::flexcpFontBold, 1, 1).toBool());
    EXPECT_FALSE(b.MSFlexGrid1->Cell(DataGrid::flexcpFontBold, 2, 1).toBool());
    EXPECT_EQ(b.Label8->text(), "80,00");
    EXPECT_EQ(b.Label10->text(), "0,00");
    // The totals, placed under their columns, grow with the window as the grid does.
    b.showNormal();
    b.resize(800, 500);
    QCoreApplication::processEvents();
    const double pequena = b.Label8->font().pointSizeF();
    b.resize(1600, 1000);
    QCoreApplication::processEvents();
    EXPECT_GT(b.Label8->font().pointSizeF(), pequena * 1.5);
    EXPECT_DOUBLE_EQ(b.Label8->font().pointSizeF(), b.Label7->font().pointSizeF());

    const QString ruta = programFolder() + "/balance.txt";
    dialogAnswers = {ruta};
    dialogFilters = {2};  // the text type
    b.Command3->click();
    QFile file(ruta);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 5);
    EXPECT_TRUE(lineas[0].startsWith("Código\tCuenta\tDebe\tHaber\tSaldo"));
    EXPECT_TRUE(lineas[2].startsWith("\tBancos c/c\t80,00\t0,00\t80,00"));

    // An account row opens the general ledger of its 3-digit account.
    Module1::FilaSeleccionada = 1;
    b.MovimientosCuenta();
    ASSERT_TRUE(forms::isLoaded<Form55>());
    Form55& l = forms::form<Form55>();
    EXPECT_EQ(l.NoCue1, "572");
    ASSERT_EQ(l.MSFlexGrid1->Rows(), 6);
    EXPECT_EQ(l.MSFlexGrid1->TextMatrix(3, 5), "80,00");
    EXPECT_TRUE(l.MSFlexGrid1->Cell(DataGrid::flexcpFontBold, 1, 0).toBool());

    // A subaccount row opens its movements for the same period.
    Module1::FilaSeleccionada = 2;
    b.MovimientosCuenta();
    ASSERT_TRUE(forms::isLoaded<Form10>());
    Form10& m = forms::form<Form10>();
    EXPECT_EQ(m.NoCue, "157200003");
    EXPECT_EQ(m.Combo2->currentText(), "Bancos c/c");
    EXPECT_EQ(m.Label5->text(), "31/12/2024");
    ASSERT_EQ(m.MSFlexGrid1->Rows(), 2);
}

// "Error en la cuenta." only for an area without any subaccount: one whose
// subaccounts are all parked gives an empty list and no message.
TEST_F(Ventanas, MovimientosSoloAvisanDeUnAreaSinSubcuentas) {
    addAccount("552000901", "Préstamo Uno");
    addAccount("552000902", "Préstamo Dos");
    openYear().execute("UPDATE Cuentas SET Aparcada = 1, Desde = ? WHERE NCuenta LIKE '5%'", {kYear});
    Form10& m = forms::form<Form10>();
    const QString area = QStringLiteral("5");
    m.Combo1->setCurrentIndex(m.Combo1->findText(area));
    m.Combo1_Click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    EXPECT_EQ(m.Combo2->count(), 0);

    openYear().execute("DELETE FROM Cuentas WHERE NCuenta LIKE '5%'");
    m.Combo1_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Error en la cuenta."});
    EXPECT_EQ(m.Combo2->count(), 0);
}

// A trial balance whose rows overflow the grid widens it to the right by
// one scroll bar, from its designed width at every fill; rows that fit
// leave it at that width.
TEST_F(Ventanas, ElBalanceCreceUnaBarraCuandoSusFilasNoCaben) {
    postEntry(d(2, 1), {Line("157200003", 80, 0), Line("370000018", 0, 80)});
    Form11& b = forms::form<Form11>();
    b.showNormal();
    b.resize(900, 600);
    QCoreApplication::processEvents();
    b.Fecha1 = d(1, 1);
    b.Fecha2 = d(12, 31);
    b.LlenarSyS();
    const int disenado = b.C1Elastic1->Designed(b.MSFlexGrid1).width();
    ASSERT_FALSE(b.ConBarra());

    for (int i = 10; i < 50; ++i) {
        const QString gasto = QStringLiteral("6629000%1").arg(i);
        addAccount(gasto, QStringLiteral("Gasto %1").arg(i));
        postEntry(d(3, 1), {Line(gasto, 1, 0), Line("157200003", 0, 1)});
    }
    const int barra = qRound(b.style()->pixelMetric(QStyle::PM_ScrollBarExtent) * window::kTwipsPerPixel /
                             b.C1Elastic1->ScaleX());
    for (int vez = 0; vez < 2; ++vez) {
        b.LlenarSyS();
        ASSERT_TRUE(b.ConBarra());
        EXPECT_EQ(b.C1Elastic1->Designed(b.MSFlexGrid1).width(), disenado + barra) << vez;
    }
}

// The movements saved as a workbook read back with their headings, dates
// and amounts as numbers; a No to the replace question leaves the file.
TEST_F(Ventanas, MovimientosExportadosComoLibroExcel) {
    postEntry(d(2, 1), {Line("157200003", 80, 0), Line("370000018", 0, 80)});
    postEntry(d(3, 1), {Line("157200003", 0, 1234.5), Line("370000018", 1234.5, 0)});
    Form10& m = forms::form<Form10>();
    m.FOrden1 = d(2, 15);
    m.FOrden2 = d(12, 31);
    m.NoCue = "157200003";
    m.LlenarMayor();
    ASSERT_EQ(m.MSFlexGrid1->Rows(), 3);

    const QString ruta = programFolder() + "/movimientos.xls";
    dialogAnswers = {ruta};
    m.Command3->click();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    const auto hojas = xlsread::workbook(antes);
    ASSERT_EQ(hojas.size(), 1u);
    const xlsread::Sheet& h = hojas[0];
    ASSERT_TRUE(h.at(0, 5) && h.at(1, 2) && h.at(2, 4) && h.at(2, 5));
    EXPECT_EQ(h.at(0, 5)->text, "Saldo");
    EXPECT_EQ(h.at(1, 2)->text, "Saldo Inicial");
    EXPECT_TRUE(h.at(2, 4)->number);
    EXPECT_DOUBLE_EQ(h.at(2, 4)->value, 1234.5);
    EXPECT_DOUBLE_EQ(h.at(2, 5)->value, -1154.5);

    m.FOrden1 = d(1, 1);
    m.LlenarMayor();
    dialogAnswers = {ruta};
    answers = {msgbox::vbNo};
    m.Command3->click();
    EXPECT_EQ(boxTexts().back(), "Este archivo ya existe, desea sustiruirlo?");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

// With the vertical scroll bar showing, the columns still fit the grid and
// every balance shows whole: the concept column gives up the room.
TEST_F(Ventanas, ElSaldoDelMayorSeVeEnteroConLaBarraDeDesplazamiento) {
    for (int i = 1; i <= 40; ++i)
        postEntry(d(1 + i % 12, 1 + i % 28), {Line("157200003", 987654.32, 0), Line("370000018", 0, 987654.32)});
    Form55& l = forms::form<Form55>();
    l.FOrden1 = d(1, 1);
    l.FOrden2 = d(12, 31);
    l.NoCue1 = QStringLiteral("572");
    l.NoCue2 = QStringLiteral("572");
    DataGrid* g = l.MSFlexGrid1;
    for (const bool maximizada : {false, true}) {
        SCOPED_TRACE(maximizada);
        if (maximizada) {
            l.showMaximized();
        } else {
            l.showNormal();
            l.resize(900, 500);
        }
        l.LlenarMayor();
        QCoreApplication::processEvents();  // the rows laid out: the bar shows
        ASSERT_GT(g->Rows(), 40);
        ASSERT_TRUE(g->verticalScrollBar()->isVisible());
        int total = 0;
        for (int c = 0; c < 6; ++c) total += g->columnWidth(c);
        EXPECT_LE(total, g->viewport()->width());
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
        const QString mayor = g->TextMatrix(g->Rows() - 3, 5);
        ASSERT_EQ(mayor, QStringLiteral("39.506.172,80"));
        EXPECT_GE(g->columnWidth(5), g->fontMetrics().horizontalAdvance(mayor) + 6);
        EXPECT_GT(g->columnWidth(2), 0);
        if (qEnvironmentVariableIsSet("I15_GRAB")) l.grab().save(maximizada ? "/tmp/i15-mayor.png" : "/tmp/i15-mayor2.png");
    }
}

// Large, the books grow their rows with the window's font while the heading
// row keeps its height: at the counts of rows where the bar shows and below
// it, the columns still fit beside the bar, the last balance shows whole and
// the total stands within the grid.
TEST_F(Ventanas, LosLibrosGrandesNoCortanSuUltimaColumna) {
    for (int i = 1; i <= 60; ++i) {
        const QString gasto = QStringLiteral("6629000%1").arg(i, 2, 10, QLatin1Char('0'));
        addAccount(gasto, QStringLiteral("Gasto %1").arg(i));
        postEntry(d(1 + (i - 1) / 28, 1 + (i - 1) % 28), {Line("157200003", 98765.43, 0), Line(gasto, 0, 98765.43)});
    }
    struct Caso {
        const char* que;
        std::function<QWidget*()> ventana;
        std::function<DataGrid*()> rejilla;
        std::function<void(const QDate& hasta)> llena;  // from 1 January
        std::function<QLabel*()> total;                 // the rightmost total, if any
    };
    const Caso casos[] = {
        {"Movimientos", [] { return &forms::form<Form10>(); }, [] { return forms::form<Form10>().MSFlexGrid1; },
         [this](const QDate& hasta) {
             Form10& m = forms::form<Form10>();
             m.NoCue = "157200003";
             m.FOrden1 = d(1, 1);
             m.FOrden2 = hasta;
             m.LlenarMayor();
             QApplication::processEvents();
             m.Timer2_Timer();
         },
         [] { return forms::form<Form10>().Label12; }},
        {"Mayor", [] { return &forms::form<Form55>(); }, [] { return forms::form<Form55>().MSFlexGrid1; },
         [this](const QDate& hasta) {
             Form55& l = forms::form<Form55>();
             l.NoCue1 = l.NoCue2 = QStringLiteral("572");
             l.FOrden1 = d(1, 1);
             l.FOrden2 = hasta;
             l.LlenarMayor();
         },
         [] { return nullptr; }},
        {"Balance", [] { return &forms::form<Form11>(); }, [] { return forms::form<Form11>().MSFlexGrid1; },
         [this](const QDate& hasta) {
             Form11& b = forms::form<Form11>();
             b.Fecha1 = d(1, 1);
             b.Fecha2 = hasta;
             b.LlenarSyS();
         },
         [] { return forms::form<Form11>().Label10; }},
    };
    for (const Caso& c : casos) {
        QWidget* v = c.ventana();
        DataGrid* g = c.rejilla();
        v->showNormal();
        v->resize(1600, 1000);
        QApplication::processEvents();
        int con = 0, sin = 0;  // counts seen with and without the bar
        for (int dias = 10; dias <= 60; ++dias) {
            c.llena(d(1 + (dias - 1) / 28, 1 + (dias - 1) % 28));
            QApplication::processEvents();
            SCOPED_TRACE(testing::Message() << c.que << " " << g->Rows() << " rows");
            const bool barra = g->verticalScrollBar()->isVisible();
            ++(barra ? con : sin);
            int total = 0, ultima = 0;
            for (int col = 0; col < g->Cols(); ++col) {
                total += g->columnWidth(col);
                if (g->columnWidth(col) > 0) ultima = col;
            }
            EXPECT_LE(total, g->viewport()->width());
            EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
            const QString saldo = g->TextMatrix(g->Rows() - 1, ultima);
            EXPECT_GE(g->columnWidth(ultima), g->fontMetrics().horizontalAdvance(saldo) + 6) << saldo.toStdString();
            if (QLabel* l = c.total()) {
                const int fin = l->mapTo(v, QPoint(l->width(), 0)).x();
                EXPECT_LE(fin, g->mapTo(v, QPoint(g->width() - (barra ? g->verticalScrollBar()->width() : 0), 0)).x());
            }
            if (qEnvironmentVariableIsSet("MOV_GRAB") && barra && con == 1)
                v->grab().save(QStringLiteral("/tmp/libro-%1.png").arg(QString::fromLatin1(c.que)));
        }
        // Both sides of where the bar shows were seen.
        EXPECT_GT(con, 0) << c.que;
        EXPECT_GT(sin, 0) << c.que;
        forms::unloadAll();
    }
}
}  // namespace

namespace {

// The VAT base and quota of the journal go to a file with their cents, as
// Debe and Haber do: a whole base, a base under one, a quota of 0 beside
// one without VAT data. The grid shows them in its own format still.
TEST_F(Ventanas, ElDiarioExportaLaBaseYLaCuotaConSusCentimos) {
    postEntry(d(2, 1), {Line("157200003", 6050, 0), Line("370000018", 0, 6050)});
    postEntry(d(2, 3), {Line("157200003", 0.5, 0), Line("370000018", 0, 0.5)});
    auto c = openYear();
    c.execute("INSERT INTO DatosIVA (IdIVA, NCuenta, NFactura, Base, Cuota) VALUES (7, '370000018', 'F-1', 5000, 1050)");
    c.execute("INSERT INTO DatosIVA (IdIVA, NCuenta, NFactura, Base, Cuota) VALUES (9, '370000018', 'F-3', 0.5, 0)");
    c.execute("UPDATE Diario SET IdIVA = 7 WHERE NAs = 1 AND NAp = 2");
    c.execute("UPDATE Diario SET IdIVA = 9 WHERE NAs = 2 AND NAp = 2");
    Form5& f = diario();
    ASSERT_EQ(f.MSFlexGrid1->Rows(), 5);

    const QString texto = programFolder() + "/diario.txt";
    dialogAnswers = {texto};
    dialogFilters = {2};
    f.Command3->click();
    QFile file(texto);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 5);
    auto campos = [&](int i) { return lineas[i].split('\t').mid(5, 6); };  // Debe .. Cuota IVA
    EXPECT_EQ(campos(1), QStringList({"6.050,00", "0,00", "", "", "", ""}));
    EXPECT_EQ(campos(2), QStringList({"0,00", "6.050,00", "", "", "5.000,00", "1.050,00"}));
    EXPECT_EQ(campos(4), QStringList({"0,00", "0,50", "", "", "0,50", "0,00"}));

    const QString libro = programFolder() + "/diario.xls";
    dialogAnswers = {libro};
    dialogFilters = {1};
    f.Command3->click();
    QFile fx(libro);
    ASSERT_TRUE(fx.open(QIODevice::ReadOnly));
    const auto hojas = xlsread::workbook(fx.readAll());
    ASSERT_EQ(hojas.size(), 1u);
    for (const auto& [fila, col, valor] : {std::tuple{2, 9, 5000.0}, {2, 10, 1050.0}, {4, 9, 0.5}, {4, 10, 0.0}}) {
        const xlsread::Cell* k = hojas[0].at(fila, col);
        ASSERT_TRUE(k && k->number) << fila << "," << col;
        EXPECT_DOUBLE_EQ(k->value, valor);
        EXPECT_EQ(k->format, "#,##0.00") << fila << "," << col;
    }

    for (int col : {10, 11}) EXPECT_EQ(f.MSFlexGrid1->ColFormat(col), "#,###.##");
}

}  // namespace
