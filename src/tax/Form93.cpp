/*
 * Presents the quarterly income tax return as a page of boxes and keeps its figures computed. The
 * page and the modelo130 calculations meet in a Datos130 value: Leer builds it from the controls,
 * a modelo130 function changes it, Poner writes the amounts back and Avisa shows the resulting
 * notices. Calculo follows that path after an edit, LlenarMod130 when the books fill the page.
 * Printing and the official file read the page through Leer too, so they carry what the boxes hold
 * at that moment.
 */
#include "tax/Form93.h"

#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

using modelo130::Datos130;

Form93::Form93(QWidget* parent)
    : VentanaModelo({"Form93", "Norvalta [Modelo 130]", 11880, 8430, 9255, 9375, 13575, 1000, true, 2640,
                     help::kHelpEmp, 1640},
                    parent) {
    Command4 = ventana::Boton(C1Elastic2, QStringLiteral("Command4"), QStringLiteral("Imprimir Mod. oficial"), 240, 2160,
                              1935, 372);
    // One step is taken off because each section begins by moving down two; the first title thus
    // lands one step below the position Identificacion returns.
    int y = Identificacion(QStringLiteral("MODELO 130 - IRPF. Pago fraccionado"), QStringLiteral("Apellidos"), 30, 4200) -
            kPaso;

    // The boxes: label, number, amount.
    struct Linea {
        int casilla;
        const char* texto;
        double min, max;
    };
    // Lays out a title and its lines from the running y, which is left on the last line so that
    // the next block continues from there.
    auto seccion = [&](const char* titulo, std::initializer_list<Linea> lineas) {
        y += 2 * kPaso;
        Etiqueta(QString::fromUtf8(titulo), 120, y, 8700, true)->setToolTip(QString::fromUtf8(titulo));
        for (const Linea& l : lineas) {
            y += kPaso;
            QLabel* e = Etiqueta(QString::fromUtf8(l.texto), 120, y, 6050);
            e->setToolTip(e->text());
            // Box numbers start at 1 and the array at 0, so box 07 is TDBN3[6] and box 19 is
            // TDBN3[18].
            const int i = l.casilla == 0 ? modelo130::kI : l.casilla - 1;
            Etiqueta(l.casilla ? QStringLiteral("%1").arg(l.casilla, 2, 10, QLatin1Char('0')) : QStringLiteral("I"), 6300,
                     y, 300);
            TDBN3[i] = Importe(QStringLiteral("TDBN3(%1)").arg(i), 6650, y, 1900, l.min, l.max);
        }
    };
    seccion("I. Actividades económicas en estimación directa, modalidad normal o simplificada",
            {{1, "Ingresos computables", kMin, kMax},
             {2, "Gastos fiscalmente deducibles", kMin, kMax},
             {3, "Rendimiento neto", kMin, kMax},
             {4, "20 por ciento del importe positivo de la casilla 03", kMin, kMax},
             {5, "A deducir: de trimestres anteriores, suma de 07 positivos menos suma de 16", kMin, kMax},
             {6, "Retenciones e ingresos a cuenta correspondientes al periodo", kMin, kMax},
             {7, "Pago fraccionado previo del trimestre", -9999999999.0, kMax}});
    seccion("II. Actividades agrícolas, ganaderas, forestales o pesqueras",
            {{8, "Volumen de ingresos del trimestre", kMin, kMax},
             {9, "2 por ciento de la casilla 08", kMin, kMax},
             {10, "A deducir: retenciones e ingresos a cuenta del trimestre", 0, kMax},
             {11, "Pago fraccionado previo del trimestre", -9999999999.0, kMax}});
    seccion("III. Total liquidación",
            {{12, "Suma de los pago fraccionados", -kMax, kMax},
             {13, "A deducir: minoración por deducción artº 80 bis de la Ley del Impuesto", kMin, kMax},
             {14, "Diferencia", -kMax, kMax},
             {15, "Resultado negativo de trimestres anteriores", -kMax, kMax},
             {16, "2% de 03 o 2% de 08 (máximo 660,14 euros anuales)", kMin, kMax},
             {17, "Total", -kMax, kMax},
             {18, "A deducir, en caso de declaración complementaria, ingresado anteriormente", -kMax, kMax},
             {19, "Resultado de la declaración", -kMax, kMax}});

    y += 2 * kPaso;
    // Places a mark box on the current line without moving y; the caller does that. The event
    // filter is what lets a double-click set or clear the mark.
    auto marca = [&](const char* texto, const QString& nombre) {
        QLabel* e = Etiqueta(QString::fromUtf8(texto), 120, y, 6050);
        e->setToolTip(e->text());
        inputs::TextBox* t = Texto(nombre, 6650, y, 300, 0, 'X');
        t->installEventFilter(this);
        return t;
    };
    Text1 = marca("Declaración a deducir en siguientes pagos fraccionados mismo ejercicio", QStringLiteral("Text1"));
    y += kPaso;
    Text2 = marca("Declaración complementaria", QStringLiteral("Text2"));
    Etiqueta(QStringLiteral("Nº de justificante"), 3000, y, 1500);
    TDBText8[0] = Texto(QStringLiteral("TDBText8(0)"), 4550, y, 1700, 13, 'D');
    y += kPaso;
    Text3 = marca("Declaración Negativa", QStringLiteral("Text3"));

    y += 2 * kPaso;
    Etiqueta(QStringLiteral("Ingreso"), 120, y, 1500, true);
    Etiqueta(QStringLiteral("Importe:"), 5500, y, 800);
    Etiqueta(QStringLiteral("I"), 6300, y, 300);
    // The amount to pay has no box number and lies outside the sections, so it is created here.
    // Between box 19 and this one some array slots stay without a control, which is why the loops
    // over TDBN3 test for null.
    TDBN3[modelo130::kI] = Importe(QStringLiteral("TDBN3(22)"), 6650, y, 1900, 0, kMax);
    y += kPaso;
    FormaPago(y);
    // The two payment marks use the same filter as Text1 to Text3, but there they also exclude
    // each other.
    TDBText1->installEventFilter(this);
    TDBText2->installEventFilter(this);
    y += kPaso;
    y += 2 * kPaso;
    LugarFecha(y, 'L', 0);

    for (inputs::AmountBox* b : TDBN3) {
        if (!b) continue;
        // Enter recomputes at once and is cleared through the reference; leaving a box recomputes
        // as well, so an edit is taken up either way.
        b->KeyPress = [this](int& k) {
            if (k == 13) { k = 0; Calculo(); }
        };
        b->LostFocus = [this] { Calculo(); };
    }
    connect(Command1, &QPushButton::clicked, this, &Form93::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Form93::Command4_Click);
}

