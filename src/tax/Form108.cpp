/*
 * Builds the address dialog of one property and carries its texts in and out. Abrir takes the row
 * and the binding, Rellenar spreads the given address over the controls, and on Accept Leer
 * gathers them again for the static callback Aceptar. The lists of street types, provinces and
 * municipalities have hidden twins with the codes; both must hold the same rows in the same order,
 * since one index serves the two. The municipalities depend on the province, so the province has
 * to be chosen before they are loaded.
 */
#include "tax/Form108.h"

#include "platform/db.h"
#include "platform/elastic.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "tax/Teclas.h"
#include "tax/Vias.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QPushButton>

namespace {

QComboBox* Lista(elastic::Elastic* c, const QString& nombre, int left, int top, int width) {
    auto* b = new QComboBox(c);
    b->setObjectName(nombre);
    c->Place(b, left, top, width, 315);
    return b;
}

// The twin of a visible list: the codes, row for row.
QComboBox* Gemela(QWidget* padre, const QString& nombre) {
    auto* b = new QComboBox(padre);
    b->setObjectName(nombre);
    b->hide();
    return b;
}

// Refills a visible list and its twin in one pass, so that row n of one is row n of the other.
// With no rows it returns at once and both lists keep their contents and choice.
void Llena(QComboBox* visible, QComboBox* codigos, const std::vector<vias::Entrada>& filas) {
    if (filas.empty()) return;
    // A combo box selects its first item when it was empty, and clearing it changes the index too.
    // Unblocked, those changes would run the handlers of the constructor and write the first code
    // into the code box.
    const QSignalBlocker a(visible), b(codigos);
    visible->clear();
    codigos->clear();
    for (const vias::Entrada& e : filas) {
        visible->addItem(e.descripcion);
        codigos->addItem(e.codigo);
    }
    // Both go back to no choice by hand, because with the signals blocked the twin does not follow
    // the visible list.
    visible->setCurrentIndex(-1);
    codigos->setCurrentIndex(-1);
}

QString Elegido(const QComboBox* b) { return b->currentIndex() < 0 ? QString() : b->currentText(); }

}  // namespace

