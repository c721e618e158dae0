// The conversion of a year from the 1990 chart to the 2007 chart.

#include "yearend/Adaptar.h"
#include "yearend/Ejercicios.h"
#include "yearend/Form22.h"
#include "yearend/Conversion.h"
#include "yearend/TablasPlan.h"
#include "yearend/Recuperacion.h"
#include "yearend/Traslados.h"

#include "companies/Form70.h"
#include "companies/Seleccion.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Vinculo.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "shell/DatabaseFiles.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"
#include "companies/ventana_fixture.h"
#include "platform/opjournal.h"
#include "support/Fixture.h"
#include "support/Mata.h"
#include "support/Paquete.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <map>

using testsupport::Line;

namespace {

// A file that cannot be opened gives the text "<missing>", so a log that is absent never compares
// equal to an empty one. Several tests depend on that difference.
QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A log record is the old number followed at once by the new one, without separator or line end:
// two numbers of nine digits, 18 bytes.
QByteArray Registro(const char* antigua, const char* nueva) { return QByteArray(antigua) + QByteArray(nueva); }

// Windows and modal drivers go at the end of each test.
class ConversionTest : public VentanaTest {
protected:
    // A year of the company made from the 1990 chart, open in Module1.
    QString Ejercicio1990(int anio) {
        const QString ruta = yearPath(anio);
        dbfiles::create(ruta, dbfiles::Kind::Year, key());
        db::Connection c(ruta, key());
        // The old chart is loaded for any year asked for, so a year from 2008 on counts as not yet
        // converted.
        dbfiles::loadGenericChart(c, 2007);
        c.execute("INSERT INTO Empresa (Nombre, FechaIni) VALUES (?, ?)", {kCompanyName, QString("%1-01-01").arg(anio)});
        // The year is also entered in the company's list of years, Selan.dat, besides having its
        // own database file.
        fichas::AnadeEjercicio(QDir(companyFolder()).filePath("Selan.dat"),
                               {QString::number(anio), kCompany.mid(3), kCompanyName});
        // AdaptarNuevoPlan takes no argument and works on the year that is current in Module1.
        Module1::EjercicioActual = anio;
        return ruta;
    }
    // The log lies in the company folder and not with a year, so the moves of 2009 are added
    // behind those of 2008.
    QString Log() const { return QDir(companyFolder()).filePath("Transnp.dat"); }

    // Subaccounts on accounts that move, with lines, VAT, cash and company rows.
    void Poblar(int anio) {
        // The first five accounts move to other groups. 0294 translates to itself and 0111 has no
        // translation, so the last two show what must stay as it is.
        for (const auto& [n, nombre] : std::vector<std::pair<QString, QString>>{
                 {"011300001", "Reservas especiales"},
                 {"011500001", "Reservas para acciones propias"},
                 {"011600001", "Reservas estatutarias de la sociedad"},
                 {"011700001", "Reservas voluntarias"},
                 {"427300005", "Anticipo"},
                 {"029400007", "Provisión"},
                 {"011100009", "Revalorización"}})
            addAccount(n, nombre, anio);
        const QDate d(anio, 3, 1);
        // Each entry balances, here 100 against 40 and 60. The moving accounts have different
        // amounts, so a total that ends up under the wrong number shows.
        postEntry(d, {Line("011300001", 100, 0), Line("011500001", 0, 40), Line("011600001", 0, 60)}, 0, anio);
        postEntry(d, {Line("011700001", 25.5, 0), Line("427300005", 0, 25.5)}, 0, anio);
        postEntry(d, {Line("029400007", 7, 0), Line("011100009", 3, 0), Line("157000001", 0, 10)}, 0, anio);
        postEntry(d, {Line("011500001", 12, 0), Line("157000001", 0, 12)}, 0, anio);
        db::Connection c = openYear(anio);
        c.exec("INSERT INTO DatosIVA (IdIVA, NCuenta, Base) VALUES (77, '011500001', 100)");
        // Ties the VAT row to the first line of the fourth entry, which is on 011500001 like the
        // VAT row itself.
        c.exec("UPDATE Diario SET IdIVA = 77 WHERE NAs = 4 AND NAp = 1");
        c.exec("INSERT INTO CliPro (NCuenta, NIF) VALUES ('011600001', 'B1')");
        c.exec("INSERT INTO TiposIVA (NCuenta, Porcentaje) VALUES ('427300005', 16)");
        // The rows cover a moving account in the second column, moving accounts in both columns
        // and an empty second column, which must stay null.
        c.exec("INSERT INTO DelDia (Fecha, NCuenta1, NCuenta2) VALUES ('2008-03-01', '157000001', '011500001'),"
               "('2008-03-02', '011700001', '427300005'), ('2008-03-03', '157000001', NULL)");
    }
    void PoblarEmpresa() {
        // These tables belong to the company and not to one year, so they are renumbered once,
        // with the first year converted. PoblarEmpresa gives them moving accounts, accounts that
        // stay, empty texts and nulls.
        db::Connection b = openBavar();
        // Null and empty account numbers appear side by side because the conversion must keep each
        // as it was, and lines without a moved account must keep their text unmarked.
        b.exec("INSERT INTO AsPredi (Codigo, Subcuenta, NCuenta, NCliPro) VALUES "
               "(1, 'Reservas estatutarias de la sociedad', '011600001', '011500001'),"
               "(1, 'VARIABLE', NULL, NULL), (1, 'Caja', '157000001', ''), (1, 'Vacía', '', NULL)");
        // Just the first of the two accounts moves, which shows that the columns are translated
        // independently.
        b.exec("INSERT INTO Inventario (NElemento, SubctaAmort, SubctaDota) VALUES (1, '011300001', '660000019')");
        b.exec("INSERT INTO Periodicos (Nombre, NCuenta) VALUES ('P', '011700001'), ('P', NULL)");
        b.exec("INSERT INTO Vencimientos (IdVenc, NCuenta1, NCuenta2) VALUES (1.5, '427300005', NULL)");
    }

