// The tax books, their options and the returns' period dialogs after the
// main window has opened another year or company: they take what is open
// and say so, and never show the dates or sectors of what was open before.

#include "books/Form10.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "support/Dicho.h"
#include "tax/FORM52.h"
#include "tax/Form109.h"
#include "tax/Form18.h"
#include "tax/Form25.h"
#include "tax/Form92.h"
#include "tax/Form93.h"
#include "tax/Form94.h"
#include "tax/Form95.h"
#include "tax/Form96.h"
#include "tax/Form97.h"
#include "tax/Form98.h"
#include "tax/Libro.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using testsupport::Line;

namespace {

QStringList Elementos(const QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
}

class AlDia : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        cuentas(kYear);
        openYear().execute("INSERT INTO Sectores (Sector) VALUES ('Norte')");
        ingreso(QDate(kYear, 3, 1), 100);
        createYear(2025);
        cuentas(2025);
        openYear(2025).execute("INSERT INTO Sectores (Sector) VALUES ('Este')");
        ingreso(QDate(2025, 6, 1), 40, 2025);
    }
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    void cuentas(int anio) {
        addAccount("157200001", "Banco", anio);
        addAccount("370000001", "Ventas", anio);
    }
    void ingreso(const QDate& f, double importe, int anio = kYear) {
        postEntry(f, {Line("157200001", importe, 0), Line("370000001", 0, importe)}, 0, anio);
    }
    // What the main window leaves after opening a year.
    static void abreEjercicio(int anio) {
        Module1::EjercicioActual = anio;
        Module1::InicioEjercicio = QDate(anio, 1, 1);
        Module1::FinEjercicio = QDate(anio, 12, 31);
    }
    // Company Emp002: a copy of this one's 2024 as it stands, with its own
    // sector and one more income line.
    void otraEmpresa() {
        const QString carpeta = QDir(dataRoot()).filePath("Emp002");
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString anio = QDir(carpeta).filePath("Norval2024.mdb");
        ASSERT_TRUE(QFile::copy(yearPath(kYear), anio));
        db::Connection c(anio, key());
        c.execute("DELETE FROM Sectores");
        c.execute("INSERT INTO Sectores (Sector) VALUES ('Sur')");
        c.execute("INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Debe, Haber, Concepto) "
                  "VALUES (90, 1, '2024-04-01', '370000001', 0, 7, 'Otra')");
    }
    // The book of that name filled from its options in the first year.
    tax::Libro* libroDe(const char* origen) {
        abreEjercicio(kYear);
        Form25::Origen = QString::fromUtf8(origen);
        forms::form<Form25>().show();
        forms::form<Form25>().Command1->click();
        for (QWidget* w : forms::loaded())
            if (auto* l = qobject_cast<tax::Libro*>(w)) return l;
        return nullptr;
    }
    Form25& opciones() {
        Form25::Origen = QStringLiteral("Libro de Ingresos");
        Form25& f = forms::form<Form25>();
        f.show();
        return f;
    }
};

// Left open across a switch, the options take the open year's range and
// sectors and say so; no book is filled from them until the next "Aceptar".
TEST_F(AlDia, LasOpcionesDeLosLibrosTrasOtroEjercicioUOtraEmpresa) {
    Form25& f = opciones();
    f.DTP1->SetValue(QDate(kYear, 3, 1));
    abreEjercicio(2025);
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Fechas"})});
    EXPECT_FALSE(forms::isLoaded<Form18>());
    ASSERT_TRUE(forms::isLoaded<Form25>());
    EXPECT_EQ(f.DTP1->Value(), QDate(2025, 1, 1));
    EXPECT_EQ(f.DTP2->Value(), QDate(2025, 12, 31));
    EXPECT_EQ(f.DTP1->MinDate(), QDate(2025, 1, 1));
    EXPECT_EQ(f.DTP2->MaxDate(), QDate(2025, 12, 31));
    EXPECT_EQ(Elementos(f.Combo1), QStringList({"", "Este"}));
    f.Command1->click();
    EXPECT_EQ(boxes.size(), 1u);
    Form18& l = forms::form<Form18>();
    EXPECT_EQ(l.Label2->text(), "01/01/2025");
    EXPECT_EQ(l.Label7->text(), "40,00");

    abreEjercicio(kYear);
    otraEmpresa();
    Form25& g = opciones();
    EXPECT_EQ(Elementos(g.Combo1), QStringList({"", "Norte"}));
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    boxes.clear();
    g.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Fechas"})});
    EXPECT_EQ(Elementos(g.Combo1), QStringList({"", "Sur"}));
    EXPECT_EQ(l.Label7->text(), "40,00");  // the book untouched
}

