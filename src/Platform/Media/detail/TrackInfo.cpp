#include "Platform/Media/detail/TrackInfo.h"

#include "Platform/Media/detail/ColorMapping.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tw::media_detail {

namespace {

bool isMovie(const AVFormatContext* context) {
    return context->iformat && std::strstr(context->iformat->name, "mov") != nullptr;
}

std::uint32_t readBE32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::optional<TimecodeFormat> timecodeFormatOf(const AVCodecParameters* par) {
    // The sample entry body after its reserved and data-reference fields.
    if (par->extradata_size < 17) return std::nullopt;
    const std::uint8_t* e = par->extradata;
    TimecodeFormat format;
    format.flags = readBE32(e + 4);
    format.timescale = static_cast<std::int32_t>(readBE32(e + 8));
    format.frameDuration = static_cast<std::int32_t>(readBE32(e + 12));
    format.framesPerSecond = e[16];
    return format;
}

std::optional<int> bitDepthOf(const AVCodecParameters* par) {
    if (const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(par->format)))
        return d->comp[0].depth;
    if (par->bits_per_raw_sample > 0) return par->bits_per_raw_sample;
    return std::nullopt;
}

const char* configurationAtom(AVCodecID codec) {
    switch (codec) {
    case AV_CODEC_ID_H264: return "avcC";
    case AV_CODEC_ID_HEVC: return "hvcC";
    case AV_CODEC_ID_AV1: return "av1C";
    default: return nullptr;
    }
}

MediaTime minFrameDurationOf(const AVStream* stream, float nominalRate) {
    const int count = avformat_index_get_entries_count(const_cast<AVStream*>(stream));
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (int i = 1; i < count; ++i) {
        const AVIndexEntry* prev = avformat_index_get_entry(const_cast<AVStream*>(stream), i - 1);
        const AVIndexEntry* cur = avformat_index_get_entry(const_cast<AVStream*>(stream), i);
        const std::int64_t delta = cur->timestamp - prev->timestamp;
        if (delta > 0) best = std::min(best, delta);
    }
    if (best != std::numeric_limits<std::int64_t>::max()) return toMediaTime(best, stream->time_base);
    if (nominalRate > 0) return MediaTime::makeWithSeconds(1.0 / nominalRate, 600000);
    return MediaTime::invalid;
}

float dataRateOf(const AVStream* stream, const MediaTimeRange& range) {
    const int count = avformat_index_get_entries_count(const_cast<AVStream*>(stream));
    const double seconds = range.duration.seconds();
    if (count > 0 && seconds > 0) {
        double bytes = 0;
        for (int i = 0; i < count; ++i) bytes += avformat_index_get_entry(const_cast<AVStream*>(stream), i)->size;
        return static_cast<float>(bytes * 8.0 / seconds);
    }
    return static_cast<float>(stream->codecpar->bit_rate);
}

float nominalFrameRateOf(const AVStream* stream) {
    const AVRational avg = stream->avg_frame_rate;
    if (avg.num > 0 && avg.den > 0) return static_cast<float>(av_q2d(avg));
    const AVRational base = stream->r_frame_rate;
    if (base.num > 0 && base.den > 0) return static_cast<float>(av_q2d(base));
    return 0;
}

AffineTransform transformOf(const AVStream* stream) {
    const auto* matrix =
        reinterpret_cast<const std::int32_t*>(av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix) return AffineTransform::identity();
    // Same layout as a movie track matrix: a b u / c d v / tx ty w, 16.16 fixed point.
    constexpr double one = 65536.0;
    return {matrix[0] / one, matrix[1] / one, matrix[3] / one, matrix[4] / one, matrix[6] / one, matrix[7] / one};
}

MediaTimeRange timeRangeOf(const AVStream* stream, const AVFormatContext* context) {
    MediaTime start = toMediaTime(stream->start_time, stream->time_base);
    if (!start.isNumeric()) start = MediaTime::zero;
    MediaTime duration = toMediaTime(stream->duration, stream->time_base);
    if (!duration.isNumeric() && context->duration > 0) duration = MediaTime::make(context->duration, AV_TIME_BASE);
    if (!duration.isNumeric()) duration = MediaTime::zero;
    return MediaTimeRange::make(start, duration);
}

std::vector<EditSegment> segmentsOf(const TrackEdits* edits, std::int32_t movieTimescale, const MediaTimeRange& range) {
    std::vector<EditSegment> segments;
    if (!edits || edits->entries.empty() || movieTimescale <= 0 || edits->mediaTimescale <= 0) {
        segments.push_back(EditSegment{range, range, false});
        return segments;
    }
    MediaTime target = MediaTime::zero;
    for (const EditListEntry& e : edits->entries) {
        const MediaTime length = MediaTime::make(e.segmentDuration, movieTimescale);
        EditSegment segment;
        segment.target = MediaTimeRange::make(target, length);
        segment.isEmpty = e.mediaTime < 0;
        if (!segment.isEmpty) {
            const MediaTime mediaLength = length.convertScale(edits->mediaTimescale);
            const MediaTime source = MediaTime::make(e.mediaTime, edits->mediaTimescale);
            segment.source = MediaTimeRange::make(
                source, e.mediaRate == 0x10000 || e.mediaRate == 0
                            ? mediaLength
                            : mediaLength.multipliedByRatio(e.mediaRate, 0x10000));
        }
        segments.push_back(segment);
        target = target + length;
    }
    return segments;
}

