/*
 * Converts the stabilisation state to a versioned JSON document and back, consulting a memo before
 * doing the work in either direction. Encoding looks up a key made from the state, decoding looks
 * up the bytes themselves. Only successful results are stored, so a failing input is tried afresh
 * each time.
 */
#include "Persistence/Codecs/StabilizationCodec.h"

#include "Persistence/Codecs/CodecJson.h"
#include "Platform/Foundation/Json.h"

namespace tw {

Json StabilizationCodec::makeDocument(const StabilizationState& state) {
    Json document = Json::object();
    document["version"] = 1;
    document["stabilization"] = state.toJson();
    return document;
}

json::Result<StabilizationCodec::Document> StabilizationCodec::readDocument(const Json& document) {
    auto version = codecjson::readVersion(document);
    if (!version) return std::unexpected(version.error());
    auto slot = json::member(document, "stabilization");
    if (!slot) return std::unexpected(slot.error());
    auto state = codecjson::underKey(StabilizationState::fromJson(**slot), "stabilization");
    if (!state) return std::unexpected(state.error());
    return Document{*version, std::move(*state)};
}

json::Result<std::optional<Bytes>> StabilizationCodec::encode(const StabilizationState& state) const {
    // Comes before the key is built, so a neutral state costs neither a key nor a lookup.
    if (state.isNeutral()) return std::optional<Bytes>{};
    const Memo::Key key = Memo::Key::of(state);
    if (auto hit = memo->encoding(key)) return hit;
    auto bytes = encoder.encode(makeDocument(state));
    if (!bytes) return std::unexpected(bytes.error());
    // Stored before the bytes are moved into the return value; afterwards they would be in a
    // moved-from state.
    memo->storeEncoding(key, *bytes, state);
    return std::optional<Bytes>{std::move(*bytes)};
}

json::Result<StabilizationState> StabilizationCodec::decode(const std::optional<Bytes>& bytes) const {
    if (!bytes) return StabilizationState{};
    if (auto hit = memo->decoding(*bytes)) return std::move(*hit);
    auto document = decoder.decode(*bytes);
    if (!document) return std::unexpected(document.error());
    auto read = readDocument(*document);
    if (!read) return std::unexpected(read.error());
    // The same order matters here: the memo must receive the state before the return below moves
    // it out.
    memo->storeDecoding(*bytes, read->stabilization);
    return std::move(read->stabilization);
}

} // namespace tw