// Across a switch of company within the year, the options keep the period
// typed and the sector chosen where the open company has it.
TEST_F(AlDia, LasOpcionesDeLosLibrosGuardanElPeriodoYElSectorQueCabenEnLoAbierto) {
    otraEmpresa();
    db::Connection(QDir(dataRoot()).filePath("Emp002/Norval2024.mdb"), key())
        .execute("INSERT INTO Sectores (Sector) VALUES ('Norte')");
    Form25& f = opciones();
    f.DTP1->SetValue(QDate(kYear, 3, 1));
    f.DTP2->SetValue(QDate(kYear, 5, 31));
    f.Combo1->setCurrentIndex(f.Combo1->findText("Norte"));
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Fechas", "Sector"})});
    EXPECT_FALSE(forms::isLoaded<Form18>());
    EXPECT_EQ(Elementos(f.Combo1), QStringList({"", "Norte", "Sur"}));
    EXPECT_EQ(f.Combo1->currentText(), "Norte");
    EXPECT_EQ(f.DTP1->Value(), QDate(kYear, 3, 1));
    EXPECT_EQ(f.DTP2->Value(), QDate(kYear, 5, 31));
    boxes.clear();
    f.Command1->click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    ASSERT_TRUE(forms::isLoaded<Form18>());
    Form18& l = forms::form<Form18>();
    EXPECT_EQ(l.Label2->text(), "01/03/2024");
    EXPECT_EQ(l.Label4->text(), "31/05/2024");
    EXPECT_EQ(l.Combo1->currentText(), "Norte");
}

// A sector the open company lacks is emptied, and the words name it.
TEST_F(AlDia, LasOpcionesDeLosLibrosNombranElSectorQueVacian) {
    otraEmpresa();
    Form25& f = opciones();
    f.Combo1->setCurrentIndex(f.Combo1->findText("Norte"));
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Sector"}, {"Fechas"})});
    EXPECT_FALSE(forms::isLoaded<Form18>());
    EXPECT_EQ(f.Combo1->currentIndex(), -1);
}

// A book filled before a switch and refilled from its sector box reads the
// open year with that year's range and sectors, and says so; its drill-down
// opens nothing until it has been refilled. Filled from the options of the
// open year it takes their range without a word.
TEST_F(AlDia, UnLibroRellenadoTrasOtroEjercicioUOtraEmpresa) {
    Form25& f = opciones();
    f.DTP1->SetValue(QDate(kYear, 2, 1));
    f.DTP2->SetValue(QDate(kYear, 5, 31));
    f.Command1->click();
    Form18& l = forms::form<Form18>();
    ASSERT_EQ(l.Label7->text(), "100,00");
    ASSERT_TRUE(boxes.empty());

    abreEjercicio(2025);
    l.Combo1->setCurrentIndex(0);
    l.Combo1_Click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Libro de Ingresos", "Desde"})});
    EXPECT_EQ(l.Fecha1, QDate(2025, 1, 1));
    EXPECT_EQ(l.Label2->text(), "01/01/2025");
    EXPECT_EQ(l.Label4->text(), "31/12/2025");
    EXPECT_EQ(l.Label7->text(), "40,00");
    EXPECT_EQ(Elementos(l.Combo1), QStringList({"", "Este"}));
    l.Combo1_Click();  // now bound: no word
    EXPECT_EQ(boxes.size(), 1u);

    // Back in 2024 through the options: the book's own sectors follow.
    abreEjercicio(kYear);
    Form25& g = opciones();
    g.Combo1->setCurrentIndex(g.Combo1->findText("Norte"));
    g.Command1->click();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(l.Label2->text(), "01/01/2024");
    EXPECT_EQ(Elementos(l.Combo1), QStringList({"", "Norte"}));
    EXPECT_EQ(l.ST, "Norte");

    // Another company of the same year: the range stays, the rows and the
    // sectors are the open company's.
    l.Combo1->setCurrentIndex(0);
    l.Combo1_Click();
    ASSERT_EQ(l.Label7->text(), "100,00");
    const QString carpeta = Module1::CarpetaEmpresa;
    otraEmpresa();
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    boxes.clear();
    l.ElegirFila(1, 1);
    l.MovimientosCuenta();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Desde"}, {"Libro de Ingresos"})});
    EXPECT_FALSE(forms::isLoaded<Form10>());
    EXPECT_EQ(l.Label2->text(), "01/01/2024");
    EXPECT_EQ(l.Label7->text(), "107,00");
    EXPECT_EQ(Elementos(l.Combo1), QStringList({"", "Sur"}));

    // Printed after another switch: the heading would name the open company
    // over these rows, so the book fills anew instead and prints nothing.
    Module1::CarpetaEmpresa = carpeta;
    boxes.clear();
    l.Imprimir();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Desde"}, {"Libro de Ingresos"})});
    EXPECT_FALSE(forms::isLoaded<FORM52>());
    EXPECT_EQ(l.Label7->text(), "100,00");
}

