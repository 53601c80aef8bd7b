#pragma once

#include <filesystem>
#include <thread>
#include <vector>

namespace tw::test {
class TestHome;
}

namespace tw::journey {

class Driver;

// Another program handing files to the running one, as `tintwell FILE` started
// a second time does: it queues them in the pending-import store of the test
// home. That happens in this test's own process, not in the launch's, once the
// launch asks for it with `handOver`.
class SecondProcessHandOver {
public:
    SecondProcessHandOver(const test::TestHome& home, std::vector<std::filesystem::path> files);
    SecondProcessHandOver(const SecondProcessHandOver&) = delete;
    SecondProcessHandOver& operator=(const SecondProcessHandOver&) = delete;

    // From inside the launch: asks for the files to be handed over and waits
    // until they are queued; false when not all of them were.
    bool handOver(Driver& driver);

private:
    std::filesystem::path asked_;
    std::filesystem::path done_;
    std::jthread worker_;
};

} // namespace tw::journey
