/*
 * Carries out the entry editor's menu and toolbar commands, which RegistrarComandosEditor attaches
 * to the main window. The entry numbers travel through Module1: viewing sets AsientoSeleccionado
 * before VMAsiento runs, and deleting reads back what Form45 left there.
 */
#include "journal/ComandosEditor.h"

#include "journal/EditorComun.h"
#include "journal/ElimAsiento.h"
#include "journal/Form45.h"
#include "journal/Form7.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>

namespace journal {

namespace {

void mostrarEditor() { forms::show<Form7>(); }

}  // namespace

void VerAsiento() {
    const QString r = window::InputBox(QStringLiteral("Por favor, indique el nº de Asiento."), QStringLiteral("Norvalta"),
                                       QString(), QString::fromLatin1(help::kHelpPro), 1230);
    Module1::AsientoSeleccionado = editor::NumeroInicial(r);
    // Zero stands for no entry, so the editor is not opened.
    if (Module1::AsientoSeleccionado == 0) return;
    // The editor is fetched before VMAsiento runs and shown only afterwards.
    forms::form<Form7>();
    VMAsiento();
    mostrarEditor();
}

void EliminarAsientosMenu(QWidget* principal) {
    if (Module1::EjercicioCerrado) {
        msgbox::MsgBox(QStringLiteral("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."),
                       msgbox::vbInformation);
        return;
    }
    if (principal && window::isBusy(principal)) return;
    // Cleared first so that numbers from an earlier command are not taken for a choice made in
    // Form45.
    Module1::AsientoSeleccionado = 0;
    Module1::AsientoHasta = 0;
    window::ShowModal(&forms::form<Form45>());
    forms::unload<Form45>();
    const int desde = Module1::AsientoSeleccionado, hasta = Module1::AsientoHasta;
    if (desde == 0) return;
    const QString pregunta =
        hasta != 0 ? QStringLiteral("Está seguro de que desea eliminar desde el Asiento número %1 hasta el Asiento número %2?")
                         .arg(desde)
                         .arg(hasta)
                   : QStringLiteral("Está seguro de que desea eliminar el Asiento número %1?").arg(desde);
    if (msgbox::MsgBox(pregunta, msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    // Set only after the question is answered, and optional so that it can be dropped before an
    // error message appears.
    std::optional<window::BusyGuard> reloj;
    if (principal) reloj.emplace(principal);
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    try {
        // A single entry is a range of one: 12 with no upper number deletes 12 to 12. The callback
        // lets the windows handle events during a long deletion, when the busy test above turns
        // away a second call.
        EliminarAsientos(c, desde, hasta != 0 ? hasta : desde, [] { QApplication::processEvents(); });
    } catch (const std::exception& e) {
        reloj.reset();
        MuestraError(e, msgbox::vbInformation);
    }
}

}  // namespace journal

void RegistrarComandosEditor(Form1& f) {
    f.setCommand(QStringLiteral("mnuDirecta"), [] { journal::mostrarEditor(); });
    f.setToolCommand(5, [] { journal::mostrarEditor(); });
    f.setCommand(QStringLiteral("mnuVerAs"), [] { journal::VerAsiento(); });
    f.setCommand(QStringLiteral("mnuEliminarAs"), [&f] { journal::EliminarAsientosMenu(&f); });
}
