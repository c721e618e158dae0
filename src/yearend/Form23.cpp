/*
 * Runs the dialog that closes the open year, with or without carrying its balances into another
 * year. One button group picks the kind of closing and a second, used only for a transfer, picks
 * an existing target year or a new one. Command1_Click checks the input, asks for confirmation,
 * creates the target when needed, has CerrarEjercicio do the closing and at last moves the program
 * to the year it should go on with. A new year is made before the closing and is kept if the
 * closing fails, so the dialog then directs the user to the option for an existing year.
 */
#include "yearend/Form23.h"

#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "yearend/Acciones.h"
#include "yearend/Cierre.h"
#include "yearend/Ejercicios.h"
#include "yearend/Traslados.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <stdexcept>

namespace {

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted for
// the loop and put back afterwards. No clicked signal is emitted, so none of the option handlers
// run.
void Desmarcar(QButtonGroup* g) {
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
}

// defecto is the flag for the default button, which lets each question choose what Enter answers.
int Pregunta(const QString& texto, int defecto) {
    return msgbox::MsgBox(texto, msgbox::vbYesNo | msgbox::vbQuestion | defecto);
}

}  // namespace

Form23::Form23(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Cerrar ejercicio"));
    C1Elastic1 = ventana::Contenedor(this, 6420, 5100);
    auto opcion = [this](const char* nombre, const QString& texto, int left, int top, int width) {
        auto* o = new QRadioButton(texto, C1Elastic1);
        o->setObjectName(QLatin1String(nombre));
        // All four options share one parent, where Qt's automatic exclusion would treat them as a
        // single set. The two button groups below do the excluding instead.
        o->setAutoExclusive(false);
        C1Elastic1->Place(o, left, top, width, 300);
        return o;
    };
    Option3 = opcion("Option3", QStringLiteral("Cerrar ejercicio y traspasar los saldos al siguiente"), 240, 240, 5900);
    Option1 = opcion("Option1", QStringLiteral("Ya existe el ejercicio siguiente"), 600, 660, 5500);
    Label2 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label2"), QStringLiteral("Selecciónelo"), 960, 1050, 1700);
    Combo1 = new QComboBox(C1Elastic1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    C1Elastic1->Place(Combo1, 2760, 1005, 1215, 315);
    Label3 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label3"),
                               QStringLiteral("e indique el número del asiento de apertura, si lo hay, cuyos saldos "
                                              "serán actualizados"),
                               960, 1440, 5200, 480);
    Label3->setWordWrap(true);
    Text1 = ventana::Caja(C1Elastic1, QStringLiteral("Text1"), 960, 1980, 1215);
    Option2 = opcion("Option2", QStringLiteral("Debe crearse uno nuevo"), 600, 2460, 5500);
    Label4 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label4"), QStringLiteral("Indique el ejercicio que se va a crear"),
                               960, 2850, 3400);
    Text2 = ventana::Caja(C1Elastic1, QStringLiteral("Text2"), 4440, 2820, 855);
    Text2->setMaxLength(4);
    // The entry number and the year show whole at any window font.
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2}) elastic::SetHoldsText(w);
    Option4 = opcion("Option4", QStringLiteral("Cerrar ejercicio sin traspasar los saldos"), 240, 3480, 5900);
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 480, 4260);
    Command3 = ventana::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 2580, 4260);
    Command2 = ventana::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 4680, 4260);
    for (QPushButton* b : {Command1, Command3, Command2}) b->setAutoDefault(true);

    // Two groups apart: the kind of closing, and where the balances go.
    exterior_ = new QButtonGroup(this);
    exterior_->addButton(Option3);
    exterior_->addButton(Option4);
    interior_ = new QButtonGroup(this);
    interior_->addButton(Option1);
    interior_->addButton(Option2);

    // Enter goes on to Aceptar; digits and the control codes pass.
    for (inputs::TextBox* t : {Text1, Text2}) {
        yearend::SoloCifras(t, Command1);
        // Selecting the whole text on entry lets typing replace the proposed number or year.
        t->GotFocus = [t] { t->selectAll(); };
    }

    connect(Option1, &QRadioButton::clicked, this, &Form23::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form23::Option2_Click);
    connect(Option3, &QRadioButton::clicked, this, &Form23::Option3_Click);
    connect(Option4, &QRadioButton::clicked, this, &Form23::Option4_Click);
    connect(Command1, &QPushButton::clicked, this, &Form23::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1480); });

    window::ApplyWindowSize(this, 23);
    try {
        // While Selan.dat is in use the list stays empty, and Command1_Click then refuses a
        // transfer to an existing year for want of a choice.
        if (!yearend::SelanEnUso()) Combo1->addItems(yearend::EjerciciosDe(Module1::RutaEmpresa()));
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
    // Nothing is preselected, so the target of the balances has to be picked on purpose.
    Combo1->setCurrentIndex(-1);
    Option4->setChecked(true);
    // setChecked emits no clicked, so the handler is called to put the transfer fields in their
    // disabled state.
    Option4_Click();
}

