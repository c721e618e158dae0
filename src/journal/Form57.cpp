/*
 * Searches one column of the journal grid for a typed text and moves the grid's current cell to
 * the hit. The constructor builds the controls and wires the button states; both search buttons
 * end in Buscar, which differs only in its starting row and in how far it scrolls sideways. Busq
 * carries the last hit from one search to the next. Command2 is enabled only by a hit, and a new
 * text or column disables it, so a continued search uses the text and column that set Busq.
 */
#include "journal/Form57.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Indexed by the position in Combo1, so both lists must keep the same order and length. Grid
// columns 1 and 7 are not offered: entry 5 (Haber) gives column 6, entry 6 (Sector) gives column
// 8.
const int kColumnas[] = {0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};

}  // namespace

Form57::Form57(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form57"));
    setWindowTitle(QStringLiteral("Norvalta [Buscar]"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    C1Elastic1 = new elastic::Elastic(this);
    C1Elastic1->SetDesignSize(5850, 1680);
    C1Elastic1->ApplyWindowFontSize();
    v->addWidget(C1Elastic1);
    resize(window::ToPixels(5850), window::ToPixels(1680));

    Label1 = new QLabel(QStringLiteral("Buscar asiento que contenga:"), C1Elastic1);
    C1Elastic1->Place(Label1, 120, 120, 3000, 255);
    Text1 = new inputs::TextBox(C1Elastic1);
    Text1->setObjectName(QStringLiteral("Text1"));
    C1Elastic1->Place(Text1, 120, 400, 4080, 315);
    Label2 = new QLabel(QStringLiteral("En el campo:"), C1Elastic1);
    C1Elastic1->Place(Label2, 120, 960, 1200, 255);
    Combo1 = new QComboBox(C1Elastic1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("Nº Asiento"), QStringLiteral("Fecha"), QStringLiteral("Subcuenta"),
                      QStringLiteral("Concepto"), QStringLiteral("Debe"), QStringLiteral("Haber"),
                      QStringLiteral("Sector"), QStringLiteral("Documento"), QStringLiteral("Base IVA"),
                      QStringLiteral("Cuota IVA"), QStringLiteral("Cliente/Proveedor"), QStringLiteral("Factura")});
    C1Elastic1->Place(Combo1, 1320, 900, 2880, 315);

    auto boton = [this](const char* nombre, const char* texto, int top) {
        auto* b = new QPushButton(QString::fromUtf8(texto), C1Elastic1);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(true);  // Enter on the focused button presses it
        C1Elastic1->Place(b, 4290, top, 1470, 330);
        return b;
    };
    Command1 = boton("Command1", "Buscar &Primero", 120);
    Command2 = boton("Command2", "Buscar &Siguiente", 480);
    Command4 = boton("Command4", "Ay&uda", 840);
    Command3 = boton("Command3", "&Salir", 1200);
    Command1->setEnabled(false);
    Command2->setEnabled(false);

    Text1->GotFocus = [this] { Text1->selectAll(); };
    // A changed text has to start again from the first line. An emptied box leaves the buttons as
    // they are until the focus leaves it.
    Text1->Change = [this] {
        if (Text1->text().isEmpty()) return;
        Command1->setEnabled(true);
        Command2->setEnabled(false);
    };
    Text1->LostFocus = [this] {
        if (!Text1->text().isEmpty()) return;
        Command1->setEnabled(false);
        Command2->setEnabled(false);
    };
    Text1->KeyPress = [this](int& k) {
        // Enter is consumed here and moves on to the column list, where eventFilter takes the next
        // Enter to a button.
        if (k != 13) return;
        k = 0;
        Combo1->setFocus();
    };
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] {
        Command1->setEnabled(true);
        Command2->setEnabled(false);
    });
    Combo1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &Form57::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form57::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1200); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);

    window::ApplyWindowSize(this, 57, window::SavedSize::Pair);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    // The list already stands on entry 0 since addItems filled it, so this emits no change signal
    // and Command1 has to be enabled by hand.
    Combo1->setCurrentIndex(0);
    Command1->setEnabled(true);  // choosing the first entry counts as choosing a column
}

int Form57::ColumnaDiario(int entrada) {
    return entrada >= 0 && entrada < int(std::size(kColumnas)) ? kColumnas[entrada] : -1;
}

// The start is raised to the first row below the fixed ones, so a heading is never reported as a
// hit.
int Form57::BuscarFila(const DataGrid& g, int col, const QString& texto, int desde) {
    return g.FindRow(texto, std::max(desde, g.FixedRows()), col, false, false);
}

// Keeps some columns to the left of the hit in view: column 10 gives 4 with threshold 6 and 3 with
// threshold 7, while column 5 gives 0.
int Form57::PrimeraColumna(int col, int umbral) { return col < umbral ? 0 : col - umbral; }

void Form57::Command1_Click() {
    Busq = 0;
    Buscar(1, 6);
}

// Continues below the last hit: after one in row 12 the search starts at row 13.
void Form57::Command2_Click() { Buscar(Busq + 1, 7); }

void Form57::Buscar(int desde, int umbral) {
    // Must come before any use of the grid, whose rows may belong to another company or year; true
    // means that the search stops here.
    if (vinculo_.PuestaAlDia([this] { return vinculo::Cerrar(this); })) return;
    // Disabled first, so that every early return below leaves no way to continue; only a hit
    // enables it again.
    Command2->setEnabled(false);
    if (Text1->text().isEmpty()) {
        msgbox::MsgBox(QStringLiteral("Tiene que introducir el texto a buscar."), msgbox::vbInformation);
        return;
    }
    const int col = ColumnaDiario(Combo1->currentIndex());
    if (col < 0) {
        msgbox::MsgBox(QStringLiteral("Tiene que seleccionar la columna del Diario donde se va a buscar."),
                       msgbox::vbInformation);
        return;
    }
    // The pointer turns null by itself when the journal's grid is destroyed.
    if (!Grid) return;
    const int fila = BuscarFila(*Grid, col, Text1->text(), desde);
    if (fila < 0) {
        msgbox::MsgBox(QStringLiteral("Se llegó al final de la lista."), msgbox::vbInformation);
        return;
    }
    Grid->setRow(fila);
    Grid->setCol(col);
    if (fila > Grid->BottomRow()) Grid->setTopRow(fila);
    Grid->setLeftCol(PrimeraColumna(col, umbral));
    Busq = fila;
    Command2->setEnabled(true);
    // With the focus here, Enter goes straight to the next hit.
    Command2->setFocus();
}

void Form57::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 57);
    QWidget::closeEvent(e);
}

bool Form57::eventFilter(QObject* o, QEvent* e) {
    if (o == Combo1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Command1 may be disabled when the text was left empty; Enter then goes to the exit
        // button instead of one that cannot take the focus.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            (Command1->isEnabled() ? Command1 : Command3)->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}