    using Saldos = std::map<QString, std::pair<qint64, qint64>>;  // in cents
    // Debit and credit are kept apart, so amounts that changed sides would show even if the
    // balance were the same. Whole cents make the maps comparable without rounding trouble.
    static Saldos Mayor(db::Connection& c) {
        Saldos s;
        db::Statement q = c.prepare("SELECT NCuenta, SaldoD, SaldoH FROM Mayor");
        while (q.step()) s[q.text(0)] = {qRound64(q.real(1) * 100), qRound64(q.real(2) * 100)};
        return s;
    }
    // Gives the same shape as Mayor but adds up the entry lines, so one expected map serves for
    // both the ledger and the entries.
    static Saldos DiarioPorCuenta(db::Connection& c) {
        Saldos s;
        db::Statement q = c.prepare("SELECT NCuenta, SUM(Debe), SUM(Haber) FROM Diario GROUP BY NCuenta");
        while (q.step()) s[q.text(0)] = {qRound64(q.real(1) * 100), qRound64(q.real(2) * 100)};
        return s;
    }
    // Account numbers that a table names but Cuentas lacks.
    static QStringList Huerfanas(db::Connection& c, const QString& tabla, const QString& columna) {
        // Cuentas is named with main because the table examined may lie in the attached company
        // database. Null and empty numbers mean no account and are not counted as missing.
        QStringList r;
        db::Statement q = c.prepare(QString("SELECT DISTINCT %2 FROM %1 WHERE COALESCE(%2, '') <> '' AND %2 NOT IN "
                                            "(SELECT NCuenta FROM main.Cuentas)")
                                        .arg(tabla, columna));
        while (q.step()) r << q.text(0);
        return r;
    }
};

TEST_F(ConversionTest, TablesAreAsTheChartHasThem) {
    // The sizes pin the four tables, so a row lost or added by mistake is noticed even if no other
    // test uses it.
    EXPECT_EQ(yearend::Equivalencias().size(), 144u);
    EXPECT_EQ(yearend::GruposNuevos().size(), 51u);
    EXPECT_EQ(yearend::NombresGrupos().size(), 132u);
    EXPECT_EQ(yearend::GruposObsoletos().size(), 86u);
    EXPECT_EQ(yearend::GrupoEquivalente("0117"), "0113");
    EXPECT_EQ(yearend::GrupoEquivalente("5248"), "2249");
    // The area digit is part of the key: 5248 has a translation and 1248 has none, which gives an
    // empty text. So does a key of fewer than four digits.
    EXPECT_EQ(yearend::GrupoEquivalente("1248"), "");
    EXPECT_EQ(yearend::GrupoEquivalente("011"), "");
}

TEST_F(ConversionTest, TranslationReadsTheLogFirstThenTheTable) {
    // No log: the table alone, and an empty log is left.
    EXPECT_EQ(yearend::TraducirCuenta("011700042"), "011300042");
    // The lookup opens the log even when it finds nothing there, and that creates the file.
    EXPECT_TRUE(QFile::exists(Log()));
    EXPECT_EQ(QFile(Log()).size(), 0);

    QFile f(Log());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two records for the same old number and one that differs from them in the area digit alone,
    // to show which record is chosen.
    f.write(Registro("011700042", "011300099") + Registro("011700042", "011300077") + Registro("511700042", "011300055"));
    f.close();
    const struct {
        const char* dado;
        const char* esperado;
    } casos[] = {
        {"011700042", "011300099"},  // the first record wins
        {"011700043", "011300043"},  // another serial: the table, serial kept
        {"511700042", "011300055"},  // exact match, area digit included
        {"011300001", "011400001"},  // no chain, and a 2007 key that is an old key goes on
        {"427300005", "011300005"},  // area and account change together
        {"029400007", "029400007"},  // maps to itself
        {"124800001", "124800001"},  // 248 under an area the table does not list
        {"524800001", "224900001"},
    };
    // A number is translated one step and no further: 011700043 gives 011300043, although
    // 011300001 in its turn gives 011400001. A number that neither the log nor the table knows
    // comes back unchanged.
    for (const auto& c : casos) EXPECT_EQ(yearend::TraducirCuenta(c.dado), c.esperado) << c.dado;
}

// Groups 0113, 0115 and 0116 all go to 0114, and each wants serial 00001, so the later ones take
// 00002 and 00003. 0117 can have 011300001 because 0113 was emptied before it. The order of the
// moves therefore decides the new numbers, and the test pins both.
TEST_F(ConversionTest, ChoosingAnOldChartYearConvertsItWithNothingLost) {
    const QString ruta = Ejercicio1990(2008);
    Poblar(2008);
    PoblarEmpresa();
    {
        QFile f(Log());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The conversion must add its own records after this one and leave it in place.
        f.write(Registro("999900001", "888800001"));  // an earlier conversion's record
    }
    {
        // The formula file of the new chart lies in the program folder; the conversion has to copy
        // it to the company folder.
        QFile f(QDir(programFolder()).filePath("FMemor8.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("formulas");
    }
    db::Connection antes(ruta, key());
    // Totals are read before the conversion, as they are the only measure of whether anything got
    // lost. The connection is closed again before the conversion works on the file.
    const Saldos mayorAntes = Mayor(antes);
    const qint64 lineas = antes.scalar("SELECT COUNT(*) FROM Diario").toLongLong();
    antes.close();

    // One answer is enough: the first box asks and the second only informs.
    answers = {msgbox::vbYes};
    const vinculo::Vinculo antesDeAdaptar;  // subaccounts renumbered under an open window
    EXPECT_TRUE(yearend::AdaptarNuevoPlan());
    // A link taken before the conversion must have lapsed, so that a window which still holds old
    // account numbers can notice it.
    EXPECT_FALSE(antesDeAdaptar.Vigente());

    ASSERT_EQ(boxes.size(), 2u);
    // No company was chosen through the chooser in this test, so its name is blank between "de"
    // and the comma. The chooser test checks the same text with the name.
    EXPECT_EQ(boxes[0].text, "Se va a adaptar la contabilidad de , Ejercicio de 2008, al nuevo Plan General de "
                             "Contabilidad para PYMES. Tras realizar el proceso deberá realizar algunos ajustes "
                             "manualmente. Sería conveniente que dispusiese de copia de seguridad de los datos. Desea "
                             "continuar?");
    EXPECT_EQ(boxes[0].style, msgbox::vbYesNo | msgbox::vbQuestion);
    EXPECT_TRUE(boxes[1].text.startsWith("Se ha concluido el proceso de adaptación"));
    EXPECT_TRUE(boxes[1].text.endsWith("para verificar que todo esté correcto."));
    EXPECT_EQ(boxes[1].style, msgbox::vbInformation);
    // The copy in the company folder has the same content as the file put in the program folder
    // above.
    EXPECT_EQ(Bytes(QDir(companyFolder()).filePath("FMemor8.dat")), "formulas");

    // The log: the earlier record, then the moves in the order made.
    EXPECT_EQ(Bytes(Log()), Registro("999900001", "888800001") + Registro("011300001", "011400001") +
                                Registro("011500001", "011400002") + Registro("011600001", "011400003") +
                                Registro("011700001", "011300001") + Registro("427300005", "011300005"));

    db::Connection c(ruta, key());
    // With the company database attached, one connection can check both files and look for
    // accounts missing from Cuentas across them.
    c.attach(bavarPath(), key(), "emp");
    EXPECT_TRUE(yearend::TienePlan2007(c));
    EXPECT_EQ(c.scalar("SELECT Grupo FROM Grupos WHERE NGrupo = '5219'").toString(), "OTRO INMOVILIZADO MATERIAL");
    EXPECT_EQ(c.scalar("SELECT Grupo FROM Grupos WHERE NGrupo = '4558'").toString(), "SOCIOS POR DESEMBOLSOS EXIGIDOS");
    EXPECT_EQ(c.scalar("SELECT length(Grupo) FROM Grupos WHERE NGrupo = '0294'").toInt(), 60);
    // The old groups are deleted once they are empty of subaccounts.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Grupos WHERE NGrupo IN ('0115', '0116', '0117', '4273', '2248', '5248')")
                  .toInt(),
              0);
    // 0111 has no translation and still holds a subaccount: it stays.
    EXPECT_TRUE(c.scalar("SELECT 1 FROM Grupos WHERE NGrupo = '0111'").isValid());
    EXPECT_FALSE(c.scalar("SELECT 1 FROM Grupos WHERE NGrupo = '2558'").isValid());

    // Names marked, the self-mapped one left alone.
    const std::map<QString, QString> nombres{{"011400001", "(*) Reservas especiales"},
                                             {"011400003", "(*) Reservas estatutarias de l"},
                                             {"011300001", "(*) Reservas voluntarias"},
                                             {"029400007", "Provisión"},
                                             {"011100009", "Revalorización"}};
    // The mark "(*) " takes 4 of 30 characters, so 26 of the old name remain: "Reservas
    // estatutarias de la sociedad" ends at "de l". The group stored with each account must be the
    // first four digits of its new number.
    for (const auto& [n, nombre] : nombres)
        EXPECT_EQ(c.scalar("SELECT Cuenta || '/' || NGrupo FROM Cuentas WHERE NCuenta = ?", {n}).toString(),
                  nombre + "/" + n.left(4));

    // Same totals per account once each old number is mapped; no line lost.
    const std::map<QString, QString> a{{"011300001", "011400001"}, {"011500001", "011400002"},
                                       {"011600001", "011400003"}, {"011700001", "011300001"},
                                       {"427300005", "011300005"}};
    Saldos esperado;
    // Builds a new map and does not rename inside the old one, because 011300001 is both an old
    // number and a new one. If two accounts ended under one number, the totals would no longer
    // agree.
    for (const auto& [n, s] : mayorAntes) esperado[a.count(n) ? a.at(n) : n] = s;
    EXPECT_EQ(Mayor(c), esperado);
    // Ledger and entries are checked against the same map, so a move made in one and forgotten in
    // the other is found.
    EXPECT_EQ(DiarioPorCuenta(c), esperado);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Diario").toLongLong(), lineas);
    // The VAT, customer, tax rate and cash tables hold account numbers of their own and must
    // follow the same moves as the entries.
    EXPECT_EQ(c.scalar("SELECT NCuenta FROM DatosIVA WHERE IdIVA = 77").toString(), "011400002");
    EXPECT_EQ(c.scalar("SELECT NCuenta FROM CliPro").toString(), "011400003");
    EXPECT_EQ(c.scalar("SELECT Porcentaje FROM TiposIVA WHERE NCuenta = '011300005'").toDouble(), 16);
    // In the first row 011500001 became 011400002, in the second both numbers changed, and in the
    // third the null is still null and shows as "-".
    EXPECT_EQ(c.scalar("SELECT group_concat(NCuenta1 || '>' || COALESCE(NCuenta2, '-'), ' ') FROM DelDia").toString(),
              "157000001>011400002 011300001>011300005 157000001>-");

    // The company tables, marked as done.
    EXPECT_EQ(c.scalar("SELECT group_concat(COALESCE(NCuenta, '-') || ':' || COALESCE(NCliPro, '-') || ':' || "
                       "Subcuenta, '|') FROM emp.AsPredi")
                  .toString(),
              "011400003:011400002:(*) Reservas estatutarias de l|-:-:VARIABLE|157000001::Caja|:-:Vacía");
    // The first account followed its move and the second, which has none, is unchanged.
    EXPECT_EQ(c.scalar("SELECT SubctaAmort || ' ' || SubctaDota FROM emp.Inventario").toString(), "011400001 660000019");
    EXPECT_EQ(c.scalar("SELECT group_concat(COALESCE(NCuenta, '-')) FROM emp.Periodicos").toString(), "011300001,-");
    EXPECT_EQ(c.scalar("SELECT NCuenta1 || COALESCE(NCuenta2, '-') FROM emp.Vencimientos").toString(), "011300005-");
    // This row marks the company tables as converted. A later year finds it and leaves them alone,
    // since a second pass would move numbers such as 011300001 once more.
    EXPECT_EQ(c.scalar("SELECT Ejercicio FROM emp.Adaptaciones WHERE Plan = 2007").toInt(), 2008);

    // Every table names only subaccounts that exist.
    for (const auto& [t, col] : std::vector<std::pair<QString, QString>>{
             {"Diario", "NCuenta"}, {"Mayor", "NCuenta"}, {"DatosIVA", "NCuenta"}, {"CliPro", "NCuenta"},
             {"TiposIVA", "NCuenta"}, {"DelDia", "NCuenta1"}, {"DelDia", "NCuenta2"}, {"emp.AsPredi", "NCuenta"},
             {"emp.AsPredi", "NCliPro"}, {"emp.Inventario", "SubctaAmort"}, {"emp.Periodicos", "NCuenta"},
             {"emp.Vencimientos", "NCuenta1"}})
        EXPECT_EQ(Huerfanas(c, t, col), QStringList()) << t.toStdString() << "." << col.toStdString();
    // The old groups were deleted, so an account still pointing to one of them would be left
    // without its group.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Cuentas WHERE NGrupo NOT IN (SELECT NGrupo FROM Grupos)").toInt(), 0);
    c.close();

    // Converted: chosen again, nothing is asked.
    boxes.clear();
    // The call returns true without a question, because the year already has the new chart.
    EXPECT_TRUE(yearend::AdaptarNuevoPlan());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ConversionTest, AFailingStepLeavesEveryFileAsItWasAndIsOfferedAgain) {
    const QString ruta = Ejercicio1990(2008);
    Poblar(2008);
    PoblarEmpresa();
    {
        QFile f(Log());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Registro("999900001", "888800001"));
        db::Connection c(ruta, key());
        // The fifth step, the deletion of the old accounts, fails.
        c.exec("CREATE TRIGGER falla BEFORE DELETE ON Grupos BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END");
    }
    // Read after the trigger is in the file, so the comparison covers the conversion alone. The
    // year, the company database and the log must all return to these bytes.
    const QByteArray anio = Bytes(ruta), bavar = Bytes(bavarPath()), log = Bytes(Log());

    answers = {msgbox::vbYes};
    try {
        yearend::AdaptarNuevoPlan();
        ADD_FAILURE() << "no failure";
    } catch (const db::Error& e) {
        // The error of the failed step reaches the caller with its own text.
        EXPECT_TRUE(e.message().contains("fallo provocado"));
    }
    EXPECT_EQ(boxes.size(), 1u);  // the question, no closing message
    EXPECT_EQ(Bytes(ruta), anio);
    EXPECT_EQ(Bytes(bavarPath()), bavar);
    EXPECT_EQ(Bytes(Log()), log);
    // Hidden files are listed too, so a new log prepared beside the old one and left behind after
    // the failure would be found.
    EXPECT_EQ(QDir(companyFolder()).entryList({"*Transnp*"}, QDir::Files | QDir::Hidden), QStringList{"Transnp.dat"});

    {
        db::Connection c(ruta, key());
        // With the trigger gone, the same year goes through. The question is asked again because
        // the failed attempt left no sign of a conversion.
        c.exec("DROP TRIGGER falla");
    }
    boxes.clear();
    answers = {msgbox::vbYes};
    EXPECT_TRUE(yearend::AdaptarNuevoPlan());
    ASSERT_EQ(boxes.size(), 2u);
    db::Connection c(ruta, key());
    EXPECT_TRUE(yearend::TienePlan2007(c));
}

TEST_F(ConversionTest, ASecondConvertedYearLeavesTheCompanyTablesAlone) {
    Ejercicio1990(2008);
    Poblar(2008);
    PoblarEmpresa();
    answers = {msgbox::vbYes};
    ASSERT_TRUE(yearend::AdaptarNuevoPlan());
    // Joins the account columns of the four company tables into one text, so a change in any of
    // the listed columns shows in a single comparison.
    const auto empresa = [&] {
        db::Connection b = openBavar();
        return b.scalar("SELECT group_concat(COALESCE(NCuenta, '-') || COALESCE(NCliPro, '-') || Subcuenta) FROM AsPredi")
                   .toString() +
               b.scalar("SELECT SubctaAmort FROM Inventario").toString() +
               b.scalar("SELECT group_concat(COALESCE(NCuenta, '-')) FROM Periodicos").toString() +
               b.scalar("SELECT NCuenta1 FROM Vencimientos").toString();
    };
    const QString tras2008 = empresa();
    const QByteArray log2008 = Bytes(Log());

    // 2009 keeps 0114 00001 under the old chart, so its 0113 00001 takes
    // another serial than 2008's did.
    const QString ruta = Ejercicio1990(2009);
    // 011400001 is already taken in 2009, so the old 011300001 has to become 011400002, while in
    // 2008 it became 011400001.
    addAccount("011300001", "Reservas especiales", 2009);
    addAccount("011400001", "Reservas sociedad dominante", 2009);
    postEntry(QDate(2009, 2, 1), {Line("011300001", 5, 0), Line("157000001", 0, 5)}, 0, 2009);
    {
        db::Connection c = openYear(2009);
        // A cash line on the account that moves, to see which of the two different moves it
        // follows.
        c.exec("INSERT INTO DelDia (Fecha, NCuenta1, NCuenta2) VALUES ('2009-02-01', '157000001', '011300001')");
    }
    boxes.clear();
    answers = {msgbox::vbYes};
    ASSERT_TRUE(yearend::AdaptarNuevoPlan());
    // The accounts named in the company tables were settled by 2008. Applying the moves of 2009 to
    // them would change 011300001, which is now a new number.
    EXPECT_EQ(empresa(), tras2008);
    // The log grows by this year's one move and now has two records with the old number 011300001.
    EXPECT_EQ(Bytes(Log()), log2008 + Registro("011300001", "011400002"));
    // The first record for 011300001 is that of 2008 and leads to 011400001, and TraducirCuenta
    // takes the first it finds. The conversion must therefore use the moves it has just made for
    // the year's own tables.
    db::Connection c(ruta, key());
    // The daily cash follows this year's move, not the earlier record.
    EXPECT_EQ(c.scalar("SELECT NCuenta2 FROM DelDia").toString(), "011400002");
    // The amount 5 picks out the one debit line posted above.
    EXPECT_EQ(c.scalar("SELECT NCuenta FROM Diario WHERE Debe = 5").toString(), "011400002");
}

TEST_F(ConversionTest, WhenNothingIsToBeConverted) {
    // Before 2008 nothing happens, not even the subaccount check.
    {
        db::Connection c = openYear();
        // Takes away an account that the check would restore, so that its absence shows whether
        // the check has run.
        c.exec("DELETE FROM Cuentas WHERE NCuenta = '012100104'");
    }
    // The year number alone decides here: 2007 is below the limit, so the database of kYear is not
    // looked at. The current year is put back afterwards for the second half of the test.
    Module1::EjercicioActual = 2007;
    EXPECT_TRUE(yearend::AdaptarNuevoPlan());
    Module1::EjercicioActual = kYear;
    {
        db::Connection c = openYear();
        EXPECT_FALSE(c.scalar("SELECT 1 FROM Cuentas WHERE NCuenta = '012100104'").isValid());
    }
    // A converted year gets the subaccount silently.
    EXPECT_TRUE(yearend::AdaptarNuevoPlan());
    EXPECT_TRUE(boxes.empty());
    // The same call with the current year restored adds the missing account with its usual name
    // and shows no box.
    db::Connection c = openYear();
    EXPECT_EQ(c.scalar("SELECT Cuenta FROM Cuentas WHERE NCuenta = '012100104'").toString(),
              "Res.negativos años anteriores");
}

TEST_F(ConversionTest, RefusingLeavesTheYearAsItWas) {
    const QString ruta = Ejercicio1990(2008);
    Poblar(2008);
    const QByteArray antes = Bytes(ruta);
    // With the answer no, the call returns false so that the caller knows the year still has the
    // old chart.
    answers = {msgbox::vbNo};
    EXPECT_FALSE(yearend::AdaptarNuevoPlan());
    EXPECT_EQ(Bytes(ruta), antes);
    // Not even an empty log may appear, so the question has to come before the log is opened.
    EXPECT_FALSE(QFile::exists(Log()));
}

TEST_F(ConversionTest, ANewYearIsToldAndConvertedWithoutItsDailyCash) {
    const QString ruta = Ejercicio1990(2008);
    addAccount("011700001", "Reservas voluntarias", 2008);
    {
        db::Connection c(ruta, key());
        // A cash line on an account that moves, so that a conversion which touched it would show.
        c.exec("INSERT INTO DelDia (Fecha, NCuenta1, NCuenta2) VALUES ('2008-01-01', '157000001', '011700001')");
    }
    // When the year is made the user is informed and not asked: no answer is prepared, and the
    // first box has the information style.
    yearend::AdaptarNuevoPlanAlCrear();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].style, msgbox::vbInformation);
    EXPECT_TRUE(boxes[0].text.endsWith("deberá realizar algunos ajustes manualmente."));
    EXPECT_TRUE(boxes[1].text.endsWith("en Gestión de Grupos y Cuentas, del menú Gestión Contable."));
    db::Connection c(ruta, key());
    EXPECT_TRUE(c.scalar("SELECT 1 FROM Cuentas WHERE NCuenta = '011300001'").isValid());
    // The account itself has moved to 011300001, but the cash line keeps its old number 011700001,
    // unlike when an existing year is chosen.
    EXPECT_EQ(c.scalar("SELECT NCuenta2 FROM DelDia").toString(), "011700001");
}

