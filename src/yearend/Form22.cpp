/*
 * Runs the window in which the user creates, opens, closes, reopens or deletes a fiscal year of
 * the open company. The radio buttons choose the action and their click handlers enable the fields
 * it needs; Command1_Click then carries it out and closes the window unless the action was refused
 * or failed. Llenar takes the lists and the available options from the state in Module1, and
 * recontar and Rehacer repeat this when the open company or year changes under the window, keeping
 * what the user chose where it still exists. The window refuses to close while it is marked busy,
 * so each busy guard has to end before close is called.
 */
#include "yearend/Form22.h"

#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "yearend/Acciones.h"
#include "yearend/Adaptar.h"
#include "yearend/Cierre.h"
#include "yearend/Ejercicios.h"
#include "yearend/Form23.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

namespace {

void Informa(const QString& texto) { msgbox::MsgBox(texto, msgbox::vbInformation); }

}  // namespace

Form22::Form22(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Ejercicio]"));
    C1Elastic1 = ventana::Contenedor(this, 6240, 6360);
    // Arial 9 whatever the window font, the options in bold.
    QFont f(QStringLiteral("Arial"), 9);
    C1Elastic1->setFont(f);
    auto opcion = [this](const char* nombre, const QString& texto, int top) {
        auto* o = new QRadioButton(texto, C1Elastic1);
        o->setObjectName(QLatin1String(nombre));
        QFont b = o->font();
        b.setBold(true);
        o->setFont(b);
        C1Elastic1->Place(o, 240, top, 5760, 300);
        return o;
    };
    auto combo = [this](const char* nombre, int top) {
        auto* c = new QComboBox(C1Elastic1);
        c->setObjectName(QLatin1String(nombre));
        C1Elastic1->Place(c, 3960, top, 1215, 315);
        return c;
    };
    Option1 = opcion("Option1", QStringLiteral("Nuevo ejercicio"), 240);
    Label1 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label1"), QStringLiteral("Indique el año (con cuatro cifras)"),
                               600, 630, 3240);
    Text1 = ventana::Caja(C1Elastic1, QStringLiteral("Text1"), 3960, 600, 1215);
    Text1->setMaxLength(4);
    Option2 = opcion("Option2", QStringLiteral("Seleccionar ejercicio"), 1140);
    Label2 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label2"), QStringLiteral("Ir al año"), 600, 1530, 3240);
    Combo1 = combo("Combo1", 1500);
    Option3 = opcion("Option3", QStringLiteral("Cerrar ejercicio"), 2040);
    Label4 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label4"),
                               QStringLiteral("Se realiza el asiento de regularización y el asiento final, permitiendo "
                                              "traspasar los saldos al ejercicio siguiente"),
                               600, 2400, 5400, 480);
    Label4->setWordWrap(true);
    Option5 = opcion("Option5", QStringLiteral("Abrir ejercicio"), 3000);
    Label5 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label5"),
                               QStringLiteral("Permitir invertir el cierre, eliminándose los asientos de regularización y "
                                              "final"),
                               600, 3360, 5400, 480);
    Label5->setWordWrap(true);
    Option4 = opcion("Option4", QStringLiteral("Eliminar ejercicio"), 3960);
    Label3 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label3"), QStringLiteral("Seleccione el año"), 600, 4350, 3240);
    Combo2 = combo("Combo2", 4320);
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 360, 5520);
    Command3 = ventana::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 2520, 5520);
    Command2 = ventana::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 4680, 5520);
    for (QPushButton* b : {Command1, Command3, Command2}) b->setAutoDefault(true);

    yearend::SoloCifras(Text1, Command1);

    connect(Option1, &QRadioButton::clicked, this, &Form22::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form22::Option2_Click);
    connect(Option3, &QRadioButton::clicked, this, &Form22::Option3_Click);
    connect(Option4, &QRadioButton::clicked, this, &Form22::Option4_Click);
    connect(Command1, &QPushButton::clicked, this, &Form22::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1480); });

    // The state when the window opens.
    yearend::Blanca(Text1, false);
    Combo2->setEnabled(false);
    yearend::Blanca(Combo2, false);
    // setChecked does not emit clicked, so Option2_Click does not run here. The lines above set
    // the fields by hand to the state it would leave.
    Option2->setChecked(true);
    window::ApplyWindowSize(this, 22, window::SavedSize::Pair);
    // The lists are filled before the window is tied to later changes, so the first recount
    // compares against a filled window.
    Llenar();
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return recontar(); });
}

