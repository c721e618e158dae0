/*
 * Shows the due dates of the open company in a grid, with a filter and a search above it and an
 * editor below, and lets the user add, change, delete, print and post them to the journal. The
 * constructor builds the window and ends in llenar, which reads the company file on the window's
 * thread while a worker reads account names and lists from the year file. Actions on the rows
 * first call alDia and stop when it had to reload for another company or year. The row last
 * pressed is kept in FilaVenc, and the key of the due date in hand in the hidden Label13.
 */
#include "treasury/Form89.h"

#include "accounts/Form73.h"
#include "platform/cents.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "journal/Editor.h"
#include "shell/CamposPropios.h"
#include "shell/Controles.h"
#include "shell/FORM90.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "treasury/ImpresionVenc.h"
#include "treasury/Selector.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <cmath>
#include <thread>
#include <utility>

using namespace treasury;
using controles::Coloca;

namespace {

// These texts are matched exactly, capitals included, against literals such as "Pendiente",
// "Cobrado" and "Pagado" and against grid cells, so a changed spelling here has to be changed
// there too.
const QStringList kSituaciones = {"Sin formalizar", "Pendiente", "Cobrado", "Pagado", "Devuelto",
                                  "Reclamado", "Moroso", "En Gestión", "Fallido"};
// Serves both the filter's Combo11 and the editor's Combo9. A row whose form is not in this list
// loads with no form chosen, and comprobarCampos then asks for one.
const QStringList kFormas = {"Efecto", "Pagaré", "Cheque", "Efectivo", "Transferencia", "Tarjeta", "Cargo cta."};
const QString kCerrado =
    QStringLiteral("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, Ejercicio.");

void info(const QString& t) { msgbox::MsgBox(t, msgbox::vbInformation); }

constexpr auto lista = &controles::Lista;

constexpr auto oculta = &controles::Oculta;

inputs::DatePicker* fecha(elastic::Elastic* c, const char* nombre, int x, int y, int w = 1300) {
    auto* d = new inputs::DatePicker(c);
    d->setObjectName(QString::fromLatin1(nombre));
    c->Place(d, x, y, w, 315);
    return d;
}

// A text that is not in the list clears the choice instead of keeping the previous one. A choice
// made from code does not emit activated, so callers that need the follow-up checks run them
// themselves.
bool elige(QComboBox* c, const QString& t) {
    const int i = c->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
    c->setCurrentIndex(i);
    return i >= 0;
}

QString texto(const QComboBox* c) { return c->currentIndex() < 0 ? QString() : c->currentText(); }

// An amount as a plain number: the separator in force, no thousands.
QString numeroLlano(double v) {
    // Fifteen significant digits keep the binary tail of a double out of the cell: 1234.56 gives
    // "1234.56", or "1234,56" when the comma is in force. Cargar reads this text back with
    // parseNumber.
    QString s = QString::number(v, 'g', 15);
    if (!inputs::PuntoDecimal()) s.replace(u'.', u',');
    return s;
}

QString empresa() { return forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString(); }

}  // namespace

