/*
 * Edits one periodic entry, which the list window loads into these controls after calling Leido().
 * The lines live in the grid alone; the boxes below hold the one being added or changed. The
 * caption of Command1 is the mode: Command3 and Command5 switch it to add or modify,
 * guardarLinea() puts it back to accept, and Command1_Click() stores a line or the whole entry
 * accordingly. Hidden labels keep the values as loaded, and together with Varió they tell
 * guardar() whether there is anything to write. After a change of company, rehacer() keeps the
 * lines that still fit and marks the entry as brought from elsewhere.
 */
#include "templates/Form63.h"

#include "journal/Editor.h"
#include "journal/EditorComun.h"
#include "journal/Periodicos.h"
#include "platform/cents.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "templates/Controles.h"
#include "templates/ImpresionPeriodicos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <cmath>
#include <optional>

using namespace templates;
using msgbox::MsgBox;

namespace {

constexpr int kInfo = msgbox::vbInformation;
// These captions are also the state of the line editor: Command1_Click() and guardarLinea()
// compare the button's text with them. Any other text, kAceptar included, means saving the whole
// entry.
const QString kAceptar = QStringLiteral("&Aceptar");
const QString kAnadir = QStringLiteral("&Añadir");
const QString kModificar = QStringLiteral("&Modificar");

QComboBox* lista(elastic::Elastic* c, const char* nombre, int x, int y, int w) {
    auto* b = new QComboBox(c);
    b->setObjectName(QString::fromLatin1(nombre));
    c->Place(b, x, y, w, 315);
    return b;
}

// A label used as storage: it is hidden at once, and its text is read back by the handlers.
QLabel* oculta(elastic::Elastic* c, const char* nombre) {
    QLabel* l = ventana::Etiqueta(c, QString::fromLatin1(nombre), QString(), 0, 0, 100);
    l->hide();
    return l;
}

QString empresa() { return forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString(); }

// In this mode the class digit is the second character of an account number and runs from 1 to 7;
// otherwise it is the first and runs from 0 to 6.
bool modoPlan() { return Module1::ModoArea == u"Plan"; }

}  // namespace

