// A log of moved subaccounts with a damaged record, or with a byte lost or
// added: the translation refuses it, naming the record or the file's
// length, and the conversion, the closing or the year creation that reads
// it writes nothing.

#include "yearend/Cierre.h"
#include "yearend/Conversion.h"
#include "yearend/Traslados.h"
#include "yearend/Form22.h"
#include "yearend/Form23.h"

#include "companies/ventana_fixture.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "shell/DatabaseFiles.h"
#include "shell/Form1.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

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
    QString Corto(int longitud) const {
        return QStringLiteral("El registro de subcuentas trasladadas %1 está dañado: mide %2 bytes, que no son registros "
                              "enteros de 18 bytes. No se ha cambiado nada.")
            .arg(QDir::toNativeSeparators(Log()))
            .arg(longitud);
    }
    void Pon(const QByteArray& log) {
        QFile f(Log());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(log);
    }
    // Every file of the company folder, hidden ones too.
    using Archivos = std::map<QString, QByteArray>;
    Archivos Instantanea() const {
        Archivos r;
        const QDir d(companyFolder());
        for (const QString& n : d.entryList(QDir::Files | QDir::Hidden)) r[n] = Bytes(d.filePath(n));
        return r;
    }
    void Restaura(const Archivos& a) {
        const QDir d(companyFolder());
        for (const QString& n : d.entryList(QDir::Files | QDir::Hidden))
            if (!a.count(n)) QFile::remove(d.filePath(n));
        for (const auto& [n, bytes] : a) {
            QFile f(d.filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
    }
    // The main window on these years, the last one open.
    Form1& Principal(const QStringList& anios) {
        Form1& f = forms::form<Form1>();
        f.Combo1->clear();
        f.Combo1->addItems(anios);
        Module1::EjercicioActual = anios.last().toInt();
        f.Combo1->setText(anios.last());
        return f;
    }
    // A sound log of three records, each moving a number that only the log knows where.
    static inline const QByteArray r1 = "011700042011300099", r2 = "011300100011400555", r3 = "427300005011300777";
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

// A log with damaged records refuses every number looked up in it, naming
// its first damaged record: a sound record's number, a damaged one's, one
// that only the table knows. A log without damage translates.
TEST_F(TrasladosDanados, LaTraduccionRehusaTodoNumeroDeUnRegistroDanado) {
    Escribe();
    const yearend::RegistroTraslados log(Log());
    for (const char* dado : {"011700042", "011300100", "427300005", "427300006"}) {
        SCOPED_TRACE(dado);
        for (int leido = 0; leido < 2; ++leido) {  // read afresh, or once for many
            try {
                const QString t = leido ? yearend::TraducirCuenta(dado, log) : yearend::TraducirCuenta(dado);
                ADD_FAILURE() << "not refused: " << t.toStdString();
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), Danado(2, "011300100", "         "));
            }
        }
    }
    Pon("011700042011300099"
        "011300100011400555");
    const yearend::RegistroTraslados sano(Log());
    for (const auto& [dado, esperado] : std::vector<std::pair<const char*, const char*>>{
             {"011700042", "011300099"}, {"011300100", "011400555"}, {"427300006", "011300006"}}) {
        EXPECT_EQ(yearend::TraducirCuenta(dado), esperado);
        EXPECT_EQ(yearend::TraducirCuenta(dado, sano), esperado);
    }
    // Every digit of it, old number or new, made a blank or a letter.
    const QByteArray bien = Bytes(Log());
    for (qsizetype i = 0; i < bien.size(); ++i) {
        for (const char como : {' ', 'A', 'o'}) {
            QByteArray mal = bien;
            mal[i] = como;
            Pon(mal);
            const qsizetype r = i / 18 * 18;
            try {
                yearend::RegistroTraslados(Log()).Comprobar();
                ADD_FAILURE() << "not refused: " << mal.constData();
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()),
                          Danado(int(i / 18) + 1, mal.mid(r, 9).constData(), mal.mid(r + 9, 9).constData()));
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

// A byte lost or added shifts every record after it onto other numbers of
// nine digits, and a cut leaves a partial record: a log that is not whole
// records is refused by both of its readers, every file as it was. A
// doubled record is whole records again and maps as the sound log does.
TEST_F(TrasladosDanados, UnRegistroCortadoDesplazadoODobladoSeRehusaOSeLeeComoEs) {
    // The conversion of 2009, whose company tables name the three numbers.
    const QString r2009 = Ejercicio(2009);
    openBavar().exec("INSERT INTO Vencimientos (IdVenc, NCuenta1, NCuenta2) VALUES (1.5, '011700042', '011300100'), "
                     "(2.5, '427300005', NULL)");
    auto convierte = [&] {
        yearend::ConvertirEjercicio(r2009, bavarPath(), Log(), key(), 2009, true);
        QStringList r;
        db::Statement q = openBavar().prepare("SELECT NCuenta1, NCuenta2 FROM Vencimientos ORDER BY IdVenc");
        while (q.step()) r << q.text(0) << q.text(1);
        return r;
    };
    // The closing of 2007 with balances on them into 2008, of the 2007 chart.
    const QString r2007 = Ejercicio(2007), r2008 = createYear(2008);
    for (const char* n : {"011700042", "011300100", "427300005"}) addAccount(n, "Reservas", 2007);
    postEntry(QDate(2007, 5, 1),
              {Line("157000001", 600, 0), Line("011700042", 0, 100), Line("011300100", 0, 200), Line("427300005", 0, 300)},
              0, 2007);
    auto cierra = [&] {
        yearend::CerrarEjercicio(r2007, QDate(2007, 12, 31), key(), r2008, {2008, 0, true}, Log());
        QStringList r;
        db::Statement q = openYear(2008).prepare("SELECT NCuenta || ' ' || CAST(Haber AS INTEGER) FROM Diario ORDER BY NAp");
        while (q.step()) r << q.text(0);
        return r;
    };
    const Archivos base = Instantanea();

    const QByteArray sano = r1 + r2 + r3;
    Pon(sano);
    const QStringList convertido = convierte();
    EXPECT_EQ(convertido, (QStringList{"011300099", "011400555", "011300777", ""}));
    Restaura(base);
    Pon(sano);
    const QStringList cerrado = cierra();
    EXPECT_EQ(cerrado, (QStringList{"157000001 0", "011300099 100", "011400555 200", "011300777 300"}));

    auto sin = [&](int i) { return QByteArray(sano).remove(i, 1); };
    auto con = [&](int i, char ch) { return QByteArray(sano).insert(i, ch); };
    const struct {
        const char* que;
        QByteArray log;
        int registro;  // the damaged record named; 0 for the length
        bool sano;
    } casos[] = {
        {"sound", sano, 0, true},
        {"record 2 doubled", r1 + r2 + r2 + r3, 0, true},
        {"record 1 doubled at the end", sano + r1, 0, true},
        {"blank new number", r1 + "011300100         " + r3, 2, false},
        {"not nine digits", r1 + r2 + "42730000501130X777", 3, false},
        {"last record cut by a byte", sano.left(53), 0, false},
        {"last record cut in half", sano.left(45), 0, false},
        {"a byte lost in record 1", sin(5), 0, false},
        {"a byte lost at the end of record 2", sin(35), 0, false},
        {"a byte added in record 1", con(3, '0'), 0, false},
        {"a byte added between records", con(18, '1'), 0, false},
    };
    for (const auto& c : casos) {
        for (const bool cierre : {false, true}) {
            SCOPED_TRACE(std::string(c.que) + (cierre ? ", closing" : ", conversion"));
            Restaura(base);
            Pon(c.log);
            const Archivos antes = Instantanea();
            try {
                const QStringList r = cierre ? cierra() : convierte();
                EXPECT_TRUE(c.sano) << "read as " << r.join(u',').toStdString();
                EXPECT_EQ(r, cierre ? cerrado : convertido);
            } catch (const std::runtime_error& e) {
                EXPECT_FALSE(c.sano) << e.what();
                const QString m = QString::fromUtf8(e.what());
                if (c.registro == 0) EXPECT_EQ(m, Corto(int(c.log.size())));
                else EXPECT_TRUE(m.startsWith(Danado(c.registro, "", "").section(u':', 0, 0))) << e.what();
                EXPECT_TRUE(Instantanea() == antes);
            }
        }
    }
}

// A damaged old number keeps the log whole records and is never found, so
// its number falls to the group table and lands where another account
// moved: 427300900 onto 011300900, where the table puts 011700900, and
// 427300100 onto 011300100 with 011700100. Any record that is not two
// numbers of nine digits refuses the log, wherever it stands and whatever
// number is looked up, in the conversion and in the closing, every file as
// it was.
TEST_F(TrasladosDanados, UnNumeroAntiguoDanadoSeRehusaAunqueNoSeEncuentre) {
    const QByteArray l1 = "427300900011300901", l2 = "427300100011300101", l3 = "011700042011300099";
    const QByteArray sano = l1 + l2 + l3;
    const QString formulas = QDir(programFolder()).filePath("FMemor8.dat");
    {
        QFile f(formulas);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("formulas del plan nuevo");
    }
    // The conversion of 2009, whose daily cash and company tables name the
    // numbers of the three records and those the table sends beside them.
    const QString r2009 = Ejercicio(2009);
    {
        db::Connection c(r2009, key());
        c.exec("INSERT INTO DelDia (Fecha, NCuenta1, NCuenta2) VALUES ('2009-03-01', '427300900', '011700900')");
    }
    openBavar().exec("INSERT INTO Vencimientos (IdVenc, NCuenta1, NCuenta2) VALUES (1.5, '427300900', '011700900'), "
                     "(2.5, '427300100', '011700100'), (3.5, '011700042', NULL)");
    auto convierte = [&] {
        yearend::ConvertirEjercicio(r2009, bavarPath(), Log(), key(), 2009, true, formulas);
        QStringList r;
        db::Statement q = openBavar().prepare("SELECT NCuenta1, NCuenta2 FROM Vencimientos ORDER BY IdVenc");
        while (q.step()) r << q.text(0) << q.text(1);
        db::Statement d = openYear(2009).prepare("SELECT NCuenta1, NCuenta2 FROM DelDia");
        while (d.step()) r << d.text(0) << d.text(1);
        return r;
    };
    // The closing of 2007 with balances on them into 2008, of the 2007 chart.
    const QString r2007 = Ejercicio(2007), r2008 = createYear(2008);
    for (const char* n : {"427300900", "011700900", "427300100", "011700100", "011700042"})
        addAccount(n, "Reservas", 2007);
    postEntry(QDate(2007, 5, 1),
              {Line("157000001", 300.25, 0), Line("427300900", 0, 10), Line("011700900", 0, 20),
               Line("427300100", 0, 143.50), Line("011700100", 0, 121.75), Line("011700042", 0, 5)},
              0, 2007);
    auto cierra = [&] {
        yearend::CerrarEjercicio(r2007, QDate(2007, 12, 31), key(), r2008, {2008, 0, true}, Log());
        QStringList r;
        db::Statement q = openYear(2008).prepare(
            "SELECT NCuenta || ' ' || printf('%.2f', Haber) FROM Diario WHERE Haber <> 0 ORDER BY NCuenta, Haber");
        while (q.step()) r << q.text(0);
        return r;
    };
    const Archivos base = Instantanea();
    // The program folder's files: the formula file, and no journal left.
    auto programa = [&] {
        Archivos r;
        const QDir d(programFolder());
        for (const QString& n : d.entryList(QDir::Files | QDir::Hidden)) r[n] = Bytes(d.filePath(n));
        return r;
    };

    // The sound log: every number where its record or the table puts it,
    // no two on one.
    Pon(sano);
    const QStringList convertido = convierte();
    EXPECT_EQ(convertido, (QStringList{"011300901", "011300900", "011300101", "011300100", "011300099", "",
                                       "011300901", "011300900"}));
    Restaura(base);
    Pon(sano);
    const QStringList cerrado = cierra();
    EXPECT_EQ(cerrado, (QStringList{"011300099 5.00", "011300100 121.75", "011300101 143.50", "011300900 20.00",
                                    "011300901 10.00"}));

    const struct {
        int registro;  // from 1
        int cifra;     // from 0, in its old number
        char como;
    } casos[] = {
        {1, 4, ' '}, {1, 4, 'X'}, {2, 8, ' '}, {2, 6, 'O'}, {3, 0, ' '}, {3, 8, 'l'},
    };
    for (const auto& c : casos) {
        QByteArray log = sano;
        const qsizetype i = qsizetype(c.registro - 1) * 18;
        log[i + c.cifra] = c.como;
        for (const bool cierre : {false, true}) {
            SCOPED_TRACE(QStringLiteral("record %1 as %2, %3")
                             .arg(c.registro)
                             .arg(QString::fromLatin1(log.mid(i, 18)), cierre ? "closing" : "conversion")
                             .toStdString());
            Restaura(base);
            Pon(log);
            const Archivos antes = Instantanea(), antesPrograma = programa();
            try {
                const QStringList r = cierre ? cierra() : convierte();
                ADD_FAILURE() << "not refused; read as " << r.join(u',').toStdString();
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()),
                          Danado(c.registro, log.mid(i, 9).constData(), log.mid(i + 9, 9).constData()));
            }
            EXPECT_TRUE(Instantanea() == antes);
            EXPECT_TRUE(programa() == antesPrograma);
        }
    }
}