// The order of the steps matters: the selectors take combos that already exist, orden_ stores
// pointers to finished boxes, and the saved type and "Vencidos" tick are restored before
// llenar(true), which reads them through filtro().
Form89::Form89(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Vencimientos]"));
    C1Elastic1 = ventana::Contenedor(this, 13245, 9285);
    ventana::Banda(C1Elastic1, QStringLiteral("Vencimientos"), 120, 120, 3000, 600);

    // Filter and search.
    C1Elastic3 = new elastic::Elastic(C1Elastic1);
    C1Elastic3->setObjectName(QStringLiteral("C1Elastic3"));
    C1Elastic3->SetDesignSize(9825, 1560);
    C1Elastic1->Place(C1Elastic3, 3300, 60, 9825, 1560);
    // The two panels in "Arial", a point below the window font.
    const double panel = std::max(1.0, C1Elastic1->FontSize() - 1);
    C1Elastic3->SetWindowFont(QStringLiteral("Arial"), panel);
    elastic::Elastic* f = C1Elastic3;
    ventana::Etiqueta(f, QStringLiteral("Label1"), QStringLiteral("  Ver"), 0, 0, 1200, 240, true);
    Option3 = Coloca<QRadioButton>(f, "Option3", QStringLiteral("Todos"), 120, 240, 850, 285);
    Option1 = Coloca<QRadioButton>(f, "Option1", QStringLiteral("Cobros"), 1000, 240, 900, 285);
    Option2 = Coloca<QRadioButton>(f, "Option2", QStringLiteral("Pagos"), 1950, 240, 850, 285);
    Check1 = Coloca<QCheckBox>(f, "Check1", QStringLiteral("Vencidos"), 2850, 240, 1100, 285);
    Command1 = Coloca<QPushButton>(f, "Command1", QStringLiteral("&Ver"), 4300, 200, 1300, 330);
    Check2 = Coloca<QCheckBox>(f, "Check2", QStringLiteral("Situación:"), 120, 580, 1150, 285);
    Combo10 = lista(f, "Combo10", kSituaciones, 1300, 560, 1650);
    Check5 = Coloca<QCheckBox>(f, "Check5", QStringLiteral("Remesa:"), 3050, 580, 950, 285);
    Text5 = ventana::Caja(f, QStringLiteral("Text5"), 4000, 560, 1600);
    Check3 = Coloca<QCheckBox>(f, "Check3", QStringLiteral("Fecha Venc."), 120, 900, 1150, 285);
    DTP3 = fecha(f, "DTP3", 1300, 880, 1250);
    ventana::Etiqueta(f, QStringLiteral("Label2"), QStringLiteral("a"), 2600, 920, 200);
    DTP4 = fecha(f, "DTP4", 2800, 880, 1250);
    Check4 = Coloca<QCheckBox>(f, "Check4", QStringLiteral("Forma:"), 4100, 900, 800, 285);
    Combo11 = lista(f, "Combo11", kFormas, 4900, 880, 700);
    Check6 = Coloca<QCheckBox>(f, "Check6", QStringLiteral("Subcta C/P:"), 120, 1220, 1150, 285);
    Combo12 = lista(f, "Combo12", {}, 1300, 1200, 600);
    Combo13 = lista(f, "Combo13", {}, 1950, 1200, 3650);
    Combo14 = oculta(this, "Combo14");
    ventana::Etiqueta(f, QStringLiteral("Label4"), QStringLiteral("  Buscar"), 5900, 0, 1200, 240, true);
    Text6 = ventana::Caja(f, QStringLiteral("Text6"), 6000, 240, 3700);
    ventana::Etiqueta(f, QStringLiteral("Label5"), QStringLiteral("En la columna:"), 6000, 620, 1300);
    // buscar turns the index in this list into a grid column, so these entries must keep the order
    // of the grid headings from FECHA to EMISION.
    Combo15 = lista(f, "Combo15",
                    {"Fecha", "Tipo", "Forma", "Subcuenta", "Concepto", "Caja/Banco", "Importe", "Situación",
                     "Documento", "Remesa", "Sector", "Emisión"},
                    7350, 580, 2350);
    Command8 = Coloca<QPushButton>(f, "Command8", QStringLiteral("&Buscar"), 6000, 1000, 1750, 375);
    Command9 = Coloca<QPushButton>(f, "Command9", QStringLiteral("Bus&car Siguiente"), 7950, 1000, 1750, 375);

    // The grid.
    VSF1 = new DataGrid(C1Elastic1);
    VSF1->setObjectName(QStringLiteral("VSF1"));
    C1Elastic1->Place(VSF1, 120, 1680, 13005, 4260);
    VSF1->setCols(kColsVenc);
    VSF1->setFixedRows(1);
    VSF1->setFixedCols(0);
    // Only the heading row exists until llenar appends the rows read, so data rows are numbered
    // from 1 and row 0 stands for no due date throughout the class.
    VSF1->setRows(1);
    {
        // The position of each title is its column number. It has to agree with the v constants
        // and with the order of the cells that Command2_Click joins into a new row.
        const char* titulos[kColsVenc] = {"CONTA",     "FECHA",     "TIPO",   "FORMA",  "SUBCUENTA", "CONCEPTO",
                                          "CAJA / BANCO", "IMPORTE", "SITUACION", "DOCUMENTO", "REMESA", "SECTOR",
                                          "EMISION",   "NCuenta1",  "NCuenta2", "NVencimiento"};
        // The last three columns have width zero: they carry the two account numbers and the key
        // of the due date along with the row, where Cargar, Contabilizar and the deletion read
        // them.
        const int anchos[kColsVenc] = {600, 855, 510, 900, 2790, 2490, 2355, 1155, 1110, 1200, 1350, 1170, 1020, 0, 0, 0};
        for (int c = 0; c < kColsVenc; ++c) {
            VSF1->setTextMatrix(0, c, QString::fromUtf8(titulos[c]));
            VSF1->setColWidth(c, anchos[c]);
            const bool general = c == vSector || c >= vNCuenta1;
            VSF1->setFixedAlignment(c, general ? DataGrid::flexAlignGeneral : DataGrid::flexAlignCenterCenter);
        }
        for (int c : {vConta, vFecha, vEmision}) VSF1->setColAlignment(c, DataGrid::flexAlignCenterCenter);
        for (int c : {vTipo, vForma, vSubcuenta, vConcepto, vCajaBanco, vSituacion, vDocumento, vRemesa})
            VSF1->setColAlignment(c, DataGrid::flexAlignLeftCenter);
        VSF1->setColAlignment(vImporte, DataGrid::flexAlignRightCenter);
        VSF1->setColAlignment(vSector, DataGrid::flexAlignGeneral);
    }
    VSF1->setBackColorFixed(QColor(111, 183, 255));
    VSF1->setSelectByRow(true);
    // The user can reorder the rows at any moment, so a row number does not identify a due date
    // for long. Code that has to find one again looks for its key in vClave.
    VSF1->setSortOnHeadingClick(true);
    VSF1->setEditable(true);
    // This column carries the button that starts the posting: its CellButtonClick reaches
    // Contabilizar, and the handler ignores clicks in other columns.
    VSF1->setColComboList(vConta, QStringLiteral("..."));
    QFont fg = VSF1->font();
    fg.setFamily(QStringLiteral("Arial Narrow"));
    VSF1->setFont(fg);
    Label20 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label20"), QStringLiteral("Total Importe"), 9500, 6000, 1400);
    Label21 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label21"), QString(), 10950, 6000, 2175, 255, true);
    Label21->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The editor.
    C1Elastic4 = new elastic::Elastic(C1Elastic1);
    C1Elastic4->setObjectName(QStringLiteral("C1Elastic4"));
    C1Elastic4->SetDesignSize(13005, 1500);
    C1Elastic1->Place(C1Elastic4, 120, 6360, 13005, 1500);
    C1Elastic4->SetWindowFont(QStringLiteral("Arial"), panel);
    elastic::Elastic* e = C1Elastic4;
    auto rotulo = [&](const char* n, const char* t, int x, int y, int w) {
        return ventana::Etiqueta(e, QString::fromLatin1(n), QString::fromUtf8(t), x, y, w);
    };
    rotulo("Label6", "F.Vencimiento", 120, 60, 1300);
    DTP1 = fecha(e, "DTP1", 120, 300);
    rotulo("Label7", "Tipo", 1500, 60, 1000);
    Combo1 = lista(e, "Combo1", {"Cobro", "Pago"}, 1500, 300, 1000);
    rotulo("Label8", "Forma", 2600, 60, 1500);
    Combo9 = lista(e, "Combo9", kFormas, 2600, 300, 1500);
    Label3 = rotulo("Label3", "Area", 4200, 60, 700);
    Combo2 = lista(e, "Combo2", {}, 4200, 300, 700);
    rotulo("Label9", "Subcuenta", 5000, 60, 3500);
    Combo3 = lista(e, "Combo3", {}, 5000, 300, 3500);
    Combo7 = oculta(this, "Combo7");
    rotulo("Label10", "Concepto", 8600, 60, 4300);
    Text1 = ventana::Caja(e, QStringLiteral("Text1"), 8600, 300, 4300);
    Text1->SetMaxLength(40);
    rotulo("Label11", "F.Emisión", 120, 780, 1300);
    DTP2 = fecha(e, "DTP2", 120, 1020);
    rotulo("Label12", "Caja/Banco", 1500, 780, 3000);
    Combo4 = lista(e, "Combo4", {}, 1500, 1020, 3000);
    // Combo8 runs parallel to Combo4: one index gives the account's name in Combo4 and its number
    // in Combo8. Both must be filled, cleared and moved together, or a due date would be stored
    // with another account's number.
    Combo8 = oculta(this, "Combo8");
    rotulo("Label14", "Situación", 4600, 780, 1700);
    Combo5 = lista(e, "Combo5", kSituaciones, 4600, 1020, 1700);
    rotulo("Label16", "Importe", 6400, 780, 1500);
    TDBN2 = new inputs::AmountBox(e);
    TDBN2->setObjectName(QStringLiteral("TDBN2"));
    e->Place(TDBN2, 6400, 1020, 1500, 315);
    TDBN2->SetValue(0);
    rotulo("Label17", "Documento", 8000, 780, 1500);
    Text3 = ventana::Caja(e, QStringLiteral("Text3"), 8000, 1020, 1500);
    Text3->SetMaxLength(10);
    rotulo("Label18", "Remesa", 9600, 780, 1600);
    Text4 = ventana::Caja(e, QStringLiteral("Text4"), 9600, 1020, 1600);
    Text4->SetMaxLength(12);
    // The amount, the document and the remittance show whole at any window
    // font; the concept is the user's text.
    for (QWidget* w : std::initializer_list<QWidget*>{TDBN2, Text3, Text4}) elastic::SetHoldsText(w);
    rotulo("Label19", "Sector", 11300, 780, 1600);
    Combo6 = lista(e, "Combo6", {}, 11300, 1020, 1600);
    // Two hidden labels hold state. Label13 has the key, as text, of the due date that "Modificar"
    // will write, and is empty when there is none; Label15 has the row where it was last seen.
    Label13 = new QLabel(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->hide();
    Label15 = new QLabel(this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->hide();

    // Names and members pair up by index. The buttons start every 1750 units and are 1500 wide, so
    // they stand at 1500, 3250 and so on up to 10250, with gaps of 250.
    const char* botones[6][2] = {{"Command2", "&Añadir"}, {"Command3", "&Modificar"}, {"Command4", "&Eliminar"},
                                 {"Command5", "&Imprimir"}, {"Command6", "Ay&uda"},   {"Command7", "&Salir"}};
    QPushButton** destino[6] = {&Command2, &Command3, &Command4, &Command5, &Command6, &Command7};
    for (int i = 0; i < 6; ++i)
        *destino[i] = ventana::Boton(C1Elastic1, QString::fromLatin1(botones[i][0]), QString::fromUtf8(botones[i][1]),
                                     1500 + i * 1750, 8400, 1500, 450);

    mnuVence = new QMenu(QStringLiteral("Vence"), this);
    mnuExportar = mnuVence->addAction(QStringLiteral("Exportar"));
    mnuVence->addSeparator();
    mnuModificar = mnuVence->addAction(QStringLiteral("Modificar"));
    mnuEliminar = mnuVence->addAction(QStringLiteral("Eliminar"));
    mnuElimCP = mnuVence->addAction(QStringLiteral("Eliminar todos los Cobrados/Pagados"));
    QMenu* sub = mnuVence->addMenu(QStringLiteral("Eliminar Vencidos y no Cobrados/Pagados"));
    mnuElimVTodos = sub->addAction(QStringLiteral("Todos"));
    mnuElimV1mes = sub->addAction(QStringLiteral("Vencido hace más de 1 mes"));
    mnuElimV6meses = sub->addAction(QStringLiteral("Vencido más de 6 meses"));
    mnuElimV1ano = sub->addAction(QStringLiteral("Vencido más de 1 año"));
    mnuElimV2anos = sub->addAction(QStringLiteral("Vencido más de 2 años"));

    editor_ = std::make_unique<SelectorArea>(this, Combo2, Combo3, Combo7, true);
    filtro_ = std::make_unique<SelectorArea>(this, Combo12, Combo13, Combo14, true);
    // Only the editor's selector gets a callback, because the warnings in subcuentaElegida compare
    // the account with the type chosen in the editor. Picking an account in the filter raises
    // none.
    editor_->AlElegir = [this] { subcuentaElegida(); };

    // Wiring.
    connect(Option3, &QRadioButton::clicked, this, [this] { tipoVenc(QStringLiteral("Todos")); });
    connect(Option1, &QRadioButton::clicked, this, [this] { tipoVenc(QStringLiteral("Cobro")); });
    connect(Option2, &QRadioButton::clicked, this, [this] { tipoVenc(QStringLiteral("Pago")); });
    connect(Check1, &QCheckBox::toggled, this, [](bool on) {
        settings::SaveSetting("NorvaltaPro", "Datos", "VerVenc", on ? QStringLiteral("SI") : QStringLiteral("NO"));
    });
    connect(Command1, &QPushButton::clicked, this, &Form89::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form89::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form89::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form89::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form89::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1990); });
    connect(Command7, &QPushButton::clicked, this, &QWidget::close);
    connect(Command8, &QPushButton::clicked, this, &Form89::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Form89::Command9_Click);
    // A changed search text makes the last hit meaningless, so "next" stays disabled until buscar
    // finds a row again.
    Text6->Change = [this] { Command9->setEnabled(false); };
    // Enter moves from the text to the column list, where eventFilter passes a further Enter on to
    // the search button.
    Text6->KeyPress = [this](int& k) {
        if (k == 13) { k = 0; Combo15->setFocus(); }
    };
    // A new type resets the situation, since the old one may not fit: "Cobrado" would contradict a
    // change to "Pago". ElegirTipo does the same for choices made from code.
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        if (i >= 0) ElegirSituacion(QStringLiteral("Pendiente"));
    });
    connect(Combo5, &QComboBox::activated, this, [this](int i) {
        if (i >= 0) situacionElegida();
    });
    // Keeps the hidden account number in step with the name the user picks; delEditor stores the
    // number from Combo8.
    connect(Combo4, &QComboBox::activated, this, [this](int i) {
        if (i >= 0) Combo8->setCurrentIndex(i);
    });
    // Enter is dealt with here, and for that reason eventFilter leaves TDBN2 out of its own Enter
    // handling.
    TDBN2->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Text3->setFocus();
            return;
        }
        const QChar sep = inputs::DecimalSeparator();
        // Comma and point both become the separator in force, so with the comma in use a point
        // typed on the numeric keypad arrives as a comma.
        if (k == ',' || k == '.') k = sep.unicode();
        // Digits, the separator and control codes below 10, such as backspace (8) and tab (9),
        // pass. Any other key is dropped with a run of beeps.
        if ((k >= '0' && k <= '9') || k == sep.unicode() || (k >= 0 && k < 10)) return;
        k = 0;
        for (int i = 0; i < 10; ++i) QApplication::beep();
    };
    connect(VSF1, &DataGrid::CellButtonClick, this, [this](int row, int col) {
        if (col == vConta) Contabilizar(row);
    });
    // The press records the row in FilaVenc before a double click runs Cargar, which takes the row
    // from there. Button 2 is the right one and also opens the menu.
    connect(VSF1, &DataGrid::MouseDown, this, [this](int button, int, int, int) { PulsarFila(VSF1->MouseRow(), button == 2); });
    connect(VSF1, &DataGrid::DblClick, this, &Form89::Cargar);
    connect(mnuExportar, &QAction::triggered, this, [this] {
        if (FilaVenc > 0 && !alDia()) VSF1->Export(this);
    });
    connect(mnuModificar, &QAction::triggered, this, [this] {
        if (FilaVenc > 0) Cargar();
    });
    connect(mnuEliminar, &QAction::triggered, this, [this] {
        if (FilaVenc > 0) Command4_Click();
    });
    connect(mnuElimCP, &QAction::triggered, this, &Form89::ElimCobradosPagados);
    const std::pair<QAction*, int> meses[] = {
        {mnuElimVTodos, 0}, {mnuElimV1mes, 1}, {mnuElimV6meses, 6}, {mnuElimV1ano, 12}, {mnuElimV2anos, 24}};
    // The init capture gives each handler its own copy of the number, which must outlive this
    // local table.
    for (auto [a, dd] : meses) connect(a, &QAction::triggered, this, [this, dd = dd] { EliminarVenc(dd); });

    // The order in which Enter walks through the editor, ending on the "Añadir" button. A box
    // added to the editor has to be entered here at its place to be part of that walk.
    orden_ = {DTP1, Combo1, Combo9, Combo2, Combo3, Text1, DTP2, Combo4, Combo5, TDBN2, Text3, Text4, Combo6};
    for (QWidget* w : orden_) w->installEventFilter(this);
    // Not part of the editor's walk: it has its own rule for Enter in eventFilter.
    Combo15->installEventFilter(this);

    // The load.
    const bool plan = Module1::ModoArea == u"Plan";
    editor_->LlenarAreas(plan);
    filtro_->LlenarAreas(plan);
    Label3->setText(plan ? QStringLiteral("Grupo") : QStringLiteral("Area"));
    const QString tipo = settings::GetSetting("NorvaltaPro", "Datos", "TipoVenc", "Todos");
    // A stored value other than "Cobro" or "Pago" falls back to all types, both for the button
    // here and for the filter text just below.
    QRadioButton* op = tipo == u"Cobro" ? Option1 : tipo == u"Pago" ? Option2 : Option3;
    op->setChecked(true);
    tipoVenc(tipo == u"Cobro" || tipo == u"Pago" ? tipo : QStringLiteral("Todos"));
    // Check1 saves on toggled, so restoring a "SI" writes the same value back.
    Check1->setChecked(settings::GetSetting("NorvaltaPro", "Datos", "VerVenc", "NO") == u"SI");
    VSF1->setCell(DataGrid::flexcpFontBold, 0, 0, true, 0, vEmision);
    DTP3->SetValue(Hoy());
    DTP4->SetValue(Hoy());
    // This moves DTP3 to the start of the year while DTP4 keeps today, so the range offered is the
    // year so far: with a year from 1 January and today 15 May, 1 January to 15 May.
    for (inputs::DatePicker* d : {DTP1, DTP2, DTP3}) d->SetValue(Module1::InicioEjercicio);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Comes after the filter is restored, because the first list is already read through it.
    llenar(true);
    // The grid never shows another company's or year's due dates: a click
    // into it after a switch loads what is open, keeping the due date typed.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return ponerAlDia(); });
}

