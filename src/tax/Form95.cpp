/*
 * Builds the rent withholding return as an editable form and moves its data between the boxes and
 * modelo115::Datos115. Leer gathers the boxes into such a record; Calculo and LlenarMod115 work on
 * that copy and write only the amounts back. The draft, the check and the file also start from
 * Leer, so they carry what the user typed. The period and Ejercicio are set from outside before
 * LlenarMod115 is called, and the printing commands first ask Cerrada whether the figures still
 * belong to what is open.
 */
#include "tax/Form95.h"

#include "platform/db.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QLabel>
#include <QPushButton>

using modelo115::Datos115;

Form95::Form95(QWidget* parent)
    : VentanaModelo({"Form95", "Norvalta [Modelo 115]", 13500, 9525, 8292, 8295, 10500, 1000, false, 2640,
                     help::kHelpPro, 1710},
                    parent) {
    Command4 = ventana::Boton(C1Elastic2, QStringLiteral("Command4"), QStringLiteral("Imprimir Mod. oficial"), 240, 2160,
                              1935, 372);
    // y is the running height of the form: it starts where the identification block ends and each
    // block below moves it on, so a row added in between shifts what follows.
    int y = Identificacion(QStringLiteral("MODELO 115 - Retenciones de arrendamientos"),
                           QStringLiteral("Apellidos o razón social"), 15, 2400);
    Etiqueta(QStringLiteral("Delegación"), 120, y, 1000);
    TDBT1 = Texto(QStringLiteral("TDBT1"), 1200, y, 2400, 0, ' ');
    Etiqueta(QStringLiteral("Administración de"), 3800, y, 1600);
    TDBT2 = Texto(QStringLiteral("TDBT2"), 5400, y, 2700, 0, ' ');
    y += kPaso;
    Etiqueta(QStringLiteral("Código Admon"), 120, y, 1200);
    TDBNL1 = Texto(QStringLiteral("TDBNL1"), 1400, y, 800, 5, 'S');

    // The address: label, field, length and rule, two or three to a row.
    struct Campo {
        const char* etiqueta;
        int largo;
        char regla;
        int left, ancho, anchoEtiqueta;
    };
    // Entry i fills Domicilio[i + 2], from 2 for the first to 11 for the last. The row breaks in
    // the loop and the list of boxes given to SetHoldsText go by position too, so moving an entry
    // means changing both.
    const Campo campos[] = {
        {"Calle/Pza./Avda", 2, 'L', 120, 400, 1500},   {"Nombre de la vía pública", 17, 'N', 2200, 2600, 2200},
        {"Número", 4, 'N', 120, 600, 700},             {"Esc.", 2, 'N', 1600, 400, 450},
        {"Piso", 2, 'N', 2600, 400, 450},              {"Pta.", 2, 'N', 3600, 400, 450},
        {"Teléfono", 9, 'N', 4600, 1300, 900},         {"Municipio", 30, 'L', 120, 3600, 900},
        {"Provincia", 15, 'L', 4800, 2100, 900},       {"Cód. Postal", 5, 'N', 120, 800, 1100},
    };
    for (int i = 0; i < 10; ++i) {
        const Campo& c = campos[i];
        if (i == 0 || i == 2 || i == 7 || i == 9) y += kPaso;
        Etiqueta(QString::fromUtf8(c.etiqueta), c.left, y, c.anchoEtiqueta);
        Domicilio[i + 2] = Texto(QStringLiteral("TDBT5(%1)").arg(i + 2), c.left + c.anchoEtiqueta, y, c.ancho, c.largo, c.regla);
    }
    // The street's type, number, staircase, floor and door, the telephone
    // and the postal code are values; the street, town and province names
    // the user's texts.
    for (int i : {2, 4, 5, 6, 7, 8, 11}) elastic::SetHoldsText(Domicilio[i]);

    y += 2 * kPaso;
    Etiqueta(QStringLiteral("Retenciones e ingresos a cuenta"), 120, y, 6000, true);
    // Moves down before drawing, so the box the caller creates next with the same y lands beside
    // this caption. The tooltip repeats the text for captions wider than their space.
    auto fila = [&](const QString& numero, const char* texto, int ancho = 5500) {
        y += kPaso;
        QLabel* e = Etiqueta(QString::fromUtf8(texto), 120, y, ancho);
        e->setToolTip(e->text());
        Etiqueta(numero, 5700, y, 300);
    };
    fila(QStringLiteral("1"), "Nº de perceptores");
    TDBText11 = Texto(QStringLiteral("TDBText11"), 6050, y, 1000, 6, 'D');
    const char* const cajas[] = {"Base de las retenciones e ingresos a cuenta", "Retenciones e ingresos a cuenta",
                                 "Resultado de la anterior declaración ",
                                 "Resultado a ingresar"};
    // The index is one less than the printed box number: TDBN3[1] is box 2 and TDBN3[4] is box 5.
    for (int i = 1; i <= 4; ++i) {
        if (i == 3) {
            y += kPaso;
            Etiqueta(QStringLiteral("A deducir: (exclusivamente en caso de declaración complementaria)"), 120, y, 5500);
        }
        // The result's caption is narrower to leave room for the formula: it ends at 120 + 4400 =
        // 4520, and the three signs start at 4620, 4950 and 5280, before the box number at 5700.
        fila(QString::number(i + 1), cajas[i - 1], i == 4 ? 4400 : 5500);
        // The result's formula beside its caption: box 3 less box 4.
        if (i == 4)
            for (int k = 0; k < 3; ++k) {
                QLabel* f = Etiqueta(QStringLiteral("3-4").mid(k, 1), 4620 + k * 330, y, 300);
                f->setAlignment(Qt::AlignCenter);
            }
        // The result needs a limit below zero: 100 in box 3 less 150 in box 4 gives -50.
        TDBN3[i] = Importe(QStringLiteral("TDBN3(%1)").arg(i), 6050, y, 1900, i == 4 ? -999999999.0 : kMin, kMax);
    }
    y += 2 * kPaso;
    Etiqueta(QStringLiteral("Declaración complementaria"), 120, y, 2600);
    Text2 = Texto(QStringLiteral("Text2"), 2750, y, 300, 0, 'X');
    Etiqueta(QStringLiteral("Nº de justificante"), 3300, y, 1500);
    TDBText8[0] = Texto(QStringLiteral("TDBText8(0)"), 4850, y, 1700, 13, 'D');

    y += 2 * kPaso;
    QLabel* tesoro = Etiqueta(QStringLiteral("Ingreso efectuado a favor del Tesoro Público, cuenta restringida de la "
                                             "Delegación de la A.E.A.T. para la Recaudación de los Tributos."),
                              120, y, 8000);
    tesoro->setWordWrap(true);
    // Placed again at twice the height, because the wrapped sentence needs more than one line.
    C1Elastic1->Place(tesoro, 120, y, 8000, 2 * kAlto);
    y += 2 * kPaso;
    Etiqueta(QStringLiteral("Importe:"), 4900, y, 800);
    Etiqueta(QStringLiteral("I"), 5700, y, 300);
    TDBN3[modelo115::kI] = Importe(QStringLiteral("TDBN3(22)"), 6050, y, 1900, 0, kMax);
    y += kPaso;
    FormaPago(y);
    y += 3 * kPaso;
    LugarFecha(y, 'L', 0);

    // The array has gaps, since only 1 to 4 and kI receive a box. Enter is dropped by turning its
    // key into 0, and leaving an amount recalculates the others.
    for (inputs::AmountBox* b : TDBN3) {
        if (!b) continue;
        b->KeyPress = [](int& k) {
            if (k == 13) k = 0;
        };
        b->LostFocus = [this] { Calculo(); };
    }
    connect(Command1, &QPushButton::clicked, this, &Form95::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Form95::Command4_Click);
}

