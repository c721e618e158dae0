/*
 * Builds the window that turns a set of grid lines into a posted journal entry, and runs it. The
 * fields around the grid are gathered into a Campos and the grid into a Lineas copy; the journal
 * functions work on those copies and PonerLineas writes the result back. Accepting goes through
 * checks, completion of the lines, a modal Form3 for VAT lines and then the write, with Module1
 * holding the year's limits, the last date and the pending VAT data. Origen "F61" switches the
 * window to a periodic entry. Posting, printing and saving as periodic first call PonerAlDia and
 * stop if it returns true.
 */
#include "journal/Form4.h"

#include "accounts/avisos.h"

#include "journal/Editor.h"
#include "journal/EditorComun.h"
#include "journal/EntrySheet.h"
#include "journal/Form3.h"
#include "journal/Form59.h"
#include "journal/Form4Ventana.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <cmath>

using namespace journal;

namespace {

// The mark of a line that starts an open matching.
QPixmap marcaCasacion() {
    // Drawn in code on a transparent 14 by 14 pixmap: the 12-pixel disc starts at 1,1, which
    // leaves a pixel on each side for the smoothed edge.
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0xE0, 0x8A, 0x00));
    g.setPen(Qt::NoPen);
    g.drawEllipse(1, 1, 12, 12);
    return p;
}

// The boxes' KeyPress hooks hand over character codes, so Enter is the carriage return, 13. The
// event filters below get Qt key events instead and must test Key_Return and Key_Enter.
bool esEnter(int k) { return k == 13; }

// The columns of fixed shares of the grid's width; the concept takes the rest.
constexpr int kFijas[] = {kFecha, kSubcuenta, kDebe, kHaber, kDocum};

}  // namespace

