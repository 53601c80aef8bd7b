#include "App/CommandLineRequests.h"
#include "App/OpenedFilesHandOver.h"
#include "App/Root/ImportURL.h"
#include "Platform/Foundation/FileIO.h"
#include "Support/TestHome.h"
#include "Video/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw {
namespace {

namespace fs = std::filesystem;

class OpenedFiles : public ::testing::Test {
protected:
    test::TestHome home;
    PendingImportStore store{home.paths().appGroup() / "PendingImports"};
    OpenedFilesHandOver handOver{store, home.paths()};

    // A file of the user's, outside anything the program owns.
    fs::path userFile(const std::string& name, std::string_view content = "bytes") {
        const fs::path file = home.root() / "Desktop" / name;
        EXPECT_TRUE(createDirectories(file.parent_path()));
        EXPECT_TRUE(writeFileAtomically(file, content));
        return file;
    }
};

TEST_F(OpenedFiles, QueuesACopyOfEachPhotoAndVideoAndLeavesTheUsersFilesAlone) {
    const fs::path photo = userFile("Beach.JPG", "photo");
    const fs::path clip = userFile("Trip.mov", "clip");
    const fs::path notes = userFile("notes.txt");
    const Date createdAt = Date::now();

    std::vector<std::pair<std::string, ImportFailureKind>> failed;
    const auto failures = [&](const OpenedFilesHandOver::Failure& f) { failed.emplace_back(f.fileName, f.kind); };
    EXPECT_EQ(handOver.enqueue({photo, notes, home.root() / "missing.jpg", home.root() / "Desktop", clip}, createdAt, {},
                               failures),
              2);
    // What could not be queued is named, for the user to see, with its cause.
    EXPECT_EQ(failed, (std::vector<std::pair<std::string, ImportFailureKind>>{
                          {"notes.txt", ImportFailureKind::unsupported},
                          {"missing.jpg", ImportFailureKind::unreadable},
                          {"Desktop", ImportFailureKind::unreadable}}));

    auto pending = store.pendingImports();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].originalFileName, "Beach.JPG");
    EXPECT_FALSE(pending[0].isVideo);
    EXPECT_EQ(pending[1].originalFileName, "Trip.mov");
    EXPECT_TRUE(pending[1].isVideo);
    for (const auto& import : pending) EXPECT_EQ(import.source, MediaImportSource::openIn);
    EXPECT_EQ(*readTextFile(store.directory() / pending[0].fileName), "photo");
    // The user's files are where they were, as they were.
    EXPECT_EQ(*readTextFile(photo), "photo");
    EXPECT_EQ(*readTextFile(clip), "clip");
    EXPECT_TRUE(fs::exists(notes));
    // No copy is left behind in the program's scratch area.
    std::error_code error;
    EXPECT_TRUE(fs::is_empty(temporaryArea(home.paths()), error) || !fs::exists(temporaryArea(home.paths())));
}

