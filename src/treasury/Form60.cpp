/*
 * Runs the cash book window: a line is typed into the fields, checked, written to the table of the
 * open year and then shown in the grid, which is also what the printout and the transfer window
 * read. Each button first asks AlDia whether the year or company has changed; if so the lists are
 * refilled and the action stops there. After that comprobar vets the fields, campos packs them
 * into a LineaCaja, the database call runs, and ponerFila paints the row. Modify, delete and
 * double-click act on Fila, the row of the last mouse press, so a press on the grid must come
 * before them.
 */
#include "treasury/Form60.h"

#include "accounts/Form73.h"
#include "calculator/Receptores.h"
#include "journal/Editor.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/FORM90.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "treasury/Form68.h"
#include "treasury/ImpresionCaja.h"
#include "treasury/Selector.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace treasury::caja;
using msgbox::MsgBox;

namespace {

// The list is a child of the container, which deletes it, so callers keep a plain pointer.
QComboBox* Lista(elastic::Elastic* c, const QString& nombre, int x, int y, int w, int h = 345) {
    auto* b = new QComboBox(c);
    b->setObjectName(nombre);
    c->Place(b, x, y, w, h);
    return b;
}

// The second button, No, is the default, so pressing Enter by reflex changes nothing.
bool Pregunta(const QString& texto) {
    return MsgBox(texto, msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) == msgbox::vbYes;
}

// The grid keeps dates only as this text. VSF1_DblClick and the date range of Form68 read it back
// with FechaDeTexto, so the format has to stay one that function can parse.
QString Corta(const QDate& d) { return fmt::formatDate(d, QStringLiteral("Short Date")); }

// The year for adding or changing a line; after the opener's own message, one of ours.
bool Abrir(db::Connection& c) {
    if (Module1::AbrirEjercicio(c)) return true;
    MsgBox(QStringLiteral("No se pudo acceder a la base de datos"), msgbox::vbInformation);
    return false;
}

}  // namespace

