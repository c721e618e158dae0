#include "platform/msgbox.h"

#include "platform/help.h"
#include "platform/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace msgbox {

namespace {

Answerer& answerer() {
    static Answerer a;
    return a;
}

QString& boxTitle() {
    static QString t = QStringLiteral("Norvalta");
    return t;
}

bool& boxesOffscreen() {
    static bool show = false;
    return show;
}

struct Button {
    QMessageBox::StandardButton standard;
    const char* text;
    int result;
};

// The buttons of each style, in the order they are shown.
std::vector<Button> buttonsOf(int style) {
    const Button ok{QMessageBox::Ok, "Aceptar", vbOK};
    const Button cancel{QMessageBox::Cancel, "Cancelar", vbCancel};
    const Button yes{QMessageBox::Yes, "&Sí", vbYes};
    const Button no{QMessageBox::No, "&No", vbNo};
    switch (style & 7) {
    case vbOKCancel: return {ok, cancel};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, "&Anular", vbAbort},
                {QMessageBox::Retry, "&Reintentar", vbRetry},
                {QMessageBox::Ignore, "&Omitir", vbIgnore}};
    case vbYesNoCancel: return {yes, no, cancel};
    case vbYesNo: return {yes, no};
    case vbRetryCancel: return {{QMessageBox::Retry, "&Reintentar", vbRetry}, cancel};
    default: return {ok};
    }
}

int defaultIndex(int style, size_t count) {
    const int i = (style & 0x300) >> 8;
    return i < int(count) ? i : 0;
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

void setAnswerer(Answerer a) {
    answerer() = std::move(a);
}

void setTitle(const QString& title) { boxTitle() = title; }

QString title() { return boxTitle(); }

void showBoxesOffscreen(bool show) {
    boxesOffscreen() = show;
}

int MsgBox(const QString& text, int style, int helpContext, const QString& helpFile) {
    const std::vector<Button> buttons = buttonsOf(style);
    const int def = defaultIndex(style, buttons.size());
    if (answerer())
        return answerer()(Shown{text, style, helpContext, helpFile, boxTitle()});
    // A box nobody can answer (a test run without an answerer) must not hang
    // the run: it takes the default button and says so.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        (QGuiApplication::platformName() == u"offscreen" && !boxesOffscreen())) {
        qWarning("MsgBox without an answerer: %s", qPrintable(text));
        return buttons[size_t(def)].result;
    }

    // Asked from the active window, or the topmost one shown when none is
    // (right after another box closed): never from none.
    QMessageBox box(window::Asker());
    // A fixed box: a title and a close box, never minimise or maximise.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
    box.setWindowTitle(boxTitle());
    box.setText(text);
    box.setIcon(iconOf(style));
    std::vector<QPushButton*> shown;
    for (const Button& b : buttons) {
        QPushButton* p = box.addButton(b.standard);
        p->setText(QString::fromUtf8(b.text));
        shown.push_back(p);
    }
    QPushButton* helpButton = nullptr;
    if (style & vbMsgBoxHelpButton) {
        helpButton = box.addButton(QMessageBox::Help);
        helpButton->setText(QStringLiteral("Ay&uda"));
    }
    box.setDefaultButton(shown[size_t(def)]);
    // The Help button opens the help and leaves the question standing.
    for (;;) {
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (helpButton && clicked == helpButton) {
            help::ShowHelp(helpFile, helpContext);
            continue;
        }
        for (size_t i = 0; i < shown.size(); ++i)
            if (clicked == shown[i])
                return buttons[i].result;
        // Closed without a button: the box's cancel, or its only button.
        for (int wanted : {int(vbCancel), int(vbNo)})
            for (const Button& b : buttons)
                if (b.result == wanted)
                    return b.result;
        return buttons.front().result;
    }
}

}  // namespace msgbox
