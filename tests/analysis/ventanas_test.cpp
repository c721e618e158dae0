/*
 * Exercises the analysis windows from their option forms to the printed page, on a small company
 * with three entries. Form12 opens the totals in Form13, Form30 opens the list in Form31, and
 * Form58 shows the months, after Form15 has asked for a sector if there are some. Forms are
 * reached through forms::form, and they share the open company, year and selected entry through
 * Module1, so much of the testing is about reports left open while that state changes. Message
 * boxes are collected in boxes and answered from answers, and modal windows are handled by a
 * driver set in the test.
 */
#include "analysis/Form12.h"
#include "analysis/Form13.h"
#include "analysis/Form15.h"
#include "analysis/Form30.h"
#include "analysis/Form31.h"
#include "analysis/Form58.h"
#include "books/Comun.h"
#include "companies/Seleccion.h"
#include "books/Form10.h"
#include "journal/Form7.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "support/ComoElSistema.h"
#include "support/Dicho.h"
#include "support/Eleccion.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <ostream>

using testsupport::Line;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Gives each test the same company and the helpers to alter it, copy it and read a grid. The
// static hooks are reset on both sides of a test because they outlive the forms.
class VentanasAnalisis : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        books::VerAsiento = {};
        books::EliminarAsiento = {};
        addAccount("370000101", "Ventas tienda");
        addAccount("370500102", "Servicios");
        addAccount("660000104", "Compras");
        addAccount("157200106", "Banco");
        // The entries are numbered 1 to 3 in this order, and the tests refer to them by number.
        // Income is 300 + 100 and expense 150, so the result is 250 for the whole company.
        postEntry(d(1, 10), {Line("157200106", 300, 0), Line("370000101", 0, 300)});
        postEntry(d(2, 10), {Line("157200106", 100, 0), Line("370500102", 0, 100)});
        postEntry(d(3, 10), {Line("660000104", 150, 0), Line("157200106", 0, 150)});
    }
    void TearDown() override {
        // The driver and the hooks below may hold references to a test's local variables, which
        // are gone by now. The driver goes first so that nothing calls it while the forms unload.
        window::setModalDriver({});
        forms::unloadAll();
        // Tests replace this with functions that capture the fixture, so the real date has to come
        // back before the fixture is destroyed.
        Form58::Hoy = [] { return QDate::currentDate(); };
        books::VerAsiento = {};
        books::EliminarAsiento = {};
        NorvaltaTest::TearDown();
    }
    QDate d(int m, int day) { return QDate(kYear, m, day); }
    void sectores(const QStringList& l) {
        db::Connection c = openYear();
        for (const QString& s : l) c.execute(QStringLiteral("INSERT INTO Sectores (Sector) VALUES (?)"), {s});
    }
    // Emp002: a copy of this company as it stands, its shop sales turned
    // into 999 and without sectors; this company open again.
    void segundaEmpresa() {
        // The copy takes whatever the database holds at this moment, so sectors and entry changes
        // meant for both companies must be made before calling this.
        const QString otra = QDir(dataRoot()).filePath("Emp002");
        ASSERT_TRUE(QDir().mkpath(otra));
        for (const QString& n : QDir(companyFolder()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(companyFolder()).filePath(n), QDir(otra).filePath(n)));
        db::Connection c(QDir(otra).filePath(QStringLiteral("Norval%1.mdb").arg(kYear)), key());
        // Entry 1 has its debit on the bank and its credit on the sales; both sides change so that
        // it still balances, at 999.
        c.execute(QStringLiteral("UPDATE Diario SET Debe = 999 WHERE NAs = 1 AND Debe > 0"));
        c.execute(QStringLiteral("UPDATE Diario SET Haber = 999 WHERE NAs = 1 AND Haber > 0"));
        c.execute(QStringLiteral("DELETE FROM Sectores"));
        Form1& f = forms::form<Form1>();
        f.LlenarImagenes = {};
        f.Combo1->addItem(QString::number(kYear));
        // Callers start from the first company and switch to the copy themselves.
        abrir(kCompany);
    }
    static void abrir(const QString& carpeta) {
        // The first company keeps its own name; any other folder is opened as "Dos", which is the
        // name the messages are checked for.
        companies::AbrirEmpresa(carpeta, carpeta == kCompany ? kCompanyName : QStringLiteral("Dos"), kYear,
                                {QString::number(kYear)}, false);
    }
    static bool contiene(DataGrid* g, const QString& texto) {
        // Row 0 is the heading, so the search starts at row 1. The whole cell must match: "300,00"
        // is not found in "1.300,00".
        for (int r = 1; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                if (g->TextMatrix(r, c) == texto) return true;
        return false;
    }
    // Item 0 of the result is grid row 1, which matters when a test goes from this list to a row
    // number.
    static QStringList columna(DataGrid* g, int c) {
        QStringList l;
        for (int r = 1; r < g->Rows(); ++r) l << g->TextMatrix(r, c);
        return l;
    }
};

