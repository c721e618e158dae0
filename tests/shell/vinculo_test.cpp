// What a window was filled from, against what is open now.

#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"

#include "support/ComoElSistema.h"
#include "support/Fixture.h"
#include "support/GestorX11.h"
#include "support/Usuario.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <functional>

namespace {

class VinculoTest : public testsupport::NorvaltaTest {};

}  // namespace

TEST_F(VinculoTest, StandsWhileTheSameCompanyYearAndNumberingAreOpen) {
    vinculo::Vinculo anio, empresa(vinculo::Alcance::Empresa);
    EXPECT_TRUE(anio.Vigente());
    EXPECT_EQ(anio.Carpeta(), kCompany);
    EXPECT_EQ(anio.Ejercicio(), kYear);

    // A year switch, and back: the company's rows stand throughout.
    Module1::EjercicioActual = kYear + 1;
    EXPECT_FALSE(anio.Vigente());
    EXPECT_TRUE(empresa.Vigente());
    Module1::EjercicioActual = kYear;
    EXPECT_TRUE(anio.Vigente());

    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    EXPECT_FALSE(anio.Vigente());
    EXPECT_FALSE(empresa.Vigente());
    Module1::CarpetaEmpresa = kCompany;

    // A rewrite in place stands for none filled before it.
    vinculo::DatosCambiados();
    EXPECT_FALSE(anio.Vigente());
    EXPECT_FALSE(empresa.Vigente());
    vinculo::Vinculo despues;
    EXPECT_TRUE(despues.Vigente());
}

