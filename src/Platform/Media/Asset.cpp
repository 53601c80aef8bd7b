#include "Platform/Media/Asset.h"

#include "Platform/Media/detail/FFmpeg.h"
#include "Platform/Media/detail/MovieEditLists.h"
#include "Platform/Media/detail/TrackInfo.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace tw {

using namespace media_detail;

struct Asset::State {
    std::filesystem::path file;
    MediaTime duration = MediaTime::zero;
    std::vector<AssetTrack> tracks;
    std::vector<MetadataItem> metadata;

    std::mutex sampleLock;
    std::map<int, std::shared_ptr<const std::vector<SampleTiming>>> samples;
};

namespace {

MediaTime durationOf(const std::vector<AssetTrack>& tracks, const AVFormatContext* context) {
    MediaTime longest = MediaTime::invalid;
    for (const AssetTrack& t : tracks) {
        const MediaTime end = t.timeRange.end();
        if (end.isNumeric() && (!longest.isNumeric() || end > longest)) longest = end;
    }
    if (longest.isNumeric() && longest > MediaTime::zero) return longest;
    if (context->duration > 0) return MediaTime::make(context->duration, AV_TIME_BASE);
    return MediaTime::zero;
}

std::shared_ptr<const std::vector<SampleTiming>> readSampleTable(const std::filesystem::path& file, int trackID) {
    auto input = openInput(file, true);
    if (!input) return nullptr;
    AVFormatContext* context = input->get();
    const int index = streamIndexOf(context, trackID);
    if (index < 0) return nullptr;
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (static_cast<int>(i) != index) context->streams[i]->discard = AVDISCARD_ALL;
    const AVRational tb = context->streams[index]->time_base;
    auto samples = std::make_shared<std::vector<SampleTiming>>();
    PacketPtr packet = makePacket();
    while (av_read_frame(context, packet.get()) >= 0) {
        if (packet->stream_index == index) {
            const std::int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            samples->push_back(SampleTiming{toMediaTime(pts, tb), toMediaTime(packet->dts, tb),
                                            toMediaTime(packet->duration, tb),
                                            (packet->flags & AV_PKT_FLAG_KEY) != 0});
        }
        av_packet_unref(packet.get());
    }
    std::stable_sort(samples->begin(), samples->end(),
                     [](const SampleTiming& a, const SampleTiming& b) { return a.presentationTime < b.presentationTime; });
    if (samples->empty()) return nullptr;
    return samples;
}

} // namespace

Asset::Asset(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::expected<Asset, MediaError> Asset::open(const std::filesystem::path& file) {
    auto input = openInput(file);
    if (!input) return std::unexpected(input.error());
    AVFormatContext* context = input->get();
    auto state = std::make_shared<State>();
    state->file = file;
    const MovieEdits edits = readMovieEdits(file);
    for (unsigned i = 0; i < context->nb_streams; ++i) state->tracks.push_back(trackOf(context, static_cast<int>(i), edits));
    state->metadata = metadataItemsOf(context->metadata);
    state->duration = durationOf(state->tracks, context);
    return Asset(std::move(state));
}

const std::filesystem::path& Asset::url() const { return state_->file; }
const MediaTime& Asset::duration() const { return state_->duration; }
const std::vector<AssetTrack>& Asset::tracks() const { return state_->tracks; }
const std::vector<MetadataItem>& Asset::metadata() const { return state_->metadata; }

std::vector<AssetTrack> Asset::tracks(MediaType type) const {
    std::vector<AssetTrack> found;
    for (const AssetTrack& t : state_->tracks)
        if (t.mediaType == type) found.push_back(t);
    return found;
}

const AssetTrack* Asset::track(int trackID) const {
    for (const AssetTrack& t : state_->tracks)
        if (t.trackID == trackID) return &t;
    return nullptr;
}

std::optional<SampleCursor> Asset::makeSampleCursor(int trackID, const MediaTime& presentationTime) const {
    const AssetTrack* t = track(trackID);
    if (!t || !t->canProvideSampleCursors || !presentationTime.isNumeric()) return std::nullopt;
    std::shared_ptr<const std::vector<SampleTiming>> samples;
    {
        std::lock_guard lock(state_->sampleLock);
        auto& slot = state_->samples[trackID];
        if (!slot) slot = readSampleTable(state_->file, trackID);
        samples = slot;
    }
    if (!samples) return std::nullopt;
    const auto after = std::upper_bound(samples->begin(), samples->end(), presentationTime,
                                        [](const MediaTime& time, const SampleTiming& s) { return time < s.presentationTime; });
    const auto index = after == samples->begin() ? 0 : static_cast<std::size_t>(after - samples->begin()) - 1;
    return SampleCursor(samples, index);
}

} // namespace tw
