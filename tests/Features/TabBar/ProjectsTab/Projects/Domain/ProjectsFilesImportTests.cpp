/*
 * Drives the import of picked files through the Projects reducer in a TestStore, with a fake
 * ImportFlowClient in place of real copying. A pick is sorted and stored as a FilesImportStatus,
 * checked for large copies, then copied file by file, and each step comes back as an action the
 * test must receive in order. The fake chooses its outcome from the file name and writes what it
 * was asked into a CopyLog shared with the fixture. Tests read that log after finish(), or while
 * the import waits for an answer, to see which files were touched and how the idle timer and
 * background task were handled.
 */
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsFilesImport.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFlowClient.h"
#include "ProjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

namespace tw::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace fa = FilesImportActions;

// What the fake copy and the machine were asked to do.
struct CopyLog {
    // Guards the fields that the fake's closures write, since the copy may run on another thread
    // than the test.
    std::mutex lock;
    std::vector<std::string> touched;
    std::vector<bool> idleTimerDisabled;
    std::vector<std::string> backgroundTasks;
    std::vector<ImportFlowClient::BackgroundTaskID> endedTasks;
    // Filled by beginBackgroundTask with the callback it is given, so the fake can play the system
    // ending the background time.
    std::function<void()> expire;
    // Set it before the pick is sent; it is read while the first file copies.
    bool expiresDuringFirstCopy = false;

    std::vector<std::string> touchedFiles() {
        std::scoped_lock guard(lock);
        return touched;
    }
};

bool contains(const std::string& name, std::string_view part) { return name.find(part) != std::string::npos; }

