/*
 * Checks the filing of the 347 from a filled declaration to the file, the module and the messages
 * the user sees. Registros turns the lists and the summary page into records of 500 characters,
 * Comprobar looks for the first thing that stops the filing and says which box to go to, and
 * ImprimirMod347 writes the file, starts the module and acts on what it leaves. The Devolucion
 * helper supplies a valid return of given size, which each test then spoils in one place. The
 * Presentar347 tests catch the start of the module, so no Java is needed, and read the message
 * boxes and dialogs kept by the fixture.
 */
#include "platform/settings.h"
#include "platform/shell.h"
#include "support/Fixture.h"
#include "tax/Modulo347.h"
#include "tax/Presentacion347.h"
#include "tax/Registro.h"
#include "tax/devolucion347.h"

#include <QDir>
#include <QFile>

using namespace modelo347;

namespace {

// Takes positions counted from 1. Latin-1 turns each byte into one character, so positions in the
// text and in the record stay the same.
QString Campo(const QByteArray& linea, int desde, int ancho) { return QString::fromLatin1(linea.mid(desde - 1, ancho)); }

TEST(Gen347, SinDeclaradosNiInmueblesEsUnRegistro) {
    Devolucion r(0);
    const QByteArray b = Registros(r.d, r.h);
    // One record: 500 characters and the two of the line end.
    ASSERT_EQ(b.size(), 502);
    EXPECT_TRUE(b.endsWith("\r\n"));
    // Record type 1, form 347, year 2010 and the nine characters of the NIF: 1 + 3 + 4 + 9 = 17.
    EXPECT_EQ(Campo(b, 1, 17), "1347201012345678Z");
    EXPECT_EQ(Campo(b, 58, 1), "T");
    EXPECT_EQ(Campo(b, 59, 9), "912345678");
    EXPECT_EQ(Campo(b, 108, 13), "3470000000000");
    EXPECT_EQ(Campo(b, 121, 2), "  ");
    // The count of parties is written as zeros when there are none, not as blanks.
    EXPECT_EQ(Campo(b, 136, 9), "000000000");
    EXPECT_EQ(Campo(b, 145, 15), QString(15, u'0'));  // empty total box
    EXPECT_EQ(Campo(b, 169, 15), QString(15, u'0'));
    EXPECT_EQ(Campo(b, 184, 316), QString(316, u' '));  // no representative: blanks
}

// Two parties and one property give four records, the declarant's first. The values set below are
// short, negative or beyond Latin-1 on purpose, so that padding, sign and encoding show in the
// columns.
TEST(Gen347, RegistrosCampoACampo) {
    Devolucion r(2, 1);
    r.h.TDBT3[0] = QStringLiteral("X");
    r.h.TDBT3[2] = QStringLiteral("X");
    r.h.TDBText8 = QStringLiteral("1234");
    r.h.TDBT5[2] = QStringLiteral("123");
    r.d.NIFRepresentante[1] = QStringLiteral("123");
    r.d.NIFRepresentanteIm[1] = QStringLiteral("123");
    r.d.NombreDeclarado[2] = QString::fromUtf8("MUÑOZ €");
    r.d.ImporteOperaciones[2] = -1234.567;
    r.d.PaisDeclarado[2] = QStringLiteral("FR");
    r.d.ImporteMetalico[1] = 0;
    r.d.EjercicioMetalico[1] = 2009;  // no cash: the year is zeros
    r.d.ImporteMetalico[2] = 50.5;
    r.d.EjercicioMetalico[2] = 2009;
    r.d.NumeroCasaIm[1] = QStringLiteral("12");
    r.d.CodProvinciaIm[1] = QStringLiteral("28");
    r.d.CodMunicipioIm[1] = QStringLiteral("28079");
    // The summary total is written as it stands: Registros does not add up the parties, and it is
    // Comprobar that compares the two.
    r.h.TDBN3_1 = -1000;
    const QByteArray b = Registros(r.d, r.h);
    ASSERT_EQ(b.size(), 4 * 502);
    // Records start every 502 bytes because of the line end; it is cut off here so that columns
    // run from 1 to 500.
    const QByteArray dec = b.mid(0, 500), p1 = b.mid(502, 500), p2 = b.mid(1004, 500), im = b.mid(1506, 500);
    // P comes from the mark in TDBT3[0]; the return of the previous test gives T.
    EXPECT_EQ(Campo(dec, 58, 1), "P");
    // C for the mark in TDBT3[2], a blank for the one not set, and the number 1234 filled with
    // zeros to 13 digits.
    EXPECT_EQ(Campo(dec, 121, 15), "C 0000000001234");
    EXPECT_EQ(Campo(dec, 136, 9), "000000002");
    // -1000 is 100000 cents: N and 14 digits.
    EXPECT_EQ(Campo(dec, 145, 15), "N00000000100000");
    // Two fields together: one property in nine digits, then 1200.00 as 120000 cents in fifteen.
    EXPECT_EQ(Campo(dec, 160, 24), "000000001000000000120000");
    EXPECT_EQ(Campo(dec, 391, 9), "000000123");

    // After the 17 characters common to the records come the party's NIF, filled with blanks on
    // the right, and the representative's, filled with zeros on the left.
    EXPECT_EQ(Campo(p1, 1, 35), "2347201012345678ZNIF1     000000123");
    EXPECT_EQ(Campo(p1, 36, 40), QStringLiteral("PARTE 1").leftJustified(40));
    EXPECT_EQ(Campo(p1, 76, 7), "D28   B");
    // 4001.00 in cents, then one column for the insurance mark, empty here, and one for the rented
    // local.
    EXPECT_EQ(Campo(p1, 83, 17), "000000000400100 X");
    EXPECT_EQ(Campo(p1, 130, 4), "0000");
    // A missing representative leaves blanks; the zeros are only for filling up a NIF that is
    // there.
    EXPECT_EQ(Campo(p2, 27, 9), "         ");
    // Checked byte by byte: Ñ and the euro sign take one byte each, as otherwise every later
    // column would move.
    EXPECT_EQ(QString::fromLatin1(p2.mid(35, 7)), QString::fromLatin1("MU\xd1OZ \x80"));  // Windows-1252
    EXPECT_EQ(Campo(p2, 77, 6), "28FR B");
    // -1234.567 is rounded to cents before it is written, giving 123457.
    EXPECT_EQ(Campo(p2, 83, 15), "N00000000123457");
    EXPECT_EQ(Campo(p2, 100, 15), "000000000005050");
    EXPECT_EQ(Campo(p2, 130, 4), "2009");
    EXPECT_EQ(Campo(p2, 134, 367), QString(367, u' '));

    // On a property record the representative's NIF is filled with blanks on the right, unlike the
    // zeros of a party record.
    EXPECT_EQ(Campo(im, 18, 18), "NIF1     123      ");
    EXPECT_EQ(Campo(im, 76, 1), "I");
    EXPECT_EQ(Campo(im, 77, 23), QString(23, u' '));
    EXPECT_EQ(Campo(im, 100, 16), "0000000001200001");
    EXPECT_EQ(Campo(im, 146, 5), "MAYOR");
    // The house number 12 is filled with zeros to five digits.
    EXPECT_EQ(Campo(im, 199, 5), "00012");
    // The name takes 30 columns; then come the municipality code 28079 and the province code 28,
    // in that order, and five zeros.
    EXPECT_EQ(Campo(im, 292, 42), QStringLiteral("MADRID").leftJustified(30) + "280792800000");
    // The lists keep the amounts as written, in cents.
    EXPECT_DOUBLE_EQ(r.d.ImporteOperaciones[2], -1234.57);
}

// Refusals must name the field and the record, so that the user can find the value. Each case
// spoils one value of an otherwise good return.
TEST(Gen347, LoQueNoCabeSeRechazaNombrandoloAntesDeEscribir) {
    struct Caso {
        std::function<void(Devolucion&)> pon;
        const char* mensaje;
    };
    const Caso casos[] = {
        {[](Devolucion& r) { r.h.TDBT5[0] = QStringLiteral("0034912345678"); }, "\"TELEFONO DE CONTACTO\" del declarante"},
        {[](Devolucion& r) { r.h.TDBT5[2] = QStringLiteral("1234567890"); }, "\"N.I.F. del representante\" del declarante"},
        {[](Devolucion& r) { r.d.NIFRepresentante[2] = QStringLiteral("1234567890"); },
         "\"N.I.F. del representante\" del Declarado 2"},
        {[](Devolucion& r) { r.d.NombreDeclarado[1] = QString::fromUtf8("ŁÓDŹ"); }, "del Declarado 1 tiene caracteres"},
        {[](Devolucion& r) { r.d.ImporteIm[1] = 1e13; }, "\"Importe de la operación\" del Inmueble 1"},
        {[](Devolucion& r) { r.d.NIFDeclarado[2] = QStringLiteral("1234567890"); },
         "NIF de Declarado erróneo. Tiene más de 9 dígitos"},
    };
    for (const Caso& c : casos) {
        Devolucion r(2, 1);
        c.pon(r);
        try {
            Registros(r.d, r.h);
            // Reached only if nothing was thrown; it marks the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.mensaje;
        } catch (const agencia::ErrorRegistro& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mensaje))) << e.message().toStdString();
        }
        // A refused return keeps the amounts of its parties.
        EXPECT_DOUBLE_EQ(r.d.ImporteOperaciones[1], 4001);
    }
}

