// What the boulder's distance to the hero sounds and shows, and the boulder taking over a hero
// body on a real world's flat ground, over the silent audio backend with the game's sounds.
#include "stage/StoneWarning.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "StoneFixture.h"
#include "audio/AudioSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/storage/KeyValueStore.h"
#include "engine/render/sprites/Sprite.h"
#include "progression/Prefs.h"

namespace stonetest {
namespace {

using tavelorn::AudioSystem;
using tavelorn::StoneWarning;

// The same string serves as the file name to copy in SetUp and as the key that playing() looks up,
// so it has to carry the extension.
const std::string close_loop = "stoneClose" + AudioSystem::extension;
const std::string takes_over = "stoneTakesOver" + AudioSystem::extension;

// Wires a StoneWarning to an AudioSystem on the silent backend, so a test can drive distances by
// hand and read back which effects are playing.
class StoneWarningTest : public StoneFixture {
protected:
    // The order matters: the base fixture comes first because folder() is used below, and the
    // backend is switched and both sounds copied before AudioSystem is built.
    void SetUp() override {
        StoneFixture::SetUp();
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Silent);
        for (const std::string& name : {close_loop, takes_over}) {
            std::filesystem::copy_file(std::string(TAVELORN_ASSET_DIR) + "/audio_android/" + name,
                                       folder().file(name));
        }
        store_ = std::make_unique<engine::KeyValueStore>(folder().file("prefs.db"));
        prefs_ = std::make_unique<tavelorn::Prefs>(*store_);
        audio_ = std::make_unique<AudioSystem>(*prefs_);
        audio_->setHeroLevelSource([] { return 1; });
        warning_ = std::make_unique<StoneWarning>(*audio_);
    }

    // Releases in the reverse of SetUp, since each object was built from the one before it. The
    // backend is a static setting that outlives the test, so it goes back to Sdl once the engine
    // has ended.
    void TearDown() override {
        warning_.reset();
        audio_.reset();
        engine::AudioEngine::end();
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Sdl);
        prefs_.reset();
        store_.reset();
        StoneFixture::TearDown();
    }

    // True for a count of exactly one, so an effect counted twice would fail the check as well.
    bool playing(const std::string& name) const {
        return audio_->getPlayingEffects().count(name) == 1;
    }

    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<tavelorn::Prefs> prefs_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<StoneWarning> warning_;
};

TEST_F(StoneWarningTest, TheWarningAndItsLoopFollowTheDistance) {
    struct Step {
        int distance;
        bool runStarted;
        bool shown, shaking, loop;
    };
    // One StoneWarning lives through all the rows, so each result depends on those before it. The
    // warning appears below 30 and goes only at 60: 45 is hidden at the start, yet 59 is still
    // shown after a close pass. Shaking and the loop end at 30 already, and the loop also needs
    // the run to have started, as the two rows at 29 show.
    const std::vector<Step> steps = {
        {45, true, false, false, false}, {29, false, true, true, false},
        {29, true, true, true, true},    {10, true, true, true, true},
        {30, true, true, false, false},  {59, true, true, false, false},
        {60, true, false, false, false}, {10, true, true, true, true},
        {70, true, false, false, false}, // thrown clear in one frame: the loop stops too
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i << ": " << s.distance);
        warning_->update(s.distance, s.runStarted);
        EXPECT_EQ(warning_->isShown(), s.shown);
        EXPECT_EQ(warning_->isShaking(), s.shaking);
        EXPECT_EQ(playing(close_loop), s.loop);
        // Steps 2 and 3 are both close and both expect 1, so a second close frame must not start
        // another loop on top of the first.
        EXPECT_EQ(engine::AudioEngine::getPlayCount(), s.loop ? 1 : 0);
    }
}

TEST_F(StoneWarningTest, TheCameraShakesOnlyOnceTheBoulderHasBeenFarAway) {
    struct Step {
        int distance;
        bool shakes;
    };
    // Only shakesCamera is called here, so it keeps its own memory of the distance. The first 10
    // gives no shake, 29 after 31 does, and 5 still does after a return to 30.
    const std::vector<Step> steps = {{10, false}, {30, false}, {31, false},
                                     {29, true},  {30, false}, {5, true}};
    for (const Step& s : steps) {
        EXPECT_EQ(warning_->shakesCamera(s.distance), s.shakes) << s.distance;
    }
}

