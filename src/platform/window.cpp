#include "platform/window.h"

#include "platform/help.h"
#include "platform/settings.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <vector>

namespace window {

namespace {

const char* const kApp = "NorvaltaPro";
const char* const kBusy = "norvaltaBusy";

ModalDriver driver;
int modalDepth = 0;
std::vector<std::function<void()>> afterModal;

// Counts one modal showing; the last one to end runs what waited for it.
struct ModalScope {
    ModalScope() { ++modalDepth; }
    ~ModalScope() {
        if (--modalDepth > 0) return;
        auto pending = std::move(afterModal);
        afterModal.clear();
        for (auto& fn : pending) fn();
    }
};

QString key(const char* prefix, int number) { return QString::fromLatin1(prefix) + QString::number(number); }

int readInt(const QString& k) {
    bool ok = false;
    const int v = settings::GetSetting(kApp, "Opciones", k, "0").trimmed().toInt(&ok);
    return ok ? v : 0;
}

QRect screenArea(const QWidget* w) {
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
}

// Quits a local event loop when the watched window is hidden or closed.
class HideWatch : public QObject {
public:
    HideWatch(QWidget* w, QEventLoop* loop) : loop_(loop) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) loop_->quit();
        return false;
    }

private:
    QEventLoop* loop_;
};

// The window a modal one is opened from keeps it: the window manager holds
// a window above the one it belongs to and brings that one forward with it,
// so the opener never drops behind the main window while the modal one
// shows, and it has the focus back when the modal one is gone.
class Opener {
public:
    explicit Opener(QWidget* w) : w_(w) {
        QWidget* a = QApplication::activeWindow();
        if (!a || a == w || !a->isVisible() || !w->isWindow()) return;
        opener_ = a;
        w->winId();
        QWindow* h = w->windowHandle();
        QWindow* o = a->windowHandle();
        if (!h || !o || h->transientParent() == o) return;
        for (QWindow* t = o; t; t = t->transientParent())
            if (t == h) return;  // the opener belongs to it already
        before_ = h->transientParent();
        h->setTransientParent(o);
        set_ = true;
    }
    ~Opener() {
        if (set_ && w_)
            if (QWindow* h = w_->windowHandle()) h->setTransientParent(before_);
        if (!opener_ || !opener_->isVisible()) return;
        QWidget* m = QApplication::activeModalWidget();
        if (m && m != opener_ && !m->isAncestorOf(opener_)) return;
        opener_->raise();
        opener_->activateWindow();
    }
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;

private:
    QPointer<QWidget> w_;
    QPointer<QWidget> opener_;
    QPointer<QWindow> before_;
    bool set_ = false;
};

}  // namespace

void SaveWindowSize(const QWidget* w, int number) {
    if (!w) return;
    QString wf, hf;
    if (w->isMaximized()) {
        wf = hf = "-1";
    } else {
        const QSize s = w->isMinimized() ? w->normalGeometry().size() : w->size();
        wf = QString::number(ToTwips(s.width()));
        hf = QString::number(ToTwips(s.height()));
    }
    settings::SaveSetting(kApp, "Opciones", key("WF", number), wf);
    settings::SaveSetting(kApp, "Opciones", key("HF", number), hf);
}

void ApplyWindowSize(QWidget* w, int number) {
    if (!w) return;
    // A fixed border only keeps the user from dragging the size: the saved
    // one still applies, and stays fixed. Having no maximise box, it is
    // never maximised.
    const bool fixed = w->minimumSize() == w->maximumSize();
    const int wf = readInt(key("WF", number));
    const int hf = readInt(key("HF", number));
    if (wf == -1 || hf == -1) {
        if (!fixed) w->setWindowState(w->windowState() | Qt::WindowMaximized);
        return;
    }
    const QRect area = screenArea(w);
    QSize s = w->size();
    if (wf > 0 && ToPixels(wf) <= area.width()) s.setWidth(ToPixels(wf));
    if (hf > 0 && ToPixels(hf) <= area.height()) s.setHeight(ToPixels(hf));
    if (s == w->size()) return;
    if (fixed) w->setFixedSize(s);
    else w->resize(s);
}

