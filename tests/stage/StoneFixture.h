#pragma once

#include <memory>
#include <string>

#include "app/events/GameEventBus.h"
#include "app/events/GameResumedEvent.h"
#include "engine/base/scene/Scene.h"
#include "modules/Entity.h"
#include "modules/VectorComponent.h"
#include "rules/GameState.h"
#include "stage/StoneHandler.h"
#include "support/SceneFixture.h"

namespace stonetest {

/// A boulder of a fresh run state (base speed 13.5, +0.5 a crash) in a running scene, with its
/// picture, ribbon texture and dust file in the test's folder. The stone picture is 256 pixels
/// square, so the boulder is 7.68 units across.
class StoneFixture : public testsupport::SceneFixture {
protected:
    static constexpr float stone_size = 256.0f * tavelorn::StoneHandler::stone_scale;

    void SetUp() override {
        SceneFixture::SetUp();
        addFrame("obsidian_stone.png", 256, 256);
        folder().write("stone_trail.png", solidPng(8, 8, {255, 255, 255, 255}));
        folder().write("stone_rumble.plist", rumbleFile());
        scene_ = runScene();
        state_ = std::make_shared<tavelorn::GameState>();
        stone_ = tavelorn::StoneHandler::create(nullptr, state_);
        ASSERT_NE(stone_, nullptr);
        scene_->addChild(stone_);
    }

    /// A segment whose outline is flat at height y, one sample every 0.5 units from x0.
    static std::shared_ptr<copperleaf::modules::Entity> flatSegment(float x0, int samples,
                                                                    float y = 0.0f) {
        auto entity = std::make_shared<copperleaf::modules::Entity>();
        entity->vector = std::make_shared<copperleaf::modules::VectorComponent>();
        for (int i = 0; i < samples; ++i) {
            entity->vector->outline.push_back({x0 + 0.5f * static_cast<float>(i), y});
        }
        return entity;
    }

    /// Ground from x -20 to 230 at y 0, the boulder put at the start for a hero at the origin.
    void layFlatGround() {
        stone_->push(flatSegment(-20.0f, 250));
        stone_->push(flatSegment(105.0f, 250));
        stone_->setStartingPosition({0.0f, 0.0f});
    }

    /// Running without the start's delay and ramp.
    void roll(float speed) {
        tavelorn::events::postGameEvent(tavelorn::events::GameResumedEvent());
        stone_->setSpeed(speed);
    }

    static std::string rumbleFile() {
        auto real = [](const std::string& key, double value) {
            return "<key>" + key + "</key><real>" + std::to_string(value) + "</real>\n";
        };
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
               real("maxParticles", 20) + real("duration", -1) + real("particleLifespan", 1) +
               real("startParticleSize", 10) + real("finishParticleSize", -1) + real("speed", 40) +
               real("startColorAlpha", 1) + real("finishColorAlpha", 1) +
               real("blendFuncSource", 770) + real("blendFuncDestination", 771) +
               "<key>textureFileName</key><string>stone_trail.png</string>\n</dict>\n</plist>\n";
    }

    engine::Scene* scene_ = nullptr;
    std::shared_ptr<tavelorn::GameState> state_;
    tavelorn::StoneHandler* stone_ = nullptr;
};

} // namespace stonetest
