/*
 * Shows the open company's entry templates as a two-column list of code and name, and posts the
 * one picked. Llenar reads the templates into the grid, sorts them in the saved order and goes
 * back to the code that was selected. Mouse, keyboard and menu handlers end in Contabilizar,
 * Ordenar or Buscar. Contabilizar and Ordenar first ask vinculo_ whether the list still belongs to
 * what is open, and stop if it had to be refilled, because the row or order asked for referred to
 * the old list.
 */
#include "templates/Form69.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "templates/Form67.h"
#include "templates/Plantillas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <cmath>

using namespace templates;

namespace {
// Llenar reads the saved order under this name and Ordenar writes it, so the two must keep using
// the same one.
const QString kApp = QStringLiteral("NorvaltaPro");
}

Form69::Form69(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Asientos prediseñados"));
    setObjectName(QStringLiteral("Form69"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 5400, 5400);
    C1Elastic1->ApplyWindowFontSize();
    Label1 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label1"), QStringLiteral("INTRO o doble clic para contabilizar"),
                               120, 90, 5160);
    Label1->setAlignment(Qt::AlignCenter);
    MSFlexGrid1 = new DataGrid(C1Elastic1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    C1Elastic1->Place(MSFlexGrid1, 120, 420, 5160, 4320);
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setFixedRows(0);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setRows(0);
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Salir"), 4065, 4860);
    Command2 = ventana::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Ayuda"), 2730, 4860);
    mnuVer = new QMenu(QStringLiteral("Ver"), this);
    mnuCodigos = mnuVer->addAction(QStringLiteral("Ordenar por Códigos"));
    mnuNombres = mnuVer->addAction(QStringLiteral("Ordenar por Nombres"));

    connect(Command1, &QPushButton::clicked, this, &Form69::close);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1170); });
    connect(mnuCodigos, &QAction::triggered, this, [this] { Ordenar(false); });
    connect(mnuNombres, &QAction::triggered, this, [this] { Ordenar(true); });
    // A double click brings no row with it, so the press before it leaves its row in Fila for the
    // DblClick handler. Contabilizar checks the range, so a press outside the rows posts nothing.
    connect(MSFlexGrid1, &DataGrid::MouseDown, this, [this](int button, int, int, int) {
        Fila = MSFlexGrid1->MouseRow();
        if (button == 2) mnuVer->popup(QCursor::pos());
    });
    connect(MSFlexGrid1, &DataGrid::DblClick, this, [this] { Contabilizar(Fila); });
    // The key is set to 0 before acting, so the grid does not handle it again once Contabilizar or
    // close() has run. Enter uses the grid's current row, not Fila, which follows the mouse.
    connect(MSFlexGrid1, &DataGrid::KeyDown, this, [this](int& k, int) {
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            k = 0;
            Contabilizar(MSFlexGrid1->Row());
        } else if (k == Qt::Key_Escape) {
            k = 0;
            close();
        }
    });
    connect(MSFlexGrid1, &DataGrid::KeyPress, this, [this](int& k) { Buscar(QChar(k)); });
    // The grid's resizes have to be seen here, because the column widths are worked out from its
    // width and height.
    MSFlexGrid1->installEventFilter(this);

    window::ApplyWindowSize(this, 69, window::SavedSize::Pair);
    Llenar();
    // Listed from the company open: after a switch, the next click into it
    // lists that company's templates.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return recontar(); });
}

