#include "platform/inputs.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs with an offscreen application so windows can be built.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The program's own rules for every box.
    inputs::ShowTextsFromStart(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
