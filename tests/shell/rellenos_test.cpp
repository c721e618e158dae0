// A refill brought about by a change made elsewhere says nothing of its own
// filling: every window of the registry that holds a binding, left open with
// its first choices made across a switch to a company where those lists come
// out empty, says at most the one thing its refill says when brought
// forward; and a subaccount added in the accounts window makes no window
// speak.

#include "accounts/avisos.h"
#include "platform/db.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/Eleccion.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

namespace {

const QString kCambio = QStringLiteral("La empresa, el ejercicio o los asientos abiertos han cambiado");

class Rellenos : public testsupport::VentanasDelRegistro {
protected:
    void SetUp() override {
        VentanasDelRegistro::SetUp();
        shell::setInterceptor([](const shell::Request&) { return shell::Answer{}; });
        companies::AbrirEmpresa(kCompany, QStringLiteral("Uno"), kYear, {QString::number(kYear)}, false);
    }
    void TearDown() override {
        shell::setInterceptor({});
        VentanasDelRegistro::TearDown();
    }
};

TEST_F(Rellenos, UnRellenoTraidoDeFueraSoloDiceLoQueConservoYVacio) {
    addAccount("157200001", "Banco");
    addAccount("430000001", "Cliente");
    addAccount("028100001", "Amort. acum. maquinaria");
    addAccount("668100001", "Dotación maquinaria");
    postEntry(QDate(kYear, 3, 1), {testsupport::Line("430000001", 121, 0), testsupport::Line("157200001", 0, 121)});
    // The second company: a year without entries or subaccounts.
    const QDir otra(testsupport::CopiarEmpresa(dataRoot(), companyFolder()));
    {
        db::Connection y(otra.filePath(QStringLiteral("Norval2024.mdb")), key());
        y.execute(QStringLiteral("DELETE FROM Diario"));
        y.execute(QStringLiteral("DELETE FROM Mayor"));
        y.execute(QStringLiteral("DELETE FROM Cuentas WHERE length(NCuenta) = 9"));
    }
    printer::Recorder impresora;
    QStringList mal;
    for (const forms::Clase& c : forms::catalog()) {
        if (c.name == "Form1") continue;
        QPointer<QWidget> w = testsupport::AbrirComoElMenu(c);
        if (!w || forms::bindings(w).empty()) {
            forms::unloadAll();
            boxes.clear();
            continue;
        }
        testsupport::ElegirPrimeros(w);
        boxes.clear();
        accounts::Avisar(accounts::Aviso::SubcuentaNueva);
        QApplication::processEvents();
        if (!boxes.empty()) mal << QStringLiteral("%1, a subaccount added: %2").arg(c.name, boxTexts().join(u'|'));
        boxes.clear();
        // The main window's board, which a window may have wired, is not
        // what is judged here.
        forms::form<Form1>().LlenarImagenes = {};
        testsupport::AbrirOtraEmpresa();
        if (w) {
            QEvent activa(QEvent::WindowActivate);
            QApplication::sendEvent(w, &activa);
            QApplication::processEvents();
        }
        // The one thing a refill says: that what is open changed, and what
        // it did. A failure is reported besides (a window opened here
        // without the caller that fills it may fail to read).
        QStringList dicho;
        for (const QString& t : boxTexts())
            if (!t.startsWith(QStringLiteral("Error"))) dicho << t;
        const bool suyo = dicho.size() == 1 && dicho.front().startsWith(kCambio);
        if (!dicho.isEmpty() && !suyo) mal << QStringLiteral("%1, after a switch: %2").arg(c.name, dicho.join(u'|'));
        forms::unloadAll();
        boxes.clear();
        companies::AbrirEmpresa(kCompany, QStringLiteral("Uno"), kYear, {QString::number(kYear)}, false);
    }
    EXPECT_TRUE(mal.isEmpty()) << mal.join(u'\n').toStdString();
}

}  // namespace
