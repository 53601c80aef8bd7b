#pragma once

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UUID.h"
#include "Platform/ModelStore/EntityMapping.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tw {

class CrashReporter;

// The stored form of a project: one record per project in the projects store.
// It holds no image and no path: media and stills are bare file names inside
// the app's Documents folder, and the structured parts of the grade are JSON
// documents kept as bytes. The five "...URL" members hold those names.
//
// Records are plain values: a fetched record is changed as a copy and inserted
// again, so a change that fails half-way never reaches the store.
struct ProjectDataModel {
    UUID id;
    bool isVideo = false;
    std::optional<std::string> videoURL;
    std::optional<std::string> imageURL;
    std::string baseLog;
    std::optional<Bytes> editCollectionData;
    std::optional<std::string> filterName;
    double filterIntensity = 0;
    std::optional<UUID> appliedPresetId;
    std::optional<std::string> previewImageURL;
    std::optional<std::string> originalImageURL;
    std::optional<std::string> resizedImageURL;
    std::optional<double> videoDuration;
    Date createdAt;
    Date editDate;
    std::optional<std::int64_t> dataSize;
    std::optional<Bytes> curvesData;
    std::optional<Bytes> hslData;
    std::optional<Bytes> colorWheelsData;
    std::optional<Bytes> masksData;
    std::optional<Bytes> cropData;
    std::optional<Bytes> trimData;
    std::optional<Bytes> stabilizationData;

    static const EntityMapping<ProjectDataModel>& entity();

    // Removes every file the record names from `documents`, sparing the media
    // file when another project still names it. Removals never fail toward the
    // caller: a file already gone is fine, any other failure (a name that is
    // not bare included) is recorded with the crash reporter and the rest
    // still go.
    void deleteMediaFiles(const std::filesystem::path& documents, CrashReporter& reporter, bool keepingVideo,
                          bool keepingImage) const;
    static void deleteMediaFile(const std::optional<std::string>& name, const std::filesystem::path& documents,
                                CrashReporter& reporter);

    friend bool operator==(const ProjectDataModel&, const ProjectDataModel&) = default;
};

} // namespace tw
