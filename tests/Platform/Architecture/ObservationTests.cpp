/*
 * Checks which writes to tracked state are announced, to whom, and what an observer can read at
 * that moment. Writes go through set and modify with a field key, or assign a whole state.
 * Observers either register will-set and did-set callbacks on the registrar or track the fields
 * that a closure reads. Nested states then show that a change made in place inside a child reaches
 * observers of the parent without copying any value.
 */
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Architecture/ObservationTracking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Without operator== a field holding this cannot be compared, so Sample declares it with
// tw::NeverEqual.
struct Histogram {
    std::vector<int> bins; // no equality on purpose
};

struct Sample {
    TW_TRACKED(bool, isCropping, false);
    TW_TRACKED(double, intensity, 0.0);
    TW_TRACKED(std::optional<double>, progress);
    TW_TRACKED(std::vector<int>, masks);
    TW_TRACKED_BY(tw::NeverEqual, std::optional<Histogram>, histogram);
    std::string committed; // untracked
    TW_OBSERVABLE_STATE();
};

// Records each will-set and did-set with the value the field held at that moment.
struct Recorder {
    std::vector<std::string> events;
    tw::ObservationToken token;

    // The empty key list does not narrow the observer to certain fields. Both callbacks keep the
    // addresses of the recorder and the sample, so neither may move or go away while they can
    // still be called.
    explicit Recorder(Sample& s) {
        token = s.observationRegistrar().observe(
            {},
            [this, &s](const tw::ObservationKey& k) { events.push_back("will " + std::string(k.name()) + describe(s, k)); },
            [this, &s](const tw::ObservationKey& k) { events.push_back("did " + std::string(k.name()) + describe(s, k)); });
    }
    // Tells keys apart by address, not by name. Fields other than masks and intensity add no
    // value. std::to_string prints a double with six decimals, so 0.25 becomes 0.250000 in the
    // expected events.
    static std::string describe(const Sample& s, const tw::ObservationKey& k) {
        if (&k == &Sample::TwField_masks::key) return " " + std::to_string(Sample::TwField_masks::storage(s).size());
        if (&k == &Sample::TwField_intensity::key) return " " + std::to_string(Sample::TwField_intensity::storage(s));
        return "";
    }
};

// NaN compares unequal to itself, which is what the two NaN cases rely on.
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Observation, AssignmentNotifiesOnlyWhenTheFieldKindSaysChanged) {
    struct Case {
        const char* what;
        std::function<void(Sample&)> prepare;
        std::function<void(Sample&)> write;
        bool notifies;
    };
    const auto none = [](Sample&) {};
    // The outcomes for set follow equality: -0.0 == 0.0 holds, so that write is silent, while NaN
    // over NaN notifies, also inside an optional. An optional holding 0.0 differs from an empty
    // one. The never-equal field notifies even for nullopt over nullopt, and modify on a vector
    // notifies even when the callable does nothing.
    const std::vector<Case> cases = {
        {"same flag twice", [](Sample& s) { s.set(Sample::isCroppingKey, true); }, [](Sample& s) { s.set(Sample::isCroppingKey, true); }, false},
        {"other flag", none, [](Sample& s) { s.set(Sample::isCroppingKey, true); }, true},
        {"same double", [](Sample& s) { s.set(Sample::intensityKey, 0.5); }, [](Sample& s) { s.set(Sample::intensityKey, 0.5); }, false},
        {"-0 over 0", none, [](Sample& s) { s.set(Sample::intensityKey, -0.0); }, false},
        {"NaN over NaN", [](Sample& s) { s.set(Sample::intensityKey, nan); }, [](Sample& s) { s.set(Sample::intensityKey, nan); }, true},
        {"absent over absent", none, [](Sample& s) { s.set(Sample::progressKey, std::nullopt); }, false},
        {"present over absent", none, [](Sample& s) { s.set(Sample::progressKey, 0.0); }, true},
        {"equal present", [](Sample& s) { s.set(Sample::progressKey, 0.5); }, [](Sample& s) { s.set(Sample::progressKey, 0.5); }, false},
        {"optional NaN", [](Sample& s) { s.set(Sample::progressKey, nan); }, [](Sample& s) { s.set(Sample::progressKey, nan); }, true},
        {"equal array", [](Sample& s) { s.set(Sample::masksKey, {1, 2}); }, [](Sample& s) { s.set(Sample::masksKey, {1, 2}); }, false},
        {"never-equal field", none, [](Sample& s) { s.set(Sample::histogramKey, std::nullopt); }, true},
        {"in place, unchanged result", none, [](Sample& s) { s.modify(Sample::masksKey, [](auto&) {}); }, true},
        {"untracked field", none, [](Sample& s) { s.committed = "x"; }, false},
    };
    for (const auto& c : cases) {
        Sample s;
        c.prepare(s);
        // Attached after prepare, so the events come from the write under test and not from the
        // setup.
        Recorder recorder(s);
        c.write(s);
        EXPECT_EQ(!recorder.events.empty(), c.notifies) << c.what;
    }
}

