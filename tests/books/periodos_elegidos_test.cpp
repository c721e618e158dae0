// The option dialogs of the ledger, the subaccount movements, the trial
// balance and the 130,
// left open while the journal is renumbered, the year closed or its
// closing undone, the chart converted, or another year or company opened:
// what each then says, keeps of the period and the choices made, and does
// on the next press.

#include "books/Form10.h"
#include "books/Form11.h"
#include "books/Form53.h"
#include "books/Form55.h"
#include "books/Form78.h"
#include "books/Form9.h"
#include "companies/Seleccion.h"
#include "companies/ventana_fixture.h"
#include "platform/inputs.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "support/CambiosAbiertos.h"
#include "support/Dicho.h"
#include "tax/Form93.h"
#include "tax/Form94.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using testsupport::Line;

namespace {

const QString kBanco = QStringLiteral("157000001");
// The captions of the instalment return's two activity ticks.
const QString kActividades = QStringLiteral("Actividades económicas, excepto agrícolas, ganaderas, forestales o pesqueras");
const QString kAgricolas = QStringLiteral("Actividades agrícolas, ganaderas, forestales o pesqueras");

class Periodos : public VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        postEntry(QDate(kYear, 3, 1), {Line(kBanco, 1000, 0), Line("370000018", 0, 1000)});
        postEntry(QDate(kYear, 5, 1), {Line("660000019", 400, 0), Line(kBanco, 0, 400)});
        createYear(2025);
        for (int anio : {kYear, 2025}) openYear(anio).exec("INSERT INTO Sectores (Sector) VALUES ('Norte'), ('Sur')");
        // Company Emp002: a copy of this one as it stands.
        const QString otra = QDir(dataRoot()).filePath("Emp002");
        ASSERT_TRUE(QDir().mkpath(otra));
        for (const QString& n : QDir(companyFolder()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(companyFolder()).filePath(n), QDir(otra).filePath(n))) << n.toStdString();
        forms::form<Form1>().LlenarImagenes = {};
        companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {"2024", "2025"}, false);
    }

public:
    using NorvaltaTest::openYear;
    using NorvaltaTest::postEntry;
    std::vector<msgbox::Shown>& mostrados() { return boxes; }
    std::deque<int>& respuestas() { return answers; }
};

enum Efecto {
    Sigue,        // no word, the work done with what was chosen
    AlDia,        // takes what is open, says so, does nothing, keeps what was chosen
    OtroPeriodo,  // the same, with the open year's whole period in place of the chosen one
};

struct Cambio {
    const char* nombre;
    std::function<void(Periodos&)> antes;  // before the dialog is filled in
    std::function<void(Periodos&)> cambia;
};

void cierra(Periodos& t) {
    testsupport::CerrarSinTraspaso(t.respuestas());
    t.mostrados().clear();
}

const Cambio kCambios[] = {
    {"renumbering that moves nothing", [](Periodos&) {}, [](Periodos&) { testsupport::RenumerarDiario(); }},
    {"renumbering that moves entries",
     [](Periodos& t) { t.postEntry(QDate(2024, 1, 15), {Line(kBanco, 5, 0), Line("370000018", 0, 5)}, 3); },
     [](Periodos& t) {
         testsupport::RenumerarDiario();
         ASSERT_EQ(t.openYear().scalar("SELECT NAs FROM Diario WHERE Fecha = '2024-01-15' LIMIT 1").toInt(), 1);
     }},
    {"year closing", [](Periodos&) {}, cierra},
    {"undoing the closing", cierra, [](Periodos&) { testsupport::InvertirCierre(); }},
    // What the conversion tells the open windows when it has renumbered
    // subaccounts and gathered balances.
    {"conversion", [](Periodos&) {},
     [](Periodos&) { vinculo::DatosCambiados(vinculo::NumerosDeSubcuenta | vinculo::Cifras); }},
    {"year switch", [](Periodos&) {}, [](Periodos&) { testsupport::AbrirOtroEjercicio(); }},
    {"company switch", [](Periodos&) {}, [](Periodos&) { testsupport::AbrirOtraEmpresa(); }},
};

struct Dialogo {
    const char* nombre;
    std::function<void()> elige;  // opened, its period and choices made
    std::function<void()> acepta;
    std::function<bool()> hecho;  // the window it fills is filled from what was chosen
    std::function<QString()> elegido;  // the period first, then the choices
    Efecto efectos[std::size(kCambios)];
};

