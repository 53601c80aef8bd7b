// The JSON documents the program stores and reads back: a project's edit
// collection, curves, HSL, colour wheels, crop, masks, trim and stabilisation
// (with its packed Base64 arrays), the batch groups, the pending-import
// records other programs of the app group write, and the user defaults. The
// first byte picks the reader; the rest is the document. Whatever a reader
// accepts must write back and read again as the same value, and write the
// same bytes the second time: what was stored stays as it was.
#include "FuzzSupport.h"

#include "Common/Utils/MediaImport/Records/PendingImport.h"
#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroupList.h"
#include "Persistence/Codecs/ColorCurvesCodec.h"
#include "Persistence/Codecs/ColorWheelsCodec.h"
#include "Persistence/Codecs/CropCodec.h"
#include "Persistence/Codecs/EditCollectionCodec.h"
#include "Persistence/Codecs/HSLCodec.h"
#include "Persistence/Codecs/MaskCodec.h"
#include "Persistence/Codecs/StabilizationCodec.h"
#include "Persistence/Codecs/TrimCodec.h"
#include "Persistence/PendingImports/PendingImportStore.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"

#include <fstream>
#include <functional>
#include <map>

namespace {

using namespace tw;

std::optional<Bytes> stored(const Bytes& bytes) { return bytes; }
std::optional<Bytes> stored(const std::optional<Bytes>& bytes) { return bytes; }

// `readsBack` gives what a value reads back as once written: itself, but for
// what a writer leaves out on purpose.
template <typename Codec, typename ReadsBack = std::identity>
void roundTrip(const Codec& codec, const Bytes& document, ReadsBack readsBack = {}) {
    const auto value = codec.decode(std::optional<Bytes>(document));
    if (!value) {
        FUZZ_CHECK(!value.error().message.empty());
        return;
    }
    const auto written = codec.encode(*value);
    FUZZ_CHECK(written);
    const auto again = codec.decode(stored(*written));
    FUZZ_CHECK(again && *again == readsBack(*value));
    const auto rewritten = codec.encode(*again);
    FUZZ_CHECK(rewritten && stored(*rewritten) == stored(*written));
}

// The colour wheels' writer leaves out a wheel without strength or luminance,
// whatever its hue (which then does nothing), so it reads back neutral.
ColorWheelsAdjustments lessTheInertWheels(ColorWheelsAdjustments wheels) {
    for (ColorWheelBand band : allColorWheelBands()) {
        ColorWheelsAdjustments alone;
        alone[band] = wheels[band];
        if (alone.isNeutral()) wheels[band] = {};
    }
    return wheels;
}

void stabilization(const Bytes& document) {
    // A memo of its own, so every input is parsed rather than remembered.
    StabilizationCodecMemo memo;
    StabilizationCodec codec;
    codec.memo = &memo;
    roundTrip(codec, document);
}

void batchGroups(std::string_view text) {
    const auto fallback = [] { return std::string("Batch"); };
    const auto read = readBatchGroupList(text, fallback);
    if (!read) return;
    const std::string written = writeBatchGroupList(read->groups);
    const auto again = readBatchGroupList(written, fallback);
    FUZZ_CHECK(again && again->droppedEntries == 0 && again->groups == read->groups);
    FUZZ_CHECK(writeBatchGroupList(again->groups) == written);
}

// The store reads the record files other programs leave in its folder.
void pendingImportStore(fuzz::Input text) {
    const std::string id = "6BA7B810-9DAD-11D1-80B4-00C04FD430C8";
    const auto folder = fuzz::scratchFolder() / "imports";
    std::filesystem::create_directories(folder);
    const auto record = folder / (id + ".json");
    const auto media = folder / (id + ".jpg");
    std::ofstream(record, std::ios::binary).write(reinterpret_cast<const char*>(text.data()),
                                                 static_cast<std::streamsize>(text.size()));
    std::ofstream(media, std::ios::binary) << "photo";
    for (const PendingImport& waiting : PendingImportStore(folder).pendingImports()) {
        FUZZ_CHECK(waiting.id.uuidString() == id);
        FUZZ_CHECK(PendingImportStore::namesItsOwnMediaFile(waiting));
    }
    std::filesystem::remove(record);
    std::filesystem::remove(media);
}

void pendingImport(fuzz::Input bytes) {
    pendingImportStore(bytes);
    const auto record = PendingImport::decode(fuzz::text(bytes));
    if (!record) return;
    const auto written = record->encode();
    FUZZ_CHECK(written);
    const auto again = PendingImport::decode(*written);
    FUZZ_CHECK(again && *again == *record);
    const auto rewritten = again->encode();
    FUZZ_CHECK(rewritten && *rewritten == *written);
}

void userDefaults(fuzz::Input document) {
    const auto file = fuzz::writeScratchFile("defaults.json", document);
    std::map<std::string, Json> before;
    {
        UserDefaults defaults(file);
        for (const std::string& key : defaults.keys()) before.emplace(key, *defaults.object(key));
        if (const auto aside = defaults.setAsidePath()) std::filesystem::remove(*aside);
        // Any change rewrites the whole file, every other value with it.
        FUZZ_CHECK(defaults.setString("fuzz.marker", "written"));
    }
    UserDefaults reread(file);
    FUZZ_CHECK(!reread.setAsidePath());
    FUZZ_CHECK(reread.string("fuzz.marker") == "written");
    for (const auto& [key, value] : before)
        if (key != "fuzz.marker") FUZZ_CHECK(reread.object(key) == value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fuzz::Input body{data + 1, size - 1};
    const Bytes document(body.begin(), body.end());
    switch (data[0] % 11) {
    case 0: roundTrip(EditCollectionCodec{}, document); break;
    case 1: roundTrip(ColorCurvesCodec{}, document); break;
    case 2: roundTrip(HSLCodec{}, document); break;
    case 3: roundTrip(ColorWheelsCodec{}, document, lessTheInertWheels); break;
    case 4: roundTrip(CropCodec{}, document); break;
    case 5: roundTrip(MaskCodec{}, document); break;
    case 6: roundTrip(TrimCodec{}, document); break;
    case 7: stabilization(document); break;
    case 8: batchGroups(fuzz::text(body)); break;
    case 9: pendingImport(body); break;
    default: userDefaults(body); break;
    }
    return 0;
}