// Builds the controls, wires them and loads the data, in that order: Cargar uses the two selectors
// and the grid, so it can only run once they exist.
Form60::Form60(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Caja del día]"));
    setObjectName(QStringLiteral("Form60"));
    setWindowFlags(Qt::Window);
    C1Elastic1 = ventana::Contenedor(this, 13500, 9525);
    C1Elastic2 = ventana::Banda(C1Elastic1, QStringLiteral("Caja del Día"), 255, 135, 3510, 570);
    ventana::Etiqueta(C1Elastic1, QStringLiteral("Label5"), QStringLiteral("Fecha: "), 1440, 900, 1710, 270);
    DTP1 = new inputs::DatePicker(C1Elastic1);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    C1Elastic1->Place(DTP1, 3390, 850, 1725, 325);
    Option1 = new QRadioButton(QStringLiteral("Cobro"), C1Elastic1);
    Option2 = new QRadioButton(QStringLiteral("Pago"), C1Elastic1);
    C1Elastic1->Place(Option1, 5340, 860, 1185, 285);
    C1Elastic1->Place(Option2, 6765, 860, 1320, 285);
    // One of the two buttons has to be on from the start, because campos looks at Option1 alone
    // and takes anything else as a payment.
    Option1->setChecked(true);
    ventana::Etiqueta(C1Elastic1, QStringLiteral("Label1"), QStringLiteral("Cuenta de trabajo: "), 255, 1290, 2895, 270);
    Combo1 = Lista(C1Elastic1, QStringLiteral("Combo1"), 3390, 1290, 675);
    Combo2 = Lista(C1Elastic1, QStringLiteral("Combo2"), 4080, 1290, 5775);
    Combo7 = Lista(C1Elastic1, QStringLiteral("Combo7"), 9810, 1290, 345, 315);
    Command5 = ventana::Boton(C1Elastic1, QStringLiteral("Command5"), QStringLiteral("&Añadir"), 10335, 1290, 1455, 285);
    Command6 = ventana::Boton(C1Elastic1, QStringLiteral("Command6"), QStringLiteral("&Modificar"), 10335, 1680, 1455, 285);
    ventana::Etiqueta(C1Elastic1, QStringLiteral("Label2"), QStringLiteral("Cuenta de origen/destino: "), 135, 1775, 3015,
                      285);
    Combo3 = Lista(C1Elastic1, QStringLiteral("Combo3"), 3390, 1775, 675);
    Combo4 = Lista(C1Elastic1, QStringLiteral("Combo4"), 4080, 1775, 5775);
    Combo8 = Lista(C1Elastic1, QStringLiteral("Combo8"), 9810, 1800, 345, 315);
    // The two hidden lists hold the account numbers that go with the names in Combo2 and Combo4.
    // They are never shown, but campos takes NCuenta1 and NCuenta2 from them.
    Combo7->hide();
    Combo8->hide();
    Command7 = ventana::Boton(C1Elastic1, QStringLiteral("Command7"), QStringLiteral("&Eliminar"), 10335, 2070, 1455, 285);
    ventana::Etiqueta(C1Elastic1, QStringLiteral("Label3"), QStringLiteral("Concepto"), 255, 2130, 1845, 270);
    ventana::Etiqueta(C1Elastic1, QStringLiteral("Label7"), QStringLiteral(" Importe"), 5100, 2130, 1470, 270);
    ventana::Etiqueta(C1Elastic1, QStringLiteral("Label4"), QStringLiteral(" Documento"), 6675, 2130, 1455, 270);
    ventana::Etiqueta(C1Elastic1, QStringLiteral("Label6"), QStringLiteral(" Sector"), 8115, 2130, 1455, 270);
    Combo5 = Lista(C1Elastic1, QStringLiteral("Combo5"), 255, 2340, 4845);
    Combo5->setEditable(true);
    // A concept typed by hand stays in the line only; without this policy Enter would add it to
    // the list.
    Combo5->setInsertPolicy(QComboBox::NoInsert);
    // The same 40 is tested in eventFilter, where a full concept swallows Enter. Change both
    // together.
    Combo5->lineEdit()->setMaxLength(40);
    Text2 = ventana::Caja(C1Elastic1, QStringLiteral("Text2"), 5070, 2340, 1605, 325);
    Text1 = ventana::Caja(C1Elastic1, QStringLiteral("Text1"), 6675, 2340, 1455, 325);
    Text1->SetMaxLength(10);
    Combo6 = Lista(C1Elastic1, QStringLiteral("Combo6"), 8115, 2340, 1710);

    VSF1 = new DataGrid(C1Elastic1);
    VSF1->setObjectName(QStringLiteral("VSF1"));
    VSF1->setCols(kColumnas);
    VSF1->setFixedRows(1);
    VSF1->setFixedCols(0);
    VSF1->setRows(1);
    // Titles and widths go by position, so both arrays must keep the order and length of the
    // column enum in the header. A column added there needs an entry in each, and one in
    // ponerFila.
    const char* titulos[] = {"Nº",       "",          "FECHA",     "C/P",    "CUENTA DE TRABAJO", "ORIGEN/DESTINO",
                             "IMPORTE", "CONCEPTO", "DOCUMENTO", "SECTOR", "NCuenta1",          "NCuenta2"};
    const int anchos[] = {390, 330, 1110, 990, 3000, 3000, 1500, 3000, 1200, 1200, 1110, 1110};
    for (int c = 0; c < kColumnas; ++c) {
        VSF1->setTextMatrix(0, c, QString::fromUtf8(titulos[c]));
        VSF1->setColWidth(c, anchos[c]);
        VSF1->setColAlignment(c, DataGrid::flexAlignLeftCenter);
        VSF1->setFixedAlignment(c, DataGrid::flexAlignLeftCenter);
    }
    // These columns override the left alignment the loop above gave to every column, so this has
    // to come after it.
    for (int c : {cNum, cFecha, cCP}) {
        VSF1->setColAlignment(c, DataGrid::flexAlignCenterCenter);
        VSF1->setFixedAlignment(c, DataGrid::flexAlignCenterCenter);
    }
    VSF1->setColAlignment(cTick, DataGrid::flexAlignCenterCenter);
    VSF1->setColAlignment(cImporte, DataGrid::flexAlignRightCenter);
    VSF1->setFixedAlignment(cImporte, DataGrid::flexAlignCenterCenter);
    VSF1->setColFormat(cNum, QStringLiteral("#,###"));
    // Hidden, not dropped: VSF1_DblClick needs the numbers in these two columns to find the
    // accounts again.
    VSF1->setColHidden(cNCuenta1, true);
    VSF1->setColHidden(cNCuenta2, true);
    VSF1->setCell(DataGrid::flexcpFontBold, 0, 0, true, 0, cSector);
    VSF1->setBackColorFixed(QColor(151, 151, 255));
    VSF1->setBackColorAlternate(QColor(234, 234, 255));
    VSF1->setBackColorBkg(QApplication::palette().color(QPalette::Button));
    VSF1->setSelectByRow(true);
    // Editing is on only for the sake of the tick; the BeforeEdit handler below cancels it in the
    // other columns.
    VSF1->setEditable(true);
    QFont estrecha(QStringLiteral("Arial Narrow"));  // the grid's designed font, scaled with the window
    estrecha.setPointSizeF(9);
    VSF1->setFont(estrecha);
    C1Elastic1->Place(VSF1, 255, 2835, 12960, 5850, 9);

    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("Al &Diario"), 3870, 8940, 1320, 325);
    Command2 = ventana::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("I&mprimir"), 5295, 8940, 1335, 325);
    Command3 = ventana::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 6750, 8940, 1320, 325);
    Command4 = ventana::Boton(C1Elastic1, QStringLiteral("Command4"), QStringLiteral("&Salir"), 8190, 8940, 1320, 325);
    // The tab key goes down the form as it reads, not in the order the controls were made.
    QWidget* const orden[] = {DTP1,   Combo1, Combo2,   Option1,  Option2,  Combo3,   Combo4,   Combo5,   Text2, Text1,
                              Combo6, Command5, Command6, Command7, Command1, Command2, Command3, Command4, VSF1};
    // Links each control to the next. The bound i + 1 < size stops at the last pair, so orden[i +
    // 1] stays inside the array.
    for (size_t i = 0; i + 1 < std::size(orden); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);

    connect(Command5, &QPushButton::clicked, this, &Form60::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form60::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form60::Command7_Click);
    connect(Command1, &QPushButton::clicked, this, &Form60::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form60::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1280); });
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    trabajo_ = std::make_unique<treasury::SelectorArea>(this, Combo1, Combo2, Combo7, false);
    contra_ = std::make_unique<treasury::SelectorArea>(this, Combo3, Combo4, Combo8, false);
    // Keeps the hidden number on the same position as the visible name. This holds only while both
    // lists are filled in the same order, and an index of -1 clears both.
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int i) { Combo7->setCurrentIndex(i); });
    connect(Combo4, &QComboBox::currentIndexChanged, this, [this](int i) { Combo8->setCurrentIndex(i); });
    // The buttons and the double-click work on the row noted here, not on the grid's own current
    // cell. Headings and empty space are noted too, which is why the handlers check the range of
    // Fila.
    connect(VSF1, &DataGrid::MouseDown, this, [this](int, int, int, int) { Pulsar(VSF1->MouseRow()); });
    connect(VSF1, &DataGrid::DblClick, this, &Form60::VSF1_DblClick);
    // The answer goes back through the reference cancel, so the handler must run before the signal
    // returns; a queued call would come too late.
    connect(
        VSF1, &DataGrid::BeforeEdit, this, [](int, int col, bool& cancel) { cancel = col != cTick; },
        Qt::DirectConnection);
    // Sends the keys of these lists through eventFilter, which handles Enter and, on the two
    // account name lists, the plus sign.
    for (QComboBox* b : {Combo1, Combo2, Combo3, Combo4, Combo6}) b->installEventFilter(this);
    // Keys reach an editable list's line through the list itself.
    Combo5->installEventFilter(this);
    Combo5->lineEdit()->installEventFilter(this);
    // Enter on the date goes straight to the counterpart.
    DTP1->KeyPress = [this](int& k) {
        if (k != 13) return;
        k = 0;
        Combo4->setFocus();
    };
    // Filters the amount key by key; setting k to 0 swallows the key. Enter moves on to the add
    // button, plus opens the calculator, and digits and one decimal separator get in. A minus sign
    // is refused like a letter, so a negative amount can't be typed here.
    Text2->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Command5->setFocus();
            return;
        }
        if (k == '+') {
            k = 0;
            const QString t = Text2->text();
            // The calculator starts from the amount already typed, or from 0 when the box is
            // blank, because blank text is not sent to the number parser.
            const double v = t.trimmed().isEmpty() ? 0.0 : fmt::parseNumber(Module1::FormatoNumero(t));
            Module1::ValorCalc[0] = v;
            calculadora::AbrirDesde(QStringLiteral("F60T2"), t, v);
            return;
        }
        // Comma and point both count as the decimal key and are turned into the configured one.
        // With PuntoDecimal off, a point typed after 12 gives "12,", and a second comma or point
        // is dropped without a beep.
        const QChar sep = Module1::PuntoDecimal ? QLatin1Char('.') : QLatin1Char(',');
        if (k == ',' || k == '.') {
            if (Text2->text().contains(sep)) {
                k = 0;
                return;
            }
            k = sep.unicode();
            return;
        }
        // Codes below 10 let Backspace (8) and Tab (9) through.
        if ((k >= '0' && k <= '9') || k < 10) return;
        k = 0;
        for (int i = 0; i < 10; ++i) {
            if (Pitido) Pitido();
            else QApplication::beep();
        }
    };
    Text1->KeyPress = [this](int& k) {
        if (k != 13) return;
        k = 0;
        Combo6->setFocus();
    };
    Cargar();
    // Its grid never shows another year's or company's cash: a click into it
    // after a switch loads what is open, keeping the line being typed.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return ponerAlDia(); });
}

