/*
 * Collects the choices for a depreciation run and starts it. Form_Load sets the date limits and
 * defaults and reads the locations; Rehacer repeats that after a change of company or year,
 * putting back the choices that still hold. Command1_Click checks the input, asks for
 * confirmation, fills an Opciones and hands it to assets::Amortizar on the year connection with
 * the company file attached, then reports what the Resultado says. Combo6 and Combo1 are parallel
 * lists, name and number, and have to be filled and cleared together.
 */
#include "assets/Form101.h"

#include "assets/Amortizacion.h"
#include "platform/db.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

namespace {

void Aviso(const QString& texto) { msgbox::MsgBox(texto, msgbox::vbInformation); }

QRadioButton* Opcion(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top, int width) {
    auto* o = new QRadioButton(texto, c);
    o->setObjectName(nombre);
    c->Place(o, left, top, width, 255);
    return o;
}

}  // namespace

Form101::Form101(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Norvalta [Amortizaciones]"));
    C1Elastic1 = ventana::Contenedor(this, 8400, 5160);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = ventana::Banda(C1Elastic1, QStringLiteral("Realizar Amortizaciones"), 120, 120, 8160, 480);
    Label1 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label1"),
                               QStringLiteral("Fecha hasta la que se realizará la amortización"), 240, 840, 5160, 255,
                               true);
    Date1 = new inputs::DateBox(C1Elastic1);
    Date1->setObjectName(QStringLiteral("Date1"));
    Date1->SetDisplayFormat(QStringLiteral("dd/MM/yy"));
    C1Elastic1->Place(Date1, 5520, 800, 1440, 315);
    Date1->SetRangeMessage(QStringLiteral("La fecha de amortización debe estar dentro del ejercicio contable."));
    Label2 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label2"),
                               QStringLiteral("Elementos del activo que se amortizarán"), 240, 1380, 7920, 255, true);
    // All four radio buttons share one parent, where Qt would let only one be checked at a time.
    // The two groups keep the choice of elements apart from the choice of entries.
    auto* ambito = new QButtonGroup(this);
    Option1 = Opcion(C1Elastic1, QStringLiteral("Option1"), QStringLiteral("Todos"), 480, 1740, 2400);
    Option2 = Opcion(C1Elastic1, QStringLiteral("Option2"), QStringLiteral("Sólo los localizados en"), 480, 2100, 2400);
    ambito->addButton(Option1);
    ambito->addButton(Option2);
    Combo6 = new QComboBox(C1Elastic1);
    Combo6->setObjectName(QStringLiteral("Combo6"));
    C1Elastic1->Place(Combo6, 3000, 2060, 4920, 315);
    Label3 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label3"), QStringLiteral("Agrupación de los asientos"), 240,
                               2640, 7920, 255, true);
    auto* grupo = new QButtonGroup(this);
    Option3 = Opcion(C1Elastic1, QStringLiteral("Option3"),
                     QStringLiteral("Se realizará un asiento por cada elemento del Inventario"), 480, 3000, 7680);
    Option4 = Opcion(C1Elastic1, QStringLiteral("Option4"),
                     QStringLiteral("Se agrupurán en un asiento cuando tengan la misma Subcuenta de Amortización "
                                    "acumulada"),
                     480, 3360, 7680);
    grupo->addButton(Option3);
    grupo->addButton(Option4);
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1200, 4320);
    Command2 = ventana::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 3600, 4320);
    Command3 = ventana::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Cancelar"), 6000, 4320);
    connect(Command1, &QPushButton::clicked, this, &Form101::Command1_Click);
    connect(Command2, &QPushButton::clicked, this,
            [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1060); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    // Number 101 is the key the size is stored under; closeEvent saves with the same one.
    window::ApplyWindowSize(this, 101);
    Form_Load();
}

// Resets every choice to its default, so a caller that wants to keep any must save it beforehand,
// as Rehacer does. The range is set before the value, since the date shown, the year's last day,
// has to be judged by the limits of the year now open.
void Form101::Form_Load() {
    vinculo_.Tomar();
    Date1->SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    Date1->SetValue(Module1::FinEjercicio);
    Option1->setChecked(true);
    Option4->setChecked(true);
    Combo6->clear();
    Combo1.clear();
    db::Connection b;
    if (Module1::AbrirBavar(b) != 1) return;
    try {
        db::Statement s = b.prepare(QStringLiteral("SELECT NCentro, Localizacion FROM Centros ORDER BY Localizacion"));
        while (s.step()) {
            // Number and name are added in the same pass, so index i in Combo6 is the location
            // numbered Combo1[i].
            Combo1.push_back(s.integer(0));
            Combo6->addItem(s.text(1));
        }
    } catch (const db::Error& e) {
        ventana::MuestraError(e);
    }
    // Qt selects the first item by itself when one is added to an empty combo; -1 undoes that, so
    // a location has to be picked on purpose.
    Combo6->setCurrentIndex(-1);
    Option2->setEnabled(!Combo1.empty());
    Combo6->setEnabled(!Combo1.empty());
}