// Copies by the file's name: "xyz" files are no media, "full" ones do not
// fit, "broken" ones fail in the file system and "slow" ones copy until
// cancelled; every other file copies with one progress report.
ImportFlowClient fakeFlow(std::shared_ptr<CopyLog> log, std::shared_ptr<TestClock> clock) {
    // Starts from the inert client, so a test depends on nothing beyond the members replaced
    // below.
    ImportFlowClient flow = ImportFlowClient::inert();
    flow.importIntoPendingStore = [log, clock](const fs::path& url, const FilesImporter::OnStart& onStart,
                                               const FilesImporter::OnProgress& onProgress,
                                               std::stop_token stop) -> std::expected<void, FilesImportFailure> {
        const std::string name = url.filename().string();
        // Taken out under the lock but called after it is released: the callback can lead back
        // into endBackgroundTask, which locks the same non-recursive mutex and would deadlock.
        std::function<void()> expire;
        {
            std::scoped_lock guard(log->lock);
            log->touched.push_back(name);
            // The name was pushed just above, so a size of 1 means this is the first copy.
            if (log->touched.size() == 1 && log->expiresDuringFirstCopy) expire = log->expire;
        }
        if (expire) expire();
        // Returns before onStart, so such a file produces a fileFailed with no fileStarted ahead
        // of it.
        if (url.extension() == ".xyz") return std::unexpected(PendingImportError::unsupportedType(name));
        // Every outcome below comes after a start. The 100 is the size that started() matches and
        // that later appears as noSpaceBytes.
        onStart(false, 100);
        if (contains(name, "full")) return std::unexpected(FilesImportError::insufficientFreeSpace);
        if (contains(name, "broken"))
            return std::unexpected(FileError::make(FileErrorCode::ioFailure, "read", url, "unreadable"));
        // Waits on the test clock, which the cancelling test never advances, so the stop token is
        // what ends the sleep. The result is ImportCancelled, which is not listed among the
        // failures.
        if (contains(name, "slow")) {
            (void)clock->sleep(10s, stop);
            return std::unexpected(ImportCancelled{});
        }
        onProgress(0.5);
        return {};
    };
    flow.largeCopies = [](const std::vector<fs::path>& urls) {
        std::vector<LargeCopy> large;
        for (const auto& url : urls)
            if (contains(url.filename().string(), "big")) large.push_back({url, 6'000'000'000});
        return large;
    };
    flow.freeDiskSpace = [] { return std::optional<std::int64_t>(7'000'000'000); };
    // Used with the 6,000,000,000 bytes of a "big" file this gives true, the last value in the
    // warning that the large copy test expects.
    flow.hasRoomForCopy = [](std::int64_t bytes) { return bytes < 10'000'000'000; };
    flow.setIdleTimerDisabled = [log](bool disabled) {
        std::scoped_lock guard(log->lock);
        log->idleTimerDisabled.push_back(disabled);
    };
    flow.beginBackgroundTask = [log](std::string_view name, std::function<void()> expired) {
        std::scoped_lock guard(log->lock);
        log->backgroundTasks.emplace_back(name);
        log->expire = std::move(expired);
        // A fixed id, so a test can compare endedTasks with {7} and see both that the right task
        // was ended and how many times.
        return ImportFlowClient::BackgroundTaskID{7};
    };
    flow.endBackgroundTask = [log](ImportFlowClient::BackgroundTaskID id) {
        std::scoped_lock guard(log->lock);
        log->endedTasks.push_back(id);
    };
    return flow;
}

struct FilesFixture : ProjectsFixture {
    std::shared_ptr<CopyLog> log = std::make_shared<CopyLog>();

    TestStore<PState, PAction> store(PState initial) {
        auto opts = options();
        // The earlier dependencies are captured before the member is overwritten and run first, so
        // the fake flow set afterwards wins. The fake shares the fixture's log and clock, which
        // lets a test observe and steer it.
        opts.dependencies = [base = opts.dependencies, flow = fakeFlow(log, clock)](DependencyValues& d) {
            base(d);
            d.set<ImportFlowClient>(flow);
        };
        return TestStore<PState, PAction>(std::move(initial), Projects{}, std::move(opts));
    }
    // With no argument the store starts without an import; passing a status starts it in the
    // middle of one, skipping the pick.
    TestStore<PState, PAction> store(std::optional<FilesImportStatus> status = std::nullopt) {
        PState initial = state();
        initial.set(PState::filesImportKey, std::move(status));
        return store(std::move(initial));
    }
};

PAction files(FilesImportAction action) { return PAction{pa::filesImport{std::move(action)}}; }

// Builds a matcher for one alternative of the inner action. Without a predicate the type alone
// decides and the payload is ignored; with one, the predicate runs only after the type has
// matched.
template <class Case>
std::function<bool(const pa::filesImport&)> filesCase(std::function<bool(const Case&)> match = nullptr) {
    return [match](const pa::filesImport& a) {
        const auto* inner = std::get_if<Case>(&a.action);
        return inner && (!match || match(*inner));
    };
}

// The size is fixed at 100 because the fake reports that for each file it starts.
std::function<bool(const pa::filesImport&)> started(std::int64_t index, bool isPhoto) {
    return filesCase<fa::fileStarted>(
        [=](const fa::fileStarted& s) { return s.index == index && s.isPhoto == isPhoto && s.fileSize == 100; });
}

std::function<bool(const pa::filesImport&)> failedFile(const std::string& name) {
    return filesCase<fa::fileFailed>([=](const fa::fileFailed& f) { return f.fileName == name; });
}

// Dereferences the optional unchecked, so an import must already be in the state when an
// expectation uses this.
void status(PState& s, const std::function<void(FilesImportStatus&)>& f) {
    s.modify(PState::filesImportKey, [&](std::optional<FilesImportStatus>& st) { f(*st); });
}

// Nothing creates these files. The fake goes by their names, so the paths need not exist.
std::vector<fs::path> paths(std::initializer_list<const char*> names) {
    std::vector<fs::path> urls;
    for (const char* name : names) urls.push_back(fs::path("/picked") / name);
    return urls;
}

// One file's start and its single progress report.
void receiveCopied(TestStore<PState, PAction>& store, std::int64_t index, bool isPhoto) {
    // Clearing the progress matters from the second file on: the file before left 0.5, and a new
    // start must not show it.
    store.receive<pa::filesImport>(started(index, isPhoto), [=](PState& s) {
        status(s, [=](FilesImportStatus& st) {
            st.index = index;
            st.isPhoto = isPhoto;
            st.progress.reset();
            st.fileSize = 100;
        });
    });
    store.receive<pa::filesImport>(filesCase<fa::fileProgress>(),
                                   [](PState& s) { status(s, [](FilesImportStatus& st) { st.progress = 0.5; }); });
}

TEST(ProjectsFilesImport, PickedFilesAreOrderedByNameAndCappedPerKind) {
    std::vector<fs::path> many;
    // Added from 25 down to 1, so the expected order can come only from sorting.
    for (int i = 25; i >= 1; --i) many.push_back("/picked/IMG_" + std::to_string(i) + ".MOV");
    for (const char* name : {"c.jpg", "a.jpg", "b.heic"}) many.push_back(fs::path("/picked") / name);
    const auto limited = ProjectsFilesImport::limitPickedFiles(many);
    // Three photos plus 20 of the 25 videos make 23. The cap applies after sorting: IMG_21 to
    // IMG_25 are the five dropped, and the photos use up none of the video allowance.
    ASSERT_EQ(limited.kept.size(), 23u);
    EXPECT_EQ(limited.kept[0], "/picked/a.jpg");
    EXPECT_EQ(limited.kept[3], "/picked/IMG_1.MOV");
    EXPECT_EQ(limited.kept[4], "/picked/IMG_2.MOV");
    EXPECT_EQ(limited.kept.back(), "/picked/IMG_20.MOV");
    EXPECT_EQ(limited.skippedVideos, 5);
    EXPECT_EQ(limited.skippedPhotos, 0);

    std::vector<fs::path> photos;
    for (int i = 0; i < 120; ++i) photos.push_back("/picked/p" + std::to_string(i) + ".png");
    photos.push_back("/picked/notes.xyz");
    const auto capped = ProjectsFilesImport::limitPickedFiles(photos);
    // Of the 120 photos 100 stay and 20 are skipped; notes.xyz counts towards neither cap and
    // makes it 101.
    EXPECT_EQ(capped.kept.size(), 101u) << "files of no media kind are kept, to fail as unsupported later";
    EXPECT_EQ(capped.skippedPhotos, 20);

    // B.jpg and b.jpg are equal without case, so they keep their picked order. Both come before
    // b.MOV because j sorts before m, and img_2 comes before IMG_10 because 2 is less than 10.
    EXPECT_EQ(ProjectsFilesImport::sortByFileName(paths({"b.MOV", "a.jpg", "IMG_10.mov", "img_2.mov", "B.jpg", "b.jpg"})),
              paths({"a.jpg", "B.jpg", "b.jpg", "b.MOV", "img_2.mov", "IMG_10.mov"}))
        << "letter case aside, digits by value, ties in picked order";
}

TEST(ProjectsFilesImport, FilesCopyInNameOrderAndAFailedFileNeverStopsTheRest) {
    FilesFixture f;
    // Lets the background task expire during a.jpg, so the test also shows that the remaining four
    // files are still tried after an expiry.
    f.log->expiresDuringFirstCopy = true;
    auto store = f.store();
    const auto picked = paths({"notes.xyz", "full.mov", "broken.jpg", "b.MOV", "a.jpg"});
    const auto ordered = paths({"a.jpg", "b.MOV", "broken.jpg", "full.mov", "notes.xyz"});
    // The status holds the sorted list at once; the indexes in later actions count in that order,
    // not in the picked one.
    store.send(files(fa::filesPicked{picked}), [&](PState& s) {
        s.set(PState::filesImportKey, FilesImportStatus{.files = ordered});
    });
    // Arrives even when no file is large. It then changes nothing and copying starts without a
    // question.
    store.receive<pa::filesImport>(filesCase<fa::largeCopiesFound>());
    receiveCopied(store, 0, true);
    receiveCopied(store, 1, false);
    // Drops the 0.5 left by b.MOV. broken.jpg fails before reporting any progress, so the start
    // after it has nothing to clear.
    store.receive<pa::filesImport>(started(2, true), [](PState& s) {
        status(s, [](FilesImportStatus& st) { st.index = 2; st.isPhoto = true; st.progress.reset(); });
    });
    store.receive<pa::filesImport>(failedFile("broken.jpg"),
                                   [](PState& s) { status(s, [](auto& st) { st.failures.other = {"broken.jpg"}; }); });
    store.receive<pa::filesImport>(started(3, false), [](PState& s) {
        status(s, [](FilesImportStatus& st) { st.index = 3; st.isPhoto = false; });
    });
    // What the file that did not fit needed is its size, for the message to say.
    store.receive<pa::filesImport>(failedFile("full.mov"), [](PState& s) {
        status(s, [](auto& st) {
            st.failures.noSpace = {"full.mov"};
            st.failures.noSpaceBytes = 100;
        });
    });
    // Not a photo or video: it fails before it starts, while the status still shows the file before it.
    store.receive<pa::filesImport>(failedFile("notes.xyz"),
                                   [](PState& s) { status(s, [](auto& st) { st.failures.unsupported = {"notes.xyz"}; }); });
    // The end clears the status and moves the collected failures to pendingImportFailures, while
    // isImportingMedia takes over for the stage that follows the copying.
    store.receive<pa::filesImport>(filesCase<fa::copyFinished>(), [](PState& s) {
        s.set(PState::filesImportKey, std::nullopt);
        s.set(PState::isImportingMediaKey, true);
        s.set(PState::pendingImportFailuresKey,
              ImportFailures{.unsupported = {"notes.xyz"}, .other = {"broken.jpg"}, .noSpace = {"full.mov"},
                             .noSpaceBytes = 100});
    });
    store.finish();
    EXPECT_EQ(f.log->touchedFiles(), std::vector<std::string>({"a.jpg", "b.MOV", "broken.jpg", "full.mov", "notes.xyz"}));
    // Disabled once for the whole import and enabled again once at the end, not per file, and the
    // expiry adds no extra call.
    EXPECT_EQ(f.log->idleTimerDisabled, std::vector<bool>({true, false}));
    EXPECT_EQ(f.log->backgroundTasks, std::vector<std::string>{"FilesImport"});
    EXPECT_EQ(f.log->endedTasks, std::vector<ImportFlowClient::BackgroundTaskID>{7})
        << "ended once: by its expiry, not again at the end";
}

TEST(ProjectsFilesImport, CancellingStopsAtTheFileBeingCopiedAndStillEndsTheImport) {
    FilesFixture f;
    auto store = f.store();
    // The names are already in sorted order, so the picked list can serve as the expected one. The
    // words inside them steer the fake: the second file fails and the third copies until
    // cancelled.
    const auto picked = paths({"p1.jpg", "p2broken.jpg", "p3slow.mov", "p4.jpg", "p5.jpg"});
    FilesImportStatus fresh{.files = picked};
    fresh.failures.skippedPhotos = 0;
    store.send(files(fa::filesPicked{picked}), [&](PState& s) { s.set(PState::filesImportKey, fresh); });
    store.receive<pa::filesImport>(filesCase<fa::largeCopiesFound>());
    receiveCopied(store, 0, true);
    store.receive<pa::filesImport>(started(1, true), [](PState& s) {
        status(s, [](FilesImportStatus& st) { st.index = 1; st.progress.reset(); });
    });
    store.receive<pa::filesImport>(failedFile("p2broken.jpg"),
                                   [](PState& s) { status(s, [](auto& st) { st.failures.other = {"p2broken.jpg"}; }); });
    store.receive<pa::filesImport>(started(2, false), [](PState& s) {
        status(s, [](FilesImportStatus& st) { st.index = 2; st.isPhoto = false; });
    });
    // Sent once the start of p3slow.mov has been received, so the copy under way is known. No
    // closure is given because the tap itself changes no state; the status stays until
    // copyFinished arrives.
    store.send(files(fa::cancelTapped{}));
    store.receive<pa::filesImport>(filesCase<fa::copyFinished>(), [](PState& s) {
        s.set(PState::filesImportKey, std::nullopt);
        s.set(PState::isImportingMediaKey, true);
        // The failure from before the cancel is still reported. The cancelled file and the two
        // never reached are not failures and are not listed.
        s.set(PState::pendingImportFailuresKey, ImportFailures{.other = {"p2broken.jpg"}});
    });
    store.finish();
    // p4.jpg and p5.jpg are absent: after the cancel no further copy is begun.
    EXPECT_EQ(f.log->touchedFiles(), std::vector<std::string>({"p1.jpg", "p2broken.jpg", "p3slow.mov"}));
    EXPECT_EQ(f.log->idleTimerDisabled, std::vector<bool>({true, false}));
    EXPECT_EQ(f.log->endedTasks, std::vector<ImportFlowClient::BackgroundTaskID>{7});
}

TEST(ProjectsFilesImport, LargeCopiesAreAskedAboutOnceBeforeAnythingCopies) {
    FilesFixture f;
    auto store = f.store();
    const auto picked = paths({"a.jpg", "big1.mov"});
    store.send(files(fa::filesPicked{picked}), [&](PState& s) { s.set(PState::filesImportKey, FilesImportStatus{.files = picked}); });
    const std::vector<LargeCopy> large{{"/picked/big1.mov", 6'000'000'000}};
    // The warning carries the large files alone, with the free space and whether they fit. The
    // small a.jpg waits for the answer too, as the empty log below shows.
    store.receive<pa::filesImport>(filesCase<fa::largeCopiesFound>(), [&](PState& s) {
        status(s, [&](FilesImportStatus& st) { st.largeCopyWarning = LargeCopyWarning{large, 7'000'000'000, true}; });
    });
    EXPECT_TRUE(f.log->touchedFiles().empty());
    // Confirming clears the warning and keeps the whole list. The first action afterwards is a
    // start, so the size check is not repeated.
    store.send(files(fa::largeCopyConfirmed{}), [](PState& s) { status(s, [](auto& st) { st.largeCopyWarning.reset(); }); });
    receiveCopied(store, 0, true);
    receiveCopied(store, 1, false);
    store.receive<pa::filesImport>(filesCase<fa::copyFinished>(), [](PState& s) {
        s.set(PState::filesImportKey, std::nullopt);
        // No file failed or was skipped, so pendingImportFailures is left unset.
        s.set(PState::isImportingMediaKey, true);
    });
    store.finish();
    EXPECT_EQ(f.log->touchedFiles(), std::vector<std::string>({"a.jpg", "big1.mov"}));
}

TEST(ProjectsFilesImport, DecliningCopiesTheRestInOrderOrEndsWhenNothingIsLeft) {
    FilesFixture f;
    const auto all = paths({"a.jpg", "big1.mov", "c.jpg", "big2.mov", "e.jpg"});
    FilesImportStatus asking{.files = all};
    asking.failures.skippedVideos = 3;
    // Starts with the question already open and two large files set between small ones, with the
    // free space unknown.
    asking.largeCopyWarning = LargeCopyWarning{{{all[1], 6'000'000'000}, {all[3], 6'000'000'000}}, std::nullopt, false};
    auto store = f.store(asking);
    // Both large files leave the list and the rest close up, so c.jpg, once at index 2, now copies
    // as index 1. The earlier skip count survives, and the declined files are not added to it.
    store.send(files(fa::largeCopyDeclined{}), [&](PState& s) {
        FilesImportStatus rest{.files = paths({"a.jpg", "c.jpg", "e.jpg"})};
        rest.failures.skippedVideos = 3;
        s.set(PState::filesImportKey, rest);
    });
    receiveCopied(store, 0, true);
    receiveCopied(store, 1, true);
    receiveCopied(store, 2, true);
    store.receive<pa::filesImport>(filesCase<fa::copyFinished>(), [](PState& s) {
        s.set(PState::filesImportKey, std::nullopt);
        s.set(PState::isImportingMediaKey, true);
        s.set(PState::pendingImportFailuresKey, ImportFailures{.skippedVideos = 3});
    });
    store.finish();
    EXPECT_EQ(f.log->touchedFiles(), std::vector<std::string>({"a.jpg", "c.jpg", "e.jpg"}));

    FilesFixture g;
    // Declining the sole file leaves an empty list. The import then ends within this action: no
    // copyFinished follows and isImportingMedia is not set.
    FilesImportStatus onlyLarge{.files = {all[1]}};
    onlyLarge.failures.skippedPhotos = 4;
    onlyLarge.largeCopyWarning = LargeCopyWarning{{{all[1], 6'000'000'000}}, 1, false};
    auto declined = g.store(onlyLarge);
    declined.send(files(fa::largeCopyDeclined{}), [](PState& s) { s.set(PState::filesImportKey, std::nullopt); });
    declined.finish();
    EXPECT_TRUE(g.log->touchedFiles().empty());
}

TEST(ProjectsFilesImport, StatusReportsKeepProgressMonotonicAndShowDetailWhenSlow) {
    FilesFixture f;
    auto store = f.store(FilesImportStatus{.files = paths({"a.jpg", "b.jpg", "c.jpg"})});
    // Sizes of 0 here and -5 below leave fileSize unset, so an unknown size is not shown as a real
    // one.
    store.send(files(fa::fileStarted{1, true, true, 0}), [](PState& s) {
        status(s, [](FilesImportStatus& st) { st.index = 1; st.isPhoto = true; st.isICloud = true; });
    });
    store.send(files(fa::fileStarted{2, false, false, -5}), [](PState& s) {
        status(s, [](FilesImportStatus& st) { st.index = 2; st.isPhoto = false; st.isICloud = false; });
    });
    // Pairs of sent and kept progress. 0.2 after 0.4 is ignored, 1.7 is capped at 1.0, and 0 and
    // NAN cannot pull it back. NAN needs its own row because every ordered comparison with it is
    // false.
    const std::vector<std::pair<double, double>> reports{{0.4, 0.4}, {0.2, 0.4}, {1.7, 1.0}, {0, 1.0}, {NAN, 1.0}};
    for (const auto& [sent, kept] : reports)
        store.send(files(fa::fileProgress{sent}), [kept](PState& s) { status(s, [=](auto& st) { st.progress = kept; }); });
    // A new start is the one thing here that lowers the progress: it clears the 1.0. A positive
    // size such as 42 is stored.
    store.send(files(fa::fileStarted{0, true, false, 42}), [](PState& s) {
        status(s, [](FilesImportStatus& st) { st.index = 0; st.isPhoto = true; st.progress.reset(); st.fileSize = 42; });
    });
    // Three starts were sent at the same clock time, yet a single slow action is expected once 500
    // ms have passed.
    f.clock->advance(500ms);
    store.receive<pa::filesImport>(filesCase<fa::slow>(), [](PState& s) { status(s, [](auto& st) { st.showsDetail = true; }); });
    // Cancelling hides the detail again. The status was given directly and no copy is running, so
    // no copyFinished is expected.
    store.send(files(fa::cancelTapped{}), [](PState& s) { status(s, [](auto& st) { st.showsDetail = false; }); });
    store.finish();
}

TEST(ProjectsFilesImport, ActionsWithoutAnImportChangeNothingAndAPickWhileOneRunsIsRefused) {
    FilesFixture f;
    auto idle = f.store();
    // With no import in the state these late or stray actions must leave it untouched, hence no
    // closures.
    idle.send(files(fa::copyFinished{}));
    idle.send(files(fa::fileProgress{0.5}));
    idle.send(files(fa::largeCopyConfirmed{}));
    idle.send(files(fa::filesTapped{true}), [](PState& s) {
        s.set(PState::isPickingBatchKey, true);
        s.set(PState::isPresentedFilesPickerKey, true);
    });
    idle.finish();

    FilesFixture g;
    const FilesImportStatus running{.files = paths({"a.jpg"})};
    auto busy = g.store(running);
    // The second pick raises a notice and nothing else: the running status keeps its a.jpg, and
    // b.jpg is neither queued nor copied.
    busy.send(files(fa::filesPicked{paths({"b.jpg"})}),
              [](PState& s) { s.set(PState::batchNoticeKey, BatchNotice::importBusy()); });
    busy.finish();
    EXPECT_TRUE(g.log->touchedFiles().empty());
}

} // namespace
} // namespace tw::test
