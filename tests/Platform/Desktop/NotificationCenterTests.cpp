#include "Platform/Desktop/NotificationCenter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tw {
namespace {

TEST(NotificationCenter, DeliversByNameInOrderUntilTheObservationEnds) {
    NotificationCenter center;
    std::vector<std::string> heard;
    auto first = center.addObserver("a", [&] { heard.push_back("first"); });
    std::optional<NotificationCenter::Observation> second = center.addObserver("a", [&] { heard.push_back("second"); });
    auto other = center.addObserver("b", [&] { heard.push_back("other"); });
    center.post("a");
    second.reset();
    center.post("a");
    center.post("c");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(NotificationCenter, AnObserverMayRemoveItselfWhileCalledAndOutliveItsCentre) {
    NotificationCenter::Observation outliving;
    {
        NotificationCenter center;
        int calls = 0;
        std::optional<NotificationCenter::Observation> self;
        self = center.addObserver("a", [&] {
            ++calls;
            self.reset();
        });
        center.post("a");
        center.post("a");
        EXPECT_EQ(calls, 1);
        outliving = center.addObserver("a", [] {});
    }
    // Destroying `outliving` after its centre is a no-op, not a use after free.
}

} // namespace
} // namespace tw
