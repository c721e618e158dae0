/*
 * Shows the balance of accounts between two dates, with debit, credit and balance per row and the
 * totals below, and leads from a row to its movements. LlenarSyS does the whole fill from Fecha1
 * and Fecha2, and the checks made on activation and before a command use it to refill. Mouse
 * handlers leave the chosen row in Module1::FilaSeleccionada, from which MovimientosCuenta picks
 * the window to open. Column widths depend on whether the scroll bar counts as shown, so they are
 * set again after a fill and after a resize.
 */
#include "books/Form11.h"

#include "books/Comun.h"
#include "books/Form79.h"
#include "books/Impresos.h"
#include "books/Form10.h"
#include "books/Form55.h"
#include "books/Libros.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "shell/CamposPropios.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

namespace {
// The grid as designed: left, top, width, height (twips).
constexpr int kRejilla[] = {255, 510, 12945, 7740};
}  // namespace

// Builds the window with the heading row alone; the dates must be set before LlenarSyS reads the
// balance.
Form11::Form11(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Norvalta [Balance de Sumas y Saldos]"));
    C1Elastic1 = books::Contenedor(this, 13500, 9525);
    auto* c = C1Elastic1;
    Label1 = books::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Desde"), 240, 120, 792, 252, false, 9);
    Label2 = books::Etiqueta(c, QStringLiteral("Label2"), QString(), 1020, 120, 1212, 252, false, 9);
    Label3 = books::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("hasta"), 2232, 120, 660, 252, false, 9);
    Label4 = books::Etiqueta(c, QStringLiteral("Label4"), QString(), 2880, 120, 1344, 252, false, 9);
    for (QLabel* l : {Label1, Label2, Label3, Label4}) c->SetControlFont(l, QStringLiteral("Arial"), 9);
    MSFlexGrid1 = books::Rejilla(c, QStringLiteral("MSFlexGrid1"), kRejilla[0], kRejilla[1], kRejilla[2], kRejilla[3]);
    books::AlRedimensionar(MSFlexGrid1, [this] { Columnas(); });
    books::Columnas(MSFlexGrid1, {QStringLiteral("Código"), QStringLiteral("Cuenta"), QStringLiteral("Debe"),
                                  QStringLiteral("Haber"), QStringLiteral("Saldo"), QString(), QString()});
    const int alineacion[] = {4, 1, 7, 7, 7, 9, 9};
    for (int i = 0; i < 7; ++i) MSFlexGrid1->setColAlignment(i, alineacion[i]);
    MSFlexGrid1->setFixedAlignment(1, DataGrid::flexAlignLeftCenter);
    for (int i = 2; i < 5; ++i) MSFlexGrid1->setColFormat(i, QStringLiteral("#,##0.00"));
    // Columns 5 and 6 have no width and no heading: they carry data for the code, not for the
    // reader. MovimientosCuenta takes the subaccount number from column 5.
    MSFlexGrid1->setColWidth(5, 0);
    MSFlexGrid1->setColWidth(6, 0);
    MSFlexGrid1->setCol(0);

    auto total = [c](const char* nombre, const QString& texto, int x, int w) {
        QLabel* l = books::Etiqueta(c, QString::fromLatin1(nombre), texto, x, 8310, w, 270, true, 9);
        c->SetControlFont(l, QStringLiteral("Arial"), 9);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    Label7 = total("Label7", QStringLiteral("ACUMULADOS"), 5145, 1860);
    Label8 = total("Label8", QString(), 7320, 1785);
    Label9 = total("Label9", QString(), 9330, 1815);
    // Created last of the totals, because Columnas uses a non-null Label10 to know that the others
    // exist.
    Label10 = total("Label10", QString(), 11400, 1800);
    Command3 = books::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Exportar"), 3960, 8775, 1212, 360);
    Command1 = books::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Imprimir"), 5280, 8775, 1212, 360);
    Command4 = books::Boton(c, QStringLiteral("Command4"), QStringLiteral("Ay&uda"), 6600, 8775, 1212, 350);
    Command2 = books::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 7920, 8775, 1212, 350);
    connect(Command1, &QPushButton::clicked, this, &Form11::Imprimir);
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (!alDia()) MSFlexGrid1->Export(this);
    });
    connect(Command4, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1270); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    PPSys = new QMenu(this);
    mnuCopiar = PPSys->addAction(QStringLiteral("Copiar"), this, [this] {
        if (!alDia()) MSFlexGrid1->CopyToClipboard();
    });
    PPSys->addSeparator();
    mnuMovCta = PPSys->addAction(QStringLiteral("Ver movimientos Cuenta"), this, &Form11::MovimientosCuenta);
    connect(MSFlexGrid1, &DataGrid::MouseDown, this,
            [this](int boton, int, int, int) { ElegirFila(MSFlexGrid1->MouseRow(), boton); });
    connect(MSFlexGrid1, &DataGrid::DblClick, this, [this] { DobleClic(MSFlexGrid1->MouseRow()); });
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return vinculo::RecontarVentana(this, [this] { LlenarSyS(); }); });
}

