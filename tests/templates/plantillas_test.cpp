// The template engine without windows: storing and loading templates,
// resolving a template being posted, the editor's line checks and
// encoding, the printouts and the account lists of the pickers.

#include "journal/Editor.h"
#include "templates/Impresion.h"
#include "templates/Plantillas.h"

#include "support/Fixture.h"

#include <map>

using namespace templates;
using Module1::TablaPredi;

namespace {

// A stored line: label, side, date, subaccount, concept, amount; the rest fixed empty.
LineaEditor L(const QString& etiqueta, const QString& dh, const QString& fecha, const QString& subcuenta,
              const QString& concepto, const QString& importe, const QString& ncuenta = QStringLiteral("157200901")) {
    // Columns not set here keep the empty text they start with. The two flags get "0", the text
    // CodificarLinea also writes for an unticked VAT book.
    LineaEditor l;
    l[eEtiqueta] = etiqueta;
    l[eDH] = dh;
    l[eFecha] = fecha;
    l[eSubcuenta] = subcuenta;
    l[eConcepto] = concepto;
    l[eImporte] = importe;
    l[eIVA] = QStringLiteral("0");
    l[e347] = QStringLiteral("0");
    l[eNCuenta] = ncuenta;
    return l;
}

// Fixture for the tests that store a template and then resolve it. The helper and the test bodies
// share lp: componer fills it, and the assertions then read the resolved lines from it.
class Motor : public testsupport::NorvaltaTest {
protected:
    // Passed in as today's date so that DEL DIA gives 15/06/2024 on whatever day the tests run.
    const QDate hoy{2024, 6, 15};
    // Posts code 1 after storing the lines; answers[k] fills line k's asked columns.
    Composicion componer(const LineasEditor& lineas, std::map<int, std::map<int, QString>> respuestas = {},
                         std::vector<int>* preguntadas = nullptr) {
        // Each call saves under the same code 001, so a test may call this repeatedly with
        // templates of different lengths. The new lines have to replace the old ones completely,
        // or the next result would include leftovers.
        db::Connection c = openBavar();
        GuardarPlantilla(c, QStringLiteral("001"), QStringLiteral("Prueba"), lineas);
        // Starts from an empty table, so a value left by an earlier call cannot satisfy an
        // assertion about this one.
        lp = TablaPredi{};
        return Componer(c, QStringLiteral("001"), [&](int k) {
            // Recorded before the answer is looked up, so the line whose question gets cancelled
            // is in the list too.
            if (preguntadas) preguntadas->push_back(k);
            // A line with no prepared answers plays the user who cancels: false makes Componer
            // stop and return Cancelado. A template that asks something therefore needs an entry
            // for each line with questions.
            if (!respuestas.count(k)) return false;
            // The answers go straight into lp, the same table Componer is working on, so they are
            // in place when the callback returns true. Later lines that say ANTERIOR or use a
            // formula then read the answer and not the VARIABLE marker.
            for (const auto& [col, v] : respuestas[k]) lp(col, k) = v;
            return true;
        }, hoy, lp);
    }
    // Still holds the last composed entry after componer returns. A second componer call in the
    // same test overwrites it.
    TablaPredi lp;
};

TEST_F(Motor, CodesAreNumbersShownWithThreeDigits) {
    // Leading zeros don't count: the three spellings are one code, so a template saved as "7" is
    // found as "007".
    for (const char* t : {"007", "07", "7"}) EXPECT_EQ(CodigoPlantilla(QString::fromLatin1(t)), 7) << t;
    // Empty text, a fourth digit, a trailing letter and a sign all give no code, and the caller
    // has to test the optional before using it.
    for (const char* t : {"", "1000", "7a", "-1"}) EXPECT_FALSE(CodigoPlantilla(QString::fromLatin1(t))) << t;
    EXPECT_EQ(CodigoTexto(7), "007");
    EXPECT_EQ(CodigoTexto(130), "130");
    // Flags may arrive as numbers or as words in English or Spanish. Any of the nonzero numbers
    // tried here counts as true, not just 1 and -1.
    for (const char* t : {"1", "-1", "True", "Verdadero", "2"}) EXPECT_TRUE(Verdadero(QString::fromLatin1(t))) << t;
    for (const char* t : {"0", "", "False", "Falso"}) EXPECT_FALSE(Verdadero(QString::fromLatin1(t))) << t;
}

TEST_F(Motor, RowsLoadInTheOrderWrittenNotByLabel) {
    db::Connection c = openBavar();
    LineaEditor iva = L("C3", "H", "VARIABLE", "Ventas", "Venta", "CUADRE");
    iva[eIVA] = QStringLiteral("1");
    // Line 1 deleted and added again: it takes label C1 but stands last.
    GuardarPlantilla(c, QStringLiteral("7"), QStringLiteral("Venta"),
                     {L("C2", "D", "DEL DIA", "Banco", "V=Cobro", "100"), iva, L("C1", "D", "01/02/2024", "Caja", "x", "5")});
    // Puts a Null in the comment column of the stored rows, to check below that the loader turns
    // it into empty text.
    c.execute(QStringLiteral("UPDATE AsPredi SET Coment = NULL"));
    // Saved as "7" and looked up as "007"; both reduce to the number 7.
    ASSERT_TRUE(CargarLineasPredi(c, *CodigoPlantilla(QStringLiteral("007")), lp));
    ASSERT_EQ(lp.Lineas(), 3);
    // C2 was written first and C1 last, and they come back that way. Sorting by label would change
    // what ANTERIOR refers to, since it means the line before in this order.
    EXPECT_EQ(lp(pEtiqueta, 0), "C2");
    EXPECT_EQ(lp(pEtiqueta, 2), "C1");
    EXPECT_EQ(lp(pCodigo, 0), "7");
    EXPECT_EQ(lp(pLibroIVA, 1), "1");
    EXPECT_FALSE(Verdadero(lp(pLibroIVA, 0)));
    EXPECT_EQ(lp(pComent, 0), "");
    EXPECT_TRUE(TienePreguntas(lp, 0));   // "V=" concept
    EXPECT_TRUE(TienePreguntas(lp, 1));   // variable date
    EXPECT_FALSE(TienePreguntas(lp, 2));

    QString nombre;
    // The editor's reader must agree with the posting loader above on the order of the rows. It
    // also hands back the template's name through the pointer.
    const LineasEditor leidas = LeerPlantilla(c, 7, &nombre);
    EXPECT_EQ(nombre, "Venta");
    ASSERT_EQ(leidas.size(), 3u);
    EXPECT_EQ(leidas[2][eEtiqueta], "C1");
    EXPECT_EQ(leidas[2][eFecha], "01/02/2024");
    // Code 8 has no template. The loader reports false and leaves the three lines loaded before in
    // the table, so callers must check the result before trusting the contents.
    EXPECT_FALSE(CargarLineasPredi(c, 8, lp));
    EXPECT_EQ(lp.Lineas(), 3);  // untouched
    ASSERT_EQ(ListaPlantillas(c).size(), 1u);
    EXPECT_EQ(ListaPlantillas(c)[0].nombre, "Venta");
}

TEST_F(Motor, ResolvesBalancingAmountsFormulasCopiesAndDates) {
    // One template with the answers it needs and a single cell to check. The answers are keyed by
    // line index and then column; line indexes count from 0, so index 2 is the third line whatever
    // its label.
    struct Caso {
        const char* nombre;
        LineasEditor lineas;
        std::map<int, std::map<int, QString>> respuestas;
        int linea, col;
        QString esperado;
    };
    // In a reference such as C13 the first digit names the label C1 and the second the field, 3
    // being the amount. With 1.000 read as one thousand, C13*0,21 gives 210,00, and C13+C23 then
    // gives 1.210,00 from a line that was itself calculated. C33 finds the line labelled C3
    // although it stands second, so the lookup goes by label and not by position.
    const std::vector<Caso> casos = {
        {"cuadre en el haber",
         {L("C1", "D", "01/03/2024", "Banco", "a", "100"), L("C2", "H", "ANTERIOR", "Ventas", "b", "30"),
          L("C3", "H", "ANTERIOR", "Ventas", "c", "CUADRE")},
         {}, 2, pImporte, "70,00"},
        {"cuadre en el debe",
         {L("C1", "D", "01/03/2024", "Banco", "a", "100"), L("C2", "H", "ANTERIOR", "Ventas", "b", "30"),
          L("C3", "D", "ANTERIOR", "Banco", "c", "CUADRE")},
         {}, 2, pImporte, "70,00"},
        {"fórmula sobre un importe con separador de miles",
         {L("C1", "D", "01/03/2024", "Banco", "a", "VARIABLE"), L("C2", "H", "ANTERIOR", "Ventas", "b", "F=C13*0,21")},
         {{0, {{pImporte, "1.000"}}}}, 1, pImporte, "210,00"},
        {"fórmula sobre un importe calculado",
         {L("C1", "D", "01/03/2024", "Banco", "a", "VARIABLE"), L("C2", "H", "ANTERIOR", "Ventas", "b", "F=C13*0,21"),
          L("C3", "H", "ANTERIOR", "Ventas", "c", "F=C13+C23")},
         {{0, {{pImporte, "1.000"}}}}, 2, pImporte, "1.210,00"},
        {"etiquetas C1, C3, C4",
         {L("C1", "D", "01/03/2024", "Banco", "a", "10"), L("C3", "H", "ANTERIOR", "Ventas", "b", "25,5"),
          L("C4", "H", "ANTERIOR", "Ventas", "c", "F=C33")},
         {}, 2, pImporte, "25,50"},
        {"cadena de ANTERIOR",
         {L("C1", "D", "01/03/2024", "Banco", "V=Cobro", "10"), L("C2", "H", "ANTERIOR", "Ventas", "ANTERIOR", "10"),
          L("C3", "H", "ANTERIOR", "Ventas", "ANTERIOR", "10")},
         {{0, {{pConcepto, "Cobro de marzo"}}}}, 2, pConcepto, "Cobro de marzo"},
        {"fecha del día",
         {L("C1", "D", "01/03/2024", "Banco", "a", "10"), L("C2", "H", "DEL DIA", "Ventas", "b", "10")},
         {}, 1, pFecha, "15/06/2024"},
        {"fecha anterior preguntada",
         {L("C1", "D", "VARIABLE", "Banco", "a", "10"), L("C2", "H", "ANTERIOR", "Ventas", "b", "10")},
         {{0, {{pFecha, "20/05/2024"}}}}, 1, pFecha, "20/05/2024"},
        {"fórmula negativa",
         {L("C1", "D", "01/03/2024", "Banco", "a", "10"), L("C2", "H", "ANTERIOR", "Ventas", "b", "F=C13-30")},
         {}, 1, pImporte, "-20,00"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ASSERT_EQ(componer(k.lineas, k.respuestas), Composicion::Compuesto);
        // CUADRE yields 100 - 30 = 70,00 on either side: the amount is the size of the difference
        // so far, and the line's own D or H decides where it lands.
        EXPECT_EQ(lp(k.col, k.linea), k.esperado);
    }

    // The balancing line on the wrong side: debits 170, credits 30.
    componer(casos[1].lineas);
    // The function passed in maps a text to the one to use; here it returns its argument
    // unchanged.
    const auto filas = FilasDelAsiento(lp, [](const QString& n) { return n; });
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[2][journal::editor::cDebe], "70,00");
    // The difference is credits minus debits: 30 - 170 = -140. A balancing line on the wrong side
    // doubles the gap instead of closing it, and the entry is still composed.
    EXPECT_NEAR(journal::editor::Descuadre(filas), -140, 1e-9);
    // The date text is read day first, so 01/03/2024 is 1 March.
    EXPECT_EQ(FechaDelAsiento(lp), QDate(2024, 3, 1));

    // A negative result posts as its absolute value on the line's own side.
    componer(casos.back().lineas);
    // The table keeps -20,00, from 10 - 30. The sign is dropped only when the rows of the entry
    // are built, and the amount does not move to the other side.
    const auto negativa = FilasDelAsiento(lp, [](const QString& n) { return n; });
    EXPECT_EQ(negativa[1][journal::editor::cHaber], "20,00");
    EXPECT_EQ(negativa[1][journal::editor::cDebe], "0,00");
}

// Besides amounts, a reference can name the subaccount (field 1), the concept (2), the client or
// supplier (7) and the invoice (8). A subaccount may be taken from a client and the other way
// round.
TEST_F(Motor, ReferenceFormulasTakeTheNamedLinesAccounts) {
    LineaEditor cliente = L("C1", "D", "01/03/2024", "Clientes", "Factura 1", "121");
    cliente[eCliPro] = QStringLiteral("Cliente Uno");
    cliente[eNCliPro] = QStringLiteral("443000001");
    cliente[eFactura] = QStringLiteral("F-1");
    // Differs from the client's number above, so the checks can tell which of the two numbers was
    // copied.
    cliente[eNCuenta] = QStringLiteral("443000009");
    // This line is stored without an account number, so the number it ends up with can only come
    // from the reference.
    LineaEditor venta = L("C2", "H", "ANTERIOR", "F=C17", "F=C12", "F=C13/1,21", QString());
    venta[eCliPro] = QStringLiteral("F=C11");
    venta[eFactura] = QStringLiteral("F=C18");
    ASSERT_EQ(componer({cliente, venta}), Composicion::Compuesto);
    // The number must travel with the name. C17 brings "Cliente Uno" together with 443000001, and
    // C11 brings "Clientes" with 443000009. Copying the name alone would post to the wrong account
    // or to none.
    EXPECT_EQ(lp(pSubcuenta, 1), "Cliente Uno");
    EXPECT_EQ(lp(pNCuenta, 1), "443000001");
    EXPECT_EQ(lp(pCliPro, 1), "Clientes");
    EXPECT_EQ(lp(pNCliPro, 1), "443000009");
    EXPECT_EQ(lp(pConcepto, 1), "Factura 1");
    EXPECT_EQ(lp(pFactura, 1), "F-1");
    // 121 / 1,21 = 100.
    EXPECT_EQ(lp(pImporte, 1), "100,00");
}

// Three templates that cannot be resolved: ANTERIOR on the first line, which has none before it, a
// reference to a label that is not there, and a division by zero. The text paired with each must
// appear in the message, so the user can see which part failed.
TEST_F(Motor, UnresolvableTemplatesFailWithADescription) {
    const std::vector<std::pair<LineasEditor, QString>> casos = {
        {{L("C1", "D", "ANTERIOR", "Banco", "a", "10"), L("C2", "H", "01/03/2024", "Ventas", "b", "10")}, "primer apunte"},
        {{L("C1", "D", "01/03/2024", "Banco", "a", "10"), L("C2", "H", "ANTERIOR", "Ventas", "b", "F=C53*2")}, "C53"},
        {{L("C1", "D", "01/03/2024", "Banco", "a", "0"), L("C2", "H", "ANTERIOR", "Ventas", "b", "F=10/C13")}, "10/0"},
    };
    for (const auto& [lineas, parte] : casos) {
        SCOPED_TRACE(parte.toStdString());
        // Caught by hand because the wording is checked as well as the throw. In the division case
        // the message shows the expression with its values filled in, 10/0 and not 10/C13.
        try {
            componer(lineas);
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(parte)) << e.what();
        }
    }
    db::Connection c = openBavar();
    // A well-formed code with no template is an ordinary result, while text that is not a code
    // throws. Callers have to handle both.
    EXPECT_EQ(Componer(c, QStringLiteral("123"), [](int) { return true; }, hoy, lp), Composicion::SinPlantilla);
    EXPECT_THROW(Componer(c, QStringLiteral("1a3"), [](int) { return true; }, hoy, lp), std::exception);
}

