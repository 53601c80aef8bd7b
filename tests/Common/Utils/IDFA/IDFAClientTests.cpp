#include "Common/Utils/IDFA/IDFAClient.h"
#include "Platform/Desktop/ApplicationActivation.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <deque>
#include <future>
#include <thread>

namespace tw {
namespace {

using Status = TrackingAuthorizationStatus;

// A consent over its own settings file whose prompt answers from a script and
// says when it has been asked.
struct ConsentFixture {
    test::TemporaryDirectory dir;
    UserDefaults defaults{dir / "UserDefaults.json"};
    std::mutex mutex;
    std::deque<Status> answers;
    int asked = 0;
    std::promise<void> firstQuestion;
    TrackingConsent consent{defaults, [this] {
                                std::lock_guard lock(mutex);
                                if (asked++ == 0) firstQuestion.set_value();
                                if (answers.empty()) return Status::notDetermined;
                                const Status answer = answers.front();
                                answers.pop_front();
                                return answer;
                            }};
    NotificationCenter center;
    ATTrackingRequestManager manager{consent, center};
    IDFAClient client = IDFAClient::over(manager, consent);

    int questions() {
        std::lock_guard lock(mutex);
        return asked;
    }
};

TEST(IDFAClient, AnswersFromTheStoredChoiceWithoutAsking) {
    const std::vector<std::pair<Status, std::optional<std::string>>> cases{
        {Status::authorized, "00000000-0000-0000-0000-000000000000"},
        {Status::denied, std::nullopt},
        {Status::restricted, std::nullopt},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(std::string(rawValue(stored)));
        ConsentFixture f;
        ASSERT_TRUE(f.defaults.setString(TrackingConsent::userDefaultsKey, rawValue(stored)));
        EXPECT_EQ(f.client.getIDFA({}), expected);
        EXPECT_EQ(f.questions(), 0);
    }
}

TEST(IDFAClient, AsksOnceAndKeepsTheAnswer) {
    for (const Status answer : {Status::authorized, Status::denied}) {
        ConsentFixture f;
        f.answers = {answer};
        const auto first = f.client.getIDFA({});
        const auto second = f.client.getIDFA({});
        EXPECT_EQ(first.has_value(), answer == Status::authorized);
        EXPECT_EQ(second, first);
        EXPECT_EQ(f.questions(), 1);
        UserDefaults relaunched(f.dir / "UserDefaults.json");
        EXPECT_EQ(TrackingConsent(relaunched).trackingAuthorizationStatus(), answer);
    }
}

TEST(IDFAClient, AnUndecidedAnswerIsAskedAgainAtTheNextActivation) {
    ConsentFixture f;
    f.answers = {Status::notDetermined, Status::authorized};
    auto result = std::async(std::launch::async, [&] { return f.client.getIDFA({}); });
    f.firstQuestion.get_future().wait();
    f.center.post(applicationDidBecomeActiveNotification);
    EXPECT_EQ(result.get(), std::optional<std::string>("00000000-0000-0000-0000-000000000000"));
    EXPECT_EQ(f.questions(), 2);
    EXPECT_EQ(f.consent.trackingAuthorizationStatus(), Status::authorized);
}

TEST(IDFAClient, AStoppedWaitGivesUpWithNoIdentifier) {
    ConsentFixture f;
    std::stop_source stop;
    auto result = std::async(std::launch::async, [&] { return f.client.getIDFA(stop.get_token()); });
    f.firstQuestion.get_future().wait();
    stop.request_stop();
    EXPECT_EQ(result.get(), std::nullopt);
    EXPECT_EQ(f.consent.trackingAuthorizationStatus(), Status::notDetermined);
}

TEST(TrackingConsent, WithoutAPromptTheQuestionCannotBePut) {
    test::TemporaryDirectory dir;
    UserDefaults defaults(dir / "UserDefaults.json");
    TrackingConsent consent(defaults);
    EXPECT_EQ(consent.requestTrackingAuthorization(), Status::notDetermined);
    ASSERT_TRUE(defaults.setString(TrackingConsent::userDefaultsKey, "somethingElse"));
    EXPECT_EQ(consent.trackingAuthorizationStatus(), Status::notDetermined);
    for (const Status status : {Status::notDetermined, Status::restricted, Status::denied, Status::authorized})
        EXPECT_EQ(trackingAuthorizationStatus(rawValue(status)), status);
}

} // namespace
} // namespace tw
