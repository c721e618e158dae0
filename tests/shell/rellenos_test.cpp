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
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

const QString kCambio = QStringLiteral("La empresa, el ejercicio o los asientos abiertos han cambiado");

class Rellenos : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        testsupport::PrincipalParaCambios(kYear);
        window::setModalDriver([](QWidget*) {});
        shell::setInterceptor([](const shell::Request&) { return shell::Answer{}; });
        companies::AbrirEmpresa(kCompany, QStringLiteral("Uno"), kYear, {QString::number(kYear)}, false);
    }
    void TearDown() override {
        shell::setInterceptor({});
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    static QWidget* abrir(const forms::Clase& c) {
        QPointer<QWidget> w = c.load();
        if (w && !w->isVisible()) w->show();
        QApplication::processEvents();
        return w && w->isVisible() ? w.data() : nullptr;
    }
    // The first item of each list of the window, as a click picks it.
    static void elegir(QWidget* w) {
        std::vector<QPointer<QComboBox>> listas;
        for (QComboBox* c : w->findChildren<QComboBox*>())
            if (c->window() == w && c->isVisibleTo(w) && c->isEnabled()) listas.emplace_back(c);
        for (const QPointer<QComboBox>& c : listas) {
            if (!c || !c->isEnabled()) continue;
            int i = 0;
            while (i < c->count() && c->itemText(i).trimmed().isEmpty()) ++i;
            if (i >= c->count()) continue;
            c->setCurrentIndex(i);
            emit c->activated(i);
            if (c) emit c->textActivated(c->itemText(i));
            QApplication::processEvents();
        }
        while (QWidget* m = QApplication::activePopupWidget()) m->close();
    }
};

TEST_F(Rellenos, UnRellenoTraidoDeFueraSoloDiceLoQueConservoYVacio) {
    addAccount("157200001", "Banco");
    addAccount("430000001", "Cliente");
    addAccount("028100001", "Amort. acum. maquinaria");
    addAccount("668100001", "Dotación maquinaria");
    postEntry(QDate(kYear, 3, 1), {testsupport::Line("430000001", 121, 0), testsupport::Line("157200001", 0, 121)});
    // The second company: a year without subaccounts, no concepts.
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
        QPointer<QWidget> w = abrir(c);
        if (!w || forms::bindings(w).empty()) {
            forms::unloadAll();
            boxes.clear();
            continue;
        }
        elegir(w);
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
