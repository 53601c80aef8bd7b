/*
 * Turns a placement failure into text by visiting the variant; an alternative added to it needs
 * its own overload here.
 */
#include "Persistence/PendingImports/PendingImportStoreError.h"

namespace tw {

std::string describe(const PendingImportStoreError& error) {
    struct Describe {
        std::string operator()(const PendingImportError& e) const { return e.description(); }
        std::string operator()(const FileError& e) const { return e.message; }
        std::string operator()(const JsonError& e) const { return e.message; }
    };
    return std::visit(Describe{}, error);
}

} // namespace tw
