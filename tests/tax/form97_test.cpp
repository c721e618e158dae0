#include "platform/elastic.h"
#include "platform/inputs.h"
#include "platform/settings.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "shell/Vinculo.h"
#include "support/CambiosAbiertos.h"
#include "support/DosEmpresas.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"
#include "tax/Form108.h"
#include "tax/Form97.h"
#include "tax/Form98.h"
#include "tax/Modelo347.h"
#include "tax/Presentacion347.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {

const QString kBlanco = QStringLiteral("Por favor no deje registros en blanco.");

QString Lim347() {
    return settings::GetSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("Lim347"),
                                QStringLiteral("<none>"));
}

// Types one character into a box as the keyboard would.
void Teclea(QWidget* w, const QString& texto) {
    for (QChar ch : texto) {
        const int key = ch == u'\r' ? int(Qt::Key_Return) : int(ch.toUpper().unicode());
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, ch == u'\r' ? QString() : QString(ch));
        QApplication::sendEvent(w, &e);
    }
}

// Leaves a box of a row as the user does: into it, typed, out of it.
template <typename Caja>
void Escribe(Caja* b, const QString& texto) {
    b->GotFocus();
    b->setText(texto);
    b->LostFocus();
}
void Importe(inputs::AmountBox* b, std::optional<double> v) {
    b->GotFocus();
    if (v) b->SetValue(*v);
    else b->SetNull();
    b->LostFocus();
}

class Form97Test : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        modelo347::Actual() = modelo347::Declaracion();
        db::Connection c = openYear();
        c.execute(QStringLiteral("UPDATE Empresa SET NIF = 'b99999999'"));
    }
    void TearDown() override {
        forms::unloadAll();
        modelo347::Actual() = modelo347::Declaracion();
        NorvaltaTest::TearDown();
    }
    // n customers of 4 000 each (plus VAT) in March, one record each.
    void Clientes(int n) {
        db::Connection c = openYear();
        db::Transaction t(c);
        for (int i = 1; i <= n; ++i) {
            const QString cuenta = QStringLiteral("4430%1").arg(10000 + i);
            c.execute(QStringLiteral("INSERT INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?, '4430', ?)"),
                      {cuenta, QStringLiteral("Cliente %1").arg(i)});
            c.execute(QStringLiteral("INSERT INTO DatosIVA (IdIVA, NCuenta, CP, Fecha, Base, Cuota, L347) "
                                     "VALUES (?, ?, 'C', '2024-03-01', 4000, 840, 1)"),
                      {i, cuenta});
            c.execute(QStringLiteral("INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Debe, IdIVA) VALUES (?, 1, '2024-03-01', ?, 4840, ?)"),
                      {i, cuenta, i});
        }
        t.commit();
    }
    Form97& Recoge() {
        Form98& d = forms::form<Form98>();
        d.Command1_Click();
        EXPECT_FALSE(forms::isLoaded<Form98>());
        return forms::form<Form97>();
    }
    modelo347::Declaracion& D = modelo347::Actual();
};