Form108::Form108(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form108"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Datos del inmueble"));
    C1Elastic1 = ventana::Contenedor(this, 9840, 4440);
    auto* c = C1Elastic1;
    auto texto = [&](inputs::TextBox*& t, const QString& nombre, int left, int top, int width, int largo, bool filtro) {
        t = ventana::Caja(c, nombre, left, top, width);
        t->SetMaxLength(largo);
        if (filtro) t->KeyPress = teclas::Nombre;
    };
    auto etiqueta = [&](const QString& nombre, const QString& t, int left, int top, int width) {
        ventana::Etiqueta(c, nombre, t, left, top, width);
    };

    etiqueta(QStringLiteral("Label1"), QStringLiteral("Situación"), 240, 180, 1200);
    Combo9 = Lista(c, QStringLiteral("Combo9"), 1500, 150, 8100);
    // The order is the stored value: Leer writes the index plus one, so the first row is "1" and
    // the last "4", and Rellenar subtracts it again. Moving a row would change the meaning of
    // stored addresses.
    Combo9->addItems({QStringLiteral("Inmueble con Refª Cat. en España, excepto País Vasco y Navarra"),
                      QStringLiteral("Inmueble situado en País Vasco o Navarra"),
                      QStringLiteral("Inmuebleen situaciones anteriores pero sin Refª Catastral"),
                      QStringLiteral("Inmueble situado en el extranjero")});
    Combo9->setCurrentIndex(-1);

    etiqueta(QStringLiteral("Label2"), QStringLiteral("Tipo de Vía"), 240, 660, 2200);
    Combo1 = Lista(c, QStringLiteral("Combo1"), 240, 930, 2200);
    Combo2 = Gemela(c, QStringLiteral("Combo2"));
    etiqueta(QStringLiteral("Label3"), QStringLiteral("Nombre de la vía pública"), 2640, 660, 6960);
    texto(TDBT20[0], QStringLiteral("TDBT20(0)"), 2640, 930, 6960, 50, true);

    struct Hueco {
        const char* etiqueta;
        int left, width;
    };
    // Labels and positions of the third line, left to right. Places 0 and 2 belong to Combo3 and
    // Combo4, so TDBT21[0] and TDBT21[2] stay null and a loop over the whole array must skip them.
    // For the text boxes the index here is also the index in TDBT21: 3 is "Bloque", 7 is "Pta".
    const Hueco fila3[] = {{"Tipo Nº", 240, 1000}, {"Nº Casa", 1360, 900}, {"Calif.", 2380, 1000},
                           {"Bloque", 3500, 800},  {"Portal", 4420, 800},  {"Escal.", 5340, 800},
                           {"Planta", 6260, 800},  {"Pta", 7180, 800}};
    for (int i = 0; i < 8; ++i)
        etiqueta(QStringLiteral("Label%1").arg(4 + i), QString::fromUtf8(fila3[i].etiqueta), fila3[i].left, 1380,
                 fila3[i].width);
    Combo3 = Lista(c, QStringLiteral("Combo3"), 240, 1650, 1000);
    Combo3->addItems({QStringLiteral("NUM"), QStringLiteral("KM."), QStringLiteral("S/N")});
    Combo3->setCurrentIndex(-1);
    texto(TDBT21[1], QStringLiteral("TDBT21(1)"), 1360, 1650, 900, 5, true);
    Combo4 = Lista(c, QStringLiteral("Combo4"), 2380, 1650, 1000);
    Combo4->addItems({QStringLiteral("BIS"), QStringLiteral("DUP"), QStringLiteral("MOD"), QStringLiteral("ANT")});
    Combo4->setCurrentIndex(-1);
    for (int i = 3; i <= 7; ++i)
        texto(TDBT21[i], QStringLiteral("TDBT21(%1)").arg(i), fila3[i].left, 1650, fila3[i].width, 3, true);

    etiqueta(QStringLiteral("Label12"),
             QStringLiteral("Complemento domicilio (Ej.: Urbanización, Polígono Industrial...)"), 240, 2100, 6000);
    texto(TDBT30[0], QStringLiteral("TDBT30(0)"), 240, 2370, 5400, 40, true);
    etiqueta(QStringLiteral("Label13"), QStringLiteral("Localidad (si es distinta de Municipio)"), 5820, 2100, 3780);
    texto(TDBT31[0], QStringLiteral("TDBT31(0)"), 5820, 2370, 3780, 30, true);

    etiqueta(QStringLiteral("Label14"), QStringLiteral("Provincia"), 240, 2820, 3600);
    Combo5 = Lista(c, QStringLiteral("Combo5"), 240, 3090, 3600);
    Combo6 = Gemela(c, QStringLiteral("Combo6"));
    etiqueta(QStringLiteral("Label15"), QStringLiteral("Cód.Provincia"), 4020, 2820, 1200);
    // The two code boxes go without the name filter on their keys; the lists of provinces and
    // municipalities write them.
    texto(TDBT34[0], QStringLiteral("TDBT34(0)"), 4020, 3090, 1200, 2, false);
    etiqueta(QStringLiteral("Label16"), QStringLiteral("Cód. postal"), 5400, 2820, 1200);
    texto(TDBT35[0], QStringLiteral("TDBT35(0)"), 5400, 3090, 1200, 5, true);

    etiqueta(QStringLiteral("Label17"), QStringLiteral("Municipio"), 240, 3540, 3600);
    Combo7 = Lista(c, QStringLiteral("Combo7"), 240, 3810, 5000);
    Combo8 = Gemela(c, QStringLiteral("Combo8"));
    etiqueta(QStringLiteral("Label18"), QStringLiteral("Cód.Municipio"), 5400, 3540, 1200);
    texto(TDBT34[1], QStringLiteral("TDBT34(1)"), 5400, 3810, 1200, 5, false);

    // The house number, block, doorway, staircase, floor and door and the
    // codes show whole at any window font; the street, the complement and
    // the locality are the user's texts.
    for (QWidget* w : std::initializer_list<QWidget*>{TDBT21[1], TDBT21[3], TDBT21[4], TDBT21[5], TDBT21[6], TDBT21[7],
                                                      TDBT34[0], TDBT35[0], TDBT34[1]})
        elastic::SetHoldsText(w);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 7080, 3240, 1215);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 8385, 3240, 1215);

    // Each visible list brings its code along; a list left without a choice
    // leaves the code box as it was.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int i) { Combo2->setCurrentIndex(i); });
    // The twin must move first, because the code is read from its current row. The municipalities
    // are not reloaded here but when Combo7 takes the focus.
    connect(Combo5, &QComboBox::currentIndexChanged, this, [this](int i) {
        Combo6->setCurrentIndex(i);
        if (i >= 0) TDBT34[0]->SetText(Combo6->currentText());
    });
    connect(Combo7, &QComboBox::currentIndexChanged, this, [this](int i) {
        Combo8->setCurrentIndex(i);
        if (i >= 0) TDBT34[1]->SetText(Combo8->currentText());
    });
    // The municipalities are loaded on entering the list, which eventFilter notices.
    Combo7->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &Form108::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form108::Command2_Click);
    // Comes last, as it fills lists and twins that must already exist.
    Cargar();
}