TEST_F(ConversionTest, AnEmptyChartMovesNothingAndWritesNoLog) {
    const QString ruta = Ejercicio1990(2008);
    db::Connection c(ruta, key());
    // Leaves no subaccounts to go through, so there is no number to look up and no reason to open
    // the log.
    c.exec("DELETE FROM TiposIVA; DELETE FROM Cuentas");
    yearend::RegistroTraslados log(Log());
    db::Transaction t(c);
    // Called directly and not through ConvertirEjercicio, to see this pass by itself. It returns
    // no moves and leaves none pending for the log.
    EXPECT_TRUE(yearend::ReasignarSubcuentas(c, log).empty());
    EXPECT_TRUE(log.pendientes().empty());
    EXPECT_FALSE(QFile::exists(Log()));
}

// The conversion opens the log as the translation does: where nothing moves
// an empty one is left, unless no pass had a number to look up.
TEST_F(ConversionTest, AConversionThatMovesNothingLeavesAnEmptyLog) {
    // The three cases differ in whether some pass has a number to look up, and queda says whether
    // the file must exist afterwards.
    const struct {
        const char* caso;
        bool conCuentas;  // the chart's own subaccounts, none of which moves
        bool conCaja;     // a daily cash line
        bool queda;
    } casos[] = {
        {"subaccounts that stay", true, false, true},
        {"only a cash line", false, true, true},
        {"nothing to look up", false, false, false},
    };
    // Each case gets a year of its own, 2008, 2009 and 2010, so that it starts from a fresh
    // database with the old chart.
    int anio = 2008;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // The years share one log, so the file left by the case before has to go or the last case
        // would find it.
        QFile::remove(Log());
        const QString ruta = Ejercicio1990(anio);
        {
            db::Connection c(ruta, key());
            if (!k.conCuentas) c.exec("DELETE FROM TiposIVA; DELETE FROM CliPro; DELETE FROM Cuentas");
            if (k.conCaja)
                c.exec("INSERT INTO DelDia (Fecha, NCuenta1, NCuenta2) VALUES ('2008-03-01', '157000001', '443000004')");
        }
        const yearend::ResultadoConversion r = yearend::ConvertirEjercicio(ruta, bavarPath(), Log(), key(), anio, true);
        EXPECT_TRUE(r.traslados.empty());
        // Both sides depend on Bytes telling an empty file from a missing one.
        EXPECT_EQ(Bytes(Log()), k.queda ? QByteArray() : QByteArray("<missing>"));
        // Nothing with the log's name may be left beside it, hidden files included.
        EXPECT_EQ(QDir(companyFolder()).entryList({"*Transnp*"}, QDir::Files | QDir::Hidden),
                  k.queda ? QStringList{"Transnp.dat"} : QStringList());
        db::Connection c(ruta, key());
        EXPECT_TRUE(yearend::TienePlan2007(c));
        ++anio;
    }
}

