#pragma once

#include "Platform/Desktop/KeychainStorage.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tw::test {

// An in-memory keychain that can be switched to fail, and counts its writes.
class FakeKeychain final : public KeychainStorage {
public:
    std::optional<KeychainError> failure; // every call fails with this while set

    std::expected<std::optional<std::string>, KeychainError> string(std::string_view key) override {
        std::lock_guard lock(mutex_);
        if (failure) return std::unexpected(*failure);
        const auto it = items_.find(std::string(key));
        return it == items_.end() ? std::optional<std::string>{} : std::optional<std::string>{it->second};
    }
    std::expected<void, KeychainError> set(std::string_view value, std::string_view key) override {
        std::lock_guard lock(mutex_);
        if (failure) return std::unexpected(*failure);
        ++writes_;
        items_[std::string(key)] = std::string(value);
        return {};
    }
    std::expected<void, KeychainError> remove(std::string_view key) override {
        std::lock_guard lock(mutex_);
        if (failure) return std::unexpected(*failure);
        items_.erase(std::string(key));
        return {};
    }

    int writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    std::optional<std::string> item(const std::string& key) const {
        std::lock_guard lock(mutex_);
        const auto it = items_.find(key);
        return it == items_.end() ? std::nullopt : std::optional<std::string>{it->second};
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> items_;
    int writes_ = 0;
};

} // namespace tw::test