QString fechas(const inputs::DatePicker* a, const inputs::DatePicker* b) {
    return a->Value().toString(Qt::ISODate) + u' ' + b->Value().toString(Qt::ISODate);
}

// The period as "Aceptar" was pressed.
QDate desde, hasta;
template <class D>
void acepta() {
    desde = forms::form<D>().DTP1->Value();
    hasta = forms::form<D>().DTP2->Value();
    forms::form<D>().Command1->click();
}

const Dialogo kDialogos[] = {
    {"ledger options",
     [] {
         Form53& f = forms::form<Form53>();
         f.Text1->setText("157");
         f.Text2->setText("157");
         f.DTP1->SetValue(QDate(2024, 3, 1));
         f.DTP2->SetValue(QDate(2024, 6, 30));
     },
     acepta<Form53>,
     [] {
         if (!forms::isLoaded<Form55>()) return false;
         const Form55& m = forms::form<Form55>();
         return m.FOrden1 == desde && m.FOrden2 == hasta && m.NoCue1 == u"157" && m.NoCue2 == u"157";
     },
     [] {
         const Form53& f = forms::form<Form53>();
         return fechas(f.DTP1, f.DTP2) + u' ' + f.Text1->text() + u'-' + f.Text2->text();
     },
     {Sigue, Sigue, Sigue, Sigue, Sigue, OtroPeriodo, AlDia}},
    {"subaccount movements options",
     [] {
         Form9& f = forms::form<Form9>();
         f.Combo2->setCurrentIndex(f.Combo2->findText("1"));
         f.Combo2_Click();
         f.Combo1->setCurrentIndex(f.Combo1->findData(kBanco));
         f.DTP1->SetValue(QDate(2024, 3, 1));
         f.DTP2->SetValue(QDate(2024, 6, 30));
         f.Combo3->setCurrentIndex(f.Combo3->findText("Sur"));
     },
     acepta<Form9>,
     [] {
         if (!forms::isLoaded<Form10>()) return false;
         const Form10& m = forms::form<Form10>();
         return m.FOrden1 == desde && m.FOrden2 == hasta && m.NoCue == kBanco && m.Combo3->currentText() == u"Sur";
     },
     [] {
         const Form9& f = forms::form<Form9>();
         return fechas(f.DTP1, f.DTP2) + u' ' + f.Combo2->currentText() + u'-' + f.Combo1->currentData().toString() +
                u'-' + f.Combo3->currentText();
     },
     {Sigue, Sigue, Sigue, Sigue, AlDia, OtroPeriodo, AlDia}},
    {"trial balance period",
     [] {
         Form78& f = forms::form<Form78>();
         f.DTP1->SetValue(QDate(2024, 3, 1));
         f.DTP2->SetValue(QDate(2024, 6, 30));
     },
     acepta<Form78>,
     [] {
         if (!forms::isLoaded<Form11>()) return false;
         const Form11& m = forms::form<Form11>();
         return m.Fecha1 == desde && m.Fecha2 == hasta;
     },
     [] {
         const Form78& f = forms::form<Form78>();
         return fechas(f.DTP1, f.DTP2);
     },
     {Sigue, Sigue, Sigue, Sigue, Sigue, OtroPeriodo, AlDia}},
    {"130 options",
     [] {
         Form94& f = forms::form<Form94>();
         f.show();
         f.DTP1->SetValue(QDate(2024, 1, 1));  // the instalment runs from the year's start
         f.DTP2->SetValue(QDate(2024, 6, 30));
         f.Check3->setChecked(true);
         f.Combo1->setCurrentIndex(f.Combo1->findText("Norte"));
         f.Check2->setChecked(true);
         f.Check4->setChecked(true);
         f.Combo3->setCurrentIndex(f.Combo3->findText("Sur"));
         f.Combo4->setCurrentIndex(f.Combo4->findText("Norte"));
     },
     acepta<Form94>,
     [] {
         if (!forms::isLoaded<Form93>()) return false;
         const Form93& m = forms::form<Form93>();
         return m.Per1 == desde && m.PerF == hasta && m.Sector1 == u"Norte" && m.Sector2 == u"MMM" &&
                m.Sector3 == u"Sur" && m.Sector4 == u"Norte";
     },
     [] {
         const Form94& f = forms::form<Form94>();
         QStringList l{fechas(f.DTP1, f.DTP2)};
         for (const QCheckBox* k : {f.Check1, f.Check2, f.Check3, f.Check4}) l << (k->isChecked() ? "X" : "-");
         for (const QComboBox* c : {f.Combo1, f.Combo2, f.Combo3, f.Combo4}) l << c->currentText();
         return l.join(u' ');
     },
     {Sigue, Sigue, Sigue, Sigue, Sigue, OtroPeriodo, AlDia}},
};

}  // namespace

