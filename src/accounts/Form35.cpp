/*
 * Keeps the list of predefined concepts, a numeric code with a text, in the company database and
 * prints it. Double-click or the menu copies a row into the two text boxes, and Command1 saves
 * what they hold, whether the code is new or already there. Llenar rereads the table into the
 * grid, while a deletion just removes its row. Saving, deleting, copying and printing first call
 * alDia and stop when it returns true, as the list may then have been reread. After a save or a
 * deletion, Avisar announces that the concepts have changed.
 */
#include "accounts/Form35.h"

#include "accounts/avisos.h"
#include "accounts/conceptos.h"
#include "accounts/listados.h"
#include "accounts/ventana.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/grid_bar.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Informes.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>

using namespace accounts;
using msgbox::MsgBox;

Form35::Form35(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Conceptos Predefinidos]"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    C1Elastic1 = Contenedor(this, 7200, 6480);
    C1Elastic1->ApplyWindowFontSize();

    MSFlexGrid1 = new DataGrid(C1Elastic1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    C1Elastic1->Place(MSFlexGrid1, 120, 120, 6960, 4200);
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setTextMatrix(0, 0, QStringLiteral("Código"));
    MSFlexGrid1->setTextMatrix(0, 1, QStringLiteral("Concepto"));
    MSFlexGrid1->setColAlignment(0, DataGrid::flexAlignLeftCenter);
    MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    C1Elastic2 = new elastic::Elastic(C1Elastic1);
    C1Elastic2->setObjectName(QStringLiteral("C1Elastic2"));
    C1Elastic2->SetDesignSize(6960, 1080);
    C1Elastic1->Place(C1Elastic2, 120, 4440, 6960, 1080);
    auto* banda = Etiqueta(C1Elastic2, QStringLiteral("Añadir/Modificar"), 120, 30, 3000);
    QFont negrita = banda->font();
    negrita.setBold(true);
    banda->setFont(negrita);
    Etiqueta(C1Elastic2, QStringLiteral("Código"), 120, 330, 900);
    Etiqueta(C1Elastic2, QStringLiteral("Concepto"), 1200, 330, 2000);
    Text1 = new inputs::TextBox(C1Elastic2);
    Text2 = new inputs::TextBox(C1Elastic2);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2->setObjectName(QStringLiteral("Text2"));
    // Together with the digit filter below, this limits typed codes to 999.
    Text1->SetMaxLength(3);
    Text2->SetMaxLength(40);
    C1Elastic2->Place(Text1, 120, 600, 900, 315);
    C1Elastic2->Place(Text2, 1200, 600, 5640, 315);

    Command1 = Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Aceptar"), 120, 5760);
    Command4 = Boton(C1Elastic1, QStringLiteral("Command4"), QStringLiteral("&Imprimir"), 1500, 5760);
    Command3 = Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 4485, 5760);
    Command2 = Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Salir"), 5865, 5760);

    mnuConceptos = new QMenu(this);
    mnuCopiar = mnuConceptos->addAction(QStringLiteral("Copiar"));
    mnuConceptos->addSeparator();
    mnuModificar = mnuConceptos->addAction(QStringLiteral("Modificar"));
    mnuEliminar = mnuConceptos->addAction(QStringLiteral("Eliminar"));
    mnuImprimir = mnuConceptos->addAction(QStringLiteral("Imprimir"));

    connect(Command1, &QPushButton::clicked, this, &Form35::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Form35::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1360); });
    connect(Command2, &QPushButton::clicked, this, &Form35::close);
    connect(mnuCopiar, &QAction::triggered, this, [this] {
        if (!alDia()) MSFlexGrid1->CopyToClipboard(true);
    });
    connect(mnuModificar, &QAction::triggered, this, &Form35::mnuModificar_Click);
    connect(mnuEliminar, &QAction::triggered, this, &Form35::mnuEliminar_Click);
    connect(mnuImprimir, &QAction::triggered, this, &Form35::Command4_Click);
    connect(MSFlexGrid1, &DataGrid::DblClick, this, &Form35::MSFlexGrid1_DblClick);
    // Stored for any button, because the context menu and its actions need the row after the press
    // is over.
    connect(MSFlexGrid1, &DataGrid::MouseDown, this, [this](int, int, int, int) { FilaMenu = MSFlexGrid1->MouseRow(); });
    connect(MSFlexGrid1, &DataGrid::ContextMenu, this, [this](const QPoint& at) {
        // The row is tested first, so the heading or a press outside the rows never reaches the
        // cell lookup.
        if (FilaMenu >= 1 && !MSFlexGrid1->TextMatrix(FilaMenu, 0).isEmpty()) mnuConceptos->popup(at);
    });
    MSFlexGrid1->installEventFilter(this);

    Text1->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Text2->setFocus();
        } else if (k != 8 && (k < '0' || k > '9')) {
            k = 0;
        }
    };
    Text2->KeyPress = [this](int& k) {
        if (k != 13) return;
        k = 0;
        Command1->setFocus();
    };

    window::ApplyWindowSize(this, 35);
    // If the database does not open or the read fails, the window still appears, with no concepts
    // listed.
    db::Connection c;
    if (Module1::AbrirBavar(c)) {
        try {
            Llenar(c);
        } catch (const std::exception& e) {
            MuestraError(e, msgbox::vbOKOnly);
        }
    }
    Text1->setFocus();
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return Releer(); });
}

