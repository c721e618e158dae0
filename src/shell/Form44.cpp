/*
 * Asks for the user name and password at login and hands them to the splash window, Form29.
 * Accepting copies both boxes into it and closes; cancelling calls its Terminar first. Enter is
 * handled in two places: eventFilter moves the focus on from the boxes, and keyPressEvent presses
 * the focused button.
 */
#include "shell/Form44.h"

#include "platform/closebox.h"
#include "platform/help.h"
#include "shell/Controles.h"
#include "shell/Form29.h"
#include "shell/forms.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
constexpr int kAyuda = 1330;
void ayuda() { help::ShowHelp(QString::fromLatin1(help::kHelpPro), kAyuda); }
}  // namespace

Form44::Form44(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Norvalta"));
    closebox::RefuseWindowManagerClose(this);
    C1Elastic1 = controles::Contenedor(this, 4680, 2400);
    using controles::Coloca;
    Label2 = Coloca<QLabel>(C1Elastic1, "Label2", QStringLiteral("Clave de acceso"), 240, 150, 4200, 375, 12);
    QFont f = Label2->font();
    f.setBold(true);
    f.setUnderline(true);
    Label2->setFont(f);
    C1Elastic1->SetControlFont(Label2, QStringLiteral("Arial"), 12);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("color: #0000FF;"));
    Label1 = Coloca<QLabel>(C1Elastic1, "Label1", QStringLiteral("Usuario:"), 360, 780, 1200, 285);
    Text1 = Coloca<QLineEdit>(C1Elastic1, "Text1", 1620, 720, 2700, 330);
    Text1->setMaxLength(13);
    Label3 = Coloca<QLabel>(C1Elastic1, "Label3", QStringLiteral("Contraseña"), 360, 1230, 1200, 285);
    Text2 = Coloca<QLineEdit>(C1Elastic1, "Text2", 1620, 1170, 2700, 330);
    Text2->setMaxLength(12);
    ventana::CajaDeClave(Text2);
    Command2 = Coloca<QPushButton>(C1Elastic1, "Command2", QStringLiteral("Ay&uda"), 240, 1800, 1215, 375);
    Command1 = Coloca<QPushButton>(C1Elastic1, "Command1", QStringLiteral("&Aceptar"), 1740, 1800, 1215, 375);
    Command3 = Coloca<QPushButton>(C1Elastic1, "Command3", QStringLiteral("&Cancelar"), 3105, 1800, 1215, 375);
    setFixedSize(size());

    connect(Command1, &QPushButton::clicked, this, &Form44::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [] { ayuda(); });
    connect(Command3, &QPushButton::clicked, this, &Form44::Command3_Click);
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    // The available area leaves out taskbars; subtracting the dialog's own centre turns the
    // screen's centre into a top-left position.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

// The answer is written before the close, and only into a splash window that is loaded; otherwise
// the typed text is dropped.
void Form44::Command1_Click() {
    if (forms::isLoaded<Form29>()) {
        Form29& s = forms::form<Form29>();
        s.Clave1 = Text1->text();
        s.Clave2 = Text2->text();
    }
    close();
}

void Form44::Command3_Click() {
    // Unlike Escape, which only closes, Cancel also calls Terminar on the splash window.
    if (forms::isLoaded<Form29>()) forms::form<Form29>().Terminar();
    close();
}

// The keys the dialog sees before its boxes: Enter moves on without
// pressing anything.
bool Form44::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == Text1) Text2->setFocus();
            else if (o == Text2) Command1->setFocus();
            // The key stops here, so the first Enter in the password box only focuses Command1 and
            // the next one presses it.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// F1, Escape and Enter are dealt with here and do not reach QDialog, which would reject on Escape
// and look for a default button on Enter.
void Form44::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        ayuda();
        return;
    }
    if (e->key() == Qt::Key_Escape) {  // closes without answering
        close();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // With the focus on something other than a push button the cast gives null and Enter does
        // nothing.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) b->click();
        return;
    }
    QDialog::keyPressEvent(e);
}
