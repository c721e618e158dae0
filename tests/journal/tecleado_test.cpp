// What the user was typing in the entry editor, the posting window, the
// due-dates window and the daily cash book, left open while the journal is
// renumbered, the year closed or its closing undone, or another year or
// company opened: what each then says, keeps of what was typed, and does on
// the next press.

#include "companies/Seleccion.h"
#include "companies/ventana_fixture.h"
#include "journal/Editor.h"
#include "journal/Form4.h"
#include "journal/Form7.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "support/CambiosAbiertos.h"
#include "support/Dicho.h"
#include "treasury/Form60.h"
#include "treasury/Form68.h"
#include "treasury/Form89.h"
#include "treasury/Selector.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using testsupport::Line;

namespace {

const QString kCaja = QStringLiteral("157000001");    // "Caja, euros"
const QString kVentas = QStringLiteral("370000018");  // "Ventas de mercaderías"

class Tecleado : public VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        hoy_ = Form89::Hoy;
        Form89::Hoy = [] { return QDate(2024, 6, 1); };
        postEntry(QDate(kYear, 3, 1), {Line(kCaja, 1000, 0), Line(kVentas, 0, 1000)});
        postEntry(QDate(kYear, 5, 1), {Line("660000019", 400, 0), Line(kCaja, 0, 400)});
        createYear(2025);
        // Company Emp002: a copy of this one as it stands.
        const QString otra = QDir(dataRoot()).filePath("Emp002");
        ASSERT_TRUE(QDir().mkpath(otra));
        for (const QString& n : QDir(companyFolder()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(companyFolder()).filePath(n), QDir(otra).filePath(n))) << n.toStdString();
        forms::form<Form1>().LlenarImagenes = {};
        companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {"2024", "2025"}, false);
    }
    void TearDown() override {
        Form89::Hoy = hoy_;
        VentanaTest::TearDown();
    }

public:
    using NorvaltaTest::dataRoot;
    using NorvaltaTest::key;
    using NorvaltaTest::postEntry;
    std::vector<msgbox::Shown>& mostrados() { return boxes; }
    std::deque<int>& respuestas() { return answers; }

private:
    std::function<QDate()> hoy_;
};

// The open year's file or the open company's, as they stand now.
int cuenta(bool anio, const QString& sql) {
    db::Connection c;
    if ((anio ? Module1::AbrirEjercicio(c) : Module1::AbrirBavar(c)) != 1) return -1;
    return c.scalar(sql).toInt();
}

enum Efecto {
    Sigue,    // no word, the work done
    Cerrado,  // the closed year's words, nothing done, all kept
    AlDia,    // brought up to date and told (with the fields it dropped), nothing done; the next press works
    Cerrada,  // closes, says so, does nothing
};

struct Cambio {
    const char* nombre;
    std::function<void(Tecleado&)> antes;  // before the window is filled
    std::function<void(Tecleado&)> cambia;
};

void renumera() {
    testsupport::RenumerarDiario();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
void cierra(Tecleado& t) {
    testsupport::CerrarSinTraspaso(t.respuestas());
    t.mostrados().clear();
}

const Cambio kCambios[] = {
    {"renumbering that moves nothing", [](Tecleado&) {}, [](Tecleado&) { renumera(); }},
    {"renumbering that moves entries",
     [](Tecleado& t) {
         // The oldest entry under the highest number: it becomes 1, the gap closes.
         t.postEntry(QDate(2024, 1, 15), {Line(kCaja, 5, 0), Line(kVentas, 0, 5)}, 5);
     },
     [](Tecleado&) {
         renumera();
         ASSERT_EQ(cuenta(true, "SELECT NAs FROM Diario WHERE Fecha = '2024-01-15' LIMIT 1"), 1);
         ASSERT_EQ(Module1::MaxAsiento(), 3);
     }},
    {"year closing", [](Tecleado&) {}, cierra},
    {"undoing the closing", cierra,
     [](Tecleado&) { testsupport::InvertirCierre(); }},
    {"year switch", [](Tecleado&) {}, [](Tecleado&) { testsupport::AbrirOtroEjercicio(); }},
    {"company switch", [](Tecleado&) {}, [](Tecleado&) { testsupport::AbrirOtraEmpresa(); }},
};

struct Ventana {
    const char* nombre;
    std::function<void(Tecleado&)> abre;  // filled, with what the user typed
    std::function<void()> pulsa;
    std::function<bool()> hecho;  // its work done, in what is open
    std::function<bool()> abierta;
    std::function<QString()> tecleado;
    Efecto efectos[std::size(kCambios)];
    // What an AlDia keeps: what was typed with the fields it dropped in
    // the year switch (the typed date of 2024 does not fit 2025).
    std::function<QString(const QString&)> tras = {};
    QStringList vaciados = {};
    // The number it proposes, when it proposes one: the next free one.
    std::function<QString()> propuesta = {};
    // What the user types after being told, in the year now open, before
    // the next press.
    std::function<void()> retecleo = {};
    // The figures it shows of its lines, when it shows some, and those of
    // what is open: it is brought up to date as it is clicked into.
    std::function<QString()> cifras = {};
    std::function<QString()> cifrasAbiertas = {};
};

QString fecha(const QDate& d) { return d.toString(Qt::ISODate); }

QString lineas(const DataGrid& g, std::initializer_list<int> columnas) {
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList celdas;
        for (int c : columnas) celdas << g.TextMatrix(r, c);
        out << celdas.join(u',');
    }
    return out.join(u';');
}

