/*
 * Runs the window for passwords and user administration on top of the usuarios functions. The
 * constructor builds and connects the controls and ends with Form_Load, which shows the current
 * user and disables the buttons he may not use. Setting and removing a password happen directly in
 * Command3_Click and Command4_Click. Adding and deleting take two steps: Command5_Click or
 * Command6_Click goes through Preparar, which records the choice in Accion, and Command1_Click
 * then carries it out. Database steps open a connection of their own, and Module1::ClaveUsuario is
 * kept in step with what was saved.
 */
#include "shell/Form43.h"

#include "platform/grid.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Controles.h"
#include "shell/Module1.h"
#include "shell/Usuarios.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void aviso(const QString& texto) { msgbox::MsgBox(texto, msgbox::vbInformation); }

// True only for an explicit Yes; whatever else MsgBox returns counts as no. With noPorDefecto the
// second button, No, is the default, so a hasty Enter does not confirm.
bool pregunta(const QString& texto, bool noPorDefecto) {
    return msgbox::MsgBox(texto, msgbox::vbYesNo | msgbox::vbQuestion |
                                     (noPorDefecto ? msgbox::vbDefaultButton2 : msgbox::vbDefaultButton1)) ==
           msgbox::vbYes;
}

// Sets up a password box and returns the same pointer, so the call can wrap Coloca. The limit of
// 12 is the one the login dialog has: a longer password could not be typed there.
QLineEdit* clave(QLineEdit* t) {
    t->setMaxLength(12);
    ventana::CajaDeClave(t);
    return t;
}

}  // namespace

Form43::Form43(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Norvalta [Acceso]"));
    C1Elastic1 = controles::Contenedor(this, 7080, 4320);
    C1Elastic1->ApplyWindowFontSize();
    using controles::Coloca;

    C1Elastic2 = new elastic::Elastic(C1Elastic1);
    C1Elastic2->setObjectName(QStringLiteral("C1Elastic2"));
    C1Elastic2->SetCaption(QStringLiteral("Claves de acceso"));
    C1Elastic2->setAutoFillBackground(true);
    QPalette band = C1Elastic2->palette();
    band.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x9A));
    band.setColor(QPalette::WindowText, Qt::white);
    C1Elastic2->setPalette(band);
    C1Elastic1->Place(C1Elastic2, 240, 120, 6600, 495, 14);

    Label1 = Coloca<QLabel>(C1Elastic1, "Label1", QStringLiteral("Usuario:"), 360, 960, 1900, 285);
    Text1 = Coloca<QLineEdit>(C1Elastic1, "Text1", 2280, 900, 2160, 330);
    Text1->setMaxLength(13);
    Label2 = Coloca<QLabel>(C1Elastic1, "Label2", QStringLiteral("Contraseña:"), 360, 1500, 1900, 285);
    Text2 = clave(Coloca<QLineEdit>(C1Elastic1, "Text2", 2280, 1440, 2160, 330));
    Label3 = Coloca<QLabel>(C1Elastic1, "Label3", QStringLiteral("Repetir contraseña:"), 360, 2040, 1900, 285);
    Text3 = clave(Coloca<QLineEdit>(C1Elastic1, "Text3", 2280, 1980, 2160, 330));

    Command3 = Coloca<QPushButton>(C1Elastic1, "Command3", QStringLiteral("&Poner Contraseña"), 4800, 900, 2040, 375);
    Command4 = Coloca<QPushButton>(C1Elastic1, "Command4", QStringLiteral("&Quitar Contraseña"), 4800, 1380, 2040, 375);
    Command5 = Coloca<QPushButton>(C1Elastic1, "Command5", QStringLiteral("A&ñadir Usuario"), 4800, 1860, 2040, 375);
    Command6 = Coloca<QPushButton>(C1Elastic1, "Command6", QStringLiteral("&Eliminar Usuario"), 4800, 2340, 2040, 375);
    Command8 = Coloca<QPushButton>(C1Elastic1, "Command8", QStringLiteral("&Ver Usuarios"), 4800, 2820, 2040, 375);
    Command1 = Coloca<QPushButton>(C1Elastic1, "Command1", QStringLiteral("&Aceptar"), 360, 3600, 1215, 375);
    Command7 = Coloca<QPushButton>(C1Elastic1, "Command7", QStringLiteral("Ay&uda"), 1800, 3600, 1215, 375);
    Command2 = Coloca<QPushButton>(C1Elastic1, "Command2", QStringLiteral("&Salir"), 3240, 3600, 1215, 375);

    Frame1 = Coloca<QGroupBox>(C1Elastic1, "Frame1", QString(), 4800, 900, 2040, 2760);
    // It stands over the button column: none of it may show through.
    Frame1->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(Frame1);
    v->setContentsMargins(4, 4, 4, 4);
    VSF1 = new DataGrid(Frame1);
    VSF1->setObjectName(QStringLiteral("VSF1"));
    VSF1->setCols(1);
    // Row 0 is the fixed header and users go below it, so a grid of one row is an empty list.
    VSF1->setRows(1);
    VSF1->setFixedRows(1);
    VSF1->setFixedCols(0);
    VSF1->setTextMatrix(0, 0, QStringLiteral("Usuarios"));
    Command9 = new QPushButton(QStringLiteral("&Cerrar"), Frame1);
    Command9->setObjectName(QStringLiteral("Command9"));
    v->addWidget(VSF1, 1);
    v->addWidget(Command9);
    Frame1->hide();

    connect(Command1, &QPushButton::clicked, this, &Form43::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command3, &QPushButton::clicked, this, &Form43::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form43::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form43::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form43::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, [] { help::ShowHelp(QString::fromLatin1(help::kHelpPro), 1330); });
    connect(Command8, &QPushButton::clicked, this, &Form43::Command8_Click);
    connect(Command9, &QPushButton::clicked, Frame1, &QWidget::hide);
    // The filters go on only after VSF1 exists, because eventFilter reads its viewport for every
    // event it gets. Text3 has none, so Enter there is left to the box.
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    VSF1->viewport()->installEventFilter(this);
    Form_Load();
}

