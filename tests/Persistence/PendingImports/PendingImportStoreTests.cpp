/*
 * Tests the folder through which files are handed over for import, using real files in a temporary
 * directory. An import is a media file plus a JSON record, both named after the import's id. It is
 * enqueued, listed, claimed by one importer and then completed or removed; releaseClaims() returns
 * claims left behind, and sweep() clears what has expired. All state lives in the folder, so
 * separate store objects on the same path see the same imports, and the tests compare the complete
 * set of file names to catch leftovers.
 */
#include "Persistence/PendingImports/PendingImportStore.h"

#include "Platform/Foundation/Json.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr double kDay = 24 * 3600;
// A fixed time passed in wherever the store needs the current one, so ages in these tests do not
// depend on the real clock.
const Date kNow = Date::fromSecondsSince1970(1'700'000'000);

void setModified(const fs::path& file, Date date) {
    using namespace std::chrono;
    // The seconds are a double, so they need an explicit cast to the system clock's whole ticks
    // before they can form a time point. The file clock may count from another epoch, hence
    // from_sys below.
    const auto since1970 = duration_cast<system_clock::duration>(duration<double>(date.secondsSince1970()));
    fs::last_write_time(file, file_clock::from_sys(system_clock::time_point(since1970)));
}

// The store's folder is not created here; the first successful enqueue does that. Tests of a
// missing folder rely on it.
class PendingImportStoreTest : public ::testing::Test {
protected:
    fs::path folder() const { return dir_ / "PendingImports"; }

    // Writes a fresh source on each call, because a successful enqueue takes the source file away.
    fs::path handIn(const std::string& name, const std::string& content = "media") {
        const fs::path file = dir_ / "outbox" / name;
        test::writeTextFile(file, content);
        return file;
    }
    PendingImport enqueue(const std::string& name, Date createdAt = kNow) {
        auto placed = store_.enqueue(handIn(name), MediaImportSource::shareSheet, "Mail", createdAt);
        // An ASSERT cannot be used in a function that returns a value. On failure this records the
        // error and hands back an empty PendingImport, so the test runs on and may report further
        // failures.
        EXPECT_TRUE(placed) << (placed ? "" : describe(placed.error()));
        return placed ? *placed : PendingImport{};
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        // directory_iterator throws on a missing folder, so a missing one counts as having no
        // files.
        if (fs::exists(folder()))
            for (const auto& e : fs::directory_iterator(folder())) names.insert(e.path().filename().string());
        return names;
    }
    // A record as another program of the group might write it.
    void writeRecord(const std::string& recordName, const UUID& id, const std::string& fileName, Date createdAt) {
        PendingImport record;
        record.id = id;
        record.fileName = "x.jpg";
        record.originalFileName = "x.jpg";
        record.uti = "public.jpeg";
        record.createdAt = createdAt;
        Json object = record.toJson();
        // The name is replaced in the JSON after a normal record has been serialised, so the
        // record is well formed in every respect except the file it names.
        object["fileName"] = fileName;
        test::writeTextFile(folder() / recordName, object.dump());
    }

    // Declared before store_, whose path comes from folder() and so from this member.
    test::TemporaryDirectory dir_;
    PendingImportStore store_{folder()};
};

TEST_F(PendingImportStoreTest, PlacesAFileWithItsRecordUnderANewId) {
    const PendingImport photo = enqueue("photo.HEIC");
    const std::string id = photo.id.uuidString();
    // The stored name is the new id plus the extension in lower case, while originalFileName keeps
    // the spelling as handed in.
    EXPECT_EQ(photo.fileName, id + ".heic");
    EXPECT_EQ(photo.originalFileName, "photo.HEIC");
    EXPECT_EQ(photo.uti, "public.heic");
    EXPECT_FALSE(photo.isVideo);
    EXPECT_EQ(photo.sourceApp, "Mail");
    EXPECT_EQ(files(), (std::set<std::string>{id + ".heic", id + ".json"}));
    EXPECT_FALSE(fs::exists(dir_ / "outbox" / "photo.HEIC"));
    EXPECT_EQ(PendingImport::decode(test::readTextFile(folder() / (id + ".json"))), photo);

    // Enqueued second but dated a minute earlier, so it has to be listed first: the order follows
    // createdAt, not arrival.
    const PendingImport clip = enqueue("clip.MOV", kNow.addingSeconds(-60));
    EXPECT_TRUE(clip.isVideo);
    EXPECT_EQ(store_.pendingImports(), (std::vector<PendingImport>{clip, photo})); // oldest first
}

TEST_F(PendingImportStoreTest, RefusesWhatIsNeitherPhotoNorVideoAndMovesNothing) {
    // A wrong type, no extension at all, and a file of the app's own kind that is still not media.
    for (const std::string name : {"notes.txt", "README", "look.cube"}) {
        const fs::path source = handIn(name);
        const auto placed = store_.enqueue(source, MediaImportSource::files, std::nullopt, kNow);
        ASSERT_FALSE(placed);
        EXPECT_EQ(describe(placed.error()), name + " is not a supported photo or video.");
        EXPECT_TRUE(fs::exists(source));
    }
    const fs::path album = handIn("album.jpg/inside.jpg").parent_path(); // a folder named like a photo
    EXPECT_FALSE(store_.enqueue(album, MediaImportSource::files, std::nullopt, kNow));
    EXPECT_TRUE(fs::exists(album / "inside.jpg"));
    // Refusal comes before any change on disk, so not even the store's folder has been made.
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(PendingImportStoreTest, CopiesAFileThatCannotBeMoved) {
    // /dev/shm is another file system here, so the move fails and the copy takes over.
    const fs::path other = fs::path("/dev/shm") / ("tintwell-import-" + UUID::random().uuidString() + ".jpg");
    struct stat a {}, b {};
    // The device numbers tell whether the two paths are on different file systems. If they are
    // not, or one cannot be read, the move would not fail as this test needs, so it is skipped,
    // before the source file has been written.
    if (::stat("/dev/shm", &a) != 0 || ::stat(dir_.path().c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system to hand in from";
    test::writeTextFile(other, "from elsewhere");
    const auto placed = store_.enqueue(other, MediaImportSource::openIn, std::nullopt, kNow);
    ASSERT_TRUE(placed);
    EXPECT_EQ(test::readTextFile(folder() / placed->fileName), "from elsewhere");
    // Even when copied, the source is gone afterwards, so the caller sees the same outcome as with
    // a move.
    EXPECT_FALSE(fs::exists(other));
}

TEST_F(PendingImportStoreTest, ListsOnlyRecordsWhoseMediaIsThereKeepingListingOrderForEqualDates) {
    const PendingImport a = enqueue("a.jpg");
    const PendingImport b = enqueue("b.jpg");
    const PendingImport c = enqueue("c.jpg");
    // The record of b stays but its media is gone, so b must not be listed.
    fs::remove(folder() / b.fileName);
    std::vector<PendingImport> listed;
    // The dates are equal, so the order must be that of the directory listing, which is
    // unspecified. The expected list is therefore built from an iteration of the same folder, and
    // a sort in the store that is not stable could fail this.
    for (const auto& entry : fs::directory_iterator(folder())) {
        for (const PendingImport* p : {&a, &c})
            if (entry.path().filename() == p->id.uuidString() + ".json") listed.push_back(*p);
    }
    EXPECT_EQ(store_.pendingImports(), listed);
}

// Eight threads race for one import, each through its own store object, so the exclusion has to
// come from the file system and not from a lock inside the store. Twenty rounds give a rare race
// more chances to show.
TEST_F(PendingImportStoreTest, OnlyOneOfManyConcurrentClaimersWins) {
    for (int round = 0; round < 20; ++round) {
        const PendingImport import = enqueue("shot.jpg");
        std::atomic<int> winners = 0;
        std::vector<std::thread> claimers;
        for (int t = 0; t < 8; ++t)
            claimers.emplace_back([&] {
                if (PendingImportStore(folder()).claim(import)) ++winners;
            });
        // The threads hold references to this round's import and counter, so they must be joined
        // before either is read or goes out of scope.
        for (auto& claimer : claimers) claimer.join();
        EXPECT_EQ(winners, 1);
        // The import stays taken after the race, until it is completed or its claim is released.
        EXPECT_FALSE(store_.claim(import));
        store_.complete(import);
    }
    EXPECT_TRUE(files().empty());
}

TEST_F(PendingImportStoreTest, AClaimLeftByAnImporterThatStoppedIsReleased) {
    const PendingImport kept = enqueue("kept.jpg");
    const PendingImport lost = enqueue("lost.jpg");
    ASSERT_TRUE(store_.claim(kept));
    ASSERT_TRUE(store_.claim(lost));
    EXPECT_TRUE(store_.pendingImports().empty());
    // Leaves a claim without media, which releasing must delete instead of putting back in the
    // list.
    fs::remove(folder() / lost.fileName);

    // The next launch: a fresh store on the same folder.
    const PendingImportStore relaunched(folder());
    relaunched.releaseClaims();
    EXPECT_EQ(relaunched.pendingImports(), std::vector<PendingImport>{kept});
    // The kept import has its .json record again and no trace of either claim remains. The claim
    // below then shows that a released import can be taken anew.
    EXPECT_EQ(files(), (std::set<std::string>{kept.fileName, kept.id.uuidString() + ".json"}));
    ASSERT_TRUE(relaunched.claim(kept));
    relaunched.complete(kept);
    EXPECT_TRUE(files().empty());
}

// Covers both states an import can be in: still waiting, and already claimed, where the record is
// no longer listed as pending.
TEST_F(PendingImportStoreTest, RemoveDropsEveryFileOfTheImport) {
    const PendingImport waiting = enqueue("a.jpg");
    const PendingImport taken = enqueue("b.jpg");
    ASSERT_TRUE(store_.claim(taken));
    store_.remove(waiting);
    store_.remove(taken);
    EXPECT_TRUE(files().empty());
}

TEST_F(PendingImportStoreTest, SweepsExpiredRecordsAndStaleFilesOnly) {
    // One second past seven days, so it expires; the six-day-old one must survive.
    const PendingImport expired = enqueue("old.jpg", kNow.addingSeconds(-7 * kDay - 1));
    const PendingImport young = enqueue("young.jpg", kNow.addingSeconds(-6 * kDay));
    const PendingImport partialOwner = enqueue("owner.jpg", kNow);
    const fs::path orphanOld = folder() / "ORPHAN-OLD.mov", orphanNew = folder() / "ORPHAN-NEW.mov";
    const fs::path partial = folder() / (partialOwner.id.uuidString() + ".partial");
    // Newly written files carry the real clock's time, so each is given an age relative to kNow.
    // The two-hour-old orphan goes and the ten-minute-old one stays, since its record may still be
    // on the way. The old .partial goes although its import has a valid record.
    for (const auto& [file, age] : {std::pair{orphanOld, 2 * 3600.0}, {orphanNew, 600.0}, {partial, 2 * 3600.0}}) {
        test::writeTextFile(file, "x");
        setModified(file, kNow.addingSeconds(-age));
    }
    // A record that does not read still protects its media.
    const std::string corrupt = "C0440000-0000-4000-8000-000000000001";
    test::writeTextFile(folder() / (corrupt + ".json"), "{not json");
    test::writeTextFile(folder() / (corrupt + ".jpg"), "x");
    // At thirty days this media is far older than the orphan that is swept, so only the unreadable
    // record beside it can be what keeps it.
    setModified(folder() / (corrupt + ".jpg"), kNow.addingSeconds(-30 * kDay));

    store_.sweep(kNow);
    const std::string y = young.id.uuidString(), o = partialOwner.id.uuidString();
    EXPECT_EQ(files(), (std::set<std::string>{y + ".json", young.fileName, o + ".json", partialOwner.fileName,
                                              "ORPHAN-NEW.mov", corrupt + ".json", corrupt + ".jpg"}));
    EXPECT_FALSE(fs::exists(folder() / expired.fileName));
}

// None of the three calls may fail on a missing folder or create it as a side effect.
TEST_F(PendingImportStoreTest, AMissingFolderListsNothingAndSweepsNothing) {
    EXPECT_TRUE(store_.pendingImports().empty());
    store_.releaseClaims();
    store_.sweep(kNow);
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(PendingImportStoreTest, ARecordNamingAnyOtherFileIsNeverFollowed) {
    // Files the bad records point at, inside and outside the folder.
    test::writeTextFile(dir_ / "victim.jpg", "the user's");
    const PendingImport neighbour = enqueue("neighbour.jpg");
    const std::string neighbourRecord = neighbour.id.uuidString() + ".json";

    const UUID a = *UUID::fromString("BAD00000-0000-4000-8000-00000000000A");
    const UUID b = *UUID::fromString("BAD00000-0000-4000-8000-00000000000B");
    const UUID c = *UUID::fromString("BAD00000-0000-4000-8000-00000000000C");
    const UUID d = *UUID::fromString("BAD00000-0000-4000-8000-00000000000D");
    // Eight days old, so the final sweep finds all four bad records past their expiry.
    const Date old = kNow.addingSeconds(-8 * kDay);
    writeRecord(a.uuidString() + ".json", a, "../victim.jpg", old);
    writeRecord(b.uuidString() + ".json", b, neighbour.fileName, old); // another import's media
    writeRecord(c.uuidString() + ".claimed", c, neighbourRecord, old); // another import's record
    writeRecord(a.uuidString() + "-copy.json", d, d.uuidString() + ".jpg", old); // filed under another name
    // The media for d exists, so the mismatch between the record's file name and its id is the
    // only reason left not to list it.
    test::writeTextFile(folder() / (d.uuidString() + ".jpg"), "x");

    EXPECT_EQ(store_.pendingImports(), std::vector<PendingImport>{neighbour});
    EXPECT_TRUE(store_.records("claimed").empty());
    store_.releaseClaims();

    // A value holding such a name, however it was made, does not reach the file either.
    PendingImport forged = neighbour;
    // The id is still the neighbour's, so its record can be found, but the file name now points
    // outside the folder.
    forged.fileName = "../victim.jpg";
    store_.complete(forged);
    store_.remove(forged); // the neighbour's record goes, as asked; its media is not what the value names
    EXPECT_TRUE(fs::exists(dir_ / "victim.jpg"));
    const PendingImport back = enqueue("back.jpg");

    // The seven-day expiry takes the bad records themselves, and nothing they name.
    store_.sweep(kNow);
    EXPECT_EQ(test::readTextFile(dir_ / "victim.jpg"), "the user's");
    // The bad records and the neighbour's record are gone. The neighbour's media and the file of d
    // stay: they have no usable record, but they were written just now and are not stale by the
    // time passed to sweep().
    EXPECT_EQ(files(), (std::set<std::string>{back.fileName, back.id.uuidString() + ".json", neighbour.fileName,
                                              d.uuidString() + ".jpg"}));
}

} // namespace
} // namespace tw
