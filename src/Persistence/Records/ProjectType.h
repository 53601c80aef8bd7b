/*
 * An immutable-by-member value built through two named factories, which fix the kind so that a
 * caller supplies just the path.
 */
#pragma once

#include <filesystem>
#include <utility>

namespace tw {

// What a project's media is and where its file lies.
class ProjectType {
public:
    enum class Kind { image, video };

    // Gives an image with an empty path.
    ProjectType() = default;
    static ProjectType image(std::filesystem::path url) { return ProjectType(Kind::image, std::move(url)); }
    static ProjectType video(std::filesystem::path url) { return ProjectType(Kind::video, std::move(url)); }

    Kind kind() const { return kind_; }
    bool isVideo() const { return kind_ == Kind::video; }
    const std::filesystem::path& url() const { return url_; }

    // Paths compare by their elements without touching the disk, so "a/b" and "a/./b" differ.
    friend bool operator==(const ProjectType&, const ProjectType&) = default;

private:
    ProjectType(Kind kind, std::filesystem::path url) : kind_(kind), url_(std::move(url)) {}

    Kind kind_ = Kind::image;
    std::filesystem::path url_;
};

} // namespace tw
