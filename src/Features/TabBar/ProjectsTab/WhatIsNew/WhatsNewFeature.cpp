#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewFeature.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

namespace tw {

namespace {

std::optional<std::filesystem::path> bundledClip(const std::string& name) {
    auto url = Bundle::main().url(name, "mp4");
    if (!url || !std::filesystem::is_regular_file(*url)) return std::nullopt;
    return url;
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
        .slides = {},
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
        .slides = {},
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