// Defined here and not in the header because the unique_ptr members need the full SelectorArea
// type to delete it, and the header only declares it.
Form60::~Form60() = default;

// Handles Enter and plus for the lists. Returning true ends the key here; returning false, or the
// base class answer, lets the control have it.
bool Form60::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Plus on an account name opens the account picker. The tag says which side asked: F60A for
    // the work account, F60B for the counterpart.
    if ((o == Combo2 || o == Combo4) && k->text() == QLatin1String("+")) {
        Form73::AbrirSelector(o == Combo2 ? QStringLiteral("F60A") : QStringLiteral("F60B"));
        return true;
    }
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return QWidget::eventFilter(o, e);
    if (o == Combo5 || o == Combo5->lineEdit()) {
        if (window::isBusy(this)) return false;
        // A full concept takes no key but Backspace, Enter among them.
        if (Combo5->currentText().size() >= 40) return true;
        // A concept that reads as a whole number is taken as a code: typing 12 and Enter puts the
        // text of concept 12 in its place. If there is no such code, or the lookup fails, the
        // typed text stays and the focus still moves on to the amount.
        const QString t = Combo5->currentText().trimmed();
        bool numero = false;
        t.toLongLong(&numero);
        if (numero) {
            try {
                db::Connection c;
                if (Module1::AbrirBavar(c))
                    if (const auto n = journal::editor::ConceptoPorCodigo(c, t)) Combo5->setEditText(n->trimmed());
            } catch (const std::exception& x) {
                ventana::MuestraError(x, msgbox::vbOKOnly);
            }
        }
        Text2->setFocus();
        return true;
    }
    // Enter walks Combo1, Combo2, Combo3, Combo4 and Combo5 in turn; from Combo6, the one left
    // over, it goes to the add button. Unlike the tab order, this path skips the Cobro and Pago
    // buttons.
    QWidget* siguiente = o == Combo1 ? static_cast<QWidget*>(Combo2)
                         : o == Combo2 ? static_cast<QWidget*>(Combo3)
                         : o == Combo3 ? static_cast<QWidget*>(Combo4)
                         : o == Combo4 ? static_cast<QWidget*>(Combo5)
                                       : static_cast<QWidget*>(Command5);
    siguiente->setFocus();
    return true;
}