TEST(Observation, WillSetSeesTheOldValueAndDidSetTheNew) {
    Sample s;
    // Written before the recorder exists: it leaves no event, but it is the old value that the
    // will-set must see later.
    s.set(Sample::intensityKey, 0.25);
    Recorder recorder(s);
    s.modify(Sample::masksKey, [](std::vector<int>& m) { m.push_back(7); });
    s.set(Sample::intensityKey, 0.5);
    // For masks the number is the size, 0 before push_back and 1 after it.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"will masks 0", "did masks 1", "will intensity 0.250000",
                                                         "did intensity 0.500000"}));
    EXPECT_EQ(s.masks(), std::vector<int>{7});
}

TEST(Observation, TrackingFiresOnceForTheFirstChangeOfAFieldThatWasRead) {
    Sample s;
    int changes = 0;
    auto subscription = tw::ObservationTracking::track(
        [&] {
            (void)s.isCropping();
            (void)s.intensity();
            (void)s.committed; // untracked: records nothing
        },
        [&] { ++changes; });
    EXPECT_EQ(subscription.keyNames(), (std::vector<std::string_view>{"isCropping", "intensity"}));
    s.set(Sample::masksKey, {1});      // not read
    s.set(Sample::isCroppingKey, false); // unchanged
    EXPECT_EQ(changes, 0);
    // The first real change to a field that was read fires the callback. The next line changes
    // another field that was read, yet the count stays at 1, because the tracking is used up.
    s.set(Sample::intensityKey, 2.0);
    s.set(Sample::isCroppingKey, true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(subscription.fired());
}

TEST(Observation, CancelledTrackingAndCopiesTellNobody) {
    Sample s;
    int changes = 0;
    auto subscription = tw::ObservationTracking::track([&] { (void)s.intensity(); }, [&] { ++changes; });
    Sample copy = s;
    copy.set(Sample::intensityKey, 3.0); // observers watch one place, not its copies
    // Cancelled before the write, which changes intensity from 0 to 3 and would otherwise fire.
    subscription.cancel();
    s.set(Sample::intensityKey, 3.0);
    EXPECT_EQ(changes, 0);
}

TEST(Observation, IdentityIsRenewedByEveryAnnouncedWriteAndOnRequest) {
    Sample s;
    const auto first = s.stateIdentity();
    Sample copy = s;
    // Copying is not a write, so both places have the same identity.
    EXPECT_EQ(copy.stateIdentity(), first);
    s.set(Sample::isCroppingKey, false); // silent: identity kept
    EXPECT_EQ(s.stateIdentity(), first);
    s.set(Sample::isCroppingKey, true);
    const auto second = s.stateIdentity();
    EXPECT_NE(second, first);
    // No field changes here, yet the identity must differ from the one before.
    s.renewStateIdentity();
    EXPECT_NE(s.stateIdentity(), second);
}

TEST(Observation, AssigningAStateWithAnotherIdentityTellsItsObserversAfterTheStore) {
    Sample s;
    Sample other;
    // This announced write gives other an identity of its own, unlike that of s.
    other.set(Sample::intensityKey, 9.0);
    double seen = 0;
    // Watches isCropping, which is false in both states, so the call comes from the assignment as
    // a whole and not from a difference in that field. The callback reads intensity instead:
    // seeing 9.0 proves that the new values were already stored.
    auto token = s.observationRegistrar().observe({&Sample::TwField_isCropping::key}, nullptr,
                                                  [&](const tw::ObservationKey&) { seen = Sample::TwField_intensity::storage(s); });
    s = other;
    EXPECT_EQ(seen, 9.0);
}

// Counts its copies, so a test sees whether a write set a value aside.
struct Heavy {
    // One counter for all Heavy objects, so a test must reset it right before the write it
    // measures.
    static inline int copies = 0;
    int value = 0;
    Heavy() = default;
    // Declaring the copy operations leaves the type without implicit moves, so moving a Heavy also
    // ends up here or in the assignment and is counted.
    Heavy(const Heavy& other) : value(other.value) { ++copies; }
    Heavy& operator=(const Heavy& other) {
        value = other.value;
        ++copies;
        return *this;
    }
    friend bool operator==(const Heavy&, const Heavy&) = default;
};

struct Child {
    TW_TRACKED(Heavy, heavy);
    TW_TRACKED(int, other, 0);
    TW_OBSERVABLE_STATE();
};

struct Parent {
    TW_TRACKED(Child, child);
    TW_TRACKED(Heavy, list);
    TW_OBSERVABLE_STATE();
};

// The parent learns of a child's change only if something inside the child was announced, whereas
// a plain field changed in place is told anyway.
TEST(Observation, InPlaceChangesCopyNothingAndTellOnlyWhatWasWritten) {
    struct Case {
        const char* what;
        std::function<void(Parent&)> write;
        int parentTold;
        bool otherReaderTold; // a view of the child alone (as a scoped store reads it) that read only `other`
    };
    // Setting other to 0 equals its default, so the silent case tells nobody; setting it to 2
    // tells the parent once and also the reader of other. Writing heavy tells the parent but not
    // that reader.
    const std::vector<Case> cases = {
        {"child written",
         [](Parent& p) { p.modify(Parent::childKey, [](Child& c) { c.modify(Child::heavyKey, [](Heavy& h) { h.value = 1; }); }); },
         1, false},
        {"child left as it was", [](Parent& p) { p.modify(Parent::childKey, [](Child&) {}); }, 0, false},
        {"child written silently", [](Parent& p) { p.modify(Parent::childKey, [](Child& c) { c.set(Child::otherKey, 0); }); }, 0, false},
        {"child's read field written", [](Parent& p) { p.modify(Parent::childKey, [](Child& c) { c.set(Child::otherKey, 2); }); }, 1, true},
        {"plain field in place", [](Parent& p) { p.modify(Parent::listKey, [](Heavy& h) { h.value = 3; }); }, 1, false},
    };
    for (const auto& c : cases) {
        Parent p;
        int parentTold = 0, otherTold = 0;
        auto token = p.observationRegistrar().observe({}, nullptr, [&](const tw::ObservationKey&) { ++parentTold; });
        // Goes through the storage of the child instead of the parent's getter, so the reader
        // depends on the child's own field.
        auto reader = tw::ObservationTracking::track([&] { (void)Parent::TwField_child::storage(p).other(); }, [&] { ++otherTold; });
        // Drops whatever the setup may have copied, which leaves the copies made by the write
        // alone.
        Heavy::copies = 0;
        c.write(p);
        EXPECT_EQ(Heavy::copies, 0) << c.what;
        EXPECT_EQ(parentTold, c.parentTold) << c.what;
        EXPECT_EQ(otherTold > 0, c.otherReaderTold) << c.what;
    }
}

TEST(Observation, AWillSetObserverOfAChildStillSeesTheChildBeforeTheChange) {
    Parent p;
    std::vector<int> seen;
    // The same read in both callbacks: will-set must find 0 and did-set 5, although the child is
    // changed in place and no old copy is kept for the observer.
    auto token = p.observationRegistrar().observe(
        {&Parent::TwField_child::key}, [&](const tw::ObservationKey&) { seen.push_back(Parent::TwField_child::storage(p).heavy().value); },
        [&](const tw::ObservationKey&) { seen.push_back(Parent::TwField_child::storage(p).heavy().value); });
    p.modify(Parent::childKey, [](Child& c) { c.modify(Child::heavyKey, [](Heavy& h) { h.value = 5; }); });
    EXPECT_EQ(seen, (std::vector<int>{0, 5}));
}

} // namespace
