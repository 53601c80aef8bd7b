/*
 * Checks the path objects that name, build and take apart the cases of an action variant. The
 * panel action is the main subject: its table of paths is compared with the order of the variant's
 * alternatives, and a shared check then runs over sample payloads. An editor action that wraps the
 * panel action shows how a child action is put into its parent's case and taken out again.
 */
#include "Platform/Architecture/AllCasePaths.h"
#include "Platform/Architecture/BindingAction.h"
#include "Platform/Architecture/ObservableState.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <variant>

namespace {

namespace panel {

struct State {
    TW_TRACKED(double, intensity, 0);
    TW_OBSERVABLE_STATE();
};

struct onAppear {};
struct onDisappear {};
struct selectFilter { std::optional<std::string> name; };
struct setBlurCenter { double x; double y; };
struct trimPosterCreated { int width; int height; };
using Action = std::variant<onAppear, onDisappear, tw::BindingAction<State>, selectFilter, setBlurCenter,
                            trimPosterCreated>;

} // namespace panel

namespace editor {
struct save {};
// Inside editor the name panel means this struct, so the namespace needs the leading colons.
struct panel { ::panel::Action action; };
using Action = std::variant<save, panel>;
} // namespace editor

// One sample payload per case, in declaration order.
auto samples() {
    // A new case in the variant needs a sample here as well, since the round-trip check covers
    // just the payloads in this tuple.
    return std::tuple{panel::onAppear{}, panel::onDisappear{},
                      tw::BindingAction<panel::State>::set(panel::State::intensityKey, 0.25),
                      panel::selectFilter{"Portra"}, panel::setBlurCenter{0.5, -1}, panel::trimPosterCreated{3, 4}};
}

TEST(CasePaths, TableListsEveryCaseInDeclarationOrder) {
    const auto& table = tw::allCasePaths<panel::Action>();
    std::vector<std::string> names;
    for (const auto& path : table) names.emplace_back(path.name());
    EXPECT_EQ(table.size(), std::variant_size_v<panel::Action>);
    // The BindingAction case is listed as binding, the others under the names of their structs.
    EXPECT_EQ(names, (std::vector<std::string>{"onAppear", "onDisappear", "binding", "selectFilter", "setBlurCenter",
                                               "trimPosterCreated"}));
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].index(), i);
}

TEST(CasePaths, EmbedExtractAndLookupAgreeForEveryCase) {
    // Unpacks the tuple so that the fold at the end can call check once per payload, with the
    // payload's type known.
    std::apply(
        [](const auto&... payload) {
            // A failed ASSERT_NE returns from this lambda alone, so the other payloads are still
            // checked.
            auto check = [](const auto& p) {
                using Case = std::decay_t<decltype(p)>;
                using Path = tw::CasePath<panel::Action, Case>;
                const panel::Action action = Path::embed(p);
                const auto& found = tw::allCasePaths<panel::Action>().lookup(action);
                // The lookup goes by the value held at run time and Path by the type; both must
                // arrive at the same index.
                EXPECT_EQ(found.index(), Path::index);
                EXPECT_FALSE(found.isFallback());
                ASSERT_NE(found.template extract<Case>(action), nullptr);
                EXPECT_EQ(Path::extract(action), std::get_if<Case>(&action));
                // Every other path extracts nothing from it.
                for (const auto& other : tw::allCasePaths<panel::Action>())
                    EXPECT_EQ(other.matches(action), other.index() == Path::index);
                // The fallback path stands for no case of the variant, so it must neither extract
                // nor match.
                EXPECT_EQ(tw::allCasePaths<panel::Action>().fallback().template extract<Case>(action), nullptr);
                EXPECT_FALSE(tw::allCasePaths<panel::Action>().fallback().matches(action));
            };
            (check(payload), ...);
        },
        samples());
}

TEST(CasePaths, PayloadSurvivesTheRoundTripAndOtherPathsGiveNothing) {
    const auto action = tw::CasePath<panel::Action, panel::setBlurCenter>::embed({0.5, -1});
    const auto* center = tw::extract<panel::setBlurCenter>(action);
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->x, 0.5);
    EXPECT_EQ(center->y, -1);
    EXPECT_EQ(tw::extract<panel::selectFilter>(action), nullptr);
    // Entry 3 is the path of selectFilter, asked about an action of another case. The next check
    // takes the right path but asks for the wrong payload type. Both must give null.
    EXPECT_EQ(tw::allCasePaths<panel::Action>()[3].extract<panel::selectFilter>(action), nullptr);
    EXPECT_EQ(tw::allCasePaths<panel::Action>().lookup(action).extract<panel::selectFilter>(action), nullptr);

    const panel::Action bound = tw::BindingAction<panel::State>::set(panel::State::intensityKey, 0.25);
    const auto* binding = tw::extract<tw::BindingAction<panel::State>>(bound);
    ASSERT_NE(binding, nullptr);
    ASSERT_TRUE(binding->is(panel::State::intensityKey));
    EXPECT_EQ(*binding->value(panel::State::intensityKey), 0.25);
}

TEST(CasePaths, ParentWrapsChildActionsInItsCase) {
    // Made from a pointer to the member that holds the child action, which also tells it the
    // wrapping case.
    const tw::ChildPath panelPath(&editor::panel::action);
    const auto wrapped = panelPath.embed<editor::Action>(panel::Action{panel::trimPosterCreated{3, 4}});
    EXPECT_EQ(tw::caseNameOf(wrapped), "panel");
    const panel::Action* inner = panelPath.extract(wrapped);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(tw::extract<panel::trimPosterCreated>(*inner)->height, 4);
    EXPECT_EQ(panelPath.extract(editor::Action{editor::save{}}), nullptr);
}

} // namespace