// Rereads the list of the company now open, and serves both the activation hook and alDia.
vinculo::Recuento Form35::Releer() {
    return vinculo::RecontarVentana(this, [this] {
        // A row pressed before names a row of the list as it was.
        FilaMenu = 0;
        // The rows go before the database is opened, so a failed open leaves an empty list and not
        // the concepts of the company left behind.
        MSFlexGrid1->setRows(1);
        db::Connection c;
        if (!Module1::AbrirBavar(c)) return;
        try {
            Llenar(c);
        } catch (const std::exception& e) {
            MuestraError(e, msgbox::vbOKOnly);
        }
    });
}

// True means the caller must stop: the row or text it started from belongs to the list as it was.
bool Form35::alDia() { return vinculo_.PuestaAlDia([this] { return Releer(); }); }

void Form35::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 35);
    QDialog::closeEvent(e);
}

bool Form35::eventFilter(QObject* o, QEvent* e) {
    if (o == MSFlexGrid1 && e->type() == QEvent::Resize) {
        // The columns follow the new width at once, and the focus goes to the code box after a
        // resize of the grid.
        AnchosColumnas();
        Text1->setFocus();
    }
    return QDialog::eventFilter(o, e);
}

void Form35::AnchosColumnas() {
    // Inside the frame: columns as wide as the grid itself leave it scrolling.
    const int ancho = ventana::AnchoInterior(MSFlexGrid1);
    // A quarter of the width, rounded to hundreds: 6960 twips gives 70 times 25, or 1750. The text
    // column gets 6960 - 1750 - 10 = 5200, less the scroll bar when there is one.
    const int codigo = qRound(ancho / 100.0) * 25;
    // The bar is reckoned from the rows against the height, shown yet or not.
    const int texto = ancho - codigo - 10 - gridbar::AnchoBarra(MSFlexGrid1);
    MSFlexGrid1->setColShare(0, codigo);
    // A very narrow grid would make the remainder negative, hence the floor of 0.
    MSFlexGrid1->setColRest(1, std::max(texto, 0));
}

// The grid in code order, from the table as it now stands.
void Form35::Llenar(db::Connection& bavar) {
    QStringList filas;
    for (const Concepto& k : LeerConceptos(bavar)) filas << QString::number(k.Codigo) + u'\t' + k.Nombre;
    // The old rows are dropped after the read, so an error in LeerConceptos leaves the grid as it
    // was.
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->appendRows(filas);
    // The number of rows decides whether a scroll bar is needed, so the widths are worked out
    // again after filling.
    AnchosColumnas();
}

