/*
 * Fills a window with a budget set against the amounts posted in its year, and prints, exports or
 * copies the result. The caller sets the name, path, dates and period, then starts Timer1; its
 * handler runs LlenarAño, which reads the budget file, compares it with the year's data and writes
 * the grid, then shows the window. The grid and labels are afterwards the source for Imprimir,
 * which reads back cell text and also cell formatting, so colours and underline carry meaning.
 * Each fill records the company folder and the state of the data, and printing, exporting and
 * copying check that record through AlDia before they touch the grid.
 */
#include "budgets/Form49.h"

#include "budgets/Impresos.h"
#include "budgets/Presupuesto.h"
#include "budgets/Resalte.h"
#include "platform/cents.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/grid_bar.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Informes.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// The pale green and red mark the difference of a single subaccount, the stronger pair that of a
// section total. kNaranja is more than decoration: Imprimir compares a cell's text colour with it
// to recognise a subaccount without a budget, so no other kind of row may use it in column 0.
const QColor kAmarillo(255, 255, 0), kVerdeClaro(192, 255, 192), kRojoClaro(255, 192, 192), kNaranja(255, 128, 0),
    kAzul(0, 0, 192), kVerde(128, 255, 128), kRojo(255, 128, 128);

// Builds an empty framed label whose text comes later. The font is set after Etiqueta so that it
// replaces whatever font the helper gave the label.
QLabel* Valor(elastic::Elastic* c, const QString& nombre, int left, int top, int width) {
    QLabel* l = ventana::Etiqueta(c, nombre, QString(), left, top, width, 300, false, 9);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9);
    l->setFont(f);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    return l;
}

QLabel* Titulo(elastic::Elastic* c, const QString& nombre, const QString& texto, int left, int top, int width) {
    QLabel* l = ventana::Etiqueta(c, nombre, texto, left, top, width, 300, true, 9.75);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The grid's own drawing, except that while the highlight is off a selected
// cell is drawn as any other, in its own colours: the palette alone would
// give every selected cell one text colour.
class SinResalte : public QStyledItemDelegate {
public:
    // base_ has to be read here, while the grid still holds its own delegate; once setItemDelegate
    // has run, itemDelegate() would return this object and paint would call itself without end.
    // The view does not delete a delegate it replaces, so base_ stays usable.
    explicit SinResalte(DataGrid* g) : QStyledItemDelegate(g), grid_(g), base_(g->itemDelegate()) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        // The option arrives const, so the state is changed on a copy; the selection itself stays
        // as it is in the grid.
        if (!presupuestos::Resaltado(grid_)) o.state &= ~QStyle::State_Selected;
        base_->paint(p, o, index);
    }
    // Size and editor calls go to the grid's own delegate as well, otherwise the
    // QStyledItemDelegate versions would take over and the grid would lose its own row sizes and
    // editors.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return base_->sizeHint(option, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return base_->createEditor(parent, option, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override { base_->setEditorData(editor, index); }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        base_->setModelData(editor, model, index);
    }

private:
    DataGrid* grid_;
    QAbstractItemDelegate* base_;
};

}  // namespace