class Tabla : public Periodos, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(Tabla, CadaDialogoGuardaLoElegidoQueCabeEnLoAbierto) {
    const Cambio& c = kCambios[std::get<0>(GetParam())];
    const Dialogo& v = kDialogos[std::get<1>(GetParam())];
    c.antes(*this);
    v.elige();
    const QString elegido = v.elegido();
    c.cambia(*this);
    boxes.clear();
    v.acepta();
    const Efecto e = v.efectos[std::get<0>(GetParam())];
    if (e == Sigue) {
        EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
        EXPECT_TRUE(v.hecho());
        return;
    }
    // Said once, naming what is open; what was kept follows.
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_TRUE(boxTexts()[0].startsWith(testsupport::Dicho())) << boxTexts()[0].toStdString();
    EXPECT_FALSE(v.hecho());
    QString esperado = elegido;
    if (e == OtroPeriodo)
        esperado.replace(QRegularExpression("^2024-\\d\\d-\\d\\d 2024-\\d\\d-\\d\\d"), "2025-01-01 2025-12-31");
    EXPECT_EQ(v.elegido(), esperado);
    // Brought up to date, it fills from what is open.
    boxes.clear();
    v.acepta();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    EXPECT_TRUE(v.hecho());
}

INSTANTIATE_TEST_SUITE_P(DialogosYCambios, Tabla,
                         ::testing::Combine(::testing::Range(0, int(std::size(kCambios))),
                                            ::testing::Range(0, int(std::size(kDialogos)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                             return testsupport::NombrePrueba(kDialogos[std::get<1>(i.param)].nombre,
                                                              kCambios[std::get<0>(i.param)].nombre);
                         });

// In the company opened, one sector of each filter is gone: the filter
// that chose it is unticked and the user told which, the other filter keeps
// its choice, and the next press computes with what stands.
TEST_F(Periodos, UnSectorQueFaltaQuitaSuFiltroYSeDice) {
    Form94& f = forms::form<Form94>();
    f.show();
    f.DTP1->SetValue(QDate(2024, 1, 1));
    f.DTP2->SetValue(QDate(2024, 6, 30));
    f.Check3->setChecked(true);
    f.Combo1->setCurrentIndex(f.Combo1->findText("Norte"));
    f.Combo2->setCurrentIndex(f.Combo2->findText("Sur"));
    f.Check2->setChecked(true);
    f.Check4->setChecked(true);
    f.Combo3->setCurrentIndex(f.Combo3->findText("Norte"));
    {
        db::Connection c(QDir(dataRoot()).filePath("Emp002/Norval2024.mdb"), key());
        c.exec("DELETE FROM Sectores WHERE Sector = 'Sur'");
        c.exec("INSERT INTO Sectores (Sector) VALUES ('Este')");
    }
    companies::AbrirEmpresa("Emp002", "Dos", 2024, {"2024", "2025"}, false);
    boxes.clear();
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Excluir Sectores"}, {"Seleccione Periodo", kActividades,
                                                                                kAgricolas, "Incluir sólo Sectores"})});
    EXPECT_FALSE(forms::isLoaded<Form93>());
    EXPECT_FALSE(f.Check3->isChecked());
    EXPECT_FALSE(f.Combo1->isEnabled());
    EXPECT_EQ(f.Combo1->currentIndex(), -1);
    EXPECT_EQ(f.Combo2->currentIndex(), -1);
    EXPECT_TRUE(f.Check4->isChecked());
    EXPECT_EQ(f.Combo3->currentText(), "Norte");
    EXPECT_EQ(f.Combo4->currentIndex(), -1);
    EXPECT_EQ(f.Combo4->findText("Este"), f.Combo4->count() - 1);  // the open year's sectors
    EXPECT_EQ(f.DTP1->Value(), QDate(2024, 1, 1));
    EXPECT_EQ(f.DTP2->Value(), QDate(2024, 6, 30));

    boxes.clear();
    f.Command1->click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    ASSERT_TRUE(forms::isLoaded<Form93>());
    const Form93& m = forms::form<Form93>();
    EXPECT_EQ(m.Sector1, "MMM");
    EXPECT_EQ(m.Sector2, "MMM");
    EXPECT_EQ(m.Sector3, "Norte");
    EXPECT_EQ(m.Sector4, "MMM");
}

