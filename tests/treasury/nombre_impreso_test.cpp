// With no printer, a printout goes to a PDF named by what it is: its
// heading, also when the list has no rows and prints nothing but its page
// number; a printout that begins with the company is named by its own title.

#include "assets/ImpresionInventario.h"
#include "budgets/Impresos.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/printer_layout.h"
#include "support/Fixture.h"
#include "treasury/ImpresionCaja.h"
#include "treasury/ImpresionVenc.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

namespace {

// Sends the printouts to real PDF files in a temporary folder, so that the name on disk is what
// gets checked.
class NombreImpreso : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        paths::setDocumentsFolder(carpeta.path());
        // Fixes the year that goes into the names, so that the expected ones hold whenever the
        // test runs.
        printer::setDocumentYear([] { return 2026; });
        // The path is worked out inside the lambda, when a surface is asked for, so it can follow
        // the printout being made.
        printer::setSurfaceFactory([] { return printer::QPrinterSurface::toPdf(printer::fallbackPdfPath(), true); });
    }
    // The hooks and the folder setting reach beyond this test. They are reset here, before carpeta
    // is destroyed and deletes its directory.
    void TearDown() override {
        printer::setSurfaceFactory({});
        printer::setDocumentYear({});
        paths::setDocumentsFolder(QString());
        NorvaltaTest::TearDown();
    }
    QTemporaryDir carpeta;
};

TEST_F(NombreImpreso, CadaImpresoSeLlamaPorSuTitulo) {
    DataGrid caja;
    caja.setCols(10);
    // One row, and it is fixed: a list with a heading and no lines.
    caja.setRows(1);
    caja.setFixedRows(1);
    presupuestos::DatosComparacion comparacion;
    comparacion.empresa = QStringLiteral("Empresa de Pruebas");
    // The leading blank must not double the space in the name: "Presupuesto Obras, Anual 2025".
    // The 2025 there comes from these data, not from the 2026 set for the other documents.
    comparacion.nombre = QStringLiteral(" Obras");
    comparacion.año = QStringLiteral("2025");
    comparacion.periodo = QStringLiteral("Anual");
    struct Caso {
        const char* nombre;  // of the file, before its stamp
        std::function<void(printer::PageSurface&)> imprimir;
    };
    // The due dates appear twice, with no rows and with one, because both must give the same name.
    const Caso casos[] = {
        {"VENCIMIENTOS 2026",
         [](printer::PageSurface& p) {
             treasury::ImprimirVencimientos(p, QStringLiteral("Empresa de Pruebas"), {}, 0,
                                            [](int) { return treasury::FilaVencImpresa(); });
         }},
        {"VENCIMIENTOS 2026",
         [](printer::PageSurface& p) {
             treasury::ImprimirVencimientos(p, QStringLiteral("Empresa de Pruebas"), {}, 1,
                                            [](int) { return treasury::FilaVencImpresa(); });
         }},
        {"Caja del Día 2026", [&](printer::PageSurface& p) { ImprimirCaja(p, caja, {}, QStringLiteral("Empresa")); }},
        {"Inventario de Bienes de inversión 2026",
         [](printer::PageSurface& p) {
             assets::ImprimirInventario(p, QStringLiteral("Empresa de Pruebas"), {}, 0,
                                        [](int) { return assets::FilaInvImpresa(); });
         }},
        {"Presupuesto Obras, Anual 2025",
         [&](printer::PageSurface& p) { presupuestos::ImprimirComparacion(comparacion, p); }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Empties the folder before each printout, so the single file found afterwards is the one
        // just made.
        for (const QString& f : QDir(carpeta.path()).entryList({"*.pdf"}, QDir::Files)) QDir(carpeta.path()).remove(f);
        printer::printDirect(k.imprimir);
        const QStringList hechos = QDir(carpeta.path()).entryList({"*.pdf"}, QDir::Files);
        ASSERT_EQ(hechos.size(), 1) << hechos.join(", ").toStdString();
        // The title is escaped to match literally. The date and time after it come from the real
        // clock, so only their shape is checked.
        const QRegularExpression nombre(QStringLiteral("^") + QRegularExpression::escape(QString::fromUtf8(k.nombre)) +
                                        QStringLiteral(R"( \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.pdf$)"));
        EXPECT_TRUE(nombre.match(hechos[0]).hasMatch()) << hechos[0].toStdString();
    }
}

}  // namespace
