/*
 * Gives the tax book windows their common body: the controls, the sector filter, export, copy,
 * printing and the way from a row to its account's movements. The mouse handlers leave the row in
 * fila_, which MovimientosCuenta reads later. Actions on the rows shown ask AlDia first and stop
 * when it returns true. Rellena opens the year's database and runs the reader it is given under
 * busy pointers, turning a standard exception into a message, while Imprimir gathers the options
 * and hands the rows to Dibuja.
 */
#include "tax/Libro.h"

#include "books/Comun.h"
#include "books/Form10.h"
#include "books/Impresos.h"
#include "books/Libros.h"
#include "journal/Form20.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/grid_bar.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "tax/FORM52.h"
#include "tax/Impresos.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QCheckBox>
#include <optional>

namespace tax {

// numeroCuenta and dato are grid columns: the first is kept at zero width and holds the account
// number, the second must have text for a row to open its movements. facturas marks the invoice
// books, which get no total labels.
Libro::Libro(QWidget* parent, const QString& titulo, bool facturas, int ayuda, const QColor& fondoPeriodo, int numeroCuenta, int dato)
    : QWidget(parent, Qt::Window), titulo_(titulo), facturas_(facturas), numeroCuenta_(numeroCuenta), dato_(dato) {
    setWindowTitle(QStringLiteral("Norvalta [") + titulo + u']');
    C1E1 = books::Contenedor(this, 13500, 9525, QStringLiteral("C1E1"));
    auto* c = C1E1;
    C1Elastic2 = ventana::Banda(c, titulo, 240, 120, 4695, 495);
    Label5 = books::Etiqueta(c, QStringLiteral("Label5"), QStringLiteral("Sector:"), 5400, 240, 735);
    Combo1 = books::Lista(c, QStringLiteral("Combo1"), 6180, 180, 3015, 315);
    Label1 = books::Etiqueta(c, QStringLiteral("Label1"), QStringLiteral("Desde"), 240, 720, 735);
    Label2 = books::Etiqueta(c, QStringLiteral("Label2"), QString(), 975, 720, 1215);
    Label3 = books::Etiqueta(c, QStringLiteral("Label3"), QStringLiteral("hasta"), 2190, 720, 615);
    Label4 = books::Etiqueta(c, QStringLiteral("Label4"), QString(), 2805, 720, 1215);
    for (QLabel* l : {Label1, Label2, Label3, Label4}) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, fondoPeriodo);
        l->setPalette(p);
    }
    // The books' grids are designed in "Arial Narrow" 9.
    VSF1 = books::Rejilla(c, QStringLiteral("VSF1"), 240, 1080, 13020, 7080, QStringLiteral("Arial Narrow"), 9);
    VSF1->setBackColorFixed(QColor(0xFF, 0xAE, 0x5E));
    books::AlRedimensionar(VSF1, [this] { Columnas(); });
    // The labels are made for the line books alone, which is why ColocaTotales and Imprimir test
    // the pointers before using them.
    if (!facturas) {
        Label6 = books::Etiqueta(c, QStringLiteral("Label6"), QStringLiteral("TOTAL"), 8000, 8235, 1215, 270, true, 9);
        Label7 = books::Etiqueta(c, QStringLiteral("Label7"), QString(), 10000, 8235, 2400, 270, true, 9);
        for (QLabel* l : {Label6, Label7}) {
            l->setFont(QFont(QStringLiteral("Arial Narrow"), 9, QFont::Bold));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    Command4 = books::Boton(c, QStringLiteral("Command4"), QStringLiteral("&Exportar"), 3960, 8760, 1215, 375);
    Command1 = books::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Imprimir"), 5280, 8760, 1215, 375);
    Command2 = books::Boton(c, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 6600, 8760, 1215, 375);
    Command3 = books::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Salir"), 7920, 8760, 1215, 375);
    connect(Command4, &QPushButton::clicked, this, [this] {
        if (AlDia()) return;
        try {
            VSF1->Export(this);
        } catch (const std::exception& e) {
            books::MuestraError(e);
        }
    });
    connect(Command1, &QPushButton::clicked, this, &Libro::Imprimir);
    connect(Command2, &QPushButton::clicked, this,
            [ayuda] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), ayuda); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    // Qt emits activated for a choice by the user, not for changes made in code, so filling the
    // list in Sectores does not refill the book.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });

    mnuLibro = new QMenu(QStringLiteral("Libro"), this);
    mnuCopiar = mnuLibro->addAction(QStringLiteral("Copiar"), this, [this] {
        if (!AlDia()) VSF1->CopyToClipboard();
    });
    // Each book writes its item as it always has.
    const bool mayuscula = titulo == u"Libro de Facturas expedidas" || titulo == u"Libro de Gastos";
    mnuMovCta = mnuLibro->addAction(mayuscula ? QStringLiteral("Ver Movimientos") : QStringLiteral("Ver movimientos"),
                                    this, &Libro::MovimientosCuenta);
    connect(VSF1, &DataGrid::MouseDown, this, [this](int boton, int, int, int) { ElegirFila(VSF1->MouseRow(), boton); });
    connect(VSF1, &DataGrid::DblClick, this, [this] { DobleClic(VSF1->MouseRow()); });
    Sectores();
    RellenarAlActivar();
}

