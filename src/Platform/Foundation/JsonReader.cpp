/*
 * Turns JSON text into a document and converts its values to C++ types, handing failures back as
 * JsonError values. Control runs in layers: a keyed reader finds its value through member or
 * optionalMember, passes it to the matching converter, and lets withKey put the key in front of
 * that converter's message. Integers of both widths meet in integerIn, and messages quote the
 * offending value through shown, which keeps them short. parse bounds the nesting before the
 * library builds anything, so later recursive work on a parsed document stays shallow. No state is
 * kept between calls.
 */
#include "Platform/Foundation/JsonReader.h"

#include "Platform/Foundation/Json.h"

#include <cmath>
#include <limits>

namespace tw::json {

namespace {

// Appends at most `budget` characters of the compact form of `value`; the
// walk stops once the budget is spent, so a huge or deeply nested value costs
// no more than the few characters a message shows of it.
void appendShown(const Json& value, std::string& out, std::size_t budget) {
    // out is shared by the whole recursion, so this tests the total written so far, not the part
    // this value added.
    if (out.size() >= budget) return;
    if (value.is_object() || value.is_array()) {
        const bool object = value.is_object();
        out += object ? '{' : '[';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() < budget; ++it) {
            if (!first) out += ',';
            first = false;
            if (object) {
                // Wrapping the key in a Json sends it through the string branch, so it is quoted,
                // escaped and cut like any other string.
                appendShown(Json(it.key()), out, budget);
                out += ':';
            }
            appendShown(*it, out, budget);
        }
        // The closer is added even when the budget ended the loop early, so out can finish past
        // budget; shown makes the final cut.
        out += object ? '}' : ']';
        return;
    }
    // A string is the one scalar that can be long: cut it before dumping.
    if (value.is_string() && value.get_ref<const std::string&>().size() > budget) {
        // The shortened string is exactly budget long, so the recursive call fails the size test
        // above and goes on to dump it. The cut may split a UTF-8 sequence, which the replace
        // handler below turns into a replacement character instead of an exception.
        appendShown(Json(value.get_ref<const std::string&>().substr(0, budget)), out, budget);
        return;
    }
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Asks for one character more than it shows, so that a text of exactly 80 characters can be told
// from one that was cut. A string of 200 letters is cut to 81, dumps as 83 with its quotes, and is
// shown as the opening quote, 79 letters and "...".
std::string shown(const Json& value) {
    constexpr std::size_t kLimit = 80;
    std::string text;
    appendShown(value, text, kLimit + 1);
    if (text.size() > kLimit) text = text.substr(0, kLimit) + "...";
    return text;
}

// How deep arrays and objects may nest in a document. The program's own
// documents go a handful of levels deep; copying, writing and describing a
// value recurse once per level, so a document nested thousands deep would
// overflow the stack long after it was read.
constexpr std::size_t kMaximumNesting = 256;

// The deepest nesting of `text`, counted over brackets outside strings; stops
// counting once past `limit`. Wherever the text is JSON this agrees with the
// parser, and where it is not the parser refuses it anyway.
bool nestsDeeperThan(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string, so the bracket in "a\"[" is not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256, the 256th open bracket still passes and the 257th returns true.
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test above matters because depth is unsigned: a stray closer at depth
            // 0 would wrap it to a huge value.
            --depth;
        }
    }
    return false;
}

JsonError mismatch(std::string_view expected, const Json& found) {
    return JsonError::make(JsonErrorCode::typeMismatch,
                           "expected " + std::string(expected) + ", found " + shown(found));
}

JsonError outOfRange(std::string_view type, const Json& found) {
    return JsonError::make(JsonErrorCode::outOfRange, shown(found) + " does not fit " + std::string(type));
}

// Integers of every width go through here: exact integers are range-checked;
// floating-point numbers are accepted only when integral.
Result<std::int64_t> integerIn(const Json& value, std::int64_t lo, std::int64_t hi, std::string_view type) {
    // Must come before the is_number_integer branch, which is also true for unsigned values:
    // 18446744073709551615 read as int64 would turn into -1 and pass as a small number. lo is not
    // tested here, which holds only while callers pass a lo of zero or less.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return std::unexpected(outOfRange(type, value));
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i < lo || i > hi) return std::unexpected(outOfRange(type, value));
        return i;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 2^63 is exactly representable; anything at or above it does not fit.
        constexpr double kTwo63 = 9223372036854775808.0;
        // These tests must precede the cast, since converting a NaN, an infinity or a double
        // outside the int64 range is undefined behaviour. -2^63 itself fits, hence < on that side
        // and >= on the other. 1.5 fails because trunc gives 1.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -kTwo63 || d >= kTwo63)
            return std::unexpected(outOfRange(type, value));
        const auto i = static_cast<std::int64_t>(d);
        // The field's own range is still to be checked: 3e9 passes the 2^63 test but is above the
        // 32-bit maximum.
        if (i < lo || i > hi) return std::unexpected(outOfRange(type, value));
        return i;
    }
    return std::unexpected(mismatch(type, value));
}

