// The notes document: the placeholder scan, the escaped values, the four
// commands and the search for the word processor.

#include "notes/Documento.h"
#include "notes/Formulas.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "shell/Module1.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <cctype>

using namespace notes;
using testsupport::Line;

namespace {

// The subaccounts the entries of these tests use, in that year's chart.
void Subcuentas(db::Connection c) {
    for (const char* n : {"157000001", "010000001", "370000001", "662800001", "155100001", "255100002", "662900001",
                          "140000001", "012900002"})
        c.execute(QStringLiteral("INSERT OR IGNORE INTO Cuentas (NCuenta, Cuenta, NGrupo) VALUES (?, 'Prueba', ?)"),
                  {QString::fromLatin1(n), QString::fromLatin1(n).left(4)});
}

QByteArray Bytes(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void Write(const QString& p, const QByteArray& b) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

TEST(Rellenar, PlaceholdersAndStrayBrackets) {
    auto valor = [](const QString& n) { return n == "F001" ? QStringLiteral("1.234,56") : QStringLiteral("[%1]").arg(n); };
    const std::pair<const char*, const char*> casos[] = {
        {"A <F001> B", "A 1.234,56 B"},
        {"<F0{\\b 0}1>", "F0{\\b 0}1>"},  // split by markup: no placeholder, its "<" dropped
        {"<<F001>", "1.234,56"},
        {"x<F00", "xF00"},
        {"a<b>c<F001>", "ab>c1.234,56"},
        {"<F001><F002>", "1.234,56[F002]"},
        {"<ab<d>", "[ab<d]"},
        {"", ""},
    };
    for (const auto& [t, r] : casos) EXPECT_EQ(Rellenar(t, valor), QByteArray(r)) << t;
}

TEST(Rellenar, ValuesAreEscapedSoATextCannotAddMarkup) {
    EXPECT_EQ(EscapaRtf("{\\b X}"), "\\{\\\\b X\\}");
    EXPECT_EQ(EscapaRtf("Año €"), "A\\'f1o \\'80");
    EXPECT_EQ(EscapaRtf(QString(QChar(0x3A9))), "\\u937?");
    EXPECT_EQ(Rellenar("{\\rtf1 <F001>}", [](const QString&) { return QStringLiteral("{\\b X}"); }),
              "{\\rtf1 \\{\\\\b X\\}}");
}

// The document's braces and control words as a reader of RTF meets them:
// escaped symbols, hex bytes and text left out.
QByteArray Esqueleto(const QByteArray& rtf) {
    QByteArray r;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            r += c;
        } else if (c == '\\' && i + 1 < rtf.size()) {
            const char n = rtf[++i];
            if (std::isalpha(uchar(n))) {
                r += '\\';
                while (i < rtf.size() && std::isalpha(uchar(rtf[i]))) r += rtf[i++];
                while (i < rtf.size() && (std::isdigit(uchar(rtf[i])) || rtf[i] == '-')) r += rtf[i++];
                r += ' ';
                if (i < rtf.size() && rtf[i] != ' ') --i;  // the delimiter belongs to the text after
            } else if (n == '\'') {
                i += 2;
            }
        }
    }
    return r;
}

// Whatever a value holds, the filled document has the model's groups and
// control words: a placeholder after a control symbol's backslash, after an
// escaped backslash or right after a control word.
TEST(Rellenar, TheDocumentKeepsItsStructureWhateverTheValue) {
    const char* modelos[] = {"{\\rtf1 \\<F001>}",   "{\\rtf1 \\\\<F001>}", "{\\rtf1 \\\\\\<F001>}",
                             "{\\rtf1{\\b<F001>}}", "{\\rtf1\\fs24<F001>x}", "{a\\<{b}}",
                             "{\\rtf1 \\'5c<F001>}"};
    const char* valores[] = {"{", "}", "\\", "{\\b X}", "par", "}}{{", "1", "\\'7b", ""};
    for (const char* m : modelos) {
        for (const char* v : valores) {
            const QByteArray hecho = Rellenar(m, [&](const QString&) { return QString::fromLatin1(v); });
            EXPECT_EQ(Esqueleto(hecho), Esqueleto(m)) << m << " + " << v << " -> " << hecho.constData();
        }
    }
    // The value still shows, after the control symbol or word it follows.
    auto uno = [](const QString&) { return QStringLiteral("{1}"); };
    EXPECT_EQ(Rellenar("a\\<F001>", uno), "a\\<\\{1\\}");
    EXPECT_EQ(Rellenar("\\b<F001>", uno), "\\b \\{1\\}");
    EXPECT_EQ(Rellenar("\\\\<F001>", uno), "\\\\\\{1\\}");
}

