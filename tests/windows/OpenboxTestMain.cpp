// The main of the window tests on a real X server: Xvfb with openbox, started
// once for the whole program, with Qt on it. Listing the tests needs no
// server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "OpenboxTestMain.h"
#include "X11TestEnvironment.h"

namespace zelvaret::testing {
std::string displayName;
}  // namespace zelvaret::testing

int main(int argc, char** argv) {
    using namespace zelvaret::x11::testing;
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing |= std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    std::unique_ptr<VirtualDisplay> display;
    if (listing) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
        display = VirtualDisplay::start(WindowManager::Openbox);
        if (!display) {
            std::fprintf(stderr, "could not start Xvfb with openbox\n");
            return 1;
        }
        zelvaret::testing::displayName = display->name();
        ::setenv("DISPLAY", display->name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