// The company chooser asks, converts and refills the board; refusing ends
// the program.
class ConversionElegirTest : public ConversionTest {
protected:
    int Elegir(int anio) {
        // The chooser is modal and blocks until it is closed, so the driver is installed first and
        // works the window from inside. Windows of other types are left alone.
        window::setModalDriver([anio](QWidget* w) {
            auto* f = qobject_cast<Form70*>(w);
            if (!f) return;
            // The years are read from column 2, starting at row 2. The matching row is made
            // current before the button is pressed, because the button acts on the current row.
            for (int r = 2; r < f->MSFlexGrid1->Rows(); ++r)
                if (f->MSFlexGrid1->TextMatrix(r, 2).trimmed() == QString::number(anio)) f->MSFlexGrid1->setRow(r);
            f->Command1->click();
        });
        // Returns the chooser's own result, which the test expects to be 1 when the year was
        // converted and 0 when the user refused.
        return companies::ElegirEmpresa();
    }
};

TEST_F(ConversionElegirTest, TheChooserConvertsOrEndsTheProgram) {
    const QString ruta = Ejercicio1990(2008);
    Poblar(2008);
    Form1& main = forms::form<Form1>();
    int llenadas = 0;
    // Counts a refill only when the year already has the new chart, so a count of 1 also shows
    // that the refill came after the conversion and not before.
    main.LlenarImagenes = [&] {
        db::Connection c(ruta, key());
        if (yearend::TienePlan2007(c)) ++llenadas;
    };

    answers = {msgbox::vbNo};
    // After a refusal the result is 0 and the board is not filled.
    EXPECT_EQ(Elegir(2008), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Se va a adaptar la contabilidad de " + kCompanyName + ", Ejercicio de 2008,"));
    EXPECT_EQ(llenadas, 0);

    boxes.clear();
    answers = {msgbox::vbYes};
    EXPECT_EQ(Elegir(2008), 1);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(llenadas, 1);
    db::Connection c(ruta, key());
    EXPECT_TRUE(yearend::TienePlan2007(c));
}

// A kill at any step of a conversion, then the next start: the year is
// converted and the log has its moves and the company the new chart's
// formula file, or the year keeps the old chart and both files are as they
// were; never a converted year with the old log or the old formulas.
TEST_F(ConversionTest, AKillAtAnyStepLeavesTheLogWithItsYearAfterTheNextStart) {
    // The recovery steps of this module have to be registered before opjournal::Recover can finish
    // or undo its conversions.
    yearend::RegistraRecuperaciones();
    const QString ruta = Ejercicio1990(2008);
    Poblar(2008);
    PoblarEmpresa();
    testsupport::EscribeArchivo(Log(), Registro("999900001", "888800001"));
    const QString formulas = QDir(programFolder()).filePath("FMemor8.dat");
    const QString formulasEmpresa = QDir(companyFolder()).filePath("FMemor8.dat");
    testsupport::EscribeArchivo(formulas, "formulas del plan nuevo");
    testsupport::EscribeArchivo(formulasEmpresa, "formulas de antes");
    // Covers the year, the company database, the log and the company's formula file, which are the
    // files a conversion changes. All four go back to this state before each kill.
    const std::map<QString, QByteArray> antes{{ruta, Bytes(ruta)},
                                              {bavarPath(), Bytes(bavarPath())},
                                              {Log(), Bytes(Log())},
                                              {formulasEmpresa, Bytes(formulasEmpresa)}};
    // Hidden files and rollback journals are removed before the contents are written back. A
    // journal left from the last kill could otherwise be applied by SQLite to the restored
    // database.
    auto pon = [&] {
        for (const QString& n : QDir(companyFolder()).entryList(QDir::Files | QDir::Hidden))
            if (n.startsWith(u'.') || n.endsWith("-journal")) QFile::remove(QDir(companyFolder()).filePath(n));
        for (const auto& [r, b] : antes) testsupport::EscribeArchivo(r, b);
    };
    auto convierte = [&] { yearend::ConvertirEjercicio(ruta, bavarPath(), Log(), key(), 2008, true, formulas); };
    // Runs the conversion to its end and collects the names of the steps it passes. What the files
    // hold right after this is therefore the finished state that later kills are compared with.
    const QStringList pasos = testsupport::Pasos(convierte);
    const QByteArray logDespues = Bytes(Log());
    ASSERT_EQ(Bytes(formulasEmpresa), "formulas del plan nuevo");
    // The log must have grown, or the comparisons below could not tell the old log from the new
    // one.
    ASSERT_GT(logDespues.size(), antes.at(Log()).size());
    const int confirmar = int(pasos.indexOf("conversion:confirmar"));
    // indexOf gives -1 for a name it does not find, and then each kill would count as coming after
    // the commit.
    ASSERT_GE(confirmar, 0);
    ASSERT_TRUE(pasos.contains("conversion:registro"));
    // The folder's files but the rollback journals SQLite keeps for itself.
    auto archivos = [&] {
        // Hidden files stay in the list because files left over from an unfinished operation may
        // be hidden.
        QStringList r;
        for (const QString& n : QDir(companyFolder()).entryList(QDir::Files | QDir::Hidden))
            if (!n.endsWith("-journal")) r << n;
        return r;
    };
    // Taken after the complete run. Since the log and the formula file existed before it too, the
    // same list must result whether the conversion is finished or undone.
    const QStringList nombres = archivos();

    for (int i = 0; i < pasos.size(); ++i) {
        SCOPED_TRACE(pasos.at(i).toStdString());
        pon();
        // Kills a run of the conversion at the named step; the Recover call that follows stands
        // for the next start of the program.
        ASSERT_TRUE(testsupport::MataEn(pasos.at(i), convierte));
        const opjournal::Outcome r = opjournal::Recover({programFolder()});
        EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(u'\n').toStdString();
        // A kill at the commit step itself still comes before the commit, so the old state is
        // expected there. From the next step on the conversion counts as made.
        const bool hecha = i > confirmar;
        db::Connection c(ruta, key());
        EXPECT_EQ(yearend::TienePlan2007(c), hecha);
        EXPECT_EQ(Bytes(Log()), hecha ? logDespues : antes.at(Log()));
        EXPECT_EQ(Bytes(formulasEmpresa), hecha ? "formulas del plan nuevo" : "formulas de antes");
        // Every subaccount the log moved is in the year under its new number.
        if (hecha) {
            // Both sides count the moves: accounts whose name has the mark, and the bytes added to
            // the log divided by the length of a record. Five moves make 90 bytes.
            EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Cuentas WHERE Cuenta LIKE '(*) %'").toInt(),
                      (logDespues.size() - antes.at(Log()).size()) / yearend::RegistroTraslados::kLongitud);
        }
        c.attach(bavarPath(), key(), "emp");
        // The mark in the company database must appear together with the converted year, or
        // another year's conversion would wrongly skip or repeat those tables.
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM emp.Adaptaciones").toInt(), hecha ? 1 : 0);
        EXPECT_EQ(archivos(), nombres);
        // Said when the kill came after the new log was on disk.
        for (const QString& t : r.done)
            EXPECT_TRUE(t.startsWith(hecha ? "Se ha completado la adaptación al nuevo Plan General de Contabilidad del "
                                             "ejercicio 2008 de Emp001"
                                           : "La adaptación al nuevo Plan General de Contabilidad del ejercicio 2008 de "
                                             "Emp001 no llegó a terminar"))
                << t.toStdString();
        if (i == confirmar + 1) {
            // At this step neither the log nor the formula file is in place yet, so the recovery
            // puts both there and its message names both.
            EXPECT_EQ(r.done.join(u'|').toStdString(),
                      "Se ha completado la adaptación al nuevo Plan General de Contabilidad del ejercicio 2008 de "
                      "Emp001: el registro de subcuentas trasladadas (Transnp.dat) tiene ya los traslados que hizo y "
                      "el archivo de fórmulas de la memoria (FMemor8.dat) es ya el del nuevo plan.");
        }
    }
}

