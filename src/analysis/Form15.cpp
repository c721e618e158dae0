/*
 * Takes one sector from the user and fills the monthly report window, Form58, with it.
 * Command1_Click selects the sector in that window's box before calling its Combo1_Click, the same
 * order the other option dialogs use.
 */
#include "analysis/Form15.h"

#include "analysis/Comun.h"
#include "analysis/Form58.h"
#include "platform/elastic.h"
#include "shell/Informes.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QComboBox>
#include <QPushButton>
#include <QScreen>

Form15::Form15(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral("Norvalta"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 3660, 2220);
    C1Elastic1->ApplyWindowFontSize();
    auto* c = C1Elastic1;
    C1Elastic2 = ventana::Banda(c, QStringLiteral("Sector:"), 240, 120, 3180, 420, 12);
    QFont f = C1Elastic2->font();
    f.setBold(true);
    C1Elastic2->setFont(f);
    Combo1 = ventana::Lista(c, QStringLiteral("Combo1"), 240, 780, 3180, 315);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1222, 1500, 1215, 375);
    connect(Command1, &QPushButton::clicked, this, &Form15::Command1_Click);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void Form15::Command1_Click() {
    // Hidden before the report is filled, so the dialog does not stand in front of it meanwhile;
    // accept() afterwards still gives the caller an accepted result.
    hide();
    Form58& f = forms::form<Form58>();
    // Filled also when the report already shows that sector.
    analysis::EligeSector(f.Combo1, Combo1->currentText());
    f.Combo1_Click();
    accept();
}
