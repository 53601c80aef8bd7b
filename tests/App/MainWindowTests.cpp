#include "App/TintwellApp.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(MainWindow, OpensTitledAndQuitsCleanly) {
    int argc = 1;
    char name[] = "tests_app";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    tw::MainWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle().toStdString(), "Tintwell");
    EXPECT_TRUE(window.isVisible());
    QTimer::singleShot(0, &window, [&] { window.close(); });
    // The last window closing ends the loop, as when the user closes it.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