// Builds the controls and connections but reads no data: the budget's name and dates are public
// fields that are set after construction, and Timer1 is started from outside once they are in
// place.
Form49::Form49(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form49"));
    setWindowTitle(QStringLiteral("Norvalta [Ver Presupuesto]"));
    C1Elastic1 = ventana::Contenedor(this, 13500, 9525);
    auto* c = C1Elastic1;
    Label1[0] = Titulo(c, QStringLiteral("Label1(0)"), QStringLiteral("Año:"), 240, 120, 600);
    Label2[0] = Valor(c, QStringLiteral("Label2(0)"), 840, 120, 855);
    Label3 = Titulo(c, QStringLiteral("Label3"), QStringLiteral("Periodo:"), 1920, 120, 960);
    Label4 = Valor(c, QStringLiteral("Label4"), 2880, 120, 3000);
    Label1[2] = Titulo(c, QStringLiteral("Label1(2)"), QStringLiteral("Sector:"), 6120, 120, 840);
    Label2[2] = Valor(c, QStringLiteral("Label2(2)"), 6960, 120, 1935);
    Label1[1] = Titulo(c, QStringLiteral("Label1(1)"), QStringLiteral("Nombre:"), 9120, 120, 960);
    Label2[1] = Valor(c, QStringLiteral("Label2(1)"), 10080, 120, 2400);
    MSFlexGrid1 = ventana::Rejilla(c, QStringLiteral("MSFlexGrid1"), 240, 585, 12945, 8070, QStringLiteral("Arial"), 9);
    DataGrid* g = MSFlexGrid1;
    // The fifth column has no heading and zero width. It carries each subaccount's NCuenta with
    // its row, unseen, and Imprimir leaves it out.
    ventana::Columnas(g, {QStringLiteral("Subcuenta"), QStringLiteral("Presupuestado"), QStringLiteral("Realizado"),
                          QStringLiteral("Diferencias"), QString()});
    g->setColAlignment(0, DataGrid::flexAlignLeftCenter);
    for (int k = 1; k < 4; ++k) g->setColAlignment(k, DataGrid::flexAlignRightCenter);
    g->setColFormat(2, QStringLiteral("#,##0.00"));
    g->setColFormat(3, QStringLiteral("#,##0.00"));
    g->setColWidth(4, 0);
    // The selection shows only while the grid has the focus.
    presupuestos::Resalte(g, false);
    g->setItemDelegate(new SinResalte(g));
    g->installEventFilter(this);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Exportar"), 4080, 8910, 1215, 375);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("I&mprimir"), 5400, 8910, 1215, 375);
    Command4 = ventana::Boton(c, QStringLiteral("Command4"), QStringLiteral("Ay&uda"), 6720, 8910, 1215, 375);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 8040, 8910, 1215, 375);
    connect(Command3, &QPushButton::clicked, this, &Form49::Exportar);
    connect(Command1, &QPushButton::clicked, this, &Form49::Imprimir);
    connect(Command4, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1840); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    mnuPrevio = new QMenu(QStringLiteral("Previo"), this);
    mnuPrevio->setObjectName(QStringLiteral("mnuPrevio"));
    mnuCopiar = mnuPrevio->addAction(QStringLiteral("Copiar"), this, &Form49::Copiar);
    connect(g, &DataGrid::MouseDown, this, [this](int b, int, int, int) {
        if (b == 2) mnuPrevio->popup(QCursor::pos());
    });

    // The delay lets the period dialog, which starts this timer and then accepts, finish its click
    // handler before the fill begins. Being single shot, it gives one fill for each start.
    Timer1.setInterval(150);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Form49::Timer1_Timer);
    // Its rows are never shown as another company's: a click into it after a
    // switch fills it anew, or closes it and says so.
    // It saves nothing: a click that brought it forward printed nothing, as
    // its print press says.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return rehacer(); }, QStringLiteral("impreso"));
}

// Refills when the company is still the one the figures were read in, and otherwise closes, since
// the same budget compared with another company's postings would mean nothing. The empty result is
// the answer of a plain refill.
vinculo::Recuento Form49::rehacer() {
    if (carpeta_ != Module1::CarpetaEmpresa) return vinculo::Cerrar(this);
    LlenarAño();
    return {};
}

