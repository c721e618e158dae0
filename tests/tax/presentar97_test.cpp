/*
 * Presses the buttons of a filled Form97 and checks the messages, the focus and the files that
 * result. SetUp puts a sample declaration in the shared modelo347::Actual(), copies its header
 * into the window and calls NPag, so a test starts from a complete return and spoils the part it
 * is about. Command4 runs the presentation and Command1 prints the draft. Messages land in boxes,
 * dialogs draw on dialogAnswers and started programs meet the shell interceptor, so answers and
 * interceptor must be in place before the click.
 */
#include "platform/elastic.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "tax/Enlaces347.h"
#include "tax/Form97.h"
#include "tax/Modulo347.h"
#include "tax/devolucion347.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

class Presentar97Test : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        modulo347::Espera = [](int) {};
        EnlazaForm97();
        modelo347::Devolucion r(10, 1);
        modelo347::Actual() = r.d;
        Form97& f = forms::form<Form97>();
        f.Ejercicio = 2010;
        f.TDBNL2->SetValue(2010);
        f.TDBT4->SetText(r.h.TDBT4);
        for (int i : {0, 1, 4}) f.TDBT5[i]->SetText(r.h.TDBT5[i]);
        f.NPag();  // the summary counts and totals
        f.show();
    }
    // The interceptor, Espera and the declaration outlive a test, so they are put back here. The
    // forms are unloaded while the declaration they were filled from is still in place.
    void TearDown() override {
        shell::setInterceptor({});
        modulo347::Espera = {};
        forms::unloadAll();
        modelo347::Actual() = modelo347::Declaracion();
        NorvaltaTest::TearDown();
    }
};

TEST_F(Presentar97Test, UnFalloLlevaALaCajaDeLaFila) {
    Form97& f = forms::form<Form97>();
    ASSERT_TRUE(f.Command4[1]->isEnabled());
    // Entry 7 is shown as row 2 of page 2. The message counts rows from 1 and the control array
    // from 0, hence the focus on TDBT8[1].
    f.D.NombreDeclarado[7].clear();
    f.Command4[1]->click();
    ASSERT_EQ(boxes.size(), 1u) << boxTexts().join("|").toStdString();
    EXPECT_EQ(boxes[0].text, "Falta el Nombre del Declarado 2 de la página 2.");
    EXPECT_EQ(f.Label50->text(), "2");
    EXPECT_TRUE(f.C1E2->isVisible());
    EXPECT_EQ(f.focusWidget(), f.TDBT8[1]);
    EXPECT_EQ(f.TDBT3[1]->Text(), "X");
    EXPECT_EQ(f.TDBT3[0]->Text(), "");
}

TEST_F(Presentar97Test, OtroEjercicioNoSigue) {
    Form97& f = forms::form<Form97>();
    f.Ejercicio = 2009;
    f.Command4[0]->click();
    EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8("No está incorporado el modelo del ejercicio 2009.")});
    EXPECT_EQ(f.TDBT3[0]->Text(), "X");
    // Nor does a later year: the model is that of one year.
    boxes.clear();
    f.Ejercicio = 2025;
    f.TDBNL2->SetValue(2025);
    f.Command4[1]->click();
    EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8("No está incorporado el modelo del ejercicio 2025.")});
    EXPECT_FALSE(QFile::exists(QDir(modulo347::Carpeta()).filePath("Gen347.txt")));
}

// Cancelling the choice of the Java program ends the run in the failure report.
TEST_F(Presentar97Test, SinJavaYCanceladoEsUnError) {
    settings::SaveSetting("NorvaltaEmp", "Datos", "Java", "/no/hay/java");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    Form97& f = forms::form<Form97>();
    f.RutaJava.clear();
    f.Command4[1]->click();
    // PATH is restored before the first ASSERT, which would leave the test at once and pass the
    // broken PATH on to later tests.
    qputenv("PATH", path);
    ASSERT_EQ(boxes.size(), 2u) << boxTexts().join("|").toStdString();
    EXPECT_EQ(boxes[1].text, "Error: Se ha seleccionado Cancelar.");
    EXPECT_EQ(boxes[1].style, msgbox::vbOKOnly);
    EXPECT_FALSE(QFile::exists(QDir(modulo347::Carpeta()).filePath("Gen347.txt")));
}

TEST_F(Presentar97Test, ValidadaSeEscribeYSeCopia) {
    Form97& f = forms::form<Form97>();
    const QString carpeta = modulo347::Carpeta();
    QDir().mkpath(carpeta);
    QFile jar(modulo347::Jar());
    ASSERT_TRUE(jar.open(QIODevice::WriteOnly));
    jar.close();
    f.RutaJava = QStringLiteral("/bin/sh");
    // Stands in for the validator: it writes the result file with the word of success. It holds
    // carpeta by reference, so it must not run once the test body has ended.
    shell::setInterceptor([&](const shell::Request&) {
        QFile r(QDir(carpeta).filePath("ERRORES.RST"));
        r.open(QIODevice::WriteOnly);
        r.write("SATISFACTORIAMENTE");
        return shell::Answer{};
    });
    dialogAnswers.push_back(dataRoot());
    f.Command4[1]->click();
    ASSERT_EQ(boxes.size(), 2u) << boxTexts().join("|").toStdString();
    EXPECT_TRUE(boxes[1].text.startsWith("Se ha generado correctamente"));
    // Twelve records of 502 bytes, 6024 in all.
    EXPECT_EQ(QFile(QDir(dataRoot()).filePath("347-12345678Z.txt")).size(), 12 * 502);
}

TEST_F(Presentar97Test, BorradorEnLaSuperficie) {
    printer::Recorder rec;
    Form97& f = forms::form<Form97>();
    ASSERT_TRUE(f.Command1->isEnabled());
    f.Command1->click();
    ASSERT_EQ(rec.documents().size(), 1u);
    const QStringList t = rec.documents()[0].texts();
    EXPECT_TRUE(t.contains("Total declarados: 10;"));
    EXPECT_TRUE(t.contains("NIF10"));
    // With the printer dialog answered 0, the second press must add no document and say nothing.
    rec.answerDialog(0);
    f.Command1->click();
    EXPECT_EQ(rec.documents().size(), 1u);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
