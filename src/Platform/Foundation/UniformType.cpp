#include "Platform/Foundation/UniformType.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tw {

namespace {

constexpr std::string_view kDynamicPrefix = "dyn.";

struct TypeInfo {
    std::string_view identifier;
    std::vector<std::string_view> parents;
    std::vector<std::string_view> extensions; // the first is the preferred one
};

const std::vector<TypeInfo>& table() {
    static const std::vector<TypeInfo> types = {
        {"public.item", {}, {}},
        {"public.content", {"public.item"}, {}},
        {"public.data", {"public.item"}, {}},
        {"public.image", {"public.data", "public.content"}, {}},
        {"public.audiovisual-content", {"public.data", "public.content"}, {}},
        {"public.movie", {"public.audiovisual-content"}, {}},
        {"public.text", {"public.data", "public.content"}, {}},
        {"public.plain-text", {"public.text"}, {"txt", "text"}},
        {"public.json", {"public.text"}, {"json"}},
        {"public.jpeg", {"public.image"}, {"jpeg", "jpg", "jpe"}},
        {"public.png", {"public.image"}, {"png"}},
        {"public.heif", {"public.image"}, {"heif", "hif"}},
        {"public.heic", {"public.heif"}, {"heic"}},
        {"public.tiff", {"public.image"}, {"tiff", "tif"}},
        {"com.compuserve.gif", {"public.image"}, {"gif"}},
        {"com.microsoft.bmp", {"public.image"}, {"bmp"}},
        {"org.webmproject.webp", {"public.image"}, {"webp"}},
        {"public.camera-raw-image", {"public.image"}, {}},
        {"com.adobe.raw-image", {"public.camera-raw-image"}, {"dng"}},
        {"com.apple.quicktime-movie", {"public.movie"}, {"mov", "qt"}},
        {"public.mpeg-4", {"public.movie"}, {"mp4", "mpeg4"}},
        {"com.apple.m4v-video", {"public.movie"}, {"m4v"}},
        {"public.avi", {"public.movie"}, {"avi"}},
        {"public.mpeg", {"public.movie"}, {"mpeg", "mpg"}},
        {"public.3gpp", {"public.movie"}, {"3gp", "3gpp"}},
    };
    return types;
}

const TypeInfo* find(std::string_view identifier) {
    for (const auto& info : table())
        if (info.identifier == identifier) return &info;
    return nullptr;
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isExtensionText(std::string_view ext) {
    return !ext.empty() && std::all_of(ext.begin(), ext.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '+';
    });
}

} // namespace

UniformType UniformType::item() { return UniformType("public.item"); }
UniformType UniformType::data() { return UniformType("public.data"); }
UniformType UniformType::image() { return UniformType("public.image"); }
UniformType UniformType::movie() { return UniformType("public.movie"); }
UniformType UniformType::jpeg() { return UniformType("public.jpeg"); }
UniformType UniformType::png() { return UniformType("public.png"); }
UniformType UniformType::heic() { return UniformType("public.heic"); }
UniformType UniformType::heif() { return UniformType("public.heif"); }
UniformType UniformType::tiff() { return UniformType("public.tiff"); }
UniformType UniformType::quickTimeMovie() { return UniformType("com.apple.quicktime-movie"); }
UniformType UniformType::mpeg4Movie() { return UniformType("public.mpeg-4"); }

std::optional<UniformType> UniformType::fromFilenameExtension(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    if (!isExtensionText(extension)) return std::nullopt;
    const std::string ext = lowercase(extension);
    for (const auto& info : table()) {
        if (std::find(info.extensions.begin(), info.extensions.end(), ext) != info.extensions.end())
            return UniformType(std::string(info.identifier));
    }
    return UniformType(std::string(kDynamicPrefix) + ext);
}

std::optional<UniformType> UniformType::fromIdentifier(std::string_view identifier) {
    if (find(identifier)) return UniformType(std::string(identifier));
    if (identifier.starts_with(kDynamicPrefix) && isExtensionText(identifier.substr(kDynamicPrefix.size())))
        return UniformType(lowercase(identifier));
    return std::nullopt;
}

bool UniformType::isDynamic() const { return std::string_view(identifier_).starts_with(kDynamicPrefix); }

bool UniformType::conforms(const UniformType& other) const {
    if (identifier_ == other.identifier_) return true;
    if (isDynamic()) return other.identifier_ == "public.data" || other.identifier_ == "public.item";
    const TypeInfo* info = find(identifier_);
    if (!info) return false;
    return std::any_of(info->parents.begin(), info->parents.end(),
                       [&](std::string_view parent) { return UniformType(std::string(parent)).conforms(other); });
}

std::optional<std::string> UniformType::preferredFilenameExtension() const {
    if (isDynamic()) return identifier_.substr(kDynamicPrefix.size());
    const TypeInfo* info = find(identifier_);
    if (!info || info->extensions.empty()) return std::nullopt;
    return std::string(info->extensions.front());
}

} // namespace tw
