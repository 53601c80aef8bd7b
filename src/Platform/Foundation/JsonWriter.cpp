#include "Platform/Foundation/JsonWriter.h"

#include <cmath>

namespace tw::json {

std::string writePretty(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

std::string writeCompact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json fromUUID(const UUID& id) { return id.uuidString(); }

Json fromDateMillisecondsSince1970(Date date) {
    // Dates are held as seconds since 2001, so converting back to 1970 picks up
    // binary noise far below a microsecond; rounding to whole microseconds keeps
    // an instant read from a document written back the same.
    const double ms = std::round(date.millisecondsSince1970() * 1000.0) / 1000.0;
    // Whole milliseconds read better as integers; the readers accept both.
    constexpr double kLimit = 9007199254740992.0; // 2^53: integers beyond this are not exact doubles
    if (std::isfinite(ms) && ms == std::trunc(ms) && std::fabs(ms) < kLimit) return static_cast<std::int64_t>(ms);
    return ms;
}

Json fromDateSecondsSince2001(Date date) { return date.secondsSinceReferenceDate; }

} // namespace tw::json
