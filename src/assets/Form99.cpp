/*
 * Shows the fixed-asset register in a grid, narrowed by a set of filters, and lets the user add,
 * change, delete, depreciate, export and print its elements. The constructor builds the widgets,
 * then fills the subaccount and location lists, and last the grid. A press on a row stores it in
 * Fila, Cargar copies that row into the edit panel, and the button handlers check the panel, write
 * to the database and then bring the grid into line. Actions that write to the database first call
 * alDia() and stop if it returns true, because the window has then just been refilled. Each
 * visible subaccount list has a hidden twin with the account numbers, and the two must keep the
 * same index.
 */
#include "assets/Form99.h"

#include "accounts/Form73.h"
#include "assets/Amortizacion.h"
#include "assets/Form100.h"
#include "assets/Form101.h"
#include "assets/ImpresionInventario.h"
#include "assets/Inventario.h"
#include "platform/db.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Controles.h"
#include "shell/FORM90.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/CamposPropios.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <iterator>
#include <vector>

using namespace assets;
using controles::Coloca;

namespace {

const QString kCerrado =
    QStringLiteral("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio.");

void info(const QString& t) { msgbox::MsgBox(t, msgbox::vbInformation); }

// The second button, No, is the default, so pressing Enter without reading declines. The deletions
// and the overrides of program-kept values rely on this.
bool pregunta(const QString& t) {
    return msgbox::MsgBox(t, msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) == msgbox::vbYes;
}

constexpr auto lista = &controles::Lista;

constexpr auto oculta = &controles::Oculta;

inputs::DateBox* fecha(elastic::Elastic* c, const char* nombre, int x, int y, int w = 1300) {
    auto* d = new inputs::DateBox(c);
    d->setObjectName(QString::fromLatin1(nombre));
    d->SetDisplayFormat(QStringLiteral("dd/MM/yy"));
    c->Place(d, x, y, w, 315);
    return d;
}

QRadioButton* opcion(elastic::Elastic* c, const char* nombre, const char* texto, int x, int y, int w) {
    return Coloca<QRadioButton>(c, nombre, QString::fromUtf8(texto), x, y, w, 255);
}

// Gives an empty string when nothing is selected, so callers can treat "no choice" and "blank item
// chosen" alike.
QString texto(const QComboBox* c) { return c->currentIndex() < 0 ? QString() : c->currentText(); }

// Needs an exact match, case included. Empty or unknown text clears the selection instead of
// leaving the previous element's value in place, and the result tells whether something was found.
bool elige(QComboBox* c, const QString& t) {
    const int i = t.isEmpty() ? -1 : c->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
    c->setCurrentIndex(i);
    return i >= 0;
}

// A grid amount as the panel's fields take it: the plain number with the
// separator in force, no thousands.
QString llano(const QString& celda) {
    // A blank cell stays blank; without this test the field could show a zero that nobody entered.
    if (celda.trimmed().isEmpty()) return QString();
    // The 'g' form drops trailing zeros: a cell read as 1234.5 becomes "1234.5", and then "1234,5"
    // when the comma is the separator in force.
    QString s = QString::number(fmt::parseNumber(celda), 'g', 15);
    if (!inputs::PuntoDecimal()) s.replace(u'.', u',');
    return s;
}

// An empty box becomes a null QDate, the form in which the filter, the checks and the stored
// element receive "no date".
QDate fechaDe(const inputs::DateBox* d) { return d->ValueIsNull() ? QDate() : d->Value(); }

// Empty when Form1 is not loaded, so printing can go on without a company name.
QString empresa() { return forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString(); }

}  // namespace