// "Nuevo ejercicio" 2008 from 2007 with a log that its conversion would
// refuse: refused before anything is made, the main window left on 2007.
// A conversion that fails for another reason says the year was made.
TEST_F(TrasladosDanados, UnEjercicioNuevoQueNoSePuedeAdaptarNoSeCrea) {
    Ejercicio(2007);
    openBavar().exec("INSERT INTO Vencimientos (IdVenc, NCuenta1, NCuenta2) VALUES (1.5, '011300100', NULL)");
    Form1& f = Principal({"2024", "2007"});
    const Archivos base = Instantanea();
    auto crea = [&] {
        Form22& w = forms::form<Form22>();
        w.Option1->click();
        w.Text1->setText("2008");
        boxes.clear();
        w.Command1->click();
    };
    const struct {
        const char* que;
        QByteArray log;
        QString dice;
    } casos[] = {
        {"cut", (r1 + r2 + r3).left(53), Corto(53)},
        {"blank", r1 + "011300100         " + r3, Danado(2, "011300100", "         ")},
        // A number no table of the year names, the old number damaged.
        {"old number", r1 + r2 + "42730 005011300777", Danado(3, "42730 005", "011300777")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Restaura(base);
        Pon(c.log);
        const Archivos antes = Instantanea();
        crea();
        EXPECT_EQ(boxTexts(), QStringList{"Error: " + c.dice});
        EXPECT_TRUE(Instantanea() == antes);
        EXPECT_FALSE(QFile::exists(yearPath(2008)));
        EXPECT_EQ(f.Combo1->count(), 2);
        EXPECT_EQ(f.Combo1->text(), "2007");
        EXPECT_EQ(Module1::EjercicioActual, 2007);
        ASSERT_TRUE(forms::isLoaded<Form22>());
        EXPECT_EQ(forms::form<Form22>().Combo1->findText("2008"), -1);
        forms::unload<Form22>();
    }

    // The company tables refuse to be rewritten: the year stands, open
    // under the old chart, and the user is told so and how to convert it.
    Restaura(base);
    Pon(r1 + r2 + r3);
    openBavar().exec("CREATE TRIGGER falla BEFORE UPDATE ON Vencimientos BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END");
    crea();
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxTexts().back().startsWith("Error: Se ha creado el ejercicio 2008, que queda abierto con el plan "
                                             "anterior: no se ha podido adaptar al nuevo Plan General de Contabilidad."))
        << boxTexts().back().toStdString();
    EXPECT_TRUE(boxTexts().back().endsWith("Para adaptarlo, selecciónelo en Ejercicio, Seleccionar ejercicio."));
    EXPECT_EQ(f.Combo1->text(), "2008");
    {
        db::Connection c(yearPath(2008), key());
        EXPECT_FALSE(yearend::TienePlan2007(c));
    }
    forms::unload<Form22>();

    // A sound log: the year is made and converted, the log followed.
    Restaura(base);
    Pon(r1 + r2 + r3);
    f.Combo1->clear();
    Principal({"2024", "2007"});
    crea();
    EXPECT_FALSE(forms::isLoaded<Form22>()) << boxTexts().join(u'|').toStdString();
    EXPECT_EQ(f.Combo1->text(), "2008");
    EXPECT_EQ(openBavar().scalar("SELECT NCuenta1 FROM Vencimientos").toString(), "011400555");
}