void Form23::Option4_Click() {
    Desmarcar(interior_);
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Label2, Label3, Label4, Combo1, Text1})
        w->setEnabled(false);
    yearend::Blanca(Combo1, false);
    Text1->clear();
    yearend::Blanca(Text1, false);
    yearend::Blanca(Text2, false);
}

// Opens the inner choice without proposing an answer. Command1_Click asks for one if neither
// option is marked, and a second click here drops a choice already made.
void Form23::Option3_Click() {
    Option1->setEnabled(true);
    Option2->setEnabled(true);
    Desmarcar(interior_);
}

void Form23::Option1_Click() {
    Label2->setEnabled(true);
    Label3->setEnabled(true);
    Label4->setEnabled(false);
    Combo1->setEnabled(true);
    yearend::Blanca(Combo1, true);
    Text1->setEnabled(true);
    yearend::Blanca(Text1, true);
    // Proposes entry 1 as the opening entry. Command1_Click asks about that number separately, so
    // a proposal left untouched is still confirmed, and an emptied box means that there is no
    // opening entry.
    Text1->setText(QStringLiteral("1"));
    Text2->clear();
    yearend::Blanca(Text2, false);
    Combo1->setFocus();
}

void Form23::Option2_Click() {
    Label2->setEnabled(false);
    Label3->setEnabled(false);
    Label4->setEnabled(true);
    Combo1->setEnabled(false);
    yearend::Blanca(Combo1, false);
    Text1->clear();
    yearend::Blanca(Text1, false);
    Text2->setEnabled(true);
    yearend::Blanca(Text2, true);
    // Proposes the year after the open one, 2024 when 2023 is open. It stays editable, and any
    // later year not yet made is accepted.
    Text2->setText(QString::number(Module1::EjercicioActual + 1));
    Text2->setFocus();
    Text2->selectAll();
}