// Follows the totals from the options to the movements of one account, reusing the same open
// report for each new choice.
TEST_F(VentanasAnalisis, TotalesDesdeSusOpcionesConSectorOrdenYMovimientos) {
    sectores({"Norte"});
    // Entry 2, the services, stays without a sector. For Norte that leaves 300 of sales less 150
    // of purchases, the 150,00 expected below.
    openYear().execute(QStringLiteral("UPDATE Diario SET Sector = 'Norte' WHERE NAs IN (1, 3)"));
    Form12& o = forms::form<Form12>();
    // From 1 June to 1 May is a reversed period: it must be refused before any report is loaded.
    o.DTP1->SetValue(d(6, 1));
    o.DTP2->SetValue(d(5, 1));
    o.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{"La fecha inicial debe ser menor o igual que la final."});
    EXPECT_FALSE(forms::isLoaded<Form13>());

    o.DTP1->SetValue(d(1, 1));
    o.DTP2->SetValue(d(12, 31));
    o.Combo1->setCurrentIndex(o.Combo1->findText("Norte"));
    o.Command1_Click();
    ASSERT_TRUE(forms::isLoaded<Form13>());
    Form13& f = forms::form<Form13>();
    EXPECT_EQ(f.ST, "Norte");
    EXPECT_EQ(columna(f.MSFlexGrid1, 0), (QStringList{"INGRESOS", "Ventas tienda", "Total Ingresos", "", "GASTOS",
                                                      "Compras", "Total Gastos"}));
    EXPECT_EQ(f.Label5->text(), "RESULTADO POSITIVO");
    EXPECT_EQ(f.Label6->text(), "150,00");
    // Row 1 is the INGRESOS title and row 7 the expense total, the last of the seven rows.
    EXPECT_EQ(f.MSFlexGrid1->Cell(DataGrid::flexcpBackColor, 1, 0).value<QColor>(), QColor(0xFF, 0xFF, 0));
    EXPECT_EQ(f.MSFlexGrid1->Cell(DataGrid::flexcpForeColor, 7, 1).value<QColor>(), QColor(0xC0, 0, 0));
    // The timer's handler is called directly, so the test need not wait for it to fire.
    f.Timer1_Timer();
    EXPECT_TRUE(f.isVisible());

    // The same sector again, with income only: refilled, no result line.
    Form12& o2 = forms::form<Form12>();
    // f still refers to the report opened before: the second acceptance refills it in place.
    o2.Combo1->setCurrentIndex(o2.Combo1->findText("Norte"));
    o2.Option2->setChecked(true);
    o2.Command1_Click();
    EXPECT_EQ(columna(f.MSFlexGrid1, 0), (QStringList{"INGRESOS", "Ventas tienda", "Total Ingresos"}));
    EXPECT_TRUE(f.Label5->text().isEmpty());

    // Every sector; the alphabetical sort keeps titles and totals in place.
    f.Op = 1;
    // The first item of the list is the blank one, which stands for no sector filter.
    f.Combo1->setCurrentIndex(0);
    f.Combo1_Click();
    // Before sorting, the accounts follow their numbers: 370000101 comes before 370500102.
    EXPECT_EQ(columna(f.MSFlexGrid1, 0).mid(0, 4), (QStringList{"INGRESOS", "Ventas tienda", "Servicios", "Total Ingresos"}));
    f.Ordenar(true);
    EXPECT_EQ(columna(f.MSFlexGrid1, 0), (QStringList{"INGRESOS", "Servicios", "Ventas tienda", "Total Ingresos", "",
                                                      "GASTOS", "Compras", "Total Gastos"}));
    // Sorting off must bring back the account order, not just leave the rows where they were.
    f.Ordenar(false);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(2, 0), "Ventas tienda");

    // A title does nothing; a parked subaccount still opens its movements.
    openYear().execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = 2024 WHERE NCuenta = '370000101'"));
    // Row 1 is the title and row 0 the heading; neither carries an account to open.
    f.DobleClic(1);
    EXPECT_FALSE(forms::isLoaded<Form10>());
    f.DobleClic(0);
    EXPECT_FALSE(forms::isLoaded<Form10>());
    f.DobleClic(2);
    ASSERT_TRUE(forms::isLoaded<Form10>());
    Form10& m = forms::form<Form10>();
    EXPECT_EQ(m.NoCue, "370000101");
    EXPECT_EQ(m.Label3->text(), "01/01/2024");
    // One heading row and one movement, since the account appears in entry 1 alone.
    EXPECT_EQ(m.MSFlexGrid1->Rows(), 2);
}

