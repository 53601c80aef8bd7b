/*
 * Builds a movie file with FFmpeg's muxer: inputs add their streams, startWriting opens the file,
 * packets arrive through submitLocked, and finishWriting writes the trailer. The header waits
 * until each input has given a sample or finished, and packets that come sooner are queued. Inputs
 * can be added only while the status is unknown; a failure, a cancel or destruction during writing
 * removes the file. The writer and its inputs share one Impl, and its methods ending in Locked
 * expect the caller to hold its lock.
 */
#include "Platform/Media/MediaWriter.h"

#include "Platform/Media/detail/ColorMapping.h"
#include "Platform/Media/detail/EncoderSetup.h"
#include "Platform/Media/detail/FileOutput.h"
#include "Platform/Media/detail/WriterState.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace tw {

using namespace media_detail;
using Shared = MediaWriterInput::Shared;

namespace {

// Compares in lower case, so CLIP.MP4 counts as MPEG-4; an unknown or absent extension gives
// QuickTime. The lambda takes unsigned char because tolower is undefined for negative char values.
MediaFileType typeForExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".mp4" || ext == ".m4v" ? MediaFileType::mpeg4 : MediaFileType::quickTimeMovie;
}

// Stores the transform as a 3x3 matrix, row by row: a, b, c, d and the translation in 16.16 fixed
// point, the last column in 2.30, where 1 << 30 is 1.0. A quarter turn with a=0, b=1, c=-1, d=0
// starts 0, 65536, 0, -65536, 0, 0. An identity transform adds no side data.
void setDisplayMatrix(AVStream* stream, const AffineTransform& t) {
    if (t.isIdentity()) return;
    auto* matrix = reinterpret_cast<std::int32_t*>(av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * 4));
    if (!matrix) return;
    auto fixed = [](double v) { return static_cast<std::int32_t>(std::lround(v * 65536.0)); };
    const std::int32_t values[9] = {fixed(t.a), fixed(t.b), 0, fixed(t.c), fixed(t.d), 0, fixed(t.tx), fixed(t.ty), 1 << 30};
    std::memcpy(matrix, values, sizeof values);
}

// Takes FFmpeg's descriptor names, such as aac or pcm_s16le. A match means that the codec is
// known, not that an encoder for it exists, which is enough for copying packets.
std::optional<AVCodecID> codecIDNamed(const std::string& name) {
    const AVCodecDescriptor* d = avcodec_descriptor_get_by_name(name.c_str());
    if (!d) return std::nullopt;
    return d->id;
}

} // namespace

// Reads the frame counter from a timecode sample and formats it at timescale over frameDuration:
// 30000 and 1001 give 29.97 frames per second. Returns nullopt for a missing or non-positive rate,
// a sample too short for its counter, a counter beyond 32 bits, or values FFmpeg refuses.
std::optional<std::string> media_detail::timecodeString(const FormatDescription& format, const MediaSample& sample) {
    if (!format.timecode || format.timecode->timescale <= 0 || format.timecode->frameDuration <= 0) return std::nullopt;
    std::int64_t counter = 0;
    const std::size_t width = format.mediaSubType == "tc64" ? 8 : 4;
    if (sample.data.size() < width) return std::nullopt;
    // The counter is big-endian: bytes 00 00 0E 10 make 3600, which at 30 frames per second
    // without drop-frame reads 00:02:00:00.
    for (std::size_t i = 0; i < width; ++i) counter = (counter << 8) | sample.data[i];
    // A four-byte counter is signed, so FF FF FF FF must become -1 and not 4294967295, which the
    // range check below would refuse.
    if (width == 4) counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter));
    int flags = 0;
    if (format.timecode->flags & TimecodeFormat::dropFrame) flags |= AV_TIMECODE_FLAG_DROPFRAME;
    if (format.timecode->flags & TimecodeFormat::twentyFourHourMax) flags |= AV_TIMECODE_FLAG_24HOURSMAX;
    AVTimecode tc;
    const AVRational rate{format.timecode->timescale, format.timecode->frameDuration};
    if (counter < INT32_MIN || counter > INT32_MAX) return std::nullopt;
    if (av_timecode_init(&tc, rate, flags, static_cast<int>(counter), nullptr) < 0) return std::nullopt;
    char text[AV_TIMECODE_STR_SIZE];
    av_timecode_make_string(&tc, text, 0);
    return std::string(text);
}

