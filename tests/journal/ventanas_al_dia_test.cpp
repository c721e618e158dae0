// The entry editor and the posting window keep the company, year and
// numbering they were filled from: after a switch or a renumbering their
// next write brings them up to date instead, and no entry of what is open
// now is deleted or overwritten.

#include "companies/Seleccion.h"
#include "journal/Form16.h"
#include "journal/Form4.h"
#include "journal/Form7.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "support/Dicho.h"
#include "support/SegundaEmpresa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <functional>
#include <tuple>

using testsupport::Line;

namespace {

const QString kBanco = QStringLiteral("157200901");
const QString kVentas = QStringLiteral("370000902");

class VentanasAlDia : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount(kBanco, "Banco Uno");
        addAccount(kVentas, "Ventas Uno");
        Form1& f = forms::form<Form1>();
        f.LlenarImagenes = {};
        f.Combo1->addItem(QString::number(kYear));
    }
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }

public:
    using NorvaltaTest::addAccount;
    using NorvaltaTest::createYear;
    using NorvaltaTest::key;
    using NorvaltaTest::yearPath;
    // Company Emp002: a copy of Emp001 as it stands, with the same year.
    QString segundaEmpresa() {
        return QDir(testsupport::CopiarEmpresa(dataRoot(), companyFolder()))
            .filePath(QStringLiteral("Norval%1.mdb").arg(kYear));
    }
    // Every line of a year file: entry, account and amounts.
    QStringList diario(const QString& ruta) {
        db::Connection c(ruta, key());
        db::Statement s = c.prepare("SELECT NAs, NCuenta, Debe, Haber FROM Diario ORDER BY NAs, NAp");
        QStringList out;
        while (s.step()) out << QStringLiteral("%1 %2 %3 %4").arg(s.integer(0)).arg(s.text(1)).arg(s.real(2)).arg(s.real(3));
        return out;
    }
    static void postIn(const QString& ruta, int nas, const QDate& fecha, double importe) {
        db::Connection c(ruta, Module1::ClaveBD());
        int nap = 0;
        for (const auto& [cuenta, debe, haber] : {std::tuple{kBanco, importe, 0.0}, std::tuple{kVentas, 0.0, importe}})
            c.execute("INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber) VALUES (?, ?, ?, ?, 'x', ?, ?)",
                      {nas, ++nap, fecha.toString(Qt::ISODate), cuenta, debe, haber});
    }
};

// The editor holds entry 5 of Emp001 2024; what changes under it, and the
// file whose entries must come through untouched.
struct Cambio {
    const char* que;
    std::function<QString(VentanasAlDia&)> preparar;  // before the load; returns the file of the other entry 5
    std::function<void()> cambiar;
};

const Cambio kCambios[] = {
    {"YearSwitch",
     [](VentanasAlDia& t) {
         const QString r = t.createYear(2025);
         t.addAccount(kBanco, "Banco Uno", 2025);
         t.addAccount(kVentas, "Ventas Uno", 2025);
         VentanasAlDia::postIn(r, 5, QDate(2025, 2, 1), 7);
         forms::form<Form1>().Combo1->addItem("2025");
         return r;
     },
     [] { ASSERT_TRUE(forms::form<Form1>().Combo1->setText("2025")); }},
    {"CompanySwitch",
     [](VentanasAlDia& t) {
         const QString r = t.segundaEmpresa();
         db::Connection c(r, t.key());
         c.execute("UPDATE Diario SET Debe = Debe * 3, Haber = Haber * 3");
         return r;
     },
     [] { companies::AbrirEmpresa("Emp002", "Dos", 2024, {"2024"}, false); }},
    {"Renumbering",
     [](VentanasAlDia& t) {
         // Entry 6 is the oldest: renumbered by date, entry 4 becomes 5.
         VentanasAlDia::postIn(t.yearPath(), 6, QDate(2024, 1, 2), 66);
         for (int n = 1; n <= 4; ++n) VentanasAlDia::postIn(t.yearPath(), n, QDate(2024, 2, n), n);
         return t.yearPath();
     },
     [] {
         Form16& r = forms::form<Form16>();
         r.Option1->setChecked(true);
         r.Command1_Click();
     }},
};

class EditorAlDia : public VentanasAlDia, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

}  // namespace

