#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchStripState.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemTexts.h"
#include "Platform/Foundation/Localizer.h"
#include "KitApplication.h"
#include "UI/Core/LocalizedFormat.h"

#include <string>

namespace tw::test {

// A strip of `count` members, the first current and the cover, all following
// the batch's look.
inline BatchStripState makeStrip(std::size_t count, std::string noun = "clip") {
    BatchStripState strip;
    for (std::size_t i = 0; i < count; ++i) {
        BatchStripClip clip;
        clip.id = UUID::random();
        clip.isVideo = noun != "photo";
        if (clip.isVideo) clip.length = 10.0 * static_cast<double>(i + 1);
        strip.clips.push_back(clip);
    }
    strip.itemNoun = std::move(noun);
    strip.memberCount = static_cast<std::int64_t>(count);
    if (count > 0) {
        strip.currentID = strip.clips.front().id;
        strip.coverID = strip.clips.front().id;
    }
    strip.groupID = UUID::random();
    return strip;
}

// A base listed before a fixture's widget members, so the application exists
// before they do, also when a case runs on its own.
struct WithApplication {
    WithApplication() { kitApplication(); }
};

// What a format key reads filled with one number.
inline std::string numbered(std::string_view key, long long number) {
    return formatWithNumber(localized(key), number);
}

} // namespace tw::test
