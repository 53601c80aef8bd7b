#include "Video/ProExport.h"

#include "Platform/Collections/BoundedHandOff.h"
#include "Platform/Collections/KeptThreads.h"
#include "Platform/Foundation/AllowedCpus.h"
#include "Platform/Media/MediaPixelOrientation.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/MediaWriter.h"
#include "Stabilization/StabilizationPlan.h"
#include "Video/ExportOptions/ExportOptionRules.h"
#include "Video/FirstMediaSegmentStart.h"
#include "Video/ProExportMetadata.h"
#include "Video/ProExportPlan.h"
#include "Video/ProExportProgress.h"
#include "Video/ProExportPump.h"
#include "Video/ProExportTimecodeRetiming.h"
#include "Video/ReaderTeardownGate.h"
#include "Video/VideoExportColorMetadataLoading.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace tw {

namespace {

using Failure = std::unexpected<ProExportFailure>;

Failure fail(ProExportError::Code code, std::optional<MediaError> cause = std::nullopt) {
    return Failure(ProExportFailure{ProExportError{code}, std::move(cause)});
}

// What the preparation settles before anything is opened; `video` is settled
// when the writer takes the settings.
struct ProExportPlanned {
    AssetTrack videoTrack;
    ProExportRange range;
    VideoExportColorMetadata colorMetadata;
    ProExportVideoRequest videoRequest;
    ProExportSourceFacts facts;
    ProExportVideoSettings video;
    double nominalFrameRate = 30;
    ProExportStageDepths depths;
};

ColorTagSet colorProperties(const VideoExportColorMetadata& metadata) {
    return {metadata.colorPrimaries, metadata.transferFunction, metadata.yCbCrMatrix, std::nullopt};
}

bool encodesTenBit(ProExportCodec codec, const VideoExportColorMetadata& metadata, ExportEncoderProbe& encoders) {
    switch (codec) {
    case ProExportCodec::proRes: return true;
    case ProExportCodec::hevc: return (metadata.is10Bit || metadata.isHDR()) && encoders.cached().supportsMain10Encode;
    case ProExportCodec::h264: return false;
    }
    return false;
}

int evenSide(double side) { return std::max(2, static_cast<int>(std::lround(side / 2)) * 2); }

std::expected<ProExportPlanned, ProExportFailure> plan(const Asset& asset, const std::filesystem::path& outputURL,
                                                       const ProExportRequest& request,
                                                       const ProExportEnvironment& environment) {
    const auto videoTracks = asset.tracks(MediaType::video);
    if (videoTracks.empty()) return fail(ProExportError::Code::noVideoTrack);
    ProExportPlanned planned{videoTracks.front()};
    const AssetTrack& track = planned.videoTrack;
    planned.range = proExportRange(request.trim, asset.duration(), firstMediaSegmentStart(track));
    planned.colorMetadata = loadVideoExportColorMetadata(track);
    planned.nominalFrameRate = track.nominalFrameRate > 0 ? track.nominalFrameRate : 30.0;

    ExportEncoderProbe& encoders = environment.encoders ? *environment.encoders : ExportEncoderProbe::shared();
    const ExportSizeRules sizes = encoders.sizeRules();
    const ProExportSettings& settings = request.settings;
    const MediaSize display = track.uprightSize();
    const Size2D cropped = request.grade.crop.outputSize({display.width, display.height});
    const VideoSize source{cropped.width, cropped.height};
    const VideoSize target = request.fixedOutput ? request.fixedOutput->size
                                                 : sizes.targetSize(settings.resolution, settings.codec, source);
    const std::int64_t fps = track.nominalFrameRate > 0 ? ExportOptionRules::roundedFrameRate(track.nominalFrameRate) : 30;
    const std::int64_t pixels = proExportPixelCount(target, source, settings.resolution);
    const std::int64_t suggested = ExportOptionRules::suggestedBitrate(
        settings.resolution, fps, settings.codec, planned.colorMetadata.isHDR(), source, sizes);
    const std::int64_t bitrate =
        request.fixedOutput ? request.fixedOutput->bitrate : proExportBitrate(settings, pixels, fps, suggested);

    const std::int64_t needed = proExportNeededBytes(bitrate, planned.range.range.duration.seconds());
    auto freeSpace = environment.freeDiskSpace ? environment.freeDiskSpace
                                               : [](const std::filesystem::path& p) {
                                                     return ExportOptionRules::freeDiskSpace(p);
                                                 };
    if (auto error = checkProExportDiskSpace(needed, freeSpace(outputURL.parent_path())))
        return std::unexpected(ProExportFailure{*error, std::nullopt});

    planned.videoRequest = {settings.codec, evenSide(target.width), evenSide(target.height), bitrate,
                            encodesTenBit(settings.codec, planned.colorMetadata, encoders),
                            MediaTime::make(1, static_cast<std::int32_t>(fps)),
                            colorProperties(planned.colorMetadata), planned.range.range.duration.seconds()};
    planned.facts = {source, {static_cast<double>(track.naturalSize.width),
                              static_cast<double>(track.naturalSize.height)},
                     track.nominalFrameRate, planned.colorMetadata,
                     planned.colorMetadata.is10Bit || planned.colorMetadata.isHDR() ||
                         request.grade.baseLog != CurrentBaseLog::regular,
                     request.grade.baseLog};
    return planned;
}

// A name beside the output that no other export picks, with the output's extension.
std::filesystem::path temporarySibling(const std::filesystem::path& outputURL) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    // Appended piece by piece: g++ 12 sees a false overlap in the chain of operator+.
    std::string name = ".";
    name += outputURL.stem().string();
    name += ".tw-";
    name += std::to_string(random());
    name += "-";
    name += std::to_string(counter++);
    name += outputURL.extension().string();
    return outputURL.parent_path() / name;
}

