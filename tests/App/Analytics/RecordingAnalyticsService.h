#pragma once

#include "App/Analytics/IAnalyticsService.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tw::test {

// One call a back end received, with the back end's label.
struct ReceivedAnalyticsCall {
    std::string service;
    std::string call; // "configure", "logEvent", "setUserProperty", "setUserId"
    std::string name; // event name, property key or user id
    std::optional<Json> payload;
};

// Calls of every RecordingAnalyticsService sharing it, in the order they came.
struct AnalyticsCallLog {
    std::mutex mutex;
    std::vector<ReceivedAnalyticsCall> calls;

    void add(ReceivedAnalyticsCall call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
};

class RecordingAnalyticsService final : public IAnalyticsService {
public:
    RecordingAnalyticsService(std::string label, std::shared_ptr<AnalyticsCallLog> log)
        : label_(std::move(label)), log_(std::move(log)) {}

    void configure(std::string_view userId) override { log_->add({label_, "configure", std::string(userId), {}}); }
    void logEvent(std::string_view name, const std::optional<Json>& parameters) override {
        log_->add({label_, "logEvent", std::string(name), parameters});
    }
    void setUserProperty(AnalyticsUserProperty property, const std::optional<std::string>& value) override {
        log_->add({label_, "setUserProperty", std::string(key(property)), value ? std::optional<Json>(*value) : std::nullopt});
    }
    void setUserId(std::string_view userId) override { log_->add({label_, "setUserId", std::string(userId), {}}); }

private:
    std::string label_;
    std::shared_ptr<AnalyticsCallLog> log_;
};

} // namespace tw::test
