// The tutorial's hints as the HUD shows them for each step, and the dashed lines they draw.
#include <gtest/gtest.h>

#include "app/events/GameStartedEvent.h"
#include "app/events/SlowMotionEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStepEvent.h"
#include "engine/render/shapes/DrawNode.h"
#include "engine/render/sprites/ProgressTimer.h"
#include "support/Finger.h"
#include "ui/HudFixture.h"
#include "ui/hud/AdrenalineBar.h"
#include "ui/hud/DashedLines.h"
#include "ui/hud/MissionsPanel.h"
#include "ui/hud/TutorialHints.h"

namespace tavelorn::testing {
namespace {

// Posts tutorial steps as game events and reads the outcome from the HUD's hints and input, and
// from an EventLog that hears the slow-motion events.
class TutorialHintsTest : public HudFixture {
protected:
    // ASSERT_NE returns from this helper alone, so without a HUD the start event is not posted.
    void startTutorialRun() {
        ASSERT_NE(makeHud(true), nullptr);
        events::postGameEvent(events::GameStartedEvent());
    }
};

TEST_F(TutorialHintsTest, EachStepSetsItsFlagsAndEndsInItsTime) {
    struct Case {
        int step;
        size_t nodes; // illustration, text and hand
        bool framed;
        bool inputEnabled;
        // Whether touches are still held back after seven frames; of these steps, only step 4
        // keeps blocking them.
        bool blockedAfterAMoment;
        bool slowMotion;
        float seconds;
        bool inputAfter;
    };
    const Case cases[] = {
        {0, 3, true, true, false, true, 0.5f, true},
        {1, 3, true, true, false, true, 0.5f, true},
        {2, 3, true, true, false, true, 0.5f, true},
        {3, 2, true, false, false, true, 0.5f, false},
        {4, 1, false, false, true, true, 0.5f, true},
        {5, 2, true, false, false, true, 0.5f, true},
        {6, 2, true, false, false, true, 0.5f, true},
        {8, 3, true, true, false, true, 0.5f, true},
        {10, 1, true, true, false, false, 5.0f, true},
        {11, 1, true, true, false, false, 5.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        startTutorialRun();
        HudInput& input = hud->getInput();
        // Both flags are put into a known state, so what is read afterwards comes from the step
        // itself.
        input.setInputEnabled(true);
        input.setTouchBlocked(false);
        // Created after the run has started, so that it holds only what the step brings about.
        EventLog log;
        events::postGameEvent(events::TutorialStepEvent(c.step));
        TutorialHints& hints = hud->getHints();
        EXPECT_EQ(hints.getNodes().size(), c.nodes);
        EXPECT_EQ(hints.getLines() != nullptr && !hints.getLines()->getVertices().empty(),
                  c.framed);
        // Steps 10 and 11 put up a text but do not count as a hint that the input has to wait for.
        const bool hinted = c.step != 10 && c.step != 11;
        EXPECT_EQ(input.isHintShown(), hinted);
        EXPECT_EQ(input.isInputEnabled(), c.inputEnabled);
        EXPECT_EQ(log.slowMotion, c.slowMotion ? std::vector<bool>{true} : std::vector<bool>{});
        frames(7);
        EXPECT_EQ(input.isTouchBlocked(), c.blockedAfterAMoment);
        // For a 0.5 s step this waits 0.3 s on top of the seven frames, and the hint must still be
        // up. The 0.3 s below then makes at least 0.6 s, past its end. For 5 s the sums are 4.8
        // and 5.1.
        seconds(c.seconds - 0.2f);
        EXPECT_EQ(hints.getNodes().size(), c.nodes) << "not over yet";
        seconds(0.3f);
        EXPECT_TRUE(hints.getNodes().empty());
        EXPECT_FALSE(input.isHintShown());
        EXPECT_EQ(input.isInputEnabled(), c.inputAfter);
        // This holds for steps 10 and 11 too: they never start slow motion, yet their end still
        // posts false.
        EXPECT_FALSE(log.slowMotion.empty());
        EXPECT_FALSE(log.slowMotion.back()) << "slow motion ends with the hint";
        if (c.step == 4) {
            EXPECT_EQ(hud->getAdrenalineBar().getBar()->getOpacity(), 255)
                << "the bar shows at once";
        }
        // Each case makes a new HUD, and the old one must not stay behind to answer the next step
        // as well.
        hud->removeFromParent();
    }
}

TEST_F(TutorialHintsTest, StepsWithoutAHintShowNothing) {
    // 7 and 9 are gaps among the steps that have hints, while 12 and -1 lie just outside their
    // range.
    for (const int step : {7, 9, 12, -1}) {
        SCOPED_TRACE(step);
        startTutorialRun();
        EventLog log;
        events::postGameEvent(events::TutorialStepEvent(step));
        EXPECT_TRUE(hud->getHints().getNodes().empty());
        EXPECT_FALSE(hud->getInput().isHintShown());
        EXPECT_TRUE(log.slowMotion.empty());
        hud->removeFromParent();
    }
}

TEST_F(TutorialHintsTest, ATouchEndsTheHintAtOnceAndTheTaughtTapPlays) {
    startTutorialRun();
    events::postGameEvent(events::TutorialStepEvent(0));
    frames(7); // past the moment in which touches are held back
    // The log starts after the step, so the event that began the slow motion is not in it and the
    // list below holds just the one that ends it.
    EventLog log;
    delegate.calls.clear();
    testsupport::Finger().tap(1000, 360);
    EXPECT_FALSE(hud->getInput().isHintShown());
    EXPECT_EQ(log.slowMotion, std::vector<bool>{false});
    EXPECT_TRUE(delegate.calls.empty()) << "the dismissing touch does not play";
    // The same tap at the same place now reaches the game, since no hint is left to take it.
    testsupport::Finger().tap(1000, 360);
    frames(1);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"press", "jump", "release"}));
}

