#include "Common/Utils/Clients/DaySchedule.h"

#include "Common/Utils/Clients/DocumentText.h"

namespace tw {

DateComponents DaySchedule::timeComponents() const {
    const auto pieces = nonEmptyPieces(time, ':');
    if (pieces.size() == 2) {
        const auto hour = parseWholeNumber(pieces[0]);
        const auto minute = parseWholeNumber(pieces[1]);
        if (hour && minute) return {.weekday = {}, .hour = *hour, .minute = *minute};
    }
    return {.weekday = {}, .hour = 0, .minute = 0};
}

} // namespace tw