TEST_F(Motor, CancellingLineTwoLeavesOneEmptyElement) {
    std::vector<int> preguntadas;
    const LineasEditor lineas = {L("C1", "D", "VARIABLE", "Banco", "a", "10"), L("C2", "H", "ANTERIOR", "Ventas", "b", "VARIABLE"),
                                 L("C3", "H", "ANTERIOR", "Ventas", "V=", "1")};
    EXPECT_EQ(componer(lineas, {{0, {{pFecha, "01/03/2024"}}}}, &preguntadas), Composicion::Cancelado);
    EXPECT_EQ(preguntadas, (std::vector<int>{0, 1}));
    // After a cancel the table shrinks to one blank line, not to zero lines, and nothing of the
    // answered first line remains. The line count alone therefore does not tell a cancelled entry
    // from a composed one; the returned value does.
    ASSERT_EQ(lp.Lineas(), 1);
    for (const QString& v : lp.lineas[0]) EXPECT_TRUE(v.isEmpty());
    // A template without questions posts afterwards all the same.
    preguntadas.clear();
    EXPECT_EQ(componer({L("C1", "D", "01/03/2024", "Banco", "a", "10"), L("C2", "H", "DEL DIA", "Ventas", "b", "CUADRE")}, {},
                       &preguntadas),
              Composicion::Compuesto);
    // DEL DIA and CUADRE are worked out without the user, so the callback is not called even once.
    EXPECT_TRUE(preguntadas.empty());
}

