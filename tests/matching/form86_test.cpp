#include "matching/Form86.h"

#include "journal/ClaveCasacion.h"
#include "journal/Editor.h"
#include "journal/Form7.h"
#include "matching/Comandos.h"
#include "matching/Form87.h"
#include "platform/grid.h"
#include "platform/window.h"
#include "companies/Seleccion.h"
#include "shell/Form1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/ComoElSistema.h"
#include "support/Dicho.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <cmath>

namespace {

const QString kCli = QStringLiteral("443000004");
const QString kBanco = QStringLiteral("157200003");

class TicketWindow : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        factura = postEntry(QDate(2024, 3, 1), {{kCli, 121, 0}, {kBanco, 0, 121}});
        cobro = postEntry(QDate(2024, 3, 9), {{kBanco, 121, 0}, {kCli, 0, 121}});
        db::Connection c = openYear();
        c.execute(QStringLiteral("UPDATE Diario SET Documento = 'F7' WHERE NCuenta = ?"), {kCli});
    }
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        Enlaces7.Casacion = {};
        NorvaltaTest::TearDown();
    }
    // The grid row of a line.
    int fila(Form86& f, int nas, int nap) {
        for (int r = 1; r < f.VSF1->Rows(); ++r)
            if (f.VSF1->TextMatrix(r, Form86::cAsiento).toInt() == nas && f.VSF1->TextMatrix(r, Form86::cApunte).toInt() == nap)
                return r;
        return -1;
    }
    QString estado(int nas, int nap) {
        const QVariant v = openYear().scalar(QStringLiteral("SELECT CasacionN FROM Diario WHERE NAs = ? AND NAp = ?"),
                                             {nas, nap});
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }
    int factura = 0, cobro = 0;
};

TEST_F(TicketWindow, ListsTheYearByAreaAndAccountAndEnablesTheMenuByRow) {
    Form86& f = forms::form<Form86>();
    ASSERT_EQ(f.VSF1->Rows(), 5);
    // Area 1 (the bank) before area 4.
    EXPECT_EQ(f.VSF1->TextMatrix(1, Form86::cNCuenta), kBanco);
    EXPECT_EQ(f.VSF1->TextMatrix(4, Form86::cNCuenta), kCli);
    EXPECT_EQ(f.VSF1->TextMatrix(1, Form86::cFecha), QStringLiteral("01/03/2024"));
    EXPECT_EQ(f.VSF1->TextMatrix(1, Form86::cCasaH), QStringLiteral("0"));

    f.Fila = -1;
    f.PrepararMenu();
    EXPECT_FALSE(f.mnuMarcar->isEnabled());
    EXPECT_FALSE(f.mnuVerAs->isEnabled());
    EXPECT_TRUE(f.mnuDocTodos->isEnabled());
    f.Fila = fila(f, factura, 1);
    f.PrepararMenu();
    EXPECT_TRUE(f.mnuMarcar->isEnabled());
    EXPECT_TRUE(f.mnuDocSel->isEnabled());
    EXPECT_FALSE(f.mnuAnular->isEnabled());
    f.Fila = fila(f, factura, 2);  // the bank line has no document
    f.PrepararMenu();
    EXPECT_FALSE(f.mnuDocSel->isEnabled());
}

TEST_F(TicketWindow, ATickIsStoredAndOneThatCannotBeGoesBack) {
    Form86& f = forms::form<Form86>();
    const int r = fila(f, cobro, 1);
    f.VSF1->setCell(DataGrid::flexcpChecked, r, Form86::cP, DataGrid::flexChecked);
    f.Puntear(r);
    EXPECT_EQ(openYear().scalar("SELECT Punteo FROM Diario WHERE NAs = ? AND NAp = 1", {cobro}).toInt(), -1);

    openYear().execute(QStringLiteral("DELETE FROM Diario WHERE NAs = ?"), {factura});
    const int g = fila(f, factura, 1);
    f.VSF1->setCell(DataGrid::flexcpChecked, g, Form86::cP, DataGrid::flexChecked);
    f.Puntear(g);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("No se encontró el Asiento nº %1.").arg(factura)});
    EXPECT_EQ(f.VSF1->Cell(DataGrid::flexcpChecked, g, Form86::cP).toInt(), int(DataGrid::flexUnchecked));
}

