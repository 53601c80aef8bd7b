/*
 * Checks typed reads from JSON objects, parse limits, error codes and messages, UUID and date
 * conversions, and the text the writer produces. Most tests parse a short literal, pass the object
 * to a reader and inspect the result, which holds either a value or an error with a code and a
 * message. The strict type rules are kept as one table of rows, so a new rule usually means a new
 * row. The tests share no state, and their order does not matter.
 */
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// Selects which typed reader a table row goes through. The failure text prints the enumerator as a
// number, so int32 shows as 0 and string as 5.
enum class Field { int32, int64, float32, float64, boolean, string };

struct StrictCase {
    // Pasted unquoted into the object text, so a string value has to bring its own escaped quotes:
    // "\"1\"" is a JSON string, "1" a number.
    const char* document; // the value of "v"
    Field field;
    bool accepted;
    // Compared only when accepted is false; in accepted rows the default is never looked at.
    JsonErrorCode error = JsonErrorCode::typeMismatch;
};

bool read(const Json& object, Field field, JsonErrorCode& code) {
    // The readers return results of different value types, so a generic lambda reduces each one to
    // a bool. The code is written only on failure and otherwise keeps the caller's value.
    auto check = [&](const auto& result) {
        if (!result) code = result.error().code;
        return result.has_value();
    };
    switch (field) {
    case Field::int32: return check(json::readInt32(object, "v"));
    case Field::int64: return check(json::readInt64(object, "v"));
    case Field::float32: return check(json::readFloat(object, "v"));
    case Field::float64: return check(json::readDouble(object, "v"));
    case Field::boolean: return check(json::readBool(object, "v"));
    case Field::string: return check(json::readString(object, "v"));
    }
    // Reached only for a value outside the enumerators, since each case returns.
    return false;
}

TEST(JsonReader, StrictTypedReads) {
    using E = JsonErrorCode;
    // A number of the right kind but the wrong size or with a fraction gives outOfRange, another
    // JSON type gives typeMismatch, and null counts as a missing key. 3.0 passes as an integer
    // because it is whole. The 64-bit limit is tested on both sides: ...807 is the largest value
    // and ...808 is one too many.
    const std::vector<StrictCase> cases = {
        {"3", Field::int32, true},
        {"3.0", Field::int32, true},
        {"1.5", Field::int32, false, E::outOfRange},
        {"1.5", Field::int64, false, E::outOfRange},
        {"1099511627776", Field::int32, false, E::outOfRange}, // 2^40
        {"-2147483649", Field::int32, false, E::outOfRange},
        {"2147483647", Field::int32, true},
        {"1099511627776", Field::int64, true},
        {"9223372036854775807", Field::int64, true},
        {"9223372036854775808", Field::int64, false, E::outOfRange},
        {"9.3e18", Field::int64, false, E::outOfRange},
        {"\"x\"", Field::int32, false, E::typeMismatch},
        {"true", Field::int64, false, E::typeMismatch},
        {"3", Field::float32, true},
        {"3.4e38", Field::float32, true},
        {"1e39", Field::float32, false, E::outOfRange},
        {"-1e39", Field::float32, false, E::outOfRange},
        {"1e-50", Field::float32, true}, // underflows to zero: precision, not range
        {"\"1\"", Field::float32, false, E::typeMismatch},
        {"3", Field::float64, true},
        {"1e39", Field::float64, true},
        {"true", Field::boolean, true},
        {"1", Field::boolean, false, E::typeMismatch},
        {"\"true\"", Field::boolean, false, E::typeMismatch},
        {"\"x\"", Field::string, true},
        {"3", Field::string, false, E::typeMismatch},
        {"null", Field::int32, false, E::missingKey},
    };
    for (const auto& c : cases) {
        const Json object = *json::parse(std::string("{\"v\": ") + c.document + "}");
        // Made anew for each row, so an error left by an earlier row cannot satisfy this one.
        JsonErrorCode code{};
        EXPECT_EQ(read(object, c.field, code), c.accepted) << c.document << " as field " << static_cast<int>(c.field);
        if (!c.accepted) {
            EXPECT_EQ(code, c.error) << c.document;
        }
    }
}

