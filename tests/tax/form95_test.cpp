/*
 * Takes the Modelo 115 return from the period dialog to the presentation file and the printed
 * draft, in one long test whose steps build on each other. Form96 receives two dates and, if they
 * are in order, fills Form95 from the year's DatosIVA rows and closes. The same Form95 then stays
 * open throughout, so values typed early turn up in the later checks. The external program and the
 * printer are replaced by an interceptor and a recorder, which keep what they were sent.
 */
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "tax/EventosPrueba.h"
#include "tax/Form95.h"
#include "tax/Form96.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

namespace {

using namespace prueba;

class Form95Test : public testsupport::NorvaltaTest {
protected:
    // The interceptor goes first because the test's lambda holds a reference to a local that is
    // gone by now.
    void TearDown() override {
        shell::setInterceptor({});
        forms::unload<Form95>();
        forms::unload<Form96>();
        testsupport::NorvaltaTest::TearDown();
    }
    Form95& llena(const QDate& a, const QDate& b) {
        Form96& d = forms::form<Form96>();
        d.DTP1->SetValue(a);
        d.DTP2->SetValue(b);
        d.Command1->click();
        return forms::form<Form95>();
    }
};

TEST_F(Form95Test, PeriodoLlenadoYPresentacion) {
    {
        auto c = openYear();
        // Only the first two rows count: 1000 + 500 = 1500 and 190 + 95 = 285. The other two fall
        // inside the quarter as well, but one has L347 set and the other has TipOp 'N'.
        c.execute(QStringLiteral("INSERT INTO DatosIVA (Fecha, TipOp, L347, Base, Retencion) VALUES "
                                 "('2024-04-10', 'A', 0, 1000, 190), ('2024-06-30', 'A', 0, 500, 95), "
                                 "('2024-05-01', 'A', 1, 900, 171), ('2024-05-01', 'N', 0, 900, 171)"));
    }
    Form96& d = forms::form<Form96>();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Norvalta [Modelo 115]"));
    EXPECT_EQ(d.DTP1->Value(), QDate(2024, 1, 1));
    d.DTP1->SetValue({2024, 3, 1});
    d.DTP2->SetValue({2024, 1, 31});
    d.Command1->click();
    EXPECT_EQ(boxTexts().back(), QStringLiteral("La fecha inicial debe ser menor o igual que la final."));
    EXPECT_FALSE(forms::isLoaded<Form95>());

    Form95& f = llena({2024, 4, 1}, {2024, 6, 30});
    EXPECT_FALSE(forms::isLoaded<Form96>());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Modelo 115]"));
    EXPECT_EQ(f.TDBT3->text(), QStringLiteral("2T"));
    EXPECT_EQ(f.TDBNL2->IntValue(), 2024);
    EXPECT_EQ(f.TDBN3[1]->Value(), 1500.0);
    EXPECT_EQ(f.TDBN3[2]->Value(), 285.0);
    EXPECT_EQ(f.TDBN3[4]->Value(), 285.0);
    EXPECT_EQ(f.TDBN3[22]->Value(), 285.0);

    // Enter changes nothing; leaving the box recomputes.
    f.show();
    // Qt gives keyboard focus only within the active window, and the recomputation below hangs on
    // box 3 losing it.
    QApplication::setActiveWindow(&f);
    f.TDBN3[3]->setFocus();
    f.TDBN3[3]->SetValue(300);
    intro(f.TDBN3[3]);
    EXPECT_EQ(f.TDBN3[4]->Value(), 285.0);
    f.TDBN3[1]->setFocus();
    // 300 against 285 gives 0, not -15.
    EXPECT_EQ(f.TDBN3[4]->Value(), 0.0);
    EXPECT_EQ(f.TDBN3[22]->Value(), 0.0);
    teclas(f.TDBNL1, QStringLiteral("28a023"));
    EXPECT_EQ(f.TDBNL1->text(), QStringLiteral("28023"));

    // A month keeps the quarter's code; the user types the month.
    llena({2024, 5, 1}, {2024, 5, 31});
    EXPECT_EQ(f.TDBT3->text(), QStringLiteral("2T"));
    // The second fill leaves typed values alone.
    EXPECT_EQ(f.TDBN3[3]->Value(), 300.0);
    EXPECT_EQ(f.TDBNL1->text(), QStringLiteral("28023"));

    f.Command4->click();
    EXPECT_EQ(boxTexts().back(), QStringLiteral("No está incorporado el modelo del ejercicio 2024."));
    // 2024 has just been refused, so the year moves to 2011 in both the member and its box.
    f.Ejercicio = 2011;
    f.TDBNL2->SetValue(2011);
    f.TDBT3->setText(QStringLiteral("05"));
    f.TDBT4->setText(QStringLiteral("B1234567"));
    f.TDBT5[0]->setText(QStringLiteral("INMUEBLES SOL"));
    // At 26 characters the name is too long for its field, and the refusal must come before a file
    // is written.
    f.Domicilio[9]->setText(QStringLiteral("SAN LORENZO DE EL ESCORIAL"));
    f.Command4->click();
    EXPECT_TRUE(boxTexts().back().startsWith(QStringLiteral("Error: El campo \"Municipio\" del modelo 115 no cabe")))
        << boxTexts().back().toStdString();
    const QString gen = QDir(programFolder()).filePath(QStringLiteral("Modtr11/Gen115.txt"));
    EXPECT_FALSE(QFile::exists(gen));
    f.Domicilio[9]->setText(QStringLiteral("EL ESCORIAL"));

    settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("ProgramaAgencia"),
                          QStringLiteral("/bin/true"));
    QStringList args;
    shell::setInterceptor([&](const shell::Request& q) {
        args = q.args;
        return shell::Answer{};
    });
    printer::Recorder r;
    f.Command4->click();
    EXPECT_EQ(r.dialogsShown(), 1);
    EXPECT_EQ(args, QStringList{QStringLiteral("/E:") + QDir::toNativeSeparators(gen)});
    EXPECT_TRUE(boxTexts().back().contains(QStringLiteral("no ha indicado errores"))) << boxTexts().back().toStdString();
    QFile g(gen);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray b = g.readAll();
    EXPECT_EQ(b.size(), 753);
    EXPECT_EQ(b.mid(0, 12), QByteArray("11501 I28023"));
    // Year 2011 followed by the typed period "05".
    EXPECT_EQ(b.mid(148, 6), QByteArray("201105"));

    // The draft: the period of the fill, whatever the period field says.
    r.answerDialog(2);
    f.Command1->click();
    ASSERT_EQ(r.documents().size(), 2u);
    EXPECT_TRUE(r.documents()[0].texts().contains(QStringLiteral("Periodo: 01/05/2024 a 31/05/2024")));
    // The amount typed into box 3 before the second fill.
    EXPECT_TRUE(r.documents()[0].texts().contains(QStringLiteral("300,00")));
}

}  // namespace