// Closing 2007 into a 2008 still to be made, with a log whose record of a
// balance's number is damaged: refused before the year is made.
TEST_F(TrasladosDanados, ElCierreEnUnEjercicioNuevoNoLoCreaSiNoPuedeTraspasar) {
    Ejercicio(2007);
    addAccount("011300100", "Reservas especiales", 2007);
    postEntry(QDate(2007, 5, 1), {Line("157000001", 100, 0), Line("011300100", 0, 100)}, 0, 2007);
    Form1& f = Principal({"2024", "2007"});
    Module1::FinEjercicio = QDate(2007, 12, 31);
    Pon(r1 + "011300100         " + r3);
    const Archivos antes = Instantanea();
    Form23& d = forms::form<Form23>();
    d.Option3->click();
    d.Option2->click();
    d.Text2->setText("2008");
    answers = {msgbox::vbYes};
    d.Command1->click();
    EXPECT_EQ(boxTexts().back(), "Error: " + Danado(2, "011300100", "         "));
    EXPECT_TRUE(Instantanea() == antes);
    EXPECT_EQ(f.Combo1->text(), "2007");
    EXPECT_TRUE(forms::isLoaded<Form23>());

    // A sound log and balances that do not square: the year is made and
    // converted, the closing refused, and the user told both and how to go on.
    Pon(r1 + r2 + r3);
    openYear(2007).exec("UPDATE Mayor SET SaldoD = SaldoD + 1 WHERE NCuenta = '157000001'");
    boxes.clear();
    answers = {msgbox::vbYes};
    d.Command1->click();
    EXPECT_TRUE(boxTexts().back().startsWith("Error: Se ha creado el ejercicio 2008, pero no se ha cerrado este "
                                             "ejercicio: Los saldos del ejercicio no cuadran"))
        << boxTexts().back().toStdString();
    EXPECT_TRUE(QFile::exists(yearPath(2008)));
    EXPECT_EQ(f.Combo1->text(), "2007");
    EXPECT_GE(d.Combo1->findText("2008"), 0);
    EXPECT_TRUE(forms::isLoaded<Form23>());
}
