// The windows that hold no entry number, left open while the journal is
// renumbered, the year closed or its closing undone, or another year or
// company opened: what each then does, keeps of what was typed, prints or
// writes, and says.

#include "budgets/Form49.h"
#include "budgets/Presupuesto.h"
#include "assets/Form99.h"
#include "companies/Seleccion.h"
#include "companies/ventana_fixture.h"
#include "journal/Form16.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "support/CambiosAbiertos.h"
#include "support/Dicho.h"
#include "tax/Enlaces347.h"
#include "tax/Form109.h"
#include "tax/Form92.h"
#include "tax/Form93.h"
#include "tax/Form94.h"
#include "tax/Form95.h"
#include "tax/Form96.h"
#include "tax/Form97.h"
#include "tax/Form98.h"
#include "tax/Modulo347.h"
#include "tax/devolucion347.h"
#include "yearend/Form22.h"
#include "yearend/Form23.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <cctype>
#include <functional>
#include <ostream>

// GoogleTest finds PrintTo by the namespace of its argument, so this must sit in the one QString
// lives in, which these macros open and close when Qt is built with a namespace. Failures then
// show the text itself.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using testsupport::Line;

namespace {

// Fixture for the tables below. Their functions are not members, so the class makes public what
// they need: the database helpers, and the shown messages and queued answers through mostrados and
// respuestas.
class Reescrituras : public VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        EnlazaForm97();
        // The two entries are posted in date order, so renumbering leaves them where they are. The
        // row in kCambios that needs entries to move posts an older one itself.
        postEntry(QDate(kYear, 3, 1), {Line("157000001", 1000, 0), Line("370000018", 0, 1000)});
        postEntry(QDate(kYear, 5, 1), {Line("660000019", 400, 0), Line("157000001", 0, 400)});
        createYear(2025);
        // The year 2025 has to exist before accounts are added to it. Both accounts go into both
        // years, so a window can still find them after the year switch.
        for (int anio : {kYear, 2025}) {
            addAccount("028100001", "Amort. acum. mobiliario", anio);
            addAccount("668100001", "Dotación mobiliario", anio);
        }
        openBavar().exec("INSERT INTO Centros (NCentro, Localizacion) VALUES (1, 'Sala')");
        presupuestos::PartidaPresupuesto v;
        v.NCuenta = "370000018";
        v.Año = "2024";
        v.ImporteAnual = 1200;
        v.Tipo = "I";
        v.Meses[0] = 12;
        // Slots 1 to 12 hold the months and slot 0 is no month. Twelve times 100 gives the 1200 of
        // ImporteAnual.
        for (int m = 1; m <= 12; ++m) v.Meses[size_t(m)] = 100;
        presupuestos::Guardar(presupuestos::RutaPresupuesto("Obras"), {v});
        // Company Emp002: a copy of this one as it stands.
        const QString otra = QDir(dataRoot()).filePath("Emp002");
        // The copy comes after all the data above, so the second company has the same accounts,
        // entries and budget files found in the folder. Anything added further up is carried over;
        // anything posted later, as by a change's antes, is not.
        ASSERT_TRUE(QDir().mkpath(otra));
        for (const QString& n : QDir(companyFolder()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(companyFolder()).filePath(n), QDir(otra).filePath(n))) << n.toStdString();
        forms::form<Form1>().LlenarImagenes = {};
        companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {"2024", "2025"}, false);
    }
    void TearDown() override {
        // The 347 draft row leaves its sample return in this shared declaration, which would
        // otherwise reach the next test.
        modelo347::Actual() = modelo347::Declaracion();
        VentanaTest::TearDown();
    }

public:
    using NorvaltaTest::openBavar;
    using NorvaltaTest::openYear;
    using NorvaltaTest::postEntry;
    std::vector<msgbox::Shown>& mostrados() { return boxes; }
    std::deque<int>& respuestas() { return answers; }
};

// What a window does after the change.
enum Efecto {
    Sigue,         // does as it did: no word, the work done
    AlDia,         // takes what is open, says so, does nothing, keeps what was typed
    OtroPeriodo,   // the same, with the open year's whole period in place of the typed one
    Cerrada,       // closes, says so, does nothing
};