// Loads the two lists that depend on no other choice. An error is shown and the dialog stays open;
// if the street types fail, the provinces are not tried.
void Form108::Cargar() {
    window::BusyGuard reloj(this);
    try {
        db::Connection c = vias::Abrir();
        Llena(Combo1, Combo2, vias::Siglas(c));
        Llena(Combo5, Combo6, vias::Provincias(c));
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void Form108::Combo7_GotFocus() {
    window::BusyGuard reloj(this);
    try {
        db::Connection c = vias::Abrir();
        // The query goes by the hidden province code, which is empty when no province is chosen.
        // Refilling drops the municipality selected before, but the code box keeps its text
        // because Llena blocks the signals.
        Llena(Combo7, Combo8, vias::Municipios(c, Elegido(Combo6)));
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

bool Form108::eventFilter(QObject* o, QEvent* e) {
    // Coming back from its own drop-down or from another window is no
    // entering of the list: the choice just made must stay.
    if (o == Combo7 && e->type() == QEvent::FocusIn) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason) Combo7_GotFocus();
    }
    // The event is passed on after the reload too, so the list still takes the focus in the normal
    // way.
    return QWidget::eventFilter(o, e);
}

void Form108::Abrir(int fila, const QString& nifArrendatario, const DireccionInmueble& actual,
                    const vinculo::Vinculo& deLaVentana) {
    if (nifArrendatario.isEmpty()) {
        msgbox::MsgBox(QStringLiteral("Debe introducir primero el NIF del declarado"), msgbox::vbInformation);
        return;
    }
    Form108& f = forms::form<Form108>();
    // The form may be loaded already, so row and binding are set at each opening and not in the
    // constructor. They must be in place before the dialog shows, since Accept relies on both.
    f.vinculo_ = deLaVentana;
    f.Origen = fila;
    f.Rellenar(actual);
    // Above the return it was opened from.
    window::SetOpener(&f, window::Asker(&f));
    forms::show(f);
}

void Form108::Rellenar(const DireccionInmueble& d) {
    TDBT20[0]->SetText(d.NombreVia);
    TDBT21[1]->SetText(d.NumeroCasa);
    TDBT21[3]->SetText(d.Bloque);
    TDBT21[4]->SetText(d.Portal);
    TDBT21[5]->SetText(d.Escalera);
    TDBT21[6]->SetText(d.Planta);
    TDBT21[7]->SetText(d.Puerta);
    TDBT30[0]->SetText(d.Complemento);
    TDBT31[0]->SetText(d.Localidad);
    TDBT35[0]->SetText(d.CodPostal);
    // A stored value the lists do not hold selects nothing.
    if (!d.Situacion.isEmpty()) {
        bool ok = false;
        const int n = d.Situacion.toInt(&ok);
        // Only a number from 1 to the count of rows selects: "3" gives index 2, while "7" or a
        // text that is no number leaves the list alone.
        if (ok && n >= 1 && n <= Combo9->count()) Combo9->setCurrentIndex(n - 1);
    }
    if (!d.Provincia.isEmpty()) {
        // MatchFixedString compares whole texts without regard to case, so "MADRID" finds
        // "Madrid". Selecting the row runs the handler, which moves Combo6 and writes the province
        // code.
        const int p = Combo5->findText(d.Provincia, Qt::MatchFixedString);
        if (p >= 0) Combo5->setCurrentIndex(p);
        if (!d.Municipio.isEmpty()) {
            // The list is filled by a direct call, as the user has not entered it yet. It reads
            // the code in Combo6, so the province must be selected first.
            Combo7_GotFocus();
            // Queued events run here, so other handlers can be entered halfway through. The
            // municipality is selected after them, because a reload of the list would drop it.
            QApplication::processEvents();
            const int m = Combo7->findText(d.Municipio, Qt::MatchFixedString);
            if (m >= 0) Combo7->setCurrentIndex(m);
        }
    }
}

// Gathers the address as it stands, with no checks. The street type is returned as its code, from
// the twin; province and municipality are returned by name, with their codes taken from the text
// boxes and not from the twins.
DireccionInmueble Form108::Leer() const {
    DireccionInmueble d;
    d.Situacion = Combo9->currentIndex() < 0 ? QString() : QString::number(Combo9->currentIndex() + 1);
    d.TipoVia = Elegido(Combo2);
    d.NombreVia = TDBT20[0]->Text();
    d.TipoNumeracion = Elegido(Combo3);
    d.NumeroCasa = TDBT21[1]->Text();
    d.Calificador = Elegido(Combo4);
    d.Bloque = TDBT21[3]->Text();
    d.Portal = TDBT21[4]->Text();
    d.Escalera = TDBT21[5]->Text();
    d.Planta = TDBT21[6]->Text();
    d.Puerta = TDBT21[7]->Text();
    d.Complemento = TDBT30[0]->Text();
    d.Localidad = TDBT31[0]->Text();
    d.Municipio = Elegido(Combo7);
    d.CodMunicipio = TDBT34[1]->Text();
    d.Provincia = Elegido(Combo5);
    d.CodProvincia = TDBT34[0]->Text();
    d.CodPostal = TDBT35[0]->Text();
    return d;
}

void Form108::Command1_Click() {
    // True ends the click here: nothing is handed over, and closing is left to the function passed
    // in.
    if (vinculo_.PuestaAlDia([this] { return vinculo::Cerrar(this); })) return;
    // Aceptar is shared by the class and empty until it is set; calling an empty std::function
    // would throw.
    if (Aceptar) Aceptar(Origen, Leer());
    close();
}

void Form108::Command2_Click() { close(); }
