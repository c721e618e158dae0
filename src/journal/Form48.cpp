/*
 * Edits the list of VAT rates of the open year, one row per subaccount, with the subaccount number
 * as the key. Cargar fills the grid and the subaccount list from the database; Modificar copies a
 * row into the fields, and Command1_Click stores the fields and then updates the grid. The number
 * travels out of sight, in the grid's zero-width column 3, in the data of the Combo1 items and in
 * Label3. Saving, deleting and printing first call alDia and stop if it returns true, because the
 * rows may then have been read again.
 */
#include "journal/Form48.h"

#include "journal/Form48Datos.h"
#include "journal/Form4Ventana.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Used both when loading and after saving, so a rate looks the same in the grid either way;
// Command4_Click parses this text back into a number.
QString textoTipo(double v) { return fmt::formatNumber(v, QStringLiteral("General Number")); }

}  // namespace

Form48::Form48(QWidget* parent) : QWidget(parent), C1Elastic1(this), mnuTipos(QStringLiteral("Tipos"), this) {
    setWindowTitle(QStringLiteral("Norvalta [Tipos de IVA]"));
    setObjectName(QStringLiteral("Form48"));
    journal::Contenedor(this, C1Elastic1, 7200, 4725);

    C1.setParent(&C1Elastic1);
    C1.SetCaption(QStringLiteral("Cuentas de IVA"));
    C1.setAutoFillBackground(true);
    QPalette pal = C1.palette();
    pal.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x9A));
    pal.setColor(QPalette::WindowText, Qt::white);
    C1.setPalette(pal);
    C1.setObjectName(QStringLiteral("C1"));
    C1Elastic1.Place(&C1, 240, 120, 6720, 495, 14);
    C1Elastic1.SetControlFont(&C1, QStringLiteral("Arial"), 14);

    FG1.setParent(&C1Elastic1);
    FG1.setObjectName(QStringLiteral("FG1"));
    FG1.setCols(4);
    FG1.setFixedRows(1);
    FG1.setRows(1);
    const char* heads[] = {"Tipo", "Subcuenta", "Clase", ""};
    for (int i = 0; i < 4; ++i) FG1.setTextMatrix(0, i, QString::fromUtf8(heads[i]));
    FG1.setColAlignment(0, DataGrid::flexAlignCenterCenter);
    FG1.setColAlignment(1, DataGrid::flexAlignLeftCenter);
    // Column 3 holds the subaccount number, by which rows are found, changed and deleted; the name
    // in column 1 may be repeated.
    FG1.setColWidth(3, 0);
    FG1.setSelectByRow(true);
    C1Elastic1.Place(&FG1, 240, 735, 6720, 2295);

    Label1.setText(QStringLiteral("Porcentaje"));
    Label2.setText(QStringLiteral("Subcuenta"));
    for (QLabel* l : {&Label1, &Label2, &Label3}) l->setParent(&C1Elastic1);
    Text1.setParent(&C1Elastic1);
    Combo1.setParent(&C1Elastic1);
    Combo2.setParent(&C1Elastic1);
    Combo2.addItems({QStringLiteral("IVA"), QStringLiteral("Recargo")});
    Combo2.setCurrentIndex(-1);
    Combo1.setCurrentIndex(-1);
    Label3.hide();
    C1Elastic1.Place(&Label1, 240, 3150, 1095, 255);
    C1Elastic1.Place(&Text1, 240, 3420, 1095, 315);
    C1Elastic1.Place(&Label2, 1455, 3150, 3000, 255);
    C1Elastic1.Place(&Combo1, 1455, 3420, 3735, 315);
    C1Elastic1.Place(&Combo2, 5310, 3420, 1650, 315);

    Command1.setText(QStringLiteral("Añadir/Modif."));
    Command4.setText(QStringLiteral("I&mprimir"));
    Command2.setText(QStringLiteral("Ay&uda"));
    Command3.setText(QStringLiteral("&Salir"));
    int x = 240;
    for (QPushButton* b : {&Command1, &Command4, &Command2, &Command3}) {
        b->setParent(&C1Elastic1);
        C1Elastic1.Place(b, x, 4020, 1560, 375);
        x += 1720;
    }
    connect(&Command1, &QPushButton::clicked, this, &Form48::Command1_Click);
    connect(&Command4, &QPushButton::clicked, this, &Form48::Command4_Click);
    connect(&Command2, &QPushButton::clicked, this,
            [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1440); });
    connect(&Command3, &QPushButton::clicked, this, &QWidget::close);

    mnuModificar = mnuTipos.addAction(QStringLiteral("Modificar"));
    mnuEliminar = mnuTipos.addAction(QStringLiteral("Eliminar"));
    connect(mnuModificar, &QAction::triggered, this, &Form48::Modificar);
    connect(mnuEliminar, &QAction::triggered, this, &Form48::Eliminar);

    // Connected before Cargar runs, so the changes made while the list is filled must be blocked
    // or ignored by Combo1_Click.
    connect(&Combo1, &QComboBox::currentIndexChanged, this, [this](int) { Combo1_Click(); });
    // Remembers the row under the pointer for the menu actions and the double click, which work on
    // FilaRaton and not on the grid's current row. The heading is row 0, and Modificar and
    // Eliminar refuse it.
    connect(&FG1, &DataGrid::MouseDown, this, [this](int button, int, int, int) {
        FilaRaton = FG1.MouseRow();
        if (FilaRaton >= 0) FG1.setRow(FilaRaton);
        if (button == 2) mnuTipos.popup(QCursor::pos());
    });
    connect(&FG1, &DataGrid::DblClick, this, &Form48::Modificar);

    Text1.KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Combo1.setFocus();
            return;
        }
        journal::FiltroDecimal(k);
    };
    Combo1.installEventFilter(this);
    // The grid is watched for resizing, so that anchos can share out the columns again.
    FG1.installEventFilter(this);
    Cargar();
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return releer(); });
}