// A year without sectors takes every filter away, and says so once for each.
TEST_F(Periodos, UnEjercicioSinSectoresQuitaAmbosFiltros) {
    Form94& f = forms::form<Form94>();
    f.show();
    f.Check3->setChecked(true);
    f.Combo2->setCurrentIndex(f.Combo2->findText("Norte"));
    f.Check2->setChecked(true);
    f.Check4->setChecked(true);
    f.Combo3->setCurrentIndex(f.Combo3->findText("Sur"));
    f.Combo4->setCurrentIndex(f.Combo4->findText("Norte"));
    openYear(2025).exec("DELETE FROM Sectores");
    companies::AbrirEmpresa(kCompany, kCompanyName, 2025, {"2024", "2025"}, false);
    boxes.clear();
    f.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Excluir Sectores", "Incluir sólo Sectores"},
                                                         {kActividades, kAgricolas}, {"Seleccione Periodo"})});
    EXPECT_FALSE(f.Check3->isChecked());
    EXPECT_FALSE(f.Check4->isChecked());
    for (const QComboBox* c : {f.Combo1, f.Combo2, f.Combo3, f.Combo4}) EXPECT_EQ(c->count(), 0);
    EXPECT_TRUE(f.Check1->isChecked());
    EXPECT_TRUE(f.Check2->isChecked());
}

// The ledger left open with a sector chosen, clicked into after a switch to
// a company without it: it offers the open year's sectors and names the one
// it let go.
TEST_F(Periodos, ElMayorTrasUnCambioOfreceLosSectoresDeLoAbierto) {
    {
        db::Connection c(QDir(dataRoot()).filePath("Emp002/Norval2024.mdb"), key());
        c.exec("DELETE FROM Sectores WHERE Sector = 'Sur'");
    }
    Form10& m = forms::form<Form10>();
    m.show();
    {
        const QSignalBlocker quieto(m.Combo3);
        m.Combo3->setCurrentIndex(m.Combo3->findText("Sur"));
    }
    ASSERT_EQ(m.Combo3->currentText(), "Sur");
    companies::AbrirEmpresa("Emp002", "Dos", 2024, {"2024", "2025"}, false);
    boxes.clear();
    QEvent activa(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&m, &activa);
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Sector"})});
    EXPECT_EQ(m.Combo3->findText("Sur"), -1);
    EXPECT_EQ(m.Combo3->currentText(), "");
}

// In the company opened the subaccount and the sector chosen are gone: each
// dialog names what it emptied, each thing once, and fills nothing.
TEST_F(Periodos, LoQueElCambioVaciaSeNombraUnaVez) {
    {
        db::Connection c(QDir(dataRoot()).filePath("Emp002/Norval2024.mdb"), key());
        c.exec("DELETE FROM Sectores WHERE Sector = 'Sur'");
        c.execute("DELETE FROM Cuentas WHERE NCuenta = ?", {kBanco});
    }
    Form9& m = forms::form<Form9>();
    m.Combo2->setCurrentIndex(m.Combo2->findText("1"));
    m.Combo2_Click();
    m.Combo1->setCurrentIndex(m.Combo1->findData(kBanco));
    m.Combo3->setCurrentIndex(m.Combo3->findText("Sur"));
    Form94& r = forms::form<Form94>();
    r.show();
    r.Check3->setChecked(true);
    r.Combo1->setCurrentIndex(r.Combo1->findText("Sur"));
    r.Combo2->setCurrentIndex(r.Combo2->findText("Sur"));
    companies::AbrirEmpresa("Emp002", "Dos", 2024, {"2024", "2025"}, false);

    boxes.clear();
    m.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Subcuenta", "Sector"}, {"Area", "Entre"})});
    EXPECT_FALSE(forms::isLoaded<Form10>());
    EXPECT_EQ(m.Combo1->currentIndex(), -1);
    EXPECT_EQ(m.Combo3->currentText(), "");

    boxes.clear();
    r.Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Excluir Sectores"}, {"Seleccione Periodo", kActividades})});
    EXPECT_FALSE(r.Check3->isChecked());
}