ProExportFrameTransform frameTransform(std::weak_ptr<const LutLoader> loader, const ProExportRequest& request,
                                       const ProExportPlanned& planned, const ProExportEnvironment& environment,
                                       const std::shared_ptr<MediaFramePool>& gradedFrames) {
    if (environment.frameTransform) return *environment.frameTransform;
    GradedFrameRenderer::Input input{std::move(loader), request.grade,
                                     StabilizationPlan::buildWarps(request.stabilization.strength,
                                                                   request.stabilization.analysis,
                                                                   request.stabilization.lockCamera),
                                     planned.nominalFrameRate, planned.colorMetadata.isHDR(), false,
                                     ImageSize{planned.video.settings.width, planned.video.settings.height}};
    auto renderer = std::make_shared<const GradedFrameRenderer>(std::move(input), GradedFrameRenderer::Budget::fullSize);
    return makeGradedFrameTransform(std::move(renderer), planned.video.settings.colorTags,
                                    gradedFrameFormat(planned.video.settings), gradedFrames);
}

// A source frame as the reader hands it over: 8-bit 4:2:0 at a byte and a
// half a pixel, 10-bit at three.
double sourceFrameBytes(const ProExportPlanned& planned, MediaPixelFormat read) {
    const double pixels = planned.facts.naturalSize.width * planned.facts.naturalSize.height;
    return pixels * (read == MediaPixelFormat::yuv420p10 ? 3.0 : 1.5);
}

struct PassThroughPair {
    std::shared_ptr<MediaReaderPassThroughOutput> output;
    std::shared_ptr<MediaWriterPassThroughInput> input;
    bool isTimecode = false;
};

// Reader, writer and the pairs between them, shared with the cancel hook.
struct ProExportSession {
    std::shared_ptr<MediaReader> reader;
    std::shared_ptr<MediaWriter> writer;
    std::shared_ptr<MediaReaderVideoOutput> videoOutput;
    std::shared_ptr<MediaWriterVideoInput> videoInput;
    std::vector<PassThroughPair> passThrough;
};