void Form35::Command1_Click() {
    if (window::isBusy(this)) return;
    // An empty box ends the action without a message, and the other box keeps its text.
    if (Text1->text().isEmpty() || Text2->text().isEmpty()) return;
    const auto codigo = CodigoConcepto(Text1->text());
    if (!codigo) return;  // the box takes digits only; a pasted text is no code
    // Asked before the database is opened, so the code is looked up and saved in the company the
    // window shows.
    if (alDia()) return;
    try {
        window::BusyGuard reloj(this);
        db::Connection c;
        if (!Module1::AbrirBavar(c)) return;
        // The question comes up only for a code already in the table. Any answer but Yes returns
        // to the code box with both texts kept, so another code can be typed.
        if (ExisteConcepto(c, *codigo) &&
            MsgBox(QStringLiteral("Este código de Concepto ya existe, desea modificarlo?"),
                   msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes) {
            Text1->setFocus();
            return;
        }
        GuardarConcepto(c, *codigo, Text2->text().trimmed());
        // The whole list is reread, which puts a new code in its place in the order and shows a
        // changed text without looking for its row.
        Llenar(c);
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbOKOnly);
        return;
    }
    // Reached after the save and the refill have both succeeded, and after the busy guard has
    // ended; the boxes are emptied for the next concept.
    Avisar(Aviso::Conceptos);
    Text1->clear();
    Text2->clear();
    Text1->setFocus();
}

void Form35::MSFlexGrid1_DblClick() {
    // Asks the grid for the row under the mouse, so a double-click on the heading or below the
    // last row changes nothing.
    const int row = MSFlexGrid1->MouseRow();
    if (row < 1 || row >= MSFlexGrid1->Rows()) return;
    // Fills the boxes without writing. As the code already exists, Command1 will ask before
    // replacing its text.
    Text1->setText(MSFlexGrid1->TextMatrix(row, 0));
    Text2->setText(MSFlexGrid1->TextMatrix(row, 1));
}

void Form35::mnuModificar_Click() {
    // FilaMenu is 0 after a reload, so this also turns away a row chosen in the old list.
    if (FilaMenu < 1 || FilaMenu >= MSFlexGrid1->Rows()) return;
    Text1->setText(MSFlexGrid1->TextMatrix(FilaMenu, 0));
    Text2->setText(MSFlexGrid1->TextMatrix(FilaMenu, 1));
    // Command1 saves under the code the box holds at that moment, so the message asks for the name
    // alone to be changed.
    MsgBox(QStringLiteral("Modifique el nombre del Concepto y Acepte."), msgbox::vbInformation);
}

void Form35::mnuEliminar_Click() {
    if (window::isBusy(this)) return;
    if (alDia()) return;
    // Read after alDia, since a reload resets FilaMenu, and copied so the question and the removal
    // concern the same row.
    const int fila = FilaMenu;
    if (fila < 1 || fila >= MSFlexGrid1->Rows()) return;
    if (MsgBox(QStringLiteral("Está seguro de que desea eliminar el Concepto %1?").arg(MSFlexGrid1->TextMatrix(fila, 1)),
               msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes)
        return;
    const auto codigo = CodigoConcepto(MSFlexGrid1->TextMatrix(fila, 0));
    bool borrado = false;
    try {
        window::BusyGuard reloj(this);
        db::Connection c;
        if (!Module1::AbrirBavar(c)) return;
        // A cell that yields no code stops at the left side, so BorrarConcepto runs with a valid
        // code or not at all.
        borrado = codigo && BorrarConcepto(c, *codigo);
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbOKOnly);
        return;
    }
    // Nothing deleted means the row stays and no notice is sent.
    if (!borrado) return;
    MSFlexGrid1->RemoveItem(fila);
    // The boxes may still hold the deleted concept, and accepting them would add it again.
    Text1->clear();
    Text2->clear();
    Avisar(Aviso::Conceptos);
}

void Form35::Command4_Click() {
    // Printing uses the rows on screen, so they are brought up to date first.
    if (window::isBusy(this) || alDia()) return;
    FilasListado filas;
    // Row 0 holds the headings and is left out; an empty list still goes on to the printer.
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) filas.push_back({MSFlexGrid1->TextMatrix(r, 0), MSFlexGrid1->TextMatrix(r, 1)});
    const QString empresa = NombreEmpresa();
    try {
        window::BusyGuard reloj(this);
        printer::printDirect([&](printer::PageSurface& p) {
            ImprimirConceptos(p, empresa, filas, {Module1::NFuenteImpresion, Module1::TFuenteImpresion});
        });
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbInformation);
    }
}
