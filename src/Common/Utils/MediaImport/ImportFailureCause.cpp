#include "Common/Utils/MediaImport/ImportFailureCause.h"

namespace tw {

namespace {

ImportFailureKind mediaVerdict(const MediaImportError& error) {
    // A file named as a clip that gives no picture is, in practice, a clip cut
    // short or damaged; the photo library's import says the same of it.
    return error.code == MediaImportError::Code::unsupportedVideo ? ImportFailureKind::damaged
                                                                  : ImportFailureKind::unsupported;
}

} // namespace

ImportFailureKind importFailureKind(const FileError& error, const std::filesystem::path& source) {
    if (error.code == FileErrorCode::noSpace) return ImportFailureKind::noSpace;
    if (!source.empty() && error.path == source) {
        switch (error.code) {
        case FileErrorCode::notFound:
        case FileErrorCode::permissionDenied:
        case FileErrorCode::isDirectory:
        case FileErrorCode::notADirectory: return ImportFailureKind::unreadable;
        default: return ImportFailureKind::other;
        }
    }
    if (error.code == FileErrorCode::permissionDenied) return ImportFailureKind::cannotWrite;
    return ImportFailureKind::other;
}

ImportFailureKind importFailureKind(const FilesImportFailure& failure, const std::filesystem::path& source) {
    if (std::holds_alternative<FilesImportError>(failure)) return ImportFailureKind::noSpace;
    if (std::holds_alternative<PendingImportError>(failure)) return ImportFailureKind::unsupported;
    if (const auto* media = std::get_if<MediaImportError>(&failure)) return mediaVerdict(*media);
    if (const auto* file = std::get_if<FileError>(&failure)) return importFailureKind(*file, source);
    return ImportFailureKind::other;
}

ImportFailureKind importFailureKind(const PendingImportStoreError& failure, const std::filesystem::path& source) {
    if (std::holds_alternative<PendingImportError>(failure)) return ImportFailureKind::unsupported;
    if (const auto* file = std::get_if<FileError>(&failure)) return importFailureKind(*file, source);
    return ImportFailureKind::other;
}

ImportFailureKind importFailureKind(const ProjectStoreError& failure) {
    if (const auto* store = failure.as<ModelStoreError>()) {
        if (store->code == ModelStoreErrorCode::full) return ImportFailureKind::noSpace;
        if (store->code == ModelStoreErrorCode::readOnly) return ImportFailureKind::cannotWrite;
    }
    if (const auto* file = failure.as<FileError>()) return importFailureKind(*file);
    return ImportFailureKind::other;
}

ImportFailureKind importFailureKind(const MediaImportFailure& failure) {
    if (const auto* media = std::get_if<MediaImportError>(&failure)) return mediaVerdict(*media);
    if (const auto* file = std::get_if<FileError>(&failure)) return importFailureKind(*file);
    if (const auto* store = std::get_if<ProjectStoreError>(&failure)) return importFailureKind(*store);
    return ImportFailureKind::other;
}

} // namespace tw
