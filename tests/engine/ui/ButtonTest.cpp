/*
 * Drives a Button with a simulated finger and checks what the player would notice: the touch
 * phases reported, the clicks counted and the textures drawn. The fixture starts a scene and
 * registers one picture per look. Its helper places a button at a known spot and connects it to a
 * shared journal and click counter, which tests clear when they run several cases on them. A
 * second helper puts a counting listener behind the widgets, so a test can tell a touch the button
 * kept from one it let through. Later tests cover overlap, removal during a callback, lost
 * touches, titles and missing files.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Layout.h"
#include "support/Finger.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using engine::ui::Button;
using engine::ui::Widget;
using testsupport::Finger;

class ButtonTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene = runScene();
        // The three pictures share one size but have their own textures, so comparing the drawn
        // handle with these pointers tells which look is on screen.
        normalTexture = addFrame("play_normal.png", 100, 60, {200, 0, 0, 255});
        pressedTexture = addFrame("play_pressed.png", 100, 60, {0, 200, 0, 255});
        disabledTexture = addFrame("play_disabled.png", 100, 60, {0, 0, 200, 255});
    }

    // A button of 100 x 60 centred at (300, 200): it covers x 250..350, y 170..230.
    Button* addButton(engine::Node* parent = nullptr) {
        Button* button = Button::create("play_normal.png", "play_pressed.png", "play_disabled.png");
        button->setPosition(300, 200);
        (parent != nullptr ? parent : scene)->addChild(button);
        // Touch phases and clicks are recorded separately, because a press can produce phases
        // without ending in a click.
        journalTouches(button, journal);
        // The counter belongs to the fixture, so buttons made by this helper within one test add
        // to the same total.
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        return button;
    }

    // A fixed-priority listener behind every widget that notes the touches reaching it.
    void listenBehind() {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Counting happens in the began phase, so a touch that gets this far adds one, however it
        // ends.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++reachedBehind;
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 10);
    }

    engine::Texture2D* normalTexture = nullptr;
    engine::Texture2D* pressedTexture = nullptr;
    engine::Texture2D* disabledTexture = nullptr;
    std::vector<std::string> journal;
    int clicks = 0;
    int reachedBehind = 0;
    engine::Scene* scene = nullptr;
};

// One row of the gesture table: the finger movements to play, then the exact phases and the number
// of clicks they must produce.
struct Gesture {
    const char* name;
    std::function<void(Finger&)> play;
    std::vector<std::string> events;
    int clicks;
};

// The rows run on one button in turn, so a press left open by one gesture would show up in the
// next. The edges to keep in mind are x 250 to 350 and y 170 to 230.
TEST_F(ButtonTest, TouchPhasesAndClicksFollowTheFinger) {
    const std::vector<Gesture> gestures = {
        {"tap inside",
         [](Finger& f) {
             f.down(300, 200);
             f.up();
         },
         {"began", "ended"},
         1},
        {"slide within the button",
         [](Finger& f) {
             // Both points lie inside the button, so the move is reported but the press stays
             // valid and the release clicks.
             f.down(260, 180);
             f.move(340, 220);
             f.up();
         },
         {"began", "moved", "ended"},
         1},
        {"release outside",
         [](Finger& f) {
             f.down(300, 200);
             // x 400 is 50 past the right edge. The move is still reported, since the touch
             // belongs to the button once it began there, but releasing here ends it as canceled.
             f.move(400, 200);
             f.up();
         },
         {"began", "moved", "canceled"},
         0},
        {"out and back in",
         [](Finger& f) {
             f.down(300, 200);
             f.move(400, 200);
             // Where the finger lifts decides the outcome: (320, 210) is inside again, so having
             // been outside in between does not cost the click.
             f.move(320, 210);
             f.up();
         },
         {"began", "moved", "moved", "ended"},
         1},
        {"cancelled by the system",
         [](Finger& f) {
             f.down(300, 200);
             // The finger is still over the button, yet a system cancel must not count as a click.
             f.cancel();
         },
         {"began", "canceled"},
         0},
        {"begins outside",
         [](Finger& f) {
             // x 249 is one unit left of the edge, so the button never claims this touch. Sliding
             // onto it afterwards therefore reports nothing.
             f.down(249, 200);
             f.move(300, 200);
             f.up();
         },
         {},
         0},
        {"edges count as inside",
         [](Finger& f) {
             // This is the exact top-right corner, the largest x and y that still belong to the
             // button.
             f.down(350, 230);
             f.up();
         },
         {"began", "ended"},
         1},
    };
    addButton();
    frames(1);
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        // Journal and counter are cleared for each row, because the expected values describe a
        // single gesture.
        journal.clear();
        clicks = 0;
        Finger finger;
        gesture.play(finger);
        EXPECT_EQ(journal, gesture.events);
        EXPECT_EQ(clicks, gesture.clicks);
    }
}

TEST_F(ButtonTest, PressedPictureShowsWhileTheFingerIsOverTheButton) {
    Button* button = addButton();
    EXPECT_EQ(button->getContentSize(), engine::Size(100, 60));
    // Comparing the whole list also proves that just one picture is drawn, not one look on top of
    // another.
    EXPECT_EQ(drawnTextures(), std::vector<engine::RenderDevice::Handle>{normalTexture->getName()});
    Finger finger;
    finger.down(300, 200);
    EXPECT_EQ(button->getShownLook(), Button::Look::PRESSED);
    EXPECT_EQ(drawnTextures(),
              std::vector<engine::RenderDevice::Handle>{pressedTexture->getName()});
    // Leaving the button restores the normal picture while the finger is still down, and coming
    // back shows the pressed one again without a new touch.
    finger.move(500, 200);
    EXPECT_EQ(drawnTextures(), std::vector<engine::RenderDevice::Handle>{normalTexture->getName()});
    finger.move(300, 200);
    EXPECT_EQ(button->getShownLook(), Button::Look::PRESSED);
    finger.up();
    EXPECT_EQ(drawnTextures(), std::vector<engine::RenderDevice::Handle>{normalTexture->getName()});
}

TEST_F(ButtonTest, DimmedShowsTheDisabledPictureOrElseTheNormalOne) {
    Button* button = addButton();
    button->setBright(false);
    EXPECT_EQ(drawnTextures(),
              std::vector<engine::RenderDevice::Handle>{disabledTexture->getName()});

    // This button has only a normal picture, so the dimmed and pressed looks both have to fall
    // back to it.
    Button* plain = Button::create("play_normal.png");
    plain->setPosition(600, 200);
    scene->addChild(plain);
    plain->setBright(false);
    EXPECT_EQ(plain->getShownLook(), Button::Look::NORMAL);
    // Brightness is restored first, so that the next check depends on the absent pressed picture
    // alone.
    plain->setBright(true);
    Finger finger;
    finger.down(600, 200);
    // No pressed picture: the normal one stays.
    EXPECT_EQ(plain->getShownLook(), Button::Look::NORMAL);
    // The pressed state is kept apart from the look: the button is highlighted although its
    // picture has not changed.
    EXPECT_TRUE(plain->isHighlighted());
}

// One way of making a button refuse touches. The change receives the parent as well, because some
// rows switch off the parent and leave the button itself alone.
struct Refusal {
    const char* name;
    std::function<void(Button*, engine::ui::Layout*)> apply;
};

TEST_F(ButtonTest, WidgetsThatMayNotTakeTouchesLetThemThrough) {
    const std::vector<Refusal> refusals = {
        {"disabled", [](Button* b, engine::ui::Layout*) { b->setEnabled(false); }},
        {"touch off", [](Button* b, engine::ui::Layout*) { b->setTouchEnabled(false); }},
        {"hidden", [](Button* b, engine::ui::Layout*) { b->setVisible(false); }},
        {"parent hidden", [](Button*, engine::ui::Layout* p) { p->setVisible(false); }},
        {"parent disabled", [](Button*, engine::ui::Layout* p) { p->setEnabled(false); }},
        {"paused", [](Button* b, engine::ui::Layout*) { b->pause(); }},
    };
    listenBehind();
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        auto* parent = engine::ui::Layout::create();
        scene->addChild(parent);
        Button* button = addButton(parent);
        frames(1);
        // The change comes after the frame and right before the touch, so it has to take effect
        // without another frame in between.
        refusal.apply(button, parent);
        journal.clear();
        reachedBehind = 0;
        Finger finger;
        finger.down(300, 200);
        finger.up();
        EXPECT_TRUE(journal.empty());
        // The click counter is not reset per row, since no row may add to it.
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(reachedBehind, 1);
        // The rows share one scene and one spot, so this pair has to go before the next is added
        // there.
        parent->removeFromParent();
    }
}

TEST_F(ButtonTest, SwallowedTouchesStopAtTheButtonUnlessItPassesThemOn) {
    listenBehind();
    Button* button = addButton();
    frames(1);
    Finger finger;
    finger.down(300, 200);
    finger.up();
    // The button swallows touches by default, so the listener behind it has seen nothing although
    // the click was counted.
    EXPECT_EQ(reachedBehind, 0);
    EXPECT_EQ(clicks, 1);

    button->setSwallowTouches(false);
    finger.down(300, 200);
    finger.up();
    // With swallowing off, the same tap reaches both: the listener goes from 0 to 1 and the clicks
    // from 1 to 2.
    EXPECT_EQ(reachedBehind, 1);
    EXPECT_EQ(clicks, 2);

    // Outside the button the touch goes on either way.
    button->setSwallowTouches(true);
    finger.down(10, 10);
    EXPECT_EQ(reachedBehind, 2);
}

TEST_F(ButtonTest, TheButtonInFrontTakesTheTouch) {
    Button* back = addButton();
    Button* front = Button::create("play_normal.png");
    // Centred at x 320, this button covers 270 to 370 and overlaps the first one from 270 to 350.
    // The taps at x 310 hit both, so only the drawing order can decide between them.
    front->setPosition(320, 200);
    scene->addChild(front);
    int frontClicks = 0;
    front->addClickEventListener([&](engine::Ref*) { ++frontClicks; });
    frames(1);
    Finger finger;
    finger.down(310, 200);
    finger.up();
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(clicks, 0);
    // Drawn later by z-order wins.
    back->setLocalZOrder(5);
    finger.down(310, 200);
    finger.up();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ACallbackMayRemoveTheButtonAndItsParent) {
    auto* dialog = engine::ui::Layout::create();
    scene->addChild(dialog);
    Button* button = addButton(dialog);
    // The dialog is removed while the button is still handling the release, and the click
    // belonging to that release must nevertheless be counted.
    button->addTouchEventListener([dialog](engine::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) {
            dialog->removeFromParent();
        }
    });
    frames(1);
    Finger finger;
    finger.down(300, 200);
    finger.up();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    frames(1); // released now; nothing may touch it afterwards
    finger.down(300, 200);
    finger.up();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AButtonAddedAgainAfterCleanupStillTakesTouches) {
    Button* button = addButton();
    // The extra reference keeps the button alive while it has no parent. It is given back once the
    // scene holds the button again.
    button->retain();
    button->removeFromParent(); // cleanup drops its listener
    scene->addChild(button);
    button->release();
    frames(1);
    Finger finger;
    finger.down(300, 200);
    finger.up();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ATouchLostWhileHiddenCountsAsCancelledAtTheNextOne) {
    Button* button = addButton();
    frames(1);
    Finger finger;
    finger.down(300, 200);
    button->setVisible(false);
    finger.up(); // the dispatcher drops it without a word
    button->setVisible(true);
    frames(1);
    finger.down(300, 200);
    finger.up();
    // The unfinished first press is closed with canceled before the second one begins, so
    // listeners see every began matched by an end, and only the second press clicks.
    EXPECT_EQ(journal, (std::vector<std::string>{"began", "canceled", "began", "ended"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TitleTakesItsFontSizeAndColourAndSitsInTheMiddle) {
    Button* button = addButton();
    button->setTitleText("play");
    EXPECT_EQ(button->getTitleRenderer(), nullptr); // no font yet
    button->setTitleFontName(TAVELORN_TEST_FONT);
    button->setTitleFontSize(40);
    button->setTitleColor({51, 34, 18});
    engine::Label* title = button->getTitleRenderer();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "play");
    EXPECT_FLOAT_EQ(title->getTTFConfig().fontSize, 40.0f);
    EXPECT_EQ(title->getTextColor(), engine::Color4B(51, 34, 18, 255));
    // The middle of the 100 x 60 button, in the button's own coordinates.
    EXPECT_EQ(title->getPosition(), engine::Vec2(50, 30));
    EXPECT_GT(title->getContentSize().width, 0.0f);
    // The title is drawn above the picture.
    const auto textures = drawnTextures();
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures[0], normalTexture->getName());
    button->setTitleColor({221, 214, 193});
    // The label fetched earlier shows the new colour, so recolouring works on the existing title.
    EXPECT_EQ(title->getTextColor(), engine::Color4B(221, 214, 193, 255));
}

TEST_F(ButtonTest, MissingPicturesAndFontsAreLoggedAndLeaveAnEmptyButton) {
    // The capture has to exist before the button is created, because the missing picture is logged
    // during creation.
    testsupport::LogCapture log;
    Button* button = Button::create("no_such_frame.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), engine::Size(0, 0));
    EXPECT_TRUE(log.contains("no_such_frame.png"));
    button->setTitleFontName("no_such_font.ttf");
    button->setTitleText("x");
    EXPECT_TRUE(log.contains("no_such_font.ttf"));
    scene->addChild(button);
    EXPECT_TRUE(drawnTextures().empty());
}

} // namespace
