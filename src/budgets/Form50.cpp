/*
 * Asks which part of a budget's year to compare and passes the answer to Form49. The opener sets
 * Nom after construction; a short timer then runs Llenar, which finds the budget's year and reads
 * that year's first day from its data. The date pickers are corrected to whole months as the user
 * leaves them or clicks a day. Accepting turns the choice into a period, copies it to Form49 and
 * starts that window's timer, and is refused while the year's bounds are unknown.
 */
#include "budgets/Form50.h"

#include "budgets/Form49.h"
#include "budgets/Presupuesto.h"
#include "platform/closebox.h"
#include "platform/elastic.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Informes.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

const QString kOrden = QStringLiteral("La fecha final debe ser mayor que la inicial");
const QString kMeses = QStringLiteral("El periodo seleccionado debe ser de meses completos");

}  // namespace

// The dialog has no close button and refuses a close from the window manager, so it is left
// through its own buttons or the keyboard. The controls start out in the whole-year state.
Form50::Form50(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form50"));
    // No title text: an empty one would show the program's name instead.
    setWindowTitle(QStringLiteral(" "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    closebox::RefuseWindowManagerClose(this);
    C1Elastic1 = ventana::Contenedor(this, 5400, 3270);
    auto* c = C1Elastic1;
    Label4 = ventana::Etiqueta(c, QStringLiteral("Label4"), QString(), 240, 240, 1695, 300, false, 9.75);
    Label4->setFrameStyle(QFrame::Box | QFrame::Plain);
    c->SetControlFont(Label4, QStringLiteral("MS Sans Serif"), 9.75);
    {
        QPalette p = Label4->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 192));
        Label4->setPalette(p);
    }
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"),
                               QStringLiteral("Seleccione el periodo del año respecto del que quiere ver el presupuesto"), 2040,
                               120, 3030, 975, true, 9);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Option1 = new QRadioButton(QStringLiteral("Año completo"), c);
    Option1->setObjectName(QStringLiteral("Option1"));
    c->Place(Option1, 360, 840, 2400, 255, 9);
    Option2 = new QRadioButton(QStringLiteral("Entre"), c);
    Option2->setObjectName(QStringLiteral("Option2"));
    c->Place(Option2, 360, 1200, 1200, 255, 9);
    Option1->setChecked(true);
    DTP1 = ventana::Fecha(c, QStringLiteral("DTP1"), 960, 1680, 1692, 315);
    DTP2 = ventana::Fecha(c, QStringLiteral("DTP2"), 2760, 1680, 1692, 315);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1440, 2640, 1215, 325);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 2760, 2640, 1215, 325);
    // These keep "Arial" 9 under any window font.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Option1, Option2, Command1, Command2})
        c->SetControlFont(w, QStringLiteral("Arial"), 9);

    connect(Option1, &QRadioButton::clicked, this, &Form50::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form50::Option2_Click);
    connect(Command1, &QPushButton::clicked, this, &Form50::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    DTP1->LostFocus = [this] { DTP1_Comprobar(); };
    DTP2->LostFocus = [this] { DTP2_Comprobar(); };
    // The check waits for the next pass of the event loop, so the calendar finishes handling its
    // click before the value is read and a message box may open.
    connect(DTP1->calendarWidget(), &QCalendarWidget::clicked, this, [this] { QTimer::singleShot(0, this, &Form50::DTP1_Comprobar); });
    connect(DTP2->calendarWidget(), &QCalendarWidget::clicked, this, [this] { QTimer::singleShot(0, this, &Form50::DTP2_Comprobar); });

    // Load: the stored size, the open year's bounds until the budget's are read.
    window::ApplyWindowSize(this, 50);
    DTP1->SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    DTP2->SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    DTP1->SetValue(Module1::InicioEjercicio);
    DTP2->SetValue(Module1::FinEjercicio);
    // Setting Option1 checked from code does not emit clicked, so Option1_Click has not run and
    // the pickers are disabled here by hand.
    DTP1->setEnabled(false);
    DTP2->setEnabled(false);
    // Comes after the stored size is applied, since half of the window's size is subtracted from
    // the screen's centre. A 400 by 300 window on a free area of 1920 by 1040 goes to 760, 370.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    Timer1.setInterval(60);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Form50::Timer1_Timer);
    // Nom is still empty during construction. The timer fires once the event loop runs, by which
    // time the opener must have set it.
    Timer1.start();
}

void Form50::closeEvent(QCloseEvent* e) {
    // The number has to match the one given to ApplyWindowSize in the constructor, or the saved
    // size would not be found again.
    window::SaveWindowSize(this, 50);
    QDialog::closeEvent(e);
}

void Form50::Timer1_Timer() {
    Timer1.stop();
    Llenar();
}

