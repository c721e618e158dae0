/*
 * Shows the entry lines of one subaccount over a period, with totals below the grid, and is the
 * window other books open for the detail of an account. NoCue, FOrden1 and FOrden2 say what to
 * show; the lists or a caller set them, and LlenarMayor then puts the lists in step, reads the
 * lines and fills grid and totals. Commands that use the rows (export, copy, print, open, delete)
 * ask alDia first and stop when it returns true. The totals stay hidden during a fill and appear
 * when Timer2 fires.
 */
#include "books/Form10.h"

#include "books/Comun.h"
#include "books/Form80.h"
#include "books/Impresos.h"
#include "books/Libros.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/CamposPropios.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

Form10::Form10(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Norvalta [Movimientos de una Subcuenta]"));
    C1Elastic1 = books::Contenedor(this, 13500, 9525);
    auto* c = C1Elastic1;
    const bool plan = Module1::ModoArea == u"Plan";

    Label1 = books::Etiqueta(c, QStringLiteral("Label1"), plan ? QStringLiteral("Grupo") : QStringLiteral("Area"), 255,
                             135, 915, 270);
    Combo1 = books::Lista(c, QStringLiteral("Combo1"), 288, 330, 732, 330);
    Label6 = books::Etiqueta(c, QStringLiteral("Label6"), QStringLiteral(" Subcuenta"), 990, 135, 2445, 270);
    Combo2 = books::Lista(c, QStringLiteral("Combo2"), 996, 330, 4164, 330);
    Label15 = books::Etiqueta(c, QStringLiteral("Label15"), QStringLiteral("Sector"), 5160, 120, 1725, 270);
    Combo3 = books::Lista(c, QStringLiteral("Combo3"), 5160, 330, 1770, 330);
    // Both palette roles get the same yellow because Qt styles differ in which of them paints the
    // face of a combo box.
    for (QComboBox* b : {Combo1, Combo2, Combo3}) {
        QPalette p = b->palette();
        p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0x80));
        p.setColor(QPalette::Button, QColor(0xFF, 0xFF, 0x80));
        b->setPalette(p);
    }
    Label2 = books::Etiqueta(c, QStringLiteral("Label2"), QStringLiteral("Desde"), 270, 660, 1005, 270, true);
    Label3 = books::Etiqueta(c, QStringLiteral("Label3"), QString(), 1290, 660, 1575, 270);
    Label4 = books::Etiqueta(c, QStringLiteral("Label4"), QStringLiteral("hasta"), 2850, 660, 870, 270, true);
    Label5 = books::Etiqueta(c, QStringLiteral("Label5"), QString(), 3720, 660, 1440, 270);
    books::FondoBlanco({Label3, Label5});

    MSFlexGrid1 = books::Rejilla(c, QStringLiteral("MSFlexGrid1"), 285, 1020, 12930, 6990);
    books::AlRedimensionar(MSFlexGrid1, [this] { Columnas(); });
    books::ColumnasMovimientos(MSFlexGrid1);

    // The totals are created hidden; Timer2_Timer shows them once a fill has succeeded.
    auto total = [c](const char* nombre, const QString& texto, int x, int y) {
        QLabel* l = books::Etiqueta(c, QString::fromLatin1(nombre), texto, x, y, 1800, 240, true, 9);
        c->SetControlFont(l, QStringLiteral("Arial"), 9);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->hide();
        return l;
    };
    Label11 = total("Label11", QStringLiteral("PERIODO"), 5400, 8145);
    Label13 = total("Label13", QString(), 7200, 8145);
    Label14 = total("Label14", QString(), 9000, 8145);
    Label12 = total("Label12", QString(), 10800, 8145);
    Label7 = total("Label7", QStringLiteral("ACUMULADO"), 5400, 8385);
    Label8 = total("Label8", QString(), 7200, 8385);
    Label9 = total("Label9", QString(), 9000, 8385);
    // Label10 has to stay the last total created: Columnas takes a non-null Label10 as the sign
    // that all the labels it moves exist, and a resize may call it earlier.
    Label10 = total("Label10", QString(), 10800, 8385);

    Command3 = books::Boton(c, QStringLiteral("Command3"), QStringLiteral("E&xportar"), 4320, 8820, 1092, 325);
    Command1 = books::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Imprimir"), 5520, 8820, 1104, 325);
    Command4 = books::Boton(c, QStringLiteral("Command4"), QStringLiteral("Ay&uda"), 6720, 8820, 1092, 325);
    Command2 = books::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 7920, 8820, 1092, 325);
    connect(Command1, &QPushButton::clicked, this, &Form10::Imprimir);
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (!alDia()) MSFlexGrid1->Export(this);
    });
    connect(Command4, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1660); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    PPMayor = new QMenu(this);
    mnuCopiar = PPMayor->addAction(QStringLiteral("Copiar"), this, [this] {
        if (!alDia()) MSFlexGrid1->CopyToClipboard();
    });
    PPMayor->addSeparator();
    mnuVerAsiento = PPMayor->addAction(QStringLiteral("Ver/Modificar Asiento"), this, &Form10::VerAsiento);
    mnuEliminarAs = PPMayor->addAction(QStringLiteral("Eliminar Asiento"), this, &Form10::EliminarAs);

    // activated is emitted for the user's choice and not for changes made in code, so filling or
    // selecting in these lists does not start another fill.
    connect(Combo1, &QComboBox::activated, this, &Form10::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &Form10::Combo2_Click);
    connect(Combo3, &QComboBox::activated, this, &Form10::Combo3_Click);
    connect(MSFlexGrid1, &DataGrid::MouseDown, this,
            [this](int boton, int, int, int) { ElegirFila(MSFlexGrid1->MouseRow(), boton); });
    connect(MSFlexGrid1, &DataGrid::DblClick, this, [this] { DobleClic(MSFlexGrid1->MouseRow()); });

    // Nothing in the constructor starts the timers: Timer1 waits for the options dialog and Timer2
    // for a successful fill.
    Timer1.setInterval(200);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Form10::Timer1_Timer);
    Timer2.setInterval(500);
    Timer2.setSingleShot(true);
    connect(&Timer2, &QTimer::timeout, this, &Form10::Timer2_Timer);

    // Load: the area list and the sectors.
    Combo1->addItems(books::ListaAreas(Module1::ModoArea));
    // Qt selects the first item when an empty combo box receives items; the reset leaves no area
    // chosen, which is what Combo2_Click tests for.
    Combo1->setCurrentIndex(-1);
    llenaSectores();
    // Shared flag that stays true until closeEvent clears it.
    Module1::CargadoForm10 = true;
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return recontar(); });
}

