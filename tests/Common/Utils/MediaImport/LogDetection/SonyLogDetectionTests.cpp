#include "Common/Utils/MediaImport/LogDetection/SonyLogDetection.h"

#include "Common/Utils/MediaImport/LogDetection/CameraUnitItemCollector.h"
#include "MovieBytes.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

std::string nonRealTimeMeta(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<NonRealTimeMeta xmlns=\"urn:schemas-professionalDisc:nonRealTimeMeta:ver.2.20\">"
           "<Device manufacturer=\"Sony\" modelName=\"ILCE-7SM3\"/><AcquisitionRecord>" +
           std::string(body) + "</AcquisitionRecord></NonRealTimeMeta>";
}

std::string cameraUnit(std::string_view gamma) {
    return "<Group name=\"CameraUnitMetadataSet\"><Item name=\"CaptureGammaEquation\" value=\"" + std::string(gamma) +
           "\"/><Item name=\"CaptureColorPrimaries\" value=\"S-Gamut3.Cine\"/></Group>";
}

CameraUnitItemCollector collect(const std::string& xml) {
    CameraUnitItemCollector collector;
    XMLParser::parse(xml, collector);
    return collector;
}

TEST(CameraUnitItemCollector, CollectsOnlyTheCameraUnitGroup) {
    const auto c = collect(nonRealTimeMeta("<Group name=\"LensUnitMetadataSet\"><Item name=\"A\" value=\"lens\"/></Group>"
                                           "<Item name=\"B\" value=\"outside\"/>" +
                                           cameraUnit("s-log3-cine") +
                                           "<Item name=\"CaptureGammaEquation\" value=\"rec709\"/>"
                                           "<Group><Item name=\"C\" value=\"unnamed group\"/></Group>"));
    EXPECT_EQ(c.items, (std::map<std::string, std::string>{{"CaptureGammaEquation", "s-log3-cine"},
                                                          {"CaptureColorPrimaries", "S-Gamut3.Cine"}}));
    EXPECT_FALSE(c.isInCameraUnitGroup);
}

TEST(CameraUnitItemCollector, LaterItemsReplaceEarlierAndIncompleteItemsAreSkipped) {
    const auto c = collect(nonRealTimeMeta("<Group name=\"CameraUnitMetadataSet\"><Item name=\"G\" value=\"1\"/>"
                                           "<Item name=\"G\" value=\"2\"/><Item name=\"N\"/><Item value=\"v\"/></Group>"));
    EXPECT_EQ(c.items, (std::map<std::string, std::string>{{"G", "2"}}));
}

TEST(CameraUnitItemCollector, ItemsBeforeAParseErrorCount) {
    const auto c = collect(nonRealTimeMeta(cameraUnit("S-Log2") + "<Broken attr=oops/>"));
    EXPECT_EQ(c.items.at("CaptureGammaEquation"), "S-Log2");
}

class SonyFile : public ::testing::Test {
protected:
    TemporaryDirectory folder;
    std::filesystem::path write(const Bytes& bytes) {
        const auto file = folder / "C0001.MP4";
        writeBytes(file, bytes);
        return file;
    }
    static Bytes clip(const Bytes& meta) {
        return concat({box("ftyp", text("XAVC")), box("mdat", Bytes(5000, 0xAB)), box("moov", {box("mvhd", Bytes(100, 0))}), meta});
    }
};

TEST_F(SonyFile, MapsTheCaptureGamma) {
    struct Case {
        const char* gamma;
        std::optional<CurrentBaseLog> expected;
    };
    const Case cases[] = {{"s-log3-cine", CurrentBaseLog::sonySLog3Cine},
                          {"S-Log3", CurrentBaseLog::sonySLog3Cine},
                          {"S-Log2", CurrentBaseLog::sonySLog2},
                          {"rec709", {}},
                          {"", {}}};
    for (const Case& c : cases) {
        const auto file = write(clip(box("meta", concat({Bytes(4, 0), text(nonRealTimeMeta(cameraUnit(c.gamma)))}))));
        EXPECT_EQ(detectSonyLog(file), c.expected) << c.gamma;
    }
}

TEST_F(SonyFile, FindsTheDocumentBetweenItsMarkers) {
    const std::string xml = nonRealTimeMeta(cameraUnit("s-log3-cine"));
    const auto file = write(clip(box("meta", concat({text("junk before "), text(xml), text(" junk after")}))));
    const auto found = nonRealTimeMetaXML(file);
    ASSERT_TRUE(found);
    const std::string document(found->begin(), found->end());
    EXPECT_TRUE(document.starts_with("<NonRealTimeMeta xmlns"));
    EXPECT_TRUE(document.ends_with("</NonRealTimeMeta>"));
}

TEST_F(SonyFile, WalksOnlyTheTopLevel) {
    const std::string xml = nonRealTimeMeta(cameraUnit("s-log3-cine"));
    struct Case {
        const char* name;
        Bytes file;
        bool found;
    };
    const Case cases[] = {
        {"second meta after one without markers", clip(concat({box("meta", text("nothing")), box("meta", text(xml))})), true},
        {"meta nested in moov", concat({box("ftyp", text("XAVC")), box("moov", {box("meta", text(xml))})}), false},
        {"meta of 2 MiB", clip(box("meta", concat({text(xml), Bytes(2 << 20, ' ')}))), false},
        {"meta of exactly 1 MiB", clip(box("meta", concat({text(xml), Bytes((1 << 20) - xml.size(), ' ')}))), true},
        {"end marker only before the start marker",
         clip(box("meta", text("</NonRealTimeMeta><NonRealTimeMeta>"))), false},
        {"meta with size field 0 at the end", concat({clip({}), boxHeader("meta", 0), text(xml)}), true},
        {"meta with a 64-bit size", clip(largeBox("meta", 16 + xml.size(), text(xml))), true},
        {"size field 1 with a 64-bit size of 8", concat({box("ftyp", Bytes{}), largeBox("free", 8, Bytes{}), box("meta", text(xml))}),
         false},
        {"box overrunning the file before meta", concat({box("ftyp", Bytes{}), boxHeader("mdat", 100000), box("meta", text(xml))}),
         false},
        {"box size below 8", concat({box("ftyp", Bytes{}), boxHeader("free", 4), box("meta", text(xml))}), false},
        {"seven trailing bytes", concat({clip(box("meta", text("none"))), Bytes(7, 1)}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(nonRealTimeMetaXML(write(c.file)).has_value(), c.found) << c.name;
}

TEST_F(SonyFile, NoneForMissingFilesAndEveryTruncation) {
    EXPECT_FALSE(detectSonyLog(folder / "missing.MP4"));
    EXPECT_FALSE(detectSonyLog(folder.path()));
    EXPECT_FALSE(detectSonyLog({}));
    const Bytes whole = clip(box("meta", text(nonRealTimeMeta(cameraUnit("s-log3-cine")))));
    ASSERT_EQ(detectSonyLog(write(whole)), CurrentBaseLog::sonySLog3Cine);
    for (std::size_t n = 0; n + 1 < whole.size(); n += 97)
        EXPECT_FALSE(detectSonyLog(write(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n))))) << n;
}

} // namespace
} // namespace tw::test