// ---------------------------------------------------------------- Impl

MediaWriter::Impl::~Impl() {
    // Still writing here means that nobody finished or cancelled, so the partial file goes too.
    // The output is closed before its context is freed. An append in progress holds its own shared
    // pointer, so this cannot run underneath it.
    std::lock_guard guard(lock);
    if (status == MediaWriterStatus::writing) closeAndRemoveLocked();
    if (output) avformat_free_context(output);
}

// Queued packets remember their input by this position, which stays valid because inputs are
// appended and not removed or reordered.
int MediaWriter::Impl::indexOf(const Shared& input) const {
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i].get() == &input) return static_cast<int>(i);
    return -1;
}

// Keeps the first failure: once the status has left writing, later errors are dropped. The path is
// filled in here, so callers may leave it empty.
void MediaWriter::Impl::failLocked(MediaError e) {
    if (status != MediaWriterStatus::writing) return;
    e.file = file;
    error = std::move(e);
    status = MediaWriterStatus::failed;
    closeAndRemoveLocked();
}

void MediaWriter::Impl::closeAndRemoveLocked() {
    pending.clear();
    if (output) (void)closeFileOutput(output);
    // A failed removal ends up in ec and is ignored, so that neither a failure nor the destructor
    // throws for it.
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

bool MediaWriter::Impl::writeLocked(Shared& input, AVPacket* packet) {
    AVStream* stream = output->streams[input.streamIndex];
    packet->stream_index = input.streamIndex;
    // Packet times stay in the input's own time base until this point because
    // avformat_write_header may change the stream's. With a stream base of 1/90000, a pts of 1001
    // in 1/30000 becomes 3003.
    av_packet_rescale_ts(packet, input.packetTimeBase, stream->time_base);
    // Takes over the packet's reference and leaves the packet blank. The muxer may hold the data
    // back to order it by decode time among the streams.
    const int written = av_interleaved_write_frame(output, packet);
    if (written < 0) {
        failLocked(mediaError(MediaErrorCode::writeFailed, file, written));
        return false;
    }
    ++packetsWritten;
    return true;
}

// Returns true when the header is written and also while it still has to wait; false means that
// writing failed and the writer is now failed.
bool MediaWriter::Impl::writeHeaderIfReadyLocked() {
    if (headerWritten) return true;
    // One silent input holds the header back, and with it the packets of all the others. The wait
    // gives a timecode sample the chance to arrive, since its text must be set before the header.
    for (const auto& input : inputs)
        if (!input->sawSample && !input->finished) return true;
    for (const auto& input : inputs)
        if (input->kind == Shared::Kind::timecode && timecode) {
            // The timecode input has no stream of its own: the muxer makes the tmcd track from
            // this entry on a video stream, and reads it when it writes the header.
            for (unsigned i = 0; i < output->nb_streams; ++i)
                if (output->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                    av_dict_set(&output->streams[i]->metadata, "timecode", timecode->c_str(), 0);
        }
    AVDictionary* options = nullptr;
    // colr on every codec so the tags read back; QuickTime keys for metadata.
    av_dict_set(&options, "movflags", fastStart ? "+write_colr+use_metadata_tags+faststart" : "+write_colr+use_metadata_tags", 0);
    const int written = avformat_write_header(output, &options);
    // avformat_write_header leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (written < 0) {
        failLocked(mediaError(MediaErrorCode::writeFailed, file, written));
        return false;
    }
    headerWritten = true;
    // Moved into a local because a failing writeLocked clears pending, which would invalidate the
    // loop's iterators.
    auto queued = std::move(pending);
    pending.clear();
    for (auto& [index, packet] : queued)
        if (!writeLocked(*inputs[static_cast<std::size_t>(index)], packet.get())) return false;
    return true;
}

bool MediaWriter::Impl::submitLocked(Shared& input, AVPacket* packet) {
    // Another input may have failed the writer, or it may have been cancelled, since the caller's
    // own check, so the status is tested again under this lock.
    if (status != MediaWriterStatus::writing) return false;
    input.sawSample = true;
    if (!headerWritten) {
        // The caller gives up its packet after this call, so the queue needs a reference of its
        // own.
        PacketPtr copy(av_packet_clone(packet));
        pending.emplace_back(indexOf(input), std::move(copy));
        // This sample may be the one the header was waiting for; if so, the whole queue goes out
        // now, this packet included.
        return writeHeaderIfReadyLocked();
    }
    return writeLocked(input, packet);
}

// ---------------------------------------------------------------- MediaWriter

MediaWriter::MediaWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MediaWriter::~MediaWriter() = default;

// Checks the path and sets up the muxer; the file itself is opened in startWriting. An existing
// file is refused, so the removal after a failure does not hit a movie that was there before.
std::expected<std::unique_ptr<MediaWriter>, MediaError> MediaWriter::make(const std::filesystem::path& file,
                                                                          std::optional<MediaFileType> type,
                                                                          FileWrites writes) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        return std::unexpected(MediaError{MediaErrorCode::invalidArgument, file, "a file already exists there"});
    // A bare name such as clip.mov has an empty parent path and is checked against the current
    // folder.
    if (!std::filesystem::is_directory(file.parent_path().empty() ? "." : file.parent_path(), ec))
        return std::unexpected(MediaError{MediaErrorCode::fileNotFound, file, "the folder does not exist"});
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->type = type.value_or(typeForExtension(file));
    impl->writes = std::move(writes);
    // The level is global to FFmpeg and so holds for the whole process.
    av_log_set_level(AV_LOG_FATAL);  // failures come back as error codes
    const char* muxer = impl->type == MediaFileType::mpeg4 ? "mp4" : "mov";
    const int made = avformat_alloc_output_context2(&impl->output, nullptr, muxer, file.c_str());
    if (made < 0 || !impl->output) return std::unexpected(mediaError(MediaErrorCode::writeFailed, file, made));
    return std::unique_ptr<MediaWriter>(new MediaWriter(std::move(impl)));
}

