/*
 * Gives a test its own temporary home, through both the environment variable and the shared
 * AppPaths.
 */
#include "Support/TestHome.h"

#include "Platform/Foundation/Bundle.h"

#include <cstdlib>

namespace tw::test {

std::filesystem::path builtResourceRoot() {
    if (const char* bin = std::getenv("TINTWELL_TEST_BIN_DIR"); bin && *bin) return std::filesystem::path(bin) / "resources";
    if (auto exe = Bundle::executablePath()) return exe->parent_path() / "resources";
    return "resources";
}

TestHome::TestHome() : TestHome(builtResourceRoot()) {}

// The folder must exist before the variable and the paths are derived from it, and the old shared
// paths are saved before being replaced.
TestHome::TestHome(std::filesystem::path resourceRoot)
    : directory_("tintwell-home"),
      environment_("TINTWELL_HOME", directory_.path().string()),
      previousShared_(AppPaths::shared()),
      paths_(AppPaths::underRoot(directory_.path(), std::move(resourceRoot))) {
    AppPaths::setShared(paths_);
}

// Runs before the members are destroyed, so the shared paths are restored while the folder still
// exists.
TestHome::~TestHome() { AppPaths::setShared(previousShared_); }

} // namespace tw::test