vinculo::Recuento Form48::releer() {
    // The class list has no label: it is the list's "Clase" column.
    return vinculo::RecontarVentana(this, [this] { Rehacer(); }, {{&Combo2, QStringLiteral("Clase")}});
}

void Form48::Rehacer() {
    // Taken before Cargar, which empties the list and with it the selected item's number.
    const QString numero = Combo1.currentIndex() < 0 ? QString() : Combo1.currentData().toString();
    // The rows are about to be replaced, so a remembered position could point to another
    // subaccount.
    FilaRaton = -1;
    Cargar();
    // With signals blocked Combo1_Click does not run, and it would ignore a lost selection anyway;
    // Label3 is therefore set directly below.
    QSignalBlocker b(&Combo1);
    Combo1.setCurrentIndex(numero.isEmpty() ? -1 : Combo1.findData(numero));
    // A number of the year left names nothing here.
    Label3.setText(Combo1.currentIndex() < 0 ? QString() : numero);
}

// True tells the caller to give up the command and let the user look at the window again.
bool Form48::alDia() { return vinculo_.PuestaAlDia([this] { return releer(); }); }

bool Form48::eventFilter(QObject* o, QEvent* e) {
    if (o == &Combo1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Command1.setFocus();
            return true;
        }
    } else if (o == &FG1 && e->type() == QEvent::Resize) {
        // The event is not consumed: the grid still gets its own resize.
        anchos();
    }
    return QWidget::eventFilter(o, e);
}

// Rate and class take about 12% of the width each and the name takes the rest, less a margin of
// 50. For 6720 twips, 67.2 rounds to 67, so u is 67 * 12 = 804 and the name gets 6720 - 1608 - 50
// = 5062. The maximum with 0 keeps a very narrow grid from giving a negative width.
void Form48::anchos() {
    const int w = window::ToTwips(FG1.width());
    const int u = int(std::lround(w / 100.0)) * 12;
    FG1.setColShare(0, u);
    FG1.setColShare(2, u);
    FG1.setColRest(1, std::max(0, w - 2 * u - 50));
    FG1.setColWidth(3, 0);
}

// Each query is read whole before its results are shown. If the rates fail, grid and list stay
// empty; if the subaccounts fail, the rates remain listed but none can be chosen.
void Form48::Cargar() {
    window::BusyGuard g(this);
    vinculo_.Tomar();
    FG1.setRows(1);
    Combo1.clear();
    try {
        db::Connection c = Module1::ConexionEjercicio();
        for (const journal::TipoIVA& t : journal::LeerTiposIVA(c))
            FG1.AddItem(textoTipo(t.Porcentaje) + QLatin1Char('\t') + t.Cuenta + QLatin1Char('\t') + t.Clase +
                        QLatin1Char('\t') + t.NCuenta);
        // A combo box selects the first item added to it when empty; unblocked, that would put its
        // number in Label3.
        QSignalBlocker b(&Combo1);
        for (const auto& [nombre, numero] : journal::SubcuentasIVA(c)) Combo1.addItem(nombre, numero);
        Combo1.setCurrentIndex(-1);
        // The heading counts as a row, so more than 2 means there are at least two rates to order.
        if (FG1.Rows() > 2) FG1.Sort(DataGrid::flexSortGenericAscending, 1);
    } catch (const std::exception& e) {
        journal::MuestraError(e);
    }
}

void Form48::Combo1_Click() {
    // The item carries its number: two subaccounts of one name stay apart.
    if (Combo1.currentIndex() >= 0) Label3.setText(Combo1.currentData().toString());
}