const QDate kFecha(2024, 6, 15);

// A collection typed in the cash book: into the cash from sales.
void tecleaCaja(const char* concepto) {
    Form60& f = forms::form<Form60>();
    f.show();
    f.DTP1->SetValue(kFecha);
    f.Option1->setChecked(true);
    ASSERT_TRUE(f.ElegirCuenta(true, kCaja));
    ASSERT_TRUE(f.ElegirCuenta(false, kVentas));
    f.Combo5->setEditText(QString::fromUtf8(concepto));
    f.Text2->setText("45");
}

const Ventana kVentanas[] = {
    {"entry editor with a new entry half typed",
     [](Tecleado&) {
         Form7& f = forms::form<Form7>();
         f.show();
         f.activateWindow();
         QApplication::processEvents();
         int k = '+';
         f.Text1->KeyPress(k);
         f.Date1->SetValue(kFecha);
         f.PonLineas({journal::editor::NuevaFila("Caja, euros", kCaja, "F7 TECLEADO", 999, 0, "DOC-7", QString())});
         f.Descuadre();
         f.Combo5->setCurrentIndex(f.Combo5->findText("3"));
         f.Combo5_Click();
         f.Combo1->setCurrentIndex(f.Combo2->findText(kVentas));
         f.Combo1_Click();
         f.Combo3->setEditText("F7 TECLEADO");
         f.TDBN3->SetValue(999);
         // The date was left for the other fields: a new entry keeps it for the next one.
         f.TDBN3->setFocus();
         QApplication::processEvents();
         ASSERT_EQ(f.Date1->Value(), kFecha);
     },
     [] { forms::form<Form7>().Command1_Click(); },
     [] {
         const Form7& f = forms::form<Form7>();
         return f.NumLineas() == 2 && fmt::sameCents(f.TDBN1->Value(), 0);
     },
     [] { return forms::isLoaded<Form7>(); },
     [] {
         const Form7& f = forms::form<Form7>();
         return fecha(f.Date1->Value()) + u'|' + lineas(*f.MSFlexGrid1, {0, 1, 2, 3, 4, 6}) + u'|' +
                f.Combo2->currentText() + u'|' + f.Combo3->currentText() + u'|' + journal::editor::Estandar(f.TDBN3->Value()) +
                u'|' + journal::editor::Estandar(f.TDBN1->Value());
     },
     {Sigue, Sigue, Cerrado, Sigue, AlDia, AlDia},
     [](const QString& t) { return QString(t).replace(fecha(kFecha), fecha(QDate())); },
     {"Fecha"},
     [] { return forms::form<Form7>().Text1->text(); },
     [] { forms::form<Form7>().Date1->SetValue(QDate(2025, 6, 15)); }},
    {"posting window from the picture board",
     [](Tecleado& t) {
         Form4& f = forms::form<Form4>();
         journal::Lineas l(2);
         l(1, journal::kSubcuenta) = "Caja, euros";
         l(1, journal::kNCuenta) = kCaja;
         l(2, journal::kSubcuenta) = "Ventas de mercaderías";
         l(2, journal::kNCuenta) = kVentas;
         f.PonerLineas(l);
         f.DH = "DOS";
         Module1::UltimoAsiento = Module1::MaxAsiento();
         f.Label9.setText(fmt::formatNumber(Module1::UltimoAsiento + 1, "#,##0"));
         f.Date1.SetValue(kFecha);
         f.Combo1.setEditText("F4 TECLEADO");
         f.TDBN1.SetValue(77);
         f.Text2.SetText("DOC-4");
         // The names and balances of the last two lines, as the board shows them.
         f.Label6[0].setText("Caja, euros");
         f.Label6[1].setText("Ventas de mercaderías");
         f.Label7[0].setText("600,00");
         f.Label7[1].setText("1.000,00");
         f.show();
         f.Command1_Click();  // the amounts go into the lines
         ASSERT_EQ(f.MSFlexGrid1.TextMatrix(1, journal::kDebe), "77,00");
         // The other company's journal and balances are not this one's.
         db::Connection c(QDir(t.dataRoot()).filePath("Emp002/Norval2024.mdb"), t.key());
         c.execute("INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber) "
                   "VALUES (40, 1, '2024-02-01', ?, 'x', 5, 0)",
                   {kCaja});
         c.execute("UPDATE Mayor SET SaldoD = SaldoD + 5 WHERE NCuenta = ?", {kCaja});
     },
     [] { forms::form<Form4>().Command1_Click(); },
     [] { return cuenta(true, "SELECT COUNT(*) FROM Diario WHERE Concepto = 'F4 TECLEADO'") == 2; },
     [] { return forms::isLoaded<Form4>(); },
     [] {
         const Form4& f = forms::form<Form4>();
         return lineas(f.MSFlexGrid1, {0, 1, 2, 3, 4, 5, 7}) + u'|' + fecha(f.Date1.Value()) + u'|' +
                f.Combo1.currentText() + u'|' + f.TDBN1.Text() + u'|' + f.Text2.Text();
     },
     {Sigue, Sigue, Cerrado, Sigue, AlDia, AlDia},
     [](const QString& t) { return QString(t).replace(fecha(kFecha), fecha(QDate())); },
     {"Fecha"},
     [] { return forms::form<Form4>().Label9.text(); },
     // A date of the open year: the first press takes it into the lines.
     [] {
         Form4& f = forms::form<Form4>();
         f.Date1.SetValue(QDate(2025, 6, 15));
         f.Command1_Click();
     },
     [] {
         const Form4& f = forms::form<Form4>();
         return f.Label9.text() + u'|' + f.Label7[0].text() + u'|' + f.Label7[1].text();
     },
     [] {
         db::Connection c;
         if (Module1::AbrirEjercicio(c) != 1) return QString();
         const auto saldo = [&c](const QString& n) {
             return journal::editor::Estandar(journal::editor::Saldo(c, n, true).value_or(0));
         };
         return QString::number(Module1::MaxAsiento() + 1) + u'|' + saldo(kCaja) + u'|' + saldo(kVentas);
     }},
    {"due dates with a new one typed",
     [](Tecleado&) {
         Form89& f = forms::form<Form89>();
         f.show();
         f.DTP1->SetValue(QDate(2026, 12, 31));
         f.DTP2->SetValue(QDate(2024, 6, 1));
         ASSERT_TRUE(f.ElegirTipo("Cobro"));
         f.Combo9->setCurrentIndex(f.Combo9->findText("Efectivo"));
         ASSERT_TRUE(f.PickerEditor().ElegirCuenta(kVentas));
         f.Text1->setText("VENC TECLEADO");
         ASSERT_TRUE(f.ElegirCaja(kCaja));
         f.TDBN2->SetValue(123);
         f.Text3->setText("D-9");
     },
     [] { forms::form<Form89>().Command2_Click(); },
     [] {
         return cuenta(false, "SELECT COUNT(*) FROM Vencimientos WHERE Concepto = 'VENC TECLEADO'") == 1 &&
                forms::form<Form89>().VSF1->FindRow("VENC TECLEADO", 1, 5) > 0;
     },
     [] { return forms::isLoaded<Form89>(); },
     [] {
         const Form89& f = forms::form<Form89>();
         return QStringList{fecha(f.DTP1->Value()), fecha(f.DTP2->Value()), f.Combo1->currentText(),
                            f.Combo9->currentText(), f.Combo7->currentText(), f.Combo3->currentText(),
                            f.Text1->text(), f.Combo8->currentText(), f.Combo5->currentText(), f.TDBN2->Text(),
                            f.Text3->text()}
             .join(u'|');
     },
     {Sigue, Sigue, Sigue, Sigue, AlDia, AlDia}},
    {"daily cash with a line typed",
     [](Tecleado&) {
         tecleaCaja("CAJA TECLEADA");
         forms::form<Form60>().Text1->setText("DC-1");
     },
     [] { forms::form<Form60>().Command5_Click(); },
     [] {
         return cuenta(true, "SELECT COUNT(*) FROM DelDia WHERE Concepto = 'CAJA TECLEADA'") == 1 &&
                forms::form<Form60>().VSF1->FindRow("CAJA TECLEADA", 1, Form60::cConcepto) > 0;
     },
     [] { return forms::isLoaded<Form60>(); },
     [] {
         const Form60& f = forms::form<Form60>();
         return QStringList{fecha(f.DTP1->Value()), f.Option1->isChecked() ? "Cobro" : "Pago", f.Combo7->currentText(),
                            f.Combo2->currentText(), f.Combo8->currentText(), f.Combo5->currentText(),
                            f.Text2->text(), f.Text1->text()}
             .join(u'|');
     },
     {Sigue, Sigue, Sigue, Sigue, AlDia, AlDia},
     // Outside the year the typed day gives way to the window's own first choice.
     [](const QString& t) {
         const QDate hoy = QDate::currentDate();
         const bool dentro = hoy >= Module1::InicioEjercicio && hoy <= Module1::FinEjercicio;
         return QString(t).replace(fecha(kFecha), fecha(dentro ? hoy : Module1::InicioEjercicio));
     },
     {"Fecha"}},
    {"daily cash transfer over a stored line",
     [](Tecleado&) {
         tecleaCaja("CAJA EN LISTA");
         Form60& f = forms::form<Form60>();
         f.Command5_Click();
         f.Command1_Click();  // "Al Diario"
         ASSERT_TRUE(forms::isLoaded<Form68>());
         forms::form<Form68>().Option1->setChecked(true);
     },
     [] { forms::form<Form68>().Command1_Click(); },
     [] { return cuenta(true, "SELECT COUNT(*) FROM Diario WHERE Concepto = 'CAJA EN LISTA'") > 0; },
     [] { return forms::isLoaded<Form68>(); },
     [] {
         const Form68& f = forms::form<Form68>();
         return QString::number(f.Option1->isChecked()) + u'|' + fecha(f.DTP1->Value()) + u'|' + fecha(f.DTP2->Value());
     },
     {Sigue, Sigue, Cerrado, Sigue, Cerrada, Cerrada}},
};

}  // namespace

