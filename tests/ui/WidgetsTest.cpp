// The shared widgets on the game's own sheets and font, driven by fingers as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shared/Colors.h"
#include "app/shared/Constants.h"
#include "audio/AudioSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/shapes/DrawNode.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "support/Finger.h"
#include "support/GameSceneFixture.h"
#include "ui/ImageText.h"
#include "ui/SceneChrome.h"
#include "ui/StrikeThroughLabel.h"
#include "ui/UiUtils.h"

namespace tavelorn {
namespace {

using engine::AudioEngine;

// Gives each test a live scene to hang its widgets on, with the menu sheets loaded and sound on.
// The tests build fresh widgets for themselves and share only scene_.
class WidgetsTest : public testsupport::GameSceneFixture {
protected:
    // The base set-up runs first, and the sheets are loaded before a test asks for frames such as
    // button_normal.png.
    void SetUp() override {
        GameSceneFixture::SetUp();
        loadMenuSheets();
        AudioSystem* audio = AudioSystem::instance();
        // The press test expects a click count of 0 in most of its cases; with sound off that
        // would hold for the wrong reason.
        audio->enableSound(true);
        audio->enableEffects(true);
        scene_ = runScene();
    }

    engine::Scene* scene_ = nullptr;
};

engine::Color3B color3(const ColorBytes3& color) {
    return engine::Color3B(color.r, color.g, color.b);
}

// Each case replays its steps on a new button and then checks title colour, clicks and actions
// together. Only a lift over the button may count; a cancelled touch or one that slid off restores
// the colour and does nothing else.
TEST_F(WidgetsTest, PressColouringFollowsTheFinger) {
    enum class Step { Down, MoveInside, MoveOutside, Up, Cancel };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        ColorBytes3 title;
        int clicks;
        int actions;
    };
    const Case cases[] = {
        {"press", {Step::Down}, light_brown_color, 0, 0},
        {"press and move", {Step::Down, Step::MoveInside}, light_brown_color, 0, 0},
        {"release", {Step::Down, Step::Up}, dark_brown_color, 1, 1},
        {"cancel", {Step::Down, Step::Cancel}, dark_brown_color, 0, 0},
        {"slide off, then lift", {Step::Down, Step::MoveOutside, Step::Up}, dark_brown_color, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The release case ends with a play count of 1 and the cancel case after it expects 0, so
        // every case starts from a stopped engine.
        AudioEngine::stopAll();
        auto* button =
            UiUtils::createButtonState("button_normal.png", "button_pressed.png", "play", 70);
        ASSERT_NE(button, nullptr);
        button->setPosition(engine::Vec2(640, 360));
        scene_->addChild(button);
        // The callback holds a reference to this local, so the button leaves the scene in the same
        // pass of the loop.
        int actions = 0;
        SceneChrome::onRelease(button, [&actions] { ++actions; });
        frames(1);

        // Moves are measured in button widths, so they fit whatever size the button gets. For a
        // button 200 wide centred on 640 the edge is at 740: a quarter gives 690, inside, and a
        // full width gives 840, outside.
        const float width = button->getContentSize().width;
        testsupport::Finger finger;
        for (Step step : c.steps) {
            switch (step) {
            case Step::Down:
                finger.down(640, 360);
                break;
            case Step::MoveInside:
                finger.move(640 + width / 4, 360);
                break;
            case Step::MoveOutside:
                finger.move(640 + width, 360);
                break;
            case Step::Up:
                finger.up();
                break;
            case Step::Cancel:
                finger.cancel();
                break;
            }
        }
        EXPECT_EQ(button->getTitleColor(), color3(c.title));
        EXPECT_EQ(AudioEngine::getPlayCount(), c.clicks);
        EXPECT_EQ(actions, c.actions);
        // The next case puts its button on the same spot, and its finger must not meet this one.
        button->removeFromParent();
    }
}

TEST_F(WidgetsTest, ImageTextIsAsWideAsPictureAndText) {
    auto* widget = ImageText::create("checkbox_normal.png", "", 40);
    ASSERT_NE(widget, nullptr);
    scene_->addChild(widget);
    // Taken while the text is still empty, as the fixed part of every width expected below.
    const engine::Size picture = widget->getImage()->getContentSize();
    ASSERT_GT(picture.width, 0.0f);

    struct Case {
        const char* text;
        bool counted;
    };
    // The last case clears a text again: the widget must shrink back to the picture.
    const Case cases[] = {{"", false}, {"1250", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        widget->setText(c.text);
        // For an empty text the expected width is a plain 0, not the label's own size, so a label
        // that kept its old width would fail the last case.
        const float words = c.counted ? widget->getText()->getContentSize().width : 0.0f;
        if (c.counted) {
            ASSERT_GT(words, 0.0f);
        }
        EXPECT_FLOAT_EQ(widget->getContentSize().width, picture.width + words);
        EXPECT_FLOAT_EQ(widget->getContentSize().height, picture.height);
    }
}

// The line's left and right ends, or nothing when none is drawn.
std::vector<float> lineEnds(const StrikeThroughLabel* label) {
    // The line may be made of several vertices, so its ends are taken as the smallest and largest
    // x among them.
    const auto& vertices = label->getLine()->getVertices();
    if (vertices.empty()) {
        // With no vertices minmax_element returns the end iterator twice, which must not be
        // dereferenced below.
        return {};
    }
    auto [low, high] =
        std::minmax_element(vertices.begin(), vertices.end(), [](const auto& a, const auto& b) {
            return a.position.x < b.position.x;
        });
    return {low->position.x, high->position.x};
}

TEST_F(WidgetsTest, StrikethroughGrowsToTheLabelWidthAndClears) {
    struct Case {
        const char* name;
        int framesOn; // frames between switching on and off; -1 leaves it on
        bool spansWidth;
    };
    const Case cases[] = {
        {"on for 0.6 s", -1, true},
        {"off when grown", 40, false},
        // The growth must stop with the switch, not draw the line back after it.
        {"off while growing", 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = StrikeThroughLabel::createWithTTFFont(ttf_font_name, "collect 50 thunders");
        ASSERT_NE(label, nullptr);
        scene_->addChild(label);
        const float width = label->getLabel()->getContentSize().width;
        // The inner label is taken to be centred on its position: at x 0 and 300 wide, the line
        // should run from -150 to 150.
        const float left = label->getLabel()->getPositionX() - width / 2;
        ASSERT_GT(width, 0.0f);

        label->enableStrikethrough(true);
        if (c.framesOn >= 0) {
            frames(c.framesOn);
            label->enableStrikethrough(false);
        }
        // The wait also follows a switch-off. In the 10-frame case the line is about 10/36 grown
        // by then, and growth that carried on would have time to show.
        frames(40); // 0.6 s is 36 frames
        const std::vector<float> ends = lineEnds(label);
        if (c.spansWidth) {
            ASSERT_EQ(ends.size(), 2u);
            EXPECT_NEAR(ends[0], left, 0.01f);
            EXPECT_NEAR(ends[1], left + width, 0.01f);
        } else {
            EXPECT_TRUE(ends.empty());
        }
        label->removeFromParent();
    }
}

} // namespace
} // namespace tavelorn
