/*
 * Shows the yearly return on three sheets, a summary, the declared parties and the properties, and
 * lets the user edit it. The parties and properties live in parallel lists in D, and the boxes
 * show one page of five parties or four properties at a time. Entering a box notes its record in
 * FilaDeclarado or FilaInmueble, and leaving it writes the text to that record, so the two events
 * must come in that order. Paging changes the sheet number and then reloads the boxes from D.
 * LlenarMod347 refills D from the books, and Calculo derives the sheet total and the summary.
 */
#include "tax/Form97.h"

#include "platform/db.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "tax/Agencia.h"
#include "tax/Form108.h"
#include "tax/Modelo347.h"
#include "tax/Presentacion347.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>

using modelo347::Declaracion;
using modelo347::Filtro;

namespace {

constexpr int kAncho = 12600;  // the three sheets
// Must hold the tallest sheet: the four property rows reach 1800 + 4 x 3450 = 15600, while the
// parties with their total end at 1800 + 5 x 2000 + 900 = 12700.
constexpr int kAlto = 15800;
constexpr int kCaja = 300;     // one box
constexpr int kPie = 420;      // a caption above a box, two lines at most
constexpr int kTopDeclarado = 1800, kPasoDeclarado = 2000;
constexpr int kTopInmueble = 1800, kPasoInmueble = 3450;

using Textos = std::vector<QString> Declaracion::*;
using Numeros = std::vector<double> Declaracion::*;

// A text box of a row: its array, its list, its key rule and size, where
// it stands in the row (line 0 up) and its caption.
template <int N>
struct Texto {
    // Together with the row this makes the object name, such as TDBT6(0), by which Campo finds the
    // box.
    const char* nombre;
    // A pointer to the member array rather than to a box, so one table entry serves the N rows of
    // a page.
    inputs::TextBox* (Form97::*cajas)[N];
    Textos lista;
    Filtro filtro;
    int largo;
    int linea, x, ancho;
    const char* titulo;
    int anchoTitulo = 0;  // 0: the box's
};

// What leaving the box does besides storing: a kNif box may first make the row a record, and a
// kPais box stores only a text of two characters.
enum : char { kOrdinaria, kNif, kPais };

// Entries that give no class take kOrdinaria and are stored as typed.
struct TextoDeclarado : Texto<5> {
    char clase = kOrdinaria;
};

// One entry gives a box in each of the five rows and also its clearing, loading and storing, since
// the constructor, Limpiar and Declarado walk this table. The boxes are created in this order,
// which is also the order Tab follows.
const TextoDeclarado kTextosDeclarado[] = {
    {{"TDBT6", &Form97::TDBT6, &Declaracion::NIFDeclarado, Filtro::General, 9, 0, 120, 1400, "N.I.F. del declarado"}, kNif},
    {{"TDBT7", &Form97::TDBT7, &Declaracion::NIFRepresentante, Filtro::General, 9, 0, 1640, 1400, "N.I.F. del representante"}, kNif},
    {{"TDBT8", &Form97::TDBT8, &Declaracion::NombreDeclarado, Filtro::General, 40, 0, 3160, 4800,
      "Apellidos y nombre, razón social o denominación del declarado"}},
    {{"TDBT9", &Form97::TDBT9, &Declaracion::ProvinciaDeclarado, Filtro::Digitos, 2, 0, 8080, 800, "Provincia (Código)"}},
    {{"TDBT25", &Form97::TDBT25, &Declaracion::PaisDeclarado, Filtro::Letras, 2, 0, 9000, 800, "País (Código)"}, kPais},
    {{"TDBT10", &Form97::TDBT10, &Declaracion::ClaveOperacion, Filtro::Clave, 1, 0, 9920, 800, "Clave operación"}},
    {{"TDBT11", &Form97::TDBT11, &Declaracion::OperacionSeguro, Filtro::Marca, 1, 0, 10760, 600, "Operación seguro", 700}},
    {{"TDBT12", &Form97::TDBT12, &Declaracion::ArrendamientoLocal, Filtro::Marca, 1, 0, 11520, 600, "Arrendamiento local negocio", 900}},
};

// The order matters beyond Tab: when the constructor reaches TDBT16 it adds the amount box and
// links it after TDBT15, which must exist by then. LostFocusInmueble also searches this table to
// learn which list a box belongs to.
const Texto<4> kTextosInmueble[] = {
    {"TDBT13", &Form97::TDBT13, &Declaracion::NIFArrendatario, Filtro::General, 9, 0, 120, 1400, "N.I.F. del arrendatario"},
    {"TDBT14", &Form97::TDBT14, &Declaracion::NIFRepresentanteIm, Filtro::General, 9, 0, 1640, 1400, "N.I.F. del representante"},
    {"TDBT15", &Form97::TDBT15, &Declaracion::NombreArrendatario, Filtro::General, 40, 0, 3160, 4800,
     "Apellidos y nombre, razón social o denominación del arrendatario"},
    {"TDBT16", &Form97::TDBT16, &Declaracion::ReferenciaCatastral, Filtro::General, 25, 0, 10200, 2280, "Referencia catastral"},
    {"TDBT17", &Form97::TDBT17, &Declaracion::SituacionIm, Filtro::Situacion, 1, 1, 120, 700, "Situación (Código)"},
    {"TDBT19", &Form97::TDBT19, &Declaracion::TipoViaIm, Filtro::General, 5, 1, 940, 800, "Tipo  vía"},
    {"TDBT20", &Form97::TDBT20, &Declaracion::NombreViaIm, Filtro::General, 50, 1, 2140, 4300, "Nombre de la vía pública"},
    {"TDBT21", &Form97::TDBT21, &Declaracion::TipoNumeracionIm, Filtro::Digitos, 3, 1, 6560, 600, "Tipo Nº"},
    {"TDBT22", &Form97::TDBT22, &Declaracion::NumeroCasaIm, Filtro::Digitos, 5, 1, 7280, 750, "Nº Casa"},
    {"TDBT23", &Form97::TDBT23, &Declaracion::CalificadorIm, Filtro::General, 3, 1, 8150, 600, "Calif."},
    {"TDBT24", &Form97::TDBT24, &Declaracion::BloqueIm, Filtro::General, 3, 1, 8870, 600, "Bloque"},
    {"TDBT26", &Form97::TDBT26, &Declaracion::PortalIm, Filtro::General, 3, 1, 9590, 600, "Portal"},
    {"TDBT27", &Form97::TDBT27, &Declaracion::EscaleraIm, Filtro::General, 3, 1, 10310, 600, "Escal."},
    {"TDBT28", &Form97::TDBT28, &Declaracion::PlantaIm, Filtro::General, 3, 1, 11030, 600, "Planta"},
    {"TDBT29", &Form97::TDBT29, &Declaracion::PuertaIm, Filtro::General, 3, 1, 11750, 600, "Pta"},
    {"TDBT30", &Form97::TDBT30, &Declaracion::ComplementoIm, Filtro::General, 40, 2, 120, 4800,
     "Complemento domicilio (Ej.: Urbanización, Polígono Industrial...)"},
    {"TDBT31", &Form97::TDBT31, &Declaracion::LocalidadIm, Filtro::General, 30, 2, 5040, 3700,
     "Localidad / Población (si es distinta de Municipio)"},
    {"TDBT18", &Form97::TDBT18, &Declaracion::MunicipioIm, Filtro::Letras, 30, 3, 120, 3700, "Nombre del Municipio"},
    {"TDBT32", &Form97::TDBT32, &Declaracion::CodMunicipioIm, Filtro::General, 5, 3, 4340, 800, "Cód.municipio", 1100},
    {"TDBT33", &Form97::TDBT33, &Declaracion::ProvinciaIm, Filtro::General, 25, 3, 5560, 2900, "Provincia"},
    {"TDBT34", &Form97::TDBT34, &Declaracion::CodProvinciaIm, Filtro::General, 2, 3, 8880, 800, "Cód.provincia", 1100},
    {"TDBT35", &Form97::TDBT35, &Declaracion::CodPostalIm, Filtro::General, 5, 3, 10100, 800, "Cód. postal"},
};

struct Numero {
    inputs::AmountBox* (Form97::*cajas)[5];
    Numeros lista;
    int x, ancho;
    const char* titulo;
    int anchoTitulo;
};

const Numero kNumerosDeclarado[] = {
    {&Form97::TDBN4, &Declaracion::ImporteOperaciones, 120, 2200, "Importe de las operaciones", 2200},
    {&Form97::TDBN6, &Declaracion::ImporteMetalico, 2560, 2200, "Importe percibido en metálico", 2200},
    {&Form97::TDBN7, &Declaracion::ImporteTransmisiones, 5000, 2200,
     "Importe percibido por transmisiones de inmuebles sujetas a IVA", 3000},
};

// Offsets in a row of its lines of captions and boxes.
int Titulo(int linea) { return 240 + linea * 780; }
int Fila(int linea) { return Titulo(linea) + kPie; }

void Filtra(inputs::TextBox* t, Filtro f) {
    // The key is passed by reference: what Filtrar returns replaces the key typed.
    t->KeyPress = [f](int& k) { k = modelo347::Filtrar(f, k); };
}

// The amount boxes of the return: no stepping with the arrows, Enter
// dropped, no calculator.
void Importe(inputs::AmountBox* b) {
    elastic::SetHoldsText(b);
    b->SetLimit(fmt::kMaxAmount);
    b->SetNull();
    b->KeyDown = [](int& k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_Up || k == Qt::Key_Down) k = 0;
    };
    b->KeyPress = [](int& k) {
        if (k == 13 || k == '+') k = 0;
    };
}

