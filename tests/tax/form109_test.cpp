/*
 * Follows the model 303 window from the choice of a period to the filed record and the printed
 * draft. Form92 takes two dates and fills Form109 from the rows of DatosIVA; the boxes can then be
 * changed by hand and Calculo works out the totals. Command4 checks the return, writes Gen303.txt
 * and offers a copy, and Command1 prints the draft. The fixture records messages in boxes and
 * takes folder answers from dialogAnswers, so an answer must be queued before the click that asks
 * for it.
 */
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "tax/EventosPrueba.h"
#include "tax/Form109.h"
#include "tax/Form92.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QApplication>

namespace {

using namespace prueba;

// Both windows are unloaded after each test, because a refused period leaves Form92 open and an
// accepted one leaves Form109.
class Form109Test : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unload<Form109>();
        forms::unload<Form92>();
        testsupport::NorvaltaTest::TearDown();
    }
    // Stores one row through a connection of its own, which closes on return. Rows with cp "C"
    // feed the boxes that add to the result, and rows with "P" those that are subtracted from it.
    void iva(const char* fecha, const char* cp, double pct, double base, double cuota) {
        auto c = openYear();
        c.execute(QStringLiteral("INSERT INTO DatosIVA (Fecha, CP, ClaseIVA, Porcentaje, Base, Cuota, LIVA) VALUES (?,?,'IVA',?,?,?,1)"),
                  {QString::fromLatin1(fecha), QString::fromLatin1(cp), pct, base, cuota});
    }
    // Goes through Form92 as a user would. The dates must be in order: a refused period would
    // leave the returned window without the figures of that period.
    Form109& llena(const QDate& a, const QDate& b) {
        Form92& d = forms::form<Form92>();
        d.DTP1->SetValue(a);
        d.DTP2->SetValue(b);
        d.Command1->click();
        return forms::form<Form109>();
    }
};

TEST_F(Form109Test, ElPeriodoLlenaLaVentanaYLasCasillasSiguenAlUsuario) {
    iva("2024-04-10", "C", 18, 1000, 180);
    iva("2024-05-10", "C", 21, 10, 2.1);
    iva("2024-05-10", "P", 16, 500, 80);
    Form92& d = forms::form<Form92>();
    // The start, 1 July, is one day after the end, so the period is refused and Form109 must not
    // be loaded.
    d.DTP1->SetValue({2024, 7, 1});
    d.DTP2->SetValue({2024, 6, 30});
    d.Command1->click();
    EXPECT_EQ(boxTexts().back(), QStringLiteral("La fecha inicial debe ser menor o igual que la final."));
    EXPECT_FALSE(forms::isLoaded<Form109>());

    Form109& f = llena({2024, 4, 1}, {2024, 6, 30});
    EXPECT_FALSE(forms::isLoaded<Form92>());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Modelo 303]"));
    EXPECT_EQ(f.TDBT3->text(), QStringLiteral("2T"));
    EXPECT_EQ(f.TDBNL2->IntValue(), 2024);
    // The 18% row gives 180 and the 16% purchase 80, so the result is 180 - 80 = 100. The 21% row
    // enters no total; its base of 10 and quota of 2.10 are reported in a message instead.
    EXPECT_EQ(f.TDBN3[0]->Value(), 180.0);
    EXPECT_EQ(f.TDBN3[9]->Value(), 80.0);
    EXPECT_EQ(f.TDBN3[26]->Value(), 100.0);
    EXPECT_EQ(f.TDBN3[35]->Value(), 100.0);
    EXPECT_TRUE(boxTexts().back().contains(QStringLiteral("IVA 21%: base 10,00, cuota 2,10")));

    // A rate typed in row 2 gives its quota, then the totals.
    f.show();
    f.TDBN1[1]->setFocus();
    // 200 at 10% gives a quota of 20. With the stored 180 the sum becomes 200, and less the 80 the
    // result is 120.
    f.TDBN1[1]->SetValue(200);
    f.TDBN2[1]->SetValue(10);
    intro(f.TDBN2[1]);
    EXPECT_EQ(f.TDBN3[1]->Value(), 20.0);
    EXPECT_EQ(f.TDBN3[7]->Value(), 200.0);
    EXPECT_EQ(f.TDBN3[26]->Value(), 120.0);

    // Key rules: a mark takes only X, a name upper case, digits only digits.
    teclas(f.TDBText13, QStringLiteral("ax"));
    EXPECT_EQ(f.TDBText13->text(), QStringLiteral("X"));
    // The accented é and í are dropped instead of losing their accents, and of ñ and Ñ one
    // remains.
    teclas(f.TDBT5[0], QStringLiteral("pérez & cía.ñÑ"));
    EXPECT_EQ(f.TDBT5[0]->text(), QStringLiteral("PREZ & CA.Ñ"));
    teclas(f.TDBText9, QStringLiteral("1a2"));
    EXPECT_EQ(f.TDBText9->text(), QStringLiteral("12"));
    // A double click marks this box and clears TDBText13, since the two exclude each other.
    dobleClic(f.TDBText14);
    EXPECT_EQ(f.TDBText14->text(), QStringLiteral("X"));
    EXPECT_TRUE(f.TDBText13->text().isEmpty());

    // A second period keeps nothing of the first.
    Form109& g = llena({2024, 1, 1}, {2024, 1, 31});
    EXPECT_EQ(&g, &f);
    EXPECT_EQ(g.TDBT3->text(), QStringLiteral("01"));
    EXPECT_TRUE(g.TDBN3[0]->ValueIsNull() && g.TDBN3[1]->ValueIsNull());
    EXPECT_EQ(g.TDBN3[26]->Value(), 0.0);
}

