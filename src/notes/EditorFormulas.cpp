/*
 * Edits the list of formulas that fill the notes document, in one dialog that serves both charts
 * of accounts. The family given at construction decides the columns, the period choices, the extra
 * exercise list and the file used. Cargar reads the file into the grid; the user fills the fields
 * by typing or by double-clicking a row, and the add, modify and delete commands write the file
 * first and touch the grid after that succeeds. Before acting they call alDia, which can refill
 * the list and end the command, because the rows may be of another company. FilaElegida, set by
 * the last mouse press, is the row that the menu, delete and double click work on.
 */
#include "notes/EditorFormulas.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/Vinculo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <stdexcept>

using msgbox::MsgBox;

namespace notes {

namespace {

// Starts with nothing chosen, so that Comprobar can tell a list the user has not touched from one
// with a choice.
QComboBox* Lista(elastic::Elastic* c, const QString& nombre, const QStringList& items, int left, int top, int width) {
    auto* b = new QComboBox(c);
    b->setObjectName(nombre);
    b->addItems(items);
    b->setCurrentIndex(-1);
    c->Place(b, left, top, width, 315);
    return b;
}

// A text that is not in the list gives index -1, which clears the choice; Comprobar then asks for
// one before anything is saved.
void Elige(QComboBox* b, const QString& texto) { b->setCurrentIndex(b->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive)); }

// The key filters: a key passes when its decimal code stands anywhere in the
// list text (so the control codes 0 to 9 pass too).
bool EnLista(const char* lista, int k) { return QString::fromLatin1(lista).contains(QString::number(k)); }

}  // namespace