TEST_P(EditorAlDia, NeverDeletesOrSavesOverAnEntryItDoesNotShow) {
    const Cambio& k = kCambios[std::get<0>(GetParam())];
    const bool borrar = std::get<1>(GetParam());
    postEntry(QDate(2024, 12, 1), {Line(kBanco, 100, 0), Line(kVentas, 0, 100)}, 5);
    const QString otro = k.preparar(*this);
    Module1::AsientoSeleccionado = 5;
    Form7& f = forms::form<Form7>();
    journal::VMAsiento();
    ASSERT_EQ(f.NumLineas(), 2);
    k.cambiar();
    const QStringList antes = diario(otro), nuestro = diario(yearPath());
    boxes.clear();
    answers = {msgbox::vbYes};
    if (borrar) {
        f.Toolbar1_ButtonClick(4);  // "Eliminar Asiento"
    } else {
        f.Varió = true;
        f.Command1_Click();
    }
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho()});
    EXPECT_EQ(diario(otro), antes);
    EXPECT_EQ(diario(yearPath()), nuestro);
    EXPECT_EQ(f.NumLineas(), 0);
    EXPECT_TRUE(f.Label2->text().isEmpty());

    // Brought up to date, the editor works on what is open.
    boxes.clear();
    Module1::AsientoSeleccionado = 5;
    journal::VMAsiento();
    ASSERT_EQ(f.NumLineas(), 2);
    answers = {msgbox::vbYes};
    f.Toolbar1_ButtonClick(4);
    EXPECT_EQ(boxes.back().text, "Se eliminó el Asiento número 5.");
    const QStringList quedan = diario(Module1::RutaEjercicio());
    EXPECT_EQ(quedan.size() + 2, (Module1::RutaEjercicio() == otro ? antes : nuestro).size());
    EXPECT_TRUE(quedan.filter(QRegularExpression("^5 ")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cambios, EditorAlDia, ::testing::Combine(::testing::Range(0, 3), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& i) {
                             return std::string(kCambios[std::get<0>(i.param)].que) +
                                    (std::get<1>(i.param) ? "Delete" : "Save");
                         });

// Lines put together in company 002 are never posted into company 001:
// the press that finds another company open says so and writes nothing.
// What was typed stays where company 001 has every line's subaccount under
// its number and name, and the next press posts it there; an entry with a
// line that company 001 names otherwise is let go whole.
TEST_F(VentanasAlDia, ThePostingWindowAcrossACompanySwitchKeepsOnlyAnEntryThatFits) {
    const QString otra = segundaEmpresa();
    const struct {
        const char* que;
        const char* nombreVentas;  // in company 001
        bool sigue;
    } casos[] = {{"the same subaccounts", "Ventas Uno", true}, {"one named otherwise", "Ventas Otras", false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        openYear().execute("UPDATE Cuentas SET Cuenta = ? WHERE NCuenta = ?", {k.nombreVentas, kVentas});
        openYear().execute("DELETE FROM Diario");
        companies::AbrirEmpresa("Emp002", "Dos", kYear, {QString::number(kYear)}, false);
        Form4& f = forms::form<Form4>();
        journal::Lineas l(2);
        l(1, journal::kSubcuenta) = "Banco Uno";
        l(1, journal::kNCuenta) = kBanco;
        l(2, journal::kSubcuenta) = "Ventas Uno";
        l(2, journal::kNCuenta) = kVentas;
        f.PonerLineas(l);
        f.DH = "DOS";
        f.Date1.SetValue(QDate(2024, 3, 15));
        f.Combo1.setEditText("Venta");
        f.TDBN1.SetValue(100);
        f.Text2.SetText("D-1");
        f.Command1_Click();  // the amounts go in
        ASSERT_TRUE(forms::isLoaded<Form4>());
        companies::AbrirEmpresa("Emp001", kCompanyName, kYear, {QString::number(kYear)}, false);
        boxes.clear();
        f.Command1_Click();
        EXPECT_EQ(boxTexts(), QStringList{k.sigue ? testsupport::Dicho({}, {"Fecha"}) : testsupport::Cerrada()});
        EXPECT_TRUE(diario(yearPath()).isEmpty());
        EXPECT_TRUE(diario(otra).isEmpty());
        ASSERT_EQ(forms::isLoaded<Form4>(), k.sigue);
        if (!k.sigue) continue;
        EXPECT_EQ(f.Date1.Value(), QDate(2024, 3, 15));
        EXPECT_EQ(f.Combo1.currentText(), "Venta");
        EXPECT_EQ(f.Text2.Text(), "D-1");
        EXPECT_EQ(f.MSFlexGrid1.TextMatrix(2, journal::kHaber), "100,00");
        boxes.clear();
        f.Command1_Click();
        EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
        EXPECT_FALSE(forms::isLoaded<Form4>());
        EXPECT_EQ(diario(yearPath()), (QStringList{"1 157200901 100 0", "1 370000902 0 100"}));
        EXPECT_TRUE(diario(otra).isEmpty());
    }
}

// A window that holds entry numbers stands after a renumbering that moved
// no entry; a renumbering that moved one, or one entry moved by hand, and
// its numbers may name other entries.
TEST_F(VentanasAlDia, OnlyARenumberingThatMovesAnEntryConcernsTheWindowsThatHoldNumbers) {
    for (int n = 1; n <= 2; ++n) postIn(yearPath(), n, QDate(2024, 2, n), n);
    const struct {
        const char* que;
        std::function<void()> antes;
        bool uno;  // one entry moved by hand
        bool vigente;
    } casos[] = {
        {"nothing to move", [] {}, false, true},
        {"an older entry last", [this] { postIn(yearPath(), 3, QDate(2024, 1, 2), 3); }, false, false},
        {"one entry moved", [] {}, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        c.antes();
        const vinculo::Vinculo v;
        boxes.clear();
        Form16& r = forms::form<Form16>();
        if (c.uno) {
            r.Option2->click();
            r.Text1->setText("1");
            r.Text2->setText("9");
        } else {
            r.Option1->click();
        }
        r.Command1_Click();
        EXPECT_EQ(boxTexts(), QStringList{"Proceso finalizado."});
        EXPECT_EQ(v.Vigente(), c.vigente);
        // Closed when done: the next case opens it anew.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(diario(yearPath()).join(u','), "2 157200901 1 0,2 370000902 0 1,3 157200901 2 0,3 370000902 0 2,"
                                              "9 157200901 3 0,9 370000902 0 3");
}