// Destroying a unique_ptr needs the complete type, and the header of SelectorArea is included
// here.
Form89::~Form89() = default;

// What the worker thread in llenar brings back from the year file. The worker alone writes it
// until the join and the window's thread reads it afterwards, so it needs no lock.
struct Form89::DatosAnio {
    Nombres nombres;
    std::vector<CuentaElegible> cajas;
    bool hayArea1 = false;
    QStringList sectores;
    // An exception may not leave a std::thread, as that ends the program, so the worker parks it
    // here and llenar shows it after the join.
    std::exception_ptr fallo;
};

// Runs on the window's thread with what the worker read. The lists are emptied first, so after a
// failed read they stay empty rather than offer accounts of another year.
void Form89::cargarListas(const DatosAnio& d, bool avisar) {
    Combo4->clear();
    Combo8->clear();
    Combo6->clear();
    if (d.fallo) return;
    if (!d.hayArea1 && avisar) info(QStringLiteral("No hay Cuentas creadas."));
    for (const CuentaElegible& c : d.cajas) {
        Combo4->addItem(c.nombre);
        Combo8->addItem(c.numero);
    }
    // Qt selects the first item by itself when an empty combo gets one. Going back to -1 leaves no
    // account chosen, which lets comprobarCampos notice that the user has not picked one.
    Combo4->setCurrentIndex(-1);
    Combo8->setCurrentIndex(-1);
    if (!d.sectores.isEmpty()) {
        // The blank first entry lets the user take a sector off again. With no sectors the list
        // stays wholly empty.
        Combo6->addItem(QString());
        Combo6->addItems(d.sectores);
    }
    Combo6->setCurrentIndex(-1);
}

