#include "journal/Form57.h"
#include "journal/Form59.h"
#include "journal/Form61.h"

#include "platform/elastic.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "support/TamanoGuardado.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Periodicidad : ::testing::Test {
    QTemporaryDir dir;
    QString before;
    void SetUp() override {
        before = settings::storeFolder();
        settings::setStoreFolder(dir.path());
    }
    void TearDown() override { settings::setStoreFolder(before); }
};

// The dialog cannot be dragged to another size, yet it opens at the size it
// saved whenever that size is not 0 and fits the screen, the width and the
// height together or neither, keeps it fixed and centred, and saves back
// the size it opened at.
TEST_F(Periodicidad, OpensAtItsSavedSizeWhenItFitsAndAtItsDesignedSizeOtherwise) {
    const QSize designed(window::ToPixels(5760), window::ToPixels(3720));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString ancho = QString::number(window::ToTwips(area.width() + 1));
    const QString alto = QString::number(window::ToTwips(area.height() + 1));
    const struct {
        QString wf, hf;
        QSize size;
    } casos[] = {
        {"6000", "4500", {400, 300}},
        {ancho, alto, designed},
        {"6000", alto, designed},
        {ancho, "4500", designed},
        {"6000", "0", designed},
        {"0", "4500", designed},
        {"0", "0", designed},
        {"-1", "-1", designed},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE((k.wf + " x " + k.hf).toStdString());
        settings::SaveSetting("NorvaltaPro", "Opciones", "WF59", k.wf);
        settings::SaveSetting("NorvaltaPro", "Opciones", "HF59", k.hf);
        Form59 d;
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.size(), k.size);
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        EXPECT_FALSE(d.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(d.C1Elastic1->size(), k.size);  // the controls scale with it
        EXPECT_LE((d.frameGeometry().center() - area.center()).manhattanLength(), 6);
        d.Command2_Click();
        EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Opciones", "WF59"), QString::number(window::ToTwips(k.size.width())));
        EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Opciones", "HF59"), QString::number(window::ToTwips(k.size.height())));
    }
}

// The search window and the confirmation of a due periodic entry keep their
// size as one pair too.
TEST_F(Periodicidad, TheSearchAndTheDueEntryConfirmationTakeTheSavedPairOrNothing) {
    testsupport::TomaElParONada(57, [] { return Form57().size(); });
    testsupport::TomaElParONada(61, [] { return Form61().size(); });
}

}  // namespace
