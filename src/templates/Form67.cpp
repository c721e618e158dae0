/*
 * Shows a company's templates in a grid of codes and names, and turns one of them into a journal
 * entry. LlenarFlex fills the grid, a mouse press stores the row in FilaElegida, and opening or
 * deleting then works from the code in that row. Copying, opening, deleting and printing first
 * call alDia and stop when it returns true, since the rows may then have changed under the user.
 * Posting does not use the grid: AsTipo reads the template by its code, has CargarAp ask for what
 * each line lacks, and leaves the result in Form7 as a new entry.
 */
#include "templates/Form67.h"

#include "journal/Form7.h"
#include "platform/elastic.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"
#include "templates/Form74.h"
#include "templates/Form76.h"
#include "templates/Impresion.h"
#include "templates/Plantillas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <cmath>
#include <optional>

using namespace templates;
using msgbox::MsgBox;

namespace {
constexpr int kInfo = msgbox::vbInformation;
// Asks whether Form1 is loaded before fetching it, so that printing a list never brings that
// window into being just to read a name. Without it the heading gets an empty name.
QString empresa() { return forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString(); }
}  // namespace

Form67::Form67(QWidget* parent) : QWidget(parent) {
    // Raised here and lowered in closeEvent; the two must stay paired.
    Module1::CargadoForm67 = true;
    setWindowTitle(QStringLiteral("Norvalta [Asientos Prediseñados]"));
    setObjectName(QStringLiteral("Form67"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 6945, 6225);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = ventana::Banda(C1Elastic1, QStringLiteral("Asientos Prediseñados"), 0, 0, 6945, 480);
    Label2 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label2"),
                               QStringLiteral("Para contabilizar pulse Control + el código del asiento en la pantalla "
                                              "principal o en la de gestión de Asientos. Pulsando F12 en las mismas "
                                              "pantallas visualiza la relación."),
                               240, 600, 6465, 735);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFrameStyle(QFrame::Box);
    Label2->setStyleSheet(QStringLiteral("QLabel { border: 1px solid gray; border-radius: 8px; background: white; }"));

    MSFlexGrid1 = new DataGrid(C1Elastic1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    C1Elastic1->Place(MSFlexGrid1, 217, 1440, 6510, 4200);
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setFixedRows(1);
    // Only the heading row remains, so data rows start at 1 and a FilaElegida of 0 means that no
    // template is chosen.
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setTextMatrix(0, 0, QStringLiteral("Código"));
    MSFlexGrid1->setTextMatrix(0, 1, QStringLiteral("Nombre del Asiento"));
    MSFlexGrid1->setColAlignment(0, DataGrid::flexAlignCenterCenter);
    MSFlexGrid1->setColAlignment(1, DataGrid::flexAlignLeftCenter);
    MSFlexGrid1->setColFormat(0, QStringLiteral("00#"));
    MSFlexGrid1->setBackColorFixed(QColor(255, 128, 64));
    MSFlexGrid1->setBackColor(QColor(253, 234, 208));
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f(QStringLiteral("Arial"), 9);
    MSFlexGrid1->setFont(f);

    Command5 = ventana::Boton(C1Elastic1, QStringLiteral("Command5"), QStringLiteral("&Nuevo"), 217, 5760, 1215);
    Command4 = ventana::Boton(C1Elastic1, QStringLiteral("Command4"), QStringLiteral("&Ver"), 1540, 5760, 1215);
    Command2 = ventana::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Imprimir"), 2863, 5760, 1215);
    Command3 = ventana::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 4186, 5760, 1215);
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Salir"), 5512, 5760, 1215);

    mnuPer = new QMenu(QStringLiteral("Asientos Periódicos"), this);
    mnuCopiar = mnuPer->addAction(QStringLiteral("Copiar"));
    mnuPer->addSeparator();
    mnuVerMod = mnuPer->addAction(QStringLiteral("Ver Asiento"));
    mnuEliminarAs = mnuPer->addAction(QStringLiteral("Eliminar Asiento"));

    connect(Command5, &QPushButton::clicked, this, &Form67::Command5_Click);
    connect(Command4, &QPushButton::clicked, this, &Form67::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &Form67::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1180); });
    connect(Command1, &QPushButton::clicked, this, &Form67::close);
    connect(mnuCopiar, &QAction::triggered, this, [this] {
        // When alDia returns true nothing is copied: the user sees the refilled list first and has
        // to ask again.
        if (!alDia()) MSFlexGrid1->CopyToClipboard(false);
    });
    connect(mnuVerMod, &QAction::triggered, this, &Form67::abrir);
    connect(mnuEliminarAs, &QAction::triggered, this, &Form67::mnuEliminarAs_Click);
    connect(MSFlexGrid1, &DataGrid::DblClick, this, &Form67::MSFlexGrid1_DblClick);
    connect(MSFlexGrid1, &DataGrid::MouseDown, this, [this](int, int, int, int) {
        MSFlexGrid1->setFocus();
        MSFlexGrid1->setFocusRect(0);
        // The buttons and the menu act on this stored row, not on the grid's current cell, so
        // moving through the grid with the keyboard does not change what they open or delete.
        FilaElegida = MSFlexGrid1->MouseRow();
    });
    connect(MSFlexGrid1, &DataGrid::ContextMenu, this, [this](const QPoint& at) {
        // Relies on the press having set FilaElegida already. The heading, a row past the end and
        // a row without a code get no menu.
        if (FilaElegida > 0 && FilaElegida < MSFlexGrid1->Rows() && !MSFlexGrid1->TextMatrix(FilaElegida, 0).isEmpty())
            mnuPer->popup(at);
    });
    // Installed once Command1 exists, because the filter gives it the focus at every resize of the
    // grid, including those caused by the sizing below.
    MSFlexGrid1->installEventFilter(this);

    try {
        window::ApplyWindowSize(this, 67);
        // Comes after the size is applied, as the offset is half the window. With the screen's
        // centre at 960,540 and a window of 400 by 300, whose own centre is 199,149, the corner
        // goes to 761,391.
        if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
        LlenarFlex();
    } catch (const std::exception& e) {
        msgbox::MsgBox(QStringLiteral("Error: ") + QString::fromUtf8(e.what()) + u'.', kInfo);
    }
    // After a switch, the next click into the list shows the open company's.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return vinculo::RecontarVentana(this, [this] { LlenarFlex(); }); });
}

