#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportTexts.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"
#include "Video/ExportOptions/VideoQualityFitting.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tw::batch_export_texts {

namespace {

using Clip = BatchExportClip;
using Kind = Clip::Status::Kind;

std::string lowercased(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string noteWithSubject(const BatchExportState& state, std::span<const std::int64_t> numbers, const char* one,
                            const char* many, std::initializer_list<std::string_view> rest, bool lower) {
    std::string subject = subjectText(state, numbers);
    if (lower) subject = lowercased(std::move(subject));
    std::vector<std::string_view> arguments{subject};
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    return formatLocalized(localized(numbers.size() == 1 ? one : many), arguments);
}

std::optional<std::string> fallbackNote(const BatchExportState& state, const std::vector<Clip>& sourced) {
    std::vector<std::int64_t> numbers;
    std::string_view usedCodec;
    for (const Clip& clip : sourced) {
        const auto plan = state.plan(clip);
        if (plan->proSettings && plan->proSettings->codec == state.codec()) continue;
        if (numbers.empty()) usedCodec = plan->proSettings ? codecDisplayName(plan->proSettings->codec) : "HEVC";
        numbers.push_back(clip.number);
    }
    if (numbers.empty()) return std::nullopt;
    return noteWithSubject(state, numbers, "batch.export.pro_note_one", "batch.export.pro_note_many",
                           {usedCodec, codecDisplayName(state.codec())}, false);
}

std::optional<std::string> encoderLimitNote(const BatchExportState& state, const std::vector<Clip>& sourced) {
    std::vector<std::int64_t> numbers;
    for (const Clip& clip : sourced) {
        const VideoSize size = clip.source->naturalSize;
        const VideoSize original = fittedSize(VideoQuality::original, std::nullopt, size);
        if (!(original == state.encoders.sizes.maxExportSize(state.codec(), size))) numbers.push_back(clip.number);
    }
    if (numbers.empty()) return std::nullopt;
    return noteWithSubject(state, numbers, "batch.export.encoder_limit_one", "batch.export.encoder_limit_many", {},
                           true);
}

std::vector<Clip> sourcedClips(const BatchExportState& state) {
    std::vector<Clip> sourced;
    for (Clip& clip : state.includedClips())
        if (clip.source) sourced.push_back(std::move(clip));
    return sourced;
}

double weight(const Clip& clip) { return std::max(clip.source ? clip.source->duration : 1.0, 1.0); }

double counted(const Clip& clip) {
    switch (clip.status.kind) {
    case Kind::done:
    case Kind::failed:
    case Kind::saving: return weight(clip);
    case Kind::exporting: return weight(clip) * clip.status.fraction;
    case Kind::waiting:
    case Kind::coolingDown: return 0;
    }
    return 0;
}

} // namespace

std::string joinedList(std::span<const std::int64_t> numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += i + 1 == numbers.size() ? " " + localized("batch.export.list_and") + " " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

std::string subjectText(const BatchExportState& state, std::span<const std::int64_t> numbers) {
    const bool video = state.isVideoBatch();
    if (numbers.size() == 1)
        return formatLocalized(localized(video ? "batch.export.clip_number" : "batch.export.photo_number"),
                               {std::to_string(numbers.front())});
    if (numbers.size() == state.includedClips().size())
        return localized(video ? "batch.export.subject_all_clips" : "batch.export.subject_all_photos");
    return formatLocalized(localized(video ? "batch.export.subject_clips" : "batch.export.subject_photos"),
                           {joinedList(numbers)});
}

std::optional<std::string> codecNoteText(const BatchExportState& state) {
    if (state.tab() == ExportOptionsTab::standard) return std::nullopt;
    const auto sourced = sourcedClips(state);
    if (auto note = fallbackNote(state, sourced)) return note;
    if (state.cap() == VideoQuality::original)
        if (auto note = encoderLimitNote(state, sourced)) return note;
    const bool deep = std::ranges::any_of(sourced, [](const Clip& c) { return c.source->isHDR || c.source->is10Bit; });
    if (state.codec() == ProExportCodec::h264 && deep) return localized("export.options.codec_h264_warning");
    return std::nullopt;
}

std::string TypicalBitrate::text() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f Mbps", static_cast<double>(bitsPerSecond) / 1'000'000.0);
    return buffer;
}

std::optional<TypicalBitrate> typicalBitrate(const BatchExportState& state) {
    std::vector<std::int64_t> rates;
    for (const Clip& clip : sourcedClips(state))
        if (const auto plan = state.plan(clip); plan->proSettings) rates.push_back(plan->proSettings->bitrate);
    if (rates.empty()) return std::nullopt;
    std::ranges::sort(rates);
    if (rates.front() == rates.back()) return TypicalBitrate{rates.front(), false};
    return TypicalBitrate{rates[rates.size() / 2], true};
}

double overallFraction(const BatchExportState& state) {
    double total = 0;
    double done = 0;
    for (const Clip& clip : state.includedClips()) {
        total += weight(clip);
        done += counted(clip);
    }
    if (total <= 0) return 0;
    return std::min(done / total, 1.0);
}

} // namespace tw::batch_export_texts
