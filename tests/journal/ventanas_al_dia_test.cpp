// The entry editor and the posting window keep the company, year and
// numbering they were filled from: after a switch or a renumbering their
// next write brings them up to date instead, and no entry of what is open
// now is deleted or overwritten.

#include "companies/Seleccion.h"
#include "books/Form5.h"
#include "journal/Form16.h"
#include "journal/Form20.h"
#include "journal/Form4.h"
#include "journal/Form57.h"
#include "journal/Editor.h"
#include "journal/Form7.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "support/Dicho.h"
#include "support/CambiosAbiertos.h"
#include "support/ComoElSistema.h"
#include "support/SegundaEmpresa.h"
#include "support/Usuario.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolBar>
#include <functional>
#include <ostream>
#include <tuple>

using testsupport::Line;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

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
    // 2025 with the same subaccounts and its own entry nas, in the main
    // window's year list; returns its file.
    QString ejercicio2025(int nas) {
        const QString r = createYear(2025);
        addAccount(kBanco, "Banco Uno", 2025);
        addAccount(kVentas, "Ventas Uno", 2025);
        postIn(r, nas, QDate(2025, 2, 1), 7);
        forms::form<Form1>().Combo1->addItem("2025");
        return r;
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
         return t.ejercicio2025(5);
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
    f.Combo3->setEditText("Cobro");  // a concept typed for a new line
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
    // Every field that held something of the entry is named.
    EXPECT_EQ(boxTexts().join(u'|').toStdString(),
              testsupport::Dicho({"Asiento", "Fecha", "Concepto", "Apuntes"}).toStdString());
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
        EXPECT_EQ(boxTexts(), QStringList{k.sigue ? testsupport::Dicho({}, {"Fecha", "Concepto", "Importe", "Documento", "Apuntes"})
                                                  : testsupport::Cerrada()});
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

namespace {

// What a user does: keys typed into the focused box, a click on a button
// or into a window, each through the event loop.
void teclear(QWidget* w, const QString& texto) {
    w->setFocus();
    for (const QChar ch : texto) {
        const int k = ch.isDigit() ? Qt::Key_0 + ch.digitValue() : int(ch.toUpper().unicode());
        QApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, QString(ch)));
        QApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, QString(ch)));
    }
    QApplication::processEvents();
}

void pulsar(QAbstractButton* b) {
    const QPoint p = b->rect().center();
    QApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonPress, p, b->mapToGlobal(p), Qt::LeftButton,
                                               Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonRelease, p, b->mapToGlobal(p), Qt::LeftButton,
                                               Qt::NoButton, Qt::NoModifier));
    QApplication::processEvents();
}

// The window system hands the activation to the window clicked into.
void activar(QWidget* w) {
    w->activateWindow();
    QApplication::processEvents();
}

// Both switches a window may be left open across: to Emp002, a copy of
// Emp001 whose entry 1 is dated otherwise, and to 2025, whose entry 1 is
// its own.
struct Salto {
    const char* que;
    std::function<void(VentanasAlDia&)> preparar;
    std::function<void()> cambiar;
};

const Salto kSwitches[] = {
    {"CompanySwitch",
     [](VentanasAlDia& t) {
         db::Connection c(t.segundaEmpresa(), t.key());
         c.execute("UPDATE Diario SET Fecha = '2024-06-30', Concepto = 'Cobro BETA'");
     },
     [] { testsupport::AbrirOtraEmpresa(); }},
    {"YearSwitch",
     [](VentanasAlDia& t) {
         db::Connection(t.ejercicio2025(1), t.key()).execute("UPDATE Diario SET Concepto = 'Cobro BETA'");
     },
     [] { ASSERT_TRUE(forms::form<Form1>().Combo1->setText("2025")); }},
};

