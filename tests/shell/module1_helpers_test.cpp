// The common helpers that need no database.

#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "shell/Module1.h"
#include "support/Fixture.h"

#include <QFile>
#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Module1;

namespace {

// Boxes are recorded by the fixture; these tests need no files of their own
// but share its answerer.
class Helpers : public testsupport::NorvaltaTest {};

// One row of the LeeFecha table: the text typed, the text returned and the messages expected in
// their order. An empty list means that no message may appear.
struct FechaCase {
    const char* typed;
    const char* expected;
    QStringList messages;
};

// The messages are compared whole, so a change of wording in the program has to be made here too.
const QString kNoValida = QStringLiteral("La fecha introducida no es una fecha válida.");
const QString kFormato = QStringLiteral("La fecha introducida no es correcta, debe ponerla en formato 'ddmmaa'.");
const QString kAmbigua = QStringLiteral(
    "El programa no puede determinar cual es la fecha introducida. Por favor, separe los días, meses y años con barras "
    "(dd/mm/aa) o ponga los días y los meses con dos cifras (ddmmaa).");

TEST_F(Helpers, LeeFechaReadsTypedDates) {
    // Digits without separators are split by their count: four as d/m/yy, six as dd/mm/yy. Five
    // can be dd/m/yy or d/mm/yy, and the split that gives a real date wins: 51012 is 5/10/12
    // because there is no day 51, and 31212 is 3/12/12 because February has no day 31. 10512 could
    // be 10/5 or 1/05, so it comes back unchanged with the ambiguity message.
    const FechaCase cases[] = {
        {"", "", {}},
        {"1212", "1/2/12", {}},
        {"010312", "01/03/12", {}},
        {"05312", "05/3/12", {}},
        {"51012", "5/10/12", {}},
        {"12512", "12/5/12", {}},
        {"31212", "3/12/12", {}},
        {"30212", "3/02/12", {}},
        {"13212", "13/2/12", {}},
        {"10512", "10512", {kAmbigua}},
        {"11112", "11112", {kAmbigua}},
        {"123", "", {kFormato, kNoValida}},
        {"99/99/99", "99/99/99", {kNoValida}},
        {"3/5/2012", "3/5/2012", {}},
        {"3-5-12", "3-5-12", {}},
        {"311312", "31/13/12", {kNoValida}},  // six digits, month 13
        {"3105202", "3105202", {kNoValida}},  // over six digits, no separators
    };
    for (const auto& c : cases) {
        // Each row is compared with the full list of messages, so those of the row before must go
        // first.
        boxes.clear();
        EXPECT_EQ(LeeFecha(QString::fromUtf8(c.typed)), QString::fromUtf8(c.expected)) << c.typed;
        EXPECT_EQ(boxTexts(), c.messages) << c.typed;
        for (const auto& b : boxes) EXPECT_EQ(b.style, msgbox::vbInformation) << c.typed;
    }
}

// Two-digit years turn at 30: 29 is read as 2029 and 30 as 1930. An impossible day, such as 29
// February 2023, or a missing year gives an invalid date.
TEST(FechaDeTexto, ReadsDayMonthYear) {
    EXPECT_EQ(FechaDeTexto("1/2/12"), QDate(2012, 2, 1));
    EXPECT_EQ(FechaDeTexto("31-12-1999"), QDate(1999, 12, 31));
    EXPECT_EQ(FechaDeTexto("1/1/30"), QDate(1930, 1, 1));
    EXPECT_EQ(FechaDeTexto("29/1/29"), QDate(2029, 1, 29));
    EXPECT_FALSE(FechaDeTexto("29/2/23").isValid());
    EXPECT_FALSE(FechaDeTexto("1/2").isValid());
    EXPECT_FALSE(FechaDeTexto("abc").isValid());
}

TEST(NormalizaFormula, PreparesForTheEvaluator) {
    // Blanks go, the decimal comma becomes a point, and a plus next to a minus is dropped: 1
    // 000,50+-200 ends as 1000.50-200. Two minus signs are left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"1 000,50+-200", "1000.50-200"},
        {"5-+3", "5-3"},
        {"5--3", "5--3"},
        {"7+ -2", "7+-2"},  // the pair rule looks at neighbours in the given text
        {"(C12+C13)*0,21", "(C12+C13)*0.21"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(NormalizaFormula(in), QString(out)) << in;
}

TEST(Formatos, StandardAndGeneralNumber) {
    EXPECT_EQ(FormatoImporte("1.234,56"), "1.234,56");
    EXPECT_EQ(FormatoImporte("1234,5"), "1.234,50");
    // The fraction .125 is exact in binary, so this is a true tie: rounding to the even digit
    // would give ,12 instead of ,13.
    EXPECT_EQ(FormatoImporte("-1234567,125"), "-1.234.567,13");  // halves away from zero
    EXPECT_EQ(FormatoImporte(""), "0,00");
    EXPECT_EQ(FormatoImporte("abc"), "abc");  // not a number: left as it is
    // FormatoNumero drops the thousands points and the trailing zeros, where FormatoImporte keeps
    // two decimals and adds the points.
    EXPECT_EQ(FormatoNumero(QStringLiteral("1.234,56")), "1234,56");
    EXPECT_EQ(FormatoNumero(QStringLiteral("12,50")), "12,5");

    QString vacio;
    EXPECT_EQ(FormatoNumero(vacio), "0");
    EXPECT_EQ(vacio, "0");  // the caller's variable becomes "0"
    QString importe;
    // Unlike FormatoNumero above, this call leaves an empty variable of the caller empty.
    FormatoImporte(importe);
    EXPECT_TRUE(importe.isEmpty());
}

TEST(AjustaTexto, LongestLeftPartThatFits) {
    const auto ancho = [](const QString& s) { return 100.0 * s.size(); };  // 100 twips a character
    EXPECT_EQ(AjustaTexto("Caja, euros", 1100, ancho), "Caja, euros");
    // At 100 twips a character, 450 holds four characters, hence "Caja"; 99 holds none and gives
    // an empty text.
    EXPECT_EQ(AjustaTexto("Caja, euros", 450, ancho), "Caja");
    EXPECT_EQ(AjustaTexto("Caja, euros", 99, ancho), "");
    EXPECT_EQ(AjustaTexto("", 1000, ancho), "");

    // On a printer surface, in its current font.
    printer::RecordingSurface surface;
    const QString texto = QStringLiteral("Proveedores de inmovilizado a largo plazo");
    // Half the full width forces a cut inside the text. One more character must then exceed the
    // limit, which proves that the part returned is the longest.
    const int mitad = int(surface.TextWidth(texto) / 2);
    const QString parte = AjustaTexto(texto, mitad, surface);
    ASSERT_FALSE(parte.isEmpty());
    EXPECT_TRUE(texto.startsWith(parte));
    EXPECT_LE(surface.TextWidth(parte), mitad);
    EXPECT_GT(surface.TextWidth(texto.left(parte.size() + 1)), mitad);

    // At every width, the same left part as trying every length from the
    // longest down, with texts whose letters differ much in width.
    for (const QString& t : {texto, QStringLiteral("WWWWWWWWiiiiiiiiiiiiiiiiMMMM"), QStringLiteral("iiiiiiiiiiiiWWWWWW"),
                            QStringLiteral("Factura 123456 de la operación del día"), QStringLiteral("M")}) {
        for (const char* face : {"Arial", "Arial Narrow", "Courier New"}) {
            surface.setFontName(face);
            const int total = int(std::ceil(surface.TextWidth(t)));
            // The range starts below zero, where nothing fits, and ends past the full width, where
            // the whole text does.
            for (int w = -10; w <= total + 10; w += 7) {
                QString esperado;
                // The plain search that serves as reference: it goes from the whole text down and
                // stops at the first length that fits, leaving esperado empty if none does.
                for (qsizetype n = t.size(); n >= 1 && esperado.isEmpty(); --n)
                    if (surface.TextWidth(t.left(n)) <= w) esperado = t.left(n);
                EXPECT_EQ(AjustaTexto(t, w, surface), esperado) << t.toStdString() << " " << face << " " << w;
            }
        }
    }
}

TEST(ArchivoEnUso, FreeHeldAndMissing) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("Selan.dat");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    int esperas = 0;
    // The pause is passed in, so the test counts the waits and checks their length without
    // spending the three seconds that ten of them would take.
    const auto espera = [&](int ms) {
        EXPECT_EQ(ms, 300);
        ++esperas;
    };
    EXPECT_EQ(ArchivoEnUso(path, espera), EstadoArchivo::Libre);
    EXPECT_EQ(esperas, 0);

    // A flock lock belongs to the open file description, so holding it through a separate open
    // makes the file busy even for calls from this same process.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(ArchivoEnUso(path, espera), EstadoArchivo::EnUso);
    EXPECT_EQ(esperas, 10);  // eleven attempts
    ::close(fd);
    // Closing the descriptor released the lock, so the file is free at once and no wait is added.
    EXPECT_EQ(ArchivoEnUso(path, espera), EstadoArchivo::Libre);

    // A missing file is not retried: the count of waits stays at 10.
    EXPECT_EQ(ArchivoEnUso(tmp.filePath("Falta.dat"), espera), EstadoArchivo::Indeterminado);
    EXPECT_EQ(esperas, 10);
}

TEST_F(Helpers, BuscarCarpetaCancelledGivesEmpty) {
    // With no answer queued the dialog counts as cancelled; the second call takes the queued
    // folder. Both requests are recorded.
    EXPECT_EQ(BuscarCarpeta(nullptr), "");
    dialogAnswers.push_back(dataRoot());
    EXPECT_EQ(BuscarCarpeta(nullptr), dataRoot());
    ASSERT_EQ(dialogsAsked.size(), 2u);
    EXPECT_EQ(dialogsAsked[0].kind, "folder");
}

TEST_F(Helpers, AbrirWebOpensOnlyWebPages) {
    std::vector<shell::Request> opened;
    bool ok = true;
    bool browser = true;
    // Stands in for the desktop. A request of kind "browser" asks whether there is a program for
    // web pages and is answered from browser; the others are recorded and answered from ok, so the
    // test can make either step fail.
    shell::setInterceptor([&](const shell::Request& r) {
        if (r.kind == u"browser") return shell::Answer{browser, 0};
        opened.push_back(r);
        return shell::Answer{ok, 0};
    });
    AbrirWeb("www.banco.es");
    AbrirWeb("https://banco.es/acceso");
    EXPECT_TRUE(boxes.empty());
    // These are refused before anything is asked to open, yet show the same message as a failed
    // opening: three here and one from the failure below make the four boxes.
    for (const char* other : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)"}) AbrirWeb(other);
    ok = false;
    AbrirWeb("www.banco.es");
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxTexts(), QStringList(4, "Error.No se pudo abrir la página web."));
    EXPECT_EQ(boxes.back().style, msgbox::vbInformation);