// The reader turns the frames upright when the track's matrix moves whole
// pixels (a phone's portrait clip), so the movie keeps no matrix to turn them
// again; any other matrix leaves the frames as coded and goes with them.
AffineTransform writtenTransform(const AssetTrack& track) {
    return movesWholePixels(track.preferredTransform) ? AffineTransform::identity() : track.preferredTransform;
}

// The video input, with the requested settings or their BT.709 fallback. The
// writer's own encoder is the judge (no trial encoder is opened first: a
// libx265 one costs tens of milliseconds), after the environment's check.
std::expected<void, ProExportFailure> addVideoInput(ProExportSession& session, ProExportPlanned& planned,
                                                    const ProExportEnvironment& environment) {
    std::optional<MediaError> refusal;
    auto accepts = [&](VideoEncoderSettings s) {
        s.preset = environment.encoderPreset;
        s.transform = writtenTransform(planned.videoTrack);
        if (!environment.acceptsVideoSettings(s)) return false;
        auto input = session.writer->addVideoInput(s);
        if (!input) {
            refusal = input.error();
            return false;
        }
        session.videoInput = *input;
        return true;
    };
    auto video = validateProExportVideoSettings(planned.videoRequest, planned.facts, accepts);
    if (!video) return std::unexpected(ProExportFailure{video.error(), refusal});
    planned.video = std::move(*video);
    planned.video.settings.preset = environment.encoderPreset;
    planned.video.settings.transform = writtenTransform(planned.videoTrack);
    return {};
}

std::expected<ProExportSession, ProExportFailure> openSession(const Asset& asset, const std::filesystem::path& file,
                                                             const ProExportRequest& request,
                                                             ProExportPlanned& planned,
                                                             const ProExportEnvironment& environment) {
    auto reader = MediaReader::make(asset);
    if (!reader) return fail(ProExportError::Code::readerFailed, reader.error());
    ProExportSession session;
    session.reader = std::move(*reader);
    const MediaPixelFormat read = proExportReadFormat(planned.videoRequest, planned.facts, !environment.frameTransform);
    VideoOutputSettings decoding{read, 0, 0, true};
    planned.depths = proExportStageDepths(sourceFrameBytes(planned, read));
    decoding.decoderThreads = planned.depths.decoderThreads;
    decoding.conversionLanes = planned.depths.conversionLanes;
    auto videoOutput = session.reader->addVideoOutput(planned.videoTrack.trackID, decoding);
    if (!videoOutput) return fail(ProExportError::Code::readerFailed, videoOutput.error());
    session.videoOutput = *videoOutput;
    if (planned.range.applied) session.reader->setTimeRange(planned.range.range);

    auto writer = MediaWriter::make(file, MediaFileType::quickTimeMovie, environment.writes);
    if (!writer) return fail(ProExportError::Code::writerFailed, writer.error());
    session.writer = std::move(*writer);
    session.writer->setShouldOptimizeForNetworkUse(request.settings.codec != ProExportCodec::proRes &&
                                                   request.optimizeForNetwork);
    if (auto added = addVideoInput(session, planned, environment); !added) return std::unexpected(added.error());

    auto addPair = [&](const AssetTrack& track, bool isTimecode) {
        if (track.formatDescriptions.empty()) return false;
        auto output = session.reader->addPassThroughOutput(track.trackID);
        if (!output) return false;
        auto input = session.writer->addPassThroughInput(track.formatDescriptions.front());
        if (!input) return false; // the writer cannot carry this track: it is left out
        session.passThrough.push_back({*output, *input, isTimecode});
        return true;
    };
    for (const AssetTrack& track : asset.tracks(MediaType::audio)) addPair(track, false);
    for (const AssetTrack& track : asset.tracks(MediaType::timecode))
        if (addPair(track, true)) break;
    session.writer->setMetadata(proExportMetadataItems(asset.metadata(), planned.range.range.start));
    return session;
}

bool readerStillDelivers(const MediaReader& reader) {
    const MediaReaderStatus status = reader.status();
    return status == MediaReaderStatus::reading || status == MediaReaderStatus::completed;
}

