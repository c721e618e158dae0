/*
 * Shows a company's periodic entries in a grid and opens, deletes, copies or prints them from
 * there. A press in the grid sets FilaElegida, which the menu, the double click and the delete
 * action then work on. Copying, opening, deleting and printing first call alDia() and stop when it
 * returns true, so the row index they hold is not used on a list that was just refilled. The
 * hidden column kFila carries the id of the entry's first row, and clave() turns it into the
 * stored name just before the database is read or changed. Opening fills the controls of Form63
 * directly, shows it and closes this window.
 */
#include "templates/Form62.h"

#include "journal/Periodicos.h"
#include "platform/elastic.h"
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
#include "templates/Controles.h"
#include "templates/EdicionPeriodicos.h"
#include "templates/Form63.h"
#include "templates/ImpresionPeriodicos.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <cmath>

using namespace templates;
using msgbox::MsgBox;

namespace {
constexpr int kInfo = msgbox::vbInformation;
// Gives an empty string while Form1 is not loaded, so the printed list then has no company name.
QString empresa() { return forms::isLoaded<Form1>() ? forms::form<Form1>().Nombre : QString(); }
QString conPunto(const std::exception& e) { return ui::Descripcion(e) + u'.'; }
}  // namespace

Form62::Form62(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Asientos periódicos]"));
    setObjectName(QStringLiteral("Form62"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 6240, 5790);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = ventana::Banda(C1Elastic1, QStringLiteral("Asientos Periódicos "), 0, 0, 6240, 480);
    Label2 = ventana::Etiqueta(
        C1Elastic1, QStringLiteral("Label2"),
        QStringLiteral("Para ver, modificar o eliminar un asiento, clic con el botón derecho sobre el mismo"), 114, 600,
        6012, 495);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label2->setStyleSheet(QStringLiteral("QLabel { color: rgb(0, 0, 128); }"));

    MSFlexGrid1 = new DataGrid(C1Elastic1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    C1Elastic1->Place(MSFlexGrid1, 114, 1215, 6012, 3600);
    MSFlexGrid1->setCols(4);
    // The name column holds trimmed text, so it cannot serve to find the rows. The id travels with
    // each line instead, hidden from the user and left out of the copied text.
    MSFlexGrid1->setColHidden(kFila, true);  // the entry's first row
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setFixedRows(1);
    // One row means the heading alone; LlenarFlex() appends the entries under it.
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setTextMatrix(0, 0, QStringLiteral("Fecha Ini."));
    MSFlexGrid1->setTextMatrix(0, 1, QStringLiteral("Fecha Prox."));
    MSFlexGrid1->setTextMatrix(0, 2, QStringLiteral("Nombre Asiento"));
    MSFlexGrid1->setColAlignment(0, DataGrid::flexAlignLeftCenter);
    MSFlexGrid1->setColAlignment(1, DataGrid::flexAlignLeftCenter);
    MSFlexGrid1->setColAlignment(2, DataGrid::flexAlignLeftCenter);
    MSFlexGrid1->setFixedAlignment(2, DataGrid::flexAlignCenterCenter);
    MSFlexGrid1->setBackColorFixed(QColor(0, 128, 255));
    MSFlexGrid1->setForeColorFixed(Qt::white);
    MSFlexGrid1->setBackColor(QColor(215, 235, 255));
    MSFlexGrid1->setFocusRect(1);
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSFlexGrid1->setFont(QFont(QStringLiteral("Arial"), 9));

    Command2 = ventana::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("I&mprimir"), 480, 5040);
    Command3 = ventana::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("Ay&uda"), 2512, 5040);
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Salir"), 4545, 5040);

    mnuPer = new QMenu(QStringLiteral("Asientos Periódicos"), this);
    mnuCopiar = mnuPer->addAction(QStringLiteral("Copiar"));
    mnuPer->addSeparator();
    mnuVerMod = mnuPer->addAction(QStringLiteral("Ver/Modificar Asiento"));
    mnuEliminarAs = mnuPer->addAction(QStringLiteral("Eliminar Asiento"));

    connect(Command2, &QPushButton::clicked, this, &Form62::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1150); });
    connect(Command1, &QPushButton::clicked, this, &Form62::close);
    // The shown columns, without the rows' key.
    connect(mnuCopiar, &QAction::triggered, this, [this] {
        if (alDia()) return;
        // Takes the heading row as well, and columns 0 to kFila - 1, that is 0 to 2.
        QGuiApplication::clipboard()->setText(MSFlexGrid1->tabText(0, 0, MSFlexGrid1->Rows() - 1, kFila - 1));
    });
    connect(mnuVerMod, &QAction::triggered, this, &Form62::mnuVerMod_Click);
    connect(mnuEliminarAs, &QAction::triggered, this, &Form62::mnuEliminarAs_Click);
    connect(MSFlexGrid1, &DataGrid::DblClick, this, &Form62::MSFlexGrid1_DblClick);
    // The press records its row before the menu or the double click acts on it. A press on the
    // heading gives row 0: the current row does not move, and the actions on an entry refuse that
    // index.
    connect(MSFlexGrid1, &DataGrid::MouseDown, this, [this](int, int, int, int) {
        MSFlexGrid1->setFocus();
        MSFlexGrid1->setFocusRect(0);
        FilaElegida = MSFlexGrid1->MouseRow();
        if (FilaElegida > 0 && FilaElegida < MSFlexGrid1->Rows()) MSFlexGrid1->setRow(FilaElegida);
    });
    connect(MSFlexGrid1, &DataGrid::ContextMenu, this, [this](const QPoint& at) {
        if (FilaElegida > 0 && FilaElegida < MSFlexGrid1->Rows() && !MSFlexGrid1->TextMatrix(FilaElegida, 0).isEmpty())
            mnuPer->popup(at);
    });
    // Installed once Command1 exists, because a resize of the grid leads to anchos(), which sets
    // the focus on that button.
    MSFlexGrid1->installEventFilter(this);

    // LlenarFlex() lets database errors through. Caught here, they leave a usable window with an
    // empty list instead of making the constructor fail.
    try {
        window::ApplyWindowSize(this, 62);
        if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
        LlenarFlex();
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error: ") + conPunto(e), kInfo);
    }
    // After a switch, the next click into the list shows the open company's.
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return releer(); });
}

