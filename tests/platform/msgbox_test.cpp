/*
 * Exercises message boxes and the help viewer by two routes: an answerer callback or the default
 * button settles the box without showing it, or a real QMessageBox is shown and clicked. MsgBox
 * returns only once it has an answer, so the real-box tests queue their steps before calling it,
 * and a timer hands the visible box to the next step while the call waits. The answerer, help
 * opener, offscreen switch and program folder are set through free functions and outlive a test,
 * so each is put back afterwards.
 */
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace {

using namespace msgbox;

TEST(MsgBox, AnswererSeesTheBoxAndAnswers) {
    std::vector<Shown> seen;
    setAnswerer([&](const Shown& s) {
        seen.push_back(s);
        return vbNo;
    });
    EXPECT_EQ(MsgBox("¿Seguro?", vbYesNo + vbQuestion + vbDefaultButton2 + vbMsgBoxHelpButton, 1340, "Norval Emp.chm"),
              vbNo);
    // The answerer refers to the local vector, so it must be gone before the test returns.
    setAnswerer({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "¿Seguro?");
    EXPECT_EQ(seen[0].style, vbYesNo + vbQuestion + vbDefaultButton2 + vbMsgBoxHelpButton);
    EXPECT_EQ(seen[0].helpContext, 1340);
    EXPECT_EQ(seen[0].helpFile, "Norval Emp.chm");
}

TEST(MsgBox, UnansweredOffscreenBoxTakesItsDefaultButton) {
    const struct {
        int style;
        int result;
    } cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel + vbDefaultButton2, vbCancel},
        {vbYesNo + vbQuestion, vbYes},
        {vbYesNo + vbQuestion + vbDefaultButton2, vbNo},
        {vbYesNoCancel + vbDefaultButton3, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbRetryCancel, vbRetry},
        {vbYesNo + vbDefaultButton3, vbYes},  // no third button: the first
    };
    // With no answerer installed, the style alone decides: vbYesNoCancel + vbDefaultButton3 picks
    // the third button, so vbCancel comes back.
    for (const auto& c : cases)
        EXPECT_EQ(MsgBox("x", c.style), c.result) << c.style;
}

// Drives the real boxes: each step acts on the box that is showing.
struct RealBoxTest : ::testing::Test {
    QTemporaryDir dir;
    std::deque<std::function<void(QMessageBox*)>> steps;
    QTimer timer;
    void SetUp() override {
        // Without this, boxes would take their default button and no step would run.
        showBoxesOffscreen(true);
        paths::setProgramFolder(dir.path());
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A tick with no visible box or no queued step does nothing, so a box needs a step
            // that closes it.
            if (box && box->isVisible() && !steps.empty()) {
                auto step = steps.front();
                // Removed before it runs, so a tick arriving during the step finds the next one.
                steps.pop_front();
                step(box);
            }
        });
        timer.start();
    }
    void TearDown() override {
        showBoxesOffscreen(false);
        paths::setProgramFolder(QString());
        help::setOpener({});
        setAnswerer({});
    }
    // Matches the whole label, "&" mnemonic included; null means the box lacks that button.
    static QPushButton* buttonText(QMessageBox* box, const QString& text) {
        for (QAbstractButton* b : box->buttons())
            if (b->text() == text)
                return qobject_cast<QPushButton*>(b);
        return nullptr;
    }
};

TEST_F(RealBoxTest, TitleButtonsIconAndDefault) {
    steps.push_back([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Norvalta");
        EXPECT_EQ(box->text(), "¿Desea eliminar?");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        ASSERT_NE(buttonText(box, "&Sí"), nullptr);
        ASSERT_NE(buttonText(box, "&No"), nullptr);
        EXPECT_EQ(box->defaultButton(), buttonText(box, "&No"));
        EXPECT_EQ(buttonText(box, "Ay&uda"), nullptr);
        // Clicks the button that is not the default, so vbYes can only come from the click.
        buttonText(box, "&Sí")->click();
    });
    EXPECT_EQ(MsgBox("¿Desea eliminar?", vbYesNo + vbQuestion + vbDefaultButton2), vbYes);
    EXPECT_TRUE(steps.empty());
}

TEST_F(RealBoxTest, HelpButtonOpensHelpAndTheBoxStays) {
    // An empty file is enough, since the opener below replaces the real viewer.
    QFile f(dir.filePath("Norval Pro.chm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    std::vector<std::pair<QString, int>> opened;
    help::setOpener([&](const QString& path, int context) {
        opened.emplace_back(path, context);
        return true;
    });
    steps.push_back([](QMessageBox* box) { buttonText(box, "Ay&uda")->click(); });
    // Runs on a later tick against the same box, which shows that Help did not close it.
    steps.push_back([&](QMessageBox* box) {
        EXPECT_EQ(opened.size(), 1u);
        EXPECT_EQ(box->text(), "¿Compactar?");
        buttonText(box, "&No")->click();
    });
    EXPECT_EQ(MsgBox("¿Compactar?", vbYesNo + vbQuestion + vbMsgBoxHelpButton, 1340), vbNo);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, dir.filePath("Norval Pro.chm"));
    EXPECT_EQ(opened[0].second, 1340);
}

TEST_F(RealBoxTest, HelpFileMissingOrNotOpenedIsSaid) {
    std::vector<QString> said;
    setAnswerer([&](const Shown& s) {
        said.push_back(s.text);
        return vbOK;
    });
    bool called = false;
    // Records the call, then returns false to play a viewer that fails to open.
    help::setOpener([&](const QString&, int) { return called = true, false; });
    help::ShowHelp("Norval Emp.chm", 1650);
    help::ShowHelp("../Norval Pro.chm", 1);
    EXPECT_FALSE(called);
    QFile f(dir.filePath("Norval Emp.chm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The file exists now, so the opener is reached and its false yields the third, different
    // notice.
    help::ShowHelp("Norval Emp.chm", 1650);
    EXPECT_TRUE(called);
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0], "No se encuentra el archivo de ayuda Norval Emp.chm.");
    EXPECT_EQ(said[1], "No se encuentra el archivo de ayuda ../Norval Pro.chm.");
    EXPECT_EQ(said[2], "No se pudo abrir el archivo de ayuda Norval Emp.chm.");
}

}  // namespace
