#include "Common/Utils/MediaImport/MediaImportFailure.h"

namespace tw {

std::string describe(const MediaImportFailure& failure) {
    struct Describe {
        std::string operator()(const MediaImportError& e) const { return e.errorDescription(); }
        std::string operator()(const FileError& e) const { return e.message; }
        std::string operator()(const ProjectStoreError& e) const { return e.message(); }
    };
    return std::visit(Describe{}, failure);
}

} // namespace tw
