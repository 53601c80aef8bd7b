#pragma once

#include "Persistence/Codecs/ColorCurvesCodec.h"
#include "Persistence/Codecs/ColorWheelsCodec.h"
#include "Persistence/Codecs/CropCodec.h"
#include "Persistence/Codecs/EditCollectionCodec.h"
#include "Persistence/Codecs/HSLCodec.h"
#include "Persistence/Codecs/MaskCodec.h"
#include "Persistence/Codecs/StabilizationCodec.h"
#include "Persistence/Codecs/TrimCodec.h"
#include "Persistence/Projects/ProjectDataModel.h"
#include "Persistence/Projects/ProjectMediaStorage.h"
#include "Persistence/Projects/ProjectStoreError.h"
#include "Persistence/Projects/ProjectsRepositoryProtocol.h"
#include "Persistence/Records/ProjectData.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace tw {

// Converts between a project and its stored record. Each codec owns its own
// coders (milliseconds since 1970, pretty-printed), so no two documents share
// one. Every stored name is resolved against the Documents folder again on
// each read, and only when it is a bare file name.
//
// The changing operations take the record by value and give the changed copy:
// a failure part-way leaves the caller's record as it was, so a record is
// stored whole or not at all. Documents are encoded before any file is
// written, so a value JSON cannot hold writes no still.
struct ProjectDataModelMapper {
    EditCollectionCodec editCollectionCodec;
    ColorCurvesCodec colorCurvesCodec;
    HSLCodec hslCodec;
    ColorWheelsCodec colorWheelsCodec;
    MaskCodec maskCodec;
    CropCodec cropCodec;
    TrimCodec trimCodec;
    StabilizationCodec stabilizationCodec;
    ProjectMediaStorage mediaStorage;

    explicit ProjectDataModelMapper(std::filesystem::path documentsDirectory);

    // Fails with invalidStoredProjectType when the record names no usable media
    // file, or with the error of the edit-collection, curves or HSL document;
    // the other documents fall back to their defaults. The original and
    // resized stills are left undecoded, their files in `unreadOriginal` and
    // `unreadResized` (absent when missing). `dataSize` is measured again.
    ProjectStoreResult<ProjectData> makeProject(const ProjectDataModel& model) const;
    // The same, leaving the preview unread: `unreadPreview` names its file
    // (when the record names one), for readListPreview to read on demand.
    ProjectStoreResult<ProjectData> makeProjectLeavingPreviewUnread(const ProjectDataModel& model) const;
    // The record's still files that are on disk, as makeProject names them.
    StoredStillFiles storedStillFiles(const ProjectDataModel& model) const;
    // What keeps the record from being read, without reading any file: the
    // error makeProject would fail with, or none.
    std::optional<ProjectStoreError> readProblem(const ProjectDataModel& model) const;
    // A new record; writes the project's stills.
    ProjectStoreResult<ProjectDataModel> makeModel(const ProjectData& project) const;
    // Everything but `id` and `createdAt`; rewrites the stills the project has
    // and removes the files of those it no longer has.
    ProjectStoreResult<ProjectDataModel> update(ProjectDataModel model, const ProjectData& project) const;
    // Only the look; touches no file.
    ProjectStoreResult<ProjectDataModel> updateEdits(ProjectDataModel model, const ProjectData& project) const;
    // Makes ready-encoded bytes the record's preview file.
    ProjectStoreResult<ProjectDataModel> storePreviewData(std::span<const std::uint8_t> bytes,
                                                          ProjectDataModel model) const;

private:
    struct LookDocuments;

    ProjectStoreResult<LookDocuments> encodeLook(const ProjectData& project) const;
    ProjectStoreResult<ProjectData> makeProject(const ProjectDataModel& model, bool readsPreview) const;
    // The media, base log and the eight documents: every field that can fail a read.
    ProjectStoreResult<ProjectData> readFields(const ProjectDataModel& model) const;
    ProjectStoreResult<ProjectDataModel> withStills(ProjectDataModel model, const ProjectData& project) const;
    // The name of the project's file of `kind` after writing a still that is
    // stored but not read: its own file is kept, another project's is copied.
    ProjectStoreResult<std::optional<std::string>> keepUnreadStill(const std::filesystem::path& unread,
                                                                   ProjectMediaStorage::ImageKind kind,
                                                                   const UUID& id) const;
};

// The longer side, in pixels, at which lists and strips show a project's
// preview, and so the most of it a list needs to hold.
inline constexpr int kListPreviewSide = 400;

// A stored preview read at the size lists show it (kListPreviewSide at most on
// the longer side); null when the file is missing or not an image.
SharedImage readListPreview(const std::filesystem::path& file);

// The project's preview for a screen that shows it now: the one it holds, or
// else its stored file read at list size (a listed project holds none); null
// when it has neither.
SharedImage listPreview(const ProjectData& project);

// A stored still (`unreadOriginal`, `unreadResized`) decoded whole, as it was
// written; null when the file is missing or not an image.
SharedImage readStoredStill(const std::filesystem::path& file);

} // namespace tw