EditorFormulas::EditorFormulas(Familia f, QWidget* parent) : QDialog(parent), familia_(f) {
    setWindowTitle(QStringLiteral("Norvalta [Formulación Memoria]"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    C1Elastic1 = ventana::Contenedor(this, 9600, 7200);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = ventana::Banda(C1Elastic1, QStringLiteral("Fórmulas para la Memoria"), 120, 120, 9360, 495);

    VSF1 = new DataGrid(C1Elastic1);
    VSF1->setObjectName(QStringLiteral("VSF1"));
    C1Elastic1->Place(VSF1, 120, 720, 9360, 4320);
    const QStringList titulos = np() ? QStringList{"Nombre", "Tipo", "Ejercicio", "Periodo", "Contenido"}
                                     : QStringList{"Nombre", "Tipo", "Periodo", "Contenido"};
    VSF1->setCols(int(titulos.size()));
    VSF1->setFixedCols(0);
    VSF1->setFixedRows(1);
    VSF1->setRows(1);
    for (int c = 0; c < int(titulos.size()); ++c) {
        VSF1->setTextMatrix(0, c, titulos[c]);
        VSF1->setColAlignment(c, DataGrid::flexAlignLeftCenter);
    }
    VSF1->setSelectByRow(true);
    // Not needed, since AnchosColumnas shares out the visible width among the columns.
    VSF1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const QStringList periodos = np() ? QStringList{"Fecha inicial", "Fecha Final", "Año", "Ninguno"}
                                      : QStringList{"Año N", "Año N-1", "Fecha inicial", "Ninguno"};
    const int y = 5160, yc = 5430;
    Label1 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label1"), QStringLiteral(" Nombre"), 120, y, 900);
    Label2 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label2"), QStringLiteral(" Tipo"), 1080, y, 1200);
    Text1 = ventana::Caja(C1Elastic1, QStringLiteral("Text1"), 120, yc, 900);
    // The box holds just the three digits; Entrada puts the "F" in front.
    Text1->SetMaxLength(3);
    Combo1 = Lista(C1Elastic1, QStringLiteral("Combo1"), {"Importe", "Texto"}, 1080, yc, 1200);
    // Left edge of the next field, moved on as fields are added. With the exercise list the
    // content box starts at 2340 + 1360 + 1620 = 5320 and is 4160 wide; without it, it starts at
    // 3960 and is 5520 wide. Both end at 9480.
    int x = 2340;
    if (np()) {
        Label5 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label5"), QStringLiteral("Ejercicio"), x, y, 1300);
        Combo3 = Lista(C1Elastic1, QStringLiteral("Combo3"), {"Año N", "Año N-1", "Ninguno"}, x, yc, 1300);
        x += 1360;
    }
    Label3 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label3"), QStringLiteral("Periodo"), x, y, 1560);
    Combo2 = Lista(C1Elastic1, QStringLiteral("Combo2"), periodos, x, yc, 1560);
    x += 1620;
    Label4 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label4"), QStringLiteral(" Contenido"), x, y, 2000);
    Text2 = ventana::Caja(C1Elastic1, QStringLiteral("Text2"), x, yc, 9480 - x);
    if (np()) Text2->SetMaxLength(100);

    const int yb = 6240;
    Command1 = ventana::Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("&Añadir"), 120, yb);
    Command2 = ventana::Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("&Modificar"), 1455, yb);
    Command3 = ventana::Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Eliminar"), 2790, yb);
    Command4 = ventana::Boton(C1Elastic1, QStringLiteral("Command4"), QStringLiteral("Ay&uda"), 6930, yb);
    Command5 = ventana::Boton(C1Elastic1, QStringLiteral("Command5"), QStringLiteral("&Cancelar"), 8265, yb);

    mnuFormulas = new QMenu(QStringLiteral("Formulas"), this);
    mnuFormulas->setObjectName(QStringLiteral("mnuFormulas"));
    mnuModForm = mnuFormulas->addAction(QStringLiteral("Modificar"));
    mnuElimForm = mnuFormulas->addAction(QStringLiteral("Eliminar"));

    connect(Command1, &QPushButton::clicked, this, &EditorFormulas::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &EditorFormulas::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &EditorFormulas::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, [this] {
        if (np())
            help::ShowHelp(QString::fromLatin1(help::kHelpEmp), 1610);
        else
            help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1690);
    });
    connect(Command5, &QPushButton::clicked, this, &EditorFormulas::close);
    connect(mnuModForm, &QAction::triggered, this, &EditorFormulas::VSF1_DblClick);
    connect(mnuElimForm, &QAction::triggered, this, &EditorFormulas::Command3_Click);
    connect(VSF1, &DataGrid::DblClick, this, &EditorFormulas::VSF1_DblClick);
    // Records the row before the menu or a double click uses it. Row 0, the header, gets no menu,
    // though it is still stored, so the users of FilaElegida must refuse values below 1.
    connect(VSF1, &DataGrid::MouseDown, this, [this](int boton, int, int, int) {
        FilaElegida = VSF1->MouseRow();
        if (boton == 2 && FilaElegida > 0) mnuFormulas->popup(QCursor::pos());
    });
    // Any change of the name, by typing or by code, puts the dialog back in adding mode.
    // VSF1_DblClick and Vaciar both depend on this.
    connect(Text1, &QLineEdit::textChanged, this, [this] {
        Command1->setEnabled(true);
        Command2->setEnabled(false);
    });
    // Content typed as free text may hold characters an amount does not accept, so choosing that
    // type empties it. Code that fills the fields must set the type before the content.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] {
        if (Combo1->currentText() == u"Importe") Text2->clear();
    });

    // Setting k to 0 swallows the key. Enter moves on to the type; a key outside the list is
    // refused with a message.
    Text1->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Combo1->setFocus();
        } else if (!EnLista("48,49,50,51,52,53,54,55,56,57", k)) {
            k = 0;
            MsgBox(QStringLiteral("Sólo tres cifras"));
        }
    };
    // Enter goes to whichever of add and modify is enabled. For an amount the keys are limited to
    // digits, brackets, the four operators, "<", ">" and F or S in either case; for a text
    // anything may be typed.
    Text2->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            (Command1->isEnabled() ? Command1 : Command2)->setFocus();
        } else if (Combo1->currentText() == u"Importe" &&
                   !EnLista("40,41,42,43,45,47,48,49,50,51,52,53,54,55,56,57,60,62,70,83,102,115", k)) {
            k = 0;
        }
    };
    // The filter gives the two lists their Enter key and the grid its resize; Combo3 has none, so
    // Enter there keeps its usual effect.
    Combo1->installEventFilter(this);
    Combo2->installEventFilter(this);
    VSF1->installEventFilter(this);

    Cargar();
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return rellenar(); });
}

vinculo::Recuento EditorFormulas::rellenar() {
    return vinculo::RecontarVentana(this, [this] { Rehacer(); });
}