// A missing value empties the box instead of showing a zero.
void Pon(inputs::AmountBox* b, const std::optional<double>& v) {
    if (v) b->SetValue(*v);
    else b->SetNull();
}

elastic::Elastic* Panel(QWidget* padre, const QString& nombre) {
    auto* e = new elastic::Elastic(padre);
    e->setObjectName(nombre);
    e->ApplyWindowFont();
    e->SetDesignSize(kAncho, kAlto);
    // Without this the white set in the palette below would not be painted.
    e->setAutoFillBackground(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Window, Qt::white);
    e->setPalette(p);
    return e;
}

QLabel* Rotulo(elastic::Elastic* c, const QString& texto, int left, int top, int width, int height = 255,
               bool negrita = false, double puntos = 0) {
    QLabel* l = ventana::Etiqueta(c, QString(), texto, left, top, width, height, negrita, puntos);
    // The limit separates the two uses: captions of kPie = 420 wrap, while labels of 255 or of a
    // box's 300 stay on one line.
    l->setWordWrap(height > 300);  // one line grows to its text instead
    return l;
}

QGroupBox* Marco(elastic::Elastic* c, const QString& titulo, int left, int top, int width, int height) {
    auto* g = new QGroupBox(titulo, c);
    c->Place(g, left, top, width, height);
    return g;
}

QString Indice(const char* nombre, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(nombre)).arg(i); }

// A text that is no number gives 0.
int Entero(const QLabel* l) { return l->text().toInt(); }

// The box of row i of a sheet whose row starts at top, with its caption.
template <int N>
inputs::TextBox* CajaFila(Form97& f, elastic::Elastic* c, const Texto<N>& t, int top, int i) {
    // The caption may be wider than its box: the insurance mark has a box of 600 under a caption
    // of 700, while an entry that leaves the width at 0 uses the box's own.
    Rotulo(c, QString::fromUtf8(t.titulo), t.x, top + Titulo(t.linea), t.anchoTitulo ? t.anchoTitulo : t.ancho, kPie,
           false, 7);
    inputs::TextBox* b = ventana::Caja(c, Indice(t.nombre, i), t.x, top + Fila(t.linea), t.ancho, kCaja);
    (f.*t.cajas)[i] = b;
    b->SetMaxLength(t.largo);
    Filtra(b, t.filtro);
    // Tax numbers, codes, marks and numbers show whole at any window font;
    // names, streets and places are the user's texts, left to their boxes.
    const Textos libres[] = {&Declaracion::NombreDeclarado, &Declaracion::NombreArrendatario, &Declaracion::NombreViaIm,
                             &Declaracion::ComplementoIm,   &Declaracion::LocalidadIm,        &Declaracion::MunicipioIm,
                             &Declaracion::ProvinciaIm};
    if (std::find(std::begin(libres), std::end(libres), t.lista) == std::end(libres)) elastic::SetHoldsText(b);
    return b;
}

}  // namespace