Form63::Form63(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Ver/Modificar Asiento Periódico]"));
    setObjectName(QStringLiteral("Form63"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // A starting value; Leido() sets it again for each entry loaded.
    leidoEn_ = Module1::CarpetaEmpresa;
    C1Elastic1 = ventana::Contenedor(this, 9240, 6345);
    C1Elastic1->ApplyWindowFontSize();
    auto* c = C1Elastic1;
    using ventana::Etiqueta;

    // In this order: the entry's name, its first date, the next date as loaded, and the loaded
    // positions of the periodicity and the sector.
    Label2 = oculta(c, "Label2");
    Label3 = oculta(c, "Label3");
    Label8 = oculta(c, "Label8");
    Label10 = oculta(c, "Label10");
    Label16 = oculta(c, "Label16");

    Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Fecha próx. Asiento: "), 120, 165, 1680);
    Text2 = ventana::Caja(c, QStringLiteral("Text2"), 1800, 120, 1200);
    Text2->SetMaxLength(30);
    Etiqueta(c, QStringLiteral("Label4"), QStringLiteral("Periodicidad: "), 3240, 165, 1080);
    Combo4 = lista(c, "Combo4", 4320, 120, 1560);
    // Added in the order of kNombresPeriodicidad, so an index in this list is the position that
    // PeriodicidadDePosicion() expects.
    for (const char* n : kNombresPeriodicidad) Combo4->addItem(QString::fromUtf8(n));
    Combo4->setCurrentIndex(-1);
    Etiqueta(c, QStringLiteral("Label5"), QStringLiteral("Sector:"), 6120, 165, 660);
    Combo5 = lista(c, "Combo5", 6780, 120, 2340);

    MSFlexGrid1 = new DataGrid(c);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    c->Place(MSFlexGrid1, 120, 600, 9000, 3120);
    MSFlexGrid1->setCols(kColsPeriodico);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The picture buttons and the balance under the grid.
    struct Imagen {
        // The address of the member, so that the loop below can store each new button in its own
        // field.
        QPushButton** boton;
        const char* nombre;
        const char* glifo;  // "" a printer
        QColor color;
        const char* consejo;
    };
    const Imagen imagenes[5] = {{&Command3, "Command3", "+", Qt::darkGreen, "Añadir Apunte"},
                                {&Command4, "Command4", "−", Qt::darkRed, "Eliminar Apunte"},
                                {&Command5, "Command5", "✎", Qt::darkBlue, "Modificar Apunte"},
                                {&Command6, "Command6", "✖", Qt::red, "Eliminar Asiento"},
                                {&Command7, "Command7", "", Qt::black, "Imprimir Asiento"}};
    // Buttons 480 wide in steps of 540, which leaves 60 between them: the third one, i = 2, starts
    // at 1200.
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = ventana::Boton(c, QString::fromLatin1(imagenes[i].nombre), QString(), 120 + i * 540, 3810, 480, 420);
        b->setIcon(QIcon(journal::GlifoBoton(QString::fromUtf8(imagenes[i].glifo), imagenes[i].color)));
        b->setIconSize(QSize(22, 22));
        b->setToolTip(QString::fromUtf8(imagenes[i].consejo));
        *imagenes[i].boton = b;
    }
    Etiqueta(c, QStringLiteral("Label6"), QStringLiteral("Descuadre: "), 5760, 3870, 1000);
    Label7 = Etiqueta(c, QStringLiteral("Label7"), QString(), 6780, 3840, 1560, 315);
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label7->setAutoFillBackground(true);
    {
        QPalette p = Label7->palette();
        p.setColor(QPalette::Window, QColor(224, 224, 224));
        Label7->setPalette(p);
    }

    // The line editor.
    const int yt = 4440, yc = 4710;
    Label17 = Etiqueta(c, QStringLiteral("Label17"), QString(), 120, yt, 600);
    Combo6 = lista(c, "Combo6", 120, yc, 600);
    Etiqueta(c, QStringLiteral("Label18"), QStringLiteral("Cuenta"), 780, yt, 2640);
    Combo1 = lista(c, "Combo1", 780, yc, 2640);
    // Runs parallel to Combo1: the same index holds the account's number here and its name there.
    // It stays hidden and follows Combo1 through a signal, so the number is read from here without
    // parsing the name.
    Combo2 = lista(c, "Combo2", 780, yc, 600);
    Combo2->hide();
    Etiqueta(c, QStringLiteral("Label19"), QStringLiteral("Concepto"), 3480, yt, 2880);
    Combo3 = lista(c, "Combo3", 3480, yc, 2880);
    Combo3->setEditable(true);
    // Free text is allowed as a concept, but Enter does not add it to the list.
    Combo3->setInsertPolicy(QComboBox::NoInsert);
    Etiqueta(c, QStringLiteral("Label20"), QStringLiteral(" Debe"), 6420, yt, 1320);
    Text5 = ventana::Caja(c, QStringLiteral("Text5"), 6420, yc, 1320);
    Etiqueta(c, QStringLiteral("Label21"), QStringLiteral(" Haber"), 7800, yt, 1320);
    Text6 = ventana::Caja(c, QStringLiteral("Text6"), 7800, yc, 1320);
    Text5->setAlignment(Qt::AlignRight);
    Text6->setAlignment(Qt::AlignRight);
    Etiqueta(c, QStringLiteral("Label22"), QStringLiteral("Documento"), 120, 5250, 960);
    Text1 = ventana::Caja(c, QStringLiteral("Text1"), 1080, 5205, 1560);
    Text1->SetMaxLength(10);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), kAceptar, 7905, 5205);
    // Their widths are ours: a date, an amount, a document show whole at
    // any window font.
    for (QWidget* w : std::initializer_list<QWidget*>{Text2, Text5, Text6, Text1}) elastic::SetHoldsText(w);

    Command8 = ventana::Boton(c, QStringLiteral("Command8"), QStringLiteral("Ay&uda"), 6570, 5760);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Salir"), 7905, 5760);

    // Loading.
    window::ApplyWindowSize(this, 63);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    {
        db::Connection y;
        if (Module1::AbrirEjercicio(y)) {
            // A failure is reported and the window still opens, with whatever the list holds by
            // then. The same goes for the concepts below.
            try {
                Combo5->addItems(journal::editor::Sectores(y));
            } catch (const std::exception& e) {
                ventana::MuestraError(e);
            }
            // A blank choice after the real sectors, so that an entry can be left without one.
            Combo5->addItem(QString());
        }
        Combo5->setCurrentIndex(-1);
        db::Connection b;
        if (Module1::AbrirBavar(b)) {
            try {
                for (const QString& n : journal::editor::Conceptos(b)) Combo3->addItem(n.trimmed());
            } catch (const std::exception& e) {
                ventana::MuestraError(e);
            }
        }
        Combo3->setCurrentIndex(-1);
        Combo3->setEditText(QString());
    }
    // Areas 0 to 6, or groups 1 to 7 in plan mode. Command5_Click() looks up the digit of a line's
    // account in this list.
    for (int d = modoPlan() ? 1 : 0; d <= (modoPlan() ? 7 : 6); ++d) Combo6->addItem(QString::number(d));
    Combo6->setCurrentIndex(-1);
    Label17->setText(modoPlan() ? QStringLiteral("Grupo") : QStringLiteral("Area"));

    // The two empty titles belong to kpNCuenta and kpOculta, which are hidden below.
    const char* titulos[kColsPeriodico] = {"Cuenta", "Concepto", "DEBE", "HABER", "", "", "Documento"};
    for (int i = 0; i < kColsPeriodico; ++i) MSFlexGrid1->setTextMatrix(0, i, QString::fromUtf8(titulos[i]));
    MSFlexGrid1->setColWidth(kpCuenta, 2450);
    MSFlexGrid1->setColWidth(kpDebe, 1200);
    MSFlexGrid1->setColWidth(kpHaber, 1200);
    MSFlexGrid1->setColHidden(kpNCuenta, true);
    MSFlexGrid1->setColHidden(kpOculta, true);
    MSFlexGrid1->setColAlignment(kpCuenta, DataGrid::flexAlignLeftCenter);
    MSFlexGrid1->setColAlignment(kpConcepto, DataGrid::flexAlignLeftCenter);
    MSFlexGrid1->setColAlignment(kpDebe, DataGrid::flexAlignRightCenter);
    MSFlexGrid1->setColAlignment(kpHaber, DataGrid::flexAlignRightCenter);
    MSFlexGrid1->setFixedAlignment(kpDebe, DataGrid::flexAlignCenterCenter);
    MSFlexGrid1->setFixedAlignment(kpHaber, DataGrid::flexAlignCenterCenter);
    anchos();

    // Keys.
    Text2->KeyPress = [this](int& k) {
        if (k == 13) {
            // Setting the code to 0 swallows the key. Enter only moves the focus to the button; it
            // does not press it.
            k = 0;
            Command1->setFocus();
        } else if (!((k >= '0' && k <= '9') || k == '-' || k == '/' || (k >= 1 && k <= 9))) {
            k = 0;
            MsgBox(QStringLiteral("Debe introducir la fecha en formato 'dd/mm/aa'."), kInfo);
        }
    };
    // Rewrites the date through LeeFecha when the box is left. Command1_Click() compares it with
    // the loaded one as text, so its written form matters.
    Text2->LostFocus = [this] { Text2->setText(Module1::LeeFecha(Text2->text())); };
    for (inputs::TextBox* t : {Text5, Text6})
        t->KeyPress = [this](int& k) {
            if (k == 13) {
                k = 0;
                Command1->setFocus();
            } else if (const int v = ui::TeclaImporte(k)) {
                k = v;
            } else {
                k = 0;
                ui::Pitar();
            }
        };
    // An editable combo box gets its typing in its inner line edit, so the filter has to sit there
    // as well to see Enter.
    for (QObject* o : std::initializer_list<QObject*>{Combo1, Combo3, Combo3->lineEdit()}) o->installEventFilter(this);

    // A change of class refills Combo1 and Combo2, also when it is made by code as in
    // Command5_Click().
    connect(Combo6, &QComboBox::currentIndexChanged, this, [this](int) { Combo6_Click(); });
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int i) { Combo2->setCurrentIndex(i); });
    connect(Command1, &QPushButton::clicked, this, &Form63::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form63::close);
    connect(Command3, &QPushButton::clicked, this, &Form63::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form63::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form63::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form63::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form63::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1150); });
    connect(MSFlexGrid1, &DataGrid::DblClick, this, &Form63::Command5_Click);
    // Installed last: a resize of the grid runs anchos(), which needs the columns set up and
    // Command2 created.
    MSFlexGrid1->installEventFilter(this);
    // Its lines and lists are of what is open: after a switch the next click
    // into it keeps what still fits, saying what it emptied.
    vinculo::PuestaAlDiaAlActivar(this, Vinculo, [this] { return ponerAlDia(); });
}