// The order matters: fields must exist before the signal handlers and orden_ refer to them, and
// the fills come last because they write into the finished lists and grid.
Form99::Form99(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Inventario]"));
    C1Elastic1 = ventana::Contenedor(this, 15360, 10260);
    C1Elastic2 = ventana::Banda(C1Elastic1, QStringLiteral("Inventario y Amortizaciones"), 120, 120, 4200, 600);
    C1Elastic2->setObjectName(QStringLiteral("C1Elastic2"));
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("Realizar amortizaciones"), 420,
                              900, 3600, 420);

    // Filters.
    C1Elastic3 = new elastic::Elastic(C1Elastic1);
    C1Elastic3->setObjectName(QStringLiteral("C1Elastic3"));
    C1Elastic3->SetDesignSize(10800, 1680);
    C1Elastic1->Place(C1Elastic3, 4440, 60, 10800, 1680);
    // The two panels a point below the window font.
    const double panel = std::max(1.0, elastic::Elastic::WindowFontSize() - 1);
    C1Elastic3->SetWindowFont(QStringLiteral("Arial"), panel);
    elastic::Elastic* f = C1Elastic3;
    ventana::Etiqueta(f, QStringLiteral("Label1"), QStringLiteral(" Ver"), 0, 0, 1200, 240, true);
    Option1 = opcion(f, "Option1", "Todos", 120, 240, 1500);
    Option2 = opcion(f, "Option2", "Dados de baja", 1700, 240, 1800);
    Option3 = opcion(f, "Option3", "No dados de baja", 3600, 240, 2100);
    Option7 = opcion(f, "Option7", "Amortizables", 120, 510, 1500);
    Option8 = opcion(f, "Option8", "No Amortizables", 1700, 510, 1800);
    Option9 = opcion(f, "Option9", "Amortizados", 3600, 510, 1700);
    Option10 = opcion(f, "Option10", "No Amortizados", 5400, 510, 1900);
    Option6 = opcion(f, "Option6", "Con localización en", 120, 780, 2300);
    // Starts empty; LlenarLocalizacion fills it together with Combo6, from the same centres.
    Combo9 = lista(f, "Combo9", {}, 2500, 750, 4800);
    Option4 = opcion(f, "Option4", "Con amortización en el ejercicio", 120, 1080, 3400);
    Option5 = opcion(f, "Option5", "Sin amortización en el ejercicio", 3600, 1080, 3700);
    Option11 = opcion(f, "Option11", "Adquiridos entre fechas", 120, 1370, 2300);
    Date5 = fecha(f, "Date5", 2500, 1340);
    Date6 = fecha(f, "Date6", 3900, 1340);
    Command8 = Coloca<QPushButton>(f, "Command8", QStringLiteral("Ver"), 8400, 1000, 1800, 420);

    // The grid.
    VSF1 = new DataGrid(C1Elastic1);
    VSF1->setObjectName(QStringLiteral("VSF1"));
    C1Elastic1->Place(VSF1, 120, 1860, 15120, 5040);
    VSF1->setCols(kColsInv);
    VSF1->setFixedRows(1);
    VSF1->setFixedCols(0);
    VSF1->setRows(1);
    {
        // Titles, widths and alignments are three parallel arrays indexed by grid column. Adding
        // or moving a column means changing all three, the column constants and kColsInv together.
        const char* titulos[kColsInv] = {"Nº Elem.",   "Nombre",       "Naturaleza",   "Fecha adq.",
                                         "Importe",    "Fra / Proveedor", "Localización", "Fecha Baja",
                                         "Causa Baja", "Amortizable",  "Porcentaje",   "Fin Amortiz.",
                                         "Ultima Amort.", "Amortizado", "Subcta. de amortización",
                                         "Subcta. de dotación", "NCuenta1", "NCuenta2"};
        const int anchos[kColsInv] = {1035, 2490, 1065, 1080, 1245, 2610, 2490, 1200, 1290,
                                      990,  855,  1200, 1200, 1245, 3510, 3510, 915,  915};
        const int L = DataGrid::flexAlignLeftCenter, C = DataGrid::flexAlignCenterCenter,
                  R = DataGrid::flexAlignRightCenter, G = DataGrid::flexAlignGeneral;
        const int alineacion[kColsInv] = {L, L, L, C, R, L, L, C, L, C, C, C, C, R, L, L, G, G};
        for (int c = 0; c < kColsInv; ++c) {
            VSF1->setTextMatrix(0, c, QString::fromUtf8(titulos[c]));
            VSF1->setColAlignment(c, alineacion[c]);
            VSF1->setColWidth(c, anchos[c]);
        }
        VSF1->setColFormat(iNumero, QStringLiteral("0000000#"));
        for (int c : {iFechaAdq, iFechaBaja, iFinAmort, iUltimaAmort}) VSF1->setColFormat(c, QStringLiteral("Short Date"));
        VSF1->setColFormat(iPorcentaje, QStringLiteral("0.#0"));
        // The two hidden columns carry the subaccount numbers. Cargar needs them to select the
        // right accounts, since the visible columns hold names.
        VSF1->setColHidden(iNCuenta1, true);
        VSF1->setColHidden(iNCuenta2, true);
    }
    VSF1->setBackColorFixed(QColor(0, 128, 192));
    VSF1->setForeColorFixed(Qt::white);
    VSF1->setBackColorAlternate(QColor(203, 228, 228));
    VSF1->setRowHeight(0, std::max(VSF1->RowHeight(0), 250));
    VSF1->setSelectByRow(true);
    VSF1->setSortOnHeadingClick(true);
    VSF1->setEditable(true);
    QFont fg = VSF1->font();
    fg.setFamily(QStringLiteral("Arial Narrow"));
    fg.setPointSizeF(9);
    VSF1->setFont(fg);

    // The edit panel.
    C1Elastic4 = new elastic::Elastic(C1Elastic1);
    C1Elastic4->setObjectName(QStringLiteral("C1Elastic4"));
    C1Elastic4->SetDesignSize(15120, 2220);
    C1Elastic1->Place(C1Elastic4, 120, 7020, 15120, 2220);
    C1Elastic4->SetWindowFont(QStringLiteral("Arial"), panel);
    elastic::Elastic* e = C1Elastic4;
    auto rotulo = [&](const char* n, const char* t, int x, int y, int w) {
        ventana::Etiqueta(e, QString::fromLatin1(n), QString::fromUtf8(t), x, y, w);
    };
    // A largo of 0 sets no length limit; the numeric boxes use it and are restricted by key
    // filtering instead.
    auto caja = [&](const char* n, int x, int y, int w, int largo) {
        inputs::TextBox* t = ventana::Caja(e, QString::fromLatin1(n), x, y, w);
        if (largo) t->SetMaxLength(largo);
        return t;
    };
    rotulo("Label2", "Nº Elemento", 60, 60, 1150);
    // Holds the number of the element loaded for a change. Its text is also the flag for
    // "something is loaded": panelDe sets cargado when it is not empty.
    Label16 = new QLabel(e);
    Label16->setObjectName(QStringLiteral("Label16"));
    Label16->setAutoFillBackground(true);
    Label16->setFrameShape(QFrame::StyledPanel);
    Label16->setBackgroundRole(QPalette::Base);
    e->Place(Label16, 60, 300, 1150, 315);
    rotulo("Label3", "Nombre", 1290, 60, 3200);
    Text1 = caja("Text1", 1290, 300, 3200, 35);
    rotulo("Label4", "Naturaleza", 4570, 60, 1300);
    // The item texts are data, not just captions: elementoDe stores the chosen text and Cargar
    // finds it again by exact match. Rewording one would leave elements already stored with the
    // old text unselected on load. The same holds for the causes in Combo2.
    Combo1 = lista(e, "Combo1", {"Material", "Inmaterial"}, 4570, 300, 1300);
    rotulo("Label5", "Fecha adquis.", 5950, 60, 1300);
    Date1 = fecha(e, "Date1", 5950, 300);
    rotulo("Label6", "Importe", 7330, 60, 1500);
    Text2 = caja("Text2", 7330, 300, 1500, 0);
    rotulo("Label7", "Fra / Proveedor", 8910, 60, 3200);
    Text3 = caja("Text3", 8910, 300, 3200, 35);
    rotulo("Label8", "Localización", 12190, 60, 2870);
    Combo6 = lista(e, "Combo6", {}, 12190, 300, 2870);
    rotulo("Label9", "Fecha Baja", 60, 780, 1300);
    Date2 = fecha(e, "Date2", 60, 1020);
    rotulo("Label10", "Causa", 1440, 780, 1500);
    Combo2 = lista(e, "Combo2", {"Transmisión", "Pérdida", "Deterioro", "Obsoleto", "Otros"}, 1440, 1020, 1500);
    rotulo("Label11", "Amortizable", 3020, 780, 1100);
    // "SI" and "NO" are compared literally in elementoDe, ElegirAmortizable and Contabilizar, so
    // these texts must change together with those tests.
    Combo5 = lista(e, "Combo5", {"SI", "NO"}, 3020, 1020, 1100);
    rotulo("Label12", "Porcentaje", 4200, 780, 1100);
    Text5 = caja("Text5", 4200, 1020, 1100, 0);
    rotulo("Label14", "Fin Amortiz.", 5380, 780, 1300);
    Date3 = fecha(e, "Date3", 5380, 1020);
    rotulo("Label15", "Ultima Amort.", 6760, 780, 1300);
    Date4 = fecha(e, "Date4", 6760, 1020);
    rotulo("Label17", "Amortizado", 8140, 780, 1500);
    Text6 = caja("Text6", 8140, 1020, 1500, 0);
    rotulo("Label18", "Subcuenta de amortización", 60, 1500, 5000);
    Combo3 = lista(e, "Combo3", {}, 60, 1740, 5000);
    rotulo("Label19", "Subcuenta de dotación", 5140, 1500, 5000);
    Combo4 = lista(e, "Combo4", {}, 5140, 1740, 5000);
    // Combo7 and Combo8 hold the account numbers for the names in Combo3 and Combo4. Entry i of
    // one belongs to entry i of the other, so an index set on one side must be set on the other.
    Combo7 = oculta(this, "Combo7");
    Combo8 = oculta(this, "Combo8");
    // Label13 and Label21 are hidden copies of the last depreciation date and the depreciated
    // amount as loaded. Command3_Click compares the fields with them to notice a manual change.
    Label13 = new QLabel(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->hide();
    Label21 = new QLabel(this);
    Label21->setObjectName(QStringLiteral("Label21"));
    Label21->hide();

    const char* botones[6][2] = {{"Command2", "&Añadir"},   {"Command3", "&Modificar"}, {"Command4", "&Eliminar"},
                                 {"Command5", "&Imprimir"}, {"Command6", "Ay&uda"},     {"Command7", "&Salir"}};
    // Pointers to the members, so that the loop below can both create the buttons and store them
    // in Command2 to Command7.
    QPushButton** destino[6] = {&Command2, &Command3, &Command4, &Command5, &Command6, &Command7};
    for (int i = 0; i < 6; ++i)
        *destino[i] = ventana::Boton(C1Elastic1, QString::fromLatin1(botones[i][0]), QString::fromUtf8(botones[i][1]),
                                     1800 + i * 2000, 9480, 1600, 450);

    mnuVence = new QMenu(QStringLiteral("Vence"), this);
    mnuExportar = mnuVence->addAction(QStringLiteral("Exportar"));
    mnuVence->addSeparator();
    mnuCentros = mnuVence->addAction(QStringLiteral("Centros"));
    mnuVence->addSeparator();
    mnuModificar = mnuVence->addAction(QStringLiteral("Modificar"));
    mnuEliminar = mnuVence->addAction(QStringLiteral("Eliminar"));
    mnuElimBaja = mnuVence->addAction(QStringLiteral("Eliminar todos los elementos dados de baja"));

    // Wiring.
    connect(Command1, &QPushButton::clicked, this, [] { forms::show<Form101>(); });
    connect(Command2, &QPushButton::clicked, this, &Form99::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form99::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form99::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form99::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1610); });
    connect(Command7, &QPushButton::clicked, this, &QWidget::close);
    connect(Command8, &QPushButton::clicked, this, &Form99::Command8_Click);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so the
    // handlers can set indexes themselves without calling each other again.
    connect(Combo3, &QComboBox::activated, this, [this](int i) { ElegirCuenta(Combo3, i); });
    connect(Combo4, &QComboBox::activated, this, [this](int i) { ElegirCuenta(Combo4, i); });
    connect(Combo5, &QComboBox::activated, this, [this](int i) {
        if (i >= 0) ElegirAmortizable(Combo5->itemText(i));
    });
    // A cause of write-off has no meaning without its date, so leaving an empty date field clears
    // the cause too.
    Date2->LostFocus = [this] {
        if (Date2->ValueIsNull()) Combo2->setCurrentIndex(-1);
    };
    // Return has code 13, which numerico would refuse with beeps, so it is let through here.
    for (inputs::TextBox* t : {Text2, Text5, Text6})
        t->KeyPress = [this](int& k) {
            if (k != 13) numerico(k);
        };
    // Runs for any mouse button, so Fila is already set when a double click or a menu action
    // follows. Button 2 is the right one and opens the menu.
    connect(VSF1, &DataGrid::MouseDown, this,
            [this](int button, int, int, int) { PulsarFila(VSF1->MouseRow(), button == 2); });
    connect(VSF1, &DataGrid::DblClick, this, &Form99::Cargar);
    // The number column gets its "..." button the first time one of its cells is about to be
    // edited. Pressing that button is what starts Contabilizar.
    connect(VSF1, &DataGrid::BeforeEdit, this, [this](int, int col, bool&) {
        if (col == iNumero && VSF1->ColComboList(iNumero).isEmpty()) VSF1->setColComboList(iNumero, QStringLiteral("..."));
    });
    connect(VSF1, &DataGrid::CellButtonClick, this, &Form99::Contabilizar);
    connect(mnuExportar, &QAction::triggered, this, &Form99::Exportar);
    connect(mnuCentros, &QAction::triggered, this, [] { forms::show<Form100>(); });
    connect(mnuModificar, &QAction::triggered, this, &Form99::Cargar);
    connect(mnuEliminar, &QAction::triggered, this, &Form99::Command4_Click);
    connect(mnuElimBaja, &QAction::triggered, this, &Form99::ElimBaja);

    // The path Return follows through the panel, from Text1 to Combo4; eventFilter moves to the
    // next entry, so a new field needs a place here to take part. The hidden lists are left out.
    orden_ = {Text1, Combo1, Date1, Text2, Text3, Combo6, Date2, Combo2,
              Combo5, Text5, Date3, Date4, Text6, Combo3, Combo4};
    for (QWidget* w : orden_) w->installEventFilter(this);
    Combo9->installEventFilter(this);

    // The load.
    Option1->setChecked(true);
    {
        // The guard ends with this block, before LlenarInventario, which sets its own while it
        // fills the grid.
        window::BusyGuard reloj(this);
        LlenarCuentas();
        for (inputs::DateBox* d : {Date1, Date2, Date3, Date4}) d->SetValue(QDate());
        LlenarLocalizacion();
    }
    LlenarInventario();
    // Registers the same check and refill that alDia() asks for directly, so both routes end in
    // Rehacer.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return vinculo::Recontar(campos(), [this] { Rehacer(); }); });
}

