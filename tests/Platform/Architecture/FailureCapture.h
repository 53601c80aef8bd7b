#pragma once

#include "Platform/Architecture/TestFailureReporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Collects TestStore failures so a test can assert that the store failed, and why.
struct FailureCapture {
    std::vector<std::string> messages;

    tw::TestFailureReporter reporter() {
        return [this](const std::string& message, const std::source_location&) { messages.push_back(message); };
    }
    bool contains(const std::string& part) const {
        for (const auto& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
};