void FixedBorder(QWidget* w, int widthTwips, int heightTwips) {
    if (!w) return;
    if (widthTwips > 0 && heightTwips > 0) w->resize(ToPixels(widthTwips), ToPixels(heightTwips));
    Qt::WindowFlags f = w->windowFlags();
    const bool closes = !(f & Qt::CustomizeWindowHint) || (f & Qt::WindowCloseButtonHint);
    f &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowFullscreenButtonHint);
    f |= Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (closes) f |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    w->setWindowFlags(f);
    w->setFixedSize(w->size());
}

BusyGuard::BusyGuard(QWidget* w) : window_(w ? w->window() : nullptr) {
    if (window_) window_->setProperty(kBusy, window_->property(kBusy).toInt() + 1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyGuard::~BusyGuard() {
    QApplication::restoreOverrideCursor();
    if (window_) window_->setProperty(kBusy, std::max(0, window_->property(kBusy).toInt() - 1));
}

bool isBusy(const QWidget* w) { return w && w->window()->property(kBusy).toInt() > 0; }

void setModalDriver(ModalDriver d) { driver = std::move(d); }

int ModalDepth() { return modalDepth; }

void WhenNoModal(std::function<void()> fn) {
    if (modalDepth == 0) fn();
    else afterModal.push_back(std::move(fn));
}

int ShowModal(QWidget* w) {
    if (!w) return 0;
    ModalScope scope;
    QPointer<QWidget> p(w);
    Opener opener(w);
    auto* dlg = qobject_cast<QDialog*>(w);
    if (driver) {
        if (dlg) dlg->setResult(0);
        w->show();
        ModalDriver d = driver;  // the driver may replace itself
        d(w);
        if (!p) return 0;
        if (p->isVisible()) p->hide();
        return dlg ? dlg->result() : 0;
    }
    if (unattended()) {
        qWarning("Modal window without a driver: %s", qPrintable(w->objectName()));
        return 0;
    }
    if (dlg) return dlg->exec();
    const Qt::WindowModality before = w->windowModality();
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatch watch(w, &loop);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    if (w->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (p) {
        p->removeEventFilter(&watch);
        p->setWindowModality(before);
    }
    return 0;
}

void WaitHidden(QWidget* w) {
    if (!w || !w->isVisible() || unattended()) return;
    QPointer<QWidget> p(w);
    QEventLoop loop;
    HideWatch watch(w, &loop);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    if (p) p->removeEventFilter(&watch);
}

InputBoxDialog::InputBoxDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Norvalta");
    Label1.setWordWrap(true);
    Label1.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Command1.setText("Aceptar");
    Command2.setText("Cancelar");
    Command3.setText("Ay&uda");
    Command1.setDefault(true);
    Command3.hide();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(&Command1);
    buttons->addWidget(&Command2);
    buttons->addWidget(&Command3);
    buttons->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(&Label1, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(&Text1, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    Label1.setMinimumSize(ToPixels(4500), ToPixels(900));
    connect(&Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(&Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(&Command3, &QPushButton::clicked, this, [this] { help::ShowHelp(helpFile, helpContext); });
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, const QString& helpFile,
                 int helpContext, QWidget* parent) {
    InputBoxDialog box(parent);
    if (!title.isEmpty()) box.setWindowTitle(title);
    box.Label1.setText(prompt);
    box.Text1.setText(defaultText);
    box.Text1.selectAll();
    box.helpFile = helpFile;
    box.helpContext = helpContext;
    box.Command3.setVisible(!helpFile.isEmpty() || helpContext != 0);
    box.Text1.setFocus();
    return ShowModal(&box) == QDialog::Accepted ? box.Text1.text() : QString();
}

bool unattended() { return !driver && QGuiApplication::platformName() == u"offscreen"; }

}  // namespace window