// Saves the size under the same number, 67, that the constructor restores it from.
void Form67::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 67);
    Module1::CargadoForm67 = false;
    QWidget::closeEvent(e);
}

bool Form67::eventFilter(QObject* o, QEvent* e) {
    // Each layout spreads the columns again and ends on "&Salir".
    if (o == MSFlexGrid1 && e->type() == QEvent::Resize) {
        anchos();
        Command1->setFocus();
    }
    return QWidget::eventFilter(o, e);
}

// Splits the grid's width in twips: about a fifth for the code, rounded to a multiple of 20, and
// the rest for the name. A width of 6510 gives 65 hundreds, so 1300 for the code and 6510 - 10 -
// 1300 = 5200 for the name.
void Form67::anchos() {
    const int ancho = window::ToTwips(MSFlexGrid1->width());
    const int codigo = 20 * int(std::nearbyint(ancho / 100.0));
    int nombre = ancho - 10 - codigo;
    // The heading's height stands for that of every row. When the rows together are taller than
    // the grid, the vertical bar's width comes off the name, since the horizontal bar is switched
    // off and could not reveal a hidden end.
    if (MSFlexGrid1->RowHeight(0) * MSFlexGrid1->Rows() > window::ToTwips(MSFlexGrid1->height()))
        nombre -= window::ToTwips(MSFlexGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    MSFlexGrid1->setColShare(0, codigo);
    MSFlexGrid1->setColRest(1, std::max(nombre, 0));
}

// Callers must give up when this returns true: the list has been filled again, and the row they
// were about to use may hold another template.
bool Form67::alDia() { return vinculo_.PuestaAlDia([this] { return vinculo::RecontarVentana(this, [this] { LlenarFlex(); }); }); }

void Form67::LlenarFlex() {
    // Taken before the rows are read, so that later checks compare against the company this list
    // came from.
    vinculo_.Tomar();
    MSFlexGrid1->setRows(1);
    db::Connection c;
    if (Module1::AbrirBavar(c)) {
        try {
            QStringList filas;
            // One string per row, with a tab between code and name to match the two columns. The
            // rows are gathered first and added in one call, so a read that fails halfway leaves
            // the heading alone and not part of a list.
            for (const Resumen& r : ListaPlantillas(c)) filas << QString::number(r.codigo) + u'\t' + r.nombre;
            MSFlexGrid1->appendRows(filas);
        } catch (const std::exception& e) {
            ventana::MuestraError(e);
        }
    }
    // More templates than the list holds: the names make room for its bar.
    // The code column, and both where they fit, stay as the layout left them.
    const int ancho = window::ToTwips(MSFlexGrid1->width());
    // The row count is tested first because RowHeight(1) needs a data row. Rows() includes the
    // heading: with rows of 240 twips in a grid of 4200, 17 rows take 4080 and fit, while 18 take
    // 4320 and make the name narrower.
    if (MSFlexGrid1->Rows() > 1 && window::ToTwips(MSFlexGrid1->height()) < MSFlexGrid1->RowHeight(1) * MSFlexGrid1->Rows())
        MSFlexGrid1->setColRest(
            1, std::max(0, ancho - 1080 - window::ToTwips(MSFlexGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent))));
    // Sorted as numbers, so 10 follows 9 and not 1.
    MSFlexGrid1->SortRows(DataGrid::flexSortNumericAscending, {0});
}