class AlDiaTrasCambio : public VentanasAlDia, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    void SetUp() override {
        VentanasAlDia::SetUp();
        for (int n = 1; n <= 2; ++n) postIn(yearPath(), n, QDate(2024, 2, n), n);
        kSwitches[std::get<0>(GetParam())].preparar(*this);
        otra_.show();
    }
    // A switch as the main window makes it, the user's click into the
    // window left open first when the case says so.
    void cambiar(QWidget* w) {
        activar(&otra_);
        kSwitches[std::get<0>(GetParam())].cambiar();
        boxes.clear();
        if (std::get<1>(GetParam())) activar(w);
    }
    QStringList carpetas() const {
        return {companyFolder(), QDir(dataRoot()).filePath(QStringLiteral("Emp002"))};
    }
    QWidget otra_;  // where the user was when switching
};

std::string nombreCambio(const ::testing::TestParamInfo<std::tuple<int, bool>>& i) {
    return std::string(kSwitches[std::get<0>(i.param)].que) + (std::get<1>(i.param) ? "ClickedIntoFirst" : "");
}

}  // namespace

// One entry to move typed in one company or year, a switch, "Aceptar": the
// numbers typed name entries of what was open, so they go and nothing is
// moved; the user is told what is open and what went; the next move is made
// in what is open.
TEST_P(AlDiaTrasCambio, TheRenumberingMovesNoEntryTypedForWhatWasOpen) {
    Form16& r = forms::form<Form16>();
    const QPointer<Form16> abierta = &r;
    r.show();
    pulsar(r.Option2);
    teclear(r.Text1, "1");
    teclear(r.Text2, "7");
    ASSERT_EQ(r.Text2->text(), "7");
    cambiar(&r);
    const testsupport::Huellas antes = testsupport::HuellasDe(carpetas());
    if (!std::get<1>(GetParam())) pulsar(r.Command1);
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), testsupport::Dicho({"Asiento nº", "pasa a nº"}, {"Renumerar un asiento"}).toStdString());
    EXPECT_EQ(testsupport::Cambiados(antes, testsupport::HuellasDe(carpetas())), QStringList{});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(abierta && r.isVisible());
    EXPECT_TRUE(r.Text1->text().isEmpty());
    EXPECT_TRUE(r.Option2->isChecked());

    // The next move is of what is open.
    const QString abierto = Module1::RutaEjercicio(), otro = yearPath();
    ASSERT_NE(abierto, otro);
    const QStringList otros = diario(otro);
    boxes.clear();
    teclear(r.Text1, "1");
    teclear(r.Text2, "7");
    pulsar(r.Command1);
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), QString("Proceso finalizado.").toStdString());
    EXPECT_EQ(diario(abierto).filter(QRegularExpression("^7 ")).size(), 2);
    EXPECT_EQ(diario(otro), otros);
}

// The data check opened for one year and run after a switch says what is
// open and checks nothing on that press; the next press checks what is open.
TEST_P(AlDiaTrasCambio, TheDataCheckRunsOnlyOnWhatTheUserWasToldIsOpen) {
    Form20& r = forms::form<Form20>();
    r.show();
    cambiar(&r);
    const testsupport::Huellas antes = testsupport::HuellasDe(carpetas());
    if (!std::get<1>(GetParam())) pulsar(r.Command1);
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), testsupport::Dicho().toStdString());
    EXPECT_EQ(testsupport::Cambiados(antes, testsupport::HuellasDe(carpetas())), QStringList{});
    boxes.clear();
    pulsar(r.Command1);
    EXPECT_EQ(boxTexts().value(boxTexts().size() - 1), "Proceso terminado.");
}

