#pragma once

#include "Platform/Media/AudioSink.h"

#include <functional>
#include <memory>
#include <string_view>

namespace tw {

// The `audioOutput` dependency: makes the sound device's sink for one player.
// The program installs the desktop's sound output; without it (tests, tools)
// players play silently, their clocks running on regardless.
struct AudioOutputKey {
    using Value = std::function<std::shared_ptr<AudioSink>()>;
    static constexpr std::string_view name = "audioOutput";
    static Value liveValue() { return silent(); }
    static Value testValue() { return silent(); }
    static Value silent() {
        return [] { return std::shared_ptr<AudioSink>(); };
    }
};

} // namespace tw
