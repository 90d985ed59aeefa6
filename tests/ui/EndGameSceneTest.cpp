// The end-of-game scene over the game's own assets, driven by taps and keys as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shared/PreferenceKeys.h"
#include "audio/AudioSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/math/Random.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/storage/KeyValueStore.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Button.h"
#include "hero/Utils.h"
#include "platform/HostMethod.h"
#include "progression/Item.h"
#include "progression/Mission.h"
#include "progression/MissionCenter.h"
#include "progression/MissionLoader.h"
#include "progression/Player.h"
#include "progression/Prefs.h"
#include "rules/Game.h"
#include "ui/EndGameScene.h"
#include "ui/MenuFixture.h"
#include "ui/MissionSummaryLayer.h"
#include "ui/RewardLayer.h"
#include "ui/StatsSummaryLayer.h"

namespace tavelorn {
namespace {

using engine::AudioEngine;

// Missions of different events; two pay 300 and 500, and there are others to choose next.
const char* const mission_table = R"({"missions":[
    {"id":1,"description":"Collect 5 thunders","event":"thunder","type":"collect",
     "difficulty":0,"duration":"multi-run","goal":5,"reward":300},
    {"id":2,"description":"Run 500 m","event":"distance","type":"reach","difficulty":0,
     "duration":"multi-run","goal":500,"reward":500},
    {"id":3,"description":"Crash 3 times","event":"crash","type":"collect","difficulty":0,
     "duration":"multi-run","goal":3,"reward":100},
    {"id":4,"description":"Slide 2 times","event":"slide","type":"trick","difficulty":0,
     "duration":"multi-run","goal":2,"reward":100},
    {"id":5,"description":"Jump twice","event":"jump","type":"trick","difficulty":0,
     "duration":"multi-run","goal":2,"reward":100}]})";

const char* const active_missions = R"({"missions":[{"missionId":1,"missionProgress":0},
    {"missionId":2,"missionProgress":0},{"missionId":3,"missionProgress":0}]})";

// Enough frames for any count, flight or chest animation of the scene to end.
constexpr int settle_frames = 150;

class EndGameSceneTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The chest's model and its textures stay cached for the whole program.
        allowCachedObjects();
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("gameplay_sheets_0.plist");
        AudioSystem* audio = AudioSystem::instance();
        audio->enableSound(true);
        audio->enableMusic(true);
        audio->enableEffects(true);
        missions::MissionLoader::setReseedFromClock(false);

        oldPlayer_ = Game::instance().getPlayer();
        oldCenter_ = Game::instance().getMissionCenter();
        freshRun("");
    }

    /// A new profile and mission centre on saved data of their own (the test's data folder, or
    /// a new database `name` in the test's folder), and a run of 1,234 m with 37 thunders and 2
    /// adrenaline.
    void freshRun(const std::string& name) {
        if (!name.empty()) {
            engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
            store.close();
            store.open(folder().file(name + ".db"));
        }
        // The first three missions are the active ones, as if saved by an earlier launch.
        Prefs::instance().saveData(key_missions, active_missions);
        Game& game = Game::instance();
        game.getPlayer() = std::make_shared<Player>();
        game.getMissionCenter() = std::make_shared<missions::MissionCenter>(
            std::make_shared<missions::MissionLoader>(mission_table, "test"), Prefs::instance());
        game.startGame();
        stats()->setDistanceTraveled(1234);
        stats()->setThundersCollected(37);
        stats()->setAdrenalineCollected(2);
        shown_.clear();
    }

    void TearDown() override {
        Game& game = Game::instance();
        game.getPlayer() = oldPlayer_;
        game.getMissionCenter() = oldCenter_;
        missions::MissionLoader::setReseedFromClock(true);
        MenuFixture::TearDown();
    }

    static const std::shared_ptr<GameStats>& stats() { return Game::instance().getGamePlayStats(); }
    static const std::shared_ptr<Player>& player() { return Game::instance().getPlayer(); }

    /// Completes the active missions paying these rewards, as their events would.
    static void completeMissionsPaying(const std::vector<int>& rewards) {
        const auto& center = Game::instance().getMissionCenter();
        for (const auto& mission : center->getMissions()) {
            if (std::count(rewards.begin(), rewards.end(), mission->reward) > 0) {
                center->updateMissionProgress(mission->event, mission->goal);
                ASSERT_TRUE(mission->completed) << mission->description;
            }
        }
    }

    static void collectChest() { Game::instance().getGameState()->setTreasureCollected(true); }

    EndGameScene* showEndGame() { return show<EndGameScene>(EndGameScene::createScene()); }

    /// An end-of-game scene whose chest holds an item (or thunders): the shared generator's
    /// seed picks it, so seeds are tried until one gives what the test asks for.
    EndGameScene* showChest(bool item) {
        for (uint32_t seed = 1; seed < 64; ++seed) {
            engine::Random::seed(seed);
            EndGameScene* scene = showEndGame();
            if (scene != nullptr && scene->getRewardLayer() != nullptr &&
                scene->getRewardLayer()->isItem() == item) {
                return scene;
            }
        }
        ADD_FAILURE() << "no seed gave the chest asked for";
        return nullptr;
    }

    int hostCalls(const std::string& name) const {
        const auto calls = host()->calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const auto& call) { return call.name == name; }));
    }

    /// The score sheet's value texts once the counts have ended.
    static std::vector<std::string> sheetTexts(const EndGameScene* scene) {
        std::vector<std::string> texts;
        for (const engine::Label* label : scene->getStatsSummaryLayer()->getValueLabels()) {
            texts.push_back(label->getString());
        }
        return texts;
    }

    static void tapChest() { testsupport::Finger().tap(640, 360); }

