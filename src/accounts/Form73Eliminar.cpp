// "&Eliminar" of the accounts window: the chart account or the subaccount
// of the current row, after the checks that nothing uses it.

#include "accounts/Form73.h"
#include "accounts/eliminar.h"
#include "accounts/ventana.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"

#include <QDir>

using namespace accounts;
using msgbox::MsgBox;

namespace {

// "No" is the default button, so pressing Enter without reading the question deletes nothing.
bool pregunta(const QString& texto) {
    return MsgBox(texto, msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) == msgbox::vbYes;
}

void informa(const QString& texto) { MsgBox(texto, msgbox::vbInformation); }

}  // namespace

// Hands over to the routine of the mode shown, accounts or subaccounts, once the window is idle
// and the year is not closed. Whatever either routine throws ends here as a message box, so the
// handlers below need no catch of their own.
void Form73::Command3_Click() {
    if (window::isBusy(this) || alDia()) return;
    if (Module1::EjercicioCerrado) {
        informa(QStringLiteral("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."));
        return;
    }
    try {
        if (ModoCuentas())
            EliminarCuenta();
        else
            EliminarSubcuenta();
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbInformation);
    }
}

void Form73::EliminarCuenta() {
    const int row = FG2->Row();
    // Rows 0 and 1 are not data, and the current row may lie past the end when the list is empty.
    if (row < 2 || row >= FG2->Rows()) return;
    const QString NGrupo = FG2->TextMatrix(row, 2);
    const QString codigo = FG2->TextMatrix(row, 0).trimmed();
    if (CuentaProtegida(NGrupo)) {
        informa(QStringLiteral("Esta Cuenta no se puede eliminar."));
        return;
    }
    if (!pregunta(QStringLiteral("Está seguro de que desea eliminar la Cuenta ") + codigo + u'?')) return;
    // Declared outside the block so that the result outlives the busy guard and the connection,
    // which are gone before the refusal is shown.
    Eliminacion r;
    {
        window::BusyGuard reloj(this);
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        // The qualifier is needed: inside this member the bare name would find
        // Form73::EliminarCuenta, which takes no arguments.
        r = accounts::EliminarCuenta(c, NGrupo, codigo);
    }
    if (!r.eliminada) {
        informa(r.mensaje);
        return;
    }
    Text13->clear();
    Text2->clear();
    Text13->setFocus();
    FG2->RemoveItem(row);
    // Combo2 offers the accounts a subaccount can be placed under, keyed by NGrupo, so the deleted
    // one must leave it along with its grid row.
    const int i = Combo2->findData(NGrupo);
    if (i >= 0) Combo2->removeItem(i);
    Combo2->setCurrentIndex(-1);
}

void Form73::EliminarSubcuenta() {
    const int row = FG1->Row();
    if (row < 2 || row >= FG1->Rows()) return;
    const QString NCuenta = FG1->TextMatrix(row, 2);
    const QString nombre = FG1->TextMatrix(row, 1).trimmed();
    if (SubcuentaProtegida(NCuenta)) {
        informa(QStringLiteral("Esta Subcuenta no se puede eliminar."));
        return;
    }
    if (!pregunta(QStringLiteral("Está seguro de que desea eliminar la Subcuenta '") + nombre + QStringLiteral("'?")))
        return;
    bool borrada = false;
    {
        window::BusyGuard reloj(this);
        const QString selan = QDir(Module1::RutaEmpresa()).filePath(QStringLiteral("Selan.dat"));
        if (Module1::ArchivoEnUso(selan, EsperaArchivo) == Module1::EstadoArchivo::EnUso) {
            informa(QStringLiteral("El archivo está en uso."));
            return;
        }
        // uso is empty while no use has been found and otherwise holds the message to show. Each
        // later check runs only if the earlier ones left it empty, and the deletion is reached
        // only when all of them did.
        QString uso = UsoEnEjercicios(selan, Module1::CarpetaEmpresa, NCuenta, nombre);
        // Every check must be made: a file that does not open deletes nothing
        // (the opener has said why).
        if (uso.isEmpty()) {
            // Scoped to this block, so this connection is released before the next database is
            // opened.
            db::Connection c;
            if (!Module1::AbrirEjercicio(c)) return;
            uso = UsoEnEjercicioAbierto(c, NCuenta, nombre);
        }
        if (uso.isEmpty()) {
            db::Connection c;
            if (!Module1::AbrirBavar(c)) return;
            uso = UsoEnEmpresa(c, NCuenta, nombre);
        }
        if (!uso.isEmpty()) {
            informa(uso);
            return;
        }
        // Tells the deletion whether the area shown is one that keeps customer or supplier data.
        const bool cliPro = AreaCliPro(Area());
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        borrada = BorrarSubcuenta(c, NCuenta, cliPro);
        if (cliPro) Blanquear();
    }
    if (!borrada) {
        informa(QStringLiteral("No se eliminó la Subcuenta."));
        return;
    }
    Combo2->setCurrentIndex(-1);
    Text1->clear();
    Combo2->setFocus();
    FG1->RemoveItem(row);
    // The fields no longer hold a subaccount that could be renamed, so the button returns to its
    // adding caption, disabled.
    EstadoBoton(false, QStringLiteral("Añadir >>"));
    RellenarTablero();
}