// Index 0 is paper and 1 is telematic. The call sets the mark of the chosen road and clears the
// other, and it does so even when the year is refused.
TEST(Comprobar347, EjercicioYMarcas) {
    Devolucion r;
    r.h.TDBT3[1] = QStringLiteral("X");
    const auto f = ComprobarEjercicio(r.h, 2009, 0);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->mensaje, QString::fromUtf8("No está incorporado el modelo del ejercicio 2009."));
    EXPECT_EQ(f->panel, Panel::Ninguno);
    EXPECT_EQ(r.h.TDBT3[0], "X");  // the marks stay set
    EXPECT_EQ(r.h.TDBT3[1], "");
    EXPECT_FALSE(ComprobarEjercicio(r.h, 2010, 1));
    EXPECT_EQ(r.h.TDBT3[0], "");
    EXPECT_EQ(r.h.TDBT3[1], "X");
}

TEST(Comprobar347, Tabla) {
    struct Caso {
        const char* que;
        int partes, inmuebles, indice;
        std::function<void(Devolucion&)> pon;
        const char* inicio;  // "" passes
        Panel panel;
        const char* caja;
        int hoja, fila;
    };
    // Some cases come in pairs that mark a border. A company's NIF stops the paper return and not
    // the telematic one; a total off by 0.004 passes and one off by 0.01 does not, as amounts are
    // compared in cents.
    const Caso casos[] = {
        {"válida", 2, 1, 1, [](Devolucion&) {}, "", Panel::Ninguno, "", 0, 0},
        {"sin declarados ni inmuebles", 0, 0, 1, [](Devolucion&) {},
         "No hay ningún Declarado. No se puede presentar la declaración sin Declarados.", Panel::Declarados, "TDBT6",
         1, 0},
        {"la única parte vacía", 1, 0, 1,
         [](Devolucion& r) {
             // The only party has no NIF and is dropped as an empty last row, so the return ends
             // up with none.
             r.d.NIFDeclarado[1].clear();
             r.h.TDBText11.clear();
         },
         "No hay ningún Declarado.", Panel::Declarados, "TDBT6", 1, 0},
        {"año de la hoja", 2, 0, 1, [](Devolucion& r) { r.h.TDBNL2.reset(); }, "El ejercicio debe ser 2010.",
         Panel::Resumen, "TDBNL2", 0, 0},
        {"papel con NIF de sociedad", 2, 0, 0, [](Devolucion& r) { r.h.TDBT4 = "B1234567"; }, "Si el declarante es una sociedad",
         Panel::Ninguno, "", 0, 0},
        {"telemático con NIF de sociedad", 2, 0, 1, [](Devolucion& r) { r.h.TDBT4 = "B1234567"; }, "", Panel::Ninguno, "", 0, 0},
        {"papel con NIF de persona", 2, 0, 0, [](Devolucion&) {}, "", Panel::Ninguno, "", 0, 0},
        {"complementaria y sustitutiva", 2, 0, 1, [](Devolucion& r) { r.h.TDBT3[2] = r.h.TDBT3[4] = "X"; },
         "Marque si la declaración es Complementaria o Sustitutiva, pero no las dos.", Panel::Resumen, "TDBT3(2)", 0, 0},
        {"modificación sin número", 2, 0, 1, [](Devolucion& r) { r.h.TDBT3[3] = "X"; }, "", Panel::Ninguno, "", 0, 0},
        {"sustitutiva sin número", 2, 0, 1, [](Devolucion& r) { r.h.TDBT3[4] = "X"; }, "Si la declaración es sustitutiva",
         Panel::Resumen, "TDBText8(0)", 0, 0},
        {"parte 7 de 10 sin nombre", 10, 0, 1, [](Devolucion& r) { r.d.NombreDeclarado[7].clear(); },
         "Falta el Nombre del Declarado 2 de la página 2.", Panel::Declarados, "TDBT8", 2, 1},
        {"parte 3 de 11 sin NIF, la 11 vacía", 11, 0, 1,
         [](Devolucion& r) {
             // An empty NIF is forgiven only in the last row. Party 11 is dropped, while party 3
             // is reported.
             r.d.NIFDeclarado[3].clear();
             r.d.NIFDeclarado[11].clear();
         },
         "Falta el NIF del Declarado 3 de la página 1.", Panel::Declarados, "TDBT6", 1, 2},
        {"provincia de una cifra", 2, 0, 1, [](Devolucion& r) { r.d.ProvinciaDeclarado[2] = "8"; },
         "Es incorrecta la Provincia del Declarado 2 de la página 1. Debe consignarse", Panel::Declarados, "TDBT9", 1, 1},
        {"importe negativo", 2, 0, 1,
         [](Devolucion& r) {
             // A negative amount is allowed. The summary is set to 4001 - 50 = 3951 to match, or
             // the check of the total would fail instead.
             r.d.ImporteOperaciones[2] = -50;
             r.h.TDBN3_1 = 4001 - 50;
         },
         "", Panel::Ninguno, "", 0, 0},
        {"metálico sin año", 2, 0, 1, [](Devolucion& r) { r.d.ImporteMetalico[1] = 100; },
         "Falta el Año del importe en metálico del Declarado 1", Panel::Declarados, "TDBNumber1", 1, 0},
        {"cuenta de declarados", 2, 0, 1, [](Devolucion& r) { r.h.TDBText11 = "3"; }, "No coincide el número de Declarados",
         Panel::Resumen, "TDBText11", 0, 0},
        {"total con milésimas", 2, 0, 1, [](Devolucion& r) { *r.h.TDBN3_1 += 0.004; }, "", Panel::Ninguno, "", 0, 0},
        {"total distinto", 2, 0, 1, [](Devolucion& r) { *r.h.TDBN3_1 += 0.01; }, "No coincide el Importe total de los Declarados",
         Panel::Resumen, "TDBN3(1)", 0, 0},
        {"arrendatario sólo con clave A", 2, 1, 1, [](Devolucion& r) { r.d.ClaveOperacion[1] = "A"; },
         "No hay ningún Declarado con clave 'B'", Panel::Inmuebles, "TDBT13", 1, 0},
        {"arrendatario sin marca de local", 2, 1, 1, [](Devolucion& r) { r.d.ArrendamientoLocal[1] = " "; },
         "No hay ningún Declarado con clave 'B'", Panel::Inmuebles, "TDBT13", 1, 0},
        {"por los representantes", 2, 1, 1,
         [](Devolucion& r) {
             // No party has the tenant's NIF any more, but the representatives are the same on
             // both sides, and that is enough to match the property with its party.
             r.d.NIFArrendatario[1] = "OTRO";
             r.d.NIFRepresentante[1] = r.d.NIFRepresentanteIm[1] = "R1";
         },
         "", Panel::Ninguno, "", 0, 0},
        {"situación 5", 2, 1, 1, [](Devolucion& r) { r.d.SituacionIm[1] = "5"; }, "Falta la Situación del Inmueble 1 de la página 1.",
         Panel::Inmuebles, "TDBT17", 1, 0},
        {"inmueble 6 sin vía", 2, 6, 1, [](Devolucion& r) { r.d.NombreViaIm[6].clear(); },
         "Falta la vía pública del Inmueble 2 de la página 2.", Panel::Inmuebles, "TDBT20", 2, 1},
    };
    // Each case starts from a new return because Comprobar may change it, as when it drops an
    // empty last party.
    for (const Caso& c : casos) {
        Devolucion r(c.partes, c.inmuebles);
        c.pon(r);
        const auto f = Comprobar(r.d, r.h, 2010, c.indice);
        // An empty expected text means the return passes; the message is printed only if a failure
        // came after all.
        if (!*c.inicio) {
            EXPECT_FALSE(f) << c.que << ": " << (f ? f->mensaje.toStdString() : "");
            continue;
        }
        // The lines below read through f, so the test has to stop here if there is no failure to
        // read.
        ASSERT_TRUE(f) << c.que;
        // Only the beginning is compared, as several messages go on after it.
        EXPECT_TRUE(f->mensaje.startsWith(QString::fromUtf8(c.inicio))) << c.que << ": " << f->mensaje.toStdString();
        EXPECT_EQ(f->panel, c.panel) << c.que;
        EXPECT_EQ(f->caja, QString::fromLatin1(c.caja)) << c.que;
        EXPECT_EQ(f->hoja, c.hoja) << c.que;
        EXPECT_EQ(f->fila, c.fila) << c.que;
    }
}