// Loads everything that depends on the open year and company. It runs once from the constructor
// and again from ponerAlDia, so it must leave nothing behind from an earlier load.
void Form60::Cargar() {
    window::BusyGuard reloj(this);
    vinculo_.Tomar();
    const bool plan = Module1::ModoArea == QLatin1String("Plan");
    trabajo_->LlenarAreas(plan);
    contra_->LlenarAreas(plan);
    // Concepts and sectors are appended further down, so without this a second load would list
    // them twice.
    for (QComboBox* b : {Combo2, Combo7, Combo4, Combo8, Combo5, Combo6}) b->clear();
    DTP1->SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    const QDate hoy = QDate::currentDate();
    // Today is offered only if it falls inside the open year. With a year running from 1 January
    // to 31 December 2023 and a current date in March 2024, the picker starts on 1 January 2023.
    DTP1->SetValue(hoy >= Module1::InicioEjercicio && hoy <= Module1::FinEjercicio ? hoy : Module1::InicioEjercicio);
    try {
        db::Connection c;
        if (Module1::AbrirEjercicio(c)) {
            Combo6->addItems(journal::editor::Sectores(c));
            // A blank entry at the end lets the user go back to no sector after choosing one.
            Combo6->addItem(QString());
            // Qt selects the first item added to an empty list, so the selection is taken off
            // again; otherwise a new line would start with a sector nobody chose.
            Combo6->setCurrentIndex(-1);
        }
        // Concepts come through a connection of their own. If the year can't be opened and the
        // opener just returns false, they are still loaded.
        db::Connection b;
        if (Module1::AbrirBavar(b)) {
            for (const QString& n : journal::editor::Conceptos(b)) Combo5->addItem(n.trimmed());
            Combo5->setCurrentIndex(-1);
            Combo5->setEditText(QString());
        }
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbOKOnly);
    }
    // Outside the try block, so the lines are read even when filling the lists has failed.
    LlenarGrid();
}

