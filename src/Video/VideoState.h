#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

namespace tw {

// The outcome of loading a picked video, as the projects feature receives it.
// Failures compare by their error's domain (category) and code only, so two
// reports of the same failure are equal whatever their messages say.
class VideoState {
public:
    struct Success {
        std::filesystem::path url;
    };
    struct Failure {
        std::error_code error;
        std::string message;
    };
    struct Empty {};

    static VideoState success(std::filesystem::path url) { return VideoState(Success{std::move(url)}); }
    static VideoState failure(std::error_code error, std::string message = {}) {
        return VideoState(Failure{error, std::move(message)});
    }
    static VideoState empty() { return VideoState(Empty{}); }

    const std::variant<Success, Failure, Empty>& value() const { return value_; }

    friend bool operator==(const VideoState& a, const VideoState& b) {
        if (const auto* s = std::get_if<Success>(&a.value_)) {
            const auto* t = std::get_if<Success>(&b.value_);
            return t && s->url == t->url;
        }
        if (const auto* f = std::get_if<Failure>(&a.value_)) {
            const auto* g = std::get_if<Failure>(&b.value_);
            return g && f->error == g->error;
        }
        return std::holds_alternative<Empty>(b.value_);
    }

private:
    explicit VideoState(std::variant<Success, Failure, Empty> value) : value_(std::move(value)) {}
    std::variant<Success, Failure, Empty> value_;
};

} // namespace tw