// Esc in the books' options is its "Cancelar": the dialog closes and opens
// no book.
TEST_F(AlDia, EscEnLasOpcionesDeLosLibrosEsCancelar) {
    Form25& f = opciones();
    bool cancelado = false;
    QObject::connect(f.Command2, &QPushButton::clicked, [&cancelado] { cancelado = true; });
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f, &esc);
    QApplication::processEvents();
    EXPECT_TRUE(cancelado);
    EXPECT_FALSE(forms::isLoaded<Form25>());
    EXPECT_FALSE(forms::isLoaded<Form18>());
}

// A book left open across a switch: a click into it fills it from what is
// open, naming the sector it emptied; its export and its copy after another
// switch fill it anew instead, asking for no file and copying nothing.
TEST_F(AlDia, UnLibroTrasOtraEmpresaSeLlenaAlActivarloYNoExportaNiCopiaLoDeOtra) {
    Form25& f = opciones();
    f.Combo1->setCurrentIndex(f.Combo1->findText("Norte"));
    f.Command1->click();
    Form18& l = forms::form<Form18>();
    ASSERT_EQ(l.ST, "Norte");
    const QString carpeta = Module1::CarpetaEmpresa;
    otraEmpresa();
    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&l, &activa);
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Sector"}, {"Desde"})});
    EXPECT_EQ(Elementos(l.Combo1), QStringList({"", "Sur"}));
    EXPECT_EQ(l.Label7->text(), "107,00");
    boxes.clear();
    QApplication::sendEvent(&l, &activa);  // up to date: no word
    EXPECT_TRUE(boxes.empty());

    Module1::CarpetaEmpresa = carpeta;
    int preguntas = 0;
    dialogs::setAnswerer([&](const dialogs::Asked&, int*) {
        ++preguntas;
        return QString();
    });
    l.Command4->click();
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Desde"}, {"Libro de Ingresos"})});
    EXPECT_EQ(l.Label7->text(), "100,00");

    Module1::CarpetaEmpresa = QStringLiteral("Emp002");
    QGuiApplication::clipboard()->setText("nada");
    boxes.clear();
    l.mnuCopiar->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "nada");
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Desde"}, {"Libro de Ingresos"})});
    l.mnuCopiar->trigger();  // now of what is open
    EXPECT_NE(QGuiApplication::clipboard()->text(), "nada");
    dialogs::setAnswerer({});
    Module1::CarpetaEmpresa = carpeta;
}

// A book refilled as it is clicked into after a switch runs no event loop
// in its fill: nothing the window system had queued runs before the user
// has been told.
TEST_F(AlDia, UnLibroRellenadoAlActivarloNoDejaPasarNada) {
    for (const char* origen :
         {"Libro de Ingresos", "Libro de Gastos", "Libro de Facturas expedidas", "Libro de Facturas recibidas"}) {
        SCOPED_TRACE(origen);
        tax::Libro* libro = libroDe(origen);
        ASSERT_NE(libro, nullptr);
        abreEjercicio(2025);
        boxes.clear();
        bool corrio = false;
        {
            window::HoldEvents retenidos;
            QMetaObject::invokeMethod(qApp, [&corrio] { corrio = true; }, Qt::QueuedConnection);
            QEvent activa(QEvent::WindowActivate);
            QApplication::sendEvent(libro, &activa);
            EXPECT_EQ(boxes.size(), 1u);
            EXPECT_FALSE(corrio);
        }
        QApplication::processEvents();
        EXPECT_TRUE(corrio);
        forms::unloadAll();
    }
}

