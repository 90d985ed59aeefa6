/*
 * Checks that a CheckBox flips when tapped, reports the change to its listener and draws the right
 * background and mark. The fixture places one box in a running scene and records selection changes
 * and touch phases in two separate lists. Tests then either tap it with a simulated finger or set
 * its state directly and compare the drawn textures.
 */
#include "engine/ui/CheckBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprites/Sprite.h"
#include "support/Finger.h"
#include "support/SceneFixture.h"

namespace {

using engine::ui::CheckBox;
using testsupport::Finger;

class CheckBoxTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene = runScene();
        background = addFrame("volume_normal_off.png", 80, 80, {10, 0, 0, 255});
        backgroundPressed = addFrame("volume_pressed_off.png", 80, 80, {20, 0, 0, 255});
        mark = addFrame("volume_normal_on.png", 80, 80, {30, 0, 0, 255});
        backgroundDisabled = addFrame("volume_pressed_on.png", 80, 80, {40, 0, 0, 255});
        // The arguments are the background, its pressed version, the mark, the dimmed background
        // and the dimmed mark. The last repeats the normal mark's picture, so a selected box is
        // expected to draw the same mark texture whether bright or dimmed.
        box = CheckBox::create("volume_normal_off.png", "volume_pressed_off.png",
                               "volume_normal_on.png", "volume_pressed_on.png",
                               "volume_normal_on.png");
        box->setPosition(200, 200);
        scene->addChild(box);
        box->addEventListener([this](engine::Ref*, CheckBox::EventType type) {
            changes.push_back(type == CheckBox::EventType::SELECTED ? "selected" : "unselected");
        });
        journalTouches(box, journal);
        frames(1);
    }

    // Taps the centre of the box. The temporary finger lives for this one tap, so no touch state
    // carries over to the next.
    static void tap() { Finger().tap(200, 200); }

    engine::Texture2D* background = nullptr;
    engine::Texture2D* backgroundPressed = nullptr;
    engine::Texture2D* mark = nullptr;
    engine::Texture2D* backgroundDisabled = nullptr;
    CheckBox* box = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> journal;
    engine::Scene* scene = nullptr;
};

TEST_F(CheckBoxTest, EachTapFlipsTheSelectionAndReportsItAfterTheRelease) {
    EXPECT_EQ(box->getContentSize(), engine::Size(80, 80));
    tap();
    EXPECT_TRUE(box->isSelected());
    tap();
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(changes, (std::vector<std::string>{"selected", "unselected"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"began", "ended", "began", "ended"}));
}

TEST_F(CheckBoxTest, SetSelectedIsSilentAndACancelledPressChangesNothing) {
    box->setSelected(true);
    EXPECT_TRUE(changes.empty());
    Finger finger;
    finger.down(200, 200);
    // The 80 x 80 box reaches from 160 to 240 on both axes, so (400, 400) is well outside and the
    // release cancels the press.
    finger.move(400, 400);
    finger.up();
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(changes.empty());
    box->setEnabled(false);
    // A disabled box ignores the tap, so the selection set in code stays.
    tap();
    EXPECT_TRUE(box->isSelected());
}

// Each row sets all three states on the same box, so nothing is left over from the row before. The
// background depends on press and brightness, the mark on selection alone.
TEST_F(CheckBoxTest, PicturesFollowSelectionPressAndDimming) {
    struct Case {
        bool selected;
        bool pressed;
        bool bright;
        engine::Texture2D* background;
        engine::Texture2D* mark; // null: no mark
    };
    const std::vector<Case> cases = {
        {false, false, true, background, nullptr},
        {false, true, true, backgroundPressed, nullptr},
        {true, false, true, background, mark},
        {true, true, true, backgroundPressed, mark},
        {false, false, false, backgroundDisabled, nullptr},
        {true, false, false, backgroundDisabled, mark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << c.pressed << c.bright);
        box->setSelected(c.selected);
        box->setHighlighted(c.pressed);
        box->setBright(c.bright);
        // The order matters: the background is drawn first and the mark on top of it.
        std::vector<engine::RenderDevice::Handle> expected = {c.background->getName()};
        if (c.mark != nullptr) {
            expected.push_back(c.mark->getName());
        }
        EXPECT_EQ(drawnTextures(), expected);
    }
}

TEST_F(CheckBoxTest, TheChangeCallbackMayRemoveTheBox) {
    // The listener takes the box out of the scene while the box is still reporting its change, so
    // the tap must finish on a box without a parent.
    box->addEventListener([this](engine::Ref*, CheckBox::EventType) { box->removeFromParent(); });
    tap();
    EXPECT_EQ(box->getParent(), nullptr);
}

} // namespace