// Callers must stop when this returns true: the rows have been replaced and Fila is back to 0, so
// what the user pointed at is gone.
bool Form60::AlDia() {
    return vinculo_.PuestaAlDia([this] { return ponerAlDia(); });
}

// Saves the fields Cargar wipes, reloads, and puts back those that still exist. Cobro or Pago, the
// amount and the document need no saving, as Cargar doesn't touch them.
vinculo::Recuento Form60::ponerAlDia() {
    const QDate fecha = DTP1->Value();
    // Accounts are remembered by number, not by list position, since the refilled lists may hold
    // other accounts or another order.
    const QString trabajo = trabajo_->Numero(), contra = contra_->Numero(), concepto = Combo5->currentText(),
                  sector = Combo6->currentText();
    // The transfer reads this window's rows: it goes, unposted, and is said.
    const bool traspaso = forms::isLoaded<Form68>();
    vinculo::Recuento r = vinculo::RecontarVentana(this, [&] {
        if (traspaso) forms::unload<Form68>();
        Cargar();
        // A date outside the open year gives way to the one the refill put.
        if (fecha >= Module1::InicioEjercicio && fecha <= Module1::FinEjercicio) DTP1->SetValue(fecha);
        for (const auto& [selector, numero] : {std::pair{trabajo_.get(), trabajo}, std::pair{contra_.get(), contra}}) {
            if (numero.isEmpty()) continue;
            // An account missing from the open plan, or one the selector can't pick, is cleared so
            // that the line can't be saved against it.
            if (!treasury::EnElPlan(numero) || !selector->ElegirCuenta(numero)) selector->Limpiar();
        }
        Combo5->setEditText(concepto);
        // findText gives -1 for a sector the new list lacks, which leaves the field with no
        // selection.
        if (!sector.isEmpty()) Combo6->setCurrentIndex(Combo6->findText(sector));
        // The rows are another list now: a line is picked again.
        Fila = 0;
    });
    if (traspaso) r.otrasCerradas << QStringLiteral("la ventana de traspaso al Diario sin traspasar nada");
    return r;
}