// Quitting, or a kill, part-way through a hand-over: what was not queued yet
// is queued at the next launch, once, with the hand-over's date.
TEST_F(OpenedFiles, AHandOverCutShortIsTakenUpAtTheNextLaunch) {
    const std::vector<fs::path> files{userFile("notes.txt"), userFile("A.jpg", "a"), userFile("B.jpg", "b")};
    const Date createdAt = Date::fromSecondsSince1970(1'790'000'000);
    // The program quits while the first file is dealt with.
    std::stop_source quit;
    EXPECT_EQ(handOver.enqueue(files, createdAt, quit.get_token(), [&](const auto&) { quit.request_stop(); }), 0);
    EXPECT_TRUE(store.pendingImports().empty());

    // The next launch: a new hand-over over the same home.
    OpenedFilesHandOver next(store, home.paths());
    int failures = 0;
    EXPECT_EQ(next.resume({}, [&](const auto&) { ++failures; }), 2);
    EXPECT_EQ(failures, 0) << "the failed file was reported once, in its own run";
    auto pending = store.pendingImports();
    ASSERT_EQ(pending.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(pending[i].originalFileName, files[i + 1].filename().string());
        EXPECT_EQ(*readTextFile(store.directory() / pending[i].fileName), std::string(1, char('a' + i)));
        // Dated from the hand-over, a millisecond apart in the order given (the
        // file that failed first took the first millisecond).
        EXPECT_NEAR(pending[i].createdAt.secondsSince(createdAt), 0.001 * double(i + 1), 1e-6);
    }
    EXPECT_EQ(next.resume(), 0) << "taken up once";
    EXPECT_TRUE(fs::is_empty(home.paths().applicationSupport() / "OpenedFiles"));
}

std::vector<std::string> waitingNames(const PendingImportStore& store) {
    std::vector<std::string> names;
    for (const auto& import : store.pendingImports()) names.push_back(import.originalFileName);
    return names;
}

// The drain takes the store's imports oldest first and groups them in that
// order, so files handed over together must come out as they were given, also
// when a hand-over cut short is taken up at the next launch and a later
// hand-over waits beside it.
TEST_F(OpenedFiles, FilesComeOutOfTheStoreInTheOrderTheyWereHandedOver) {
    const std::vector<std::string> names{"Kite.jpg", "Anchor.jpg", "Zebra.mov", "Mole.jpg", "Bee.jpg", "notes.txt",
                                         "Wren.jpg", "Crab.jpg",   "Yak.mov",   "Eel.jpg",  "Lark.jpg", "Dove.jpg"};
    std::vector<fs::path> files;
    for (const auto& name : names) files.push_back(userFile(name));
    const Date createdAt = Date::fromSecondsSince1970(1'790'000'000);
    // The program quits while the sixth file, which is no photo, is dealt with.
    std::stop_source quit;
    EXPECT_EQ(handOver.enqueue(files, createdAt, quit.get_token(), [&](const auto&) { quit.request_stop(); }), 5);
    // The next launch takes up the rest, and a hand-over of its own waits beside them.
    OpenedFilesHandOver next(store, home.paths());
    EXPECT_EQ(next.resume(), 6);
    EXPECT_EQ(next.enqueue({userFile("Later.jpg"), userFile("Early.jpg")}, createdAt.addingSeconds(1)), 2);

    std::vector<std::string> expected = names;
    std::erase(expected, "notes.txt");
    expected.insert(expected.end(), {"Later.jpg", "Early.jpg"});
    EXPECT_EQ(waitingNames(store), expected);
}

TEST_F(OpenedFiles, AStopBeforeTheFirstFileQueuesNothingNowAndAllAtTheNextLaunch) {
    std::stop_source stop;
    stop.request_stop();
    const fs::path photo = userFile("Beach.jpg");
    EXPECT_EQ(handOver.enqueue({photo}, Date::now(), stop.get_token()), 0);
    EXPECT_TRUE(store.pendingImports().empty());
    EXPECT_EQ(handOver.resume(), 1);
    EXPECT_EQ(store.pendingImports().size(), 1u);
}

TEST_F(OpenedFiles, AnUnreadableListOfFilesIsDroppedAndTheOthersAreTakenUp) {
    const fs::path notes = home.paths().applicationSupport() / "OpenedFiles";
    ASSERT_TRUE(createDirectories(notes));
    ASSERT_TRUE(writeFileAtomically(notes / "broken.list", std::string_view("not a list")));
    std::stop_source stop;
    stop.request_stop();
    (void)handOver.enqueue({userFile("Beach.jpg")}, Date::now(), stop.get_token());
    EXPECT_EQ(handOver.resume(), 1);
    EXPECT_TRUE(fs::is_empty(notes));
}

TEST_F(OpenedFiles, TheImportLinkIsTheOneTheRootAnswers) {
    const std::string identifier = "app.tintwell.Tintwell";
    const auto url = OpenedFilesHandOver::importURL(identifier);
    ASSERT_TRUE(url);
    EXPECT_TRUE(isImportURL(*url, identifier));
    EXPECT_FALSE(OpenedFilesHandOver::importURL(std::nullopt));
    EXPECT_FALSE(OpenedFilesHandOver::importURL(""));
}

TEST_F(OpenedFiles, TheCommandLineSplitsIntoLinksAndExistingFiles) {
    const fs::path photo = userFile("Beach.jpg");
    const auto requests = CommandLineRequests::from(
        {"app.tintwell.Tintwell://import", photo.string(), (home.root() / "missing.jpg").string(), home.root().string(),
         "--verbose", "", "://nothing", "https://example.com/look"});
    EXPECT_EQ(requests.urls, (std::vector<std::string>{"app.tintwell.Tintwell://import", "https://example.com/look"}));
    EXPECT_EQ(requests.files, (std::vector<fs::path>{photo}));
    using Refused = CommandLineRequests::Refused;
    EXPECT_EQ(requests.refused, (std::vector<Refused>{{home.root() / "missing.jpg", NotReadableFile::missing},
                                                      {home.root(), NotReadableFile::folder},
                                                      {"://nothing", NotReadableFile::missing}}));

    // A file named relative to where the program was started is found from there.
    const fs::path started = fs::current_path();
    fs::current_path(photo.parent_path());
    const auto relative = CommandLineRequests::from({"Beach.jpg"});
    fs::current_path(started);
    EXPECT_EQ(relative.files, (std::vector<fs::path>{photo}));
}

// Every path that is no readable file is refused by a name the user knows it by, never dropped.
TEST_F(OpenedFiles, TheCommandLineRefusesWhatIsNoReadableFile) {
    const fs::path folder = home.root() / "Holiday";
    fs::create_directories(folder);
    const fs::path loop = home.root() / "loop.jpg";
    fs::create_symlink(home.root() / "loop2.jpg", loop);
    fs::create_symlink(loop, home.root() / "loop2.jpg");
    const fs::path dangling = home.root() / "gone.jpg";
    fs::create_symlink(home.root() / "nowhere.jpg", dangling);
    const fs::path linked = home.root() / "linked.jpg";
    fs::create_symlink(userFile("Beach.jpg"), linked);

    struct Case {
        fs::path path;
        std::optional<NotReadableFile> reason;
        std::string name;
    };
    const std::vector<Case> cases{
        {folder, NotReadableFile::folder, "Holiday"},
        {folder.string() + "/", NotReadableFile::folder, "Holiday"},
        {loop, NotReadableFile::linkLoop, "loop.jpg"},
        {dangling, NotReadableFile::missing, "gone.jpg"},
        {home.root() / "missing.mov", NotReadableFile::missing, "missing.mov"},
        {"/dev/null", NotReadableFile::special, "null"},
        {linked, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const auto requests = CommandLineRequests::from({c.path.string()});
        if (!c.reason) {
            EXPECT_EQ(requests.files, (std::vector<fs::path>{c.path}));
            EXPECT_TRUE(requests.refused.empty());
            continue;
        }
        EXPECT_TRUE(requests.files.empty());
        ASSERT_EQ(requests.refused.size(), 1u);
        EXPECT_EQ(requests.refused[0].reason, *c.reason);
        EXPECT_EQ(requests.refused[0].displayName(), c.name);
    }
}

} // namespace
} // namespace tw
