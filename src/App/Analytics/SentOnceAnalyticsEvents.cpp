#include "App/Analytics/SentOnceAnalyticsEvents.h"

#include <memory>
#include <mutex>

namespace tw {

SentOnceAnalyticsEvents SentOnceAnalyticsEvents::stored(UserDefaults& defaults) {
    UserDefaults* store = &defaults;
    return {
        [store] { return store->stringArray(userDefaultsKey).value_or(std::vector<std::string>{}); },
        [store](const std::vector<std::string>& names) { return store->setStringArray(userDefaultsKey, names); },
    };
}

SentOnceAnalyticsEvents SentOnceAnalyticsEvents::inMemory() {
    struct List {
        std::mutex mutex;
        std::vector<std::string> names;
    };
    auto list = std::make_shared<List>();
    return {
        [list] {
            std::lock_guard lock(list->mutex);
            return list->names;
        },
        [list](const std::vector<std::string>& names) -> std::expected<void, FileError> {
            std::lock_guard lock(list->mutex);
            list->names = names;
            return {};
        },
    };
}

} // namespace tw