// Shows the budget's name and year and replaces the provisional bounds with those of its own
// fiscal year. If the year is invalid, the data cannot be read or the start date is missing,
// inicio_ stays invalid, and Command1_Click relies on that to refuse.
void Form50::Llenar() {
    window::BusyGuard reloj(this);
    try {
        AñoP = presupuestos::AñoDe(Nom);
        // The year is appended to the present text, giving for example "Año completo (2024)", so
        // this must run once per dialog.
        Option1->setText(Option1->text() + QStringLiteral(" (") + AñoP + QStringLiteral(")"));
        Label4->setText(presupuestos::NombreDeRuta(Nom));
        // Only a four-digit year names a year file.
        if (!presupuestos::AñoValido(AñoP))
            throw std::runtime_error(QStringLiteral("El año del presupuesto (%1) no es válido.").arg(AñoP.trimmed()).toStdString());
        db::Connection c = Module1::ConexionEjercicio(AñoP.toInt());
        db::Statement q = c.prepare(QStringLiteral("SELECT FechaIni FROM Empresa"));
        if (q.step()) {
            // Ten characters hold the date part alone: "2024-01-01 00:00:00" is read as
            // 2024-01-01.
            const QDate d = QDate::fromString(q.text(0).left(10), Qt::ISODate);
            if (d.isValid()) {
                inicio_ = d;
                // One year on and one day back also suits years that do not start in January:
                // 2023-07-01 ends on 2024-06-30.
                fin_ = d.addYears(1).addDays(-1);
                DTP1->SetRange(inicio_, fin_);
                DTP2->SetRange(inicio_, fin_);
                DTP1->SetValue(inicio_);
                DTP2->SetValue(fin_);
            }
        }
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void Form50::Option1_Click() {
    DTP1->setEnabled(false);
    DTP2->setEnabled(false);
}

void Form50::Option2_Click() {
    DTP1->setEnabled(true);
    DTP2->setEnabled(true);
}

// Corrects the start date in two steps, each with its message. A start later than the end returns
// to the year's first day; one that is not the first of a month moves back to it, so 15 March
// becomes 1 March. Moving backwards cannot carry it past the end date, and equal dates pass the
// first test.
void Form50::DTP1_Comprobar() {
    if (DTP1->Value() > DTP2->Value()) {
        msgbox::MsgBox(kOrden, msgbox::vbInformation);
        DTP1->SetValue(DTP1->MinDate());
        DTP1->setFocus();
    }
    if (DTP1->Value().day() != 1) {
        msgbox::MsgBox(kMeses, msgbox::vbInformation);
        DTP1->SetValue(presupuestos::PrimeroDeMes(DTP1->Value()));
        DTP1->setFocus();
    }
}

// Mirrors the start check: an end before the start goes to the year's last day, and one inside a
// month moves forward, 10 April to 30 April, so it cannot fall before the start.
void Form50::DTP2_Comprobar() {
    if (DTP1->Value() > DTP2->Value()) {
        msgbox::MsgBox(kOrden, msgbox::vbInformation);
        DTP2->SetValue(DTP2->MaxDate());
        DTP2->setFocus();
    }
    if (DTP2->Value() != presupuestos::UltimoDeMes(DTP2->Value())) {
        msgbox::MsgBox(kMeses, msgbox::vbInformation);
        DTP2->SetValue(presupuestos::UltimoDeMes(DTP2->Value()));
        DTP2->setFocus();
    }
}

void Form50::Command1_Click() {
    // Without the budget year's bounds there is no period to hand over.
    if (!inicio_.isValid()) {
        msgbox::MsgBox(QStringLiteral("No se ha podido leer el ejercicio del presupuesto."), msgbox::vbInformation);
        return;
    }
    // The pickers count only under "Entre"; with the whole year chosen, whatever dates they still
    // hold are ignored.
    const presupuestos::Periodo p = Option1->isChecked()
                                        ? presupuestos::PeriodoAnual(inicio_, fin_)
                                        : presupuestos::PeriodoEntre(inicio_, fin_, DTP1->Value(), DTP2->Value());
    Form49& v = forms::form<Form49>();
    v.Nom = Label4->text();
    // Nom means different things in the two windows: here it is the full path, which becomes
    // Form49's Ruta, while Form49's Nom is the bare name shown in Label4.
    v.Ruta = Nom;
    v.FOrden1 = p.FOrden1;
    v.FOrden2 = p.FOrden2;
    v.Per = p.Per;
    // LlenarAño does not write this label, so the period text set here stays through later
    // refills.
    v.Label4->setText(p.etiqueta);
    // Started last, when every field that the fill reads has its value.
    v.Timer1.start();
    accept();
}
