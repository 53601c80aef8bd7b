#pragma once

#include "Persistence/Codecs/JsonDecoder.h"
#include "Persistence/Codecs/JsonEncoder.h"
#include "Persistence/Codecs/StabilizationCodecMemo.h"
#include "Stabilization/State/StabilizationState.h"

#include <cstdint>
#include <optional>

namespace tw {

// The stabilisation document: {"version": 1, "stabilization": {...}} (see
// StabilizationState::toJson). Results go through a process-wide memo, so an
// unchanged state is neither written nor parsed again while it stays recent.
struct StabilizationCodec {
    using Memo = StabilizationCodecMemo;

    struct Document {
        std::int64_t version = 1;
        StabilizationState stabilization;
    };

    JsonEncoder encoder;
    JsonDecoder decoder;
    Memo* memo = &Memo::shared(); // tests give a memo of their own

    // No bytes for the neutral state; the memo is not touched then.
    json::Result<std::optional<Bytes>> encode(const StabilizationState& state) const;
    // Absent bytes give the neutral state.
    json::Result<StabilizationState> decode(const std::optional<Bytes>& bytes) const;

    static Json makeDocument(const StabilizationState& state);
    static json::Result<Document> readDocument(const Json& document);
};

} // namespace tw
