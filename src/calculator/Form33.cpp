/*
 * Builds a loan amortisation table from the calculator's registers and shows it in a grid that can
 * be copied, exported or printed. The constructor does the only calculation: it fills the grid
 * once and keeps the register values that the printed heading needs. Printing reads its rows back
 * from the grid, so they match the screen even if the registers have changed since. ImprimirCuadro
 * draws only what it is given and does not touch the window. The calculator window is optional: it
 * is used only after a check that it is loaded.
 */
#include "calculator/Form33.h"

#include "calculator/Form32.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

Form33::Form33(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("Norvalta [Cuadro amortización]"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto* c = C1Elastic1 = ventana::Contenedor(this, 6405, 6885);
    C1Elastic2 = ventana::Banda(c, QStringLiteral("Cuadro de amortización"), 120, 120, 4215, 540);
    MSFlexGrid1 = new DataGrid(c);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setCols(4);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    c->Place(MSFlexGrid1, 120, 720, 6135, 5310);
    Command3 = ventana::Boton(c, QStringLiteral("Command3"), QStringLiteral("&Exportar"), 1200, 6255, 1215, 350);
    Command1 = ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Imprimir"), 2520, 6255, 1215, 350);
    Command2 = ventana::Boton(c, QStringLiteral("Command2"), QStringLiteral("&Cancelar"), 3840, 6255, 1215, 350);
    for (QPushButton* b : {Command3, Command1, Command2}) c->SetControlFont(b, QStringLiteral("Arial"), 9);
    mnuCalc = new QMenu(QStringLiteral("Calc"), this);
    mnuCopiar = mnuCalc->addAction(QStringLiteral("Copiar"));
    connect(mnuCopiar, &QAction::triggered, this, [this] { MSFlexGrid1->CopyToClipboard(); });
    connect(MSFlexGrid1, &DataGrid::ContextMenu, this, [this](const QPoint& at) { mnuCalc->popup(at); });
    connect(Command1, &QPushButton::clicked, this, &Form33::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form33::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &Form33::close);

    // The size is kept under number 33, the same one closeEvent saves under. Centring comes after
    // it because it uses the window's size.
    window::ApplyWindowSize(this, 33);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    const char* const titulos[4] = {"Vencmtº", "Total Pago", "Intereses", "Amortización"};
    for (int k = 0; k < 4; ++k) MSFlexGrid1->setTextMatrix(0, k, QString::fromUtf8(titulos[k]));
    MSFlexGrid1->setColAlignment(0, DataGrid::flexAlignCenterCenter);
    for (int k = 1; k < 4; ++k) {
        MSFlexGrid1->setFixedAlignment(k, DataGrid::flexAlignRightCenter);
        MSFlexGrid1->setColAlignment(k, DataGrid::flexAlignRightCenter);
    }

    // Cuadro gets the whole register array; only these four values are kept, for the printed
    // heading.
    const auto& r = Module1::RegistrosCalc;
    n_ = r[0], i_ = r[1], pv_ = r[3], fv_ = r[4];
    // With no calculator loaded, euros_ is false and fin is true; otherwise both follow the
    // calculator's state.
    const bool calculadora = forms::isLoaded<Form32>();
    euros_ = calculadora && forms::form<Form32>().T.Euros;
    const bool fin = !calculadora || !forms::form<Form32>().T.Principio;
    bool ok = false;
    const std::vector<calculadora::FilaCuadro> filas = calculadora::Cuadro(r.data(), euros_, fin, &ok);
    // A failed calculation is reported on the calculator's display; its state and its label are
    // both set so that they agree.
    if (!ok && calculadora) {
        Form32& f = forms::form<Form32>();
        f.T.display = QStringLiteral("Error");
        f.Label1->setText(f.T.display);
    }
    for (const calculadora::FilaCuadro& f : filas)
        MSFlexGrid1->AddItem(f.k + u'\t' + f.pago + u'\t' + f.interes + u'\t' + f.amortizacion);
    // Row 0 is the heading, so a single row means there is nothing to print.
    Command1->setEnabled(MSFlexGrid1->Rows() > 1);
    anchos();
}

void Form33::anchos() {
    const int ancho = window::ToTwips(MSFlexGrid1->width());
    const int w = int(calculadora::RedondeoPar(ancho / 100.0)) * 27;
    for (int k = 1; k < 4; ++k) MSFlexGrid1->setColShare(k, w);
    int primera = ancho - 10 - 3 * w;
    // Rows taller than the grid bring a vertical scroll bar; column 0 alone gives up the room for
    // it, but is not set below 300 twips.
    if (MSFlexGrid1->height() < MSFlexGrid1->RowHeight(0) / window::kTwipsPerPixel * MSFlexGrid1->Rows())
        primera -= window::ToTwips(MSFlexGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    MSFlexGrid1->setColRest(0, std::max(primera, 300));
}

void Form33::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    anchos();
    if (Command2) Command2->setFocus();
}

void Form33::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 33);
    // Picture1 takes the calculator's keys, so it needs the focus back for typing to go on there.
    if (forms::isLoaded<Form32>()) forms::form<Form32>().Picture1->setFocus();
    QDialog::closeEvent(e);
}

