/*
 * Changes one environment variable for an object's lifetime, so objects for the same variable must
 * end in reverse order.
 */
#include "Support/ScopedEnvironment.h"

#include <cstdlib>

namespace tw::test {

namespace {

void apply(const std::string& name, const std::optional<std::string>& value) {
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
}

} // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // Copied because setenv may invalidate getenv's pointer. An unset variable leaves previous_
    // empty, so the destructor unsets it again.
    if (const char* old = std::getenv(name_.c_str())) previous_ = std::string(old);
    apply(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() { apply(name_, previous_); }

} // namespace tw::test
