#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

namespace tw::test {
class TestHome;
}

namespace tw::journey {

class Driver;

// `tintwell FILE...` started a second time while the program runs, as a person
// does from a terminal or the desktop's "Open With": the program's own
// executable, over the same test home, in a process of its own.
class SecondProcessHandOver {
public:
    SecondProcessHandOver(const test::TestHome& home, std::vector<std::filesystem::path> files);

    // From inside a launch: starts the second program and runs the launch's
    // event loop until it ends; true when it ended by itself within `timeout`
    // and reported success, as a hand-over does.
    bool handOver(Driver& driver, std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // How long the second program ran; its exit code (none when it did not end by itself).
    std::chrono::milliseconds ranFor() const { return ranFor_; }
    std::optional<int> exitCode() const { return exitCode_; }

private:
    std::vector<std::filesystem::path> files_;
    std::chrono::milliseconds ranFor_{0};
    std::optional<int> exitCode_;
};

} // namespace tw::journey
