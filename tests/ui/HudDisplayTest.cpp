// What the heads-up display shows as the run's events come in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/events/EndGameEvent.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/QuestCompletedEvent.h"
#include "app/events/ScoreEvent.h"
#include "app/events/TapEvent.h"
#include "app/events/ThunderCollectedEvent.h"
#include "app/events/TrickEvent.h"
#include "engine/render/sprites/ProgressTimer.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "progression/Mission.h"
#include "rules/Game.h"
#include "ui/HudFixture.h"
#include "ui/StrikeThroughLabel.h"
#include "ui/hud/AdrenalineBar.h"
#include "ui/hud/BoulderWarning.h"
#include "ui/hud/MissionBanner.h"
#include "ui/hud/MissionsPanel.h"
#include "ui/hud/StartHint.h"
#include "ui/hud/TapCounter.h"
#include "ui/hud/ThunderCounter.h"
#include "ui/hud/TrickCombo.h"

namespace tavelorn::testing {
namespace {

using events::TrickType;

// Builds a HUD in a running scene, feeds it events and changing numbers, steps frames by hand and
// reads labels, opacities and positions back. Tricks, thunders and taps are posted on the game
// event bus, while distance, boulder distance and adrenaline are set on the fixture's delegate and
// show up as frames run. Time passes only through frames and seconds, so each timing check rests
// on the sum of the steps before it. A HUD must be made before events are posted, or it is not
// there to hear them.
class HudDisplayTest : public HudFixture {
protected:
    static std::string text(const engine::Label* label) {
        return label != nullptr ? label->getString() : "<none>";
    }
    // Posts the whole list with no frame in between, so the combo's clock does not advance from
    // one trick to the next.
    void tricks(const std::vector<TrickType>& list) {
        for (const TrickType trick : list) {
            events::postGameEvent(events::TrickEvent(trick));
        }
    }
};

// The least a mission needs to be announced: a description for the banner to show. It never
// completes by itself; the test posts the completion event for it.
struct TestMission : missions::Mission {
    explicit TestMission(const std::string& text) { description = text; }
    void update(float) override {}
    void reset() override {}
    int progress() const override { return 0; }
};

TEST_F(HudDisplayTest, ACombosPointsTimesItsCountIsCashedAfterFiveSeconds) {
    ASSERT_NE(makeHud(), nullptr);
    EventLog log;
    tricks({TrickType::Backflip, TrickType::Sprint});
    TrickCombo& combo = hud->getCombo();
    EXPECT_EQ(text(combo.getLine(0)), "backflip");
    EXPECT_EQ(text(combo.getLine(1)), "+sprint");
    // Backflip 85 plus sprint 110 makes 195; the multiplier is the number of tricks, so the combo
    // is worth 195 * 2 = 390.
    EXPECT_EQ(text(combo.getComboLabel()), "195 x 2");

    // 294 frames here and 12 below make 306, which puts the two checks on either side of the 300
    // frames in five seconds.
    seconds(4.9f);
    EXPECT_TRUE(log.scores.empty()) << "cashed early";
    seconds(0.2f);
    EXPECT_EQ(log.scores, std::vector<int>{390});
    EXPECT_EQ(combo.getTrickScore(), 390);
    EXPECT_EQ(Game::instance().getGamePlayStats()->getTrickScore(), 390);
    // The score itself is already 390 when the combo is cashed; only its label lags behind, so it
    // is read after a further second.
    seconds(1.1f);
    EXPECT_EQ(text(combo.getScoreLabel()), "390") << "the score counts up to its new value";

    // The next combo starts afresh and adds to the score.
    tricks({TrickType::CatapultLaunch});
    EXPECT_EQ(text(combo.getComboLabel()), "515 x 1");
    EXPECT_EQ(text(combo.getLine(0)), "+catapult launch");
    seconds(5.1f);
    // Each combo is posted as its own amount, not as a running total; the sum 390 + 515 = 905 is
    // kept by the combo display.
    EXPECT_EQ(log.scores, (std::vector<int>{390, 515}));
    EXPECT_EQ(combo.getTrickScore(), 905);
}

TEST_F(HudDisplayTest, EveryTrickHasItsPointsAndLabel) {
    struct Case {
        TrickType trick;
        int points;
        const char* label;
    };
    const Case cases[] = {
        {TrickType::Backflip, 85, "backflip"},
        {TrickType::CatapultLaunch, 515, "catapult launch"},
        {TrickType::SlideThru, 85, "slide-thru"},
        {TrickType::Sprint, 110, "sprint"},
        {TrickType::DoubleJump, 110, "double jump"},
        {TrickType::Horse, 150, "ride-on"},
        {TrickType::Glider, 150, "glide-on"},
    };
    // Both lookups are static, so this test needs no HUD. The label is the bare name; the leading
    // plus is added only when a line is shown.
    for (const Case& c : cases) {
        EXPECT_EQ(TrickCombo::pointsOf(c.trick), c.points) << c.label;
        EXPECT_EQ(TrickCombo::labelOf(c.trick), c.label);
    }
}

// With six lines for eight tricks, the first five keep their places and the last line is
// overwritten by each later trick. Glider and the second backflip therefore leave no text behind,
// yet still count in points and multiplier.
TEST_F(HudDisplayTest, EightTricksShowTheFirstFiveAndTheLatestAndCountAllEight) {
    ASSERT_NE(makeHud(), nullptr);
    EventLog log;
    tricks({TrickType::Backflip, TrickType::SlideThru, TrickType::Sprint, TrickType::DoubleJump,
            TrickType::Horse, TrickType::Glider, TrickType::Backflip, TrickType::CatapultLaunch});
    TrickCombo& combo = hud->getCombo();
    const char* expected[] = {"backflip",    "slide-thru", "sprint",
                              "double jump", "ride-on",    "+catapult launch"};
    // The table above has six entries, so LINES must not grow beyond six without adding to it.
    for (int i = 0; i < TrickCombo::LINES; ++i) {
        EXPECT_EQ(text(combo.getLine(i)), expected[i]) << "line " << i;
    }
    // The sum is 1290, so the combo is cashed as 1290 * 8 = 10320.
    const int points = 85 + 85 + 110 + 110 + 150 + 150 + 85 + 515;
    EXPECT_EQ(text(combo.getComboLabel()), std::to_string(points) + " x 8");
    seconds(5.1f);
    EXPECT_EQ(log.scores, std::vector<int>{points * 8});
}

TEST_F(HudDisplayTest, ThunderCountRisesForThreeSecondsAfterEachThunder) {
    ASSERT_NE(makeHud(), nullptr);
    ThunderCounter& thunders = hud->getThunders();
    ASSERT_NE(thunders.getCount(), nullptr);
    // The resting height has to be read before the first thunder, because later heights are
    // measured from it.
    const float below = thunders.getCount()->getPositionY();
    events::postGameEvent(events::ThunderCollectedEvent(1, {0.0f, 0.0f}));
    events::postGameEvent(events::ThunderCollectedEvent(1, {0.0f, 0.0f}));
    seconds(0.5f);
    EXPECT_EQ(text(thunders.getCount()), "2");
    EXPECT_FLOAT_EQ(thunders.getCount()->getPositionY(), below + ThunderCounter::RISE);
    // Now 3.1 s after the thunders: the hold is over, but the count is still on its way down and
    // so still shown.
    seconds(2.6f);
    EXPECT_TRUE(thunders.isShown());
    // One caught on the way down raises the count again from where it is.
    seconds(0.2f);
    events::postGameEvent(events::ThunderCollectedEvent(1, {0.0f, 0.0f}));
    seconds(0.5f);
    EXPECT_FLOAT_EQ(thunders.getCount()->getPositionY(), below + ThunderCounter::RISE);
    // 0.5 + 3.7 = 4.2 s after the third thunder, enough for the hold and the whole way down.
    seconds(3.7f);
    EXPECT_FALSE(thunders.isShown());
    EXPECT_FLOAT_EQ(thunders.getCount()->getPositionY(), below);
    EXPECT_EQ(thunders.getThunders(), 3);
}

TEST_F(HudDisplayTest, BoulderWarningShakesNearerThan30AndGoesFrom60) {
    ASSERT_NE(makeHud(), nullptr);
    struct Case {
        int distance;
        bool visible;
        bool shaking;
    };
    // The order of the rows matters, because the sign remembers whether it is up. At 45 it stays
    // hidden when coming from 100, but 59 keeps it visible after it appeared at 29. It shows below
    // 30, shakes only while below 30 and goes at 60.
    const Case cases[] = {
        {100, false, false}, {45, false, false}, {29, true, true}, {30, true, false},
        {59, true, false},   {60, false, false}, {10, true, true}, {75, false, false},
    };
    engine::Sprite* sign = hud->getWarning().getSprite();
    ASSERT_NE(sign, nullptr);
    for (const Case& c : cases) {
        delegate.stone = c.distance;
        frames(2);
        EXPECT_EQ(sign->isVisible(), c.visible) << c.distance;
        EXPECT_EQ(hud->getWarning().isShaking(), c.shaking) << c.distance;
        // While shaking, the angle depends on the moment, so it is checked only at rest. The step
        // from 29 to 30 proves that the sign is straightened when the shaking stops.
        if (!c.shaking) {
            EXPECT_FLOAT_EQ(sign->getRotation(), 0.0f) << c.distance;
        }
    }
}

TEST_F(HudDisplayTest, TapCounterShowsTheTapsLeftAndHidesBelowOne) {
    ASSERT_NE(makeHud(), nullptr);
    engine::Label* label = hud->getTapCounter().getLabel();
    ASSERT_NE(label, nullptr);
    struct Case {
        int taps;
        uint8_t opacity;
        const char* text;
    };
    // Rows run on one label: 7 after 0 shows that a hidden counter comes back. A null text marks
    // the rows where only the opacity is checked.
    const Case cases[] = {
        {12, 255, "tap 12 x to stand up"},
        {11, 255, "tap 11 x to stand up"},
        {0, 0, nullptr},
        {7, 255, "tap 7 x to stand up"},
        {-1, 0, nullptr},
    };
    for (const Case& c : cases) {
        events::postGameEvent(events::TapEvent(c.taps));
        // 15 frames are a quarter of a second, by which time the fade and the pop must both have
        // finished.
        frames(15);
        EXPECT_EQ(label->getOpacity(), c.opacity) << c.taps;
        if (c.text != nullptr) {
            EXPECT_EQ(label->getString(), c.text);
            EXPECT_FLOAT_EQ(label->getScale(), 1.4f) << "pops, then settles";
        }
    }
}

TEST_F(HudDisplayTest, ASecondMissionWaitsForTheFirstBannerToGo) {
    ASSERT_NE(makeHud(), nullptr);
    auto first = std::make_shared<TestMission>("collect 10 thunders");
    auto second = std::make_shared<TestMission>("run 500 m");
    events::postGameEvent(events::QuestCompletedEvent(first));
    seconds(1.0f);
    events::postGameEvent(events::QuestCompletedEvent(second));
    MissionBanner& banner = hud->getBanner();
    EXPECT_EQ(banner.getShown(), first.get());
    // The queue still holds the mission on display, so one shown and one waiting make two.
    EXPECT_EQ(banner.getQueued(), 2u);
    EXPECT_EQ(banner.getLabel()->getLabel()->getString(), "collect 10 thunders");
    const float shownY = banner.getLabel()->getPositionY();
    EXPECT_GT(shownY, 0.0f) << "risen above the screen's bottom edge";
    // Up 0.4 s, 5 s, down 0.7 s: 6.1 s in all.
    seconds(5.2f);
    EXPECT_EQ(banner.getShown(), second.get());
    EXPECT_EQ(banner.getLabel()->getLabel()->getString(), "run 500 m");
    // The first banner ends at 6.1 s and the second 6.1 s later, at about 12.2 s; this step
    // reaches 12.4 s.
    seconds(6.2f);
    EXPECT_EQ(banner.getShown(), nullptr);
    EXPECT_LT(banner.getLabel()->getPositionY(), 0.0f);
}

TEST_F(HudDisplayTest, TheStartTakesTheHintAndMissionsAwayAndBringsTheDisplaysIn) {
    ASSERT_NE(makeHud(), nullptr);
    EXPECT_TRUE(hud->getMissionsPanel().isShown());
    ASSERT_NE(hud->getDistanceLabel(), nullptr);
    EXPECT_EQ(hud->getDistanceLabel()->getOpacity(), 0);
    events::postGameEvent(events::GameStartedEvent());
    // The panel counts as gone as soon as the event is handled, before any frame has run, whereas
    // the displays need time to fade in.
    EXPECT_FALSE(hud->getMissionsPanel().isShown());
    seconds(4.6f);
    EXPECT_EQ(hud->getDistanceLabel()->getOpacity(), 255);
    EXPECT_EQ(hud->getAdrenalineBar().getBar()->getOpacity(), 255);
    EXPECT_EQ(hud->getCombo().getScoreLabel()->getOpacity(), 255);
    delegate.metres = 123;
    frames(1);
    EXPECT_EQ(hud->getDistanceLabel()->getString(), "123 m");
}

TEST_F(HudDisplayTest, AdrenalineBarEasesTowardTheHerosAdrenaline) {
    ASSERT_NE(makeHud(), nullptr);
    engine::ProgressTimer* bar = hud->getAdrenalineBar().getBar();
    ASSERT_NE(bar, nullptr);
    delegate.adrenaline = 0;
    // Lets the bar settle near zero first, so that the single step below starts from a known
    // place.
    frames(60);
    EXPECT_LT(bar->getPercentage(), 1.0f);
    EXPECT_FALSE(hud->getAdrenalineBar().isFull());
    // 140 is over the top and is held to 100. One frame then moves the bar by (100 - 0) / 10 = 10;
    // without the limit it would be 14 and miss the tolerance.
    delegate.adrenaline = 140;
    frames(1);
    EXPECT_NEAR(bar->getPercentage(), 10.0f, 1.0f) << "a tenth of the way each frame";
    // Fullness follows the hero's value, not the drawn bar, which is still at about 10 here.
    EXPECT_TRUE(hud->getAdrenalineBar().isFull());
    EXPECT_EQ(hud->getAdrenalineBar().getAdrenaline(), 100);
}

TEST_F(HudDisplayTest, EndOfTheRunWritesTheTotalsAndFadesEverythingOut) {
    ASSERT_NE(makeHud(), nullptr);
    Game::instance().startGame();
    events::postGameEvent(events::GameStartedEvent());
    delegate.metres = 321;
    frames(1);
    tricks({TrickType::Sprint});
    // The combo must be cashed before the run ends here: a lone sprint gives 110 * 1.
    seconds(5.1f);
    for (int i = 0; i < 4; ++i) {
        events::postGameEvent(events::ThunderCollectedEvent(1, {0.0f, 0.0f}));
    }
    // Brings the tap counter up, so that it too has something to fade out at the end.
    events::postGameEvent(events::TapEvent(5));
    events::postGameEvent(events::EndGameEvent());
    // The totals are read with no frame after the end event, so they must be written while that
    // event is handled.
    const auto& stats = Game::instance().getGamePlayStats();
    EXPECT_EQ(stats->getDistanceTraveled(), 321);
    EXPECT_EQ(stats->getTrickScore(), 110);
    EXPECT_EQ(stats->getThunderCollected(), 4);
    seconds(0.6f);
    for (engine::Node* child : hud->getChildren()) {
        EXPECT_FALSE(child->isVisible());
    }
}

} // namespace
} // namespace tavelorn::testing