// Covers the list from its options to its closing, including what the entry editor and the
// deletion do to it while it is open.
TEST_F(VentanasAnalisis, ListaSeRellenaTrasGuardarYSeCierraAlEliminar) {
    Form1& principal = forms::form<Form1>();
    (void)principal;
    Form30& o = forms::form<Form30>();
    // Expenses are the default kind, so accepting untouched options lists entry 3 alone.
    EXPECT_TRUE(o.Option2->isChecked());
    o.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{});
    ASSERT_TRUE(forms::isLoaded<Form31>());
    Form31& l = forms::form<Form31>();
    EXPECT_TRUE(Module1::CargadoForm31);
    EXPECT_EQ(l.C1Elastic2->Caption(), "GASTOS");
    EXPECT_EQ(columna(l.MSFlexGrid1, 0), QStringList{"3"});
    EXPECT_EQ(l.Label10->text(), "150,00");

    // The entry editor's refresh keeps the period, kind and sector.
    postEntry(d(4, 1), {Line("660000104", 20, 0), Line("157200106", 0, 20)});
    // The open list registers this link; it is checked first because calling an unset one would
    // end the test with no clear reason.
    ASSERT_TRUE(Enlaces7.LlenarMovIyG);
    Enlaces7.LlenarMovIyG();
    EXPECT_EQ(columna(l.MSFlexGrid1, 0), (QStringList{"3", "4"}));
    // 150 from entry 3 plus 20 from the new one.
    EXPECT_EQ(l.Label10->text(), "170,00");

    // A deletion that fails leaves the list; a closed year refuses first.
    l.ElegirFila(1, 1);
    // Choosing a row leaves its entry number in Module1.
    EXPECT_EQ(Module1::AsientoSeleccionado, 3);
    // No answer is queued here: a closed year has to be refused before the user is asked to
    // confirm.
    Module1::EjercicioCerrado = true;
    l.EliminarAs();
    EXPECT_EQ(boxTexts().last(), "El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio.");
    Module1::EjercicioCerrado = false;
    int borrados = 0;
    // The comma counts the call and then returns 0, which the window takes as a deletion that did
    // not happen.
    books::EliminarAsiento = [&](int) { return ++borrados, 0; };
    // With No as the answer the hook must not be reached, so the count stays at 0.
    answers = {msgbox::vbNo};
    l.EliminarAs();
    EXPECT_EQ(borrados, 0);
    answers = {msgbox::vbYes};
    l.EliminarAs();
    EXPECT_EQ(borrados, 1);
    EXPECT_TRUE(forms::isLoaded<Form31>());
    // Returning 1 reports success, and the list closes. From then on l must not be used, as its
    // form is unloaded.
    books::EliminarAsiento = [&](int) { return ++borrados, 1; };
    answers = {msgbox::vbYes};
    l.EliminarAs();
    EXPECT_FALSE(forms::isLoaded<Form31>());
    EXPECT_FALSE(Module1::CargadoForm31);

    // No income line at all.
    openYear().execute(QStringLiteral("DELETE FROM Diario WHERE NCuenta LIKE '_7%'"));
    Form30& o2 = forms::form<Form30>();
    // The pattern '_7%' removed the lines of accounts with 7 as second digit: both income
    // accounts, but not 157200106, where the 7 is third.
    o2.Option1->setChecked(true);
    boxes.clear();
    o2.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{"No hay registros."});
    // The form is loaded even with nothing to list, and its total is zero.
    EXPECT_EQ(forms::form<Form31>().Label10->text(), "0,00");
}

