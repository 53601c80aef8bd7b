/*
 * Looks up entities by name and checks that a schema is usable before a store is opened with it.
 */
#include "Platform/ModelStore/Schema.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace tw {

// The match is exact, including case. The pointer leads into entities, so changing that vector can
// invalidate it.
const EntityDescription* Schema::entity(std::string_view entityName) const {
    const auto it = std::find_if(entities.begin(), entities.end(),
                                 [&](const EntityDescription& e) { return e.name == entityName; });
    return it == entities.end() ? nullptr : &*it;
}

std::expected<void, std::string> Schema::validate() const {
    if (version < 1)
        return std::unexpected("schema version " + std::to_string(version) + " is below 1");
    if (entities.empty())
        return std::unexpected(std::string("schema has no entities"));
    std::set<std::string> seen;
    for (const auto& e : entities) {
        if (auto valid = e.validate(); !valid)
            return valid;
        // SQLite table names ignore ASCII case, so "Photo" and "photo" would be the same table;
        // comparing lowercased names rejects the second one.
        std::string folded = e.name;
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!seen.insert(folded).second)
            return std::unexpected("duplicate entity \"" + e.name + "\"");
    }
    return {};
}

} // namespace tw
