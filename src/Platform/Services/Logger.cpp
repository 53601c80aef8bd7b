#include "Platform/Services/Logger.h"

#include "Platform/Foundation/FileIO.h"

#include <ctime>

namespace tw {

namespace {

std::string utcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

} // namespace

Logger::Logger() : Logger(Options{}) {}

Logger::Logger(Options options) { configure(std::move(options)); }

Logger::~Logger() { closeFile(); }

Logger& Logger::shared() {
    static Logger instance;
    return instance;
}

void Logger::closeFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Logger::configure(Options options) {
    std::lock_guard lock(mutex_);
    closeFile();
    options_ = std::move(options);
    if (!options_.file) return;
    if (createDirectories(options_.file->parent_path())) file_ = std::fopen(options_.file->c_str(), "ae");
    if (!file_) std::fprintf(stderr, "[tintwell] warning: cannot open the log file %s\n", options_.file->c_str());
}

void Logger::setObserver(Observer observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

std::string_view Logger::name(LogLevel level) {
    switch (level) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
    }
    return "info";
}

void Logger::log(LogLevel level, std::string_view line) {
    std::unique_lock lock(mutex_);
    if (level < options_.minimumLevel) return;
    const auto levelName = name(level);
    if (options_.toStandardError) {
        std::fprintf(stderr, "[tintwell] %.*s: %.*s\n", static_cast<int>(levelName.size()), levelName.data(),
                     static_cast<int>(line.size()), line.data());
    }
    if (file_) {
        std::fprintf(file_, "%s %.*s: %.*s\n", utcTimestamp().c_str(), static_cast<int>(levelName.size()),
                     levelName.data(), static_cast<int>(line.size()), line.data());
        std::fflush(file_);
    }
    // Called unlocked, so an observer may itself log.
    const Observer observer = observer_;
    lock.unlock();
    if (observer) observer(level, line);
}

} // namespace tw