TEST_F(TutorialHintsTest, TheEndOfTheTutorialTakesTheLinesAwayAndClearsItsPreference) {
    startTutorialRun();
    events::postGameEvent(events::TutorialStepEvent(1));
    ASSERT_NE(hud->getHints().getLines(), nullptr);
    events::postGameEvent(events::TutorialEndedEvent());
    EXPECT_EQ(hud->getHints().getLines(), nullptr);
    EXPECT_FALSE(Prefs::instance().showTutorial());
    EXPECT_FALSE(hud->isTutorialActive());
    EXPECT_TRUE(hud->getMissionsPanel().isShown());
    // The missions panel appears when the tutorial ends and must have gone again by itself after
    // 2.1 s.
    seconds(2.1f);
    EXPECT_FALSE(hud->getMissionsPanel().isShown());
}

TEST_F(TutorialHintsTest, DashesStartEvery40PointsAndStopAtAStartOnTheEnd) {
    struct Case {
        float length;
        int dashes;
    };
    // Dashes start at 0, 40, 80 and so on, as long as the start lies before the end. A length of
    // 100 gives starts at 0, 40 and 80; at 80 the third start would fall on the end and is
    // dropped, leaving 2. A length of 79 also gives 2, and 0 gives none.
    const Case cases[] = {{100.0f, 3}, {80.0f, 2}, {79.0f, 2}, {10.0f, 1}, {0.0f, 0}};
    // One dash drawn by hand gives the number of vertices per dash, so dashes can be counted
    // without knowing how DrawNode builds a segment.
    auto* one = engine::DrawNode::create();
    one->drawSegment({0, 0}, {DashedLines::DASH, 0}, DashedLines::RADIUS, {1, 1, 1, 1});
    const size_t perDash = one->getVertices().size();
    ASSERT_GT(perDash, 0u);
    for (const Case& c : cases) {
        auto* lines = DashedLines::create();
        lines->drawDashedLine({10, 20}, {10, 20 + c.length});
        EXPECT_EQ(lines->getVertices().size(), perDash * size_t(c.dashes)) << c.length;
    }
}

} // namespace
} // namespace tavelorn::testing
