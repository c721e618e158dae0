/*
 * Passes the period, kind and sector chosen in the dialog to the report window and has that window
 * fill itself. Command1_Click stops on dates that fail FechasValidas(), writes the fields first
 * and calls Combo1_Click last, because the fill takes no arguments and reads what was written.
 */
#include "analysis/Form12.h"

#include "analysis/Form13.h"
#include "books/Libros.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "platform/window.h"
#include "shell/Informes.h"
#include "shell/forms.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

Form12::Form12(QWidget* parent)
    : OpcionesPeriodo(parent, 12, QStringLiteral("Ingresos y Gastos (Totales)"), 4710, 4125, QStringLiteral("Entre")) {
    Frame2->setTitle(QStringLiteral("Tipo"));
    Option1 = Opcion(QStringLiteral("Option1"), QStringLiteral("Ingresos y Gastos"), 1380);
    Option2 = Opcion(QStringLiteral("Option2"), QStringLiteral("Sólo Ingresos"), 1680);
    Option3 = Opcion(QStringLiteral("Option3"), QStringLiteral("Sólo Gastos"), 1980);
    Option1->setChecked(true);
    Coloca(1080, 1260, 2460, 3480);
    connect(Command1, &QPushButton::clicked, this, &Form12::Command1_Click);
}

void Form12::Command1_Click() {
    if (window::isBusy(this)) return;
    if (!FechasValidas()) return;
    {
        // The guard lasts until the closing brace: a second click delivered by processEvents()
        // finds the dialog busy and returns, and accept() runs after the guard has gone.
        window::BusyGuard reloj(this);
        Form13& f = forms::form<Form13>();
        QApplication::processEvents();
        f.FOrden1 = DTP1->Value();
        f.FOrden2 = DTP2->Value();
        f.Label2->setText(books::FechaCorta(f.FOrden1));
        f.Label4->setText(books::FechaCorta(f.FOrden2));
        f.Op = Option2->isChecked() ? 2 : Option3->isChecked() ? 3 : 1;
        // Filled also when the report already shows that sector.
        analysis::EligeSector(f.Combo1, Sector());
        f.Combo1_Click();
        QApplication::processEvents();
    }
    accept();
}