bool Form49::eventFilter(QObject* o, QEvent* e) {
    // Maximising or resizing the window reaches the grid as a resize, so the columns are shared
    // out again each time. The event is still passed on below and the grid handles it as usual.
    if (o == MSFlexGrid1 && e->type() == QEvent::Resize) Anchos();
    if (o == MSFlexGrid1 && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        presupuestos::Resalte(MSFlexGrid1, e->type() == QEvent::FocusIn);
    return QWidget::eventFilter(o, e);
}

// Gives each amount column about a fifth of the grid's width and the name column what is left.
// With a width of 12945 twips, 129.45 rounds to 129 and times 20 gives 2580, so the three amounts
// take 7740. The name column never goes below zero in a narrow window.
void Form49::Anchos() {
    DataGrid* g = MSFlexGrid1;
    const int w = qRound(window::ToTwips(g->width()) / 100.0) * 20;
    for (int k = 1; k < 4; ++k) g->setColShare(k, w);
    // The bar counts whenever the grid shows it, not only past the heading
    // row's height / 1.5 per row: the data rows grow with the scaled font
    // while the heading keeps its height, and the columns would run under it.
    g->setColRest(0, std::max(0, ventana::AnchoInterior(g) - 3 * w - 10 - gridbar::AnchoBarra(g)));
    g->setColWidth(4, 0);
    // The event filter is installed before the buttons are created, so a resize can arrive while
    // Command2 is still null. Moving the focus here also takes it off the grid, which switches the
    // highlight off.
    if (Command2) Command2->setFocus();
}

// Fills first and shows afterwards, so the window comes up with its rows in place. LlenarAño
// reports its own errors and returns, so after a failed read the window still opens. Raising and
// activating matter when the window was already open behind others.
void Form49::Timer1_Timer() {
    Timer1.stop();
    LlenarAño();
    showMaximized();
    raise();
    activateWindow();
    Command2->setFocus();
}

// Rebuilds the grid from the budget file and the postings of the budget's year. It can be run
// again at any moment: the rows below the heading are dropped first, and the dates, period and
// path come from fields it does not change.
void Form49::LlenarAño() {
    DataGrid* g = MSFlexGrid1;
    window::BusyGuard reloj(this);
    // The data state and the folder are noted before anything is read, and outside the try, so
    // even a fill that fails counts as made in the present company.
    vinculo_.Tomar();
    carpeta_ = Module1::CarpetaEmpresa;
    g->setRows(1);
    try {
        const QString ruta = Ruta.isEmpty() ? presupuestos::RutaPresupuesto(Nom) : Ruta;
        if (!QFileInfo::exists(ruta))
            throw std::runtime_error(QStringLiteral("No se encuentra el presupuesto %1.").arg(Nom).toStdString());
        const std::vector<presupuestos::PartidaPresupuesto> partidas = presupuestos::Leer(ruta);
        // Year and sector are taken from the first entry alone. A budget without entries leaves
        // both blank, and the year check below then ends the fill with a message.
        const QString año = partidas.empty() ? QString() : partidas.front().Año;
        const QString sector = partidas.empty() ? QString() : partidas.front().Sector;
        Label2[0]->setText(año);
        // The space in front is part of the label's text and travels to the printout with it;
        // ImprimirComparacion trims it for the document name.
        Label2[1]->setText(QLatin1Char(' ') + Nom);
        Label2[2]->setText(QLatin1Char(' ') + sector);
        // Only a four-digit year names a year file.
        if (!presupuestos::AñoValido(año))
            throw std::runtime_error(QStringLiteral("El año del presupuesto (%1) no es válido.").arg(año.trimmed()).toStdString());
        db::Connection c = Module1::ConexionEjercicio(año.toInt());
        const presupuestos::Comparacion r = presupuestos::Comparar(c, partidas, FOrden1, FOrden2, Per, sector);

        // Appends one row, with amounts in whole cents, and returns its index so the caller can
        // colour it. The difference is actual less budgeted: 100000 against 120000 gives 20000,
        // and an underspend comes out negative.
        auto fila = [&](const QString& t0, qint64 p, qint64 x, const QString& nc) {
            g->AddItem(t0 + QLatin1Char('\t') + fmt::standardCents(p) + QLatin1Char('\t') + fmt::standardCents(x) +
                       QLatin1Char('\t') + fmt::standardCents(x - p) + QLatin1Char('\t') + nc);
            return g->Rows() - 1;
        };
        // Writes a section as title, one row per subaccount and total. Signo is told whether it
        // deals with income or expense, because the same difference is judged by the kind of
        // section; zero leaves the cell uncoloured.
        auto seccion = [&](const presupuestos::Seccion& s, bool ingresos, const QString& titulo, const QString& caption) {
            g->AddItem(titulo);
            const int t = g->Rows() - 1;
            g->setCell(DataGrid::flexcpBackColor, t, 0, kAmarillo);
            g->setCell(DataGrid::flexcpFontSize, t, 0, 10.0);
            // Imprimir recognises a title row by this underline, so it must stay on titles and off
            // other rows.
            g->setCell(DataGrid::flexcpFontUnderline, t, 0, true);
            for (const presupuestos::FilaComparacion& f : s.filas) {
                const int k = fila(f.Cuenta, f.presupuestado, f.realizado, f.NCuenta);
                const int signo = presupuestos::Signo(ingresos, f.presupuestado, f.realizado);
                if (signo != 0) g->setCell(DataGrid::flexcpBackColor, k, 3, signo > 0 ? kVerdeClaro : kRojoClaro);
                if (!f.conPresupuesto) g->setCell(DataGrid::flexcpForeColor, k, 0, kNaranja);
            }
            // The bounds are taken before the total is added, which keeps it out of the sort. With
            // the title in row 1 and three subaccounts, rows 2 to 4 are sorted and the total stays
            // in row 5. An empty section gives ultima - primera = -1 and is not sorted.
            const int primera = t + 1, ultima = g->Rows() - 1;
            const int k = fila(caption, s.presupuestado, s.realizado, QString());
            g->setCell(DataGrid::flexcpForeColor, k, 0, kAzul, k, 3);
            const int signo = presupuestos::Signo(ingresos, s.presupuestado, s.realizado);
            if (signo != 0) g->setCell(DataGrid::flexcpBackColor, k, 3, signo > 0 ? kVerde : kRojo);
            // The rows are already coloured at this point, so the sort has to move cell formats
            // together with the text.
            if (ultima - primera >= 1) g->SortRows(DataGrid::flexSortGenericAscending, {0}, primera, ultima);
        };
        seccion(r.ingresos, true, QStringLiteral("INGRESOS"), QStringLiteral("Total Ingresos"));
        g->AddItem(QString());
        window::DoEvents();
        seccion(r.gastos, false, QStringLiteral("GASTOS"), QStringLiteral("Total Gastos"));
        g->setRow(g->Rows() - 1);
        // The widths are set once the rows are in, because the scroll bar they leave room for
        // depends on how many there are.
        Anchos();
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

bool Form49::AlDia(const QString& sinHacer) {
    // The budget and its figures belong to the company they were read in,
    // whatever a refill on activation took meanwhile.
    if (carpeta_ != Module1::CarpetaEmpresa) {
        vinculo::Decir([this] { return vinculo::Cerrar(this); }, {}, sinHacer);
        return true;
    }
    return vinculo_.PuestaAlDia([this] { return rehacer(); }, {}, sinHacer);
}

void Form49::Imprimir() {
    // LlenarAño processes events between its two sections, so a press can arrive when only the
    // income half is in the grid. The busy check drops it.
    if (window::isBusy(this)) return;
    if (AlDia(QStringLiteral("impreso"))) return;
    const DataGrid* g = MSFlexGrid1;
    presupuestos::DatosComparacion d;
    // The heading data is copied from what the window shows. Without Form1 loaded, or without a
    // configured font or size, the defaults of DatosComparacion stay in force.
    if (forms::isLoaded<Form1>()) d.empresa = forms::form<Form1>().Nombre;
    d.nombre = Label2[1]->text();
    d.año = Label2[0]->text();
    d.periodo = Label4->text();
    if (!Module1::NFuenteImpresion.isEmpty()) d.fuente = Module1::NFuenteImpresion;
    if (Module1::TFuenteImpresion > 0) d.tamaño = Module1::TFuenteImpresion;
    // From the first income subaccount: the "INGRESOS" heading is not printed.
    for (int r = 2; r < g->Rows(); ++r) {
        presupuestos::FilaInforme f;
        for (int k = 0; k < 4; ++k) f.celdas[k] = g->TextMatrix(r, k);
        // The row's style is deduced from the formatting of its first cell. Underline is tested
        // first, so a title stays a title whatever else its cell carries; a row matching no test
        // keeps the default style.
        if (g->Cell(DataGrid::flexcpFontUnderline, r, 0).toBool()) f.estilo = presupuestos::FilaInforme::Titulo;
        else if (g->Cell(DataGrid::flexcpFontBold, r, 0).toBool()) f.estilo = presupuestos::FilaInforme::Negrita;
        else if (g->Cell(DataGrid::flexcpForeColor, r, 0).value<QColor>() == kNaranja)
            f.estilo = presupuestos::FilaInforme::SinPresupuesto;
        d.filas.push_back(std::move(f));
    }
    ventana::Imprime(this, msgbox::vbInformation, [&](printer::PageSurface& p) {
        presupuestos::ImprimirComparacion(d, p);
        return true;
    });
}

// When AlDia returns true the window has just been closed or refilled, so nothing is exported and
// the user presses again after seeing the new figures. Copiar follows the same rule.
void Form49::Exportar() {
    if (!AlDia()) MSFlexGrid1->Export(this);
}

void Form49::Copiar() {
    if (!AlDia()) MSFlexGrid1->CopyToClipboard();
}
