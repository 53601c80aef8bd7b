#include "Common/Utils/Clients/NotificationSettings.h"

namespace tw {

bool QuietHours::isQuiet(std::int64_t hour) const {
    if (startTime < endTime) return startTime <= hour && hour < endTime;
    if (startTime > endTime) return hour >= startTime || hour < endTime;
    return true;
}

} // namespace tw
