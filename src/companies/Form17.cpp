/*
 * Collects the data of a new company and where its chart of accounts comes from, then has
 * companies::CrearEmpresa build it and opens it at its first year. Option2 stands for the generic
 * chart and Option3 for another company's; they switch Combo1 and the six check boxes off and on.
 * Combo1 shows names while the hidden Combo2 holds the matching numbers, and both must keep the
 * same order. Command1_Click turns this state into a DatosEmpresa and an optional Copia.
 */
#include "companies/Form17.h"

#include "companies/Listas.h"
#include "companies/Seleccion.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

void informa(const QString& texto) { msgbox::MsgBox(texto, msgbox::vbInformation); }

}  // namespace

Form17::Form17(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Datos Empresa]"));
    C1Elastic1 = companies::Contenedor(this, 7560, 7140);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = companies::Banda(C1Elastic1, QStringLiteral("Nueva Empresa"), 240, 120, 7080, 555);

    // The frame goes first, so that the controls drawn over it stay on top.
    Frame1 = new QGroupBox(QStringLiteral("Cuentas"), C1Elastic1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    C1Elastic1->Place(Frame1, 240, 4320, 7080, 2100);

    Command1 = companies::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 3360, 6600);
    Command2 = companies::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 4740, 6600);
    Command3 = companies::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Cancelar"), 6105, 6600);
    // Command1 is created earlier because its pointer is handed over here.
    ColocaCampos(C1Elastic1, 840, QStringLiteral("Domicilio"), QStringLiteral("Num."), true, Command1);

    Option2 = new QRadioButton(QStringLiteral("Genéricas"), C1Elastic1);
    Option2->setObjectName(QStringLiteral("Option2"));
    C1Elastic1->Place(Option2, 480, 4620, 1920, 300);
    Option3 = new QRadioButton(QStringLiteral("De otra Empresa"), C1Elastic1);
    Option3->setObjectName(QStringLiteral("Option3"));
    C1Elastic1->Place(Option3, 480, 4980, 2040, 300);
    Combo1 = new QComboBox(C1Elastic1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    C1Elastic1->Place(Combo1, 2580, 4950, 4560, 315);
    // Never shown: entry i holds the number of the company whose name is entry i of Combo1.
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->hide();
    const char* textos[6] = {"Copiar Conceptos predefinidos", "Copiar Asientos periódicos",
                             "Copiar Asientos prediseñados",  "Copiar Inventario",
                             "Copiar Sectores",               "Copiar Vencimientos"};
    // Addresses of the members, so that the loop can create the boxes and store each one in its
    // own field.
    QCheckBox** checks[6] = {&Check1, &Check2, &Check3, &Check4, &Check5, &Check6};
    for (int i = 0; i < 6; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(textos[i]), C1Elastic1);
        c->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        // Fills two columns row by row: i = 3 goes to the right column at 3840, in the row 5460 +
        // 1 * 300 = 5760.
        C1Elastic1->Place(c, i % 2 == 0 ? 480 : 3840, 5460 + (i / 2) * 300, 3240, 300);
        *checks[i] = c;
    }

    connect(Option2, &QRadioButton::clicked, this, &Form17::Option2_Click);
    connect(Option3, &QRadioButton::clicked, this, &Form17::Option3_Click);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &Form17::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form17::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1490); });
    connect(Command3, &QPushButton::clicked, this, &Form17::Command3_Click);
    Text1->LostFocus = [this] { Text1_LostFocus(); };
    QWidget* orden[] = {DTP1,   Option2, Option3, Combo1,   Check1,   Check2,  Check3,
                        Check4, Check5,  Check6,  Command1, Command2, Command3};
    // Links each control to the next one, so the loop stops one before the end.
    for (size_t i = 0; i + 1 < std::size(orden); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);

    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    // Runs last because it uses the controls and the connections made above.
    Form_Load();
}