Form97::Form97(QWidget* parent) : QWidget(parent, Qt::Window), D(modelo347::Actual()) {
    setObjectName(QStringLiteral("Form97"));
    setWindowTitle(QStringLiteral("Norvalta [Modelo 347]"));
    C1Elastic1 = ventana::Contenedor(this, 15900, 11400);
    auto* w = C1Elastic1;
    Label1 = ventana::Etiqueta(w, QStringLiteral("Label1"),
                               QStringLiteral("Puede modificar o completar todos los campos del modelo"), 120, 240,
                               2175, 855);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    int y = 1320;
    // Each button is placed at y and moves it 480 down; the extra 240 between calls sets the
    // groups of buttons apart.
    auto boton = [&](const QString& nombre, const QString& texto) {
        QPushButton* b = ventana::Boton(w, nombre, texto, 240, y, 1935, 372);
        y += 480;
        return b;
    };
    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("Imprimir &Borrador"));
    Command4[0] = boton(QStringLiteral("Command4(0)"), QStringLiteral("Imprimir &Mod. oficial"));
    Command4[1] = boton(QStringLiteral("Command4(1)"), QStringLiteral("Envío Telemático"));
    y += 240;
    Command5 = boton(QStringLiteral("Command5"), QStringLiteral("Hoja resumen"));
    Command6 = boton(QStringLiteral("Command6"), QStringLiteral("Declarados"));
    Command7 = boton(QStringLiteral("Command7"), QStringLiteral("Inmuebles"));
    y += 240;
    Command2 = boton(QStringLiteral("Command2"), QStringLiteral("Ay&uda"));
    Command3 = boton(QStringLiteral("Command3"), QStringLiteral("&Salir"));

    // The viewport: a child is clipped to its parent, so moving a tall sheet up inside Picture1
    // brings its lower part into view.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    C1E1 = Panel(Picture1, QStringLiteral("C1E1"));
    C1E2 = Panel(Picture1, QStringLiteral("C1E2"));
    C1E3 = Panel(Picture1, QStringLiteral("C1E3"));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setSingleStep(window::ToPixels(150));
    VScroll1->setPageStep(window::ToPixels(3000));
    // The three sheets move together, the hidden ones included, so the one shown next already
    // stands where the scroll bar says.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        for (QWidget* h : {C1E1, C1E2, C1E3}) h->move(0, -v);
    });

    // ---- Summary sheet.
    {
        auto* c = C1E1;
        Rotulo(c, QStringLiteral("Agencia Tributaria"), 240, 120, 2600, 330, true, 12);
        Rotulo(c, QStringLiteral("Teléfono: 901 33 55 33"), 240, 480, 2600);
        Rotulo(c, agencia::Web(), 240, 735, 2600);
        Rotulo(c, QStringLiteral("MINISTERIO"), 3000, 120, 1800, 255, true);
        Rotulo(c, QStringLiteral("DE ECONOMIA"), 3000, 375, 1800, 255, true);
        Rotulo(c, QStringLiteral("Y HACIENDA"), 3000, 630, 1800, 255, true);
        Rotulo(c, QStringLiteral("Modelo"), 4900, 120, 900);
        Rotulo(c, QStringLiteral("347"), 4900, 375, 1100, 500, true, 20);
        Rotulo(c, QStringLiteral(" DECLARACION ANUAL DE OPERACIONES"), 6100, 160, 3700, 255, true);
        Rotulo(c, QStringLiteral(" CON TERCERAS PERSONAS"), 6100, 415, 3700, 255, true);
        Rotulo(c, QStringLiteral(" REAL DECRETO 1065/2007, DE 27 DE JULIO"), 6100, 760, 3700, 255, false, 7);
        Marco(c, QString(), 10000, 60, 2480, 1100);
        Rotulo(c, QStringLiteral("Espacio reservado para la etiqueta"), 10120, 480, 2240, 255, false, 7)
            ->setAlignment(Qt::AlignCenter);

        // The boxes of the summary have no list in D: their content stays in the box until
        // LeerResumen reads it.
        auto caja = [&](const QString& nombre, int x, int top, int ancho, int largo, Filtro f) {
            inputs::TextBox* t = ventana::Caja(c, nombre, x, top, ancho, kCaja);
            t->SetMaxLength(largo);
            Filtra(t, f);
            return t;
        };
        int s = 1300;
        Marco(c, QStringLiteral(" Declarante"), 120, s, 12360, 1560);
        Rotulo(c, QStringLiteral("N.I.F."), 240, s + 240, 1400, 255, false, 7);
        TDBT4 = caja(QStringLiteral("TDBT4"), 240, s + 500, 1400, 9, Filtro::General);
        Rotulo(c, QStringLiteral("APELLIDOS Y NOMBRE, DENOMINACION O RAZON SOCIAL"), 1800, s + 240, 5600, 255, false, 7);
        TDBT5[1] = caja(QStringLiteral("TDBT5(1)"), 1800, s + 500, 5600, 40, Filtro::General);
        Rotulo(c, QStringLiteral("TELEFONO DE CONTACTO"), 7600, s + 240, 2600, 255, false, 7);
        TDBT5[0] = caja(QStringLiteral("TDBT5(0)"), 7600, s + 500, 2600, 30, Filtro::Digitos);
        Rotulo(c, QStringLiteral("N.I.F. del representante"), 240, s + 900, 2400, 255, false, 7);
        TDBT5[2] = caja(QStringLiteral("TDBT5(2)"), 240, s + 1160, 2400, 20, Filtro::General);

        s = 3000;
        Marco(c, QStringLiteral(" Ejercicio y modalidad de presentación"), 120, s, 12360, 1560);
        Rotulo(c, QStringLiteral("Ejercicio . . . . . . . . . . . . . . "), 240, s + 300, 2500);
        TDBNL2 = new inputs::NumberBox(c);
        TDBNL2->setObjectName(QStringLiteral("TDBNL2"));
        TDBNL2->setMaxLength(4);
        TDBNL2->SetNull();
        c->Place(TDBNL2, 2800, s + 280, 800, kCaja);
        Rotulo(c, QStringLiteral("Modalidad de presentación:"), 240, s + 720, 3000, 255, true);
        Rotulo(c, QStringLiteral("Impreso . . . . . . . . . . . . . . . . ."), 240, s + 1080, 2500);
        Rotulo(c, QStringLiteral("Soporte . . . . . . . . . . . . . . . . ."), 4000, s + 1080, 2500);
        // The five marks are created together at 0,0 and then placed one by one: 0 and 1 in this
        // frame, 2 to 4 in the next.
        for (int i = 0; i < 5; ++i) TDBT3[i] = caja(Indice("TDBT3", i), 0, 0, 400, 2, Filtro::Marca);
        c->Place(TDBT3[0], 2800, s + 1060, 400, kCaja);
        c->Place(TDBT3[1], 6560, s + 1060, 400, kCaja);

        s = 4700;
        Marco(c, QStringLiteral(" Declaración complementaria o sustitutiva"), 120, s, 12360, 3000);
        Rotulo(c, QStringLiteral("Si la presentación de esta declaración tiene por objeto incluir datos que, debiendo "
                                 "haber figurado en otra declaración del mismo ejercicio presentada anteriormente, "
                                 "hubieran sido completamente omitidos en la misma, marque con una X la casilla "
                                 "\"Declaración complementaria\"."),
               240, s + 260, 7600, 640, false, 7);
        Rotulo(c, QStringLiteral("Declaración complem.inclusión datos"), 8200, s + 320, 3400);
        c->Place(TDBT3[2], 11800, s + 300, 400, kCaja);
        Rotulo(c, QStringLiteral("Declaración complem.modif/anul.datos"), 8200, s + 800, 3400);
        c->Place(TDBT3[3], 11800, s + 780, 400, kCaja);
        Rotulo(c, QStringLiteral("Cuando la presentación de esta declaración tenga por objeto anular y sustituir "
                                 "completamente a otra declaración anterior, en la cual se hubieran incluido datos "
                                 "inexactos o erróneos, marque con una X la casilla \"Declaración sustitutiva\"."),
               240, s + 1000, 7600, 640, false, 7);
        Rotulo(c, QStringLiteral("Declaración sustitutiva . . . . . . . . . . . ."), 8200, s + 1280, 3400);
        c->Place(TDBT3[4], 11800, s + 1260, 400, kCaja);
        Rotulo(c, QStringLiteral("En caso de declaración sustitutiva se hará constar el número identificativo de la "
                                 "declaración anterior que se sustituye; en caso de declaración complementaria, el "
                                 "de la declaración anterior que se complementa."),
               240, s + 1740, 7600, 640, false, 7);
        Rotulo(c, QStringLiteral("Número identificativo de la declaración anterior"), 8200, s + 1900, 4200, 255, false, 7);
        TDBText8[0] = caja(QStringLiteral("TDBText8(0)"), 8200, s + 2200, 2000, 13, Filtro::Digitos);

        s = 7900;
        Marco(c, QStringLiteral(" Resumen de los datos incluidos en la declaración"), 120, s, 12360, 2100);
        auto linea = [&](const char* codigo, const char* texto, int top) {
            Rotulo(c, QString::fromLatin1(codigo), 240, top + 20, 400, 255, true);
            Rotulo(c, QString::fromUtf8(texto), 720, top + 20, 7600);
        };
        linea("01", "Nº total de personas y entidades relacionadas en las hojas interiores o soporte", s + 300);
        TDBText11 = ventana::Caja(c, QStringLiteral("TDBText11"), 8800, s + 300, 1200, kCaja);
        TDBText11->SetMaxLength(6);
        linea("02", "Importe total de las operaciones relacionadas en las hojas interiores o soporte", s + 720);
        linea("03", "Nº total de inmuebles relacionados en la hoja anexo de arrendamientos", s + 1140);
        TDBText17 = caja(QStringLiteral("TDBText17"), 8800, s + 1140, 1200, 6, Filtro::Digitos);
        linea("04", "Importe total de las operaciones relacionadas en la hoja de arrendamientos", s + 1560);
        for (int i : {1, 2}) {
            TDBN3[i] = new inputs::AmountBox(c);
            TDBN3[i]->setObjectName(Indice("TDBN3", i));
            Importe(TDBN3[i]);
            // Leaving either total runs Calculo, which writes both again from D.
            TDBN3[i]->LostFocus = [this] { Calculo(); };
        }
        c->Place(TDBN3[1], 8800, s + 720, 2600, kCaja);
        c->Place(TDBN3[2], 8800, s + 1560, 2600, kCaja);
        QWidget::setTabOrder(TDBText11, TDBN3[1]);
        QWidget::setTabOrder(TDBN3[1], TDBText17);
        QWidget::setTabOrder(TDBText17, TDBN3[2]);

        s = 10200;
        Marco(c, QStringLiteral(" Fecha y firma"), 120, s, 12360, 1500);
        Rotulo(c, QStringLiteral("Fecha:"), 240, s + 320, 900);
        Date1 = new inputs::DateBox(c);
        Date1->setObjectName(QStringLiteral("Date1"));
        Date1->SetInvalidMessage(QStringLiteral("La fecha introducida no es correcta."));
        c->Place(Date1, 1200, s + 300, 1500, kCaja);
        Rotulo(c, QStringLiteral("Fdo.: D/Dª"), 240, s + 700, 900);
        TDBT5[4] = caja(QStringLiteral("TDBT5(4)"), 1200, s + 680, 4000, 30, Filtro::Letras);
        Rotulo(c, QStringLiteral("Cargo o empleo:"), 5500, s + 700, 1500);
        TDBT5[5] = caja(QStringLiteral("TDBT5(5)"), 7000, s + 680, 3400, 25, Filtro::Letras);
        // Tax numbers, the telephone, the year, the marks, counts and the
        // date show whole at any window font; names and the post are the
        // user's texts.
        for (QWidget* b : std::initializer_list<QWidget*>{TDBT4, TDBT5[0], TDBT5[2], TDBNL2, TDBT3[0], TDBT3[1], TDBT3[2],
                                                          TDBT3[3], TDBT3[4], TDBText8[0], TDBText11, TDBText17, Date1})
            elastic::SetHoldsText(b);

        // The number is repeated in the headings of the other two sheets. Those labels are created
        // further down, which is fine because they are looked up only when the focus leaves the
        // box.
        TDBT4->LostFocus = [this] {
            TDBT4->setText(TDBT4->text().toUpper());
            Label48->setText(TDBT4->text());
            Label78->setText(TDBT4->text());
        };
        TDBNL2->LostFocus = [this] {
            Label49->setText(TDBNL2->text());
            Label77->setText(TDBNL2->text());
        };
    }

    // ---- Heading of the declared-party and property sheets.
    auto cabecera = [](elastic::Elastic* c, const char* relacion, const char* hoja, const char* claves,
                       QLabel*& nif, QLabel*& ejercicio, QLabel*& actual, QLabel*& total, QPushButton*& atras,
                       QPushButton*& adelante, const char* nAtras, const char* nAdelante) {
        Rotulo(c, QStringLiteral("Modelo"), 240, 120, 900);
        Rotulo(c, QStringLiteral("347"), 240, 375, 1100, 500, true, 20);
        Rotulo(c, QStringLiteral("DECLARACION"), 1500, 160, 2200, 255, true);
        Rotulo(c, QStringLiteral("Declaración anual de operaciones con terceras personas"), 1500, 430, 5000);
        Rotulo(c, QString::fromUtf8(relacion), 1500, 700, 5000, 255, true);
        Rotulo(c, QString::fromUtf8(hoja), 1500, 1000, 6000, 255, true);
        // The property sheet passes null here, having no line of keys.
        if (claves) Rotulo(c, QString::fromLatin1(claves), 1500, 1260, 6000);
        Marco(c, QStringLiteral(" Datos de identificación de esta hoja"), 7000, 120, 5480, 1400);
        Rotulo(c, QStringLiteral("N.I.F. DEL DECLARANTE"), 7120, 400, 2000, 255, false, 7);
        // The labels and buttons go back through the reference parameters, so one function builds
        // the headings of both sheets and fills different members for each.
        nif = Rotulo(c, QString(), 7120, 700, 2000, 300, true);
        Rotulo(c, QStringLiteral("Ejercicio"), 9240, 400, 900, 255, false, 7);
        ejercicio = Rotulo(c, QString(), 9240, 700, 900, 300, true);
        Rotulo(c, QStringLiteral("Hoja nº"), 10260, 400, 2000, 255, false, 7);
        actual = Rotulo(c, QStringLiteral("1"), 10260, 700, 500, 300, true);
        actual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Rotulo(c, QStringLiteral("/"), 10800, 700, 150, 300, true);
        total = Rotulo(c, QStringLiteral("1"), 10990, 700, 500, 300, true);
        atras = ventana::Boton(c, QString::fromLatin1(nAtras), QStringLiteral("<<"), 10260, 1060, 600, 330);
        adelante = ventana::Boton(c, QString::fromLatin1(nAdelante), QStringLiteral(">>"), 10900, 1060, 600, 330);
        // Sheet 1 has none before it; from here on Hoja switches this button.
        atras->setEnabled(false);
    };
    cabecera(C1E2, "Relación de declarados", "HOJA COMUN PARA TODAS LAS OPERACIONES", "(CLAVES A, B, C, D, E, F Y G)",
             Label48, Label49, Label50, Label52, Command8, Command9, "Command8", "Command9");
    cabecera(C1E3, "Relación de inmuebles", "HOJA ANEXO. ARRENDAMIENTO DE LOCALES DE NEGOCIO", nullptr, Label78,
             Label77, Label76, Label74, Command10, Command11, "Command10", "Command11");
    // Rotulo gives its labels an empty name, so those with the sheet numbers are named here, where
    // Campo can find them.
    Label50->setObjectName(QStringLiteral("Label50"));
    Label52->setObjectName(QStringLiteral("Label52"));
    Label76->setObjectName(QStringLiteral("Label76"));
    Label74->setObjectName(QStringLiteral("Label74"));

    // ---- Declared-party rows, built row by row so that Tab runs along a row.
    for (int i = 0; i < 5; ++i) {
        auto* c = C1E2;
        const int top = kTopDeclarado + i * kPasoDeclarado;
        Marco(c, QStringLiteral(" Declarado %1").arg(i + 1), 120, top, 12360, kPasoDeclarado - 120);
        for (const TextoDeclarado& t : kTextosDeclarado) {
            inputs::TextBox* b = CajaFila(*this, c, t, top, i);
            // Only the position in the page is captured. The record is worked out on entry,
            // because it depends on the sheet shown at that moment.
            b->GotFocus = [this, i] { GotFocusDeclarado(i); };
            const Textos lista = t.lista;
            const char clase = t.clase;
            b->LostFocus = [this, b, lista, clase] {
                // Comes first because it may make the row a record, and the test on the next line
                // would otherwise refuse a new row. When it returns false the box has been emptied
                // and nothing is stored.
                if (clase == kNif && !AltaNif(b, false)) return;
                // A row past the last party has no place in the lists: its text stays in the box
                // alone, and the next NPag clears it.
                if (FilaDeclarado > D.NDeclarados) return;
                // An unfinished code is not stored: with one letter or none the record keeps the
                // country it had.
                if (clase == kPais && b->text().size() != 2) return;
                (D.*lista)[size_t(FilaDeclarado)] = b->text();
            };
        }
        for (const Numero& n : kNumerosDeclarado) {
            Rotulo(c, QString::fromUtf8(n.titulo), n.x, top + Titulo(1), n.anchoTitulo, kPie, false, 7);
            auto* b = new inputs::AmountBox(c);
            Importe(b);
            c->Place(b, n.x, top + Fila(1), n.ancho, kCaja);
            (this->*n.cajas)[i] = b;
        }
        Rotulo(c, QStringLiteral("Ejercicio"), 8080, top + Titulo(1), 900, kPie, false, 7);
        TDBNumber1[i] = new inputs::NumberBox(c);
        TDBNumber1[i]->setMaxLength(4);
        TDBNumber1[i]->SetNull();
        c->Place(TDBNumber1[i], 8080, top + Fila(1), 800, kCaja);
        elastic::SetHoldsText(TDBNumber1[i]);
        // The year box joins the list as an AmountBox, the type it derives from, so the four share
        // the handlers below.
        const std::pair<inputs::AmountBox*, Numeros> numeros[] = {
            {TDBN4[i], &Declaracion::ImporteOperaciones},
            {TDBN6[i], &Declaracion::ImporteMetalico},
            {TDBN7[i], &Declaracion::ImporteTransmisiones},
            {TDBNumber1[i], &Declaracion::EjercicioMetalico},
        };
        for (const auto& [b, lista] : numeros) {
            b->GotFocus = [this, i] { GotFocusDeclarado(i); };
            const bool total = lista == &Declaracion::ImporteOperaciones;
            // The copies b = b and lista = lista are needed because a C++17 lambda cannot capture
            // structured bindings directly.
            b->LostFocus = [this, b = b, lista = lista, total] {
                // An empty box is not stored as 0: the record keeps its earlier figure.
                if (FilaDeclarado <= D.NDeclarados && !b->ValueIsNull())
                    (D.*lista)[size_t(FilaDeclarado)] = b->Value();
                // Only the operations amount enters the sheet total, so the other three boxes skip
                // the recalculation.
                if (total) Calculo();
            };
        }
    }
    for (int i = 0; i < 5; ++i) {
        TDBN4[i]->setObjectName(Indice("TDBN4", i));
        TDBN6[i]->setObjectName(Indice("TDBN6", i));
        TDBN7[i]->setObjectName(Indice("TDBN7", i));
        TDBNumber1[i]->setObjectName(Indice("TDBNumber1", i));
    }
    {
        auto* c = C1E2;
        // Right below the fifth row: 1800 + 5 x 2000 = 11800.
        const int top = kTopDeclarado + 5 * kPasoDeclarado;
        Marco(c, QStringLiteral(" Total de la hoja"), 120, top, 12360, 900);
        Rotulo(c, QStringLiteral("Importe de las operaciones"), 240, top + 360, 2400);
        Label70 = Rotulo(c, QString(), 2700, top + 340, 2400, kCaja, true);
        Label70->setObjectName(QStringLiteral("Label70"));
        Label70->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label70->setFrameShape(QFrame::Box);
        Rotulo(c, QStringLiteral("Consigne en esta casilla la suma del importe de las operaciones de esta hoja "), 5400,
               top + 300, 6800, kPie, false, 7);
    }

    // ---- Property rows.
    for (int i = 0; i < 4; ++i) {
        auto* c = C1E3;
        const int top = kTopInmueble + i * kPasoInmueble;
        Marco(c, QStringLiteral(" Declarado %1").arg(i + 1), 120, top, 12360, kPasoInmueble - 120);
        // Adds one of the buttons that open the address window for this row. The array comes in by
        // reference so that the button can be kept in Command12, Command13 or Command14.
        auto direccion = [&](QPushButton* (&botones)[4], const char* nombre, int x, int linea) {
            QPushButton* b = ventana::Boton(c, Indice(nombre, i), QString(), x, top + Fila(linea), 240, kCaja);
            // Without focus of its own, a click does not pull the focus out of the box being
            // edited. The texts handed over below are read from the boxes, so they include what
            // has not been stored yet.
            b->setFocusPolicy(Qt::NoFocus);
            b->setToolTip(QStringLiteral("Datos del inmueble"));
            connect(b, &QPushButton::clicked, this, [this, i] {
                Form108::Abrir(i, TDBT13[i]->Text(), DireccionFila(i), vinculo_);
            });
            botones[i] = b;
        };
        for (const Texto<4>& t : kTextosInmueble) {
            inputs::TextBox* b = CajaFila(*this, c, t, top, i);
            b->GotFocus = [this, i] { GotFocusInmueble(i); };
            // Captures the pointer to the member array, not the box: LostFocusInmueble recognises
            // the field by the address of its array.
            b->LostFocus = [this, m = t.cajas, i] { LostFocusInmueble(this->*m, i); };
            // The amount is no text box and has no entry in the table, so it is created when the
            // field that follows it on screen is reached. Tab then runs from the name to the
            // amount and on to the cadastral reference.
            if (t.cajas == &Form97::TDBT16) {
                Rotulo(c, QStringLiteral("Importe de la operación"), 8080, top + Titulo(0), 2000, kPie, false, 7);
                TDBN5[i] = new inputs::AmountBox(c);
                Importe(TDBN5[i]);
                TDBN5[i]->setObjectName(Indice("TDBN5", i));
                c->Place(TDBN5[i], 8080, top + Fila(0), 2000, kCaja);
                TDBN5[i]->GotFocus = [this, i] { GotFocusInmueble(i); };
                TDBN5[i]->LostFocus = [this, i] { TDBN5_LostFocus(i); };
                QWidget::setTabOrder(TDBT15[i], TDBN5[i]);
                QWidget::setTabOrder(TDBN5[i], b);
            }
            if (t.cajas == &Form97::TDBT19) direccion(Command12, "Command12", t.x + t.ancho + 20, t.linea);
            if (t.cajas == &Form97::TDBT18) direccion(Command13, "Command13", t.x + t.ancho + 20, t.linea);
            if (t.cajas == &Form97::TDBT33) direccion(Command14, "Command14", t.x + t.ancho + 20, t.linea);
        }
    }
    // Tested only once, here: Borrador and Presentar have to be set before the window is built for
    // these buttons to be enabled.
    Command1->setEnabled(bool(Borrador));
    Command4[0]->setEnabled(bool(Presentar));
    Command4[1]->setEnabled(bool(Presentar));
    connect(Command1, &QPushButton::clicked, this, &Form97::Command1_Click);
    // The index tells Presentar which button was pressed, 0 for the official form and 1 for the
    // electronic filing.
    for (int i : {0, 1})
        connect(Command4[i], &QPushButton::clicked, this, [this, i] {
            // The file and the official form would carry the parties and
            // figures of the other year or company.
            if (Presentar && !window::isBusy(this) && !Cerrada()) Presentar(*this, i);
        });
    connect(Command2, &QPushButton::clicked, this, &Form97::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(Command5, &QPushButton::clicked, this, &Form97::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form97::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form97::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Form97::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Form97::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Form97::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &Form97::Command11_Click);
    // The callback captures no window. It looks for a loaded Form97 when the address is accepted,
    // so one accepted after this window is gone is ignored.
    Form108::Aceptar = [](int fila, const DireccionInmueble& d) {
        if (forms::isLoaded<Form97>()) forms::form<Form97>().PonDireccion(fila, d);
    };
    // Follows the focus across the application, so a box reached with Tab scrolls into view;
    // Muestra discards what lies outside the sheets.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) { Muestra(ahora); });
    // Brought forward after a switch, the return of another year or company
    // closes and says so: it never shows what is no longer open.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return vinculo::Cerrar(this); });
    // The viewport gets its size first, then the summary becomes the sheet on show.
    Dimensiona();
    Command5_Click();
}