// Writes one line into an existing row; the caller adds the row first. The cells are listed in the
// order of the column enum. The tick column is skipped in the loop, so changing a line keeps its
// mark, and a new row needs its box set separately.
void Form60::ponerFila(int r, qint64 numero, const LineaCaja& l) {
    const QString celdas[kColumnas] = {QString::number(numero),
                                       VSF1->TextMatrix(r, cTick),
                                       Corta(l.fecha),
                                       l.cobro ? QStringLiteral("Cobro") : QStringLiteral("Pago"),
                                       l.cuenta1,
                                       l.cuenta2,
                                       journal::editor::Estandar(l.importe),
                                       ConceptoDe(l.concepto, l.cobro),
                                       l.documento.trimmed(),
                                       l.sector.trimmed(),
                                       l.NCuenta1,
                                       l.NCuenta2};
    for (int c = 0; c < kColumnas; ++c)
        if (c != cTick) VSF1->setTextMatrix(r, c, celdas[c]);
}

// Rebuilds the grid from the table. Ticks live only in the grid, so each call loses them.
void Form60::LlenarGrid() {
    // Cut down to the heading before reading, so a failed opening or read leaves an empty list and
    // not old lines.
    VSF1->setRows(1);
    try {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        const auto lineas = LeerCaja(c);
        // Row 0 is the heading: three lines make four rows, with lineas[0] in row 1.
        VSF1->setRows(1 + int(lineas.size()));
        for (size_t i = 0; i < lineas.size(); ++i) {
            const int r = 1 + int(i);
            ponerFila(r, lineas[i].numero, lineas[i]);
            VSF1->setCell(DataGrid::flexcpChecked, r, cTick, DataGrid::flexUnchecked);
        }
        if (!lineas.empty()) VSF1->setCol(cTick);
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbOKOnly);
    }
}

// False means the selector could not pick the account; VSF1_DblClick turns that into an error
// message.
bool Form60::ElegirCuenta(bool trabajo, const QString& NCuenta) {
    return (trabajo ? trabajo_ : contra_)->ElegirCuenta(NCuenta);
}

void Form60::Pulsar(int fila) { Fila = fila; }

// Packs the fields without checking them, so comprobar has to pass first: an amount that can't be
// parsed would not be noticed here.
LineaCaja Form60::campos() const {
    LineaCaja l;
    l.fecha = DTP1->Value();
    l.cobro = Option1->isChecked();
    l.NCuenta1 = Combo7->currentText();
    l.NCuenta2 = Combo8->currentText();
    l.cuenta1 = Combo2->currentText();
    l.cuenta2 = Combo4->currentText();
    l.concepto = Combo5->currentText();
    // Rounded once here, so the table and the grid row are given the same figure.
    l.importe = fmt::roundCents(fmt::parseNumber(Module1::FormatoNumero(Text2->text())));
    l.sector = Combo6->currentText();
    l.documento = Text1->text().trimmed();
    return l;
}