// A rewrite concerns only the windows that hold what it changed; one that
// replaced everything concerns every window.
TEST_F(VinculoTest, ARewriteConcernsOnlyTheWindowsThatHoldWhatItChanged) {
    const struct {
        const char* que;
        unsigned cambio;
        bool asientos, cifras, subcuentas, nada;  // still standing: windows that depend on these
    } casos[] = {
        {"renumbering", vinculo::NumerosDeAsiento, false, true, true, true},
        {"closing", vinculo::Cifras, true, false, true, true},
        {"undoing a closing", vinculo::Cifras | vinculo::NumerosDeAsiento, false, false, true, true},
        {"conversion", vinculo::NumerosDeSubcuenta | vinculo::Cifras, true, false, false, true},
        {"restore", vinculo::Todo, false, false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const vinculo::Vinculo asientos(vinculo::Alcance::Ejercicio, vinculo::NumerosDeAsiento),
            cifras(vinculo::Alcance::Empresa, vinculo::Cifras),
            subcuentas(vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta),
            nada(vinculo::Alcance::Ejercicio, vinculo::Nada), todo;
        vinculo::DatosCambiados(c.cambio);
        EXPECT_EQ(asientos.Vigente(), c.asientos);
        EXPECT_EQ(cifras.Vigente(), c.cifras);
        EXPECT_EQ(subcuentas.Vigente(), c.subcuentas);
        EXPECT_EQ(nada.Vigente(), c.nada);
        EXPECT_FALSE(todo.Vigente());
        // A switch of year still concerns the window that holds nothing else.
        Module1::EjercicioActual = kYear + 1;
        vinculo::Vinculo despues(vinculo::Alcance::Ejercicio, vinculo::Nada);
        Module1::EjercicioActual = kYear;
        EXPECT_FALSE(despues.Vigente());
    }
}

TEST_F(VinculoTest, AStaleWindowIsRedoneAndTheUserToldOnce) {
    vinculo::Vinculo v;
    int rehecho = 0;
    const auto rehacer = [&] {
        ++rehecho;
        return vinculo::Recuento{};
    };
    EXPECT_FALSE(v.PuestaAlDia(rehacer));
    EXPECT_EQ(rehecho, 0);
    EXPECT_TRUE(boxes.empty());

    Module1::EjercicioActual = kYear + 1;
    EXPECT_TRUE(v.PuestaAlDia(rehacer));
    EXPECT_EQ(rehecho, 1);
    EXPECT_EQ(boxTexts(), QStringList{vinculo::Dicho({})});
    EXPECT_EQ(boxes.back().style, msgbox::vbInformation);
    // Refilled: it stands for the year now open.
    EXPECT_FALSE(v.PuestaAlDia(rehacer));
    EXPECT_EQ(v.Ejercicio(), kYear + 1);
    Module1::EjercicioActual = kYear;
}

TEST_F(VinculoTest, ARangeOutsideTheOpenYearBecomesTheWholeYear) {
    Module1::InicioEjercicio = QDate(2025, 7, 1);
    Module1::FinEjercicio = QDate(2026, 6, 30);
    const struct {
        QDate desde, hasta;
        bool cambia;
    } casos[] = {
        {QDate(2025, 7, 1), QDate(2026, 6, 30), false},    // the whole year
        {QDate(2025, 9, 1), QDate(2025, 9, 30), false},    // a month of it
        {QDate(2024, 7, 1), QDate(2025, 6, 30), true},     // the year before, after a switch
        {QDate(2025, 6, 1), QDate(2025, 8, 31), true},     // reaching out of its start
        {QDate(2026, 6, 1), QDate(2026, 7, 31), true},     // reaching out of its end
        {QDate(), QDate(2026, 6, 30), false},              // nothing chosen yet
    };
    for (const auto& c : casos) {
        QDate desde = c.desde, hasta = c.hasta;
        EXPECT_EQ(vinculo::FechasDelEjercicio(desde, hasta), c.cambia) << c.desde.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(desde, c.cambia ? Module1::InicioEjercicio : c.desde);
        EXPECT_EQ(hasta, c.cambia ? Module1::FinEjercicio : c.hasta);
    }
}

// The question before a command and the refill on activation: silent while
// the data stands; after a switch each says once what is open now, by the
// company's name and the year, and what became of each field that held
// something; a field that held nothing is not named.
TEST_F(VinculoTest, ARefillSaysWhatIsOpenAndWhatItKeptEmptiedAndReplaced) {
    forms::form<Form1>().Nombre = QStringLiteral("Dos Hermanos SL");
    QString codigo = "009", cuenta = "4300001", desde = "01/01/2024", vacio;
    // Two lists: one holds the open year's rows after the refill, one none.
    QString apuntes = "1\t4300001\t100", saldos = "4300001\t100";
    const vinculo::Campos campos = {
        {QStringLiteral("Código"), [&] { return codigo; }},
        {QStringLiteral("Subcuenta"), [&] { return cuenta; }},
        {QStringLiteral("Fechas"), [&] { return desde; }},
        {QStringLiteral("Concepto"), [&] { return vacio; }},
        {QStringLiteral("Apuntes"), [&] { return apuntes; }, true},
        {QStringLiteral("Saldos"), [&] { return saldos; }, true},
    };
    const auto rehacer = [&] {
        return vinculo::Recontar(campos, [&] {
            cuenta.clear();
            desde = "01/01/2025";
            apuntes = "1\t5720001\t40";
            saldos.clear();
        });
    };
    vinculo::Vinculo v;
    EXPECT_FALSE(v.PuestaAlDia(rehacer));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(cuenta, "4300001");

    Module1::EjercicioActual = kYear + 1;
    EXPECT_TRUE(v.PuestaAlDia(rehacer));
    ASSERT_EQ(boxes.size(), 1u);
    const QString t = boxes.back().text;
    EXPECT_EQ(t, "La empresa, el ejercicio o los asientos abiertos han cambiado desde que se llenó esta ventana; "
                 "ahora está abierto el ejercicio 2025 de la empresa Dos Hermanos SL. Esta ventana se ha puesto al "
                 "día y no se ha guardado nada. Se ha conservado: Código. Se ha sustituido por lo abierto: Fechas, "
                 "Apuntes. Se ha vaciado lo que ya no vale en lo abierto: Subcuenta, Saldos.");
    EXPECT_FALSE(v.PuestaAlDia(rehacer));
    EXPECT_EQ(boxes.size(), 1u);

    // Saved before it asked; closed instead of refilled.
    Module1::EjercicioActual = kYear;
    EXPECT_TRUE(v.PuestaAlDia([] { return vinculo::Recuento{}; }, QStringLiteral("el límite de operaciones")));
    EXPECT_TRUE(boxes.back().text.endsWith("ejercicio 2024 de la empresa Dos Hermanos SL. Esta ventana se ha puesto "
                                           "al día y solo se ha guardado el límite de operaciones."));
    QWidget w;
    w.show();
    Module1::EjercicioActual = kYear + 1;
    EXPECT_TRUE(v.PuestaAlDia([&] { return vinculo::Cerrar(&w); }));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(boxes.back().text.endsWith("Esta ventana se ha cerrado y no se ha guardado nada."));
    Module1::EjercicioActual = kYear;

    // On activation: the first click refills and speaks, the next is silent.
    QWidget ventana;
    vinculo::Vinculo a;
    int rellenos = 0;
    vinculo::PuestaAlDiaAlActivar(&ventana, a, [&] {
        ++rellenos;
        return vinculo::Recuento{};
    });
    boxes.clear();
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&ventana, &activa);
    EXPECT_TRUE(boxes.empty());
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    QApplication::sendEvent(&ventana, &activa);
    QApplication::sendEvent(&ventana, &activa);
    EXPECT_EQ(rellenos, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes.back().text.endsWith("Esta ventana se ha puesto al día y no se ha guardado nada."));
    EXPECT_TRUE(a.Vigente());
    Module1::CarpetaEmpresa = kCompany;
}