TEST_F(Form109Test, LosRotulosCabenJuntoASusCasillasConLaLetraDe10) {
    // The font size is saved before the window is made, so that it is built with it.
    settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", "10");
    Form109& f = llena({2024, 1, 1}, {2024, 3, 31});
    f.show();
    QApplication::processEvents();
    // Joining the list into one string makes a failure print which captions overlap.
    EXPECT_EQ(testsupport::CaptionsOverControls(&f).join(" | ").toStdString(), "");
}

TEST_F(Form109Test, PresentacionPorInternet) {
    Form109& f = llena({2024, 1, 1}, {2024, 3, 31});
    f.Command4->click();
    EXPECT_EQ(boxTexts().back(), QStringLiteral("No está incorporado el modelo del ejercicio 2024."));

    // The year is refused by the first check, so both the member and the box are set to 2010. Each
    // later click then gets one check further than the last.
    f.Ejercicio = 2010;
    f.TDBNL2->SetValue(2010);
    // With no stored rows this makes the result -50, which is why the last check asks for the
    // amount to be assigned to compensation or refund.
    f.TDBN3[9]->SetValue(50);
    f.Calculo();
    f.Command4->click();
    EXPECT_EQ(boxTexts().back(), QStringLiteral("Debe indicar si está inscrito en el Registro de devolución mensual"));
    f.TDBText13->setText(QStringLiteral("X"));
    f.TDBT4->setText(QStringLiteral("B1234567"));
    f.TDBT5[0]->setText(QStringLiteral("EMPRESA"));
    f.Command4->click();
    EXPECT_EQ(boxTexts().back(), QStringLiteral("Si el resultado  es negativo debe consignarlo en Compensación o Devolución solicitada."));
    f.TDBN3[33]->SetValue(50);

    const QString destino = QDir(programFolder()).filePath(QStringLiteral("envio"));
    QDir().mkpath(destino);
    // Answers the folder dialog that the next click opens for the copy.
    dialogAnswers.push_back(destino);
    // Remembering the count lets the test look at just the messages of this click, which must be
    // exactly three.
    const auto antes = boxes.size();
    f.Command4->click();
    const QStringList t = boxTexts().mid(int(antes));
    ASSERT_EQ(t.size(), 3) << t.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t[0].contains(QStringLiteral("Gen303.txt")) && t[0].contains(QStringLiteral("no se ha validado")));
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("Se va a generar el archivo 303-B1234567.txt para")));
    EXPECT_EQ(t[2], QStringLiteral("Se ha generado correctamente el archivo 303-B1234567.txt, que ahora puede transmitir "
                                   "telemáticamente desde la página web de la Agencia Tributaria, 'www.agenciatributaria.es'."));
    QFile copia(QDir(destino).filePath(QStringLiteral("303-B1234567.txt")));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    const QByteArray b = copia.readAll();
    EXPECT_EQ(b.size(), 1353);
    EXPECT_EQ(b.mid(9, 1), QByteArray("C"));
    QFile gen(QDir(programFolder()).filePath(QStringLiteral("Modtr10/Gen303.txt")));
    ASSERT_TRUE(gen.open(QIODevice::ReadOnly));
    // The copy must match the file in the program's folder byte for byte. Its handle stays open,
    // as the refusals below read it again.
    EXPECT_EQ(gen.readAll(), b);

    // A name the record cannot hold is refused by its field before the file
    // is touched, and success is not claimed.
    for (const char* nombre : {"EMPRESA \xF0\x9F\x98\x80", "EMPRESA \xC5\x81"}) {
        f.TDBT5[0]->setText(QString::fromUtf8(nombre));
        const auto n = boxes.size();
        f.Command4->click();
        ASSERT_EQ(boxes.size(), n + 1) << boxTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxTexts().back().startsWith(QStringLiteral("El campo \"Apellidos\" del modelo 303 tiene caracteres")))
            << boxTexts().back().toStdString();
        // The earlier readAll left the position at the end, so without the seek this would read
        // nothing.
        ASSERT_TRUE(gen.seek(0));
        EXPECT_EQ(gen.readAll(), b);
    }
    f.TDBT5[0]->setText(QStringLiteral("EMPRESA"));

    // The NIF becomes part of the file name, as in 303-B1234567.txt, so slashes and points in it
    // must be refused.
    f.TDBT4->setText(QStringLiteral("B12/../X"));
    f.Command4->click();
    EXPECT_TRUE(boxTexts().back().contains(QStringLiteral("sólo puede tener letras y dígitos")));

    f.Command5->click();
    EXPECT_TRUE(boxTexts().back().startsWith(QStringLiteral("Para el modelo 303 la Agencia Tributaria no facilita")));
}

