/*
 * Transfers lines of the cash book to the journal. The user picks all lines, the ticked ones or a
 * date range; Command1_Click then reads the grid of Form60, gathers the numbers of the matching
 * lines and hands them to TraspasarCaja in one call. It keeps no list of its own, so Form60 must
 * be loaded and still up to date when the button is pressed. After a successful transfer the cash
 * book is reloaded and this window closes.
 */
#include "treasury/Form68.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "treasury/Caja.h"
#include "treasury/Form60.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QRadioButton>

using msgbox::MsgBox;

Form68::Form68(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Caja del Día]"));
    setObjectName(QStringLiteral("Form68"));
    setWindowFlags(Qt::Window);
    C1Elastic1 = ventana::Contenedor(this, 4890, 4005);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = ventana::Banda(C1Elastic1, QStringLiteral("Se traspasarán al Diario las siguientes partidas:"), 480, 360,
                                4092, 732, 11);
    Option1 = new QRadioButton(QStringLiteral("Todas"), C1Elastic1);
    Option2 = new QRadioButton(QStringLiteral("Sólo las punteadas"), C1Elastic1);
    Option3 = new QRadioButton(QStringLiteral("Las comprendidas entre Fechas:"), C1Elastic1);
    C1Elastic1->Place(Option1, 720, 1440, 1332, 252);
    C1Elastic1->Place(Option2, 720, 1800, 2052, 252);
    C1Elastic1->Place(Option3, 720, 2160, 3492, 252);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3->setObjectName(QStringLiteral("Option3"));
    Option1->setChecked(true);
    DTP1 = new inputs::DatePicker(C1Elastic1);
    DTP2 = new inputs::DatePicker(C1Elastic1);
    C1Elastic1->Place(DTP1, 960, 2640, 1332, 315);
    C1Elastic1->Place(DTP2, 2400, 2640, 1332, 315);
    const QDate hoy = QDate::currentDate();
    for (inputs::DatePicker* d : {DTP1, DTP2}) {
        d->SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
        // Both dates start on the same day, today or the first day of the year if today falls
        // outside it, so the range covers a single day until the user widens it.
        d->SetValue(hoy >= Module1::InicioEjercicio && hoy <= Module1::FinEjercicio ? hoy : Module1::InicioEjercicio);
    }
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 480, 3360, 1212, 350);
    Command2 = ventana::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 1800, 3360, 1212, 350);
    Command3 = ventana::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Salir"), 3120, 3360, 1212, 350);
    connect(Command1, &QPushButton::clicked, this, &Form68::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1280); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    window::ApplyWindowSize(this, 68);
}

// The checks run before the question, so the user isn't asked to confirm a transfer that can't go
// ahead. Only line numbers are taken from the grid.
void Form68::Command1_Click() {
    if (window::isBusy(this)) return;
    // The list belongs to the year the cash book loaded: after a switch no
    // line of it may reach another year's or company's table.
    if (!forms::isLoaded<Form60>() || !forms::form<Form60>().Vigente() || !vinculo_.Vigente()) {
        vinculo::Decir([this] { return vinculo::Cerrar(this); });
        return;
    }
    if (Module1::EjercicioCerrado) {
        MsgBox(QStringLiteral("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."),
               msgbox::vbInformation);
        return;
    }
    const QString frase = Option1->isChecked()   ? QStringLiteral("todos los apuntes")
                          : Option2->isChecked() ? QStringLiteral("los apuntes que se han punteado")
                                                 : QStringLiteral("los apuntes comprendidos entre las fechas seleccionadas");
    if (MsgBox(QStringLiteral("Está seguro de que desea traspasar al Diario ") + frase + QStringLiteral("?"),
               msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    Form60& caja = forms::form<Form60>();
    const DataGrid* g = caja.VSF1;
    const QDate desde = DTP1->Value(), hasta = DTP2->Value();
    std::vector<qint64> numeros;
    // Starts at 1 because row 0 is the heading.
    for (int r = 1; r < g->Rows(); ++r) {
        if (Option2->isChecked() && g->Cell(DataGrid::flexcpChecked, r, Form60::cTick).toInt() != DataGrid::flexChecked)
            continue;
        if (Option3->isChecked()) {
            const QDate d = Module1::FechaDeTexto(g->TextMatrix(r, Form60::cFecha));
            // Both ends count: from 1 to 15 March, a line of the 15th goes and one of the 16th
            // stays. If the first date is later than the second, no line matches.
            if (d < desde || d > hasta) continue;
        }
        numeros.push_back(g->TextMatrix(r, Form60::cNum).toLongLong());
    }
    // Two flags tell three results apart: a year that can't be opened closes this window, a failed
    // transfer leaves it open for another try, and success reloads the cash book.
    bool abierta = true, hecho = false;
    // A failure rolls the whole transfer back and leaves this window open.
    ventana::ConReloj(this, [&] {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) {
            abierta = false;
            return;
        }
        treasury::caja::TraspasarCaja(c, numeros);
        Module1::MaxAsiento(c);
        hecho = true;
    });
    if (!abierta) {
        close();
        return;
    }
    if (!hecho) return;
    // Reads the table again so that the cash book shows what it holds after the transfer; this
    // also clears the ticks.
    caja.LlenarGrid();
    close();
}

void Form68::closeEvent(QCloseEvent* e) {
    // Saved under 68, the same key the constructor uses to restore the size.
    window::SaveWindowSize(this, 68);
    QWidget::closeEvent(e);
}