// A summary count that is no number is no check that fails: the run ends in
// the failure report.
TEST(Comprobar347, CuentaQueNoEsUnNumero) {
    const struct {
        // A pointer to member lets one loop put the bad text in either count box.
        QString HojaResumen::*caja;
        const char* texto;
        const char* mensaje;
    } casos[] = {{&HojaResumen::TDBText11, "tres", "El número de Declarados de la Hoja resumen, 'tres', no es un número."},
                 {&HojaResumen::TDBText17, "uno", "El número de Inmuebles de la Hoja resumen, 'uno', no es un número."}};
    for (const auto& c : casos) {
        Devolucion r(2, 1);
        r.h.*c.caja = QString::fromUtf8(c.texto);
        try {
            Comprobar(r.d, r.h, 2010, 1);
            ADD_FAILURE() << c.texto;
        } catch (const std::runtime_error& e) {
            // The message quotes the text typed, and what() carries it as UTF-8.
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.mensaje));
        }
    }
}

// Comprobar changes the declaration it is given: the empty third party goes, and the lists shrink
// to two parties and slot 0.
TEST(Comprobar347, LaUltimaParteVaciaSeQuita) {
    Devolucion r(3);
    r.d.NIFDeclarado[3].clear();
    r.h.TDBText11 = "3";
    const auto f = Comprobar(r.d, r.h, 2010, 1);
    EXPECT_EQ(r.d.NDeclarados, 2);
    EXPECT_EQ(int(r.d.NombreDeclarado.size()), 3);
    ASSERT_TRUE(f);  // the summary still counts it
    EXPECT_EQ(f->caja, "TDBText11");
}