// The dates pass through FechasDelEjercicio before the labels and the query use them. A year that
// does not open goes on with an empty result, so the grid keeps just its heading; a failed read
// shows its message and returns.
void Form11::LlenarSyS() {
    window::BusyGuard reloj(this);
    vinculo_.Tomar();
    vinculo::FechasDelEjercicio(Fecha1, Fecha2);
    MSFlexGrid1->setRows(1);
    Label2->setText(books::FechaCorta(Fecha1));
    Label4->setText(books::FechaCorta(Fecha2));
    books::SumasYSaldos s;
    db::Connection c;
    if (Module1::AbrirEjercicio(c) == 1) {
        try {
            s = books::LlenarSyS(c, Fecha1, Fecha2, Module1::InicioEjercicio, Module1::FinEjercicio);
        } catch (const std::exception& e) {
            books::MuestraError(e);
            return;
        }
    }
    // Painting is held back while the rows and their bold cells go in, so the grid is not redrawn
    // for each change.
    MSFlexGrid1->setRedraw(false);
    MSFlexGrid1->appendRows(s.filas);
    // negritas holds positions in s.filas counted from 0, and the heading takes grid row 0, hence
    // the + 1: position 0 is grid row 1. Columns 0 to 4 are the visible ones.
    for (int i : s.negritas) MSFlexGrid1->setCell(DataGrid::flexcpFontBold, i + 1, 0, true, i + 1, 4);
    MSFlexGrid1->setRedraw(true);
    MSFlexGrid1->setRow(0);
    // Rows that overflow widen the grid to the right by the vertical bar's
    // width, counted from the designed width: widened at every refill, the
    // grid would run out of its window.
    const double escala = C1Elastic1->ScaleX() > 0 ? C1Elastic1->ScaleX() : 1.0;
    const int barra = qRound(books::AnchoBarraSi(ConBarra()) / escala);
    C1Elastic1->Place(MSFlexGrid1, kRejilla[0], kRejilla[1], kRejilla[2] + barra, kRejilla[3],
                      C1Elastic1->DesignedFontSize(MSFlexGrid1));
    Label8->setText(books::Estandar(s.debe));
    Label9->setText(books::Estandar(s.haber));
    // Debit less credit, so the sign tells which side is larger: 1500 against 1200 gives 300, and
    // equal sums give zero.
    Label10->setText(books::Estandar(s.debe - s.haber));
    // Place causes no resize when the size stays the same, so the columns are laid out here in any
    // case.
    Columnas();
}

// The row is stored even when it is the heading or lies outside the data; MovimientosCuenta
// therefore tests the range itself.
void Form11::ElegirFila(int fila, int boton) {
    Module1::FilaSeleccionada = fila;
    if (fila > 0 && fila < MSFlexGrid1->Rows() && boton == 2) PPSys->popup(QCursor::pos());
}

void Form11::DobleClic(int fila) {
    Module1::FilaSeleccionada = fila;
    if (fila > 0 && fila < MSFlexGrid1->Rows()) MovimientosCuenta();
}

bool Form11::alDia() { return vinculo_.PuestaAlDia([this] { return vinculo::RecontarVentana(this, [this] { LlenarSyS(); }); }); }

// Asks for room for one row more than the grid has, so the bar counts as shown one row earlier
// than in Form10: 30 rows, heading included, are tested as 31.
bool Form11::ConBarra() const { return books::NoCabenFilas(MSFlexGrid1, MSFlexGrid1->Rows() + 1); }

// Column 5 decides the window. With a subaccount number there, Form10 shows that subaccount; when
// it is blank, the code in column 0 goes to Form55 as both the first and the last account, a range
// of one. Both get the dates of this balance. The dates and accounts must be in Form55 before its
// LlenarMayor runs.
void Form11::MovimientosCuenta() {
    if (alDia()) return;
    const int r = Module1::FilaSeleccionada;
    if (r <= 0 || r >= MSFlexGrid1->Rows()) return;
    const QString ncuenta = MSFlexGrid1->TextMatrix(r, 5).trimmed();
    if (!ncuenta.isEmpty()) {
        books::VerMovimientos(ncuenta, Fecha1, Fecha2);
    } else {
        Form55& f = forms::form<Form55>();
        f.FOrden1 = Fecha1;
        f.FOrden2 = Fecha2;
        f.NoCue1 = f.NoCue2 = MSFlexGrid1->TextMatrix(r, 0).trimmed();
        f.LlenarMayor();
        f.Timer1.start();
    }
}

// The code takes 14 hundredths and the three amounts 18 each, 68 in all; the account name gets the
// rest. At 12945 twips a hundredth rounds to 129, so the fixed columns take 8772 and the name at
// most 12935 - 8772 = 4163, less the scroll bar. The result never goes below 0.
void Form11::Columnas() {
    if (!Label10) return;  // not built yet
    DataGrid* g = MSFlexGrid1;
    const int ancho = g->width() * window::kTwipsPerPixel;
    const int u = qRound(ancho / 100.0);
    g->setColShare(0, 14 * u);
    for (int i = 2; i < 5; ++i) g->setColShare(i, 18 * u);
    const int scroll = books::AnchoBarraSi(ConBarra());
    g->setColRest(1, std::max(0, std::min(ancho - 10, books::AnchoInterior(g)) - 14 * u - 54 * u - scroll));

    // The totals stand under the amount columns, their caption before them.
    g->KeepUnder(Label7, 1);
    g->KeepUnder(Label8, 2);
    g->KeepUnder(Label9, 3);
    g->KeepUnder(Label10, 4);
}


// Checks the rows before asking for the options, and reads Cancelo once the modal dialog has
// closed. The rows, the two date labels and the options are what goes to the print; the total
// labels are not passed on.
void Form11::Imprimir() {
    if (window::isBusy(this)) return;
    if (alDia()) return;
    window::ShowModal(&forms::form<Form79>());
    if (Cancelo) return;
    const books::OpcionesImpreso o = books::OpcionesDe(*this);
    MSFlexGrid1->setCol(1);
    const books::FilasRejilla f = books::FilasDe(MSFlexGrid1, 1);
    books::Imprime(this, msgbox::vbInformation, [&](printer::PageSurface& p) {
        books::ImprimirSumasYSaldos(f, Label2->text(), Label4->text(), o, p);
        return true;
    });
}