void Libro::Sectores() {
    // The blank entry stands for every sector. It goes in before the database is opened, so it is
    // there even when reading the sectors fails.
    Combo1->addItem(QString());
    try {
        db::Connection c;
        if (Module1::AbrirEjercicio(c) != 1) return;
        QStringList s = books::Sectores(c);
        // The two invoice books list them in the table's order.
        if (!facturas_) s.sort(Qt::CaseInsensitive);
        Combo1->addItems(s);
    } catch (const std::exception& e) {
        books::MuestraError(e);
    }
}

void Libro::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Columnas();
}

void Libro::Combo1_Click() {
    if (AlDia()) return;
    // Leaves just the heading row, so that the rows of the sector before are gone when DoEvents
    // lets the window repaint. ST is set before Llenar fills the grid again.
    VSF1->setRows(1);
    ST = Combo1->currentIndex() < 0 ? QString() : Combo1->currentText();
    window::DoEvents();
    Llenar();
}

// Shares the grid's width out in hundredths and gives column resto what is left. In a grid 12000
// twips wide a share of 7.5 becomes 900; if the other columns add up to 9000 and margen is 60,
// resto gets 2940, less the scroll bar.
void Libro::Reparte(const std::vector<double>& centesimas, int resto, int margen, bool unidadRedondeada) {
    DataGrid* g = VSF1;
    // A resize can come before the grid has its columns; the widths would then go to columns that
    // do not exist.
    if (!g || g->Cols() < int(centesimas.size())) return;
    const int ancho = g->width() * window::kTwipsPerPixel;
    // Rounding the unit first shifts the widths: at 12050 twips a share of 10 gives 1210 with the
    // unit rounded to 121, and 1205 with 120.5.
    const double u = unidadRedondeada ? double(qRound(ancho / 100.0)) : ancho / 100.0;
    int suma = 0;
    for (int i = 0; i < int(centesimas.size()); ++i) {
        if (i == resto) continue;
        const int w = int(std::lround(centesimas[size_t(i)] * u));
        g->setColShare(i, w);
        suma += w;
    }
    // Told by the heading row's height / 1.5, the bar would count only once
    // the rows outgrow that many ordinary rows; the data rows grow with the
    // scaled font while the heading keeps its height, so the bar shows
    // sooner. It counts whenever the grid shows it.
    barra_ = gridbar::AnchoBarra(g);
    // Held at 0 for a grid too narrow for the other columns, where the subtraction goes negative.
    g->setColRest(resto, std::max(0, ancho - margen - suma - barra_));
    // Done last, because the loop may have given the account number column a width.
    g->setColWidth(numeroCuenta_, 0);
}

void Libro::ColocaTotales(int importe) {
    if (!Label6) return;
    VSF1->KeepUnder(Label6, importe - 1);
    VSF1->KeepUnder(Label7, importe);
}

void Libro::ElegirFila(int fila, int boton) {
    fila_ = fila;
    Module1::FilaSeleccionada = fila;
    // The row is stored for any button and even for the heading, but the menu opens for button 2
    // on a data row alone.
    if (boton == 2 && fila > 0 && fila < VSF1->Rows()) mnuLibro->popup(QCursor::pos());
}

void Libro::DobleClic(int fila) {
    fila_ = fila;
    Module1::FilaSeleccionada = fila;
    window::DoEvents();
    if (fila > 0) MovimientosCuenta();
}

