/*
 * Takes a period and an amount limit from the user and passes them to Form97, which is filled and
 * then shown in this window's place. The constructor starts the dates at the open year's bounds
 * and the limit at the one last saved. Accepting saves the limit first, asks vinculo_ whether the
 * click may go on, then checks the dates and the limit in turn; the first check that fails ends
 * the click with this window still open.
 */
#include "tax/Form98.h"

#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "tax/Form97.h"
#include "tax/VentanaModelo.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The constructor reads the limit under these keys and Command1_Click saves it under them, so a
// changed key loses the limit already stored.
const QString kApp = QStringLiteral("NorvaltaPro");
const QString kDatos = QStringLiteral("Datos");
const QString kLim = QStringLiteral("Lim347");

}  // namespace

Form98::Form98(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form98"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Modelo 347"));
    C1Elastic1 = ventana::Contenedor(this, 5475, 3120);
    auto* c = C1Elastic1;
    Label1 = ventana::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Seleccione Periodo:"), 240, 180, 3000,
                               285, true, 10.5);
    c->SetControlFont(Label1, QStringLiteral("Arial"), 10.5);
    DTP1 = new inputs::DatePicker(c);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    c->Place(DTP1, 240, 540, 2235, 330);
    Label2 = ventana::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("a"), 2475, 585, 525);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    DTP2 = new inputs::DatePicker(c);
    DTP2->setObjectName(QStringLiteral("DTP2"));
    c->Place(DTP2, 3000, 540, 2235, 330);
    Label3 = ventana::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("Limite de operaciones:"), 240, 1140,
                               2700, 285, true, 10.5);
    c->SetControlFont(Label3, QStringLiteral("Arial"), 10.5);
    TDBN1 = new inputs::AmountBox(c);
    TDBN1->setObjectName(QStringLiteral("TDBN1"));
    TDBN1->SetRange(0, fmt::kMaxAmount);
    c->Place(TDBN1, 3000, 1110, 2235, 330);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 1260, 2160, 1215, 375);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 3000, 2160, 1215, 375);

    try {
        DTP1->SetValue(Module1::InicioEjercicio);
        DTP2->SetValue(Module1::FinEjercicio);
        // The limit travels as text, as Command1_Click saves it; 3005,06 stands until one has been
        // saved.
        TDBN1->SetText(settings::GetSetting(kApp, kDatos, kLim, QStringLiteral("3005,06")));
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
    // Enter walks from the first date to the second and on to Aceptar; k is a reference, so the
    // picker gets back 0 instead of 13.
    DTP1->KeyPress = [this](int& k) {
        if (k == 13) { k = 0; DTP2->setFocus(); }
    };
    DTP2->KeyPress = [this](int& k) {
        if (k == 13) { k = 0; Command1->setFocus(); }
    };
    connect(Command1, &QPushButton::clicked, this, &Form98::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form98::Command2_Click);
}

void Form98::Command1_Click() {
    try {
        // Remembered before the checks: a limit typed with a wrong period is kept.
        const bool guardado = !TDBN1->ValueIsNull();
        // An empty box overwrites nothing: the limit saved before stays, and the click is refused
        // further down.
        if (guardado)
            settings::SaveSetting(kApp, kDatos, kLim, fmt::formatNumber(TDBN1->Value(), QStringLiteral("Standard")));
        // Its dates are those of the year it was opened in; the words say
        // what was saved.
        if (vinculo_.PuestaAlDia([this] { return PeriodoAlDia(this, DTP1, DTP2); },
                                 guardado ? QStringLiteral("el límite de operaciones") : QString()))
            return;
        // Read after PuestaAlDia, which is handed both pickers: dates taken before it could differ
        // from those the pickers show now.
        const QDate d1 = DTP1->Value(), d2 = DTP2->Value();
        if (d1 > d2) {
            msgbox::MsgBox(QStringLiteral("La fecha inicial debe ser menor o igual que la final."), msgbox::vbInformation);
            return;
        }
        // Form97 gets a single year for the whole period, that of d1, so 31/12 to 1/1 is refused
        // although the dates are a day apart.
        if (d1.year() != d2.year()) {
            msgbox::MsgBox(QStringLiteral("La fecha inicial y final deben pertenecer al mismo año."), msgbox::vbInformation);
            return;
        }
        if (TDBN1->ValueIsNull()) {
            msgbox::MsgBox(QStringLiteral("Debe introducir el límite de operaciones. En el 347 se incluirán los Clientes o "
                                          "Proveedores cuyas operaciones del periodo superen ese límite."),
                           msgbox::vbInformation);
            TDBN1->setFocus();
            return;
        }
        // Form97 is filled before it is shown and before this window closes: if LlenarMod347
        // throws, the message appears and the dates and the limit are still here for another try.
        Form97& f = forms::form<Form97>();
        f.Per1 = d1;
        f.Per2 = d2;
        f.TDBNL2->SetValue(d1.year());
        f.Ejercicio = d1.year();
        f.LlenarMod347(d1, d2, TDBN1->Value());
        forms::show(f);
        close();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}


void Form98::Command2_Click() { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1740); }