std::vector<PumpResult> runPumps(ProExportSession& session, ReaderTeardownGate& gate, const PumpHooks& hooks,
                                 const ProExportFrameTransform& transform, const ProExportProgress& progress,
                                 const ProExportPlanned& planned, const ProExportEnvironment& environment,
                                 const std::shared_ptr<MediaFramePool>& gradedFrames) {
    std::vector<PumpResult> results(1 + session.passThrough.size());
    std::atomic<bool> videoAppendFailed{false};
    auto reader = session.reader;
    auto reachedEnd = [reader] { return readerStillDelivers(*reader); };
    ProExportVideoAppend append = [input = session.videoInput](const MediaPixelBuffer& pixels, const MediaTime& time) {
        return input->append(pixels, time);
    };
    if (environment.wrapVideoAppend) append = environment.wrapVideoAppend(std::move(append));

    std::vector<std::jthread> threads;
    // Three stages, each on a thread of its own, joined by bounded hand-offs:
    // decoding, grading and coding. The reading side is the gated pump; the
    // other two stop as soon as a cancel stops the gate, and the input is
    // marked finished only after every frame was read, graded and appended.
    auto decoded = std::make_shared<BoundedHandOff<DecodedVideoFrame>>(planned.depths.decodedAhead);
    // Grading keeps going while the encoder holds the coding thread. A
    // frame-threaded encoder (prores_ks) takes frames in bursts: it blocks
    // until its oldest frame is coded, by when most of its threads have
    // finished theirs, then takes one frame per idle thread at once. A grade
    // driven from the coding thread stood still during the block and had
    // only the frames already handed to it for the burst; the rest were
    // graded one by one while the encoder's threads waited.
    auto graded = std::make_shared<BoundedHandOff<DecodedVideoFrame>>(planned.depths.gradedAhead);
    std::atomic<bool> gradeFailed{false};
    auto grading = KeptThreads::shared().run([&, decoded, graded, output = session.videoOutput] {
        // However grading ends, neither side is left waiting on it; a stream
        // that was not read to its end is not passed on as complete.
        struct Release {
            BoundedHandOff<DecodedVideoFrame>& decoded;
            BoundedHandOff<DecodedVideoFrame>& graded;
            ~Release() {
                if (!decoded.closed()) graded.abort();
                graded.close();
                decoded.abort();
            }
        } release{*decoded, *graded};
        while (auto frame = decoded->take()) {
            if (gate.isStopped()) return graded->abort();
            auto pixels = transform(frame->pixels, frame->presentationTime);
            output->recycle(std::move(frame->pixels));
            if (!pixels) {
                gradeFailed = true;
                return graded->abort();
            }
            if (!graded->put({std::move(*pixels), frame->presentationTime, frame->duration})) return;
        }
    });
    // The coding side feeds the encoder, which allocates its frame buffers on
    // the thread that feeds it: on a kept thread they reuse the memory the
    // previous export freed, where a fresh thread would page-fault them anew
    // (at 1080p about a fifth of the time the first frames take to encode).
    auto coding = KeptThreads::shared().run([&, decoded, graded, input = session.videoInput] {
        // However the coding side ends, the stages before it are not left waiting on it.
        struct Release {
            BoundedHandOff<DecodedVideoFrame>& decoded;
            BoundedHandOff<DecodedVideoFrame>& graded;
            ~Release() {
                graded.abort();
                decoded.abort();
            }
        } release{*decoded, *graded};
        std::int64_t coded = 0;
        while (auto frame = graded->take()) {
            if (gate.isStopped()) return;
            if (!append(frame->pixels, frame->presentationTime)) {
                videoAppendFailed = !gate.isStopped();
                return;
            }
            if (gradedFrames) gradedFrames->recycle(std::move(frame->pixels));
            progress.frameAppended(++coded);
        }
        if (!graded->closed() || gate.isStopped()) {
            // A frame that could not be graded ends the export as a failed append does.
            videoAppendFailed = gradeFailed && !gate.isStopped();
            return;
        }
        if (hooks.canMarkFinished && hooks.canMarkFinished()) input->markAsFinished();
    });
    threads.emplace_back([&, decoded, output = session.videoOutput] {
        PumpSource<DecodedVideoFrame> source{[output] { return output->copyNextFrame(); }, reachedEnd};
        PumpSink<DecodedVideoFrame> sink{[decoded](DecodedVideoFrame&& frame) { return decoded->put(std::move(frame)); },
                                         [decoded] { decoded->close(); }};
        results[0] = runPump(std::move(source), std::move(sink), gate, hooks, PumpOptions<DecodedVideoFrame>{"proexport.video"});
        decoded->abort(); // after a close this changes nothing; else it frees the coding side
    });
    for (std::size_t i = 0; i < session.passThrough.size(); ++i) {
        threads.emplace_back([&, i, pair = session.passThrough[i]] {
            PumpSource<MediaSample> source{[output = pair.output] { return output->copyNextSample(); }, reachedEnd};
            PumpSink<MediaSample> sink{[input = pair.input](MediaSample&& s) { return input->append(s); },
                                       [input = pair.input] { input->markAsFinished(); }};
            PumpOptions<MediaSample> options{pair.isTimecode ? "proexport.timecode" : "proexport.audio"};
            // A movie's timecode sample counts from the first video frame, which an
            // empty edit may put later than the timecode track's own start.
            const MediaTime origin = firstMediaSegmentStart(planned.videoTrack);
            if (pair.isTimecode && planned.range.applied)
                options.transform = [range = planned.range.range, origin](MediaSample&& s) {
                    if (s.presentationTime.isNumeric() && s.presentationTime < origin) {
                        s.duration = s.duration - (origin - s.presentationTime);
                        s.presentationTime = origin;
                    }
                    return retimeTimecodeSample(std::move(s), range);
                };
            results[i + 1] = runPump(std::move(source), std::move(sink), gate, hooks, std::move(options));
        });
    }
    threads.clear(); // joins
    grading.get();
    coding.get();
    if (videoAppendFailed) results[0].end = PumpEnd::appendFailed;
    return results;
}

