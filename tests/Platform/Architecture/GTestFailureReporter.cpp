#include "Platform/Architecture/TestFailureReporter.h"

#include <gtest/gtest.h>

namespace {

// Every TestStore in these tests that is not given its own reporter fails the running test.
const bool installed = [] {
    tw::setDefaultTestFailureReporter([](const std::string& message, const std::source_location& at) {
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << message;
    });
    return true;
}();

} // namespace