// ------------------------------------------------------------ the list

void Form67::Command5_Click() {
    // The editor is prepared before it is shown, by the same call abrir makes before loading a
    // stored template.
    Form74& f = forms::form<Form74>();
    f.Command5_Click();
    forms::show(f);
}

void Form67::Command4_Click() {
    if (FilaElegida > 0) abrir();
}

void Form67::MSFlexGrid1_DblClick() { abrir(); }

// Shared by the button, the menu and the double-click. The upper bound matters because the list
// can have shrunk since the row was pressed.
void Form67::abrir() {
    if (window::isBusy(this)) return;
    if (FilaElegida < 1 || FilaElegida > MSFlexGrid1->Rows() - 1) return;
    if (alDia()) return;
    const auto codigo = CodigoPlantilla(MSFlexGrid1->TextMatrix(FilaElegida, 0));
    Form74& f = forms::form<Form74>();
    // Runs before the template is read, so that its code, name and lines are put on top of a new
    // entry's state and not overwritten by it.
    f.Command5_Click();
    try {
        window::BusyGuard reloj(this);
        db::Connection c;
        if (Module1::AbrirBavar(c) && codigo) {
            QString nombre;
            const LineasEditor lineas = LeerPlantilla(c, *codigo, &nombre);
            // A template that yields no lines leaves the code and name unset, yet the editor still
            // opens. Only an exception keeps it from being shown.
            if (!lineas.empty()) {
                f.Text9->setText(CodigoTexto(*codigo));
                f.Text10->setText(nombre);
            }
            f.PonLineas(lineas);
        }
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    forms::show(f);
}

void Form67::mnuEliminarAs_Click() {
    if (window::isBusy(this)) return;
    // One copy of the row serves both the code and the name in the question, so both speak of the
    // same template.
    const int fila = FilaElegida;
    if (fila < 1 || fila >= MSFlexGrid1->Rows()) return;
    if (alDia()) return;
    const auto codigo = CodigoPlantilla(MSFlexGrid1->TextMatrix(fila, 0));
    if (!codigo) return;
    // The second button, No, is the default, so pressing Enter at once deletes nothing. The code
    // to delete was already read above and does not depend on the grid once the question is
    // answered.
    if (MsgBox(QStringLiteral("Está seguro de que desea eliminar el asiento prediseñado ") + CodigoTexto(*codigo) +
                   QStringLiteral(", ") + MSFlexGrid1->TextMatrix(fila, 1).trimmed() + u'?',
               msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    try {
        window::BusyGuard reloj(this);
        db::Connection c;
        if (Module1::AbrirBavar(c)) EliminarPlantilla(c, *codigo);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    window::DoEvents();
    // Reached only when nothing was thrown; the list is read again and not just stripped of one
    // row.
    LlenarFlex();
}

void Form67::Command2_Click() {
    if (window::isBusy(this)) return;
    // The heading names the open company: never over another's templates.
    if (alDia()) return;
    std::vector<std::pair<QString, QString>> filas;
    // Starts at 1 to leave out the grid's heading row.
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) filas.push_back({MSFlexGrid1->TextMatrix(r, 0), MSFlexGrid1->TextMatrix(r, 1)});
    try {
        window::BusyGuard reloj(this);
        printer::printDirect([&](printer::PageSurface& p) {
            ImprimirListaPlantillas(p, empresa(), filas, Module1::NFuenteImpresion, Module1::TFuenteImpresion);
        });
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}

// ------------------------------------------------------------ posting

void Form67::CargarAp(int k) {
    Form76& d = forms::form<Form76>();
    d.Cargar(k);
    window::ShowModal(&d);
    // The dialog may already have been unloaded when the modal call returns, so d is not used
    // again. Unloading it here gives the next line a dialog of its own.
    if (forms::isLoaded<Form76>()) forms::unload<Form76>();
}

void Form67::AsTipo(const QString& CodPer) {
    auto error = [](const std::exception& e) {
        QString d = QString::fromUtf8(e.what());
        const QString clave = Module1::ClaveBD();
        // Masks the text ClaveBD returns wherever the error message quotes it. The test for empty
        // is needed because QString::replace with an empty search text would insert the asterisks
        // between all the characters.
        if (!clave.isEmpty()) d.replace(clave, QStringLiteral("***"));
        MsgBox(QStringLiteral("Error: ") + d + u'.', kInfo);
    };
    // Held in an optional, outside the try, so that the busy state can be ended before a message
    // box opens, in the catch as well.
    std::optional<window::BusyGuard> reloj(std::in_place, this);
    try {
        {
            // The inner block closes this connection before the dialogs that ask for the variable
            // fields, which may stay open as long as the user likes.
            db::Connection c;
            if (!Module1::AbrirBavar(c)) {
                reloj.reset();
                MsgBox(QStringLiteral("Ningún asiento Prediseñado con ese código. Suelte la tecla Control e inicie de "
                                      "nuevo la pulsación de teclas."),
                       kInfo);
                return;
            }
            const auto codigo = CodigoPlantilla(CodPer);
            // A code that is not a number takes the common error path, which releases the busy
            // state and shows the message.
            if (!codigo) throw std::runtime_error(QStringLiteral("El código %1 no es un número").arg(CodPer).toStdString());
            if (!CargarLineasPredi(c, *codigo, Module1::LineasPredi)) {
                reloj.reset();
                MsgBox(QStringLiteral("No existe ese código de Asiento Prediseñado."), kInfo);
                return;
            }
        }
        const bool compuesto = ResolverPlantilla(
            Module1::LineasPredi,
            [this](int k) {
                // Assumes a cancel before each dialog. Only acceptance lowers the flag, so closing
                // the window any other way returns false and the posting ends without touching
                // Form7.
                Salir = true;
                CargarAp(k);
                return !Salir;
            },
            QDate::currentDate());
        if (!compuesto) return;

        db::Connection y;
        if (Module1::AbrirEjercicio(y) != 1) return;
        const auto filas = FilasDelAsiento(Module1::LineasPredi, [&](const QString& n) { return Module1::NombreCuenta(y, n); });
        const QDate fecha = FechaDelAsiento(Module1::LineasPredi);
        // Lines are counted from 0 here: with Lineas() at 5, the sector is read at index 4 and
        // stands for the whole entry.
        const QString sector = Module1::LineasPredi(pSector, Module1::LineasPredi.Lineas() - 1);
        // The names, date and sector are all in local variables by now, so the year is closed
        // before the entry window is built.
        y.close();

        // Unloaded first so that the next line hands over a new window, with nothing left from an
        // entry shown earlier.
        forms::unload<Form7>();
        Form7& f = forms::form<Form7>();
        f.MSFlexGrid1->setRows(1);
        Module1::UltimoAsiento = Module1::MaxAsiento();
        f.Nuevo = true;
        f.Varió = true;
        // Proposes the number after the highest one: if MaxAsiento gives 41, the box shows 42.
        // Label2 then copies the box, so it must be set second.
        f.Text1->setText(fmt::formatNumber(Module1::UltimoAsiento + 1, QStringLiteral("General Number")));
        f.Label2->setText(f.Text1->text());
        f.Date1->SetValue(fecha);
        // Reads the date back as Date1 writes it, so it has to follow SetValue.
        f.Label8->setText(f.Date1->Text());
        f.PonLineas(filas);
        // The real imbalance: a balancing line on the wrong side leaves one.
        f.Descuadre();
        // Without a sector the combo is left with no selection, not on its first item.
        if (sector.isEmpty()) f.Combo4->setCurrentIndex(-1);
        else f.ponSector(sector);
        f.AdImagen();
        forms::show(f);
        window::DoEvents();
        f.Command1->setFocus();
    } catch (const std::exception& e) {
        reloj.reset();
        error(e);
    }
}
