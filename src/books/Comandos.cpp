/*
 * Connects the main window's menu and toolbar, and the hooks between the books and the entry
 * editor, to the forms that do the work. RegistrarComandosLibros only stores functions; a form is
 * looked up when its command runs.
 */
#include "books/Comandos.h"

#include "books/Comun.h"
#include "books/Form10.h"
#include "books/Form5.h"
#include "books/Form53.h"
#include "books/Form6.h"
#include "books/Form78.h"
#include "books/Form9.h"
#include "journal/ElimAsiento.h"
#include "journal/Form57.h"
#include "journal/Form7.h"
#include "platform/grid.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/forms.h"

namespace {

template <class T>
void modal() {
    window::ShowModal(&forms::form<T>());
}

}  // namespace

void RegistrarComandosLibros(Form1& f) {
    // The books open entries in the editor and delete them through the
    // journal subsystem; the editor refreshes the open books after a save.
    books::VerAsiento = [] {
        // The hook takes no number: books::AbreEnEditor leaves it in Module1::AsientoSeleccionado
        // before calling.
        journal::VMAsiento();
        forms::show<Form7>();
    };
    // The books take 0 as a failed deletion and any other result as done.
    books::EliminarAsiento = [](int NAs) { return journal::ElimAsiento(NAs); };
    Enlaces7.LlenarDiario = [] {
        // A journal that is not loaded has nothing to refresh and must not be opened by a save.
        if (forms::isLoaded<Form5>()) forms::form<Form5>().LlenarDiario();
    };
    Enlaces7.LlenarMayor = [] {
        if (forms::isLoaded<Form10>()) forms::form<Form10>().LlenarMayor();
    };

    f.setCommand(QStringLiteral("mnuVerDiario"), [] { modal<Form6>(); });
    f.setToolCommand(6, [] { modal<Form6>(); });
    f.setCommand(QStringLiteral("mnuBuscarAs"), [] {
        // The search works on a journal already loaded; without one the command does nothing.
        if (!forms::isLoaded<Form5>()) return;
        Form5& d = forms::form<Form5>();
        forms::show(d);
        d.Buscar();
    });
    f.setCommand(QStringLiteral("mnuMovCta"), [] { modal<Form9>(); });
    f.setToolCommand(13, [] { forms::show<Form9>(); });
    f.setCommand(QStringLiteral("mnuSaldos"), [] { forms::show<Form78>(); });
    f.setToolCommand(7, [] { forms::show<Form78>(); });
    f.setCommand(QStringLiteral("mnuMayorN"), [] { forms::show<Form53>(); });
    f.setToolCommand(8, [] { modal<Form53>(); });
}
