#pragma once

// The questions a picked video's import asks of the photo library. None
// changes anything or fails: a missing answer is none or false. Every request
// is made without network access.

#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotoLibraryImportClient.h"
#include "Video/VideoState.h"

#include <cstdint>
#include <optional>

namespace tw {

// What the library could deliver of a video's original without the network.
struct OriginalVideoLocalStatus {
    bool isLocal = false;
    bool isInCloud = false;
    std::optional<float> frameRate; // of the original's first video track

    friend bool operator==(const OriginalVideoLocalStatus&, const OriginalVideoLocalStatus&) = default;
};

struct PickerTransferSource {
    bool isInCloud = false;
    std::optional<std::int64_t> fileSize;

    friend bool operator==(const PickerTransferSource&, const PickerTransferSource&) = default;
};

// Copy the untouched original rather than take the picker's copy: never for
// an edited clip (the edit comes through the picker), always for slow motion,
// else only above 60 frames per second.
bool shouldImportOriginal(const PhotoLibraryImportClient& library, const PhotoAsset& asset);

OriginalVideoLocalStatus originalVideoLocalStatus(const PhotoLibraryImportClient& library, const PhotoAsset& asset);

// Whether the picker's copy would come from the cloud, and the size of what
// it delivers (the rendered edit when there is one). No asset: not in the
// cloud, no size, and the library is not asked.
PickerTransferSource pickerTransferSource(const PhotoLibraryImportClient& library, const std::optional<PhotoAsset>& asset);

// The log profile an edit lost: none for an unedited clip, for an import that
// did not succeed, or when the imported file still shows Apple Log itself.
std::optional<CurrentBaseLog> appleLogOfEditedOriginal(const PhotoLibraryImportClient& library, const PhotoAsset& asset,
                                                       const VideoState& imported);

} // namespace tw