void Form62::closeEvent(QCloseEvent* e) {
    // Stored under the same number, 62, that the constructor gives to ApplyWindowSize.
    window::SaveWindowSize(this, 62);
    QWidget::closeEvent(e);
}

bool Form62::eventFilter(QObject* o, QEvent* e) {
    // The event is only watched: it still goes on to the grid, which needs it for its own layout.
    if (o == MSFlexGrid1 && e->type() == QEvent::Resize) anchos();
    return QWidget::eventFilter(o, e);
}

// Splits the grid's width in twips: 22 hundredths for each date and the rest for the name. At 6012
// twips a hundredth rounds to 60, each date takes 1320, and the name gets 6012 - 10 - 2640 = 3362.
// When the rows are taller than the grid, the width of the scroll bar comes off the name too.
void Form62::anchos() {
    const int ancho = window::ToTwips(MSFlexGrid1->width());
    const int fecha = 22 * int(std::nearbyint(ancho / 100.0));
    int nombre = ancho - 10 - 2 * fecha;
    if (MSFlexGrid1->RowHeight(0) * MSFlexGrid1->Rows() > window::ToTwips(MSFlexGrid1->height()))
        nombre -= window::ToTwips(MSFlexGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    MSFlexGrid1->setColShare(0, fecha);
    MSFlexGrid1->setColShare(1, fecha);
    // In a very narrow grid the remainder can turn negative, so it is held at 0.
    MSFlexGrid1->setColRest(2, std::max(nombre, 0));
    Command1->setFocus();
}

// The entry of a list row, by its first row: names shown alike stay apart.
// A row gone meanwhile finds nothing.
std::optional<QString> Form62::clave(db::Connection& c, int fila) const {
    // A cell that holds no number gives nullopt, which the callers treat like an entry that is
    // gone.
    bool ok = false;
    const qint64 id = MSFlexGrid1->TextMatrix(fila, kFila).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return journal::NombreDeFila(c, id);
}

// The caller reports a failure.
bool Form62::alDia() { return vinculo_.PuestaAlDia([this] { return releer(); }); }

// Reached in two ways: from alDia() before an action, and from the hook that the constructor
// installs for when the window is activated. Both refill the list through LlenarFlex().
vinculo::Recuento Form62::releer() {
    // The list is named by the title band over it.
    return vinculo::RecontarVentana(this, [this] { LlenarFlex(); }, {{MSFlexGrid1, QStringLiteral("Asientos Periódicos")}});
}

void Form62::LlenarFlex() {
    // Comes before the database is opened, so the link is taken even when AbrirBavar fails and the
    // list stays empty.
    vinculo_.Tomar();
    // Drops the old entries first, since appendRows adds to what is there. If the database cannot
    // be opened, no entries of an earlier reading remain on show.
    MSFlexGrid1->setRows(1);
    window::DoEvents();
    db::Connection c;
    if (!Module1::AbrirBavar(c)) return;
    QStringList filas;
    for (const FilaListaPeriodicos& f : ListaPeriodicos(c))
        filas << f.FechaIni + u'\t' + f.FechaProx + u'\t' + f.Nombre + u'\t' + QString::number(f.IdLinea);
    MSFlexGrid1->appendRows(filas);
}

void Form62::mnuVerMod_Click() { MSFlexGrid1_DblClick(); }

void Form62::MSFlexGrid1_DblClick() {
    if (FilaElegida < 1 || FilaElegida > MSFlexGrid1->Rows() - 1) return;
    if (alDia()) return;
    // A copy, so that the entry looked up below stays the chosen one even if FilaElegida changes
    // in the meantime.
    const int fila = FilaElegida;
    try {
        window::BusyGuard reloj(this);
        Form63& f = forms::form<Form63>();
        // Resets the editor's key and its record of the company before anything is filled in. The
        // real key is set further down, once the entry has been read.
        f.Leido(QString());
        // PonLineas() appends, so the lines of an entry opened earlier must go first.
        f.MSFlexGrid1->setRows(1);
        db::Connection c;
        if (Module1::AbrirBavar(c)) {
            db::Connection y;
            // The year's database only supplies the account names. When it does not open, the
            // lines are still read, with those names empty.
            const bool anio = Module1::AbrirEjercicio(y) == 1;
            const std::optional<QString> k = clave(c, fila);
            const auto p =
                k ? LeerPeriodico(c, *k, [&](const QString& n) { return anio ? Module1::NombreCuenta(y, n) : QString(); })
                  : std::nullopt;
            if (p) {
                f.Clave = p->Clave;
                f.Text2->setText(p->FechaProx);
                // Label8 keeps the date as loaded; the editor compares Text2 with it to ask before
                // a change of date.
                f.Label8->setText(p->FechaProx);
                f.Label2->setText(p->Nombre);
                f.Label3->setText(p->FechaIni);
                if (p->Sector.isEmpty()) f.Combo5->setCurrentIndex(-1);
                else if (!ui::Elige(f.Combo5, p->Sector))
                    throw std::runtime_error(QStringLiteral("El sector %1 no está en la lista").arg(p->Sector).toStdString());
                if (const int i = PosicionPeriodicidad(p->Periodicidad); i >= 0) f.Combo4->setCurrentIndex(i);
                // Recorded after the choices are made: the editor's guardar() compares the current
                // positions with these to see a change. A periodicity of 12, for instance, is
                // position 3.
                f.Label10->setText(QString::number(f.Combo4->currentIndex()));
                f.Label16->setText(QString::number(f.Combo5->currentIndex()));
                f.PonLineas(p->lineas);
            }
        }
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error Asiento periódico: ") + conPunto(e), kInfo);
        return;
    }
    // Reached only without an error. The busy guard has ended with its block by now, and the
    // editor goes on alone once this window closes.
    Form63& f = forms::form<Form63>();
    forms::show(f);
    close();
}

void Form62::mnuEliminarAs_Click() {
    const int fila = FilaElegida;
    if (fila < 1 || fila >= MSFlexGrid1->Rows()) return;
    if (alDia()) return;
    // Used for the question only. What gets deleted is found through the row's id, so of two
    // entries shown alike the chosen one goes.
    const QString nombre = MSFlexGrid1->TextMatrix(fila, 2);
    if (MsgBox(QStringLiteral("Está seguro de que desea eliminar el asiento periódico ") + nombre + u'?',
               msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    try {
        window::BusyGuard reloj(this);
        db::Connection c;
        if (Module1::AbrirBavar(c)) {
            const std::optional<QString> k = clave(c, fila);
            // An entry whose first row is gone and a deletion that removes no rows give the same
            // message.
            if (!k || journal::EliminarPeriodico(c, *k) == 0)
                MsgBox(QStringLiteral("No se pudo eliminar el asiento."), kInfo);
            // Closed before LlenarFlex() opens a connection of its own to read the list again.
            c.close();
        }
        LlenarFlex();
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error: ") + conPunto(e), kInfo);
    }
}

void Form62::Command2_Click() {
    if (window::isBusy(this)) return;
    // The heading names the open company: never over another's entries.
    if (alDia()) return;
    std::vector<FilaListaPeriodicos> filas;
    // Prints what the grid shows, without reading the database. IdLinea is left at its default 0,
    // as only the three visible columns are passed.
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
        filas.push_back({MSFlexGrid1->TextMatrix(r, 0), MSFlexGrid1->TextMatrix(r, 1), MSFlexGrid1->TextMatrix(r, 2)});
    try {
        window::BusyGuard reloj(this);
        printer::printDirect([&](printer::PageSurface& p) {
            ImprimirListaPeriodicos(p, empresa(), filas, Module1::NFuenteImpresion, Module1::TFuenteImpresion);
        });
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
    }
}