std::expected<void, ProExportFailure> finish(const ProExportSession& session, const ProExportHandle& handle,
                                             const std::vector<PumpResult>& pumps) {
    const auto readerStatus = session.reader->status();
    const auto writerStatus = session.writer->status();
    if (handle.cancelled() || readerStatus == MediaReaderStatus::cancelled ||
        writerStatus == MediaWriterStatus::cancelled)
        return fail(ProExportError::Code::cancelled);
    if (readerStatus == MediaReaderStatus::failed) return fail(ProExportError::Code::readerFailed, session.reader->error());
    if (writerStatus == MediaWriterStatus::failed) return fail(ProExportError::Code::writerFailed, session.writer->error());
    if (auto failure = pumpsFailure(pumps)) {
        auto cause = *failure == ProExportError::Code::writerFailed ? session.writer->error() : session.reader->error();
        return fail(*failure, std::move(cause));
    }
    if (auto finished = session.writer->finishWriting(); !finished)
        return fail(ProExportError::Code::writerFailed, finished.error());
    return {};
}

std::expected<void, ProExportFailure> exportInto(std::weak_ptr<const LutLoader> loader, const Asset& asset,
                                                 const std::filesystem::path& outputURL,
                                                 const std::filesystem::path& file, const ProExportRequest& request,
                                                 const std::shared_ptr<ProExportHandle>& handle,
                                                 const std::function<void(float)>& report,
                                                 const ProExportEnvironment& environment) {
    auto planned = plan(asset, outputURL, request, environment);
    if (!planned) return std::unexpected(planned.error());
    auto opened = openSession(asset, file, request, *planned, environment);
    if (!opened) return std::unexpected(opened.error());
    ProExportSession& session = *opened;
    // After the writer took its settings: frames are coded under its final tags.
    // Graded frames go back to the grade once the writer has them: fresh ones
    // would cost their zero-fill and page faults on every frame.
    const auto gradedFrames =
        environment.frameTransform ? nullptr : std::make_shared<MediaFramePool>(planned->depths.gradedAhead + 2);
    const ProExportFrameTransform transform = frameTransform(loader, request, *planned, environment, gradedFrames);
    const ProExportProgress progress(planned->nominalFrameRate, planned->range.range.duration.seconds(), report);

    auto gate = std::make_shared<ReaderTeardownGate>();
    auto teardown = [reader = session.reader, writer = session.writer] {
        reader->cancelReading();
        writer->cancelWriting();
    };
    handle->setOnCancel([gate, teardown] { gate->requestTeardown(teardown); });
    // Seals the gate once the pumps are done, so a late cancel finds nothing to tear down.
    struct Seal {
        ProExportHandle& handle;
        ReaderTeardownGate& gate;
        ~Seal() {
            handle.setOnCancel({});
            gate.requestTeardown({});
        }
    } seal{*handle, *gate};
    if (handle->cancelled()) {
        gate->requestTeardown(teardown);
        return fail(ProExportError::Code::cancelled);
    }

    if (!session.reader->startReading()) return fail(ProExportError::Code::readerFailed, session.reader->error());
    if (!session.writer->startWriting()) return fail(ProExportError::Code::writerFailed, session.writer->error());
    session.writer->startSession(planned->range.range.start);

    PumpHooks hooks{
        [&handle, reader = session.reader] {
            return handle->cancelled() || reader->status() != MediaReaderStatus::reading;
        },
        [&handle, writer = session.writer] {
            return !handle->cancelled() && writer->status() == MediaWriterStatus::writing;
        }};
    const auto pumps = runPumps(session, *gate, hooks, transform, progress, *planned, environment, gradedFrames);
    // Frames graded after the loader went away are blank: the movie must not pass for graded.
    if (!environment.frameTransform && loader.expired()) return fail(ProExportError::Code::loaderReleased);
    if (auto finished = finish(session, *handle, pumps); !finished) return finished;
    progress.finished();
    return {};
}

} // namespace