private:
    std::shared_ptr<Player> oldPlayer_;
    std::shared_ptr<missions::MissionCenter> oldCenter_;
};

TEST_F(EndGameSceneTest, APlainRunGoesStraightToTheScoreSheetWithTheGameOverSound) {
    EndGameScene* scene = showEndGame();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getRewardLayer(), nullptr);
    EXPECT_EQ(scene->getMissionSummaryLayer(), nullptr);
    ASSERT_NE(scene->getStatsSummaryLayer(), nullptr);
    EXPECT_NE(scene->getBox(), nullptr);
    EXPECT_NE(scene->getHomeButton(), nullptr);
    EXPECT_EQ(AudioEngine::getPlayCount(), 1) << "the game-over sound";
    EXPECT_TRUE(AudioSystem::instance()->getPlayingMusic().empty());

    frames(settle_frames);
    // The game's frame loop moves audio time; here the test does.
    AudioEngine::update(30.0);
    EXPECT_EQ(
        AudioSystem::instance()->getPlayingMusic().count("menu_music" + AudioSystem::extension), 1u)
        << "the menu music follows the game-over sound";
    // 1,234 m; no tricks; 37 thunders; 2 adrenaline; no quests, no chest; the total.
    EXPECT_EQ(sheetTexts(scene), (std::vector<std::string>{"1,234 m", "0", "37 x 20", "2 x 50",
                                                           "0 x 2,000", "0 x 5,000", "2,074"}));
}

TEST_F(EndGameSceneTest, TheChestOpensOnTheFirstTapAndPaysOnTheSecond) {
    for (bool item : {true, false}) {
        SCOPED_TRACE(item ? "an item" : "thunders");
        freshRun(item ? "item" : "thunders");
        collectChest();
        const size_t ownedBefore = player()->getOwnedItems().size();
        EndGameScene* scene = showChest(item);
        ASSERT_NE(scene, nullptr);
        // Held: the scene lets go of the chest once it is collected.
        const engine::RefPtr<RewardLayer> chest(scene->getRewardLayer());
        EXPECT_EQ(AudioEngine::getPlayCount(), 0) << "no game-over sound with a chest";
        EXPECT_EQ(scene->getBox(), nullptr) << "the box waits for the chest";
        EXPECT_EQ(scene->getStatsSummaryLayer(), nullptr);

        tapChest();
        EXPECT_TRUE(chest->isOpened());
        EXPECT_FALSE(chest->isTouchEnabled());
        // An item is the player's at once; thunders only when collected.
        EXPECT_EQ(player()->getOwnedItems().size(), ownedBefore + (item ? 1 : 0));
        EXPECT_EQ(player()->getMoney(), 0);
        tapChest();
        EXPECT_FALSE(chest->isCollected()) << "a tap while the chest opens is ignored";

        frames(settle_frames);
        ASSERT_TRUE(chest->isTouchEnabled());
        tapChest();
        EXPECT_TRUE(chest->isCollected());
        frames(settle_frames);
        EXPECT_EQ(scene->getRewardLayer(), nullptr);
        EXPECT_NE(scene->getBox(), nullptr);
        EXPECT_NE(scene->getStatsSummaryLayer(), nullptr);
        if (item) {
            const auto owned = player()->getOwnedItems();
            ASSERT_FALSE(owned.empty());
            EXPECT_EQ(owned.back(), chest->getRewardItem());
            EXPECT_EQ(player()->getMoney(), 0);
        } else {
            const int coins = chest->rewardCoins();
            EXPECT_TRUE(coins == 100 || coins == 150 || coins == 250 || coins == 300 ||
                        coins == 500)
                << coins;
            EXPECT_EQ(player()->getMoney(), coins);
            EXPECT_EQ(chest->getMoneyLabel()->getString(), std::to_string(coins));
        }
    }
}

