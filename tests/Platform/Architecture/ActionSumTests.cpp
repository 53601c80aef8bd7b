/*
 * Holds the action type built by TW_ACTION_SUM to the behaviour of a variant, from construction
 * and access to copy, move and assignment. Counted tallies its live objects, so a payload that is
 * leaked or destroyed twice leaves the tally off zero. Its one-shot copy failure shows what an
 * assignment leaves behind when it throws. The last test runs the case path helpers on the same
 * type.
 */
#include "Platform/Architecture/ActionSum.h"
#include "Platform/Architecture/AllCasePaths.h"
#include "Platform/Architecture/CasePath.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

namespace {

// A payload that counts its live copies and can be told to fail its next copy.
struct Counted {
    // Both statics outlive a test, so a test must leave alive at zero and the flag cleared for the
    // next one.
    static inline int alive = 0;
    static inline bool failNextCopy = false;
    std::string text;
    explicit Counted(std::string t) : text(std::move(t)) { ++alive; }
    Counted(const Counted& other) : text(other.text) {
        if (failNextCopy) {
            // Cleared before the throw, so one request fails one copy. The tally is not raised on
            // this path, because the destructor does not run for an object whose constructor
            // threw.
            failNextCopy = false;
            throw std::runtime_error("copy failed");
        }
        ++alive;
    }
    // The moved-from object lives on until its own destructor runs, so a move adds one just as a
    // copy does.
    Counted(Counted&& other) noexcept : text(std::move(other.text)) { ++alive; }
    // Payloads cannot be assigned, so assigning an Action has to get by with construction and
    // destruction.
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --alive; }
};

namespace feature {
struct onAppear {};
struct rename { std::string name; };
struct counted { Counted value; };
struct shared { std::shared_ptr<int> value; };
TW_ACTION_SUM(Action, onAppear, rename, counted, shared);
} // namespace feature

using feature::Action;

TEST(ActionSum, HoldsTheCaseItWasGivenAndReadsBackThroughTheVariantAccessors) {
    Action appear;
    Action renamed = feature::rename{"Portra, long enough not to fit a short string"};
    const Action inPlace(std::in_place_index<3>, feature::shared{std::make_shared<int>(7)});

    EXPECT_EQ(appear.index(), 0u);
    EXPECT_EQ(renamed.index(), 1u);
    EXPECT_EQ(inPlace.index(), 3u);
    EXPECT_TRUE(tw::holds_alternative<feature::onAppear>(appear));
    EXPECT_EQ(tw::get_if<feature::rename>(&appear), nullptr);
    ASSERT_NE(tw::get_if<feature::rename>(&renamed), nullptr);
    EXPECT_EQ(tw::get<feature::rename>(renamed).name, "Portra, long enough not to fit a short string");
    EXPECT_EQ(*tw::get_if<3>(&inPlace)->value, 7);
    EXPECT_THROW((void)tw::get<feature::counted>(renamed), std::bad_variant_access);
    EXPECT_EQ(tw::visit([](const auto& payload) { return sizeof(payload); }, inPlace), sizeof(feature::shared));

    // The same accessors serve plain variants.
    std::variant<int, std::string> plain = std::string("x");
    EXPECT_EQ(tw::get<std::string>(plain), "x");
    EXPECT_EQ(tw::visit([](const auto& v) { return sizeof(v); }, plain), sizeof(std::string));
}

TEST(ActionSum, CopiesMovesAndAssignsWithoutLeakingOrSharingPayloads) {
    {
        Action a = feature::counted{Counted("first")};
        Action b = a;
        // The temporaries are gone by the end of their statement, which leaves one payload in a
        // and one in b.
        EXPECT_EQ(Counted::alive, 2);
        b = feature::rename{"second"};
        EXPECT_EQ(Counted::alive, 1);
        b = a;
        EXPECT_EQ(tw::get<feature::counted>(b).value.text, "first");
        Action c = std::move(a);
        EXPECT_EQ(tw::get<feature::counted>(c).value.text, "first");
        c = c;
        EXPECT_EQ(tw::get<feature::counted>(c).value.text, "first");
        auto owner = std::make_shared<int>(1);
        c = feature::shared{owner};
        // One reference is owner and the other is the payload in c, which must be released when c
        // changes its case.
        EXPECT_EQ(owner.use_count(), 2);
        c = Action{};
        EXPECT_EQ(owner.use_count(), 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(ActionSum, AnAssignmentWhoseCopyFailsLeavesTheTargetAsItWas) {
    {
        const Action source = feature::counted{Counted("source")};
        Action target = feature::rename{"kept"};
        // Set once source is complete, so that the copy made by the assignment is the one that
        // fails.
        Counted::failNextCopy = true;
        EXPECT_THROW(target = source, std::runtime_error);
        EXPECT_EQ(tw::get<feature::rename>(target).name, "kept");
        EXPECT_FALSE(target.valueless_by_exception());
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(ActionSum, CasePathsAndTheCaseTableSeeItsCases) {
    const auto& table = tw::allCasePaths<Action>();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[1].name(), "rename");
    const Action embedded = tw::CasePath<Action, feature::rename>::embed({"Velvia"});
    EXPECT_EQ(tw::caseNameOf(embedded), "rename");
    EXPECT_EQ(tw::extract<feature::rename>(embedded)->name, "Velvia");
    // A case that does not match gives null here, where tw::get throws.
    EXPECT_EQ(tw::extract<feature::onAppear>(embedded), nullptr);
}

} // namespace