ProExportStageDepths proExportStageDepths(double sourceFrameBytes) {
    // Frames above 1080p 10-bit (6 MB) and 1440p 8-bit (5.5 MB): 4K at either depth.
    constexpr double kLargeFrameBytes = 8.0 * 1024 * 1024;
    // prores_ks runs one frame thread per allowed CPU, and a burst asks for one frame per thread.
    if (sourceFrameBytes < kLargeFrameBytes)
        return {.gradedAhead = std::max<std::size_t>(ProExportStageDepths{}.gradedAhead, allowedCpuCount())};
    // One graded frame waiting, one being graded and one at the writer: as
    // many as when the grade ran from the coding thread two frames ahead.
    return {.decoderThreads = 2, .decodedAhead = 1, .gradedAhead = 1, .conversionLanes = 1};
}

std::expected<void, ProExportFailure> exportPro(std::weak_ptr<const LutLoader> loader, const Asset& asset,
                                                const std::filesystem::path& outputURL,
                                                const ProExportRequest& request,
                                                const std::shared_ptr<ProExportHandle>& handle,
                                                const std::function<void(float)>& progress,
                                                const ProExportEnvironment& environment) {
    const auto cancelHandle = handle ? handle : std::make_shared<ProExportHandle>();
    const std::filesystem::path file = temporarySibling(outputURL);
    auto result = exportInto(std::move(loader), asset, outputURL, file, request, cancelHandle, progress, environment);
    std::error_code ignored;
    if (result) {
        std::filesystem::rename(file, outputURL, ignored);
        if (!ignored) return result;
        result = fail(ProExportError::Code::writerFailed,
                      MediaError{MediaErrorCode::writeFailed, outputURL, ignored.message()});
    }
    std::filesystem::remove(file, ignored);
    return result;
}

} // namespace tw
