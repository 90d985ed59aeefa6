/*
 * Drives the settings scene's three check boxes and its credits button, and checks that the
 * switches reach both the running game and the saved file. setSwitches puts the preferences and
 * AudioSystem into a known state, and it has to run before showSettings, since the boxes take
 * their state from there when the scene is made. Tests about saving open a second KeyValueStore on
 * the same data file, so that they read what was written and not what the game still holds in
 * memory.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/shared/PreferenceKeys.h"
#include "audio/AudioSystem.h"
#include "engine/base/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "progression/Prefs.h"
#include "ui/MenuFixture.h"
#include "ui/SettingsScene.h"

namespace tavelorn {
namespace {

using engine::ui::CheckBox;

// The three switches in their order on screen: tutorial, music, sfx.
using Switches = std::array<bool, 3>;

// Array positions tie the helpers together: index i in Switches and index i in toggles() mean the
// same switch, so a test can compare the two in one loop.
class SettingsSceneTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        AudioSystem::instance()->enableSound(true);
    }

    // The first switch stands for three separate preferences, which are set alike here so that the
    // tutorial box starts from an unmixed state.
    static void setSwitches(const Switches& on) {
        Prefs& prefs = Prefs::instance();
        prefs.setShowHorseTutorial(on[0]);
        prefs.setShowGliderTutorial(on[0]);
        prefs.setShowTutorial(on[0]);
        AudioSystem::instance()->enableMusic(on[1]);
        AudioSystem::instance()->enableEffects(on[2]);
    }

    static std::array<CheckBox*, 3> toggles(const SettingsScene* settings) {
        return {settings->getTutorialCheckBox(), settings->getMusicCheckBox(),
                settings->getSfxCheckBox()};
    }

    // Returns null when the settings layer is not running, so callers assert on the result. A
    // missing check box is reported here as a failure, but the scene is still returned.
    SettingsScene* showSettings() {
        auto* settings = show<SettingsScene>(SettingsScene::createScene());
        if (settings != nullptr) {
            for (CheckBox* toggle : toggles(settings)) {
                EXPECT_NE(toggle, nullptr);
            }
        }
        return settings;
    }
};

TEST_F(SettingsSceneTest, TutorialSwitchSetsEveryHint) {
    const std::string keys[] = {key_tutorial, key_show_horse_tutorial, key_show_glider_tutorial};
    // Each pass sets its own start, so neither direction relies on what the other left behind.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "deselecting" : "selecting");
        setSwitches({before, true, true});
        SettingsScene* settings = showSettings();
        ASSERT_NE(settings, nullptr);
        ASSERT_EQ(settings->getTutorialCheckBox()->isSelected(), before);

        tapOn(settings->getTutorialCheckBox());
        const bool after = !before;
        EXPECT_EQ(settings->getTutorialCheckBox()->isSelected(), after);
        Prefs& prefs = Prefs::instance();
        EXPECT_EQ(prefs.showTutorial(), after);
        EXPECT_EQ(prefs.showHorseTutorial(), after);
        EXPECT_EQ(prefs.showGliderTutorial(), after);
        // All three are on disk, not only the flushed one.
        engine::KeyValueStore saved(dataFile());
        Prefs savedPrefs(saved);
        for (const std::string& key : keys) {
            // The fallback is the old value, the opposite of what is expected. When deselecting, a
            // key absent from the file would load as true and fail against false, so a missing
            // write cannot pass unnoticed.
            EXPECT_EQ(savedPrefs.loadData<bool>(key, before ? "true" : "false"), after) << key;
        }
    }
}

TEST_F(SettingsSceneTest, MusicAndEffectsSwitchesSurviveARelaunch) {
    struct Case {
        bool music, effects;
    };
    // These are all four combinations of the two switches. Each case starts from the inverse and
    // taps both boxes once: {false, true} starts with music on and effects off.
    const Case cases[] = {{false, true}, {true, false}, {false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", effects " +
                     (c.effects ? "on" : "off"));
        setSwitches({true, !c.music, !c.effects});
        SettingsScene* settings = showSettings();
        ASSERT_NE(settings, nullptr);
        tapOn(settings->getMusicCheckBox());
        tapOn(settings->getSfxCheckBox());
        EXPECT_EQ(settings->getMusicCheckBox()->isSelected(), c.music);
        EXPECT_EQ(settings->getSfxCheckBox()->isSelected(), c.effects);

        // The game closes its store on the way out; the next launch reads the same folder.
        engine::KeyValueStore::getInstance().close();
        {
            // The inner block ends the second store before the game's own store reopens the same
            // file. Prefs is built on this store and AudioSystem on that Prefs, so the three have
            // to be declared in this order.
            engine::KeyValueStore relaunched(dataFile());
            Prefs prefs(relaunched);
            // A separate AudioSystem is built because the singleton still holds the tapped values
            // in memory and would prove nothing about the file.
            AudioSystem audio(prefs);
            EXPECT_EQ(audio.isMusicEnabled(), c.music);
            EXPECT_EQ(audio.areEffectsEnabled(), c.effects);
        }
        // The next case writes its switches through the game's store, so it has to be open again
        // by then.
        engine::KeyValueStore::getInstance().open(dataFile());
    }
}

TEST_F(SettingsSceneTest, CreditsPressedTwiceRestoreTheSwitches) {
    // The two starts are opposites, so each switch is tried both on and off.
    const Switches starts[] = {{true, false, true}, {false, true, false}};
    for (const Switches& start : starts) {
        SCOPED_TRACE(testing::Message() << "switches " << start[0] << start[1] << start[2]);
        setSwitches(start);
        SettingsScene* settings = showSettings();
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(settings->getCreditsButton(), nullptr);
        // The second round shows that closing the credits leaves the button and the list ready to
        // open again.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            tapOn(settings->getCreditsButton());
            ASSERT_TRUE(settings->areCreditsShown());
            EXPECT_NE(settings->getCreditsList(), nullptr);
            frames(1);
            for (CheckBox* toggle : toggles(settings)) {
                EXPECT_FALSE(toggle->isVisible());
                // Hidden, so out of reach.
                tapOn(toggle);
            }

            tapOn(settings->getCreditsButton());
            EXPECT_FALSE(settings->areCreditsShown());
            EXPECT_EQ(settings->getCreditsList(), nullptr);
            frames(1);
            const auto shown = toggles(settings);
            for (size_t i = 0; i < shown.size(); ++i) {
                EXPECT_TRUE(shown[i]->isVisible()) << "switch " << i;
                // Had a hidden box taken its tap, a start of true would read false here. Checking
                // in each round matters: two such flips would cancel out by the end of the second.
                EXPECT_EQ(shown[i]->isSelected(), start[i]) << "switch " << i;
            }
        }
    }
}

TEST_F(SettingsSceneTest, EveryCreditsLineIsWhollyInTheListAndCentred) {
    SettingsScene* settings = showSettings();
    ASSERT_NE(settings, nullptr);
    settings->showCredits();
    frames(1);
    engine::ui::ListView* list = settings->getCreditsList();
    ASSERT_NE(list, nullptr);
    const engine::Size size = list->getContentSize();
    // List and labels are compared in world space because each label's own coordinates are
    // relative to its row, not to the list.
    const engine::Vec2 low = list->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 high = list->convertToWorldSpace(engine::Vec2(size.width, size.height));
    ASSERT_FALSE(list->getItems().empty());
    for (engine::ui::Widget* row : list->getItems()) {
        for (engine::Node* label : row->getChildren()) {
            const engine::Size words = label->getContentSize();
            if (words.width <= 0.0f) {
                continue; // a spacer
            }
            const engine::Vec2 left = label->convertToWorldSpace(engine::Vec2(0, 0));
            const engine::Vec2 right = label->convertToWorldSpace(engine::Vec2(words.width, 0));
            SCOPED_TRACE(testing::Message() << "line from x " << left.x << " to " << right.x);
            // Half a point of slack on each side absorbs rounding in the transforms.
            EXPECT_GE(left.x, low.x - 0.5f);
            EXPECT_LE(right.x, high.x + 0.5f);
            // Compares midpoints: in a list from x 100 to 500, a line from 180 to 420 has its
            // middle at 300, the same as the list's.
            EXPECT_NEAR((left.x + right.x) / 2, (low.x + high.x) / 2, 1.0f);
        }
    }
}

} // namespace
} // namespace tavelorn