Form4::Form4(QWidget* parent) : QWidget(parent), C1Elastic1(this) {
    setWindowTitle(QStringLiteral("Norvalta [Contabilizar]"));
    setObjectName(QStringLiteral("Form4"));
    // The positions given to Place below lie within this 12000 by 6120 area; they are design
    // units, not pixels.
    Contenedor(this, C1Elastic1, 12000, 6120);
    journal::LetraInicial(C1Elastic1, QStringLiteral("F4"));

    struct Fijo {
        QLabel* l;
        const char* t;
        int x, y, w;
    };
    for (const Fijo& f : {Fijo{&Label5, "Saldos: ", 135, 810, 990}, Fijo{&Label4, " Nº As:", 9885, 1290, 885},
                          Fijo{&Label1, " Fecha", 135, 1290, 1530}, Fijo{&Label2, " Concepto", 1770, 1290, 4125},
                          Fijo{&Label3, " Importe", 6000, 1290, 1770}, Fijo{&Label8, "Documento", 7875, 1290, 1650},
                          Fijo{&Label10, "Sector", 135, 5580, 945}}) {
        // The captions are UTF-8 literals and "Nº As:" holds a letter outside ASCII; read as
        // Latin-1 it would show a stray character before the º.
        f.l->setText(QString::fromUtf8(f.t));
        f.l->setParent(&C1Elastic1);
        C1Elastic1.Place(f.l, f.x, f.y, f.w, 255);
    }
    // Two name and balance pairs, 5415 apart: names at 1125 and 6540, balances at 4440 and 9855.
    // mostrarPropuesta refreshes pair 0 for the last line but one and pair 1 for the last line.
    for (int i = 0; i < 2; ++i) {
        Label6[i].setParent(&C1Elastic1);
        Label7[i].setParent(&C1Elastic1);
        Label6[i].setObjectName(QStringLiteral("Label6(%1)").arg(i));
        Label7[i].setObjectName(QStringLiteral("Label7(%1)").arg(i));
        QFont b = Label6[i].font();
        b.setBold(true);
        Label6[i].setFont(b);
        Label7[i].setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        C1Elastic1.Place(&Label6[i], 1125 + i * 5415, 810, 3300, 255);
        C1Elastic1.Place(&Label7[i], 4440 + i * 5415, 810, 1770, 255);
    }
    Label9.setParent(&C1Elastic1);
    Label9.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label9.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    C1Elastic1.Place(&Label9, 9885, 1560, 1980, 315);

    for (QWidget* w : std::initializer_list<QWidget*>{&Date1, &Combo1, &TDBN1, &Text2, &Combo2, &MSFlexGrid1, &Command1,
                                                      &Command2, &Command5, &MV1})
        w->setParent(&C1Elastic1);
    C1Elastic1.Place(&Date1, 135, 1560, 1530, 315);
    C1Elastic1.Place(&Combo1, 1770, 1560, 4125, 315);
    C1Elastic1.Place(&TDBN1, 6000, 1560, 1770, 315);
    C1Elastic1.Place(&Text2, 7875, 1560, 1875, 315);
    // The date, the amount and the document show whole at any size of the
    // window's letters: the boxes' widths are ours.
    for (QWidget* w : std::initializer_list<QWidget*>{&Date1, &TDBN1, &Text2}) elastic::SetHoldsText(w);
    C1Elastic1.Place(&MSFlexGrid1, 135, 2040, 11715, 3360);
    C1Elastic1.Place(&Combo2, 1125, 5550, 2820, 315);
    C1Elastic1.Place(&Command1, 7335, 5520, 1440, 375);
    C1Elastic1.Place(&Command2, 8880, 5520, 1440, 375);
    C1Elastic1.Place(&Command5, 10425, 5520, 1440, 375);
    C1Elastic1.Place(&MV1, 135, 1920, 3600, 2700);
    // Without an explicit hide, Qt would show the calendar along with its parent. It overlaps the
    // top of the grid, which is why the "+" key also raises it.
    MV1.hide();

    // Toolbar: print the entry, larger and smaller letters, save as periodic.
    Toolbar1.setParent(&C1Elastic1);
    Toolbar1.setObjectName(QStringLiteral("Toolbar1"));
    struct Boton {
        const char* glifo;
        QColor color;
        const char* consejo;
    };
    const Boton botones[] = {{"", Qt::black, ""},
                             {"A+", Qt::darkBlue, ""},
                             {"A−", Qt::darkBlue, ""},
                             {"↻", Qt::darkMagenta, "Hacer Periódico"}};
    for (int i = 0; i < 4; ++i) {
        QAction* a = Toolbar1.addAction(QIcon(journal::GlifoBoton(QString::fromUtf8(botones[i].glifo), botones[i].color)),
                                        QString());
        a->setToolTip(QString::fromUtf8(botones[i].consejo));
        // The position in botones plus one is the case number in Toolbar1_ButtonClick: the third
        // entry, i = 2, arrives as 3 and makes the letters smaller. Moving an entry means moving
        // its case too.
        connect(a, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i + 1); });
    }
    journal::BotonesCuadrados(&Toolbar1, 800);
    C1Elastic1.Place(&Toolbar1, 60, 0, 3600, 810);

    Command1.setText(QStringLiteral("&Aceptar"));
    Command2.setText(QStringLiteral("&Cancelar"));
    Command5.setText(QStringLiteral("Ay&uda"));
    // Enter on a focused button presses it (the window is no dialog: no
    // button takes Enter from the fields).
    for (QPushButton* b : {&Command1, &Command2, &Command5}) b->setAutoDefault(true);

    Combo1.setEditable(true);
    // Enter in an editable combo would otherwise add the typed text to the list of concepts.
    Combo1.setInsertPolicy(QComboBox::NoInsert);
    Combo1.installEventFilter(this);
    // Typed keys reach the combo's inner line edit, not the combo itself, so the filter has to sit
    // on both.
    Combo1.lineEdit()->installEventFilter(this);
    Date1.SetRangeMessage(QStringLiteral("La fecha introducida está fuera del ejercicio contable"));
    Date1.SetInvalidMessage(QStringLiteral("Fecha incorrecta"));
    Date1.SetKeepRefused(true);  // the user corrects what he typed
    TDBN1.SetCalcOrigen(QStringLiteral("F4N1"));
    TDBN1.SetLimit(fmt::kMaxAmount);

    // The grid: a heading row and two empty lines.
    DataGrid& g = MSFlexGrid1;
    g.setCols(kColumnas);
    g.setFixedRows(1);
    g.setRows(3);
    const char* heads[kColumnas] = {"Fecha",  "Subcuenta", "Concepto", "DEBE",        "HABER",    "NCuenta",
                                    "NCliPro", "Docum.",   "Factura",  "BaseImp",     "",         "",
                                    "Vencimiento", "Casación", "NCasacion"};
    // Starting widths; anchos() replaces those of the date, account, concept, debit, credit and
    // document columns at each resize of the grid. Zero keeps NCuenta and NCliPro out of sight
    // while their text stays readable: the account number in NCuenta is what the balances and
    // lineasCaben work from.
    const int widths[kColumnas] = {960, 960, 960, 960, 960, 0, 0, 1245, 1110, 1110, 1110, 1110, 1470, 1185, 1140};
    for (int c = 0; c < kColumnas; ++c) {
        g.setTextMatrix(0, c, QString::fromUtf8(heads[c]));
        g.setColWidth(c, widths[c]);
    }
    // Hidden columns still travel with the line through Lineas and PonerLineas, so the matching
    // mark in kNCasacion survives a round trip.
    for (int c : {kFactura, kBaseImp, kLIVA, kL347, kNCasacion}) g.setColHidden(c, true);
    for (int c : {0, 3, 4, 5, 6, 12, 13}) g.setFixedAlignment(c, DataGrid::flexAlignCenterCenter);
    for (int c : {1, 2, 7}) g.setColAlignment(c, DataGrid::flexAlignLeftCenter);
    for (int c : {3, 4}) g.setColAlignment(c, DataGrid::flexAlignRightCenter);
    // A list of one picture, which AdImagen addresses as number 1.
    g.setImageList({marcaCasacion()});
    g.setEditable(true);
    // A board entry opens no line cell, only its two buttons; a periodic
    // entry its amounts and document, and no button.
    connect(&g, &DataGrid::BeforeEdit, this, [this](int, int col, bool& cancel) {
        // Origen is a field that can be set after the constructor has run, so the buttons are
        // matched to it again before an edit starts.
        botonesCelda();
        if (Origen != QLatin1String("F61"))
            cancel = col != kVencimiento && col != kCasacion;
        else
            cancel = !(col == kDebe || col == kHaber || col == kDocum);
    });
    connect(&g, &DataGrid::CellButtonClick, this, &Form4::MSFlexGrid1_CellButtonClick);
    botonesCelda();
    connect(&g, &DataGrid::KeyPressEdit, this, [](int, int col, int& k) {
        if (col != kDebe && col != kHaber) return;
        journal::FiltroDecimal(k);
    });
    // Keeps the amount box equal to the last line's amount after an edit there, because campos()
    // takes the amount from the box. Edits in other lines leave the box alone, and text that is no
    // number gives a message and leaves the box as it was.
    connect(&g, &DataGrid::AfterEdit, this, [this](int row, int col) {
        if (row != MSFlexGrid1.Rows() - 1 || (col != kDebe && col != kHaber)) return;
        bool ok = false;
        const double v = fmt::parseNumber(MSFlexGrid1.TextMatrix(row, col), &ok);
        if (ok)
            TDBN1.SetValue(v);
        else
            msgbox::MsgBox(QStringLiteral("El importe introducido es erróneo."), msgbox::vbInformation);
    });
    connect(&g, &DataGrid::RowColChange, this, [this] { holguraBarra(); });
    MSFlexGrid1.installEventFilter(this);

    // Enter moves on: date, concept, amount, document, sector, Aceptar.
    Date1.GotFocus = [this] { MV1.hide(); };
    // Setting k to 0 swallows the character, so Enter moves the focus without reaching the box.
    Date1.KeyPress = [this](int& k) {
        if (esEnter(k)) {
            k = 0;
            Combo1.setFocus();
        } else if (k == '+') {
            const QDate hoy = QDate::currentDate();
            // Today may fall outside the open year, to which the calendar is limited; it then
            // opens on the year's first day.
            MV1.SetValue(hoy >= Module1::InicioEjercicio && hoy <= Module1::FinEjercicio ? hoy : Module1::InicioEjercicio);
            MV1.show();
            MV1.raise();
            MV1.setFocus();
            // The keystroke itself goes on to the date box.
        }
    };
    // The focus goes to the date box before the calendar hides, since Qt passes on the focus of a
    // widget hidden while it holds it, and that could land elsewhere.
    auto alCalendario = [this](const QDate& d) {
        Date1.SetValue(d);
        Date1.setFocus();
        MV1.hide();
    };
    MV1.DateClick = alCalendario;
    MV1.KeyPress = [this, alCalendario](int& k) {
        if (esEnter(k)) {
            k = 0;
            alCalendario(MV1.Value());
        }
    };
    TDBN1.KeyPress = [this](int& k) {
        if (esEnter(k)) {
            k = 0;
            Text2.setFocus();
        }
    };
    Text2.KeyPress = [this](int& k) {
        if (esEnter(k)) {
            k = 0;
            Combo2.setFocus();
        }
    };
    Combo2.installEventFilter(this);

    connect(&Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(&Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    connect(&Command5, &QPushButton::clicked, this, [this] {
        help::ShowHelp(QString::fromLatin1(help::kHelpPro), Origen == QLatin1String("F61") ? 1130 : 1390);
    });

    // A concept added, changed or deleted while the window is open shows in
    // its list at once; what is typed in the box stays.
    accounts::Suscribir(accounts::Aviso::Conceptos, QStringLiteral("Form4"), [] {
        if (!forms::isLoaded<Form4>()) return;
        Form4& f = forms::form<Form4>();
        const QString texto = f.Combo1.currentText();
        try {
            f.LlenarConceptos();
        } catch (const std::exception& e) {
            journal::MuestraError(e);
        }
        // The index first, the text second: choosing index -1 empties the edit box and would wipe
        // a text set before it.
        f.Combo1.setCurrentIndex(-1);
        f.Combo1.setEditText(texto);
    });

    // Load.
    window::ApplyWindowSize(this, 4);
    // The limits go in before the first SetValue below; conservar() sets them again when another
    // company or year is open.
    Date1.SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    MV1.SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    try {
        llenarSectores();
        LlenarConceptos();
        Combo1.setCurrentIndex(-1);
        Combo1.setEditText(QString());
    } catch (const std::exception& e) {
        // Reported and left there: not centred, no date, not marked loaded.
        journal::MuestraError(e);
        return;
    }
    if (const QScreen* sc = QGuiApplication::primaryScreen()) move(sc->availableGeometry().center() - rect().center());
    const QDate hoy = QDate::currentDate();
    // With today outside the working year the window starts on that year's first day. Otherwise it
    // starts on UltimaFecha, which Command1_Click sets once an entry's fields pass, so a run of
    // entries begins on the same date; without one, on today.
    if (hoy.year() != Module1::EjercicioActual)
        Date1.SetValue(Module1::InicioEjercicio);
    else
        Date1.SetValue(Module1::UltimaFecha.isValid() ? Module1::UltimaFecha : hoy);
    Date1.selectAll();
    // Reached only when both lists were filled; closeEvent takes the mark back.
    Module1::CargadoForm4 = true;
}

// Watches the concept combo, its line edit, the sector combo and the grid; returning true swallows
// the event. The lock is asked first, so that in a locked window Enter in the concept moves on
// instead of looking up a code. Keys in the concept are dropped while the window is busy, which
// covers the query that conceptoEnter runs.
bool Form4::eventFilter(QObject* o, QEvent* e) {
    if (bloqueado_) {
        // The concept's text box is read-only: a click in it only places the caret.
        const bool tecla = e->type() == QEvent::KeyPress;
        QComboBox* lista = o == &Combo1 || (tecla && o == Combo1.lineEdit()) ? &Combo1 : o == &Combo2 ? &Combo2 : nullptr;
        if (lista == &Combo1 && tecla && window::isBusy(this)) return true;
        if (lista && bloqueada(lista, e)) return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == Combo1.lineEdit() || o == &Combo1) {
            if (window::isBusy(this)) return true;
            if (journal::ConceptoLlenoRechaza(k, Combo1.currentText().size())) return true;
            if (enter) {
                conceptoEnter();
                return true;
            }
        } else if (o == &Combo2 && enter) {
            Command1.setFocus();
            return true;
        }
    } else if (o == &MSFlexGrid1 && e->type() == QEvent::Resize) {
        // Each layout spreads the columns again and ends on the date.
        anchos();
        Date1.setFocus();
    } else if (o == &MSFlexGrid1 && e->type() == QEvent::FontChange) {
        anchos();  // the letters the container gives the grid after its size
    }
    return QWidget::eventFilter(o, e);
}

