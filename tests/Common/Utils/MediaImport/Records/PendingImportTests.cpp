#include "Common/Utils/MediaImport/Records/MediaKind.h"
#include "Common/Utils/MediaImport/Records/PendingImport.h"
#include "Common/Utils/MediaImport/Records/PendingImportError.h"
#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tw {
namespace {

const UUID kID = *UUID::fromString("6b29fc40-ca47-1067-b31d-00dd010662da");

PendingImport record(auto change) {
    PendingImport r{.id = kID,
                    .fileName = "6B29FC40-CA47-1067-B31D-00DD010662DA.mov",
                    .originalFileName = "Clip 1.MOV",
                    .uti = "com.apple.quicktime-movie",
                    .isVideo = true,
                    .source = MediaImportSource::files,
                    .sourceApp = "Files",
                    .createdAt = Date::fromSecondsSinceReferenceDate(726000000.5)};
    change(r);
    return r;
}

TEST(PendingImport, GoldenCompactRecord) {
    const auto text = record([](auto&) {}).encode();
    ASSERT_TRUE(text.has_value()) << text.error().message;
    EXPECT_EQ(*text, R"({"id":"6B29FC40-CA47-1067-B31D-00DD010662DA","fileName":"6B29FC40-CA47-1067-B31D-00DD010662DA.mov",)"
                     R"("originalFileName":"Clip 1.MOV","uti":"com.apple.quicktime-movie","isVideo":true,)"
                     R"("source":"files","sourceApp":"Files","createdAt":726000000.5})");
    const auto withoutApp = record([](auto& r) { r.sourceApp.reset(); }).encode();
    ASSERT_TRUE(withoutApp.has_value());
    EXPECT_EQ(withoutApp->find("sourceApp"), std::string::npos);
}

TEST(PendingImport, RoundTrips) {
    std::vector<PendingImport> records;
    for (MediaImportSource source : allMediaImportSources())
        records.push_back(record([&](auto& r) { r.source = source; }));
    records.push_back(record([](auto& r) { r.sourceApp.reset(); }));
    records.push_back(record([](auto& r) { r.sourceApp = ""; }));
    records.push_back(record([](auto& r) {
        r.isVideo = false;
        r.originalFileName = "Ünïcødé \"photo\" / 1.heic";
        r.createdAt = Date::fromSecondsSinceReferenceDate(-978307200.25); // 1970
    }));
    records.push_back(record([](auto& r) { r.createdAt = Date::fromSecondsSinceReferenceDate(1e15); }));
    records.push_back(record([](auto& r) { r.createdAt = Date::fromSecondsSinceReferenceDate(0); }));
    for (const PendingImport& r : records) {
        const auto text = r.encode();
        ASSERT_TRUE(text.has_value()) << text.error().message;
        const auto back = PendingImport::decode(*text);
        ASSERT_TRUE(back.has_value()) << back.error().message;
        EXPECT_EQ(*back, r) << *text;
    }
}

struct ReadCase {
    const char* name;
    std::function<void(Json&)> change;
    const char* error; // empty: must read
};

class PendingImportRead : public testing::TestWithParam<ReadCase> {};

TEST_P(PendingImportRead, StrictButForSourceApp) {
    const ReadCase& c = GetParam();
    Json object = record([](auto&) {}).toJson();
    c.change(object);
    const auto read = PendingImport::decode(object.dump());
    if (*c.error == '\0') {
        EXPECT_TRUE(read.has_value()) << read.error().message;
    } else {
        ASSERT_FALSE(read.has_value());
        EXPECT_TRUE(read.error().message.starts_with(c.error)) << read.error().message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PendingImportRead,
    testing::Values(
        ReadCase{"UnknownKeysIgnored", [](Json& o) { o["version"] = 3, o["extra"] = {1}; }, ""},
        ReadCase{"SourceAppMissing", [](Json& o) { o.erase("sourceApp"); }, ""},
        ReadCase{"SourceAppNull", [](Json& o) { o["sourceApp"] = nullptr; }, ""},
        ReadCase{"WholeSecondsAsInteger", [](Json& o) { o["createdAt"] = 726000000; }, ""},
        ReadCase{"LowerCaseId", [](Json& o) { o["id"] = "6b29fc40-ca47-1067-b31d-00dd010662da"; }, ""},
        ReadCase{"SourceAppNumber", [](Json& o) { o["sourceApp"] = 5; }, "\"sourceApp\": expected a string"},
        ReadCase{"UnknownSource", [](Json& o) { o["source"] = "airdrop"; }, "\"source\": \"airdrop\" is not"},
        ReadCase{"MissingSource", [](Json& o) { o.erase("source"); }, "missing key \"source\""},
        ReadCase{"MissingCreatedAt", [](Json& o) { o.erase("createdAt"); }, "missing key \"createdAt\""},
        ReadCase{"StringWhereDateNumber", [](Json& o) { o["createdAt"] = "2024-01-01"; },
                 "\"createdAt\": expected a number"},
        ReadCase{"NumberWhereBool", [](Json& o) { o["isVideo"] = 1; }, "\"isVideo\": expected a boolean"},
        ReadCase{"NullUti", [](Json& o) { o["uti"] = nullptr; }, "missing key \"uti\""},
        ReadCase{"MissingOriginalName", [](Json& o) { o.erase("originalFileName"); },
                 "missing key \"originalFileName\""},
        ReadCase{"FileNameLeavesTheStore", [](Json& o) { o["fileName"] = "../../.config/x.mov"; },
                 "\"fileName\": \"../../.config/x.mov\" is not a bare file name"},
        ReadCase{"FileNameDotDot", [](Json& o) { o["fileName"] = ".."; }, "\"fileName\""},
        ReadCase{"EmptyFileName", [](Json& o) { o["fileName"] = ""; }, "\"fileName\""},
        ReadCase{"MalformedId", [](Json& o) { o["id"] = "6B29FC40"; }, "\"id\": \"6B29FC40\" is not a UUID"},
        ReadCase{"NotAnObject", [](Json& o) { o = Json::array({1}); }, "expected an object"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PendingImport, TextThatIsNotJsonFails) {
    EXPECT_FALSE(PendingImport::decode("").has_value());
    EXPECT_FALSE(PendingImport::decode(R"({"id": )").has_value());
    EXPECT_FALSE(PendingImport::decode(R"({"createdAt": 1e400})").has_value());
}

TEST(PendingImport, EncodingRefusesWhatCouldNotBeReadBack) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        const auto text = record([&](auto& r) { r.createdAt = Date::fromSecondsSinceReferenceDate(bad); }).encode();
        ASSERT_FALSE(text.has_value());
        EXPECT_TRUE(text.error().message.starts_with("\"createdAt\": ")) << text.error().message;
    }
    const auto escaping = record([](auto& r) { r.fileName = "sub/x.mov"; }).encode();
    ASSERT_FALSE(escaping.has_value());
    EXPECT_TRUE(escaping.error().message.starts_with("\"fileName\": ")) << escaping.error().message;
}

TEST(PendingImport, EqualityCoversEveryField) {
    const PendingImport base = record([](auto&) {});
    EXPECT_EQ(record([](auto&) {}), base);
    EXPECT_NE(record([](auto& r) { r.createdAt = r.createdAt.addingSeconds(1); }), base);
    EXPECT_NE(record([](auto& r) { r.sourceApp.reset(); }), base);
    EXPECT_NE(record([](auto& r) { r.isVideo = false; }), base);
}

TEST(MediaImportSource, RawValuesAreTheCaseNames) {
    std::vector<std::string> raws;
    for (MediaImportSource s : allMediaImportSources()) {
        raws.emplace_back(rawValue(s));
        EXPECT_EQ(mediaImportSourceFromRawValue(rawValue(s)), s);
    }
    EXPECT_EQ(raws, (std::vector<std::string>{"openIn", "shareSheet", "actionExtension", "picker", "files"}));
    EXPECT_EQ(mediaImportSourceFromRawValue("Files"), std::nullopt);
}

TEST(PendingImportError, DescribesTheFile) {
    EXPECT_EQ(PendingImportError::unsupportedType("notes.txt").description(),
              "notes.txt is not a supported photo or video.");
}

TEST(MediaKind, ClassifiesByExtension) {
    struct Case {
        const char* extension;
        std::optional<bool> isVideo; // none: not media
    };
    for (const Case& c : {Case{"MOV", true}, Case{"mov", true}, Case{"Mov", true}, Case{"mp4", true},
                          Case{"HEIC", false}, Case{"jpg", false}, Case{"png", false}, Case{"pdf", std::nullopt},
                          Case{"mp3", std::nullopt}, Case{"zip", std::nullopt}, Case{"", std::nullopt}}) {
        const auto kind = mediaKind(c.extension);
        ASSERT_EQ(kind.has_value(), c.isVideo.has_value()) << c.extension;
        if (kind) {
            EXPECT_EQ(kind->isVideo, *c.isVideo) << c.extension;
            EXPECT_EQ(kind->isVideo ? kind->type.conformsToMovie() : kind->type.conformsToImage(), true);
        }
    }
    EXPECT_EQ(mediaKind("MOV")->type, UniformType::quickTimeMovie());
}

} // namespace
} // namespace tw
