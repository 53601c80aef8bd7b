#include "Platform/Foundation/JsonWriter.h"

#include "Platform/Foundation/Json.h"

#include <cmath>
#include <limits>

namespace tw::json {

std::string writePretty(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

std::string writeCompact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json fromUUID(const UUID& id) { return id.uuidString(); }

Json fromDateMillisecondsSince1970(Date date) {
    const double exact = date.millisecondsSince1970();
    // Dates are held as seconds since 2001, so converting back to 1970 picks up
    // binary noise far below a microsecond; rounding to whole microseconds keeps
    // an instant read from a document written back the same. Near the end of the
    // double range the rounding itself would overflow, and JSON has no infinity.
    const double rounded = std::round(exact * 1000.0) / 1000.0;
    const double ms = std::isfinite(rounded) ? rounded
                      : std::isfinite(exact) ? exact
                                             : std::copysign(std::numeric_limits<double>::max(), exact);
    // Whole milliseconds read better as integers; the readers accept both. Only
    // values of exact integer doubles are converted, so the cast is always in range.
    constexpr double kLimit = 9007199254740992.0; // 2^53: integers beyond this are not exact doubles
    if (ms == std::trunc(ms) && std::fabs(ms) < kLimit) return static_cast<std::int64_t>(ms);
    return ms;
}

Json fromDateSecondsSince2001(Date date) { return date.secondsSinceReferenceDate; }

} // namespace tw::json
