#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

enum class LogLevel { debug, info, warning, error };

// Plain diagnostic lines ("🎛️ PanelReducer: .save received"). Each line goes to
// stderr as "[tintwell] <level>: <line>" and, when a file is set, is appended
// there with a UTC timestamp. Lines below the minimum level are dropped. An
// observer sees every line that passes the level (tests capture with it).
class Logger {
public:
    using Observer = std::function<void(LogLevel, std::string_view line)>;

    struct Options {
        LogLevel minimumLevel = LogLevel::info;
        bool toStandardError = true;
        std::optional<std::filesystem::path> file;
    };

    Logger();
    explicit Logger(Options options);
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    static Logger& shared();

    void configure(Options options);
    void setObserver(Observer observer);

    void log(LogLevel level, std::string_view line);
    void debug(std::string_view line) { log(LogLevel::debug, line); }
    void info(std::string_view line) { log(LogLevel::info, line); }
    void warning(std::string_view line) { log(LogLevel::warning, line); }
    void error(std::string_view line) { log(LogLevel::error, line); }

    static std::string_view name(LogLevel level);

private:
    void closeFile();

    std::mutex mutex_;
    Options options_;
    Observer observer_;
    std::FILE* file_ = nullptr;
};

} // namespace tw