TEST(JsonReader, ValuesReadExactly) {
    // 9007199254740993 is 2^53 + 1. A detour through double would give 9007199254740992, so the
    // last digit shows that integers are read as integers.
    const Json object = *json::parse(R"({"i": -7.0, "f": 0.1, "big": 9007199254740993})");
    EXPECT_EQ(*json::readInt32(object, "i"), -7);
    EXPECT_EQ(*json::readFloat(object, "f"), 0.1f);
    EXPECT_EQ(*json::readInt64(object, "big"), 9007199254740993); // beyond a double's exact integers
}

TEST(JsonReader, ErrorsNameTheKeyAndValue) {
    const Json object = *json::parse(R"({"count": 1.5})");
    const auto result = json::readInt32(object, "count");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "\"count\": 1.5 does not fit a 32-bit integer");
    EXPECT_EQ(json::readString(object, "name").error().message, "missing key \"name\"");
    // An array has no keys at all, so the reader reports the wrong container rather than a missing
    // key.
    EXPECT_EQ(json::readString(Json::array(), "name").error().code, JsonErrorCode::notAnObject);
}

TEST(JsonReader, OptionalKeysAreAbsentForMissingOrNullButStillStrict) {
    const Json object = *json::parse(R"({"a": null, "b": 2, "c": "x"})");
    // Two layers are at work: the result says whether the read succeeded, and the optional inside
    // says whether there was a value. The star removes the outer layer only. A wrong type, as in
    // "c", fails the outer layer instead of passing for absent.
    EXPECT_EQ(*json::readOptionalInt32(object, "a"), std::nullopt);
    EXPECT_EQ(*json::readOptionalInt32(object, "missing"), std::nullopt);
    EXPECT_EQ(*json::readOptionalInt32(object, "b"), 2);
    EXPECT_FALSE(json::readOptionalInt32(object, "c"));
}

TEST(JsonReader, ParseErrorsCarryAMessage) {
    // The closing brace after the trailing comma is the ninth character, which is where column 9
    // in the message comes from.
    const auto result = json::parse("{\"a\": 1,}");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, JsonErrorCode::parseFailed);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // parser's own wording after the colon open.
    EXPECT_EQ(result.error().message.rfind("parse error at line 1, column 9: ", 0), 0u) << result.error().message;
    EXPECT_FALSE(json::parse(""));
}

TEST(JsonReader, RefusesNestingDeeperThanTheProgramCanCopyOrDescribe) {
    const auto nested = [](std::size_t depth, char open, char close) {
        return std::string(depth, open) + std::string(depth, close);
    };
    // 256 levels are the deepest accepted and 257 the first refused, so the pair pins the limit
    // exactly.
    EXPECT_TRUE(json::parse(nested(256, '[', ']')));
    // Some 600 KB of brackets overflowed the stack once the value was copied or written.
    for (const std::string& deep : {nested(257, '[', ']'), nested(300'000, '[', ']'),
                                    "{\"a\":" + nested(300, '[', ']') + "}"}) {
        const auto result = json::parse(deep);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, JsonErrorCode::parseFailed);
    }
    // Brackets inside strings are text, escaped quotes included.
    EXPECT_TRUE(json::parse("[\"" + nested(1000, '[', '{') + "\\\"\"]"));
}