// A locked list takes the focus and hands it on, and nothing more: no key,
// wheel or click changes its choice or opens it. Enter moves on at once, as
// what it holds is no code to look up and is no longer being typed.
bool Form4::bloqueada(QComboBox* c, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Swallowing the press keeps the list from opening, but also keeps Qt from giving the
        // focus, so it is given by hand.
        c->setFocus(Qt::MouseFocusReason);
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        return true;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (c == &Combo1)
                TDBN1.setFocus();
            else
                Command1.setFocus();
            return true;
        }
        // False hands Tab back to Qt, which moves the focus in its usual order.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
        // The concept may still be copied.
        return !(c == &Combo1 && (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::SelectAll)));
    }
    default:
        return false;
    }
}

// Enter on a whole number replaces it with the name of the concept of that code and stays in the
// box, so that the text can be completed; a further Enter on a text then goes to the amount. "12"
// is looked up, while "12 bis", an empty box or a number too large for an int moves on at once. A
// code with no concept leaves the number and the focus where they are.
void Form4::conceptoEnter() {
    const QString t = Combo1.currentText().trimmed();
    bool numero = false;
    const int codigo = t.toInt(&numero);
    if (!numero) {
        TDBN1.setFocus();
        return;
    }
    // While the guard lives, eventFilter drops further keys typed in the concept.
    window::BusyGuard g(this);
    try {
        db::Connection b;
        if (!Module1::AbrirBavar(b)) return;
        const QVariant nombre = b.scalar(QStringLiteral("SELECT Nombre FROM Conceptos WHERE Codigo = ?"), {codigo});
        if (!nombre.isNull()) {
            Combo1.setEditText(nombre.toString().trimmed());
            Combo1.lineEdit()->end(false);
        }
    } catch (const std::exception& e) {
        journal::MuestraError(e);
    }
}

