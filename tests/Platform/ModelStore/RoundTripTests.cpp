/*
 * Saves records to an in-memory store and checks that they come back with the same values. One
 * test sends typed Samples with extreme and empty values through the mapping, and the other sends
 * a generic record that lists just the required attributes. Both cover the difference between an
 * absent value and one that is present.
 */
#include "Platform/ModelStore/ModelContainer.h"
#include "Platform/ModelStore/ModelContext.h"
#include "TestModels.h"

#include <gtest/gtest.h>

#include <limits>

namespace tw::test {
namespace {

ModelContainer memoryContainer() {
    auto container = ModelContainer::open(sampleSchema(), ModelConfiguration::inMemory("round-trip"));
    EXPECT_TRUE(container) << container.error().message;
    return *container;
}

// Writes and reads through separate contexts on one container, so the values come from the store.
// If the fetch fails the list is empty, and the caller's size check stops the test before it
// indexes.
std::vector<Sample> saveAndFetch(const std::vector<Sample>& samples) {
    auto container = memoryContainer();
    ModelContext writer(container);
    for (const auto& s : samples)
        writer.insert(s);
    auto saved = writer.save();
    EXPECT_TRUE(saved) << saved.error().message;
    auto fetched = ModelContext(container).fetch<Sample>();
    EXPECT_TRUE(fetched) << fetched.error().message;
    return fetched.value_or(std::vector<Sample>{});
}

TEST(ModelStoreRoundTrip, EveryAttributeTypeComesBackExactly) {
    Sample full = sample("O'Brien \"quoted\" ; DROP TABLE Sample; --");
    // The smallest and, further down, the largest 64-bit integer; the largest can't be held
    // exactly by a double. 0.1 + 0.2 differs from 0.3 in its last bits, so rounding to fewer
    // digits would show.
    full.count = std::numeric_limits<std::int64_t>::min();
    full.ratio = 0.1 + 0.2;
    full.flag = true;
    full.payload = Bytes{0x00, 0xff, 0x10, 0x00};
    full.createdAt = Date::fromSecondsSinceReferenceDate(760000000.123456789);
    // The length of 10 keeps the text beyond the nul character; built from the literal alone the
    // string would end at "nul".
    full.note = std::string("nul\0inside", 10);
    full.size = std::numeric_limits<std::int64_t>::max();
    // The smallest positive double, which would turn into 0 if denormal values were flushed.
    full.duration = std::numeric_limits<double>::denorm_min();
    full.isVideo = false;
    full.document = Bytes{'{', '}'};
    full.presetId = UUID::random();
    // A moment before 1970 with a fraction, so both the sign and the half second have to survive.
    full.editedAt = Date::fromSecondsSince1970(-1.5);

    Sample empty = sample(""); // all optionals absent, payload empty
    Sample emptyPresent = sample("empty but present");
    emptyPresent.document = Bytes{};
    emptyPresent.note = std::string();

    const auto fetched = saveAndFetch({full, empty, emptyPresent});
    ASSERT_EQ(fetched.size(), 3u);
    EXPECT_EQ(fetched[0], full);
    EXPECT_EQ(fetched[1], empty);
    // An empty blob or text is a value, not absence.
    ASSERT_TRUE(fetched[2].document.has_value());
    EXPECT_TRUE(fetched[2].document->empty());
    EXPECT_EQ(fetched[2].note, std::string());
}

TEST(ModelStoreRoundTrip, GenericRecordsLeaveOutOptionalAttributesAsAbsent) {
    auto container = memoryContainer();
    ModelContext context(container);
    const UUID id = UUID::random();
    context.insert("Sample", ModelRecord{{"id", id}, {"name", std::string("generic")}, {"count", std::int64_t{3}},
                                         {"ratio", 1.5}, {"flag", true}, {"payload", Bytes{1}},
                                         {"createdAt", Date{}}});
    ASSERT_TRUE(context.save());
    auto records = context.fetch("Sample");
    ASSERT_TRUE(records) << records.error().message;
    ASSERT_EQ(records->size(), 1u);
    const auto& record = records->front();
    // Seven attributes went in and all fourteen come out: those left out are present as keys that
    // hold an absent value.
    EXPECT_EQ(record.size(), Sample::entity().description().attributes.size());
    EXPECT_EQ(record.at("id"), ModelValue(id));
    EXPECT_TRUE(isAbsent(record.at("note")));
    EXPECT_TRUE(isAbsent(record.at("document")));
}

} // namespace
} // namespace tw::test
