#include "App/QtMainExecutor.h"
#include "App/TintwellProgram.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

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

namespace {

TEST(QtMainExecutor, RunsPostedTasksInOrderOnTheEventLoop) {
    int argc = 1;
    char name[] = "tests_app";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    tw::QtMainExecutor executor(&app);
    std::vector<int> order;
    std::thread worker([&] {
        executor.post([&] { order.push_back(1); });
        executor.post([&] { order.push_back(2); });
        executor.post([&] { QApplication::quit(); });
    });
    worker.join();
    EXPECT_TRUE(order.empty()); // nothing runs until the loop does
    QApplication::exec();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

} // namespace