// Keeps the error code and prefixes the message, so nested reads build a path from the outside in.
// A width of 1.5 read as an integer gives: "width": 1.5 does not fit a 32-bit integer.
template <typename T>
Result<T> withKey(Result<T> result, std::string_view key) {
    if (result) return result;
    return std::unexpected(JsonError::make(result.error().code, "\"" + std::string(key) + "\": " + result.error().message));
}

// Errors from member are returned without withKey, as a missingKey message already names the key.
// The double dereference is sound because member never succeeds with a null pointer.
template <typename Reader>
auto readRequired(const Json& object, std::string_view key, Reader read) -> decltype(read(object)) {
    auto slot = member(object, key);
    if (!slot) return std::unexpected(slot.error());
    return withKey(read(**slot), key);
}

// T is taken from the converter's own result type, so one template serves all the optional
// readers. Three outcomes stay distinct: an error, a success holding an empty optional, and a
// success holding a value.
template <typename Reader>
auto readOptional(const Json& object, std::string_view key, Reader read)
    -> Result<std::optional<typename decltype(read(object))::value_type>> {
    using T = typename decltype(read(object))::value_type;
    auto slot = optionalMember(object, key);
    if (!slot) return std::unexpected(slot.error());
    if (*slot == nullptr) return std::optional<T>{};
    auto value = withKey(read(**slot), key);
    if (!value) return std::unexpected(value.error());
    return std::optional<T>{std::move(*value)};
}

} // namespace

Result<Json> parse(std::string_view text) {
    // Runs first because it needs only a counter and a flag, while the parser would build the
    // whole nested value before its depth could be judged.
    if (nestsDeeperThan(text, kMaximumNesting)) {
        return std::unexpected(JsonError::make(JsonErrorCode::parseFailed, "arrays and objects nested more than " +
                                                                               std::to_string(kMaximumNesting) +
                                                                               " deep"));
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep the line, column and reason.
        std::string_view message = e.what();
        // The tag ends at the first "] ", so both characters are removed with it. A message
        // without the tag is kept whole.
        if (const auto tag = message.find("] "); message.starts_with("[json.exception") && tag != std::string_view::npos)
            message.remove_prefix(tag + 2);
        return std::unexpected(JsonError::make(JsonErrorCode::parseFailed, std::string(message)));
    } catch (const Json::out_of_range& e) {
        // A number too large for a double (1e400) is reported this way, not as a parse error.
        std::string_view message = e.what();
        if (const auto tag = message.find("] "); tag != std::string_view::npos) message.remove_prefix(tag + 2);
        return std::unexpected(JsonError::make(JsonErrorCode::parseFailed, std::string(message)));
    }
}

Result<std::int32_t> asInt32(const Json& value) {
    auto i = integerIn(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                       "a 32-bit integer");
    if (!i) return std::unexpected(i.error());
    // integerIn has already held the value within the int32 limits, so this cast loses nothing.
    return static_cast<std::int32_t>(*i);
}

Result<std::int64_t> asInt64(const Json& value) {
    return integerIn(value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                     "a 64-bit integer");
}

Result<float> asFloat(const Json& value) {
    if (!value.is_number()) return std::unexpected(mismatch("a number", value));
    const double d = value.get<double>();
    // Compared as a double, before narrowing: 1e39 is finite here but has no finite float. Small
    // values pass and are merely rounded.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::unexpected(outOfRange("a 32-bit float", value));
    return static_cast<float>(d);
}

Result<double> asDouble(const Json& value) {
    if (!value.is_number()) return std::unexpected(mismatch("a number", value));
    // Integers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
    return value.get<double>();
}

Result<bool> asBool(const Json& value) {
    if (!value.is_boolean()) return std::unexpected(mismatch("a boolean", value));
    return value.get<bool>();
}

Result<std::string> asString(const Json& value) {
    if (!value.is_string()) return std::unexpected(mismatch("a string", value));
    return value.get<std::string>();
}

Result<UUID> asUUID(const Json& value) {
    if (!value.is_string()) return std::unexpected(mismatch("a UUID string", value));
    auto id = UUID::fromString(value.get_ref<const std::string&>());
    // A string that is no UUID is invalidValue, while a value that is not a string was already
    // typeMismatch, so callers can tell the two apart.
    if (!id) return std::unexpected(JsonError::make(JsonErrorCode::invalidValue, shown(value) + " is not a UUID"));
    return *id;
}