// Item 0 is blank and stands for no sector chosen. If the year does not open or the read fails,
// that blank is all the list holds.
void Form10::llenaSectores() {
    const QString elegido = Combo3->currentText();
    const QSignalBlocker quieto(Combo3);
    Combo3->clear();
    Combo3->addItem(QString());
    db::Connection con;
    if (Module1::AbrirEjercicio(con) == 1) {
        try {
            QStringList s = books::Sectores(con);
            s.sort(Qt::CaseInsensitive);
            Combo3->addItems(s);
        } catch (const std::exception& e) {
            books::MuestraError(e);
        }
    }
    // findText gives -1 when the former sector is no longer listed; max turns that into 0, the
    // blank item, so the list is never left without a selection.
    Combo3->setCurrentIndex(std::max(0, Combo3->findText(elegido)));
}

// Clears the list first, so a year that does not open leaves it empty. avisar is true for the
// user's own choice of area and false when SincronizaListas refills, where a message would
// interrupt a fill.
void Form10::LlenaSubcuentas(bool avisar) {
    Combo2->clear();
    db::Connection c;
    if (Module1::AbrirEjercicio(c) != 1) return;
    bool alguna = false;
    std::vector<books::Subcuenta> l = books::SubcuentasDeArea(c, Combo1->currentText(), Module1::ModoArea,
                                                              Module1::EjercicioActual, &alguna);
    // Only an area without any subaccount is an error; parked ones just stay out.
    if (!alguna && avisar) msgbox::MsgBox(QStringLiteral("Error en la cuenta."), msgbox::vbInformation);
    for (const books::Subcuenta& s : l) Combo2->addItem(s.Cuenta, s.NCuenta);
    // Leaves no subaccount selected. NoCue still holds the previous one until the user picks
    // another, and SincronizaListas selects by number after its refill.
    Combo2->setCurrentIndex(-1);
}

void Form10::Combo1_Click() {
    books::ConReloj(this, [this] { LlenaSubcuentas(true); });
}

void Form10::Combo2_Click() {
    if (Combo1->currentText().isEmpty()) {
        msgbox::MsgBox(QStringLiteral("Tiene que seleccionar el Area."), msgbox::vbInformation);
        Combo1->setFocus();
        return;
    }
    // The item carries its number: two subaccounts of one name stay apart.
    if (Combo2->currentIndex() >= 0) NoCue = Combo2->currentData().toString();
    LlenarMayor();
}

// The sector is not kept in a field: LlenarMayor reads the text of Combo3 at each fill.
void Form10::Combo3_Click() { LlenarMayor(); }