// The items are read once, in startWriting, so a later call has no effect on the movie.
void MediaWriter::setMetadata(std::vector<MetadataItem> items) {
    std::lock_guard guard(impl_->lock);
    impl_->metadata = std::move(items);
}

// Read when the header is written, which can be well after startWriting.
void MediaWriter::setShouldOptimizeForNetworkUse(bool value) {
    std::lock_guard guard(impl_->lock);
    impl_->fastStart = value;
}

std::expected<std::shared_ptr<MediaWriterVideoInput>, MediaError> MediaWriter::addVideoInput(
    const VideoEncoderSettings& settings) {
    std::lock_guard guard(impl_->lock);
    if (impl_->status != MediaWriterStatus::unknown)
        return std::unexpected(MediaError{MediaErrorCode::invalidState, impl_->file, "inputs are added before writing starts"});
    // MP4 and QuickTime keep codec headers in the sample description, so the encoder has to put
    // them into its extradata before the parameters are copied to the stream.
    const bool globalHeader = (impl_->output->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    // The encoder is opened before the stream is made, so refused settings leave no empty stream
    // in the output.
    auto encoder = openVideoEncoder(settings, globalHeader, impl_->file);
    if (!encoder) return std::unexpected(encoder.error());
    AVStream* stream = avformat_new_stream(impl_->output, nullptr);
    if (!stream) return std::unexpected(MediaError{MediaErrorCode::writeFailed, impl_->file, "cannot add a stream"});
    avcodec_parameters_from_context(stream->codecpar, encoder->get());
    // Only a hint to the muxer, which may choose another base; packetTimeBase below keeps the
    // encoder's own for the conversion in writeLocked.
    stream->time_base = (*encoder)->time_base;
    stream->avg_frame_rate = (*encoder)->framerate;
    stream->r_frame_rate = (*encoder)->framerate;
    setDisplayMatrix(stream, settings.transform);

    auto shared = std::make_shared<Shared>();
    shared->kind = Shared::Kind::video;
    shared->writer = impl_;
    shared->streamIndex = stream->index;
    shared->packetTimeBase = (*encoder)->time_base;
    shared->video = settings;
    shared->ticksPerFrame = frameClockFor(settings.frameDuration)->ticksPerFrame;
    shared->encoder = std::move(*encoder);
    impl_->inputs.push_back(shared);
    return std::make_shared<MediaWriterVideoInput>(shared);
}

std::expected<std::shared_ptr<MediaWriterAudioInput>, MediaError> MediaWriter::addAudioInput(
    const AudioEncoderSettings& settings) {
    std::lock_guard guard(impl_->lock);
    if (impl_->status != MediaWriterStatus::unknown)
        return std::unexpected(MediaError{MediaErrorCode::invalidState, impl_->file, "inputs are added before writing starts"});
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec) return std::unexpected(MediaError{MediaErrorCode::encoderUnavailable, impl_->file, "aac"});
    if (settings.sampleRate <= 0 || settings.channelCount <= 0 || settings.channelCount > 8)
        return std::unexpected(MediaError{MediaErrorCode::encoderRejectedSettings, impl_->file, "audio rate or channels"});
    CodecContextPtr encoder(avcodec_alloc_context3(codec));
    encoder->sample_rate = settings.sampleRate;
    // FFmpeg's aac encoder takes planar float, so the resampler converts appended audio to this
    // format.
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&encoder->ch_layout, settings.channelCount);
    encoder->bit_rate = settings.bitRate;
    // One tick is one sample, so an audio pts is a sample count: 48000 is one second at 48 kHz.
    encoder->time_base = AVRational{1, settings.sampleRate};
    if (impl_->output->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(encoder.get(), codec, nullptr);
    if (opened < 0) return std::unexpected(mediaError(MediaErrorCode::encoderRejectedSettings, impl_->file, opened));
    AVStream* stream = avformat_new_stream(impl_->output, nullptr);
    if (!stream) return std::unexpected(MediaError{MediaErrorCode::writeFailed, impl_->file, "cannot add a stream"});
    avcodec_parameters_from_context(stream->codecpar, encoder.get());
    stream->time_base = encoder->time_base;

    auto shared = std::make_shared<Shared>();
    shared->kind = Shared::Kind::audio;
    shared->writer = impl_;
    shared->streamIndex = stream->index;
    shared->packetTimeBase = encoder->time_base;
    // Evens out appended buffers of varying length into encoder frames. 4096 samples is a starting
    // size; the fifo grows when more is written.
    shared->fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, settings.channelCount, 4096);
    shared->encoder = std::move(encoder);
    impl_->inputs.push_back(shared);
    return std::make_shared<MediaWriterAudioInput>(shared);
}

