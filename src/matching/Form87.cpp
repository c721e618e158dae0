/*
 * Two small windows over the same seven-column list, both filled and opened by Form86: Form87 lets
 * the user choose the start to join, Form88 shows the lines of one matching. The list is laid out
 * once by PrepararListaCasacion, and an Anchos object on each grid keeps its widths in step with
 * its size. Form87 gives its answer by writing Hay and CasaH into Form86 before it closes, so the
 * caller clears Hay first and reads it afterwards. When what is open has changed, neither reads
 * its lines again: both are closed.
 */
#include "matching/Form87.h"

#include "journal/ClaveCasacion.h"
#include "matching/Form86.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/window.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <cmath>

namespace {
// Both lists are designed in "MS Sans Serif" 8.25.
const QString kCaraLista = QStringLiteral("MS Sans Serif");
constexpr double kPuntosLista = 8.25;
}

// This column order is shared: Form86 appends rows as seven cells in it, and VSF1_DblClick reads
// columns 0, 1 and 6. Moving a column means changing all of these.
void PrepararListaCasacion(DataGrid* g) {
    QFont f(kCaraLista);
    f.setPointSizeF(kPuntosLista);
    g->setFont(f);
    g->setAllowUserResizing(false);
    g->setCols(7);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setRows(1);
    const char* titulos[] = {"Asiento", "Apunte", "Fecha", "Concepto", "DEBE", "HABER", "CasacionH"};
    for (int c = 0; c < 7; ++c) g->setTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    // Line number and key are hidden but needed: the first tells apart the lines of one entry, the
    // second is the answer passed to Form86.
    g->setColHidden(1, true);
    g->setColHidden(6, true);
    g->setColFormat(0, QStringLiteral("#,###"));
    g->setColAlignment(0, DataGrid::flexAlignCenterCenter);
    g->setColAlignment(2, DataGrid::flexAlignCenterCenter);
    g->setColAlignment(3, DataGrid::flexAlignLeftCenter);
    g->setColAlignment(4, DataGrid::flexAlignRightCenter);
    g->setColAlignment(5, DataGrid::flexAlignRightCenter);
    g->setSelectByRow(true);
    g->setEditable(false);
    g->setBackColorFixed(QColor(255, 128, 0));
    g->setBackColorAlternate(QColor(255, 255, 187));
}

// Works in hundredths of the width and leaves the rest to the concept. With 8760 twips, margin 10
// and importes 17, u is 88, the fixed columns take 58 * 88 = 5104 and the concept gets 3646.
void AnchosListaCasacion(DataGrid* g, int margen, int importes) {
    const int ancho = window::ToTwips(g->width());
    const int u = int(std::lround(ancho / 100.0));
    g->setColShare(0, 11 * u);
    g->setColShare(2, 13 * u);
    g->setColShare(4, importes * u);
    g->setColShare(5, importes * u);
    int resto = ancho - margen - (11 + 13 + 2 * importes) * u;
    // Foresees the scroll bar from the height of the rows, taking them all to be as high as the
    // heading, instead of asking whether the bar is visible.
    if (window::ToTwips(g->height()) < g->RowHeight(0) * g->Rows())
        resto -= window::ToTwips(g->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // In a very narrow window the fixed columns and the bar may exceed the width; the concept then
    // gets 0, not a negative width.
    g->setColRest(3, std::max(resto, 0));
}

namespace {

// The widths follow the list at every layout, and when it is shown with
// the rows its caller put in.
class Anchos : public QObject {
public:
    // The grid is the parent and deletes this object with itself, which is why the windows create
    // it with new and keep no pointer.
    Anchos(DataGrid* g, int margen, int importes) : QObject(g), g_(g), margen_(margen), importes_(importes) {
        g->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == g_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
            AnchosListaCasacion(g_, margen_, importes_);
        // False lets the event go on to the grid, which still has to lay itself out.
        return false;
    }

private:
    DataGrid* g_;
    int margen_, importes_;
};

// The box starts empty; Form86 writes the subaccount of the chosen line into it before showing the
// window.
QLabel* Recuadro(elastic::Elastic* c, int x, int y, int w) {
    QLabel* l = ventana::Etiqueta(c, QStringLiteral("Label2"), QString(), x, y, w, 285);
    l->setFrameShape(QFrame::Box);
    return l;
}

}  // namespace

Form87::Form87(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta"));
    setObjectName(QStringLiteral("Form87"));
    C1Elastic1 = ventana::Contenedor(this, 9030, 3105);
    C1Elastic2 = ventana::Banda(C1Elastic1, QStringLiteral("Seleccione Inicio de la casación"), 120, 60, 8760, 450, 11);
    Label1 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label1"), QStringLiteral("Subcuenta: "), 120, 600, 1000, 285,
                               true, 7.5);
    C1Elastic1->SetControlFont(Label1, QStringLiteral("Arial"), 7.5);
    Label2 = Recuadro(C1Elastic1, 1140, 580, 5000);
    VSF1 = new DataGrid(C1Elastic1);
    VSF1->setObjectName(QStringLiteral("VSF1"));
    PrepararListaCasacion(VSF1);
    new Anchos(VSF1, 10, 17);
    C1Elastic1->Place(VSF1, 120, 960, 8760, 1560, kPuntosLista);
    C1Elastic1->SetControlFont(VSF1, kCaraLista, kPuntosLista);
    Command2 = ventana::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Aceptar"), 2400, 2640);
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("Ay&uda"), 3900, 2640);
    Command3 = ventana::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Cancelar"), 5400, 2640);
    // The button and the double click share one slot, so both go by the row in Fila.
    connect(Command2, &QPushButton::clicked, this, &Form87::VSF1_DblClick);
    connect(Command1, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1880); });
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
    // A press on the heading or below the rows replaces an earlier choice, and VSF1_DblClick then
    // finds no row to answer with.
    connect(VSF1, &DataGrid::MouseDown, this, [this](int, int, int, int) { Fila = VSF1->MouseRow(); });
    connect(VSF1, &DataGrid::DblClick, this, &Form87::VSF1_DblClick);
    window::ApplyWindowSize(this, 87);
}

