#pragma once

#include <string>
#include <vector>

#include "app/events/EventDelegate.h"
#include "app/events/GameEventBus.h"
#include "app/events/ScoreEvent.h"
#include "app/events/SlowMotionEvent.h"
#include "app/scenes/AbstractScene.h"
#include "app/shared/HudDelegate.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "progression/Prefs.h"
#include "support/GameSceneFixture.h"
#include "ui/HudLayer.h"

namespace tavelorn::testing {

/// The gameplay layer as the HUD sees it: the calls it gets and the numbers it gives.
class RecordingDelegate : public HudDelegate {
public:
    void jump() override { calls.push_back("jump"); }
    void slide() override { calls.push_back("slide"); }
    void sprint() override { calls.push_back("sprint"); }
    void rotate(bool pressed) override { calls.push_back(pressed ? "press" : "release"); }
    void doubleJump() override { calls.push_back("double jump"); }
    int distance() override { return metres; }
    int stoneDistance() override { return stone; }
    int getAdrenaline() override { return adrenaline; }

    std::vector<std::string> calls;
    int metres = 0;
    int stone = 100;
    int adrenaline = 0;
};

/// Every game event posted while it lives, by code, with the payloads the HUD tests read.
class EventLog : public EventDelegate {
public:
    EventLog() : listener_(events::subscribeGameEvents(this)) {}
    ~EventLog() override { events::unsubscribeGameEvents(listener_); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void onEventReceived(engine::EventCustom* event) override {
        const events::BaseEvent* base = events::gameEventOf(event);
        if (base == nullptr) {
            return;
        }
        codes.push_back(base->getType());
        if (const auto* score = events::eventAs<events::ScoreEvent>(event)) {
            scores.push_back(score->score);
        }
        if (const auto* slow = events::eventAs<events::SlowMotionEvent>(event)) {
            slowMotion.push_back(slow->enabled);
        }
    }
    int count(int code) const {
        int n = 0;
        for (const int c : codes) {
            n += c == code ? 1 : 0;
        }
        return n;
    }

    std::vector<int> codes;
    std::vector<int> scores;
    std::vector<bool> slowMotion;

private:
    engine::EventListenerCustom* listener_;
};

/// A HUD in a running scene on the game's sheets, before the run has started, with a scene
/// factory that records where showScene was asked to go.
class HudFixture : public testsupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The coin model stays in the engine's model cache for the process.
        allowCachedObjects();
        loadMenuSheets();
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("gameplay_sheets_0.plist");
        AbstractScene::setSceneFactory([this](AbstractScene::SceneType type) {
            shown.push_back(type);
            return engine::Scene::create();
        });
        HudLayer::setPauseCount(0);
    }
    void TearDown() override {
        hud = nullptr;
        AbstractScene::setSceneFactory(nullptr);
        Prefs::instance().setShowTutorial(false);
        GameSceneFixture::TearDown();
    }

    HudLayer* makeHud(bool tutorial = false) {
        Prefs::instance().setShowTutorial(tutorial);
        hud = HudLayer::create(&delegate);
        EXPECT_NE(hud, nullptr);
        if (hud != nullptr) {
            runScene()->addChild(hud);
        }
        frames(1);
        return hud;
    }

    /// Seconds of frames of 1/60 s.
    static void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }

    RecordingDelegate delegate;
    HudLayer* hud = nullptr;
    std::vector<AbstractScene::SceneType> shown;
};

} // namespace tavelorn::testing
