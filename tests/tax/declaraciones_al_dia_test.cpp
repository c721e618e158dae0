// The filled return windows left open across a switch of year or company:
// what they print or write would carry the other year's or company's
// figures under the open one's name, so they close, say so and print or
// write nothing. Filled again in what is open, they work as before.

#include "platform/inputs.h"
#include "platform/printer.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/Fixture.h"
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

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Gives the tests a second year and a second company to switch to, so that a window can be filled
// under one and used under another.
class DeclaracionesAlDia : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        EnlazaForm97();
        createYear(2025);
        // Company Emp002: a copy of this one's 2024.
        const QString carpeta = QDir(dataRoot()).filePath("Emp002");
        ASSERT_TRUE(QDir().mkpath(carpeta));
        // The copy is named for 2024, the year that the company switch opens as kYear; the two
        // have to agree for Emp002 to have data.
        ASSERT_TRUE(QFile::copy(yearPath(kYear), QDir(carpeta).filePath("Norval2024.mdb")));
    }
    void TearDown() override {
        forms::unloadAll();
        // The current 347 declaration is shared state that is not part of any window, so unloading
        // the forms does not empty it and the next test would inherit its parties.
        modelo347::Actual() = modelo347::Declaracion();
        NorvaltaTest::TearDown();
    }
    // Sets the globals directly and touches no window. That leaves a filled form open over a
    // different year or company, which is the state under test.
    static void abre(const QString& empresa, int anio) {
        Module1::CarpetaEmpresa = empresa;
        Module1::EjercicioActual = anio;
        Module1::InicioEjercicio = QDate(anio, 1, 1);
        Module1::FinEjercicio = QDate(anio, 12, 31);
    }
    // The first quarter of the open year.
    static QDate inicio() { return Module1::InicioEjercicio; }
    // Both dates are read from Module1 at each call, so the same fill gives 1 January to 31 March
    // 2024 or 2025 depending on what abre set last.
    static QDate fin() { return QDate(Module1::InicioEjercicio.year(), 3, 31); }
    QString agencia(const char* archivo) const { return QDir(programFolder()).filePath(QString::fromLatin1(archivo)); }
};

