/*
 * Tests a photo library that keeps its assets as plain files in a pictures and a videos folder,
 * with its authorization held in a settings file. The fixture sets up a temporary home, the
 * settings and a library over both; tests place source files outside the library's folders and
 * then add, list or look up assets. Adding needs a granted addOnly status, while listing is also
 * tested without one. The last test goes below the library to the placement functions and makes
 * their writes fail on purpose.
 */
#include "Platform/Foundation/FileIO.h"
#include "Platform/Photos/LibraryFilePlacement.h"
#include "Platform/Photos/PhotoLibrary.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

class PhotoLibraryTest : public ::testing::Test {
protected:
    PhotoLibraryTest() : defaults_(home_.paths().userDefaultsFile()), library_(home_.paths(), defaults_) {}

    // Writes to a folder the library doesn't cover. Calling it again with the same name replaces
    // the content.
    fs::path source(const std::string& name, std::string_view text) {
        const fs::path path = home_.root() / "outside" / name;
        EXPECT_TRUE(createDirectories(path.parent_path()));
        EXPECT_TRUE(writeFileAtomically(path, text));
        return path;
    }
    // An ASSERT in a helper ends the helper and not the test that called it. A failed grant is
    // recorded here, and the test then carries on to its first add.
    void authorize() { ASSERT_TRUE(library_.setAuthorizationStatus(PhotoAccessLevel::addOnly, PhotoAuthorizationStatus::authorized)); }

    // Members are built in the order they are declared. The settings need the home's paths and the
    // library needs both, so this order has to stay.
    TestHome home_;
    UserDefaults defaults_;
    PhotoLibrary library_;
};

struct RequestCase {
    std::optional<PhotoAuthorizationStatus> stored;  // the status before the request
    std::optional<PhotoAuthorizationStatus> choice;  // what the app chose to answer
    PhotoAuthorizationStatus expected;
};

TEST_F(PhotoLibraryTest, RequestAnswersWithTheStoredChoiceOnlyWhileUndetermined) {
    using S = PhotoAuthorizationStatus;
    // With nothing stored and no choice made the answer is authorized. A choice counts only while
    // nothing is stored: a stored denied is still denied after authorized was chosen.
    const RequestCase cases[] = {
        {std::nullopt, std::nullopt, S::authorized},
        {std::nullopt, S::denied, S::denied},
        {std::nullopt, S::limited, S::limited},
        {S::denied, S::authorized, S::denied},
        {S::restricted, S::authorized, S::restricted},
    };
    for (const auto& c : cases) {
        // The cases share one settings file, and each request keeps its answer there. Without
        // clearing it, the answer from one case would be the stored status of the next.
        for (const auto& key : defaults_.keys()) ASSERT_TRUE(defaults_.remove(key));
        if (c.stored) {
            ASSERT_TRUE(library_.setAuthorizationStatus(PhotoAccessLevel::addOnly, *c.stored));
        }
        if (c.choice) {
            ASSERT_TRUE(library_.setAuthorizationChoice(*c.choice));
        }
        EXPECT_EQ(library_.requestAuthorization(PhotoAccessLevel::addOnly), c.expected);
        // The answer is kept: a new library over the same settings file reports it.
        UserDefaults reread(home_.paths().userDefaultsFile());
        EXPECT_EQ(PhotoLibrary(home_.paths(), reread).authorizationStatus(PhotoAccessLevel::addOnly), c.expected);
        // The request was for addOnly, and its answer must not spread to the other access level.
        EXPECT_EQ(library_.authorizationStatus(PhotoAccessLevel::readWrite), S::notDetermined);
    }
}

TEST_F(PhotoLibraryTest, AddingCopiesUnderAFreeNameAndNeverOverwrites) {
    authorize();
    const fs::path photo = source("Photo.jpg", "first");
    // The last argument decides what happens to the source: false copies it, true moves it.
    auto first = library_.createAsset(PhotoMediaType::image, photo, false);
    ASSERT_TRUE(first) << first.error().message;
    // Same name, new content. If the second add overwrote the first file, first->file would read
    // "second" below.
    ASSERT_TRUE(writeFileAtomically(photo, "second"));
    auto second = library_.createAsset(PhotoMediaType::image, photo, true);
    ASSERT_TRUE(second) << second.error().message;

    EXPECT_EQ(first->file, home_.paths().pictures() / "Photo.jpg");
    // The number goes in before the extension, after a space. A space (0x20) sorts before a dot
    // (0x2e), which is why this file comes first in the listing.
    EXPECT_EQ(second->file, home_.paths().pictures() / "Photo 2.jpg");
    EXPECT_EQ(*readTextFile(first->file), "first");
    EXPECT_EQ(*readTextFile(second->file), "second");
    EXPECT_FALSE(fs::exists(photo));  // moved the second time

    auto movie = library_.createAsset(PhotoMediaType::video, source("Clip.mov", "movie"), false);
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->file.parent_path(), home_.paths().videos());
    // Pictures by name ("Photo 2.jpg" sorts before "Photo.jpg"), then movies.
    EXPECT_EQ(library_.assets(), (std::vector<PhotoAsset>{*second, *first, *movie}));
    EXPECT_EQ(library_.asset(second->localIdentifier), second);
    EXPECT_EQ(library_.asset("Pictures/../outside/Photo.jpg"), std::nullopt);
}

