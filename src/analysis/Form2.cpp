/*
 * Collects how many years to compare and what to compare, an area or one subaccount, and has
 * Form40 draw the chart. The two radio buttons decide which boxes are enabled, and Command1_Click
 * reads only the side that is chosen. It checks the choices, takes the company's years from
 * Selan.dat, limits the number asked for to those available and sets Form40's fields. GenerarCMP
 * comes last because it depends on them.
 */
#include "analysis/Form2.h"

#include "analysis/Form40.h"
#include "analysis/Graficos.h"
#include "analysis/Selector.h"
#include "platform/elastic.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Informes.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {
// The order is part of the data: Command1_Click turns the position in this list into the first
// digit of the account number, and Option1_Click preselects position 2. Moving an entry would
// change which accounts are compared.
const char* const kAreas[] = {"Capital", "Cuentas y Efectivo", "SE DEBE", "Ingresos/Beneficios",
                              "NOS DEBEN", "Bienes", "Gastos/Pérdidas"};
}

Form2::Form2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Comparación de ejercicios"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 6990, 3240);
    auto* c = C1Elastic1;
    // A window font size of 0 or less counts as not set and gives 9.
    c->SetWindowFont(QStringLiteral("Arial"), Module1::TFuenteVentanas > 0 ? Module1::TFuenteVentanas : 9);
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1(0)"), QStringLiteral("Seleccione número de años a comparar"), 240,
                               195, 4200, 255, true);
    Combo4 = ventana::Lista(c, QStringLiteral("Combo4"), 4560, 150, 900, 315);
    Combo4->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    Combo4->setCurrentIndex(-1);
    Option1 = new QRadioButton(QStringLiteral("Comparar Areas"), c);
    Option1->setObjectName(QStringLiteral("Option1"));
    c->Place(Option1, 240, 750, 2600, 255);
    Combo3 = ventana::Lista(c, QStringLiteral("Combo3"), 2940, 720, 3800, 315);
    for (const char* a : kAreas) Combo3->addItem(QString::fromUtf8(a));
    Combo3->setCurrentIndex(-1);
    Option2 = new QRadioButton(QStringLiteral("Comparar Subcuentas"), c);
    Option2->setObjectName(QStringLiteral("Option2"));
    c->Place(Option2, 240, 1350, 2600, 255);
    Combo5 = ventana::Lista(c, QStringLiteral("Combo5"), 2940, 1320, 900, 315);
    Combo1 = ventana::Lista(c, QStringLiteral("Combo1"), 2940, 1800, 3800, 315);
    Combo2 = ventana::Lista(c, QStringLiteral("Combo2"), 2940, 2200, 3800, 315);
    Combo2->setEditText(QStringLiteral("Combo2"));
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 2160, 2640, 1215, 375);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 3615, 2640, 1215, 375);
    for (QRadioButton* o : {Option1, Option2}) {
        QFont f = o->font();
        f.setBold(true);
        o->setFont(f);
    }
    // The areas and the subaccount names also take typing; what is typed is
    // never added to the list.
    for (QComboBox* x : {Combo3, Combo1}) {
        x->setEditable(true);
        x->setInsertPolicy(QComboBox::NoInsert);
    }
    // The chooser works on the three boxes passed to it; Command1_Click asks it for the number and
    // name of the subaccount instead of reading the boxes.
    Selector = new analysis::Selector(this, Combo5, Combo1, Combo2);
    Combo2->setEditText(QStringLiteral("Combo2"));
    Option1->setChecked(true);
    // Checking a radio button from code does not emit clicked, so Option1_Click does not run here
    // and the subaccount boxes have to be disabled by hand. Combo3 stays without a selection until
    // the user makes one.
    Combo5->setEnabled(false);
    Combo1->setEnabled(false);
    connect(Option1, &QRadioButton::clicked, this, &Form2::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form2::Option2_Click);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    window::ApplyWindowSize(this, 2);
    Selector->LlenarAreas();
}