// Stores the choice for the filter and for the next session; the grid does not change until the
// user presses "Ver".
void Form89::tipoVenc(const QString& t) {
    tipo_ = t;
    settings::SaveSetting("NorvaltaPro", "Datos", "TipoVenc", t);
}

// Type and "Vencidos" always take part; the other criteria are filled in only when their box is
// ticked and otherwise keep the defaults of FiltroVenc. The account goes in by number, not by the
// name shown.
FiltroVenc Form89::filtro() const {
    FiltroVenc f;
    f.tipo = tipo_;
    f.vencidos = Check1->isChecked();
    if (Check2->isChecked()) f.situacion = texto(Combo10);
    if (Check3->isChecked()) f.fechas = std::make_pair(DTP3->Value(), DTP4->Value());
    if (Check4->isChecked()) f.forma = texto(Combo11);
    if (Check5->isChecked()) f.remesa = Text5->text();
    if (Check6->isChecked()) f.subcuenta = filtro_->Numero();
    return f;
}

// The checks stop at the first criterion that is ticked but has no value, and put the focus on it.
// An empty end date takes the start date, so a single date filters one day.
void Form89::Command1_Click() {
    // The filter names the lists of what was open.
    if (alDia()) return;
    if (Check2->isChecked() && Combo10->currentIndex() < 0) {
        info(QStringLiteral("No ha seleccionado la Situación del Vencimiento."));
        Combo10->setFocus();
        return;
    }
    if (Check3->isChecked() && DTP3->ValueIsNull()) {
        info(QStringLiteral("No ha introducido la fecha de vencimiento."));
        DTP3->setFocus();
        return;
    }
    // Only a filter on the dates can be refused for its dates: in a year
    // that begins after today the unticked box would refuse every "&Ver".
    if (DTP4->ValueIsNull()) DTP4->SetValue(DTP3->Value());
    else if (Check3->isChecked() && DTP4->Value() < DTP3->Value()) {
        info(QStringLiteral("La fecha inicial debe ser menor o ifual que la final"));
        DTP3->setFocus();
        return;
    }
    if (Check4->isChecked() && Combo11->currentIndex() < 0) {
        info(QStringLiteral("No ha introducido la Forma de cobro o pago."));
        Combo11->setFocus();
        return;
    }
    if (Check5->isChecked() && Text5->text().isEmpty()) {
        info(QStringLiteral("No ha introducido la Remesa."));
        Text5->setFocus();
        return;
    }
    if (Check6->isChecked() && Combo13->currentIndex() < 0) {
        info(QStringLiteral("No ha seleccionado la Subcuenta del Cliente o Proveedor."));
        Combo13->setFocus();
        return;
    }
    LlenarVenc();
}

// Rereads the rows with the current filter and leaves the combo lists, and the company and year
// the window is tied to, as they were.
void Form89::LlenarVenc() { llenar(false); }

// On true the callers drop their action: the rows, keys and account numbers it would have used
// came from what was open before, and the user has to repeat it on the new list.
bool Form89::alDia() {
    return vinculo_.PuestaAlDia([this] { return ponerAlDia(); });
}

// Reloads the window for the company and year now open while keeping what the user has typed.
// Choices are remembered as numbers and texts, since the positions in the lists may differ in the
// other chart.
vinculo::Recuento Form89::ponerAlDia() {
    // Has to be worked out before llenar(true), which overwrites carpeta_ with the company now
    // open.
    const bool otraEmpresa = carpeta_ != Module1::CarpetaEmpresa;
    const QString cuenta = editor_->Numero(), cuentaFiltro = filtro_->Numero(), caja = texto(Combo8),
                  sector = texto(Combo6), clave = Label13->text();
    // The due date in hand shows in the boxes; which stored one it changes
    // is known only to the window.
    vinculo::Campos campos = vinculo::CamposDe(this);
    campos.push_back({QStringLiteral("Vencimiento a modificar"), [this] { return Label13->text(); }});
    return vinculo::Recontar(campos, [&] {
        // The subaccounts chosen again by number in the open year's chart,
        // without the warnings of a choice the user makes; the filter's
        // before the list is read by it.
        const bool plan = Module1::ModoArea == u"Plan";
        // Takes the callback out for the length of the loop, so that ElegirCuenta cannot reach
        // subcuentaElegida; it is put back right after.
        const auto aviso = std::exchange(editor_->AlElegir, {});
        for (const auto& [selector, numero] : {std::pair{editor_.get(), cuenta}, std::pair{filtro_.get(), cuentaFiltro}}) {
            selector->LlenarAreas(plan);
            if (numero.isEmpty()) continue;
            if (EnElPlan(numero) && selector->ElegirCuenta(numero)) continue;
            selector->Limpiar();
            // A filter ticked with nothing to filter by is not left behind.
            if (selector == filtro_.get()) Check6->setChecked(false);
        }
        editor_->AlElegir = aviso;
        // This empties the bank, number and sector lists, which is why those choices were saved
        // above and are made again below. The false silences the message about a chart without
        // accounts.
        llenar(true, false);
        if (!caja.isEmpty()) ElegirCaja(caja);
        if (!sector.isEmpty()) elige(Combo6, sector);
        // The due date in hand is of this company only, and only while its
        // file still holds it; its row is found again.
        Label15->clear();
        // A change of year alone keeps the key if the company file still has it. When the filter
        // hides its row, Label13 stays set and Label15 stays empty, and Command3_Click can still
        // write the change without a row to refresh.
        if (otraEmpresa || !guardado(clave))
            Label13->clear();
        else if (const int fila = VSF1->FindRow(clave, 1, vClave); fila > 0)
            Label15->setText(QString::number(fila));
        // The row pressed earlier means nothing in the new list, so the menu actions wait for a
        // fresh press.
        FilaVenc = 0;
    });
}

// False covers an unreadable key, a company file that does not open and a failed read as well as a
// due date that is gone. In each case ponerAlDia drops the key.
bool Form89::guardado(const QString& clave) {
    const std::optional<double> id = ClaveDeTexto(clave);
    if (!id) return false;
    try {
        db::Connection b;
        return Module1::AbrirBavar(b) == 1 && ExisteVencimiento(b, *id);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return false;
    }
}

