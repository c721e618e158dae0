/*
 * Shows the sectors of the open year in a grid and lets the user add, rename or delete one. Pulsar
 * keeps the pressed row in FilaRaton, for the menu actions, and its key in the hidden Label3,
 * which decides whether Command1 renames or adds. Cargar fills the grid; Command1_Click and
 * Eliminar first call alDia, which can rebuild the list through releer and Rehacer, and they stop
 * when it returns true. The grid is changed once the database write has gone through, so a failed
 * write leaves the rows as they were.
 */
#include "accounts/FORM84.h"

#include "accounts/sectores.h"
#include "accounts/ventana.h"
#include "platform/elastic.h"
#include "platform/help.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/CamposPropios.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"

#include <QCloseEvent>
#include <QCursor>
#include <QTimer>

using namespace accounts;
using msgbox::MsgBox;

namespace {

// The second button, No, is the default, and an answer other than Yes counts as a refusal.
bool pregunta(const QString& texto, int icono) {
    return MsgBox(texto, msgbox::vbYesNo | icono | msgbox::vbDefaultButton2) == msgbox::vbYes;
}

}  // namespace

FORM84::FORM84(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Sectores]"));
    setObjectName(QStringLiteral("FORM84"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    C1Elastic1 = Contenedor(this, 5385, 5010);
    C1Elastic1->ApplyWindowFontSize();
    C1Elastic2 = Banda(C1Elastic1, QStringLiteral("Sectores"), 240, 120, 4800, 555);

    FG1 = new DataGrid(C1Elastic1);
    FG1->setObjectName(QStringLiteral("FG1"));
    FG1->setCols(2);
    FG1->setFixedRows(1);
    FG1->setFixedCols(0);
    FG1->setRows(1);
    FG1->setTextMatrix(0, 0, QStringLiteral("Sectores"));
    // The key travels in a column of width 0, so a row can be matched to its record without
    // showing the number.
    FG1->setColWidth(1, 0);
    FG1->setSelectByRow(true);
    C1Elastic1->Place(FG1, 240, 840, 4800, 2640);

    Label1 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label1"), QStringLiteral("Sector"), 240, 3660, 900);
    Text1 = ventana::Caja(C1Elastic1, QStringLiteral("Text1"), 1140, 3600, 2100);
    Text1->SetMaxLength(12);
    Label3 = ventana::Etiqueta(C1Elastic1, QStringLiteral("Label3"), QString(), 3400, 3660, 600);
    Label3->hide();

    Command1 = Boton(C1Elastic1, QStringLiteral("Command1"), QStringLiteral("Añadir/ ModifIcar"), 240, 4260, 1560, 375);
    Command2 = Boton(C1Elastic1, QStringLiteral("Command2"), QStringLiteral("Ay&uda"), 1860, 4260, 1560, 375);
    Command3 = Boton(C1Elastic1, QStringLiteral("Command3"), QStringLiteral("&Salir"), 3480, 4260, 1560, 375);

    mnuSectores = new QMenu(QStringLiteral("Sectores"), this);
    mnuSModificar = mnuSectores->addAction(QStringLiteral("Modificar"));
    mnuSEliminar = mnuSectores->addAction(QStringLiteral("Eliminar"));

    connect(Command1, &QPushButton::clicked, this, &FORM84::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1920); });
    connect(Command3, &QPushButton::clicked, this, &FORM84::close);
    connect(mnuSModificar, &QAction::triggered, this, &FORM84::Modificar);
    connect(mnuSEliminar, &QAction::triggered, this, &FORM84::Eliminar);
    connect(FG1, &DataGrid::MouseDown, this, [this](int boton, int, int, int) { Pulsar(FG1->MouseRow(), boton); });
    connect(FG1, &DataGrid::DblClick, this, &FORM84::Modificar);
    Text1->KeyPress = [this](int& k) {
        if (k != 13) return;
        k = 0;
        Command1->setFocus();
    };
    FG1->installEventFilter(this);

    // The list is loaded before the activation hook is set, so vinculo_ has been taken by Cargar
    // when the window first becomes active.
    window::ApplyWindowSize(this, 84);
    Cargar();
    vinculo::PuestaAlDiaAlActivar(this, vinculo_, [this] { return releer(); });
}

