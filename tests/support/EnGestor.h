#pragma once
// A judging test that runs under a real window manager, in a copy of the
// test program that the outer tests start (NORVALTA_TEST_EN_GESTORES): the
// program started as it starts, with modal windows shown for real, what the
// window manager reports, and the faults found, all told at the end.

#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "support/ConArranque.h"
#include "support/GestorX11.h"

#include <QApplication>
#include <QStringList>
#include <QScopedPointer>
#include <cstdio>

namespace testsupport {

class EnGestor : public ConArranque {
protected:
    // The program started under the window manager; nothing answers its
    // modal windows but the test.
    void arrancaEnGestor() {
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
        ASSERT_TRUE(gx.conectado());
        ASSERT_TRUE(Hasta([&] { return gx.arrancado(); }, 15000)) << "the window manager did not start";
        // As the program keeps them: no window framed off its screen.
        enPantalla_.reset(window::KeepWindowsOnScreen());
        m_ = arrancar();
        ASSERT_TRUE(m_);
        ASSERT_TRUE(Hasta([&] { return gx.normal(m_); }, 5000)) << "the main window was not taken";
        window::setModalDriver({});
    }

    // Unloads every window but the main one.
    void cierraMenos() {
        for (QWidget* x : forms::loaded())
            if (x != m_ && !forms::unload(x)) forms::discard(x);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    void falla(const QString& x) {
        mal << x;
        std::fprintf(stderr, "%s\n", qPrintable(x));
    }

    // Every fault found, under the window manager's name; the program did
    // not end.
    void juzga() {
        EXPECT_TRUE(mal.isEmpty()) << qEnvironmentVariable("NORVALTA_TEST_WM").toStdString() << ":\n"
                                   << mal.join("\n").toStdString();
        EXPECT_EQ(fines, 0);
    }

    Gestor gx;
    Form1* m_ = nullptr;
    QStringList mal;
    QScopedPointer<QObject> enPantalla_;
};

}  // namespace testsupport

// The outer test: the judging test prueba run under openbox, metacity and
// xfwm4, each on an X server of its own.
#define NORVALTA_TEST_EN_GESTORES(Suite, Name, prueba)                                                        \
    class Suite : public ::testing::TestWithParam<const char*> {};                                             \
    TEST_P(Suite, Name) { testsupport::CorreEnGestor(QString::fromLatin1(GetParam()), QStringLiteral(prueba)); } \
    INSTANTIATE_TEST_SUITE_P(Gestores, Suite, ::testing::Values("openbox", "metacity", "xfwm4"),                \
                             [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); })