// The agency's report decides: any errores.txt, even one of blanks, ends
// the filing; only without one is the copy offered.
TEST_F(Form109Test, ElInformeDeLaAgenciaSinTextoTampocoOfreceLaCopia) {
    Form109& f = llena({2024, 1, 1}, {2024, 3, 31});
    f.Ejercicio = 2010;
    f.TDBNL2->SetValue(2010);
    f.TDBN3[9]->SetValue(50);
    f.Calculo();
    f.TDBN3[33]->SetValue(50);
    f.TDBText13->setText(QStringLiteral("X"));
    f.TDBT4->setText(QStringLiteral("B1234567"));
    f.TDBT5[0]->setText(QStringLiteral("EMPRESA"));
    // A program has to be configured for the filing to run one. The interceptor below answers in
    // its place.
    settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("ProgramaAgencia"),
                          QStringLiteral("/bin/true"));
    const QString destino = QDir(programFolder()).filePath(QStringLiteral("envio"));
    QDir().mkpath(destino);
    const QString copia = QDir(destino).filePath(QStringLiteral("303-B1234567.txt"));
    // Three reports without text give neither a message nor a copy, and one with text is shown
    // after "Errores: ". The case without a report comes last on purpose: the previous one has
    // left its errores.txt behind, so success also requires that an old report is not taken for a
    // new one.
    const struct {
        const char* informe;  // nullptr: the program leaves none
        const char* mensaje;  // nullptr: none
        bool copia;
    } casos[] = {
        {"  \r\n", nullptr, false},
        {"\r\n\r\n", nullptr, false},
        {"", nullptr, false},
        {"Casilla 01: falta\r\n", "Errores: Casilla 01: falta\r\n", false},
        {nullptr, "Se ha generado correctamente el archivo 303-B1234567.txt", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.informe ? c.informe : "(none)");
        // Removed each time, so that a copy found after the click was made by this case.
        QFile::remove(copia);
        shell::setInterceptor([&](const shell::Request&) {
            if (c.informe) {
                QFile e(QDir(programFolder()).filePath(QStringLiteral("Modtr10/errores.txt")));
                // Opening for writing creates or empties the file, so the case with "" still
                // leaves a report, of zero bytes.
                e.open(QIODevice::WriteOnly);
                e.write(c.informe);
            }
            return shell::Answer{};
        });
        boxes.clear();
        dialogsAsked.clear();
        dialogAnswers.push_back(destino);
        f.Command4->click();
        // The handler refers to the current case, so it is withdrawn before the loop moves on.
        shell::setInterceptor({});
        const QStringList t = boxTexts();
        if (c.mensaje) {
            ASSERT_FALSE(t.isEmpty());
            EXPECT_TRUE(t.back().startsWith(QString::fromLatin1(c.mensaje))) << t.back().toStdString();
        } else {
            EXPECT_TRUE(t.isEmpty()) << t.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(dialogsAsked.size(), c.copia ? 1u : 0u);
        EXPECT_EQ(QFile::exists(copia), c.copia);
        // Just one case asks for the folder; the unused answers of the others must not pile up.
        dialogAnswers.clear();
    }
}