TEST_F(Motor, ASaveThatFailsHalfWayLeavesTheStoredTemplate) {
    db::Connection c = openBavar();
    GuardarPlantilla(c, QStringLiteral("005"), QStringLiteral("Nómina"),
                     {L("C1", "D", "01/03/2024", "Sueldos", "a", "1000"), L("C2", "H", "ANTERIOR", "Banco", "b", "CUADRE")});
    // Lets the first new line in and aborts on the second, in the middle of the save. In SQLite,
    // ABORT undoes only the failing statement, so the earlier changes of the save go away only if
    // the save runs in a transaction that is rolled back.
    c.exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON AsPredi WHEN NEW.Etiqueta = 'C2' "
                          "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    // Code "5" is the template stored as "005", so this is a replacement with another name and
    // three lines instead of two.
    EXPECT_THROW(GuardarPlantilla(c, QStringLiteral("5"), QStringLiteral("Otra"),
                                  {L("C1", "D", "VARIABLE", "Caja", "x", "1"), L("C2", "H", "ANTERIOR", "Banco", "y", "1"),
                                   L("C3", "H", "ANTERIOR", "Banco", "z", "1")}),
                 db::Error);
    QString nombre;
    // Name, number of lines and first amount are all the old ones: neither the removal of the old
    // rows nor the first new row has survived.
    const LineasEditor guardadas = LeerPlantilla(c, 5, &nombre);
    EXPECT_EQ(nombre, "Nómina");
    ASSERT_EQ(guardadas.size(), 2u);
    EXPECT_EQ(guardadas[0][eImporte], "1000");
    EXPECT_THROW(GuardarPlantilla(c, QStringLiteral("5x"), QStringLiteral("Otra"), {}), db::Error);
    // Returns the number of lines removed, here the two of the restored template.
    EXPECT_EQ(EliminarPlantilla(c, 5), 2);
    EXPECT_FALSE(ExistePlantilla(c, 5));
}

