/*
 * Ties the project record to its stored fields and clears away the files it names. The mapping is
 * a single shared object. Deletion takes the names one after another through deleteMediaFile,
 * which reports its own failures and returns nothing, so one bad name does not keep the others
 * from being handled. The record itself is not changed: its names stay set after the files are
 * gone.
 */
#include "Persistence/Projects/ProjectDataModel.h"

#include "Platform/Foundation/FileName.h"
#include "Platform/Services/CrashReporter.h"

#include <system_error>

namespace tw {

const EntityMapping<ProjectDataModel>& ProjectDataModel::entity() {
    using E = EntityMapping<ProjectDataModel>;
    using M = ProjectDataModel;
    // Built on the first call and shared from then on. Each of the record's 23 members is paired
    // with a string of the same name, and id alone is declared unique. A member added to the
    // struct needs its own entry here to be mapped.
    static const E mapping("ProjectDataModel", {E::unique("id", &M::id),
                                                E::field("isVideo", &M::isVideo),
                                                E::field("videoURL", &M::videoURL),
                                                E::field("imageURL", &M::imageURL),
                                                E::field("baseLog", &M::baseLog),
                                                E::field("editCollectionData", &M::editCollectionData),
                                                E::field("filterName", &M::filterName),
                                                E::field("filterIntensity", &M::filterIntensity),
                                                E::field("appliedPresetId", &M::appliedPresetId),
                                                E::field("previewImageURL", &M::previewImageURL),
                                                E::field("originalImageURL", &M::originalImageURL),
                                                E::field("resizedImageURL", &M::resizedImageURL),
                                                E::field("videoDuration", &M::videoDuration),
                                                E::field("createdAt", &M::createdAt),
                                                E::field("editDate", &M::editDate),
                                                E::field("dataSize", &M::dataSize),
                                                E::field("curvesData", &M::curvesData),
                                                E::field("hslData", &M::hslData),
                                                E::field("colorWheelsData", &M::colorWheelsData),
                                                E::field("masksData", &M::masksData),
                                                E::field("cropData", &M::cropData),
                                                E::field("trimData", &M::trimData),
                                                E::field("stabilizationData", &M::stabilizationData)});
    return mapping;
}

void ProjectDataModel::deleteMediaFiles(const std::filesystem::path& documents, CrashReporter& reporter,
                                        bool keepingVideo, bool keepingImage) const {
    // The flags spare only the media file. The stills go regardless, because the mapper names them
    // after the project's own id and a copied project gets files of its own.
    if (!keepingImage) deleteMediaFile(imageURL, documents, reporter);
    if (!keepingVideo) deleteMediaFile(videoURL, documents, reporter);
    deleteMediaFile(previewImageURL, documents, reporter);
    deleteMediaFile(originalImageURL, documents, reporter);
    deleteMediaFile(resizedImageURL, documents, reporter);
}

void ProjectDataModel::deleteMediaFile(const std::optional<std::string>& name, const std::filesystem::path& documents,
                                       CrashReporter& reporter) {
    if (!name) return;
    auto file = resolveBareFileName(documents, *name);
    // A name such as ".." does not resolve to a file in the folder, so it is reported and nothing
    // is removed for it.
    if (!file) {
        reporter.recordError("FileError", static_cast<std::int64_t>(file.error().code), file.error().message);
        return;
    }
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone is still found and
    // removed.
    if (!std::filesystem::exists(std::filesystem::symlink_status(*file, error))) return;
    // remove returns false without an error when the file vanished after the check above; that
    // counts as done, just like no_such_file_or_directory.
    if (std::filesystem::remove(*file, error) || !error || error == std::errc::no_such_file_or_directory) return;
    const FileError failure = FileError::fromErrorCode(error, "remove", *file);
    reporter.recordError("FileError", static_cast<std::int64_t>(failure.code), failure.message);
}

} // namespace tw