void Form87::VSF1_DblClick() {
    // If the window is closed here, Hay stays false and the caller takes it as no choice.
    if (vinculo_.PuestaAlDia([this] { return vinculo::Cerrar(this); })) return;
    if (Fila > 0 && Fila < VSF1->Rows() && forms::isLoaded<Form86>()) {
        Form86& f = forms::form<Form86>();
        const DataGrid* g = f.VSF1;
        const QString nas = VSF1->TextMatrix(Fila, 0), nap = VSF1->TextMatrix(Fila, 1);
        // Columns 3 and 4 are the entry and line numbers of Form86's grid, compared as text. The
        // answer is given only if the start is among the rows shown there; otherwise Hay stays
        // false.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 3) == nas && g->TextMatrix(r, 4) == nap) {
                f.Hay = true;
                f.CasaH = journal::ClaveDeTexto(VSF1->TextMatrix(Fila, 6));
                break;
            }
    }
    // Accepts even without a chosen row, as the caller goes by Hay and not by the dialog's result.
    accept();
}

void Form87::closeEvent(QCloseEvent* e) {
    // Saved under the same number that the constructor gives to ApplyWindowSize; the two must
    // agree for the size to come back.
    window::SaveWindowSize(this, 87);
    QDialog::closeEvent(e);
}

Form88::Form88(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Ver Casación]"));
    setObjectName(QStringLiteral("Form88"));
    setWindowFlags(Qt::Window);
    C1Elastic1 = ventana::Contenedor(this, 9645, 3420);
    Label1 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label1"), QStringLiteral("Subcuenta: "), 120, 180, 1000, 285,
                               true, 7.5);
    Label2 = Recuadro(C1Elastic1, 1140, 160, 5000);
    VSF1 = new DataGrid(C1Elastic1);
    VSF1->setObjectName(QStringLiteral("VSF1"));
    PrepararListaCasacion(VSF1);
    // Amounts take 18 hundredths here, so the fixed columns use 60 and the concept about 40: with
    // 9400 twips, 9400 - 60 - 60 * 94 = 3700.
    new Anchos(VSF1, 60, 18);
    C1Elastic1->Place(VSF1, 120, 540, 9400, 2240, kPuntosLista);
    C1Elastic1->SetControlFont(VSF1, kCaraLista, kPuntosLista);
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("Ay&uda"), 3000, 2940);
    Command3 = ventana::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Cancelar"), 4500, 2940);
    connect(Command1, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1880); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    window::ApplyWindowSize(this, 88);
    // The lines are a copy taken from Form86's grid, with no reading of their own, so the window
    // is closed and not refreshed.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return vinculo::Cerrar(this); });
}

void Form88::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 88);
    QWidget::closeEvent(e);
}
