#include "Platform/Media/detail/PlaybackShared.h"

namespace tw::media_detail {

MediaTime Timebase::itemTime(Clock::Instant at) const {
    if (rate == 0) return anchorItemTime;
    return anchorItemTime + MediaTime::make((at - anchorClock).count() * rate, 1'000'000'000);
}

Clock::Duration nanosecondsCeil(const MediaTime& duration) {
    if (!duration.isNumeric()) return Clock::Duration::max();
    return Clock::Duration{duration.convertScale(1'000'000'000, MediaTime::RoundingMethod::roundTowardPositiveInfinity).value};
}

namespace {

bool current(const BufferedFrame& f, std::uint64_t generation, std::int64_t pass) {
    return f.generation == generation && f.pass == pass;
}

} // namespace

const BufferedFrame* PlaybackShared::frameAtLocked(const MediaTime& time) {
    while (!frames.empty() && (frames.front().generation != generation || frames.front().pass < pass)) {
        frames.pop_front();
        changed.notify_all();
    }
    const BufferedFrame* chosen = nullptr;
    std::size_t chosenIndex = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!current(frames[i], generation, pass) || frames[i].time > time) break;
        chosen = &frames[i];
        chosenIndex = i;
    }
    // A seek that landed after the asked time (a tolerance after) still shows its frame.
    if (!chosen && !frames.empty() && current(frames.front(), generation, pass)) return &frames.front();
    if (chosenIndex > 0) {
        frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(chosenIndex));
        changed.notify_all();
        return &frames.front();
    }
    return chosen;
}

bool PlaybackShared::frameSettledLocked(const MediaTime& time) const {
    const BufferedFrame* chosen = nullptr;
    bool later = false;
    for (const auto& f : frames) {
        if (!current(f, generation, pass)) continue;
        if (f.time <= time) chosen = &f;
        else later = true;
    }
    if (!chosen) return !frames.empty() && current(frames.front(), generation, pass) && frames.front().time > time;
    if (later || finishedPass >= pass) return true;
    return chosen->duration.isNumeric() && chosen->time + chosen->duration > time;
}

} // namespace tw::media_detail