// Shares out the grid's width, in twips. For a width of 11715, u is 117: the fixed columns get
// 1053, 3393, 1404, 1404 and 1053, 8307 in all, and the concept 11715 - 8307 - 20 = 3388, provided
// the date fits in its 1053.
void Form4::anchos() {
    DataGrid& g = MSFlexGrid1;
    const int w = window::ToTwips(g.width());
    const int u = int(std::nearbyint(w / 100.0));  // halves to even
    // In the order of kFijas, to which it is matched by index; the shares add up to 71 hundredths.
    const int partes[] = {9, 29, 12, 12, 9};
    // At a larger window font the date would be cut at its share: its
    // column takes what a whole date needs in the grid's letters (the cell
    // keeps two pixels each side, and its line), from the concept's room.
    const QString fecha = fmt::formatDate(QDate(2000, 12, 28), QStringLiteral("Short Date"));
    // Measured with a two-digit day and month, so that shorter dates fit as well.
    const int enteraFecha = window::ToTwips(QFontMetrics(g.CellFont(1, kFecha)).horizontalAdvance(fecha) + 5);
    int suma = 0;
    for (int i = 0; i < 5; ++i) {
        const int ancho = kFijas[i] == kFecha ? std::max(partes[i] * u, enteraFecha) : partes[i] * u;
        g.setColShare(kFijas[i], ancho);
        suma += ancho;
    }
    // A wide date or a very narrow grid could make the rest negative, hence the floor at zero.
    g.setColRest(kConcepto, std::max(0, w - suma - 20));
}

