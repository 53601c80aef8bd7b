#include "Common/Utils/MediaImport/FilesImportError.h"

namespace tw {

std::string describe(const FilesImportFailure& failure) {
    struct Describe {
        std::string operator()(const PendingImportError& e) const { return e.description(); }
        std::string operator()(const MediaImportError& e) const { return e.errorDescription(); }
        std::string operator()(FilesImportError) const { return "not enough free space to copy the file"; }
        std::string operator()(const ImportCancelled&) const { return "the import was cancelled"; }
        std::string operator()(const FileError& e) const { return e.message; }
        std::string operator()(const JsonError& e) const { return e.message; }
    };
    return std::visit(Describe{}, failure);
}

} // namespace tw