void Form97::Muestra(QWidget* caja) {
    // The focus can be null, when the application loses it, or belong to another window or to the
    // buttons; none of these should scroll the sheets.
    if (!caja || !Picture1->isAncestorOf(caja)) return;
    // Measured from the viewport's top, so a negative top means hidden above. With a viewport 600
    // high, a margin of 8 and a box whose bottom is at 650, the bar moves on by 650 - 600 + 8 =
    // 58. The scroll bar itself keeps the value within its range.
    const QRect r(caja->mapTo(Picture1, QPoint(0, 0)), caja->size());
    const int margen = window::ToPixels(120);
    if (r.top() < 0) VScroll1->setValue(VScroll1->value() + r.top() - margen);
    else if (r.bottom() > Picture1->height())
        VScroll1->setValue(VScroll1->value() + r.bottom() - Picture1->height() + margen);
}

// Wheel turns that no child has taken reach the window and are passed to the scroll bar, which
// moves the sheets.
void Form97::wheelEvent(QWheelEvent* e) { QApplication::sendEvent(VScroll1, e); }

void Form97::Dimensiona() {
    // The viewport starts right of the buttons (one and a half of their
    // width) and reaches down to four times its top above the foot of the
    // work area; the scroll bar covers the part of the sheets below it. A
    // window cut to a small screen is narrower than that: the viewport then
    // moves left, up to the buttons, so that the sheet and its scroll bar
    // stay inside the window, and only where even that is too narrow is the
    // sheet cut on its right.
    const int top = window::ToPixels(240);
    const int barra = VScroll1->sizeHint().width();
    const int botones = qMax(Label1->geometry().right(), Command1->geometry().right()) + 1 + window::ToPixels(60);
    const int left = qMax(botones, qMin(window::ToPixels(2903), width() - barra - C1E2->width()));
    const QScreen* pantalla = screen();
    // With a work area 1000 high and top at 16 this gives 936. In a window 700 high, 16 + 936
    // would pass its foot, so the test below cuts it to 700 - 32 = 668, and the viewport ends at
    // 684.
    int alto = (pantalla ? pantalla->availableGeometry().height() : height()) - 4 * top;
    // Measured by the work area, the sheet of a window shorter than it (at
    // its designed size, or not maximised) ends below the window's foot,
    // where its last rows and the scroll bar's lower arrow can never be
    // reached: there it ends as far above the window's foot as it starts
    // below its top.
    if (top + alto > height()) alto = height() - 2 * top;
    alto = qMax(1, alto);
    const int ancho = qMax(1, qMin(C1E2->width(), width() - left - barra));
    Picture1->setGeometry(left, top, ancho, alto);
    VScroll1->setGeometry(left + ancho, top, barra, alto);
    // The range is the part of the sheet that does not fit: a sheet of 1050 in a viewport of 668
    // scrolls by 382 at most, and one that fits does not scroll.
    VScroll1->setMaximum(qMax(0, C1E2->height() - alto));
    // Repeated here because valueChanged is emitted only when the value really changes, and a new
    // size may leave it the same.
    for (QWidget* h : {C1E1, C1E2, C1E3}) h->move(0, -VScroll1->value());
}