// One thing that can happen behind an open window. antes prepares the ground before the window
// exists, and cambia runs once it is filled. Undoing a closing, for example, needs the year closed
// in antes, so that the window opens on a closed year and only the undoing happens behind it.
struct Cambio {
    const char* nombre;
    std::function<void(Reescrituras&)> antes;  // before the window is filled
    std::function<void(Reescrituras&)> cambia;
};

void renumera() { testsupport::RenumerarDiario(); }
// Serves both as a change and as the groundwork for undoing one. The closing's own messages are
// dropped, so they do not mix with what the window says while it is being filled.
void cierra(Reescrituras& t) {
    testsupport::CerrarSinTraspaso(t.respuestas());
    t.mostrados().clear();
}

// The order of these rows is the order of the values in each Ventana's efectos: position 4 is the
// year switch and 5 the company switch. Moving a row means moving that value in every window. A
// new change needs a value in every window too, since an efectos list that is too short is filled
// with zeros, which read as Sigue.
const Cambio kCambios[] = {
    {"renumbering that moves nothing", [](Reescrituras&) {}, [](Reescrituras&) { renumera(); }},
    {"renumbering that moves entries",
     [](Reescrituras& t) {
         // The oldest entry last: it becomes 1 and the others move up.
         t.postEntry(QDate(2024, 1, 15), {Line("157000001", 5, 0), Line("370000018", 0, 5)}, 3);
     },
     [](Reescrituras& t) {
         renumera();
         // Proves that the numbers did move: the entry of 15 January was posted with number 3 and
         // must now be 1. Without this the row could pass on a renumbering that did nothing.
         ASSERT_EQ(t.openYear().scalar("SELECT NAs FROM Diario WHERE Fecha = '2024-01-15' LIMIT 1").toInt(), 1);
     }},
    {"year closing", [](Reescrituras&) {}, cierra},
    {"undoing the closing", cierra, [](Reescrituras&) { testsupport::InvertirCierre(); }},
    {"year switch", [](Reescrituras&) {}, [](Reescrituras&) { testsupport::AbrirOtroEjercicio(); }},
    {"company switch", [](Reescrituras&) {}, [](Reescrituras&) { testsupport::AbrirOtraEmpresa(); }},
};

// One window and how to work it: abre fills it, pulsa presses its button, hecho tells whether the
// work was done, and tecleado gives what was typed as one string to compare before and after. The
// functions look the form up at each call and hold no pointer to it, because the window may have
// closed in between.
struct Ventana {
    const char* nombre;
    std::function<void(Reescrituras&)> abre;  // filled, with what the user typed
    std::function<void()> pulsa;
    std::function<bool(Reescrituras&)> hecho;  // its work done: filled, printed or stored
    std::function<bool()> abierta;
    std::function<QString()> tecleado;
    Efecto efectos[std::size(kCambios)];
    // The members from here on have defaults, so a row may stop after efectos. Rows are filled by
    // position: one that sets sinHacer has to pass {} for the two before it.
    QString guardado = {};  // what the words of AlDia say was saved
    std::function<void()> ademas = {};            // checked after the first press, whatever it did
    QString sinHacer = {};  // what the words of a closing say was not done, for a press that saves nothing
};

// Gives, for example, "2024-04-01 2024-06-30". The pattern that swaps the period in the
// OtroPeriodo case depends on this exact form.
QString fechas(const inputs::DatePicker* a, const inputs::DatePicker* b) {
    return a->Value().toString(Qt::ISODate) + u' ' + b->Value().toString(Qt::ISODate);
}

// The first day in the period dialog as its "Aceptar" was pressed.
QDate pulsado;
template <class D>
void acepta() {
    // Read before the click, which may itself replace the period. After a year switch the first
    // press notes 2024-04-01 and fills nothing; the second notes 2025-01-01, and that is the day
    // the filled return must carry.
    pulsado = forms::form<D>().DTP1->Value();
    forms::form<D>().Command1->click();
}

printer::Recorder* impresora = nullptr;
// Count of documents before the press being judged, so that imprimio answers for that press and
// not for an earlier one.
size_t impresos = 0;
bool imprimio() { return impresora->documents().size() > impresos; }

// A return filled through its dialog for the second quarter, a NIF typed.
template <class F>
void conNif(F& f) {
    f.TDBT4->setText("B1234567");
}