// A start that cannot be stored is not shown: the row keeps no state, so
// the menu still offers to mark it.
TEST_F(TicketWindow, AStartThatCannotBeStoredLeavesTheRowAsItWas) {
    Form86& f = forms::form<Form86>();
    openYear().execute(QStringLiteral("DELETE FROM Diario WHERE NAs = ?"), {factura});
    f.Fila = fila(f, factura, 1);
    f.mnuInicio_Click();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("No se encontró el Asiento nº %1.").arg(factura)});
    EXPECT_EQ(f.VSF1->TextMatrix(f.Fila, Form86::cCasaN), "");
    EXPECT_EQ(f.VSF1->TextMatrix(f.Fila, Form86::cCasaH), "0");
    EXPECT_EQ(f.VSF1->Cell(DataGrid::flexcpPicture, f.Fila, Form86::cC).toInt(), 0);
    f.PrepararMenu();
    EXPECT_TRUE(f.mnuMarcar->isEnabled());
    EXPECT_FALSE(f.mnuAnular->isEnabled());
}

TEST_F(TicketWindow, StartThenFinalThroughTheChooserCompletesAndTheViewerListsIt) {
    Form86& f = forms::form<Form86>();
    f.Fila = fila(f, factura, 1);
    f.mnuInicio_Click();
    EXPECT_EQ(estado(factura, 1), "0");
    EXPECT_EQ(f.VSF1->TextMatrix(f.Fila, Form86::cCasaN), "0");
    const double clave = journal::ClaveDeTexto(f.VSF1->TextMatrix(f.Fila, Form86::cCasaH));
    EXPECT_EQ(clave, openYear().scalar("SELECT CasacionH FROM Diario WHERE NAs = ? AND NAp = 1", {factura}).toDouble());
    EXPECT_EQ(f.VSF1->Cell(DataGrid::flexcpPicture, f.Fila, Form86::cC).toInt(), 1);

    // One candidate: the chooser still shows.
    int mostrado = 0;
    window::setModalDriver([&](QWidget* w) {
        auto* e = qobject_cast<Form87*>(w);
        ASSERT_NE(e, nullptr);
        ++mostrado;
        EXPECT_EQ(e->Label2->text(), f.VSF1->TextMatrix(f.Fila, Form86::cSubcuenta));
        ASSERT_EQ(e->VSF1->Rows(), 2);
        e->Fila = 1;
        e->VSF1_DblClick();
    });
    f.Fila = fila(f, cobro, 2);
    f.mnuFinal_Click();
    EXPECT_EQ(mostrado, 1);
    EXPECT_EQ(estado(factura, 1) + estado(cobro, 2), "21");
    EXPECT_EQ(f.VSF1->TextMatrix(fila(f, factura, 1), Form86::cCasaN), "2");
    EXPECT_EQ(f.VSF1->Cell(DataGrid::flexcpPicture, fila(f, cobro, 2), Form86::cC).toInt(), 2);

    f.mnuVerCas_Click();
    Form88& v = forms::form<Form88>();
    ASSERT_EQ(v.VSF1->Rows(), 3);
    EXPECT_EQ(v.VSF1->TextMatrix(1, 1), "1");  // by line number
    EXPECT_EQ(v.VSF1->TextMatrix(2, 1), "2");

    // The editor's button on the start goes to the matching's first row.
    RegistrarEnlacesCasacion();
    Module1::AsientoSeleccionado = factura;
    journal::VMAsiento();
    Form7& e = forms::form<Form7>();
    forms::unload<Form86>();
    int r = 1;
    while (r < e.MSFlexGrid1->Rows() && e.MSFlexGrid1->TextMatrix(r, journal::editor::cNCuenta) != kCli) ++r;
    ASSERT_TRUE(Enlaces7.Casacion(e, r));
    Form86& t = forms::form<Form86>();
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(t.VSF1->Row(), fila(t, factura, 1));

    // Cancelling the start, answered Yes, releases both lines.
    answers.push_back(msgbox::vbYes);
    t.Fila = fila(t, factura, 1);
    t.mnuAnular_Click();
    EXPECT_EQ(estado(factura, 1) + estado(cobro, 2), "--");
    EXPECT_EQ(t.VSF1->TextMatrix(fila(t, cobro, 2), Form86::cCasaH), "0");
    EXPECT_EQ(t.VSF1->Cell(DataGrid::flexcpPicture, fila(t, cobro, 2), Form86::cC).toInt(), 0);
}