void Form17::Form_Load() {
    Option2->setChecked(true);
    // Called by hand because setChecked does not emit clicked, the signal this handler is
    // connected to.
    Option2_Click();
    try {
        for (const auto& e : fichas::LeeEmpresas(companies::RutaNemp())) {
            // The demo company is not offered as a source; CrearEmpresa would refuse it too.
            if (e.NEmpresa.trimmed() == QLatin1String(companies::kEmpresaPruebas)) continue;
            Combo1->addItem(e.Nombre.trimmed());
            Combo2->addItem(e.NEmpresa.trimmed());
        }
    } catch (const std::exception& e) {
        // The list is read whole before the loop starts, so a read error leaves both combos empty
        // and the form still opens, with the generic chart available.
        companies::MuestraErrorCarga(e);
    }
    // Qt selects the first item added to an empty combo. Clearing that selection also sets Combo2
    // to -1 through Combo1_Click, which Command1_Click takes as no company chosen.
    Combo1->setCurrentIndex(-1);
    DTP1->SetValue(QDate(QDate::currentDate().year(), 1, 1));
    MuestraFin();
}

void Form17::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 17);
    QDialog::closeEvent(e);
}

// Clears the choices as well as disabling them, so nothing picked for another company remains when
// the generic chart is selected.
void Form17::Option2_Click() {
    Combo1->setCurrentIndex(-1);
    Combo1->setEnabled(false);
    for (QCheckBox* c : casillas()) {
        c->setChecked(false);
        c->setEnabled(false);
    }
}

// Ticks every box as the starting choice. A further click on the option ticks them all again,
// undoing any the user had cleared.
void Form17::Option3_Click() {
    Combo1->setEnabled(true);
    for (QCheckBox* c : casillas()) {
        c->setEnabled(true);
        c->setChecked(true);
    }
}

void Form17::Combo1_Click() { Combo2->setCurrentIndex(Combo1->currentIndex()); }

// Catches only the reserved number on leaving the box; the other code rules wait for
// Command1_Click, so a half-filled form can be moved through freely.
void Form17::Text1_LostFocus() {
    if (Text1->Text() != QLatin1String(companies::kEmpresaPruebas)) return;
    informa(companies::AvisoReservado());
    Text1->setFocus();
}

void Form17::Command1_Click() {
    if (window::isBusy(this)) return;
    const companies::DatosEmpresa datos = Datos();
    QString numero;
    // CrearEmpresa makes the same checks and throws; making them here first lets the focus go to
    // the field at fault.
    if (const QString r = companies::RechazoCodigo(Module1::RutaDatos, datos.Codigo, &numero); !r.isEmpty()) {
        informa(r);
        Text1->setFocus();
        return;
    }
    const QString nombre = datos.Nombre.trimmed();
    if (nombre.isEmpty()) {
        informa(QStringLiteral("Escriba el nombre de la empresa."));
        Text2->setFocus();
        return;
    }
    // Stays empty for the generic chart, which is how CrearEmpresa tells the two cases apart.
    std::optional<companies::Copia> copia;
    if (Option3->isChecked()) {
        if (Combo2->currentIndex() < 0) {
            informa(QStringLiteral("Seleccione la empresa de la que se copiarán las cuentas."));
            Combo1->setFocus();
            return;
        }
        copia = companies::Copia{Combo2->currentText()};
        copia->Conceptos = Check1->isChecked();
        copia->Periodicos = Check2->isChecked();
        copia->AsPredi = Check3->isChecked();
        copia->Inventario = Check4->isChecked();
        copia->Sectores = Check5->isChecked();
        copia->Vencimientos = Check6->isChecked();
    }

    QString carpeta;
    // On failure the method returns with the form still open and its entries kept, so the user can
    // correct them and try again.
    if (!companies::ConReloj(this, [&] {
            carpeta = companies::CrearEmpresa(Module1::RutaDatos, companies::RutaNemp(), datos, copia);
        }))
        return;
    // The name as the lists hold it, the one every later choice shows.
    const QString corto = nombre.left(30).trimmed();
    const int anio = datos.FechaIni.year();
    // A new company has exactly one year, so the list of years holds just that one.
    companies::AbrirEmpresa(carpeta, corto, anio, {QString::number(anio)});
    close();
}

void Form17::Command3_Click() { close(); }