Datos115 Form95::Leer() const {
    Datos115 d;
    // The casts to the base types let each assignment fill only its own part of the record and
    // leave the rest for the lines below.
    static_cast<agencia::Identificacion&>(d) = LeerIdentificacion();
    static_cast<agencia::Pago&>(d) = LeerPago();
    // An index without a box keeps the value Datos115 starts with.
    for (int i = 0; i < 23; ++i)
        if (TDBN3[i]) d.TDBN3[i] = DeImporte(TDBN3[i]);
    d.TDBNL1 = TDBNL1->text();
    for (int i = 2; i < 12; ++i) d.Domicilio[i] = Domicilio[i]->text();
    d.TDBText11 = TDBText11->text();
    d.Text2 = Text2->text();
    return d;
}

void Form95::Calculo() {
    // A failure leaves the boxes as they are.
    try {
        Datos115 d = Leer();
        modelo115::Calculo(d);
        for (int i : {1, 2, 3, 4, modelo115::kI}) PonImporte(TDBN3[i], d.TDBN3[i]);
    } catch (const std::exception&) {
    }
}

void Form95::LlenarMod115(const QDate& Fecha1, const QDate& Fecha2) {
    // Taken anew on each filling, because the figures now belong to the year open at this moment;
    // Cerrada is asked about it before printing.
    vinculo_.Tomar();
    ventana::ConReloj(this, [&] {
        Datos115 d = Leer();
        db::Connection c;
        // Without an open year nothing is read from the books, but the results are still worked
        // out from the amounts already in the boxes.
        if (Module1::AbrirEjercicio(c) == 1) modelo115::LlenarMod115(c, Fecha1, Fecha2, d);
        else modelo115::Calculo(d);
        for (int i : {1, 2, 3, 4, modelo115::kI}) PonImporte(TDBN3[i], d.TDBN3[i]);
    });
}

void Form95::Command4_Click() {
    // The file and the official form would carry the other year's or
    // company's figures.
    if (window::isBusy(this) || Cerrada(QStringLiteral("guardado ni impreso"))) return;
    // The check and the printing each call Leer when they run, so neither works on a record read
    // earlier.
    Presenta([this] { return modelo115::Comprobar(Leer(), Ejercicio); },
             [this] { ImprimirMod115(QString::number(Ejercicio)); }, true);
}

void Form95::ImprimirMod115(const QString& ANO) {
    Entrega(ANO, QStringLiteral("Gen115.txt"), [this] { return modelo115::Registro(Leer()); });
}

void Form95::Command1_Click() {
    // The heading names the open company.
    if (window::isBusy(this) || Cerrada(QStringLiteral("impreso"))) return;
    window::BusyGuard reloj(this);
    try {
        // Read once, before the dialog, so the printed pages share one set of data. The lambda
        // holds it by reference, which is valid because the record outlives the call.
        const Datos115 d = Leer();
        const QString empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
        printer::printWithDialog(this, [&](printer::PageSurface& p) { modelo115::Imprimir(d, Per1, Per2, empresa, p); });
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}