// Runs ImprimirMod347 and BuscaJava with the outside world replaced. pedidos keeps each request to
// the shell in order, so a test can tell what was started or opened, and carpeta is the folder
// where the module would leave its files.
class Presentar347 : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        carpeta = modulo347::Carpeta();
        ASSERT_TRUE(QDir().mkpath(carpeta));
        // The jar has only to exist, since starting it is caught. Without it ImprimirMod347 takes
        // another road, the one SinElModuloSeEscribeYSeDice follows.
        Pon(modulo347::Jar(), "jar");
        // Waits return at once, so a run that finds no output ends without twenty seconds going
        // by.
        modulo347::Espera = [](int) {};
    }
    // Both hooks are global and the interceptor points to this fixture, so they are removed before
    // it goes away.
    void TearDown() override {
        shell::setInterceptor({});
        modulo347::Espera = {};
        NorvaltaTest::TearDown();
    }
    static void Pon(const QString& ruta, const QByteArray& bytes) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The module, started, writes name with text.
    void Modulo(const char* nombre, const QByteArray& texto) {
        // The file name and text are captured by value and outlive this call. Only a start request
        // writes the file: opening the PDF also comes through here and is just recorded. A null
        // name stands for a module that leaves nothing.
        shell::setInterceptor([this, nombre, texto](const shell::Request& r) {
            pedidos.push_back(r);
            if (r.kind == u"start" && nombre) Pon(QDir(carpeta).filePath(QString::fromLatin1(nombre)), texto);
            return shell::Answer{};
        });
    }
    QString carpeta;
    std::vector<shell::Request> pedidos;
};

