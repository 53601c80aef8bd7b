#pragma once

#include <optional>
#include <string>

namespace tw::test {

// Sets (or, with no value, unsets) one environment variable and puts the old
// state back on destruction. Tests that use it must not run in parallel threads.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, std::optional<std::string> value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

} // namespace tw::test
