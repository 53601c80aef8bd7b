#pragma once

#include "Platform/Foundation/FileError.h"
#include "Platform/Foundation/UserDefaults.h"

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The names of the events Analytics::reportOnce has sent, kept for the life of
// the install. The dependency `sentOnceAnalyticsEvents`: live the standard user
// defaults under "sentOnceAnalyticsEvents"; in tests and previews a list in
// memory of its own, so neither reads nor grows the user's list.
struct SentOnceAnalyticsEvents {
    static constexpr std::string_view userDefaultsKey = "sentOnceAnalyticsEvents";

    // The stored names; none when nothing (or something other than a list of texts) is stored.
    std::function<std::vector<std::string>()> names;
    std::function<std::expected<void, FileError>(const std::vector<std::string>&)> store;

    // Over `defaults`, which must outlive the value.
    static SentOnceAnalyticsEvents stored(UserDefaults& defaults);
    static SentOnceAnalyticsEvents inMemory();
};

struct SentOnceAnalyticsEventsKey {
    using Value = SentOnceAnalyticsEvents;
    static constexpr std::string_view name = "sentOnceAnalyticsEvents";
    static Value liveValue() { return SentOnceAnalyticsEvents::stored(UserDefaults::standard()); }
    static Value testValue() { return SentOnceAnalyticsEvents::inMemory(); }
    static Value previewValue() { return SentOnceAnalyticsEvents::inMemory(); }
};

} // namespace tw
