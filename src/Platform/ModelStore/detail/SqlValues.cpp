/*
 * Moves values between ModelValue and SQLite: bindValue picks the Binder overload for the type
 * held, and readValue turns a column back using the attribute's declared type. The two must mirror
 * each other, since SQLite has no boolean, date or UUID type of its own.
 */
#include "Platform/ModelStore/detail/SqlValues.h"

#include <cmath>
#include <cstdint>

namespace tw::detail {

namespace {

// sqlite3_bind_blob with a null pointer binds NULL; an empty blob needs any
// non-null pointer to stay an (empty) value.
const std::uint8_t emptyBlob = 0;

// Each type a ModelValue can hold needs an overload here. The text and blob overloads rely on bind
// copying the bytes, as the UUID's string is a temporary.
struct Binder {
    SQLite::Statement& statement;
    int index;

    void operator()(std::monostate) const { statement.bind(index); }
    void operator()(const std::string& text) const { statement.bind(index, text); }
    void operator()(std::int64_t number) const { statement.bind(index, number); }
    void operator()(double number) const { statement.bind(index, number); }
    void operator()(bool flag) const { statement.bind(index, static_cast<std::int64_t>(flag ? 1 : 0)); }
    void operator()(const Bytes& bytes) const {
        statement.bind(index, bytes.empty() ? static_cast<const void*>(&emptyBlob) : bytes.data(),
                       static_cast<int>(bytes.size()));
    }
    void operator()(const UUID& id) const { statement.bind(index, id.uuidString()); }
    void operator()(const Date& date) const { statement.bind(index, date.secondsSinceReferenceDate); }
};

// The blob is fetched before its size, the order SQLite advises, and copied because the pointer
// lasts only until the statement moves on. SQLite returns a null pointer for an empty blob, which
// becomes empty Bytes.
Bytes readBytes(const SQLite::Column& column) {
    const auto* data = static_cast<const std::uint8_t*>(column.getBlob());
    const int size = column.getBytes();
    return data && size > 0 ? Bytes(data, data + size) : Bytes{};
}

} // namespace

// A date counts too, being a double underneath. Callers ask before binding, because SQLite would
// store NaN as NULL.
bool holdsNaN(const ModelValue& value) {
    if (const auto* number = std::get_if<double>(&value))
        return std::isnan(*number);
    if (const auto* date = std::get_if<Date>(&value))
        return std::isnan(date->secondsSinceReferenceDate);
    return false;
}

void bindValue(SQLite::Statement& statement, int index, const ModelValue& value) {
    std::visit(Binder{statement, index}, value);
}

// SQLite numbers parameters from 1, so values[0] goes to parameter 1.
void bindValues(SQLite::Statement& statement, const std::vector<ModelValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        bindValue(statement, static_cast<int>(i + 1), values[i]);
}

std::expected<ModelValue, std::string> readValue(const SQLite::Column& column, const AttributeDescription& attribute) {
    ModelValue value;
    // NULL reads as absent whatever the attribute's type. Without this check the getters would
    // turn it into 0 or empty text.
    if (column.isNull())
        return value;
    switch (attribute.type) {
    case AttributeType::text: value.emplace<std::string>(column.getString()); break;
    case AttributeType::integer: value.emplace<std::int64_t>(column.getInt64()); break;
    case AttributeType::real: value.emplace<double>(column.getDouble()); break;
    case AttributeType::boolean: value.emplace<bool>(column.getInt64() != 0); break;
    case AttributeType::blob: value.emplace<Bytes>(readBytes(column)); break;
    case AttributeType::date: value.emplace<Date>(Date::fromSecondsSinceReferenceDate(column.getDouble())); break;
    // The one type whose stored form can fail to parse; the reason names the attribute and quotes
    // the text found.
    case AttributeType::uuid: {
        const std::string text = column.getString();
        const auto id = UUID::fromString(text);
        if (!id)
            return std::unexpected("attribute \"" + attribute.name + "\" holds \"" + text + "\", which is not a UUID");
        value.emplace<UUID>(*id);
        break;
    }
    }
    return value;
}

} // namespace tw::detail