void Libro::MovimientosCuenta() {
    if (AlDia()) return;
    const int r = fila_;
    // Checked here and not when the row was clicked, since the grid may have been refilled with
    // fewer rows in between.
    if (r <= 0 || r >= VSF1->Rows() || VSF1->TextMatrix(r, dato_).trimmed().isEmpty()) return;
    // Taken from the grid before DoEvents below, which can let other events change the rows or
    // fila_.
    const QString ncuenta = VSF1->TextMatrix(r, numeroCuenta_).trimmed();
    if (ncuenta.isEmpty()) return;
    // By the row's number: a parked subaccount, or a name stored with
    // blanks, still opens.
    Form10& f = forms::form<Form10>();
    window::DoEvents();
    f.FOrden1 = books::FechaDeCorta(Label2->text());
    f.FOrden2 = books::FechaDeCorta(Label4->text());
    f.NoCue = ncuenta;
    f.LlenarMayor();
    f.showMaximized();
    f.raise();
    f.activateWindow();
}

void Libro::Imprimir() {
    if (window::isBusy(this)) return;
    // The heading names the open company: never over another year's or company's rows.
    if (AlDia()) return;
    {
        FORM52& d = forms::form<FORM52>();
        d.Origen = titulo_;
        // An invoice book that does not show the entry column cannot offer to print it.
        if (facturas_ && !VerAsiento) d.Check1->setEnabled(false);
        Cancelo = true;  // unless the dialog is accepted
        window::ShowModal(&d);
    }
    if (Cancelo) return;
    OpcionesLibro o;
    // Assigns the base part of o alone; the fields that OpcionesLibro adds are filled one by one
    // below.
    static_cast<books::OpcionesImpreso&>(o) = books::OpcionesDe(*this);
    o.Asiento = facturas_ ? ImpAsiento : VerAsiento;
    o.NIF = facturas_ && VerNIF;
    o.PagIni = PagIni;
    o.Desde = Label2->text();
    o.Hasta = Label4->text();
    o.Sector = Combo1->currentIndex() < 0 ? QString() : Combo1->currentText();
    if (Label7) o.Total = Label7->text();
    VSF1->setCol(1);
    const books::FilasRejilla f = books::FilasDe(VSF1, 1);
    // The expense book reports a cancelled printer dialog as a failure, as it always has.
    books::Imprime(
        this, msgbox::vbInformation,
        [&](printer::PageSurface& p) {
            Dibuja(f, o, p);
            return true;
        },
        titulo_ == u"Libro de Gastos");
}

}  // namespace tax

namespace tax {

void Libro::Disena(const QStringList& titulos, const std::vector<int>& alineaciones,
                   const std::vector<std::pair<int, QString>>& formatos) {
    // The columns are set up first, because the alignments and formats that follow address them by
    // number.
    books::Columnas(VSF1, titulos);
    for (int i = 0; i < int(alineaciones.size()); ++i) VSF1->setColAlignment(i, alineaciones[size_t(i)]);
    for (const auto& [col, f] : formatos) VSF1->setColFormat(col, f);
    // The rows keep the grid's "Arial Narrow"; the headings are bold "Arial".
    VSF1->setCell(DataGrid::flexcpFontBold, 0, 0, true, 0, int(titulos.size()) - 2);
    // The range stops one column short of the last: seven titles give columns 0 to 5, and column 6
    // keeps the grid's own font.
    VSF1->setCell(DataGrid::flexcpFontName, 0, 0, QStringLiteral("Arial"), 0, int(titulos.size()) - 2);
    VSF1->setColWidth(numeroCuenta_, 0);
}

// False means that an exception was caught and shown. A year that does not open leaves lee
// uncalled and still gives true, so true is no proof that rows were read.
bool Libro::Rellena(const std::function<void(db::Connection&)>& lee) {
    std::exception_ptr fallo;
    {
        window::BusyGuard reloj(this);
        // The main window is made busy just when it is loaded; asking for it without the test
        // could create it.
        std::optional<window::BusyGuard> principal;
        if (forms::isLoaded<Form1>()) principal.emplace(&forms::form<Form1>());
        try {
            db::Connection c;
            if (Module1::AbrirEjercicio(c) == 1) lee(c);
        } catch (...) {
            // Kept instead of shown here, where both guards are still alive. An exception not
            // derived from std::exception is thrown on to the caller below.
            fallo = std::current_exception();
        }
    }
    if (fallo) {
        // The pointers are back before the message.
        try {
            std::rethrow_exception(fallo);
        } catch (const std::exception& e) {
            books::MuestraError(e);
        }
        return false;
    }
    return true;
}

void Libro::ComprobarIVA() {
    if (rehaciendo_) return;
    // Asked before form<Form20>() is called, since that call may load the window. One that was
    // already open stays open; one brought in for this check is unloaded afterwards.
    const bool cargado = forms::isLoaded<Form20>();
    forms::form<Form20>().ComprobarIVA();
    window::DoEvents();
    if (!cargado) forms::unload<Form20>();
}

}  // namespace tax