class DocumentoTest : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        editor = QDir(programFolder()).filePath("editor");
        Write(editor, "#!/bin/sh\n");
        QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        settings::SaveSetting("NorvaltaPro", "Datos", "Editor", editor);
        shell::setInterceptor([this](const shell::Request& r) {
            started.push_back(r);
            return shell::Answer{};
        });
    }
    void TearDown() override {
        shell::setInterceptor({});
        NorvaltaTest::TearDown();
    }
    QString company(const QString& n) const { return QDir(companyFolder()).filePath(n); }
    QString editor;
    std::vector<shell::Request> started;
};

TEST_F(DocumentoTest, VerOfAClosedYearFillsTheCopyWithTheValuesBeforeClosingAndWritesNoYearFile) {
    // Year 2023 beside 2024, both closed with their closing entries.
    createYear(2023);
    for (int y : {2023, 2024}) {
        Subcuentas(openYear(y));
        const double venta = y == 2024 ? 800 : 300;
        postEntry(QDate(y, 2, 1), {Line("157000001", venta, 0), Line("370000001", 0, venta)}, 0, y);
        postEntry(QDate(y, 12, 31), {Line("370000001", venta, 0, "R", "R"), Line("012900002", 0, venta, "R", "R")}, 0, y);
        postEntry(QDate(y, 12, 31), {Line("012900002", venta, 0, "F", "F"), Line("157000001", 0, venta, "F", "F")}, 0, y);
        openYear(y).execute("UPDATE Empresa SET EjCerrado = 1, NAsReg = 2, NAsFin = 3");
    }
    Module1::EjercicioCerrado = true;
    const QString f = company("Fmemor8np.dat");
    AnadirFormula(f, Familia::Plan2007, {"F001", "Importe", "Año N", "Fecha Final", "<S129>"});
    AnadirFormula(f, Familia::Plan2007, {"F002", "Importe", "Año N-1", "Fecha Final", "<S129>+<S570>"});
    AnadirFormula(f, Familia::Plan2007, {"F003", "Texto", "Ninguno", "Ninguno", "{\\B X}"});
    Write(company("Memabrev2024.rtf"), "{\\rtf1 N=<F001>; N-1=<F002>; T=<F003>; <F0{\\b 0}1>}");
    Write(company("Memoria2024.rtf"), "left from last time");
    const QByteArray antes2024 = Bytes(yearPath(2024)), antes2023 = Bytes(yearPath(2023));
    const int ultimo = Module1::UltimoAsiento;

    MemVer();

    EXPECT_EQ(boxTexts(), QStringList{"Este proceso puede ser largo, desea continuar?"});
    const QByteArray lleno = Bytes(company("Memoria2024.rtf"));
    EXPECT_TRUE(lleno.endsWith("\r\n"));
    const QString texto = QString::fromLatin1(lleno).simplified();
    EXPECT_EQ(texto, "{\\rtf1 N= 800,00; N-1= 600,00; T=\\{\\\\B X\\}; F0{\\b 0}1>}") << texto.toStdString();
    EXPECT_TRUE(HayAnterior);
    EXPECT_EQ(EjercicioAnterior, "2023");
    EXPECT_EQ(Bytes(yearPath(2024)), antes2024);
    EXPECT_EQ(Bytes(yearPath(2023)), antes2023);
    EXPECT_EQ(Module1::EjercicioActual, 2024);
    EXPECT_EQ(Module1::UltimoAsiento, ultimo);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].target, editor);
    EXPECT_EQ(started[0].args, QStringList{company("Memoria2024.rtf")});
}

TEST_F(DocumentoTest, VerStopsOnItsQuestionsAndSaysWhatIsMissing) {
    answers = {msgbox::vbOK, msgbox::vbNo};
    MemVer();
    EXPECT_EQ(boxTexts(), (QStringList{"No se ha encontrado el archivo de fórmulas para la Memoria",
                                       "Este proceso puede ser largo, desea continuar?"}));
    boxes.clear();
    MemVer();
    EXPECT_EQ(boxTexts().last(), "No está creada la memoria del ejercicio actual.");
    EXPECT_EQ(boxes.back().helpContext, 1590);
    EXPECT_EQ(boxes.back().helpFile, "Norval Emp.chm");
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(QFile::exists(company("Memoria2024.rtf")));
}