// With listas the combo lists are read again too and the window is tied to the company and year
// now open. The company file gives the rows, the year file the names of their accounts.
void Form89::llenar(bool listas, bool avisar) {
    const QDate hoy = Hoy();
    if (listas) {
        vinculo_.Tomar();
        carpeta_ = Module1::CarpetaEmpresa;
    }
    try {
        // The year is read beside the company file: each file takes its
        // key's derivation, and the two run at once.
        const QString rutaAnio = Module1::RutaEjercicio(), clave = Module1::ClaveBD();
        // Copied, like the path and the key, before the thread starts, so that the worker's lambda
        // does not read Module1 while it runs.
        const int anio = Module1::EjercicioActual;
        DatosAnio datos;
        // The worker has its own connection and writes only to datos. It must not touch a widget,
        // since Qt allows that only on the window's thread.
        std::thread hilo([&] {
            try {
                db::Connection y(rutaAnio, clave);
                // Needed by every load, as the rows show account names; the rest is read only when
                // the lists are rebuilt.
                datos.nombres = NombresCuentas(y);
                if (!listas) return;
                datos.cajas = CuentasCaja(y, anio);
                datos.hayArea1 =
                    !y.scalar(QStringLiteral("SELECT 1 FROM Cuentas WHERE substr(NCuenta, 1, 1) = '1' LIMIT 1")).isNull();
                datos.sectores = journal::editor::Sectores(y);
            } catch (...) {
                datos.fallo = std::current_exception();
            }
        });
        // If opening the company file throws, this joins the worker during unwinding, because
        // destroying a joinable std::thread ends the program. It is declared after datos and hilo,
        // so it is destroyed while both still exist.
        struct Unir {
            std::thread& t;
            ~Unir() {
                if (t.joinable()) t.join();
            }
        } unir{hilo};
        db::Connection b;
        const bool empresa = Module1::AbrirBavar(b) == 1;
        // From here on datos belongs to this thread alone; nothing above may look at it.
        hilo.join();
        if (datos.fallo) {
            // A failure in the year file is shown but does not stop the load: the combo lists stay
            // empty and the rows are read with a null pointer in place of the names.
            try {
                std::rethrow_exception(datos.fallo);
            } catch (const std::exception& e) {
                ventana::MuestraError(e);
            }
        }
        if (listas) cargarListas(datos, avisar);
        if (!empresa) return;
        Registro r = LeerRegistro(b, filtro(), hoy, datos.fallo ? nullptr : &datos.nombres);
        b.close();
        window::BusyGuard reloj(this);
        // Holds back painting while the rows are replaced; the catch below switches it on again in
        // case something fails halfway.
        VSF1->setRedraw(false);
        VSF1->setRows(1);
        VSF1->appendRows(r.lineas);
        r.lineas.clear();
        // Row 0 is the heading, so colour i belongs to row i + 1: the first colour goes to row 1.
        for (size_t i = 0; i < r.colores.size(); ++i)
            VSF1->setCell(DataGrid::flexcpBackColor, int(i) + 1, vConta, r.colores[i]);
        VSF1->setRedraw(true);
        Label21->setText(fmt::standardCents(r.totalCentimos));
        // Zero means that there is no row to scroll to.
        if (r.primera) VSF1->setTopRow(r.primera);
        // Parks the current cell in the zero-width key column, away from the visible ones. Color,
        // Borrar and Cargar do the same.
        VSF1->setCol(vClave);
        anchos();
        // Told once for each cell whose subaccount the chart lacks.
        for (int i = 0; i < r.faltanCuentas; ++i) info(QStringLiteral("Error en la cuenta."));
    } catch (const std::exception& e) {
        VSF1->setRedraw(true);
        ventana::MuestraError(e);
    }
}

// Recolours the CONTA cells from the situation and date texts already in the grid, so adding,
// changing or posting one due date needs no new read of the file.
void Form89::Color() {
    const QDate hoy = Hoy();
    for (int r = 1; r < VSF1->Rows(); ++r)
        VSF1->setCell(DataGrid::flexcpBackColor, r, vConta,
                      ColorVencimiento(VSF1->TextMatrix(r, vSituacion), LeerFechaCorta(VSF1->TextMatrix(r, vFecha)), hoy));
    VSF1->setCol(vClave);
}

// After sorting by due date, scrolls to the first one that is not past. With 3, 10 and 20 May in
// the list and today 8 May, row 2 goes to the top; when all are past nothing is scrolled. Cells
// without a readable date are passed over.
void Form89::ordenarYDesplazar() {
    VSF1->Sort(DataGrid::flexSortGenericAscending, vFecha);
    const QDate hoy = Hoy();
    for (int r = 1; r < VSF1->Rows(); ++r) {
        const QDate d = LeerFechaCorta(VSF1->TextMatrix(r, vFecha));
        if (d.isValid() && d >= hoy) {
            VSF1->setTopRow(r);
            break;
        }
    }
}

// Shares out the grid's width in hundredths so that the columns up to IMPORTE fill it. A width of
// 13005 gives u = 130: the first six columns take 68 parts (8840), IMPORTE 10 (1300), and CAJA /
// BANCO the remaining 2855 after a margin of 10. The later columns lie to the right.
void Form89::anchos() {
    const int W = VSF1->width() * DataGrid::kTwipsPerPixel;
    if (W <= 0) return;
    const int u = int(std::nearbyint(W / 100.0));
    const int c[] = {5 * u, 7 * u, 4 * u, 7 * u, 24 * u, 21 * u};
    int usado = 0;
    for (int i = 0; i < 6; ++i) {
        VSF1->setColShare(i, c[i]);
        usado += c[i];
    }
    VSF1->setColShare(vImporte, 10 * u);
    usado += 10 * u;
    int resto = W - 10 - usado;
    const int alto = VSF1->height() * DataGrid::kTwipsPerPixel;
    // When the rows, all taken to be as high as the heading, do not fit the height, the vertical
    // scroll bar takes its width from the rest. The floor of 300 keeps the bank column visible in
    // a narrow window.
    if (alto < VSF1->RowHeight(0) * VSF1->Rows())
        resto -= style()->pixelMetric(QStyle::PM_ScrollBarExtent) * DataGrid::kTwipsPerPixel;
    VSF1->setColRest(vCajaBanco, std::max(resto, 300));
}

void Form89::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    anchos();
}

// ------------------------------------------------------------------ editor

void Form89::Borrar() {
    DTP1->SetValue(Hoy());
    DTP2->SetValue(Hoy());
    // Setting the indexes from code emits no activated, so clearing the type and situation raises
    // no warning.
    for (QComboBox* c : {Combo1, Combo9, Combo4, Combo8, Combo5, Combo6}) c->setCurrentIndex(-1);
    editor_->Limpiar();
    Text1->clear();
    Text3->clear();
    Text4->clear();
    TDBN2->SetValue(0);
    VSF1->setCol(vClave);
    // With the key gone, Command3_Click refuses to write until a due date has been picked again.
    Label13->clear();
    Label15->clear();
    DTP1->setFocus();
}

// Sets the situation to "Pendiente" as a side effect, so a caller that wants another one must set
// it afterwards, as Cargar does.
bool Form89::ElegirTipo(const QString& tipo) {
    if (!elige(Combo1, tipo)) return false;
    ElegirSituacion(QStringLiteral("Pendiente"));
    return true;
}

// True says only that the text is in the list; situacionElegida may already have put "Pendiente"
// back because the text contradicts the type.
bool Form89::ElegirSituacion(const QString& s) {
    if (!elige(Combo5, s)) return false;
    situacionElegida();
    return true;
}

// Looks the account up by number in the hidden list and moves both combos to that position. An
// unknown number clears both.
bool Form89::ElegirCaja(const QString& numero) {
    const int i = Combo8->findText(numero, Qt::MatchExactly | Qt::MatchCaseSensitive);
    Combo4->setCurrentIndex(i);
    Combo8->setCurrentIndex(i);
    return i >= 0;
}

