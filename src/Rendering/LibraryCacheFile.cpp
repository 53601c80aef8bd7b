/*
 * Stores the look library's cache on disk as a JSON array and reads it back. A read goes from a
 * size-bounded load through the JSON parser to an entry-by-entry decode, and the first failure
 * ends it with an error code, so the caller gets a complete cache or none. A write encodes the
 * live entries, checks the same size cap, then creates the folder and replaces the file. The
 * encoder and the decoder share three field names per entry, so a change to one needs the matching
 * change in the other.
 */
#include "Rendering/LibraryCacheFile.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/JsonWriter.h"

#include <fstream>

namespace tw {

namespace {

std::unexpected<LibraryCacheError> fail(LibraryCacheErrorCode code, std::string message) {
    return std::unexpected(LibraryCacheError{code, std::move(message)});
}

// Shifting right by 20 bits divides by 1024 * 1024, so the cap of 256 * 1024 * 1024 bytes reads
// "256 MiB".
std::string sizeCapText() { return std::to_string(kMaximumLibraryCacheBytes >> 20) + " MiB"; }

std::expected<std::string, LibraryCacheError> readBounded(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return fail(LibraryCacheErrorCode::notFound, file.string() + ": no file");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return fail(LibraryCacheErrorCode::unreadable, file.string() + ": " + ec.message());
    // Checked before the buffer is allocated, so an oversized file never costs its own size in
    // memory.
    if (size > kMaximumLibraryCacheBytes) {
        return fail(LibraryCacheErrorCode::tooLarge, file.string() + ": larger than " + sizeCapText());
    }
    std::ifstream in(file, std::ios::binary);
    // One byte more than the measured size. A file at the cap that grows after the measurement
    // then yields cap + 1 bytes, which the second size check catches.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Asking for that extra byte makes an ordinary read stop at the end of the file with both the
    // fail and eof bits set, so failure alone is no error. A file that could not be opened has the
    // fail bit without eof and is reported here.
    if (!in && !in.eof()) return fail(LibraryCacheErrorCode::unreadable, file.string() + ": read failed");
    // Cuts the buffer to the bytes really read; otherwise the spare zero byte would reach the JSON
    // parser.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaximumLibraryCacheBytes) {
        return fail(LibraryCacheErrorCode::tooLarge, file.string() + ": larger than " + sizeCapText());
    }
    return text;
}

// Errors come back as plain text without file or position, which readLibraryCache adds. One cube
// that does not decode fails the whole entry.
std::expected<LibraryCache::Entry, std::string> decodeEntry(const Json& object) {
    auto key = json::readString(object, "key");
    if (!key) return std::unexpected(key.error().message);
    auto expiry = json::readDateMillisecondsSince1970(object, "expirationDate");
    if (!expiry) return std::unexpected(expiry.error().message);
    auto list = json::member(object, "value");
    if (!list) return std::unexpected(list.error().message);
    if (!(*list)->is_array()) return std::unexpected("\"value\" is not an array");
    std::vector<CubeData> cubes;
    cubes.reserve((*list)->size());
    for (const Json& coded : **list) {
        auto cube = decodeCubeData(coded);
        if (!cube) return std::unexpected("\"value\": " + cube.error().message);
        cubes.push_back(std::move(*cube));
    }
    return LibraryCache::Entry{std::move(*key), std::move(cubes), *expiry};
}

std::string encode(LibraryCache& cache) {
    nlohmann::ordered_json document = nlohmann::ordered_json::array();
    for (const std::string& key : cache.keys()) {
        const auto entry = cache.entry(key); // drops what has expired by now
        // A key can be listed and yet have no live entry by the time it is looked up; it is left
        // out of the document.
        if (!entry) continue;
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const CubeData& cube : entry->value) list.push_back(encodeCubeData(cube));
        // An ordered object keeps the fields in the order they are assigned below, so the file's
        // layout is the same on each write.
        nlohmann::ordered_json coded = nlohmann::ordered_json::object();
        coded["key"] = entry->key;
        coded["value"] = std::move(list);
        coded["expirationDate"] = json::fromDateMillisecondsSince1970(entry->expirationDate);
        document.push_back(std::move(coded));
    }
    // Never throws on text that is not UTF-8, so one odd name cannot keep the whole cache from being written.
    return json::writePretty(document);
}

// Best effort: the error is dropped because the caller already returns the failure that led here.
void removeStaleFile(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

} // namespace

std::unique_ptr<LibraryCache> makeLibraryCache(LibraryCache::DateProvider clock) {
    return std::make_unique<LibraryCache>(std::move(clock), LibraryCache::defaultEntryLifetime,
                                          LibraryCache::defaultMaximumEntryCount);
}

std::expected<std::filesystem::path, LibraryCacheError> libraryCacheFileURL(std::string_view name,
                                                                           const std::filesystem::path& caches) {
    // Joining an empty path with the name would give a relative path, and the cache would land in
    // the working directory.
    if (caches.empty()) return fail(LibraryCacheErrorCode::noCachesDirectory, "no Caches directory");
    return caches / (std::string(name) + ".cache");
}

std::expected<std::unique_ptr<LibraryCache>, LibraryCacheError> readLibraryCache(const std::filesystem::path& file,
                                                                                LibraryCache::DateProvider clock) {
    auto text = readBounded(file);
    if (!text) return std::unexpected(text.error());
    auto document = json::parse(*text);
    if (!document) return fail(LibraryCacheErrorCode::malformed, file.string() + ": " + document.error().message);
    if (!document->is_array()) return fail(LibraryCacheErrorCode::malformed, file.string() + ": not a JSON array");
    auto cache = makeLibraryCache(std::move(clock));
    for (std::size_t i = 0; i < document->size(); ++i) {
        auto entry = decodeEntry((*document)[i]);
        // One bad entry rejects the file, and the partly filled cache is destroyed on return. The
        // index in the message counts from 0.
        if (!entry) {
            return fail(LibraryCacheErrorCode::malformed,
                        file.string() + ": entry " + std::to_string(i) + ": " + entry.error());
        }
        cache->insert(std::move(*entry));
    }
    return cache;
}

std::expected<void, LibraryCacheError> writeLibraryCache(const std::filesystem::path& file, LibraryCache& cache) {
    const std::string text = encode(cache);
    // A document over the cap would be refused by readBounded at the next read, so it is not
    // written at all.
    if (text.size() > kMaximumLibraryCacheBytes) {
        removeStaleFile(file);
        return fail(LibraryCacheErrorCode::tooLarge, file.string() + ": the library needs more than " + sizeCapText());
    }
    auto written = createDirectories(file.parent_path());
    // Runs only once the folder exists; `written` then holds the error of whichever step failed,
    // and one branch below handles both.
    if (written) written = writeFileAtomically(file, text);
    if (!written) {
        removeStaleFile(file);
        return fail(LibraryCacheErrorCode::writeFailed, written.error().message);
    }
    return {};
}

} // namespace tw
