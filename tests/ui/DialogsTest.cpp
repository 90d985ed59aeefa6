// The modal dialogs: what their buttons report, and that nothing below them hears a touch.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "progression/Player.h"
#include "rules/Game.h"
#include "support/Finger.h"
#include "ui/MenuFixture.h"
#include "ui/dialogs/AdDialog.h"
#include "ui/dialogs/PauseDialog.h"
#include "ui/dialogs/PurchaseDialog.h"
#include "ui/dialogs/ScreenShareDialog.h"

namespace tavelorn {
namespace {

// Tests put a dialog on a running scene with place(), then press() its buttons with real touches,
// so hit testing and enabled states count too. What the dialog reports is kept as plain ints,
// which ties the tests to the numeric values of its result enums.
class DialogsTest : public MenuFixture {
protected:
    /// Puts the dialog on a running scene at the visible origin, as its owners do.
    template <typename T>
    T* place(T* dialog) {
        // A fatal ASSERT needs a function returning void, so null is only recorded here and passed
        // on; the caller has to stop the test itself.
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            // Each call starts another scene, so a test that loops over dialogs never taps through
            // to the previous one.
            scene_ = runScene();
            scene_->addChild(dialog);
            frames(1);
        }
        return dialog;
    }
    void press(const engine::Node* button) {
        // Returns from press() only: the test is marked failed, but its remaining steps still run.
        ASSERT_NE(button, nullptr);
        tapOn(button);
        frames(1);
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(DialogsTest, PauseDialogReportsResumeQuitAndRestart) {
    auto* dialog = place(PauseDialog::create());
    ASSERT_NE(dialog, nullptr);
    press(dialog->getPlayButton()); // no callback yet: nothing happens
    std::vector<int> results;
    dialog->setCallback([&](PauseDialog::PauseResult r) { results.push_back(int(r)); });
    press(dialog->getPlayButton());
    press(dialog->getCloseButton());
    press(dialog->getRestartButton());
    // Exactly three entries also show that the press made before the callback was set is not
    // delivered late.
    EXPECT_EQ(results, (std::vector<int>{0, 1, 2}));
}

TEST_F(DialogsTest, PauseDialogsSoundSwitchFlipsTheSound) {
    AudioSystem* audio = AudioSystem::instance();
    // The audio system outlives each test, so the starting state is set here and not assumed.
    audio->enableSound(true);
    auto* dialog = place(PauseDialog::create());
    ASSERT_NE(dialog, nullptr);
    // The toggle works in reverse: selected means muted. With the sound on it starts unselected,
    // the first press mutes and selects it, and the second undoes both.
    EXPECT_FALSE(dialog->getSoundToggle()->isSelected());
    press(dialog->getSoundToggle());
    EXPECT_FALSE(audio->isSoundEnabled());
    EXPECT_TRUE(dialog->getSoundToggle()->isSelected());
    press(dialog->getSoundToggle());
    EXPECT_TRUE(audio->isSoundEnabled());
}

TEST_F(DialogsTest, AdDialogReportsWatchAndClose) {
    auto* dialog = place(AdDialog::create());
    ASSERT_NE(dialog, nullptr);
    std::vector<int> results;
    dialog->setCallback([&](AdDialog::AdDialogResult r) { results.push_back(int(r)); });
    press(dialog->getWatchButton());
    press(dialog->getCloseButton());
    // Watching is 0 and closing is 1; reordering the enum would break this line.
    EXPECT_EQ(results, (std::vector<int>{0, 1}));
}

TEST_F(DialogsTest, ScreenShareDialogReportsShareAndCancel) {
    auto* dialog = place(ScreenShareDialog::create());
    ASSERT_NE(dialog, nullptr);
    std::vector<int> results;
    dialog->setCallback([&](ScreenShareDialog::ScreenShareResult r) { results.push_back(int(r)); });
    press(dialog->getShareButton());
    press(dialog->getCancelButton());
    EXPECT_EQ(results, (std::vector<int>{0, 1}));
}

TEST_F(DialogsTest, PurchaseConfirmNeedsTheMoneyOnlyWhenAskedToCheck) {
    const auto& player = Game::instance().getPlayer();
    ASSERT_NE(player, nullptr);
    // Prices are built from whatever the player has now, so the cases hold for any saved balance.
    const int money = player->getMoney();
    struct Case {
        int price;
        bool checkMoney;
        bool confirmEnabled;
    };
    // With a balance of 0 the rows ask for 0, 1, 1 and 0: a price equal to the balance passes, one
    // more fails, and the same price passes once the check is off.
    const Case cases[] = {
        {money, true, true},
        {money + 1, true, false},
        {money + 1, false, true},
        {0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        auto* dialog =
            place(PurchaseDialog::createWithPrice(c.price, "confirm purchase", c.checkMoney));
        ASSERT_NE(dialog, nullptr);
        // Starts empty for each case, so "nothing reported" can be told apart from cancel, which
        // is 0.
        std::optional<int> result;
        dialog->setResultListener([&](PurchaseDialog::PurchaseResult r) { result = int(r); });
        EXPECT_EQ(dialog->getConfirmButton()->isEnabled(), c.confirmEnabled);
        EXPECT_EQ(dialog->getConfirmButton()->isBright(), c.confirmEnabled);
        press(dialog->getConfirmButton());
        // The press is made on a disabled button too, which must report nothing; an enabled one
        // reports 1.
        EXPECT_EQ(result, c.confirmEnabled ? std::optional<int>(1) : std::nullopt);
        // Cancel must answer in every case, even after a confirm, where its 0 replaces the 1.
        press(dialog->getCancelButton());
        EXPECT_EQ(result, std::optional<int>(0));
    }
}

TEST_F(DialogsTest, TouchesAroundADialogReachNothingBelowIt) {
    scene_ = runScene();
    auto* below = engine::ui::Button::create("play_normal.png");
    ASSERT_NE(below, nullptr);
    below->setPosition(engine::Vec2(60, 60));
    int pressed = 0;
    below->addClickEventListener([&](engine::Ref*) { ++pressed; });
    scene_->addChild(below);
    frames(1);
    // A control tap: without it, a button that never reacts would pass the final check as well.
    tapOn(below);
    frames(1);
    ASSERT_EQ(pressed, 1) << "the button works without a dialog";

    auto* dialog = AdDialog::create();
    ASSERT_NE(dialog, nullptr);
    // Joins the same scene after the button, so it lies above it.
    scene_->addChild(dialog);
    frames(1);
    tapOn(below);
    frames(1);
    // The second tap hits the same spot as the first, so a count still at 1 means the dialog kept
    // the touch from the button.
    EXPECT_EQ(pressed, 1);
}

} // namespace
} // namespace tavelorn