// Fields merged from two readings are named once, under what befell them
// in the worse one.
TEST_F(VinculoTest, AFieldIsNamedOnceUnderTheWorstThatBefellIt) {
    vinculo::Recuento r;
    r.conservados = {"A", "B", "C"};
    vinculo::Recuento o;
    o.vaciados = {"A"};
    o.cambiados = {"B", "D"};
    o.conservados = {"C", "E"};
    r += o;
    EXPECT_EQ(r.vaciados, QStringList{"A"});
    EXPECT_EQ(r.cambiados, (QStringList{"B", "D"}));
    EXPECT_EQ(r.conservados, (QStringList{"C", "E"}));
}

// A sentence that ends with a name already ending in a full stop (a company
// "… S.L.", a caption "Fecha Venc.") ends there: no doubled stop.
TEST_F(VinculoTest, ANameEndingInAFullStopEndsTheSentence) {
    forms::form<Form1>().Nombre = QStringLiteral("Dos Hermanos S.L.");
    vinculo::Recuento r;
    r.conservados = {QStringLiteral("Importe"), QStringLiteral("Fecha Venc.")};
    r.vaciados = {QStringLiteral("Sector")};
    EXPECT_EQ(vinculo::Dicho(r).toStdString(),
              "La empresa, el ejercicio o los asientos abiertos han cambiado desde que se llenó esta ventana; ahora "
              "está abierto el ejercicio 2024 de la empresa Dos Hermanos S.L. Esta ventana se ha puesto al día y no se "
              "ha guardado nada. Se ha conservado: Importe, Fecha Venc. Se ha vaciado lo que ya no vale en lo abierto: "
              "Sector.");
}