TEST_F(PhotoLibraryTest, HoldsEveryVisibleFileOfItsFoldersSubfoldersIncluded) {
    // Writes straight into the folders without createAsset, so the library has to find files it
    // didn't add. No authorization is granted in this test, and the listing still works.
    const auto place = [](const fs::path& file) {
        EXPECT_TRUE(createDirectories(file.parent_path()));
        EXPECT_TRUE(writeFileAtomically(file, "x"));
        return file;
    };
    const fs::path pictures = home_.paths().pictures();
    const fs::path beach = place(pictures / "2024" / "Summer" / "Beach.jpg");
    const fs::path top = place(pictures / "Top.png");
    const fs::path clip = place(home_.paths().videos() / "Trips" / "Clip.mov");
    // This file and the next three have to stay out of the listing, each for a reason of its own:
    // a hidden name, a hidden folder, an extension of neither kind, and a movie in the wrong
    // folder.
    place(pictures / "2024" / ".Beach.jpg");
    place(pictures / ".thumbnails" / "Beach.jpg");
    place(pictures / "2024" / "notes.txt");
    place(pictures / "2024" / "Stray.mov"); // a movie among the pictures is not a picture

    // An identifier is the top folder's name followed by the path below it. Pictures come first,
    // ordered by that path, so "2024/..." stands before "Top.png"; videos follow.
    const std::vector<PhotoAsset> expected{{"Pictures/2024/Summer/Beach.jpg", PhotoMediaType::image, beach},
                                           {"Pictures/Top.png", PhotoMediaType::image, top},
                                           {"Videos/Trips/Clip.mov", PhotoMediaType::video, clip}};
    EXPECT_EQ(library_.assets(), expected);
    for (const auto& asset : expected) {
        EXPECT_EQ(library_.asset(asset.localIdentifier), asset);
        EXPECT_EQ(library_.assetAt(asset.file), asset);
    }
    // A path picked through a detour still names the asset.
    EXPECT_EQ(library_.assetAt(pictures / "2024" / ".." / "2024" / "Summer" / "Beach.jpg"), expected[0]);

    // An asset has exactly one valid identifier. Spellings that would resolve to an existing
    // picture are refused here, while assetAt() above accepts a path with a detour. Folders,
    // hidden files and files of the wrong type have no identifier at all.
    for (const char* identifier : {"Pictures/2024/../2024/Summer/Beach.jpg", "Pictures/2024//Summer/Beach.jpg",
                                   "Pictures/.thumbnails/Beach.jpg", "Pictures/2024/", "Pictures/", "Pictures/2024",
                                   "Videos/../Pictures/Top.png", "Pictures/2024/Stray.mov"}) {
        SCOPED_TRACE(identifier);
        EXPECT_EQ(library_.asset(identifier), std::nullopt);
    }
    EXPECT_EQ(library_.assetAt(source("Elsewhere.jpg", "x")), std::nullopt);
    EXPECT_EQ(library_.assetAt(pictures / ".thumbnails" / "Beach.jpg"), std::nullopt);
}

TEST_F(PhotoLibraryTest, AddingFromBytesTakesOnlyABareName) {
    authorize();
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    auto added = library_.createAsset(PhotoMediaType::image, bytes, "Photo.jpg");
    ASSERT_TRUE(added);
    EXPECT_EQ(*readFile(added->file), bytes);
    // Joined to the pictures folder, this name would point one level above it.
    auto escaped = library_.createAsset(PhotoMediaType::image, bytes, "../Photo.jpg");
    ASSERT_FALSE(escaped);
    EXPECT_EQ(escaped.error().code, PhotoLibraryErrorCode::invalidIdentifier);
}