// The chooser's and the viewer's columns are shares of the list's width,
// recomputed when the window grows; the concept takes the rest, less the
// scroll bar when the rows do not fit.
TEST_F(TicketWindow, ChooserAndViewerColumnsFollowTheListsWidth) {
    Form87& c = forms::form<Form87>();
    Form88& v = forms::form<Form88>();
    EXPECT_EQ(c.VSF1->TextMatrix(0, 6), "CasacionH");
    EXPECT_EQ(v.VSF1->TextMatrix(0, 6), "CasacionH");
    struct Caso {
        QWidget* ventana;
        DataGrid* g;
        int margen, importes;
    };
    for (const Caso& k : {Caso{&c, c.VSF1, 10, 17}, Caso{&v, v.VSF1, 60, 18}}) {
        k.ventana->show();
        for (int filas : {1, 40}) {
            k.g->setRows(filas);
            for (int ancho : {700, 1200}) {
                k.ventana->resize(ancho, k.ventana->height());
                QApplication::processEvents();
                const int w = window::ToTwips(k.g->width());
                const int u = int(std::lround(w / 100.0));
                EXPECT_EQ(k.g->ColWidth(0), 11 * u) << ancho;
                EXPECT_EQ(k.g->ColWidth(2), 13 * u) << ancho;
                EXPECT_EQ(k.g->ColWidth(4), k.importes * u) << ancho;
                EXPECT_EQ(k.g->ColWidth(5), k.importes * u) << ancho;
                const int barra = filas > 1 ? window::ToTwips(k.g->style()->pixelMetric(QStyle::PM_ScrollBarExtent)) : 0;
                EXPECT_EQ(k.g->ColWidth(3), w - k.margen - (24 + 2 * k.importes) * u - barra) << ancho << " " << filas;
            }
        }
    }
    // Grown, the columns are wider than at the designed size.
    c.resize(700, c.height());
    QApplication::processEvents();
    const int antes = c.VSF1->ColWidth(3);
    c.resize(1200, c.height());
    QApplication::processEvents();
    EXPECT_GT(c.VSF1->ColWidth(3), antes + 2500);  // 42 % of 500 pixels more
}

TEST_F(TicketWindow, DocumentMatchingOfTheSelectedRowTakesTheOnlyStartWithoutTheChooser) {
    Form86& f = forms::form<Form86>();
    f.Fila = fila(f, factura, 1);
    f.mnuInicio_Click();
    window::setModalDriver([&](QWidget*) { ADD_FAILURE() << "the chooser showed"; });
    f.Fila = fila(f, cobro, 2);
    f.mnuDocSel_Click();
    EXPECT_EQ(estado(cobro, 2), "1");
    // No start for the bank line's side: the message.
    f.Fila = fila(f, factura, 2);
    f.mnuFinal_Click();
    EXPECT_EQ(boxTexts(), QStringList{"No hay Inicio para esta casación."});
    // The verification ends with the full view and its message.
    f.mnuComprobar_Click();
    EXPECT_EQ(boxTexts().last(), "Proceso terminado.");
    EXPECT_EQ(f.VSF1->Rows(), 5);
}

// "Todos los registros" walks the rows: each eligible one is the grid's
// current row and Fila when its start is taken, and the pass ends on the last.
TEST_F(TicketWindow, DocumentMatchingOfAllRowsWalksTheGrid) {
    const int otra = postEntry(QDate(2024, 3, 5), {{kCli, 50, 0}, {kBanco, 0, 50}});
    openYear().execute(QStringLiteral("UPDATE Diario SET Documento = 'f7' WHERE NCuenta = ? AND NAs = ?"), {kCli, otra});
    Form86& f = forms::form<Form86>();
    for (int nas : {factura, otra}) {
        f.Fila = fila(f, nas, 1);
        f.mnuInicio_Click();
    }
    int mostrado = 0;
    window::setModalDriver([&](QWidget* w) {
        auto* e = qobject_cast<Form87*>(w);
        ASSERT_NE(e, nullptr);
        ++mostrado;
        EXPECT_EQ(f.Fila, fila(f, cobro, 2));
        EXPECT_EQ(f.VSF1->Row(), fila(f, cobro, 2));
        ASSERT_EQ(e->VSF1->Rows(), 3);
        e->Fila = 1;
        e->VSF1_DblClick();
    });
    f.Fila = 1;
    f.VSF1->setRow(1);
    f.mnuDocTodos_Click();
    EXPECT_EQ(mostrado, 1);
    EXPECT_NE(estado(cobro, 2), "-");
    EXPECT_EQ(f.Fila, f.VSF1->Rows() - 1);
    EXPECT_EQ(f.VSF1->Row(), f.VSF1->Rows() - 1);
}