// ------------------------------------------------------------------ lists

vinculo::Campos Form99::campos() {
    // The element loaded for a change shows in a label, not in a box: it is
    // named by that label's caption.
    vinculo::Campos c = vinculo::CamposDe(this);
    c.push_back({vinculo::RotuloDe(this, Label16), [this] { return Label16->text(); }});
    return c;
}

// Rebuilds the lists and the grid from what is open now, while text typed in the panel is kept.
// Choices are remembered by text, because their indexes mean nothing once the lists have been
// refilled.
void Form99::Rehacer() {
    // Must be worked out before LlenarCuentas runs, since that call overwrites carpetaLeida_ and
    // the two folders would then compare equal.
    const bool otraEmpresa = carpetaLeida_ != Module1::CarpetaEmpresa;
    // What the user typed stays; what was chosen in a list is chosen
    // again where the list now open still has it.
    const QString amort = texto(Combo7), dota = texto(Combo8), lugar = texto(Combo6), filtro = texto(Combo9);
    {
        window::BusyGuard reloj(this);
        // Passing false keeps the "no accounts" notice from appearing during an automatic refill.
        LlenarCuentas(false);
        LlenarLocalizacion();
    }
    // Finds the number first and gives the name list the same index. If the account no longer
    // exists both end at -1, so no wrong name stays selected.
    for (auto [numero, nombres, numeros] :
         {std::tuple{amort, Combo3, Combo7}, std::tuple{dota, Combo4, Combo8}}) {
        elige(numeros, numero);
        nombres->setCurrentIndex(numeros->currentIndex());
    }
    elige(Combo6, lugar);
    elige(Combo9, filtro);
    // The element loaded for a change is one of the other company's
    // register, and the row last pressed is of the grid as it was.
    if (otraEmpresa)
        for (QLabel* l : {Label16, Label13, Label21}) l->clear();
    // Row 0 is the heading, so with this value Cargar, Command4_Click and ElimBaja do nothing
    // until a row is pressed again.
    Fila = 0;
    LlenarInventario(false);
}