// The quests are counted when their labels arrive, and at the latest when "continue >" takes
// the summary away, however early that is; never twice.
TEST_F(EndGameSceneTest, TwoCompletedMissionsCountTheirRewardsAndTwoQuests) {
    for (int framesBeforeContinue : {0, 1, settle_frames}) {
        SCOPED_TRACE(testing::Message() << framesBeforeContinue << " frames before continue");
        freshRun("continue_after_" + std::to_string(framesBeforeContinue));
        completeMissionsPaying({300, 500});
        EndGameScene* scene = showEndGame();
        ASSERT_NE(scene, nullptr);
        MissionSummaryLayer* summary = scene->getMissionSummaryLayer();
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(scene->getStatsSummaryLayer(), nullptr);
        EXPECT_EQ(summary->getRewardSum(), 800);
        frames(framesBeforeContinue);
        if (framesBeforeContinue == settle_frames) {
            EXPECT_EQ(summary->getRewardLabel()->getString(), "+ 800");
            EXPECT_EQ(stats()->getQuestCompleted(), 2) << "counted as the labels arrived";
        }
        ASSERT_NE(scene->getContinueButton(), nullptr);
        tapOn(scene->getContinueButton());
        EXPECT_EQ(scene->getContinueButton(), nullptr);
        EXPECT_EQ(scene->getMissionSummaryLayer(), nullptr);
        EXPECT_EQ(stats()->getQuestCompleted(), 2);
        ASSERT_NE(scene->getStatsSummaryLayer(), nullptr);
        frames(settle_frames);
        EXPECT_EQ(stats()->getQuestCompleted(), 2) << "never twice";
        // The thunders line adds the rewards; the total does not count them.
        const auto texts = sheetTexts(scene);
        ASSERT_EQ(texts.size(), 7u);
        EXPECT_EQ(texts[2], "837 x 20");
        EXPECT_EQ(texts[4], "2 x 2,000");
        EXPECT_EQ(texts[6], "6,074");
    }
}

// Without a completed mission (the scene then shows no summary, but the layer holds its own
// rule) the reward stays "+ 0" and unseen, and no quest is counted.
TEST_F(EndGameSceneTest, AMissionSummaryWithoutCompletedMissionsPaysNothing) {
    engine::Scene* scene = runScene();
    MissionSummaryLayer* summary = MissionSummaryLayer::create();
    ASSERT_NE(summary, nullptr);
    scene->addChild(summary);
    summary->show();
    frames(settle_frames);
    EXPECT_EQ(summary->getRewardSum(), 0);
    EXPECT_EQ(summary->getRewardLabel()->getString(), "+ 0");
    EXPECT_EQ(summary->getRewardLabel()->getOpacity(), 0);
    EXPECT_EQ(summary->getMissionNodes().size(), 3u);
    summary->hideAndRemove();
    EXPECT_EQ(stats()->getQuestCompleted(), 0);
}

