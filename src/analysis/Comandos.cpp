/*
 * Connects the analysis commands to the main window's menu and toolbar and gives the entry editor
 * a hook that refills the list of lines. Most commands just open a window; the monthly one first
 * reads the sectors to choose between a sector dialog and the report itself.
 */
#include "analysis/Comandos.h"

#include "analysis/Form12.h"
#include "analysis/Form15.h"
#include "analysis/Form30.h"
#include "analysis/Form31.h"
#include "analysis/Form40.h"
#include "analysis/Form42.h"
#include "analysis/Form58.h"
#include "journal/Form7.h"
#include "platform/grid.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QApplication>
#include <QComboBox>

namespace {

// "Ingresos y Gastos por meses": the sector first when the year has any.
void PorMeses() {
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    QStringList sectores;
    try {
        db::Statement q = c.prepare(QStringLiteral("SELECT Sector FROM Sectores ORDER BY Sector, IdSector"));
        while (q.step()) sectores << q.text(0);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    // The sectors are already in memory, so the year's file is released before a window opens and
    // stays open.
    c.close();
    if (sectores.isEmpty()) {
        forms::show<Form58>();
        return;
    }
    forms::unload<Form15>();  // a new chooser each time
    Form15& f = forms::form<Form15>();
    // The blank entry takes index 0 and the sectors follow from 1; -1 opens the dialog with
    // nothing chosen.
    f.Combo1->addItem(QString());
    f.Combo1->addItems(sectores);
    f.Combo1->setCurrentIndex(-1);
    window::ShowModal(&f);
}

}  // namespace

void RegistrarComandosAnalisis(Form1& f) {
    Enlaces7.LlenarMovIyG = [] {
        // An entry can be edited while the list is closed; then there is nothing to refresh.
        if (!forms::isLoaded<Form31>()) return;
        Form31& l = forms::form<Form31>();
        // Just the heading row stays, and handling the pending events lets the emptied grid be
        // painted before the refill.
        l.MSFlexGrid1->setRows(1);
        QApplication::processEvents();
        l.LlenarMovIyG();
    };
    auto totales = [] { window::ShowModal(&forms::form<Form12>()); };
    f.setCommand(QStringLiteral("mnuIyG"), totales);
    f.setToolCommand(14, totales);
    f.setCommand(QStringLiteral("mnuMovIyG"), [] { forms::show<Form30>(); });
    f.setCommand(QStringLiteral("mnuIGmeses"), PorMeses);
    f.setCommand(QStringLiteral("mnuGráficos"), [] { forms::show<Form40>(); });
    f.setCommand(QStringLiteral("mnuES"), [] { forms::show<Form42>(); });
}