class TablaTecleado : public Tecleado, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(TablaTecleado, LoTecleadoSobreviveALoQueNoLoToca) {
    const int i = std::get<0>(GetParam());
    const Cambio& c = kCambios[i];
    const Ventana& v = kVentanas[std::get<1>(GetParam())];
    c.antes(*this);
    v.abre(*this);
    ASSERT_TRUE(v.abierta());
    const QString tecleado = v.tecleado();
    const QString cifras = v.cifras ? v.cifras() : QString();
    boxes.clear();
    c.cambia(*this);
    const Efecto e = v.efectos[i];
    // Back in a window that shows figures of its lines after a switch: it is
    // brought up to date as it is clicked into (the switch itself may have
    // raised it), and says so, before it shows any figure of what is open;
    // never over lines of what was.
    const bool alActivar = e == AlDia && v.cifras;
    if (!alActivar) boxes.clear();
    if (alActivar) {
        QEvent activa(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&forms::form<Form4>(), &activa);
    }
    // The user clicks back into the window, then presses (a window brought
    // up to date says so as it is pressed; see the press below).
    if (v.propuesta && (e == Sigue || e == Cerrado)) {
        QEvent activa(QEvent::WindowActivate);
        if (forms::isLoaded<Form7>()) QCoreApplication::sendEvent(&forms::form<Form7>(), &activa);
        if (forms::isLoaded<Form4>()) QCoreApplication::sendEvent(&forms::form<Form4>(), &activa);
        // The proposal follows the journal; nothing is said.
        EXPECT_EQ(v.propuesta(), QString::number(Module1::MaxAsiento() + 1));
        EXPECT_EQ(v.tecleado().toStdString(), tecleado.toStdString());
        EXPECT_TRUE(boxes.empty());
    }
    if (!alActivar) v.pulsa();
    const QStringList dichos = boxTexts();
    switch (e) {
    case Sigue:
        EXPECT_TRUE(v.hecho()) << dichos.join('|').toStdString();
        // Nothing said but the press's own question.
        for (const QString& t : dichos) EXPECT_TRUE(t.startsWith("Está seguro")) << t.toStdString();
        break;
    case Cerrado:
        EXPECT_EQ(dichos, QStringList{"El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."});
        EXPECT_FALSE(v.hecho());
        ASSERT_TRUE(v.abierta());
        EXPECT_EQ(v.tecleado().toStdString(), tecleado.toStdString());
        break;
    case AlDia: {
        const bool anio = i == 4;
        const QStringList vaciados = anio ? v.vaciados : QStringList();
        // Said once, naming what is open, with what was emptied.
        ASSERT_EQ(dichos.size(), 1) << dichos.join('|').toStdString();
        EXPECT_TRUE(dichos[0].startsWith(testsupport::Dicho())) << dichos[0].toStdString();
        for (const QString& n : vaciados) EXPECT_TRUE(dichos[0].contains(n)) << n.toStdString();
        EXPECT_FALSE(v.hecho());
        ASSERT_TRUE(v.abierta());
        EXPECT_EQ(v.tecleado().toStdString(), (anio && v.tras ? v.tras(tecleado) : tecleado).toStdString());
        if (v.propuesta) {
            EXPECT_EQ(v.propuesta(), QString::number(Module1::MaxAsiento() + 1));
        }
        if (v.cifras) {
            EXPECT_NE(v.cifras().toStdString(), cifras.toStdString());
            EXPECT_EQ(v.cifras().toStdString(), v.cifrasAbiertas().toStdString());
        }
        // Brought up to date, it does its work on what is open.
        boxes.clear();
        if (anio && v.retecleo) v.retecleo();
        v.pulsa();
        EXPECT_TRUE(v.hecho()) << boxTexts().join('|').toStdString();
        break;
    }
    case Cerrada:
        EXPECT_EQ(dichos, QStringList{testsupport::Cerrada()});
        EXPECT_FALSE(v.abierta());
        EXPECT_FALSE(v.hecho());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(VentanasYCambios, TablaTecleado,
                         ::testing::Combine(::testing::Range(0, int(std::size(kCambios))),
                                            ::testing::Range(0, int(std::size(kVentanas)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                             return testsupport::NombrePrueba(kVentanas[std::get<1>(i.param)].nombre,
                                                              kCambios[std::get<0>(i.param)].nombre);
                         });

// Opened in a year whose chart lacks the subaccount named and that has no
// such sector, each window drops those fields alone and names them; a due
// date being changed belongs to its company and is let go across a switch.
TEST_F(Tecleado, LoQueYaNoEstaEnLoAbiertoSeQuitaYSeNombra) {
    openYear().execute("INSERT INTO Sectores (Sector) VALUES ('Obra Norte')");
    openYear(2025).execute("DELETE FROM Cuentas WHERE NCuenta = ?", {kVentas});
    const auto aAnio2025 = [] { companies::AbrirEmpresa("Emp001", "Uno", 2025, {"2024", "2025"}, false); };

    {
        SCOPED_TRACE("entry editor");
        Form7& f = forms::form<Form7>();
        int k = '+';
        f.Text1->KeyPress(k);
        f.Date1->SetValue(QDate(2024, 6, 15));
        f.PonLineas({journal::editor::NuevaFila("Caja, euros", kCaja, "UNO", 50, 0, "D", QString()),
                     journal::editor::NuevaFila("Ventas de mercaderías", kVentas, "DOS", 0, 40, "D", QString())});
        f.ponSector("Obra Norte");
        f.Combo5->setCurrentIndex(f.Combo5->findText("3"));
        f.Combo5_Click();
        f.Combo1->setCurrentIndex(f.Combo2->findText(kVentas));
        f.Combo3->setEditText("TRES");
        f.TDBN3->SetValue(10);
        aAnio2025();
        boxes.clear();
        f.Command1_Click();
        EXPECT_EQ(boxTexts().join('|').toStdString(), testsupport::Dicho({"Fecha", "Sector", "Area", "Subcuenta"}, {"Concepto", "Haber"}, {"Asiento", "Apuntes"}).toStdString());
        ASSERT_EQ(f.NumLineas(), 1);
        EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, journal::editor::cNCuenta), kCaja);
        EXPECT_EQ(f.TDBN1->Value(), -50);
        EXPECT_TRUE(f.Date1->ValueIsNull());
        EXPECT_EQ(f.Combo1->currentIndex(), -1);
        EXPECT_EQ(f.Combo3->currentText(), "TRES");
        EXPECT_EQ(f.TDBN3->Value(), 10);
        EXPECT_TRUE(f.Nuevo);
        EXPECT_EQ(f.Label2->text(), QString::number(Module1::MaxAsiento() + 1));
        f.close();
    }
    companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {"2024", "2025"}, false);
    {
        SCOPED_TRACE("due dates");
        Form89& f = forms::form<Form89>();
        f.show();
        f.DTP1->SetValue(QDate(2026, 12, 31));
        ASSERT_TRUE(f.ElegirTipo("Pago"));
        ASSERT_TRUE(f.PickerEditor().ElegirCuenta(kVentas));
        f.Check6->setChecked(true);
        ASSERT_TRUE(f.PickerFiltro().ElegirCuenta(kVentas));
        ASSERT_TRUE(f.ElegirCaja(kCaja));
        f.Combo6->setCurrentIndex(f.Combo6->findText("Obra Norte"));
        f.Text1->setText("CUATRO");
        aAnio2025();
        boxes.clear();
        f.Command2_Click();
        EXPECT_EQ(boxTexts().join('|').toStdString(), testsupport::Dicho({"Subcta C/P", "Area", "Subcuenta", "Sector"}, {"Ver", "Fecha Venc.", "F.Vencimiento", "Tipo", "Concepto", "F.Emisión", "Caja/Banco", "Situación"}).toStdString());
        EXPECT_TRUE(f.PickerEditor().Numero().isEmpty());
        EXPECT_FALSE(f.Check6->isChecked());
        EXPECT_EQ(f.Combo8->currentText(), kCaja);
        EXPECT_EQ(f.Combo1->currentText(), "Pago");
        EXPECT_EQ(f.Text1->text(), "CUATRO");
        EXPECT_EQ(f.DTP1->Value(), QDate(2026, 12, 31));

        // A due date loaded for a change, then another company: let go.
        ASSERT_TRUE(f.PickerEditor().ElegirCuenta(kCaja));
        f.TDBN2->SetValue(5);
        f.Combo9->setCurrentIndex(0);
        boxes.clear();
        f.Command2_Click();
        ASSERT_EQ(f.VSF1->Rows(), 2) << boxTexts().join('|').toStdString();
        f.FilaVenc = 1;
        f.Cargar();
        ASSERT_FALSE(f.Label13->text().isEmpty());
        companies::AbrirEmpresa("Emp002", "Dos", 2024, {"2024", "2025"}, false);
        boxes.clear();
        f.Command3_Click();
        EXPECT_EQ(boxTexts().join('|').toStdString(), testsupport::Dicho({"Vencimientos", "Vencimiento a modificar"}, {"Ver", "Fecha Venc.", "F.Vencimiento", "Tipo", "Forma", "Area", "Subcuenta", "Concepto", "F.Emisión", "Caja/Banco", "Situación", "Importe"}).toStdString());
        EXPECT_TRUE(f.Label13->text().isEmpty());
        EXPECT_EQ(f.Text1->text(), "CUATRO");
        f.close();
    }
    companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {"2024", "2025"}, false);
    {
        SCOPED_TRACE("daily cash");
        Form60& f = forms::form<Form60>();
        f.show();
        f.DTP1->SetValue(QDate(2024, 6, 15));
        ASSERT_TRUE(f.ElegirCuenta(true, kCaja));
        ASSERT_TRUE(f.ElegirCuenta(false, kVentas));
        f.Combo6->setCurrentIndex(f.Combo6->findText("Obra Norte"));
        f.Combo5->setEditText("CINCO");
        f.Text2->setText("45");
        aAnio2025();
        boxes.clear();
        f.Command5_Click();
        EXPECT_EQ(boxTexts().join('|').toStdString(), testsupport::Dicho({"Cuenta de origen/destino", "Sector"}, {"Cobro", "Cuenta de trabajo", "Concepto", "Importe"}, {"Fecha"}).toStdString());
        EXPECT_EQ(f.Combo7->currentText(), kCaja);
        EXPECT_EQ(f.Combo4->currentIndex(), -1);
        EXPECT_EQ(f.Combo5->currentText(), "CINCO");
        EXPECT_EQ(f.Text2->text(), "45");
        EXPECT_GE(f.DTP1->Value(), QDate(2025, 1, 1));
    }
}
