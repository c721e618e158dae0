/*
 * Passes the period, class and sector to the list window Form31 and starts its fill. The class
 * travels only as the caption of Form31's band, which the fill compares with "INGRESOS", so that
 * text is data and must be spelt alike in both places. It has to be set before Combo1_Click is
 * called.
 */
#include "analysis/Form30.h"

#include "analysis/Form31.h"
#include "books/Libros.h"
#include "platform/elastic.h"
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

Form30::Form30(QWidget* parent)
    : OpcionesPeriodo(parent, 30, QStringLiteral("Lista de Ingresos y Gastos"), 4515, 3510, QStringLiteral("entre")) {
    Frame2->setTitle(QStringLiteral("Clase"));
    Option1 = Opcion(QStringLiteral("Option1"), QStringLiteral("Ingresos"), 1380);
    Option2 = Opcion(QStringLiteral("Option2"), QStringLiteral("Gastos"), 1680);
    Option2->setChecked(true);
    Coloca(1080, 960, 2100, 2985);
    connect(Command1, &QPushButton::clicked, this, &Form30::Command1_Click);
}

void Form30::Command1_Click() {
    if (window::isBusy(this) || AlDia()) return;
    if (!FechasValidas()) return;
    {
        window::BusyGuard reloj(this);
        Form31& f = forms::form<Form31>();
        QApplication::processEvents();
        f.FOrden1 = DTP1->Value();
        f.FOrden2 = DTP2->Value();
        f.C1Elastic2->SetCaption(Option1->isChecked() ? QStringLiteral("INGRESOS") : QStringLiteral("GASTOS"));
        f.Label3->setText(books::FechaCorta(f.FOrden1));
        f.Label5->setText(books::FechaCorta(f.FOrden2));
        // Filled also when the list already shows that sector.
        analysis::EligeSector(f.Combo1, Sector());
        f.Combo1_Click();
        QApplication::processEvents();
        // The fill of Form31 does not start the timer itself, unlike that of Form13; without this
        // line the list would be filled but not brought on screen from here.
        f.Timer1.start();
    }
    accept();
}