// Refilled after a switch of year, the list shows and reads the year it is
// now filled from, not the dates chosen in the other one.
TEST_F(VentanasAnalisis, ListaRellenadaEnOtroEjercicioTomaSusFechas) {
    forms::form<Form30>().Command1_Click();
    Form31& l = forms::form<Form31>();
    EXPECT_EQ(l.Label3->text(), "01/01/2024");
    createYear(2025);
    // Accounts belong to a year, so the new one needs its own before an entry can be posted.
    addAccount("660000104", "Compras", 2025);
    addAccount("157200106", "Banco", 2025);
    postEntry(QDate(2025, 6, 1), {Line("660000104", 40, 0), Line("157200106", 0, 40)}, 0, 2025);
    // The year is switched through the shared state alone, while the list still holds rows of
    // 2024.
    Module1::EjercicioActual = 2025;
    Module1::InicioEjercicio = QDate(2025, 1, 1);
    Module1::FinEjercicio = QDate(2025, 12, 31);
    boxes.clear();
    // Row 1 is still entry 3 of the old year; opening that number in 2025 would show something
    // else or nothing.
    l.ElegirFila(1, 1);
    l.VerAsiento();  // stale: filled anew, nothing opened, the period that went named
    // Dicho takes what was dropped, what was kept and what was replaced. The dates are in the
    // third group because the new year brings its own; after a change of company within the same
    // year they count as kept.
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Lista de Ingresos y Gastos", "Fechas"})});
    EXPECT_EQ(l.Label3->text(), "01/01/2025");
    EXPECT_EQ(l.Label5->text(), "31/12/2025");
    EXPECT_EQ(l.FOrden1, QDate(2025, 1, 1));
    EXPECT_EQ(l.FOrden2, QDate(2025, 12, 31));
    // Numbering starts again in each year, so the first entry of 2025 is number 1.
    EXPECT_EQ(columna(l.MSFlexGrid1, 0), QStringList{"1"});
    EXPECT_EQ(l.Label10->text(), "40,00");
}