// True means the window was out of date and has been refreshed. The callers then drop the action,
// because the row or the values it was meant for may have changed.
bool Form99::alDia() { return vinculo_.PuestaAlDia([this] { return vinculo::Recontar(campos(), [this] { Rehacer(); }); }); }

// Fills each name list and its number list from one CuentasDe result, so their indexes agree. When
// avisar is true, a prefix without accounts raises a notice, which can therefore appear twice,
// once for 028 and once for 668.
void Form99::LlenarCuentas(bool avisar) {
    vinculo_.Tomar();
    // Recorded before the year is opened, so even a failed opening counts as a read of this
    // company, and the lists cleared below stay empty.
    carpetaLeida_ = Module1::CarpetaEmpresa;
    for (QComboBox* c : {Combo3, Combo7, Combo4, Combo8}) c->clear();
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    try {
        for (auto [prefijo, nombres, numeros] : {std::tuple{"028", Combo3, Combo7}, std::tuple{"668", Combo4, Combo8}}) {
            const Cuentas99 k = CuentasDe(c, QString::fromLatin1(prefijo), Module1::EjercicioActual);
            if (!k.hay && avisar) info(QStringLiteral("No hay Cuentas creadas."));
            nombres->addItems(k.nombres);
            numeros->addItems(k.numeros);
            // Filling an empty combo box makes Qt select its first item; going back to -1 keeps an
            // account nobody chose from being stored.
            nombres->setCurrentIndex(-1);
            numeros->setCurrentIndex(-1);
        }
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void Form99::LlenarLocalizacion() {
    db::Connection b;
    if (Module1::AbrirBavar(b) == 1) {
        try {
            // Read in full before the lists are cleared: if the read throws, or the database does
            // not open, the earlier locations remain.
            const std::vector<Centro> v = LeerCentros(b);
            Combo6->clear();
            Combo9->clear();
            for (const Centro& c : v) {
                Combo6->addItem(c.Localizacion, c.NCentro);
                Combo9->addItem(c.Localizacion, c.NCentro);
            }
        } catch (const std::exception& e) {
            ventana::MuestraError(e);
        }
    }
    // Ends Combo6 with one blank item, so a chosen location can be taken back. The test looks for
    // a last item with no text and no data: after a fresh fill the last item carries a centre
    // number and the blank is added; after a failed read the old blank is still there and is not
    // doubled.
    if (Combo6->count() == 0 || !Combo6->itemText(Combo6->count() - 1).isEmpty() ||
        Combo6->itemData(Combo6->count() - 1).isValid())
        Combo6->addItem(QString());
    Combo6->setCurrentIndex(-1);
    Combo9->setCurrentIndex(-1);
}

// Turns the filter widgets into a FiltroInv, reads the matching elements and replaces all grid
// rows below the heading. With avisar false the notices about unknown subaccounts are left out.
void Form99::LlenarInventario(bool avisar) {
    FiltroInv f;
    // Pairs each option button with its filter value; a new option needs an entry here or choosing
    // it would leave the filter at its default.
    const std::pair<QRadioButton*, Filtro> opciones[] = {
        {Option1, Filtro::Todos},          {Option2, Filtro::DadosBaja},       {Option3, Filtro::NoDadosBaja},
        {Option7, Filtro::Amortizables},   {Option8, Filtro::NoAmortizables},  {Option9, Filtro::Amortizados},
        {Option10, Filtro::NoAmortizados}, {Option6, Filtro::Localizacion},    {Option4, Filtro::ConAmortizacion},
        {Option5, Filtro::SinAmortizacion}, {Option11, Filtro::AdquiridosEntre}};
    for (auto [o, filtro] : opciones)
        if (o->isChecked()) f.filtro = filtro;
    // The centre and the two dates are passed along whichever option is checked; f.filtro tells
    // which condition was asked for.
    if (Combo9->currentIndex() >= 0) f.centro = Combo9->currentData().toLongLong();
    f.desde = fechaDe(Date5);
    f.hasta = fechaDe(Date6);
    f.inicioEjercicio = Module1::InicioEjercicio;
    f.finEjercicio = Module1::FinEjercicio;
    try {
        // The subaccount names come from the year, once per fill.
        NombresCuentas nombres;
        // If the year cannot be opened the inventory is still listed, but with no names to look
        // up. The unknown-account notices are then held back, as the lookup was never possible.
        bool hayAnio = false;
        {
            db::Connection c;
            if (Module1::AbrirEjercicio(c) == 1) {
                nombres = LeerNombres(c);
                hayAnio = true;
            }
        }
        db::Connection b;
        // Leaves before the grid is touched, so the rows shown earlier stay.
        if (Module1::AbrirBavar(b) != 1) return;
        Registro r = LeerInventario(b, f, nombres);
        b.close();
        window::BusyGuard reloj(this);
        // Drawing is off while rows are replaced and sorted. The catch below turns it on again,
        // since an exception in between would otherwise leave the grid frozen.
        VSF1->setRedraw(false);
        // Cuts the grid down to its heading row, which keeps the titles set in the constructor.
        VSF1->setRows(1);
        VSF1->appendRows(r.lineas);
        VSF1->setCol(iNumero);
        VSF1->Sort(DataGrid::flexSortGenericAscending, iNumero);
        VSF1->setRedraw(true);
        // The name lookup's notice, for every unknown subaccount of every element.
        if (hayAnio && avisar)
            for (qsizetype k = 0; k < r.faltan.size(); ++k) info(QStringLiteral("Error en la cuenta."));
    } catch (const std::exception& e) {
        VSF1->setRedraw(true);
        ventana::MuestraError(e);
    }
}

void Form99::Command8_Click() {
    // Stale, the whole window is refilled from what is open, and says so.
    if (window::isBusy(this) || alDia()) return;
    LlenarInventario();
}

// ------------------------------------------------------------------ panel

void Form99::Borrar() {
    Label16->clear();
    for (QComboBox* c : {Combo1, Combo2, Combo3, Combo7, Combo4, Combo8, Combo5, Combo6}) c->setCurrentIndex(-1);
    for (inputs::TextBox* t : {Text1, Text2, Text3, Text5, Text6}) t->clear();
    for (inputs::DateBox* d : {Date1, Date2, Date3, Date4}) d->SetValue(QDate());
    Text1->setFocus();
}

// Shared by the user's choice and by Cargar. "NO" clears both account lists and their hidden
// twins; Cargar calls it before it selects the accounts, so it does not wipe what was just loaded.
void Form99::ElegirAmortizable(const QString& t) {
    elige(Combo5, t);
    if (t == u"NO")
        for (QComboBox* c : {Combo3, Combo7, Combo4, Combo8}) c->setCurrentIndex(-1);
}

// Moves the hidden number list to the same index as the name list. Storing reads the number list,
// so skipping this would save an earlier account or none.
void Form99::ElegirCuenta(QComboBox* nombres, int i) {
    nombres->setCurrentIndex(i);
    (nombres == Combo3 ? Combo7 : Combo8)->setCurrentIndex(i);
}

// Stores the row even when it is the heading or outside the data; the methods that use Fila check
// it themselves. The menu opens just for a real data row.
void Form99::PulsarFila(int fila, bool derecho) {
    Fila = fila;
    if (derecho && fila > 0 && fila < VSF1->Rows()) mnuVence->popup(QCursor::pos());
}

// Copies the pressed row into the panel and takes the snapshots that Command3_Click later compares
// with. The values come from the grid cells, without a new read of the database.
void Form99::Cargar() {
    if (Fila <= 0 || Fila >= VSF1->Rows()) return;
    const int r = Fila;
    Borrar();
    auto c = [&](int col) { return VSF1->TextMatrix(r, col); };
    Label16->setText(c(iNumero));
    Text1->setText(c(iNombre));
    elige(Combo1, c(iNaturaleza));
    Date1->SetText(c(iFechaAdq));
    Text2->setText(llano(c(iImporte)));
    Text3->setText(c(iProveedor));
    if (!c(iLocalizacion).isEmpty()) elige(Combo6, c(iLocalizacion));
    Date2->SetText(c(iFechaBaja));
    elige(Combo2, c(iCausa));
    ElegirAmortizable(c(iAmortizable));
    Text5->setText(llano(c(iPorcentaje)));
    Date3->SetText(c(iFinAmort));
    Date4->SetText(c(iUltimaAmort));
    Text6->setText(llano(c(iAmortizado)));
    // By number: two subaccounts may share a name.
    for (auto [col, nombres, numeros] :
         {std::tuple{iNCuenta1, Combo3, Combo7}, std::tuple{iNCuenta2, Combo4, Combo8}}) {
        // An empty number, or one not in the current list, gives -1 for both lists.
        const int i = c(col).isEmpty() ? -1 : numeros->findText(c(col), Qt::MatchExactly | Qt::MatchCaseSensitive);
        numeros->setCurrentIndex(i);
        nombres->setCurrentIndex(i);
    }
    // With its century: the box shows two digits of the year.
    Label13->setText(Date4->ValueIsNull() ? QString() : Date4->Value().toString(QStringLiteral("dd/MM/yyyy")));
    // Taken from the box and not from the cell, so the later comparison is between two texts in
    // the same format.
    Label21->setText(Text6->text());
    // Moves the current column away from iNumero, the one column in which Contabilizar agrees to
    // run.
    VSF1->setCol(iNCuenta1);
}

// Nothing more happens if the close is refused. ColorVenc is a callback that may be unset, hence
// the test before calling it.
void Form99::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (!e->isAccepted()) return;
    if (forms::isLoaded<Form1>()) {
        Form1& f = forms::form<Form1>();
        if (f.ColorVenc) f.ColorVenc();
    }
}

// Filters one key code and may change it through the reference. Comma and point both become the
// separator in force: with a comma in force, typing "." (46) yields "," (44). Digits and codes 1
// to 9, which include Backspace (8), pass; anything else, a minus sign too, is set to 0 and
// answered with beeps.
bool Form99::numerico(int& k) {
    const QChar sep = inputs::DecimalSeparator();
    if (k == ',' || k == '.') k = sep.unicode();
    if ((k >= '0' && k <= '9') || k == sep.unicode() || (k >= 1 && k <= 9)) return true;
    k = 0;
    for (int i = 0; i < 10; ++i) QApplication::beep();
    return false;
}

// Returning true consumes the key, so the field itself does not see it. Return and Enter act as
// Tab along orden_, and "+" opens a helper window from the account and location lists.
bool Form99::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->text() == u"+") {
        if (o == Combo3 || o == Combo4) {
            // The number tells the selector which list asked: 0 for Combo3, 6 for Combo4.
            Form73::AbrirSelector(QStringLiteral("F99"), o == Combo3 ? 0 : 6);
            return true;
        }
        if (o == Combo6) {
            forms::show<Form100>();
            return true;
        }
    }
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return QWidget::eventFilter(o, e);
    // Combo9 belongs to the filters and is not in orden_, so it uses the ordinary focus chain.
    if (o == Combo9) {
        focusNextChild();
        return true;
    }
    const auto it = std::find(orden_.begin(), orden_.end(), static_cast<QWidget*>(o));
    if (it == orden_.end()) return QWidget::eventFilter(o, e);
    // A date that does not validate keeps the focus where it is.
    if (auto* d = qobject_cast<inputs::DateBox*>(static_cast<QWidget*>(o)); d && !d->Validate()) return true;
    // After the last field the focus goes to the Add button, so a new element can be entered
    // entirely from the keyboard.
    if (it + 1 == orden_.end()) Command2->setFocus();
    else (*(it + 1))->setFocus();
    return true;
}