// The choices are read out before Form_Load overwrites them.
void Form101::Rehacer() {
    const bool porElemento = Option3->isChecked(), localizados = Option2->isChecked();
    const QString lugar = Combo6->currentText();
    const QDate fecha = Date1->ValueIsNull() ? QDate() : Date1->Value();
    Form_Load();
    // The grouping is the user's whatever is open; the date stands within
    // the year open, the location where the company open has it.
    if (porElemento) Option3->setChecked(true);
    // A date outside the open year is dropped: 30 June 2023 against a year of 1 January to 31
    // December 2024 leaves 31 December 2024. An empty date box gives an invalid QDate, which fails
    // the test too.
    if (fecha >= Module1::InicioEjercicio && fecha <= Module1::FinEjercicio) Date1->SetValue(fecha);
    if (localizados && Option2->isEnabled()) Option2->setChecked(true);
    // findText gives -1 for a name this company does not have, which leaves no location selected.
    if (!lugar.isEmpty()) Combo6->setCurrentIndex(Combo6->findText(lugar));
}

// The checks run from cheapest to dearest: window state, closed year, date, location, and only
// then the files. Each refusal returns at once, without the closing message.
void Form101::Command1_Click() {
    if (window::isBusy(this)) return;
    // Its date and locations belong to the year and company it was filled
    // from: after a switch it is filled anew and posts nothing.
    if (vinculo_.PuestaAlDia([this] { return vinculo::RecontarVentana(this, [this] { Rehacer(); }); })) return;
    if (Module1::EjercicioCerrado) {
        Aviso(QStringLiteral("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio."));
        return;
    }
    if (!Date1->Validate() || Date1->ValueIsNull()) {
        Aviso(QStringLiteral("Tiene que introducir la fecha a la cual se van a realizar los asientos de amortización."));
        Date1->setFocus();
        return;
    }
    const int lugar = Combo6->currentIndex();
    // Option2 can be checked while Combo6 is still at -1; the test also guards the later indexing
    // of Combo1.
    if (Option2->isChecked() && (lugar < 0 || lugar >= int(Combo1.size()))) {
        Aviso(QStringLiteral("Elija la localización de los elementos que se amortizarán."));
        Combo6->setFocus();
        return;
    }
    // Held in an optional so that it can be released while the question is on screen and taken
    // again for the run.
    std::optional<window::BusyGuard> reloj(std::in_place, this);
    bool terminado = true;
    try {
        db::Connection b;
        if (Module1::AbrirBavar(b) == 1) {
            // An empty inventory ends the command before the user is asked to confirm anything.
            if (b.scalar(QStringLiteral("SELECT COUNT(*) FROM Inventario")).toLongLong() == 0) {
                Aviso(QStringLiteral("No hay ningún elemento de Inventario dado de alta."));
                return;
            }
            // The company file is next used through ConBavar on the year connection, so this
            // separate connection to it is given up first.
            b.close();
            db::Connection c;
            if (Module1::AbrirEjercicio(c) == 1) {
                const QString fecha = fmt::formatDate(Date1->Value(), QStringLiteral("Short Date"));
                const QString donde = Option2->isChecked()
                                          ? QStringLiteral(" localizados en ") + Combo6->currentText().trimmed()
                                          : QString();
                const QString como = Option3->isChecked()
                                         ? QStringLiteral(", realizando un asiento por cada elemento?")
                                         : QStringLiteral(", agrupando por asientos con igual Subcuenta de "
                                                          "amortización acumulada?");
                // The window must not stay busy while it waits for an answer.
                reloj.reset();
                if (msgbox::MsgBox(QStringLiteral("Desea realizar amortización a fecha ") + fecha +
                                       QStringLiteral(" de todos los elementos del Inventario") + donde + como,
                                   msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
                    return;
                reloj.emplace(this);
                assets::Opciones o;
                o.fecha = Date1->Value();
                o.agrupar = Option4->isChecked();
                if (Option2->isChecked()) o.centro = Combo1[size_t(lugar)];
                o.inicioEjercicio = Module1::InicioEjercicio;
                o.finEjercicio = Module1::FinEjercicio;
                assets::Resultado r;
                {
                    // The inner block ends the attachment as soon as the run is over, before the
                    // messages below hold things up waiting for the user. That is why r is
                    // declared outside it.
                    assets::ConBavar enlace(c);
                    r = assets::Amortizar(c, o);
                }
                if (r.sinElementos) Aviso(QStringLiteral("No hay elementos de Inventario que amortizar."));
                if (r.sinAcumuladas) Aviso(QStringLiteral("No hay cuentas de amortización acumulada."));
                // One message for each time the run found no such subaccount: a count of 3 shows
                // it three times.
                for (int i = 0; i < r.sinDotacion; ++i) Aviso(QStringLiteral("No hay cuentas de dotación de amortización."));
                if (!r.omitidos.isEmpty()) Aviso(assets::MensajeOmitidos(r.omitidos));
            }
            // Empty until RegistrarEnlacesInventario sets it, hence the test; calling an empty
            // std::function throws.
            if (LlenarInventario) LlenarInventario();
        }
    } catch (const std::exception& e) {
        // The run rolled back: nothing was posted, so no "Proceso terminado.".
        reloj.reset();
        ventana::MuestraError(e);
        // Holds back the closing message, which would otherwise follow the error. The register is
        // refilled on this path as well.
        terminado = false;
        if (LlenarInventario) LlenarInventario();
    }
    reloj.reset();
    if (terminado) Aviso(QStringLiteral("Proceso terminado."));
}

// Saves the size that the constructor applies the next time the window is built.
void Form101::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 101);
    QWidget::closeEvent(e);
}
