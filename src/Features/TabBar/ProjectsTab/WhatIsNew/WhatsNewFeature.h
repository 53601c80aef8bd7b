#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// What the what's-new card presents: one feature with its clip (or a carousel
// of clips), its texts and its capabilities. Every text is localised when the
// value is built; the card shows it as it is.
struct WhatsNewFeature {
    struct Slide {
        std::string videoName; // a resource "<videoName>.mp4"
        std::string caption;
        double duration = 0;   // seconds on screen before the carousel moves on
        // None when the program has no such clip.
        std::optional<std::filesystem::path> videoURL() const;
        friend bool operator==(const Slide&, const Slide&) = default;
    };
    struct Chapter {
        double start = 0; // seconds into the clip from which `title` shows
        std::string title;
        friend bool operator==(const Chapter&, const Chapter&) = default;
    };
    struct Capability {
        std::string symbol;                   // the icon when there is no asset image
        std::string text;
        std::optional<std::string> assetName; // the icon, when present
        friend bool operator==(const Capability&, const Capability&) = default;
    };
    struct Section {
        std::string title;
        std::vector<Capability> capabilities;
        friend bool operator==(const Section&, const Section&) = default;
    };

    std::string id;
    std::string eyebrow; // empty: none
    std::string title;
    std::vector<Capability> capabilities; // shown when there are no sections
    std::optional<std::string> capabilitiesTitle;
    std::string videoName;
    double videoAspectRatio = 1; // width / height of the clip's frame
    std::vector<Chapter> chapters; // in order of start
    std::vector<Slide> slides;     // when present, they replace the single clip
    std::optional<std::string> subtitle;
    std::vector<Section> sections; // when present, they replace `capabilities`

    std::optional<std::filesystem::path> videoURL() const;

    // Built on first use, with the texts of the language of that moment, and kept for the run.
    static const WhatsNewFeature& stabilization();
    static const WhatsNewFeature& batch();

    friend bool operator==(const WhatsNewFeature&, const WhatsNewFeature&) = default;
};

} // namespace tw