// The journal's search left open across a switch never searches the rows
// the journal holds of what was open: its press closes it and says so, and
// a click into the journal closes it before the journal tells the user, so
// it is not left drawn over those words. The journal opened again searches
// what is open.
TEST_P(AlDiaTrasCambio, TheJournalSearchNeverSearchesRowsOfWhatWasOpen) {
    Form5& d = forms::form<Form5>();
    d.Asto = true;
    d.NAsto1 = 1;
    d.NAsto2 = 999;
    d.LlenarDiario();
    d.show();
    d.Boton(10)->trigger();  // "Buscar asiento"
    ASSERT_TRUE(forms::isLoaded<Form57>());
    Form57& b = forms::form<Form57>();
    QPointer<Form57> busqueda = &b;
    teclear(b.Text1, "beta");
    b.Combo1->setCurrentIndex(b.Combo1->findText("Concepto"));
    bool tapada = false;
    msgbox::setAnswerer([&](const msgbox::Shown& s) {
        tapada = tapada || (busqueda && busqueda->isVisible());
        boxes.push_back(s);
        return int(msgbox::vbOK);
    });
    cambiar(&d);  // when clicked into first: the journal
    const testsupport::Huellas antes = testsupport::HuellasDe(carpetas());
    if (!std::get<1>(GetParam())) {
        pulsar(b.Command1);
        EXPECT_EQ(boxTexts().join(u'|').toStdString(), testsupport::Cerrada().toStdString());
        activar(&d);
    }
    // A window a refill closed goes once the event that brought the refill
    // has been delivered.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(busqueda);
    EXPECT_FALSE(tapada);
    EXPECT_EQ(boxTexts().size(), std::get<1>(GetParam()) ? 1 : 2);
    EXPECT_EQ(boxTexts().value(boxTexts().size() - 1), testsupport::Dicho({}, {}, {"Diario"}));  // the journal's rows, now what is open's
    EXPECT_EQ(testsupport::Cambiados(antes, testsupport::HuellasDe(carpetas())), QStringList{});

    // Opened again from the journal, now of what is open, it finds the entry.
    boxes.clear();
    d.Boton(10)->trigger();
    Form57& otra = forms::form<Form57>();
    teclear(otra.Text1, "beta");
    otra.Combo1->setCurrentIndex(otra.Combo1->findText("Concepto"));
    pulsar(otra.Command1);
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), "");
    EXPECT_EQ(otra.Busq, 1);
}

INSTANTIATE_TEST_SUITE_P(Cambios, AlDiaTrasCambio, ::testing::Combine(::testing::Range(0, 2), ::testing::Bool()),
                         nombreCambio);

namespace {

// The entry editor as the switch finds it: a stored entry loaded by its
// number, or a new one of two lines typed.
struct Lleno {
    const char* que;
    std::function<void(Form7&)> llenar;
};
const Lleno kLlenos[] = {
    {"StoredEntry",
     [](Form7& f) {
         testsupport::Teclear(f.Text1, "2");
         testsupport::Tecla(f.Text1, Qt::Key_Return, Qt::NoModifier, "\r");
     }},
    {"NewEntry",
     [](Form7& f) {
         testsupport::Clic(f.Text1, f.Text1->rect().center());
         testsupport::Tecla(f.Text1, Qt::Key_Plus, Qt::NoModifier, "+");
         testsupport::Teclear(f.Date1, "15/03/2024");
         for (const auto& [cuenta, importe] : {std::pair{kBanco, f.TDBN2}, std::pair{kVentas, f.TDBN3}}) {
             testsupport::Escoger(f.Combo5, f.Combo5->findText(cuenta.left(1)));
             testsupport::Escoger(f.Combo1, f.Combo2->findText(cuenta));
             testsupport::Teclear(importe, "100");
             testsupport::Clic(f.Command1, f.Command1->rect().center());
         }
     }},
};

// Every command of the editor, pressed as a user presses it: each toolbar
// button, the action button, the grid's double click and its matching
// button, and the keys of the number and template fields and of the window.
struct Orden {
    QString que;
    std::function<void(Form7&)> pulsar;
};
std::vector<Orden> ordenesDelEditor(Form7& f) {
    using namespace testsupport;
    std::vector<Orden> out;
    for (int i = 0; i < f.Botones.size(); ++i)
        out.push_back({f.Botones[i]->toolTip(), [i](Form7& v) {
                           QWidget* b = v.Toolbar1->widgetForAction(v.Botones[i]);
                           Clic(b, b->rect().center());
                       }});
    const auto enCaja = [](inputs::TextBox* Form7::*caja, const QString& escrito, int tecla, const QString& texto) {
        return [=](Form7& v) {
            Teclear(v.*caja, escrito);
            Tecla(v.*caja, tecla, Qt::NoModifier, texto);
        };
    };
    // Keys the window sees before the box that has the focus.
    const auto ventana = [](const std::vector<int>& teclas, Qt::KeyboardModifiers m) {
        return [=](Form7& v) {
            for (int t : teclas) Tecla(QApplication::focusWidget() ? QApplication::focusWidget() : &v, t, m);
        };
    };
    const std::vector<Orden> otras = {
        {"Aceptar", [](Form7& v) { Clic(v.Command1, v.Command1->rect().center()); }},
        {"double click on a line", [](Form7& v) { DobleClic(v.MSFlexGrid1->viewport(), PuntoDeFila(v.MSFlexGrid1, 1)); }},
        {"F2 on a line's matching",
         [](Form7& v) {
             v.MSFlexGrid1->setRow(1);
             v.MSFlexGrid1->setCol(journal::editor::cCasacion);
             Tecla(v.MSFlexGrid1, Qt::Key_F2);
         }},
        {"Enter in Asiento", enCaja(&Form7::Text1, "", Qt::Key_Return, "\r")},
        {"+ in Asiento", enCaja(&Form7::Text1, "", Qt::Key_Plus, "+")},
        {"Enter in Pred.", enCaja(&Form7::Text2, "001", Qt::Key_Return, "\r")},
        {"+ in Pred.", enCaja(&Form7::Text2, "", Qt::Key_Plus, "+")},
        {"Ctrl 0 0 1", ventana({Qt::Key_Control, Qt::Key_0, Qt::Key_0, Qt::Key_1}, Qt::ControlModifier)},
        {"F12", ventana({Qt::Key_F12}, Qt::NoModifier)},
    };
    out.insert(out.end(), otras.begin(), otras.end());
    return out;
}

class EditorSinClic : public VentanasAlDia, public ::testing::WithParamInterface<std::tuple<int, int>> {};

}  // namespace

