#include "Platform/Photos/PhotoLibrary.h"

#include "Platform/Foundation/FileName.h"
#include "Platform/Foundation/UniformType.h"
#include "Platform/Photos/LibraryFilePlacement.h"

#include <algorithm>

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view choiceKey = "photoLibrary.authorizationChoice";

std::string statusKey(PhotoAccessLevel level) {
    return level == PhotoAccessLevel::addOnly ? "photoLibrary.authorization.addOnly"
                                              : "photoLibrary.authorization.readWrite";
}

std::string_view identifierPrefix(PhotoMediaType type) { return type == PhotoMediaType::image ? "Pictures/" : "Videos/"; }

std::optional<PhotoMediaType> mediaTypeOf(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension.size() < 2) return std::nullopt;
    const auto type = UniformType::fromFilenameExtension(std::string_view(extension).substr(1));
    if (!type) return std::nullopt;
    if (type->conformsToImage()) return PhotoMediaType::image;
    if (type->conformsToMovie()) return PhotoMediaType::video;
    return std::nullopt;
}

bool isHiddenName(const std::string& name) { return name.starts_with('.'); }

// The path inside the folder named by an identifier's tail, when every part of
// it is a visible bare name.
std::optional<fs::path> relativeInside(std::string_view tail) {
    fs::path relative;
    for (std::size_t start = 0;;) {
        const std::size_t end = tail.find('/', start);
        const std::string_view part = tail.substr(start, end == std::string_view::npos ? end : end - start);
        if (!isBareFileName(part) || part.front() == '.') return std::nullopt;
        relative /= std::string(part);
        if (end == std::string_view::npos) return relative;
        start = end + 1;
    }
}

} // namespace

PhotoLibrary::PhotoLibrary(AppPaths paths, UserDefaults& defaults) : paths_(std::move(paths)), defaults_(&defaults) {}

PhotoLibrary& PhotoLibrary::shared() {
    static PhotoLibrary library(AppPaths::shared(), UserDefaults::standard());
    return library;
}

fs::path PhotoLibrary::folder(PhotoMediaType type) const {
    return type == PhotoMediaType::image ? paths_.pictures() : paths_.videos();
}

PhotoAuthorizationStatus PhotoLibrary::authorizationStatus(PhotoAccessLevel level) const {
    const auto stored = defaults_->string(statusKey(level));
    const auto status = stored ? photoAuthorizationStatusNamed(*stored) : std::nullopt;
    return status.value_or(PhotoAuthorizationStatus::notDetermined);
}

PhotoAuthorizationStatus PhotoLibrary::requestAuthorization(PhotoAccessLevel level) {
    const PhotoAuthorizationStatus current = authorizationStatus(level);
    if (current != PhotoAuthorizationStatus::notDetermined) return current;
    const auto stored = defaults_->string(choiceKey);
    const auto choice = stored ? photoAuthorizationStatusNamed(*stored) : std::nullopt;
    const PhotoAuthorizationStatus answer = choice.value_or(PhotoAuthorizationStatus::authorized);
    // An answer that cannot be kept is still the answer to this request.
    (void)setAuthorizationStatus(level, answer);
    return answer;
}

std::expected<void, FileError> PhotoLibrary::setAuthorizationChoice(PhotoAuthorizationStatus choice) {
    return defaults_->setString(choiceKey, photoAuthorizationStatusName(choice));
}

std::expected<void, FileError> PhotoLibrary::setAuthorizationStatus(PhotoAccessLevel level,
                                                                    PhotoAuthorizationStatus status) {
    return defaults_->setString(statusKey(level), photoAuthorizationStatusName(status));
}

std::expected<void, PhotoLibraryError> PhotoLibrary::checkCanAdd(const fs::path& file) const {
    // Adding is allowed by either level's grant, as the phone platform's read-write access includes adding.
    if (allowsAdding(authorizationStatus(PhotoAccessLevel::addOnly)) ||
        allowsAdding(authorizationStatus(PhotoAccessLevel::readWrite)))
        return {};
    return std::unexpected(PhotoLibraryError::make(PhotoLibraryErrorCode::accessDenied, file, {}));
}

