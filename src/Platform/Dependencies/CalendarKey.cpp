#include "Platform/Dependencies/CalendarKey.h"

#include <cmath>
#include <ctime>

namespace tw {

Calendar Calendar::current() {
    return {[](Date date) {
        const auto seconds = static_cast<std::time_t>(std::floor(date.secondsSince1970()));
        std::tm parts{};
        if (::localtime_r(&seconds, &parts) == nullptr) return std::int32_t{0};
        return static_cast<std::int32_t>(parts.tm_gmtoff);
    }};
}

} // namespace tw
