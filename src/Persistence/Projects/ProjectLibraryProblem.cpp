/*
 * Turns a store problem into text: toString gives the bare kind, message a full sentence with the
 * place and the reason.
 */
#include "Persistence/Projects/ProjectLibraryProblem.h"

namespace tw {

std::string_view toString(ProjectLibraryProblem::Kind kind) {
    switch (kind) {
    case ProjectLibraryProblem::Kind::cannotOpen: return "cannotOpen";
    case ProjectLibraryProblem::Kind::cannotWrite: return "cannotWrite";
    case ProjectLibraryProblem::Kind::inUse: return "inUse";
    case ProjectLibraryProblem::Kind::diskFull: return "diskFull";
    }
    return "cannotOpen";
}

std::string ProjectLibraryProblem::message() const {
    const std::string what = [&] {
        switch (kind) {
        case Kind::cannotWrite: return "cannot be written";
        case Kind::inUse: return "is in use by another program";
        case Kind::diskFull: return "cannot be opened: the disk is full";
        // Leaves the switch for the shared fallback below.
        case Kind::cannotOpen: break;
        }
        return "cannot be opened";
    }();
    // With inUse, place p.db and reason locked, this gives: The projects store "p.db" is in use by
    // another program: locked.
    return "The projects store \"" + place.string() + "\" " + what + ": " + reason;
}

} // namespace tw