Result<Date> asDateMillisecondsSince1970(const Json& value) {
    auto ms = asDouble(value);
    // A value that is not a number keeps asDouble's error, so the message says a number was
    // expected, not a date.
    if (!ms) return std::unexpected(ms.error());
    return Date::fromMillisecondsSince1970(*ms);
}

Result<Date> asDateSecondsSince2001(const Json& value) {
    auto s = asDouble(value);
    if (!s) return std::unexpected(s.error());
    return Date::fromSecondsSinceReferenceDate(*s);
}

// The pointer returned on success is the address of the argument: nothing is copied, and it is
// valid only while that value lives. Don't pass a temporary and keep the result.
Result<const Json*> asObject(const Json& value) {
    if (!value.is_object()) return std::unexpected(JsonError::make(JsonErrorCode::notAnObject, "expected an object, found " + shown(value)));
    return &value;
}

Result<const Json*> asArray(const Json& value) {
    if (!value.is_array()) return std::unexpected(mismatch("an array", value));
    return &value;
}

// The pointer leads into object and must not outlive it or a change to its members. A null pointer
// inside a successful result means absent or null; an error means that object is not a JSON object
// at all.
Result<const Json*> optionalMember(const Json& object, std::string_view key) {
    auto checked = asObject(object);
    if (!checked) return std::unexpected(checked.error());
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// Turns optionalMember's null pointer into missingKey, so a successful result can be dereferenced
// without a further test.
Result<const Json*> member(const Json& object, std::string_view key) {
    auto slot = optionalMember(object, key);
    if (!slot) return std::unexpected(slot.error());
    if (*slot == nullptr)
        return std::unexpected(JsonError::make(JsonErrorCode::missingKey, "missing key \"" + std::string(key) + "\""));
    return *slot;
}

// Each required reader only pairs a key lookup with one converter; a change to what a type accepts
// belongs in the converter, where the optional readers and direct callers pick it up too.
Result<std::int32_t> readInt32(const Json& o, std::string_view k) { return readRequired(o, k, asInt32); }
Result<std::int64_t> readInt64(const Json& o, std::string_view k) { return readRequired(o, k, asInt64); }
Result<float> readFloat(const Json& o, std::string_view k) { return readRequired(o, k, asFloat); }
Result<double> readDouble(const Json& o, std::string_view k) { return readRequired(o, k, asDouble); }
Result<bool> readBool(const Json& o, std::string_view k) { return readRequired(o, k, asBool); }
Result<std::string> readString(const Json& o, std::string_view k) { return readRequired(o, k, asString); }
Result<UUID> readUUID(const Json& o, std::string_view k) { return readRequired(o, k, asUUID); }
Result<Date> readDateMillisecondsSince1970(const Json& o, std::string_view k) {
    return readRequired(o, k, asDateMillisecondsSince1970);
}
Result<Date> readDateSecondsSince2001(const Json& o, std::string_view k) {
    return readRequired(o, k, asDateSecondsSince2001);
}

// The same converters as above, so a key that is present is held to the same rules whether it is
// optional or not.
Result<std::optional<std::int32_t>> readOptionalInt32(const Json& o, std::string_view k) {
    return readOptional(o, k, asInt32);
}
Result<std::optional<std::int64_t>> readOptionalInt64(const Json& o, std::string_view k) {
    return readOptional(o, k, asInt64);
}
Result<std::optional<float>> readOptionalFloat(const Json& o, std::string_view k) { return readOptional(o, k, asFloat); }
Result<std::optional<double>> readOptionalDouble(const Json& o, std::string_view k) {
    return readOptional(o, k, asDouble);
}
Result<std::optional<bool>> readOptionalBool(const Json& o, std::string_view k) { return readOptional(o, k, asBool); }
Result<std::optional<std::string>> readOptionalString(const Json& o, std::string_view k) {
    return readOptional(o, k, asString);
}
Result<std::optional<UUID>> readOptionalUUID(const Json& o, std::string_view k) { return readOptional(o, k, asUUID); }
Result<std::optional<Date>> readOptionalDateMillisecondsSince1970(const Json& o, std::string_view k) {
    return readOptional(o, k, asDateMillisecondsSince1970);
}
Result<std::optional<Date>> readOptionalDateSecondsSince2001(const Json& o, std::string_view k) {
    return readOptional(o, k, asDateSecondsSince2001);
}

// Meaningful only for a value that asArray has accepted: on an object this would count members,
// and on a null it would give 0.
std::size_t arraySize(const Json& array) { return array.size(); }

// The library does not bounds-check this operator on a const array, so index must be below
// arraySize. The reference leads into array and shares its lifetime.
const Json& arrayElement(const Json& array, std::size_t index) { return array[index]; }

} // namespace tw::json