// Key and name are joined because a key alone may stand for another sector in another year. A key
// with no row in the grid gives the key, a tab and an empty name.
QString FORM84::elegido() const {
    if (Label3->text().isEmpty()) return {};
    const int fila = FG1->FindRow(Label3->text(), 1, 1);
    return Label3->text() + u'\t' + (fila > 0 ? FG1->TextMatrix(fila, 0) : QString());
}

vinculo::Recuento FORM84::releer() {
    // The sector picked for a change shows in no control.
    vinculo::Campos campos = vinculo::CamposDe(this);
    campos.push_back({QStringLiteral("Sector a modificar"), [this] { return elegido(); }});
    // The choice is handed over as a function, so it can be read again after Rehacer has changed
    // the list.
    return vinculo::Recontar(campos, [this] { Rehacer(); });
}

void FORM84::Rehacer() {
    // Read before the rows go, since elegido looks the name up in the grid. With key 7 as "Norte"
    // before and "Sur" after the reload, the two texts differ and the choice is dropped; if 7 is
    // still "Norte" it stays.
    const QString antes = elegido();
    // A row number of the old list would point at another sector in the new one.
    FilaRaton = -1;
    FG1->setRows(FG1->FixedRows());
    Cargar();
    if (elegido() != antes) Label3->clear();
}

// True tells the caller to give up its action, because the rows it was about to use may have been
// replaced.
bool FORM84::alDia() { return vinculo_.PuestaAlDia([this] { return releer(); }); }

void FORM84::Cargar() {
    window::BusyGuard reloj(this);
    // Taken ahead of the read, so it is done even when the year does not open or the read throws.
    vinculo_.Tomar();
    try {
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        QStringList filas;
        // The tab splits the columns: "Norte", tab, "7" puts the name in column 0 and the key in
        // column 1. The lines are gathered first, so an error halfway through the read adds no
        // rows.
        for (const Sector& s : LeerSectores(c)) filas << s.Nombre + u'\t' + QString::number(s.IdSector);
        FG1->appendRows(filas);
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbOKOnly);
    }
}

void FORM84::Pulsar(int fila, int boton) {
    FilaRaton = fila;
    // Row 0 is the heading. A press there or outside the rows drops the choice, and the next
    // Command1 then adds a sector.
    if (fila >= 1 && fila < FG1->Rows()) {
        FG1->setRow(fila);
        Label3->setText(FG1->TextMatrix(fila, 1));
    } else {
        Label3->clear();
    }
    // The menu opens wherever the press fell; Modificar and Eliminar check FilaRaton themselves.
    if (boton == 2) mnuSectores->popup(QCursor::pos());
}

// Works on the row of the last press, which Pulsar has stored before a double-click or a menu
// choice arrives. Nothing is written here; Command1 saves the change.
void FORM84::Modificar() {
    if (FilaRaton < 1 || FilaRaton >= FG1->Rows()) return;
    Text1->setText(FG1->TextMatrix(FilaRaton, 0));
    Label3->setText(FG1->TextMatrix(FilaRaton, 1));
}