TEST_F(Form97Test, ElDialogoRecogeYMuestraLaDeclaracion) {
    Clientes(7);
    Form97& f = Recoge();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), u"Norvalta [Modelo 347]");
    EXPECT_EQ(f.Ejercicio, 2024);
    EXPECT_EQ(f.Per1, QDate(2024, 1, 1));
    EXPECT_EQ(f.Per2, QDate(2024, 12, 31));
    EXPECT_EQ(f.TDBNL2->text(), u"2024");
    EXPECT_EQ(D.NDeclarados, 7);
    EXPECT_EQ(f.Label50->text(), u"1");
    EXPECT_EQ(f.Label52->text(), u"2");
    EXPECT_EQ(f.TDBText11->text(), u"7");
    EXPECT_EQ(f.TDBN3[1]->Value(), 7 * 4840.0);
    EXPECT_EQ(f.TDBT4->text(), u"b99999999");
    EXPECT_EQ(f.TDBT8[0]->text(), u"CLIENTE 1");
    EXPECT_EQ(f.TDBT10[0]->text(), u"B");
    EXPECT_EQ(f.TDBT9[0]->text(), u"99");
    EXPECT_EQ(f.Label70->text(), u"24.200,00");
    EXPECT_TRUE(f.C1E1->isVisible());
    EXPECT_FALSE(f.C1E2->isVisible());
    EXPECT_EQ(Lim347(), u"3.005,06");

    // The panels: the declarant's NIF and the year go onto the sheets.
    f.TDBT4->LostFocus();
    EXPECT_EQ(f.TDBT4->text(), u"B99999999");
    f.Command6_Click();
    EXPECT_TRUE(f.C1E2->isVisible());
    EXPECT_EQ(f.Label48->text(), u"B99999999");
    EXPECT_EQ(f.Label49->text(), u"2024");
    f.Command7_Click();
    EXPECT_TRUE(f.C1E3->isVisible() && !f.C1E2->isVisible());
    EXPECT_EQ(f.Label78->text(), u"B99999999");
    EXPECT_EQ(f.Label77->text(), u"2024");

    // Paging: the second sheet has two parties; ">>" there only redraws it.
    f.Command6_Click();
    f.VScroll1->setValue(f.VScroll1->maximum());
    f.Command9_Click();
    EXPECT_EQ(f.VScroll1->value(), 0);
    EXPECT_EQ(f.Label50->text(), u"2");
    EXPECT_TRUE(f.Command8->isEnabled());
    EXPECT_EQ(f.TDBT8[1]->text(), u"CLIENTE 7");
    EXPECT_EQ(f.TDBT8[2]->text(), QString());
    EXPECT_TRUE(f.TDBN4[2]->ValueIsNull());
    EXPECT_EQ(f.Label70->text(), u"9.680,00");
    f.Command9_Click();
    EXPECT_EQ(f.Label50->text(), u"2");
    EXPECT_EQ(f.Label52->text(), u"2");
    f.Command8_Click();
    EXPECT_EQ(f.Label50->text(), u"1");
    EXPECT_FALSE(f.Command8->isEnabled());
    f.Command8_Click();
    EXPECT_EQ(f.Label50->text(), u"1");
}

TEST_F(Form97Test, ComprobacionesDelPeriodoYElLimite) {
    Form98& d = forms::form<Form98>();
    EXPECT_EQ(d.TDBN1->text(), u"3.005,06");
    d.TDBN1->SetValue(6000);
    d.DTP1->SetValue({2024, 6, 1});
    d.DTP2->SetValue({2023, 5, 1});
    d.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("La fecha inicial debe ser menor o igual que la final.")});
    EXPECT_EQ(Lim347(), u"6.000,00");  // kept all the same
    EXPECT_TRUE(forms::isLoaded<Form98>());
    EXPECT_FALSE(forms::isLoaded<Form97>());

    boxes.clear();
    d.DTP1->SetValue({2024, 6, 1});
    d.DTP2->SetValue({2025, 5, 1});
    d.Command1_Click();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("La fecha inicial y final deben pertenecer al mismo año.")});

    boxes.clear();
    d.DTP2->SetValue({2024, 6, 1});
    d.TDBN1->SetNull();
    d.Command1_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Debe introducir el límite de operaciones. En el 347")));
    EXPECT_EQ(Lim347(), u"6.000,00");
    EXPECT_FALSE(forms::isLoaded<Form97>());

    // A one-day period with nothing above the limit: no party, the window all the same.
    boxes.clear();
    d.TDBN1->SetValue(1234.5);
    d.Command1_Click();
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(forms::isLoaded<Form97>());
    Form97& f = forms::form<Form97>();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(D.NDeclarados, 0);
    EXPECT_EQ(f.TDBT4->text(), QString());  // the company data is not read
    EXPECT_EQ(Lim347(), u"1.234,50");
    EXPECT_EQ(forms::form<Form98>().TDBN1->text(), u"1.234,50");
}

