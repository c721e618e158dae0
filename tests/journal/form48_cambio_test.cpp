// The VAT rates window left open across a switch of company or year: a
// command pressed then writes, deletes and prints nothing of what it showed,
// the list becomes the open year's, the rate and class typed stay, and a
// subaccount the open year lacks is named as emptied.

#include "journal/Form48.h"

#include "companies/Seleccion.h"
#include "platform/printer.h"
#include "shell/Form1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/Dicho.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QApplication>

namespace {

const QString kGeneral = QStringLiteral("447200001");
const QString kReducido = QStringLiteral("447200002");

class Form48Cambio : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        testsupport::PrincipalParaCambios(kYear);
        for (int anio : {kYear, 2025}) {
            if (anio != kYear) createYear(anio);
            openYear(anio).exec("DELETE FROM TiposIVA");
            addAccount(kGeneral, "IVA general", anio);
            addAccount(kReducido, "IVA reducido", anio);
            openYear(anio).execute("INSERT INTO TiposIVA (NCuenta, Porcentaje, Clase) VALUES (?, 21, 'IVA')", {kGeneral});
        }
        dos_ = QDir(testsupport::CopiarEmpresa(dataRoot(), companyFolder())).filePath("Norval2024.mdb");
        // Emp002 has no reduced rate subaccount, and its own general rate.
        db::Connection c(dos_, key());
        c.execute("DELETE FROM Cuentas WHERE NCuenta = ?", {kReducido});
        c.execute("UPDATE TiposIVA SET Porcentaje = 4");
    }
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    QStringList tipos(const QString& ruta) {
        db::Connection c(ruta, key());
        db::Statement s = c.prepare("SELECT NCuenta, Porcentaje, Clase FROM TiposIVA ORDER BY NCuenta");
        QStringList out;
        while (s.step()) out << QStringLiteral("%1 %2 %3").arg(s.text(0)).arg(s.real(1)).arg(s.text(2));
        return out;
    }
    static QStringList filas(Form48& f) {
        QStringList out;
        for (int r = 1; r < f.FG1.Rows(); ++r) out << f.FG1.TextMatrix(r, 3) + u' ' + f.FG1.TextMatrix(r, 0);
        return out;
    }
    // The rate 7 typed for the reduced subaccount, class IVA.
    Form48& tecleada() {
        Form48& f = forms::form<Form48>();  // not shown: nothing activates it
        f.Text1.setText("7");
        f.Combo1.setCurrentIndex(f.Combo1.findData(kReducido));
        f.Combo2.setCurrentIndex(0);
        return f;
    }
    QString dos_;
};

TEST_F(Form48Cambio, AfterACompanySwitchNoCommandActsOnTheOtherCompany) {
    struct Caso {
        const char* orden;
        void (*pulsar)(Form48&);
    };
    const Caso casos[] = {
        {"Añadir/Modif.", [](Form48& f) { f.Command1.click(); }},
        {"Eliminar", [](Form48& f) {
             f.FilaRaton = 1;
             f.mnuEliminar->trigger();
         }},
        {"Imprimir", [](Form48& f) { f.Command4.click(); }},
    };
    const QStringList antes = tipos(dos_);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.orden);
        printer::Recorder rec;
        Form48& f = tecleada();
        testsupport::AbrirOtraEmpresa();
        boxes.clear();
        answers = {msgbox::vbYes};
        caso.pulsar(f);
        EXPECT_EQ(tipos(dos_), antes);
        EXPECT_TRUE(rec.documents().empty());
        EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Subcuenta"}, {"Porcentaje", "Clase"}, {"Cuentas de IVA"})});
        EXPECT_EQ(filas(f), QStringList{kGeneral + " 4"});
        EXPECT_EQ(f.Text1.text(), "7");
        EXPECT_EQ(f.Combo1.currentIndex(), -1);
        EXPECT_TRUE(f.Label3.text().isEmpty());
        EXPECT_EQ(f.Combo2.currentText(), "IVA");
        forms::unloadAll();
        companies::AbrirEmpresa("Emp001", "Uno", kYear, {"2024", "2025"}, false);
    }
}

TEST_F(Form48Cambio, ActivatedAfterAYearSwitchItShowsThatYearAndTheNextPressWritesThere) {
    openYear(2025).execute("UPDATE TiposIVA SET Porcentaje = 16");
    Form48& f = tecleada();
    testsupport::AbrirOtroEjercicio();
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
    // The year has the subaccount: all that was typed stays, the rates of
    // the open year stand in place of the other's, and the user is told.
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Porcentaje", "Subcuenta", "Clase"}, {"Cuentas de IVA"})});
    EXPECT_EQ(filas(f), QStringList{kGeneral + " 16"});
    EXPECT_EQ(f.Combo1.currentData().toString(), kReducido);
    EXPECT_EQ(f.Label3.text(), kReducido);
    f.Command1.click();
    EXPECT_EQ(tipos(yearPath(2025)), (QStringList{kGeneral + " 16 IVA", kReducido + " 7 IVA"}));
    EXPECT_EQ(tipos(yearPath()), QStringList{kGeneral + " 21 IVA"});

    // The row deleted is the one shown, in the year shown.
    f.FilaRaton = 1;
    answers = {msgbox::vbYes};
    f.Eliminar();
    EXPECT_EQ(tipos(yearPath(2025)), QStringList{kReducido + " 7 IVA"});
    EXPECT_EQ(tipos(yearPath()), QStringList{kGeneral + " 21 IVA"});
}

}  // namespace