// The words of a press that asked name what it would have done, by the
// command the user pressed, whether the window said so or not.
TEST_F(VinculoTest, APressSaysWhatItWouldHaveDone) {
    // A dialog: Enter presses its default button.
    QDialog ventana;
    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), &ventana);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), &ventana);
    auto* texto = new QLineEdit(&ventana);
    auto* exportar = new QToolButton(&ventana);
    auto* accion = new QAction(&ventana);
    accion->setToolTip(QStringLiteral("Exportar"));
    exportar->setDefaultAction(accion);
    vinculo::Vinculo v;
    const auto pregunta = [&v] { v.PuestaAlDia({}); };
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{imprimir, aceptar})
        QObject::connect(b, &QAbstractButton::clicked, &ventana, pregunta);
    QObject::connect(accion, &QAction::triggered, &ventana, pregunta);
    imprimir->setDefault(true);
    ventana.show();
    const struct {
        const char* como;
        std::function<void()> pulsar;
        const char* dice;
    } casos[] = {
        {"a print clicked", [&] { testsupport::Clic(imprimir, imprimir->rect().center()); }, "impreso"},
        {"a print by Enter, the default button",
         [&] { testsupport::Tecla(texto, Qt::Key_Return, Qt::NoModifier, "\r"); }, "impreso"},
        {"a toolbar's export", [&] { testsupport::Clic(exportar, exportar->rect().center()); }, "exportado"},
        {"a save", [&] { testsupport::Clic(aceptar, aceptar->rect().center()); }, "guardado"},
        {"a question asked by no press", pregunta, "guardado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        QApplication::processEvents();
        boxes.clear();
        Module1::EjercicioActual = Module1::EjercicioActual == kYear ? kYear + 1 : kYear;
        c.pulsar();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes.back().text.contains(QStringLiteral("no se ha %1 nada.").arg(QLatin1String(c.dice))))
            << boxes.back().text.toStdString();
    }
    Module1::EjercicioActual = kYear;
}

// A window left behind across a switch: bound to what was open, refilled
// when brought forward, with a "Salir" that closes it and a print that counts.
struct Dejada {
    QWidget* ventana = new QWidget;
    QPointer<QWidget> viva = ventana;
    QPushButton* salir = new QPushButton(QStringLiteral("&Salir"), ventana);
    QPushButton* imprimir = new QPushButton(QStringLiteral("&Imprimir"), ventana);
    int impresos = 0;
    vinculo::Vinculo v;
    Dejada() {
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        imprimir->move(0, 100);
        QObject::connect(salir, &QPushButton::clicked, ventana, &QWidget::close);
        QObject::connect(imprimir, &QPushButton::clicked, ventana, [this] { ++impresos; });
        vinculo::PuestaAlDiaAlActivar(ventana, v, [] { return vinculo::Recuento{}; });
    }
    ~Dejada() { delete viva.data(); }
};

// A window brought forward by a click on its "Salir" closes without a word;
// brought forward with the pointer resting there and then pressed elsewhere,
// it is refilled and says so before that press does anything.
TEST_F(VinculoTest, AClickThatOnlyClosesClosesAndAnyOtherPressIsToldFirst) {
    QWidget otra;
    otra.show();
    for (const bool cierra : {true, false}) {
        SCOPED_TRACE(cierra ? "Salir clicked" : "pointer on Salir, Imprimir pressed");
        Dejada d;
        QWidget *ventana = d.ventana, *salir = d.salir, *imprimir = d.imprimir;
        QPointer<QWidget>& viva = d.viva;
        const int& impresos = d.impresos;
        const vinculo::Vinculo& v = d.v;
        ventana->show();
        testsupport::ActivarComoElSistema(&otra);
        testsupport::EntregarEventos();
        Module1::CarpetaEmpresa = QStringLiteral("Emp002");
        boxes.clear();
        if (cierra) {
            testsupport::ActivarConClic(ventana, salir);
            testsupport::EntregarEventos();
            EXPECT_TRUE(boxes.empty());
            EXPECT_FALSE(viva);
        } else {
            QCursor::setPos(salir->mapToGlobal(salir->rect().center()));
            testsupport::ActivarComoElSistema(ventana);
            testsupport::EntregarEventos();
            EXPECT_TRUE(boxes.empty());
            testsupport::ClicComoElSistema(imprimir);
            testsupport::EntregarEventos();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral("no se ha impreso nada.")))
                << boxes[0].text.toStdString();
            EXPECT_EQ(impresos, 0);
            EXPECT_TRUE(v.Vigente());
        }
        Module1::CarpetaEmpresa = kCompany;
    }
}