TEST_F(PhotoLibraryTest, RefusesClearlyAndAddsNothing) {
    const fs::path photo = source("Photo.jpg", "x");
    struct Case {
        const char* name;
        PhotoAuthorizationStatus status;
        fs::path file;
        PhotoMediaType type;
        PhotoLibraryErrorCode expected;
    };
    // The first three cases use a file that exists and fits the type, so the status alone causes
    // the refusal. The last two have a status that allows adding and fail on the file instead.
    const Case cases[] = {
        {"undetermined", PhotoAuthorizationStatus::notDetermined, photo, PhotoMediaType::image, PhotoLibraryErrorCode::accessDenied},
        {"denied", PhotoAuthorizationStatus::denied, photo, PhotoMediaType::image, PhotoLibraryErrorCode::accessDenied},
        {"restricted", PhotoAuthorizationStatus::restricted, photo, PhotoMediaType::image, PhotoLibraryErrorCode::accessDenied},
        {"missing", PhotoAuthorizationStatus::limited, photo.parent_path() / "none.jpg", PhotoMediaType::image, PhotoLibraryErrorCode::fileNotFound},
        {"wrongType", PhotoAuthorizationStatus::authorized, photo, PhotoMediaType::video, PhotoLibraryErrorCode::unsupportedType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(library_.setAuthorizationStatus(PhotoAccessLevel::addOnly, c.status));
        // Asks for a move, where a refusal matters most: the source must still be there
        // afterwards, and the following cases use it again.
        auto added = library_.createAsset(c.type, c.file, true);
        ASSERT_FALSE(added);
        EXPECT_EQ(added.error().code, c.expected);
        EXPECT_NE(added.error().message.find(c.file.filename().string()), std::string::npos) << added.error().message;
        EXPECT_TRUE(library_.assets().empty());
        EXPECT_TRUE(fs::exists(photo));
    }
}

// The folder refuses what is put in it: the disk fills part-way, or a file
// stands where the folder should be. The refusal carries its cause, for the
// person to be told it, and nothing half-written stays in the folder.
TEST_F(PhotoLibraryTest, AFolderThatRefusesAFileSaysWhyAndKeepsNothingOfIt) {
    // 3 << 20 is 3145728 bytes, enough for the copy to take more than one write, so that the
    // second can fail with part of the file already written.
    const fs::path movie = source("Movie.mov", std::string(3 << 20, 'm'));
    const FileWrites system = FileWrites::system();
    // The counter lives in the lambda and is never reset: the first call really writes, and every
    // later one returns ENOSPC. That makes it good for a single case, since another copy would
    // fail at its first write.
    const FileWrites fillsAfterTheFirstChunk{.writeAll = [&, writes = 0](int fd, std::span<const std::byte> bytes) mutable {
        return ++writes > 1 ? ENOSPC : system.writeAll(fd, bytes);
    }};
    // Refuses from the very first write, for the case that places bytes.
    const FileWrites full{.writeAll = [](int, std::span<const std::byte>) { return ENOSPC; }};
    const std::vector<std::uint8_t> photo(1000, 7);
    struct Case {
        const char* name;
        bool blocked; // a file where the folder should be
        bool copies;  // a file copied in, else bytes written
        const FileWrites* writes;
        bool outOfSpace;
    };
    const Case cases[] = {
        {"copy meets a full disk", false, true, &fillsAfterTheFirstChunk, true},
        {"bytes meet a full disk", false, false, &full, true},
        {"copy into a blocked folder", true, true, &system, false},
        {"bytes into a blocked folder", true, false, &system, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = home_.root() / "Videos";
        // Clears whatever the case before left, be it a folder or the plain file standing in its
        // place, and does nothing if the path doesn't exist.
        fs::remove_all(folder);
        if (c.blocked) ASSERT_TRUE(writeFileAtomically(folder, std::string_view("in the way")));
        auto placed = c.copies ? placeCopy(movie, folder, "Movie.mov", false, *c.writes)
                               : placeBytes(photo, folder, "Photo.jpg", *c.writes);
        ASSERT_FALSE(placed);
        // Exactly one of the two causes holds in each case, so a full disk is never reported as a
        // folder that can't be written, nor the other way round.
        EXPECT_EQ(placed.error().isOutOfSpace(), c.outOfSpace);
        EXPECT_EQ(placed.error().isFolderNotWritable(), !c.outOfSpace);
        // A file standing where the folder should be is reported as permission_denied, a full disk
        // as no_space_on_device.
        EXPECT_EQ(placed.error().systemError(), c.outOfSpace ? std::make_error_code(std::errc::no_space_on_device)
                                                             : std::make_error_code(std::errc::permission_denied));
        // The folder has to exist and be empty, so the part written before the disk filled is gone
        // again. A blocked case is left out because the path is then a file with content.
        if (!c.blocked) EXPECT_TRUE(fs::is_empty(folder));
        // The copy leaves its source alone even when it fails, and the next case needs it.
        EXPECT_TRUE(fs::exists(movie));
    }
}

} // namespace
} // namespace tw::test
