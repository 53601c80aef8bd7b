#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tw {

// Thrown when a test resolves a dependency that has no test value and was not
// overridden: the test must say what the dependency does.
class UnimplementedDependencyError : public std::logic_error {
public:
    explicit UnimplementedDependencyError(std::string_view key)
        : std::logic_error("Unimplemented dependency \"" + std::string(key) +
                           "\": it has no test value; override it for this test"),
          key_(key) {}
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

} // namespace tw