// Uses a year that runs from July to June, so the month columns do not match the month numbers,
// and opens the window from its menu as a user would.
TEST_F(VentanasAnalisis, MesesConYSinSectores) {
    // Today is fixed because the first visible month depends on it.
    Form58::Hoy = [this] { return d(1, 20); };
    Module1::InicioEjercicio = QDate(kYear, 7, 1);
    Module1::FinEjercicio = QDate(kYear + 1, 6, 30);
    Form1& principal = forms::form<Form1>();
    QAction* meses = principal.menu(QStringLiteral("mnuIGmeses"));
    ASSERT_TRUE(meses->isEnabled());
    meses->trigger();
    ASSERT_TRUE(forms::isLoaded<Form58>());
    Form58& m = forms::form<Form58>();
    EXPECT_FALSE(m.HaySectores());
    EXPECT_EQ(m.MSFlexGrid1->TextMatrix(0, 1), "Julio");
    // Counting from July in column 1, January comes in column 7, and that is where the 300 of
    // entry 1 belongs.
    EXPECT_EQ(m.MSFlexGrid1->TextMatrix(0, 7), "Enero");
    EXPECT_EQ(m.MSFlexGrid1->TextMatrix(2, 7), "300,00");
    EXPECT_TRUE(m.MSFlexGrid1->Cell(DataGrid::flexcpFontBold, 1, 0).toBool());
    EXPECT_EQ(m.MSFlexGrid1->TextMatrix(m.MSFlexGrid1->Rows() - 1, 0), "DIFERENCIAS");
    // Column 13 is the total after the twelve months: 400 of income less 150 of expense.
    EXPECT_EQ(m.MSFlexGrid1->TextMatrix(m.MSFlexGrid1->Rows() - 1, 13), "250,00");
    m.Timer1_Timer();
    EXPECT_EQ(m.MSFlexGrid1->horizontalScrollBar()->value(), 0);  // in January, the first month column
    m.DobleClic(2);
    ASSERT_TRUE(forms::isLoaded<Form10>());
    EXPECT_EQ(forms::form<Form10>().NoCue, "370000101");
    // The movements opened from here reach to the end of the year, 30 June, and not to the end of
    // a month.
    EXPECT_EQ(forms::form<Form10>().FOrden2, QDate(kYear + 1, 6, 30));
    // Unloaded so that the next checks tell whether the menu opened it again.
    forms::unload<Form58>();

    // With sectors the chooser asks first; its close box opens nothing.
    sectores({"Sur", "Norte"});
    openYear().execute(QStringLiteral("UPDATE Diario SET Sector = 'Sur' WHERE NAs = 1"));
    // Rejecting is what the close box does. The driver must be set before the menu is used, as the
    // chooser is modal.
    window::setModalDriver([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    meses->trigger();
    EXPECT_FALSE(forms::isLoaded<Form58>());
    QStringList ofrecidos;
    // The driver runs inside the menu call, so the items are copied out and compared once it has
    // returned.
    window::setModalDriver([&](QWidget* w) {
        auto* s = static_cast<Form15*>(w);
        for (int i = 0; i < s->Combo1->count(); ++i) ofrecidos << s->Combo1->itemText(i);
        s->Combo1->setCurrentIndex(s->Combo1->findText("Sur"));
        s->Command1_Click();
    });
    meses->trigger();
    // The sectors were added as Sur, Norte; the list sorts them and puts a blank choice first.
    EXPECT_EQ(ofrecidos, (QStringList{"", "Norte", "Sur"}));
    ASSERT_TRUE(forms::isLoaded<Form58>());
    Form58& s = forms::form<Form58>();
    EXPECT_TRUE(s.HaySectores());
    EXPECT_EQ(s.ST, "Sur");
    // Sur has entry 1 alone, yet the expense title and total stay, so the layout does not depend
    // on having accounts in both groups.
    EXPECT_EQ(columna(s.MSFlexGrid1, 0), (QStringList{"INGRESOS", "Ventas tienda", "Total Ingresos", "", "GASTOS",
                                                      "Total Gastos", "", "DIFERENCIAS"}));
}

// The month column shown first beside the accounts follows today's month:
// the first in January, the month before from February to September, the
// ninth from October on.
TEST_F(VentanasAnalisis, MesesSeAbreCercaDelMesDeHoy) {
    Form58& m = forms::form<Form58>();
    // The window's own timer could scroll the grid between the call and the check, so it is
    // stopped here and again after each refill.
    m.Timer1.stop();
    m.show();
    QApplication::processEvents();
    DataGrid* g = m.MSFlexGrid1;
    g->resize(600, 300);  // narrower than the months: each can be brought beside the accounts
    QApplication::processEvents();
    // Indexed by month less one: March gives 2, September 8, and October to December stay at 9.
    const int primera[12] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9};
    for (int mes = 1; mes <= 12; ++mes) {
        // Day 28 exists in every month, so the same day works for all twelve.
        Form58::Hoy = [this, mes] { return d(mes, 28); };
        m.Combo1_Click();
        m.Timer1.stop();
        // Two views of the same fact: the column actually drawn just right of the accounts, and
        // the one the grid reports as its first.
        EXPECT_EQ(g->columnAt(g->columnWidth(0)), primera[mes - 1]) << mes;
        EXPECT_EQ(g->LeftCol(), primera[mes - 1]) << mes;
    }
}

// Prints the three reports in turn and checks that paper follows the screen in order, font and
// bold.
TEST_F(VentanasAnalisis, CadaInformeSeImprimeComoSeMuestra) {
    // Declared before any printing, so that the three documents are collected here in the order
    // they are printed.
    printer::Recorder impresora;
    Module1::NFuenteImpresion = "Arial";
    Module1::TFuenteImpresion = 10;
    Form12& o = forms::form<Form12>();
    o.Command1_Click();
    Form13& t = forms::form<Form13>();
    // Sorted first, so that the printed order can be told apart from the account order.
    t.Ordenar(true);
    t.Imprimir();
    forms::show<Form30>().Command1_Click();
    forms::form<Form31>().Imprimir();
    forms::show<Form58>().Imprimir();
    ASSERT_EQ(impresora.documents().size(), 3u);
    const printer::RecordedPage& tot = impresora.documents()[0].pages.at(0);
    const QStringList textos = tot.texts();
    EXPECT_FALSE(textos.contains("INGRESOS"));
    EXPECT_LT(textos.indexOf("Servicios"), textos.indexOf("Ventas tienda"));  // the order shown
    EXPECT_TRUE(textos.contains("RESULTADO POSITIVO . ."));
    EXPECT_EQ(tot.find("Servicios")->font.size, 10);
    const printer::RecordedPage& lista = impresora.documents()[1].pages.at(0);
    EXPECT_TRUE(lista.texts().contains("GASTOS"));
    EXPECT_TRUE(lista.texts().contains("150,00"));
    const printer::RecordedPage& meses = impresora.documents()[2].pages.at(0);
    EXPECT_EQ(meses.orientation, printer::Orientation::Landscape);
    EXPECT_TRUE(meses.find("INGRESOS")->font.bold);
    // An account row between two bold ones shows that bold is set by row and not for the whole
    // page.
    EXPECT_FALSE(meses.find("Ventas tienda")->font.bold);
    EXPECT_TRUE(meses.find("DIFERENCIAS")->font.bold);
}

// A report left open across a switch of company never prints the first
// company's rows under the second's name: "Imprimir" fills it anew from the
// company open and says so, printing nothing, and the next press prints the
// open company's figures. A click into it after the switch fills it anew,
// with no word when it dropped nothing.
TEST_F(VentanasAnalisis, InformeDejadoAbiertoTrasUnCambioDeEmpresa) {
    // Has to come before the reports are opened, since it ends by opening the first company.
    segundaEmpresa();
    printer::Recorder impresora;
    // Holds functions and not form pointers: each pass unloads the forms, so they must be looked
    // up again.
    struct Informe {
        const char* nombre;
        std::function<QWidget*()> abre;
        std::function<void()> imprime;
        std::function<DataGrid*()> rejilla;
        QStringList conservados;  // the list, its rows now the open company's, is replaced
        QString lista;
    };
    const Informe informes[] = {
        {"totals",
         [] {
             forms::form<Form12>().Command1_Click();
             return static_cast<QWidget*>(&forms::form<Form13>());
         },
         [] { forms::form<Form13>().Imprimir(); }, [] { return forms::form<Form13>().MSFlexGrid1; }, {"Fechas"},
         "Ingresos y Gastos (Totales)"},
        {"list",
         [] {
             Form30& o = forms::show<Form30>();
             // Income is chosen because only the sales differ between the companies, 300 against
             // 999; the default expenses are 150 in both.
             o.Option1->setChecked(true);
             o.Command1_Click();
             return static_cast<QWidget*>(&forms::form<Form31>());
         },
         [] { forms::form<Form31>().Imprimir(); }, [] { return forms::form<Form31>().MSFlexGrid1; }, {"Fechas"},
         "Lista de Ingresos y Gastos"},
        {"by month", [] { return static_cast<QWidget*>(&forms::show<Form58>()); },
         [] { forms::form<Form58>().Imprimir(); }, [] { return forms::form<Form58>().MSFlexGrid1; }, {},
         "Ingresos y Gastos por Meses"},
    };
    // Three reports, each by printing and by clicking, make six passes that start from the first
    // company with no report open.
    for (const Informe& i : informes) {
        for (const bool clic : {false, true}) {
            SCOPED_TRACE(std::string(i.nombre) + (clic ? " clicked into" : " printed"));
            abrir(kCompany);
            QWidget* w = i.abre();
            // Makes sure the old figure was there; otherwise its absence later would prove
            // nothing.
            ASSERT_TRUE(contiene(i.rejilla(), "300,00"));
            abrir("Emp002");
            boxes.clear();
            const size_t antes = impresora.documents().size();
            if (clic) {
                // The event is sent by hand, which gives the window the same notice as a click
                // without depending on the desktop's focus.
                QEvent activa(QEvent::WindowActivate);
                QApplication::sendEvent(w, &activa);
            } else {
                i.imprime();
                // The first press may refill and warn, but must not add a document.
                EXPECT_EQ(impresora.documents().size(), antes);
            }
            // Said once, naming what is open, and each field by its caption.
            EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, i.conservados, {i.lista})});
            EXPECT_TRUE(contiene(i.rejilla(), "999,00"));
            EXPECT_FALSE(contiene(i.rejilla(), "300,00"));
            // By now the report matches the open company, so this press prints in both variants.
            i.imprime();
            ASSERT_EQ(impresora.documents().size(), antes + 1);
            const QStringList textos = impresora.documents().back().pages.at(0).texts();
            EXPECT_TRUE(textos.contains("999,00"));
            EXPECT_FALSE(textos.contains("300,00"));
            forms::unloadAll();
        }
    }
}