// Left open across a company switch: a click into the window lists the
// lines of the company open, in the view chosen, and a row pressed before
// is no row for the menu's commands.
TEST_F(TicketWindow, ActivatedAfterACompanySwitchItListsTheOpenCompanysLines) {
    testsupport::PrincipalParaCambios(kYear);
    const QDir dos(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    db::Connection(dos.filePath("Norval2024.mdb"), key()).execute("DELETE FROM Diario WHERE NAs = ?", {cobro});
    Form86& f = forms::form<Form86>();
    f.VerPunteados(0);
    ASSERT_EQ(f.VSF1->Rows(), 5);
    f.Pulsar(fila(f, factura, 1), Form86::cConcepto, 1);
    testsupport::AbrirOtraEmpresa();
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
    EXPECT_EQ(f.VSF1->Rows(), 3);
    EXPECT_EQ(fila(f, cobro, 1), -1);
    EXPECT_EQ(f.Fila, 0);
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({"Apunte elegido"}, {}, {"Punteo y Casación"})});
    EXPECT_TRUE(forms::bindings(&f).front()->Vigente());
    boxes.clear();
    f.mnuAnular_Click();
    EXPECT_TRUE(boxes.empty());
}

// A command pressed on a row after a company switch marks nothing in either
// company: the press refills the view chosen with the open company's lines
// and names the list and the row it let go.
TEST_F(TicketWindow, ACommandOnARowAfterACompanySwitchMarksNothingAndNamesTheListAndTheRow) {
    testsupport::PrincipalParaCambios(kYear);
    const QDir dos(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    // The other company has the invoice alone, its bank line ticked.
    db::Connection(dos.filePath("Norval2024.mdb"), key()).execute("DELETE FROM Diario WHERE NAs = ?", {cobro});
    db::Connection(dos.filePath("Norval2024.mdb"), key())
        .execute("UPDATE Diario SET Punteo = -1 WHERE NAs = ? AND NCuenta = ?", {factura, kBanco});
    const auto marcas = [&] {
        QStringList out;
        for (const QString& ruta : {yearPath(), dos.filePath("Norval2024.mdb")})
            out << db::Connection(ruta, key())
                       .scalar("SELECT group_concat(NAs || '/' || NAp || ':' || ifnull(CasacionN, '') || ':' || "
                               "ifnull(Punteo, 0), ' ') FROM Diario")
                       .toString();
        return out;
    };
    const QStringList antes = marcas();
    const struct {
        const char* orden;
        void (*pulsar)(Form86&);
    } casos[] = {
        {"Como Inicio", [](Form86& f) { f.mnuInicio_Click(); }},
        {"El registro seleccionado", [](Form86& f) { f.mnuDocSel_Click(); }},
        {"Puntear", [](Form86& f) {
             f.VSF1->setCell(DataGrid::flexcpChecked, f.Fila, Form86::cP, DataGrid::flexChecked);
             f.Puntear(f.Fila);
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.orden);
        Form86& f = forms::form<Form86>();
        f.VerPunteados(0);
        f.Pulsar(fila(f, factura, 1), Form86::cConcepto, 1);
        testsupport::AbrirOtraEmpresa();
        boxes.clear();
        caso.pulsar(f);
        EXPECT_EQ(boxTexts().join('|').toStdString(),
                  testsupport::Dicho({"Apunte elegido"}, {}, {"Punteo y Casación"}).toStdString());
        // Still the lines not ticked: the invoice's customer line alone.
        EXPECT_EQ(f.VSF1->Rows(), 2);
        EXPECT_EQ(fila(f, factura, 1), 1);
        EXPECT_EQ(f.Fila, 0);
        EXPECT_EQ(marcas(), antes);
        forms::unloadAll();
        companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {QString::number(kYear)}, false);
    }
}

// The viewer holds the lines of the company its ticking window read: left
// open across a switch and brought forward, it closes and says so, never
// showing the first company's matching as the second's; "Ver Casación" in
// the ticking window brought up to date then lists the second company's.
TEST_F(TicketWindow, TheMatchingViewerOfACompanyNoLongerOpenClosesWhenBroughtForward) {
    testsupport::PrincipalParaCambios(kYear);
    openYear().execute("UPDATE Diario SET CasacionN = CASE NAs WHEN ? THEN 2 ELSE 1 END, CasacionH = 45353.5 "
                       "WHERE NCuenta = ?",
                       {factura, kCli});
    const QDir dos(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    db::Connection(dos.filePath("Norval2024.mdb"), key())
        .execute("UPDATE Diario SET Debe = Debe * 7, Haber = Haber * 7, Concepto = 'Otra empresa'");
    Form86& f = forms::form<Form86>();
    f.Fila = fila(f, factura, 1);
    f.mnuVerCas_Click();
    ASSERT_TRUE(forms::isLoaded<Form88>());
    Form88& v = forms::form<Form88>();
    ASSERT_EQ(v.VSF1->Rows(), 3);
    EXPECT_EQ(v.VSF1->TextMatrix(1, 4), "121,00");

    // The viewer shown, and the user back in the list.
    f.show();
    v.show();
    testsupport::EntregarEventos();
    testsupport::ActivarComoElSistema(&f);
    testsupport::EntregarEventos();
    ASSERT_EQ(QApplication::activeWindow(), &f);

    // Brought forward by a click into it, as the window system delivers
    // both, and the message answered from its own loop.
    testsupport::AbrirOtraEmpresa();
    boxes.clear();
    testsupport::CajasConBucle(boxes, answers);
    QPointer<QWidget> visor = &v;
    testsupport::ActivarConClic(&v, v.VSF1);
    testsupport::EntregarEventos();
    vinculo::Recuento cerrada;
    cerrada.cerrada = true;
    EXPECT_EQ(boxTexts(), QStringList{vinculo::Dicho(cerrada)});
    EXPECT_FALSE(forms::isLoaded<Form88>());
    EXPECT_TRUE(visor.isNull());
    QEvent activa(QEvent::WindowActivate);

    QApplication::sendEvent(&f, &activa);
    boxes.clear();
    f.Fila = fila(f, factura, 1);
    f.mnuVerCas_Click();
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(forms::isLoaded<Form88>());
    Form88& w = forms::form<Form88>();
    ASSERT_EQ(w.VSF1->Rows(), 3);
    EXPECT_EQ(w.VSF1->TextMatrix(1, 4), "847,00");
    EXPECT_EQ(w.VSF1->TextMatrix(1, 3), "Otra empresa");
    QApplication::sendEvent(&w, &activa);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(forms::isLoaded<Form88>());
}

// The chooser holds the candidates of what its ticking window read: one
// filled before a switch gives no answer after it, and says so.
TEST_F(TicketWindow, TheChooserFilledBeforeASwitchGivesNoAnswer) {
    testsupport::PrincipalParaCambios(kYear);
    testsupport::CopiarEmpresa(dataRoot(), companyFolder());
    Form86& f = forms::form<Form86>();
    f.Fila = fila(f, factura, 1);
    f.mnuInicio_Click();
    vinculo::Recuento cerrada;
    cerrada.cerrada = true;
    bool visto = false;
    window::setModalDriver([&](QWidget* w) {
        auto* e = qobject_cast<Form87*>(w);
        ASSERT_NE(e, nullptr);
        visto = true;
        testsupport::AbrirOtraEmpresa();
        boxes.clear();
        e->Fila = 1;
        e->VSF1_DblClick();
        EXPECT_EQ(boxTexts(), QStringList{vinculo::Dicho(cerrada)});
    });
    f.Fila = fila(f, cobro, 2);
    f.mnuFinal_Click();
    EXPECT_TRUE(visto);
    EXPECT_FALSE(f.Hay);
    EXPECT_EQ(db::Connection(QDir(dataRoot()).filePath("Emp002/Norval2024.mdb"), key())
                  .scalar("SELECT COUNT(*) FROM Diario WHERE CasacionN IS NOT NULL")
                  .toInt(),
              0);
    EXPECT_EQ(estado(cobro, 2), "-");
}

}  // namespace
