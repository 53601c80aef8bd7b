/*
 * Provides the one model that the model store tests share, along with its schema and a maker for
 * test records. The mapping ties each struct field to a named attribute, and the schema is derived
 * from it, so records and tables agree.
 */
#pragma once

#include "Platform/ModelStore/EntityMapping.h"
#include "Platform/ModelStore/Schema.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tw::test {

// One field of every attribute type, required and optional.
struct Sample {
    UUID id;
    std::string name;
    std::int64_t count = 0;
    double ratio = 0;
    bool flag = false;
    Bytes payload;
    Date createdAt;
    std::optional<std::string> note;
    std::optional<std::int64_t> size;
    std::optional<double> duration;
    std::optional<bool> isVideo;
    std::optional<Bytes> document;
    std::optional<UUID> presetId;
    std::optional<Date> editedAt;

    // Compares every field, so one EXPECT_EQ covers a whole record. A NaN in ratio or duration
    // would make a record unequal to itself.
    friend bool operator==(const Sample&, const Sample&) = default;

    // Built on the first call and shared from then on. A new field needs an entry here to be
    // stored. The order matters too, because a migration test picks "name" by its index, 1.
    static const EntityMapping<Sample>& entity() {
        using E = EntityMapping<Sample>;
        static const E mapping("Sample", {E::unique("id", &Sample::id), E::field("name", &Sample::name),
                                          E::field("count", &Sample::count), E::field("ratio", &Sample::ratio),
                                          E::field("flag", &Sample::flag), E::field("payload", &Sample::payload),
                                          E::field("createdAt", &Sample::createdAt), E::field("note", &Sample::note),
                                          E::field("size", &Sample::size), E::field("duration", &Sample::duration),
                                          E::field("isVideo", &Sample::isVideo),
                                          E::field("document", &Sample::document),
                                          E::field("presetId", &Sample::presetId),
                                          E::field("editedAt", &Sample::editedAt)});
        return mapping;
    }
};

// Just the number changes with the version; a test that wants other attributes edits the result.
inline Schema sampleSchema(int version = 1) { return Schema{version, {Sample::entity().description()}}; }

// A record with the given id and name and nothing optional.
inline Sample sample(std::string name, Date createdAt = Date::fromSecondsSinceReferenceDate(0)) {
    Sample made;
    // Every call draws a new id, so two samples of the same name are separate rows. To update a
    // stored row, copy its Sample and keep the id.
    made.id = UUID::random();
    made.name = std::move(name);
    made.createdAt = createdAt;
    return made;
}

} // namespace tw::test