// ------------------------------------------------------------------ add, modify, delete

namespace {

// Gathers what Comprobar needs, so the checks do not touch the widgets. Lists are mostly reduced
// to "chosen or not"; the location is judged by its text, because the blank item at the end of
// Combo6 has a valid index but means none.
Panel panelDe(const Form99& f) {
    Panel p;
    p.cargado = !f.Label16->text().isEmpty();
    p.nombre = f.Text1->text();
    p.naturaleza = f.Combo1->currentIndex() >= 0;
    p.fechaAdq = fechaDe(f.Date1);
    p.finAmort = fechaDe(f.Date3);
    p.importe = f.Text2->text();
    p.localizacion = !texto(f.Combo6).isEmpty();
    p.fechaBaja = fechaDe(f.Date2);
    p.causa = f.Combo2->currentIndex() >= 0;
    p.amortizable = texto(f.Combo5);
    p.porcentaje = f.Text5->text();
    p.subctaAmort = f.Combo7->currentIndex() >= 0;
    p.subctaDota = f.Combo8->currentIndex() >= 0;
    return p;
}

// Maps a failed check to the widget that should get the focus. The accounts lead to the visible
// Combo3 and Combo4, since the hidden lists cannot take it; Ninguno gives null and the focus
// stays.
QWidget* campoDe(const Form99& f, Campo c) {
    switch (c) {
    case Campo::Nombre: return f.Text1;
    case Campo::Naturaleza: return f.Combo1;
    case Campo::FechaAdq: return f.Date1;
    case Campo::FinAmort: return f.Date3;
    case Campo::Importe: return f.Text2;
    case Campo::Localizacion: return f.Combo6;
    case Campo::FechaBaja: return f.Date2;
    case Campo::Causa: return f.Combo2;
    case Campo::Amortizable: return f.Combo5;
    case Campo::Porcentaje: return f.Text5;
    case Campo::SubctaAmort: return f.Combo3;
    case Campo::SubctaDota: return f.Combo4;
    case Campo::Ninguno: break;
    }
    return nullptr;
}

// False, with the message shown and the focus on the field, at a failed test.
bool pasa(Form99& f, bool modificar, int desde, int hasta) {
    // desde and hasta choose which numbered checks run. Adding uses 1 to 16 in one go; changing
    // uses 1 to 13, then asks its questions, then runs 15 and 16. A result with prueba 0 means
    // that all passed.
    const Fallo r = Comprobar(panelDe(f), modificar, Module1::FinEjercicio, desde, hasta);
    if (!r.prueba) return true;
    if (r.prueba == 9) f.Combo2->setCurrentIndex(-1);
    info(r.mensaje);
    if (QWidget* w = campoDe(f, r.campo)) w->setFocus();
    return false;
}

// Reads the panel into the record to be stored. NCentro is not filled here, because centroDe has
// to look the centre up in the open database.
Elemento99 elementoDe(const Form99& f) {
    Elemento99 e;
    e.Nombre = f.Text1->text();
    e.Naturaleza = texto(f.Combo1);
    e.FechaAdq = fechaDe(f.Date1);
    e.Importe = LeerCampo(f.Text2->text());
    e.Proveedor = f.Text3->text();
    e.FechaBaja = fechaDe(f.Date2);
    e.CausaBaja = texto(f.Combo2);
    // Anything other than "SI", an empty choice included, is stored as not depreciable.
    e.Amortizable = texto(f.Combo5) == u"SI";
    e.Porcentaje = LeerCampo(f.Text5->text());
    e.FinAmort = fechaDe(f.Date3);
    e.UltimaAmort = fechaDe(f.Date4);
    e.Amortizado = LeerCampo(f.Text6->text());
    // The numbers are stored, not the names, so the hidden lists are read here.
    e.SubctaAmort = texto(f.Combo7);
    e.SubctaDota = texto(f.Combo8);
    return e;
}

// The location by the number its item carries; one no longer in Centros is
// said and stored as none.
std::optional<qint64> centroDe(db::Connection& b, const Form99& f) {
    // The blank item and an empty selection carry no data, so they take the same path as a centre
    // that has been removed.
    const QVariant n = f.Combo6->currentData();
    if (n.isValid() && CentroExiste(b, n.toLongLong())) return n.toLongLong();
    info(QStringLiteral("No se encontró el Centro."));
    return std::nullopt;
}

// The cells as the panel shows them: an empty field leaves its cell empty.
QStringList celdasDe(const Form99& f, qint64 n, const Elemento99& e) {
    QStringList c = CeldasElemento(n, e, texto(f.Combo6), texto(f.Combo3), texto(f.Combo4));
    if (f.Text5->text().isEmpty()) c[iPorcentaje].clear();
    if (f.Text6->text().isEmpty()) c[iAmortizado].clear();
    return c;
}

}  // namespace