// Stops at the first field that fails, says so and puts the focus there. Concept, document and
// sector are not checked, so they may be left blank.
bool Form60::comprobar() {
    const auto falta = [](const QString& texto, QWidget* w) {
        MsgBox(texto, msgbox::vbInformation);
        w->setFocus();
        return false;
    };
    // The hidden number is tested as well as the visible choice, because the number is what
    // identifies the account in the line.
    if (Combo2->currentIndex() < 0 || Combo7->currentText().isEmpty())
        return falta(QStringLiteral("Tiene que introducir la Subcuenta de trabajo."), Combo2);
    if (Combo4->currentIndex() < 0 || Combo8->currentText().isEmpty())
        return falta(QStringLiteral("Tiene que introducir la Subcuenta de origen/destino."), Combo4);
    if (Text2->text().trimmed().isEmpty()) return falta(QStringLiteral("Tiene que introducir el Importe."), Text2);
    bool ok = false;
    const double v = fmt::parseNumber(Module1::FormatoNumero(Text2->text()), &ok);
    // Text that is no number and an amount out of range get the same message as an empty box.
    if (!ok || !fmt::amountInRange(v)) return falta(QStringLiteral("Tiene que introducir el Importe."), Text2);
    return true;
}

// Clears only what changes from line to line. The date, Cobro or Pago, the work account and the
// sector stay, so a run of similar lines can be typed quickly.
void Form60::preparar() {
    Combo4->setCurrentIndex(-1);
    Combo8->setCurrentIndex(-1);
    Combo5->setCurrentIndex(-1);
    Combo5->setEditText(QString());
    Text1->clear();
    Text2->clear();
    Combo4->setFocus();
}

void Form60::Command5_Click() {
    if (window::isBusy(this) || AlDia()) return;
    if (!comprobar()) return;
    const LineaCaja l = campos();
    bool hecho = false;
    ventana::ConReloj(this, [&] {
        db::Connection c;
        if (!Abrir(c)) return;
        // The table comes first because it gives the line its number. If the insert throws, the
        // grid has not been touched.
        const qint64 n = AnadirLinea(c, l);
        // The old row count is the index of the new row: a heading and four lines make 5 rows,
        // numbered 0 to 4, and the new line goes into row 5.
        const int r = VSF1->Rows();
        VSF1->setRows(r + 1);
        ponerFila(r, n, l);
        VSF1->setCell(DataGrid::flexcpChecked, r, cTick, DataGrid::flexUnchecked);
        hecho = true;
    });
    // The fields are emptied only after success; otherwise the user keeps what was typed and can
    // try again.
    if (hecho) preparar();
}

void Form60::Command6_Click() {
    // The row is checked before AlDia because a press on the heading (0) or below the rows (-1)
    // has no line to change. AlDia comes last since a refill makes the chosen row meaningless.
    if (window::isBusy(this) || Fila < 1 || Fila >= VSF1->Rows() || AlDia()) return;
    const QString n = VSF1->TextMatrix(Fila, cNum);
    if (!Pregunta(QStringLiteral("Está seguro de que desea modificar el apunte Nº %1?").arg(n))) return;
    if (!comprobar()) return;
    const LineaCaja l = campos();
    const int fila = Fila;
    bool hecho = false;
    ventana::ConReloj(this, [&] {
        db::Connection c;
        if (!Abrir(c)) return;
        // When the change is not made, the row keeps its old text and the fields keep the new
        // values.
        if (!ModificarLinea(c, n.toLongLong(), l)) {
            MsgBox(QStringLiteral("No se pudo hacer la modificación en la base de datos."), msgbox::vbInformation);
            return;
        }
        ponerFila(fila, n.toLongLong(), l);
        hecho = true;
    });
    if (hecho) preparar();
}