TEST_F(Presentar347, TelematicoValidadoSeCopiaDondeDigaElUsuario) {
    // Left from an earlier run. It must be gone after this one, or its text could be taken for a
    // new error.
    Pon(QDir(carpeta).filePath("ERRORES.TXT"), "de otra vez");
    Modulo("ERRORES.RST", "DECLARACION VALIDADA SATISFACTORIAMENTE");
    const QString destino = QDir(dataRoot()).filePath("envio");
    QDir().mkpath(destino);
    // A copy of the same name is already there; the size checked at the end shows that it is
    // replaced.
    Pon(QDir(destino).filePath("347-12345678Z.txt"), "antiguo");
    // Answers the folder dialog in advance. The dialog is asked for only once the report says the
    // file is valid.
    dialogAnswers.push_back(destino);
    Devolucion r(2, 1);
    ImprimirMod347(r.d, r.h, QStringLiteral("/bin/sh"), 1, nullptr);
    ASSERT_EQ(pedidos.size(), 1u);
    // The telematic road asks the module to validate; the paper one asks for a PDF with /P.
    EXPECT_EQ(pedidos[0].args.last(), "/V:S");
    EXPECT_FALSE(QFile::exists(QDir(carpeta).filePath("ERRORES.TXT")));
    ASSERT_EQ(boxes.size(), 2u) << boxTexts().join("|").toStdString();
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("Se va a generar el archivo 347-12345678Z.txt para que posteriormente lo "
                                               "pueda enviar por internet. Por favor seleccione la carpeta donde desea "
                                               "guardarlo."));
    EXPECT_TRUE(boxes[1].text.startsWith(QString::fromUtf8("Se ha generado correctamente el archivo 347-12345678Z.txt, que")));
    QFile copia(QDir(destino).filePath("347-12345678Z.txt"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    // Declarant, two parties and one property, each of 502 bytes.
    EXPECT_EQ(copia.size(), 4 * 502);
}

// The verdict is looked for in capitals, so this report is shown as an error and no folder is
// asked for.
TEST_F(Presentar347, InformeEnMinusculasEsUnError) {
    Modulo("ERRORES.RST", "validado satisfactoriamente");
    Devolucion r;
    ImprimirMod347(r.d, r.h, QStringLiteral("/bin/sh"), 1, nullptr);
    EXPECT_EQ(boxTexts(), QStringList{"Errores: validado satisfactoriamente"});
    EXPECT_TRUE(dialogsAsked.empty());
}

TEST_F(Presentar347, PapelAbreElFormularioOficial) {
    Modulo("Gen347.pdf", "%PDF");
    Devolucion r;
    r.h.TDBT3[0] = "X";
    ImprimirMod347(r.d, r.h, QStringLiteral("/bin/sh"), 0, nullptr);
    // First the module is started, then the PDF it left is opened. No message is shown on this
    // road when all goes well.
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].args.last(), "/P:" + QDir(carpeta).filePath("Gen347.pdf"));
    EXPECT_EQ(pedidos[1].kind, "open");
    EXPECT_TRUE(pedidos[1].target.endsWith("ModIP10/Gen347.pdf"));
    EXPECT_TRUE(boxes.empty());
}