void FORM84::Command1_Click() {
    if (window::isBusy(this)) return;
    const QString texto = Text1->text();
    if (texto.isEmpty()) {
        MsgBox(QStringLiteral("Debe introducir el nombre del Sector."), msgbox::vbInformation);
        Text1->setFocus();
        return;
    }
    // Must come before the row is looked up: a reload can renumber the rows and clear Label3.
    if (alDia()) return;
    try {
        window::BusyGuard reloj(this);
        // Stays at -1 when Label3 is empty or its key is no longer in the grid, and both cases add
        // a sector. With key 7 on row 3 it becomes 3 and that row is renamed.
        int fila = -1;
        if (!Label3->text().isEmpty())
            for (int r = 1; r < FG1->Rows() && fila < 0; ++r)
                if (FG1->TextMatrix(r, 1) == Label3->text()) fila = r;
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        if (fila < 0) {
            const qint64 id = AnadirSector(c, texto);
            // The new key goes into the hidden column at once, so the row can be renamed or
            // deleted without a reload.
            FG1->AddItem(texto + u'\t' + QString::number(id));
        } else {
            // The old name is passed along with the key, and the company file's path and password
            // too, as a rename reaches beyond the year's database. The grid then shows the name
            // returned, not the text typed.
            const QString nombre = RenombrarSector(c, Module1::RutaBavar(), Module1::ClaveBD(),
                                                   FG1->TextMatrix(fila, 1).toLongLong(), FG1->TextMatrix(fila, 0), texto);
            FG1->setTextMatrix(fila, 0, nombre);
        }
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbOKOnly);
        return;
    }
    // Reached after a successful write; the earlier returns keep the typed text for another try.
    Text1->clear();
}

void FORM84::Eliminar() {
    if (FilaRaton < 1 || FilaRaton >= FG1->Rows()) return;
    if (window::isBusy(this) || alDia()) return;
    // Copied so that the row removed at the end is the one the questions were about, even if
    // FilaRaton changes meanwhile.
    const int fila = FilaRaton;
    const QString nombre = FG1->TextMatrix(fila, 0);
    try {
        // Every check must be made: a file that does not open deletes nothing
        // (the opener has said why).
        QString uso;
        {
            // The inner block closes this connection before the year's database is opened.
            db::Connection c;
            if (!Module1::AbrirBavar(c)) return;
            uso = UsoSectorEmpresa(c, nombre);
        }
        // The year is searched when the company file shows no use; the first use found is itself
        // the message that stops the deletion.
        if (uso.isEmpty()) {
            db::Connection c;
            if (!Module1::AbrirEjercicio(c)) return;
            uso = UsoSectorEjercicio(c, nombre);
        }
        if (!uso.isEmpty()) {
            MsgBox(uso, msgbox::vbInformation);
            return;
        }
        if (!pregunta(QStringLiteral("Está seguro de que desea eliminar el Sector '") + nombre + QStringLiteral("'?"),
                      msgbox::vbQuestion))
            return;
        if (!pregunta(QStringLiteral("Atención! Si hay asientos contabilizados en los que se figure el Sector que se va "
                                     "a eliminar también se eliminarían esos asientos. Desea continuar?"),
                      msgbox::vbExclamation))
            return;
        if (!pregunta(QStringLiteral("Se va a eliminar el Sector '") + nombre +
                          QStringLiteral("' y todos los asientos en los que aparezca. La acción es irreversible, desea "
                                         "continuar?"),
                      msgbox::vbExclamation))
            return;
        // The busy state begins after the three questions, so the window is not held busy while
        // the user decides.
        window::BusyGuard reloj(this);
        db::Connection c;
        if (!Module1::AbrirEjercicio(c)) return;
        if (!EliminarSector(c, nombre)) {
            MsgBox(QStringLiteral("No se pudo eliminar."), msgbox::vbInformation);
            return;
        }
        FG1->RemoveItem(fila);
    } catch (const std::exception& e) {
        MuestraError(e, msgbox::vbOKOnly);
    }
}

bool FORM84::eventFilter(QObject* o, QEvent* e) {
    // The width is set on the next turn of the event loop, when the grid has finished resizing. At
    // 4800 twips the name column gets 4790; the floor of 0 covers a grid narrower than 10. The
    // event still goes on to the base class.
    if (o == FG1 && e->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { FG1->setColRest(0, std::max(0, window::ToTwips(FG1->width()) - 10)); });
    return QDialog::eventFilter(o, e);
}

void FORM84::closeEvent(QCloseEvent* e) {
    // Saved under 84, the number the constructor uses to restore the size.
    window::SaveWindowSize(this, 84);
    QDialog::closeEvent(e);
}