void Form4::holguraBarra() {
    // Only once the lines overflow: the concept gives the vertical bar its room.
    DataGrid& g = MSFlexGrid1;
    const int w = window::ToTwips(g.width());
    // Counts the heading too and takes its height for the lines. While they fit, the widths stay
    // as anchos() left them.
    if (g.Rows() * g.RowHeight(0) <= window::ToTwips(g.height())) return;
    int suma = 0;
    for (int c : kFijas) suma += g.ColWidth(c);
    g.setColRest(kConcepto,
                  std::max(0, w - suma - 20 - window::ToTwips(style()->pixelMetric(QStyle::PM_ScrollBarExtent))));
}

// Filling an emptied combo makes Qt choose its first item, so a caller must afterwards set index
// -1 and put back the text it wants shown. A text to be kept has to be read before the call.
void Form4::LlenarConceptos() {
    db::Connection b = Module1::ConexionBavar();
    db::Statement s = b.prepare(QStringLiteral("SELECT Nombre FROM Conceptos ORDER BY Nombre"));
    QStringList nombres;
    while (s.step()) nombres << s.text(0).trimmed();
    Combo1.clear();
    Combo1.addItems(nombres);
}

// Called before edits and on each resize, so it touches a column only when its button text really
// changes.
void Form4::botonesCelda() {
    const QString boton = Origen == QLatin1String("F61") ? QString() : QStringLiteral("...");
    for (int c : {kVencimiento, kCasacion})
        if (MSFlexGrid1.ColComboList(c) != boton) MSFlexGrid1.setColComboList(c, boton);
}

// Row 0 is the heading and is refused. The due-date button does nothing unless a Vencimiento
// handler has been set; the matching button works only on a line whose matching cell is still
// empty.
void Form4::MSFlexGrid1_CellButtonClick(int row, int col) {
    DataGrid& g = MSFlexGrid1;
    if (row < 1 || row >= g.Rows()) return;
    if (col == kVencimiento) {
        if (Vencimiento) Vencimiento(*this, row);
        return;
    }
    if (col != kCasacion || !g.TextMatrix(row, kCasacion).isEmpty()) return;
    if (msgbox::MsgBox(QStringLiteral("Desea marcar este apunte como inicio de una casación?"),
                       msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes)
        return;
    // The mark goes into the hidden column; AdImagen turns "0" into the picture shown in the
    // matching column.
    g.setTextMatrix(row, kNCasacion, QStringLiteral("0"));
    AdImagen();
}

void Form4::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The constructor may run before Origen is set. A resize comes with the first showing, and by
    // then the buttons and the lock below can follow it.
    botonesCelda();
    // A due periodic entry keeps its concept, amount, document and sector.
    // Locked, not disabled: the boxes still take the focus, so that Enter
    // goes through them to "&Aceptar", and they are not drawn greyed.
    const bool f61 = Origen == QLatin1String("F61");
    // eventFilter reads this flag to lock the two lists, which have no read-only state of their
    // own; the boxes are locked through setReadOnly.
    bloqueado_ = f61;
    Combo1.lineEdit()->setReadOnly(f61);
    Text2.setReadOnly(f61);
    TDBN1.setReadOnly(f61);
}

// A copy of the grid in which line r is row r, counted from 1 because row 0 is the heading.
// Changes to the copy do not reach the grid until PonerLineas is called.
journal::Lineas Form4::Lineas() const {
    journal::Lineas l;
    for (int r = 1; r < MSFlexGrid1.Rows(); ++r) {
        Linea x;
        for (int c = 0; c < kColumnas; ++c) x[c] = MSFlexGrid1.TextMatrix(r, c);
        l.anadir(x);
    }
    return l;
}

void Form4::PonerLineas(const journal::Lineas& l) {
    // One row more than lines, for the heading; with no lines the heading alone remains.
    MSFlexGrid1.setRows(l.n() + 1);
    for (int r = 1; r <= l.n(); ++r)
        for (int c = 0; c < kColumnas; ++c) MSFlexGrid1.setTextMatrix(r, c, l(r, c));
}

void Form4::AnadirLinea(const QString& nombre, const QString& numero) {
    const QString t = QStringLiteral("\t");
    MSFlexGrid1.AddItem(MSFlexGrid1.TextMatrix(1, kFecha) + t + nombre + t + MSFlexGrid1.TextMatrix(1, kConcepto) + t + t +
                        t + numero);
}