// The editor left open and in front across a switch, not clicked into: the
// first press of any of its commands or keys says what is open before
// anything of its own, and does nothing else: no word of lines or entries,
// nothing printed, no file of either company written, no template posted
// nor listed. The next print prints what is open.
TEST_P(EditorSinClic, EveryCommandsFirstPressSaysWhatIsOpenAndDoesNothingElse) {
    const Salto& salto = kSwitches[std::get<0>(GetParam())];
    const Lleno& lleno = kLlenos[std::get<1>(GetParam())];
    for (int n = 1; n <= 2; ++n) postIn(yearPath(), n, QDate(2024, 2, n), n);
    salto.preparar(*this);
    const QStringList carpetas = {companyFolder(), QDir(dataRoot()).filePath(QStringLiteral("Emp002"))};
    Form1& principal = forms::form<Form1>();
    QStringList plantillas;
    principal.AsTipo = [&](const QString& codigo) { plantillas << codigo; };
    principal.ListaPredisenados = [&] { plantillas << QStringLiteral("list"); };
    printer::Recorder impreso;
    const auto abrir = [&]() -> Form7& {
        companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {"2024", "2025"}, false);
        Form7& f = forms::form<Form7>();
        f.show();
        f.activateWindow();
        for (int i = 0; i < 50 && QApplication::activeWindow() != &f; ++i) QApplication::processEvents();
        lleno.llenar(f);
        return f;
    };
    const std::vector<Orden> ordenes = ordenesDelEditor(abrir());
    for (const Orden& o : ordenes) {
        SCOPED_TRACE(o.que.toStdString());
        forms::unload<Form7>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Form7& f = abrir();
        ASSERT_EQ(f.NumLineas(), 2) << boxTexts().join(" | ").toStdString();
        ASSERT_EQ(QApplication::activeWindow(), &f);
        salto.cambiar();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &f);  // no click into it: no activation
        const QString abierto = testsupport::Dicho().section(QStringLiteral("Esta ventana"), 0, 0);
        boxes.clear();
        plantillas.clear();
        impreso.clear();
        const int dialogos = impreso.dialogsShown();
        const testsupport::Huellas antes = testsupport::HuellasDe(carpetas);
        o.pulsar(f);
        QApplication::processEvents();
        while (QWidget* m = QApplication::activePopupWidget()) m->close();
        EXPECT_TRUE(boxTexts().value(0).startsWith(abierto)) << boxTexts().join(" | ").toStdString();
        EXPECT_EQ(boxTexts().size(), 1) << boxTexts().join(" | ").toStdString();
        EXPECT_TRUE(impreso.documents().empty());
        EXPECT_EQ(impreso.dialogsShown(), dialogos);
        EXPECT_EQ(testsupport::Cambiados(antes, testsupport::HuellasDe(carpetas)), QStringList{});
        EXPECT_EQ(plantillas, QStringList{});
        EXPECT_EQ(f.Command1->text(), "&Aceptar");
        if (o.que != "Imprimir Asiento") continue;
        EXPECT_TRUE(boxTexts().value(0).contains("no se ha impreso nada")) << boxTexts().value(0).toStdString();
        boxes.clear();
        o.pulsar(f);
        ASSERT_EQ(impreso.documents().size(), 1u);
        EXPECT_TRUE(!principal.Nombre.isEmpty() && impreso.documents().front().texts().contains(principal.Nombre))
            << principal.Nombre.toStdString();
        EXPECT_EQ(boxTexts(), QStringList{});
    }
}