void Form48::Modificar() {
    if (FilaRaton < 1 || FilaRaton >= FG1.Rows()) return;
    Text1.setText(FG1.TextMatrix(FilaRaton, 0));
    const QString numero = FG1.TextMatrix(FilaRaton, 3);
    // findData gives -1 when the list lacks the row's number. Label3 still gets the number below,
    // but Command1_Click refuses to save until a subaccount is chosen.
    Combo1.setCurrentIndex(Combo1.findData(numero));
    Combo2.setCurrentIndex(Combo2.findText(FG1.TextMatrix(FilaRaton, 2)));
    Label3.setText(numero);
}

void Form48::Command1_Click() {
    if (window::isBusy(this)) return;
    auto falta = [](const QString& texto, QWidget* w) {
        msgbox::MsgBox(texto, msgbox::vbInformation);
        w->setFocus();
    };
    if (Text1.text().isEmpty()) return falta(QStringLiteral("Debe introducir el tipo de IVA o de Recargo de equivalencia."), &Text1);
    if (Combo1.currentIndex() < 0)
        return falta(QStringLiteral("Debe seleccionar la Subcuenta de IVA o de Recargo de equivalencia."), &Combo1);
    if (Combo2.currentIndex() < 0)
        return falta(QStringLiteral("Debe seleccionar la Clase de Subcuenta. Si es de IVA o de Recargo de equivalencia."),
                     &Combo2);
    // Asked after the field checks and before Label3 is read, since a reload may clear the
    // subaccount.
    if (alDia()) return;
    const QString numero = Label3.text();
    try {
        window::BusyGuard g(this);
        // Throws on a bad rate before the connection is opened; the catch returns early, so what
        // was typed stays for correction.
        const double tipo = journal::LeerPorcentaje(Text1.text());
        db::Connection c = Module1::ConexionEjercicio();
        journal::GuardarTipoIVA(c, numero, tipo, Combo2.currentText());
        // Stored: now the list shows it.
        const int fila = FG1.FindRow(numero, 1, 3);
        const QString cells[] = {textoTipo(tipo), Combo1.currentText(), Combo2.currentText()};
        // The search starts below the heading and goes by number: a subaccount already listed has
        // its row overwritten, and a new one goes at the end until the next load sorts it.
        if (fila < 0) {
            FG1.AddItem(cells[0] + QLatin1Char('\t') + cells[1] + QLatin1Char('\t') + cells[2] + QLatin1Char('\t') + numero);
        } else {
            for (int i = 0; i < 3; ++i) FG1.setTextMatrix(fila, i, cells[i]);
        }
    } catch (const std::exception& e) {
        return journal::MuestraError(e);
    }
    Text1.clear();
    // Combo1_Click ignores -1, so Label3 keeps the last number; it is not used for saving until a
    // new choice replaces it.
    Combo1.setCurrentIndex(-1);
    Combo2.setCurrentIndex(-1);
}

void Form48::Eliminar() {
    // The range is tested first, so a click outside the rows does not trigger a reload.
    if (FilaRaton < 1 || FilaRaton >= FG1.Rows() || alDia()) return;
    // The question names this row and the deletion uses it, even if FilaRaton changes while the
    // message is open.
    const int fila = FilaRaton;
    if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea eliminar el tipo de IVA de la Subcuenta '") +
                           FG1.TextMatrix(fila, 1) + QStringLiteral("'?"),
                       msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton1) != msgbox::vbYes)
        return;
    try {
        window::BusyGuard g(this);
        db::Connection c = Module1::ConexionEjercicio();
        // The row leaves the grid only when the database reports a deletion.
        if (journal::EliminarTipoIVA(c, FG1.TextMatrix(fila, 3))) FG1.RemoveItem(fila);
    } catch (const std::exception& e) {
        journal::MuestraError(e);
    }
}

// Prints the rows as the grid shows them, in its order, without reading the database for them.
// Columns 3, 1, 0 and 2 are taken in the field order of TipoIVA.
void Form48::Command4_Click() {
    if (alDia()) return;
    std::vector<journal::TipoIVA> filas;
    for (int r = 1; r < FG1.Rows(); ++r)
        filas.push_back({FG1.TextMatrix(r, 3), FG1.TextMatrix(r, 1), fmt::parseNumber(FG1.TextMatrix(r, 0)),
                         FG1.TextMatrix(r, 2)});
    // The company name comes from the main window if it is loaded; otherwise the name is printed
    // empty.
    const QString empresa = forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString();
    try {
        printer::printDirect([&](printer::PageSurface& p) {
            // Arial and size 9 stand in when no printing font or size has been set.
            journal::ImprimirTiposIVA(p, filas, empresa, Module1::NFuenteImpresion.isEmpty() ? QStringLiteral("Arial") : Module1::NFuenteImpresion,
                                      Module1::TFuenteImpresion ? Module1::TFuenteImpresion : 9);
        });
    } catch (const std::exception& e) {
        msgbox::MsgBox(QStringLiteral("Error: ") + QString::fromUtf8(e.what()), msgbox::vbInformation);
    }
}