// Whichever way the player leaves first, and however often he tries, the game is closed once,
// and the highscore is the total he was shown (mission rewards are paid, not scored).
TEST_F(EndGameSceneTest, LeavingClosesTheGameOnceWithTheTotalShownAsHighscore) {
    using Way = std::function<void(EndGameScene*)>;
    const Way home = [](EndGameScene* scene) { tapOn(scene->getHomeButton()); };
    const Way again = [](EndGameScene* scene) { tapOn(scene->getPlayAgainButton()); };
    const Way back = [](EndGameScene*) { tapKey(engine::KeyCode::KEY_BACK); };
    struct Case {
        const char* name;
        Way first;
        AbstractScene::SceneType next;
    };
    const Case cases[] = {{"home", home, AbstractScene::MainMenu},
                          {"play again", again, AbstractScene::Gameplay},
                          {"back key", back, AbstractScene::MainMenu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRun("leave_by_" + std::to_string(&c - cases));
        const int submittedBefore = hostCalls("sumbitHighscore");
        completeMissionsPaying({300, 500});
        EndGameScene* scene = showEndGame();
        ASSERT_NE(scene, nullptr);
        back(scene);
        EXPECT_EQ(hostCalls("sumbitHighscore"), submittedBefore)
            << "the back key waits for the score sheet";
        tapOn(scene->getContinueButton());
        frames(settle_frames);
        const std::string totalShown = sheetTexts(scene).back();

        c.first(scene);
        for (const Way& way : {home, again, back}) {
            way(scene);
        }
        frames(1);
        EXPECT_EQ(hostCalls("sumbitHighscore"), submittedBefore + 1);
        EXPECT_EQ(shown_, std::vector<AbstractScene::SceneType>{c.next});
        EXPECT_EQ(Utils::formatValueWithComma(static_cast<float>(player()->getHighScore()), 0),
                  totalShown);
        EXPECT_EQ(player()->getHighScore(), stats()->getTotalScore());
        EXPECT_EQ(player()->getMoney(), 37 + 800) << "the run's thunders and the rewards";
        frames(settle_frames); // the fade to the next scene
    }
}

// The reports of a finished run, in their order, for each way the hero died and each fate of
// the chest.
TEST_F(EndGameSceneTest, TheRunIsReportedToAnalyticsInOrder) {
    enum class Chest { None, Pending, Collected };
    struct Case {
        int deathType;
        Chest chest;
        std::vector<std::string> tail; // the reports after the screen view
    };
    const std::string died = R"(trackEvent("Death", "Died", )";
    const Case cases[] = {
        {0, Chest::None, {}},
        {1,
         Chest::Pending,
         {died + R"("Stone", 1))", R"(trackEvent("Collectibles", "Missed", "Treasure", 1))"}},
        {2,
         Chest::Collected,
         {died + R"("Pike", 1))", R"(trackEvent("Collectibles", "Collected", "Treasure", 1))"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "death type " << c.deathType);
        freshRun("report_" + std::to_string(c.deathType));
        const std::shared_ptr<GameState>& state = Game::instance().getGameState();
        state->setDeathType(c.deathType);
        state->setTreasureSpawned(c.chest != Chest::Pending);
        if (c.chest == Chest::Collected) {
            collectChest();
        }
        const size_t first = host()->calls().size();
        ASSERT_NE(showEndGame(), nullptr);
        std::vector<std::string> reports;
        const auto calls = host()->calls();
        for (size_t i = first; i < calls.size(); ++i) {
            const platform::HostMethod method{calls[i].name.c_str(), calls[i].signature.c_str()};
            if (calls[i].name.rfind("track", 0) == 0) {
                reports.push_back(platform::describeCall(method, calls[i].arguments));
            }
        }
        std::vector<std::string> expected = {R"(trackCustomDimension(3, "1234"))",
                                             R"(trackCustomDimension(1, "1"))",
                                             R"(trackScreenView("End Game Scene"))"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(reports, expected);
    }
}

TEST_F(EndGameSceneTest, EveryThirdSceneShowsAnInterstitial) {
    for (int i = 0; i < 6; ++i) {
        const int before = hostCalls("showInterstital");
        ASSERT_NE(showEndGame(), nullptr);
        const bool third = EndGameScene::getScenesShown() % 3 == 0;
        SCOPED_TRACE(testing::Message() << "scene " << EndGameScene::getScenesShown());
        EXPECT_EQ(hostCalls("showInterstital"), before + (third ? 1 : 0));
    }
    EXPECT_EQ(hostCalls("showInterstital"), 2);
}

// A real save: what the run paid and gave is in the database, enciphered, and a new launch on
// the same data folder reads it back.
TEST_F(EndGameSceneTest, TheSaveAfterARunIsReadBackByTheNextLaunch) {
    collectChest();
    EndGameScene* scene = showChest(true);
    ASSERT_NE(scene, nullptr);
    tapChest();
    frames(settle_frames);
    tapChest();
    frames(settle_frames);
    const std::shared_ptr<items::Item> item =
        scene->getRewardLayer() == nullptr ? player()->getOwnedItems().back() : nullptr;
    ASSERT_NE(item, nullptr);
    tapOn(scene->getHomeButton());
    const int total = stats()->getTotalScore();
    ASSERT_EQ(player()->getMoney(), 37);
    ASSERT_EQ(player()->getHighScore(), total);

    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    for (const std::string& key : {key_money, key_highscore, key_owned_items}) {
        SCOPED_TRACE(key);
        std::vector<uint8_t> bytes = store.getDataForKey(key);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.size() % 4, 0u) << "XXTEA words";
        const std::string raw(bytes.begin(), bytes.end());
        EXPECT_EQ(raw.find(key == key_money ? "37" : std::to_string(total)), std::string::npos);
        EXPECT_EQ(raw.find(item->getItemName()), std::string::npos);
        ASSERT_TRUE(Prefs::instance().decryptData(bytes));
    }
    std::vector<uint8_t> money = store.getDataForKey(key_money);
    ASSERT_TRUE(Prefs::instance().decryptData(money));
    EXPECT_EQ(std::string(money.begin(), money.end()), "37");

    store.close();
    engine::KeyValueStore relaunched(dataFile());
    Prefs prefs(relaunched);
    Player reloaded(prefs);
    EXPECT_EQ(reloaded.getMoney(), 37);
    EXPECT_EQ(reloaded.getHighScore(), total);
    const auto owned = reloaded.getOwnedItems();
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0]->getItemName(), item->getItemName());
    EXPECT_EQ(owned[0]->getImageName(), item->getImageName());
}

} // namespace
} // namespace tavelorn