// Each return filled through its period dialog in what is open, with what
// its commands need to print or write; then each command after a switch.
TEST_F(DeclaracionesAlDia, LasDeclaracionesTrasOtroEjercicioUOtraEmpresaSeCierranSinImprimirNiEscribir) {
    // One command of a return. An empty archivo also decides how success is judged: by a recorded
    // document instead of a file on disk.
    struct Orden {
        const char* nombre;
        std::function<void()> pulsa;
        QString archivo;  // what it writes; empty: it prints
        QString sinHacer = {};  // what the words say was not done
    };
    struct Declaracion {
        const char* nombre;
        std::function<void()> llena;
        // Must ask whether the window is loaded without loading it; going through forms::form here
        // would bring back a window that has just closed.
        std::function<bool()> abierta;
        std::vector<Orden> ordenes;
    };
    const Declaracion declaraciones[] = {
        {"303",
         [] {
             Form92& d = forms::form<Form92>();
             d.DTP1->SetValue(inicio());
             d.DTP2->SetValue(fin());
             d.Command1->click();
             Form109& f = forms::form<Form109>();
             // The return's own year is fixed at 2010 whichever year is open, so the expected file
             // is under Modtr10 in each run.
             f.Ejercicio = 2010;
             f.TDBNL2->SetValue(2010);
             f.TDBText13->setText("X");
             f.TDBT4->setText("B1234567");
             f.TDBT5[0]->setText("EMPRESA");
             f.TDBN3[9]->SetValue(50);
             f.Calculo();
             f.TDBN3[33]->SetValue(50);
         },
         [] { return forms::isLoaded<Form109>(); },
         {{"Imprimir Borrador", [] { forms::form<Form109>().Command1->click(); }, {}, "impreso"},
          {"Presentación internet", [] { forms::form<Form109>().Command4->click(); }, agencia("Modtr10/Gen303.txt")}}},
        {"130",
         [] {
             Form94& d = forms::form<Form94>();
             d.DTP1->SetValue(inicio());
             d.DTP2->SetValue(fin());
             d.Command1->click();
             Form93& f = forms::form<Form93>();
             f.Ejercicio = 2010;
             f.TDBNL2->SetValue(2010);
             f.TDBT4->setText("B1234567");
             f.TDBT5[0]->setText("EMPRESA");
             f.TDBN3[0]->SetValue(1000);
             f.Calculo();
             f.TDBText1->setText("X");
         },
         [] { return forms::isLoaded<Form93>(); },
         {{"Imprimir Borrador", [] { forms::form<Form93>().Command1->click(); }, {}, "impreso"},
          {"Imprimir Mod. oficial", [] { forms::form<Form93>().Command4->click(); }, agencia("Modtr10/Gen130.txt"),
           "guardado ni impreso"}}},
        {"115",
         [] {
             Form96& d = forms::form<Form96>();
             d.DTP1->SetValue(inicio());
             d.DTP2->SetValue(fin());
             d.Command1->click();
             Form95& f = forms::form<Form95>();
             // The 115 is filled for 2011, hence Modtr11 in its expected path.
             f.Ejercicio = 2011;
             f.TDBNL2->SetValue(2011);
             f.TDBT4->setText("B1234567");
             f.TDBT5[0]->setText("INMUEBLES SOL");
             f.TDBNL1->setText("28023");
         },
         [] { return forms::isLoaded<Form95>(); },
         {{"Imprimir Borrador", [] { forms::form<Form95>().Command1->click(); }, {}, "impreso"},
          {"Imprimir Mod. oficial", [] { forms::form<Form95>().Command4->click(); }, agencia("Modtr11/Gen115.txt"),
           "guardado ni impreso"}}},
        {"347",
         [] {
             Form98& d = forms::form<Form98>();
             d.DTP1->SetValue(inicio());
             d.DTP2->SetValue(fin());
             d.TDBN1->SetValue(3005.06);
             d.Command1->click();
             // Declared parties that pass every check.
             const modelo347::Devolucion r(3, 1);
             // Replaces what the dialog gathered, so it has to follow the click on Command1 and
             // come before NPag, which needs the parties in place.
             modelo347::Actual() = r.d;
             Form97& f = forms::form<Form97>();
             f.Ejercicio = 2010;
             f.TDBNL2->SetValue(2010);
             f.TDBT4->SetText(r.h.TDBT4);
             for (int i : {0, 1, 4}) f.TDBT5[i]->SetText(r.h.TDBT5[i]);
             f.RutaJava = QStringLiteral("/bin/sh");
             f.NPag();
         },
         [] { return forms::isLoaded<Form97>(); },
         {{"Imprimir Borrador", [] { forms::form<Form97>().Command1->click(); }, {}},
          {"Impresión", [] { forms::form<Form97>().Command4[0]->click(); },
           QDir(modulo347::Carpeta()).filePath(QString::fromLatin1(modulo347::kArchivo))},
          {"Presentación internet", [] { forms::form<Form97>().Command4[1]->click(); },
           QDir(modulo347::Carpeta()).filePath(QString::fromLatin1(modulo347::kArchivo))}}},
    };
    struct Cambio {
        const char* nombre;
        QString empresa;
        int anio;
    };
    // Each switch changes one thing only: the first keeps the company, the second keeps the year.
    // A form that compared just one of them would fail one of the two.
    const Cambio cambios[] = {{"otro ejercicio", kCompany, 2025}, {"otra empresa", "Emp002", kYear}};

    for (const Declaracion& d : declaraciones) {
        for (const Orden& o : d.ordenes) {
            // Nine commands by two switches make 18 runs, each with its own trace to name it on
            // failure.
            for (const Cambio& c : cambios) {
                SCOPED_TRACE(std::string(d.nombre) + " / " + o.nombre + " / " + c.nombre);
                forms::unloadAll();
                // The two file commands of the 347 share one file, and the second half of each run
                // leaves its file behind, so a stale one would look like a forbidden write.
                if (!o.archivo.isEmpty()) QFile::remove(o.archivo);
                // The year and company must be set before the fill, since the period dates come
                // from them.
                abre(kCompany, kYear);
                d.llena();
                ASSERT_TRUE(d.abierta());
                // Drops any message raised while filling, so that the list compared below holds
                // only what the command itself says.
                boxes.clear();

                abre(c.empresa, c.anio);
                {
                    // Lives in its own block so that it is gone before the second Recorder is
                    // made, and each counts only its own command.
                    printer::Recorder r;
                    o.pulsa();
                    // Compares the whole list: exactly one message, with the wording that fits
                    // this command.
                    EXPECT_EQ(boxTexts(), QStringList{testsupport::Cerrada(o.sinHacer)});
                    EXPECT_FALSE(d.abierta());
                    // The refusal must come before the printer dialog, not after the user has
                    // accepted it.
                    EXPECT_EQ(r.dialogsShown(), 0);
                    EXPECT_TRUE(r.documents().empty());
                    if (!o.archivo.isEmpty()) {
                        EXPECT_FALSE(QFile::exists(o.archivo));
                    }
                }

                // Filled in what is open, then again after a switch back
                // with the window still open: it takes each fill's year and
                // company and does as it did.
                d.llena();
                // The window closed above was filled anew under the other year or company and is
                // still open here, so this second switch would make it stale again if the next
                // fill did not renew what it remembers.
                abre(kCompany, kYear);
                d.llena();
                boxes.clear();
                printer::Recorder r;
                o.pulsa();
                EXPECT_FALSE(boxTexts().contains(testsupport::Cerrada())) << boxTexts().join('|').toStdString();
                EXPECT_TRUE(d.abierta());
                if (o.archivo.isEmpty()) {
                    EXPECT_EQ(r.documents().size(), 1u) << boxTexts().join('|').toStdString();
                } else {
                    // The file was removed at the start and the refused command left none, so one
                    // found now was written by this press.
                    EXPECT_TRUE(QFile::exists(o.archivo)) << boxTexts().join('|').toStdString();
                }
            }
        }
    }
}

