/*
 * Taps the main menu's controls and checks what changes outside the menu. The evidence comes from
 * three places: the AudioSystem singleton, the scene types that the fixture's factory appends to
 * shown_, and the host's log of calls. SetUp switches sound, music and effects on, because these
 * switches sit in the singleton and not in the menu. The log and shown_ grow as a test runs, so a
 * looping test has to clear or mark them before each tap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "ui/MainMenuScene.h"
#include "ui/MenuFixture.h"

namespace tavelorn {
namespace {

using engine::AudioEngine;

class MainMenuSceneTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        AudioSystem* audio = AudioSystem::instance();
        audio->enableSound(true);
        audio->enableMusic(true);
        audio->enableEffects(true);
    }

    // Looks the track up by its full key, the base name with AudioSystem::extension appended; the
    // base name alone would not be found.
    static bool menuMusicPlays() {
        return AudioSystem::instance()->getPlayingMusic().count("menu_music" +
                                                                AudioSystem::extension) == 1;
    }

    // The host's log is cumulative, so `first` is its size taken before the action. With 4 calls
    // before a tap and 5 after it, only index 4 is returned; if nothing was added, the result is
    // empty.
    std::vector<std::string> hostCallsSince(size_t first) const {
        std::vector<std::string> names;
        const auto calls = host()->calls();
        for (size_t i = first; i < calls.size(); ++i) {
            names.push_back(calls[i].name);
        }
        return names;
    }
};

TEST_F(MainMenuSceneTest, SoundToggleShowsTheSwitch) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "sound on" : "sound off");
        AudioSystem::instance()->enableSound(enabled);
        auto* menu = show<MainMenuScene>(MainMenuScene::createScene());
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->getSoundCheckBox(), nullptr);
        EXPECT_EQ(menu->getSoundCheckBox()->isSelected(), enabled);
    }
}

TEST_F(MainMenuSceneTest, SelectingSoundStartsTheMenuMusicAtOnce) {
    AudioSystem* audio = AudioSystem::instance();
    audio->enableSound(false);
    auto* menu = show<MainMenuScene>(MainMenuScene::createScene());
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menuMusicPlays());

    tapOn(menu->getSoundCheckBox());
    EXPECT_TRUE(menu->getSoundCheckBox()->isSelected());
    EXPECT_TRUE(audio->isSoundEnabled());
    EXPECT_TRUE(menuMusicPlays());

    // The second tap proves that the box works both ways and that music already playing is
    // stopped.
    tapOn(menu->getSoundCheckBox());
    EXPECT_FALSE(menu->getSoundCheckBox()->isSelected());
    EXPECT_FALSE(audio->isSoundEnabled());
    EXPECT_FALSE(menuMusicPlays());
}

TEST_F(MainMenuSceneTest, EveryButtonClicksAndLeadsWhereItSays) {
    using Get = std::function<engine::ui::Button*(MainMenuScene*)>;
    struct Case {
        const char* name;
        Get button;
        std::vector<AbstractScene::SceneType> scenes;
        const char* hostCall; // null: none expected
    };
    const Case cases[] = {
        {"play", &MainMenuScene::getPlayButton, {AbstractScene::Gameplay}, nullptr},
        {"store", &MainMenuScene::getStoreButton, {AbstractScene::Store}, nullptr},
        {"settings", &MainMenuScene::getSettingsButton, {AbstractScene::Settings}, nullptr},
        {"facebook", &MainMenuScene::getFacebookButton, {}, "facebookShareGame"},
        {"twitter", &MainMenuScene::getTwitterButton, {}, "twitterShareGame"},
        {"leaderboard", &MainMenuScene::getLeaderboardButton, {}, "showLeaderboards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* menu = show<MainMenuScene>(MainMenuScene::createScene());
        ASSERT_NE(menu, nullptr);
        engine::ui::Button* button = c.button(menu);
        ASSERT_NE(button, nullptr);
        // Without this the store case would compare {Gameplay, Store} with {Store}. Sounds already
        // playing, such as the menu music, are stopped so that the count of 1 below is the tap's
        // own click.
        shown_.clear();
        AudioEngine::stopAll();
        const size_t callsBefore = host()->calls().size();

        tapOn(button);
        EXPECT_EQ(shown_, c.scenes);
        EXPECT_EQ(AudioEngine::getPlayCount(), 1) << "one click";
        const std::vector<std::string> calls = hostCallsSince(callsBefore);
        // Only presence in the log is required, so further host calls made by the same tap do not
        // fail the case.
        if (c.hostCall != nullptr) {
            EXPECT_NE(std::find(calls.begin(), calls.end(), c.hostCall), calls.end());
        }
        frames(40); // the fade
    }
}

} // namespace
} // namespace tavelorn