// An invoice book refilled as it is clicked into after a switch says what
// is open and nothing else, and writes nothing: the VAT check its fills run
// first (which removes records no line carries and names lines without one)
// waits for the next fill the user asks for.
TEST_F(AlDia, UnLibroDeFacturasRellenadoTrasUnCambioNoCompruebaElIva) {
    {
        db::Connection c = openYear(2025);
        c.execute("INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Debe, Haber, Concepto, IdIVA) "
                  "VALUES (5, 1, '2025-03-01', '157200001', 3, 0, 'Sin registro', 77)");
        c.execute("INSERT INTO DatosIVA (IdIVA, Fecha) VALUES (88, '2025-03-01')");
    }
    const auto registros = [this] {
        return openYear(2025).scalar("SELECT COUNT(*) FROM DatosIVA WHERE IdIVA = 88").toInt();
    };
    for (const char* origen : {"Libro de Facturas expedidas", "Libro de Facturas recibidas"}) {
        SCOPED_TRACE(origen);
        tax::Libro* libro = libroDe(origen);
        ASSERT_NE(libro, nullptr);
        abreEjercicio(2025);
        boxes.clear();
        QEvent activa(QEvent::WindowActivate);
        QApplication::sendEvent(libro, &activa);
        EXPECT_EQ(boxTexts().size(), 1);
        EXPECT_TRUE(boxTexts().value(0).startsWith(testsupport::Dicho())) << boxTexts().join('|').toStdString();
        EXPECT_EQ(registros(), 1);
        // The user's next fill runs it.
        boxes.clear();
        libro->Combo1_Click();
        EXPECT_EQ(boxTexts(), QStringList{"Por favor, revise el Asiento nº 5. Compruebe los datos de IVA del mismo."});
        EXPECT_EQ(registros(), 0);
        forms::unloadAll();
        openYear(2025).execute("INSERT INTO DatosIVA (IdIVA, Fecha) VALUES (88, '2025-03-01')");
    }
}

