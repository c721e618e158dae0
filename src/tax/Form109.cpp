/*
 * Runs the window of the 303 VAT return, where the boxes themselves hold the figures. Each
 * operation reads them into a Datos303 with Leer and lets the functions of modelo303 work on that
 * copy; Poner then writes back the whole set, or Calculo only the results. LlenarMod303 fills the
 * return from the books of the open year and binds the window to it. Filing and printing start
 * from the boxes again, so a correction counts only once it is in its box.
 */
#include "tax/Form109.h"

#include "platform/elastic.h"
#include "platform/files.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "platform/printer.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "shell/Ventana.h"
#include "tax/Agencia.h"
#include "tax/Borrador303.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

using modelo303::Datos303;
using modelo303::Importe;

namespace {

// Here Importe is the amount type of modelo303. Inside the members of the window the same name is
// the method that builds an amount box, so these two helpers keep the conversions short there.
void Pon(inputs::AmountBox* b, const Importe& v) { PonImporte(b, v); }
Importe De(const inputs::AmountBox* b) { return DeImporte(b); }

}  // namespace

Form109::Form109(QWidget* parent)
    : VentanaModelo({"Form109", "Norvalta [Modelo 303]", 11880, 8430, 8655, 8655, 15000, 2000, false, 3120,
                     help::kHelpEmp, 1650},
                    parent) {
    auto* w = C1Elastic2;
    Command5 = ventana::Boton(w, QStringLiteral("Command5"), QStringLiteral("Imprimir Mod. oficial"), 240, 2160, 1935, 372);
    Command4 = ventana::Boton(w, QStringLiteral("Command4"), QStringLiteral("Presentación internet"), 240, 2640, 1935, 372);

    auto etiqueta = [this](const QString& texto, int left, int top, int width, bool negrita = false) {
        return Etiqueta(texto, left, top, width, negrita);
    };
    auto numero = [&](int casilla, int left, int top) {
        etiqueta(casilla == modelo303::kCasillaI ? QStringLiteral("I")
                                                 : QStringLiteral("%1").arg(casilla, 2, 10, QLatin1Char('0')),
                 left, top, 300);
    };
    // Columns: label, base, rate, quota.
    constexpr int xBase = 3750, xTipo = 5600, xCuota = 6600;
    auto n3 = [](int i) { return QStringLiteral("TDBN3(%1)").arg(i); };
    // From here y is the running top of the form. Each block moves it on by steps of kPaso, so a
    // line put in between pushes down those after it.
    int y = Identificacion(QStringLiteral("MODELO 303 - IVA. Autoliquidación"), QStringLiteral("Apellidos o razón social"),
                           15, 2400);
    etiqueta(QStringLiteral("¿Está inscrito en el Registro de devolución mensual?"), 120, y, 4300);
    etiqueta(QStringLiteral("SI"), 4500, y, 250);
    TDBText13 = Texto(QStringLiteral("TDBText13"), 4750, y, 300, 1, 'X');
    etiqueta(QStringLiteral("NO"), 5150, y, 300);
    TDBText14 = Texto(QStringLiteral("TDBText14"), 5450, y, 300, 1, 'X');
    etiqueta(QStringLiteral("Sin actividad -"), 6300, y, 1300);
    Text1 = Texto(QStringLiteral("Text1"), 7650, y, 300, 0, 'X');

    y += 2 * kPaso;
    etiqueta(QStringLiteral("IVA devengado"), 120, y, 2500, true);
    etiqueta(QStringLiteral("Base imponible"), xBase, y, 1500);
    etiqueta(QStringLiteral("Tipo %"), xTipo, y, 700);
    etiqueta(QStringLiteral("Cuota"), xCuota, y, 1500);
    // Six lines of base, rate and quota, three of the general scheme and three of the surcharge,
    // each titled on its middle line.
    for (int fila = 0; fila < 6; ++fila) {
        y += kPaso;
        if (fila == 1) etiqueta(QStringLiteral("Régimen general"), 120, y, 3000);
        if (fila == 4) etiqueta(QStringLiteral("Recargo de equivalencia"), 120, y, 3000);
        if (fila == 3) y += kPaso / 3;
        const int c = 3 * fila + 1;
        numero(c, xBase - 330, y);
        TDBN1[fila] = Importe(QStringLiteral("TDBN1(%1)").arg(fila), xBase, y, 1500, kMin, kMax);
        numero(c + 1, xTipo - 330, y);
        TDBN2[fila] = Importe(QStringLiteral("TDBN2(%1)").arg(fila), xTipo, y, 650, 0, fila < 3 ? 100 : kMax);
        numero(c + 2, xCuota - 330, y);
        TDBN3[fila] = Importe(n3(fila), xCuota, y, 1900, kMin, kMax);
    }
    y += kPaso + kPaso / 3;
    etiqueta(QStringLiteral("Adquisiciones intracomunitarias"), 120, y, 3200);
    numero(19, xBase - 330, y);
    // The seventh base has no rate, so its numbers are 19 and 20 and TDBN2 ends one entry before
    // TDBN1.
    TDBN1[6] = Importe(QStringLiteral("TDBN1(6)"), xBase, y, 1500, 0, kMax);
    numero(20, xCuota - 330, y);
    TDBN3[6] = Importe(n3(6), xCuota, y, 1900, kMin, kMax);
    y += kPaso;
    etiqueta(QStringLiteral("Total cuota devengada"), 120, y, 3200, true);
    numero(21, xCuota - 330, y);
    TDBN3[7] = Importe(n3(7), xCuota, y, 1900, kMin, kMax);

    y += 2 * kPaso;
    etiqueta(QStringLiteral("IVA deducible"), 120, y, 2500, true);
    const char* const parejas[] = {
        "Op. interiores, bienes corrientes",
        "Op. interiores, bienes de inversión",
        "Importaciones, bienes corrientes",
        "Importaciones, bienes de inversión",
        "Adq. intracomunitarias, bienes corrientes",
        "Adq. intracomunitarias, bienes de inversión",
    };
    for (int i = 0; i < 6; ++i) {
        y += kPaso;
        QLabel* l = etiqueta(QString::fromUtf8(parejas[i]), 120, y, 3250);
        // The tooltip repeats the text in full, for when the label is too narrow to show it.
        l->setToolTip(l->text());
        numero(22 + 2 * i, xBase - 330, y);
        // In the deductible part the bases are kept in TDBN3 too, alternating with the quotas.
        // Pair 0 is numbered 22 and 23 and sits in entries 8 and 9; pair 5 is numbered 32 and 33
        // and sits in entries 18 and 19.
        TDBN3[8 + 2 * i] = Importe(n3(8 + 2 * i), xBase, y, 1500, kMin, kMax);
        numero(23 + 2 * i, xCuota - 330, y);
        TDBN3[9 + 2 * i] = Importe(n3(9 + 2 * i), xCuota, y, 1900, kMin, kMax);
    }
    struct Linea { int casilla; const char* texto; double min; bool negrita; };
    // Adds single-amount lines one below the other; y is captured by reference, so the caller goes
    // on from the last line.
    auto lineas = [&](std::initializer_list<Linea> l) {
        for (const Linea& x : l) {
            y += kPaso;
            QLabel* e = etiqueta(QString::fromUtf8(x.texto), 120, y, 5900, x.negrita);
            e->setToolTip(e->text());
            numero(x.casilla, xCuota - 330, y);
            Datos303 d;
            // The entry is found from the official number: Casilla returns the amount inside the
            // scratch record, and its distance from the start of TDBN3 is the index. This keeps
            // the numbering in modelo303 alone, but works only for numbers whose amount lies in
            // TDBN3.
            const int i = int(&modelo303::Casilla(d, x.casilla) - d.TDBN3);
            // Number 39 is a percentage, hence its limit of 100.
            TDBN3[i] = Importe(n3(i), xCuota, y, 1900, x.min, x.casilla == 39 ? 100 : kMax);
        }
    };
    lineas({{34, "Compensaciones Régimen Especial A.G. y P.", kMin, false},
            {35, "Regularización inversiones", kMin, false},
            {36, "Regularización por aplicación del porcentaje definitivo de prorrata", -kMax, false},
            {37, "Total a deducir", -kMax, true}});
    y += kPaso;
    lineas({{38, "Diferencia", kMin, false},
            {39, "Porcentaje atribuible a la Administración del Estado", 0, false},
            {40, "Atribuible a la Administración del Estado", kMin, false},
            {41, "Cuotas a compensar de periodos anteriores", kMin, false},
            {42, "Entregas intracomunitarias", kMin, false},
            {43, "Exportaciones y operaciones asimiladas", kMin, false},
            {44, "Op. no sujetas o con inversión del sujeto pasivo con derecho a deducir", kMin, false},
            {45, "Regularización anual (tributación conjunta Estado y Diputaciones Forales)", kMin, false},
            {46, "Resultado", kMin, true},
            {47, "A deducir (sólo en caso de autoliquidación complementaria)", kMin, false},
            {48, "Rdo.de la liquidación", kMin, true}});
    y += kPaso;
    lineas({{49, "Compensación (C)", kMin, false}, {50, "Devolución solicitada (D)", kMin, false}});
    y += kPaso;
    CuentaBanco(0, y);
    y += kPaso;
    lineas({{modelo303::kCasillaI, "Importe a ingresar", kMin, true}});
    y += kPaso;
    FormaPago(y);
    y += kPaso;
    y += 2 * kPaso;
    etiqueta(QStringLiteral("Autoliquidación complementaria"), 120, y, 2800);
    TDBText11 = Texto(QStringLiteral("TDBText11"), 3000, y, 300, 0, 'X');
    etiqueta(QStringLiteral("Nº justificante"), 3600, y, 1400);
    TDBText12 = Texto(QStringLiteral("TDBText12"), 5050, y, 1700, 13, ' ');
    // The receipt number must show whole at any window font.
    elastic::SetHoldsText(TDBText12);
    y += 2 * kPaso;
    LugarFecha(y, 'U', 10);

    // Rows 01-18: a base or a rate gives the row its quota first.
    for (int fila = 0; fila < 7; ++fila) {
        // The quota has to be in its box before Calculo runs, because Calculo reads the window
        // again and would otherwise add up the old one. The line of intra-community acquisitions
        // has no rate, so there only the totals are redone.
        auto accion = [this, fila] {
            if (fila < 6) {
                Datos303 d = Leer();
                modelo303::CuotaFila(d, fila);
                Pon(TDBN3[fila], d.TDBN3[fila]);
            }
            Calculo();
        };
        // The seventh line has no rate box; the null in its place is skipped.
        for (inputs::AmountBox* b : {TDBN1[fila], fila < 6 ? TDBN2[fila] : nullptr}) {
            if (!b) continue;
            b->KeyPress = [accion](int& k) {
                // Enter (13) recalculates without leaving the box, and the key is set to 0.
                // Leaving the box later runs the same action again on the values then shown.
                if (k == 13) { k = 0; accion(); }
            };
            b->LostFocus = accion;
        }
    }
    // Goes through the whole array without a null test, so each entry must have been built above:
    // 0 to 7 with the accrued tax, 8 to 19 with the pairs, the rest through lineas.
    for (inputs::AmountBox* b : TDBN3) {
        b->KeyPress = [this](int& k) {
            if (k == 13) { k = 0; Calculo(); }
        };
        b->LostFocus = [this] { Calculo(); };
    }
    // These are the boxes marked with an X by a double click; see eventFilter.
    for (QWidget* m : {TDBText13, TDBText14, Text1, TDBText1, TDBText2, TDBText11}) m->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, &Form109::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Form109::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form109::Command5_Click);
}

