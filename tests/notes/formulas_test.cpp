// The notes formula files: records byte for byte, finding, changing and
// deleting, the editors' bracket rule.

#include "notes/Formulas.h"
#include "platform/records.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>

using namespace notes;

namespace {

// Works on real files in the fixture's company folder, because the tests check the stored bytes as
// well as the values read back.
class FormulasTest : public testsupport::NorvaltaTest {
protected:
    QString ruta(const char* nombre) const { return QDir(companyFolder()).filePath(QString::fromLatin1(nombre)); }
    // A file that cannot be opened yields an empty array, so a record that was never written shows
    // up as a wrong size in the caller.
    static QByteArray bytes(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A Plan2007 record is 4 + 7 + 15 + 15 + 100 = 141 bytes: name, type, year, period and content.
// Plan1990 stores no year, which leaves 4 + 7 + 15 + 100 = 126. Short values are filled with
// blanks and nothing separates one record from the next.
TEST_F(FormulasTest, RecordsAreFixedWidthWindows1252AndCutToTheirField) {
    const QString p = ruta("Fmemor8np.dat");
    AnadirFormula(p, Familia::Plan2007, {"F001", "Importe", "Año N", "Fecha Final", QString(120, u'7')});
    const QByteArray b = bytes(p);
    ASSERT_EQ(b.size(), 141);
    EXPECT_EQ(b.left(11), "F001Importe");
    EXPECT_EQ(b.mid(11, 15), QByteArray("A\xf1o N") + QByteArray(10, ' '));
    EXPECT_EQ(b.mid(26, 15), QByteArray("Fecha Final    "));
    EXPECT_EQ(b.mid(41), QByteArray(100, '7'));

    const QString q = ruta("Fmemor.dat");
    AnadirFormula(q, Familia::Plan1990, {"F002", "Texto", "", "Ninguno", "Señal"});
    const QByteArray c = bytes(q);
    ASSERT_EQ(c.size(), 126);
    EXPECT_EQ(c.left(26), QByteArray("F002Texto  Ninguno        "));
    // The literal is split after the escape because a hex escape takes in every hex digit that
    // follows it, and the next letter, a, is one.
    EXPECT_EQ(c.mid(26, 6), QByteArray("Se\xf1" "al "));
    const std::vector<Formula> l = LeerFormulas(q, Familia::Plan1990);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Contenido, "Señal");
    EXPECT_EQ(l[0].Periodo, "Ninguno");
}

TEST_F(FormulasTest, ACountRoundsAPartialRecordHalvesToEvenAndAMissingFileIsMadeEmpty) {
    const QString p = ruta("Fmemor.dat");
    EXPECT_TRUE(LeerFormulas(p, Familia::Plan1990).empty());
    EXPECT_TRUE(QFile::exists(p));
    AnadirFormula(p, Familia::Plan1990, {"F001", "Importe", "", "Año N", "<S570>"});
    // The count is the file size divided by 126, rounded. With 62 extra bytes 188/126 is 1.49 and
    // gives 1; with 63 it is exactly 1.5 and goes to the even 2; with 189 it is 2.5 and also goes
    // to 2; one byte more gives 3.
    for (const auto& [extra, n] : std::vector<std::pair<int, size_t>>{{62, 1}, {63, 2}, {64, 2}, {189, 2}, {190, 3}}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.resize(126 + extra);
        f.close();
        EXPECT_EQ(LeerFormulas(p, Familia::Plan1990).size(), n) << extra;
    }
}

TEST_F(FormulasTest, FindAndChangeTakeTheFirstOfANameAndDeletionRemovesEveryOne) {
    const QString p = ruta("Fmemor8np.dat");
    AnadirFormula(p, Familia::Plan2007, {"F005", "Importe", "Año N", "Año", "<S100>"});
    AnadirFormula(p, Familia::Plan2007, {"F006", "Texto", "Ninguno", "Ninguno", "X"});
    AnadirFormula(p, Familia::Plan2007, {"F005", "Importe", "Año N", "Año", "<S200>"});
    // Two records share the name F005, and the one written first wins. The next check shows that
    // case matters in a name.
    EXPECT_EQ(BuscarFormula(LeerFormulas(p, Familia::Plan2007), "F005")->Contenido, "<S100>");
    EXPECT_FALSE(BuscarFormula(LeerFormulas(p, Familia::Plan2007), "f005"));

    ASSERT_TRUE(ModificarFormula(p, Familia::Plan2007, {"F005", "Importe", "Año N-1", "Fecha inicial", "<S300>"}));
    auto l = LeerFormulas(p, Familia::Plan2007);
    EXPECT_EQ(l[0].Contenido, "<S300>");
    EXPECT_EQ(l[0].Ejercicio, "Año N-1");
    EXPECT_EQ(l[2].Contenido, "<S200>");
    // The last argument extends the change to every record of the name. Without it, the call above
    // left the third record at <S200>.
    ASSERT_TRUE(ModificarFormula(p, Familia::Plan2007, {"F005", "Texto", "Ninguno", "Ninguno", "T"}, true));
    l = LeerFormulas(p, Familia::Plan2007);
    EXPECT_EQ(l[0].Contenido, "T");
    EXPECT_EQ(l[2].Contenido, "T");
    EXPECT_FALSE(ModificarFormula(p, Familia::Plan2007, {"F099", "Texto", "", "", ""}));

    QFile stale(ruta("2Fmemor8np.dat"));  // left by a deletion that stopped
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    // Records 0 and 2 go and F006 stays. The stale text must not reach the result, nor may the
    // leftover file remain.
    EliminarFormula(p, Familia::Plan2007, "F005");
    l = LeerFormulas(p, Familia::Plan2007);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Nombre, "F006");
    EXPECT_FALSE(QFile::exists(ruta("2Fmemor8np.dat")));
}

TEST_F(FormulasTest, FileNamesByYearAndCaseAndTheDefault2007File) {
    // For Plan1990 the name changes between 2007 and 2008; for Plan2007 the year makes no
    // difference.
    EXPECT_EQ(NombreArchivo(Familia::Plan1990, 2007), "Fmemor.dat");
    EXPECT_EQ(NombreArchivo(Familia::Plan1990, 2008), "Fmemor8.dat");
    EXPECT_EQ(NombreArchivo(Familia::Plan2007, 2001), "Fmemor8np.dat");
    // The conversion's copy keeps the program folder's spelling.
    QFile copia(ruta("FMemor8.dat"));
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.close();
    EXPECT_EQ(RutaFormulas(Familia::Plan1990, 2010), ruta("FMemor8.dat"));

    // The default file is taken from the data root, so the call fails until one exists there. It
    // then puts a copy with the same record in the company folder.
    EXPECT_FALSE(AseguraFormulas2007());
    AnadirFormula(QDir(dataRoot()).filePath("Fmemor8np.dat"), Familia::Plan2007, {"F001", "Texto", "", "", "X"});
    EXPECT_TRUE(AseguraFormulas2007());
    EXPECT_EQ(LeerFormulas(ruta("Fmemor8np.dat"), Familia::Plan2007).size(), 1u);
}

TEST_F(FormulasTest, BracketRule) {
    // A bracket pair must hold exactly four characters, whatever they are: X1Y2 passes, while
    // S1234 has five and F12 three. A bracket without its partner fails, even at the very end of
    // the text.
    const std::pair<const char*, bool> casos[] = {
        {"<S570>+<F001>", true}, {"", true}, {"<X1Y2>", true}, {"<S1234>", false}, {"<F12>", false},
        {"ab>cdefg", false},     {"1<S570", false}, {"<S570><", false}, {"12345>", false},
    };
    for (const auto& [texto, ok] : casos) EXPECT_EQ(CorchetesValidos(QString::fromLatin1(texto)), ok) << texto;
}

}  // namespace