// Until CerrarEjercicio runs, each return leaves the year unclosed and the dialog open. The one
// thing written before it is the new target year, which is made after its own confirmation.
void Form23::Command1_Click() {
    if (window::isBusy(this)) return;
    // Kept in a local because making a new year can move the program off the year being closed;
    // the switch back and the closing both use this value.
    const int actual = Module1::EjercicioActual;
    bool traspasa = false;
    QString creado;  // the year made for the balances, once it is
    // Reset on each attempt, so a target from an attempt that was refused does not carry over.
    EjercicioDestino = 0;
    AsientoApertura = 0;
    try {
        if (Option3->isChecked()) {
            traspasa = true;
            if (Option1->isChecked()) {
                const QString anio = Combo1->currentText();
                if (Combo1->currentIndex() < 0 || anio.isEmpty()) {
                    msgbox::MsgBox(QStringLiteral("Tiene que seleccionar el año al que se van a traspasar los saldos."),
                                   msgbox::vbInformation);
                    Combo1->setFocus();
                    return;
                }
                if (anio.toInt() == actual) {
                    msgbox::MsgBox(QStringLiteral("El año seleccionado tiene que ser distinto del actual."),
                                   msgbox::vbInformation);
                    Combo1->setFocus();
                    return;
                }
                const QString n = Text1->text().trimmed();
                bool ok = true;
                // An empty box gives 0, the mark for no opening entry. A typed "0" is refused
                // below although it has the same value, and a number too large for an int clears
                // ok.
                const int numero = n.isEmpty() ? 0 : n.toInt(&ok);
                if (!ok || (!n.isEmpty() && numero <= 0)) {
                    msgbox::MsgBox(QStringLiteral("El número de asiento introducido no es válido."));
                    Text1->setFocus();
                    return;
                }
                // An empty box and the proposed 1 are both easy to leave by oversight, so each
                // gets a question of its own before the general one.
                if (n.isEmpty() &&
                    Pregunta(QStringLiteral("Está seguro de que en el ejercicio %1 no existe el asiento de apertura?").arg(anio),
                             msgbox::vbDefaultButton2) != msgbox::vbYes)
                    return;
                if (numero == 1 &&
                    Pregunta(QStringLiteral("Está seguro de que el asiento de apertura del ejercicio %1 es el nº 1?").arg(anio),
                             msgbox::vbDefaultButton2) != msgbox::vbYes)
                    return;
                EjercicioDestino = anio.toInt();
                // Holds 0 when there is no opening entry, while the question below speaks of entry
                // 1 in that case. With 15 typed, both are 15.
                AsientoApertura = numero;
                if (Pregunta(QStringLiteral("Se va a cerrar este ejercicio, calculándose los saldos finales y "
                                            "traspasándolos al ejercicio %1 , asiento nº %2. Es correcto?")
                                 .arg(EjercicioDestino)
                                 .arg(numero > 0 ? numero : 1),
                             msgbox::vbDefaultButton2) != msgbox::vbYes)
                    return;
            } else if (Option2->isChecked()) {
                const QString anio = Text2->text().trimmed();
                // MotivoNoCrear comes first, so the comparison with the open year only sees a
                // four-digit number. With 2023 open, 2022 is refused here even when no such year
                // exists.
                QString motivo = yearend::MotivoNoCrear(anio, Module1::RutaEmpresa());
                if (motivo.isEmpty() && anio.toInt() <= actual)
                    motivo = QStringLiteral("El ejercicio que se va a crear tiene que ser posterior al actual.");
                if (!motivo.isEmpty()) {
                    msgbox::MsgBox(motivo, msgbox::vbInformation);
                    Text2->setFocus();
                    return;
                }
                if (Pregunta(QStringLiteral("Se va a crear el ejercicio %1 y a cerrar este ejercicio, calculándose los "
                                            "saldos finales y traspasándolos al ejercicio %1. Es correcto?")
                                 .arg(anio),
                             msgbox::vbDefaultButton2) != msgbox::vbYes)
                    return;
                {
                    // Given a null window when the main one is not loaded. It ends with this
                    // block, before the guards of the closing itself are set.
                    window::BusyGuard reloj(forms::isLoaded<Form1>() ? &forms::form<Form1>() : nullptr);
                    // The opening entry translates these through the log: a
                    // damaged one refuses before the year is made.
                    const QStringList traducidas =
                        actual <= 2007 && anio.toInt() >= 2008
                            ? yearend::CuentasDelCierre(Module1::RutaEjercicio(actual), Module1::ClaveBD())
                            : QStringList();
                    if (!yearend::CrearNuevoEjercicio(anio, traducidas)) return;
                }
                // Set only once the year exists, since the catch below uses it to tell a plain
                // failure from one that leaves a new year behind.
                creado = anio;
                // Back to the year being closed; the new one receives its balances.
                yearend::IrAEjercicio(actual);
                // AsientoApertura stays 0 on this path, as a year just made has no opening entry
                // to update.
                EjercicioDestino = anio.toInt();
            } else {
                msgbox::MsgBox(QStringLiteral("Indique si el ejercicio siguiente ya existe o debe crearse uno nuevo."),
                               msgbox::vbInformation);
                return;
            }
        } else if (Pregunta(QStringLiteral("Se va a cerrar este ejercicio, realizándose el asiento de regularización y el "
                                           "asiento final, sin traspasar los saldos al ejercicio siguiente. Desea "
                                           "continuar?"),
                            msgbox::vbDefaultButton1) != msgbox::vbYes) {
            // Unlike the questions about a transfer, this one has Yes as its default button.
            return;
        }

        {
            // Both windows are busy during the closing. The block ends the guards before the final
            // message and close(), which closeEvent would otherwise ignore.
            std::optional<window::BusyGuard> principal;
            if (forms::isLoaded<Form1>()) principal.emplace(&forms::form<Form1>());
            window::BusyGuard reloj(this);
            yearend::Traspaso t;
            QString destino;
            // Without a transfer t keeps its initial values and destino stays empty.
            if (traspasa) {
                t.ejercicio = EjercicioDestino;
                t.asiento = AsientoApertura;
                // Account numbers are translated only when the transfer crosses from the 1990
                // chart to the 2007 one: 2007 to 2008 does, 2006 to 2007 and 2008 to 2009 do not.
                // The creation of a new year above uses the same test to choose the accounts it
                // checks.
                t.traducir = actual <= 2007 && EjercicioDestino >= 2008;
                destino = Module1::RutaEjercicio(EjercicioDestino);
            }
            yearend::CerrarEjercicio(Module1::RutaEjercicio(actual), Module1::FinEjercicio, Module1::ClaveBD(), destino,
                                     t, yearend::RutaTraslados());
            // New entries under new numbers: no number held moves.
            vinculo::DatosCambiados(vinculo::Cifras);
        }
    } catch (const std::exception& e) {
        if (creado.isEmpty()) {
            ventana::MuestraError(e);
            return;
        }
        // The year stays made: the closing goes into it as into any year.
        if (Combo1->findText(creado) < 0) Combo1->addItem(creado);
        // Both texts go in through one arg call, so a percent sign in the error's own text is not
        // taken for a placeholder.
        ventana::MuestraError(std::runtime_error(
            QStringLiteral("Se ha creado el ejercicio %1, pero no se ha cerrado este ejercicio: %2 Para cerrarlo y "
                           "traspasar los saldos, elija \"Ya existe el ejercicio siguiente\" y el ejercicio %1.")
                .arg(creado, QString::fromUtf8(e.what()))
                .toStdString()));
        return;
    }
    // After a transfer the main window works on the target year; else it
    // reloads the closed year's state.
    try {
        // The closing is already written by now, so a failed switch is only reported and the
        // process still ends as finished.
        yearend::IrAEjercicio(traspasa ? EjercicioDestino : actual);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
    msgbox::MsgBox(QStringLiteral("Proceso terminado."), msgbox::vbInformation);
    close();
}

void Form23::closeEvent(QCloseEvent* e) {
    if (window::isBusy(this)) {
        e->ignore();
        return;
    }
    // Saved under 23, the number the constructor passes when it restores the size.
    window::SaveWindowSize(this, 23);
    QDialog::closeEvent(e);
}