TEST_F(Form109Test, Borrador) {
    // The rows lie on the first and last day of the period, so both ends must be included.
    iva("2024-01-01", "P", 18, 100, 18);
    iva("2024-03-31", "P", 4, 50, 2);
    iva("2024-03-31", "P", 21, 50, 10.5);
    Form109& f = llena({2024, 1, 1}, {2024, 3, 31});
    // The typed 999 reaches the printed result as -999,00, while the lines by rate still come from
    // the stored rows.
    f.TDBN3[9]->SetValue(999);  // the breakdown shows what is stored
    f.Calculo();
    printer::Recorder r;
    r.answerDialog(2);
    f.Command1->click();
    ASSERT_EQ(r.documents().size(), 2u);
    const auto& p = r.documents()[0].pages.at(0);
    const QStringList t = p.texts();
    EXPECT_EQ(t.first(), QStringLiteral("Modelo 303"));
    const int al18 = int(t.indexOf(QStringLiteral("Al 18%")));
    // indexOf gives -1 when the text is absent, so this stops the test before mid takes six texts
    // from a wrong place.
    ASSERT_GE(al18, 0);
    EXPECT_EQ(t.mid(al18, 6), (QStringList{QStringLiteral("Al 18%"), QStringLiteral("100,00"), QStringLiteral("18,00"),
                                          QStringLiteral("Al 4%"), QStringLiteral("50,00"), QStringLiteral("2,00")}));
    EXPECT_FALSE(t.contains(QStringLiteral("Al 21%")));
    EXPECT_TRUE(t.contains(QStringLiteral("-999,00")));
    const auto* res = p.find(QStringLiteral("RESULTADO DE LA LIQUIDACION"));
    ASSERT_TRUE(res);
    EXPECT_TRUE(res->font.bold);
    const auto* tipo = p.find(QStringLiteral("Tipo"));
    ASSERT_TRUE(tipo);
    // The heading is aligned to the right: its start plus its width must end at 7900, with one
    // unit allowed for rounding.
    EXPECT_NEAR(tipo->x + printer::textWidth(tipo->font, QStringLiteral("Tipo")), 7900, 1);

    // An answer of 0 cancels the printing, so the count stays at the two copies already made.
    r.answerDialog(0);
    f.Command1->click();
    EXPECT_EQ(r.documents().size(), 2u);
}

}  // namespace