journal::Campos Form4::campos() const {
    Campos c;
    c.fechaTexto = Date1.Text();
    c.fecha = Date1.Value();
    // If the box shows a text but yields no valid date, the text itself is parsed, so that the
    // checks can tell a date that was refused from one that was never typed.
    if (!c.fechaTexto.trimmed().isEmpty() && !c.fecha.isValid()) c.fecha = inputs::ParseDate(c.fechaTexto);
    c.concepto = Combo1.currentText();
    c.importe = TDBN1.Value();
    c.documento = Text2.Text();
    c.sector = Combo2.currentText();
    return c;
}

void Form4::CRepetidas() {
    journal::Lineas l = Lineas();
    journal::CRepetidas(l);
    PonerLineas(l);
}

double Form4::Aproxima(double NN) const { return journal::Aproxima(Lineas(), NN); }

// The previous NCSigue is an input as well as a result, so the call depends on what the last one
// left in these shared values.
void Form4::ContraDinero() {
    const Dinero d = journal::ContraDinero(Lineas(), journal::NCSigue);
    journal::CSigue = d.CSigue;
    journal::NCSigue = d.NCSigue;
}

void Form4::llenarSectores() {
    Combo2.clear();
    db::Connection c;
    if (!Module1::AbrirEjercicio(c)) return;
    db::Statement s = c.prepare(QStringLiteral("SELECT Sector FROM Sectores ORDER BY Sector"));
    // The empty first item allows an entry without a sector and is the one Qt chooses after
    // filling. If the year could not be opened, the list stays empty.
    Combo2.addItem(QString());
    while (s.step()) Combo2.addItem(s.text(0));
}

// True tells the caller to stop what it was about to do. False comes at once when the lines belong
// to what is open, after refreshing the proposed number and balances. Otherwise the window is
// closed if some line has no equal account in what is open now, or else brought up to date through
// conservar().
bool Form4::PonerAlDia() {
    if (vinculo_.Vigente()) {
        proponer();
        return false;
    }
    // The entry goes whole or not at all: its amounts balance together and
    // the board's completion rules count on its first lines.
    if (!lineasCaben()) return vinculo_.PuestaAlDia([this] { return vinculo::Cerrar(this); });
    // No label names the grid of the entry's lines.
    const vinculo::Rotulos rotulos = {{&MSFlexGrid1, QStringLiteral("Apuntes")}};
    return vinculo_.PuestaAlDia([&] { return vinculo::RecontarVentana(this, [this] { conservar(); }, rotulos); });
}

// A number alone is not enough, as another company may give it to a different account: the name
// shown in the line is compared too. Lines without a number pass. A year that cannot be opened, or
// an error, counts as not fitting.
bool Form4::lineasCaben() const {
    try {
        db::Connection c;
        if (Module1::AbrirEjercicio(c) != 1) return false;
        for (int r = 1; r < MSFlexGrid1.Rows(); ++r) {
            const QString numero = MSFlexGrid1.TextMatrix(r, kNCuenta).trimmed();
            if (numero.isEmpty()) continue;
            if (!journal::editor::MismaSubcuenta(c, numero, MSFlexGrid1.TextMatrix(r, kSubcuenta))) return false;
        }
    } catch (const std::exception& e) {
        journal::MuestraError(e);
        return false;
    }
    return true;
}

void Form4::conservar() {
    Date1.SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    MV1.SetRange(Module1::InicioEjercicio, Module1::FinEjercicio);
    const QDate fecha = Date1.Value();
    // A date outside the new limits is emptied rather than moved, so the user has to choose one.
    if (fecha.isValid() && (fecha < Module1::InicioEjercicio || fecha > Module1::FinEjercicio)) Date1.SetValue(QDate());
    // Read before the lists are refilled, which wipes both choices.
    const QString sector = Combo2.currentText(), concepto = Combo1.currentText();
    try {
        llenarSectores();
        LlenarConceptos();
    } catch (const std::exception& e) {
        journal::MuestraError(e);
    }
    // A sector that the new list lacks gives -1, which leaves none chosen.
    Combo2.setCurrentIndex(Combo2.findText(sector));
    Combo1.setCurrentIndex(-1);
    Combo1.setEditText(concepto);
    mostrarPropuesta();
}

void Form4::proponer() {
    // Figures of what is open are never shown over lines of what was.
    if (!vinculo_.Vigente() || propuesta_.Vigente()) return;
    mostrarPropuesta();
}

