// Camera-log detection over a whole clip file: the MP4 box walk and the drone
// maker's protobuf metadata sample, the Sony NonRealTimeMeta XML, and the
// action-camera trailer. Each reader is run on the file as detection runs it,
// and checked against the same reader run on the bytes in memory.
#include "FuzzSupport.h"

#include "Common/Utils/MediaImport/LogDetection/CameraUnitItemCollector.h"
#include "Common/Utils/MediaImport/LogDetection/DJILogDetector.h"
#include "Common/Utils/MediaImport/LogDetection/Insta360LogDetection.h"
#include "Common/Utils/MediaImport/LogDetection/SonyLogDetection.h"
#include "Common/Utils/MediaImport/LogDetection/XMLParser.h"

#include <algorithm>
#include <vector>

namespace {

using namespace tw;

// Every end tag closes the element opened last, and nesting stays within the cap.
class BalancedTags final : public XMLParserDelegate {
public:
    void didStartElement(std::string_view name, const XMLAttributes&) override {
        open_.emplace_back(name);
        FUZZ_CHECK(open_.size() <= XMLParser::maximumDepth);
    }
    void didEndElement(std::string_view name) override {
        FUZZ_CHECK(!open_.empty() && open_.back() == name);
        open_.pop_back();
    }
    bool allClosed() const { return open_.empty(); }

private:
    std::vector<std::string> open_;
};

bool trimmed(const std::string& text) {
    const auto edge = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0'; };
    return !text.empty() && !edge(text.front()) && !edge(text.back());
}

void checkDrone(const std::filesystem::path& file, fuzz::Input bytes) {
    const auto detected = DJILogDetector::detect(file);
    const auto sample = DJILogDetector::metadataSample(bytes);
    FUZZ_CHECK(detected.has_value() == sample.has_value());
    if (!sample) return;
    FUZZ_CHECK(sample->size() <= DJILogDetector::largestMetadataSample);
    const DJIVideoInfo info = DJILogDetector::videoInfo(*sample);
    FUZZ_CHECK(*detected == info);
    if (info.model) FUZZ_CHECK(trimmed(*info.model));
    FUZZ_CHECK(info.profile == (info.colorMode ? djiLogProfileFromRawValue(*info.colorMode) : std::nullopt));
}

void checkSony(const std::filesystem::path& file, fuzz::Input bytes) {
    const auto xml = nonRealTimeMetaXML(file);
    const auto log = detectSonyLog(file);
    if (log) FUZZ_CHECK(xml && (*log == CurrentBaseLog::sonySLog3Cine || *log == CurrentBaseLog::sonySLog2));
    if (xml) {
        const std::string_view document(reinterpret_cast<const char*>(xml->data()), xml->size());
        FUZZ_CHECK(document.size() <= largestCameraMetaPayload);
        FUZZ_CHECK(document.starts_with("<NonRealTimeMeta") && document.ends_with("</NonRealTimeMeta>"));
        FUZZ_CHECK(std::search(bytes.begin(), bytes.end(), xml->begin(), xml->end()) != bytes.end());
    }
    // The XML reader on its own, over the whole input as a document.
    BalancedTags tags;
    if (XMLParser::parse(fuzz::text(bytes), tags)) FUZZ_CHECK(tags.allClosed());
    CameraUnitItemCollector collector;
    XMLParser::parse(fuzz::text(bytes), collector);
}

void checkActionCamera(const std::filesystem::path& file, fuzz::Input bytes) {
    const auto log = detectInsta360Log(file);
    const std::string_view marker = insta360TrailerMarker;
    const bool marked = fuzz::text(bytes).ends_with(marker);
    FUZZ_CHECK(!log || marked);
    if (!marked) return;
    const std::size_t window = std::min(bytes.size(), insta360TrailerWindow);
    FUZZ_CHECK(log == insta360LogInTrailer(bytes.last(window)));
    if (log) FUZZ_CHECK(*log == CurrentBaseLog::lunaUltra || *log == CurrentBaseLog::acePro2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input bytes{data, size};
    const auto file = fuzz::writeScratchFile("clip.mp4", bytes);
    checkDrone(file, bytes);
    checkSony(file, bytes);
    checkActionCamera(file, bytes);
    return 0;
}