// Shows the current user with his name locked, then narrows the buttons by role. Anyone but the
// administrator loses removing, adding, deleting and listing. An administrator without a password
// cannot add, delete or list. If the database does not open, the test for other users is skipped.
void Form43::Form_Load() {
    window::ApplyWindowSize(this, 43);
    Text1->setText(Module1::UsuarioActual);
    Text2->setText(Module1::ClaveUsuario);
    Text1->setCursorPosition(Text1->text().size());
    Text1->setReadOnly(true);
    Command1->setEnabled(false);
    if (!usuarios::EsAdministrador(Module1::UsuarioActual)) {
        for (QPushButton* b : {Command4, Command5, Command6, Command8}) b->setEnabled(false);
        return;
    }
    if (Text2->text().isEmpty())
        for (QPushButton* b : {Command5, Command6, Command8}) b->setEnabled(false);
    db::Connection c;
    // AbrirBavis reports success as 1; the handlers here stop on any other value without a message
    // of their own.
    if (Module1::AbrirBavis(c) != 1) return;
    try {
        // The administrator keeps his password while anyone else may log in.
        if (usuarios::HayOtrosUsuarios(c)) Command4->setEnabled(false);
    } catch (const std::exception& e) {
        controles::MuestraError(e);
    }
}

// The number 43 is also the one Form_Load restores the size with; the two must agree.
void Form43::closeEvent(QCloseEvent* e) {
    window::SaveWindowSize(this, 43);
    QWidget::closeEvent(e);
}