TEST_F(Form97Test, FilasNuevasPorSuNif) {
    Clientes(3);
    Form97& f = Recoge();
    f.Command6_Click();
    // A name typed beyond the lists is not kept; the NIF two rows on is refused.
    Escribe(f.TDBT8[3], QStringLiteral("NUEVO"));
    EXPECT_EQ(D.NDeclarados, 3);
    Escribe(f.TDBT6[4], QStringLiteral("B5"));
    EXPECT_EQ(boxTexts(), QStringList{kBlanco});
    EXPECT_EQ(f.TDBT6[4]->text(), QString());
    EXPECT_EQ(D.NDeclarados, 3);
    // On the first row after the last, a NIF makes party 4; the name is kept
    // once its box is left again.
    Escribe(f.TDBT7[3], QStringLiteral("R4"));
    EXPECT_EQ(D.NDeclarados, 4);
    EXPECT_EQ(D.NIFRepresentante[4], u"R4");
    EXPECT_EQ(D.NIFDeclarado[4], QString());
    EXPECT_EQ(D.NombreDeclarado[4], QString());
    Escribe(f.TDBT8[3], QStringLiteral("NUEVO"));
    EXPECT_EQ(D.NombreDeclarado[4], u"NUEVO");
    // The country only at two letters; the cash year reached directly.
    Escribe(f.TDBT25[2], QStringLiteral("FR"));
    Escribe(f.TDBT25[2], QStringLiteral("F"));
    Escribe(f.TDBT25[2], QString());
    EXPECT_EQ(D.PaisDeclarado[3], u"FR");
    f.TDBNumber1[2]->GotFocus();
    f.TDBNumber1[2]->SetValue(2023);
    f.TDBNumber1[2]->LostFocus();
    EXPECT_EQ(D.EjercicioMetalico[3], 2023.0);

    // An emptied amount keeps the stored one; a typed one drives the totals.
    Importe(f.TDBN4[0], std::nullopt);
    EXPECT_EQ(D.ImporteOperaciones[1], 4840.0);
    EXPECT_EQ(f.TDBN3[1]->Value(), 3 * 4840.0);
    EXPECT_EQ(f.Label70->text(), u"9.680,00");
    Importe(f.TDBN4[3], 100.5);
    EXPECT_EQ(D.ImporteOperaciones[4], 100.5);
    EXPECT_EQ(f.TDBText11->text(), u"4");
    EXPECT_EQ(f.TDBN3[1]->Value(), 3 * 4840.0 + 100.5);
    f.TDBN3[1]->SetValue(1);
    f.TDBN3[1]->LostFocus();
    EXPECT_EQ(f.TDBN3[1]->Value(), 3 * 4840.0 + 100.5);

    // The values come back when the sheet is shown again.
    f.Command9_Click();
    EXPECT_EQ(f.TDBT25[2]->text(), u"FR");
    EXPECT_EQ(f.TDBT8[3]->text(), u"NUEVO");
    EXPECT_EQ(f.TDBN4[4]->text(), QString());

    // A full last sheet: ">>" adds an empty one for party 6 and on.
    Escribe(f.TDBT6[4], QStringLiteral("B5"));
    EXPECT_EQ(D.NDeclarados, 5);
    f.Command9_Click();
    EXPECT_EQ(f.Label50->text(), u"2");
    EXPECT_EQ(f.Label52->text(), u"2");
    EXPECT_EQ(f.TDBT6[0]->text(), QString());
    Escribe(f.TDBT6[0], QStringLiteral("B6"));
    EXPECT_EQ(D.NDeclarados, 6);
    EXPECT_EQ(D.NIFDeclarado[6], u"B6");
}