void Form99::Command2_Click() {
    if (window::isBusy(this) || alDia()) return;
    // All the checks run before the database is opened; the first failure shows its message and
    // leaves the panel as typed.
    if (!pasa(*this, false, 1, 16)) return;
    qint64 n = 0;
    QStringList celdas;
    try {
        Elemento99 e = elementoDe(*this);
        db::Connection b;
        if (Module1::AbrirBavar(b) != 1) {
            Borrar();
            return;
        }
        e.NCentro = centroDe(b, *this);
        // The element's number is returned by the insert, so the cells can be built only
        // afterwards. If anything throws, the catch leaves the grid and the panel unchanged.
        n = AnadirElemento(b, e);
        celdas = celdasDe(*this, n, e);
    } catch (const std::exception& ex) {
        ventana::MuestraError(ex);
        return;
    }
    Label16->setText(NumeroElemento(n));
    // The row is added directly, as one tab-separated string, without a new read. The new element
    // is therefore visible even if the current filter would leave it out.
    VSF1->AddItem(celdas.join(u'\t'));
    VSF1->Sort(DataGrid::flexSortGenericAscending, iNumero);
    VSF1->setTopRow(VSF1->Rows() - 1);
    Borrar();
}

// Saves the panel over the element named in Label16. Two fields that the program maintains, the
// last depreciation date and the depreciated amount, need a confirmation if they differ from what
// was loaded.
void Form99::Command3_Click() {
    if (window::isBusy(this) || alDia()) return;
    if (!pasa(*this, true, 1, 13)) return;
    const QString numero = Label16->text();
    // Compared as dates, with the snapshot kept in four-digit years: 31/12/1925 and 31/12/2025
    // look the same in the box but differ here.
    if (fechaDe(Date4) != inputs::ParseDate(Label13->text())) {
        if (!pregunta(QStringLiteral("Ha modificado la fecha de la última amortización realizada. Esta fecha la "
                                     "controla el programa y no debe cambiarla, salvo que haya modificado los asientos "
                                     "de amortización de este elemento. Está seguro de que desea modificar la fecha de "
                                     "la última amortización del elemento ") +
                      numero + QStringLiteral("?"))) {
            // Declining puts the loaded value back and stops the save, so the user can look at the
            // field before trying again. The amount below is handled the same way.
            Date4->SetText(Label13->text());
            info(QStringLiteral("Se ha repuesto la fecha anterior."));
            Date4->setFocus();
            return;
        }
    }
    // This is a comparison of text, so retyping "1234,5" as "1234,50" counts as a change and asks
    // too.
    if (Text6->text() != Label21->text()) {
        if (!pregunta(QStringLiteral("Ha modificado el importe del Amortizado (amortización acumulada). Este importe "
                                     "lo controla el programa y no debe cambiarlo, salvo que haya modificado los "
                                     "asientos de amortización de este elemento. Está seguro de que desea modificar el "
                                     "importe amortizado del elemento ") +
                      numero + QStringLiteral("?"))) {
            Text6->setText(Label21->text());
            info(QStringLiteral("Se ha repuesto el importe amortizado anterior."));
            Text6->setFocus();
            return;
        }
    }
    if (!pasa(*this, true, 15, 16)) return;
    // Looked up by number, because sorting or another press may have moved Fila since the element
    // was loaded. The search starts at row 1 to skip the heading; -1 or no match leaves the grid
    // rows alone.
    const int fila = VSF1->FindRow(numero, 1, iNumero);
    if (fila >= 1) Fila = fila;
    QStringList celdas;
    try {
        Elemento99 e = elementoDe(*this);
        db::Connection b;
        if (Module1::AbrirBavar(b) == 1) {
            e.NCentro = centroDe(b, *this);
            // A false result keeps the panel filled, so the change can be tried again.
            if (!ModificarElemento(b, numero.toLongLong(), e)) {
                info(QStringLiteral("No se pudo hacer la modificación en la base de datos."));
                return;
            }
            celdas = celdasDe(*this, numero.toLongLong(), e);
        }
    } catch (const std::exception& ex) {
        ventana::MuestraError(ex);
        return;
    }
    if (fila >= 1) {
        // Starts at 1 because the first cell is the number, which a change does not alter. If the
        // database did not open, celdas is empty and no cell is written.
        for (int c = 1; c < celdas.size(); ++c) VSF1->setTextMatrix(fila, c, celdas[c]);
        VSF1->setTopRow(fila);
    }
    Borrar();
}