MetadataItem itemFor(const char* key, const char* value) {
    const std::string k = key;
    MetadataItem item{"udta", k, value, std::nullopt};
    if (k.find('.') != std::string::npos) item.keySpace = "mdta";
    if (k == MetadataKey::quickTimeSoftware || k == "encoder") item.commonKey = "software";
    else if (k == "title") item.commonKey = "title";
    else if (k == MetadataKey::quickTimeCreationDate || k == "creation_time") item.commonKey = "creationDate";
    else if (k == MetadataKey::quickTimeMake || k == "make") item.commonKey = "make";
    else if (k == MetadataKey::quickTimeModel || k == "model") item.commonKey = "model";
    else if (k == "location" || k == "com.apple.quicktime.location.ISO6709") item.commonKey = "location";
    else if (k == "description" || k == "comment") item.commonKey = "description";
    return item;
}

} // namespace

int trackIDOf(const AVFormatContext* context, int streamIndex) {
    if (isMovie(context)) return context->streams[streamIndex]->id;
    return streamIndex + 1;
}

int streamIndexOf(const AVFormatContext* context, int trackID) {
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (trackIDOf(context, static_cast<int>(i)) == trackID) return static_cast<int>(i);
    return -1;
}

MediaType mediaTypeOf(const AVStream* stream) {
    const AVCodecParameters* par = stream->codecpar;
    switch (par->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) ? MediaType::other : MediaType::video;
    case AVMEDIA_TYPE_AUDIO: return MediaType::audio;
    case AVMEDIA_TYPE_SUBTITLE: return MediaType::subtitle;
    case AVMEDIA_TYPE_DATA:
        return par->codec_tag == MKTAG('t', 'm', 'c', 'd') ? MediaType::timecode : MediaType::metadata;
    default: return MediaType::other;
    }
}

FormatDescription formatDescriptionOf(const AVFormatContext* context, const AVStream* stream) {
    const AVCodecParameters* par = stream->codecpar;
    FormatDescription d;
    d.mediaType = mediaTypeOf(stream);
    d.mediaSubType = fourCCString(par->codec_tag);
    d.codecName = par->codec_id == AV_CODEC_ID_NONE ? "" : avcodec_get_name(par->codec_id);
    d.profile = par->profile;
    d.level = par->level;
    d.bitRate = par->bit_rate;
    if (par->extradata && par->extradata_size > 0) d.extradata.assign(par->extradata, par->extradata + par->extradata_size);
    if (d.mediaType == MediaType::video) {
        d.width = par->width;
        d.height = par->height;
        d.bitsPerComponent = bitDepthOf(par);
        d.colorTags = colorTagsOf(par->color_primaries, par->color_trc, par->color_space, par->color_range);
        if (const char* atom = configurationAtom(par->codec_id); atom && isMovie(context) && !d.extradata.empty())
            d.extensionAtoms[atom] = d.extradata;
    } else if (d.mediaType == MediaType::audio) {
        d.sampleRate = par->sample_rate;
        d.channelCount = par->ch_layout.nb_channels;
        d.channelLayoutMask = par->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? par->ch_layout.u.mask : 0;
        d.samplesPerPacket = par->frame_size;
        d.bitsPerCodedSample = par->bits_per_coded_sample;
        d.blockAlign = par->block_align;
        d.initialPadding = par->initial_padding;
    } else if (d.mediaType == MediaType::timecode) {
        d.timecode = timecodeFormatOf(par);
    }
    return d;
}

std::vector<MetadataItem> metadataItemsOf(const AVDictionary* dictionary) {
    std::vector<MetadataItem> items;
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
        items.push_back(itemFor(entry->key, entry->value));
    return items;
}

AssetTrack trackOf(const AVFormatContext* context, int streamIndex, const MovieEdits& edits) {
    const AVStream* stream = context->streams[streamIndex];
    AssetTrack track;
    track.trackID = trackIDOf(context, streamIndex);
    track.mediaType = mediaTypeOf(stream);
    track.naturalTimeScale = stream->time_base.num == 1 ? stream->time_base.den : 0;
    track.isEnabled = (stream->disposition & AV_DISPOSITION_DEFAULT) != 0 || context->nb_streams == 1 ||
                      isMovie(context);
    if (const AVDictionaryEntry* language = av_dict_get(stream->metadata, "language", nullptr, 0))
        track.languageCode = language->value;
    track.timeRange = timeRangeOf(stream, context);
    track.formatDescriptions.push_back(formatDescriptionOf(context, stream));
    track.metadata = metadataItemsOf(stream->metadata);
    track.estimatedDataRate = dataRateOf(stream, track.timeRange);
    if (track.mediaType == MediaType::video) {
        track.naturalSize = {static_cast<double>(stream->codecpar->width), static_cast<double>(stream->codecpar->height)};
        track.preferredTransform = transformOf(stream);
        track.nominalFrameRate = nominalFrameRateOf(stream);
        track.minFrameDuration = minFrameDurationOf(stream, track.nominalFrameRate);
    } else if (track.mediaType == MediaType::timecode) {
        track.nominalFrameRate = nominalFrameRateOf(stream);
    }
    const auto found = edits.tracks.find(track.trackID);
    if (track.mediaType == MediaType::video && isMovie(context) && found != edits.tracks.end() &&
        found->second.logTransferFunction)
        track.formatDescriptions.front().extensions["LogTransferFunction"] = *found->second.logTransferFunction;
    track.segments = segmentsOf(isMovie(context) && found != edits.tracks.end() ? &found->second : nullptr,
                                edits.movieTimescale, track.timeRange);
    track.canProvideSampleCursors = avformat_index_get_entries_count(const_cast<AVStream*>(stream)) > 0;
    return track;
}

} // namespace tw::media_detail
