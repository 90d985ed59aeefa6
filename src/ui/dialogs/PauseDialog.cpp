/*
 * Builds the pause menu and turns its button presses into results for the owner. init() creates
 * the controls, wires them and lays them out; play, restart and close all go through report(),
 * which hands the result to the callback and then plays the click. The sound switch bypasses
 * report() and talks to AudioSystem directly, so the owner is not told of it. The dialog does not
 * close itself here; acting on a result is left to the callback.
 */
#include "ui/dialogs/PauseDialog.h"

#include "audio/AudioSystem.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "ui/UiUtils.h"

namespace tavelorn {
namespace {

constexpr float TITLE_SIZE = 75.0f;
constexpr float CLOSE_SCALE = 1.3f;

} // namespace

PauseDialog* PauseDialog::create() {
    return engine::createObjectWith(new PauseDialog(), [](PauseDialog& d) { return d.init(); });
}

void PauseDialog::report(PauseResult result) {
    if (callback_) {
        callback_(result);
    }
    // Played after the callback and also when none is set, so a press is heard either way.
    AudioSystem::instance()->playClickSound();
}

bool PauseDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    title_ = addText("pause", TITLE_SIZE, engine::Vec2(w / 2, h / 2 + 70));

    play_ = UiUtils::createButtonState("play_normal.png", "play_pressed.png", "", 1.0f);
    restart_ = UiUtils::createButtonState("restart_normal.png", "restart_pressed.png", "", 1.0f);
    sound_ = engine::ui::CheckBox::create("volume_normal_on.png", "volume_pressed_on.png",
                                          "volume_normal_off.png", "volume_pressed_off.png",
                                          "volume_pressed_off.png");
    auto* row = engine::ui::Layout::create();
    // Checked before the controls are used below: the listeners, the row's size and its children
    // all need them.
    if (play_ == nullptr || restart_ == nullptr || sound_ == nullptr || row == nullptr) {
        return false;
    }
    play_->addClickEventListener([this](engine::Ref*) { report(RESUME); });
    restart_->addClickEventListener([this](engine::Ref*) { report(RESTART); });
    // A selected box stands for sound switched off, hence the negation.
    sound_->setSelected(!AudioSystem::instance()->isSoundEnabled());
    sound_->addEventListener([](engine::Ref*, engine::ui::CheckBox::EventType) {
        AudioSystem* audio = AudioSystem::instance();
        // Requested before the setting flips, so the click falls under the old state: it comes
        // while sound is still on when switching off.
        audio->playClickSound();
        // The audio system's own state picks the direction; the event type is ignored.
        if (audio->isSoundEnabled()) {
            audio->enableSound(false);
        } else {
            audio->enableSound(true);
            audio->playLevel1Music();
        }
    });

    const engine::Size button = play_->getContentSize();
    row->setLayoutType(engine::ui::Layout::Type::HORIZONTAL);
    // Three slots as wide as the play button; the other two controls are not measured.
    row->setContentSize(engine::Size(3 * button.width, button.height));
    // Half the row's width left of the centre: with buttons 100 wide in a view 800 wide, x is 400
    // - 150 = 250.
    row->setPosition(engine::Vec2(w / 2 - 3 * button.width / 2, h / 2 - 100));
    row->addChild(play_);
    row->addChild(restart_);
    row->addChild(sound_);
    addChild(row);

    close_ = engine::ui::Button::create("close_button.png");
    // Unlike the row's controls the close button is optional: without it init() still succeeds and
    // getCloseButton() returns null.
    if (close_ != nullptr) {
        close_->setScale(CLOSE_SCALE);
        close_->setPosition(engine::Vec2(w / 2 + 190, h / 2 + 110));
        close_->addClickEventListener([this](engine::Ref*) { report(QUIT); });
        addChild(close_);
    }
    return true;
}

} // namespace tavelorn