void Form63::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 63);
    QWidget::closeEvent(e);
}

// PonLineas() does not compute the balance. The resize event that Qt sends when the window is
// first shown does it for an entry loaded beforehand.
void Form63::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Descuadre();
}

// Returning true swallows an event. While the line is locked, the account list loses its clicks,
// its wheel and its keys other than Tab, so the chosen account cannot change. Enter is tested
// before the lock and still passes on to the concept.
bool Form63::eventFilter(QObject* o, QEvent* e) {
    if (o == MSFlexGrid1) {
        if (e->type() == QEvent::Resize) anchos();
        return QWidget::eventFilter(o, e);
    }
    const QEvent::Type t = e->type();
    if (o == Combo1 && bloqueado_ &&
        (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::Wheel))
        return true;
    if (t == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == Combo1) {
            if (intro) {
                Combo3->setFocus();
                return true;
            }
            // Locked: the focus may pass on, the choice stays.
            if (bloqueado_ && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) return true;
        } else if (intro) {  // the concept box
            // While the window is busy Enter does nothing, but it is swallowed all the same.
            if (!window::isBusy(this)) conceptoIntro();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Shares out the width in hundredths: 27 for the account, 17 for each amount, 10 for the document,
// the rest for the concept. With 9000 twips a hundredth is 90, so the fixed shares take 71 * 90 =
// 6390 and the concept gets 9000 - 10 - 6390 = 2600, less a scroll bar when the rows do not fit.
void Form63::anchos() {
    const int ancho = window::ToTwips(MSFlexGrid1->width());
    const int a = int(std::nearbyint(ancho / 100.0));
    MSFlexGrid1->setColShare(kpCuenta, 27 * a);
    MSFlexGrid1->setColShare(kpDebe, 17 * a);
    MSFlexGrid1->setColShare(kpHaber, 17 * a);
    MSFlexGrid1->setColShare(kpDocumento, 10 * a);
    int concepto = ancho - 10 - (27 + 17 + 17 + 10) * a;
    if (window::ToTwips(MSFlexGrid1->height()) < MSFlexGrid1->RowHeight(0) * MSFlexGrid1->Rows())
        concepto -= window::ToTwips(MSFlexGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    MSFlexGrid1->setColRest(kpConcepto, std::max(concepto, 0));
    Command2->setFocus();
}

// Only eventFilter() reads this flag, and only for Combo1; the concept and the amounts stay
// editable.
void Form63::bloquear(bool si) { bloqueado_ = si; }

// ------------------------------------------------------------------ the grid

LineasPeriodicoGrid Form63::Lineas() const {
    LineasPeriodicoGrid out;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        LineaPeriodicoGrid l;
        for (int col = 0; col < kColsPeriodico; ++col) l[col] = MSFlexGrid1->TextMatrix(r, col);
        out.push_back(l);
    }
    return out;
}

// Appends below what is there; a caller that wants to replace the lines sets the grid to one row
// first. The cells go in the order of ColPeriodico, which is also the order of the grid's columns.
void Form63::PonLineas(const LineasPeriodicoGrid& lineas) {
    QStringList filas;
    for (const LineaPeriodicoGrid& l : lineas) filas << QStringList(l.begin(), l.end()).join(u'\t');
    MSFlexGrid1->appendRows(filas);
}

// Credits minus debits, computed afresh from the grid: 100.00 in credits against 60.00 in debits
// is 4000 cents. It must be called after a change to the lines, since the grid does not trigger
// it.
void Form63::Descuadre() { Label7->setText(fmt::standardCents(DescuadrePeriodico(Lineas()))); }

void Form63::Resaltar() {
    // With the heading alone there is no row 1 to paint. Otherwise the range from account to
    // credit loses its marks on all lines.
    if (MSFlexGrid1->Rows() > 1)
        MSFlexGrid1->setCell(DataGrid::flexcpBackColor, 1, kpCuenta, palette().color(QPalette::Base),
                             MSFlexGrid1->Rows() - 1, kpHaber);
}

// ----------------------------------------------------------- the line editor

void Form63::Combo6_Click() {
    // Does nothing while the window is busy, so a change of class made during other work does not
    // refill the accounts from here.
    if (window::isBusy(this)) return;
    window::BusyGuard reloj(this);
    ui::LlenarClase(Combo6, Combo1, Combo2);
}

// The class in Combo6 and the document in Text1 are left as they are, ready for the next line.
void Form63::vaciarLinea() {
    Combo1->setCurrentIndex(-1);
    Combo3->setCurrentIndex(-1);
    Combo3->setEditText(QString());
    Text5->clear();
    Text6->clear();
}

void Form63::Command3_Click() {
    vaciarLinea();
    // From here the next press of Command1 adds a line instead of saving the entry.
    Command1->setText(kAnadir);
    Resaltar();
    bloquear(false);
    Combo1->setFocus();
}

void Form63::Command5_Click() {
    if (alDia()) return;
    try {
        const int r = MSFlexGrid1->Row();
        // The throws in this block are only a way out: their texts are not shown, and the handler
        // below gives one message for all of them.
        if (r < 1 || r >= MSFlexGrid1->Rows()) throw std::runtime_error("no line");
        const QString numero = MSFlexGrid1->TextMatrix(r, kpNCuenta);
        // For an account 2572 this takes "5" in plan mode and "2" otherwise. Choosing the class
        // fills the account lists, so it must come before the account is looked up.
        if (!ui::Elige(Combo6, numero.mid(modoPlan() ? 1 : 0, 1))) throw std::runtime_error("no area");
        window::DoEvents();
        // By number: of two subaccounts of one name the line's own.
        if (!ui::EligeNumero(Combo1, Combo2, numero)) throw std::runtime_error("no account");
        Combo3->setEditText(MSFlexGrid1->TextMatrix(r, kpConcepto).trimmed());
        Text5->setText(Module1::FormatoNumero(MSFlexGrid1->TextMatrix(r, kpDebe).trimmed()));
        Text6->setText(Module1::FormatoNumero(MSFlexGrid1->TextMatrix(r, kpHaber).trimmed()));
        Text1->setText(MSFlexGrid1->TextMatrix(r, kpDocumento).trimmed());
        // The row that guardarLinea() will write back to, even if the user selects another one in
        // the grid meanwhile.
        abierta_ = r;
        window::DoEvents();
        // Clears the mark of a line opened earlier before this one is painted.
        Resaltar();
        MSFlexGrid1->setCell(DataGrid::flexcpBackColor, r, kpCuenta, QColor(255, 255, 128), r, kpHaber);
        bloquear(false);
        Command1->setText(kModificar);
        Combo1->setFocus();
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Error en F7"));
    }
}

void Form63::Command4_Click() {
    if (alDia()) return;
    const int r = MSFlexGrid1->Row();
    if (r < 1 || r >= MSFlexGrid1->Rows()) return;
    if (MsgBox(QStringLiteral("Está seguro de que desea eliminar el Apunte correspondiente a ") +
                   MSFlexGrid1->TextMatrix(r, kpCuenta).trimmed() + u'?',
               msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    MSFlexGrid1->RemoveItem(r);
    // Removing a row shifts those below it, so a remembered row number could now point to another
    // line. 0 is the heading and matches none.
    abierta_ = 0;
    Descuadre();
    Varió = true;
    vaciarLinea();
    bloquear(true);
    Command1->setFocus();
}

// Lets ConceptoDeCodigo work on the text typed in the concept box, then moves on to the debit. The
// inner block ends the busy guard before the focus moves.
void Form63::conceptoIntro() {
    {
        window::BusyGuard reloj(this);
        ui::ConceptoDeCodigo(Combo3);
    }
    Text5->setFocus();
}

// The checks of the date come first in every mode, so adding or changing a line also needs a valid
// one. Only then does the caption decide between the line and the whole entry.
void Form63::Command1_Click() {
    if (window::isBusy(this) || alDia()) return;
    Descuadre();
    if (Text2->text().isEmpty()) {
        MsgBox(QStringLiteral("Debe cumplimentar el campo de Fecha."), kInfo);
        Text2->setFocus();
        return;
    }
    if (!Module1::FechaDeTexto(Text2->text()).isValid()) {
        MsgBox(QStringLiteral("La fecha introducida no es una fecha válida."), kInfo);
        Text2->setFocus();
        return;
    }
    if (Text2->text() != Label8->text()) {
        if (MsgBox(QStringLiteral("Está seguro de que desea cambiar la fecha de realización del Asiento?"),
                   msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes)
            return;
        // guardar() writes Label3 as the first date, so a confirmed new date replaces both dates
        // of the entry. A refusal leaves everything as it was, with nothing stored.
        Label3->setText(Text2->text());
        Varió = true;
    }
    const QString modo = Command1->text();
    if (modo == kAnadir || modo == kModificar) guardarLinea();
    else guardar();
}

bool Form63::guardarLinea() {
    // Held in an optional so that it can be released before a message box: the window must not
    // count as busy while the user answers.
    std::optional<window::BusyGuard> reloj(std::in_place, this);
    if (const auto r = ComprobarLineaPeriodica(Combo1->currentIndex() >= 0, Text5->text(), Text6->text())) {
        reloj.reset();
        MsgBox(r->mensaje, kInfo);
        (r->foco == 0 ? static_cast<QWidget*>(Combo1) : r->foco == 5 ? Text5 : Text6)->setFocus();
        return false;
    }
    // The values follow the order of ColPeriodico. The number comes from Combo2, which keeps step
    // with the account chosen in Combo1, and the hidden column starts empty.
    LineaPeriodicoGrid l{Combo1->currentText(), Combo3->currentText(), Module1::FormatoImporte(Text5->text()),
                         Module1::FormatoImporte(Text6->text()), Combo2->currentText(), QString(), Text1->text()};
    if (Command1->text() == kAnadir) {
        PonLineas({l});
        MSFlexGrid1->setTopRow(MSFlexGrid1->Rows() - 1);
    } else if (abierta_ >= 1 && abierta_ < MSFlexGrid1->Rows()) {
        // kpOculta is left out on purpose: a changed line keeps the value it was loaded with
        // instead of the empty one in l.
        for (int col : {kpCuenta, kpConcepto, kpDebe, kpHaber, kpNCuenta, kpDocumento})
            MSFlexGrid1->setTextMatrix(abierta_, col, l[col]);
        MSFlexGrid1->setCell(DataGrid::flexcpBackColor, abierta_, kpCuenta, QColor(224, 224, 224), abierta_, kpHaber);
    }
    Descuadre();
    Varió = true;
    vaciarLinea();
    bloquear(true);
    // Back to the accept mode, so the next press saves the entry rather than adding the line
    // again.
    Command1->setText(kAceptar);
    return true;
}

// ---------------------------------------------------------------- the entry

void Form63::Leido(const QString& clave) {
    // Sets the starting point for a freshly loaded entry: the link is taken, and the company's
    // folder is noted for rehacer() to compare later. Traido goes back to false because the entry
    // now belongs to the open company.
    Vinculo.Tomar();
    leidoEn_ = Module1::CarpetaEmpresa;
    Clave = clave;
    Traido = false;
}

// The handlers that call this stop when it returns true, since the lines or the selected row they
// were about to use may have been replaced.
bool Form63::alDia() {
    return Vinculo.PuestaAlDia([this] { return ponerAlDia(); });
}

vinculo::Recuento Form63::ponerAlDia() {
    return vinculo::RecontarVentana(this, [this] { rehacer(); }, {{MSFlexGrid1, QStringLiteral("Apuntes")}});
}

// Fits the entry to what is now open: it keeps the lines whose account still exists, then rebuilds
// the sector and account lists around the previous choices. Dropped lines can unbalance the entry,
// so the balance is computed again.
void Form63::rehacer() {
    db::Connection y;
    const bool abierto = Module1::AbrirEjercicio(y) == 1;
    QStringList sectores;
    try {
        // If this fails, the error is shown and the work goes on with an empty list of sectors.
        if (abierto) sectores = journal::editor::Sectores(y);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
    // A line stands where the open chart has its subaccount under the same
    // number and name.
    const auto cabe = [&](const QString& numero, const QString& nombre) {
        // A line without an account number does not fit anywhere. With no year open, the
        // comparison gets a null connection.
        return !numero.trimmed().isEmpty() && ui::MismaSubcuenta(abierto ? &y : nullptr, numero, nombre);
    };
    // Collected before the grid is emptied, because Lineas() reads from that same grid.
    LineasPeriodicoGrid quedan;
    for (const LineaPeriodicoGrid& l : Lineas())
        if (cabe(l[kpNCuenta], l[kpCuenta])) quedan.push_back(l);
    MSFlexGrid1->setRows(1);
    PonLineas(quedan);
    // The remaining lines may have moved up, so the row opened for editing is no longer known.
    abierta_ = 0;
    Descuadre();
    // In another company the entry is no longer the one stored where it was
    // read: the next "Aceptar" writes it into what is open.
    if (Module1::CarpetaEmpresa != leidoEn_) {
        // Without a key the entry is written under its own name. Traido makes guardar() ask before
        // replacing an entry of that name, and keeps Command6_Click() from deleting one.
        Clave.clear();
        Traido = true;
    }
    // The stored entry may differ from the grid now, so guardar() must not take it for unchanged.
    Varió = true;

    // The lists are of what is open; their choices kept where they still are.
    ui::ReponerSectores(Combo5, abierto ? &sectores : nullptr);
    // Number and name are read before LlenarClase refills both lists and the choice is lost.
    const QString numero = Combo1->currentIndex() < 0 ? QString() : Combo2->currentText();
    const QString nombre = Combo1->currentText();
    if (Combo6->currentIndex() >= 0) ui::LlenarClase(Combo6, Combo1, Combo2, false);
    if (!numero.isEmpty() && cabe(numero, nombre)) ui::EligeNumero(Combo1, Combo2, numero);
}

void Form63::guardar() {
    std::optional<window::BusyGuard> reloj(std::in_place, this);
    // A change of date does not show in these positions; it arrives through Varió, which
    // Command1_Click() sets. With nothing changed the method returns without a message and the
    // window stays open.
    const bool cambiado = Combo5->currentIndex() != Label16->text().toInt() || Varió ||
                          Combo4->currentIndex() != Label10->text().toInt();
    if (!cambiado) return;
    // After an update the save stops here, so the user can look at the remaining lines before
    // pressing again.
    if (alDia()) return;
    const LineasPeriodicoGrid lineas = Lineas();
    // Cents: a residue of the floating sums is no imbalance, half a unit is.
    if (DescuadrePeriodico(lineas) != 0) {
        reloj.reset();
        MsgBox(QStringLiteral("El asiento está descuadrado."), kInfo);
        return;
    }
    int borradas = 0;
    try {
        db::Connection c;
        if (!Module1::AbrirBavar(c)) return;
        // Brought from another company, it replaces an entry of its name
        // here only when the user says so.
        if (Traido && !journal::FilasPeriodico(c, Label2->text().trimmed()).empty()) {
            reloj.reset();
            if (MsgBox(QStringLiteral("El asiento periódico ") + Label2->text().trimmed() +
                           QStringLiteral(" ya existe. Desea sobrescribirlo?"),
                       msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
                return;
            // The guard was released for the question and is taken again for the write.
            reloj.emplace(this);
        }
        // The fields go by position: name, first date, next date, sector, periodicity, lines, key.
        // The two dates are both strings, so swapping them would still compile. Position 5,
        // "Trimestral", becomes 4 periods a year, and no choice becomes 0.
        borradas = ReescribirPeriodico(c, {Label2->text(), Label3->text(), Text2->text(), Combo5->currentText(),
                                           PeriodicidadDePosicion(Combo4->currentIndex()), lineas, Clave});
    } catch (const std::exception& e) {
        reloj.reset();
        MsgBox(QStringLiteral("Error: ") + ui::Descripcion(e) + u'.', kInfo);
        return;
    }
    reloj.reset();
    // Nothing deleted is expected for an entry brought from another company. For any other it is
    // reported, although the lines have been written by then.
    if (borradas == 0 && !Traido) MsgBox(QStringLiteral("No se pudo eliminar el asiento."), kInfo);
    MsgBox(QStringLiteral("Modificación realizada."), kInfo);
    close();
}

void Form63::Command6_Click() {
    if (window::isBusy(this)) return;
    if (alDia()) return;
    const QString nombre = Label2->text().trimmed();
    if (MsgBox(QStringLiteral("Está seguro de que desea eliminar el asiento periódico ") + nombre + u'?',
               msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    // Brought from another company, it is stored nowhere here: an entry of
    // its name that the user never opened stays.
    if (!Traido) {
        std::optional<window::BusyGuard> reloj(std::in_place, this);
        try {
            db::Connection c;
            if (Module1::AbrirBavar(c) &&
                journal::EliminarPeriodico(c, Clave.isEmpty() ? Label2->text() : Clave) == 0) {
                reloj.reset();
                MsgBox(QStringLiteral("No se pudo eliminar el asiento."), kInfo);
            }
        } catch (const std::exception& e) {
            reloj.reset();
            MsgBox(QStringLiteral("Error: ") + ui::Descripcion(e) + u'.', kInfo);
            // On an error the window stays open with the entry in it. When no rows were found, the
            // message is followed by the close below.
            return;
        }
    }
    close();
}

void Form63::Command7_Click() {
    if (window::isBusy(this)) return;
    // The heading names the open company.
    if (alDia()) return;
    // Taken from the screen, so the print shows edits that have not been saved yet, with the
    // balance as Label7 shows it.
    const CabeceraPeriodico cab{empresa(), Label2->text(), Text2->text(), Combo4->currentText(), Label7->text()};
    const LineasPeriodicoGrid lineas = Lineas();
    try {
        window::BusyGuard reloj(this);
        printer::printDirect([&](printer::PageSurface& p) {
            ImprimirPeriodico(p, cab, lineas, Module1::NFuenteImpresion, Module1::TFuenteImpresion);
        });
    } catch (const std::exception& e) {
        ventana::MuestraError(e, msgbox::vbQuestion);
        return;
    }
    Command2->setFocus();
}