std::expected<PhotoAsset, PhotoLibraryError> PhotoLibrary::createAsset(PhotoMediaType type, const fs::path& file,
                                                                       bool moveFile) {
    if (auto allowed = checkCanAdd(file); !allowed) return std::unexpected(allowed.error());
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::unexpected(PhotoLibraryError::make(PhotoLibraryErrorCode::fileNotFound, file, {}));
    if (mediaTypeOf(file) != type)
        return std::unexpected(PhotoLibraryError::make(PhotoLibraryErrorCode::unsupportedType, file, {}));
    auto placed = placeCopy(file, folder(type), file.filename().string(), moveFile);
    if (!placed) return std::unexpected(placed.error());
    return PhotoAsset{std::string(identifierPrefix(type)) + placed->filename().string(), type, *placed};
}

std::expected<PhotoAsset, PhotoLibraryError> PhotoLibrary::createAsset(PhotoMediaType type,
                                                                       std::span<const std::uint8_t> bytes,
                                                                       std::string_view suggestedName) {
    if (auto allowed = checkCanAdd(suggestedName); !allowed) return std::unexpected(allowed.error());
    if (!isBareFileName(suggestedName) || suggestedName.front() == '.')
        return std::unexpected(PhotoLibraryError::make(PhotoLibraryErrorCode::invalidIdentifier, suggestedName,
                                                       "not a bare file name"));
    if (mediaTypeOf(suggestedName) != type)
        return std::unexpected(PhotoLibraryError::make(PhotoLibraryErrorCode::unsupportedType, suggestedName, {}));
    auto placed = placeBytes(bytes, folder(type), suggestedName);
    if (!placed) return std::unexpected(placed.error());
    return PhotoAsset{std::string(identifierPrefix(type)) + placed->filename().string(), type, *placed};
}

std::vector<PhotoAsset> PhotoLibrary::assets(PhotoMediaType type) const {
    std::vector<PhotoAsset> found;
    const fs::path root = folder(type);
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isHiddenName(name)) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code kind;
        if (!it->is_regular_file(kind) || mediaTypeOf(it->path()) != type) continue;
        const std::string relative = it->path().lexically_relative(root).generic_string();
        found.push_back({std::string(identifierPrefix(type)) + relative, type, it->path()});
    }
    std::ranges::sort(found, {}, &PhotoAsset::localIdentifier);
    return found;
}

std::vector<PhotoAsset> PhotoLibrary::assets() const {
    std::vector<PhotoAsset> all = assets(PhotoMediaType::image);
    std::ranges::move(assets(PhotoMediaType::video), std::back_inserter(all));
    return all;
}

std::optional<PhotoAsset> PhotoLibrary::asset(std::string_view localIdentifier) const {
    for (const PhotoMediaType type : {PhotoMediaType::image, PhotoMediaType::video}) {
        const std::string_view prefix = identifierPrefix(type);
        if (!localIdentifier.starts_with(prefix)) continue;
        const auto relative = relativeInside(localIdentifier.substr(prefix.size()));
        if (!relative) return std::nullopt;
        const fs::path file = folder(type) / *relative;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec) || mediaTypeOf(file) != type) return std::nullopt;
        return PhotoAsset{std::string(localIdentifier), type, file};
    }
    return std::nullopt;
}

std::optional<PhotoAsset> PhotoLibrary::assetAt(const fs::path& file) const {
    std::error_code ec;
    const fs::path wanted = fs::weakly_canonical(file, ec);
    if (ec) return std::nullopt;
    for (const PhotoMediaType type : {PhotoMediaType::image, PhotoMediaType::video}) {
        const fs::path root = fs::weakly_canonical(folder(type), ec);
        if (ec) continue;
        const fs::path relative = wanted.lexically_relative(root);
        if (relative.empty() || *relative.begin() == "..") continue;
        if (auto found = asset(std::string(identifierPrefix(type)) + relative.generic_string())) return found;
    }
    return std::nullopt;
}

} // namespace tw