void Form2::Option1_Click() {
    if (!Option1->isChecked()) return;
    Combo1->setCurrentIndex(-1);
    Combo1->setEnabled(false);
    Combo5->setCurrentIndex(-1);
    Combo5->setEnabled(false);
    Combo3->setEnabled(true);
    // Coming back to areas starts at the third entry, "SE DEBE", so the area check in
    // Command1_Click finds a text.
    Combo3->setCurrentIndex(2);
}

void Form2::Option2_Click() {
    if (!Option2->isChecked()) return;
    Combo1->setEnabled(true);
    Combo5->setEnabled(true);
    Combo3->setEnabled(false);
    // Clears the side no longer in use; the subaccount boxes are only enabled, and the user has to
    // choose in them.
    Combo3->setCurrentIndex(-1);
}

void Form2::Command1_Click() {
    if (window::isBusy(this)) return;
    if (Combo4->currentText().isEmpty()) {
        msgbox::MsgBox(QStringLiteral("Tiene que seleccionar el número de años que se van a comparar."), msgbox::vbInformation);
        Combo4->setFocus();
        return;
    }
    const bool areas = Option1->isChecked();
    // Tests the text and not the index, because the box also takes typing and typed text need not
    // have an index.
    if (areas && Combo3->currentText().isEmpty()) {
        msgbox::MsgBox(QStringLiteral("Tiene que seleccionar un Area."), msgbox::vbInformation);
        Combo3->setFocus();
        return;
    }
    if (!areas && Combo1->currentText().isEmpty()) {
        msgbox::MsgBox(QStringLiteral("Tiene que seleccionar una Cuenta."), msgbox::vbInformation);
        Combo1->setFocus();
        return;
    }
    // An exception thrown in here is shown and ends the method before GenerarCMP() and accept(),
    // so the dialog stays open with its choices.
    try {
        const QString selan = QDir(Module1::RutaEmpresa()).filePath(QStringLiteral("Selan.dat"));
        if (Module1::ArchivoEnUso(selan) == Module1::EstadoArchivo::EnUso) {
            msgbox::MsgBox(QStringLiteral("El archivo está en uso."), msgbox::vbInformation);
            return;
        }
        std::vector<int> anios = analysis::AniosSelan(selan);
        // Newest first, so that everything from the current year to the end of the list is that
        // year or an older one, which the count below relies on.
        std::sort(anios.begin(), anios.end(), std::greater<int>());
        Form40& f = forms::form<Form40>();
        f.AñosMax = Module1::EjercicioActual;
        if (forms::isLoaded<Form1>()) {
            bool ok = false;
            // The year shown in the main window takes precedence when that window is loaded and
            // its text is a number; otherwise the current year set above stands.
            const int y = forms::form<Form1>().Combo1->currentText().toInt(&ok);
            if (ok) f.AñosMax = y;
        }
        const auto p = std::find(anios.begin(), anios.end(), Module1::EjercicioActual);
        if (p == anios.end())
            throw std::runtime_error(QStringLiteral("El ejercicio %1 no está en la lista de ejercicios de la empresa.")
                                         .arg(Module1::EjercicioActual)
                                         .toStdString());
        // Counts the current year and those before it. With five years listed and the current one
        // second, four are available: a request for 5 becomes 4, a request for 3 stays 3.
        const int disponibles = int(anios.end() - p);
        f.AñosCMP = std::min(Combo4->currentText().toInt(), disponibles);
        if (areas) {
            // The area is the item the text names; a typed text that names
            // none is -1, which no line matches.
            const int area = Combo3->findText(Combo3->currentText(), Qt::MatchFixedString);
            // One area digit and eight zeros: "SE DEBE", at position 2, gives 200000000.
            f.CuentaDist = QString::number(area) + QStringLiteral("00000000");
            f.NCuentaDist = Combo3->currentText().trimmed();
        } else {
            f.CuentaDist = Selector->Numero();
            f.NCuentaDist = Selector->Nombre();
        }
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    QApplication::processEvents();
    forms::form<Form40>().GenerarCMP();
    accept();
}

void Form2::closeEvent(QCloseEvent* e) {
    // Uses the same number, 2, with which the constructor restores the size.
    window::SaveWindowSize(this, 2);
    QDialog::closeEvent(e);
}