const Ventana kVentanas[] = {
    {"303 period dialog",
     [](Reescrituras&) {
         Form92& d = forms::form<Form92>();
         d.show();
         d.DTP1->SetValue(QDate(2024, 4, 1));
         d.DTP2->SetValue(QDate(2024, 6, 30));
     },
     acepta<Form92>,
     [](Reescrituras&) { return forms::isLoaded<Form109>() && forms::form<Form109>().Per1 == pulsado; },
     [] { return forms::isLoaded<Form92>(); },
     [] { return fechas(forms::form<Form92>().DTP1, forms::form<Form92>().DTP2); },
     {Sigue, Sigue, Sigue, Sigue, OtroPeriodo, AlDia}},
    {"130 period dialog",
     [](Reescrituras&) {
         Form94& d = forms::form<Form94>();
         d.show();
         d.DTP1->SetValue(QDate(2024, 1, 1));  // the instalment runs from the year's start
         d.DTP2->SetValue(QDate(2024, 6, 30));
     },
     acepta<Form94>,
     [](Reescrituras&) { return forms::isLoaded<Form93>() && forms::form<Form93>().TDBNL2->IntValue() == pulsado.year(); },
     [] { return forms::isLoaded<Form94>(); },
     [] { return fechas(forms::form<Form94>().DTP1, forms::form<Form94>().DTP2); },
     {Sigue, Sigue, Sigue, Sigue, OtroPeriodo, AlDia}},
    {"115 period dialog",
     [](Reescrituras&) {
         Form96& d = forms::form<Form96>();
         d.show();
         d.DTP1->SetValue(QDate(2024, 4, 1));
         d.DTP2->SetValue(QDate(2024, 6, 30));
     },
     acepta<Form96>,
     [](Reescrituras&) { return forms::isLoaded<Form95>() && forms::form<Form95>().Per1 == pulsado; },
     [] { return forms::isLoaded<Form96>(); },
     [] { return fechas(forms::form<Form96>().DTP1, forms::form<Form96>().DTP2); },
     {Sigue, Sigue, Sigue, Sigue, OtroPeriodo, AlDia}},
    {"347 period and limit dialog",
     [](Reescrituras&) {
         settings::SaveSetting("NorvaltaPro", "Datos", "Lim347", "3005,06");
         Form98& d = forms::form<Form98>();
         d.show();
         d.DTP1->SetValue(QDate(2024, 4, 1));
         d.DTP2->SetValue(QDate(2024, 6, 30));
         // Differs from the 3005,06 stored above, so finding 5.000,00 in the settings afterwards
         // proves that the press saved it.
         d.TDBN1->SetValue(5000);
     },
     acepta<Form98>,
     [](Reescrituras&) { return forms::isLoaded<Form97>() && forms::form<Form97>().Per1 == pulsado; },
     [] { return forms::isLoaded<Form98>(); },
     [] { return fechas(forms::form<Form98>().DTP1, forms::form<Form98>().DTP2) + u' ' + forms::form<Form98>().TDBN1->text(); },
     {Sigue, Sigue, Sigue, Sigue, OtroPeriodo, AlDia},
     QStringLiteral("el límite de operaciones"),
     // The limit is remembered whatever follows.
     [] { EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Datos", "Lim347"), "5.000,00"); }},
    {"303 draft",
     [](Reescrituras& t) {
         t.mostrados().clear();
         forms::form<Form92>().DTP1->SetValue(QDate(2024, 4, 1));
         forms::form<Form92>().DTP2->SetValue(QDate(2024, 6, 30));
         forms::form<Form92>().Command1->click();
         conNif(forms::form<Form109>());
     },
     [] { forms::form<Form109>().Command1->click(); }, [](Reescrituras&) { return imprimio(); },
     [] { return forms::isLoaded<Form109>(); }, [] { return forms::form<Form109>().TDBT4->text(); },
     {Sigue, Sigue, Sigue, Sigue, Cerrada, Cerrada}, {}, {}, "impreso"},
    {"130 draft",
     [](Reescrituras&) {
         forms::form<Form94>().DTP1->SetValue(QDate(2024, 1, 1));
         forms::form<Form94>().DTP2->SetValue(QDate(2024, 6, 30));
         forms::form<Form94>().Command1->click();
         conNif(forms::form<Form93>());
     },
     [] { forms::form<Form93>().Command1->click(); }, [](Reescrituras&) { return imprimio(); },
     [] { return forms::isLoaded<Form93>(); }, [] { return forms::form<Form93>().TDBT4->text(); },
     {Sigue, Sigue, Sigue, Sigue, Cerrada, Cerrada}, {}, {}, "impreso"},
    {"115 draft",
     [](Reescrituras&) {
         forms::form<Form96>().DTP1->SetValue(QDate(2024, 4, 1));
         forms::form<Form96>().DTP2->SetValue(QDate(2024, 6, 30));
         forms::form<Form96>().Command1->click();
         conNif(forms::form<Form95>());
     },
     [] { forms::form<Form95>().Command1->click(); }, [](Reescrituras&) { return imprimio(); },
     [] { return forms::isLoaded<Form95>(); }, [] { return forms::form<Form95>().TDBT4->text(); },
     {Sigue, Sigue, Sigue, Sigue, Cerrada, Cerrada}, {}, {}, "impreso"},
    {"347 draft",
     [](Reescrituras&) {
         Form98& d = forms::form<Form98>();
         d.TDBN1->SetValue(3005.06);
         d.Command1->click();
         // The press above loads Form97; its figures are then replaced by a sample return. NPag
         // has to come last, since it counts and totals what the declaration holds at that moment.
         const modelo347::Devolucion r(3, 1);
         modelo347::Actual() = r.d;
         Form97& f = forms::form<Form97>();
         f.TDBT4->SetText("B1234567");
         f.NPag();
     },
     [] { forms::form<Form97>().Command1->click(); }, [](Reescrituras&) { return imprimio(); },
     [] { return forms::isLoaded<Form97>(); }, [] { return forms::form<Form97>().TDBT4->text(); },
     {Sigue, Sigue, Sigue, Sigue, Cerrada, Cerrada}},
    {"asset register, adding",
     [](Reescrituras&) {
         Form99& f = forms::form<Form99>();
         f.show();
         f.Text1->setText("Mesa de reuniones");
         f.Combo1->setCurrentIndex(0);
         f.Date1->SetValue(QDate(2024, 2, 1));
         f.Text2->setText("300");
         f.Combo6->setCurrentIndex(0);
         f.ElegirAmortizable("SI");
         f.Text5->setText("10");
         f.ElegirCuenta(f.Combo3, 0);
         f.ElegirCuenta(f.Combo4, 0);
     },
     [] { forms::form<Form99>().Command2->click(); },
     [](Reescrituras&) {
         // In the company open now.
         db::Connection b;
         // The asset must be stored exactly once, so a press that stores it twice fails as well,
         // and it must show in the grid. The search starts at row 1, so a hit is always above 0.
         return Module1::AbrirBavar(b) == 1 &&
                b.scalar("SELECT COUNT(*) FROM Inventario WHERE Nombre = 'Mesa de reuniones'").toInt() == 1 &&
                forms::form<Form99>().VSF1->FindRow("Mesa de reuniones", 1, 1) > 0;
     },
     [] { return forms::isLoaded<Form99>(); },
     [] {
         const Form99& f = forms::form<Form99>();
         // Combo5, Combo7 and Combo8 are not set directly by abre, yet they belong to what the
         // window must keep, so a choice lost in any of them breaks the comparison.
         QStringList l{f.Text1->text(), f.Combo1->currentText(), f.Date1->text(), f.Text2->text(),
                       f.Combo6->currentText(), f.Combo5->currentText(), f.Text5->text(), f.Combo3->currentText(),
                       f.Combo7->currentText(), f.Combo4->currentText(), f.Combo8->currentText()};
         return l.join(u'|');
     },
     {Sigue, Sigue, Sigue, Sigue, AlDia, AlDia}},
    {"budget against actual, printing",
     [](Reescrituras&) {
         // The form is set up by hand with the budget saved in SetUp, and its timer handler is
         // called directly, so the test need not wait for the timer.
         Form49& v = forms::form<Form49>();
         v.Nom = "Obras";
         v.FOrden1 = QDate(2024, 1, 1);
         v.FOrden2 = QDate(2024, 12, 31);
         v.Per = 12;
         v.Label4->setText(" Anual");
         v.Timer1_Timer();
     },
     [] { forms::form<Form49>().Imprimir(); },
     [](Reescrituras&) { return imprimio() && impresora->dialogsShown() == 1; },
     [] { return forms::isLoaded<Form49>(); }, [] { return QString(); },
     {Sigue, Sigue, Sigue, Sigue, Sigue, Cerrada}, {}, {}, "impreso"},
};

}  // namespace

// The parameter is a pair of indices, the change first and the window second. Six changes and ten
// windows give sixty cases.
class Tabla : public Reescrituras, public ::testing::WithParamInterface<std::tuple<int, int>> {};

// Fills the window, makes the change behind it, presses once and compares the outcome with the
// effect the table gives for that pair. Where the window stays open and was brought up to date, a
// second press must do the work.
TEST_P(Tabla, CadaVentanaAtiendeSoloALoQueCambioLoQueTiene) {
    const Cambio& c = kCambios[std::get<0>(GetParam())];
    const Ventana& v = kVentanas[std::get<1>(GetParam())];
    c.antes(*this);
    v.abre(*this);
    ASSERT_TRUE(v.abierta());
    const QString tecleado = v.tecleado();
    c.cambia(*this);
    // Cleared after the change, so that what is judged below is what the window itself says.
    boxes.clear();
    printer::Recorder r;
    impresora = &r;
    impresos = 0;
    v.pulsa();
    if (v.ademas) v.ademas();
    const Efecto e = v.efectos[std::get<0>(GetParam())];
    // A copy, taken before the second press clears boxes, so the checks below still speak of the
    // first.
    const QStringList dichos = boxTexts();
    switch (e) {
    case Sigue:
        EXPECT_TRUE(v.hecho(*this)) << dichos.join('|').toStdString();
        // Other messages are allowed here; what must not appear is the notice that company or year
        // has changed.
        for (const QString& t : dichos) EXPECT_FALSE(t.startsWith("La empresa, el ejercicio")) << t.toStdString();
        break;
    case AlDia:
    case OtroPeriodo: {
        // What is open and what was saved; what was kept follows.
        ASSERT_EQ(dichos.size(), 1) << dichos.join('|').toStdString();
        EXPECT_TRUE(dichos[0].startsWith(testsupport::Dicho({}, {}, {}, v.guardado))) << dichos[0].toStdString();
        EXPECT_FALSE(v.hecho(*this));
        ASSERT_TRUE(v.abierta());
        QString esperado = tecleado;
        // The pattern is anchored at the start and covers the two dates alone, so whatever follows
        // must come through unchanged. In the 347 dialog that is the typed limit: "2024-04-01
        // 2024-06-30" becomes "2025-01-01 2025-12-31" with the same limit behind it.
        if (e == OtroPeriodo) esperado.replace(QRegularExpression("^2024-\\d\\d-\\d\\d 2024-\\d\\d-\\d\\d"), "2025-01-01 2025-12-31");
        EXPECT_EQ(v.tecleado(), esperado);
        // Brought up to date, it does its work on what is open.
        boxes.clear();
        // Moves the baseline, so a row that prints would be judged by the second press alone.
        impresos = r.documents().size();
        v.pulsa();
        EXPECT_TRUE(v.hecho(*this)) << boxTexts().join('|').toStdString();
        break;
    }
    case Cerrada:
        // The whole list is compared: one notice and nothing else. testsupport::Cerrada builds its
        // text, while the case label is the Efecto of the same name.
        EXPECT_EQ(dichos, QStringList{testsupport::Cerrada(v.sinHacer)});
        EXPECT_FALSE(v.abierta());
        EXPECT_FALSE(v.hecho(*this));
        break;
    }
    // The recorder is local to this test, so the pointer must not outlive it.
    impresora = nullptr;
}

INSTANTIATE_TEST_SUITE_P(VentanasYCambios, Tabla,
                         ::testing::Combine(::testing::Range(0, int(std::size(kCambios))),
                                            ::testing::Range(0, int(std::size(kVentanas)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                             // The name puts the window before the change, the reverse of the
                             // parameter's order. GoogleTest wants test names to be unique, so no
                             // two rows of a table may share a nombre.
                             return testsupport::NombrePrueba(kVentanas[std::get<1>(i.param)].nombre,
                                                              kCambios[std::get<0>(i.param)].nombre);
                         });