// A hero body on the ground 40 units ahead (or held high in the air there) and the boulder
// rolling at its base speed: the loop starts when it comes within 30, and it takes the hero
// over once its trail covers him, or once it is 20 past a hero above the ribbon.
TEST_F(StoneWarningTest, TheBoulderTakesOverAHeroBodyItCatchesUpWith) {
    struct Case {
        const char* name;
        float heroY;
        float passedBy; // how far the boulder is past the hero when it takes over
    };
    const std::vector<Case> cases = {{"on the ground", 0.5f, 0.0f}, {"high above", 30.0f, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b2World world(b2Vec2(0.0f, -20.0f));
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(-100.0f, 0.0f), b2Vec2(300.0f, 0.0f));
        ground->CreateFixture(&edge, 0.0f);
        b2BodyDef heroDef;
        // A kinematic body ignores gravity and hangs at 30, while the dynamic one, a circle of
        // radius 0.5 at y 0.5, rests on the edge at y 0.
        heroDef.type = c.heroY > 1.0f ? b2_kinematicBody : b2_dynamicBody;
        heroDef.position.Set(40.0f, c.heroY);
        b2Body* hero = world.CreateBody(&heroDef);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        hero->CreateFixture(&circle, 1.0f);

        // Each case needs a boulder without the trail and position left by the last one.
        stone_->removeFromParent();
        stone_ = tavelorn::StoneHandler::create(nullptr, state_);
        scene_->addChild(stone_);
        layFlatGround();
        // Silences the takeover sound of the previous case, which would otherwise fail the check
        // that nothing is heard before the hero is caught.
        audio_->stop();
        roll(13.5f);
        bool closeHeard = false;
        bool overtaken = false;
        // 600 steps are ten simulated seconds. The limit keeps a boulder that never arrives from
        // looping forever, and the assertion after the loop reports it.
        for (int frame = 0; frame < 600 && !overtaken; ++frame) {
            world.Step(1.0f / 60.0f, 8, 6);
            frames(1);
            const engine::Vec2 at(hero->GetPosition().x, hero->GetPosition().y);
            const int distance = stone_->distanceTo(at);
            warning_->update(distance, true);
            if (!closeHeard && distance < 30) {
                closeHeard = true;
                EXPECT_TRUE(playing(close_loop));
            }
            // The loop ends on the first true, so the positions read below are those of the
            // takeover frame.
            overtaken = warning_->checkOvertake(*stone_, at);
            if (!overtaken) {
                EXPECT_FALSE(playing(takes_over)) << frame;
            }
        }
        ASSERT_TRUE(overtaken);
        EXPECT_TRUE(closeHeard);
        EXPECT_TRUE(playing(takes_over));
        EXPECT_NEAR(hero->GetPosition().y, c.heroY, 0.05f);
        const float past = stone_->getStone()->getPositionX() - hero->GetPosition().x;
        // The two bounds pin the moment: between 0 and 0.5 past the hero on the ground, between 20
        // and 20.5 for the one held high.
        EXPECT_GT(past, c.passedBy);
        EXPECT_LT(past, c.passedBy + 0.5f);
        // Once a run: asking again plays nothing more.
        EXPECT_TRUE(
            warning_->checkOvertake(*stone_, {hero->GetPosition().x, hero->GetPosition().y}));
        EXPECT_EQ(audio_->getPlayingEffects().count(takes_over), 1u);
    }
}

TEST_F(StoneWarningTest, AHeroClearAheadOrNotYetCaughtIsNotTakenOver) {
    stone_->setStartingPosition({0.0f, 0.0f});
    const float sx = stone_->getStone()->getPositionX();
    const float w = stone_size;
    struct Case {
        engine::Vec2 hero;
        bool overtaken;
    };
    // Offsets are taken from the boulder's centre, which has been placed but not rolled, so only
    // the rule of 20 units behind can apply. The rows that take over come last, so the earlier
    // ones are asked before any takeover has happened.
    const std::vector<Case> cases = {
        {{sx + w / 2.0f, 0.5f}, false},        // level with its front: clear
        {{sx + w / 2.0f + 5.0f, 0.5f}, false}, // ahead
        {{sx - 10.0f, 0.5f}, false},           // behind, but no trail yet
        {{sx - 19.5f, 0.5f}, false},           // not quite 20 behind
        {{sx - 20.5f, 0.5f}, true},            // more than 20 behind
        {{sx - 20.5f, 200.0f}, true},          // however high
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stone_->overtakes(c.hero), c.overtaken) << c.hero.x - sx << ", " << c.hero.y;
        EXPECT_EQ(warning_->checkOvertake(*stone_, c.hero), c.overtaken);
    }
}

TEST_F(StoneWarningTest, DistanceIsTheStraightLineTruncated) {
    stone_->setStartingPosition({0.0f, 0.0f});
    const engine::Vec2 s = stone_->getStone()->getPosition();
    struct Case {
        engine::Vec2 offset;
        int distance;
    };
    // The offsets of 3 and 4 give 5 in either direction. 29.9 must give 29: rounded to 30 it would
    // no longer count as closer than 30.
    for (const Case& c : {Case{{3.0f, 4.0f}, 5}, Case{{-3.0f, -4.0f}, 5}, Case{{29.9f, 0.0f}, 29},
                          Case{{0.0f, 0.0f}, 0}}) {
        EXPECT_EQ(stone_->distanceTo(s + c.offset), c.distance) << c.offset.x << ", " << c.offset.y;
    }
}

} // namespace
} // namespace stonetest
