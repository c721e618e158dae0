#pragma once
// What every window shares: its saved size, the hourglass, modal showing
// and the input box.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace window {

inline constexpr int kTwipsPerPixel = 15;
inline int ToPixels(int twips) { return qRound(twips / double(kTwipsPerPixel)); }
inline int ToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// The window's size kept as NorvaltaPro Opciones/WF<n> and Opciones/HF<n>,
// in twips: -1 when maximised (a minimised window keeps its normal size, and
// so does a maximised one without a maximise box, unless it is one that
// maximises itself and keeps that as -1 all the same).
enum class MaximisedSize { WhenOffered, Always };
void SaveWindowSize(const QWidget* w, int number, MaximisedSize maximised = MaximisedSize::WhenOffered);
// 0 (or nothing saved) leaves the designed size; -1 maximises (not a window
// with a fixed border or without a maximise box); any other width or height
// is applied, each on its own, only when it fits the screen; with Pair,
// both only when both are not 0 and both fit, else neither. A fixed border
// stays fixed at it.
enum class SavedSize { EachSide, Pair };
void ApplyWindowSize(QWidget* w, int number, SavedSize sides = SavedSize::EachSide);
// A window's geometry (its frame not counted) within area: no larger than
// the area leaves room for, frame included, then moved so that its frame
// lies on the area.
QRect WithinArea(const QRect& geometry, const QMargins& frame, const QRect& area);
// w within the available area of its screen (or the area given), cut to it
// where larger (no smaller than its minimum); maximised, minimised and
// full-screen windows are left as they are.
void KeepOnScreen(QWidget* w, const QRect& area = QRect());
// From now on every window is kept on its screen as it is shown, and again
// once the window manager has framed it. Deleting the object ends that.
QObject* KeepWindowsOnScreen();

// A window with a fixed border: the size it has now (or the given size in
// twips), no resizing by its frame, no minimise or maximise box.
void FixedBorder(QWidget* w, int widthTwips = 0, int heightTwips = 0);

// The states w's buttons do not offer: minimised without a minimise box,
// maximised or full screen without a maximise box.
Qt::WindowStates StatesNotOffered(const QWidget* w);
// Called with each event of a window: a change of state that the window
// system made (the user at a button or a menu of the frame, which the
// window manager may offer whatever the window's flags say) into a state
// its buttons do not offer is undone, the window shown as it was. The
// program's own changes are left alone. True when it undoes one. A window
// without a maximise box that shows maximised (its design state) is
// maximised by the window manager as it maps it, and again whenever the
// window manager shows it otherwise, on X11 as the window manager reports it.
bool RefuseStateNotOffered(QWidget* w, const QEvent* e);

// X11: w made transient for the program as a whole (for the root window,
// so for its group): a window manager that keeps such a window above the
// main window and under the window the user raises minimises it alone all
// the same (openbox, xfwm4). Once the window manager has shown that it does
// not keep it so (the main window raised over it, or it kept over the
// window raised: metacity's line), working windows name the main window
// instead, which such a window manager keeps below them and does not
// minimise with them. A window the user minimised names none. Qt names a
// window of a dialog's kind transient for one of its own each time it shows
// it and a plain window for none, so this is said again as it shows.
// Nothing on other window systems; false when nothing was set.
bool TransientForProgram(QWidget* w, const QWidget* mainWindow = nullptr);
// Called with each change of state of a working window the program names:
// one the user minimised alone names no owner while it is minimised, so that
// it stays minimised whatever the window manager brings back with another
// window; brought back, it names the program again, above the others.
void FollowUserMinimise(QWidget* w, const QEvent* e);
// A window the window manager rolled up to its title bar, shown whole.
void Unroll(QWidget* w);
// A window the user chose, brought forward: shown, one minimised back as it
// was (maximised or not), one rolled up shown whole, raised and active.
// Should the window it was chosen from go before the window manager has
// made it active (a dialog that shows its result and closes), it keeps the
// focus all the same.
void BringForward(QWidget* w);

// The program's windows the user sees (shown, not minimised; no popups),
// from the top of the stack down: on X11 as the window manager reports it,
// elsewhere the active one first.
std::vector<QWidget*> ShownWindows();
// The first of them that is not except (nor inside it), or none.
QWidget* TopmostShown(const QWidget* except = nullptr);
// The window a box or a modal window is asked from: the active one when the
// user sees it, else the topmost one shown; none only when none shows.
QWidget* Asker(const QWidget* except = nullptr);
// True while w is shown to be answered: modal, through ShowModal (with or
// without a driver) or a dialog's exec().
bool ToAnswer(const QWidget* w);
// A modeless window opened from another one (the calculator from a field)
// belongs to that one: shown above it, whatever is clicked; named at once
// when it shows already, and the program's once that one is gone.
void SetOpener(QWidget* w, QWidget* opener);
QWidget* OpenerOf(const QWidget* w);