// A sector chosen from a report's list after a switch while the report is
// still the active window (its own timer brought it forward after its fill):
// the choice fills it from what is open through the words, as the click
// into it would have, and the next print is the open company's.
TEST_F(VentanasAnalisis, SectorElegidoTrasUnCambioLoDiceAntesDeImprimir) {
    // Added before the copy, which then deletes it there: Norte exists only in the first company.
    sectores({"Norte"});
    segundaEmpresa();
    printer::Recorder impresora;
    struct Informe {
        const char* nombre;
        std::function<QWidget*()> abre;
        std::function<QComboBox*()> lista;
        std::function<void()> imprime;
        std::function<DataGrid*()> rejilla;
    };
    const Informe informes[] = {
        {"totals",
         [] {
             forms::form<Form12>().Command1_Click();
             return static_cast<QWidget*>(&forms::form<Form13>());
         },
         [] { return forms::form<Form13>().Combo1; }, [] { forms::form<Form13>().Imprimir(); },
         [] { return forms::form<Form13>().MSFlexGrid1; }},
        {"list",
         [] {
             Form30& o = forms::show<Form30>();
             o.Option1->setChecked(true);
             o.Command1_Click();
             return static_cast<QWidget*>(&forms::form<Form31>());
         },
         [] { return forms::form<Form31>().Combo1; }, [] { forms::form<Form31>().Imprimir(); },
         [] { return forms::form<Form31>().MSFlexGrid1; }},
        {"by month", [] { return static_cast<QWidget*>(&forms::show<Form58>()); },
         [] { return forms::form<Form58>().Combo1; }, [] { forms::form<Form58>().Imprimir(); },
         [] { return forms::form<Form58>().MSFlexGrid1; }},
    };
    for (const Informe& i : informes) {
        SCOPED_TRACE(i.nombre);
        abrir(kCompany);
        QWidget* w = i.abre();
        // Norte is picked first so that going back to the blank item later is a real change of
        // choice.
        testsupport::Escoger(i.lista(), i.lista()->findText("Norte"));
        // Pending timers are let run out first, so none can refill or activate the report after
        // the switch and hide what the choice itself does.
        EXPECT_EQ(testsupport::EsperarSusTemporizadores(w), "");
        abrir("Emp002");
        boxes.clear();
        const size_t antes = impresora.documents().size();
        // Every sector, as a user picks it from the list.
        testsupport::Escoger(i.lista(), 0);
        // Exactly one message: the choice and the refill it causes must not both speak.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(testsupport::EsDicho(boxes[0].text)) << boxes[0].text.toStdString();
        // The company by its name, or by its folder once the main window is gone.
        EXPECT_TRUE(boxes[0].text.contains("empresa Dos") || boxes[0].text.contains("empresa Emp002"))
            << boxes[0].text.toStdString();
        // Choosing a sector refills the report but prints nothing.
        EXPECT_EQ(impresora.documents().size(), antes);
        EXPECT_TRUE(contiene(i.rejilla(), "999,00"));
        i.imprime();
        ASSERT_EQ(impresora.documents().size(), antes + 1);
        EXPECT_TRUE(impresora.documents().back().pages.at(0).texts().contains("999,00"));
        forms::unloadAll();
    }
}