TEST_F(Form97Test, InmueblesQueSobrevivenALaVentana) {
    Clientes(1);
    Form97& f = Recoge();
    f.Command7_Click();
    f.Command11_Click();  // not full: the same sheet
    EXPECT_EQ(f.Label76->text(), u"1");
    for (int i = 0; i < 4; ++i) Escribe(f.TDBT13[i], QStringLiteral("B%1").arg(i + 1));
    EXPECT_EQ(D.NInmuebles, 4);
    f.TDBT17_GotFocus(2);
    f.TDBT17[2]->setText(QStringLiteral("3"));
    f.TDBT17_LostFocus(2);
    EXPECT_EQ(D.SituacionIm[3], u"3");
    Importe(f.TDBN5[1], 1200);
    EXPECT_EQ(f.TDBText17->text(), u"4");
    EXPECT_EQ(f.TDBN3[2]->Value(), 1200.0);
    f.Command11_Click();
    EXPECT_EQ(f.Label76->text(), u"2");
    EXPECT_EQ(f.Label74->text(), u"2");
    Escribe(f.TDBT14[0], QStringLiteral("R5"));
    EXPECT_EQ(D.NInmuebles, 5);
    Escribe(f.TDBT13[2], QStringLiteral("B7"));
    EXPECT_EQ(boxTexts(), QStringList{kBlanco});
    EXPECT_EQ(D.NInmuebles, 5);
    Escribe(f.TDBT13[1], QStringLiteral("B6"));
    EXPECT_EQ(D.NInmuebles, 6);
    EXPECT_EQ(D.ImporteIm.size(), 7u);
    Escribe(f.TDBT35[1], QStringLiteral("28001"));
    EXPECT_EQ(D.CodPostalIm[6], u"28001");

    f.Command3->click();
    QApplication::processEvents();
    EXPECT_FALSE(forms::isLoaded<Form97>());
    Form97& g = Recoge();
    EXPECT_EQ(D.NInmuebles, 6);
    EXPECT_EQ(g.Label76->text(), u"1");
    EXPECT_EQ(g.TDBText17->text(), u"6");
    EXPECT_EQ(g.TDBN3[2]->Value(), 1200.0);
    g.Command7_Click();
    g.Command11_Click();
    g.Command11_Click();
    EXPECT_EQ(g.Label76->text(), u"2");
    EXPECT_EQ(g.TDBT13[1]->text(), u"B6");
    EXPECT_EQ(g.TDBT35[1]->text(), u"28001");
}

TEST_F(Form97Test, LaDireccionDelInmueble) {
    Form97& f = forms::form<Form97>();
    f.Command7_Click();
    f.Command12[0]->click();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Debe introducir primero el NIF del declarado")});
    // The tenant's NIF typed, never left: the address makes the row a property.
    f.TDBT13[0]->setText(QStringLiteral("B1"));
    f.TDBT17[0]->setText(QStringLiteral("2"));
    DireccionInmueble d = f.DireccionFila(0);
    EXPECT_EQ(d.Situacion, u"2");
    d.Situacion.clear();  // none chosen: the box keeps its own
    d.TipoVia = QStringLiteral("CL");
    d.NombreVia = QStringLiteral("MAYOR");
    d.Municipio = QStringLiteral("MADRID");
    d.CodProvincia = QStringLiteral("28");
    d.CodPostal = QStringLiteral("28013");
    ASSERT_TRUE(Form108::Aceptar);
    Form108::Aceptar(0, d);
    EXPECT_EQ(D.NInmuebles, 1);
    EXPECT_EQ(D.NIFArrendatario[1], u"B1");
    EXPECT_EQ(D.SituacionIm[1], u"2");
    EXPECT_EQ(D.TipoViaIm[1], u"CL");
    EXPECT_EQ(D.NombreViaIm[1], u"MAYOR");
    EXPECT_EQ(D.MunicipioIm[1], u"MADRID");
    EXPECT_EQ(D.CodProvinciaIm[1], u"28");
    EXPECT_EQ(D.CodPostalIm[1], u"28013");
    EXPECT_EQ(f.TDBT20[0]->text(), u"MAYOR");
}

