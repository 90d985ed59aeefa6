/*
 * Runs the director headless, a chosen number of frames at a time, and checks what happens in
 * which frame. Probe nodes from the fixture count their updates and write enter, exit and update
 * entries into a journal, so an order of events can be compared as a list of strings. The tests
 * cover the frame loop, the mapping from window to design size, scene switches with and without a
 * fade, and the reset. Scene changes requested while a scene is running wait for the next frame,
 * so tests call frames() before they look at the outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EngineFixture.h"
#include "engine/base/actions/ActionManager.h"
#include "engine/base/actions/DelayTime.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/events/EventTouch.h"
#include "engine/base/events/Touch.h"
#include "engine/base/objects/AutoreleasePool.h"
#include "engine/base/scene/Layer.h"
#include "engine/base/scene/TransitionFade.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "engine/base/scheduling/Scheduler.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;
using enginetest::EngineTest;
using enginetest::ProbeNode;

using DirectorTest = EngineTest;

// A scene holding one probe that journals under the scene's name.
Scene* probeScene(const std::string& name, std::vector<std::string>* journal,
                  ProbeNode** probe = nullptr) {
    Scene* scene = Scene::create();
    ProbeNode* node = ProbeNode::create(name, journal);
    scene->addChild(node);
    if (probe != nullptr) {
        *probe = node;
    }
    return scene;
}

TEST_F(DirectorTest, RunHeadlessRunsExactlyTheFramesAskedForAtTheFixedInterval) {
    ProbeNode* probe = nullptr;
    director()->runWithScene(probeScene("s", nullptr, &probe));
    probe->scheduleUpdate();
    frames(37);
    EXPECT_EQ(probe->updates, 37);
    EXPECT_EQ(director()->getTotalFrames(), 37u);
    EXPECT_FLOAT_EQ(probe->lastDt, 1.0f / 60.0f);
}

TEST_F(DirectorTest, RunHeadlessWithoutACountRunsUntilEndIsCalled) {
    ProbeNode* probe = nullptr;
    director()->runWithScene(probeScene("s", nullptr, &probe));
    probe->scheduleUpdate();
    probe->onUpdate = [probe](float) {
        // Ends the loop only at exactly ten updates, so the later run of two frames passes this
        // point without being stopped again.
        if (probe->updates == 10) {
            Director::getInstance()->end();
        }
    };
    frames(-1);
    EXPECT_EQ(probe->updates, 10);
    EXPECT_TRUE(director()->hasEnded());
    frames(2); // a new run starts afresh
    EXPECT_EQ(probe->updates, 12);
}

TEST_F(DirectorTest, APausedLoopRunsNothingUntilResumed) {
    ProbeNode* probe = nullptr;
    director()->runWithScene(probeScene("s", nullptr, &probe));
    probe->scheduleUpdate();
    int queued = 0;
    // Posted before the pause, so the job has to stay in the queue through the paused frames and
    // run in the first one after resume().
    MainThreadQueue::instance().post([&] { ++queued; });
    director()->pause();
    frames(5);
    frames(-1); // returns: nothing could resume it
    EXPECT_EQ(probe->updates, 0);
    EXPECT_EQ(queued, 0);
    // Paused frames are not counted either, so the total still stands at zero after both runs.
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    director()->resume();
    frames(1);
    EXPECT_EQ(probe->updates, 1);
    EXPECT_EQ(queued, 1);
}

TEST_F(DirectorTest, AFrameDrainsTheQueueBeforeTheSchedulerAndThePoolAtTheEnd) {
    ProbeNode* probe = nullptr;
    director()->runWithScene(probeScene("s", &journal, &probe));
    probe->scheduleUpdate();
    // Drops the "s:enter" entry that runWithScene() has already written, leaving just what the
    // frame itself adds.
    journal.clear();
    MainThreadQueue::instance().post([&] { journal.push_back("queued"); });
    // Has no parent, so the pool holds the reference that keeps it alive; after the frame the
    // pointer must not be used.
    Node* loose = Node::create();
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(loose));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"queued", "s:update"}));
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(DirectorTest, VisibleAreaCoversTheFrameAndCropsTheDesign) {
    struct Case {
        Size frame;
        Size design;
        Size visible;
        Vec2 origin;
    };
    // The design is scaled by the larger of the two frame-to-design ratios, and whatever overflows
    // the frame is cropped equally on both sides. For 1024x768 on 1280x720 the ratios are 0.8 and
    // 1.0667; the larger gives a visible width of 1024 / 1.0667 = 960, and the origin is (1280 -
    // 960) / 2 = 160. For 1920x1080 on 1200x900 the ratio is 1.6, so the height shrinks to 675 and
    // the origin rises to 112.5.
    const std::vector<Case> cases = {
        {{1920, 1080}, {1280, 720}, {1280, 720}, {0, 0}},  // 16:9 on the wide design
        {{1024, 768}, {1280, 720}, {960, 720}, {160, 0}},  // 4:3 on the wide design: sides cropped
        {{2048, 1536}, {1280, 720}, {960, 720}, {160, 0}}, // 4:3, more pixels: same area
        {{1024, 768}, {1200, 900}, {1200, 900}, {0, 0}},   // 4:3 on the narrow design
        {{1920, 1080}, {1200, 900}, {1200, 675}, {0, 112.5f}}, // 16:9 on the narrow design
        {{2160, 1440}, {1280, 720}, {1080, 720}, {100, 0}},    // exactly 3:2 on the wide design
    };
    for (const Case& c : cases) {
        director()->setFrameSize(c.frame.width, c.frame.height);
        director()->setDesignResolutionSize(c.design.width, c.design.height);
        const std::string what =
            std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height) + " on " +
            std::to_string(c.design.width) + "x" + std::to_string(c.design.height);
        EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 1e-3f) << what;
        EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-3f) << what;
        EXPECT_NEAR(director()->getVisibleOrigin().x, c.origin.x, 1e-3f) << what;
        EXPECT_NEAR(director()->getVisibleOrigin().y, c.origin.y, 1e-3f) << what;
        EXPECT_EQ(director()->getWinSize(), c.design) << what;
    }
}

TEST_F(DirectorTest, WithoutADesignResolutionTheDesignIsTheFrame) {
    EXPECT_EQ(director()->getFrameSize(), Size(1280, 720));
    EXPECT_EQ(director()->getWinSize(), Size(1280, 720));
    director()->setFrameSize(800, 600);
    EXPECT_EQ(director()->getVisibleSize(), Size(800, 600));
    // Starts after the valid resize, so the logged text can come only from the two bad sizes
    // below. A zero or negative side is refused and the earlier 800x600 stays in force.
    testsupport::LogCapture log;
    director()->setFrameSize(0, 600);
    director()->setDesignResolutionSize(1200, -1);
    EXPECT_EQ(director()->getWinSize(), Size(800, 600));
    EXPECT_TRUE(log.contains("ignored"));
}

TEST_F(DirectorTest, WindowPixelsConvertToDesignPointsInsideTheVisibleArea) {
    director()->setFrameSize(1024, 768);
    director()->setDesignResolutionSize(1280, 720);
    // Window y grows downwards and design y upwards, so the window's top left corner lands at the
    // top of the design. Its x is 160 because that much of the design is cropped away on the left;
    // the opposite corner is 160 + 960 = 1120.
    EXPECT_EQ(director()->convertFramePointToDesign(0, 0), Vec2(160, 720));
    const Vec2 corner = director()->convertFramePointToDesign(1024, 768);
    EXPECT_NEAR(corner.x, 1120.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 0.0f, 1e-3f);
}

TEST_F(DirectorTest, LayersFillTheVisibleAreaAndScenesTheDesign) {
    director()->setFrameSize(1024, 768);
    director()->setDesignResolutionSize(1280, 720);
    // The 4:3 frame crops the 16:9 design, which makes the two sizes differ; with matching shapes
    // a mix-up of visible and design size would go unnoticed.
    EXPECT_EQ(Layer::create()->getContentSize(), Size(960, 720));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(1280, 720));
}

TEST_F(DirectorTest, ReplaceSceneSwitchesInTheNextFrameAndCleansTheOldSceneUp) {
    ProbeNode* oldProbe = nullptr;
    Scene* oldScene = probeScene("old", &journal, &oldProbe);
    // Both are still read after the frame in which the director lets go of the old scene, so the
    // test holds its own references until the end.
    oldScene->retain();
    oldProbe->retain();
    director()->runWithScene(oldScene);
    oldProbe->scheduleUpdate();
    Scene* newScene = probeScene("new", &journal);
    director()->replaceScene(newScene);
    EXPECT_EQ(director()->getRunningScene(), oldScene);
    journal.clear();
    frames(1);
    // The old scene gets its update in this frame because the switch comes after the scheduler has
    // run. It also exits before the new one enters, so the two are not active together.
    EXPECT_EQ(journal, (std::vector<std::string>{"old:update", "old:exit", "new:enter"}));
    EXPECT_EQ(director()->getRunningScene(), newScene);
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(oldProbe)); // cleaned up
    oldProbe->release();
    oldScene->release();
}

TEST_F(DirectorTest, RunWithSceneWhileAnotherRunsReplacesIt) {
    director()->runWithScene(probeScene("first", &journal));
    director()->runWithScene(probeScene("second", &journal));
    frames(1);
    // The first scene enters at once, since nothing was running before it; the second waits for
    // the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"first:enter", "first:exit", "second:enter"}));
}

TEST_F(DirectorTest, AFadeSwapsScenesHalfwayAndHandsTheNewSceneOverAtTheEnd) {
    director()->runWithScene(probeScene("old", &journal));
    Scene* newScene = probeScene("new", &journal);
    // At 60 frames a second the 0.5 s take 30 frames after the one in which the transition takes
    // over: 15 until the swap and 15 more until the new scene is handed over.
    auto* transition = TransitionFade::create(0.5f, newScene);
    director()->replaceScene(transition);
    journal.clear();

    frames(1); // the transition takes over, the old scene still shows
    EXPECT_EQ(director()->getRunningScene(), transition);
    EXPECT_TRUE(journal.empty());
    frames(7);
    // After 7 of the 15 frames of the first half the overlay has reached 255 * 7 / 15 = 119. The
    // tolerance of 1 allows for opacity being a whole number.
    EXPECT_NEAR(transition->getOverlayOpacity(), 255.0 * (7.0 / 60.0) / 0.25, 1.0);
    frames(7);
    EXPECT_FALSE(transition->hasSwapped());
    EXPECT_TRUE(journal.empty());

    frames(1); // 0.25 s of the transition: the swap
    EXPECT_TRUE(transition->hasSwapped());
    EXPECT_EQ(journal, (std::vector<std::string>{"old:exit", "new:enter"}));
    EXPECT_EQ(transition->getOverlayOpacity(), 255);
    // The old scene has exited and is no longer held, so nothing may reach it through the
    // transition from here on.
    EXPECT_EQ(transition->getOutScene(), nullptr);

    frames(14);
    EXPECT_EQ(director()->getRunningScene(), transition);
    frames(1); // 0.5 s: the new scene is the running scene, entered only once
    EXPECT_EQ(director()->getRunningScene(), newScene);
    EXPECT_TRUE(newScene->isRunning());
    // The new scene already entered at the swap. The handover must not enter it again, or whatever
    // it sets up on entry would be set up twice.
    EXPECT_EQ(journal, (std::vector<std::string>{"old:exit", "new:enter"}));
}

TEST_F(DirectorTest, TouchesWaitForTheFadeToEndButCustomEventsDoNot) {
    director()->runWithScene(Scene::create());
    auto* dispatcher = director()->getEventDispatcher();
    int touches = 0;
    int customs = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // Counts the touch and returns true, which claims it for this listener.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++touches > 0; };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    dispatcher->addCustomEventListener("e", [&](EventCustom*) { ++customs; });
    auto tap = [&] {
        Touch* finger = Touch::create();
        finger->setTouchInfo(0, 1, 1);
        EventTouch began(EventTouch::EventCode::BEGAN);
        began.setTouches({finger});
        dispatcher->dispatchEvent(&began);
        // Ends the touch as well, so that the second tap with the same id starts as a new touch.
        EventTouch ended(EventTouch::EventCode::ENDED);
        ended.setTouches({finger});
        dispatcher->dispatchEvent(&ended);
    };
    director()->replaceScene(TransitionFade::create(0.5f, Scene::create()));
    // Still in the first half of the fade, which needs 31 frames in all with the takeover; the 30
    // frames after the tap carry it past the end.
    frames(10);
    tap();
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(customs, 1);
    frames(30);
    tap();
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, AFadeOfNoDurationSwitchesWithinOneFrame) {
    director()->runWithScene(probeScene("old", &journal));
    Scene* newScene = probeScene("new", &journal);
    // With no duration, takeover, swap and handover all fall into a single frame. The input block
    // must be lifted in that frame too, or touches would stay dead.
    director()->replaceScene(TransitionFade::create(0.0f, newScene, Color3B(255, 255, 255)));
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"old:exit", "new:enter"}));
    EXPECT_EQ(director()->getRunningScene(), newScene);
    EXPECT_FALSE(director()->getEventDispatcher()->isInputBlocked());
}

TEST_F(DirectorTest, AFadeInterruptedByAnotherEndsEveryScenePassedThrough) {
    director()->runWithScene(probeScene("a", &journal));
    director()->replaceScene(TransitionFade::create(0.5f, probeScene("b", &journal)));
    // The takeover and 15 frames bring the swap, so after 20 frames b has entered but the first
    // fade is still the running scene. The second fade therefore has to end both the unfinished
    // transition and b inside it.
    frames(20); // the first fade has swapped to b
    director()->replaceScene(TransitionFade::create(0.5f, probeScene("c", &journal)));
    frames(60);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:enter", "a:exit", "b:enter", "b:exit", "c:enter"}));
    // The names belong to the probes, not to the scenes, so the running scene is recognised by its
    // first child.
    EXPECT_EQ(director()->getRunningScene()->getChildren().front()->getName(), "c");
    // The interrupted fade never reached its own end, so its hold on input has to be released by
    // its exit.
    EXPECT_FALSE(director()->getEventDispatcher()->isInputBlocked());
}

TEST_F(DirectorTest, AFadeNeedsASceneToSwitchTo) {
    testsupport::LogCapture log;
    EXPECT_EQ(TransitionFade::create(0.5f, nullptr), nullptr);
    EXPECT_TRUE(log.contains("no scene"));
}

TEST_F(DirectorTest, AnimationIntervalIsTheFrameDt) {
    ProbeNode* probe = nullptr;
    director()->runWithScene(probeScene("s", nullptr, &probe));
    probe->scheduleUpdate();
    director()->setAnimationInterval(1.0 / 30.0);
    testsupport::LogCapture log;
    // A zero interval is refused and the 1/30 s set just before stays in force, which is the dt
    // the probe then sees.
    director()->setAnimationInterval(0.0);
    frames(1);
    EXPECT_FLOAT_EQ(probe->lastDt, 1.0f / 30.0f);
    EXPECT_TRUE(log.contains("ignored"));
}

TEST_F(DirectorTest, ResetLeavesACleanDirector) {
    ProbeNode* probe = nullptr;
    director()->runWithScene(probeScene("s", &journal, &probe));
    // From here the test leaves something behind in each part that the reset has to empty: an
    // update, an action, a listener, a time scale, a design size, a pending scene and a queued
    // job.
    probe->scheduleUpdate();
    probe->runAction(DelayTime::create(10.0f));
    director()->getEventDispatcher()->addCustomEventListener("e", [](EventCustom*) {});
    director()->getScheduler()->setTimeScale(0.1f);
    director()->setDesignResolutionSize(1200, 900);
    int queued = 0;
    MainThreadQueue::instance().post([&] { ++queued; });
    frames(1);
    EXPECT_EQ(queued, 1);
    director()->replaceScene(Scene::create()); // pending, never shown
    // Posted after the frame, so it is still waiting at the reset. The reset must drop it rather
    // than run it: the queue drains nothing afterwards and the counter stays at 1.
    MainThreadQueue::instance().post([&] { ++queued; });

    director()->reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"s:enter", "s:update", "s:exit"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    EXPECT_EQ(director()->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_EQ(director()->getWinSize(), Size(1280, 720));
    EXPECT_EQ(MainThreadQueue::instance().drain(), 0u);
    EXPECT_EQ(queued, 1);
    // The action manager still runs after a reset.
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    // 0.05 s is three frames of 1/60 s. The action finishes only if the scheduler still drives the
    // action manager, so a reset that cleared that link for good would leave it running.
    node->runAction(DelayTime::create(0.05f));
    frames(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