// What uses nothing of the open year or company stays as it was after a
// switch: paging the 347's sheets, the 303's note on the official form.
TEST_F(DeclaracionesAlDia, LoQueNoUsaElEjercicioNiLaEmpresaSigueTrasElCambio) {
    abre(kCompany, kYear);
    Form92& d = forms::form<Form92>();
    d.Command1->click();
    Form109& f = forms::form<Form109>();
    // Same switch that closes the window in the test above, here followed by a command that only
    // shows a note.
    abre(kCompany, 2025);
    boxes.clear();
    f.Command5->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxTexts()[0].startsWith("Para el modelo 303 la Agencia Tributaria no facilita"));
    EXPECT_TRUE(forms::isLoaded<Form109>());

    abre(kCompany, kYear);
    Form98& p = forms::form<Form98>();
    p.TDBN1->SetValue(3005.06);
    p.Command1->click();
    // Seven parties need more than one sheet, so there is a second one to page to.
    modelo347::Actual() = modelo347::Devolucion(7, 0).d;
    Form97& g = forms::form<Form97>();
    g.NPag();
    // The first half changed the year; this one changes the company, so both kinds of switch are
    // covered.
    abre("Emp002", kYear);
    boxes.clear();
    g.Command6->click();
    g.Command9->click();
    // The sheet number proves that the paging took place, and the empty message list that it did
    // so without a warning.
    EXPECT_EQ(g.Label50->text(), "2");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(forms::isLoaded<Form97>());
}

}  // namespace
