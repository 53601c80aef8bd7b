#pragma once

namespace tw {

// What the user is told about one file that could not be imported: the cause
// in their words, whichever step of the import met it.
enum class ImportFailureKind {
    unsupported, // not a kind of photo or video the program takes
    damaged,     // a clip that does not play through: cut short, or damaged
    noSpace,     // the disk (or the user's quota) filled
    cannotWrite, // a folder the program keeps its media in cannot be written
    unreadable,  // not a readable file: missing, a folder, a link that leads nowhere
    other,
};

} // namespace tw
