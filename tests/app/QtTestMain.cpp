// GoogleTest's main for tests that need a QApplication. Without a platform
// named in the environment (test discovery runs without ctest's ENV) the
// tests use the offscreen one, so they never need a display.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