void Form99::Command4_Click() {
    // Only a row the grid still has: a row removed or a refill since the
    // press leaves nothing to delete.
    if (Fila <= 0 || Fila >= VSF1->Rows() || alDia()) return;
    // The element deleted is the one in the row last pressed, which need not be the one loaded in
    // the panel.
    const QString numero = VSF1->TextMatrix(Fila, iNumero);
    if (!pregunta(QStringLiteral("Desea eliminar el elemento de Inventario ") + numero + QStringLiteral(" de nombre  ") +
                  VSF1->TextMatrix(Fila, iNombre).trimmed() + QStringLiteral("?")))
        return;
    try {
        db::Connection b;
        if (Module1::AbrirBavar(b) != 1) {
            Borrar();
            return;
        }
        if (!EliminarElemento(b, numero.toLongLong())) {
            info(QStringLiteral("No se pudo hacer la modificación en la base de datos."));
            return;
        }
    } catch (const std::exception& ex) {
        ventana::MuestraError(ex);
        return;
    }
    // The row leaves the grid after the database has confirmed the deletion; the failure paths
    // above return earlier and keep it.
    VSF1->RemoveItem(Fila);
    Borrar();
}

// Deletes all written-off elements, not just those in view. The pressed row serves merely as a
// condition for starting; its content plays no part.
void Form99::ElimBaja() {
    if (Fila <= 0 || alDia()) return;
    if (!pregunta(QStringLiteral("Desea eliminar todos elementos del Inventario que figuren dados de Baja?"))) return;
    try {
        db::Connection b;
        if (Module1::AbrirBavar(b) == 1) EliminarDadosBaja(b);
    } catch (const std::exception& ex) {
        ventana::MuestraError(ex);
        return;
    }
    // Goes back to showing everything before the refill: with the written-off filter still
    // checked, a successful deletion would leave an empty grid.
    Option1->setChecked(true);
    Command8_Click();
    Borrar();
}