// The same under a window manager, the user's clicks going through the X
// server: a click on a print of a window left behind says that nothing was
// printed; one on its title bar says what is open as the pointer enters
// the window; its "Salir", its close box or a close asked of the window
// manager closes it without a word.
TEST_F(VinculoTest, DISABLED_EnGestor) {
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    testsupport::Gestor g;
    ASSERT_TRUE(g.conectado());
    ASSERT_TRUE(testsupport::Hasta([&] { return g.arrancado(); }, 15000)) << "the window manager did not start";
    // Shown until the window manager takes it: one mapped while it was
    // still starting may be left out.
    const auto mostrada = [&g](QWidget* w) {
        for (int i = 0; i < 5; ++i) {
            w->hide();
            w->show();
            if (testsupport::Hasta([&] { return g.normal(w); }, 4000)) return true;
        }
        return false;
    };
    QWidget otra;
    otra.setGeometry(700, 100, 300, 200);
    ASSERT_TRUE(mostrada(&otra)) << "the window manager did not take the other window";
    enum Como { Imprimir, Titulo, Salir, Aspa, Pedido };
    const char* const nombres[] = {"a click on Imprimir", "a click on the title bar", "a click on Salir",
                                   "a click on the close box", "a close asked of the window manager"};
    for (const Como como : {Imprimir, Titulo, Salir, Aspa, Pedido}) {
        SCOPED_TRACE(nombres[como]);
        Dejada d;
        QWidget *ventana = d.ventana, *salir = d.salir, *imprimir = d.imprimir;
        QPointer<QWidget>& viva = d.viva;
        const int& impresos = d.impresos;
        ventana->setGeometry(100, 100, 400, 300);
        ASSERT_TRUE(mostrada(ventana)) << "the window manager did not take the window";
        g.trae(&otra);
        ASSERT_TRUE(testsupport::Hasta([&] { return otra.isActiveWindow(); }, 20000)) << "the other window was not activated";
        Module1::CarpetaEmpresa = QStringLiteral("Emp002");
        boxes.clear();
        if (como == Imprimir) g.clic(imprimir, imprimir->rect().center());
        if (como == Titulo) {
            g.clicEnTitulo(ventana);
            ASSERT_TRUE(testsupport::Hasta([&] { return ventana->isActiveWindow(); }, 20000)) << "it was not brought forward";
            QCursor::setPos(ventana->mapToGlobal(ventana->rect().center()));
        }
        if (como == Salir) g.clic(salir, salir->rect().center());
        if (como == Aspa) {
            // The close box, rightmost on the title bar.
            const std::vector<uint32_t> m = g.valores(testsupport::Gestor::id(ventana), "_NET_FRAME_EXTENTS");
            ASSERT_EQ(m.size(), 4u) << "the window manager gave no frame";
            g.clic(ventana, QPoint(ventana->width() + int(m[1]) - int(m[2]) / 2 - 1, -int(m[2]) / 2));
        }
        if (como == Pedido) g.cierra(ventana);
        if (como == Imprimir || como == Titulo) {
            ASSERT_TRUE(testsupport::Hasta([&] { return !boxes.empty(); }, 20000)) << "nothing was said";
            EXPECT_TRUE(boxes[0].text.endsWith(como == Imprimir ? QStringLiteral("no se ha impreso nada.")
                                                                 : QStringLiteral("no se ha guardado nada.")))
                << boxes[0].text.toStdString();
            EXPECT_EQ(impresos, 0);
        } else {
            EXPECT_TRUE(testsupport::Hasta([&] { return !viva; }, 20000)) << "it did not close";
            EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
        }
        Module1::CarpetaEmpresa = kCompany;
        QApplication::processEvents();
    }
}

TEST(VinculoEnGestor, UnClicQueSoloCierraCierraYLosDemasDicenLoAbierto) {
    testsupport::CorreEnGestor(QStringLiteral("openbox"), QStringLiteral("VinculoTest.DISABLED_EnGestor"));
}