// The empty log of a conversion that moves nothing goes with the year as
// the moves do: after a kill and the next start it is there exactly when
// the year is converted.
TEST_F(ConversionTest, AKillLeavesTheEmptyLogOnlyWithItsConvertedYear) {
    yearend::RegistraRecuperaciones();
    const QString ruta = Ejercicio1990(2008);
    // There is no log to save here; having none is part of the starting state.
    const QByteArray anio = Bytes(ruta), bavar = Bytes(bavarPath());
    auto pon = [&] {
        for (const QString& n : QDir(companyFolder()).entryList(QDir::Files | QDir::Hidden))
            if (n.startsWith(u'.') || n.endsWith("-journal")) QFile::remove(QDir(companyFolder()).filePath(n));
        // The log must be removed and not just emptied, because an empty file is the very result
        // that the test looks for.
        QFile::remove(Log());
        testsupport::EscribeArchivo(ruta, anio);
        testsupport::EscribeArchivo(bavarPath(), bavar);
    };
    auto convierte = [&] { yearend::ConvertirEjercicio(ruta, bavarPath(), Log(), key(), 2008, true); };
    const QStringList pasos = testsupport::Pasos(convierte);
    // The complete run has left an empty file, which Bytes tells from a missing one, so later
    // comparisons with an empty array have a meaning.
    ASSERT_EQ(Bytes(Log()), QByteArray());
    const int confirmar = int(pasos.indexOf("conversion:confirmar"));
    ASSERT_GE(confirmar, 0);
    ASSERT_TRUE(pasos.contains("conversion:registro"));
    for (int i = 0; i < pasos.size(); ++i) {
        SCOPED_TRACE(pasos.at(i).toStdString());
        pon();
        ASSERT_TRUE(testsupport::MataEn(pasos.at(i), convierte));
        const opjournal::Outcome r = opjournal::Recover({programFolder()});
        EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(u'\n').toStdString();
        // The same limit as in the test with moves: a kill at the commit step leaves the old
        // chart, and one after it the new chart.
        const bool hecha = i > confirmar;
        db::Connection c(ruta, key());
        EXPECT_EQ(yearend::TienePlan2007(c), hecha);
        EXPECT_EQ(Bytes(Log()), hecha ? QByteArray() : QByteArray("<missing>"));
        // Said when the kill came after the new log was on disk: that it
        // moved nothing.
        if (i == confirmar + 1) {
            // No formula file was passed to this conversion, so the message speaks of the log
            // alone and says that it has no moves.
            EXPECT_EQ(r.done.join(u'|').toStdString(),
                      "Se ha completado la adaptación al nuevo Plan General de Contabilidad del ejercicio 2008 de "
                      "Emp001: el registro de subcuentas trasladadas (Transnp.dat) está ya en la carpeta de la "
                      "empresa, sin traslados, pues no se trasladó ninguna subcuenta.");
        }
        // Looks for hidden files that the operation or its recovery left behind. Journals that
        // SQLite keeps are not counted.
        QStringList ocultos;
        for (const QString& n : QDir(companyFolder()).entryList(QDir::Files | QDir::Hidden))
            if (n.startsWith(u'.') && !n.endsWith("-journal")) ocultos << n;
        EXPECT_EQ(ocultos, QStringList());
    }
}

}  // namespace

