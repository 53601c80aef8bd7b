#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Platform/Foundation/Localizer.h"

#include <algorithm>

namespace tw {

namespace {

Json idArray(auto&& ids) {
    Json array = Json::array();
    for (const UUID& id : ids) array.push_back(json::fromUUID(id));
    return array;
}

json::Result<std::vector<UUID>> readIDs(const Json& value) { return json::asArrayOf<UUID>(value, json::asUUID); }

// Absent, null or unreadable all give nothing: older files are read as far as they go.
template <typename Read>
auto lenient(const Json& object, std::string_view key, Read read)
    -> std::optional<typename decltype(read(object))::value_type> {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    auto value = read(*it);
    if (!value) return std::nullopt;
    return std::move(*value);
}

} // namespace

bool BatchGroup::isMember(const UUID& project) const {
    return std::find(memberIDs.begin(), memberIDs.end(), project) != memberIDs.end();
}

std::optional<UUID> BatchGroup::effectiveCoverID() const {
    if (coverID && isMember(*coverID)) return coverID;
    if (memberIDs.empty()) return std::nullopt;
    return memberIDs.front();
}

std::optional<UUID> BatchGroup::clipToOpen() const {
    if (lastOpenedID && isMember(*lastOpenedID)) return lastOpenedID;
    return effectiveCoverID();
}

std::vector<UUID> BatchGroup::syncTargets(const UUID& project) const {
    if (!syncLook || !isMember(project) || ownLookIDs.contains(project)) return {};
    std::vector<UUID> targets;
    for (const UUID& member : memberIDs)
        if (member != project && !ownLookIDs.contains(member)) targets.push_back(member);
    return targets;
}

std::optional<BatchGroup> BatchGroup::pruned(const std::set<UUID>& existing) const {
    BatchGroup group = *this;
    std::erase_if(group.memberIDs, [&](const UUID& id) { return !existing.contains(id); });
    if (group.memberIDs.size() < 2) return std::nullopt;
    std::erase_if(group.ownLookIDs, [&](const UUID& id) { return !group.isMember(id); });
    return group;
}

Json BatchGroup::toJson() const {
    Json object = Json::object();
    object["id"] = json::fromUUID(id);
    object["name"] = name;
    object["memberIDs"] = idArray(memberIDs);
    object["syncLook"] = syncLook;
    object["ownLookIDs"] = idArray(ownLookIDs);
    if (coverID) object["coverID"] = json::fromUUID(*coverID);
    if (lastOpenedID) object["lastOpenedID"] = json::fromUUID(*lastOpenedID);
    return object;
}

json::Result<BatchGroup> BatchGroup::fromJson(const Json& object, const std::function<std::string()>& fallbackName) {
    auto groupID = json::readUUID(object, "id");
    if (!groupID) return std::unexpected(groupID.error());
    auto members = json::member(object, "memberIDs");
    if (!members) return std::unexpected(members.error());
    auto memberIDs = readIDs(**members);
    if (!memberIDs) return std::unexpected(JsonError::make(memberIDs.error().code, "\"memberIDs\": " + memberIDs.error().message));

    BatchGroup group;
    group.id = *groupID;
    group.memberIDs = std::move(*memberIDs);
    auto name = lenient(object, "name", json::asString);
    group.name = name ? std::move(*name) : fallbackName();
    group.syncLook = lenient(object, "syncLook", json::asBool).value_or(false);
    const auto own = lenient(object, "ownLookIDs", readIDs).value_or(std::vector<UUID>{});
    group.ownLookIDs = std::set<UUID>(own.begin(), own.end());
    group.coverID = lenient(object, "coverID", json::asUUID);
    group.lastOpenedID = lenient(object, "lastOpenedID", json::asUUID);
    return group;
}

std::string BatchGroup::localizedFallbackName() { return localized("projects.batch.fallback_name", "Localizable"); }

} // namespace tw