// Three runs give two messages. With no file there is a general one, with ERRORES.TXT its text is
// shown, and an empty ERRORES.TXT shows nothing.
TEST_F(Presentar347, SinSalidaDelModulo) {
    Modulo(nullptr, {});
    Devolucion r;
    ImprimirMod347(r.d, r.h, QStringLiteral("/bin/sh"), 0, nullptr);
    Modulo("ERRORES.TXT", "Falta Java");
    ImprimirMod347(r.d, r.h, QStringLiteral("/bin/sh"), 1, nullptr);
    Modulo("ERRORES.TXT", "");
    ImprimirMod347(r.d, r.h, QStringLiteral("/bin/sh"), 1, nullptr);
    EXPECT_EQ(boxTexts(), (QStringList{"Errores: No se pudo generar el archivo", "Errores: Falta Java"}));
}

TEST_F(Presentar347, SinElModuloSeEscribeYSeDice) {
    // Takes away the jar that SetUp wrote.
    QFile::remove(modulo347::Jar());
    Modulo("ERRORES.RST", "SATISFACTORIAMENTE");
    Devolucion r;
    ImprimirMod347(r.d, r.h, QStringLiteral("/bin/sh"), 1, nullptr);
    EXPECT_TRUE(pedidos.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QDir::toNativeSeparators(QDir(carpeta).filePath("Gen347.txt"))));
    EXPECT_TRUE(boxes[0].text.endsWith(QString::fromUtf8("así que el archivo no se ha validado.")));
    // The file is written all the same and stays in the folder: three records for the default
    // return.
    EXPECT_EQ(QFile(QDir(carpeta).filePath("Gen347.txt")).size(), 3 * 502);
}