void Form22::Llenar() {
    vinculo_.Tomar();
    // Kept so that Rehacer can tell a year the user picked from the one preselected here.
    anioLleno_ = Module1::EjercicioActual;
    const bool cerrado = Module1::EjercicioCerrado;
    // Closing and reopening exclude each other: an open year offers only the first, a closed one
    // only the second.
    Option3->setEnabled(!cerrado);
    Label4->setEnabled(!cerrado);
    Option5->setEnabled(cerrado);
    Label5->setEnabled(cerrado);
    Combo1->clear();
    Combo2->clear();
    try {
        // Both lists are already cleared, so while Selan.dat is in use the window has no year to
        // go to or delete, and the other options remain.
        if (yearend::SelanEnUso()) return;
        const QStringList anios = yearend::EjerciciosDe(Module1::RutaEmpresa());
        Combo1->addItems(anios);
        Combo2->addItems(anios);
        // Filling an empty combo selects its first entry. Taking that away makes the year to
        // delete a deliberate choice, which Eliminar checks for.
        Combo2->setCurrentIndex(-1);
        // A year missing from the list gives index -1, which leaves nothing selected.
        Combo1->setCurrentIndex(int(anios.indexOf(QString::number(Module1::EjercicioActual))));
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// The array follows the options from top to bottom of the window, which is why Option5 stands
// before Option4. Each of the five gets the text of the chosen one as its caption.
vinculo::Recuento Form22::recontar() {
    // The options stand under no caption of their own: the one chosen is
    // named by its text, as the user reads it.
    QRadioButton* const opciones[] = {Option1, Option2, Option3, Option5, Option4};
    QString elegida;
    for (QRadioButton* o : opciones)
        if (o->isChecked()) elegida = o->text();
    vinculo::Rotulos rotulos;
    if (!elegida.isEmpty())
        for (QRadioButton* o : opciones) rotulos.push_back({o, elegida});
    return vinculo::RecontarVentana(this, [this] { Rehacer(); }, rotulos);
}

// The choices are read before Llenar clears the combos. If the window was filled under 2023 and
// 2024 is now open, an untouched Combo1 moves on to 2024, while a 2021 picked by the user stays
// when the list still has it.
void Form22::Rehacer() {
    const QString ir = Combo1->currentText(), eliminar = Combo2->currentText();
    const bool propio = ir != QString::number(anioLleno_);
    Llenar();
    if (propio && Combo1->findText(ir) >= 0) Combo1->setCurrentIndex(Combo1->findText(ir));
    // A year no longer listed gives -1, so the choice is dropped and does not slide to a
    // neighbouring year.
    Combo2->setCurrentIndex(eliminar.isEmpty() ? -1 : Combo2->findText(eliminar));
    // An option the year now open does not offer gives way to the one the
    // window opens with.
    for (QRadioButton* o : {Option3, Option5})
        if (o->isChecked() && !o->isEnabled()) {
            Option2->setChecked(true);
            // Called by hand because setChecked emits no clicked; without it the fields would stay
            // as the withdrawn option left them.
            Option2_Click();
        }
}

// A true result makes Command1_Click stop, so that it does not act on choices the user has not
// seen since the window was brought up to date.
bool Form22::alDia() { return vinculo_.PuestaAlDia([this] { return recontar(); }); }

void Form22::Option1_Click() {
    yearend::Blanca(Text1, true);
    for (QComboBox* c : {Combo1, Combo2}) {
        c->setEnabled(false);
        yearend::Blanca(c, false);
    }
    Text1->setFocus();
}

void Form22::Option2_Click() {
    Text1->clear();
    yearend::Blanca(Text1, false);
    Combo2->setEnabled(false);
    yearend::Blanca(Combo2, false);
    Combo1->setEnabled(true);
    yearend::Blanca(Combo1, true);
}

// Closing takes no input in this window, as Form23 asks for it, so the year box and both lists are
// switched off.
void Form22::Option3_Click() {
    Text1->clear();
    yearend::Blanca(Text1, false);
    for (QComboBox* c : {Combo1, Combo2}) {
        c->setEnabled(false);
        yearend::Blanca(c, false);
    }
}

void Form22::Option4_Click() {
    Combo2->setEnabled(true);
    yearend::Blanca(Combo2, true);
    Combo2->setFocus();
}

bool Form22::CrearEjercicio(const QString& NAnio) { return yearend::CrearNuevoEjercicio(NAnio); }

// cerrar starts as true and only the branches that can be refused change it. Closing a year does
// not, so this window goes away after Form23 whatever the user did there. An exception shows its
// message and leaves the window open for another try.
void Form22::Command1_Click() {
    if (window::isBusy(this) || alDia()) return;
    bool cerrar = true;
    try {
        // Optional so that it can be ended early. It lives inside the try block, so it is gone
        // before close() below; closeEvent would ignore a close while the window is busy.
        std::optional<window::BusyGuard> reloj(std::in_place, this);
        if (Option1->isChecked()) {
            cerrar = CrearEjercicio(Text1->text().trimmed());
        } else if (Option2->isChecked()) {
            cerrar = Seleccionar();
        } else if (Option3->isChecked()) {
            // Ended before the dialog opens, so that this window does not stay marked busy for as
            // long as the user works in it.
            reloj.reset();
            window::ShowModal(&forms::form<Form23>());
        } else if (Option4->isChecked()) {
            cerrar = Eliminar();
        } else if (Option5->isChecked()) {
            cerrar = Reabrir();
        }
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    if (cerrar) close();
}

bool Form22::Seleccionar() {
    const QString anio = Combo1->currentText();
    if (anio.isEmpty()) return false;
    // The year switch opens it and reloads its state and the board.
    yearend::IrAEjercicio(anio.toInt());
    // Takes no year: it has to follow the switch above so that the year just chosen is the one
    // open.
    if (!yearend::AdaptarNuevoPlan()) {
        // The user refused the conversion of the year: the program ends.
        if (Form1::Terminar) Form1::Terminar();
    }
    return true;
}

// The tests run from the cheapest to the final one, and nothing is written until both questions
// are answered with yes. Every refusal returns false, which keeps the window open.
bool Form22::Eliminar() {
    const QString anio = Combo2->currentText();
    if (Combo2->currentIndex() < 0 || anio.isEmpty()) {
        Informa(QStringLiteral("Tiene que seleccionar un ejercicio."));
        Combo2->setFocus();
        return false;
    }
    const int y = anio.toInt();
    // The open year is refused because the program is working on its file.
    if (y == Module1::EjercicioActual) {
        Informa(QStringLiteral("Para eliminar un ejercicio tiene antes que situarse en otro."));
        return false;
    }
    // Both questions have No as the default button, so pressing Enter through them deletes
    // nothing.
    if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea eliminar el ejercicio contable %1?").arg(anio),
                       msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return false;
    if (msgbox::MsgBox(QStringLiteral("Atención!! Si elimina el ejercicio contable %1 se borrarán permanentemente todos "
                                      "sus datos. Está seguro de que desea eliminarlo?")
                           .arg(anio),
                       msgbox::vbYesNo | msgbox::vbExclamation | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return false;
    if (yearend::SelanEnUso()) return false;
    // The list first, atomically; the file goes only once it is off the list.
    yearend::EliminarEjercicio(Module1::RutaEmpresa(), y);
    if (forms::isLoaded<Form1>()) {
        SelectorAnio* s = forms::form<Form1>().Combo1;
        s->clear();
        s->addItems(yearend::EjerciciosDe(Module1::RutaEmpresa()));
    }
    // The selector was emptied and refilled above; going to the year already open loads its state
    // again.
    yearend::IrAEjercicio(Module1::EjercicioActual);
    return true;
}

// The shared state in Module1 changes only after ReabrirEjercicio has returned, so a failure
// leaves the year shown as closed. The last entry number comes from that call, since removing the
// closing entries lowers it.
bool Form22::Reabrir() {
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return false;
    Module1::UltimoAsiento = yearend::ReabrirEjercicio(c);
    // The closing entries are gone: the figures change, and their numbers
    // name no entry until new ones take them.
    vinculo::DatosCambiados(vinculo::Cifras | vinculo::NumerosDeAsiento);
    // Set by hand because no year switch follows that would reload them.
    Module1::EjercicioCerrado = false;
    Module1::AsientoRegularizacion = 0;
    Module1::AsientoCierre = 0;
    if (forms::isLoaded<Form1>()) forms::form<Form1>().Combo1->setBackColor(QColor(0xC0, 0xFF, 0xC0));
    return true;
}

void Form22::closeEvent(QCloseEvent* e) {
    if (window::isBusy(this)) {
        e->ignore();
        return;
    }
    // Saved under 22, the number the constructor passes when it restores the size.
    window::SaveWindowSize(this, 22);
    QWidget::closeEvent(e);
}