// "Nuevo ejercicio" 2008 from 2007 whose conversion is committed but whose
// formula file cannot take the place of the company's: the year is made and
// converted, its log written, and the user told so, with what is left; the
// next start puts the formula file in place.
TEST_F(ConversionTest, ANewYearConvertedWithoutItsFormulaFileSaysWhatStands) {
    yearend::RegistraRecuperaciones();
    // The year that exists is 2007. The year 2008 will be made from it by the form, with the
    // accounts that Poblar puts there.
    Ejercicio1990(2007);
    Poblar(2007);
    PoblarEmpresa();
    testsupport::EscribeArchivo(QDir(programFolder()).filePath("FMemor8.dat"), "formulas del plan nuevo");
    // A folder where the company's formula file goes: nothing replaces it.
    const QString formulasEmpresa = QDir(companyFolder()).filePath("FMemor8.dat");
    // The folder has another one inside it, so it is not empty and a file cannot be renamed over
    // it. That makes the last step fail after the databases have been committed.
    ASSERT_TRUE(QDir().mkpath(QDir(formulasEmpresa).filePath("dentro")));
    Form1& f = forms::form<Form1>();
    // The main window's list of years is set by hand, with 2007 as the open year from which the
    // new one is made.
    f.Combo1->clear();
    f.Combo1->addItems({"2007"});
    f.Combo1->setText("2007");
    // Fills in the form and presses its button as a user would. The boxes are cleared just before
    // the click, so those counted afterwards come from this creation alone.
    auto crea = [&](const char* anio) {
        Form22& w = forms::form<Form22>();
        w.Option1->click();
        w.Text1->setText(anio);
        boxes.clear();
        w.Command1->click();
    };
    crea("2008");
    // Three boxes: the notice that the conversion begins, its normal end, and the error about the
    // formula file.
    ASSERT_EQ(boxes.size(), 3u) << boxTexts().join(u'|').toStdString();
    EXPECT_TRUE(boxes[0].text.startsWith("Se va a adaptar la contabilidad de")) << boxes[0].text.toStdString();
    // The conversion's own end, since it stands.
    EXPECT_TRUE(boxes[1].text.startsWith("Se ha concluido el proceso de adaptación de esta contabilidad"));
    EXPECT_TRUE(boxes[1].text.endsWith("en Gestión de Grupos y Cuentas, del menú Gestión Contable."));
    EXPECT_EQ(boxes[1].style, msgbox::vbInformation);
    const QString dicho = boxes[2].text;
    EXPECT_TRUE(dicho.startsWith("Error: Se ha creado el ejercicio 2008, se ha adaptado al nuevo Plan General de "
                                 "Contabilidad y se ha escrito su registro de subcuentas trasladadas (Transnp.dat), "
                                 "pero no se ha podido poner en la carpeta de la empresa el archivo de fórmulas de la "
                                 "memoria del nuevo plan (FMemor8.dat): No se pudo poner "))
        << dicho.toStdString();
    // The message ends with what the user has to do, since the rest is finished at the next start.
    EXPECT_TRUE(dicho.endsWith(". El programa lo pondrá la próxima vez que se abra: ciérrelo y vuelva a abrirlo antes "
                               "de empezar otra operación."))
        << dicho.toStdString();
    // The year has been converted, so the text must not speak of the earlier chart as if it still
    // stood.
    EXPECT_FALSE(dicho.contains("plan anterior"));

    // What it says stands: the year made, open, converted, its log written.
    EXPECT_EQ(f.Combo1->text(), "2008");
    // The new year is the one open in the main window and the last in the company's list.
    EXPECT_EQ(yearend::EjerciciosDe(companyFolder()).last(), "2008");
    {
        db::Connection c(yearPath(2008), key());
        EXPECT_TRUE(yearend::TienePlan2007(c));
        EXPECT_EQ(c.scalar("SELECT Cuenta FROM Cuentas WHERE NCuenta = '011300005'").toString(), "(*) Anticipo");
    }
    // The same five moves as in a year that was chosen for conversion, since 2008 took its
    // accounts from 2007.
    EXPECT_EQ(Bytes(Log()), Registro("011300001", "011400001") + Registro("011500001", "011400002") +
                                Registro("011600001", "011400003") + Registro("011700001", "011300001") +
                                Registro("427300005", "011300005"));
    // The company tables were converted too, although the year is new and not an existing one.
    EXPECT_EQ(openBavar().scalar("SELECT NCuenta1 FROM Vencimientos").toString(), "011300005");
    // The obstacle is still there, so the error came from it and the formula file has not been
    // replaced.
    EXPECT_TRUE(QFileInfo(formulasEmpresa).isDir());

    // And what is left: another operation waits for the next start.
    forms::unload<Form22>();
    // As long as the conversion of 2008 is pending, a new operation is refused and its year file
    // is not made. This keeps the recovery from meeting files changed in the meantime.
    crea("2009");
    EXPECT_EQ(boxTexts(), QStringList{"Error: Quedó a medias la adaptación al nuevo Plan General de Contabilidad del "
                                      "ejercicio 2008 de Emp001. Cierre el programa y vuelva a abrirlo, para que se "
                                      "termine o se deshaga, antes de empezar otra operación."})
        << boxTexts().join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(yearPath(2009)));
    forms::unload<Form22>();

    // The next start, the folder gone: the formula file is put in place.
    ASSERT_TRUE(QDir(formulasEmpresa).removeRecursively());
    // Stands for the next start of the program, with the obstacle gone.
    const opjournal::Outcome r = opjournal::Recover({programFolder()});
    EXPECT_EQ(r.failed, QStringList());
    // The log was already written, so the message names the formula file alone, while a kill right
    // after the commit leaves both to be named.
    EXPECT_EQ(r.done, QStringList{"Se ha completado la adaptación al nuevo Plan General de Contabilidad del ejercicio "
                                  "2008 de Emp001: el archivo de fórmulas de la memoria (FMemor8.dat) es ya el del "
                                  "nuevo plan."});
    // The file in the company folder now has the content of the one in the program folder, and the
    // conversion is complete.
    EXPECT_EQ(Bytes(formulasEmpresa), "formulas del plan nuevo");
}

