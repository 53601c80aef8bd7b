#include "Common/Utils/MediaImport/ImportFailures.h"

namespace tw {

namespace {

void appendNames(std::vector<std::string>& into, const std::vector<std::string>& more) {
    into.insert(into.end(), more.begin(), more.end());
}

} // namespace

std::vector<std::string>& ImportFailures::names(ImportFailureKind kind) {
    switch (kind) {
    case ImportFailureKind::unsupported: return unsupported;
    case ImportFailureKind::damaged: return damaged;
    case ImportFailureKind::noSpace: return noSpace;
    case ImportFailureKind::cannotWrite: return cannotWrite;
    case ImportFailureKind::unreadable: return unreadable;
    case ImportFailureKind::other: break;
    }
    return other;
}

void ImportFailures::add(ImportFailureKind kind, std::string name) { names(kind).push_back(std::move(name)); }

void ImportFailures::append(const ImportFailures& more) {
    appendNames(unsupported, more.unsupported);
    appendNames(other, more.other);
    appendNames(noSpace, more.noSpace);
    appendNames(damaged, more.damaged);
    appendNames(cannotWrite, more.cannotWrite);
    appendNames(unreadable, more.unreadable);
    skippedVideos += more.skippedVideos;
    skippedPhotos += more.skippedPhotos;
    outOfSpace += more.outOfSpace;
    noSpaceBytes += more.noSpaceBytes;
}

std::size_t ImportFailures::count() const {
    return unsupported.size() + other.size() + noSpace.size() + damaged.size() + cannotWrite.size() +
           unreadable.size() + static_cast<std::size_t>(skippedVideos) + static_cast<std::size_t>(skippedPhotos) +
           static_cast<std::size_t>(outOfSpace);
}

} // namespace tw
