/*
 * Checks the bridge between the game and its host: every Platform function tried here is run
 * against a RecordingHost, and the recorded name, signature and arguments are compared with a
 * table. The same run collects the names used and matches them with host_methods::all, so the
 * bridge and the method list cannot drift apart unnoticed. The remaining tests cover the host's
 * missing answers, the screen recording functions, which reach no host, and the rules by which
 * arguments fit a JNI-style signature.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/HostMethods.h"
#include "platform/Platform.h"
#include "support/RecordingHost.h"

namespace tavelorn {
namespace {

using platform::HostArgument;

class PlatformTest : public ::testing::Test {
protected:
    // Installed for each test and removed afterwards, because Platform keeps the host globally;
    // each test also starts with an empty call list.
    void SetUp() override { Platform::setHost(host); }
    void TearDown() override { Platform::setHost(nullptr); }

    std::shared_ptr<testsupport::RecordingHost> host =
        std::make_shared<testsupport::RecordingHost>();
};

// Each bridge function makes exactly one call, of the host method with that Java name and
// signature, with arguments that fit the signature.
TEST_F(PlatformTest, EachFunctionCallsItsHostMethod) {
    // One row holds a bridge call and the exact host call it must cause. A new host method needs a
    // row here, or the check against the full table fails.
    struct Case {
        std::function<void()> call;
        const char* name;
        const char* signature;
        std::vector<HostArgument> arguments;
    };
    const Case cases[] = {
        {[] { Platform::showAds(); }, "showAds", "()V", {}},
        {[] { Platform::hideAds(); }, "hideAds", "()V", {}},
        {[] { Platform::showInterstitalAds(); }, "showInterstital", "()V", {}},
        {[] { Platform::showRewardAds(); }, "showRewardAds", "()V", {}},
        {[] { Platform::hasRewardAds(); }, "hasRewardAds", "()Z", {}},
        {[] { Platform::login(); }, "login", "()V", {}},
        {[] { Platform::showLeaderboards(); }, "showLeaderboards", "()V", {}},
        {[] { Platform::submitHighscore(4321); }, "sumbitHighscore", "(I)V", {int32_t{4321}}},
        {[] { Platform::facebookShareScore(7); }, "facebookShareScore", "(I)V", {int32_t{7}}},
        {[] { Platform::twitterShareScore(8); }, "twitterShareScore", "(I)V", {int32_t{8}}},
        {[] { Platform::facebookShareGame(); }, "facebookShareGame", "()V", {}},
        {[] { Platform::twitterShareGame(); }, "twitterShareGame", "()V", {}},
        {[] { Platform::facebookShareItem(); }, "facebookShareItem", "()V", {}},
        {[] { Platform::twitterShareItem(); }, "twitterShareItem", "()V", {}},
        {[] { Platform::shopNotification(1700007200L); },
         "showNotification",
         "(J)V",
         {int64_t{1700007200}}},
        {[] { Platform::rateGame(); }, "rateGame", "()V", {}},
        {[] { Platform::trackScreenView("Store Scene"); },
         "trackScreenView",
         "(Ljava/lang/String;)V",
         {std::string("Store Scene")}},
        {[] { Platform::trackCustomDimension(3, "250"); },
         "trackCustomDimension",
         "(ILjava/lang/String;)V",
         {int32_t{3}, std::string("250")}},
        {[] { Platform::trackEvent("Items", "Sold", "head", 1); },
         "trackEvent",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
         {std::string("Items"), std::string("Sold"), std::string("head"), int32_t{1}}},
    };
    std::set<std::string> used;
    for (const Case& c : cases) {
        const size_t before = host->calls().size();
        c.call();
        // Fetched again after the call, and kept in a local so that the reference to its last
        // entry stays valid.
        const auto calls = host->calls();
        ASSERT_EQ(calls.size(), before + 1) << c.name;
        const auto& call = calls.back();
        EXPECT_EQ(call.name, c.name);
        EXPECT_EQ(call.signature, c.signature) << c.name;
        EXPECT_EQ(call.arguments, c.arguments) << c.name;
        // Rebuilt from the recorded strings, so the arguments are checked against the signature
        // that was really sent and not only against the row above.
        const platform::HostMethod method{call.name.c_str(), call.signature.c_str()};
        EXPECT_TRUE(platform::argumentsMatch(method, call.arguments)) << c.name;
        used.insert(call.name);
    }
    // The table holds these methods and no others.
    EXPECT_EQ(used.size(), std::size(platform::host_methods::all));
    // Together with the equal sizes this proves the two sets are the same: nothing in the table is
    // left uncalled and nothing outside it is called.
    for (const auto& method : platform::host_methods::all) {
        EXPECT_TRUE(used.count(method.name)) << method.name;
    }
}

TEST_F(PlatformTest, HasRewardAdsIsFalseWhenTheHostCannotSay) {
    host->answer = true;
    EXPECT_TRUE(Platform::hasRewardAds());
    host->answer = false;
    EXPECT_FALSE(Platform::hasRewardAds());
    // A host without an answer counts as having no video, so the game does not offer a reward it
    // may be unable to give.
    host->answer = std::nullopt;
    EXPECT_FALSE(Platform::hasRewardAds());
}

TEST_F(PlatformTest, ThereIsNoScreenRecorder) {
    EXPECT_FALSE(Platform::isScreenRecordingAvailable());
    EXPECT_FALSE(Platform::hasRecordedVideo());
    // These may be called freely without a recorder: they do nothing, and the empty call list
    // shows that the host is not asked either.
    Platform::startScreenRecording();
    Platform::stopScreenRecording();
    Platform::showRecordedVideo();
    EXPECT_TRUE(host->calls().empty());
}

TEST(HostMethod, ArgumentsMustFitTheSignature) {
    using platform::argumentsMatch;
    const platform::HostMethod event = platform::host_methods::track_event;
    EXPECT_TRUE(argumentsMatch(event, {std::string(), std::string(), std::string(), int32_t{1}}));
    // Both the count and the exact types have to match. Three strings lack the final integer, and
    // an int64_t is not accepted for I, nor an int32_t for J: no conversion takes place.
    EXPECT_FALSE(argumentsMatch(event, {std::string(), std::string(), std::string()}));
    EXPECT_FALSE(argumentsMatch(event, {std::string(), std::string(), std::string(), int64_t{1}}));
    EXPECT_FALSE(argumentsMatch(platform::host_methods::show_notification, {int32_t{1}}));
    EXPECT_TRUE(argumentsMatch(platform::host_methods::show_ads, {}));
    // Arrays and object types other than String are not supported, so they match nothing, and
    // neither does a signature without parentheses, even with an empty argument list.
    EXPECT_FALSE(argumentsMatch({"odd", "([I)V"}, {int32_t{1}}));
    EXPECT_FALSE(argumentsMatch({"odd", "(Ljava/lang/Object;)V"}, {std::string()}));
    EXPECT_FALSE(argumentsMatch({"odd", "no parentheses"}, {}));
    // In the readable form strings are quoted and integers are not, which keeps "1" and 1 apart in
    // a log.
    EXPECT_EQ(platform::describeCall(
                  event, {std::string("a"), std::string("b"), std::string("c"), int32_t{1}}),
              "trackEvent(\"a\", \"b\", \"c\", 1)");
}

} // namespace
} // namespace tavelorn