// Reloads the grid while keeping what the user was entering. Both text boxes are left alone: the
// load resets the type to an empty choice, which does not trigger their clearing.
void EditorFormulas::Rehacer() {
    // The lists keep their choice: the load leaves them empty.
    std::vector<std::pair<QComboBox*, int>> elegidos;
    // Combo3 is null for the 1990 chart and is skipped.
    for (QComboBox* c : {Combo1, Combo2, Combo3})
        if (c) elegidos.emplace_back(c, c->currentIndex());
    // The old number could point to a different formula in the new list, and delete would act on
    // it.
    FilaElegida = 0;
    // Leaves just the header, because Cargar appends to the rows it finds.
    VSF1->setRows(1);
    Cargar(true);
    for (auto [c, i] : elegidos) {
        // Without the blocker, restoring "Importe" would fire the handler that clears the content
        // the user has typed.
        QSignalBlocker b(c);
        c->setCurrentIndex(i);
    }
}

// When this is true the callers return at once: what the user clicked on may no longer be in the
// list.
bool EditorFormulas::alDia() { return vinculo_.PuestaAlDia([this] { return rellenar(); }); }

bool EditorFormulas::eventFilter(QObject* o, QEvent* e) {
    if (o == VSF1 && e->type() == QEvent::Resize) AnchosColumnas();
    // A text formula has no period, so reaching the list selects "Ninguno" and the user need not
    // pick it.
    if (o == Combo2 && e->type() == QEvent::FocusIn && Combo1->currentText() == u"Texto") Elige(Combo2, QStringLiteral("Ninguno"));
    if ((o == Combo1 || o == Combo2) && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            (o == Combo1 ? static_cast<QWidget*>(Combo2) : Text2)->setFocus();
            // Consumed here, so the dialog does not also take Enter as a press of its default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Fixed shares for the first columns and the rest for the content. A width of 9360 gives a = 94;
// with five columns the first four take 752 + 752 + 940 + 940 = 3384, leaving 9340 - 3384 = 5956
// before any scroll bar.
void EditorFormulas::AnchosColumnas() {
    const int ancho = window::ToTwips(VSF1->width());
    const int a = int(std::nearbyint(ancho / 100.0));
    const std::vector<int> anchos = np() ? std::vector<int>{8 * a, 8 * a, 10 * a, 10 * a} : std::vector<int>{8 * a, 8 * a, 11 * a};
    int resto = ancho - 20;
    for (int c = 0; c < int(anchos.size()); ++c) {
        VSF1->setColShare(c, anchos[size_t(c)]);
        resto -= anchos[size_t(c)];
    }
    // When the rows need more height than there is, the vertical bar takes part of the width. The
    // remainder is held at 0 because a very narrow grid could make it negative.
    if (window::ToTwips(VSF1->height()) < VSF1->RowHeight(0) * VSF1->Rows())
        resto -= window::ToTwips(VSF1->verticalScrollBar()->sizeHint().width());
    VSF1->setColRest(int(anchos.size()), std::max(resto, 0));
}

namespace {

// Without the data root's formulas no empty file takes their place in the
// company.
void AseguraLasDelDatos() {
    if (!AseguraFormulas2007())
        throw std::runtime_error(
            QStringLiteral("No se encuentra el archivo de fórmulas %1.")
                .arg(QDir::toNativeSeparators(EnCarpeta(Module1::RutaDatos, NombreArchivo(Familia::Plan2007, 0))))
                .toStdString());
}

}  // namespace

// The commands call this inside their try, so a missing formula file is reported and leaves the
// grid as it was.
QString EditorFormulas::Archivo() const {
    // A list shown after a refill may stand for the data root's formulas,
    // not yet copied into the company.
    if (np()) AseguraLasDelDatos();
    return RutaFormulas(familia_, Module1::EjercicioActual);
}

// The row must already exist. The exercise column is present for the 2007 chart alone, so the
// columns after it are counted rather than fixed.
void EditorFormulas::PonFila(int fila, const Formula& x) {
    int c = 0;
    VSF1->setTextMatrix(fila, c++, x.Nombre);
    VSF1->setTextMatrix(fila, c++, x.Tipo);
    if (np()) VSF1->setTextMatrix(fila, c++, x.Ejercicio);
    VSF1->setTextMatrix(fila, c++, x.Periodo);
    VSF1->setTextMatrix(fila, c, x.Contenido);
}

// Appends the file's formulas below the rows already there and clears the choices. With relleno it
// makes do with what exists, down to an empty list; without it, the 2007 chart requires the data
// root's formulas and reports an error when they are missing.
void EditorFormulas::Cargar(bool relleno) {
    window::BusyGuard reloj(this);
    vinculo_.Tomar();
    try {
        QString ruta = np() ? RutaFormulas(Familia::Plan2007, 0)
                            : RutaFormulas(Familia::Plan1990, 2007);  // always Fmemor.dat
        if (relleno) {
            // A refill writes nothing: a company without its file shows the
            // formulas it would start from, and the file is made by the
            // first command that writes.
            if (np() && !QFileInfo::exists(ruta)) ruta = EnCarpeta(Module1::RutaDatos, NombreArchivo(Familia::Plan2007, 0));
            if (!QFileInfo::exists(ruta)) ruta.clear();
        } else if (np()) {
            AseguraLasDelDatos();
        }
        for (const Formula& x : ruta.isEmpty() ? std::vector<Formula>{} : LeerFormulas(ruta, familia_)) {
            VSF1->setRows(VSF1->Rows() + 1);
            PonFila(VSF1->Rows() - 1, x);
        }
        // Grid order is by name and not that of the file, which is why the commands identify a
        // formula to the file functions by its name and not by its row.
        VSF1->Sort(DataGrid::flexSortGenericAscending, 0);
    } catch (const std::exception& e) {
        // The error goes no further, so the window still opens and the choices and widths below
        // are set.
        ventana::MuestraError(e);
    }
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
    if (Combo3) Combo3->setCurrentIndex(-1);
    AnchosColumnas();
}

// Expects that Comprobar has passed, as nothing is checked here: "012" becomes "F012", and a list
// without a choice would give an empty text. Ejercicio stays empty for the 1990 chart.
Formula EditorFormulas::Entrada() const {
    Formula x;
    x.Nombre = QLatin1Char('F') + Text1->text();
    x.Tipo = Combo1->currentText();
    if (Combo3) x.Ejercicio = Combo3->currentText();
    x.Periodo = Combo2->currentText();
    x.Contenido = Text2->text();
    return x;
}

// Stops at the first failure, shows it and puts the focus on the field to correct. Callers must
// run it before Entrada, because it also changes the content.
bool EditorFormulas::Comprobar() {
    auto falla = [](const QString& texto, QWidget* foco) {
        MsgBox(texto, msgbox::vbInformation);
        foco->setFocus();
        return false;
    };
    if (Text1->text().size() < 3) return falla(QStringLiteral("El nombre de la fórmula debe tener tres dígitos."), Text1);
    if (Text2->text().isEmpty()) return falla(QStringLiteral("Debe introducir el contenido de la Fórmula."), Text2);
    if (Combo1->currentIndex() < 0) return falla(QStringLiteral("Tiene que seleccionar el Tipo de Fórmula que es."), Combo1);
    if (Combo3 && Combo3->currentIndex() < 0) return falla(QStringLiteral("Tiene que seleccionar el Ejercicio."), Combo3);
    if (Combo2->currentIndex() < 0)
        return falla(QStringLiteral("Tiene que seleccionar el Periodo al que va referida la Fórmula."), Combo2);
    // Done before the brackets are checked, so "<s100>" is accepted as "<S100>". The box keeps the
    // capitals and they are what gets saved, for text formulas as well.
    Text2->setText(Text2->text().toUpper());
    if (!CorchetesValidos(Text2->text()))
        return falla(QStringLiteral("Error en el contenido de la fórmula. Entre '<' y '>' tiene que haber siempre una F o una "
                                    "S y tres cifras."),
                     Text2);
    return true;
}

// Clearing the name also fires its change handler, so after a modification the dialog is ready to
// add again. The lists keep their choices for the next formula.
void EditorFormulas::Vaciar() {
    Text1->clear();
    Text2->clear();
}

// Looks for the number in the grid first. A repeated one is refused for the 1990 chart and, for
// the 2007 chart, replaces the existing formula if the user agrees; a new one is added to the file
// and then to the grid.
void EditorFormulas::Command1_Click() {
    if (window::isBusy(this)) return;
    if (alDia() || !Comprobar()) return;
    const Formula x = Entrada();
    for (int fila = 1; fila < VSF1->Rows(); ++fila) {
        // Skips the leading "F" to compare the digits alone: "F012" gives "012".
        if (VSF1->TextMatrix(fila, 0).mid(1, 3) != Text1->text()) continue;
        auto muestra = [&] {
            VSF1->setRow(fila);
            VSF1->setTopRow(fila);
        };
        if (!np()) {
            MsgBox(QStringLiteral("Esa función ya existe."), msgbox::vbInformation);
            muestra();
            return;
        }
        if (MsgBox(QStringLiteral("Esa función ya existe, desea sustituirla?"),
                   msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes) {
            muestra();
            return;
        }
        try {
            window::BusyGuard reloj(this);
            ModificarFormula(Archivo(), familia_, x, true);
        } catch (const std::exception& e) {
            ventana::MuestraError(e);
            return;
        }
        // Reached after the file has been written, so the grid does not show a change that failed
        // to save. The fields keep their contents in this case.
        PonFila(fila, x);
        return;
    }
    try {
        window::BusyGuard reloj(this);
        AnadirFormula(Archivo(), familia_, x);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    VSF1->setRows(VSF1->Rows() + 1);
    PonFila(VSF1->Rows() - 1, x);
    // Moves the appended row to its place by name.
    VSF1->Sort(DataGrid::flexSortGenericAscending, 0);
    Vaciar();
    Text1->setFocus();
}

// Saves under the name in the box, which is the one loaded by the double click: changing it
// disables this button through the handler of Text1.
void EditorFormulas::Command2_Click() {
    if (window::isBusy(this)) return;
    if (alDia() || !Comprobar()) return;
    const Formula x = Entrada();
    try {
        window::BusyGuard reloj(this);
        ModificarFormula(Archivo(), familia_, x);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    // The search starts at row 1 to leave out the header; if the name is not listed, the grid
    // stays as it is.
    const int fila = VSF1->FindRow(x.Nombre, 1, 0);
    if (fila > 0) PonFila(fila, x);
    Vaciar();
}

void EditorFormulas::Command3_Click() {
    if (window::isBusy(this)) return;
    // Covers no row pressed yet, the header, and a number left past the end after rows were
    // removed.
    if (alDia() || FilaElegida < 1 || FilaElegida >= VSF1->Rows()) return;
    // Row and name are fixed before the question is asked, so the file and the grid lose the same
    // formula.
    const int fila = FilaElegida;
    const QString nombre = VSF1->TextMatrix(fila, 0);
    if (MsgBox(QStringLiteral("Está seguro de que desea eliminar la Fórmula ") + nombre + u'?',
               msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2) != msgbox::vbYes)
        return;
    try {
        window::BusyGuard reloj(this);
        EliminarFormula(Archivo(), familia_, nombre);
    } catch (const std::exception& e) {
        ventana::MuestraError(e);
        return;
    }
    VSF1->RemoveItem(fila);
}

void EditorFormulas::VSF1_DblClick() {
    // The row under the pointer may be the company's open before.
    if (alDia()) return;
    const int fila = FilaElegida;
    if (fila >= 1 && fila < VSF1->Rows() && !VSF1->TextMatrix(fila, 0).isEmpty()) {
        int c = 0;
        // The fields are filled in column order, which sets the type before the content; the other
        // way round, choosing "Importe" could wipe the content just loaded.
        Text1->setText(VSF1->TextMatrix(fila, c++).right(3));
        Elige(Combo1, VSF1->TextMatrix(fila, c++));
        if (Combo3) Elige(Combo3, VSF1->TextMatrix(fila, c++));
        Elige(Combo2, VSF1->TextMatrix(fila, c++));
        Text2->setText(VSF1->TextMatrix(fila, c));
    }
    // Must come last: filling Text1 fires its handler, which sets these two buttons the opposite
    // way.
    Command1->setEnabled(false);
    Command2->setEnabled(true);
}

}  // namespace notes

// Separate classes let each chart have its own window; MemFormulas opens the second from 2008 on
// and the first for earlier years.
Form14::Form14(QWidget* parent) : EditorFormulas(notes::Familia::Plan1990, parent) {}
Form107::Form107(QWidget* parent) : EditorFormulas(notes::Familia::Plan2007, parent) {}