// Refills the grid from the database. The link is taken first, so the rows that follow count as
// belonging to what is open now. The selection is remembered by code, since row numbers change
// with the refill and the sort. If reading fails the error is shown and the widths are still set.
void Form69::Llenar() {
    vinculo_.Tomar();
    const int actual = MSFlexGrid1->Row();
    const QString codigo = actual >= 0 && actual < MSFlexGrid1->Rows() ? MSFlexGrid1->TextMatrix(actual, 0) : QString();
    MSFlexGrid1->setRows(0);
    try {
        window::BusyGuard reloj(this);
        db::Connection c;
        if (Module1::AbrirBavar(c)) {
            QStringList filas;
            for (const Resumen& r : ListaPlantillas(c)) filas << CodigoTexto(r.codigo) + u'\t' + r.nombre.trimmed();
            MSFlexGrid1->appendRows(filas);
        }
        MSFlexGrid1->setColAlignment(0, DataGrid::flexAlignCenterCenter);
        if (MSFlexGrid1->Rows() > 0) MSFlexGrid1->setRow(0);
        // Only the exact word "Nombres" sorts by the name column; a missing setting or another
        // value falls back to the codes.
        const bool nombres =
            settings::GetSetting(kApp, QStringLiteral("Valores"), QStringLiteral("OrdenF12"), QStringLiteral("Codigos")) ==
            u"Nombres";
        MSFlexGrid1->Sort(DataGrid::flexSortGenericAscending, nombres ? 1 : 0);
        // This runs after the sort, when rows have their final places. Where the code is no longer
        // listed, the row set before stays current.
        if (!codigo.isEmpty())
            for (int r = 0; r < MSFlexGrid1->Rows(); ++r)
                if (MSFlexGrid1->TextMatrix(r, 0) == codigo) MSFlexGrid1->setRow(r);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
    anchos();
}

// The hint above the list is no caption of it: the list is what the
// window's title names.
vinculo::Recuento Form69::recontar() {
    return vinculo::RecontarVentana(this, [this] { Llenar(); }, {{MSFlexGrid1, windowTitle()}});
}

// Saves under the same number, 69, that the constructor passes to ApplyWindowSize, so the next
// opening finds this size.
void Form69::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 69);
    QWidget::closeEvent(e);
}

bool Form69::eventFilter(QObject* o, QEvent* e) {
    if (o == MSFlexGrid1 && e->type() == QEvent::Resize) anchos();
    return QWidget::eventFilter(o, e);
}

// Shares the grid's width between the columns, in twips. The division comes first and drops the
// remainder: for 5160, 5160 / 100 gives 51, so the code column takes 1020 and the name 5160 - 10 -
// 1020 = 4130.
void Form69::anchos() {
    const int ancho = window::ToTwips(MSFlexGrid1->width());
    const int codigo = 20 * (ancho / 100);
    int nombre = ancho - 10 - codigo;
    // When the rows are taller than the grid, the vertical scroll bar covers part of the width, so
    // the name column gives up that much. The test takes the first row's height for all rows. The
    // clamp to 0 below keeps a very narrow grid from getting a negative width.
    if (MSFlexGrid1->RowHeight(0) * MSFlexGrid1->Rows() > window::ToTwips(MSFlexGrid1->height()))
        nombre -= window::ToTwips(MSFlexGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    MSFlexGrid1->setColShare(0, codigo);
    MSFlexGrid1->setColRest(1, std::max(nombre, 0));
}

void Form69::Ordenar(bool nombres) {
    // A list of what was open before is refilled first, in the order saved.
    if (vinculo_.PuestaAlDia([this] { return recontar(); })) return;
    MSFlexGrid1->Sort(DataGrid::flexSortGenericAscending, nombres ? 1 : 0);
    settings::SaveSetting(kApp, QStringLiteral("Valores"), QStringLiteral("OrdenF12"),
                          nombres ? QStringLiteral("Nombres") : QStringLiteral("Codigos"));
}

// Goes to the first row, from the top, whose name starts with the typed letter or a later one,
// ignoring case. With Alquiler, Nómina and Seguros, "m" lands on Nómina. If no name reaches the
// letter, the selection stays.
void Form69::Buscar(QChar ch) {
    const QChar buscado = ch.toUpper();
    for (int r = 0; r < MSFlexGrid1->Rows(); ++r) {
        const QString nombre = MSFlexGrid1->TextMatrix(r, 1);
        if (!nombre.isEmpty() && nombre.at(0).toUpper() >= buscado) {
            MSFlexGrid1->setRow(r);
            MSFlexGrid1->setTopRow(r);
            return;
        }
    }
}

void Form69::Contabilizar(int fila) {
    if (fila < 0 || fila >= MSFlexGrid1->Rows()) return;
    // A code listed from another company would post that company's
    // template, or this one's under the other's name.
    if (vinculo_.PuestaAlDia([this] { return recontar(); })) return;
    const QString codigo = MSFlexGrid1->TextMatrix(fila, 0).trimmed();
    if (codigo.isEmpty()) return;
    // The list is hidden and pending events run before Form67 takes over, so the list is off the
    // screen while the entry is posted. Form67 is unloaded only after AsTipo has returned, and
    // close() comes last because its closeEvent still saves the window size.
    hide();
    QApplication::processEvents();
    forms::form<Form67>().AsTipo(codigo);
    QApplication::processEvents();
    forms::unload<Form67>();
    close();
}