void Form4::mostrarPropuesta() {
    propuesta_.Tomar();
    try {
        // Refreshed only if a number was already on show. It is the highest entry plus one, 1235
        // after 1234, and remains a proposal: the final number is the one EscribirAsiento returns.
        if (!Label9.text().isEmpty()) {
            Module1::UltimoAsiento = Module1::MaxAsiento();
            Label9.setText(fmt::formatNumber(Module1::UltimoAsiento + 1, Origen == QLatin1String("F61")
                                                                             ? QStringLiteral("General Number")
                                                                             : QStringLiteral("#,##0")));
        }
        db::Connection c;
        if (Label6[0].text().isEmpty() && Label6[1].text().isEmpty()) return;
        if (Module1::AbrirEjercicio(c) != 1) return;
        const int n = MSFlexGrid1.Rows() - 1;
        for (int k = 0; k < 2; ++k)
            if (n - 1 + k >= 1 && !Label6[k].text().isEmpty())
                Label7[k].setText(
                    Estandar(editor::Saldo(c, MSFlexGrid1.TextMatrix(n - 1 + k, kNCuenta).trimmed(), true).value_or(0)));
    } catch (const std::exception& e) {
        journal::MuestraError(e);
    }
}

// Closing a message box or Form3 activates this window again in the middle of a posting; the busy
// test keeps PonerAlDia from changing the lines under it.
bool Form4::event(QEvent* e) {
    // Back in the window after the journal changed: what it proposes is shown
    // anew; after a switch the window is first brought up to date, and says so.
    if (e->type() == QEvent::WindowActivate && !window::isBusy(this) &&
        !vinculo::EsperarAlCierre(this, [this] { PonerAlDia(); }))
        PonerAlDia();
    return QWidget::event(e);
}

// A press either takes the lines a step further or posts them. While Actualizar returns true its
// changes go back to the grid and the window waits for another press; once it returns false the
// entry is taken as complete. The early returns leave the window open.
void Form4::Command1_Click() {
    if (window::isBusy(this)) return;
    // Lines put together in another company or year are never posted here.
    if (PonerAlDia()) return;
    const Campos c = campos();
    bool alFecha = false;
    const QString aviso = ComprobarCampos(c, Module1::InicioEjercicio, Module1::FinEjercicio, &alFecha);
    if (!aviso.isEmpty()) {
        msgbox::MsgBox(aviso, msgbox::vbInformation);
        if (alFecha) Date1.setFocus();
        return;
    }
    window::BusyGuard busy(this);
    Module1::UltimaFecha = c.fecha;
    // Starts from zero at each attempt: Form3 reaches it through a pointer and EscribirAsiento
    // gets the result.
    Dimens = 0;
    try {
        journal::Lineas l = Lineas();
        if (Actualizar(l, DH, c, ImporteAnterior)) {
            PonerLineas(l);
            return;
        }
        // The year may have been closed since the lines were put together.
        if (Module1::EjercicioCerrado) {
            msgbox::MsgBox(QStringLiteral("El ejercicio está cerrado. Puede invertir el cierre en el menú Acceso, "
                                          "Ejercicio."),
                           msgbox::vbInformation);
            return;
        }
        // Tested here for periodic entries, whose debit and credit cells can be edited by hand in
        // the grid.
        if (Origen == QLatin1String("F61") && !Cuadra(l)) {
            msgbox::MsgBox(QStringLiteral("El asiento está descuadrado. La suma de las partidas del Debe tienen que ser "
                                          "iguales a las del Haber."),
                           msgbox::vbInformation);
            return;
        }
        journal::CRepetidas(l);
        PonerLineas(l);

        // Emptied before the VAT lines are gone through, so that data confirmed in an abandoned
        // attempt cannot join this one.
        Module1::DatosIVAPend.Vaciar();
        IVACorrecto = true;
        for (int i = 1; i <= l.n(); ++i) {
            if (LineaIVA(l, i).isEmpty()) continue;
            // Stays false unless the dialog changes it through its pointer, so closing the dialog
            // without accepting ends the posting below. An entry without VAT lines keeps the true
            // set before the loop.
            IVACorrecto = false;
            PresetIVA p;
            {
                // The block ends the connection's life before the dialog opens, so none is held
                // while the user fills it in.
                db::Connection cn;
                if (!Module1::AbrirEjercicio(cn)) return;
                const QString msg = PrepararIVA(cn, l, i, p);
                if (!msg.isEmpty()) {
                    msgbox::MsgBox(msg, msgbox::vbInformation);
                    return;
                }
            }
            Form3& f = forms::form<Form3>();
            f.Origen = QStringLiteral("F4");
            f.Dimens = &Dimens;
            f.IVACorrecto = &IVACorrecto;
            f.Preparar(p, i);
            window::ShowModal(&f);
            // Unloaded between lines, so that the next VAT line does not start from the values of
            // this one.
            if (forms::isLoaded<Form3>()) forms::unload<Form3>();
            if (!IVACorrecto) return;
        }

        db::Connection cn;
        if (!Module1::AbrirEjercicio(cn)) return;
        int NA = 0;
        // Wrapped in a function so that EscrituraF61 can do its own work around the write, on the
        // same connection. The entry number comes out through NA.
        const auto escribir = [&] { NA = EscribirAsiento(cn, l, c, Module1::DatosIVAPend, Dimens); };
        if (Origen == QLatin1String("F61") && EscrituraF61)
            EscrituraF61(cn, escribir);
        else
            escribir();
        cn.close();
        // Posted: from here on nothing can undo it.
        Module1::UltimoAsiento = NA;
        ContraDinero();
        Module1::DatosIVAPend.Vaciar();
        // Origen has to be read before close(), as closeEvent clears it. ContraDinero too needs
        // the lines while they are still in the grid.
        if (Origen == QLatin1String("F61")) Contabilizo = true;
    } catch (const std::exception& e) {
        // The pending VAT data are dropped, but the lines stay in the grid and another press
        // starts over.
        Module1::DatosIVAPend.Vaciar();
        journal::MuestraError(e);
        return;
    }
    close();
}