bool Form93::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (auto* t = qobject_cast<inputs::TextBox*>(o)) {
            // A double-click marks an empty box and clears a marked one; marking
            // one way of payment clears the other.
            const bool marcar = t->text().isEmpty();
            // Only marking touches the other payment box. With TDBText1 marked, a double-click on
            // TDBText2 moves the X there; a second one on TDBText2 leaves both empty.
            t->setText(marcar ? QStringLiteral("X") : QString());
            if (marcar && t == TDBText1) TDBText2->clear();
            if (marcar && t == TDBText2) TDBText1->clear();
            return true;
        }
    }
    return VentanaModelo::eventFilter(o, e);
}

Datos130 Form93::Leer() const {
    Datos130 d;
    // Datos130 inherits the identification and payment parts; each cast assigns just its own part,
    // and the amounts and marks are added afterwards.
    static_cast<agencia::Identificacion&>(d) = LeerIdentificacion();
    static_cast<agencia::Pago&>(d) = LeerPago();
    for (int i = 0; i < 23; ++i)
        if (TDBN3[i]) d.TDBN3[i] = DeImporte(TDBN3[i]);
    d.Text1 = Text1->text();
    d.Text2 = Text2->text();
    d.Text3 = Text3->text();
    return d;
}

void Form93::Poner(const Datos130& d) {
    // Only the boxes: Calculo and the fill write nothing else.
    for (int i = 0; i < 23; ++i)
        if (TDBN3[i]) PonImporte(TDBN3[i], d.TDBN3[i]);
}

