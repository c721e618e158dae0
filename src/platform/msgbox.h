#pragma once
// Message boxes, titled "Norvalta" (or the title a program sets). Styles and results keep the
// classic numbering so that the texts of the program read as they always have.

#include <QString>
#include <functional>

namespace msgbox {

enum Style : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbMsgBoxHelpButton = 16384,
};

enum Result : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Shows the box and returns the button pressed. The Help button (when asked
// for) opens the help file at the context without closing the box; an empty
// help file means the program's main help file.
int MsgBox(const QString& text, int style = vbOKOnly, int helpContext = 0, const QString& helpFile = QString());

// What a box showed, for the test answerer.
struct Shown {
    QString text;
    int style = 0;
    int helpContext = 0;
    QString helpFile;
    QString title;
};

// The title of every box from now on; the updater program has its own.
void setTitle(const QString& title);
QString title();

// Tests install an answerer that records each box and returns its answer;
// an empty function brings the real boxes back.
using Answerer = std::function<int(const Shown&)>;
void setAnswerer(Answerer a);

// Without an answerer, an offscreen run (a test) takes each box's default
// button instead of waiting for a click that never comes. The tests of the
// box itself ask for the real box.
void showBoxesOffscreen(bool show);

}  // namespace msgbox
