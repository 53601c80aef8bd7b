/*
 * Turns a JSON document into bytes, pretty or compact, after searching the whole tree for numbers
 * that JSON cannot express. Dates are converted separately by encodeDate, which codecs call while
 * building a document.
 */
#include "Persistence/Codecs/JsonEncoder.h"

#include "Persistence/Codecs/CodecJson.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonWriter.h"

#include <cmath>
#include <optional>

namespace tw {

namespace {

// The path of the first non-finite number, in the readers' error form.
std::optional<JsonError> firstNonFinite(const Json& value) {
    // Integers are finite by nature, so floating-point values are the only numbers tested.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number)) return std::nullopt;
        return JsonError::make(JsonErrorCode::invalidValue,
                               std::string(std::isnan(number) ? "NaN" : "an infinite number") +
                                   " cannot be written as JSON");
    }
    if (value.is_object()) {
        // Keys and indices are added as the recursion returns, innermost first: a NaN hue in the
        // second band picks up "hue", then 1, then "bands".
        for (const auto& [key, member] : value.items())
            if (auto error = firstNonFinite(member)) return codecjson::withKey(std::move(*error), key);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            if (auto error = firstNonFinite(value[i])) return codecjson::atIndex(std::move(*error), i);
    }
    return std::nullopt;
}

} // namespace

Json JsonEncoder::encodeDate(Date date) const {
    if (dateEncodingStrategy == DateCodingStrategy::secondsSince2001) return json::fromDateSecondsSince2001(date);
    return json::fromDateMillisecondsSince1970(date);
}

json::Result<Bytes> JsonEncoder::encode(const Json& document) const {
    // Checked before any text is produced, so a refused document yields no partial output.
    if (auto error = firstNonFinite(document)) return std::unexpected(std::move(*error));
    const std::string text = prettyPrinted ? json::writePretty(document) : json::writeCompact(document);
    return Bytes(text.begin(), text.end());
}

} // namespace tw
