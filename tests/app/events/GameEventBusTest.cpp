/*
 * Follows game events from a post to their receivers through the director's dispatcher. Each
 * Receiver unwraps the custom event, switches on its code and adds a line to a log the test owns;
 * comparing the whole log checks payload, order and missing or extra deliveries at once. Delivery
 * is synchronous, so the log is compared right after the post. The dispatcher belongs to the
 * shared director, so the fixture resets it before and after each test.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/events/BackgroundEvent.h"
#include "app/events/CameraOverviewEvent.h"
#include "app/events/EndGameEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/RewardAdEvent.h"
#include "app/events/TapEvent.h"
#include "app/shared/Constants.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/scene/Director.h"

namespace tavelorn::events {
namespace {

// A receiver in the shape every game object uses: subscribed while it exists, switching on
// the code, recording what it handled into a shared log.
class Receiver : public EventDelegate {
public:
    // The log is kept by reference and must outlive the receiver. Subscribing waits for the
    // constructor body, when the members a callback uses are already set.
    Receiver(std::string id, std::vector<std::string>& sink) : name(std::move(id)), log(sink) {
        listener = subscribeGameEvents(this);
    }
    // The subscription was made with this object's pointer, so it has to end with the object.
    // Receivers are locals of a test body, so this runs before TearDown resets the dispatcher.
    ~Receiver() override { unsubscribeGameEvents(listener); }

    void onEventReceived(engine::EventCustom* event) override {
        // Counted before the null check and the switch, so a test can tell an event that arrived
        // and was ignored from one that never came; both leave the log empty.
        ++calls;
        const BaseEvent* base = gameEventOf(event);
        if (base == nullptr) {
            return;
        }
        switch (base->getType()) {
        case TapEvent::CODE:
            log.push_back(name + " tap " + std::to_string(eventAs<TapEvent>(event)->taps));
            break;
        case RewardAdEvent::CODE:
            log.push_back(name + " reward");
            if (postsEndGameOnReward) {
                // This post re-enters onEventReceived on this same receiver, so its own "end" line
                // is logged before "reward continues".
                postGameEvent(EndGameEvent());
                log.push_back(name + " reward continues");
            }
            break;
        case EndGameEvent::CODE:
            log.push_back(name + " end");
            break;
        default:
            break;
        }
    }

    std::string name;
    std::vector<std::string>& log;
    engine::EventListenerCustom* listener = nullptr;
    bool postsEndGameOnReward = false;
    int calls = 0;
};

class GameEventBusTest : public ::testing::Test {
protected:
    void SetUp() override { dispatcher()->reset(); }
    void TearDown() override { dispatcher()->reset(); }
    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }
    std::vector<std::string> log;
};

TEST_F(GameEventBusTest, PostReachesEverySubscriberWithThePayload) {
    Receiver hud("hud", log);
    Receiver missions("missions", log);
    postGameEvent(TapEvent(12));
    EXPECT_EQ(log, (std::vector<std::string>{"hud tap 12", "missions tap 12"}));
}

TEST_F(GameEventBusTest, CustomEventWithoutUserDataIsIgnored) {
    Receiver hud("hud", log);
    dispatcher()->dispatchCustomEvent(game_event, nullptr);
    EXPECT_EQ(hud.calls, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(gameEventOf(nullptr), nullptr);
    EXPECT_EQ(eventAs<TapEvent>(nullptr), nullptr);
}

TEST_F(GameEventBusTest, UnhandledCodesHaveNoEffect) {
    Receiver hud("hud", log);
    postGameEvent(BackgroundEvent());
    postGameEvent(CameraOverviewEvent());
    EXPECT_EQ(hud.calls, 2);
    EXPECT_TRUE(log.empty());

    // The event is wrapped by hand and not dispatched, so it can be read as both the wrong and the
    // right type. Getting back the address of background shows that the payload is not copied.
    BackgroundEvent background;
    engine::EventCustom custom(game_event);
    custom.setUserData(&background);
    EXPECT_EQ(eventAs<TapEvent>(&custom), nullptr) << "a code mismatch is never cast";
    EXPECT_EQ(eventAs<BackgroundEvent>(&custom), &background);
}

// The boulder is held by pointer so that it can be destroyed between two posts; tap 2 then reaches
// the hud alone. The count of 1 shows that its listener has left the dispatcher too.
TEST_F(GameEventBusTest, DestroyedReceiverIsNoLongerCalled) {
    auto shortLived = std::make_unique<Receiver>("boulder", log);
    Receiver hud("hud", log);
    postGameEvent(TapEvent(1));
    shortLived.reset();
    postGameEvent(TapEvent(2));
    EXPECT_EQ(log, (std::vector<std::string>{"boulder tap 1", "hud tap 1", "hud tap 2"}));
    EXPECT_EQ(
        dispatcher()->getListenerCount(engine::EventListenerCustom::listenerIDFor(game_event)), 1u);
}

// The layer subscribed first, so it posts the end while the hud and the boulder still wait for the
// reward. The inner post runs through all three before it returns, so those two see the end before
// the reward that caused it.
TEST_F(GameEventBusTest, NestedPostIsDeliveredBeforeTheOuterHandlerContinues) {
    Receiver layer("layer", log);
    layer.postsEndGameOnReward = true;
    Receiver hud("hud", log);
    Receiver boulder("boulder", log);

    postGameEvent(RewardAdEvent(false));

    EXPECT_EQ(log,
              (std::vector<std::string>{"layer reward", "layer end", "hud end", "boulder end",
                                        "layer reward continues", "hud reward", "boulder reward"}));
}

// The null from a refused subscription can go straight to unsubscribeGameEvents, so a destructor
// like Receiver's needs no check.
TEST_F(GameEventBusTest, NullReceiverAndListenerAreIgnored) {
    EXPECT_EQ(subscribeGameEvents(nullptr), nullptr);
    unsubscribeGameEvents(nullptr);
    postGameEvent(TapEvent(1)); // nobody listens: no effect
}

} // namespace
} // namespace tavelorn::events