// A declared party's long NIF has its own message; any other value longer
// than its field is a failure of the writer. Neither leaves a file or runs
// the module.
TEST_F(Presentar347, UnValorQueNoCabeNoDejaArchivo) {
    // An earlier file in place shows whether a refused run touches it.
    Pon(QDir(carpeta).filePath("Gen347.txt"), "anterior");
    Modulo("ERRORES.RST", "SATISFACTORIAMENTE");
    Devolucion r;
    // Ten characters where nine fit.
    r.d.NIFDeclarado[1] = "1234567890";
    ImprimirMod347(r.d, r.h, QStringLiteral("/bin/sh"), 1, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("NIF de Declarado erróneo. Tiene más de 9 dígitos"));
    EXPECT_EQ(boxes[0].style, msgbox::vbInformation);
    // Emptied so that the next count covers the second run alone.
    boxes.clear();
    Devolucion otra;
    otra.h.TDBT5[0] = QStringLiteral("0034912345678");
    ImprimirMod347(otra.d, otra.h, QStringLiteral("/bin/sh"), 1, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8("error: El campo \"TELEFONO DE CONTACTO\" del declarante")))
        << boxes[0].text.toStdString();
    // The box style tells the two refusals apart: the party's NIF is shown as information, any
    // other value as a plain error.
    EXPECT_EQ(boxes[0].style, msgbox::vbOKOnly);
    EXPECT_TRUE(pedidos.empty());
    QFile f(QDir(carpeta).filePath("Gen347.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Both runs were refused before the file was opened for writing, so the old text is intact.
    EXPECT_EQ(f.readAll(), "anterior");
}

TEST_F(Presentar347, JavaPedidoAlUsuario) {
    // The setting names nothing that exists and PATH leads nowhere, so neither source gives a Java
    // and the user has to be asked.
    settings::SaveSetting("NorvaltaEmp", "Datos", "Java", "/no/hay/java");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    QString ruta;
    try {
        // No answer has been queued, so the dialog counts as cancelled. That is reported by an
        // exception and leaves ruta empty.
        BuscaJava(ruta, nullptr);  // the chooser cancelled
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Se ha seleccionado Cancelar.");
    }
    EXPECT_TRUE(ruta.isEmpty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8("Para el ejercicio de 2010 el programa utiliza la versión 1.6")));
    EXPECT_EQ(boxes[0].helpContext, 1660);
    EXPECT_TRUE(boxes[0].helpFile.endsWith("Norval Emp.chm"));
    ASSERT_EQ(dialogsAsked.size(), 1u);
    EXPECT_EQ(dialogsAsked[0].kind, "open");
    // With an answer queued, the chosen path is returned and also saved in the settings, where the
    // next search will look first.
    dialogAnswers.push_back("/opt/jre/bin/java");
    BuscaJava(ruta, nullptr);
    // PATH belongs to the whole process, so it is put back for the tests that follow.
    qputenv("PATH", path);
    EXPECT_EQ(ruta, "/opt/jre/bin/java");
    EXPECT_EQ(settings::GetSetting("NorvaltaEmp", "Datos", "Java"), "/opt/jre/bin/java");
}

}  // namespace
