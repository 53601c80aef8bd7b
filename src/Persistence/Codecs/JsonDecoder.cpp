/*
 * Parses stored bytes as JSON by viewing them in place as text, and reads dates in the unit set by
 * dateDecodingStrategy, which must match the writer's.
 */
#include "Persistence/Codecs/JsonDecoder.h"

#include "Platform/Foundation/Json.h"

#include <string_view>

namespace tw {

json::Result<Date> JsonDecoder::decodeDate(const Json& value) const {
    if (dateDecodingStrategy == DateCodingStrategy::secondsSince2001) return json::asDateSecondsSince2001(value);
    return json::asDateMillisecondsSince1970(value);
}

json::Result<Json> JsonDecoder::decode(const Bytes& bytes) const {
    return json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace tw
