/*
 * Checks who hears an event, in what order, and what happens when listeners change while one is
 * being delivered. Listeners write short names into a journal, and a test compares the whole
 * journal with the expected list, which covers order, missing calls and extra calls at once.
 * Custom events serve for the general rules, touch and keyboard events for claiming, key codes and
 * input blocking. Dispatching calls the listeners before it returns, so no frames have to run
 * between an event and its check. Where ownership matters, a test empties the autorelease pool so
 * that the dispatcher's or its own reference is the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EngineFixture.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventKeyboard.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/events/EventTouch.h"
#include "engine/base/events/Touch.h"
#include "engine/base/objects/AutoreleasePool.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;
using enginetest::EngineTest;

class EventDispatcherTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        dispatcher = director()->getEventDispatcher();
    }

    // The parent keeps the node alive, so callers may use the returned pointer without retaining
    // it.
    Node* addNode(Node* parent, int localZ = 0, float globalZ = 0.0f) {
        Node* node = Node::create();
        node->setGlobalZOrder(globalZ);
        parent->addChild(node, localZ);
        return node;
    }

    // A custom listener that writes its name into the journal.
    EventListenerCustom* journaling(const std::string& name, const std::string& event = "e") {
        // The name is copied into the callback, which outlives this call.
        return EventListenerCustom::create(event,
                                           [this, name](EventCustom*) { journal.push_back(name); });
    }

    // A touch listener that claims when told to and writes each phase into the journal.
    EventListenerTouchOneByOne* toucher(const std::string& name, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The return value is the claim: only a listener that returned true here hears the later
        // phases of that touch.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.push_back(name + ":began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) {
            journal.push_back(name + ":moved");
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) {
            journal.push_back(name + ":ended");
        };
        listener->onTouchCancelled = [this, name](Touch*, Event*) {
            journal.push_back(name + ":cancelled");
        };
        return listener;
    }

    // The event can live on the stack because dispatchEvent is done with it when it returns.
    void touch(EventTouch::EventCode code, Touch* finger) {
        EventTouch event(code);
        event.setTouches({finger});
        dispatcher->dispatchEvent(&event);
    }

    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> journal;
};

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraphInOrder) {
    Node* node = addNode(scene);
    // The listeners are registered out of order on purpose. Negative priorities come before the
    // scene graph and positive ones after it. addCustomEventListener counts as priority 1, and
    // equals keep their order of registration, so "custom(1)" comes before "fixed+1 second".
    dispatcher->addEventListenerWithFixedPriority(journaling("fixed+3"), 3);
    dispatcher->addEventListenerWithFixedPriority(journaling("fixed-1"), -1);
    dispatcher->addCustomEventListener("e",
                                       [this](EventCustom*) { journal.push_back("custom(1)"); });
    dispatcher->addEventListenerWithSceneGraphPriority(journaling("scene"), node);
    dispatcher->addEventListenerWithFixedPriority(journaling("fixed-5"), -5);
    dispatcher->addEventListenerWithFixedPriority(journaling("fixed+1 second"), 1);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed-5", "fixed-1", "scene", "custom(1)",
                                                 "fixed+1 second", "fixed+3"}));
}

TEST_F(EventDispatcherTest, SceneGraphListenersHearFrontMostNodesFirst) {
    // Drawing order: back(-1), scene, a, a-child(z 1 of a), b; "raised" has a higher global z.
    Node* back = addNode(scene, -1);
    Node* a = addNode(scene, 0);
    Node* aChild = addNode(a, 1);
    Node* aBehind = addNode(a, -1);
    Node* b = addNode(scene, 0);
    // Its parent is the rearmost node, yet the global z of 5 outranks every local order and puts
    // it in front.
    Node* raised = addNode(back, 0, 5.0f);
    const std::vector<std::pair<Node*, std::string>> nodes = {
        {scene, "scene"},     {back, "back"}, {a, "a"},          {aChild, "aChild"},
        {aBehind, "aBehind"}, {b, "b"},       {raised, "raised"}};
    // The order of registration differs from the expected one, so the result has to come from the
    // scene graph.
    for (const auto& [node, name] : nodes) {
        dispatcher->addEventListenerWithSceneGraphPriority(journaling(name), node);
    }
    dispatcher->dispatchCustomEvent("e");
    // This is the drawing order read backwards. A child with a negative local z is drawn before
    // its parent, so aBehind comes after a here, but still ahead of the scene.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"raised", "b", "aChild", "a", "aBehind", "scene", "back"}));
}

TEST_F(EventDispatcherTest, ListenersOfHiddenPausedOrOffStageNodesAreSkipped) {
    Node* hiddenParent = addNode(scene);
    // This node is visible itself; only its parent is hidden, so the check has to look at the
    // ancestors too.
    Node* underHidden = addNode(hiddenParent);
    hiddenParent->setVisible(false);
    Node* paused = addNode(scene);
    paused->pause();
    Node* offStage = Node::create();
    Node* shown = addNode(scene);
    for (const auto& [node, name] :
         std::vector<std::pair<Node*, std::string>>{{underHidden, "underHidden"},
                                                    {paused, "paused"},
                                                    {offStage, "offStage"},
                                                    {shown, "shown"}}) {
        dispatcher->addEventListenerWithSceneGraphPriority(journaling(name), node);
    }
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(journal, (std::vector<std::string>{"shown"}));

    journal.clear();
    // Lifting the three obstacles is enough for all four to hear the event, with no new
    // registration: the listeners were skipped, not dropped.
    hiddenParent->setVisible(true);
    paused->resume();
    scene->addChild(offStage);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(EventDispatcherTest, APausedNodeKeepsNewListenersQuietUntilItResumes) {
    Node* node = addNode(scene);
    node->pause();
    // The pause came before this listener existed, so the dispatcher has to take the node's
    // current state into account when a listener is added.
    dispatcher->addEventListenerWithSceneGraphPriority(journaling("late"), node);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_TRUE(journal.empty());
    node->resume();
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(journal, (std::vector<std::string>{"late"}));
}

TEST_F(EventDispatcherTest, ASwallowingClaimerHidesTheTouchFromLowerListeners) {
    struct Case {
        const char* what;
        bool topClaims;
        bool topSwallows;
        std::vector<std::string> expected;
    };
    // Swallowing counts only together with a claim. In the last row top would swallow but does not
    // claim, so bottom gets the touch, and top hears nothing after "began".
    const std::vector<Case> cases = {
        {"claimed and swallowed", true, true, {"top:began", "top:moved", "top:ended"}},
        {"claimed, not swallowed",
         true,
         false,
         {"top:began", "bottom:began", "top:moved", "bottom:moved", "top:ended", "bottom:ended"}},
        {"not claimed", false, true, {"top:began", "bottom:began", "bottom:moved", "bottom:ended"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        // Nodes of earlier rows stay in the scene, but without listeners they cannot write into
        // the journal.
        dispatcher->removeAllEventListeners();
        Node* bottom = addNode(scene, 0);
        Node* top = addNode(scene, 1);
        dispatcher->addEventListenerWithSceneGraphPriority(toucher("bottom", true, false), bottom);
        dispatcher->addEventListenerWithSceneGraphPriority(
            toucher("top", c.topClaims, c.topSwallows), top);
        Touch* finger = Touch::create();
        finger->setTouchInfo(0, 10.0f, 10.0f);
        touch(EventTouch::EventCode::BEGAN, finger);
        // The same touch object is used for all phases, so the claim made at the beginning applies
        // to the later ones.
        finger->setTouchInfo(0, 20.0f, 10.0f);
        touch(EventTouch::EventCode::MOVED, finger);
        touch(EventTouch::EventCode::ENDED, finger);
        EXPECT_EQ(journal, c.expected) << c.what;
    }
}

TEST_F(EventDispatcherTest, OnlyTheClaimerHearsTheRestOfItsTouchAndClaimsEndWithTheTouch) {
    auto* listener = toucher("l", true, true);
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    Touch* claimed = Touch::create();
    claimed->setTouchInfo(1, 0.0f, 0.0f);
    touch(EventTouch::EventCode::BEGAN, claimed);
    Touch* stranger = Touch::create();
    stranger->setTouchInfo(2, 0.0f, 0.0f);
    // This touch never began for the listener, so there is no claim and nothing is heard, even
    // though the listener holds a claim on another touch.
    touch(EventTouch::EventCode::MOVED, stranger);
    touch(EventTouch::EventCode::CANCELLED, claimed);
    touch(EventTouch::EventCode::ENDED, claimed); // no longer claimed
    EXPECT_EQ(journal, (std::vector<std::string>{"l:began", "l:cancelled"}));
    EXPECT_FALSE(listener->hasClaimed(claimed));
}

TEST_F(EventDispatcherTest, TouchesKeepTheirStartAndPreviousLocations) {
    Touch* finger = Touch::create();
    // The first call sets the start; each later one moves the current location to the previous
    // one. The delta is therefore (5, 8) - (4, 6) = (1, 2), measured from the previous location
    // and not from the start.
    finger->setTouchInfo(3, 1.0f, 2.0f);
    finger->setTouchInfo(3, 4.0f, 6.0f);
    finger->setTouchInfo(3, 5.0f, 8.0f);
    EXPECT_EQ(finger->getStartLocation(), Vec2(1.0f, 2.0f));
    EXPECT_EQ(finger->getPreviousLocation(), Vec2(4.0f, 6.0f));
    EXPECT_EQ(finger->getLocation(), Vec2(5.0f, 8.0f));
    EXPECT_EQ(finger->getDelta(), Vec2(1.0f, 2.0f));
    EXPECT_EQ(finger->getId(), 3);
}

TEST_F(EventDispatcherTest, AListenerRemovedDuringADispatchIsNotCalledAfterwards) {
    // Created first so that the other callback can capture its pointer. The priorities then make
    // sure that the remover runs before it.
    EventListenerCustom* second = journaling("second");
    EventListenerCustom* first = EventListenerCustom::create("e", [this, second](EventCustom*) {
        journal.push_back("first");
        dispatcher->removeEventListener(second);
    });
    dispatcher->addEventListenerWithFixedPriority(first, 1);
    dispatcher->addEventListenerWithFixedPriority(second, 2);
    // With the pool empty, the removal drops the last reference to a listener that the running
    // dispatch has yet to reach. It must be passed over, not called.
    AutoreleasePool::getInstance().clear(); // the dispatcher is the only owner now
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, AListenerMayRemoveItselfFromItsOwnCallback) {
    EventListenerCustom* self = nullptr;
    // self is captured by reference because it gets its value only after create returns; a copy
    // would still be null.
    self = EventListenerCustom::create("e", [this, &self](EventCustom* event) {
        // This drops the last reference to the listener whose callback is running. The next line
        // still uses the captured this, so the dispatcher has to keep the listener until the
        // callback returns.
        dispatcher->removeEventListener(self);
        journal.push_back(static_cast<const char*>(event->getUserData())); // still alive here
    });
    dispatcher->addEventListenerWithFixedPriority(self, 1);
    AutoreleasePool::getInstance().clear();
    char text[] = "payload";
    dispatcher->dispatchCustomEvent("e", text);
    // The second event finds no listener, so the payload appears only once.
    dispatcher->dispatchCustomEvent("e", text);
    EXPECT_EQ(journal, (std::vector<std::string>{"payload"}));
}

TEST_F(EventDispatcherTest, AListenerAddedDuringADispatchFirstHearsTheNextEvent) {
    bool added = false;
    dispatcher->addCustomEventListener("e", [&](EventCustom*) {
        journal.push_back("adder");
        if (!added) {
            added = true;
            // Priority -10 sorts before the running listener, so the new one has missed its place
            // in this dispatch. It must not be called late, and from the next event on it comes
            // first.
            dispatcher->addEventListenerWithFixedPriority(journaling("added"), -10);
        }
    });
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(journal, (std::vector<std::string>{"adder"}));
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(journal, (std::vector<std::string>{"adder", "added", "adder"}));
}

TEST_F(EventDispatcherTest, ADispatchFromInsideACallbackIsDeliveredAtOnce) {
    dispatcher->addCustomEventListener("outer", [this](EventCustom*) {
        journal.push_back("outer:before");
        // The inner event is delivered completely before this call returns, so its entry lands
        // between the two outer ones instead of waiting in a queue.
        dispatcher->dispatchCustomEvent("inner");
        journal.push_back("outer:after");
    });
    dispatcher->addCustomEventListener("inner", [this](EventCustom* event) {
        journal.push_back("inner:" + event->getEventName());
    });
    dispatcher->dispatchCustomEvent("outer");
    EXPECT_EQ(journal, (std::vector<std::string>{"outer:before", "inner:inner", "outer:after"}));
}

TEST_F(EventDispatcherTest, ANodesListenersGoWhenTheNodeIsDestroyed) {
    Node* node = Node::create();
    // The extra reference separates two steps: leaving the scene, which keeps the listeners, and
    // destruction, which removes them.
    node->retain();
    scene->addChild(node);
    dispatcher->addEventListenerWithSceneGraphPriority(journaling("node"), node);
    dispatcher->addEventListenerWithSceneGraphPriority(toucher("node", true, true), node);
    node->removeFromParentAndCleanup(false); // no cleanup: the listeners stay
    EXPECT_EQ(dispatcher->getListenerCount(), 2u);
    // The pool still holds a reference from create. It has to go first, or the release below would
    // not be the last one. The two listeners are of different kinds, so both kinds must be cleaned
    // up.
    AutoreleasePool::getInstance().clear();
    node->release(); // destroyed
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventDispatcherTest, StopPropagationEndsTheDispatch) {
    dispatcher->addEventListenerWithFixedPriority(
        EventListenerCustom::create("e",
                                    [this](EventCustom* event) {
                                        journal.push_back("first");
                                        // Ends the delivery for the listeners still to come in
                                        // this dispatch, here the one with priority 2.
                                        event->stopPropagation();
                                    }),
        1);
    dispatcher->addEventListenerWithFixedPriority(journaling("second"), 2);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
}

TEST_F(EventDispatcherTest, TheEscapeKeyIsTheBackKey) {
    static_assert(KeyCode::KEY_ESCAPE == KeyCode::KEY_BACK);
    auto* keys = EventListenerKeyboard::create();
    std::vector<std::pair<KeyCode, bool>> seen;
    keys->onKeyPressed = [&](KeyCode code, Event*) { seen.emplace_back(code, true); };
    keys->onKeyReleased = [&](KeyCode code, Event*) { seen.emplace_back(code, false); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, addNode(scene));
    // The press uses one name and the release the other. Both have the same value, so the listener
    // sees a single key going down and up.
    EventKeyboard down(KeyCode::KEY_ESCAPE, true);
    EventKeyboard up(KeyCode::KEY_BACK, false);
    dispatcher->dispatchEvent(&down);
    dispatcher->dispatchEvent(&up);
    EXPECT_EQ(seen, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::KEY_BACK, true},
                                                           {KeyCode::KEY_BACK, false}}));
}

TEST_F(EventDispatcherTest, BlockedInputHoldsTouchesAndKeysButNotCustomEvents) {
    dispatcher->addEventListenerWithFixedPriority(toucher("t", true, true), 1);
    dispatcher->addEventListenerWithFixedPriority(journaling("custom"), 1);
    // Blocks are counted: after two of them, the first unblock still leaves touches held back, and
    // only the second lets them through.
    dispatcher->blockInput();
    dispatcher->blockInput();
    Touch* finger = Touch::create();
    finger->setTouchInfo(0, 0.0f, 0.0f);
    touch(EventTouch::EventCode::BEGAN, finger);
    dispatcher->dispatchCustomEvent("e");
    dispatcher->unblockInput();
    touch(EventTouch::EventCode::BEGAN, finger);
    EXPECT_EQ(journal, (std::vector<std::string>{"custom"}));
    dispatcher->unblockInput();
    // Three touches begin but only this one is heard: those sent during the block are dropped, not
    // delivered later.
    touch(EventTouch::EventCode::BEGAN, finger);
    EXPECT_EQ(journal, (std::vector<std::string>{"custom", "t:began"}));
}

TEST_F(EventDispatcherTest, IncompleteOrRepeatedRegistrationsAreRefused) {
    // The capture has to exist before the refused calls, or their messages would be missed.
    testsupport::LogCapture log;
    EXPECT_EQ(dispatcher->addCustomEventListener("e", nullptr), nullptr);
    dispatcher->addEventListenerWithFixedPriority(EventListenerTouchOneByOne::create(),
                                                  1); // no onTouchBegan
    dispatcher->addEventListenerWithFixedPriority(EventListenerKeyboard::create(), 1);
    EventListenerCustom* once = journaling("once");
    // This is the one registration of six that is accepted. The same listener with priority 2 is
    // refused and not moved, and a scene graph listener without a node is refused as well.
    dispatcher->addEventListenerWithFixedPriority(once, 1);
    dispatcher->addEventListenerWithFixedPriority(once, 2);
    dispatcher->addEventListenerWithSceneGraphPriority(journaling("nobody"), nullptr);
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    EXPECT_TRUE(log.contains("already registered"));
    EXPECT_TRUE(log.contains("lacks its callbacks"));
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(journal, (std::vector<std::string>{"once"}));
}

TEST_F(EventDispatcherTest, RemovingAStalePointerIsHarmless) {
    EventListenerCustom* listener = journaling("gone");
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    // Leaves the dispatcher as the only owner, so the first removal frees the listener.
    AutoreleasePool::getInstance().clear();
    dispatcher->removeEventListener(listener); // freed here
    // The pointer is dangling by now. The dispatcher may compare it with its list, but must not
    // read through it.
    dispatcher->removeEventListener(listener); // a destructor removing it again
    dispatcher->removeEventListener(nullptr);
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, RecursiveRemovalAndPauseReachDescendants) {
    Node* parent = addNode(scene);
    Node* child = addNode(parent);
    dispatcher->addEventListenerWithSceneGraphPriority(journaling("parent"), parent);
    dispatcher->addEventListenerWithSceneGraphPriority(journaling("child"), child);
    // The flag extends the call to descendants. Without it the child's listener would still write
    // into the journal here, and after the removal below one listener would be left.
    dispatcher->pauseEventListenersForTarget(parent, true);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_TRUE(journal.empty());
    dispatcher->resumeEventListenersForTarget(parent, true);
    dispatcher->removeEventListenersForTarget(parent, true);
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
}

} // namespace