// ----------------------------------------------------------- line entry

Panel panelValido() {
    // A panel that passes ComprobarLinea when a line is added. Each case below changes a copy, so
    // the message it gets is due to its own change; keep this panel valid or the cases stop
    // testing what they name.
    Panel p;
    // Absent from the label list C1, C3 used below, so it can be added but not modified.
    p.etiqueta = QStringLiteral("C2");
    p.debe = true;
    p.modoFecha = QStringLiteral("FIJA");
    // Short form on purpose: it has to be accepted by the check and stored as 01/02/2024.
    p.Text1 = QStringLiteral("1/2/24");
    p.modoSubcuenta = QStringLiteral("FIJA");
    p.Combo4 = QStringLiteral("Banco Uno");
    p.Combo15 = QStringLiteral("157200901");
    p.modoConcepto = QStringLiteral("VARIABLE");
    p.modoImporte = QStringLiteral("FORMULA");
    // Lower case on purpose: the check accepts it and the encoding stores C13.
    p.Text4 = QStringLiteral("c13*1,21");
    p.modoSector = QStringLiteral("FIJO");
    p.modoDocumento = QStringLiteral("VARIABLE");
    // With the VARIABLE mode this text is stored behind the marker, as V=Doc.
    p.Text5 = QStringLiteral("Doc");
    p.Text11 = QStringLiteral("Comentario");
    return p;
}

