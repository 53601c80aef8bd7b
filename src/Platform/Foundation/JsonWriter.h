#pragma once

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Foundation/UUID.h"

#include <string>

namespace tw::json {

// Documents are written pretty-printed (two-space indent). Text that is not
// valid UTF-8 is written with replacement characters instead of failing.
std::string writePretty(const Json& value);
// One line, no indentation: for JSON-lines logs.
std::string writeCompact(const Json& value);

// Upper-case canonical form.
Json fromUUID(const UUID& id);
// Milliseconds since 1970; a whole number of milliseconds is written as an integer.
Json fromDateMillisecondsSince1970(Date date);
Json fromDateSecondsSince2001(Date date);

} // namespace tw::json
