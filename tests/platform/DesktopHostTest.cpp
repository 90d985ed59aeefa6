/*
 * Runs DesktopHost against a temporary folder and checks the traces its calls leave: log lines, a
 * leaderboard file, shared files and analytics records. Calls name a HostMethod and pass typed
 * arguments, and are refused when the method is unknown or the arguments or return kind do not
 * fit. Rewarded videos answer later, through the main thread queue and a game event, so those
 * tests drain the queue before looking at the result. The Leaderboard tests at the end use the
 * class directly, for ranking and for damaged files.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/events/GameEventBus.h"
#include "app/events/RewardAdEvent.h"
#include "app/shared/Constants.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "platform/DesktopHost.h"
#include "platform/HostMethods.h"
#include "platform/Leaderboard.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace tavelorn::platform {
namespace {

namespace m = host_methods;

// A missing file gives an empty list, because the stream fails to open and getline stops at once.
// Callers notice through the line count.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// With the error_code overload a missing folder yields no entries instead of throwing. Directory
// order is unspecified, so callers sort before indexing.
std::vector<std::filesystem::path> filesIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        files.push_back(entry.path());
    }
    return files;
}

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        // Registered after the reset, as the reset would otherwise take the listener away with the
        // old state.
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            game_event, [this](engine::EventCustom* event) {
                // Other game events arrive under the same name; the cast gives null for them and
                // they are skipped.
                if (const auto* reward = events::eventAs<events::RewardAdEvent>(event)) {
                    rewards.push_back(reward->success);
                }
            });
    }
    void TearDown() override {
        // Video availability is a static setting shared by every host, so it is put back for the
        // next test. Clearing the queue drops callbacks still waiting from this one.
        DesktopHost::setRewardVideoAvailable(true);
        engine::MainThreadQueue::instance().clear();
        engine::Director::getInstance()->reset();
    }

    // Declared before the host: the host's initialiser reads the folder's path, and members are
    // destroyed in reverse, so the folder outlives the host.
    testsupport::TempFolder folder;
    DesktopHost host{folder.path().string()};
    std::vector<bool> rewards;
};

TEST_F(DesktopHostTest, EveryCallIsLoggedAndUnknownOnesAreRefused) {
    testsupport::LogCapture log;
    EXPECT_TRUE(host.callVoid(m::show_ads, {}));
    EXPECT_TRUE(host.callVoid(m::show_interstitial, {}));
    EXPECT_TRUE(host.callVoid(m::rate_game, {}));
    EXPECT_TRUE(log.contains("Host: showAds()"));
    EXPECT_TRUE(log.contains("Host: showInterstital()"));
    EXPECT_TRUE(log.contains("Host: rateGame()"));
    // Four ways to be refused: a name that does not exist, a string where the score must be an
    // integer, a method returning bool called as void, and a void method called as bool.
    EXPECT_FALSE(host.callVoid({"showAdverts", "()V"}, {}));
    EXPECT_FALSE(host.callVoid(m::submit_highscore, {std::string("12")}));
    EXPECT_FALSE(host.callVoid(m::has_reward_ads, {}));
    EXPECT_FALSE(host.callBool(m::show_ads, {}));
    EXPECT_TRUE(log.contains("Host: no method showAdverts ()V"));
    // The refused highscore must not have left a file behind.
    EXPECT_FALSE(std::filesystem::exists(host.leaderboardPath()));
}

TEST_F(DesktopHostTest, AWatchedVideoCompletesOnTheMainThreadLikeAPhoneHost) {
    EXPECT_EQ(host.callBool(m::has_reward_ads, {}), true);
    host.callVoid(m::show_reward_ads, {});
    // Nothing may arrive during the call itself. The result is queued and reaches the listener
    // only when the queue is drained.
    EXPECT_TRUE(rewards.empty());
    engine::MainThreadQueue::instance().drain();
    EXPECT_EQ(rewards, std::vector<bool>{true});
}

TEST_F(DesktopHostTest, ThePresenterDecidesWhetherTheVideoWasWatched) {
    // Each pair holds the answers the presenter gives and the rewards the game should hear. For
    // {false, true} the expected result is {false}: a later yes cannot overturn the first no.
    const std::pair<std::vector<bool>, std::vector<bool>> cases[] = {
        // Skipped: the run hears that no reward comes, or it would stay paused for ever.
        {{false}, {false}},
        {{true}, {true}},
        // A presenter that answers twice answers once, with its first answer.
        {{true, true}, {true}},
        {{false, true}, {false}},
    };
    for (const auto& [answers, expected] : cases) {
        rewards.clear();
        // The answers are copied by an init capture, since C++17 does not let a lambda capture a
        // structured binding by name.
        host.setVideoPresenter([answers = answers](const std::function<void(bool)>& done) {
            for (const bool watched : answers) {
                done(watched);
            }
        });
        host.callVoid(m::show_reward_ads, {});
        engine::MainThreadQueue::instance().drain();
        EXPECT_EQ(rewards, expected);
    }
}

TEST_F(DesktopHostTest, TheSettingCanMakeTheVideoUnavailable) {
    DesktopHost::setRewardVideoAvailable(false);
    testsupport::LogCapture log;
    EXPECT_EQ(host.callBool(m::has_reward_ads, {}), false);
    host.callVoid(m::show_reward_ads, {});
    engine::MainThreadQueue::instance().drain();
    // The request is still answered, with false, so a game waiting for the outcome is released.
    EXPECT_EQ(rewards, std::vector<bool>{false}) << "a video that cannot play reports no reward";
    EXPECT_TRUE(log.contains("no rewarded video available"));
}

TEST_F(DesktopHostTest, HighscoresGoToALocalLeaderboard) {
    // Submitted out of order on purpose: 500, 1500, 1000 has to be stored as 1500, 1000, 500.
    for (const int score : {500, 1500, 1000}) {
        host.callVoid(m::submit_highscore, {int32_t{score}});
    }
    const auto lines = linesOf(host.leaderboardPath());
    // The whole board is one line of JSON, rewritten on each submit; appending would have left
    // three lines.
    ASSERT_EQ(lines.size(), 1u);
    rapidjson::Document document;
    document.Parse(lines[0].c_str());
    ASSERT_TRUE(document.IsObject());
    EXPECT_EQ(document["version"].GetInt(), 1);
    ASSERT_EQ(document["scores"].Size(), 3u);
    EXPECT_EQ(document["scores"][0]["score"].GetInt(), 1500);
    EXPECT_EQ(document["scores"][2]["score"].GetInt(), 500);

    testsupport::LogCapture log;
    // A second host on the same folder shows that the scores come from the file, not from the
    // first host's memory.
    DesktopHost again(folder.path().string());
    again.callVoid(m::show_leaderboards, {});
    EXPECT_TRUE(log.contains("3 scores"));
    EXPECT_TRUE(log.contains(" 1. 1500"));
}

TEST_F(DesktopHostTest, SharesAreWrittenToFiles) {
    testsupport::LogCapture log;
    host.callVoid(m::facebook_share_score, {int32_t{1234}});
    host.callVoid(m::twitter_share_game, {});
    // No item picture exists yet, so this share only logs a message. The same kind of share
    // succeeds below once item.png has been written.
    host.callVoid(m::twitter_share_item, {});
    EXPECT_TRUE(log.contains("nothing to share on twitter"));
    folder.write("item.png", "picture bytes");
    host.callVoid(m::facebook_share_item, {});

    auto files = filesIn(host.sharedFolder());
    std::sort(files.begin(), files.end());
    // Four shares were requested and one had nothing to send, which leaves three files. Sorted by
    // name they are facebook-item, facebook-score, twitter-game.
    ASSERT_EQ(files.size(), 3u);
    // rfind with position 0 tests for a prefix; the rest of the name is left open.
    EXPECT_EQ(files[0].filename().string().rfind("facebook-item-", 0), 0u);
    EXPECT_EQ(testsupport::TempFolder::read(files[0].string()), "picture bytes");
    EXPECT_EQ(files[1].filename().string().rfind("facebook-score-", 0), 0u);
    EXPECT_NE(testsupport::TempFolder::read(files[1].string()).find("1234"), std::string::npos);
    EXPECT_EQ(files[2].filename().string().rfind("twitter-game-", 0), 0u);
    for (const auto& file : files) {
        EXPECT_TRUE(log.contains(file.string())) << file;
    }
}

TEST_F(DesktopHostTest, ShopNotificationsAreLoggedWithTheirTime) {
    testsupport::LogCapture log;
    // The time is in seconds since 1970 and must be passed as a 64-bit integer to fit the method's
    // signature.
    host.callVoid(m::show_notification, {int64_t{1700000000}});
    EXPECT_TRUE(log.contains("shop notification scheduled for 2023-11-14 22:13:20 UTC"));
}

TEST_F(DesktopHostTest, AnalyticsAreAppendedAsJsonLines) {
    host.callVoid(m::track_screen_view, {std::string("Main Menu Scene")});
    host.callVoid(m::track_custom_dimension, {int32_t{2}, std::string("7")});
    // The label contains quotes and a line break. Both must be escaped in the file, or the record
    // would spread over two lines and the count of three would fail.
    host.callVoid(m::track_event, {std::string("Sharing"), std::string("Twitter"),
                                   std::string("a \"quoted\"\nlabel"), int32_t{1}});
    const auto lines = linesOf(host.analyticsPath());
    ASSERT_EQ(lines.size(), 3u);
    rapidjson::Document screen, dimension, event;
    screen.Parse(lines[0].c_str());
    dimension.Parse(lines[1].c_str());
    event.Parse(lines[2].c_str());
    ASSERT_TRUE(screen.IsObject() && dimension.IsObject() && event.IsObject());
    EXPECT_EQ(screen["version"].GetInt(), 1);
    // The time comes from the real clock, so only a lower bound can be checked.
    EXPECT_GT(screen["time"].GetInt64(), 1600000000);
    EXPECT_STREQ(screen["kind"].GetString(), "screen");
    EXPECT_STREQ(screen["name"].GetString(), "Main Menu Scene");
    EXPECT_STREQ(dimension["kind"].GetString(), "dimension");
    EXPECT_EQ(dimension["index"].GetInt(), 2);
    EXPECT_STREQ(dimension["value"].GetString(), "7");
    EXPECT_STREQ(event["kind"].GetString(), "event");
    EXPECT_STREQ(event["category"].GetString(), "Sharing");
    EXPECT_STREQ(event["action"].GetString(), "Twitter");
    EXPECT_STREQ(event["label"].GetString(), "a \"quoted\"\nlabel");
    EXPECT_EQ(event["value"].GetInt(), 1);
}

TEST(Leaderboard, KeepsTheBestTenHighestFirst) {
    testsupport::TempFolder folder;
    Leaderboard board(folder.file("board.json"));
    // submit returns the rank counted from 1, or 0 when the score does not make the board.
    EXPECT_EQ(board.submit(100, 1), 1);
    EXPECT_EQ(board.submit(300, 2), 1);
    EXPECT_EQ(board.submit(200, 3), 2);
    // An equal score ranks below the earlier one.
    EXPECT_EQ(board.submit(200, 4), 3);
    // Adds 1000 to 1005 to the four scores already there (300, 200, 200, 100), which fills the
    // board to exactly ten.
    for (int i = 0; i < 6; ++i) {
        board.submit(1000 + i, 10 + i);
    }
    ASSERT_EQ(board.entries().size(), 10u);
    // 50 is below the lowest entry, 100, and is turned away. 150 beats it, ranks tenth behind six
    // scores from 1000 up and 300, 200, 200, and pushes the 100 out.
    EXPECT_EQ(board.submit(50, 20), 0);
    EXPECT_EQ(board.submit(150, 21), 10);
    ASSERT_EQ(board.entries().size(), 10u);
    EXPECT_EQ(board.entries().front().score, 1005);
    EXPECT_EQ(board.entries().back().score, 150);

    // Reads the file back to show that the trimmed board was saved, in the same order.
    Leaderboard reread(folder.file("board.json"));
    EXPECT_EQ(reread.entries(), board.entries());
}

TEST(Leaderboard, ADamagedFileIsMovedAsideAndTheBoardStartsEmpty) {
    // Covers an empty file, cut-off JSON, a wrong top-level type, an unsupported version, and
    // scores that are not a list.
    const char* damaged[] = {"", "{", "[]", "{\"version\":2,\"scores\":[]}",
                             "{\"version\":1,\"scores\":{}}"};
    for (const char* text : damaged) {
        testsupport::TempFolder folder;
        const std::string path = folder.write("board.json", text);
        testsupport::LogCapture log;
        Leaderboard board(path);
        EXPECT_TRUE(board.entries().empty()) << text;
        EXPECT_TRUE(log.contains("is damaged")) << text;
        // The old bytes are kept unchanged under a new name, so the submit that follows can write
        // a fresh file without destroying them.
        EXPECT_EQ(testsupport::TempFolder::read(path + ".damaged"), text);
        board.submit(10, 1);
        EXPECT_EQ(Leaderboard(path).entries().size(), 1u);
    }
    std::vector<Leaderboard::Entry> entries;
    std::string error;
    // Damage inside the list is milder: the number 7 and the entry whose score is a string are
    // skipped, parsing still succeeds, and one entry remains.
    EXPECT_TRUE(Leaderboard::parse(
        "{\"version\":1,\"scores\":[{\"score\":5,\"time\":1},7,{\"score\":\"x\"}]}", entries,
        error));
    EXPECT_EQ(entries.size(), 1u);
}

} // namespace
} // namespace tavelorn::platform