void Form60::Command7_Click() {
    if (window::isBusy(this) || Fila < 1 || Fila >= VSF1->Rows() || AlDia()) return;
    const QString n = VSF1->TextMatrix(Fila, cNum);
    if (!Pregunta(QStringLiteral("Está seguro de que desea eliminar el apunte Nº %1?").arg(n))) return;
    const int fila = Fila;
    ventana::ConReloj(this, [&] {
        db::Connection c;
        // Calls the opener directly and not through Abrir, so a failure here doesn't add the
        // second message.
        if (!Module1::AbrirEjercicio(c)) return;
        // Deleted from the table first: if this throws, the line stays in the grid.
        EliminarLinea(c, n.toLongLong());
        VSF1->RemoveItem(fila);
    });
}

// Copies the pressed line into the fields, where Command6_Click can write it back under the same
// number as long as Fila stays on it.
void Form60::VSF1_DblClick() {
    if (Fila < 1 || Fila >= VSF1->Rows() || AlDia()) return;
    try {
        (VSF1->TextMatrix(Fila, cCP) == QLatin1String("Cobro") ? Option1 : Option2)->setChecked(true);
        DTP1->SetValue(Module1::FechaDeTexto(VSF1->TextMatrix(Fila, cFecha)));
        // Looked up by the hidden numbers. If either account is missing, the throw skips the rest:
        // amount, concept, document and sector stay as they were, while the date and Cobro or Pago
        // have already changed.
        if (!ElegirCuenta(true, VSF1->TextMatrix(Fila, cNCuenta1)) ||
            !ElegirCuenta(false, VSF1->TextMatrix(Fila, cNCuenta2)))
            throw db::Error(QStringLiteral("La cuenta del apunte no está en la lista."));
        Text2->setText(VSF1->TextMatrix(Fila, cImporte));
        Combo5->setEditText(VSF1->TextMatrix(Fila, cConcepto));
        Text1->setText(VSF1->TextMatrix(Fila, cDocumento));
        const QString sector = VSF1->TextMatrix(Fila, cSector);
        // A line without sector clears the list. A sector that isn't found also gives -1, so the
        // next test tells the two apart by the text.
        Combo6->setCurrentIndex(sector.isEmpty() ? -1 : Combo6->findText(sector));
        if (!sector.isEmpty() && Combo6->currentIndex() < 0)
            throw db::Error(QStringLiteral("El sector del apunte no está en la lista."));
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbOKOnly);
    }
}

void Form60::Command1_Click() {
    // After a refill the ticks are gone and the lines are others, so the user has to look at them
    // before opening the transfer.
    if (AlDia()) return;
    forms::show<Form68>();
}

void Form60::Command2_Click() {
    // A list filled from another year or company would print under the open
    // company's name as if it were its cash: a stale window refills and says
    // so instead of printing.
    if (window::isBusy(this) || AlDia()) return;
    FORM90::Origen = QStringLiteral("Form60");
    window::ShowModal(&forms::form<FORM90>());
    // The options window is modal, so by this point the user has accepted or cancelled it.
    if (Cancelo) return;
    window::BusyGuard reloj(this);
    int copias = 1;
    if (!printer::ShowPrinterDialog(this, &copias)) return;
    // The company name comes from Form1; when that window isn't loaded, the name passed on is
    // empty.
    const QString empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
    try {
        // Prints from the grid and not from the table, so the paper shows the lines as the window
        // holds them, with this window passed along for its print options.
        printer::printCopies(copias, [&](printer::PageSurface& p) { ImprimirCaja(p, *VSF1, *this, empresa); });
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbInformation);
    }
}

void Form60::closeEvent(QCloseEvent* e) {
    // The transfer reads this window's list: it goes with it.
    if (forms::isLoaded<Form68>()) forms::unload<Form68>();
    QWidget::closeEvent(e);
}