TEST(JsonReader, DescribesOnlyTheStartOfAHugeMismatchedValue) {
    Json huge = Json::array();
    for (int i = 0; i < 200'000; ++i) huge.push_back(Json{{"key", std::string(50, 'x')}});
    const Json object = {{"v", huge}};
    const auto result = json::readString(object, "v");
    ASSERT_FALSE(result);
    const std::string& message = result.error().message;
    // The value is cut after 80 characters of its dumped text, and the dots follow the cut.
    EXPECT_EQ(message, "\"v\": expected a string, found " + huge.dump().substr(0, 80) + "...");
    // The opening quote counts towards the 80 characters, which leaves room for 79 of the letters.
    const Json text = {{"v", std::string(100'000, 'y')}};
    EXPECT_EQ(json::readInt32(text, "v").error().message,
              "\"v\": expected a 32-bit integer, found \"" + std::string(79, 'y') + "...");
}

TEST(JsonReader, ArraysFailOnTheFirstBadElementWithItsIndex) {
    const auto ok = json::asArrayOf<std::int32_t>(*json::parse("[1, 2, 3]"), json::asInt32);
    EXPECT_EQ(*ok, (std::vector<std::int32_t>{1, 2, 3}));
    // The index counts from zero, so the bad second element is reported as [1]. The element's own
    // message follows that prefix.
    const auto bad = json::asArrayOf<std::int32_t>(*json::parse("[1, 2.5]"), json::asInt32);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message.rfind("[1]: ", 0), 0u) << bad.error().message;
}

TEST(JsonUUID, ReadsAnyCaseAndWritesUpperCase) {
    const std::string lower = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";
    const Json object = {{"id", lower}, {"mixed", "6BA7b810-9DAD-11d1-80B4-00c04FD430C8"}};
    const UUID id = *json::readUUID(object, "id");
    // Both spellings must give the same UUID, which shows that letter case is lost on reading and
    // that the upper case below comes from the writer.
    EXPECT_EQ(*json::readUUID(object, "mixed"), id);
    EXPECT_EQ(json::fromUUID(id), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_EQ(*json::asUUID(json::fromUUID(id)), id);
    EXPECT_EQ(json::asUUID(Json("not-a-uuid")).error().code, JsonErrorCode::invalidValue);
}

TEST(JsonDates, RoundTripMillisecondsSince1970AndSecondsSince2001) {
    const Json ms = 1700000000123;
    const Date date = *json::asDateMillisecondsSince1970(ms);
    EXPECT_EQ(json::fromDateMillisecondsSince1970(date), ms);
    // A fraction of a millisecond is kept, not rounded to a whole count.
    EXPECT_EQ(json::fromDateMillisecondsSince1970(Date::fromMillisecondsSince1970(1.5)), 1.5);
    // 978307200 is the number of seconds from the start of 1970 to the start of 2001: 11323 days
    // of 86400 seconds.
    EXPECT_DOUBLE_EQ(json::asDateSecondsSince2001(Json(0))->secondsSince1970(), 978307200.0);
    EXPECT_EQ(json::fromDateSecondsSince2001(Date::fromSecondsSinceReferenceDate(12.25)), 12.25);
}

TEST(JsonDates, AnyStoredMillisecondCountWritesBackWithoutOverflow) {
    // A damaged document may hold any double; whole numbers past 2^53 are no
    // int64 to convert to, and converting 1e300 would be undefined.
    for (const double ms : {1e300, -1e300, 9.3e18, 1.7976931348623157e308, -4e18}) {
        // The value goes from double to date and back. Even -4e18, which would fit an int64, must
        // come out as a float because it lies past 2^53.
        const Json written = json::fromDateMillisecondsSince1970(*json::asDateMillisecondsSince1970(Json(ms)));
        ASSERT_TRUE(written.is_number_float()) << ms;
        EXPECT_DOUBLE_EQ(written.get<double>(), ms);
    }
    EXPECT_EQ(json::fromDateMillisecondsSince1970(Date::fromMillisecondsSince1970(-42)), -42);
}

TEST(JsonWriter, WritesPrettyInInsertionOrderAndSurvivesBadUtf8) {
    Json object = Json::object();
    object["zeta"] = 1;
    object["alpha"] = std::string("\xff");
    // Sorted keys would put alpha first. The lone byte 0xFF is not valid UTF-8 and comes out as EF
    // BF BD, the encoding of the replacement character U+FFFD.
    EXPECT_EQ(json::writePretty(object), "{\n  \"zeta\": 1,\n  \"alpha\": \"\xEF\xBF\xBD\"\n}");
    EXPECT_EQ(json::writeCompact(Json{{"a", 1}}), "{\"a\":1}");
}

} // namespace
} // namespace tw