// A double click writes an X in a mark box and empties its opposite: TDBText13 with TDBText14,
// TDBText1 with TDBText2. Text1 and TDBText11 have no opposite. A second double click leaves the X
// in place.
bool Form109::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        auto* t = qobject_cast<inputs::TextBox*>(o);
        if (t) {
            t->setText(QStringLiteral("X"));
            if (t == TDBText13) TDBText14->clear();
            if (t == TDBText14) TDBText13->clear();
            if (t == TDBText1) TDBText2->clear();
            if (t == TDBText2) TDBText1->clear();
            // The event stops here, so the box does not also select the word under the pointer.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Takes a copy of the window; changes to it reach the screen only through Poner, Calculo or a
// single setText.
Datos303 Form109::Leer() const {
    Datos303 d;
    // Datos303 derives from both Identificacion and Pago. Each cast assigns just that part and
    // leaves the other fields as they were built.
    static_cast<agencia::Identificacion&>(d) = LeerIdentificacion();
    static_cast<agencia::Pago&>(d) = LeerPago();
    // The counts follow the arrays built in the constructor: 7 bases, 6 rates, 38 amounts. Poner
    // uses the same ones, so a new box changes both methods.
    for (int i = 0; i < 7; ++i) d.TDBN1[i] = De(TDBN1[i]);
    for (int i = 0; i < 6; ++i) d.TDBN2[i] = De(TDBN2[i]);
    for (int i = 0; i < 38; ++i) d.TDBN3[i] = De(TDBN3[i]);
    d.TDBText13 = TDBText13->text();
    d.TDBText14 = TDBText14->text();
    d.Text1 = Text1->text();
    d.TDBText11 = TDBText11->text();
    d.TDBText12 = TDBText12->text();
    return d;
}

// Writes the record over the boxes, the identification and payment included. What the user typed
// survives only if the record came from Leer, as in LlenarMod303.
void Form109::Poner(const Datos303& d) {
    for (int i = 0; i < 7; ++i) Pon(TDBN1[i], d.TDBN1[i]);
    for (int i = 0; i < 6; ++i) Pon(TDBN2[i], d.TDBN2[i]);
    for (int i = 0; i < 38; ++i) Pon(TDBN3[i], d.TDBN3[i]);
    // An absent value leaves the box null, which is not the same as showing 0.
    if (d.TDBNL2) TDBNL2->SetValue(*d.TDBNL2);
    else TDBNL2->SetNull();
    TDBT3->setText(d.TDBT3);
    TDBT4->setText(d.TDBT4);
    TDBT5[0]->setText(d.TDBT5[0]);
    TDBT5[1]->setText(d.TDBT5[1]);
    TDBText13->setText(d.TDBText13);
    TDBText14->setText(d.TDBText14);
    Text1->setText(d.Text1);
    TDBText1->setText(d.TDBText1);
    TDBText2->setText(d.TDBText2);
    for (int i = 0; i < 2; ++i) {
        TDBText5[i]->setText(d.TDBText5[i]);
        TDBText6[i]->setText(d.TDBText6[i]);
        TDBText7[i]->setText(d.TDBText7[i]);
        TDBText8[i]->setText(d.TDBText8[i]);
    }
    TDBText11->setText(d.TDBText11);
    TDBText12->setText(d.TDBText12);
    TDBText3->setText(d.TDBText3);
    TDBText9->setText(d.TDBText9);
    TDBText4->setText(d.TDBText4);
    TDBText10->setText(d.TDBText10);
}

// Recalculates the totals from what the window shows and writes back only the results, so the
// amounts typed by the user are not touched.
void Form109::Calculo() {
    Datos303 d = Leer();
    modelo303::Calculo(d);
    // Entry 7 is the total accrued, number 21. A further result computed by modelo303::Calculo has
    // to be added to this list, or its box would keep the old figure.
    for (int i : {7, 23, 27, 28, 24, 26, 33, 34, 35}) Pon(TDBN3[i], d.TDBN3[i]);
    TDBText1->setText(d.TDBText1);
    TDBText2->setText(d.TDBText2);
    // Only entry 1 of these four pairs is refreshed; entry 0 stays as it is in the window.
    TDBText5[1]->setText(d.TDBText5[1]);
    TDBText6[1]->setText(d.TDBText6[1]);
    TDBText7[1]->setText(d.TDBText7[1]);
    TDBText8[1]->setText(d.TDBText8[1]);
}

void Form109::LlenarMod303(const QDate& Fecha1, const QDate& Fecha2) {
    QString aviso;
    // The window is bound to the company and year open now, ahead of the reading, so that filing
    // and printing can tell a later switch.
    vinculo_.Tomar();
    ventana::ConReloj(this, [&] {
        // Starting from the window and not from an empty record keeps the identification and
        // whatever the filling does not set.
        Datos303 d = Leer();
        db::Connection c;
        // When the year does not open, the amounts already there are only added up again and no
        // notice is given.
        if (Module1::AbrirEjercicio(c) == 1) aviso = modelo303::LlenarMod303(c, Fecha1, Fecha2, d);
        else modelo303::Calculo(d);
        Poner(d);
    });
    // The notice waits until the work under the busy cursor has ended and the figures are in the
    // boxes.
    if (!aviso.isEmpty()) msgbox::MsgBox(aviso, msgbox::vbInformation);
}

// Only informs: nothing is read or written, and the draft it speaks of is printed by
// Command1_Click.
void Form109::Command5_Click() {
    msgbox::MsgBox(QStringLiteral("Para el modelo 303 la Agencia Tributaria no facilita módulo de impresión, pero puede "
                                  "generar el archivo para envío telemático. Si de acuerdo con la normativa puede "
                                  "presentarlo en papel y desea hacerlo, imprima el borrador y copie los datos al "
                                  "modelo oficial."),
                   msgbox::vbInformation);
}

void Form109::Command4_Click() {
    // The file would carry the other year's or company's figures.
    if (window::isBusy(this) || Cerrada()) return;
    Presenta(
        [this] {
            // The checks write back a month period padded with "0".
            Datos303 d = Leer();
            const auto fallo = modelo303::Comprobar(d, Ejercicio);
            // The check works on a local copy, while the file is made from a new reading of the
            // window. The padded period, "3" turned into "03", therefore has to go back into its
            // box.
            TDBT3->setText(d.TDBT3);
            return fallo;
        },
        [this] { ImprimirMod303(QString::number(Ejercicio)); });
}

// Writes the record into the year's folder, has the agency's program validate it there, and then
// copies it under its filing name to a folder the user picks.
void Form109::ImprimirMod303(const QString& anio) {
    const QString nif = TDBT4->text();
    try {
        // The name is asked for first, so that an unusable NIF stops the work before any file is
        // written and the cursor goes to the box to correct.
        const QString copia = modelo303::NombreCopia(nif);
        if (copia.isEmpty()) {
            msgbox::MsgBox(QStringLiteral("El N.I.F. \"") + nif +
                               QStringLiteral("\" sólo puede tener letras y dígitos: con él se nombra el archivo que se "
                                              "presenta por internet."),
                           msgbox::vbInformation);
            TDBT4->setFocus();
            return;
        }
        const QByteArray registro = modelo303::Registro(Leer());
        const QString carpeta = agencia::Carpeta(anio);
        // The working file has a fixed name; only the copy for the user is named after the NIF.
        const QString nombre = QStringLiteral("Gen303.txt");
        agencia::Escribir(carpeta, nombre, registro);
        // This form of the path is just for the messages; the copy builds its own from the folder.
        const QString ruta = QDir::toNativeSeparators(QDir(carpeta).filePath(nombre));
        const agencia::Validacion v = agencia::Validar(carpeta, nombre);
        // Four outcomes: with no program set up the user is told and the copy is still made; an
        // unfinished run or a report of errors ends here without a copy; a finished run without
        // errors goes on in silence.
        if (!v.ejecutada) {
            msgbox::MsgBox(QStringLiteral("Se ha escrito el archivo ") + ruta +
                               QStringLiteral(". No hay ningún programa de la Agencia Tributaria configurado, así que "
                                              "el archivo no se ha validado."),
                           msgbox::vbInformation);
        } else if (!v.terminada) {
            msgbox::MsgBox(QStringLiteral("El programa de la Agencia Tributaria no ha terminado: no se ha leído su "
                                          "informe de errores. El archivo está en ") + ruta + QLatin1Char('.'),
                           msgbox::vbInformation);
            return;
        } else if (v.hayErrores) {
            // A report of blanks says nothing, but it is a report: no copy.
            if (!v.errores.trimmed().isEmpty())
                msgbox::MsgBox(QStringLiteral("Errores: ") + v.errores, msgbox::vbInformation);
            return;
        }
        msgbox::MsgBox(QStringLiteral("Se va a generar el archivo ") + copia +
                           QStringLiteral(" para que posteriormente lo pueda enviar por internet. Por favor seleccione "
                                          "la carpeta donde desea guardarlo."),
                       msgbox::vbInformation);
        const QString destino = Module1::BuscarCarpeta(this);
        // With no folder chosen there is no copy and no message; the working file stays in the
        // year's folder.
        if (destino.isEmpty()) return;
        // An exception here goes to the handlers below, so success is announced only after the
        // copy has returned.
        files::copyOver(QDir(carpeta).filePath(nombre), QDir(destino).filePath(copia));
        msgbox::MsgBox(QStringLiteral("Se ha generado correctamente el archivo ") + copia +
                           QStringLiteral(", que ahora puede transmitir telemáticamente desde la página web de la "
                                          "Agencia Tributaria, '") +
                           agencia::Web() + QStringLiteral("'."),
                       msgbox::vbInformation);
    } catch (const modelo303::ErrorRegistro& e) {
        // ErrorRegistro brings a text meant for the user, shown as it is. It is caught ahead of
        // the general handler, which would put "error: " before it.
        msgbox::MsgBox(e.message(), msgbox::vbInformation);
    } catch (const std::exception& e) {
        msgbox::MsgBox(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
}

void Form109::Command1_Click() {
    // The heading names the open company and the breakdown reads the open
    // year: over figures filled from another they would not match.
    if (window::isBusy(this) || Cerrada(QStringLiteral("impreso"))) return;
    window::BusyGuard reloj(this);
    try {
        // Read once, before the print dialog, so the pages are drawn from the figures at the
        // moment of the click.
        const Datos303 d = Leer();
        printer::printWithDialog(this, [&](printer::PageSurface& p) {
            std::vector<borrador303::Desglose> desglose;
            db::Connection c;
            // The breakdown is read from the books while printing. If the year does not open it
            // stays empty and the draft is printed without it.
            if (Module1::AbrirEjercicio(c) == 1) desglose = borrador303::LeerDesglose(c, Per1, Per2);
            // Form1 is asked for only if it is loaded, since forms::form would load it just to get
            // a name; otherwise the heading gets an empty one.
            const QString empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
            borrador303::Imprimir(d, Per1, Per2, empresa, desglose, p);
        });
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}