// Keeps type and situation consistent: a "Cobro" cannot be "Pagado" nor a "Pago" "Cobrado". The
// user is told and the situation returns to "Pendiente". With no type chosen every situation is
// accepted.
void Form89::situacionElegida() {
    const QString s = texto(Combo5), t = texto(Combo1);
    QString aviso;
    if (s == u"Pagado" && t == u"Cobro")
        aviso = QStringLiteral("Si el Vencimiento es del tipo 'Cobro' la situación no puede ser 'Pagado'");
    else if (s == u"Cobrado" && t == u"Pago")
        aviso = QStringLiteral("Si el Vencimiento es del tipo 'Pago' la situación no puede ser 'Cobrado'");
    if (aviso.isEmpty()) return;
    info(aviso);
    elige(Combo5, QStringLiteral("Pendiente"));
}

// The first digit of the account number is its area: 2 or 6 with a "Cobro", or 4 or 3 with a
// "Pago", looks like a mistake. This only warns; the account stays chosen.
void Form89::subcuentaElegida() {
    const QString area = editor_->Numero().left(1), t = texto(Combo1);
    const char* aviso = nullptr;
    if (area == u"2" && t == u"Cobro") aviso = "Ha seleccionado una subcuenta del área 'Se debe', siendo el Vencimiento del tipo 'Cobro'. Compruebe si es un error.";
    else if (area == u"6" && t == u"Cobro") aviso = "Ha seleccionado una subcuenta del área 'Gastos', siendo el Vencimiento del tipo 'Cobro'. Compruebe si es un error.";
    else if (area == u"4" && t == u"Pago") aviso = "Ha seleccionado una subcuenta del área 'Nos deben', siendo el Vencimiento del tipo 'Pago'. Compruebe si es un error.";
    else if (area == u"3" && t == u"Pago") aviso = "Ha seleccionado una subcuenta del área 'Ingresos', siendo el Vencimiento del tipo 'Pago'. Compruebe si es un error.";
    if (aviso) info(QString::fromUtf8(aviso));
}

// Reports only the first gap, in the order of the table, and puts the focus on its box. The bank
// account is tested in the hidden Combo8 but the focus goes to the visible Combo4. An amount that
// comes to zero cents counts as missing.
bool Form89::comprobarCampos() {
    const struct {
        bool falta;
        const char* texto;
        QWidget* foco;
    } checks[] = {
        {editor_->Numero().isEmpty(), "Tiene que seleccionar la Subcuenta. Primero seleccione el Area a la que pertenece", Combo3},
        {Combo1->currentIndex() < 0, "Tiene que seleccionar el Tipo de vencimiento", Combo1},
        {Combo9->currentIndex() < 0, "Tiene que seleccionar la forma de cobro/pago del vencimiento", Combo9},
        {Combo8->currentIndex() < 0,
         "Tiene que seleccionar la cuenta de Banco o Caja por donde se realizará el cobro/pago del vencimiento.", Combo4},
        {Text1->text().isEmpty(), "Tiene que introducir el Concepto.", Text1},
        {TDBN2->ValueIsNull() || fmt::cents(TDBN2->Value()) == 0, "Tiene que introducir el Importe del vencimiento.", TDBN2},
    };
    for (const auto& c : checks)
        if (c.falta) {
            info(QString::fromUtf8(c.texto));
            c.foco->setFocus();
            return false;
        }
    return true;
}

// Collects the boxes as they are, with empty strings for lists without a choice, so callers run
// comprobarCampos first. The bank account goes in as the number from Combo8, not as the name
// shown.
Vencimiento Form89::delEditor() const {
    Vencimiento v;
    v.FechaV = DTP1->Value();
    v.FechaE = DTP2->Value();
    v.Tipo = texto(Combo1);
    v.Forma = texto(Combo9);
    v.NCuenta1 = editor_->Numero();
    v.NCuenta2 = texto(Combo8);
    v.Concepto = Text1->text();
    v.Importe = TDBN2->Value();
    v.Situacion = texto(Combo5);
    v.Documento = Text3->text();
    v.Remesa = Text4->text();
    v.Sector = texto(Combo6);
    return v;
}