void Form99::Exportar() {
    if (alDia()) return;
    try {
        VSF1->Export(this);
    } catch (const std::exception& ex) {
        ventana::MuestraError(ex);
    }
}

// ------------------------------------------------------------------ one element's depreciation

void Form99::Contabilizar(int row, int col) {
    if (window::isBusy(this)) return;
    if (row < 1 || row >= VSF1->Rows() || col != iNumero || VSF1->Col() != iNumero) return;
    if (alDia()) return;
    if (Module1::EjercicioCerrado) {
        info(kCerrado);
        return;
    }
    auto c = [&](int k) { return VSF1->TextMatrix(row, k); };
    // The namespace is needed: inside this class, plain Fila is the member that holds the pressed
    // row.
    assets::Fila f;
    // An empty cell counts as depreciable here; only an explicit "NO" does not.
    f.amortizable = c(iAmortizable) != u"NO";
    f.Importe = fmt::parseNumber(c(iImporte));
    f.Amortizado = fmt::parseNumber(c(iAmortizado));
    f.FechaBaja = inputs::ParseDate(c(iFechaBaja));
    f.UltimaAmort = inputs::ParseDate(c(iUltimaAmort));
    // An empty text means the row passed; otherwise it is the reason to show.
    QString aviso = ComprobarFila(f, Module1::InicioEjercicio, Module1::FinEjercicio);
    if (!aviso.isEmpty()) {
        info(aviso);
        return;
    }
    const QString respuesta = window::InputBox(
        QStringLiteral("Si desea contabilizar la amortización de este elemento del Inventario introduzca la fecha "
                       "hasta la que desea realizar la amortización."),
        QStringLiteral("Norvalta"));
    QDate fin;
    bool callar = false;
    aviso = FechaUno(f, respuesta, Module1::InicioEjercicio, Module1::FinEjercicio, &fin, &callar);
    // FechaUno can ask to end without a message, so this is tested before aviso.
    if (callar) return;
    if (!aviso.isEmpty()) {
        info(aviso);
        return;
    }
    const QString numero = c(iNumero);
    ResultadoUno r;
    // Stays false if the year does not open or the posting throws, so the result message appears
    // only after a completed posting.
    bool hecho = false;
    try {
        window::BusyGuard reloj(this);
        db::Connection y;
        if (Module1::AbrirEjercicio(y) == 1) {
            // Must live until AmortizarElemento has finished. Being declared after y, it is
            // destroyed before that connection, also when an exception leaves the block.
            ConBavar enlace(y);
            r = AmortizarElemento(y, numero.toLongLong(), fin, Module1::InicioEjercicio, Module1::FinEjercicio);
            hecho = true;
        }
    } catch (const std::exception& ex) {
        // One transaction: nothing of the posting stayed.
        ventana::MuestraError(ex);
    }
    if (hecho) info(MensajeUno(r, numero));
    // Reads the register again, since the posting may have changed this element's amount and date.
    // It runs after a failure as well, outside the busy guard above.
    LlenarInventario();
}

// ------------------------------------------------------------------ printing

void Form99::Command5_Click() {
    if (window::isBusy(this) || alDia()) return;
    // Set before the options window is fetched and shown, so that it can tell which window is
    // asking.
    FORM90::Origen = QStringLiteral("Form99");
    FORM90& d = forms::form<FORM90>();
    d.setWindowTitle(QStringLiteral("Inventario"));
    window::ShowModal(&d);
    // The options are read after the modal window has closed; cancelling there prints nothing.
    if (Cancelo) return;
    window::BusyGuard reloj(this);
    // With no font chosen, Courier New is used.
    const OpcionesInv o{NFuente.isEmpty() ? QStringLiteral("Courier New") : NFuente, TFuente, MargenIz, FTrabajo};
    const QString nombre = empresa();
    // The heading row is not counted: a grid of 25 rows gives 24 to print.
    const int filas = VSF1->Rows() - 1;
    VSF1->setCol(iNumero);
    try {
        printer::printWithDialog(this, [&](printer::PageSurface& p) {
            // Prints what the grid holds now, with its current filter and sorting. The rows are
            // handed over one at a time through the callback, not read from the database.
            ImprimirInventario(p, nombre, o, filas, [&](int r) {
                VSF1->setRow(r);
                FilaInvImpresa f;
                // Takes the leading grid columns in order, as many as FilaInvImpresa holds, so
                // moving a grid column also moves it on paper.
                for (int k = 0; k < int(f.size()); ++k) f[size_t(k)] = VSF1->TextMatrix(r, k);
                return f;
            });
        });
    } catch (const std::exception& ex) {
        ventana::MuestraError(ex, msgbox::vbInformation);
    }
}