bool Form43::eventFilter(QObject* o, QEvent* e) {
    // The one column fills the grid whatever size the window gives it.
    if (o == VSF1->viewport()) {
        if (e->type() == QEvent::Resize) AnchoColumna();
        return QWidget::eventFilter(o, e);
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter goes from the name to the password and from there to its repetition; returning
        // true keeps the key from the box itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (o == Text1 ? Text2 : Text3)->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Turns the result of CompruebaCampos into a message and puts the focus on the box to correct, so
// callers just stop on false.
bool Form43::CamposCorrectos() {
    switch (usuarios::CompruebaCampos(Text1->text(), Text2->text(), Text3->text())) {
    case usuarios::Fallo::Bien: return true;
    case usuarios::Fallo::SinNombre:
        aviso(QStringLiteral("Tiene que introducir el nombre del Usuario, con un máximo de 13 caracteres"));
        Text1->setFocus();
        return false;
    case usuarios::Fallo::ClaveCorta:
        aviso(QStringLiteral("Tiene que introducir la contraseña, con un mínimo de 6 caracteres"));
        Text2->setFocus();
        return false;
    case usuarios::Fallo::SinRepetir:
        aviso(QStringLiteral("Tiene que repetir la contraseña"));
        Text3->setFocus();
        return false;
    case usuarios::Fallo::NoCoinciden:
        aviso(QStringLiteral("Las contraseñas introducidas no coinciden"));
        // Neither entry can be taken as the right one, so both are emptied and typed again.
        Text2->clear();
        Text3->clear();
        Text2->setFocus();
        return false;
    }
    return false;
}

// Upper and lower case count as equal: a typed "ANA" is the current user "ana". Callers use it to
// decide whether the password held in memory must change too.
static bool esActual(const QString& usuario) {
    return usuario.compare(Module1::UsuarioActual, Qt::CaseInsensitive) == 0;
}

// Checks the boxes, saves the password and reports the outcome. The busy test comes first, so
// during a running operation no check is made and no message appears.
void Form43::Command3_Click() {
    if (window::isBusy(this) || !CamposCorrectos()) return;
    try {
        bool puesta = false;
        {
            // The inner block destroys the connection and the busy guard before a message box
            // opens, so neither is held while the user reads it. The other handlers with a
            // database step have the same shape.
            window::BusyGuard busy(this);
            db::Connection c;
            if (Module1::AbrirBavis(c) != 1) return;
            puesta = usuarios::PonerContrasena(c, Text1->text(), Text2->text());
        }
        if (!puesta) {
            aviso(QStringLiteral("Proceso cancelado."));
            return;
        }
        aviso(QStringLiteral("Se ha puesto la contraseña."));
        // Form_Load fills Text2 from this copy; left alone, it would bring back the old password
        // the next time.
        if (esActual(Text1->text())) Module1::ClaveUsuario = Text2->text();
        if (usuarios::EsAdministrador(Module1::UsuarioActual)) Command5->setEnabled(true);
    } catch (const std::exception& e) {
        controles::MuestraError(e);
    }
}

void Form43::Command4_Click() {
    if (window::isBusy(this)) return;
    if (!pregunta(QStringLiteral("Desea quitar la Clave de acceso al programa?"), false)) return;
    try {
        bool quitada = false;
        {
            window::BusyGuard busy(this);
            db::Connection c;
            if (Module1::AbrirBavis(c) != 1) return;
            quitada = usuarios::QuitarContrasena(c, Text1->text());
        }
        if (!quitada) {
            aviso(QStringLiteral("Proceso cancelado."));
            return;
        }
        Text2->clear();
        if (esActual(Text1->text())) Module1::ClaveUsuario.clear();
        aviso(QStringLiteral("Se ha quitado la contraseña."));
        // The rule Form_Load applies on opening: an administrator without a password may not
        // manage users.
        for (QPushButton* b : {Command5, Command6, Command8}) b->setEnabled(false);
    } catch (const std::exception& e) {
        controles::MuestraError(e);
    }
}

// First half of adding or deleting. A No changes nothing. A Yes explains the next step, empties
// the boxes, enables Command1, records the action for it and unlocks the name.
void Form43::Preparar(int accion, const QString& preguntaTexto, const QString& avisoTexto) {
    if (!pregunta(preguntaTexto, false)) return;
    aviso(avisoTexto);
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Command1->setEnabled(true);
    Accion = accion;
    Text1->setReadOnly(false);
    Text1->setFocus();
}

void Form43::Command5_Click() {
    Preparar(1, QStringLiteral("Desea añadir un nuevo Usuario?"),
             QStringLiteral("Introduzca el nombre del Usuario y la contraseña que va a tener inicialmente. Después "
                            "pulse Aceptar. El nuevo Usuario podrá cambiar posteriormente su contraseña."));
}

void Form43::Command6_Click() {
    Preparar(2, QStringLiteral("Desea eliminar un Usuario?"),
             QStringLiteral("Introduzca el nombre del Usuario y después pulse Aceptar."));
}

// Second half: carries out the action Preparar stored. Adding needs the three boxes to pass
// CamposCorrectos; deleting reads only the name. With Accion still 0 nothing happens.
void Form43::Command1_Click() {
    if (window::isBusy(this)) return;
    try {
        if (Accion == 1) {
            if (!CamposCorrectos()) return;
            bool creado = false;
            {
                window::BusyGuard busy(this);
                db::Connection c;
                if (Module1::AbrirBavis(c) != 1) return;
                creado = usuarios::AnadirUsuario(c, Text1->text(), Text2->text());
            }
            if (creado) {
                aviso(QStringLiteral("Se ha creado el Usuario."));
            } else {
                aviso(QStringLiteral("Ya existe un Usuario con ese nombre."));
                Text1->setFocus();
            }
        } else if (Accion == 2) {
            // Tested on the typed name before the question and the database step, so the
            // administrator never reaches EliminarUsuario from here.
            if (usuarios::EsAdministrador(Text1->text())) {
                aviso(QStringLiteral("No se puede eliminar el usuario 'Administrador'."));
                Text1->setFocus();
                return;
            }
            // No is the default here, unlike in Preparar, since a Yes deletes at once. Answering
            // No leaves the name editable.
            if (!pregunta(QStringLiteral("Está seguro de que desea eliminar el Usuario ") + Text1->text() +
                              QStringLiteral("?"),
                          true))
                return;
            bool eliminado = false;
            {
                window::BusyGuard busy(this);
                db::Connection c;
                if (Module1::AbrirBavis(c) != 1) return;
                eliminado = usuarios::EliminarUsuario(c, Text1->text());
            }
            if (eliminado) {
                aviso(QStringLiteral("Se eliminó el Usuario."));
                Text1->clear();
                Text2->clear();
                Text3->clear();
            }
        } else {
            return;
        }
        Text1->setReadOnly(true);
    } catch (const std::exception& e) {
        controles::MuestraError(e);
    }
}

// Reads the whole list before touching the grid, so a failed read leaves the earlier rows as they
// were.
void Form43::Command8_Click() {
    if (window::isBusy(this)) return;
    try {
        QStringList lista;
        {
            window::BusyGuard busy(this);
            db::Connection c;
            if (Module1::AbrirBavis(c) != 1) return;
            lista = usuarios::Lista(c);
        }
        if (!lista.isEmpty()) {
            // Cutting back to the header drops the names of an earlier showing; otherwise a second
            // click would list them twice. Three users give four rows.
            VSF1->setRows(1);
            for (const QString& u : lista) VSF1->AddItem(u);
        }
        // The column fills the grid as it shows: hidden, the frame has not
        // laid the grid out yet, and its width would be the one it was made with.
        Frame1->show();
        Frame1->raise();
        AnchoColumna();
    } catch (const std::exception& e) {
        controles::MuestraError(e);
    }
}

void Form43::AnchoColumna() {
    // The viewport is measured in pixels and converted: at 15 twips to the pixel, 100 pixels are
    // 1500 twips and the column gets 1495. The floor of 0 prevents a negative width when the
    // viewport is narrower than 5 twips.
    VSF1->setColRest(0, std::max(0, window::ToTwips(VSF1->viewport()->width()) - 5));
}