// The address dialog holds the row of the return filled from the company
// open then: accepted after a switch of company it hands nothing over (the
// return's row and its property lists stay as they were), closes and says so.
TEST_F(Form97Test, LaDireccionAceptadaTrasUnCambioNoSeEscribe) {
    testsupport::PrincipalParaCambios(kYear);
    testsupport::CopiarEmpresa(dataRoot(), companyFolder());
    Form97& f = forms::form<Form97>();
    f.Command7_Click();
    f.TDBT13[0]->setText(QStringLiteral("B1"));
    f.Command12[0]->click();
    ASSERT_TRUE(forms::isLoaded<Form108>());
    Form108& a = forms::form<Form108>();
    a.TDBT20[0]->SetText(QStringLiteral("MAYOR"));
    testsupport::AbrirOtraEmpresa();
    boxes.clear();
    a.Command1->click();
    vinculo::Recuento cerrada;
    cerrada.cerrada = true;
    EXPECT_EQ(boxTexts(), QStringList{vinculo::Dicho(cerrada)});
    EXPECT_FALSE(forms::isLoaded<Form108>());
    EXPECT_EQ(D.NInmuebles, 0);
    EXPECT_EQ(f.TDBT20[0]->text(), u"");
}

// The address dialog belongs to the sheet it was opened on: a new gathering
// empties that sheet and closes the dialog, as closing the return does;
// nothing typed in it reaches the sheet gathered.
TEST_F(Form97Test, LaDireccionSeCierraConLaHojaEnLaQueSeAbrio) {
    for (const bool recoger : {true, false}) {
        SCOPED_TRACE(recoger ? "gathered again" : "return closed");
        Form97& f = Recoge();
        f.Command7_Click();
        f.TDBT13[0]->setText(QStringLiteral("B1"));
        f.Command12[0]->click();
        ASSERT_TRUE(forms::isLoaded<Form108>());
        forms::form<Form108>().TDBT20[0]->SetText(QStringLiteral("MAYOR"));
        if (recoger)
            Recoge();
        else
            f.Command3->click();
        QApplication::processEvents();
        EXPECT_FALSE(forms::isLoaded<Form108>());
        EXPECT_EQ(D.NInmuebles, 0);
        if (forms::isLoaded<Form97>()) {
            EXPECT_EQ(forms::form<Form97>().TDBT20[0]->text(), u"");
        }
        if (forms::isLoaded<Form108>()) forms::form<Form108>().Command1->click();
        EXPECT_EQ(D.NInmuebles, 0);
    }
}

