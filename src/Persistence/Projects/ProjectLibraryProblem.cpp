#include "Persistence/Projects/ProjectLibraryProblem.h"

namespace tw {

std::string_view toString(ProjectLibraryProblem::Kind kind) {
    switch (kind) {
    case ProjectLibraryProblem::Kind::cannotOpen: return "cannotOpen";
    case ProjectLibraryProblem::Kind::cannotWrite: return "cannotWrite";
    }
    return "cannotOpen";
}

std::string ProjectLibraryProblem::message() const {
    const std::string what = kind == Kind::cannotWrite ? "cannot be written" : "cannot be opened";
    return "The projects store \"" + place.string() + "\" " + what + ": " + reason;
}

} // namespace tw