// Derives the area from NoCue, so a caller needs to set just the number. The subaccounts are read
// again only when the area differs or the list is empty, which is why rehacer empties it. Combo1
// must be set before LlenaSubcuentas, which reads the area from its text.
void Form10::SincronizaListas() {
    const QString area = books::DigitoArea(NoCue, Module1::ModoArea);
    if (Combo1->currentText() != area || Combo2->count() == 0) {
        books::EligeTexto(Combo1, area);
        if (Combo1->currentIndex() >= 0) LlenaSubcuentas(false);
    }
    // The lookup goes by number, not by name. A number missing from the list, such as a parked
    // subaccount, gives -1: nothing is selected, but its movements are still read because the
    // query uses NoCue.
    Combo2->setCurrentIndex(Combo2->findData(NoCue));
    Label3->setText(books::FechaCorta(FOrden1));
    Label5->setText(books::FechaCorta(FOrden2));
}

// Needs NoCue and both dates set beforehand. The dates pass through FechasDelEjercicio before the
// labels and the query use them. Any early end, whether the year does not open or an exception is
// shown, leaves the heading row alone and the totals hidden.
void Form10::LlenarMayor() {
    window::BusyGuard reloj(this);
    vinculo_.Tomar();
    vinculo::FechasDelEjercicio(FOrden1, FOrden2);
    // A timeout still pending from the previous fill would bring the totals back even if this fill
    // fails.
    Timer2.stop();
    for (QLabel* l : {Label7, Label8, Label9, Label10, Label11, Label12, Label13, Label14}) l->hide();
    MSFlexGrid1->setRows(1);
    // The rows are gone, so the entry chosen among them must go too: EliminarAs works on asiento_,
    // and 0 makes Elimina do nothing.
    fila_ = asiento_ = 0;
    try {
        SincronizaListas();
        db::Connection c;
        if (Module1::AbrirEjercicio(c) != 1) return;
        const books::Movimientos m =
            books::LlenarMayor(c, {NoCue, FOrden1, FOrden2, Combo3->currentText(), Module1::InicioEjercicio});
        MSFlexGrid1->appendRows(m.filas);
        // Brings the end of the list into view. With just the heading row there is nothing to
        // scroll to.
        if (MSFlexGrid1->Rows() > 1) MSFlexGrid1->setTopRow(MSFlexGrid1->Rows() - 1);
        Label13->setText(m.Label13);
        Label14->setText(m.Label14);
        Label12->setText(m.Label12);
        Label8->setText(m.Label8);
        Label9->setText(m.Label9);
        Label10->setText(m.Label10);
        // New rows can bring in the vertical scroll bar without any resize of the grid, so the
        // widths are worked out again here.
        Columnas();
        Timer2.start();
    } catch (const std::exception& e) {
        books::MuestraError(e);
    }
}

void Form10::Timer1_Timer() {
    Timer1.stop();
    showMaximized();
    raise();
    activateWindow();
    Command2->setFocus();
}

// The accumulated row appears only when the period does not begin with the year. In a year
// starting 1 January, a period from 1 March shows both rows of totals and one from 1 January shows
// just PERIODO.
void Form10::Timer2_Timer() {
    Timer2.stop();
    const bool acumulado = FOrden1 != Module1::InicioEjercicio;
    for (QLabel* l : {Label7, Label8, Label9, Label10}) l->setVisible(acumulado);
    for (QLabel* l : {Label11, Label12, Label13, Label14}) l->show();
}

// Row 0 is the heading, so data rows run from 1 to Rows() - 1. A press elsewhere still goes into
// FilaSeleccionada but keeps the entry chosen before. Either button sets asiento_, used for
// deletion; the right one also sets AsientoSeleccionado, which the menu's open command reads.
void Form10::ElegirFila(int fila, int boton) {
    Module1::FilaSeleccionada = fila;
    if (fila <= 0 || fila >= MSFlexGrid1->Rows()) return;
    fila_ = fila;
    asiento_ = books::NumeroAsiento(MSFlexGrid1->TextMatrix(fila, 0));
    if (boton != 2) return;
    Module1::AsientoSeleccionado = asiento_;
    PPMayor->popup(QCursor::pos());
}

void Form10::DobleClic(int fila) {
    Module1::FilaSeleccionada = fila;
    if (fila <= 0 || fila >= MSFlexGrid1->Rows()) return;
    // A left press does not set AsientoSeleccionado, so the double-click has to do it before
    // VerAsiento reads it.
    Module1::AsientoSeleccionado = books::NumeroAsiento(MSFlexGrid1->TextMatrix(fila, 0));
    VerAsiento();
}

void Form10::rehacer() {
    Combo2->clear();  // the subaccounts and sectors of what is open
    llenaSectores();
    // With no subaccount chosen there is no ledger to read again.
    if (!NoCue.isEmpty()) LlenarMayor();
}

bool Form10::alDia() { return vinculo_.PuestaAlDia([this] { return recontar(); }); }