// Callers run Poner first, so the messages appear over the updated figures. With several notices
// the focus ends on the last one whose field Campo finds.
void Form93::Avisa(const std::vector<modelo130::Aviso>& avisos) {
    // Moving the focus to box 16 leaves another box, which would compute and
    // warn again.
    avisando_ = true;
    for (const auto& a : avisos) {
        msgbox::MsgBox(a.mensaje, msgbox::vbInformation);
        if (QWidget* w = Campo(a.campo)) w->setFocus();
    }
    avisando_ = false;
}

void Form93::Calculo() {
    // Setting the focus in Avisa triggers LostFocus on the box being left, which arrives here.
    if (avisando_) return;
    try {
        Datos130 d = Leer();
        // Works on d in place and returns the notices. If it throws, Poner is skipped and the
        // boxes keep what they held.
        const auto avisos = modelo130::Calculo(d);
        Poner(d);
        Avisa(avisos);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void Form93::LlenarMod130(int CC, const QDate& Fecha1, const QDate& Fecha2, const QDate& FechaF) {
    std::vector<modelo130::Aviso> avisos;
    // Records the year and company before the fill, so that the figures stay tied to the books
    // they were read from.
    vinculo_.Tomar();
    ventana::ConReloj(this, [&] {
        // Starts from the page as it stands, so a value the calculation does not replace goes back
        // unchanged.
        Datos130 d = Leer();
        modelo130::Opciones o;
        o.CC = CC;
        o.Per1 = Fecha1;
        o.Per2 = Fecha2;
        o.PerF = FechaF;
        o.Sector1 = Sector1;
        o.Sector2 = Sector2;
        o.Sector3 = Sector3;
        o.Sector4 = Sector4;
        db::Connection c;
        // When the year does not open, the sums are still worked out from the amounts already on
        // the page.
        if (Module1::AbrirEjercicio(c) == 1) avisos = modelo130::LlenarMod130(c, o, d);
        else avisos = modelo130::Calculo(d);
        Poner(d);
    });
    // Shown after ConReloj has returned, so the user is not asked to answer a message in the
    // middle of the fill.
    Avisa(avisos);
}

void Form93::Command4_Click() {
    // The file and the official form would carry the other year's or
    // company's figures.
    if (window::isBusy(this) || Cerrada(QStringLiteral("guardado ni impreso"))) return;
    // The check and the printing each call Leer for themselves, so neither depends on a copy taken
    // when the button was pressed.
    Presenta([this] { return modelo130::Comprobar(Leer(), Ejercicio); },
             [this] { ImprimirMod130(QString::number(Ejercicio)); });
}

void Form93::ImprimirMod130(const QString& ANO) {
    // The record is built inside the callback, from the page as it is when Entrega asks for it.
    Entrega(ANO, QStringLiteral("Gen130.txt"), [this] { return modelo130::Registro(Leer()); });
}

void Form93::Command1_Click() {
    // The heading names the open company.
    if (window::isBusy(this) || Cerrada(QStringLiteral("impreso"))) return;
    window::BusyGuard reloj(this);
    try {
        // Read once before the print dialog opens, so drawing works from this one copy of the
        // figures.
        const Datos130 d = Leer();
        // The main window is asked for its name only if it is already loaded; otherwise the
        // heading gets an empty name.
        const QString empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
        printer::printWithDialog(this, [&](printer::PageSurface& p) { modelo130::Imprimir(d, empresa, p); });
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}
