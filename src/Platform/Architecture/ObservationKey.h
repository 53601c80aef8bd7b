#pragma once

#include <string_view>

namespace tw {

// Names one tracked field of an observable state. Keys are compared by identity:
// each field has exactly one key object (made by TW_TRACKED).
class ObservationKey {
public:
    constexpr explicit ObservationKey(std::string_view name) : name_(name) {}
    ObservationKey(const ObservationKey&) = delete;
    ObservationKey& operator=(const ObservationKey&) = delete;

    constexpr std::string_view name() const { return name_; }

    // The key reported when a whole state was replaced by one with another identity.
    static const ObservationKey& wholeState();

private:
    std::string_view name_;
};

} // namespace tw