std::expected<std::shared_ptr<MediaWriterPassThroughInput>, MediaError> MediaWriter::addPassThroughInput(
    const FormatDescription& format) {
    std::lock_guard guard(impl_->lock);
    if (impl_->status != MediaWriterStatus::unknown)
        return std::unexpected(MediaError{MediaErrorCode::invalidState, impl_->file, "inputs are added before writing starts"});
    auto shared = std::make_shared<Shared>();
    shared->writer = impl_;
    shared->format = format;
    if (format.mediaType == MediaType::timecode) {
        // The timecode travels on a video stream, so the video input has to be added before this
        // one.
        const bool hasVideo = std::any_of(impl_->inputs.begin(), impl_->inputs.end(),
                                          [](const auto& i) { return i->kind == Shared::Kind::video; });
        if (!hasVideo || !format.timecode)
            return std::unexpected(MediaError{MediaErrorCode::encoderRejectedSettings, impl_->file,
                                              "a timecode track needs its format and a video input"});
        shared->kind = Shared::Kind::timecode;
        // No stream is made and no stream index assigned: this input yields a string for the
        // header, not packets.
        impl_->inputs.push_back(shared);
        return std::make_shared<MediaWriterPassThroughInput>(shared);
    }
    const auto codecID = codecIDNamed(format.codecName);
    if (format.mediaType != MediaType::audio || !codecID)
        return std::unexpected(MediaError{MediaErrorCode::encoderRejectedSettings, impl_->file,
                                          "cannot pass through '" + format.codecName + "'"});
    AVStream* stream = avformat_new_stream(impl_->output, nullptr);
    if (!stream) return std::unexpected(MediaError{MediaErrorCode::writeFailed, impl_->file, "cannot add a stream"});
    AVCodecParameters* par = stream->codecpar;
    par->codec_type = AVMEDIA_TYPE_AUDIO;
    par->codec_id = *codecID;
    // Zero lets the muxer pick the tag that suits its container; one from another container could
    // be refused.
    par->codec_tag = 0;
    par->sample_rate = format.sampleRate;
    // Without a mask the usual layout for the count is taken, with at least one channel: 2 gives
    // stereo.
    if (format.channelLayoutMask) av_channel_layout_from_mask(&par->ch_layout, format.channelLayoutMask);
    else av_channel_layout_default(&par->ch_layout, std::max(format.channelCount, 1));
    par->frame_size = format.samplesPerPacket;
    par->bits_per_coded_sample = format.bitsPerCodedSample;
    par->block_align = format.blockAlign;
    par->bit_rate = format.bitRate;
    par->initial_padding = format.initialPadding;
    par->profile = format.profile;
    if (!format.extradata.empty()) {
        par->extradata = static_cast<std::uint8_t*>(av_mallocz(format.extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        std::memcpy(par->extradata, format.extradata.data(), format.extradata.size());
        par->extradata_size = static_cast<int>(format.extradata.size());
    }
    // Without a rate no base is set here, and append may take one from the first sample's
    // timescale.
    if (format.sampleRate > 0) stream->time_base = AVRational{1, format.sampleRate};
    shared->kind = Shared::Kind::passThrough;
    shared->streamIndex = stream->index;
    shared->packetTimeBase = stream->time_base;
    impl_->inputs.push_back(shared);
    return std::make_shared<MediaWriterPassThroughInput>(shared);
}

bool MediaWriter::startWriting() {
    std::lock_guard guard(impl_->lock);
    // A writer starts once: after a failed start the status is failed, and another call returns
    // false and leaves the first error in place.
    if (impl_->status != MediaWriterStatus::unknown) return false;
    if (impl_->inputs.empty()) {
        // Status and error are set directly because failLocked acts only while writing.
        impl_->error = MediaError{MediaErrorCode::invalidState, impl_->file, "no inputs"};
        impl_->status = MediaWriterStatus::failed;
        return false;
    }
    for (const MetadataItem& item : impl_->metadata) {
        // '©swr' is FFmpeg's "encoder", which the muxer owns; the QuickTime key carries the software name.
        const std::string key = item.key == "\xC2\xA9swr" ? std::string(MetadataKey::quickTimeSoftware) : item.key;
        av_dict_set(&impl_->output->metadata, key.c_str(), item.value.c_str(), 0);
    }
    const int opened = openFileOutput(impl_->output, impl_->file, impl_->writes);
    if (opened < 0) {
        impl_->error = mediaError(MediaErrorCode::writeFailed, impl_->file, opened);
        impl_->status = MediaWriterStatus::failed;
        return false;
    }
    impl_->status = MediaWriterStatus::writing;
    return true;
}

// Has to come before the first append, which otherwise fails the writer. Inputs subtract this time
// from their samples: with a start of 10 s, a frame at 12 s lands at 2 s in the movie.
void MediaWriter::startSession(const MediaTime& sourceTime) {
    std::lock_guard guard(impl_->lock);
    impl_->sessionStart = sourceTime;
}

std::expected<void, MediaError> MediaWriter::finishWriting() {
    std::vector<std::shared_ptr<Shared>> inputs;
    {
        std::lock_guard guard(impl_->lock);
        // Copied so that the writer's lock is free during the loop. markAsFinished takes the
        // input's lock and then the writer's; holding the writer's here would reverse that order
        // and could deadlock with an append.
        inputs = impl_->inputs;
    }
    for (const auto& shared : inputs) {
        bool finished;
        {
            std::lock_guard inputGuard(shared->lock);
            finished = shared->finished;
        }
        if (finished) continue;
        // These are short-lived handles over the same shared state, so they finish the very inputs
        // that the caller holds.
        if (shared->kind == Shared::Kind::video) MediaWriterVideoInput(shared).markAsFinished();
        else if (shared->kind == Shared::Kind::audio) MediaWriterAudioInput(shared).markAsFinished();
        else MediaWriterPassThroughInput(shared).markAsFinished();
    }
    std::lock_guard guard(impl_->lock);
    // Flushing an encoder in the loop may itself have failed the writer; the first error is the
    // one returned.
    if (impl_->status == MediaWriterStatus::failed) return std::unexpected(*impl_->error);
    if (impl_->status != MediaWriterStatus::writing)
        return std::unexpected(MediaError{MediaErrorCode::invalidState, impl_->file, "the writer is not writing"});
    // With the inputs finished nothing holds the header back, so true means here that it is
    // written.
    if (!impl_->writeHeaderIfReadyLocked()) return std::unexpected(*impl_->error);
    // Samples may all have been dropped as lying before the session; a movie without packets
    // counts as a failure and its file is removed.
    if (impl_->packetsWritten == 0) {
        impl_->failLocked(MediaError{MediaErrorCode::writeFailed, impl_->file, "no samples were appended"});
        return std::unexpected(*impl_->error);
    }
    // The trailer call writes out packets still held for interleaving and then the index, so it
    // must come before the close. The close can fail after a good trailer, so both results count.
    const int trailer = av_write_trailer(impl_->output);
    const int closed = closeFileOutput(impl_->output);
    if (trailer < 0 || closed < 0) {
        impl_->status = MediaWriterStatus::writing;
        impl_->failLocked(mediaError(MediaErrorCode::writeFailed, impl_->file, trailer < 0 ? trailer : closed));
        return std::unexpected(*impl_->error);
    }
    impl_->status = MediaWriterStatus::completed;
    return {};
}

void MediaWriter::cancelWriting() {
    std::lock_guard guard(impl_->lock);
    // A completed movie is kept. A cancel sets no error, and inputs still appending are turned
    // away by the status check in submitLocked.
    if (impl_->status == MediaWriterStatus::completed || impl_->status == MediaWriterStatus::cancelled) return;
    impl_->status = MediaWriterStatus::cancelled;
    impl_->closeAndRemoveLocked();
}

MediaWriterStatus MediaWriter::status() const {
    std::lock_guard guard(impl_->lock);
    return impl_->status;
}

std::optional<MediaError> MediaWriter::error() const {
    std::lock_guard guard(impl_->lock);
    return impl_->error;
}

// Needs no lock: the path is set in make and stays the same afterwards.
const std::filesystem::path& MediaWriter::outputURL() const { return impl_->file; }

} // namespace tw