// The period is no control of this window: it is named as the line that
// shows it begins.
vinculo::Recuento Form10::recontar() {
    vinculo::Campos campos = vinculo::CamposDe(this);
    campos.push_back(vinculo::CampoPeriodo(Label2->text(), FOrden1, FOrden2));
    return vinculo::Recontar(campos, [this] { rehacer(); });
}

// The check comes before the number is used, because an entry number has meaning only in the books
// its row was read from. If alDia returns true the command ends, and the user chooses again from
// the rows now shown.
void Form10::VerAsiento() {
    if (alDia()) return;
    books::AbreEnEditor(Module1::AsientoSeleccionado);
}

// Once asked and answered Yes the window closes, whether the deletion
// succeeded or not.
void Form10::EliminarAs() {
    if (alDia()) return;
    // NoPedida covers the cases where no deletion was attempted, and the window stays open.
    // Fallida and Hecha both go on to close it.
    if (books::Elimina(asiento_) == books::Eliminacion::NoPedida) return;
    window::DoEvents();
    close();
}

// Counts all rows, the heading included, as ordinary ones. If the heading is 360 twips high, an
// ordinary row counts as 240: in a grid 6990 high, 29 rows (6960) fit, while 30 (7200) make the
// bar count as shown.
bool Form10::ConBarra() const { return books::NoCabenFilas(MSFlexGrid1, MSFlexGrid1->Rows()); }

// Gives five columns a share in hundredths of the grid's width and leaves the rest to the concept,
// column 2. At 12930 twips a hundredth rounds to 129: the five take 63 x 129 = 8127, and the
// concept gets at most 12920 - 8127 = 4793, less the scroll bar. The max keeps it from going
// negative in a very narrow window.
void Form10::Columnas() {
    if (!Label10) return;  // not built yet
    DataGrid* g = MSFlexGrid1;
    const int ancho = g->width() * window::kTwipsPerPixel;
    const int w = qRound(ancho / 100.0);
    const int anchos[] = {8, 11, 0, 15, 15, 14};
    for (int i : {0, 1, 3, 4, 5}) g->setColShare(i, anchos[i] * w);
    const bool barra = ConBarra();
    const int scroll = books::AnchoBarraSi(barra);
    g->setColRest(2, std::max(0, std::min(ancho - 10, books::AnchoInterior(g)) - (8 + 11 + 15 + 15 + 14) * w -
                                       scroll));

    // The totals stand under the amount columns, their captions before them.
    for (QLabel* l : {Label7, Label11}) g->KeepUnder(l, 2);
    for (QLabel* l : {Label8, Label13}) g->KeepUnder(l, 3);
    for (QLabel* l : {Label9, Label14}) g->KeepUnder(l, 4);
    for (QLabel* l : {Label10, Label12}) g->KeepUnder(l, 5);
}

void Form10::closeEvent(QCloseEvent* e) {
    Module1::CargadoForm10 = false;
    window::SaveWindowSize(this, 10);
    QWidget::closeEvent(e);
}

// Does nothing while the window is busy. The order matters: the rows are checked before the
// options are asked for, and Cancelo is read only after the modal dialog has closed. Texts and
// rows are then collected from the controls, so the print shows what the window shows.
void Form10::Imprimir() {
    if (window::isBusy(this)) return;
    if (alDia()) return;
    window::ShowModal(&forms::form<Form80>());
    if (Cancelo) return;
    const books::OpcionesImpreso o = books::OpcionesDe(*this);
    books::DatosMovimientos d;
    d.Subcuenta = Combo2->currentText();
    d.Desde = Label3->text();
    d.Hasta = Label5->text();
    d.Label13 = Label13->text();
    d.Label14 = Label14->text();
    d.Label12 = Label12->text();
    d.Acumulado = FOrden1 != Module1::InicioEjercicio;  // as Label7 shows once the totals appear
    d.Label8 = Label8->text();
    d.Label9 = Label9->text();
    d.Label10 = Label10->text();
    MSFlexGrid1->setCol(1);
    const books::FilasRejilla f = books::FilasDe(MSFlexGrid1, 1);
    // The drawing function captures local variables by reference, so it is valid only while this
    // method runs.
    books::Imprime(this, msgbox::vbInformation, [&](printer::PageSurface& p) {
        books::ImprimirMovimientos(f, d, o, p);
        return true;
    });
}

// All three fields are set before LlenarMayor, which reads them together; the sector comes from
// the window's own Combo3 and so still filters the result.
void books::VerMovimientos(const QString& NCuenta, const QDate& desde, const QDate& hasta) {
    Form10& f = forms::form<Form10>();
    window::DoEvents();
    f.FOrden1 = desde;
    f.FOrden2 = hasta;
    f.NoCue = NCuenta;
    f.LlenarMayor();
    f.showMaximized();
    f.raise();
    f.activateWindow();
}
