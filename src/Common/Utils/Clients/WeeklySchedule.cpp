#include "Common/Utils/Clients/WeeklySchedule.h"

namespace tw {

std::vector<std::pair<std::int64_t, DaySchedule>> WeeklySchedule::enabledDays() const {
    const std::pair<std::int64_t, const DaySchedule*> days[] = {{2, &monday},   {3, &tuesday}, {4, &wednesday},
                                                                {5, &thursday}, {6, &friday},  {7, &saturday},
                                                                {1, &sunday}};
    std::vector<std::pair<std::int64_t, DaySchedule>> enabled;
    for (const auto& [weekday, day] : days)
        if (day->enabled) enabled.emplace_back(weekday, *day);
    return enabled;
}

} // namespace tw