void Form89::Command2_Click() {
    if (window::isBusy(this) || alDia()) return;
    // A due date of today asks as well as a past one, and "No" is the default, so a stray Enter
    // does not store it.
    if (DTP1->Value() <= Hoy() &&
        msgbox::MsgBox(QStringLiteral("La fecha de vencimiento es anterior a la actual. Es correcto?"),
                       msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    // Equal dates are refused too: a due date has to fall at least one day after its issue.
    if (DTP1->Value() <= DTP2->Value()) {
        info(QStringLiteral("La fecha de vencimiento tiene que ser posterior a la de emisión."));
        return;
    }
    if (!comprobarCampos()) return;
    const Vencimiento v = delEditor();
    double id = 0;
    try {
        // The guard lives only inside the try, so the busy state is over before an error box opens
        // in the catch.
        window::BusyGuard reloj(this);
        db::Connection b;
        if (Module1::AbrirBavar(b) != 1) return;  // nothing stored: nothing shown
        id = AnadirVencimiento(b, v, QDateTime::currentDateTime());
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    const QString clave = TextoClave(id);
    Label13->setText(clave);
    // One text for each grid column in column order, with the CONTA cell empty and the key last.
    // The tab separates the cells, and the new row appears without reading the file again.
    const QStringList celdas = {QString(), FechaCorta(v.FechaV), v.Tipo, v.Forma.toString(), editor_->Nombre(),
                                v.Concepto, texto(Combo4), numeroLlano(v.Importe), v.Situacion.toString(),
                                v.Documento.toString(), v.Remesa.toString(), v.Sector.toString(), FechaCorta(v.FechaE),
                                v.NCuenta1, v.NCuenta2, clave};
    VSF1->AddItem(celdas.join(u'\t'));
    Color();
    ordenarYDesplazar();
    Borrar();
}

// Writes the editor over the stored due date whose key is in Label13, then copies the same values
// into its row. The grid is touched only after the file has accepted the change.
void Form89::Command3_Click() {
    if (window::isBusy(this) || alDia()) return;
    if (Label13->text().isEmpty()) {
        info(QStringLiteral("Haga primero doble clic sobre el vencimiento que quiere modificar."));
        return;
    }
    if (!comprobarCampos()) return;
    const Vencimiento v = delEditor();
    const QString clave = Label13->text();
    bool hecho = false;
    try {
        window::BusyGuard reloj(this);
        db::Connection b;
        if (Module1::AbrirBavar(b) != 1) return;
        const std::optional<double> id = ClaveDeTexto(clave);
        // False when the key text does not read as a number or when the update reports no success;
        // either way the grid and the editor stay as they are.
        hecho = id && ModificarVencimiento(b, *id, v);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    if (!hecho) {
        info(QStringLiteral("No se pudo hacer la modificación en la base de datos."));
        return;
    }
    // The row that holds the key: a sort since the load may have moved it.
    int fila = VSF1->FindRow(clave, 1, vClave);
    // An empty Label15 converts to 0, and the range test then leaves the grid alone although the
    // file has been changed. This happens when the filter hides the row.
    if (fila < 1) fila = Label15->text().toInt();
    if (fila >= 1 && fila < VSF1->Rows()) {
        FilaVenc = fila;
        const std::pair<int, QString> celdas[] = {
            {vFecha, FechaCorta(v.FechaV)},   {vTipo, v.Tipo},          {vForma, v.Forma.toString()},
            {vSubcuenta, editor_->Nombre()},  {vNCuenta1, v.NCuenta1},  {vConcepto, v.Concepto},
            {vEmision, FechaCorta(v.FechaE)}, {vCajaBanco, texto(Combo4)}, {vNCuenta2, v.NCuenta2},
            {vSituacion, v.Situacion.toString()}, {vImporte, numeroLlano(v.Importe)},
            {vDocumento, v.Documento.toString()}, {vRemesa, v.Remesa.toString()}, {vSector, v.Sector.toString()}};
        for (const auto& [c, t] : celdas) VSF1->setTextMatrix(fila, c, t);
    }
    Color();
    ordenarYDesplazar();
    Borrar();
}

void Form89::Command4_Click() {
    // Row 0 is the heading, and the upper bound covers a list that has become shorter since the
    // row was pressed.
    if (FilaVenc <= 0 || FilaVenc >= VSF1->Rows()) return;
    if (alDia()) return;
    if (msgbox::MsgBox(QStringLiteral("Desea eliminar el vencimiento de fecha ") + VSF1->TextMatrix(FilaVenc, vFecha) +
                           QStringLiteral(" de  ") + VSF1->TextMatrix(FilaVenc, vSubcuenta).trimmed() + QStringLiteral("?"),
                       msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    bool hecho = false;
    try {
        db::Connection b;
        if (Module1::AbrirBavar(b) != 1) return;
        const std::optional<double> id = ClaveDeTexto(VSF1->TextMatrix(FilaVenc, vClave));
        hecho = id && EliminarVencimiento(b, *id);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    if (!hecho) {
        info(QStringLiteral("No se pudo hacer la modificación en la base de datos."));
        return;
    }
    // The selection moves to the row above: deleting row 5 leaves row 4 current. After deleting
    // row 1, FilaVenc is 0 and the next deletion needs a new press.
    VSF1->RemoveItem(FilaVenc);
    --FilaVenc;
    if (FilaVenc > 0) VSF1->setRow(FilaVenc);
    Borrar();
}

// Copies the pressed row into the editor from its cells, without reading the file. A date that
// cannot be read leaves its box unchanged.
void Form89::Cargar() {
    if (FilaVenc <= 0 || FilaVenc >= VSF1->Rows()) return;
    const int r = FilaVenc;
    auto c = [&](int col) { return VSF1->TextMatrix(r, col); };
    const QDate v = LeerFechaCorta(c(vFecha)), e = LeerFechaCorta(c(vEmision));
    if (v.isValid()) DTP1->SetValue(v);
    // The type goes first: the checks on the account and the situation compare with it, and
    // ElegirTipo sets "Pendiente", which the row's own situation replaces further down.
    ElegirTipo(c(vTipo));
    elige(Combo9, c(vForma));
    // Account and bank are chosen by the numbers in the hidden columns, not by the names shown.
    editor_->ElegirCuenta(c(vNCuenta1));
    Text1->setText(c(vConcepto));
    if (e.isValid()) DTP2->SetValue(e);
    ElegirCaja(c(vNCuenta2));
    ElegirSituacion(c(vSituacion));
    TDBN2->SetValue(fmt::parseNumber(c(vImporte)));
    Text3->setText(c(vDocumento));
    Text4->setText(c(vRemesa));
    if (c(vSector).isEmpty()) Combo6->setCurrentIndex(-1);
    else elige(Combo6, c(vSector));
    // From here on the editor stands for this due date, and "Modificar" writes to this key.
    Label13->setText(c(vClave));
    Label15->setText(QString::number(r));
    VSF1->setCol(vClave);
}

// The row is recorded even when it is the heading or lies outside the list, so such a click
// switches off the actions that need a row. The menu opens on a data row only.
void Form89::PulsarFila(int fila, bool derecho) {
    FilaVenc = fila;
    if (fila <= 0 || fila >= VSF1->Rows()) return;
    Label13->setText(VSF1->TextMatrix(fila, vClave));
    Label15->setText(QString::number(fila));
    if (derecho) mnuVence->popup(QCursor::pos());
}

// Starts a new due date from values given by a caller. Empty type, account, issue date and sector
// leave their boxes alone, while concept, amount and document are always overwritten. The type is
// set before the account so that the account's check can compare with it.
void Form89::Prellenar(const Prefill& p) {
    if (!p.tipo.isEmpty()) ElegirTipo(p.tipo);
    if (!p.NCuenta.isEmpty()) editor_->ElegirCuenta(p.NCuenta);
    if (p.emision.isValid()) DTP2->SetValue(p.emision);
    Text1->setText(p.concepto);
    TDBN2->SetValue(p.importe);
    Text3->setText(p.documento);
    if (!p.sector.isEmpty()) elige(Combo6, p.sector);
    ElegirSituacion(QStringLiteral("Pendiente"));
}

// An account that is not in the editor's list is an error for the caller here, whereas Prellenar
// ignores the result.
void Form89::ElegidaCuenta(const QString& NCuenta) {
    if (!editor_->ElegirCuenta(NCuenta))
        throw std::runtime_error(QStringLiteral("La cuenta %1 no está en la lista").arg(NCuenta).toStdString());
}

// ------------------------------------------------------------------ posting

void Form89::Contabilizar(int row) {
    if (window::isBusy(this)) return;
    if (row < 1 || row >= VSF1->Rows()) return;
    // Everything posted is read from the row itself, not from the editor, which may hold another
    // due date.
    auto c = [&](int col) { return VSF1->TextMatrix(row, col); };
    const QString tipo = c(vTipo).trimmed();
    if (tipo.isEmpty()) return;
    if (alDia()) return;
    // Set only after alDia, because a reload there renumbers the rows and resets FilaVenc.
    FilaVenc = row;
    // A closed year takes no entry, as no other writer's does: an entry
    // after its closing would leave the closed balances wrong.
    if (Module1::EjercicioCerrado) {
        info(kCerrado);
        return;
    }
    const bool cobro = tipo == u"Cobro";
    if (msgbox::MsgBox(QStringLiteral("Desea contabilizar este vencimiento en el Diario como ") +
                           (cobro ? QStringLiteral("cobrado") : QStringLiteral("pagado")) + QStringLiteral("?"),
                       msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes)
        return;
    QDate fecha = LeerFechaCorta(c(vFecha));
    // A cell that holds no date is a failure, not a date outside the year.
    if (!fecha.isValid()) {
        ventana::MuestraError(
            std::runtime_error(QStringLiteral("La fecha '%1' no es una fecha válida.").arg(c(vFecha)).toStdString()));
        return;
    }
    // Both ends of the year are valid dates. Otherwise the user may type another date, which must
    // pass the same test: in a year that ends on 31 December, a due date of 15 January after it
    // can be posted on 31 December. A blank answer ends the posting without a message.
    if (fecha < Module1::InicioEjercicio || fecha > Module1::FinEjercicio) {
        const QString t = window::InputBox(
            QStringLiteral("Este vencimiento no se puede contabilizar en su fecha porque está fuera del ejercicio "
                           "contable. Si desea contabilizarlo con otra fecha introdúzcala."),
            QStringLiteral("Norvalta"));
        if (t.trimmed().isEmpty()) return;
        fecha = Module1::FechaDeTexto(t.trimmed());
        if (!fecha.isValid()) {
            info(QStringLiteral("La fecha no es correcta"));
            return;
        }
        if (fecha < Module1::InicioEjercicio || fecha > Module1::FinEjercicio) {
            info(QStringLiteral("Esa fecha no está dentro del ejercicio actual"));
            return;
        }
    }
    Contabilizacion d;
    d.tipo = tipo;
    d.fecha = fecha;
    d.concepto = c(vConcepto);
    d.documento = c(vDocumento);
    d.sector = c(vSector);
    d.cuentaTercero = c(vNCuenta1);
    d.cuentaCaja = c(vNCuenta2);
    // The amount travels as the cell's text, and the same text is quoted if it is refused as out
    // of range.
    d.importe = c(vImporte);
    d.clave = c(vClave);
    ResultadoConta r;
    try {
        window::BusyGuard reloj(this);
        db::Connection y;
        if (Module1::AbrirEjercicio(y) != 1) return;
        // Gets the open year file for the entry together with the path and key of the company
        // file, where the due date is marked as settled.
        r = ContabilizarVencimiento(y, Module1::RutaBavar(), Module1::ClaveBD(), d);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    const QString estado = SituacionSaldada(tipo);
    // Only Hecho changes the row. In the next two cases the entry number is still recorded, but
    // the due date could not be marked, so its situation stays as it was and the user is told. A
    // refused amount records no entry number.
    switch (r.estado) {
    case EstadoConta::Hecho:
        Module1::UltimoAsiento = r.asiento;
        VSF1->setTextMatrix(row, vSituacion, estado);
        Color();
        break;
    case EstadoConta::NoEncontrado:
    case EstadoConta::SinEmpresa:
        Module1::UltimoAsiento = r.asiento;
        info(QStringLiteral("No se pudo marcar el vencimiento como ") + estado + QStringLiteral("."));
        break;
    case EstadoConta::ImporteNoValido:
        info(fmt::amountOutOfRange(d.importe));
        break;
    }
}

// ------------------------------------------------------------------ search

void Form89::buscar(int desde) {
    // The list has no entry for CONTA, so positions are one behind the grid: "Importe" is entry 6
    // and column 7.
    const int col = Combo15->currentIndex() + 1;
    const QString que = Text6->text().toUpper();
    // Compares in capitals with the text as shown and accepts a match anywhere in the cell, so
    // "ban" finds "Banco". Without a hit hallada_ is unchanged, and a further "next" searches the
    // same rest of the list.
    for (int r = std::max(desde, 1); r < VSF1->Rows(); ++r)
        if (VSF1->TextShown(r, col).toUpper().contains(que)) {
            VSF1->setRow(r);
            VSF1->setTopRow(r);
            VSF1->setLeftCol(col);
            hallada_ = r;
            Command9->setEnabled(true);
            Command9->setFocus();
            return;
        }
    info(QStringLiteral("Se llegó al final de la lista."));
}

void Form89::Command8_Click() {
    if (window::isBusy(this) || alDia()) return;
    if (Text6->text().isEmpty()) {
        info(QStringLiteral("Tiene que introducir el texto o número a buscar."));
        Text6->setFocus();
        return;
    }
    if (Combo15->currentIndex() < 0) {
        info(QStringLiteral("Tiene que seleccionar la columna donde se va a buscar."));
        Combo15->setFocus();
        return;
    }
    window::BusyGuard reloj(this);
    hallada_ = 1;
    buscar(1);
}

void Form89::Command9_Click() {
    if (window::isBusy(this) || alDia()) return;
    if (Text6->text().isEmpty()) {
        info(QStringLiteral("Tiene que introducir el texto o número a buscar."));
        Text6->setFocus();
        return;
    }
    if (Combo15->currentIndex() < 0) {
        info(QStringLiteral("Tiene que seleccionar la columna donde se va a buscar."));
        Combo15->setFocus();
        return;
    }
    window::BusyGuard reloj(this);
    // Starts one row below the last hit, or the same row would be found again. hallada_ is a
    // position, so after a sort the search goes on from that place in the new order.
    buscar(hallada_ + 1);
}

// ------------------------------------------------------------------ bulk deletions

void Form89::eliminarEnBloque(const QString& pregunta, const std::function<int(db::Connection&)>& borrar) {
    // Shared path of the bulk deletions. Like the other menu actions it needs a data row to have
    // been pressed, although the deletion is not limited to that row.
    if (FilaVenc <= 0) return;
    if (alDia()) return;
    if (msgbox::MsgBox(pregunta, msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    // Stays at -1 if the company file does not open, which keeps that case apart from 0, a
    // deletion that found nothing and is reported as such.
    int n = -1;
    try {
        window::BusyGuard reloj(this);
        db::Connection b;
        if (Module1::AbrirBavar(b) == 1) n = borrar(b);
    } catch (const std::exception& e) {
        // One statement: a failure has deleted nothing.
        ventana::MuestraError(e);
        return;
    }
    if (n == 0) {
        info(QStringLiteral("No hay registros."));
        return;
    }
    window::DoEvents();
    LlenarVenc();
}

void Form89::ElimCobradosPagados() {
    eliminarEnBloque(QStringLiteral("Desea eliminar todos los vencimientos que figuren como Cobrados o Pagados?"),
                     [](db::Connection& b) { return EliminarSaldados(b); });
}

void Form89::EliminarVenc(int DD) {
    // Worked out once and captured by value, so the date in the question is the one used for
    // deleting, even if midnight passes while the question is open.
    const QDate corte = CorteMeses(Hoy(), DD);
    eliminarEnBloque(QStringLiteral("Desea eliminar todos los registros con fecha de vencimiento anterior a ") +
                         FechaCorta(corte) + QStringLiteral("?"),
                     [corte](db::Connection& b) { return EliminarAnteriores(b, corte); });
}

// ------------------------------------------------------------------ printing

void Form89::Command5_Click() {
    // Due dates read in another company or year would print under the open
    // company's name: they are read anew instead, and nothing printed.
    if (window::isBusy(this) || alDia()) return;
    // Tells the options window who opened it. Cancelo, the font, the margin and FTrabajo are read
    // only after that modal window has closed.
    FORM90::Origen = QStringLiteral("Form89");
    window::ShowModal(&forms::form<FORM90>());
    if (Cancelo) return;
    window::BusyGuard reloj(this);
    const OpcionesVenc o{NFuente.isEmpty() ? QStringLiteral("Courier New") : NFuente, TFuente, MargenIz, FTrabajo};
    const QString nombre = empresa();
    const int filas = VSF1->Rows() - 1;
    try {
        printer::printWithDialog(this, [&](printer::PageSurface& p) {
            // Each row is current while it prints: the cell ends in column 0 of the last row.
            VSF1->setCol(vConta);
            // The printing code asks for one row at a time through this callback, with rows
            // numbered from 1 as in the grid. The texts are those shown on screen, and of the
            // CONTA column only its colour is taken.
            ImprimirVencimientos(p, nombre, o, filas, [&](int r) {
                VSF1->setRow(r);
                FilaVencImpresa f;
                f.color = VSF1->Cell(DataGrid::flexcpBackColor, r, vConta).value<QColor>();
                for (int c = 1; c <= vEmision; ++c) f.celda[size_t(c)] = VSF1->TextShown(r, c);
                return f;
            });
        });
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbInformation);
    }
}

// ------------------------------------------------------------------ keys and closing

bool Form89::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Returning true keeps the key from the box itself, so Enter only moves the focus.
    if (o == Combo15 && enter) {
        Command8->setFocus();
        return true;
    }
    // Tests the character typed rather than the key, so the plus of the main keyboard and that of
    // the numeric keypad both open the account selector.
    if (o == Combo3 && k->text() == u"+") {
        Form73::AbrirSelector(QStringLiteral("F89"));
        return true;
    }
    if (enter && o != TDBN2) {
        const auto it = std::find(orden_.begin(), orden_.end(), static_cast<QWidget*>(o));
        if (it != orden_.end()) {
            // After the last box, Combo6, the focus goes to "Añadir"; elsewhere it goes to the
            // next entry, for example from DTP1 to Combo1.
            if (it + 1 == orden_.end()) Command2->setFocus();
            else (*(it + 1))->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Form89::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // A close that was refused leaves the window open, so the main window is not told anything.
    if (!e->isAccepted()) return;
    // Due dates may have changed here, so Form1 gets its ColorVenc call, provided that it is
    // loaded and has set that callback.
    if (forms::isLoaded<Form1>()) {
        Form1& f = forms::form<Form1>();
        if (f.ColorVenc) f.ColorVenc();
    }
}