// ComprobarLinea returns the first failure only, with its message and the control to focus, so the
// order of the checks is part of what the user sees.
TEST(LineaPlantilla, ChecksRunInTheirOrder) {
    const QStringList etiquetas = {QStringLiteral("C1"), QStringLiteral("C3")};
    struct Caso {
        const char* nombre;
        std::function<void(Panel&)> cambio;
        bool anadiendo;
        const char* mensaje;  // "" passes
        const char* foco;
    };
    // Two cases break two things at once to fix the order. The duplicate label also lacks a date
    // type and must be reported as a duplicate; the missing date type also lacks a side and must
    // be reported as a date. Failures about the label itself name no control to focus.
    const std::vector<Caso> casos = {
        {"válida", [](Panel&) {}, true, "", ""},
        {"duplicada antes que todo", [](Panel& p) { p.etiqueta = "C3"; p.modoFecha.clear(); }, true,
         "Ya existe el apunte de Código C3. Si lo desea puede modificarlo con el botón Modificar Ap. Si quiere añadir un "
         "apunte nuevo utilice antes el boton Nuevo Ap.", ""},
        {"no existe al modificar", [](Panel&) {}, false, "No existe el Apunte C2.", ""},
        {"sin tipo de fecha", [](Panel& p) { p.modoFecha.clear(); p.debe = false; }, true,
         "Tiene que seleccionar el tipo de Fecha.", "Combo1"},
        {"fecha incorrecta", [](Panel& p) { p.Text1 = "31/02/24"; }, true, "La Fecha introducida no es correcta.", "Text1"},
        {"sin lado", [](Panel& p) { p.debe = false; }, true,
         "Tiene que seleccionar si se contabiliza en el Debe o en el Haber.", "Option1"},
        {"subcuenta: campo 7 solamente", [](Panel& p) { p.modoSubcuenta = "FORMULA"; p.Text2 = "C11"; }, true,
         "La fórmula sólo puede referirse al Cliente/Proveedor de un Apunte anterior.", "Text2"},
        {"subcuenta: línea que existe", [](Panel& p) { p.modoSubcuenta = "FORMULA"; p.Text2 = "c17"; }, true, "", ""},
        {"concepto fijo vacío", [](Panel& p) { p.modoConcepto = "FIJO"; }, true, "Tiene que introducir el Concepto.", "Combo5"},
        {"concepto de la propia línea al añadir", [](Panel& p) { p.modoConcepto = "FORMULA"; p.Text3 = "C22"; }, true,
         "La fórmula sólo puede referirse al Concepto de un Apunte anterior.", "Text3"},
        {"importe fijo vacío al modificar", [](Panel& p) { p.etiqueta = "C3"; p.modoImporte = "FIJO"; p.Text4.clear(); }, false,
         "Tiene que introducir el Importe.", "Combo6"},
        {"importe no numérico", [](Panel& p) { p.modoImporte = "FIJO"; p.Text4 = "12a"; }, true,
         "El Importe introducido no es correcto.", "Text4"},
        {"expresión: segunda referencia a línea que falta", [](Panel& p) { p.Text4 = "C13+C23"; }, true,
         "La fórmula sólo puede referirse al Importe o Base Imponible de IVA de un Apunte anterior.", "Text4"},
        {"expresión: campo 4", [](Panel& p) { p.Text4 = "C14"; }, true,
         "La fórmula sólo puede referirse al Importe o Base Imponible de IVA de un Apunte anterior.", "Text4"},
        {"expresión: referencia fuera de las posiciones examinadas", [](Panel& p) { p.Text4 = "2*C53"; }, true, "", ""},
        {"libro de IVA sin tipo de base", [](Panel& p) { p.Check1 = true; }, true,
         "Tiene que seleccionar el tipo de Base Imponible de IVA.", "Combo9"},
        {"cliente por fórmula a una subcuenta", [](Panel& p) {
             // The base is filled in so that the check gets as far as Text7. There C18 is refused
             // because field 8 is the invoice, and this formula accepts just the subaccount or the
             // client or supplier.
             p.Check2 = true; p.modoBase = "VARIABLE"; p.modoCliPro = "FORMULA"; p.Text7 = "C18"; }, true,
         "La fórmula sólo puede referirse a la Subcuenta o Cliente/Proveedor de un Apunte anterior.", "Text7"},
        {"factura sin tipo pasa", [](Panel& p) { p.Check1 = true; p.modoBase = "VARIABLE"; p.modoCliPro = "VARIABLE"; }, true,
         "", ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // A fresh panel for each case, so changes do not add up from one to the next.
        Panel p = panelValido();
        k.cambio(p);
        int fila = 0;
        const auto r = ComprobarLinea(p, etiquetas, k.anadiendo, &fila);
        if (!*k.mensaje) {
            // The message is streamed only when the expectation fails, which is when there is a
            // result to read it from.
            EXPECT_FALSE(r) << r->mensaje.toStdString();
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensaje, QString::fromUtf8(k.mensaje));
        EXPECT_EQ(r->foco, QString::fromLatin1(k.foco));
        if (!k.anadiendo && p.etiqueta == u"C3") {
            // The row counts from 1: in the list C1, C3 the label C3 is row 2. It is set although
            // the check goes on to fail on the empty amount.
            EXPECT_EQ(fila, 2);
        }
    }
}

using LineaGuardada = testsupport::NorvaltaTest;

TEST_F(LineaGuardada, EncodingIsWhatTheLoaderReadsBack) {
    Panel p = panelValido();
    // The stored text carries the mode: V= marks a value to ask for, with an optional hint behind
    // it, F= marks a formula, and a fixed value is stored bare. The date differs, being stored as
    // a full date or as its keyword.
    LineaEditor l = CodificarLinea(p);
    EXPECT_EQ(l[eFecha], "01/02/2024");
    EXPECT_EQ(l[eSubcuenta], "Banco Uno");
    EXPECT_EQ(l[eConcepto], "V=");
    EXPECT_EQ(l[eImporte], "F=C13*1,21");
    EXPECT_EQ(l[eSector], "");
    EXPECT_EQ(l[eDocumento], "V=Doc");
    EXPECT_EQ(l[eBaseImp], "");  // no VAT book nor 347: not stored
    EXPECT_EQ(l[eNCuenta], "157200901");
    EXPECT_EQ(l[eIVA], "0");

    Panel q = panelValido();
    q.etiqueta = QStringLiteral("C1");
    q.haber = true;
    q.debe = false;
    q.modoFecha = QStringLiteral("DEL DIA");
    // Ticked so that the base, client and invoice columns are stored; in the first panel, with
    // neither box ticked, the base stays empty.
    q.Check2 = true;
    q.modoBase = QStringLiteral("FIJA");
    q.Text6 = QStringLiteral("100,5");
    q.modoCliPro = QStringLiteral("FIJO");
    q.Combo11 = QStringLiteral("Cliente Uno");
    q.Combo16 = QStringLiteral("443000001");
    q.modoFactura = QStringLiteral("VARIABLE");
    const LineaEditor m = CodificarLinea(q);
    EXPECT_EQ(m[eDH], "H");
    EXPECT_EQ(m[eFecha], "DEL DIA");
    EXPECT_EQ(m[eFactura], "V=");
    EXPECT_EQ(m[eNCliPro], "443000001");

    db::Connection c = openBavar();
    // Saved with C1 first. Whole lines are compared after reading, so a column lost or reformatted
    // on either side of the trip fails here even if no check above names it.
    GuardarPlantilla(c, QStringLiteral("010"), QStringLiteral("Ida y vuelta"), {m, l});
    const LineasEditor leidas = LeerPlantilla(c, 10);
    ASSERT_EQ(leidas.size(), 2u);
    EXPECT_EQ(leidas[0], m);
    EXPECT_EQ(leidas[1], l);
}

// ------------------------------------------------------------- printouts

TEST(ImpresionPlantilla, ColumnEdgesFollowTheMargin) {
    struct Caso {
        double margen;
        int ap, subcuenta, derecha, corte;
    };
    // The edges do not simply shift with the margin. From 567 to 0 the first goes up from 935 to
    // 960 while the right end goes down from 16345 to 16035, so both sets of positions are spelled
    // out.
    for (const Caso& k : {Caso{567, 935, 2775, 16345, 2200}, Caso{0, 960, 2760, 16035, 2150}}) {
        SCOPED_TRACE(k.margen);
        const auto b = BordesPlantilla(k.margen);
        ASSERT_EQ(b.size(), 15u);
        EXPECT_EQ(b[1], k.ap);
        EXPECT_EQ(b[4], k.subcuenta);
        EXPECT_EQ(b[14], k.derecha);
        // The text gets the column's width less 100. With margin 567 the next edge is 2775 + 2300
        // = 5075, which leaves 2200.
        EXPECT_EQ(b[5] - b[4] - 100, k.corte);

        printer::RecordingSurface p;
        // Forty wide letters, far more than the column holds, to force the name to be cut.
        LineaEditor l = L("C1", "D", "VARIABLE", QString(40, u'W'), "Concepto", "100");
        l[eAp] = QStringLiteral("1");
        l[eIVA] = QStringLiteral("1");
        ImprimirPlantilla(p, QStringLiteral("Empresa"), QStringLiteral("007"), QStringLiteral("Nómina"), {l},
                          {QStringLiteral("Arial Narrow"), 9, k.margen});
        const auto& doc = p.document();
        ASSERT_TRUE(doc.ended);
        ASSERT_EQ(doc.pages.size(), 1u);
        const auto& pg = doc.pages[0];
        EXPECT_EQ(pg.orientation, printer::Orientation::Landscape);
        ASSERT_TRUE(pg.find("Ap."));
        EXPECT_EQ(pg.find("Ap.")->x, k.ap);
        ASSERT_TRUE(pg.find("Código: 007 Nombre: Nómina"));
        const printer::Item* nombre = pg.find("WWW");
        ASSERT_TRUE(nombre);
        EXPECT_EQ(nombre->x, k.subcuenta);
        // The cut keeps as many letters as fit: what is printed stays within the width and one
        // more W would exceed it.
        EXPECT_LE(printer::textWidth(nombre->font, nombre->text), k.corte);
        EXPECT_GT(printer::textWidth(nombre->font, nombre->text + u'W'), k.corte);
        // The VAT flag stored as "1" is printed as an X.
        EXPECT_TRUE(pg.find("X"));
        EXPECT_TRUE(pg.find(QStringLiteral("Página nº 1")));
    }
}

TEST(ImpresionPlantilla, PagesBreakWithTheirHeadingAndNumber) {
    printer::RecordingSurface p;
    LineasEditor lineas;
    // Labels run from C1 to C9 and start again, so they repeat; the printout takes the lines as
    // they come and does not need unique labels.
    for (int i = 0; i < 60; ++i) lineas.push_back(L(QStringLiteral("C%1").arg(i % 9 + 1), "D", "VARIABLE", "S", "C", "1"));
    ImprimirPlantilla(p, QStringLiteral("Empresa"), QStringLiteral("001"), QStringLiteral("N"), lineas, {});
    const auto& doc = p.document();
    ASSERT_GE(doc.pages.size(), 2u);
    // The page number stands 800 above the bottom of the rounded-down height, and no other text
    // may start below it. The comparison allows equality because the number itself is among the
    // items checked.
    const double H = std::floor(p.ScaleHeight());
    for (const auto& pg : doc.pages) {
        EXPECT_TRUE(pg.find("Asiento Prediseñado"));
        const auto* num = pg.find(QStringLiteral("Página nº %1").arg(pg.number));
        ASSERT_TRUE(num);
        EXPECT_EQ(num->y, H - 800);
        for (const auto& it : pg.items)
            if (it.kind == printer::Item::Text) {
                EXPECT_LE(it.y, H - 800);
            }
    }

    // With no lines there is still one page, carrying its number but neither the company nor the
    // heading.
    printer::RecordingSurface vacio;
    ImprimirPlantilla(vacio, QStringLiteral("Empresa"), QString(), QString(), {}, {});
    ASSERT_EQ(vacio.document().pages.size(), 1u);
    EXPECT_EQ(vacio.document().texts(), QStringList{QStringLiteral("Página nº 1")});
}

TEST(ImpresionPlantilla, TheListGoesOnToANewPage) {
    printer::RecordingSurface p;
    std::vector<std::pair<QString, QString>> filas;
    for (int i = 1; i <= 120; ++i) filas.push_back({QString::number(i), QStringLiteral("Plantilla %1").arg(i)});
    ImprimirListaPlantillas(p, QStringLiteral("Empresa"), filas, QStringLiteral("Arial"), 9);
    const auto& doc = p.document();
    ASSERT_GE(doc.pages.size(), 2u);
    for (const auto& pg : doc.pages)
        for (const auto& it : pg.items)
            if (it.kind == printer::Item::Text) {
                // Checks the bottom of each text and not just its top, so a last row that would be
                // cut by the page edge fails.
                EXPECT_LE(it.y + printer::lineHeight(it.font), p.ScaleHeight());
            }
    // Finding the last row on the last page shows that the list was carried through to its end.
    EXPECT_TRUE(doc.pages.back().find("Plantilla 120"));
    EXPECT_EQ(doc.pages[0].find("Código")->x, 2500);
    EXPECT_EQ(doc.pages[0].find("Plantilla 1")->x, 4000);
}

// ------------------------------------------------------------ account lists

using Listas = testsupport::NorvaltaTest;

// The first digit of an account is its area and the digits after it are the chart account.
// 421600902 is area 4 and chart account 216, so it belongs to area 4 and to chart group 2, while
// 443000901 is area 4 and chart group 4.
TEST_F(Listas, ParkedAccountsAndTheDialogsNarrowerLists) {
    addAccount("443000901", "Cliente 430");
    addAccount("447000901", "Deudor 470");
    addAccount("240000901", "Proveedor 400");
    addAccount("252300901", "Proveedor 523");
    addAccount("421600901", "Parada antes");
    addAccount("421600902", "Parada después");
    addAccount("421600903", "Parada este año");
    {
        // Updated through a connection of its own, which closes at the end of the block before the
        // lists are read.
        db::Connection y = openYear();
        // Parking takes effect from the year in Desde. For 2024, accounts parked since 2023 or
        // 2024 are left out, and one parked from 2025 is still offered.
        y.execute("UPDATE Cuentas SET Aparcada = 1, Desde = 2023 WHERE NCuenta = '421600901'");
        y.execute("UPDATE Cuentas SET Aparcada = 1, Desde = 2025 WHERE NCuenta = '421600902'");
        y.execute("UPDATE Cuentas SET Aparcada = 1, Desde = 2024 WHERE NCuenta = '421600903'");
    }
    db::Connection y = openYear();
    auto numeros = [](const std::vector<journal::editor::CuentaLista>& l) {
        QStringList out;
        for (const auto& c : l) out << c.numero;
        return out;
    };
    const QStringList area4 = numeros(CuentasDeClase(y, "4", false, 2024));
    EXPECT_TRUE(area4.contains("421600902"));
    EXPECT_FALSE(area4.contains("421600901"));
    EXPECT_FALSE(area4.contains("421600903"));
    EXPECT_TRUE(area4.contains("443000901"));
    const QStringList grupo2 = numeros(CuentasDeClase(y, "2", true, 2024));  // chart group 2, any area
    EXPECT_TRUE(grupo2.contains("421600902"));
    EXPECT_FALSE(grupo2.contains("443000901"));
    // An empty class sets no limit, so it returns more accounts than area 4 alone.
    EXPECT_GT(CuentasDeClase(y, "", false, 2024).size(), area4.size());

    // The third argument selects the dialog's list. For clients it drops chart account 470 and
    // keeps 430; for suppliers it drops 523 and keeps 400.
    const QStringList editorC = numeros(ClientesProveedores(y, "C", false, 2024));
    const QStringList dialogoC = numeros(ClientesProveedores(y, "C", true, 2024));
    EXPECT_TRUE(editorC.contains("447000901"));
    EXPECT_FALSE(dialogoC.contains("447000901"));
    EXPECT_TRUE(dialogoC.contains("443000901"));
    const QStringList editorP = numeros(ClientesProveedores(y, "3", false, 2024));  // any kind but "C": suppliers
    const QStringList dialogoP = numeros(ClientesProveedores(y, "P", true, 2024));
    EXPECT_TRUE(editorP.contains("252300901"));
    EXPECT_FALSE(dialogoP.contains("252300901"));
    EXPECT_TRUE(dialogoP.contains("240000901"));
    // The dialog may narrow the choice but must not offer an account that neither editor list has.
    for (const QString& n : dialogoC + dialogoP) EXPECT_TRUE(editorC.contains(n) || editorP.contains(n)) << n.toStdString();
}

// A Null in Aparcada or in Desde keeps the row in every list of the
// pickers, as an unparked subaccount would be kept.
TEST_F(Listas, NullParkingValuesKeepTheRow) {
    // A row is hidden only when it is parked and Desde is a real year up to 2024. Desde 0 counts
    // as no year, although 0 is below 2024. In SQL a comparison with Null is not true, so a plain
    // condition would drop the Null rows unless the query allows for them.
    const struct {
        const char* numero;
        const char* aparcada;
        const char* desde;
        bool listada;
    } casos[] = {
        {"443000911", "NULL", "NULL", true}, {"443000912", "NULL", "2020", true}, {"443000913", "1", "NULL", true},
        {"443000914", "0", "2020", true},    {"443000915", "1", "2025", true},    {"443000916", "1", "0", true},
        {"443000917", "1", "2020", false},   {"443000918", "1", "2024", false},
    };
    {
        db::Connection y = openYear();
        for (const auto& c : casos) {
            addAccount(c.numero, QStringLiteral("Cliente ") + c.numero);
            // The two values are spliced into the statement so that NULL arrives as the keyword;
            // bound as text it would be stored as a word. The account number is bound as usual.
            y.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = %1, Desde = %2 WHERE NCuenta = ?")
                          .arg(c.aparcada, c.desde),
                      {QString::fromLatin1(c.numero)});
        }
    }
    db::Connection y = openYear();
    auto numeros = [](const std::vector<journal::editor::CuentaLista>& l) {
        QStringList out;
        for (const auto& c : l) out << c.numero;
        return out;
    };
    // The accounts all start with 4430, area 4 and chart account 430, so each of these lists would
    // contain them but for parking. The journal editor's own list is included to hold it to the
    // same rule.
    const std::pair<const char*, QStringList> listas[] = {
        {"clase", numeros(CuentasDeClase(y, "4", false, 2024))},
        {"clientes", numeros(ClientesProveedores(y, "C", false, 2024))},
        {"clientes del diálogo", numeros(ClientesProveedores(y, "C", true, 2024))},
        {"área del editor", numeros(journal::editor::CuentasDeArea(y, "4", false, 2024))},
    };
    for (const auto& [lista, cuentas] : listas)
        for (const auto& c : casos)
            EXPECT_EQ(cuentas.contains(c.numero), c.listada)
                << lista << ": " << c.numero << " Aparcada " << c.aparcada << " Desde " << c.desde;
}

}  // namespace
