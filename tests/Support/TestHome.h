#pragma once

#include "Platform/Foundation/AppPaths.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TemporaryDirectory.h"

#include <filesystem>

namespace tw::test {

// A sandboxed TINTWELL_HOME: a temporary root, the environment variable
// pointing at it and AppPaths::shared() set to its layout, all undone on
// destruction. The resource root defaults to the bundle beside the test binary.
class TestHome {
public:
    TestHome();
    explicit TestHome(std::filesystem::path resourceRoot);
    ~TestHome();

    const std::filesystem::path& root() const { return directory_.path(); }
    const AppPaths& paths() const { return paths_; }

private:
    TemporaryDirectory directory_;
    ScopedEnvironment environment_;
    AppPaths previousShared_;
    AppPaths paths_;
};

// <test binary folder>/resources, where the build copies the bundle.
std::filesystem::path builtResourceRoot();

} // namespace tw::test