void Form33::Command3_Click() {
    try {
        MSFlexGrid1->Export(this);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

void Form33::Command1_Click() {
    if (window::isBusy(this)) return;
    std::vector<calculadora::FilaCuadro> filas;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
        filas.push_back({MSFlexGrid1->TextMatrix(r, 0), MSFlexGrid1->TextMatrix(r, 1), MSFlexGrid1->TextMatrix(r, 2),
                         MSFlexGrid1->TextMatrix(r, 3)});
    // The PV or FV line follows the calculator's format as it is now.
    const bool euros = forms::isLoaded<Form32>() ? forms::form<Form32>().T.Euros : euros_;
    try {
        // Declared inside the try, so unwinding ends the guard before the catch shows its message.
        window::BusyGuard reloj(this);
        printer::printDirect([&](printer::PageSurface& p) {
            calculadora::ImprimirCuadro(p, n_, i_, pv_, fv_, euros, filas, Module1::NFuenteImpresion,
                                        Module1::TFuenteImpresion);
        });
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

namespace calculadora {

void ImprimirCuadro(printer::PageSurface& p, double n, double i, double pv, double fv, bool euros,
                    const std::vector<FilaCuadro>& filas, const QString& fuente, int tamano) {
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    const QString patron = euros ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0");
    p.setFontName(fuente);
    p.setFontSize(tamano + 6);
    p.setFontBold(true);
    p.setFontUnderline(true);
    p.setCurrentX(600);
    p.setCurrentY(500);
    p.Print(QStringLiteral("Cuadro de Amortización"));
    p.setFontSize(tamano + 2);
    p.setFontBold(false);
    p.setFontUnderline(false);
    p.setCurrentY(900);
    const QStringList bloque = {
        QStringLiteral("n = ") + fmt::formatNumber(n, QStringLiteral("General Number")),
        QStringLiteral("i = ") + fmt::formatNumber(i, QStringLiteral("#,##0.00###")),
        pv > 0 ? QStringLiteral("PV = ") + fmt::formatNumber(pv, patron) : QStringLiteral("FV = ") + fmt::formatNumber(fv, patron)};
    for (const QString& l : bloque) {
        p.setCurrentX(600);
        p.Print(l);
    }

    const char* const titulos[4] = {"Vencmtº", "Total Pago", "Intereses", "Amortización"};
    const double saltos[3] = {1600, 1800, 2000};
    // x is the right edge of a heading, as the text's width is subtracted from it. Measured from
    // the page centre the edges are -2450, -850, 950 and 2950. The cells below end at -2650, -850,
    // 950 and 2750, so the middle columns line up and the outer headings reach 200 further right.
    auto cabecera = [&](double y) {
        p.setFontBold(true);
        p.setFontUnderline(true);
        double x = W / 2 - 3450 + 1000;
        for (int k = 0; k < 4; ++k) {
            const QString t = QString::fromUtf8(titulos[k]);
            p.setCurrentY(y);
            p.setCurrentX(x - p.TextWidth(t));
            p.Print(t, false);
            if (k < 3) x += saltos[k];
        }
        p.setFontBold(false);
        p.setFontUnderline(false);
    };

    bool primera = true;
    size_t f = 0;
    while (f < filas.size()) {
        const double yCab = primera ? 2400 : 1140;
        cabecera(yCab);
        // A wide payment takes the smaller size; measured in the size in force.
        const bool ancho = !filas.empty() && p.TextWidth(filas[0].pago) > 1500;
        p.setFontSize(ancho ? tamano : tamano + 2);
        // Full when the count reaches the quotient itself, not its whole part.
        const double cabe = (H - (primera ? 3990 : 2800)) / 252;
        double y = yCab + 320;
        int cuenta = 0;
        for (; f < filas.size(); ++f) {
            const QString celdas[4] = {filas[f].k, filas[f].pago, filas[f].interes, filas[f].amortizacion};
            for (int k = 0; k < 4; ++k) {
                p.setCurrentY(y);
                p.setCurrentX(W / 2 - 3450 + 800 + 1800 * k - p.TextWidth(celdas[k]));
                p.Print(celdas[k], false);
            }
            y += p.TextHeight();
            // With a page height of 15000 the first page's quotient is 11010 / 252 = 43.69, so the
            // 44th row fills it. No page is started after the last row, which would leave a
            // heading alone. f is advanced here because break skips the loop's own ++f.
            if (++cuenta >= cabe && f + 1 < filas.size()) {
                ++f;
                p.NewPage();
                break;
            }
        }
        primera = false;
    }
    // With no rows the loop above never runs, so the heading is drawn here, under the title block.
    if (filas.empty()) cabecera(2400);
    p.EndDoc();
}

}  // namespace calculadora
