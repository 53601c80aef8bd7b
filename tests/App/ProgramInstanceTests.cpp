#include "App/ProgramInstance.h"

#include "Support/TemporaryDirectory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <gtest/gtest.h>

#include <atomic>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tw {
namespace {

class ProgramInstanceTest : public ::testing::Test {
protected:
    static AppPaths home(const test::TemporaryDirectory& root) { return AppPaths::underRoot(root.path(), root / "res"); }

    // Runs the event loop, where the holder answers, until `done` or 10 s.
    static void runUntil(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    int argc = 1;
    char name[16] = "tests_app";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    test::TemporaryDirectory root{"tintwell-instance"};
    test::TemporaryDirectory other{"tintwell-instance"};
};

TEST_F(ProgramInstanceTest, OneProgramHoldsAHomeAndASecondLaunchHandsItsArgumentsOver) {
    auto holder = ProgramInstance::claim(home(root));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(ProgramInstance::claim(home(root)), nullptr) << "a second program opened the same stores";
    // Another home is another program's.
    auto elsewhere = ProgramInstance::claim(home(other));
    EXPECT_NE(elsewhere, nullptr);
    EXPECT_NE(ProgramInstance::serverName(home(root)), ProgramInstance::serverName(home(other)));

    std::vector<std::vector<std::string>> received;
    holder->onHandOver([&](std::vector<std::string> arguments) { received.push_back(std::move(arguments)); });
    std::atomic<int> answered{-1};
    // The second launch blocks while it waits for the answer, as its own process would.
    std::thread second([&] {
        answered = ProgramInstance::handOver(home(root), {"/home/me/Trip ünïcode.mov", "tintwell://import"}) ? 1 : 0;
    });
    runUntil([&] { return answered >= 0; });
    second.join();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/home/me/Trip ünïcode.mov", "tintwell://import"}}));

    // Once the holder goes, the next launch takes the stores, and nobody answers a hand-over.
    holder.reset();
    EXPECT_FALSE(ProgramInstance::handOver(home(root), {"x"}, std::chrono::milliseconds(300)));
    EXPECT_NE(ProgramInstance::claim(home(root)), nullptr);
}

TEST_F(ProgramInstanceTest, TheLockOfAProgramThatDiedIsTakenOver) {
    ASSERT_TRUE(home(root).ensureFolder(AppFolder::applicationSupport));
    const QString lockFile = ProgramInstance::lockFile(home(root));
    // A program killed while it ran leaves its lock file behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(lockFile);
        const bool locked = lock.tryLock(0);
        _exit(locked ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(lockFile));
    EXPECT_NE(ProgramInstance::claim(home(root)), nullptr);
}

} // namespace
} // namespace tw
