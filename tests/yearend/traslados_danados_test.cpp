// A log of moved subaccounts with a damaged record: the translation that
// meets it refuses, naming the record, and the conversion or the closing
// that asked for it writes nothing.

#include "yearend/Cierre.h"
#include "yearend/Conversion.h"
#include "yearend/Traslados.h"
#include "yearend/Form22.h"

#include "companies/ventana_fixture.h"
#include "shell/DatabaseFiles.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

using testsupport::Line;

namespace {

QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class TrasladosDanados : public VentanaTest {
protected:
    QString Log() const { return QDir(companyFolder()).filePath("Transnp.dat"); }
    // Good records around a blank new number (2) and a malformed one (3).
    void Escribe() {
        QFile f(Log());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("011700042011300099"
                "011300100         "
                "42730000501130X005"
                "011300100011400555");
    }
    QString Danado(int registro, const char* antigua, const char* nueva) const {
        return QStringLiteral("El registro de subcuentas trasladadas %1 está dañado: su registro número %2 (\"%3\" a "
                              "\"%4\") no lleva dos números de subcuenta de nueve cifras. No se ha cambiado nada.")
            .arg(QDir::toNativeSeparators(Log()))
            .arg(registro)
            .arg(QString::fromLatin1(antigua), QString::fromLatin1(nueva));
    }
    // A year of the company made from the chart, under the 1990 chart until converted.
    QString Ejercicio(int anio) {
        const QString ruta = yearPath(anio);
        dbfiles::create(ruta, dbfiles::Kind::Year, key());
        db::Connection c(ruta, key());
        dbfiles::loadGenericChart(c, 2007);
        c.execute("INSERT INTO Empresa (Nombre, FechaIni) VALUES (?, ?)", {kCompanyName, QString("%1-01-01").arg(anio)});
        fichas::AnadeEjercicio(QDir(companyFolder()).filePath("Selan.dat"),
                               {QString::number(anio), kCompany.mid(3), kCompanyName});
        return ruta;
    }
};

}  // namespace

TEST_F(TrasladosDanados, LaTraduccionRehusaElRegistroDanadoQueEncuentra) {
    Escribe();
    const struct {
        const char* dado;
        const char* esperado;  // "" when refused
        int registro;
        const char* antigua;
        const char* nueva;
    } casos[] = {
        {"011700042", "011300099", 0, "", ""},           // a sound record
        {"011300100", "", 2, "011300100", "         "},  // blank: the later record of it does not count
        {"427300005", "", 3, "427300005", "01130X005"},  // not nine digits
        {"427300006", "011300006", 0, "", ""},           // no record: the table, serial kept
    };
    const yearend::RegistroTraslados log(Log());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dado);
        for (int leido = 0; leido < 2; ++leido) {  // read afresh, or once for many
            try {
                const QString t = leido ? yearend::TraducirCuenta(c.dado, log) : yearend::TraducirCuenta(c.dado);
                EXPECT_EQ(t, c.esperado);
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), c.registro ? Danado(c.registro, c.antigua, c.nueva) : QString());
            }
        }
    }
}

// A conversion whose daily cash and company tables name the damaged
// record's number is refused whole: the year, the company and the log as
// they were, and the user told which record; the year is offered again.
TEST_F(TrasladosDanados, LaConversionNoSeHaceYSeDiceElRegistro) {
    const QString ruta = Ejercicio(2008);
    Module1::EjercicioActual = 2008;
    addAccount("011700042", "Reservas voluntarias", 2008);
    {
        db::Connection c(ruta, key());
        c.exec("INSERT INTO DelDia (Fecha, NCuenta1, NCuenta2) VALUES ('2008-03-01', '157000001', '011700042')");
        openBavar().exec("INSERT INTO Vencimientos (IdVenc, NCuenta1, NCuenta2) VALUES (1.5, '011300100', NULL)");
    }
    Escribe();
    const QByteArray anio = Bytes(ruta), bavar = Bytes(bavarPath()), log = Bytes(Log());
    try {
        yearend::ConvertirEjercicio(ruta, bavarPath(), Log(), key(), 2008, true);
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), Danado(2, "011300100", "         "));
    }
    EXPECT_EQ(Bytes(ruta), anio);
    EXPECT_EQ(Bytes(bavarPath()), bavar);
    EXPECT_EQ(Bytes(Log()), log);
    EXPECT_EQ(QDir(companyFolder()).entryList({"*Transnp*"}, QDir::Files | QDir::Hidden), QStringList{"Transnp.dat"});
    {
        db::Connection c(ruta, key());
        EXPECT_FALSE(yearend::TienePlan2007(c));
    }

    // Chosen in the fiscal years' window, the user is told which record,
    // and the window stays for another choice.
    Form22& w = forms::form<Form22>();
    w.Option2->click();
    w.Combo1->setCurrentIndex(w.Combo1->findText("2008"));
    ASSERT_GE(w.Combo1->currentIndex(), 0);
    boxes.clear();
    answers = {msgbox::vbYes};
    w.Command1->click();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].text.startsWith("Se va a adaptar la contabilidad")) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[1].text, "Error: " + Danado(2, "011300100", "         "));
    EXPECT_TRUE(forms::isLoaded<Form22>());
    EXPECT_EQ(Bytes(ruta), anio);
    EXPECT_EQ(Bytes(Log()), log);
}

// Closing a year of the 1990 chart into a converted one: a balance on the
// damaged record's number refuses the closing, and neither year changes.
TEST_F(TrasladosDanados, ElCierreConTraspasoNoSeHace) {
    const QString r2007 = Ejercicio(2007), r2008 = Ejercicio(2008);
    for (int anio : {2007, 2008}) addAccount("011300100", "Reservas especiales", anio);
    postEntry(QDate(2007, 5, 1), {Line("157000001", 100, 0), Line("011300100", 0, 100)}, 0, 2007);
    yearend::ConvertirEjercicio(r2008, bavarPath(), Log(), key(), 2008, true);
    {
        // The record that the conversion wrote for it, made blank by hand.
        QFile f(Log());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray todo = f.readAll();
        const qsizetype i = todo.indexOf("011300100");
        ASSERT_GE(i, 0);
        ASSERT_EQ(i % 18, 0);
        f.seek(i + 9);
        f.write("         ");
    }
    const QByteArray antes = Bytes(r2007), antes2008 = Bytes(r2008);
    const int registro = int(Bytes(Log()).indexOf("011300100") / 18) + 1;
    try {
        yearend::CerrarEjercicio(r2007, QDate(2007, 12, 31), key(), r2008, {2008, 0, true}, Log());
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), Danado(registro, "011300100", "         "));
    }
    EXPECT_EQ(Bytes(r2007), antes);
    EXPECT_EQ(Bytes(r2008), antes2008);
}
