#include "Platform/Media/detail/FileOutput.h"

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::media_detail {

namespace {

// As large as the file protocol's writes come: each reaches the disk whole.
constexpr int kBufferSize = 1 << 20;

struct OutputFile {
    int fd = -1;
    FileWrites writes;
};

int writePacket(void* opaque, std::uint8_t* data, int size) {
    auto* file = static_cast<OutputFile*>(opaque);
    const int error = file->writes.writeAll(file->fd, std::as_bytes(std::span(data, static_cast<std::size_t>(size))));
    return error == 0 ? size : AVERROR(error);
}

std::int64_t seekOutput(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<OutputFile*>(opaque);
    if (whence & AVSEEK_SIZE) {
        struct stat info {};
        return ::fstat(file->fd, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : AVERROR(errno);
    }
    const off_t at = ::lseek(file->fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<std::int64_t>(at);
}

} // namespace

int openFileOutput(AVFormatContext* output, const std::filesystem::path& file, const FileWrites& writes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return AVERROR(errno);
    auto state = std::make_unique<OutputFile>(OutputFile{fd, writes.writeAll ? writes : FileWrites::system()});
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    AVIOContext* io = buffer ? avio_alloc_context(buffer, kBufferSize, 1, state.get(), nullptr, writePacket, seekOutput)
                             : nullptr;
    if (!io) {
        av_free(buffer);
        ::close(fd);
        return AVERROR(ENOMEM);
    }
    state.release();
    output->pb = io;
    return 0;
}

int closeFileOutput(AVFormatContext* output) {
    AVIOContext* io = output->pb;
    if (!io) return 0;
    avio_flush(io);
    int result = io->error;
    std::unique_ptr<OutputFile> file(static_cast<OutputFile*>(io->opaque));
    av_freep(&io->buffer);
    avio_context_free(&output->pb);
    if (::close(file->fd) != 0 && result == 0) result = AVERROR(errno);
    return result;
}

} // namespace tw::media_detail
