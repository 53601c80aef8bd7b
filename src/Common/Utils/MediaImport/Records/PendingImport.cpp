#include "Common/Utils/MediaImport/Records/PendingImport.h"

#include "Platform/Foundation/FileName.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonWriter.h"

#include <cmath>

namespace tw {

namespace {

JsonError badValue(std::string_view key, std::string message) {
    return JsonError::make(JsonErrorCode::invalidValue, "\"" + std::string(key) + "\": " + std::move(message));
}

json::Result<MediaImportSource> readSource(const Json& object) {
    auto raw = json::readString(object, "source");
    if (!raw) return std::unexpected(raw.error());
    auto source = mediaImportSourceFromRawValue(*raw);
    if (!source) return std::unexpected(badValue("source", "\"" + *raw + "\" is not an import source"));
    return *source;
}

json::Result<std::string> readFileName(const Json& object) {
    auto name = json::readString(object, "fileName");
    if (!name) return std::unexpected(name.error());
    if (!isBareFileName(*name)) return std::unexpected(badValue("fileName", "\"" + *name + "\" is not a bare file name"));
    return name;
}

template <typename T>
json::Result<void> take(json::Result<T> read, T& into) {
    if (!read) return std::unexpected(read.error());
    into = std::move(*read);
    return {};
}

} // namespace

Json PendingImport::toJson() const {
    Json object = Json::object();
    object["id"] = json::fromUUID(id);
    object["fileName"] = fileName;
    object["originalFileName"] = originalFileName;
    object["uti"] = uti;
    object["isVideo"] = isVideo;
    object["source"] = std::string(rawValue(source));
    if (sourceApp) object["sourceApp"] = *sourceApp;
    object["createdAt"] = json::fromDateSecondsSince2001(createdAt);
    return object;
}

json::Result<std::string> PendingImport::encode() const {
    if (!std::isfinite(createdAt.secondsSinceReferenceDate))
        return std::unexpected(badValue("createdAt", "a date that is not finite cannot be written as JSON"));
    if (!isBareFileName(fileName))
        return std::unexpected(badValue("fileName", "\"" + fileName + "\" is not a bare file name"));
    return json::writeCompact(toJson());
}

json::Result<PendingImport> PendingImport::fromJson(const Json& object) {
    PendingImport record;
    json::Result<void> read = take(json::readUUID(object, "id"), record.id);
    if (read) read = take(readFileName(object), record.fileName);
    if (read) read = take(json::readString(object, "originalFileName"), record.originalFileName);
    if (read) read = take(json::readString(object, "uti"), record.uti);
    if (read) read = take(json::readBool(object, "isVideo"), record.isVideo);
    if (read) read = take(readSource(object), record.source);
    if (read) read = take(json::readOptionalString(object, "sourceApp"), record.sourceApp);
    if (read) read = take(json::readDateSecondsSince2001(object, "createdAt"), record.createdAt);
    if (!read) return std::unexpected(read.error());
    return record;
}

json::Result<PendingImport> PendingImport::decode(std::string_view text) {
    auto document = json::parse(text);
    if (!document) return std::unexpected(document.error());
    return fromJson(*document);
}

} // namespace tw