// The same when a year of the old chart is chosen: the end of the
// conversion told, then what stands and what the next start finishes.
TEST_F(ConversionTest, AChosenYearConvertedWithoutItsFormulaFileSaysWhatStands) {
    const QString ruta = Ejercicio1990(2008);
    Poblar(2008);
    testsupport::EscribeArchivo(QDir(programFolder()).filePath("FMemor8.dat"), "formulas del plan nuevo");
    // As in the test before, a folder that is not empty takes the place of the company's formula
    // file and makes the last step fail.
    ASSERT_TRUE(QDir().mkpath(QDir(companyFolder()).filePath("FMemor8.dat/dentro")));
    answers = {msgbox::vbYes};
    // Here the error is thrown to the caller and not shown in a box, so the text is read from the
    // exception and has no "Error: " in front.
    try {
        yearend::AdaptarNuevoPlan();
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        const QString dicho = QString::fromUtf8(e.what());
        EXPECT_TRUE(dicho.startsWith("El ejercicio 2008 se ha adaptado al nuevo Plan General de Contabilidad y se ha "
                                     "escrito su registro de subcuentas trasladadas (Transnp.dat), pero no se ha "
                                     "podido poner en la carpeta de la empresa el archivo de fórmulas de la memoria "
                                     "del nuevo plan (FMemor8.dat): "))
            << dicho.toStdString();
        EXPECT_TRUE(dicho.endsWith(" El programa lo pondrá la próxima vez que se abra: ciérrelo y vuelva a abrirlo "
                                   "antes de empezar otra operación."))
            << dicho.toStdString();
    }
    // The question and the closing message, both shown before the exception leaves the call. The
    // conversion stands, and so its end is told in spite of the failure.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].text.startsWith("Se ha concluido el proceso de adaptación"));
    EXPECT_TRUE(boxes[1].text.endsWith("para verificar que todo esté correcto."));
    db::Connection c(ruta, key());
    // The year keeps its new chart: a failure after the commit does not undo the conversion.
    EXPECT_TRUE(yearend::TienePlan2007(c));
    EXPECT_GT(Bytes(Log()).size(), 0);
}
