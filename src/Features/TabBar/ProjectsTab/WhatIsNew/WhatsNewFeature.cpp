#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewFeature.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Services/Logger.h"
#include "UI/Core/LocalizedFormat.h"

namespace tw {

namespace {

std::optional<std::filesystem::path> bundledClip(const std::string& name) {
    auto url = Bundle::main().url(name, "mp4");
    if (!url || !std::filesystem::is_regular_file(*url)) return std::nullopt;
    return url;
}

// A carousel is content the program carries beside its clips: the resource
// "<feature id>.slides.json", a list of {"video", "caption", "duration"} whose
// caption is a localisation key. The program ships none: each feature shows
// its one clip until slides are added.
std::vector<WhatsNewFeature::Slide> bundledSlides(const std::string& featureID) {
    const auto url = Bundle::main().url(featureID + ".slides", "json");
    if (!url || !std::filesystem::is_regular_file(*url)) return {};
    const auto text = readTextFile(*url);
    if (!text) return {};
    const auto readSlide = [](const Json& item) -> json::Result<WhatsNewFeature::Slide> {
        auto video = json::readString(item, "video");
        if (!video) return std::unexpected(video.error());
        auto caption = json::readString(item, "caption");
        if (!caption) return std::unexpected(caption.error());
        auto duration = json::readDouble(item, "duration");
        if (!duration) return std::unexpected(duration.error());
        return WhatsNewFeature::Slide{*video, localized(*caption), *duration};
    };
    const auto document = json::parse(*text);
    auto slides = document ? json::asArrayOf<WhatsNewFeature::Slide>(*document, readSlide)
                           : json::Result<std::vector<WhatsNewFeature::Slide>>(std::unexpected(document.error()));
    if (!slides) {
        Logger::shared().warning("Ignoring " + url->string() + ": " + slides.error().message);
        return {};
    }
    return std::move(*slides);
}

WhatsNewFeature makeStabilization() {
    return {
        .id = "stabilization",
        .eyebrow = "",
        .title = localized("whats_new.stabilization.title"),
        .capabilities = {},
        .capabilitiesTitle = std::nullopt,
        .videoName = "WhatsNew_Stabilize",
        .videoAspectRatio = 16.0 / 9.0,
        .chapters = {},
        .slides = bundledSlides("stabilization"),
        .subtitle = localized("whats_new.stabilization.subtitle"),
        .sections = {{.title = localized("whats_new.stabilization.other_additions"),
                      .capabilities = {{.symbol = "hurricane",
                                        .text = localized("whats_new.stabilization.capabilities.blur"),
                                        .assetName = "SwirlBlur"}}},
                     {.title = localized("whats_new.stabilization.improvements"),
                      .capabilities = {{.symbol = "slider.horizontal.3",
                                        .text = localized("whats_new.stabilization.capabilities.sliders_curves"),
                                        .assetName = std::nullopt}}}},
    };
}

WhatsNewFeature makeBatch() {
    const std::string count = std::to_string(20);
    return {
        .id = "batch",
        .eyebrow = localized("whats_new.batch.eyebrow"),
        .title = localized("whats_new.batch.title"),
        .capabilities = {{.symbol = "square.stack",
                          .text = formatLocalized(localized("whats_new.batch.capabilities.edit_together"), {count}),
                          .assetName = std::nullopt},
                         {.symbol = "link", .text = localized("whats_new.batch.capabilities.sync_look"), .assetName = {}},
                         {.symbol = "square.and.arrow.up",
                          .text = localized("whats_new.batch.capabilities.export"),
                          .assetName = std::nullopt}},
        .capabilitiesTitle = std::nullopt,
        .videoName = "BatchDemo",
        .videoAspectRatio = 0.75,
        .chapters = {},
        .slides = bundledSlides("batch"),
        .subtitle = std::nullopt,
        .sections = {},
    };
}

} // namespace

std::optional<std::filesystem::path> WhatsNewFeature::Slide::videoURL() const { return bundledClip(videoName); }

std::optional<std::filesystem::path> WhatsNewFeature::videoURL() const { return bundledClip(videoName); }

const WhatsNewFeature& WhatsNewFeature::stabilization() {
    static const WhatsNewFeature feature = makeStabilization();
    return feature;
}

const WhatsNewFeature& WhatsNewFeature::batch() {
    static const WhatsNewFeature feature = makeBatch();
    return feature;
}

} // namespace tw