void Form97::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A resize can arrive while the constructor is still running. VScroll1 is created after the
    // buttons and the three sheets, so once it exists Dimensiona has what it measures.
    if (VScroll1) Dimensiona();
}

void Form97::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Measured again on showing, when the window has its screen and its real size.
    Dimensiona();
}

// Serves both sheets and tells them apart by the label, so it must be given Label50 or Label76.
// Forward stays enabled even on the last sheet because Siguiente decides there whether a further
// one may open. The text may briefly be 0, when a caller is about to step forward to sheet 1.
void Form97::Hoja(QLabel* actual, const QString& texto) {
    actual->setText(texto);
    QPushButton* atras = actual == Label50 ? Command8 : Command10;
    QPushButton* adelante = actual == Label50 ? Command9 : Command11;
    atras->setEnabled(texto != u"1");
    adelante->setEnabled(true);
}

// Empties only the boxes; the records in D stay as they are.
void Form97::Limpiar() {
    for (int i = 0; i < 5; ++i) {
        for (const TextoDeclarado& t : kTextosDeclarado) (this->*t.cajas)[i]->clear();
        // The cast gives the list a single element type, since TDBNumber1 holds NumberBox
        // pointers.
        for (inputs::AmountBox* b : {TDBN4[i], TDBN6[i], TDBN7[i], static_cast<inputs::AmountBox*>(TDBNumber1[i])})
            b->SetNull();
    }
    Label70->clear();
}

