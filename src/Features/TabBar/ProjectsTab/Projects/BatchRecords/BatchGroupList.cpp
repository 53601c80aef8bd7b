#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroupList.h"

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonWriter.h"

namespace tw {

std::string writeBatchGroupList(std::span<const BatchGroup> groups) {
    Json array = Json::array();
    for (const BatchGroup& group : groups) array.push_back(group.toJson());
    return json::writeCompact(array);
}

json::Result<BatchGroupListRead> readBatchGroupList(std::string_view text,
                                                    const std::function<std::string()>& fallbackName) {
    auto document = json::parse(text);
    if (!document) return std::unexpected(document.error());
    if (auto array = json::asArray(*document); !array) return std::unexpected(array.error());
    BatchGroupListRead read;
    for (const Json& entry : *document) {
        if (auto group = BatchGroup::fromJson(entry, fallbackName))
            read.groups.push_back(std::move(*group));
        else
            ++read.droppedEntries;
    }
    return read;
}

} // namespace tw