// A sector the company now open lacks goes, and the refill names it; the
// options of the list, left open, hand nothing over after the switch.
TEST_F(VentanasAnalisis, TrasUnCambioSeNombraElSectorQueSeQuita) {
    sectores({"Norte"});
    // Tagged before the copy, so the second company's entries still say Norte although its list of
    // sectors is empty. The check is therefore on the list, not on the entries.
    openYear().execute(QStringLiteral("UPDATE Diario SET Sector = 'Norte' WHERE NAs IN (1, 3)"));
    segundaEmpresa();
    Form12& o = forms::form<Form12>();
    o.Combo1->setCurrentIndex(o.Combo1->findText("Norte"));
    o.Command1_Click();
    Form13& f = forms::form<Form13>();
    ASSERT_EQ(f.ST, "Norte");
    // Entry 2 has no sector, so its absence shows that the filter was working before the switch.
    ASSERT_FALSE(contiene(f.MSFlexGrid1, "Servicios"));
    // The options of the list stay open with Norte chosen, to be accepted after the switch.
    Form30& l = forms::show<Form30>();
    l.Combo1->setCurrentIndex(l.Combo1->findText("Norte"));
    QApplication::processEvents();  // shown and active before the switch
    abrir("Emp002");
    boxes.clear();
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
    // The sector is named as dropped, the dates as kept and the report as replaced.
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Sector"}, {"Fechas"}, {"Ingresos y Gastos (Totales)"})});
    EXPECT_EQ(f.ST, "");
    // With the sector gone the report covers the whole company, so the services appear.
    EXPECT_TRUE(contiene(f.MSFlexGrid1, "Servicios"));
    EXPECT_TRUE(contiene(f.MSFlexGrid1, "999,00"));

    boxes.clear();
    // Accepting the old options gives the message and clears the sector but opens no list; the
    // user has to accept again with what is now shown.
    l.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Sector"}, {"Clase", "Fechas"})});
    EXPECT_FALSE(forms::isLoaded<Form31>());
    EXPECT_EQ(l.Combo1->currentText(), "");
}

}  // namespace