void Form4::Command2_Click() { close(); }

// ---------------------------------------------------------------- toolbar

void Form4::Toolbar1_ButtonClick(int index) {
    if (window::isBusy(this)) return;
    try {
        switch (index) {
        case 1: Imprimir(); break;
        case 2: Zoom(0.5); break;
        case 3: Zoom(-0.5); break;
        case 4: HacerPeriodico(); break;
        default: break;
        }
    } catch (const std::exception& e) {
        journal::MuestraError(e);
    }
}

void Form4::Imprimir() {
    // The sheet carries the open company's name: its lines must be that company's.
    if (PonerAlDia()) return;
    window::BusyGuard reloj(this);
    // Prints what the window shows, posted or not, so the number on the sheet is the proposed one
    // from Label9.
    HojaAsiento h = HojaAsiento::DeContabilizar();
    h.empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
    h.numero = Label9.text();
    h.fecha = Date1.ValueIsNull() ? QString() : fmt::formatDate(Date1.Value(), QStringLiteral("Short Date"));
    const DataGrid& g = MSFlexGrid1;
    for (int r = 1; r < g.Rows(); ++r)
        h.filas.push_back({g.TextMatrix(r, kSubcuenta), g.TextMatrix(r, kConcepto), g.TextMatrix(r, kDebe),
                           g.TextMatrix(r, kHaber)});
    // The sheet keeps its own font and size unless others have been set.
    if (!Module1::NFuenteImpresion.isEmpty()) h.fuente = Module1::NFuenteImpresion;
    if (Module1::TFuenteImpresion > 0) h.tamano = Module1::TFuenteImpresion;
    printer::printDirect([&](printer::PageSurface& p) { ImprimirHojaAsiento(p, h); });
    Command1.setFocus();
}

void Form4::Zoom(double paso) { journal::ZoomVentana(C1Elastic1, paso, QStringLiteral("F4")); }

void Form4::HacerPeriodico() {
    if (window::isBusy(this)) return;
    if (PonerAlDia()) return;
    const journal::Lineas l = Lineas();
    // Nothing to save before the first press has placed the amounts.
    if (l.n() == 0 || (l(1, kDebe).trimmed().isEmpty() && l(1, kHaber).trimmed().isEmpty())) return;
    EntradaPeriodica e;
    e.origen = QStringLiteral("F4");
    // The date comes from the first line, not from the date box, which may have been changed
    // since.
    e.fecha = inputs::ParseDate(l(1, kFecha));
    e.sector = Combo2.currentText();
    try {
        // Thrown inside the try so that a bad date is reported in the same way as an amount that
        // cannot be converted, before anything is handed over to be saved.
        if (!e.fecha.isValid())
            throw db::Error(QStringLiteral("La fecha del primer apunte no es una fecha válida."));
        for (int r = 1; r <= l.n(); ++r)
            e.lineas.push_back({l(r, kNCuenta).trimmed(), l(r, kConcepto).trimmed(), Importe(l(r, kDebe).trimmed()),
                                Importe(l(r, kHaber).trimmed()), l(r, kDocum)});
    } catch (const std::exception& ex) {
        journal::MuestraError(ex);
        return;
    }
    journal::DestinoPeriodico<Form4>(QStringLiteral("F4"));
    journal::HacerPeriodicoDe(this, e, Per, FProx);
}

// Puts the mark on the lines that have a value in the hidden matching column. It moves the grid's
// current cell down the lines and leaves it on the last one. With the heading alone there is no
// line to select, so it returns first.
void Form4::AdImagen() {
    DataGrid& g = MSFlexGrid1;
    if (g.Rows() < 2) return;
    g.setCol(kCasacion);
    for (int r = 1; r < g.Rows(); ++r) {
        g.setRow(r);
        const QString marca = g.TextMatrix(r, kNCasacion).trimmed();
        // Pictures count from 1 while the marks start at 0: "0" gives picture 1, the disc.
        if (!marca.isEmpty()) g.setCell(DataGrid::flexcpPicture, r, kCasacion, marca.toInt() + 1);
    }
}

void Form4::closeEvent(QCloseEvent* e) {
    // Cleared so that a later opening does not inherit the kind of entry from this one.
    // Contabilizo is left as it is, which lets whoever opened the window still read it after the
    // close.
    Origen.clear();
    DH.clear();
    Module1::CargadoForm4 = false;
    window::SaveWindowSize(this, 4);
    QWidget::closeEvent(e);
}
