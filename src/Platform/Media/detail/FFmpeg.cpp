#include "Platform/Media/detail/FFmpeg.h"

#include <cmath>
#include <system_error>

namespace tw::media_detail {

std::string errorText(int averror) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, buffer, sizeof buffer);
    return buffer;
}

MediaError mediaError(MediaErrorCode code, const std::filesystem::path& file, int averror) {
    // FFmpeg's I/O hands the system's errno back negated (AVERROR(ENOSPC)).
    if (code == MediaErrorCode::writeFailed && averror < 0) code = writeFailureCode(AVUNERROR(averror));
    return MediaError{code, file, errorText(averror)};
}

std::expected<InputContextPtr, MediaError> openInput(const std::filesystem::path& file, bool rawSampleTimes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::unexpected(MediaError{MediaErrorCode::fileNotFound, file, {}});
    av_log_set_level(AV_LOG_FATAL);  // failures come back as error codes
    AVDictionary* options = nullptr;
    if (rawSampleTimes) av_dict_set(&options, "ignore_editlist", "1", 0);
    AVFormatContext* raw = nullptr;
    const int opened = avformat_open_input(&raw, file.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return std::unexpected(mediaError(MediaErrorCode::unreadableFile, file, opened));
    InputContextPtr context(raw);
    const int found = avformat_find_stream_info(context.get(), nullptr);
    if (found < 0) return std::unexpected(mediaError(MediaErrorCode::unreadableFile, file, found));
    return context;
}

int streamIndexForTrack(const AVFormatContext* context, int trackID) {
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (context->streams[i]->id == trackID) return static_cast<int>(i);
    return -1;
}

MediaTime toMediaTime(std::int64_t ts, AVRational timeBase) {
    if (ts == AV_NOPTS_VALUE || timeBase.num <= 0 || timeBase.den <= 0) return MediaTime::invalid;
    if (timeBase.num == 1) return MediaTime::make(ts, timeBase.den);
    // Timescale = den; value = ts·num, exact unless it overflows.
    __extension__ __int128 v = static_cast<__int128>(ts) * timeBase.num;
    if (v <= INT64_MAX && v >= INT64_MIN) return MediaTime::make(static_cast<std::int64_t>(v), timeBase.den);
    return MediaTime::makeWithSeconds(static_cast<double>(ts) * av_q2d(timeBase), timeBase.den);
}

std::int64_t toTicks(const MediaTime& time, AVRational timeBase) {
    if (!time.isNumeric()) return AV_NOPTS_VALUE;
    // ticks = value / timescale / (num/den) = value·den / (timescale·num)
    __extension__ __int128 n = static_cast<__int128>(time.value) * timeBase.den;
    __extension__ __int128 d = static_cast<__int128>(time.timescale) * timeBase.num;
    __extension__ __int128 q = n / d;
    __extension__ __int128 r = n % d;
    if (r != 0 && 2 * (r < 0 ? -r : r) >= d) q += (n < 0) ? -1 : 1;
    return static_cast<std::int64_t>(q);
}

std::string fourCCString(std::uint32_t tag) {
    if (tag == 0) return {};
    std::string code(4, ' ');
    for (int i = 0; i < 4; ++i) code[static_cast<std::size_t>(i)] = static_cast<char>((tag >> (8 * i)) & 0xff);
    return code;
}

std::uint32_t fourCCFromString(const std::string& code) {
    if (code.size() != 4) return 0;
    return MKTAG(code[0], code[1], code[2], code[3]);
}

} // namespace tw::media_detail