TEST_F(DocumentoTest, NuevaCopiesTheModelOrAnOwnOneAndDeletesOnlyAfterTwoYes) {
    MemNueva();  // Yes: the delivered model
    EXPECT_EQ(boxTexts(), QStringList{"Desea utilizar el modelo predeterminado de Memoria para PYMES de Norvalta?"});
    EXPECT_EQ(Bytes(company("Memabrev2024.rtf")), Bytes(QDir(programFolder()).filePath("MemabrevNP.rtf")));
    EXPECT_TRUE(Bytes(company("Memabrev2024.rtf")).contains("<F001>"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].args, QStringList{company("Memabrev2024.rtf")});

    boxes.clear();
    answers = {msgbox::vbNo};  // keep it: it opens
    MemNueva();
    EXPECT_EQ(boxTexts(), QStringList{"Ya existe la Memoria del ejercicio. Desea eliminarla?"});
    EXPECT_EQ(boxes[0].helpContext, 1680);
    EXPECT_EQ(started.size(), 2u);

    answers = {msgbox::vbYes, msgbox::vbYes};
    MemNueva();
    EXPECT_FALSE(QFile::exists(company("Memabrev2024.rtf")));
    EXPECT_EQ(started.size(), 2u);

    // An own model; then a cancelled dialog changes nothing.
    const QString propio = QDir(dataRoot()).filePath("propio.rtf");
    Write(propio, "{\\rtf1 propio}");
    boxes.clear();
    answers = {msgbox::vbNo};
    dialogAnswers = {propio};
    MemNueva();
    EXPECT_EQ(Bytes(company("Memabrev2024.rtf")), "{\\rtf1 propio}");
    EXPECT_EQ(dialogsAsked.back().folder, dataRoot());
    QFile::remove(company("Memabrev2024.rtf"));
    boxes.clear();
    answers = {msgbox::vbNo};
    MemNueva();
    EXPECT_EQ(boxTexts().last(), "Error: Se ha seleccionado Cancelar.");
    EXPECT_FALSE(QFile::exists(company("Memabrev2024.rtf")));
}

TEST_F(DocumentoTest, TheOwnModelNoticeOf2008AndTheWordProcessorAskedForWhenNotSet) {
    createYear(2008);
    Module1::EjercicioActual = 2008;
    settings::SaveSetting("NorvaltaPro", "Datos", "Editor", "");
    answers = {msgbox::vbOK, msgbox::vbNo};
    dialogAnswers = {editor};  // the word processor, then no model (cancel)
    MemNueva();
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_TRUE(boxes[0].text.startsWith("El programa utiliza el editor Wordpad"));
    EXPECT_EQ(boxes[0].helpContext, 1670);
    EXPECT_TRUE(boxes[2].text.endsWith("Tenga en cuenta que debe ser una memora adaptada al nuevo Plan General de Contabilidad."));
    // Chosen for this command only.
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Datos", "Editor"), "");

    boxes.clear();
    dialogAnswers = {editor};
    MemElaborar();
    EXPECT_EQ(boxes[0].helpContext, 0);
    EXPECT_EQ(boxes.back().text, "No está creada la Memoria del ejercicio.");
}

TEST_F(DocumentoTest, BuscarWorpadKeepsAnExistingProgramElseStoresTheFirstFound) {
    const QString pf = QDir(dataRoot()).filePath("pf");
    QDir().mkpath(pf + "/b");
    QDir().mkpath(pf + "/a");
    Write(pf + "/b/abiword", "");
    Write(pf + "/a/abiword", "");
    shell::setProgramFilesFolder(pf);
    BuscarWorpad();
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Datos", "Editor"), editor);

    settings::SaveSetting("NorvaltaPro", "Datos", "Editor", "/nonexistent/editor");
    BuscarWorpad();
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Datos", "Editor"), pf + "/a/abiword");
    QDir(pf).removeRecursively();
    settings::SaveSetting("NorvaltaPro", "Datos", "Editor", "");
    BuscarWorpad();
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Datos", "Editor"), "");
    shell::setProgramFilesFolder(QString());
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