// From now on, for the life of the object returned (a child of the main
// window): every window to answer is owned, as it shows, by the window it
// was asked from when that one shows, else by the topmost window of the
// program, so the window manager keeps it above all of them.
QObject* KeepOwners(QWidget* mainWindow);

// Runs fn (in the event loop, unless context is gone first) once the window
// manager has answered a request it answers in turn, sent now: by then it
// has dealt with all it was asked before, and what it did has reached the
// program. What a window manager reports in several steps (a window and
// those that go down with it, one after another) is judged whole so. At
// once without a window manager that answers such a request.
void AfterWindowManager(QObject* context, std::function<void()> fn);
// True while the program waits for such an answer.
bool AwaitingWindowManager();
// How many such requests were sent and answers acted on so far: a change
// says the program has dealt with the window manager meanwhile.
unsigned long WindowManagerRounds();

// The hourglass while an operation runs. The window it belongs to counts as
// busy until the guard goes; its command handlers begin with
//   if (window::isBusy(this)) return;
class BusyGuard {
public:
    explicit BusyGuard(QWidget* w);
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    QPointer<QWidget> window_;
};
bool isBusy(const QWidget* w);

// Shows w modal and returns when it is closed or hidden by the program (a
// minimise is no end: the window manager's is undone, "show desktop" waits):
// a dialog's result (QDialog::Accepted ...), 0 for other windows. Every modal
// window is shown through here.
int ShowModal(QWidget* w);
// Tests drive modal windows instead: the driver gets the window shown
// (modeless), sets controls and clicks; when it returns, a window still
// showing is hidden and ShowModal returns. An empty driver brings real
// modal showing back. Offscreen without a driver, a modal window is not
// waited for (it would never close): ShowModal warns and returns 0.
using ModalDriver = std::function<void(QWidget*)>;
void setModalDriver(ModalDriver d);

// Waits, with the program's events going on, until a modeless window is
// hidden or closed (minimised is still shown); at once when it is not
// showing. Offscreen without a
// modal driver nothing would ever close it: it returns at once.
void WaitHidden(QWidget* w);

// How many modal showings are running now (nested ones count each).
int ModalDepth();
// Runs fn once no modal showing runs any more and no events are held: at
// once when neither. A window unloaded from inside a modal loop is deleted
// this way, after the handlers that were waiting on that loop have
// returned; one unloaded while events are held, after the event it was
// unloaded in has been delivered.
void WhenNoModal(std::function<void()> fn);

// While one lives, what a user does waits for what the program is telling
// him: no press, click, key or drop reaches any window but a modal one
// shown since (the message that tells him), nor does what the window system
// had queued by the time the last one goes (delivered in the rounds of the
// event loop right after), DoEvents runs nothing, and what
// WhenNoModal is given runs only once the last one has gone and the event
// it lived in has been delivered (a message's own loop runs other events,
// and the window the event is for may be unloaded meanwhile).
class HoldEvents {
public:
    HoldEvents();
    ~HoldEvents();
    HoldEvents(const HoldEvents&) = delete;
    HoldEvents& operator=(const HoldEvents&) = delete;
};
bool EventsHeld();

// Lets the program's queued events run between the steps of a long piece
// of work (its windows repaint); nothing while events are held.
void DoEvents();

// The input box: a prompt, a text field with the default text, "Aceptar",
// "Cancelar" and, when a help file or context is given, "Ayuda" (which opens
// the help without closing the box). Shown through ShowModal, so tests
// answer it with the modal driver.
class InputBoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit InputBoxDialog(QWidget* parent = nullptr);
    QLabel Label1;
    QLineEdit Text1;
    QPushButton Command1;  // "Aceptar"
    QPushButton Command2;  // "Cancelar"
    QPushButton Command3;  // "Ayuda"
    QString helpFile;
    int helpContext = 0;
};
// The typed text, or "" when cancelled. The title defaults to "Norvalta".
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString(),
                 const QString& helpFile = QString(), int helpContext = 0, QWidget* parent = nullptr);

// True when nobody could answer a modal window: an offscreen run (a test)
// without a driver. Modal showing then returns at once instead of hanging.
bool unattended();

}  // namespace window