void Form97::LimpiarIm() {
    for (int i = 0; i < 4; ++i) {
        for (const Texto<4>& t : kTextosInmueble) (this->*t.cajas)[i]->clear();
        TDBN5[i]->SetNull();
    }
}

// i is the row on the page and k the record in D. The caller must have checked k against
// NDeclarados, as the lists are indexed here without a test.
void Form97::Declarado(int i, size_t k) {
    for (const TextoDeclarado& t : kTextosDeclarado) (this->*t.cajas)[i]->setText((D.*t.lista)[k]);
    TDBN4[i]->SetValue(D.ImporteOperaciones[k]);
    TDBN6[i]->SetValue(D.ImporteMetalico[k]);
    TDBN7[i]->SetValue(D.ImporteTransmisiones[k]);
    TDBNumber1[i]->SetValue(D.EjercicioMetalico[k]);
}

void Form97::Inmueble(int i, size_t k) {
    for (const Texto<4>& t : kTextosInmueble) (this->*t.cajas)[i]->setText((D.*t.lista)[k]);
    TDBN5[i]->SetValue(D.ImporteIm[k]);
}

void Form97::NPag() {
    try {
        // Cleared first, so that on a last sheet with fewer parties than rows the remaining rows
        // do not keep those of the sheet before.
        Limpiar();
        const int p = Entero(Label50);
        for (int i = 0; i < 5; ++i) {
            const int k = modelo347::FilaDeclarado(p, i);
            // The last record has the number NDeclarados itself, hence the test includes it.
            if (k <= D.NDeclarados) Declarado(i, size_t(k));
        }
        // The sheet total is the sum of the boxes now on show, so it changes with every page.
        Calculo();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// Works as NPag does but without Calculo: the property sheet has no total of its own, and paging
// does not alter the summary.
void Form97::NPagIm() {
    try {
        LimpiarIm();
        const int q = Entero(Label76);
        for (int i = 0; i < 4; ++i) {
            const int k = modelo347::FilaInmueble(q, i);
            if (k <= D.NInmuebles) Inmueble(i, size_t(k));
        }
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// Works from two sources: the sheet total adds the amount boxes on show, while the summary comes
// from the records in D. An amount typed in a row that is no record yet therefore counts in
// Label70 but not in the summary. If the computation fails, the error is shown and the summary
// boxes are left untouched.
void Form97::Calculo() {
    std::vector<std::optional<double>> cajas;
    // Empty boxes are passed on as missing rather than as 0.
    for (inputs::AmountBox* b : TDBN4) cajas.push_back(b->ValueIsNull() ? std::nullopt : std::optional(b->Value()));
    modelo347::Resumen r;
    try {
        Label70->setText(fmt::formatNumber(modelo347::TotalHoja(cajas), QStringLiteral("Standard")));
        r = modelo347::Calculo(D);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    TDBText11->setText(r.TDBText11);
    Pon(TDBN3[1], r.TDBN3_1);
    TDBText17->setText(r.TDBText17);
    Pon(TDBN3[2], r.TDBN3_2);
}

void Form97::CerrarDireccion() {
    if (forms::isLoaded<Form108>()) forms::form<Form108>().close();
}

void Form97::closeEvent(QCloseEvent* e) {
    // The address window works on a row of this one and must not outlive it.
    CerrarDireccion();
    QWidget::closeEvent(e);
}

void Form97::LlenarMod347(const QDate& Fecha1, const QDate& Fecha2, double Lim) {
    // An address window still open would point to a row whose property may be replaced below.
    CerrarDireccion();
    vinculo_.Tomar();
    ventana::ConReloj(this, [&] {
        Limpiar();
        FilaDeclarado = 0;
        // Emptied before the year is opened, so if that fails the parties of an earlier filling do
        // not remain in D.
        D.VaciarDeclarados();
        if (D.TomarInmuebles(Module1::CarpetaEmpresa, Ejercicio)) {
            // Another return's properties: its sheets from the first, its
            // count and total in the summary.
            LimpiarIm();
            Hoja(Label76, QStringLiteral("1"));
            Label74->setText(QStringLiteral("1"));
            FilaInmueble = 0;
            // The property figures are written at once because the steps below can return early,
            // without reaching a recalculation.
            const modelo347::Resumen r = modelo347::Calculo(D);
            TDBText17->setText(r.TDBText17);
            Pon(TDBN3[2], r.TDBN3_2);
        }
        db::Connection c;
        if (Module1::AbrirEjercicio(c) != 1) return;
        const modelo347::Recogida r = modelo347::LlenarMod347(c, Fecha1, Fecha2, Lim, D);
        if (D.NDeclarados == 0) return;
        Label52->setText(QString::number(modelo347::Hojas(D.NDeclarados, modelo347::kFilasDeclarados)));
        // Set to 0 so that the forward step below lands on sheet 1 and loads it: with 0 of 3,
        // Siguiente finds the two labels different, moves to 1 and calls NPag.
        Hoja(Label50, QStringLiteral("0"));
        TDBText11->setText(QString::number(D.NDeclarados));
        TDBN3[1]->SetValue(r.total);
        Command9_Click();
        if (r.conNifEmpresa) TDBT4->setText(r.nifEmpresa);
    });
}

void Form97::Command5_Click() {
    C1E2->hide();
    C1E3->hide();
    // The sheets share one scroll bar, so each change of sheet returns to the top.
    VScroll1->setValue(0);
    C1E1->show();
}

void Form97::Command6_Click() {
    C1E1->hide();
    C1E3->hide();
    VScroll1->setValue(0);
    C1E2->show();
    // Copied again on entry because a number or year set from code, as LlenarMod347 does with the
    // tax number, does not pass through LostFocus.
    Label48->setText(TDBT4->text());
    Label49->setText(TDBNL2->text());
}

void Form97::Command7_Click() {
    C1E1->hide();
    C1E2->hide();
    VScroll1->setValue(0);
    C1E3->show();
    Label78->setText(TDBT4->text());
    Label77->setText(TDBNL2->text());
}

// The sheet number changes before pagina runs, because NPag and NPagIm read it from the label to
// choose their records.
void Form97::Atras(QLabel* actual, void (Form97::*pagina)()) {
    if (actual->text() == u"1") return;
    Hoja(actual, QString::number(Entero(actual) - 1));
    (this->*pagina)();
    VScroll1->setValue(0);
}

void Form97::Siguiente(QLabel* actual, QLabel* total, int filas, int cuenta, void (Form97::*pagina)()) {
    const int p = Entero(actual), n = Entero(total);
    // With 5 rows a sheet and 2 of 2 on show, 10 parties pass the test 10 > 5 x 2 - 1 and open an
    // empty sheet 3 of 3. With 9 there is still a free row, so the number stays and the same sheet
    // is only reloaded. Before the last sheet it just moves on.
    if (actual->text() != total->text()) {
        Hoja(actual, QString::number(p + 1));
    } else if (cuenta > filas * p - 1) {
        // The last sheet is full: one more, empty, for a further row.
        Hoja(actual, QString::number(p + 1));
        total->setText(QString::number(n + 1));
    }
    (this->*pagina)();
    VScroll1->setValue(0);
}

void Form97::Command8_Click() { Atras(Label50, &Form97::NPag); }
void Form97::Command9_Click() { Siguiente(Label50, Label52, modelo347::kFilasDeclarados, D.NDeclarados, &Form97::NPag); }
void Form97::Command10_Click() { Atras(Label76, &Form97::NPagIm); }
void Form97::Command11_Click() { Siguiente(Label76, Label74, modelo347::kFilasInmuebles, D.NInmuebles, &Form97::NPagIm); }

// Goes to sheet p by standing on p - 1 and stepping forward, so the rules of Siguiente apply: p
// must be within the total in Label52, or one beyond it when the last sheet is full. Otherwise it
// stays on p - 1.
void Form97::IrAHoja(int p) {
    Hoja(Label50, QString::number(p - 1));
    Command6_Click();
    Command9_Click();
}

// The same step for the properties, against the total in Label74.
void Form97::IrAHojaIm(int p) {
    Hoja(Label76, QString::number(p - 1));
    Command7_Click();
    Command11_Click();
}

// True tells the caller to stop; the draft and the filing go ahead only on false.
bool Form97::Cerrada() { return vinculo_.PuestaAlDia([this] { return vinculo::Cerrar(this); }); }

void Form97::Command1_Click() {
    // The draft is headed with the open company's name.
    if (Borrador && !window::isBusy(this) && !Cerrada()) Borrador(*this);
}

void Form97::Command2_Click() { help::ShowHelp(QString::fromLatin1(help::kHelpEmp), 1660); }

// Turns the sheet and the row into a record number once, on entry. What is stored on leaving uses
// this number and not the sheet label, so it goes to the record where the editing began.
void Form97::GotFocusDeclarado(int Index) { FilaDeclarado = modelo347::FilaDeclarado(Entero(Label50), Index); }

void Form97::GotFocusInmueble(int Index) { FilaInmueble = modelo347::FilaInmueble(Entero(Label76), Index); }

// Offers the number in the box to D, which may make the row a record, and returns whether the
// caller may store it. EnBlanco is the only refusal: the user is told not to leave blank records,
// the box is emptied and the focus goes back to it.
bool Form97::AltaNif(inputs::TextBox* caja, bool inmueble) {
    const int fila = inmueble ? FilaInmueble : FilaDeclarado;
    const modelo347::Alta a =
        inmueble ? modelo347::AltaInmueble(D, fila, caja->text()) : modelo347::AltaDeclarado(D, fila, caja->text());
    if (a != modelo347::Alta::EnBlanco) return true;
    msgbox::MsgBox(QStringLiteral("Por favor no deje registros en blanco."), msgbox::vbInformation);
    caja->clear();
    // Queued because this runs while the focus is on its way to another widget; set at once, it
    // could be overridden by the move in progress. With the box as context, the call is dropped if
    // the box is destroyed first.
    QMetaObject::invokeMethod(caja, [caja] { caja->setFocus(); }, Qt::QueuedConnection);
    return false;
}

void Form97::LostFocusInmueble(inputs::TextBox* const (&cajas)[4], int Index) {
    inputs::TextBox* b = cajas[Index];
    // The field is recognised by the address of its array: only the two tax numbers go through
    // AltaNif before being stored.
    const bool nif = &cajas == &TDBT13 || &cajas == &TDBT14;
    if (nif && !AltaNif(b, true)) return;
    // As with the parties, a row beyond the last property is not stored and lives only in its
    // boxes.
    if (FilaInmueble > D.NInmuebles) return;
    // Finds the table entry whose array is the one passed in, and with it the list that takes the
    // text.
    for (const Texto<4>& t : kTextosInmueble)
        if (&(this->*t.cajas) == &cajas) (D.*t.lista)[size_t(FilaInmueble)] = b->text();
}

void Form97::TDBN5_LostFocus(int Index) {
    // An emptied amount leaves the stored one as it was; Calculo runs in both cases.
    if (FilaInmueble <= D.NInmuebles && !TDBN5[Index]->ValueIsNull())
        D.ImporteIm[size_t(FilaInmueble)] = TDBN5[Index]->Value();
    Calculo();
}

// Taken from the boxes and not from D, so it also works for a row that is not yet a property.
DireccionInmueble Form97::DireccionFila(int i) const {
    DireccionInmueble d;
    d.Situacion = TDBT17[i]->Text();
    d.TipoVia = TDBT19[i]->Text();
    d.NombreVia = TDBT20[i]->Text();
    d.TipoNumeracion = TDBT21[i]->Text();
    d.NumeroCasa = TDBT22[i]->Text();
    d.Calificador = TDBT23[i]->Text();
    d.Bloque = TDBT24[i]->Text();
    d.Portal = TDBT26[i]->Text();
    d.Escalera = TDBT27[i]->Text();
    d.Planta = TDBT28[i]->Text();
    d.Puerta = TDBT29[i]->Text();
    d.Complemento = TDBT30[i]->Text();
    d.Localidad = TDBT31[i]->Text();
    d.Municipio = TDBT18[i]->Text();
    d.CodMunicipio = TDBT32[i]->Text();
    d.Provincia = TDBT33[i]->Text();
    d.CodProvincia = TDBT34[i]->Text();
    d.CodPostal = TDBT35[i]->Text();
    return d;
}

void Form97::PonDireccion(int fila, const DireccionInmueble& d) {
    // The row is a position on the sheet now shown, 0 to 3; other values are ignored.
    if (fila < 0 || fila > 3) return;
    // The situation code is replaced only when a new one was given, while the fields below are
    // overwritten even with an empty text.
    if (!d.Situacion.isEmpty()) TDBT17[fila]->SetText(d.Situacion);
    const std::pair<inputs::TextBox* (Form97::*)[4], const QString*> cajas[] = {
        {&Form97::TDBT19, &d.TipoVia},      {&Form97::TDBT20, &d.NombreVia},     {&Form97::TDBT21, &d.TipoNumeracion},
        {&Form97::TDBT22, &d.NumeroCasa},   {&Form97::TDBT23, &d.Calificador},   {&Form97::TDBT24, &d.Bloque},
        {&Form97::TDBT26, &d.Portal},       {&Form97::TDBT27, &d.Escalera},      {&Form97::TDBT28, &d.Planta},
        {&Form97::TDBT29, &d.Puerta},       {&Form97::TDBT30, &d.Complemento},   {&Form97::TDBT31, &d.Localidad},
        {&Form97::TDBT18, &d.Municipio},    {&Form97::TDBT32, &d.CodMunicipio},  {&Form97::TDBT33, &d.Provincia},
        {&Form97::TDBT34, &d.CodProvincia}, {&Form97::TDBT35, &d.CodPostal},
    };
    // Setting a text from code does not run the LostFocus handlers, so the boxes are stored
    // explicitly by the calls that follow.
    for (const auto& [c, v] : cajas) (this->*c)[fila]->SetText(*v);
    // Stored as leaving the boxes stores them, the tenant's NIF first: it
    // may make the row a property.
    TDBT13_GotFocus(fila);
    TDBT13_LostFocus(fila);
    TDBT17_LostFocus(fila);
    // If the row is still no property after the tenant's number, this loop stores nothing and the
    // address stays in the boxes only.
    for (const auto& [c, v] : cajas) LostFocusInmueble(this->*c, fila);
}

// Copies the summary as it stands on screen, typed changes included. An empty number or amount
// leaves its field as HojaResumen starts it, so missing and zero remain distinct from what the
// boxes hold.
modelo347::HojaResumen Form97::LeerResumen() const {
    modelo347::HojaResumen h;
    if (!TDBNL2->ValueIsNull()) h.TDBNL2 = int(TDBNL2->IntValue());
    h.TDBT4 = TDBT4->Text();
    // The constructor makes no box for index 3, hence the test before reading.
    for (int i = 0; i < 6; ++i)
        if (TDBT5[i]) h.TDBT5[i] = TDBT5[i]->Text();
    for (int i = 0; i < 5; ++i) h.TDBT3[i] = TDBT3[i]->Text();
    h.TDBText8 = TDBText8[0]->Text();
    h.TDBText11 = TDBText11->Text();
    h.TDBText17 = TDBText17->Text();
    if (!TDBN3[1]->ValueIsNull()) h.TDBN3_1 = TDBN3[1]->Value();
    if (!TDBN3[2]->ValueIsNull()) h.TDBN3_2 = TDBN3[2]->Value();
    return h;
}

// Looks the widget up by its object name, for example TDBT13(2) for the tenant's number in the
// third row; the result is null when no widget has that name.
QWidget* Form97::Campo(const QString& nombre) const { return findChild<QWidget*>(nombre); }