// Each return's period dialog left open across a switch: its "Aceptar"
// takes the open year's period, says so and fills no return; the next one
// fills the return of that year.
TEST_F(AlDia, LosPeriodosDeLasDeclaracionesTrasOtroEjercicioUOtraEmpresa) {
    openYear(2025).execute("UPDATE Empresa SET NIF = 'b99999999'");
    struct Dialogo {
        const char* nombre;
        std::function<QWidget*()> abre;
        std::function<inputs::DatePicker*(int)> fecha;
        std::function<QPushButton*()> aceptar;
        std::function<bool()> hayDeclaracion;
        std::function<std::pair<QDate, int>()> periodo;  // the return's first day and year
        // The caption of its period, and what else it holds that no switch changes.
        QString rotulo;
        QStringList otros = {};
        QString guardado = {};
    };
    const Dialogo dialogos[] = {
        {"303", [] { return &forms::form<Form92>(); },
         [](int i) { return i ? forms::form<Form92>().DTP2 : forms::form<Form92>().DTP1; },
         [] { return forms::form<Form92>().Command1; }, [] { return forms::isLoaded<Form109>(); },
         [] { return std::pair{forms::form<Form109>().Per1, int(forms::form<Form109>().TDBNL2->IntValue())}; },
         QStringLiteral("Seleccionar Periodo")},
        {"130", [] { return &forms::form<Form94>(); },
         [](int i) { return i ? forms::form<Form94>().DTP2 : forms::form<Form94>().DTP1; },
         [] { return forms::form<Form94>().Command1; }, [] { return forms::isLoaded<Form93>(); },
         [] { return std::pair{forms::form<Form93>().Per1, int(forms::form<Form93>().TDBNL2->IntValue())}; },
         QStringLiteral("Seleccione Periodo"),
         {QStringLiteral("Actividades económicas, excepto agrícolas, ganaderas, forestales o pesqueras")}},
        {"115", [] { return &forms::form<Form96>(); },
         [](int i) { return i ? forms::form<Form96>().DTP2 : forms::form<Form96>().DTP1; },
         [] { return forms::form<Form96>().Command1; }, [] { return forms::isLoaded<Form95>(); },
         [] { return std::pair{forms::form<Form95>().Per1, int(forms::form<Form95>().TDBNL2->IntValue())}; },
         QStringLiteral("Seleccione Periodo")},
        {"347", [] { return &forms::form<Form98>(); },
         [](int i) { return i ? forms::form<Form98>().DTP2 : forms::form<Form98>().DTP1; },
         [] { return forms::form<Form98>().Command1; }, [] { return forms::isLoaded<Form97>(); },
         [] { return std::pair{forms::form<Form97>().Per1, int(forms::form<Form97>().TDBNL2->IntValue())}; },
         QStringLiteral("Seleccione Periodo"), {QStringLiteral("Limite de operaciones")},
         // The limit in its box was saved first, and the words say so.
         QStringLiteral("el límite de operaciones")},
    };
    otraEmpresa();
    for (const Dialogo& d : dialogos) {
        SCOPED_TRACE(d.nombre);
        abreEjercicio(kYear);
        Module1::CarpetaEmpresa = kCompany;
        d.abre()->show();
        ASSERT_EQ(d.fecha(0)->Value(), QDate(kYear, 1, 1));
        abreEjercicio(2025);
        boxes.clear();
        d.aceptar()->click();
        EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, d.otros, {d.rotulo}, d.guardado)});
        EXPECT_FALSE(d.hayDeclaracion());
        EXPECT_EQ(d.fecha(0)->Value(), QDate(2025, 1, 1));
        EXPECT_EQ(d.fecha(1)->Value(), QDate(2025, 12, 31));
        d.aceptar()->click();
        ASSERT_TRUE(d.hayDeclaracion());
        EXPECT_EQ(d.periodo(), std::pair(QDate(2025, 1, 1), 2025));
        forms::unloadAll();

        // Another company, the same year.
        abreEjercicio(kYear);
        d.abre()->show();
        Module1::CarpetaEmpresa = QStringLiteral("Emp002");
        boxes.clear();
        d.aceptar()->click();
        EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, QStringList{d.rotulo} + d.otros, {}, d.guardado)});
        EXPECT_FALSE(d.hayDeclaracion());
        forms::unloadAll();
    }
}

// The 130's dialog left open across a switch names each of its options as
// it shows it: a sector filter whose sector the open year lacks is taken
// away (emptied), one whose sector it has is kept, and so is each activity.
TEST_F(AlDia, ElDialogoDel130NombraCadaFiltroDeSectoresPorSuRotulo) {
    for (int anio : {kYear, 2025}) openYear(anio).execute("INSERT INTO Sectores (Sector) VALUES ('Oeste')");
    abreEjercicio(kYear);
    Form94& d = forms::form<Form94>();
    d.show();
    d.Check3->setChecked(true);
    d.Combo1->setCurrentIndex(d.Combo1->findText("Norte"));
    d.Check2->setChecked(true);
    d.Check4->setChecked(true);
    d.Combo3->setCurrentIndex(d.Combo3->findText("Oeste"));
    abreEjercicio(2025);
    boxes.clear();
    d.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho(
                              {"Excluir Sectores"},
                              {"Actividades económicas, excepto agrícolas, ganaderas, forestales o pesqueras",
                               "Actividades agrícolas, ganaderas, forestales o pesqueras", "Incluir sólo Sectores"},
                              {"Seleccione Periodo"})});
    EXPECT_FALSE(d.Check3->isChecked());
    EXPECT_EQ(d.Combo3->currentText(), "Oeste");
    EXPECT_FALSE(forms::isLoaded<Form93>());
}

// The 303 dialog left open from a year up to 2008 into a later one offers
// the later year's return.
TEST_F(AlDia, ElModeloDelIvaSigueAlEjercicioAbierto) {
    Form92::Modelo = QStringLiteral("300");
    Form92& d = forms::form<Form92>();
    abreEjercicio(2025);
    d.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Seleccionar Periodo"})});
    EXPECT_EQ(Form92::Modelo, "303");
    d.Command1->click();
    EXPECT_TRUE(forms::isLoaded<Form109>());
}

}  // namespace