    // No program for web pages: its own notice, OK button and no icon, and nothing is opened.
    browser = false;
    AbrirWeb("www.banco.es");
    // The interceptor holds references to this test's local variables, so it must be removed
    // before they go out of scope.
    shell::setInterceptor({});
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes.back().text, "No puedo encontrar el navegador");
    EXPECT_EQ(boxes.back().style, msgbox::vbOKOnly);

    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].target, "http://www.banco.es");
    EXPECT_EQ(opened[1].target, "https://banco.es/acceso");
}

TEST_F(Helpers, CarpetaEspecialDocuments) {
    EXPECT_EQ(CarpetaEspecial(5), paths::documentsFolder());
    EXPECT_EQ(CarpetaEspecial(12345), "");
}

// The year chooses the chart: 2008 is judged by this table and 2007 by the next. The same code can
// change area between them, as 533 does from 4 here to 5 there.
TEST(NumGrupo, Chart2007) {
    const std::pair<const char*, int> cases[] = {
        {"572", 1}, {"430", 4}, {"600", 6}, {"666", 6}, {"700", 3}, {"210", 5}, {"100", 0}, {"409", 10},
        {"330", 5}, {"337", 5}, {"433", 4}, {"533", 4}, {"548", 1}, {"549", 2}, {"129", 0}, {"190", 4},
        {"108", 5}, {"413", 10}, {"290", 0}, {"298", 0}, {"299", 10}, {"799", 3}, {"576", 5}, {"709", 6},
    };
    for (const auto& [code, area] : cases) EXPECT_EQ(NumGrupo(code, 2008), area) << code;
}

TEST(NumGrupo, Chart1990) {
    // 108 falls to 10 in this chart, the result also given to codes that are not valid, while the
    // 2007 chart puts it in 5.
    const std::pair<const char*, int> cases[] = {
        {"113", 0}, {"205", 5}, {"271", 4}, {"620", 6}, {"713", 3}, {"666", 6}, {"409", 10}, {"533", 5},
        {"129", 0}, {"413", 10}, {"190", 4}, {"108", 10}, {"572", 1}, {"430", 4}, {"700", 3}, {"585", 2},
        {"396", 0},  // prefix 39
    };
    for (const auto& [code, area] : cases) EXPECT_EQ(NumGrupo(code, 2007), area) << code;
}

TEST(NumGrupo, NotAThreeDigitCode) {
    // "5 2" and "-12" have three characters, and "-12" is even a number, so neither the length nor
    // a numeric conversion is enough: all three must be digits.
    for (const char* code : {"", "11", "57", "5720", "abc", "5 2", "-12"}) {
        EXPECT_EQ(NumGrupo(code, 2008), 10) << code;
        EXPECT_EQ(NumGrupo(code, 2007), 10) << code;
    }
}

}  // namespace
