/*
 * Pins down the numbers and defaults that game events carry between posters and receivers. The
 * static_asserts check the base class while compiling, so a break there stops the build. At run
 * time typeThroughBase makes an event with its default constructor and reads its code through the
 * base, and a table sets the result beside a number written out by hand. Because of those
 * literals, changing a class's CODE fails here even when the class still agrees with itself.
 */
#include <type_traits>

#include <gtest/gtest.h>

#include "app/events/AdrenalineCollectedEvent.h"
#include "app/events/BackgroundEvent.h"
#include "app/events/CameraOverviewEvent.h"
#include "app/events/CrashEvent.h"
#include "app/events/DistanceEvent.h"
#include "app/events/EndGameEvent.h"
#include "app/events/ForegroundEvent.h"
#include "app/events/GameOverEvent.h"
#include "app/events/GamePausedEvent.h"
#include "app/events/GameResumedEvent.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/MoveStoneEvent.h"
#include "app/events/QuestCompletedEvent.h"
#include "app/events/RequestServerTimeEvent.h"
#include "app/events/RewardAdEvent.h"
#include "app/events/SaveLifeEvent.h"
#include "app/events/ScoreEvent.h"
#include "app/events/ShowAdDialogEvent.h"
#include "app/events/SlowMotionEvent.h"
#include "app/events/StoreItemGeneretedEvent.h"
#include "app/events/TapEvent.h"
#include "app/events/ThunderCollectedEvent.h"
#include "app/events/TreasureCollectedEvent.h"
#include "app/events/TrickEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStartedEvent.h"
#include "app/events/TutorialStepEvent.h"

namespace tavelorn::events {
namespace {

// Deleting an event through its base must not compile: the base has no virtual destructor.
static_assert(!std::is_destructible_v<BaseEvent>);
// The check above would also pass for a virtual destructor that is merely inaccessible, so this
// rules that out separately.
static_assert(!std::has_virtual_destructor_v<BaseEvent>);
static_assert(std::is_abstract_v<BaseEvent>);

// Reads the code as a receiver does, through a base reference, so Event needs a default
// constructor. The EXPECT compares it with the class's own constant and the caller's table
// compares it with the catalogue; together they catch both a getType that disagrees with CODE and
// a CODE that has changed.
template <typename Event>
int typeThroughBase() {
    Event event;
    const BaseEvent& base = event;
    EXPECT_EQ(base.getType(), Event::CODE);
    return base.getType();
}

// Codes are what every receiver switches on; they must match the catalogue exactly.
TEST(EventCatalog, EachClassReportsItsCode) {
    struct Case {
        int actual;
        int expected;
        const char* name;
    };
    // The codes have gaps (3, 9, 20 and 21 have no row), so a code can't be worked out from a
    // row's position. Nothing here notices an event class without a row; a new one has to be added
    // by hand.
    const Case cases[] = {
        {typeThroughBase<TapEvent>(), 0, "TapEvent"},
        {typeThroughBase<TrickEvent>(), 1, "TrickEvent"},
        {typeThroughBase<CrashEvent>(), 2, "CrashEvent"},
        {typeThroughBase<ThunderCollectedEvent>(), 4, "ThunderCollectedEvent"},
        {typeThroughBase<GameStartedEvent>(), 5, "GameStartedEvent"},
        {typeThroughBase<DistanceEvent>(), 6, "DistanceEvent"},
        {typeThroughBase<ScoreEvent>(), 7, "ScoreEvent"},
        {typeThroughBase<QuestCompletedEvent>(), 8, "QuestCompletedEvent"},
        {typeThroughBase<RequestServerTimeEvent>(), 10, "RequestServerTimeEvent"},
        {typeThroughBase<GamePausedEvent>(), 11, "GamePausedEvent"},
        {typeThroughBase<GameResumedEvent>(), 12, "GameResumedEvent"},
        {typeThroughBase<AdrenalineCollectedEvent>(), 13, "AdrenalineCollectedEvent"},
        {typeThroughBase<GameOverEvent>(), 14, "GameOverEvent"},
        {typeThroughBase<EndGameEvent>(), 15, "EndGameEvent"},
        {typeThroughBase<StoreItemGeneretedEvent>(), 16, "StoreItemGeneretedEvent"},
        {typeThroughBase<TutorialStartedEvent>(), 17, "TutorialStartedEvent"},
        {typeThroughBase<TutorialEndedEvent>(), 18, "TutorialEndedEvent"},
        {typeThroughBase<TutorialStepEvent>(), 19, "TutorialStepEvent"},
        {typeThroughBase<TreasureCollectedEvent>(), 22, "TreasureCollectedEvent"},
        {typeThroughBase<SlowMotionEvent>(), 23, "SlowMotionEvent"},
        {typeThroughBase<ForegroundEvent>(), 24, "ForegroundEvent"},
        {typeThroughBase<BackgroundEvent>(), 25, "BackgroundEvent"},
        {typeThroughBase<SaveLifeEvent>(), 26, "SaveLifeEvent"},
        {typeThroughBase<CameraOverviewEvent>(), 27, "CameraOverviewEvent"},
        {typeThroughBase<MoveStoneEvent>(), 28, "MoveStoneEvent"},
        {typeThroughBase<RewardAdEvent>(), 29, "RewardAdEvent"},
        {typeThroughBase<ShowAdDialogEvent>(), 30, "ShowAdDialogEvent"},
    };
    // EXPECT lets the loop go on after a mismatch, so a single run names each class that is off.
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

TEST(EventCatalog, PayloadDefaultsAreTheValuesPostersUse) {
    EXPECT_EQ(ThunderCollectedEvent().count, 1);
    EXPECT_FLOAT_EQ(AdrenalineCollectedEvent().amount, 100.0f);
    // A default SlowMotionEvent means off, yet its timeScale is 0.1 and not 1, so the scale alone
    // doesn't tell whether slow motion is on.
    SlowMotionEvent off;
    EXPECT_FALSE(off.enabled);
    EXPECT_FLOAT_EQ(off.duration, 0.0f);
    EXPECT_FLOAT_EQ(off.timeScale, 0.1f);
    EXPECT_FALSE(QuestCompletedEvent().mission);
}

// Inserting or reordering a trick would shift the values after it and fails here. One added at the
// end, as 7, leaves these unchanged.
TEST(EventCatalog, TrickValuesAreFixed) {
    EXPECT_EQ(static_cast<int>(TrickType::Backflip), 0);
    EXPECT_EQ(static_cast<int>(TrickType::CatapultLaunch), 1);
    EXPECT_EQ(static_cast<int>(TrickType::SlideThru), 2);
    EXPECT_EQ(static_cast<int>(TrickType::Sprint), 3);
    EXPECT_EQ(static_cast<int>(TrickType::DoubleJump), 4);
    EXPECT_EQ(static_cast<int>(TrickType::Horse), 5);
    EXPECT_EQ(static_cast<int>(TrickType::Glider), 6);
}

} // namespace
} // namespace tavelorn::events
