/*
 * Shows one reminder in a topmost window from which it can be deleted, handed on to the
 * AbrirAvisos hook or just closed. The labels start empty: the code that creates the window must
 * put the date in Label2, the text in Label3 and the reminder's number in the hidden Label4 before
 * the buttons are used. AbrirAvisos and Pitido are static, so all these windows share them.
 */
#include "shell/Form38.h"

#include "platform/elastic.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Avisos.h"
#include "shell/Controles.h"
#include "shell/Module1.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

// Empty until other code sets it, which is why Command3_Click tests it before the call.
std::function<void()> Form38::AbrirAvisos;
std::function<void()> Form38::Pitido = [] { QApplication::beep(); };

Form38::Form38(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    // Closing destroys the window, so it must be created with new, and a plain pointer to it is
    // not to be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the keyboard with the window the user is working in when a reminder appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Norvalta"));
    // 1080 high: the lowest button ends at 770 + 300 = 1070.
    C1Elastic1 = controles::Contenedor(this, 8550, 780 + 300);
    C1Elastic1->setAutoFillBackground(true);
    QPalette pal = C1Elastic1->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 128));
    C1Elastic1->setPalette(pal);

    using controles::Coloca;
    Label1 = Coloca<QLabel>(C1Elastic1, "Label1", QStringLiteral("AVISOS"), 120, 120, 5412, 372, 14.25);
    QFont f = Label1->font();
    f.setBold(true);
    f.setUnderline(true);
    Label1->setFont(f);
    C1Elastic1->SetControlFont(Label1, QStringLiteral("Arial"), 14.25);
    Label1->setStyleSheet(QStringLiteral("color: #0000FF; background: transparent;"));
    const QString caja = QStringLiteral("QLabel { border: 1px solid palette(dark); background: palette(base); "
                                        "color: palette(text); padding-left: 2px; }");
    Label2 = Coloca<QLabel>(C1Elastic1, "Label2", QString(), 150, 600, 1155, 255, 9);
    Label3 = Coloca<QLabel>(C1Elastic1, "Label3", QString(), 1335, 600, 5715, 255, 9);
    for (QLabel* l : {Label2, Label3}) l->setStyleSheet(caja);
    elastic::SetUserText(Label3);  // the reminder as typed, cut by its box
    // Holds data, not something to read: it stays hidden and hangs from the window itself, outside
    // the container's layout.
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->hide();
    Command3 = Coloca<QPushButton>(C1Elastic1, "Command3", QStringLiteral("&Modificar"), 7200, 100, 1215, 300, 9);
    Command2 = Coloca<QPushButton>(C1Elastic1, "Command2", QStringLiteral("&Eliminar"), 7200, 440, 1215, 300, 9);
    Command1 = Coloca<QPushButton>(C1Elastic1, "Command1", QStringLiteral("&Salir"), 7200, 770, 1215, 300, 9);
    // The list type is written out because labels and buttons have different pointer types, from
    // which the compiler could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Label3, Command3, Command2, Command1})
        C1Elastic1->SetControlFont(w, QStringLiteral("Arial"), 9);
    setFixedSize(size());

    connect(Command1, &QPushButton::clicked, this, &Form38::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form38::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form38::Command3_Click);

    // All thirty calls are made while the window is being built, before it can be shown; an empty
    // Pitido makes no sound.
    for (int i = 0; i < 30; ++i)
        if (Pitido) Pitido();
}

void Form38::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    raise();  // stays above the other windows (the window is topmost)
}

// Not one of the registry's windows (a new one for each reminder), so it
// keeps the rule of those itself: a fixed dialog border, shown as it was
// when a window manager minimises or maximises it anyway.
void Form38::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    window::RefuseStateNotOffered(this, e);
}

void Form38::Command1_Click() { close(); }

void Form38::Command2_Click() {
    if (window::isBusy(this)) return;
    // The question repeats the date and text on display, and any answer but Yes leaves the
    // reminder alone.
    if (msgbox::MsgBox(QStringLiteral("Está seguro de que desea eliminar el Aviso de fecha ") + Label2->text() +
                           QStringLiteral(" y texto ") + Label3->text() + QStringLiteral(" ?"),
                       msgbox::vbYesNo | msgbox::vbQuestion) != msgbox::vbYes)
        return;
    try {
        {
            // At the end of this block the connection goes first and the guard after it, both
            // before the window closes.
            window::BusyGuard busy(this);
            db::Connection c;
            if (Module1::AbrirBavis(c) == 1) avisos::EliminarAviso(c, Label4->text().toLongLong());
        }
    } catch (const std::exception& e) {
        // After an error the window stays open with its texts, so the deletion can be tried again.
        controles::MuestraError(e);
        return;
    }
    close();
}

void Form38::Command3_Click() {
    if (AbrirAvisos) AbrirAvisos();
    close();
}
