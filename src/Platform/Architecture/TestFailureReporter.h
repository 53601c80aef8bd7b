#pragma once

// Where TestStore failures go. Test code installs a reporter that fails the
// running test (with GoogleTest: ADD_FAILURE_AT(location.file_name(), location.line()) << message);
// without one a failure throws TestStoreFailure, which a test framework reports
// as an unexpected exception.

#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>

namespace tw {

class TestStoreFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TestFailureReporter = std::function<void(const std::string& message, const std::source_location& location)>;

// The reporter TestStores use unless they are given their own (empty restores the default).
void setDefaultTestFailureReporter(TestFailureReporter reporter);
TestFailureReporter defaultTestFailureReporter();

} // namespace tw
