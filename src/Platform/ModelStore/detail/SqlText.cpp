/*
 * Builds the pieces of SQL that cannot be bound as parameters: quoted names, column definitions,
 * CREATE TABLE statements and literals. createTableStatement joins one columnDefinition per
 * attribute, and sqlLiteral picks a formatter by the value's type or returns a reason for refusing
 * it.
 */
#include "Platform/ModelStore/detail/SqlText.h"

#include <cmath>
#include <cstdio>

namespace tw::detail {

std::string quoteName(std::string_view name) {
    std::string text = "\"";
    text.append(name).append("\"");
    return text;
}

// Must agree with how values are bound and read: a UUID is stored as its text, a boolean as 0 or 1
// and a date as a REAL number of seconds.
std::string_view columnType(AttributeType type) {
    switch (type) {
    case AttributeType::text:
    case AttributeType::uuid: return "TEXT";
    case AttributeType::integer:
    case AttributeType::boolean: return "INTEGER";
    case AttributeType::real:
    case AttributeType::date: return "REAL";
    case AttributeType::blob: return "BLOB";
    }
    // Reached only by a value outside the enumerators.
    return "ANY";
}

// A required unique text attribute "code" gives "code" TEXT NOT NULL UNIQUE. If it is optional,
// several rows may still have no value, since SQLite treats NULLs as distinct under UNIQUE.
std::string columnDefinition(const AttributeDescription& attribute) {
    std::string text = quoteName(attribute.name);
    text.append(" ").append(columnType(attribute.type));
    if (!attribute.isOptional)
        text.append(" NOT NULL");
    if (attribute.isUnique)
        text.append(" UNIQUE");
    return text;
}

// "_pk" is the record's persistent identity: it never changes on VACUUM (as a
// bare rowid may) and it orders records of equal sort keys by insertion.
std::string createTableStatement(const EntityDescription& entity) {
    std::string text = "CREATE TABLE " + quoteName(entity.name) + " (\"_pk\" INTEGER PRIMARY KEY";
    for (const auto& attribute : entity.attributes)
        text.append(", ").append(columnDefinition(attribute));
    // STRICT makes SQLite reject a value it cannot convert to the column's type instead of storing
    // it as it came.
    text.append(") STRICT");
    return text;
}

namespace {

std::string realLiteral(double number) {
    char buffer[40];
    // Seventeen significant digits bring back the same double when parsed. The longest result,
    // such as -1.7976931348623157e+308, has 24 characters and fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.17g", number);
    return buffer;
}

// The text it's becomes 'it''s', so a quote inside cannot end the literal.
std::string textLiteral(std::string_view text) {
    std::string literal = "'";
    for (char c : text) {
        literal.push_back(c);
        if (c == '\'')
            literal.push_back('\'');
    }
    literal.push_back('\'');
    return literal;
}

std::string blobLiteral(const Bytes& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string literal = "X'";
    // Two digits per byte, high half first: 47 is 0x2F and gives 2F. No bytes give X'', an empty
    // blob and not NULL.
    for (std::uint8_t byte : bytes) {
        literal.push_back(digits[byte >> 4]);
        literal.push_back(digits[byte & 0x0f]);
    }
    literal.push_back('\'');
    return literal;
}

} // namespace

std::expected<std::string, std::string> sqlLiteral(const ModelValue& value) {
    struct Visitor {
        std::expected<std::string, std::string> operator()(std::monostate) const { return "NULL"; }
        std::expected<std::string, std::string> operator()(const std::string& text) const {
            // SQLite stops reading a statement at a NUL, which would cut the DDL short inside the
            // literal.
            if (text.find('\0') != std::string::npos)
                return std::unexpected(std::string("a default text may not hold a NUL character"));
            return textLiteral(text);
        }
        std::expected<std::string, std::string> operator()(std::int64_t number) const { return std::to_string(number); }
        std::expected<std::string, std::string> operator()(double number) const {
            if (!std::isfinite(number))
                return std::unexpected(std::string("a default real must be finite"));
            return realLiteral(number);
        }
        std::expected<std::string, std::string> operator()(bool flag) const { return std::string(flag ? "1" : "0"); }
        std::expected<std::string, std::string> operator()(const Bytes& bytes) const { return blobLiteral(bytes); }
        std::expected<std::string, std::string> operator()(const UUID& id) const { return textLiteral(id.uuidString()); }
        std::expected<std::string, std::string> operator()(const Date& date) const {
            // Goes through the double overload, so a non-finite date is refused as well.
            return (*this)(date.secondsSinceReferenceDate);
        }
    };
    return std::visit(Visitor{}, value);
}

} // namespace tw::detail
