#pragma once

#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/UUID.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tw {

// A named set of projects graded together. Cover, last-opened and own-look ids
// may name projects that have left the batch; every reader checks membership.
struct BatchGroup {
    UUID id;
    std::string name;
    std::vector<UUID> memberIDs; // batch order
    bool syncLook = false;
    std::set<UUID> ownLookIDs; // members keeping a look of their own while syncLook is on
    std::optional<UUID> coverID;
    std::optional<UUID> lastOpenedID;

    bool isMember(const UUID& project) const;
    // The cover while it is a member, else the first member.
    std::optional<UUID> effectiveCoverID() const;
    // The last opened member, else the cover, else the first member.
    std::optional<UUID> clipToOpen() const;
    // The other followers of the look, in batch order, when `project` follows it.
    std::vector<UUID> syncTargets(const UUID& project) const;
    // Cut down to the projects that still exist; none when fewer than two remain.
    std::optional<BatchGroup> pruned(const std::set<UUID>& existing) const;

    // Keys in field order; the optional ids only when present.
    Json toJson() const;
    // Lenient, for files of older versions: only a missing or unreadable "id"
    // or "memberIDs" (or a value that is not an object) fails. Any other key
    // that is missing or unreadable takes its default; the name's default
    // is looked up when it is needed.
    static json::Result<BatchGroup> fromJson(const Json& object,
                                             const std::function<std::string()>& fallbackName = localizedFallbackName);

    // "projects.batch.fallback_name" in the running language.
    static std::string localizedFallbackName();

    friend bool operator==(const BatchGroup&, const BatchGroup&) = default;
};

} // namespace tw
