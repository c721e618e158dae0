#include "platform/inputs.h"

#include <QApplication>
#include <QFileInfo>
#include <QStorageInfo>
#include <gtest/gtest.h>

namespace {

// Each test's folders on a memory file system where the machine has one
// with room to spare (NORVALTA_TEST_TMPDIR names another): a test writes and
// syncs thousands of small files, and on a disk that other work shares each
// sync waits far longer than the test itself runs. A test takes some tens of
// megabytes at most; a small one (a container's) is left alone.
void TemporalesEnMemoria() {
    QByteArray dir = qgetenv("NORVALTA_TEST_TMPDIR");
    if (dir.isEmpty()) {
        const QString memoria = QStringLiteral("/dev/shm");
        const QFileInfo info(memoria);
        constexpr qint64 kHolgura = qint64(1) << 30;
        if (info.isDir() && info.isWritable() && QStorageInfo(memoria).bytesAvailable() >= kHolgura)
            dir = memoria.toLocal8Bit();
    }
    if (!dir.isEmpty()) qputenv("TMPDIR", dir);
}

}  // namespace

// Every test program runs with an offscreen application so windows can be built.
int main(int argc, char** argv) {
    TemporalesEnMemoria();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The program's own rules for every box.
    inputs::ShowTextsFromStart(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