TEST_F(Form97Test, TeclasYLargos) {
    Form97& f = forms::form<Form97>();
    f.Command6_Click();
    struct Caso {
        QWidget* caja;
        const char* tecleado;
        const char* queda;
    };
    const Caso casos[] = {
        {f.TDBT11[0], "xY", "X"},          {f.TDBT10[1], "cH", "C"},       {f.TDBT9[0], "0a7\r", "07"},
        {f.TDBT8[0], "ab:;/1", "AB:;1"},   {f.TDBT6[0], "b123456789012", "B12345678"},
        {f.TDBT25[0], "fr1", "FR"},        {f.TDBN4[0], "1.5\r", "1,5"},
    };
    for (const Caso& c : casos) {
        c.caja->setFocus();
        Teclea(c.caja, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(static_cast<QLineEdit*>(c.caja)->text(), QString::fromLatin1(c.queda)) << c.tecleado;
    }
    EXPECT_EQ(f.Campo(QStringLiteral("TDBT11(0)")), f.TDBT11[0]);
    EXPECT_EQ(f.Campo(QStringLiteral("TDBN4(0)")), f.TDBN4[0]);
    EXPECT_EQ(f.LeerResumen().TDBT4, QString());
    f.Command7_Click();
    Teclea(f.TDBT17[0], QStringLiteral("51"));
    EXPECT_EQ(f.TDBT17[0]->text(), u"1");
    struct Largo {
        QLineEdit* caja;
        int largo;
    };
    const Largo largos[] = {{f.TDBT4, 9},       {f.TDBT8[4], 40},  {f.TDBT20[3], 50}, {f.TDBT16[0], 25},
                            {f.TDBT5[2], 20},   {f.TDBText8[0], 13}, {f.TDBT3[4], 2},  {f.TDBT35[2], 5},
                            {f.TDBT18[1], 30},  {f.TDBT34[0], 2}};
    for (const Largo& l : largos) EXPECT_EQ(l.caja->maxLength(), l.largo) << l.caja->objectName().toStdString();
}

// Two companies whose 2024 and 2025 returns each have a party to declare.
class Inmuebles347 : public testsupport::ConDosEmpresas<testsupport::NorvaltaTest> {
protected:
    void SetUp() override {
        ConDosEmpresas::SetUp();
        modelo347::Actual() = modelo347::Declaracion();
        dosEmpresas([this] {
            for (int anio : {2024, 2025}) {
                db::Connection c = openYear(anio);
                c.execute(QStringLiteral("INSERT INTO DatosIVA (IdIVA, NCuenta, CP, Fecha, Base, Cuota, L347) "
                                         "VALUES (90, ?, 'C', ?, 4000, 840, 1)"),
                          {testsupport::empresas::kComun, QStringLiteral("%1-03-05").arg(anio)});
                c.execute(QStringLiteral("INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Debe, IdIVA) "
                                         "VALUES (90, 1, ?, ?, 4840, 90)"),
                          {QStringLiteral("%1-03-05").arg(anio), testsupport::empresas::kComun});
            }
        });
    }
    void TearDown() override {
        forms::unloadAll();
        modelo347::Actual() = modelo347::Declaracion();
        ConDosEmpresas::TearDown();
    }
    // The return of a company and year as the menu leads to it, on its
    // property sheet.
    Form97& Abre(const char* carpeta, const char* nombre, int anio) {
        testsupport::empresas::cerrarVentanas();
        testsupport::empresas::abrirEmpresa(carpeta, nombre, anio);
        Form97& f = Recoge(QDate(anio, 1, 1));
        f.Command11_Click();  // the first sheet again, drawn from the lists
        return f;
    }
    // The period asked again: the window open stays as it was left.
    Form97& Recoge(const QDate& desde) {
        Form98& d = forms::form<Form98>();
        d.DTP1->SetValue(desde);
        d.DTP2->SetValue(QDate(desde.year(), 12, 31));
        d.Command1_Click();
        Form97& f = forms::form<Form97>();
        f.Command7_Click();
        return f;
    }
    static QByteArray Archivo(Form97& f) { return modelo347::Registros(f.D, f.LeerResumen()); }
};

// A property typed in one company's return stays with it for the program
// run, and never goes into another company's return or another year's.
TEST_F(Inmuebles347, CadaEmpresaYEjercicioGuardaLosSuyos) {
    using namespace testsupport::empresas;
    Form97& a = Abre("Emp001", kUno, 2025);
    ASSERT_EQ(a.D.NDeclarados, 1);
    Escribe(a.TDBT13[0], QStringLiteral("B55555555"));
    Importe(a.TDBN5[0], 1200);
    ASSERT_EQ(a.TDBText17->text(), u"1");
    ASSERT_TRUE(Archivo(a).contains("B55555555"));

    struct Otra {
        const char* carpeta;
        const char* nombre;
        int anio;
        bool mismaVentana;  // the return window left open, another period asked
    };
    const Otra otras[] = {{"Emp001", kUno, 2024, true}, {"Emp002", kDos, 2025, false}, {"Emp002", kDos, 2024, false}};
    for (const Otra& o : otras) {
        SCOPED_TRACE(std::string(o.carpeta) + " " + std::to_string(o.anio));
        Form97& b = o.mismaVentana ? Recoge(QDate(o.anio, 1, 1)) : Abre(o.carpeta, o.nombre, o.anio);
        EXPECT_EQ(b.D.NInmuebles, 0);
        EXPECT_EQ(b.TDBT13[0]->text(), QString());
        EXPECT_EQ(b.TDBText17->text(), QString());
        EXPECT_TRUE(b.TDBN3[2]->ValueIsNull());
        EXPECT_FALSE(Archivo(b).contains("B55555555"));
    }

    Form97& c = Abre("Emp001", kUno, 2025);
    EXPECT_EQ(c.D.NInmuebles, 1);
    EXPECT_EQ(c.TDBT13[0]->text(), u"B55555555");
    EXPECT_EQ(c.TDBText17->text(), u"1");
    EXPECT_EQ(c.TDBN3[2]->Value(), 1200.0);
}

}  // namespace