INSTANTIATE_TEST_SUITE_P(Cambios, EditorSinClic, ::testing::Combine(::testing::Range(0, 2), ::testing::Range(0, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                             return std::string(kSwitches[std::get<0>(i.param)].que) + kLlenos[std::get<1>(i.param)].que;
                         });

// A new entry's lines typed in Emp002, whose bank is "Banco BETA", kept
// across the switch to Emp001: each shows the subaccount under the name
// Emp001 gives it, and the words say the lines were replaced, not kept.
TEST_F(VentanasAlDia, TheEditorShowsKeptLinesUnderTheOpenChartsNames) {
    db::Connection(segundaEmpresa(), key()).execute("UPDATE Cuentas SET Cuenta = 'Banco BETA' WHERE NCuenta = ?", {kBanco});
    testsupport::AbrirOtraEmpresa();
    Form7& f = forms::form<Form7>();
    journal::VMAsiento();  // no entry chosen: a new one
    f.PonLineas({journal::editor::NuevaFila("Banco BETA", kBanco, "Cobro", 50, 0, "D", QString()),
                 journal::editor::NuevaFila("Ventas Uno", kVentas, "Cobro", 0, 50, "D", QString())});
    companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {QString::number(kYear)}, false);
    const QStringList carpetas = {companyFolder(), QDir(dataRoot()).filePath("Emp002")};
    const testsupport::Huellas antes = testsupport::HuellasDe(carpetas);
    boxes.clear();
    f.Command1_Click();
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), testsupport::Dicho({}, {}, {"Apuntes"}).toStdString());
    ASSERT_EQ(f.NumLineas(), 2);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, journal::editor::cCuenta), "Banco Uno");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(2, journal::editor::cCuenta), "Ventas Uno");
    EXPECT_EQ(testsupport::Cambiados(antes, testsupport::HuellasDe(carpetas)), QStringList{});
}

// With nothing changed since it was filled, the click that brings the editor
// forward from another window reaches the box it lands on, as in any other
// window: no refill runs, so nothing is held back.
TEST_F(VentanasAlDia, TheClickThatBringsTheEditorForwardReachesItsBox) {
    companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {QString::number(kYear)}, false);
    Form7& f = forms::form<Form7>();
    journal::VMAsiento();
    QWidget otra;
    otra.resize(200, 100);
    otra.show();
    testsupport::ActivarComoElSistema(&otra);
    testsupport::EntregarEventos();
    ASSERT_NE(QApplication::focusWidget(), f.Text2);
    boxes.clear();
    testsupport::ActivarConClic(&f, f.Text2);
    testsupport::EntregarEventos();
    EXPECT_EQ(QApplication::activeWindow(), &f);
    EXPECT_EQ(QApplication::focusWidget(), f.Text2);
    EXPECT_EQ(boxTexts(), QStringList{});
}
